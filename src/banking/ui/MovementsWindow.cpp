/*
 * A register window listing one account's bank movements. The rows are filtered by condominium,
 * account, heading, date range, a field filter and a manual-only flag, and four balance figures
 * plus a total are shown beside them. Every command first builds a MovementsState from the account
 * and current row, and MovementCommands::check must pass before it acts. Record commands open
 * MovementWindow through the record opener, which requeries on return. readList fills the grid
 * synchronously, while the figures are computed after the first screen is painted. fillAccounts
 * runs whenever the condominium changes, and it empties the grid and figures.
 */
#include "MovementsWindow.h"

#include "banking/Choices.h"
#include "banking/MovementCommands.h"
#include "banking/ui/BankBoxes.h"
#include "banking/ui/MovementWindow.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/MessageBox.h"
#include "core/ui/RegisterFilters.h"
#include "core/ui/report/Relatorios.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace lumiro::banking::ui {

// The list reads 200 rows per block and warns on read failure. Its columns come from
// Movements::list().
MovementsWindow::MovementsWindow(Session& session, std::optional<rights::RightsRow> rights, QWidget* parent)
    : RegisterWindow(session, nullptr,
                     {.objectName = QStringLiteral("frmMovimentos"), .caption = txt::MovimentosBancarios,
                      .table = &Movements::list(), .blockSize = 200, .location = QStringLiteral("ERR0910"),
                      .size = {820, 620}, .readFailure = ReadFailure::Warned},
                     parent)
{
    using namespace lumiro::ui;
    const auto t = [&session](int id) { return session.text(id); };
    // The toolbar's actions come in the order of the Command enum, so command(Inserir) through
    // command(Imprimir) index this vector directly.
    commands_ = addToolbar(QStringLiteral("Manutencao"), {txt::Inserir, txt::Alterar, txt::Eliminar, txt::Imprimir},
                           {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar"),
                            QStringLiteral("Imprimir")});
    todos_ = addToolbar(QStringLiteral("tbTodos"), {txt::EliminarTodosOsMovimentos}, {QStringLiteral("EliminarTodos")})
                 .front();
    ver_ = addToolbar(QStringLiteral("Tarefas"), {txt::Ver}, {QStringLiteral("Ver")}).front();
    // The record commands follow the rights row. "Delete all" needs the eliminar right, and with
    // no rights row at all it stays disabled.
    enableRecordCommands(commands_, rights);
    todos_->setEnabled(rights && rights->eliminar);

    // The selection, the balances beside it.
    QGroupBox* seleccao = addFilterFrame(QStringLiteral("fraSeleccao"), 0, 2);
    condominio_ = addPick(QStringLiteral("CmbCondominio"), txt::Condominio)->box();
    banco_ = addPick(QStringLiteral("cmbBanco"), txt::Conta)->box();
    rubrica_ = addPick(QStringLiteral("cmbRubrica"), txt::Rubrica)->box();
    datas_ = addFilter(std::make_unique<DateRangeFilter>(
        this, DateRangeFilter::Options{.firstLabel = txt::DesdeODia, .lastLabel = txt::Ate_12238,
                                       .check = DateRangeFilter::Check::Warns, .lastReadsOnEnter = false}));
    manuais_ = named(new QCheckBox(t(txt::MostrarApenasLancamentosManuais), seleccao),
                     QStringLiteral("chk_lancamentosManuais"));
    ordenacao_ = named(new QComboBox(seleccao), QStringLiteral("CboOrdenacao"));
    ordenacao_->addItems({t(txt::OrdenarPorDataMovimento), t(txt::OrdenarPorDataValor)});
    // The manual-only box and the ordering box share a new row added below the filter grid's
    // existing rows.
    const int last = filterGrid()->rowCount();
    filterGrid()->addWidget(manuais_, last, 0, 1, 2);
    filterGrid()->addWidget(ordenacao_, last, 2, 1, 2);

    saldos_ = new BalancesBox(this, session);
    filterRow()->addWidget(saldos_, 1);
    // The filter.
    filtro_ = addFilter(std::make_unique<FieldFilter>(this, Movements::fieldCaptions(session.languageOffset), 50,
                                                      [this] { ver(); }));
    total_ = named(new QLabel(QStringLiteral("0,00"), this), QStringLiteral("lblTotal"));
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addTotals({txt::Total}, {})->addWidget(total_);

    // The opener disables this window while a record is open, keeps the selected row when it
    // returns, and then requeries. Each record is made with the account chosen at the moment it
    // opens and with the row's key.
    addRecordOpener({.grid = grid(),
                     .openLocation = QStringLiteral("ERR01064"),
                     .disablesOwner = true,
                     .reselect = RecordOpener::Reselect::KeepRow,
                     .refresh = [this] { consulta(); },
                     .create = [this](records::Mode mode, const QStringList&, const QString& key) {
                         return new MovementWindow(session_, mode, {conta(), key});
                     }});

    connect(command(Inserir), &QAction::triggered, this, &MovementsWindow::inserir);
    connect(command(Alterar), &QAction::triggered, this, &MovementsWindow::alterar);
    connect(command(Eliminar), &QAction::triggered, this, &MovementsWindow::eliminar);
    connect(command(Imprimir), &QAction::triggered, this, &MovementsWindow::imprimir);
    connect(todos_, &QAction::triggered, this, &MovementsWindow::eliminarTodos);
    connect(ver_, &QAction::triggered, this, &MovementsWindow::ver);
    // Choosing a condominium refills the accounts and clears the list. Choosing an account or a
    // heading requeries at once.
    connect(condominio_, qOverload<int>(&QComboBox::activated), this, &MovementsWindow::fillAccounts);
    connect(banco_, qOverload<int>(&QComboBox::activated), this, &MovementsWindow::consulta);
    connect(rubrica_, qOverload<int>(&QComboBox::activated), this, &MovementsWindow::consulta);
    connect(grid(), &DataGrid::rowActivated, this, &MovementsWindow::consultar);
    connect(filtro_->valueBox(), &QLineEdit::returnPressed, this, &MovementsWindow::ver);

    // Both boxes start with a blank entry meaning no limit. fillAccounts runs last so the account
    // box matches the still-empty condominium.
    runAction(this, session_, QStringLiteral("1058"), [this] {
        condominio_->addItem(QString());
        for (const CondominiumChoice& c : Choices::condominiosActivos(session_.db()))
            condominio_->addItem(c.text, c.code);
        rubrica_->addItem(QString());
        for (const KeyedChoice& c : Choices::rubricas(session_.db()))
            rubrica_->addItem(c.text, QVariant::fromValue(c.key));
        fillAccounts();
    });
    filtro_->choose(0, 0);
}

MovementWindow* MovementsWindow::record() const
{
    // The opener's create callback builds only MovementWindow objects, so the cast matches
    // whatever it opened.
    return static_cast<MovementWindow*>(recordOpener()->record());
}

std::int64_t MovementsWindow::conta() const
{
    return accountOf(banco_);
}

void MovementsWindow::fillAccounts()
{
    // PreencheContas: the condominium's accounts, or every account.
    lumiro::ui::runAction(this, session_, QStringLiteral("1058"), [this] {
        // An empty condominium code, as with the blank entry, lists every account; otherwise only
        // that condominium's accounts are listed.
        const QString code = condominio_->currentData().toString();
        banking::ui::fillAccounts(banco_, code.isEmpty() ? Choices::contas(session_.db())
                                                         : Choices::contasDoCondominio(session_.db(), code));
    });
    // Rows and figures of the previous account are dropped so they never show beside a different
    // account choice.
    grid()->clear();
    showFigures({});
}

MovementsSelection MovementsWindow::selection() const
{
    MovementsSelection s;
    s.conta = conta();
    s.rubrica = rubrica_->currentText();
    // A box that does not read warned when it was left: no limit then.
    s.desde = datas_->first();
    s.ate = datas_->last();
    s.campo = Movements::fieldAt(filtro_->fieldBox()->currentIndex());
    // A condition index that maps to no condition falls back to Parte.
    s.condicao = lists::conditionAt(filtro_->conditionBox()->currentIndex()).value_or(lists::Condition::Parte);
    s.valor = filtro_->valueBox()->text();
    s.apenasManuais = manuais_->isChecked();
    return s;
}

void MovementsWindow::showFigures(const MovementFigures& r)
{
    saldos_->showFigures(r);
    total_->setText(Movements::amountText(r.total));
    emit figuresShown();
}

MovementsState MovementsWindow::state(int row, bool listed) const
{
    // A row counts as reconciled when its value-date cell is not empty. The origin cell is passed
    // as it is shown.
    return {.conta = conta(),
            .row = listed,
            .origem = grid()->text(row, Movements::Origem),
            .conferido = !grid()->text(row, Movements::DataValor).isEmpty()};
}

bool MovementsWindow::allowed(MovementCommand command, const MovementsState& state)
{
    return passes(MovementCommands::check(command, state, session_.languageOffset));
}

bool MovementsWindow::allowed(MovementCommand command)
{
    // With an empty grid the row is not listed, so the check sees a window with no row.
    return allowed(command, state(grid()->currentRow(), grid()->rowCount() > 0));
}

bool MovementsWindow::readList()
{
    MovementsSelection s;
    MovementsListing listing;
    // A failure leaves the grid as it was.
    if (!reading([&] {
            s = selection();
            listing = Movements::listing(session_.db(), s);
            if (listing.query)
                grid()->relist(*listing.query, grid()->currentKey());
            else
                grid()->clear();
        }))
        return false;
    // No row listed: every figure 0, at once.
    if (grid()->rowCount() > 0)
        figuresLater(s, listing);
    else
        showFigures({});
    // A refusal text from the listing is shown after the grid is filled, even though the read
    // itself succeeded.
    if (listing.refusal != 0)
        lumiro::ui::mostraMensagem(this, session_, listing.refusal, MessageKind::Warning);
    return true;
}

void MovementsWindow::figuresLater(const MovementsSelection& s, const MovementsListing& listing)
{
    // The labels are blanked first so old figures never sit beside new rows. The selection and
    // listing are captured by value because the deferred lambda runs after this call returns.
    saldos_->blank();
    total_->clear();
    afterFirstScreen([this, s, listing] {
        MovementFigures figures;
        if (reading([&] { figures = Movements::figures(session_.db(), s, listing, QDate::currentDate()); }))
            showFigures(figures);
    });
}

void MovementsWindow::ver()
{
    if (allowed(MovementCommand::Ver))
        consulta();
}

void MovementsWindow::inserir()
{
    if (allowed(MovementCommand::Inserir))
        recordOpener()->open(records::Mode::Insert);
}

void MovementsWindow::alterar()
{
    if (allowed(MovementCommand::Alterar))
        recordOpener()->open(records::Mode::Alter);
}

void MovementsWindow::eliminar()
{
    if (allowed(MovementCommand::Eliminar))
        recordOpener()->open(records::Mode::Delete);
}

void MovementsWindow::consultar(int row)
{
    // A row with an empty key holds no movement; it is not selected, and the check is made as if
    // no row were listed.
    const bool movement = !grid()->keyAt(row).isEmpty();
    if (movement)
        grid()->selectRow(row);
    if (allowed(MovementCommand::Consultar, state(row, movement)))
        recordOpener()->open(records::Mode::Consult);
}

void MovementsWindow::eliminarTodos()
{
    // The account is read before the check and its question, and that value is what gets cleared.
    const std::int64_t codConta = conta();
    if (!allowed(MovementCommand::EliminarTodos))
        return;
    lumiro::ui::runAction(this, session_, QStringLiteral("ERR01064"), [&] {
        const AccountClearing cleared = MovementCommands::deleteAll(session_, codConta);
        lumiro::ui::mostraMensagem(this, cleared.outcome.message, cleared.outcome.kind, session_.languageOffset);
        // When deleting all the movements also removed the account, there is nothing to requery.
        if (!cleared.accountGone)
            consulta();
    });
}

void MovementsWindow::imprimir()
{
    if (!allowed(MovementCommand::Imprimir))
        return;
    // Ordering index 1 is the value-date order; index 0, movement date, passes false.
    const MovementsReportOptions o =
        MovementCommands::reportOptions(selection(), ordenacao_->currentIndex() == 1, QDate::currentDate());
    run([&] {
        lumiro::ui::report::showReport(this, session_, kMovementsReport, o,
                                       lumiro::ui::report::ReportTitles::titled(windowTitle()));
    });
}

} // namespace lumiro::banking::ui
