#pragma once

#include "core/ListColumns.h"
#include "core/Records.h"
#include "core/Session.h"
#include "core/Validators.h"
#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The third parties (TFornecedor): suppliers and service providers of the
// condominiums, named by expenses and revenues, occurrences and equipment.
namespace lumiro::entities {

// The commission box: digits and one comma, "." read as ",", six characters
// at most, two decimals rounded half to even; "Valor inválido!" otherwise.
inline constexpr validators::AmountBox kCommissionBox{.maxLength = 6, .wholeDigits = 6, .pointIsComma = true};
// The bank account number box: 21 digits.
inline const QString kMaskNIBTerceiro = QStringLiteral("#####################");

// The third-party record as its boxes hold it.
struct ThirdPartyForm {
    std::int64_t codFornecedor = 0; // 0: a new third party
    QString formaTratamento;        // as the combo shows it
    QString nome;
    QString morada;
    QString nContribuinte;
    QString telefones;
    QString contacto;
    std::int64_t codTipo = 0;       // the type chosen; 0 while the text names none chosen
    QString tipo;                   // the type box's text
    QString comissao;
    QString obs;
    QString email;
    QString email1;
    QString email2;
    QString nib;                    // the masked box, "_" included
    bool operator==(const ThirdPartyForm&) const = default;
};

enum class ThirdPartyField { None, Nome, Contribuinte, Tipo, Comissao };

// The third-party list: key, name, type, phones and notes (line breaks as
// blanks), each title ordering by its column, then the name; filtered by
// name, type, phones or notes.
class ThirdPartyList {
public:
    enum class Field { Nome, Tipo, Telefone, Obs };
    static const lists::Columns& table();
    // Every third party's key and name, by name (then key): the entries of
    // the boxes that name a third party.
    static std::vector<std::pair<std::int64_t, QString>> choices(db::Database& db);
};

// The third-party record: an object is the record as the record frame
// drives it (records::Record); the rules are also its static functions.
class ThirdPartyRecord {
public:
    using Form = ThirdPartyForm;
    using Field = ThirdPartyField;
    // The rights key of the third-party writers.
    static QString rightsKey() { return QStringLiteral("Fornecedor"); }

    explicit ThirdPartyRecord(Session& session) : session_(&session) {}
    std::optional<ThirdPartyForm> read(const QString& key) const;
    // Cleared: every box empty, the form of address keeping its choice, the
    // NIB showing its placeholders.
    ThirdPartyForm cleared(records::Mode mode, const ThirdPartyForm& before) const;
    records::Refusal validate(records::Mode mode, ThirdPartyForm& form) const;
    records::Result save(records::Mode mode, const ThirdPartyForm& form) const;
    records::Result remove(const ThirdPartyForm& form) const;

    static std::optional<db::Row> read(db::Database& db, std::int64_t codFornecedor);
    static ThirdPartyForm show(db::Database& db, const db::Row& row);
    // Every third party's key in table order: the rows the record browses.
    static QStringList browseKeys(db::Database& db);

    // Another third party with the name (11488) or the tax number (11460),
    // unless the third party holds it as stored (records::newlyHeldByAnother).
    static records::Refusal checkName(db::Database& db, const QString& name, std::int64_t codFornecedor);
    static records::Refusal checkTaxNumber(db::Database& db, const QString& number, std::int64_t codFornecedor);
    // A typed type that no type bears (12080); any text while there are no
    // types.
    static records::Refusal checkType(db::Database& db, const QString& text);
    // The commission as the box is left: "." as ",", an empty box "0", an
    // unreadable text emptied and refused (12175).
    static records::Refusal leaveCommission(QString& text);
    // The checks of a save: a blank name (11485), then the name and tax
    // number of another third party, the type and the commission (the record
    // checks these when their boxes are left, and again here).
    static records::Refusal validate(db::Database& db, const ThirdPartyForm& form);
    // Writes a third party in one transaction: the texts trimmed, the type
    // by the key chosen or else by its text (0 when none), the commission
    // read by its box, the NIB's digits. Missing (12066) when the third
    // party to alter is gone. The user needs the mode's right on
    // "Fornecedor".
    static records::Result save(Session& session, records::Mode mode, const ThirdPartyForm& form);
    // Deletes a third party that no expense or revenue (10946) and no
    // occurrence or equipment (12521) names; missing 12066. The user needs
    // the delete right on "Fornecedor".
    static records::Result remove(Session& session, std::int64_t codFornecedor);

private:
    Session* session_ = nullptr;
};

} // namespace lumiro::entities
