/*
 * Reads a condominium's zones and fractions with their weights, and splits an amount first between
 * the chosen zone cells of a grid and then over one zone's fractions, each share rounded to cents
 * on its own through budgetShare. The SplitKey picks the weight used: per-mille, the equal-share
 * weight (the zone's stored count, or 1 per fraction), or one of the two auxiliary fields. The
 * grid cells are plain text. cellsTotal and correctFirstCell read the cells back through kZoneCell
 * so the rounding difference can be absorbed. Once rows are written, the two recompute functions
 * re-sum the stored values into TOrcamento. holdCondominiumOf holds the condominium's row as the
 * first step, before the budget's row described by budgetRow.
 */
#include "ZoneSplit.h"

#include "budgets/BudgetContext.h"
#include "budgets/BudgetRules.h"

#include "core/HeldRows.h"
#include "core/RecordWriter.h"
#include "core/TextIds.h"

namespace lumiro::budgets {

namespace {

// The cell of a zone whose chosen zones weigh nothing.
const QString kZeroShare = QStringLiteral("0,00");

// NFraccoes is an integer count. It becomes Money units so that it can serve as a weight like the
// other fields.
SplitZone zoneOf(const db::Row& r)
{
    SplitZone z;
    z.codZona = r.integer(u"CodZona");
    z.nome = r.text(u"Nome");
    z.permilagem = r.money(u"Permilagem");
    z.nFraccoes = Money::fromUnits(r.integer(u"NFraccoes"));
    z.permAux1 = r.money(u"PermilagemAux1");
    z.permAux2 = r.money(u"PermilagemAux2");
    return z;
}

// The trailing space lets each caller append its own WHERE clause directly.
const QString kZoneColumns =
    QStringLiteral("SELECT CodZona, Nome, Permilagem, NFraccoes, PermilagemAux1, PermilagemAux2 FROM TZona ");

// Rounding is half-to-even at two decimals, so a stored sum of 10.125 is written as 10.12.
Money sumOf(db::Database& db, const QString& sql, std::int64_t codOrcamento)
{
    // A Null sum is 0.
    return db.scalar(sql, {codOrcamento}).toMoney().roundHalfEven(2);
}

} // namespace

// PermAux2, and any value outside the four enumerators, reaches the "B" after the switch.
QString keyLetter(SplitKey key)
{
    switch (key) {
    case SplitKey::Proporcional: return QStringLiteral("P");
    case SplitKey::Equitativa: return QStringLiteral("E");
    case SplitKey::PermAux1: return QStringLiteral("A");
    case SplitKey::PermAux2: break;
    }
    return QStringLiteral("B");
}

// Trimmed and upper-cased, so " p" reads as Proporcional. Any other text, the empty string
// included, reads as PermAux2.
SplitKey keyOfLetter(const QString& letter)
{
    const QString l = letter.trimmed().toUpper();
    if (l == QLatin1String("P"))
        return SplitKey::Proporcional;
    if (l == QLatin1String("E"))
        return SplitKey::Equitativa;
    if (l == QLatin1String("A"))
        return SplitKey::PermAux1;
    return SplitKey::PermAux2;
}

QString assignmentLetter(bool automatic)
{
    return automatic ? QStringLiteral("A") : QStringLiteral("M");
}

// Equal shares between zones use the stored NFraccoes, not the number of fraction rows the zone
// actually has.
Money SplitZone::weight(SplitKey key) const
{
    switch (key) {
    case SplitKey::Proporcional: return permilagem;
    case SplitKey::Equitativa: return nFraccoes;
    case SplitKey::PermAux1: return permAux1;
    case SplitKey::PermAux2: break;
    }
    return permAux2;
}

// A weight of 1 per fraction, matched by zoneFractionShares dividing by fractions.size() for this
// key.
Money SplitFraction::weight(SplitKey key) const
{
    switch (key) {
    case SplitKey::Proporcional: return permilagem;
    case SplitKey::Equitativa: return Money::fromUnits(1);
    case SplitKey::PermAux1: return permAux1;
    case SplitKey::PermAux2: break;
    }
    return permAux2;
}

std::vector<SplitZone> splitZones(db::Database& db, const QString& codCondominio)
{
    std::vector<SplitZone> zones;
    // Ordered by CodZona, so zones[i] matches cells[i] in splitOverZones and in the grids built
    // from this list.
    db.forEach(kZoneColumns + QStringLiteral("WHERE CodCondominio = ? ORDER BY CodZona"), {codCondominio.trimmed()},
               [&zones](const db::Row& r) {
                   zones.push_back(zoneOf(r));
                   return true;
               });
    return zones;
}

std::optional<SplitZone> splitZone(db::Database& db, const QString& codCondominio, std::int64_t codZona)
{
    const auto row = db.queryOne(kZoneColumns + QStringLiteral("WHERE CodZona = ? AND CodCondominio = ?"),
                                 {codZona, codCondominio.trimmed()});
    // nullopt also when the zone exists but belongs to another condominium.
    if (!row)
        return std::nullopt;
    return zoneOf(*row);
}

std::vector<SplitFraction> fractionsOfZone(db::Database& db, const QString& codCondominio, std::int64_t codZona)
{
    std::vector<SplitFraction> fractions;
    db.forEach(QStringLiteral("SELECT CodFraccao, Nome, Permilagem, PermilagemAux1, PermilagemAux2 FROM TFraccao "
                              "WHERE CodZona = ? AND CodCondominio = ? ORDER BY CodFraccao"),
               {codZona, codCondominio.trimmed()}, [&fractions](const db::Row& r) {
                   fractions.push_back({r.text(u"CodFraccao"), r.text(u"Nome"), r.money(u"Permilagem"),
                                        r.money(u"PermilagemAux1"), r.money(u"PermilagemAux2")});
                   return true;
               });
    return fractions;
}

QString chosenMark()
{
    return QStringLiteral("X");
}

// Two passes: the first sums the weights of the non-empty cells, the second overwrites each
// non-empty cell. A cell holding "X" or an amount both count as chosen. The loops stop at the
// shorter of zones and cells. Example: chosen zones of 600 and 400 per mille with a value of 100
// divide by 1000, so the cells take shares in the ratio 600:400.
void splitOverZones(const std::vector<SplitZone>& zones, QStringList& cells, Money value, SplitKey key)
{
    Money divisor;
    for (std::size_t i = 0; i < zones.size() && int(i) < cells.size(); ++i)
        if (!cells[int(i)].trimmed().isEmpty())
            divisor += zones[i].weight(key);
    for (std::size_t i = 0; i < zones.size() && int(i) < cells.size(); ++i) {
        QString& cell = cells[int(i)];
        if (cell.trimmed().isEmpty())
            continue;
        // Empty cells keep their empty text, so the set of chosen zones survives a second split.
        cell = divisor.isZero() ? kZeroShare : centsText(budgetShare(value, zones[i].weight(key), divisor));
    }
}

// Unreadable cells are not summed. Only the index of the first one is kept, so a caller can point
// at it.
CellsTotal cellsTotal(const QStringList& cells)
{
    CellsTotal t;
    for (int i = 0; i < cells.size(); ++i) {
        if (cells[i].trimmed().isEmpty())
            continue;
        const std::optional<Money> v = kZoneCell.read(cells[i]);
        if (!v) {
            if (t.unreadable < 0)
                t.unreadable = i;
            continue;
        }
        if (t.firstNumeric < 0)
            t.firstNumeric = i;
        t.sum += *v;
    }
    return t;
}

// Example: cells 33,33, 33,33 and 33,33 with a value of 100 sum to 99,99. The first cell becomes
// 33,33 - (99,99 - 100) = 33,34.
bool correctFirstCell(QStringList& cells, Money value)
{
    const CellsTotal t = cellsTotal(cells);
    if (!t.anyNumeric())
        return false;
    QString& first = cells[t.firstNumeric];
    // The read cannot fail here, because cellsTotal only sets firstNumeric for a cell that read.
    first = plainText(*kZoneCell.read(first) - (t.sum - value));
    return true;
}

// Example: equal shares of 100 over 4 fractions divide by 4, so each fraction gets
// budgetShare(100, 1, 4). With other keys, a zone of 500 per mille gives a fraction of 100 its
// 100/500 of the value. The shares add up to the value only when the fractions' weights sum to the
// zone's own field.
std::vector<Money> zoneFractionShares(const SplitZone& zone, const std::vector<SplitFraction>& fractions, Money value,
                                      SplitKey key)
{
    // Equal shares divide by the zone's fractions as they are, the other
    // keys by the zone's own field.
    const Money divisor =
        key == SplitKey::Equitativa ? Money::fromUnits(std::int64_t(fractions.size())) : zone.weight(key);
    std::vector<Money> shares;
    shares.reserve(fractions.size());
    for (const SplitFraction& f : fractions)
        shares.push_back(budgetShare(value, f.weight(key), divisor));
    return shares;
}

// In SQL, a heading whose Pagamento is Null matches neither condition and counts in neither total.
void recomputeHeadingTotals(db::Database& db, std::int64_t codOrcamento)
{
    const Money prop = sumOf(
        db, QStringLiteral("SELECT SUM(Valor) FROM TOrcRubrica WHERE Pagamento <> 'E' AND CodOrcamento = ?"), codOrcamento);
    const Money equit = sumOf(
        db, QStringLiteral("SELECT SUM(Valor) FROM TOrcRubrica WHERE Pagamento = 'E' AND CodOrcamento = ?"), codOrcamento);
    db.exec(QStringLiteral("UPDATE TOrcamento SET ValProp = ?, ValEquit = ? WHERE CodOrcamento = ?"),
            {prop, equit, codOrcamento});
}

// As with headings, a zone whose PagamentoFR is Null counts in neither reserve-fund total.
void recomputeReserveTotals(db::Database& db, std::int64_t codOrcamento)
{
    const Money prop = sumOf(
        db, QStringLiteral("SELECT SUM(ValorFR) FROM TOrcZona WHERE PagamentoFR <> 'E' AND CodOrcamento = ?"), codOrcamento);
    const Money equit = sumOf(
        db, QStringLiteral("SELECT SUM(ValorFR) FROM TOrcZona WHERE PagamentoFR = 'E' AND CodOrcamento = ?"), codOrcamento);
    db.exec(QStringLiteral("UPDATE TOrcamento SET ValFRProp = ?, ValFREquit = ? WHERE CodOrcamento = ?"),
            {prop, equit, codOrcamento});
}

const records::RowTable& budgetRow()
{
    // A function-local static, built on the first call, so rightsKey() is read once for the
    // process.
    static const records::RowTable table{.rightsKey = rightsKey(),
                                         .table = QStringLiteral("TOrcamento"),
                                         .keyColumn = QStringLiteral("CodOrcamento"),
                                         .missingText = txt::OrcamentoInexistente};
    return table;
}

records::FirstAnswer holdCondominiumOf(db::Database& db, const QString& codCondominio)
{
    // Nothing is answered, so the write goes on to its next step.
    records::holdCondominium(db, codCondominio);
    return {};
}

records::FirstAnswer holdCondominiumOf(db::Database& db, std::int64_t codOrcamento)
{
    // The code is read first so that the condominium's row is held before the budget's.
    const db::Value cod =
        db.scalar(QStringLiteral("SELECT CodCondominio FROM TOrcamento WHERE CodOrcamento = ?"), {codOrcamento});
    // A budget that is gone yields Null, and nothing is held here.
    if (!cod.isNull())
        records::holdCondominium(db, cod.toText());
    return {};
}

} // namespace lumiro::budgets
