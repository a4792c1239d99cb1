// lumiro-import: writes a legacy database pair into a new data folder.
//
//   lumiro-import <legacy folder> <new data folder>
//
// The legacy folder holds "Lumiro.mdb" and "Contas.mdb". The new folder must
// not hold database files; it is created whole or not at all, keyed with the
// database password of the installation settings ($LUMIRO_SETTINGS, as the
// program reads them). Prints the pair's version, the ladder steps whose
// changes were applied, the rows per table and the columns defaulted or not
// imported.
// Exit status: 0 imported, 1 refused or failed, 2 wrong arguments.
#include "core/InstallSettings.h"
#include "core/db/DbError.h"
#include "legacy/FolderImport.h"
#include "legacy/MdbSource.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace lumiro;

namespace {

void printReport(QTextStream& out, const legacy::ImportReport& r, const QString& folder)
{
    out << "Base de dados importada para " << folder << '\n';
    out << "Versão do par: " << r.version.shown() << '\n';
    out << "Passos aplicados (" << r.steps.size() << "): " << (r.steps.isEmpty() ? QStringLiteral("nenhum") : r.steps.join(QStringLiteral(", ")))
        << '\n';
    out << "Registos por tabela:\n";
    for (const auto& t : r.rows)
        out << "  " << t.table << ": " << t.rows << '\n';
    out << "Colunas com o valor por omissão (" << r.defaulted.size() << "):\n";
    for (const QString& c : r.defaulted)
        out << "  " << c << '\n';
    out << "Não importado (" << r.notImported.size() << "):\n";
    for (const QString& c : r.notImported)
        out << "  " << c << '\n';
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Lumiro"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Importa um par de bases de dados antigo para uma pasta de dados nova."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("antiga"), QStringLiteral("pasta com Lumiro.mdb e Contas.mdb"));
    parser.addPositionalArgument(QStringLiteral("nova"), QStringLiteral("pasta de dados nova"));
    parser.process(app);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2) {
        err << parser.helpText();
        return 2;
    }
    InstallSettings settings = InstallSettings::load();
    settings.dataFolder = args[1];
    try {
        legacy::MdbSource source(args[0]);
        printReport(out, legacy::importIntoNewFolder(source, settings), args[1]);
    } catch (const legacy::ImportRefused& e) {
        err << e.message() << '\n';
        return 1;
    } catch (const db::DbError& e) {
        err << "A base de dados não foi importada: " << e.engineMessage() << '\n';
        return 1;
    }
    return 0;
}
