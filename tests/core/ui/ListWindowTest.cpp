// The list window over a list read block by block: a notice list of its own
// (1,000 rows, blocks of 50) with a mark column and two totals, on both
// engines.
#include "core/ListColumns.h"
#include "core/TextCompare.h"
#include "core/TextIds.h"
#include "core/ui/ListWindow.h"
#include "core/ui/MarkColumn.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStyle>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

using namespace lumiro;
using lists::Cell;

namespace {

// The values are the column indexes of noticeTable, in its order: Chave is the uncaptioned key
// column and Marca the mark column.
enum Column { Chave, Numero, Data, Fraccao, Valor, Debito, Marca };

const lists::Columns& noticeTable()
{
    // A function-local static is built once and shared by every NoticeList and every expectedOrder
    // call. Numero and Data sort descending. Valor and Debito carry .total, so their figures
    // appear in labels named by index, lblTotal4 and lblTotal5.
    static const lists::Columns table{
        .from = QStringLiteral("TAviso"),
        .key = {QStringLiteral("CodAviso")},
        .columns = {{.select = QStringLiteral("CodAviso"), .cell = Cell::Integer},
                    {.caption = txt::Aviso, .width = 50, .select = QStringLiteral("NAviso"), .cell = Cell::Integer,
                     .order = {QStringLiteral("NAviso")}, .descending = true},
                    {.caption = txt::Data, .width = 80, .select = QStringLiteral("DtEmissao"), .cell = Cell::Date,
                     .order = {QStringLiteral("DtEmissao")}, .descending = true},
                    {.caption = txt::Fraccao, .width = 40, .select = QStringLiteral("CodFraccao"),
                     .order = {QStringLiteral("CodFraccao")}},
                    {.caption = txt::Valor, .width = 70, .alignment = Qt::AlignRight | Qt::AlignVCenter,
                     .select = QStringLiteral("Valor"), .cell = Cell::Amount, .order = {QStringLiteral("Valor")},
                     .total = true},
                    {.caption = txt::EmDebito, .width = 70, .alignment = Qt::AlignRight | Qt::AlignVCenter,
                     .select = QStringLiteral("Debito"), .cell = Cell::Amount, .order = {QStringLiteral("Debito")},
                     .total = true},
                    {.caption = txt::Imprimir, .width = 30, .alignment = Qt::AlignCenter, .cell = Cell::Mark}},
        .fields = {{txt::Fraccao, QStringLiteral("CodFraccao"), {}}},
        .sortColumn = Numero,
    };
    return table;
}

// The list with a command that hands the marked keys over, as a register
// hands them to its print dialog.
class NoticeList : public ui::ListWindow {
public:
    explicit NoticeList(Session& session)
        : ListWindow(session, setup(session), rights::RightsRow{true, true, true, true})
    {
        // command(3) is the fourth entry, "Imprimir", in setup's command lists. Triggering it
        // copies markedKeys into handed, so the tests see the keys the command gets.
        QObject::connect(command(3), &QAction::triggered, this, [this] { handed = markedKeys(); });
        clearFilter(); // no field: every notice
    }

    QStringList handed;

protected:
    // No record window is made; the tests here drive only the list.
    ui::RecordWindow* createRecord(records::Mode, const QStringList&, const QString&) override { return nullptr; }

private:
    // The method is static because it runs in the base constructor's argument list, before the
    // object exists.
    static Setup setup(const Session& s)
    {
        Setup setup;
        setup.objectName = QStringLiteral("frmAvisos");
        setup.captionText = txt::Aviso;
        setup.table = &noticeTable();
        // With blocks of 50, the 1,000 rows make 20 blocks, so opening the list shows 50 rows.
        setup.blockSize = 50;
        setup.blankField = true;
        setup.clearEmptiesFilter = true;
        setup.commandTexts = {s.text(txt::Inserir), s.text(txt::Alterar), s.text(txt::Eliminar), s.text(txt::Imprimir)};
        setup.commandNames = {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar"),
                              QStringLiteral("Imprimir")};
        setup.searchLocation = QStringLiteral("1");
        // The read location "2" is the one the failed-read test expects at the start of each
        // message, as "Erro 2,".
        setup.readLocation = QStringLiteral("2");
        return setup;
    }
};

// A copy of each seeded row, kept so expected orders and totals come from memory and not from the
// database.
struct Notice {
    std::int64_t key = 0;
    int number = 0;
    QDate date;        // every 41st has none
    QString fraction;  // every 29th has none; capitals and accents tie
    Money value;
    Money debit;
};

class ListWindowTest : public test::EngineTest {
protected:
    void seed() override
    {
        static const QStringList fractions = {QStringLiteral("a"), QStringLiteral("Á"), QStringLiteral("b"),
                                              QStringLiteral("A"), QStringLiteral("c")};
        db::Transaction tx(db());
        for (int i = 0; i < 1000; ++i) {
            Notice n;
            // 1000 = 5 × 180 + 100, and 37 is coprime with 180. So 100 numbers fall on six notices
            // and 80 on five.
            n.number = 1 + (i * 37) % 180; // each number on five or six notices
            // i = 3, 44, 85, … get no date. The rest spread over 30 days from January 1 by (i * 7)
            // % 30.
            n.date = i % 41 == 3 ? QDate() : QDate(2024, 1, 1).addDays((i * 7) % 30);
            // Fractions cycle a, Á, b, A, c, so three of every five tie with "a". An empty
            // fraction is stored as NULL.
            n.fraction = i % 29 == 4 ? QString() : fractions[i % fractions.size()];
            // The value is in cents, for example i = 14 gives 100 × 1 + 2 = 102. With only 39
            // distinct values, the key order decides most ties.
            n.value = Money::fromCents(100 * (i % 13) + i % 3);
            n.debit = i % 4 == 0 ? Money() : Money::fromCents(i % 7);
            // insert returns the generated CodAviso, which becomes the notice's key.
            n.key = db().insert(QStringLiteral("INSERT INTO TAviso (NAviso, DtEmissao, CodFraccao, Valor, Debito) "
                                               "VALUES (?, ?, ?, ?, ?)"),
                                {n.number, n.date, n.fraction.isEmpty() ? db::Value() : db::Value(n.fraction),
                                 n.value, n.debit},
                                QStringLiteral("CodAviso"));
            notices_.push_back(n);
        }
        // One transaction covers all 1,000 inserts.
        tx.commit();
    }

    static QString key(const Notice& n) { return QString::number(n.key); }

    // The keys in a column's order: values first (a missing one after
    // them), ties by key, in the column's direction.
    QStringList expectedOrder(int column) const
    {
        // The sort works on a copy, so notices_ keeps its insertion order.
        std::vector<Notice> sorted = notices_;
        const bool descending = noticeTable().order(column).descending;
        std::stable_sort(sorted.begin(), sorted.end(), [&](const Notice& a, const Notice& b) {
            // compare returns nullopt only when both values are missing. In that case aNone is
            // true and compare is never called, so the dereference below always sees a value.
            const auto compare = [&](const Notice& x, const Notice& y) -> std::optional<int> {
                switch (column) {
                case Numero: return x.number - y.number;
                case Data:
                    if (!x.date.isValid() || !y.date.isValid())
                        return x.date.isValid() == y.date.isValid() ? std::nullopt : std::optional(0);
                    return x.date < y.date ? -1 : x.date > y.date ? 1 : 0;
                case Fraccao:
                    if (x.fraction.isEmpty() || y.fraction.isEmpty())
                        return x.fraction.isEmpty() == y.fraction.isEmpty() ? std::nullopt : std::optional(0);
                    return text::compare(x.fraction, y.fraction);
                case Valor: return x.value < y.value ? -1 : x.value > y.value ? 1 : 0;
                default: return x.debit < y.debit ? -1 : x.debit > y.debit ? 1 : 0;
                }
            };
            // A row with a missing value goes after every row that has one, in both directions,
            // because this check comes before the descending flip. For example, on Data a notice
            // without a date sorts after every dated notice.
            const bool aNone = (column == Data && !a.date.isValid()) || (column == Fraccao && a.fraction.isEmpty());
            const bool bNone = (column == Data && !b.date.isValid()) || (column == Fraccao && b.fraction.isEmpty());
            if (aNone != bNone)
                return bNone;
            int c = aNone ? 0 : *compare(a, b);
            // Keys are distinct, so c is never 0 after this, and the comparator stays a strict
            // ordering.
            if (c == 0)
                c = a.key < b.key ? -1 : 1;
            return descending ? c > 0 : c < 0;
        });
        QStringList keys;
        for (const Notice& n : sorted)
            keys << key(n);
        return keys;
    }

    // Only the rows the grid has loaded are listed.
    static QStringList shownKeys(NoticeList& list)
    {
        QStringList out;
        for (int r = 0; r < list.grid()->rowCount(); ++r)
            out << list.grid()->keyAt(r);
        return out;
    }

    static void menu(NoticeList& list, const char* command)
    {
        // The name must match an action's objectName in the mark column's menu.
        list.listGrid()->markColumn()->menu()->findChild<QAction*>(QString::fromLatin1(command))->trigger();
    }

    std::vector<Notice> notices_;
};
// Each TEST_P in this file runs on both database engines.
LUMIRO_BOTH_ENGINES(ListWindowTest);

} // namespace

TEST_P(ListWindowTest, OpeningReadsOneBlockAndTheWholeListIsMarkedAndHandedOverWithoutReadingIt)
{
    NoticeList list(session());
    ui::BlockListModel* model = list.listGrid()->listModel();
    EXPECT_EQ(list.grid()->rowCount(), 50);
    EXPECT_EQ(model->blocksRead(), 1);
    EXPECT_EQ(shownKeys(list), expectedOrder(Numero).mid(0, 50)) << "newest number first";

    // Select-all marks the whole list of 1,000 while only the first block of 50 is loaded.
    menu(list, "mnuSelecionarTudo");
    EXPECT_EQ(list.grid()->text(49, Marca), QStringLiteral("X"));
    test::cmd(&list, "Imprimir")->trigger();
    EXPECT_EQ(list.handed, expectedOrder(Numero)) << "every key of the list, in its order";
    EXPECT_EQ(model->blocksRead(), 1) << "the marked rows not read";

    // A row unmarked stays unmarked once more is read;
    // the rows read later are marked.
    list.listGrid()->markColumn()->setMarked(7, false);
    // Reaching row 120 needs rows 0–149, which is three blocks of 50.
    list.grid()->selectRow(120);
    EXPECT_EQ(model->blocksRead(), 3);
    EXPECT_EQ(list.grid()->text(7, Marca), QString());
    EXPECT_EQ(list.grid()->text(120, Marca), QStringLiteral("X"));
    test::cmd(&list, "Imprimir")->trigger();
    QStringList expected = expectedOrder(Numero);
    // Row 7 was unmarked before the later blocks were read.
    expected.removeAt(7);
    EXPECT_EQ(list.handed, expected);

    // A new list clears the marks; a range marks the rows between its ends.
    list.search();
    // The new search clears every mark.
    EXPECT_EQ(list.grid()->text(0, Marca), QString());
    test::cmd(&list, "Imprimir")->trigger();
    EXPECT_TRUE(list.handed.isEmpty());
    // The range has ends 12 and 9 and is inclusive, so rows 9 to 12 are marked: four keys, mid(9,
    // 4).
    list.listGrid()->markColumn()->apply(marks::Command::Selecionar, 12, 9);
    test::cmd(&list, "Imprimir")->trigger();
    EXPECT_EQ(list.handed, expectedOrder(Numero).mid(9, 4));
    EXPECT_EQ(list.grid()->currentRow(), 9) << "the range's end is current";
    // Inverting all leaves 1000 − 4 = 996 marked, and row 10, which was in the range, is now
    // unmarked.
    menu(list, "mnuInverterTudo");
    test::cmd(&list, "Imprimir")->trigger();
    EXPECT_EQ(list.handed.size(), 996);
    EXPECT_FALSE(list.handed.contains(expectedOrder(Numero)[10]));
}

TEST_P(ListWindowTest, TiesKeepTheKeyOrderAcrossBlocksInEveryOrder)
{
    NoticeList list(session());
    // Numero comes last, so the list ends on its default sort column. A sortColumn other than
    // Numero after the Marca click would then show that the click changed the order.
    for (const int column : {Data, Fraccao, Valor, Debito, Numero}) {
        // A new order starts over from a single block.
        list.grid()->horizontalHeader()->sectionClicked(column);
        EXPECT_EQ(list.listGrid()->listModel()->blocksRead(), 1) << "column " << column;
        // Selecting the last row forces all 20 blocks to be read, so the whole order can be
        // compared.
        list.grid()->selectRow(999);
        EXPECT_EQ(shownKeys(list), expectedOrder(column)) << "column " << column;
        EXPECT_EQ(list.listGrid()->keys(), expectedOrder(column)) << "the keys alone, column " << column;
    }
    // A label without an order does nothing.
    list.grid()->horizontalHeader()->sectionClicked(Marca);
    EXPECT_EQ(list.grid()->sortColumn(), Numero);
}

// A list shows its first block before its totals: they are read from the
// event loop once the first screen is painted, for the list shown only,
// or at once when asked for before that.
TEST_P(ListWindowTest, TotalsFollowTheFirstScreenAndAreOfTheWholeFilter)
{
    NoticeList list(session());
    // The label name is built from the column index, for example lblTotal4 for Valor.
    const auto total = [&list](int column) {
        return test::child<QLabel>(&list, qPrintable(QStringLiteral("lblTotal%1").arg(column)))->text();
    };
    Money value;
    Money debit;
    for (const Notice& n : notices_) {
        value += n.value;
        debit += n.debit;
    }
    EXPECT_EQ(list.grid()->rowCount(), 50);
    // No event loop has run yet, so the totals are not read and the label is empty.
    EXPECT_FALSE(list.listGrid()->totalsRead());
    EXPECT_EQ(total(Valor), QString()) << "no figure before the totals are read";
    // Once the window is active, the totals cover all 1,000 notices, not only the 50 rows shown.
    ASSERT_TRUE(test::activate(&list));
    EXPECT_EQ(total(Valor), value.format(2, false));
    EXPECT_EQ(total(Debito), debit.format(2, false));

    // Shown: the grid is painted first, then the totals read.
    QStringList happened;
    test::EventSpy painted(list.grid()->viewport(), QEvent::Paint, [&] { happened << QStringLiteral("paint"); });
    int totalled = 0;
    QObject::connect(list.listGrid(), &ui::ListGrid::totalled, &list, [&] {
        happened << QStringLiteral("totals");
        ++totalled;
    });
    // The filter is changed before any events run, so the list this search made never has its
    // totals read, and totalled ends at 1.
    list.search();
    // The filter: fraction "a" (and "A", "Á" alike), searched before the
    // loop ran: the totals of the list it replaced are never read.
    test::child<QComboBox>(&list, "cmbCampo")->setCurrentIndex(1);
    test::child<QLineEdit>(&list, "txtValor")->setText(QStringLiteral("a"));
    test::child<QComboBox>(&list, "cmbCondicao")->setCurrentIndex(int(lists::Condition::Equal));
    test::child<QPushButton>(&list, "cmdProcurar")->click();
    EXPECT_EQ(total(Valor), QString());
    // Settling runs the pending events: the viewport is painted first and the totals are read
    // last.
    test::settle();
    ASSERT_FALSE(happened.isEmpty());
    EXPECT_EQ(happened.first(), QStringLiteral("paint"));
    EXPECT_EQ(happened.last(), QStringLiteral("totals"));
    EXPECT_EQ(totalled, 1);
    value = Money();
    debit = Money();
    int count = 0;
    // text::compare makes "A" and "Á" count with "a"; notices without a fraction are left out.
    for (const Notice& n : notices_)
        if (!n.fraction.isEmpty() && text::compare(n.fraction, QStringLiteral("a")) == 0) {
            value += n.value;
            debit += n.debit;
            ++count;
        }
    EXPECT_EQ(total(Valor), value.format(2, false));
    EXPECT_EQ(list.listGrid()->keys().size(), count);

    // Asked for at once, they are read at once, and not again.
    list.search();
    // totals() reads them at once. The settle that follows does not read them again, so totalled
    // goes up by one only.
    EXPECT_EQ(list.listGrid()->totals(), (std::vector<Money>{value, debit}));
    EXPECT_EQ(total(Debito), debit.format(2, false));
    test::settle();
    EXPECT_EQ(totalled, 2);
}

TEST_P(ListWindowTest, AFailedReadIsReportedAndKeepsTheRowsShown)
{
    NoticeList list(session());
    // The table gone once the first block is read: the totals, then the
    // next block, fail to the error reporter under the read location.
    db().exec(QStringLiteral("DROP TABLE TAviso"));
    // Three empty answers are queued, one for each expected message box.
    QStringList seen;
    test::answerMessageBoxes(&seen, {QString(), QString(), QString()});
    // Settling runs the pending totals read, which fails first because the table is gone.
    test::settle();
    EXPECT_EQ(seen.size(), 1) << "the totals' failure";
    // Row 200 lies beyond the first block, so a further read is attempted and fails.
    list.grid()->selectRow(200);
    test::prompter().disarm();
    ASSERT_GE(seen.size(), 2) << "the next block's failure";
    for (const QString& message : seen)
        EXPECT_TRUE(message.startsWith(QStringLiteral("Erro 2,"))) << message.toStdString();
    EXPECT_EQ(test::child<QLabel>(&list, "lblTotal4")->text(), QString()) << "no figure for totals not read";
    EXPECT_EQ(list.listGrid()->totals(), (std::vector<Money>{Money(), Money()}));
    EXPECT_EQ(list.grid()->rowCount(), 50) << "the rows shown stay";
    // After the failure the model offers no further fetch, so the rows shown stay at 50.
    EXPECT_FALSE(list.listGrid()->listModel()->canFetchMore({}));
}

// Every date column of a list shows a whole date ("dd-mm-yyyy", not
// "01-01-…"), whatever width its table gives it; other columns keep theirs.
TEST(ListGridColumns, ADateColumnShowsAWholeDate)
{
    // Every column is given width 20; columns 1 and 3 are dates.
    static const lists::Columns table{
        .from = QStringLiteral("TAviso"),
        .key = {QStringLiteral("CodAviso")},
        .columns = {{.select = QStringLiteral("CodAviso"), .cell = Cell::Integer},
                    {.width = 20, .select = QStringLiteral("DtEmissao"), .cell = Cell::Date},
                    {.width = 20, .select = QStringLiteral("CodFraccao")},
                    {.width = 20, .select = QStringLiteral("DtVenc"), .cell = Cell::Date},
                    {.width = 20, .select = QStringLiteral("Obs")}},
    };
    test::TestSession s;
    ui::ListGrid grid(s.session(), table);
    // A cell's text has the focus frame's margin on either side.
    const int margins = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
    // "28-02-2024" plus the margins on both sides is the width a whole date needs.
    const int date = grid.fontMetrics().horizontalAdvance(QStringLiteral("28-02-2024")) + margins;
    for (int column : {1, 3})
        EXPECT_GE(grid.columnWidth(column), date) << "column " << column << ", before any row";
    // The plain text column keeps the narrower width from its table.
    const int plain = grid.columnWidth(2);
    EXPECT_LT(plain, date);
    grid.setRows({{QStringLiteral("1"), QStringLiteral("28-02-2024"), QStringLiteral("A"), QStringLiteral("31-12-2099"),
                   QString()}});
    // Filling a row leaves both date columns at least the width of a whole date.
    for (int column : {1, 3})
        EXPECT_GE(grid.columnWidth(column), date) << "column " << column;
    EXPECT_EQ(grid.columnWidth(2), plain);
}
