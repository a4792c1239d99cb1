// The condominium, zone and fraction records driven by keys alone: where
// Enter and Tab take the clerk, and which box keeps the focus after a
// refusal.
#include "condominiums/CondominiumFixtures.h"
#include "condominiums/ui/CondominiumWindow.h"
#include "condominiums/ui/FractionWindow.h"
#include "condominiums/ui/StructureTabs.h"
#include "condominiums/ui/ZoneWindow.h"
#include "core/ui/WindowRegistry.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::condominiums::ui;
using lumiro::test::pressIn;

namespace {

// Seeds condominium A1 with one zone "Bloco A", one payer "Ana Lima" and user "2" named "Marta
// Reis". The completion cases below match against exactly these names or miss them. The whole
// fixture runs through LUMIRO_BOTH_ENGINES.
class CondominiumKeysTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::clerkWithRights(db(), session(), {"Condominio", "Zona", "Fraccao"});
        test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Jardins"), QStringLiteral("1"));
        test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Bloco A"));
        test::addPayer(db(), QStringLiteral("Ana Lima"));
        test::addUser(db(), QStringLiteral("2"), QStringLiteral("Marta Reis"), 1);
    }
    // Destroys any record still open before the base fixture tears down the session the window was
    // built on.
    void TearDown() override { record_.reset(); }

    // Builds a new record window for condominium A1, or an empty one in Insert mode with no code
    // list and no current code. It replaces any earlier window and activates it so that key
    // presses reach it.
    CondominiumWindow* open(records::Mode mode)
    {
        const bool inserting = mode == records::Mode::Insert;
        record_ = std::make_unique<CondominiumWindow>(session(), &registry_, mode,
                                                      inserting ? QStringList() : QStringList{QStringLiteral("A1")},
                                                      inserting ? QString() : QStringLiteral("A1"));
        test::activate(record_.get());
        return record_.get();
    }
    // Deleting the window and then settling lets whatever its closing queued run before the next
    // case opens another window.
    void closeRecord()
    {
        record_.reset();
        test::settle();
    }

    lumiro::ui::WindowRegistry registry_;
    std::unique_ptr<CondominiumWindow> record_;
};

// One keyboard case has six fields: the mode the record opens in, the object name of the box typed
// into, the text typed, and the key pressed after it. The last two are the object name expected to
// hold the focus afterwards and the single message box text expected.
struct KeyCase {
    records::Mode mode;
    const char* box;
    const char* typed;
    Qt::Key key;
    const char* focused;
    const char* message; // empty: none
};

// Checks one case on a window that is already open. SCOPED_TRACE labels any failure with the box,
// the typed text and the key.
void expectCase(QWidget* window, const KeyCase& c)
{
    SCOPED_TRACE(std::string(c.box) + " \"" + c.typed + "\" " + QTest::toString(c.key));
    auto* box = test::child<QWidget>(window, c.box);
    ASSERT_TRUE(box);
    // The clerk is on the box's tab.
    if (auto* tabs = window->findChild<QTabWidget*>())
        for (int t = 0; t < tabs->count(); ++t)
            if (tabs->widget(t)->isAncestorOf(box))
                tabs->setCurrentIndex(t);
    // pressIn returns the object name of the widget focused at the end and the texts of the
    // message boxes raised while typing and pressing the key.
    const test::KeysOutcome out = pressIn(box, QString::fromUtf8(c.typed), c.key);
    EXPECT_EQ(out.focused, QString::fromLatin1(c.focused));
    // An empty message means the case expects no message box, so the comparison is either against
    // one text or against an empty list.
    const QStringList expected = *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList();
    EXPECT_EQ(out.messages, expected);
}

} // namespace

TEST_P(CondominiumKeysTest, TheCondominiumRecordsKeys)
{
    using records::Mode;
    // "A1" is refused because the seed already stored that code. "31022024" would be the 31st of
    // February, so it is refused as a date.
    const KeyCase cases[] = {
        // Enter in the state goes to the name.
        {Mode::Alter, "cmbEstado", "", Qt::Key_Return, "txtNome", ""},
        // A new condominium's percentage typed, Tab and Enter go to the day
        // of issue.
        {Mode::Insert, "mkbFRPerc", "1000", Qt::Key_Tab, "mkbEmisAviso", ""},
        {Mode::Insert, "mkbFRPerc", "1000", Qt::Key_Return, "mkbEmisAviso", ""},
        // Refused with Enter, the box keeps the focus.
        {Mode::Insert, "txtCodigo", "A1", Qt::Key_Return, "txtCodigo",
         "Código já existente: não é permitido repetir códigos!"},
        {Mode::Insert, "mkbExercicio", "1979", Qt::Key_Return, "mkbExercicio", "Exercício inválido!"},
        {Mode::Insert, "mkbDtAdmissao", "31022024", Qt::Key_Return, "mkbDtAdmissao", "Data inválida!"},
        // A part of the manager's name: one Enter takes its completion and
        // moves on.
        {Mode::Alter, "cmbGestor", "ma", Qt::Key_Return, "cmdGestor", ""},
    };
    // Each case opens its own record, so the focus or text left by one case never carries into the
    // next.
    for (const KeyCase& c : cases) {
        CondominiumWindow* rec = open(c.mode);
        ASSERT_TRUE(rec);
        // The first entry of cmbFR is chosen before the reserve-fund percentage is typed.
        // activated is emitted by hand because setCurrentIndex alone does not emit it, and the
        // handlers connected to it must run as they would after a user's choice.
        if (QString::fromLatin1(c.box) == QStringLiteral("mkbFRPerc")) {
            auto* fr = test::child<QComboBox>(rec, "cmbFR");
            fr->setCurrentIndex(0);
            emit fr->activated(0);
        }
        expectCase(rec, c);
        // Reaching the day-of-issue box must also bring its tab, TabDocumentos, to the front.
        if (QString::fromLatin1(c.focused) == QStringLiteral("mkbEmisAviso")) {
            EXPECT_EQ(rec->controls().tabs->currentIndex(), int(TabDocumentos));
        }
        closeRecord();
    }
}

TEST_P(CondominiumKeysTest, TheZoneAndFractionRecordsKeys)
{
    using records::Mode;
    // "bloco a" is refused against the seeded "Bloco A", so zone names clash regardless of case.
    // "Bloco C" is new, so Enter moves on to the address.
    const KeyCase zoneCases[] = {
        {Mode::Insert, "txtNome", "Bloco C", Qt::Key_Return, "txtMorada", ""},
        {Mode::Insert, "txtNome", "bloco a", Qt::Key_Return, "txtNome",
         "Nome já existente: não é permitido repetir nomes!"},
        {Mode::Insert, "mkbSaldoInicial", "5", Qt::Key_Return, "mkbSaldoInicialFR", ""},
    };
    // Against the seed, "bl" completes to "Bloco A" and "An" completes to "Ana Lima". "Bloco Z"
    // and "Rui" match nothing, so each is refused and its box keeps the focus.
    const KeyCase fractionCases[] = {
        {Mode::Insert, "cmbZona", "Bloco A", Qt::Key_Return, "cmbProprietario", ""},
        // A part of a name: its completion taken, checked and left at once.
        {Mode::Insert, "cmbZona", "bl", Qt::Key_Return, "cmbProprietario", ""},
        {Mode::Insert, "cmbProprietario", "An", Qt::Key_Return, "cmbInquilino", ""},
        {Mode::Insert, "cmbZona", "Bloco Z", Qt::Key_Return, "cmbZona", "Dados inválidos!"},
        {Mode::Insert, "cmbProprietario", "Rui", Qt::Key_Return, "cmbProprietario", "Registo inexistente!"},
        // A litigation start date opens the state box; none goes to the notes.
        {Mode::Insert, "mkbDtInicioConten", "01022024", Qt::Key_Return, "cmbEstConten", ""},
        {Mode::Insert, "mkbDtInicioConten", "", Qt::Key_Return, "txtObs", ""},
        {Mode::Insert, "mkbDtInicioConten", "31022024", Qt::Key_Return, "mkbDtInicioConten", "Data inválida!"},
        {Mode::Insert, "mkbPermilagem", "1000", Qt::Key_Return, "mkbPermilagem", "Valor inválido!"},
    };
    // Zone and fraction windows are reached through the structure tabs of A1's record, which is
    // opened once in Alter mode and serves every case.
    CondominiumWindow* rec = open(Mode::Alter);
    ASSERT_TRUE(rec);
    StructureTabs* tabs = rec->structure();
    for (const KeyCase& c : zoneCases) {
        // Each case triggers Inserir to get a new zone window, activates it, checks the case, then
        // closes it and settles before the next Inserir.
        tabs->zoneCommand(StructureTabs::Inserir)->trigger();
        ZoneWindow* zone = tabs->zoneWindow();
        ASSERT_TRUE(zone);
        test::activate(zone);
        expectCase(zone, c);
        zone->close();
        test::settle();
    }
    for (const KeyCase& c : fractionCases) {
        tabs->fractionCommand(StructureTabs::Inserir)->trigger();
        FractionWindow* fraction = tabs->fractionWindow();
        ASSERT_TRUE(fraction);
        test::activate(fraction);
        expectCase(fraction, c);
        fraction->close();
        test::settle();
    }
}

LUMIRO_BOTH_ENGINES(CondominiumKeysTest);
