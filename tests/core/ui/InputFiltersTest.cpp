#include "core/ui/InputFilters.h"
#include "core/ui/MaskedBox.h"
#include "support/WidgetTest.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace lumiro;

namespace {

struct Form {
    QWidget window;
    QLineEdit* first = new QLineEdit;
    QLineEdit* second = new QLineEdit;
    Form()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        window.activateWindow();
        first->setFocus();
    }
};

} // namespace

TEST(InputFilters, AmountBoxesTypeACommaForThePoint)
{
    Form f;
    ui::filtraValor(f.first);
    QTest::keyClicks(f.first, QStringLiteral("12.5"));
    EXPECT_EQ(f.first->text(), QStringLiteral("12,5"));
    QTest::keyClicks(f.first, QStringLiteral(".,a-#7"));
    EXPECT_EQ(f.first->text(), QStringLiteral("12,57"));
    QTest::keyClick(f.first, Qt::Key_Backspace);
    EXPECT_EQ(f.first->text(), QStringLiteral("12,5"));

    ui::filtraValor(f.second, true);
    QTest::keyClicks(f.second, QStringLiteral("-3-.2"));
    EXPECT_EQ(f.second->text(), QStringLiteral("-3,2"));
}

// An amount box stops typing at its length and never cuts a longer text
// short: a pasted or shown value stays whole for the box's check to refuse.
TEST(InputFilters, AmountBoxesStopAtTheirLengthWithoutCuttingTexts)
{
    Form f;
    validators::AmountBox box;
    box.maxLength = 5;
    box.minusAllowed = true;
    ui::filtraValor(f.first, box);
    QTest::keyClicks(f.first, QStringLiteral("-12,345"));
    EXPECT_EQ(f.first->text(), QStringLiteral("-12,3"));
    f.first->selectAll();
    QTest::keyClicks(f.first, QStringLiteral("9"));
    EXPECT_EQ(f.first->text(), QStringLiteral("9"));
    f.first->setText(QStringLiteral("99999999999999999999"));
    EXPECT_EQ(f.first->text(), QStringLiteral("99999999999999999999"));
}

// A masked box shows a value its mask cannot hold whole, without the mask,
// and takes the mask back for the next value that fits.
TEST(InputFilters, MaskedBoxesShowWholeWhatTheirMaskCannotHold)
{
    ui::MaskedBox box(QStringLiteral("##,##"));
    box.setMaskedText(QStringLiteral("05,50"));
    EXPECT_EQ(box.maskedText(), QStringLiteral("05,50"));
    for (const char* whole : {"123,45", "-5", "1,2345"}) {
        box.setMaskedText(QString::fromLatin1(whole));
        EXPECT_EQ(box.maskedText(), QString::fromLatin1(whole));
        EXPECT_TRUE(box.inputMask().isEmpty());
    }
    box.setMaskedText(QStringLiteral("4_,5_"));
    EXPECT_EQ(box.maskedText(), QStringLiteral("4_,5_"));
    EXPECT_FALSE(box.inputMask().isEmpty());
    box.setMaskedText(QString());
    EXPECT_EQ(box.maskedText(), QStringLiteral("__,__"));
}

TEST(InputFilters, EnterMovesToTheNextBox)
{
    Form f;
    ui::filtraValor(f.first);
    QApplication::setActiveWindow(&f.window);
    f.first->setFocus();
    ASSERT_TRUE(f.first->hasFocus());
    QTest::keyClick(f.first, Qt::Key_Return);
    EXPECT_TRUE(f.second->hasFocus());
    EXPECT_EQ(f.first->text(), QString());
}

TEST(InputFilters, NamesTurnTheApostropheIntoAnAcuteAccent)
{
    Form f;
    ui::filtraTexto(f.first);
    QTest::keyClicks(f.first, QStringLiteral("D'Ávila"));
    EXPECT_EQ(f.first->text(), QStringLiteral("D\u00B4Ávila"));
}

TEST(InputFilters, CodesRefuseApostropheMinusAndBlank)
{
    Form f;
    ui::filtraCodigo(f.first, 0);
    QString seen;
    test::answerNextMessageBox(&seen);
    QTest::keyClicks(f.first, QStringLiteral("1'A"));
    EXPECT_EQ(f.first->text(), QStringLiteral("1A"));
    EXPECT_EQ(seen, QStringLiteral("Carácter inválido"));

    // Pasted text loses every refused character too.
    QGuiApplication::clipboard()->setText(QStringLiteral("B -C"));
    seen.clear();
    test::answerNextMessageBox(&seen);
    QTest::keyClick(f.first, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.first->text(), QStringLiteral("1ABC"));
    EXPECT_EQ(seen, QStringLiteral("Carácter inválido"));
}
