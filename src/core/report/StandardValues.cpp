/*
 * Builds the Values that report templates read beyond a report's own data. These are the
 * page-header values, a condominium document's header and footer chosen by the settings row, the
 * name of a printed copy, and a generic listing table. GenericTable collects column headings and
 * rows, then writes them as nested "colunas" and "linhas" lists in which every cell carries its
 * column's alignment. fromWorkTables builds such a table from the "tabela1" list of work-table
 * values, keeping only the columns that hold something.
 */
#include "StandardValues.h"

#include "core/Dates.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/Database.h"
#include "core/report/WorkTables.h"

namespace lumiro::report {

Values standardValues(db::Database& db, const QString& title, const ReportContext& context)
{
    Values v;
    // The managing company's name comes from TLicenca.
    const db::Value company = db.scalar(QStringLiteral("SELECT Nome FROM TLicenca"));
    v.set(QStringLiteral("empresa"), company.toText());
    v.set(QStringLiteral("utilizador"), context.userName);
    v.set(QStringLiteral("titulo"), title);
    v.set(QStringLiteral("dataImpressao"), dates::formatDateTime(context.printedAt));
    return v;
}

void addStandardValues(db::Database& db, BuiltReport& report, const ReportContext& context)
{
    // The standard set is built first, the report's own values are merged into it, and the result
    // replaces report.values.
    Values values = standardValues(db, report.title, context);
    values.merge(report.values);
    report.values = std::move(values);
}

namespace {

// "Label: value" parts joined on one line, the empty values left out.
QString labelled(const std::vector<std::pair<QString, QString>>& parts)
{
    // Blank values drop out with their labels. For instance, {("Fax", ""), ("NIF", "123")} gives
    // "NIF: 123"; pairs are joined with three spaces, and all-blank input gives an empty string.
    QStringList shown;
    for (const auto& [label, value] : parts)
        if (!value.trimmed().isEmpty())
            shown << label.trimmed() + QStringLiteral(": ") + value.trimmed();
    return shown.join(QStringLiteral("   "));
}

} // namespace

Values documentValues(db::Database& db, const QString& codCondominio, int languageOffset)
{
    const auto t = [languageOffset](int id) { return texto(id, languageOffset); };
    const SetupRow setup = SetupRow::read(db);
    const auto company = db.queryOne(QStringLiteral("SELECT * FROM TLicenca"));
    // With no TLicenca row the name is empty, but the footer is still built.
    const QString companyName = company ? company->text(u"Nome").trimmed() : QString();
    Values v;
    QString name;
    QStringList lines;
    // The code is trimmed and upper-cased, so "l" or " L " selects the company. Any other code
    // leaves name and lines empty.
    const QString header = setup.cabCorresp().trimmed().toUpper();
    if (header == QLatin1String("L") && company) {
        name = companyName;
        lines = company->text(u"Morada").split(QLatin1Char('\n'));
        lines << labelled({{t(txt::Telefones), company->text(u"Telefone")},
                           {t(txt::Fax), company->text(u"Fax")},
                           {t(txt::Email_10848), company->text(u"Email")}})
              << labelled({{t(txt::NIF), company->isNull(u"NContribuinte") ? QString()
                                                                           : QString::number(company->integer(u"NContribuinte"))},
                           {t(txt::CapSocial), company->text(u"CapSocial")},
                           {t(txt::CRComercial), company->text(u"CRC")},
                           {t(txt::NSocioAPEGAC), company->text(u"APEGAC")}});
    } else if (header == QLatin1String("C")) {
        // The condominium code is trimmed before the lookup. With no matching row there is no
        // header.
        if (const auto c = db.queryOne(QStringLiteral("SELECT Nome, Morada, NContribuinte FROM TCondominio WHERE CodCondominio = ?"),
                                       {codCondominio.trimmed()})) {
            name = c->text(u"Nome").trimmed();
            lines = c->text(u"Morada").split(QLatin1Char('\n'));
            lines << labelled({{t(txt::NIF), c->text(u"NContribuinte")}});
        }
    }
    // Only the name decides this flag, so lines may exist while it is false when the company's
    // name is blank.
    v.set(QStringLiteral("temCabecalho"), !name.isEmpty());
    v.set(QStringLiteral("cabecalhoNome"), name);
    auto& headerLines = v.list(QStringLiteral("cabecalhoLinhas"));
    // Lines are trimmed and blank ones dropped. An address "Rua X\n\nLisboa" gives two "linha"
    // items, and an all-empty labelled line is dropped too.
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty())
            headerLines.push_back(Values().set(QStringLiteral("linha"), line.trimmed()));
    const QString footer = setup.rodapeDocumentos().trimmed();
    // The footer is the settings text, a space and the company name, trimmed. A blank settings
    // text gives an empty footer even when a company name exists.
    v.set(QStringLiteral("rodape"), footer.isEmpty() ? QString() : (footer + QLatin1Char(' ') + companyName).trimmed());
    return v;
}

QString nomeVia(int copy, int languageOffset)
{
    // Copy 0, negative numbers and anything above 4 all give an empty name.
    switch (copy) {
    case 1: return texto(txt::Original, languageOffset);
    case 2: return texto(txt::Duplicado, languageOffset);
    case 3: return texto(txt::Triplicado, languageOffset);
    case 4: return texto(txt::Quadruplicado, languageOffset);
    default: return QString();
    }
}

void GenericTable::addColumn(const QString& heading, bool rightAligned)
{
    columns_.push_back({heading, rightAligned});
}

void GenericTable::addRow(const QStringList& cells)
{
    rows_.push_back(cells);
}

void GenericTable::writeTo(Values& target) const
{
    // Both lists are cleared first, so writing twice into the same Values does not duplicate
    // columns or rows.
    auto& cols = target.list(QStringLiteral("colunas"));
    cols.clear();
    for (const Column& c : columns_) {
        Values v;
        v.set(QStringLiteral("titulo"), c.heading).set(QStringLiteral("direita"), c.right);
        cols.push_back(std::move(v));
    }
    auto& rows = target.list(QStringLiteral("linhas"));
    rows.clear();
    for (const QStringList& r : rows_) {
        Values row;
        auto& cells = row.list(QStringLiteral("celulas"));
        // Every row gets exactly one cell per column. Missing cells are padded with empty text,
        // and cells beyond the column count are dropped.
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            Values cell;
            cell.set(QStringLiteral("valor"), int(i) < r.size() ? r[qsizetype(i)] : QString());
            // The alignment is repeated in each cell, so a row template can align cells without
            // indexing the columns.
            cell.set(QStringLiteral("direita"), columns_[i].right);
            cells.push_back(std::move(cell));
        }
        rows.push_back(std::move(row));
    }
    target.set(QStringLiteral("temLinhas"), !rows_.empty());
}

GenericTable GenericTable::fromWorkTables(const Values& workValues)
{
    GenericTable table;
    // Without a "tabela1" list the table has no columns and no rows.
    const std::vector<Values>* rows = workValues.findList(QStringLiteral("tabela1"));
    if (!rows)
        return table;
    // Amount columns are aligned to the right.
    static const QStringList amounts = {QStringLiteral("Campo3"), QStringLiteral("Campo4"), QStringLiteral("Campo5"),
                                        QStringLiteral("Campo6"), QStringLiteral("Campo7"), QStringLiteral("Campo18"),
                                        QStringLiteral("Campo19"), QStringLiteral("Campo20"), QStringLiteral("Campo21")};
    QStringList used;
    for (const QString& col : WorkTables::columns(WorkTable::Tabela1)) {
        // A column is kept when any row has non-empty text in it. In amount columns "0,00" does
        // not count, so an amount column that is zero on every row is left out.
        const bool any = std::any_of(rows->begin(), rows->end(), [&](const Values& r) {
            const QString v = r.text(col);
            // The default 0 of the later amount columns is not content.
            return !v.isEmpty() && !(amounts.contains(col) && v == QLatin1String("0,00"));
        });
        if (any) {
            used << col;
            // The column's own name is the heading, and amount columns are right-aligned.
            table.addColumn(col, amounts.contains(col));
        }
    }
    for (const Values& r : *rows) {
        QStringList cells;
        // Cells follow the kept columns' order, so they line up with the headings.
        for (const QString& col : used)
            cells << r.text(col);
        table.addRow(cells);
    }
    return table;
}

} // namespace lumiro::report
