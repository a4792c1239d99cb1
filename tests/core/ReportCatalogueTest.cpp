/*
 * Checks the report catalogue, which maps report numbers to template names and template paths.
 * Numbers run from 0 to 102 with two gaps. A customised copy in a given folder is preferred over
 * the built-in resource, some numbers fall back to a generic layout, and unknown numbers are
 * refused with a ReportError. The last test loads and renders every catalogue entry with only a
 * title value, so a damaged built-in layout fails here rather than when a user first asks for that
 * report.
 */
#include "core/report/CatalogoRelatorios.h"
#include "core/report/ReportError.h"
#include "core/report/ReportTemplate.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "support/TestFiles.h"

#include <gtest/gtest.h>

using namespace lumiro::report;

namespace {


} // namespace

TEST(ReportCatalogue, EveryNumberButTwoHasItsTemplateName)
{
    const auto& entries = CatalogoRelatorios::entries();
    // 101 is the 103 numbers from 0 to 102 less the two gaps, 24 and 97, that the loop below
    // checks.
    EXPECT_EQ(entries.size(), 101u);
    QSet<QString> names;
    for (int n = 0; n <= 102; ++n) {
        const auto name = CatalogoRelatorios::templateName(n);
        EXPECT_EQ(name.has_value(), n != 24 && n != 97) << n;
        if (name)
            names.insert(*name);
    }
    // The set keeps only distinct strings, so if two numbers shared a name it would hold fewer
    // than 101.
    EXPECT_EQ(names.size(), 101) << "template names must be distinct";
    EXPECT_FALSE(CatalogoRelatorios::templateName(-1));
    EXPECT_FALSE(CatalogoRelatorios::templateName(103));

    // Names are compared exactly, so the lower-case initial c of entries 40 and 43 must be kept as
    // it is.
    const std::pair<int, const char*> spots[] = {
        {0, "C_rSegCol"}, {14, "C_rAviso"}, {30, "C_rCond"}, {40, "c_rContasCorrentes"}, {43, "c_rConv"},
        {78, "O_rDetalha"}, {95, "C_rRecibo"}, {96, "C_rRubOrc"}, {98, "C_rSimPExt"}, {102, "C_rProblemasDespesas"},
    };
    for (const auto& [n, name] : spots)
        EXPECT_EQ(CatalogoRelatorios::templateName(n).value_or(QString()), QString::fromLatin1(name)) << n;
}

TEST(ReportCatalogue, CustomisedCopyIsPreferredWhilePresent)
{
    QTemporaryDir custom;
    // The customised copy is the template name with P and .html added, placed directly in the
    // folder: number 30, C_rCond, gives C_rCondP.html.
    const QString customFile = QDir(custom.path()).filePath(QStringLiteral("C_rCondP.html"));

    // While no copy exists, the path is the built-in resource under :/reports/ and customised is
    // false.
    TemplateSource standard = CatalogoRelatorios::caminhoRelatorio(30, custom.path());
    EXPECT_FALSE(standard.customised);
    EXPECT_EQ(standard.path, QStringLiteral(":/reports/C_rCond.html"));

    lumiro::test::writeTextFile(customFile, QStringLiteral("<p>{{titulo}} da casa</p>"));
    const TemplateSource chosen = CatalogoRelatorios::caminhoRelatorio(30, custom.path());
    EXPECT_TRUE(chosen.customised);
    EXPECT_EQ(chosen.path, customFile);
    // A customised copy of another number does not count.
    EXPECT_FALSE(CatalogoRelatorios::caminhoRelatorio(102, custom.path()).customised);

    // Once the copy is removed, the built-in path comes back, so the folder is looked at again on
    // each call.
    ASSERT_TRUE(QFile::remove(customFile));
    EXPECT_EQ(CatalogoRelatorios::caminhoRelatorio(30, custom.path()).path, standard.path);
}

TEST(ReportCatalogue, NumbersWithoutLayoutUseTheGenericOneAndMissingNumbersAreRefused)
{
    // Number 91 still resolves to a name, and generic marks that it uses the shared layout.
    const TemplateSource generic = CatalogoRelatorios::caminhoRelatorio(91, QString());
    EXPECT_EQ(generic.name, QStringLiteral("C_rPagRec"));
    EXPECT_TRUE(generic.generic);

    // 24 and 97 are the catalogue gaps and 103 lies past the end; each must throw, and the message
    // must name the number.
    for (int n : {24, 97, 103}) {
        try {
            CatalogoRelatorios::caminhoRelatorio(n, QString());
            ADD_FAILURE() << "number " << n << " was accepted";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QString::number(n))) << e.message().toStdString();
        }
    }
}

TEST(ReportCatalogue, EveryCatalogueTemplateLoadsAndFillsIn)
{
    // A damaged layout of the program's own would only show when a user asks
    // for that report: every number is opened and filled here.
    for (const CatalogueEntry& e : CatalogoRelatorios::entries()) {
        try {
            const ReportTemplate t = ReportTemplate::load(e.number, QString());
            Values v;
            v.set(QStringLiteral("titulo"), e.name);
            const ReportDocument doc = t.render(v, 0);
            // A form report renders to a field page instead of body HTML, so it is checked for
            // fields and not for a footer.
            if (doc.fieldPage()) {
                // A form: its fields, without page header or footer.
                EXPECT_FALSE(doc.fieldPage()->fields.empty()) << e.number;
                continue;
            }
            EXPECT_FALSE(doc.bodyHtml().isEmpty()) << e.number;
            EXPECT_TRUE(doc.hasFooter()) << e.number;
        } catch (const ReportError& err) {
            ADD_FAILURE() << e.number << ": " << err.message().toStdString();
        }
    }
}
