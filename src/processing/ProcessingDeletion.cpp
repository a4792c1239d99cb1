/*
 * Deletes periodic processings in one of three ways: one condominium's month, one month across a
 * batch of marked condominiums, or a single processing by its code. Each entry point checks the
 * delete right and asks the caller through ask, then runs its work through records::writeDocument
 * as check or hold steps followed by a write step. A Deleter shares the database, the workstation
 * log and the numbering across those steps. Deleting a processing removes its expenses with their
 * bank movements and lines, its notices and its row, then resets counters. A reconciled movement
 * that the settings protect turns into a refusal of the whole document.
 */
#include "ProcessingDeletion.h"

#include "banking/Ledger.h"

#include "core/DocumentWriter.h"
#include "core/EstadoCondominio.h"
#include "core/HeldRows.h"
#include "core/Log.h"
#include "core/Numbering.h"
#include "core/Rights.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"

#include <QDateTime>

namespace lumiro::processing {

namespace {

// Processings are deleted with the delete right on "Processamento".
records::Refusal deletionRefusal(Session& session)
{
    // The result is truthy only when the session lacks the right, and then carries the text id to
    // show.
    return rights::refusalWithout(session, QStringLiteral("Processamento"), rights::Right::Eliminar,
                                  txt::UtilizadorSemAcessoParaEliminar);
}

// A deletion of processings as the document writer takes it: the delete
// right on "Processamento", the condominiums' rows and their counters rows
// held (the counters are set from what stays).
records::Document deletionDocument(const QStringList& condominiums)
{
    // holdCounters is set because the month deletions rewrite the expense, revenue and notice
    // counters.
    return {.rightsKey = QStringLiteral("Processamento"),
            .right = rights::Right::Eliminar,
            .deniedText = txt::UtilizadorSemAcessoParaEliminar,
            .condominiums = condominiums,
            .holdCounters = true};
}

// A document's bank movement is reconciled: the deletion rolls back whole.
struct ReconciledMovement {};

// The receipt lines that settle a notice.
const QString kNoticeLine = QStringLiteral("A");

QString failureText(const std::exception& e)
{
    // A database error reports the engine's own message; any other exception reports what().
    if (const auto* dbe = dynamic_cast<const db::DbError*>(&e))
        return dbe->engineMessage();
    return QString::fromUtf8(e.what());
}

// The work of one deletion inside its transaction.
class Deleter {
public:
    // The settings flag is stored as anyReconciled_. When it is true, reconciled expense movements
    // are deleted instead of refusing.
    Deleter(Session& session, bool movimentosConferidosAlteraveis)
        : db_(session.db())
        , log_(session)
        , numbering_(db_, log_)
        , userCode_(session.userCode)
        , anyReconciled_(movimentosConferidosAlteraveis)
    {
    }

    WorkstationLog& log() { return log_; }

    void banner(const QString& operation, const QString& codCondominio)
    {
        log_.escreveLog(WorkstationLog::asterisks());
        log_.escreveLog(operation);
        log_.escreveLog(QStringLiteral("Data: ") + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
        log_.escreveLog(QStringLiteral("Utilizador: ") + userCode_);
        // Batch runs pass an empty code and log each condominium separately.
        if (!codCondominio.isEmpty())
            log_.escreveLog(QStringLiteral("Condomínio: ") + codCondominio);
    }

    // A notice of the condominium's month has been received.
    bool monthReceived(const QString& cod, int mes, int ano)
    {
        // The month counts as received when any of its notices has a receipt line of type "A"
        // pointing at it. LIMIT 1 is enough because only existence matters.
        return db_.queryOne(QStringLiteral("SELECT a.CodAviso FROM TAviso a WHERE a.CodCondominio = ? AND a.Mes = ? "
                                           "AND a.Ano = ? AND EXISTS (SELECT 1 FROM TLinhasRecibo l "
                                           "WHERE l.CodDoc = a.CodAviso AND l.TipoDoc = ?)")
                                + db_.dialect().limit(1),
                            {cod, QString::number(mes), QString::number(ano), kNoticeLine})
            .has_value();
    }

    // A notice of the processing has been received.
    bool processingReceived(std::int64_t codProc)
    {
        // This is the same test as monthReceived, restricted to one processing's notices.
        return db_.queryOne(QStringLiteral("SELECT a.CodAviso FROM TAviso a WHERE a.CodProc = ? AND EXISTS "
                                           "(SELECT 1 FROM TLinhasRecibo l WHERE l.CodDoc = a.CodAviso AND l.TipoDoc = ?)")
                                + db_.dialect().limit(1),
                            {codProc, kNoticeLine})
            .has_value();
    }

    // The processings of the condominium's month, in CodProcessamento order.
    std::vector<std::int64_t> monthProcessings(const QString& cod, int mes, int ano)
    {
        std::vector<std::int64_t> codes;
        db_.forEach(QStringLiteral("SELECT CodProcessamento FROM TProcessamento WHERE CodCondominio = ? AND Mes = ? "
                                   "AND Ano = ? ORDER BY CodProcessamento"),
                    {cod, mes, ano}, [&codes](const db::Row& r) {
                        codes.push_back(r.integer(u"CodProcessamento"));
                        return true;
                    });
        return codes;
    }

    // The expenses and revenues attached to the processing, out of their
    // bank movements, with their zone lines.
    void deleteDocuments(std::int64_t codProc)
    {
        struct Document {
            std::int64_t codigo;
            Money valor;
        };
        // The codes are listed first, then held row by row, and Valor is read only under the hold.
        std::vector<db::Value> codes;
        db_.forEach(QStringLiteral("SELECT CodDespesa FROM TDespesa WHERE CodProc = ? ORDER BY CodDespesa"), {codProc},
                    [&codes](const db::Row& r) {
                        codes.push_back(r[u"CodDespesa"]);
                        return true;
                    });
        // Held as their own deletion holds them: a posting generation
        // linking one of them meanwhile is met here, and finds it gone.
        std::vector<Document> documents;
        records::holdRows(db_, records::HoldStep::OwnRow, QStringLiteral("TDespesa"), QStringLiteral("CodDespesa"), codes,
                          QStringLiteral("CodDespesa, Valor"), [&documents](const db::Row& r) {
                              documents.push_back({r.integer(u"CodDespesa"), r.money(u"Valor")});
                          });
        for (const Document& d : documents) {
            // The check runs before each movement is removed. Documents deleted earlier in the
            // loop are undone with the rest when the refusal aborts the document.
            if (!anyReconciled_ && banking::Ledger::movimentoDespesaConferido(db_, d.codigo))
                throw ReconciledMovement{};
            // Bank movements are removed before the expense lines and the expense row.
            banking::Ledger::eliminarMovimentosDespesa(db_, d.valor, d.codigo);
            // These deletes go through the log's executaSQL, while deleteProcessing uses db_.exec
            // directly.
            log_.executaSQL(QStringLiteral("DELETE FROM TLinhasDespesa WHERE CodDespesa = ?"), {d.codigo});
            log_.executaSQL(QStringLiteral("DELETE FROM TDespesa WHERE CodDespesa = ?"), {d.codigo});
        }
    }

    // The processing row and its notices.
    void deleteProcessing(std::int64_t codProc)
    {
        // Notices go before the processing row they reference.
        db_.exec(QStringLiteral("DELETE FROM TAviso WHERE CodProc = ?"), {codProc});
        db_.exec(QStringLiteral("DELETE FROM TProcessamento WHERE CodProcessamento = ?"), {codProc});
    }

    // A periodic month of one condominium: each processing with its
    // documents and notices, then the three counters from what stays.
    void deleteMonth(const QString& cod, const std::vector<std::int64_t>& processings, bool logEach)
    {
        for (const std::int64_t p : processings) {
            if (logEach)
                log_.escreveLog(QStringLiteral("Processamento a eliminar: %1").arg(p));
            deleteDocuments(p);
            deleteProcessing(p);
        }
        // The counters are set only after every processing of the month is gone, so they reflect
        // what stays.
        numbering_.acertaContador(ContadorDespesa, cod);
        numbering_.acertaContador(ContadorReceita, cod);
        numbering_.acertaContador(ContadorAviso, cod);
    }

    // This resets only the notice counter. The single-processing deletion uses it instead of the
    // three month counters.
    void setNoticeCounter(const QString& cod) { numbering_.acertaContadorAvisos(cod); }

private:
    db::Database& db_;
    WorkstationLog log_;
    Numbering numbering_;
    QString userCode_;
    const bool anyReconciled_;
};

} // namespace

ProcessingDeletion::ProcessingDeletion(Session& session)
    : session_(session)
{
}

QString deletionMonthStatus(const QString& monthName, int ano, int languageOffset)
{
    // A blank month name or a year of 0 or less gives an empty status. For example, a month name
    // and 2024 give the deletion text, the name, the "de" text and "2024", separated by spaces.
    if (monthName.trimmed().isEmpty() || ano <= 0)
        return QString();
    return texto(txt::EliminacaoDoProcessamentoDoMesDe, languageOffset) + QLatin1Char(' ') + monthName + QLatin1Char(' ')
           + texto(txt::De_10677, languageOffset) + QLatin1Char(' ') + QString::number(ano);
}

DeletionResult ProcessingDeletion::eliminarProcessamento(const DeletionRequest& request, const AskDeletion& ask,
                                                         const std::function<void()>& working)
{
    db::Database& db = session_.db();
    const int lang = session_.languageOffset;
    DeletionResult result;
    // Each refusal adds a warning, sets the focus and returns a copy of result.
    auto refuse = [&result](const QString& text, DeletionFocus focus) {
        result.messages.push_back({text, MessageKind::Warning});
        result.focus = focus;
        return result;
    };
    const bool individual = request.mode == RunMode::Individual;
    if (const records::Refusal r = deletionRefusal(session_))
        return refuse(texto(r.textId, lang), DeletionFocus::None);

    // 1. What goes with the processing.
    if (!ask({DeletionQuestion::Kind::Warning, texto(txt::EstaOperacaoVaiEliminarTodosOs, lang)}))
        return result;
    // 2. The condominium box, when it holds a text: an active condominium,
    // however the box names it.
    const CondominiumAcceptance condominio = acceptCondominium(db, request.condominio);
    // A filled box is checked in both modes. In batch mode, though, the condominiums deleted come
    // from the marked rows, not from this box.
    if (!condominio.blank()) {
        result.condominio = condominio;
        if (condominio.refused())
            return refuse(texto(condominio.refusalText, lang), DeletionFocus::Condominio);
    }
    // 3. A single deletion names its condominium.
    if (individual && condominio.blank())
        return refuse(texto(txt::CondominioEDePreenchimentoObrigatorio, lang), DeletionFocus::Condominio);
    // 4. Month and year.
    if (request.mes < 1 || request.mes > 12 || request.ano < 1)
        return refuse(texto(txt::MesEAnoSaoDePreenchimento, lang), DeletionFocus::Mes);
    // 5. The confirmation the settings ask for.
    const SetupRow setup = SetupRow::read(db);
    // The second question is asked only when the settings require it.
    if (setup.confElim() && !ask({DeletionQuestion::Kind::Confirm, texto(txt::ConfirmaEliminarProcessamento, lang)}))
        return result;

    if (working)
        working();
    const int mes = request.mes;
    const int ano = request.ano;
    // It is created after every question, so the log and the counters are only touched once the
    // deletion will run.
    Deleter deleter(session_, setup.actDespMovConf());
    const QString deletedText = texto(txt::ProcessamentoEliminado, lang);

    if (individual) {
        const QString cod = condominio.codigo;
        std::vector<std::int64_t> processings;
        bool logged = false;
        try {
            // The checks run under the condominium's row and its counters
            // row: a receipt or a run written meanwhile elsewhere is seen,
            // never orphaned.
            const records::Result done = records::writeDocument(
                session_, deletionDocument({cod}),
                {.check =
                     [&](records::DocumentContext&) {
                         // A received month is refused before its processings are listed, and the
                         // list is captured by reference for the write step.
                         if (deleter.monthReceived(cod, mes, ano))
                             return records::Refusal(txt::NaoEPossivelEliminarOProcessamento);
                         processings = deleter.monthProcessings(cod, mes, ano);
                         if (processings.empty())
                             return records::Refusal(txt::NaoExisteProcessamentoNesteMesPara);
                         return records::Refusal();
                     },
                 .write =
                     [&](records::DocumentContext&) {
                         deleter.banner(QStringLiteral("Apagar Processamento Individual"), cod);
                         // logged records that the banner was written, so the error log is
                         // finished only when a banner exists.
                         logged = true;
                         try {
                             deleter.deleteMonth(cod, processings, true);
                         } catch (const ReconciledMovement&) {
                             // A reconciled movement refuses the whole document with its own text.
                             throw records::DocumentRefused{records::Refusal(txt::MovimentoBancarioJaConferidoNaoE)};
                         }
                         return db::Value(cod);
                     }});
            // The log entry is ended whether the document was written or refused.
            if (logged)
                deleter.log().escreveErroLog();
            if (!done.isDone())
                return refuse(texto(done.refusal.textId, lang), DeletionFocus::None);
        } catch (const std::exception& e) {
            if (logged)
                deleter.log().escreveErroLog(failureText(e));
            // The exception is kept in result.failure instead of propagating.
            result.failure = std::current_exception();
            return result;
        }
        result.deleted = true;
        result.messages.push_back({texto(txt::ProcessamentoEliminadoComSucesso, lang), MessageKind::Information});
        return result;
    }

    // Batch: the active condominiums in the batch window, each with the
    // outcome of its row.
    result.showBatch = true;
    // Every active condominium starts with an empty state, so unmarked ones still appear in the
    // batch window.
    for (const estados::ActiveCondominium& c : estados::activeCondominiums(db))
        result.lote.push_back({c.codigo, QString()});
    // A marked code that is not among the active condominiums gets a new row appended.
    auto rowOf = [&result](const QString& cod) -> RefusedRow& {
        for (RefusedRow& row : result.lote)
            if (row.codigo == cod)
                return row;
        result.lote.push_back({cod, QString()});
        return result.lote.back();
    };
    QStringList deleted;
    // A refusal or failure undoes the whole document, so every condominium already shown as
    // deleted is relabelled as annulled.
    auto undone = [&] {
        for (const QString& cod : deleted)
            rowOf(cod).estado = texto(txt::EliminacaoAnuladaOProcessamentoDeste, lang);
        deleted.clear();
    };
    QStringList marked;
    for (const BatchRow& row : request.lote)
        if (row.marcado)
            marked << row.codigo.trimmed();
    deleter.banner(QStringLiteral("Apagar Processamento em lote"), QString());
    try {
        // Every marked condominium's row, then its counters row, held in code
        // order before the first is looked at; one no longer stored has
        // nothing to delete.
        const records::Result done = records::writeDocument(
            session_, deletionDocument({}),
            {.hold =
                 [&](records::DocumentContext& c) {
                     // All marked condominiums and their counters rows are held before the write
                     // step looks at any of them.
                     records::holdCondominiumsAndCounters(c.db, marked);
                     return records::FirstAnswer();
                 },
             .write =
                 [&](records::DocumentContext&) {
                     for (const QString& cod : marked) {
                         const std::vector<std::int64_t> processings = deleter.monthProcessings(cod, mes, ano);
                         // Unlike the individual path, a month without processings is reported
                         // before the receipt check. Either case only skips this condominium.
                         if (processings.empty()) {
                             rowOf(cod).estado = texto(txt::NaoExisteProcessamentoNesteMesPara, lang);
                             continue;
                         }
                         if (deleter.monthReceived(cod, mes, ano)) {
                             rowOf(cod).estado = texto(txt::NaoEPossivelEliminarOProcessamento, lang);
                             continue;
                         }
                         deleter.log().escreveLog(QStringLiteral("Condomínio: ") + cod);
                         try {
                             deleter.deleteMonth(cod, processings, false);
                         } catch (const ReconciledMovement&) {
                             rowOf(cod).estado = texto(txt::MovimentoBancarioJaConferidoNaoE, lang);
                             throw records::DocumentRefused{records::Refusal(txt::MovimentoBancarioJaConferidoNaoE)};
                         }
                         rowOf(cod).estado = deletedText;
                         // deleted is what undone relabels, and it decides the final message.
                         deleted << cod;
                     }
                     return db::Value();
                 }});
        if (!done.isDone()) {
            undone();
            deleter.log().escreveErroLog();
            result.messages.push_back({texto(done.refusal.textId, lang), MessageKind::Warning});
            return result;
        }
    } catch (const std::exception& e) {
        undone();
        deleter.log().escreveErroLog(failureText(e));
        result.failure = std::current_exception();
        return result;
    }
    deleter.log().escreveErroLog();
    // If every marked condominium was skipped, nothing is deleted and the result is a warning
    // instead of success.
    if (deleted.isEmpty()) {
        result.messages.push_back({texto(txt::NenhumProcessamentoFoiEliminado, lang), MessageKind::Warning});
        return result;
    }
    result.deleted = true;
    result.messages.push_back({texto(txt::ProcessamentoEliminadoComSucesso, lang), MessageKind::Information});
    return result;
}

DeletionResult ProcessingDeletion::eliminarProcessamentoPontual(std::int64_t codProcessamento, const AskDeletion& ask,
                                                                const std::function<void()>& working)
{
    db::Database& db = session_.db();
    const int lang = session_.languageOffset;
    DeletionResult result;
    auto refuse = [&result](const QString& text) {
        result.messages.push_back({text, MessageKind::Warning});
        return result;
    };
    if (const records::Refusal r = deletionRefusal(session_))
        return refuse(texto(r.textId, lang));
    const SetupRow setup = SetupRow::read(db);
    if (setup.confElim() && !ask({DeletionQuestion::Kind::Confirm, texto(txt::ConfirmaEliminarProcessamento, lang)}))
        return result;
    if (working)
        working();
    Deleter deleter(session_, setup.actDespMovConf());
    try {
        // The condominium is read before the document so that its row and counters can be held. A
        // null value means the processing no longer exists.
        const db::Value cod =
            db.scalar(QStringLiteral("SELECT CodCondominio FROM TProcessamento WHERE CodProcessamento = ?"), {codProcessamento});
        // Deleted meanwhile (by another program): nothing to delete.
        if (cod.isNull())
            return refuse(texto(txt::RegistoInexistente, lang));
        const QString codCondominio = cod.toText();
        records::Document document = deletionDocument({codCondominio});
        // A condominium or processing row that is missing under the hold is refused with the same
        // nonexistent-record text.
        document.missingCondominiumText = txt::RegistoInexistente;
        document.row = records::DocumentRow{QStringLiteral("TProcessamento"), QStringLiteral("CodProcessamento"),
                                            codProcessamento, txt::RegistoInexistente};
        const records::Result done = records::writeDocument(
            session_, document,
            {.check =
                 [&](records::DocumentContext&) {
                     return deleter.processingReceived(codProcessamento)
                                ? records::Refusal(txt::NaoEPossivelEliminarEsteProcessamento)
                                : records::Refusal();
                 },
             .write =
                 [&](records::DocumentContext&) {
                     try {
                         // The processing and its notices go first and the notice counter is
                         // reset. The attached documents follow, and a reconciled one refuses the
                         // whole document. The expense and revenue counters are not reset here.
                         deleter.deleteProcessing(codProcessamento);
                         deleter.setNoticeCounter(codCondominio);
                         deleter.deleteDocuments(codProcessamento);
                     } catch (const ReconciledMovement&) {
                         throw records::DocumentRefused{records::Refusal(txt::MovimentoBancarioJaConferidoNaoE)};
                     }
                     return db::Value(codProcessamento);
                 }});
        if (!done.isDone())
            return refuse(texto(done.refusal.textId, lang));
    } catch (const std::exception&) {
        result.failure = std::current_exception();
        return result;
    }
    result.deleted = true;
    result.messages.push_back({texto(txt::ProcessamentoEliminadoComSucesso, lang), MessageKind::Information});
    return result;
}

} // namespace lumiro::processing
