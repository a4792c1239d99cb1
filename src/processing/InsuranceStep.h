#pragma once

#include "processing/ProcessingRecords.h"

#include "core/Money.h"
#include "core/db/Database.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace lumiro::processing {

// A fraction as the periodic run reads it (the fields of its fraction query).
struct FractionRow {
    QString codFraccao;
    std::int64_t codZona = 0;
    std::optional<std::int64_t> codInquilino;
    std::optional<std::int64_t> codProprietario;
    std::optional<Money> percOrcProp;
    std::optional<Money> percFrProp;
    std::optional<Money> percSegProp;
    std::optional<Money> quotaOrc;
    std::optional<Money> quotaFR;
    std::optional<Money> quotaSeg;
    bool pagaSegColect = false;
};

// What the periodic run lends the insurance step: the database inside the
// run's transaction, the run's notice writer (notices queued there are
// numbered with the condominium's other notices of the run, in order) and
// the processed month.
class RunContext {
public:
    RunContext(db::Database& db, NoticeWriter& notices, int mes, int ano, int languageOffset, int& estado)
        : db_(db), notices_(notices), mes_(mes), ano_(ano), languageOffset_(languageOffset), estado_(estado) {}

    db::Database& db() { return db_; }
    NoticeWriter& notices() { return notices_; }
    int mes() const { return mes_; }
    int ano() const { return ano_; }
    int languageOffset() const { return languageOffset_; }
    // The step wrote a processing row: the run counts as having billed.
    void processingWritten() { estado_ = 1; }

private:
    db::Database& db_;
    NoticeWriter& notices_;
    int mes_;
    int ano_;
    int languageOffset_;
    int& estado_;
};

// One fraction handed to the insurance step.
struct InsuranceCall {
    QString codCondominio;
    QString exercicio;   // the budget's Periodo (budget pass) or the condominium's Exercicio (closing pass)
    QString descricao;   // the insurance description typed for the month, trimmed
    FractionRow fraction;
};

// Thrown inside the run when a fraction's share cannot be valued (a quota to
// share between owner and tenant without the owner's percentage); `textId`
// names the refusal, with "<fraccao>" and "<condominio>" in it. The run's
// transaction rolls back whole.
struct UnvaluedShare {
    QString codCondominio;
    QString codFraccao;
    std::int64_t codZona = 0;
    int textId = 0;
};

// The insurance notices of the periodic run. The run calls it at two places:
// seguro for every fraction of a zone that bills the month, right after the
// fraction's budget and reserve-fund notices, and seguro1 in the closing pass
// for every fraction of a billed condominium that has no notice of the month.
// The base class bills nothing (a run without insurance).
class InsuranceStep {
public:
    virtual ~InsuranceStep() = default;
    // The run's transaction has begun: nothing read in an earlier run holds.
    virtual void begin(RunContext& /*run*/) {}
    virtual void seguro(RunContext& /*run*/, const InsuranceCall& /*call*/) {}
    virtual void seguro1(RunContext& /*run*/, const InsuranceCall& /*call*/) {}
    // Read before the run: the fractions of every condominium that the step
    // would bill for month `mes` but could not value, in condominium and
    // fraction order. The run refuses before writing anything when it would
    // hand one of them to the step.
    virtual std::vector<UnvaluedShare> unvaluedFractions(db::Database& /*db*/, int /*mes*/) { return {}; }
};

} // namespace lumiro::processing
