#include "CsvFile.h"

#include "core/PrivateFiles.h"

#include <QFileInfo>
#include <QSaveFile>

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

QString record(const QStringList& values)
{
    QStringList cells;
    for (QString v : values)
        cells << QLatin1Char('"') + v.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return cells.join(QLatin1Char(';'));
}

QByteArray recordsFile(const QStringList& header, const std::vector<QStringList>& records)
{
    QString text = record(header) + QStringLiteral("\r\n");
    for (const QStringList& r : records)
        text += record(r) + QStringLiteral("\r\n");
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

WriteResult writeFile(const QString& path, const QByteArray& bytes, Readers readers)
{
    const QFileInfo target(path);
    // Replacing goes through the folder, so a file that may not be written
    // is checked first: it stays as it is.
    if (target.exists() && !target.isDir() && !target.isWritable())
        return WriteResult::InUse;
    QSaveFile file(path);
    // Unbuffered: a failing write is seen by the write itself; a buffered
    // one would fail only in the flush of commit(), which renames anyway.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return WriteResult::Failed;
    if (readers == Readers::OwnerOnly && !files::makeOwnerOnly(file)) {
        file.cancelWriting();
        return WriteResult::Failed;
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return WriteResult::Failed;
    }
    return file.commit() ? WriteResult::Written : WriteResult::Failed;
}

} // namespace lumiro::csv
