/*
 * Spreads up to three totals over a condominium's fractions for the simulation window, and turns
 * the grid into the report's work rows. load fills rows_ from TFraccao with every row marked.
 * repartir then writes the shares of the marked rows from the totals' texts, while toggle and
 * setTyped change single rows between recomputations. oneOffSimulationWork reads the grid as it
 * stands, so it sees whatever the last of these calls left.
 */
#include "OneOffSimulation.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/Validators.h"

namespace lumiro::processing {

namespace {

// A total as the simulation reads it: four decimals, a minus allowed, "."
// as the comma.
const validators::AmountBox kTotalBox{.maxLength = 20, .wholeDigits = 14, .decimals = 4, .minusAllowed = true, .pointIsComma = true};

// A share of the grid as a number; 0 when empty or unreadable.
Money shareValue(const QString& text)
{
    // value_or turns an empty or unreadable share into 0, so a bad cell prints as 0 instead of
    // stopping the report.
    return kShareCell.read(text).value_or(Money());
}

} // namespace

Reading<Money> readSimulationTotal(const QString& boxText)
{
    // A blank box is refused here, before readAmount sees it.
    if (boxText.trimmed().isEmpty())
        return Reading<Money>::refused(txt::ValorInvalido);
    return validators::readAmount(boxText, kTotalBox);
}

std::optional<std::int64_t> simulationZone(db::Database& db, const QString& codCondominio, const QString& zoneName)
{
    return oneoff::zoneCode(db, codCondominio.trimmed(), zoneName);
}

void OneOffSimulation::load(db::Database& db, const QString& codCondominio, const QString& zoneName, SimulationBase base)
{
    rows_.clear();
    const QString cod = codCondominio.trimmed();
    // The weight column is chosen by the base and put into the SQL text; the condominium and zone
    // go as parameters.
    QString sql = QStringLiteral("SELECT z.Nome AS Zona, f.CodFraccao AS CodFraccao, f.Nome AS Nome, f.%1 AS Peso "
                                 "FROM TFraccao f LEFT JOIN TZona z ON f.CodZona = z.CodZona WHERE f.CodCondominio = ?")
                      .arg(oneoff::weightColumn(base));
    db::Params params{cod};
    if (!zoneName.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND f.CodZona = ?");
        // A zone name that finds no zone binds code 0 in place of a zone code.
        params.push_back(simulationZone(db, cod, zoneName).value_or(0));
    }
    sql += QStringLiteral(" ORDER BY z.Nome, f.CodFraccao");
    db.forEach(sql, params, [this](const db::Row& r) {
        Row row;
        row.zona = r.text(u"Zona");
        row.fraccao = r.text(u"CodFraccao").trimmed() + QLatin1Char(' ') + r.text(u"Nome");
        row.peso = r.money(u"Peso");
        rows_.push_back(std::move(row));
        return true;
    });
}

void OneOffSimulation::repartir(const std::array<QString, 3>& totals, SimulationBase base)
{
    // Only an empty first total stops the spread; one of only spaces passes and reads as 0 below,
    // giving zero shares.
    if (totals[0].isEmpty())
        return;
    Money sum;
    std::int64_t marked = 0;
    for (const Row& r : rows_)
        if (r.marcado) {
            sum += r.peso;
            ++marked;
        }
    Money total[3];
    for (int k = 0; k < 3; ++k) {
        const Reading<Money> read = readSimulationTotal(totals[std::size_t(k)]);
        // A total that does not read counts as 0, so its column gets zero shares rather than
        // stopping the other two.
        total[k] = read ? read.value() : Money();
    }
    for (Row& r : rows_) {
        if (!r.marcado)
            continue;
        for (int k = 0; k < 3; ++k) {
            // The guard tests the weight sum for both bases, so equal-base rows whose weights are
            // all 0 also get "0,00".
            if (sum.isZero()) {
                r.partes[k] = QStringLiteral("0,00");
                continue;
            }
            // Example: total 100 over weights 200, 300 and 500 (S 1000) gives 20, 30 and 50; the
            // equal base over three rows gives 33,33 each, summing 99,99 with nothing adjusted.
            const Money share = base == SimulationBase::Equitativa
                                    ? oneoff::gridShare(total[k], Money::fromUnits(1), Money::fromUnits(marked))
                                    : oneoff::gridShare(total[k], r.peso, sum);
            r.partes[k] = kShareCell.shown(share);
        }
    }
}

void OneOffSimulation::toggle(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    Row& r = rows_[std::size_t(row)];
    r.marcado = !r.marcado;
    // Unmarking empties all three shares; marking leaves them empty until the caller recomputes.
    if (!r.marcado)
        for (QString& share : r.partes)
            share.clear();
}

void OneOffSimulation::setTyped(int row, const QString& share)
{
    // An out-of-range row is ignored, and only the first share is set.
    if (row >= 0 && row < rowCount())
        rows_[std::size_t(row)].partes[0] = share;
}

QStringList OneOffSimulation::cells(int row) const
{
    // at() throws on an out-of-range row, unlike toggle and setTyped, which ignore it.
    const Row& r = rows_.at(std::size_t(row));
    return {r.zona, r.fraccao, r.peso.asTyped(), r.partes[0], r.partes[1], r.partes[2],
            r.marcado ? QStringLiteral("X") : QString()};
}

std::array<QString, 3> simulationTitles(const OneOffSimulationPrint& print, int languageOffset)
{
    std::array<QString, 3> titles;
    const QString valor = texto(txt::Valor, languageOffset);
    for (int k = 0; k < 3; ++k) {
        const QString typed = print.titulos[std::size_t(k)].trimmed();
        // The first title is always set; totals "100", "" and "0" give a title to column 1 only.
        if (k > 0) {
            const Reading<Money> total = readSimulationTotal(print.totais[std::size_t(k)]);
            if (!total || total.value().isZero())
                continue;
        }
        titles[std::size_t(k)] = typed.isEmpty() ? valor : typed;
    }
    return titles;
}

SimulationWork oneOffSimulationWork(const OneOffSimulation& simulation, const OneOffSimulationPrint& print)
{
    SimulationWork work;
    // Takes the text after the first dash, so "C01 - Name" gives "Name"; with no dash it is empty.
    const int dash = int(print.condominio.indexOf(QLatin1Char('-')));
    work.criterios = {{QStringLiteral("Campo1"), dash < 0 ? QString() : print.condominio.mid(dash + 1).trimmed()},
                      {QStringLiteral("Campo2"), print.totais[0]},
                      {QStringLiteral("Campo3"), print.tituloRelatorio.trimmed()}};
    // Unmarked rows are included too, with whatever shares they show.
    for (const OneOffSimulation::Row& r : simulation.rows())
        work.tabela1.push_back({{QStringLiteral("Campo1"), r.zona},
                                {QStringLiteral("Campo2"), r.fraccao},
                                {QStringLiteral("Campo3"), r.peso},
                                {QStringLiteral("Campo4"), shareValue(r.partes[0])},
                                {QStringLiteral("Campo5"), shareValue(r.partes[1])},
                                {QStringLiteral("Campo6"), shareValue(r.partes[2])}});
    return work;
}

} // namespace lumiro::processing
