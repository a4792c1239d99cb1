/*
 * Builds report 88, a summary table whose twelve month columns start at the month of the start
 * date. Quota tables have one row per fraction, read from TAviso; revenue and expense tables have
 * one row per heading, read from TDespesa. With porTipo set, a key gets one row per processing
 * type. listaQuadroResumo checks the boxes and accepts the condominium, then maps dates to columns
 * with monthColumns. It reads every document of those twelve months in one query into a Grid, then
 * walks the fractions or headings in code order, writing tabela1 rows and adding up the subtotal
 * and forecast for the total rows. The layout callback later splits tabela1 into detail lines and
 * total lines.
 */
#include "SummaryTables.h"

#include "listings/Sums.h"

#include "budgets/BudgetRules.h"
#include "budgets/DalOrcamento.h"

#include "core/CondominiumChoice.h"
#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/Texts.h"

#include <map>
#include <utility>

namespace lumiro::listings {

namespace {
namespace FILE_LOCAL {

// The Tabela1 field of each month column.
const std::array<const char*, 12> kMonthFields{"Campo3", "Campo4",  "Campo5",  "Campo6",  "Campo7",  "Campo8",
                                               "Campo9", "Campo10", "Campo18", "Campo19", "Campo20", "Campo21"};

// The three text fields come first, then the twelve month fields, in the order that row() writes
// its parameters.
QStringList columns()
{
    QStringList c{QStringLiteral("Campo1"), QStringLiteral("Campo2"), QStringLiteral("Campo12")};
    for (const char* f : kMonthFields)
        c << QString::fromLatin1(f);
    return c;
}

using Cells = std::array<Money, 12>;

// The quota tables are the two read from notices; the other three read from expenses.
bool quotaTable(SummaryTable t)
{
    return t == SummaryTable::QuotasLiquidadas || t == SummaryTable::QuotasPorLiquidar;
}

// A row: its three texts and its month cells, written only inside the period.
db::Params row(const QString& campo1, const QString& campo2, const QString& campo12, const Cells& cells, int filled)
{
    db::Params p{campo1, campo2, campo12};
    // With filled = 5, columns 0 to 4 get their amounts and columns 5 to 11 get NULL. The layout
    // prints NULL cells blank instead of as zero.
    for (int k = 0; k < 12; ++k)
        p.emplace_back(k < filled ? db::Value(cells[std::size_t(k)]) : db::Value());
    return p;
}

// The texts of the processing types, made once.
const std::array<QString, kProcessingTypes.size()>& typeTexts()
{
    // A function-local static is initialised once, on the first call, so the Latin-1 conversion is
    // not repeated for every document.
    static const std::array<QString, kProcessingTypes.size()> texts = [] {
        std::array<QString, kProcessingTypes.size()> t;
        for (std::size_t i = 0; i < kProcessingTypes.size(); ++i)
            t[i] = QString::fromLatin1(kProcessingTypes[i]);
        return t;
    }();
    return texts;
}

// Returns -1 when no type text matches the trimmed value; readGrid skips such documents.
int typeIndex(const QString& tipo)
{
    const QString trimmed = tipo.trimmed();
    const auto& texts = typeTexts();
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (trimmed == texts[i])
            return int(i);
    return -1;
}

// The sums of one key (a fraction or a heading) in the period: per type
// (the plain table uses the first) and per month column.
struct KeySums {
    // shown holds what the table prints. forecast is read only by the quota tables, for the
    // expected-receipts row.
    std::array<Cells, kProcessingTypes.size()> shown{};
    std::array<Cells, kProcessingTypes.size()> forecast{};
};
using Grid = std::map<QString, KeySums>;

// Reads the documents of `sql` (columns Chave, Tipo, Data, A and B: a key,
// a processing type, a date and two stored amounts) and adds each into its
// key's, type's and month's cell, every amount rounded to cents first: the
// cell is A - B or B (`paidPart`), the forecast A or B. One query for the
// whole table, its documents grouped here (every document of the period is
// read once; most groups hold one).
Grid readGrid(db::Database& db, const QString& sql, const db::Params& params, const MonthColumns& m, bool porTipo,
              bool paidPart)
{
    Grid g;
    db.forEach(sql, params, [&](const db::Row& r) {
        // By position: Chave, Tipo, Data, A, B.
        const std::optional<int> k = m.columnOf(r.at(2).toDate());
        if (!k)
            return true;
        // When the table is not split by type, every document goes into index 0.
        const int tipo = porTipo ? typeIndex(r.at(1).toText()) : 0;
        if (tipo < 0)
            return true;
        // operator[] creates a zeroed KeySums the first time a key is seen.
        KeySums& sums = g[r.at(0).toText()];
        // Both amounts are rounded to cents half to even before adding, so a cell is the sum of
        // rounded amounts.
        const Money a = r.at(3).toMoney().roundHalfEven(2);
        const Money b = r.at(4).toMoney().roundHalfEven(2);
        // For paid quotas, a notice worth 100.00 with 30.00 still in B shows 70.00 and forecasts
        // 100.00. Otherwise both cells get B; for expenses, A and B are the same D.Valor.
        sums.shown[std::size_t(tipo)][std::size_t(*k)] += paidPart ? a - b : b;
        sums.forecast[std::size_t(tipo)][std::size_t(*k)] += paidPart ? a : b;
        return true;
    });
    return g;
}

} // namespace FILE_LOCAL
} // namespace

std::optional<int> MonthColumns::columnOf(const QDate& day) const
{
    if (!day.isValid() || !months[0].isValid())
        return std::nullopt;
    // This is the month distance from the first column. For example, a first column of March 2023
    // and a day in January 2024 give (2024*12+1)-(2023*12+3) = 10, which is column 10.
    const int k = (day.year() * 12 + day.month()) - (months[0].year() * 12 + months[0].month());
    if (k < 0 || k > 11)
        return std::nullopt;
    return k;
}

MonthColumns monthColumns(const QDate& inicio, const QDate& fim)
{
    MonthColumns m;
    // The columns always start on the first of the start month, whatever the day of inicio.
    const QDate first(inicio.year(), inicio.month(), 1);
    for (int k = 0; k < 12; ++k)
        m.months[std::size_t(k)] = first.addMonths(k);
    // From 15 March to 10 August the distance is 5, so filled is 6. An end month before the start
    // month clamps filled to 0, and a span of more than twelve months clamps it to 12.
    const int boundaries = (fim.year() * 12 + fim.month()) - (inicio.year() * 12 + inicio.month());
    m.filled = std::clamp(boundaries + 1, 0, 12);
    return m;
}

// Checks run in box order, and the first one that fails decides the message and which box gets
// focus.
Refusal checkSummaryCriteria(const SummaryTableRequest& r)
{
    if (r.condominio.trimmed().isEmpty())
        return {txt::PorFavorPreenchaOCondominio, SummaryTableField::Condominio};
    bool number = false;
    // The exercise only has to parse as an integer; its value is not checked here.
    r.exercicio.trimmed().toInt(&number);
    if (!number)
        return {txt::ExercicioInvalido, SummaryTableField::Exercicio};
    // Refuses both when the box yields no date and when it yields an invalid one.
    if (!dates::readBox(r.inicio) || !dates::readBox(r.inicio).value().isValid())
        return {txt::DataInicialInvalida, SummaryTableField::Inicio};
    if (!dates::readBox(r.fim) || !dates::readBox(r.fim).value().isValid())
        return {txt::DataFinalInvalida, SummaryTableField::Fim};
    return {};
}

// A masked box holding only underscores and blanks may be left. Any other text must parse as an
// integer.
bool exerciseBoxLeaves(const QString& maskedText)
{
    if (QString(maskedText).remove(QLatin1Char('_')).trimmed().isEmpty())
        return true;
    bool number = false;
    maskedText.trimmed().toInt(&number);
    return number;
}

// Returns none for a non-numeric exercise, a blank condominium, no budget for that year, or a
// budget missing either date.
std::optional<BudgetDates> summaryBudgetDates(db::Database& db, const QString& codCondominio, const QString& exercicio)
{
    bool number = false;
    const int year = exercicio.trimmed().toInt(&number);
    if (!number || codCondominio.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<budgets::DalOrcamento::Budget> budget =
        budgets::DalOrcamento::budgetOf(db, codCondominio.trimmed(), year);
    if (!budget || !budget->dtInicio.isValid() || !budget->dtFim.isValid())
        return std::nullopt;
    return BudgetDates{budget->dtInicio, budget->dtFim};
}

// Despesas and DespesasPagas share a caption; porTipo picks the by-processing variant.
int summaryCaption(SummaryTable table, bool porTipo)
{
    switch (table) {
    case SummaryTable::QuotasLiquidadas: return porTipo ? txt::MapaDeQuotasLiquidadasPorProcessamento : txt::MapaDeQuotasLiquidadas;
    case SummaryTable::QuotasPorLiquidar: return porTipo ? txt::MapaDeQuotasPorLiquidarPor : txt::MapaDeQuotasPorLiquidar;
    case SummaryTable::ReceitasExtraordinarias: return porTipo ? txt::MapaDeReceitasPorProcessamento : txt::MapaDeReceitas;
    case SummaryTable::Despesas:
    case SummaryTable::DespesasPagas: return porTipo ? txt::MapaDeDespesasPorProcessamento : txt::MapaDeDespesas;
    }
    // This is reached only for a value outside the enum.
    return txt::MapaDeDespesas;
}

ListingOutcome listaQuadroResumo(db::Database& db, const SummaryTableRequest& request, const ListingContext& context)
{
    if (const Refusal refusal = checkSummaryCriteria(request))
        return refusal;
    // A refusal from the condominium check keeps its own text but always focuses the condominium
    // box.
    const CondominiumAcceptance accepted = acceptCondominium(db, request.condominio);
    if (!accepted.accepted())
        return Refusal{accepted.refusalText, int(SummaryTableField::Condominio)};
    const QString code = accepted.codigo;
    const QDate inicio = dates::readBox(request.inicio).value();
    const QDate fim = dates::readBox(request.fim).value();
    const MonthColumns m = monthColumns(inicio, fim);
    // A false step means the user cancelled before any query was run.
    if (!context.step(0, 2))
        return Cancelled{};

    const bool quotas = FILE_LOCAL::quotaTable(request.tabela);
    const bool porTipo = request.porTipo;
    ListingReport report;
    report.number = 88;
    report.captionText = summaryCaption(request.tabela, porTipo);
    report.tabela1.columns = FILE_LOCAL::columns();

    // The header: the month number of each of the twelve columns.
    db::Params header{QStringLiteral("MESES"), QString(), QString()};
    // The MESES row carries each column's month number; a November start gives 11, 12, 1, ... 10.
    // The layout skips this row.
    for (const QDate& month : m.months)
        header.emplace_back(Money::fromUnits(month.month()));
    report.tabela1.add(header);

    // One query over the period's twelve months.
    const QDate from = m.months[0];
    // The upper bound is exclusive: the first day after the twelfth column. The query therefore
    // reads exactly twelve months even when filled is smaller, and row() hides the extra columns.
    const QDate until = m.months[11].addMonths(1);
    FILE_LOCAL::Cells subtotal{};
    FILE_LOCAL::Cells previsto{};
    if (quotas) {
        // Only paid quotas take A - B; quotas still to be settled show B.
        const bool paid = request.tabela == SummaryTable::QuotasLiquidadas;
        const QString sql = QStringLiteral("SELECT A.CodFraccao AS Chave, A.TipoProc AS Tipo, A.DtEmissao AS Data, A.Valor, "
                                           "A.Debito FROM TAviso A WHERE A.CodCondominio = ? AND A.DtEmissao >= ? "
                                           "AND A.DtEmissao < ?");
        const FILE_LOCAL::Grid grid = FILE_LOCAL::readGrid(db, sql, {code, from, until}, m, porTipo, paid);
        db::Params params{code};
        QString where = QStringLiteral("CodCondominio = ?");
        // The zone only narrows which fractions are listed. Notices of other fractions are read
        // but never reach a row or a total.
        if (request.zona) {
            where += QStringLiteral(" AND CodZona = ?");
            params.emplace_back(*request.zona);
        }
        db.forEach(QStringLiteral("SELECT CodFraccao, Nome FROM TFraccao WHERE ") + where + QStringLiteral(" ORDER BY CodFraccao"),
                   params, [&](const db::Row& f) {
                       // By position: CodFraccao, Nome.
                       const QString fraccao = f.at(0).toText();
                       // The key is the fraction code exactly as stored, so it matches the
                       // notice's CodFraccao used to build the grid.
                       const QString name = fraccao + QStringLiteral(" - ") + f.at(1).toText();
                       const auto found = grid.find(fraccao);
                       const FILE_LOCAL::KeySums* sums = found == grid.end() ? nullptr : &found->second;
                       const int types = porTipo ? int(kProcessingTypes.size()) : 1;
                       for (int t = 0; t < types; ++t) {
                           const FILE_LOCAL::Cells cells = sums ? sums->shown[std::size_t(t)] : FILE_LOCAL::Cells{};
                           // The forecast is added for all twelve columns; columns past filled are
                           // dropped when the total rows are written.
                           if (sums)
                               for (int k = 0; k < 12; ++k)
                                   previsto[std::size_t(k)] += sums->forecast[std::size_t(t)][std::size_t(k)];
                           for (int k = 0; k < 12; ++k)
                               subtotal[std::size_t(k)] += cells[std::size_t(k)];
                           // By type, the budget's row is always kept; another only with an amount in the period.
                           bool any = false;
                           // Only columns inside the period count when deciding whether a type row
                           // has an amount.
                           for (int k = 0; k < m.filled; ++k)
                               any = any || cells[std::size_t(k)] != Money();
                           if (porTipo && t > 0 && !any)
                               continue;
                           // The plain table cuts the fraction's name to 50 characters; the
                           // by-type table keeps it whole. A fraction with no notices still gets
                           // its first row, with zero cells.
                           report.tabela1.add(FILE_LOCAL::row(QString(), porTipo ? name : name.left(50),
                                                              porTipo ? FILE_LOCAL::typeTexts()[std::size_t(t)] : QString(),
                                                              cells, m.filled));
                       }
                       return true;
                   });
    } else {
        const bool receitas = request.tabela == SummaryTable::ReceitasExtraordinarias;
        const bool pagas = request.tabela == SummaryTable::DespesasPagas;
        // Paid expenses: by the month paid; by type, by the month of the document once paid.
        const QString dateColumn = pagas && !porTipo ? QStringLiteral("D.DtPag") : QStringLiteral("D.DtDesp");
        // %1 stands for the chosen date column in all three places, and %2 adds the paid-only
        // filter. Both amount columns are D.Valor, so with paidPart false each cell sums the
        // value.
        const QString sql = QStringLiteral("SELECT D.CodRubrica AS Chave, D.TipoProc AS Tipo, %1 AS Data, D.Valor, D.Valor "
                                           "FROM TDespesa D WHERE D.CodCondominio = ? AND D.E = ? AND %1 >= ? AND %1 < ?%2")
                                .arg(dateColumn, pagas ? QStringLiteral(" AND D.DtPag IS NOT NULL") : QString());
        // receitas is bound to D.E, which selects revenue documents or expense documents.
        const FILE_LOCAL::Grid grid = FILE_LOCAL::readGrid(db, sql, {code, receitas, from, until}, m, porTipo, false);
        // Every heading is listed even without documents. By type, each heading gets a row for
        // every type, with no skipping as in the quota branch.
        db.forEach(QStringLiteral("SELECT CodRubrica, Nome FROM TRubrica ORDER BY CodRubrica"), {}, [&](const db::Row& h) {
            // By position: CodRubrica, Nome.
            const QString nome = h.at(1).toText();
            const auto found = grid.find(h.at(0).toText());
            const int types = porTipo ? int(kProcessingTypes.size()) : 1;
            for (int t = 0; t < types; ++t) {
                const FILE_LOCAL::Cells cells = found == grid.end() ? FILE_LOCAL::Cells{} : found->second.shown[std::size_t(t)];
                for (int k = 0; k < 12; ++k)
                    subtotal[std::size_t(k)] += cells[std::size_t(k)];
                report.tabela1.add(FILE_LOCAL::row(QString(), nome, porTipo ? FILE_LOCAL::typeTexts()[std::size_t(t)] : QString(),
                                                   cells, m.filled));
            }
            return true;
        });
    }
    context.step(1, 2);

    // The total rows, inside the period.
    report.tabela1.add(FILE_LOCAL::row(texto(txt::Subtotal, context.languageOffset), QString(), QString(), subtotal, m.filled));
    if (quotas) {
        FILE_LOCAL::Cells aReceber{};
        for (int k = 0; k < 12; ++k)
            aReceber[std::size_t(k)] = previsto[std::size_t(k)] - subtotal[std::size_t(k)];
        report.tabela1.add(
            FILE_LOCAL::row(texto(txt::PrevistoReceber, context.languageOffset), QString(), QString(), previsto, m.filled));
        report.tabela1.add(FILE_LOCAL::row(texto(txt::AReceber, context.languageOffset), QString(), QString(), aReceber, m.filled));
    }
    context.step(2, 2);

    // The heading: the title, the exercise and its dates, the condominium as it is named.
    const int lang = context.languageOffset;
    QString titulo;
    switch (request.tabela) {
    case SummaryTable::QuotasLiquidadas:
        titulo = texto(porTipo ? txt::MAPADEQUOTASLIQUIDADASPORPROCESSAMENTO : txt::MapaDeQuotasLiquidadas, lang);
        break;
    case SummaryTable::QuotasPorLiquidar:
        titulo = texto(porTipo ? txt::MAPADEQUOTASPORLIQUIDARPOR : txt::MapaDeQuotasPorLiquidar, lang);
        break;
    case SummaryTable::ReceitasExtraordinarias:
        titulo = porTipo ? QStringLiteral("MAPA DE RECEITAS POR PROCESSAMENTO") : texto(txt::MAPADERECEITAS, lang);
        break;
    default:
        titulo = porTipo ? QStringLiteral("MAPA DE DESPESAS POR PROCESSAMENTO") : texto(txt::MAPADEDESPESAS, lang);
        break;
    }
    report.values.set(QStringLiteral("tituloQuadro"), titulo);
    report.values.set(QStringLiteral("periodo"), texto(txt::Exercicio, lang) + u' ' + request.exercicio.trimmed()
                                                     + QStringLiteral(" - ") + dates::format(inicio) + u' '
                                                     + texto(txt::A, lang) + u' ' + dates::format(fim));
    report.values.set(QStringLiteral("condominio"), accepted.nome);
    // despesas is true for every non-quota table and for any table split by type.
    report.values.set(QStringLiteral("despesas"), !quotas || porTipo);
    report.values.set(QStringLiteral("porLiquidar"), request.tabela == SummaryTable::QuotasPorLiquidar);
    report.values.set(QStringLiteral("porTipo"), porTipo);
    const QStringList initials = budgets::monthInitials(inicio, lang);
    // The loop stops at twelve or at the number of initials returned, whichever comes first.
    for (int k = 0; k < 12 && k < initials.size(); ++k)
        report.values.set(QStringLiteral("mes%1").arg(k), initials[k].trimmed());
    report.layout = [](const std::vector<db::Row>& tabela1, const std::vector<db::Row>&) {
        report::Values v;
        // An empty tabela1 gives a layout with no lists at all.
        if (tabela1.empty())
            return v;
        // A row's names made once for every table: its name, its type and its twelve month cells.
        static const std::array<QString, 14> names{QStringLiteral("nome"), QStringLiteral("tipo"), QStringLiteral("m0"),
                                                   QStringLiteral("m1"),   QStringLiteral("m2"),   QStringLiteral("m3"),
                                                   QStringLiteral("m4"),   QStringLiteral("m5"),   QStringLiteral("m6"),
                                                   QStringLiteral("m7"),   QStringLiteral("m8"),   QStringLiteral("m9"),
                                                   QStringLiteral("m10"),  QStringLiteral("m11")};
        // Column positions are looked up by name once, from the first row, and used for every row;
        // the order of names fixes the index used below.
        const std::vector<int> at =
            columnPositions(tabela1.front(), {u"Campo1", u"Campo2", u"Campo12", u"Campo3", u"Campo4", u"Campo5", u"Campo6",
                                              u"Campo7", u"Campo8", u"Campo9", u"Campo10", u"Campo18", u"Campo19", u"Campo20",
                                              u"Campo21"});
        std::vector<report::Values> linhas;
        std::vector<report::Values> totais;
        linhas.reserve(tabela1.size());
        for (const db::Row& r : tabela1) {
            QString campo1 = r.at(at[0]).toText();
            if (campo1 == QLatin1String("MESES"))
                continue;
            // Detail rows leave Campo1 empty and keep their name in Campo2. Any text in Campo1
            // marks a total row, which uses that text as its name.
            const bool total = !campo1.isEmpty();
            report::Values& line = (total ? totais : linhas).emplace_back();
            line.set(names[0], total ? std::move(campo1) : r.at(at[1]).toText());
            line.set(names[1], r.at(at[2]).toText());
            for (std::size_t k = 0; k < 12; ++k) {
                const db::Value& cell = r.at(at[3 + k]);
                // A NULL cell, a month outside the period, is passed as an empty string so it
                // prints blank.
                if (cell.isNull())
                    line.set(names[2 + k], QString());
                else
                    line.set(names[2 + k], cell.toMoney());
            }
        }
        // A list is set only when it has lines.
        if (!linhas.empty())
            v.setList(QStringLiteral("linhas"), std::move(linhas));
        if (!totais.empty())
            v.setList(QStringLiteral("totais"), std::move(totais));
        return v;
    };
    return report;
}

void registerSummaryTablesReport(report::ReportRegistry& registry)
{
    using Request = SummaryTableRequest;
    report::OptionFields<Request> f;
    f.field("condominio", &Request::condominio)
        .field("exercicio", &Request::exercicio)
        .field("de", &Request::inicio)
        .field("ate", &Request::fim)
        .custom("zona", [](Request& r, const QString& v) {
            // A zone value that is not an integer throws invalid_argument rather than running the
            // listing without a zone.
            bool ok = false;
            const qlonglong code = v.toLongLong(&ok);
            if (!ok)
                throw std::invalid_argument("zona: not a zone's code");
            r.zona = code;
        })
        .choice("quadro", &Request::tabela,
                {{"liquidadas", SummaryTable::QuotasLiquidadas}, {"despesas", SummaryTable::Despesas},
                 {"receitas", SummaryTable::ReceitasExtraordinarias}, {"porliquidar", SummaryTable::QuotasPorLiquidar},
                 {"pagas", SummaryTable::DespesasPagas}})
        .field("tipo", &Request::porTipo);
    // The report is registered under number 88, with listaQuadroResumo building it from the parsed
    // options.
    registerListing<Request>(registry, report::ReportNumber<Request>{88}, &listaQuadroResumo, std::move(f));
}

} // namespace lumiro::listings
