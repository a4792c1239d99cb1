/*
 * Implements a condominium's zone record over table TZona: listing keys in an order, reading a row
 * into a ZoneForm, checking the boxes, and saving or deleting through a shared RecordWriter.
 * zoneColumns maps columns to form fields, and zoneWriter ties that table to the rights key,
 * table, key column and missing-zone text; each is built once, on first use. Saves and deletes
 * first hold the condominium's row and then do their work. Adding or removing a zone recomputes
 * the condominium's totals. The instance methods pass the session and condominium given at
 * construction on to the static rules.
 */
#include "ZoneRecord.h"

#include "condominiums/CondominiumTotals.h"
#include "core/HeldRows.h"
#include "core/Ownership.h"
#include "core/RecordColumns.h"
#include "core/RecordWriter.h"
#include "core/TextCompare.h"
#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::condominiums {

namespace {

using ZoneColumns = records::ColumnTable<ZoneForm>;

// The columns of TZona the record shows and writes.
const ZoneColumns& zoneColumns()
{
    // CodZona is filled from the row's integer, and both balances use kBalance, the same box rules
    // that validate applies.
    static const ZoneColumns table{
        ZoneColumns::custom("CodZona", [](ZoneForm& f, const db::Row& r, const QString& c) { f.codZona = r.integer(c); },
                        {}),
        ZoneColumns::text("Nome", &ZoneForm::nome),
        ZoneColumns::text("Morada", &ZoneForm::morada),
        ZoneColumns::amount("SaldoInicial", &ZoneForm::saldoInicial, ZoneRecord::kBalance),
        ZoneColumns::amount("SaldoInicialFR", &ZoneForm::saldoInicialFR, ZoneRecord::kBalance),
    };
    return table;
}

const records::RecordWriter<ZoneForm>& zoneWriter()
{
    // A static local: every save and remove shares this writer, built from zoneColumns' table on
    // the first call.
    static const records::RecordWriter<ZoneForm> writer(
        {ZoneRecord::rightsKey(), QStringLiteral("TZona"), QStringLiteral("CodZona"), txt::ZonaInexistente},
        zoneColumns());
    return writer;
}

} // namespace

ZoneRecord::Order ZoneRecord::orderOfGridColumn(int column)
{
    // Column 1 orders by name, column 2 by fractions, and any other column, 0 included, by
    // per-mille. Table is never returned here.
    return column == 1 ? Order::Nome : column == 2 ? Order::NFraccoes : Order::Permilagem;
}

QStringList ZoneRecord::browseKeys(db::Database& db, const QString& condominium, Order order)
{
    QString orderBy;
    switch (order) {
    case Order::Table: orderBy = QStringLiteral("CodZona"); break;
    // Each order ends with CodZona, so zones with equal names or totals keep the same order
    // between browses.
    case Order::Nome: orderBy = QStringLiteral("Nome, CodZona"); break;
    // coalesce sorts Null totals together with zeros.
    case Order::NFraccoes: orderBy = QStringLiteral("coalesce(NFraccoes, 0), CodZona"); break;
    case Order::Permilagem: orderBy = QStringLiteral("coalesce(Permilagem, 0), CodZona"); break;
    }
    QStringList keys;
    // The ORDER BY text comes only from the fixed strings above; the trimmed condominium code is
    // bound as a parameter.
    db.forEach(QStringLiteral("SELECT CodZona FROM TZona WHERE CodCondominio = ? ORDER BY ") + orderBy,
               {condominium.trimmed()}, [&keys](const db::Row& r) {
                   // Keys are kept as decimal text; the instance read parses them back with
                   // toLongLong.
                   keys << QString::number(r.integer(u"CodZona"));
                   return true;
               });
    return keys;
}

std::optional<db::Row> ZoneRecord::read(db::Database& db, std::int64_t codZona)
{
    return db.queryOne(QStringLiteral("SELECT * FROM TZona WHERE CodZona = ?"), {codZona});
}

ZoneForm ZoneRecord::show(const db::Row& row)
{
    ZoneForm f;
    zoneColumns().show(row, f);
    return f;
}

ZoneForm ZoneRecord::cleared(const QString& condominiumAddress)
{
    ZoneForm f;
    // Only the address is proposed; codZona stays 0, meaning no zone is on screen.
    f.morada = condominiumAddress;
    return f;
}

records::Refusal ZoneRecord::checkBalance(QString& text, ZoneField field)
{
    // A non-zero number from leaveAmount becomes a refusal with the focus on field. The text may
    // already have been rewritten, with an empty box becoming "0".
    const int refusal = validators::leaveAmount(text, kBalance);
    return refusal ? records::Refusal{refusal, field} : records::Refusal{};
}

QString ZoneRecord::allZones()
{
    return texto(txt::TodasAsZonas);
}

bool ZoneRecord::reservedName(const QString& name)
{
    // Trimmed before the comparison, so " todas as zonas " is reserved too.
    return text::equals(name.trimmed(), allZones());
}

records::Refusal ZoneRecord::checkName(db::Database& db, const QString& condominium, const QString& name,
                                  std::int64_t codZona)
{
    // The condition pairs the name with the condominium, so another condominium may use the same
    // name. codZona lets the zone being altered keep its own name.
    if (records::newlyHeldByAnother(db, QStringLiteral("TZona"), QStringLiteral("CodZona"),
                                    {{QStringLiteral("Nome"), name}, {QStringLiteral("CodCondominio"), condominium}},
                                    codZona))
        return {txt::NomeJaExistenteNaoEPermitido, ZoneField::Nome};
    return {};
}

records::Refusal ZoneRecord::validate(db::Database& db, const QString& condominium, ZoneForm& form)
{
    // The checks stop at the first refusal, in this order: empty name, reserved name, repeated
    // name, then the two balances.
    if (form.nome.trimmed().isEmpty())
        return {txt::NomeEDePreenchimentoObrigatorio, ZoneField::Nome};
    if (reservedName(form.nome))
        return {txt::EsteNomeEUtilizadoInternamentePela, ZoneField::Nome};
    if (const records::Refusal r = checkName(db, condominium, form.nome, form.codZona))
        return r;
    // checkBalance may rewrite the form's balance text, which is why form is taken by non-const
    // reference.
    if (const records::Refusal r = checkBalance(form.saldoInicial, ZoneField::SaldoInicial))
        return r;
    return checkBalance(form.saldoInicialFR, ZoneField::SaldoInicialFR);
}

records::Result ZoneRecord::save(Session& session, const QString& condominiumIn, records::Mode mode,
                                 const ZoneForm& form)
{
    // Trimmed once, then used for the hold, the name check and the CodCondominio column.
    const QString condominium = condominiumIn.trimmed();
    const bool inserting = mode == records::Mode::Insert;
    return zoneWriter().save(
        session, mode, form, form.codZona,
        {// The condominium's row first: two workstations saving a zone of
         // one condominium take turns there, so the second finds the first's
         // name, and an active condominium takes no new zone.
         .first =
             [&](db::Database& db) {
                 return records::holdCondominiumFirst(db, condominium, inserting ? records::Structure::InsertsOrDeletes
                                                                                 : records::Structure::Kept);
             },
         // Checked again inside the transaction: another workstation may
         // have added the name since the box was left.
         .check = [&](db::Database& db) { return checkName(db, condominium, form.nome, form.codZona); },
         .more =
             [&](db::Database&, db::Columns& values) {
                 values.emplace_back(QStringLiteral("CodCondominio"), condominium);
                 // A new zone starts with zero totals, which the recompute in after then fills. An
                 // alter leaves out these columns, so stored totals stay as they are.
                 if (inserting)
                     for (const char* total :
                          {"NFraccoes", "Permilagem", "PermilagemAux1", "PermilagemAux2", "PermSeg", "NFracSeg"})
                         values.emplace_back(QString::fromLatin1(total), 0);
             },
         .after =
             [&](db::Database& db, const db::Value&) {
                 // Only inserts recompute: an alter holds the condominium with Structure::Kept,
                 // and the zone count does not change.
                 if (inserting)
                     CondominiumTotals::recompute(db, condominium);
             }});
}

int ZoneRecord::deletionRefusal(db::Database& db, std::int64_t codZona)
{
    // The table name comes from the writer's own settings, so ownership is checked against the
    // same table the writer deletes from.
    return records::ownedRefusal(db, zoneWriter().table().table, codZona);
}

records::Result ZoneRecord::remove(Session& session, std::int64_t codZona)
{
    // Set in first and read in after, so after relies on first having run and found the zone's
    // condominium.
    QString condominium;
    return zoneWriter().remove(
        session, codZona,
        {// The zone's condominium held first, as every writer of its
         // structure does: its totals are recomputed under it, and an active
         // condominium keeps its zones.
         .first =
             [&](db::Database& db) {
                 condominium = db.scalar(QStringLiteral("SELECT CodCondominio FROM TZona WHERE CodZona = ?"), {codZona})
                                   .toText();
                 // An empty code means no TZona row, reported as missing before anything is held.
                 if (condominium.isEmpty())
                     return records::FirstAnswer::missing(txt::ZonaInexistente);
                 return records::holdCondominiumFirst(db, condominium, records::Structure::InsertsOrDeletes);
             },
         // The rows the zone owns refuse its deletion or go with it
         // (core/Ownership.h).
         .after = [&condominium](db::Database& db) { CondominiumTotals::recompute(db, condominium); }});
}

std::optional<ZoneForm> ZoneRecord::read(const QString& key) const
{
    const auto row = read(session_->db(), key.toLongLong());
    // toLongLong gives 0 for a key that is not a number, so such a key looks up CodZona 0.
    return row ? std::optional(show(*row)) : std::nullopt;
}

ZoneForm ZoneRecord::cleared(records::Mode, const ZoneForm&) const
{
    // Ignores mode and before and returns the default form, with codZona 0; fresh is the one that
    // proposes the address.
    return {};
}

ZoneForm ZoneRecord::fresh(const ZoneForm&) const
{
    return cleared(address_);
}

records::Refusal ZoneRecord::validate(records::Mode, ZoneForm& form) const
{
    // Passes session_ and condominium_ on, so an object only ever validates and saves zones of the
    // condominium it was built for.
    return validate(session_->db(), condominium_, form);
}

records::Result ZoneRecord::save(records::Mode mode, const ZoneForm& form) const
{
    return save(*session_, condominium_, mode, form);
}

records::Result ZoneRecord::remove(const ZoneForm& form) const
{
    return remove(*session_, form.codZona);
}

} // namespace lumiro::condominiums
