/*
 * Carries out the press of a one-off processing. It checks the request, asks the user what the
 * checks leave open, and writes the processing and its notices. The Press class holds the state of
 * one press. run first checks the right, the required fields, the active condominium, the
 * exercise's budget, the date order and the grid's sum, then the payers and the confirmation. It
 * then picks one of three writers: one processing issued once, one processing spread over months,
 * or one processing per month. Each writer goes through underHolds, which repeats the checks that
 * read the database under the document writer's holds and only then writes. The file also provides
 * the helpers behind the window: the kind list, the month grid, spread dates, due days, and
 * loading and editing a stored processing.
 */
#include "OneOffProcessing.h"

#include "budgets/DalOrcamento.h"
#include "budgets/Exercise.h"

#include "core/CondominiumChoice.h"
#include "core/Dates.h"
#include "core/DocumentWriter.h"
#include "core/HeldRows.h"
#include "core/Relations.h"
#include "core/Log.h"
#include "core/Numbering.h"
#include "core/Rights.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/DbError.h"
#include "processing/RunResults.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace lumiro::processing::oneoff {

namespace {

using budgets::DalOrcamento;

// The budget of the condominium's current exercise: its first and last day.
struct Exercise {
    // Kept as text because it is copied into Processing::exercicio.
    QString periodo;   // TCondominio.Exercicio as text; empty when Null
    std::optional<int> exercicio;
    QDate inicio;      // invalid when the exercise has no budget
    QDate fim;

    bool hasBudget() const { return inicio.isValid(); }
    // Inclusive at both ends: the first and the last day of the budget both count as inside.
    bool contains(const QDate& d) const { return inicio <= d && d <= fim; }
};

namespace FILE_LOCAL {
Exercise exerciseOf(db::Database& db, const QString& codCondominio)
{
    Exercise e;
    e.exercicio = budgets::currentExercise(db, codCondominio);
    // Without a current exercise the result has no budget, so hasBudget is false.
    if (!e.exercicio)
        return e;
    e.periodo = DalOrcamento::periodo(*e.exercicio);
    // The dates are set only when the exercise has a budget; otherwise inicio stays invalid and
    // budgetCheck refuses.
    if (const budgets::ExerciseDates period = budgets::exerciseDates(db, codCondominio, e.exercicio); period.budget) {
        e.inicio = period.budget->dtInicio;
        e.fim = period.budget->dtFim;
    }
    return e;
}
} // namespace FILE_LOCAL

// The warning of an issue date outside the exercise.
QString outsideExercise(const Exercise& e, int lang)
{
    return budgets::outsidePeriod(txt::OProcessamentoNaoPodeSerCriado, txt::DeveraSerEntre, e.inicio, e.fim, lang);
}

// A grid row that bills: its fraction and amount.
struct BilledRow {
    QString codFraccao;
    QString nome;
    Money valor;
    FractionPayers fraction;
};

// The rows whose amount is neither empty nor 0 and whose fraction is stored.
std::vector<BilledRow> billedRows(db::Database& db, const QString& codCondominio, const std::vector<GridRow>& rows)
{
    std::vector<BilledRow> out;
    for (const GridRow& row : rows) {
        if (row.valor.trimmed().isEmpty())
            continue;
        const std::optional<Money> valor = readAmount(row.valor);
        if (!valor || valor->isZero())
            continue;
        if (const auto f = fractionPayers(db, codCondominio, row.codFraccao))
            out.push_back({row.codFraccao, row.nome, *valor, *f});
    }
    return out;
}

// The fractions whose share of their amount has no payer, one line each.
QStringList unpaidShares(const std::vector<BilledRow>& rows, TipoProcessamento tipo, bool spread, int lang)
{
    QStringList lines;
    for (const BilledRow& row : rows)
        for (const PayerShare& s : payerShares(row.fraction, tipo, spread))
            if (!s.codPagador) {
                const QString nome = row.nome.trimmed();
                // Each line reads "   code - name (Owner)" or "(Tenant)". The " - name" part is
                // left out when the fraction has no name.
                lines << QStringLiteral("   ") + row.codFraccao.trimmed() + (nome.isEmpty() ? QString() : QStringLiteral(" - ") + nome)
                             + QStringLiteral(" (")
                             + texto(s.side == Side::Owner ? txt::Proprietario : txt::Inquilino, lang) + QLatin1Char(')');
            }
    return lines;
}

// The state of one press from its checks to its end.
class Press {
public:
    Press(Session& session, const OneOffRequest& request, OneOffPrompts& prompts)
        : session_(session)
        , db_(session.db())
        , request_(request)
        , prompts_(prompts)
        , lang_(session.languageOffset)
    {
    }

    OneOffResult run();

private:
    // Always returns false, so a check can end with "return stop(...)". The result_.focus field
    // tells the window which field to select.
    bool stop(int textId, OneOffFocus focus = OneOffFocus::None) { return stop(texto(textId, lang_), focus); }
    bool stop(const QString& text, OneOffFocus focus = OneOffFocus::None)
    {
        // Under the writer's locks the message waits until they are let go.
        if (deferStops_) {
            // Only the first deferral would matter, since the check lambda returns as soon as a
            // check fails. A later emplace replaces the held message.
            deferred_.emplace(text, focus);
            return false;
        }
        prompts_.tell(text, MessageKind::Warning);
        result_.focus = focus;
        return false;
    }
    bool unico() const { return request_.emissao == Emissao::Unico; }
    // The issue dates of the spread months.
    std::vector<QDate> issueDates() const
    {
        std::vector<QDate> out;
        for (const SpreadMonth& m : months_)
            out.push_back(m.emissao);
        return out;
    }

    bool requiredFields();
    bool activeCondominium();
    bool budgetCheck();
    bool sequenceCheck();
    bool gridSumCheck();
    bool payersCheck();
    bool confirmed();

    Processing processing(const QDate& data, const QDate& dataVenc) const;
    std::int64_t writeProcessing(const Processing& p, Money valor);
    void queueNotices(NoticeWriter& writer, std::int64_t codProc, const QDate& emissao, const QDate& vencimento,
                      std::optional<int> months);

    void writeUnico();
    void writeUmProcessamento();
    void writeVarios();
    // A writer's failure: the log entry is closed and the failure kept.
    void failed(DocumentNumbering& numbering);
    // Writes through the writer of numbered documents: the insert right,
    // one transaction, the condominium's row and its counters row held, the
    // checks that read the database made again under them (another
    // workstation may have written since), then `write`. False, the refusal
    // told, when a check or the writer refuses; nothing is written then.
    bool underHolds(const std::function<void()>& write, const std::vector<QDate>& issueDates);
    // The checks that read the database, again for the issue dates written:
    // the condominium active, its exercise's budget holding the dates, no
    // newer notice when the settings keep notices in date order.
    bool checksUnderHolds(const std::vector<QDate>& issueDates);
    // The billed rows read again under the holds and the payers they name
    // held: a refusal when a share lost its payer without the user's word
    // or a payer is gone.
    records::Refusal payersUnderHolds();

    Session& session_;
    db::Database& db_;
    const OneOffRequest& request_;
    OneOffPrompts& prompts_;
    const int lang_;
    OneOffResult result_;

    Exercise exercise_;
    std::vector<SpreadMonth> months_;
    Money total_;
    QString totalText_;
    std::vector<BilledRow> billed_;
    // The user went on with shares billed to nobody: each processing's value
    // is then what its notices bill.
    bool unpaidShares_ = false;
    // A check's refusal under the writer's locks, told once they are let go.
    bool deferStops_ = false;
    std::optional<std::pair<QString, OneOffFocus>> deferred_;
};

OneOffResult Press::run()
{
    // Stopped is the result unless a later step replaces it with Cancelled, Failed or Written.
    result_.outcome = OneOffOutcome::Stopped;
    // The user bills with the insert right on "ProcAvisos".
    if (const records::Refusal r = rights::refusalWithout(session_, QStringLiteral("ProcAvisos"), rights::Right::Inserir,
                                                          txt::UtilizadorSemPermissaoParaEfectuar)) {
        stop(r.textId);
        return result_;
    }
    // The budget comes before the order of the dates: without a budget
    // there are no spread dates to compare.
    if (!requiredFields() || !activeCondominium() || !budgetCheck() || !sequenceCheck() || !gridSumCheck())
        return result_;
    // The billed rows are read only after the grid sum is settled, because payersCheck and every
    // writer use billed_.
    billed_ = billedRows(db_, request_.codCondominio, request_.linhas);
    if (!payersCheck())
        return result_;
    // A declined confirmation counts as a cancellation, not a stop.
    if (!confirmed()) {
        result_.outcome = OneOffOutcome::Cancelled;
        return result_;
    }
    if (unico())
        writeUnico();
    else if (request_.geracao == Geracao::UmProcessamento)
        writeUmProcessamento();
    else
        writeVarios();
    return result_;
}

// The condominium accepted in the window may have left the active state
// since: it is read again by the one rule.
bool Press::activeCondominium()
{
    const CondominiumAcceptance condominio = acceptCondominium(db_, request_.codCondominio);
    // A refusal shows the acceptance rule's own text.
    return condominio.accepted() || stop(condominio.refusalText);
}

bool Press::requiredFields()
{
    const bool common = !request_.codCondominio.isEmpty() && request_.tipo && !request_.valor.trimmed().isEmpty()
                        && !request_.descricao.trimmed().isEmpty();
    // Issued once needs both dates, and the focus goes to the issue date. Spread needs a non-zero
    // issue day and at least one marked month.
    if (unico()) {
        if (!common || !request_.dataEmissao.isValid() || !request_.dataVencimento.isValid())
            return stop(txt::CamposDePreenchimentoObrigatorioNaoEstao, OneOffFocus::DataEmissao);
    } else {
        if (!common)
            return stop(txt::CamposDePreenchimentoObrigatorioNaoEstao);
        if (request_.diaEmissao == 0)
            return stop(txt::ODiaDeEmissaoNaoPode);
        if (!request_.meses.anyMarked())
            return stop(txt::PorFavorSeleccioneOMesDe);
    }
    const std::optional<Money> total = readAmount(request_.valor);
    if (!total)
        return stop(txt::ValorInvalido);
    total_ = *total;
    // totalText_ keeps the total exactly as typed, trimmed, while total_ holds the amount read
    // from it.
    totalText_ = request_.valor.trimmed();
    return true;
}

bool Press::budgetCheck()
{
    exercise_ = FILE_LOCAL::exerciseOf(db_, request_.codCondominio);
    if (!exercise_.hasBudget())
        return stop(txt::OrcamentoInexistenteParaEsteExercicio);
    if (unico()) {
        if (!exercise_.contains(request_.dataEmissao))
            return stop(outsideExercise(exercise_, lang_), OneOffFocus::DataEmissaoSelected);
        return true;
    }
    // Spread months are dated from the year in which the exercise's budget starts. Each issue date
    // must still fall inside the budget.
    months_ = spreadMonths(request_.meses, exercise_.inicio.year(), request_.diaEmissao, request_.diasVencimento);
    for (const SpreadMonth& m : months_)
        if (!exercise_.contains(m.emissao))
            return stop(outsideExercise(exercise_, lang_));
    return true;
}

bool Press::sequenceCheck()
{
    // The date-order check applies only when the settings keep notices in date order.
    if (!SetupRow::read(db_).seqDtAviso())
        return true;
    if (unico())
        return newerNoticeThan(db_, request_.codCondominio, request_.dataEmissao)
                   ? stop(txt::DataDoProcessamentoInvalidaInferiorA)
                   : true;
    for (const SpreadMonth& m : months_)
        if (newerNoticeThan(db_, request_.codCondominio, m.emissao))
            return stop(txt::DataDoProcessamentoInvalidaInferiorA);
    return true;
}

bool Press::gridSumCheck()
{
    const Money sum = gridSum(request_.linhas);
    // Example: a total of 100 with grid amounts that sum to 99,99 asks the user. On yes, the
    // processing is written for 99,99, and novoValor returns "99,99" so the window can show it.
    if (sum == total_)
        return true;
    const QString shown = amountText(sum);
    const QString question = texto(txt::AReparticaoDeValores, lang_) + shown + texto(txt::NaoCoincideComOValorDo, lang_)
                             + QLatin1Char('\n') + texto(txt::QuerActualizarOValorDoProcessamento, lang_);
    if (!prompts_.ask(question, true))
        return stop(txt::ProcessamentoNaoLancado);
    total_ = sum;
    totalText_ = shown;
    result_.novoValor = shown;
    return true;
}

bool Press::payersCheck()
{
    // Spread writers bill nothing when the total is 0.
    if (!unico() && total_.isZero())
        return true;
    const QStringList unpaid = unpaidShares(billed_, *request_.tipo, !unico(), lang_);
    if (unpaid.isEmpty())
        return true;
    const QString question = texto(txt::AParteDasFraccoesSeguintesNao, lang_) + QLatin1Char('\n')
                             + unpaid.join(QLatin1Char('\n')) + QStringLiteral("\n\n")
                             + texto(txt::PretendeContinuarOProcessamento, lang_);
    // The flag is set before the answer. A no ends the press in run, so the flag only matters when
    // the user says yes, and underHolds then accepts unpaid shares.
    unpaidShares_ = true;
    return prompts_.ask(question, true);
}

bool Press::confirmed()
{
    // The confirmation is asked only when the settings require it; otherwise the press goes on.
    return !SetupRow::read(db_).confIns() || prompts_.ask(texto(txt::Confirma, lang_), false);
}

Processing Press::processing(const QDate& data, const QDate& dataVenc) const
{
    Processing p;
    p.codCondominio = request_.codCondominio;
    p.tipo = *request_.tipo;
    // The description is kept as typed, apostrophes included.
    p.descricao = request_.descricao.trimmed();
    p.data = data;
    p.dataVenc = dataVenc;
    p.exercicio = exercise_.periodo;
    // The processing is stamped with the exercise period read in budgetCheck.
    p.pluriAnual = request_.pluriAnual;
    return p;
}

std::int64_t Press::writeProcessing(const Processing& p, Money valor)
{
    const std::int64_t cod = insertProcessing(db_, p);
    // Valor is set by a separate UPDATE right after the insert, inside the same write.
    db_.exec(QStringLiteral("UPDATE TProcessamento SET Valor = ? WHERE CodProcessamento = ?"), {valor, cod});
    return cod;
}

void Press::queueNotices(NoticeWriter& writer, std::int64_t codProc, const QDate& emissao, const QDate& vencimento,
                         std::optional<int> months)
{
    for (const BilledRow& row : billed_) {
        // Passing months decides which percentage applies: the spread writers always use the
        // extraordinary percentage.
        for (const PayerShare& s : payerShares(row.fraction, *request_.tipo, months.has_value())) {
            if (!s.codPagador)
                continue; // listed before writing; billed to nobody
            Notice n;
            n.codCondominio = request_.codCondominio;
            n.codFraccao = row.codFraccao;
            n.codZona = row.fraction.codZona;
            n.codPagador = s.codPagador;
            n.codProc = codProc;
            n.tipo = *request_.tipo;
            n.dtEmissao = emissao;
            n.dtVencimento = vencimento;
            n.valor = noticeAmount(row.valor, s.percentage, months);
            writer.add(n);
        }
    }
}

void Press::failed(DocumentNumbering& numbering)
{
    result_.outcome = OneOffOutcome::Failed;
    // Valid only inside a catch handler, where std::current_exception holds the exception being
    // handled. Every caller calls this from catch (...).
    result_.failure = std::current_exception();
    // A numbering refusal closed the banner already.
    try {
        // The exception is rethrown only to find out whether it is a std::exception, so that its
        // text can reach closeBanner.
        std::rethrow_exception(result_.failure);
    } catch (const std::exception& e) {
        numbering.closeBanner(e);
    } catch (...) {
        numbering.closeBanner();
    }
}

bool Press::checksUnderHolds(const std::vector<QDate>& issueDates)
{
    if (!activeCondominium())
        return false;
    // The exercise is read again rather than reusing exercise_, since its budget may have changed
    // since the first check.
    const Exercise held = FILE_LOCAL::exerciseOf(db_, request_.codCondominio);
    if (!held.hasBudget())
        return stop(txt::OrcamentoInexistenteParaEsteExercicio);
    const bool sequence = SetupRow::read(db_).seqDtAviso();
    for (const QDate& d : issueDates) {
        if (!held.contains(d))
            return stop(outsideExercise(held, lang_), unico() ? OneOffFocus::DataEmissaoSelected : OneOffFocus::None);
        if (sequence && newerNoticeThan(db_, request_.codCondominio, d))
            return stop(txt::DataDoProcessamentoInvalidaInferiorA);
    }
    return true;
}

records::Refusal Press::payersUnderHolds()
{
    // Under the condominium's row its fractions stay as read now: read again
    // (one deleted, or its owner or tenant changed, since the grid was
    // read). A share that now has no payer is billed to nobody only if the
    // user said so.
    billed_ = billedRows(db_, request_.codCondominio, request_.linhas);
    // The condition matches payersCheck: spread presses with a zero total bill nothing, so unpaid
    // shares cannot block them.
    const bool billsShares = unico() || !total_.isZero();
    // A share that lost its payer after the user answered has had no consent, so the whole write
    // is refused.
    if (billsShares && !unpaidShares_ && !unpaidShares(billed_, *request_.tipo, !unico(), lang_).isEmpty())
        return records::Refusal(txt::ProcessamentoNaoLancado);
    // The payers the notices name, each held for its key: a payer's
    // deletion waits for the press and finds its notices.
    std::vector<db::Value> payers;
    for (const BilledRow& row : billed_)
        for (const PayerShare& s : payerShares(row.fraction, *request_.tipo, !unico()))
            if (s.codPagador)
                payers.emplace_back(*s.codPagador);
    if (const records::FirstAnswer gone = records::holdNamedKeys(db_, QStringLiteral("TAviso"), QStringLiteral("CodPagador"),
                                                                 payers, QStringLiteral("processing::oneoff::processar"));
        gone.gone)
        return gone.refusal;
    return {};
}

bool Press::underHolds(const std::function<void()>& write, const std::vector<QDate>& issueDates)
{
    const records::Result done = records::writeDocument(
        session_,
        {.rightsKey = QStringLiteral("ProcAvisos"),
         .right = rights::Right::Inserir,
         .deniedText = txt::UtilizadorSemPermissaoParaEfectuar,
         .condominiums = {request_.codCondominio},
         .holdCounters = true},
        {.check =
             [&](records::DocumentContext&) {
                 // The checks run with deferStops_ set, so their warnings are held until
                 // writeDocument has let the holds go. The flag is cleared before the payers are
                 // checked, whose refusal comes back as a value.
                 deferStops_ = true;
                 const bool ok = checksUnderHolds(issueDates);
                 deferStops_ = false;
                 if (!ok)
                     return records::Refusal(txt::ProcessamentoNaoLancado);
                 return payersUnderHolds();
             },
         .write =
             [&write](records::DocumentContext&) {
                 // The write lambda returns no value; the processing codes reach result_ through
                 // the caller's captures instead.
                 write();
                 return db::Value();
             }});
    if (done.isDone())
        return true;
    // A deferred warning is more specific than the writer's generic refusal, so it is shown in its
    // place.
    if (deferred_) {
        const auto [text, focus] = *deferred_;
        deferred_.reset();
        stop(text, focus);
    } else {
        stop(done.refusal.textId);
    }
    return false;
}

void Press::writeUnico()
{
    const WorkstationLog log(session_);
    DocumentNumbering numbering(db_, log, session_.userCode);
    NoticeWriter writer(db_, numbering, session_.userCode);
    try {
        std::int64_t cod = 0;
        // The processing row is written even when the total is 0 and no row bills. The banner, the
        // log entry and the notices follow only when there is something to bill.
        if (!underHolds([&] {
                // A single issue's processing value is rounded to cents half to even, as are its
                // notices.
                cod = writeProcessing(processing(request_.dataEmissao, request_.dataVencimento), total_.roundHalfEven(2));
                if (!total_.isZero() || !billed_.empty()) {
                    numbering.runBanner(QStringLiteral("Processamento Pontual Único"));
                    log.escreveLog(QStringLiteral("Condominio: ") + request_.codCondominio);
                    queueNotices(writer, cod, request_.dataEmissao, request_.dataVencimento, std::nullopt);
                    writer.write();
                    // When shares went unbilled, the stored value is recomputed from the notices,
                    // so it can differ from the total.
                    if (unpaidShares_)
                        actualizarValorProcessamento(db_, cod);
                }
            }, {request_.dataEmissao}))
            return;
        // The code is added only after the write commits, so a refusal or failure leaves
        // processamentos empty.
        result_.processamentos.push_back(cod);
    } catch (...) {
        failed(numbering);
        return;
    }
    result_.outcome = OneOffOutcome::Written;
    prompts_.tell(texto(txt::ProcessamentoPontualProcessadoComSucesso, lang_), MessageKind::Information);
    if (request_.imprimir)
        prompts_.print(result_.processamentos.back());
    numbering.closeBanner();
}

void Press::writeUmProcessamento()
{
    const WorkstationLog log(session_);
    DocumentNumbering numbering(db_, log, session_.userCode);
    NoticeWriter writer(db_, numbering, session_.userCode);
    // Each notice divides its amount by n, the number of marked months. Example: 1200 over 4
    // months gives 300 per month for a fraction at 100 %.
    const int n = int(months_.size());
    try {
        std::int64_t cod = 0;
        if (!underHolds([&] {
                const SpreadMonth& first = months_.front();
                // The single processing is dated by the first marked month, and its value is the
                // total rounded half away from zero.
                cod = writeProcessing(processing(first.emissao, first.vencimento), total_.roundHalfAway(2));
                numbering.runBanner(QStringLiteral("Processamento Pontual em Lote UmProcessamento"));
                log.escreveLog(QStringLiteral("Condominio: ") + request_.codCondominio);
                // One processing receives notices for every month, each with its own issue and due
                // date.
                if (!total_.isZero())
                    for (const SpreadMonth& m : months_)
                        queueNotices(writer, cod, m.emissao, m.vencimento, n);
                writer.write();
                if (unpaidShares_)
                    actualizarValorProcessamento(db_, cod);
            }, issueDates()))
            return;
        result_.processamentos.push_back(cod);
    } catch (...) {
        failed(numbering);
        return;
    }
    result_.outcome = OneOffOutcome::Written;
    if (request_.imprimir)
        prompts_.print(result_.processamentos.back());
    numbering.closeBanner();
    prompts_.tell(texto(txt::ProcessamentoPontualProcessadoComSucesso, lang_), MessageKind::Information);
}

void Press::writeVarios()
{
    const WorkstationLog log(session_);
    DocumentNumbering numbering(db_, log, session_.userCode);
    const int n = int(months_.size());
    // Each month's processing bills the total ÷ n.
    const Money valor = money::share(total_, Money::fromUnits(1), Money::fromUnits(n), money::Rounding::HalfAway);
    // One banner and one log entry cover every month. Each month below is written in its own
    // underHolds call.
    numbering.runBanner(QStringLiteral("Processamento Pontual em Lote"));
    log.escreveLog(QStringLiteral("Condominio: ") + request_.codCondominio);
    QStringList stored;
    for (const SpreadMonth& m : months_) {
        std::int64_t cod = 0;
        // The months committed before stay: the user is told which.
        const auto monthsStored = [&] {
            result_.mesesGravados = stored.isEmpty() ? texto(txt::NenhumMesFoiGravado, lang_)
                                                     : texto(txt::ForamGravadosOsProcessamentosDosMeses, lang_)
                                                           + QLatin1Char('\n') + stored.join(QLatin1Char('\n'));
        };
        try {
            // A fresh NoticeWriter is made for each month, so notices queued for a month that
            // failed are not carried into the next one.
            NoticeWriter writer(db_, numbering, session_.userCode);
            if (!underHolds([&] {
                    cod = writeProcessing(processing(m.emissao, m.vencimento), valor);
                    if (!total_.isZero())
                        queueNotices(writer, cod, m.emissao, m.vencimento, n);
                    writer.write();
                    if (unpaidShares_)
                        actualizarValorProcessamento(db_, cod);
                }, {m.emissao})) {
                // A refusal closes the banner here, because failed is not called on this path.
                numbering.closeBanner();
                monthsStored();
                return;
            }
        } catch (...) {
            failed(numbering);
            monthsStored();
            return;
        }
        result_.processamentos.push_back(cod);
        // A month is listed as stored only after its write commits and its code is kept.
        stored << QStringLiteral("   ") + dates::monthName(m.mes, lang_) + QLatin1Char(' ') + QString::number(m.ano);
        if (request_.imprimir)
            prompts_.print(cod);
    }
    result_.outcome = OneOffOutcome::Written;
    numbering.closeBanner();
    prompts_.tell(texto(txt::ProcessamentoPontualProcessadoComSucesso, lang_), MessageKind::Information);
}

} // namespace

const std::array<KindEntry, 6>& kindEntries()
{
    // Built once on first use. The array order is the order of the kind list.
    static const std::array<KindEntry, 6> entries{{
        {TipoProcessamento::Orcamento, txt::Orcamento},
        {TipoProcessamento::FundoReserva, txt::FundoReserva},
        {TipoProcessamento::Seguro, txt::Seguro},
        {TipoProcessamento::Extraordinario, txt::Extraordinario},
        {TipoProcessamento::PenaPecuniaria, txt::PenasPecuniarias},
        {TipoProcessamento::JurosMora, txt::JurosDeMora},
    }};
    return entries;
}

bool MonthGrid::anyMarked() const
{
    return std::any_of(marcados.begin(), marcados.end(), [](bool m) { return m; });
}

std::optional<MonthGrid> exerciseMonths(db::Database& db, const QString& codCondominio)
{
    return exerciseMonths(db, codCondominio, budgets::currentExercise(db, codCondominio));
}

std::optional<MonthGrid> exerciseMonths(db::Database& db, const QString& codCondominio, std::optional<int> exercicio)
{
    if (!exercicio)
        return std::nullopt;
    const auto inicio = DalOrcamento::startOf(db, codCondominio, *exercicio);
    if (!inicio)
        return std::nullopt;
    MonthGrid grid;
    // Fills the calendar months of the exercise's twelve months from its start. Example: a start
    // in September gives 9, 10, 11, 12, 1, …, 8.
    for (int i = 0; i < 12; ++i)
        grid.meses[std::size_t(i)] = inicio->addMonths(i).month();
    return grid;
}

QDate spreadIssueDate(int ano, int mes, int dia)
{
    const QDate first(ano, mes, 1);
    // A day past the end of the month is moved to the last day: day 31 in February 2023 gives 28
    // February. Day 0 or less is moved to 1.
    return QDate(ano, mes, std::clamp(dia, 1, first.daysInMonth()));
}

std::vector<SpreadMonth> spreadMonths(const MonthGrid& grid, int ano, int dia, int diasVencimento)
{
    std::vector<SpreadMonth> out;
    const int m0 = grid.meses[0];
    for (int j = 0; j < 12; ++j) {
        if (!grid.marcados[std::size_t(j)])
            continue;
        // Months counted from January of the start year.
        const int k = m0 - 1 + j;
        SpreadMonth m;
        m.mes = k % 12 + 1;
        m.ano = ano + k / 12;
        m.emissao = spreadIssueDate(m.ano, m.mes, dia);
        // The due date is the issue date plus diasVencimento days, so it may fall in the next
        // month.
        m.vencimento = m.emissao.addDays(diasVencimento);
        out.push_back(m);
    }
    return out;
}

std::optional<int> dueDays(db::Database& db, const QString& codCondominio)
{
    const auto row = db.queryOne(QStringLiteral("SELECT DiaVenc FROM TCondominio WHERE CodCondominio = ?"), {codCondominio});
    // Both a missing condominium and a Null DiaVenc give nullopt.
    return row && !row->isNull(u"DiaVenc") ? std::optional<int>(int(row->integer(u"DiaVenc"))) : std::nullopt;
}

OneOffResult processar(Session& session, const OneOffRequest& request, OneOffPrompts& prompts)
{
    return Press(session, request, prompts).run();
}

int gridNumberRefusal(const std::vector<GridRow>& rows)
{
    // Returns a text id when a cell does not read, or 0 when every amount reads.
    return firstUnreadableAmount(rows) >= 0 ? txt::PorFavorInsiraApenasNumerosNos : 0;
}

std::optional<StoredOneOff> carregarProcessamento(db::Database& db, std::int64_t codProcessamento)
{
    const auto p = db.queryOne(QStringLiteral("SELECT p.CodCondominio, c.CodCondominio AS Encontrado, c.Nome AS NomeCondominio, "
                                              "p.Data, p.DataVenc, p.Valor, p.TipoProc, p.PluriAnual, p.Descricao "
                                              "FROM TProcessamento p LEFT JOIN TCondominio c ON c.CodCondominio = "
                                              "p.CodCondominio WHERE p.CodProcessamento = ?"),
                               {codProcessamento});
    if (!p)
        return std::nullopt;
    StoredOneOff s;
    // Encontrado is Null when the condominium row no longer exists, and the condominium text then
    // stays empty.
    if (!p->isNull(u"Encontrado"))
        s.condominio = p->text(u"Encontrado") + QStringLiteral(" - ") + p->text(u"NomeCondominio");
    s.data = p->date(u"Data");
    s.dataVenc = p->date(u"DataVenc");
    if (!p->isNull(u"Valor"))
        s.valor = amountText(p->money(u"Valor").roundHalfEven(2));
    s.tipo = tipoProcessamento(p->text(u"TipoProc"));
    s.pluriAnual = p->boolean(u"PluriAnual");
    s.descricao = p->text(u"Descricao");
    // One row per notice; a fraction billed to owner and tenant shows twice.
    db.forEach(QStringLiteral("SELECT z.Nome AS Zona, f.CodFraccao, f.Nome, f.Permilagem, a.Valor FROM TAviso a "
                              "LEFT JOIN TFraccao f ON f.CodFraccao = a.CodFraccao AND f.CodCondominio = a.CodCondominio "
                              "LEFT JOIN TZona z ON z.CodZona = f.CodZona WHERE a.CodProc = ? "
                              "ORDER BY CASE WHEN f.CodFraccao IS NULL THEN 0 ELSE 1 END, f.CodFraccao, a.CodAviso"),
               {codProcessamento}, [&s](const db::Row& r) {
                   GridRow row;
                   row.zona = r.text(u"Zona");
                   row.codFraccao = r.text(u"CodFraccao");
                   row.nome = r.text(u"Nome");
                   row.peso = r.isNull(u"Permilagem") ? QString() : amountText(r.money(u"Permilagem"));
                   row.valor = r.isNull(u"Valor") ? QString() : amountText(r.money(u"Valor").roundHalfEven(2));
                   s.linhas.push_back(row);
                   return true;
               });
    // The zone is filled in only when every row has the same zone name; otherwise it stays empty.
    if (!s.linhas.empty()
        && std::all_of(s.linhas.begin(), s.linhas.end(), [&s](const GridRow& r) { return r.zona == s.linhas.front().zona; }))
        s.zona = s.linhas.front().zona;
    return s;
}

records::Result gravarAlteracao(Session& session, std::int64_t codProcessamento, const QString& descricao,
                                bool pluriAnual)
{
    // Editing needs the alter right on "Processamento", which is a different key from the press's
    // "ProcAvisos".
    if (const records::Refusal r = rights::refusalWithout(session, QStringLiteral("Processamento"), rights::Right::Alterar))
        return records::Result::refused(r);
    const bool found =
        session.db().exec(QStringLiteral("UPDATE TProcessamento SET Descricao = ?, PluriAnual = ? WHERE CodProcessamento = ?"),
                          {descricao.trimmed(), pluriAnual, codProcessamento})
        > 0;
    // The affected row count tells whether the processing still exists. A missing one gives
    // RegistoInexistente, and a found one gives its code as text.
    return found ? records::Result::done(QString::number(codProcessamento)) : records::Result::missing(txt::RegistoInexistente);
}

} // namespace lumiro::processing::oneoff
