#include "Headings.h"

#include "core/MaskedText.h"

namespace lumiro::entities {

const records::Lookup& rubricas()
{
    static const records::Lookup lookup{
        .table = QStringLiteral("TRubrica"),
        .keyColumn = QStringLiteral("CodRubrica"),
        .requiredText = txt::NomeENDeOrdemSao,
        .missingText = txt::RubricaInexistente,
        .references = {{QStringLiteral("TDespesa"), QStringLiteral("CodRubrica"),
                        txt::ExistemDespesasOuReceitasComEsta_10947},
                       {QStringLiteral("TSubRubrica"), QStringLiteral("CodRubrica"),
                        txt::ExistemSubrubricasComEstaRubrica},
                       {QStringLiteral("TOrcRubrica"), QStringLiteral("CodRubrica"),
                        txt::ExistemOrcamentosComEstaRubricaAssociada}},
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
    switch (column) {
    case 2: return Sort::NOrdem;
    case 3: return Sort::Despesa;
    case 4: return Sort::Receita;
    case 5: return Sort::Irs;
    default: return Sort::Nome;
    }
}

std::vector<QStringList> Headings::rows(db::Database& db, bool filtered, lists::Condition condition,
                                        const QString& value, Sort sort)
{
    lists::ListQuery q(QStringLiteral("CodRubrica, Nome, NOrdem, DESPESA, RECEITA, IRS"), QStringLiteral("TRubrica"));
    if (filtered)
        q.filter({txt::Nome, QStringLiteral("Nome"), {}}, condition, value);
    // Flags are stored 1 and 0 (a Null flag is not set): the marked headings
    // come first.
    switch (sort) {
    case Sort::Nome: q.orderBy(QStringLiteral("Nome, CodRubrica")); break;
    case Sort::NOrdem: q.orderBy(QStringLiteral("NOrdem, Nome, CodRubrica")); break;
    case Sort::Despesa: q.orderBy(QStringLiteral("COALESCE(DESPESA, 0) DESC, Nome, CodRubrica")); break;
    case Sort::Receita: q.orderBy(QStringLiteral("COALESCE(RECEITA, 0) DESC, Nome, CodRubrica")); break;
    case Sort::Irs: q.orderBy(QStringLiteral("COALESCE(IRS, 0) DESC, Nome, CodRubrica")); break;
    }
    const auto mark = [](bool on) { return on ? QStringLiteral("X") : QString(); };
    std::vector<QStringList> out;
    db.forEach(q.sql(db.dialect()), q.params(), [&](const db::Row& r) {
        out.push_back({QString::number(r.integer(u"CodRubrica")), r.text(u"Nome"),
                       r.isNull(u"NOrdem") ? QString() : QString::number(r.integer(u"NOrdem")),
                       mark(r.boolean(u"DESPESA")), mark(r.boolean(u"RECEITA")), mark(r.boolean(u"IRS"))});
        return true;
    });
    return out;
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
    if (const records::Refusal r = records::LookupRecord::checkName(db, rubricas(), form.nome, form.codRubrica))
        return r;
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
    return records::LookupRecord::save(session, rubricas(), mode, form.codRubrica, form.nome, moreColumns(form));
}

} // namespace lumiro::entities
