#include "AccountListWindow.h"

#include "banking/CondominiumAccounts.h"
#include "banking/ui/AccountWindow.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"

#include <QAction>

namespace lumiro::banking::ui {

namespace {

using lumiro::ui::DataGrid;

lumiro::ui::ListWindow::Setup setupOf(const Session& s)
{
    const auto t = [&s](int id) { return s.text(id); };
    lumiro::ui::ListWindow::Setup setup;
    setup.objectName = QStringLiteral("frmContas");
    setup.captionText = txt::Contas;
    setup.fields = {{txt::Banco, QStringLiteral("Banco"), {}}, {txt::Conta, QStringLiteral("Conta"), {}}};
    setup.columns = {DataGrid::Column{{}, 0}, DataGrid::Column{t(txt::Banco), 160},
                     DataGrid::Column{t(txt::Conta), 120}, DataGrid::Column{t(txt::TipoConta), 170},
                     DataGrid::Column{t(txt::NIB), 170}};
    setup.sortColumn = 1;
    setup.commandTexts = {t(txt::Inserir), t(txt::Alterar), t(txt::Eliminar)};
    setup.commandNames = {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar")};
    setup.consultKey = Accounts::rightsKey();
    setup.rightsKey = Accounts::rightsKey();
    setup.openLocation = QStringLiteral("ERR01064");
    setup.reselect = lumiro::ui::RecordOpener::Reselect::SavedRow;
    return setup;
}

} // namespace

AccountListWindow::AccountListWindow(Session& session, std::optional<rights::RightsRow> rights, QString condominio,
                                     QWidget* parent)
    : ListWindow(session, setupOf(session), rights, parent)
    , condominio_(condominio.trimmed())
{
    if (!condominio_.isEmpty())
        linkMode([this](int row) { link(row); });
    resize(680, 460);
    search();
}

AccountFilter AccountListWindow::filter() const
{
    AccountFilter f;
    if (const std::optional<int> field = chosenField())
        f.campo = Accounts::fieldAt(*field);
    f.condicao = condition();
    f.valor = filterValue();
    const int column = grid()->sortColumn();
    f.ordem = column >= 1 && column <= 4 ? AccountOrder(column) : AccountOrder::None;
    return f;
}

void AccountListWindow::search()
{
    lumiro::ui::runAction(this, session_, QStringLiteral("1057"),
                          [this] { fillGrid(Accounts::rows(session_.db(), filter()), grid()->currentKey()); });
}

lumiro::ui::RecordWindow* AccountListWindow::createRecord(records::Mode mode, const QStringList& keys,
                                                          const QString& key)
{
    return new AccountWindow(session_, mode, {keys, key, {}});
}

void AccountListWindow::link(int row)
{
    const QString key = grid()->keyAt(row);
    LinkOutcome outcome;
    if (!lumiro::ui::runAction(this, session_, QStringLiteral("1063"), [&] {
            outcome = CondominiumAccounts::liga(session_, condominio_, key.toLongLong());
        }))
        return;
    if (!outcome.done()) {
        lumiro::ui::mostraMensagem(this, session_.text(outcome.refusal), MessageKind::Warning, session_.languageOffset);
        grid()->setFocus();
        return;
    }
    lumiro::ui::mostraMensagem(this, session_.text(txt::ContaInseridaNoCondominio), MessageKind::Information,
                               session_.languageOffset);
}

} // namespace lumiro::banking::ui
