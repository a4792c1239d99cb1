/*
 * Checks that the program's formatting and parsing of amounts, dates and sizes give one fixed
 * result whatever the locale. sample joins eleven results with '|' and compares them with
 * kExpected. The tests vary the QLocale default in-process, then the system locale, by rerunning
 * the first test in child processes of this binary.
 */
#include "core/Dates.h"
#include "core/Formats.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace lumiro;

namespace {

// Amounts and dates as the program shows and reads them.
QString sample()
{
    // Amounts are built from cents: 123456789 gives "1.234.567,89", and -123450 through moeda
    // gives "-1.234,50 €".
    QStringList out;
    out << formats::valor(Money::fromCents(123456789)) << formats::moeda(Money::fromCents(-123450))
        << formats::formataValor(Money::fromCents(1250)) << formats::formataValor(QStringLiteral("1234.5"))
        << formats::data(QDate(2024, 3, 5)) << formats::dataHora(QDateTime(QDate(2024, 12, 31), QTime(23, 59)))
        << formats::dataMascara(QDate()) << formats::tamanhoTexto(1536)
        << Money::parse(QStringLiteral("1.234,56"))->format() << Money::parse(QStringLiteral("1234.5"))->format()
        << dates::format(*dates::parse(QStringLiteral("05-03-2024")));
    return out.join(QLatin1Char('|'));
}

// formataValor output carries a leading space (" 12,50"), an invalid date gives the mask
// "__-__-____", and 1536 bytes gives "1,5 Kb". Money::parse reads both "1.234,56" and "1234.5".
const QString kExpected = QStringLiteral("1.234.567,89|-1.234,50 \u20AC| 12,50| 1234,50|05-03-2024|31-12-2024 23:59|"
                                         "__-__-____|1,5 Kb|1.234,56|1.234,50|05-03-2024");

} // namespace

TEST(Formats, ProgramFormatsUnderTheAmbientLocale)
{
    EXPECT_EQ(sample(), kExpected);
}

TEST(Formats, SameWhateverTheDefaultLocale)
{
    // The default is saved and restored so later tests see it unchanged; EXPECT failures do not
    // leave the loop early.
    const QLocale before;
    for (const char* name : {"C", "en_US", "pt_PT", "de_DE", "es_ES"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        EXPECT_EQ(sample(), kExpected) << name;
    }
    QLocale::setDefault(before);
}

TEST(Formats, SameWhateverTheSystemLocale)
{
    test::ensureApplication();
    const QString self = QCoreApplication::applicationFilePath();
    // Each child is a new process started with LC_ALL and LANG set to the named locale, so that is
    // the system locale it starts under.
    for (const char* name : {"C", "en_US.UTF-8", "pt_PT.UTF-8"}) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(name));
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(name));
        child.setProcessEnvironment(env);
        child.start(self, {QStringLiteral("--gtest_filter=Formats.ProgramFormatsUnderTheAmbientLocale")});
        // Allows 60 s per child. Exit code 0 means the filtered test passed, and the child's
        // output is attached when it did not.
        ASSERT_TRUE(child.waitForFinished(60000)) << name;
        EXPECT_EQ(child.exitCode(), 0) << name << child.readAllStandardOutput().toStdString();
    }
}
