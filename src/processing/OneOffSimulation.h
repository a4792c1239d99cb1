#pragma once

#include "processing/OneOffDistribution.h"
#include "processing/PeriodicSimulation.h"

#include "core/Money.h"
#include "core/Reading.h"
#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The simulation of one-off processing (frmSimulacaoProcExtra): how up to
// three totals would be spread over the fractions of a condominium, or of
// one of its zones. The grid lives here; the window shows it. Nothing is
// written but the report's work tables.
namespace lumiro::processing {

// The base of the split: the one-off processing's.
using SimulationBase = oneoff::Base;

// A total box as it is left: "." reads as ",", then a number (a leading
// minus allowed); a blank or any other text is refused with text 12175
// "Valor inválido!" (the window then shows "0").
Reading<Money> readSimulationTotal(const QString& boxText);

// The zone of the condominium with that name; nullopt when it has none.
std::optional<std::int64_t> simulationZone(db::Database& db, const QString& codCondominio, const QString& zoneName);

// The first share's cell, where a share is typed: digits and one comma
// ("." as ","), no minus. A share reads to four decimals, halves away from
// zero; an empty or unreadable one prints as 0.
inline constexpr AmountColumn kShareCell{.oneComma = true, .rounding = Money::Rounding::HalfAway};

class OneOffSimulation {
public:
    // Grid columns.
    enum Column { Zona = 0, Fraccao = 1, Peso = 2, Parte1 = 3, Parte2 = 4, Parte3 = 5, Marca = 6 };

    struct Row {
        QString zona;
        QString fraccao;     // code, a space, name
        Money peso;          // the base's weight; 0 when the fraction has none
        QString partes[3];   // the shares of the three totals, as shown
        bool marcado = true;
    };

    // MostrarFraccoesSimulacao: every fraction of the condominium (blank:
    // none), or of its zone `zoneName` when not blank (an unknown zone has
    // none), ordered by zone name and fraction code, each marked, without
    // shares.
    void load(db::Database& db, const QString& codCondominio, const QString& zoneName, SimulationBase base);
    void clear() { rows_.clear(); }

    // RepartirValoresSimulacao, for the totals' box texts (nothing while the
    // first is blank; a text that does not read counts 0): over the marked
    // rows, with S the sum of their weights and n their count, each share is
    // the total × weight ÷ S, or the total ÷ n for the equal base, rounded to
    // cents, halves to even, shown without trailing zeros; every share of a
    // marked row is "0,00" when S is 0, for the equal base too. The shares
    // are not made to add up to the totals. Unmarked rows keep theirs.
    void repartir(const std::array<QString, 3>& totals, SimulationBase base);

    // A double click on a row: a marked row loses its mark and its shares,
    // an unmarked one is marked. The caller recomputes.
    void toggle(int row);

    // The first share of a row as typed into its cell (kShareCell). Only
    // that share changes; a recomputation overwrites it on a marked row.
    void setTyped(int row, const QString& share);

    const std::vector<Row>& rows() const { return rows_; }
    int rowCount() const { return int(rows_.size()); }
    // The seven cells of a row as the grid shows them.
    QStringList cells(int row) const;

private:
    std::vector<Row> rows_;
};

// What report 98 is printed with besides the grid.
struct OneOffSimulationPrint {
    QString condominio;                 // the combo's text
    std::array<QString, 3> totais;      // the total boxes' texts
    std::array<QString, 3> titulos;     // the column title boxes' texts
    QString tituloRelatorio;            // the report's title
    bool agruparZonas = false;
};

// The column titles printed: the first box's trimmed text, or "Valor" when
// blank; the second and third likewise when their total reads as a number
// other than 0, else empty.
std::array<QString, 3> simulationTitles(const OneOffSimulationPrint& print, int languageOffset);

// The work-table rows of report 98: TCriterios (the condominium's name after
// its "- ", the first total as shown, the report's title trimmed) and a
// Tabela1 row per grid row, marked or not, in grid order (zone, fraction,
// weight, the three shares, an empty one as 0).
SimulationWork oneOffSimulationWork(const OneOffSimulation& simulation, const OneOffSimulationPrint& print);

} // namespace lumiro::processing
