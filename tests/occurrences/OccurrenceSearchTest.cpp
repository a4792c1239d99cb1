// The occurrence query on both engines: the date checks, the date criterion
// on the registration or conclusion date, the states as one group, the rows
// kept without their optional partners, the print selecting what the grid
// lists, and the export's format read back.
#include "core/ListBlocks.h"
#include "core/TextIds.h"
#include "occurrences/OccurrenceSearch.h"
#include "occurrences/OccurrenceSheet.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/TwoWorkstations.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::occurrences;

namespace {

// Fixture for the search tests. seed adds condominium "0031" and condominium "0040" (the latter
// with an extra "1"), the type "Fuga" that every occurrence uses, the equipment type "Elevadores",
// and the item "EL1" of that type in "0031".
class OccurrenceSearchTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("0031"), QStringLiteral("Jardim do Mar"));
        test::addCondominium(db(), QStringLiteral("0040"), QStringLiteral("Obra"), QStringLiteral("1"));
        fuga_ = test::RowBuilder(QStringLiteral("TTipoOcorrencia"))
                    .set(QStringLiteral("Descricao"), "Fuga")
                    .insert(db(), QStringLiteral("idTipoOcorrencia"));
        elevador_ = test::RowBuilder(QStringLiteral("TTipoEquipamento"))
                        .set(QStringLiteral("Descricao"), "Elevadores")
                        .insert(db(), QStringLiteral("idTipoEquipamento"));
        test::RowBuilder(QStringLiteral("TEquipamento"))
            .set(QStringLiteral("CodEquipamento"), "EL1")
            .set(QStringLiteral("CodCondominio"), "0031")
            .set(QStringLiteral("Descricao"), "Elevador")
            .set(QStringLiteral("idTipoEquipamento"), elevador_)
            .insert(db());
    }
    // An occurrence registered on `registered`, its other dates as given.
    std::int64_t occurrence(const QDate& registered, const QDate& notice = {}, const QDate& start = {},
                            const QDate& end = {}, const QDate& posted = {}, const char* condominium = "0031")
    {
        // Any date left as a default QDate is written unset, so the dates given decide the
        // occurrence's state. Returns the new idOcorrencia.
        return test::RowBuilder(QStringLiteral("TOcorrencia"))
            .set(QStringLiteral("CodCondominio"), condominium)
            .set(QStringLiteral("idTipoOcorrencia"), fuga_)
            .set(QStringLiteral("TipoContacto"), "C")
            .set(QStringLiteral("Data_Ocorrencia"), registered)
            .set(QStringLiteral("Data_Participacao"), notice)
            .set(QStringLiteral("Data_Intervencao"), start)
            .set(QStringLiteral("Data_Conclusao"), end)
            .set(QStringLiteral("DataLancamento"), posted)
            .insert(db(), QStringLiteral("idOcorrencia"));
    }
    // Returns the keys of the rows the grid lists for these criteria, in the grid's order, read
    // from column 1 and turned into integers.
    QList<std::int64_t> listed(const OccurrenceCriteria& c)
    {
        QList<std::int64_t> out;
        for (const QString& key : searchColumns().keys(db(), searchQuery(c), 1))
            out << key.toLongLong();
        return out;
    }
    // The interval criterion for all of June 2025, written in the boxes' dd-mm-yyyy form.
    static OccurrenceCriteria june()
    {
        OccurrenceCriteria c;
        c.deBox = QStringLiteral("01-06-2025");
        c.ateBox = QStringLiteral("30-06-2025");
        return c;
    }
    std::int64_t fuga_ = 0, elevador_ = 0;
};

} // namespace

// Each refusal names its box, which is emptied unless the criterion is
// only incomplete.
TEST(OccurrenceCriteria, TheDateChecksInOrder)
{
    // text is the expected refusal's text id, or 0 when nothing is refused. box is the refused
    // field: 1 the day box, 2 the first date, 3 the last date, 0 none. emptied tells whether that
    // box is cleared.
    struct Case {
        bool dia;
        const char *diaBox, *deBox, *ateBox;
        int text, box;
        bool emptied;
    };
    // The first case is an interval whose last box is only the blank mask: it is refused as
    // incomplete on box 2 and nothing is cleared. In the third case both dates are impossible, but
    // the first date is checked first, so box 2 is refused and cleared. In the sixth case the day
    // is valid while the interval boxes are empty, and no refusal is given.
    const Case cases[] = {
        {false, "10-06-2025", "01-06-2025", "__-__-____", txt::OCriterioDeDatasEDe, 2, false},
        {true, "__-__-____", "01-06-2025", "30-06-2025", txt::OCriterioDeDatasEDe, 1, false},
        {false, "", "31-02-2025", "30-02-2025", txt::DataInicialInvalida, 2, true},
        {false, "", "01-06-2025", "31-06-2025", txt::DataFinalInvalida, 3, true},
        {true, "32-01-2025", "", "", txt::DataInvalida, 1, true},
        {true, "10-06-2025", "", "", 0, 0, false},
        // A first day after the last is no refusal: it selects nothing.
        {false, "", "30-06-2025", "01-06-2025", 0, 0, false},
    };
    for (const Case& c : cases) {
        OccurrenceCriteria criteria;
        criteria.dia = c.dia;
        criteria.diaBox = QString::fromLatin1(c.diaBox);
        criteria.deBox = QString::fromLatin1(c.deBox);
        criteria.ateBox = QString::fromLatin1(c.ateBox);
        const CriteriaRefusal r = checkCriteria(criteria);
        EXPECT_EQ(r.textId, c.text) << c.diaBox << " " << c.deBox << " " << c.ateBox;
        EXPECT_EQ(r.field, c.box) << c.diaBox << " " << c.deBox << " " << c.ateBox;
        EXPECT_EQ(emptiesRefusedBox(r), c.emptied) << c.diaBox << " " << c.deBox << " " << c.ateBox;
    }
}

TEST(OccurrenceCriteria, TheIntervalRunsFromTheFirstOfTheMonthToToday)
{
    // The cases cover a mid-month day, a day that is itself the first of the month, and a leap
    // day.
    const std::pair<QDate, QDate> cases[] = {
        {QDate(2025, 6, 12), QDate(2025, 6, 1)},
        {QDate(2025, 1, 1), QDate(2025, 1, 1)},
        {QDate(2024, 2, 29), QDate(2024, 2, 1)},
    };
    for (const auto& [today, first] : cases) {
        const DateInterval d = defaultInterval(today);
        EXPECT_EQ(d.first, first) << today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(d.last, today) << today.toString(Qt::ISODate).toStdString();
    }
}

// Each occurrence is built so that its dates give it a different state. All but one are registered
// on the 10th of June 2025, and one more falls in July, outside June.
TEST_P(OccurrenceSearchTest, TheDateCriterionAndTheStatesSelectEachOccurrenceOnce)
{
    const QDate d(2025, 6, 10);
    const auto open = occurrence(d);                                    // Por participar
    const auto told = occurrence(d, d);                                 // Por iniciar
    const auto posted = occurrence(d, d, {}, {}, d);                    // Por iniciar and Lançada
    const auto running = occurrence(d, d, d);                           // Em curso
    const auto endedThatDay = occurrence(QDate(2025, 5, 2), d, d, d);   // Concluída on the 10th
    const auto endedLater = occurrence(d, d, d, QDate(2025, 6, 11));
    occurrence(d, {}, {}, {}, {}, "0040");                              // a condominium of any state
    occurrence(QDate(2025, 7, 1));

    OccurrenceCriteria day;
    day.dia = true;
    day.diaBox = QStringLiteral("10-06-2025");
    // Six occurrences are registered on the 10th: open, told, posted, running, endedLater and the
    // one in "0040". endedThatDay is left out because it was registered in May.
    EXPECT_EQ(listed(day).size(), 6);
    // With conclusao set, the day is matched against the conclusion date instead of the
    // registration date. Only endedThatDay was concluded on the 10th.
    day.conclusao = true;
    EXPECT_EQ(listed(day), (QList<std::int64_t>{endedThatDay}));

    OccurrenceCriteria states = june();
    states.condominio = QStringLiteral("0031");
    states.estados[std::size_t(OccurrenceState::PorIniciar)] = true;
    states.estados[std::size_t(OccurrenceState::Lancada)] = true;
    // posted is both Por iniciar and Lançada, yet it is listed once.
    EXPECT_EQ(listed(states), (QList<std::int64_t>{told, posted}));
    states.estados = {};
    states.estados[std::size_t(OccurrenceState::PorParticipar)] = true;
    states.estados[std::size_t(OccurrenceState::EmCurso)] = true;
    states.estados[std::size_t(OccurrenceState::Concluida)] = true;
    // The June interval still applies to the registration date here. endedThatDay is therefore
    // out, being registered in May, and the "0040" occurrence is out by its condominium.
    EXPECT_EQ(listed(states), (QList<std::int64_t>{open, running, endedLater}));

    OccurrenceCriteria backwards;
    backwards.deBox = QStringLiteral("30-06-2025");
    backwards.ateBox = QStringLiteral("01-06-2025");
    // A first day after the last gives an empty list, not an error.
    EXPECT_TRUE(listed(backwards).isEmpty());
}

TEST_P(OccurrenceSearchTest, RowsWithoutPartnersAreListedAndRowsWithoutTypeOrCondominiumAreNot)
{
    const QDate d(2025, 6, 10);
    const auto bare = occurrence(d);
    const auto gone = occurrence(d);
    // Points gone at a type id that no row has.
    db().exec(QStringLiteral("UPDATE TOcorrencia SET idTipoOcorrencia = 999 WHERE idOcorrencia = ?"), {gone});
    const auto noCondominium = occurrence(d);
    db().exec(QStringLiteral("UPDATE TOcorrencia SET CodCondominio = 'ZZ' WHERE idOcorrencia = ?"), {noCondominium});
    // The occurrence with an unknown type and the one with an unknown condominium both drop out.
    // bare stays even though it has no supplier, reporter, equipment or user.
    const auto rows = searchColumns().rows(db(), searchQuery(june()), 1);
    ASSERT_EQ(rows.size(), 1u);
    const QStringList& row = rows.front();
    // Each grid row has 26 cells: index 1 is the occurrence number and index 4 the condominium's
    // name.
    ASSERT_EQ(row.size(), 26);
    EXPECT_EQ(row[1], QString::number(bare));
    EXPECT_EQ(row[4], QStringLiteral("Jardim do Mar"));
    EXPECT_TRUE(row[7].isEmpty());  // supplier
    EXPECT_TRUE(row[17].isEmpty()); // reporter
    EXPECT_TRUE(row[19].isEmpty()); // equipment
    EXPECT_TRUE(row[22].isEmpty()); // user
}

TEST_P(OccurrenceSearchTest, ThePrintSelectsWhatTheGridLists)
{
    const QDate d(2025, 6, 10);
    // Only withItem both is concluded in June and names item "EL1". The other two each miss one of
    // the criteria.
    const auto withItem = occurrence(QDate(2025, 5, 20), d, d, d);
    db().exec(QStringLiteral("UPDATE TOcorrencia SET CodEquipamento = 'EL1' WHERE idOcorrencia = ?"), {withItem});
    occurrence(QDate(2025, 5, 20), d, d, d);           // concluded that day, another item
    occurrence(d, d, d, QDate(2025, 7, 1));            // registered in June, concluded later
    OccurrenceCriteria c = june();
    c.conclusao = true;
    c.equipamento = QStringLiteral("EL1");
    c.tipoEquipamento = elevador_;
    OccurrenceSheetOptions options;
    options.criteria = c;
    EXPECT_EQ(listed(c), (QList<std::int64_t>{withItem}));
    // The grid, occurrencesOf, the summary and the sheet must all select the same single
    // occurrence.
    EXPECT_EQ(occurrencesOf(db(), options), (std::vector<std::int64_t>{withItem}));
    const report::BuiltReport summary = occurrenceSummary(db(), options);
    ASSERT_EQ(summary.values.findList(QStringLiteral("linhas"))->size(), 1u);
    EXPECT_EQ(summary.values.text(QStringLiteral("contagem")), QStringLiteral("1"));
    EXPECT_EQ(occurrenceSheet(db(), options).values.findList(QStringLiteral("ocorrencias"))->size(), 1u);
}

// The sheets and the summary of a query read every occurrence with its
// reporter in one query, whatever their number: each sheet is the one the
// occurrence prints alone, in the grid's order.
TEST_P(OccurrenceSearchTest, TheQuerysSheetsAreReadTogether)
{
    const QDate d(2025, 6, 10);
    // Three reporter cases: made[0] names a payer with the default contact type "C", made[1] names
    // a TContacto row with type "O", and made[2] has no reporter.
    const auto payer = test::addPayer(db(), QStringLiteral("Marta Reis"));
    const auto contact = test::RowBuilder(QStringLiteral("TContacto"))
                             .set(QStringLiteral("Nome"), "Sr. Lopes")
                             .set(QStringLiteral("Telefone"), "210 000 000")
                             .insert(db(), QStringLiteral("CodContacto"));
    std::vector<std::int64_t> made;
    // Days 12, 7 and 2 give three occurrences with falling dates but rising numbers. The grid
    // lists them by number, so its order is the order they were made in.
    for (int day = 12; day >= 2; day -= 5) // listed by number: the order they are made in
        made.push_back(occurrence(QDate(2025, 6, day), d));
    db().exec(QStringLiteral("UPDATE TOcorrencia SET CodContacto = ? WHERE idOcorrencia = ?"), {payer, made[0]});
    db().exec(QStringLiteral("UPDATE TOcorrencia SET TipoContacto = 'O', CodContacto = ? WHERE idOcorrencia = ?"),
              {contact, made[1]});
    occurrence(QDate(2025, 7, 1)); // outside the interval
    OccurrenceSheetOptions options;
    options.criteria = june();

    // A second connection on the same database, counting every statement it runs, so the test can
    // count the reads.
    test::WatchedDatabase watched(folder().open());
    int statements = 0;
    watched.listen([&](const QString&) { ++statements; });
    const report::BuiltReport sheets = occurrenceSheet(watched, options);
    // The count must stay at two whatever the number of occurrences. The same holds for the
    // summary below.
    EXPECT_EQ(statements, 2); // the keys in the grid's order, then the rows
    statements = 0;
    const report::BuiltReport summary = occurrenceSummary(watched, options);
    EXPECT_EQ(statements, 2);

    const auto* items = sheets.values.findList(QStringLiteral("ocorrencias"));
    const auto* lines = summary.values.findList(QStringLiteral("linhas"));
    ASSERT_EQ(items->size(), made.size());
    ASSERT_EQ(lines->size(), made.size());
    // Each sheet item must carry exactly the texts of the sheet occurrenceSheetValues builds for
    // that occurrence alone. The "primeira" flag is set only on the first item.
    for (std::size_t i = 0; i < made.size(); ++i) {
        const report::Values alone = occurrenceSheetValues(db(), made[i]);
        const report::Values& item = (*items)[i];
        EXPECT_EQ(item.textNames(), alone.textNames());
        for (const QString& name : alone.textNames())
            EXPECT_EQ(item.text(name), alone.text(name)) << i << ' ' << name.toStdString();
        EXPECT_EQ(item.flag(QStringLiteral("primeira")), i == 0);
        EXPECT_EQ((*lines)[i].text(QStringLiteral("numero")), QString::number(made[i]));
    }
    EXPECT_EQ((*items)[0].text(QStringLiteral("contacto")), QStringLiteral("Marta Reis"));
    EXPECT_EQ((*items)[1].text(QStringLiteral("contacto")), QStringLiteral("Sr. Lopes"));
    EXPECT_EQ((*items)[1].text(QStringLiteral("telefone")), QStringLiteral("210 000 000"));
    EXPECT_TRUE((*items)[2].text(QStringLiteral("contacto")).isEmpty());
}

TEST(OccurrenceExport, CellsAreQuotedTheirCarriageReturnsBlankAndEveryLineEndsInCrLf)
{
    QStringList row;
    // An export row has 25 cells, all empty except the ones set below.
    for (int i = 0; i < 25; ++i)
        row << QString();
    row[14] = QStringLiteral("Sr. Costa");         // a hidden column
    // The description holds a separator, a quote and a CR LF, to test quoting and line endings.
    row[20] = QStringLiteral("a;b\"c\r\nsegunda"); // the description
    // A text a spreadsheet would take for a formula is written as a text;
    // the cost is a value, written as it is.
    row[6] = QStringLiteral("=HYPERLINK(\"http://x\")");
    row[15] = QStringLiteral("-25,50 Lda");
    row[13] = QStringLiteral("-25,50");
    const QByteArray file = exportFile({row});
    // The file begins with the three bytes of the UTF-8 byte order mark. The text is read after
    // them.
    ASSERT_TRUE(file.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(file.mid(3));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Because the description's carriage return is blanked, its line feed cannot form a CR LF, so
    // the split gives exactly three pieces.
    ASSERT_EQ(lines.size(), 3); // header, the row, nothing after the last CR LF
    EXPECT_EQ(lines[0], exportHeader());
    // The header has 24 separators, one between each pair of its 25 columns.
    EXPECT_EQ(lines[0].count(QLatin1Char(';')), 24);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Ocorência Nome Condomínio")));
    EXPECT_TRUE(lines[2].isEmpty());

    // Read back as a CSV reader would: quoted cells, "" a quote, ";" after each.
    QStringList cells;
    const QString& line = lines[1];
    // Each cell opens with a quote. A doubled quote inside stands for one quote, and a quote
    // followed by anything else closes the cell. A ";" must follow every cell, the last one
    // included.
    for (int i = 0; i < line.size();) {
        ASSERT_EQ(line[i], QLatin1Char('"'));
        QString cell;
        for (++i; !(line[i] == QLatin1Char('"') && (i + 1 >= line.size() || line[i + 1] != QLatin1Char('"'))); ++i) {
            if (line[i] == QLatin1Char('"'))
                ++i;
            cell += line[i];
        }
        ASSERT_EQ(line[i + 1], QLatin1Char(';'));
        i += 2;
        cells << cell;
    }
    ASSERT_EQ(cells.size(), 25);
    // The carriage return became a blank while the line feed was kept.
    EXPECT_EQ(cells[20], QStringLiteral("a;b\"c \nsegunda"));
    EXPECT_EQ(cells[14], QStringLiteral("Sr. Costa"));
    // Both texts starting with "=" and with "-" gain a leading apostrophe. The cost in column 13
    // keeps its minus sign as written.
    EXPECT_EQ(cells[6], QStringLiteral("'=HYPERLINK(\"http://x\")"));
    EXPECT_EQ(cells[15], QStringLiteral("'-25,50 Lda"));
    EXPECT_EQ(cells[13], QStringLiteral("-25,50"));
}

// Runs every OccurrenceSearchTest test on both database engines.
LUMIRO_BOTH_ENGINES(OccurrenceSearchTest);
