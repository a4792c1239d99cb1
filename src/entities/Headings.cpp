/*
 * Describes the heading register (TRubrica) as a lookup. It builds the list's columns and sort
 * orders, turns rows into a HeadingForm and back into columns, and checks and saves a heading
 * through records::LookupRecord. list() describes the table and the one filter field, the name,
 * and rows() runs it. show() and cleared() fill the form. validate() and moreColumns() feed
 * save(), which writes the name plus the extra columns in one call.
 */
#include "Headings.h"

#include "core/MaskedText.h"

namespace lumiro::entities {

const records::Lookup& rubricas()
{
    // Built once on first use and shared. list() takes its name column's width (250) from here, so
    // both stay in step.
    static const records::Lookup lookup{
        .table = QStringLiteral("TRubrica"),
        .keyColumn = QStringLiteral("CodRubrica"),
        .requiredText = txt::NomeENDeOrdemSao,
        .missingText = txt::RubricaInexistente,
        .rightsKey = QStringLiteral("Rubrica"),
        .listName = QStringLiteral("frmRubricas"),
        .listCaption = txt::Rubricas_11946,
        .columnWidth = 250,
        .recordName = QStringLiteral("frmRubrica"),
        .recordCaption = txt::Rubrica,
        .modeCaptions = {txt::InserirRubrica, txt::AlterarRubrica, txt::EliminarRubrica, txt::ConsultarRubrica},
    };
    return lookup;
}

Headings::Sort Headings::sortOfColumn(int column)
{
    // Column positions follow list(): 0 is the key, 1 the name, 2 the order number and 3 to 5 the
    // flags. The key, the name and any unknown column all sort by name.
    switch (column) {
    case 2: return Sort::NOrdem;
    case 3: return Sort::Despesa;
    case 4: return Sort::Receita;
    case 5: return Sort::Irs;
    default: return Sort::Nome;
    }
}

const lists::Columns& Headings::list()
{
    using lists::Cell;
    constexpr Qt::Alignment centre = Qt::AlignCenter;
    static const QString nome = QStringLiteral("Nome");
    // Flags are stored 1 and 0: the marked headings come first.
    const auto flag = [](int caption, const char* column) {
        const QString set = QStringLiteral("COALESCE(%1, 0)").arg(QLatin1String(column));
        return lists::Column{.caption = caption,
                             .width = 22,
                             .alignment = centre,
                             .select = set,
                             .order = {QStringLiteral("1 - ") + set, nome},
                             .text = [](const db::Value& v) { return v.toBool() ? QStringLiteral("X") : QString(); }};
    };
    // The only filter field is the name, at position 0, which rows() relies on when it asks for a
    // filtered list.
    static const lists::Columns t{
        .from = QStringLiteral("TRubrica"),
        .key = {QStringLiteral("CodRubrica")},
        .columns = {{.select = QStringLiteral("CodRubrica"), .cell = Cell::Integer},
                    {.caption = txt::Descricao_10696, .width = rubricas().columnWidth, .select = nome,
                     .order = {nome}},
                    {.caption = txt::NOrdem, .width = 62, .alignment = Qt::AlignRight | Qt::AlignVCenter,
                     .select = QStringLiteral("NOrdem"), .cell = Cell::Integer,
                     .order = {QStringLiteral("NOrdem"), nome}},
                    flag(txt::Despesa, "DESPESA"), flag(txt::Receita, "RECEITA"), flag(txt::IRS, "IRS")},
        .fields = {{txt::Nome, nome, {}}},
    };
    return t;
}

std::vector<QStringList> Headings::rows(db::Database& db, bool filtered, lists::Condition condition,
                                        const QString& value, Sort sort)
{
    // Filtering selects field 0, the name, while unfiltered passes no field and reads every row.
    const lists::Filter filter{filtered ? std::optional(0) : std::nullopt, condition, value};
    // The sort column is the Sort value plus one, the inverse of sortOfColumn: Sort::Nome (0)
    // orders by column 1, the name, and Sort::Irs (4) by column 5.
    return list().rows(db, list().query(filter), int(sort) + 1);
}

HeadingForm Headings::cleared()
{
    HeadingForm f;
    f.nOrdem = masked::number(1, kOrderWidth);
    return f;
}

HeadingForm Headings::show(const db::Row& row)
{
    HeadingForm f;
    f.codRubrica = row.integer(u"CodRubrica");
    f.nome = row.text(u"Nome");
    // A Null order number is passed as nullopt, so the box is filled from no number at all rather
    // than from 0.
    f.nOrdem = masked::number(row.isNull(u"NOrdem") ? std::nullopt : std::optional(row.integer(u"NOrdem")),
                              kOrderWidth);
    f.despesa = row.boolean(u"DESPESA");
    f.receita = row.boolean(u"RECEITA");
    f.irs = row.boolean(u"IRS");
    return f;
}

std::int64_t Headings::order(const QString& box)
{
    return masked::number(box);
}

records::Refusal Headings::validate(db::Database& db, const HeadingForm& form)
{
    // A refusal converts to true, so the duplicate-name check runs first and a blank name or order
    // number is checked only after it passes.
    if (const records::Refusal r = records::LookupRecord::checkName(db, rubricas(), form.nome, form.codRubrica))
        return r;
    // Both a blank name and an order box without digits give the same message, and focus goes to
    // the name either way.
    if (form.nome.trimmed().isEmpty() || masked::isEmpty(form.nOrdem))
        return {txt::NomeENDeOrdemSao, HeadingField::Nome};
    return {};
}

db::Columns Headings::moreColumns(const HeadingForm& form)
{
    return {{QStringLiteral("NOrdem"), order(form.nOrdem)},
            {QStringLiteral("DESPESA"), form.despesa},
            {QStringLiteral("RECEITA"), form.receita},
            {QStringLiteral("IRS"), form.receita && form.irs}};
}

records::Result Headings::save(Session& session, records::Mode mode, const HeadingForm& form)
{
    // A codRubrica of 0 marks a new heading, as HeadingForm defines it.
    return records::LookupRecord::save(session, rubricas(), mode, form.codRubrica, form.nome, moreColumns(form));
}

} // namespace lumiro::entities
