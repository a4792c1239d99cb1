#pragma once

#include "expenses/ExpenseForm.h"

#include "core/AmountColumn.h"
#include "core/Money.h"
#include "core/db/Database.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The split of an expense or revenue over the zones of its condominium: the
// zone grid's rows, the five methods, the check that the zones add up to the
// document's value, and the budget figures of the chosen heading.
namespace lumiro::expenses {

// The split options of the record: in proportion to the heading's budget
// ("PO") or to what the processing billed ("PA") per zone, to the per-mille
// ("P"), to the number of fractions ("E"), or typed per zone ("M").
enum class Metodo { Orcamento, Facturacao, Proporcional, Equitativa, Manual };

// The method of a stored code, without regard to case; a blank or unknown
// code (documents stored before the method was kept) is per-mille.
Metodo metodoDoCodigo(const QString& code);
// The code stored for a method (TDespesa.Reparticao).
QString codigoDoMetodo(Metodo metodo);

// The share cell of the zone grid: digits and commas ("." as ","), a minus
// only into an empty cell; a share is shown with two decimals ("0,00").
inline constexpr AmountColumn kValorZona{.minus = AmountColumn::Minus::Leading, .shownDecimals = 2};

// One row of the zone grid: its zone, the "X" mark and the share as its cell
// holds it (empty: none; typed by hand under "Manual").
struct ZonaGrelha {
    std::int64_t codZona = 0;
    Money permilagem;
    std::int64_t fraccoes = 0;
    bool marcada = false;
    QString valor{};
    QString nome{};
    bool operator==(const ZonaGrelha&) const = default;
};
using Grelha = std::vector<ZonaGrelha>;

// The condominium's zones, each marked, no shares yet.
Grelha grelhaDoCondominio(db::Database& db, const QString& codCondominio);

// A zone's figure: its budget line or what a processing billed in it.
struct ValorZona {
    std::int64_t codZona = 0;
    Money valor;
};

// The heading's budget lines per zone in the condominium's budget of the
// exercise (none without a budget).
std::vector<ValorZona> orcamentoPorZona(db::Database& db, const QString& codCondominio, const QString& exercicio,
                                        std::int64_t codRubrica);
// What a processing billed per zone: each notice to the cent (half to even)
// before it is added.
std::vector<ValorZona> facturadoPorZona(db::Database& db, std::int64_t codProcessamento);

// What the split works from beyond the grid.
struct Reparticao {
    Metodo metodo = Metodo::Proporcional;
    std::optional<Money> valor{};       // the value box; none when it is empty
    bool soOrcamentadas = false;        // "Apenas rubricas orçamentadas" shown and ticked
    std::vector<ValorZona> orcamento{}; // the heading's budget lines (budget basis)
    // What the chosen processing billed (billing basis); none without a
    // processing chosen.
    std::optional<std::vector<ValorZona>> facturado{};
};

enum class Resultado {
    Repartido,
    // The processing billed nothing: the window disables the first option
    // and selects "Proporcional"; every zone is marked and split by per-mille.
    SemFacturacao,
};

// Splits the value over the grid by the method. Every share is the exact
// quotient rounded once to the cent, half away from zero, each zone on its
// own; a zero divisor gives a zero share. Per-mille and fractions split over
// the marked rows (the others "0,00"). The budget basis, with the heading
// budgeted, marks only the budgeted zones when `soOrcamentadas`, else every
// zone by per-mille; without budget lines the grid stays. The billing basis
// marks the zones billed and splits by what each was billed. "Manual" keeps
// what was typed.
Resultado reparte(Grelha& grelha, const Reparticao& reparticao);

// The sum of the marked shares (a share typed under "Manual" is read as the
// budget grids read theirs, budgets::cellsTotal); nullopt when a marked
// share is not a number.
std::optional<Money> somaZonas(const Grelha& grelha);
// "Act. zonas": the first marked row holding a number takes the difference
// between the sum and the value (budgets::correctFirstCell); false when no
// row holds one.
bool acertaZonas(Grelha& grelha, Money valor);
// The question when the shares do not add up to the value: "A repartições de
// valores (", the sum in its shortest text, ") não coincide com o valor
// total!", a line break and "Como deseja Actualizar?".
QString perguntaReparticao(Money soma, int languageOffset);

// What the user chose when the shares do not add up to the value.
enum class AcertoZonas { ActTotal, ActZonas, Cancelar };
// The check before a save that the marked shares add up to the value as
// typed. An empty value passes. When they differ `escolhe` is asked with the
// sum: "Act. total" writes the sum into `valor`, "Act. zonas" corrects the
// first marked row holding a number, and the save goes on; "Cancelar" (or
// no row to correct) refuses with "Documento não lançado!". A share or a
// value that is not a number refuses with "Valor inválido!". 0 when the
// save goes on, else the refusal's text.
int verificaSomaZonas(Grelha& grelha, QString& valor, const std::function<AcertoZonas(Money soma)>& escolhe);

// The heading's budget in the exercise: its lines grouped by their notes,
// the group of the first notes in their order shown.
struct Orcamentado {
    bool temLinhas = false;
    Money valor;
    QString notas{};
};
Orcamentado orcamentado(db::Database& db, const QString& codCondominio, const QString& exercicio,
                        std::int64_t codRubrica);
// What the exercise spent on the heading: its expenses less its revenues.
Money dispendido(db::Database& db, const QString& codCondominio, const QString& exercicio, std::int64_t codRubrica);
// The headings of the mode budgeted in the condominium's exercise, by name.
std::vector<Escolha> rubricasOrcamentadas(db::Database& db, const QString& codCondominio, const QString& exercicio,
                                          bool receita);
// Whether a revenue under the heading is subject to income tax.
bool rubricaComIRS(db::Database& db, std::int64_t codRubrica);
// The kind of a processing (TProcessamento.TipoProc); empty when it is gone.
QString tipoDoProcessamento(db::Database& db, std::int64_t codProcessamento);
// The same, nullopt when the processing is gone (its kind may be empty).
std::optional<QString> tipoDoProcessamentoGuardado(db::Database& db, std::int64_t codProcessamento);

} // namespace lumiro::expenses
