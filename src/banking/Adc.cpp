/*
 * Helpers for direct-debit authorisation numbers. They turn states into stored codes and text ids,
 * compute the two MOD 97 check digits, and format nine-digit numbers and their eleven-character
 * normalised form. They also look a normalised number up in TAdcsPagadores. normalizado builds on
 * a nine-digit text and on digitosControlo.
 */
#include "Adc.h"

#include "core/TextIds.h"

namespace lumiro::banking {

bool soAlgarismos(const QString& text)
{
    if (text.isEmpty())
        return false;
    // Each UTF-16 unit is compared against '0'..'9', so digits of other scripts are refused.
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

namespace adc {

QString codigo(Estado estado)
{
    return QString::number(int(estado));
}

int textoOpcao(Estado estado)
{
    switch (estado) {
    case Estado::Activa: return txt::Activa;
    case Estado::EmEspera: return txt::AEsperaDeEnvio;
    case Estado::Cancelada: return txt::Cancelada_10355;
    case Estado::Enviada: return txt::Enviada;
    }
    // Reached only for a value outside the four enumerators, such as an int cast to Estado.
    return 0;
}

int textoLista(const QString& codigo)
{
    // Trimmed first, so a padded stored code such as "2 " still maps.
    const QString c = codigo.trimmed();
    if (c == QLatin1String("1"))
        return txt::Activa;
    if (c == QLatin1String("2"))
        return txt::EmEspera;
    if (c == QLatin1String("3"))
        return txt::Cancelada_10356;
    if (c == QLatin1String("4"))
        return txt::Enviada;
    return 0;
}

int gerarDigitosControlo(std::int64_t credor, std::int64_t numero)
{
    // 10^position mod 97 for the 17 positions, the rightmost first: two
    // appended zeros, nine digits of the number, six of the creditor.
    static constexpr int kPesos[17] = {1, 10, 3, 30, 9, 90, 27, 76, 81, 34, 49, 5, 50, 15, 53, 45, 62};
    // Magnitudes in unsigned arithmetic: the most negative value has no
    // positive counterpart among the signed ones.
    auto magnitude = [](std::int64_t v) { return v < 0 ? 0 - std::uint64_t(v) : std::uint64_t(v); };
    std::uint64_t n = magnitude(numero);
    std::uint64_t c = magnitude(credor);
    int soma = 0;
    // Only the nine lowest digits of the number and six of the creditor enter the sum, and higher
    // digits are ignored. Example: creditor 0 and number 1 give 1 × kPesos[2] = 3, so the result
    // is 98 - 3 = 95.
    for (int position = 2; position <= 10; ++position, n /= 10)
        soma += int(n % 10) * kPesos[position];
    for (int position = 11; position <= 16; ++position, c /= 10)
        soma += int(c % 10) * kPesos[position];
    return 98 - soma % 97;
}

QString digitosControlo(std::int64_t credor, std::int64_t numero)
{
    return QStringLiteral("%1").arg(gerarDigitosControlo(credor, numero), 2, 10, QLatin1Char('0'));
}

QString numeroTexto(std::int64_t numero)
{
    if (numero < 0 || numero > kNumeroMaximo)
        return {};
    // Width 9 with '0' as fill, so 42 becomes "000000042".
    return QStringLiteral("%1").arg(numero, kDigitosNumero, 10, QLatin1Char('0'));
}

QString normalizado(const QString& numero, std::int64_t credor)
{
    if (numero.size() != kDigitosNumero || !soAlgarismos(numero))
        return {};
    // The text is known to be nine digits here, so toLongLong cannot fail or overflow.
    return numero + digitosControlo(credor, numero.toLongLong());
}

bool normalizadoValido(const QString& numero, const QString& normalizadoADC)
{
    // Only the shape and the prefix are checked; the two trailing digits are not recomputed from a
    // creditor.
    return numero.size() == kDigitosNumero && normalizadoADC.size() == kDigitosNormalizado
           && soAlgarismos(normalizadoADC) && normalizadoADC.startsWith(numero);
}

bool existeNumero(db::Database& db, const QString& condominio, const QString& numeroADC)
{
    // A null scalar means no row matched.
    return !db.scalar(QStringLiteral("SELECT IdEntidade FROM TAdcsPagadores WHERE CodCondominio = ? AND NumeroADC = ?"),
                      {condominio.trimmed(), numeroADC})
                .isNull();
}

} // namespace adc
} // namespace lumiro::banking
