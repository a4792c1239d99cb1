#pragma once

#include "core/ListColumns.h"
#include "core/MonthMask.h"

#include "core/Records.h"
#include "core/Session.h"
#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace lumiro::condominiums {

// The grids of the record's tabs, read from the tables of the condominium:
// each row starts with its key (a hidden column), then the shown columns.
using GridRows = std::vector<QStringList>;

class CondominiumTabs {
public:
    // Zones: key, name, fractions, area, per-mille, auxiliary per-mille 1
    // and 2, reserve-fund and current opening balances; sorted on a column
    // (1 to 8; any other sorts on the reserve-fund balance).
    static GridRows zones(db::Database& db, const QString& code, int sortColumn = 1);
    struct ZoneTotals {
        int zonas = 0;
        QString area, permilagemAux1, permilagemAux2, saldoCorrente, saldoFR;
    };
    static ZoneTotals zoneTotals(const GridRows& zones);

    // Fractions: key, code, name, zone, per-mille, owner, budget,
    // reserve-fund and insurance quotas; of one zone or of every zone;
    // sorted on a column (1 to 7; any other sorts on the insurance quota).
    static GridRows fractions(db::Database& db, const QString& code, std::optional<std::int64_t> zone = std::nullopt,
                              int sortColumn = 1);
    // The entries of the fractions' zone filter: "Todas as Zonas", then the
    // names of the condominium's zones (none when it has no zones).
    static QStringList zoneFilterEntries(db::Database& db, const QString& code);
    // The zone a filter text names within the condominium; none for a blank
    // text, "Todas as Zonas" or a name no zone of the condominium has.
    static std::optional<std::int64_t> zoneOfFilter(db::Database& db, const QString& code, const QString& text);
    // Contacts linked to the condominium: key, name, type, tax number,
    // phones, notes; sorted on a column (1 name, 2 type, 3 tax number, 4
    // phones, any other notes).
    static GridRows contacts(db::Database& db, const QString& code, int sortColumn = 1);
    // The active insurance policy: insurer, policy number, start and end
    // dates, the split basis (equal for a stored "E", proportional for any
    // other value), the billing months and the notes; empty when there is
    // none.
    struct Policy {
        qint64 codSeguro = 0;
        QString companhia, nApolice, dtInicio, dtFim;
        bool equitativa = false;
        MonthMask meses; // January first
        QString obs;
    };
    static Policy activePolicy(db::Database& db, const QString& code);
    // Updates of a policy: key, start, end, due date, compulsory capital,
    // capital, premium, "X" for the active one; sorted on a column (1 to 7:
    // dates by date, amounts by amount, any other on the active mark).
    static GridRows policyUpdates(db::Database& db, qint64 codSeguro, int sortColumn = 1);
    // Those columns as a list's table, and the rows of a policy's updates.
    static const lists::Columns& policyUpdateColumns();
    static lists::ListQuery policyUpdatesQuery(qint64 codSeguro);
    // The policy's active update ("Lançar valores" splits it); nullopt
    // when none is active.
    static std::optional<qint64> activeUpdate(db::Database& db, qint64 codSeguro);
    // Where the active update is chosen: the condominium record's updates
    // (rights key "ActSeguro") or the policy's list of updates ("Seguro").
    enum class UpdatesOf { CondominiumRecord, Policy };
    // "Activar": the update becomes its policy's only active one;
    // "Desactivar": it stops being active. One transaction each; missing
    // when the update is gone. Refused first, nothing written, without the
    // alter right on the key of where it is chosen.
    static records::Result activateUpdate(Session& session, UpdatesOf from, qint64 codActSeguro);
    static records::Result deactivateUpdate(Session& session, UpdatesOf from, qint64 codActSeguro);
    // Assemblies: key, date, time, alternative date and time, "E"
    // (extraordinary) or "O", "S" when a file is attached or "N", notes on one
    // line, then the attached file's path; most recent first (date, then
    // time; undated ones last).
    static GridRows assemblies(db::Database& db, const QString& code);
    // The tool tip of a cell of the assemblies list: what the column holds
    // ("Data da assembleia", ...), the kind of the assembly ("Extraordinária"
    // or "Ordinária"), the attached file ("Anexo: " and its name; none
    // without one).
    static QString assemblyToolTip(const QStringList& row, int column, int languageOffset);
};

} // namespace lumiro::condominiums
