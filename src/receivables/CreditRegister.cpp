/*
 * Builds the credits register's column set once and turns a register filter into its list query.
 * The columns read credits with the payer's name from a left join, select and sort each visible
 * column by the same expression, and total the value and balance columns. The query always
 * restricts to one condominium and adds bounds for dates and payer only when the filter sets them.
 */
#include "CreditRegister.h"

#include "core/TextIds.h"

namespace lumiro::receivables {

namespace {
namespace FILE_LOCAL {

// Widths in pixels, from the register's twips (15 to a pixel).
constexpr int px(int twips)
{
    // Integer division truncates, so px(800) is 53, px(1200) is 80, px(2640) is 176 and px(300) is
    // 20.
    return twips / 15;
}

} // namespace FILE_LOCAL
} // namespace

// The columns are a function-local static, built on the first call; every later call returns the
// same object.
const lists::Columns& creditRegister()
{
    using lists::Cell;
    using FILE_LOCAL::px;
    constexpr Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Each select expression is reused as its column's order, so a column sorts by exactly what it
    // shows.
    static const QString numero = QStringLiteral("TCredito.NCredito");
    static const QString data = QStringLiteral("TCredito.Data");
    static const QString fraccao = QStringLiteral("TCredito.CodFraccao");
    static const QString pagador = QStringLiteral("TPagador.Nome");
    static const QString valor = QStringLiteral("TCredito.Valor");
    static const QString credito = QStringLiteral("TCredito.Credito");
    static const QString descricao = QStringLiteral("TCredito.Descricao");
    // The first column carries only the key and has no caption or width. The last has neither
    // select nor caption. Value and balance are the two columns with totals, and the register
    // opens sorted by number, newest first.
    static const lists::Columns t{
        .from = QStringLiteral("TCredito"),
        .lookups = {{QStringLiteral("LEFT JOIN TPagador ON TPagador.CodPagador = TCredito.CodPagador"),
                     QStringLiteral("TPagador")}},
        .key = {QStringLiteral("TCredito.CodCredito")},
        .columns = {{.select = QStringLiteral("TCredito.CodCredito"), .cell = Cell::Integer},
                    {.caption = txt::Numero, .width = px(800), .alignment = left, .select = numero,
                     .cell = Cell::Integer, .order = {numero}, .descending = true},
                    {.caption = txt::Data, .width = px(1200), .alignment = Qt::AlignCenter, .select = data,
                     .cell = Cell::Date, .order = {data}, .descending = true},
                    {.caption = txt::Frac, .width = px(500), .alignment = Qt::AlignCenter, .select = fraccao,
                     .cell = Cell::Trimmed, .order = {fraccao}},
                    {.caption = txt::Condomino, .width = px(3200), .alignment = left, .select = pagador,
                     .order = {pagador}},
                    {.caption = txt::Valor, .width = px(1200), .alignment = right, .select = valor,
                     .cell = Cell::TypedAmount, .order = {valor}, .total = true},
                    {.caption = txt::EmCredito, .width = px(1200), .alignment = right, .select = credito,
                     .cell = Cell::Amount, .order = {credito}, .total = true},
                    {.caption = txt::Descricao_10696, .width = px(2640), .alignment = left, .select = descricao,
                     .cell = Cell::OneLine, .order = {descricao}},
                    {.width = px(300), .alignment = Qt::AlignCenter, .cell = Cell::Mark}},
        .sortColumn = CreditosNumero,
    };
    return t;
}

lists::ListQuery creditRegisterQuery(const CreditRegisterFilter& filter)
{
    lists::ListQuery q = creditRegister().query();
    // The code is trimmed before binding, so blanks around the filter's code do not reach the
    // comparison.
    q.where(QStringLiteral("TCredito.CodCondominio = ?"), {filter.condominio.trimmed()});
    // A null date leaves that end open. Both bounds are inclusive, so de equal to ate lists that
    // one day's credits.
    if (filter.de.isValid())
        q.where(QStringLiteral("TCredito.Data >= ?"), {filter.de});
    if (filter.ate.isValid())
        q.where(QStringLiteral("TCredito.Data <= ?"), {filter.ate});
    // Zero, or any value not above zero, lists the credits of every payer.
    if (filter.codPagador > 0)
        q.where(QStringLiteral("TCredito.CodPagador = ?"), {filter.codPagador});
    return q;
}

} // namespace lumiro::receivables
