#pragma once

#include "listings/SummaryTables.h"

#include "core/Session.h"
#include "core/ui/WorkWindow.h"

#include <array>

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace lumiro::ui {
class CondominiumBox;
class MaskedBox;
} // namespace lumiro::ui

namespace lumiro::listings::ui {

// The summary-tables window "FrmQuadros": a condominium, its exercise with
// the budget's dates, the zone of the quota tables, the five tables and
// their separation by processing type; "Imprimir" checks the criteria and
// prints the chosen table (report 88), "Sair" closes the window.
class SummaryTablesWindow : public lumiro::ui::WorkWindow {
    Q_OBJECT
public:
    explicit SummaryTablesWindow(Session& session, QWidget* parent = nullptr);
    ~SummaryTablesWindow() override;

    static QString name() { return QStringLiteral("FrmQuadros"); }

    // "Imprimir": the criteria checked, then the chosen table.
    void imprime();

private:
    void condominiumAccepted(const QString& code);
    void showBudgetDates();
    void fillZones(const QString& code);
    void tableChosen();
    SummaryTable table() const;

    lumiro::ui::CondominiumBox* condominio_ = nullptr;
    lumiro::ui::MaskedBox* exercicio_ = nullptr;
    lumiro::ui::MaskedBox* inicio_ = nullptr;
    lumiro::ui::MaskedBox* fim_ = nullptr;
    QComboBox* zona_ = nullptr;
    std::array<QRadioButton*, 5> tabelas_{};
    QCheckBox* porTipo_ = nullptr;
};

} // namespace lumiro::listings::ui
