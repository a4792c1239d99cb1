#include "ExpenseDeletion.h"

#include "expenses/ExpenseRecords.h"

#include "banking/Ledger.h"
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
    const SetupRow setup = SetupRow::read(db);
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
    if (estado != 0
        && !perguntar({Questao::Tipo::MovimentoConferido, ExpenseSave::perguntaConferido(estado, lang), {}}).sim)
        return {};

    const TipoContador tipo = contadorDe(d->receita);
    // The log's switch is read once for the deletion's lines.
    WorkstationLog log(session);
    log.holdSwitch(setup.writeLogs());
    DocumentNumbering numbering(db, log, session.userCode);
    numbering.deletionBanner(d->receita ? QStringLiteral("Apagar Receita") : QStringLiteral("Apagar Despesa"),
                             d->codCondominio, int(d->numero), QString::number(codDespesa));
    bool consistente = true;
    try {
        db::Transaction tx(db);
        // Checked again under the transaction: the document or its movement
        // may have changed since the questions.
        const std::optional<db::Row> linha = db.queryOne(
            QStringLiteral("SELECT Valor FROM TDespesa WHERE CodDespesa = ?") + db.dialect().forUpdate(), {codDespesa});
        if (!linha || FILE_LOCAL::bloqueado(db, setup, codDespesa)
            || (estado == 0 && banking::Ledger::estadoMovimentoDespesa(db, codDespesa) != 0)) {
            tx.rollback();
            numbering.closeBanner();
            return FILE_LOCAL::recusa(t(linha ? txt::MovimentoBancarioJaConferidoNaoE : txt::DocumentoInexistente));
        }
        const std::optional<int> reposto = numbering.setBack(tipo, d->codCondominio, int(d->numero));
        banking::Ledger::eliminarMovimentosDespesa(db, linha->money(u"Valor"), codDespesa);
        db.exec(QStringLiteral("DELETE FROM TLinhasDespesa WHERE CodDespesa = ?"), {codDespesa});
        db.exec(QStringLiteral("DELETE FROM TDespesa WHERE CodDespesa = ?"), {codDespesa});
        consistente = numbering.checkAfterDeletion(tipo, d->codCondominio, reposto);
        tx.commit();
        numbering.closeBanner();
    } catch (const NumberingError&) {
        numbering.closeBanner();
        return FILE_LOCAL::recusa(anomalyMessage(lang, session.install.supportEmail), MessageKind::Error);
    } catch (const std::exception& e) {
        numbering.closeBanner(e);
        throw;
    }
    ResultadoEliminacao r;
    r.eliminado = true;
    if (!consistente)
        r.mensagens.push_back({anomalyMessage(lang, session.install.supportEmail), MessageKind::Information});
    return r;
}

} // namespace lumiro::expenses
