#include "Justification.h"

#include "expenses/AmountInWords.h"

#include "banking/FormaPagamento.h"

#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::expenses {

QString fraseJustificativo(const PagamentoJustificado& p, int languageOffset)
{
    if (!p.dtPag.isValid() || !p.forma)
        return {};
    const Money quantia = p.quantia.roundHalfEven(2);
    const bool negativa = quantia.isNegative();
    const Money positiva = negativa ? -quantia : quantia;
    const QString numero = p.numero.trimmed();
    const QString banco = p.conta.section(QLatin1Char('-'), 0, 0).trimmed();
    const QString pelo = texto(txt::PagamentoEfectuadoPelo, languageOffset);
    // The number, then the bank when one is chosen; without it two blanks
    // follow the comma.
    const auto comprovativo = [&](const QString& inicio, bool comBanco) {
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
    default:
        return {};
    }
    return inicio + (negativa ? QStringLiteral(" - ") : QString()) + positiva.format(2, false) + QStringLiteral(" € (")
        + (negativa ? QStringLiteral("Menos ") : QString()) + quantiaPorExtenso(positiva) + QLatin1Char(')');
}

} // namespace lumiro::expenses
