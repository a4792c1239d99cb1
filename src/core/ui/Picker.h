#pragma once

#include <QString>
#include <QVariant>

// Windows that serve as pickers (opened modally through the window registry
// with the mode "escolha") return the chosen row in their "resultado"
// property: its key and the name shown for it.
namespace lumiro::ui {

// The mode of a list opened as a picker; its arguments are a
// windows::Picker (core/WindowArguments.h), the name its filter is preset to.
inline QString pickerMode()
{
    return QStringLiteral("escolha");
}
// The mode of a list opened to link its rows to the opener's row (the
// contacts of a condominium): a double click links, the list stays open.
inline QString linkingMode()
{
    return QStringLiteral("associar");
}

struct PickerResult {
    QString key;
    QString name;
    bool chosen() const { return !key.isEmpty() || !name.isEmpty(); }
};

// A picker's answer as a property value ({"key", "name"}), and back. A plain
// text answer (a picker that returns only the shown name) reads as a name.
QVariant toVariant(const PickerResult& result);
PickerResult pickerResult(const QVariant& value);

} // namespace lumiro::ui
