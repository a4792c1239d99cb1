// The correspondence window's criteria: the litigation combo, the rules
// between choices, the digits-only boxes, "Limpar" per tab and the panels.
#include "correspondence/Criteria.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::correspondence;

namespace {

// Adds nothing to the engine fixture; each test inserts the rows it needs.
class CriteriaDbTest : public test::EngineTest {};

// Collects the captions in combo order, so the tests can compare both the labels and their order.
QStringList captions(const std::vector<LitigationChoice>& choices)
{
    QStringList out;
    for (const LitigationChoice& c : choices)
        out << c.caption;
    return out;
}

} // namespace

// With no litigation states the combo is empty, even the two fixed groups. Once states exist, the
// two groups come first and the states follow by name, so "Dívida" comes before "Obras" although
// it was inserted later.
TEST_P(CriteriaDbTest, TheLitigationComboListsBothGroupsThenTheStatesOnlyWhenThereAreStates)
{
    EXPECT_TRUE(litigationChoices(db(), 0).empty());
    const auto obras = test::RowBuilder(QStringLiteral("TEstadoContenc"))
                           .set(QStringLiteral("Nome"), QStringLiteral("Obras"))
                           .insert(db(), QStringLiteral("CodEstadoContenc"));
    const auto divida = test::RowBuilder(QStringLiteral("TEstadoContenc"))
                            .set(QStringLiteral("Nome"), QStringLiteral("Dívida"))
                            .insert(db(), QStringLiteral("CodEstadoContenc"));
    const auto choices = litigationChoices(db(), 0);
    EXPECT_EQ(captions(choices),
              (QStringList{"Todas em contencioso", "Todas sem contencioso", "Dívida", "Obras"}));
    ASSERT_EQ(choices.size(), 4u);
    EXPECT_EQ(choices[0].litigation.kind, Litigation::Kind::InLitigation);
    EXPECT_EQ(choices[1].litigation.kind, Litigation::Kind::NotInLitigation);
    EXPECT_EQ(choices[2].litigation, (Litigation{Litigation::Kind::State, divida}));
    EXPECT_EQ(choices[3].litigation, (Litigation{Litigation::Kind::State, obras}));
    // With 10000 as the second argument, the two group captions are the `texto` strings of the
    // same ids under that argument.
    EXPECT_EQ(captions(litigationChoices(db(), 10000)).mid(0, 2),
              (QStringList{texto(txt::TodasEmContencioso, 10000), texto(txt::TodasSemContencioso, 10000)}));
}

TEST_P(CriteriaDbTest, TheDeclarationProposesTheYearOfTheLatestBudget)
{
    // Without any budget, no year is proposed.
    EXPECT_EQ(latestExercise(db()), QString());
    // Two budgets are written, 2025 first, then 2023.
    for (const char* year : {"2025", "2023"})
        test::addBudget(db(), QStringLiteral("0001"), {.periodo = QString::fromLatin1(year)});
    // The budget written last, whatever its year.
    EXPECT_EQ(latestExercise(db()), QStringLiteral("2023"));
    // `Criteria::initial` passes the proposed year on to `exercicio6`.
    EXPECT_EQ(Criteria::initial(QDate(2026, 1, 5), latestExercise(db())).exercicio6, QStringLiteral("2023"));
}

LUMIRO_BOTH_ENGINES(CriteriaDbTest);

// `choosePayers` always stores the choice in `pagadores1`. "Anteriores" both forbids the owner's
// copy and switches it off; the other two choices leave the current setting as it was.
TEST(Criteria, OnlyFormerPayersForbidTheOwnersCopy)
{
    struct Case {
        Payers payers;
        bool copyBefore;
        bool allowed;
        bool copyAfter;
    };
    const Case cases[] = {
        {Payers::Anteriores, true, false, false},
        {Payers::Todas, true, true, true},
        {Payers::Actuais, false, true, false},
    };
    for (const Case& c : cases) {
        Criteria cr = Criteria::initial(QDate(2025, 3, 1));
        cr.copiaProprietario = c.copyBefore;
        choosePayers(cr, c.payers);
        EXPECT_EQ(copyToOwnerAllowed(c.payers), c.allowed) << int(c.payers);
        EXPECT_EQ(cr.copiaProprietario, c.copyAfter) << int(c.payers);
        EXPECT_EQ(cr.pagadores1, c.payers);
    }
    // Back to "Todas" after "Anteriores": enabled again, left at "Não".
    Criteria cr;
    cr.copiaProprietario = true;
    choosePayers(cr, Payers::Anteriores);
    choosePayers(cr, Payers::Todas);
    // Going back to "Todas" allows the copy again but does not restore the `true` that
    // "Anteriores" cleared.
    EXPECT_FALSE(cr.copiaProprietario);
}

// `readDigits` ignores surrounding blanks; an empty or blank box gives no value, and so does any
// other character, including a sign or a decimal comma. 9999999999 is above the 32-bit range and
// still reads, so the result is a 64-bit value.
TEST(Criteria, TheDaysAndValueBoxesReadDigitsOnlyAndAZeroUpperValueIsNoBound)
{
    struct Case {
        QString box;
        std::optional<std::int64_t> read;
    };
    const Case cases[] = {{"0", 0},       {" 120 ", 120}, {"", std::nullopt},  {"   ", std::nullopt},
                          {"1a", std::nullopt}, {"-5", std::nullopt}, {"2,5", std::nullopt}, {"9999999999", 9999999999}};
    for (const Case& c : cases)
        EXPECT_EQ(readDigits(c.box), c.read) << c.box.toStdString();
    // An upper value of 0 means no bound; any other value is taken as whole units.
    EXPECT_EQ(upperBound(0), std::nullopt);
    EXPECT_EQ(upperBound(90), Money::fromUnits(90));
    // A fresh criteria set has minimum 0 and no maximum, grouping on, the dates criterion, an open
    // lower date and an upper date of the given day.
    const Criteria fresh = Criteria::initial(QDate(2025, 3, 1));
    EXPECT_EQ(fresh.valorMinimo, Money());
    EXPECT_EQ(fresh.valorMaximo, std::nullopt);
    EXPECT_TRUE(fresh.agruparEntidades);
    EXPECT_EQ(fresh.criterio, Criterion::Datas);
    EXPECT_EQ(fresh.ate1, QDate(2025, 3, 1));
    EXPECT_FALSE(fresh.desde1.isValid());
}

TEST(Criteria, ClearingATabResetsOnlyWhatThatTabClears)
{
    const QDate today(2025, 6, 30);
    Criteria filled;
    filled.condominio1 = filled.condominio2 = filled.condominio3 = filled.condominio5 = filled.condominio6 =
        QStringLiteral("0007");
    filled.pagadores1 = Payers::Anteriores;
    filled.copiaProprietario = true;
    filled.desde1 = filled.desde2 = QDate(2025, 1, 1);
    filled.ate1 = filled.ate2 = QDate(2025, 2, 1);
    filled.pagador2 = 9;
    filled.entidade3 = filled.entidade5 = Addressee::Inquilino;
    filled.avisoRecepcao = false;
    filled.copias = 2;
    filled.criterio = Criterion::Valores;
    filled.agruparEntidades = false;

    // Each block starts again from `filled`, so every tab is checked against the same values.
    Criteria c = filled;
    // This tab resets its condominium, payers, owner's copy and dates, with the upper date set to
    // today. It keeps the criterion, the grouping and the other tabs' fields.
    clearTab(c, Tab::CobrancaFraccao, today);
    EXPECT_EQ(c.condominio1, QString());
    EXPECT_EQ(c.pagadores1, Payers::Todas);
    EXPECT_FALSE(c.copiaProprietario);
    EXPECT_FALSE(c.desde1.isValid());
    EXPECT_EQ(c.ate1, today);
    EXPECT_EQ(c.criterio, Criterion::Valores); // the criterion is kept
    EXPECT_EQ(c.condominio2, QStringLiteral("0007"));
    EXPECT_FALSE(c.agruparEntidades);

    c = filled;
    // Resets the payer code to 0, plus this tab's condominium and dates, and leaves the first
    // tab's condominium alone.
    clearTab(c, Tab::CobrancaCondomino, today);
    EXPECT_EQ(c.pagador2, 0);
    EXPECT_EQ(c.condominio2, QString());
    EXPECT_FALSE(c.desde2.isValid());
    EXPECT_EQ(c.ate2, today);
    EXPECT_EQ(c.condominio1, QStringLiteral("0007"));

    c = filled;
    // Clears the condominium but keeps the addressee, and turns grouping back on.
    clearTab(c, Tab::Circulares, today);
    EXPECT_EQ(c.condominio3, QString());
    EXPECT_EQ(c.entidade3, Addressee::Inquilino); // keeps the addressee
    EXPECT_TRUE(c.agruparEntidades);

    c = filled;
    // Puts back the addressee "Proprietario", return receipt on, one copy, and grouping on.
    clearTab(c, Tab::RegistosCtt, today);
    EXPECT_EQ(c.condominio5, QString());
    EXPECT_EQ(c.entidade5, Addressee::Proprietario);
    EXPECT_TRUE(c.avisoRecepcao);
    EXPECT_EQ(c.copias, 1);
    EXPECT_TRUE(c.agruparEntidades);

    c = filled;
    // The declaration tab's clear leaves `condominio6` as it was.
    clearTab(c, Tab::DeclaracaoFR, today);
    EXPECT_EQ(c.condominio6, QStringLiteral("0007"));
}

// `panelsOf` gives each tab's panels in display order, with "Limpar" last on every tab.
TEST(Criteria, EachTabShowsItsPanelsAndTheFilesAndFormsNeedACondominium)
{
    using P = Panel;
    EXPECT_EQ(panelsOf(Tab::CobrancaFraccao), (std::vector<P>{P::Imprimir, P::FicheiroMoradasCobranca, P::Limpar}));
    EXPECT_EQ(panelsOf(Tab::CobrancaCondomino), (std::vector<P>{P::Imprimir, P::Limpar}));
    EXPECT_EQ(panelsOf(Tab::Circulares), (std::vector<P>{P::Imprimir, P::Documentos, P::FicheiroMoradas, P::Limpar}));
    EXPECT_EQ(panelsOf(Tab::RegistosCtt),
              (std::vector<P>{P::RegistosColectivos, P::RegistosIndividuais, P::AvisosRecepcao, P::Limpar}));
    EXPECT_EQ(panelsOf(Tab::DeclaracaoFR), (std::vector<P>{P::Imprimir, P::Documentos, P::Limpar}));

    struct Case {
        Tab tab;
        Panel panel;
        bool needs;
    };
    // The two collection tabs print without a condominium, while circulars and the declaration
    // need one to print; every CTT panel and both address files need one; "Documentos" and
    // "Limpar" do not.
    const Case cases[] = {
        {Tab::CobrancaFraccao, P::Imprimir, false},  {Tab::CobrancaCondomino, P::Imprimir, false},
        {Tab::Circulares, P::Imprimir, true},        {Tab::DeclaracaoFR, P::Imprimir, true},
        {Tab::RegistosCtt, P::RegistosColectivos, true}, {Tab::RegistosCtt, P::RegistosIndividuais, true},
        {Tab::RegistosCtt, P::AvisosRecepcao, true}, {Tab::CobrancaFraccao, P::FicheiroMoradasCobranca, true},
        {Tab::Circulares, P::FicheiroMoradas, true}, {Tab::Circulares, P::Documentos, false},
        {Tab::Circulares, P::Limpar, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(needsCondominium(c.tab, c.panel), c.needs) << int(c.tab) << "/" << int(c.panel);
}
