/*
 * Reads a condominium's notices, receipt lines, credits, expenses and revenues through grouped
 * queries, each date placed against the report period by spanSql and each amount rounded half even
 * before summing. readGroups runs the five queries and sends each group to a Destination: either
 * the one set of reads for the whole condominium, or, by zone, the reads found from the document's
 * fraction or its share's zone. readExercise fills one ExerciseReads. readExerciseByZone first
 * builds the reads of every zone with its processings and opening balances, maps fractions to
 * zones, and then runs the same queries.
 */
#include "ExerciseReads.h"

#include "listings/Sums.h"

#include <QStringList>

#include <functional>

namespace lumiro::yearend {

namespace {
namespace FILE_LOCAL {

QString roundedSum(const QString& column)
{
    return listings::roundedSumSql(column, listings::Rounding::HalfEven);
}

} // namespace FILE_LOCAL
} // namespace

QString spanSql(const QString& column)
{
    // The two placeholders take the period's start, then its end, and both bounds are inclusive.
    // For a period of 2023-01-01 to 2023-12-31, 2022-12-31 gives 0, 2023-12-31 gives 1, 2024-01-01
    // gives 2, and a null date gives 3.
    return QStringLiteral("CASE WHEN %1 IS NULL THEN 3 WHEN %1 < ? THEN 0 WHEN %1 <= ? THEN 1 ELSE 2 END").arg(column);
}

const AnalysisProcessing* ExerciseReads::processamento(std::int64_t codigo) const
{
    // Linear scan in code order; the first match is returned.
    for (const AnalysisProcessing& p : processamentos)
        if (p.codigo == codigo)
            return &p;
    return nullptr;
}

namespace {
namespace FILE_LOCAL {

// Where the groups of a read go: the whole condominium's reads, or with
// `fraction` and `zone` set, the reads of the zone of a document's fraction
// (notices, their receipt lines, credits) or of a document share's zone;
// none for a document outside every zone.
struct Destination {
    // Left null when reading by zone, which is what byZone() tests; then both functions below must
    // be set, since readGroups calls them unchecked.
    ExerciseReads* whole = nullptr;
    std::function<ExerciseReads*(const db::Value&)> fraction{};
    std::function<ExerciseReads*(const db::Value&)> zone{};
    bool byZone() const { return whole == nullptr; }
};

// The grouped reads of the condominium's documents into `to`: by zone, each
// query also groups by the document's fraction (expenses and revenues by
// their zone lines, their shares added in place of their values).
void readGroups(db::Database& db, const QString& c, const ReportPeriod& p, const Destination& to)
{
    const bool zones = to.byZone();
    const db::Value s = p.start, e = p.end;
    // The owner column selected first and grouped by when by zone; the
    // span and sum columns follow from `o`.
    const auto owner = [zones](const char* column) { return zones ? QString::fromLatin1(column) + QStringLiteral(", ") : QString(); };
    // Shifts every column index by one when the owner column leads the row.
    const int o = zones ? 1 : 0;
    // Groups by the first n + o select positions: groupBy(3) gives "1, 2, 3" for the whole
    // condominium and "1, 2, 3, 4" by zone.
    const auto groupBy = [o](int n) {
        QStringList k;
        for (int i = 1; i <= n + o; ++i)
            k << QString::number(i);
        return k.join(QStringLiteral(", "));
    };
    // A null result drops the group, which is how documents outside every zone are left out.
    // row.at(0) is the owner column, present only by zone.
    const auto target = [&](const db::Row& row, bool share) -> ExerciseReads* {
        if (!zones)
            return to.whole;
        return share ? to.zone(row.at(0)) : to.fraction(row.at(0));
    };
    // Parameters follow the order of the placeholders in the text: the span's start and end in the
    // SELECT come before the condominium in the WHERE.
    db.forEach(QStringLiteral("SELECT %1a.TipoProc, a.CodProc, %2 AS emissao, %3 AS soma FROM TAviso a "
                              "WHERE a.CodCondominio = ? GROUP BY %4")
                   .arg(owner("a.CodFraccao"), spanSql(QStringLiteral("a.DtEmissao")), roundedSum(QStringLiteral("a.Valor")), groupBy(3)),
               {s, e, c}, [&](const db::Row& row) {
                   if (ExerciseReads* r = target(row, false))
                       r->avisos[{row.at(o).toText(), row.at(o + 1).toInt(), int(row.at(o + 2).toInt())}] += row.at(o + 3).toMoney();
                   return true;
               });
    // Only lines of type "A" (paying notices) join to TAviso. Each line is spanned twice, by the
    // notice's issue date and by the receipt's date, hence s, e bound twice.
    db.forEach(QStringLiteral("SELECT %1a.TipoProc, a.CodProc, %2 AS emissao, %3 AS recibo, %4 AS soma "
                              "FROM TLinhasRecibo l INNER JOIN TRecibo rc ON rc.CodRecibo = l.CodRecibo "
                              "INNER JOIN TAviso a ON a.CodAviso = l.CodDoc "
                              "WHERE rc.CodCondominio = ? AND l.TipoDoc = ? GROUP BY %5")
                   .arg(owner("a.CodFraccao"), spanSql(QStringLiteral("a.DtEmissao")), spanSql(QStringLiteral("rc.Data")),
                        roundedSum(QStringLiteral("l.Valor")), groupBy(4)),
               {s, e, s, e, c, QStringLiteral("A")}, [&](const db::Row& row) {
                   if (ExerciseReads* r = target(row, false))
                       r->linhas[{row.at(o).toText(), row.at(o + 1).toInt(), int(row.at(o + 2).toInt()), int(row.at(o + 3).toInt())}] +=
                           row.at(o + 4).toMoney();
                   return true;
               });
    // Credit uses join TCredito only by zone, where the credit's fraction is needed; %4 carries
    // its own trailing space so the WHERE stays separated either way.
    db.forEach(QStringLiteral("SELECT %1%2 AS recibo, %3 AS soma FROM TLinhasRecibo l "
                              "INNER JOIN TRecibo rc ON rc.CodRecibo = l.CodRecibo %4"
                              "WHERE rc.CodCondominio = ? AND l.TipoDoc = ? GROUP BY %5")
                   .arg(owner("k.CodFraccao"), spanSql(QStringLiteral("rc.Data")), roundedSum(QStringLiteral("l.Valor")),
                        zones ? QStringLiteral("INNER JOIN TCredito k ON k.CodCredito = l.CodDoc ") : QString(), groupBy(1)),
               {s, e, c, QStringLiteral("C")}, [&](const db::Row& row) {
                   if (ExerciseReads* r = target(row, false))
                       r->linhasCredito[int(row.at(o).toInt())] += row.at(o + 1).toMoney();
                   return true;
               });
    db.forEach(QStringLiteral("SELECT %1%2 AS data, %3 AS soma FROM TCredito k WHERE k.CodCondominio = ? GROUP BY %4")
                   .arg(owner("k.CodFraccao"), spanSql(QStringLiteral("k.Data")), roundedSum(QStringLiteral("k.Valor")), groupBy(1)),
               {s, e, c}, [&](const db::Row& row) {
                   if (ExerciseReads* r = target(row, false))
                       r->creditos[int(row.at(o).toInt())] += row.at(o + 1).toMoney();
                   return true;
               });
    // By zone, each TLinhasDespesa line's value is summed under its own zone in place of the
    // document's total, so a document shared by two zones adds each share to its zone.
    db.forEach(QStringLiteral("SELECT %1d.E, d.TipoProc, d.CodProc, %2 AS data, %3 AS pago, %4 AS soma FROM TDespesa d %5"
                              "WHERE d.CodCondominio = ? GROUP BY %6")
                   .arg(owner("ld.CodZona"), spanSql(QStringLiteral("d.DtDesp")), spanSql(QStringLiteral("d.DtPag")),
                        roundedSum(zones ? QStringLiteral("ld.Valor") : QStringLiteral("d.Valor")),
                        zones ? QStringLiteral("INNER JOIN TLinhasDespesa ld ON ld.CodDespesa = d.CodDespesa ") : QString(),
                        groupBy(5)),
               {s, e, s, e, c}, [&](const db::Row& row) {
                   if (ExerciseReads* r = target(row, true))
                       r->documentos[{row.at(o).toBool(), row.at(o + 1).toText(), row.at(o + 2).toInt(), int(row.at(o + 3).toInt()),
                                      int(row.at(o + 4).toInt())}] += row.at(o + 5).toMoney();
                   return true;
               });
}

std::vector<AnalysisProcessing> processings(db::Database& db, const QString& c)
{
    std::vector<AnalysisProcessing> out;
    // Ordered by code, so processamentos stays sorted by code. The kind and exercise are trimmed
    // because later comparisons use the stored text.
    for (const db::Row& row : db.query(QStringLiteral("SELECT CodProcessamento, TipoProc, Descricao, Exercicio, PluriAnual "
                                                      "FROM TProcessamento WHERE CodCondominio = ? ORDER BY CodProcessamento"),
                                       {c}))
        out.push_back({row.integer(u"CodProcessamento"), row.text(u"TipoProc").trimmed(), row.text(u"Descricao"),
                       row.text(u"Exercicio").trimmed(), row.boolean(u"PluriAnual")});
    return out;
}

listings::Sum openingBalance(const QString& c, const char* column)
{
    // Adds the column over every zone of the condominium; readExerciseByZone regroups the same sum
    // by zone code.
    return {.from = QStringLiteral("TZona"),
            .column = QStringLiteral("TZona.") + QString::fromLatin1(column),
            .where = QStringLiteral("TZona.CodCondominio = ?"),
            .params = {c}};
}

} // namespace FILE_LOCAL
} // namespace

QString fractionKey(const QString& code)
{
    // Case folding lets a document's "1a" find the fraction stored as "1A".
    return code.toCaseFolded();
}

ExerciseReads readExercise(db::Database& db, const QString& c, const ReportPeriod& p)
{
    ExerciseReads r;
    // Only the whole target is set, so byZone() is false and every group lands in r.
    FILE_LOCAL::readGroups(db, c, p, {.whole = &r});
    r.processamentos = FILE_LOCAL::processings(db, c);
    r.saldoInicial = listings::sumOf(db, FILE_LOCAL::openingBalance(c, "SaldoInicial"));
    r.saldoInicialFR = listings::sumOf(db, FILE_LOCAL::openingBalance(c, "SaldoInicialFR"));
    return r;
}

std::map<std::int64_t, ExerciseReads> readExerciseByZone(db::Database& db, const QString& c, const ReportPeriod& p)
{
    std::map<std::int64_t, ExerciseReads> zones;
    const std::vector<AnalysisProcessing> all = FILE_LOCAL::processings(db, c);
    // One sum per zone code, read once and handed out to each zone below.
    const listings::Sums saldo = listings::sumsBy(db, FILE_LOCAL::openingBalance(c, "SaldoInicial"), QStringLiteral("TZona.CodZona"));
    const listings::Sums saldoFR = listings::sumsBy(db, FILE_LOCAL::openingBalance(c, "SaldoInicialFR"), QStringLiteral("TZona.CodZona"));
    db.forEach(QStringLiteral("SELECT CodZona FROM TZona WHERE CodCondominio = ?"), {c}, [&](const db::Row& row) {
        // operator[] creates the zone's reads, so a zone with no documents still appears, with
        // empty maps.
        ExerciseReads& r = zones[row.at(0).toInt()];
        r.processamentos = all;
        r.saldoInicial = saldo.of(row.at(0));
        r.saldoInicialFR = saldoFR.of(row.at(0));
        return true;
    });
    // The condominium's fractions in a zone of its own.
    std::map<QString, ExerciseReads*> ofFraction;
    // A fraction whose zone is not one of the condominium's is skipped. A key repeated in another
    // letter case keeps the last zone read.
    db.forEach(QStringLiteral("SELECT CodFraccao, CodZona FROM TFraccao WHERE CodCondominio = ? AND CodZona IS NOT NULL"), {c},
               [&](const db::Row& row) {
                   const auto z = zones.find(row.at(1).toInt());
                   if (z != zones.end())
                       ofFraction[fractionKey(row.at(0).toText())] = &z->second;
                   return true;
               });
    FILE_LOCAL::Destination to;
    // Captures the local maps by reference, so these functions are valid only during the
    // readGroups call below. Pointers into the std::map stay stable because no zone is added after
    // this point.
    to.fraction = [&](const db::Value& fraccao) -> ExerciseReads* {
        if (fraccao.isNull())
            return nullptr;
        const auto f = ofFraction.find(fractionKey(fraccao.toText()));
        return f == ofFraction.end() ? nullptr : f->second;
    };
    to.zone = [&](const db::Value& zona) -> ExerciseReads* {
        if (zona.isNull())
            return nullptr;
        const auto z = zones.find(zona.toInt());
        return z == zones.end() ? nullptr : &z->second;
    };
    FILE_LOCAL::readGroups(db, c, p, to);
    return zones;
}

} // namespace lumiro::yearend
