/*
 * Checks and writes a receiving. It makes one receipt per condominium found among the notices paid
 * and credits used, an optional credit note for an over-payment, an optional update of the payer's
 * bank details, and, for forms that post to the bank, one movement covering them. grava checks
 * rights and the payer, then gives records::writeDocument four steps in order: hold the rows
 * touched, name related rows, repeat every check, then write. On a refusal it empties the result.
 * The other public methods serve the window with proposals, checks, lookups and the movement's
 * text.
 */
#include "ReceiptSave.h"

#include "receivables/ReceiptRecords.h"

#include "banking/FormaPagamento.h"
#include "budgets/Exercise.h"
#include "core/CondominiumChoice.h"
#include "core/Dates.h"
#include "core/HeldRows.h"
#include "core/DocumentWriter.h"
#include "core/ErrorReport.h"
#include "core/Log.h"
#include "core/Numbering.h"
#include "core/Rights.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Validators.h"
#include "core/Texts.h"
#include "core/db/DbError.h"
#include "core/db/RowWrite.h"

#include <QDateTime>

#include <algorithm>

namespace lumiro::receivables {

namespace {

// The most characters descricaoMovimento returns.
constexpr int kDescricaoMovimento = 50;

bool sameCondominium(const QString& a, const QString& b)
{
    // Codes match after trimming and ignoring case, so "ab " and "AB" are the same condominium
    // when notices and credits are grouped into receipts.
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Per payer without a condominium chosen: one receipt per condominium.
bool porVariosCondominios(const PedidoRecibo& p)
{
    // Only this case numbers receipts with next() under a run banner and logs each condominium. A
    // single condominium goes through issue() instead.
    return p.modo == ModoRecebimento::PorCondomino && p.condominio.trimmed().isEmpty();
}

// A notice or credit that no longer holds what the list showed: paid, used
// or removed elsewhere since it was listed.
[[noreturn]] void alteradoEntretanto(db::Database& db, const QString& what)
{
    // Raised as a db::DbError with the validation-rule code and the row named, and no message text
    // of its own.
    throw db::DbError(db.backend(), QString(), what, db::legacy::ValidationRule);
}

// A notice whose debit cannot take the amount: when its debit is no longer
// the one the window listed, another workstation paid it meanwhile, and the
// message says so; otherwise the amount exceeds the debit (negative receipts
// allowed) and the refusal is the engine's alone.
[[noreturn]] void avisoRecusado(db::Database& db, const AvisoAPagar& a)
{
    const QString what = QStringLiteral("TAviso ") + QString::number(a.codAviso);
    // Only a notice listed with its debit can be told apart. A null or different debit now gives
    // the "paid elsewhere" message, while an equal debit, or no listed debit, falls through to the
    // generic refusal.
    if (a.debitoListado) {
        const db::Value now = db.scalar(QStringLiteral("SELECT Debito FROM TAviso WHERE CodAviso = ?"), {a.codAviso});
        if (now.isNull() || now.toMoney() != *a.debitoListado)
            throw ChangedMeanwhile(db.backend(), what, txt::EntretantoOAvisoFoiPagoNoutro);
    }
    alteradoEntretanto(db, what);
}

// The condominium must be active and its budget for the current exercise
// must hold the date.
RecusaRecibo exercicio(db::Database& db, const QString& c, const QDate& data, bool varios, int lang)
{
    // Refusals come in order: a condominium not accepted, then no budget, then a date outside the
    // exercise. The several-condominium case differs only in its texts.
    const CondominiumAcceptance condominio = acceptCondominium(db, c);
    if (!condominio.accepted())
        return RecusaRecibo(condominio.refusalText);
    const budgets::ExerciseDates exercise = budgets::currentExerciseDates(db, condominio.codigo);
    if (!exercise.hasBudget())
        return RecusaRecibo(varios ? txt::OrcamentoInexistenteNesteExercicio : txt::NaoFoiEncontradoOrcamentoParaEste);
    if (exercise.holds(data))
        return {};
    const int firstLine = varios ? txt::OReciboNaoPodeSerCriado_11549 : txt::OReciboNaoPodeSerCriado_11548;
    // The date refusal is informing, and the exercise dates build its message from the first line
    // and the between-dates text in the session's language.
    RecusaRecibo r = RecusaRecibo::informing(firstLine);
    r.message = exercise.outside(firstLine, varios ? txt::DeveraSerEntre : txt::TemDeEstarEntre, lang);
    return r;
}

// One receipt of condominium `c`: the row, the lines of its notices and
// credits, the debits and balances lowered as stored, its value.
ReciboGravado escreveRecibo(db::Database& db, const QString& user, const PedidoRecibo& p, const QString& c, int n)
{
    // The form's position becomes a stored letter. An empty letter is written as NULL rather than
    // an empty string.
    const QString letra = banking::letraDaPosicao(p.pagamento.forma);
    ReciboGravado rec;
    rec.condominio = c;
    rec.nRecibo = n;
    // Its value: the notices' lines less the credits' lines written below.
    Money avisos;
    Money creditos;
    // Only the lines of condominium c count, so with several condominiums each receipt carries
    // just its own. Example: notices of 100.00 and 30.00, less a credit of 20.00, give 110.00.
    for (const AvisoAPagar& a : p.avisos)
        if (sameCondominium(a.condominio, c))
            avisos += a.valor;
    for (const CreditoAUsar& u : p.creditos)
        if (sameCondominium(u.condominio, c))
            creditos += u.valor;
    // Rounded half to even at two decimals before it is stored and returned, so the bank movement
    // later posts exactly the stored value.
    rec.valor = (avisos - creditos).roundHalfEven(2);
    rec.codRecibo = db::insertRow(db, QStringLiteral("TRecibo"),
                                  {{QStringLiteral("CriadoPor"), user},
                                   {QStringLiteral("CriadoEm"), QDateTime::currentDateTime()},
                                   {QStringLiteral("CodCondominio"), c},
                                   {QStringLiteral("NRecibo"), n},
                                   {QStringLiteral("Data"), p.data},
                                   {QStringLiteral("CodPagador"), p.codPagador},
                                   {QStringLiteral("TipoDoc"), letra.isEmpty() ? db::Value() : db::Value(letra)},
                                   {QStringLiteral("Banco"), p.pagamento.banco.trimmed()},
                                   {QStringLiteral("ContaBancaria"), p.pagamento.nConta.trimmed()},
                                   {QStringLiteral("NDocumento"), p.pagamento.nDocumento.trimmed()},
                                   {QStringLiteral("Valor"), rec.valor}},
                                  QStringLiteral("CodRecibo"));
    // Each line stores the amount as given, not rounded, and is written only after its debit or
    // balance was lowered.
    const auto linha = [&](std::int64_t codDoc, TipoLinhaRecibo tipo, Money valor) {
        db::insertRow(db, QStringLiteral("TLinhasRecibo"),
                      {{QStringLiteral("CodRecibo"), rec.codRecibo},
                       {QStringLiteral("CodDoc"), codDoc},
                       {QStringLiteral("TipoDoc"), codigo(tipo)},
                       {QStringLiteral("Valor"), valor}});
    };
    for (const AvisoAPagar& a : p.avisos) {
        if (!sameCondominium(a.condominio, c))
            continue;
        // The debit is lowered before the line is written, so a refused notice throws before it
        // leaves a line. The throw leaves escreveRecibo and the write step.
        if (!baixaDebito(db, a.codAviso, a.valor))
            avisoRecusado(db, a);
        linha(a.codAviso, TipoLinhaRecibo::Aviso, a.valor);
    }
    for (const CreditoAUsar& u : p.creditos) {
        if (!sameCondominium(u.condominio, c))
            continue;
        // Never below 0, and only a credit of this condominium.
        const int changed = db.exec(QStringLiteral("UPDATE TCredito SET Credito = Credito - ? "
                                                   "WHERE CodCredito = ? AND CodCondominio = ? AND ? > 0 AND Credito >= ?"),
                                    {u.valor, u.codCredito, c, u.valor, u.valor});
        // The "? > 0" test refuses a zero or negative amount, and "Credito >= ?" stops the balance
        // going below zero. With a balance of 50.00, using 50.00 leaves 0, while 50.01 changes no
        // row. No row changed also means the credit is gone or belongs to another condominium.
        if (changed != 1)
            alteradoEntretanto(db, QStringLiteral("TCredito ") + QString::number(u.codCredito));
        linha(u.codCredito, TipoLinhaRecibo::Credito, u.valor);
    }
    return rec;
}

// The credit note of the save's receipt, numbered in its condominium.
CreditoGravado escreveNota(db::Database& db, const QString& user, DocumentNumbering& numbering, const PedidoRecibo& p,
                           const ReciboGravado& recibo)
{
    // The caller reaches this only when p.nota is set.
    const NotaCredito& nota = *p.nota;
    CreditoGravado out;
    // Valor and the starting balance Credito are both the rounded amount, so the new credit starts
    // out as not used.
    out.valor = nota.valor.roundHalfEven(2);
    // The number is taken before the insert and confirmed after it, in the receipt's condominium.
    // grava refuses a note unless there is exactly one condominium.
    out.nCredito = numbering.next(ContadorCredito, recibo.condominio);
    const QString letra = banking::letraDaPosicao(nota.forma);
    // A fraction code is trimmed and right-aligned to four characters by
    // validators::alinhaDireita. An empty one is written as a null QString.
    const QString fraccao = nota.codFraccao.trimmed();
    out.codCredito = db::insertRow(
        db, QStringLiteral("TCredito"),
        {{QStringLiteral("CriadoPor"), user},
         {QStringLiteral("CriadoEm"), QDateTime::currentDateTime()},
         {QStringLiteral("CodCondominio"), recibo.condominio},
         {QStringLiteral("NCredito"), out.nCredito},
         {QStringLiteral("NRecibo"), recibo.nRecibo},
         {QStringLiteral("CodPagador"), p.codPagador},
         {QStringLiteral("CodFraccao"), fraccao.isEmpty() ? QString() : validators::alinhaDireita(fraccao, 4)},
         {QStringLiteral("Valor"), out.valor},
         {QStringLiteral("Credito"), out.valor},
         {QStringLiteral("Data"), nota.data},
         {QStringLiteral("TipoDoc"), letra.isEmpty() ? db::Value() : db::Value(letra)},
         {QStringLiteral("Banco"), nota.banco.trimmed()},
         {QStringLiteral("ContaBancaria"), nota.nConta.trimmed()},
         {QStringLiteral("NDocumento"), nota.nDocumento.trimmed()},
         {QStringLiteral("Descricao"), nota.descricao.trimmed()}},
        QStringLiteral("CodCredito"));
    numbering.confirm(ContadorCredito, recibo.condominio, out.nCredito);
    return out;
}

} // namespace

std::optional<NotaCredito> ReceiptSave::propostaCredito(const PedidoRecibo& p, Money pago)
{
    // The same net sum as the receipts' values, but over every condominium and unrounded; only a
    // rounded excess above zero becomes a proposal. Example: notices of 80.00, a credit of 10.00
    // and 100.00 paid give a note of 30.00. Paying 70.00 or less gives none.
    Money total;
    for (const AvisoAPagar& a : p.avisos)
        total += a.valor;
    for (const CreditoAUsar& u : p.creditos)
        total -= u.valor;
    const Money diferenca = (pago - total).roundHalfEven(2);
    if (diferenca <= Money())
        return std::nullopt;
    NotaCredito n;
    // Only a per-fraction receiving ties the note to a fraction; per payer it has none.
    if (p.modo == ModoRecebimento::PorFraccao)
        n.codFraccao = p.fraccao;
    n.data = p.data;
    n.valor = diferenca;
    n.forma = p.pagamento.forma;
    n.banco = p.pagamento.banco.trimmed();
    n.nConta = p.pagamento.nConta.trimmed();
    n.nDocumento = p.pagamento.nDocumento.trimmed();
    return n;
}

RecusaRecibo ReceiptSave::verificaExercicio(db::Database& db, const QString& codCondominio, const QDate& data,
                                            int languageOffset)
{
    // Uses the single-condominium texts. grava uses the several-condominium texts when one payer
    // is receipted across condominiums.
    return exercicio(db, codCondominio.trimmed(), data, false, languageOffset);
}

RecusaRecibo ReceiptSave::verificaDataCredito(db::Database& db, const QString& codCondominio, const QDate& data)
{
    // With the setup's date sequence off, any date passes. Otherwise the condominium's credit with
    // the highest key must not be dated after the new date. An equal date passes, as does a
    // condominium with no credits or whose last credit has no date.
    if (!SetupRow::read(db).seqDtRecibo())
        return {};
    const std::optional<db::Row> last =
        db.queryOne(QStringLiteral("SELECT Data FROM TCredito WHERE CodCredito = "
                                   "(SELECT MAX(CodCredito) FROM TCredito WHERE CodCondominio = ?)"),
                    {codCondominio.trimmed()});
    if (last && last->date(u"Data").isValid() && last->date(u"Data") > data)
        return RecusaRecibo(txt::DataDoCreditoInvalidaInferiorA);
    return {};
}

QStringList ReceiptSave::condominiosDosRecibos(const PedidoRecibo& p)
{
    QStringList out;
    // Keeps the first-seen order and the first spelling, trimmed; a later code that matches after
    // trimming and ignoring case is dropped. grava numbers and writes receipts in this order,
    // notices' condominiums first.
    const auto add = [&out](const QString& c) {
        for (const QString& seen : out)
            if (sameCondominium(seen, c))
                return;
        out << c.trimmed();
    };
    for (const AvisoAPagar& a : p.avisos)
        add(a.condominio);
    // Credits used without a notice paid (negative receipts allowed).
    for (const CreditoAUsar& u : p.creditos)
        add(u.condominio);
    return out;
}

RecusaRecibo ReceiptSave::verifica(db::Database& db, const PedidoRecibo& p)
{
    // Read again at each call, so inside grava's check step it reflects the setup stored at write
    // time.
    const SetupRow setup = SetupRow::read(db);
    const bool negativos = setup.permiteRecibosNegativos();
    // Each receipted condominium's latest receipt by key must not be dated after the new receipt.
    // The first such condominium refuses the save.
    if (setup.seqDtRecibo())
        for (const QString& c : condominiosDosRecibos(p)) {
            const std::optional<db::Row> last = db.queryOne(
                QStringLiteral("SELECT Data FROM TRecibo WHERE CodRecibo = "
                               "(SELECT MAX(CodRecibo) FROM TRecibo WHERE CodCondominio = ?)"),
                {c});
            if (last && last->date(u"Data").isValid() && last->date(u"Data") > p.data)
                return RecusaRecibo(txt::DataDoReciboInvalidaInferiorA);
        }
    Money total;
    for (const AvisoAPagar& a : p.avisos)
        total += a.valor;
    for (const CreditoAUsar& u : p.creditos)
        total -= u.valor;
    // Unless the setup allows negative receipts, a negative net total over all condominiums
    // together is refused.
    if (!negativos && total.isNegative())
        return RecusaRecibo(txt::ValorDoReciboNegativoNaoE);
    // A receiving needs at least one notice; when negatives are allowed, credits alone also do.
    // Example: no notices and two credits pass only with negatives allowed.
    if (p.avisos.empty() && (!negativos || p.creditos.empty()))
        return RecusaRecibo(txt::NaoEPossivelGravarReciboPois);
    // For forms that post a bank movement, the movement date may not be before the receipt date
    // (an equal date passes) and an account must be chosen.
    if (ReceivingSelection::formaLanca(setup, p.pagamento.forma)) {
        if (!p.dataMovimento.isValid() || p.dataMovimento < p.data)
            return RecusaRecibo::informing(txt::ADataDoMovimentoBancarioNao);
        if (p.codConta == 0)
            return RecusaRecibo::informing(txt::PorFavorInsiraAContaBancaria);
    }
    return {};
}

ResultadoRecibo ReceiptSave::grava(Session& session, const PedidoRecibo& p)
{
    ResultadoRecibo out;
    // Only a user who may make receipts, whichever window asks; keeping the
    // cheque's account writes the payer's record too.
    records::Refusal right = rights::refusalWithout(session, QStringLiteral("Recebimentos"), rights::Right::Inserir,
                                                    txt::UtilizadorNaoAutorizadoParaFazerRecibos);
    // Storing the payer's bank details also needs the Pagador change right. It is asked only if
    // the receipt right passed, so the first refusal is the one reported.
    if (!right && p.associaConta)
        right = rights::refusalWithout(session, QStringLiteral("Pagador"), rights::Right::Alterar);
    if (right) {
        out.recusa = RecusaRecibo(right.textId);
        return out;
    }
    db::Database& db = session.db();
    const int lang = session.languageOffset;
    // Every receipt is addressed to a payer.
    if (p.codPagador <= 0) {
        out.recusa = RecusaRecibo(txt::SeleccionarCondomino);
        return out;
    }
    const SetupRow setup = SetupRow::read(db);
    const bool lanca = ReceivingSelection::formaLanca(setup, p.pagamento.forma);
    // Worked out once and shared by the check and write steps below.
    const bool varios = porVariosCondominios(p);
    const QStringList condominios = condominiosDosRecibos(p);
    // A credit note belongs to one condominium's receipt.
    if (p.nota && condominios.size() != 1) {
        // A note needs exactly one condominium. Zero also refuses, which a request with neither
        // notices nor credits reaches before verifica runs.
        out.recusa = RecusaRecibo(txt::NaoPodeCriarCreditosSemSeleccionar);
        return out;
    }
    // The document covers every receipted condominium, with the same right and denial text checked
    // above.
    const records::Document recibos{.rightsKey = QStringLiteral("Recebimentos"),
                                    .right = rights::Right::Inserir,
                                    .deniedText = txt::UtilizadorNaoAutorizadoParaFazerRecibos,
                                    .condominiums = condominios,
                                    .missingCondominiumText = txt::RegistoInexistente,
                                    .holdCounters = true};
    const records::Result result = records::writeDocument(
        session, recibos,
        {.hold =
             [&](records::DocumentContext& c) {
                 // The notices it pays, then the credits it uses, each in
                 // code order: one deleted meanwhile is told as gone. Its
                 // payer and the account it posts to follow by the relations
                 // declared for them.
                 std::vector<std::int64_t> avisos;
                 for (const AvisoAPagar& a : p.avisos)
                     avisos.push_back(a.codAviso);
                 std::vector<std::int64_t> creditos;
                 for (const CreditoAUsar& u : p.creditos)
                     creditos.push_back(u.codCredito);
                 // Sorting gives every save the same holding order, whatever order the window
                 // listed the rows in.
                 for (std::vector<std::int64_t>* keys : {&avisos, &creditos})
                     std::sort(keys->begin(), keys->end());
                 for (const std::int64_t a : avisos)
                     if (!records::holdRow(c.db, records::HoldStep::Notice, QStringLiteral("TAviso"),
                                           QStringLiteral("CodAviso"), a, QStringLiteral("CodAviso")))
                         return records::FirstAnswer::missing(txt::AvisoInexistente);
                 for (const std::int64_t u : creditos)
                     if (!records::holdRow(c.db, records::HoldStep::CreditNote, QStringLiteral("TCredito"),
                                           QStringLiteral("CodCredito"), u, QStringLiteral("CodCredito")))
                         return records::FirstAnswer::missing(txt::CreditoInexistente);
                 // A payer whose bank details it stores is held for that
                 // change, more than a row named is, and so by hand here.
                 if (p.associaConta
                     && !records::holdNamed(c.db, records::NamedTable::payer(), p.codPagador, records::NamedHold::Change))
                     return records::FirstAnswer::missing(txt::PagadorInexistente);
                 return records::FirstAnswer();
             },
         .names =
             [&](records::DocumentContext&) {
                 // When the form does not post, the movement relation is named with account 0.
                 return std::vector<records::NamingColumns>{
                     {QStringLiteral("TRecibo"), {{QStringLiteral("CodPagador"), p.codPagador}}},
                     records::movementInto(lanca ? p.codConta : 0)};
             },
         .check =
             [&](records::DocumentContext& c) {
                 // Every check of the window again: another workstation may
                 // have written a receipt, a credit or a budget since.
                 for (const QString& cond : condominios)
                     if (const RecusaRecibo recusa = exercicio(c.db, cond, p.data, varios, lang))
                         return recusa;
                 if (const RecusaRecibo recusa = verifica(c.db, p))
                     return recusa;
                 // The credit-date check uses the only condominium, which the note check in grava
                 // guarantees.
                 return p.nota ? verificaDataCredito(c.db, condominios.front(), p.nota->data) : RecusaRecibo();
             },
         .write =
             [&](records::DocumentContext& c) {
                 DocumentNumbering& numbering = c.numbering;
                 // Only several condominiums per payer use a run banner with next(). A single one
                 // uses issue() with a banner naming the receiving mode.
                 if (varios)
                     numbering.runBanner(QStringLiteral("Recebimento por Condómino"));
                 for (const QString& cond : condominios) {
                     int n = 0;
                     if (varios) {
                         c.log.escreveLog(QStringLiteral("Condominio: ") + cond);
                         n = numbering.next(ContadorRecibo, cond);
                     } else {
                         n = numbering.issue(ContadorRecibo, cond,
                                             p.modo == ModoRecebimento::PorFraccao
                                                 ? QStringLiteral("Recebimento por Fracção")
                                                 : QStringLiteral("Recebimento por Condómino p/ 1 condomínio"));
                     }
                     // The receipt is written before its number is confirmed, so a throwing write
                     // leaves the number unconfirmed.
                     out.recibos.push_back(escreveRecibo(db, session.userCode, p, cond, n));
                     c.log.escreveLog(QStringLiteral("Numero Recibo: ") + QString::number(n));
                     c.log.escreveLog(QStringLiteral("Codigo Recibo: ")
                                      + QString::number(out.recibos.back().codRecibo));
                     numbering.confirm(ContadorRecibo, cond, n);
                 }
                 // The note is numbered in the last receipt's condominium, the only one here, and
                 // records that receipt's NRecibo.
                 if (p.nota)
                     out.nota = escreveNota(db, session.userCode, numbering, p, out.recibos.back());
                 if (p.associaConta) {
                     // NIB is cleared whenever the bank and account are stored. No row changed
                     // means the payer is gone although it was held.
                     const int changed = db.exec(
                         QStringLiteral("UPDATE TPagador SET Banco = ?, NConta = ?, NIB = ? WHERE CodPagador = ?"),
                         {p.associaConta->banco.trimmed(), p.associaConta->nConta.trimmed(), QString(), p.codPagador});
                     if (changed != 1)
                         alteradoEntretanto(db, QStringLiteral("TPagador ") + QString::number(p.codPagador));
                 }
                 // One movement for every receipt worth something, inside the
                 // transaction: a failing generator undoes only its own rows.
                 if (lanca) {
                     std::vector<banking::DocumentoMovimento> documentos;
                     // Receipts worth zero post nothing. Example: a 50.00 notice paid entirely by
                     // a 50.00 credit gives a 0.00 receipt and no document.
                     for (const ReciboGravado& r : out.recibos)
                         if (!r.valor.isZero())
                             documentos.push_back({QStringLiteral("R"), r.valor, r.codRecibo});
                     // The credit note's money came in with the receipt's.
                     if (out.nota && !out.nota->valor.isZero())
                         documentos.push_back({QStringLiteral("C"), out.nota->valor, out.nota->codCredito});
                     if (!documentos.empty()) {
                         // The description names only the last receipt, even when several are
                         // posted together.
                         const ReciboGravado& ultimo = out.recibos.back();
                         out.movimento = banking::Ledger::geraMovimentoDocumentos(
                             db, lang, p.codConta,
                             descricaoMovimento(setup.contabilisticoBancario(), ultimo.nRecibo, p.nomePagador,
                                                p.pagamento.forma, p.pagamento.nDocumento, p.descricaoMovimento,
                                                out.nota ? std::optional<int>(out.nota->nCredito) : std::nullopt),
                             p.dataMovimento, documentos);
                     }
                 }
                 // The first receipt's key is handed back to the document writer as the write's
                 // result.
                 return db::Value(out.recibos.front().codRecibo);
             }});
    // On a refusal every partial result is dropped, so the caller sees either the full result or
    // the refusal alone.
    if (!result.isDone()) {
        out.recusa = result.refusal;
        out.recibos.clear();
        out.nota.reset();
        out.movimento.reset();
    }
    return out;
}

bool ReceiptSave::pagadorTemConta(db::Database& db, std::int64_t codPagador)
{
    const std::optional<db::Row> r =
        db.queryOne(QStringLiteral("SELECT Banco, NConta, NIB FROM TPagador WHERE CodPagador = ?"), {codPagador});
    if (!r)
        return false;
    // An account box never typed holds its mask's blanks.
    const auto vazio = [](QString t) { return t.remove(QLatin1Char('_')).trimmed().isEmpty(); };
    return !vazio(r->text(u"Banco")) || !vazio(r->text(u"NConta")) || !vazio(r->text(u"NIB"));
}

bool ReceiptSave::podeAssociarConta(Session& session)
{
    // The same Pagador change right that grava requires when associaConta is set.
    return rights::requireRight(session, QStringLiteral("Pagador"), rights::Right::Alterar, 0).allowed;
}

std::vector<FraccaoPaga> ReceiptSave::fraccoesDosAvisos(db::Database& db, const PedidoRecibo& p)
{
    std::vector<FraccaoPaga> todas;
    // Notices no longer stored are skipped; fraccoesPagas works on the rest.
    for (const AvisoAPagar& a : p.avisos)
        if (const std::optional<db::Row> r = db.queryOne(
                QStringLiteral("SELECT CodCondominio, CodFraccao FROM TAviso WHERE CodAviso = ?"), {a.codAviso}))
            todas.push_back({r->text(u"CodCondominio"), r->text(u"CodFraccao")});
    return fraccoesPagas(todas);
}

bool ReceiptSave::semContribuinte(db::Database& db, std::int64_t codPagador)
{
    const std::optional<db::Row> r =
        db.queryOne(QStringLiteral("SELECT NContribuinte FROM TPagador WHERE CodPagador = ?"), {codPagador});
    // A missing payer gives false, so only a stored payer with a blank tax number counts.
    return r && r->text(u"NContribuinte").trimmed().isEmpty();
}

QString ReceiptSave::descricaoMovimento(bool contabilistico, int nRecibo, const QString& pagador, int forma,
                                        const QString& nDocumento, const QString& descricao,
                                        std::optional<int> nCredito)
{
    // The abbreviation depends on the form and the layout. No space is added around it here.
    const QString abreviatura = banking::abreviaturaMovimento(forma, contabilistico);
    const QString nota = nCredito ? QStringLiteral(" / NC ") + QString::number(*nCredito) : QString();
    const QString recibo =
        QStringLiteral("R ") + QString::number(nRecibo) + nota + QLatin1Char(' ') + pagador.trimmed();
    const QString typed = descricao.trimmed().isEmpty() ? QString() : QLatin1Char(' ') + descricao.trimmed();
    // The accounting layout puts the receipt part first; the other layout puts it after a dash.
    // Example: receipt 12 with note 3 for payer P gives "R 12 / NC 3 P" at the start or at the
    // end.
    const QString text = contabilistico ? recibo + abreviatura + nDocumento.trimmed() + typed
                                        : abreviatura + nDocumento.trimmed() + typed + QStringLiteral(" - ") + recibo;
    // Cut to 50 characters, so in the non-accounting layout a long typed text can push the receipt
    // part off the end.
    return text.left(kDescricaoMovimento);
}

} // namespace lumiro::receivables
