#include "UpdateWindows.h"

#include "budgets/InsuranceReport.h"
#include "condominiums/CondominiumTabs.h"
#include "core/Dates.h"
#include "core/Formats.h"
#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/InputFilters.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/report/Relatorios.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

namespace lumiro::budgets::ui {

namespace {
namespace FILE_LOCAL {

using lumiro::ui::DataGrid;

// The update window's "Imprimir", after the frame's three commands.
constexpr int kPrint = 3;

QString cell(const std::optional<Money>& m)
{
    return m ? m->roundHalfEven(2).format(2, false) : QString();
}

} // namespace FILE_LOCAL

records::Mode recordModeOf(UpdateMode mode)
{
    switch (mode) {
    case UpdateMode::Insert: return records::Mode::Insert;
    case UpdateMode::Alter:
    case UpdateMode::Launch: return records::Mode::Alter;
    case UpdateMode::Delete: return records::Mode::Delete;
    case UpdateMode::Consult: break;
    }
    return records::Mode::Consult;
}

} // namespace

UpdateWindow::UpdateWindow(Session& session, UpdateContext context, UpdateMode mode, std::int64_t codActSeguro,
                           QWidget* parent)
    : RecordFrame(session, recordModeOf(mode),
                  {.objectName = QStringLiteral("frmSegActValores"),
                   .modeCaptions = {txt::InserirActualizacaoDeSeguro, txt::AlterarActualizacaoDeSeguro,
                                    txt::EliminarActualizacaoDeSeguro, txt::ConsultarActualizacaoDeSeguro},
                   .extraCommands = {session.text(txt::Imprimir)},
                   .extraCommandNames = {QStringLiteral("Imprimir")},
                   .saveCaption = txt::Lancar,
                   .saveName = QStringLiteral("Lancar"),
                   .extraMode = RecordWindow::ExtraMode{.caption = txt::LancarValoresNasFraccoes,
                                                        .rules = {.save = true},
                                                        .confirmation = records::Confirmation::Alter,
                                                        .question = txt::ConfirmaOLancamento},
                   .browsing = false,
                   .missingText = txt::SeguroInexistente,
                   .insertQuestion = txt::ConfirmaInserir,
                   .alterQuestion = txt::ConfirmaOLancamento,
                   .deleteQuestion = txt::ConfirmaAEliminacao,
                   .openLocation = QStringLiteral("1402"),
                   .saveLocation = QStringLiteral("1412"),
                   .removeLocation = QStringLiteral("1413"),
                   .cancelLocation = QStringLiteral("1413")},
                  UpdateRecord(session, std::move(context)), parent)
{
    using namespace lumiro::ui;
    setAttribute(Qt::WA_DeleteOnClose);
    const auto t = [&session](int id) { return session.text(id); };
    const UpdateContext& ctx = record().context();
    obrigat_ = textBox(this, QStringLiteral("mkbCapitalObrigat"), 0);
    capital_ = textBox(this, QStringLiteral("mkbCapitalSeg"), 0);
    premio_ = textBox(this, QStringLiteral("mkbPremio"), 0);
    // Their key rule; Enter follows the window's own order.
    for (QLineEdit* box : {obrigat_, capital_, premio_})
        filtraValor(box, PolicyUpdates::kAmountBox, session.languageOffset, false);
    inicio_ = named(new MaskedBox(QStringLiteral("##-##-####"), this), QStringLiteral("mkbDtInicio"));
    fim_ = named(new MaskedBox(QStringLiteral("##-##-####"), this), QStringLiteral("mkbDtFim"));
    vencimento_ = named(new MaskedBox(QStringLiteral("##-##-####"), this), QStringLiteral("mkbDtVencimento"));
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(t(txt::Capital), this), 0, 0, 1, 2);
    fields->addWidget(new QLabel(t(txt::Obrigatorio), this), 1, 0);
    fields->addWidget(obrigat_, 1, 1);
    fields->addWidget(new QLabel(t(txt::Real), this), 2, 0);
    fields->addWidget(capital_, 2, 1);
    fields->addWidget(new QLabel(t(txt::Premio), this), 3, 0);
    fields->addWidget(premio_, 3, 1);
    fields->addWidget(new QLabel(t(txt::Datas), this), 0, 2, 1, 2);
    fields->addWidget(new QLabel(t(txt::Inicio), this), 1, 2);
    fields->addWidget(inicio_, 1, 3);
    fields->addWidget(new QLabel(t(txt::Fim), this), 2, 2);
    fields->addWidget(fim_, 2, 3);
    fields->addWidget(new QLabel(t(txt::Vencimento), this), 3, 2);
    fields->addWidget(vencimento_, 3, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commandRow());
    layout->addLayout(fields);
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
    grid_->setVisible(ctx.condominiumPath);
    layout->addWidget(grid_, 1);
    resize(ctx.condominiumPath ? 900 : 460, ctx.condominiumPath ? 520 : 200);

    bind(UpdateField::Obrigat, boxes().text(obrigat_, &UpdateForm::obrigat));
    bind(UpdateField::Capital, boxes().text(capital_, &UpdateForm::capital));
    bind(UpdateField::Premio, boxes().text(premio_, &UpdateForm::premio));
    bind(UpdateField::DtInicio, boxes().masked(inicio_, &UpdateForm::dtInicio));
    bind(UpdateField::DtFim, boxes().masked(fim_, &UpdateForm::dtFim));
    bind(UpdateField::DtVencimento, boxes().masked(vencimento_, &UpdateForm::dtVencimento));
    setHomeField(UpdateField::Obrigat);
    connect(command(FILE_LOCAL::kPrint), &QAction::triggered, this, &UpdateWindow::print);

    // An amount read as typed ("." as ","); a valid capital or premium
    // computes the split again.
    for (auto [box, field, location] :
         {std::tuple{obrigat_, UpdateField::Obrigat, "1262"}, std::tuple{capital_, UpdateField::Capital, "1262"},
          std::tuple{premio_, UpdateField::Premio, "1408"}})
        onLeaveCorrecting(box, QString::fromLatin1(location), [this, field = field](QString& text) {
            const records::Refusal r = PolicyUpdates::checkAmount(text, field);
            if (!r && field != UpdateField::Capital) {
                UpdateForm typed = form();
                (field == UpdateField::Obrigat ? typed.obrigat : typed.premio) = text;
                recompute(typed);
            }
            return r;
        });
    // A date that is not one keeps the box; a period that does not fit
    // empties it.
    for (auto [box, field] : {std::pair{inicio_, UpdateField::DtInicio}, std::pair{fim_, UpdateField::DtFim}})
        onLeave(box, QStringLiteral("509"), [this, box = box, field = field] {
            const records::Refusal r = PolicyUpdates::checkDate(session_.db(), record().context().codSeguro,
                                                                shown().codActSeguro, form(), field);
            if (r && r.textId != txt::DataInvalida)
                box->setMaskedText(formats::kEmptyDateMask);
            return r;
        });

    run(QStringLiteral("1402"), [this] {
        db::Database& db = session_.db();
        const bool condominiumPath = record().context().condominiumPath;
        const auto rightsRow = rights::readRow(db, session_.userCode, QString::fromLatin1(PolicyUpdates::kSplitRightsKey));
        if (!rightsRow)
            warn(txt::RegistoInexistente);
        mayLaunch_ = !condominiumPath || (rightsRow && rightsRow->alterar);
    });
    if (mode == UpdateMode::Launch) {
        enterExtraMode(records::Mode::Alter);
        run(QStringLiteral("1402"), [&] {
            codActSeguro = PolicyUpdates::active(session_.db(), record().context().codSeguro).value_or(0);
        });
    }
    const QString key = QString::number(codActSeguro);
    start(QStringList{key}, key);
    opened_ = this->mode() == records::Mode::Insert || shown().codActSeguro != 0;
}

void UpdateWindow::applyEnabling()
{
    RecordWindow::applyEnabling();
    // The insured capital is never locked: the grid's total replaces it.
    capital_->setEnabled(true);
    if (!mayLaunch_)
        command(Save)->setEnabled(false);
}

void UpdateWindow::showing(const UpdateForm& form)
{
    if (!record().context().condominiumPath)
        return;
    // A new update shows the current values; another, its split.
    record().readFractions();
    if (mode() == records::Mode::Insert)
        fillGrid();
    else
        recompute(form);
}

void UpdateWindow::fillGrid()
{
    const auto t = [this](int id) { return session_.text(id); };
    std::vector<QStringList> rows;
    for (const InsuranceShare& r : record().split().rows())
        rows.push_back({r.codFraccao, r.codFraccao, r.nome, r.permilagem.format(3, false),
                        r.capitalObrigat.roundHalfEven(2).format(2, false),
                        r.pagaSegColect && !r.capitalPagar.isZero() ? r.capitalPagar.roundHalfEven(2).format(2, false)
                                                                    : QString(),
                        r.quotaSeg.roundHalfEven(2).format(2, false), t(r.pagaSegColect ? txt::Sim : txt::Nao),
                        FILE_LOCAL::cell(r.novoObrigat), FILE_LOCAL::cell(r.novoCapital), FILE_LOCAL::cell(r.novoPremio),
                        t(r.automatic ? txt::Aut : txt::Man)});
    grid_->setRows(std::move(rows));
}

void UpdateWindow::recompute(const UpdateForm& form)
{
    if (!record().context().condominiumPath)
        return;
    capital_->setText(record().recompute(form).roundHalfEven(2).format(2, false));
    fillGrid();
}

bool UpdateWindow::asksBeforeSaving()
{
    // A new update is launched, then inserted: both questions are asked.
    return mode() != records::Mode::Insert
           || lumiro::ui::confirms(this, session_, records::Confirmation::Alter, txt::ConfirmaOLancamento);
}

void UpdateWindow::afterSave(const records::Result&)
{
    close();
}

records::Result UpdateWindow::removeRecord()
{
    const std::int64_t code = shown().codActSeguro;
    const bool zero = PolicyUpdates::isActive(session_.db(), code)
                      && lumiro::ui::pergunta(this, session_.text(txt::ActualizarOsValoresDoSeguroColectivo),
                                              session_.languageOffset, true);
    return PolicyUpdates::remove(session_, record().context(), code, zero);
}

QWidget* UpdateWindow::nextOnEnter(QWidget* from) const
{
    if (from == obrigat_ || from == capital_)
        return premio_;
    if (from == premio_)
        return inicio_;
    if (from == inicio_)
        return fim_;
    if (from == fim_ || from == vencimento_)
        return vencimento_;
    return nullptr;
}

void UpdateWindow::print()
{
    // The policy's condominium, whichever window opened this one.
    const QString code = record().context().codCondominio;
    const QString caption = windowTitle();
    lumiro::ui::runAction(this, session_, QStringLiteral("1413"), [&] {
        lumiro::ui::report::showReport(this, session_, kCollectiveInsuranceReport, report::CondominiumReportOptions{code},
                                       lumiro::ui::report::ReportTitles::titled(caption));
    });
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
    using condominiums::CondominiumTabs;
    records::Result result;
    lumiro::ui::runAction(this, session_, QStringLiteral("1413"), [&] {
        constexpr auto from = CondominiumTabs::UpdatesOf::Policy;
        result = on ? CondominiumTabs::activateUpdate(session_, from, key.toLongLong())
                    : CondominiumTabs::deactivateUpdate(session_, from, key.toLongLong());
    });
    if (result.outcome == records::Result::Outcome::Refused)
        lumiro::ui::mostraMensagem(this, session_, result.refusal.textId, MessageKind::Warning);
    refill();
}

} // namespace lumiro::budgets::ui
