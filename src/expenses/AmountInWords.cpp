#include "AmountInWords.h"

#include <array>
#include <cstdint>
#include <vector>

namespace lumiro::expenses {

namespace {

const std::array<const char*, 10> kUnidades{"ZERO", "UM",   "DOIS", "TRÊS", "QUATRO",
                                            "CINCO", "SEIS", "SETE", "OITO", "NOVE"};
const std::array<const char*, 10> kDezenas{"DEZ",    "ONZE",      "DOZE",      "TREZE",   "QUATORZE",
                                           "QUINZE", "DEZASSEIS", "DEZASSETE", "DEZOITO", "DEZANOVE"};
const std::array<const char*, 10> kVintes{"", "", "VINTE", "TRINTA", "QUARENTA", "CINQUENTA", "SESSENTA",
                                          "SETENTA", "OITENTA", "NOVENTA"};
const std::array<const char*, 10> kCentenas{"", "", "DUZENTOS", "TREZENTOS", "QUATROCENTOS", "QUINHENTOS",
                                            "SEISCENTOS", "SETECENTOS", "OITOCENTOS", "NOVECENTOS"};

QString palavra(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// One group of three digits (0..999): "ZERO", "QUINZE", "CENTO E UM".
QString centenas(int grupo)
{
    const int h = grupo / 100;
    const int t = grupo / 10 % 10;
    const int u = grupo % 10;
    const QString unidades = palavra(kUnidades[std::size_t(u)]);
    QString dois;
    if (t == 0)
        dois = unidades;
    else if (t == 1)
        dois = palavra(kDezenas[std::size_t(u)]);
    else
        dois = palavra(kVintes[std::size_t(t)]) + (u == 0 ? QString() : QStringLiteral(" E ") + unidades);
    const bool zero = grupo % 100 == 0;
    if (h == 0)
        return dois;
    if (h == 1)
        return zero ? QStringLiteral("CEM") : QStringLiteral("CENTO E ") + dois;
    return palavra(kCentenas[std::size_t(h)]) + (zero ? QString() : QStringLiteral(" E ") + dois);
}

// A group joined by " E " to what comes before it: below one hundred or a
// round hundred.
bool juntaComE(int grupo)
{
    return grupo > 0 && (grupo < 100 || grupo % 100 == 0);
}

// A number below one million (0..999 999): the thousands and the lowest
// group, "MIL E " before a lowest group joined by " E ".
QString milhares(int milhar, int unidade)
{
    if (milhar == 0)
        return centenas(unidade);
    QString texto = milhar == 1 ? QStringLiteral("MIL") : centenas(milhar) + QStringLiteral(" MIL");
    if (unidade != 0)
        texto += (juntaComE(unidade) ? QStringLiteral(" E ") : QStringLiteral(" ")) + centenas(unidade);
    return texto;
}

// The groups of three digits of a whole number below 10^15, the lowest first.
std::array<int, 5> grupos(std::int64_t inteiro)
{
    std::array<int, 5> g{};
    for (int& x : g) {
        x = int(inteiro % 1000);
        inteiro /= 1000;
    }
    return g;
}

std::int64_t inteiroDe(Money valor)
{
    const std::int64_t raw = valor.raw() < 0 ? -valor.raw() : valor.raw();
    return raw / Money::Scale;
}

struct Extenso {
    QString texto;
    bool soMilhoes = false; // whole millions (or billions): "... DE EUROS"
};

Extenso porExtenso(std::int64_t inteiro)
{
    const std::array<int, 5> g = grupos(inteiro);
    const int bilioes = g[4];
    const int milhoes = g[3] * 1000 + g[2];
    const int resto = g[1] * 1000 + g[0];
    if (bilioes == 0 && milhoes == 0)
        return {milhares(g[1], g[0]), false};
    // The pieces from the highest, each with the group that ends it when that
    // group is the piece's only one (the last of them may take " E ").
    struct Peca {
        QString texto;
        int soGrupo = -1; // the piece's value when it is one group alone, else -1
    };
    std::vector<Peca> pecas;
    if (bilioes)
        pecas.push_back({bilioes == 1 ? QStringLiteral("UM BILIÃO") : centenas(bilioes) + QStringLiteral(" BILIÕES"),
                         bilioes});
    if (milhoes)
        pecas.push_back({(milhoes == 1 ? QStringLiteral("UM MILHÃO") : milhares(g[3], g[2]) + QStringLiteral(" MILHÕES")),
                         g[2] == 0 ? g[3] : (g[3] == 0 ? g[2] : -1)});
    if (resto)
        pecas.push_back({milhares(g[1], g[0]), g[0] == 0 ? g[1] : (g[1] == 0 ? g[0] : -1)});
    QString texto = pecas.front().texto;
    for (std::size_t i = 1; i < pecas.size(); ++i) {
        const bool ultima = i + 1 == pecas.size();
        texto += (ultima && juntaComE(pecas[i].soGrupo) ? QStringLiteral(" E ") : QStringLiteral(" ")) + pecas[i].texto;
    }
    return {texto, resto == 0};
}

} // namespace

QString valorPorExtenso(Money valor)
{
    return porExtenso(inteiroDe(valor)).texto;
}

QString quantiaPorExtenso(Money quantia)
{
    const Money cents = quantia.roundHalfEven(2);
    const std::int64_t raw = cents.raw() < 0 ? -cents.raw() : cents.raw();
    const std::int64_t inteiro = raw / Money::Scale;
    const int centimos = int(raw % Money::Scale / 100);
    QString euros;
    if (inteiro != 0) {
        const Extenso e = porExtenso(inteiro);
        euros = e.texto
            + (inteiro == 1 ? QStringLiteral(" EURO") : e.soMilhoes ? QStringLiteral(" DE EUROS") : QStringLiteral(" EUROS"));
    }
    QString parteCentimos;
    if (centimos != 0)
        parteCentimos = centenas(centimos) + (centimos == 1 ? QStringLiteral(" CÊNTIMO") : QStringLiteral(" CÊNTIMOS"));
    if (!euros.isEmpty() && !parteCentimos.isEmpty())
        return euros + QStringLiteral(" E ") + parteCentimos;
    return euros.isEmpty() ? parteCentimos : euros;
}

} // namespace lumiro::expenses
