#pragma once

#include "receivables/ReceivingSelection.h"

#include "core/Money.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The open notices and the usable credits of the receiving window's choice:
// one query for each list, its names read through joins.
namespace lumiro::receivables {

// A notice that still owes something.
struct AvisoAberto {
    std::int64_t codAviso = 0;
    QString condominio;   // its code
    QString codFraccao;   // as stored
    QString fraccao;      // "code - name"; "code - " when the fraction is gone
    std::int64_t nAviso = 0;
    QString processamento; // the processing's description; empty when none
    std::int64_t codPagador = 0;
    QString entidade;      // the payer's name; empty when gone
    QDate dtEmissao;
    QDate dtVencimento;
    Money debito;
};

// A credit with a balance left.
struct CreditoAberto {
    std::int64_t codCredito = 0;
    QString codCondominio;
    QString condominio;   // "code - name"
    std::int64_t nCredito = 0;
    QString entidade;
    Money credito;
};

struct ListasRecebimento {
    // The warning when the choice cannot list anything yet: 10443 per
    // fraction without condominium or fraction, 10454 per payer without a
    // payer; 0 otherwise.
    int aviso = 0;
    std::vector<AvisoAberto> avisos;
    std::vector<CreditoAberto> creditos;
    // The codes of the notices' condominiums, each once, in order of first
    // appearance.
    QStringList condominiosListados;
    Money totalDebitos() const;
    Money totalCreditos() const;
};

// Lists the notices and credits of the choice. Notices: those of active
// condominiums whose debit is not 0; per fraction, the fraction's (of the
// payer chosen, or of every payer); per payer, the payer's notices that
// name a fraction, in every condominium or the one chosen; oldest due date
// first, notices without one before all, then by key. Credits: those of
// active condominiums with a balance, of the chosen payer in the
// condominium (per fraction once a payer is chosen, per payer once a
// condominium is); a payer whose row is gone has none.
ListasRecebimento verSeleccao(db::Database& db, const EscolhaRecebimento& escolha);

} // namespace lumiro::receivables
