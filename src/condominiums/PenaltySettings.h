#pragma once

#include "core/Money.h"
#include "core/Records.h"
#include "core/SetupRow.h"
#include "core/Validators.h"
#include "core/db/Database.h"

#include <QString>

#include <array>
#include <utility>
#include <vector>

namespace lumiro::condominiums {

// The kind of pecuniary penalty: the option chosen on the "Penalizações" tab.
enum class PenaltyKind { None, FixedValue, AnnualRate, MonthlyRates };

// The late-payment settings of a condominium as the "Penalizações" tab holds
// them: check boxes, the option chosen and the texts of the boxes (rate boxes
// "##,##", the days box "###", the fixed value without mask).
struct PenaltyForm {
    bool jurosMora = false;
    QString txJurosMora = QStringLiteral("__,__");
    bool jurosComp = false;
    QString txJurosComp = QStringLiteral("__,__");
    bool penasPec = false;              // "Penas pecuniárias" ticked
    PenaltyKind kind = PenaltyKind::None; // option chosen inside the frame
    QString valorFixo;
    QString txAnual = QStringLiteral("__,__");
    std::array<QString, 12> txMes{};    // "__,__" each when empty
    QString nDiasAtraso = QStringLiteral("___");
    int diaPenalizacao = 0;             // 0 "Emissão", 1 "Vencimento"

    PenaltyForm() { txMes.fill(QStringLiteral("__,__")); }
    bool operator==(const PenaltyForm&) const = default;
};

// A box of the tab, for a refusal's focus. A refusal's field numbers it: its
// kind, the month added for a month's rate.
struct PenaltyBox {
    enum Kind { None, JurosMora, JurosComp, ValorFixo, TaxaAnual, TaxaMes };
    Kind kind = None;
    int month = 0; // 0 to 11, for TaxaMes

    int field() const { return int(kind) + (kind == TaxaMes ? month : 0); }
    static PenaltyBox ofField(int field)
    {
        return field >= TaxaMes ? PenaltyBox{TaxaMes, field - TaxaMes} : PenaltyBox{Kind(field), 0};
    }
};
using PenaltyRefusal = records::Refusal;

// What the tab shows and what the save writes.
class PenaltySettings {
public:
    static constexpr const char* kRateMask = "##,##";
    static constexpr const char* kDaysMask = "###";
    // The fixed value: a leading minus, "." read as ",", ten whole digits,
    // stored to two decimals (halves to even).
    static constexpr validators::AmountBox kFixedValue{.maxLength = 14, .minusAllowed = true, .pointIsComma = true};

    // The tab filled from a TCondominio row (or the settings row, which has
    // the same columns). `previous` keeps the check boxes and the option when
    // the row has no penalty kind.
    static PenaltyForm fromRow(const db::Row& row, PenaltyForm previous = {});
    // A new condominium's settings, from the settings row. Check boxes and
    // options that the settings leave open keep their state from `previous`.
    static PenaltyForm defaults(const SetupRow& setup, PenaltyForm previous);
    // The boxes emptied when another condominium is about to be shown; the
    // check boxes and options keep their state.
    static PenaltyForm cleared(PenaltyForm previous);

    // Ticking "Penas pecuniárias" with no option chosen chooses "Valor fixo".
    static void tickPenasPec(PenaltyForm& form, bool ticked);

    // Checks the fixed value as it is left (kFixedValue): digits, at most one
    // comma and a minus only as the first character; "." counts as ",". An
    // empty box becomes "0". Returns false (text 12175) for any other text,
    // which is emptied.
    static bool checkFixedValue(QString& text);

    // The first box that the save would write and cannot read (12175): the
    // ticked interest rates, then the chosen kind's value or rates.
    static PenaltyRefusal check(const PenaltyForm& form);

    // The columns the save writes from the tab: rates read with every "_" as
    // a 0 (masked::readNumber), the kind's own value and zeros for the other
    // kinds, an empty fixed value as 0. Throws for a box that check()
    // refuses: nothing unreadable is stored.
    static std::vector<std::pair<QString, db::Value>> columns(const PenaltyForm& form);
};

} // namespace lumiro::condominiums
