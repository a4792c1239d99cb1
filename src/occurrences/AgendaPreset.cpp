#include "AgendaPreset.h"

#include "occurrences/AgendaCycles.h"

namespace lumiro::occurrences {

QDateTime dateArgument(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    const QDate d = value.toDate();
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

std::optional<AgendaPreset> AgendaPreset::fromArguments(const QVariantMap& arguments)
{
    bool ok = false;
    const int kind = arguments.value(QStringLiteral("Tipo")).toInt(&ok);
    if (!ok || kind < 1 || kind > 3)
        return std::nullopt;
    AgendaPreset p;
    p.kind = Kind(kind);
    p.date = dateArgument(arguments.value(QStringLiteral("Data")));
    p.action = arguments.value(QStringLiteral("Accao")).toLongLong();
    p.condominium = arguments.value(QStringLiteral("CodCondominio")).toString().trimmed();
    p.notes = arguments.value(QStringLiteral("Obs")).toString();
    return p;
}

BirthdayPreset BirthdayPreset::fromArguments(const QVariantMap& arguments)
{
    BirthdayPreset b;
    b.date = dateArgument(arguments.value(QStringLiteral("Data"))).date();
    b.recurring = arguments.value(QStringLiteral("Recursiva")).toBool();
    const QVariant cycle = arguments.value(QStringLiteral("Ciclo"));
    if (cycle.typeId() == QMetaType::QString)
        b.cycle = cycleIndex(cycle.toString()).value_or(-1);
    else if (cycle.isValid())
        b.cycle = cycle.toInt();
    if (b.cycle < 0 || b.cycle >= int(cycles().size()))
        b.cycle = -1;
    b.notes = arguments.value(QStringLiteral("Obs")).toString();
    return b;
}

} // namespace lumiro::occurrences
