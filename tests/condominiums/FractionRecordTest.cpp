/*
 * Tests the fraction record in four areas: the per-box checks of FractionRecord, the
 * validate/save/read/show round trip, the resolution of named rows, and FractionDeletion. It also
 * checks that saves and deletions keep the zone and condominium totals exactly as activation
 * computes them. The fixture seeds condominiums A1 and B1 in state "1", zones Y and Z in A1, a
 * zone of B1 that is also named "Bloco Y", and one payer. insert() runs validate and then save,
 * the way the window does. Rows are read back by key through the helpers.
 */
#include "CondominiumFixtures.h"
#include "condominiums/CondominiumState.h"
#include "condominiums/FractionRecord.h"
#include "core/TextIds.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::condominiums;

namespace {

// Zone keys and the owner key are kept as fields so each test can build forms against them.
class FractionRecordTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Um"), QStringLiteral("1"));
        test::addCondominium(db(), QStringLiteral("B1"), QStringLiteral("Dois"), QStringLiteral("1"));
        zonaY_ = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Bloco Y"));
        zonaZ_ = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Bloco Z"));
        // The name repeats zone Y of A1, so zone checks can only tell the two apart by
        // condominium.
        zonaB_ = test::addZone(db(), QStringLiteral("B1"), QStringLiteral("Bloco Y"));
        dono_ = test::addPayer(db(), QStringLiteral("Ana Lima"));
    }
    // A form that passes every check.
    FractionForm form(const QString& code, std::int64_t zone, const QString& permilagem)
    {
        // Starting from cleared() leaves every box the test does not set at its default; the
        // defaults are what the stored row later shows for them.
        FractionForm f = FractionRecord::cleared();
        f.codigo = code;
        f.nome = QStringLiteral("Fracção ") + code.trimmed();
        f.zona = {zone, {}};
        // The name box is read from the database so it agrees with the key. A key paired with a
        // name that does not match is refused, as SaveChecksInOrder shows.
        f.zona.name = db().scalar(QStringLiteral("SELECT Nome FROM TZona WHERE CodZona = ?"), {zone}).toText();
        f.proprietario = {dono_, QStringLiteral("Ana Lima")};
        f.permilagem = permilagem;
        return f;
    }
    // Returns 0 when validate passes and the save is done; otherwise it returns the refusal's text
    // id.
    int insert(const QString& condominium, FractionForm f)
    {
        // validate may rewrite the form: it fills resolved keys and names and derives tenant
        // shares. The copy taken by value is saved afterwards, so save sees those changes.
        if (const FractionRefusal r = FractionRecord::validate(db(), condominium, records::Mode::Insert, f))
            return r.textId;
        return FractionRecord::save(session(), condominium, records::Mode::Insert, f).refusal.textId;
    }
    db::Row zone(std::int64_t id)
    {
        return *db().queryOne(QStringLiteral("SELECT * FROM TZona WHERE CodZona = ?"), {id});
    }
    db::Row condominium(const QString& code)
    {
        return *db().queryOne(QStringLiteral("SELECT * FROM TCondominio WHERE CodCondominio = ?"), {code});
    }
    std::int64_t count(const QString& table)
    {
        // Builds the query by splicing the table name into the text, so it is called only with
        // literal table names.
        return db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
    }

    std::int64_t zonaY_ = 0, zonaZ_ = 0, zonaB_ = 0, dono_ = 0;
};

} // namespace

// A plain test with no database. Each check takes the text as the user left it in the box and may
// rewrite it in place.
TEST(FractionRecordRules, PerMilleSharesAndAmountsAsTheBoxesAreLeft)
{
    // The code is trimmed and right-justified to four characters: " 7 " becomes "   7". A
    // four-character code is left as it is.
    EXPECT_EQ(FractionRecord::key(QStringLiteral(" 7 ")), QStringLiteral("   7"));
    EXPECT_EQ(FractionRecord::key(QStringLiteral("A12B")), QStringLiteral("A12B"));

    // Each row gives the typed per-mille, the expected refusal, the text left in the box, and the
    // votes box, which starts as "___". On success, votos holds the integer part padded with
    // underscores to three: "12,5" gives "_12" and empty gives "0" with "__0". On refusal the box
    // is cleared and votos stays "___".
    const struct {
        const char* typed;
        int refusal;
        const char* left;
        const char* votos;
    } perMille[] = {
        {"12,5", 0, "12,5", "_12"},
        {"", 0, "0", "__0"},
        {"999,99", 0, "999,99", "999"},
        {"1000", txt::ValorInvalido, "", "___"},
        {"12,5,1", txt::ValorInvalido, "", "___"},
        {"-3", txt::ValorInvalido, "", "___"},
    };
    for (const auto& c : perMille) {
        QString text = QString::fromUtf8(c.typed);
        QString votos = QStringLiteral("___");
        EXPECT_EQ(FractionRecord::checkPermilagem(text, votos).textId, c.refusal) << c.typed;
        EXPECT_EQ(text, QString::fromUtf8(c.left)) << c.typed;
        EXPECT_EQ(votos, QString::fromUtf8(c.votos)) << c.typed;
    }

    QString tenant;
    // The tenant share is 100 minus the owner share, padded to three: "60_" gives "_40" and "100"
    // gives "__0".
    EXPECT_FALSE(FractionRecord::checkOwnerShare(QStringLiteral("60_"), tenant, Share::Seguro));
    EXPECT_EQ(tenant, QStringLiteral("_40"));
    EXPECT_FALSE(FractionRecord::checkOwnerShare(QStringLiteral("100"), tenant, Share::Orcamento));
    EXPECT_EQ(tenant, QStringLiteral("__0"));
    // 101 is over 100, so it is refused, and the focus goes to the owner's box for that kind of
    // share.
    const FractionRefusal over = FractionRecord::checkOwnerShare(QStringLiteral("101"), tenant, Share::Extraordinarias);
    EXPECT_EQ(over.textId, txt::ValorInvalido);
    EXPECT_TRUE(over.focuses(FractionField::PropExtr));

    // A dot decimal is accepted and rewritten with a comma. Text that is no number is refused and
    // the box is cleared.
    QString quota = QStringLiteral("12.5");
    EXPECT_FALSE(FractionRecord::checkQuota(quota, Quota::FundoReserva));
    EXPECT_EQ(quota, QStringLiteral("12,5"));
    quota = QStringLiteral("1a");
    EXPECT_TRUE(FractionRecord::checkQuota(quota, Quota::FundoReserva).focuses(FractionField::QuotaFR));
    EXPECT_TRUE(quota.isEmpty());
    // An auxiliary key is read as the per-mille is: a text that is no number
    // is refused, never stored as 0; an empty one becomes "0".
    QString aux = QStringLiteral("x");
    EXPECT_TRUE(FractionRecord::checkAux(aux, FractionField::PermilagemAux2).focuses(FractionField::PermilagemAux2));
    EXPECT_TRUE(aux.isEmpty());
    EXPECT_FALSE(FractionRecord::checkAux(aux, FractionField::PermilagemAux2));
    EXPECT_EQ(aux, QStringLiteral("0"));
    // The capital and the premium fail with different texts. A blank premium is accepted.
    EXPECT_EQ(FractionRecord::checkCapitalIndivid(QStringLiteral("abc")).textId, txt::DadosInvalidos);
    EXPECT_EQ(FractionRecord::checkPremio(QStringLiteral("abc")).textId, txt::PremioInvalido);
    EXPECT_FALSE(FractionRecord::checkPremio(QStringLiteral("  ")));
    // 31 February is refused. The mask's blank placeholder counts as no date and passes.
    EXPECT_EQ(FractionRecord::checkDate(QStringLiteral("31-02-2024"), FractionField::DtInicioContenc).textId,
              txt::DataInvalida);
    EXPECT_FALSE(FractionRecord::checkDate(QStringLiteral("__-__-____"), FractionField::DtInicioContenc));

    // In Manual mode applyUpdateMode keeps the typed quota. In Automatica mode it resets the quota
    // to "0".
    FractionForm f;
    f.quotaOf(Quota::Orcamento) = QStringLiteral("120,00");
    f.updateModeOf(Quota::Orcamento) = Manual;
    FractionRecord::applyUpdateMode(f, Quota::Orcamento);
    EXPECT_EQ(f.quotaOf(Quota::Orcamento), QStringLiteral("120,00"));
    f.updateModeOf(Quota::Orcamento) = Automatica;
    FractionRecord::applyUpdateMode(f, Quota::Orcamento);
    EXPECT_EQ(f.quotaOf(Quota::Orcamento), QStringLiteral("0"));

    // The optional capital question: collective, above 0, below the
    // mandatory capital in whole euros.
    f.seguro = Colectivo;
    // Mandatory capital is 50000,00. 0 and empty never ask, and 40000,00 and 49999,99 do. 50000,50
    // counts as 50000 in whole euros, which is not below 50000, so it does not ask.
    f.capObrigat = QStringLiteral("50000,00");
    for (const auto& [typed, asks] : {std::pair{"0", false}, std::pair{"", false}, std::pair{"40000,00", true},
                                      std::pair{"49999,99", true}, std::pair{"50000,50", false}}) {
        f.capPagar = QString::fromUtf8(typed);
        EXPECT_EQ(FractionRecord::asksOptionalCapital(f), asks) << typed;
    }
    // The same amount under individual insurance never asks.
    f.capPagar = QStringLiteral("40000,00");
    f.seguro = Individual;
    EXPECT_FALSE(FractionRecord::asksOptionalCapital(f));
}

TEST_P(FractionRecordTest, CodesAreRightJustifiedAndUniquePerCondominium)
{
    EXPECT_EQ(insert(QStringLiteral("A1"), form(QStringLiteral("7"), zonaY_, QStringLiteral("12,5"))), 0);
    // read applies the same key rule, so " 7" finds the stored "   7".
    const auto row = FractionRecord::read(db(), QStringLiteral("A1"), QStringLiteral(" 7"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(u"CodFraccao"), QStringLiteral("   7"));
    EXPECT_EQ(row->text(u"CodCondominio"), QStringLiteral("A1"));

    EXPECT_EQ(FractionRecord::checkCode(db(), QStringLiteral("A1"), QStringLiteral("7")).textId,
              txt::CodigoJaExistenteNaoEPermitido);
    // "7 " trims to the code already stored and is refused before the save.
    EXPECT_EQ(insert(QStringLiteral("A1"), form(QStringLiteral("7 "), zonaZ_, QStringLiteral("10"))),
              txt::CodigoJaExistenteNaoEPermitido);
    // Past the checks (another workstation was faster): refused, not failed.
    EXPECT_EQ(FractionRecord::save(session(), QStringLiteral("A1"), records::Mode::Insert,
                                   form(QStringLiteral("7"), zonaZ_, QStringLiteral("10"))),
              records::Result::refused({txt::CodigoJaExistenteNaoEPermitido, FractionField::Codigo}));
    // Codes are unique only within a condominium: B1 may also have a 7.
    EXPECT_FALSE(FractionRecord::checkCode(db(), QStringLiteral("B1"), QStringLiteral("7")));
    EXPECT_EQ(insert(QStringLiteral("B1"), form(QStringLiteral("7"), zonaB_, QStringLiteral("10"))), 0);
    EXPECT_EQ(count(QStringLiteral("TFraccao")), 2);
}

TEST_P(FractionRecordTest, SaveChecksInOrder)
{
    FractionForm f = form(QStringLiteral("1"), zonaY_, QStringLiteral("100"));
    // With no zone, the refusal is the text listing the required boxes.
    f.zona = {};
    EXPECT_EQ(FractionRecord::validate(db(), QStringLiteral("A1"), records::Mode::Insert, f).textId,
              txt::FraccaoDescricaoZonaPermilagemE);
    // Whichever required box is empty, the focus goes to the code box.
    const std::function<void(FractionForm&)> required[] = {
        [](FractionForm& g) { g.codigo = g.nome = QString(); },
        [](FractionForm& g) { g.nome = QStringLiteral(" "); g.proprietario = {}; },
        [](FractionForm& g) { g.zona = {}; g.permilagem.clear(); },
        [](FractionForm& g) { g.permilagem.clear(); g.proprietario = {}; },
        [](FractionForm& g) { g.proprietario = {}; },
    };
    // Every variant empties different required boxes, yet the focus always lands on the code box.
    for (const auto& change : required) {
        FractionForm g = form(QStringLiteral("1"), zonaY_, QStringLiteral("100"));
        change(g);
        const FractionRefusal r = FractionRecord::validate(db(), QStringLiteral("A1"), records::Mode::Insert, g);
        EXPECT_EQ(r.textId, txt::FraccaoDescricaoZonaPermilagemE);
        EXPECT_TRUE(r.focuses(FractionField::Codigo)) << "field " << r.field;
    }

    // A zone of another condominium is no zone of this one.
    f = form(QStringLiteral("1"), zonaY_, QStringLiteral("100"));
    // The key belongs to B1's zone, so the zone is refused for A1 and validate clears both key and
    // name.
    f.zona = {zonaB_, QStringLiteral("Bloco Inexistente")};
    FractionRefusal r = FractionRecord::validate(db(), QStringLiteral("A1"), records::Mode::Insert, f);
    EXPECT_EQ(r.textId, txt::DadosInvalidos);
    EXPECT_TRUE(r.focuses(FractionField::Zona));
    EXPECT_EQ(f.zona, NamedKey{});

    f = form(QStringLiteral("1"), zonaY_, QStringLiteral("100"));
    // Key 0 with a name that matches no payer is refused, and the name box is cleared.
    f.proprietario = {0, QStringLiteral("Ninguém")};
    r = FractionRecord::validate(db(), QStringLiteral("A1"), records::Mode::Insert, f);
    EXPECT_EQ(r.textId, txt::RegistoInexistente);
    EXPECT_TRUE(r.focuses(FractionField::Proprietario));
    EXPECT_TRUE(f.proprietario.name.isEmpty());

    // An owner share below 100 needs a tenant.
    f = form(QStringLiteral("1"), zonaY_, QStringLiteral("100"));
    // "60_" leaves 40 to a tenant, and the tenant box is empty.
    f.ownerShare(Share::Orcamento) = QStringLiteral("60_");
    r = FractionRecord::validate(db(), QStringLiteral("A1"), records::Mode::Insert, f);
    EXPECT_EQ(r.textId, txt::NomeDoInquilinoEDePreenchimento);
    EXPECT_TRUE(r.focuses(FractionField::Inquilino));
    // A typed name matches regardless of case. validate fills the key and rewrites the name as it
    // is stored.
    f.inquilino = {0, QStringLiteral("ana lima")}; // a typed name resolves to its row
    EXPECT_FALSE(FractionRecord::validate(db(), QStringLiteral("A1"), records::Mode::Insert, f));
    EXPECT_EQ(f.inquilino, (NamedKey{dono_, QStringLiteral("Ana Lima")}));
    // validate derived the tenant share from the owner share while checking it.
    EXPECT_EQ(f.tenantShare(Share::Orcamento), QStringLiteral("_40"));

    // 1000 per-mille fails the per-mille check inside validate.
    f = form(QStringLiteral("1"), zonaY_, QStringLiteral("1000"));
    EXPECT_EQ(FractionRecord::validate(db(), QStringLiteral("A1"), records::Mode::Insert, f).textId,
              txt::ValorInvalido);
    f = form(QStringLiteral("1"), zonaY_, QStringLiteral("10"));
    f.seguro = Individual;
    // With individual insurance the expiry date is checked, and month 13 moves the focus to it.
    f.dtExpiracao = QStringLiteral("31-13-2024");
    EXPECT_TRUE(FractionRecord::validate(db(), QStringLiteral("A1"), records::Mode::Insert, f).focuses(FractionField::DtExpiracao));
}

TEST_P(FractionRecordTest, EveryFieldIsStoredAndShownAgain)
{
    const auto inquilino = test::addPayer(db(), QStringLiteral("Rui Sá"));
    const auto estado = db().insert(QStringLiteral("INSERT INTO TEstadoContenc (Nome) VALUES ('Tribunal')"), {},
                                    QStringLiteral("CodEstadoContenc"));
    FractionForm f = form(QStringLiteral("12"), zonaZ_, QStringLiteral("12,5"));
    f.inquilino = {inquilino, QStringLiteral("Rui Sá")};
    f.permilagemAux1 = QStringLiteral("3,25");
    // An empty auxiliary key is stored as zero money, not refused.
    f.permilagemAux2 = QString(); // an empty key is 0
    f.area = QStringLiteral("85,5");
    f.nVotos = QStringLiteral("_12");
    f.nActas = QStringLiteral("2");
    f.quotaOf(Quota::Orcamento) = QStringLiteral("480,56");
    f.updateModeOf(Quota::Orcamento) = Manual;
    // NoUpdateMode is stored as empty text and shown again as Manual. The insurance mode is left
    // at cleared()'s default and is stored as "A".
    f.updateModeOf(Quota::FundoReserva) = NoUpdateMode;
    f.ownerShare(Share::Seguro) = QStringLiteral("_70");
    f.dtInicioContenc = QStringLiteral("01-03-2024");
    f.estadoContenc = {estado, QStringLiteral("Tribunal")};
    f.capPagar = QStringLiteral("1500");
    f.capObrigat = QStringLiteral("40000,00");
    f.obs = QStringLiteral("  Loja  ");
    ASSERT_EQ(insert(QStringLiteral("A1"), f), 0);

    const db::Row row = *FractionRecord::read(db(), QStringLiteral("A1"), QStringLiteral("12"));
    EXPECT_EQ(row.integer(u"CodZona"), zonaZ_);
    EXPECT_EQ(row.integer(u"CodProprietario"), dono_);
    EXPECT_EQ(row.integer(u"CodInquilino"), inquilino);
    // 12,5 per-mille is stored as raw 125000, so one unit is 10000 raw.
    EXPECT_EQ(row.money(u"Permilagem"), Money::fromRaw(125000));
    EXPECT_EQ(row.money(u"PermilagemAux2"), Money());
    // 480,56 is stored as 48056 cents.
    EXPECT_EQ(row.money(u"QuotaOrc"), Money::fromCents(48056));
    EXPECT_EQ(row.text(u"ActualOrc"), QStringLiteral("M"));
    EXPECT_EQ(row.text(u"ActualFR"), QString());
    EXPECT_EQ(row.text(u"ActualSeg"), QStringLiteral("A"));
    EXPECT_EQ(row.money(u"PercSeg_Prop"), Money::fromUnits(70));
    // The budget owner share was never set and stays at its default of 100.
    EXPECT_EQ(row.money(u"PercOrc_Prop"), Money::fromUnits(100));
    EXPECT_EQ(row.integer(u"NVotos"), 12);
    EXPECT_EQ(row.integer(u"CodEstadoContenc"), estado);
    EXPECT_EQ(row.date(u"DtInicioContenc"), QDate(2024, 3, 1));
    // The form's default insurance is collective. No insurer was chosen, so CodCompanhia stays
    // NULL.
    EXPECT_TRUE(row.boolean(u"PagaSegColect"));
    EXPECT_EQ(row.money(u"CapitalPagar"), Money::fromUnits(1500));
    EXPECT_TRUE(row.isNull(u"CodCompanhia"));
    // Observations are trimmed before they are stored.
    EXPECT_EQ(row.text(u"Obs"), QStringLiteral("Loja"));

    const FractionForm shown = FractionRecord::show(db(), row);
    // show returns the stored, right-justified code, not the typed one.
    EXPECT_EQ(shown.codigo, QStringLiteral("  12"));
    EXPECT_EQ(shown.zona, (NamedKey{zonaZ_, QStringLiteral("Bloco Z")}));
    EXPECT_EQ(shown.inquilino, (NamedKey{inquilino, QStringLiteral("Rui Sá")}));
    EXPECT_EQ(shown.permilagem, QStringLiteral("12,5"));
    EXPECT_EQ(shown.permilagemAux1, QStringLiteral("3,25"));
    EXPECT_EQ(shown.area, QStringLiteral("85,5"));
    EXPECT_EQ(shown.nVotos, QStringLiteral("_12"));
    EXPECT_EQ(shown.nActas, QStringLiteral("2"));
    EXPECT_EQ(shown.quotaOf(Quota::Orcamento), QStringLiteral("480,56"));
    EXPECT_EQ(shown.updateModeOf(Quota::Orcamento), Manual);
    EXPECT_EQ(shown.updateModeOf(Quota::FundoReserva), Manual); // an empty mode shows "Manual"
    EXPECT_EQ(shown.updateModeOf(Quota::Seguro), Automatica);
    EXPECT_EQ(shown.ownerShare(Share::Seguro), QStringLiteral("_70"));
    EXPECT_EQ(shown.tenantShare(Share::Seguro), QStringLiteral("_30"));
    // The tenant budget share is derived from the owner's 100, giving "__0".
    EXPECT_EQ(shown.tenantShare(Share::Orcamento), QStringLiteral("__0"));
    EXPECT_EQ(shown.dtInicioContenc, QStringLiteral("01-03-2024"));
    EXPECT_EQ(shown.estadoContenc.key, estado);
    EXPECT_EQ(shown.seguro, Colectivo);
    EXPECT_EQ(shown.capObrigat, QStringLiteral("40000,00"));

    // Individual insurance: the policy columns are written, the mandatory
    // capital stays as it was.
    FractionForm individual = shown;
    individual.seguro = Individual;
    // The changed mandatory capital is not written under individual insurance; the stored 40000
    // remains.
    individual.capObrigat = QStringLiteral("1,00");
    individual.nApolice = QStringLiteral(" AP-77 ");
    individual.dtExpiracao = QStringLiteral("31-12-2025");
    individual.capitalIndivid = QStringLiteral("90000");
    // The blank start date clears the litigation start. The stored state drops to 0 even though
    // the form still names one.
    individual.dtInicioContenc = QStringLiteral("__-__-____"); // out of litigation: no state either
    ASSERT_FALSE(FractionRecord::validate(db(), QStringLiteral("A1"), records::Mode::Alter, individual));
    ASSERT_TRUE(FractionRecord::save(session(), QStringLiteral("A1"), records::Mode::Alter, individual).isDone());
    const db::Row altered = *FractionRecord::read(db(), QStringLiteral("A1"), QStringLiteral("12"));
    EXPECT_FALSE(altered.boolean(u"PagaSegColect"));
    EXPECT_EQ(altered.text(u"NApolice"), QStringLiteral("AP-77"));
    EXPECT_EQ(altered.date(u"DtExpiracao"), QDate(2025, 12, 31));
    // No presentation date was typed, so DtApresentSeg is left NULL.
    EXPECT_TRUE(altered.isNull(u"DtApresentSeg"));
    EXPECT_EQ(altered.money(u"CapitalIndivid"), Money::fromUnits(90000));
    EXPECT_EQ(altered.money(u"CapitalObrigat"), Money::fromUnits(40000));
    EXPECT_TRUE(altered.isNull(u"DtInicioContenc"));
    EXPECT_EQ(altered.integer(u"CodEstadoContenc"), 0);
    const FractionForm again = FractionRecord::show(db(), altered);
    EXPECT_EQ(again.seguro, Individual);
    EXPECT_EQ(again.estadoContenc, NamedKey{});

    // Alter on a code with no row is refused with the missing-fraction text.
    individual.codigo = QStringLiteral("99");
    EXPECT_EQ(FractionRecord::save(session(), QStringLiteral("A1"), records::Mode::Alter, individual).refusal.textId,
              txt::FraccaoInexistente);
}

TEST_P(FractionRecordTest, TwoPayersOfOneNameStayApartByTheirKeys)
{
    const auto primeiro = test::addPayer(db(), QStringLiteral("Rui Sá"));
    const auto segundo = test::addPayer(db(), QStringLiteral("Rui Sá"));
    NamedKey chosen{segundo, QStringLiteral("Rui Sá")};
    // A chosen key is kept as it is, even though two payers share the name.
    EXPECT_FALSE(FractionRecord::resolveNamed(db(), lists::ChooserSource::pagadores(), chosen,
                                              FractionField::Proprietario));
    EXPECT_EQ(chosen.key, segundo);
    // A typed name with key 0 resolves to primeiro, the first of the two matching rows.
    NamedKey typed{0, QStringLiteral("rui sá")};
    EXPECT_FALSE(FractionRecord::resolveNamed(db(), lists::ChooserSource::pagadores(), typed,
                                              FractionField::Proprietario));
    EXPECT_EQ(typed.key, primeiro);

    FractionForm f = form(QStringLiteral("3"), zonaY_, QStringLiteral("10"));
    f.proprietario = {segundo, QStringLiteral("Rui Sá")};
    ASSERT_EQ(insert(QStringLiteral("A1"), f), 0);
    EXPECT_EQ(FractionRecord::read(db(), QStringLiteral("A1"), QStringLiteral("3"))->integer(u"CodProprietario"),
              segundo);
    // The list has three rows: the fixture's owner and both payers named "Rui Sá", kept apart.
    const auto rows = FractionRecord::named(db(), lists::ChooserSource::pagadores());
    EXPECT_EQ(rows.size(), 3u);
}

TEST_P(FractionRecordTest, SavesAndDeletesKeepTheZoneAndCondominiumTotals)
{
    ASSERT_EQ(insert(QStringLiteral("A1"), form(QStringLiteral("1"), zonaY_, QStringLiteral("400"))), 0);
    FractionForm moving = form(QStringLiteral("2"), zonaY_, QStringLiteral("350"));
    // The auxiliary per-mille has to follow the fraction when it moves zone.
    moving.permilagemAux1 = QStringLiteral("10");
    ASSERT_EQ(insert(QStringLiteral("A1"), moving), 0);
    EXPECT_EQ(zone(zonaY_).money(u"Permilagem"), Money::fromUnits(750));
    EXPECT_EQ(zone(zonaY_).money(u"PermilagemAux1"), Money::fromUnits(10));
    EXPECT_EQ(zone(zonaY_).integer(u"NFraccoes"), 2);
    // Both A1 zones are counted, although zone Z has no fraction yet.
    EXPECT_EQ(condominium(QStringLiteral("A1")).integer(u"NZonas"), 2);

    // Moving a fraction from Y to Z: both zones and the condominium at once.
    moving.zona = {zonaZ_, QStringLiteral("Bloco Z")};
    ASSERT_FALSE(FractionRecord::validate(db(), QStringLiteral("A1"), records::Mode::Alter, moving));
    // One save takes 350 and aux 10 out of Y and puts them into Z. The condominium sum stays at
    // 750.
    ASSERT_TRUE(FractionRecord::save(session(), QStringLiteral("A1"), records::Mode::Alter, moving).isDone());
    EXPECT_EQ(zone(zonaY_).money(u"Permilagem"), Money::fromUnits(400));
    EXPECT_EQ(zone(zonaY_).money(u"PermilagemAux1"), Money());
    EXPECT_EQ(zone(zonaY_).integer(u"NFraccoes"), 1);
    EXPECT_EQ(zone(zonaZ_).money(u"Permilagem"), Money::fromUnits(350));
    EXPECT_EQ(zone(zonaZ_).money(u"PermilagemAux1"), Money::fromUnits(10));
    EXPECT_EQ(zone(zonaZ_).integer(u"NFraccoes"), 1);
    EXPECT_EQ(condominium(QStringLiteral("A1")).money(u"Permilagem"), Money::fromUnits(750));
    EXPECT_EQ(condominium(QStringLiteral("A1")).integer(u"NFraccoes"), 2);

    // Deleting a fraction: the condominium's per-mille too.
    const auto result = FractionDeletion::remove(session(), QStringLiteral("A1"), QStringLiteral("2"));
    // Deleting the 350 fraction drops the condominium to 400 and one fraction. Zone Z goes back to
    // zero.
    EXPECT_EQ(result.outcome, records::Result::Outcome::Done);
    EXPECT_EQ(condominium(QStringLiteral("A1")).money(u"Permilagem"), Money::fromUnits(400));
    EXPECT_EQ(condominium(QStringLiteral("A1")).integer(u"NFraccoes"), 1);
    EXPECT_EQ(zone(zonaZ_).money(u"Permilagem"), Money());
    EXPECT_EQ(zone(zonaZ_).integer(u"NFraccoes"), 0);
    // Totals are formatted with three decimals. A condominium with no fractions gives "0" and
    // "0,000".
    EXPECT_EQ(FractionRecord::totals(db(), QStringLiteral("A1")).permilagem, QStringLiteral("400,000"));
    EXPECT_EQ(FractionRecord::totals(db(), QStringLiteral("B1")).nFraccoes, QStringLiteral("0"));
    EXPECT_EQ(FractionRecord::totals(db(), QStringLiteral("B1")).permilagem, QStringLiteral("0,000"));
}

TEST_P(FractionRecordTest, ActivationAndFractionSavesComputeTheSameTotals)
{
    // Zone A (400 + 350), zone B (250) and one fraction without a zone.
    const auto a = test::addZone(db(), QStringLiteral("C1"), QStringLiteral("A"));
    // The zones are created before the condominium row exists.
    const auto b = test::addZone(db(), QStringLiteral("C1"), QStringLiteral("B"));
    test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Três"), QStringLiteral("1"));
    test::addFraction(db(), QStringLiteral("C1"), {.codigo = QStringLiteral("   1"), .zona = a,
                                                   .permilagem = Money::fromUnits(400)});
    test::addFraction(db(), QStringLiteral("C1"), {.codigo = QStringLiteral("   2"), .zona = a,
                                                   .permilagem = Money::fromUnits(350)});
    test::addFraction(db(), QStringLiteral("C1"), {.codigo = QStringLiteral("   3"), .zona = b,
                                                   .permilagem = Money::fromUnits(250)});
    // A zoneless fraction with zero per-mille still counts in NFraccoes, which gives 4.
    test::addFraction(db(), QStringLiteral("C1"), {.codigo = QStringLiteral("   4"), .zona = 0, .permilagem = Money()});
    const auto check = [&](const char* when) {
        EXPECT_EQ(zone(a).money(u"Permilagem"), Money::fromUnits(750)) << when;
        EXPECT_EQ(zone(a).integer(u"NFraccoes"), 2) << when;
        EXPECT_EQ(zone(b).money(u"Permilagem"), Money::fromUnits(250)) << when;
        EXPECT_EQ(zone(b).integer(u"NFraccoes"), 1) << when;
        const db::Row c = condominium(QStringLiteral("C1"));
        EXPECT_EQ(c.money(u"Permilagem"), Money::fromUnits(1000)) << when;
        EXPECT_EQ(c.integer(u"NFraccoes"), 4) << when;
        EXPECT_EQ(c.integer(u"NZonas"), 2) << when;
    };
    // Activation rebuilds the totals from scratch.
    ASSERT_TRUE(CondominiumState::change(session(), QStringLiteral("C1"), EstadoCondominio::Activo).isDone());
    check("activation");
    // Back under construction (the totals stay) to take and lose a fraction.
    ASSERT_TRUE(CondominiumState::change(session(), QStringLiteral("C1"), EstadoCondominio::EmConstrucao).isDone());

    // The totals are zeroed first. Adding and removing a zero-per-mille fraction could only bring
    // them back to 750/2, 250/1 and 1000/4/2 if the save and the delete rebuild the sums from the
    // fractions. Adjusting by differences would leave them at zero.
    db().exec(QStringLiteral("UPDATE TZona SET Permilagem = 0, NFraccoes = 0"));
    db().exec(QStringLiteral("UPDATE TCondominio SET Permilagem = 0, NFraccoes = 0, NZonas = 0"));
    FractionForm fifth = form(QStringLiteral("5"), b, QStringLiteral("0"));
    ASSERT_EQ(insert(QStringLiteral("C1"), fifth), 0);
    ASSERT_EQ(FractionDeletion::remove(session(), QStringLiteral("C1"), QStringLiteral("5")).outcome,
              records::Result::Outcome::Done);
    check("fraction save and delete");
}

TEST_P(FractionRecordTest, DeletionIsRefusedForNoticesAndCreditsAndTakesTheSharesWithIt)
{
    ASSERT_EQ(insert(QStringLiteral("A1"), form(QStringLiteral("7"), zonaY_, QStringLiteral("100"))), 0);
    ASSERT_EQ(insert(QStringLiteral("B1"), form(QStringLiteral("7"), zonaB_, QStringLiteral("100"))), 0);
    const QString code = QStringLiteral("   7");

    // Credits name the fraction by its stored, right-justified code.
    db().exec(QStringLiteral("INSERT INTO TCredito (CodCondominio, CodFraccao) VALUES ('A1', ?)"), {code});
    auto r = FractionDeletion::remove(session(), QStringLiteral("A1"), QStringLiteral("7"));
    EXPECT_EQ(r.outcome, records::Result::Outcome::Refused);
    EXPECT_EQ(r.refusal.textId, txt::ExistemCreditosComEstaFraccaoAssociada);
    // With both a credit and a notice present, the notice is reported, so notices are checked
    // before credits.
    test::addNotice(db(), QStringLiteral("A1"), {.fraccao = code});
    EXPECT_EQ(FractionDeletion::remove(session(), QStringLiteral("A1"), QStringLiteral("7")).refusal.textId,
              txt::ExistemAvisosComEstaFraccaoAssociada);
    db().exec(QStringLiteral("DELETE FROM TAviso"));
    db().exec(QStringLiteral("DELETE FROM TCredito"));
    // Documents of the same code in another condominium do not count.
    test::addNotice(db(), QStringLiteral("B1"), {.fraccao = code});

    // Shares in every budget of the condominium, insurance shares and
    // attendances go; those of the other condominium's fraction 7 stay, and
    // so do the assemblies.
    for (const char* condo : {"A1", "B1"}) {
        // Each condominium gets two budgets, with a share row of fraction 7 in both share tables,
        // plus one insurance share, one assembly and one attendance.
        const QString c = QString::fromLatin1(condo);
        for (const char* year : {"2023", "2024"}) {
            const auto orcamento = test::addBudget(db(), c, {.periodo = QString::fromLatin1(year)});
            for (const char* table : {"TOrcFraccao", "TOrcFraccaoFR"})
                db().exec(QStringLiteral("INSERT INTO %1 (CodOrcamento, CodFraccao, Valor) VALUES (?, ?, 10)")
                              .arg(QString::fromLatin1(table)),
                          {orcamento, code});
        }
        db().exec(QStringLiteral("INSERT INTO TOrcSegFrac (CodCondominio, CodFraccao, CodActSeguro) VALUES (?, ?, 1)"),
                  {c, code});
        const auto assembleia = db().insert(QStringLiteral("INSERT INTO TAssembleia (CodCondominio) VALUES (?)"), {c},
                                            QStringLiteral("CodAssembleia"));
        db().exec(QStringLiteral("INSERT INTO TPresenca (CodAssembleia, CodFraccao, CodCondominio) VALUES (?, ?, ?)"),
                  {assembleia, code, c});
    }
    // A1's fraction goes with its four budget shares, its insurance share and its attendance. B1's
    // rows and both assemblies remain, which gives the counts 2, 2, 1, 1 and 2.
    r = FractionDeletion::remove(session(), QStringLiteral("A1"), QStringLiteral("7"));
    EXPECT_EQ(r.outcome, records::Result::Outcome::Done);
    EXPECT_FALSE(FractionRecord::read(db(), QStringLiteral("A1"), QStringLiteral("7")));
    EXPECT_TRUE(FractionRecord::read(db(), QStringLiteral("B1"), QStringLiteral("7")));
    EXPECT_EQ(count(QStringLiteral("TOrcFraccao")), 2);
    EXPECT_EQ(count(QStringLiteral("TOrcFraccaoFR")), 2);
    EXPECT_EQ(count(QStringLiteral("TOrcSegFrac")), 1);
    EXPECT_EQ(count(QStringLiteral("TPresenca")), 1);
    EXPECT_EQ(count(QStringLiteral("TAssembleia")), 2);
    // Deleting again is refused with the missing-fraction text.
    EXPECT_EQ(FractionDeletion::remove(session(), QStringLiteral("A1"), QStringLiteral("7")).refusal.textId,
              txt::FraccaoInexistente);
}

// Runs every fixture test on both database engines.
LUMIRO_BOTH_ENGINES(FractionRecordTest);
