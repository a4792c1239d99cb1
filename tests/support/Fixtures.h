#pragma once

// The rows tests start from: users and their rights, the settings row's
// confirmations, and rows of any table built from the schema.
#include "core/Session.h"
#include "core/SetupRow.h"
#include "core/db/Database.h"
#include "core/db/RowWrite.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace lumiro::test {

// The number a counting query answers.
inline std::int64_t countOf(db::Database& db, const QString& sql, const db::Params& params = {})
{
    return db.scalar(sql, params).toInt();
}

// A row of a table: the columns a test gives, every other column with its
// default in the schema, or else with what the program's own writers store
// for "nothing": an empty text, 0, false; dates stay Null. The table's
// auto-numbered key is left to the engine.
class RowBuilder {
public:
    explicit RowBuilder(QString table) : table_(std::move(table)) {}
    // Gives a column its value (a Null value stores Null); a column given
    // again takes the later value.
    RowBuilder& set(const QString& column, db::Value value);
    // The value given to a column (Null when none was).
    db::Value given(const QString& column) const;
    void insert(db::Database& db) const;
    // For a table with an auto-numbered key: the new key.
    std::int64_t insert(db::Database& db, const QString& keyColumn) const;

private:
    db::Columns columns() const;
    QString table_;
    db::Columns given_;
};

// The rows of a condominium's structure, as the program's own writers leave
// them (every column not given as RowBuilder fills it). Each is a row to
// complete with set() and insert.
// A condominium: code, name, state ("2" active) and exercise 2024.
RowBuilder condominiumRow(const QString& code, const QString& name, const QString& estado = QStringLiteral("2"));
// Writes a condominium's row and, with `counter`, its document counters.
void insertCondominium(db::Database& db, const RowBuilder& row, bool counter = true);
// A zone of a condominium (insert it with its key "CodZona").
RowBuilder zoneRow(const QString& code, const QString& name);
// A fraction of a condominium, in a zone (0: none, stored Null); the code is
// stored as given.
RowBuilder fractionRow(const QString& code, const QString& fraction, std::int64_t zone = 0);
// A payer (insert it with its key "CodPagador").
RowBuilder payerRow(const QString& name);

// The test firm: one description per kind of row, each field a named default that a
// test overrides (designated initialisers, or assignments on a copy). A
// field of type Given left empty is not written: the column takes what
// RowBuilder gives it; a Given holding a Null value stores Null.
using Given = std::optional<db::Value>;

// A condominium billing its budget and reserve fund with periodicity 5, a
// monthly reserve fund ("M"), exercise 2024, with its document counters.
struct CondominiumSpec {
    QString codigo = QStringLiteral("C1");
    QString nome = QStringLiteral("Edifício Sol");
    QString estado = QStringLiteral("2");
    int exercicio = 2024;
    db::Value pagOrcamento = 5;
    db::Value pagFR = 5;
    db::Value fr = QStringLiteral("M");
    db::Value diaEmisAviso = 0;
    db::Value diaVenc = 0;
    bool counter = true;
    Given nDiasAtraso = {};
    Given txJuroMora = {};
    Given codGestor = {};
    Given morada = {};
    Given senhaFinancas = {};
    Given latitude = {};
    Given valorMatricial = {};
    Given nZonas = {};
    Given nFraccoes = {};
    Given permilagem = {};
};
void addCondominium(db::Database& db, const CondominiumSpec& c = {});
// A condominium with nothing but its code, name and state (every other
// column as RowBuilder fills it, exercise 2024), with its counters.
CondominiumSpec plainCondominium(const QString& code, const QString& name, const QString& estado = QStringLiteral("2"));
void addCondominium(db::Database& db, const QString& code, const QString& name,
                    const QString& estado = QStringLiteral("2"));

// A zone with its weights: per-mille, fraction count and auxiliary keys.
struct ZoneSpec {
    QString nome = {};
    Given permilagem = {};
    Given nFraccoes = {};
    Given aux1 = {};
    Given aux2 = {};
    Given saldoInicial = {};
    Given saldoInicialFR = {};
};
std::int64_t addZone(db::Database& db, const QString& code, const ZoneSpec& z);
std::int64_t addZone(db::Database& db, const QString& code, const QString& name);

// A fraction of a zone; its code stored as given (the program stores it
// right-justified to four characters: "   A").
struct FractionSpec {
    QString codigo = {};
    std::int64_t zona = 0; // 0: none, stored Null
    Given permilagem = {};
    Given aux1 = {};
    Given aux2 = {};
    Given nome = {};
    Given quotaOrc = {};
    Given quotaFR = {};
    Given actualOrc = {};
    Given actualFR = {};
    Given percOrcProp = {};
    Given percFrProp = {};
    Given percSegProp = {};
    Given percExtrProp = {};
    Given proprietario = {};
    Given inquilino = {};
    Given companhia = {};
    Given pagaSegColect = {};
    Given dtInicioContenc = {};
    Given codEstadoContenc = {};
    Given actualSeg = {};
    Given quotaSeg = {};
    Given capitalPagar = {};
    Given capitalObrigat = {};
    Given area = {};
    Given nActas = {};
    Given nVotos = {};
};
void addFraction(db::Database& db, const QString& condominio, const FractionSpec& f);

// A payer: name, addresses and how letters reach it.
struct PayerSpec {
    QString nome = {};
    Given morada = {};
    Given moradaFact = {};
    Given email = {};
    Given formaTratamento = {};
    Given procurador = {}; // CodProcurador
    Given conjuge = {};
    Given referencia = {};
    Given banco = {};
    Given nConta = {};
    Given lmMaisEmail = {};
    Given obs = {};
};
// A payer (its key).
std::int64_t addPayer(db::Database& db, const PayerSpec& p);
std::int64_t addPayer(db::Database& db, const QString& name);

// A budget of a condominium over [inicio, fim].
struct BudgetSpec {
    QString periodo = {};
    QDate inicio = {};
    QDate fim = {};
    Given lancado = {};
    Given valProp = {};
};
std::int64_t addBudget(db::Database& db, const QString& condominio, const BudgetSpec& b);

// A notice of a condominium, issued on `dtEmissao` (none: Null).
struct NoticeSpec {
    QDate dtEmissao = {};
    Given mes = {};
    Given ano = {};
    Given numero = {}; // NAviso
    Given fraccao = {}; // its code as stored ("   A")
    Given zona = {};
    Given pagador = {};
    Given codProc = {};
    Given tipoProc = {};
    Given dtVencimento = {};
    Given valor = {};
    Given debito = {};
    Given criadoPor = {};
    Given criadoEm = {};
    Given descricao = {};
};
std::int64_t addNotice(db::Database& db, const QString& condominio, const NoticeSpec& n);

// A receipt of a condominium, dated `data`.
struct ReceiptSpec {
    QDate data = {};
    Given numero = {};
    Given pagador = {};
    Given valor = {};
    Given tipoDoc = {}; // the payment-form code
    Given nDocumento = {};
    Given banco = {};
    Given contaBancaria = {};
    Given criadoPor = {};
};
std::int64_t addReceipt(db::Database& db, const QString& condominio, const ReceiptSpec& r);

// A user row; `passwordHash` as stored (tests/shell/ShellFixtures.h gives a
// user a password).
void addUser(db::Database& db, const QString& code, const QString& name, int level,
             const db::Value& passwordHash = {}, const QString& language = QStringLiteral("PT"), bool active = true);
// Gives a user a rights row for a key (replacing any row it had).
void setRights(db::Database& db, const QString& code, const QString& key, int consultar, int alterar = 0,
               int inserir = 0, int eliminar = 0);
// Nobody logged in yet.
void logOut(Session& session);
// The settings row's confirmations of inserting, altering, deleting and
// cancelling, all on or all off.
void setConfirmations(db::Database& db, bool on);
inline void noConfirmations(db::Database& db)
{
    setConfirmations(db, false);
}
// The clerk most window tests work as: user "1", logged in, asked no
// confirmation, with every right on each of `keys`.
inline void clerkWithRights(db::Database& db, Session& session, const QStringList& keys)
{
    noConfirmations(db);
    session.userCode = QStringLiteral("1");
    for (const QString& key : keys)
        setRights(db, session.userCode, key, 1, 1, 1, 1);
}

// A stored user at work: its row (level 5), logged in by code and name,
// asked no confirmation, with every right on each of `keys`.
inline void userAtWork(db::Database& db, Session& session, const QString& code, const QString& name,
                       const QStringList& keys)
{
    noConfirmations(db);
    addUser(db, code, name, 5);
    session.userCode = code;
    session.userName = name;
    for (const QString& key : keys)
        setRights(db, code, key, 1, 1, 1, 1);
}

// Failures injected into the engine, the same way on both engines: every
// statement of kind `when` ("BEFORE INSERT", "BEFORE UPDATE", "BEFORE
// DELETE") on `table` fails from now on, when `condition` (a test of the row:
// "NEW.CodZona = 7") holds, or always. The failure is the engine's own, as a
// full disk or a lock would be. One failure per table at a time.
void failOn(db::Database& db, const QString& when, const QString& table, const QString& condition = {});
// The statements on `table` go through again.
void stopFailing(db::Database& db, const QString& table);

} // namespace lumiro::test
