#pragma once

#include "core/Money.h"
#include "core/Records.h"
#include "core/Session.h"
#include "core/Validators.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// A policy's yearly updates (TActSeguro): the updates list
// ("FrmSegActual") and the update window ("frmSegActValores"). Opened from
// the condominium record, the update is also split over the condominium's
// fractions: each fraction's share goes to TOrcSegFrac and, for automatic
// fractions, into TFraccao, which periodic processing bills.
namespace lumiro::budgets {

enum class UpdateField { None, Obrigat, Capital, Premio, DtInicio, DtFim, DtVencimento };

// The update window's boxes as typed: amounts ("" blank) and dates
// (dd-mm-yyyy or the empty mask).
struct UpdateForm {
    QString obrigat;
    QString capital;
    QString premio;
    QString dtInicio;
    QString dtFim;
    QString dtVencimento;
    std::int64_t codActSeguro = 0; // the update shown; 0 for none
};

// One fraction's row of the split: what the fraction holds now and its new
// shares (none where a share is not written).
struct InsuranceShare {
    QString codFraccao;
    QString nome;
    Money permilagem;
    bool pagaSegColect = false;
    Money capitalObrigat;
    Money capitalPagar; // 0: the fraction has no insured capital of its own
    Money quotaSeg;
    bool automatic = true; // ActualSeg "A", blank or Null; "M" (any other value) is manual
    std::optional<Money> novoObrigat;
    std::optional<Money> novoCapital;
    std::optional<Money> novoPremio;
};

// The split of an update's mandatory capital and premium over a
// condominium's fractions: per-mille values and amounts in fixed point, each
// share computed exactly and rounded once to cents, half to even.
class InsuranceSplit {
public:
    static InsuranceSplit of(db::Database& db, const QString& codCondominio);

    // Mandatory capital: by per-mille (`equal` false; 0 everywhere when the
    // per-mille sum is 0) or in equal shares. Each paying fraction keeps its
    // own insured capital, or takes its mandatory share as its capital. The
    // premium left after the manual paying fractions' current premiums goes
    // to the automatic paying ones: by capital, or in equal shares; manual
    // ones keep their premium. Returns the insured capital, the sum of the
    // paying fractions' capitals.
    Money compute(Money obrigat, Money premio, bool equal);
    void clearShares();

    const std::vector<InsuranceShare>& rows() const { return rows_; }
    const QString& condominium() const { return codCondominio_; }

private:
    QString codCondominio_;
    std::vector<InsuranceShare> rows_;
};

// Where the update window works: the policy, its condominium, and whether it
// was opened from the condominium record (the split over the fractions).
struct UpdateContext {
    std::int64_t codSeguro = 0;
    QString codCondominio;
    bool condominiumPath = false;
    bool equal = false; // the policy's split basis ("E")
    static UpdateContext ofPolicy(db::Database& db, std::int64_t codSeguro, bool condominiumPath);
};

class PolicyUpdates {
public:
    static constexpr const char* kSplitRightsKey = "SegFraccoes";

    // The updates of a policy: key, start, end, due date, mandatory capital,
    // capital, premium, "X" for the active one; sorted on a column (1 to 7;
    // dates by date, amounts by amount).
    static std::vector<QStringList> list(db::Database& db, std::int64_t codSeguro, int sortColumn = 1);
    static std::optional<UpdateForm> read(db::Database& db, std::int64_t codActSeguro);
    static bool isActive(db::Database& db, std::int64_t codActSeguro);
    // The policy's active update, if any.
    static std::optional<std::int64_t> active(db::Database& db, std::int64_t codSeguro);

    // The amount boxes (mandatory capital, insured capital, premium): "."
    // read as ","; digits, at most one "," and two decimals, no sign.
    static constexpr validators::AmountBox kAmountBox{.maxLength = 13, .wholeDigits = 10, .decimals = 2,
                                                      .pointIsComma = true};
    // An amount box left: a text it cannot hold is refused (12175, the box
    // emptied); empty becomes "0".
    static records::Refusal checkAmount(QString& text, UpdateField field);
    // The box's amount; nullopt when it is empty or refused.
    static std::optional<Money> amountOf(const QString& text);
    // A date box left: a valid date (10647), the start not after the end
    // (10658, 10652), and the update's period not overlapping another update
    // of the policy (a start inside another update: 10655; an end that runs
    // into a later update: 10661). `excluded`: the update being altered.
    static records::Refusal checkDate(db::Database& db, std::int64_t codSeguro, std::int64_t excluded,
                                      const UpdateForm& form, UpdateField field);
    // The save's checks: an amount box holding what it cannot (12175), the
    // required fields (10370, shown as information).
    static records::Refusal validate(const UpdateForm& form);

    // Saves the update in one transaction: a new one (`codActSeguro` 0) as
    // the policy's only active update; on the condominium path also its
    // TOrcSegFrac rows and the automatic fractions' values from `split`.
    // On the condominium path the user needs the alter right on
    // "SegFraccoes" (the split), from the policy's updates list the alter
    // right on "Seguro" (the policy being altered). Returns the update's
    // key.
    static records::Result save(Session& session, const UpdateContext& context, std::int64_t codActSeguro,
                                const UpdateForm& form, const InsuranceSplit* split);
    // Deletes the update and its TOrcSegFrac rows of the policy's
    // condominium in one transaction; `zeroFractions` (asked only for the
    // active update): the automatic fractions lose their mandatory capital,
    // insured capital and premium. The user needs the same right as to save.
    static records::Result remove(Session& session, const UpdateContext& context, std::int64_t codActSeguro,
                                  bool zeroFractions);
};

// The update record as the record frame drives it (records::Record), with
// its split over the condominium's fractions on the condominium path: the
// fractions read again for each update shown, the shares computed from the
// form's amounts (recompute), and saved with the update.
class UpdateRecord {
public:
    using Form = UpdateForm;
    using Field = UpdateField;

    UpdateRecord(Session& session, UpdateContext context) : session_(&session), context_(std::move(context)) {}
    const UpdateContext& context() const { return context_; }
    const InsuranceSplit& split() const { return split_; }

    std::optional<UpdateForm> read(const QString& key) const;
    // Cleared: no update, the amounts empty, the dates their empty masks.
    UpdateForm cleared(records::Mode mode, const UpdateForm& before) const;
    records::Refusal validate(records::Mode mode, UpdateForm& form) const;
    records::Result save(records::Mode mode, const UpdateForm& form) const;
    // Deletes the update, leaving the fractions' values as they are.
    records::Result remove(const UpdateForm& form) const;

    // The condominium's fractions read again, their new shares empty.
    void readFractions();
    // The split of the form's mandatory capital and premium (blank as 0):
    // the insured capital it gives.
    Money recompute(const UpdateForm& form);

private:
    Session* session_ = nullptr;
    UpdateContext context_;
    InsuranceSplit split_;
};

} // namespace lumiro::budgets
