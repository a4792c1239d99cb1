#pragma once

#include "core/Session.h"
#include "occurrences/AgendaPrinting.h"

#include <QDate>
#include <QDialog>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;

namespace lumiro::occurrences::ui {

// The agenda's printing ("frmPrintAgenda"): a date range, the states of the
// tasks, a user, an action and a condominium to keep to, the grouping and
// the notes; "Imprimir" previews report 1.
class AgendaPrintDialog : public QDialog {
    Q_OBJECT
public:
    AgendaPrintDialog(Session& session, const QDate& today, QWidget* parent = nullptr);

    QCheckBox* datesBox() const { return datas_; }
    QDateEdit* firstDate() const { return first_; }
    QDateEdit* lastDate() const { return last_; }
    // The state boxes by their bit's position: earlier open (1), open (2),
    // concluded (4).
    QCheckBox* stateBox(int position) const { return states_.at(std::size_t(position)); }
    QCheckBox* userTick() const { return chkUser_; }
    QComboBox* userBox() const { return user_; }
    QCheckBox* actionTick() const { return chkAction_; }
    QComboBox* actionBox() const { return action_; }
    QCheckBox* condominiumTick() const { return chkCondominium_; }
    QComboBox* condominiumBox() const { return condominium_; }
    QRadioButton* groupOption(AgendaPrintOptions::Group group) const { return groups_.at(std::size_t(group)); }
    QCheckBox* notesBox() const { return notes_; }
    QPushButton* printButton() const { return print_; }

    // The options the boxes give; none when a ticked filter names nothing
    // its list holds (its information shown, its box focused).
    std::optional<AgendaPrintOptions> options();
    // "Imprimir": the range checked, then the preview.
    void print();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillLists();
    // The leave checks of the three filters: false (information shown) for
    // a text none of the entries holds.
    bool checkUser();
    bool checkAction();
    bool checkCondominium();

    Session& session_;
    QCheckBox* datas_ = nullptr;
    QDateEdit* first_ = nullptr;
    QDateEdit* last_ = nullptr;
    std::array<QCheckBox*, 3> states_{};
    QCheckBox* chkUser_ = nullptr;
    QComboBox* user_ = nullptr;
    QCheckBox* chkAction_ = nullptr;
    QComboBox* action_ = nullptr;
    QCheckBox* chkCondominium_ = nullptr;
    QComboBox* condominium_ = nullptr;
    std::array<QRadioButton*, 4> groups_{};
    QCheckBox* notes_ = nullptr;
    QPushButton* print_ = nullptr;
};

} // namespace lumiro::occurrences::ui
