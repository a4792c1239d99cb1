#pragma once

#include "banking/Choices.h"
#include "banking/Movements.h"
#include "core/Session.h"
#include "core/ui/CondominiumBox.h"

#include <QGroupBox>
#include <QString>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace lumiro::banking::ui {

// The condominium box of the bank's working windows, the working windows'
// box (core/ui/CondominiumBox.h): an empty first entry stands for no
// condominium; an unknown code is refused with "Condomínio inexistente!",
// its text kept and the focus there; leaving the box unchanged does not read
// it again. `chosen` is told the condominium accepted, or "" for an empty
// box.
lumiro::ui::CondominiumBox* condominiumBox(QComboBox* combo, Session& session,
                                           std::function<void(const QString&)> chosen);

// Fills an account box: bank, " - ", number with the account's code as data;
// nothing chosen.
void fillAccounts(QComboBox* box, const std::vector<KeyedChoice>& accounts);
// The account chosen in an account box; 0 for none.
std::int64_t accountOf(const QComboBox* box);
// Shows an account's balance in its box (a line box or a label) with the
// box's colour: red below zero, yellow otherwise.
void showBalance(QWidget* box, const QString& text, bool negative);
// A label that shows an amount of the window ("0,00" at first), right
// aligned and wide enough for "-1.234.567,89".
QLabel* amountLabel(QWidget* parent, const QString& name);
// A box that takes digits only, at most `maxLength` of them.
QLineEdit* digitsBox(QWidget* parent, const QString& name, int maxLength);

// The balances of the movements window ("fraSaldos"): the book balance, the
// reconciled total and the balance at a day under its caption.
class BalancesBox : public QGroupBox {
public:
    BalancesBox(QWidget* parent, Session& session);
    // The figures' balances; the day of the balance at a day captions it.
    void showFigures(const MovementFigures& figures);
    // Blank while the figures are to come.
    void blank();

private:
    Session& session_;
    QLabel* contabilistico_;
    QLabel* conferido_;
    QLabel* em_;
    QLabel* saldoEm_;
};

} // namespace lumiro::banking::ui
