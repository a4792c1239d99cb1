#pragma once

#include "banking/Choices.h"
#include "core/Session.h"

#include <QObject>
#include <QString>

#include <vector>

class QComboBox;
class QLineEdit;
class QWidget;

namespace lumiro::banking::ui {

// The condominium box of the bank's working windows: the active
// condominiums as "code - name" after an empty entry, typed or chosen. A
// typed text that is none of the entries (case and blanks aside) is refused
// when the box is left: "Condomínio inexistente!", the focus stays. An empty
// box stands for no condominium.
class CondominiumBox : public QObject {
    Q_OBJECT
public:
    CondominiumBox(QComboBox* combo, Session& session);

    QComboBox* combo() const { return combo_; }
    // Fills the box again; nothing chosen.
    void fill();
    // The chosen condominium's code; empty for none.
    QString code() const;
    // Chooses the entry of a "code - name" text or a code (as typed); false
    // when there is none.
    bool choose(const QString& text);
    // The check of a left box; true when it passes.
    bool check();

signals:
    // A condominium was chosen, or the box emptied ("").
    void chosen(const QString& code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int entryOf(const QString& text) const;

    QComboBox* combo_;
    Session& session_;
    bool checking_ = false;
};

// Fills an account box: bank, " - ", number with the account's code as data;
// nothing chosen.
void fillAccounts(QComboBox* box, const std::vector<KeyedChoice>& accounts);
// The account chosen in an account box; 0 for none.
std::int64_t accountOf(const QComboBox* box);
// Backspace in a list box clears its choice.
void clearOnBackspace(QComboBox* box);
// A box that takes digits only, at most `maxLength` of them.
QLineEdit* digitsBox(QWidget* parent, const QString& name, int maxLength);

} // namespace lumiro::banking::ui
