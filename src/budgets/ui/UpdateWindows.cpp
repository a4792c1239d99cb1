#include "UpdateWindows.h"

#include "budgets/InsuranceReport.h"
#include "condominiums/CondominiumTabs.h"
#include "core/Dates.h"
#include "core/Formats.h"
#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/RecordWindow.h"
#include "core/ui/report/Relatorios.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

namespace lumiro::budgets::ui {

namespace {

using lumiro::ui::DataGrid;

QString cell(const std::optional<Money>& m)
{
    return m ? m->roundHalfEven(2).format(2, false) : QString();
}

int captionOf(UpdateMode mode)
{
    switch (mode) {
    case UpdateMode::Insert: return txt::InserirActualizacaoDeSeguro;
    case UpdateMode::Alter: return txt::AlterarActualizacaoDeSeguro;
    case UpdateMode::Delete: return txt::EliminarActualizacaoDeSeguro;
    case UpdateMode::Launch: return txt::LancarValoresNasFraccoes;
    case UpdateMode::Consult: break;
    }
    return txt::ConsultarActualizacaoDeSeguro;
}

} // namespace

UpdateWindow::UpdateWindow(Session& session, UpdateContext context, UpdateMode mode, std::int64_t codActSeguro,
                           QWidget* parent)
    : QWidget(parent, Qt::Window)
    , session_(session)
    , context_(std::move(context))
    , mode_(mode)
    , codActSeguro_(codActSeguro)
{
    using namespace lumiro::ui;
    setObjectName(QStringLiteral("frmSegActValores"));
    setAttribute(Qt::WA_DeleteOnClose);
    const auto t = [&session](int id) { return session.text(id); };
    setWindowTitle(t(captionOf(mode)));
    toolbar_ = named(new QToolBar(this), QStringLiteral("Manutencao"));
    const std::pair<int, const char*> buttons[] = {
        {txt::Lancar, "Lancar"}, {txt::Eliminar, "Eliminar"}, {txt::Limpar, "Limpar"}, {txt::Imprimir, "Imprimir"}};
    for (const auto& [text, name] : buttons) {
        QAction* a = toolbar_->addAction(t(text));
        a->setObjectName(QString::fromLatin1(name));
        commands_.push_back(a);
    }
    obrigat_ = textBox(this, QStringLiteral("mkbCapitalObrigat"), 20);
    capital_ = textBox(this, QStringLiteral("mkbCapitalSeg"), 20);
    premio_ = textBox(this, QStringLiteral("mkbPremio"), 20);
    inicio_ = named(new MaskedBox(QStringLiteral("##-##-####"), this), QStringLiteral("mkbDtInicio"));
    fim_ = named(new MaskedBox(QStringLiteral("##-##-####"), this), QStringLiteral("mkbDtFim"));
    vencimento_ = named(new MaskedBox(QStringLiteral("##-##-####"), this), QStringLiteral("mkbDtVencimento"));
    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(t(txt::Capital), this), 0, 0, 1, 2);
    boxes->addWidget(new QLabel(t(txt::Obrigatorio), this), 1, 0);
    boxes->addWidget(obrigat_, 1, 1);
    boxes->addWidget(new QLabel(t(txt::Real), this), 2, 0);
    boxes->addWidget(capital_, 2, 1);
    boxes->addWidget(new QLabel(t(txt::Premio), this), 3, 0);
    boxes->addWidget(premio_, 3, 1);
    boxes->addWidget(new QLabel(t(txt::Datas), this), 0, 2, 1, 2);
    boxes->addWidget(new QLabel(t(txt::Inicio), this), 1, 2);
    boxes->addWidget(inicio_, 1, 3);
    boxes->addWidget(new QLabel(t(txt::Fim), this), 2, 2);
    boxes->addWidget(fim_, 2, 3);
    boxes->addWidget(new QLabel(t(txt::Vencimento), this), 3, 2);
    boxes->addWidget(vencimento_, 3, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar_);
    layout->addLayout(boxes);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    // The current values beside the new ones, each group titled over its
    // columns' own titles.
    const QString amount = QStringLiteral("9999999,99");
    const std::vector<DataGrid::Column> columns{
        {{}, 0},
        {t(txt::Fraccao), 50},
        {t(txt::Descricao_10696), 100},
        {QStringLiteral("%"), 50, centre, DataGrid::perMilleSample()},
        {t(txt::CapitalObr), 80, right, amount},
        {t(txt::CapitalFac), 80, right, amount},
        {t(txt::Premio), 70, right, amount},
        {t(txt::SegColect), 60, centre},
        {t(txt::CapitalObr), 80, right, amount},
        {t(txt::CapitalFac), 80, right, amount},
        {t(txt::Premio), 70, right, amount},
        {t(txt::Actual), 40, centre}};
    grid_ = named(new DataGrid(columns, this), QStringLiteral("Quadro"));
    QStringList groups;
    QStringList titles;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        titles << columns[c].caption;
        groups << (c >= 4 && c <= 6    ? t(txt::ValoresActuais)
                   : c >= 8 && c <= 10 ? t(txt::NovosValores)
                                       : columns[c].caption);
    }
    grid_->setHeaderRows({groups, titles});
    grid_->setVisible(context_.condominiumPath);
    layout->addWidget(grid_, 1);
    resize(context_.condominiumPath ? 900 : 460, context_.condominiumPath ? 520 : 200);

    connect(commands_[0], &QAction::triggered, this, &UpdateWindow::save);
    connect(commands_[1], &QAction::triggered, this, &UpdateWindow::remove);
    connect(commands_[2], &QAction::triggered, this, &UpdateWindow::clear);
    connect(commands_[3], &QAction::triggered, this, &UpdateWindow::print);
    connect(obrigat_, &QLineEdit::editingFinished, this, [this] { amountLeft(obrigat_, UpdateField::Obrigat); });
    connect(capital_, &QLineEdit::editingFinished, this, [this] { amountLeft(capital_, UpdateField::Capital); });
    connect(premio_, &QLineEdit::editingFinished, this, [this] { amountLeft(premio_, UpdateField::Premio); });
    connect(inicio_, &QLineEdit::editingFinished, this, [this] { dateLeft(inicio_, UpdateField::DtInicio); });
    connect(fim_, &QLineEdit::editingFinished, this, [this] { dateLeft(fim_, UpdateField::DtFim); });

    runAction(this, session_, QStringLiteral("1402"), [this] {
        db::Database& db = session_.db();
        const auto rightsRow = rights::readRow(db, session_.userCode, QString::fromLatin1(PolicyUpdates::kSplitRightsKey));
        if (!rightsRow)
            mostraMensagem(this, session_.text(txt::RegistoInexistente), MessageKind::Warning, session_.languageOffset);
        mayLaunch_ = !context_.condominiumPath || (rightsRow && rightsRow->alterar);
        if (context_.condominiumPath)
            split_ = InsuranceSplit::of(db, context_.codCondominio);
        if (mode_ == UpdateMode::Insert) {
            showUpdate(UpdateForm{{}, {}, {}, formats::kEmptyDateMask, formats::kEmptyDateMask, formats::kEmptyDateMask});
            return;
        }
        if (mode_ == UpdateMode::Launch)
            codActSeguro_ = PolicyUpdates::active(db, context_.codSeguro).value_or(0);
        const std::optional<UpdateForm> form = PolicyUpdates::read(db, codActSeguro_);
        if (!form) {
            mostraMensagem(this, session_.text(txt::SeguroInexistente), MessageKind::Warning, session_.languageOffset);
            opened_ = false;
            return;
        }
        showUpdate(*form);
    });
    applyMode();
}

QAction* UpdateWindow::command(int index) const
{
    return index >= 0 && index < int(commands_.size()) ? commands_[std::size_t(index)] : nullptr;
}

void UpdateWindow::applyMode()
{
    const bool editable = mode_ == UpdateMode::Insert || mode_ == UpdateMode::Alter;
    for (QWidget* w : std::initializer_list<QWidget*>{obrigat_, premio_, inicio_, fim_, vencimento_})
        w->setEnabled(editable);
    const bool saving = editable || mode_ == UpdateMode::Launch;
    commands_[0]->setEnabled(saving && mayLaunch_);
    commands_[1]->setEnabled(mode_ == UpdateMode::Delete);
    commands_[2]->setEnabled(editable);
    commands_[3]->setEnabled(true);
}

UpdateForm UpdateWindow::read() const
{
    return {obrigat_->text(), capital_->text(), premio_->text(), inicio_->maskedText(), fim_->maskedText(),
            vencimento_->maskedText()};
}

void UpdateWindow::showUpdate(const UpdateForm& form)
{
    obrigat_->setText(form.obrigat);
    capital_->setText(form.capital);
    premio_->setText(form.premio);
    inicio_->setMaskedText(form.dtInicio);
    fim_->setMaskedText(form.dtFim);
    vencimento_->setMaskedText(form.dtVencimento);
    if (!context_.condominiumPath)
        return;
    split_ = InsuranceSplit::of(session_.db(), context_.codCondominio);
    if (mode_ != UpdateMode::Insert)
        recompute();
    else
        fillGrid();
}

void UpdateWindow::fillGrid()
{
    const auto t = [this](int id) { return session_.text(id); };
    std::vector<QStringList> rows;
    for (const InsuranceShare& r : split_.rows())
        rows.push_back({r.codFraccao, r.codFraccao, r.nome, r.permilagem.format(3, false),
                        r.capitalObrigat.roundHalfEven(2).format(2, false),
                        r.pagaSegColect && !r.capitalPagar.isZero() ? r.capitalPagar.roundHalfEven(2).format(2, false)
                                                                    : QString(),
                        r.quotaSeg.roundHalfEven(2).format(2, false), t(r.pagaSegColect ? txt::Sim : txt::Nao),
                        cell(r.novoObrigat), cell(r.novoCapital), cell(r.novoPremio),
                        t(r.automatic ? txt::Aut : txt::Man)});
    grid_->setRows(std::move(rows));
}

void UpdateWindow::recompute()
{
    if (!context_.condominiumPath)
        return;
    const Money capital = split_.compute(PolicyUpdates::amountOf(obrigat_->text()).value_or(Money()),
                                         PolicyUpdates::amountOf(premio_->text()).value_or(Money()), context_.equal);
    capital_->setText(capital.roundHalfEven(2).format(2, false));
    fillGrid();
}

void UpdateWindow::amountLeft(QLineEdit* box, UpdateField field)
{
    refused_ = false;
    if (warning_ || !box->isEnabled())
        return;
    QString text = box->text();
    const records::Refusal r = PolicyUpdates::checkAmount(text, field);
    box->setText(text);
    if (r) {
        refused_ = true;
        warning_ = true;
        lumiro::ui::mostraMensagem(this, session_.text(r.textId), MessageKind::Warning, session_.languageOffset);
        warning_ = false;
        box->setFocus();
        return;
    }
    if (field != UpdateField::Capital)
        recompute();
}

void UpdateWindow::dateLeft(lumiro::ui::MaskedBox* box, UpdateField field)
{
    refused_ = false;
    if (warning_ || !box->isEnabled())
        return;
    records::Refusal r;
    if (!lumiro::ui::runAction(this, session_, QStringLiteral("509"), [&] {
            r = PolicyUpdates::checkDate(session_.db(), context_.codSeguro,
                                         mode_ == UpdateMode::Insert ? 0 : codActSeguro_, read(), field);
        }))
        return;
    if (!r)
        return;
    refused_ = true;
    warning_ = true;
    lumiro::ui::mostraMensagem(this, session_.text(r.textId), MessageKind::Warning, session_.languageOffset);
    warning_ = false;
    if (r.textId != txt::DataInvalida)
        box->setMaskedText(formats::kEmptyDateMask);
    box->setFocus();
}

void UpdateWindow::save()
{
    if (!commands_[0]->isEnabled())
        return;
    if (const records::Refusal r = PolicyUpdates::validate(read())) {
        lumiro::ui::mostraMensagem(this, session_.text(r.textId),
                                   r.textId == txt::CapitalObrigatorioPremioEDataDe ? MessageKind::Information
                                                                                    : MessageKind::Warning,
                                   session_.languageOffset);
        obrigat_->setFocus();
        return;
    }
    records::Result result;
    bool asked = true;
    if (!lumiro::ui::runAction(this, session_, QStringLiteral("1412"), [&] {
            asked = lumiro::ui::confirms(this, session_, records::Confirmation::Alter, txt::ConfirmaOLancamento)
                    && (mode_ != UpdateMode::Insert
                        || lumiro::ui::confirms(this, session_, records::Confirmation::Insert, txt::ConfirmaInserir));
            if (asked)
                result = PolicyUpdates::save(session_, context_, mode_ == UpdateMode::Insert ? 0 : codActSeguro_, read(),
                                             context_.condominiumPath ? &split_ : nullptr);
        }))
        return;
    if (!asked)
        return;
    if (!result.isDone()) {
        lumiro::ui::mostraMensagem(this, session_.text(result.refusal.textId), MessageKind::Warning,
                                   session_.languageOffset);
        return;
    }
    close();
}

void UpdateWindow::remove()
{
    if (!commands_[1]->isEnabled())
        return;
    records::Result result;
    bool asked = true;
    if (!lumiro::ui::runAction(this, session_, QStringLiteral("1413"), [&] {
            asked = lumiro::ui::confirms(this, session_, records::Confirmation::Delete, txt::ConfirmaAEliminacao);
            if (!asked)
                return;
            const bool zero = PolicyUpdates::isActive(session_.db(), codActSeguro_)
                              && lumiro::ui::pergunta(this, session_.text(txt::ActualizarOsValoresDoSeguroColectivo),
                                                      session_.languageOffset, true);
            result = PolicyUpdates::remove(session_, context_, codActSeguro_, zero);
        }))
        return;
    if (!asked)
        return;
    if (!result.isDone()) {
        lumiro::ui::mostraMensagem(this, session_.text(result.refusal.textId), MessageKind::Warning,
                                   session_.languageOffset);
        return;
    }
    close();
}

void UpdateWindow::clear()
{
    if (!commands_[2]->isEnabled())
        return;
    lumiro::ui::runAction(this, session_, QStringLiteral("1413"), [this] {
        if (!lumiro::ui::confirms(this, session_, records::Confirmation::Cancel))
            return;
        const std::optional<UpdateForm> form =
            mode_ == UpdateMode::Insert ? std::nullopt : PolicyUpdates::read(session_.db(), codActSeguro_);
        showUpdate(form.value_or(UpdateForm{{}, {}, {}, formats::kEmptyDateMask, formats::kEmptyDateMask,
                                      formats::kEmptyDateMask}));
        obrigat_->setFocus();
    });
}

void UpdateWindow::print()
{
    // The policy's condominium, whichever window opened this one.
    const QString code = context_.codCondominio;
    const QString caption = windowTitle();
    lumiro::ui::runAction(this, session_, QStringLiteral("1413"), [&] {
        lumiro::ui::report::showReport(this, session_, kCollectiveInsuranceReport, report::CondominiumReportOptions{code},
                                       lumiro::ui::report::ReportTitles::titled(caption));
    });
}

void UpdateWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The box left has been checked by now (its editingFinished ran first).
    const bool refused = std::exchange(refused_, false);
    QWidget* from = QApplication::focusWidget();
    QWidget* to = nullptr;
    if (from == obrigat_ || from == capital_)
        to = premio_;
    else if (from == premio_)
        to = inicio_;
    else if (from == inicio_)
        to = fim_;
    else if (from == fim_)
        to = vencimento_;
    if (!refused && to && to->isEnabled())
        to->setFocus();
}

void UpdateWindow::closeEvent(QCloseEvent* event)
{
    emit closed();
    QWidget::closeEvent(event);
}

UpdatesListWindow::UpdatesListWindow(Session& session, std::int64_t codSeguro, bool altering, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , session_(session)
    , codSeguro_(codSeguro)
    , altering_(altering)
{
    using namespace lumiro::ui;
    setObjectName(QStringLiteral("FrmSegActual"));
    setAttribute(Qt::WA_DeleteOnClose);
    const auto t = [&session](int id) { return session.text(id); };
    setWindowTitle(t(txt::ActualizacoesDeSeguro));
    auto* toolbar = named(new QToolBar(this), QStringLiteral("Manutencao"));
    for (auto [text, name] : {std::pair{txt::Inserir, "Inserir"}, std::pair{txt::Alterar, "Alterar"},
                              std::pair{txt::Eliminar, "Eliminar"}}) {
        QAction* a = toolbar->addAction(t(text));
        a->setObjectName(QString::fromLatin1(name));
        commands_.push_back(a);
    }
    toolbar->setVisible(altering_);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    grid_ = named(new DataGrid({DataGrid::Column{{}, 0}, DataGrid::Column{t(txt::DataInicio), 80, centre},
                                DataGrid::Column{t(txt::DataFim), 80, centre}, DataGrid::Column{t(txt::DataVenc), 80, centre},
                                DataGrid::Column{t(txt::Obrigat), 90, right}, DataGrid::Column{t(txt::Capital), 90, right},
                                DataGrid::Column{t(txt::Premio), 90, right}, DataGrid::Column{t(txt::Activa), 40, centre}},
                               this),
                  QStringLiteral("QuadroSeguro"));
    grid_->setSortColumn(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar);
    layout->addWidget(grid_, 1);
    resize(600, 320);
    activar_ = new QAction(t(txt::Activar), this);
    activar_->setObjectName(QStringLiteral("ActivarOp"));
    desactivar_ = new QAction(t(txt::Desactivar), this);
    desactivar_->setObjectName(QStringLiteral("DesactivarOp"));
    if (altering_) {
        grid_->addAction(activar_);
        grid_->addAction(desactivar_);
        grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    activar_->setEnabled(altering_);
    desactivar_->setEnabled(altering_);
    connect(activar_, &QAction::triggered, this, [this] { setActivity(true); });
    connect(desactivar_, &QAction::triggered, this, [this] { setActivity(false); });
    connect(grid_, &DataGrid::sortRequested, this, [this](int column) {
        grid_->setSortColumn(column);
        refill();
    });
    connect(commands_[0], &QAction::triggered, this, [this] { openUpdate(UpdateMode::Insert); });
    connect(commands_[1], &QAction::triggered, this, [this] {
        if (!grid_->currentKey().isEmpty())
            openUpdate(UpdateMode::Alter);
    });
    connect(commands_[2], &QAction::triggered, this, [this] {
        if (!grid_->currentKey().isEmpty())
            openUpdate(UpdateMode::Delete);
    });
    connect(grid_, &DataGrid::rowActivated, this, [this](int) {
        if (!grid_->currentKey().isEmpty())
            openUpdate(UpdateMode::Consult);
    });
    refill();
}

QAction* UpdatesListWindow::command(int index) const
{
    return index >= 0 && index < int(commands_.size()) ? commands_[std::size_t(index)] : nullptr;
}

void UpdatesListWindow::refill()
{
    lumiro::ui::runAction(this, session_, QStringLiteral("804"), [this] {
        const QString key = grid_->currentKey();
        grid_->setRows(PolicyUpdates::list(session_.db(), codSeguro_, grid_->sortColumn()));
        grid_->selectRow(std::max(0, grid_->rowOfKey(key)));
    });
}

UpdateWindow* UpdatesListWindow::openUpdate(UpdateMode mode)
{
    UpdateWindow* w = nullptr;
    lumiro::ui::runAction(this, session_, QStringLiteral("ERR0840"), [&] {
        w = new UpdateWindow(session_, UpdateContext::ofPolicy(session_.db(), codSeguro_, false), mode,
                             mode == UpdateMode::Insert ? 0 : grid_->currentKey().toLongLong(), this);
    });
    if (!w)
        return nullptr;
    if (!w->opened()) {
        w->deleteLater();
        return nullptr;
    }
    connect(w, &UpdateWindow::closed, this, &UpdatesListWindow::refill);
    w->setWindowModality(Qt::ApplicationModal);
    w->QWidget::show();
    return w;
}

void UpdatesListWindow::setActivity(bool on)
{
    const QString key = grid_->currentKey();
    if (key.isEmpty() || !altering_)
        return;
    lumiro::ui::runAction(this, session_, QStringLiteral("1413"), [&] {
        if (on)
            condominiums::CondominiumTabs::activateUpdate(session_.db(), key.toLongLong());
        else
            condominiums::CondominiumTabs::deactivateUpdate(session_.db(), key.toLongLong());
    });
    refill();
}

} // namespace lumiro::budgets::ui
