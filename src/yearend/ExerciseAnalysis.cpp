#include "ExerciseAnalysis.h"

#include "yearend/ExerciseReads.h"

#include "yearend/BalanceSheet.h"

#include "listings/Sums.h"
#include "processing/ProcessingRecords.h"

#include "core/CondominiumChoice.h"
#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/Texts.h"

#include <functional>
#include <map>
#include <set>
#include <tuple>

namespace lumiro::yearend {

namespace {
namespace FILE_LOCAL {

QString roundedSum(const QString& column)
{
    return listings::roundedSumSql(column, listings::Rounding::HalfEven);
}

const QString kReserva = processing::codigo(processing::TipoProcessamento::FundoReserva);

using Reads = ExerciseReads;

AnalysisRow amounts(const QString& rotulo, Money emitido, Money recebido, Money despesas, Money pagas)
{
    return {rotulo, {}, emitido, recebido, despesas, pagas, recebido - emitido};
}

AnalysisRow heading(const QString& titulo)
{
    return {{}, titulo, {}, {}, {}, {}, {}};
}

// The total of rows [from, to): each amount added (none as 0), the balance
// received less issued.
AnalysisRow total(const QString& titulo, const std::vector<AnalysisRow>& rows, std::size_t from)
{
    Money e, r, d, p;
    for (std::size_t i = from; i < rows.size(); ++i) {
        e += rows[i].emitido.value_or(Money());
        r += rows[i].recebido.value_or(Money());
        d += rows[i].despesas.value_or(Money());
        p += rows[i].pagas.value_or(Money());
    }
    AnalysisRow t = amounts({}, e, r, d, p);
    t.titulo = titulo;
    return t;
}

} // namespace FILE_LOCAL
} // namespace

bool exerciseRow(const AnalysisProcessing& p, int exercicio)
{
    using processing::TipoProcessamento;
    const std::optional<TipoProcessamento> tipo = processing::tipoProcessamento(p.tipo);
    return tipo
           && (*tipo == TipoProcessamento::Extraordinario || *tipo == TipoProcessamento::JurosMora
               || *tipo == TipoProcessamento::JurosCompensatorios || *tipo == TipoProcessamento::PenaPecuniaria)
           && p.exercicio == QString::number(exercicio);
}

bool multiYearRow(const AnalysisProcessing& p, int exercicio)
{
    return p.tipo == processing::codigo(processing::TipoProcessamento::Extraordinario) && p.pluriAnual
           && p.exercicio < QString::number(exercicio);
}

bool earlierCurrentManagement(const AnalysisProcessing& p, int exercicio, bool document)
{
    return !p.pluriAnual && !(document && exerciseRow(p, exercicio));
}

AdvancePayments advancePayments(db::Database& db, const QString& codCondominio, const ReportPeriod& period)
{
    AdvancePayments a;
    db.forEach(QStringLiteral("SELECT a.TipoProc, %1 AS soma FROM TLinhasRecibo l "
                              "INNER JOIN TRecibo rc ON rc.CodRecibo = l.CodRecibo "
                              "INNER JOIN TAviso a ON a.CodAviso = l.CodDoc "
                              "WHERE rc.CodCondominio = ? AND l.TipoDoc = ? AND rc.Data >= ? AND rc.Data <= ? "
                              "AND a.DtEmissao > ? GROUP BY a.TipoProc")
                   .arg(FILE_LOCAL::roundedSum(QStringLiteral("l.Valor"))),
               {codCondominio, QStringLiteral("A"), period.start, period.end, period.end}, [&](const db::Row& r) {
                   (r.at(0).toText().trimmed() == FILE_LOCAL::kReserva ? a.fundoReserva : a.corrente) += r.at(1).toMoney();
                   return true;
               });
    return a;
}

Reading<ExerciseAnalysis> exerciseAnalysis(db::Database& db, const QString& codCondominio, int exercicio,
                                           const std::optional<QDate>& ate, int languageOffset)
{
    using namespace FILE_LOCAL;
    const Reading<ReportPeriod> period =
        reportPeriod(db, codCondominio, exercicio, ate, ReportPeriod{QDate(1900, 1, 1), QDate(2100, 12, 31)});
    if (!period)
        return Reading<ExerciseAnalysis>::refused(period.refusal());
    ExerciseAnalysis out;
    out.period = period.value();
    const Reads r = readExercise(db, codCondominio, out.period);
    const AdvancePayments advance = advancePayments(db, codCondominio, out.period);
    const auto t = [languageOffset](int id) { return texto(id, languageOffset); };
    const QString& F = kReserva;
    std::vector<AnalysisRow>& rows = out.rows;
    Money caixaAno;   // the year's cash of current management

    // The exercise block.
    rows.push_back(heading(t(txt::Exercicio)));
    const std::size_t exercise = rows.size();
    using processing::TipoProcessamento;
    for (const TipoProcessamento k : {TipoProcessamento::Orcamento, TipoProcessamento::FundoReserva, TipoProcessamento::Seguro}) {
        const QString K = processing::codigo(k);
        const Money emitido = sumIf(r.avisos, [&](const QString& tipo, std::int64_t, int em) { return tipo == K && em == Periodo; })
                              + sumIf(r.documentos, [&](bool rec, const QString& tipo, std::int64_t, int d, int) {
                                    return rec && tipo == K && d == Periodo;
                                });
        const Money recebido =
            sumIf(r.linhas, [&](const QString& tipo, std::int64_t, int em, int rc) { return tipo == K && em == Periodo && rc == Periodo; })
            + sumIf(r.documentos,
                    [&](bool rec, const QString& tipo, std::int64_t, int d, int p) { return rec && tipo == K && d == Periodo && p == Periodo; });
        const Money despesas = sumIf(r.documentos, [&](bool rec, const QString& tipo, std::int64_t, int d, int) {
            return !rec && tipo == K && d == Periodo;
        });
        const Money pagas = sumIf(r.documentos, [&](bool rec, const QString& tipo, std::int64_t, int d, int p) {
            return !rec && tipo == K && d == Periodo && p == Periodo;
        });
        const int label = k == TipoProcessamento::Orcamento ? txt::Orcamento : k == TipoProcessamento::FundoReserva ? txt::FundoDeReserva : txt::Seguro;
        rows.push_back(amounts(t(label), emitido, recebido, despesas, pagas));
        if (k != TipoProcessamento::FundoReserva)
            caixaAno += recebido - pagas;
    }
    for (const AnalysisProcessing& p : r.processamentos) {
        if (!exerciseRow(p, exercicio))
            continue;
        const std::int64_t P = p.codigo;
        const Money emitido = sumIf(r.avisos, [&](const QString&, std::int64_t proc, int em) { return proc == P && em == Periodo; })
                              + sumIf(r.documentos, [&](bool rec, const QString&, std::int64_t proc, int d, int) {
                                    return rec && proc == P && d == Periodo;
                                });
        const Money recebido =
            sumIf(r.linhas, [&](const QString&, std::int64_t proc, int em, int rc) { return proc == P && em == Periodo && rc == Periodo; })
            + sumIf(r.documentos, [&](bool rec, const QString&, std::int64_t proc, int, int pg) { return rec && proc == P && pg == Periodo; });
        const Money despesas = sumIf(r.documentos, [&](bool rec, const QString&, std::int64_t proc, int d, int) {
            return !rec && proc == P && d == Periodo;
        });
        const Money pagas = sumIf(r.documentos, [&](bool rec, const QString&, std::int64_t proc, int, int pg) {
            return !rec && proc == P && pg == Periodo;
        });
        rows.push_back(amounts(p.descricao, emitido, recebido, despesas, pagas));
        caixaAno += recebido - pagas;
    }
    const Money creditos = r.creditos.contains(Periodo) ? r.creditos.at(Periodo) : Money();
    rows.push_back(amounts(t(txt::CreditosDisponiveis), Money(), creditos, Money(), Money()));
    const Money aplicados = r.linhasCredito.contains(Periodo) ? r.linhasCredito.at(Periodo) : Money();
    rows.push_back(amounts(t(txt::CreditosAplicados), Money(), Money() - aplicados, Money(), Money()));
    caixaAno += creditos - aplicados;
    rows.push_back(amounts(t(txt::PagamentosAdiantados), Money(), advance.total(), Money(), Money()));
    caixaAno += advance.corrente;
    rows.push_back(total(t(txt::Total), rows, exercise));

    // The earlier exercises: what was still open at the start.
    rows.push_back(heading(t(txt::ExerciciosAnteriores)));
    const std::size_t earlier = rows.size();
    std::map<std::int64_t, const AnalysisProcessing*> byCode;
    for (const AnalysisProcessing& p : r.processamentos)
        byCode[p.codigo] = &p;
    // Current management: every kind but the reserve fund, of processings
    // that are not multi-year.
    const auto current = [&](const QString& tipo, std::int64_t proc, bool document) {
        const auto it = byCode.find(proc);
        return tipo != F && it != byCode.end() && earlierCurrentManagement(*it->second, exercicio, document);
    };
    const auto reserve = [&](const QString& tipo, std::int64_t) { return tipo == F; };
    const auto earlierRow = [&](const QString& label, auto notices, auto documents) {
        const Money emitido =
            sumIf(r.avisos, [&](const QString& tipo, std::int64_t proc, int em) { return notices(tipo, proc) && em == Antes; })
            - sumIf(r.linhas, [&](const QString& tipo, std::int64_t proc, int em, int rc) {
                  return notices(tipo, proc) && (em == Antes || !documents.pairedIssue) && rc == Antes;
              })
            + sumIf(r.documentos, [&](bool rec, const QString& tipo, std::int64_t proc, int d, int p) {
                  return rec && documents.of(tipo, proc) && d == Antes && p != Antes;
              });
        const Money recebido =
            sumIf(r.linhas, [&](const QString& tipo, std::int64_t proc, int em, int rc) {
                return notices(tipo, proc) && em == Antes && rc == Periodo;
            })
            + sumIf(r.documentos, [&](bool rec, const QString& tipo, std::int64_t proc, int d, int p) {
                  return rec && documents.of(tipo, proc) && d == Antes && p == Periodo;
              });
        const Money despesas = sumIf(r.documentos, [&](bool rec, const QString& tipo, std::int64_t proc, int d, int p) {
            return !rec && documents.of(tipo, proc) && d == Antes && p != Antes;
        });
        const Money pagas = sumIf(r.documentos, [&](bool rec, const QString& tipo, std::int64_t proc, int d, int p) {
            return !rec && documents.of(tipo, proc) && d == Antes && p == Periodo;
        });
        rows.push_back(amounts(label, emitido, recebido, despesas, pagas));
        return recebido - pagas;
    };
    struct Documents {
        std::function<bool(const QString&, std::int64_t)> of;
        bool pairedIssue;   // receipt lines before the start only of notices issued before it
    };
    caixaAno += earlierRow(t(txt::GestaoCorrente_11071), [&](const QString& tipo, std::int64_t proc) { return current(tipo, proc, false); },
                           Documents{[&](const QString& tipo, std::int64_t proc) { return current(tipo, proc, true); }, false});
    earlierRow(t(txt::FundoDeReserva), reserve, Documents{reserve, false});
    for (const AnalysisProcessing& p : r.processamentos) {
        if (!multiYearRow(p, exercicio))
            continue;
        const auto own = [&p](const QString&, std::int64_t proc) { return proc == p.codigo; };
        caixaAno += earlierRow(p.descricao, own, Documents{own, true});
    }
    const Money disponivel = (r.creditos.contains(Antes) ? r.creditos.at(Antes) : Money())
                             - (r.linhasCredito.contains(Antes) ? r.linhasCredito.at(Antes) : Money());
    rows.push_back({t(txt::CreditosDisponiveis), {}, Money() - disponivel, std::nullopt, std::nullopt, std::nullopt, disponivel});
    rows.push_back(total(t(txt::Total), rows, earlier));

    // The cash and economic analysis.
    const auto notF = [&](const QString& tipo) { return tipo != F; };
    const auto isF = [&](const QString& tipo) { return tipo == F; };
    const auto cash = [&](auto kind, int when) {
        return sumIf(r.linhas, [&](const QString& tipo, std::int64_t, int, int rc) { return kind(tipo) && rc == when; })
               - sumIf(r.documentos, [&](bool rec, const QString& tipo, std::int64_t, int, int p) { return !rec && kind(tipo) && p == when; })
               + sumIf(r.documentos, [&](bool rec, const QString& tipo, std::int64_t, int, int p) { return rec && kind(tipo) && p == when; });
    };
    const auto economic = [&](auto kind, int when) {
        return sumIf(r.avisos, [&](const QString& tipo, std::int64_t, int em) { return kind(tipo) && em == when; })
               - sumIf(r.documentos, [&](bool rec, const QString& tipo, std::int64_t, int d, int) { return !rec && kind(tipo) && d == when; })
               + sumIf(r.documentos, [&](bool rec, const QString& tipo, std::int64_t, int d, int) { return rec && kind(tipo) && d == when; });
    };
    AnalysisFigures& f = out.figures;
    f.caixaCorrente.inicial = r.saldoInicial + cash(notF, Antes) + disponivel;
    f.caixaCorrente.exercicio = caixaAno;
    f.caixaFR.inicial = r.saldoInicialFR + cash(isF, Antes);
    f.caixaFR.exercicio = cash(isF, Periodo);
    f.economicoCorrente = {r.saldoInicial + economic(notF, Antes), economic(notF, Periodo)};
    f.economicoFR = {r.saldoInicialFR + economic(isF, Antes), economic(isF, Periodo)};
    return out;
}


namespace {
namespace FILE_LOCAL {

const QStringList kColumns = {QStringLiteral("Campo1"), QStringLiteral("Campo2"), QStringLiteral("Campo3"),
                              QStringLiteral("Campo4"), QStringLiteral("Campo5"), QStringLiteral("Campo6"),
                              QStringLiteral("Campo7")};

db::Value amount(const std::optional<Money>& m)
{
    return m ? db::Value(*m) : db::Value();
}

// The table from the rows read back, and the balance rows of analysis (2).
report::Values layOut(const std::vector<db::Row>& tabela1, const std::vector<db::Row>& criterios)
{
    report::Values v;
    for (const db::Row& r : tabela1) {
        report::Values& row = v.append(QStringLiteral("linhas"));
        row.set(QStringLiteral("rotulo"), r.text(u"Campo1"));
        row.set(QStringLiteral("titulo"), r.text(u"Campo2"));
        row.set(QStringLiteral("destaque"), !r.text(u"Campo2").isEmpty());
        for (const auto& [column, name] : {std::pair{u"Campo3", "emitido"}, std::pair{u"Campo4", "recebido"},
                                           std::pair{u"Campo5", "despesas"}, std::pair{u"Campo6", "pagas"},
                                           std::pair{u"Campo7", "saldo"}}) {
            if (r.isNull(column))
                row.set(QString::fromLatin1(name), QString());
            else
                row.set(QString::fromLatin1(name), r.money(column));
        }
    }
    for (const db::Row& r : criterios) {
        report::Values& row = v.append(QStringLiteral("balanco"));
        row.set(QStringLiteral("rotulo"), r.text(u"Campo2"));
        row.set(QStringLiteral("valor"), r.money(u"Campo6"));
    }
    v.set(QStringLiteral("temBalanco"), !criterios.empty());
    return v;
}

} // namespace FILE_LOCAL
} // namespace

listings::ListingOutcome analysisListing(db::Database& db, const AnalysisRequest& request,
                                         const listings::ListingContext& context)
{
    const auto accepted = exerciseCondominium(db, request.condominio, request.exercicio);
    if (const auto* refusal = std::get_if<listings::Refusal>(&accepted))
        return *refusal;
    const CondominiumAcceptance& condominium = std::get<CondominiumAcceptance>(accepted);
    const int lang = context.languageOffset;
    const Reading<ExerciseAnalysis> read = exerciseAnalysis(db, condominium.codigo, request.exercicio, request.ate, lang);
    if (!read)
        return periodRefusal(read.refusal());
    const ExerciseAnalysis& a = read.value();

    listings::ListingReport report;
    report.number = request.comBalanco ? 54 : 2;
    report.captionText = txt::AnaliseDoExercicio_10231;
    report.tabela1.columns = FILE_LOCAL::kColumns;
    for (const AnalysisRow& r : a.rows)
        report.tabela1.add({r.rotulo, r.titulo, FILE_LOCAL::amount(r.emitido), FILE_LOCAL::amount(r.recebido),
                            FILE_LOCAL::amount(r.despesas), FILE_LOCAL::amount(r.pagas), FILE_LOCAL::amount(r.saldo)});
    if (request.comBalanco)
        preencheBalancoAnalise(db, condominium.codigo, a.period.end, lang, report.criterios);

    report::Values& v = report.values;
    v.set(QStringLiteral("condominio"), condominium.nome);
    // The title's years of the period: the budget's start and the end box or
    // the budget's end.
    v.set(QStringLiteral("tituloRelatorio"),
          reportTitle(request.titulo, texto(txt::AnaliseDoExercicioDe, lang), texto(txt::AnaliseDoExercicio_12404, lang),
                      request.exercicio, a.period.start, a.period.end));
    v.set(QStringLiteral("periodo"), periodText(a.period.start, a.period.end, lang));
    v.set(QStringLiteral("analCaixa"), request.analiseCaixa);
    v.set(QStringLiteral("analEcon"), request.analiseEcon);
    const AnalysisFigures& f = a.figures;
    const Position total{f.caixaCorrente.inicial + f.caixaFR.inicial, f.caixaCorrente.exercicio + f.caixaFR.exercicio};
    const Position totalE{f.economicoCorrente.inicial + f.economicoFR.inicial,
                          f.economicoCorrente.exercicio + f.economicoFR.exercicio};
    const std::pair<const char*, Money> figures[] = {
        {"SaldoInicialCorrente", f.caixaCorrente.inicial},
        {"SaldoInicialFR", f.caixaFR.inicial},
        {"SaldoAnoCorrente", f.caixaCorrente.exercicio},
        {"SaldoAnoFR", f.caixaFR.exercicio},
        {"SaldoFinalCorrente", f.caixaCorrente.fim()},
        {"SaldoFinalFR", f.caixaFR.fim()},
        {"TotalSaldoInicial", total.inicial},
        {"TotalSaldoAno", total.exercicio},
        {"TotalSaldoFinal", total.fim()},
        {"SaldoInicialECorrente", f.economicoCorrente.inicial},
        {"SaldoExercicioECorrente", f.economicoCorrente.exercicio},
        {"SaldoInicialEFR", f.economicoFR.inicial},
        {"SaldoExercicioEFR", f.economicoFR.exercicio},
        {"SaldoFinalECorrente", f.economicoCorrente.fim()},
        {"SaldoFinalEFR", f.economicoFR.fim()},
        {"TotalSaldoInicialE", totalE.inicial},
        {"TotalSaldoAnoE", totalE.exercicio},
        {"TotalSaldoFinalE", totalE.fim()},
    };
    for (const auto& [name, value] : figures)
        v.set(QString::fromLatin1(name), formatarValor(value));
    report.layout = FILE_LOCAL::layOut;
    return report;
}

void registerAnalysisReports(report::ReportRegistry& registry)
{
    using Request = AnalysisRequest;
    const auto fields = [] {
        report::OptionFields<Request> f = exerciseOptions<Request>();
        f.field("analiseCaixa", &Request::analiseCaixa)
            .field("analiseEcon", &Request::analiseEcon);
        return f;
    };
    for (const bool comBalanco : {false, true})
        listings::registerListing<Request>(
            registry, report::ReportNumber<Request>{comBalanco ? 54 : 2},
            [comBalanco](db::Database& db, const Request& request, const listings::ListingContext& context) {
                Request own = request;
                own.comBalanco = comBalanco;
                return analysisListing(db, own, context);
            },
            fields());
}

} // namespace lumiro::yearend
