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

TEST(MessageBox, KindsGiveTheirIconsAndButtons)
{
    struct Case {
        MessageKind kind;
        QMessageBox::Icon icon;
        QStringList buttons;
    };
    const Case cases[] = {
        {MessageKind::Error, QMessageBox::Critical, {QStringLiteral("Ok")}},
        {MessageKind::Warning, QMessageBox::Warning, {QStringLiteral("Ok")}},
        {MessageKind::Information, QMessageBox::Information, {QStringLiteral("Ok")}},
        {MessageKind::Question, QMessageBox::Question, {QStringLiteral("Sim"), QStringLiteral("Não")}},
        {MessageKind::Plain, QMessageBox::NoIcon, {QStringLiteral("Ok")}},
    };
    for (const Case& c : cases) {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        QString title;
        QTimer::singleShot(50, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            icon = box->icon();
            title = box->windowTitle();
            for (QAbstractButton* b : box->buttons())
                buttons << b->text();
            box->buttons().first()->click();
        });
        ui::mostraMensagem(nullptr, QStringLiteral("Texto"), c.kind);
        EXPECT_EQ(icon, c.icon) << int(c.kind);
        buttons.sort();
        QStringList expected = c.buttons;
        expected.sort();
        EXPECT_EQ(buttons, expected) << int(c.kind);
        EXPECT_EQ(title, QStringLiteral("Lumiro v.2.11.3"));
    }
}
