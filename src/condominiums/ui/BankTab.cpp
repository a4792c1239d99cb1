/*
 * Drives the condominium record's "Bancos" page over widgets that CondominiumControls builds: the
 * linked-account grid "bancos", its toolbar "manutContas" and the authorisation list "adcs". show
 * stores the trimmed condominium code, which every later query and window request uses, then lists
 * the accounts and the owners' authorisations. The toolbar commands open the banking subsystem's
 * windows modally through the registry. When the modal call returns, the grid is read again from
 * the database, so it reflects whatever the window changed. Database work runs inside runAction,
 * each call under its own identifier.
 */
#include "BankTab.h"

#include "banking/CondominiumAccounts.h"
#include "core/WindowArguments.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"
#include "core/ui/RecordOpener.h"
#include "core/ui/Toolbars.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

namespace lumiro::condominiums::ui {

namespace {

using banking::CondominiumAccounts;
using banking::LinkedColumn;

// The windows of the banking subsystem this tab opens.
const QString kContas = windows::Contas::name();
const QString kConta = windows::Conta::name();
const QString kCriacaoADCs = windows::CriacaoAdcs::name();
// The grid's hidden column with the link's code.
constexpr int kLinkColumn = 7;

} // namespace

// The commands are created in the order of the Command enum, so commands_[Associar] through
// commands_[Principal] index them directly; only the first three get tool tips here.
BankTab::BankTab(QWidget* record, Session& session, lumiro::ui::WindowRegistry* registry, CondominiumControls& c)
    : QObject(record)
    , record_(record)
    , session_(session)
    , registry_(registry)
    , c_(c)
{
    commands_ = lumiro::ui::addCommands(
        c_.manutContas,
        {session.text(txt::Associar), session.text(txt::Alterar), session.text(txt::Desassociar_10694),
         session.text(txt::Principal)},
        {QStringLiteral("Associar"), QStringLiteral("AlterarConta"), QStringLiteral("Desassociar"),
         QStringLiteral("Principal")});
    commands_[Associar]->setToolTip(session.text(txt::Inserir));
    commands_[Alterar]->setToolTip(session.text(txt::Alterar));
    commands_[Desassociar]->setToolTip(session.text(txt::DesassociarConta));
    // If this read leaves rights_ empty, applyRights keeps Associar, Alterar and Desassociar off.
    lumiro::ui::runAction(record_, session_, QStringLiteral("800"), [&] {
        rights_ = rights::readRow(session.db(), session.userCode, QStringLiteral("Conta"));
    });
    applyRights();
    // Until the direct-debit windows exist the command stays off.
    c_.gerarADCs->setEnabled(registry_ && registry_->has(kCriacaoADCs));
    if (!(registry_ && registry_->has(kCriacaoADCs)))
        c_.gerarADCs->setToolTip(lumiro::ui::WindowRegistry::unavailableText(session.languageOffset));

    connect(commands_[Associar], &QAction::triggered, this, &BankTab::associar);
    connect(commands_[Alterar], &QAction::triggered, this, &BankTab::alterar);
    connect(commands_[Desassociar], &QAction::triggered, this, &BankTab::desassociar);
    connect(commands_[Principal], &QAction::triggered, this, &BankTab::principal);
    // A sort request re-runs showAccounts, which reads the accounts again and sorts them by the
    // grid's new sort column; a double click consults the row.
    connect(c_.bancos, &lumiro::ui::DataGrid::sortRequested, this, &BankTab::showAccounts);
    connect(c_.bancos, &lumiro::ui::DataGrid::rowActivated, this, &BankTab::consultar);
    connect(c_.gerarADCs, &QPushButton::clicked, this, &BankTab::gerarADCs);
}

void BankTab::applyRights()
{
    // Each of the first three commands needs both banking windows registered and the matching
    // right on "Conta"; Principal is not touched here.
    const bool windows = registry_ && registry_->has(kContas) && registry_->has(kConta);
    commands_[Associar]->setEnabled(windows && rights_ && rights_->inserir);
    commands_[Alterar]->setEnabled(windows && rights_ && rights_->alterar);
    commands_[Desassociar]->setEnabled(windows && rights_ && rights_->eliminar);
}

void BankTab::setToolbar(bool shown)
{
    c_.manutContas->setVisible(shown);
    // Re-applied on each show or hide, from the rights read once in the constructor.
    applyRights();
}

void BankTab::show(const QString& code)
{
    code_ = code.trimmed();
    showAccounts();
    // For a new condominium the first account is selected, replacing the row index that
    // showAccounts carried over from the previous one.
    c_.bancos->selectRow(0);
    showAuthorisations();
}

void BankTab::clear()
{
    code_.clear();
    c_.bancos->setRows({});
    c_.adcs->clear();
}

void BankTab::showAccounts()
{
    lumiro::ui::runAction(record_, session_, QStringLiteral("804"), [&] {
        std::vector<banking::LinkedAccount> links = CondominiumAccounts::linked(session_.db(), code_);
        const int column = c_.bancos->sortColumn();
        // Columns 1 to 5 (Banco to Saldo) sort by themselves; any other column, such as the
        // keyless 0, Principal at 6 or the link code at 7, falls back to the principal order.
        CondominiumAccounts::sort(links, column >= 1 && column <= 5 ? LinkedColumn(column) : LinkedColumn::Principal);
        std::vector<QStringList> rows;
        for (const banking::LinkedAccount& l : links)
            rows.push_back(CondominiumAccounts::gridRow(l));
        // The selection is kept by row index, not by account: after a new sort, row 2 may hold a
        // different account.
        const int row = c_.bancos->currentRow();
        c_.bancos->setRows(std::move(rows));
        if (row >= 0)
            c_.bancos->selectRow(row);
    });
}

void BankTab::showAuthorisations()
{
    // Emptied first: another condominium's owners never stay.
    c_.adcs->clear();
    lumiro::ui::runAction(record_, session_, QStringLiteral("SDD_CriacaoADCs.GetDadosDevedores"), [&] {
        int position = 0;
        for (const banking::Authorisation& a : CondominiumAccounts::autorizacoes(session_.db(), code_)) {
            auto* item = new QTreeWidgetItem(c_.adcs, {a.nome, a.nib, a.numero, session_.text(a.estadoText)});
            // Column 0 carries the payer code and column 2 the authorisation's place in the list,
            // counted from 1.
            item->setData(0, Qt::UserRole, QVariant::fromValue(a.codPagador));
            item->setData(2, Qt::UserRole, ++position);
            item->setToolTip(1, session_.text(txt::NIBDoCondomino));
            item->setToolTip(2, session_.text(txt::NDaAutorizacao));
            item->setToolTip(3, session_.text(a.estadoTooltip));
        }
        // Only the first three columns are fitted to their contents; the state column is left to
        // the header.
        for (int column = 0; column < 3; ++column)
            c_.adcs->resizeColumnToContents(column);
    });
}

void BankTab::associar()
{
    if (code_.isEmpty() || !registry_)
        return;
    lumiro::ui::WindowRequest request;
    request.session = &session_;
    request.parent = record_;
    request.mode = QStringLiteral("associar");
    request.arguments = windows::Contas{code_};
    request.rights = rights_;
    // The "Contas" window gets mode "associar" and the rights row; the accounts are read again
    // whatever it did.
    registry_->openModal(kContas, request);
    showAccounts();
}

void BankTab::openAccount(records::Mode mode)
{
    const QString key = c_.bancos->currentKey();
    if (code_.isEmpty() || key.isEmpty() || !registry_)
        return;
    // The row is remembered before the window opens so the selection stays near it: with five rows
    // and row 4 deleted, four remain and row 3 is selected.
    const int row = c_.bancos->currentRow();
    lumiro::ui::WindowRequest request;
    request.session = &session_;
    request.parent = record_;
    request.mode = records::modeName(mode);
    request.arguments = windows::Conta{code_, key};
    registry_->openModal(kConta, request);
    showAccounts();
    if (c_.bancos->rowCount() > 0)
        c_.bancos->selectRow(std::min(row, c_.bancos->rowCount() - 1));
}

void BankTab::consultar(int row)
{
    // A double click without an account key does nothing; the consult right is checked before the
    // row is selected.
    if (c_.bancos->keyAt(row).isEmpty())
        return;
    if (!lumiro::ui::consultAllowed(record_, session_, QStringLiteral("Conta")))
        return;
    c_.bancos->selectRow(row);
    openAccount(records::Mode::Consult);
}

void BankTab::principal()
{
    // An empty grid gives a warning; a selection without account key or link code returns
    // silently.
    if (c_.bancos->rowCount() == 0) {
        lumiro::ui::mostraMensagem(record_, session_, txt::SeleccioneUmaConta, MessageKind::Warning);
        return;
    }
    const int row = c_.bancos->currentRow();
    // The link code comes from column 7, which CondominiumControls builds with width 0 and no
    // caption.
    const QString link = c_.bancos->text(row, kLinkColumn);
    if (row < 0 || c_.bancos->keyAt(row).isEmpty() || link.isEmpty())
        return;
    banking::LinkOutcome outcome;
    lumiro::ui::runAction(record_, session_, QStringLiteral("1413"),
                          [&] { outcome = CondominiumAccounts::marcaPrincipal(session_, code_, link.toLongLong()); });
    // A refusal shows the reason from marcaPrincipal and leaves the grid as it was.
    if (!outcome.done()) {
        lumiro::ui::mostraMensagem(record_, session_, outcome.refusal, MessageKind::Warning);
        return;
    }
    showAccounts();
    // The default order follows the principal mark, so after the re-read the marked link is found
    // again by its code; if it is gone, row 0 is selected.
    const int again = [&] {
        for (int r = 0; r < c_.bancos->rowCount(); ++r)
            if (c_.bancos->text(r, kLinkColumn) == link)
                return r;
        return 0;
    }();
    c_.bancos->selectRow(again);
}

void BankTab::gerarADCs()
{
    // The registry is checked again because this public slot does not go only through the enabled
    // button; the creditor identification is passed as typed, even empty.
    if (code_.isEmpty() || !registry_ || !registry_->has(kCriacaoADCs))
        return;
    lumiro::ui::WindowRequest request;
    request.session = &session_;
    request.parent = record_;
    request.arguments = windows::CriacaoAdcs{code_, c_.idCredor->text()};
    registry_->openModal(kCriacaoADCs, request);
    showAuthorisations();
}

} // namespace lumiro::condominiums::ui
