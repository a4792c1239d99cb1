#pragma once

#include "budgets/BudgetContext.h"
#include "budgets/BudgetSave.h"
#include "budgets/BudgetView.h"

#include "core/Session.h"
#include "core/ui/RecordFrame.h"

#include <QDate>
#include <QPointer>
#include <QStringList>

#include <any>

class QAction;
class QLabel;
class QToolBar;
class QVBoxLayout;

namespace lumiro::ui {
class CondominiumBox;
class DataGrid;
class GridFooter;
class MaskedBox;
class WindowRegistry;
} // namespace lumiro::ui

namespace lumiro::budgets::ui {

class NewBudgetWindow;
class ZoneGrid;

// frmOrcamentos, "Orçamentos": the home of a condominium's budgets. The user
// picks an active condominium and an exercise; the window shows that
// exercise's budget (its zones with their budget, months and reserve fund,
// its headings by zone, the totals) or, for an exercise without one that
// borders the budgets, opens the new-budget window. Its edit mode changes
// the dates and months of the condominium's current exercise; it deletes a
// budget. Its toolbar opens the other budget windows by name, each handed
// the budget shown (a BudgetWindowRequest): "frmOrcRubrica" (headings),
// "frmValorFR" (reserve fund), "frmListOrc" (printing), "frmOrcActValores"
// (launch), "frmOrcFRFrac" (a zone's reserve fund over its fractions, with
// the zone and its cell's text) modal, and "frmSimulacaoProc" modeless with
// a windows::SimulacaoProc (the combo's and the exercise box's texts, each
// only when not empty). A command whose window nobody registered stays
// disabled.
// The record frame runs the save, the deletion and the clearing over
// BudgetRecord: the window consults the budget shown and its edit mode is
// the frame's alter mode, entered by the save command ("Alterar", captioned
// "Gravar" while editing); "Limpar" is the frame's cancel. There is no
// browsing: a budget is chosen by its condominium and exercise.
class BudgetWindow : public lumiro::ui::RecordFrame<BudgetRecord> {
    Q_OBJECT
public:
    // The commands of the toolbar "Manutencao".
    enum Command { Alterar = 0, Eliminar, Limpar, Rubricas, FReserva, Imprimir, Simulacao };

    BudgetWindow(Session& session, lumiro::ui::WindowRegistry* registry, QWidget* parent = nullptr);

    BudgetContext* context() const { return context_; }

    // Ver_Orcamento: shows the budget of the condominium and exercise chosen,
    // or opens the new-budget window.
    void verOrcamento();
    // Refills the headings grid.
    void parametrizaGrelhaOrcamentos();

    bool editing() const { return mode() == records::Mode::Alter; }
    QAction* command(Command c) const { return RecordWindow::command(int(c)); }
    ZoneGrid* zoneGrid() const { return quadro1_; }
    lumiro::ui::DataGrid* headingsGrid() const { return quadroOrc_; }
    NewBudgetWindow* newBudgetWindow() const;

protected:
    // The frame's steps: outside edit mode the save command enters it; in it
    // the checks and the save are told as the budget words them; a save ends
    // edit mode; "Limpar" empties the window; a deletion leaves it open on
    // no budget.
    void clearForm() override;
    void applyEnabling() override;
    records::Refusal checkSave() override;
    bool asksBeforeSaving() override;
    records::Result writeRecord() override;
    void afterSave(const records::Result& result) override;
    records::Refusal checkRemove() override;
    records::Result removeRecord() override;
    void afterRemove() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void condominioAceite(const QString& code);
    void exercicioDeixado();
    void limparOrcamento(bool keepChoice);
    void mostrarZonas(const BudgetView& view);
    void mostraTotais(const BudgetView& view);
    void fillHeadings(const BudgetView& view);
    void enterEditMode();
    void setFirstCaption(int text);
    void endEditMode();
    // The save's outcome other than saved, as the window tells it.
    void tellOutcome(const SaveOutcome& outcome);
    // "Alterar" and "Eliminar" on or off, kept through the frame's enabling.
    void enableCommands(bool alter, bool remove);
    void dateLeft(DateField leaving);
    void openByName(const QString& name, bool modal, std::any arguments);
    void reserveFundOfZone(int row);
    void openNewBudget(int ano);
    void setBudgetShown(bool shown);
    QString chosenCode() const;
    int exercise() const;
    lumiro::ui::MaskedBox* dateBox(DateField field) const;

    lumiro::ui::WindowRegistry* registry_;
    BudgetContext* context_;

    lumiro::ui::CondominiumBox* condominio_ = nullptr;
    lumiro::ui::MaskedBox* periodo_ = nullptr;
    lumiro::ui::MaskedBox* de_ = nullptr;
    QLabel* a_ = nullptr;
    lumiro::ui::MaskedBox* ate_ = nullptr;
    QStringList captions_;
    QToolBar* valores_ = nullptr;
    QAction* lancar_ = nullptr;
    ZoneGrid* quadro1_ = nullptr;
    lumiro::ui::GridFooter* totais_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* totalFR_ = nullptr;
    QLabel* permilagem_ = nullptr;
    QVBoxLayout* headingsBox_ = nullptr;
    lumiro::ui::DataGrid* quadroOrc_ = nullptr;
    QPointer<NewBudgetWindow> novo_;

    bool alterOn_ = false;        // "Alterar" enabled
    bool removeOn_ = false;       // "Eliminar" enabled
    bool saved_ = false;          // the last save wrote the budget
    QDate shownEnd_;              // the stored end of the budget shown
    QString dateAtFocus_[2];      // each date box's text when it got the focus
};

} // namespace lumiro::budgets::ui
