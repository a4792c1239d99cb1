/*
 * Shows the expenses, or the revenues, in a register grid that is read on demand through four
 * filters: a date range, a condominium, a third party and a selection. filtro() gathers the boxes
 * into an ExpenseFilter, and query() hands it to the ExpenseList to build the grid's query.
 * readList() wraps the base read. It clears the last condominium and turns the transfer-order
 * action off first, then stores the condominium and lets permiteOrdensTransferencia decide whether
 * that action turns back on. The record commands go through openRecord to the Despesa window,
 * printing opens ListDesp, and registerWindows supplies the factories for all three windows.
 */
#include "ExpenseListWindow.h"
#include "ExpenseListingsWindow.h"

#include "expenses/TransferOrders.h"
#include "expenses/ExpenseForm.h"
#include "expenses/ui/ExpenseRecordWindow.h"
#include "expenses/ui/ExpenseWindows.h"

#include "entities/ThirdParties.h"

#include "core/TextIds.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/MarkColumn.h"
#include "core/ui/RegisterFilters.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/Relatorios.h"

#include <QAction>

namespace lumiro::expenses::ui {

using namespace lumiro::ui;

// The public constructor builds a fresh ExpenseList for revenues or expenses and forwards it to
// the private constructor.
ExpenseListWindow::ExpenseListWindow(Session& session, WindowRegistry* registry, bool receitas,
                                     std::optional<rights::RightsRow> rights, QWidget* parent)
    : ExpenseListWindow(session, registry, std::make_unique<ExpenseList>(receitas), rights, parent)
{
}

// The RegisterWindow base is built before list_, so its caption and table must come from the list
// parameter, which still owns the list until list_ takes it over below.
ExpenseListWindow::ExpenseListWindow(Session& session, WindowRegistry* registry, std::unique_ptr<ExpenseList> list,
                                     std::optional<rights::RightsRow> rights, QWidget* parent)
    // A firm's years of documents: a screen's worth at a time.
    : RegisterWindow(session, registry,
                     {.objectName = windows::Despesas, .caption = list->receitas() ? txt::Receitas : txt::Despesas,
                      .table = &list->table(), .location = QStringLiteral("ERR0910"), .size = {980, 600}},
                     parent)
    , list_(std::move(list))
{
    // command() indexes commands_ by the Command enum, so these captions must stay in the order
    // Inserir, Alterar, Eliminar, Imprimir to match the values 0 to 3.
    commands_ = addToolbar(QStringLiteral("Manutencao"), {txt::Inserir, txt::Alterar, txt::Eliminar, txt::Imprimir},
                           {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar"),
                            QStringLiteral("Imprimir")});
    ver_ = addToolbar(QStringLiteral("Tarefas"), {receitas() ? txt::VerReceitas : txt::VerDespesas},
                      {QStringLiteral("Ver")})
               .front();
    transferencias_ = addToolbar(QStringLiteral("Transferencias"), {txt::OrdensDeTransferencia},
                                 {QStringLiteral("OrdensTransferencia")})
                          .front();
    // The transfer-order action stays off until a successful read decides otherwise in readList.
    transferencias_->setEnabled(false);
    enableRecordCommands(commands_, rights, windows::Despesa);
    enableWhenRegistered(command(Imprimir), windows::ListDesp);

    addFilterFrame(QStringLiteral("fraFiltros"));
    auto condominio = std::make_unique<CondominiumFilter>(
        this, CondominiumFilter::Options{
                  .box = {.unknownText = txt::CondominioInexistente_10446, .clearKeys = {Qt::Key_Backspace}}});
    auto fornecedor = std::make_unique<NamedFilter>(
        this, NamedFilter::Options{.name = QStringLiteral("cmbFornecedor"),
                                   .label = txt::Terceiro,
                                   .rows = &entities::ThirdPartyList::choices,
                                   .byName = &terceiroDeNome,
                                   .unknownText = txt::TerceiroInexistente});
    // Backspace unchooses the third party, as it does the condominium.
    lumiro::ui::clearsChoiceOnKeys(fornecedor->box(), {Qt::Key_Backspace});
    // The dates are read first.
    datas_ = addFilter(std::make_unique<DateRangeFilter>(
        this, DateRangeFilter::Options{
                  .firstLabel = txt::De_10676, .lastLabel = txt::Ate_10276, .check = DateRangeFilter::Check::Pair}));
    // Both filters were built above so that Backspace could be set on the third party's box first;
    // they are added only after the dates, which keeps the order dates, condominium, third party,
    // selection.
    condominio_ = addFilter(std::move(condominio));
    fornecedor_ = addFilter(std::move(fornecedor));
    // The selection starts on Consulta::Todas, and filtro casts its index straight to Consulta, so
    // the captions must follow the enum's order.
    consulta_ = addFilter(std::make_unique<ChoiceFilter>(this, txt::Seleccao, QStringLiteral("CboConsulta"),
                                                         consultaCaptions(session.languageOffset),
                                                         int(Consulta::Todas)));
    addTotals({txt::Total}, {QStringLiteral("LBValor")});

    connect(command(Inserir), &QAction::triggered, this, &ExpenseListWindow::inserir);
    connect(command(Alterar), &QAction::triggered, this, &ExpenseListWindow::alterar);
    connect(command(Eliminar), &QAction::triggered, this, &ExpenseListWindow::eliminar);
    connect(command(Imprimir), &QAction::triggered, this, &ExpenseListWindow::imprimir);
    readsOn(ver_);
    connect(transferencias_, &QAction::triggered, this, &ExpenseListWindow::ordensTransferencia);
    // A double click goes to marcar, which toggles that row's transfer-order mark.
    connect(grid(), &DataGrid::rowActivated, this, &ExpenseListWindow::marcar);
}

ExpenseListWindow::~ExpenseListWindow() = default;

// The filter is read from the boxes as they stand now, both for the query and again after the read
// in readList.
ExpenseFilter ExpenseListWindow::filtro() const
{
    ExpenseFilter f;
    f.receitas = list_->receitas();
    f.de = datas_->first();
    f.ate = datas_->last();
    f.codCondominio = condominio_->code();
    f.codFornecedor = fornecedor_->key();
    f.consulta = Consulta(consulta_->index());
    return f;
}

lists::ListQuery ExpenseListWindow::query() const
{
    return list_->query(filtro());
}

bool ExpenseListWindow::readList()
{
    // The condominium is cleared and the action turned off before the read, so a refused or failed
    // read leaves no condominium and no transfer orders.
    consultado_.clear();
    transferencias_->setEnabled(false);
    zeroTotals();
    if (!RegisterWindow::readList())
        return false;
    const ExpenseFilter f = filtro();
    consultado_ = f.codCondominio;
    // The condominium kept here may be empty when the query had none.
    transferencias_->setEnabled(permiteOrdensTransferencia(f));
    return true;
}

QString ExpenseListWindow::total() const
{
    // Empty from a list's first screen until its totals are read.
    if (!grid()->totalsRead())
        return {};
    const std::vector<Money>& totals = grid()->totals();
    // Only the first total is used, or a zero Money when there are none. It is rounded half away
    // from zero to two decimals, so 12.345 is shown as 12,35.
    return (totals.empty() ? Money() : totals.front()).roundHalfAway(2).format(2, false);
}

void ExpenseListWindow::sortAsked(int column)
{
    // The list takes the clicked column first, then a fresh read shows the grid in the new order.
    list_->clicked(column);
    readList();
}

void ExpenseListWindow::marcar(int row)
{
    MarkColumn* marks = grid()->markColumn();
    // The row is toggled only when the grid has a mark column and the row lies inside the grid, so
    // a row of -1 is ignored.
    if (marks && row >= 0 && row < grid()->rowCount())
        marks->setMarked(row, !marks->marked(row));
}

void ExpenseListWindow::openRecord(const QString& mode, std::int64_t codDespesa)
{
    // Third parties added from the record can be chosen here too; the
    // record's changes show when the list has rows.
    RegisterWindow::openRecord(
        {.window = windows::Despesa,
         .mode = mode,
         .arguments = Despesa{list_->receitas(), codDespesa, condominio_->box()->text(), fornecedor_->name()},
         .refresh = Refresh::WhenRows,
         .closed = [this] { fornecedor_->refill(); }});
}

void ExpenseListWindow::inserir()
{
    openRecord(QStringLiteral("inserir"), 0);
}

void ExpenseListWindow::alterar()
{
    // An empty key means no current row, and then nothing opens.
    const QString key = grid()->currentKey();
    if (!key.isEmpty())
        openRecord(QStringLiteral("alterar"), key.toLongLong());
}

void ExpenseListWindow::eliminar()
{
    const QString key = grid()->currentKey();
    if (!key.isEmpty())
        openRecord(QStringLiteral("eliminar"), key.toLongLong());
}

void ExpenseListWindow::imprimir()
{
    // Printing does nothing unless the ListDesp window is registered.
    if (!hasWindow(windows::ListDesp))
        return;
    // The listing takes the filter boxes as they are now, which may differ from the last query
    // that was read.
    const ListDesp args{list_->receitas(), condominio_->code(), fornecedor_->key(), datas_->first(), datas_->last()};
    registry_->open(windows::ListDesp, {&session_, this, QString(), args, std::nullopt}, Presentation::Modeless);
}

void ExpenseListWindow::ordensTransferencia()
{
    // The action is on only after a read that allowed transfer orders, so the report always uses
    // that read's condominium.
    if (!transferencias_->isEnabled())
        return;
    run([this] {
        const QStringList keys = grid()->markedKeys();
        if (keys.isEmpty())
            return;
        // The report gets the condominium of the last query, not the current box, together with
        // every marked key.
        lumiro::ui::report::showReport(this, session_, kTransferOrders, TransferOrdersOptions{consultado_, keys},
                           lumiro::ui::report::ReportTitles::captioned(session_.text(txt::OrdensDeTrasferencias)));
    });
}

void registerWindows(lumiro::ui::WindowRegistry& registry)
{
    // The factories capture the registry by reference, so the registry must outlive them. The list
    // shows revenues only when the request's mode is ModoReceitas.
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
