/*
 * Tests the irregularities report built from examined fractions, and the reading of those
 * fractions from the database. The pure tests build fractions from sound(), break one field at a
 * time, and pass them to textoIrregularidades with a triple of switches, today's date and 0. They
 * check the litigation and minutes blocks, the litigation message, and that the insurance sections
 * come in a fixed order, each fraction listed once. The engine test seeds fractions in
 * condominiums C7 and B and checks which ones fraccoesExaminadas returns for one fraction and for
 * one payer.
 */
#include "receivables/Irregularities.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include "ReceivablesFixtures.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::receivables;
using lumiro::test::eur;

namespace {

// The "today" given to every call; fraction 3 of the insurance test expires on exactly this day.
const QDate kHoje(2024, 6, 10);

// A fraction in order: covered by individual insurance, valid and proven.
FraccaoExaminada sound(const char* fraccao)
{
    // Nothing here trips an insurance section: the individual capital equals the obligatory
    // capital, the expiry falls after kHoje, and the proof date is set, so fraction 6 later stays
    // out of the text.
    FraccaoExaminada f;
    f.condominio = QStringLiteral("C7");
    f.fraccao = QString::fromLatin1(fraccao);
    f.dtApresentSeg = QDate(2024, 1, 2);
    f.dtExpiracao = QDate(2025, 1, 1);
    f.capitalObrigat = eur("80000");
    f.capitalIndivid = eur("80000");
    return f;
}

} // namespace

TEST(IrregularitiesTest, LitigationAndMinutesBlocks)
{
    FraccaoExaminada f = sound("   3");
    f.dtInicioContenc = QDate(2024, 5, 3);
    f.estadoContenc = QStringLiteral("Tribunal");
    f.nActas = 2;
    // Each block is a heading, a dashed rule, a tab-separated header and its rows, then two blank
    // lines, all ended by CRLF; the condominium is right-aligned two wide ("C7" → "  C7") and the
    // fraction code trimmed ("   3" → "3").
    const QString text = textoIrregularidades({f}, {true, true, true}, kHoje, 0);
    EXPECT_EQ(text, QStringLiteral("Contencioso:\r\n---------------\r\nCond.\tFracção\tData \tEstado\r\n"
                                   "  C7\t3\t03-05-2024\tTribunal\r\n\r\n\r\n"
                                   "Actas p/ assinar:\r\n-----------------------\r\nCond.\tFracção\tActas\r\n"
                                   "  C7\t3\t2\r\n\r\n\r\n"));
    // With the first two switches off, the litigation and minutes blocks vanish, and an insured
    // fraction leaves no text at all.
    EXPECT_TRUE(textoIrregularidades({f}, {false, false, true}, kHoje, 0).isEmpty());
    // The message ends its lines with a bare CR, not CRLF, and puts the minutes count before the
    // litigation date and state.
    EXPECT_EQ(mensagemContencioso(f, 0), QStringLiteral(" Nº de actas por assinar: 2\r"
                                                        " Data de contencioso: 03-05-2024\r"
                                                        " Estado do Contencioso: Tribunal"));
    EXPECT_TRUE(mensagemContencioso(sound("   4"), 0).isEmpty());
}

TEST(IrregularitiesTest, InsuranceSectionsInTheirOrder)
{
    FraccaoExaminada low = sound("   1");
    low.capitalIndivid = eur("50000");
    FraccaoExaminada noDate = sound("   2");
    noDate.dtExpiracao = QDate();
    FraccaoExaminada today = sound("   3");
    today.dtExpiracao = kHoje;
    FraccaoExaminada noProof = sound("   4");
    noProof.dtApresentSeg = QDate();
    FraccaoExaminada collective = low; // everything wrong, but the collective policy covers it
    collective.fraccao = QStringLiteral("   5");
    collective.pagaSegColect = true;
    collective.dtExpiracao = QDate();
    collective.dtApresentSeg = QDate();

    // Fraction 5 copies every fault of fraction 1 plus a missing date and proof, yet paying the
    // collective policy keeps it out of every section.
    const QString text =
        textoIrregularidades({low, noDate, today, noProof, collective, sound("   6")}, {false, false, true}, kHoje, 0);
    const QStringList headings{texto(txt::SegurosIndividuaisCujoCapitalIndividualE),
                               texto(txt::SegurosIndividuaisSemDataDeValidade),
                               QStringLiteral("Seguros individuais expirados:"),
                               texto(txt::SegurosIndividuaisSemApresentacaoDe)};
    // Starting at -1 means a missing heading, which indexOf reports as -1, fails the first
    // comparison too.
    qsizetype at = -1;
    for (const QString& h : headings) {
        const qsizetype next = text.indexOf(h + QStringLiteral("\r\n"));
        EXPECT_GT(next, at) << h.toStdString();
        at = next;
    }
    // Fraction 3 is the only row that also shows a date, its expiry, since it expired today.
    for (const char* row : {"  C7\t1\r\n", "  C7\t2\r\n", "  C7\t3\t10-06-2024\r\n", "  C7\t4\r\n"})
        EXPECT_EQ(text.count(QString::fromUtf8(row)), 1) << row;
    EXPECT_FALSE(text.contains(QStringLiteral("\t5"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("\t6"))) << text.toStdString();
    // The day after its last valid day, not before.
    EXPECT_TRUE(textoIrregularidades({today}, {false, false, true}, kHoje.addDays(-1), 0).isEmpty());
    // The third switch alone controls the insurance sections: with it off, even broken policies
    // give empty text.
    EXPECT_TRUE(textoIrregularidades({low, noDate, today}, {false, false, false}, kHoje, 0).isEmpty());
}

class IrregularFractionsTest : public test::EngineTest {};

TEST_P(IrregularFractionsTest, TheFractionsOfTheChoice)
{
    const std::int64_t p = test::addPayer(db(), QStringLiteral("Dono"));
    // The state name is stored padded with spaces and must come back trimmed, as the check on
    // one[0] shows.
    const std::int64_t estado = db().insert(QStringLiteral("INSERT INTO TEstadoContenc (Nome) VALUES (?)"),
                                            {QStringLiteral(" Tribunal ")}, QStringLiteral("CodEstadoContenc"));
    test::addFraction(db(), QStringLiteral("C7"), {.codigo = QStringLiteral("   3"),
                                                   .proprietario = p,
                                                   .dtInicioContenc = QDate(2024, 5, 3),
                                                   .codEstadoContenc = estado,
                                                   .nActas = 2});
    test::addFraction(db(), QStringLiteral("B"), {.codigo = QStringLiteral("   1"), .inquilino = p});
    test::addFraction(db(), QStringLiteral("B"), {.codigo = QStringLiteral("   2"), .codEstadoContenc = 99});

    EscolhaRecebimento e;
    e.condominio = QStringLiteral("C7");
    e.fraccao = QStringLiteral("   3");
    const auto one = fraccoesExaminadas(db(), e);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].estadoContenc, QStringLiteral("Tribunal"));
    EXPECT_EQ(one[0].dtInicioContenc, QDate(2024, 5, 3));
    EXPECT_EQ(one[0].nActas, 2);

    e.modo = ModoRecebimento::PorCondomino;
    e.condominio.clear();
    e.pagador = PagadorEscolhido{p, QStringLiteral("Dono"), PapelPagador::Proprietario};
    // Choosing by payer with no condominium returns both fractions that name p, including the one
    // where p is only the tenant, even though the choice names the owner role.
    EXPECT_EQ(fraccoesExaminadas(db(), e).size(), 2u);
    e.condominio = QStringLiteral("B");
    // Restricting to B drops C7's fraction; B's fraction 2 names no payer p, so only fraction 1
    // remains, with no litigation state.
    const auto inB = fraccoesExaminadas(db(), e);
    ASSERT_EQ(inB.size(), 1u);
    EXPECT_EQ(inB[0].fraccao, QStringLiteral("   1"));
    EXPECT_TRUE(inB[0].estadoContenc.isEmpty());
}

LUMIRO_BOTH_ENGINES(IrregularFractionsTest);
