#pragma once

#include "listings/CurrentAccountsLists.h"
#include "listings/CurrentAccountsRules.h"
#include "listings/Period.h"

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
class MaskedBox;
class NamedCombo;
} // namespace lumiro::ui

namespace lumiro::listings::ui {

class FractionsGrid;
class ProcessingsGrid;

// The current-account window "l_frmContasCorrentes": seven pages of
// criteria, one family of listings each ("Fracções", "Processamento",
// "Condómino", "Terceiros", "Condomínios", "Geral", "Antiguidade de
// dívidas"), and the commands "Imprimir" (the listing of the current page
// and its choices) and "Limpar" (the current page's criteria back as the
// window opened them, the focus in its first box). The window maps its
// controls to a listing's request; it writes nothing. "Imprimir" stays
// disabled where the page's listing is not available.
class CurrentAccountsWindow : public lumiro::ui::WorkWindow {
    Q_OBJECT
public:
    // `today`: the date of the debts page and the end of a payer's period
    // without "até" (invalid: the current date).
    explicit CurrentAccountsWindow(Session& session, QWidget* parent = nullptr, const QDate& today = QDate());
    ~CurrentAccountsWindow() override;

    static QString name() { return QStringLiteral("l_frmContasCorrentes"); }

    // "Imprimir": the listing of the current page.
    void imprimeListagem();
    // "Limpar": the current page's criteria cleared, the focus in its first box.
    void limpar();
    // The amount bounds of the general page.
    const AmountBounds& amountBounds() const { return bounds_; }

private:
    struct DatePair {
        lumiro::ui::MaskedBox* de = nullptr;
        lumiro::ui::MaskedBox* ate = nullptr;
        bool endEmptied = false;   // a refused end is emptied when left
    };

    void buildFraccoes();
    void buildProcessamento();
    void buildCondomino();
    void buildTerceiros();
    void buildCondominios();
    void buildGeral();
    void buildAntiguidade();

    void limparFraccoes();
    void limparProcessamento();
    void limparCondomino();
    void limparTerceiros();
    void limparCondominios();
    void limparGeral();
    void limparAntiguidade();

    // The fractions page's dependent controls from the rules' state.
    void showFractionsPage();
    void chooseListagem(int index);
    void condominioProcessamentoAccepted(const QString& code);
    void fillHeadings();

    // The listing "Imprimir" runs now; none when it is not available.
    std::optional<CurrentAccountListing> pageListing() const;
    void updatePrint();
    void listaContaCorrenteFraccoes();
    void listaContaCorrenteProcessamentos();
    void listaContaCorrenteCondomino();
    void listaContaCorrenteTerceiros();
    void listaContaCorrenteCondominios();
    void listaValoresPorLiquidar();
    void verAntiguidadeDividas();

    // Binds the checks of a date pair; `endEnter` runs when Enter in the end
    // box passes its checks.
    void bindDates(const DatePair& pair, std::function<void()> endEnter);
    int datePairRefusal(const DatePair& pair, bool fromStart) const;
    // The period of a date pair for a listing; none after refusing it.
    std::optional<Period> readPeriod(const DatePair& pair);
    // Enter moves from `from` to `to`.
    void chain(QWidget* from, QWidget* to);

    // The lists of page `page` read, the first time it is shown.
    void fillPage(int page);
    // The users, read once for every page that offers them.
    const NamedRows& users();
    void fillUsers(QComboBox* box);
    void fillCondominiums(QComboBox* box);

    QComboBox* list(const QString& objectName, std::initializer_list<int> items);
    lumiro::ui::CondominiumBox* condominiumBox(const QString& objectName);
    QComboBox* condominiumList(const QString& objectName, std::vector<int> clearKeys);
    lumiro::ui::NamedCombo* namedCombo(const QString& objectName, NamedList list, bool validated);
    // A name typed in `box` but not yet read is read as leaving the box
    // would: the first row of that name. False after refusing it.
    bool readNamed(lumiro::ui::NamedCombo* box, NamedList list);
    QComboBox* userList(const QString& objectName, std::vector<int> clearKeys);
    lumiro::ui::MaskedBox* dateBox(const QString& objectName);

    QDate today_;
    QTabWidget* tabs_ = nullptr;
    std::array<bool, 7> pageFilled_{};
    std::optional<NamedRows> users_;
    std::map<CurrentAccountListing, std::function<void()>> listings_;
    bool printing_ = false;

    // Page 0 "Fracções".
    FractionsPage fractionsPage_;
    bool showingFractionsPage_ = false;
    lumiro::ui::CondominiumBox* condominio_ = nullptr;
    QComboBox* cCorrente_ = nullptr;
    QComboBox* listagem_ = nullptr;
    QLabel* listagemLabel_ = nullptr;
    QComboBox* agrupar_ = nullptr;
    DatePair datas_;
    QCheckBox* agruparEntidade_ = nullptr;
    QCheckBox* quebrarEntidade_ = nullptr;
    QCheckBox* excCreditos_ = nullptr;
    QCheckBox* exclPagPost_ = nullptr;
    FractionsGrid* fraccoes_ = nullptr;

    // Page 1 "Processamento".
    lumiro::ui::CondominiumBox* condominio1_ = nullptr;
    lumiro::ui::MaskedBox* exercicio_ = nullptr;
    QComboBox* listagem4_ = nullptr;
    QGroupBox* frameGrupo_ = nullptr;
    QRadioButton* grupoEntidade_ = nullptr;
    QRadioButton* grupoProcessamento_ = nullptr;
    ProcessingsGrid* processamentos_ = nullptr;

    // Page 2 "Condómino".
    lumiro::ui::NamedCombo* entidade_ = nullptr;
    QComboBox* cCorrente2_ = nullptr;
    lumiro::ui::CondominiumBox* condominio3_ = nullptr;
    QComboBox* listagem1_ = nullptr;
    DatePair datas1_;
    QCheckBox* excluirInactivos_ = nullptr;
    QCheckBox* excCreditos2_ = nullptr;

    // Page 3 "Terceiros".
    lumiro::ui::NamedCombo* fornecedor_ = nullptr;
    QComboBox* cCorrente1_ = nullptr;
    lumiro::ui::CondominiumBox* condominio2_ = nullptr;
    QCheckBox* inactivos_ = nullptr;
    lumiro::ui::NamedCombo* utilizadores_ = nullptr;
    QComboBox* filtro_ = nullptr;
    lumiro::ui::NamedCombo* rubrica_ = nullptr;
    QComboBox* listagem2_ = nullptr;
    DatePair datas2_;
    QCheckBox* quebrarTerceiros_ = nullptr;
    QCheckBox* excPagPostTerceiros_ = nullptr;

    // Page 4 "Condomínios".
    lumiro::ui::CondominiumBox* condominio4_ = nullptr;
    QComboBox* gestor_ = nullptr;
    lumiro::ui::MaskedBox* dtAte3_ = nullptr;
    QCheckBox* valCorrentes_ = nullptr;
    QCheckBox* valFR_ = nullptr;

    // Page 5 "Geral".
    QComboBox* condominioGeral_ = nullptr;
    QComboBox* gestorGeral_ = nullptr;
    QCheckBox* incluirInactivosGeral_ = nullptr;
    QCheckBox* inicioTick_ = nullptr;
    QDateEdit* inicio_ = nullptr;
    QCheckBox* fimTick_ = nullptr;
    QDateEdit* fim_ = nullptr;
    QRadioButton* dataEmissao_ = nullptr;
    QRadioButton* dataVencimento_ = nullptr;
    QCheckBox* filtrarValores_ = nullptr;
    QLineEdit* valor0_ = nullptr;
    QLineEdit* valor1_ = nullptr;
    QCheckBox* excluirCreditosGeral_ = nullptr;
    QRadioButton* ordemNome_ = nullptr;
    QRadioButton* ordemValor_ = nullptr;
    AmountBounds bounds_;

    // Page 6 "Antiguidade de dívidas".
    QComboBox* condominioDividas_ = nullptr;
    QComboBox* gestorDividas_ = nullptr;
    lumiro::ui::MaskedBox* dataDividas_ = nullptr;
    lumiro::ui::MaskedBox* inicioDividas_ = nullptr;
    QCheckBox* pagamentosAteData_ = nullptr;
    QRadioButton* resumidaDividas_ = nullptr;
    QRadioButton* detalhadaDividas_ = nullptr;
    QGroupBox* frameOrdenacao_ = nullptr;
    QRadioButton* ordenarFraccao_ = nullptr;
    QRadioButton* ordenarPagador_ = nullptr;
    QCheckBox* agruparPagador_ = nullptr;
};

} // namespace lumiro::listings::ui
