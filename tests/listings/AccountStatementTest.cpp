#include "listings/AccountStatement.h"

#include "core/TextIds.h"

#include "generator/LargeDatabase.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

// C001: two payers named "Maria Santos", owners of fractions 1 and 2, and
// "Sant'Ana", owner of fraction 3. C002: Rui, owner of fractions 1 and 2.
class AccountStatementTest : public test::EngineTest {
protected:
    void seed() override
    {
        for (const char* c : {"C001", "C002"})
            test::addCondominium(db(), QString::fromLatin1(c), QStringLiteral("Condomínio %1").arg(QLatin1String(c)));
        maria1_ = test::addPayer(db(), QStringLiteral("Maria Santos"));
        maria2_ = test::addPayer(db(), QStringLiteral("Maria Santos"));
        santana_ = test::addPayer(db(), QStringLiteral("Sant'Ana"));
        rui_ = test::addPayer(db(), QStringLiteral("Rui"));
        const std::pair<const char*, std::int64_t> owners[] = {{"   1", maria1_}, {"   2", maria2_}, {"   3", santana_}};
        for (const auto& [f, owner] : owners)
            test::addFraction(db(), QStringLiteral("C001"), {.codigo = QString::fromLatin1(f), .proprietario = owner});
        for (const char* f : {"   1", "   2"})
            test::addFraction(db(), QStringLiteral("C002"), {.codigo = QString::fromLatin1(f), .proprietario = rui_});

        // Maria 1: a notice of 100,00 paid by a receipt, a credit of 30,00
        // used by a receipt that used nothing else; Maria 2: a notice of
        // 200,00; Sant'Ana: a notice of 10,00.
        const std::int64_t m1 = notice("C001", "   1", maria1_, 1, {2025, 5, 1}, 10000);
        notice("C001", "   2", maria2_, 2, {2025, 5, 1}, 20000);
        notice("C001", "   3", santana_, 3, {2025, 5, 1}, 1000);
        receipt("C001", maria1_, 1, {2025, 5, 10}, {{'A', m1, 10000}});
        const std::int64_t c1 = credit("C001", "   1", maria1_, 1, {2025, 5, 11}, 3000);
        receipt("C001", maria1_, 2, {2025, 5, 12}, {{'C', c1, 3000}});

        // Rui: before the start 100,00 on fraction 1 and 300,00 on fraction
        // 2; in the period a notice of 50,00, a receipt of 120,00 and a credit
        // of 40,00 on fraction 1.
        const std::int64_t r1 = notice("C002", "   1", rui_, 1, {2025, 3, 1}, 10000);
        notice("C002", "   2", rui_, 2, {2025, 3, 1}, 30000);
        const std::int64_t r3 = notice("C002", "   1", rui_, 3, {2025, 5, 2}, 5000);
        receipt("C002", rui_, 1, {2025, 5, 3}, {{'A', r1, 10000}, {'A', r3, 2000}});
        credit("C002", "   1", rui_, 1, {2025, 5, 4}, 4000);
    }

    std::int64_t notice(const char* c, const char* f, std::int64_t payer, int numero, QDate data, std::int64_t cents)
    {
        return test::addNotice(db(), QString::fromLatin1(c),
                               {.dtEmissao = data,
                                .numero = numero,
                                .fraccao = QString::fromLatin1(f),
                                .pagador = payer,
                                .valor = Money::fromCents(cents),
                                .debito = Money::fromCents(cents),
                                .descricao = QStringLiteral("Quota %1").arg(numero)});
    }
    std::int64_t credit(const char* c, const char* f, std::int64_t payer, int numero, QDate data, std::int64_t cents)
    {
        return test::RowBuilder(QStringLiteral("TCredito"))
            .set(QStringLiteral("CodCondominio"), QString::fromLatin1(c))
            .set(QStringLiteral("CodFraccao"), QString::fromLatin1(f))
            .set(QStringLiteral("CodPagador"), payer)
            .set(QStringLiteral("NCredito"), numero)
            .set(QStringLiteral("Descricao"), QStringLiteral("Adiantamento"))
            .set(QStringLiteral("Data"), data)
            .set(QStringLiteral("Valor"), Money::fromCents(cents))
            .set(QStringLiteral("Credito"), Money::fromCents(cents))
            .insert(db(), QStringLiteral("CodCredito"));
    }
    struct Line {
        char tipo;
        std::int64_t doc;
        std::int64_t cents;
    };
    void receipt(const char* c, std::int64_t payer, int numero, QDate data, std::initializer_list<Line> lines)
    {
        const std::int64_t recibo =
            test::addReceipt(db(), QString::fromLatin1(c), {.data = data, .numero = numero, .pagador = payer});
        for (const Line& l : lines)
            test::RowBuilder(QStringLiteral("TLinhasRecibo"))
                .set(QStringLiteral("CodRecibo"), recibo)
                .set(QStringLiteral("TipoDoc"), QString(QLatin1Char(l.tipo)))
                .set(QStringLiteral("CodDoc"), l.doc)
                .set(QStringLiteral("Valor"), Money::fromCents(l.cents))
                .insert(db());
    }

    ListingOutcome run(const FractionAccountRequest& r)
    {
        return readListing(db(), {}, [&](db::Database& d, const ListingContext& c) { return listaExtractoCC(d, r, c); });
    }
    // Each row: an opening row as "payer: balance", a document as
    // "kind number fraction movement balance".
    QStringList rows(const FractionAccountRequest& r)
    {
        const ListingOutcome outcome = run(r);
        if (const auto* refused = std::get_if<Refusal>(&outcome))
            return {QStringLiteral("refused %1").arg(refused->textId)};
        QStringList out;
        for (const db::Row& row : asRows(std::get<ListingReport>(outcome).tabela1)) {
            if (row.text(u"Campo12").isEmpty())
                out << QStringLiteral("%1 %2: %3")
                           .arg(row.integer(u"Campo16"))
                           .arg(row.text(u"Campo1"), row.money(u"Campo4").format());
            else
                out << QStringList{row.text(u"Campo12"), QString::number(row.integer(u"Campo15")),
                                   row.text(u"Campo13").trimmed(), row.money(u"Campo3").format(),
                                   row.money(u"Campo5").format()}
                           .join(u' ');
        }
        return out;
    }
    static FractionAccountRequest request(const char* condominio, QStringList fraccoes)
    {
        FractionAccountRequest r;
        r.condominio = QString::fromLatin1(condominio);
        r.fraccoes = std::move(fraccoes);
        return r;
    }

    std::int64_t maria1_ = 0, maria2_ = 0, santana_ = 0, rui_ = 0;
};

LUMIRO_BOTH_ENGINES(AccountStatementTest);

TEST_P(AccountStatementTest, EachPayerByKeyWithOnlyItsOwnDocuments)
{
    EXPECT_EQ(rows(request("C001", {"   1", "   2", "   3"})),
              (QStringList{// The two of one name apart, each with its own documents.
                           "1 Maria Santos: 0,00", "A 1 1 -100,00 -100,00", "R 1  100,00 0,00", "C 1 1 30,00 30,00",
                           // A receipt that only used a credit: one row, negative.
                           "R 2  -30,00 0,00",
                           "2 Maria Santos: 0,00", "A 2 2 -200,00 -200,00",
                           // A name with an apostrophe.
                           "3 Sant'Ana: 0,00", "A 3 3 -10,00 -10,00"}));
    // Fraction 2 alone: only the second Maria.
    EXPECT_EQ(rows(request("C001", {"   2"})), (QStringList{"1 Maria Santos: 0,00", "A 2 2 -200,00 -200,00"}));
    // The refusals of the fractions page.
    EXPECT_EQ(rows(request("", {"   1"})), QStringList{QStringLiteral("refused %1").arg(txt::CondominioEDePreenchimentoObrigatorio)});
    EXPECT_EQ(rows(request("C001", {})), QStringList{QStringLiteral("refused %1").arg(txt::SeleccioneUmaFraccao)});
}

TEST_P(AccountStatementTest, TheOpeningBalanceCountsTheMarkedFractionsOnly)
{
    FractionAccountRequest r = request("C002", {"   1"});
    r.period.start = QDate(2025, 5, 1);
    EXPECT_EQ(rows(r), (QStringList{"1 Rui: -100,00", "A 3 1 -50,00 -150,00", "R 1  120,00 -30,00", "C 1 1 40,00 10,00"}));
    // Every fraction marked: both older notices.
    r.fraccoes << QStringLiteral("   2");
    EXPECT_EQ(rows(r).first(), QStringLiteral("1 Rui: -400,00"));
    // A payer whose documents all lie before the period gets no rows.
    r.period = {QDate(2025, 6, 1), QDate(2025, 6, 30)};
    EXPECT_TRUE(rows(r).isEmpty());
}

// A line of a receipt that pays a notice of another condominium (whose
// fraction has a marked fraction's code) counts neither before the period
// nor in it: the statement is the receipt's condominium's.
TEST_P(AccountStatementTest, ALineOnAnotherCondominiumsNoticeCountsNowhere)
{
    const std::int64_t other = db().scalar(QStringLiteral("SELECT CodAviso FROM TAviso WHERE CodCondominio = 'C001' AND NAviso = 1")).toInt();
    receipt("C002", rui_, 2, {2025, 4, 1}, {{'A', other, 7000}});
    receipt("C002", rui_, 3, {2025, 5, 20}, {{'A', other, 2500}});
    FractionAccountRequest r = request("C002", {"   1"});
    r.period.start = QDate(2025, 5, 1);
    EXPECT_EQ(rows(r), (QStringList{"1 Rui: -100,00", "A 3 1 -50,00 -150,00", "R 1  120,00 -30,00", "C 1 1 40,00 10,00"}));
}

// On a generated firm, every fraction marked and no dates: each payer's
// closing balance is what its credits still hold less what its notices
// still owe.
class AccountStatementFirmTest : public test::EngineTest {
protected:
    void seed() override
    {
        for (const char* table : {"TFraccao", "TZona", "TOrcamento", "TCondominio", "TContador"})
            db().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        bench::GeneratorOptions o;
        o.seed = 7;
        o.scale = 0.01;
        o.years = 2;
        bench::generateLargeDatabase(db(), o);
        // Notices and receipts whose payer was lost on purpose: the fraction's
        // owner, and the payer of the notices a receipt paid.
        db().exec(QStringLiteral("UPDATE TAviso SET CodPagador = (SELECT F.CodProprietario FROM TFraccao F "
                                 "WHERE F.CodCondominio = TAviso.CodCondominio AND F.CodFraccao = TAviso.CodFraccao) "
                                 "WHERE CodPagador = 0"));
        db().exec(QStringLiteral("UPDATE TRecibo SET CodPagador = (SELECT MIN(A.CodPagador) FROM TLinhasRecibo L "
                                 "INNER JOIN TAviso A ON L.CodDoc = A.CodAviso WHERE L.CodRecibo = TRecibo.CodRecibo) "
                                 "WHERE CodPagador = 0"));
        // Receipts whose lines were lost on purpose paid nothing any row shows:
        // each notice owes what its lines leave.
        db().exec(QStringLiteral("UPDATE TAviso SET Debito = Valor - COALESCE((SELECT SUM(L.Valor) FROM TLinhasRecibo L "
                                 "WHERE L.TipoDoc = 'A' AND L.CodDoc = TAviso.CodAviso), 0)"));
    }
};

LUMIRO_BOTH_ENGINES(AccountStatementFirmTest);

TEST_P(AccountStatementFirmTest, EachClosingBalanceIsWhatCreditsHoldLessWhatNoticesOwe)
{
    const QString condominio = QStringLiteral("0002");
    FractionAccountRequest r;
    r.condominio = condominio;
    for (const db::Row& f : db().query(QStringLiteral("SELECT CodFraccao FROM TFraccao WHERE CodCondominio = ? ORDER BY CodFraccao"),
                                       {condominio}))
        r.fraccoes << f.text(u"CodFraccao");
    std::map<std::int64_t, Money> expected;
    for (const db::Row& row : db().query(
             QStringLiteral("SELECT CodPagador, -SUM(Debito) AS v FROM TAviso WHERE CodCondominio = ? AND CodFraccao IN "
                            "(SELECT CodFraccao FROM TFraccao WHERE CodCondominio = ?) GROUP BY CodPagador "
                            "UNION ALL SELECT CodPagador, SUM(Credito) FROM TCredito WHERE CodCondominio = ? GROUP BY CodPagador"),
             {condominio, condominio, condominio}))
        expected[row.integer(u"CodPagador")] += row.money(u"v");
    std::map<std::int64_t, Money> closing;
    for (const db::Row& row : asRows(std::get<ListingReport>(readListing(db(), {}, [&](db::Database& d, const ListingContext& c) {
                                                                  return listaExtractoCC(d, r, c);
                                                              })).tabela1))
        closing[row.integer(u"Campo17")] = row.money(u"Campo5");
    ASSERT_GT(closing.size(), 20u);
    int owing = 0;
    for (const auto& [payer, saldo] : closing) {
        EXPECT_EQ(saldo.format(), expected[payer].format()) << payer;
        owing += saldo < Money() ? 1 : 0;
    }
    EXPECT_GT(owing, 0);
}

} // namespace
