#include "PostgresDatabase.h"

#include "core/db/LockStatements.h"

#include <libpq-fe.h>

#include <QByteArray>

namespace lumiro::db {

namespace {

// Type oids of the server's catalogue that need a conversion when read.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26,
              kFloat4 = 700, kFloat8 = 701, kNumeric = 1700, kTimestamp = 1114, kTimestampTz = 1184;

DbError errorOf(PGconn* conn, const PGresult* res, const QString& sql)
{
    QString state;
    QString message;
    if (res) {
        if (const char* s = PQresultErrorField(res, PG_DIAG_SQLSTATE))
            state = QString::fromLatin1(s);
        if (const char* m = PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY))
            message = QString::fromUtf8(m);
    }
    if (message.isEmpty())
        message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    if (state.isEmpty())
        state = PQstatus(conn) == CONNECTION_OK ? QStringLiteral("XX000") : QStringLiteral("08006");
    return DbError(Backend::Postgres, state, message, legacyErrorNumber(Backend::Postgres, state), sql);
}

Value readValue(const PGresult* res, int row, int col)
{
    if (PQgetisnull(res, row, col))
        return Value();
    const char* raw = PQgetvalue(res, row, col);
    const int len = PQgetlength(res, row, col);
    switch (PQftype(res, col)) {
    case kInt2: case kInt4: case kInt8: case kOid:
        return Value(QByteArray(raw, len).toLongLong());
    case kBool:
        return Value(raw[0] == 't');
    case kFloat4: case kFloat8:
        return Value(QByteArray(raw, len).toDouble());
    case kNumeric: {
        // Sums of whole numbers come back as numeric: keep them whole.
        const QByteArray text(raw, len);
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok);
        return ok ? Value(n) : Value(text.toDouble());
    }
    case kTimestamp: case kTimestampTz:
        return Value(QString::fromLatin1(raw, len).left(19));
    case kBytea: {
        size_t out = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(raw), &out);
        QByteArray blob(reinterpret_cast<const char*>(bytes), qsizetype(out));
        PQfreemem(bytes);
        return Value(blob);
    }
    default:
        return Value(QString::fromUtf8(raw, len));
    }
}

// A prepared statement whose result no longer fits the table it reads.
bool staleStatement(const PGresult* res)
{
    const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    const char* where = res ? PQresultErrorField(res, PG_DIAG_SOURCE_FUNCTION) : nullptr;
    return state && where && qstrcmp(state, "0A000") == 0 && qstrcmp(where, "RevalidateCachedQuery") == 0;
}

const QString kChangedElsewhere = QStringLiteral(
    "A estrutura da base de dados foi alterada noutro posto. Repita a operação; se o Lumiro deste posto for mais "
    "antigo do que a base de dados, actualize-o.");

} // namespace

struct PostgresDatabase::Result {
    PGresult* res = nullptr;
    Result() = default;
    explicit Result(PGresult* r) : res(r) {}
    Result(Result&& o) noexcept : res(o.res) { o.res = nullptr; }
    Result(const Result&) = delete;
    ~Result() { if (res) PQclear(res); }
};

PostgresDatabase::PostgresDatabase(PGconn* conn, int lockTimeoutMs)
    : conn_(conn), lockTimeoutMs_(lockTimeoutMs)
{
}

PostgresDatabase::~PostgresDatabase()
{
    if (conn_)
        PQfinish(conn_);
}

std::unique_ptr<PostgresDatabase> PostgresDatabase::connect(const ServerAddress& a, int lockTimeoutMs)
{
    const QByteArray host = a.host.toUtf8(), port = QByteArray::number(a.port), dbName = a.database.toUtf8(),
                     user = a.user.toUtf8(), password = a.password.toUtf8();
    std::vector<const char*> keys{"host", "port", "dbname", "user", "application_name", "connect_timeout", "client_encoding"};
    std::vector<const char*> values{host.constData(), port.constData(), dbName.constData(), user.constData(), "Lumiro", "10", "UTF8"};
    // Without a password the server's own rules apply (peer or trust login).
    if (!password.isEmpty()) {
        keys.push_back("password");
        values.push_back(password.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 0);
    if (!conn)
        throw DbError(Backend::Postgres, QStringLiteral("08001"), QStringLiteral("out of memory"), legacy::DiskError);
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        // A server that does not answer at all (none at that address and
        // port, stopped, or out of the network's reach) is told apart from
        // one that answered and refused, whatever the language of its texts.
        // The second look waits less: a server that let the first wait for
        // its whole time is not there.
        std::vector<const char*> pingValues = values;
        pingValues[5] = "3"; // connect_timeout
        if (PQpingParams(keys.data(), pingValues.data(), 0) == PQPING_NO_RESPONSE)
            throw DbError(Backend::Postgres, QStringLiteral("08001"), message,
                          legacyErrorNumber(Backend::Postgres, QStringLiteral("08001")));
        // libpq does not give the SQLSTATE of a refused login: read it from the text.
        const bool auth = message.contains(QLatin1String("password")) || message.contains(QLatin1String("authentication"));
        const bool noDb = message.contains(QLatin1String("does not exist")) && message.contains(QLatin1String("database"));
        const QString state = noDb ? QStringLiteral("3D000") : (auth ? QStringLiteral("28P01") : QStringLiteral("08004"));
        throw DbError(Backend::Postgres, state, message, legacyErrorNumber(Backend::Postgres, state));
    }
    std::unique_ptr<PostgresDatabase> db(new PostgresDatabase(conn, lockTimeoutMs));
    db->runPlain("SET client_min_messages = warning");
    // Quoted text reads a backslash as itself (the LIKE escape of the
    // dialect), whatever the server's default.
    db->runPlain("SET standard_conforming_strings = on");
    db->exec(QStringLiteral("SELECT set_config('lock_timeout', ?, false)"), {QString::number(lockTimeoutMs) + QStringLiteral("ms")});
    db->runPlain("SET datestyle = 'ISO, DMY'");
    // The program's statements are short: compiling a plan to machine code
    // costs more than it saves (a second on the first large check of a new
    // connection).
    db->runPlain("SET jit = off");
    return db;
}

int PostgresDatabase::serverVersion() const
{
    return PQserverVersion(conn_);
}

QString PostgresDatabase::numberPlaceholders(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
        } else {
            out += c;
        }
    }
    return out;
}

void PostgresDatabase::fail(const DbError& error)
{
    if (inTransaction() && PQtransactionStatus(conn_) != PQTRANS_INTRANS)
        transactionAbandoned(error);
    throw error;
}

PostgresDatabase::Result PostgresDatabase::run(const QString& sql, const Params& params)
{
    checkLockStatement(sql);
    refuseWhenAbandoned();
    const QByteArray text = numberPlaceholders(sql).toUtf8();
    const int n = int(params.size());
    const auto count = std::size_t(n);
    std::vector<QByteArray> buffers(count);
    std::vector<const char*> values(count, nullptr);
    std::vector<int> lengths(count, 0);
    std::vector<int> formats(count, 0);
    std::vector<Oid> types(count, 0);
    for (int i = 0; i < n; ++i) {
        const Value& v = params[std::size_t(i)];
        std::visit([&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                values[std::size_t(i)] = nullptr;
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                buffers[std::size_t(i)] = QByteArray::number(qlonglong(x));
                types[std::size_t(i)] = kInt8;
            } else if constexpr (std::is_same_v<T, double>) {
                buffers[std::size_t(i)] = QByteArray::number(x, 'g', 17);
                types[std::size_t(i)] = kFloat8;
            } else if constexpr (std::is_same_v<T, QString>) {
                // Sent as a C string: a NUL would cut it short.
                if (x.contains(QChar(0)))
                    throw nulInText(Backend::Postgres, sql);
                // Untyped: the server reads it as the type its place needs
                // (text, date, timestamp).
                buffers[std::size_t(i)] = x.toUtf8();
            } else {
                buffers[std::size_t(i)] = x;
                formats[std::size_t(i)] = 1;
                types[std::size_t(i)] = kBytea;
            }
        }, v.storage());
        if (!v.isNull()) {
            values[std::size_t(i)] = buffers[std::size_t(i)].constData();
            lengths[std::size_t(i)] = int(buffers[std::size_t(i)].size());
        }
    }
    // Schema changes run unprepared and void the prepared statements, whose
    // plans may depend on the old shape of a table.
    const QByteArray head = text.trimmed().left(6).toUpper();
    if (head.startsWith("CREATE") || head.startsWith("ALTER") || head.startsWith("DROP")) {
        Result r(PQexecParams(conn_, text.constData(), n, types.data(), values.data(), lengths.data(), formats.data(), 0));
        const ExecStatusType status = r.res ? PQresultStatus(r.res) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            fail(errorOf(conn_, r.res, sql));
        if (!prepared_.isEmpty()) {
            runPlain("DEALLOCATE ALL");
            prepared_.clear();
        }
        return r;
    }
    // Statements are prepared once per text and parameter types, as the
    // embedded engine's statement cache does.
    QByteArray key = text;
    key += '\x1f';
    for (Oid t : types)
        key += QByteArray::number(t) + ',';
    const bool outsideTransaction = PQtransactionStatus(conn_) == PQTRANS_IDLE;
    for (int attempt = 0;; ++attempt) {
        QByteArray name = prepared_.value(key);
        if (name.isEmpty()) {
            if (prepared_.size() >= 256) {
                runPlain("DEALLOCATE ALL");
                prepared_.clear();
            }
            name = "lumiro_" + QByteArray::number(++preparedCounter_);
            Result p(PQprepare(conn_, name.constData(), text.constData(), n, types.data()));
            if (!p.res || PQresultStatus(p.res) != PGRES_COMMAND_OK)
                fail(errorOf(conn_, p.res, sql));
            prepared_.insert(key, name);
        }
        Result r(PQexecPrepared(conn_, name.constData(), n, values.data(), lengths.data(), formats.data(), 0));
        const ExecStatusType status = r.res ? PQresultStatus(r.res) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
            return r;
        if (!staleStatement(r.res))
            fail(errorOf(conn_, r.res, sql));
        // Another program changed the shape of a table this statement reads
        // ("SELECT *" of a table that gained a column): the statement is
        // dropped and prepared again.
        prepared_.remove(key);
        if (outsideTransaction && attempt == 0) {
            const QByteArray deallocate = "DEALLOCATE " + name;
            PQclear(PQexec(conn_, deallocate.constData()));
            continue;
        }
        // Inside a transaction the server has abandoned it: the user learns
        // that the database was changed elsewhere, and the next attempt works.
        fail(DbError(Backend::Postgres, errorOf(conn_, r.res, sql).engineCode(), kChangedElsewhere, legacy::NewerSchema,
                     sql));
    }
}

PostgresDatabase::Result PostgresDatabase::runPlain(const char* sql)
{
    Result r(PQexec(conn_, sql));
    const ExecStatusType status = r.res ? PQresultStatus(r.res) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(errorOf(conn_, r.res, QString::fromLatin1(sql)));
    return r;
}

std::int64_t PostgresDatabase::exec(const QString& sql, const Params& params)
{
    Result r = run(sql, params);
    // A query's count is of the rows it read, not of rows changed.
    if (PQresultStatus(r.res) == PGRES_TUPLES_OK)
        return 0;
    const char* affected = PQcmdTuples(r.res);
    return (affected && *affected) ? QByteArray(affected).toLongLong() : 0;
}

std::int64_t PostgresDatabase::insert(const QString& sql, const Params& params, const QString& keyColumn)
{
    Result r = run(sql + QStringLiteral(" RETURNING ") + keyColumn, params);
    if (PQntuples(r.res) < 1)
        return 0;
    return QByteArray(PQgetvalue(r.res, 0, 0)).toLongLong();
}

void PostgresDatabase::forEach(const QString& sql, const Params& params, const std::function<bool(const Row&)>& onRow)
{
    Result r = run(sql, params);
    const int cols = PQnfields(r.res);
    auto names = std::make_shared<std::vector<QString>>();
    for (int c = 0; c < cols; ++c)
        names->push_back(QString::fromUtf8(PQfname(r.res, c)));
    std::shared_ptr<const std::vector<QString>> shared = names;
    const int rows = PQntuples(r.res);
    for (int i = 0; i < rows; ++i) {
        std::vector<Value> values;
        values.reserve(std::size_t(cols));
        for (int c = 0; c < cols; ++c)
            values.push_back(readValue(r.res, i, c));
        if (!onRow(Row(shared, std::move(values))))
            return;
    }
}

namespace {
std::pair<QString, QString> splitName(const QString& q)
{
    const int dot = q.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return {QStringLiteral("public"), q.toLower()};
    return {q.left(dot).toLower(), q.mid(dot + 1).toLower()};
}
} // namespace

bool PostgresDatabase::tableExists(const QString& qualifiedName)
{
    const auto [schema, table] = splitName(qualifiedName);
    return scalar(QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = ? AND table_name = ?"),
                  {schema, table}).toInt() > 0;
}

QStringList PostgresDatabase::columnsOf(const QString& qualifiedName)
{
    const auto [schema, table] = splitName(qualifiedName);
    QStringList cols;
    for (const Row& r : query(QStringLiteral("SELECT column_name FROM information_schema.columns "
                                             "WHERE table_schema = ? AND table_name = ? ORDER BY ordinal_position"),
                              {schema, table}))
        cols << r.at(0).toText();
    return cols;
}

QStringList PostgresDatabase::indexesOf(const QString& qualifiedName)
{
    const auto [schema, table] = splitName(qualifiedName);
    QStringList names;
    for (const Row& r : query(QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = ? AND tablename = ?"),
                              {schema, table}))
        names << r.at(0).toText();
    return names;
}

void PostgresDatabase::beginOuter()
{
    runPlain("BEGIN");
}

void PostgresDatabase::commitOuter()
{
    const QString sql = QStringLiteral("COMMIT");
    if (PQtransactionStatus(conn_) != PQTRANS_INTRANS)
        throw DbError(Backend::Postgres, QStringLiteral("25P02"),
                      QStringLiteral("The transaction failed earlier; nothing of it was stored."), legacy::Other, sql);
    const Result r = runPlain("COMMIT");
    // The server answers ROLLBACK to the COMMIT of a transaction it had
    // abandoned: that is no success.
    if (qstrcmp(PQcmdStatus(r.res), "ROLLBACK") == 0)
        throw DbError(Backend::Postgres, QStringLiteral("40000"),
                      QStringLiteral("The server rolled the transaction back; nothing of it was stored."), legacy::Other, sql);
}

void PostgresDatabase::rollbackOuter()
{
    if (PQtransactionStatus(conn_) != PQTRANS_IDLE)
        runPlain("ROLLBACK");
}

void PostgresDatabase::beginRead()
{
    // One snapshot for every query of the transaction; writes are refused.
    runPlain("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
}

void PostgresDatabase::endRead()
{
    rollbackOuter();
}

void PostgresDatabase::control(const char* sql)
{
    runPlain(sql);
}

} // namespace lumiro::db
