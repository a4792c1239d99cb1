#pragma once

#include "core/InstallSettings.h"
#include "core/Session.h"
#include "core/db/DatabaseOpener.h"
#include "core/report/ReportRegistry.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace lumiro::test {

// The process's QCoreApplication, made once for the tests that need an event
// loop or the program's own path outside a window test.
QCoreApplication* ensureApplication();

// True when a test server is configured (LUMIRO_TEST_PG_* set by the test
// runner); the PostgreSQL variants of the tests are skipped otherwise.
bool postgresAvailable();
// "Sqlite" / "Postgres", for parameterised test names.
std::string backendName(const ::testing::TestParamInfo<db::Backend>& info);

// What a fresh server database holds: the program's tables and reference
// rows, as a first start leaves them, or nothing at all (what an import
// writes into).
enum class ServerStart { Created, Empty };

// A fresh data folder in a temporary directory and, on the server engine, a
// fresh database; installation settings point at both. The database is
// created by the first open().
class TestDataFolder {
public:
    explicit TestDataFolder(db::Backend backend = db::Backend::Sqlite, ServerStart start = ServerStart::Created);
    ~TestDataFolder();
    const InstallSettings& settings() const { return settings_; }
    InstallSettings& settings() { return settings_; }
    QString path() const { return dir_.path(); }
    std::unique_ptr<db::Database> open(db::OpenReport* report = nullptr) const;

private:
    QTemporaryDir dir_;
    InstallSettings settings_;
    QString serverDatabase_;
};

// A session over a freshly created database.
class TestSession {
public:
    explicit TestSession(db::Backend backend = db::Backend::Sqlite);
    Session& session() { return session_; }
    db::Database& db() { return session_.db(); }
    TestDataFolder& folder() { return folder_; }

private:
    TestDataFolder folder_;
    Session session_;
};

// Another program on the same database, as a second workstation runs: its
// own connection and session, logged in as `userCode`. Tests of two
// workstations at once hold a transaction open on it while the test's own
// session works in another thread.
std::unique_ptr<Session> secondSession(const TestDataFolder& folder, const QString& userCode);

// Base of tests that run on both engines.
class EngineTest : public ::testing::TestWithParam<db::Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == db::Backend::Postgres && !postgresAvailable())
            GTEST_SKIP() << "no test server configured";
        session_ = std::make_unique<TestSession>(GetParam());
        seed();
    }
    // The rows and settings every test of a suite starts from, written on
    // the fresh database before each test (not when the engine is skipped).
    virtual void seed() {}
    Session& session() { return session_->session(); }
    db::Database& db() { return session_->db(); }
    TestDataFolder& folder() { return session_->folder(); }
    // The session's report registry, empty until a test registers the
    // reports its windows show (budgets::registerReports(reports())).
    report::ReportRegistry& reports()
    {
        if (!reports_) {
            reports_ = std::make_unique<report::ReportRegistry>();
            session().reports = reports_.get();
        }
        return *reports_;
    }

private:
    std::unique_ptr<report::ReportRegistry> reports_;
    std::unique_ptr<TestSession> session_;
};

#define LUMIRO_BOTH_ENGINES(Suite)                                                                   \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                                         \
                             ::testing::Values(::lumiro::db::Backend::Sqlite, ::lumiro::db::Backend::Postgres), \
                             ::lumiro::test::backendName)

} // namespace lumiro::test

// Readable test output for Qt strings and engine parameters.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace lumiro::db {
inline void PrintTo(Backend b, std::ostream* os)
{
    *os << (b == Backend::Postgres ? "Postgres" : "Sqlite");
}
} // namespace lumiro::db
