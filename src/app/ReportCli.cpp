// lumiro-report: writes a numbered report to a PDF file without a window.
//
//   lumiro-report <number> <file.pdf> [--title <text>] [--states 2,3,1]
//
// A report whose builder a subsystem registered is built from the databases
// (the condominium list, 30, with the states given: all when none); any
// other number is filled from this workstation's work tables (Tabela1 and
// TCriterios as the last report left them). The installation settings are
// read as the program reads them ($LUMIRO_SETTINGS).
// Exit status: 0 written, 1 failure, 2 the work tables are busy.
#include "app/Reports.h"
#include "core/InstallSettings.h"
#include "core/Session.h"
#include "core/TextIds.h"
#include "core/db/DatabaseOpener.h"
#include "core/report/CatalogoRelatorios.h"
#include "core/report/ReportError.h"
#include "core/report/StandardValues.h"
#include "core/report/WorkTables.h"
#include "core/ui/report/Relatorios.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

using namespace lumiro;

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Lumiro"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Escreve um relatório numerado num ficheiro PDF."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("numero"), QStringLiteral("número do relatório"));
    parser.addPositionalArgument(QStringLiteral("ficheiro"), QStringLiteral("ficheiro PDF a escrever"));
    const QCommandLineOption titleOption(QStringLiteral("title"), QStringLiteral("título do relatório"), QStringLiteral("texto"));
    const QCommandLineOption statesOption(QStringLiteral("states"), QStringLiteral("estados dos condomínios (relatório 30)"),
                                          QStringLiteral("2,3,1"));
    parser.addOption(titleOption);
    parser.addOption(statesOption);
    parser.process(app);

    QTextStream err(stderr);
    const QStringList args = parser.positionalArguments();
    bool ok = false;
    const int number = args.value(0).toInt(&ok);
    if (args.size() != 2 || !ok) {
        err << parser.helpText();
        return 1;
    }
    const QString output = args[1];

    report::ReportRegistry reports;
    app::registerReports(reports);

    Session session;
    session.install = InstallSettings::load();
    try {
        report::Values values;
        report::PageTotalSource pageTotals;
        const QString title = parser.isSet(titleOption) ? parser.value(titleOption) : QString();

        if (reports.has(number)) {
            session.database = db::openDatabases(session.install);
            report::ReportRequest request;
            request.languageOffset = session.languageOffset;
            if (parser.isSet(statesOption))
                request.arguments.insert(QStringLiteral("states"),
                                         parser.value(statesOption).split(QLatin1Char(','), Qt::SkipEmptyParts));
            report::BuiltReport built = reports.build(number, session.db(), request, QDateTime::currentDateTime(), title);
            values = std::move(built.values);
            pageTotals = std::move(built.pageTotals);
        } else {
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
        ui::report::exportaRelatorioPdf(session, number, values, output, pageTotals);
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
