/*
 * Drives the contacts tab of the condominium record: a three-command toolbar over the contacts
 * grid, and a RecordOpener that builds the contact record for the grid's rows. The condominium
 * code keys every grid query and every child window. The constructor creates the commands disabled
 * and reads the user's "Contacto" rights once. setToolbar later enables each command from those
 * rights and from whether the registry knows the contact windows. show must give a code first:
 * link and the opener's factory both do nothing while the code is empty.
 */
#include "ContactsTab.h"

#include "condominiums/CondominiumTabs.h"
#include "core/WindowArguments.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Picker.h"
#include "core/ui/Toolbars.h"

#include <QAction>
#include <QToolBar>

namespace lumiro::condominiums::ui {

namespace {
const QString kContactList = windows::Contactos::name();
const QString kContactRecord = windows::Contacto::name();
} // namespace

ContactsTab::ContactsTab(QWidget* record, Session& session, lumiro::ui::WindowRegistry* registry,
                         CondominiumControls& c)
    : QObject(record)
    , record_(record)
    , session_(session)
    , registry_(registry)
    , c_(c)
{
    commands_ = lumiro::ui::addCommands(
        c_.manutContacto, {session.text(txt::Inserir), session.text(txt::Alterar), session.text(txt::Desassociar_10694)},
        {QStringLiteral("InserirContacto"), QStringLiteral("AlterarContacto"), QStringLiteral("DesassociarContacto")});
    commands_[Inserir]->setToolTip(session.text(txt::InserirContactoNoCondominio));
    commands_[Alterar]->setToolTip(session.text(txt::Alterar));
    commands_[Desassociar]->setToolTip(session.text(txt::DesassociarContactoDoCondominio));
    for (QAction* a : commands_)
        a->setEnabled(false);
    // When no rights row is read, rights_ stays empty. A warning is shown, and setToolbar keeps
    // all three commands disabled from then on.
    lumiro::ui::runAction(record_, session_, QStringLiteral("800"), [&] {
        rights_ = rights::readRow(session.db(), session.userCode, QStringLiteral("Contacto"));
    });
    if (!rights_)
        lumiro::ui::mostraMensagem(record_, session.text(txt::RegistoInexistente), MessageKind::Warning,
                                   session.languageOffset);

    using lumiro::ui::RecordOpener;
    opener_ = new RecordOpener(
        record, session,
        {.grid = c_.contactos,
         .consultKey = QStringLiteral("Contacto"),
         .openLocation = QStringLiteral("ERR0840"),
         .disablesOwner = true,
         .refresh = [this] { refresh(); },
         .create = [this](records::Mode mode, const QStringList& keys, const QString& key) -> lumiro::ui::RecordWindow* {
             // Without a condominium code or a registry, no contact window is built. Otherwise the
             // contact record receives the condominium code, the browse keys and the chosen key.
             if (code_.isEmpty() || !registry_)
                 return nullptr;
             const lumiro::ui::WindowRequest request{&session_, record_, records::modeName(mode),
                                                     windows::Contacto{code_, keys, key}, std::nullopt};
             return qobject_cast<lumiro::ui::RecordWindow*>(registry_->create(kContactRecord, request));
         }});
    connect(commands_[Inserir], &QAction::triggered, this, &ContactsTab::link);
    connect(commands_[Alterar], &QAction::triggered, this, [this] { open(records::Mode::Alter); });
    connect(commands_[Desassociar], &QAction::triggered, this, [this] { open(records::Mode::Delete); });
    connect(c_.contactos, &lumiro::ui::DataGrid::sortRequested, this, &ContactsTab::refresh);
    connect(c_.contactos, &lumiro::ui::DataGrid::rowActivated, opener_, &RecordOpener::consult);
}

void ContactsTab::show(const QString& code)
{
    // The code is trimmed once here, so the grid queries, the link request and the contact record
    // all use the same trimmed value.
    code_ = code.trimmed();
    refresh();
    // Unlike refresh, which keeps the previous row, show always starts on the first row of the new
    // condominium.
    c_.contactos->selectRow(0);
}

void ContactsTab::refresh()
{
    lumiro::ui::runAction(record_, session_, QStringLiteral("804"), [&] {
        // The current row is read before the grid is refilled, so the same position is selected
        // again after a sort or a child window. A row of -1 (nothing selected) leaves the grid
        // unselected.
        const int row = c_.contactos->currentRow();
        c_.contactos->setRows(CondominiumTabs::contacts(session_.db(), code_, c_.contactos->sortColumn()));
        if (row >= 0)
            c_.contactos->selectRow(row);
    });
}

void ContactsTab::setToolbar(bool shown)
{
    c_.manutContacto->setVisible(shown);
    // Inserir needs the contacts list to be registered, while Alterar and Desassociar need the
    // contact record. Each command also needs its own right: inserir, alterar or eliminar.
    const bool listed = registry_ && registry_->has(kContactList);
    const bool recorded = registry_ && registry_->has(kContactRecord);
    commands_[Inserir]->setEnabled(listed && rights_ && rights_->inserir);
    commands_[Alterar]->setEnabled(recorded && rights_ && rights_->alterar);
    commands_[Desassociar]->setEnabled(recorded && rights_ && rights_->eliminar);
}

void ContactsTab::link()
{
    if (code_.isEmpty() || !registry_)
        return;
    const lumiro::ui::WindowRequest request{&session_, record_, lumiro::ui::linkingMode(), windows::Contactos{code_},
                                            std::nullopt};
    // The list opens modally, so the grid refresh below runs only after it closes and picks up any
    // contacts linked there.
    registry_->openModal(kContactList, request);
    refresh();
}

} // namespace lumiro::condominiums::ui
