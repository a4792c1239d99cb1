// Report 27's values on both engines: one letter per addressee or per
// addressee and fraction, the chosen text's own opening and closing, the
// place-and-date line, and the lines staged in the work tables.
#include "correspondence/CollectionLetterReport.h"
#include "correspondence/LetterTexts.h"
#include "core/report/WorkTables.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::correspondence;

namespace {

class CollectionLetterReportTest : public test::EngineTest {
protected:
    // Stores two letter texts, "Aviso" and "Último", each with its own opening and closing.
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("0007"), QStringLiteral("Jardim"));
        LetterTexts::save(session(), records::Mode::Insert,
                          {0, QStringLiteral("Aviso"), QStringLiteral("Vimos lembrar."), QStringLiteral("Cumprimentos.")});
        LetterTexts::save(session(), records::Mode::Insert,
                          {0, QStringLiteral("Último"), QStringLiteral("Último aviso."), QStringLiteral("A gerência.")});
    }
    // Builds a charge line in which only the payer, name, fraction and amount in cents vary. The
    // address, description, type "A0007", number 7, issue date and due date stay fixed.
    static LetterLine line(std::int64_t payer, const char* name, const char* fraction, std::int64_t cents)
    {
        LetterLine l;
        l.codPagador = payer;
        l.destinatario = QString::fromUtf8(name);
        l.morada = QStringLiteral("Rua 1\nBraga");
        l.codFraccao = QString::fromLatin1(fraction);
        l.fraccao = l.codFraccao + QStringLiteral(" - Loja");
        l.descricao = QStringLiteral("Quota");
        l.tipo = QStringLiteral("A0007");
        l.valor = Money::fromCents(cents);
        l.numero = 7;
        l.emissao = QDate(2025, 1, 20);
        l.vencimento = QDate(2025, 2, 5);
        return l;
    }
    // Assumes the values hold a "cartas" list and dereferences it without checking.
    const std::vector<report::Values>& letters(const report::Values& v) { return *v.findList(QStringLiteral("cartas")); }
};

} // namespace

TEST_P(CollectionLetterReportTest, OneLetterPerAddresseeOrPerAddresseeAndFraction)
{
    // Two people of one name stay two letters.
    const std::vector<LetterLine> lines{line(1, "Rui Sousa", "   A", 4000), line(2, "Rui Sousa", "   B", 2500),
                                        line(1, "Rui Sousa", "   B", 1000)};
    // The text is asked for as "aviso", and the opening below shows that the stored "Aviso" is
    // found despite the case.
    CollectionLetterOptions o{QStringLiteral("0007"), QStringLiteral("aviso"), true, false,
                              QStringLiteral("Braga, 10-01-2026"), lines};
    const report::Values grouped = collectionLetterValues(db(), o, 0);
    ASSERT_EQ(letters(grouped).size(), 2u);
    const report::Values& first = letters(grouped)[0];
    EXPECT_EQ(first.findList(QStringLiteral("linhas"))->size(), 2u);
    // Payer 1's letter totals 40.00 + 10.00 = 50,00, printed with a decimal comma.
    EXPECT_EQ(first.text(QStringLiteral("total")), QStringLiteral("50,00"));
    EXPECT_EQ(first.text(QStringLiteral("textoInicial")), QStringLiteral("Vimos lembrar."));
    EXPECT_EQ(first.text(QStringLiteral("textoFinal")), QStringLiteral("Cumprimentos."));
    EXPECT_EQ(first.text(QStringLiteral("localData")), QStringLiteral("Braga, 10-01-2026"));
    EXPECT_TRUE(first.flag(QStringLiteral("temLocalData")));
    EXPECT_EQ(letters(grouped)[1].text(QStringLiteral("total")), QStringLiteral("25,00"));

    o.agrupar = false;
    o.localData.clear();
    o.texto = QStringLiteral("Último");
    const report::Values ungrouped = collectionLetterValues(db(), o, 0);
    // Without grouping, each payer and fraction pair gets its own letter: three letters in all.
    ASSERT_EQ(letters(ungrouped).size(), 3u);
    EXPECT_EQ(letters(ungrouped)[0].text(QStringLiteral("textoInicial")), QStringLiteral("Último aviso."));
    // An empty place-and-date line turns its flag off.
    EXPECT_FALSE(letters(ungrouped)[0].flag(QStringLiteral("temLocalData")));
    // The third letter is payer 1's fraction B, for 10,00.
    EXPECT_EQ(letters(ungrouped)[2].text(QStringLiteral("total")), QStringLiteral("10,00"));
}

TEST_P(CollectionLetterReportTest, TheLinesAreStagedInTheWorkTables)
{
    report::WorkTables work(session().install);
    ASSERT_EQ(work.open(), report::WorkTables::OpenResult::Opened);
    // A credit line of -25.50 with type "C0007" and no due date.
    LetterLine credit = line(1, "Rui", "   A", -2550);
    credit.tipo = QStringLiteral("C0007");
    credit.vencimento = QDate();
    stageLetterLines(work, QStringLiteral("0007"), QStringLiteral("Jardim"), {line(1, "Rui", "   A", 4000), credit});
    const auto t1 = work.rows(report::WorkTable::Tabela1);
    // Tabela1 gets one row, which carries the condominium name.
    ASSERT_EQ(t1.size(), 1u);
    EXPECT_EQ(t1[0].text(u"Campo2"), QStringLiteral("Jardim"));
    const auto rows = work.rows(report::WorkTable::TCriterios);
    // TCriterios gets one row per line, in the order given.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].text(u"Campo5"), QStringLiteral("C0007"));
    EXPECT_EQ(rows[1].money(u"Campo6"), Money::fromCents(-2550));
    EXPECT_TRUE(rows[1].isNull(u"Data2"));
    EXPECT_EQ(rows[0].date(u"Data2"), QDate(2025, 2, 5));
    // Campo6 sums exactly.
    EXPECT_EQ(work.db().scalar(QStringLiteral("SELECT SUM(Campo6) FROM TCriterios")).toMoney(), Money::fromCents(1450));
    work.close();
}

TEST_P(CollectionLetterReportTest, TwoProgramsPrintingAtOnceEachPrintTheirOwnText)
{
    // The second program chooses its text after the first wrote its own to
    // the settings row and before the first lays its letters out.
    std::unique_ptr<Session> other = test::secondSession(folder(), QStringLiteral("1"));
    const std::vector<LetterLine> lines{line(1, "Rui", "   A", 4000)};
    const CollectionLetterOptions mine{QStringLiteral("0007"), QStringLiteral("Aviso"), true, false, {}, lines};
    const CollectionLetterOptions theirs{QStringLiteral("0007"), QStringLiteral("Último"), true, false, {}, lines};
    const auto aviso = LetterTexts::rememberLastUsed(db(), mine.texto);
    const auto ultimo = LetterTexts::rememberLastUsed(other->db(), theirs.texto);
    ASSERT_TRUE(aviso && ultimo);
    // Each print shows the text named in its own options, even though the settings row now holds
    // the other program's choice.
    const report::Values myLetters = collectionLetterValues(db(), mine, 0);
    const report::Values theirLetters = collectionLetterValues(other->db(), theirs, 0);
    EXPECT_EQ(letters(myLetters)[0].text(QStringLiteral("textoInicial")), QStringLiteral("Vimos lembrar."));
    EXPECT_EQ(letters(theirLetters)[0].text(QStringLiteral("textoInicial")), QStringLiteral("Último aviso."));
    // The settings row keeps the text printed last; an unknown name leaves it.
    EXPECT_EQ(SetupRow::read(db()).row().integer(u"CodTexto"), *ultimo);
    // An unknown name returns nothing and leaves the stored code unchanged.
    EXPECT_EQ(LetterTexts::rememberLastUsed(db(), QStringLiteral("Nenhum")), std::nullopt);
    EXPECT_EQ(SetupRow::read(db()).row().integer(u"CodTexto"), *ultimo);
}

LUMIRO_BOTH_ENGINES(CollectionLetterReportTest);
