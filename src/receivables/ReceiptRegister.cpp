/*
 * Builds the receipts register's column set once and turns the window's filter into a query over
 * it; a separate lookup fills the payer box. receiptRegisterQuery starts from the columns' own
 * query and adds one bound condition per filter value that is set. The condominium is always
 * filtered, while the dates and the payer narrow the list only when given. pagadoresComRecibos
 * reads the database directly and does not use the column set.
 */
#include "ReceiptRegister.h"

#include "core/TextIds.h"

namespace lumiro::receivables {

namespace {

// Widths in pixels, from the register's twips (15 to a pixel).
constexpr int registerPx(int twips)
{
    // Integer division truncates: 900 twips give 60 pixels, and 550 give 36 rather than 36.67.
    return twips / 15;
}

} // namespace

const lists::Columns& receiptRegister()
{
    using lists::Cell;
    constexpr Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    static const QString numero = QStringLiteral("TRecibo.NRecibo");
    static const QString data = QStringLiteral("TRecibo.Data");
    static const QString pagador = QStringLiteral("TPagador.Nome");
    static const QString valor = QStringLiteral("TRecibo.Valor");
    // Built on the first call and shared through the returned reference. The first column selects
    // CodRecibo with no caption, so each row carries the receipt's key for opening its record.
    // Only the value column is totalled.
    static const lists::Columns t{
        .from = QStringLiteral("TRecibo"),
        .lookups = {{QStringLiteral("LEFT JOIN TPagador ON TPagador.CodPagador = TRecibo.CodPagador"),
                     QStringLiteral("TPagador")}},
        .key = {QStringLiteral("TRecibo.CodRecibo")},
        .columns = {{.select = QStringLiteral("TRecibo.CodRecibo"), .cell = Cell::Integer},
                    {.caption = txt::NRecibo, .width = registerPx(900), .alignment = left, .select = numero,
                     .cell = Cell::Integer, .order = {numero}, .descending = true},
                    {.caption = txt::Data, .width = registerPx(1100), .alignment = Qt::AlignCenter, .select = data,
                     .cell = Cell::Date, .order = {data}, .descending = true},
                    {.caption = txt::Pagador, .width = registerPx(5000), .alignment = left, .select = pagador,
                     .order = {pagador}},
                    {.caption = txt::Valor, .width = registerPx(1200), .alignment = right, .select = valor,
                     .cell = Cell::TypedAmount, .order = {valor}, .total = true},
                    {.caption = txt::Imprimir, .width = registerPx(550), .alignment = Qt::AlignCenter,
                     .cell = Cell::Mark}},
        .sortColumn = RegistoNumero,
    };
    return t;
}

lists::ListQuery receiptRegisterQuery(const ReceiptRegisterFilter& filter)
{
    lists::ListQuery q = receiptRegister().query();
    // The code is trimmed before binding, so a code padded with blanks still matches. This
    // condition is added even when the code is empty.
    q.where(QStringLiteral("TRecibo.CodCondominio = ?"), {filter.condominio.trimmed()});
    if (filter.de.isValid())
        q.where(QStringLiteral("TRecibo.Data >= ?"), {filter.de});
    if (filter.ate.isValid())
        q.where(QStringLiteral("TRecibo.Data <= ?"), {filter.ate});
    // Zero or a negative key leaves the payer unfiltered.
    if (filter.codPagador > 0)
        q.where(QStringLiteral("TRecibo.CodPagador = ?"), {filter.codPagador});
    return q;
}

std::vector<banking::KeyedChoice> pagadoresComRecibos(db::Database& db, const QString& codCondominio)
{
    std::vector<banking::KeyedChoice> out;
    // The inner join drops receipts without a stored payer. DISTINCT, ordered by name and then
    // key, gives one entry per payer even when two payers share a name.
    for (const db::Row& r :
         db.query(QStringLiteral("SELECT DISTINCT TPagador.CodPagador, TPagador.Nome FROM TRecibo "
                                 "INNER JOIN TPagador ON TPagador.CodPagador = TRecibo.CodPagador "
                                 "WHERE TRecibo.CodCondominio = ? ORDER BY TPagador.Nome, TPagador.CodPagador"),
                  {codCondominio.trimmed()}))
        out.push_back({r.integer(u"CodPagador"), r.text(u"Nome")});
    return out;
}

} // namespace lumiro::receivables
