/*
 * Lists a condominium's fractions as grid rows, sorts them, spreads a typed total over the marked
 * rows and splits each row's amount between owner and tenant. Amounts travel as texts through
 * kAmountCell: readAmount turns a grid cell or the total box into Money, and amountText writes
 * Money back as a cell. repartirValores reads the total, reads fresh weights from TFraccao and
 * writes each marked row's valor. fractionPayers, payerShares and noticeAmount then take a row's
 * amount to the amounts of single notices. Every query in this file is a SELECT.
 */
#include "OneOffDistribution.h"

#include "core/TextCompare.h"

#include <algorithm>
#include <map>

namespace lumiro::processing::oneoff {

namespace {

namespace FILE_LOCAL {
// A Null column becomes nullopt rather than a zero amount, so an unset percentage stays distinct
// from 0 in payerShares.
std::optional<Money> optionalMoney(const db::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional<Money>(v.toMoney());
}

// A Null key becomes nullopt, which later marks a side with no payer.
std::optional<std::int64_t> optionalKey(const db::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional<std::int64_t>(v.toInt());
}
} // namespace FILE_LOCAL

// Maps the column numbers used by sortRows to cells: 0 zone, 1 fraction, 2 name, 3 weight, 4
// amount. Any other column yields an empty text, so every row compares equal and the stable sort
// keeps the order.
QString cell(const GridRow& row, int column)
{
    switch (column) {
    case 0: return row.zona;
    case 1: return row.codFraccao;
    case 2: return row.nome;
    case 3: return row.peso;
    case 4: return row.valor;
    default: return QString();
    }
}

// A cell as a number, for the generic order.
std::optional<Money> numeric(const QString& text)
{
    // A blank cell gives nullopt instead of reading as zero, so blank cells fall back to the text
    // comparison in sortRows.
    return text.trimmed().isEmpty() ? std::nullopt : readAmount(text);
}

} // namespace

QString weightColumn(Base base)
{
    // Only the two auxiliary bases name their own columns; Proporcional and Equitativa both fall
    // through to Permilagem.
    switch (base) {
    case Base::PermAux1: return QStringLiteral("PermilagemAux1");
    case Base::PermAux2: return QStringLiteral("PermilagemAux2");
    case Base::Proporcional:
    case Base::Equitativa: break;
    }
    return QStringLiteral("Permilagem");
}

Money gridShare(Money total, Money weight, Money sum)
{
    return money::share(total, weight, sum, money::Rounding::HalfEven);
}

QStringList zoneNames(db::Database& db, const QString& codCondominio)
{
    QStringList names;
    // Zones come in CodZona order, so the box lists them in the order they were created, not by
    // name.
    db.forEach(QStringLiteral("SELECT Nome FROM TZona WHERE CodCondominio = ? ORDER BY CodZona"), {codCondominio},
               [&names](const db::Row& r) {
                   names << r.text(u"Nome");
                   return true;
               });
    return names;
}

std::optional<std::int64_t> zoneCode(db::Database& db, const QString& codCondominio, const QString& nome)
{
    // When two zones share a name, ORDER BY CodZona with a limit of 1 picks the one with the
    // lowest code. The name is trimmed before the lookup.
    const auto row = db.queryOne(QStringLiteral("SELECT CodZona FROM TZona WHERE Nome = ? AND CodCondominio = ? "
                                                "ORDER BY CodZona")
                                     + db.dialect().limit(1),
                                 {nome.trimmed(), codCondominio});
    return row ? std::optional<std::int64_t>(row->integer(u"CodZona")) : std::nullopt;
}

std::vector<GridRow> fractionRows(db::Database& db, const QString& codCondominio, std::optional<std::int64_t> codZona,
                                  Base base)
{
    // The weight column cannot be a bound parameter, so it is spliced in from weightColumn. That
    // function only ever returns one of three fixed column names.
    QString sql = QStringLiteral("SELECT z.Nome AS Zona, f.CodFraccao, f.Nome, f.%1 AS Peso FROM TFraccao f "
                                 "LEFT JOIN TZona z ON z.CodZona = f.CodZona WHERE f.CodCondominio = ?")
                      .arg(weightColumn(base));
    db::Params params{codCondominio};
    // The zone filter must be appended before the ORDER BY clause added below.
    if (codZona) {
        sql += QStringLiteral(" AND f.CodZona = ?");
        params.push_back(*codZona);
    }
    // Jet's order: fractions without zone first, on both engines.
    sql += QStringLiteral(" ORDER BY CASE WHEN z.Nome IS NULL THEN 0 ELSE 1 END, z.Nome, f.CodFraccao");
    std::vector<GridRow> rows;
    db.forEach(sql, params, [&rows](const db::Row& r) {
        GridRow row;
        row.zona = r.text(u"Zona");
        row.codFraccao = r.text(u"CodFraccao");
        row.nome = r.text(u"Nome");
        // A Null weight stays an empty cell, not "0", so the weight column can tell unset from
        // zero.
        row.peso = r.isNull(u"Peso") ? QString() : amountText(r.money(u"Peso"));
        // Every listed fraction starts marked, so a total spread right after loading covers the
        // whole grid.
        row.marcado = true;
        rows.push_back(row);
        return true;
    });
    return rows;
}

void sortRows(std::vector<GridRow>& rows, int column)
{
    // A stable sort keeps equal rows in their previous order. Numbers compare as numbers only when
    // both cells read: "9" sorts before "10", but "9" against "abc" is compared as text.
    std::stable_sort(rows.begin(), rows.end(), [column](const GridRow& a, const GridRow& b) {
        const QString ta = cell(a, column);
        const QString tb = cell(b, column);
        const auto na = numeric(ta);
        const auto nb = numeric(tb);
        if (na && nb)
            return *na < *nb;
        return text::compare(ta, tb) < 0;
    });
}

std::optional<Money> readAmount(const QString& text)
{
    return kAmountCell.read(text);
}

QString amountText(Money amount)
{
    return kAmountCell.shown(amount);
}

void repartirValores(db::Database& db, const QString& codCondominio, Base base, const QString& total,
                     std::vector<GridRow>& rows)
{
    const std::optional<Money> t = readAmount(total);
    // A blank total or one that does not read leaves every row unchanged.
    if (total.trimmed().isEmpty() || !t)
        return;
    const bool weighted = base != Base::Equitativa;
    // The weights of the condominium's fractions, read afresh.
    std::map<QString, Money> weights;
    if (weighted)
        db.forEach(QStringLiteral("SELECT CodFraccao, %1 AS Peso FROM TFraccao WHERE CodCondominio = ?").arg(weightColumn(base)),
                   {codCondominio}, [&weights](const db::Row& r) {
                       // A Null weight counts as 0 here, and a fraction missing from this map also
                       // weighs 0 through weightOf.
                       weights[r.text(u"CodFraccao")] = r.isNull(u"Peso") ? Money() : r.money(u"Peso");
                       return true;
                   });
    auto weightOf = [&weights](const GridRow& row) {
        const auto w = weights.find(row.codFraccao);
        return w == weights.end() ? Money() : w->second;
    };
    // The first pass counts the marked rows and sums their weights. The second pass needs both
    // values before it can write any share.
    std::int64_t n = 0;
    Money sum;
    for (const GridRow& row : rows) {
        if (!row.marcado)
            continue;
        ++n;
        if (weighted)
            sum += weightOf(row);
    }
    for (GridRow& row : rows) {
        if (!row.marcado)
            continue;
        // With a weighted base whose marked weights sum to 0, each marked row gets a literal
        // "0,00" and no division is made.
        if (weighted && sum.isZero())
            row.valor = QStringLiteral("0,00");
        else if (weighted)
            row.valor = amountText(gridShare(*t, weightOf(row), sum));
        else
            row.valor = amountText(gridShare(*t, Money::fromUnits(1), Money::fromUnits(n)));
    }
}

int firstUnreadableAmount(const std::vector<GridRow>& rows)
{
    for (int i = 0; i < int(rows.size()); ++i) {
        const QString& v = rows[std::size_t(i)].valor;
        // Blank cells are allowed; only a non-blank text that does not read is reported.
        if (!v.trimmed().isEmpty() && !readAmount(v))
            return i;
    }
    return -1;
}

Money gridSum(const std::vector<GridRow>& rows)
{
    Money sum;
    for (const GridRow& row : rows)
        if (!row.valor.trimmed().isEmpty())
            sum += readAmount(row.valor).value_or(Money());
    return sum;
}

std::optional<FractionPayers> fractionPayers(db::Database& db, const QString& codCondominio, const QString& codFraccao)
{
    const auto r = db.queryOne(QStringLiteral("SELECT CodZona, CodProprietario, CodInquilino, PercOrc_Prop, PercFr_Prop, "
                                              "PercSeg_Prop, PercExtr_Prop FROM TFraccao WHERE CodFraccao = ? AND "
                                              "CodCondominio = ?"),
                               {codFraccao, codCondominio});
    if (!r)
        return std::nullopt;
    // Each Null column becomes nullopt: no zone, no owner, no tenant, or an unset percentage.
    return FractionPayers{FILE_LOCAL::optionalKey((*r)[u"CodZona"]),
                          FILE_LOCAL::optionalKey((*r)[u"CodProprietario"]),
                          FILE_LOCAL::optionalKey((*r)[u"CodInquilino"]),
                          FILE_LOCAL::optionalMoney((*r)[u"PercOrc_Prop"]),
                          FILE_LOCAL::optionalMoney((*r)[u"PercFr_Prop"]),
                          FILE_LOCAL::optionalMoney((*r)[u"PercSeg_Prop"]),
                          FILE_LOCAL::optionalMoney((*r)[u"PercExtr_Prop"])};
}

std::vector<PayerShare> payerShares(const FractionPayers& f, TipoProcessamento tipo, bool spread)
{
    // The extraordinary percentage is the default. When the charge is not spread, the budget,
    // reserve-fund and insurance kinds replace it with their own percentage.
    std::optional<Money> p = f.percExtrProp;
    if (!spread) {
        switch (tipo) {
        case TipoProcessamento::Orcamento: p = f.percOrcProp; break;
        case TipoProcessamento::FundoReserva: p = f.percFrProp; break;
        case TipoProcessamento::Seguro: p = f.percSegProp; break;
        default: break;
        }
    }
    const Money whole = Money::fromUnits(100);
    if (!p || p->isZero())
        return {{Side::Tenant, f.inquilino, whole}};
    if (*p == whole)
        return {{Side::Owner, f.proprietario, whole}};
    // Example with P = 60: the owner gets 60 and the tenant gets 40. A side with no payer still
    // gets its share, with an empty codPagador.
    return {{Side::Owner, f.proprietario, *p}, {Side::Tenant, f.inquilino, whole - *p}};
}

Money noticeAmount(Money amount, Money percentage, std::optional<int> months)
{
    // Issued once, 1000 at 30 % gives 1000 × 30 ÷ 100 = 300,00.
    if (!months)
        return money::share(amount, percentage, Money::fromUnits(100), money::Rounding::HalfEven);
    const int n = *months > 0 ? *months : 1;
    // Spread over 3 months, 1000 at 30 % gives 1000 × 30 ÷ 300 = 100,00 per month. Zero or
    // negative months are treated as 1.
    return money::share(amount, percentage, Money::fromUnits(100 * std::int64_t(n)), money::Rounding::HalfAway);
}

} // namespace lumiro::processing::oneoff
