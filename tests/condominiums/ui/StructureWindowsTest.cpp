/*
 * Drives the condominium record's structure tabs through their real widgets. The zone and fraction
 * windows are opened from the tab commands, then filled by typing, by choosers or from their open
 * lists, and then saved, browsed or deleted. Each step is checked against the grids and counters
 * on the record and against the rows read back from the database. Message boxes are answered and
 * collected by answering(), so every refusal is compared by its exact text. Each test opens the
 * record with openRecord() before it touches the tabs.
 */
#include "CondominiumWindowFirm.h"

#include "condominiums/CondominiumFixtures.h"
#include "condominiums/FractionRecord.h"
#include "condominiums/ui/CondominiumWindow.h"
#include "core/ui/ChooserDialog.h"
#include "core/ui/WindowRegistry.h"
#include "support/ComboClicks.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::condominiums;
using namespace lumiro::condominiums::ui;
using lumiro::test::answering;
using lumiro::test::cmd;
using lumiro::test::typeAndEnter;

namespace {

class StructureWindowsTest : public test::CondominiumWindowFirm {
protected:
    // Adds condominium A1 to the base seed, then writes its address straight into TCondominio. The
    // zone window takes that address over for a new zone, both when it opens to insert and after
    // each save, and the first test checks this.
    void seed() override
    {
        CondominiumWindowFirm::seed();
        test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Jardins"), QStringLiteral("1"));
        db().exec(QStringLiteral("UPDATE TCondominio SET Morada = 'Rua das Flores, 3' WHERE CodCondominio = 'A1'"));
    }
    // Both helpers read record_, which the tests only touch after openRecord() has run.
    StructureTabs* tabs() { return record_->structure(); }
    const CondominiumControls& c() { return record_->controls(); }

    // The next plain chooser that opens chooses the row of `key` (nothing
    // when it lists no such row); `listed` receives the names it listed.
    static void chooseNext(const QString& key, QStringList* listed = nullptr)
    {
        // Registers a handler for the next ChooserDialog, so it must be called before the pick
        // that opens the dialog. Column 2 of the chooser's grid is taken as the listed name, row
        // by row, before the row is chosen.
        test::whenModal<lumiro::ui::ChooserDialog>([key, listed](lumiro::ui::ChooserDialog* d) {
            if (listed)
                for (int r = 0; r < d->grid()->rowCount(); ++r)
                    listed->append(d->grid()->text(r, 2));
            const int row = d->grid()->rowOfKey(key);
            // An unknown key makes rowOfKey return a negative row, and the dialog is then rejected
            // rather than choosing a wrong row.
            if (row < 0)
                d->reject();
            else
                d->choose(row);
        });
    }
    // Returns the new payer's key, so tests can tell apart two payers stored under the same name.
    std::int64_t addPayer(const QString& name) { return test::addPayer(db(), name); }
    // Reads one column of a grid top to bottom; an empty grid gives an empty list.
    QStringList gridColumn(lumiro::ui::DataGrid* grid, int column)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->text(r, column);
        return out;
    }

};

} // namespace

TEST_P(StructureWindowsTest, ZonesAreInsertedAlteredAndRefusedDeletionFromTheZonesTab)
{
    // The zones maintenance control must be visible before the tab's commands are used.
    openRecord();
    EXPECT_TRUE(c().manutZonas->isVisible());
    ASSERT_TRUE(tabs()->zoneCommand(StructureTabs::Inserir)->isEnabled());
    tabs()->zoneCommand(StructureTabs::Inserir)->trigger();
    ZoneWindow* zone = tabs()->zoneWindow();
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->windowTitle(), QStringLiteral("Inserir zona"));
    // An insert window has no browsing controls and no delete button.
    EXPECT_FALSE(zone->navigation()->isVisible());
    EXPECT_FALSE(zone->button(lumiro::ui::RecordWindow::Delete)->isVisible());
    EXPECT_EQ(test::child<QPlainTextEdit>(zone, "txtMorada")->toPlainText(), QStringLiteral("Rua das Flores, 3"));

    // The reserved name, whatever its capitals.
    test::child<QLineEdit>(zone, "txtNome")->setText(QStringLiteral(" todas AS zonas"));
    // The name check ignores both the letter case and the leading blank, so " todas AS zonas"
    // meets the reserved name and exactly one message is shown.
    QStringList seen = answering(1, [&] { zone->button(lumiro::ui::RecordWindow::Save)->click(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Este Nome é utilizado internamente pela QUELBAR. Por favor escolha outro.")});

    // A point typed in a balance is a comma; the zone is saved and the
    // window stays for the next one.
    test::child<QLineEdit>(zone, "txtNome")->setText(QStringLiteral("Bloco A"));
    // typeAndEnter types key by key, so the typed point is turned into a comma while the text is
    // typed.
    typeAndEnter(test::child<QLineEdit>(zone, "mkbSaldoInicial"), QStringLiteral("-12.5"));
    EXPECT_EQ(test::child<QLineEdit>(zone, "mkbSaldoInicial")->text(), QStringLiteral("-12,5"));
    zone->button(lumiro::ui::RecordWindow::Save)->click();
    // After a successful insert the same window stays open and is cleared for the next zone,
    // keeping only the copied address.
    ASSERT_EQ(tabs()->zoneWindow(), zone);
    EXPECT_TRUE(test::child<QLineEdit>(zone, "txtNome")->text().isEmpty());
    EXPECT_EQ(test::child<QPlainTextEdit>(zone, "txtMorada")->toPlainText(), QStringLiteral("Rua das Flores, 3"));
    EXPECT_EQ(gridColumn(c().zonas, 1), QStringList{QStringLiteral("Bloco A")});
    // Grid column 8 shows the balance with two decimals: the typed -12,5 appears as -12,50.
    EXPECT_EQ(gridColumn(c().zonas, 8), QStringList{QStringLiteral("-12,50")});
    EXPECT_EQ(c().nZonas->text(), QStringLiteral("1"));

    // The duplicate check runs when Enter is pressed in the name box, and it ignores case: "BLOCO
    // a" matches the stored "Bloco A".
    seen = answering(1, [&] { typeAndEnter(test::child<QLineEdit>(zone, "txtNome"), QStringLiteral("BLOCO a")); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Nome já existente: não é permitido repetir nomes!")});
    zone->close();
    // settle() lets the deferred close finish, and only then does zoneWindow() report no window.
    test::settle();
    EXPECT_FALSE(tabs()->zoneWindow());

    // Altering: the zone of the grid's row, then browsing turns it read-only.
    const std::int64_t blocoA = c().zonas->keyAt(0).toLongLong();
    test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Bloco B"));
    // Bloco B is added directly in the database, so the zones grid has to be reloaded to list it.
    tabs()->showZones();
    c().zonas->selectRow(0);
    tabs()->zoneCommand(StructureTabs::Alterar)->trigger();
    zone = tabs()->zoneWindow();
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->shownZone(), blocoA);
    EXPECT_EQ(test::child<QLineEdit>(zone, "mkbSaldoInicial")->text(), QStringLiteral("-12,50"));
    EXPECT_TRUE(test::child<QLineEdit>(zone, "txtNome")->isEnabled());
    // Moving off the edited zone shows the next one read-only: the name box is disabled and Save
    // is hidden.
    zone->browseNext();
    EXPECT_EQ(test::child<QLineEdit>(zone, "txtNome")->text(), QStringLiteral("Bloco B"));
    EXPECT_FALSE(test::child<QLineEdit>(zone, "txtNome")->isEnabled());
    EXPECT_FALSE(zone->button(lumiro::ui::RecordWindow::Save)->isVisible());
    seen = answering(1, [&] { zone->browseNext(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Último registo!")});
    // browseFirst on the first record shows nothing, so the single message comes from
    // browsePrevious.
    seen = answering(1, [&] {
        zone->browseFirst();
        zone->browsePrevious();
    });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Primeiro registo!")});
    zone->close();
    test::settle();
    EXPECT_FALSE(tabs()->zoneWindow());

    // A zone with a fraction is not deleted.
    test::addFraction(db(), QStringLiteral("A1"), {.codigo = QStringLiteral("   1"), .zona = blocoA,
                                                   .permilagem = Money::fromUnits(10)});
    // The row is found by the zone's key instead of by position, since the grid now holds two
    // zones.
    c().zonas->selectRow(c().zonas->rowOfKey(QString::number(blocoA)));
    tabs()->zoneCommand(StructureTabs::Eliminar)->trigger();
    zone = tabs()->zoneWindow();
    ASSERT_TRUE(zone);
    EXPECT_TRUE(zone->button(lumiro::ui::RecordWindow::Delete)->isVisible());
    EXPECT_FALSE(test::child<QLineEdit>(zone, "txtNome")->isEnabled());
    // The delete is refused while a fraction uses the zone, and the check below shows the zone row
    // is still stored.
    seen = answering(1, [&] { zone->button(lumiro::ui::RecordWindow::Delete)->click(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Existem fracções com esta zona associada!\n Não pode ser eliminada!")});
    EXPECT_TRUE(ZoneRecord::read(db(), blocoA));
    zone->close();
}

TEST_P(StructureWindowsTest, NewFractionTypedPickedCheckedAndSaved)
{
    const auto y = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Bloco Y"));
    // Two zones give the zone box a real choice, and Bloco Z's per-mille total is later checked as
    // zero.
    test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Bloco Z"));
    const auto ana = addPayer(QStringLiteral("Ana Lima"));
    addPayer(QStringLiteral("Rui Sá"));
    // A second payer with the same name as the one before, so the owner can only be told apart by
    // key.
    const auto rui2 = addPayer(QStringLiteral("Rui Sá"));
    openRecord();
    ASSERT_TRUE(tabs()->fractionCommand(StructureTabs::Inserir)->isEnabled());
    tabs()->fractionCommand(StructureTabs::Inserir)->trigger();
    FractionWindow* w = tabs()->fractionWindow();
    ASSERT_TRUE(w);
    // The record window stays disabled for as long as the fraction window is open.
    EXPECT_FALSE(record_->isEnabled());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Inserir fracção"));
    const FractionControls& f = w->controls();
    // The defaults of the first share pair are 100 for the owner and an empty-looking 0 for the
    // tenant. The masked text shows the unused positions as underscores.
    EXPECT_EQ(f.propShare[0]->maskedText(), QStringLiteral("100"));
    EXPECT_EQ(f.inqShare[0]->maskedText(), QStringLiteral("0__"));
    EXPECT_TRUE(f.quota[0]->isReadOnly());

    typeAndEnter(f.codigo, QStringLiteral("7"));
    typeAndEnter(f.nome, QStringLiteral("Loja"));
    // Typing a zone's whole name and pressing Enter resolves that zone's key.
    typeAndEnter(f.zona, QStringLiteral("Bloco Y"));
    EXPECT_EQ(f.zona->key(), y);
    // The owner from the chooser: the second of two payers named alike.
    QStringList listed;
    // Both same-named payers are listed by the chooser, and the handler picks the second one by
    // its key.
    chooseNext(QString::number(rui2), &listed);
    f.proprietario->setEditText(QStringLiteral("Rui Sá"));
    w->pickOwner();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Rui Sá"), QStringLiteral("Rui Sá")}));
    EXPECT_EQ(f.proprietario->key(), rui2);

    // A per-mille of 12,5 gives 12 votes, shown right-aligned in the three-position mask as "_12".
    typeAndEnter(f.permilagem, QStringLiteral("12.5"));
    EXPECT_EQ(f.permilagem->text(), QStringLiteral("12,5"));
    EXPECT_EQ(f.nVotos->maskedText(), QStringLiteral("_12"));
    // A per-mille of 1000 is out of range and refused on Enter.
    QStringList seen = answering(1, [&] { typeAndEnter(f.permilagem, QStringLiteral("1000")); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Valor inválido!")});
    typeAndEnter(f.permilagem, QStringLiteral("12,5"));
    // The owner and tenant shares of one pair are kept at 100 between them: typing 60 for the
    // owner turns the tenant's into 40.
    typeAndEnter(f.propShare[0], QStringLiteral("60"));
    EXPECT_EQ(f.inqShare[0]->maskedText(), QStringLiteral("_40"));

    // A manual quota is typed; an automatic one is 0 and read-only.
    f.actualizacao[0]->setCurrentIndex(Manual);
    emit f.actualizacao[0]->activated(Manual);
    EXPECT_FALSE(f.quota[0]->isReadOnly());
    // 480.5 is shown as 480,5 and is later stored as 48050 cents.
    typeAndEnter(f.quota[0], QStringLiteral("480.5"));
    EXPECT_EQ(f.quota[0]->text(), QStringLiteral("480,5"));
    // A litigation state only with a valid start date.
    EXPECT_FALSE(f.estadoContenc->isEnabled());
    // 31/02/2024 is not a date, so it is refused and the litigation state box stays disabled.
    seen = answering(1, [&] { typeAndEnter(f.dtInicioContenc, QStringLiteral("31022024")); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Data inválida!")});
    EXPECT_FALSE(f.estadoContenc->isEnabled());
    typeAndEnter(f.dtInicioContenc, QStringLiteral("01032024"));
    EXPECT_TRUE(f.estadoContenc->isEnabled());

    // With the tenant share at 40 and no tenant chosen, the save is refused and no fraction 7 is
    // stored.
    seen = answering(1, [&] { cmd(w, "Gravar")->trigger(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Nome do inquilino é de preenchimento obrigatório!")});
    EXPECT_FALSE(FractionRecord::read(db(), QStringLiteral("A1"), QStringLiteral("7")));

    chooseNext(QString::number(ana));
    w->pickTenant();
    EXPECT_EQ(f.inquilino->currentText(), QStringLiteral("Ana Lima"));
    cmd(w, "Gravar")->trigger();
    const auto row = FractionRecord::read(db(), QStringLiteral("A1"), QStringLiteral("7"));
    ASSERT_TRUE(row);
    // The code typed as "7" is stored right-aligned in four characters.
    EXPECT_EQ(row->text(u"CodFraccao"), QStringLiteral("   7"));
    EXPECT_EQ(row->integer(u"CodProprietario"), rui2);
    EXPECT_EQ(row->integer(u"CodInquilino"), ana);
    EXPECT_EQ(row->integer(u"NVotos"), 12);
    EXPECT_EQ(row->money(u"PercOrc_Prop"), Money::fromUnits(60));
    EXPECT_EQ(row->money(u"QuotaOrc"), Money::fromCents(48050));
    // The manual update choice is stored as "M".
    EXPECT_EQ(row->text(u"ActualOrc"), QStringLiteral("M"));
    EXPECT_EQ(row->date(u"DtInicioContenc"), QDate(2024, 3, 1));
    // Inserting goes on with an empty window; the grid shows the fraction.
    ASSERT_EQ(tabs()->fractionWindow(), w);
    EXPECT_TRUE(f.codigo->text().isEmpty());
    EXPECT_EQ(gridColumn(c().fraccoes, 1), QStringList{QStringLiteral("   7")});
    // A code already stored is refused on Enter, before any save.
    seen = answering(1, [&] { typeAndEnter(f.codigo, QStringLiteral("7")); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Código já existente: não é permitido repetir códigos!")});

    w->close();
    test::settle();
    EXPECT_FALSE(tabs()->fractionWindow());
    // Closing the fraction window enables the record again and refreshes its totals.
    EXPECT_TRUE(record_->isEnabled());
    EXPECT_EQ(c().nFraccoes->text(), QStringLiteral("1"));
    // Per-mille totals are shown with three decimals; 12,5 shows as 12,500.
    EXPECT_EQ(c().permilagem->text(), QStringLiteral("12,500"));
    // Column 4 of the zones grid holds each zone's per-mille: Bloco Y has the new fraction's
    // 12,500 and Bloco Z has none.
    EXPECT_EQ(gridColumn(c().zonas, 4), (QStringList{QStringLiteral("12,500"), QStringLiteral("0,000")}));
    EXPECT_EQ(c().fraccoes->currentRow(), 0);
}

// The refusal of the required fields puts the focus on the code box,
// whichever of them is empty, so the clerk goes through them again.
TEST_P(StructureWindowsTest, TheRequiredFieldsRefusalFocusesTheCodeBox)
{
    test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Bloco Y"));
    openRecord();
    tabs()->fractionCommand(StructureTabs::Inserir)->trigger();
    FractionWindow* w = tabs()->fractionWindow();
    ASSERT_TRUE(w);
    ASSERT_TRUE(test::activate(w));
    const FractionControls& f = w->controls();
    // The expected message is read through session().text, so it matches whatever that text
    // resolves to.
    const QStringList required{session().text(txt::FraccaoDescricaoZonaPermilagemE)};
    // The code empty; then code, name and zone typed, the per-mille and the
    // owner still empty.
    typeAndEnter(f.nome, QStringLiteral("Loja"));
    // Only the name is filled in and the code is empty, so the required-fields refusal is
    // expected.
    EXPECT_EQ(answering(1, [&] { cmd(w, "Gravar")->trigger(); }), required);
    // settle() is needed so that the focus moved after the refusal has taken effect before
    // hasFocus is checked.
    test::settle();
    EXPECT_TRUE(f.codigo->hasFocus());
    // Now the code, name and zone are filled but the per-mille and owner are not. The same single
    // message is expected, and the focus still goes back to the code box.
    typeAndEnter(f.codigo, QStringLiteral("7"));
    typeAndEnter(f.zona, QStringLiteral("Bloco Y"));
    EXPECT_EQ(answering(1, [&] { cmd(w, "Gravar")->trigger(); }), required);
    test::settle();
    EXPECT_TRUE(f.codigo->hasFocus());
    EXPECT_FALSE(FractionRecord::read(db(), QStringLiteral("A1"), QStringLiteral("7")));
}

TEST_P(StructureWindowsTest, FractionsMovedFilteredDeletedAndLockedByActivation)
{
    const auto y = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Bloco Y"));
    const auto z = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Bloco Z"));
    const auto dono = addPayer(QStringLiteral("Ana Lima"));
    // Two fractions in Bloco Y with per-milles 400 and 350, both with the same owner paying every
    // share.
    for (const auto& [code, perMille] : {std::pair{"   1", 400}, std::pair{"   2", 350}})
        test::addFraction(db(), QStringLiteral("A1"),
                          test::ownerPaysAll({.codigo = QString::fromLatin1(code),
                                              .zona = y,
                                              .permilagem = Money::fromUnits(perMille),
                                              .nome = QStringLiteral("Fracção"),
                                              .proprietario = dono}));
    openRecord();

    // The zone button shows the fraction's zone; the zone on screen when it
    // closes is the fraction's new zone.
    c().fraccoes->selectRow(c().fraccoes->rowOfKey(QStringLiteral("2")));
    tabs()->fractionCommand(StructureTabs::Alterar)->trigger();
    FractionWindow* w = tabs()->fractionWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->controls().zona->key(), y);
    // The zone button opens the fraction's own zone in a read-only "Consultar zona" window.
    w->openZone();
    ASSERT_TRUE(w->zoneWindow());
    EXPECT_EQ(w->zoneWindow()->windowTitle(), QStringLiteral("Consultar zona"));
    EXPECT_EQ(test::child<QLineEdit>(w->zoneWindow(), "txtNome")->text(), QStringLiteral("Bloco Y"));
    // Browsing to Bloco Z and closing the window makes Bloco Z the fraction's zone, which is saved
    // below.
    w->zoneWindow()->browseNext();
    w->zoneWindow()->close();
    test::settle();
    EXPECT_FALSE(w->zoneWindow());
    EXPECT_EQ(w->controls().zona->key(), z);
    EXPECT_EQ(w->controls().zona->currentText(), QStringLiteral("Bloco Z"));
    cmd(w, "Gravar")->trigger();
    test::settle();
    EXPECT_FALSE(tabs()->fractionWindow());
    // After the move, Bloco Y keeps 400 and Bloco Z gets 350; the condominium's total of 750 is
    // unchanged.
    EXPECT_EQ(gridColumn(c().zonas, 4), (QStringList{QStringLiteral("400,000"), QStringLiteral("350,000")}));
    EXPECT_EQ(c().permilagem->text(), QStringLiteral("750,000"));

    // The zone filter.
    c().filtroZona->setEditText(QStringLiteral("bloco z"));
    emit c().filtroZona->lineEdit()->returnPressed();
    EXPECT_EQ(gridColumn(c().fraccoes, 1), QStringList{QStringLiteral("   2")});
    // "Todas as Zonas" must be the first entry of the filter, and choosing it lists both fractions
    // again.
    const int all = c().filtroZona->findText(QStringLiteral("Todas as Zonas"));
    ASSERT_EQ(all, 0);
    c().filtroZona->setCurrentIndex(all);
    emit c().filtroZona->activated(all);
    EXPECT_EQ(c().fraccoes->rowCount(), 2);
    // A zone clicked on the filter's open list (refilled as the box is
    // entered) filters as one typed.
    ASSERT_TRUE(test::clickEntry(c().filtroZona, QStringLiteral("Bloco Z")));
    EXPECT_EQ(c().filtroZona->currentText(), QStringLiteral("Bloco Z"));
    EXPECT_EQ(gridColumn(c().fraccoes, 1), QStringList{QStringLiteral("   2")});
    // Backspace clears the filter's choice: every zone's fractions again.
    QTest::keyClick(c().filtroZona, Qt::Key_Backspace);
    EXPECT_TRUE(c().filtroZona->currentText().isEmpty());
    EXPECT_EQ(c().fraccoes->rowCount(), 2);
    ASSERT_TRUE(test::clickEntry(c().filtroZona, QStringLiteral("Todas as Zonas")));
    EXPECT_EQ(c().fraccoes->rowCount(), 2);

    // Deleting: the record shows the condominium's new per-mille at once and
    // the stored one follows.
    c().fraccoes->selectRow(c().fraccoes->rowOfKey(QStringLiteral("1")));
    tabs()->fractionCommand(StructureTabs::Eliminar)->trigger();
    w = tabs()->fractionWindow();
    ASSERT_TRUE(w);
    // A delete window only offers Eliminar: Gravar is disabled, the fields are disabled and the
    // owner picker is hidden.
    EXPECT_FALSE(cmd(w, "Gravar")->isEnabled());
    EXPECT_TRUE(cmd(w, "Eliminar")->isEnabled());
    EXPECT_FALSE(w->controls().nome->isEnabled());
    EXPECT_FALSE(w->controls().cmdProprietario->isVisible());
    cmd(w, "Eliminar")->trigger();
    test::settle();
    EXPECT_FALSE(tabs()->fractionWindow());
    EXPECT_EQ(c().permilagem->text(), QStringLiteral("350,000"));
    EXPECT_EQ(CondominiumRecord::read(db(), QStringLiteral("A1"))->money(u"Permilagem"), Money::fromUnits(350));

    // Activated: no insertion or deletion of zones and fractions; a
    // fraction's structure fields are locked, its owner is not.
    c().estado->setCurrentIndex(1);
    emit c().estado->activated(1);
    EXPECT_FALSE(tabs()->zoneCommand(StructureTabs::Inserir)->isEnabled());
    EXPECT_FALSE(tabs()->zoneCommand(StructureTabs::Eliminar)->isEnabled());
    EXPECT_FALSE(tabs()->fractionCommand(StructureTabs::Inserir)->isEnabled());
    // Altering a fraction stays allowed after activation, but insertions and zone deletions do
    // not.
    EXPECT_TRUE(tabs()->fractionCommand(StructureTabs::Alterar)->isEnabled());
    c().fraccoes->selectRow(0);
    tabs()->fractionCommand(StructureTabs::Alterar)->trigger();
    w = tabs()->fractionWindow();
    ASSERT_TRUE(w);
    // While altering, the structure fields are locked but the owner and their shares can still be
    // edited.
    EXPECT_FALSE(w->controls().permilagem->isEnabled());
    EXPECT_FALSE(w->controls().zona->isEnabled());
    EXPECT_FALSE(w->controls().actualizacao[0]->isEnabled());
    EXPECT_TRUE(w->controls().proprietario->isEnabled());
    EXPECT_TRUE(w->controls().propShare[0]->isEnabled());
    // Browsing shows fractions read-only.
    const QStringList seen = answering(1, [&] { w->browsePrevious(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Primeiro registo!")});
    EXPECT_FALSE(w->controls().proprietario->isEnabled());
    EXPECT_FALSE(cmd(w, "Gravar")->isEnabled());
    w->close();
}

// Every name box of the fraction keeps the row chosen from its open list,
// with the mouse or the keyboard, as it keeps a name typed: the list that
// is refilled as the box is entered does not lose the choice that closes it.
TEST_P(StructureWindowsTest, ANameBoxKeepsTheRowChosenFromItsOpenList)
{
    const auto y = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Bloco Y"));
    const auto z = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Bloco Z"));
    const auto ana = addPayer(QStringLiteral("Ana Lima"));
    const auto rui = addPayer(QStringLiteral("Rui Sá"));
    // Inserts a row holding only Nome into `table` under key column `key`, and returns the new
    // key.
    const auto named = [this](const char* table, const char* key, const char* name) {
        return test::RowBuilder(QString::fromLatin1(table))
            .set(QStringLiteral("Nome"), QString::fromUtf8(name))
            .insert(db(), QString::fromLatin1(key));
    };
    const auto fidelidade = named("TCompanhia", "CodCompanhia", "Fidelidade");
    const auto tranquilidade = named("TCompanhia", "CodCompanhia", "Tranquilidade");
    const auto tribunal = named("TEstadoContenc", "CodEstadoContenc", "Tribunal");
    const auto penhora = named("TEstadoContenc", "CodEstadoContenc", "Penhora");
    openRecord();
    tabs()->fractionCommand(StructureTabs::Inserir)->trigger();
    FractionWindow* w = tabs()->fractionWindow();
    ASSERT_TRUE(w);
    ASSERT_TRUE(test::activate(w));
    const FractionControls& f = w->controls();
    typeAndEnter(f.codigo, QStringLiteral("7"));
    typeAndEnter(f.nome, QStringLiteral("Loja"));
    // The insurance kind is set to Individual, and a valid litigation start date is typed, before
    // the company and state boxes are used in the cases below.
    f.seguro->setCurrentIndex(Individual);
    emit f.seguro->activated(Individual);
    typeAndEnter(f.dtInicioContenc, QStringLiteral("01032024"));

    // A name typed whole (the keyboard types no accent key by key), then Enter.
    const auto typed = [](QComboBox* box, const QString& name) {
        box->setFocus();
        box->setEditText(name);
        QTest::keyClick(box, Qt::Key_Return);
    };
    // Each box: one row by the keyboard, a name typed, then the other row
    // with the mouse, which the fraction keeps.
    const struct {
        lumiro::ui::NamedCombo* box;
        QString keyed;
        std::int64_t keyedKey;
        QString clicked;
        std::int64_t clickedKey;
    } cases[] = {
        {f.zona, QStringLiteral("Bloco Y"), y, QStringLiteral("Bloco Z"), z},
        {f.proprietario, QStringLiteral("Ana Lima"), ana, QStringLiteral("Rui Sá"), rui},
        {f.inquilino, QStringLiteral("Rui Sá"), rui, QStringLiteral("Ana Lima"), ana},
        {f.companhia, QStringLiteral("Tranquilidade"), tranquilidade, QStringLiteral("Fidelidade"), fidelidade},
        {f.estadoContenc, QStringLiteral("Tribunal"), tribunal, QStringLiteral("Penhora"), penhora},
    };
    // For each box: keyEntry picks one row by keyboard, and typing the other name switches the
    // key. The first name is then typed back, and clickEntry picks the other row from the open
    // list. Moving the focus to the notes box must not undo that clicked choice.
    for (const auto& c : cases) {
        const std::string box = c.box->objectName().toStdString();
        ASSERT_TRUE(test::keyEntry(c.box, c.keyed)) << box;
        EXPECT_EQ(c.box->currentText(), c.keyed) << box;
        EXPECT_EQ(c.box->key(), c.keyedKey) << box;
        typed(c.box, c.clicked);
        EXPECT_EQ(c.box->key(), c.clickedKey) << box;
        typed(c.box, c.keyed);
        ASSERT_TRUE(test::clickEntry(c.box, c.clicked)) << box;
        EXPECT_EQ(c.box->currentText(), c.clicked) << box;
        EXPECT_EQ(c.box->key(), c.clickedKey) << box;
        f.obs->setFocus();
        test::settle();
        EXPECT_EQ(c.box->key(), c.clickedKey) << box << " after leaving it";
    }
    // The saved row must hold every clicked key, showing that the choices made with the mouse
    // reached the record.
    cmd(w, "Gravar")->trigger();
    const auto row = FractionRecord::read(db(), QStringLiteral("A1"), QStringLiteral("7"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->integer(u"CodZona"), z);
    EXPECT_EQ(row->integer(u"CodProprietario"), rui);
    EXPECT_EQ(row->integer(u"CodInquilino"), ana);
    EXPECT_EQ(row->integer(u"CodCompanhia"), fidelidade);
    EXPECT_EQ(row->integer(u"CodEstadoContenc"), penhora);
    w->close();
}

// Instantiates the parameterized suite through LUMIRO_BOTH_ENGINES.
LUMIRO_BOTH_ENGINES(StructureWindowsTest);
