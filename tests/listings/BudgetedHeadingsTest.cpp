/*
 * Checks the budgeted-headings listing on both engines against a small set of seeded budget lines,
 * by turning each report's nested value groups into text lines and comparing them. seed writes the
 * users, condominiums, zones, headings and budgets; run calls listaRubricasOrcamentadas through
 * readListing; printed walks the report's "grupos" and "linhas" lists in the order the listing
 * gives them. The first test covers the detailed and summary layouts and the year, heading and
 * manager filters; the second covers the report's header values and its refusals.
 */
#include "listings/BudgetedHeadings.h"

#include "core/TextIds.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

// The 2025 budgets: C001 "Aurora" (managed by "Gestora") budgets "Limpeza"
// 100,00 in zone "Bloco A" and 50,00 in "Bloco B", "Água" 30,00 in "Bloco
// A"; C002 "Brisa" "Limpeza" 80,00; the inactive C009 "Limpeza" 999,00.
// C001's 2024 budget has "Limpeza" 70,00.
class BudgetedHeadingsTest : public test::EngineTest {
protected:
    void seed() override
    {
        // The manager filter matches these names; only "Gestora" is used as a filter, so C002,
        // managed by "08", drops out of the one-manager case.
        db().exec(QStringLiteral("INSERT INTO TUtilizador (CodUtilizador, Nome) VALUES ('07', 'Gestora'), ('08', 'Rui')"));
        test::addCondominium(
            db(),
            {.codigo = QStringLiteral("C001"), .nome = QStringLiteral("Aurora"), .codGestor = QStringLiteral("07")});
        test::addCondominium(
            db(),
            {.codigo = QStringLiteral("C002"), .nome = QStringLiteral("Brisa"), .codGestor = QStringLiteral("08")});
        // C009 goes through the other addCondominium overload; its 999,00 line appears in no
        // expected total, which is how the tests see it left out.
        test::addCondominium(db(), QStringLiteral("C009"), QStringLiteral("Velho"), QStringLiteral("3"));
        const std::int64_t blocoA = test::addZone(db(), QStringLiteral("C001"), QStringLiteral("Bloco A"));
        const std::int64_t blocoB = test::addZone(db(), QStringLiteral("C001"), QStringLiteral("Bloco B"));
        const std::int64_t brisa = test::addZone(db(), QStringLiteral("C002"), QStringLiteral("Geral"));
        const std::int64_t velho = test::addZone(db(), QStringLiteral("C009"), QStringLiteral("Geral"));
        // A heading belongs to no condominium; each budget line ties one heading to one budget and
        // one zone.
        const std::int64_t limpeza = heading("Limpeza");
        const std::int64_t agua = heading("Água");
        // Two lines of one heading in one budget but in different zones: the detailed layout
        // prints each zone, and the summary adds them, 100,00 + 50,00 = 150,00 for C001.
        const std::int64_t aurora = budget("C001", "2025");
        line(aurora, blocoA, limpeza, 10000);
        line(aurora, blocoB, limpeza, 5000);
        line(aurora, blocoA, agua, 3000);
        line(budget("C002", "2025"), brisa, limpeza, 8000);
        line(budget("C009", "2025"), velho, limpeza, 99900);
        // C001's 2024 line must stay out of every 2025 total; only the "another year" case sees
        // it.
        line(budget("C001", "2024"), blocoA, limpeza, 7000);
    }
    std::int64_t heading(const char* nome)
    {
        return test::RowBuilder(QStringLiteral("TRubrica"))
            .set(QStringLiteral("Nome"), QString::fromUtf8(nome))
            .insert(db(), QStringLiteral("CodRubrica"));
    }
    std::int64_t budget(const char* code, const char* periodo)
    {
        return test::addBudget(db(), QString::fromLatin1(code), {.periodo = QString::fromLatin1(periodo)});
    }
    // cents go through Money::fromCents, so 10000 is 100,00; no key is returned for a budget line.
    void line(std::int64_t orcamento, std::int64_t zona, std::int64_t rubrica, std::int64_t cents)
    {
        test::RowBuilder(QStringLiteral("TOrcRubrica"))
            .set(QStringLiteral("CodOrcamento"), orcamento)
            .set(QStringLiteral("CodZona"), zona)
            .set(QStringLiteral("CodRubrica"), rubrica)
            .set(QStringLiteral("Valor"), Money::fromCents(cents))
            .insert(db());
    }

    ListingOutcome run(const BudgetedHeadingsRequest& r)
    {
        return readListing(db(), ListingContext{}, [&](db::Database& d, const ListingContext& c) {
            return listaRubricasOrcamentadas(d, r, c);
        });
    }
    // Each heading as "heading=total", then its rows: "code zone value" in
    // the detailed format (each condominium closed by "code=total"), "code
    // value" in the summary one; the listing's total last.
    QStringList printed(const BudgetedHeadingsRequest& r)
    {
        const ListingOutcome outcome = run(r);
        const auto* report = std::get_if<ListingReport>(&outcome);
        // A refusal records a failure and yields no lines, so a case that expects a report fails
        // on its own message as well as on the comparison.
        if (!report) {
            ADD_FAILURE() << "no report";
            return {};
        }
        QStringList out;
        // With no budgets the report has no "grupos" list; the loop then runs over an empty vector
        // and only the total is printed, "total=0,00" for 2023.
        const auto* headings = report->values.findList(QStringLiteral("grupos"));
        for (const report::Values& h : headings ? *headings : std::vector<report::Values>{}) {
            out << h.text(QStringLiteral("rubrica")) + u'=' + h.text(QStringLiteral("total_valor"));
            // The detailed layout nests one group per condominium inside each heading; the summary
            // puts "linhas" straight under the heading, each line carrying the condominium's code
            // instead of a zone.
            if (const auto* condominiums = h.findList(QStringLiteral("grupos"))) {
                for (const report::Values& c : *condominiums) {
                    for (const report::Values& l : *c.findList(QStringLiteral("linhas")))
                        out << c.text(QStringLiteral("codigo")) + u' ' + l.text(QStringLiteral("zona")) + u' '
                                   + l.text(QStringLiteral("valor"));
                    out << c.text(QStringLiteral("codigo")) + u'=' + c.text(QStringLiteral("total_valor"));
                }
            } else {
                for (const report::Values& l : *h.findList(QStringLiteral("linhas")))
                    out << l.text(QStringLiteral("codigo")) + u' ' + l.text(QStringLiteral("valor"));
            }
        }
        out << QStringLiteral("total=") + report->values.text(QStringLiteral("total_valor"));
        return out;
    }
};

LUMIRO_BOTH_ENGINES(BudgetedHeadingsTest);

TEST_P(BudgetedHeadingsTest, ListsEachHeadingsCondominiumsAndZonesOfTheYearWithTheirTotals)
{
    struct Case {
        const char* what;
        BudgetedHeadingsRequest request;
        QStringList expected;
    };
    // Request fields in order: year, heading (empty: every heading), manager name (empty: every
    // manager), detailed layout. "Limpeza" is 100,00 + 50,00 + 80,00 = 230,00; "Água" comes first
    // in both the listing and the expected lines.
    const Case cases[] = {
        {"detailed, every heading",
         {QStringLiteral("2025"), {}, {}, true},
         {"Água=30,00", "C001 Bloco A 30,00", "C001=30,00", "Limpeza=230,00", "C001 Bloco A 100,00",
          "C001 Bloco B 50,00", "C001=150,00", "C002 Geral 80,00", "C002=80,00", "total=260,00"}},
        {"summary, one heading",
         {QStringLiteral("2025"), QStringLiteral("Limpeza"), {}, false},
         {"Limpeza=230,00", "C001 150,00", "C002 80,00", "total=230,00"}},
        {"one manager", {QStringLiteral("2025"), QStringLiteral("Limpeza"), QStringLiteral("Gestora"), false},
         {"Limpeza=150,00", "C001 150,00", "total=150,00"}},
        {"another year", {QStringLiteral("2024"), {}, {}, false}, {"Limpeza=70,00", "C001 70,00", "total=70,00"}},
        {"a year without budgets: an empty report", {QStringLiteral("2023"), {}, {}, true}, {"total=0,00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(printed(c.request), c.expected);
    }
}

TEST_P(BudgetedHeadingsTest, NamesTheManagerAndRefusesAnIncompleteYearOrAnUnknownHeading)
{
    const ListingOutcome outcome = run({QStringLiteral("2025"), {}, QStringLiteral("Gestora"), true});
    const auto& report = std::get<ListingReport>(outcome);
    // The report number and the manager message, with two spaces after the colon, are the exact
    // values the listing writes.
    EXPECT_EQ(report.number, 96);
    EXPECT_EQ(report.values.text(QStringLiteral("mensagem")), QStringLiteral("Gestor :  Gestora"));
    EXPECT_TRUE(report.values.flag(QStringLiteral("detalhada")));

    struct Case {
        const char* exercicio;
        const char* rubrica;
        int text;
        BudgetedHeadingsField field;
    };
    // A year with placeholders left in is refused on the year field whatever the heading; a
    // well-formed year with a heading name TRubrica lacks is refused on the heading field.
    const Case cases[] = {
        {"____", "", txt::ExercicioEDePreenchimentoObrigatorio, BudgetedHeadingsField::Exercicio},
        {"20__", "", txt::ExercicioEDePreenchimentoObrigatorio, BudgetedHeadingsField::Exercicio},
        {"2025", "Jardim", txt::RegistoInexistente, BudgetedHeadingsField::Rubrica},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exercicio);
        const ListingOutcome refused =
            run({QString::fromLatin1(c.exercicio), QString::fromLatin1(c.rubrica), {}, true});
        ASSERT_TRUE(std::holds_alternative<Refusal>(refused));
        EXPECT_EQ(std::get<Refusal>(refused).textId, c.text);
        // The refusal carries its field as a plain int, so the enum is converted before comparing.
        EXPECT_EQ(std::get<Refusal>(refused).field, int(c.field));
    }
}

} // namespace
