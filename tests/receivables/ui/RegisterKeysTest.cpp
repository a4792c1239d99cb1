// The registers of receipts, credits and notices driven by keys alone, as a
// clerk types a code, a name or a date and presses Enter: the box the focus
// is in afterwards, the messages shown and the list read. The condominium,
// entry and date filters are the register frame's, so one table holds them.
#include "ReceivingWindowFixture.h"

#include "receivables/ui/DocumentRegisterWindow.h"

#include "core/ui/ListGrid.h"
#include "core/ui/MaskedBox.h"
#include "support/KeyDriving.h"

#include <QAction>
#include <QPointer>
#include <QRegularExpression>

#include <memory>
#include <utility>
#include <vector>

using namespace lumiro;
using lumiro::test::eur;
using lumiro::test::typeAndEnter;

namespace {

class RegisterKeysTest : public test::receiving::ReceivingWindowTest {
protected:
    void seed() override
    {
        ReceivingWindowTest::seed();
        fraction(QStringLiteral("A"), QStringLiteral("   2"), QStringLiteral("1º Dto"), rui);
        // Receipts and credits of 1, 15 and 30 April; notices 1 (fraction
        // 1, January), 2 and 3 (fraction 2, April), each still owing.
        const QDate days[] = {QDate(2024, 4, 1), QDate(2024, 4, 15), QDate(2024, 4, 30)};
        int n = 0;
        for (const QDate& day : days) {
            ++n;
            test::addReceipt(db(), QStringLiteral("A"), {.data = day, .numero = n, .pagador = rita, .valor = eur("10")});
            db().exec(QStringLiteral("INSERT INTO TCredito (NCredito, CodCondominio, CodFraccao, CodPagador, Data, "
                                     "Valor, Credito) VALUES (?, 'A', '   1', ?, ?, ?, ?)"),
                      {n, hugo, day, eur("4"), eur("4")});
        }
        db().exec(QStringLiteral("UPDATE TAviso SET NAviso = 1"));
        for (const auto& [numero, dia] : {std::pair{2, QDate(2024, 4, 10)}, std::pair{3, QDate(2024, 4, 20)}})
            test::addNotice(db(), QStringLiteral("A"), {.dtEmissao = dia, .numero = numero, .fraccao = QStringLiteral("   2"),
                                                        .pagador = rui, .valor = eur("3"), .debito = eur("3")});
    }

    QWidget* openRegister(const char* name)
    {
        lumiro::ui::WindowRequest r;
        r.session = &session();
        r.rights = rights::RightsRow{true, true, true, true};
        QWidget* w = registry_.openModeless(QString::fromLatin1(name), r);
        EXPECT_TRUE(w) << name;
        if (w) {
            EXPECT_TRUE(test::activate(w));
        }
        return w;
    }
    static bool blank(QWidget* box)
    {
        if (auto* combo = qobject_cast<QComboBox*>(box))
            return combo->currentText().trimmed().isEmpty();
        return !static_cast<lumiro::ui::MaskedBox*>(box)->maskedText().contains(QRegularExpression(QStringLiteral("\\d")));
    }
};
LUMIRO_BOTH_ENGINES(RegisterKeysTest);

struct Typed {
    const char* box;
    const char* keys; // then Enter
    bool leaves = false; // then Tab instead
};

} // namespace

TEST_P(RegisterKeysTest, EnterInTheFiltersChecksMovesOnAndReadsAsEachRegisterSays)
{
    struct Case {
        const char* window;
        std::vector<Typed> typed;
        const char* focus;         // the box with the focus afterwards
        std::vector<int> shown;    // the messages, in order
        int listed;                // the rows listed; -1: the list was not read
        const char* emptied = "";  // a box left blank
        // What another workstation changed once the register was open,
        // and how it is undone for the next case.
        std::pair<const char*, const char*> meanwhile{"", ""};
    };
    const char* cond = "CmbCondominio";
    const std::pair<const char*, const char*> activateC{
        "UPDATE TCondominio SET Estado = '2' WHERE CodCondominio = 'C'",
        "UPDATE TCondominio SET Estado = '1' WHERE CodCondominio = 'C'"};
    const std::pair<const char*, const char*> renameA{
        "UPDATE TCondominio SET Nome = 'Jardins Novos' WHERE CodCondominio = 'A'",
        "UPDATE TCondominio SET Nome = 'Jardins' WHERE CodCondominio = 'A'"};
    const Typed a{cond, "A"};
    const Case cases[] = {
        // The condominium: a code checked as leaving the box does, then the
        // payer or fraction box.
        {"frmRecibos", {{cond, "Z"}}, cond, {txt::RegistoInexistente}, -1, cond},
        {"frmRecibos", {{cond, "B"}}, cond, {txt::EsteCondominioNaoEstaActivo}, -1, cond},
        {"frmRecibos", {a}, "cmbPagador", {}, -1},
        {"frmCreditos", {{cond, "C"}}, cond, {txt::EsteCondominioNaoEstaActivo}, -1, cond},
        {"frmCreditos", {a}, "cmbPagador", {}, -1},
        // A condominium the credits' list does not show (activated or
        // renamed since it was read) is refused by Enter and by leaving
        // the box; the receipts take it.
        {"frmCreditos", {{cond, "C"}}, cond, {txt::CondominioInexistente_10446}, -1, "", activateC},
        {"frmCreditos", {{cond, "A", true}}, cond, {txt::CondominioInexistente_10446}, -1, "", renameA},
        {"frmRecibos", {{cond, "C"}}, "cmbPagador", {}, -1, "", activateC},
        {"frmAvisos", {{cond, "Z"}}, cond, {txt::RegistoInexistente}, -1, cond},
        {"frmAvisos", {a}, "cmbFraccao", {}, -1},
        // The payer or fraction: on to the first date, unless its check
        // refuses it as it is left.
        {"frmRecibos", {a, {"cmbPagador", "Rita Faria"}}, "mkbDtDe", {}, -1},
        {"frmRecibos", {a, {"cmbPagador", "Ninguem"}}, "cmbPagador", {txt::RegistoInexistente}, -1, "cmbPagador"},
        {"frmCreditos", {a, {"cmbPagador", "Hugo"}}, "mkbDtDe", {}, -1},
        {"frmAvisos", {a, {"cmbFraccao", "2"}}, "mkbDtDe", {}, -1},
        {"frmAvisos", {a, {"cmbFraccao", "9"}}, "cmbFraccao", {txt::RegistoInexistente}, -1, "cmbFraccao"},
        // Receipts: the last date must be a date, blank included; a first
        // date after the last is refused from either box; Enter in a first
        // date that passes empties the last.
        {"frmRecibos", {a, {"mkbDtAte", ""}}, "mkbDtAte", {txt::DataInvalida}, -1},
        {"frmRecibos", {a, {"mkbDtAte", "3102"}}, "mkbDtAte", {txt::DataInvalida}, -1},
        {"frmRecibos", {a, {"mkbDtAte", "15042024"}}, "mkbDtAte", {}, 2},
        {"frmRecibos", {a, {"mkbDtAte", "10042024"}, {"mkbDtDe", "15042024"}}, "mkbDtDe",
         {txt::DataInvalidaSuperiorADataDe_10659}, 1, "mkbDtDe"},
        {"frmRecibos", {a, {"mkbDtAte", "30042024"}, {"mkbDtDe", "15042024"}}, "mkbDtDe", {}, 3, "mkbDtAte"},
        {"frmRecibos", {a, {"mkbDtDe", "15042024"}, {"mkbDtAte", "10042024"}}, "mkbDtAte",
         {txt::DataInvalidaInferiorADataInicial_10657}, -1, "mkbDtAte"},
        // Left by Tab, a date box that holds no date, or a date out of
        // order, is emptied and lets the focus go.
        {"frmRecibos", {a, {"mkbDtDe", "3102", true}}, "mkbDtAte", {txt::DataInvalida}, -1, "mkbDtDe"},
        {"frmRecibos", {a, {"mkbDtAte", "10042024"}, {"mkbDtDe", "15042024", true}}, "mkbDtAte",
         {txt::DataInvalidaSuperiorADataDe_10659}, 1, "mkbDtDe"},
        // Credits: the same order check; a blank last date lists every
        // credit; Enter in a first date that passes moves on.
        {"frmCreditos", {a, {"mkbDtDe", "15042024"}}, "mkbDtAte", {}, -1},
        {"frmCreditos", {a, {"mkbDtDe", "15042024"}, {"mkbDtAte", "10042024"}}, "mkbDtAte",
         {txt::DataInvalidaInferiorADataInicial_10657}, -1, "mkbDtAte"},
        {"frmCreditos", {a, {"mkbDtAte", "10042024"}, {"mkbDtDe", "15042024"}}, "mkbDtDe",
         {txt::DataInvalidaSuperiorADataDe_10659}, 1, "mkbDtDe"},
        {"frmCreditos", {a, {"mkbDtAte", ""}}, "mkbDtAte", {}, 3},
        {"frmCreditos", {a, {"mkbDtAte", "3102", true}}, "Quadro", {txt::DataInvalida}, -1, "mkbDtAte"},
        {"frmCreditos", {a, {"mkbDtDe", "15042024"}, {"mkbDtAte", "10042024", true}}, "Quadro",
         {txt::DataInvalidaInferiorADataInicial_10657}, -1, "mkbDtAte"},
        // Notices: Enter in either date reads the list.
        {"frmAvisos", {a, {"mkbDtDe", "01042024"}}, "mkbDtDe", {}, 2},
    };
    for (const Case& c : cases) {
        std::string name = c.window;
        for (const Typed& t : c.typed)
            name += std::string(" ") + t.box + "=" + t.keys;
        std::unique_ptr<QWidget> w(openRegister(c.window));
        ASSERT_TRUE(w) << name;
        if (*c.meanwhile.first)
            db().exec(QString::fromUtf8(c.meanwhile.first));
        QStringList shown, expected;
        for (const Typed& t : c.typed) {
            QWidget* box = test::child<QWidget>(w.get(), t.box);
            ASSERT_TRUE(box) << name;
            shown += test::pressKeys(box, QString::fromUtf8(t.keys) + (t.leaves ? u'\t' : u'\n'), test::Entry::Emptied);
        }
        for (int id : c.shown)
            expected << session().text(id);
        EXPECT_EQ(shown, expected) << name;
        EXPECT_EQ(test::focusedName(w.get()), QString::fromLatin1(c.focus)) << name;
        auto* grid = w->findChild<lumiro::ui::ListGrid*>();
        EXPECT_EQ(grid->listed() ? grid->rowCount() : -1, c.listed) << name;
        if (*c.emptied) {
            EXPECT_TRUE(blank(test::child<QWidget>(w.get(), c.emptied))) << name;
        }
        if (*c.meanwhile.second)
            db().exec(QString::fromUtf8(c.meanwhile.second));
        // Closed with answers armed: a box left as it closes warns no one.
        for (int i = 0; i < 10; ++i)
            test::prompter().arm({});
        w.reset();
        test::settle();
        test::prompter().disarm();
    }
}

// A date box reached by Enter from the box before takes the digits typed
// from its first position, as one reached by Tab does: the condominium and
// Enter, Enter over a blank payer or fraction, then the day typed.
TEST_P(RegisterKeysTest, ADateBoxReachedByEnterTakesTheDayTypedFromItsStart)
{
    const std::pair<const char*, test::KeyCase> cases[] = {
        {"frmRecibos", {{{"CmbCondominio", "A\n\n01012026"}}, "mkbDtDe", {}, "mkbDtDe", "01-01-2026"}},
        {"frmCreditos", {{{"CmbCondominio", "A\n\n01042024\n30042024"}}, "mkbDtAte", {}, "mkbDtAte", "30-04-2024"}},
        {"frmAvisos", {{{"CmbCondominio", "A\n\n01042024"}}, "mkbDtDe", {}, "mkbDtDe", "01-04-2024"}},
    };
    for (const auto& [window, c] : cases) {
        SCOPED_TRACE(window);
        std::unique_ptr<QWidget> w(openRegister(window));
        ASSERT_TRUE(w);
        test::expectKeyCase(QPointer<QWidget>(w.get()), c);
        w.reset();
        test::settle();
    }
}
