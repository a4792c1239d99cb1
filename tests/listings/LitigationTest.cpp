/*
 * Tests listaFraccoesContencioso, the listing (report 66) of fractions in litigation. It is
 * filtered by condominium, manager, litigation state and a period on the litigation start date,
 * and inactive condominiums are always left out. The seed gives each of C001 and C002 one or more
 * fractions and C009 one fraction, with known start dates and states, owned by one payer. The
 * tests trace which fractions each request lists, how the report groups them, and which requests
 * it refuses and on which field.
 */
#include "listings/Litigation.h"

#include "core/TextIds.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

// "Gestora" (07) manages C001 "Aurora", C002 "Brisa" and the inactive C009;
// "Rui" (08) manages nothing. C001's fraction A went to litigation on
// 10-01-2025 (Tribunal), B on 15-07-2025 (Advogado), C never; C002's A on
// 01-03-2024 (Tribunal); C009's A on 01-02-2025.
class LitigationTest : public test::EngineTest {
protected:
    void seed() override
    {
        db().exec(QStringLiteral("INSERT INTO TUtilizador (CodUtilizador, Nome) VALUES ('07', 'Gestora'), ('08', 'Rui')"));
        // Estado "2" makes a condominium active and "3" inactive, so C009 is the one every listing
        // must skip. All three are managed by "07" (Gestora).
        for (const auto& [code, nome, estado] : {std::tuple{"C001", "Aurora", "2"}, std::tuple{"C002", "Brisa", "2"},
                                                 std::tuple{"C009", "Velho", "3"}})
            test::addCondominium(db(),
                                 {.codigo = QString::fromLatin1(code),
                                  .nome = QString::fromLatin1(nome),
                                  .estado = QString::fromLatin1(estado),
                                  .codGestor = QStringLiteral("07")});
        // The insert returns the generated CodEstadoContenc, which the fractions below store as
        // their litigation state.
        const std::int64_t tribunal =
            test::RowBuilder(QStringLiteral("TEstadoContenc")).set(QStringLiteral("Nome"), QStringLiteral("Tribunal")).insert(db(), QStringLiteral("CodEstadoContenc"));
        const std::int64_t advogado =
            test::RowBuilder(QStringLiteral("TEstadoContenc")).set(QStringLiteral("Nome"), QStringLiteral("Advogado")).insert(db(), QStringLiteral("CodEstadoContenc"));
        const std::int64_t ana = test::addPayer(db(), QStringLiteral("Ana Sá"));
        // A state of 0 stores NULL. Together with an invalid date, this gives a fraction that
        // never went to litigation (C001/C).
        auto fraction = [&](const char* code, const char* fraccao, QDate inicio, std::int64_t estado) {
            test::addFraction(db(), QString::fromLatin1(code),
                              {.codigo = QString::fromLatin1(fraccao),
                               .nome = QStringLiteral("Fracção ") + QString::fromLatin1(fraccao),
                               .proprietario = ana,
                               .dtInicioContenc = inicio,
                               .codEstadoContenc = estado != 0 ? db::Value(estado) : db::Value()});
        };
        fraction("C001", "A", QDate(2025, 1, 10), tribunal);
        fraction("C001", "B", QDate(2025, 7, 15), advogado);
        fraction("C001", "C", QDate(), 0);
        fraction("C002", "A", QDate(2024, 3, 1), tribunal);
        fraction("C009", "A", QDate(2025, 2, 1), tribunal);
    }

    ListingOutcome run(const LitigationRequest& r)
    {
        // Each run gets a default ListingContext.
        return readListing(db(), ListingContext{}, [&](db::Database& d, const ListingContext& c) {
            return listaFraccoesContencioso(d, r, c);
        });
    }
    // The fractions listed as "condominium/fraction".
    QStringList listed(const ListingOutcome& outcome)
    {
        const auto* report = std::get_if<ListingReport>(&outcome);
        if (!report) {
            ADD_FAILURE() << "no report";
            return {};
        }
        QStringList out;
        if (const auto* linhas = report->values.findList(QStringLiteral("linhas")))
            for (const report::Values& l : *linhas)
                out << l.text(QStringLiteral("codigo")) + u'/' + l.text(QStringLiteral("fraccao"));
        return out;
    }
    // A default Refusal is returned when the outcome was not refused, so the caller's textId and
    // field checks fail rather than crash.
    Refusal refusal(const LitigationRequest& r)
    {
        const ListingOutcome outcome = run(r);
        const auto* refused = std::get_if<Refusal>(&outcome);
        return refused ? *refused : Refusal{};
    }
};

LUMIRO_BOTH_ENGINES(LitigationTest);

TEST_P(LitigationTest, ListsTheFractionsOfActiveCondominiumsByStartDateStateAndManager)
{
    struct Case {
        const char* what;
        LitigationRequest request;
        QStringList expected;
    };
    // Request fields in order: condominium, manager, state, period. In the first case, 01-01 to
    // 30-06-2025 holds A (10-01-2025) but not B (15-07-2025). The second uses the "code - name"
    // form picked from a list; C has no start and is never listed. "A last day alone" keeps C001/A
    // and C002/A (01-03-2024) and drops B. The last case filters to an empty report, not a
    // refusal.
    const Case cases[] = {
        {"a range holds the first start only", {QStringLiteral("C001"), {}, {}, {QDate(2025, 1, 1), QDate(2025, 6, 30)}},
         {QStringLiteral("C001/A")}},
        {"no date: every fraction with a start", {QStringLiteral("C001 - Aurora"), {}, {}, {}},
         {QStringLiteral("C001/A"), QStringLiteral("C001/B")}},
        {"a last day alone", {{}, {}, {}, {std::nullopt, QDate(2025, 6, 30)}},
         {QStringLiteral("C001/A"), QStringLiteral("C002/A")}},
        {"one state", {{}, {}, QStringLiteral("Advogado"), {}}, {QStringLiteral("C001/B")}},
        {"the manager's, never an inactive condominium's", {{}, QStringLiteral("Gestora"), {}, {}},
         {QStringLiteral("C001/A"), QStringLiteral("C001/B"), QStringLiteral("C002/A")}},
        {"nothing fits: an empty report", {QStringLiteral("C002"), {}, QStringLiteral("Advogado"), {}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The trace names the failing case, since every case runs in this one test.
        EXPECT_EQ(listed(run(c.request)), c.expected);
    }
}

TEST_P(LitigationTest, GroupsByCondominiumOnlyWhenNoneIsChosenAndNamesTheOneChosen)
{
    // With no condominium chosen the lines are grouped by condominium. Aurora's group counts 2 (A
    // and B), Brisa's 1, and the total is 3 because C009 is inactive.
    const ListingOutcome all = run({});
    const auto& every = std::get<ListingReport>(all);
    EXPECT_EQ(every.number, 66);
    EXPECT_EQ(every.captionText, txt::FraccoesEmContencioso);
    EXPECT_TRUE(every.values.flag(QStringLiteral("porCondominio")));
    EXPECT_EQ(every.values.text(QStringLiteral("mensagem")), QString());
    const auto* grupos = every.values.findList(QStringLiteral("grupos"));
    ASSERT_NE(grupos, nullptr);
    ASSERT_EQ(grupos->size(), 2u);
    EXPECT_EQ((*grupos)[0].text(QStringLiteral("nome")), QStringLiteral("Aurora"));
    EXPECT_EQ((*grupos)[0].text(QStringLiteral("contagem")), QStringLiteral("2"));
    EXPECT_EQ(every.values.text(QStringLiteral("contagem")), QStringLiteral("3"));
    // The first line is C001/A; its start date is written as dd-MM-yyyy.
    const auto& first = every.values.findList(QStringLiteral("linhas"))->front();
    EXPECT_EQ(first.text(QStringLiteral("proprietario")), QStringLiteral("Ana Sá"));
    EXPECT_EQ(first.text(QStringLiteral("inicio")), QStringLiteral("10-01-2025"));
    EXPECT_EQ(first.text(QStringLiteral("estado")), QStringLiteral("Tribunal"));

    // A chosen condominium gets no grouping. Its name goes into "mensagem", which stays empty when
    // none is chosen.
    const ListingOutcome one = run({QStringLiteral("C001"), {}, {}, {}});
    const auto& chosen = std::get<ListingReport>(one);
    EXPECT_FALSE(chosen.values.flag(QStringLiteral("porCondominio")));
    EXPECT_EQ(chosen.values.text(QStringLiteral("mensagem")), QStringLiteral("Aurora"));
}

TEST_P(LitigationTest, RefusesWhatCannotBeListed)
{
    struct Case {
        const char* what;
        LitigationRequest request;
        int text;
        LitigationField field;
    };
    // The field names which input the user must correct. None is used where the fault lies in the
    // pairing of condominium and manager rather than in one input.
    const Case cases[] = {
        {"a last day before the first", {{}, {}, {}, {QDate(2025, 6, 30), QDate(2025, 1, 1)}},
         txt::DataInvalidaADataFinalNao, LitigationField::Fim},
        {"a condominium not the manager's", {QStringLiteral("C001"), QStringLiteral("Rui"), {}, {}},
         txt::NaoExisteNenhumCondominioNestasCondicoes, LitigationField::None},
        {"a manager without condominiums", {{}, QStringLiteral("Rui"), {}, {}},
         txt::NaoExisteNenhumCondominioNestasCondicoes, LitigationField::None},
        {"an inactive condominium", {QStringLiteral("C009"), {}, {}, {}}, txt::EsteCondominioNaoEstaActivo,
         LitigationField::Condominio},
        {"an unknown state", {{}, {}, QStringLiteral("Penhora"), {}}, txt::RegistoInexistente, LitigationField::Estado},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Refusal r = refusal(c.request);
        EXPECT_EQ(r.textId, c.text);
        // Refusal::field holds a plain int, so the enum is converted to compare.
        EXPECT_EQ(r.field, int(c.field));
    }
}

} // namespace
