/*
 * Converts a picker's answer to and from a property value: a map with "key" and "name" both ways,
 * and any other value read back as a name with no key.
 */
#include "Picker.h"

#include <QVariantMap>

namespace lumiro::ui {

QVariant toVariant(const PickerResult& result)
{
    return QVariantMap{{QStringLiteral("key"), result.key}, {QStringLiteral("name"), result.name}};
}

PickerResult pickerResult(const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap m = value.toMap();
        return {m.value(QStringLiteral("key")).toString(), m.value(QStringLiteral("name")).toString()};
    }
    return {QString(), value.toString()};
}

} // namespace lumiro::ui
