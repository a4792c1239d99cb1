/*
 * Checks how late-payment penalties are listed and posted. penaltyRows turns a PenaltyContext
 * (individual, batch, fraction or payer origin) into one row per payer and fraction, with the
 * three amounts, their total and the payer's credit. criarAvisosPenalizacoes takes chosen rows and
 * writes "J", "C" and "P" notices numbered from the condominium counter, each kind under one
 * processing per exercise. The fixture seeds two payers and two fractions, each owing 1000 for 60
 * days. It also keeps TContador equal to the highest notice number, which posting requires.
 * Helpers read back penalty notices and the counter, often as strings, for compact comparisons.
 */
#include "processing/PenaltyFixtures.h"

#include "processing/PenaltyNotices.h"
#include "processing/PenaltyTable.h"

#include "core/Numbering.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace lumiro;
using namespace lumiro::processing;
using namespace lumiro::test::processing;

namespace {

// The seeded notices are 60 days old on this date.
const QDate kD(2024, 3, 31);

// Condominium "P1" (exercise 2024): 4 % default and 2 % compensatory
// interest, a fixed penalty of 10,00, no grace; fraction "A" owned by Ana
// and let to Rui, fraction "B" owned by Rui; each fraction owes 1000,00
// since 31-01-2024, 60 days before D, as notice 1 and 2.
class PenaltyNoticesTest : public test::EngineTest {
protected:
    // The terms are stored after the condominium exists, since setPenalties only updates its row.
    // On kD each fraction owes default interest of 1000 × 4 % × 60 / 365 = 6,58, compensatory
    // interest of 3,29 at 2 % and 10 fixed, 19,87 in all.
    void seed() override
    {
        ana_ = addPayer(db(), QStringLiteral("Ana Lopes"));
        rui_ = addPayer(db(), QStringLiteral("Rui Sousa"));
        zona_ = penaltyCondominium(db(), kPenaltyCond, ana_, rui_);
        FractionSpec b = chargedFraction();
        b.codigo = fractionCode(QStringLiteral("B"));
        b.zona = zona_;
        b.proprietario = rui_;
        addFraction(db(), kPenaltyCond, b);
        PenaltyTerms s;
        s.txJuroMora = eur("4");
        s.txJuroComp = eur("2");
        s.tipoPenaliz = QStringLiteral("F");
        s.penasPecVFixo = eur("10");
        setPenalties(db(), kPenaltyCond, s);
        owes(QStringLiteral("A"), ana_, 1);
        owes(QStringLiteral("B"), rui_, 2);
    }

    // Adds a notice with the given number and sets TContador to that number, so the counter equals
    // the highest stored number; otherwise posting throws NumberingError.
    void owes(const QString& fraccao, std::int64_t payer, int nAviso)
    {
        OwedNotice n;
        n.codFraccao = fraccao;
        n.codPagador = payer;
        n.emissao = QDate(2024, 1, 31);
        n.debito = eur("1000");
        n.nAviso = nAviso;
        addNotice(db(), kPenaltyCond, n);
        db().exec(QStringLiteral("UPDATE TContador SET NAviso = ? WHERE CodCondominio = ?"), {nAviso, kPenaltyCond});
    }
    // A posting row for kPenaltyCond whose fraction goes through fractionCode, the form in which
    // the fixtures store it.
    PenaltyPostingRow row(const QString& fraccao, std::int64_t payer)
    {
        return {kPenaltyCond, fractionCode(fraccao), payer};
    }
    // A context that covers only kPenaltyCond, dated d.
    PenaltyContext individual(const QDate& d = kD)
    {
        PenaltyContext c;
        c.data = d;
        c.origem = PenaltyOrigin::Individual;
        c.condominios << kPenaltyCond;
        return c;
    }
    std::int64_t count(const QString& sql, const db::Params& params = {}) { return db().scalar(sql, params).toInt(); }
    // Reads the counter of "P1", the value that kPenaltyCond holds.
    std::int64_t counter() { return count(QStringLiteral("SELECT NAviso FROM TContador WHERE CodCondominio = 'P1'")); }
    // "NAviso TipoProc payer value" of the penalty notices, by number.
    QStringList penaltyNotices()
    {
        QStringList out;
        // Each penalty notice, in number order, becomes "number kind fraction payer value": the
        // fraction is trimmed, ana_ is shown by name and any other payer by code, and the value
        // has two decimals.
        for (const db::Row& r : db().query(QStringLiteral("SELECT NAviso, TipoProc, CodPagador, CodFraccao, Valor FROM TAviso "
                                                          "WHERE TipoProc IN ('J', 'C', 'P') ORDER BY NAviso")))
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(r.integer(u"NAviso"))
                       .arg(r.text(u"TipoProc"), r.text(u"CodFraccao").trimmed(),
                            r.integer(u"CodPagador") == ana_ ? QStringLiteral("Ana") : QString::number(r.integer(u"CodPagador")),
                            r.money(u"Valor").format(2));
        return out;
    }

    std::int64_t ana_ = 0;
    std::int64_t rui_ = 0;
    std::int64_t zona_ = 0;
};
LUMIRO_BOTH_ENGINES(PenaltyNoticesTest);

} // namespace

TEST_P(PenaltyNoticesTest, TableListsOwnerBeforeTenantWithTheirChargesAndCredit)
{
    FractionSpec c = chargedFraction();
    c.codigo = fractionCode(QStringLiteral("C")); // no payer: not listed
    c.zona = zona_;
    addFraction(db(), kPenaltyCond, c);
    // Credit of Ana in "A" up to D; a later one and one of Rui do not count.
    for (const auto& [payer, data, credito] : {std::tuple{ana_, kD, "12,345"}, std::tuple{ana_, kD.addDays(1), "50"},
                                               std::tuple{rui_, kD, "7"}})
        test::RowBuilder(QStringLiteral("TCredito"))
            .set(QStringLiteral("CodCondominio"), kPenaltyCond)
            .set(QStringLiteral("CodFraccao"), fractionCode(payer == rui_ ? QStringLiteral("B") : QStringLiteral("A")))
            .set(QStringLiteral("CodPagador"), payer)
            .set(QStringLiteral("Data"), data)
            .set(QStringLiteral("Credito"), eur(credito))
            .insert(db(), QStringLiteral("CodCredito"));

    // The credit is cut at kD: the 12,345 of ana_ counts and the 50 dated a day later does not;
    // the 7 of rui_ belongs to his row in B.
    const std::vector<PenaltyRow> rows = penaltyRows(db(), individual(), kD);
    ASSERT_EQ(rows.size(), 3u);
    // The owner row comes first: condominium, trimmed fraction, "P - " and name, 6,58, 3,29,
    // 10,00, total and credit. The total adds the rounded amounts (19,87); the exact 19,863 would
    // round to 19,86.
    EXPECT_EQ(rows[0].cells(), (QStringList{QStringLiteral("P1"), QStringLiteral("A"), QStringLiteral("P - Ana Lopes"),
                                            QStringLiteral("6,58"), QStringLiteral("3,29"), QStringLiteral("10,00"),
                                            QStringLiteral("19,87"), QStringLiteral("12,34")}));
    EXPECT_EQ(rows[0].codPagador, ana_);
    // The tenant of A follows with the prefix "I - " and is listed although that payer owes
    // nothing there.
    EXPECT_EQ(rows[1].pagador, QStringLiteral("I - Rui Sousa"));
    EXPECT_EQ(rows[1].valores, PenaltyAmounts{}) << "Rui owes nothing in A";
    EXPECT_EQ(rows[2].codFraccao, fractionCode(QStringLiteral("B")));
    EXPECT_EQ(rows[2].pagador, QStringLiteral("P - Rui Sousa"));
    EXPECT_EQ(rows[2].valores.total(), eur("19,87"));
    // rui_ as owner of B, with his own credit.
    EXPECT_EQ(rows[2].credito, eur("7"));

    // A batch lists its condominiums in the list's order.
    penaltyCondominium(db(), QStringLiteral("P0"), ana_);
    PenaltyContext lote = individual();
    lote.origem = PenaltyOrigin::Lote;
    lote.condominios = QStringList{kPenaltyCond, QStringLiteral("P0")};
    const std::vector<PenaltyRow> batch = penaltyRows(db(), lote, kD);
    ASSERT_EQ(batch.size(), 4u);
    EXPECT_EQ(batch[3].codCondominio, QStringLiteral("P0"));
}

TEST_P(PenaltyNoticesTest, ReceivingWindowOriginsListTheFractionOrThePayer)
{
    // The rows are asked for on today, five days after kD, while the contexts carry kD; the credit
    // dated today shows that the credit cut follows the date passed to penaltyRows.
    const QDate today = kD.addDays(5);
    OwedNotice other; // Ana also owes in "B" of "P2", where she is the tenant
    // In P2, rui_ owns fraction B and ana_ is its tenant.
    penaltyCondominium(db(), QStringLiteral("P2"), rui_, ana_, QStringLiteral("B"));
    other.codFraccao = QStringLiteral("B");
    other.codPagador = ana_;
    other.emissao = QDate(2024, 1, 31);
    other.debito = eur("1000");
    addNotice(db(), QStringLiteral("P2"), other);
    test::RowBuilder(QStringLiteral("TCredito"))
        .set(QStringLiteral("CodCondominio"), QStringLiteral("P2"))
        .set(QStringLiteral("CodFraccao"), fractionCode(QStringLiteral("B")))
        .set(QStringLiteral("CodPagador"), ana_)
        .set(QStringLiteral("Data"), today)
        .set(QStringLiteral("Credito"), eur("3"))
        .insert(db(), QStringLiteral("CodCredito"));

    auto pagadores = [&](const PenaltyContext& c) {
        QStringList out;
        for (const PenaltyRow& r : penaltyRows(db(), c, today))
            out << r.codCondominio + QLatin1Char('/') + r.codFraccao.trimmed() + QLatin1Char(' ') + r.pagador + QLatin1Char(' ')
                       + r.credito.format(2);
        return out;
    };
    PenaltyContext f;
    f.data = kD;
    f.origem = PenaltyOrigin::Fraccao;
    f.condominios << kPenaltyCond;
    f.fraccao = QStringLiteral("A");
    // Fraction origin lists both payers of A, owner first, neither with any credit.
    EXPECT_EQ(pagadores(f), (QStringList{QStringLiteral("P1/A P - Ana Lopes 0,00"), QStringLiteral("P1/A I - Rui Sousa 0,00")}));
    // A payer chosen: that payer alone, when it has a notice in the fraction.
    f.condominios = QStringList{QStringLiteral("P2")};
    f.fraccao = QStringLiteral("B");
    f.pagador = ana_;
    f.lado = PayerSide::Inquilino;
    EXPECT_EQ(pagadores(f), QStringList{QStringLiteral("P2/B I - Ana Lopes 3,00")}) << "credit up to today";
    f.pagador = rui_;
    // rui_ owns P2/B but has no notice there, so no row is listed.
    EXPECT_TRUE(pagadores(f).isEmpty());
    f.pagador.reset();
    f.condominios = QStringList{kPenaltyCond};
    f.fraccao = QStringLiteral("C");
    EXPECT_TRUE(pagadores(f).isEmpty()) << "a fraction without notices";

    PenaltyContext e;
    e.data = kD;
    e.origem = PenaltyOrigin::Entidade;
    e.pagador = ana_;
    // Payer origin with no condominium named spans both P1 and P2: ana_ as owner in P1/A and as
    // tenant in P2/B.
    EXPECT_EQ(pagadores(e), (QStringList{QStringLiteral("P1/A P - Ana Lopes 0,00"), QStringLiteral("P2/B I - Ana Lopes 3,00")}));
    e.condominios = QStringList{QStringLiteral("P2")};
    // Naming condominiums narrows the payer origin to them.
    EXPECT_EQ(pagadores(e), QStringList{QStringLiteral("P2/B I - Ana Lopes 3,00")});
}

TEST_P(PenaltyNoticesTest, PostingWritesTheKindsUnderOneProcessingEachReusedLater)
{
    // The counter stands at 2, so the three notices take 3, 4 and 5 in the order J, C, P.
    const PenaltyPosting posted = criarAvisosPenalizacoes(session(), kD, {row(QStringLiteral("A"), ana_)});
    ASSERT_TRUE(posted.allPosted());
    EXPECT_EQ(posted.valores[0]->total(), eur("19,87"));
    EXPECT_EQ(penaltyNotices(), (QStringList{QStringLiteral("3 J A Ana 6,58"), QStringLiteral("4 C A Ana 3,29"),
                                             QStringLiteral("5 P A Ana 10,00")}));
    EXPECT_EQ(counter(), 5);
    const auto j = db().queryOne(QStringLiteral("SELECT * FROM TAviso WHERE TipoProc = 'J'"));
    ASSERT_TRUE(j.has_value());
    // The issue and due dates both equal the posting date; Ano follows the year of D, and the zone
    // and creator come from the fraction and the session.
    EXPECT_EQ(j->date(u"DtEmissao"), kD);
    EXPECT_EQ(j->date(u"DtVencimento"), kD);
    EXPECT_EQ(j->text(u"Descricao"), QStringLiteral("Juros de Mora em 31-03-2024"));
    EXPECT_EQ(j->money(u"Debito"), eur("6,58"));
    EXPECT_TRUE(j->isNull(u"Mes"));
    EXPECT_EQ(j->text(u"Ano"), QStringLiteral("2024"));
    EXPECT_EQ(j->integer(u"CodZona"), zona_);
    EXPECT_EQ(j->text(u"CriadoPor"), session().userCode);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Descricao FROM TAviso WHERE TipoProc = 'C'")).toText(),
              QStringLiteral("Juros Compensatórios em 31-03-2024"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Descricao FROM TAviso WHERE TipoProc = 'P'")).toText(),
              QStringLiteral("Penas pecuniárias em 31-03-2024"));
    // Processings in creation order, each turned into one string of its fields.
    auto processings = [&] {
        QStringList out;
        for (const db::Row& r : db().query(QStringLiteral("SELECT TipoProc, Descricao, Data, DataVenc, Exercicio FROM "
                                                          "TProcessamento ORDER BY CodProcessamento")))
            out << QStringList{r.text(u"TipoProc"), r.text(u"Descricao"), r.date(u"Data").toString(Qt::ISODate),
                               r.date(u"DataVenc").toString(Qt::ISODate), r.text(u"Exercicio")}
                       .join(QLatin1Char('|'));
        return out;
    };
    const QStringList first{QStringLiteral("J|Juros de Mora|2024-03-31|2024-03-31|2024"),
                            QStringLiteral("C|Juros Compensatórios|2024-03-31|2024-03-31|2024"),
                            QStringLiteral("P|Penas pecuniárias|2024-03-31|2024-03-31|2024")};
    // One processing per kind, dated and due on kD, in exercise 2024.
    EXPECT_EQ(processings(), first);
    // Each notice is attached to the processing of its own kind.
    for (const char* kind : {"J", "C", "P"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso a JOIN TProcessamento p ON p.CodProcessamento = a.CodProc "
                                       "WHERE a.TipoProc = ? AND p.TipoProc = ?"),
                        {kind, kind}),
                  1)
            << kind;

    // A second posting a month later reuses them, with their first date, and
    // charges only the days since the first.
    const PenaltyPosting second = criarAvisosPenalizacoes(session(), kD.addDays(30), {row(QStringLiteral("A"), ana_)});
    // The default interest counts from the J notice posted on kD.
    EXPECT_EQ(second.valores[0]->jurosMora, eur("3,29")) << "1000 × 4 % × 30 / 365";
    EXPECT_EQ(second.valores[0]->penasPecuniarias, Money()) << "no notice since the last penalty";
    // The processings are reused and keep their first date.
    EXPECT_EQ(processings(), first);
    // 5 = 3 + the new J of 3,29 + a C of 1000 × 2 % × 30 / 365 = 1,64; the zero P writes no
    // notice.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE TipoProc IN ('J', 'C', 'P')")), 5);

    // A new exercise gets a new set of processings.
    db().exec(QStringLiteral("UPDATE TCondominio SET Exercicio = 2025"));
    // With the exercise moved to 2025, the processings of 2024 are not reused.
    criarAvisosPenalizacoes(session(), kD.addDays(60), {row(QStringLiteral("A"), ana_)});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento WHERE Exercicio = '2025'")), 3);
}

TEST_P(PenaltyNoticesTest, EachRowPostsToItsOwnPayerInGridOrder)
{
    // Two payers of one name: each row's notices go to its own.
    db().exec(QStringLiteral("UPDATE TPagador SET Nome = 'Ana Lopes'"));
    // Rows are posted in grid order, B first, so the notices of rui_ take 3 to 5 and those of ana_
    // take 6 to 8.
    criarAvisosPenalizacoes(session(), kD, {row(QStringLiteral("B"), rui_), row(QStringLiteral("A"), ana_)});
    const QString r = QString::number(rui_);
    EXPECT_EQ(penaltyNotices(),
              (QStringList{QStringLiteral("3 J B %1 6,58").arg(r), QStringLiteral("4 C B %1 3,29").arg(r),
                           QStringLiteral("5 P B %1 10,00").arg(r), QStringLiteral("6 J A Ana 6,58"),
                           QStringLiteral("7 C A Ana 3,29"), QStringLiteral("8 P A Ana 10,00")}));
    // Six notices advance the counter by six.
    EXPECT_EQ(counter(), 8);
}

TEST_P(PenaltyNoticesTest, APayerListedTwiceInAFractionIsChargedOnce)
{
    // ana_ becomes the tenant of A as well, so the same payer holds both sides of A.
    db().exec(QStringLiteral("UPDATE TFraccao SET CodInquilino = ? WHERE CodFraccao = ?"), {ana_, fractionCode(QStringLiteral("A"))});
    const PenaltyPosting posted =
        criarAvisosPenalizacoes(session(), kD, {row(QStringLiteral("A"), ana_), row(QStringLiteral("A"), ana_)});
    // The repeated row gets empty amounts and writes nothing; only the three notices of the first
    // row exist.
    EXPECT_EQ(posted.valores[1], PenaltyAmounts{});
    EXPECT_EQ(posted.avisos.size(), 3u);
}

TEST_P(PenaltyNoticesTest, RowsThatCannotBePostedAreLeftOutAndTold)
{
    const std::int64_t gone = addPayer(db(), QStringLiteral("Saiu"));
    // A payer that no longer exists.
    db().exec(QStringLiteral("DELETE FROM TPagador WHERE CodPagador = ?"), {gone});
    const PenaltyPosting posted = criarAvisosPenalizacoes(
        session(), kD, {row(QStringLiteral("A"), gone), {QStringLiteral("ZZ"), fractionCode(QStringLiteral("A")), ana_},
                        row(QStringLiteral("B"), rui_)});
    // The row of the deleted payer and the row of the unknown condominium ZZ are left out; the row
    // of rui_ in B still posts its three notices.
    EXPECT_FALSE(posted.allPosted());
    EXPECT_FALSE(posted.valores[0].has_value());
    EXPECT_FALSE(posted.valores[1].has_value());
    ASSERT_TRUE(posted.valores[2].has_value());
    EXPECT_EQ(posted.avisos.size(), 3u);

    // Amounts of 0 write no notice, but the processings are there.
    db().exec(QStringLiteral("DELETE FROM TAviso"));
    db().exec(QStringLiteral("DELETE FROM TProcessamento"));
    // rui_ owes nothing in A: all amounts are zero, so the row counts as posted but writes no
    // notice.
    const PenaltyPosting nothing = criarAvisosPenalizacoes(session(), kD, {row(QStringLiteral("A"), rui_)});
    EXPECT_TRUE(nothing.allPosted());
    EXPECT_TRUE(nothing.avisos.empty());
    // The three processings are created even when no notice uses them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento")), 3);
}

TEST_P(PenaltyNoticesTest, ANumberingAnomalyLeavesNothingOfThePosting)
{
    const std::vector<PenaltyPostingRow> rows{row(QStringLiteral("A"), ana_), row(QStringLiteral("B"), rui_)};
    // The counter no longer equals the highest stored number.
    db().exec(QStringLiteral("UPDATE TContador SET NAviso = 7"));
    EXPECT_THROW(criarAvisosPenalizacoes(session(), kD, rows), NumberingError);
    // The throw leaves the counter at 7.
    EXPECT_EQ(counter(), 7);
    // A condominium without its counter row.
    db().exec(QStringLiteral("DELETE FROM TContador"));
    // A missing counter row throws NumberingError as well.
    EXPECT_THROW(criarAvisosPenalizacoes(session(), kD, rows), NumberingError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TContador")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento")), 0);
    // Only the two seeded notices remain and no processing is kept, so the failed posting leaves
    // nothing behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso")), 2);
}
