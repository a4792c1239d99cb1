#pragma once

#include "core/ListColumns.h"
#include "core/Records.h"
#include "core/Session.h"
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

// The contact record: an object is the record as the record frame drives
// it (records::Record), opened from the contacts list or from a
// condominium's contacts tab (`condominium`), where deleting removes only
// the link; the rules are also its static functions.
class ContactRecord {
public:
    using Form = ContactForm;
    using Field = ContactField;
    // The rights key of the contact writers and links.
    static QString rightsKey() { return QStringLiteral("Contacto"); }

    explicit ContactRecord(Session& session, QString condominium = {})
        : session_(&session)
        , condominium_(std::move(condominium))
    {
    }
    std::optional<ContactForm> read(const QString& key) const;
    ContactForm cleared(records::Mode mode, const ContactForm& before) const;
    records::Refusal validate(records::Mode mode, ContactForm& form) const;
    records::Result save(records::Mode mode, const ContactForm& form) const;
    // Deletes the contact, or only its link to the condominium it was
    // opened from.
    records::Result remove(const ContactForm& form) const;

    static std::optional<db::Row> read(db::Database& db, std::int64_t codContacto);
    static ContactForm show(const db::Row& row);

    // Another contact with the name (11488), unless the contact holds it as
    // stored (records::newlyHeldByAnother).
    static records::Refusal checkName(db::Database& db, const QString& name, std::int64_t codContacto);
    // The checks of a save: a blank name or no type (11487), then another
    // contact with the name (11488; the record checks it when the name box is
    // left and again at the save).
    static records::Refusal validate(db::Database& db, const ContactForm& form);
    // Writes a contact in one transaction: texts trimmed, the form of
    // address as shown. A type removed since it was chosen keeps the
    // contact's former type; a new contact then needs another (11487).
    // Missing (10555) when the contact to alter is gone. The user needs the
    // mode's right on "Contacto".
    static records::Result save(Session& session, records::Mode mode, const ContactForm& form);
    // Deletes a contact that no condominium links (10938, with "Não pode ser
    // eliminado!"); missing 10555. The user needs the delete right on
    // "Contacto".
    static records::Result remove(Session& session, std::int64_t codContacto);

private:
    Session* session_ = nullptr;
    QString condominium_;
};

// The links of contacts to condominiums.
class ContactLinks {
public:
    enum class Outcome { Linked, AlreadyLinked, Missing, Refused };
    // Links a contact, by its key, to a condominium; a pair is linked once.
    // Refused (`refusal` says why) without the insert right on "Contacto";
    // missing when the contact or the condominium is gone (`refusal` holds
    // its "does not exist" warning). The condominium's row is held first.
    static Outcome link(Session& session, const QString& condominium, std::int64_t codContacto,
                        records::Refusal* refusal = nullptr);
    // Removes the link only; the contact stays. Missing (10555) when there is
    // no such link. The user needs the delete right on "Contacto".
    static records::Result unlink(Session& session, const QString& condominium, std::int64_t codContacto);
};

} // namespace lumiro::entities
