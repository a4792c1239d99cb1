/*
 * Defines the expense and revenue browse list: the thirteen columns of its table, which columns
 * reverse their sort when clicked, the captions and date bounds of its filter, and the query built
 * from an ExpenseFilter. An ExpenseList builds its table once for revenues or expenses. clicked
 * then flips the direction of the sortable number and date columns. query adds the filter's
 * conditions to the table's own query, and an invalid date is treated as an open end.
 */
#include "ExpenseList.h"

#include "expenses/ExpenseRecords.h"

#include "core/EstadoCondominio.h"
#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::expenses {

namespace {

// Column and SQL texts are plain Latin-1 literals.
QString col(const char* name)
{
    return QString::fromLatin1(name);
}

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

// Widths in pixels, from the list's twips (15 to a pixel).
constexpr int px(int twips)
{
    // Integer division drops any remainder, so px(550) gives 36 and px(975) gives 65.
    return twips / 15;
}

lists::Columns tableOf(bool receitas)
{
    using lists::Cell;
    // The number column is whichever column colunaNumero gives for the kind, and it also acts as
    // the second sort key of the condominium column.
    const QString numero = QStringLiteral("TDespesa.") + colunaNumero(receitas);
    const QString condominio = col("TDespesa.CodCondominio");
    lists::Columns t;
    t.from = col("TDespesa INNER JOIN TFornecedor ON TFornecedor.CodFornecedor = TDespesa.CodFornecedor "
                 "INNER JOIN TRubrica ON TRubrica.CodRubrica = TDespesa.CodRubrica "
                 "INNER JOIN TCondominio ON TCondominio.CodCondominio = TDespesa.CodCondominio");
    t.key = {col("TDespesa.CodDespesa")};
    // The first column carries the key and has no caption. A width of 0 hides the IRS column for
    // expenses and the mark column for revenues, and the IRS column has no ordering for expenses.
    t.columns = {
        {.select = col("TDespesa.CodDespesa"), .cell = Cell::Integer},
        {.caption = txt::Cond, .width = px(550), .select = condominio, .cell = Cell::Trimmed,
         .order = {condominio, numero}},
        {.caption = txt::Lanc, .width = px(600), .alignment = kRight, .select = numero, .cell = Cell::Integer,
         .order = {numero}, .descending = true},
        {.caption = txt::Terceiro, .width = px(3430), .select = col("TFornecedor.Nome"),
         .order = {col("TFornecedor.Nome")}},
        {.caption = txt::Documento, .width = px(1400), .select = col("TDespesa.NDocumento"),
         .order = {col("TDespesa.NDocumento")}},
        {.caption = txt::Rubrica, .width = px(2250), .select = col("TRubrica.Nome"), .order = {col("TRubrica.Nome")}},
        {.caption = txt::Exerc, .width = px(550), .alignment = kCentre, .select = col("TDespesa.Exercicio"),
         .order = {col("TDespesa.Exercicio")}},
        {.caption = txt::DtEmis, .width = px(975), .alignment = kCentre, .select = col("TDespesa.DtDesp"),
         .cell = Cell::Date, .order = {col("TDespesa.DtDesp")}},
        {.caption = txt::DtVenc, .width = px(975), .alignment = kCentre, .select = col("TDespesa.DtVenc"),
         .cell = Cell::Date, .order = {col("TDespesa.DtVenc")}},
        {.caption = txt::DtPag, .width = px(975), .alignment = kCentre, .select = col("TDespesa.DtPag"),
         .cell = Cell::Date, .order = {col("TDespesa.DtPag")}},
        {.caption = txt::Valor, .width = px(1300), .alignment = kRight, .select = col("TDespesa.Valor"),
         .cell = Cell::Amount, .order = {col("TDespesa.Valor")}, .total = true},
        {.caption = txt::IRS, .width = receitas ? px(250) : 0, .alignment = kRight, .select = col("TDespesa.IRS"),
         .order = receitas ? QStringList{col("TDespesa.IRS")} : QStringList{},
         .text = [](const db::Value& v) { return !v.isNull() && v.toBool() ? QStringLiteral("X") : QString(); }},
        {.caption = txt::Sel, .width = receitas ? 0 : px(250), .alignment = kCentre, .cell = Cell::Mark},
    };
    // A sort column of -1 leaves no column chosen at the start.
    t.sortColumn = -1;
    return t;
}

bool flips(int column)
{
    // Only the number and the three date columns toggle their direction; other columns keep the
    // direction set in tableOf.
    return column == ListaNumero || column == ListaDtEmissao || column == ListaDtVencimento
           || column == ListaDtPagamento;
}

} // namespace

QStringList consultaCaptions(int languageOffset)
{
    return {texto(txt::Todas, languageOffset), texto(txt::Liquidadas, languageOffset),
            texto(txt::PorLiquidar, languageOffset)};
}

QDate primeiraData()
{
    return QDate(1900, 1, 1);
}

QDate ultimaData()
{
    return QDate(2999, 12, 31);
}

bool permiteOrdensTransferencia(const ExpenseFilter& filter)
{
    // Requires both a chosen condominium and the unpaid query.
    return !filter.codCondominio.trimmed().isEmpty() && filter.consulta == Consulta::PorLiquidar;
}

ExpenseList::ExpenseList(bool receitas)
    : receitas_(receitas)
    , table_(tableOf(receitas))
{
}

void ExpenseList::clicked(int column)
{
    // A click on any other column changes nothing here.
    if (flips(column))
        table_.columns[std::size_t(column)].descending = !table_.columns[std::size_t(column)].descending;
}

bool ExpenseList::descending(int column) const
{
    // at() throws std::out_of_range for a column outside the table.
    return table_.columns.at(std::size_t(column)).descending;
}

lists::ListQuery ExpenseList::query(const ExpenseFilter& filter) const
{
    lists::ListQuery q = table_.query();
    // Every query is limited to one kind of document and to active condominiums, whatever the
    // filter holds.
    q.where(QStringLiteral("TDespesa.E = ?"), {filter.receitas});
    q.where(QStringLiteral("TCondominio.Estado = ?"), {estados::code(EstadoCondominio::Activo)});
    // An invalid date on either end is replaced by the widest bound, so an empty filter covers
    // 1900 to 2999.
    q.where(QStringLiteral("TDespesa.DtDesp >= ? AND TDespesa.DtDesp <= ?"),
            {filter.de.isValid() ? filter.de : primeiraData(), filter.ate.isValid() ? filter.ate : ultimaData()});
    if (!filter.codCondominio.trimmed().isEmpty())
        q.where(QStringLiteral("TDespesa.CodCondominio = ?"), {filter.codCondominio.trimmed()});
    // A third-party key of 0 adds no condition.
    if (filter.codFornecedor != 0)
        q.where(QStringLiteral("TDespesa.CodFornecedor = ?"), {filter.codFornecedor});
    // Any query kind other than these two adds no condition on the payment date.
    if (filter.consulta == Consulta::Liquidadas)
        q.where(QStringLiteral("TDespesa.DtPag IS NOT NULL"), {});
    else if (filter.consulta == Consulta::PorLiquidar)
        q.where(QStringLiteral("TDespesa.DtPag IS NULL"), {});
    return q;
}

} // namespace lumiro::expenses
