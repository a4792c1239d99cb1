// Report 30, the condominium list, through the report engine: its text
// against the stored one, an installation's own layout, and the preview.
#include "condominiums/CondominiumListReport.h"
#include "condominiums/ui/CondominiumReports.h"
#include "core/SetupRow.h"
#include "core/report/CatalogoRelatorios.h"
#include "core/report/ReportError.h"
#include "core/report/StandardValues.h"
#include "core/report/WorkTables.h"
#include "core/ui/report/PreparaRelatorio.h"
#include "core/ui/report/Relatorios.h"
#include "core/ui/report/ReportViewer.h"
#include "support/PreviewTest.h"
#include "support/WidgetTest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::report;
using lumiro::condominiums::condominiumListValues;
using lumiro::condominiums::kCondominiumListReport;
using lumiro::ui::report::PreparaRelatorio;
using lumiro::ui::report::WaitTiming;

namespace {

const QDateTime kPrintedAt(QDate(2024, 3, 5), QTime(9, 30));

// 300 condominiums with names that need escaping and accents.
void addFixture(db::Database& db)
{
    db.exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão & Condomínios, Lda")});
    db::Transaction tx(db);
    for (int i = 1; i <= 300; ++i) {
        db.exec(QStringLiteral("INSERT INTO TCondominio (CodCondominio, Nome, Estado, NZonas, NFraccoes, Permilagem, Exercicio) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')),
                 QStringLiteral("Edifício <%1> Sá & Irmãos").arg(i), QString::number(i % 3 + 1), i % 5 + 1,
                 i % 40 + 2, Money::fromCents(100000 - i), 2024});
    }
    tx.commit();
}

Values condominiumList(db::Database& db)
{
    Values v = standardValues(db, QStringLiteral("Condomínios"), kPrintedAt);
    v.merge(condominiumListValues(db, {}));
    return v;
}

// pdftotext of a PDF, page by page, each line with its blanks collapsed.
QStringList pdfPages(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                          QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (QString& page : pages) {
        QStringList lines;
        for (const QString& line : page.split(QLatin1Char('\n'))) {
            const QString s = line.simplified();
            if (!s.isEmpty())
                lines << s;
        }
        page = lines.join(QLatin1Char('\n'));
    }
    return pages;
}

// The whole text of a PDF.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString goldenPath(const QString& name)
{
    return QStringLiteral(LUMIRO_GOLDEN_DIR "/") + name;
}

bool workTablesFree(const InstallSettings& settings)
{
    WorkTables probe(settings);
    return probe.open() == WorkTables::OpenResult::Opened;
}

const WaitTiming kFast{20, 300};

void writeFile(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

class CondominiumListRendering : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(CondominiumListRendering);

// A shown window that asks for reports.
class CondominiumReportsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        caller_.resize(300, 200);
        caller_.show();
        ASSERT_TRUE(test::exposed(&caller_));
    }
    Session& session() { return test_.session(); }
    test::TestSession test_;
    QWidget caller_;
};

} // namespace

TEST_P(CondominiumListRendering, CondominiumListOf300RowsMatchesTheStoredText)
{
    addFixture(db());
    SetupRow::write(db(), {{QStringLiteral("Ordenacao"), QStringLiteral("C")}});
    const QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("condominios.pdf"));
    ui::report::exportaRelatorioPdf(session(), kCondominiumListReport, condominiumList(db()), pdf);

    const QStringList pages = pdfPages(pdf);
    ASSERT_FALSE(pages.isEmpty()) << "pdftotext gave nothing";
    const int n = int(pages.size());
    // Every row once, in code order, and every page with its header,
    // column headings and page number.
    QStringList codes;
    for (int p = 0; p < n; ++p) {
        const QStringList lines = pages[p].split(QLatin1Char('\n'));
        ASSERT_GE(lines.size(), 4) << p;
        EXPECT_EQ(lines[0], QStringLiteral("Gestão & Condomínios, Lda 05-03-2024 09:30")) << p;
        EXPECT_EQ(lines[1], QStringLiteral("Condomínios")) << p;
        EXPECT_EQ(lines[2], QStringLiteral("Código Nome Zonas Fracções Permil. Exerc. Estado")) << p;
        EXPECT_EQ(lines.last(), QStringLiteral("Página %1 de %2").arg(p + 1).arg(n)) << p;
        static const QRegularExpression row(QStringLiteral("^(\\d{4}) Edifício <\\d+> Sá & Irmãos "));
        for (const QString& line : lines) {
            const auto m = row.match(line);
            if (m.hasMatch())
                codes << m.captured(1);
        }
    }
    ASSERT_EQ(codes.size(), 300);
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(codes[i], QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0')));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Total: 300 900 6270"))) << pages.last().toStdString();

    // The whole text against the stored one.
    const QString actual = pages.join(QStringLiteral("\n<página>\n")) + QLatin1Char('\n');
    const QString golden = goldenPath(QStringLiteral("condominium-list-300.txt"));
    if (qEnvironmentVariableIsSet("LUMIRO_UPDATE_GOLDEN") && GetParam() == db::Backend::Sqlite) {
        QFile f(golden);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(actual.toUtf8());
    }
    QFile f(golden);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << golden.toStdString();
    const QString expected = QString::fromUtf8(f.readAll());
    EXPECT_EQ(expected.count(QStringLiteral("<página>")) + 1, n) << "page count";
    EXPECT_TRUE(actual == expected) << "the text differs from " << golden.toStdString()
                                    << " (LUMIRO_UPDATE_GOLDEN=1 rewrites it after a deliberate change)";
}

TEST_F(CondominiumReportsTest, CustomisedTemplateIsUsedAndAFaultyOneLeavesNothingBehind)
{
    const QString customFile = QDir(CatalogoRelatorios::customFolder(session().install)).filePath(QStringLiteral("C_rCondP.html"));
    const QString pdf = QDir(session().install.dataFolder).filePath(QStringLiteral("lista.pdf"));
    const Values values = condominiumListValues(session().db(), {});

    // The installation's own layout is used while present.
    writeFile(customFile, QStringLiteral("<p>Lista da casa: {{contagem}} condomínios</p>"));
    ui::report::exportaRelatorioPdf(session(), kCondominiumListReport, values, pdf);
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Lista da casa: 0 condomínios")));

    // A damaged one: the earlier file stays as it was, nothing is held.
    writeFile(customFile, QStringLiteral("{{#linhas}}<p>{{Nome}}</p>"));
    const QByteArray before = [&] { QFile f(pdf); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    {
        PreparaRelatorio prep(session(), &caller_, kFast);
        ASSERT_TRUE(prep.temporariaAberta());
        prep.terminaRelatorio();
        EXPECT_THROW(ui::report::exportaRelatorioPdf(session(), kCondominiumListReport, values, pdf), ReportError);
        QString seen;
        test::answerNextMessageBox(&seen);
        EXPECT_FALSE(ui::report::mostraRelatorio(&caller_, session(), kCondominiumListReport, values, QStringLiteral("Condomínios")));
        EXPECT_TRUE(seen.contains(QStringLiteral("C_rCond"))) << seen.toStdString();
    }
    const QByteArray after = [&] { QFile f(pdf); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    EXPECT_EQ(after, before);
    EXPECT_EQ(QDir(session().install.dataFolder).entryList({QStringLiteral("lista.pdf*")}, QDir::Files).size(), 1)
        << "no half-written file";
    EXPECT_TRUE(caller_.isEnabled());
    EXPECT_TRUE(workTablesFree(session().install));

    // Without it, the program's own layout again.
    ASSERT_TRUE(QFile::remove(customFile));
    ui::report::exportaRelatorioPdf(session(), kCondominiumListReport, values, pdf);
    const QString standard = pdfText(pdf);
    EXPECT_FALSE(standard.contains(QStringLiteral("Lista da casa")));
    EXPECT_TRUE(standard.contains(QStringLiteral("Página 1 de 1")));
}

TEST_F(CondominiumReportsTest, TheTwoReportsOpenInThePreview)
{
    session().db().exec(QStringLiteral("INSERT INTO TCondominio (CodCondominio, Nome, Estado) VALUES ('0001', 'Álamos', '2')"));
    session().db().exec(QStringLiteral("INSERT INTO TCondominio (CodCondominio, Nome, Estado) VALUES ('0002', 'Zimbro', '3')"));
    using test::closeNextPreview;

    test::Preview list;
    closeNextPreview(&list);
    EXPECT_TRUE(condominiums::ui::mostraListaCondominios(&caller_, session(), {{QStringLiteral("2")}, false}));
    EXPECT_EQ(list.title, QStringLiteral("Condomínios"));
    EXPECT_EQ(list.page, QStringLiteral("Página 1 de 1"));
    EXPECT_TRUE(list.text.contains(QStringLiteral("0001\tÁlamos")));
    EXPECT_FALSE(list.text.contains(QStringLiteral("Zimbro"))) << "only the chosen states";

    test::Preview problems;
    closeNextPreview(&problems);
    EXPECT_TRUE(ui::report::mostraProblemasDespesas(
        &caller_, session(), {{5, false, QStringLiteral("0001"), QStringLiteral("Álamos"), 12, QStringLiteral("Luz"), QStringLiteral("Electricidade")}}));
    EXPECT_EQ(problems.title, QStringLiteral("Documentos com problemas"));
    EXPECT_TRUE(problems.text.contains(QStringLiteral("D\t12\tLuz\tElectricidade"))) << problems.text.toStdString();
    EXPECT_TRUE(caller_.isEnabled());
}
