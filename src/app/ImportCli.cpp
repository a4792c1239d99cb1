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
#include "core/Session.h"
#include "core/TextIds.h"
#include "core/db/DbError.h"
#include "legacy/FolderImport.h"
#include "legacy/MdbSource.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace lumiro;

namespace {

void printReport(QTextStream& out, const Session& session, const legacy::ImportReport& r, const QString& folder)
{
    out << session.text(txt::BaseDeDadosImportadaPara1).arg(folder) << '\n';
    out << session.text(txt::VersaoDoPar1).arg(r.version.shown()) << '\n';
    if (r.steps.isEmpty())
        out << session.text(txt::PassosAplicados0Nenhum) << '\n';
    else
        out << session.text(txt::PassosAplicados12).arg(r.steps.size()).arg(r.steps.join(QStringLiteral(", "))) << '\n';
    out << session.text(txt::RegistosPorTabela) << '\n';
    for (const auto& t : r.rows)
        out << "  " << t.table << ": " << t.rows << '\n';
    out << session.text(txt::ColunasComOValorPorOmissao).arg(r.defaulted.size()) << '\n';
    for (const QString& c : r.defaulted)
        out << "  " << c << '\n';
    out << session.text(txt::NaoImportado1).arg(r.notImported.size()) << '\n';
    for (const QString& c : r.notImported)
        out << "  " << c << '\n';
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Lumiro"));
    // Nobody is logged in: the texts are in the language of a session
    // before its login.
    Session session;
    QCommandLineParser parser;
    parser.setApplicationDescription(session.text(txt::ImportaUmParDeBasesDe));
    parser.addHelpOption();
    parser.addPositionalArgument(session.text(txt::Antiga), session.text(txt::PastaComLumiroMdbEContas));
    parser.addPositionalArgument(session.text(txt::Nova), session.text(txt::PastaDeDadosNova));
    parser.process(app);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2) {
        err << parser.helpText();
        return 2;
    }
    session.install = InstallSettings::load();
    session.install.dataFolder = args[1];
    try {
        legacy::MdbSource source(args[0]);
        printReport(out, session, legacy::importIntoNewFolder(source, session.install), args[1]);
    } catch (const legacy::ImportRefused& e) {
        err << e.message() << '\n';
        return 1;
    } catch (const db::DbError& e) {
        err << session.text(txt::ABaseDeDadosNaoFoi).arg(e.engineMessage()) << '\n';
        return 1;
    }
    return 0;
}
