#pragma once

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace lumiro::test {

// Writes `text` as UTF-8 into a new file (a fixture for file-reading code).
inline void writeTextFile(const QString& path, const QString& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// The first `n` bytes of a file (empty when it cannot be read).
inline QByteArray firstBytes(const QString& path, int n = 16)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

} // namespace lumiro::test
