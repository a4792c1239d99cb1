/*
 * Builds report 59, the cheque deposit: the receipts, credit documents and revenues paid by cheque
 * in a period, which can be narrowed to a condominium, a manager and an account.
 * listaDepositoCheques first resolves the condominium and manager filter. It then fills one
 * eight-column work table from three queries in turn, reporting progress between them and stopping
 * when cancelled. From the request it picks the header lines, the bank line and whether to
 * separate by condominium. Its layout closure later turns the rows into tabulated cheques with a
 * cheque total and a grand total that adds any cash declared. registerChequeDepositReport maps
 * command-line options onto the same request.
 */
#include "ChequeDeposit.h"

#include "listings/ListingFilters.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/Validators.h"
#include "core/report/Tabulation.h"

#include <algorithm>

namespace lumiro::listings {

namespace {
namespace FILE_LOCAL {

// One name per value that writeDocuments and writeRevenues pass to rows.add, in the same order.
// Campo1 is the condominium name, Campo2 the kind letter plus the document number, Campo5 the
// condominium code, Campo6 the amount and Campo8 the document's own number.
const QStringList kColumns{QStringLiteral("Campo1"), QStringLiteral("Campo2"), QStringLiteral("Campo3"),
                           QStringLiteral("Campo4"), QStringLiteral("Campo5"), QStringLiteral("Campo6"),
                           QStringLiteral("Campo7"), QStringLiteral("Campo8")};

// The conditions every kind of document shares: the condominium (aliased K)
// and its manager.
void condominiumConditions(QString& where, db::Params& params, const QString& code, const QString& gestor)
{
    // Each condition's parameter is appended right after its placeholder. The params must keep the
    // order the placeholders have in the finished WHERE text.
    if (!code.isEmpty()) {
        where += QStringLiteral(" AND K.CodCondominio = ?");
        params.emplace_back(code);
    }
    if (!gestor.isEmpty()) {
        where += QStringLiteral(" AND K.CodGestor = ?");
        params.emplace_back(gestor);
    }
}

// The value is built before the check, so callers guard their own integer reads with isNull. A
// Null column then yields Null rather than a converted zero.
db::Value orNull(const db::Row& row, const char16_t* column, const db::Value& value)
{
    return row.isNull(column) ? db::Value() : value;
}

// A receipt or a credit document paid by cheque: `table` is TRecibo or
// TCredito, `number` its number column, `letter` its kind. A document whose
// payer is gone is still listed: its cheque is in hand.
void writeDocuments(db::Database& db, WorkRows& rows, const QString& table, const QString& number, QChar letter,
                    const ChequeDepositRequest& r, const QString& code, const QString& gestor)
{
    // The first parameter binds the leading TipoDoc placeholder. The period, condominium and
    // account parameters follow in the order their conditions are appended.
    db::Params params{QStringLiteral("C")};
    QString where = QStringLiteral("D.TipoDoc = ?");
    r.period.addConditions(where, params, QStringLiteral("D.Data"));
    condominiumConditions(where, params, code, gestor);
    // An account keeps only the documents of condominiums linked to it in TContaCondom. Receipts
    // and credits carry no account of their own.
    if (r.conta) {
        where += QStringLiteral(" AND D.CodCondominio IN (SELECT L.CodCondominio FROM TContaCondom L WHERE L.CodConta = ?)");
        params.emplace_back(*r.conta);
    }
    // The ordering column is the table's key, not its number column. For example, TRecibo rows
    // come out by CodRecibo.
    const QString key = table == QLatin1String("TRecibo") ? QStringLiteral("CodRecibo") : QStringLiteral("CodCredito");
    // %1 to %4 are filled in this order: the number column, the table, the conditions and the key
    // column.
    db.forEach(QStringLiteral("SELECT D.%1 AS Numero, D.CodCondominio, D.CodPagador, D.NDocumento, D.Banco, D.Valor, "
                              "K.Nome AS Condominio, P.Nome AS Pagador FROM %2 D "
                              "LEFT JOIN TCondominio K ON D.CodCondominio = K.CodCondominio "
                              "LEFT JOIN TPagador P ON D.CodPagador = P.CodPagador WHERE %3 ORDER BY D.%4")
                   .arg(number, table, where, key),
               params, [&](const db::Row& d) {
                   // For example, credit document 45 gives Campo2 "C45". layOut reads the first
                   // letter back to set the kind flags.
                   rows.add({d.text(u"Condominio"), QString(letter) + d.text(u"NDocumento"),
                             orNull(d, u"Banco", d.text(u"Banco")), d.text(u"Pagador"), d.text(u"CodCondominio"),
                             d.money(u"Valor"),
                             orNull(d, u"CodPagador", Money::fromUnits(d.isNull(u"CodPagador") ? 0 : d.integer(u"CodPagador"))),
                             orNull(d, u"Numero", d.isNull(u"Numero") ? 0 : d.integer(u"Numero"))});
                   return true;
               });
}

// The revenues received by cheque, by the day received; the account they
// went into is their own.
void writeRevenues(db::Database& db, WorkRows& rows, const ChequeDepositRequest& r, const QString& code,
                   const QString& gestor)
{
    // The two values bind FormPagam and E in that order. They precede the period and condominium
    // parameters.
    db::Params params{QStringLiteral("C"), true};
    QString where = QStringLiteral("D.FormPagam = ? AND D.E = ? AND D.DtPag IS NOT NULL");
    r.period.addConditions(where, params, QStringLiteral("D.DtPag"));
    condominiumConditions(where, params, code, gestor);
    // Revenues are matched on their own CodContaBancaria rather than through the condominium's
    // accounts.
    if (r.conta) {
        where += QStringLiteral(" AND D.CodContaBancaria = ?");
        params.emplace_back(*r.conta);
    }
    db.forEach(QStringLiteral("SELECT D.NReceita, D.CodCondominio, D.NDocPagam, D.Valor, K.Nome AS Condominio, "
                              "F.Nome AS Fornecedor FROM TDespesa D "
                              "LEFT JOIN TCondominio K ON D.CodCondominio = K.CodCondominio "
                              "LEFT JOIN TFornecedor F ON D.CodFornecedor = F.CodFornecedor WHERE ")
                   + where + QStringLiteral(" ORDER BY D.CodDespesa"),
               params, [&](const db::Row& d) {
                   // Revenues carry no bank and no payer code, so Campo3 and Campo7 stay Null. The
                   // supplier's name fills Campo4.
                   rows.add({d.text(u"Condominio"), QStringLiteral("D") + d.text(u"NDocPagam"), db::Value(),
                             d.text(u"Fornecedor"), d.text(u"CodCondominio"), d.money(u"Valor"), db::Value(),
                             orNull(d, u"NReceita", d.isNull(u"NReceita") ? 0 : d.integer(u"NReceita"))});
                   return true;
               });
}

// The condominium's main account as "bank - number"; empty without one.
QString mainAccount(db::Database& db, const QString& code)
{
    // The ORDER BY makes the choice repeatable when a condominium has several main accounts; the
    // first by account code wins.
    const std::optional<db::Row> row = db.queryOne(
        QStringLiteral("SELECT C.Banco, C.Conta FROM TContaCondom L INNER JOIN contas.TConta C ON L.CodConta = C.CodConta "
                       "WHERE L.CodCondominio = ? AND L.ContaPrincipal = ? ORDER BY L.CodConta, L.CodContaCondom"),
        {code, true});
    if (!row)
        return QString();
    return (row->text(u"Banco") + QStringLiteral(" - ") + row->text(u"Conta")).trimmed();
}

// One cheque ready for tabulation. It carries its printed texts, its amount, its condominium code
// and name, and its position among the rows.
struct Cheque {
    report::Values texts;
    Money valor;
    QString condominio;
    QString nome;
    int ordem = 0;
};

// Turns the listed rows into the tabulation's values. Each row becomes one line with kind flags,
// cheque number, bank, payer, condominium and amount.
report::Values layOut(bool separar, const std::vector<db::Row>& criterios)
{
    std::vector<Cheque> cheques;
    cheques.reserve(criterios.size());
    int ordem = 0;
    for (const db::Row& row : criterios) {
        Cheque c;
        c.ordem = ordem++;
        c.condominio = row.text(u"Campo5");
        c.nome = row.text(u"Campo1");
        c.valor = row.money(u"Campo6");
        const QString documento = row.text(u"Campo2");
        c.texts.set(QStringLiteral("recibo"), documento.startsWith(u'R'));
        c.texts.set(QStringLiteral("credito"), documento.startsWith(u'C'));
        c.texts.set(QStringLiteral("receita"), documento.startsWith(u'D'));
        // The cheque number without its kind letter, so "R123" prints "123".
        c.texts.set(QStringLiteral("cheque"), documento.mid(1));
        c.texts.set(QStringLiteral("banco"), row.text(u"Campo3"));
        c.texts.set(QStringLiteral("entidade"), row.text(u"Campo4"));
        c.texts.set(QStringLiteral("condominio"), c.nome);
        c.texts.set(QStringLiteral("codigo"), c.condominio);
        // A Null Campo8 prints as an empty text.
        c.texts.set(QStringLiteral("numero"), row.isNull(u"Campo8") ? QString() : row.text(u"Campo8"));
        cheques.push_back(std::move(c));
    }
    // Separated by condominium: the condominiums in code order, each one's
    // cheques in the order written.
    if (separar)
        std::stable_sort(cheques.begin(), cheques.end(),
                         [](const Cheque& a, const Cheque& b) { return a.condominio < b.condominio; });
    // The tabulation has a single value column, valor, filled with each cheque's amount.
    report::Tabulation tab({QStringLiteral("valor")});
    for (const Cheque& c : cheques) {
        report::Values header;
        header.set(QStringLiteral("codigo"), c.condominio);
        header.set(QStringLiteral("nome"), c.nome);
        // The group key is the condominium code only when separating. Otherwise every cheque gets
        // the same empty key.
        tab.add(c.texts, {c.valor}, separar ? c.condominio : QString(), header);
    }
    report::Values v;
    tab.writeTo(v);
    return v;
}

} // namespace FILE_LOCAL
} // namespace

CashValue readCashBox(const QString& text)
{
    // A text that cannot be read as an amount gives a default Money instead of failing. The
    // formatted text is built from that value with two decimals.
    const Reading<Money> read = validators::readAmount(text, validators::AmountBox{});
    const Money value = read ? read.value() : Money();
    return {value, value.format(2, false)};
}

ListingOutcome listaDepositoCheques(db::Database& db, const ChequeDepositRequest& request, const ListingContext& context)
{
    // A filter that cannot be read stops the listing: it never widens to every condominium.
    const auto filtro = condominiumAndManager(db, request.condominio, int(ChequeDepositField::Condominio),
                                              request.gestor, int(ChequeDepositField::Gestor));
    // An unknown or mismatched condominium or manager comes back as the refusal the helper built,
    // with the box to focus.
    if (const auto* refusal = std::get_if<Refusal>(&filtro))
        return *refusal;
    const auto& [code, nome, gestor] = std::get<CondominiumAndManager>(filtro);
    // Each step reports progress as done out of three. A false return means the user cancelled,
    // and nothing is listed.
    if (!context.step(0, 3))
        return Cancelled{};

    ListingReport report;
    report.number = 59;
    report.captionText = txt::DepositoDeCheques;
    report.criterios.columns = FILE_LOCAL::kColumns;
    FILE_LOCAL::writeDocuments(db, report.criterios, QStringLiteral("TRecibo"), QStringLiteral("NRecibo"), u'R',
                               request, code, gestor);
    if (!context.step(1, 3))
        return Cancelled{};
    FILE_LOCAL::writeDocuments(db, report.criterios, QStringLiteral("TCredito"), QStringLiteral("NCredito"), u'C',
                               request, code, gestor);
    if (!context.step(2, 3))
        return Cancelled{};
    FILE_LOCAL::writeRevenues(db, report.criterios, request, code, gestor);
    // The last step's result is ignored, because all three queries have already run.
    context.step(3, 3);
    // Nothing found in any of the three tables refuses the listing without focusing a box.
    if (report.criterios.empty())
        return Refusal{txt::NaoExisteNenhumCondominioNestasCondicoes, int(ChequeDepositField::None)};

    auto t = [&context](int id) { return texto(id, context.languageOffset); };
    const QString separator = QStringLiteral(" :  ");
    QString banco;
    // With a condominium chosen, the bank line shows that condominium's main account, if it has
    // one. Without one, it shows the typed account text, trimmed. Otherwise the line is empty.
    if (!code.isEmpty()) {
        const QString account = FILE_LOCAL::mainAccount(db, code);
        if (!account.isEmpty())
            banco = t(txt::Banco) + separator + account;
    } else if (!request.contaTexto.trimmed().isEmpty()) {
        banco = t(txt::Banco) + separator + request.contaTexto.trimmed();
    }
    // Cheques are grouped by condominium only when the listing spans several condominiums. So a
    // chosen condominium or a chosen account both turn grouping off.
    const bool separar = code.isEmpty() && !request.conta;
    report.values.set(QStringLiteral("mensagem1"), periodText(request.period, kUpToToday, context.today, context.languageOffset));
    report.values.set(QStringLiteral("mensagem2"), code.isEmpty() ? QString() : t(txt::Condominio) + separator + nome);
    report.values.set(QStringLiteral("mensagem3"), banco);
    report.values.set(QStringLiteral("separarCondominio"), separar);
    report.values.set(QStringLiteral("temNumerario"), request.temNumerario);
    report.values.set(QStringLiteral("numerario"), request.numerario);
    // Cash enters the grand total only when it was declared. For example, cheques of 100.00 and
    // 50.00 with 20.00 declared give totalCheques 150.00 and totalGeral 170.00.
    const Money numerario = request.temNumerario ? request.numerario : Money();
    report.layout = [separar, numerario](const std::vector<db::Row>&, const std::vector<db::Row>& criterios) {
        report::Values v = FILE_LOCAL::layOut(separar, criterios);
        Money cheques;
        for (const db::Row& row : criterios)
            cheques += row.money(u"Campo6");
        v.set(QStringLiteral("totalCheques"), cheques);
        v.set(QStringLiteral("totalGeral"), cheques + numerario);
        return v;
    };
    return report;
}

void registerChequeDepositReport(report::ReportRegistry& registry)
{
    using Request = ChequeDepositRequest;
    report::OptionFields<Request> f;
    f.field("condominio", &Request::condominio)
        .field("gestor", &Request::gestor)
        .field("de", &Request::period, &Period::start)
        .field("ate", &Request::period, &Period::end)
        .custom("conta", [](Request& r, const QString& v) {
            // A code that is not a whole number throws, so the option is rejected rather than
            // ignored.
            bool ok = false;
            const qlonglong code = v.toLongLong(&ok);
            if (!ok)
                throw std::invalid_argument("conta: not an account code");
            r.conta = code;
        })
        .custom("numerario", [](Request& r, const QString& v) {
            // A parsed amount also sets temNumerario, which puts the cash into the header values
            // and the grand total.
            const std::optional<Money> m = Money::parse(v);
            if (!m)
                throw std::invalid_argument("numerario: not an amount");
            r.numerario = *m;
            r.temNumerario = true;
        });
    registerListing<Request>(registry, report::ReportNumber<Request>{59}, &listaDepositoCheques, std::move(f));
}

} // namespace lumiro::listings
