/*
 * Prepares the printout of a revenue document, either a receipt or a debit note. It reads the
 * document row together with its third party, heading and condominium, and lays them over the
 * condominium's standard document values. A receipt adds the payment's date, form and number,
 * while a debit note leaves those blank. It also gives the preselected copy count from the
 * settings row, and registers the report with its named option fields.
 */
#include "RevenueDocument.h"

#include "expenses/AmountInWords.h"
#include "expenses/ExpenseForm.h"

#include "banking/FormaPagamento.h"
#include "receivables/DocumentPrinting.h"

#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/report/StandardValues.h"

#include <stdexcept>

namespace lumiro::expenses {

// A blank or whitespace-only entry returns an empty string, which turns temMensagem off. Otherwise
// CRLF pairs are replaced before lone CRs, so that "a\r\nb\rc" becomes "a\nb\nc" rather than
// gaining an empty line. The result is prefixed with the translated label and ":".
QString mensagemDocumento(const QString& typed, int languageOffset)
{
    if (typed.trimmed().isEmpty())
        return {};
    QString linhas = typed;
    linhas.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    linhas.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return texto(txt::Mensagem, languageOffset) + QLatin1Char(':') + linhas;
}

report::Values documentoReceitaValues(db::Database& db, const DocumentoReceitaOptions& o, int languageOffset)
{
    const std::optional<db::Row> r = db.queryOne(
        QStringLiteral("SELECT d.CodCondominio, d.E, d.NReceita, d.DtDesp, d.DtVenc, d.DtPag, d.Valor, d.Descricao, "
                       "d.FormPagam, d.NDocPagam, f.Nome AS NomeTerceiro, f.Morada AS MoradaTerceiro, f.NContribuinte, "
                       "r.Nome AS NomeRubrica, c.Nome AS NomeCondominio, c.Morada AS MoradaCondominio "
                       "FROM TDespesa d LEFT JOIN TFornecedor f ON f.CodFornecedor = d.CodFornecedor "
                       "LEFT JOIN TRubrica r ON r.CodRubrica = d.CodRubrica "
                       "LEFT JOIN TCondominio c ON c.CodCondominio = d.CodCondominio WHERE d.CodDespesa = ?"),
        {o.despesa});
    // A key with no row, or a row whose E is false, throws invalid_argument carrying the
    // translated "document does not exist" text. Nothing is built in that case.
    if (!r || !r->boolean(u"E"))
        throw std::invalid_argument(texto(txt::DocumentoInexistente, languageOffset).toStdString());
    const QString codCondominio = r->text(u"CodCondominio");
    // The condominium's standard values come first; every set below adds or overrides a key on top
    // of them.
    report::Values v = report::documentValues(db, codCondominio, languageOffset);
    v.set(QStringLiteral("titulo"), texto(o.recibo ? txt::Recibo : txt::AvisoDeDebito, languageOffset));
    v.set(QStringLiteral("recibo"), o.recibo);
    v.set(QStringLiteral("documento"), tituloDocumento(true, r->integer(u"NReceita"), languageOffset));
    v.set(QStringLiteral("codCondominio"), codCondominio.trimmed());
    v.set(QStringLiteral("nomeCondominio"), r->text(u"NomeCondominio"));
    v.set(QStringLiteral("moradaCondominio"), r->text(u"MoradaCondominio"));
    v.set(QStringLiteral("terceiro"), r->text(u"NomeTerceiro"));
    v.set(QStringLiteral("moradaTerceiro"), r->text(u"MoradaTerceiro"));
    const QString nif = r->text(u"NContribuinte").trimmed();
    v.set(QStringLiteral("nContribuinte"), nif);
    v.set(QStringLiteral("temNContribuinte"), !nif.isEmpty());
    v.set(QStringLiteral("rubrica"), r->text(u"NomeRubrica"));
    v.set(QStringLiteral("descricao"), r->text(u"Descricao"));
    v.set(QStringLiteral("data"), r->date(u"DtDesp"));
    v.set(QStringLiteral("vencimento"), r->date(u"DtVenc"));
    // The value is rounded to cents with halves away from zero, so -12.345 gives -12.35. The
    // amount in words is spelled from the absolute value, and "Menos " is put in front for a
    // negative.
    const Money valor = r->money(u"Valor").roundHalfAway(2);
    v.set(QStringLiteral("valor"), valor);
    v.set(QStringLiteral("valorExtenso"), (valor.isNegative() ? QStringLiteral("Menos ") : QString())
                                              + quantiaPorExtenso(valor.isNegative() ? -valor : valor));
    // What a receipt says of the payment; a debit note asks for it.
    const std::optional<int> posicao = banking::posicaoDaLetra(r->text(u"FormPagam"));
    // A letter with no position, or a position with no form, leaves forma null, so the form's text
    // stays blank even on a receipt.
    const banking::FormaPagamento* forma = posicao ? banking::formaNaPosicao(*posicao) : nullptr;
    // A debit note gets an invalid date here and empty form and number texts.
    v.set(QStringLiteral("dataPagamento"), o.recibo ? r->date(u"DtPag") : QDate());
    v.set(QStringLiteral("forma"), o.recibo && forma ? texto(forma->textId, languageOffset) : QString());
    v.set(QStringLiteral("nDocPagam"), o.recibo ? r->text(u"NDocPagam") : QString());
    v.set(QStringLiteral("banco"), o.banco);
    v.set(QStringLiteral("nomeVia"), report::nomeVia(o.via, languageOffset));
    const QString mensagem = mensagemDocumento(o.mensagem, languageOffset);
    v.set(QStringLiteral("temMensagem"), !mensagem.isEmpty());
    v.set(QStringLiteral("mensagem"), mensagem);
    return v;
}

int viasDocumentoReceita(db::Database& db, bool recibo)
{
    const SetupRow setup = SetupRow::read(db);
    const QString coluna = recibo ? QStringLiteral("NViasRecibos") : QStringLiteral("NViasAvisos");
    const db::Row& row = setup.row();
    // A null column passes no count at all to viasPreseleccionadas, rather than 0.
    return receivables::viasPreseleccionadas(row.isNull(coluna) ? std::nullopt
                                                                : std::optional<int>(int(row.integer(coluna))));
}

void registerDocumentoReceita(report::ReportRegistry& registry)
{
    // The builder's title and the values' titulo use the same receipt or debit-note choice. Each
    // field call binds an option name to its member of DocumentoReceitaOptions.
    registry.add(
        kDocumentoReceita,
        [](db::Database& db, const DocumentoReceitaOptions& options, const report::ReportContext& context) {
            report::BuiltReport built;
            built.title = texto(options.recibo ? txt::Recibo : txt::AvisoDeDebito, context.languageOffset);
            built.values = documentoReceitaValues(db, options, context.languageOffset);
            return built;
        },
        report::OptionFields<DocumentoReceitaOptions>()
            .field("despesa", &DocumentoReceitaOptions::despesa)
            .field("recibo", &DocumentoReceitaOptions::recibo)
            .field("banco", &DocumentoReceitaOptions::banco)
            .field("mensagem", &DocumentoReceitaOptions::mensagem)
            .field("via", &DocumentoReceitaOptions::via));
}

} // namespace lumiro::expenses
