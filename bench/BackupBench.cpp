// Benchmark of the backup of the databases on the generated firm: the pair
// copied byte for byte from one read state, verified (opened with the
// password, the program's tables) and renamed over the targets, beside a
// plain copy of the same two files (read, written and flushed to the disk)
// in the same run; the two files zipped beside zlib deflating the same
// bytes in memory at the same level; the repair of the pair beside a plain
// copy of its files.
//
//   lumiro_backup_bench [--scale=S] [--seed=N] [--data-folder=DIR] [benchmark flags]
//
// Options as lumiro_startup_bench; the embedded engine only (the server's
// backup is its own dump). Counters: backup_ms, files_ms and verify_ms (the
// parts of the backup spent copying the files and proving the copies sound),
// copy_ms, backup_to_copy, mb; zip_ms, deflate_ms, zip_to_deflate;
// repair_ms, copy_ms, repair_to_copy.
#include "BenchFirm.h"

#include "maintenance/Backup.h"
#include "maintenance/Repair.h"

#include "core/Zip.h"

#include "core/db/DatabaseOpener.h"
#include "core/db/LivePair.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

using namespace lumiro;

namespace {

struct Firm {
    std::unique_ptr<bench::BenchDatabase> data;
    Session session;
    QTemporaryDir copies;
};
std::unique_ptr<Firm> firm;

void registerBackup()
{
    benchmark::RegisterBenchmark("backup_pair/sqlite", [](benchmark::State& state) {
        Session& s = firm->session;
        const QDir copies(firm->copies.path());
        const maintenance::CopyChoice target =
            maintenance::chooseBackupTarget(s.install, copies.filePath(QStringLiteral("Lumiro-bench.db")));
        if (!target.accepted())
            throw std::runtime_error("the backup target is refused");
        double backupMs = 0;
        double filesMs = 0;
        double verifyMs = 0;
        double copyMs = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            qint64 started = 0;
            qint64 copied = 0;
            qint64 verified = 0;
            // Where the time goes: the files copied, then the copies proved.
            const maintenance::Steps phases = [&](const QString& step) {
                if (step == QLatin1String("main copy"))
                    started = t.nsecsElapsed();
                else if (step == QLatin1String("copied"))
                    copied = t.nsecsElapsed();
                else if (step == QLatin1String("verified"))
                    verified = t.nsecsElapsed();
            };
            t.start();
            const maintenance::Outcome o = maintenance::backup(s, target, phases);
            backupMs += double(t.nsecsElapsed()) / 1e6;
            if (!o.done)
                throw std::runtime_error("backup failed: " + o.detail.toStdString());
            filesMs += double(copied - started) / 1e6;
            verifyMs += double(verified - copied) / 1e6;
            t.restart();
            const bool plainDone =
                db::livepair::copyDurably(s.install.mainDatabasePath(), copies.filePath(QStringLiteral("plain-main.db")))
                && db::livepair::copyDurably(s.install.accountsDatabasePath(),
                                             copies.filePath(QStringLiteral("plain-contas.db")));
            copyMs += double(t.nsecsElapsed()) / 1e6;
            if (!plainDone)
                throw std::runtime_error("plain copy failed");
        }
        const double n = double(state.iterations());
        state.counters["backup_ms"] = backupMs / n;
        state.counters["files_ms"] = filesMs / n;
        state.counters["verify_ms"] = verifyMs / n;
        state.counters["copy_ms"] = copyMs / n;
        state.counters["backup_to_copy"] = copyMs > 0 ? backupMs / copyMs : 0;
        state.counters["mb"] = double(QFileInfo(s.install.mainDatabasePath()).size()
                                      + QFileInfo(s.install.accountsDatabasePath()).size())
                               / (1024.0 * 1024.0);
    })->Unit(benchmark::kMillisecond)->UseRealTime();

    benchmark::RegisterBenchmark("zip_pair/sqlite", [](benchmark::State& state) {
        Session& s = firm->session;
        const QDir copies(firm->copies.path());
        const QStringList pair = {s.install.mainDatabasePath(), s.install.accountsDatabasePath()};
        // The same bytes, read beforehand: the baseline is zlib's work alone.
        std::vector<QByteArray> bytes;
        for (const QString& f : pair) {
            QFile in(f);
            if (!in.open(QIODevice::ReadOnly))
                throw std::runtime_error("cannot read " + f.toStdString());
            bytes.push_back(in.readAll());
        }
        double zipMs = 0;
        double deflateMs = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            if (!zip::writeArchive(pair, copies.filePath(QStringLiteral("LM-bench.zip"))))
                throw std::runtime_error("zip failed");
            zipMs += double(t.nsecsElapsed()) / 1e6;
            t.restart();
            for (const QByteArray& b : bytes) {
                uLongf size = compressBound(uLong(b.size()));
                QByteArray out(qsizetype(size), Qt::Uninitialized);
                if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(b.constData()),
                              uLong(b.size()), 9)
                    != Z_OK)
                    throw std::runtime_error("deflate failed");
                benchmark::DoNotOptimize(size);
            }
            deflateMs += double(t.nsecsElapsed()) / 1e6;
        }
        const double n = double(state.iterations());
        state.counters["zip_ms"] = zipMs / n;
        state.counters["deflate_ms"] = deflateMs / n;
        state.counters["zip_to_deflate"] = deflateMs > 0 ? zipMs / deflateMs : 0;
    })->Unit(benchmark::kMillisecond)->UseRealTime();

    benchmark::RegisterBenchmark("repair_pair/sqlite", [](benchmark::State& state) {
        Session& s = firm->session;
        const QDir copies(firm->copies.path());
        double repairMs = 0;
        double copyMs = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            const maintenance::Outcome o = maintenance::repairDatabases(s);
            repairMs += double(t.nsecsElapsed()) / 1e6;
            if (!o.done)
                throw std::runtime_error("repair failed: " + o.detail.toStdString());
            t.restart();
            const bool plainDone =
                db::livepair::copyDurably(s.install.mainDatabasePath(), copies.filePath(QStringLiteral("plain-main.db")))
                && db::livepair::copyDurably(s.install.accountsDatabasePath(),
                                             copies.filePath(QStringLiteral("plain-contas.db")));
            copyMs += double(t.nsecsElapsed()) / 1e6;
            if (!plainDone)
                throw std::runtime_error("plain copy failed");
        }
        const double n = double(state.iterations());
        state.counters["repair_ms"] = repairMs / n;
        state.counters["copy_ms"] = copyMs / n;
        state.counters["repair_to_copy"] = copyMs > 0 ? repairMs / copyMs : 0;
    })->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Config config;
    return bench::runBenchmarks(
        argc, argv, config,
        [&config](db::Backend backend) {
            if (backend != db::Backend::Sqlite)
                return;
            firm = std::make_unique<Firm>();
            firm->data = std::make_unique<bench::BenchDatabase>(backend, config);
            // The session's connection is the only one: a backup needs the
            // data folder to itself.
            firm->data->closeConnection();
            firm->session.install = firm->data->settings();
            firm->session.database = db::openDatabases(firm->session.install);
            firm->session.userLevel = 5;
        },
        registerBackup, [] { firm.reset(); });
}
