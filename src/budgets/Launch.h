#pragma once

#include "core/Records.h"
#include "core/Session.h"

#include <QString>

#include <cstdint>
#include <vector>

// The launch of a budget's shares into the fractions' yearly quotas
// ("frmOrcActValores"): TFraccao.QuotaOrc and QuotaFR, which periodic
// processing bills month by month, and TOrcamento.ValLancado.
namespace lumiro::budgets {

// One fraction of the condominium as the launch shows and writes it. The
// amounts are the grid's texts: rounded to cents in their plain form.
struct LaunchRow {
    QString zona;         // the fraction's zone's name; empty without a zone
    QString codFraccao;
    QString nome;
    QString permilagem;   // as stored
    QString orcamento;    // budget quota
    bool orcamentoAuto = false;
    QString fundoReserva; // reserve-fund quota
    bool fundoReservaAuto = false;
};

// Every fraction of the condominium by zone and code. A fraction updated
// automatically ("A") shows its share of the budget (every heading share of
// the budget, in any zone) and its reserve-fund share in its current zone,
// "0" when it has none; any other mode shows its own quota rounded to
// cents, empty when Null.
std::vector<LaunchRow> launchRows(db::Database& db, const QString& codCondominio, std::int64_t codOrcamento);

// "Lançar valores", with the user's alter right, in one transaction, the
// condominium's row, the budget's and each row's fraction held first: each
// row's fraction gets the row's amounts read back and rounded to cents
// (empty: 0) as QuotaOrc and QuotaFR, and the budget is marked as
// launched. A fraction or the budget gone writes nothing: the refusal names
// the fraction ("A fracção ... já não existe..."), or "Orçamento
// inexistente!". Database failures roll back and reach the caller.
records::Result lancarValores(Session& session, const QString& codCondominio, std::int64_t codOrcamento,
                              const std::vector<LaunchRow>& rows);

} // namespace lumiro::budgets
