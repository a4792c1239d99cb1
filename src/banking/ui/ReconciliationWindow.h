#pragma once

#include "banking/Reconciliation.h"
#include "core/Rights.h"
#include "core/Session.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QPushButton;

namespace lumiro::ui {
class CondominiumBox;
class DataGrid;
class MaskedBox;
} // namespace lumiro::ui

namespace lumiro::banking::ui {


// The reconciliation window "frmConferir": an account's open movements, the
// day of the bank statement typed for each (digits only, in the column
// "Dia"), and "Conferir", which writes them as value dates of the chosen
// month and year. Without the insert right on "Conferir movimentos" there is
// no "Conferir".
class ReconciliationWindow : public QWidget {
    Q_OBJECT
public:
    enum Column { ColNid, ColDataMov, ColDia, ColValor, ColDescricao };

    ReconciliationWindow(Session& session, std::optional<rights::RightsRow> rights, QWidget* parent = nullptr);

    // The open movements of the chosen account again.
    void lista();
    // ConfereMovimentos.
    void confere();

    lumiro::ui::DataGrid* grid() const { return grid_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void condominioChosen(const QString& code);
    void sortRequested(int column);
    // Checks the day typed in a row; an invalid one is warned about and
    // emptied.
    void validaDia(int row);
    bool validaAno();

    Session& session_;
    std::vector<OpenMovement> movimentos_;
    ReconciliationOrder ordem_ = ReconciliationOrder::DataMov;
    int boldColumn_ = ColDataMov;
    bool checking_ = false;
    lumiro::ui::CondominiumBox* condominio_ = nullptr;
    QComboBox* conta_ = nullptr;
    QComboBox* mes_ = nullptr;
    lumiro::ui::MaskedBox* ano_ = nullptr;
    QPushButton* conferir_ = nullptr;
    lumiro::ui::DataGrid* grid_ = nullptr;
};

} // namespace lumiro::banking::ui
