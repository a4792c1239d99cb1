#include "TaxDeclaration.h"

#include "listings/MiscellaneousRules.h"

#include "core/CondominiumChoice.h"
#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/report/Tabulation.h"

#include <algorithm>
#include <map>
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

// The revenues of condominium `code` marked for the declaration and
// received in `year` (1 January to 31 December, both counted).
Revenues ofYear(const QString& code, int year)
{
    return {QStringLiteral("D.CodCondominio = ? AND D.E = ? AND D.IRS = ? AND D.DtPag >= ? AND D.DtPag <= ?"),
            {code, true, true, QDate(year, 1, 1), QDate(year, 12, 31)}};
}

Revenues ofOne(std::int64_t codDespesa)
{
    return {QStringLiteral("D.CodDespesa = ?"), {codDespesa}};
}

struct ZoneShare {
    std::int64_t zona = 0;
    Money valor;
    Money permilagem;   // the zone's; 0 when empty or the zone is gone
};

struct Fraction {
    QString fraccao;    // code, a blank and name
    QString morada;
    Money permilagem;
    std::int64_t proprietario = 0;
};

struct Owner {
    QString nome;
    QString contribuinte;
};

// The zone shares of the revenues, each revenue's smallest first.
std::vector<ZoneShare> zoneShares(db::Database& db, const Revenues& r)
{
    std::vector<ZoneShare> shares;
    db.forEach(QStringLiteral("SELECT L.CodZona, L.Valor, Z.Permilagem FROM TDespesa D "
                              "INNER JOIN TLinhasDespesa L ON L.CodDespesa = D.CodDespesa "
                              "LEFT JOIN TZona Z ON Z.CodZona = L.CodZona WHERE ")
                   + r.where + QStringLiteral(" ORDER BY D.CodDespesa, L.Valor, L.CodZona"),
               r.params, [&](const db::Row& row) {
                   ZoneShare s;
                   s.zona = row.isNull(u"CodZona") ? 0 : row.integer(u"CodZona");
                   s.valor = row.isNull(u"Valor") ? Money() : row.money(u"Valor");
                   s.permilagem = row.isNull(u"Permilagem") ? Money() : row.money(u"Permilagem");
                   shares.push_back(s);
                   return true;
               });
    return shares;
}

// The fractions of the zones those revenues are shared over, by zone, and
// their owners.
std::map<std::int64_t, std::vector<Fraction>> fractionsOfZones(db::Database& db, const Revenues& r,
                                                               std::map<std::int64_t, Owner>* owners)
{
    std::map<std::int64_t, std::vector<Fraction>> zones;
    db.forEach(QStringLiteral("SELECT F.CodZona, F.CodFraccao, F.Nome, F.Permilagem, F.CodProprietario, K.Morada, "
                              "P.Nome AS Proprietario, P.NContribuinte FROM TFraccao F "
                              "INNER JOIN TCondominio K ON F.CodCondominio = K.CodCondominio "
                              "LEFT JOIN TPagador P ON F.CodProprietario = P.CodPagador "
                              "WHERE F.CodZona IN (SELECT L.CodZona FROM TDespesa D "
                              "INNER JOIN TLinhasDespesa L ON L.CodDespesa = D.CodDespesa WHERE ")
                   + r.where + QStringLiteral(") ORDER BY F.CodZona, F.CodCondominio, F.CodFraccao"),
               r.params, [&](const db::Row& row) {
                   Fraction f;
                   f.fraccao = row.text(u"CodFraccao") + QLatin1Char(' ') + row.text(u"Nome");
                   f.morada = addressOnOneLine(row.text(u"Morada"));
                   f.permilagem = row.isNull(u"Permilagem") ? Money() : row.money(u"Permilagem");
                   f.proprietario = row.isNull(u"CodProprietario") ? 0 : row.integer(u"CodProprietario");
                   if (owners && f.proprietario != 0 && !owners->contains(f.proprietario))
                       (*owners)[f.proprietario] = {row.text(u"Proprietario"), row.text(u"NContribuinte")};
                   zones[row.integer(u"CodZona")].push_back(std::move(f));
                   return true;
               });
    return zones;
}

// Each zone share over its zone's fractions.
void split(const std::vector<ZoneShare>& shares, const std::map<std::int64_t, std::vector<Fraction>>& zones,
           const QString& code, std::vector<RevenueShare>& out)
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
            out.push_back({f.morada, f.fraccao, code, valor, f.permilagem, f.proprietario});
        }
    }
}

std::vector<RevenueShare> sharesOf(db::Database& db, const Revenues& r, const QString& code,
                                   std::map<std::int64_t, Owner>* owners)
{
    std::vector<RevenueShare> out;
    const std::vector<ZoneShare> shares = zoneShares(db, r);
    if (shares.empty())
        return out;
    split(shares, fractionsOfZones(db, r, owners), code, out);
    return out;
}

// A name as it sorts: without accents and case.
QString sortName(const QString& nome)
{
    QString folded;
    for (const QChar c : nome.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            folded += c;
    return folded.toCaseFolded();
}

// The declarations: one per owner (by name), each fraction's shares added.
report::Values layOut(const std::vector<db::Row>& criterios, const std::map<std::int64_t, Owner>& owners)
{
    struct Line {
        QString nome;
        std::int64_t proprietario;
        QString condominio;
        QString fraccao;
        Money permilagem;
        QString morada;
        Money valor;
    };
    std::map<std::tuple<QString, std::int64_t, QString, QString>, Line> lines;
    for (const db::Row& row : criterios) {
        const std::int64_t owner = row.isNull(u"Campo8") ? 0 : row.integer(u"Campo8");
        const auto o = owners.find(owner);
        const QString nome = o != owners.end() ? o->second.nome : QString();
        const auto key = std::make_tuple(sortName(nome), owner, row.text(u"Campo4"), row.text(u"Campo3"));
        auto [it, made] = lines.try_emplace(key);
        if (made)
            it->second = {nome, owner, row.text(u"Campo4"), row.text(u"Campo3"), row.money(u"Campo7"),
                          row.text(u"Campo1"), Money()};
        it->second.valor += row.money(u"Campo6");
    }
    report::Tabulation tab({QStringLiteral("rendimento")});
    tab.setLevels({{.pageBreak = true}});
    for (const auto& [key, l] : lines) {
        report::Values v;
        v.set(QStringLiteral("condominio"), l.condominio);
        v.set(QStringLiteral("morada"), l.morada);
        v.set(QStringLiteral("fraccao"), l.fraccao);
        v.set(QStringLiteral("permilagem"), l.permilagem, 3);
        report::Values header;
        const auto o = owners.find(l.proprietario);
        header.set(QStringLiteral("proprietario"), l.nome);
        header.set(QStringLiteral("contribuinte"), o != owners.end() ? o->second.contribuinte : QString());
        tab.add(std::move(v), {l.valor}, {{QString::number(l.proprietario), header}});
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
    auto owners = std::make_shared<std::map<std::int64_t, FILE_LOCAL::Owner>>();
    for (int i = 0; i < codes.size(); ++i) {
        if (!context.step(i, int(codes.size())))
            return Cancelled{};
        for (const RevenueShare& s :
             FILE_LOCAL::sharesOf(db, FILE_LOCAL::ofYear(codes[i], *year), codes[i], owners.get()))
            report.criterios.add({s.morada, s.fraccao, s.condominio, s.valor, s.permilagem,
                                  s.proprietario != 0 ? db::Value(s.proprietario) : db::Value()});
    }
    context.step(int(codes.size()), int(codes.size()));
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
