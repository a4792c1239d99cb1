#pragma once

// A window driven by the keyboard alone, as a clerk types: keys pressed on
// whichever control has the focus by then, and where the focus ends.
#include "core/ui/MaskedBox.h"
#include "support/WidgetTest.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace lumiro::test {

// How the keys find the box they start in.
enum class Entry {
    // As Tab leaves it: a masked box wholly selected, so that typing
    // replaces it; any other box with the cursor at its end.
    AsItIs,
    // Emptied by the keys first (everything selected, then Backspace), the
    // cursor at its first position: what is typed replaces what it held.
    Emptied,
};

// Presses `key` on whichever control has the focus by then (`fallback` when
// none has) and runs what it set off.
inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QWidget* fallback = nullptr)
{
    QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : fallback;
    if (at)
        QTest::keyClick(at, key, modifiers);
    settle();
}

// Gives `box` the focus in its active window (leaving the box that had it
// may show a message too), enters it as `entry` says and presses `keys` one
// by one on whichever control has the focus by then: "\n" is Enter, "\t"
// Tab, "\b" Backspace, "\x7f" Delete, "\x1b" Escape, any other character is
// typed. Answers every message box shown on the way with its first button;
// returns their texts, in order. focusedName() tells where the keys led.
inline QStringList pressKeys(QWidget* box, const QString& keys, Entry entry = Entry::AsItIs)
{
    if (QApplication::activeWindow() != box->window())
        QApplication::setActiveWindow(box->window());
    QStringList seen;
    answerMessageBoxes(&seen, QStringList(int(keys.size()) + 2, QString()));
    box->setFocus();
    settle();
    if (entry == Entry::Emptied) {
        pressKey(Qt::Key_A, Qt::ControlModifier, box);
        pressKey(Qt::Key_Backspace, Qt::NoModifier, box);
        pressKey(Qt::Key_Home, Qt::NoModifier, box);
    } else if (auto* edit = qobject_cast<QLineEdit*>(box)) {
        if (edit->inputMask().isEmpty())
            edit->end(false);
        else
            edit->selectAll();
    } else if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit()) {
        combo->lineEdit()->end(false);
    }
    for (const QChar c : keys) {
        switch (c.unicode()) {
        case '\n': pressKey(Qt::Key_Return, Qt::NoModifier, box); break;
        case '\t': pressKey(Qt::Key_Tab, Qt::NoModifier, box); break;
        case '\b': pressKey(Qt::Key_Backspace, Qt::NoModifier, box); break;
        case 0x7f: pressKey(Qt::Key_Delete, Qt::NoModifier, box); break;
        case 0x1b: pressKey(Qt::Key_Escape, Qt::NoModifier, box); break;
        default:
            QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : box, QString(c));
            settle();
            break;
        }
    }
    prompter().disarm();
    return seen;
}

// The object name of the control that has the focus ("" when none): the
// application's, or the last one of `window` (another window, such as a
// notice it opened, may be the active one). An editable combo's line edit
// stands for its combo, and an unnamed part of a control (a grid's view)
// for the first named control it belongs to.
inline QString focusedName(const QWidget* window = nullptr)
{
    QWidget* f = window ? window->focusWidget() : QApplication::focusWidget();
    if (auto* combo = f ? qobject_cast<QComboBox*>(f->parentWidget()) : nullptr; combo && combo->lineEdit() == f)
        f = combo;
    for (; f && f != window; f = f->parentWidget())
        if (!f->objectName().isEmpty())
            return f->objectName();
    return QString();
}

// What a box shows: a combo's current text, a masked box's text with its
// mask, a plain box's text.
inline QString boxText(QWidget* box)
{
    if (auto* combo = qobject_cast<QComboBox*>(box))
        return combo->currentText();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(box))
        return memo->toPlainText();
    if (auto* masked = qobject_cast<ui::MaskedBox*>(box))
        return masked->maskedText();
    return static_cast<QLineEdit*>(box)->text();
}

// A row of a window's key table: boxes, each with the keys pressed from it;
// the box focused afterwards ("" when the keys closed the window); every
// message shown, in order; and a box whose text is then `read`.
struct KeyCase {
    std::vector<std::pair<const char*, const char*>> steps;
    const char* focused;
    std::vector<const char*> messages;
    const char* readBox = nullptr;
    const char* read = nullptr;
};

// Presses a row's keys in `window` and checks what the row says.
inline void expectKeyCase(const QPointer<QWidget>& window, const KeyCase& c)
{
    QStringList seen;
    for (const auto& [box, keys] : c.steps)
        seen += pressKeys(child<QWidget>(window, box), QString::fromUtf8(keys));
    QStringList expected;
    for (const char* m : c.messages)
        expected << QString::fromUtf8(m);
    EXPECT_EQ(seen, expected);
    if (*c.focused == '\0') {
        EXPECT_TRUE(!window || !window->isVisible());
        return;
    }
    ASSERT_TRUE(window && window->isVisible());
    EXPECT_EQ(focusedName(window), QString::fromLatin1(c.focused));
    if (c.readBox) {
        EXPECT_EQ(boxText(child<QWidget>(window, c.readBox)), QString::fromUtf8(c.read));
    }
}

} // namespace lumiro::test
