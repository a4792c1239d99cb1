#pragma once

#include "listings/CurrentAccountsLists.h"
#include "listings/CurrentAccountsRules.h"
#include "listings/FractionAccount.h"
#include "listings/Period.h"
#include "listings/ui/ListingRunner.h"

#include "core/Session.h"
#include "core/ui/WorkWindow.h"

#include <QDate>

#include <functional>
#include <map>
#include <optional>
#include <vector>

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
    const AmountBounds& amountBounds() const { return geral_.bounds; }

private:
    struct DatePair {
        lumiro::ui::MaskedBox* de = nullptr;
        lumiro::ui::MaskedBox* ate = nullptr;
        bool endEmptied = false;   // a refused end is emptied when left
    };

    // A page of criteria as the window lays it out and serves it: its
    // caption and object name, its rows of controls and a control that takes
    // the rest of the page (a grid), the lists it reads the first time it is
    // shown, what "Limpar" puts back and the box "Limpar" then focuses.
    struct CriteriaPage {
        int caption = 0;
        QString objectName;
        std::vector<std::vector<QWidget*>> rows;
        QWidget* rest = nullptr;
        std::function<void()> fill;
        std::function<void()> clear;
        QWidget* first = nullptr;
        bool filled = false;
    };
    // Lays `page` out as the next tab and keeps it for "Limpar" and fillPage.
    void addPage(CriteriaPage page);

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
    // Runs `listing` when it is available (a second run while one runs
    // starts nothing).
    void print(CurrentAccountListing listing);
    void updatePrint();
    // A listing of the fractions page: its request from the page's controls.
    void listaContaCorrenteFraccoes(
        ListingOutcome (*listing)(db::Database&, const FractionAccountRequest&, const ListingContext&));
    void listaContaCorrenteProcessamentos();
    void listaContaCorrenteCondomino();
    void listaContaCorrenteTerceiros();
    void listaContaCorrenteCondominios();
    void listaValoresPorLiquidar();
    void verAntiguidadeDividas();

    // What a refusal of field `field` focuses, by field (see the listing's
    // field enumeration).
    static std::function<void(int field)> focusing(std::map<int, QWidget*> fields);
    // Runs `listing` on `request` as of the window's today; `focus` is told
    // the field of a refusal.
    template <typename Request>
    void runAtToday(const Request& request,
                    ListingOutcome (*listing)(db::Database&, const Request&, const ListingContext&),
                    const std::function<void(int field)>& focus)
    {
        runListing(
            this, session_,
            [request, listing, today = today_](db::Database& db, const ListingContext& context) {
                ListingContext dated = context;
                dated.today = today;
                return listing(db, request, dated);
            },
            focus);
    }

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
    std::vector<CriteriaPage> pages_;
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
    struct PayerFields {
        lumiro::ui::NamedCombo* entidade = nullptr;
        QComboBox* cCorrente = nullptr;
        lumiro::ui::CondominiumBox* condominio = nullptr;
        QComboBox* listagem = nullptr;
        DatePair datas;
        QCheckBox* excluirInactivos = nullptr;
        QCheckBox* excCreditos = nullptr;
    } condomino_;

    // Page 3 "Terceiros".
    struct ThirdPartyFields {
        lumiro::ui::NamedCombo* fornecedor = nullptr;
        QComboBox* cCorrente = nullptr;
        lumiro::ui::CondominiumBox* condominio = nullptr;
        QCheckBox* inactivos = nullptr;
        lumiro::ui::NamedCombo* utilizadores = nullptr;
        QComboBox* filtro = nullptr;
        lumiro::ui::NamedCombo* rubrica = nullptr;
        QComboBox* listagem = nullptr;
        DatePair datas;
        QCheckBox* quebrar = nullptr;
        QCheckBox* excPagPost = nullptr;
    } terceiros_;

    // Page 4 "Condomínios".
    struct CondominiumsFields {
        lumiro::ui::CondominiumBox* condominio = nullptr;
        QComboBox* gestor = nullptr;
        lumiro::ui::MaskedBox* ate = nullptr;
        QCheckBox* correntes = nullptr;
        QCheckBox* fundo = nullptr;
    } condominios_;

    // Page 5 "Geral".
    struct GeneralFields {
        QComboBox* condominio = nullptr;
        QComboBox* gestor = nullptr;
        QCheckBox* incluirInactivos = nullptr;
        QCheckBox* inicioTick = nullptr;
        QDateEdit* inicio = nullptr;
        QCheckBox* fimTick = nullptr;
        QDateEdit* fim = nullptr;
        QRadioButton* dataEmissao = nullptr;
        QRadioButton* dataVencimento = nullptr;
        QCheckBox* filtrarValores = nullptr;
        QLineEdit* valor0 = nullptr;
        QLineEdit* valor1 = nullptr;
        QCheckBox* excluirCreditos = nullptr;
        QRadioButton* ordemNome = nullptr;
        QRadioButton* ordemValor = nullptr;
        AmountBounds bounds;
    } geral_;

    // Page 6 "Antiguidade de dívidas".
    struct AgeingFields {
        QComboBox* condominio = nullptr;
        QComboBox* gestor = nullptr;
        lumiro::ui::MaskedBox* data = nullptr;
        lumiro::ui::MaskedBox* inicio = nullptr;
        QCheckBox* pagamentosAteData = nullptr;
        QRadioButton* resumida = nullptr;
        QRadioButton* detalhada = nullptr;
        QGroupBox* frameOrdenacao = nullptr;
        QRadioButton* ordenarFraccao = nullptr;
        QRadioButton* ordenarPagador = nullptr;
        QCheckBox* agruparPagador = nullptr;
    } antiguidade_;
};

} // namespace lumiro::listings::ui
