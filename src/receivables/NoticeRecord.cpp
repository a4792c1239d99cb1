/*
 * Loads, checks, saves and deletes single notices for the notice record window, and answers the
 * lookups its boxes need. show turns a stored notice into box texts. validate checks a form
 * against its dates, the condominium, the budget period of the exercise and, when set up, the
 * issue-date sequence. save runs inside writeDocument with the chosen fraction held. It either
 * creates the notice through processing's NoticeWriter or updates the row, and a notice already
 * paid by receipts may only gain the fraction and payer it lacks. remove refuses notices with
 * receipts and sets the notice counter back. The instance methods bind these static ones to the
 * window's session and condominium and keep the last number and counter consistency.
 */
#include "NoticeRecord.h"

#include "receivables/ReceiptRecords.h"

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
#include "processing/ProcessingRecords.h"

#include <algorithm>
#include <tuple>

namespace lumiro::receivables {

namespace {

using records::Mode;
using records::Refusal;
using records::Result;

// A stored amount as the value box shows it.
QString valorDaCaixa(Money valor)
{
    // Rounds half away from zero to two decimals, so a stored 12.345 shows as 12.35.
    return valor.roundHalfAway(2).format(2, false);
}

// What a save writes beside the boxes, read in one statement: the fraction
// the box names as stored (empty for an empty box or a fraction the
// condominium lacks) with its zone, and the chosen processing's key and kind.
struct Referencias {
    // Empty when the box is empty or the condominium has no such fraction.
    QString codFraccao;
    // Unset when the fraction is not found or its zone is Null.
    std::optional<std::int64_t> codZona;
    // Null when the processing key names no row.
    db::Value codProc;
    // The processing's kind, trimmed. Empty when the processing is not found.
    QString tipoProc;
};

Referencias referencias(db::Database& db, const QString& codCondominio, const NoticeForm& form)
{
    const QString codigo = ReceivingSelection::codigoFraccao(form.fraccao);
    // The one-row derived table makes both joins optional, so the query always returns exactly one
    // row and dereferencing it is sound. Missing matches come back as Nulls.
    const db::Row r = *db.queryOne(QStringLiteral("SELECT f.CodFraccao, f.CodZona, p.CodProcessamento, p.TipoProc "
                                                  "FROM (SELECT 1 AS Um) u "
                                                  "LEFT JOIN TFraccao f ON f.CodCondominio = ? AND f.CodFraccao = ? "
                                                  "LEFT JOIN TProcessamento p ON p.CodProcessamento = ?"),
                                   {codCondominio.trimmed(), codigo, form.codProcessamento});
    Referencias out;
    // An empty code is never looked up, even though the join runs.
    if (!codigo.isEmpty() && !r.isNull(u"CodFraccao")) {
        out.codFraccao = r.text(u"CodFraccao");
        if (!r.isNull(u"CodZona"))
            out.codZona = r.integer(u"CodZona");
    }
    if (!r.isNull(u"CodProcessamento")) {
        out.codProc = r.integer(u"CodProcessamento");
        out.tipoProc = r.text(u"TipoProc").trimmed();
    }
    return out;
}

// The exercise of a notice's own processing, as text.
QString exercicioDoAviso(db::Database& db, std::int64_t codAviso)
{
    // Because of the inner join, a notice whose processing row is missing yields empty text.
    const auto e = db.queryOne(QStringLiteral("SELECT p.Exercicio FROM TAviso a INNER JOIN TProcessamento p "
                                              "ON p.CodProcessamento = a.CodProc WHERE a.CodAviso = ?"),
                               {codAviso});
    return e ? e->text(u"Exercicio").trimmed() : QString();
}

} // namespace

std::optional<NoticeForm> NoticeRecord::show(db::Database& db, std::int64_t codAviso)
{
    const auto a = db.queryOne(QStringLiteral("SELECT CodAviso, CodCondominio, NAviso, CodFraccao, CodPagador, CodProc, "
                                              "DtEmissao, DtVencimento, Valor, Descricao FROM TAviso WHERE CodAviso = ?"),
                               {codAviso});
    if (!a)
        return std::nullopt;
    NoticeForm f;
    f.codAviso = a->integer(u"CodAviso");
    // A Null number shows as an empty box.
    f.nAviso = a->isNull(u"NAviso") ? QString() : QString::number(a->integer(u"NAviso"));
    const QString codFraccao = a->text(u"CodFraccao");
    if (!codFraccao.trimmed().isEmpty()) {
        const std::optional<FraccaoEscolha> fr =
            ReceivingSelection::fraccao(db, a->text(u"CodCondominio"), codFraccao.trimmed());
        // Uses the list item when the fraction is still found, otherwise the bare trimmed code.
        f.fraccao = fr ? fr->item() : codFraccao.trimmed();
    }
    // A Null payer or processing becomes 0, which validate treats as nothing chosen.
    f.codPagador = a->isNull(u"CodPagador") ? 0 : a->integer(u"CodPagador");
    f.dtEmissao = dates::format(a->date(u"DtEmissao"));
    f.dtVencimento = dates::format(a->date(u"DtVencimento"));
    f.codProcessamento = a->isNull(u"CodProc") ? 0 : a->integer(u"CodProc");
    // A Null value shows as an empty box.
    f.valor = a->isNull(u"Valor") ? QString() : valorDaCaixa(a->money(u"Valor"));
    f.descricao = a->text(u"Descricao");
    return f;
}

bool NoticeRecord::temRecibos(db::Database& db, std::int64_t codAviso)
{
    // Asks for at most one receipt line of type notice that points at this notice.
    return db.queryOne(QStringLiteral("SELECT CodRecibo FROM TLinhasRecibo WHERE CodDoc = ? AND TipoDoc = ?")
                           + db.dialect().limit(1),
                       {codAviso, codigo(TipoLinhaRecibo::Aviso)})
        .has_value();
}

QStringList NoticeRecord::auditoria(db::Database& db, std::int64_t codAviso)
{
    QStringList audit;
    if (const auto row = db.queryOne(QStringLiteral("SELECT CriadoPor, CriadoEm, AlteradoPor, AlteradoEm FROM TAviso "
                                                    "WHERE CodAviso = ?"),
                                     {codAviso})) {
        const textos::RegistoTexts r = textos::textoRegisto(db, *row);
        // Adds the creation text, then the alteration text, each only when present.
        for (const std::optional<QString>& s : {r.criado, r.alterado})
            if (s)
                audit << *s;
    }
    return audit;
}

std::vector<NoticeReceipt> NoticeRecord::recibos(db::Database& db, std::int64_t codAviso)
{
    std::vector<NoticeReceipt> out;
    // Because of the LEFT JOIN, a line whose receipt row is gone is still listed. Rows come in
    // receipt-key order.
    db.forEach(QStringLiteral("SELECT l.CodRecibo, r.NRecibo, r.Data, l.Valor FROM TLinhasRecibo l "
                              "LEFT JOIN TRecibo r ON r.CodRecibo = l.CodRecibo "
                              "WHERE l.CodDoc = ? AND l.TipoDoc = ? ORDER BY l.CodRecibo"),
               {codAviso, codigo(TipoLinhaRecibo::Aviso)}, [&](const db::Row& r) {
                   out.push_back({r.integer(u"CodRecibo"), r.integer(u"NRecibo"), r.date(u"Data"), r.money(u"Valor")});
                   return true;
               });
    return out;
}

void NoticeRecord::ordena(std::vector<NoticeReceipt>& rows, int column)
{
    const auto key = [column](const NoticeReceipt& r) {
        using T = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
        const std::int64_t numero = r.nRecibo;
        const std::int64_t dia = r.data.toJulianDay();
        const std::int64_t valor = r.valor.raw();
        // Column 2 sorts by date, then number, then value. Column 3 sorts by value, then number,
        // then date. Any other column sorts by number, then date, then value. The order is always
        // ascending, and the stable sort keeps equal rows in receipt-key order.
        return column == 2 ? T(dia, numero, valor) : column == 3 ? T(valor, numero, dia) : T(numero, dia, valor);
    };
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const NoticeReceipt& a, const NoticeReceipt& b) { return key(a) < key(b); });
}

std::optional<NoticeState> NoticeRecord::state(db::Database& db, std::int64_t codAviso)
{
    const auto a = db.queryOne(QStringLiteral("SELECT CodPagador, CodFraccao FROM TAviso WHERE CodAviso = ?"), {codAviso});
    if (!a)
        return std::nullopt;
    NoticeState s;
    s.temRecibos = temRecibos(db, codAviso);
    // A Null payer and payer 0 both count as no payer.
    s.semPagador = a->isNull(u"CodPagador") || a->integer(u"CodPagador") == 0;
    s.semFraccao = a->text(u"CodFraccao").trimmed().isEmpty();
    s.exercicio = exercicioDoAviso(db, codAviso);
    return s;
}

std::vector<PagadorEscolhido> NoticeRecord::pagadores(db::Database& db, const QString& codCondominio,
                                                       const QString& codFraccao)
{
    std::vector<PagadorEscolhido> out;
    const auto f = db.queryOne(QStringLiteral("SELECT CodProprietario, CodInquilino FROM TFraccao "
                                              "WHERE CodCondominio = ? AND CodFraccao = ?"),
                               {codCondominio, codFraccao});
    if (!f)
        return out;
    // Checks the owner and then the tenant. A column that is Null or 0, or a payer row that is
    // gone, adds nothing, and one payer who is both owner and tenant appears twice.
    const auto add = [&](const char16_t* column, PapelPagador papel) {
        const QStringView name(column);
        if (f->isNull(name) || f->integer(name) == 0)
            return;
        const auto p = db.queryOne(QStringLiteral("SELECT CodPagador, Nome FROM TPagador WHERE CodPagador = ?"),
                                   {f->integer(name)});
        if (p)
            out.push_back({p->integer(u"CodPagador"), p->text(u"Nome").trimmed(), papel});
    };
    add(u"CodProprietario", PapelPagador::Proprietario);
    add(u"CodInquilino", PapelPagador::Inquilino);
    return out;
}

std::vector<NoticeProcessing> NoticeRecord::processamentos(db::Database& db, const QString& codCondominio,
                                                           const QString& exercicio)
{
    std::vector<NoticeProcessing> out;
    // Ordered by description, with the key breaking ties.
    db.forEach(QStringLiteral("SELECT CodProcessamento, Descricao FROM TProcessamento WHERE CodCondominio = ? "
                              "AND Exercicio = ? ORDER BY Descricao, CodProcessamento"),
               {codCondominio, exercicio}, [&](const db::Row& r) {
                   out.push_back({r.integer(u"CodProcessamento"), r.text(u"Descricao")});
                   return true;
               });
    return out;
}

QString NoticeRecord::exercicioDoCondominio(db::Database& db, const QString& codCondominio)
{
    const std::optional<int> exercicio = budgets::currentExercise(db, codCondominio);
    // Empty when the condominium has no current exercise.
    return exercicio ? QString::number(*exercicio) : QString();
}

Refusal NoticeRecord::leaveValor(QString& text)
{
    // When leaveAmount answers true, the value box is refused. The text is passed by reference, so
    // the call may rewrite it.
    return validators::leaveAmount(text, kValor) ? Refusal(txt::ValorInvalido, NoticeField::Valor) : Refusal();
}

Refusal NoticeRecord::validate(db::Database& db, const QString& codCondominio, Mode mode, const NoticeForm& form,
                               int languageOffset)
{
    // The checks run in order and the first failure is returned: readable dates, a readable value,
    // the required fields, issue not after due, the condominium, the budget period, the current
    // exercise when altering, and the date sequence.
    const Reading<QDate> emissao = dates::readBox(form.dtEmissao);
    const Reading<QDate> vencimento = dates::readBox(form.dtVencimento);
    // A box that cannot be read is refused here. A readable empty box gives an invalid date, which
    // is refused below as a missing required field.
    if (!emissao)
        return Refusal(txt::DataDoDocumentoInvalida, NoticeField::DtEmissao);
    if (!vencimento)
        return Refusal(txt::DataDoDocumentoInvalida, NoticeField::DtVencimento);
    const Reading<Money> valor = validators::readAmount(form.valor, kValor);
    if (!valor)
        return Refusal(txt::ValorInvalido, NoticeField::Valor);
    // A value that reads as nothing owed is missing too, whichever way it
    // was typed ("0", "0,00", "-0").
    if (form.codPagador == 0 || !emissao.value().isValid() || !vencimento.value().isValid()
        || form.valor.trimmed().isEmpty() || valor.value().roundHalfAway(2).isZero() || form.codProcessamento == 0)
        return Refusal(txt::OsCamposDePreenchimentoObrigatorioNao, NoticeField::Pagador);
    const QDate d = emissao.value();
    // An issue date equal to the due date is accepted.
    if (d > vencimento.value())
        return Refusal(txt::ADataDeVencimentoNaoPode, NoticeField::DtVencimento);

    const CondominiumAcceptance condominium = acceptCondominium(db, codCondominio, txt::CondominioInexistente_10446);
    if (!condominium.accepted())
        return Refusal(condominium.refused() ? condominium.refusalText : int(txt::CondominioInexistente_10446),
                       NoticeField::None);
    const std::optional<int> exercicioCondominio = budgets::currentExercise(db, codCondominio);
    std::optional<int> exercicio = exercicioCondominio;
    // Outside inserts, the notice's own processing exercise decides the period. When that exercise
    // is missing or not numeric, no exercise is passed on.
    if (mode != Mode::Insert) {
        bool numeric = false;
        const int ano = exercicioDoAviso(db, form.codAviso).toInt(&numeric);
        exercicio = numeric ? std::optional<int>(ano) : std::nullopt;
    }
    const budgets::ExerciseDates period = budgets::exerciseDates(db, codCondominio, exercicio);
    if (!period.hasBudget())
        return Refusal(txt::NaoFoiEncontradoOrcamentoParaEste, NoticeField::None);
    // The composed refusal adds the period's date range to the message.
    if (!period.holds(d))
        return Refusal::composed(txt::OAvisoNaoPodeSerCriado,
                                 period.outside(txt::OAvisoNaoPodeSerCriado, txt::ADataDeveraSerEntre, languageOffset),
                                 NoticeField::DtEmissao);
    // Only notices of the condominium's current exercise are altered.
    if (mode == Mode::Alter && period.budget->periodo.trimmed().toInt() != exercicioCondominio.value_or(0))
        return Refusal::informing(txt::SoPoderaEfectuarAlteracoesSeO_12374, NoticeField::None);

    // Applies only when the setup row asks for issue dates in sequence. An insert is refused when
    // the condominium has a newer notice. An edit is compared with the notice of the next lower
    // key: for example, if that notice was issued on 10 March, moving this one to 5 March is
    // refused, while the same day is accepted.
    if (SetupRow::read(db).seqDtAviso()) {
        bool later = false;
        if (mode == Mode::Insert) {
            later = processing::newerNoticeThan(db, codCondominio, d);
        } else {
            const auto before = db.queryOne(QStringLiteral("SELECT DtEmissao FROM TAviso WHERE CodCondominio = ? "
                                                           "AND CodAviso < ? ORDER BY CodAviso DESC")
                                                + db.dialect().limit(1),
                                            {codCondominio, form.codAviso});
            later = before && before->date(u"DtEmissao").isValid() && before->date(u"DtEmissao") > d;
        }
        if (later)
            return Refusal(txt::DataDoAvisoInvalidaInferiorA, NoticeField::DtEmissao);
    }
    return {};
}

Result NoticeRecord::save(Session& session, const QString& codCondominio, Mode mode, const NoticeForm& form,
                          int* number)
{
    db::Database& db = session.db();
    const bool inserting = mode == Mode::Insert;
    // These readings assume the form can be read. validate, run again as the check step, refuses a
    // form that cannot.
    const QDate emissao = dates::readBox(form.dtEmissao).value();
    const QDate vencimento = dates::readBox(form.dtVencimento).value();
    // Stored rounded to two decimals, the same value the box shows after show.
    const Money valor = validators::readAmount(form.valor, kValor).value().roundHalfAway(2);
    const QString descricao = form.descricao.trimmed();
    const QString fraccao = ReceivingSelection::codigoFraccao(form.fraccao);
    // One timestamp serves every AlteradoEm written by this save.
    const QDateTime now = QDateTime::currentDateTime();
    // Only an insert holds the counters, since only an insert takes a number. An alter locks the
    // existing row and reports RegistoInexistente when it is gone.
    records::Document aviso{.rightsKey = rightsKey(),
                            .right = rights::rightOf(mode),
                            .condominiums = {codCondominio},
                            .holdCounters = inserting,
                            .logSwitch = SetupRow::read(db).writeLogs()};
    if (!inserting)
        aviso.row = records::DocumentRow{QStringLiteral("TAviso"), QStringLiteral("CodAviso"), form.codAviso,
                                         txt::RegistoInexistente};
    // Set only by an insert, and copied to number only when the save is done.
    int nAviso = 0;
    const Result result = records::writeDocument(
        session, aviso,
        {.hold =
             [&](records::DocumentContext& c) {
                 // The fraction and the payer chosen, under the transaction:
                 // one deleted by another workstation since is gone, never
                 // stored empty or named by the notice.
                 if (!fraccao.isEmpty() && !records::holdFraction(c.db, codCondominio, fraccao))
                     return records::FirstAnswer::missing(txt::FraccaoInexistente);
                 // An empty fraction box holds nothing.
                 return records::FirstAnswer();
             },
         .names =
             [&](records::DocumentContext&) {
                 return std::vector<records::NamingColumns>{
                     {QStringLiteral("TAviso"), {{QStringLiteral("CodPagador"), form.codPagador}},
                      QStringLiteral("receivables::NoticeRecord::save")}};
             },
         .check = [&](records::DocumentContext& c) { return validate(c.db, codCondominio, mode, form, session.languageOffset); },
         .write = [&](records::DocumentContext& c) {
             // Read inside the transaction, after the hold step has taken the fraction.
             const Referencias refs = referencias(c.db, codCondominio, form);
             const QString& codFraccao = refs.codFraccao;
             const std::optional<std::int64_t>& codZona = refs.codZona;
             const db::Value& codProc = refs.codProc;
             const QString& tipoProc = refs.tipoProc;
             if (inserting) {
                 // A new notice is written by processing's NoticeWriter with the session's user
                 // code and the held numbering.
                 processing::NoticeWriter writer(c.db, c.numbering, session.userCode);
                 c.numbering.runBanner(QStringLiteral("Avisos Avulso"));
                 c.log.escreveLog(QStringLiteral("Condominio: ") + codCondominio);
                 processing::Notice n;
                 n.codCondominio = codCondominio;
                 n.codFraccao = codFraccao;
                 n.codZona = codZona;
                 n.codPagador = form.codPagador;
                 // A Null processing becomes 0, and an unknown kind defaults to Orcamento for the
                 // writer.
                 n.codProc = codProc.isNull() ? 0 : codProc.toInt();
                 n.tipo = processing::tipoProcessamento(tipoProc).value_or(processing::TipoProcessamento::Orcamento);
                 n.dtEmissao = emissao;
                 n.dtVencimento = vencimento;
                 n.valor = valor;
                 n.descricao = descricao;
                 writer.add(n);
                 // Only one notice was added, so the front of the written list is that notice,
                 // with its number and key.
                 const processing::Notice written = writer.write().front();
                 nAviso = written.nAviso;
                 const std::int64_t codAviso = written.codAviso;
                 c.log.escreveLog(QStringLiteral("Numero Aviso: ") + QString::number(nAviso));
                 c.log.escreveLog(QStringLiteral("Codigo Aviso: ") + QString::number(codAviso));
                 // The processing's own kind as stored, also one the kinds lack.
                 if (!processing::tipoProcessamento(tipoProc) || codProc.isNull())
                     c.db.exec(QStringLiteral("UPDATE TAviso SET TipoProc = ?, CodProc = ? WHERE CodAviso = ?"),
                               {tipoProc.isEmpty() ? db::Value() : db::Value(tipoProc), codProc, codAviso});
                 // The new key is the written document's result.
                 return db::Value(codAviso);
             }
             // The stored row, present because an alter always sets aviso.row.
             const db::Row& stored = *c.row;
             QStringList sets;
             db::Params params;
             // Collects each assignment together with its parameter, so the placeholders and the
             // bound values stay in the same order.
             const auto set = [&](const char* column, db::Value v) {
                 sets << QString::fromLatin1(column) + QStringLiteral(" = ?");
                 params.push_back(std::move(v));
             };
             // Seen under the row's lock: a receipt written meanwhile keeps its debit.
             if (!temRecibos(c.db, form.codAviso)) {
                 // The fraction changes only when the box names an existing one. An empty or
                 // unknown box leaves the stored fraction and zone as they are.
                 if (!codFraccao.isEmpty()) {
                     set("CodFraccao", codFraccao);
                     set("CodZona", codZona ? db::Value(*codZona) : db::Value());
                 }
                 set("CodPagador", form.codPagador);
                 set("DtEmissao", emissao);
                 set("DtVencimento", vencimento);
                 set("Valor", valor);
                 set("Debito", valor);
                 set("TipoProc", tipoProc.isEmpty() ? db::Value() : db::Value(tipoProc));
                 set("CodProc", codProc);
             } else {
                 // Paid by receipts: the fraction and payer it lacks, never its amounts.
                 const bool semPagador = stored.isNull(u"CodPagador") || stored.integer(u"CodPagador") == 0;
                 // With receipts, the fraction and payer are filled only when the stored notice
                 // lacks either one. Amounts, dates and processing stay untouched. For example, a
                 // stored payer of 0 with a fraction set also lets the box's fraction replace that
                 // fraction.
                 const bool semFraccao = stored.text(u"CodFraccao").trimmed().isEmpty();
                 if ((semPagador || semFraccao) && !codFraccao.isEmpty()) {
                     set("CodFraccao", codFraccao);
                     set("CodZona", codZona ? db::Value(*codZona) : db::Value());
                 }
                 if ((semPagador || semFraccao) && form.codPagador != 0)
                     set("CodPagador", form.codPagador);
             }
             set("Descricao", descricao.isEmpty() ? db::Value() : db::Value(descricao));
             set("AlteradoPor", session.userCode);
             set("AlteradoEm", now);
             // The key is bound last, matching the WHERE placeholder.
             params.push_back(form.codAviso);
             c.db.exec(QStringLiteral("UPDATE TAviso SET ") + sets.join(QStringLiteral(", "))
                           + QStringLiteral(" WHERE CodAviso = ?"),
                       params);
             return db::Value(form.codAviso);
         }});
    // number is left unchanged unless an insert is done.
    if (result.isDone() && inserting && number)
        *number = nAviso;
    return result;
}

NoticeRemoval NoticeRecord::remove(Session& session, std::int64_t codAviso)
{
    db::Database& db = session.db();
    // Builds the deletion refusal for a notice paid by receipts, as a composed text.
    const auto receiptRefusal = [&] {
        return Result::refused(Refusal::composed(
            txt::ExistemRecibosComEsteAviso,
            records::deletionRefusalText(txt::ExistemRecibosComEsteAviso, session.languageOffset, txt::NaoPodeSerEliminado),
            NoticeField::None));
    };
    const auto a = db.queryOne(QStringLiteral("SELECT CodCondominio, NAviso FROM TAviso WHERE CodAviso = ?"), {codAviso});
    // A user without the right to delete gets the rights refusal first, before being told whether
    // the notice is missing or has receipts.
    if (!a || temRecibos(db, codAviso)) {
        if (const Refusal r = rights::refusalWithout(session, rightsKey(), rights::Right::Eliminar))
            return {Result::refused(r)};
        return {a ? receiptRefusal() : Result::missing(txt::AvisoInexistente)};
    }
    const QString cod = a->text(u"CodCondominio");
    // The number the counter is set back from, read before the delete.
    const int nAviso = int(a->integer(u"NAviso"));
    // The condominium, its counters (which every receipt writer takes first:
    // no receipt of the condominium is written until this ends), the notice.
    const records::Document aviso{.rightsKey = rightsKey(),
                                  .right = rights::Right::Eliminar,
                                  .condominiums = {cod},
                                  .missingCondominiumText = txt::AvisoInexistente,
                                  .holdCounters = true,
                                  .row = records::DocumentRow{QStringLiteral("TAviso"), QStringLiteral("CodAviso"),
                                                              codAviso, txt::AvisoInexistente},
                                  .logSwitch = SetupRow::read(db).writeLogs()};
    bool consistent = true;
    const Result result = records::writeDocument(
        session, aviso,
        {.banner =
             [&](records::DocumentContext& c) {
                 // Writes the deletion banner with the condominium, the number and the key.
                 c.numbering.deletionBanner(QStringLiteral("Apagar Aviso"), cod, nAviso, QString::number(codAviso));
             },
         .check =
             [&](records::DocumentContext& c) {
                 // Checked again under the held counters and row, catching a receipt written since
                 // the first check.
                 return temRecibos(c.db, codAviso) ? receiptRefusal().refusal : Refusal();
             },
         .write = [&](records::DocumentContext& c) {
             // The counter is set back before the row is deleted, and checkAfterDeletion then uses
             // that setBack result to judge the counter.
             const std::optional<int> setBack = c.numbering.setBack(ContadorAviso, cod, nAviso);
             c.db.exec(QStringLiteral("DELETE FROM TAviso WHERE CodAviso = ?"), {codAviso});
             consistent = c.numbering.checkAfterDeletion(ContadorAviso, cod, setBack);
             return db::Value(codAviso);
         }});
    // When the deletion is not done, the counter is reported consistent.
    return {result, result.isDone() ? consistent : true};
}

std::optional<NoticeForm> NoticeRecord::read(const QString& key) const
{
    bool ok = false;
    // A key that is not a number returns nothing, without a query.
    const std::int64_t cod = key.trimmed().toLongLong(&ok);
    return ok ? show(session_->db(), cod) : std::nullopt;
}

NoticeForm NoticeRecord::cleared(Mode, const NoticeForm&) const
{
    // Clearing gives an empty form in every mode.
    return NoticeForm{};
}

Refusal NoticeRecord::validate(Mode mode, NoticeForm& form) const
{
    return validate(session_->db(), condominio_, mode, form, session_->languageOffset);
}

Result NoticeRecord::save(Mode mode, const NoticeForm& form) const
{
    // On a done insert, lastNumber_ receives the notice's new number.
    return save(*session_, condominio_, mode, form, &lastNumber_);
}

Result NoticeRecord::remove(const NoticeForm& form) const
{
    const NoticeRemoval r = remove(*session_, form.codAviso);
    // Kept for the window to read after the delete. It is true whenever the delete was not done.
    lastConsistent_ = r.counterConsistent;
    return r.result;
}

} // namespace lumiro::receivables
