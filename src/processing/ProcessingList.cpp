/*
 * Builds the processing maintenance list from a static column table over TProcessamento joined to
 * TCondominio. processingListQuery starts from the table's own query for the filter and narrows it
 * to each condominium's current exercise. periodicRow decides from a row's hidden month cell
 * whether the row belongs to a periodic run. condominiumItem looks up the text the deletion
 * window's combo shows for a condominium.
 */
#include "ProcessingList.h"

#include "core/Dates.h"
#include "core/TextIds.h"

namespace lumiro::processing {

const lists::Columns& processingList()
{
    using lists::Cell;
    // Built once on first call; the table below is also static, so every call returns the same
    // reference.
    static const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // Widths are written as a number divided by 15 with integer division, so 1000 / 15 gives 66
    // and 4200 / 15 gives 280.
    static const lists::Columns t{
        .from = QStringLiteral("TProcessamento p LEFT JOIN TCondominio c ON p.CodCondominio = c.CodCondominio"),
        .key = {QStringLiteral("p.CodProcessamento")},
        .columns = {{.select = QStringLiteral("p.CodProcessamento"), .cell = Cell::Integer},
                    {.caption = txt::Data, .width = 1000 / 15, .alignment = left, .select = QStringLiteral("p.Data"),
                     .cell = Cell::Date, .order = {QStringLiteral("p.Data")}, .fits = QStringLiteral("00-00-0000")},
                    {.caption = txt::Processamento, .width = 4200 / 15, .alignment = left,
                     .select = QStringLiteral("p.Descricao"), .cell = Cell::OneLine,
                     .order = {QStringLiteral("p.Descricao")}},
                    {.caption = txt::Condom, .width = 700 / 15, .alignment = left,
                     .select = QStringLiteral("p.CodCondominio"), .order = {QStringLiteral("p.CodCondominio")},
                     .fits = QStringLiteral("XXXXX")},
                    {.caption = txt::Valor, .width = 1000 / 15, .alignment = Qt::AlignRight | Qt::AlignVCenter,
                     .select = QStringLiteral("p.Valor"), .cell = Cell::TypedAmount, .order = {QStringLiteral("p.Valor")},
                     .fits = QStringLiteral("999.999,99")},
                    {.select = QStringLiteral("p.Mes"), .cell = Cell::Integer},
                    {.select = QStringLiteral("p.Ano"), .cell = Cell::Integer}},
        .fields = {{txt::Processamento, QStringLiteral("p.Descricao"), QString()},
                   {txt::Condominio, QStringLiteral("p.CodCondominio"), QString()}},
        .sortColumn = ListaData,
    };
    return t;
}

lists::ListQuery processingListQuery(const lists::Filter& filter)
{
    // The filter's own conditions come from the column table. Because of the LEFT JOIN, a
    // processing whose condominium is not stored has a NULL c.Exercicio, the comparison below is
    // not true, and the row is left out.
    lists::ListQuery q = processingList().query(filter);
    // The exercise is text in the processing and a number in the condominium.
    q.where(QStringLiteral("p.Exercicio = CAST(c.Exercicio AS TEXT)"), {});
    return q;
}

bool periodicRow(const QString& mesCell)
{
    const QString mes = mesCell.trimmed();
    // Whitespace is dropped first, so " 0 " counts as no month while " 5" counts as month 5.
    return !mes.isEmpty() && mes != QLatin1String("0");
}

QString condominiumItem(db::Database& db, const QString& codCondominio)
{
    const auto row = db.queryOne(QStringLiteral("SELECT CodCondominio, Nome FROM TCondominio WHERE CodCondominio = ?"),
                                 {codCondominio.trimmed()});
    // The code is trimmed but the name is kept as stored, so code "12 " with name "Alfa" gives "12
    // - Alfa"; no matching row gives an empty string.
    return row ? row->text(u"CodCondominio").trimmed() + QStringLiteral(" - ") + row->text(u"Nome") : QString();
}

} // namespace lumiro::processing
