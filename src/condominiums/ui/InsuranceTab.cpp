/*
 * Runs the insurance part of the condominium record by adding three hidden toolbars and two grid
 * actions to controls that CondominiumControls already holds. It reads the user's rights for
 * policies, policy updates and fraction insurance, then enables each command from those rights and
 * from the window names the registry has. show() stores the condominium code, and refresh() loads
 * that condominium's active policy and the grid of its updates, keeping the selected row where it
 * can. The commands open the policy or update windows modally through the registry, passing
 * codSeguro_ and the code, and emit childClosed afterwards. The toolbars stay hidden until the
 * record calls setToolbar with shown true.
 */
#include "InsuranceTab.h"

#include "condominiums/CondominiumTabs.h"
#include "core/WindowArguments.h"
#include "core/Formats.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"

#include <QAction>
#include <QFormLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumiro::condominiums::ui {

namespace {
// Window names looked up in the registry; when one is missing, the commands that open it are
// disabled.
const QString kPolicy = windows::Seguro::name();
const QString kUpdate = windows::SegActValores::name();
} // namespace

InsuranceTab::InsuranceTab(QWidget* record, Session& session, lumiro::ui::WindowRegistry* registry,
                           CondominiumControls& c)
    : QObject(record)
    , record_(record)
    , session_(session)
    , registry_(registry)
    , c_(c)
{
    const auto t = [&session](int id) { return session.text(id); };
    const auto bar = [](QWidget* parent, const char* name) {
        auto* b = new QToolBar(parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setVisible(false);
        return b;
    };
    // The toolbars go into the frames that already hold the policy fields and the updates grid, so
    // both boxes must have a parent widget before this runs.
    auto* policyFrame = c_.companhia->parentWidget();
    auto* updatesFrame = c_.actualizacoes->parentWidget();
    manutSeguro_ = bar(policyFrame, "ManutSeguro");
    manutActSeguro_ = bar(updatesFrame, "ManutActSeguro");
    lancar_ = bar(updatesFrame, "VerFraccoesZona");
    // The policy toolbar becomes the first row of a form layout, and the update toolbars sit above
    // and below the grid; with any other layout type they are created but not placed.
    if (auto* form = qobject_cast<QFormLayout*>(policyFrame->layout()))
        form->insertRow(0, manutSeguro_);
    if (auto* box = qobject_cast<QVBoxLayout*>(updatesFrame->layout())) {
        box->insertWidget(0, manutActSeguro_);
        box->addWidget(lancar_);
    }
    // Later code indexes commands_ by enum position, so the order of these pushes is the order
    // those indexes must follow.
    const auto add = [this](QToolBar* b, int text, const QString& name) {
        QAction* a = b->addAction(session_.text(text));
        a->setObjectName(name);
        commands_.push_back(a);
    };
    add(manutSeguro_, txt::Inserir, QStringLiteral("InserirSeguro"));
    add(manutSeguro_, txt::Alterar, QStringLiteral("AlterarSeguro"));
    add(manutSeguro_, txt::Eliminar, QStringLiteral("EliminarSeguro"));
    add(manutActSeguro_, txt::Inserir, QStringLiteral("InserirActSeguro"));
    add(manutActSeguro_, txt::Alterar, QStringLiteral("AlterarActSeguro"));
    add(manutActSeguro_, txt::Eliminar, QStringLiteral("EliminarActSeguro"));
    add(lancar_, txt::LancarValores, QStringLiteral("LancarValores"));
    // Activate and Deactivate are actions of the grid itself, reachable from its context menu once
    // setToolbar turns that menu on.
    for (auto [text, name] : {std::pair{txt::Activar, "ActivarOp"}, std::pair{txt::Desactivar, "DesactivarOp"}}) {
        auto* a = new QAction(t(text), c_.actualizacoes);
        a->setObjectName(QString::fromLatin1(name));
        commands_.push_back(a);
        c_.actualizacoes->addAction(a);
    }
    // F1 triggers Activate only while the focus is inside the updates grid.
    commands_[Activate]->setShortcut(Qt::Key_F1);
    commands_[Activate]->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // If the read fails, any right not yet read stays unset, and the commands that need it stay
    // disabled.
    lumiro::ui::runAction(record_, session_, QStringLiteral("800"), [&] {
        db::Database& db = session.db();
        seguro_ = rights::readRow(db, session.userCode, QStringLiteral("Seguro"));
        actSeguro_ = rights::readRow(db, session.userCode, QStringLiteral("ActSeguro"));
        segFraccoes_ = rights::readRow(db, session.userCode, QStringLiteral("SegFraccoes"));
    });
    setToolbar(false, false);

    // Insert passes no missing text, so it opens even without an active policy; alter and delete
    // warn when codSeguro_ is 0.
    connect(commands_[PolicyInsert], &QAction::triggered, this, [this] { openPolicy(QStringLiteral("inserir"), 0); });
    connect(commands_[PolicyAlter], &QAction::triggered, this,
            [this] { openPolicy(QStringLiteral("alterar"), txt::NaoExisteNenhumRegistoParaAlterar); });
    connect(commands_[PolicyDelete], &QAction::triggered, this,
            [this] { openPolicy(QStringLiteral("eliminar"), txt::NaoExisteNenhumRegistoParaEliminar); });
    connect(commands_[UpdateInsert], &QAction::triggered, this, [this] {
        // An update can only be inserted under a policy; with codSeguro_ 0 the click does nothing.
        if (codSeguro_ != 0)
            openUpdate(QStringLiteral("inserir"), 0);
    });
    connect(commands_[UpdateAlter], &QAction::triggered, this, [this] {
        const int row = c_.actualizacoes->currentRow();
        if (row < 0)
            return;
        // Only a row whose column 7 reads exactly X may be altered; any other row gets a warning.
        if (c_.actualizacoes->text(row, 7) != QLatin1String("X")) {
            lumiro::ui::mostraMensagem(record_, session_, txt::ActualizacaoDeSeguroNaoActivaNao, MessageKind::Warning);
            return;
        }
        openUpdate(QStringLiteral("alterar"), c_.actualizacoes->currentKey().toLongLong());
    });
    connect(commands_[UpdateDelete], &QAction::triggered, this, [this] {
        if (!c_.actualizacoes->currentKey().isEmpty())
            openUpdate(QStringLiteral("eliminar"), c_.actualizacoes->currentKey().toLongLong());
    });
    connect(commands_[Launch], &QAction::triggered, this, [this] {
        std::optional<qint64> active;
        // Launch works on the policy's active update, not on the selected row: a failed lookup
        // opens nothing, and finding none shows a warning.
        if (!lumiro::ui::runAction(record_, session_, QStringLiteral("ERR0840"),
                                   [&] { active = CondominiumTabs::activeUpdate(session_.db(), codSeguro_); }))
            return;
        if (!active) {
            lumiro::ui::mostraMensagem(record_, session_, txt::NaoExisteNenhumaActualizacaoDoSeguro, MessageKind::Warning);
            return;
        }
        openUpdate(QStringLiteral("lancar"), *active);
    });
    connect(commands_[Activate], &QAction::triggered, this, [this] { setActivity(true); });
    connect(commands_[Deactivate], &QAction::triggered, this, [this] { setActivity(false); });
    // Sorting reloads the rows from the database in the new column's order rather than sorting
    // inside the grid.
    connect(c_.actualizacoes, &lumiro::ui::DataGrid::sortRequested, this, [this](int column) {
        c_.actualizacoes->setSortColumn(column);
        refresh();
    });
    // Consulting an update needs the consult right on its key.
    connect(c_.actualizacoes, &lumiro::ui::DataGrid::rowActivated, this, [this](int) {
        // Nothing opens without a selected key, or when the update right is missing or lacks
        // consult.
        if (c_.actualizacoes->currentKey().isEmpty() || !actSeguro_ || !actSeguro_->consultar)
            return;
        openUpdate(QStringLiteral("consultar"), c_.actualizacoes->currentKey().toLongLong());
    });
}

void InsuranceTab::show(const QString& code)
{
    // The code is trimmed, so a padded code and its trimmed form load the same policy.
    code_ = code.trimmed();
    refresh();
}

void InsuranceTab::refresh()
{
    lumiro::ui::runAction(record_, session_, QStringLiteral("804"), [&] {
        db::Database& db = session_.db();
        const CondominiumTabs::Policy policy = CondominiumTabs::activePolicy(db, code_);
        codSeguro_ = policy.codSeguro;
        c_.companhia->setText(policy.companhia);
        c_.nApolice->setText(policy.nApolice);
        // A date the policy lacks shows the empty mask.
        c_.dtInicio->setText(policy.dtInicio.isEmpty() ? formats::kEmptyDateMask : policy.dtInicio);
        c_.dtFim->setText(policy.dtFim.isEmpty() ? formats::kEmptyDateMask : policy.dtFim);
        showPolicyTerms(policy.equitativa, policy.meses, policy.obs);
        // The selected key is taken before the rows are replaced so the same update stays
        // selected; if it is gone the first row is chosen, and an empty grid selects nothing.
        const QString key = c_.actualizacoes->currentKey();
        c_.actualizacoes->setRows(CondominiumTabs::policyUpdates(db, codSeguro_, c_.actualizacoes->sortColumn()));
        const int row = c_.actualizacoes->rowOfKey(key);
        if (c_.actualizacoes->rowCount() > 0)
            c_.actualizacoes->selectRow(row >= 0 ? row : 0);
    });
}

void InsuranceTab::clear()
{
    // A codSeguro_ of 0 makes update insert do nothing and makes the policy's alter and delete
    // warn.
    codSeguro_ = 0;
    for (QLineEdit* box : {c_.companhia, c_.nApolice})
        box->clear();
    c_.dtInicio->setText(formats::kEmptyDateMask);
    c_.dtFim->setText(formats::kEmptyDateMask);
    showPolicyTerms(false, {}, QString());
    c_.actualizacoes->setRows({});
}

void InsuranceTab::showPolicyTerms(bool equitativa, const MonthMask& meses, const QString& obs)
{
    // The two options are set as a pair, so exactly one is checked; meses gives one flag per month
    // box, indexes 0 to 11.
    c_.optProp->setChecked(!equitativa);
    c_.optEquit->setChecked(equitativa);
    for (std::size_t m = 0; m < 12; ++m)
        c_.mesesSeguro[m]->setChecked(meses[int(m)]);
    c_.obsSeg->setPlainText(obs);
}

void InsuranceTab::setToolbar(bool shown, bool active)
{
    // Every open command also needs its window registered. For example, shown and active both
    // true: the policy toolbar shows with insert and delete off and alter by its right, and the
    // update toolbar is hidden.
    const bool policies = registry_ && registry_->has(kPolicy);
    const bool updates = registry_ && registry_->has(kUpdate);
    manutSeguro_->setVisible(shown);
    manutActSeguro_->setVisible(shown && !active);
    lancar_->setVisible(shown && segFraccoes_ && segFraccoes_->consultar);
    commands_[PolicyInsert]->setEnabled(policies && seguro_ && seguro_->inserir && !active);
    commands_[PolicyAlter]->setEnabled(policies && seguro_ && seguro_->alterar);
    commands_[PolicyDelete]->setEnabled(policies && seguro_ && seguro_->eliminar && !active);
    commands_[UpdateInsert]->setEnabled(updates && actSeguro_ && actSeguro_->inserir);
    commands_[UpdateAlter]->setEnabled(updates && actSeguro_ && actSeguro_->alterar);
    commands_[UpdateDelete]->setEnabled(updates && actSeguro_ && actSeguro_->eliminar);
    // Launch needs only the update window registered; the consult right on fraction insurance
    // governs its toolbar's visibility instead.
    commands_[Launch]->setEnabled(updates);
    commands_[Activate]->setEnabled(shown);
    commands_[Deactivate]->setEnabled(shown);
    // Activate and Deactivate appear in the grid's context menu only while the toolbars are shown.
    c_.actualizacoes->setContextMenuPolicy(shown ? Qt::ActionsContextMenu : Qt::NoContextMenu);
}

void InsuranceTab::openPolicy(const QString& mode, int missingText)
{
    // Nothing happens without a registry or a loaded condominium code; missingText 0 marks insert,
    // which needs no existing policy.
    if (!registry_ || code_.isEmpty())
        return;
    if (missingText && codSeguro_ == 0) {
        lumiro::ui::mostraMensagem(record_, session_, missingText, MessageKind::Warning);
        return;
    }
    // The request carries the policy key (0 when there is none), the condominium code and its
    // trimmed name, together with the policy rights.
    const lumiro::ui::WindowRequest request{&session_, record_, mode,
                                            windows::Seguro{codSeguro_, code_, c_.nome->text().trimmed()}, seguro_};
    registry_->openModal(kPolicy, request);
    // childClosed is emitted once openModal returns, whether or not anything changed.
    emit childClosed();
}

void InsuranceTab::openUpdate(const QString& mode, qint64 codActSeguro)
{
    // Only the registry and the code are required here; the callers decide whether a policy or an
    // update must exist.
    if (!registry_ || code_.isEmpty())
        return;
    const lumiro::ui::WindowRequest request{&session_, record_, mode, windows::SegActValores{codSeguro_, codActSeguro, code_},
                                            actSeguro_};
    registry_->openModal(kUpdate, request);
    emit childClosed();
}

void InsuranceTab::setActivity(bool on)
{
    const QString key = c_.actualizacoes->currentKey();
    // Nothing happens without a selected update.
    if (key.isEmpty())
        return;
    records::Result result;
    lumiro::ui::runAction(record_, session_, QStringLiteral("1413"), [&] {
        constexpr auto from = CondominiumTabs::UpdatesOf::CondominiumRecord;
        result = on ? CondominiumTabs::activateUpdate(session_, from, key.toLongLong())
                    : CondominiumTabs::deactivateUpdate(session_, from, key.toLongLong());
    });
    // A refused change is shown as a warning with its own text, and the grid is reloaded in every
    // case so it shows the stored state.
    if (result.outcome == records::Result::Outcome::Refused)
        lumiro::ui::mostraMensagem(record_, session_, result.refusal.textId, MessageKind::Warning);
    refresh();
}

} // namespace lumiro::condominiums::ui
