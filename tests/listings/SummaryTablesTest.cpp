/*
 * Checks the summary tables: twelve month columns of quota notices or expense documents for a
 * condominium's exercise. listaQuadroResumo either refuses the request with a text id or returns
 * tabela1 rows. In those rows, Campo1 or Campo2 holds the label, Campo12 holds the type and twelve
 * other fields hold the monthly amounts. monthColumns maps dates to columns from the period start.
 * summaryBudgetDates reads the start and end of the exercise's budget. The helpers format each row
 * as one string, so whole tables compare at once.
 */
#include "listings/SummaryTables.h"

#include "core/TextIds.h"
#include "core/db/RowWrite.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

namespace FILE_LOCAL {
// The twelve month cells in column order, January through December for a calendar-year period.
const char* const kFields[12] = {"Campo3", "Campo4", "Campo5", "Campo6", "Campo7", "Campo8",
                                 "Campo9", "Campo10", "Campo18", "Campo19", "Campo20", "Campo21"};
} // namespace FILE_LOCAL

// C001 "Aurora" with zones "Norte" (fraction A, of a long name) and "Sul"
// (fraction B); its 2025 budget runs over the calendar year.
class SummaryTablesTest : public test::EngineTest {
protected:
    // A's long name shows how labels are cut in plain tables but kept whole in tables by type.
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("C001"), QStringLiteral("Aurora"));
        norte_ = test::addZone(db(), QStringLiteral("C001"), QStringLiteral("Norte"));
        sul_ = test::addZone(db(), QStringLiteral("C001"), QStringLiteral("Sul"));
        test::addFraction(db(), QStringLiteral("C001"),
                          {.codigo = QStringLiteral("   A"),
                           .zona = norte_,
                           .nome = QStringLiteral("Primeiro andar esquerdo com arrecadação e lugar de garagem")});
        test::addFraction(db(), QStringLiteral("C001"),
                          {.codigo = QStringLiteral("   B"), .zona = sul_, .nome = QStringLiteral("Loja")});
        test::addBudget(db(), QStringLiteral("C001"),
                        {.periodo = QStringLiteral("2025"), .inicio = QDate(2025, 1, 1), .fim = QDate(2025, 12, 31)});
    }
    // Amounts are in cents. valor is the notice's amount and debito the part still owed, so valor
    // minus debito is what was paid.
    void notice(const char* fraccao, const char* tipo, QDate emissao, std::int64_t valor, std::int64_t debito)
    {
        test::addNotice(db(), QStringLiteral("C001"),
                        {.dtEmissao = emissao,
                         .numero = ++numero_,
                         .fraccao = QString::fromLatin1(fraccao),
                         .tipoProc = QString::fromLatin1(tipo),
                         .valor = Money::fromCents(valor),
                         .debito = Money::fromCents(debito)});
    }
    // Headings are not tied to a condominium, so two of one name get two distinct keys.
    std::int64_t heading(const char* nome)
    {
        return test::RowBuilder(QStringLiteral("TRubrica"))
            .set(QStringLiteral("Nome"), QString::fromUtf8(nome))
            .insert(db(), QStringLiteral("CodRubrica"));
    }
    // DtPag is written only for a valid date, so an unpaid document has no payment date. receita
    // sets column E to mark revenue.
    void document(std::int64_t rubrica, bool receita, QDate data, QDate pago, std::int64_t cents, const char* tipo = "O")
    {
        test::RowBuilder row{QStringLiteral("TDespesa")};
        row.set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
            .set(QStringLiteral("E"), receita)
            .set(QStringLiteral("CodRubrica"), rubrica)
            .set(QStringLiteral("TipoProc"), QString::fromLatin1(tipo))
            .set(QStringLiteral("DtDesp"), data)
            .set(QStringLiteral("Valor"), Money::fromCents(cents));
        if (pago.isValid())
            row.set(QStringLiteral("DtPag"), pago);
        row.insert(db());
    }

    // Dates are passed as dd-MM-yyyy text, as typed in the form, so masks such as "__-__-____" can
    // be tested.
    static SummaryTableRequest request(SummaryTable t, bool porTipo = false, const char* de = "01-01-2025",
                                       const char* ate = "31-12-2025")
    {
        SummaryTableRequest r;
        r.condominio = QStringLiteral("C001 - Aurora");
        r.exercicio = QStringLiteral("2025");
        r.inicio = QString::fromLatin1(de);
        r.fim = QString::fromLatin1(ate);
        r.tabela = t;
        r.porTipo = porTipo;
        return r;
    }
    std::vector<db::Row> rows(const SummaryTableRequest& r)
    {
        // Only tabela1 is compared; anything other than a report fails the test and yields no
        // rows.
        const ListingOutcome outcome = readListing(db(), ListingContext{}, [&](db::Database& d, const ListingContext& c) {
            return listaQuadroResumo(d, r, c);
        });
        const auto* report = std::get_if<ListingReport>(&outcome);
        if (!report) {
            ADD_FAILURE() << "no report";
            return {};
        }
        return asRows(report->tabela1);
    }
    // Each row as "label|type|cells" (Null cells as "-").
    static QStringList table(const std::vector<db::Row>& rows)
    {
        QStringList out;
        for (const db::Row& r : rows) {
            QStringList cells;
            for (const char* f : FILE_LOCAL::kFields)
                cells << (r.isNull(QString::fromLatin1(f)) ? QStringLiteral("-") : r.money(QString::fromLatin1(f)).format());
            // The label is Campo1, or Campo2 when Campo1 is empty; Campo12 carries the type code
            // in tables by type.
            const QString label = r.text(u"Campo1").isEmpty() ? r.text(u"Campo2") : r.text(u"Campo1");
            out << label + u'|' + r.text(u"Campo12") + u'|' + cells.join(u' ');
        }
        return out;
    }
    int refusal(const SummaryTableRequest& r)
    {
        const ListingOutcome outcome = readListing(db(), ListingContext{}, [&](db::Database& d, const ListingContext& c) {
            return listaQuadroResumo(d, r, c);
        });
        const auto* refused = std::get_if<Refusal>(&outcome);
        // Returns 0 when the request was not refused.
        return refused ? refused->textId : 0;
    }

    std::int64_t norte_ = 0, sul_ = 0;
    int numero_ = 0;
};

LUMIRO_BOTH_ENGINES(SummaryTablesTest);

TEST(SummaryTableColumns, MonthsRunOnFromTheStartAndFillUpToTheEnd)
{
    struct Case {
        QDate de, ate;
        int firstMonth;
        int filled;
    };
    // filled counts the months from the start month to the end month, capped at 12. Example: March
    // to December 2024 gives 10; July 2023 to June 2024 gives 12.
    const Case cases[] = {
        {{2024, 10, 1}, {2025, 9, 30}, 10, 12},
        {{2025, 1, 1}, {2025, 6, 30}, 1, 6},
        {{2024, 3, 1}, {2024, 12, 31}, 3, 10},
        {{2023, 7, 15}, {2024, 6, 30}, 7, 12},
        {{2024, 1, 1}, {2025, 6, 30}, 1, 12},   // longer than twelve months: its first twelve
    };
    for (const Case& c : cases) {
        const MonthColumns m = monthColumns(c.de, c.ate);
        EXPECT_EQ(m.months[0], QDate(c.de.year(), c.firstMonth, 1));
        EXPECT_EQ(m.filled, c.filled) << c.de.toString(Qt::ISODate).toStdString();
    }
    const MonthColumns m = monthColumns({2024, 10, 1}, {2025, 9, 30});
    // With columns from October 2024, January 2025 is column 3, after October, November and
    // December.
    EXPECT_EQ(m.columnOf({2025, 1, 20}), 3);
    EXPECT_EQ(m.columnOf({2023, 7, 5}), std::nullopt);
    // Columns go by month, not by day, so 05-07-2023 falls in column 0 when the period starts on
    // 15-07-2023. It falls outside a period that starts in October 2024.
    EXPECT_EQ(monthColumns({2023, 7, 15}, {2024, 6, 30}).columnOf({2023, 7, 5}), 0);
    EXPECT_EQ(m.columnOf({2025, 10, 1}), std::nullopt);
}

TEST_P(SummaryTablesTest, APaidTableSplitsEachNoticeBetweenPaidAndOutstanding)
{
    // A's notice is 250,00 with 100,00 still owed, so 150,00 was paid. B's 50,00 is fully paid.
    // Both notices fall in March, the third column.
    notice("   A", "O", QDate(2025, 3, 10), 25000, 10000);
    notice("   B", "O", QDate(2025, 3, 1), 5000, 0);
    const QString mar = QStringLiteral("0,00 0,00 %1 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00");
    const QString nomeA = QStringLiteral("   A - Primeiro andar esquerdo com arrecadação e l");
    // MESES lists the month numbers as cells. A's label is cut to 50 characters. Previsto Receber
    // is the 300,00 of both notices, and A Receber is 300,00 − 200,00 = 100,00.
    EXPECT_EQ(table(rows(request(SummaryTable::QuotasLiquidadas))),
              (QStringList{QStringLiteral("MESES||1,00 2,00 3,00 4,00 5,00 6,00 7,00 8,00 9,00 10,00 11,00 12,00"),
                           nomeA + QStringLiteral("||") + mar.arg(QStringLiteral("150,00")),
                           QStringLiteral("   B - Loja||") + mar.arg(QStringLiteral("50,00")),
                           QStringLiteral("Subtotal||") + mar.arg(QStringLiteral("200,00")),
                           QStringLiteral("Previsto Receber||") + mar.arg(QStringLiteral("300,00")),
                           QStringLiteral("A Receber||") + mar.arg(QStringLiteral("100,00"))}));
    // In the outstanding table, A shows its 100,00 still owed. Previsto Receber and Subtotal are
    // both 100,00, so A Receber is 0,00.
    const QStringList outstanding = table(rows(request(SummaryTable::QuotasPorLiquidar)));
    EXPECT_EQ(outstanding[1], nomeA + QStringLiteral("||") + mar.arg(QStringLiteral("100,00")));
    EXPECT_EQ(outstanding[4], QStringLiteral("Previsto Receber||") + mar.arg(QStringLiteral("100,00")));
    EXPECT_EQ(outstanding[5], QStringLiteral("A Receber||") + mar.arg(QStringLiteral("0,00")));
}

TEST_P(SummaryTablesTest, AShortExerciseFillsItsMonthsOnlyAndAZoneItsFractions)
{
    notice("   A", "O", QDate(2025, 2, 10), 1000, 0);
    notice("   B", "O", QDate(2025, 2, 10), 2000, 0);
    notice("   B", "O", QDate(2025, 8, 10), 4000, 0);   // after the period
    SummaryTableRequest r = request(SummaryTable::QuotasLiquidadas, false, "01-01-2025", "30-06-2025");
    // Only the zone "Sul" is kept, so A's notice drops out and only B remains.
    r.zona = sul_;
    const QStringList t = table(rows(r));
    // The five rows are MESES, B, Subtotal, Previsto Receber and A Receber.
    ASSERT_EQ(t.size(), 5);
    EXPECT_TRUE(t[0].endsWith(QStringLiteral("11,00 12,00")));
    // July to December lie past the 30-06 end and print "-". The August notice does not appear.
    EXPECT_EQ(t[1], QStringLiteral("   B - Loja||0,00 20,00 0,00 0,00 0,00 0,00 - - - - - -"));
    EXPECT_EQ(t[2], QStringLiteral("Subtotal||0,00 20,00 0,00 0,00 0,00 0,00 - - - - - -"));
}

TEST_P(SummaryTablesTest, ByTypeTheBudgetRowStaysAndAnotherOnlyWithAnAmount)
{
    notice("   A", "O", QDate(2025, 1, 5), 3000, 0);
    notice("   A", "J", QDate(2025, 4, 5), 150, 0);
    // B's "P" notice is dated before the period, so B gets no "P" row, while its "O" row stays.
    notice("   B", "P", QDate(2024, 12, 5), 900, 0);   // before the period
    QStringList labels;
    for (const QString& line : table(rows(request(SummaryTable::QuotasLiquidadas, true))))
        labels << line.section(u'|', 0, 1);
    // In tables by type, A's label keeps its full name.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("MESES|"),
                                   QStringLiteral("   A - Primeiro andar esquerdo com arrecadação e lugar de garagem|O"),
                                   QStringLiteral("   A - Primeiro andar esquerdo com arrecadação e lugar de garagem|J"),
                                   QStringLiteral("   B - Loja|O"), QStringLiteral("Subtotal|"),
                                   QStringLiteral("Previsto Receber|"), QStringLiteral("A Receber|")}));
}

TEST_P(SummaryTablesTest, ExpenseTablesKeepHeadingsOfOneNameApartAndTakeTheirOwnMonths)
{
    const std::int64_t limpeza1 = heading("Limpeza");
    const std::int64_t limpeza2 = heading("Limpeza");
    const std::int64_t agua = heading("Água");
    document(limpeza1, false, QDate(2025, 5, 3), QDate(2025, 6, 1), 4000);
    document(limpeza2, false, QDate(2025, 5, 9), QDate(), 6000);
    // This document is dated in the previous exercise but was paid in December 2025.
    document(agua, false, QDate(2024, 11, 20), QDate(2025, 12, 15), 2500);   // last exercise, paid in December
    document(agua, true, QDate(2025, 5, 2), QDate(2025, 5, 2), 9900);        // a revenue
    auto cells = [](const QString& line) { return line.section(u'|', 2); };
    const QString none = QStringLiteral("0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00");

    // There are five rows: MESES, two "Limpeza" rows, "Água" and Subtotal. Amounts go by document
    // date, and the revenue is left out.
    const QStringList despesas = table(rows(request(SummaryTable::Despesas)));
    ASSERT_EQ(despesas.size(), 5);
    EXPECT_EQ(cells(despesas[1]), QStringLiteral("0,00 0,00 0,00 0,00 40,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00"));
    EXPECT_EQ(cells(despesas[2]), QStringLiteral("0,00 0,00 0,00 0,00 60,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00"));
    EXPECT_EQ(cells(despesas[3]), none);
    EXPECT_EQ(despesas[4], QStringLiteral("Subtotal||0,00 0,00 0,00 0,00 100,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00"));

    // By payment date, Limpeza 1 moves to June. The unpaid Limpeza 2 is empty. "Água" shows 25,00
    // in December.
    const QStringList pagas = table(rows(request(SummaryTable::DespesasPagas)));
    EXPECT_EQ(cells(pagas[1]), QStringLiteral("0,00 0,00 0,00 0,00 0,00 40,00 0,00 0,00 0,00 0,00 0,00 0,00"));
    EXPECT_EQ(cells(pagas[2]), none);
    EXPECT_EQ(cells(pagas[3]), QStringLiteral("0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 25,00"));

    // By type: seven rows a heading; a paid expense in the month of its document.
    const QStringList porTipo = table(rows(request(SummaryTable::DespesasPagas, true)));
    // There are 23 rows: MESES, seven type rows for each of the three headings, and the closing
    // row.
    ASSERT_EQ(porTipo.size(), 1 + 3 * 7 + 1);
    EXPECT_EQ(porTipo[1].section(u'|', 1, 1), QStringLiteral("O"));
    EXPECT_EQ(cells(porTipo[1]), QStringLiteral("0,00 0,00 0,00 0,00 40,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00"));
    // Index 15 = 1 + 2 × 7 is the first type row of the third heading.
    EXPECT_EQ(cells(porTipo[15]), none);   // "Água", its document of last exercise
    EXPECT_EQ(cells(porTipo.last()), QStringLiteral("0,00 0,00 0,00 0,00 40,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00"));

    const QStringList receitas = table(rows(request(SummaryTable::ReceitasExtraordinarias)));
    // The 99,00 revenue shows in May on row 3, "Água"; the expense tables above omit it.
    EXPECT_EQ(cells(receitas[3]), QStringLiteral("0,00 0,00 0,00 0,00 99,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00"));
    EXPECT_EQ(cells(receitas[1]), none);
}

TEST_P(SummaryTablesTest, TheCriteriaAreCheckedInOrderAndTheBudgetGivesTheDates)
{
    struct Case {
        const char* condominio;
        const char* exercicio;
        const char* de;
        const char* ate;
        int text;
    };
    // Each row breaks one more criterion in turn. The unknown condominium C404 is refused only
    // after both dates pass, and 31-02-2025 is refused as a final date.
    const Case cases[] = {
        {"", "2025", "01-01-2025", "31-12-2025", txt::PorFavorPreenchaOCondominio},
        {"C001", "", "01-01-2025", "31-12-2025", txt::ExercicioInvalido},
        {"C001", "2025", "__-__-____", "31-12-2025", txt::DataInicialInvalida},
        {"C001", "2025", "01-01-2025", "31-02-2025", txt::DataFinalInvalida},
        {"C404", "2025", "01-01-2025", "31-12-2025", txt::RegistoInexistente},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SummaryTableRequest r = request(SummaryTable::QuotasLiquidadas);
        r.condominio = QString::fromLatin1(c.condominio);
        r.exercicio = QString::fromLatin1(c.exercicio);
        r.inicio = QString::fromLatin1(c.de);
        r.fim = QString::fromLatin1(c.ate);
        EXPECT_EQ(refusal(r), c.text);
    }
    const auto dates = summaryBudgetDates(db(), QStringLiteral("C001"), QStringLiteral("2025"));
    ASSERT_TRUE(dates);
    EXPECT_EQ(dates->inicio, QDate(2025, 1, 1));
    EXPECT_EQ(dates->fim, QDate(2025, 12, 31));
    // No budget exists for 2024, and "20" matches no exercise, so both give an empty result.
    EXPECT_FALSE(summaryBudgetDates(db(), QStringLiteral("C001"), QStringLiteral("2024")));
    EXPECT_FALSE(summaryBudgetDates(db(), QStringLiteral("C001"), QStringLiteral("20")));
}

} // namespace
