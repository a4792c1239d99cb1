/*
 * Adapts the saving and deletion of an expense or revenue document to the record frame. read loads
 * the shown document and seeds the save request with its value and payment date. validate asks an
 * expense with a letter or cheque for a payment date. save and remove fill in the record's kind
 * and key, run the save or deletion, and keep the outcome readable through gravacao() and
 * eliminacao().
 */
#include "DocumentRecord.h"

#include "core/TextIds.h"

#include <utility>

namespace lumiro::expenses {

DocumentRecord::DocumentRecord(Session& session, bool receita, std::int64_t codDespesa, Perguntar perguntar)
    : session_(session)
    , receita_(receita)
    , codDespesa_(codDespesa)
    , perguntar_(std::move(perguntar))
{
}

std::optional<DocumentRecord::Form> DocumentRecord::read(const QString& key) const
{
    // A key that is not a number gives 0 from toLongLong.
    std::optional<DocumentoMostrado> m = mostraDados(session_.db(), key.toLongLong());
    if (!m)
        return std::nullopt;
    Form form;
    // The request starts from the value and payment date as shown.
    form.pedido.valorInicial = m->documento.valor;
    form.pedido.dataPagamentoInicial = m->documento.dtPag;
    form.mostrado = std::move(m);
    return form;
}

DocumentRecord::Form DocumentRecord::cleared(records::Mode, const Form&) const
{
    return {};
}

records::Refusal DocumentRecord::validate(records::Mode, Form& form) const
{
    // Revenues are never refused here; an expense is refused only when a letter or cheque is asked
    // for and dtPag is not valid.
    if (!receita_ && (form.carta || form.cheque) && !form.pedido.dtPag.isValid())
        return records::Refusal(txt::DevePreencherOsDadosDePagamento);
    return {};
}

records::Result DocumentRecord::save(records::Mode mode, const Form& form)
{
    PedidoGravacao pedido = form.pedido;
    pedido.receita = receita_;
    pedido.codDespesa = codDespesa_;
    // Every mode other than Insert saves as Alter.
    pedido.modo = mode == records::Mode::Insert ? records::Mode::Insert : records::Mode::Alter;
    gravacao_ = {};
    // gravacao_ is cleared first, so if grava throws, no earlier outcome stays readable.
    gravacao_ = ExpenseSave::grava(session_, pedido, perguntar_);
    if (gravacao_.desfecho == ResultadoGravacao::Desfecho::Recusado) {
        const CampoDespesa campo = gravacao_.foco == FocoGravacao::Valor ? CampoDespesa::Valor
            : gravacao_.foco == FocoGravacao::DataDocumento              ? CampoDespesa::DataDocumento
                                                                         : CampoDespesa::Nenhum;
        // Refusal text 0: the save has already shown its messages, so only the box to focus is
        // passed on.
        return records::Result::refused(records::Refusal(0, campo));
    }
    return records::Result::done(QString::number(gravacao_.codDespesa));
}

records::Result DocumentRecord::remove(const Form&)
{
    eliminacao_ = {};
    eliminacao_ = ExpenseDeletion::elimina(session_, codDespesa_, perguntar_);
    // A deletion that did not happen returns an empty refusal, its messages already shown.
    return eliminacao_.eliminado ? records::Result::done(QString::number(codDespesa_)) : records::Result::refused({});
}

} // namespace lumiro::expenses
