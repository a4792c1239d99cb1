/*
 * Reads a stored receipt into its window form and carries out the two changes allowed on it:
 * altering its payment data and deleting it. validate runs the first checks; save and remove each
 * pass records::writeDocument a records::Document naming the rows to hold, plus lambdas that name
 * or hold further rows, check the held row and write. Because the row is checked again once held,
 * a check that passed in validate or checkRemove can still refuse inside the transaction. A
 * deletion also records in eliminacao_ whether the receipt counter still agrees afterwards. The
 * remaining functions fill the window's lists of lines, accounts and payers.
 */
#include "ReceiptRecord.h"

#include "receivables/ReceiptRecords.h"
#include "receivables/ReceiptSave.h"
#include "receivables/ReceivingSelection.h"

#include "banking/FormaPagamento.h"
#include "banking/Ledger.h"
#include "core/Dates.h"
#include "core/HeldRows.h"
#include "core/DocumentWriter.h"
#include "core/Log.h"
#include "core/Numbering.h"
#include "core/Rights.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/TextCompare.h"
#include "core/TextProcedures.h"
#include "core/Texts.h"
#include "core/db/DbError.h"

#include <QDateTime>

#include <algorithm>

namespace lumiro::receivables {

namespace {

// Both save (with Alterar) and remove (with Eliminar) check the user's right under this key.
const QString kRightsKey = QStringLiteral("Recibo");
// Shown by read when no valid date is stored, and by cleared.
const QString kEmptyDate = QStringLiteral("__-__-____");

// A row that no longer holds what the deletion reads from it (a notice whose
// value changed under its debit, a credit balance beyond its value).
[[noreturn]] void recusaLinha(db::Database& db, const QString& what)
{
    // Thrown from inside the deletion's write step, so the deletion ends with this database error
    // instead of going on with the remaining lines.
    throw db::DbError(db.backend(), QString(), what, db::legacy::ValidationRule);
}

// The form's position of a stored payment-form letter: Null reads as cash,
// a blank or unknown letter as no form.
int formaGuardada(const db::Value& letra)
{
    // Null is the only value read as cash.
    if (letra.isNull())
        return banking::forma::Numerario;
    // An unmatched letter gives -1, which validate refuses together with the date.
    return banking::posicaoDaLetra(letra.toText()).value_or(-1);
}

QString descricaoMovimento(int nRecibo, const QString& pagador)
{
    // For receipt 42 with payer "  ABC " the text is "R 42-ABC", cut to the ledger's description
    // length.
    return (QStringLiteral("R ") + QString::number(nRecibo) + QLatin1Char('-') + pagador.trimmed())
        .left(banking::kDescricaoMax);
}

// The credit notes a receipt made that another receipt used: their keys.
bool notasUsadas(db::Database& db, std::int64_t codRecibo, const QString& condominio, int nRecibo)
{
    // A match is a line of a different receipt whose credit document is a note created by this
    // receipt's number in this condominium. UPPER also matches a lowercase 'c'.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM TCredito c INNER JOIN TLinhasRecibo l "
                                    "ON l.CodDoc = c.CodCredito AND UPPER(l.TipoDoc) = 'C' "
                                    "WHERE c.NRecibo = ? AND c.CodCondominio = ? AND l.CodRecibo <> ?"),
                     {nRecibo, condominio, codRecibo})
               .toInt()
           > 0;
}

// The date check of an altered receipt: its exercise's budget, and the date
// order of the condominium's receipts when the settings keep it.
records::Refusal verificaData(Session& session, const QString& condominio, std::int64_t codRecibo, const QDate& data)
{
    db::Database& db = session.db();
    // The budget check comes first, and its refusal is moved onto the date field.
    const RecusaRecibo exercicio = ReceiptSave::verificaExercicio(db, condominio, data, session.languageOffset);
    if (exercicio) {
        records::Refusal r = exercicio;
        r.field = int(ReciboField::Data);
        return r;
    }
    // The date order is checked only when the settings ask for it.
    if (SetupRow::read(db).seqDtRecibo()) {
        // The receipt before is the one with the highest code below this one in the same
        // condominium. The first receipt has none, so it passes.
        const std::optional<db::Row> antes = db.queryOne(
            QStringLiteral("SELECT Data FROM TRecibo WHERE CodRecibo = "
                           "(SELECT MAX(CodRecibo) FROM TRecibo WHERE CodCondominio = ? AND CodRecibo < ?)"),
            {condominio, codRecibo});
        // An invalid date stored on that earlier receipt does not block the new date.
        if (antes && antes->date(u"Data").isValid() && antes->date(u"Data") > data)
            return {txt::DataDoReciboInvalidaInferiorA, ReciboField::Data};
    }
    return {};
}

} // namespace

std::optional<ReciboForm> ReceiptRecord::read(const QString& key)
{
    db::Database& db = session_->db();
    bool numeric = false;
    // The key must read as a whole number after trimming. Any other text yields no receipt.
    const std::int64_t cod = key.trimmed().toLongLong(&numeric);
    if (!numeric)
        return std::nullopt;
    const std::optional<db::Row> row =
        db.queryOne(QStringLiteral("SELECT * FROM TRecibo WHERE CodRecibo = ?"), {cod});
    if (!row)
        return std::nullopt;
    Form f;
    f.codRecibo = QString::number(cod);
    f.condominio = row->text(u"CodCondominio").trimmed();
    const QString nome =
        db.scalar(QStringLiteral("SELECT Nome FROM TCondominio WHERE CodCondominio = ?"), {f.condominio}).toText();
    f.condominioTexto = f.condominio + QStringLiteral(" - ") + nome.trimmed();
    f.nRecibo = int(row->integer(u"NRecibo"));
    // An invalid stored date shows as the empty mask.
    f.data = row->date(u"Data").isValid() ? dates::format(row->date(u"Data")) : kEmptyDate;
    f.valor = row->money(u"Valor");
    // A Null, zero or negative payer code is not looked up and counts as no payer.
    const std::int64_t pagador = row->isNull(u"CodPagador") ? 0 : row->integer(u"CodPagador");
    const std::optional<db::Row> p =
        pagador > 0 ? db.queryOne(QStringLiteral("SELECT Nome FROM TPagador WHERE CodPagador = ?"), {pagador})
                    : std::nullopt;
    // A payer that is gone is no payer: the receipt is given one here.
    f.semPagador = !p;
    f.codPagador = p ? pagador : 0;
    f.pagador = p ? p->text(u"Nome") : QString();
    f.forma = formaGuardada((*row)[u"TipoDoc"]);
    f.banco = row->text(u"Banco");
    f.nConta = row->text(u"ContaBancaria");
    f.nDocumento = row->text(u"NDocumento");
    f.contaMovimento = banking::Ledger::contaMovimentoDocumento(db, banking::tipodoc::Recibo, cod);
    // The chosen account starts equal to the movement's account, so leaving the box alone makes
    // save find the account unchanged.
    f.codConta = f.contaMovimento;
    const textos::RegistoTexts t = textos::textoRegisto(db, *row);
    // When only one of the two texts exists, the trim removes the leftover space.
    f.auditoria = (t.criado.value_or(QString()) + QLatin1Char(' ') + t.alterado.value_or(QString())).trimmed();
    return f;
}

// Only the key, the condominium and the empty date mask are kept. Every other box goes back to its
// default, whatever the mode.
ReciboForm ReceiptRecord::cleared(records::Mode, const Form& before) const
{
    Form f;
    f.codRecibo = before.codRecibo;
    f.condominio = before.condominio;
    f.condominioTexto = before.condominioTexto;
    f.data = kEmptyDate;
    return f;
}

records::Refusal ReceiptRecord::validate(records::Mode, Form& form)
{
    // A payer is required only for a receipt loaded without one.
    if (form.semPagador && form.codPagador <= 0)
        return {txt::PagadorEDePreenchimentoObrigatorio, ReciboField::Pagador};
    const Reading<QDate> data = dates::readBox(form.data);
    // An unknown payment form, or a date that reads but is not a real date, gets the same combined
    // refusal.
    if (form.forma < 0 || (data && !data.value().isValid()))
        return {txt::FormaDePagamentoEDataSao, ReciboField::Data};
    // A date box that cannot be read at all gets its own refusal.
    if (!data)
        return {txt::PorFavorInsiraUmaDataValida_11777, ReciboField::Data};
    // An account is required only when the form posts a movement.
    if (formaLanca(form.forma) && form.codConta <= 0)
        return {txt::PorFavorInsiraAContaBancaria, ReciboField::Conta};
    // A date left as stored was checked when it was written.
    const QDate guardada = session_->db()
                               .scalar(QStringLiteral("SELECT Data FROM TRecibo WHERE CodRecibo = ?"),
                                       {form.codRecibo.toLongLong()})
                               .toDate();
    // The receipt's own code is passed so that the order check compares only with receipts of
    // lower code.
    if (data.value() != guardada)
        return verificaData(*session_, form.condominio, form.codRecibo.toLongLong(), data.value());
    return {};
}

records::Result ReceiptRecord::save(records::Mode, const Form& form)
{
    db::Database& db = session_->db();
    const std::int64_t cod = form.codRecibo.toLongLong();
    // This assumes validate accepted the date, so the reading holds a value.
    const QDate data = dates::readBox(form.data).value();
    // The condominium first: a date checked against its other receipts holds
    // while no other receipt of it is written. A receipt gone has none, and
    // is found gone once held.
    const QString stored =
        db.scalar(QStringLiteral("SELECT CodCondominio FROM TRecibo WHERE CodRecibo = ?"), {cod}).toText().trimmed();
    // This needs the alter right. When the stored condominium is empty, no condominium is held,
    // and the row step then reports the receipt as missing.
    const records::Document recibo{.rightsKey = kRightsKey,
                                   .right = rights::Right::Alterar,
                                   .condominiums = stored.isEmpty() ? QStringList() : QStringList{stored},
                                   .missingCondominiumText = txt::RegistoInexistente,
                                   .row = records::DocumentRow{QStringLiteral("TRecibo"), QStringLiteral("CodRecibo"),
                                                               cod, txt::RegistoInexistente}};
    // lanca is worked out once, so the account held by names and the movement written agree.
    const bool lanca = formaLanca(form.forma);
    return records::writeDocument(
        *session_, recibo,
        {// The payer given to a receipt without one, and the account it
         // posts to: one deleted meanwhile is told as gone.
         .names =
             [&](records::DocumentContext&) {
                 // A payer is named only for a receipt without one. When the form does not post,
                 // the movement names account 0, so no account is held.
                 return std::vector<records::NamingColumns>{
                     {QStringLiteral("TRecibo"),
                      {{QStringLiteral("CodPagador"), form.semPagador ? form.codPagador : 0}}},
                     records::movementInto(lanca ? form.codConta : 0)};
             },
         .check =
             [&](records::DocumentContext& c) -> records::Refusal {
                 const db::Row& row = *c.row;
                 // The stored date is compared again on the held row, since another write may have
                 // changed it after validate.
                 if (data != row.date(u"Data"))
                     return verificaData(*session_, row.text(u"CodCondominio").trimmed(), cod, data);
                 return {};
             },
         .write = [&](records::DocumentContext& c) {
             const db::Row& row = *c.row;
             // An empty letter is stored as Null, which formaGuardada reads back as cash.
             const QString letra = banking::letraDaPosicao(form.forma);
             db::Params params{session_->userCode,
                               QDateTime::currentDateTime(),
                               data,
                               letra.isEmpty() ? db::Value() : db::Value(letra),
                               form.banco.trimmed(),
                               form.nConta.trimmed(),
                               form.nDocumento.trimmed()};
             QString sql = QStringLiteral("UPDATE TRecibo SET AlteradoPor = ?, AlteradoEm = ?, Data = ?, TipoDoc = ?, "
                                          "Banco = ?, ContaBancaria = ?, NDocumento = ?");
             // By default the movement description uses the stored payer's name. A chosen payer
             // replaces it below.
             QString pagador = db.scalar(QStringLiteral("SELECT Nome FROM TPagador WHERE CodPagador = ?"),
                                         {row.integer(u"CodPagador")})
                                   .toText();
             if (form.semPagador) {
                 // Only a payer of this program: the key chosen, held.
                 if (form.codPagador <= 0)
                     throw records::DocumentRefused{
                         records::Refusal(txt::PagadorEDePreenchimentoObrigatorio, ReciboField::Pagador)};
                 sql += QStringLiteral(", CodPagador = ?");
                 params.push_back(form.codPagador);
                 pagador = db.scalar(QStringLiteral("SELECT Nome FROM TPagador WHERE CodPagador = ?"), {form.codPagador})
                               .toText();
             }
             sql += QStringLiteral(" WHERE CodRecibo = ?");
             params.push_back(cod);
             db.exec(sql, params);

             const std::int64_t contaGuardada =
                 banking::Ledger::contaMovimentoDocumento(db, banking::tipodoc::Recibo, cod);
             const std::int64_t conta = lanca ? form.codConta : 0;
             // row was held before the UPDATE, so its date and TipoDoc are still the old values.
             // For example, changing only the bank name leaves igual true, and the movement is
             // untouched.
             const bool igual = conta == contaGuardada && data == row.date(u"Data")
                                && form.forma == formaGuardada(row[u"TipoDoc"]);
             if (!igual) {
                 // The reconciled refusal applies only when the receipt has a movement and the
                 // settings do not allow changing reconciled ones.
                 if (contaGuardada > 0 && !SetupRow::read(db).actDespMovConf()
                     && banking::Ledger::movimentoDocumentoConferido(db, banking::tipodoc::Recibo, cod))
                     throw records::DocumentRefused{
                         records::Refusal(txt::MovimentoBancarioJaConferidoNaoE, ReciboField::Conta)};
                 const Money valor = row.money(u"Valor");
                 // The receipt always leaves its old movement first. A new one is written only
                 // when the form posts and the value is not zero, rounded half away from zero
                 // (10.005 becomes 10.01).
                 banking::Ledger::retiraDocumentoMovimento(db, valor, cod, banking::tipodoc::Recibo);
                 if (lanca && !valor.isZero())
                     banking::Ledger::gravaMovimentoDocumento(
                         db, descricaoMovimento(int(row.integer(u"NRecibo")), pagador), banking::tipodoc::Recibo,
                         valor.roundHalfAway(2), data, conta, cod);
             }
             // The result carries the receipt's key.
             return db::Value(form.codRecibo);
         }});
}

records::Refusal ReceiptRecord::checkRemove(const Form& form)
{
    db::Database& db = session_->db();
    const std::int64_t cod = form.codRecibo.toLongLong();
    // This refusal uses the deletion's composed text and focuses no field.
    if (notasUsadas(db, cod, form.condominio, form.nRecibo))
        return records::Refusal::composed(
            txt::ExistemRecibosAUtilizarEsteS,
            records::deletionRefusalText(txt::ExistemRecibosAUtilizarEsteS, session_->languageOffset),
            ReciboField::None);
    // The reconciled check is skipped when the settings allow changing reconciled movements.
    if (!SetupRow::read(db).actDespMovConf()
        && banking::Ledger::movimentoDocumentoConferido(db, banking::tipodoc::Recibo, cod))
        return {txt::MovimentoBancarioJaConferidoNaoE, ReciboField::None};
    return {};
}

records::Result ReceiptRecord::remove(const Form& form)
{
    // The result is reset first, so a deletion that fails never reports the previous one's counter
    // check.
    eliminacao_ = {};
    db::Database& db = session_->db();
    const std::int64_t cod = form.codRecibo.toLongLong();
    // Its condominium and number for the banner, written before the
    // transaction; the receipt itself is read again once held.
    const std::optional<db::Row> antes = db.queryOne(
        QStringLiteral("SELECT r.CodCondominio, r.NRecibo, (SELECT COUNT(*) FROM TLinhasRecibo l "
                       "WHERE l.CodRecibo = r.CodRecibo AND UPPER(l.TipoDoc) = 'C') AS Creditos "
                       "FROM TRecibo r WHERE r.CodRecibo = ?"),
        {cod});
    if (!antes) {
        // The rights check comes before the missing answer, so a user without the delete right
        // gets the rights refusal even for a receipt that is gone.
        if (const records::Refusal r = rights::refusalWithout(*session_, kRightsKey, rights::Right::Eliminar))
            return records::Result::refused(r);
        return records::Result::missing(txt::RegistoInexistente);
    }
    const QString condominio = antes->text(u"CodCondominio").trimmed();
    const bool comCreditos = antes->integer(u"Creditos") > 0;
    const SetupRow setup = SetupRow::read(db);
    std::vector<db::Row> notas;
    // The condominium, its counters, the receipt, then its credit notes: the
    // order a receipt's save takes them in, so that a save using one of them
    // and this deletion wait for each other instead of deadlocking.
    const records::Document recibo{.rightsKey = kRightsKey,
                                   .right = rights::Right::Eliminar,
                                   .condominiums = {condominio},
                                   .missingCondominiumText = txt::RegistoInexistente,
                                   .holdCounters = true,
                                   .row = records::DocumentRow{QStringLiteral("TRecibo"), QStringLiteral("CodRecibo"),
                                                               cod, txt::RegistoInexistente},
                                   .logSwitch = setup.writeLogs()};
    try {
        return records::writeDocument(
            *session_, recibo,
            {.banner =
                 [&](records::DocumentContext& c) {
                     c.numbering.deletionBanner(comCreditos ? QStringLiteral("Apagar Recibo com creditos")
                                                            : QStringLiteral("Apagar Recibo sem creditos"),
                                                condominio, int(antes->integer(u"NRecibo")), QString::number(cod));
                 },
             .hold =
                 [&](records::DocumentContext& c) {
                     // Held in code order, deleted newest number first.
                     for (const db::Row& r : c.db.query(QStringLiteral("SELECT CodCredito FROM TCredito WHERE NRecibo = ? "
                                                                       "AND CodCondominio = ? ORDER BY CodCredito"),
                                                        {c.row->integer(u"NRecibo"), condominio}))
                         if (std::optional<db::Row> nota = records::holdRow(
                                 c.db, records::HoldStep::CreditNote, QStringLiteral("TCredito"),
                                 QStringLiteral("CodCredito"), r.integer(u"CodCredito"),
                                 QStringLiteral("CodCredito, NCredito, Valor")))
                             notas.push_back(std::move(*nota));
                     // Sorting by descending number sets the counter back from the newest note
                     // down. Each note can then be the newest one when its turn comes.
                     std::sort(notas.begin(), notas.end(), [](const db::Row& a, const db::Row& b) {
                         return a.integer(u"NCredito") > b.integer(u"NCredito");
                     });
                     return records::FirstAnswer();
                 },
             .check =
                 [&](records::DocumentContext& c) {
                     const int nRecibo = int(c.row->integer(u"NRecibo"));
                     // The used-notes check is run again only when the receipt has notes.
                     if (!notas.empty() && notasUsadas(c.db, cod, condominio, nRecibo))
                         return records::Refusal(txt::ExistemRecibosAUtilizarEsteS);
                     if (!setup.actDespMovConf()
                         && banking::Ledger::movimentoDocumentoConferido(c.db, banking::tipodoc::Recibo, cod))
                         return records::Refusal(txt::MovimentoBancarioJaConferidoNaoE);
                     return records::Refusal();
                 },
             .write =
                 [&](records::DocumentContext& c) {
                     DocumentNumbering& numbering = c.numbering;
                     const int nRecibo = int(c.row->integer(u"NRecibo"));
                     const Money valor = c.row->money(u"Valor");
                     // reposto holds the number set back, or nothing when the counter was not set
                     // back.
                     const std::optional<int> reposto = numbering.setBack(ContadorRecibo, condominio, nRecibo);
                     for (const db::Row& nota : notas) {
                         const std::int64_t codCredito = nota.integer(u"CodCredito");
                         const std::optional<int> credito =
                             numbering.setBack(ContadorCredito, condominio, int(nota.integer(u"NCredito")));
                         // Each note leaves its movement before its row is deleted.
                         banking::Ledger::retiraDocumentoMovimento(db, nota.money(u"Valor"), codCredito,
                                                                   banking::tipodoc::Credito);
                         db.exec(QStringLiteral("DELETE FROM TCredito WHERE CodCredito = ?"), {codCredito});
                         // When the credit counter disagrees after a note is set back,
                         // NumberingError ends the deletion.
                         if (credito && !numbering.checkAfterDeletion(ContadorCredito, condominio, credito))
                             throw NumberingError(QStringLiteral("TCredito ") + QString::number(codCredito));
                     }
                     // What the receipt settled goes back, from the amounts its lines hold.
                     for (const db::Row& linha : db.query(
                              QStringLiteral("SELECT CodDoc, TipoDoc, Valor FROM TLinhasRecibo WHERE CodRecibo = ?"),
                              {cod})) {
                         if (linha.isNull(u"Valor"))
                             continue;
                         // Amounts are rounded half to even, so 2.345 becomes 2.34.
                         const Money montante = linha.money(u"Valor").roundHalfEven(2);
                         const std::int64_t doc = linha.integer(u"CodDoc");
                         const std::optional<TipoLinhaRecibo> tipo = tipoLinhaRecibo(linha.text(u"TipoDoc"));
                         if (tipo == TipoLinhaRecibo::Credito) {
                             // The credit's balance rises by the amount only while it stays within
                             // its value. With value 100 and balance 70, an amount of 20 gives 90,
                             // while an amount of 40 changes no row.
                             const int n = db.exec(QStringLiteral("UPDATE TCredito SET Credito = Credito + ? "
                                                                  "WHERE CodCredito = ? AND Credito + ? <= Valor"),
                                                   {montante, doc, montante});
                             if (n != 1
                                 && !db.scalar(QStringLiteral("SELECT COUNT(*) FROM TCredito WHERE CodCredito = ?"),
                                               {doc})
                                             .toInt()
                                        != 0)
                                 recusaLinha(db, QStringLiteral("TCredito ") + QString::number(doc));
                         } else if (tipo == TipoLinhaRecibo::Aviso) {
                             // repoeDebito puts the amount back on the notice's debit under its
                             // own sign and value limits.
                             if (!repoeDebito(db, doc, montante)
                                 && !db.scalar(QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE CodAviso = ?"), {doc})
                                             .toInt()
                                        != 0)
                                 recusaLinha(db, QStringLiteral("TAviso ") + QString::number(doc));
                         }
                     }
                     // The lines are deleted only after every amount they hold has gone back.
                     db.exec(QStringLiteral("DELETE FROM TLinhasRecibo WHERE CodRecibo = ?"), {cod});
                     banking::Ledger::retiraDocumentoMovimento(db, valor, cod, banking::tipodoc::Recibo);
                     db.exec(QStringLiteral("DELETE FROM TRecibo WHERE CodRecibo = ?"), {cod});
                     // Only the receipt counter's check is recorded. When nothing was set back, it
                     // counts as agreeing.
                     eliminacao_.contadorConfere =
                         !reposto || numbering.checkAfterDeletion(ContadorRecibo, condominio, reposto);
                     return db::Value(form.codRecibo);
                 }});
    } catch (...) {
        // A failed deletion leaves no counter result behind.
        eliminacao_ = {};
        throw;
    }
}

std::vector<LinhaAvisoRecibo> ReceiptRecord::linhasAvisos(std::int64_t codRecibo)
{
    std::vector<LinhaAvisoRecibo> out;
    db::Database& db = session_->db();
    // The notice's fraction and processing are shown when they are still there.
    for (const db::Row& r : db.query(
             QStringLiteral("SELECT l.CodDoc, l.TipoDoc, l.Valor, a.CodAviso, a.CodFraccao, a.NAviso, a.DtEmissao, "
                            "a.DtVencimento, f.Nome AS NomeFraccao, p.Descricao "
                            "FROM TLinhasRecibo l "
                            "LEFT JOIN TAviso a ON a.CodAviso = l.CodDoc "
                            "LEFT JOIN TFraccao f ON f.CodCondominio = a.CodCondominio AND f.CodFraccao = a.CodFraccao "
                            "LEFT JOIN TProcessamento p ON p.CodProcessamento = a.CodProc "
                            "WHERE l.CodRecibo = ? ORDER BY l.CodDoc"),
             {codRecibo})) {
        // Line types are matched after trimming and upper-casing, so " a " counts as a notice
        // line.
        if (tipoLinhaRecibo(r.text(u"TipoDoc")) != TipoLinhaRecibo::Aviso)
            continue;
        LinhaAvisoRecibo l;
        l.codAviso = r.integer(u"CodDoc");
        if (!r.isNull(u"CodAviso")) {
            l.codFraccao = r.text(u"CodFraccao").trimmed();
            l.nomeFraccao = r.text(u"NomeFraccao");
            // A Null notice number shows as empty text.
            l.nAviso = r.isNull(u"NAviso") ? QString() : QString::number(r.integer(u"NAviso"));
            l.processamento = r.text(u"Descricao");
            l.dtEmissao = r.date(u"DtEmissao");
            l.dtVencimento = r.date(u"DtVencimento");
        }
        // A Null amount leaves valor unset instead of zero.
        if (!r.isNull(u"Valor"))
            l.valor = r.money(u"Valor");
        out.push_back(l);
    }
    return out;
}

std::vector<LinhaCreditoRecibo> ReceiptRecord::linhasCreditos(std::int64_t codRecibo)
{
    std::vector<LinhaCreditoRecibo> out;
    // The left join keeps a line whose credit is gone; its number then shows as empty.
    for (const db::Row& r : session_->db().query(
             QStringLiteral("SELECT l.CodDoc, l.TipoDoc, l.Valor, c.NCredito FROM TLinhasRecibo l "
                            "LEFT JOIN TCredito c ON c.CodCredito = l.CodDoc WHERE l.CodRecibo = ? ORDER BY l.CodDoc"),
             {codRecibo})) {
        if (tipoLinhaRecibo(r.text(u"TipoDoc")) != TipoLinhaRecibo::Credito)
            continue;
        LinhaCreditoRecibo l;
        l.codCredito = r.integer(u"CodDoc");
        l.nCredito = r.isNull(u"NCredito") ? QString() : QString::number(r.integer(u"NCredito"));
        if (!r.isNull(u"Valor"))
            l.valor = r.money(u"Valor");
        out.push_back(l);
    }
    return out;
}

ContasDocumento contasDoDocumento(db::Database& db, const QString& codCondominio, std::int64_t contaMovimento)
{
    ContasDocumento out;
    // An account that is not in the condominium's list is added at the end of the list.
    out.contas = banking::Choices::contasParaMovimento(db, codCondominio).contas;
    // Without a movement account, only the condominium's list is returned.
    if (contaMovimento <= 0)
        return out;
    // When the movement's account is already in the list, alheia stays false.
    for (const banking::KeyedChoice& c : out.contas)
        if (c.key == contaMovimento)
            return out;
    // A movement account that no longer exists in contas.TConta is not added, and alheia stays
    // false.
    if (const std::optional<db::Row> c = db.queryOne(
            QStringLiteral("SELECT Banco, Conta FROM contas.TConta WHERE CodConta = ?"), {contaMovimento})) {
        out.contas.push_back({contaMovimento, banking::Choices::accountText(c->text(u"Banco"), c->text(u"Conta"))});
        out.alheia = true;
    }
    return out;
}

ContasDocumento ReceiptRecord::contas(const Form& form)
{
    return contasDoDocumento(session_->db(), form.condominio, form.contaMovimento);
}

std::vector<banking::KeyedChoice> ReceiptRecord::pagadores(const QString& codCondominio)
{
    return pagadoresDoCondominio(session_->db(), codCondominio);
}

std::vector<banking::KeyedChoice> pagadoresDoCondominio(db::Database& db, const QString& codCondominio)
{
    std::vector<banking::KeyedChoice> out;
    // Owners are read first, then tenants. Each column name comes from this fixed list.
    for (const char* coluna : {"CodProprietario", "CodInquilino"}) {
        const QString sql = QStringLiteral("SELECT DISTINCT p.CodPagador, p.Nome FROM TFraccao f "
                                           "INNER JOIN TPagador p ON p.CodPagador = f.%1 "
                                           "WHERE f.CodCondominio = ? ORDER BY p.Nome, p.CodPagador")
                                .arg(QLatin1String(coluna));
        for (const db::Row& r : db.query(sql, {codCondominio.trimmed()})) {
            const QString nome = r.text(u"Nome");
            // Payers whose name is blank after trimming are left out.
            if (nome.trimmed().isEmpty())
                continue;
            bool seen = false;
            // Duplicates are found by payer code, so someone who is both owner and tenant appears
            // once, from the owner pass.
            for (const banking::KeyedChoice& c : out)
                seen = seen || c.key == r.integer(u"CodPagador");
            if (!seen)
                out.push_back({r.integer(u"CodPagador"), nome});
        }
    }
    // The stable sort by name keeps owners before tenants, and code order, among equal names.
    std::stable_sort(out.begin(), out.end(), [](const banking::KeyedChoice& a, const banking::KeyedChoice& b) {
        return text::compare(a.text, b.text) < 0;
    });
    return out;
}

bool ReceiptRecord::formaLanca(int forma)
{
    // The settings row is read on every call.
    return ReceivingSelection::formaLanca(SetupRow::read(session_->db()), forma);
}

Money ReceiptRecord::saldo(std::int64_t codConta)
{
    // A zero or negative account code gives a zero balance without a query.
    return codConta > 0 ? banking::Ledger::saldoConta(session_->db(), codConta) : Money();
}

} // namespace lumiro::receivables
