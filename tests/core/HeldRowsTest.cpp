// The one order of the held rows: the check that refuses a hold taken out
// of it, and what a row named by a write (held for its key) and a table's
// turn wait for, on both engines.
#include "core/HeldRows.h"
#include "core/Relations.h"
#include "core/TextIds.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/TwoWorkstations.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <future>
#include <vector>

using namespace lumiro;

namespace held_rows_test {

class HeldRowsTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), {.codigo = QStringLiteral("C1")});
        test::addCondominium(db(), {.codigo = QStringLiteral("C2"), .nome = QStringLiteral("Outro")});
        test::addFraction(db(), QStringLiteral("C1"), {.codigo = QStringLiteral("A")});
        budget_ = test::addBudget(db(), QStringLiteral("C1"),
                                  {.periodo = QStringLiteral("2024"), .inicio = QDate(2024, 1, 1), .fim = QDate(2024, 12, 31)});
        payer3_ = test::addPayer(db(), QStringLiteral("Ana"));
        payer7_ = test::addPayer(db(), QStringLiteral("Rui"));
        supplier_ = db().insert(QStringLiteral("INSERT INTO TFornecedor (Nome) VALUES (?)"), {QStringLiteral("Luz")},
                                QStringLiteral("CodFornecedor"));
        // The faults are counted here while a test runs, instead of aborting.
        records::checkHoldOrder([this](const QString& fault) { faults_ << fault; });
    }
    void TearDown() override { records::checkHoldOrder(records::abortOnHoldOrderFault); }

    // The faults a sequence of holds met, in one transaction.
    QStringList faultsOf(const std::function<void(db::Database&)>& holds)
    {
        faults_.clear();
        db::Transaction tx(db());
        holds(db());
        tx.commit();
        return faults_;
    }

    std::int64_t budget_ = 0, payer3_ = 0, payer7_ = 0, supplier_ = 0;
    QStringList faults_;
};
LUMIRO_BOTH_ENGINES(HeldRowsTest);

// Each row: the holds of one writer, and whether one of them went back in
// the order or held a row more strongly than it first did.
TEST_P(HeldRowsTest, AHoldThatGoesBackInTheOrderIsAFault)
{
    const auto condominium = [](const char* c) { return [c](db::Database& d) { records::holdCondominium(d, QString::fromLatin1(c)); }; };
    const auto counters = [](const char* c) { return [c](db::Database& d) { records::holdCounters(d, QString::fromLatin1(c)); }; };
    const auto fraction = [](db::Database& d) { records::holdFraction(d, QStringLiteral("C1"), QStringLiteral("A")); };
    const auto turn = [](db::Database& d) { records::takeTurn(d, QStringLiteral("TPagador")); };
    const auto own = [](db::Database& d) {
        records::holdRow(d, records::HoldStep::OwnRow, QStringLiteral("TCondominio"), QStringLiteral("CodCondominio"), QStringLiteral("C2"));
    };
    const auto payer = [this](std::vector<db::Value> keys) {
        return [keys](db::Database& d) { records::holdNamed(d, records::NamedTable::payer(), keys); };
    };
    const auto supplier = [this](db::Database& d) { records::holdNamed(d, records::NamedTable::thirdParty(), db::Value(supplier_)); };
    // The payer 3 held as a named row, for a change of it, or whole as a
    // row of its own (its deletion).
    const auto payerAs = [this](records::NamedHold how) {
        return [this, how](db::Database& d) { records::holdNamed(d, records::NamedTable::payer(), db::Value(payer3_), how); };
    };
    // The type tables an occurrence names, as the relations declare them.
    const auto type = [](const char* table) {
        return [table](db::Database& d) {
            records::holdNamed(d, *records::namedTableOf(QString::fromLatin1(table)), db::Value(std::int64_t(1)));
        };
    };
    const auto payerWhole = [this](db::Database& d) {
        records::holdRow(d, records::HoldStep::Named, QStringLiteral("TPagador"), QStringLiteral("CodPagador"),
                         db::Value(payer3_));
    };
    struct Case {
        const char* what;
        std::vector<std::function<void(db::Database&)>> holds;
        bool fault;
    } cases[] = {
        {"the whole order", {condominium("C1"), counters("C1"), turn, own, fraction, payer({payer7_}), supplier}, false},
        {"a step skipped", {condominium("C1"), fraction, supplier}, false},
        {"condominiums in code order", {condominium("C1"), condominium("C2")}, false},
        {"condominiums against code order", {condominium("C2"), condominium("C1")}, true},
        {"counters before their condominium", {counters("C1"), condominium("C1")}, true},
        {"a turn after the own row", {own, turn}, true},
        {"a fraction after a named row", {condominium("C1"), payer({payer3_}), fraction}, true},
        {"payers given in any order, held in code order", {payer({payer7_, payer3_})}, false},
        {"payers held one by one against code order", {payer({payer7_}), payer({payer3_})}, true},
        {"a payer after a third party", {supplier, payer({payer3_})}, true},
        {"a row held again later", {condominium("C1"), fraction, payer({payer3_}), condominium("C1"), fraction}, false},
        // Two writers each holding the row for its key, then more strongly,
        // would each wait for the other's first hold.
        {"a row held for its key, then whole", {payerAs(records::NamedHold::Key), payerWhole}, true},
        {"a row held for its key, then for a change", {payerAs(records::NamedHold::Key), payerAs(records::NamedHold::Change)}, true},
        {"a row held whole, then for its key", {payerWhole, payerAs(records::NamedHold::Key)}, false},
        {"a row held for a change, then again the same", {payerAs(records::NamedHold::Change), payerAs(records::NamedHold::Change)}, false},
        // Each type table is a kind of its own: two writers holding an
        // occurrence type and an intervention type in opposite orders
        // would each wait for the other.
        {"an occurrence type, then an intervention type", {type("TTipoOcorrencia"), type("TTipoIntervencao")}, false},
        {"an intervention type, then an occurrence type", {type("TTipoIntervencao"), type("TTipoOcorrencia")}, true},
        {"an equipment type, then an occurrence type", {type("TTipoEquipamento"), type("TTipoOcorrencia")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList faults = faultsOf([&](db::Database& d) {
            for (const auto& h : c.holds)
                h(d);
        });
        EXPECT_EQ(!faults.isEmpty(), c.fault) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

// A run holds its condominiums, their counters and its budgets, then writes
// documents: each starts again at its own row, but may hold no condominium
// the run did not; once it ends the run is back at its own place.
TEST_P(HeldRowsTest, EachDocumentOfARunStartsAgainAfterTheRunsHolds)
{
    const auto run = [&](const std::function<void(db::Database&)>& document, const std::function<void(db::Database&)>& after) {
        return faultsOf([&](db::Database& d) {
            records::holdCondominiumsAndCounters(d, {QStringLiteral("C1")});
            records::holdRow(d, records::HoldStep::Budget, QStringLiteral("TOrcamento"), QStringLiteral("CodOrcamento"), budget_);
            for (int i = 0; i < 2; ++i) {
                records::HoldScope scope(d);
                document(d);
            }
            if (after)
                after(d);
        });
    };
    EXPECT_TRUE(run(
                    [&](db::Database& d) {
                        records::holdCondominium(d, QStringLiteral("C1"));
                        records::holdFraction(d, QStringLiteral("C1"), QStringLiteral("A"));
                        records::holdNamed(d, records::NamedTable::payer(), db::Value(payer3_));
                    },
                    {})
                    .isEmpty());
    EXPECT_FALSE(run([](db::Database& d) { records::holdCondominium(d, QStringLiteral("C2")); }, {}).isEmpty());
    EXPECT_FALSE(run([](db::Database&) {},
                     [](db::Database& d) { records::holdFraction(d, QStringLiteral("C1"), QStringLiteral("A")); })
                     .isEmpty());
}

// A new transaction starts the order again.
TEST_P(HeldRowsTest, EveryTransactionStartsTheOrderAgain)
{
    EXPECT_TRUE(faultsOf([&](db::Database& d) { records::holdNamed(d, records::NamedTable::payer(), db::Value(payer7_)); }).isEmpty());
    EXPECT_TRUE(faultsOf([&](db::Database& d) { records::holdCondominium(d, QStringLiteral("C2")); }).isEmpty());
}

// A statement that takes a lock is sent only by the held-rows functions:
// the database layer reads the text the engine would run, however it was
// built, and refuses it (told to the handler, not run) on both engines.
// What only looks like a lock clause is left alone.
TEST_P(HeldRowsTest, ALockStatementSentOutsideTheHeldRowsFunctionsIsRefused)
{
    const QString select = QStringLiteral("SELECT CodCondominio FROM TCondominio WHERE CodCondominio = ?");
    QString added = select + QStringLiteral(" FOR");
    added += QStringLiteral(" UPDATE");
    struct Case {
        const char* what;
        QString sql;
        bool refused;
    } cases[] = {
        {"a clause added with +=", added, true},
        {"a clause put in with arg()", QStringLiteral("%1 %2 %3").arg(select, QStringLiteral("FOR"), QStringLiteral("NO KEY UPDATE")), true},
        {"a clause over a line continuation", select + QStringLiteral(" FOR \
KEY SHARE"), true},
        {"a clause with a comment inside", select + QStringLiteral(" for/* the row */\n\tshare"), true},
        {"a clause after a statement's comment", select + QStringLiteral(" -- held\nFOR UPDATE"), true},
        {"a table lock", QStringLiteral("LOCK TABLE TCondominio IN EXCLUSIVE MODE"), true},
        {"a table lock without its word", QStringLiteral("lock TCondominio"), true},
        {"an advisory lock", QStringLiteral("SELECT pg_advisory_xact_lock(?)"), true},
        {"an advisory lock by its schema", QStringLiteral("SELECT pg_catalog.pg_try_advisory_lock(?)"), true},
        {"an advisory lock by a quoted name", QStringLiteral("SELECT \"pg_advisory_lock\"(?)"), true},
        {"an advisory lock by an escaped name", QStringLiteral("SELECT U&\"\\0070g_advisory_lock\"(?)"), true},
        {"a clause in a block's body", QStringLiteral("DO $body$ BEGIN PERFORM 1 FROM TCondominio FOR UPDATE; END $body$"), true},
        {"a table lock in a block's body", QStringLiteral("DO $$ BEGIN LOCK TCondominio; END $$"), true},
        {"the words in a comment", select + QStringLiteral(" -- not FOR UPDATE"), false},
        {"the words as a bound value", QStringLiteral("SELECT CodCondominio FROM TCondominio WHERE Nome = ?"), false},
        {"the words in names", QStringLiteral("SELECT CodCondominio AS forupdate, Nome AS lockout FROM TCondominio"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        faults_.clear();
        bool refused = false;
        try {
            db::Transaction tx(db());
            db().query(c.sql, c.sql.contains(u'?') ? db::Params{QStringLiteral("C1 FOR UPDATE")} : db::Params{});
            tx.commit();
        } catch (const std::logic_error&) {
            refused = true;
        } catch (const db::DbError&) {
            // Run: only the server knows the lock statements.
        }
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(faults_.size(), c.refused ? 1 : 0) << faults_.join(QLatin1Char('\n')).toStdString();
    }
    // The held-rows functions send theirs.
    EXPECT_TRUE(faultsOf([](db::Database& d) {
                    records::holdCondominium(d, QStringLiteral("C1"));
                    records::takeTurn(d, QStringLiteral("TPagador"));
                }).isEmpty());
}

// A row named by a write is held for its key: its deletion, which holds it
// whole, waits for the write and then finds the document naming it; the
// write that comes after the deletion finds it gone. Either way no document
// names a payer that is not there.
TEST_P(HeldRowsTest, TheDeletionOfANamedRowWaitsForTheWriteThatNamesIt)
{
    auto a = test::workstation(folder(), session().userCode);
    auto b = test::workstation(folder(), session().userCode);
    const auto nameIt = [](std::int64_t payer) {
        return [payer](Session& s) {
            db::Transaction tx(s.db());
            if (!records::holdNamed(s.db(), records::NamedTable::payer(), db::Value(payer)))
                return QStringLiteral("gone");
            test::addNotice(s.db(), QStringLiteral("C1"), {.dtEmissao = QDate(2024, 1, 2), .numero = 1, .pagador = payer});
            tx.commit();
            return QStringLiteral("named");
        };
    };
    const auto deleteIt = [](std::int64_t payer) {
        return [payer](Session& s) {
            db::Transaction tx(s.db());
            if (!records::holdRow(s.db(), records::HoldStep::OwnRow, QStringLiteral("TPagador"), QStringLiteral("CodPagador"), payer))
                return QStringLiteral("gone");
            if (s.db().scalar(QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE CodPagador = ?"), {payer}).toInt() > 0)
                return QStringLiteral("refused");
            s.db().exec(QStringLiteral("DELETE FROM TPagador WHERE CodPagador = ?"), {payer});
            tx.commit();
            return QStringLiteral("deleted");
        };
    };
    constexpr int kRounds = 10;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const std::int64_t p = test::addPayer(db(), QStringLiteral("Pagador %1").arg(round));
        const bool nameFirst = round % 2 == 0;
        const auto [named, deleted] = test::raceEitherWay(nameFirst, a, b, nameIt(p), deleteIt(p));
        if (nameFirst) {
            EXPECT_EQ(named, QStringLiteral("named"));
            EXPECT_EQ(deleted, QStringLiteral("refused"));
        } else {
            EXPECT_EQ(deleted, QStringLiteral("deleted"));
            EXPECT_EQ(named, QStringLiteral("gone"));
        }
    }
    EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE CodPagador NOT IN "
                                                 "(SELECT CodPagador FROM TPagador)")),
              0);
}

// Two writes naming one row do not wait for each other, and neither does a
// write that changes a row of a table whose writers take turns wait for
// the turn. Each first side below holds, then waits on the server for the
// second to end before it commits: a second that waited for it would end
// in the server's lock error instead.
TEST_P(HeldRowsTest, NamingARowOrChangingItWaitsForNoTurn)
{
    auto a = test::workstation(folder(), session().userCode);
    auto b = test::workstation(folder(), session().userCode);
    const bool server = GetParam() == db::Backend::Postgres;
    struct Case {
        const char* what;
        std::function<void(db::Database&)> first;
        std::function<void(db::Database&)> second;
    } cases[] = {
        {"two writes naming one payer", [this](db::Database& d) { records::holdNamed(d, records::NamedTable::payer(), db::Value(payer3_)); },
         [this](db::Database& d) { records::holdNamed(d, records::NamedTable::payer(), db::Value(payer3_)); }},
        {"a turn, and a change of one of the table's rows",
         [](db::Database& d) { records::takeTurn(d, QStringLiteral("TPagador")); },
         [this](db::Database& d) {
             records::holdNamed(d, records::NamedTable::payer(), db::Value(payer3_), records::NamedHold::Change);
             d.exec(QStringLiteral("UPDATE TPagador SET Banco = 'X' WHERE CodPagador = ?"), {payer3_});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::promise<void> secondEnded;
        std::shared_future<void> ended = secondEnded.get_future().share();
        const auto [first, second] = test::race(
            a, b,
            [&](Session& s) {
                db::Transaction tx(s.db());
                c.first(s.db());
                s.db().scalar(QStringLiteral("SELECT 1"));
                if (server)
                    ended.wait();
                tx.commit();
                return QStringLiteral("done");
            },
            [&](Session& s) {
                struct Ended {
                    std::promise<void>& p;
                    ~Ended() { p.set_value(); }
                } atEnd{secondEnded};
                try {
                    db::Transaction tx(s.db());
                    c.second(s.db());
                    tx.commit();
                    return QStringLiteral("done");
                } catch (const std::exception& e) {
                    return QStringLiteral("error: ") + QString::fromUtf8(e.what());
                }
            });
        EXPECT_EQ(first, QStringLiteral("done"));
        EXPECT_EQ(second, QStringLiteral("done"));
    }
}

} // namespace held_rows_test
