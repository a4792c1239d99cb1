/*
 * Runs listings through runListing, which takes a parent window, the session, a listing and an
 * optional focus callback, and ends as Previewed, Failed, Refused or Cancelled. Every listing here
 * is built on twoRows, which reports its progress through the context and returns either Cancelled
 * or a two-row report with its layout. After each run the tests check what the presenter previewed
 * and the messages shown. They also check that the parent is enabled again, that no modal widget
 * is left open and that the work tables open again. Each test gets a fresh shown window from
 * SetUp.
 */
#include "listings/ui/ListingRunner.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/report/WorkTables.h"
#include "support/Fixtures.h"
#include "support/ReportTest.h"
#include "support/TestDatabase.h"
#include "support/WidgetTest.h"

#include <QApplication>
#include <QProgressDialog>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace lumiro;
using namespace lumiro::listings;
using lumiro::listings::ui::RunEnd;

namespace {

class ListingRunnerTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        test::EngineTest::SetUp();
        // A test skipped for this engine returns here, so it gets no window.
        if (IsSkipped())
            return;
        // The parent handed to runListing; each test checks that it is enabled again once the run
        // ends.
        window_ = std::make_unique<QWidget>();
        window_->show();
    }
    void TearDown() override { window_.reset(); }

    // A listing of two work rows (0,50 and 12,00) after `steps` progress steps.
    static ListingOutcome twoRows(const ListingContext& context, int steps = 2)
    {
        // A false answer from step ends the listing as Cancelled before any row is built; the
        // cancel test at the end of this file relies on this.
        for (int i = 1; i <= steps; ++i)
            if (!context.step(i, steps))
                return Cancelled{};
        // Report 30 with the caption text ContasCorrentes, which the first test expects to read
        // back as "Contas correntes".
        ListingReport report{.number = 30, .captionText = txt::ContasCorrentes};
        report.tabela1.columns = {QStringLiteral("Campo1"), QStringLiteral("Campo3")};
        report.tabela1.add({QStringLiteral("A"), Money::fromRaw(5000)});
        report.tabela1.add({QStringLiteral("B"), Money::fromCents(1200)});
        // The layout takes the rows as db::Row and turns each one into a "linhas" entry whose
        // "valor" is the row's Campo3.
        report.layout = [](const std::vector<db::Row>& tabela1, const std::vector<db::Row>&) {
            report::Values v;
            for (const db::Row& r : tabela1)
                v.append(QStringLiteral("linhas")).set(QStringLiteral("valor"), r.money(u"Campo3"));
            return v;
        };
        return report;
    }

    // The work tables are free again and hold `rows` rows.
    void workTablesFreeWith(std::size_t rows)
    {
        // Opened shows that the last run released the tables. The row count shows what that run
        // left in Tabela1.
        report::WorkTables tables(session().install);
        ASSERT_EQ(tables.open(), report::WorkTables::OpenResult::Opened);
        EXPECT_EQ(tables.rows(report::WorkTable::Tabela1).size(), rows);
    }

    std::unique_ptr<QWidget> window_;
};

} // namespace

TEST_P(ListingRunnerTest, AReportIsWrittenReadBackAndPreviewed)
{
    // Cleared so that the checks on previews below see only this run.
    test::presenter().reset();
    // The listing ignores the database and returns the two-row report after two steps.
    const RunEnd end = lumiro::listings::ui::runListing(window_.get(), session(), [](db::Database&, const ListingContext& c) {
        return twoRows(c);
    });
    EXPECT_EQ(end, RunEnd::Previewed);
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const auto& preview = test::presenter().previews().front();
    EXPECT_EQ(preview.number, 30);
    EXPECT_EQ(preview.caption, QStringLiteral("Contas correntes"));
    const auto& rows = *preview.values.findList(QStringLiteral("linhas"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text(QStringLiteral("valor")), QStringLiteral("0,50"));
    // The listing never sets dataImpressao, so this print date comes from the runner.
    EXPECT_FALSE(preview.values.text(QStringLiteral("dataImpressao")).isEmpty());
    EXPECT_TRUE(window_->isEnabled());
    // No progress dialog or message is still open once the run has ended.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    workTablesFreeWith(2);
}

TEST_P(ListingRunnerTest, AFailureAnywhereIsReportedWithItsNumberAndNothingIsPreviewed)
{
    // Failing mid-listing (an engine failure after a first read) and while
    // the rows are laid out.
    const std::vector<Listing> failing = {
        [](db::Database& d, const ListingContext& c) -> ListingOutcome {
            c.step(1, 3);
            d.scalar(QStringLiteral("SELECT COUNT(*) FROM TAviso"));
            // TNaoExiste is no table of the schema, so this read fails and twoRows is never
            // reached.
            d.scalar(QStringLiteral("SELECT SUM(Valor) FROM TNaoExiste"));
            return twoRows(c);
        },
        [](db::Database&, const ListingContext& c) -> ListingOutcome {
            ListingOutcome outcome = twoRows(c);
            // The listing itself succeeds here; the failure comes only when the runner lays out
            // the rows.
            std::get<ListingReport>(outcome).layout = [](const std::vector<db::Row>&, const std::vector<db::Row>&)
                -> report::Values { throw MoneyOutOfRange(); };
            return outcome;
        },
    };
    for (const Listing& listing : failing) {
        test::presenter().reset();
        RunEnd end = RunEnd::Previewed;
        // Collects the messages shown during the run. Only one is expected: an error text starting
        // with "Erro ".
        const QStringList seen = test::answering(1, [&] { end = lumiro::listings::ui::runListing(window_.get(), session(), listing); });
        EXPECT_EQ(end, RunEnd::Failed);
        ASSERT_EQ(seen.size(), 1);
        EXPECT_TRUE(seen.front().startsWith(QStringLiteral("Erro "))) << seen.front().toStdString();
        EXPECT_TRUE(test::presenter().previews().empty());
        EXPECT_TRUE(window_->isEnabled());
        // A failure must leave no transaction open and the work tables free, or the next listing
        // could not run.
        EXPECT_FALSE(session().db().inTransaction());
        report::WorkTables tables(session().install);
        EXPECT_EQ(tables.open(), report::WorkTables::OpenResult::Opened);
    }
}

TEST_P(ListingRunnerTest, ARefusalWarnsAndFocusesItsFieldAndACancelShowsNothing)
{
    test::presenter().reset();
    // This stays -1 unless the runner calls the focus callback.
    int focused = -1;
    RunEnd end = RunEnd::Previewed;
    const QStringList seen = test::answering(1, [&] {
        end = lumiro::listings::ui::runListing(
            window_.get(), session(),
            [](db::Database&, const ListingContext&) -> ListingOutcome { return Refusal{txt::SeleccioneUmaFraccao, 7}; },
            [&focused](int field) { focused = field; });
    });
    EXPECT_EQ(end, RunEnd::Refused);
    EXPECT_EQ(seen, QStringList{QStringLiteral("Seleccione uma fracção!")});
    EXPECT_EQ(focused, 7);

    // "Cancelar" on the progress bar while the listing runs.
    end = lumiro::listings::ui::runListing(window_.get(), session(), [](db::Database&, const ListingContext& c) {
        // A step is reported first so that a visible progress dialog is there to cancel. The later
        // steps inside twoRows then end the run as Cancelled.
        c.step(1, 3);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* bar = qobject_cast<QProgressDialog*>(w); bar && bar->isVisible())
                bar->cancel();
        return twoRows(c, 3);
    });
    EXPECT_EQ(end, RunEnd::Cancelled);
    EXPECT_TRUE(test::presenter().previews().empty());
    EXPECT_TRUE(window_->isEnabled());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

LUMIRO_BOTH_ENGINES(ListingRunnerTest);
