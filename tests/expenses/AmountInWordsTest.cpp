// Amounts in words as cheques print them: the table of amounts, the words of
// millions and billions, and a sweep of every whole amount below one million
// against the three procedures of the words as first written (fixed-width
// word tables cut by position).
#include "expenses/AmountInWords.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::expenses;

namespace {
namespace FILE_LOCAL {
// Parses a decimal-comma amount and dereferences the result without checking it, so every text
// passed here must parse.
Money eur(const char* text)
{
    return *Money::parse(QString::fromUtf8(text));
}
} // namespace FILE_LOCAL

TEST(AmountInWords, AmountsReadAsOnACheque)
{
    struct Case {
        const char* amount;
        const char* words;
    };
    // Each case pairs an amount with the words quantiaPorExtenso must give; empty words are
    // expected for zero, including an amount that rounds to zero cents.
    const Case cases[] = {
        {"0", ""},
        {"0,01", "UM CÊNTIMO"},
        {"0,50", "CINQUENTA CÊNTIMOS"},
        {"1", "UM EURO"},
        {"1,01", "UM EURO E UM CÊNTIMO"},
        {"15,30", "QUINZE EUROS E TRINTA CÊNTIMOS"},
        {"21", "VINTE E UM EUROS"},
        {"100", "CEM EUROS"},
        {"101", "CENTO E UM EUROS"},
        {"999,99", "NOVECENTOS E NOVENTA E NOVE EUROS E NOVENTA E NOVE CÊNTIMOS"},
        {"1000", "MIL EUROS"},
        {"1001", "MIL E UM EUROS"},
        {"1100", "MIL E CEM EUROS"},
        {"1150", "MIL CENTO E CINQUENTA EUROS"},
        {"1900", "MIL E NOVECENTOS EUROS"},
        {"2000", "DOIS MIL EUROS"},
        {"2099", "DOIS MIL E NOVENTA E NOVE EUROS"},
        {"21300,50", "VINTE E UM MIL E TREZENTOS EUROS E CINQUENTA CÊNTIMOS"},
        {"999999", "NOVECENTOS E NOVENTA E NOVE MIL NOVECENTOS E NOVENTA E NOVE EUROS"},
        // Rounded to the cent first, half to even: never "CEM CÊNTIMOS".
        {"2,996", "TRÊS EUROS"},
        {"0,995", "UM EURO"},
        {"0,005", ""},
        {"0,015", "DOIS CÊNTIMOS"},
        // The words of the absolute value.
        {"-8,25", "OITO EUROS E VINTE E CINCO CÊNTIMOS"},
        {"-12,50", "DOZE EUROS E CINQUENTA CÊNTIMOS"},
        // Millions and billions on the long scale.
        {"1000000", "UM MILHÃO DE EUROS"},
        {"2000000", "DOIS MILHÕES DE EUROS"},
        {"2500000", "DOIS MILHÕES E QUINHENTOS MIL EUROS"},
        {"3000040", "TRÊS MILHÕES E QUARENTA EUROS"},
        {"1234567", "UM MILHÃO DUZENTOS E TRINTA E QUATRO MIL QUINHENTOS E SESSENTA E SETE EUROS"},
        {"7654321,10", "SETE MILHÕES SEISCENTOS E CINQUENTA E QUATRO MIL TREZENTOS E VINTE E UM EUROS E DEZ CÊNTIMOS"},
        {"1000000000", "MIL MILHÕES DE EUROS"},
        {"1100000000", "MIL E CEM MILHÕES DE EUROS"},
        {"5000000000000", "CINCO BILIÕES DE EUROS"},
        {"1000000000001", "UM BILIÃO E UM EUROS"},
        {"1005000000000", "UM BILIÃO E CINCO MIL MILHÕES DE EUROS"},
    };
    // The amount is streamed on failure so a mismatch names its row.
    for (const Case& c : cases)
        EXPECT_EQ(quantiaPorExtenso(FILE_LOCAL::eur(c.amount)), QString::fromUtf8(c.words)) << c.amount;

    // Unlike quantiaPorExtenso, valorPorExtenso reads zero as "ZERO" and leaves out the currency
    // words; a negative amount again reads as its absolute value.
    EXPECT_EQ(valorPorExtenso(Money()), QStringLiteral("ZERO"));
    EXPECT_EQ(valorPorExtenso(FILE_LOCAL::eur("-42")), QStringLiteral("QUARENTA E DOIS"));
    // Only the start and end of the largest amount's words are pinned; the last check needs
    // Money::min() to read exactly like Money::max().
    const QString maior = quantiaPorExtenso(Money::max());
    EXPECT_TRUE(maior.startsWith(QStringLiteral("NOVECENTOS E VINTE E DOIS BILIÕES TREZENTOS E TRINTA E SETE MIL DUZENTOS E TRÊS MILHÕES")))
        << maior.toStdString();
    EXPECT_TRUE(maior.endsWith(QStringLiteral("QUATROCENTOS E SETENTA E SETE EUROS"))) << maior.toStdString();
    EXPECT_EQ(quantiaPorExtenso(Money::min()), maior);
}

// The words below one million as first written: fixed-width tables cut by
// position, a group of three digits, then the thousands with "MIL " turned
// into "MIL E " before a round hundred or less than one hundred.
QString entrada(const char* tabela, int inicio, int largura)
{
    // Cuts one padded entry from a fixed-width table: inicio is 1-based, so inicio 1 with largura
    // 6 takes the first six characters, and trimming drops the padding. The table goes through
    // fromUtf8 first so that the Ê of "TRÊS" counts as one character and the widths stay aligned.
    return QString::fromUtf8(tabela).mid(inicio - 1, largura).trimmed();
}

QString centenasReferencia(const QString& tres)
{
    const char* unidades = "ZERO  UM    DOIS  TRÊS  QUATROCINCO SEIS  SETE  OITO  NOVE  DEZ   ";
    const char* dezADezanove =
        "DEZ      ONZE     DOZE     TREZE    QUATORZE QUINZE   DEZASSEISDEZASSETEDEZOITO  DEZANOVE ";
    const char* dezenas = "VINTE    TRINTA   QUARENTA CINQUENTASESSENTA SETENTA  OITENTA  NOVENTA  ";
    const char* centenas = "DUZENTOS    TREZENTOS   QUATROCENTOSQUINHENTOS  SEISCENTOS  SETECENTOS  OITOCENTOS  NOVECENTOS  ";
    // tres must hold exactly three digits; h, t and u are its hundreds, tens and units digits.
    const int h = tres.mid(0, 1).toInt();
    const int t = tres.mid(1, 1).toInt();
    const int u = tres.mid(2, 1).toInt();
    // Entries are six wide, so u = 3 starts at 3*6+1 = 19 and reads "TRÊS".
    const QString U = entrada(unidades, u * 6 + 1, 6);
    QString W;
    if (t == 0)
        W = U;
    else if (t == 1)
        W = entrada(dezADezanove, u * 9 + 1, 9);
    else
        W = entrada(dezenas, t * 9 - 17, 9) + (U == QStringLiteral("ZERO") ? QString() : QStringLiteral(" E ") + U);
    if (h == 0)
        return W;
    if (h == 1)
        return W == QStringLiteral("ZERO") ? QStringLiteral("CEM") : QStringLiteral("CENTO E ") + W;
    // The hundreds table starts at two hundred, so h = 2 maps to 2*12-23 = 1 and h = 9 to 85.
    const QString H = entrada(centenas, h * 12 - 23, 12);
    return W == QStringLiteral("ZERO") ? H : H + QStringLiteral(" E ") + W;
}

QString valorReferencia(int valor)
{
    // Below one million this pads to three or six digits: 21300 becomes "021300", split into
    // groups "021" and "300".
    QString digitos = QString::number(valor);
    while (digitos.size() % 3 != 0)
        digitos.prepend(QLatin1Char('0'));
    if (digitos.size() == 3)
        return centenasReferencia(digitos);
    const QString g1 = centenasReferencia(digitos.left(3));
    const QString g0 = centenasReferencia(digitos.mid(3));
    const int v = digitos.mid(3).toInt();
    QString texto;
    // A thousands group of one reads as bare "MIL", never "UM MIL", and a zero lower group adds
    // nothing, so 1000 reads "MIL".
    if (g1 == QStringLiteral("UM"))
        texto = QStringLiteral("MIL") + (g0 == QStringLiteral("ZERO") ? QString() : QStringLiteral(" ") + g0);
    else if (g1 == QStringLiteral("ZERO"))
        texto = g0;
    else
        texto = g1 + QStringLiteral(" MIL") + (g0 == QStringLiteral("ZERO") ? QString() : QStringLiteral(" ") + g0);
    // v is the lower group; "E" goes after MIL only when it is 1 to 99 or a whole hundred: 1001
    // "MIL E UM", 1900 "MIL E NOVECENTOS", but 1150 stays "MIL CENTO E CINQUENTA". With a zero
    // lower group there is no "MIL " with a space, so nothing changes.
    if ((v >= 1 && v <= 99) || (v >= 100 && v % 100 == 0))
        texto.replace(QStringLiteral("MIL "), QStringLiteral("MIL E "));
    return texto;
}

TEST(AmountInWords, EveryWholeAmountBelowOneMillionReadsAsFirstWrittenAndNoTwoAlike)
{
    QSet<QString> vistos;
    // ASSERT_EQ ends the sweep at the first amount whose words differ from the reference; the set
    // then proves all one million strings are distinct.
    for (int v = 0; v < 1000000; ++v) {
        const QString palavras = valorPorExtenso(Money::fromUnits(v));
        ASSERT_EQ(palavras, valorReferencia(v)) << v;
        vistos.insert(palavras);
    }
    EXPECT_EQ(vistos.size(), 1000000);
}

} // namespace
