#include "ExpenseListWindow.h"
#include "ExpenseListingsWindow.h"

#include "expenses/TransferOrders.h"
#include "expenses/ExpenseForm.h"
#include "expenses/ui/ExpenseRecordWindow.h"
#include "expenses/ui/ExpenseWindows.h"

#include "entities/ThirdParties.h"

#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/WorkCriteria.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/Leaving.h"
#include "core/ui/MarkColumn.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/Toolbars.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/Relatorios.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumiro::expenses::ui {

namespace {
namespace FILE_LOCAL {
const QString kMaskData = QStringLiteral("##-##-####");
const QString kLocation = QStringLiteral("ERR0910");
} // namespace FILE_LOCAL
} // namespace

using lumiro::ui::named;

ExpenseListWindow::ExpenseListWindow(Session& session, lumiro::ui::WindowRegistry* registry, bool receitas,
                                     std::optional<rights::RightsRow> rights, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , session_(session)
    , registry_(registry)
    , list_(receitas)
{
    using namespace lumiro::ui;
    const auto t = [&session](int id) { return session.text(id); };
    setObjectName(windows::Despesas);
    setWindowTitle(t(receitas ? txt::Receitas : txt::Despesas));

    auto* manutencao = named(new QToolBar(this), QStringLiteral("Manutencao"));
    commands_ = addCommands(manutencao, {t(txt::Inserir), t(txt::Alterar), t(txt::Eliminar), t(txt::Imprimir)},
                            {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar"),
                             QStringLiteral("Imprimir")});
    auto* tarefas = named(new QToolBar(this), QStringLiteral("Tarefas"));
    ver_ = addCommands(tarefas, {t(receitas ? txt::VerReceitas : txt::VerDespesas)}, {QStringLiteral("Ver")}).front();
    auto* transferencias = named(new QToolBar(this), QStringLiteral("Transferencias"));
    transferencias_ =
        addCommands(transferencias, {t(txt::OrdensDeTransferencia)}, {QStringLiteral("OrdensTransferencia")}).front();
    transferencias_->setEnabled(false);
    // The record and the listings are other windows, which may not be there.
    const bool record = registry_ && registry_->has(windows::Despesa);
    command(Inserir)->setEnabled(record && rights && rights->inserir);
    command(Alterar)->setEnabled(record && rights && rights->alterar);
    command(Eliminar)->setEnabled(record && rights && rights->eliminar);
    command(Imprimir)->setEnabled(registry_ && registry_->has(windows::ListDesp));
    for (QAction* a : commands_)
        if (!a->isEnabled() && !record)
            a->setToolTip(WindowRegistry::unavailableText(session.languageOffset));

    auto* filtros = named(new QGroupBox(this), QStringLiteral("fraFiltros"));
    condominio_ = CondominiumBox::create(filtros, session,
                                         {.unknownText = txt::CondominioInexistente_10446,
                                          .clearKeys = {Qt::Key_Backspace}},
                                         QStringLiteral("CmbCondominio"));
    fornecedor_ = named(new NamedCombo(filtros), QStringLiteral("cmbFornecedor"));
    de_ = named(new MaskedBox(FILE_LOCAL::kMaskData, filtros), QStringLiteral("mkbDtDe"));
    ate_ = named(new MaskedBox(FILE_LOCAL::kMaskData, filtros), QStringLiteral("mkbDtAte"));
    consulta_ = named(new QComboBox(filtros), QStringLiteral("CboConsulta"));
    consulta_->addItems(consultaCaptions(session.languageOffset));
    consulta_->setCurrentIndex(int(Consulta::Todas));
    auto* fl = new QGridLayout(filtros);
    fl->addWidget(new QLabel(t(txt::Condominio), filtros), 0, 0);
    fl->addWidget(condominio_->combo(), 0, 1, 1, 3);
    fl->addWidget(new QLabel(t(txt::Terceiro), filtros), 1, 0);
    fl->addWidget(fornecedor_, 1, 1, 1, 3);
    fl->addWidget(new QLabel(t(txt::De_10676), filtros), 2, 0);
    fl->addWidget(de_, 2, 1);
    fl->addWidget(new QLabel(t(txt::Ate_10276), filtros), 2, 2);
    fl->addWidget(ate_, 2, 3);
    fl->addWidget(new QLabel(t(txt::Seleccao), filtros), 3, 0);
    fl->addWidget(consulta_, 3, 1);

    grid_ = named(new ListGrid(session, list_.table(), this), QStringLiteral("Quadro"));
    grid_->setReadLocation(FILE_LOCAL::kLocation);
    // A firm's years of documents: a screen's worth at a time.
    grid_->setBlockSize(100);
    headerBand(grid_);
    total_ = named(new QLabel(QStringLiteral("0,00"), this), QStringLiteral("LBValor"));
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* bars = new QHBoxLayout;
    for (QToolBar* b : {manutencao, tarefas, transferencias})
        bars->addWidget(b);
    bars->addStretch(1);
    auto* totalRow = new QHBoxLayout;
    totalRow->addStretch(1);
    totalRow->addWidget(new QLabel(t(txt::Total), this));
    totalRow->addWidget(total_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bars);
    layout->addWidget(filtros);
    layout->addWidget(grid_, 1);
    layout->addLayout(totalRow);
    resize(980, 600);

    connect(command(Inserir), &QAction::triggered, this, &ExpenseListWindow::inserir);
    connect(command(Alterar), &QAction::triggered, this, &ExpenseListWindow::alterar);
    connect(command(Eliminar), &QAction::triggered, this, &ExpenseListWindow::eliminar);
    connect(command(Imprimir), &QAction::triggered, this, &ExpenseListWindow::imprimir);
    connect(ver_, &QAction::triggered, this, &ExpenseListWindow::mostrarDespesas);
    connect(transferencias_, &QAction::triggered, this, &ExpenseListWindow::ordensTransferencia);
    connect(grid_, &DataGrid::sortRequested, this, &ExpenseListWindow::titleClicked);
    connect(grid_, &DataGrid::rowActivated, this, &ExpenseListWindow::marcar);
    connect(grid_, &ListGrid::totalled, this, [this] { total_->setText(total()); });
    onLeave(fornecedor_, [this] { return leaveThirdParty(); });
    onLeave(de_, [this] { return leaveDate(de_, true); });
    onLeave(ate_, [this] { return leaveDate(ate_, false); });
    connect(de_, &QLineEdit::returnPressed, this, [this] {
        if (criteria::checkDatePair(de_->maskedText(), ate_->maskedText(), true)
            == txt::DataInvalidaSuperiorADataDe_10659)
            leaveDate(de_, true);
        else
            focusLater(ate_);
    });
    connect(ate_, &QLineEdit::returnPressed, this, [this] {
        if (criteria::checkDatePair(de_->maskedText(), ate_->maskedText(), false)
            == txt::DataInvalidaInferiorADataInicial_10657)
            leaveDate(ate_, false);
        else
            mostrarDespesas();
    });

    runAction(this, session_, FILE_LOCAL::kLocation, [this] { fillThirdParties(); });
}

void ExpenseListWindow::fillThirdParties()
{
    fornecedor_->setRows(entities::ThirdPartyList::choices(session_.db()));
    fornecedor_->setChoice(0, QString());
}

bool ExpenseListWindow::leaveDate(lumiro::ui::MaskedBox* box, bool fromStart)
{
    const int refusal = criteria::checkDatePair(de_->maskedText(), ate_->maskedText(), fromStart);
    if (refusal == 0)
        return true;
    lumiro::ui::mostraMensagem(this, session_, refusal, MessageKind::Warning);
    box->setMaskedText(QString());
    return true;
}

bool ExpenseListWindow::leaveThirdParty()
{
    const QString name = fornecedor_->name();
    if (name.isEmpty() || fornecedor_->key() != 0)
        return true;
    // A name typed in full chooses its first third party.
    std::optional<std::int64_t> key;
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] { key = terceiroDeNome(session_.db(), name); });
    if (key)
        fornecedor_->setChoice(*key, name);
    const bool found = key.has_value();
    if (!found)
        lumiro::ui::mostraMensagem(this, session_, txt::TerceiroInexistente, MessageKind::Warning);
    return found;
}

std::optional<ExpenseFilter> ExpenseListWindow::filtro()
{
    ExpenseFilter f;
    f.receitas = list_.receitas();
    const Reading<QDate> de = dates::readBox(de_->maskedText());
    const Reading<QDate> ate = dates::readBox(ate_->maskedText());
    if (!de || !ate) {
        lumiro::ui::mostraMensagem(this, session_, txt::DataInvalida, MessageKind::Warning);
        return std::nullopt;
    }
    f.de = de.value();
    f.ate = ate.value();
    if (!condominio_->text().trimmed().isEmpty() && !condominio_->check())
        return std::nullopt;
    f.codCondominio = condominio_->code();
    if (!leaveThirdParty())
        return std::nullopt;
    f.codFornecedor = fornecedor_->key();
    f.consulta = Consulta(std::max(consulta_->currentIndex(), 0));
    return f;
}

bool ExpenseListWindow::mostrarDespesas()
{
    consultado_.clear();
    transferencias_->setEnabled(false);
    total_->setText(QStringLiteral("0,00"));
    const std::optional<ExpenseFilter> f = filtro();
    if (!f)
        return false;
    const bool listed = lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation,
                                              [&] { grid_->relist(list_.query(*f), grid_->currentKey()); });
    if (!listed)
        return false;
    consultado_ = f->codCondominio;
    total_->setText(total());
    transferencias_->setEnabled(permiteOrdensTransferencia(*f));
    return true;
}

QString ExpenseListWindow::total() const
{
    // Empty from a list's first screen until its totals are read.
    if (!grid_->totalsRead())
        return {};
    const std::vector<Money>& totals = grid_->totals();
    return (totals.empty() ? Money() : totals.front()).roundHalfAway(2).format(2, false);
}

void ExpenseListWindow::titleClicked(int column)
{
    list_.clicked(column);
    mostrarDespesas();
}

void ExpenseListWindow::marcar(int row)
{
    lumiro::ui::MarkColumn* marks = grid_->markColumn();
    if (marks && row >= 0 && row < grid_->rowCount())
        marks->setMarked(row, !marks->marked(row));
}

void ExpenseListWindow::openRecord(const QString& mode, std::int64_t codDespesa)
{
    if (!registry_ || !registry_->has(windows::Despesa))
        return;
    const Despesa args{list_.receitas(), codDespesa, condominio_->text(), fornecedor_->name()};
    registry_->openModal(windows::Despesa, {&session_, this, mode, args, std::nullopt});
    // Third parties added from the record can be chosen here too.
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [this] {
        const std::int64_t key = fornecedor_->key();
        const QString name = fornecedor_->name();
        fillThirdParties();
        fornecedor_->setChoice(key, key ? name : QString());
    });
    // The record's changes show when the list has rows.
    if (grid_->rowCount() > 0)
        mostrarDespesas();
    raise();
    activateWindow();
}

void ExpenseListWindow::inserir()
{
    openRecord(QStringLiteral("inserir"), 0);
}

void ExpenseListWindow::alterar()
{
    const QString key = grid_->currentKey();
    if (!key.isEmpty())
        openRecord(QStringLiteral("alterar"), key.toLongLong());
}

void ExpenseListWindow::eliminar()
{
    const QString key = grid_->currentKey();
    if (!key.isEmpty())
        openRecord(QStringLiteral("eliminar"), key.toLongLong());
}

void ExpenseListWindow::imprimir()
{
    if (!registry_ || !registry_->has(windows::ListDesp))
        return;
    ListDesp args{list_.receitas(), condominio_->code(), fornecedor_->key(), {}, {}};
    if (const Reading<QDate> de = dates::readBox(de_->maskedText()))
        args.de = de.value();
    if (const Reading<QDate> ate = dates::readBox(ate_->maskedText()))
        args.ate = ate.value();
    registry_->open(windows::ListDesp, {&session_, this, QString(), args, std::nullopt},
                    lumiro::ui::Presentation::Modeless);
}

void ExpenseListWindow::ordensTransferencia()
{
    if (!transferencias_->isEnabled())
        return;
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [this] {
        const QStringList keys = grid_->markedKeys();
        if (keys.isEmpty())
            return;
        lumiro::ui::report::showReport(
            this, session_, kTransferOrders, TransferOrdersOptions{consultado_, keys},
            lumiro::ui::report::ReportTitles::captioned(session_.text(txt::OrdensDeTrasferencias)));
    });
}

void registerWindows(lumiro::ui::WindowRegistry& registry)
{
    registry.add(windows::Despesas, [&registry](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new ExpenseListWindow(*r.session, &registry, r.mode == windows::ModoReceitas, r.rights, r.parent);
    });
    registry.add(windows::Despesa, [&registry](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new ExpenseRecordWindow(*r.session, &registry, r.mode, r.argumentsAs<Despesa>(), r.parent);
    });
    registry.add(windows::ListDesp, [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new ExpenseListingsWindow(*r.session, r.argumentsAs<ListDesp>(), r.parent);
    });
}

} // namespace lumiro::expenses::ui
