#include "support/Fixtures.h"

#include "core/db/Schema.h"

#include <stdexcept>

namespace lumiro::test {

RowBuilder& RowBuilder::set(const QString& column, db::Value value)
{
    for (auto& [name, given] : given_)
        if (name.compare(column, Qt::CaseInsensitive) == 0) {
            given = std::move(value);
            return *this;
        }
    given_.emplace_back(column, std::move(value));
    return *this;
}

db::Value RowBuilder::given(const QString& column) const
{
    for (const auto& [name, value] : given_)
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

db::Columns RowBuilder::columns() const
{
    const db::schema::Table* t = db::schema::table(table_);
    if (!t)
        throw std::invalid_argument("no such table: " + table_.toStdString());
    db::Columns out = given_;
    for (const db::schema::Column& c : t->columns) {
        bool isGiven = false;
        for (const auto& [name, value] : given_)
            isGiven = isGiven || name.compare(c.name, Qt::CaseInsensitive) == 0;
        if (isGiven || c.type == db::schema::Type::AutoNumber)
            continue;
        if (!c.defaultValue.isNull()) {
            out.emplace_back(c.name, c.defaultValue);
            continue;
        }
        switch (c.type) {
        case db::schema::Type::Text:
        case db::schema::Type::Memo: out.emplace_back(c.name, QString()); break;
        case db::schema::Type::Integer:
        case db::schema::Type::Money:
        case db::schema::Type::Boolean: out.emplace_back(c.name, 0); break;
        case db::schema::Type::Real: out.emplace_back(c.name, 0.0); break;
        default: break;
        }
    }
    return out;
}

void RowBuilder::insert(db::Database& db) const
{
    db::insertRow(db, table_, columns());
}

std::int64_t RowBuilder::insert(db::Database& db, const QString& keyColumn) const
{
    return db::insertRow(db, table_, columns(), keyColumn);
}

RowBuilder condominiumRow(const QString& code, const QString& name, const QString& estado)
{
    RowBuilder row(QStringLiteral("TCondominio"));
    row.set(QStringLiteral("CodCondominio"), code)
        .set(QStringLiteral("Nome"), name)
        .set(QStringLiteral("Estado"), estado)
        .set(QStringLiteral("Exercicio"), 2024);
    return row;
}

void insertCondominium(db::Database& db, const RowBuilder& row, bool counter)
{
    row.insert(db);
    if (counter)
        RowBuilder(QStringLiteral("TContador")).set(QStringLiteral("CodCondominio"), row.given(QStringLiteral("CodCondominio"))).insert(db);
}

RowBuilder zoneRow(const QString& code, const QString& name)
{
    RowBuilder row(QStringLiteral("TZona"));
    row.set(QStringLiteral("CodCondominio"), code).set(QStringLiteral("Nome"), name);
    return row;
}

RowBuilder fractionRow(const QString& code, const QString& fraction, std::int64_t zone)
{
    RowBuilder row(QStringLiteral("TFraccao"));
    row.set(QStringLiteral("CodFraccao"), fraction)
        .set(QStringLiteral("CodCondominio"), code)
        .set(QStringLiteral("CodZona"), zone != 0 ? db::Value(zone) : db::Value());
    return row;
}

RowBuilder payerRow(const QString& name)
{
    RowBuilder row(QStringLiteral("TPagador"));
    row.set(QStringLiteral("Nome"), name);
    return row;
}

void addCondominium(db::Database& db, const QString& code, const QString& name, const QString& estado)
{
    insertCondominium(db, condominiumRow(code, name, estado));
}

std::int64_t addZone(db::Database& db, const QString& code, const QString& name)
{
    return zoneRow(code, name).insert(db, QStringLiteral("CodZona"));
}

std::int64_t addPayer(db::Database& db, const QString& name)
{
    return payerRow(name).insert(db, QStringLiteral("CodPagador"));
}

void addUser(db::Database& db, const QString& code, const QString& name, int level, const db::Value& passwordHash,
             const QString& language, bool active)
{
    db::insertRow(db, QStringLiteral("TUtilizador"),
                  {{QStringLiteral("CodUtilizador"), code},
                   {QStringLiteral("Nome"), name},
                   {QStringLiteral("Senha"), passwordHash},
                   {QStringLiteral("NivelUtilizador"), level},
                   {QStringLiteral("Lingua"), language},
                   {QStringLiteral("Ativo"), active}});
}

void setRights(db::Database& db, const QString& code, const QString& key, int consultar, int alterar, int inserir,
               int eliminar)
{
    db.exec(QStringLiteral("DELETE FROM TAcessos WHERE CodUtilizador = ? AND Menu = ?"), {code, key});
    db::insertRow(db, QStringLiteral("TAcessos"),
                  {{QStringLiteral("CodUtilizador"), code},
                   {QStringLiteral("Menu"), key},
                   {QStringLiteral("Consultar"), consultar},
                   {QStringLiteral("Alterar"), alterar},
                   {QStringLiteral("Inserir"), inserir},
                   {QStringLiteral("Eliminar"), eliminar}});
}

void logOut(Session& session)
{
    session.userCode.clear();
    session.userName.clear();
    session.userLevel = 0;
}

void setConfirmations(db::Database& db, bool on)
{
    SetupRow::write(db, {{QStringLiteral("ConfIns"), on}, {QStringLiteral("ConfAlt"), on},
                         {QStringLiteral("ConfElim"), on}, {QStringLiteral("ConfCanc"), on}});
}

namespace {

// A table of the accounts ("contas.TMovimentos"): its schema and bare name.
std::pair<QString, QString> schemaAndTable(const QString& table)
{
    const qsizetype dot = table.indexOf(QLatin1Char('.'));
    return dot < 0 ? std::pair{QString(), table} : std::pair{table.left(dot + 1), table.mid(dot + 1)};
}

} // namespace

void failOn(db::Database& db, const QString& when, const QString& table, const QString& condition)
{
    const auto [schema, bare] = schemaAndTable(table);
    const QString name = QStringLiteral("lumiro_fail_") + bare;
    if (db.backend() == db::Backend::Postgres) {
        db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION lumiro_fail() RETURNS trigger AS "
                               "$$ BEGIN RAISE EXCEPTION 'injected'; END $$ LANGUAGE plpgsql"));
        db.exec(QStringLiteral("CREATE TRIGGER %1 %2 ON %3 FOR EACH ROW %4 EXECUTE FUNCTION lumiro_fail()")
                    .arg(name, when, table, condition.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(condition)));
        return;
    }
    // The embedded engine keeps a trigger in its table's database.
    db.exec(QStringLiteral("CREATE TRIGGER %1%2 %3 ON %4 %5 BEGIN SELECT RAISE(ABORT, 'injected'); END")
                .arg(schema, name, when, bare, condition.isEmpty() ? QString() : QStringLiteral("WHEN %1").arg(condition)));
}

void stopFailing(db::Database& db, const QString& table)
{
    const auto [schema, bare] = schemaAndTable(table);
    const QString name = QStringLiteral("lumiro_fail_") + bare;
    db.exec(db.backend() == db::Backend::Postgres ? QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table)
                                                  : QStringLiteral("DROP TRIGGER %1%2").arg(schema, name));
}

} // namespace lumiro::test
