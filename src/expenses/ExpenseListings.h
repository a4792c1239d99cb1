#pragma once

#include "core/db/Database.h"
#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

// The listings of a condominium's expenses or revenues: the summary by
// heading, split into the documents common to every zone and each zone's
// own documents (report 58), and the documents one by one, without their
// zone lines (report 57) or with them (report 56). Both read the same
// filters; they part on the dates (see the filter) and on the processing
// kind, which only the detailed listings apply.
namespace lumiro::expenses {

// The payment state chosen ("Liquidação"), in the order of its list.
enum class Liquidacao {
    Todas = 0,
    Posteriormente = 1, // paid after the period
    NoIntervalo = 2,    // paid in the period
    PorLiquidar = 3,    // not paid
};

// The listing chosen ("Tipo de listagem") and the order of the detailed ones.
enum class TipoListagem { Resumida = 0, SemZonas = 1, ComZonas = 2 };
enum class OrdemListagem { Data = 0, Lancamento = 1 };

struct FiltroListagem {
    QString condominio;                       // its code
    bool receitas = false;
    std::optional<std::int64_t> fornecedor;   // none: any third party; 0 matches none
    std::optional<std::int64_t> rubrica;      // none: any heading; 0 matches none
    Liquidacao liquidacao = Liquidacao::Todas;
    // "Considerar somente despesas emitidas no intervalo": the documents'
    // own date in the period as well (always for "Por liquidar").
    bool soEmitidas = false;
    QString tipoProc;                         // "O", "F", "S", "E"; empty: any
    QDate de;                                 // invalid: empty
    QDate ate;
    OrdemListagem ordem = OrdemListagem::Data;
};

// The box "Considerar somente ..." by the payment state: shown for the two
// paid states (as the user leaves it), hidden and ticked for "Por liquidar",
// hidden and unticked for "Todas".
struct CaixaEmitidas {
    bool visivel = false;
    std::optional<bool> marcada; // none: as the user left it
};
CaixaEmitidas caixaEmitidas(Liquidacao liquidacao);

// The processing kinds of the list, in order: "O", "F", "S", "E".
QString tipoProcDaPosicao(int posicao);

// The listing's title by the payment state and the mode: "Listagem de
// despesas" and its three states, "Listagem de receitas extraordinárias"
// and the same states after " - ".
QString tituloListagem(Liquidacao liquidacao, bool receitas, int languageOffset);
// The period: "De d até d", "Até d", "De d até <hoje>", "Até <hoje>".
QString textoPeriodo(const QDate& de, const QDate& ate, const QDate& hoje, int languageOffset);

// The summary's values: "condominio" (its name), "periodo", "titulo";
// "seccoes", "Contas Gerais" and then each zone by name, each with "nome",
// "linhas" (each "rubrica" and "valor", a heading whose total is 0 left out)
// and "subtotal"; "total". The dates: an empty "De" is 01-01-1900, an empty
// "Até" today (`hoje`). A document whose zone lines are as many as the
// condominium's zones counts under "Contas Gerais" at its value; any other,
// line by line under its zones. Amounts to the cent, half to even.
report::Values resumoValues(db::Database& db, const FiltroListagem& filtro, const QDate& hoje, int languageOffset);

// The detailed listing's values: "condominio", "periodo", "titulo", the
// flags "zonas" and "receitas"; "documentos", each with "numero", "data",
// "terceiro", "rubrica", "descricao", "nDocumento", "vencimento",
// "pagamento", "tipoProc", "valor" and, with zones, "linhas" ("zona",
// "valor"); "contagem" and "total". An empty date adds no bound.
report::Values listagemValues(db::Database& db, const FiltroListagem& filtro, bool zonas, const QDate& hoje,
                              int languageOffset);

// The reports' options: the filter, as the command line gives it with
// "condominio", "receitas", "fornecedor", "rubrica", "liquidacao" (0 to 3),
// "emitidas", "processamento", "de", "ate" and "ordem" (0 date, 1 number).
inline constexpr report::ReportNumber<FiltroListagem> kListagemComZonas{56};
inline constexpr report::ReportNumber<FiltroListagem> kListagemSemZonas{57};
inline constexpr report::ReportNumber<FiltroListagem> kResumoDespesas{58};

void registerListagens(report::ReportRegistry& registry);

} // namespace lumiro::expenses
