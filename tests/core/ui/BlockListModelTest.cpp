/*
 * Checks a list model that reads a database query in blocks of rows. SetUp fills 230 notices and
 * builds the model with a block size of 50. Each test sets a sort order before reading, because
 * that is what loads the first block. A view that is shown reads only that first block, and each
 * time it scrolls to the bottom one more block is read. A new order starts over from one block and
 * puts the sort column's header in bold. A failed read is reported through readFailed instead of
 * thrown.
 */
#include "core/ui/BlockListModel.h"
#include "support/WidgetTest.h"

#include <QFont>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace lumiro;

namespace {

// 230 notices in a grid that shows about ten rows.
class BlockListModelTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A skipped engine has no database to fill, so setup stops before touching db().
        if (IsSkipped())
            return;
        db::Transaction tx(db());
        // Values run i % 17, from 0 to 16, so 16 is the largest value, first reached at notice 16.
        for (int i = 1; i <= 230; ++i)
            db().exec(QStringLiteral("INSERT INTO TAviso (NAviso, CodCondominio, Valor) VALUES (?, '0001', ?)"),
                      {i, Money::fromUnits(i % 17)});
        tx.commit();
        // Each database row becomes three display texts, with the amount formatted as money.
        model_ = std::make_unique<ui::BlockListModel>(
            db(), lists::ListQuery(QStringLiteral("CodAviso, NAviso, Valor"), QStringLiteral("TAviso")),
            [](const db::Row& r) {
                return QStringList{r.text(u"CodAviso"), r.text(u"NAviso"), r.money(u"Valor").format()};
            });
        model_->setHeaders({QString(), QStringLiteral("Aviso"), QStringLiteral("Valor")});
        // 230 rows in blocks of 50 take five reads: 50, 100, 150, 200 and then the last 30.
        model_->setBlockSize(50);
    }

    // Reads only rows already fetched, since rowCount() grows one block at a time.
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < model_->rowCount(); ++r)
            out << model_->text(r, c);
        return out;
    }

    std::unique_ptr<ui::BlockListModel> model_;
};
LUMIRO_BOTH_ENGINES(BlockListModelTest);

// CodAviso follows each sort field to break ties; kByValue's flag makes the largest value come
// first.
const lists::SortOrder kByNumber{{QStringLiteral("NAviso"), QStringLiteral("CodAviso")}, false};
const lists::SortOrder kByValue{{QStringLiteral("Valor"), QStringLiteral("CodAviso")}, true};

} // namespace

TEST_P(BlockListModelTest, OpeningReadsOneBlockAndScrollingToTheEndReadsTheRestBlockByBlock)
{
    model_->setOrder(kByNumber, 1);
    QTableView view;
    view.setModel(model_.get());
    view.resize(300, 250);
    view.show();
    // The view must be on screen before it asks the model for more rows.
    ASSERT_TRUE(test::exposed(&view));
    QApplication::processEvents();
    EXPECT_EQ(model_->rowCount(), 50) << "only the first block";
    EXPECT_EQ(model_->blocksRead(), 1);
    EXPECT_TRUE(model_->canFetchMore({}));

    std::vector<int> counts;
    // The cap of 10 ends the loop even if canFetchMore() never turns false.
    for (int i = 0; i < 10 && model_->canFetchMore({}); ++i) {
        view.scrollToBottom();
        QApplication::processEvents();
        counts.push_back(model_->rowCount());
    }
    EXPECT_EQ(counts, (std::vector<int>{100, 150, 200, 230})) << "a block each time the view reaches the bottom";
    EXPECT_EQ(model_->blocksRead(), 5);
    EXPECT_FALSE(model_->canFetchMore({}));
    QStringList numbers;
    for (int i = 1; i <= 230; ++i)
        numbers << QString::number(i);
    EXPECT_EQ(column(1), numbers);

    // A click on another label: the list from its start in the new order,
    // one block again, the label bold.
    model_->setOrder(kByValue, 2);
    EXPECT_EQ(model_->rowCount(), 50);
    EXPECT_EQ(model_->blocksRead(), 1);
    EXPECT_EQ(model_->text(0, 2), QStringLiteral("16,00"));
    EXPECT_TRUE(model_->headerData(2, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(model_->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
}

TEST_P(BlockListModelTest, AFailureWhileScrollingEndsTheReadingAndIsAnnounced)
{
    model_->setOrder(kByNumber, 1);
    QStringList failures;
    QObject::connect(model_.get(), &ui::BlockListModel::readFailed,
                     [&failures](const db::DbError& e) { failures << e.engineMessage(); });
    // Dropping the table makes the next block's query fail.
    db().exec(QStringLiteral("DROP TABLE TAviso"));
    model_->fetchMore({}); // as the view does, from its own events: nothing is thrown
    EXPECT_EQ(failures.size(), 1);
    // Rows already read stay, and reading stops instead of retrying.
    EXPECT_EQ(model_->rowCount(), 50) << "the rows shown stay";
    EXPECT_FALSE(model_->canFetchMore({}));
}
