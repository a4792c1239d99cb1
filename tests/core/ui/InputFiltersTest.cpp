#include "core/MaskedText.h"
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

#include <random>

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
    ui::filtraValor(f.first, {}, 0);
    QTest::keyClicks(f.first, QStringLiteral("12.5"));
    EXPECT_EQ(f.first->text(), QStringLiteral("12,5"));
    QTest::keyClicks(f.first, QStringLiteral(".,a-#7"));
    EXPECT_EQ(f.first->text(), QStringLiteral("12,57"));
    QTest::keyClick(f.first, Qt::Key_Backspace);
    EXPECT_EQ(f.first->text(), QStringLiteral("12,5"));

    ui::filtraValor(f.second, {.minusAllowed = true}, 0);
    QTest::keyClicks(f.second, QStringLiteral("-3-.2"));
    EXPECT_EQ(f.second->text(), QStringLiteral("-3,2"));
    // Nothing goes in before the minus.
    QTest::keyClick(f.second, Qt::Key_Home);
    QTest::keyClicks(f.second, QStringLiteral("05"));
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
    ui::filtraValor(f.first, box, 0);
    QTest::keyClicks(f.first, QStringLiteral("-12,345"));
    EXPECT_EQ(f.first->text(), QStringLiteral("-12,3"));
    f.first->selectAll();
    QTest::keyClicks(f.first, QStringLiteral("9"));
    EXPECT_EQ(f.first->text(), QStringLiteral("9"));
    f.first->setText(QStringLiteral("99999999999999999999"));
    EXPECT_EQ(f.first->text(), QStringLiteral("99999999999999999999"));
}

// Typed key by key, an amount never holds more decimals than its box: the
// digit beyond them is refused with the box's message, in the user's
// language, and so is a comma typed before too many digits.
TEST(InputFilters, AmountBoxesRefuseDecimalsBeyondTheirOwn)
{
    const struct {
        const char* typed;
        validators::AmountBox box;
        const char* kept;
        int refusals;
    } cases[] = {
        {"12.345,67", {}, "12,34", 3},
        {"1,234567", {}, "1,23", 4},
        {"0,00001", {}, "0,00", 3},
        {"12345,67", {}, "12345,67", 0},
        {"12.345,67", {.decimals = 4, .refusal = txt::PremioInvalido}, "12,3456", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Form f;
        ui::filtraValor(f.first, c.box, 10000);
        const QStringList seen = test::answering(c.refusals, [&] { QTest::keyClicks(f.first, QString::fromLatin1(c.typed)); });
        EXPECT_EQ(f.first->text(), QString::fromLatin1(c.kept));
        for (const QString& message : seen)
            EXPECT_EQ(message, texto(c.box.refusal, 10000));
    }
    // Before a comma typed in the middle, no more digits than the decimals.
    Form f;
    ui::filtraValor(f.first, {}, 0);
    f.first->setText(QStringLiteral("12345"));
    f.first->setCursorPosition(2);
    EXPECT_EQ(test::answering(1, [&] { QTest::keyClicks(f.first, QStringLiteral(",")); }).size(), 1);
    f.first->setCursorPosition(3);
    QTest::keyClicks(f.first, QStringLiteral(","));
    EXPECT_EQ(f.first->text(), QStringLiteral("123,45"));
}

// A masked number box refuses a digit for which its mask has no position
// left, rather than losing it without a word; a value shown whole takes any.
TEST(InputFilters, MaskedNumberBoxesRefuseDigitsBeyondTheirMask)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new ui::MaskedBox(QStringLiteral("##,##"));
    layout->addWidget(box);
    ui::filtraValorMascara(box, 0);
    window.show();
    QApplication::setActiveWindow(&window);
    box->setFocus();
    box->setMaskedText(QString());
    box->setCursorPosition(0);
    const QStringList seen = test::answering(3, [&] { QTest::keyClicks(box, QStringLiteral("12.345,67")); });
    EXPECT_EQ(seen, QStringList(3, QStringLiteral("Valor inválido!")));
    EXPECT_EQ(box->maskedText(), QStringLiteral("12,34"));
    box->setMaskedText(QString());
    box->setCursorPosition(0);
    EXPECT_EQ(test::answering(3, [&] { QTest::keyClicks(box, QStringLiteral("0,00001")); }).size(), 3);
    EXPECT_EQ(box->maskedText(), QStringLiteral("0_,00"));
    // A digit typed over a selection, or into a position left, goes in.
    box->setSelection(0, 1);
    QTest::keyClicks(box, QStringLiteral("7"));
    EXPECT_EQ(box->maskedText(), QStringLiteral("7_,00"));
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

// Any stored rate, shown in a rate box and read back from what the box then
// holds, is the rate stored: a re-save never changes it.
TEST(InputFilters, StoredRatesReadBackFromTheirBoxesUnchanged)
{
    std::mt19937_64 random(608);
    for (const char* mask : {"##,##", "##,#"}) {
        ui::MaskedBox box{QString::fromLatin1(mask)};
        for (int i = 0; i < 10'000; ++i) {
            // Mostly rates a box could hold, some far wider, some negative.
            const int digits = std::uniform_int_distribution<int>(1, 14)(random);
            std::int64_t raw = std::uniform_int_distribution<std::int64_t>(0, 99'999'999'999'999)(random);
            for (int d = digits; d < 14; ++d)
                raw /= 10;
            if (random() % 8 == 0)
                raw = -raw;
            const Money stored = Money::fromRaw(raw);
            box.setMaskedText(masked::numberShown(stored, box.mask()));
            const Reading<Money> back = masked::readNumber(box.maskedText(), box.mask());
            ASSERT_TRUE(back.ok()) << mask << " " << stored.asTyped().toStdString() << " shown "
                                   << box.maskedText().toStdString();
            ASSERT_EQ(back.value(), stored) << mask << " shown " << box.maskedText().toStdString();
        }
    }
}

TEST(InputFilters, EnterMovesToTheNextBox)
{
    Form f;
    ui::filtraValor(f.first, {}, 0);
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
