/*
 * Computes a condominium's balance sheet at a date from rounded sums over notices, receipts,
 * credits, documents and zones. balanco() gathers the eight figures. preencheBalancoAnalise()
 * appends the cash and bank rows to an analysis table. balanceSheetListing() checks the request,
 * resolves the condominium and turns balanco()'s figures into the values of report 16.
 * registerBalanceSheetReport() registers that listing with its two options.
 */
#include "BalanceSheet.h"

#include "listings/Sums.h"
#include "processing/ProcessingRecords.h"

#include "core/CondominiumChoice.h"
#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/Texts.h"

#include <stdexcept>

namespace lumiro::yearend {

using listings::sumOf;

namespace {

// Every figure in this file is summed through here, so all of them share one rounding rule.
Money fixedSum(db::Database& db, const QString& from, const QString& column, const QString& where, db::Params params)
{
    return sumOf(db, {.from = from,
                      .column = column,
                      .where = where,
                      .params = std::move(params),
                      .rounding = listings::Rounding::HalfAway});
}

} // namespace

BalanceSheet balanco(db::Database& db, const QString& codCondominio, const QDate& dia)
{
    const QString& c = codCondominio;
    BalanceSheet b;
    // Bank balances are read once; the two bank figures and the cash computation all use them.
    const BankBalances banks = bankBalances(db, c, dia);
    b.bancoGC = banks.gestaoCorrente();
    b.bancoFR = banks.fundoReserva();
    b.caixa = cash(db, c, dia, banks);

    // Notices issued up to and including dia.
    const Money avisos = fixedSum(db, QStringLiteral("TAviso"), QStringLiteral("TAviso.Valor"),
                                  QStringLiteral("TAviso.CodCondominio = ? AND TAviso.DtEmissao <= ?"), {c, dia});
    // Receipt lines of one document kind, on receipts dated up to dia. The kind is passed as a
    // parameter.
    const auto lines = [&](const char* kind) {
        return fixedSum(db, QStringLiteral("TLinhasRecibo INNER JOIN TRecibo ON TLinhasRecibo.CodRecibo = TRecibo.CodRecibo"),
                        QStringLiteral("TLinhasRecibo.Valor"),
                        QStringLiteral("TRecibo.CodCondominio = ? AND TRecibo.Data <= ? AND TLinhasRecibo.TipoDoc = ?"),
                        {c, dia, QString::fromLatin1(kind)});
    };
    // E.g. notices of 500.00 less receipt lines of kind "A" of 320.00 leave 180.00 owed by owners.
    b.divCondominos = avisos - lines("A");
    const Money creditos = fixedSum(db, QStringLiteral("TCredito"), QStringLiteral("TCredito.Valor"),
                                    QStringLiteral("TCredito.CodCondominio = ? AND TCredito.Data <= ?"), {c, dia});
    b.adiantCondominos = creditos - lines("C");

    // Documents dated up to dia and still open at dia: no payment date, or one after dia. E.g.
    // with dia 31 March, an expense dated 10 March and paid 5 April counts. The revenue flag is
    // written into the SQL as a literal 1 or 0, so dia fills both placeholders.
    const auto open = [&](bool revenue) {
        return fixedSum(db, QStringLiteral("TDespesa"), QStringLiteral("TDespesa.Valor"),
                        QStringLiteral("TDespesa.CodCondominio = ? AND TDespesa.E = %1 AND TDespesa.DtDesp <= ? "
                                       "AND (TDespesa.DtPag IS NULL OR TDespesa.DtPag > ?)")
                            .arg(revenue ? 1 : 0),
                        {c, dia, dia});
    };
    b.divTerceiros = open(true);
    b.divFornecedores = open(false);

    // Code of the reserve-fund processing type, used as a parameter below.
    const QString reserva = processing::codigo(processing::TipoProcessamento::FundoReserva);
    const auto reserveDocuments = [&](bool revenue) {
        return fixedSum(db, QStringLiteral("TDespesa"), QStringLiteral("TDespesa.Valor"),
                        QStringLiteral("TDespesa.CodCondominio = ? AND TDespesa.TipoProc = ? AND TDespesa.E = %1 "
                                       "AND TDespesa.DtDesp <= ?")
                            .arg(revenue ? 1 : 0),
                        {c, reserva, dia});
    };
    // Reserve fund = every zone's opening reserve balance, plus reserve notices up to dia, plus
    // reserve revenue documents less reserve expense documents. There is no payment condition.
    b.funReserva = fixedSum(db, QStringLiteral("TZona"), QStringLiteral("TZona.SaldoInicialFR"),
                            QStringLiteral("TZona.CodCondominio = ?"), {c})
                   + fixedSum(db, QStringLiteral("TAviso"), QStringLiteral("TAviso.Valor"),
                              QStringLiteral("TAviso.CodCondominio = ? AND TAviso.TipoProc = ? AND TAviso.DtEmissao <= ?"),
                              {c, reserva, dia})
                   + reserveDocuments(true) - reserveDocuments(false);
    return b;
}

void preencheBalancoAnalise(db::Database& db, const QString& codCondominio, const QDate& dia, int languageOffset,
                            listings::WorkRows& criterios)
{
    const QString label = QStringLiteral("Campo2");
    const QString amount = QStringLiteral("Campo6");
    // A table without columns takes the two. Otherwise it must already have both, or
    // invalid_argument is thrown before any row is added.
    if (criterios.columns.isEmpty())
        criterios.columns = {label, amount};
    const qsizetype labelAt = criterios.columns.indexOf(label);
    const qsizetype amountAt = criterios.columns.indexOf(amount);
    if (labelAt < 0 || amountAt < 0)
        throw std::invalid_argument("the balance rows need the columns Campo2 and Campo6");
    const BankBalances banks = bankBalances(db, codCondominio, dia);
    const std::pair<int, Money> rows[] = {
        {txt::Caixa, cash(db, codCondominio, dia, banks)},
        {txt::BancosAOrdem, banks.aOrdem},
        {txt::BancosAPrazo, banks.aPrazo},
        {txt::PoupancaCondominio, banks.poupanca},
    };
    for (const auto& [text, value] : rows) {
        // Each row has a slot for every column; only the label and amount slots are filled.
        db::Params row(std::size_t(criterios.columns.size()));
        row[std::size_t(labelAt)] = texto(text, languageOffset);
        row[std::size_t(amountAt)] = value;
        criterios.add(std::move(row));
    }
}

listings::ListingOutcome balanceSheetListing(db::Database& db, const BalanceSheetRequest& request,
                                             const listings::ListingContext& context)
{
    // The date is checked first; its refusal names field 0.
    if (!request.data || !request.data->isValid())
        return listings::Refusal{txt::DataInvalida, 0};
    // An empty or blank condominium, or no exercise, is refused the same way.
    if (request.condominio.trimmed().isEmpty() || !request.exercicio)
        return listings::Refusal{txt::TodosOsCamposSaoDePreenchimento, kCondominioField};
    // acceptCondominium resolves the typed code and supplies both the refusal text and the name
    // shown.
    const CondominiumAcceptance condominium = acceptCondominium(db, request.condominio);
    if (!condominium.accepted())
        return listings::Refusal{condominium.refusalText, kCondominioField};
    const QDate dia = *request.data;
    const BalanceSheet b = balanco(db, condominium.codigo, dia);

    listings::ListingReport report;
    report.number = 16;
    report.captionText = txt::Balanco;
    report::Values& v = report.values;
    v.set(QStringLiteral("condominio"), condominium.nome);
    // The localised "up to" text, a space, then the formatted date.
    v.set(QStringLiteral("data"), texto(txt::Ate_12238, context.languageOffset) + QLatin1Char(' ') + dates::format(dia));
    // Diferenca is activo() less passivo(), both computed from the struct's figures.
    const std::pair<const char*, Money> figures[] = {
        {"Caixa", b.caixa},
        {"BancoGC", b.bancoGC},
        {"BancoFR", b.bancoFR},
        {"DivCondominos", b.divCondominos},
        {"DivTerceiros", b.divTerceiros},
        {"AdiantCondominos", b.adiantCondominos},
        {"DivFornecedores", b.divFornecedores},
        {"FunReserva", b.funReserva},
        {"Activo", b.activo()},
        {"Passivo", b.passivo()},
        {"Diferenca", b.activo() - b.passivo()},
    };
    for (const auto& [name, value] : figures)
        v.set(QString::fromLatin1(name), value);
    return report;
}

void registerBalanceSheetReport(report::ReportRegistry& registry)
{
    using Request = BalanceSheetRequest;
    report::OptionFields<Request> fields;
    // Besides the condominium, only the date is read from the options.
    fields.field("condominio", &Request::condominio).custom("data", [](Request& r, const QString& v) {
        r.data = report::OptionFields<Request>::parse<QDate>(QStringLiteral("data"), v);
    });
    // The registry entry calls balanceSheetListing for report 16 with a request built from these
    // fields.
    listings::registerListing<Request>(registry, report::ReportNumber<Request>{16}, balanceSheetListing, std::move(fields));
}

} // namespace lumiro::yearend
