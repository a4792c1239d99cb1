#include "CsvFile.h"

#include <QFile>
#include <QFileInfo>

namespace lumiro::csv {

QString cell(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QStringLiteral("\";");
}

QString line(const QStringList& cells)
{
    QString out;
    for (const QString& c : cells)
        out += cell(c);
    return out;
}

QByteArray gridFile(const QString& title, const QString& header, const std::vector<QStringList>& rows)
{
    QString text = title + QStringLiteral("\r\n") + header + QStringLiteral("\r\n");
    for (const QStringList& r : rows)
        text += line(r) + QStringLiteral("\r\n");
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

WriteResult writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QFileInfo info(path);
        return info.exists() && !info.isDir() && !info.isWritable() ? WriteResult::InUse : WriteResult::Failed;
    }
    if (file.write(bytes) != bytes.size())
        return WriteResult::Failed;
    file.close();
    return file.error() == QFileDevice::NoError ? WriteResult::Written : WriteResult::Failed;
}

} // namespace lumiro::csv
