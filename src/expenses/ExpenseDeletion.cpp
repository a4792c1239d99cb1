/*
 * Deletes one expense or revenue for a session and reports the outcome as messages rather than
 * exceptions. The checks run in a fixed order: the user's right, the optional confirmation, the
 * document's existence, the reconciled-movement lock, and the question about a movement's state.
 * Only then does records::writeDocument open the write, where the lock and the state are checked
 * again. Inside the write, the counter is set back, the bank movements are undone, and the zone
 * lines and the row are deleted. A counter that disagrees afterwards is reported, but the deletion
 * still stands.
 */
#include "ExpenseDeletion.h"

#include "expenses/ExpenseRecords.h"

#include "banking/Ledger.h"
#include "core/DocumentWriter.h"
#include "core/ErrorReport.h"
#include "core/Log.h"
#include "core/Numbering.h"
#include "core/Rights.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::expenses {

namespace {
namespace FILE_LOCAL {

// Builds a result with nothing deleted. An empty text adds no message, so the caller sees a
// refusal with no message at all.
ResultadoEliminacao recusa(const QString& texto, MessageKind kind = MessageKind::Warning)
{
    ResultadoEliminacao r;
    if (!texto.isEmpty())
        r.mensagens.push_back({texto, kind});
    return r;
}

// Whether the document's movement may not be touched: reconciled while the
// settings keep reconciled movements from changing.
bool bloqueado(db::Database& db, const SetupRow& setup, std::int64_t codDespesa)
{
    // The lock applies only when the actDespMovConf setting is off. With it on, even a reconciled
    // movement may be deleted.
    return !setup.actDespMovConf() && banking::Ledger::movimentoDespesaConferido(db, codDespesa);
}

} // namespace FILE_LOCAL
} // namespace

ResultadoEliminacao ExpenseDeletion::elimina(Session& session, std::int64_t codDespesa, const Perguntar& perguntar)
{
    db::Database& db = session.db();
    const int lang = session.languageOffset;
    const auto t = [lang](int id) { return texto(id, lang); };
    // The user's right first, whichever window asks: nothing is asked nor
    // written without it.
    if (const records::Refusal refusal = rights::refusalWithout(session, kRightsKey, rights::Right::Eliminar))
        return FILE_LOCAL::recusa(refusal.message.isEmpty() ? t(refusal.textId) : refusal.message, refusal.kind);
    // The settings are read once and the same row is used both before the write and inside the
    // check under the locks.
    const SetupRow setup = SetupRow::read(db);
    // Declining the confirmation returns an empty result: nothing is deleted and no message is
    // shown.
    if (setup.confElim() && !perguntar({Questao::Tipo::ConfirmaEliminar, t(txt::ConfirmaEliminar), {}}).sim)
        return {};
    const std::optional<Documento> d = leDocumento(db, codDespesa);
    if (!d)
        return FILE_LOCAL::recusa(t(txt::DocumentoInexistente));
    if (FILE_LOCAL::bloqueado(db, setup, codDespesa))
        return FILE_LOCAL::recusa(t(txt::MovimentoBancarioJaConferidoNaoE));
    // Asked before the transaction, so that no lock is held while the user
    // reads the question.
    const int estado = banking::Ledger::estadoMovimentoDespesa(db, codDespesa);
    // A state of 0 asks nothing. Any other state is put to the user, and a "no" ends the deletion
    // without a message.
    if (estado != 0
        && !perguntar({Questao::Tipo::MovimentoConferido, ExpenseSave::perguntaConferido(estado, lang), {}}).sim)
        return {};

    const TipoContador tipo = contadorDe(d->receita);
    const QString cod = d->codCondominio;
    bool consistente = true;
    records::Result feito;
    try {
        feito = records::writeDocument(
            session,
            {.rightsKey = kRightsKey,
             .right = rights::Right::Eliminar,
             .condominiums = {cod},
             .missingCondominiumText = txt::DocumentoInexistente,
             .holdCounters = true,
             .row = records::DocumentRow{QStringLiteral("TDespesa"), QStringLiteral("CodDespesa"), codDespesa,
                                         txt::DocumentoInexistente},
             // The log's switch is read once for the deletion's lines.
             .logSwitch = setup.writeLogs()},
            {.banner =
                 [&](records::DocumentContext& c) {
                     // The banner's tag names the document's kind, and it carries the condominium,
                     // the document's number and its key.
                     c.numbering.deletionBanner(d->receita ? QStringLiteral("Apagar Receita")
                                                           : QStringLiteral("Apagar Despesa"),
                                                cod, int(d->numero), QString::number(codDespesa));
                 },
             // Checked again under the locks: the movement may have been
             // reconciled since the questions.
             .check =
                 [&](records::DocumentContext& c) {
                     // The second test refuses a movement whose state was 0 when the question was
                     // skipped but is non-zero now, because the user was never asked about it.
                     return FILE_LOCAL::bloqueado(c.db, setup, codDespesa)
                                    || (estado == 0 && banking::Ledger::estadoMovimentoDespesa(c.db, codDespesa) != 0)
                                ? records::Refusal(txt::MovimentoBancarioJaConferidoNaoE)
                                : records::Refusal();
                 },
             .write =
                 [&](records::DocumentContext& c) {
                     // The counter is set back before the row goes, while the number is still
                     // known. Its result is handed to checkAfterDeletion further down.
                     const std::optional<int> reposto = c.numbering.setBack(tipo, cod, int(d->numero));
                     // The row's Valor is read from the locked row before that row is deleted, and
                     // the lines are removed before the document row that they reference.
                     banking::Ledger::eliminarMovimentosDespesa(c.db, c.row->money(u"Valor"), codDespesa);
                     c.db.exec(QStringLiteral("DELETE FROM TLinhasDespesa WHERE CodDespesa = ?"), {codDespesa});
                     c.db.exec(QStringLiteral("DELETE FROM TDespesa WHERE CodDespesa = ?"), {codDespesa});
                     consistente = c.numbering.checkAfterDeletion(tipo, cod, reposto);
                     return db::Value(codDespesa);
                 }});
    } catch (const NumberingError&) {
        // A NumberingError becomes the anomaly text with the support address, shown as an error,
        // and the result's eliminado flag stays false.
        return FILE_LOCAL::recusa(anomalyMessage(lang, session.install.supportEmail), MessageKind::Error);
    }
    // A refusal from the write shows its own message when it has one, and the text of its id
    // otherwise.
    if (!feito.isDone())
        return FILE_LOCAL::recusa(feito.refusal.message.isEmpty() ? t(feito.refusal.textId) : feito.refusal.message,
                                  feito.refusal.kind);
    ResultadoEliminacao r;
    r.eliminado = true;
    // An inconsistent counter does not undo the deletion: eliminado stays true and the anomaly
    // text is added as information.
    if (!consistente)
        r.mensagens.push_back({anomalyMessage(lang, session.install.supportEmail), MessageKind::Information});
    return r;
}

} // namespace lumiro::expenses
