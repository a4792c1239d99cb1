/*
 * Tests the program's message-box helpers against real Qt boxes. Each test first arms
 * `whenBoxShown`, which waits for the next modal QMessageBox, lets an optional callback read its
 * text, title, icon or buttons, and then clicks a button by its caption. The helper must be armed
 * before the call that shows the box, because that call blocks until the box is answered. One test
 * instead answers through the test prompter, so no box appears and the prompter records each
 * prompt and its kind.
 */
#include "core/ui/MessageBox.h"
#include "support/WidgetTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>

#include <functional>

#include <gtest/gtest.h>

using namespace lumiro;

namespace {

// These tests are of the Qt message boxes themselves, so nothing armed
// answers them: once a box is shown, `look` reads it and its button
// captioned `button` is clicked (the first one when empty).
void whenBoxShown(const QString& button, std::function<void(QMessageBox*)> look = {})
{
    // The look runs before any click, so the box's text, title and buttons are read while it is
    // still open.
    test::whenModal<QMessageBox>([button, look](QMessageBox* box) {
        if (look)
            look(box);
        // Buttons are matched by their shown caption. An empty `button` takes whichever button the
        // box lists first, and a caption that no button bears falls through to the reject below.
        for (QAbstractButton* b : box->buttons())
            if (button.isEmpty() || b->text() == button) {
                b->click();
                return;
            }
        // Rejecting closes the box, so a caption no button has still ends the modal loop instead
        // of leaving the test waiting.
        box->reject();
    });
}

} // namespace

TEST(MessageBox, QuestionAnswersInTheUsersLanguage)
{
    QString seen;
    whenBoxShown(QStringLiteral("Sim"), [&seen](QMessageBox* box) { seen = box->text(); });
    EXPECT_TRUE(ui::pergunta(nullptr, QStringLiteral("Confirma eliminar?"), 0, true));
    EXPECT_EQ(seen, QStringLiteral("Confirma eliminar?"));

    // With kSpanishOffset the no button reads "No" rather than "Não", so clicking it shows that
    // the captions follow the language offset; pergunta returns false for that answer.
    whenBoxShown(QStringLiteral("No"));
    EXPECT_FALSE(ui::pergunta(nullptr, QStringLiteral("¿Confirma?"), kSpanishOffset));
}

TEST(MessageBox, ThreeButtonsReturnTheirNumbers)
{
    QString title;
    whenBoxShown(QStringLiteral("Act. zonas"), [&title](QMessageBox* box) { title = box->windowTitle(); });
    // Three captions are given. The second, "Act. zonas", yields 4 and the first yields 3 in the
    // Spanish call below, so the result is the caption's position plus 3.
    EXPECT_EQ(ui::mensagemBotoes(nullptr, QStringLiteral("Repartir?"),
                                 {QStringLiteral("Act. total"), QStringLiteral("Act. zonas"), QStringLiteral("Cancelar")}),
              4);
    // This box's title is its own, not the application title checked next, and the Spanish call
    // below shows that it is translated too.
    EXPECT_EQ(title, QStringLiteral("Repartição de Valores"));
    EXPECT_EQ(ui::tituloAplicacao(), QStringLiteral("Lumiro v.2.11.3"));

    // Its title in the user's language.
    whenBoxShown(QStringLiteral("Act. total"), [&title](QMessageBox* box) { title = box->windowTitle(); });
    EXPECT_EQ(ui::mensagemBotoes(nullptr, QStringLiteral("¿Repartir?"),
                                 {QStringLiteral("Act. total"), QStringLiteral("Act. zonas"), QStringLiteral("Cancelar")},
                                 kSpanishOffset),
              3);
    EXPECT_EQ(title, QStringLiteral("Reparto de Valores"));
}

TEST(MessageBox, KindsGiveTheirIconsAndButtons)
{
    struct Case {
        MessageKind kind;
        QMessageBox::Icon icon;
        QStringList buttons;
    };
    // Each kind maps to one Qt icon and its own set of buttons; of these cases only Question has
    // two.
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
        // An empty caption clicks the first listed button, since only the box's contents matter
        // here.
        whenBoxShown(QString(), [&](QMessageBox* box) {
            icon = box->icon();
            title = box->windowTitle();
            for (QAbstractButton* b : box->buttons())
                buttons << b->text();
        });
        ui::mostraMensagem(nullptr, QStringLiteral("Texto"), c.kind);
        EXPECT_EQ(icon, c.icon) << int(c.kind);
        // Both lists are sorted so the check does not depend on the order the style lays the
        // buttons out in.
        buttons.sort();
        QStringList expected = c.buttons;
        expected.sort();
        EXPECT_EQ(buttons, expected) << int(c.kind);
        // Every kind carries the application title that the three-button test checks.
        EXPECT_EQ(title, QStringLiteral("Lumiro v.2.11.3"));
    }
}

TEST(MessageBox, ATestAnswersThroughThePrompterWithoutABox)
{
    QStringList seen;
    // One answer per prompt, in order: "Não" for the question, an empty one for the plain message,
    // and "Cancelar" for the three-button box, which is the third caption and so gives 3 plus 2,
    // that is 5.
    test::answerMessageBoxes(&seen, {QStringLiteral("Não"), QString(), QStringLiteral("Cancelar")});
    EXPECT_FALSE(ui::pergunta(nullptr, QStringLiteral("Confirma eliminar?")));
    ui::mostraMensagem(nullptr, QStringLiteral("Gravado."), MessageKind::Information);
    EXPECT_EQ(ui::mensagemBotoes(nullptr, QStringLiteral("Repartir?"),
                                 {QStringLiteral("Act. total"), QStringLiteral("Act. zonas"), QStringLiteral("Cancelar")}),
              5);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Confirma eliminar?"), QStringLiteral("Gravado."), QStringLiteral("Repartir?")}));
    // The prompter keeps one record per prompt, including those answered with an empty string;
    // index 1 is the information message.
    ASSERT_EQ(test::prompter().shown().size(), 3u);
    EXPECT_EQ(test::prompter().shown()[1].kind, MessageKind::Information);
}

// A box with a short text is still wide enough for its whole title beside
// the window system's title-bar buttons, whichever kind of box it is.
TEST(MessageBox, ShortTextsLeaveTheTitleWhole)
{
    // Widths are measured in the bold title-bar font, because bold text is wider than the plain
    // font.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    // For example, a title that measures 130 pixels needs a box at least 250 pixels wide.
    const auto roomFor = [&font](const QString& title) {
        // The title, and the icon and three buttons of a title bar.
        return QFontMetrics(font).horizontalAdvance(title) + 120;
    };
    const struct {
        const char* name;
        std::function<void()> show;
    } boxes[] = {
        {"warning", [] { ui::mostraMensagem(nullptr, QStringLiteral("Ok!"), MessageKind::Warning); }},
        {"question", [] { ui::pergunta(nullptr, QStringLiteral("Sim?")); }},
        {"ok or cancel", [] { ui::confirmaOkCancelar(nullptr, QStringLiteral("Ok?"), MessageKind::Warning); }},
        {"product", [] { ui::mostraMensagemProduto(nullptr, QStringLiteral("Ok!"), MessageKind::Information); }},
        {"three buttons",
         [] { ui::mensagemBotoes(nullptr, QStringLiteral("?"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}); }},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.name);
        int width = 0;
        QString title;
        whenBoxShown(QString(), [&](QMessageBox* box) {
            width = box->width();
            title = box->windowTitle();
        });
        b.show();
        // An empty title would make the width check pass trivially, so a title is required first.
        ASSERT_FALSE(title.isEmpty());
        EXPECT_GE(width, roomFor(title)) << title.toStdString();
    }
}
