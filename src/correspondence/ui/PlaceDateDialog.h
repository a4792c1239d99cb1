#pragma once

#include "core/Session.h"
#include "correspondence/PlaceAndDate.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;

namespace lumiro::ui {
class MaskedBox;
}

namespace lumiro::correspondence::ui {

// "FrmImpLocal": the place and date that head the collection letters. It
// proposes the settings row's place (when the settings print one) and
// today; "Imprimir" answers them, "Sair" or the close box answer nothing,
// which the printing takes as "do not print".
class PlaceDateDialog : public QDialog {
    Q_OBJECT
public:
    PlaceDateDialog(Session& session, const QDate& today, QWidget* parent = nullptr);

    // Shows the dialog modally over `caller` and returns its answer.
    static std::optional<PlaceAndDate> ask(Session& session, QWidget* caller, const QDate& today);

    std::optional<PlaceAndDate> answer() const { return answer_; }
    QLineEdit* placeBox() const { return place_; }
    lumiro::ui::MaskedBox* dateBox() const { return date_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* exitButton() const { return exit_; }

private:
    void printPressed();

    Session& session_;
    QLineEdit* place_ = nullptr;
    lumiro::ui::MaskedBox* date_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* exit_ = nullptr;
    std::optional<PlaceAndDate> answer_;
};

} // namespace lumiro::correspondence::ui
