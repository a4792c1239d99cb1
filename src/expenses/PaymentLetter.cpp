/*
 * Turns a payment into the options and values of two reports, the payment letter (26) and the
 * cheque (28). A payment arrives as a PedidoCarta, built either by pedidoDaDespesa from one stored
 * expense or by a payment run. opcoesCarta and opcoesCheque flatten it into text-based options.
 * cartaValues and chequeValues parse those options back, re-read the documents and the settings
 * row, and fill the report values. clausulaPagamento, timbreDaCarta and valorCheque build the
 * pieces the two reports print.
 */
#include "PaymentLetter.h"

#include "expenses/AmountInWords.h"

#include "banking/FormaPagamento.h"
#include "core/Dates.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"

#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

namespace lumiro::expenses {

std::optional<PedidoCarta> pedidoDaDespesa(db::Database& db, std::int64_t codDespesa, bool carta, bool cheque)
{
    // The account's bank comes from the contas database through the document's CodContaBancaria.
    // The LEFT JOINs still yield a row when the third party or the account is missing, with empty
    // names.
    const std::optional<db::Row> d = db.queryOne(
        QStringLiteral("SELECT d.CodCondominio, d.Valor, d.FormPagam, d.NDocPagam, d.DtPag, d.CodFornecedor, "
                       "f.Nome AS Fornecedor, c.Banco FROM TDespesa d "
                       "LEFT JOIN TFornecedor f ON f.CodFornecedor = d.CodFornecedor "
                       "LEFT JOIN contas.TConta c ON c.CodConta = d.CodContaBancaria WHERE d.CodDespesa = ?"),
        {codDespesa});
    if (!d)
        return std::nullopt;
    PedidoCarta p;
    // A single expense is never a run, so cartaValues will never set variosCondominios for it.
    p.lote = false;
    p.codDespesa = codDespesa;
    p.valor = d->money(u"Valor");
    // The stored FormPagam is a letter. posicaoDaLetra turns it back into the form position that
    // the window and clausulaPagamento work with.
    p.formaPagamento = banking::posicaoDaLetra(d->text(u"FormPagam"));
    p.nDocPagam = d->text(u"NDocPagam").trimmed();
    p.banco = d->text(u"Banco").trimmed();
    p.codFornecedor = d->integer(u"CodFornecedor");
    p.fornecedor = d->text(u"Fornecedor").trimmed();
    p.condominios << d->text(u"CodCondominio").trimmed();
    p.documentos = {codDespesa};
    p.data = d->date(u"DtPag");
    p.carta = carta;
    p.cheque = cheque;
    return p;
}

QString clausulaPagamento(std::optional<int> forma, const QString& nDocPagam, const QString& banco, Money valor,
                          int lang)
{
    const auto t = [lang](int id) { return texto(id, lang); };
    // The amount text is built before the form is checked. Every branch that prints an amount
    // shares this "<figure> € (<words>)" tail.
    const QString quantia = valor.format(2, false) + QStringLiteral(" € (") + quantiaPorExtenso(valor)
        + QLatin1Char(')');
    if (!forma)
        return {};
    int documento = 0;
    switch (*forma) {
    // Cash names no document and no bank, only the amount.
    case banking::forma::Numerario: return QLatin1Char(' ') + t(txt::AQuantiaDe) + QLatin1Char(' ') + quantia;
    case banking::forma::Cheque: documento = txt::OChequeN; break;
    case banking::forma::Transferencia: documento = txt::OComprovativoDeTransferenciaN; break;
    case banking::forma::Multibanco:
    // Multibanco and CTT share the same proof wording. CTT differs only in that the bank is never
    // added at 344.
    case banking::forma::CTT: documento = txt::OComprovativoDePagPorMB; break;
    default: return {};
    }
    QString c = QLatin1Char(' ') + t(documento) + QLatin1Char(' ') + nDocPagam.trimmed() + QStringLiteral(", ");
    if (!banco.trimmed().isEmpty() && *forma != banking::forma::CTT)
        c += t(txt::DoBanco) + QLatin1Char(' ') + banco.trimmed() + QStringLiteral(", ");
    // Example: cheque "5521", bank "BEX", 80 gives " <cheque text> 5521, <bank text> BEX, <de>
    // 80,00 € (...)".
    return c + t(txt::De_10677) + QLatin1Char(' ') + quantia;
}

Timbre timbreDaCarta(db::Database& db, const QString& cabCorresp, const QStringList& condominios)
{
    Timbre t;
    QStringList distintos;
    // Codes are trimmed and compared case-insensitively, so "a01 " and "A01" count as one
    // condominium.
    for (const QString& c : condominios)
        if (!distintos.contains(c.trimmed(), Qt::CaseInsensitive))
            distintos << c.trimmed();
    // A letterhead is printed only when CabCorresp is "C" (after trimming and uppercasing) and
    // exactly one condominium is involved. Otherwise all three fields stay empty.
    if (cabCorresp.trimmed().toUpper() != QLatin1String("C") || distintos.size() != 1)
        return t;
    const std::optional<db::Row> r = db.queryOne(
        QStringLiteral("SELECT Nome, Morada, NContribuinte FROM TCondominio WHERE CodCondominio = ?"), {distintos[0]});
    if (!r)
        return t;
    t.nome = r->text(u"Nome");
    const QString morada = r->text(u"Morada");
    if (!morada.trimmed().isEmpty())
        t.morada = morada.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // A NULL or blank tax number leaves nif empty instead of printing a bare "NIF - ".
    if (!r->isNull(u"NContribuinte") && !r->text(u"NContribuinte").trimmed().isEmpty())
        t.nif = QStringLiteral("NIF - ") + r->text(u"NContribuinte").trimmed();
    return t;
}

QString valorCheque(Money valor)
{
    // The figure is rounded half away from zero before formatting. The sign is removed so that the
    // zeros pad only the integer digits.
    const QString s = valor.roundHalfAway(2).format(2, false);
    const bool negativo = s.startsWith(QLatin1Char('-'));
    const QString digitos = negativo ? s.mid(1) : s;
    const qsizetype virgula = digitos.indexOf(QLatin1Char(','));
    // The integer part is left-padded to eight digits: 80 gives "00000080,00", and -5 gives
    // "-00000005,00". Integer parts longer than eight digits are kept whole.
    return (negativo ? QStringLiteral("-") : QString()) + digitos.left(virgula).rightJustified(8, QLatin1Char('0'))
        + digitos.mid(virgula);
}

CartaOptions opcoesCarta(const PedidoCarta& p, const QString& local, const QDate& data)
{
    CartaOptions o;
    o.lote = p.lote;
    o.fornecedor = p.codFornecedor;
    for (const std::int64_t d : p.documentos)
        o.documentos << QString::number(d);
    // No form becomes -1, which cartaValues turns back into "no form" and so into an empty clause.
    o.formaPagamento = p.formaPagamento.value_or(-1);
    o.nDocPagam = p.nDocPagam;
    o.banco = p.banco;
    // The amount travels as plain text. cartaValues parses it back and throws when the text does
    // not parse.
    o.valor = p.valor.toPlainString();
    o.local = local.trimmed();
    o.data = data;
    return o;
}

ChequeOptions opcoesCheque(const PedidoCarta& p, const QString& local, const QDate& data)
{
    // Aggregate order: third party, place, date, amount, as declared in ChequeOptions.
    return {p.fornecedor.trimmed(), local.trimmed(), data, p.valor.toPlainString()};
}

report::Values cartaValues(db::Database& db, const CartaOptions& o, int lang)
{
    report::Values v;
    const std::optional<Money> valor = Money::parse(o.valor);
    // An amount that does not parse stops the report with std::invalid_argument instead of
    // printing a letter without an amount.
    if (!valor)
        throw std::invalid_argument("valor");
    const std::optional<db::Row> f = db.queryOne(
        QStringLiteral("SELECT Nome, Morada FROM TFornecedor WHERE CodFornecedor = ?"), {o.fornecedor});
    // An unknown third party key leaves both the name and the address empty; the letter is still
    // built.
    v.set(QStringLiteral("fornecedor"), f ? f->text(u"Nome").trimmed() : QString());
    v.set(QStringLiteral("moradaFornecedor"), f ? f->text(u"Morada") : QString());
    const std::optional<int> forma =
        o.formaPagamento >= 0 ? std::optional<int>(o.formaPagamento) : std::nullopt;
    v.set(QStringLiteral("clausula"), clausulaPagamento(forma, o.nDocPagam, o.banco, *valor, lang));
    v.set(QStringLiteral("localData"), o.local + QStringLiteral(", ") + dates::format(o.data));

    // The documents of this third party among the keys, in their order.
    std::vector<std::int64_t> keys;
    // Keys are trimmed and parsed in order; unparsable keys and repeats are dropped. "12, 15,12,x"
    // gives 12 then 15.
    for (const QString& k : o.documentos) {
        bool ok = false;
        const std::int64_t key = k.trimmed().toLongLong(&ok);
        if (ok && std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    }
    QStringList condominios;
    Money total;
    std::vector<report::Values>& linhas = v.list(QStringLiteral("documentos"));
    for (const std::int64_t key : keys) {
        // The third party's key is part of the filter, so a key belonging to another third party,
        // or one no longer stored, is skipped. Such a document adds nothing to the lines, the
        // total or the condominiums.
        const std::optional<db::Row> d = db.queryOne(
            QStringLiteral("SELECT d.CodCondominio, c.Nome, d.E, d.NDespesa, d.NReceita, d.NDocumento, d.DtDesp, "
                           "d.Valor FROM TDespesa d LEFT JOIN TCondominio c ON c.CodCondominio = d.CodCondominio "
                           "WHERE d.CodDespesa = ? AND d.CodFornecedor = ?"),
            {key, o.fornecedor});
        if (!d)
            continue;
        const QString cod = d->text(u"CodCondominio").trimmed();
        // Only condominiums of documents actually found are collected. This list drives both
        // variosCondominios and the letterhead.
        if (!condominios.contains(cod, Qt::CaseInsensitive))
            condominios << cod;
        report::Values& l = linhas.emplace_back();
        l.set(QStringLiteral("condominio"), cod + QStringLiteral(" - ") + d->text(u"Nome"));
        l.set(QStringLiteral("numero"), d->integer(d->boolean(u"E") ? u"NReceita" : u"NDespesa"));
        l.set(QStringLiteral("documento"), d->text(u"NDocumento"));
        l.set(QStringLiteral("data"), d->date(u"DtDesp"));
        l.set(QStringLiteral("valor"), d->money(u"Valor"));
        total += d->money(u"Valor");
    }
    v.set(QStringLiteral("total"), total);
    // A run covering several condominiums flags this. A single expense never does, even if its
    // condominium list were longer.
    v.set(QStringLiteral("variosCondominios"), o.lote && condominios.size() > 1);

    // The setting is normalised once here. It decides both the condominium letterhead ("C") and
    // the company letterhead flag ("L").
    const QString cab = SetupRow::read(db).cabCorresp().trimmed().toUpper();
    const Timbre t = timbreDaCarta(db, cab, condominios);
    // The "timbre" group is added only when a letterhead was found, so reports can test for its
    // presence.
    if (!t.nome.isEmpty()) {
        report::Values& timbre = v.append(QStringLiteral("timbre"));
        timbre.set(QStringLiteral("nome"), t.nome);
        for (const QString& linha : t.morada)
            timbre.append(QStringLiteral("morada")).set(QStringLiteral("linha"), linha);
        timbre.set(QStringLiteral("nif"), t.nif);
    }
    v.set(QStringLiteral("timbreEmpresa"), cab == QLatin1String("L"));
    return v;
}

report::Values chequeValues(const ChequeOptions& o)
{
    const std::optional<Money> valor = Money::parse(o.valor);
    if (!valor)
        throw std::invalid_argument("valor");
    report::Values v;
    v.set(QStringLiteral("extenso"), quantiaPorExtenso(*valor));
    v.set(QStringLiteral("fornecedor"), o.fornecedor.trimmed());
    v.set(QStringLiteral("local"), o.local.trimmed());
    v.set(QStringLiteral("data"), dates::format(o.data));
    // The words are built from the parsed amount as given. The figure goes through valorCheque,
    // which rounds it to the cent.
    v.set(QStringLiteral("valor"), valorCheque(*valor));
    return v;
}

void registerPaymentReports(report::ReportRegistry& registry)
{
    // The lambda ignores nothing but the context's other fields: the title comes from the language
    // offset and the values from cartaValues.
    registry.add(
        kCartaPagamento,
        [](db::Database& db, const CartaOptions& o, const report::ReportContext& context) {
            report::BuiltReport built;
            built.title = texto(txt::CartaDePagamento, context.languageOffset);
            built.values = cartaValues(db, o, context.languageOffset);
            return built;
        },
        report::OptionFields<CartaOptions>()
            .field("lote", &CartaOptions::lote)
            .field("fornecedor", &CartaOptions::fornecedor)
            .field("documentos", &CartaOptions::documentos)
            .field("forma", &CartaOptions::formaPagamento)
            .field("numero", &CartaOptions::nDocPagam)
            .field("banco", &CartaOptions::banco)
            .field("valor", &CartaOptions::valor)
            .field("local", &CartaOptions::local)
            .field("data", &CartaOptions::data));
    registry.add(
        kChequePagamento,
        [](db::Database&, const ChequeOptions& o, const report::ReportContext& context) {
            report::BuiltReport built;
            built.title = texto(txt::ChequeDePagamento, context.languageOffset);
            built.values = chequeValues(o);
            return built;
        },
        report::OptionFields<ChequeOptions>()
            .field("fornecedor", &ChequeOptions::fornecedor)
            .field("local", &ChequeOptions::local)
            .field("data", &ChequeOptions::data)
            .field("valor", &ChequeOptions::valor));
}

} // namespace lumiro::expenses
