#include "TestDatabase.h"
#include "TwoWorkstations.h"

#include "core/HeldRows.h"
#include "core/db/PostgresDatabase.h"
#include "core/db/Schema.h"

#include <QCoreApplication>

#include <libpq-fe.h>

#include <atomic>
#include <stdexcept>

namespace lumiro::test {

QCoreApplication* ensureApplication()
{
    static int argc = 1;
    static char arg0[] = "test";
    static char* argv[] = {arg0, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    return QCoreApplication::instance();
}

namespace {

// Every test program that runs writers checks the order of their holds: a
// hold out of order aborts it, and so does one in a program it starts.
[[maybe_unused]] const bool holdOrderChecked = [] {
    qputenv("LUMIRO_CHECK_HOLD_ORDER", "1");
    records::checkHoldOrder(records::abortOnHoldOrderFault);
    return true;
}();

db::ServerAddress serverAddress(const QString& database)
{
    return {qEnvironmentVariable("LUMIRO_TEST_PG_HOST"), qEnvironmentVariableIntValue("LUMIRO_TEST_PG_PORT"), database,
            qEnvironmentVariable("LUMIRO_TEST_PG_USER"), qEnvironmentVariable("LUMIRO_TEST_PG_PASSWORD")};
}

// A short fingerprint of the schema definition, so that a template made by an
// older build is never reused.
QString schemaFingerprint()
{
    QByteArray text = QByteArray::number(db::schema::revision());
    for (const db::schema::Table& t : db::schema::tables()) {
        text += t.qualifiedName().toUtf8() + t.primaryKey.join(QLatin1Char(',')).toUtf8();
        for (const db::schema::Column& c : t.columns)
            text += c.name.toUtf8() + QByteArray::number(int(c.type)) + c.defaultValue.toText().toUtf8();
        for (const db::schema::Index& i : t.indexes)
            text += i.name.toUtf8() + i.columns.join(QLatin1Char(',')).toUtf8();
    }
    return QString::number(qHash(text), 16);
}

// Databases are copied from a template that already holds the schema and the
// reference rows; the template is made once per schema definition. The
// server lets any number of databases be copied from one template at once,
// so the lock is held only while the template is made, and a template is
// marked as such only once it is whole.
QString makeServerDatabase(const InstallSettings& base, ServerStart start)
{
    static std::atomic<int> counter{0};
    auto admin = db::PostgresDatabase::connect(serverAddress(QStringLiteral("postgres")));
    const QString templateName = QStringLiteral("lumiro_template_%1").arg(schemaFingerprint());
    const QString name = QStringLiteral("lumiro_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(counter++);
    if (start == ServerStart::Empty) {
        admin->exec(QStringLiteral("CREATE DATABASE %1").arg(name));
        return name;
    }
    const auto ready = [&admin, &templateName] {
        return admin->scalar(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ? AND datistemplate"),
                             {templateName})
                   .toInt()
               > 0;
    };
    if (!ready()) {
        // The test programs that start together make the template one at a
        // time. The lock is the server connection's own, taken past the
        // database layer, which sends no lock statement of its own accord.
        const auto templateLock = [&admin](const char* sql) {
            PGresult* r = PQexec(admin->handle(), sql);
            const bool done = PQresultStatus(r) == PGRES_TUPLES_OK;
            PQclear(r);
            if (!done)
                throw std::runtime_error(std::string("the template's lock failed: ") + sql);
        };
        templateLock("SELECT pg_advisory_lock(77)");
        try {
            if (!ready()) {
                // Database names cannot be bound; these are made here from
                // digits. A template left half made by a stopped run goes.
                admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(templateName));
                admin->exec(QStringLiteral("CREATE DATABASE %1").arg(templateName));
                InstallSettings s = base;
                s.server.database = templateName;
                db::openDatabases(s);
                admin->exec(QStringLiteral("ALTER DATABASE %1 IS_TEMPLATE true").arg(templateName));
            }
        } catch (...) {
            templateLock("SELECT pg_advisory_unlock(77)");
            throw;
        }
        templateLock("SELECT pg_advisory_unlock(77)");
    }
    admin->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, templateName));
    return name;
}

} // namespace

bool postgresAvailable()
{
    return !qEnvironmentVariable("LUMIRO_TEST_PG_HOST").isEmpty();
}

std::string backendName(const ::testing::TestParamInfo<db::Backend>& info)
{
    return info.param == db::Backend::Postgres ? "Postgres" : "Sqlite";
}

TestDataFolder::TestDataFolder(db::Backend backend, ServerStart start)
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    settings_ = InstallSettings::defaults();
    settings_.dataFolder = dir_.filePath(QStringLiteral("data"));
    settings_.workstationFolder = dir_.filePath(QStringLiteral("workstation"));
    settings_.busyTimeoutMs = 10000;
    settings_.backend = backend;
    if (backend == db::Backend::Postgres) {
        const db::ServerAddress a = serverAddress(QString());
        settings_.server.host = a.host;
        settings_.server.port = a.port;
        settings_.server.user = a.user;
        settings_.databasePassword = a.password;
        serverDatabase_ = makeServerDatabase(settings_, start);
        settings_.server.database = serverDatabase_;
    }
}

TestDataFolder::~TestDataFolder()
{
    if (serverDatabase_.isEmpty())
        return;
    try {
        auto admin = db::PostgresDatabase::connect(serverAddress(QStringLiteral("postgres")));
        admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(serverDatabase_));
    } catch (...) {
        // The server goes away with the test run anyway.
    }
}

std::unique_ptr<db::Database> TestDataFolder::open(db::OpenReport* report) const
{
    return db::openDatabases(settings_, report);
}

TestSession::TestSession(db::Backend backend)
    : folder_(backend)
{
    session_.install = folder_.settings();
    session_.database = folder_.open();
    session_.userCode = QStringLiteral("1");
    session_.userName = QStringLiteral("Quelbar");
    session_.userLevel = 5;
}

std::unique_ptr<Session> secondSession(const TestDataFolder& folder, const QString& userCode)
{
    auto s = std::make_unique<Session>();
    s->install = folder.settings();
    s->database = folder.open();
    s->userCode = userCode;
    s->userLevel = 5;
    return s;
}

Workstation workstation(const TestDataFolder& folder, const QString& userCode)
{
    auto watched = std::make_unique<WatchedDatabase>(folder.open());
    Workstation w{secondSession(folder, userCode), watched.get()};
    w.session->database = std::move(watched);
    return w;
}

} // namespace lumiro::test
