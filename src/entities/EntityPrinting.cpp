/*
 * Builds printed lists and export files for four registers: payers, third parties, proxies and
 * contacts. `registerOf` returns one static Register per kind, holding the table, key, phone
 * column, FROM clauses and list. Both builders read from it. `entityListValues` runs a query
 * filtered by the list's field or by a key set, fills a report::Tabulation grouped by type when
 * asked, and `entityListReport` wraps it with the title. `registerEntityListReports` turns the
 * option texts into EntityPrintOptions, one registry entry per kind. `entitiesFileRecords` builds
 * the ten-field rows that `exportaEntidades` writes as CSV.
 */
#include "EntityPrinting.h"

#include "core/TextIds.h"
#include "core/TextProcedures.h"
#include "core/Texts.h"
#include "core/report/Tabulation.h"
#include "entities/Contacts.h"
#include "entities/Payers.h"
#include "entities/Proxies.h"
#include "entities/ThirdParties.h"

#include <QSet>

#include <stdexcept>

namespace lumiro::entities {

namespace {

// What differs between the four registers.
struct Register {
    QString table;
    QString key;
    QString phones;             // the phones column: Telefone of contacts, Telefones of the others
    QString listFrom;           // what the register's list reads, its type join included
    QString tableFrom;          // every row of the table, with its type where it has one
    const lists::Columns& (*list)(); // the register's list: its filter fields
    // The text id of the register's title, shown in the caller's language.
    int titleText;
    std::optional<int> byKeys;  // the field whose selection is the list's keys
};

const Register& registerOf(EntityKind kind)
{
    // Only payers have a byKeys field, the list's Condominio position. For the other registers the
    // nullopt never equals a field number, so their selections always become SQL filters.
    static const Register payers{QStringLiteral("TPagador"),
                                 QStringLiteral("CodPagador"),
                                 QStringLiteral("Telefones"),
                                 QStringLiteral("TPagador LEFT JOIN TTipo ON TTipo.CodTipo = TPagador.CodTipo"),
                                 QStringLiteral("TPagador LEFT JOIN TTipo ON TTipo.CodTipo = TPagador.CodTipo"),
                                 &PayerList::table,
                                 txt::Condominos_10457,
                                 int(PayerList::Field::Condominio)};
    static const Register thirdParties{
        QStringLiteral("TFornecedor"),
        QStringLiteral("CodFornecedor"),
        QStringLiteral("Telefones"),
        QStringLiteral("TFornecedor LEFT JOIN TTipo ON TTipo.CodTipo = TFornecedor.CodTipo"),
        QStringLiteral("TFornecedor LEFT JOIN TTipo ON TTipo.CodTipo = TFornecedor.CodTipo"),
        &ThirdPartyList::table,
        txt::Terceiros_12067,
        std::nullopt};
    static const Register proxies{QStringLiteral("TProcurador"),
                                  QStringLiteral("CodProcurador"),
                                  QStringLiteral("Telefones"),
                                  QStringLiteral("TProcurador"),
                                  QStringLiteral("TProcurador"),
                                  &ProxyList::table,
                                  txt::Procuradores_11824,
                                  std::nullopt};
    // The contacts list leaves out contacts whose type is gone.
    static const Register contacts{QStringLiteral("TContacto"),
                                   QStringLiteral("CodContacto"),
                                   QStringLiteral("Telefone"),
                                   QStringLiteral("TContacto INNER JOIN TTipo ON TContacto.CodTipo = TTipo.CodTipo"),
                                   QStringLiteral("TContacto LEFT JOIN TTipo ON TTipo.CodTipo = TContacto.CodTipo"),
                                   &ContactList::table,
                                   txt::Contactos_10558,
                                   std::nullopt};
    // Contacts and any value outside the enum both reach the final return and get the contacts
    // register.
    switch (kind) {
    case EntityKind::Payers: return payers;
    case EntityKind::ThirdParties: return thirdParties;
    case EntityKind::Proxies: return proxies;
    case EntityKind::Contacts: break;
    }
    return contacts;
}

// "TPagador.Nome"
QString col(const Register& r, const QString& column)
{
    return r.table + QLatin1Char('.') + column;
}
QString col(const Register& r, const char* column)
{
    return col(r, QString::fromLatin1(column));
}

// The order of `column` with the rows that hold no value first, on both
// engines.
QString nullsFirst(const QString& column)
{
    // The CASE sorts NULL rows with 0 ahead of the others with 1, then the column sorts the rest.
    // For names NULL, "Rui" and "Ana", the order is NULL, "Ana", "Rui".
    return QStringLiteral("CASE WHEN %1 IS NULL THEN 0 ELSE 1 END, %1").arg(column);
}

const lists::FilterField& fieldOf(const Register& r, int position)
{
    const auto& fields = r.list().fields;
    // A position outside the list's fields, such as 4 in a list of four or any negative one,
    // throws instead of indexing out of range.
    if (position < 0 || position >= int(fields.size()))
        throw std::invalid_argument("no such field in the entity list");
    return fields[std::size_t(position)];
}

// The three addresses that hold anything, one per line.
QString addresses(const db::Row& row)
{
    QStringList out;
    // Each address is trimmed, and blank ones are skipped. Email "a@x", Email1 "  " and Email2
    // "b@y" give "a@x\nb@y".
    for (const char16_t* c : {u"Email", u"Email1", u"Email2"})
        if (!row.text(c).trimmed().isEmpty())
            out << row.text(c).trimmed();
    return out.join(QLatin1Char('\n'));
}

// The payers whose fractions the payer list's "Condomínio" finds, by key.
QSet<QString> payersByCondominium(db::Database& db, const EntityFilter& filter)
{
    const QStringList keys = PayerList::table().keys(db, PayerList::query(filter), 1);
    // The keys go into a set, so the per-row test in the builders is a lookup rather than a list
    // scan.
    return QSet<QString>(keys.begin(), keys.end());
}

} // namespace

std::optional<EntityKind> entityKind(const QString& name)
{
    // Names match without regard to case. Payers and third parties each accept two names, and an
    // unknown name gives no kind.
    const auto is = [&name](const QString& candidate) {
        return name.compare(candidate, Qt::CaseInsensitive) == 0;
    };
    if (is(QStringLiteral("Terceiros")) || is(QStringLiteral("FORNECEDORES")))
        return EntityKind::ThirdParties;
    if (is(QStringLiteral("Condóminos")) || is(QStringLiteral("PAGADORES")))
        return EntityKind::Payers;
    if (is(QStringLiteral("Contactos")))
        return EntityKind::Contacts;
    if (is(QStringLiteral("Procuradores")))
        return EntityKind::Proxies;
    return std::nullopt;
}

bool hasTypes(EntityKind kind)
{
    // Proxies are the only register without a type. Their FROM clauses have no TTipo join, and
    // their rows never carry type columns.
    return kind != EntityKind::Proxies;
}

report::ReportNumber<EntityPrintOptions> entityListReportNumber(EntityKind kind)
{
    switch (kind) {
    case EntityKind::Payers: return kPayersListReport;
    case EntityKind::ThirdParties: return kThirdPartiesListReport;
    case EntityKind::Proxies: return kProxiesListReport;
    case EntityKind::Contacts: break;
    }
    return kContactsListReport;
}

report::Values entityListValues(db::Database& db, EntityKind kind, const EntityPrintOptions& options, int lang)
{
    const Register& r = registerOf(kind);
    const bool typed = hasTypes(kind);
    // Grouping needs a type, so a proxies print ignores `groupByType`.
    const bool grouped = typed && options.groupByType;
    // The aliases give every register the same result names, Codigo and Telefones, although
    // contacts store the phone as Telefone.
    QStringList columns{col(r, r.key) + QStringLiteral(" AS Codigo"), col(r, r.phones) + QStringLiteral(" AS Telefones")};
    for (const char* c : {"Nome", "NContribuinte", "Morada", "Email", "Email1", "Email2", "Obs"})
        columns << col(r, c);
    QString select = columns.join(QStringLiteral(", "));
    if (typed)
        select += QStringLiteral(", TTipo.CodTipo AS CodTipo, TTipo.Descricao AS Descricao");
    // With a selection, the query reads the list's FROM, so it matches what the list shows.
    // Without one, it reads every row of the table.
    lists::ListQuery q(select, options.selection ? r.listFrom : r.tableFrom);

    // The payers of "Condomínio" are the keys the list showed, whatever
    // became of their fractions since (without them, those it would show).
    std::optional<QSet<QString>> keys;
    if (options.selection && options.selection->field) {
        const int field = *options.selection->field;
        // For payers filtered by condominium, keys sent with the options win. Only when none are
        // sent are they looked up again through the payer list.
        if (field == r.byKeys)
            keys = options.keys.isEmpty() ? payersByCondominium(db, *options.selection)
                                          : QSet<QString>(options.keys.begin(), options.keys.end());
        else
            q.filter(fieldOf(r, field), options.selection->condition, options.selection->value);
    }
    const QString byName = nullsFirst(col(r, "Nome")) + QStringLiteral(", ") + col(r, r.key);
    // Typed rows sort before untyped ones, which sort as 1. Within each, rows go by description
    // and then by type code, so two types with the same description stay separate groups. Names
    // then sort with NULLs first, and the key breaks ties.
    q.orderBy(grouped ? QStringLiteral("CASE WHEN TTipo.CodTipo IS NULL THEN 1 ELSE 0 END, TTipo.Descricao, "
                                       "TTipo.CodTipo, ")
                            + byName
                      : byName);

    const QString withoutType = texto(txt::SemTipo, lang);
    report::Tabulation table;
    db.forEach(q.sql(db.dialect()), q.params(), [&](const db::Row& row) {
        // The key set filters after the SQL. A row whose Codigo is not in the set is skipped but
        // still read.
        if (keys && !keys->contains(QString::number(row.integer(u"Codigo"))))
            return true;
        const QString type = typed ? row.text(u"Descricao") : QString();
        report::Values line;
        line.set(QStringLiteral("Nome"), row.text(u"Nome"));
        line.set(QStringLiteral("Tipo"), type);
        // The type goes on the line only when not grouped, since a grouped print shows it in the
        // group header, and only when it is not blank.
        line.set(QStringLiteral("mostraTipo"), !grouped && !type.trimmed().isEmpty());
        line.set(QStringLiteral("NContribuinte"), row.text(u"NContribuinte").trimmed());
        line.set(QStringLiteral("Morada"), row.text(u"Morada"));
        line.set(QStringLiteral("Telefones"), row.text(u"Telefones"));
        line.set(QStringLiteral("Email"), addresses(row));
        line.set(QStringLiteral("Obs"), row.text(u"Obs"));
        QString groupKey;
        report::Values header;
        if (grouped) {
            // Untyped rows share an empty group key and get the "no type" header. Typed rows are
            // grouped by type code, not by description.
            groupKey = row.isNull(u"CodTipo") ? QString() : QString::number(row.integer(u"CodTipo"));
            header.set(QStringLiteral("Tipo"), groupKey.isEmpty() ? withoutType : type);
        }
        table.add(line, {}, groupKey, header);
        return true;
    });

    report::Values v;
    table.writeTo(v);
    // `agrupado` tells the report whether the tabulation carries group headers.
    v.set(QStringLiteral("agrupado"), grouped);
    return v;
}

report::BuiltReport entityListReport(db::Database& db, EntityKind kind, const EntityPrintOptions& options, int lang)
{
    report::BuiltReport built;
    built.title = entityListTitle(kind, lang);
    built.values = entityListValues(db, kind, options, lang);
    return built;
}

QString entityListTitle(EntityKind kind, int languageOffset)
{
    return texto(registerOf(kind).titleText, languageOffset);
}

void registerEntityListReports(report::ReportRegistry& registry)
{
    using Fields = report::OptionFields<EntityPrintOptions>;
    // The filter's parts, each read into the selection ("Campo" -1: every
    // row of the register).
    const auto number = [](const QString& name, const QString& value) {
        bool ok = false;
        const int n = value.trimmed().toInt(&ok);
        if (!ok)
            Fields::refuse(name, value);
        return n;
    };
    const Fields fields =
        Fields()
            .custom("Campo",
                    [number](EntityPrintOptions& o, const QString& v) {
                        const int field = number(QStringLiteral("Campo"), v);
                        // A negative Campo clears the whole selection, so the report reads every
                        // row of the register.
                        if (field < 0) {
                            o.selection.reset();
                            return;
                        }
                        if (!o.selection)
                            o.selection.emplace();
                        o.selection->field = field;
                    })
            .custom("Condicao",
                    [number](EntityPrintOptions& o, const QString& v) {
                        const auto condition = lists::conditionAt(number(QStringLiteral("Condicao"), v));
                        if (!condition)
                            Fields::refuse(QStringLiteral("Condicao"), v);
                        // Condicao and Valor each create the selection when it is absent, so they
                        // can arrive before Campo.
                        if (!o.selection)
                            o.selection.emplace();
                        o.selection->condition = *condition;
                    })
            .custom("Valor",
                    [](EntityPrintOptions& o, const QString& v) {
                        if (!o.selection)
                            o.selection.emplace();
                        o.selection->value = v;
                    })
            .field("Codigos", &EntityPrintOptions::keys)
            .field("IncluirTipo", &EntityPrintOptions::groupByType);
    // The four reports share one `fields` parser and differ only in the kind each lambda captures.
    for (EntityKind kind : {EntityKind::Payers, EntityKind::ThirdParties, EntityKind::Proxies, EntityKind::Contacts})
        registry.add(
            entityListReportNumber(kind),
            [kind](db::Database& db, const EntityPrintOptions& options, const report::ReportContext& context) {
                return entityListReport(db, kind, options, context.languageOffset);
            },
            fields);
}

const QStringList& entitiesFileFields()
{
    // These are the file's column headers, in the order each record fills them. The sixth,
    // MoradaFacturacao, is always written empty, because a payer's billing address replaces Morada
    // instead.
    static const QStringList fields{QStringLiteral("FormaTratamento"), QStringLiteral("Nome"),
                                    QStringLiteral("Contribuinte"),    QStringLiteral("Telefone"),
                                    QStringLiteral("Morada"),          QStringLiteral("MoradaFacturacao"),
                                    QStringLiteral("Obs"),             QStringLiteral("Email"),
                                    QStringLiteral("Email1"),          QStringLiteral("Email2")};
    return fields;
}

std::vector<QStringList> entitiesFileRecords(db::Database& db, EntityKind kind,
                                             const std::optional<EntityFilter>& filter)
{
    const Register& r = registerOf(kind);
    const bool payers = kind == EntityKind::Payers;
    QStringList columns;
    for (const char* c : {"Nome", "FormaTratamento", "NContribuinte", "Morada", "Obs", "Email", "Email1", "Email2"})
        columns << col(r, c);
    // The phone column is aliased as Telefone so the row reader is the same for all four
    // registers.
    columns << col(r, r.key) + QStringLiteral(" AS Codigo") << col(r, r.phones) + QStringLiteral(" AS Telefone");
    if (payers)
        columns << col(r, "MoradaFact");

    const QString byKey = col(r, r.key);
    const QString byName = nullsFirst(col(r, "Nome")) + QStringLiteral(", ") + byKey;
    QString order;
    std::optional<lists::FilterField> field;
    // "Condomínio" reads the payers through their fractions: the payers
    // its list finds, each once.
    std::optional<QSet<QString>> keys;
    if (filter) {
        // Condominio on payers becomes a key set from the payer list. Any other field becomes an
        // SQL filter on the list's field at that position.
        if (filter->field && *filter->field == r.byKeys)
            keys = payersByCondominium(db, *filter);
        else if (filter->field)
            field = fieldOf(r, *filter->field);
        // Third parties and proxies come in table order when no field is
        // chosen.
        const bool tableOrder = !filter->field && (kind == EntityKind::ThirdParties || kind == EntityKind::Proxies);
        // With a filter, third parties and proxies with no field come in key order. Every other
        // filtered export sorts by name.
        order = tableOrder ? byKey : byName;
    } else {
        // Without a filter, payers sort by address with NULLs first and then by key. The other
        // registers sort by name.
        order = payers ? nullsFirst(col(r, "Morada")) + QStringLiteral(", ") + byKey : byName;
    }
    // Without a filter, the query reads the bare table, with no type join. None of the selected
    // columns need it.
    lists::ListQuery q(columns.join(QStringLiteral(", ")), filter ? r.listFrom : r.table);
    if (field)
        q.filter(*field, filter->condition, filter->value);
    q.orderBy(order);

    std::vector<QStringList> out;
    db.forEach(q.sql(db.dialect()), q.params(), [&](const db::Row& row) {
        if (keys && !keys->contains(QString::number(row.integer(u"Codigo"))))
            return true;
        QString address = row.text(u"Morada");
        // A payer's non-blank billing address replaces the plain address. A billing address of
        // only blanks does not.
        if (payers && !row.text(u"MoradaFact").trimmed().isEmpty())
            address = row.text(u"MoradaFact");
        // The first field comes from `textos::saudacao` applied to the stored form of address, not
        // from the raw column.
        out.push_back({textos::saudacao(row.text(u"FormaTratamento")), row.text(u"Nome"), row.text(u"NContribuinte"),
                       row.text(u"Telefone"), address, QString(), row.text(u"Obs"), row.text(u"Email"),
                       row.text(u"Email1"), row.text(u"Email2")});
        return true;
    });
    return out;
}

csv::WriteResult exportaEntidades(db::Database& db, EntityKind kind, const std::optional<EntityFilter>& filter,
                                  const QString& path)
{
    return csv::writeFile(path, csv::recordsFile(entitiesFileFields(), entitiesFileRecords(db, kind, filter)),
                          csv::Readers::OwnerOnly);
}

} // namespace lumiro::entities
