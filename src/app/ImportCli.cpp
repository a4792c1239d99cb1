// lumiro-import: writes a legacy database pair into a new data folder, or a
// legacy pair or an embedded data folder into the installation's server.
//
//   lumiro-import <legacy folder> <new data folder>
//   lumiro-import --server [--folder-settings <file>] <legacy folder | data folder>
//
// The legacy folder holds "Lumiro.mdb" and "Contas.mdb"; a data folder of
// this program holds "BDados/Lumiro.db" and "BDados/Contas.db". The new
// folder must not hold database files; it is created whole or not at all,
// keyed with the database password of the installation settings
// ($LUMIRO_SETTINGS, as the program reads them). With --server the target is
// the server database of those settings, which must hold none of the
// program's tables; a data folder is read with the database password of the
// settings file of the installation that used it (--folder-settings; without
// it the program's default password, which such an installation keeps
// unless it set its own).
// Prints the pair's version, the ladder steps whose changes were applied,
// the rows per table and the columns defaulted or not imported; its texts
// and refusals in the language of a program before login.
// Exit status: 0 imported, 1 refused or failed, 2 wrong arguments.
#include "core/InstallSettings.h"
#include "core/Session.h"
#include "core/TextIds.h"
#include "core/db/DbError.h"
#include "legacy/FolderImport.h"
#include "legacy/MdbSource.h"
#include "legacy/ServerImport.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

using namespace lumiro;

namespace {

// `where` says where the data went; a data folder has no version or steps
// of the ladder to report.
void printReport(QTextStream& out, const Session& session, const legacy::ImportReport& r, const QString& where,
                 bool legacyPair)
{
    out << where << '\n';
    if (legacyPair) {
        out << session.text(txt::VersaoDoPar1).arg(r.version.shown(session.languageOffset)) << '\n';
        if (r.steps.isEmpty())
            out << session.text(txt::PassosAplicados0Nenhum) << '\n';
        else
            out << session.text(txt::PassosAplicados12).arg(r.steps.size()).arg(r.steps.join(QStringLiteral(", "))) << '\n';
    }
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
    const QCommandLineOption server(QStringLiteral("server"), session.text(txt::EscreveNaBaseDeDadosVazia));
    parser.addOption(server);
    const QCommandLineOption folderSettings(QStringLiteral("folder-settings"), session.text(txt::DefinicoesDaInstalacaoDonaDaPasta),
                                            session.text(txt::FicheiroIni));
    parser.addOption(folderSettings);
    parser.addPositionalArgument(session.text(txt::Antiga), session.text(txt::PastaComLumiroMdbEContas));
    parser.addPositionalArgument(session.text(txt::Nova), session.text(txt::PastaDeDadosNova));
    parser.process(app);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = parser.positionalArguments();
    const bool toServer = parser.isSet(server);
    if (args.size() != (toServer ? 1 : 2)) {
        err << parser.helpText();
        return 2;
    }
    session.install = InstallSettings::load();
    legacy::ImportOptions options;
    options.languageOffset = session.languageOffset;
    try {
        const bool dataFolder = legacy::isDataFolder(args[0]);
        if (toServer) {
            const QString where = session.text(txt::BaseDeDadosImportadaParaO)
                                      .arg(QStringLiteral("%1:%2").arg(session.install.server.host).arg(session.install.server.port),
                                           session.install.server.database);
            if (dataFolder) {
                // The folder's key is its own installation's, not the server login's.
                InstallSettings folder = InstallSettings::defaults();
                if (parser.isSet(folderSettings)) {
                    const QString file = parser.value(folderSettings);
                    if (!QFileInfo::exists(file))
                        throw legacy::ImportRefused(
                            legacy::notImported(session.text(txt::FaltaOFicheiro1).arg(file), session.languageOffset));
                    folder = InstallSettings::load(file);
                }
                folder.dataFolder = args[0];
                printReport(out, session, legacy::moveFolderOntoServer(folder, session.install, options), where, false);
            } else {
                legacy::MdbSource source(args[0], session.languageOffset);
                printReport(out, session, legacy::importPairOntoServer(source, session.install, options), where, true);
            }
        } else {
            if (dataFolder)
                throw legacy::ImportRefused(legacy::notImported(
                    session.text(txt::N1EUmaPastaDeDados).arg(args[0]), session.languageOffset));
            session.install.dataFolder = args[1];
            legacy::MdbSource source(args[0], session.languageOffset);
            printReport(out, session, legacy::importIntoNewFolder(source, session.install, options),
                        session.text(txt::BaseDeDadosImportadaPara1).arg(args[1]), true);
        }
    } catch (const legacy::ImportRefused& e) {
        err << e.message() << '\n';
        return 1;
    } catch (const db::DbError& e) {
        err << session.text(txt::ABaseDeDadosNaoFoi_13935).arg(e.engineMessage()) << '\n';
        return 1;
    }
    return 0;
}
