#pragma once

#include "core/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The rules of the miscellaneous-listings window that need no screen: the
// payment methods of a cash map, the deposit page's account and cash boxes,
// the order of two dates and the fiscal year's box.
namespace lumiro::listings {

// The payment methods of the cash map's boxes, in their order.
enum class PaymentMethod { Numerario = 0, Cheque, Multibanco, Transferencia, DebitoDirecto, Outra, CTT };
inline constexpr int kPaymentMethods = 7;

// The methods ticked, one flag per box.
struct PaymentMethods {
    std::array<bool, kPaymentMethods> ticked{true, true, true, true, true, true, true};

    bool has(PaymentMethod m) const { return ticked[std::size_t(m)]; }
    // The methods a run covers: the ticked ones, every method when none is.
    PaymentMethods effective() const;
    // Every box ticked.
    static PaymentMethods all() { return {}; }
};

// The caption (text id) of a method's box.
int paymentMethodText(PaymentMethod m);

// The deposit page's account box and cash box: the account box is shown
// while no condominium is chosen from the list, the cash box while a
// condominium or an account is chosen (whether the cash value is printed).
struct DepositBoxes {
    bool contaVisible = true;
    bool numerarioVisible = false;

    // A condominium chosen from the list, or a choice that leaves none
    // (`accountChosen`: whether an account is chosen in its box).
    void condominiumChosen(bool chosen, bool accountChosen);
    // An account chosen, or none.
    void accountChosen(bool chosen);
    // Backspace or Delete in the condominium box, or in the account box.
    void condominiumKeyCleared();
    void accountCleared();
};

// True when both dates are given and the last is before the first.
bool datesInverted(const std::optional<QDate>& first, const std::optional<QDate>& last);

// The fiscal year's box ("####") holds a year: its text, "_" read as
// blanks and trimmed, is four characters long.
bool validYearBox(const QString& maskedText);
// The year such a box holds: none when it is empty, partly typed or not a
// number.
std::optional<int> yearInBox(const QString& maskedText);

// The names of the litigation states, by name.
QStringList litigationStateNames(db::Database& db);

} // namespace lumiro::listings
