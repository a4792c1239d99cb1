#pragma once

#include "core/ListColumns.h"
#include "core/ListQuery.h"
#include "core/MonthMask.h"
#include "core/RecordWriter.h"
#include "core/Records.h"
#include "core/Session.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The condominiums' collective insurance policies (TSeguro): the policy list
// ("frmSeguros") and the policy record ("frmSeguro"), opened from the list or
// from the condominium record's insurance tab. Only a policy marked Activa
// counts for its condominium: the record shows it, processing bills it.
// Every writer of a policy or of its updates takes the condominium's row
// first, then the policy's, then the rows it names (the insurer, for its
// key), and tests again under them what it checked before: the insurer and
// the condominium still there, an update's period against the others. Two
// workstations never leave two active policies, nor overlapping updates,
// nor a policy naming an insurer that is gone, and never wait on each other
// in opposite orders (a fraction's deletion, too, holds the condominium
// first).
namespace lumiro::budgets {

enum class PolicyField { None, Companhia, Condominio, NApolice, DtInicio, DtFim };

// The policy record's boxes as the window holds them: names of the insurer
// and condominium, dates as typed (dd-mm-yyyy or the empty mask).
struct PolicyForm {
    std::int64_t codSeguro = 0; // the policy shown; 0 for none
    QString companhia;
    QString condominio;
    QString nApolice;
    QString dtInicio;
    QString dtFim;
    bool equitativo = false; // Pagamento "E"; any other stored value is proportional
    MonthMask meses; // the months the premium is billed, January first
    QString obs;
    // Written: the keys the insurer's and the condominium's names have when
    // saved.
    std::int64_t codCompanhia = 0;
    QString codCondominio;
};

class Policies {
public:
    // The list's filter fields, in the combo's order.
    enum class Filter { Companhia, NApolice, Condominio };
    static constexpr const char* kRightsKey = "Seguro";

    // The policies a filter keeps: an insurer's name or a condominium's name
    // or code (each looked up by one bound subquery; policies without an
    // insurer always kept by an insurer filter), or the policy number; every
    // policy without a filter. Rows: key, insurer, start, number,
    // "condominium - code", "X" when active; sorted on a column (1 to 5;
    // dates by date).
    static std::vector<QStringList> list(db::Database& db, std::optional<Filter> filter, lists::Condition condition,
                                         const QString& value, int sortColumn);
    // The list's columns (each label orders the list), and its query for a
    // filter, the value always bound.
    static const lists::Columns& columns();
    static lists::ListQuery listQuery(const db::Dialect& dialect, std::optional<Filter> filter,
                                      lists::Condition condition, const QString& value);

    static std::optional<PolicyForm> read(db::Database& db, std::int64_t codSeguro);
    static bool isActive(db::Database& db, std::int64_t codSeguro);
    // The condominium a policy belongs to; empty when none.
    static QString condominiumOf(db::Database& db, std::int64_t codSeguro);

    // The save's checks: the required fields (10424) and the end not before
    // the start (10071), both shown as information, an insurer and a
    // condominium that exist ("Registo inexistente!"). `condominiumCode`
    // set: the condominium is the record's.
    static records::Refusal validate(db::Database& db, const PolicyForm& form, const QString& condominiumCode = {});

    // Insert or alter, in one transaction. From the condominium record
    // (`condominiumCode` set) a new policy is the condominium's only active
    // one, refused while the condominium is active; a new policy from the
    // list is stored inactive; altering keeps the policy's activity, and an
    // active policy is refused another condominium (each condominium keeps
    // its one active policy): it is deactivated first. Both condominiums'
    // rows are held, in code order, before the policy's. Returns the
    // policy's key. The user needs the mode's right on "Seguro".
    static records::Result save(Session& session, records::Mode mode, std::int64_t codSeguro, const PolicyForm& form,
                                const QString& condominiumCode = {});

    // Deletes the policy and its updates in one transaction. `zeroFractions`
    // (asked only for an active policy): when the policy had an update,
    // every fraction of its condominium loses its collective-insurance
    // capitals and premium, manual fractions included. The user needs the
    // delete right on "Seguro".
    static records::Result remove(Session& session, std::int64_t codSeguro, bool zeroFractions);

    // The first rows every writer of a policy or of its updates holds, in
    // the one order: the policy's condominium (`codCondominio`, where the
    // window found the policy; none for a policy of no condominium), then
    // the policy's row. Gone, or moved to another condominium since: the
    // policy's "does not exist" warning.
    static records::FirstAnswer holdPolicy(db::Database& db, std::int64_t codSeguro, const QString& codCondominio);

    // "Activar": the policy becomes its condominium's only active one;
    // "Desactivar": it stops being active. Both need the alter right on
    // "Seguro" and run in one transaction.
    static records::Result activate(Session& session, std::int64_t codSeguro);
    static records::Result deactivate(Session& session, std::int64_t codSeguro);
};

// The policy record as the record frame drives it (records::Record): from
// the list, or from the condominium record (`condominio` its code and
// `nomeCondominio` its name, which the record shows for every policy).
class PolicyRecord {
public:
    using Form = PolicyForm;
    using Field = PolicyField;

    explicit PolicyRecord(Session& session, QString condominio = {}, QString nomeCondominio = {})
        : session_(&session)
        , condominio_(std::move(condominio))
        , nomeCondominio_(std::move(nomeCondominio))
    {
    }
    std::optional<PolicyForm> read(const QString& key) const;
    // Cleared: no policy, every box empty, the dates their empty masks.
    PolicyForm cleared(records::Mode mode, const PolicyForm& before) const;
    records::Refusal validate(records::Mode mode, PolicyForm& form) const;
    records::Result save(records::Mode mode, const PolicyForm& form) const;
    // Deletes the policy, leaving the fractions' values as they are.
    records::Result remove(const PolicyForm& form) const;

private:
    Session* session_ = nullptr;
    QString condominio_;
    QString nomeCondominio_;
};

} // namespace lumiro::budgets
