/*
 * Checks and saves a budget's period and its zones' month masks, and deletes a budget. checks
 * holds the date rules that the window's checkSave runs and that gravarDados runs again inside
 * records::writeUnder, after holding the condominium and its counters, so that documents cannot
 * appear between the check and the write. laterDocuments finds processings, notices, expenses and
 * receipts after a date; checks and editLocks build on it. eliminaOrcamento removes a budget with
 * its dependent rows unless a budget or reserve-fund processing refers to it. BudgetRecord adapts
 * these to the record framework and keeps the last SaveOutcome.
 */
#include "BudgetSave.h"

#include "budgets/BudgetContext.h"
#include "budgets/BudgetView.h"
#include "budgets/DalOrcamento.h"
#include "budgets/ZoneSplit.h"

#include "core/CondominiumChoice.h"
#include "core/Dates.h"
#include "core/HeldRows.h"
#include "core/RecordWriter.h"
#include "core/TextIds.h"
#include "core/db/RowWrite.h"

namespace lumiro::budgets {

namespace {

using records::Refusal;

bool exists(db::Database& db, const QString& sql, const db::Params& params)
{
    // The dialect's limit of one row stops the query at the first match; only the presence of a
    // row is used.
    return db.queryOne(sql + db.dialect().limit(1), params).has_value();
}

bool laterNotice(db::Database& db, const QString& cod, const QDate& after)
{
    if (exists(db, QStringLiteral("SELECT CodAviso FROM TAviso WHERE CodCondominio = ? AND DtEmissao > ?"), {cod, after}))
        return true;
    // A notice's month and year are texts, compared as numbers.
    bool later = false;
    // Every distinct month of the condominium's notices is read, of any exercise; the loop stops
    // at the first later one.
    db.forEach(QStringLiteral("SELECT DISTINCT Ano, Mes FROM TAviso WHERE CodCondominio = ?"), {cod},
               [&](const db::Row& r) {
                   const int ano = r.text(u"Ano").trimmed().toInt();
                   const int mes = r.text(u"Mes").trimmed().toInt();
                   // A notice in the same month as `after` is not later: with after 30-06-2024,
                   // Ano "2024" and Mes "7" is later and Mes "6" is not. A text that does not
                   // parse counts as 0.
                   later = ano > after.year() || (ano == after.year() && mes > after.month());
                   return !later;
               });
    return later;
}

// Gravar_Dados's checks; `laterDocs` for an alteration.
SaveOutcome checks(db::Database& db, const SaveRequest& request, bool laterDocs)
{
    const QString cod = request.codCondominio.trimmed();
    const Reading<QDate> inicio = dates::readBox(request.period.inicio);
    const Reading<QDate> fim = dates::readBox(request.period.fim);
    const auto refused = [](int text, DateField field) { return SaveOutcome::refusedWith(Refusal(text, field)); };
    // Order of the checks: unusable dates, missing start, missing end, length, order, overlap with
    // the previous exercise, then later documents; only the order and overlap refusals point at
    // the start box.
    if ((inicio && !inicio.value().isValid()) || (fim && !fim.value().isValid()))
        return refused(txt::AsDatasDoPeriodoSaoDe, DateField::Fim);
    if (!inicio)
        return refused(txt::DataInicialInvalida, DateField::Fim);
    if (!fim)
        return refused(txt::DataFinalInvalida, DateField::Fim);
    // Start 01-01-2024 and end 01-01-2025 is refused, the latest end being 31-12-2024.
    if (fim.value() > longestEnd(inicio.value()))
        return refused(txt::ADiferencaEntreAsDatasNao, DateField::Fim);
    // A budget never ends before it starts.
    if (fim.value() < inicio.value())
        return refused(txt::DataInvalidaSuperiorADataDe_10658, DateField::Inicio);
    // An end of the previous exercise on the new start day passes here; the save then moves that
    // end back a day.
    if (const auto previous = DalOrcamento::endOf(db, cod, request.exercicio - 1); previous && *previous > inicio.value())
        return refused(txt::DataInvalidaInferiorADataFinal_10654, DateField::Inicio);
    if (laterDocs) {
        // Only an alteration looks for later documents; its refusal carries the kind
        // LaterDocuments so the caller can tell it apart.
        if (const int text = laterDocuments(db, cod, request.exercicio, fim.value()))
            return SaveOutcome::refusedWith(Refusal(text, DateField::Fim), SaveOutcome::Kind::LaterDocuments);
    }
    return {};
}

} // namespace

int laterDocuments(db::Database& db, const QString& codCondominio, int exercicio, const QDate& after)
{
    const QString cod = codCondominio.trimmed();
    // Processings compare by year and month, so one in the month of `after` does not count: after
    // 31-12-2024, Ano 2025 and Mes 1 does.
    const int y = after.year();
    const int m = after.month();
    // Processings and expenses are limited to the exercise's period; notices and receipts are
    // looked for in every exercise.
    if (exists(db, QStringLiteral("SELECT CodProcessamento FROM TProcessamento WHERE CodCondominio = ? AND Exercicio = ? "
                                  "AND (Ano > ? OR (Ano = ? AND Mes > ?))"),
               {cod, DalOrcamento::periodo(exercicio), y, y, m}))
        return txt::ExistemProcessamentosPosterioresADataQue;
    if (laterNotice(db, cod, after))
        return txt::ExistemAvisosPosterioresADataQue;
    if (exists(db, QStringLiteral("SELECT CodDespesa FROM TDespesa WHERE CodCondominio = ? AND Exercicio = ? AND DtDesp > ?"),
               {cod, DalOrcamento::periodo(exercicio), after}))
        return txt::ExistemDespesasReceitasComDataPosterior;
    if (exists(db, QStringLiteral("SELECT CodRecibo FROM TRecibo WHERE CodCondominio = ? AND Data > ?"), {cod, after}))
        return txt::ExistemRecibosComDataPosteriorA;
    // 0 when none is found; otherwise the text of the first kind found, in the order above.
    return 0;
}

DateLocks editLocks(db::Database& db, const QString& codCondominio, int exercicio, const QDate& fim)
{
    const QString cod = codCondominio.trimmed();
    // Later documents or a budget of the next exercise return the default DateLocks.
    if (laterDocuments(db, cod, exercicio, fim) != 0)
        return {};
    if (DalOrcamento::existeOrcamentos(db, cod, exercicio + 1))
        return {};
    if (DalOrcamento::existeOrcamentos(db, cod, exercicio - 1))
        return {false, true};
    const bool processed = exists(db, QStringLiteral("SELECT CodProcessamento FROM TProcessamento WHERE CodCondominio = ? "
                                                     "AND Exercicio = ?"),
                                  {cod, DalOrcamento::periodo(exercicio)});
    // With no neighbouring budget the first member is true only while the exercise has no
    // processing.
    return {!processed, true};
}

Refusal checkLeaving(db::Database& db, const QString& codCondominio, int exercicio, const PeriodBoxes& boxes,
                     DateField leaving)
{
    const QString cod = codCondominio.trimmed();
    const Reading<QDate> inicio = dates::readBox(boxes.inicio);
    if (!inicio)
        return Refusal(txt::DataInvalida, DateField::Inicio);
    // A box that reads to an invalid date gets no refusal here; checks refuses it on save.
    if (!inicio.value().isValid())
        return {};
    const Reading<QDate> fim = dates::readBox(boxes.fim);
    if (!fim)
        return Refusal(txt::DataInvalida, DateField::Fim);
    if (!fim.value().isValid())
        return {};
    if (fim.value() < inicio.value())
        return Refusal(txt::DataInvalidaSuperiorADataDe_10658, DateField::Inicio);
    // The length refusal points at the box being left, not at a fixed one.
    if (fim.value() > longestEnd(inicio.value()))
        return Refusal(txt::ADiferencaEntreAsDatasNao, leaving);
    // Only the box being left is compared with its neighbour: the end must not pass the next
    // exercise's start, the start must not fall before the previous exercise's end; equal days
    // pass.
    if (leaving == DateField::Fim) {
        if (const auto next = DalOrcamento::startOf(db, cod, exercicio + 1); next && fim.value() > *next)
            return Refusal(txt::DataInvalidaInferiorADataInicial_10656, DateField::Fim);
    } else if (leaving == DateField::Inicio) {
        if (const auto previous = DalOrcamento::endOf(db, cod, exercicio - 1); previous && inicio.value() < *previous)
            return Refusal(txt::DataInvalidaInferiorADataFinal_10654, DateField::Inicio);
    }
    return {};
}

SaveOutcome checkSave(db::Database& db, const SaveRequest& request)
{
    return checks(db, request, true);
}

SaveOutcome gravarDados(Session& session, const SaveRequest& request, SaveKind kind)
{
    const bool altering = kind == SaveKind::Alteration;
    const QString cod = request.codCondominio.trimmed();
    // Built once so the Missing result and the check step return the same refusal.
    const SaveOutcome budgetMissing =
        SaveOutcome::refusedWith(Refusal(txt::OrcamentoInexistente), SaveOutcome::Kind::BudgetMissing);
    // What the checks under the holds found.
    SaveOutcome outcome;
    // The rows the checks read are held first, in the one order: the
    // condominium (its zones), its counters (every writer that numbers a
    // document holds them, so none stores one dated after the new end
    // meanwhile), then the budget shown. The window's checks are then run
    // again under them. A creation's last step is written with the insert
    // right the creation needs, whoever calls it.
    const records::Result written = records::writeUnder(
        session, budgetRow(), altering ? rights::Right::Alterar : rights::Right::Inserir, request.codOrcamento,
        {.first =
             [&](db::Database& db) {
                 // A condominium that cannot be held ends the write as missing before any check
                 // runs.
                 if (!records::holdCondominium(db, cod))
                     return records::FirstAnswer::missing(txt::OrcamentoInexistente);
                 records::holdCounters(db, cod);
                 return records::FirstAnswer();
             },
         .check =
             [&](db::Database& db) {
                 // Still the exercise's budget.
                 if (!exists(db, QStringLiteral("SELECT CodOrcamento FROM TOrcamento WHERE CodOrcamento = ? "
                                                "AND CodCondominio = ? AND Periodo = ?"),
                             {request.codOrcamento, cod, DalOrcamento::periodo(request.exercicio)})) {
                     outcome = budgetMissing;
                     return outcome.refusal;
                 }
                 // The window's checks run again on the held data; outcome keeps their result for
                 // the Refused branch below.
                 outcome = checks(db, request, altering);
                 if (!outcome.saved())
                     return outcome.refusal;
                 // Each zone sent must still belong to the condominium; the first that does not is
                 // named in the outcome.
                 for (const ZoneMarks& z : request.zones)
                     if (!exists(db, QStringLiteral("SELECT CodZona FROM TZona WHERE CodZona = ? AND CodCondominio = ?"),
                                 {z.codZona, cod})) {
                         outcome = SaveOutcome::refusedWith(Refusal(txt::NaoFoiEncontradaAZona),
                                                            SaveOutcome::Kind::ZoneMissing);
                         outcome.zoneName = z.nome;
                         return outcome.refusal;
                     }
                 return Refusal();
             },
         .after =
             [&](db::Database& db, const db::Value&) {
                 // The boxes were read by the checks, which refused anything else, so value() is
                 // read again here.
                 const QDate inicio = dates::readBox(request.period.inicio).value();
                 const QDate fim = dates::readBox(request.period.fim).value();
                 for (const ZoneMarks& z : request.zones) {
                     const QString orc = z.mesesOrc.text();
                     const QString fr = z.mesesFR.text();
                     // One TOrcZona row per budget and zone: the masks are updated as text, and
                     // the row is inserted only when none was changed.
                     const std::int64_t changed = db.exec(QStringLiteral("UPDATE TOrcZona SET MesesOrc = ?, MesesFR = ? "
                                                                         "WHERE CodOrcamento = ? AND CodZona = ?"),
                                                          {orc, fr, request.codOrcamento, z.codZona});
                     if (changed == 0)
                         db::insertRow(db, QStringLiteral("TOrcZona"),
                                       {{QStringLiteral("CodOrcamento"), request.codOrcamento},
                                        {QStringLiteral("CodZona"), z.codZona},
                                        {QStringLiteral("MesesOrc"), orc},
                                        {QStringLiteral("MesesFR"), fr}},
                                       QStringLiteral("CodOrcZona"));
                 }
                 db::updateRow(db, QStringLiteral("TOrcamento"),
                               {{QStringLiteral("DtInicio"), inicio}, {QStringLiteral("DtFim"), fim}},
                               {{QStringLiteral("CodOrcamento"), request.codOrcamento}});
                 // A start on the previous budget's end takes that day from it.
                 if (const auto previous = DalOrcamento::endOf(db, cod, request.exercicio - 1);
                     previous && *previous >= inicio)
                     DalOrcamento::updateDataFim(db, inicio.addDays(-1), cod, request.exercicio - 1);
             }});
    switch (written.outcome) {
    case records::Result::Outcome::Done: break;
    case records::Result::Outcome::Missing: return budgetMissing;
    case records::Result::Outcome::Refused:
        // A refusal of the checks, or of the user's rights before them.
        return outcome.saved() ? SaveOutcome::refusedWith(written.refusal) : outcome;
    }
    db::Database& db = session.db();
    const auto condominium = readCondominium(db, cod);
    // Set when the condominium is no longer found or its current exercise differs from the one
    // saved.
    outcome.otherExercise = !condominium || condominium->exercicio != request.exercicio;
    return outcome;
}

records::Result eliminaOrcamento(Session& session, const QString& condominio, int exercicio)
{
    // A blank condominium or exercise 0 is refused before anything is read.
    if (condominio.trimmed().isEmpty() || exercicio == 0)
        return records::Result::refused(Refusal(txt::CondominioEPeriodoSaoDePreenchimento_12288));
    // The right is refused before the condominium is looked up, whatever the
    // box holds; the writer asks it again when it deletes.
    if (const Refusal r = rights::refusalWithout(session, rightsKey(), rights::Right::Eliminar))
        return records::Result::refused(r);
    db::Database& db = session.db();
    // The box's text is resolved to a condominium code, or refused with its own text.
    const CondominiumAcceptance accepted = acceptCondominium(db, condominio);
    if (accepted.refused())
        return records::Result::refused(Refusal(accepted.refusalText));
    // The budget is found by condominium and exercise; without one the result is missing, not
    // refused.
    const auto budget = DalOrcamento::budgetOf(db, accepted.codigo, exercicio);
    if (!budget)
        return records::Result::missing(txt::OrcamentoInexistente);
    const std::int64_t code = budget->codOrcamento;
    const QString cod = accepted.codigo;
    return records::removeRow(
        session, budgetRow(), code,
        {.first =
             [cod](db::Database& db) -> records::FirstAnswer {
                 // The condominium's row before the budget's, as the periodic
                 // run holds them: a run billing the budget ends before the
                 // check below reads its processings.
                 records::holdCondominium(db, cod);
                 // The condominium is accepted again under the hold, so a change since the first
                 // lookup refuses the delete.
                 const CondominiumAcceptance held = acceptCondominium(db, cod);
                 return held.refused() ? Refusal(held.refusalText) : Refusal();
             },
         .check =
             [code](db::Database& db) {
                 // Its budget and reserve-fund runs keep it; insurance runs do not.
                 return exists(db, QStringLiteral("SELECT NProc FROM TProcessamento WHERE TipoProc <> 'S' AND NProc = ?"),
                               {code})
                            ? Refusal(txt::OOrcamentoNaoPodeSerEliminado)
                            : Refusal();
             },
         .before =
             [code](db::Database& db) {
                 // The dependent rows of the four tables are deleted before the writer removes the
                 // budget row itself.
                 for (const char* table : {"TOrcFraccao", "TOrcFraccaoFR", "TOrcRubrica", "TOrcZona"})
                     db.exec(QStringLiteral("DELETE FROM %1 WHERE CodOrcamento = ?").arg(QLatin1String(table)), {code});
             }});
}

records::Refusal BudgetRecord::validate(records::Mode, BudgetForm& form)
{
    // outcome_ keeps the whole result, kind and zone name included, beyond the refusal returned.
    outcome_ = checkSave(session_->db(), form.request());
    return outcome_.saved() ? Refusal() : outcome_.refusal;
}

records::Result BudgetRecord::save(records::Mode, const BudgetForm& form)
{
    // Called without a kind, so it saves with gravarDados' default kind.
    outcome_ = gravarDados(*session_, form.request());
    switch (outcome_.kind) {
    case SaveOutcome::Kind::Saved:
        // The key is returned as text for the framework.
        return records::Result::done(QString::number(form.codOrcamento));
    case SaveOutcome::Kind::BudgetMissing:
        return records::Result::missing(outcome_.refusal.textId);
    case SaveOutcome::Kind::Refused:
    case SaveOutcome::Kind::LaterDocuments:
    case SaveOutcome::Kind::ZoneMissing:
        break;
    }
    // Refused, later-document and missing-zone outcomes all return their refusal as a plain
    // refusal.
    return records::Result::refused(outcome_.refusal);
}

records::Result BudgetRecord::remove(const BudgetForm& form) const
{
    // The budget is found again from the form's condominium and exercise, not from its key.
    return eliminaOrcamento(*session_, form.condominio, form.exercicio);
}

} // namespace lumiro::budgets
