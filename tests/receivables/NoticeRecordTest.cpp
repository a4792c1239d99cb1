// A notice kept by hand: the value typed, the save's checks in their order,
// the numbering of a new notice, what altering writes with and without
// receipts, and the deletion with its counter.
#include "receivables/NoticeRecord.h"
#include "receivables/ReceiptSave.h"

#include "core/Numbering.h"
#include "core/SetupRow.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/TwoWorkstations.h"

#include "ReceivablesFixtures.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace lumiro;
using namespace lumiro::receivables;
using lumiro::records::Mode;
using lumiro::test::eur;

namespace {

// Fixture for notices kept by hand on condominium A. The seed gives user U1 rights and a 2024
// budget, and one fraction whose owner and tenant are separate payers. The helpers store numbered
// notices, move and read the TContador counter, and mark a notice as paid by a receipt.
class NoticeRecordTest : public test::EngineTest {
protected:
    void seed() override
    {
        // U1 is also put in session().userCode, which is why CriadoPor and AlteradoPor are
        // expected to read "U1" after saves.
        test::addUser(db(), QStringLiteral("U1"), QStringLiteral("Ana"), 3, QStringLiteral("x"));
        session().userCode = QStringLiteral("U1");
        // The third rights flag is the one the insert test later sets to 0 for Aviso. Until then
        // U1 may insert notices.
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Aviso"), 1, 1, 1, 1);
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Recebimentos"), 1, 0, 1, 0);
        // Condominium B exists only so that deleting its single notice shows that each condominium
        // has its own counter.
        test::addCondominium(db(), QStringLiteral("A"), QStringLiteral("Jardins"));
        test::addCondominium(db(), QStringLiteral("B"), QStringLiteral("Bela Vista"));
        test::budget2024(db(), QStringLiteral("A"));
        // The zone key is kept because a saved notice is expected to take CodZona from its
        // fraction, not from the form.
        zona = test::addZone(db(), QStringLiteral("A"), QStringLiteral("Bloco 1"));
        // Owner and tenant share a name.
        dono = test::receivingPayer(db(), QStringLiteral("Luís Reis"));
        // Separate payer keys with one name check that pagadores tells them apart by role. They
        // also check that save stores the chosen key rather than a name match.
        inquilino = test::receivingPayer(db(), QStringLiteral("Luís Reis"));
        // The fraction code is stored padded to four characters ("   1"). The form shows it as "1
        // - R/C Esq", and saving must map that back to the padded code.
        test::addFraction(db(), QStringLiteral("A"), {.codigo = QStringLiteral("   1"),
                                                      .zona = zona,
                                                      .nome = QStringLiteral("R/C Esq"),
                                                      .proprietario = dono,
                                                      .inquilino = inquilino});
        // "Quotas 2024" of type "O" is the default processing for both stored notices and forms. A
        // saved notice is expected to copy its TipoProc "O".
        quotas = processing(QStringLiteral("A"), QStringLiteral("Quotas 2024"), QStringLiteral("2024"), "O");
        // With SeqDtAviso off, issue dates are not ordered against earlier notices. Only
        // IssueDatesInOrderWithTheSetting turns it on.
        SetupRow::write(db(), {{QStringLiteral("SeqDtAviso"), false}});
    }
    std::int64_t processing(const QString& cond, const QString& descricao, const QString& exercicio, const char* tipo)
    {
        // The insert returns the generated CodProcessamento key, which callers pass as codProc or
        // codProcessamento.
        return test::RowBuilder(QStringLiteral("TProcessamento"))
            .set(QStringLiteral("CodCondominio"), cond)
            .set(QStringLiteral("Descricao"), descricao)
            .set(QStringLiteral("Exercicio"), exercicio)
            .set(QStringLiteral("TipoProc"), QString::fromLatin1(tipo))
            .insert(db(), QStringLiteral("CodProcessamento"));
    }
    // A stored notice numbered `n`, the counter following it.
    std::int64_t stored(const char* cond, int n, QDate emissao, std::int64_t pagador = 0, std::int64_t proc = 0)
    {
        // Valor and Debito both start at 30, so a stored notice is unpaid until paid() lowers
        // Debito. A pagador of 0 is stored as NULL, and a proc of 0 falls back to quotas.
        const std::int64_t a = test::addNotice(db(), QString::fromLatin1(cond),
                                               {.dtEmissao = emissao,
                                                .numero = n,
                                                .fraccao = QStringLiteral("   1"),
                                                .pagador = pagador ? db::Value(pagador) : db::Value(),
                                                .codProc = proc ? proc : quotas,
                                                .dtVencimento = emissao.addDays(10),
                                                .valor = eur("30"),
                                                .debito = eur("30")});
        // Moving the counter to n makes the next inserted notice number n+1. For example, storing
        // notices 1 to 4 leaves NAviso at 4, and the next save numbers 5.
        counter(cond, n);
        return a;
    }
    void counter(const char* cond, int n)
    {
        // An UPDATE matching no TContador row changes nothing. The counter helpers therefore rely
        // on each seeded condominium having its counter row.
        db().exec(QStringLiteral("UPDATE TContador SET NAviso = ? WHERE CodCondominio = ?"), {n, QString::fromLatin1(cond)});
    }
    int counterOf(const char* cond)
    {
        return int(db().scalar(QStringLiteral("SELECT NAviso FROM TContador WHERE CodCondominio = ?"),
                               {QString::fromLatin1(cond)})
                       .toInt());
    }
    void paid(std::int64_t codAviso)
    {
        // The receipt is always on condominium A and numbered 1. Its 10,00 line against the notice
        // is matched by Debito dropping from 30 to 20, so Valor minus Debito equals the line.
        const std::int64_t r = test::addReceipt(db(), QStringLiteral("A"), {.numero = 1, .valor = eur("10")});
        db().exec(QStringLiteral("INSERT INTO TLinhasRecibo (CodRecibo, CodDoc, TipoDoc, Valor) VALUES (?, ?, 'A', ?)"),
                  {r, codAviso, eur("10")});
        db().exec(QStringLiteral("UPDATE TAviso SET Debito = ? WHERE CodAviso = ?"), {eur("20"), codAviso});
    }
    // A new notice of A/1 to the owner, as the boxes hold it.
    NoticeForm form(const char* valor = "12,50", const char* emissao = "01-03-2024", const char* vencimento = "10-03-2024")
    {
        // The dates are dd-MM-yyyy text and the value uses a decimal comma, as typed in the boxes.
        // The description keeps spaces on both sides so the saved row can show it trimmed to
        // "Limpeza extra".
        NoticeForm f;
        f.fraccao = QStringLiteral("1 - R/C Esq");
        f.codPagador = dono;
        f.dtEmissao = QString::fromLatin1(emissao);
        f.dtVencimento = QString::fromLatin1(vencimento);
        f.codProcessamento = quotas;
        f.descricao = QStringLiteral("  Limpeza extra  ");
        f.valor = QString::fromLatin1(valor);
        return f;
    }
    records::Refusal check(Mode mode, const NoticeForm& f)
    {
        // validate only returns a refusal and writes nothing. save is the call that writes, which
        // lets tests compare both on the same form.
        return NoticeRecord::validate(db(), QStringLiteral("A"), mode, f, 0);
    }
    db::Row row(std::int64_t codAviso)
    {
        // The optional is dereferenced unchecked, so row is only called with a key known to exist.
        return *db().queryOne(QStringLiteral("SELECT * FROM TAviso WHERE CodAviso = ?"), {codAviso});
    }

    std::int64_t zona = 0;
    std::int64_t dono = 0;
    std::int64_t inquilino = 0;
    std::int64_t quotas = 0;
};

} // namespace

TEST_P(NoticeRecordTest, TheValueTypedAndWhatItStores)
{
    struct Case {
        const char* typed;
        const char* box;    // after leaving it; null: refused with 12175
        int saveRefusal;    // 0: saved
        const char* stored; // Valor and Debito
    };
    // Traces: "7.5" leaves the box as "7,5" and is stored as 7,50. "-7,5" is kept, because
    // negative values are accepted. "7,5," and "7-5" are refused and the box is cleared. ""
    // becomes "0", which passes leaving but not saving.
    for (const Case& c : {Case{"-7,5", "-7,5", 0, "-7,50"}, Case{"7.5", "7,5", 0, "7,50"},
                          Case{"7,5,", nullptr, 0, nullptr}, Case{"7-5", nullptr, 0, nullptr},
                          Case{"", "0", txt::OsCamposDePreenchimentoObrigatorioNao, nullptr},
                          Case{"0,00", "0,00", txt::OsCamposDePreenchimentoObrigatorioNao, nullptr}}) {
        SCOPED_TRACE(c.typed);
        QString text = QString::fromLatin1(c.typed);
        // leaveValor rewrites text in place, so after the call text holds what the box shows.
        const records::Refusal left = NoticeRecord::leaveValor(text);
        if (!c.box) {
            EXPECT_EQ(left, records::Refusal(txt::ValorInvalido, NoticeField::Valor));
            EXPECT_TRUE(text.isEmpty());
            continue;
        }
        EXPECT_FALSE(left);
        EXPECT_EQ(text, QString::fromLatin1(c.box));
        // The save path uses the text as typed ("7.5"), not the rewritten box, so save must parse
        // the typed form by itself.
        const NoticeForm f = form(c.typed);
        if (c.saveRefusal) {
            NoticeForm shown = form();
            shown.valor = text;
            // A zero value is refused with the same mandatory-fields refusal as a missing payer.
            // It is also pointed at NoticeField::Pagador, not at the value box.
            EXPECT_EQ(check(Mode::Insert, shown), records::Refusal(c.saveRefusal, NoticeField::Pagador));
            continue;
        }
        // The refusal is an ASSERT so that the save below never runs on a form validate rejects.
        ASSERT_FALSE(check(Mode::Insert, f));
        int n = 0;
        const records::Result r = NoticeRecord::save(session(), QStringLiteral("A"), Mode::Insert, f, &n);
        ASSERT_TRUE(r.isDone());
        const db::Row a = row(r.key.toLongLong());
        EXPECT_EQ(a.money(u"Valor"), eur(c.stored));
        EXPECT_EQ(a.money(u"Debito"), eur(c.stored));
    }
}

// A 2023 processing and budget are added so that a notice in the past exercise exists to be
// altered.
TEST_P(NoticeRecordTest, TheSavesChecksInTheirOrder)
{
    const std::int64_t passado = processing(QStringLiteral("A"), QStringLiteral("Quotas 2023"), QStringLiteral("2023"), "O");
    test::addBudget(db(), QStringLiteral("A"), {.periodo = QStringLiteral("2023"),
                                                .inicio = QDate(2023, 1, 1),
                                                .fim = QDate(2023, 12, 31)});
    // Storing this notice numbered 1 also sets A's counter to 1.
    const std::int64_t antigo = stored("A", 1, QDate(2023, 5, 1), dono, passado);

    NoticeForm semPagador = form();
    semPagador.codPagador = 0;
    NoticeForm semProcessamento = form();
    semProcessamento.codProcessamento = 0;
    // The altered dates fall inside the 2023 budget, so the date-range refusal cannot be what
    // comes back. The refusal expected is the one about altering outside the condominium's
    // exercise.
    NoticeForm alterado = form("12", "01-05-2023", "10-05-2023");
    alterado.codAviso = antigo;
    struct Case {
        const char* what;
        Mode mode;
        NoticeForm form;
        records::Refusal refusal;
    };
    // A missing payer, a missing processing and an empty masked due date give one refusal, always
    // pointed at Pagador. A due date before the issue date points at DtVencimento. 17-12-2023 lies
    // fifteen days before the 2024 budget and gets a composed message naming the range. 01-01 and
    // 31-12 are both accepted, so the bounds are inclusive.
    const Case cases[] = {
        {"no payer", Mode::Insert, semPagador,
         records::Refusal(txt::OsCamposDePreenchimentoObrigatorioNao, NoticeField::Pagador)},
        {"no processing", Mode::Insert, semProcessamento,
         records::Refusal(txt::OsCamposDePreenchimentoObrigatorioNao, NoticeField::Pagador)},
        {"no due date", Mode::Insert, form("12", "01-03-2024", "__-__-____"),
         records::Refusal(txt::OsCamposDePreenchimentoObrigatorioNao, NoticeField::Pagador)},
        {"due before issue", Mode::Insert, form("12", "11-03-2024", "10-03-2024"),
         records::Refusal(txt::ADataDeVencimentoNaoPode, NoticeField::DtVencimento)},
        {"fifteen days before the budget", Mode::Insert, form("12", "17-12-2023", "10-01-2024"),
         records::Refusal::composed(txt::OAvisoNaoPodeSerCriado,
                                    QStringLiteral("O aviso não pode ser criado fora do exercício!\n"
                                                   "A data deverá ser entre 01-01-2024 e 31-12-2024"),
                                    NoticeField::DtEmissao)},
        {"the budget's first day", Mode::Insert, form("12", "01-01-2024", "10-01-2024"), {}},
        {"the budget's last day", Mode::Insert, form("12", "31-12-2024", "31-12-2024"), {}},
        {"a past exercise altered", Mode::Alter, alterado,
         records::Refusal::informing(txt::SoPoderaEfectuarAlteracoesSeO_12374, NoticeField::None)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each form carries a single defect and is validated alone, so every case shows which
        // check answers for that defect.
        EXPECT_EQ(check(c.mode, c.form), c.refusal);
    }
    // No budget for the condominium's exercise.
    db().exec(QStringLiteral("UPDATE TCondominio SET Exercicio = 2025 WHERE CodCondominio = 'A'"));
    // With the exercise at 2025, only the 2023 and 2024 budgets exist. The refusal comes with no
    // field, even though the form's dates are in 2024.
    EXPECT_EQ(check(Mode::Insert, form()), records::Refusal(txt::NaoFoiEncontradoOrcamentoParaEste, NoticeField::None));
}

TEST_P(NoticeRecordTest, IssueDatesInOrderWithTheSetting)
{
    // From here on a new or altered issue date may not precede the previous notice's date.
    SetupRow::write(db(), {{QStringLiteral("SeqDtAviso"), true}});
    stored("A", 1, QDate(2024, 2, 1));
    stored("A", 2, QDate(2024, 3, 20));
    stored("A", 3, QDate(2024, 4, 1));
    const std::int64_t quatro = stored("A", 4, QDate(2024, 4, 5));
    const std::int64_t cinco = stored("A", 5, QDate(2024, 4, 12));
    const records::Refusal order(txt::DataDoAvisoInvalidaInferiorA, NoticeField::DtEmissao);
    // The latest notice is number 5, dated 12-04. 10-04 comes before it and is refused, while the
    // same day 12-04 passes, so only an earlier date is refused.
    EXPECT_EQ(check(Mode::Insert, form("12", "10-04-2024", "20-04-2024")), order);
    EXPECT_FALSE(check(Mode::Insert, form("12", "12-04-2024", "20-04-2024")));
    // Altering notice 5 compares it with notice 4 alone.
    NoticeForm f = form("12", "05-04-2024", "20-04-2024");
    f.codAviso = cinco;
    EXPECT_FALSE(check(Mode::Alter, f));
    f.dtEmissao = QStringLiteral("04-04-2024");
    EXPECT_EQ(check(Mode::Alter, f), order);
    // Notice 4 may go back to notice 3's day, whatever follows it.
    f.codAviso = quatro;
    f.dtEmissao = QStringLiteral("01-04-2024");
    EXPECT_FALSE(check(Mode::Alter, f));
}

// The four stored notices leave A's counter at 4.
TEST_P(NoticeRecordTest, ANewNoticeIsNumberedOrRefusedWhole)
{
    for (int n = 1; n <= 4; ++n)
        stored("A", n, QDate(2024, 1, n));
    const NoticeForm f = form();
    int number = 0;
    // number receives the number given to the new notice. The counter in TContador must advance
    // with it.
    const records::Result r = NoticeRecord::save(session(), QStringLiteral("A"), Mode::Insert, f, &number);
    ASSERT_TRUE(r.isDone());
    EXPECT_EQ(number, 5);
    EXPECT_EQ(counterOf("A"), 5);
    const db::Row a = row(r.key.toLongLong());
    EXPECT_EQ(a.integer(u"NAviso"), 5);
    EXPECT_EQ(a.text(u"CodFraccao"), QStringLiteral("   1"));
    // The zone and TipoProc are not in the form. They come from the fraction and from the
    // processing row.
    EXPECT_EQ(a.integer(u"CodZona"), zona);
    EXPECT_EQ(a.integer(u"CodPagador"), dono);
    EXPECT_EQ(a.integer(u"CodProc"), quotas);
    EXPECT_EQ(a.text(u"TipoProc"), QStringLiteral("O"));
    EXPECT_EQ(a.text(u"Descricao"), QStringLiteral("Limpeza extra"));
    // Mes and Ano are left NULL on a hand-made notice.
    EXPECT_TRUE(a.isNull(u"Mes"));
    EXPECT_TRUE(a.isNull(u"Ano"));
    EXPECT_EQ(a.text(u"CriadoPor"), QStringLiteral("U1"));

    // The counter behind the stored notices: nothing is written.
    stored("A", 7, QDate(2024, 1, 7));
    // The counter is set back to 5 while notice 7 is stored. Saving then throws NumberingError
    // instead of numbering, and the row count and counter prove no partial write.
    counter("A", 5);
    const int before = int(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TAviso")).toInt());
    EXPECT_THROW(NoticeRecord::save(session(), QStringLiteral("A"), Mode::Insert, f), NumberingError);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TAviso")).toInt(), before);
    EXPECT_EQ(counterOf("A"), 5);

    // The tenant who shares the owner's name is stored as himself.
    const std::vector<PagadorEscolhido> entries = NoticeRecord::pagadores(db(), QStringLiteral("A"), QStringLiteral("   1"));
    ASSERT_EQ(entries.size(), 2u);
    // Entries are listed owner first, then tenant. texto(0) adds the role so the two "Luís Reis"
    // entries differ.
    EXPECT_EQ(entries[0].texto(0), QStringLiteral("Luís Reis - Proprietário"));
    EXPECT_EQ(entries[1].texto(0), QStringLiteral("Luís Reis - Inquilino"));
    // Moving the counter past notice 7 lets the tenant's notice be numbered 8.
    counter("A", 7);
    NoticeForm t = form();
    t.codPagador = entries[1].codPagador;
    const records::Result rt = NoticeRecord::save(session(), QStringLiteral("A"), Mode::Insert, t);
    ASSERT_TRUE(rt.isDone());
    EXPECT_EQ(row(rt.key.toLongLong()).integer(u"CodPagador"), inquilino);

    // Without the insert right nothing is written.
    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Aviso"), 1, 1, 0, 1);
    EXPECT_FALSE(NoticeRecord::save(session(), QStringLiteral("A"), Mode::Insert, f).isDone());
    // The refused save left the counter at 8, the number the tenant's notice took.
    EXPECT_EQ(counterOf("A"), 8);
}

TEST_P(NoticeRecordTest, AlteringWritesEverythingUntilReceiptsPaidIt)
{
    const std::int64_t livre = stored("A", 1, QDate(2024, 2, 1), dono);
    // show turns the padded fraction back into "1 - R/C Esq" and formats the stored 30 as "30,00".
    // The form then starts from what the box would show.
    NoticeForm f = *NoticeRecord::show(db(), livre);
    EXPECT_EQ(f.fraccao, QStringLiteral("1 - R/C Esq"));
    EXPECT_EQ(f.valor, QStringLiteral("30,00"));
    f.valor = QStringLiteral("45");
    f.descricao = QStringLiteral("Obras");
    f.codPagador = inquilino;
    ASSERT_FALSE(check(Mode::Alter, f));
    ASSERT_TRUE(NoticeRecord::save(session(), QStringLiteral("A"), Mode::Alter, f).isDone());
    db::Row a = row(livre);
    // On an unpaid notice, the new value resets Debito to the full amount as well, here 45 and 45.
    EXPECT_EQ(a.money(u"Valor"), eur("45"));
    EXPECT_EQ(a.money(u"Debito"), eur("45"));
    EXPECT_EQ(a.integer(u"CodPagador"), inquilino);
    EXPECT_EQ(a.text(u"AlteradoPor"), QStringLiteral("U1"));

    // Paid by a receipt: the description alone changes.
    const std::int64_t pago = stored("A", 2, QDate(2024, 2, 2), dono);
    paid(pago);
    // After paid(), Valor is 30 and Debito is 20. The value, payer and description are all changed
    // in the form, yet only the description is expected to reach the row.
    NoticeForm g = *NoticeRecord::show(db(), pago);
    g.valor = QStringLiteral("99");
    g.codPagador = inquilino;
    g.descricao = QStringLiteral("Quota paga");
    ASSERT_TRUE(NoticeRecord::save(session(), QStringLiteral("A"), Mode::Alter, g).isDone());
    a = row(pago);
    EXPECT_EQ(a.text(u"Descricao"), QStringLiteral("Quota paga"));
    EXPECT_EQ(a.money(u"Valor"), eur("30"));
    EXPECT_EQ(a.money(u"Debito"), eur("20"));
    EXPECT_EQ(a.integer(u"CodPagador"), dono);

    // Paid, without payer or fraction: the fraction, its zone and the payer
    // chosen are stored, never its amounts.
    const std::int64_t orfao = stored("A", 3, QDate(2024, 2, 3));
    db().exec(QStringLiteral("UPDATE TAviso SET CodFraccao = NULL, CodZona = NULL WHERE CodAviso = ?"), {orfao});
    paid(orfao);
    NoticeForm h = *NoticeRecord::show(db(), orfao);
    EXPECT_TRUE(h.fraccao.isEmpty());
    // The bare "1" is expected to be stored padded as "   1", with CodZona looked up from that
    // fraction.
    h.fraccao = QStringLiteral("1");
    h.codPagador = dono;
    h.valor = QStringLiteral("99");
    ASSERT_TRUE(NoticeRecord::save(session(), QStringLiteral("A"), Mode::Alter, h).isDone());
    a = row(orfao);
    EXPECT_EQ(a.text(u"CodFraccao"), QStringLiteral("   1"));
    EXPECT_EQ(a.integer(u"CodZona"), zona);
    EXPECT_EQ(a.integer(u"CodPagador"), dono);
    EXPECT_EQ(a.money(u"Valor"), eur("30"));
    EXPECT_EQ(a.money(u"Debito"), eur("20"));
}

TEST_P(NoticeRecordTest, DeletingSetsTheCounterBackOnlyForTheNewest)
{
    std::vector<std::int64_t> a;
    for (int n = 1; n <= 4; ++n)
        a.push_back(stored("A", n, QDate(2024, 1, n)));
    const std::int64_t unico = stored("B", 1, QDate(2024, 1, 1));

    // Notice 4 is the newest and the counter is at 4, so deleting it moves the counter back to 3.
    // counterConsistent reports that the counter matched the deleted number.
    NoticeRemoval r = NoticeRecord::remove(session(), a[3]);
    EXPECT_TRUE(r.result.isDone());
    EXPECT_TRUE(r.counterConsistent);
    EXPECT_EQ(counterOf("A"), 3);
    // Notice 2 is not the newest, so the counter stays at 3 and its number is not reused.
    EXPECT_TRUE(NoticeRecord::remove(session(), a[1]).result.isDone());
    EXPECT_EQ(counterOf("A"), 3);
    EXPECT_TRUE(NoticeRecord::remove(session(), unico).result.isDone());
    // B's only notice was number 1. Deleting it leaves B's counter at 0, without touching A's.
    EXPECT_EQ(counterOf("B"), 0);
    // A second removal of the same key answers missing with AvisoInexistente, not a refusal.
    EXPECT_EQ(NoticeRecord::remove(session(), a[3]).result, records::Result::missing(txt::AvisoInexistente));

    // A notice that a receipt paid stays.
    paid(a[2]);
    r = NoticeRecord::remove(session(), a[2]);
    ASSERT_EQ(r.result.outcome, records::Result::Outcome::Refused);
    EXPECT_EQ(r.result.refusal.message, QStringLiteral("Existem recibos com este aviso!\n Não pode ser eliminado!"));
    EXPECT_TRUE(db().queryOne(QStringLiteral("SELECT CodAviso FROM TAviso WHERE CodAviso = ?"), {a[2]}).has_value());
    EXPECT_EQ(counterOf("A"), 3);
}

// Another workstation saves a receipt paying the notice while it is being
// deleted: whichever starts first, the notice stays with its receipt, or it
// is gone and the receipt was refused; never a receipt line without its
// notice.
TEST_P(NoticeRecordTest, ADeletionRacingAReceiptNeverLeavesALineWithoutItsNotice)
{
    SetupRow::write(db(), {{QStringLiteral("RN"), false}});
    // Both orders are run. Each pass first empties receipts, lines and notices and zeroes both
    // counters, so each starts from a fresh notice 1.
    for (bool deletionFirst : {true, false}) {
        SCOPED_TRACE(deletionFirst ? "deletion first" : "receipt first");
        db().exec(QStringLiteral("DELETE FROM TLinhasRecibo"));
        db().exec(QStringLiteral("DELETE FROM TRecibo"));
        db().exec(QStringLiteral("DELETE FROM TAviso"));
        db().exec(QStringLiteral("UPDATE TContador SET NAviso = 0, NRecibo = 0"));
        const std::int64_t a = stored("A", 1, QDate(2024, 2, 1), dono);

        auto remove = [a](Session& s) { return NoticeRecord::remove(s, a).result.isDone(); };
        // The receipt pays 10,00 of the 30,00 notice on A's fraction. A refusal in the result and
        // a thrown exception both count as not paid.
        auto pay = [a, this](Session& s) {
            PedidoRecibo p;
            p.condominio = QStringLiteral("A");
            p.fraccao = QStringLiteral("   1");
            p.codPagador = dono;
            p.nomePagador = QStringLiteral("Luís Reis");
            p.data = QDate(2024, 6, 10);
            p.pagamento.forma = 0; // cash, posted by hand
            p.avisos = {{a, QStringLiteral("A"), eur("10")}};
            try {
                return !ReceiptSave::grava(s, p).recusa;
            } catch (const std::exception&) {
                return false; // refused: the notice went meanwhile
            }
        };
        // Two workstations of the same user share the test folder. raceEitherWay starts the one
        // that deletionFirst picks and returns each lambda's outcome.
        auto wa = test::workstation(folder(), QStringLiteral("U1"));
        auto wb = test::workstation(folder(), QStringLiteral("U1"));
        bool removed = false;
        bool paid = false;
        std::tie(removed, paid) = test::raceEitherWay(deletionFirst, wa, wb, remove, pay);
        // Exactly one of the two may succeed: a kept notice with its receipt, or a deleted notice
        // and no receipt.
        EXPECT_NE(removed, paid);
        // The LEFT JOIN counts 'A' receipt lines whose CodDoc matches no TAviso row. It must be 0
        // in both orders.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TLinhasRecibo l LEFT JOIN TAviso n "
                                             "ON n.CodAviso = l.CodDoc WHERE l.TipoDoc = 'A' AND n.CodAviso IS NULL"))
                      .toInt(),
                  0);
        EXPECT_EQ(db().queryOne(QStringLiteral("SELECT CodAviso FROM TAviso WHERE CodAviso = ?"), {a}).has_value(), paid);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TRecibo")).toInt(), paid ? 1 : 0);
    }
}

LUMIRO_BOTH_ENGINES(NoticeRecordTest);
