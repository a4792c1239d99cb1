#pragma once

// The large database of a management firm for the benchmarks, on either
// engine: generated into a temporary folder or a new server database, or
// one made beforehand by lumiro_generate.
#include "core/InstallSettings.h"
#include "core/Session.h"
#include "core/db/Database.h"
#include "core/db/PostgresDatabase.h"

#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

namespace lumiro::bench {

struct Config {
    double scale = 0.01;
    std::uint64_t seed = 1;
    bool sqlite = true;
    bool postgres = false;
    QString dataFolder;
    QString serverDatabase;
    // Work on a copy of the firm named by dataFolder and serverDatabase.
    bool copy = false;
    enum class Firm { Benchmark, Make, Drop } firm = Firm::Benchmark;
    std::vector<int> longAccounts; // generated: accounts of general use of this many movements
};

// Takes the benchmark's own options out of the arguments (the rest are for
// the benchmark library):
//   --scale=S --seed=N --engine=sqlite|postgres|both --data-folder=DIR
//   --server-database=NAME --long-accounts=N,N... --copy --make-firm --drop-firm
// The PostgreSQL variants run when a test server is configured
// (LUMIRO_TEST_PG_HOST and friends). A firm named by --data-folder or
// --server-database that is not there yet is generated there and kept.
// --copy works on a copy of that firm (files copied into a temporary
// folder, the server's database copied into a new one dropped at exit), so
// that the benchmark leaves it as it was and sees no other's changes.
// --make-firm generates that firm anew (after its first start) and ends;
// --drop-firm removes it and ends: several benchmarks can share one firm
// made once. False, after a message, on a bad option.
bool readConfig(int& argc, char** argv, Config& config);

// The body of a benchmark program's main(): reads the options into `config`,
// calls `prepare` for each engine chosen (the embedded one first) to open its
// firm and register its benchmarks, then `registerAll` when given, runs them
// and reports a failure on standard error. `release` drops the firms before
// the benchmark library shuts down. Answers the exit status.
int runBenchmarks(int& argc, char** argv, Config& config, const std::function<void(db::Backend)>& prepare,
                  const std::function<void()>& registerAll, const std::function<void()>& release);

// One benchmark database: its settings, and what to remove at exit. The
// first start after generation runs the start-up checks, which repair what
// they can, and reports them.
class BenchDatabase {
public:
    BenchDatabase(db::Backend backend, const Config& config);
    ~BenchDatabase();

    const InstallSettings& settings() const { return settings_; }
    // The connection kept open, as the program keeps it.
    db::Database& connection() { return *open_; }
    // Closes that connection, for a benchmark whose session must be the only
    // program holding the files (a backup).
    void closeConnection() { open_.reset(); }

    // Removes the firm named by the configuration (its folder, its server
    // database).
    static void drop(db::Backend backend, const Config& config);

private:
    static std::unique_ptr<db::PostgresDatabase> admin();

    QTemporaryDir dir_;
    InstallSettings settings_;
    QString dropOnExit_;
    std::unique_ptr<db::Database> open_;
};

// A firm's database opened as the program opens it, signed in as user 1.
struct FirmSession {
    std::unique_ptr<BenchDatabase> data;
    Session session;
    void open(db::Backend backend, const Config& config);
};

// For programs whose benchmarks drive real windows: they are not put on a
// screen (unless QT_QPA_PLATFORM says otherwise) and the offscreen platform's
// notices are not printed. Call before the application object is made.
void windowsOffscreen();

// The processor time of the calling thread, in milliseconds: on a machine
// shared with other work the ratio of two such times still compares like
// with like (the embedded engine works in this thread; a server's time is
// not in it).
double threadMilliseconds();

// The body of main() for a program with one firm per engine: `prepare` opens
// each engine's firm into `firms`; then every function of `registrations`
// registers its benchmarks for every firm, one function after the other.
template <class Firm>
int runFirmBenchmarks(int& argc, char** argv, std::map<db::Backend, std::unique_ptr<Firm>>& firms,
                      void (*prepare)(Firm&, db::Backend, const Config&),
                      std::initializer_list<void (*)(db::Backend)> registrations)
{
    Config config;
    const std::vector<void (*)(db::Backend)> each(registrations);
    return runBenchmarks(
        argc, argv, config,
        [&](db::Backend backend) {
            auto firm = std::make_unique<Firm>();
            prepare(*firm, backend, config);
            firms[backend] = std::move(firm);
        },
        [&] {
            for (void (*registration)(db::Backend) : each)
                for (const auto& entry : firms)
                    registration(entry.first);
        },
        [&firms] { firms.clear(); });
}

} // namespace lumiro::bench
