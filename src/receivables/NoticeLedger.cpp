/*
 * Declares the notices ledger's grid once, as a static column table, and builds its filtered query
 * from the ledger's boxes. noticeLedgerQuery starts from that table's own query and adds a bound
 * condition for each box that is filled in. noticeLedgerStale compares the fraction box with the
 * fractions currently listed, so the window knows when to read the list again before opening a
 * notice.
 */
#include "NoticeLedger.h"

#include "core/CondominiumChoice.h"
#include "core/TextIds.h"

namespace lumiro::receivables {

namespace {

// Widths in pixels, from the ledger's twips (15 to a pixel).
constexpr int ledgerPx(int twips)
{
    // Integer division drops the remainder. For example, 650 twips give 43 pixels and 950 give 63.
    return twips / 15;
}

} // namespace

// The entries of columns follow the NoticeLedgerColumn order: the first is the hidden key and the
// last is the mark, which has no select. sortColumn names its column by that same index.
const lists::Columns& noticeLedger()
{
    using lists::Cell;
    constexpr Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Each of these strings serves as both the column's select and its order expression.
    static const QString numero = QStringLiteral("TAviso.NAviso");
    static const QString data = QStringLiteral("TAviso.DtEmissao");
    static const QString fraccao = QStringLiteral("TAviso.CodFraccao");
    static const QString processamento = QStringLiteral("TProcessamento.Descricao");
    static const QString pagador = QStringLiteral("TPagador.Nome");
    static const QString valor = QStringLiteral("TAviso.Valor");
    static const QString debito = QStringLiteral("TAviso.Debito");
    // Built on the first call and returned by reference on every later call.
    static const lists::Columns t{
        .from = QStringLiteral("TAviso"),
        .lookups = {{QStringLiteral("LEFT JOIN TPagador ON TPagador.CodPagador = TAviso.CodPagador"),
                     QStringLiteral("TPagador")},
                    {QStringLiteral("LEFT JOIN TProcessamento ON TProcessamento.CodProcessamento = TAviso.CodProc"),
                     QStringLiteral("TProcessamento")}},
        .key = {QStringLiteral("TAviso.CodAviso")},
        .columns = {{.select = QStringLiteral("TAviso.CodAviso"), .cell = Cell::Integer},
                    {.caption = txt::Aviso, .width = ledgerPx(650), .alignment = left, .select = numero,
                     .cell = Cell::Integer, .order = {numero}, .descending = true},
                    {.caption = txt::Data, .width = ledgerPx(950), .alignment = Qt::AlignCenter, .select = data,
                     .cell = Cell::Date, .order = {data}, .descending = true},
                    {.caption = txt::Fraccao, .width = ledgerPx(620), .alignment = left, .select = fraccao,
                     .cell = Cell::Trimmed, .order = {fraccao}},
                    {.caption = txt::Processamento, .width = ledgerPx(3480), .alignment = left, .select = processamento,
                     .order = {processamento}},
                    {.caption = txt::Condomino, .width = ledgerPx(2700), .alignment = left, .select = pagador,
                     .order = {pagador}},
                    {.caption = txt::Valor, .width = ledgerPx(1000), .alignment = right, .select = valor,
                     .cell = Cell::Amount, .order = {valor}, .total = true},
                    {.caption = txt::EmDebito, .width = ledgerPx(1000), .alignment = right, .select = debito,
                     .cell = Cell::Amount, .order = {debito}, .total = true},
                    {.width = ledgerPx(400), .alignment = Qt::AlignCenter, .cell = Cell::Mark}},
        .sortColumn = LedgerNumero,
    };
    return t;
}

lists::ListQuery noticeLedgerQuery(const NoticeLedgerFilter& filter)
{
    lists::ListQuery q = noticeLedger().query();
    // The condominium condition is always added, bound trimmed.
    q.where(QStringLiteral("TAviso.CodCondominio = ?"), {filter.condominio.trimmed()});
    // The fraction is bound untrimmed because it is stored right-justified, so trimming it would
    // drop the leading spaces the stored code has.
    if (!filter.fraccao.trimmed().isEmpty())
        q.where(QStringLiteral("TAviso.CodFraccao = ?"), {filter.fraccao});
    // Both date bounds are inclusive, and each is applied only when its date is valid.
    if (filter.de.isValid())
        q.where(QStringLiteral("TAviso.DtEmissao >= ?"), {filter.de});
    if (filter.ate.isValid())
        q.where(QStringLiteral("TAviso.DtEmissao <= ?"), {filter.ate});
    // Needs no bound value. Any nonzero debit passes, negative ones included.
    if (filter.soDebito)
        q.where(QStringLiteral("TAviso.Debito <> 0"), {});
    return q;
}

bool noticeLedgerStale(const QString& fractionBoxText, const QStringList& listedFractions)
{
    // The box's fraction code is compared trimmed and case-insensitively. For example, with the
    // box "3 - x", a listed " 3" matches while "  4" makes the list stale.
    const QString filter = condominiumCode(fractionBoxText);
    if (filter.isEmpty())
        return false;
    // One row that does not match is enough. An empty list is never stale.
    for (const QString& f : listedFractions)
        if (f.trimmed().compare(filter, Qt::CaseInsensitive) != 0)
            return true;
    return false;
}

} // namespace lumiro::receivables
