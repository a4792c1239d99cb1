#pragma once

#include "condominiums/CondominiumForm.h"
#include "core/RecordWriter.h"
#include "core/Records.h"
#include "core/Session.h"
#include "core/SetupRow.h"
#include "core/Validators.h"
#include "core/db/Database.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace lumiro::condominiums {

// The boxes a refused save or a refused field puts the focus back on.
enum class Field {
    None, Codigo, Nome, Exercicio, FR, FRPerc, EmisAviso, DiaVenc, PagOrcamento, PagFR, DtAdmissao, DtConstrucao,
    DtPropHoriz, DtLicencaHabitab, ValorMatricial, ValorFixo, TxJurosMora, TxJurosComp, TxAnual,
    TxMes1, TxMes2, TxMes3, TxMes4, TxMes5, TxMes6, TxMes7, TxMes8, TxMes9, TxMes10, TxMes11, TxMes12,
};

using records::Refusal;

// The condominium record's rules: showing a condominium, clearing the form
// with a new condominium's defaults, the field checks, and saving.
class CondominiumRecord {
public:
    // The land-tax value box: ten whole digits, stored to two decimals
    // (halves to even).
    static constexpr validators::AmountBox kValorMatricial{.pointIsComma = true};

    // The TCondominio row of a code; nullopt when there is none.
    static std::optional<db::Row> read(db::Database& db, const QString& code);

    // The form showing a condominium row. The password box is always emptied
    // (it is never shown and never carried over to another condominium).
    // Counter boxes keep their text when the condominium has no counter row.
    static CondominiumForm show(db::Database& db, const db::Row& row, const CondominiumForm& previous);
    // The counter boxes of a condominium: each counter and whether it may
    // still be set (no document of its kind exists). No counter row: the
    // boxes keep `previous`'s texts.
    static std::array<CounterBox, kTiposContador> counters(db::Database& db, const QString& code,
                                                           const std::array<CounterBox, kTiposContador>& previous);
    // Empties the form and presets a new condominium's defaults from the
    // settings row; the late-payment rules are preset only when inserting.
    // Coordinates, the utility numbers, the land-registry office and parish,
    // the creditor identification and format, the password, the counters and
    // the state are kept.
    static void clear(CondominiumForm& form, const SetupRow& setup, bool inserting);

    // Checks on leaving a box; each returns the refusal to show.
    static Refusal checkCode(db::Database& db, const QString& code);              // when the key is editable
    // Another condominium with the name, unless the condominium of `code`
    // holds it as stored (records::newlyHeldByAnother).
    static Refusal checkName(db::Database& db, const QString& name, const QString& code);
    static Refusal checkExercicio(const QString& boxText);
    static Refusal checkDate(const QString& boxText, Field field);
    static Refusal checkValorMatricial(QString& text);                             // empties a refused text
    // The box of a penalty-tab refusal.
    static Field fieldOf(PenaltyBox box);
    // Creditor identification: true when it should be six digits but has
    // one to five characters (the window asks whether to correct it).
    static bool idCredorIncomplete(const QString& text);

    // The checks of a save, in this order: required fields (11654, on the
    // first one empty of code, name, budget year, reserve-fund kind, issue
    // day, due days, budget and reserve-fund periodicities), the
    // reserve-fund percentage (10082, and 12175 for one it cannot read), the
    // issue day (11515), the budget year (10927), the dates (10647), the
    // land-tax value and every rate and amount of the penalty tab that the
    // save writes (12175), a repeated code (10407, inserting) or name (11490).
    static Refusal validate(db::Database& db, records::Mode mode, const CondominiumForm& form);

    // The manager's user code for a name; "0" for an empty name or a name
    // no user has.
    static QString managerCode(db::Database& db, const QString& name);

    // Writes a validated form in one transaction: inserting adds the counter
    // row (with the counters typed) and the condominium in state "1";
    // altering rewrites the condominium and the counters that may still be
    // set. Done with the code, or missing (10446) when the condominium to
    // alter no longer exists. Throws db::DbError; nothing is kept of a
    // failed save.
    static records::Result save(Session& session, records::Mode mode, const CondominiumForm& form);
    // The condominium's row as every writer of it holds it: the rights key
    // "Condominio", missing as 10446, the typed code as its key.
    static const records::RowTable& rowTable();

    // The map address of a condominium's coordinates: "/maps" with the key
    // "q" holding latitude, "%2C" and longitude. Only decimal degrees are
    // taken (latitude -90 to 90, longitude -180 to 180, "." or "," as the
    // decimal separator); anything else gives nullopt.
    static std::optional<QUrl> mapUrl(const QString& latitude, const QString& longitude);
};

} // namespace lumiro::condominiums
