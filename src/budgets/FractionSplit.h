#pragma once

#include "budgets/ZoneSplit.h"

#include "core/Records.h"
#include "core/Session.h"

#include <QString>

#include <cstdint>
#include <vector>

// The manual split of one zone's value over its fractions: the shares of a
// heading in the zone ("frmOrcFraccoes", TOrcFraccao) or of the zone's
// reserve fund ("frmOrcFRFrac", TOrcFraccaoFR). The user chooses which
// fractions carry the value, has it split again over them by the same key,
// or types each share; the shares must add up to the zone's value before
// they are stored.
namespace lumiro::budgets {

struct FractionShareRow {
    QString codFraccao;
    QString nome;
    Money permilagem;
    Money permAux1;
    Money permAux2;
    QString cell;               // the share: empty (none), "X" (chosen) or an amount
    std::int64_t codShare = 0;  // the share row (CodOrcFraccao / CodOrcFraccaoFR); 0 when none
};

class FractionSplit {
public:
    enum class Kind { Heading, ReserveFund };

    // A heading in a zone: every fraction of the zone with its share when
    // it has one; the key and common flag of the heading's row in the zone.
    static FractionSplit ofHeading(db::Database& db, const QString& codCondominio, std::int64_t codOrcamento,
                                   std::int64_t codRubrica, std::int64_t codZona, Money zoneValue);
    // A zone's reserve fund: the fractions that have a share row, in the
    // rows' order; the key of the budget's first zone row ("A", "B", "E"
    // also for an empty key, "P" for any other), empty without one.
    static FractionSplit ofReserveFund(db::Database& db, const QString& codCondominio, std::int64_t codOrcamento,
                                       std::int64_t codZona, Money zoneValue);

    Kind kind() const { return kind_; }
    const std::vector<FractionShareRow>& rows() const { return rows_; }
    QString key() const { return key_; }
    bool comum() const { return comum_; }
    Money zoneValue() const { return zoneValue_; }
    // The weight the grid shows: the first auxiliary key for "A", the
    // second for "B", the per-mille otherwise.
    Money shownWeight(const FractionShareRow& row) const;
    // The key's label: "Equitativa" for "E", "Proporcional" for any other.
    int keyLabelText() const;

    // A double click on a row. The heading: an empty cell stays, a cell
    // reading 0 is chosen ("X"), any other value is emptied. The reserve
    // fund: a cell whose whole part is 0 (empty, "X", amounts under 1) is
    // chosen, any other emptied. Then the shares are computed again.
    void toggle(int row);
    // The chosen rows (not empty) get their share of the zone's value by
    // the key against the sum of the chosen rows' weights ("E": an equal
    // share of their number), rounded to cents; "0,00" where that sum is 0.
    void recompute();
    // A row's share as typed (kFractionCell). Nothing is recomputed.
    void setCell(int row, const QString& text);

    // Verificar_Particao.
    struct Check {
        enum class Outcome { Agrees, Disagrees, CommonIncomplete, Unreadable };
        Outcome outcome = Outcome::Agrees;
        Money sum; // the shares' sum (Disagrees)
    };
    Check check() const;

    // Gravar, with the user's alter right, in one transaction, the
    // condominium's row and the budget's held: each row with a share row
    // gets its cell rounded to cents (empty: 0). A share row gone meanwhile
    // writes nothing. Nothing else of the budget changes.
    records::Result save(Session& session) const;

private:
    Kind kind_ = Kind::Heading;
    QString codCondominio_;
    std::int64_t codOrcamento_ = 0;
    QString key_;
    bool comum_ = false;
    Money zoneValue_;
    std::vector<FractionShareRow> rows_;
};

} // namespace lumiro::budgets
