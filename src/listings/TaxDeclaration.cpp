#include "TaxDeclaration.h"

#include "listings/MiscellaneousRules.h"

#include "core/CondominiumChoice.h"
#include "core/Dates.h"
#include "core/TextCompare.h"
#include "core/TextIds.h"
#include "core/report/Tabulation.h"

#include <QVarLengthArray>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace lumiro::listings {

namespace {
namespace FILE_LOCAL {

const QStringList kColumns{QStringLiteral("Campo1"), QStringLiteral("Campo3"), QStringLiteral("Campo4"),
                           QStringLiteral("Campo6"), QStringLiteral("Campo7"), QStringLiteral("Campo8")};

// The revenues a run reads: `where` holds the conditions on the revenue
// (aliased D), `params` their values.
struct Revenues {
    QString where;
    db::Params params;
};

// The revenues of the condominiums `codes` marked for the declaration and
// received in `year` (1 January to 31 December, both counted).
Revenues ofYear(int year, const QStringList& codes)
{
    Revenues r{QStringLiteral("D.E = ? AND D.IRS = ? AND D.DtPag >= ? AND D.DtPag <= ? AND D.CodCondominio IN (")
                   + QStringList(codes.size(), QStringLiteral("?")).join(u',') + u')',
               {true, true, QDate(year, 1, 1), QDate(year, 12, 31)}};
    for (const QString& code : codes)
        r.params.emplace_back(code);
    return r;
}

Revenues ofOne(std::int64_t codDespesa)
{
    return {QStringLiteral("D.CodDespesa = ?"), {codDespesa}};
}

struct ZoneShare {
    QString condominio;   // the revenue's, trimmed
    std::int64_t zona = 0;
    Money valor;
    Money permilagem;   // the zone's; 0 when empty or the zone is gone
};

struct Fraction {
    QString condominio;   // the codes the zone's fractions are ordered by
    QString codigo;
    QString fraccao;      // code, a blank and name
    QString morada;
    Money permilagem;
    std::int64_t proprietario = 0;
};

struct Owner {
    std::int64_t codigo = 0;
    QString nome;
    QString contribuinte;
};

// The owners of a run's fractions, by code (each once).
using Owners = std::vector<Owner>;

const Owner* findOwner(const Owners& owners, std::int64_t codigo)
{
    const auto o = std::lower_bound(owners.begin(), owners.end(), codigo,
                                    [](const Owner& a, std::int64_t c) { return a.codigo < c; });
    return o != owners.end() && o->codigo == codigo ? &*o : nullptr;
}

// The zone shares of the revenues, by revenue (so each condominium's in the
// order of its revenues), each revenue's smallest first.
std::vector<ZoneShare> zoneShares(db::Database& db, const Revenues& r)
{
    std::vector<ZoneShare> shares;
    db.forEach(QStringLiteral("SELECT D.CodCondominio, L.CodZona, L.Valor, Z.Permilagem FROM TDespesa D "
                              "INNER JOIN TLinhasDespesa L ON L.CodDespesa = D.CodDespesa "
                              "LEFT JOIN TZona Z ON Z.CodZona = L.CodZona WHERE ")
                   + r.where + QStringLiteral(" ORDER BY D.CodDespesa, L.Valor, L.CodZona"),
               r.params, [&](const db::Row& row) {
                   ZoneShare s;
                   s.condominio = row.text(u"CodCondominio").trimmed();
                   s.zona = row.isNull(u"CodZona") ? 0 : row.integer(u"CodZona");
                   s.valor = row.isNull(u"Valor") ? Money() : row.money(u"Valor");
                   s.permilagem = row.isNull(u"Permilagem") ? Money() : row.money(u"Permilagem");
                   shares.push_back(s);
                   return true;
               });
    return shares;
}

// The fractions of the zones of `shares` that have a per-mille, by zone,
// each zone's by condominium and code, with their condominium's address
// (a fraction whose condominium is gone is left out), and their owners.
std::map<std::int64_t, std::vector<Fraction>> fractionsOfZones(db::Database& db, const std::vector<ZoneShare>& shares,
                                                               Owners* owners)
{
    std::set<std::int64_t> wanted;
    for (const ZoneShare& s : shares)
        if (s.permilagem != Money())
            wanted.insert(s.zona);
    std::map<std::int64_t, std::vector<Fraction>> zones;
    // The zones' codes go as bound values, up to 900 at a time (within the
    // embedded engine's oldest limit of 999): a firm's batch in one reading.
    constexpr std::size_t kChunk = 900;
    std::vector<std::int64_t> codes(wanted.begin(), wanted.end());
    for (std::size_t from = 0; from < codes.size(); from += kChunk) {
        const std::size_t n = std::min(kChunk, codes.size() - from);
        db::Params params(codes.begin() + std::ptrdiff_t(from), codes.begin() + std::ptrdiff_t(from + n));
        QStringList marks(qsizetype(n), QStringLiteral("?"));
        std::vector<int> at;
        db.forEach(QStringLiteral("SELECT F.CodZona, F.CodCondominio, F.CodFraccao, F.Nome, F.Permilagem, "
                                  "F.CodProprietario, P.Nome AS Proprietario, P.NContribuinte FROM TFraccao F "
                                  "LEFT JOIN TPagador P ON F.CodProprietario = P.CodPagador WHERE F.CodZona IN (")
                       + marks.join(u',') + u')',
                   params, [&](const db::Row& row) {
                   if (at.empty())
                       at = columnPositions(row, {u"CodZona", u"CodCondominio", u"CodFraccao", u"Nome", u"Permilagem",
                                                  u"CodProprietario", u"Proprietario", u"NContribuinte"});
                   Fraction f;
                   f.condominio = row.at(at[1]).toText();
                   f.codigo = row.at(at[2]).toText();
                   const QString nome = row.at(at[3]).toText();
                   f.fraccao.reserve(f.codigo.size() + 1 + nome.size());
                   f.fraccao.append(f.codigo).append(QLatin1Char(' ')).append(nome);
                   f.permilagem = row.at(at[4]).isNull() ? Money() : row.at(at[4]).toMoney();
                   f.proprietario = row.at(at[5]).isNull() ? 0 : row.at(at[5]).toInt();
                   if (owners && f.proprietario != 0)
                       owners->push_back({f.proprietario, row.at(at[6]).toText(), row.at(at[7]).toText()});
                   zones[row.at(at[0]).toInt()].push_back(std::move(f));
                   return true;
               });
    }
    if (owners) {
        // An owner of several fractions was read once per fraction, the same
        // each time.
        std::sort(owners->begin(), owners->end(), [](const Owner& a, const Owner& b) { return a.codigo < b.codigo; });
        owners->erase(std::unique(owners->begin(), owners->end(),
                                  [](const Owner& a, const Owner& b) { return a.codigo == b.codigo; }),
                      owners->end());
    }
    // The condominiums' addresses on one line, read once for all their
    // fractions (codes compare as the database compares them).
    std::map<QString, QString> folded;   // a fraction's condominium code, case folded
    for (const auto& [zona, fractions] : zones)
        for (const Fraction& f : fractions)
            if (&f == &fractions.front() || f.condominio != (&f - 1)->condominio)
                folded.try_emplace(f.condominio, f.condominio.toCaseFolded());
    const std::set<QString> condominios = [&] {
        std::set<QString> out;
        for (const auto& [code, key] : folded)
            out.insert(key);
        return out;
    }();
    std::map<QString, QString> addresses;   // by folded code
    const std::vector<QString> wantedCodes(condominios.begin(), condominios.end());
    for (std::size_t from = 0; from < wantedCodes.size(); from += kChunk) {
        const std::size_t n = std::min(kChunk, wantedCodes.size() - from);
        db::Params params;
        for (std::size_t i = from; i < from + n; ++i)
            params.emplace_back(wantedCodes[i]);
        QStringList marks(qsizetype(n), QStringLiteral("?"));
        db.forEach(QStringLiteral("SELECT CodCondominio, Morada FROM TCondominio WHERE CodCondominio IN (")
                       + marks.join(u',') + u')',
                   params, [&](const db::Row& row) {
                       addresses.emplace(row.text(u"CodCondominio").toCaseFolded(), addressOnOneLine(row.text(u"Morada")));
                       return true;
                   });
    }
    std::map<QString, const QString*> addressOf;   // by the fraction's code; none: the condominium is gone
    for (const auto& [code, key] : folded)
        if (const auto a = addresses.find(key); a != addresses.end())
            addressOf.emplace(code, &a->second);
    for (auto& [zona, fractions] : zones) {
        std::vector<Fraction> kept;
        kept.reserve(fractions.size());
        // A zone's fractions are mostly of one condominium.
        const QString* morada = nullptr;
        QString last;
        for (Fraction& f : fractions) {
            if (!morada || f.condominio != last) {
                last = f.condominio;
                const auto address = addressOf.find(f.condominio);
                morada = address != addressOf.end() ? address->second : nullptr;
            }
            if (!morada)
                continue;
            f.morada = *morada;
            kept.push_back(std::move(f));
        }
        fractions = std::move(kept);
    }
    // The codes in the order the database gives text columns.
    const auto before = [](const Fraction& a, const Fraction& b) {
        if (a.condominio != b.condominio) {
            const int c = text::compare(a.condominio, b.condominio);
            if (c != 0)
                return c < 0;
        }
        return text::compare(a.codigo, b.codigo) < 0;
    };
    // Mostly read in that order already.
    for (auto& [zona, fractions] : zones)
        if (!std::is_sorted(fractions.begin(), fractions.end(), before))
            std::stable_sort(fractions.begin(), fractions.end(), before);
    return zones;
}

// Each zone share over its zone's fractions: `take(fraction, share)` for
// each share that is not 0.
template <typename Take>
void split(const std::vector<ZoneShare>& shares, const std::map<std::int64_t, std::vector<Fraction>>& zones, Take&& take)
{
    for (const ZoneShare& s : shares) {
        if (s.permilagem == Money())
            continue;
        const auto zone = zones.find(s.zona);
        if (zone == zones.end())
            continue;
        for (const Fraction& f : zone->second) {
            const Money valor = money::quotient(s.valor, f.permilagem, s.permilagem);
            if (valor == Money())
                continue;
            take(f, valor);
        }
    }
}

std::vector<RevenueShare> sharesOf(db::Database& db, const Revenues& r, const QString& code, Owners* owners)
{
    std::vector<RevenueShare> out;
    const std::vector<ZoneShare> shares = zoneShares(db, r);
    if (shares.empty())
        return out;
    split(shares, fractionsOfZones(db, shares, owners), [&](const Fraction& f, Money valor) {
        out.push_back({f.morada, f.fraccao, code, valor, f.permilagem, f.proprietario});
    });
    return out;
}

// The rows of the year's revenues of the condominiums `codes`, in their
// order, each under the code as given: one reading of the revenues and one
// of the fractions for the whole run.
void sharesOfYear(db::Database& db, int year, const QStringList& codes, Owners& owners, WorkRows& rows)
{
    // The codes go as bound values, a few hundred at a time.
    constexpr qsizetype kChunk = 400;
    std::map<QString, std::vector<ZoneShare>> byCondominium;
    for (qsizetype from = 0; from < codes.size(); from += kChunk)
        for (ZoneShare& s : zoneShares(db, ofYear(year, codes.mid(from, kChunk))))
            byCondominium[s.condominio].push_back(std::move(s));
    if (byCondominium.empty())
        return;
    std::vector<ZoneShare> marked;
    for (const QString& code : codes) {
        const auto shares = byCondominium.find(code.trimmed());
        if (shares != byCondominium.end())
            marked.insert(marked.end(), shares->second.begin(), shares->second.end());
    }
    const std::map<std::int64_t, std::vector<Fraction>> zones = fractionsOfZones(db, marked, &owners);
    for (const QString& code : codes) {
        const auto shares = byCondominium.find(code.trimmed());
        if (shares == byCondominium.end())
            continue;
        split(shares->second, zones, [&](const Fraction& f, Money valor) {
            db::Params row;
            row.reserve(6);
            row.emplace_back(f.morada);
            row.emplace_back(f.fraccao);
            row.emplace_back(code);
            row.emplace_back(valor);
            row.emplace_back(f.permilagem);
            row.push_back(f.proprietario != 0 ? db::Value(f.proprietario) : db::Value());
            rows.add(std::move(row));
        });
    }
}

// A name as it sorts: without accents and case.
QString sortNameOf(const QString& nome)
{
    QString folded;
    for (const QChar c : nome.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            folded += c;
    return folded.toCaseFolded();
}

// The same, a character at a time for the names written below U+0300 (the
// Latin letters with their accents: none of them is a combining mark, so
// each one decomposes and folds on its own), whose folds are made once.
QString sortName(const QString& nome)
{
    static const std::vector<QString> folds = [] {
        std::vector<QString> out(0x300);
        for (char16_t c = 0; c < 0x300; ++c)
            out[c] = sortNameOf(QString(QChar(c)));
        return out;
    }();
    QVarLengthArray<QChar, 64> folded;
    for (const QChar c : nome) {
        if (c.unicode() >= folds.size())
            return sortNameOf(nome);
        const QString& f = folds[c.unicode()];
        folded.append(f.constData(), f.size());
    }
    return QString(folded.constData(), folded.size());
}

// The declarations: one per owner (by name), each fraction's shares added.
report::Values layOut(const std::vector<db::Row>& criterios, const Owners& owners)
{
    struct Line {
        std::int64_t proprietario;
        QString condominio;
        QString fraccao;
        Money permilagem;
        QString morada;
        Money valor;
    };
    std::vector<Line> shares;
    shares.reserve(criterios.size());
    std::vector<std::int64_t> codes;   // the owners of the rows, each once, in order
    std::vector<int> at;
    for (const db::Row& row : criterios) {
        if (at.empty())
            at = columnPositions(row, {u"Campo1", u"Campo3", u"Campo4", u"Campo6", u"Campo7", u"Campo8"});
        const std::int64_t owner = row.at(at[5]).isNull() ? 0 : row.at(at[5]).toInt();
        codes.push_back(owner);
        shares.push_back({owner, row.at(at[2]).toText(), row.at(at[1]).toText(), row.at(at[4]).toMoney(),
                          row.at(at[0]).toText(), row.at(at[3]).toMoney()});
    }
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    const auto indexOf = [&codes](std::int64_t owner) {
        return std::size_t(std::lower_bound(codes.begin(), codes.end(), owner) - codes.begin());
    };
    // The owners in the order their declarations come: by name as it sorts,
    // then by code (0, or an owner gone from the register: a blank name).
    std::vector<std::pair<QString, std::int64_t>> order;
    order.reserve(codes.size());
    for (const std::int64_t owner : codes) {
        const Owner* o = findOwner(owners, owner);
        order.emplace_back(sortName(o ? o->nome : QString()), owner);
    }
    std::sort(order.begin(), order.end());
    std::vector<std::size_t> rank(codes.size());   // by the owner's place in `codes`
    for (std::size_t i = 0; i < order.size(); ++i)
        rank[indexOf(order[i].second)] = i;

    // A fraction's shares in one line, in the owners' order, then by
    // condominium and fraction; a line keeps what its first share says.
    std::vector<std::pair<std::size_t, Line*>> sorted;
    sorted.reserve(shares.size());
    for (Line& share : shares)
        sorted.emplace_back(rank[indexOf(share.proprietario)], &share);
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        if (a.second->condominio != b.second->condominio)
            return a.second->condominio < b.second->condominio;
        return a.second->fraccao < b.second->fraccao;
    });
    std::vector<Line> lines;
    for (const auto& [r, share] : sorted) {
        if (!lines.empty() && lines.back().proprietario == share->proprietario
            && lines.back().condominio == share->condominio && lines.back().fraccao == share->fraccao)
            lines.back().valor += share->valor;
        else
            lines.push_back(std::move(*share));
    }
    report::Tabulation tab({QStringLiteral("rendimento")});
    tab.setLevels({{.pageBreak = true}});
    // Each owner's heading, made once for all of the owner's fractions.
    std::int64_t headed = -1;
    QString key;
    report::Values header;
    for (const Line& l : lines) {
        if (l.proprietario != headed) {
            headed = l.proprietario;
            header = report::Values();
            const Owner* o = findOwner(owners, l.proprietario);
            header.set(QStringLiteral("proprietario"), o ? o->nome : QString());
            header.set(QStringLiteral("contribuinte"), o ? o->contribuinte : QString());
            key = QString::number(l.proprietario);
        }
        report::Values v;
        v.set(QStringLiteral("condominio"), l.condominio);
        v.set(QStringLiteral("morada"), l.morada);
        v.set(QStringLiteral("fraccao"), l.fraccao);
        v.set(QStringLiteral("permilagem"), l.permilagem, 3);
        tab.add(std::move(v), {l.valor}, key, header);
    }
    report::Values out;
    tab.writeTo(out);
    return out;
}

} // namespace FILE_LOCAL
} // namespace

QString addressOnOneLine(const QString& morada)
{
    QString line = morada;
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.remove(QLatin1Char('\n'));
    return line;
}

QString placeAndDate(const QString& local, const QDate& data, int languageOffset)
{
    const QString date = QStringLiteral("%1 de %2 de %3")
                             .arg(data.day(), 2, 10, QLatin1Char('0'))
                             .arg(dates::monthName(data.month(), languageOffset).toLower())
                             .arg(data.year());
    const QString place = local.trimmed();
    return place.isEmpty() ? date : place + QStringLiteral(", ") + date;
}

std::vector<RevenueShare> distribuiReceitaIRS(db::Database& db, std::int64_t codDespesa, const QString& code)
{
    return FILE_LOCAL::sharesOf(db, FILE_LOCAL::ofOne(codDespesa), code, nullptr);
}

ListingOutcome listaDeclaracaoIRS(db::Database& db, const TaxDeclarationRequest& request, const ListingContext& context)
{
    QStringList codes;
    if (!request.lote) {
        if (request.condominio.trimmed().isEmpty())
            return Refusal{txt::PorFavorSeleccioneOCondominio, int(TaxDeclarationField::Condominio)};
        const CondominiumAcceptance accepted = acceptCondominium(db, request.condominio);
        if (!accepted.accepted())
            return Refusal{accepted.refusalText, int(TaxDeclarationField::Condominio)};
        codes << accepted.codigo;
    } else {
        for (const QString& code : request.marcados)
            if (!code.trimmed().isEmpty())
                codes << code.trimmed();
        if (codes.isEmpty())
            return Refusal{txt::PorFavorSeleccioneUmCondominio, int(TaxDeclarationField::Condominio)};
    }
    const std::optional<int> year = yearInBox(request.ano);
    if (!year)
        return Refusal{txt::PorFavorInsiraUmAnoValido, int(TaxDeclarationField::Ano)};

    ListingReport report;
    report.number = 60;
    report.captionText = txt::DeclaracaoDeRendimentosPrediais;
    report.criterios.columns = FILE_LOCAL::kColumns;
    auto owners = std::make_shared<FILE_LOCAL::Owners>();
    if (!context.step(0, 1))
        return Cancelled{};
    FILE_LOCAL::sharesOfYear(db, *year, codes, *owners, report.criterios);
    context.step(1, 1);
    report.values.set(QStringLiteral("ano"), *year);
    report.values.set(QStringLiteral("localData"), placeAndDate(request.local, request.data.isValid() ? request.data : context.today, context.languageOffset));
    report.layout = [owners](const std::vector<db::Row>&, const std::vector<db::Row>& criterios) {
        return FILE_LOCAL::layOut(criterios, *owners);
    };
    return report;
}

void registerTaxDeclarationReport(report::ReportRegistry& registry)
{
    using Request = TaxDeclarationRequest;
    report::OptionFields<Request> f;
    f.field("condominio", &Request::condominio)
        .custom("lote", [](Request& r, const QString& v) {
            r.lote = true;
            r.marcados = v.split(QLatin1Char(','), Qt::SkipEmptyParts);
        })
        .field("ano", &Request::ano)
        .field("local", &Request::local)
        .custom("data", [](Request& r, const QString& v) {
            r.data = report::OptionFields<Request>::parse<QDate>(QStringLiteral("data"), v);
        });
    registerListing<Request>(registry, report::ReportNumber<Request>{60}, &listaDeclaracaoIRS, std::move(f));
}

} // namespace lumiro::listings
