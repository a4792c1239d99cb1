/*
 * Backs the window for a standalone credit of one condominium, kept in TCredito. read fills a form
 * from a stored row and cleared gives a blank one. validate and verificaData check the typed
 * fields, save writes the row and its bank movement, and checkRemove and remove delete it. save
 * and remove hand records::writeDocument a Document with the rights, condominium, counters and
 * row, plus callbacks: hold, names, check and write for save, and banner, check and write for
 * remove. The condominium is fixed at construction and used by every query. A credit counts as
 * used through creditoUsado on its Valor and Credito, and a used credit keeps its value when
 * altered.
 */
#include "CreditRecord.h"

#include "receivables/ReceiptRecords.h"
#include "receivables/ReceiptSave.h"
#include "receivables/ReceivingSelection.h"

#include "banking/FormaPagamento.h"
#include "banking/Ledger.h"
#include "budgets/Exercise.h"
#include "core/CondominiumChoice.h"
#include "core/Dates.h"
#include "core/DocumentWriter.h"
#include "core/HeldRows.h"
#include "core/Log.h"
#include "core/Numbering.h"
#include "core/Rights.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/TextProcedures.h"
#include "core/Texts.h"
#include "core/Validators.h"
#include "core/db/RowWrite.h"

#include <QDateTime>

namespace lumiro::receivables {

namespace {
namespace FILE_LOCAL {

// Rights key checked on insert, alter and delete.
const QString kRightsKey = QStringLiteral("Credito");
// The date box's empty mask, shown when the stored date is not valid and in every blank form.
const QString kEmptyDate = QStringLiteral("__-__-____");

// The stored payment-form letter as a position: Null reads as cash, a blank
// or unknown letter as no form.
int formaGuardada(const db::Value& letra)
{
    // Null reads as cash. A letter posicaoDaLetra cannot place gives -1, which validate refuses as
    // having no form.
    if (letra.isNull())
        return banking::forma::Numerario;
    return banking::posicaoDaLetra(letra.toText()).value_or(-1);
}

// The fraction's code as stored: the text before the first "-", trimmed and
// right-justified to 4.
QString codigoFraccao(const QString& texto)
{
    // For example, "12 - Name" gives "12" right-justified to 4 characters. An empty code means no
    // fraction, and save then skips holding one.
    const QString code = texto.section(QLatin1Char('-'), 0, 0).trimmed();
    return code.isEmpty() ? QString() : validators::alinhaDireita(code, 4);
}

bool usadoEmRecibos(db::Database& db, std::int64_t codCredito)
{
    // Any receipt line whose document is this credit (TipoDoc 'C', in any case) counts.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM TLinhasRecibo WHERE CodDoc = ? AND UPPER(TipoDoc) = 'C'"),
                     {codCredito})
               .toInt()
           > 0;
}

} // namespace FILE_LOCAL
} // namespace

// Only the decimal point read as a comma is set; every other rule is the box's default.
const validators::AmountBox CreditRecord::kValor{.pointIsComma = true};

// The condominium is trimmed once here, and every query and write of this record uses it.
CreditRecord::CreditRecord(Session& session, QString condominio)
    : session_(&session)
    , condominio_(std::move(condominio).trimmed())
{
}

std::optional<CreditoForm> CreditRecord::read(const QString& key)
{
    db::Database& db = session_->db();
    bool numeric = false;
    // A key that is not a number gives nullopt, just as a missing row does.
    const std::int64_t cod = key.trimmed().toLongLong(&numeric);
    if (!numeric)
        return std::nullopt;
    const std::optional<db::Row> row = db.queryOne(QStringLiteral("SELECT * FROM TCredito WHERE CodCredito = ?"), {cod});
    if (!row)
        return std::nullopt;
    // Starts from the blank form to get the condominium's text and the empty date.
    Form f = cleared(records::Mode::Consult, {});
    f.codCredito = QString::number(cod);
    f.nCredito = int(row->integer(u"NCredito"));
    const QString fraccao = row->text(u"CodFraccao");
    // The fraction is shown only while it still exists in TFraccao for the row's condominium;
    // otherwise it stays blank.
    if (!fraccao.trimmed().isEmpty()) {
        const std::optional<db::Row> fr =
            db.queryOne(QStringLiteral("SELECT CodFraccao, Nome FROM TFraccao WHERE CodCondominio = ? AND CodFraccao = ?"),
                        {row->text(u"CodCondominio").trimmed(), fraccao});
        if (fr)
            f.fraccao = FraccaoEscolha{fr->text(u"CodFraccao"), fr->text(u"Nome")}.item();
    }
    // The payer is filled only for a positive code that still has a TPagador row.
    if (const std::int64_t pagador = row->integer(u"CodPagador"); pagador > 0)
        if (const std::optional<db::Row> p =
                db.queryOne(QStringLiteral("SELECT Nome FROM TPagador WHERE CodPagador = ?"), {pagador})) {
            f.codPagador = pagador;
            f.pagador = p->text(u"Nome");
        }
    f.data = row->date(u"Data").isValid() ? dates::format(row->date(u"Data")) : FILE_LOCAL::kEmptyDate;
    // A Null value leaves the box empty; otherwise it is rounded half away from zero to cents.
    if (!row->isNull(u"Valor"))
        f.valor = row->money(u"Valor").roundHalfAway(2).format(2, false);
    f.usado = creditoUsado(row->money(u"Valor"), row->money(u"Credito"));
    f.forma = FILE_LOCAL::formaGuardada((*row)[u"TipoDoc"]);
    f.banco = row->text(u"Banco");
    f.nConta = row->text(u"ContaBancaria");
    f.nDocumento = row->text(u"NDocumento");
    f.descricao = row->text(u"Descricao");
    // The account of the stored movement, which is also the starting choice of account.
    f.contaMovimento = banking::Ledger::contaMovimentoDocumento(db, banking::tipodoc::Credito, cod);
    f.codConta = f.contaMovimento;
    const textos::RegistoTexts t = textos::textoRegisto(db, *row);
    f.criado = t.criado.value_or(QString());
    f.alterado = t.alterado.value_or(QString());
    return f;
}

// Mode and previous form are ignored: every blank form carries the condominium as "code - name"
// and the empty date.
CreditoForm CreditRecord::cleared(records::Mode, const Form&) const
{
    Form f;
    f.condominio = condominio_;
    const QString nome =
        session_->db().scalar(QStringLiteral("SELECT Nome FROM TCondominio WHERE CodCondominio = ?"), {condominio_}).toText();
    f.condominioTexto = condominio_ + QStringLiteral(" - ") + nome.trimmed();
    f.data = FILE_LOCAL::kEmptyDate;
    return f;
}

records::Refusal CreditRecord::validate(records::Mode mode, Form& form)
{
    db::Database& db = session_->db();
    const Reading<Money> valor = validators::readAmount(form.valor, kValor);
    const Reading<QDate> data = dates::readBox(form.data);
    // A value that reads as zero ("0", "0,00") is no value.
    const bool semValor = form.valor.trimmed().isEmpty() || (valor && valor.value().isZero());
    const bool semData = data && !data.value().isValid();
    // One refusal covers a missing fraction, payer, date or value. Focus goes to the fraction when
    // it is empty, and to the payer otherwise.
    if (form.fraccao.trimmed().isEmpty() || form.pagador.trimmed().isEmpty() || form.codPagador <= 0 || semData
        || semValor)
        return {txt::FraccaoPagadorDataDeEmissaoE,
                form.fraccao.trimmed().isEmpty() ? CreditoField::Fraccao : CreditoField::Pagador};
    // An unreadable value is refused only on an unused credit, since a used credit keeps its
    // stored value whatever the box shows.
    if (!form.usado && !valor)
        return {txt::ValorInvalido, CreditoField::Valor};
    // Only a date that reads as no date at all reaches here; an empty mask was caught above as a
    // missing date.
    if (!data)
        return records::Refusal::informing(txt::PorFavorInsiraUmaDataValida_11757, CreditoField::Data);
    if (form.forma < 0)
        return {txt::PorFavorInsiraAFormaDe, CreditoField::Forma};
    const SetupRow setup = SetupRow::read(db);
    // A payment form that posts to the bank needs an account chosen.
    if (ReceivingSelection::formaLanca(setup, form.forma) && form.codConta <= 0)
        return {txt::PorFavorInsiraAContaBancaria, CreditoField::Conta};
    if (const records::Refusal r = verificaData(mode, form, data.value(), setup))
        return r;
    // On alter, a reconciled movement blocks the change unless setup.actDespMovConf() is set.
    if (mode == records::Mode::Alter && !setup.actDespMovConf()
        && banking::Ledger::movimentoDocumentoConferido(db, banking::tipodoc::Credito, form.codCredito.toLongLong()))
        return {txt::MovimentoBancarioJaConferidoNaoE, CreditoField::None};
    return {};
}

records::Refusal CreditRecord::verificaData(records::Mode mode, const Form& form, const QDate& data,
                                            const SetupRow& setup)
{
    db::Database& db = session_->db();
    // A refused condominium stops the check. For an accepted one, the date must lie in the current
    // exercise, which needs a budget. Any other answer skips the exercise check.
    const CondominiumAcceptance condominio = acceptCondominium(db, condominio_);
    if (condominio.refused())
        return {condominio.refusalText, CreditoField::None};
    if (condominio.accepted()) {
        const budgets::ExerciseDates exercise = budgets::currentExerciseDates(db, condominio.codigo);
        if (!exercise.hasBudget())
            return {txt::OrcamentoInexistenteNesteExercicio, CreditoField::Data};
        if (!exercise.holds(data))
            return records::Refusal::composed(
                txt::OCreditoNaoPodeSerCriado,
                exercise.outside(txt::OCreditoNaoPodeSerCriado, txt::DeveraSerEntre, session_->languageOffset),
                CreditoField::Data);
    }
    // The date sequence is checked only when setup.seqDtRecibo() is set.
    if (!setup.seqDtRecibo())
        return {};
    if (mode == records::Mode::Insert) {
        const RecusaRecibo r = ReceiptSave::verificaDataCredito(db, condominio_, data);
        return r ? records::Refusal(r.textId, CreditoField::Data) : records::Refusal();
    }
    // On alter, the credit with the highest lower code in the same condominium must not be dated
    // after the new date. If it is dated 10-03, moving this one to 05-03 is refused, while 10-03
    // itself is accepted.
    const std::optional<db::Row> antes = db.queryOne(
        QStringLiteral("SELECT Data FROM TCredito WHERE CodCredito = "
                       "(SELECT MAX(CodCredito) FROM TCredito WHERE CodCondominio = ? AND CodCredito < ?)"),
        {condominio_, form.codCredito.toLongLong()});
    if (antes && antes->date(u"Data").isValid() && antes->date(u"Data") > data)
        return {txt::DataDoCreditoInvalidaInferiorA, CreditoField::Data};
    return {};
}

QString CreditRecord::descricaoMovimento(const Form& form, int nCredito)
{
    // A typed description is cut to the bank's maximum. Otherwise credit 17 of a payer named Rui
    // gives "C 17-Rui", cut the same way.
    if (!form.descricao.trimmed().isEmpty())
        return form.descricao.left(banking::kDescricaoMax);
    return (QStringLiteral("C ") + QString::number(nCredito) + QLatin1Char('-') + form.pagador.trimmed())
        .left(banking::kDescricaoMax);
}

records::Result CreditRecord::save(records::Mode mode, const Form& form)
{
    const bool inserting = mode == records::Mode::Insert;
    db::Database& db = session_->db();
    // The date is taken as read; validate, run again in the check callback, refuses a date box
    // that does not read.
    const QDate data = dates::readBox(form.data).value();
    const Reading<Money> lido = validators::readAmount(form.valor, kValor);
    // Empty when the value does not read. write refuses that on insert and on an unused credit.
    const std::optional<Money> typed = lido ? std::optional<Money>(lido.value()) : std::nullopt;
    const QString letra = banking::letraDaPosicao(form.forma);
    const SetupRow setup = SetupRow::read(db);
    const bool lanca = ReceivingSelection::formaLanca(setup, form.forma);
    // Account 0 when the payment form does not post; no movement is written then.
    const std::int64_t conta = lanca ? form.codConta : 0;
    const QString codFraccao = FILE_LOCAL::codigoFraccao(form.fraccao);
    // Code 0 on insert; the new code comes from insertRow.
    const std::int64_t cod = inserting ? 0 : form.codCredito.toLongLong();
    // Copy that takes the payer's name as read under the transaction, for the movement's
    // description.
    Form escrito = form;
    // Counters are held only on insert, where a credit number is issued.
    records::Document credito{.rightsKey = FILE_LOCAL::kRightsKey,
                              .right = inserting ? rights::Right::Inserir : rights::Right::Alterar,
                              .condominiums = {condominio_},
                              .missingCondominiumText = txt::CondominioInexistente_10446,
                              .holdCounters = inserting,
                              .logSwitch = setup.writeLogs()};
    if (!inserting)
        credito.row = records::DocumentRow{QStringLiteral("TCredito"), QStringLiteral("CodCredito"), cod,
                                           txt::CreditoInexistente};
    return records::writeDocument(
        *session_, credito,
        {.hold =
             [&](records::DocumentContext& c) {
                 // Its fraction, its payer and the account it posts to, read
                 // under the transaction: one deleted by another workstation
                 // since it was chosen is gone.
                 if (!codFraccao.isEmpty() && !records::holdFraction(c.db, condominio_, codFraccao))
                     return records::FirstAnswer::missing(txt::FraccaoInexistente);
                 return records::FirstAnswer();
             },
         .names =
             [&](records::DocumentContext&) {
                 return std::vector<records::NamingColumns>{
                     {QStringLiteral("TCredito"), {{QStringLiteral("CodPagador"), form.codPagador}}},
                     records::movementInto(conta)};
             },
         .check =
             [&](records::DocumentContext& c) -> records::Refusal {
                 // The payer by its key, as chosen (held: it is there).
                 escrito.pagador =
                     c.db.scalar(QStringLiteral("SELECT Nome FROM TPagador WHERE CodPagador = ?"), {form.codPagador})
                         .toText();
                 // Every check of the window again.
                 Form visto = form;
                 return validate(mode, visto);
             },
         .write = [&](records::DocumentContext& c) {
             // Columns shared by insert and update. An empty letter is stored as Null, which
             // formaGuardada reads back as cash.
             const db::Columns dados{{QStringLiteral("CodFraccao"), codFraccao},
                                     {QStringLiteral("CodPagador"), form.codPagador},
                                     {QStringLiteral("Data"), data},
                                     {QStringLiteral("TipoDoc"), letra.isEmpty() ? db::Value() : db::Value(letra)},
                                     {QStringLiteral("Banco"), form.banco.trimmed()},
                                     {QStringLiteral("ContaBancaria"), form.nConta.trimmed()},
                                     {QStringLiteral("NDocumento"), form.nDocumento.trimmed()},
                                     {QStringLiteral("Descricao"), form.descricao}};
             if (inserting) {
                 // Throwing DocumentRefused refuses the whole document with the value's field
                 // focused.
                 if (!typed)
                     throw records::DocumentRefused{records::Refusal(txt::ValorInvalido, CreditoField::Valor)};
                 // Rounded half to even to cents, so 10,005 gives 10,00. Valor and Credito start
                 // equal: the whole value is still to use.
                 const Money valor = typed->roundHalfEven(2);
                 // The number issued here is confirmed only after the row and its log lines are
                 // written.
                 const int n = c.numbering.issue(ContadorCredito, condominio_, QStringLiteral("Creditos Avulso"));
                 db::Columns row{{QStringLiteral("CriadoPor"), session_->userCode},
                                 {QStringLiteral("CriadoEm"), QDateTime::currentDateTime()},
                                 {QStringLiteral("CodCondominio"), condominio_},
                                 {QStringLiteral("NCredito"), n},
                                 {QStringLiteral("Valor"), valor},
                                 {QStringLiteral("Credito"), valor}};
                 row.insert(row.end(), dados.begin(), dados.end());
                 const std::int64_t novo = db::insertRow(db, QStringLiteral("TCredito"), row, QStringLiteral("CodCredito"));
                 c.log.escreveLog(QStringLiteral("Numero Credito: ") + QString::number(n));
                 c.log.escreveLog(QStringLiteral("Codigo Credito: ") + QString::number(novo));
                 c.numbering.confirm(ContadorCredito, condominio_, n);
                 // A movement is written only for a posting form and a nonzero value.
                 if (lanca && !valor.isZero())
                     banking::Ledger::gravaMovimentoDocumento(db, descricaoMovimento(escrito, n),
                                                              banking::tipodoc::Credito, valor, data, conta, novo);
                 return db::Value(novo);
             }
             const db::Row& stored = *c.row;
             const Money antes = stored.money(u"Valor");
             // A used credit keeps its value and balance, whatever the box shows.
             const bool livre = !creditoUsado(stored.money(u"Valor"), stored.money(u"Credito"));
             if (livre && !typed)
                 throw records::DocumentRefused{records::Refusal(txt::ValorInvalido, CreditoField::Valor)};
             // For a used credit, Valor and Credito are left out of the update below.
             const Money valor = livre ? typed->roundHalfEven(2) : antes;
             db::Columns row{{QStringLiteral("AlteradoPor"), session_->userCode},
                             {QStringLiteral("AlteradoEm"), QDateTime::currentDateTime()}};
             row.insert(row.end(), dados.begin(), dados.end());
             if (livre) {
                 row.push_back({QStringLiteral("Valor"), valor});
                 row.push_back({QStringLiteral("Credito"), valor});
             }
             db::updateRow(db, QStringLiteral("TCredito"), row, {{QStringLiteral("CodCredito"), cod}});
             const std::int64_t contaGuardada =
                 banking::Ledger::contaMovimentoDocumento(db, banking::tipodoc::Credito, cod);
             // The movement is redone only when the value, account, date or payment form changed;
             // a new description alone leaves it as it was.
             const bool igual = valor == antes && conta == contaGuardada && data == stored.date(u"Data")
                                && form.forma == FILE_LOCAL::formaGuardada(stored[u"TipoDoc"]);
             if (!igual) {
                 if (contaGuardada > 0 && !setup.actDespMovConf()
                     && banking::Ledger::movimentoDocumentoConferido(db, banking::tipodoc::Credito, cod))
                     throw records::DocumentRefused{
                         records::Refusal(txt::MovimentoBancarioJaConferidoNaoE, CreditoField::None)};
                 // The old movement is removed using the stored value before any new one is
                 // written.
                 banking::Ledger::retiraDocumentoMovimento(db, antes, cod, banking::tipodoc::Credito);
                 if (lanca && !valor.isZero())
                     banking::Ledger::gravaMovimentoDocumento(
                         db, descricaoMovimento(escrito, int(stored.integer(u"NCredito"))), banking::tipodoc::Credito,
                         valor, data, conta, cod);
             }
             return db::Value(cod);
         }});
}

records::Refusal CreditRecord::checkRemove(const Form& form)
{
    db::Database& db = session_->db();
    const std::int64_t cod = form.codCredito.toLongLong();
    if (FILE_LOCAL::usadoEmRecibos(db, cod))
        return records::Refusal::composed(
            txt::ExistemRecibosComEsteCreditoAssociado,
            records::deletionRefusalText(txt::ExistemRecibosComEsteCreditoAssociado, session_->languageOffset,
                                         txt::NaoPodeSerEliminado),
            CreditoField::None);
    if (!SetupRow::read(db).actDespMovConf()
        && banking::Ledger::movimentoDocumentoConferido(db, banking::tipodoc::Credito, cod))
        return {txt::MovimentoBancarioJaConferidoNaoE, CreditoField::None};
    return {};
}

records::Result CreditRecord::remove(const Form& form)
{
    // True unless the deletion sets the counter back and the check after it fails; any exception
    // sets it back to true.
    contadorConfere_ = true;
    db::Database& db = session_->db();
    const std::int64_t cod = form.codCredito.toLongLong();
    const std::optional<db::Row> antes =
        db.queryOne(QStringLiteral("SELECT CodCondominio, NCredito FROM TCredito WHERE CodCredito = ?"), {cod});
    // A missing credit is answered with the lack of the delete right first, when the user lacks
    // it, and otherwise as missing.
    if (!antes) {
        if (const records::Refusal r = rights::refusalWithout(*session_, FILE_LOCAL::kRightsKey, rights::Right::Eliminar))
            return records::Result::refused(r);
        return records::Result::missing(txt::CreditoInexistente);
    }
    // The condominium comes from the stored row, not from this window's condominium.
    const QString condominio = antes->text(u"CodCondominio").trimmed();
    const SetupRow setup = SetupRow::read(db);
    // Its condominium and counters first, as a receipt's save takes them: a
    // receipt that uses the credit meanwhile has written its line by now.
    const records::Document credito{.rightsKey = FILE_LOCAL::kRightsKey,
                                    .right = rights::Right::Eliminar,
                                    .condominiums = {condominio},
                                    .missingCondominiumText = txt::CreditoInexistente,
                                    .holdCounters = true,
                                    .row = records::DocumentRow{QStringLiteral("TCredito"), QStringLiteral("CodCredito"),
                                                                cod, txt::CreditoInexistente},
                                    .logSwitch = setup.writeLogs()};
    try {
        return records::writeDocument(
            *session_, credito,
            {.banner =
                 [&](records::DocumentContext& c) {
                     c.numbering.deletionBanner(QStringLiteral("Apagar Crédito"), condominio,
                                                int(antes->integer(u"NCredito")), QString::number(cod));
                 },
             .check =
                 [&](records::DocumentContext& c) {
                     // Both checks of checkRemove run again under the transaction.
                     if (FILE_LOCAL::usadoEmRecibos(c.db, cod))
                         return records::Refusal(txt::ExistemRecibosComEsteCreditoAssociado);
                     if (!setup.actDespMovConf()
                         && banking::Ledger::movimentoDocumentoConferido(c.db, banking::tipodoc::Credito, cod)) {
                         c.numbering.closeBanner(texto(txt::MovimentoBancarioJaConferidoNaoE, session_->languageOffset));
                         return records::Refusal(txt::MovimentoBancarioJaConferidoNaoE);
                     }
                     return records::Refusal();
                 },
             .write =
                 [&](records::DocumentContext& c) {
                     const db::Row& row = *c.row;
                     // setBack gives the number the counter was set back to, or nothing;
                     // checkAfterDeletion then confirms the counter.
                     const std::optional<int> reposto =
                         c.numbering.setBack(ContadorCredito, condominio, int(row.integer(u"NCredito")));
                     banking::Ledger::retiraDocumentoMovimento(db, row.money(u"Valor"), cod, banking::tipodoc::Credito);
                     db.exec(QStringLiteral("DELETE FROM TCredito WHERE CodCredito = ?"), {cod});
                     contadorConfere_ = !reposto || c.numbering.checkAfterDeletion(ContadorCredito, condominio, reposto);
                     return db::Value(form.codCredito);
                 }});
    } catch (...) {
        contadorConfere_ = true;
        throw;
    }
}

// Returns a text id, or 0 when the change is allowed. It refuses only a used credit that has a
// fraction and a payer row; a missing row gives 0.
int CreditRecord::recusaAlteracao(db::Database& db, std::int64_t codCredito)
{
    const std::optional<db::Row> r = db.queryOne(
        QStringLiteral("SELECT c.Valor, c.Credito, c.CodFraccao, p.CodPagador FROM TCredito c "
                       "LEFT JOIN TPagador p ON p.CodPagador = c.CodPagador WHERE c.CodCredito = ?"),
        {codCredito});
    if (!r)
        return 0;
    const bool usado = creditoUsado(r->money(u"Valor"), r->money(u"Credito"));
    const bool comFraccao = !r->text(u"CodFraccao").trimmed().isEmpty();
    const bool comPagador = !r->isNull(u"CodPagador");
    return usado && comFraccao && comPagador ? txt::CreditoJaUtilizadoNaoPermiteAlteracoes : 0;
}

std::optional<QString> CreditRecord::fraccao(const QString& texto)
{
    const std::optional<FraccaoEscolha> f = ReceivingSelection::fraccao(session_->db(), condominio_, texto);
    if (!f)
        return std::nullopt;
    return f->item();
}

std::vector<banking::KeyedChoice> CreditRecord::pagadoresDaFraccao(const QString& fraccao)
{
    std::vector<banking::KeyedChoice> out;
    const QString code = FILE_LOCAL::codigoFraccao(fraccao);
    if (code.isEmpty())
        return out;
    const std::optional<db::Row> f = session_->db().queryOne(
        QStringLiteral("SELECT o.CodPagador AS Dono, o.Nome AS NomeDono, i.CodPagador AS Inquilino, i.Nome AS NomeInquilino "
                       "FROM TFraccao f LEFT JOIN TPagador o ON o.CodPagador = f.CodProprietario "
                       "LEFT JOIN TPagador i ON i.CodPagador = f.CodInquilino "
                       "WHERE f.CodCondominio = ? AND f.CodFraccao = ?"),
        {condominio_, code});
    if (!f)
        return out;
    if (!f->isNull(u"Dono"))
        out.push_back({f->integer(u"Dono"), f->text(u"NomeDono")});
    // The owner comes first. The tenant is added unless the tenant is the same payer as the owner.
    if (!f->isNull(u"Inquilino") && (out.empty() || out.front().key != f->integer(u"Inquilino")))
        out.push_back({f->integer(u"Inquilino"), f->text(u"NomeInquilino")});
    return out;
}

ContasDocumento CreditRecord::contas(const Form& form)
{
    return contasDoDocumento(session_->db(), condominio_, form.contaMovimento);
}

std::int64_t CreditRecord::contaPrincipal()
{
    const banking::Choices::ContasDoMovimento c = banking::Choices::contasParaMovimento(session_->db(), condominio_);
    // principal indexes into contas; the result is 0 when there is no main account.
    return c.principal ? c.contas[*c.principal].key : 0;
}

bool CreditRecord::formaLanca(int forma)
{
    return ReceivingSelection::formaLanca(SetupRow::read(session_->db()), forma);
}

Money CreditRecord::saldo(std::int64_t codConta)
{
    // A code of 0 or less gives zero without querying the ledger.
    return codConta > 0 ? banking::Ledger::saldoConta(session_->db(), codConta) : Money();
}

} // namespace lumiro::receivables
