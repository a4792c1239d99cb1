// The files the program writes for the user hold names, addresses, tax and
// bank numbers: the CSV, PDF and ZIP writers make every one of them its
// owner's only by default, whatever the umask, also where a file readable by
// everyone was there before.
#include "core/CsvFile.h"
#include "core/Zip.h"
#include "core/report/Tabulation.h"
#include "core/ui/GridCsvExport.h"
#include "core/ui/report/PagedReport.h"
#include "core/ui/report/ReportPresenter.h"
#include "core/ui/report/ReportViewer.h"
#include "support/TestDatabase.h"
#include "support/TestFiles.h"
#include "support/WidgetTest.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace lumiro;
using lumiro::ui::report::PresentedReport;

namespace {

// A one-page document in the layout of the problem documents (102).
PresentedReport problemDocument()
{
    report::Values row;
    row.set(QStringLiteral("Tipo"), QStringLiteral("D"));
    row.set(QStringLiteral("Numero"), 3);
    row.set(QStringLiteral("Fornecedor"), QStringLiteral("Águas do Norte"));
    row.set(QStringLiteral("Rubrica"), QStringLiteral("Luz"));
    report::Values header;
    header.set(QStringLiteral("CodCondominio"), QStringLiteral("0001"));
    header.set(QStringLiteral("NomeCondominio"), QStringLiteral("Álamos"));
    report::Tabulation table;
    // The third argument repeats the header's CodCondominio value, "0001", and the two empty
    // braces leave that argument unset.
    table.add(row, {}, QStringLiteral("0001"), header);
    report::BuiltReport built;
    built.title = QStringLiteral("Documentos com problemas");
    table.writeTo(built.values);
    // 102 is the layout number named in the comment above; the title is passed on its own as well
    // as inside built.
    return {102, built.title, built};
}

} // namespace

TEST(FileModes, EveryKindOfFileWrittenForTheUserIsTheOwnersOnly)
{
    // The umask here would leave a new file readable by others, so a 0600 result below has to come
    // from the writer itself and not from the process default.
    test::PermissiveUmask umask;
    test::TestSession test;
    const QTemporaryDir dir;
    QWidget caller;
    const PresentedReport document = problemDocument();
    // The document is laid out twice: paged serves the writePdf and print cases, and the viewer
    // owns its own layout for the three export cases.
    auto paged = ui::report::layOut(test.session(), document);
    ui::report::ReportViewer viewer(ui::report::layOut(test.session(), document));
    QTableWidget grid(1, 2);
    grid.setItem(0, 0, new QTableWidgetItem(QStringLiteral("=1+1")));
    grid.setItem(0, 1, new QTableWidgetItem(QStringLiteral("3")));
    // The loose file is written and zipped before the loop, so the extraction case has an archive
    // to unpack into its own subfolder.
    const QString loose = dir.filePath(QStringLiteral("solto.txt"));
    test::writeTextFile(loose, QStringLiteral("Águas do Norte"));
    const QString archive = dir.filePath(QStringLiteral("para-extrair.zip"));
    ASSERT_TRUE(zip::writeArchive({loose}, archive));

    struct Case {
        const char* file;
        std::function<void(const QString&)> write;
    };
    // Each writer is handed the full path of a file that already exists. It must replace that
    // file's content with its own, or the checks at the end of the loop fail.
    const Case cases[] = {
        {"csv.csv", [](const QString& p) { EXPECT_EQ(csv::writeFile(p, "a;b\r\n"), csv::WriteResult::Written); }},
        {"grelha.csv",
         [&](const QString& p) {
             // The grid export shows one message box, which test::answering answers. The lambda
             // before the last argument supplies p as the chosen path.
             test::answering(1, [&] {
                 ui::exportaGrelhaCSV(&caller, grid, QStringLiteral("Título"), QStringLiteral("A;B"), {},
                                      [p](QWidget*) { return p; }, 0);
             });
         }},
        {"relatorio.pdf", [&](const QString& p) { paged->writePdf(p); }},
        {"impresso.pdf",
         [&](const QString& p) {
             QPrinter printer(QPrinter::HighResolution);
             printer.setOutputFormat(QPrinter::PdfFormat);
             printer.setOutputFileName(p);
             paged->print(printer);
         }},
        {"lote.pdf",
         [&](const QString& p) {
             // startPrintingOn, print and finish run in that order, and each must succeed before
             // the file's mode is checked.
             auto printing = ui::report::qtReportPresenter().startPrintingOn(&caller, test.session(), {QString(), p});
             ASSERT_TRUE(printing);
             ASSERT_TRUE(printing->print(document));
             ASSERT_TRUE(printing->finish());
         }},
        {"exportado.csv", [&](const QString& p) { viewer.exportTo(p, QStringLiteral("csv")); }},
        {"exportado.txt", [&](const QString& p) { viewer.exportTo(p, QStringLiteral("txt")); }},
        {"exportado.pdf", [&](const QString& p) { viewer.exportTo(p, QStringLiteral("pdf")); }},
        {"arquivo.zip",
         [](const QString& p) {
             // The archive is only written once commit runs, after the single entry is added.
             zip::Writer w(p);
             ASSERT_TRUE(w.add(QStringLiteral("x.txt"), "y"));
             ASSERT_TRUE(w.commit());
         }},
        {"pasta.zip", [&](const QString& p) { ASSERT_TRUE(zip::writeArchive({loose}, p)); }},
        {"extraido/solto.txt",
         [&](const QString& p) { ASSERT_TRUE(zip::extractArchive(archive, QFileInfo(p).absolutePath(), 1 << 20)); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        const QString path = dir.filePath(QString::fromLatin1(k.file));
        // A file there before, readable by everyone.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // This is written under the permissive umask, so the old file starts out readable by
        // everyone, 0644, as the next line asserts.
        test::writeTextFile(path, QStringLiteral("antes"));
        ASSERT_EQ(test::permissionBits(path), 0644);
        k.write(path);
        // Bytes still equal to "antes" would mean the case wrote somewhere else, and the mode
        // check would then be reading the old file.
        EXPECT_NE(test::fileBytes(path), QByteArray("antes"));
        // 0600 means read and write for the owner only, with nothing for group or others.
        EXPECT_EQ(test::permissionBits(path), 0600);
    }
}
