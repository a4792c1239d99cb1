#pragma once

#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"
#include "correspondence/Criteria.h"
#include "correspondence/FractionRows.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace lumiro::db {
class Database;
}

// The registered-mail forms: the collective register (45 C_rCTTnaEnColec, 46
// C_rCTTAgEnColec when grouped), the individual register forms (47
// C_rCTTnaEn, 48 C_rCTTAgEn) and the acknowledgement-of-receipt cards (49
// C_rCTTAvisosRecIndiv, 50 C_rCTTAvisosRecColec), for the owners or tenants
// of the marked fractions. The addressees go by payer code: the forms take
// every fraction of the condominium whose owner (tenant) is one of them.
namespace lumiro::correspondence {

enum class RegisteredKind { Colectivo, Individual, AvisoRecepcao };

struct RegisteredMailOptions {
    QString condominio;
    Addressee entidade = Addressee::Proprietario;
    std::vector<std::int64_t> destinatarios; // payer codes
    bool agrupar = true;                     // one entry per addressee; else per fraction
    bool avisoRecepcao = true;
    Routing encaminhamento = Routing::Normal;
};

// The report of a kind of form, grouped or not.
report::ReportNumber<RegisteredMailOptions> registeredMailReport(RegisteredKind kind, bool agrupar);

// The tab's criteria and the rows marked when the panel was pressed.
struct RegisteredMailRequest {
    QString condominio;
    Addressee entidade = Addressee::Proprietario;
    bool agrupar = true;
    bool avisoRecepcao = true;
    Routing encaminhamento = Routing::Normal;
    std::vector<FractionRow> marcadas;
};

// The checks before anything is printed: a condominium (10441), a marked
// fraction (11998), then an owner (tenant) among the marked fractions
// (11395); 0 when it passes.
int registeredMailRefusal(const RegisteredMailRequest& request);
// The options of a request: the addressees of the marked fractions, each
// once, in grid order; a fraction without such a payer adds none.
RegisteredMailOptions registeredMailOptions(const RegisteredMailRequest& request);

// Values: the document header (the sender), "nomeCondominio", the ticks
// "prioritario", "normal", "economico" and "avisoRecepcao", and "registos",
// one per addressee (grouped: the fractions joined by ", ") or per fraction
// and addressee, ordered by name, then code and fraction: numero (1, 2...),
// destinatario, morada, fraccoes, "primeira" on the first.
report::Values registeredMailValues(db::Database& db, const RegisteredMailOptions& options, int languageOffset);

// Registers reports 45 to 50; their command-line options are "condominio",
// "entidade" (P or I), "destinatarios" (payer codes separated by ","),
// "aviso" (1 or 0) and "encaminhamento" (prioritario, normal, economico).
void registerRegisteredMailReports(report::ReportRegistry& registry);

} // namespace lumiro::correspondence
