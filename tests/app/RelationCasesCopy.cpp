// The copy of a condominium as a writer of the columns its copied rows name
// (a fraction's owner, tenant, insurer and litigation state, a contact's and
// an account's link, a budget's heading, a policy's insurer, the manager)
// and of the code and the name kept unique among condominiums. Each write
// gives the round's source a row naming the named row (as another window,
// or older data, left it), copies the source, and takes that row off the
// source again: only the copy's row names it afterwards.
#include "RelationCases.h"

#include "maintenance/CopyAnswer.h"

#include "maintenance/CondominiumCopy.h"
#include "support/Fixtures.h"

using namespace lumiro;

namespace {
namespace FILE_LOCAL {

using test::relations::RelationCase;
using test::relations::UniqueCase;

const QString kWriter = QStringLiteral("maintenance::CondominiumCopy::copy");

// A four-character code of round `n` under `prefix`.
QString code(char prefix, int n)
{
    return QLatin1Char(prefix) + QStringLiteral("%1").arg(n % 1000, 3, 10, QLatin1Char('0'));
}

// The round's source, an active condominium of the fixtures' exercise
// with a budget for it, and a second source for a second copy.
QString source(int n, bool second = false)
{
    return code(second ? 'U' : 'V', n);
}

void sourceGiven(Session& s, int n)
{
    for (const bool second : {false, true}) {
        test::addCondominium(s.db(), source(n, second), QStringLiteral("Origem %1%2").arg(n).arg(second ? 'b' : 'a'));
        test::addBudget(s.db(), source(n, second), {.periodo = QStringLiteral("2024")});
    }
}

std::int64_t budgetOf(db::Database& db, int n)
{
    return db.scalar(QStringLiteral("SELECT CodOrcamento FROM TOrcamento WHERE CodCondominio = ?"), {source(n)}).toInt();
}

QString copied(Session& s, int n, bool second, const QString& newCode, const QString& name)
{
    return test::copyAnswer(maintenance::copyCondominium(s, source(n, second), newCode, name));
}

// The source given a row naming the named row by `plant`, copied, and the
// row taken off it by `unplant`: the copy's answer.
QString copiedNaming(Session& s, int n, const std::function<void(db::Database&)>& plant,
                     const std::function<void(db::Database&)>& unplant)
{
    plant(s.db());
    const QString answer = copied(s, n, false, code('W', n), QStringLiteral("Cópia %1").arg(n));
    unplant(s.db());
    return answer;
}

// A fraction of the source whose `column` names the named row.
RelationCase fractionNaming(const char* column)
{
    return {QStringLiteral("TFraccao"), QString::fromLatin1(column), kWriter, sourceGiven,
            [column](Session& s, int n, const db::Value& named) {
                const QString set = QStringLiteral("UPDATE TFraccao SET %1 = ? WHERE CodCondominio = ?")
                                        .arg(QLatin1String(column));
                return copiedNaming(
                    s, n,
                    [&](db::Database& db) {
                        test::addFraction(db, source(n), {.codigo = QStringLiteral("1")});
                        db.exec(set, {named, source(n)});
                    },
                    [&](db::Database& db) { db.exec(set, {0, source(n)}); });
            }};
}

// A row of `table` under the source (`scope` is its condominium's or its
// budget's column, valued by `scopeOf`) whose `column` names the named row,
// with `more` columns; deleted from the source after the copy.
RelationCase rowNaming(const char* table, const char* column, const char* scope,
                       std::function<db::Value(db::Database&, int n)> scopeOf,
                       std::vector<std::pair<const char*, db::Value>> more = {})
{
    return {QString::fromLatin1(table), QString::fromLatin1(column), kWriter, sourceGiven,
            [=](Session& s, int n, const db::Value& named) {
                return copiedNaming(
                    s, n,
                    [&](db::Database& db) {
                        test::RowBuilder row(QString::fromLatin1(table));
                        row.set(QString::fromLatin1(scope), scopeOf(db, n)).set(QString::fromLatin1(column), named);
                        for (const auto& [c, v] : more)
                            row.set(QString::fromLatin1(c), v);
                        row.insert(db);
                    },
                    [&](db::Database& db) {
                        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(scope)),
                                {scopeOf(db, n)});
                    });
            }};
}

db::Value sourceOf(db::Database&, int n)
{
    return source(n);
}

int countOf(db::Database& db, const char* sql, const QString& value)
{
    return int(test::countOf(db, QString::fromLatin1(sql), {value}));
}

const test::relations::Register cases(
    {},
    {
        fractionNaming("CodProprietario"),
        fractionNaming("CodInquilino"),
        fractionNaming("CodCompanhia"),
        fractionNaming("CodEstadoContenc"),
        rowNaming("TContCond", "CodContacto", "CodCondominio", sourceOf),
        rowNaming("TContaCondom", "CodConta", "CodCondominio", sourceOf),
        rowNaming("TOrcRubrica", "CodRubrica", "CodOrcamento",
                  [](db::Database& db, int n) { return db::Value(budgetOf(db, n)); }),
        rowNaming("TSeguro", "CodCompanhia", "CodCondominio", sourceOf, {{"Activa", true}}),
        {QStringLiteral("TCondominio"), QStringLiteral("CodGestor"), kWriter, sourceGiven,
         [](Session& s, int n, const db::Value& user) {
             const QString set = QStringLiteral("UPDATE TCondominio SET CodGestor = ? WHERE CodCondominio = ?");
             return copiedNaming(
                 s, n, [&](db::Database& db) { db.exec(set, {user, source(n)}); },
                 [&](db::Database& db) { db.exec(set, {QStringLiteral("0"), source(n)}); });
         }},
    },
    {
        // Two copies of two sources to one code, or under one name.
        {QStringLiteral("TCondominio"), QStringLiteral("CodCondominio"), kWriter, sourceGiven,
         [](Session& s, int n, bool second) {
             return copied(s, n, second, code('W', n), QStringLiteral("Cópia %1%2").arg(n).arg(second ? 'b' : 'a'));
         },
         [](db::Database& db, int n) {
             return countOf(db, "SELECT COUNT(*) FROM TCondominio WHERE CodCondominio = ?", code('W', n));
         }},
        {QStringLiteral("TCondominio"), QStringLiteral("Nome"), kWriter, sourceGiven,
         [](Session& s, int n, bool second) {
             return copied(s, n, second, code(second ? 'T' : 'W', n), QStringLiteral("Cópia %1").arg(n));
         },
         [](db::Database& db, int n) {
             return countOf(db, "SELECT COUNT(*) FROM TCondominio WHERE Nome = ?", QStringLiteral("Cópia %1").arg(n));
         }},
    });

} // namespace FILE_LOCAL
} // namespace
