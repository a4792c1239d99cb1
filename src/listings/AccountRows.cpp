/*
 * Builds the shared pieces of the current-account listings: an empty report with its caption,
 * reading wrapped in progress steps, name look-ups, line ordering and fraction headers.
 * AccountNames fills its maps first, in a few batched queries (forCodes or one query per
 * condominium), and afterwards answers look-ups from those maps. Any look-up that misses gives an
 * empty text or nullptr. fractionHeader keeps one header per condominium and fraction for reuse.
 */
#include "AccountRows.h"

#include "listings/AccountFigures.h"

#include "core/TextCompare.h"
#include "core/TextIds.h"

#include <algorithm>

namespace lumiro::listings {

namespace {

// Uses find rather than operator[] so a look-up never inserts an empty entry into the const maps.
template <typename Key, typename Value>
const Value* found(const std::map<Key, Value>& map, const Key& key)
{
    const auto it = map.find(key);
    return it != map.end() ? &it->second : nullptr;
}

} // namespace

ListingReport accountReport(int number, QStringList columns)
{
    ListingReport report;
    report.number = number;
    report.captionText = txt::ContasCorrentes;
    report.tabela1.columns = std::move(columns);
    return report;
}

bool readSteps(const ListingContext& context, int steps, const std::function<void()>& read)
{
    // If the first progress call returns false nothing is read; otherwise the result of the final
    // step is returned.
    if (!context.step(0, steps))
        return false;
    read();
    return context.step(steps, steps);
}

const AccountDocument* AccountNames::document(bool credito, std::int64_t code) const
{
    return found(credito ? creditos : avisos, code);
}

QString AccountNames::receipt(std::int64_t code) const
{
    const QString* numero = found(recibos, code);
    return numero ? *numero : QString();
}

QString AccountNames::payer(std::int64_t code) const
{
    const QString* nome = found(pagadores, code);
    return nome ? *nome : QString();
}

QString AccountNames::fraction(const QString& condominio, const QString& fraccao) const
{
    // Both levels can miss, the condominium or its fraction, and either way the name is empty.
    const std::map<QString, QString>* of = found(fraccoes, condominio);
    const QString* nome = of ? found(*of, fraccao) : nullptr;
    return nome ? *nome : QString();
}

void AccountNames::readPayers(db::Database& db, const WorkRows& rows, const QString& column)
{
    const qsizetype at = rows.columns.indexOf(column);
    std::vector<std::int64_t> codes;
    codes.reserve(rows.rows.size());
    // Rows with a Null payer code are skipped; the column is found by name once for all rows.
    for (const db::Params& row : rows.rows)
        if (const db::Value& code = row[std::size_t(at)]; !code.isNull())
            codes.push_back(code.toInt());
    readPayers(db, std::move(codes));
}

void AccountNames::readPayers(db::Database& db, std::vector<std::int64_t> codes)
{
    // Each payer once: a listing's rows name the same few payers many times.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    forCodes(db, QStringLiteral("SELECT CodPagador, Nome FROM TPagador WHERE CodPagador IN (%1)"),
             std::vector<db::Value>(codes.begin(), codes.end()),
             [this](const db::Row& r) { pagadores[r.integer(u"CodPagador")] = r.text(u"Nome"); });
}

void AccountNames::readCondominiums(db::Database& db, const std::vector<db::Value>& codes)
{
    forCodes(db, QStringLiteral("SELECT CodCondominio, Nome FROM TCondominio WHERE CodCondominio IN (%1)"), codes,
             [this](const db::Row& r) { condominios[r.text(u"CodCondominio")] = r.text(u"Nome"); });
}

void AccountNames::readFractions(db::Database& db, const std::vector<db::Value>& condominiums)
{
    forCodes(db, QStringLiteral("SELECT CodCondominio, CodFraccao, Nome FROM TFraccao WHERE CodCondominio IN (%1)"),
             condominiums,
             [this](const db::Row& r) { fraccoes[r.text(u"CodCondominio")][r.text(u"CodFraccao")] = r.text(u"Nome"); });
}

void AccountNames::readFractions(db::Database& db, const QString& condominio)
{
    // The condominium gets an entry even when it has no fractions, with one query for all of its
    // fractions.
    std::map<QString, QString>& of = fraccoes[condominio];
    db.forEach(QStringLiteral("SELECT CodFraccao, Nome FROM TFraccao WHERE CodCondominio = ?"), {condominio},
               [&of](const db::Row& r) {
                   of[r.text(u"CodFraccao")] = r.text(u"Nome");
                   return true;
               });
}

std::vector<db::Value> columnValues(const WorkRows& rows, const QString& column)
{
    const qsizetype at = rows.columns.indexOf(column);
    std::vector<db::Value> values;
    values.reserve(rows.rows.size());
    // Nulls and repeats are kept here, in row order; forCodes drops them when these are passed as
    // codes.
    for (const db::Params& row : rows.rows)
        values.push_back(row[std::size_t(at)]);
    return values;
}

void sortLines(std::vector<AccountLine>& lines, bool byPayer, bool byFraction)
{
    // A stable sort keeps lines that are equal on every key in the order they came in.
    std::stable_sort(lines.begin(), lines.end(), [byPayer, byFraction](const AccountLine& a, const AccountLine& b) {
        if (a.condominio != b.condominio)
            return a.condominio < b.condominio;
        if (byPayer) {
            // Payer names are compared with text::compare, and the payer code separates two payers
            // with the same name so their lines do not interleave.
            if (const int c = text::compare(a.pagador, b.pagador); c != 0)
                return c < 0;
            if (a.codPagador != b.codPagador)
                return a.codPagador < b.codPagador;
        }
        if (byFraction && a.fraccao != b.fraccao)
            return a.fraccao < b.fraccao;
        if (a.kind != b.kind)
            return a.kind < b.kind;
        if (a.data != b.data)
            return a.data < b.data;
        return a.ordem < b.ordem;
    });
}

const report::Values& fractionHeader(std::map<QString, report::Values>& made, const QString& condominio,
                                     const QString& fraccao, const AccountNames& names, const report::Values& own)
{
    // The header is built only once per condominium and fraction: later calls get the stored
    // header even when `own` has changed. The returned reference stays valid, since inserting into
    // a std::map moves no element.
    const QString key = condominio + QLatin1Char('|') + fraccao;
    auto it = made.find(key);
    if (it == made.end()) {
        report::Values h = own;
        // The shown code is trimmed, but the name is looked up with the code as stored.
        h.set(QStringLiteral("fraccao"), fraccao.trimmed());
        h.set(QStringLiteral("nomeFraccao"), names.fraction(condominio, fraccao));
        it = made.emplace(key, std::move(h)).first;
    }
    return it->second;
}

} // namespace lumiro::listings
