#pragma once

// The pages of the miscellaneous-listings window, one class each. A page
// makes its controls and reads its lists when it is made (the first time
// it is shown), maps them to its listing's request for "Imprimir" and puts
// them back for "Limpar".
#include "listings/MiscellaneousRules.h"
#include "listings/ui/MiscellaneousWindow.h"

#include "core/MessageKind.h"
#include "core/Money.h"

#include <QDate>

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

namespace lumiro::ui {
class CondominiumBox;
class CondominiumScope;
class MaskedBox;
} // namespace lumiro::ui

namespace lumiro::listings::ui {

// What every page has: its widget, the window's helpers for its controls,
// "Imprimir" and "Limpar".
class MiscellaneousPage {
public:
    virtual ~MiscellaneousPage();
    MiscellaneousPage(const MiscellaneousPage&) = delete;
    MiscellaneousPage& operator=(const MiscellaneousPage&) = delete;

    // The page's controls, laid out.
    QWidget* widget() const { return widget_; }
    // "Imprimir": the page's listing.
    virtual void print() = 0;
    // "Limpar": the criteria as the page opened them, the focus in its first
    // box. A page without criteria to clear keeps them.
    virtual void clear() {}

protected:
    MiscellaneousPage(MiscellaneousWindow& window, int index);

    // A date box with its tick, one control for the keys; the date counts
    // while ticked.
    struct TickedDate {
        QCheckBox* tick = nullptr;
        QDateEdit* date = nullptr;
        std::optional<QDate> value() const;
        // Where the control takes the focus: the date while ticked, else
        // the tick.
        QWidget* focusTarget() const;
    };
    TickedDate tickedDate(const QString& objectName, bool ticked);
    // A condominium box, filled.
    lumiro::ui::CondominiumBox* condominiumBox(const QString& objectName, std::vector<int> clearKeys);
    // A list of users, filled, nothing chosen (each user's code as its data
    // when `withCodes`); Backspace and Delete clear its choice.
    QComboBox* userList(const QString& objectName, bool withCodes);
    QComboBox* plainList(const QString& objectName);
    QLabel* label(int textId, const QString& objectName);
    QCheckBox* checkBox(int textId, const QString& objectName);
    QRadioButton* optionButton(int textId, const QString& objectName);
    QGroupBox* frame(int captionText, const QString& objectName, std::initializer_list<QWidget*> widgets,
                     bool vertical = false);

    // A row of widgets followed by a stretch, under the page's rows.
    void row(std::initializer_list<QWidget*> widgets);
    QVBoxLayout* layout() const;
    // The rows end: what is left of the page stays empty.
    void endRows();

    // Enter in `from` moves to `to`.
    void chain(QWidget* from, QWidget* to);
    void chain(QWidget* from, const TickedDate& to);
    void onEnter(QWidget* box, std::function<void()> action);
    // Enter in the tick or the date of `date` runs `action`.
    void onEnter(const TickedDate& date, std::function<void()> action);
    void onLeave(QWidget* box, std::function<bool()> check);
    void warn(int textId);
    void tell(const QString& text, MessageKind kind);
    // The page's listing as "Imprimir" runs it.
    void runPage() { window_.runPage(index_); }

    MiscellaneousWindow& window_;
    Session& session_;
    const QDate today_;

private:
    const int index_;
    QWidget* widget_;
};

// Page 0 "Mapa de caixa".
class CashMapPage : public MiscellaneousPage {
public:
    explicit CashMapPage(MiscellaneousWindow& window);
    void print() override;
    void clear() override;
    PaymentMethods formasPagamento() const;

private:
    void reset();

    lumiro::ui::CondominiumBox* condominio_ = nullptr;
    QComboBox* gestor_ = nullptr;
    TickedDate inicio_;
    TickedDate fim_;
    std::array<QCheckBox*, kPaymentMethods> formas_{};
    QComboBox* utilizador_ = nullptr;
    QGroupBox* frameTipo_ = nullptr;
    QRadioButton* detalhada_ = nullptr;
    QRadioButton* resumida_ = nullptr;
    std::array<QRadioButton*, 3> show_{};
    std::array<QRadioButton*, 3> order_{};
    QCheckBox* agrupar_ = nullptr;
    QCheckBox* resumo_ = nullptr;
};

// Page 1 "Depósito de cheques".
class DepositPage : public MiscellaneousPage {
public:
    explicit DepositPage(MiscellaneousWindow& window);
    void print() override;
    void clear() override;
    Money numerario() const { return numerario_; }
    bool temNumerario() const { return boxes_.numerarioVisible; }

private:
    void reset();
    void showBoxes();
    void leaveNumerario();

    lumiro::ui::CondominiumBox* condominio_ = nullptr;
    QComboBox* gestor_ = nullptr;
    TickedDate inicio_;
    TickedDate fim_;
    QLabel* contasLabel_ = nullptr;
    QComboBox* contasGerais_ = nullptr;
    QLabel* numerarioLabel_ = nullptr;
    QLineEdit* numerarioBox_ = nullptr;
    DepositBoxes boxes_;
    Money numerario_;
};

// Page 2 "Fracções em contencioso".
class LitigationPage : public MiscellaneousPage {
public:
    explicit LitigationPage(MiscellaneousWindow& window);
    void print() override;
    void clear() override;

private:
    void reset();
    // The dates' order: an end before the start is told, the end unticked
    // and false returned.
    bool datesInOrder();

    lumiro::ui::CondominiumBox* condominio_ = nullptr;
    QComboBox* gestor_ = nullptr;
    QComboBox* estado_ = nullptr;
    TickedDate inicio_;
    TickedDate fim_;
};

// Page 3 "Rubricas Orçamentadas".
class HeadingsPage : public MiscellaneousPage {
public:
    explicit HeadingsPage(MiscellaneousWindow& window);
    void print() override;
    void clear() override;

private:
    void reset();

    QComboBox* rubrica_ = nullptr;
    QComboBox* gestor_ = nullptr;
    lumiro::ui::MaskedBox* exercicio_ = nullptr;
    QComboBox* formato_ = nullptr;
};

// Page 4, the direct-debit list (hidden).
class DirectDebitPage : public MiscellaneousPage {
public:
    explicit DirectDebitPage(MiscellaneousWindow& window);
    void print() override;

private:
    QLineEdit* banco_ = nullptr;
    lumiro::ui::MaskedBox* ate_ = nullptr;
};

// Page 5 "Declaração de IRS".
class TaxDeclarationPage : public MiscellaneousPage {
public:
    explicit TaxDeclarationPage(MiscellaneousWindow& window);
    void print() override;
    void clear() override;

private:
    // The year, date and option as the page opens them.
    void reset();

    lumiro::ui::CondominiumScope* scope_ = nullptr;
    lumiro::ui::MaskedBox* ano_ = nullptr;
    QLineEdit* local_ = nullptr;
    QDateEdit* data_ = nullptr;
};

} // namespace lumiro::listings::ui
