/*
 * Builds a condominium's exercise analysis for a report period, plus the listings that print it as
 * report 2 (alone or by zones) and report 54 (with balance rows). The analysis covers what each
 * kind and processing issued, received, spent and paid, what earlier exercises still had open at
 * the start, and the cash and economic positions. analysisPeriod fixes the period, and
 * readExercise or readExerciseByZone reads its documents once. analysisTable turns those reads
 * into rows and the year's current cash, and analysisFigures or zoneFigures derives the positions
 * from the same reads. The listings write the rows to Tabela1 and criterios, and their layout
 * functions read them back into report values. Every read day is classed as Antes, Periodo or
 * Depois against the period.
 */
#include "ExerciseAnalysis.h"

#include "yearend/ExerciseReads.h"

#include "yearend/BalanceSheet.h"

#include "listings/Sums.h"
#include "budgets/BudgetView.h"
#include "processing/ProcessingRecords.h"

#include "core/CondominiumChoice.h"
#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/TextCompare.h"
#include "core/Texts.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <tuple>

namespace lumiro::yearend {

namespace {
namespace FILE_LOCAL {

// The reserve fund's processing code, which splits every sum into the reserve fund and everything
// else. advancePayments compares it with the type trimmed; cashOf, economicOf and analysisTable
// compare it with the type as read.
const QString kReserva = processing::codigo(processing::TipoProcessamento::FundoReserva);

using Reads = ExerciseReads;

// A row of amounts with no title. Its balance is received less issued, e.g. issued 100 and
// received 80 give -20.
AnalysisRow amounts(const QString& rotulo, Money emitido, Money recebido, Money despesas, Money pagas)
{
    return {rotulo, {}, emitido, recebido, despesas, pagas, recebido - emitido};
}

// A title row: every amount is empty, so setAmounts prints blanks, and layOut marks it as
// highlighted because its title is not empty.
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
    // The balance is worked out again from the summed received and issued, not added up from the
    // rows' own balances.
    AnalysisRow t = amounts({}, e, r, d, p);
    t.titulo = titulo;
    return t;
}

} // namespace FILE_LOCAL
} // namespace

// True for a processing of the extraordinary, late interest, compensatory interest or pecuniary
// penalty kinds whose exercise text equals the year. An unknown type code gives false. Each of
// these gets its own row in the exercise block.
bool exerciseRow(const AnalysisProcessing& p, int exercicio)
{
    using processing::TipoProcessamento;
    const std::optional<TipoProcessamento> tipo = processing::tipoProcessamento(p.tipo);
    return tipo
           && (*tipo == TipoProcessamento::Extraordinario || *tipo == TipoProcessamento::JurosMora
               || *tipo == TipoProcessamento::JurosCompensatorios || *tipo == TipoProcessamento::PenaPecuniaria)
           && p.exercicio == QString::number(exercicio);
}

// An extraordinary multi-year processing of an earlier exercise. The exercises compare as text,
// e.g. "2023" comes before "2024".
bool multiYearRow(const AnalysisProcessing& p, int exercicio)
{
    return p.tipo == processing::codigo(processing::TipoProcessamento::Extraordinario) && p.pluriAnual
           && p.exercicio < QString::number(exercicio);
}

// Whether a processing counts in the earlier current-management row. Multi-year ones never do,
// since they get rows of their own. For documents, this year's exercise processings are left out
// as well, because the exercise block shows them; notices are not filtered that way.
bool earlierCurrentManagement(const AnalysisProcessing& p, int exercicio, bool document)
{
    return !p.pluriAnual && !(document && exerciseRow(p, exercicio));
}

// Payments made ahead: receipt lines collected in the period for notices issued after it. They are
// split by trimmed type into the reserve fund and the rest. E.g. a budget notice issued after the
// end but paid in the period adds to corrente.
AdvancePayments advancePayments(const ExerciseReads& r)
{
    AdvancePayments a;
    for (const auto& [key, value] : r.linhas) {
        const auto& [tipo, proc, emissao, recibo] = key;
        if (emissao == Depois && recibo == Periodo)
            (tipo.trimmed() == FILE_LOCAL::kReserva ? a.fundoReserva : a.corrente) += value;
    }
    return a;
}

namespace {
namespace FILE_LOCAL {

// The credits still open at the start.
Money openCredits(const ExerciseReads& r)
{
    // E.g. credits of 120 given before the start, 70 of them applied before it, leave 50 open.
    return inSpan(r.creditos, Antes) - inSpan(r.linhasCredito, Antes);
}

// Received less paid (revenues received adding) in a span, by the day of
// receipt and of payment: of the reserve fund or of every other kind.
Money cashOf(const ExerciseReads& r, bool fundoReserva, Span span)
{
    // kind matches only the reserve fund when fundoReserva is set, and every other type otherwise.
    const auto kind = [&](const QString& tipo) { return (tipo == kReserva) == fundoReserva; };
    // Receipt lines count by their receipt day and documents by their payment day, so money that
    // moved in the span counts whatever day it was issued or dated.
    return sumIf(r.linhas, [&](const QString& tipo, std::int64_t, int, int rc) { return kind(tipo) && rc == span; })
           - sumIf(r.documentos, [&](bool rec, const QString& tipo, std::int64_t, int, int p) { return !rec && kind(tipo) && p == span; })
           + sumIf(r.documentos, [&](bool rec, const QString& tipo, std::int64_t, int, int p) { return rec && kind(tipo) && p == span; });
}

// Issued less spent (revenues adding) in a span, by the documents' days.
Money economicOf(const ExerciseReads& r, bool fundoReserva, Span span)
{
    const auto kind = [&](const QString& tipo) { return (tipo == kReserva) == fundoReserva; };
    // Unlike cashOf, notices count by issue day and documents by their own date, paid or not.
    return sumIf(r.avisos, [&](const QString& tipo, std::int64_t, int em) { return kind(tipo) && em == span; })
           - sumIf(r.documentos, [&](bool rec, const QString& tipo, std::int64_t, int d, int) { return !rec && kind(tipo) && d == span; })
           + sumIf(r.documentos, [&](bool rec, const QString& tipo, std::int64_t, int d, int) { return rec && kind(tipo) && d == span; });
}

// The cash and economic positions; the year's cash of current management
// as the table adds it up.
AnalysisFigures analysisFigures(const ExerciseReads& r, const Money& caixaAno)
{
    AnalysisFigures f;
    // Only current management's cash at the start also holds the credits still open then. Its year
    // figure comes from the caller: the table's caixaAno for the whole condominium, or
    // zoneFigures' own sum for a zone.
    f.caixaCorrente = {r.saldoInicial + cashOf(r, false, Antes) + openCredits(r), caixaAno};
    f.caixaFR = {r.saldoInicialFR + cashOf(r, true, Antes), cashOf(r, true, Periodo)};
    // The economic positions carry no credits at all.
    f.economicoCorrente = {r.saldoInicial + economicOf(r, false, Antes), economicOf(r, false, Periodo)};
    f.economicoFR = {r.saldoInicialFR + economicOf(r, true, Antes), economicOf(r, true, Periodo)};
    return f;
}

// The same with the year's cash of current management summed afresh from
// the documents: every receipt and payment of the period by its own day,
// the credits given less those used.
AnalysisFigures zoneFigures(const ExerciseReads& r)
{
    // The year's current cash here is every non-reserve receipt and payment of the period,
    // whichever processing it belongs to, plus credits given less credits applied in the period.
    return analysisFigures(r, cashOf(r, false, Periodo) + inSpan(r.creditos, Periodo) - inSpan(r.linhasCredito, Periodo));
}

// The rows of the analysis from the reads of the condominium or of one of
// its zones (`porZona`), and the year's cash of current management they add
// up to.
struct Table {
    // rows are in print order. caixaAno is the running sum of received less paid over the rows
    // that feed current management's year cash.
    std::vector<AnalysisRow> rows;
    Money caixaAno;
};

Table analysisTable(const Reads& r, int exercicio, int languageOffset, bool porZona)
{
    // Advance payments are worked out first so that their row, near the end of the block, can show
    // them.
    const AdvancePayments advance = advancePayments(r);
    // t fetches a text by its id in the report's language.
    const auto t = [languageOffset](int id) { return texto(id, languageOffset); };
    const QString& F = kReserva;
    Table out;
    std::vector<AnalysisRow>& rows = out.rows;
    Money& caixaAno = out.caixaAno;
    // detail appends a row tagged with its kind. Kind 1 marks a detail of the exercise or of a
    // multi-year processing; kind 2 marks the earlier current-management, reserve fund and
    // open-credit rows. layOutZones prints these kinds as "detalhe" and "anterior".
    const auto detail = [&rows](AnalysisRow row, int tipo) {
        row.tipo = tipo;
        rows.push_back(std::move(row));
    };

    // The exercise block.
    rows.push_back(heading(t(txt::Exercicio)));
    // The first row after the heading; the block's total adds up from here.
    const std::size_t exercise = rows.size();
    using processing::TipoProcessamento;
    // Budget, reserve fund and insurance, matched by type code. Issued is the notices issued in
    // the period plus revenue documents dated in it, and received is the part also collected in
    // the period. Spent is the expense documents dated in the period, and paid is the part also
    // paid in it.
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
        detail(amounts(t(label), emitido, recebido, despesas, pagas), 1);
        // The reserve fund's row is flagged for the zone listing (Campo12 "F") and kept out of
        // caixaAno, since it has a cash position of its own.
        rows.back().reserva = k == TipoProcessamento::FundoReserva;
        if (k != TipoProcessamento::FundoReserva)
            caixaAno += recebido - pagas;
    }
    // Each of this year's exercise processings, matched by processing code instead of type. Unlike
    // the rows above, documents count here by payment day alone, whatever their date.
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
        detail(amounts(p.descricao, emitido, recebido, despesas, pagas), 1);
        caixaAno += recebido - pagas;
    }
    // Credits given in the period show as received. Credits applied show as negative received, so
    // the total's balance moves by creditos - aplicados.
    const Money creditos = inSpan(r.creditos, Periodo);
    rows.push_back(amounts(t(txt::CreditosDisponiveis), Money(), creditos, Money(), Money()));
    const Money aplicados = inSpan(r.linhasCredito, Periodo);
    rows.push_back(amounts(t(txt::CreditosAplicados), Money(), Money() - aplicados, Money(), Money()));
    if (porZona) {
        // By zones the credits show nothing spent or paid, and the credits
        // given nothing issued.
        AnalysisRow& dados = rows[rows.size() - 2];
        // rows.size() - 2 is the credits-given row, because the applied row was appended after it.
        // An empty amount prints blank where Money() would print zero.
        dados.emitido = dados.despesas = dados.pagas = std::nullopt;
        rows.back().despesas = rows.back().pagas = std::nullopt;
    }
    caixaAno += creditos - aplicados;
    // The row shows every advance payment, reserve fund included, but only the current share goes
    // into caixaAno.
    detail(amounts(t(txt::PagamentosAdiantados), Money(), advance.total(), Money(), Money()), 1);
    caixaAno += advance.corrente;
    // Totals the kinds, the processings, both credit rows and the advance row, but not the
    // heading.
    rows.push_back(total(t(txt::Total), rows, exercise));

    // The earlier exercises: what was still open at the start.
    rows.push_back(heading(t(txt::ExerciciosAnteriores)));
    // The first row after the earlier-exercises heading; that block's total adds up from here.
    const std::size_t earlier = rows.size();
    // Processings keyed by code so that lines and documents can find their own. A duplicate code
    // keeps the last processing, and a code missing from r.processamentos never counts as current
    // management.
    std::map<std::int64_t, const AnalysisProcessing*> byCode;
    for (const AnalysisProcessing& p : r.processamentos)
        byCode[p.codigo] = &p;
    // Current management: every kind but the reserve fund, of processings
    // that are not multi-year.
    const auto current = [&](const QString& tipo, std::int64_t proc, bool document) {
        const auto it = byCode.find(proc);
        return tipo != F && it != byCode.end() && earlierCurrentManagement(*it->second, exercicio, document);
    };
    // The reserve fund is chosen by type alone, whatever the processing.
    const auto reserve = [&](const QString& tipo, std::int64_t) { return tipo == F; };
    // Issued is what was open at the start: notices issued before it, less their receipts before
    // it, plus revenue documents dated before and not collected before. Received is those notices'
    // receipts in the period plus those documents collected in it. Spent and paid follow the same
    // rule for expense documents. The lambda returns received less paid. E.g. notices of 300
    // before the start, 200 collected before and 60 in the period give issued 100, received 60 and
    // balance -40.
    const auto earlierRow = [&](const QString& label, int tipoLinha, auto notices, auto documents) {
        const Money emitido =
            sumIf(r.avisos, [&](const QString& tipo, std::int64_t proc, int em) { return notices(tipo, proc) && em == Antes; })
            - sumIf(r.linhas, [&](const QString& tipo, std::int64_t proc, int em, int rc) {
                  // Without pairedIssue, any receipt before the start is taken off, whatever day
                  // its notice was issued. With pairedIssue, only receipts of notices issued
                  // before the start are taken off.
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
        detail(amounts(label, emitido, recebido, despesas, pagas), tipoLinha);
        return recebido - pagas;
    };
    // earlierRow takes its matchers as auto, so Documents can be declared after it and still be
    // passed to it.
    struct Documents {
        std::function<bool(const QString&, std::int64_t)> of;
        bool pairedIssue;   // receipt lines before the start only of notices issued before it
    };
    // Current management feeds caixaAno. Notices match by the notice rule of
    // earlierCurrentManagement and documents by its document rule.
    caixaAno += earlierRow(t(txt::GestaoCorrente_11071), 2,
                           [&](const QString& tipo, std::int64_t proc) { return current(tipo, proc, false); },
                           Documents{[&](const QString& tipo, std::int64_t proc) { return current(tipo, proc, true); }, false});
    // The reserve fund's earlier row is shown but kept out of caixaAno.
    earlierRow(t(txt::FundoDeReserva), 2, reserve, Documents{reserve, false});
    // Each earlier multi-year extraordinary processing gets a kind 1 row that feeds caixaAno. Its
    // receipts before the start come off only when their notices were issued before it.
    for (const AnalysisProcessing& p : r.processamentos) {
        if (!multiYearRow(p, exercicio))
            continue;
        const auto own = [&p](const QString&, std::int64_t proc) { return proc == p.codigo; };
        caixaAno += earlierRow(p.descricao, 1, own, Documents{own, true});
    }
    // Credits still open at the start appear as negative issued with the amount as the balance.
    // E.g. 50 open gives issued -50 and balance 50, and the total's received less issued gains the
    // same 50.
    const Money disponivel = openCredits(r);
    detail({t(txt::CreditosDisponiveis), {}, Money() - disponivel, std::nullopt, std::nullopt, std::nullopt, disponivel}, 2);
    rows.push_back(total(t(txt::Total), rows, earlier));
    return out;
}

} // namespace FILE_LOCAL
} // namespace

// A refused period is passed on as it is. Otherwise the condominium is read once, its table is
// built without the zone blanks, and the figures use the table's caixaAno.
Reading<ExerciseAnalysis> exerciseAnalysis(db::Database& db, const QString& codCondominio, int exercicio,
                                           const std::optional<QDate>& ate, int languageOffset)
{
    const Reading<ReportPeriod> period = analysisPeriod(db, codCondominio, exercicio, ate);
    if (!period)
        return Reading<ExerciseAnalysis>::refused(period.refusal());
    ExerciseAnalysis out;
    out.period = period.value();
    const ExerciseReads r = readExercise(db, codCondominio, out.period);
    FILE_LOCAL::Table table = FILE_LOCAL::analysisTable(r, exercicio, languageOffset, false);
    out.rows = std::move(table.rows);
    out.figures = FILE_LOCAL::analysisFigures(r, table.caixaAno);
    return out;
}

// The reads come back grouped by zone. A zone listed by zonesOf but with no reads is skipped. Each
// block gets its own table with the zone blanks, and figures from zoneFigures instead of the
// table's caixaAno.
Reading<ZoneAnalysis> zoneAnalysis(db::Database& db, const QString& codCondominio, int exercicio,
                                   const std::optional<QDate>& ate, int languageOffset)
{
    const Reading<ReportPeriod> period = analysisPeriod(db, codCondominio, exercicio, ate);
    if (!period)
        return Reading<ZoneAnalysis>::refused(period.refusal());
    ZoneAnalysis out;
    out.period = period.value();
    const std::map<std::int64_t, ExerciseReads> reads = readExerciseByZone(db, codCondominio, out.period);
    for (const budgets::ZoneLine& z : budgets::zonesOf(db, codCondominio)) {
        const auto r = reads.find(z.codZona);
        if (r == reads.end())
            continue;
        ZoneBlock block{z.codZona, z.nome, {}, {}};
        FILE_LOCAL::Table table = FILE_LOCAL::analysisTable(r->second, exercicio, languageOffset, true);
        block.rows.push_back({});   // a blank row opens the block
        for (AnalysisRow& row : table.rows)
            block.rows.push_back(std::move(row));
        block.figures = FILE_LOCAL::zoneFigures(r->second);
        out.zonas.push_back(std::move(block));
    }
    // The sort is stable, so zones whose names compare equal keep their zonesOf order.
    std::stable_sort(out.zonas.begin(), out.zonas.end(),
                     [](const ZoneBlock& a, const ZoneBlock& b) { return text::compare(a.nome, b.nome) < 0; });
    return out;
}

// Both analyses and both listings take their period from here, so they are refused for the same
// reasons.
Reading<ReportPeriod> analysisPeriod(db::Database& db, const QString& codCondominio, int exercicio, const std::optional<QDate>& ate)
{
    return reportPeriod(db, codCondominio, exercicio, ate, ReportPeriod{QDate(1900, 1, 1), QDate(2100, 12, 31)});
}

namespace {
namespace FILE_LOCAL {

// Tabela1's columns: label, title, then issued, received, spent, paid and balance, in the order
// the listings add them.
const QStringList kColumns = {QStringLiteral("Campo1"), QStringLiteral("Campo2"), QStringLiteral("Campo3"),
                              QStringLiteral("Campo4"), QStringLiteral("Campo5"), QStringLiteral("Campo6"),
                              QStringLiteral("Campo7")};

// An absent amount is stored as Null, so setAmounts reads it back as blank rather than zero.
db::Value amount(const std::optional<Money>& m)
{
    return m ? db::Value(*m) : db::Value();
}

// The amounts of a row read back, Null ones empty.
void setAmounts(report::Values& row, const db::Row& r)
{
    // Campo3 to Campo7 map back to the five amounts in the order the listings wrote them.
    for (const auto& [column, name] : {std::pair{u"Campo3", "emitido"}, std::pair{u"Campo4", "recebido"},
                                       std::pair{u"Campo5", "despesas"}, std::pair{u"Campo6", "pagas"},
                                       std::pair{u"Campo7", "saldo"}}) {
        if (r.isNull(column))
            row.set(QString::fromLatin1(name), QString());
        else
            row.set(QString::fromLatin1(name), r.money(column));
    }
}

// The table from the rows read back, and the balance rows of analysis (2).
report::Values layOut(const std::vector<db::Row>& tabela1, const std::vector<db::Row>& criterios)
{
    // Rows with a title (headings and totals) are highlighted. Balance rows take their label from
    // Campo2 and their amount from Campo6. temBalanco is false when no balance row was written, as
    // in report 2.
    report::Values v;
    for (const db::Row& r : tabela1) {
        report::Values& row = v.append(QStringLiteral("linhas"));
        row.set(QStringLiteral("rotulo"), r.text(u"Campo1"));
        row.set(QStringLiteral("titulo"), r.text(u"Campo2"));
        row.set(QStringLiteral("destaque"), !r.text(u"Campo2").isEmpty());
        setAmounts(row, r);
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

namespace {
namespace FILE_LOCAL {

// The same seven columns, then Campo12 for the reserve flag "F", Campo15 for the zone's code and
// Campo17 for the row's kind.
const QStringList kZoneColumns = {QStringLiteral("Campo1"),  QStringLiteral("Campo2"),  QStringLiteral("Campo3"),
                                  QStringLiteral("Campo4"),  QStringLiteral("Campo5"),  QStringLiteral("Campo6"),
                                  QStringLiteral("Campo7"),  QStringLiteral("Campo12"), QStringLiteral("Campo15"),
                                  QStringLiteral("Campo17")};
// Campo2 holds the block label, Campo3 the zone name, Campo4 the subtotal label, Campo6 the start,
// Campo7 the year and Campo8 the analysis kind.
const QStringList kZoneFigureColumns = {QStringLiteral("Campo2"), QStringLiteral("Campo3"), QStringLiteral("Campo4"),
                                        QStringLiteral("Campo6"), QStringLiteral("Campo7"), QStringLiteral("Campo8")};
// TCriterios.Campo8 of the zones' figures.
constexpr int kCaixa = 1;
constexpr int kEconomica = 2;

// The blocks by zone (named by `nomes`, by code) in the order of their
// rows, the rows laid out by kind; then the zones' figures of the cash and
// the economic analysis, each row with its position at the end.
report::Values layOutZones(const std::map<std::int64_t, QString>& nomes, const std::vector<db::Row>& tabela1,
                           const std::vector<db::Row>& criterios)
{
    report::Values v;
    report::Values* zona = nullptr;
    std::optional<std::int64_t> current;
    for (const db::Row& r : tabela1) {
        const std::int64_t codZona = r.integer(u"Campo15");
        // A new zone group opens whenever the code differs from the previous row's, so rows must
        // arrive zone by zone; a zone met again later would open a second group. A code missing
        // from nomes gets an empty name.
        if (!current || *current != codZona) {
            current = codZona;
            zona = &v.append(QStringLiteral("zonas"));
            const auto nome = nomes.find(codZona);
            zona->set(QStringLiteral("zona"), nome == nomes.end() ? QString() : nome->second);
        }
        report::Values& row = zona->append(QStringLiteral("linhas"));
        const bool destaque = !r.text(u"Campo2").isEmpty();
        const std::int64_t tipo = r.integer(u"Campo17");
        row.set(QStringLiteral("rotulo"), r.text(u"Campo1"));
        row.set(QStringLiteral("titulo"), r.text(u"Campo2"));
        row.set(QStringLiteral("destaque"), destaque);
        // Kind 1 prints as a detail, kind 2 as an earlier row and kind 0 as a plain row.
        // Highlighted rows are none of these.
        row.set(QStringLiteral("detalhe"), !destaque && tipo == 1);
        row.set(QStringLiteral("anterior"), !destaque && tipo == 2);
        row.set(QStringLiteral("simples"), !destaque && tipo == 0);
        setAmounts(row, r);
    }
    bool primeiro = true;   // the first row of a block: after a subtotal
    // Kind kCaixa goes to the cash list, and any other kind to the economic list.
    for (const db::Row& r : criterios) {
        report::Values& row =
            v.append(r.integer(u"Campo8") == kCaixa ? QStringLiteral("caixaZonas") : QStringLiteral("economicaZonas"));
        const bool subtotal = !r.text(u"Campo4").isEmpty();
        // E.g. with zones A and B, a subtotal, then zone C: A is first because it opens the list,
        // B is not, the subtotal is not, and C is first again because it follows a subtotal.
        row.set(QStringLiteral("primeiro"), primeiro && !subtotal);
        primeiro = subtotal;
        row.set(QStringLiteral("bloco"), r.text(u"Campo2"));
        row.set(QStringLiteral("zona"), r.text(u"Campo3"));
        row.set(QStringLiteral("subtotal"), subtotal);
        // A subtotal row is labelled from Campo4; a zone row is labelled with its zone name.
        row.set(QStringLiteral("rotulo"), subtotal ? r.text(u"Campo4") : r.text(u"Campo3"));
        row.set(QStringLiteral("inicial"), r.money(u"Campo6"));
        row.set(QStringLiteral("periodo"), r.money(u"Campo7"));
        // The end position is not stored; it is the start plus the year, e.g. 40 and -15 give 25.
        row.set(QStringLiteral("fim"), r.money(u"Campo6") + r.money(u"Campo7"));
    }
    return v;
}

// The rows of the zones' cash and economic analysis: four blocks (cash and
// economic, current management and the reserve fund), each a row per zone
// and its subtotal.
void zoneFigureRows(const ZoneAnalysis& a, int languageOffset, listings::WorkRows& criterios)
{
    criterios.columns = kZoneFigureColumns;
    // Each block names which position of a zone's figures to print, its label and its analysis
    // kind. The array's order sets the print order: current cash, reserve fund cash, current
    // economic, reserve fund economic.
    const struct {
        Position AnalysisFigures::*side;
        int label;
        int analise;
    } blocks[] = {
        {&AnalysisFigures::caixaCorrente, txt::GestaoCorrente_11071, kCaixa},
        {&AnalysisFigures::caixaFR, txt::FundoDeReserva, kCaixa},
        {&AnalysisFigures::economicoCorrente, txt::GestaoCorrente_11071, kEconomica},
        {&AnalysisFigures::economicoFR, txt::FundoDeReserva, kEconomica},
    };
    for (const auto& b : blocks) {
        Position subtotal;
        const QString label = texto(b.label, languageOffset);
        for (const ZoneBlock& z : a.zonas) {
            const Position& p = z.figures.*b.side;
            // A zone row: block label, zone name, no subtotal label, then start, year and kind.
            criterios.add({label, z.nome, db::Value(), p.inicial, p.exercicio, b.analise});
            subtotal.inicial += p.inicial;
            subtotal.exercicio += p.exercicio;
        }
        // The subtotal row has no block label or zone; its text in Campo4 is what marks it as a
        // subtotal for layOutZones. E.g. zones starting at 10 and 30 give a subtotal start of 40.
        criterios.add({db::Value(), db::Value(), texto(txt::Subtotal, languageOffset), subtotal.inicial, subtotal.exercicio,
                       b.analise});
    }
}

} // namespace FILE_LOCAL
} // namespace

// Report 2 by zones. The condominium's refusal comes first, then the period's through
// periodRefusal.
listings::ListingOutcome zoneAnalysisListing(db::Database& db, const AnalysisRequest& request,
                                             const listings::ListingContext& context)
{
    const auto accepted = exerciseCondominium(db, request.condominio, request.exercicio);
    if (const auto* refusal = std::get_if<listings::Refusal>(&accepted))
        return *refusal;
    const CondominiumAcceptance& condominium = std::get<CondominiumAcceptance>(accepted);
    const int lang = context.languageOffset;
    const Reading<ZoneAnalysis> read = zoneAnalysis(db, condominium.codigo, request.exercicio, request.ate, lang);
    if (!read)
        return periodRefusal(read.refusal());
    const ZoneAnalysis& a = read.value();

    listings::ListingReport report;
    report.number = 2;
    report.captionText = txt::AnaliseDoExercicio_10231;
    report.tabela1.columns = FILE_LOCAL::kZoneColumns;
    // Zone names by code. The layout lambda captures a copy because it is stored in the returned
    // report and runs after this call.
    std::map<std::int64_t, QString> nomes;
    for (const ZoneBlock& z : a.zonas) {
        nomes[z.codZona] = z.nome;
        // All of a zone's rows, its blank opener first, are added together, which keeps the
        // grouping that layOutZones relies on.
        for (const AnalysisRow& r : z.rows)
            report.tabela1.add({r.rotulo, r.titulo, FILE_LOCAL::amount(r.emitido), FILE_LOCAL::amount(r.recebido),
                                FILE_LOCAL::amount(r.despesas), FILE_LOCAL::amount(r.pagas), FILE_LOCAL::amount(r.saldo),
                                r.reserva ? db::Value(QStringLiteral("F")) : db::Value(), z.codZona, r.tipo});
    }
    FILE_LOCAL::zoneFigureRows(a, lang, report.criterios);

    report::Values& v = report.values;
    v.set(QStringLiteral("condominio"), condominium.nome);
    v.set(QStringLiteral("tituloRelatorio"),
          reportTitle(request.titulo, texto(txt::AnaliseDoExercicioDe, lang), texto(txt::AnaliseDoExercicio_12404, lang),
                      request.exercicio, a.period.start, a.period.end));
    v.set(QStringLiteral("periodo"), periodText(a.period.start, a.period.end, lang));
    v.set(QStringLiteral("porZonas"), true);
    v.set(QStringLiteral("detalhada"), true);
    v.set(QStringLiteral("analCaixa"), request.analiseCaixa);
    v.set(QStringLiteral("analEcon"), request.analiseEcon);
    report.layout = [nomes](const std::vector<db::Row>& tabela1, const std::vector<db::Row>& criterios) {
        return FILE_LOCAL::layOutZones(nomes, tabela1, criterios);
    };
    return report;
}

listings::ListingOutcome analysisListing(db::Database& db, const AnalysisRequest& request,
                                         const listings::ListingContext& context)
{
    // The request goes by zones only without the balance. With comBalanco it goes to report 54
    // even when porZonas is set.
    if (request.porZonas && !request.comBalanco)
        return zoneAnalysisListing(db, request, context);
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
    // Only report 54 writes balance rows, and layOut reads them back as "balanco".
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
    // The total positions add current management and the reserve fund, side by side.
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
    // Each figure is stored as formatted text under its name, next to the table rows.
    for (const auto& [name, value] : figures)
        v.set(QString::fromLatin1(name), formatarValor(value));
    report.layout = FILE_LOCAL::layOut;
    return report;
}

void registerAnalysisReports(report::ReportRegistry& registry)
{
    using Request = AnalysisRequest;
    // fields builds a fresh set of options for each registration.
    const auto fields = [] {
        report::OptionFields<Request> f = exerciseOptions<Request>();
        f.field("analiseCaixa", &Request::analiseCaixa)
            .field("analiseEcon", &Request::analiseEcon)
            .field("porZonas", &Request::porZonas);
        return f;
    };
    // Reports 2 and 54 share the options and the listing. The report number alone sets comBalanco,
    // on a copy so the caller's request is left as it was. porZonas is offered on 54 too, but
    // there it never reaches the zone listing.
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
