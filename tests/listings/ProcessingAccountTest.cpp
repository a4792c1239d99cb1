/*
 * Checks the processing current-account listing against one seeded condominium year. The fixture
 * writes processings, notices and receipts straight into the tables. Each receipt lowers its
 * notice's Debito, so paid and outstanding amounts agree with the receipts. Requests go through
 * readListing, and the result is either a ListingReport or a Refusal. The groups helper flattens
 * the report's nested "grupos" lists into one line per inner group, so whole reports can be
 * compared as string lists.
 */
#include "listings/ProcessingAccount.h"

#include "core/TextIds.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

namespace FILE_LOCAL {
// Builds a Money from whole cents, so 10000 is 100,00.
Money eur(std::int64_t cents)
{
    return Money::fromCents(cents);
}
} // namespace FILE_LOCAL

// Three processings of C001's 2025: "Janeiro" with two notices (Ana's paid
// by two receipts, Rui's open), "Fevereiro" without notices and "Março"
// with one notice of Rui's partly paid.
class ProcessingAccountTest : public test::EngineTest {
protected:
    // The processings' own values are 100,00, 50,00 and 30,00. The notices are 60,00 + 40,00 under
    // Janeiro and 30,00 under Março. Receipts of 25,00 and 35,00 settle Ana's notice, and one of
    // 10,00 leaves 20,00 owing on Rui's notice under Março.
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("C001"), QStringLiteral("Sol"));
        ana_ = test::addPayer(db(), QStringLiteral("Ana"));
        rui_ = test::addPayer(db(), QStringLiteral("Rui"));
        // Fraction codes are stored padded on the left with blanks to four characters.
        for (const char* f : {"   A", "   B"})
            test::addFraction(db(), QStringLiteral("C001"), {.codigo = QString::fromLatin1(f)});
        janeiro_ = processing("Janeiro", FILE_LOCAL::eur(10000));
        fevereiro_ = processing("Fevereiro", FILE_LOCAL::eur(5000));
        marco_ = processing("Março", FILE_LOCAL::eur(3000));
        const std::int64_t a = notice(janeiro_, "   A", ana_, FILE_LOCAL::eur(6000));
        notice(janeiro_, "   B", rui_, FILE_LOCAL::eur(4000));
        const std::int64_t m = notice(marco_, "   B", rui_, FILE_LOCAL::eur(3000));
        receipt(QDate(2025, 1, 20), a, FILE_LOCAL::eur(2500));
        receipt(QDate(2025, 2, 20), a, FILE_LOCAL::eur(3500));
        receipt(QDate(2025, 3, 20), m, FILE_LOCAL::eur(1000));
    }
    // Inserts a processing of C001's exercise 2025, always dated 01-01-2025, and returns the
    // generated CodProcessamento.
    std::int64_t processing(const char* descricao, Money valor)
    {
        return test::RowBuilder(QStringLiteral("TProcessamento"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
            .set(QStringLiteral("Exercicio"), QStringLiteral("2025"))
            .set(QStringLiteral("Descricao"), QString::fromUtf8(descricao))
            .set(QStringLiteral("Data"), QDate(2025, 1, 1))
            .set(QStringLiteral("Valor"), valor)
            .insert(db(), QStringLiteral("CodProcessamento"));
    }
    // Notices and receipts share numero_, so each document gets a distinct number. A notice starts
    // with Debito equal to its value, meaning nothing is paid yet.
    std::int64_t notice(std::int64_t proc, const char* fraccao, std::int64_t payer, Money valor)
    {
        return test::addNotice(db(), QStringLiteral("C001"),
                               {.dtEmissao = QDate(2025, 1, 1),
                                .numero = ++numero_,
                                .fraccao = QString::fromLatin1(fraccao),
                                .pagador = payer,
                                .codProc = proc,
                                .dtVencimento = QDate(2025, 1, 20),
                                .valor = valor,
                                .debito = valor});
    }
    // Writes the receipt, then a receipt line of TipoDoc "A" that ties it to the notice. The final
    // UPDATE lowers the notice's Debito by the paid amount; without it the notice would still show
    // its whole value as owed.
    void receipt(QDate data, std::int64_t aviso, Money valor)
    {
        const std::int64_t recibo =
            test::addReceipt(db(), QStringLiteral("C001"), {.data = data, .numero = ++numero_, .valor = valor});
        test::RowBuilder(QStringLiteral("TLinhasRecibo"))
            .set(QStringLiteral("CodRecibo"), recibo)
            .set(QStringLiteral("CodDoc"), aviso)
            .set(QStringLiteral("TipoDoc"), QStringLiteral("A"))
            .set(QStringLiteral("Valor"), valor)
            .insert(db());
        db().exec(QStringLiteral("UPDATE TAviso SET Debito = Debito - ? WHERE CodAviso = ?"), {valor, aviso});
    }

    // Defaults to a detailed listing grouped by processing. marked holds the CodProcessamento
    // values ticked in the grid.
    ProcessingAccountRequest request(std::vector<std::int64_t> marked, bool detalhada = true, bool entidade = false)
    {
        return {QStringLiteral("C001 - Sol"), 2025, std::move(marked), detalhada, entidade};
    }
    ListingOutcome run(const ProcessingAccountRequest& r)
    {
        return readListing(db(), ListingContext{}, [&](db::Database& d, const ListingContext& c) {
            return listaContaCorrenteProcessamentos(d, r, c);
        });
    }
    // When the outcome is not a report, the test is marked failed and empty Values are returned,
    // so later lookups find nothing rather than throwing on std::get.
    report::Values values(const ProcessingAccountRequest& r)
    {
        const ListingOutcome outcome = run(r);
        if (!std::holds_alternative<ListingReport>(outcome)) {
            ADD_FAILURE() << "no report";
            return {};
        }
        return std::get<ListingReport>(outcome).values;
    }
    // Each inner group as "heading: valor/pago/divida (notices)".
    static QStringList groups(const report::Values& v, const QString& heading)
    {
        QStringList out;
        // The outer level is a payer group when grouping by payer. Otherwise its "pagador" is
        // empty, and trimmed() drops the leading blank that leaves. Example: Janeiro gives 100,00
        // = 60,00 + 40,00 in notices, 60,00 paid by 25,00 + 35,00, and 40,00 owed, over 2 notices.
        for (const report::Values& outer : *v.findList(QStringLiteral("grupos")))
            for (const report::Values& g : *outer.findList(QStringLiteral("grupos")))
                out << QStringLiteral("%1 %2: %3/%4/%5 (%6)")
                           .arg(outer.text(QStringLiteral("pagador")), g.text(heading), g.text(QStringLiteral("total_valor")),
                                g.text(QStringLiteral("total_pago")), g.text(QStringLiteral("total_divida")),
                                g.text(QStringLiteral("avisos")))
                           .trimmed();
        return out;
    }

    std::int64_t ana_ = 0, rui_ = 0;
    // Keys of the three processings seeded, used as the marked ids in requests.
    std::int64_t janeiro_ = 0, fevereiro_ = 0, marco_ = 0;
    // Last document number handed out. It is incremented before each use, so numbering starts at
    // 1.
    int numero_ = 0;
};

LUMIRO_BOTH_ENGINES(ProcessingAccountTest);

TEST_P(ProcessingAccountTest, PrintsTheMarkedProcessingsInGridOrderWithWhatWasPaidOfEachNotice)
{
    // The first and third of the grid, which lists "Março" first here.
    const report::Values v = values(request({marco_, janeiro_}));
    EXPECT_EQ(groups(v, QStringLiteral("processamento")),
              (QStringList{QStringLiteral("Março: 30,00/10,00/20,00 (1)"), QStringLiteral("Janeiro: 100,00/60,00/40,00 (2)")}));
    // 130,00 is Janeiro's 100,00 plus Março's 30,00. The outstanding 60,00 is Rui's 40,00 plus
    // 20,00.
    EXPECT_EQ(v.text(QStringLiteral("total_processado")), QStringLiteral("130,00"));
    EXPECT_EQ(v.text(QStringLiteral("total_divida")), QStringLiteral("60,00"));
    // Ana's notice lists the two receipts that paid it, oldest first.
    const report::Values& janeiro = (*v.findList(QStringLiteral("grupos"))).front().findList(QStringLiteral("grupos"))->at(1);
    const report::Values& ana = janeiro.findList(QStringLiteral("linhas"))->front();
    EXPECT_EQ(ana.text(QStringLiteral("pagador")), QStringLiteral("Ana"));
    ASSERT_EQ(ana.findList(QStringLiteral("recibos"))->size(), 2u);
    EXPECT_EQ(ana.findList(QStringLiteral("recibos"))->at(0).text(QStringLiteral("valor")), QStringLiteral("25,00"));
    EXPECT_EQ(ana.findList(QStringLiteral("recibos"))->at(1).text(QStringLiteral("data")), QStringLiteral("20-02-2025"));
    EXPECT_EQ(std::get<ListingReport>(run(request({marco_}, false))).number, 39);
}

TEST_P(ProcessingAccountTest, GroupsByPayerWhenAskedWhateverTheType)
{
    // Grouping by payer gives the same lines whether the listing is detailed or not. Fevereiro,
    // which has no notices, has no payer and so no line.
    for (const bool detalhada : {true, false}) {
        const report::Values v = values(request({janeiro_, fevereiro_, marco_}, detalhada, true));
        EXPECT_EQ(groups(v, QStringLiteral("processamento")),
                  (QStringList{QStringLiteral("Ana Janeiro: 60,00/60,00/0,00 (1)"),
                               QStringLiteral("Rui Janeiro: 40,00/0,00/40,00 (1)"),
                               QStringLiteral("Rui Março: 30,00/10,00/20,00 (1)")}));
    }
    // By processing, one without notices keeps its line.
    EXPECT_EQ(groups(values(request({janeiro_, fevereiro_, marco_}, false)), QStringLiteral("processamento")),
              (QStringList{QStringLiteral("Janeiro: 100,00/60,00/40,00 (2)"), QStringLiteral("Fevereiro: 0,00/0,00/0,00 (0)"),
                           QStringLiteral("Março: 30,00/10,00/20,00 (1)")}));
}

TEST_P(ProcessingAccountTest, RefusesMissingCriteria)
{
    struct Case {
        const char* condominio;
        std::optional<int> exercicio;
        bool marked;
        int text;
    };
    // Each row breaks one criterion: an empty condominium, a missing exercise, an unknown
    // condominium code, or no processing marked.
    const Case cases[] = {
        {"", 2025, true, txt::CondominioEExercicioSaoDePreenchimento},
        {"C001", std::nullopt, true, txt::CondominioEExercicioSaoDePreenchimento},
        {"C777", 2025, true, txt::RegistoInexistente},
        {"C001", 2025, false, txt::SeleccioneUmProcessamento},
    };
    for (const Case& c : cases) {
        // Janeiro is marked in every case but the last, so only the targeted criterion is missing.
        ProcessingAccountRequest r = request(c.marked ? std::vector<std::int64_t>{janeiro_} : std::vector<std::int64_t>{});
        r.condominio = QString::fromLatin1(c.condominio);
        r.exercicio = c.exercicio;
        const auto outcome = run(r);
        // Streaming the condominium labels which case failed.
        ASSERT_TRUE(std::holds_alternative<Refusal>(outcome)) << c.condominio;
        EXPECT_EQ(std::get<Refusal>(outcome).textId, c.text) << c.condominio;
    }
}

} // namespace
