/*
 * Gathers the named values that the receipt and credit-note templates print, and registers the two
 * reports that build them. Each builder reads its document's row and refuses a missing one with
 * std::invalid_argument carrying a translated text. It then passes the row to a shared helper that
 * fills the condominium, payer, payment and message values, and adds its own fields. The
 * registered callbacks set a translated title and forward their parsed options to these builders.
 */
#include "ReceiptReports.h"

#include "receivables/ReceiptRecords.h"

#include "banking/FormaPagamento.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/report/StandardValues.h"
#include "processing/NoticeReport.h"

#include <stdexcept>

namespace lumiro::receivables {

namespace {

// The name of a stored payment form; empty for a letter that is no form's.
QString formName(const QString& letra, int languageOffset)
{
    // The stored letter maps to a position, and the position to a form. A failure at either step
    // gives an empty name rather than an error.
    const std::optional<int> posicao = banking::posicaoDaLetra(letra);
    const banking::FormaPagamento* forma = posicao ? banking::formaNaPosicao(*posicao) : nullptr;
    return forma ? texto(forma->textId, languageOffset) : QString();
}

// What a document of a condominium and a payer shows of both, with its
// header, footer and message.
report::Values documentOf(db::Database& db, const QString& codCondominio, const db::Row& document,
                          const QString& message, int languageOffset)
{
    // A condominium that is not found leaves its name and address empty instead of failing the
    // report. The code shown is trimmed, while the lookup binds it as given.
    report::Values v = report::documentValues(db, codCondominio, languageOffset);
    const auto condominium =
        db.queryOne(QStringLiteral("SELECT Nome, Morada FROM TCondominio WHERE CodCondominio = ?"), {codCondominio});
    v.set(QStringLiteral("codCondominio"), codCondominio.trimmed());
    v.set(QStringLiteral("nomeCondominio"), condominium ? condominium->text(u"Nome") : QString());
    v.set(QStringLiteral("moradaCondominio"), condominium ? condominium->text(u"Morada") : QString());

    // A null CodPagador skips the lookup. A null payer and a payer row that is gone both print an
    // empty name, address and tax number.
    const auto payer = document.isNull(u"CodPagador")
                           ? std::nullopt
                           : db.queryOne(QStringLiteral("SELECT Nome, Morada, NContribuinte FROM TPagador WHERE CodPagador = ?"),
                                         {document.integer(u"CodPagador")});
    v.set(QStringLiteral("nomePagador"), payer ? payer->text(u"Nome") : QString());
    v.set(QStringLiteral("moradaPagador"), payer ? payer->text(u"Morada") : QString());
    // The tax number is trimmed before the flag is derived, so a field of blanks counts as absent
    // and temNContribuinte is false.
    const QString nif = payer ? payer->text(u"NContribuinte").trimmed() : QString();
    v.set(QStringLiteral("nContribuintePagador"), nif);
    v.set(QStringLiteral("temNContribuinte"), !nif.isEmpty());

    v.set(QStringLiteral("data"), document.date(u"Data"));
    // Receipt rows and credit rows both keep the form as a letter in TipoDoc, so the same helper
    // serves either row.
    v.set(QStringLiteral("forma"), formName(document.text(u"TipoDoc"), languageOffset));
    v.set(QStringLiteral("banco"), document.text(u"Banco"));
    v.set(QStringLiteral("contaBancaria"), document.text(u"ContaBancaria"));
    v.set(QStringLiteral("nDocumento"), document.text(u"NDocumento"));
    v.set(QStringLiteral("valor"), document.money(u"Valor"));

    // The flag follows the printed text, not the typed one. A message that
    // processing::printedMessage reduces to nothing prints no message block.
    const QString printed = processing::printedMessage(message);
    v.set(QStringLiteral("temMensagem"), !printed.isEmpty());
    v.set(QStringLiteral("mensagem"), printed);
    return v;
}

} // namespace

report::Values receiptValues(db::Database& db, std::int64_t codRecibo, const QString& message, int languageOffset)
{
    const auto receipt = db.queryOne(QStringLiteral("SELECT NRecibo, CodCondominio, CodPagador, Data, TipoDoc, Banco, "
                                                    "ContaBancaria, NDocumento, Valor FROM TRecibo WHERE CodRecibo = ?"),
                                     {codRecibo});
    if (!receipt)
        throw std::invalid_argument(texto(txt::ReciboInexistente, languageOffset).toStdString());
    // The condominium comes from the receipt's own row, not from the caller.
    report::Values v = documentOf(db, receipt->text(u"CodCondominio"), *receipt, message, languageOffset);
    v.set(QStringLiteral("NRecibo"), receipt->integer(u"NRecibo"));

    // The lines in the order written: notices paid, then credits used.
    db.forEach(QStringLiteral("SELECT l.Valor, a.NAviso, a.CodFraccao, f.Nome AS NomeFraccao, "
                              "COALESCE(a.Descricao, p.Descricao) AS Descricao FROM TLinhasRecibo l "
                              "INNER JOIN TAviso a ON a.CodAviso = l.CodDoc "
                              "LEFT JOIN TFraccao f ON f.CodCondominio = a.CodCondominio AND f.CodFraccao = a.CodFraccao "
                              "LEFT JOIN TProcessamento p ON p.CodProcessamento = a.CodProc "
                              "WHERE l.CodRecibo = ? AND l.TipoDoc = ? ORDER BY l.CodDoc"),
               {codRecibo, codigo(TipoLinhaRecibo::Aviso)}, [&](const db::Row& r) {
                   // The inner join leaves out any notice line whose TAviso row is gone. COALESCE
                   // takes the processing's description only when the notice's own is null.
                   report::Values& line = v.append(QStringLiteral("avisos"));
                   line.set(QStringLiteral("NAviso"), r.integer(u"NAviso"));
                   // The fraction shows as its bare code when its name is empty or its TFraccao
                   // row is missing. Otherwise it shows as code, dash and name: code 12 with name
                   // A gives "12 - A".
                   const QString fraccao = r.text(u"CodFraccao").trimmed();
                   const QString nome = r.text(u"NomeFraccao").trimmed();
                   line.set(QStringLiteral("fraccao"), nome.isEmpty() ? fraccao : fraccao + QStringLiteral(" - ") + nome);
                   line.set(QStringLiteral("descricao"), r.text(u"Descricao"));
                   line.set(QStringLiteral("valor"), r.money(u"Valor"));
                   return true;
               });
    // Set from inside the callback, so it is true only if at least one credit line joins a stored
    // TCredito row. The notices get no such flag.
    bool credits = false;
    // Same rule as for notices: a credit line whose TCredito row is gone is not printed. Lines are
    // ordered by CodDoc, the credit's key.
    db.forEach(QStringLiteral("SELECT l.Valor, k.NCredito, k.Data FROM TLinhasRecibo l "
                              "INNER JOIN TCredito k ON k.CodCredito = l.CodDoc "
                              "WHERE l.CodRecibo = ? AND l.TipoDoc = ? ORDER BY l.CodDoc"),
               {codRecibo, codigo(TipoLinhaRecibo::Credito)}, [&](const db::Row& r) {
                   report::Values& line = v.append(QStringLiteral("creditos"));
                   line.set(QStringLiteral("NCredito"), r.integer(u"NCredito"));
                   line.set(QStringLiteral("data"), r.date(u"Data"));
                   line.set(QStringLiteral("valor"), r.money(u"Valor"));
                   credits = true;
                   return true;
               });
    v.set(QStringLiteral("temCreditos"), credits);
    return v;
}

report::Values creditValues(db::Database& db, std::int64_t codCredito, const QString& message, int languageOffset)
{
    // The form and bank details printed are those stored on the credit itself, not those of the
    // receipt it came from.
    const auto credit = db.queryOne(QStringLiteral("SELECT NCredito, CodCondominio, CodFraccao, CodPagador, NRecibo, Data, "
                                                   "Valor, TipoDoc, Banco, ContaBancaria, NDocumento, Descricao "
                                                   "FROM TCredito WHERE CodCredito = ?"),
                                    {codCredito});
    if (!credit)
        throw std::invalid_argument(texto(txt::CreditoInexistente, languageOffset).toStdString());
    const QString codCondominio = credit->text(u"CodCondominio");
    report::Values v = documentOf(db, codCondominio, *credit, message, languageOffset);
    v.set(QStringLiteral("NCredito"), credit->integer(u"NCredito"));
    // The code is trimmed for display and for the emptiness test. The lookup binds the stored
    // value untrimmed, so a right-aligned code still finds its row.
    const QString fraccao = credit->text(u"CodFraccao").trimmed();
    const auto f = fraccao.isEmpty() ? std::nullopt
                                     : db.queryOne(QStringLiteral("SELECT Nome FROM TFraccao WHERE CodCondominio = ? "
                                                                  "AND CodFraccao = ?"),
                                                   {codCondominio, credit->text(u"CodFraccao")});
    const QString nome = f ? f->text(u"Nome").trimmed() : QString();
    v.set(QStringLiteral("fraccao"), nome.isEmpty() ? fraccao : fraccao + QStringLiteral(" - ") + nome);
    v.set(QStringLiteral("descricao"), credit->text(u"Descricao"));
    // A null NRecibo and a zero NRecibo both count as no receipt. The number is printed as text,
    // so that case gives an empty string instead of 0.
    const bool fromReceipt = !credit->isNull(u"NRecibo") && credit->integer(u"NRecibo") != 0;
    v.set(QStringLiteral("temRecibo"), fromReceipt);
    v.set(QStringLiteral("NRecibo"), fromReceipt ? QString::number(credit->integer(u"NRecibo")) : QString());
    return v;
}

void registerReports(report::ReportRegistry& registry)
{
    // Each registration pairs a report number with a builder and maps option names onto its
    // options struct. The builder passes the context's language offset on, so the title and any
    // refusal text use the same language.
    registry.add(
        kReceiptReport,
        [](db::Database& db, const ReceiptOptions& options, const report::ReportContext& context) {
            report::BuiltReport built;
            built.title = texto(txt::Recibo, context.languageOffset);
            built.values = receiptValues(db, options.codRecibo, options.mensagem, context.languageOffset);
            return built;
        },
        report::OptionFields<ReceiptOptions>()
            .field("recibo", &ReceiptOptions::codRecibo)
            .field("mensagem", &ReceiptOptions::mensagem));
    registry.add(
        kCreditReport,
        [](db::Database& db, const CreditOptions& options, const report::ReportContext& context) {
            report::BuiltReport built;
            built.title = texto(txt::Credito, context.languageOffset);
            built.values = creditValues(db, options.codCredito, options.mensagem, context.languageOffset);
            return built;
        },
        report::OptionFields<CreditOptions>()
            .field("credito", &CreditOptions::codCredito)
            .field("mensagem", &CreditOptions::mensagem));
}

} // namespace lumiro::receivables
