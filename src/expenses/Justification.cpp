/*
 * Builds the payment sentence of an expense's justification and the values of report 55, which
 * prints one stored TDespesa row with its condominium, third party and heading. fraseJustificativo
 * reads no database: it works only on the payment values passed in. justificativoValues reads the
 * document by its key and copies the sentence unchanged from the "frase" option, so the sentence
 * reaches the report only through that option. registerJustificativo attaches both the title and
 * these values to report 55 in the registry.
 */
#include "Justification.h"

#include "expenses/AmountInWords.h"
#include "expenses/ExpenseForm.h"

#include "banking/FormaPagamento.h"

#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::expenses {

QString fraseJustificativo(const PagamentoJustificado& p, int languageOffset)
{
    // With no valid payment date, or no form chosen, there is nothing to justify, and the report
    // gets an empty sentence.
    if (!p.dtPag.isValid() || !p.forma)
        return {};
    // Rounding happens before the sign test, so an amount that rounds to zero is never printed as
    // a negative.
    const Money quantia = p.quantia.roundHalfEven(2);
    const bool negativa = quantia.isNegative();
    const Money positiva = negativa ? -quantia : quantia;
    const QString numero = p.numero.trimmed();
    // The bank is the account text before its first "-", trimmed: "BEX - 0012345" gives "BEX".
    // Text with no "-" is kept whole, and empty text gives no bank.
    const QString banco = p.conta.section(QLatin1Char('-'), 0, 0).trimmed();
    const QString pelo = texto(txt::PagamentoEfectuadoPelo, languageOffset);
    // The number, then the bank when one is chosen; without it two blanks
    // follow the comma.
    const auto comprovativo = [&](const QString& inicio, bool comBanco) {
        // comBanco is false only for CTT. A missing bank also falls to the ",  de " branch, whose
        // two blanks keep the spacing the sentence has always printed.
        return pelo + inicio + numero
            + (comBanco && !banco.isEmpty() ? QStringLiteral(", do Banco ") + banco + QStringLiteral(", de ")
                                            : QStringLiteral(",  de "));
    };
    QString inicio;
    switch (*p.forma) {
    case banking::forma::Numerario:
        inicio = QLatin1Char(' ') + texto(txt::AQuantiaDe, languageOffset) + QLatin1Char(' ');
        break;
    case banking::forma::Cheque:
        inicio = comprovativo(QLatin1Char(' ') + texto(txt::ChequeN, languageOffset) + QLatin1Char(' '), true);
        break;
    case banking::forma::Transferencia:
        inicio = comprovativo(QStringLiteral(" comprovativo de transferência nº "), true);
        break;
    case banking::forma::Multibanco:
        inicio = comprovativo(QStringLiteral(" comprovativo de Pag. por MB nº "), true);
        break;
    case banking::forma::DebitoDirecto:
        inicio = comprovativo(QStringLiteral(" comprovativo de Pag. Déb. Directo nº "), true);
        break;
    case banking::forma::CTT:
        inicio = comprovativo(QStringLiteral(" comprovativo de Pag. nos CTT nº "), false);
        break;
    // Any other position, such as direct debit not listed above or "Outra", gives an empty
    // sentence instead of a partial one.
    default:
        return {};
    }
    // A negative amount is printed as its absolute value with " - " before the figure and "Menos "
    // before the words: -80 gives " - 80,00 € (Menos ...)".
    return inicio + (negativa ? QStringLiteral(" - ") : QString()) + positiva.format(2, false) + QStringLiteral(" € (")
        + (negativa ? QStringLiteral("Menos ") : QString()) + quantiaPorExtenso(positiva) + QLatin1Char(')');
}

report::Values justificativoValues(db::Database& db, const JustificativoOptions& options, int languageOffset)
{
    report::Values v;
    v.set(QStringLiteral("frase"), options.frase);
    const std::optional<db::Row> r = db.queryOne(
        QStringLiteral("SELECT d.*, f.Nome AS NomeFornecedor, r.Nome AS NomeRubrica, c.Nome AS NomeCondominio "
                       "FROM TDespesa d LEFT JOIN TFornecedor f ON f.CodFornecedor = d.CodFornecedor "
                       "LEFT JOIN TRubrica r ON r.CodRubrica = d.CodRubrica "
                       "LEFT JOIN TCondominio c ON c.CodCondominio = d.CodCondominio WHERE d.CodDespesa = ?"),
        {options.despesa});
    // A key with no stored row still yields the "frase" value, so the report can print the
    // sentence alone.
    if (!r)
        return v;
    // Column E marks a revenue. It chooses both the document title and the counter column,
    // NReceita or NDespesa, that the title shows.
    const bool receita = r->boolean(u"E");
    v.set(QStringLiteral("documento"),
          tituloDocumento(receita, r->integer(receita ? u"NReceita" : u"NDespesa"), languageOffset));
    v.set(QStringLiteral("codigo"), r->text(u"CodCondominio").trimmed());
    v.set(QStringLiteral("nome"), r->text(u"NomeCondominio"));
    v.set(QStringLiteral("terceiro"), r->text(u"NomeFornecedor"));
    v.set(QStringLiteral("rubrica"), r->text(u"NomeRubrica"));
    v.set(QStringLiteral("descricao"), r->text(u"Descricao"));
    v.set(QStringLiteral("data"), r->date(u"DtDesp"));
    v.set(QStringLiteral("nDocumento"), r->text(u"NDocumento"));
    v.set(QStringLiteral("vencimento"), r->date(u"DtVenc"));
    // The value printed is rounded half away from zero to the cent. The payment sentence rounds
    // half to even, so the two can differ on a half cent.
    v.set(QStringLiteral("valor"), r->money(u"Valor").roundHalfAway(2));
    return v;
}

void registerJustificativo(report::ReportRegistry& registry)
{
    registry.add(
        kJustificativo,
        [](db::Database& db, const JustificativoOptions& options, const report::ReportContext& context) {
            report::BuiltReport built;
            built.title = texto(txt::JustificativoDeDespesa, context.languageOffset);
            built.values = justificativoValues(db, options, context.languageOffset);
            return built;
        },
        report::OptionFields<JustificativoOptions>()
            .field("despesa", &JustificativoOptions::despesa)
            .field("frase", &JustificativoOptions::frase));
}

} // namespace lumiro::expenses
