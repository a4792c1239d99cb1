/*
 * Holds the grid of per-fraction shares for one budget amount: a heading's shares in TOrcFraccao,
 * or a zone's reserve-fund shares in TOrcFraccaoFR. ofHeading or ofReserveFund reads the key and
 * one row per fraction. toggle marks or clears a cell and calls recompute, which splits zoneValue_
 * over the non-empty cells by the key's weight. setCell only stores text. check compares the
 * cells' total with zoneValue_, and save rewrites Valor only for rows that already have a share
 * code, after confirming those rows still exist.
 */
#include "FractionSplit.h"

#include "budgets/BudgetContext.h"
#include "budgets/BudgetRules.h"

#include "core/RecordWriter.h"
#include "core/TextIds.h"

namespace lumiro::budgets {

namespace {

using records::Refusal;
using records::Result;

// Written to every chosen cell when the chosen weights add up to zero, which avoids a division by
// zero.
const QString kNoShare = QStringLiteral("0,00");

// A share that counts as none: empty, no amount, or under one unit.
bool underOne(const QString& cell)
{
    const std::optional<Money> v = kFractionCell.read(cell);
    return !v || v->wholeUnits() == 0;
}

} // namespace

FractionSplit FractionSplit::ofHeading(db::Database& db, const QString& codCondominio, std::int64_t codOrcamento,
                                       std::int64_t codRubrica, std::int64_t codZona, Money zoneValue)
{
    FractionSplit s;
    s.kind_ = Kind::Heading;
    s.codCondominio_ = codCondominio.trimmed();
    s.codOrcamento_ = codOrcamento;
    s.zoneValue_ = zoneValue;
    // Key and common flag come from the first matching TOrcRubrica row by CodOrcRubrica; with no
    // row, both keep their defaults.
    if (const auto heading = db.queryOne(QStringLiteral("SELECT Pagamento, Comum FROM TOrcRubrica WHERE CodOrcamento = ? "
                                                        "AND CodZona = ? AND CodRubrica = ? ORDER BY CodOrcRubrica")
                                             + db.dialect().limit(1),
                                         {codOrcamento, codZona, codRubrica})) {
        s.key_ = heading->text(u"Pagamento").trimmed().toUpper();
        s.comum_ = heading->boolean(u"Comum");
    }
    // Every fraction of the zone gets a row. A fraction with no share row keeps codShare 0 and an
    // empty cell, so save never writes it.
    for (const SplitFraction& f : fractionsOfZone(db, codCondominio, codZona)) {
        FractionShareRow row{f.codFraccao, f.nome, f.permilagem, f.permAux1, f.permAux2, {}, 0};
        if (const auto share = db.queryOne(QStringLiteral("SELECT CodOrcFraccao, Valor FROM TOrcFraccao WHERE CodFraccao = ? "
                                                          "AND CodZona = ? AND CodOrcamento = ? AND CodRubrica = ? "
                                                          "ORDER BY CodOrcFraccao")
                                               + db.dialect().limit(1),
                                           {f.codFraccao, codZona, codOrcamento, codRubrica})) {
            row.codShare = share->integer(u"CodOrcFraccao");
            if (!share->isNull(u"Valor"))
                row.cell = centsText(share->money(u"Valor"));
        }
        s.rows_.push_back(std::move(row));
    }
    return s;
}

// The key comes from the budget's first TOrcZona row by CodOrcZona, whatever the zone.
FractionSplit FractionSplit::ofReserveFund(db::Database& db, const QString& codCondominio, std::int64_t codOrcamento,
                                           std::int64_t codZona, Money zoneValue)
{
    FractionSplit s;
    s.kind_ = Kind::ReserveFund;
    s.codCondominio_ = codCondominio.trimmed();
    s.codOrcamento_ = codOrcamento;
    s.zoneValue_ = zoneValue;
    if (const auto zone = db.queryOne(QStringLiteral("SELECT PagamentoFR FROM TOrcZona WHERE CodOrcamento = ? "
                                                     "ORDER BY CodOrcZona")
                                          + db.dialect().limit(1),
                                      {codOrcamento})) {
        const QString key = zone->text(u"PagamentoFR").trimmed().toUpper();
        // A blank key becomes "E", and "A", "B" and "E" stay as they are; any other text becomes
        // "P", so "X" gives "P".
        s.key_ = key.isEmpty() ? QStringLiteral("E")
                 : key == QLatin1String("A") || key == QLatin1String("B") || key == QLatin1String("E")
                     ? key
                     : QStringLiteral("P");
    }
    // Unlike ofHeading, only fractions that already have a reserve-fund share row appear, and they
    // are ordered by share code.
    db.forEach(QStringLiteral("SELECT s.CodOrcFraccaoFR, s.Valor, f.CodFraccao, f.Nome, f.Permilagem, f.PermilagemAux1, "
                              "f.PermilagemAux2 FROM TOrcFraccaoFR s JOIN TFraccao f ON f.CodFraccao = s.CodFraccao "
                              "AND f.CodCondominio = ? WHERE s.CodOrcamento = ? AND s.CodZona = ? "
                              "ORDER BY s.CodOrcFraccaoFR"),
               {codCondominio.trimmed(), codOrcamento, codZona}, [&s](const db::Row& r) {
                   FractionShareRow row{r.text(u"CodFraccao"),
                                        r.text(u"Nome"),
                                        r.money(u"Permilagem"),
                                        r.money(u"PermilagemAux1"),
                                        r.money(u"PermilagemAux2"),
                                        r.isNull(u"Valor") ? QString() : centsText(r.money(u"Valor")),
                                        r.integer(u"CodOrcFraccaoFR")};
                   s.rows_.push_back(std::move(row));
                   return true;
               });
    return s;
}

// "E" and "P" both show the main permilagem.
Money FractionSplit::shownWeight(const FractionShareRow& row) const
{
    if (key_ == QLatin1String("A"))
        return row.permAux1;
    if (key_ == QLatin1String("B"))
        return row.permAux2;
    return row.permilagem;
}

int FractionSplit::keyLabelText() const
{
    return key_ == QLatin1String("E") ? txt::Equitativa : txt::Proporcional;
}

// A row outside the grid is ignored.
void FractionSplit::toggle(int row)
{
    if (row < 0 || row >= int(rows_.size()))
        return;
    QString& cell = rows_[std::size_t(row)].cell;
    // A heading's empty cell stays empty. A zero amount becomes the chosen mark, and any other
    // text is cleared.
    if (kind_ == Kind::Heading) {
        if (cell.trimmed().isEmpty())
            return;
        const std::optional<Money> v = kFractionCell.read(cell);
        cell = v && v->isZero() ? chosenMark() : QString();
    } else {
        cell = underOne(cell) ? chosenMark() : QString();
    }
    // The chosen mark is non-empty text, so the row now counts in the divisor.
    recompute();
}

// Only non-empty cells share the amount. Under "E" with zoneValue_ 90 and three non-empty cells,
// the divisor is 3 and each cell gets budgetShare(90, 1, 3). A key other than P, A or E weighs by
// permAux2.
void FractionSplit::recompute()
{
    // The weight of each key; equal shares count the chosen rows.
    const auto weight = [this](const FractionShareRow& r) {
        if (key_ == QLatin1String("P"))
            return r.permilagem;
        if (key_ == QLatin1String("A"))
            return r.permAux1;
        if (key_ == QLatin1String("E"))
            return Money::fromUnits(1);
        return r.permAux2;
    };
    Money divisor;
    for (const FractionShareRow& r : rows_)
        if (!r.cell.trimmed().isEmpty())
            divisor += weight(r);
    for (FractionShareRow& r : rows_) {
        if (r.cell.trimmed().isEmpty())
            continue;
        r.cell = divisor.isZero() ? kNoShare : centsText(budgetShare(zoneValue_, weight(r), divisor));
    }
}

// Does not recompute, so other cells keep their values until check or save reads them.
void FractionSplit::setCell(int row, const QString& text)
{
    if (row >= 0 && row < int(rows_.size()))
        rows_[std::size_t(row)].cell = text;
}

FractionSplit::Check FractionSplit::check() const
{
    Check c;
    // In a common heading every fraction must carry at least one unit, and this is tested before
    // any sum.
    if (kind_ == Kind::Heading && comum_) {
        for (const FractionShareRow& r : rows_)
            if (underOne(r.cell)) {
                c.outcome = Check::Outcome::CommonIncomplete;
                return c;
            }
    }
    QStringList cells;
    for (const FractionShareRow& r : rows_)
        cells << r.cell;
    const CellsTotal total = cellsTotal(cells);
    // A non-negative index means some cell could not be read, so no sum is reported.
    if (total.unreadable >= 0) {
        c.outcome = Check::Outcome::Unreadable;
        return c;
    }
    c.sum = total.sum;
    // The cells must add up to exactly zoneValue_; there is no tolerance.
    c.outcome = total.sum == zoneValue_ ? Check::Outcome::Agrees : Check::Outcome::Disagrees;
    return c;
}

// The table and key column follow the kind. A row with codShare 0 is never inserted, and a cell
// that cannot be read is written as zero.
Result FractionSplit::save(Session& session) const
{
    const bool heading = kind_ == Kind::Heading;
    const QString table = heading ? QStringLiteral("TOrcFraccao") : QStringLiteral("TOrcFraccaoFR");
    const QString key = heading ? QStringLiteral("CodOrcFraccao") : QStringLiteral("CodOrcFraccaoFR");
    return records::writeUnder(
        session, budgetRow(), rights::Right::Alterar, codOrcamento_,
        {.first =
             [&](db::Database& db) -> records::FirstAnswer {
                 holdCondominiumOf(db, codCondominio_);
                 // Every writer of a budget's shares holds the condominium
                 // first: a share row rewritten by another save since the
                 // grid was read is seen here, and nothing is kept.
                 for (const FractionShareRow& r : rows_)
                     if (r.codShare != 0
                         && !db.queryOne(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? AND CodOrcamento = ?")
                                             .arg(key, table),
                                         {r.codShare, codOrcamento_}))
                         return records::FirstAnswer::missing(txt::AsReparticoesDasFraccoesForamAlteradas);
                 return {};
             },
         .after = [&](db::Database& db, const db::Value&) {
             for (const FractionShareRow& r : rows_)
                 if (r.codShare != 0)
                     db.exec(QStringLiteral("UPDATE %1 SET Valor = ? WHERE %2 = ? AND CodOrcamento = ?").arg(table, key),
                             {kFractionCell.read(r.cell).value_or(Money()).roundHalfEven(2), r.codShare, codOrcamento_});
         }});
}

} // namespace lumiro::budgets
