#include "NamedCombo.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace lumiro::ui {

NamedCombo::NamedCombo(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (index < 0)
            return;
        key_ = itemData(index).toLongLong();
        keyName_ = itemText(index);
    });
}

void NamedCombo::setRows(const Rows& rows)
{
    const QString text = currentText();
    const bool chosen = key() != 0;
    const QSignalBlocker block(this);
    clear();
    for (const auto& [key, name] : rows)
        addItem(name, QVariant::fromValue<qlonglong>(key));
    showChoice(chosen ? key_ : 0, text);
}

void NamedCombo::setChoice(std::int64_t key, const QString& name)
{
    key_ = key;
    keyName_ = name;
    const QSignalBlocker block(this);
    showChoice(key, name);
}

void NamedCombo::showChoice(std::int64_t key, const QString& text)
{
    // The chosen row's item is the current one: leaving the box then finds
    // the text in its current item and picks no other row of the same name.
    const int index = key != 0 ? findData(QVariant::fromValue<qlonglong>(key)) : -1;
    setCurrentIndex(index);
    setEditText(text);
}

std::int64_t NamedCombo::key() const
{
    return key_ != 0 && currentText().trimmed() == keyName_.trimmed() ? key_ : 0;
}

void NamedCombo::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    // The focus coming back from the box's own list is no entry: the list
    // closes on the entry chosen, which a refill now would lose.
    if (event->reason() != Qt::PopupFocusReason)
        emit focused();
}

} // namespace lumiro::ui
