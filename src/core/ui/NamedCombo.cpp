#include "NamedCombo.h"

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
    const QSignalBlocker block(this);
    clear();
    for (const auto& [key, name] : rows)
        addItem(name, QVariant::fromValue<qlonglong>(key));
    setCurrentIndex(-1);
    setEditText(text);
}

void NamedCombo::setChoice(std::int64_t key, const QString& name)
{
    key_ = key;
    keyName_ = name;
    setCurrentIndex(-1);
    setEditText(name);
}

std::int64_t NamedCombo::key() const
{
    return key_ != 0 && currentText().trimmed() == keyName_.trimmed() ? key_ : 0;
}

void NamedCombo::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    emit focused();
}

} // namespace lumiro::ui
