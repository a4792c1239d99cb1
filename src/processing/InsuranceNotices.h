#pragma once

#include "processing/InsuranceStep.h"
#include "processing/PeriodicNotices.h"

#include "core/Money.h"
#include "core/MonthMask.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// The insurance notices of the periodic run: a condominium's collective
// insurance billed to its fractions in the months its active policy flags.
namespace lumiro::processing {

// An active policy of a condominium (TSeguro) and the months it bills
// (January first). Their count is the n a premium is divided by (at least 1
// when the policy bills the month).
struct Policy {
    std::int64_t codSeguro = 0;
    QString codCondominio;
    MonthMask months;
};

// The first active policy of the condominium (lowest CodSeguro) that flags
// month `mes`; nullopt when none does.
std::optional<Policy> policyOfMonth(db::Database& db, const QString& codCondominio, int mes);

// The insurance notices of one fraction for one billed month, in the order
// they are written: the owner's alone when PercSeg_Prop is 100, the tenant's
// alone when it is 0, otherwise the tenant's share and then the owner's.
// Each is QuotaSeg × share / 100 / n rounded on its own to the cent, half to
// even, so the two shares need not add up to the single payer's amount.
// Nothing when the fraction does not pay the collective insurance or has no
// quota. An empty PercSeg_Prop with a quota to bill cannot be valued:
// `valued` is then false and there is no share.
struct InsuranceShares {
    bool valued = true;
    std::vector<periodic::Share> shares;   // tipo Seguro
};
InsuranceShares insuranceShares(const FractionRow& fraction, int billedMonths);

// The issue date of the insurance notices of a month: day DiaEmisAviso of
// the month, or `today` when DiaEmisAviso is empty or 0 (a date, no time of
// day). The due date follows as for every notice (periodic::dueDate).
QDate insuranceIssueDate(std::optional<int> diaEmisAviso, int mes, int ano, const QDate& today);

// The insurance step of the periodic run (seguro and seguro1): one routine
// for both, which differ only in the default description of the month's
// insurance processing (the settings' MensSeg for seguro, text 11670
// "Pagamento de seguro" for seguro1) and in the exercise the caller passes.
//
// For the fraction handed in: the condominium's first active policy that
// flags the month (none: nothing); the month's insurance processing ("S")
// of the condominium, found or created (Data today, NProc the policy,
// Exercicio the caller's, Descricao the typed one or the default); then the
// fraction's notices (insuranceShares), queued on the run's notice writer so
// that they are numbered in the run's transaction, consecutively with the
// condominium's other notices of the run, in the order queued.
class InsuranceNotices : public InsuranceStep {
public:
    void begin(RunContext& run) override;
    void seguro(RunContext& run, const InsuranceCall& call) override;
    void seguro1(RunContext& run, const InsuranceCall& call) override;
    std::vector<UnvaluedShare> unvaluedFractions(db::Database& db, int mes) override;

private:
    // What one run reads once per condominium.
    struct Condominium {
        std::optional<Policy> policy;
        QDate issue;
        QDate due;
        std::optional<std::int64_t> codProc;  // the month's insurance processing
    };
    Condominium& condominium(RunContext& run, const QString& cod);
    void bill(RunContext& run, const InsuranceCall& call, const QString& defaultDescription);

    QString mensSeg_;
    std::map<QString, Condominium> condominiums_;
};

} // namespace lumiro::processing
