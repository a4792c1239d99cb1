#pragma once

#include "expenses/ExpenseForm.h"
#include "expenses/ZoneSplit.h"

#include "banking/Ledger.h"
#include "core/MessageKind.h"
#include "core/Money.h"
#include "core/Session.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Saving an expense or revenue from the record window: the checks in their
// order, each refusing with its message before anything is written, then one
// transaction with the number of the document's kind, the row, its zone
// lines, the old bank link removed and the new movement of a document paid
// by a form that posts by itself. A request in, a result out; no widget is
// read. The questions on the way are put through the caller's `Perguntar`.
// The movement is posted by the ledger's generator in a savepoint of the
// save's transaction: a failing generator leaves the document saved, and
// the result's movement outcome says why it has no movement.
namespace lumiro::expenses {

// What the window holds when the save is asked for.
struct PedidoGravacao {
    records::Mode modo = records::Mode::Insert; // Insert, or Alter for a stored document
    bool receita = false;
    bool imprimir = false;         // the print request: the justification after the save
    bool modoImpressao = false;    // run by a print panel: a stored document of a closed exercise is only printed
    std::int64_t codDespesa = 0;   // the stored document (alteration)

    QString codCondominio;         // empty: none chosen
    QString exercicio;             // the exercise box
    std::int64_t codFornecedor = 0; // 0: none chosen
    QString fornecedor;            // its name, for the movement's description
    std::optional<std::int64_t> codProcessamento; // none: none chosen
    std::int64_t codRubrica = 0;   // 0: none chosen
    QString descricao;
    QString nDocumento;            // the supplier's document number
    bool irs = false;
    bool orcamentada = false;      // "Apenas rubricas orçamentadas" shown and ticked
    Metodo metodo = Metodo::Proporcional;
    QDate dtDesp;
    QDate dtVenc;                  // invalid: no due date
    QDate dtPag;                   // invalid: not paid
    QString valor;                 // the value box as typed
    std::optional<int> formaPagamento; // the payment form's position
    std::int64_t codConta = 0;     // the account chosen; 0: none
    QString nDocPagam;             // the payment document number
    Grelha grelha;                 // the zone grid

    // The document as it was shown (alteration).
    Money valorInicial;
    QDate dataPagamentoInicial;
};

// A question the save puts to the user.
struct Questao {
    enum class Tipo {
        Reparticao,         // the shares do not add up: "Act. total", "Act. zonas" or "Cancelar"
        DocumentoRepetido,  // the supplier's number exists already (Yes/No, No the default)
        ConfirmaAlterar,    // "Confirma alterar?" (Yes/No)
        MovimentoConferido, // the movement is reconciled (Yes/No, no icon)
        ConfirmaEliminar,   // "Confirma eliminar?" (Yes/No, No the default)
    };
    Tipo tipo = Tipo::ConfirmaAlterar;
    QString texto;
    Money soma; // Reparticao: the sum of the shares
};
struct Resposta {
    bool sim = false;                       // the Yes/No questions
    AcertoZonas acerto = AcertoZonas::Cancelar; // Reparticao
};
using Perguntar = std::function<Resposta(const Questao&)>;

// A message for the user, in the order they are shown.
struct MensagemGravacao {
    QString texto;
    MessageKind kind = MessageKind::Warning;
};

// The box that gets the focus after a refusal.
enum class FocoGravacao { Nenhum, Valor, DataDocumento };

struct ResultadoGravacao {
    enum class Desfecho {
        Recusado,  // a check, a question or the numbering refused: nothing written (but a counter caught up)
        Gravado,   // saved and committed
        Impresso,  // print mode on a closed exercise: nothing written, the stored document goes to its prints
    };
    Desfecho desfecho = Desfecho::Recusado;
    std::vector<MensagemGravacao> mensagens;
    FocoGravacao foco = FocoGravacao::Nenhum;
    std::int64_t codDespesa = 0;  // the document saved or found
    std::int64_t numero = 0;      // its number (insert)
    // The movement's outcome when one was generated.
    std::optional<banking::Outcome> movimento;
    // The value box and the grid as the zone-sum check left them.
    QString valor;
    Grelha grelha;

    bool gravado() const { return desfecho == Desfecho::Gravado; }
};

class ExpenseSave {
public:
    static ResultadoGravacao grava(Session& session, const PedidoGravacao& pedido, const Perguntar& perguntar);

    // The bank movement's description, cut to 50 characters: the document's
    // number ("D " for an expense, "RE " for a revenue), the payment form's
    // code and document number, and the third party's name, in the layout
    // the settings row's ContabilisticoBancario chooses.
    static QString descricaoMovimento(bool contabilistico, bool receita, std::int64_t numero,
                                      std::optional<int> formaPagamento, const QString& nDocPagam,
                                      const QString& fornecedor);
    // The messages of the reconciled movement's question: 0 none (not
    // reconciled), 1 reconciled alone, 2 shared with other documents.
    static QString perguntaConferido(int estadoMovimento, int languageOffset);
};

} // namespace lumiro::expenses
