#pragma once

#include "listings/CurrentAccountsLists.h"
#include "listings/MiscellaneousRules.h"

#include "core/Money.h"
#include "core/Session.h"
#include "core/ui/WorkWindow.h"

#include <QDate>

#include <array>
#include <memory>
#include <optional>

class QComboBox;
class QTabWidget;

namespace lumiro::listings::ui {

class MiscellaneousPage;
class CashMapPage;
class DepositPage;

// The miscellaneous-listings window "l_frmValGerais": one page of criteria
// per listing ("Mapa de caixa", "Depósito de cheques", "Fracções em
// contencioso", "Rubricas Orçamentadas", the direct-debit list, hidden, and
// "Declaração de IRS"), and the commands "Imprimir" (the listing of the
// current page) and "Limpar" (the current page's criteria as the window
// opened them). The window maps its controls to a listing's request and
// writes nothing.
//
// A page's controls are made, and its lists read, when the page is first
// shown: the window opens with the first page only. Each page is its own
// class (MiscellaneousWindowPages.h).
class MiscellaneousWindow : public lumiro::ui::WorkWindow {
    Q_OBJECT
public:
    // `today`: the dates the pages start from (invalid: the current date).
    explicit MiscellaneousWindow(Session& session, QWidget* parent = nullptr, const QDate& today = QDate());
    ~MiscellaneousWindow() override;

    static QString name() { return QStringLiteral("l_frmValGerais"); }

    // The pages, by index.
    enum Page { MapaCaixa = 0, DepositoCheques, Contencioso, Rubricas, DebitoConta, DeclaracaoIRS, PageCount };

    // "Imprimir": the listing of the current page.
    void imprimeListagem();
    // "Limpar": the current page's criteria cleared, the focus in its first box.
    void limpar();

    // The cash value last accepted in "Valor em numerário" and whether it is
    // printed (nothing and false while the deposit page was never shown).
    Money numerario() const;
    bool temNumerario() const;
    // The payment methods of the cash map's boxes, as ticked.
    PaymentMethods formasPagamento() const;

private:
    friend class MiscellaneousPage;

    // The page at `index`, made the first time it is asked for.
    MiscellaneousPage* page(int index);
    // The listing of `index` inside the window's run (a second run while one
    // runs starts nothing).
    void runPage(int index);
    void updatePrint();
    // Fills a list of users, read once for every page (each with its code as
    // its data when `withCodes`).
    void fillUsers(QComboBox* box, bool withCodes);

    QDate today_;
    QTabWidget* tabs_ = nullptr;
    std::array<QWidget*, PageCount> frames_{};
    std::array<std::unique_ptr<MiscellaneousPage>, PageCount> pages_;
    CashMapPage* cashMap_ = nullptr;
    DepositPage* deposit_ = nullptr;
    bool printing_ = false;
    std::optional<NamedRows> users_;
};

} // namespace lumiro::listings::ui
