#pragma once

#include "core/Session.h"
#include "core/db/Database.h"

#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// Two workstations writing at the same moment, in one test: each works on a
// connection of its own, and the test chooses where their transactions
// meet (a writer's statements can be watched as it sends them).
namespace lumiro::test {

class TestDataFolder;

// A connection that tells a watcher, before it sends each statement inside
// a transaction, how many it sent there before. Everything else is the
// connection's own.
class WatchedDatabase : public db::Database {
public:
    using Watcher = std::function<void(int sentBefore)>;
    explicit WatchedDatabase(std::unique_ptr<db::Database> inner) : inner_(std::move(inner)) {}
    void watch(Watcher w) { watcher_ = std::move(w); }
    // Told the text of every statement as it is sent, in a transaction or not.
    void listen(std::function<void(const QString& sql)> l) { listener_ = std::move(l); }

    const db::Dialect& dialect() const override { return inner_->dialect(); }
    std::int64_t exec(const QString& sql, const db::Params& params) override
    {
        sending(sql);
        return inner_->exec(sql, params);
    }
    std::int64_t insert(const QString& sql, const db::Params& params, const QString& keyColumn) override
    {
        sending(sql);
        return inner_->insert(sql, params, keyColumn);
    }
    void forEach(const QString& sql, const db::Params& params, const std::function<bool(const db::Row&)>& onRow) override
    {
        sending(sql);
        inner_->forEach(sql, params, onRow);
    }
    bool tableExists(const QString& name) override { return inner_->tableExists(name); }
    QStringList columnsOf(const QString& name) override { return inner_->columnsOf(name); }
    QStringList indexesOf(const QString& name) override { return inner_->indexesOf(name); }

protected:
    void beginOuter() override
    {
        sent_ = 0;
        open_.emplace(*inner_);
    }
    void commitOuter() override
    {
        open_->commit();
        open_.reset();
    }
    void rollbackOuter() override
    {
        savepoints_.clear();
        open_.reset();
    }
    void beginRead() override
    {
        sent_ = 0;
        reading_.emplace(*inner_);
    }
    void endRead() override { reading_.reset(); }
    // The savepoints become the connection's own, so that it keeps or
    // forgets a failure as it does for its own savepoints.
    void control(const char* sql) override
    {
        const QByteArray statement(sql);
        if (statement.startsWith("SAVEPOINT ")) {
            savepoints_.push_back(std::make_unique<db::Savepoint>(*inner_));
        } else if (statement.startsWith("ROLLBACK TO SAVEPOINT ")) {
            rolledBack_ = true;
            savepoints_.back()->rollback();
        } else if (statement.startsWith("RELEASE SAVEPOINT ")) {
            if (!rolledBack_)
                savepoints_.back()->commit();
            rolledBack_ = false;
            savepoints_.pop_back();
        }
    }

private:
    void sending(const QString& sql)
    {
        if (listener_)
            listener_(sql);
        if (transactionDepth() > 0 && watcher_)
            watcher_(sent_++);
    }
    std::unique_ptr<db::Database> inner_;
    std::optional<db::Transaction> open_;
    std::optional<db::ReadTransaction> reading_;
    std::vector<std::unique_ptr<db::Savepoint>> savepoints_;
    bool rolledBack_ = false;
    Watcher watcher_;
    std::function<void(const QString&)> listener_;
    int sent_ = 0;
};

// A second program's session over the test's database, its connection
// watched.
struct Workstation {
    std::unique_ptr<Session> session;
    WatchedDatabase* db = nullptr;
};
Workstation workstation(const TestDataFolder& folder, const QString& userCode);

// Runs `first` on `a` in this thread and `second` on `b` in another: the
// second starts once the first has sent one statement inside its
// transaction (it holds what its first statement takes), and, on the
// server, the first goes on only when the second is about to send its own
// first statement inside its transaction (or has ended without one), so
// that both transactions are open together. On the embedded engine a
// writer's transaction waits for the other's to end before it begins, so
// the first goes on at once there. Returns both results.
template <typename A, typename B>
auto race(Workstation& a, Workstation& b, A first, B second)
    -> std::pair<decltype(first(*a.session)), decltype(second(*b.session))>
{
    using SecondResult = decltype(second(*b.session));
    std::mutex m;
    std::condition_variable cv;
    bool secondReady = false;
    const bool server = a.db->backend() == db::Backend::Postgres;
    auto ready = [&] {
        std::lock_guard lock(m);
        secondReady = true;
        cv.notify_all();
    };
    std::future<SecondResult> other;
    b.db->watch([&](int sentBefore) {
        if (sentBefore == 0)
            ready();
    });
    a.db->watch([&](int sentBefore) {
        if (sentBefore != 1 || other.valid())
            return;
        other = std::async(std::launch::async, [&] {
            struct Ready {
                std::function<void()> f;
                ~Ready() { f(); }
            } atEnd{ready};
            return second(*b.session);
        });
        if (server) {
            std::unique_lock lock(m);
            cv.wait(lock, [&] { return secondReady; });
        }
    });
    auto mine = first(*a.session);
    a.db->watch({});
    if (!other.valid())
        other = std::async(std::launch::deferred, [&] { return second(*b.session); });
    auto theirs = other.get();
    b.db->watch({});
    return {std::move(mine), std::move(theirs)};
}

// `one` and `other` raced as `race` does, `one` on `a` first when
// `oneFirst`, else `other` on `a` first; the results in the order `one`,
// `other` whichever went first.
template <typename A, typename B>
auto raceEitherWay(bool oneFirst, Workstation& a, Workstation& b, A one, B other)
    -> std::pair<decltype(one(*a.session)), decltype(other(*a.session))>
{
    if (oneFirst)
        return race(a, b, one, other);
    auto [second, first] = race(a, b, other, one);
    return {std::move(first), std::move(second)};
}

} // namespace lumiro::test
