/*
 * Builds the third-party current-account listing. listaContaCorrenteTerceiros checks each chosen
 * filter against the database before any reading, turning a missing third party, manager,
 * condominium or heading into a Refusal that names the box to focus. It then gathers the
 * conditions into one WHERE clause with bound parameters and reads the matching TDespesa documents
 * into Tabela1 rows, each with a signed value and the part paid by the end of the period. The
 * report's layout callback, layOut, later walks those rows in query order, opening a group
 * whenever the third party's key changes and summing value, paid and balance per group.
 * registerThirdPartyAccountReports exposes the one listing as reports 33 and 38.
 */
#include "ThirdPartyAccount.h"

#include "listings/AccountRows.h"
#include "listings/ListingFilters.h"

#include "core/CondominiumChoice.h"
#include "core/EstadoCondominio.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/report/Tabulation.h"

namespace lumiro::listings {

// Only the paid listing depends on the kind of document: expenses alone give the "a terceiros"
// title, while revenues alone or both kinds give the "de terceiros" one.
int thirdPartyAccountTitle(AccountListing listagem, ThirdPartyDocuments documentos)
{
    switch (listagem) {
    case AccountListing::ContaCorrente: return txt::ContaCorrenteDeTerceiros;
    case AccountListing::PorLiquidar: return txt::SaldosDeTerceiros;
    case AccountListing::Liquidados:
        return documentos == ThirdPartyDocuments::Despesas ? txt::PagamentosATerceiros : txt::PagamentosDeTerceiros;
    }
    // Reached only by an AccountListing value outside the three enumerators, such as an integer
    // cast from an unexpected index, which falls back to the current-account title.
    return txt::ContaCorrenteDeTerceiros;
}

namespace {
namespace FILE_LOCAL {

// Tabela1: the third party's name (Campo1) and key (Campo15), the
// condominium's code (Campo2) and name (Campo13), the value and the part
// paid, signed (Campo3, Campo4), the document's number (Campo8), the third
// party's document number (Campo9), the payment date counted (Campo10), the
// heading (Campo12), the document's date (Campo14) and 1 for a revenue
// (Campo16).
const QStringList kColumns{QStringLiteral("Campo1"),  QStringLiteral("Campo2"),  QStringLiteral("Campo3"),
                           QStringLiteral("Campo4"),  QStringLiteral("Campo8"),  QStringLiteral("Campo9"),
                           QStringLiteral("Campo10"), QStringLiteral("Campo12"), QStringLiteral("Campo13"),
                           QStringLiteral("Campo14"), QStringLiteral("Campo15"), QStringLiteral("Campo16")};

// Puts " AND " in front of a condition only when the clause already holds one, so the first
// condition stands alone: "" then "A = ?" gives "A = ?", and adding "B = ?" gives "A = ? AND B =
// ?". Callers must push their parameters in the same order as these "?" marks.
void join(QString& where, const QString& condition)
{
    where += (where.isEmpty() ? QString() : QStringLiteral(" AND ")) + condition;
}

// The indexes into `at` follow the order of the names passed to columnPositions, not the Campo
// numbers: at[10] is Campo15 (the key), at[0] is Campo1 (the name) and at[11] is Campo16 (the
// revenue flag). Each row adds valor, pago and valor − pago. For example, an expense of 100 that
// is fully paid adds 100, 100, 0, and an unpaid revenue stored as -50 adds -50, 0, -50.
report::Values layOut(const ThirdPartyAccountRequest& r, const std::vector<db::Row>& tabela1)
{
    // The three summed columns, in the order in which every add below passes its amounts.
    report::Tabulation tab({QStringLiteral("valor"), QStringLiteral("pago"), QStringLiteral("saldo")});
    // A single grouping level; each third party starts a new page only when quebrarPagina is set.
    tab.setLevels({{.pageBreak = r.quebrarPagina}});
    // An empty table still reaches writeTo, so the report gets its values with no groups at all.
    if (!tabela1.empty()) {
        // The columns found once for the table.
        const std::vector<int> at =
            columnPositions(tabela1.front(), {u"Campo1", u"Campo2", u"Campo3", u"Campo4", u"Campo8", u"Campo9", u"Campo10",
                                              u"Campo12", u"Campo13", u"Campo14", u"Campo15", u"Campo16"});
        const QString data = QStringLiteral("data");
        const QString receita = QStringLiteral("receita");
        const QString numero = QStringLiteral("numero");
        const QString documento = QStringLiteral("documento");
        const QString dataPagamento = QStringLiteral("dataPagamento");
        const QString rubrica = QStringLiteral("rubrica");
        const QString condominio = QStringLiteral("condominio");
        const QString nomeCondominio = QStringLiteral("nomeCondominio");
        // A third party's key and header, made when its rows start.
        std::optional<std::int64_t> terceiro;
        QString group;
        report::Values header;
        // The query sorts by name and then by key, so each key's rows are contiguous, and two
        // third parties with the same name still form two separate groups.
        for (const db::Row& row : tabela1) {
            const std::int64_t key = row.at(at[10]).toInt();
            // An empty optional differs from every key, so the first row always opens a group.
            if (key != terceiro) {
                terceiro = key;
                group = QString::number(key);
                header = report::Values();
                header.set(QStringLiteral("terceiro"), row.at(at[0]).toText());
            }
            const Money valor = row.at(at[2]).toMoney();
            const Money pago = row.at(at[3]).toMoney();
            report::Values t;
            t.set(data, row.at(at[9]).toDate());
            t.set(receita, row.at(at[11]).toInt() != 0);
            t.set(numero, row.at(at[4]).toText());
            t.set(documento, row.at(at[5]).toText());
            t.set(dataPagamento, row.at(at[6]).toDate());
            t.set(rubrica, row.at(at[7]).toText());
            t.set(condominio, row.at(at[1]).toText());
            t.set(nomeCondominio, row.at(at[8]).toText());
            // The group is labelled with the key as text; rows of one third party share both the
            // label and the header.
            tab.add(std::move(t), {valor, pago, valor - pago}, group, header);
        }
    }
    report::Values v;
    tab.writeTo(v);
    return v;
}

} // namespace FILE_LOCAL
} // namespace

// Every check runs before the documents are read. The period condition is always added, so the
// clause is never empty when it follows "WHERE ". A failed step returns Cancelled, and the result
// is built without a second query.
ListingOutcome listaContaCorrenteTerceiros(db::Database& db, const ThirdPartyAccountRequest& request,
                                           const ListingContext& context)
{
    using F = ThirdPartyAccountField;
    using FILE_LOCAL::join;
    QString where;
    db::Params params;
    // The third party by the key its box keeps: two of the same name stay apart.
    if (request.fornecedor != 0) {
        // This checks only that the key exists; the name shown comes from the LEFT JOIN below.
        if (!db.queryOne(QStringLiteral("SELECT CodFornecedor FROM TFornecedor WHERE CodFornecedor = ?"),
                         {request.fornecedor}))
            return Refusal{txt::RegistoInexistente, int(F::Fornecedor)};
        join(where, QStringLiteral("D.CodFornecedor = ?"));
        params.emplace_back(request.fornecedor);
    }
    if (!request.gestor.trimmed().isEmpty()) {
        // A manager that cannot be found stops the listing: it never widens to every manager.
        const std::optional<QString> gestor = managerCode(db, request.gestor);
        if (!gestor)
            return Refusal{txt::RegistoInexistente, int(F::Gestor)};
        join(where, QStringLiteral("K.CodGestor = ?"));
        params.emplace_back(*gestor);
    }
    if (!request.condominio.trimmed().isEmpty()) {
        const CondominiumAcceptance accepted = acceptCondominium(db, request.condominio);
        if (!accepted.accepted())
            return Refusal{accepted.refusalText, int(F::Condominio)};
        join(where, QStringLiteral("D.CodCondominio = ?"));
        params.emplace_back(accepted.codigo);
    }
    if (request.rubrica != 0) {
        if (!db.queryOne(QStringLiteral("SELECT CodRubrica FROM TRubrica WHERE CodRubrica = ?"), {request.rubrica}))
            return Refusal{txt::RegistoInexistente, int(F::Rubrica)};
        join(where, QStringLiteral("D.CodRubrica = ?"));
        params.emplace_back(request.rubrica);
    }
    if (request.documentos != ThirdPartyDocuments::Todos) {
        join(where, QStringLiteral("D.E = ?"));
        params.emplace_back(request.documentos == ThirdPartyDocuments::Receitas);
    }
    if (!request.incluirInactivos) {
        join(where, QStringLiteral("K.Estado <> ?"));
        params.emplace_back(estados::code(EstadoCondominio::Inactivo));
    }
    // The end of the period falls back to the run's today when none is given.
    const QDate de = request.period.from();
    const QDate ate = request.period.to(context.today);
    const bool liquidados = request.listagem == AccountListing::Liquidados;
    // The paid listing selects and orders by payment date; the other two use the document date.
    const QString dated = liquidados ? QStringLiteral("D.DtPag") : QStringLiteral("D.DtDesp");
    join(where, dated + QStringLiteral(" >= ? AND ") + dated + QStringLiteral(" <= ?"));
    params.emplace_back(de);
    params.emplace_back(ate);
    // "Por liquidar" keeps documents without a payment date. With excluirPagPosteriores and a
    // period that ends on 31-12, a document paid on 15-01 is still listed as unpaid.
    if (request.listagem == AccountListing::PorLiquidar) {
        if (request.excluirPagPosteriores) {
            // Unpaid at the end of the period: a later payment does not count.
            join(where, QStringLiteral("(D.DtPag IS NULL OR D.DtPag > ?)"));
            params.emplace_back(ate);
        } else {
            join(where, QStringLiteral("D.DtPag IS NULL"));
        }
    }
    // Progress point before the query; a false result means the user stopped the run.
    if (!context.step(0, 1))
        return Cancelled{};

    // Report 33 is the detailed form and 38 the summed one; both use the same Tabela1 columns.
    ListingReport report = accountReport(request.detalhada ? 33 : 38, FILE_LOCAL::kColumns);
    db.forEach(QStringLiteral("SELECT D.CodFornecedor, F.Nome AS Terceiro, D.CodCondominio, K.Nome AS NomeCondominio, "
                              "D.E, D.DtDesp, D.DtPag, D.Valor, D.NDespesa, D.NReceita, D.NDocumento, "
                              "R.Nome AS Rubrica FROM TDespesa D "
                              "INNER JOIN TCondominio K ON D.CodCondominio = K.CodCondominio "
                              "LEFT JOIN TFornecedor F ON D.CodFornecedor = F.CodFornecedor "
                              "LEFT JOIN TRubrica R ON D.CodRubrica = R.CodRubrica WHERE ")
                   + where
                   // With one third party chosen its name and key are the same on every row.
                   + (request.fornecedor != 0 ? QStringLiteral(" ORDER BY %1, D.CodCondominio, D.CodDespesa")
                                              : QStringLiteral(" ORDER BY F.Nome, D.CodFornecedor, %1, D.CodCondominio, D.CodDespesa"))
                         .arg(dated),
               params, [&](const db::Row& d) {
                   // The columns by their place in the query above.
                   const bool receita = d.at(4).toBool();
                   // What the condominium owes the third party counts up, what it is owed down.
                   const Money valor = receita ? -d.at(7).toMoney().roundHalfEven() : d.at(7).toMoney().roundHalfEven();
                   // In the current-account listing, a document paid after `ate` keeps its value
                   // but counts nothing as paid and shows no payment date.
                   const db::Value& dtPag = d.at(6);
                   const QDate pagamento = dtPag.toDate();
                   const bool pago = pagamento.isValid() && pagamento <= ate;
                   // The values follow the order of kColumns. The document number is NReceita for
                   // a revenue and NDespesa otherwise, and the key and the revenue flag go last as
                   // integers.
                   report.tabela1.add({d.at(1).toText(), d.at(2).toText(), valor, pago ? valor : Money(),
                                       (receita ? d.at(9) : d.at(8)).toText(), d.at(10).toText(),
                                       pago ? dtPag : db::Value(), d.at(11).toText(), d.at(3).toText(), d.at(5),
                                       d.at(0).toInt(), std::int64_t(receita ? 1 : 0)});
                   // Returning true lets forEach go on to the next row.
                   return true;
               });
    if (!context.step(1, 1))
        return Cancelled{};

    report.values.set(QStringLiteral("data"), periodText(request.period, kUpToToday, context.today, context.languageOffset));
    report.values.set(QStringLiteral("tituloListagem"),
                      texto(thirdPartyAccountTitle(request.listagem, request.documentos), context.languageOffset));
    // The request is captured by value, so the layout stays usable after this function returns.
    report.layout = [request](const std::vector<db::Row>& tabela1, const std::vector<db::Row>&) {
        return FILE_LOCAL::layOut(request, tabela1);
    };
    return report;
}

// Both report numbers run listaContaCorrenteTerceiros; request.detalhada then picks 33 or 38 at
// run time.
void registerThirdPartyAccountReports(report::ReportRegistry& registry)
{
    using Request = ThirdPartyAccountRequest;
    // The lambda builds a fresh OptionFields on each call, so each registration below gets its own
    // copy.
    auto fields = [] {
        report::OptionFields<Request> f;
        f.field("fornecedor", &Request::fornecedor)
            .field("gestor", &Request::gestor)
            .field("condominio", &Request::condominio)
            .field("rubrica", &Request::rubrica)
            .choice("documentos", &Request::documentos,
                    {{"todos", ThirdPartyDocuments::Todos},
                     {"despesas", ThirdPartyDocuments::Despesas},
                     {"receitas", ThirdPartyDocuments::Receitas}})
            .field("incluirInactivos", &Request::incluirInactivos)
            .field("excluirPagPosteriores", &Request::excluirPagPosteriores)
            .field("quebrar", &Request::quebrarPagina);
        accountListingFields(f);
        return f;
    };
    // Each number is registered with the same request type and function.
    for (int number : {33, 38})
        registerListing<Request>(registry, report::ReportNumber<Request>{number}, &listaContaCorrenteTerceiros, fields());
}

} // namespace lumiro::listings
