#include "PaymentLetter.h"

#include "expenses/AmountInWords.h"

#include "banking/FormaPagamento.h"
#include "core/TextIds.h"
#include "core/Texts.h"

#include <QRegularExpression>

namespace lumiro::expenses {

std::optional<PedidoCarta> pedidoDaDespesa(db::Database& db, std::int64_t codDespesa, bool carta, bool cheque)
{
    const std::optional<db::Row> d = db.queryOne(
        QStringLiteral("SELECT d.CodCondominio, d.Valor, d.FormPagam, d.NDocPagam, d.DtPag, d.CodFornecedor, "
                       "f.Nome AS Fornecedor, c.Banco FROM TDespesa d "
                       "LEFT JOIN TFornecedor f ON f.CodFornecedor = d.CodFornecedor "
                       "LEFT JOIN contas.TConta c ON c.CodConta = d.CodContaBancaria WHERE d.CodDespesa = ?"),
        {codDespesa});
    if (!d)
        return std::nullopt;
    PedidoCarta p;
    p.lote = false;
    p.codDespesa = codDespesa;
    p.valor = d->money(u"Valor");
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
    const QString quantia = valor.format(2, false) + QStringLiteral(" € (") + quantiaPorExtenso(valor)
        + QLatin1Char(')');
    if (!forma)
        return {};
    int documento = 0;
    switch (*forma) {
    case banking::forma::Numerario: return QLatin1Char(' ') + t(txt::AQuantiaDe) + QLatin1Char(' ') + quantia;
    case banking::forma::Cheque: documento = txt::OChequeN; break;
    case banking::forma::Transferencia: documento = txt::OComprovativoDeTransferenciaN; break;
    case banking::forma::Multibanco:
    case banking::forma::CTT: documento = txt::OComprovativoDePagPorMB; break;
    default: return {};
    }
    QString c = QLatin1Char(' ') + t(documento) + QLatin1Char(' ') + nDocPagam.trimmed() + QStringLiteral(", ");
    if (!banco.trimmed().isEmpty() && *forma != banking::forma::CTT)
        c += t(txt::DoBanco) + QLatin1Char(' ') + banco.trimmed() + QStringLiteral(", ");
    return c + t(txt::De_10677) + QLatin1Char(' ') + quantia;
}

Timbre timbreDaCarta(db::Database& db, const QString& cabCorresp, const QStringList& condominios)
{
    Timbre t;
    QStringList distintos;
    for (const QString& c : condominios)
        if (!distintos.contains(c.trimmed(), Qt::CaseInsensitive))
            distintos << c.trimmed();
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
    if (!r->isNull(u"NContribuinte") && !r->text(u"NContribuinte").trimmed().isEmpty())
        t.nif = QStringLiteral("NIF - ") + r->text(u"NContribuinte").trimmed();
    return t;
}

QString valorCheque(Money valor)
{
    const QString s = valor.roundHalfAway(2).format(2, false);
    const bool negativo = s.startsWith(QLatin1Char('-'));
    const QString digitos = negativo ? s.mid(1) : s;
    const qsizetype virgula = digitos.indexOf(QLatin1Char(','));
    return (negativo ? QStringLiteral("-") : QString()) + digitos.left(virgula).rightJustified(8, QLatin1Char('0'))
        + digitos.mid(virgula);
}

} // namespace lumiro::expenses
