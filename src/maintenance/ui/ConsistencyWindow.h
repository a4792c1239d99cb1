#pragma once

#include "maintenance/ConsistencyCheck.h"

#include "core/ui/WorkWindow.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QProgressBar;

namespace lumiro::ui {
class DataGrid;
class MarkColumn;
} // namespace lumiro::ui

namespace lumiro::maintenance::ui {

// "frmMainConsistencia": the consistency check of the database. The eight
// boxes of the checks (all but the slow one of the values ticked), the months
// of the future-date findings, the grid of every condominium (the marked ones
// are those whose notice values are checked), the progress of the check under way and the
// status line. "Iniciar" runs the ticked checks with the three buttons
// disabled, the window painting as it goes; the findings go to Tabela1 and
// "Imprimir" previews them as report 31. A failure goes to the error
// reporter, repairs committed before it stay and the buttons come back.
class ConsistencyWindow : public lumiro::ui::WorkWindow {
    Q_OBJECT
public:
    enum Command { Iniciar = 0, Imprimir = 1 };
    static constexpr int kBoxes = 8;

    ConsistencyWindow(Session& session, QWidget* parent = nullptr);

    QCheckBox* box(int index) const { return boxes_[std::size_t(index)]; }
    QLineEdit* monthsBox() const { return meses_; }
    lumiro::ui::DataGrid* grid() const { return grid_; }
    lumiro::ui::MarkColumn* marks() const { return marks_; }
    QProgressBar* progress() const { return pb_; }
    QString status() const;

    // A run (btnIniciar).
    void iniciar();
    // The last run's findings previewed (btnImprimir).
    void imprimir();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setButtons(bool iniciar, bool imprimir, bool sair);
    void showStatus(int textId);
    // The checks the ticked boxes name, in their order.
    std::vector<Check> ticked() const;
    bool gravarProblemas(const std::vector<Problem>& entries);

    std::array<QCheckBox*, kBoxes> boxes_{};
    QLineEdit* meses_ = nullptr;
    lumiro::ui::DataGrid* grid_ = nullptr;
    lumiro::ui::MarkColumn* marks_ = nullptr;
    QProgressBar* pb_ = nullptr;
    QLabel* statusBar_ = nullptr;
    bool running_ = false;
};

} // namespace lumiro::maintenance::ui
