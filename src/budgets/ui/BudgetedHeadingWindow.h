#pragma once

#include "budgets/BudgetHeadings.h"
#include "budgets/ui/ZoneSplitWindow.h"

#include <cstdint>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace lumiro::ui {
class NamedCombo;
class WindowRegistry;
} // namespace lumiro::ui

namespace lumiro::budgets::ui {

// frmValorOrc, "Rubrica orçamentada": one heading of the budget shown, its
// annual value split between the zones by a key and over each zone's
// fractions, "Rubrica comum" when every zone must carry it, and notes. New
// (the heading chosen in the combo or from the headings list "frmRubricas"
// as a picker) or altered (the heading fixed, its rows shown). Opened
// modally by the budgeted headings list.
class BudgetedHeadingWindow : public ZoneSplitWindow {
    Q_OBJECT
public:
    // `codRubrica` 0: a new heading; otherwise the heading to alter.
    BudgetedHeadingWindow(Session& session, BudgetContext* context, lumiro::ui::WindowRegistry* registry,
                          std::int64_t codRubrica, QWidget* parent = nullptr);

    bool altering() const { return altering_; }
    lumiro::ui::NamedCombo* headingBox() const { return rubrica_; }
    QCheckBox* commonBox() const { return comum_; }
    // The heading list as a picker (cmdRubrica).
    void escolherRubrica();
    void gravar() override;
    // The window's content as the save takes it.
    HeadingForm form() const;

protected:
    Reading<Money> readValue(const QString& text) const override;
    void valueLeft(bool enter) override;
    void clearMore() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mostrarRubrica(std::int64_t codRubrica);
    void fillHeadings();
    void headingLeft();
    void focusField(HeadingField field);

    lumiro::ui::WindowRegistry* registry_;
    bool altering_;
    std::int64_t codRubrica_ = 0; // altering: the heading shown
    lumiro::ui::NamedCombo* rubrica_ = nullptr;
    QLineEdit* txtRubrica_ = nullptr;
    QPushButton* cmdRubrica_ = nullptr;
    QCheckBox* comum_ = nullptr;
    QPlainTextEdit* notas_ = nullptr;
};

} // namespace lumiro::budgets::ui
