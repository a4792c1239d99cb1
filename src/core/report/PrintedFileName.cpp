#include "PrintedFileName.h"

#include "core/Formats.h"

namespace lumiro::report {

QString printedFileName(const QString& title, const QString& number, const QDate& day)
{
    return printedName(title, number, day) + QStringLiteral(".pdf");
}

QString printedName(const QString& title, const QString& number, const QDate& day)
{
    QString name = title.simplified();
    if (name.isEmpty())
        name = QStringLiteral("Lumiro");
    const QString tail = number.trimmed().isEmpty() ? formats::data(day) : number.trimmed();
    if (!tail.isEmpty())
        name += QLatin1Char(' ') + tail;
    // Separators of folders, and what other systems refuse, when the file is
    // copied there.
    for (QChar& c : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.category() == QChar::Other_Control)
            c = QLatin1Char('-');
    return name;
}

} // namespace lumiro::report
