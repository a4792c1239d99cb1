// The headings on both engines: the order number box, the flags, the sorts
// of the list and the rows that keep a heading.
#include "core/LookupRecord.h"
#include "core/TextIds.h"
#include "entities/Headings.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using entities::HeadingForm;
using entities::Headings;
using records::Mode;

namespace {

// Fixture run on both engines. Headings are saved through Headings::save and read back as raw
// rows.
class HeadingsTest : public test::EngineTest {
protected:
    // Saves a new heading and returns its key, read from the result's key text. A refusal fails
    // the test but still returns a key.
    std::int64_t add(const QString& name, const QString& order, bool despesa = false, bool receita = false,
                     bool irs = false)
    {
        HeadingForm f;
        f.nome = name;
        f.nOrdem = order;
        f.despesa = despesa;
        f.receita = receita;
        f.irs = irs;
        const records::Result r = Headings::save(session(), Mode::Insert, f);
        EXPECT_TRUE(r.isDone()) << name.toStdString();
        return r.key.toLongLong();
    }
    // Called only with keys just saved, so the read is expected to find the row.
    db::Row row(std::int64_t key) { return *records::LookupRecord::read(db(), entities::rubricas(), key); }
    // Lists every heading (no filter) in the given sort and returns column 1, the name.
    QStringList listed(Headings::Sort sort)
    {
        QStringList out;
        for (const QStringList& r : Headings::rows(db(), false, lists::Condition::Parte, QString(), sort))
            out << r.at(1);
        return out;
    }
};

} // namespace

TEST_P(HeadingsTest, TheOrderBoxIsReadFromItsDigitsAndIrsNeedsReceita)
{
    struct Case {
        QString box;
        std::int64_t stored;
    };
    // Only the digits of the two-place box count and underscores are skipped: "7_" stores 7, "_5"
    // stores 5, "1_" stores 1.
    const Case cases[] = {{"7_", 7}, {"_5", 5}, {"12", 12}, {"1_", 1}};
    int n = 0;
    for (const Case& c : cases) {
        const std::int64_t key = add(QStringLiteral("Rubrica %1").arg(++n), c.box);
        EXPECT_EQ(row(key).integer(u"NOrdem"), c.stored) << c.box.toStdString();
    }
    // Asks for IRS without Receita. The stored row keeps IRS cleared.
    const std::int64_t seven = add(QStringLiteral("Limpeza"), QStringLiteral("7_"), true, false, true);
    const db::Row limpeza = row(seven);
    EXPECT_TRUE(limpeza.boolean(u"DESPESA"));
    EXPECT_FALSE(limpeza.boolean(u"RECEITA"));
    EXPECT_FALSE(limpeza.boolean(u"IRS")); // ticked before "Receita" was cleared
    // show turns the stored 7 back into the box text "7_".
    const HeadingForm shown = Headings::show(limpeza);
    EXPECT_EQ(shown.nOrdem, QStringLiteral("7_"));
    EXPECT_TRUE(shown.despesa);
    // With Receita set, IRS is kept.
    const std::int64_t rendas = add(QStringLiteral("Rendas"), QStringLiteral("3_"), false, true, true);
    EXPECT_TRUE(row(rendas).boolean(u"IRS"));
    // A cleared form starts with order "1_".
    EXPECT_EQ(Headings::cleared().nOrdem, QStringLiteral("1_"));
}

TEST_P(HeadingsTest, ANameAndAnOrderNumberAreRequiredAndTheNameUnique)
{
    add(QStringLiteral("Água"), QStringLiteral("1_"));
    HeadingForm f;
    f.nome = QStringLiteral("Luz");
    f.nOrdem = QStringLiteral("__");
    // Whether the name or the order is missing, the refusal is the same and points at the name
    // field.
    const records::Refusal required{txt::NomeENDeOrdemSao, entities::HeadingField::Nome};
    EXPECT_EQ(Headings::validate(db(), f), required);
    // An empty box is refused like one holding only underscores.
    f.nOrdem = QString();
    EXPECT_EQ(Headings::validate(db(), f), required);
    // A name of blanks counts as missing.
    f.nome = QStringLiteral("  ");
    f.nOrdem = QStringLiteral("2_");
    EXPECT_EQ(Headings::validate(db(), f), required);
    // The name is compared trimmed and without regard to case, accents in capitals included, so "
    // ÁGUA " repeats "Água".
    f.nome = QStringLiteral(" ÁGUA ");
    EXPECT_EQ(Headings::validate(db(), f).textId, txt::NomeJaExistenteNaoEPermitido);
    // save refuses with the same text validate gives.
    EXPECT_EQ(Headings::save(session(), Mode::Insert, f).refusal.textId, txt::NomeJaExistenteNaoEPermitido);
}

TEST_P(HeadingsTest, TheListSortsByEachLabelWithMarkedHeadingsFirst)
{
    add(QStringLiteral("Seguros"), QStringLiteral("2_"), true, false);
    add(QStringLiteral("Administração"), QStringLiteral("2_"), true, true, true);
    add(QStringLiteral("Rendas"), QStringLiteral("1_"), false, true);
    add(QStringLiteral("Multas"), QStringLiteral("9_"), false, false);
    // A flag stored Null counts as not set.
    db().exec(QStringLiteral("UPDATE TRubrica SET DESPESA = NULL WHERE Nome = 'Multas'"));

    EXPECT_EQ(listed(Headings::Sort::Nome), (QStringList{"Administração", "Multas", "Rendas", "Seguros"}));
    // Ties in order number fall back to the name: Administração and Seguros both hold 2.
    EXPECT_EQ(listed(Headings::Sort::NOrdem), (QStringList{"Rendas", "Administração", "Seguros", "Multas"}));
    // A flag sort puts the set rows first, by name, then the rest, by name. Multas's Null counts
    // with the unset rows.
    EXPECT_EQ(listed(Headings::Sort::Despesa), (QStringList{"Administração", "Seguros", "Multas", "Rendas"}));
    EXPECT_EQ(listed(Headings::Sort::Receita), (QStringList{"Administração", "Rendas", "Multas", "Seguros"}));
    EXPECT_EQ(listed(Headings::Sort::Irs), (QStringList{"Administração", "Multas", "Rendas", "Seguros"}));
    // With the filter on, Equal matches "Administração" from a lower-case value.
    const auto rows = Headings::rows(db(), true, lists::Condition::Equal, QStringLiteral("administração"),
                                     Headings::Sort::Nome);
    ASSERT_EQ(rows.size(), 1u);
    // Column 0 is dropped. The rest are the name, the order number as text, and "X" for each set
    // flag.
    EXPECT_EQ(rows[0].mid(1), (QStringList{"Administração", "2", "X", "X", "X"}));
    // Column 2 sorts by order number and column 5 by IRS.
    EXPECT_EQ(Headings::sortOfColumn(2), Headings::Sort::NOrdem);
    EXPECT_EQ(Headings::sortOfColumn(5), Headings::Sort::Irs);
}

TEST_P(HeadingsTest, AHeadingNamedByExpensesSubHeadingsBudgetsOrMovementsIsKept)
{
    const std::int64_t orcada = add(QStringLiteral("Orçada"), QStringLiteral("1_"));
    const std::int64_t movida = add(QStringLiteral("Movida"), QStringLiteral("1_"));
    // A bank movement in the contas schema names Movida.
    db().exec(QStringLiteral("INSERT INTO contas.TMovimentos (nidConta, DataMov, Valor, nidRubrica, Aplicacao) "
                             "VALUES (1, ?, 10, ?, 'MR')"),
              {QDate(2024, 1, 1), movida});
    const std::int64_t gasta = add(QStringLiteral("Gasta"), QStringLiteral("1_"));
    const std::int64_t velha = add(QStringLiteral("Velha"), QStringLiteral("1_"));
    const std::int64_t livre = add(QStringLiteral("Livre"), QStringLiteral("1_"));
    // Budget 9 names Orçada.
    test::RowBuilder(QStringLiteral("TOrcRubrica")).set(QStringLiteral("CodOrcamento"), 9).set(QStringLiteral("CodRubrica"), orcada).insert(db());
    // An expense comes first when both name it.
    test::RowBuilder(QStringLiteral("TOrcRubrica")).set(QStringLiteral("CodOrcamento"), 9).set(QStringLiteral("CodRubrica"), gasta).insert(db());
    test::RowBuilder(QStringLiteral("TDespesa")).set(QStringLiteral("CodCondominio"), "A1").set(QStringLiteral("CodRubrica"), gasta).insert(db());
    test::RowBuilder(QStringLiteral("TSubRubrica")).set(QStringLiteral("CodRubrica"), velha).insert(db());

    const records::Lookup& r = entities::rubricas();
    // With 0, deletionRefusalText adds the refusal line to the reason.
    EXPECT_EQ(records::LookupRecord::remove(session(), r, orcada).refusal.textId, txt::ExistemOrcamentosComEstaRubricaAssociada);
    EXPECT_EQ(records::deletionRefusalText(txt::ExistemOrcamentosComEstaRubricaAssociada, 0),
              QStringLiteral("Existem orçamentos com esta rubrica associada!\n Não pode ser eliminada!"));
    EXPECT_EQ(records::LookupRecord::remove(session(), r, gasta).refusal.textId, txt::ExistemDespesasOuReceitasComEsta_10947);
    EXPECT_EQ(records::LookupRecord::remove(session(), r, velha).refusal.textId, txt::ExistemSubrubricasComEstaRubrica);
    EXPECT_EQ(records::LookupRecord::remove(session(), r, movida).refusal.textId, txt::ExistemMovimentosBancariosComEstaRubrica);
    // A heading nothing names is deleted. Deleting it again reports it missing.
    EXPECT_TRUE(records::LookupRecord::remove(session(), r, livre).isDone());
    EXPECT_EQ(records::LookupRecord::remove(session(), r, livre), records::Result::missing(txt::RubricaInexistente));
}

// Runs every HeadingsTest case on both engines.
LUMIRO_BOTH_ENGINES(HeadingsTest);
