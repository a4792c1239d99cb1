// The walk from the schema: every column of every table of the database that
// holds a code (named Cod…, id…, nid…, or holding one under another name) is
// a declared relation (core/Relations.h), a row owned by another
// (core/Ownership.h), a table's own key, or listed as naming nothing; no
// declaration names a column the database does not have. Each owned table
// then goes with its owner's deletion as its entry says, and a row written
// by another workstation while its owner is deleted never names an owner
// that is gone.
#include "condominiums/CondominiumDeletion.h"
#include "condominiums/FractionRecord.h"
#include "condominiums/ZoneRecord.h"
#include "core/Ownership.h"
#include "core/Relations.h"
#include "core/TextIds.h"
#include "core/db/Schema.h"
#include "occurrences/Equipment.h"
#include "occurrences/OccurrenceRecord.h"
#include "shell/Users.h"
#include "support/Fixtures.h"
#include "support/RaceTable.h"
#include "support/TestDatabase.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace lumiro;
using records::OwnedRows;
using test::races::kDone;

namespace {
namespace FILE_LOCAL {

using Fate = OwnedRows::Fate;

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The schema's table of a name as the declarations write it
// ("contas.TMovimentos" for a table of the accounts' store).
const db::schema::Table* tableNamed(const QString& name)
{
    const QString accounts = QStringLiteral("contas.");
    if (name.startsWith(accounts, Qt::CaseInsensitive))
        return db::schema::table(name.mid(accounts.size()), db::schema::Store::Accounts);
    return db::schema::table(name, db::schema::Store::Main);
}

// Whether the database's table `table` has the column (its engine may
// spell it in other capitals).
bool hasColumn(db::Database& db, const QString& table, const QString& column)
{
    const db::schema::Table* t = tableNamed(table);
    if (!t)
        return false;
    for (const QString& c : db.columnsOf(t->qualifiedName()))
        if (same(c, column))
            return true;
    return false;
}

// Whether a column holds another row's key by its name, or is one that
// holds a code under a name of another kind.
bool holdsACode(const db::schema::Table& t, const QString& column)
{
    static const QRegularExpression byName(QStringLiteral("^(Cod|id|Id|ID|nid|Nid|NID)([A-Z_]|$)"));
    if (byName.match(column).hasMatch())
        return true;
    // A document's authors, a user's rights key, a bank's code, the
    // receipt a credit came from.
    if (same(column, QStringLiteral("CriadoPor")) || same(column, QStringLiteral("AlteradoPor")))
        return true;
    static const std::set<std::pair<QString, QString>> others{
        {QStringLiteral("TAcessos"), QStringLiteral("Menu")},
        {QStringLiteral("TBancos"), QStringLiteral("Codigo")},
        {QStringLiteral("TInstituicoesCredito"), QStringLiteral("Codigo")},
        {QStringLiteral("TCredito"), QStringLiteral("NRecibo")},
    };
    return others.contains({t.name, column});
}

// What declares `table`.`column`: "relation", "owned", "naming nothing".
QStringList declaredAs(const QString& table, const QString& column)
{
    QStringList as;
    for (const records::Relation& r : records::relations())
        if (same(r.table, table) && same(r.column, column)) {
            as << QStringLiteral("relation");
            break;
        }
    for (const OwnedRows& o : records::ownedRows())
        if (same(o.table, table) && (same(o.column, column) || (o.scopeVia.isEmpty() && same(o.scopeColumn, column)))) {
            as << QStringLiteral("owned");
            break;
        }
    for (const records::NamingNothing& n : records::columnsNamingNothing())
        if (same(n.table, table) && same(n.column, column))
            as << QStringLiteral("naming nothing");
    return as;
}

class SchemaWalkTest : public test::EngineTest {};

// Every column of the database holding a code is declared once: a
// relation, an owned row or a column naming nothing; or it is its table's
// one-column key.
TEST_P(SchemaWalkTest, EveryCodeColumnIsDeclaredOnce)
{
    int walked = 0;
    for (const db::schema::Table& t : db::schema::tables()) {
        const QStringList live = db().columnsOf(t.qualifiedName());
        ASSERT_FALSE(live.isEmpty()) << t.qualifiedName().toStdString();
        for (const QString& liveName : live) {
            const db::schema::Column* c = t.column(liveName);
            ASSERT_NE(c, nullptr) << t.qualifiedName().toStdString() << "." << liveName.toStdString();
            if (!holdsACode(t, c->name))
                continue;
            ++walked;
            const QString what = t.qualifiedName() + QLatin1Char('.') + c->name;
            const QStringList as = declaredAs(t.qualifiedName(), c->name);
            const bool ownKey = t.primaryKey.size() == 1 && same(t.primaryKey.front(), c->name);
            EXPECT_LE(as.size(), 1) << what.toStdString() << " declared as " << as.join(QStringLiteral(", ")).toStdString();
            EXPECT_TRUE(!as.isEmpty() || ownKey)
                << what.toStdString() << " holds a code, and is neither a relation, an owned row nor listed as naming "
                                         "nothing";
            EXPECT_FALSE(ownKey && as.contains(QStringLiteral("naming nothing")))
                << what.toStdString() << " is its table's own key: listing it says nothing more";
        }
    }
    EXPECT_GT(walked, 100);
}

// Every column a declaration names is a column of the database.
TEST_P(SchemaWalkTest, EveryDeclaredColumnIsInTheDatabase)
{
    const auto expectColumn = [&](const QString& table, const QString& column, const char* what) {
        EXPECT_TRUE(hasColumn(db(), table, column)) << what << ": " << table.toStdString() << "." << column.toStdString();
    };
    for (const records::Relation& r : records::relations()) {
        expectColumn(r.table, r.column, "a relation's column");
        if (!r.rowKey.isEmpty())
            expectColumn(r.table, r.rowKey, "a relation's row key");
        if (!r.kindColumn.isEmpty())
            expectColumn(r.table, r.kindColumn, "a relation's kind");
        expectColumn(r.names.table, r.names.keyColumn, "a relation's named key");
    }
    for (const records::UniqueValue& u : records::uniqueValues())
        for (const QString& column : u.columns)
            expectColumn(u.table, column, "a unique value");
    for (const OwnedRows& o : records::ownedRows()) {
        const db::schema::Table* owner = tableNamed(o.owner);
        ASSERT_NE(owner, nullptr) << o.owner.toStdString();
        expectColumn(o.table, o.column, "an owned row's column");
        if (!o.scopeColumn.isEmpty())
            expectColumn(o.table, o.scopeColumn, "an owned row's scope");
        if (!o.scopeVia.isEmpty()) {
            expectColumn(o.scopeVia, o.scopeColumn, "an owned row's scope, through");
            expectColumn(o.scopeVia, QStringLiteral("CodCondominio"), "an owned row's scope, through");
        }
        if (!o.onlyColumn.isEmpty())
            expectColumn(o.table, o.onlyColumn, "an owned row's condition");
        EXPECT_TRUE(o.fate != Fate::Refused || o.reasonText != 0) << o.table.toStdString();
    }
    for (const records::NamingNothing& n : records::columnsNamingNothing()) {
        expectColumn(n.table, n.column, "a column naming nothing");
        if (n.why == records::NamingNothing::Why::OwnKey) {
            const db::schema::Table* t = tableNamed(n.table);
            ASSERT_NE(t, nullptr);
            EXPECT_TRUE(t->primaryKey.contains(n.column, Qt::CaseInsensitive)) << n.column.toStdString();
        }
    }
}

// --- The owned rows, walked --------------------------------------------------------

// An owner of round `n`: made as a plain row, deleted through the program.
struct Owner {
    QString table;
    std::function<records::RowKey(Session&, int n)> make;
    std::function<QString(Session&, const records::RowKey&)> remove;
};

// A condominium of round `n` under construction (structure may still
// change): "W" and the round.
QString condominiumOf(int n)
{
    return QStringLiteral("W%1").arg(n % 1000, 3, 10, QLatin1Char('0'));
}

const std::vector<Owner>& owners()
{
    static const std::vector<Owner> all{
        {QStringLiteral("TCondominio"),
         [](Session& s, int n) {
             test::addCondominium(s.db(), condominiumOf(n), QStringLiteral("Dono %1").arg(n), QStringLiteral("1"));
             return records::RowKey(condominiumOf(n));
         },
         [](Session& s, const records::RowKey& k) {
             return test::races::answerOf(condominiums::CondominiumDeletion::remove(s, k.value.toText()));
         }},
        {QStringLiteral("TZona"),
         [](Session& s, int n) {
             test::addCondominium(s.db(), condominiumOf(n), QStringLiteral("Dono %1").arg(n), QStringLiteral("1"));
             return records::RowKey(test::addZone(s.db(), condominiumOf(n), QStringLiteral("Bloco %1").arg(n)));
         },
         [](Session& s, const records::RowKey& k) {
             return test::races::answerOf(condominiums::ZoneRecord::remove(s, k.value.toInt()));
         }},
        {QStringLiteral("TFraccao"),
         [](Session& s, int n) {
             test::addCondominium(s.db(), condominiumOf(n), QStringLiteral("Dono %1").arg(n), QStringLiteral("1"));
             test::addFraction(s.db(), condominiumOf(n), {.codigo = QStringLiteral("F001")});
             return records::RowKey(QStringLiteral("F001"), condominiumOf(n));
         },
         [](Session& s, const records::RowKey& k) {
             return test::races::answerOf(
                 condominiums::FractionDeletion::remove(s, k.scope.toText(), k.value.toText()));
         }},
        {QStringLiteral("TUtilizador"),
         [](Session& s, int n) {
             const QString code = QString::number(10 + n % 90);
             test::addUser(s.db(), code, QStringLiteral("Dono %1").arg(n), 3);
             return records::RowKey(code);
         },
         [](Session& s, const records::RowKey& k) {
             return test::races::answerOf(shell::UserRecord::remove(s, k.value.toText()));
         }},
    };
    return all;
}

const Owner* ownerOf(const OwnedRows& o)
{
    for (const Owner& owner : owners())
        if (same(owner.table, o.owner))
            return &owner;
    return nullptr;
}

// The condition on `o`'s rows naming the owner `key` (`params` gets its values).
QString naming(const OwnedRows& o, const records::RowKey& key, db::Params& params)
{
    QString where = o.column + QStringLiteral(" = ?");
    params.push_back(key.value);
    if (!o.scopeColumn.isEmpty() && o.scopeVia.isEmpty()) {
        where += QStringLiteral(" AND %1 = ?").arg(o.scopeColumn);
        params.push_back(key.scope);
    }
    return where;
}

std::int64_t rowsNaming(db::Database& db, const OwnedRows& o, const records::RowKey& key)
{
    db::Params params;
    const QString where = naming(o, key, params);
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(o.table, where), params).toInt();
}

// A row of `o`'s table naming the owner `key` (with its condition met),
// its other key columns unique to the round; none when the owner's own
// making wrote one (a condominium's counters).
void addOwnedRow(db::Database& db, const OwnedRows& o, const records::RowKey& key, int n)
{
    if (rowsNaming(db, o, key) > 0)
        return;
    test::RowBuilder row(o.table);
    row.set(o.column, key.value);
    if (!o.scopeColumn.isEmpty())
        row.set(o.scopeColumn, o.scopeVia.isEmpty()
                                   ? key.scope
                                   : db::Value(test::addBudget(db, key.scope.toText(), {.periodo = QStringLiteral("2024")})));
    if (!o.onlyColumn.isEmpty())
        row.set(o.onlyColumn, o.onlyNot.toInt() + 1 + n);
    const db::schema::Table* t = tableNamed(o.table);
    for (const QString& k : t->primaryKey)
        if (row.given(k).isNull()) {
            const db::schema::Column* c = t->column(k);
            if (c->type == db::schema::Type::AutoNumber)
                continue;
            row.set(k, c->type == db::schema::Type::Integer ? db::Value(std::int64_t(900000 + n))
                                                            : db::Value(QStringLiteral("Z%1").arg(n % 1000)));
        }
    row.insert(db);
}

// The rows of `o` naming an owner that is gone (none: null, 0, a blank
// code or the entry's none).
std::int64_t namingAGoneOwner(db::Database& db, const OwnedRows& o)
{
    const db::schema::Table* owner = tableNamed(o.owner);
    const QString ownerKey = owner->primaryKey.front();
    QString match = QStringLiteral("w.%1 = t.%2").arg(ownerKey, o.column);
    if (!o.scopeColumn.isEmpty() && o.scopeVia.isEmpty())
        match += QStringLiteral(" AND w.CodCondominio = t.%1").arg(o.scopeColumn);
    const bool text = tableNamed(o.table)->column(o.column)->type == db::schema::Type::Text;
    QString none = (text ? QStringLiteral("t.%1 IS NOT NULL AND TRIM(t.%1) <> ''") : QStringLiteral("t.%1 IS NOT NULL AND t.%1 <> 0"))
                       .arg(o.column);
    db::Params params;
    if (!o.none.isNull()) {
        none += QStringLiteral(" AND t.%1 <> ?").arg(o.column);
        params.push_back(o.none);
    }
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 t WHERE %2 AND NOT EXISTS (SELECT 1 FROM %3 w WHERE %4)")
                    .arg(o.table, none, o.owner, match),
                params)
        .toInt();
}

bool ownerStored(db::Database& db, const OwnedRows& o, const records::RowKey& key)
{
    const db::schema::Table* owner = tableNamed(o.owner);
    return db.queryOne(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(owner->primaryKey.front(), o.owner),
                       {key.value})
        .has_value();
}

// Each owned table, one at a time, under an owner of its own: the owner's
// deletion is refused with the entry's reason (both kept), or deletes the
// rows, or clears their column to the entry's none: the owner kept with
// the row naming it, or gone with no row naming it; never an engine error.
TEST_P(SchemaWalkTest, EachOwnedTableGoesWithItsOwnerByItsEntry)
{
    int n = 0;
    for (const OwnedRows& o : records::ownedRows()) {
        SCOPED_TRACE(o.owner.toStdString() + " owns " + o.table.toStdString() + "." + o.column.toStdString());
        const Owner* owner = ownerOf(o);
        ASSERT_NE(owner, nullptr);
        const records::RowKey key = owner->make(session(), ++n);
        addOwnedRow(db(), o, key, n);
        ASSERT_GT(rowsNaming(db(), o, key), 0);
        const QString storesNone = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(o.table, o.column);
        const std::int64_t noneBefore = o.fate == Fate::Cleared ? test::countOf(db(), storesNone, {o.none}) : 0;
        const QString answer = test::races::guarded([&] { return owner->remove(session(), key); });
        switch (o.fate) {
        case Fate::Refused:
            EXPECT_EQ(answer, test::races::refused(o.reasonText));
            EXPECT_TRUE(ownerStored(db(), o, key));
            EXPECT_GT(rowsNaming(db(), o, key), 0);
            break;
        case Fate::Deleted:
            EXPECT_EQ(answer, kDone);
            EXPECT_EQ(rowsNaming(db(), o, key), 0);
            break;
        case Fate::Cleared:
            EXPECT_EQ(answer, kDone);
            EXPECT_EQ(rowsNaming(db(), o, key), 0);
            EXPECT_EQ(test::countOf(db(), storesNone, {o.none}), noneBefore + 1);
            break;
        }
    }
}

// --- A write of an owned row while its owner is deleted ------------------------------

const QDateTime kNow{QDate(2025, 6, 10), QTime(9, 15)};

// The round's condominium of a race: "R", the race and the round.
QString raceCondominium(char race, int round)
{
    return QStringLiteral("R%1%2").arg(QLatin1Char(race)).arg(round);
}

QString boxOf(const QString& code)
{
    return code + QStringLiteral(" - Corrida ") + code;
}

// A new item of the round's condominium (and zone, where given).
QString equipmentSaved(Session& s, const QString& condominium, const QString& code, const QString& zone = {})
{
    occurrences::EquipmentForm f;
    f.codigo = code;
    f.nome = QStringLiteral("Elevador ") + code;
    f.tipo = QStringLiteral("Elevadores");
    f.condominio = boxOf(condominium);
    f.zona = zone;
    return test::races::answerOf(occurrences::EquipmentRecord::save(s, records::Mode::Insert, f));
}

// The rows of `o`'s kind (by its table and column) naming an owner that is
// gone.
std::int64_t namingAGoneOwner(db::Database& db, const char* owner, const char* table, const char* column)
{
    for (const OwnedRows& o : records::ownedRows())
        if (same(o.owner, QString::fromLatin1(owner)) && same(o.table, QString::fromLatin1(table))
            && same(o.column, QString::fromLatin1(column)))
            return namingAGoneOwner(db, o);
    ADD_FAILURE() << table << "." << column << " is not owned by " << owner;
    return -1;
}

// The owner's deletion and a write of a row it owns, on two workstations,
// each going first in turn: the deletion refused with its reason while the
// row names the owner, or the row written without it (refused, or naming
// none); never a row naming an owner that is gone, never an engine error.
TEST_P(SchemaWalkTest, AnOwnedRowWrittenWhileItsOwnerIsDeleted)
{
    using test::races::refused;
    const auto noError = [](const QString& one, const QString& other) {
        EXPECT_FALSE(one.startsWith(QStringLiteral("error"))) << one.toStdString();
        EXPECT_FALSE(other.startsWith(QStringLiteral("error"))) << other.toStdString();
    };
    const auto removeCondominium = [](Session& s, const QString& code) {
        return test::races::answerOf(condominiums::CondominiumDeletion::remove(s, code));
    };
    test::RowBuilder(QStringLiteral("TContacto")).set(QStringLiteral("Nome"), QStringLiteral("Porteiro")).insert(db());
    test::RowBuilder(QStringLiteral("TTipoOcorrencia"))
        .set(QStringLiteral("Descricao"), QStringLiteral("Avaria"))
        .insert(db());
    test::races::run(
        folder(), db(), session().userCode,
        {{"an item of the condominium",
          [](db::Database& db, int round) {
              test::addCondominium(db, raceCondominium('E', round), QStringLiteral("Corrida ") + raceCondominium('E', round));
          },
          [](Session& s, int round) {
              return equipmentSaved(s, raceCondominium('E', round), QStringLiteral("CE%1").arg(round));
          },
          [&](Session& s, int round) { return removeCondominium(s, raceCondominium('E', round)); },
          [&](db::Database& db, int, const QString& saved, const QString& removed) {
              noError(saved, removed);
              EXPECT_EQ(saved, kDone);
              EXPECT_TRUE(removed == kDone || removed == refused(txt::ExistemEquipamentosAssociadosAEste))
                  << removed.toStdString();
              EXPECT_EQ(namingAGoneOwner(db, "TCondominio", "TEquipamento", "CodCondominio"), 0);
          }},
         {"an occurrence of the condominium",
          [](db::Database& db, int round) {
              test::addCondominium(db, raceCondominium('O', round), QStringLiteral("Corrida ") + raceCondominium('O', round));
          },
          [](Session& s, int round) {
              occurrences::OccurrenceForm f = occurrences::OccurrenceRecord::empty(kNow);
              f.condominio = boxOf(raceCondominium('O', round));
              f.reporter = occurrences::Reporter::Contact;
              f.filtraCondominio = false;
              f.contacto = QStringLiteral("Porteiro");
              f.tipo = QStringLiteral("Avaria");
              return test::races::answerOf(occurrences::OccurrenceRecord::save(s, records::Mode::Insert, f));
          },
          [&](Session& s, int round) { return removeCondominium(s, raceCondominium('O', round)); },
          [&](db::Database& db, int, const QString& saved, const QString& removed) {
              noError(saved, removed);
              test::races::oneOfTwo(saved, removed, refused(txt::CondominioInexistente_10446),
                                    refused(txt::ExistemOcorrenciasAssociadasAEste));
              EXPECT_EQ(namingAGoneOwner(db, "TCondominio", "TOcorrencia", "CodCondominio"), 0);
          }},
         {"an item in the zone",
          [](db::Database& db, int round) {
              test::addCondominium(db, raceCondominium('Z', round), QStringLiteral("Corrida ") + raceCondominium('Z', round),
                                   QStringLiteral("1"));
              test::addZone(db, raceCondominium('Z', round), QStringLiteral("Bloco"));
          },
          [](Session& s, int round) {
              return equipmentSaved(s, raceCondominium('Z', round), QStringLiteral("CZ%1").arg(round),
                                    QStringLiteral("Bloco"));
          },
          [](Session& s, int round) {
              const std::int64_t zone =
                  s.db().scalar(QStringLiteral("SELECT CodZona FROM TZona WHERE CodCondominio = ?"), {raceCondominium('Z', round)})
                      .toInt();
              return test::races::answerOf(condominiums::ZoneRecord::remove(s, zone));
          },
          [&](db::Database& db, int round, const QString& saved, const QString& removed) {
              noError(saved, removed);
              EXPECT_EQ(saved, kDone);
              EXPECT_EQ(removed, kDone);
              EXPECT_EQ(test::countOf(db, QStringLiteral("SELECT COUNT(*) FROM TEquipamento WHERE CodEquipamento = ? "
                                                         "AND CodZona = 0"),
                                      {QStringLiteral("CZ%1").arg(round)}),
                        1);
              EXPECT_EQ(namingAGoneOwner(db, "TZona", "TEquipamento", "CodZona"), 0);
          }}});
}

LUMIRO_BOTH_ENGINES(SchemaWalkTest);

} // namespace FILE_LOCAL
} // namespace
