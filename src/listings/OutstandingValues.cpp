/*
 * Gathers what payers still owe, as report 100: notices with a nonzero debit and, unless excluded,
 * credits with a nonzero balance, filtered by condominium, manager, condominium state and a
 * period. listaValoresPorLiquidar resolves the filters, writes one ten-column work row per notice
 * or credit, then fills each row's addressee and address. The layout it attaches regroups the rows
 * read back by payer, sorts the payers by name and keeps those whose total lies within the
 * request's bounds. Progress is told in three steps, and a cancel between them stops the run.
 */
#include "OutstandingValues.h"

#include "listings/AccountRows.h"
#include "listings/CurrentAccountsLists.h"
#include "listings/ListingFilters.h"

#include "core/CondominiumChoice.h"
#include "core/EstadoCondominio.h"
#include "core/TextCompare.h"
#include "core/TextIds.h"
#include "core/TextProcedures.h"
#include "core/report/Tabulation.h"

#include <algorithm>
#include <map>
#include <memory>

namespace lumiro::listings {

namespace {
namespace FILE_LOCAL {

// The order in which each added row gives its values: address, addressee, fraction, description,
// condominium, amount, kind, payer, then two dates (emission and due for a notice, the credit's
// date twice).
const QStringList kColumns{QStringLiteral("Campo1"), QStringLiteral("Campo2"), QStringLiteral("Campo3"),
                           QStringLiteral("Campo4"), QStringLiteral("Campo5"), QStringLiteral("Campo6"),
                           QStringLiteral("Campo7"), QStringLiteral("Campo8"), QStringLiteral("Data1"),
                           QStringLiteral("Data2")};

// The row kinds of Campo7.
constexpr int kAviso = 0;
// The kind is stored as a money amount of that many units; layOut tells a credit by a kind that is
// not zero, so kAviso must stay zero.
constexpr int kCredito = 1;

// The conditions on the documents' condominium (aliased K) the request asks for.
QString condominiumConditions(const QString& code, const QString& gestor, bool excluirInactivos, db::Params& params)
{
    // Each condition starts with " AND", so the caller puts a base condition first; each value is
    // pushed in the order of its placeholder.
    QString where;
    if (!code.isEmpty()) {
        where += QStringLiteral(" AND K.CodCondominio = ?");
        params.emplace_back(code);
    }
    if (!gestor.isEmpty()) {
        where += QStringLiteral(" AND K.CodGestor = ?");
        params.emplace_back(gestor);
    }
    if (excluirInactivos) {
        where += QStringLiteral(" AND K.Estado <> ?");
        // Only the inactive state is excluded; condominiums in any other state stay listed.
        params.emplace_back(estados::code(EstadoCondominio::Inactivo));
    }
    return where;
}

// The first two columns of the rows: the payer's addressee and address,
// all read by one query per thousand payers once the rows are read.
void fillAddressees(db::Database& db, WorkRows& rows)
{
    constexpr std::size_t kMorada = 0;
    constexpr std::size_t kNome = 1;
    constexpr std::size_t kPagador = 7;
    // Duplicates are removed so each payer is looked up once; rows without a payer keep their
    // blank address and addressee.
    std::vector<std::int64_t> codes;
    for (const db::Params& row : rows.rows)
        if (!row[kPagador].isNull())
            codes.push_back(row[kPagador].toInt());
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    const std::map<std::int64_t, textos::Destinatario> addressees = textos::preencheDestinatarios(db, codes, false);
    for (db::Params& row : rows.rows) {
        const auto it = row[kPagador].isNull() ? addressees.end() : addressees.find(row[kPagador].toInt());
        // A payer for whom no addressee came back also keeps the blanks.
        if (it == addressees.end())
            continue;
        row[kMorada] = it->second.morada;
        row[kNome] = it->second.nome;
    }
}

struct Payer {
    std::int64_t codigo = 0;
    QString nome;        // the payer's own name, for the order
    report::Values header;
    std::vector<AccountLine> lines;   // amounts: a notice's debit, a credit's balance as a deduction
};

report::Values layOut(const OutstandingRequest& r, const std::map<std::int64_t, QString>& nomes,
                      const std::vector<db::Row>& criterios)
{
    std::map<std::int64_t, Payer> payers;
    int ordem = 0;
    // The columns found once for the table: Campo1 to Campo8, Data1 and Data2.
    const std::vector<int> at = criterios.empty()
        ? std::vector<int>()
        : columnPositions(criterios.front(), {u"Campo1", u"Campo2", u"Campo3", u"Campo4", u"Campo5", u"Campo6", u"Campo7",
                                              u"Campo8", u"Data1", u"Data2"});
    for (const db::Row& row : criterios) {
        // Campo8 holds the payer; a credit without a payer is grouped under code 0.
        const db::Value& pagador = row.at(at[7]);
        const std::int64_t code = pagador.isNull() ? 0 : pagador.toInt();
        Payer& p = payers[code];
        // Only a payer's first row sets its header and its sort name, and the sort name prefers
        // the payer name gathered by the listing over the addressee.
        if (p.lines.empty()) {
            p.codigo = code;
            const QString destinatario = row.at(at[1]).toText();
            const auto n = nomes.find(code);
            p.nome = n != nomes.end() ? n->second : destinatario;
            p.header.set(QStringLiteral("destinatario"), destinatario);
            p.header.set(QStringLiteral("morada"), row.at(at[0]).toText());
        }
        // A credit's balance counts as a deduction: a notice of 50.00 and a credit of 20.00 for
        // one payer give amounts 50.00 and -20.00, a total owed of 30.00.
        const bool credito = row.at(at[6]).toMoney() != Money();
        const Money valor = row.at(at[5]).toMoney();
        AccountLine l;
        l.ordem = ordem++;
        l.condominio = row.at(at[4]).toText();
        l.fraccao = row.at(at[2]).toText();
        l.data = row.at(at[9]).toDate();
        l.amounts = {credito ? -valor : valor};
        l.texts.set(QStringLiteral("credito"), credito);
        l.texts.set(QStringLiteral("condominio"), l.condominio);
        l.texts.set(QStringLiteral("fraccao"), l.fraccao.trimmed());
        l.texts.set(QStringLiteral("descricao"), row.at(at[3]).toText());
        l.texts.set(QStringLiteral("emissao"), row.at(at[8]).toDate());
        l.texts.set(QStringLiteral("vencimento"), l.data);
        p.lines.push_back(std::move(l));
    }

    // By name; then only the payers whose total owed lies in the bounds, by
    // name or by the total, the largest first.
    std::vector<Payer*> ordered;
    for (auto& [code, p] : payers)
        ordered.push_back(&p);
    // The map already holds the payers by code, so equal names keep that order; the code test
    // gives the same order explicitly.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Payer* a, const Payer* b) {
        if (const int c = text::compare(a->nome, b->nome); c != 0)
            return c < 0;
        return a->codigo < b->codigo;
    });

    const QString valor = QStringLiteral("valor");
    report::Tabulation tab({valor});
    for (Payer* p : ordered) {
        sortLines(p->lines, false, true);
        // The group key is the payer's code, so each payer forms one group headed by the header of
        // its first row.
        const QString key = QString::number(p->codigo);
        for (AccountLine& l : p->lines)
            tab.add(std::move(l.texts), l.amounts, key, p->header);
    }
    tab.keepGroups(valor, r.minimo, r.maximo, r.ordemValor);
    report::Values v;
    tab.writeTo(v);
    const auto* grupos = v.findList(QStringLiteral("grupos"));
    // Counts the groups left after the bounds; zero when none remain.
    v.set(QStringLiteral("pagadores"), int(grupos ? grupos->size() : 0));
    return v;
}

} // namespace FILE_LOCAL
} // namespace

ListingOutcome listaValoresPorLiquidar(db::Database& db, const OutstandingRequest& request,
                                       const ListingContext& context)
{
    // A filter that cannot be read stops the listing: it never widens to every condominium.
    QString code;
    // A named condominium need only exist here; its state is not checked, and inactive
    // condominiums are dropped only when none is named and incluirInactivos is false.
    if (!request.condominio.trimmed().isEmpty()) {
        const std::optional<db::Row> found =
            db.queryOne(QStringLiteral("SELECT CodCondominio FROM TCondominio WHERE CodCondominio = ?"),
                        {condominiumCode(request.condominio)});
        if (!found)
            return Refusal{txt::RegistoInexistente, int(OutstandingField::Condominio)};
        code = found->text(u"CodCondominio");
    }
    QString gestor;
    if (!request.gestor.trimmed().isEmpty()) {
        const std::optional<QString> found = managerCode(db, request.gestor);
        if (!found)
            return Refusal{txt::RegistoInexistente, int(OutstandingField::Gestor)};
        gestor = *found;
    }
    // Checked after the filters, so an unknown condominium or manager is refused first.
    if (request.minimo > request.maximo)
        return Refusal{txt::OValorMinimoNaoPodeSer, int(OutstandingField::Valores)};
    if (!context.step(0, 3))
        return Cancelled{};

    const bool excluirInactivos = code.isEmpty() && !request.incluirInactivos;
    ListingReport report;
    report.number = 100;
    report.captionText = txt::ValoresPorLiquidar_12193;
    report.criterios.columns = FILE_LOCAL::kColumns;
    // The payers' own names, for their order.
    auto nomes = std::make_shared<std::map<std::int64_t, QString>>();

    // The notices still owing; a blank description is its processing's.
    db::Params params;
    QString where = QStringLiteral("A.Debito <> 0") + FILE_LOCAL::condominiumConditions(code, gestor, excluirInactivos, params);
    // The period applies to the due date or to the emission date, as porVencimento asks.
    request.period.addConditions(where, params,
                                 request.porVencimento ? QStringLiteral("A.DtVencimento") : QStringLiteral("A.DtEmissao"));
    db.forEach(QStringLiteral("SELECT A.CodAviso, A.CodCondominio, A.CodFraccao, A.CodPagador, A.Descricao, "
                              "P.Descricao AS DescricaoProc, A.DtEmissao, A.DtVencimento, A.Debito, G.Nome AS NomePagador "
                              "FROM TAviso A LEFT JOIN TCondominio K ON A.CodCondominio = K.CodCondominio "
                              "INNER JOIN TPagador G ON A.CodPagador = G.CodPagador "
                              "LEFT JOIN TProcessamento P ON A.CodProc = P.CodProcessamento WHERE ")
                   + where + QStringLiteral(" ORDER BY A.CodAviso"),
               params, [&](const db::Row& a) {
                   // By position, as selected.
                   const std::int64_t payer = a.at(3).toInt();
                   // try_emplace keeps the first name seen for a payer.
                   nomes->try_emplace(payer, a.at(9).toText());
                   QString descricao = a.at(4).toText();
                   // A blank description falls back to the description of the notice's processing.
                   if (descricao.trimmed().isEmpty())
                       descricao = a.at(5).toText();
                   // The address and addressee columns start blank and are filled by
                   // fillAddressees once every row is read.
                   report.criterios.add({QString(), QString(), a.at(2).toText(), descricao, a.at(1).toText(),
                                         a.at(8).toMoney(), Money::fromUnits(FILE_LOCAL::kAviso), payer, a.at(6).toDate(),
                                         a.at(7).toDate()});
                   return true;
               });
    if (!context.step(1, 3))
        return Cancelled{};

    // The credits with a balance, by their own date.
    if (!request.excluirCreditos) {
        // The parameters are reused, so they are cleared and the credit query gets only its own
        // values.
        params.clear();
        where = QStringLiteral("C.Credito <> 0") + FILE_LOCAL::condominiumConditions(code, gestor, excluirInactivos, params);
        request.period.addConditions(where, params, QStringLiteral("C.Data"));
        db.forEach(QStringLiteral("SELECT C.CodCredito, C.CodCondominio, C.CodFraccao, C.CodPagador, C.Descricao, C.Data, "
                                  "C.Credito, G.CodPagador AS PagadorEncontrado, G.Nome AS NomePagador FROM TCredito C "
                                  "INNER JOIN TCondominio K ON C.CodCondominio = K.CodCondominio "
                                  "LEFT JOIN TPagador G ON C.CodPagador = G.CodPagador WHERE ")
                       + where + QStringLiteral(" ORDER BY C.CodCredito"),
                   params, [&](const db::Row& c) {
                       // By position, as selected.
                       const db::Value payer = c.at(3).isNull() ? db::Value() : db::Value(c.at(3).toInt());
                       // Only a payer found in TPagador adds a name; a credit whose payer code
                       // matches no payer still keeps that code in its row.
                       if (!c.at(7).isNull())
                           nomes->try_emplace(c.at(3).toInt(), c.at(8).toText());
                       const QDate data = c.at(5).toDate();
                       report.criterios.add({QString(), QString(), c.at(2).toText(), c.at(4).toText(), c.at(1).toText(),
                                             c.at(6).toMoney(), Money::fromUnits(FILE_LOCAL::kCredito), payer, data, data});
                       return true;
                   });
    }
    if (!context.step(2, 3))
        return Cancelled{};

    FILE_LOCAL::fillAddressees(db, report.criterios);
    // The return of this last step is not acted on, so a cancel at this point still yields the
    // report.
    context.step(3, 3);

    report.values.set(QStringLiteral("condominio"), request.condominio.trimmed());
    report.values.set(QStringLiteral("temCondominio"), !request.condominio.trimmed().isEmpty());
    report.values.set(QStringLiteral("ordemValor"), request.ordemValor);
    // The layout captures the request by value and the names through the shared pointer, so both
    // stay alive with the report's layout after this function returns.
    report.layout = [request, nomes](const std::vector<db::Row>&, const std::vector<db::Row>& criterios) {
        return FILE_LOCAL::layOut(request, *nomes, criterios);
    };
    return report;
}

void registerOutstandingReport(report::ReportRegistry& registry)
{
    using Request = OutstandingRequest;
    auto money = [](const char* name) {
        return [name](Request& r, const QString& v) {
            // An amount that does not parse throws std::invalid_argument, such as "minimo: not an
            // amount"; the option name picks the field, and any name other than "minimo" sets
            // maximo.
            const std::optional<Money> m = Money::parse(v);
            if (!m)
                throw std::invalid_argument(std::string(name) + ": not an amount");
            (QLatin1String(name) == QLatin1String("minimo") ? r.minimo : r.maximo) = *m;
        };
    };
    report::OptionFields<Request> f;
    f.field("condominio", &Request::condominio)
        .field("gestor", &Request::gestor)
        .field("inactivos", &Request::incluirInactivos)
        .choice("base", &Request::porVencimento, {{"emissao", false}, {"vencimento", true}})
        .field("de", &Request::period, &Period::start)
        .field("ate", &Request::period, &Period::end)
        .field("excluirCreditos", &Request::excluirCreditos)
        .choice("ordem", &Request::ordemValor, {{"nome", false}, {"valor", true}})
        .custom("minimo", money("minimo"))
        .custom("maximo", money("maximo"));
    registerListing<Request>(registry, report::ReportNumber<Request>{100}, &listaValoresPorLiquidar, std::move(f));
}

} // namespace lumiro::listings
