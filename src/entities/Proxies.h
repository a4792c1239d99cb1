#pragma once

#include "core/ListColumns.h"
#include "core/Records.h"
#include "core/Session.h"
#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// The proxies (TProcurador): people or firms who represent payers and
// receive their correspondence; a payer names at most one.
namespace lumiro::entities {

// The proxy record as its boxes hold it. The third address (Email2) has no
// box: a save keeps what the row holds.
struct ProxyForm {
    std::int64_t codProcurador = 0; // 0: a new proxy
    QString formaTratamento;        // as the combo shows it
    QString nome;
    QString morada;
    QString nContribuinte;
    QString telefones;
    QString email;
    QString email1;
    QString obs;
    bool operator==(const ProxyForm&) const = default;
};

enum class ProxyField { None, Nome, Contribuinte };

// The proxy list: key, name, tax number and notes (line breaks as blanks),
// each title ordering by its column, then the name; filtered by name, tax
// number or notes.
class ProxyList {
public:
    enum class Field { Nome, Contribuinte, Obs };
    static const lists::Columns& table();
    // Whether a proxy bears exactly this name, blanks around it aside (the
    // picker then shows it alone).
    static bool holds(db::Database& db, const QString& name);
};

// The proxy record: an object is the record as the record frame drives it
// (records::Record); the rules are also its static functions.
class ProxyRecord {
public:
    using Form = ProxyForm;
    using Field = ProxyField;
    // The rights key of the proxy writers.
    static QString rightsKey() { return QStringLiteral("Procurador"); }

    explicit ProxyRecord(Session& session) : session_(&session) {}
    std::optional<ProxyForm> read(const QString& key) const;
    // Cleared: every box empty, the form of address keeping its choice.
    ProxyForm cleared(records::Mode mode, const ProxyForm& before) const;
    records::Refusal validate(records::Mode mode, ProxyForm& form) const;
    records::Result save(records::Mode mode, const ProxyForm& form) const;
    records::Result remove(const ProxyForm& form) const;

    static std::optional<db::Row> read(db::Database& db, std::int64_t codProcurador);
    static ProxyForm show(const db::Row& row);

    // Another proxy with the name (11490) or the tax number (11460), unless
    // the proxy holds it as stored (records::newlyHeldByAnother).
    static records::Refusal checkName(db::Database& db, const QString& name, std::int64_t codProcurador);
    static records::Refusal checkTaxNumber(db::Database& db, const QString& number, std::int64_t codProcurador);
    // The checks of a save: a blank name (10404), then the name and the tax
    // number of another proxy (the record checks them when their boxes are
    // left, and again here).
    static records::Refusal validate(db::Database& db, const ProxyForm& form);
    // Writes a proxy in one transaction, the texts trimmed and the form of
    // address as shown; Email2 is left as it is. Missing (11823) when the
    // proxy to alter is gone. The user needs the mode's right on
    // "Procurador".
    static records::Result save(Session& session, records::Mode mode, const ProxyForm& form);
    // Deletes a proxy that no payer names (10958); missing 11823. The user
    // needs the delete right on "Procurador".
    static records::Result remove(Session& session, std::int64_t codProcurador);

private:
    Session* session_ = nullptr;
};

} // namespace lumiro::entities
