#include "Results.h"

#include "yearend/ExerciseAnalysis.h"
#include "yearend/ExerciseReads.h"

#include "processing/ProcessingRecords.h"

#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::yearend {

namespace {
namespace FILE_LOCAL {

using processing::TipoProcessamento;

const QString kOrcamento = processing::codigo(TipoProcessamento::Orcamento);
const QString kReserva = processing::codigo(TipoProcessamento::FundoReserva);
const QString kSeguro = processing::codigo(TipoProcessamento::Seguro);

ResultRow row(int kind, const QString& rotulo, std::optional<Money> valor, const QString& fundo = {})
{
    ResultRow r;
    r.kind = kind;
    r.rotulo = rotulo;
    r.valor = valor;
    r.fundo = fundo;
    return r;
}

} // namespace FILE_LOCAL
} // namespace

Reading<Results> results(db::Database& db, const QString& codCondominio, int exercicio, const std::optional<QDate>& ate,
                         int languageOffset)
{
    using namespace FILE_LOCAL;
    const Reading<ReportPeriod> period =
        reportPeriod(db, codCondominio, exercicio, ate, ReportPeriod{QDate(1900, 1, 1), QDate(2100, 12, 31)});
    if (!period)
        return Reading<Results>::refused(period.refusal());
    Results out;
    out.period = period.value();
    const ExerciseReads r = readExercise(db, codCondominio, out.period);
    const AdvancePayments advance = advancePayments(r);
    const auto t = [languageOffset](int id) { return texto(id, languageOffset); };
    std::vector<ResultRow>& rows = out.rows;
    Money& result = out.resultado;

    // Receipts of notices of a kind (empty: any) or of a processing (0: any),
    // by the notice's issue and the receipt's date.
    const auto received = [&](const QString& tipo, std::int64_t proc, int emissao, int recibo) {
        return sumOfGroups(r.linhas, [&](const QString& k, std::int64_t p, int em, int rc) {
            return (tipo.isEmpty() || k == tipo) && (proc == 0 || p == proc) && em == emissao && rc == recibo;
        });
    };
    // Expenses (or revenues) of a kind whose document and payment fall in
    // the given spans (-1: any).
    const auto documents = [&](bool revenue, auto ofKind, int data, int pago) {
        return sumIf(r.documentos, [&](bool e, const QString& k, std::int64_t p, int d, int pg) {
            return e == revenue && ofKind(k, p) && (data < 0 || d == data) && (pago < 0 || pg == pago);
        });
    };
    const auto is = [](const QString& tipo) { return [tipo](const QString& k, std::int64_t) { return k == tipo; }; };
    const auto notReserve = [&](const QString& k, std::int64_t) { return k != kReserva; };
    const auto reserve = is(kReserva);

    // The income of the period: the budget's, the reserve fund's and the
    // insurance's notices issued and paid in it.
    const std::optional<Money> orcamento = received(kOrcamento, 0, Periodo, Periodo);
    rows.push_back(row(kind::Receita, t(txt::Orcamento), orcamento, kOrcamento));
    result += orcamento.value_or(Money());
    // Paid in advance: notices issued after the end. Those of every kind
    // but the reserve fund are income of the current management.
    result += advance.corrente;
    result += documents(true, notReserve, Periodo, Periodo);
    result -= documents(false, is(kOrcamento), Periodo, Periodo);
    if (const std::optional<Money> fr = received(kReserva, 0, Periodo, Periodo))
        rows.push_back(row(kind::Receita, t(txt::FundoDeReserva), fr, kReserva));
    const std::optional<Money> seguro = received(kSeguro, 0, Periodo, Periodo);
    if (seguro)
        rows.push_back(row(kind::Receita, t(txt::Seguro), seguro));
    result += seguro.value_or(Money());
    result -= documents(false, is(kSeguro), Periodo, Periodo);
    // The extraordinary, interest and penalty processings of the exercise:
    // what their notices of the period brought in, less every expense of
    // theirs paid in it, whatever its date.
    for (const AnalysisProcessing& p : r.processamentos) {
        if (!exerciseRow(p, exercicio))
            continue;
        const std::optional<Money> recebido = received({}, p.codigo, Periodo, Periodo);
        if (recebido)
            rows.push_back(row(kind::Receita, p.descricao, recebido));
        result += recebido.value_or(Money());
        result -= documents(false, [&](const QString&, std::int64_t proc) { return proc == p.codigo; }, -1, Periodo);
    }
    const std::optional<Money> creditos = groupOf(r.creditos, Periodo);
    if (creditos)
        rows.push_back(row(kind::Receita, t(txt::CreditosDisponiveis), creditos));
    result += creditos.value_or(Money());
    const std::optional<Money> usados = groupOf(r.linhasCredito, Periodo);
    if (usados)
        rows.push_back(row(kind::Receita, t(txt::CreditosUtilizados), Money() - *usados));
    result -= usados.value_or(Money());

    // Debts of earlier exercises collected in the period. The current
    // management's are those of processings that are not multi-year; an
    // expense of a processing of the exercise counts above, with its
    // processing, never here too.
    const auto earlier = [&](bool document) {
        return [&r, exercicio, document](const QString& k, std::int64_t proc) {
            const AnalysisProcessing* p = r.processamento(proc);
            return k != kReserva && p && earlierCurrentManagement(*p, exercicio, document);
        };
    };
    const Money anteriores = sumIf(r.linhas, [&](const QString& k, std::int64_t proc, int em, int rc) {
        return earlier(false)(k, proc) && em == Antes && rc == Periodo;
    });
    if (anteriores != Money())
        rows.push_back(row(kind::Anteriores, t(txt::GestaoCorrente_11071), anteriores));
    result += anteriores;
    result -= documents(false, earlier(true), Antes, Periodo);
    // Revenues of processings of the exercise are not counted with their
    // processing: every earlier revenue that is not multi-year counts here.
    result += documents(true, earlier(false), Antes, Periodo);
    const Money anterioresFR = received(kReserva, 0, Antes, Periodo).value_or(Money());
    if (anterioresFR != Money())
        rows.push_back(row(kind::Anteriores, t(txt::FundoDeReserva), anterioresFR));
    if (const std::optional<Money> v = sumOfGroups(r.documentos, [&](bool e, const QString& k, std::int64_t, int d, int pg) {
            return e && k == kReserva && d == Antes && pg == Periodo;
        }))
        rows.push_back(row(kind::AnterioresFR, t(txt::FundoDeReserva), v));
    // The multi-year processings of earlier exercises, each on its own.
    for (const AnalysisProcessing& p : r.processamentos) {
        if (!multiYearRow(p, exercicio))
            continue;
        const auto own = [&p](const QString&, std::int64_t proc) { return proc == p.codigo; };
        ResultRow m = row(kind::Anteriores, p.descricao, received({}, p.codigo, Antes, Periodo).value_or(Money()));
        const Money emitido = sumIf(r.avisos, [&](const QString&, std::int64_t proc, int em) { return proc == p.codigo && em == Antes; });
        m.divida = emitido - received({}, p.codigo, Antes, Antes).value_or(Money());
        m.despesasPorPagar = documents(false, own, Antes, -1) - documents(false, own, Antes, Antes);
        m.despesasPagas = documents(false, own, Antes, Periodo);
        m.emAberto = *m.divida - *m.valor;
        result += *m.valor;
        result -= *m.despesasPagas;
        rows.push_back(m);
    }

    // The balances: at the start, what every receipt, credit and document
    // before it left; at the end, the current management by the result of
    // the period and the reserve fund by everything of its own paid in it.
    const auto beforeOrIn = [&](auto ofKind, int when) {
        return sumIf(r.linhas, [&](const QString& k, std::int64_t p, int, int rc) { return ofKind(k, p) && rc == when; })
               - documents(false, ofKind, -1, when) + documents(true, ofKind, -1, when);
    };
    const Money inicialCorrente = r.saldoInicial + beforeOrIn(notReserve, Antes) - inSpan(r.linhasCredito, Antes)
                                  + inSpan(r.creditos, Antes);
    const Money inicialFR = r.saldoInicialFR + beforeOrIn(reserve, Antes);
    rows.push_back(row(kind::SaldoInicialCorrente, t(txt::GestaoCorrente_11071), inicialCorrente));
    rows.push_back(row(kind::SaldoInicialFR, t(txt::FundoDeReserva), inicialFR));
    rows.push_back(row(kind::SaldoFinalCorrente, t(txt::GestaoCorrente_11071), inicialCorrente + result));
    rows.push_back(row(kind::SaldoFinalFR, t(txt::FundoDeReserva), inicialFR + beforeOrIn(reserve, Periodo)));
    rows.push_back(row(kind::Receita, t(txt::PagamentosAdiantados), advance.total()));
    return out;
}

} // namespace lumiro::yearend
