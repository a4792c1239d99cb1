#pragma once

#include "expenses/ExpenseRecords.h"

#include "banking/Choices.h"
#include "core/Records.h"
#include "core/Money.h"
#include "core/SetupRow.h"
#include "core/WindowArguments.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The expense record window's rules that need no screen (frmDespesa): its
// captions, the lists it offers for a condominium, a stored
// document as the window shows it, and the checks of its boxes.
namespace lumiro::expenses {

// The window's caption in a mode: "Inserir despesa", "Alterar receita", ...
int captionText(records::Mode modo, bool receita);
// The caption of a stored document: "Despesa nº 12", "Receita nº 3".
QString tituloDocumento(bool receita, std::int64_t numero, int languageOffset);

// The command panels of the record (1 to 7) shown in a mode: from a payment
// run, read-only, none.
std::vector<int> paineisVisiveis(records::Mode modo, bool receita, bool doPagamento);

// A row the window's combos offer: its key and its text.
struct Escolha {
    std::int64_t chave = 0;
    QString nome;
    bool operator==(const Escolha&) const = default;
};

// The headings offered for the mode (TRubrica.DESPESA or RECEITA), by name.
std::vector<Escolha> rubricasDoModo(db::Database& db, bool receita);
// Every heading, expense and revenue headings alike, by name.
std::vector<Escolha> todasAsRubricas(db::Database& db);
// The condominium's processings of an exercise: budget ("O") first, then
// extraordinary ("E"), insurance ("S"), reserve fund ("F") and the others,
// each kind by description.
std::vector<Escolha> processamentos(db::Database& db, const QString& codCondominio, const QString& exercicio);
// The condominium's current exercise; "0000" when the condominium is gone.
QString exercicioDoCondominio(db::Database& db, const QString& codCondominio);

// A zone of the condominium as the zone grid lists it.
struct ZonaDespesa {
    std::int64_t codZona = 0;
    QString nome;
    Money permilagem;
    std::int64_t fraccoes = 0;
};
std::vector<ZonaDespesa> zonasDoCondominio(db::Database& db, const QString& codCondominio);

// The accounts the payment may use: the condominium's and the general-use
// ones, its principal account's entry (banking::Choices::contasParaMovimento).
using ContasDoDocumento = banking::Choices::ContasDoMovimento;

// A stored document as the window shows it.
struct DocumentoMostrado {
    Documento documento;
    QString condominio;              // "code - name"; empty when the condominium is gone
    QString fornecedor;              // the third party's name
    QString rubrica;                 // the heading's name
    std::optional<std::size_t> processamento; // its entry in processamentos(); none when it is gone
    std::vector<Escolha> processamentos;
    QString valor;                   // the value in its shortest text ("12,5")
    std::optional<int> formaPagamento; // the payment form's position
    QString registo;                 // "Registo em ... por ...." and the last change's, joined by three blanks
    ContasDoDocumento contas;        // the accounts offered, the document's own added when it is not among them
    std::optional<std::size_t> conta; // the document's account among them
    // 10286 (expense) or 10287 (revenue) when the document's account is
    // neither linked to its condominium nor for general use: the window
    // warns once and keeps it chosen. 0 otherwise.
    int avisoConta = 0;
};

// The document `codDespesa` as the window shows it; nullopt when it is not
// stored or its third party or heading is gone.
std::optional<DocumentoMostrado> mostraDados(db::Database& db, std::int64_t codDespesa);

// What choosing a payment form does to the payment boxes.
struct EfeitoFormaPagamento {
    bool imprimeCheque = false;    // the "Cheque" print box shows (expenses paid by cheque)
    bool contaActiva = false;      // the account box is enabled
    bool escolhePrincipal = false; // the condominium's principal account is chosen (none without one)
    bool numeroActivo = false;     // the payment document number is enabled
};
// No form: no account and the account box disabled. A form that posts by
// itself on the document's side (payments for expenses, receipts for
// revenues) enables the account and chooses the principal one; any other
// leaves no account, the box disabled.
EfeitoFormaPagamento formaEscolhida(const SetupRow& setup, bool receita, std::optional<int> posicao);

// The due date when it is left: 10653 when it is set and before the
// document's date (the window clears it).
int verificaVencimento(const QDate& documento, const QDate& vencimento);
// The document's date when it is left: 10660 when a due date is set before
// it (the window then gives it the due date).
int verificaDataDocumento(const QDate& documento, const QDate& vencimento);

// The payment document number as typed while the form is "Cheque": a
// complete cheque line becomes its cheque number; a "?" of the reader is
// refused with 12324 (the box emptied); anything else stays.
struct NumeroCheque {
    QString texto;
    int recusa = 0;
};
NumeroCheque numeroCheque(const QString& typed);

// The agenda task of a document's due date: kind 1 (an expense's due
// date), the day at 0:00, action 0, the condominium's code, no notes.
lumiro::windows::Agenda tarefaVencimento(const QDate& vencimento, const QString& codCondominio);

// The third party of a typed name (without regard to case), the first by
// key; none for a blank or unknown name.
std::optional<std::int64_t> terceiroDeNome(db::Database& db, const QString& nome);

} // namespace lumiro::expenses
