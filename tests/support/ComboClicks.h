#pragma once

#include "support/WidgetTest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

namespace lumiro::test {

// Chooses the entry `text` of a combo box with the mouse, as a user does:
// the box is entered, its list opened (as its arrow or F4 opens it) and the
// entry clicked on the open list's view. False when the open list holds no
// such entry (the list is closed again).
inline bool clickEntry(QComboBox* combo, const QString& text)
{
    if (QApplication::activeWindow() != combo->window())
        QApplication::setActiveWindow(combo->window());
    if (!combo->hasFocus())
        combo->setFocus(Qt::MouseFocusReason);
    settle();
    combo->showPopup();
    settle();
    QAbstractItemView* view = combo->view();
    const int row = combo->findText(text, Qt::MatchExactly);
    if (row < 0 || !view->isVisible()) {
        combo->hidePopup();
        settle();
        return false;
    }
    const QModelIndex index = combo->model()->index(row, combo->modelColumn(), combo->rootModelIndex());
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    settle();
    return true;
}

// Chooses the entry `text` of a combo box with the keyboard: the box is
// entered, its list opened, the arrow keys moved to the entry and Enter
// pressed on the open list. False when the open list holds no such entry.
inline bool keyEntry(QComboBox* combo, const QString& text)
{
    if (QApplication::activeWindow() != combo->window())
        QApplication::setActiveWindow(combo->window());
    if (!combo->hasFocus())
        combo->setFocus(Qt::TabFocusReason);
    settle();
    combo->showPopup();
    settle();
    QAbstractItemView* view = combo->view();
    const int row = combo->findText(text, Qt::MatchExactly);
    if (row >= 0 && view->isVisible()) {
        QTest::keyClick(view, Qt::Key_Home);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(view, Qt::Key_Down);
    }
    if (row < 0 || !view->isVisible() || view->currentIndex().row() != row) {
        combo->hidePopup();
        settle();
        return false;
    }
    QTest::keyClick(view, Qt::Key_Return);
    settle();
    return true;
}

} // namespace lumiro::test
