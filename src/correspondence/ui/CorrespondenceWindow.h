#pragma once

#include "core/ui/WorkWindow.h"
#include "correspondence/Criteria.h"
#include "correspondence/LetterTexts.h"

#include <QDate>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace lumiro::ui {
class CondominiumBox;
class MaskedBox;
class NamedCombo;
class WindowRegistry;
} // namespace lumiro::ui

namespace lumiro::correspondence::ui {

class FractionGrid;

// "frmCritParaCorrespondencia": the correspondence of a condominium, one tab
// per kind (collection letters per fraction and per payer, circulars,
// registered-mail forms; the reserve-fund declaration's tab exists hidden),
// each with its criteria and, where letters go to chosen fractions, the
// fraction grid with its marks. The operations bar is the toolbar: its
// buttons show by tab. The window reads its controls into one Criteria value
// that it hands to the operations; an operation not built yet leaves its
// button disabled.
class CorrespondenceWindow : public lumiro::ui::WorkWindow {
    Q_OBJECT
public:
    CorrespondenceWindow(Session& session, lumiro::ui::WindowRegistry* registry, QWidget* parent = nullptr,
                         const QDate& today = QDate::currentDate());
    ~CorrespondenceWindow() override;

    // The window's choices as one value.
    Criteria criteria() const;

    QTabWidget* pasta() const { return pasta_; }
    Tab currentTab() const;
    // Makes a tab current, as a click on it does.
    void showTab(Tab tab);
    // The operations bar's button of a panel.
    QAction* panel(Panel panel) const;
    // The grid of a tab (none on tab 1).
    FractionGrid* grid(Tab tab) const;
    lumiro::ui::CondominiumBox* condominiumBox(Tab tab) const;
    QComboBox* textCombo(TextCombo combo) const;

    // A press of a panel's button on the current tab.
    void pressPanel(Panel panel);
    // The text combo's button: the letter texts as a picker for that combo.
    void pickText(TextCombo combo);

    // How an address file's destination is chosen: the save dialog by
    // default; given the proposed path, the path chosen or empty (cancelled).
    using FileChooser = std::function<QString(QWidget* window, const QString& proposed)>;
    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

private:
    QWidget* buildTab0();
    QWidget* buildTab1();
    QWidget* buildTab2();
    QWidget* buildTab4();
    QWidget* buildTab5();
    QComboBox* choices(const QString& name, const QStringList& items, int chosen);
    QComboBox* textsCombo(const QString& name);
    void tabChanged();
    void chooseCriterion(Criterion criterion, bool focus);
    void clearTab();
    bool checkDigits(QLineEdit* box, int which);

    // Grid refills.
    void condominium1Checked();
    void fillDebtors();
    void fillFractions(Tab tab);
    void markRegistered();
    void refillTextCombos();

    // Operations.
    void printLetters();
    void writeAddressFile(Tab tab);
    QString chooseAddressFile();

    lumiro::ui::WindowRegistry* registry_;
    const QDate today_;
    QTabWidget* pasta_ = nullptr;
    std::map<Tab, int> tabIndex_;
    std::map<Tab, FractionGrid*> grids_;
    std::map<Tab, lumiro::ui::CondominiumBox*> condominiums_;

    // Tab 0.
    QComboBox* pagadores1_ = nullptr;
    QComboBox* agrupar1_ = nullptr;
    QComboBox* copia1_ = nullptr;
    QComboBox* creditos_ = nullptr;
    QComboBox* contencioso_ = nullptr;
    std::vector<Litigation> litigation_;
    QComboBox* textos1_ = nullptr;
    QCheckBox* email_ = nullptr;
    QRadioButton* options_[3] = {};
    lumiro::ui::MaskedBox* desde1_ = nullptr;
    lumiro::ui::MaskedBox* ate1_ = nullptr;
    QLineEdit* dias_ = nullptr;
    QLineEdit* valores_[2] = {};
    QLabel* paramLabels_[5] = {};
    Money valorMinimo_;
    std::optional<Money> valorMaximo_;
    // The condominium text the debtors grid was last filled from.
    QString filledFrom1_;

    // Tab 1.
    lumiro::ui::NamedCombo* pagador2_ = nullptr;
    lumiro::ui::MaskedBox* desde2_ = nullptr;
    lumiro::ui::MaskedBox* ate2_ = nullptr;
    QComboBox* textos2_ = nullptr;

    // Tab 2.
    QComboBox* entidade3_ = nullptr;
    QComboBox* agrupar3_ = nullptr;

    // Tab 4.
    QComboBox* entidade5_ = nullptr;
    QComboBox* agrupar5_ = nullptr;
    QComboBox* avisoRecepcao_ = nullptr;
    QComboBox* copias_ = nullptr;
    QComboBox* encaminhamento_ = nullptr;

    // Tab 5.
    QComboBox* pagadores6_ = nullptr;
    QLineEdit* exercicio6_ = nullptr;

    // The "Agrupar entidades" combo changed last decides.
    bool agrupar_ = true;
    FileChooser chooser_;
    QString lastFolder_;
};

} // namespace lumiro::correspondence::ui
