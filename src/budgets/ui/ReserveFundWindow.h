#pragma once

#include "budgets/ReserveFund.h"
#include "budgets/ui/ZoneSplitWindow.h"

namespace lumiro::budgets::ui {

// frmValorFR, "Fundo de reserva": the reserve fund of the budget shown when
// the condominium enters it per budget (mode other than "P"): an annual
// total split between the zones by a key, or typed per zone, saved with
// each zone's split over its fractions. Opened modally by the budget
// window, which shows the budget again when it closes.
class ReserveFundWindow : public ZoneSplitWindow {
    Q_OBJECT
public:
    ReserveFundWindow(Session& session, BudgetContext* context, QWidget* parent = nullptr);

    void gravar() override;
    ReserveForm form() const;

protected:
    Reading<Money> readValue(const QString& text) const override;
    void valueLeft(bool enter) override;
    void clearMore() override;
    void done(int result) override;
};

} // namespace lumiro::budgets::ui
