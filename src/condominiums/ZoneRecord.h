#pragma once

#include "core/Records.h"
#include "core/Session.h"
#include "core/Validators.h"
#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace lumiro::condominiums {

// The zone record as its boxes hold it.
struct ZoneForm {
    std::int64_t codZona = 0; // 0: no zone on screen
    QString nome;
    QString morada;
    QString saldoInicial;     // "Gestão corrente"
    QString saldoInicialFR;   // "Fundo de reserva"
    bool operator==(const ZoneForm&) const = default;
};

// The boxes a refusal puts the focus on.
enum class ZoneField { None, Nome, Morada, SaldoInicial, SaldoInicialFR };

// The zones of a condominium: showing, checking, saving and deleting one.
// An object is the record over one condominium as the record frame drives
// it (records::Record); the rules are also its static functions.
class ZoneRecord {
public:
    using Form = ZoneForm;
    using Field = ZoneField;
    // The rights key of the zone writers.
    static QString rightsKey() { return QStringLiteral("Zona"); }

    ZoneRecord(Session& session, QString condominium, QString condominiumAddress = {})
        : session_(&session)
        , condominium_(std::move(condominium))
        , address_(std::move(condominiumAddress))
    {
    }
    std::optional<ZoneForm> read(const QString& key) const;
    // Cleared: no zone, every box empty. A new zone: the condominium's
    // address proposed.
    ZoneForm cleared(records::Mode mode, const ZoneForm& before) const;
    ZoneForm fresh(const ZoneForm& before) const;
    records::Refusal validate(records::Mode mode, ZoneForm& form) const;
    records::Result save(records::Mode mode, const ZoneForm& form) const;
    records::Result remove(const ZoneForm& form) const;

    // An opening balance: digits, one comma and a leading minus; ten whole
    // digits, stored to two decimals (halves away from zero, as the format
    // "0.00" of the save).
    static constexpr validators::AmountBox kBalance{.maxLength = 14,
                                                   .minusAllowed = true};

    // The order the zone record browses in, from the zones grid's bold
    // label: "Descrição" by name, "Nº frac." by fractions, any other by
    // per-mille; opened from the fraction record, in the table's order.
    enum class Order { Table, Nome, NFraccoes, Permilagem };
    static Order orderOfGridColumn(int column);
    static QStringList browseKeys(db::Database& db, const QString& condominium, Order order);

    static std::optional<db::Row> read(db::Database& db, std::int64_t codZona);
    // The form showing a zone row; balances with two decimals, empty when
    // Null.
    static ZoneForm show(const db::Row& row);
    // A new zone: empty, the condominium's address proposed.
    static ZoneForm cleared(const QString& condominiumAddress);

    // On leaving a balance box (kBalance): digits, at most one "," and at
    // most one "-", which must be the first character. An empty box becomes
    // "0", an invalid one is emptied and refused with 12175.
    static records::Refusal checkBalance(QString& text, ZoneField field);
    // "Todas as Zonas" (the fraction filter's entry for every zone) in any
    // mix of capitals and outer blanks.
    static bool reservedName(const QString& name);
    static QString allZones(); // "Todas as Zonas"
    // Another zone of the condominium with the name (capitals ignored): 11490,
    // unless the zone holds it as stored (records::newlyHeldByAnother).
    static records::Refusal checkName(db::Database& db, const QString& condominium, const QString& name,
                                      std::int64_t codZona);
    // The checks of a save: the name (11485 missing, 10907 reserved, 11490
    // repeated), then both balances (12175; an invalid one is emptied).
    static records::Refusal validate(db::Database& db, const QString& condominium, ZoneForm& form);

    // Writes a validated form in one transaction (inserting adds a zone of
    // the condominium and recomputes the condominium's stored totals): done
    // with the zone's key, missing (12226) when the zone to alter is gone,
    // refused for a repeated name. Throws db::DbError; nothing is kept of a
    // failed save.
    // The user needs the right of the mode on "Zona".
    static records::Result save(Session& session, const QString& condominium, records::Mode mode, const ZoneForm& form);

    // The first reason a zone cannot be deleted, 0 when none: notices
    // (10935), fractions (10950), lines of expense or revenue documents
    // (12246), rows of a budget (10957) (core/Ownership.h).
    static int deletionRefusal(db::Database& db, std::int64_t codZona);
    // Checks and deletes a zone in one transaction, with the rows left that
    // name it (insurance shares, budget rows of no budget; its equipment
    // left in no zone), and recomputes the condominium's stored totals:
    // missing 12226, or refused with the reason. The user needs the delete
    // right on "Zona". Throws db::DbError.
    static records::Result remove(Session& session, std::int64_t codZona);

private:
    Session* session_ = nullptr;
    QString condominium_;
    QString address_;
};

} // namespace lumiro::condominiums
