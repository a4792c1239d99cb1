#pragma once

#include "core/Money.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// What the correspondence window gathers before an operation runs: the
// choices of each tab as one plain value, read from the controls by the
// window and handed to the operations, which never read a widget. The rules
// that tie the choices together live here too.
namespace lumiro::correspondence {

// The tabs of the window, by their index. Tab 3 serves no operation and is
// not built; tab 5 (the reserve-fund declaration) exists but stays hidden.
enum class Tab { CobrancaFraccao = 0, CobrancaCondomino = 1, Circulares = 2, RegistosCtt = 4, DeclaracaoFR = 5 };

// The operations bar's panels, by their index.
enum class Panel {
    Imprimir = 1,
    Documentos = 2,
    RegistosColectivos = 3,
    RegistosIndividuais = 4,
    AvisosRecepcao = 5,
    FicheiroMoradasCobranca = 6,
    FicheiroMoradas = 7,
    Limpar = 8,
};

// The panels a tab shows, in bar order ("Limpar" on every tab).
std::vector<Panel> panelsOf(Tab tab);
// Whether a panel refuses to start without a condominium (text 10441): the
// printing of circulars and declarations, the registered-mail forms and the
// address files.
bool needsCondominium(Tab tab, Panel panel);

// Whose letters: every payer a notice was issued to, the fraction's present
// owner and tenant, or the former ones only.
enum class Payers { Todas = 0, Actuais = 1, Anteriores = 2 };
// The addressee of circulars and registered mail.
enum class Addressee { Proprietario = 0, Inquilino = 1 };
// The criterion of the debtors grid: a range of due dates, the age of the
// debt, or a range of values.
enum class Criterion { Datas = 0, Antiguidade = 1, Valores = 2 };
// The routing of registered mail.
enum class Routing { Prioritario = 0, Normal = 1, Economico = 2 };

// The litigation filter of the debtors grid: none chosen, every fraction in
// litigation (a state above 0), every fraction without (0 or none), or one
// named state.
struct Litigation {
    enum class Kind { Any, InLitigation, NotInLitigation, State };
    Kind kind = Kind::Any;
    std::int64_t state = 0; // Kind::State: TEstadoContenc.CodEstadoContenc
    bool operator==(const Litigation&) const = default;
};

// An item of the litigation combo.
struct LitigationChoice {
    QString caption;
    Litigation litigation;
};
// The litigation combo: "Todas em contencioso", "Todas sem contencioso",
// then every state by name; no item at all when there is no state.
std::vector<LitigationChoice> litigationChoices(db::Database& db, int languageOffset);

// The criteria of every tab, as the window's controls hold them. A
// condominium is its stored code (empty: none named).
struct Criteria {
    // Tab 0, collection letters per fraction.
    QString condominio1;
    Payers pagadores1 = Payers::Todas;
    bool copiaProprietario = false;
    bool incluirCreditos = true;
    Litigation contencioso;
    QString texto1;
    bool excluirEmail = false;
    Criterion criterio = Criterion::Datas;
    QDate desde1;           // invalid: no lower bound
    QDate ate1;             // invalid: no upper bound
    int dias = 0;           // "Há mais de (dias)"
    Money valorMinimo;      // whole euros
    std::optional<Money> valorMaximo; // nullopt: no upper bound

    // Tab 1, the collection letter of one payer.
    std::int64_t pagador2 = 0; // TPagador.CodPagador; 0 for none
    QString condominio2;
    QDate desde2;
    QDate ate2;
    QString texto2;

    // Tab 2, circulars.
    QString condominio3;
    Addressee entidade3 = Addressee::Proprietario;

    // Tab 4, registered-mail forms.
    QString condominio5;
    Addressee entidade5 = Addressee::Proprietario;
    bool avisoRecepcao = true;
    int copias = 1;
    Routing encaminhamento = Routing::Normal;

    // Tab 5, the reserve-fund declaration.
    QString condominio6;
    Payers pagadores6 = Payers::Todas;
    QString exercicio6;

    // Whether the letters and files of one addressee are grouped. The three
    // "Agrupar entidades" combos (tabs 0, 2 and 4) share it: the one changed
    // last decides, whichever tab it is on.
    bool agruparEntidades = true;

    // The criteria of a window just opened, `today` as the until-dates and
    // `exercicio` the latest budget's year.
    static Criteria initial(const QDate& today, const QString& exercicio = {});
};

// The payer rule of the letters and the declaration: "Todas" takes every
// payer; "Actuais" the fraction's present owner or tenant; "Anteriores"
// anybody else (an absent owner or tenant is 0).
bool payerTaken(Payers payers, std::int64_t payer, std::int64_t owner, std::int64_t tenant);

// Payer codes as a report's command line gives them ("12,40"); a code that
// is not a whole number is refused (std::invalid_argument naming `option`).
std::vector<std::int64_t> readPayerCodes(const QString& commaSeparated, const QString& option);

// "Cópia p/ proprietário" may be chosen unless only former payers are
// written to; choosing "Anteriores" sets it to "Não".
bool copyToOwnerAllowed(Payers payers);
void choosePayers(Criteria& c, Payers payers);

// The days and value boxes take digits only: a box's trimmed text read as a
// whole number, nullopt when it is not one (an emptied box), which the
// window answers by putting back "0" and keeping the focus.
std::optional<std::int64_t> readDigits(const QString& boxText);
// The upper value bound typed: 0 stands for no upper bound.
std::optional<Money> upperBound(std::int64_t typed);

// "Limpar" on a tab: tab 0 and 1 their condominium (and payer), the from-date
// emptied and the until-date today, tab 0 its payers "Todas" and copy "Não";
// tab 2 its condominium and grouping "Sim"; tab 4 its condominium and every
// choice back to its first; tab 5 nothing. The grouping shared by the tabs
// follows a grouping combo set back to "Sim".
void clearTab(Criteria& c, Tab tab, const QDate& today);

// The year of the latest budget, which the declaration proposes; empty when
// there is none.
QString latestExercise(db::Database& db);

} // namespace lumiro::correspondence
