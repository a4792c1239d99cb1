#include "support/Fixtures.h"

#include "core/db/Schema.h"

#include <stdexcept>

namespace lumiro::test {

RowBuilder& RowBuilder::set(const QString& column, db::Value value)
{
    given_.emplace_back(column, std::move(value));
    return *this;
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

} // namespace lumiro::test
