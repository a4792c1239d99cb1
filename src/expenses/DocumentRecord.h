#pragma once

#include "expenses/ExpenseDeletion.h"
#include "expenses/ExpenseForm.h"
#include "expenses/ExpenseSave.h"

#include "core/Records.h"
#include "core/Session.h"

#include <cstdint>
#include <optional>

namespace lumiro::expenses {

// The expense record's form: the save request as the window's boxes hold
// it, over the document as it was shown (its value and payment date; none
// for a new one). The document's kind and key are the record's own.
struct FormularioDespesa {
    PedidoGravacao pedido;
    bool carta = false;  // the payment letter asked for after the save (expenses)
    bool cheque = false; // the cheque asked for after the save (expenses)
    std::optional<DocumentoMostrado> mostrado;
};

// The boxes a save or a clearing puts the focus on.
enum class CampoDespesa { Nenhum, Valor, DataDocumento, NDocumento };

// One expense or revenue document as the record frame drives it
// (records::Record). The save and the deletion put their questions through
// `perguntar` and show their messages in the order they come, so a refusal
// reaches the frame already told (an empty refusal with the box to focus);
// the last outcome stays readable for the window (the value and the grid the
// zone-sum check corrected, the document saved or found for its prints).
class DocumentRecord {
public:
    using Form = FormularioDespesa;
    using Field = CampoDespesa;

    DocumentRecord(Session& session, bool receita, std::int64_t codDespesa, Perguntar perguntar);

    // The stored document as the window shows it; none when it is gone or
    // its third party or heading is.
    std::optional<Form> read(const QString& key) const;
    // Nothing chosen, nothing shown.
    Form cleared(records::Mode mode, const Form& before) const;
    // A letter or a cheque tells a payment: an expense that asks for either
    // needs its payment date.
    records::Refusal validate(records::Mode mode, Form& form) const;
    // ExpenseSave in the mode (a new document, or the record's own altered).
    // Done for a document saved, or found to be printed only (print mode on a
    // closed exercise).
    records::Result save(records::Mode mode, const Form& form);
    // ExpenseDeletion of the record's own document.
    records::Result remove(const Form& form);

    const ResultadoGravacao& gravacao() const { return gravacao_; }
    const ResultadoEliminacao& eliminacao() const { return eliminacao_; }

private:
    Session& session_;
    bool receita_ = false;
    std::int64_t codDespesa_ = 0;
    Perguntar perguntar_;
    ResultadoGravacao gravacao_;
    ResultadoEliminacao eliminacao_;
};

} // namespace lumiro::expenses
