// The entity and lookup windows driven offscreen: the menu commands and
// their rights, a type and a heading inserted, altered and deleted, the
// fraction record's picker, and the condominium record's contacts tab.
#include "EntityWindowFirm.h"

#include "budgets/ui/BudgetWindows.h"
#include "condominiums/CondominiumFixtures.h"
#include "condominiums/ui/CondominiumWindow.h"
#include "condominiums/ui/FractionWindow.h"
#include "core/LookupRecord.h"
#include "core/ui/LookupWindow.h"
#include "core/WindowArguments.h"
#include "core/ui/WindowRegistry.h"
#include "entities/Lookups.h"
#include "entities/ui/ContactWindows.h"
#include "entities/ui/EntityWindows.h"
#include "entities/ui/HeadingWindows.h"
#include "shell/ui/MainWindow.h"
#include "support/TestMailer.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace lumiro;
using lumiro::test::answering;
using lumiro::test::cmd;
using lumiro::test::typeAndEnter;
using lumiro::ui::ListWindow;
using lumiro::ui::RecordWindow;

namespace {

// The entity windows' fixture, with the budget windows registered as well and lists opened with
// full rights.
class EntityWindowsTest : public test::EntityWindowFirm {
protected:
    void seed() override
    {
        // The base seed gives the clerk the rights on `rightsKeys()` and registers the entity
        // windows. The budget windows then join the same registry.
        EntityWindowFirm::seed();
        budgets::ui::registerWindows(registry_);
        // The lists open with every right.
        listRights_ = rights::RightsRow{true, true, true, true};
    }
    QStringList rightsKeys() const override
    {
        return {"Condominio", "Zona", "Fraccao", "Contacto", "Tipo", "Rubrica", "EstadoContencioso"};
    }
    static QStringList column(lumiro::ui::DataGrid* grid, int c)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->text(r, c);
        return out;
    }
    static std::vector<bool> commands(ListWindow* w)
    {
        return {w->command(0)->isEnabled(), w->command(1)->isEnabled(), w->command(2)->isEnabled()};
    }
    bool closes(ListWindow* list)
    {
        test::settle();
        return !list->record();
    }
    std::int64_t addType(const QString& name)
    {
        return test::RowBuilder(QStringLiteral("TTipo")).set(QStringLiteral("Descricao"), name).insert(db(), QStringLiteral("CodTipo"));
    }
    std::int64_t addContact(const QString& name, std::int64_t type)
    {
        return test::RowBuilder(QStringLiteral("TContacto"))
            .set(QStringLiteral("Nome"), name)
            .set(QStringLiteral("CodTipo"), type)
            .insert(db(), QStringLiteral("CodContacto"));
    }

};

} // namespace

TEST_P(EntityWindowsTest, EachMenuCommandOpensItsListWithTheUsersRights)
{
    // A second user, level 3, whose rights below are the only ones the menu should read.
    test::addUser(db(), QStringLiteral("2"), QStringLiteral("Ana"), 3, QStringLiteral("x"));
    const struct {
        const char* command;
        const char* key;
        const char* window;
    } lists[] = {{"TiposEntidade", "Tipo", "frmTipos"},
                 {"Rubricas", "Rubrica", "frmRubricas"},
                 {"EstadosContencioso", "EstadoContencioso", "frmEstadosContenc"},
                 {"Companhias", "Companhia", "frmCompanhias"},
                 {"Contactos", "Contacto", "frmContactos"},
                 {"TiposConta", "TipoConta", "frmTiposConta"}};
    for (const auto& l : lists)
        test::setRights(db(), QStringLiteral("2"), QString::fromLatin1(l.key), 1, 0, 1, 1);
    // The session is switched to user "2" before the main window is built, so the menu reads Ana's
    // rights and not the clerk's.
    session().userCode = QStringLiteral("2");
    session().userName = QStringLiteral("Ana");
    session().userLevel = 3;
    shell::ui::MainWindow main(session(), registry_);
    main.show();

    for (const auto& l : lists) {
        QString opened;
        std::vector<bool> enabled;
        const auto look = [&](ListWindow* w) {
            opened = w->objectName();
            enabled = commands(w);
            w->close();
        };
        // Modal lists are caught by the handler armed here, because `runCommand` returns only
        // after they close.
        if (QString::fromLatin1(l.window) != QStringLiteral("frmTiposConta"))
            test::whenModal<ListWindow>(look);
        main.runCommand(QString::fromLatin1(l.command));
        // "frmTiposConta" is the exception: the command returns with it still open, so it is
        // fetched from the registry and looked at afterwards.
        if (QString::fromLatin1(l.window) == QStringLiteral("frmTiposConta")) {
            // The one modeless list: it stays open beside the main window.
            auto* w = qobject_cast<ListWindow*>(registry_.openInstance(QStringLiteral("frmTiposConta")));
            ASSERT_TRUE(w);
            look(w);
        }
        EXPECT_EQ(opened, QString::fromLatin1(l.window)) << l.command;
        EXPECT_EQ(enabled, (std::vector<bool>{true, false, true})) << l.command;
    }

    // Without a rights row: "Registo inexistente!" and no window.
    db().exec(QStringLiteral("DELETE FROM TAcessos WHERE CodUtilizador = '2' AND Menu = 'Rubrica'"));
    bool shown = false;
    test::whenModal<ListWindow>([&shown](ListWindow* w) {
        shown = true;
        w->close();
    });
    // `answering(1, …)` answers one box and returns the texts shown.
    const QStringList seen = answering(1, [&] { main.runCommand(QStringLiteral("Rubricas")); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Registo inexistente!")});
    // Settling lets any window the command queued show up before `shown` is checked.
    test::settle();
    EXPECT_FALSE(shown);
}

TEST_P(EntityWindowsTest, APickerListsTheNameGivenAndFollowsTheUsersRights)
{
    for (const char* n : {"Penhora", "Injunção", "Acordo"})
        records::LookupRecord::save(session(), entities::estadosContencioso(), records::Mode::Insert, 0, QString::fromUtf8(n));
    // The clerk's stored rights for the states, with flags 1, 1, 0, 0.
    test::setRights(db(), QStringLiteral("1"), QStringLiteral("EstadoContencioso"), 1, 1, 0, 0);
    // Because the rights row is `std::nullopt`, the list uses the stored rights and shows `{false,
    // true, false}`. The padded lowercase " penhora " still matches the single row "Penhora", and
    // the condition combo shows "=".
    auto* w = openList<ListWindow>(QStringLiteral("frmEstadosContenc"), QStringLiteral("escolha"),
                                   lumiro::windows::Picker{QStringLiteral(" penhora "), std::nullopt}, std::nullopt);
    ASSERT_TRUE(w);
    EXPECT_EQ(column(w->grid(), 1), QStringList{"Penhora"});
    EXPECT_EQ(commands(w), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(test::child<QComboBox>(w, "cmbCondicao")->currentText(), QStringLiteral("="));
    // Cleared, every state.
    test::child<QPushButton>(w, "cmdCancelarProcura")->click();
    // Clearing the search lists every state, sorted by name.
    EXPECT_EQ(column(w->grid(), 1), (QStringList{"Acordo", "Injunção", "Penhora"}));
}

TEST_P(EntityWindowsTest, ASpanishUsersFieldComboReadsNombreAndFilters)
{
    // The Spanish offset is set before the states are saved and the list opened.
    session().languageOffset = kSpanishOffset;
    for (const char* n : {"Penhora", "Acordo"})
        records::LookupRecord::save(session(), entities::estadosContencioso(), records::Mode::Insert, 0, QString::fromUtf8(n));
    auto* w = openList<ListWindow>(QStringLiteral("frmEstadosContenc"));
    ASSERT_TRUE(w);
    auto* field = test::child<QComboBox>(w, "cmbCampo");
    EXPECT_EQ(field->currentText(), QStringLiteral("Nombre"));
    test::child<QComboBox>(w, "cmbCondicao")->setCurrentIndex(int(lists::Condition::Equal));
    // Equality with "ACORDO" matches "Acordo", so this comparison ignores case.
    test::child<QLineEdit>(w, "txtValor")->setText(QStringLiteral("ACORDO"));
    test::child<QPushButton>(w, "cmdProcurar")->click();
    EXPECT_EQ(column(w->grid(), 1), QStringList{"Acordo"});
}

TEST_P(EntityWindowsTest, ATypeIsInsertedAlteredAndDeleted)
{
    auto* list = openList<lumiro::ui::LookupListWindow>(QStringLiteral("frmTipos"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Tipos de entidade"));
    EXPECT_EQ(test::child<QComboBox>(list, "cmbCampo")->currentText(), QStringLiteral("Descrição"));

    cmd(list, "Inserir")->trigger();
    auto* rec = qobject_cast<lumiro::ui::LookupWindow*>(list->record());
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->windowTitle(), QStringLiteral("Inserir tipo de entidade"));
    // In insert mode there is no delete button.
    EXPECT_FALSE(rec->button(RecordWindow::Delete)->isVisible());
    // The save checks the description; insert mode stays open for the next.
    QStringList seen = answering(1, [&] { rec->button(RecordWindow::Save)->click(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Descrição é de preenchimento obrigatório!")});
    // Saved with its spaces. The grid later shows it as "Banco".
    rec->nameBox()->setText(QStringLiteral(" Banco "));
    rec->button(RecordWindow::Save)->click();
    // After a save in insert mode the same window stays the list's record, with the name box
    // emptied for the next type.
    ASSERT_EQ(list->record(), rec);
    EXPECT_TRUE(rec->nameBox()->text().isEmpty());
    // Enter in the name box saves too. "CONSTRUTOR" is refused against the existing "Construtor",
    // so the duplicate check ignores case.
    seen = answering(1, [&] { typeAndEnter(rec->nameBox(), QStringLiteral("CONSTRUTOR")); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Descrição já existente: não é permitido repetir descrições!")});
    rec->nameBox()->setText(QStringLiteral("Advogado"));
    rec->button(RecordWindow::Save)->click();
    EXPECT_EQ(column(list->grid(), 1), (QStringList{"Advogado", "Banco", "Construtor"}));
    rec->close();
    ASSERT_TRUE(closes(list));
    // After the insert window closes, the grid's current row is 0.
    EXPECT_EQ(list->grid()->currentRow(), 0);

    // Altering the current row closes after the save.
    list->grid()->selectRow(1);
    cmd(list, "Alterar")->trigger();
    rec = qobject_cast<lumiro::ui::LookupWindow*>(list->record());
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->windowTitle(), QStringLiteral("Alterar tipo de entidade"));
    EXPECT_EQ(rec->nameBox()->text(), QStringLiteral("Banco"));
    rec->nameBox()->setText(QStringLiteral("Bancos"));
    rec->button(RecordWindow::Save)->click();
    ASSERT_TRUE(closes(list));
    EXPECT_EQ(column(list->grid(), 1), (QStringList{"Advogado", "Bancos", "Construtor"}));

    // A type a contact holds stays; a free one goes.
    addContact(QStringLiteral("Obras Lda"), list->grid()->keyAt(2).toLongLong());
    list->grid()->selectRow(2);
    cmd(list, "Eliminar")->trigger();
    rec = qobject_cast<lumiro::ui::LookupWindow*>(list->record());
    ASSERT_TRUE(rec);
    EXPECT_TRUE(rec->button(RecordWindow::Delete)->isVisible());
    EXPECT_FALSE(rec->button(RecordWindow::Save)->isVisible());
    // In delete mode only the delete button shows, and the name cannot be edited.
    EXPECT_FALSE(rec->nameBox()->isEnabled());
    seen = answering(1, [&] { rec->button(RecordWindow::Delete)->click(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Existem contacto com este tipo associado!\n Não pode ser eliminada!")});
    // A refused delete leaves the record window open.
    EXPECT_EQ(list->record(), rec);
    rec->close();
    ASSERT_TRUE(closes(list));
    list->grid()->selectRow(1);
    cmd(list, "Eliminar")->trigger();
    // Row 1, "Bancos", is deleted through `remove()` with no box answered.
    list->record()->remove();
    ASSERT_TRUE(closes(list));
    EXPECT_EQ(column(list->grid(), 1), (QStringList{"Advogado", "Construtor"}));
    // After the delete the current row is 1, which is now "Construtor".
    EXPECT_EQ(list->grid()->currentRow(), 1);
}

TEST_P(EntityWindowsTest, AHeadingIsInsertedSortedAlteredAndDeleted)
{
    auto* list = openList<entities::ui::HeadingListWindow>(QStringLiteral("frmRubricas"));
    ASSERT_TRUE(list);
    cmd(list, "Inserir")->trigger();
    entities::ui::HeadingWindow* rec = list->record();
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->windowTitle(), QStringLiteral("Inserir rubrica"));
    // A new heading's order box opens on the value "1_".
    EXPECT_EQ(rec->orderBox()->maskedText(), QStringLiteral("1_"));
    // The IRS box is off until "Receita" is ticked.
    EXPECT_FALSE(rec->irsBox()->isEnabled());

    rec->nameBox()->setText(QStringLiteral("Limpeza"));
    rec->orderBox()->setMaskedText(QString());
    // Name without order number is refused.
    QStringList seen = answering(1, [&] { rec->button(RecordWindow::Save)->click(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Nome e nº de ordem são de preenchimento obrigatório!")});
    rec->orderBox()->setFocus();
    // Typing at the start of the emptied mask fills its first place only, giving "7_".
    rec->orderBox()->home(false);
    QTest::keyClicks(rec->orderBox(), QStringLiteral("7"));
    EXPECT_EQ(rec->orderBox()->maskedText(), QStringLiteral("7_"));
    rec->receitaBox()->setChecked(true);
    EXPECT_TRUE(rec->irsBox()->isEnabled());
    rec->irsBox()->setChecked(true);
    // Unticking "Receita" disables the ticked IRS box, and the row saved at 849 has IRS false.
    rec->receitaBox()->setChecked(false);
    EXPECT_FALSE(rec->irsBox()->isEnabled());
    rec->button(RecordWindow::Save)->click();
    // The save keeps the window open and puts the order box back on "1_".
    EXPECT_EQ(rec->orderBox()->maskedText(), QStringLiteral("1_"));
    rec->nameBox()->setText(QStringLiteral("Administração"));
    rec->button(RecordWindow::Save)->click();
    rec->close();
    ASSERT_TRUE(closes(list));
    EXPECT_EQ(column(list->grid(), 1), (QStringList{"Administração", "Limpeza"}));
    const auto limpeza = db().queryOne(QStringLiteral("SELECT * FROM TRubrica WHERE Nome = 'Limpeza'"));
    ASSERT_TRUE(limpeza);
    EXPECT_EQ(limpeza->integer(u"NOrdem"), 7);
    EXPECT_FALSE(limpeza->boolean(u"IRS"));

    // "Nº ordem" sorts by number, then by name.
    list->grid()->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(column(list->grid(), 1), (QStringList{"Administração", "Limpeza"}));
    EXPECT_EQ(column(list->grid(), 2), (QStringList{"1", "7"}));

    // Altered.
    list->grid()->selectRow(1);
    cmd(list, "Alterar")->trigger();
    rec = list->record();
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->orderBox()->maskedText(), QStringLiteral("7_"));
    // "_5", a blank before the 5, is stored as 5.
    rec->orderBox()->setMaskedText(QStringLiteral("_5"));
    rec->button(RecordWindow::Save)->click();
    ASSERT_TRUE(closes(list));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NOrdem FROM TRubrica WHERE Nome = 'Limpeza'")).toInt(), 5);

    // A heading of a budget line stays.
    const std::int64_t admin = db().scalar(QStringLiteral("SELECT CodRubrica FROM TRubrica WHERE Nome = 'Administração'")).toInt();
    // A budget line in budget 3 takes the "Administração" heading.
    test::RowBuilder(QStringLiteral("TOrcRubrica")).set(QStringLiteral("CodOrcamento"), 3).set(QStringLiteral("CodRubrica"), admin).insert(db());
    // The row is found by key because the sort may have moved it.
    list->grid()->selectRow(list->grid()->rowOfKey(QString::number(admin)));
    cmd(list, "Eliminar")->trigger();
    ASSERT_TRUE(list->record());
    seen = answering(1, [&] { list->record()->remove(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Existem orçamentos com esta rubrica associada!\n Não pode ser eliminada!")});
    list->record()->close();
    ASSERT_TRUE(closes(list));
    // The other of the two rows, "Limpeza", is the one deleted.
    list->grid()->selectRow(list->grid()->rowOfKey(QString::number(admin)) == 0 ? 1 : 0);
    cmd(list, "Eliminar")->trigger();
    ASSERT_TRUE(list->record());
    list->record()->remove();
    ASSERT_TRUE(closes(list));
    EXPECT_EQ(column(list->grid(), 1), QStringList{"Administração"});
}

TEST_P(EntityWindowsTest, TheFractionsPickerListsTheStateShownAndStoresItsKey)
{
    test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Jardins"), QStringLiteral("1"));
    const auto zone = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Bloco Y"));
    const auto owner = test::addPayer(db(), QStringLiteral("Ana Lima"));
    const auto save = [&](const QString& name) {
        return records::LookupRecord::save(session(), entities::estadosContencioso(), records::Mode::Insert, 0, name)
            .key.toLongLong();
    };
    const std::int64_t acordo = save(QStringLiteral("Acordo"));
    const std::int64_t penhora = save(QStringLiteral("Penhora"));
    // The fraction's code is stored padded as "   1", and the query at 922 uses the same padding.
    test::addFraction(db(), QStringLiteral("A1"),
                      test::ownerPaysAll({.codigo = QStringLiteral("   1"),
                                          .zona = zone,
                                          .permilagem = Money::fromUnits(400),
                                          .nome = QStringLiteral("Loja"),
                                          .proprietario = owner,
                                          .dtInicioContenc = QDate(2024, 3, 1),
                                          .codEstadoContenc = acordo}));
    // The box shows a name typed over the stored state: the picker lists
    // only that name.
    auto* w = keep(new condominiums::ui::FractionWindow(session(), &registry_, records::Mode::Alter,
                                                        {QStringLiteral("A1"), {QStringLiteral("1")}, QStringLiteral("1")}));
    const condominiums::ui::FractionControls& f = w->controls();
    EXPECT_EQ(f.estadoContenc->currentText(), QStringLiteral("Acordo"));
    // Typing over the stored "Acordo" with "penhora " leaves its key unchanged until something is
    // picked.
    f.estadoContenc->setEditText(QStringLiteral("penhora "));

    QStringList listed;
    // The handler records what the picker lists and activates its first row, which chooses it and
    // closes the picker.
    test::whenModal<ListWindow>([&listed](ListWindow* list) {
        listed = column(list->grid(), 1);
        emit list->grid()->rowActivated(0);
    });
    w->pickLitigationState();
    EXPECT_EQ(listed, QStringList{"Penhora"});
    // The pick sets both the combo's key and its text to the state chosen.
    EXPECT_EQ(f.estadoContenc->key(), penhora);
    EXPECT_EQ(f.estadoContenc->currentText(), QStringLiteral("Penhora"));
    cmd(w, "Gravar")->trigger();
    // Saving stores the picked state's key, not the earlier "Acordo".
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CodEstadoContenc FROM TFraccao WHERE CodFraccao = '   1'")).toInt(),
              penhora);
}

TEST_P(EntityWindowsTest, TheContactsTabLinksAltersAndUnlinks)
{
    const std::int64_t servicos = addType(QStringLiteral("Serviços"));
    const std::int64_t obras = addContact(QStringLiteral("Obras Lda"), servicos);
    const std::int64_t gas = addContact(QStringLiteral("Gás Norte"), servicos);
    addContact(QStringLiteral("Luz Sul"), servicos);
    test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Jardins"), QStringLiteral("1"));
    test::addCondominium(db(), QStringLiteral("B2"), QStringLiteral("Mar"), QStringLiteral("1"));
    // "Gás Norte" is linked to "B2" only, so "A1" starts with no contacts (941).
    db().exec(QStringLiteral("INSERT INTO TContCond (CodContacto, CodCondominio) VALUES (?, 'B2')"), {gas});
    auto* rec = keep(new condominiums::ui::CondominiumWindow(session(), &registry_, records::Mode::Alter,
                                                             {QStringLiteral("A1")}, QStringLiteral("A1")));
    condominiums::ui::ContactsTab* tab = rec->contacts();
    const condominiums::ui::CondominiumControls& c = rec->controls();
    EXPECT_FALSE(c.manutContacto->isHidden());
    ASSERT_TRUE(tab->command(condominiums::ui::ContactsTab::Inserir)->isEnabled());
    EXPECT_EQ(c.contactos->rowCount(), 0);

    // Linked by the row's contact, once.
    QStringList seen;
    std::vector<bool> enabled;
    // Inside the modal contacts picker: "Obras Lda" is activated twice and "Gás Norte" once, each
    // answering the one box it shows.
    test::whenModal<entities::ui::ContactListWindow>([&](entities::ui::ContactListWindow* list) {
        enabled = commands(list);
        seen << answering(1, [&] { emit list->grid()->rowActivated(list->grid()->rowOfKey(QString::number(obras))); });
        seen << answering(1, [&] { emit list->grid()->rowActivated(list->grid()->rowOfKey(QString::number(obras))); });
        seen << answering(1, [&] { emit list->grid()->rowActivated(list->grid()->rowOfKey(QString::number(gas))); });
        list->close();
    });
    tab->command(condominiums::ui::ContactsTab::Inserir)->trigger();
    // The picker offers only its first command.
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(seen, (QStringList{"Contacto inserido no condomínio!", "O contacto já está associado a este condomínio!",
                                 "Contacto inserido no condomínio!"}));
    // The second "Obras Lda" was refused, so "A1" holds two links.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TContCond WHERE CodCondominio = 'A1'")).toInt(), 2);
    EXPECT_EQ(column(c.contactos, 1), (QStringList{"Gás Norte", "Obras Lda"}));

    // "Alterar" browses this condominium's contacts; the first row's warning
    // has no "!".
    c.contactos->selectRow(0);
    tab->command(condominiums::ui::ContactsTab::Alterar)->trigger();
    auto* contact = qobject_cast<entities::ui::ContactWindow*>(tab->contactWindow());
    ASSERT_TRUE(contact);
    EXPECT_EQ(contact->windowTitle(), QStringLiteral("Alterar contacto"));
    EXPECT_EQ(contact->form().nome, QStringLiteral("Gás Norte"));
    // The record browses this condominium's contacts in the grid's order, "Gás Norte" then "Obras
    // Lda". Going back from the first gives the notice.
    EXPECT_EQ(contact->browser().keys(), (QStringList{QString::number(gas), QString::number(obras)}));
    seen = answering(1, [&] { contact->browsePrevious(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Primeiro registo")});
    contact->close();
    // Settling lets the closed window go, so the tab no longer holds it.
    test::settle();
    EXPECT_FALSE(tab->contactWindow());

    // "Desassociar" removes the link only.
    c.contactos->selectRow(c.contactos->rowOfKey(QString::number(obras)));
    tab->command(condominiums::ui::ContactsTab::Desassociar)->trigger();
    contact = qobject_cast<entities::ui::ContactWindow*>(tab->contactWindow());
    ASSERT_TRUE(contact);
    EXPECT_EQ(contact->form().nome, QStringLiteral("Obras Lda"));
    // In the window "Desassociar" opens, "Eliminar" removes only the link. The contact row itself
    // is still found at 985.
    cmd(contact, "Eliminar")->trigger();
    test::settle();
    EXPECT_FALSE(tab->contactWindow());
    EXPECT_EQ(column(c.contactos, 1), QStringList{"Gás Norte"});
    EXPECT_TRUE(db().queryOne(QStringLiteral("SELECT * FROM TContacto WHERE CodContacto = ?"), {obras}));

    // The contacts list refuses a linked contact and needs a name and a type.
    auto* list = openList<entities::ui::ContactListWindow>(QStringLiteral("frmContactos"));
    ASSERT_TRUE(list);
    // "Gás Norte" is still linked to "B2" and "A1", so deleting it is refused.
    list->grid()->selectRow(list->grid()->rowOfKey(QString::number(gas)));
    cmd(list, "Eliminar")->trigger();
    ASSERT_TRUE(list->record());
    seen = answering(1, [&] { cmd(list->record(), "Eliminar")->trigger(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Existem condomínios com este contacto associado!\n Não pode ser eliminado!")});
    list->record()->close();
    ASSERT_TRUE(closes(list));
    cmd(list, "Inserir")->trigger();
    contact = list->record();
    ASSERT_TRUE(contact);
    test::child<QLineEdit>(contact, "txtNomeCont")->setText(QStringLiteral("Elevadores"));
    // A name without a type is refused.
    seen = answering(1, [&] { cmd(contact, "Gravar")->trigger(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Nome e tipo são campos de preenchimento obrigatório!")});
    contact->typeBox()->setCurrentIndex(contact->typeBox()->findText(QStringLiteral("Serviços")));
    cmd(contact, "Gravar")->trigger();
    // After the save, insert mode keeps the same window open with the name cleared.
    EXPECT_EQ(list->record(), contact);
    EXPECT_TRUE(test::child<QLineEdit>(contact, "txtNomeCont")->text().isEmpty());
    contact->close();
    ASSERT_TRUE(closes(list));
    EXPECT_EQ(column(list->grid(), 1), (QStringList{"Elevadores", "Gás Norte", "Luz Sul", "Obras Lda"}));
}

TEST_P(EntityWindowsTest, TheContactsTypePickerAndItsEMailButtons)
{
    const std::int64_t obras = addContact(QStringLiteral("Obras Lda"), addType(QStringLiteral("Serviços")));
    db().exec(QStringLiteral("UPDATE TContacto SET Email1 = 'obras@exemplo.pt' WHERE CodContacto = ?"), {obras});
    // The contact's key as the only key to browse and as the current one.
    const entities::ui::ContactWindow::Opening opening{{QString::number(obras)}, QString::number(obras), {}};
    // Without a mail client the buttons stay off.
    auto* plain = keep(new entities::ui::ContactWindow(session(), &registry_, records::Mode::Alter, opening));
    EXPECT_FALSE(test::child<QPushButton>(plain, "btnEmail1")->isEnabled());
    // The form of address is labelled like the payer's.
    auto* tratamento = test::child<QComboBox>(plain, "cbTratamento");
    auto* form = plain->findChild<QFormLayout*>();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->labelForField(tratamento), nullptr);
    // The label the form layout gives the form of address has the same text as
    // `texto(txt::Tratamento)`.
    EXPECT_EQ(qobject_cast<QLabel*>(form->labelForField(tratamento))->text(), texto(txt::Tratamento));

    test::TestMailer mailer;
    // With a mailer, the e-mail buttons are enabled.
    auto* w = keep(new entities::ui::ContactWindow(session(), &registry_, records::Mode::Alter, opening, &mailer));
    ASSERT_TRUE(test::child<QPushButton>(w, "btnEmail0")->isEnabled());

    // The type picker: the types list filtered to the type shown; cleared,
    // a double click chooses another type.
    QStringList listed;
    // The handler records the filtered list, clears the filter, and activates the type with key 1.
    test::whenModal<ListWindow>([&listed](ListWindow* list) {
        listed = column(list->grid(), 1);
        test::child<QPushButton>(list, "cmdCancelarProcura")->click();
        emit list->grid()->rowActivated(list->grid()->rowOfKey(QString::number(1)));
    });
    test::child<QPushButton>(w, "cmdTipo")->click();
    EXPECT_EQ(listed, QStringList{"Serviços"});
    // Key 1 is "Construtor", and the form's type code follows the pick.
    EXPECT_EQ(w->typeBox()->currentText(), QStringLiteral("Construtor"));
    EXPECT_EQ(w->form().codTipo, 1);

    // Address 0 is empty, so nothing is sent and the user is asked to fill it. Address 1 holds
    // Email1.
    QStringList seen = answering(1, [&] { w->sendMail(0); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Por favor preencha o e-mail para enviar.")});
    seen = answering(1, [&] { w->sendMail(1); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Processo concluído.")});
    // A failed send gives the cancel/error box.
    mailer.outcome = mail::Outcome::Failed;
    seen = answering(1, [&] { w->sendMail(1); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Processo cancelado ou com erros!")});
    // Both sends to address 1 reached the mailer, the failed one included.
    ASSERT_EQ(mailer.messages.size(), 2u);
    EXPECT_EQ(mailer.messages[1].to, QStringList{"obras@exemplo.pt"});
}

// The suite runs once for each database backend.
LUMIRO_BOTH_ENGINES(EntityWindowsTest);
