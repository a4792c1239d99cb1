/*
 * Reads the figures a budget listing prints: the budget with its condominium's name, each zone's
 * budget, reserve fund and insurance premiums, and the budget's headings grouped into common and
 * per-zone sections. Each function runs its own queries on the database handed in and keeps no
 * state between calls. The grouped lines come back in print order, with titles, headings, shares,
 * subtotals and totals told apart by their kind.
 */
#include "BudgetListing.h"

#include "PolicyUpdates.h"

#include "core/TextIds.h"
#include "core/Texts.h"

#include <map>
#include <set>

namespace lumiro::budgets {

std::optional<ListedBudget> readListedBudget(db::Database& db, std::int64_t codOrcamento)
{
    // The LEFT JOIN still reads a budget whose condominium row is gone.
    const auto row = db.queryOne(QStringLiteral("SELECT o.CodOrcamento, o.CodCondominio, o.Periodo, o.DtInicio, o.DtFim, "
                                                "c.Nome FROM TOrcamento o LEFT JOIN TCondominio c "
                                                "ON c.CodCondominio = o.CodCondominio WHERE o.CodOrcamento = ?"),
                                 {codOrcamento});
    // An unknown budget code gives no listing at all.
    if (!row)
        return std::nullopt;
    ListedBudget b;
    b.codOrcamento = row->integer(u"CodOrcamento");
    b.codCondominio = row->text(u"CodCondominio").trimmed();
    b.nomeCondominio = row->text(u"Nome");
    b.periodo = row->text(u"Periodo").trimmed();
    b.inicio = row->date(u"DtInicio");
    b.fim = row->date(u"DtFim");
    return b;
}

std::vector<ZoneTotals> zoneTotals(db::Database& db, const QString& codCondominio, std::int64_t codOrcamento,
                                   int exercicio)
{
    const QString cod = codCondominio.trimmed();
    // The premiums of the condominium's first active policy's first active
    // update; without either every zone has none.
    std::int64_t update = 0;
    // Only the lowest-coded active policy counts, and only the update PolicyUpdates::active gives
    // for it. With no policy or no update, update stays 0 and every zone lists no premiums.
    const auto policy = db.queryOne(QStringLiteral("SELECT CodSeguro FROM TSeguro WHERE CodCondominio = ? AND Activa = ? "
                                                   "ORDER BY CodSeguro")
                                        + db.dialect().limit(1),
                                    {cod, true});
    if (policy)
        update = PolicyUpdates::active(db, policy->integer(u"CodSeguro")).value_or(0);

    std::vector<ZoneTotals> zones;
    // Zones come in code order. Each starts with zero budget, reserve and premiums and carries the
    // exercise passed in.
    db.forEach(QStringLiteral("SELECT CodZona, Nome FROM TZona WHERE CodCondominio = ? ORDER BY CodZona"), {cod},
               [&](const db::Row& r) {
                   zones.push_back({r.integer(u"CodZona"), r.text(u"Nome"), exercicio, {}, {}, {}});
                   return true;
               });
    for (ZoneTotals& z : zones) {
        // The zone budget sums the raw values and rounds once: 10.005 plus 10.005 gives 20.01
        // here, while groupedBudgetLines rounds each row first and gets 20.00.
        db.forEach(QStringLiteral("SELECT Valor FROM TOrcRubrica WHERE CodOrcamento = ? AND CodZona = ?"),
                   {codOrcamento, z.codZona}, [&](const db::Row& r) {
                       z.orcamento += r.money(u"Valor");
                       return true;
                   });
        z.orcamento = z.orcamento.roundHalfEven(2);
        // The earliest TOrcZona row gives the reserve; a zone without one keeps 0.
        const auto reserve = db.queryOne(QStringLiteral("SELECT ValorFR FROM TOrcZona WHERE CodOrcamento = ? AND CodZona = ? "
                                                        "ORDER BY CodOrcZona")
                                             + db.dialect().limit(1),
                                         {codOrcamento, z.codZona});
        if (reserve)
            z.fundoReserva = reserve->money(u"ValorFR").roundHalfEven(2);
        if (update != 0) {
            // Premiums are summed over every fraction row of the zone for that update, then
            // rounded to cents once.
            db.forEach(QStringLiteral("SELECT Premio FROM TOrcSegFrac WHERE CodCondominio = ? AND CodActSeguro = ? "
                                      "AND CodZona = ?"),
                       {cod, update, z.codZona}, [&](const db::Row& r) {
                           z.premios += r.money(u"Premio");
                           return true;
                       });
            z.premios = z.premios.roundHalfEven(2);
        }
    }
    return zones;
}

std::vector<GroupedLine> groupedBudgetLines(db::Database& db, const QString& codCondominio, std::int64_t codOrcamento,
                                            int languageOffset)
{
    using Kind = GroupedLine::Kind;
    const auto t = [languageOffset](int id) { return texto(id, languageOffset); };
    const QString cod = codCondominio.trimmed();

    struct Heading {
        std::int64_t codZona;
        std::int64_t codRubrica;
        QString nome;
        Money valor; // rounded
        bool comum;
    };
    std::vector<Heading> headings;
    // Headings are sorted by name, so both sections list them alphabetically. Zones below are
    // sorted by name too, not by code.
    db.forEach(QStringLiteral("SELECT r.CodZona, r.CodRubrica, r.Valor, r.Comum, h.Nome FROM TOrcRubrica r "
                              "INNER JOIN TRubrica h ON h.CodRubrica = r.CodRubrica WHERE r.CodOrcamento = ? "
                              "ORDER BY h.Nome, r.CodRubrica, r.CodOrcRubrica"),
               {codOrcamento}, [&](const db::Row& r) {
                   headings.push_back({r.integer(u"CodZona"), r.integer(u"CodRubrica"), r.text(u"Nome"),
                                       r.money(u"Valor").roundHalfEven(2), r.boolean(u"Comum")});
                   return true;
               });
    std::vector<std::pair<std::int64_t, QString>> zones;
    db.forEach(QStringLiteral("SELECT CodZona, Nome FROM TZona WHERE CodCondominio = ? ORDER BY Nome, CodZona"), {cod},
               [&](const db::Row& r) {
                   zones.emplace_back(r.integer(u"CodZona"), r.text(u"Nome"));
                   return true;
               });

    std::vector<GroupedLine> lines;
    lines.push_back({Kind::CommonTitle, t(txt::DespesasComunsATodasAsFraccoes), 0, 0, {}});
    // A common heading is listed here when it has as many rows in the budget
    // as the condominium has zones.
    std::set<std::int64_t> listed;
    Money commonSum;
    // Each common heading is handled once, at its first row. With three zones, a common heading
    // with rows in only two is left out of this section, yet its values still count in those two
    // zones' shares.
    for (const Heading& h : headings) {
        if (!h.comum || listed.count(h.codRubrica))
            continue;
        listed.insert(h.codRubrica);
        int rows = 0;
        Money sum;
        for (const Heading& other : headings)
            if (other.codRubrica == h.codRubrica) {
                ++rows;
                sum += other.valor;
            }
        // The count covers every row of the heading in the budget, whatever zone it names.
        if (rows != static_cast<int>(zones.size()))
            continue;
        lines.push_back({Kind::CommonHeading, h.nome, h.codRubrica, 0, sum});
        commonSum += sum;
    }
    lines.push_back({Kind::CommonSubtotal, t(txt::Subtotal), 0, 0, commonSum});

    Money total;
    for (const auto& [codZona, nome] : zones) {
        lines.push_back({Kind::ZoneTitle, nome, 0, codZona, {}});
        Money share;
        Money subtotal;
        // Within a zone, the common headings fold into one share line and the others each get a
        // line of their own; the subtotal takes both.
        for (const Heading& h : headings) {
            if (h.codZona != codZona)
                continue;
            subtotal += h.valor;
            if (h.comum)
                share += h.valor;
            else
                lines.push_back({Kind::ZoneHeading, h.nome, h.codRubrica, codZona, h.valor});
        }
        lines.push_back({Kind::ZoneCommonShare, t(txt::ComparticipacaoNasDespesasComuns), 0, codZona, share});
        lines.push_back({Kind::ZoneSubtotal, t(txt::Subtotal), 0, codZona, subtotal});
        // Example: two zones, a common heading of 50 and 70, and a heading of 30 in the first
        // zone. The common subtotal is 120, the zone subtotals are 80 and 70, and the total is
        // 150.
        total += subtotal;
    }
    lines.push_back({Kind::EndOfZones, {}, 0, 0, {}});
    // The common headings are already inside every zone's subtotal.
    lines.push_back({Kind::Total, t(txt::Total), 0, 0, total});
    return lines;
}

} // namespace lumiro::budgets
