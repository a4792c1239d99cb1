// Imports a generated legacy pair into a new data folder or into the
// installation's server, or moves a data folder onto the server, from a
// process of its own, for the tests that kill it at random moments.
//
//   legacy_import_worker <new data folder> <rows> [<table>]
//   legacy_import_worker --server <rows>
//   legacy_import_worker --folder <settings file of the data folder's installation>
//
// Reads the installation settings ($LUMIRO_SETTINGS) for the password and
// the server, builds the pair (the settings row, <rows> payers and <rows>
// receipts), prints "ready", waits for a line on standard input, imports and
// prints "done". With a table, the process kills itself (SIGKILL) when the
// import comes to read that table's rows.
#include "core/InstallSettings.h"
#include "legacy/FolderImport.h"
#include "legacy/MemorySource.h"
#include "legacy/ServerImport.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

using namespace lumiro;
using legacy::LegacyType;
using File = legacy::Source::File;

namespace {

// The pair, read until the import comes to one table.
class StoppingSource : public legacy::Source {
public:
    StoppingSource(legacy::Source& inner, QString stopAt) : inner_(inner), stopAt_(std::move(stopAt)) {}
    std::vector<legacy::SourceTable> tables(File file) override { return inner_.tables(file); }
    void rows(File file, const QString& table, const std::function<bool(const legacy::RawRow&)>& onRow) override
    {
        if (table == stopAt_)
            std::raise(SIGKILL);
        inner_.rows(file, table, onRow);
    }

private:
    legacy::Source& inner_;
    QString stopAt_;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4)
        return 2;
    const QString target = QString::fromLocal8Bit(argv[1]);
    InstallSettings settings = InstallSettings::load();
    if (target == QLatin1String("--folder")) {
        std::cout << "ready" << std::endl;
        std::string line;
        std::getline(std::cin, line);
        try {
            legacy::moveFolderOntoServer(InstallSettings::load(QString::fromLocal8Bit(argv[2])), settings);
        } catch (const legacy::ImportRefused& e) {
            std::cerr << e.message().toStdString() << std::endl;
            return 1;
        }
        std::cout << "done" << std::endl;
        return 0;
    }
    const int rows = std::atoi(argv[2]);
    legacy::MemorySource pair;
    pair.table(File::Main, QStringLiteral("TSetup"), {{QStringLiteral("AppVer"), LegacyType::Text, 7}});
    pair.row({"2.9.0"});
    pair.table(File::Main, QStringLiteral("TPagador"),
               {{QStringLiteral("CodPagador"), LegacyType::Long, 4}, {QStringLiteral("Nome"), LegacyType::Text, 50},
                {QStringLiteral("Email"), LegacyType::Text, 100}});
    for (int i = 1; i <= rows; ++i)
        pair.row(legacy::RawRow{QByteArray::number(i), "Pagador " + QByteArray::number(i), QByteArray("  ")});
    pair.table(File::Main, QStringLiteral("TRecibo"),
               {{QStringLiteral("CodRecibo"), LegacyType::Long, 4}, {QStringLiteral("CodPagador"), LegacyType::Long, 4},
                {QStringLiteral("Valor"), LegacyType::Currency, 8}});
    for (int i = 1; i <= rows; ++i)
        pair.row(legacy::RawRow{QByteArray::number(i), QByteArray::number(i), QByteArray("12.3400")});

    std::cout << "ready" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    try {
        StoppingSource source(pair, argc == 4 ? QString::fromLocal8Bit(argv[3]) : QString());
        if (target == QLatin1String("--server")) {
            legacy::importPairOntoServer(source, settings);
        } else {
            settings.dataFolder = target;
            legacy::importIntoNewFolder(source, settings);
        }
    } catch (const legacy::ImportRefused& e) {
        std::cerr << e.message().toStdString() << std::endl;
        return 1;
    }
    std::cout << "done" << std::endl;
    return 0;
}
