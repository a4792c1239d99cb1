/*
 * Builders of the usual record-window boxes. Each one names its widget through named(), and the
 * widget is owned by its parent.
 */
#include "FormBoxes.h"

#include "core/ui/InputFilters.h"

namespace lumiro::ui {

QLineEdit* textBox(QWidget* parent, const QString& name, int maxLength)
{
    auto* box = named(new QLineEdit(parent), name);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

QLineEdit* shownBox(QWidget* parent, const QString& name)
{
    auto* box = named(new QLineEdit(parent), name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QLineEdit* amountBox(QWidget* parent, const QString& name, const validators::AmountBox& amount, int languageOffset)
{
    // Passing 0 leaves the line edit without a length limit, because filtraValor caps the length
    // and refuses over-long input with a message.
    QLineEdit* box = textBox(parent, name, 0);
    box->setAlignment(Qt::AlignRight);
    filtraValor(box, amount, languageOffset);
    return box;
}

QPlainTextEdit* memoBox(QWidget* parent, const QString& name, int maximumHeight)
{
    auto* box = named(new QPlainTextEdit(parent), name);
    box->setTabChangesFocus(true);
    if (maximumHeight > 0)
        box->setMaximumHeight(maximumHeight);
    return box;
}

} // namespace lumiro::ui
