// The statements that read the notices, each asked of the engine's planner:
// none may read the notice table whole. A notice table holds every notice
// of the firm's history (hundreds of thousands of rows), so a list, report,
// run step or start-up check that scans it grows with the history; each
// statement below must reach its notices through an index. Dropping or
// changing an index that one of them needs makes this test fail.
//
// The embedded engine plans without statistics, as the program runs it; on
// the server sequential scans are turned off for the session, so that the
// planner takes an index whenever one serves the statement and shows a full
// scan only when none does.
#include "support/TestDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <map>
#include <utility>
#include <vector>

namespace lumiro {
namespace {

struct Statement {
    const char* use; // who sends it
    const char* sql;
    db::Params params;
};

const QDate kDay(2025, 3, 1);

// The ledger list of a condominium's notices (the notice list window), block
// by block in each of its orders, and the firm's list of the newest notices.
const QString kLedger = QStringLiteral(
    "SELECT a.CodAviso, a.NAviso, a.DtEmissao, a.CodFraccao, p.Descricao, g.Nome, a.Valor, a.Debito "
    "FROM TAviso a INNER JOIN TPagador g ON g.CodPagador = a.CodPagador "
    "INNER JOIN TProcessamento p ON p.CodProcessamento = a.CodProc ");

std::vector<Statement> statements()
{
    return {
        // The periodic run and the numbering of its notices.
        {"run: the fractions not yet billed in the month",
         "SELECT f.CodFraccao FROM TFraccao f WHERE f.CodCondominio = ? AND NOT EXISTS (SELECT 1 FROM TAviso a "
         "WHERE a.CodCondominio = f.CodCondominio AND a.CodFraccao = f.CodFraccao AND a.Mes = ? AND a.Ano = ?) "
         "ORDER BY f.CodFraccao",
         {"0001", "3", "2025"}},
        {"run: the newest notice's issue date",
         "SELECT DtEmissao FROM TAviso WHERE CodAviso = (SELECT MAX(CodAviso) FROM TAviso WHERE CodCondominio = ?)",
         {"0001"}},
        {"numbering: the highest notice number", "SELECT MAX(NAviso) FROM TAviso WHERE CodCondominio = ?", {"0001"}},
        {"run: the month's processing totals",
         "UPDATE TProcessamento SET Valor = (SELECT SUM(a.Valor) FROM TAviso a WHERE a.CodProc = "
         "TProcessamento.CodProcessamento) WHERE Mes = ? AND Ano = ?",
         {3, 2025}},
        {"notice printing: a month of a condominium",
         "SELECT CodAviso, CodCondominio, CodPagador FROM TAviso WHERE CodCondominio = ? AND Ano = ? AND Mes = ? "
         "ORDER BY CodAviso",
         {"0001", "2025", "3"}},
        {"notice printing: a processing",
         "SELECT CodAviso, CodCondominio, CodPagador FROM TAviso WHERE CodProc = ? ORDER BY CodAviso", {7}},
        {"processing deletion: a paid notice of the month",
         "SELECT a.CodAviso FROM TAviso a WHERE a.CodCondominio = ? AND a.Mes = ? AND a.Ano = ? AND EXISTS "
         "(SELECT 1 FROM TLinhasRecibo l WHERE l.CodDoc = a.CodAviso AND l.TipoDoc = ?)",
         {"0001", "3", "2025", "A"}},
        {"processing deletion: the notices of a processing", "DELETE FROM TAviso WHERE CodProc = ?", {7}},
        {"budget: the newest notice date of the exercise",
         "SELECT MAX(DtEmissao) FROM TAviso WHERE CodCondominio = ? AND DtEmissao <= ?", {"0001", kDay}},
        {"budget: the months billed", "SELECT DISTINCT Ano, Mes FROM TAviso WHERE CodCondominio = ?", {"0001"}},

        // Receiving, penalties and their checks.
        {"receiving: a fraction's open notices",
         "SELECT a.CodAviso FROM TAviso a WHERE a.Debito <> 0 AND a.CodCondominio = ? AND a.CodFraccao = ? "
         "ORDER BY CASE WHEN a.DtVencimento IS NULL THEN 0 ELSE 1 END, a.DtVencimento, a.CodAviso",
         {"0001", "   1"}},
        {"receiving: a payer's open notices",
         "SELECT a.CodAviso FROM TAviso a WHERE a.Debito <> 0 AND a.CodPagador = ? AND a.CodFraccao IS NOT NULL "
         "AND a.CodFraccao <> '' ORDER BY CASE WHEN a.DtVencimento IS NULL THEN 0 ELSE 1 END, a.DtVencimento, "
         "a.CodAviso",
         {5}},
        {"receiving: the payers of a fraction",
         "SELECT DISTINCT a.CodPagador FROM TAviso a WHERE a.CodCondominio = ? AND a.CodFraccao = ? "
         "AND a.Debito <> 0 AND a.CodPagador > 0 ORDER BY a.CodPagador",
         {"0001", "   1"}},
        {"penalties: a payer's open notices of a fraction",
         "SELECT DtEmissao, Debito FROM TAviso WHERE CodCondominio = ? AND CodFraccao = ? AND CodPagador = ? "
         "AND TipoProc NOT IN ('J', 'P', 'C') AND Debito > 0 AND DtVencimento < ? ORDER BY DtEmissao, CodAviso",
         {"0001", "   1", 5, kDay}},
        {"penalties: the fractions of a payer",
         "SELECT f.CodFraccao FROM TFraccao f WHERE EXISTS (SELECT 1 FROM TAviso a WHERE a.CodCondominio = "
         "f.CodCondominio AND a.CodFraccao = f.CodFraccao AND a.CodPagador = ?) AND f.CodCondominio = ?",
         {5, "0001"}},
        {"fraction deletion", "SELECT CodFraccao FROM TAviso WHERE CodFraccao = ? AND CodCondominio = ? LIMIT 1",
         {"   1", "0001"}},
        {"payer deletion", "SELECT CodPagador FROM TAviso WHERE CodPagador = ? LIMIT 1", {5}},
        {"condominium deletion", "SELECT CodCondominio FROM TAviso WHERE CodCondominio = ? LIMIT 1", {"0001"}},

        // Listings and letters.
        {"current account: notices issued in a period",
         "SELECT CodAviso FROM TAviso WHERE CodCondominio = ? AND DtEmissao >= ? AND DtEmissao <= ? ORDER BY CodAviso",
         {"0001", kDay.addYears(-1), kDay}},
        {"current account: open notices of fractions due in a period",
         "SELECT CodAviso FROM TAviso WHERE CodCondominio = ? AND Debito <> 0 AND CodFraccao IN (?, ?) "
         "AND DtVencimento <= ? ORDER BY CodAviso",
         {"0001", "   1", "   2", kDay}},
        {"debtors: a condominium's debts by fraction",
         "SELECT CodFraccao, SUM(Debito) AS Soma FROM TAviso WHERE CodCondominio = ? AND Debito <> 0 "
         "AND DtVencimento <= ? GROUP BY CodFraccao",
         {"0001", kDay}},
        {"collection letters: open notices of fractions",
         "SELECT a.NAviso FROM TAviso a WHERE a.CodCondominio = ? AND a.Debito <> 0 AND a.CodFraccao IN (?, ?) "
         "ORDER BY a.CodFraccao, a.DtVencimento, a.CodAviso",
         {"0001", "   1", "   2"}},
        {"processing selection: the notices of an exercise",
         "SELECT TAviso.CodProc, SUM(TAviso.Valor) FROM TAviso INNER JOIN TProcessamento ON TAviso.CodProc = "
         "TProcessamento.CodProcessamento WHERE TProcessamento.CodCondominio = ? AND TProcessamento.Exercicio = ? "
         "GROUP BY TAviso.CodProc",
         {"0001", "2025"}},

        // The notice list of a condominium in each of its orders, and the
        // firm's notices, newest first.
        {"notice list by number", "WHERE a.CodCondominio = ? ORDER BY a.NAviso DESC, a.CodAviso DESC LIMIT 40",
         {"0001"}},
        {"notice list by date", "WHERE a.CodCondominio = ? ORDER BY a.DtEmissao DESC, a.CodAviso DESC LIMIT 40",
         {"0001"}},
        {"notice list by fraction", "WHERE a.CodCondominio = ? ORDER BY a.CodFraccao, a.CodAviso LIMIT 40", {"0001"}},
        {"notice list by amount", "WHERE a.CodCondominio = ? ORDER BY a.Valor, a.CodAviso LIMIT 40", {"0001"}},
        {"notice list: the next block by number",
         "WHERE a.CodCondominio = ? AND (a.NAviso < ? OR (a.NAviso = ? AND a.CodAviso < ?)) "
         "ORDER BY a.NAviso DESC, a.CodAviso DESC LIMIT 40",
         {"0001", 500, 500, 9000}},
        {"notice list by payer: a payer's notices in the condominium",
         "SELECT CodAviso FROM TAviso WHERE CodCondominio = ? AND CodPagador = ? LIMIT 1", {"0001", 5}},
        {"the firm's notices by date", "WHERE a.CodAviso <= ? ORDER BY a.DtEmissao DESC, a.CodAviso DESC LIMIT 40",
         {100000}},
        {"the firm's notices by number", "WHERE a.CodAviso <= ? ORDER BY a.NAviso DESC, a.CodAviso DESC LIMIT 40",
         {100000}},

        // The start-up checks.
        {"start-up: notices without fraction or payer",
         "SELECT NAviso, CodCondominio FROM TAviso WHERE CodFraccao IS NULL OR CodFraccao IN ('', ' ', '  ', '   ', "
         "'    ') OR CodPagador = 0 OR CodPagador IS NULL ORDER BY CodCondominio, NAviso",
         {}},
        {"start-up: the payer of a receipt's notices",
         "SELECT MIN(a.CodPagador) FROM TLinhasRecibo l JOIN TAviso a ON a.CodAviso = l.CodDoc "
         "WHERE l.CodRecibo = ? AND l.TipoDoc = 'A' AND a.CodPagador <> 0",
         {3}},
    };
}

QString statementSql(const Statement& s)
{
    const QString sql = QString::fromLatin1(s.sql);
    return sql.startsWith(QLatin1String("WHERE")) ? kLedger + sql : sql;
}

// The names under which a statement reads the notice table: its own and
// the aliases given to it.
QStringList noticeNames(const QString& sql)
{
    static const QRegularExpression alias(QStringLiteral("\\bTAviso\\s+(?:AS\\s+)?(\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QStringList keywords{QStringLiteral("where"), QStringLiteral("inner"), QStringLiteral("left"),
                                      QStringLiteral("join"),  QStringLiteral("on"),    QStringLiteral("order"),
                                      QStringLiteral("group"), QStringLiteral("set"),   QStringLiteral("limit")};
    QStringList names{QStringLiteral("taviso")};
    for (auto it = alias.globalMatch(sql); it.hasNext();) {
        const QString a = it.next().captured(1).toLower();
        if (!keywords.contains(a))
            names << a;
    }
    return names;
}

// The embedded engine's plan steps that read the notices whole: a table
// scan, or an index walked from end to end where no limit stops it early.
QStringList sqliteFullScans(db::Database& db, const QString& sql, const db::Params& params)
{
    const QStringList names = noticeNames(sql);
    const bool limited = sql.contains(QLatin1String(" LIMIT "));
    QStringList found;
    // "SCAN TABLE TAviso AS a USING INDEX ..." (older libraries) or "SCAN a ...".
    static const QRegularExpression scan(QStringLiteral("^SCAN (?:TABLE )?(\\w+)(?: AS (\\w+))?"));
    db.forEach(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params, [&](const db::Row& r) {
        const QString detail = r.text(u"detail");
        const QRegularExpressionMatch m = scan.match(detail);
        if (m.hasMatch() && (names.contains(m.captured(1).toLower()) || names.contains(m.captured(2).toLower()))
            && !(limited && detail.contains(QLatin1String(" USING "))))
            found << detail;
        return true;
    });
    return found;
}

// The server's plan steps that read the notices whole: a sequential scan, or
// an index of the notices walked from end to end (no condition on its first
// column) where no limit stops it early.
class ServerPlan {
public:
    explicit ServerPlan(db::Database& db) : db_(db) {}

    QStringList fullScans(const QString& sql, const db::Params& params)
    {
        QStringList found;
        db_.forEach(QStringLiteral("EXPLAIN (FORMAT JSON) ") + sql, params, [&](const db::Row& r) {
            const QJsonArray plans = QJsonDocument::fromJson(r.at(0).toText().toUtf8()).array();
            for (const QJsonValue p : plans)
                visit(p.toObject().value(QLatin1String("Plan")).toObject(), false, found);
            return true;
        });
        return found;
    }

private:
    void visit(const QJsonObject& node, bool limited, QStringList& found)
    {
        const QString type = node.value(QLatin1String("Node Type")).toString();
        const QString index = node.value(QLatin1String("Index Name")).toString();
        limited = limited || type == QLatin1String("Limit");
        if (type == QLatin1String("Seq Scan")
            && node.value(QLatin1String("Relation Name")).toString().toLower() == QLatin1String("taviso"))
            found << type;
        if (index.startsWith(QLatin1String("taviso_")) && !limited) {
            static const QRegularExpression word(QStringLiteral("\\b\\w+\\b"));
            const QString cond = node.value(QLatin1String("Index Cond")).toString();
            bool leading = false;
            for (auto it = word.globalMatch(cond); it.hasNext() && !leading;)
                leading = it.next().captured() == firstColumn(index);
            if (!leading)
                found << type + QLatin1Char(' ') + index + QLatin1Char(' ') + cond;
        }
        for (const QJsonValue child : node.value(QLatin1String("Plans")).toArray())
            visit(child.toObject(), limited, found);
    }

    QString firstColumn(const QString& index)
    {
        auto it = firstColumns_.find(index);
        if (it == firstColumns_.end())
            it = firstColumns_
                     .emplace(index, db_.scalar(QStringLiteral(
                                                    "SELECT a.attname FROM pg_index i "
                                                    "JOIN pg_class c ON c.oid = i.indexrelid "
                                                    "JOIN pg_attribute a ON a.attrelid = i.indrelid "
                                                    "AND a.attnum = i.indkey[0] WHERE c.relname = ?"),
                                                {index})
                                         .toText())
                     .first;
        return it->second;
    }

    db::Database& db_;
    std::map<QString, QString> firstColumns_;
};

QStringList fullScans(db::Database& db, const QString& sql, const db::Params& params)
{
    if (db.backend() == db::Backend::Postgres) {
        db.exec(QStringLiteral("SET enable_seqscan = off"));
        return ServerPlan(db).fullScans(sql, params);
    }
    return sqliteFullScans(db, sql, params);
}

class NoticeIndexesTest : public test::EngineTest {};

TEST_P(NoticeIndexesTest, NoStatementReadsTheNoticesWhole)
{
    for (const Statement& s : statements()) {
        const QStringList scans = fullScans(db(), statementSql(s), s.params);
        EXPECT_TRUE(scans.isEmpty()) << s.use << ": " << scans.join(QStringLiteral("; ")).toStdString();
    }
}

// The checker itself: statements that can only read the notices whole are
// seen as such, also where an index holds the column behind its first one.
TEST_P(NoticeIndexesTest, AScanIsSeen)
{
    db().exec(QStringLiteral("DROP INDEX TAviso_CodPagador"));
    const db::Params amount{Money::fromCents(100)};
    for (const auto& [sql, params] : std::vector<std::pair<QString, db::Params>>{
             {QStringLiteral("SELECT CodAviso FROM TAviso WHERE Valor > ?"), amount},
             {QStringLiteral("SELECT a.CodAviso FROM TAviso a WHERE a.Debito > ? ORDER BY a.CodAviso"), amount},
             {QStringLiteral("SELECT CodAviso FROM TAviso WHERE CodZona = ?"), {3}},
             // Without its own index, a payer's notices are found only by
             // walking an index that starts with the condominium.
             {QStringLiteral("SELECT CodAviso FROM TAviso WHERE CodPagador = ?"), {5}}})
        EXPECT_FALSE(fullScans(db(), sql, params).isEmpty()) << sql.toStdString();
}

LUMIRO_BOTH_ENGINES(NoticeIndexesTest);

} // namespace
} // namespace lumiro
