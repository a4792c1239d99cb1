/*
 * Tests CondominiumRecord, which checks a condominium form, saves it with its row of document
 * counters, shows a stored row back into a form and clears a form from the settings row. validate
 * returns a Refusal whose textId is 0 when the form passes. When required fields are missing, the
 * Refusal names the field to focus. save writes the condominium and its TContador row so that a
 * failure in either leaves neither changed. Masked boxes use underscores for empty positions, and
 * the tests trace how those texts become stored values and back, with the map link and the
 * password protection tested on their own.
 */
#include "CondominiumFixtures.h"
#include "condominiums/CondominiumRecord.h"
#include "condominiums/TaxOfficePassword.h"
#include "core/TextIds.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::condominiums;
using records::Mode;

namespace {

class CondominiumRecordTest : public test::EngineTest {
protected:
    // read returns an optional row; this helper dereferences it and so assumes the condominium
    // exists.
    db::Row row(const QString& code) { return *CondominiumRecord::read(db(), code); }
    // Reduces a Refusal to its text id so cases can compare against the txt constants, 0 meaning
    // accepted.
    int validate(const CondominiumForm& f, Mode mode = Mode::Insert)
    {
        return CondominiumRecord::validate(db(), mode, f).textId;
    }
};

} // namespace

TEST_P(CondominiumRecordTest, ChecksRunInOrderWithTheirTexts)
{
    // X1 Existente is stored first so the repeated-code and repeated-name cases have something to
    // collide with.
    test::addCondominium(db(), QStringLiteral("X1"), QStringLiteral("Existente"));
    const struct {
        const char* what;
        std::function<void(CondominiumForm&)> change;
        int text;
    } cases[] = {
        {"valid", [](CondominiumForm&) {}, 0},
        {"no name", [](CondominiumForm& f) { f.nome = QStringLiteral("  "); }, txt::OsCamposObrigatoriosNaoEstaoTodos},
        {"only the issue day missing", [](CondominiumForm& f) { f.emisAviso = QStringLiteral("__"); },
         txt::OsCamposObrigatoriosNaoEstaoTodos},
        {"no periodicity", [](CondominiumForm& f) { f.pagFR = -1; }, txt::OsCamposObrigatoriosNaoEstaoTodos},
        {"no year", [](CondominiumForm& f) { f.exercicio = QStringLiteral("____"); },
         txt::OsCamposObrigatoriosNaoEstaoTodos},
        {"percentage empty", [](CondominiumForm& f) { f.frPerc = QStringLiteral("__,__"); }, txt::APercentagemDoFREDe},
        {"manual needs no percentage",
         [](CondominiumForm& f) {
             f.fr = 1;
             f.frPerc = QStringLiteral("__,__");
         },
         0},
        {"issue day 29", [](CondominiumForm& f) { f.emisAviso = QStringLiteral("29"); }, txt::OCampoDiaEmissaoAvisoTem},
        {"issue day 0", [](CondominiumForm& f) { f.emisAviso = QStringLiteral("0_"); }, txt::OCampoDiaEmissaoAvisoTem},
        {"issue day 28", [](CondominiumForm& f) { f.emisAviso = QStringLiteral("28"); }, 0},
        {"year 1979", [](CondominiumForm& f) { f.exercicio = QStringLiteral("1979"); }, txt::ExercicioInvalido},
        {"year 2200", [](CondominiumForm& f) { f.exercicio = QStringLiteral("2200"); }, txt::ExercicioInvalido},
        {"construction date 31-02", [](CondominiumForm& f) { f.dtConstrucao = QStringLiteral("31-02-2020"); },
         txt::DataInvalida},
        {"land-tax value", [](CondominiumForm& f) { f.valorMatricial = QStringLiteral("12a"); }, txt::ValorInvalido},
        {"repeated code", [](CondominiumForm& f) { f.codigo = QStringLiteral("X1 "); },
         txt::CodigoJaExistenteNaoEPermitido},
        {"repeated name", [](CondominiumForm& f) { f.nome = QStringLiteral("existente"); },
         txt::NomeJaExistenteNaoEPermitido},
    };
    // Each case starts from a fresh valid form and changes one thing, so the expected text belongs
    // to that change alone. The cases show that blanks are trimmed ("  " counts as no name, "X1 "
    // repeats X1) and names compare without case. "__" and "____" count as empty masks. The issue
    // day must lie in 1–28, and 1979 and 2200 are refused as years. A manual reserve fund needs no
    // percentage.
    for (const auto& c : cases) {
        CondominiumForm f = test::validForm(QStringLiteral("N1"), QStringLiteral("Novo"));
        c.change(f);
        EXPECT_EQ(validate(f), c.text) << c.what;
    }
    // checkExercicio on its own accepts an empty year; a missing year is reported by the
    // required-fields check instead.
    EXPECT_EQ(CondominiumRecord::checkExercicio(QStringLiteral("1979")).textId, txt::ExercicioInvalido);
    EXPECT_EQ(CondominiumRecord::checkExercicio(QStringLiteral("____")).textId, 0);
}

TEST_P(CondominiumRecordTest, MissingRequiredFieldsFocusTheFirstOneEmpty)
{
    const struct {
        const char* what;
        std::function<void(CondominiumForm&)> change;
        condominiums::Field field;
    } cases[] = {
        {"code and name", [](CondominiumForm& f) { f.codigo = f.nome = QStringLiteral(" "); }, condominiums::Field::Codigo},
        {"name and due days",
         [](CondominiumForm& f) {
             f.nome.clear();
             f.diaVenc = QStringLiteral("___");
         },
         condominiums::Field::Nome},
        {"year", [](CondominiumForm& f) { f.exercicio = QStringLiteral("____"); }, condominiums::Field::Exercicio},
        {"reserve-fund kind", [](CondominiumForm& f) { f.fr = -1; }, condominiums::Field::FR},
        {"issue day", [](CondominiumForm& f) { f.emisAviso = QStringLiteral("__"); }, condominiums::Field::EmisAviso},
        {"due days and a periodicity",
         [](CondominiumForm& f) {
             f.diaVenc = QStringLiteral("___");
             f.pagFR = -1;
         },
         condominiums::Field::DiaVenc},
        {"both periodicities",
         [](CondominiumForm& f) {
             f.pagOrcamento = -1;
             f.pagFR = -1;
         },
         condominiums::Field::PagOrcamento},
        {"reserve-fund periodicity", [](CondominiumForm& f) { f.pagFR = -1; }, condominiums::Field::PagFR},
    };
    // When several required fields are empty the focus goes to the first one checked: code before
    // name, name before due days, due days before reserve-fund periodicity, and budget periodicity
    // before reserve-fund periodicity.
    for (const auto& c : cases) {
        CondominiumForm f = test::validForm(QStringLiteral("N1"), QStringLiteral("Novo"));
        c.change(f);
        const Refusal r = CondominiumRecord::validate(db(), Mode::Insert, f);
        EXPECT_EQ(r.textId, txt::OsCamposObrigatoriosNaoEstaoTodos) << c.what;
        EXPECT_TRUE(r.focuses(c.field)) << c.what << ": field " << r.field;
    }
}

TEST_P(CondominiumRecordTest, InsertWritesTheCondominiumAndItsCounterRowTogether)
{
    test::addUser(db(), QStringLiteral("7"), QStringLiteral("Ana Gestora"), 1);
    // Code and name carry surrounding blanks and the manager a trailing one, to show all three are
    // trimmed before storing and lookup.
    CondominiumForm f = test::validForm(QStringLiteral(" C1 "), QStringLiteral(" Sol Nascente "));
    f.frPerc = QStringLiteral("5_,__");
    f.gestor = QStringLiteral("Ana Gestora ");
    f.dtAdmissao = QStringLiteral("01-03-2020");
    f.valorMatricial = QStringLiteral("1234.56");
    f.senhaFinancas = QStringLiteral("segredo");
    // Counter boxes typed on insertion seed the new TContador row; counters left alone start at 0,
    // as NCredito shows.
    f.counter(ContadorRecibo).text = QStringLiteral("100");
    f.counter(ContadorAviso).text = QStringLiteral("7");
    ASSERT_TRUE(CondominiumRecord::save(session(), Mode::Insert, f).isDone());

    const db::Row r = row(QStringLiteral("C1"));
    EXPECT_EQ(r.text(u"Nome"), QStringLiteral("Sol Nascente"));
    // A new condominium is stored in state 1.
    EXPECT_EQ(r.text(u"Estado"), QStringLiteral("1"));
    // The percentage box "5_,__" is stored as 50, the percentage kind of reserve fund (fr 0) as
    // "P", and periodicity index 1 as 2.
    EXPECT_EQ(r.money(u"FRPerc"), Money::fromUnits(50));
    EXPECT_EQ(r.text(u"FR"), QStringLiteral("P"));
    EXPECT_EQ(r.integer(u"DiaEmisAviso"), 5);
    EXPECT_EQ(r.integer(u"DiaVenc"), 8);
    EXPECT_EQ(r.integer(u"PagFR"), 2);
    // The manager is stored as the code of the user whose name matches, 7 here.
    EXPECT_EQ(r.text(u"CodGestor"), QStringLiteral("7"));
    EXPECT_EQ(r.date(u"DtAdmissao"), QDate(2020, 3, 1));
    EXPECT_TRUE(r.isNull(u"DtConstrucao"));
    // A dot is accepted as the decimal separator of the land-tax value: "1234.56" becomes 123456
    // cents.
    EXPECT_EQ(r.money(u"ValorMatricial"), Money::fromCents(123456));
    // The password is not stored in clear; recover with the install's database password gives it
    // back.
    const QString stored = r.text(u"Senha_Financas");
    EXPECT_FALSE(stored.contains(QStringLiteral("segredo")));
    EXPECT_EQ(taxoffice::recover(stored, session().install.databasePassword), QStringLiteral("segredo"));
    // Its totals are those of no zones and no fractions: every one shows 0.
    const CondominiumForm shown = CondominiumRecord::show(db(), r, CondominiumForm{});
    EXPECT_EQ(shown.nFraccoes, QStringLiteral("0"));
    EXPECT_EQ(shown.permilagem, Money().format(3, false));

    const auto counters = db().queryOne(QStringLiteral("SELECT * FROM TContador WHERE CodCondominio = 'C1'"));
    ASSERT_TRUE(counters);
    EXPECT_EQ(counters->integer(u"NRecibo"), 100);
    EXPECT_EQ(counters->integer(u"NAviso"), 7);
    EXPECT_EQ(counters->integer(u"NCredito"), 0);
}

TEST_P(CondominiumRecordTest, ManualReserveFundAndUnknownManagerStoreZeros)
{
    CondominiumForm f = test::validForm(QStringLiteral("C2"), QStringLiteral("Lua"));
    f.fr = 1;
    f.frPerc = QStringLiteral("12,00");
    f.gestor = QStringLiteral("Ninguém");
    ASSERT_TRUE(CondominiumRecord::save(session(), Mode::Insert, f).isDone());
    const db::Row r = row(QStringLiteral("C2"));
    // A manual reserve fund stores FR "M" and a zero percentage even though 12,00 was typed, and a
    // manager name with no matching user stores code "0".
    EXPECT_EQ(r.text(u"FR"), QStringLiteral("M"));
    EXPECT_EQ(r.money(u"FRPerc"), Money());
    EXPECT_EQ(r.text(u"CodGestor"), QStringLiteral("0"));
}

TEST_P(CondominiumRecordTest, ExpenseAndRevenueCountersLockByTheDocumentsOfTheirOwnKind)
{
    ASSERT_TRUE(CondominiumRecord::save(session(), Mode::Insert, test::validForm(QStringLiteral("C4"), QStringLiteral("Rio")))
                    .isDone());
    // A revenue (E true) that also carries an expense number: the expense
    // sequence has no document yet, for the counter boxes as for numbering.
    test::RowBuilder(QStringLiteral("TDespesa"))
        .set(QStringLiteral("CodCondominio"), QStringLiteral("C4"))
        .set(QStringLiteral("E"), true)
        .set(QStringLiteral("NReceita"), 2)
        .set(QStringLiteral("NDespesa"), 5)
        .insert(db(), QStringLiteral("CodDespesa"));
    // highestStoredNumber counts a TDespesa row by its E flag: this revenue carries NDespesa 5,
    // yet the expense sequence still has no number.
    EXPECT_FALSE(highestStoredNumber(db(), ContadorDespesa, QStringLiteral("C4")));
    EXPECT_EQ(highestStoredNumber(db(), ContadorReceita, QStringLiteral("C4")), 2);
    CondominiumForm shown = CondominiumRecord::show(db(), row(QStringLiteral("C4")), CondominiumForm{});
    // A counter box is editable only while its sequence has no document, so the expense box is
    // open and the revenue box is locked.
    EXPECT_TRUE(shown.counter(ContadorDespesa).enabled);
    EXPECT_FALSE(shown.counter(ContadorReceita).enabled);

    // The first expense of the sequence is numbered from the counter set in the record.
    shown.counter(ContadorDespesa).text = QStringLiteral("40");
    ASSERT_TRUE(CondominiumRecord::save(session(), Mode::Alter, shown).isDone());
    // incrementaContador runs inside a transaction with a workstation log and returns the counter
    // plus one: 40 set in the record gives 41.
    db::Transaction tx(db());
    const WorkstationLog log(session());
    EXPECT_EQ(Numbering(db(), log).incrementaContador(ContadorDespesa, QStringLiteral("C4")),
              41);
}

TEST_P(CondominiumRecordTest, AlterationKeepsCountersOfIssuedDocumentsAndThePasswordWhenNoneTyped)
{
    CondominiumForm f = test::validForm(QStringLiteral("C3"), QStringLiteral("Mar"));
    f.senhaFinancas = QStringLiteral("primeira");
    ASSERT_TRUE(CondominiumRecord::save(session(), Mode::Insert, f).isDone());
    // The receipt counter is raised to 4 and a receipt numbered 4 is added, so the receipt
    // sequence now has a document.
    db().exec(QStringLiteral("UPDATE TContador SET NRecibo = 4 WHERE CodCondominio = 'C3'"));
    test::addReceipt(db(), QStringLiteral("C3"), {.numero = 4});

    CondominiumForm shown = CondominiumRecord::show(db(), row(QStringLiteral("C3")), CondominiumForm{});
    // show leaves the password box empty, so an alteration saved with it empty must keep the
    // stored password.
    EXPECT_TRUE(shown.senhaFinancas.isEmpty());
    EXPECT_FALSE(shown.counter(ContadorRecibo).enabled);
    EXPECT_TRUE(shown.counter(ContadorAviso).enabled);
    shown.nome = QStringLiteral("Mar Azul");
    shown.counter(ContadorRecibo) = {QStringLiteral("99"), true}; // a stale form: the receipt exists now
    shown.counter(ContadorAviso).text = QStringLiteral("50");
    // Saving leaves the receipt counter alone because a receipt exists, whatever the form says,
    // while the notice counter, with no notice issued, takes 50.
    ASSERT_TRUE(CondominiumRecord::save(session(), Mode::Alter, shown).isDone());

    const db::Row r = row(QStringLiteral("C3"));
    EXPECT_EQ(r.text(u"Nome"), QStringLiteral("Mar Azul"));
    EXPECT_EQ(taxoffice::recover(r.text(u"Senha_Financas"), session().install.databasePassword), QStringLiteral("primeira"));
    const auto counters = *db().queryOne(QStringLiteral("SELECT * FROM TContador WHERE CodCondominio = 'C3'"));
    EXPECT_EQ(counters.integer(u"NRecibo"), 4);
    EXPECT_EQ(counters.integer(u"NAviso"), 50);

    // Altering a condominium deleted meanwhile is refused with a text id rather than throwing.
    db().exec(QStringLiteral("DELETE FROM TCondominio WHERE CodCondominio = 'C3'"));
    EXPECT_EQ(CondominiumRecord::save(session(), Mode::Alter, shown).refusal.textId, txt::CondominioInexistente_10446);
}

TEST_P(CondominiumRecordTest, FailureInTheMiddleOfASaveKeepsNothing)
{
    // failOn makes writes of the given timing fail on a table; stopFailing removes that again so
    // the following save can succeed.
    const auto failOn = [this](const QString& when, const QString& table) { test::failOn(db(), when, table); };
    const auto dropTrigger = [this](const QString& table) { test::stopFailing(db(), table); };

    // Insertion: the counter row is written first, the condominium fails.
    failOn(QStringLiteral("BEFORE INSERT"), QStringLiteral("TCondominio"));
    // The save throws, and the counter row written before the failing condominium insert is gone
    // too, so both writes stand or fall together.
    EXPECT_ANY_THROW(CondominiumRecord::save(session(), Mode::Insert, test::validForm(QStringLiteral("F1"), QStringLiteral("Falha"))));
    EXPECT_FALSE(db().queryOne(QStringLiteral("SELECT * FROM TContador WHERE CodCondominio = 'F1'")));
    EXPECT_FALSE(CondominiumRecord::read(db(), QStringLiteral("F1")));
    dropTrigger(QStringLiteral("TCondominio"));

    // Alteration: the condominium is rewritten, then the counter row fails.
    ASSERT_TRUE(CondominiumRecord::save(session(), Mode::Insert, test::validForm(QStringLiteral("F1"), QStringLiteral("Falha"))).isDone());
    failOn(QStringLiteral("BEFORE UPDATE"), QStringLiteral("TContador"));
    CondominiumForm f = CondominiumRecord::show(db(), row(QStringLiteral("F1")), CondominiumForm{});
    f.nome = QStringLiteral("Meio alterado");
    f.counter(ContadorAviso).text = QStringLiteral("9");
    // The name change written before the counter update failed is undone, leaving Falha.
    EXPECT_ANY_THROW(CondominiumRecord::save(session(), Mode::Alter, f));
    EXPECT_EQ(row(QStringLiteral("F1")).text(u"Nome"), QStringLiteral("Falha"));
    dropTrigger(QStringLiteral("TContador"));
}

TEST_P(CondominiumRecordTest, ShowingFillsMaskedBoxesAndClearingPresetsTheSettings)
{
    // The settings give a manual reserve fund, issue day 5, a fixed-value penalty of 12,50 and no
    // overdue-day count.
    SetupRow::write(db(), {{QStringLiteral("FR"), QStringLiteral("M")}, {QStringLiteral("DiaEmissao"), 5},
                           {QStringLiteral("TipoPenaliz"), QStringLiteral("F")},
                           {QStringLiteral("PenasPecVFixo"), Money::fromCents(1250)},
                           {QStringLiteral("NDiasAtraso"), db::Value()}});
    CondominiumForm f = test::validForm(QStringLiteral("S1"), QStringLiteral("Serra"));
    f.latitude = QStringLiteral("38.7");
    f.counter(ContadorAviso).text = QStringLiteral("3");
    // Clearing with the true flag presets reserve fund, issue day and penalty from the settings
    // row, empties the percentage mask and the name, and unsets budget periodicity; latitude and
    // counter texts stay as they were.
    CondominiumRecord::clear(f, SetupRow::read(db()), true);
    EXPECT_EQ(f.fr, 1);
    EXPECT_EQ(f.frPerc, QStringLiteral("__,__"));
    EXPECT_EQ(f.emisAviso, QStringLiteral("5_"));
    EXPECT_EQ(f.diaVenc, QStringLiteral("8__"));
    EXPECT_EQ(f.pagOrcamento, -1);
    EXPECT_TRUE(f.nome.isEmpty());
    EXPECT_EQ(f.latitude, QStringLiteral("38.7")); // not touched by clearing
    EXPECT_EQ(f.counter(ContadorAviso).text, QStringLiteral("3"));
    EXPECT_TRUE(f.penalty.penasPec);
    EXPECT_EQ(f.penalty.kind, PenaltyKind::FixedValue);
    // 1250 cents shows as "12,5", and a null overdue-day count as "__0".
    EXPECT_EQ(f.penalty.valorFixo, QStringLiteral("12,5"));
    EXPECT_EQ(f.penalty.nDiasAtraso, QStringLiteral("__0"));

    test::addCondominium(db(), QStringLiteral("S2"), QStringLiteral("Serra Alta"));
    // S2's row holds an issue day, a null due day, a 5,50 percentage, a null latitude and a
    // protected password.
    db().exec(QStringLiteral("UPDATE TCondominio SET DiaEmisAviso = 5, DiaVenc = NULL, FR = 'P', FRPerc = ?, Latitude = NULL, "
                             "Senha_Financas = 'enc1$x$y' WHERE CodCondominio = 'S2'"),
              {Money::fromCents(550)});
    CondominiumForm typed = f;
    typed.senhaFinancas = QStringLiteral("escrita noutro");
    // show writes the row's values over the form passed in: the null due day becomes the empty
    // mask "___", the null latitude clears the typed 38.7, 5,50 fills the mask as "05,50", and the
    // typed password is cleared.
    const CondominiumForm shown = CondominiumRecord::show(db(), row(QStringLiteral("S2")), typed);
    EXPECT_EQ(shown.emisAviso, QStringLiteral("5_"));
    EXPECT_EQ(shown.frPerc, QStringLiteral("05,50"));
    EXPECT_EQ(shown.exercicio, QStringLiteral("2024"));
    EXPECT_EQ(shown.diaVenc, QStringLiteral("___"));
    EXPECT_TRUE(shown.latitude.isEmpty());
    EXPECT_TRUE(shown.senhaFinancas.isEmpty());
    EXPECT_EQ(shown.estado, 1);
}

LUMIRO_BOTH_ENGINES(CondominiumRecordTest);

TEST(CondominiumMap, OnlyDecimalCoordinatesMakeAnAddress)
{
    // A comma decimal separator is turned into a dot, and latitude and longitude go into one q
    // parameter joined by an encoded comma.
    const auto url = CondominiumRecord::mapUrl(QStringLiteral("38,7223"), QStringLiteral("-9.1393"));
    ASSERT_TRUE(url);
    EXPECT_EQ(url->path(), QStringLiteral("/maps"));
    EXPECT_EQ(url->query(QUrl::FullyEncoded), QStringLiteral("q=38.7223%2C-9.1393"));
    // Refused: non-numeric text, latitude 91, longitude 181, extra characters after a number, an
    // empty value and degrees-minutes notation.
    for (const auto& [lat, lon] : std::vector<std::pair<QString, QString>>{
             {"38.7", "x"}, {"91", "0"}, {"0", "181"}, {"38.7&q=evil", "1"}, {"", "1"}, {"38°42'N", "9"}})
        EXPECT_FALSE(CondominiumRecord::mapUrl(lat, lon)) << lat.toStdString() << " " << lon.toStdString();
}

TEST(TaxOfficePassword, ProtectedWithARandomIvAndOnlyTheKeyOpensIt)
{
    // Protecting the same text twice with the same key gives two different values, both starting
    // with enc1$.
    const QString a = taxoffice::protect(QStringLiteral("Ç segredo"), QStringLiteral("db-pass"));
    const QString b = taxoffice::protect(QStringLiteral("Ç segredo"), QStringLiteral("db-pass"));
    EXPECT_TRUE(a.startsWith(QStringLiteral("enc1$")));
    EXPECT_NE(a, b);
    EXPECT_EQ(taxoffice::recover(a, QStringLiteral("db-pass")), QStringLiteral("Ç segredo"));
    // A wrong key does not give the text back, and a value not in the enc1$ form gives no result
    // at all.
    EXPECT_NE(taxoffice::recover(a, QStringLiteral("other")), QStringLiteral("Ç segredo"));
    EXPECT_FALSE(taxoffice::recover(QStringLiteral("in clear"), QStringLiteral("db-pass")));
}
