// Start-up of the program: installation settings, databases, main window.
#include "core/InstallSettings.h"
#include "core/Session.h"
#include "core/db/DatabaseOpener.h"

#include <QApplication>
#include <QMainWindow>
#include "core/ui/MessageBox.h"


int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumiro"));
    const QString title = lumiro::ui::tituloAplicacao();

    lumiro::Session session;
    session.install = lumiro::InstallSettings::load();
    try {
        session.database = lumiro::db::openDatabases(session.install);
    } catch (const lumiro::db::OpenError& e) {
        lumiro::ui::mostraMensagem(nullptr, e.message(), lumiro::ui::Error);
        return 1;
    }

    QMainWindow window;
    window.setWindowTitle(title);
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
