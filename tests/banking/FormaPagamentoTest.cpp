/*
 * Checks the payment-form table: for positions 0 to 6, each form's text id, its one-letter code,
 * the lookup from that letter back to its position, and the two movement abbreviations. The
 * accounting abbreviation has a leading space, a dash and a trailing space; the plain one has only
 * a trailing space. The second test pins the edges. Letters are trimmed and matched without regard
 * to case, so " t " finds Transferencia. Unknown, empty or multi-letter codes give nullopt, and so
 * does "N", which is only an abbreviation. Positions -1 and 7 give nullptr or empty strings.
 */
#include "banking/FormaPagamento.h"
#include "core/TextIds.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::banking;

TEST(FormaPagamentoTest, PositionsLettersAndMovementAbbreviationsMatch)
{
    struct Case {
        int posicao;
        int textId;
        const char* letra;
        const char* contabilistico;
        const char* simples;
    };
    for (const Case& c : {Case{0, txt::Numerario, "D", " -N ", "N "}, Case{1, txt::Cheque, "C", " -Ch ", "Ch "},
                          Case{2, txt::Transferencia, "T", " -T ", "T "}, Case{3, txt::Multibanco, "L", " -MB ", "MB "},
                          Case{4, txt::DebitoDirecto, "S", " -DD ", "DD "}, Case{5, txt::Outra, "O", " -O ", "O "},
                          Case{6, txt::CTT, "B", " -CTT ", "CTT "}}) {
        SCOPED_TRACE(c.posicao);
        ASSERT_NE(formaNaPosicao(c.posicao), nullptr);
        EXPECT_EQ(formaNaPosicao(c.posicao)->textId, c.textId);
        EXPECT_EQ(letraDaPosicao(c.posicao), QString::fromLatin1(c.letra));
        EXPECT_EQ(posicaoDaLetra(QString::fromLatin1(c.letra)), c.posicao);
        EXPECT_EQ(abreviaturaMovimento(c.posicao, true), QString::fromLatin1(c.contabilistico));
        EXPECT_EQ(abreviaturaMovimento(c.posicao, false), QString::fromLatin1(c.simples));
    }
}

TEST(FormaPagamentoTest, NoFormAndUnknownLettersHaveNoPlace)
{
    EXPECT_EQ(posicaoDaLetra(QStringLiteral(" t ")), forma::Transferencia);
    for (const char* letra : {"X", "", "CH", "N"})
        EXPECT_EQ(posicaoDaLetra(QString::fromLatin1(letra)), std::nullopt) << letra;
    for (int posicao : {-1, 7}) {
        EXPECT_EQ(formaNaPosicao(posicao), nullptr);
        EXPECT_TRUE(letraDaPosicao(posicao).isEmpty());
        EXPECT_TRUE(abreviaturaMovimento(posicao, true).isEmpty());
        EXPECT_TRUE(abreviaturaMovimento(posicao, false).isEmpty());
    }
}
