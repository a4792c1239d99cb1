// The rows of each named kind for the relation tests: made as a plain row,
// deleted through the program's own deletion.
#include "RelationCases.h"

#include "banking/Accounts.h"
#include "budgets/Insurers.h"
#include "core/LookupRecord.h"
#include "entities/Contacts.h"
#include "entities/Headings.h"
#include "entities/Lookups.h"
#include "entities/Payers.h"
#include "entities/Proxies.h"
#include "entities/ThirdParties.h"
#include "occurrences/Actions.h"
#include "occurrences/Equipment.h"
#include "occurrences/Types.h"
#include "shell/Users.h"
#include "support/Fixtures.h"
#include "support/RaceTable.h"

using namespace lumiro;
using test::races::answerOf;

namespace {

using test::relations::KindCase;

// A row of `table` with `column` = "<name> <n>", its engine-numbered key.
std::function<db::Value(Session&, int)> named(const char* table, const char* key, const char* column, const char* name)
{
    return [=](Session& s, int n) {
        return db::Value(test::RowBuilder(QString::fromLatin1(table))
                             .set(QString::fromLatin1(column), QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(n))
                             .insert(s.db(), QString::fromLatin1(key)));
    };
}

// A lookup register's row, deleted through the register. A register whose
// keys the program gives (the account types, a table of the accounts'
// store) gets the next one.
KindCase lookup(const records::Lookup& l, const char* name)
{
    return {l.table,
            [&l, name](Session& s, int n) {
                const QString nome = QStringLiteral("%1 %2").arg(QString::fromUtf8(name)).arg(n);
                if (l.keyByProgram) {
                    const db::Value key(
                        s.db()
                            .scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2").arg(l.keyColumn, l.table))
                            .toInt());
                    s.db().exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                                    .arg(l.table, l.keyColumn, l.nameColumn),
                                {key, nome});
                    return key;
                }
                return db::Value(test::RowBuilder(l.table).set(l.nameColumn, nome).insert(s.db(), l.keyColumn));
            },
            [&l](Session& s, const db::Value& key) { return answerOf(records::LookupRecord::remove(s, l, key.toInt())); }};
}

// A user's code for round `n`: two characters, none of the fixtures' own.
QString userCode(int n)
{
    return QString(QChar(u'A' + (n / 10) % 26)) + QString::number(n % 10);
}

const test::relations::Register kinds(
    {
        {QStringLiteral("TPagador"), named("TPagador", "CodPagador", "Nome", "Pagador"),
         [](Session& s, const db::Value& k) { return answerOf(entities::PayerRecord::remove(s, k.toInt())); }},
        {QStringLiteral("TProcurador"), named("TProcurador", "CodProcurador", "Nome", "Procurador"),
         [](Session& s, const db::Value& k) { return answerOf(entities::ProxyRecord::remove(s, k.toInt())); }},
        {QStringLiteral("TContacto"), named("TContacto", "CodContacto", "Nome", "Contacto"),
         [](Session& s, const db::Value& k) { return answerOf(entities::ContactRecord::remove(s, k.toInt())); }},
        {QStringLiteral("TFornecedor"), named("TFornecedor", "CodFornecedor", "Nome", "Terceiro"),
         [](Session& s, const db::Value& k) { return answerOf(entities::ThirdPartyRecord::remove(s, k.toInt())); }},
        lookup(entities::tipos(), "Tipo"),
        lookup(budgets::companhias(), "Companhia"),
        lookup(entities::rubricas(), "Rubrica"),
        lookup(entities::tiposConta(), "Tipo de conta"),
        lookup(entities::estadosContencioso(), "Estado"),
        lookup(occurrences::tiposOcorrencia(), "Ocorrência"),
        lookup(occurrences::tiposIntervencao(), "Intervenção"),
        lookup(occurrences::tiposEquipamento(), "Equipamento"),
        lookup(occurrences::accoes(), "Acção"),
        {QStringLiteral("contas.TConta"),
         [](Session& s, int n) {
             return db::Value(s.db().insert(
                 QStringLiteral("INSERT INTO contas.TConta (Banco, Conta, CodTipoConta) VALUES (?, ?, 1)"),
                 {QStringLiteral("Banco %1").arg(n), QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'))},
                 QStringLiteral("CodConta")));
         },
         [](Session& s, const db::Value& k) { return answerOf(banking::Accounts::remove(s, k.toInt())); }},
        // An item of a condominium of its own ("Q" and the round), as the
        // occurrences that name it are of its condominium.
        {QStringLiteral("TEquipamento"),
         [](Session& s, int n) {
             const QString code = QStringLiteral("EQ%1").arg(n);
             const QString condominium = QStringLiteral("Q%1").arg(n % 1000, 3, 10, QLatin1Char('0'));
             test::addCondominium(s.db(), condominium, QStringLiteral("Equipamentos %1").arg(n));
             test::RowBuilder(QStringLiteral("TEquipamento"))
                 .set(QStringLiteral("CodEquipamento"), code)
                 .set(QStringLiteral("CodCondominio"), condominium)
                 .set(QStringLiteral("Descricao"), QStringLiteral("Elevador %1").arg(n))
                 .insert(s.db());
             return db::Value(code);
         },
         [](Session& s, const db::Value& k) { return answerOf(occurrences::EquipmentRecord::remove(s, k.toText())); },
         true},
        {QStringLiteral("TUtilizador"),
         [](Session& s, int n) {
             test::addUser(s.db(), userCode(n), QStringLiteral("Utilizador %1").arg(n), 3);
             return db::Value(userCode(n));
         },
         [](Session& s, const db::Value& k) { return answerOf(shell::UserRecord::remove(s, k.toText())); },
         true},
    },
    // A sub-heading is only ever imported with the data of an older
    // version: stored here as the import leaves it, for its heading's
    // deletion.
    {{QStringLiteral("TSubRubrica"), QStringLiteral("CodRubrica"), QString(), {},
      [](Session& s, int, const db::Value& heading) {
          test::RowBuilder(QStringLiteral("TSubRubrica")).set(QStringLiteral("CodRubrica"), heading).insert(s.db());
          return test::races::kDone;
      }}});

} // namespace
