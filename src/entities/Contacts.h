#pragma once

#include "core/ListColumns.h"
#include "core/Records.h"
#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The contacts (TContacto): people and firms around the condominiums that
// are neither payers, proxies nor third parties, each with an entity type,
// and their links to condominiums (TContCond).
namespace lumiro::entities {

// The contact record as its boxes hold it.
struct ContactForm {
    std::int64_t codContacto = 0; // 0: a new contact
    QString formaTratamento;      // as the combo shows it
    QString nome;
    std::int64_t codTipo = 0;     // the type chosen; 0 for none
    QString nContribuinte;
    QString morada;
    QString telefone;
    QString obs;
    QString email;
    QString email1;
    QString email2;
    bool operator==(const ContactForm&) const = default;
};

// The boxes a refusal focuses.
enum class ContactField { None, Nome, Tipo };

// The contact list: key, name, type, phones and notes (line breaks as
// blanks), each title ordering by its column, then the name; filtered by
// name, type, phones or notes. A contact without an existing type is not
// listed.
class ContactList {
public:
    enum class Field { Nome, Tipo, Telefone, Obs };
    static const lists::Columns& table();
    // Every contact's key by name: the rows the record opened from the list
    // browses.
    static QStringList browseKeys(db::Database& db);
};

class ContactRecord {
public:
    static std::optional<db::Row> read(db::Database& db, std::int64_t codContacto);
    static ContactForm show(const db::Row& row);
    // The type combo: every type's key and description, by description.
    static std::vector<std::pair<std::int64_t, QString>> types(db::Database& db);

    // Another contact with the name (11488).
    static records::Refusal checkName(db::Database& db, const QString& name, std::int64_t codContacto);
    // The checks of a save: a blank name or no type (11487), then another
    // contact with the name (11488; the record checks it when the name box is
    // left and again at the save).
    static records::Refusal validate(db::Database& db, const ContactForm& form);
    // Writes a contact in one transaction: texts trimmed, the form of
    // address as shown. A type removed since it was chosen keeps the
    // contact's former type; a new contact then needs another (11487).
    // Missing (10555) when the contact to alter is gone.
    static records::Result save(db::Database& db, records::Mode mode, const ContactForm& form);
    // Deletes a contact that no condominium links (10938, with "Não pode ser
    // eliminado!"); missing 10555.
    static records::Result remove(db::Database& db, std::int64_t codContacto);
};

// The links of contacts to condominiums.
class ContactLinks {
public:
    enum class Outcome { Linked, AlreadyLinked, Missing };
    // Links a contact, by its key, to a condominium; a pair is linked once.
    static Outcome link(db::Database& db, const QString& condominium, std::int64_t codContacto);
    // Removes the link only; the contact stays. Missing (10555) when there is
    // no such link.
    static records::Result unlink(db::Database& db, const QString& condominium, std::int64_t codContacto);
};

} // namespace lumiro::entities
