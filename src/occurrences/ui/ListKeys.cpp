/*
 * Turns Enter in a list's filter into its action: in the value box it clicks the search button
 * when that is enabled, and, when asked, in the condition box it moves the focus to the value box.
 */
#include "ListKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace lumiro::occurrences::ui {

bool filterKey(QWidget* list, QKeyEvent* event, bool conditionToValue)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    QWidget* focus = QApplication::focusWidget();
    // Only a focus inside this list's own window counts, so Enter in another open window is left
    // alone.
    if (!focus || focus->window() != list)
        return false;
    if (focus->objectName() == QLatin1String("txtValor")) {
        if (auto* find = list->findChild<QPushButton*>(QStringLiteral("cmdProcurar")); find && find->isEnabled()) {
            find->click();
            return true;
        }
        return false;
    }
    if (conditionToValue && focus->objectName() == QLatin1String("cmbCondicao")) {
        if (auto* value = list->findChild<QWidget*>(QStringLiteral("txtValor")); value && value->isEnabled())
            value->setFocus(Qt::TabFocusReason);
        // The key is taken even when the value box is disabled and nothing moves.
        return true;
    }
    return false;
}

} // namespace lumiro::occurrences::ui
