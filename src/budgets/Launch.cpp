/*
 * Reads and writes a budget's launch grid. launchRows loads the zone names, each fraction's summed
 * heading shares, and the first reserve-fund share for each fraction and zone. It then lists the
 * condominium's fractions, showing those shares for automatic fractions and the stored quotas for
 * the others. lancarValores writes the grid back through records::writeUnder. In the check step it
 * holds every row's fraction before anything is written, and afterwards it updates each fraction's
 * two quotas and sets the budget's ValLancado.
 */
#include "Launch.h"

#include "budgets/BudgetContext.h"
#include "budgets/BudgetRules.h"
#include "budgets/ZoneSplit.h"

#include "core/RecordWriter.h"
#include "core/TextIds.h"

#include <QHash>
#include <QPair>

namespace lumiro::budgets {

namespace {

using records::Refusal;
using records::Result;

// Refusal::composed takes a field to point at. The launch has no field to focus, so this enum has
// None as its only value.
enum class LaunchField { None };

bool automatic(const QString& mode)
{
    // Case and surrounding blanks are ignored, so " a" counts as automatic; anything else, empty
    // included, is a manual mode.
    return mode.trimmed().toUpper() == QLatin1String("A");
}

// A quota as the launch writes it: the grid's text read back and rounded
// to cents; an empty text is 0.
Money quotaOf(const QString& text)
{
    // Parsed with kZoneCell, the grid's own reading. A text that reads as nothing becomes 0, and
    // the result is rounded half-even, so "12,345" is stored as 12,34.
    return kZoneCell.read(text).value_or(Money()).roundHalfEven(2);
}

} // namespace

std::vector<LaunchRow> launchRows(db::Database& db, const QString& codCondominio, std::int64_t codOrcamento)
{
    const QString cod = codCondominio.trimmed();
    QHash<std::int64_t, QString> zoneNames;
    db.forEach(QStringLiteral("SELECT CodZona, Nome FROM TZona WHERE CodCondominio = ?"), {cod}, [&](const db::Row& r) {
        zoneNames.insert(r.integer(u"CodZona"), r.text(u"Nome"));
        return true;
    });
    // Each fraction's heading shares over the budget, and its first
    // reserve-fund share in each zone.
    QHash<QString, Money> budgetShares;
    // The sum covers every zone and heading of the budget. A group whose SUM is Null is skipped,
    // so that fraction shows "0". Codes are upper-cased so the lookup below ignores case.
    db.forEach(QStringLiteral("SELECT CodFraccao, SUM(Valor) AS Soma FROM TOrcFraccao WHERE CodOrcamento = ? "
                              "GROUP BY CodFraccao"),
               {codOrcamento}, [&](const db::Row& r) {
                   if (!r.isNull(u"Soma"))
                       budgetShares.insert(r.text(u"CodFraccao").toUpper(), r.money(u"Soma"));
                   return true;
               });
    // Keyed by the upper-cased fraction code and the zone. Rows arrive in CodOrcFraccaoFR order
    // and only the first is inserted, so a later row for the same pair is ignored. A Null Valor is
    // kept as nullopt and shows "0".
    QHash<QPair<QString, std::int64_t>, std::optional<Money>> reserveShares;
    db.forEach(QStringLiteral("SELECT CodFraccao, CodZona, Valor FROM TOrcFraccaoFR WHERE CodOrcamento = ? "
                              "ORDER BY CodOrcFraccaoFR"),
               {codOrcamento}, [&](const db::Row& r) {
                   const QPair<QString, std::int64_t> at{r.text(u"CodFraccao").toUpper(), r.integer(u"CodZona")};
                   if (!reserveShares.contains(at))
                       reserveShares.insert(at, r.isNull(u"Valor") ? std::nullopt : std::optional(r.money(u"Valor")));
                   return true;
               });

    // An absent or Null share shows "0"; any other share is shown in cents form.
    const auto shown = [](const std::optional<Money>& share) { return share ? centsText(*share) : QStringLiteral("0"); };
    std::vector<LaunchRow> rows;
    // Fractions without a zone first.
    db.forEach(QStringLiteral("SELECT CodFraccao, Nome, Permilagem, CodZona, ActualOrc, ActualFR, QuotaOrc, QuotaFR "
                              "FROM TFraccao WHERE CodCondominio = ? "
                              "ORDER BY CASE WHEN CodZona IS NULL THEN 0 ELSE 1 END, CodZona, CodFraccao"),
               {cod}, [&](const db::Row& r) {
                   LaunchRow row;
                   // The fraction's current zone chooses both the zone name shown and the
                   // reserve-fund share looked up below.
                   const std::int64_t zona = r.integer(u"CodZona");
                   row.zona = zoneNames.value(zona);
                   row.codFraccao = r.text(u"CodFraccao");
                   row.nome = r.text(u"Nome");
                   // A Null per-mille shows empty; any other value is shown in plain form,
                   // unrounded.
                   row.permilagem = r.isNull(u"Permilagem") ? QString() : plainText(r.money(u"Permilagem"));
                   const QString key = row.codFraccao.toUpper();
                   row.orcamentoAuto = automatic(r.text(u"ActualOrc"));
                   if (row.orcamentoAuto) {
                       const auto b = budgetShares.constFind(key);
                       // constFind separates a fraction with no heading shares, which shows "0",
                       // from one that has a sum.
                       row.orcamento = shown(b == budgetShares.constEnd() ? std::nullopt : std::optional(*b));
                   } else {
                       row.orcamento = r.isNull(u"QuotaOrc") ? QString() : centsText(r.money(u"QuotaOrc"));
                   }
                   row.fundoReservaAuto = automatic(r.text(u"ActualFR"));
                   if (row.fundoReservaAuto)
                       row.fundoReserva = shown(reserveShares.value({key, zona}));
                   else
                       row.fundoReserva = r.isNull(u"QuotaFR") ? QString() : centsText(r.money(u"QuotaFR"));
                   rows.push_back(std::move(row));
                   return true;
               });
    return rows;
}

Result lancarValores(Session& session, const QString& codCondominio, std::int64_t codOrcamento,
                     const std::vector<LaunchRow>& rows)
{
    // Trimmed once, so the hold, the message and the UPDATE's condition all use the same code.
    const QString cod = codCondominio.trimmed();
    // The condominium's row, the budget's, then each fraction's: a fraction
    // deleted since the grid was read writes nothing.
    return records::writeUnder(
        session, budgetRow(), rights::Right::Alterar, codOrcamento,
        {.first = [&](db::Database& db) { return holdCondominiumOf(db, cod); },
         .check =
             [&](db::Database& db) {
                 // Every row's fraction is held before any UPDATE runs. The first missing fraction
                 // therefore refuses the whole launch, with the trimmed code substituted for
                 // "<fraccao>" in the message.
                 for (const LaunchRow& row : rows) {
                     if (records::holdFraction(db, cod, row.codFraccao))
                         continue;
                     QString message = session.text(txt::AFraccaoFraccaoJaNaoExiste);
                     message.replace(QStringLiteral("<fraccao>"), row.codFraccao.trimmed());
                     return Refusal::composed(txt::AFraccaoFraccaoJaNaoExiste, message, LaunchField::None);
                 }
                 return Refusal();
             },
         .after =
             [&](db::Database& db, const db::Value&) {
                 // Both quotas are written for every row, automatic or not, so an automatic row's
                 // displayed share becomes its stored quota.
                 for (const LaunchRow& row : rows)
                     db.exec(QStringLiteral("UPDATE TFraccao SET QuotaOrc = ?, QuotaFR = ? WHERE CodFraccao = ? "
                                            "AND CodCondominio = ?"),
                             {quotaOf(row.orcamento), quotaOf(row.fundoReserva), row.codFraccao, cod});
                 // Set only after all the fractions are updated, in the same after step.
                 db.exec(QStringLiteral("UPDATE TOrcamento SET ValLancado = ? WHERE CodOrcamento = ?"),
                         {true, codOrcamento});
             }});
}

} // namespace lumiro::budgets
