/*
 * Implements the window rules that need no screen: which payment methods a run covers, the deposit
 * page's box visibility, date order, the fiscal year box, and the litigation state names for its
 * list. The functions are independent of one another; DepositBoxes is the only one holding state,
 * which its four event methods change.
 */
#include "MiscellaneousRules.h"

#include "core/TextIds.h"

#include <algorithm>

namespace lumiro::listings {

PaymentMethods PaymentMethods::effective() const
{
    // A run with every box unticked covers every method rather than none.
    if (std::none_of(ticked.begin(), ticked.end(), [](bool t) { return t; }))
        return all();
    return *this;
}

int paymentMethodText(PaymentMethod m)
{
    switch (m) {
    case PaymentMethod::Numerario: return txt::Numerario;
    case PaymentMethod::Cheque: return txt::Cheque;
    case PaymentMethod::Multibanco: return txt::Multibanco;
    case PaymentMethod::Transferencia: return txt::Transferencia;
    case PaymentMethod::DebitoDirecto: return txt::DebitoDirecto;
    case PaymentMethod::Outra: return txt::Outra;
    case PaymentMethod::CTT: return txt::CTT;
    }
    // Reached only for a value outside the enum's seven names.
    return 0;
}

void DepositBoxes::condominiumChosen(bool chosen, bool accountChosen)
{
    contaVisible = !chosen;
    // condominiumChosen(true, false) hides the account box and shows the cash box; clearing the
    // choice while an account is still chosen keeps the cash box shown.
    numerarioVisible = chosen || accountChosen;
}

void DepositBoxes::accountChosen(bool chosen)
{
    numerarioVisible = chosen;
}

void DepositBoxes::condominiumKeyCleared()
{
    contaVisible = true;
    numerarioVisible = false;
}

void DepositBoxes::accountCleared()
{
    numerarioVisible = false;
}

bool datesInverted(const std::optional<QDate>& first, const std::optional<QDate>& last)
{
    return first && last && *last < *first;
}

bool validYearBox(const QString& maskedText)
{
    QString text = maskedText;
    // A box showing "_24_" becomes " 24 ", trims to two characters and is refused.
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    return text.trimmed().size() == 4;
}

std::optional<int> yearInBox(const QString& maskedText)
{
    if (!validYearBox(maskedText))
        return std::nullopt;
    bool ok = false;
    // toInt reads the original text, so "20_4" passes the length test but fails here and yields
    // none.
    const int year = maskedText.trimmed().toInt(&ok);
    if (!ok || year <= 0)
        return std::nullopt;
    return year;
}

QStringList litigationStateNames(db::Database& db)
{
    QStringList names;
    db.forEach(QStringLiteral("SELECT Nome FROM TEstadoContenc ORDER BY Nome, CodEstadoContenc"), {},
               [&names](const db::Row& r) {
                   names << r.text(u"Nome");
                   return true;
               });
    return names;
}

} // namespace lumiro::listings
