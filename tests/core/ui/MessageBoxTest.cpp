#include "core/ui/MessageBox.h"
#include "support/WidgetTest.h"

#include <gtest/gtest.h>

using namespace lumiro;

TEST(MessageBox, QuestionAnswersInTheUsersLanguage)
{
    QString seen;
    test::answerNextMessageBox(&seen, QStringLiteral("Sim"));
    EXPECT_TRUE(ui::pergunta(nullptr, QStringLiteral("Confirma eliminar?"), 0, true));
    EXPECT_EQ(seen, QStringLiteral("Confirma eliminar?"));

    test::answerNextMessageBox(&seen, QStringLiteral("No"));
    EXPECT_FALSE(ui::pergunta(nullptr, QStringLiteral("¿Confirma?"), kSpanishOffset));
}

TEST(MessageBox, ThreeButtonsReturnTheirNumbers)
{
    test::answerNextMessageBox(nullptr, QStringLiteral("Act. zonas"));
    EXPECT_EQ(ui::mensagemBotoes(nullptr, QStringLiteral("Repartir?"),
                                 {QStringLiteral("Act. total"), QStringLiteral("Act. zonas"), QStringLiteral("Cancelar")}),
              4);
    EXPECT_EQ(ui::tituloAplicacao(), QStringLiteral("Lumiro v.2.11.3"));
}
