#include "PeriodicRun.h"

#include "processing/PeriodicNotices.h"

#include "budgets/DalOrcamento.h"

#include "core/CondominiumChoice.h"
#include "core/Dates.h"
#include "core/DocumentWriter.h"
#include "core/HeldRows.h"
#include "core/MonthMask.h"
#include "core/EstadoCondominio.h"
#include "core/Log.h"
#include "core/Numbering.h"
#include "core/RecordWriter.h"
#include "core/Rights.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"

#include <algorithm>
#include <map>

namespace lumiro::processing {

namespace {

std::optional<int> optionalInt(const db::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional<int>(int(v.toInt()));
}

std::optional<std::int64_t> optionalKey(const db::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional<std::int64_t>(v.toInt());
}

std::optional<Money> optionalMoney(const db::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional<Money>(v.toMoney());
}

// A condominium as the run reads it.
struct RunCondominium {
    QString codigo;
    QString nome;
    QString estado;
    std::optional<int> exercicio;
    std::optional<int> diaEmisAviso;
    std::optional<int> diaVenc;
    int pagOrcamento = 0;
    int pagFR = 0;

    bool active() const { return estados::isActive(estado); }
    QDate issueDate(int mes, int ano) const { return periodic::issueDate(diaEmisAviso, mes, ano); }
    QDate dueDate(int mes, int ano) const { return periodic::dueDate(issueDate(mes, ano), diaVenc); }
    QString exercicioText() const { return exercicio ? QString::number(*exercicio) : QString(); }
};

const QString kCondominiumColumns =
    QStringLiteral("CodCondominio, Nome, Estado, Exercicio, DiaEmisAviso, DiaVenc, PagOrcamento, PagFR");

RunCondominium condominiumOf(const db::Row& r)
{
    return {r.text(u"CodCondominio"), r.text(u"Nome"), r.text(u"Estado"), optionalInt(r[u"Exercicio"]),
            optionalInt(r[u"DiaEmisAviso"]), optionalInt(r[u"DiaVenc"]), int(r.integer(u"PagOrcamento")),
            int(r.integer(u"PagFR"))};
}

// A budget row (TOrcamento).
using RunBudget = budgets::DalOrcamento::Budget;

// The condominiums and budgets a run reads: one condominium's for an
// individual run, all of them for a batch; each condominium's budgets in the
// order of DtInicio and CodOrcamento.
struct RunData {
    std::map<QString, RunCondominium> condominiums;
    std::map<QString, std::vector<RunBudget>> budgets;

    const RunCondominium* condominium(const QString& code) const
    {
        const auto c = condominiums.find(code);
        return c == condominiums.end() ? nullptr : &c->second;
    }
    const std::vector<RunBudget>& budgetsOf(const QString& code) const
    {
        static const std::vector<RunBudget> none;
        const auto b = budgets.find(code);
        return b == budgets.end() ? none : b->second;
    }
};

// `code` empty: every condominium.
RunData readRunData(db::Database& db, const QString& code)
{
    RunData data;
    const QString where = code.isEmpty() ? QString() : QStringLiteral(" WHERE CodCondominio = ?");
    const db::Params params = code.isEmpty() ? db::Params{} : db::Params{code};
    db.forEach(QStringLiteral("SELECT %1 FROM TCondominio%2").arg(kCondominiumColumns, where), params,
               [&data](const db::Row& r) {
                   RunCondominium c = condominiumOf(r);
                   data.condominiums.emplace(c.codigo, c);
                   return true;
               });
    for (RunBudget& b : budgets::DalOrcamento::budgets(db, code))
        data.budgets[b.codCondominio].push_back(std::move(b));
    return data;
}

const RunBudget* currentBudget(const RunCondominium* c, const std::vector<RunBudget>& budgets)
{
    return c && c->exercicio ? budgets::DalOrcamento::budgetOf(budgets, c->exercicioText()) : nullptr;
}

// Why a condominium has nothing to bill on a month: it has no budget of its
// current exercise, or that budget's period leaves the month's issue date out.
QString withoutBudget(const RunBudget* budget, int lang)
{
    if (!budget)
        return texto(txt::OrcamentoInexistenteNesteExercicio, lang);
    return texto(txt::OMesEscolhidoNaoPertenceAo, lang)
        .replace(QLatin1String("<exercicio>"), budget->periodo)
        .replace(QLatin1String("<inicio>"), dates::format(budget->dtInicio))
        .replace(QLatin1String("<fim>"), dates::format(budget->dtFim));
}

// The exercise a month belongs to: the period of the first budget in force
// on its issue date, both ends included, or the year of that date.
QString exerciseOf(const std::vector<RunBudget>& budgets, const QDate& d)
{
    for (const RunBudget& b : budgets)
        if (b.inForce(d))
            return b.periodo;
    return QString::number(d.year());
}

// The budget of the exercise has not been launched into the quotas since
// its last change.
bool quotasNotLaunched(const std::vector<RunBudget>& budgets, const QString& periodo)
{
    const RunBudget* b = budgets::DalOrcamento::budgetOf(budgets, periodo);
    return b && !b->valLancado;
}

// The issue date of a condominium's month (the first of the month when the
// condominium does not exist).
QDate issueDateOf(const RunCondominium* c, int mes, int ano)
{
    return c ? c->issueDate(mes, ano) : periodic::issueDate(std::nullopt, mes, ano);
}

// What was billed of a condominium's month before: the budget or reserve
// fund of a budget, the insurance.
struct MonthRuns {
    std::vector<std::int64_t> budgets; // NProc of its budget and reserve-fund runs
    bool insurance = false;

    bool billed(std::int64_t codOrcamento) const
    {
        return std::find(budgets.begin(), budgets.end(), codOrcamento) != budgets.end();
    }
};

MonthRuns monthRuns(db::Database& db, const QString& cod, int mes, int ano)
{
    MonthRuns runs;
    db.forEach(QStringLiteral("SELECT TipoProc, NProc FROM TProcessamento WHERE Mes = ? AND Ano = ? AND CodCondominio = ?"),
               {mes, ano, cod}, [&runs](const db::Row& r) {
                   if (r.text(u"TipoProc") == QLatin1String("S"))
                       runs.insurance = true;
                   else if (!r.isNull(u"NProc"))
                       runs.budgets.push_back(r.integer(u"NProc"));
                   return true;
               });
    return runs;
}

const QString kFractionColumns =
    QStringLiteral("CodFraccao, CodZona, CodInquilino, CodProprietario, PercOrc_Prop, PercFr_Prop, PercSeg_Prop, QuotaOrc, "
                   "QuotaFR, QuotaSeg, PagaSegColect");

FractionRow fractionOf(const db::Row& r)
{
    return {r.text(u"CodFraccao"),
            r.integer(u"CodZona"),
            optionalKey(r[u"CodInquilino"]),
            optionalKey(r[u"CodProprietario"]),
            optionalMoney(r[u"PercOrc_Prop"]),
            optionalMoney(r[u"PercFr_Prop"]),
            optionalMoney(r[u"PercSeg_Prop"]),
            optionalMoney(r[u"QuotaOrc"]),
            optionalMoney(r[u"QuotaFR"]),
            optionalMoney(r[u"QuotaSeg"]),
            r.boolean(u"PagaSegColect")};
}

periodic::FractionQuotas quotasOf(const FractionRow& f)
{
    return {f.quotaOrc, f.quotaFR, f.percOrcProp, f.percFrProp};
}

// A zone of a budget (TOrcZona) and its month masks.
struct RunZone {
    std::int64_t codZona = 0;
    MonthMask mesesOrc;
    MonthMask mesesFR;
};

std::vector<RunZone> zonesOf(db::Database& db, std::int64_t codOrcamento)
{
    std::vector<RunZone> zones;
    db.forEach(QStringLiteral("SELECT CodZona, MesesOrc, MesesFR FROM TOrcZona WHERE CodOrcamento = ? ORDER BY CodOrcZona"),
               {codOrcamento}, [&zones](const db::Row& r) {
                   zones.push_back({r.integer(u"CodZona"), MonthMask::fromText(r.text(u"MesesOrc")),
                                    MonthMask::fromText(r.text(u"MesesFR"))});
                   return true;
               });
    return zones;
}

// The refusal of a fraction whose share cannot be valued.
QString unvaluedMessage(const UnvaluedShare& u, int languageOffset)
{
    return texto(u.textId, languageOffset)
        .replace(QLatin1String("<fraccao>"), u.codFraccao.trimmed())
        .replace(QLatin1String("<condominio>"), u.codCondominio);
}

// The user cancelled the run while it worked.
struct RunCancelled {};

// A check of the run refused it: its message, and where the window puts the
// focus.
struct RunRefusal {
    QString text;
    MessageKind kind = MessageKind::Warning;
    RunFocus focus = RunFocus::None;
};

// Every condominium the run bills has a budget of its current exercise in
// force on the month's issue date: the chosen one of an individual run
// (`code`), each marked one of a batch. The refusal naming the first without
// one; none when all have one.
std::optional<RunRefusal> withoutBudgetRefusal(const RunData& data, const RunRequest& request, const QString& code, int lang)
{
    if (request.mode == RunMode::Individual) {
        const RunCondominium* c = data.condominium(code);
        const RunBudget* budget = currentBudget(c, data.budgetsOf(code));
        if (!budget || !budget->inForce(issueDateOf(c, request.mes, request.ano)))
            return RunRefusal{texto(txt::NaoExistemValoresAProcessarNeste_11397, lang) + QLatin1Char('\n')
                                  + withoutBudget(budget, lang),
                              MessageKind::Warning, RunFocus::None};
        return std::nullopt;
    }
    for (const BatchRow& row : request.lote) {
        if (!row.marcado)
            continue;
        const QString cod = row.codigo.trimmed();
        const RunCondominium* c = data.condominium(cod);
        const RunBudget* budget = currentBudget(c, data.budgetsOf(cod));
        if (!budget || !budget->inForce(issueDateOf(c, request.mes, request.ano)))
            return RunRefusal{texto(txt::NaoExistemValoresAProcessarNeste_11396, lang) + QLatin1Char(' ') + cod
                                  + QStringLiteral(" - ") + row.nome.trimmed() + QStringLiteral(".\n")
                                  + withoutBudget(budget, lang) + QLatin1Char('\n') + texto(txt::PorFavorDesmarqueO, lang),
                              MessageKind::Information, RunFocus::None};
    }
    return std::nullopt;
}

// The state of one run from its transaction to its end.
class RunPass {
public:
    // `individualCode`: the chosen condominium of an individual run.
    RunPass(Session& session, InsuranceStep& insurance, const RunRequest& request, const SetupRow& setup,
            const QString& individualCode, RunData data, RunResult& result, const RunProgress& progress)
        : session_(session)
        , db_(session.db())
        , insurance_(insurance)
        , progress_(progress)
        , request_(request)
        , setup_(setup)
        , result_(result)
        , individual_(request.mode == RunMode::Individual)
        , mes_(request.mes)
        , ano_(request.ano)
        , lang_(session.languageOffset)
        , log_(session)
        , numbering_(db_, log_, session.userCode)
        , notices_(db_, numbering_, session.userCode)
        , context_(db_, notices_, mes_, ano_, lang_, result.estado)
        , individualCode_(individualCode)
        , data_(std::move(data))
    {
        log_.holdSwitch();
    }

    // The condominiums taken and the budgets to go through.
    void select();
    // The first fraction the run would be unable to value, read before the
    // transaction.
    std::optional<UnvaluedShare> firstUnvalued();
    // The transaction: both passes, the totals and the commit. A failure
    // closes the log entry and is thrown on; the transaction rolls back.
    void bill();
    // An individual run found its month processed and ended at once.
    bool endedEarly() const { return endedEarly_; }

private:
    bool marked(const QString& cod) const;
    void raise(int estado);
    void refuse(const QString& cod);
    BatchGridRow* gridRow(const QString& cod);
    // Whether the budget row is billed, and the issue date it is billed on.
    std::optional<QDate> billable(const RunBudget& b, bool applyChecks);
    void billBudget(const RunBudget& b, const RunCondominium& c);
    void billZone(const RunBudget& b, const RunCondominium& c, const RunZone& z, int monthIndex,
                  const std::vector<FractionRow>& fractions);
    // Whether the condominium's newest notice is dated after `d`: read once,
    // then kept as the run writes the condominium's notices.
    bool newerNotice(const QString& cod, const QDate& d);
    void written(const std::vector<Notice>& notices);
    // The rows the run holds, and what it read before, read and checked
    // again under them.
    void holdRows();
    void billInTransaction();
    // Everything the run writes, under the rows it holds.
    void billHeld();
    // One budget row of the selection; false when an individual run found
    // its month processed and ends (committing what came before) at once.
    bool billBudgetRow(const RunBudget& b);
    // The condominiums of the run in code order: each is billed whole (its
    // budgets, then its closing insurance pass) before the next.
    QStringList runOrder() const;
    bool inInsurancePass(const RunCondominium& c) const;
    void insurancePass(const RunCondominium& c);
    void step(int done, int total);
    std::optional<UnvaluedShare> firstUnvaluedInsurance();
    void endLog();

    Session& session_;
    db::Database& db_;
    InsuranceStep& insurance_;
    const RunProgress& progress_;
    const RunRequest& request_;
    const SetupRow& setup_;
    RunResult& result_;
    const bool individual_;
    const int mes_;
    const int ano_;
    const int lang_;
    WorkstationLog log_;
    DocumentNumbering numbering_;
    NoticeWriter notices_;
    RunContext context_;

    const QString individualCode_;
    RunData data_;
    QStringList selected_;           // the condominiums taken (individual: the chosen one), in code order
    std::vector<RunBudget> budgets_; // the budget selection
    QStringList refusedCodes_;
    std::map<QString, int> noticeCounts_;
    std::map<QString, QDate> newest_; // the issue date of each condominium's newest notice
    // The month's "O" and "F" processings of the budget being billed.
    std::optional<std::int64_t> codO_;
    std::optional<std::int64_t> codF_;
    Money totalOrcamento_;
    Money totalFundoReserva_;
    Money totalSeguro_;
    int numAvisos_ = 0;
    bool endedEarly_ = false;
};

bool RunPass::marked(const QString& cod) const
{
    for (const BatchRow& row : request_.lote)
        if (row.marcado && row.codigo.trimmed() == cod)
            return true;
    return false;
}

void RunPass::raise(int estado)
{
    if (estado == Processado || result_.estado != Processado)
        result_.estado = estado;
}

void RunPass::refuse(const QString& cod)
{
    if (refusedCodes_.contains(cod))
        return;
    refusedCodes_ << cod;
    result_.recusados.push_back({cod, texto(txt::DataDoAvisoInvalidaInferiorA, lang_)
                                          + texto(txt::OProcessamentoDoCondominioCondominioNao, lang_)
                                                .replace(QLatin1String("<condominio>"), cod)});
}

BatchGridRow* RunPass::gridRow(const QString& cod)
{
    for (BatchGridRow& row : result_.lote)
        if (row.codigo.trimmed() == cod)
            return &row;
    return nullptr;
}

void RunPass::select()
{
    selected_.clear();
    budgets_.clear();
    result_.lote.clear();
    if (individual_) {
        selected_ << individualCode_;
        const std::vector<RunBudget>& budgets = data_.budgetsOf(individualCode_);
        const QString periodo = exerciseOf(budgets, issueDateOf(data_.condominium(individualCode_), mes_, ano_));
        for (const RunBudget& b : budgets)
            if (b.periodo == periodo)
                budgets_.push_back(b);
        return;
    }
    for (const BatchRow& row : request_.lote) {
        const RunCondominium* c = data_.condominium(row.codigo);
        if (!row.marcado || !c || selected_.contains(row.codigo))
            continue;
        selected_ << row.codigo;
        BatchGridRow grid;
        grid.codigo = row.codigo;
        grid.emissao = c->issueDate(mes_, ano_);
        grid.vencimento = c->dueDate(mes_, ano_);
        result_.lote.push_back(grid);
    }
    selected_.sort();
    // The budgets that begin or end in the year.
    for (const QString& code : selected_)
        for (const RunBudget& b : data_.budgetsOf(code))
            if (b.dtInicio.year() == ano_ || b.dtFim.year() == ano_)
                budgets_.push_back(b);
}

std::optional<QDate> RunPass::billable(const RunBudget& b, bool applyChecks)
{
    const RunCondominium* c = data_.condominium(b.codCondominio);
    if (!c || !c->active() || !(individual_ || marked(b.codCondominio)))
        return std::nullopt;
    const QDate d = c->issueDate(mes_, ano_);
    if (!b.inForce(d))
        return std::nullopt;
    if (!applyChecks)
        return d;
    if (setup_.seqDtAviso() && newerNoticeThan(db_, b.codCondominio, d))
        return std::nullopt;
    if (monthRuns(db_, b.codCondominio, mes_, ano_).billed(b.codOrcamento))
        return std::nullopt;
    return d;
}

std::optional<UnvaluedShare> RunPass::firstUnvalued()
{
    // The few fractions that could not be valued, then whether the run
    // would bill them.
    std::map<std::int64_t, std::vector<std::pair<MonthMask, QString>>> candidates; // budget: mask, fraction
    db_.forEach(QStringLiteral("SELECT z.CodOrcamento, z.MesesOrc, f.CodFraccao FROM TOrcZona z "
                               "JOIN TOrcamento o ON o.CodOrcamento = z.CodOrcamento "
                               "JOIN TFraccao f ON f.CodZona = z.CodZona AND f.CodCondominio = o.CodCondominio "
                               "WHERE f.PercOrc_Prop IS NULL AND f.QuotaOrc <> 0 ORDER BY z.CodOrcZona, f.CodFraccao"),
                {}, [&candidates](const db::Row& r) {
                    candidates[r.integer(u"CodOrcamento")].push_back(
                        {MonthMask::fromText(r.text(u"MesesOrc")), r.text(u"CodFraccao")});
                    return true;
                });
    if (candidates.empty())
        return firstUnvaluedInsurance();
    for (const RunBudget& b : budgets_) {
        const auto found = candidates.find(b.codOrcamento);
        if (found == candidates.end() || !billable(b, true))
            continue;
        const RunCondominium& c = *data_.condominium(b.codCondominio);
        const int index = periodic::monthIndex(mes_, b.dtInicio);
        for (const auto& [mask, fraction] : found->second) {
            const MonthMask::Position p = mask.position(index);
            const bool texted
                = p.marked && !periodic::budgetMonthText(setup_.mensOrc(), c.pagOrcamento, p.rank, lang_).isEmpty();
            const periodic::FractionQuotas q{Money::fromUnits(1), std::nullopt, std::nullopt, std::nullopt};
            if (periodic::budgetUnvalued(q, texted ? p.months : 0))
                return UnvaluedShare{b.codCondominio, fraction, 0, txt::APercentagemDoProprietarioNoOrcamento};
        }
    }
    return firstUnvaluedInsurance();
}

std::optional<UnvaluedShare> RunPass::firstUnvaluedInsurance()
{
    for (const UnvaluedShare& u : insurance_.unvaluedFractions(db_, mes_)) {
        const RunCondominium* c = data_.condominium(u.codCondominio);
        if (!c || !inInsurancePass(*c))
            continue;
        // The closing pass hands in a fraction without notices of the month
        // (unless its condominium is refused for the date of its notices)...
        const bool noNotice = !db_.queryOne(QStringLiteral("SELECT CodAviso FROM TAviso WHERE CodCondominio = ? AND "
                                                           "CodFraccao = ? AND Mes = ? AND Ano = ?")
                                                + db_.dialect().limit(1),
                                            {u.codCondominio, u.codFraccao, QString::number(mes_), QString::number(ano_)});
        const QDate d = c->diaEmisAviso.value_or(0) > 0 ? c->issueDate(mes_, ano_) : QDate::currentDate();
        if (noNotice && !(setup_.seqDtAviso() && newerNoticeThan(db_, c->codigo, d)))
            return u;
        // ... and the budget pass every fraction of a zone that bills the month.
        for (const RunBudget& b : budgets_) {
            if (b.codCondominio != u.codCondominio || !billable(b, true))
                continue;
            const int index = periodic::monthIndex(mes_, b.dtInicio);
            for (const RunZone& z : zonesOf(db_, b.codOrcamento))
                if (z.codZona == u.codZona
                    && (z.mesesOrc.position(index).marked || z.mesesFR.position(index).marked))
                    return u;
        }
    }
    return std::nullopt;
}

bool RunPass::newerNotice(const QString& cod, const QDate& d)
{
    auto found = newest_.find(cod);
    if (found == newest_.end())
        found = newest_.emplace(cod, newestNoticeDate(db_, cod)).first;
    return found->second.isValid() && found->second > d;
}

void RunPass::written(const std::vector<Notice>& notices)
{
    // The notices are stored in the order written: the last of a
    // condominium is its newest.
    for (const Notice& n : notices)
        newest_[n.codCondominio] = n.dtEmissao;
}

void RunPass::billZone(const RunBudget& b, const RunCondominium& c, const RunZone& z, int monthIndex,
                       const std::vector<FractionRow>& condominiumFractions)
{
    const MonthMask::Position po = z.mesesOrc.position(monthIndex);
    const MonthMask::Position pf = z.mesesFR.position(monthIndex);
    if (!po.marked && !pf.marked)
        return;
    const QString textoOrcamento = po.marked ? periodic::budgetMonthText(setup_.mensOrc(), c.pagOrcamento, po.rank, lang_)
                                             : QString();
    const QString textoFR = pf.marked ? periodic::reserveFundMonthText(setup_.mensFR(), c.pagFR, pf.rank, lang_) : QString();

    // The month's processings of the budget, shared by its zones.
    auto processing = [&](TipoProcessamento tipo, const QString& typed, const QString& monthText) {
        const QString description = storedDescription(typed);
        Processing p;
        p.codCondominio = c.codigo;
        p.tipo = tipo;
        p.descricao = description.isEmpty() ? monthText : description;
        p.data = QDate::currentDate();
        p.mes = mes_;
        p.ano = ano_;
        p.exercicio = b.periodo;
        p.nProc = b.codOrcamento;
        raise(Processado);
        return insertProcessing(db_, p);
    };
    if (po.marked && !codO_)
        codO_ = processing(TipoProcessamento::Orcamento, request_.descricaoOrcamento, textoOrcamento);
    if (pf.marked && !codF_)
        codF_ = processing(TipoProcessamento::FundoReserva, request_.descricaoFundoReserva, textoFR);

    const QDate issue = c.issueDate(mes_, ano_);
    const QDate due = c.dueDate(mes_, ano_);
    std::vector<FractionRow> fractions;
    for (const FractionRow& f : condominiumFractions)
        if (f.codZona == z.codZona)
            fractions.push_back(f);
    const int budgetMonths = textoOrcamento.isEmpty() ? 0 : po.months;
    const int reserveMonths = textoFR.isEmpty() ? 0 : pf.months;
    for (const FractionRow& f : fractions) {
        raise(Processado);
        const periodic::FractionQuotas quotas = quotasOf(f);
        if (periodic::budgetUnvalued(quotas, budgetMonths))
            throw UnvaluedShare{c.codigo, f.codFraccao, f.codZona, txt::APercentagemDoProprietarioNoOrcamento};
        for (const periodic::Share& s : periodic::fractionShares(quotas, budgetMonths, reserveMonths)) {
            Notice n;
            n.codCondominio = c.codigo;
            n.codFraccao = f.codFraccao;
            n.codZona = z.codZona;
            n.codPagador = s.payer == periodic::Payer::Owner ? f.codProprietario : f.codInquilino;
            n.codProc = s.tipo == TipoProcessamento::Orcamento ? *codO_ : *codF_;
            n.tipo = s.tipo;
            n.dtEmissao = issue;
            n.dtVencimento = due;
            n.mes = mes_;
            n.ano = ano_;
            n.valor = s.valor;
            notices_.add(n);
        }
        insurance_.seguro(context_, {c.codigo, b.periodo, request_.descricaoSeguro.trimmed(), f});
    }
}

void RunPass::billBudget(const RunBudget& b, const RunCondominium& c)
{
    totalOrcamento_ = totalFundoReserva_ = totalSeguro_ = Money();
    codO_.reset();
    codF_.reset();
    const int index = periodic::monthIndex(mes_, b.dtInicio);
    // The condominium's fractions in one statement, handed to each zone.
    std::vector<FractionRow> fractions;
    db_.forEach(QStringLiteral("SELECT %1 FROM TFraccao WHERE CodCondominio = ? AND CodZona IS NOT NULL ORDER BY CodFraccao")
                    .arg(kFractionColumns),
                {c.codigo}, [&fractions](const db::Row& r) {
                    fractions.push_back(fractionOf(r));
                    return true;
                });
    for (const RunZone& z : zonesOf(db_, b.codOrcamento))
        billZone(b, c, z, index, fractions);
    const std::vector<Notice> notices = notices_.write();
    written(notices);
    for (const Notice& n : notices) {
        ++numAvisos_;
        switch (n.tipo) {
        case TipoProcessamento::Orcamento: totalOrcamento_ += n.valor; break;
        case TipoProcessamento::FundoReserva: totalFundoReserva_ += n.valor; break;
        case TipoProcessamento::Seguro: totalSeguro_ += n.valor; break;
        default: break;
        }
    }
}

void RunPass::bill()
{
    try {
        billInTransaction();
    } catch (const NumberingError&) {
        throw; // the log entry is closed already
    } catch (const UnvaluedShare&) {
        numbering_.closeBanner();
        throw;
    } catch (const RunCancelled&) {
        numbering_.closeBanner();
        throw;
    } catch (const RunRefusal&) {
        numbering_.closeBanner();
        throw;
    } catch (const std::exception& e) {
        numbering_.closeBanner(e);
        throw;
    }
}

void RunPass::holdRows()
{
    // The rows of the condominiums the run may bill stay held until the end,
    // in the one order of every writer: the condominiums in code order, their
    // counters rows, then the budgets billed. A second program billing the
    // same month then finds it processed, and a budget's deletion waits for
    // the run and finds its processings, or is refused after the lock wait.
    QStringList codes;
    if (individual_) {
        codes << individualCode_;
    } else {
        for (const BatchRow& row : request_.lote)
            if (row.marcado)
                codes << row.codigo;
    }
    codes = records::codeOrder(codes);
    records::holdCondominiumsAndCounters(db_, codes);

    // The checks before the transaction, again under the holds: another
    // program may have deactivated the condominium or deleted or moved its
    // budget since.
    if (individual_) {
        const CondominiumAcceptance chosen = acceptCondominium(db_, request_.condominio);
        if (chosen.refused())
            throw RunRefusal{texto(chosen.refusalText, lang_), MessageKind::Warning, RunFocus::Condominio};
    }
    data_ = readRunData(db_, individual_ ? individualCode_ : QString());
    if (const auto r = withoutBudgetRefusal(data_, request_, individualCode_, lang_))
        throw *r;
    select();

    std::vector<std::int64_t> keys;
    for (const RunBudget& b : budgets_)
        keys.push_back(b.codOrcamento);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    records::RowTable budgetRows;
    budgetRows.table = QStringLiteral("TOrcamento");
    budgetRows.keyColumn = QStringLiteral("CodOrcamento");
    for (const std::int64_t key : keys)
        if (!records::lockRow(db_, budgetRows, key))
            std::erase_if(budgets_, [key](const RunBudget& b) { return b.codOrcamento == key; });

    // Last, the payers the run's notices may name, each for its key: the
    // owners and tenants of the fractions of the condominiums held (which
    // stay as read while their condominiums are held). A payer's deletion
    // then waits for the run and finds its notices.
    std::vector<db::Value> payers;
    for (const QString& code : codes)
        db_.forEach(QStringLiteral("SELECT CodProprietario, CodInquilino FROM TFraccao WHERE CodCondominio = ?"), {code},
                    [&payers](const db::Row& r) {
                        payers.push_back(r[u"CodProprietario"]);
                        payers.push_back(r[u"CodInquilino"]);
                        return true;
                    });
    records::holdNamed(db_, records::NamedTable::payer(), payers);
}

void RunPass::billInTransaction()
{
    // The run goes through the writer of numbered documents: the right, one
    // transaction, the rows held in the one order with the checks made again
    // under them, then the processings and notices.
    const records::Result written = records::writeDocument(
        session_,
        {.rightsKey = QStringLiteral("Processamento"),
         .right = rights::Right::Inserir,
         .deniedText = txt::UtilizadorSemPermissaoParaEfectuar},
        {.hold =
             [this](records::DocumentContext&) {
                 holdRows();
                 return records::FirstAnswer();
             },
         .write =
             [this](records::DocumentContext&) {
                 billHeld();
                 return db::Value();
             }});
    if (!written.isDone())
        throw RunRefusal{texto(written.refusal.textId, lang_), MessageKind::Warning, RunFocus::None};
    endLog();
}

void RunPass::billHeld()
{
    if (!budgets_.empty())
        numbering_.runBanner(individual_ ? QStringLiteral("Processamento Individual") : QStringLiteral("Processamento em lote"));
    insurance_.begin(context_);

    const QStringList order = runOrder();
    const int total = int(order.size());
    step(0, total);
    int done = 0;
    for (const QString& cod : order) {
        for (const RunBudget& b : budgets_)
            if (b.codCondominio == cod && !billBudgetRow(b))
                return;
        if (const RunCondominium* c = data_.condominium(cod); c && inInsurancePass(*c))
            insurancePass(*c);
        step(++done, total);
    }
    actualizarValorProcessamentos(db_, mes_, ano_);
}

bool RunPass::billBudgetRow(const RunBudget& b)
{
    log_.escreveLog(QStringLiteral("Condominio: ") + b.codCondominio);
    const RunCondominium* c = data_.condominium(b.codCondominio);
    if (!c)
        return true;
    numAvisos_ = 0;
    const auto d = billable(b, false);
    if (!d)
        return true;
    if (setup_.seqDtAviso() && newerNotice(b.codCondominio, *d)) {
        refuse(b.codCondominio);
        raise(DataRecusada);
        return true;
    }
    const MonthRuns before = monthRuns(db_, b.codCondominio, mes_, ano_);
    if (before.billed(b.codOrcamento)) {
        raise(JaProcessado);
        if (individual_) {
            // What an earlier budget of the selection billed keeps its totals.
            actualizarValorProcessamentos(db_, mes_, ano_);
            result_.steps.push_back(RunStep::message(texto(txt::MesJaProcessadoParaEsteCondominio, lang_), MessageKind::Warning));
            endedEarly_ = true;
            return false;
        }
        return true;
    }
    if (before.insurance)
        raise(JaProcessado);
    billBudget(b, *c);
    if (BatchGridRow* row = gridRow(b.codCondominio)) {
        if (!totalOrcamento_.isZero())
            row->orcamento = totalOrcamento_;
        if (!totalFundoReserva_.isZero())
            row->fundoReserva = totalFundoReserva_;
        if (!totalSeguro_.isZero())
            row->seguro = totalSeguro_;
        noticeCounts_[b.codCondominio] += numAvisos_;
        row->avisos = noticeCounts_[b.codCondominio];
    }
    return true;
}

QStringList RunPass::runOrder() const
{
    QStringList order = selected_;
    for (const auto& [code, c] : data_.condominiums)
        if (inInsurancePass(c) && !order.contains(code))
            order << code;
    order.sort();
    return order;
}

void RunPass::step(int done, int total)
{
    if (progress_ && !progress_(done, total))
        throw RunCancelled{};
}

bool RunPass::inInsurancePass(const RunCondominium& c) const
{
    // An individual run's chosen condominium, or in a batch one a row of the
    // grid marks; never one that is not active.
    return c.active() && (individual_ ? selected_.contains(c.codigo) : marked(c.codigo));
}

void RunPass::insurancePass(const RunCondominium& c)
{
    if (refusedCodes_.contains(c.codigo))
        return;
    bool selected = individual_;
    if (marked(c.codigo)) {
        selected = true;
        // The insurance notices' own issue date (today when the condominium
        // names no issue day).
        const QDate d = c.diaEmisAviso.value_or(0) > 0 ? c.issueDate(mes_, ano_) : QDate::currentDate();
        if (setup_.seqDtAviso() && newerNotice(c.codigo, d)) {
            selected = false;
            refuse(c.codigo);
        }
    }
    if (!selected)
        return;
    std::vector<FractionRow> fractions;
    db_.forEach(QStringLiteral("SELECT %1 FROM TFraccao f WHERE f.CodCondominio = ? AND NOT EXISTS (SELECT 1 FROM TAviso a "
                               "WHERE a.CodCondominio = f.CodCondominio AND a.CodFraccao = f.CodFraccao AND a.Mes = ? "
                               "AND a.Ano = ?) ORDER BY f.CodFraccao")
                    .arg(kFractionColumns),
                {c.codigo, QString::number(mes_), QString::number(ano_)}, [&fractions](const db::Row& r) {
                    fractions.push_back(fractionOf(r));
                    return true;
                });
    for (const FractionRow& f : fractions)
        insurance_.seguro1(context_, {c.codigo, c.exercicioText(), request_.descricaoSeguro.trimmed(), f});
    Money total;
    const std::vector<Notice> notices = notices_.write();
    written(notices);
    for (const Notice& n : notices)
        if (n.tipo == TipoProcessamento::Seguro)
            total += n.valor;
    if (BatchGridRow* row = gridRow(c.codigo); row && !total.isZero())
        row->seguro = total + row->seguro.value_or(Money());
}

void RunPass::endLog()
{
    if (numbering_.bannerOpen())
        numbering_.closeBanner();
    else
        log_.escreveErroLog();
}

} // namespace

PeriodicRun::PeriodicRun(Session& session, InsuranceStep& insurance)
    : session_(session), insurance_(insurance)
{
}

RunResult PeriodicRun::run(const RunRequest& request, const AskUser& ask, const RunProgress& progress)
{
    db::Database& db = session_.db();
    const int lang = session_.languageOffset;
    RunResult result;
    auto refused = [&result](const QString& text, MessageKind kind, RunFocus focus) {
        result.outcome = RunOutcome::Refused;
        result.steps.push_back(RunStep::message(text, kind));
        result.focus = focus;
        return result;
    };
    const bool individual = request.mode == RunMode::Individual;

    // The user bills with the insert right on "Processamento".
    if (const records::Refusal r = rights::refusalWithout(session_, QStringLiteral("Processamento"), rights::Right::Inserir,
                                                          txt::UtilizadorSemPermissaoParaEfectuar))
        return refused(texto(r.textId, lang), MessageKind::Warning, RunFocus::None);

    // 1. The condominium of an individual run: an active one, however the
    // box names it.
    QString code;
    QString shownName;
    if (individual) {
        const CondominiumAcceptance condominio = acceptCondominium(db, request.condominio);
        if (condominio.blank())
            return refused(texto(txt::CondominioEDePreenchimentoObrigatorio, lang), MessageKind::Warning, RunFocus::Condominio);
        result.condominio = condominio;
        if (condominio.refused())
            return refused(texto(condominio.refusalText, lang), MessageKind::Warning, RunFocus::Condominio);
        code = condominio.codigo;
        shownName = condominio.item();
    }
    // 2. Month and year.
    if (request.mes < 1 || request.mes > 12 || request.ano < 1)
        return refused(texto(txt::MesEAnoSaoDePreenchimento, lang), MessageKind::Warning, RunFocus::Mes);
    // 3. The confirmation the settings ask for.
    const SetupRow setup = SetupRow::read(db);
    if (setup.confExec() && !ask({RunQuestion::Kind::Confirm, texto(txt::Confirma, lang)})) {
        result.outcome = RunOutcome::Cancelled;
        return result;
    }
    const QString notLaunchedText =
        texto(txt::OsValoresDoOrcamentoNaoForam, lang).replace(QLatin1String("<newline>"), QStringLiteral("\n"));
    RunData data = readRunData(db, individual ? code : QString());
    // 4. Individual: a budget of the current exercise covering the month,
    // and its quotas launched (or the user goes on regardless).
    if (individual) {
        if (const auto r = withoutBudgetRefusal(data, request, code, lang))
            return refused(r->text, r->kind, r->focus);
        const std::vector<RunBudget>& budgets = data.budgetsOf(code);
        const QDate d = issueDateOf(data.condominium(code), request.mes, request.ano);
        if (quotasNotLaunched(budgets, exerciseOf(budgets, d))
            && !ask({RunQuestion::Kind::QuotasNotLaunched, QString(notLaunchedText).replace(QLatin1String("<condominio>"), shownName)})) {
            result.outcome = RunOutcome::Cancelled;
            return result;
        }
    } else {
        // 5. Batch: every marked condominium has a budget covering the month.
        if (const auto r = withoutBudgetRefusal(data, request, code, lang))
            return refused(r->text, r->kind, r->focus);
        QString notLaunched;
        for (const BatchRow& row : request.lote) {
            if (!row.marcado)
                continue;
            const QString cod = row.codigo.trimmed();
            const std::vector<RunBudget>& budgets = data.budgetsOf(cod);
            if (quotasNotLaunched(budgets, exerciseOf(budgets, issueDateOf(data.condominium(cod), request.mes, request.ano))))
                notLaunched += QLatin1Char('\n') + cod;
        }
        if (!notLaunched.isEmpty()
            && !ask({RunQuestion::Kind::QuotasNotLaunched,
                     QString(notLaunchedText).replace(QLatin1String("<condominio>"), notLaunched + QLatin1Char('\n'))})) {
            result.outcome = RunOutcome::Cancelled;
            return result;
        }
    }

    RunPass pass(session_, insurance_, request, setup, code, std::move(data), result, progress);
    pass.select();
    // A budget or insurance quota that neither owner nor tenant can be
    // billed for stops the run before anything is written, naming the
    // fraction.
    if (const auto unvalued = pass.firstUnvalued())
        return refused(unvaluedMessage(*unvalued, lang), MessageKind::Warning, RunFocus::None);
    auto nothingStays = [&result] {
        result.estado = NadaProcessado;
        result.lote.clear();
        result.recusados.clear();
        result.steps.clear();
    };
    try {
        pass.bill();
    } catch (const UnvaluedShare& u) {
        // Changed by another program since the check above: nothing stays.
        nothingStays();
        return refused(unvaluedMessage(u, lang), MessageKind::Warning, RunFocus::None);
    } catch (const RunRefusal& r) {
        // A check repeated under the rows the run holds: another program
        // changed what it reads since the checks above.
        nothingStays();
        return refused(r.text, r.kind, r.focus);
    } catch (const RunCancelled&) {
        nothingStays();
        result.outcome = RunOutcome::Cancelled;
        result.steps.push_back(RunStep::message(texto(txt::ProcessamentoCanceladoNadaFoiGravado, lang), MessageKind::Information));
        return result;
    }
    result.outcome = RunOutcome::Done;
    if (pass.endedEarly())
        return result;
    Conclusion conclusion;
    conclusion.individual = individual;
    conclusion.codCondominio = code;
    conclusion.mes = request.mes;
    conclusion.ano = request.ano;
    conclusion.estado = result.estado;
    conclusion.refusals = !result.recusados.empty();
    conclusion.imprimir = request.imprimir;
    const std::vector<RunStep> steps = concluirProcessamento(db, conclusion, result.lote, lang);
    result.steps.insert(result.steps.end(), steps.begin(), steps.end());
    return result;
}

} // namespace lumiro::processing
