/*
 * Holds the rules and storage of contacts and of their links to condominiums. Three static tables
 * shared by the rest of the file describe the TContacto columns, the contact writer and the
 * TContCond link rows. ContactList builds the list's columns and its browse order. ContactRecord's
 * static functions read, check, save and delete a contact; its member functions serve the record
 * frame by passing the stored session to those statics. ContactLinks inserts and removes link rows
 * through the link table, holding the condominium row and then the contact row before an insert.
 */
#include "Contacts.h"

#include "core/HeldRows.h"
#include "core/RecordColumns.h"
#include "core/RecordWriter.h"
#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/db/RowWrite.h"

namespace lumiro::entities {

namespace {

using ContactColumns = records::ColumnTable<ContactForm>;

// The columns of TContacto the record shows and writes; the type is written
// by the save, which checks it.
const ContactColumns& contactColumns()
{
    // The table is built on the first call and shared afterwards. CodContacto and CodTipo are only
    // read into the form, since their write parts are empty. The save adds CodTipo itself, and
    // only when the type was held. NContribuinte is trimmed both when shown and when written, so
    // stored blanks around it never reach the box.
    static const ContactColumns table{
        ContactColumns::custom(
            "CodContacto", [](ContactForm& f, const db::Row& r, const QString& c) { f.codContacto = r.integer(c); }, {}),
        ContactColumns::typed("FormaTratamento", &ContactForm::formaTratamento),
        ContactColumns::text("Nome", &ContactForm::nome),
        ContactColumns::custom(
            "CodTipo", [](ContactForm& f, const db::Row& r, const QString& c) { f.codTipo = r.integer(c); }, {}),
        ContactColumns::custom(
            "NContribuinte", [](ContactForm& f, const db::Row& r, const QString& c) { f.nContribuinte = r.text(c).trimmed(); },
            [](const ContactForm& f) { return db::Value(f.nContribuinte.trimmed()); }),
        ContactColumns::text("Morada", &ContactForm::morada),
        ContactColumns::text("Telefone", &ContactForm::telefone),
        ContactColumns::text("Obs", &ContactForm::obs),
        ContactColumns::text("Email", &ContactForm::email),
        ContactColumns::text("Email1", &ContactForm::email1),
        ContactColumns::text("Email2", &ContactForm::email2),
    };
    return table;
}

const records::RecordWriter<ContactForm>& contactWriter()
{
    static const records::RecordWriter<ContactForm> writer(
        {.rightsKey = ContactRecord::rightsKey(),
         .table = QStringLiteral("TContacto"),
         .keyColumn = QStringLiteral("CodContacto"),
         .missingText = txt::ContactoInexistente,
         .writersTakeTurns = true}, // a name unique among contacts
        contactColumns());
    return writer;
}

// A contact's link to a condominium: a pair linked once.
const records::RowTable& linkTable()
{
    // The key is given by the caller, not generated. Each row is addressed by the pair {contact
    // key, condominium code}, which `link` and `unlink` pass as the key.
    static const records::RowTable table{.rightsKey = ContactRecord::rightsKey(),
                                         .table = QStringLiteral("TContCond"),
                                         .keyColumn = QStringLiteral("CodContacto"),
                                         .missingText = txt::ContactoInexistente,
                                         .newKey = records::RowTable::NewKey::Typed,
                                         .scopeColumn = QStringLiteral("CodCondominio")};
    return table;
}


} // namespace

const lists::Columns& ContactList::table()
{
    using lists::Cell;
    static const QString nome = QStringLiteral("TContacto.Nome");
    // The INNER JOIN drops every contact whose CodTipo matches no TTipo row. The first column
    // carries the key and has no caption. Each other column's order ends with the name, so ties
    // within a type, phone or note come out alphabetical.
    static const lists::Columns t{
        .from = QStringLiteral("TContacto INNER JOIN TTipo ON TContacto.CodTipo = TTipo.CodTipo"),
        .key = {QStringLiteral("TContacto.CodContacto")},
        .columns = {{.select = QStringLiteral("TContacto.CodContacto"), .cell = Cell::Integer},
                    {.caption = txt::Nome, .width = 167, .select = nome, .order = {nome}},
                    {.caption = txt::Tipo, .width = 100, .select = QStringLiteral("TTipo.Descricao"),
                     .order = {QStringLiteral("TTipo.Descricao"), nome}},
                    {.caption = txt::Telefone, .width = 83, .select = QStringLiteral("TContacto.Telefone"),
                     .cell = Cell::OneLine, .order = {QStringLiteral("TContacto.Telefone"), nome}},
                    {.caption = txt::Observacoes_11565, .width = 247, .select = QStringLiteral("TContacto.Obs"),
                     .cell = Cell::OneLine, .order = {QStringLiteral("TContacto.Obs"), nome}}},
        .fields = {{txt::Nome, nome, {}},
                   {txt::Tipo, QStringLiteral("TTipo.Descricao"), {}},
                   {txt::Telefone, QStringLiteral("TContacto.Telefone"), {}},
                   {txt::Observacoes_11565, QStringLiteral("TContacto.Obs"), {}}},
    };
    return t;
}

QStringList ContactList::browseKeys(db::Database& db)
{
    QStringList keys;
    // Ordering by the key after the name gives contacts with the same name a fixed order, so
    // browsing steps through them the same way each time.
    db.forEach(QStringLiteral("SELECT CodContacto FROM TContacto ORDER BY Nome, CodContacto"), {},
               [&keys](const db::Row& r) {
                   keys << QString::number(r.integer(u"CodContacto"));
                   return true;
               });
    return keys;
}

std::optional<db::Row> ContactRecord::read(db::Database& db, std::int64_t codContacto)
{
    // Returns no value when the key matches no row. The record frame's `read(key)` turns that into
    // an empty optional.
    return db.queryOne(QStringLiteral("SELECT * FROM TContacto WHERE CodContacto = ?"), {codContacto});
}

ContactForm ContactRecord::show(const db::Row& row)
{
    ContactForm f;
    contactColumns().show(row, f);
    return f;
}

records::Refusal ContactRecord::checkName(db::Database& db, const QString& name, std::int64_t codContacto)
{
    return records::refuseNewlyHeld(db, QStringLiteral("TContacto"), QStringLiteral("CodContacto"),
                                    QStringLiteral("Nome"), name, codContacto, txt::NomeJaExistenteNaoSaoPermitidos,
                                    ContactField::Nome);
}

records::Refusal ContactRecord::validate(db::Database& db, const ContactForm& form)
{
    // A blank or all-space name, or type 0, is refused before any query runs. The refusal focuses
    // the name box in both cases.
    if (form.nome.trimmed().isEmpty() || form.codTipo == 0)
        return {txt::NomeETipoSaoCamposDe, ContactField::Nome};
    return checkName(db, form.nome, form.codContacto);
}

records::Result ContactRecord::save(Session& session, records::Mode mode, const ContactForm& form)
{
    // A new contact needs its type; an altered one keeps its stored type
    // when the one shown is gone. The type is held for the write: its
    // deletion waits, then finds the contact naming it.
    bool typeHeld = false;
    return contactWriter().save(
        session, mode, form, form.codContacto,
        {.check =
             [&](db::Database& db) {
                 if (const records::Refusal r = validate(db, form))
                     return r;
                 // If the type cannot be held, an insert is refused with the focus on the type
                 // box. An update goes on without CodTipo. For example, a contact stored with type
                 // 3 whose form shows a type 8 that is now gone keeps type 3.
                 typeHeld = records::holdNamed(db, records::NamedTable::entityType(), form.codTipo);
                 if (mode == records::Mode::Insert && !typeHeld)
                     return records::Refusal(txt::NomeETipoSaoCamposDe, ContactField::Tipo);
                 return records::Refusal();
             },
         .more =
             [&](db::Database&, db::Columns& values) {
                 if (typeHeld)
                     values.emplace_back(QStringLiteral("CodTipo"), form.codTipo);
             }});
}

// The rows that name the contact keep it, or lose its name (core/Relations.h).
records::Result ContactRecord::remove(Session& session, std::int64_t codContacto)
{
    return contactWriter().remove(session, codContacto);
}

ContactLinks::Outcome ContactLinks::link(Session& session, const QString& condominium, std::int64_t codContacto,
                                         records::Refusal* refusal)
{
    // The condominium code is trimmed here and in `unlink`, so " A1 " and "A1" name the same link
    // row.
    const QString code = condominium.trimmed();
    // The values function returns no columns, so the inserted row holds only the two key columns.
    const records::Result r = records::writeRow(
        session, linkTable(), records::Mode::Insert, {codContacto, code}, [] { return db::Columns{}; },
        {// The condominium's row, then the contact's: two workstations
         // linking one pair take turns, and neither goes meanwhile.
         .first =
             [&](db::Database& db) {
                 // The condominium row is held before the contact row. Any refusal from that hold
                 // ends the link before the contact is touched.
                 if (const records::FirstAnswer held = records::holdCondominiumFirst(db, code); held.refusal)
                     return held;
                 if (!records::lockRow(db, contactWriter().table(), codContacto))
                     return records::FirstAnswer::missing(txt::ContactoInexistente);
                 return records::FirstAnswer();
             },
         .check =
             [&](db::Database& db) {
                 // Finding the link row already present means the pair is linked, and the insert
                 // is refused with the "already linked" text.
                 return records::lockRow(db, linkTable(), {codContacto, code})
                            ? records::Refusal(txt::OContactoJaEstaAssociadoA)
                            : records::Refusal();
             }});
    if (r.isDone())
        return Outcome::Linked;
    // The refusal is copied out for every result that is not done: missing, already linked or
    // refused. The pointer may be null when the caller does not want it.
    if (refusal)
        *refusal = r.refusal;
    if (r.outcome == records::Result::Outcome::Missing)
        return Outcome::Missing;
    // Only the text id separates a duplicate link from any other refusal, such as a missing right.
    return r.refusal.textId == txt::OContactoJaEstaAssociadoA ? Outcome::AlreadyLinked : Outcome::Refused;
}

records::Result ContactLinks::unlink(Session& session, const QString& condominium, std::int64_t codContacto)
{
    const records::Result r = records::removeRow(session, linkTable(), {codContacto, condominium.trimmed()});
    // A done result is replaced by a plain `Result::done()`; any other result passes through
    // unchanged.
    return r.isDone() ? records::Result::done() : r;
}

std::optional<ContactForm> ContactRecord::read(const QString& key) const
{
    // The key arrives as text. A non-numeric key turns into 0 through `toLongLong`.
    const auto row = read(session_->db(), key.toLongLong());
    return row ? std::optional(show(*row)) : std::nullopt;
}

ContactForm ContactRecord::cleared(records::Mode, const ContactForm&) const
{
    // Mode and previous form are ignored. Clearing always gives a blank form whose `codContacto`
    // is 0, which marks a new contact.
    return {};
}

records::Refusal ContactRecord::validate(records::Mode, ContactForm& form) const
{
    return validate(session_->db(), form);
}

records::Result ContactRecord::save(records::Mode mode, const ContactForm& form) const
{
    return save(*session_, mode, form);
}

records::Result ContactRecord::remove(const ContactForm& form) const
{
    // A record opened without a condominium deletes the contact itself. One opened from a
    // condominium removes only that link and leaves the contact.
    return condominium_.isEmpty() ? remove(*session_, form.codContacto)
                                  : ContactLinks::unlink(*session_, condominium_, form.codContacto);
}

} // namespace lumiro::entities
