// lumiro-report: writes a numbered report to a PDF file without a window.
//
//   lumiro-report <number> <file.pdf> [--title <text>] [name=value ...]
//
// A report whose builder a subsystem registered is built from the databases
// with the options given as "name=value" (each report names its own: the
// condominium list, 30, takes "states=2,3" and "detalhada=1"; the number
// alone lists them); any other number is filled from this workstation's
// work tables (Tabela1 and TCriterios as the last report left them). The
// installation settings are read as the program reads them
// ($LUMIRO_SETTINGS).
// Exit status: 0 written, 1 failure, 2 the work tables are busy.
#include "app/Reports.h"
#include "core/InstallSettings.h"
#include "core/Session.h"
#include "core/TextIds.h"
#include "core/db/DatabaseOpener.h"
#include "core/gui/report/PresentedReport.h"
#include "core/report/CatalogoRelatorios.h"
#include "core/report/PdfHeap.h"
#include "core/report/ReportError.h"
#include "core/report/StandardValues.h"
#include "core/report/WorkTables.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

using namespace lumiro;

int main(int argc, char* argv[])
{
    report::keepHeapForPdfPages();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Lumiro"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Escreve um relatório numerado num ficheiro PDF."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("numero"), QStringLiteral("número do relatório"));
    parser.addPositionalArgument(QStringLiteral("ficheiro"), QStringLiteral("ficheiro PDF a escrever"));
    parser.addPositionalArgument(QStringLiteral("opções"), QStringLiteral("opções do relatório, nome=valor"),
                                 QStringLiteral("[nome=valor ...]"));
    const QCommandLineOption titleOption(QStringLiteral("title"), QStringLiteral("título do relatório"), QStringLiteral("texto"));
    parser.addOption(titleOption);
    parser.process(app);

    QTextStream err(stderr);
    const QStringList args = parser.positionalArguments();
    bool ok = false;
    const int number = args.value(0).toInt(&ok);
    report::ReportRegistry reports;
    app::registerReports(reports);
    if (args.size() < 2 || !ok) {
        err << parser.helpText();
        if (ok && reports.has(number))
            err << "Opções do relatório " << number << ": " << reports.optionNames(number).join(QStringLiteral(", "))
                << '\n';
        return 1;
    }
    const QString output = args[1];
    const QStringList options = args.mid(2);

    Session session;
    session.install = InstallSettings::load();
    try {
        report::Values values;
        report::PageTotalSource pageTotals;
        const QString title = parser.isSet(titleOption) ? parser.value(titleOption) : QString();

        if (reports.has(number)) {
            session.database = db::openDatabases(session.install);
            report::BuiltReport built = reports.buildFromArguments(
                number, session.db(), options, {session.languageOffset, QString(), QDateTime::currentDateTime()}, title);
            values = std::move(built.values);
            pageTotals = std::move(built.pageTotals);
        } else {
            if (!options.isEmpty()) {
                err << "O relatório " << number << " não aceita opções.\n";
                return 1;
            }
            report::WorkTables tables(session.install);
            const auto opened = tables.open();
            if (opened == report::WorkTables::OpenResult::Busy) {
                err << "As tabelas de trabalho estão a ser usadas por outro programa.\n";
                return 2;
            }
            if (opened != report::WorkTables::OpenResult::Opened) {
                err << tables.lastError() << '\n';
                return 1;
            }
            values = tables.values();
            tables.close();
            values.set(QStringLiteral("titulo"),
                       title.isEmpty() ? report::CatalogoRelatorios::templateName(number).value_or(QString()) : title);
            values.set(QStringLiteral("dataImpressao"), QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy hh:mm")));
            report::GenericTable::fromWorkTables(values).writeTo(values);
        }
        ui::report::layOut(session, {number, title, {title, values, pageTotals}})->writePdf(output);
    } catch (const report::ReportError& e) {
        err << e.message() << '\n';
        return 1;
    } catch (const db::OpenError& e) {
        err << e.message() << '\n';
        return 1;
    } catch (const db::DbError& e) {
        err << e.engineMessage() << '\n';
        return 1;
    } catch (const std::invalid_argument& e) {
        err << e.what() << '\n';
        return 1;
    }
    return 0;
}
