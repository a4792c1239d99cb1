#pragma once

#include "listings/CurrentAccountsLists.h"
#include "listings/MiscellaneousRules.h"

#include "core/Money.h"
#include "core/Session.h"
#include "core/ui/WorkWindow.h"

#include <QDate>

#include <array>
#include <functional>
#include <map>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace lumiro::ui {
class CondominiumBox;
class CondominiumScope;
class MaskedBox;
} // namespace lumiro::ui

namespace lumiro::listings::ui {

// The miscellaneous-listings window "l_frmValGerais": one page of criteria
// per listing ("Mapa de caixa", "Depósito de cheques", "Fracções em
// contencioso", "Rubricas Orçamentadas", the direct-debit list, hidden, and
// "Declaração de IRS"), and the commands "Imprimir" (the listing of the
// current page) and "Limpar" (the current page's criteria as the window
// opened them). The window maps its controls to a listing's request and
// writes nothing; "Imprimir" stays disabled on a page whose listing is not
// available.
class MiscellaneousWindow : public lumiro::ui::WorkWindow {
    Q_OBJECT
public:
    // `today`: the dates the pages start from (invalid: the current date).
    explicit MiscellaneousWindow(Session& session, QWidget* parent = nullptr, const QDate& today = QDate());
    ~MiscellaneousWindow() override;

    static QString name() { return QStringLiteral("l_frmValGerais"); }

    // The pages, by index.
    enum Page { MapaCaixa = 0, DepositoCheques, Contencioso, Rubricas, DebitoConta, DeclaracaoIRS };

    // "Imprimir": the listing of the current page.
    void imprimeListagem();
    // "Limpar": the current page's criteria cleared, the focus in its first box.
    void limpar();

    // The cash value last accepted in "Valor em numerário" and whether it is printed.
    Money numerario() const { return numerario_; }
    bool temNumerario() const { return boxes_.numerarioVisible; }
    // The payment methods of the cash map's boxes, as ticked.
    PaymentMethods formasPagamento() const;

private:
    struct TickedDate {
        QCheckBox* tick = nullptr;
        QDateEdit* date = nullptr;
        std::optional<QDate> value() const;
    };

    void buildMapaCaixa();
    void buildDeposito();
    void buildContencioso();
    void buildRubricas();
    void buildDebitoConta();
    void buildDeclaracao();

    void limparMapaCaixa();
    void limparDeposito();
    void limparContencioso();
    void limparRubricas();
    void limparDeclaracao();
    // The declaration page's year, date and option as the window opens it.
    void resetDeclaracao();

    void showDepositBoxes();
    void leaveNumerario();
    void listaMapaCaixa();
    void listaDepositoCheques();
    // The litigation dates' order: an end before the start is told, the end
    // unticked and false returned.
    bool litigationDatesInOrder();
    void listaFraccoesContencioso();
    void listaRubricasOrcamentadas();
    void listaDebitoConta();
    void listaDeclaracaoIRS();
    // The listing of `page` inside the window's run (a second run while one
    // runs starts nothing).
    void runPage(int page);
    void updatePrint();
    // Enter moves from `from` to `to`.
    void chain(QWidget* from, QWidget* to);

    TickedDate tickedDate(const QString& objectName, bool ticked);
    // `filled`: the box is filled now, else when its page is first shown.
    lumiro::ui::CondominiumBox* condominiumBox(const QString& objectName, std::vector<int> clearKeys, bool filled);
    // A list of users, filled by fillUsers (with each user's code as its data).
    QComboBox* userList(const QString& objectName);
    void fillUsers(QComboBox* box, bool withCodes);
    // Reads the lists of `page` the first time it is shown: the window opens
    // with only the first page's lists read, and reads the users once.
    void fillPage(int page);
    QComboBox* plainList(const QString& objectName);

    QDate today_;
    QTabWidget* tabs_ = nullptr;
    std::map<int, std::function<void()>> listings_;
    bool printing_ = false;
    std::array<bool, 6> filled_{};
    std::optional<NamedRows> users_;

    // Page 0 "Mapa de caixa".
    lumiro::ui::CondominiumBox* condominio1_ = nullptr;
    QComboBox* gestor1_ = nullptr;
    TickedDate inicioCaixa_;
    TickedDate fimCaixa_;
    std::array<QCheckBox*, kPaymentMethods> formas_{};
    QComboBox* utilizador_ = nullptr;
    QGroupBox* frameTipo_ = nullptr;
    QRadioButton* detalhada_ = nullptr;
    QRadioButton* resumida_ = nullptr;
    std::array<QRadioButton*, 3> show_{};
    std::array<QRadioButton*, 3> order_{};
    QCheckBox* agrupar_ = nullptr;
    QCheckBox* resumo_ = nullptr;

    // Page 1 "Depósito de cheques".
    lumiro::ui::CondominiumBox* condominio2_ = nullptr;
    QComboBox* gestor2_ = nullptr;
    TickedDate inicioDeposito_;
    TickedDate fimDeposito_;
    QLabel* contasLabel_ = nullptr;
    QComboBox* contasGerais_ = nullptr;
    QLabel* numerarioLabel_ = nullptr;
    QLineEdit* numerarioBox_ = nullptr;
    DepositBoxes boxes_;
    Money numerario_;

    // Page 2 "Fracções em contencioso".
    lumiro::ui::CondominiumBox* condominio3_ = nullptr;
    QComboBox* gestor3_ = nullptr;
    QComboBox* estado_ = nullptr;
    TickedDate inicioContencioso_;
    TickedDate fimContencioso_;

    // Page 3 "Rubricas Orçamentadas".
    QComboBox* rubrica_ = nullptr;
    QComboBox* gestor4_ = nullptr;
    lumiro::ui::MaskedBox* exercicio_ = nullptr;
    QComboBox* listagem4_ = nullptr;

    // Page 4, the direct-debit list (hidden).
    QLineEdit* banco_ = nullptr;
    lumiro::ui::MaskedBox* dtAteBanco_ = nullptr;

    // Page 5 "Declaração de IRS".
    lumiro::ui::CondominiumScope* scope_ = nullptr;
    lumiro::ui::MaskedBox* ano_ = nullptr;
    QLineEdit* local_ = nullptr;
    QDateEdit* dataIRS_ = nullptr;
};

} // namespace lumiro::listings::ui
