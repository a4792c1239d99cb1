#pragma once

#include "core/Money.h"
#include "core/Session.h"

#include <functional>

class QLineEdit;
class QWidget;

// The boxes the receipt and credit records share: the bank boxes a cheque
// reader types its code line into, and the balance of the chosen account.
namespace lumiro::receivables::ui {

// Watches the three bank boxes: a line the reader could not read ("?")
// empties them after its warning; a complete code line fills bank (its
// abbreviation), account and cheque number, then runs `cheque` (the form
// becomes "Cheque"). Any other text stays as typed. Failures go to the
// error reporter with `location`.
void leChequeNasCaixas(QWidget* window, Session& session, QLineEdit* banco, QLineEdit* nConta, QLineEdit* nDocumento,
                       const QString& location, std::function<void()> cheque);

// The balance box: the balance with two decimals, on light red when it is
// negative, else on light yellow.
void mostraSaldo(QLineEdit* box, Money saldo);

} // namespace lumiro::receivables::ui
