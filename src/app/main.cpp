// Start-up of the program and wiring of the subsystems: installation
// settings, the window libraries, the start-up flow up to the login, the main
// window, and the closing of the databases on every way out.
#include "app/Reports.h"
#include "app/Wiring.h"
#include "banking/ui/BankingWindows.h"
#include "budgets/ui/BudgetWindows.h"
#include "condominiums/ui/CondominiumWindows.h"
#include "core/InstallSettings.h"
#include "core/Mail.h"
#include "core/QtTranslations.h"
#include "core/Session.h"
#include "core/startup/StartupChecks.h"
#include "core/ui/ProgramStyle.h"
#include "core/ui/WindowRegistry.h"
#include "correspondence/DocumentTemplates.h"
#include "correspondence/ui/AssemblyWindows.h"
#include "correspondence/ui/CorrespondenceWindows.h"
#include "entities/PayerBankNumbers.h"
#include "entities/ui/EntityWindows.h"
#include "expenses/ui/ExpenseWindows.h"
#include "expenses/ui/PaymentRunWindow.h"
#include "listings/ui/ListingsWindows.h"
#include "maintenance/SupportMail.h"
#include "maintenance/ui/MaintenanceWindows.h"
#include "occurrences/OccurrenceRights.h"
#include "occurrences/ui/OccurrenceWindows.h"
#include "processing/ui/ProcessingWindows.h"
#include "receivables/ui/ReceivablesWindows.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/ShellWindows.h"
#include "shell/ui/StartupFlow.h"
#include "yearend/ui/YearEndWindows.h"

#include <QApplication>
#include <QDate>

#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumiro"));
    lumiro::ui::installProgramStyle();
    // The program ends when the user leaves through the main window, never
    // because a start-up window closed.
    QApplication::setQuitOnLastWindowClosed(false);

    lumiro::Session session;
    session.install = lumiro::InstallSettings::load();
    // Attachments of messages to support that an ended program left behind.
    lumiro::maintenance::removeMailLeftovers(session.install.workstationFolder);
    // Qt's own dialogs and calendars in Portuguese until the user's language
    // is known.
    lumiro::useLanguage(session.languageOffset);

    // Every window library registers its windows here.
    lumiro::mail::DesktopMailer mailer;
    lumiro::ui::WindowRegistry registry;
    lumiro::shell::ui::registerWindows(registry);
    lumiro::condominiums::ui::registerWindows(registry);
    lumiro::entities::ui::registerWindows(registry, &mailer);
    lumiro::budgets::ui::registerWindows(registry);
    lumiro::banking::ui::registerWindows(registry);
    lumiro::processing::ui::registerWindows(registry);
    lumiro::listings::ui::registerWindows(registry);
    lumiro::yearend::ui::registerWindows(registry);
    lumiro::maintenance::ui::registerWindows(registry, &mailer);
    lumiro::receivables::ui::registerWindows(registry);
    lumiro::correspondence::ui::registerAssemblyWindows(registry);
    lumiro::expenses::ui::registerWindows(registry);
    lumiro::expenses::ui::registerPaymentWindows(registry);
    lumiro::correspondence::ui::registerWindows(registry);
    lumiro::occurrences::ui::registerWindows(registry);

    // Every subsystem adds the start-up checks of its own tables, in the
    // order they run, with the windows of what they find.
    auto checks = std::make_shared<lumiro::startup::StartupChecks>();
    lumiro::occurrences::addStartupChecks(*checks);
    lumiro::receivables::ui::addStartupChecks(*checks);
    lumiro::expenses::ui::addStartupChecks(*checks);
    lumiro::entities::addStartupChecks(*checks);

    // Every subsystem registers the builders of its reports, by number.
    lumiro::report::ReportRegistry reports;
    lumiro::app::registerReports(reports);
    session.reports = &reports;

    // Steps that other subsystems contribute to the start: the stale lock of
    // the work database, the per-start data fixes and the start-up checks
    // (start-up flow), and the emptying of the work tables (main window).
    const lumiro::shell::ui::StartupFlow::Hooks startHooks = lumiro::app::startupHooks(checks);
    const lumiro::shell::ui::MainWindow::Hooks windowHooks = lumiro::app::mainWindowHooks();

    int rc = 0;
    {
        lumiro::shell::ui::StartupFlow flow(session, startHooks);
        if (flow.run()) {
            lumiro::useLanguage(session.languageOffset);
            // The program's plain text documents, where the user has none of
            // that name; a failure shows when a document is used.
            lumiro::correspondence::DocumentTemplates::of(session.install).seed();
            lumiro::shell::ui::MainWindow window(session, registry, windowHooks);
            QObject::connect(&window, &lumiro::shell::ui::MainWindow::exitRequested, &app, &QCoreApplication::quit);
            window.showMaximized();
            window.greet(QDate::currentDate());
            rc = QApplication::exec();
        } else if (flow.refused()) {
            // Scripts and service managers tell a refused start (another
            // instance, databases that cannot be opened) from a normal end.
            rc = 1;
        }
        // Every way out closes the databases before the instance lock goes.
        session.database.reset();
    }
    return rc;
}
