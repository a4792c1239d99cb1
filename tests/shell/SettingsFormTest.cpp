/*
 * Tests the settings form's rules and its round trip through the TSetup row. SettingsValues holds
 * what the boxes show, with masked texts where '_' marks an unfilled position. load() fills it
 * from the stored row, and validate() returns 0 or the text id of the first rule broken. save()
 * writes the values back; it returns a false value when it goes through and throws when an amount
 * cannot be held. The database tests write the row with SetupRow::write, then read it back through
 * load(), SetupRow::read or a raw SELECT to see what each step kept.
 */
#include "core/Log.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "shell/SettingsForm.h"
#include "ShellFixtures.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace lumiro;
using namespace lumiro::shell;

namespace {

// Values that pass every check: a copy of the new database's row.
SettingsValues valid(db::Database& db)
{
    // Used where a test needs a form that validates as loaded and, saved unchanged, leaves the
    // stored row as it was.
    return SettingsForm::load(db);
}

} // namespace

// Checks before a save, in their order; each case breaks one rule (or two,
// to show which one is reported first).
TEST(SettingsForm, ChecksInOrder)
{
    // ok fills the issue day, due days, days late, debit designation and the three descriptions in
    // their masked form: "8_" is day 8 in a two-position box.
    SettingsValues ok;
    ok.avisoAgenda = QLatin1Char('N');
    ok.fundoReserva = SettingsValues::ReserveFund::Manual;
    ok.frPerc = QStringLiteral("__,_");
    ok.diaEmissao = QStringLiteral("8_");
    ok.diasVenc = QStringLiteral("10_");
    ok.nDiasAtraso = QStringLiteral("0__");
    ok.nomeDocDeb = QStringLiteral("Aviso de débito");
    ok.mensOrc = QStringLiteral("Quota - ?");
    ok.mensFR = QStringLiteral("FR - ?");
    ok.mensSeg = QStringLiteral("Seguro");
    // Every case starts from ok, so this passing baseline means each failure comes from that
    // case's change alone.
    ASSERT_EQ(SettingsForm::validate(ok), 0);

    struct Case {
        const char* what;
        std::function<void(SettingsValues&)> change;
        // text is the id that validate must return, and 0 means a pass.
        int text;
    };
    const Case cases[] = {
        {"percentage reserve fund without a percentage",
         [](SettingsValues& v) { v.fundoReserva = SettingsValues::ReserveFund::Percentagem; },
         txt::PercentagemDoFREDePreenchimento},
        {"the percentage comes before the manager",
         [](SettingsValues& v) {
             // Both the percentage rule and the manager rule are broken; the percentage id is
             // expected, so that rule is checked first.
             v.fundoReserva = SettingsValues::ReserveFund::Percentagem;
             v.avisoAgenda = QLatin1Char('G');
         },
         txt::PercentagemDoFREDePreenchimento},
        {"a percentage typed",
         [](SettingsValues& v) {
             v.fundoReserva = SettingsValues::ReserveFund::Percentagem;
             v.frPerc = QStringLiteral("5_,_");
         },
         0},
        {"manager reminder without a manager", [](SettingsValues& v) { v.avisoAgenda = QLatin1Char('G'); },
         txt::GestorEDePreenchimentoObrigatorio},
        {"manager reminder with a manager",
         [](SettingsValues& v) {
             v.avisoAgenda = QLatin1Char('G');
             v.gestor = QStringLiteral("Ana");
         },
         0},
        {"empty issue day", [](SettingsValues& v) { v.diaEmissao = QStringLiteral("__"); },
         txt::CamposDePreenchimentoObrigatorioNaoEstao},
        {"empty due days", [](SettingsValues& v) { v.diasVenc = QStringLiteral("___"); },
         txt::CamposDePreenchimentoObrigatorioNaoEstao},
        {"blank debit designation", [](SettingsValues& v) { v.nomeDocDeb = QStringLiteral("  "); },
         txt::CamposDePreenchimentoObrigatorioNaoEstao},
        {"blank budget description", [](SettingsValues& v) { v.mensOrc.clear(); },
         txt::CamposDePreenchimentoObrigatorioNaoEstao},
        {"blank reserve-fund description", [](SettingsValues& v) { v.mensFR.clear(); },
         txt::CamposDePreenchimentoObrigatorioNaoEstao},
        {"blank insurance description", [](SettingsValues& v) { v.mensSeg.clear(); },
         txt::CamposDePreenchimentoObrigatorioNaoEstao},
        {"required fields before the issue day's range",
         [](SettingsValues& v) {
             // Issue day 0 is out of range and a description is missing; the required-fields id
             // wins.
             v.diaEmissao = QStringLiteral("0_");
             v.mensSeg.clear();
         },
         txt::CamposDePreenchimentoObrigatorioNaoEstao},
        {"issue day 0", [](SettingsValues& v) { v.diaEmissao = QStringLiteral("0_"); }, txt::OCampoDiaEmissaoAvisoTem},
        {"issue day 29", [](SettingsValues& v) { v.diaEmissao = QStringLiteral("29"); }, txt::OCampoDiaEmissaoAvisoTem},
        {"issue day 28", [](SettingsValues& v) { v.diaEmissao = QStringLiteral("28"); }, 0},
        {"monthly penalties: 10 + 10 + 9 is past the month",
         [](SettingsValues& v) {
             // With monthly penalties the issue day, due days and days late are added: 10 + 10 + 9
             // = 29 is refused, while 28 + 0 + 0 = 28 in the next case passes.
             v.penasPec = true;
             v.tipoPenaliz = QLatin1Char('M');
             v.diaEmissao = QStringLiteral("10");
             v.diasVenc = QStringLiteral("10_");
             v.nDiasAtraso = QStringLiteral("9__");
         },
         txt::OptandoPorPenasPecuniariasCalculadasA},
        {"monthly penalties: 28 + 0 + 0 fits",
         [](SettingsValues& v) {
             v.penasPec = true;
             v.tipoPenaliz = QLatin1Char('M');
             v.diaEmissao = QStringLiteral("28");
             v.diasVenc = QStringLiteral("0__");
             v.nDiasAtraso = QStringLiteral("0__");
         },
         0},
        {"the same days with annual penalties",
         [](SettingsValues& v) {
             v.penasPec = true;
             v.tipoPenaliz = QLatin1Char('A');
             v.diaEmissao = QStringLiteral("10");
             v.diasVenc = QStringLiteral("10_");
             v.nDiasAtraso = QStringLiteral("9__");
         },
         0},
        {"the same days with the penalties switched off",
         [](SettingsValues& v) {
             // penasPec keeps ok's value here, and the case passes even with kind 'M' and the
             // refused monthly sum.
             v.tipoPenaliz = QLatin1Char('M');
             v.diaEmissao = QStringLiteral("10");
             v.diasVenc = QStringLiteral("10_");
             v.nDiasAtraso = QStringLiteral("9__");
         },
         0},
    };
    for (const Case& c : cases) {
        // A fresh copy per case, so changes never pile up from one case to the next.
        SettingsValues v = ok;
        c.change(v);
        EXPECT_EQ(SettingsForm::validate(v), c.text) << c.what;
    }
}

TEST(SettingsForm, ReactionsWhileEditing)
{
    using RF = SettingsValues::ReserveFund;
    // The whole shown text must match at the given text offset: an empty text gives None, and a
    // partial word is not recognised at all.
    EXPECT_EQ(SettingsForm::reserveFundOfText(QStringLiteral("Percentagem"), 0), RF::Percentagem);
    EXPECT_EQ(SettingsForm::reserveFundOfText(QStringLiteral("Manual"), 0), RF::Manual);
    EXPECT_EQ(SettingsForm::reserveFundOfText(QString(), 0), RF::None);
    EXPECT_EQ(SettingsForm::reserveFundOfText(QStringLiteral("Percent"), 0), std::nullopt);
    // At offset 10000 the text that texto gives for that same offset is recognised.
    EXPECT_EQ(SettingsForm::reserveFundOfText(texto(txt::Percentagem, 10000), 10000), RF::Percentagem);

    struct Fixed { const char* typed; const char* left; };
    // Leaving the fixed-value box turns a dot into a decimal comma, keeps a comma as is and fills
    // an empty box with "0".
    const Fixed fixed[] = {{"12.5", "12,5"}, {"12,50", "12,50"}, {"", "0"}, {"7", "7"}};
    for (const Fixed& f : fixed)
        EXPECT_EQ(SettingsForm::fixedValueOnLeave(QString::fromUtf8(f.typed)), QString::fromUtf8(f.left)) << f.typed;
    // Several commas, a sign, letters or several dots give nullopt, and the box is refused.
    for (const char* refused : {"1,2,3", "-5", "abc", "1.2.3"})
        EXPECT_EQ(SettingsForm::fixedValueOnLeave(QString::fromUtf8(refused)), std::nullopt) << refused;

    // Any non-blank printer name enables the drawer; spaces alone do not.
    EXPECT_TRUE(SettingsForm::drawerForPrinter(QStringLiteral("Recibos")));
    EXPECT_FALSE(SettingsForm::drawerForPrinter(QStringLiteral("   ")));
    // Ticking penalties with no kind chosen picks 'F'; a kind already chosen is kept.
    EXPECT_EQ(SettingsForm::penaltyKindWhenChecked(QChar()), QLatin1Char('F'));
    EXPECT_EQ(SettingsForm::penaltyKindWhenChecked(QLatin1Char('M')), QLatin1Char('M'));
    // The designations warning at offset 0 spans seven lines.
    EXPECT_EQ(SettingsForm::designationsWarning(0).split(QLatin1Char('\n')).size(), 7);
}

class SettingsFormDb : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(SettingsFormDb);

TEST_P(SettingsFormDb, ShowsTheStoredRow)
{
    // User 3 exists so that CodGestorAviso "3" can be shown as that user's name.
    test::addUser(db(), QStringLiteral("3"), QStringLiteral("Rita"), 2, QStringLiteral("x"));
    // Writes columns that load() turns into boxes, including zero and null values, to see how each
    // is shown.
    SetupRow::write(db(), {{"DiaEmissao", 5},
                           {"DiasVenc", 30},
                           {"FR", "P"},
                           {"FRPerc", Money::fromRaw(55000)},
                           {"AvisoAgenda", "G"},
                           {"CodGestorAviso", "3"},
                           {"txJuroMora", Money::fromUnits(4)},
                           {"txJuroComp", Money()},
                           {"TipoPenaliz", "M"},
                           {"PenasPecMes1", Money::fromCents(150)},
                           {"PenasPecMes2", Money()},
                           {"NDiasAtraso", db::Value()},
                           {"NViasRecibos", db::Value()},
                           {"Imprime", false},
                           {"CabCorresp", "C"},
                           {"RC", true},
                           {"DDD", true}});
    SettingsValues v = SettingsForm::load(db());
    // Numbers fill their masks from the left: 5 in the two-position issue-day box is "5_", and 30
    // in the three-position due-days box is "30_".
    EXPECT_EQ(v.diaEmissao, QStringLiteral("5_"));
    EXPECT_EQ(v.diasVenc, QStringLiteral("30_"));
    EXPECT_EQ(v.fundoReserva, SettingsValues::ReserveFund::Percentagem);
    // The stored percentage is zero-padded to the mask's two integer digits and one decimal.
    EXPECT_EQ(v.frPerc, QStringLiteral("05,5"));
    EXPECT_EQ(v.avisoAgenda, QLatin1Char('G'));
    EXPECT_EQ(v.gestor, QStringLiteral("Rita"));
    // A non-zero interest rate ticks its box and shows as "04,00"; a zero rate leaves it unticked
    // with a blank mask.
    EXPECT_TRUE(v.jurosMora);
    EXPECT_EQ(v.txJurosMora, QStringLiteral("04,00"));
    EXPECT_FALSE(v.jurosComp);
    EXPECT_EQ(v.txJurosComp, QStringLiteral("__,__"));
    EXPECT_TRUE(v.penasPec);
    EXPECT_EQ(v.tipoPenaliz, QLatin1Char('M'));
    // Monthly rates keep zero padding, so 1.50 shows as "01,50", unlike the zero interest rate
    // above.
    EXPECT_EQ(v.pecTaxaMes[0], QStringLiteral("01,50"));
    EXPECT_EQ(v.pecTaxaMes[1], QStringLiteral("00,00")); // a monthly 0 shows as zeros
    // A null days-late column shows as "0__" and a null receipt-copies column as -1.
    EXPECT_EQ(v.nDiasAtraso, QStringLiteral("0__"));
    EXPECT_EQ(v.viasRecibos, -1);
    EXPECT_FALSE(v.imprimeLocal);
    EXPECT_EQ(v.cabCorresp, QLatin1Char('C'));
    // The RC and DDD columns written true show as ticks in the posting arrays, while index 0 of
    // receipts stays off.
    EXPECT_TRUE(v.lancaRecebimentos[1]);
    EXPECT_TRUE(v.lancaPagamentos[4]);
    EXPECT_FALSE(v.lancaRecebimentos[0]);

    // A manager who is no longer a user: nobody is selected.
    SetupRow::write(db(), {{"CodGestorAviso", "77"}, {"FR", "M"}, {"TipoPenaliz", ""}});
    // Reloads after a second write that points the manager at a code with no user, switches the
    // fund to manual and empties the penalty kind.
    v = SettingsForm::load(db());
    EXPECT_TRUE(v.gestor.isEmpty());
    EXPECT_EQ(v.fundoReserva, SettingsValues::ReserveFund::Manual);
    // With the manual fund the percentage box shows its blank mask.
    EXPECT_EQ(v.frPerc, QStringLiteral("__,_"));
    // An empty penalty kind unticks penalties and leaves a null kind.
    EXPECT_FALSE(v.penasPec);
    EXPECT_TRUE(v.tipoPenaliz.isNull());
}

TEST_P(SettingsFormDb, SavingWhatWasShownKeepsTheRow)
{
    // Fills the percentage, annual penalty, days late and copy count with non-default values, so
    // an unchanged save has something it could lose.
    SetupRow::write(db(), {{"DiaEmissao", 5}, {"DiasVenc", 30}, {"FR", "P"}, {"FRPerc", Money::fromRaw(55000)},
                           {"TipoPenaliz", "A"}, {"PenasPecAnual", Money::fromCents(1225)}, {"NDiasAtraso", 12},
                           {"EntidadeUnicre", "12345"}, {"NViasAvisos", 3}});
    const auto before = db().queryOne(QStringLiteral("SELECT * FROM TSetup"));
    // Saves exactly what load() showed; a false result is the path where the save goes through.
    ASSERT_FALSE(SettingsForm::save(session(), valid(db())));
    const auto after = db().queryOne(QStringLiteral("SELECT * FROM TSetup"));
    ASSERT_TRUE(before && after);
    // Compares every column by position through its text, since both rows come from the same
    // SELECT *.
    for (int i = 0; i < before->size(); ++i) {
        const QString column = before->columnName(i);
        if (column.compare(QLatin1String("CodGestorAviso"), Qt::CaseInsensitive) == 0)
            continue; // Null either way
        EXPECT_EQ(before->at(i).toText(), after->at(i).toText()) << column.toStdString();
    }
}

TEST_P(SettingsFormDb, WhatASaveWrites)
{
    test::addUser(db(), QStringLiteral("3"), QStringLiteral("Rita"), 2, QStringLiteral("x"));
    // The fixed penalty, third month and percentage are preset so the save can be seen to clear or
    // replace them.
    SetupRow::write(db(), {{"PenasPecVFixo", Money::fromUnits(9)}, {"PenasPecMes3", Money::fromUnits(2)},
                           {"EntidadeUnicre", "12345"}, {"FRPerc", Money::fromUnits(7)}});
    SettingsValues v = valid(db());
    // Percentage typed as "5" and left unfinished: the blanks read as zeros.
    v.fundoReserva = SettingsValues::ReserveFund::Percentagem;
    // The blanks of "5_,_" read as zeros, so it is "50,0" and is stored as 50.
    v.frPerc = QStringLiteral("5_,_");
    v.avisoAgenda = QLatin1Char('G');
    v.gestor = QStringLiteral("Rita");
    v.penasPec = true;
    v.tipoPenaliz = QLatin1Char('A');
    // "12,5_" reads as "12,50" and is stored as 12.50.
    v.pecTaxaAnual = QStringLiteral("12,5_");
    // A fixed value is typed while the kind is 'A', and the save does not store it.
    v.pecValorFixo = QStringLiteral("3,5");
    v.jurosMora = false;
    // A rate left in an unticked box is dropped: txJuroMora is stored as zero.
    v.txJurosMora = QStringLiteral("04,00");
    v.jurosComp = true;
    v.txJurosComp = QStringLiteral("02,25");
    v.entidadeUnicre = QStringLiteral("   "); // emptied
    v.mensSeg = QStringLiteral("  Seguro anual  ");
    v.rodape = QStringLiteral(" Ao cuidado de ");
    // -1 credit copies is stored as 0.
    v.viasCreditos = -1;
    v.imprimeLocal = false;
    // No header choice stores "N".
    v.cabCorresp = QChar();
    // Unticked, this stores dtPenasEmisVenc as "E".
    v.penalizaVencimento = false;
    // The third payment posting flag is read back below as automaticPosting("D", "T"), while the
    // same flag with "R" stays off.
    v.lancaPagamentos[2] = true;
    ASSERT_FALSE(SettingsForm::save(session(), v));

    SetupRow s = SetupRow::read(db());
    EXPECT_EQ(s.fr(), QStringLiteral("P"));
    EXPECT_EQ(s.frPerc(), Money::fromUnits(50));
    EXPECT_EQ(s.avisoAgenda(), QStringLiteral("G"));
    // The manager is stored by code, found from the name shown in the box.
    EXPECT_EQ(s.codGestorAviso(), QStringLiteral("3"));
    EXPECT_EQ(s.tipoPenaliz(), QStringLiteral("A"));
    EXPECT_EQ(s.penasPecAnual(), Money::fromCents(1250));
    EXPECT_EQ(s.penasPecVFixo(), Money()); // only the chosen kind keeps its amount
    EXPECT_EQ(s.penasPecMes(3), Money());
    EXPECT_EQ(s.txJuroMora(), Money());
    EXPECT_EQ(s.txJuroComp(), Money::fromCents(225));
    EXPECT_EQ(s.entidadeUnicre(), QString()); // an emptied box stores the empty value
    EXPECT_EQ(s.mensSeg(), QStringLiteral("Seguro anual"));
    EXPECT_EQ(s.rodapeDocumentos(), QStringLiteral(" Ao cuidado de ")); // as typed
    EXPECT_EQ(s.nViasCreditos(), 0);
    EXPECT_FALSE(s.imprime());
    EXPECT_EQ(s.cabCorresp(), QStringLiteral("N"));
    EXPECT_EQ(s.dtPenasEmisVenc(), QStringLiteral("E"));
    EXPECT_TRUE(s.automaticPosting(QStringLiteral("D"), QStringLiteral("T")));
    EXPECT_FALSE(s.automaticPosting(QStringLiteral("R"), QStringLiteral("T")));

    // Fixed value; monthly rates; the manager forgotten when the reminder goes.
    v.fundoReserva = SettingsValues::ReserveFund::Manual;
    // Setting the reminder to 'N' clears the manager code to null, though gestor still holds the
    // name.
    v.avisoAgenda = QLatin1Char('N');
    v.tipoPenaliz = QLatin1Char('F');
    // The save accepts a dot as well: "3.56" is stored as 3.56, and the annual amount is cleared.
    v.pecValorFixo = QStringLiteral("3.56");
    ASSERT_FALSE(SettingsForm::save(session(), v));
    s = SetupRow::read(db());
    EXPECT_EQ(s.fr(), QStringLiteral("M"));
    EXPECT_EQ(s.frPerc(), Money());
    EXPECT_EQ(s.avisoAgenda(), QStringLiteral("N"));
    EXPECT_TRUE(s.row().isNull(u"CodGestorAviso"));
    EXPECT_EQ(s.tipoPenaliz(), QStringLiteral("F"));
    EXPECT_EQ(s.penasPecVFixo(), Money::fromCents(356));
    EXPECT_EQ(s.penasPecAnual(), Money());

    v.tipoPenaliz = QLatin1Char('M');
    // "1_,__" reads as "10,00" and is stored as 10, and the blank twelfth month stores zero;
    // penasPecMes counts from 1 and pecTaxaMes from 0.
    v.pecTaxaMes[0] = QStringLiteral("1_,__");
    v.pecTaxaMes[11] = QStringLiteral("__,__");
    ASSERT_FALSE(SettingsForm::save(session(), v));
    s = SetupRow::read(db());
    EXPECT_EQ(s.tipoPenaliz(), QStringLiteral("M"));
    EXPECT_EQ(s.penasPecMes(1), Money::fromUnits(10));
    EXPECT_EQ(s.penasPecMes(12), Money());
    EXPECT_EQ(s.penasPecVFixo(), Money());

    // Checked with no kind, and unchecked: no penalty at all.
    for (bool checked : {true, false}) {
        // Ticked with no kind, or unticked with kind 'M': both store an empty kind and no monthly
        // amount.
        v.penasPec = checked;
        v.tipoPenaliz = checked ? QChar() : QLatin1Char('M');
        ASSERT_FALSE(SettingsForm::save(session(), v));
        s = SetupRow::read(db());
        EXPECT_EQ(s.tipoPenaliz(), QString()) << checked;
        EXPECT_EQ(s.penasPecMes(1), Money()) << checked;
    }

    // No agenda option selected: nobody is reminded.
    v.avisoAgenda = QChar();
    // With no agenda option chosen, the stored option is 'N', whatever manager name is left in the
    // box.
    v.gestor = QStringLiteral("Rita");
    ASSERT_FALSE(SettingsForm::save(session(), v));
    EXPECT_EQ(SetupRow::read(db()).avisoAgenda(), QStringLiteral("N"));
}

TEST_P(SettingsFormDb, LoggingFollowsTheSavedSwitch)
{
    // The log object is built before both saves, yet its writes follow each save's writeLogs, so
    // the switch is read when writing rather than when the log is built.
    WorkstationLog log(session());
    // Starts with no file, so the file's existence shows whether the first write happened.
    QFile::remove(log.filePath());
    SettingsValues v = valid(db());
    v.writeLogs = false;
    ASSERT_FALSE(SettingsForm::save(session(), v));
    log.escreveLog(QStringLiteral("antes"));
    EXPECT_FALSE(QFile::exists(log.filePath()));

    v.writeLogs = true;
    ASSERT_FALSE(SettingsForm::save(session(), v));
    log.escreveLog(QStringLiteral("depois"));
    QFile file(log.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only "depois" is in the file: the write made while logs were off left nothing behind.
    EXPECT_EQ(QString::fromUtf8(file.readAll()).trimmed(), QStringLiteral("depois"));
}

// The rate, percentage and fixed-value boxes: what cannot be held is refused
// at the box and at the save and nothing stored changes; the largest value of
// each box is stored and shown again as typed; a stored value its mask cannot
// show is saved again unchanged.
TEST_P(SettingsFormDb, AmountBoxesRefuseWhatTheyCannotHold)
{
    // box reaches the text of one amount box, and tick makes that box count by ticking it or
    // choosing its kind. largest is its widest accepted text, and largestValue is what that text
    // must store.
    struct Box {
        std::string name;
        QString column;
        std::function<QString&(SettingsValues&)> box;
        std::function<void(SettingsValues&)> tick;
        QString largest;
        Money largestValue;
    };
    // Builds the tick for a penalty box: it ticks penalties and chooses the kind whose amount box
    // is under test.
    const auto penalty = [](QChar kind) {
        return [kind](SettingsValues& v) {
            v.penasPec = true;
            v.tipoPenaliz = kind;
        };
    };
    std::vector<Box> boxes = {
        {"reserve-fund percentage", QStringLiteral("FRPerc"), [](SettingsValues& v) -> QString& { return v.frPerc; },
         [](SettingsValues& v) { v.fundoReserva = SettingsValues::ReserveFund::Percentagem; }, QStringLiteral("99,9"),
         Money::fromCents(9990)},
        {"default interest", QStringLiteral("txJuroMora"), [](SettingsValues& v) -> QString& { return v.txJurosMora; },
         [](SettingsValues& v) { v.jurosMora = true; }, QStringLiteral("99,99"), Money::fromCents(9999)},
        {"compensatory interest", QStringLiteral("txJuroComp"),
         [](SettingsValues& v) -> QString& { return v.txJurosComp; }, [](SettingsValues& v) { v.jurosComp = true; },
         QStringLiteral("99,99"), Money::fromCents(9999)},
        {"fixed penalty", QStringLiteral("PenasPecVFixo"), [](SettingsValues& v) -> QString& { return v.pecValorFixo; },
         penalty(QLatin1Char('F')), QStringLiteral("9999999999,99"), Money::fromCents(999999999999)},
        {"annual penalty", QStringLiteral("PenasPecAnual"), [](SettingsValues& v) -> QString& { return v.pecTaxaAnual; },
         penalty(QLatin1Char('A')), QStringLiteral("99,99"), Money::fromCents(9999)},
    };
    // Twelve monthly boxes: month m + 1 is pecTaxaMes[m] and column PenasPecMes<m + 1>.
    for (int m = 0; m < 12; ++m)
        boxes.push_back({"monthly penalty " + std::to_string(m + 1), QStringLiteral("PenasPecMes%1").arg(m + 1),
                         [m](SettingsValues& v) -> QString& { return v.pecTaxaMes[std::size_t(m)]; },
                         penalty(QLatin1Char('M')), QStringLiteral("99,99"), Money::fromCents(9999)});

    // Non-empty starting values, so a refused save can be seen to leave them alone.
    SetupRow::write(db(), {{"FR", "P"}, {"FRPerc", Money::fromUnits(10)}, {"txJuroMora", Money::fromUnits(4)},
                           {"TipoPenaliz", "F"}, {"PenasPecVFixo", Money::fromUnits(25)}});
    // Takes the TSetup row, which the test relies on being present.
    const auto row = [this] { return *db().queryOne(QStringLiteral("SELECT * FROM TSetup")); };
    for (const Box& b : boxes) {
        const db::Row before = row();
        // Too many digits for any box, more digits still, a number with both a dot and a comma,
        // and several commas: validate and save must refuse each one.
        for (const char* typed : {"999999999999999", "99999999999999999999", "12.345,67", "1,2,3"}) {
            const std::string what = b.name + " \"" + typed + "\"";
            SettingsValues v = valid(db());
            b.tick(v);
            b.box(v) = QString::fromUtf8(typed);
            // validate reports the bad amount, and save throws instead of returning.
            EXPECT_EQ(SettingsForm::validate(v), txt::ValorInvalido) << what;
            EXPECT_ANY_THROW(SettingsForm::save(session(), v)) << what;
            const db::Row after = row();
            // After the failed save, every column must still equal its value in the snapshot.
            for (int i = 0; i < before.size(); ++i)
                EXPECT_TRUE(before.at(i) == after.at(i))
                    << what << ": " << before.columnName(i).toStdString() << " was \""
                    << before.at(i).toText().toStdString() << "\", is \"" << after.at(i).toText().toStdString() << "\"";
        }
        SettingsValues v = valid(db());
        b.tick(v);
        // The widest accepted text is stored as largestValue, and load() shows exactly the same
        // text again.
        b.box(v) = b.largest;
        ASSERT_EQ(SettingsForm::validate(v), 0) << b.name;
        ASSERT_FALSE(SettingsForm::save(session(), v));
        EXPECT_EQ(row().money(b.column), b.largestValue) << b.name;
        SettingsValues shown = SettingsForm::load(db());
        EXPECT_EQ(b.box(shown), b.largest) << b.name;
        // Puts the starting values back, with compensatory interest zeroed, before the next box
        // takes its snapshot.
        SetupRow::write(db(), {{"FR", "P"}, {"FRPerc", Money::fromUnits(10)}, {"txJuroMora", Money::fromUnits(4)},
                               {"txJuroComp", Money()}, {"TipoPenaliz", "F"}, {"PenasPecVFixo", Money::fromUnits(25)}});
    }
    // Leaving the fixed-value box refuses these too, already at the box.
    for (const char* refused : {"999999999999999", "12.345,67", "\xEF\xBC\x95"})
        EXPECT_EQ(SettingsForm::fixedValueOnLeave(QString::fromUtf8(refused)), std::nullopt) << refused;

    // Stored values wider than their masks, or negative, are saved again as
    // they are; the fixed value shows as typed, "12,5".
    SetupRow::write(db(), {{"FRPerc", Money::fromCents(12345)}, {"txJuroMora", Money::fromUnits(-5)},
                           {"PenasPecVFixo", Money::fromCents(1250)}});
    // Values beyond their masks: 123.45 for a one-decimal, two-digit percentage box, a negative
    // rate, and 12.50.
    const db::Row wide = row();
    const SettingsValues v = SettingsForm::load(db());
    // The percentage and rate are shown without the mask, as "123,45" and "-5".
    EXPECT_EQ(v.frPerc, QStringLiteral("123,45"));
    EXPECT_EQ(v.txJurosMora, QStringLiteral("-5"));
    EXPECT_EQ(v.pecValorFixo, QStringLiteral("12,5"));
    // validate passes these loaded texts, although fixedValueOnLeave refuses "-5" when it is
    // typed.
    ASSERT_EQ(SettingsForm::validate(v), 0);
    ASSERT_FALSE(SettingsForm::save(session(), v));
    const db::Row again = row();
    // Compared as Money, each of the three columns comes back equal.
    for (const char* column : {"FRPerc", "txJuroMora", "PenasPecVFixo"})
        EXPECT_EQ(wide.money(QString::fromLatin1(column)), again.money(QString::fromLatin1(column))) << column;
}
