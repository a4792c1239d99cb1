#pragma once

#include "banking/Ledger.h"
#include "core/AmountColumn.h"
#include "core/MessageKind.h"
#include "core/Money.h"
#include "core/Session.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// A payment run: the open expenses of one third party paid, or its open
// revenues received, in one go, each document settled in full or in part.
// A document settled in part keeps the amount settled and its remainder
// becomes a new open document of its own condominium; the zone lines of
// both are scaled to their values. One bank movement covers the whole run
// when the payment form posts by itself. A request in, a result out; no
// widget is read. The run's one transaction (the document writer's) holds
// its documents' condominiums and their counters rows in code order first,
// then locks and reads its documents a few hundred a statement in the order
// of their keys, holds the account it names (one deleted meanwhile refuses
// the run with "Conta inexistente!"), and numbers the remainders a condominium at a time
// (DocumentNumbering::nextBlock): every writer of those rows takes them in
// that order, so none waits on another in a circle.
namespace lumiro::expenses {

// The orders of the open documents' list, one per title above its columns.
enum class OrdemPagamento { Condominio, Exercicio, Numero, Rubrica, Documento, Data, Vencimento, Valor };

// Which open documents are listed.
struct FiltroPagamento {
    bool receita = false;           // revenues to receive instead of expenses to pay
    std::int64_t codFornecedor = 0; // the third party
    QString codCondominio;          // empty: every condominium
    bool excluirInactivos = false;  // leave out documents of inactive condominiums
    OrdemPagamento ordem = OrdemPagamento::Condominio;
};

// An open document as the run lists it.
struct DocumentoAberto {
    std::int64_t codDespesa = 0;
    QString codCondominio;
    QString condominio;   // "code - name"
    QString exercicio;
    std::int64_t numero = 0; // NDespesa of an expense, NReceita of a revenue
    QString rubrica;
    QString nDocumento;
    QDate dtDesp;
    QDate dtVenc;          // invalid: no due date
    Money valor;           // to the cent
};

// The open documents (no payment date) of the third party.
std::vector<DocumentoAberto> documentosAbertos(db::Database& db, const FiltroPagamento& filtro);

// One row of the run: a listed document and the amount typed against it
// (blank: not marked).
struct LinhaPagamento {
    DocumentoAberto documento;
    QString valor;
};

// The amount column: digits and commas ("." as ",") up to ten characters,
// no minus; Enter is the window's. An amount reads to the cent, halves to
// even (a cell may hold a negative document's whole value); a whole value
// is shown with two decimals.
inline constexpr AmountColumn kValorPagamento{
    .maxLength = 10, .decimals = 2, .shownDecimals = 2, .enterMovesDown = false};
// A double click: a blank cell takes the document's whole value, any other
// is cleared.
QString alternaValor(const LinhaPagamento& linha);
// The message of a cell left with this amount, 0 when it is accepted (or
// blank): not a number, or beyond the document's value.
int verificaValorCelula(const LinhaPagamento& linha, bool receita);
// Whether a row takes part in the run: an amount typed, other than 0 on a
// document of some value (0 there would close the document for nothing and
// carry its whole value to a new one).
bool marcada(const LinhaPagamento& linha);

// The totals under the grid: what the listed documents are worth, and the
// sum of the amounts typed that are numbers.
struct TotaisPagamento {
    Money emDivida;
    Money aPagar;
};
TotaisPagamento totais(const std::vector<LinhaPagamento>& linhas);

// The zone lines of a document scaled to a part of its value: each line
// `parte` × line ÷ `total`, to the cent (halves to even); when they do not
// add up to `parte`, the greatest line that is not 0 (the first of equal
// ones, in the order given) takes the difference. All 0 for a total of 0.
std::vector<Money> reparteLinhas(const std::vector<Money>& linhas, Money parte, Money total);

// The description of the run's movement: the documents' numbers and the
// payment's form and number in the layout the settings row's
// ContabilisticoBancario chooses, then "-" and the third party, cut to 50.
QString descricaoPagamento(bool contabilistico, bool receita, const std::vector<std::int64_t>& numeros,
                           std::optional<int> formaPagamento, const QString& nDocPagam, const QString& fornecedor);

// What the window holds when "Gravar" is pressed.
struct PedidoPagamento {
    bool receita = false;
    std::int64_t codFornecedor = 0;    // 0: none chosen
    QString fornecedor;                // its name, for the movement's description
    QDate dtPag;                       // invalid: not a date
    std::optional<int> formaPagamento; // the form's position
    std::int64_t codConta = 0;         // 0: none chosen
    QString nDocPagam;                 // cheque, transfer or ATM proof number
    std::vector<LinhaPagamento> linhas; // the grid, in its order
};

struct MensagemPagamento {
    QString texto;
    MessageKind kind = MessageKind::Information;
};

// The box that gets the focus after a refusal.
enum class FocoPagamento { Nenhum, Fornecedor, Data, Forma };

struct ResultadoPagamento {
    enum class Desfecho {
        Recusado, // a check refused: nothing written
        Pago,     // committed
        Falhou,   // a failure while writing: rolled back whole
    };
    Desfecho desfecho = Desfecho::Recusado;
    std::vector<MensagemPagamento> mensagens;
    FocoPagamento foco = FocoPagamento::Nenhum;
    std::vector<std::int64_t> liquidados;    // the documents settled, in grid order
    std::vector<std::int64_t> remanescentes; // the new open documents of partial settlements
    Money total;                             // the sum settled
    QString descricao;                       // the movement's description
    std::optional<banking::Outcome> movimento; // when the form posts by itself
    bool pago() const { return desfecho == Desfecho::Pago; }
};

class PaymentRun {
public:
    // EfectuarPagamento: the checks in their order, each refusing with its
    // message before anything is written, then the run in one transaction.
    // A document paid or changed elsewhere since it was listed, or a
    // condominium whose counter cannot number a remainder, refuses the run
    // whole.
    static ResultadoPagamento paga(Session& session, const PedidoPagamento& pedido);
};

} // namespace lumiro::expenses
