#pragma once

#include "banking/FormaPagamento.h"
#include "core/Money.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace lumiro {
class SetupRow;
}

// The posting window ("FrmLancamentos"): the receipts, credits, revenue
// receipts and expense payments of a period, with the bank account each is
// posted to, the six totals, and the rows marked for posting.
namespace lumiro::banking {

// The payment forms of the posting window's two lists, in their order: the
// text shown, the code stored on the documents and its abbreviation in the
// grid. "Outra" also stands for documents without a payment form.
struct PostingForm {
    int textId;
    QString code;
    QString shown;
};
constexpr int kPostingForms = 7;
const std::array<PostingForm, kPostingForms>& postingForms();
// The position of "Outra" in the lists.
constexpr int kFormaOutra = forma::Outra;
// The grid's abbreviation of a stored payment-form code: "N" for
// Numerário, "DD" Débito directo, "MB" Multibanco, "CTT"; other codes as
// stored.
QString formaAbreviada(const QString& code);

// The posting-state filter, in the order of its list.
enum class PostingState { Todos, NaoLancados, Lancados };

struct PostingSelection {
    QString condominio;          // a code; empty for every condominium
    QDate desde;                 // an invalid date drops the bound
    QDate ate;
    bool recibos = true;
    bool creditos = true;
    bool receitas = true;
    bool despesas = true;
    // The forms chosen in the credit-side list (receipts, credits, revenue
    // receipts) and in the payments list (expense payments), by position.
    std::array<bool, kPostingForms> formasRecebimento{};
    std::array<bool, kPostingForms> formasPagamento{};
    PostingState estado = PostingState::Todos;
};

// One document of the grid.
struct PostingRow {
    std::int64_t codigo = 0;     // CodRecibo, CodCredito or CodDespesa
    QString condominio;
    QString tipo;                // "R", "C", "RE", "D"
    QString numero;              // NRecibo, NCredito, NReceita, NDespesa
    QDate data;                  // Data of receipts and credits, DtPag of the others
    QString entidade;            // the payer, or the third party
    Money valor;                 // the document's amount in cents
    QString forma;               // the stored payment-form code
    QString conta;               // "bank - number" of its movement's account; empty when not posted
    QString nDocumento;          // the payment document's number
    bool marcado = false;        // marked for posting

    bool lancado() const { return !conta.isEmpty(); }
    // The amount as the grid shows it: an expense payment negative.
    Money mostrado() const;
};

struct PostingTotals {
    Money creditoLancado, creditoTotal;
    Money debitoLancado, debitoTotal;
    Money creditoPorLancar() const { return creditoTotal - creditoLancado; }
    Money debitoPorLancar() const { return debitoTotal - debitoLancado; }
};

class Postings {
public:
    // The rights key of the posting windows.
    static QString rightsKey() { return QStringLiteral("Lancamentos"); }

    // The lists' entries preselected at opening: a form is chosen when the
    // settings row posts it automatically on that side ("R" for the
    // credit-side list, "D" for payments).
    static std::array<bool, kPostingForms> formasPreSeleccionadas(const SetupRow& setup, const QString& lado);

    // The checks before a query and before generating: a kind ticked
    // (11770), a payment form for expense payments (11771), a form for the
    // credit-side kinds (11772). 0 when they pass.
    static int check(const PostingSelection& s);

    // VisualizaLancamentos: the documents of the ticked kinds (receipts of
    // value 0 and expenses or revenues without payment date left out), each
    // with the account of its movement, in the order receipts, credits,
    // revenue receipts, expense payments and by date within a kind; the
    // documents not posted come marked; then the posting-state filter.
    static std::vector<PostingRow> consulta(db::Database& db, const PostingSelection& s);
    static PostingTotals totais(const std::vector<PostingRow>& rows);

    // The grid's columns: code, condominium, kind, number, date, entity,
    // amount ("0,00"), form, account, "X", payment document.
    static QStringList gridRow(const PostingRow& row);

    // The condominium codes of the marked rows, in capitals, each once in
    // the order met, added to `codigos`.
    static void juntaCondominios(const std::vector<PostingRow>& rows, QStringList& codigos);

    // The automatic description of a row: "<form> <payment number> - -"
    // when it has a payment number, the kind's letters ("R ", "C ", "D ",
    // "RE "), the document's number, " - " and the entity; cut to 50.
    static QString descricaoAutomatica(const PostingRow& row);
};

} // namespace lumiro::banking
