/*
 * Inserts single rows of notices, receipts, receipt lines, credits and expenses, with fixed
 * default columns for condominium C1. It also writes the settings file and environment for a
 * worker program. Each add helper builds a RowBuilder, sets its defaults, passes the test's Given
 * pairs through apply last, then inserts and returns the named key column. Tests can therefore
 * change or add only the columns they care about. workerEnvironment is independent of the row
 * helpers and needs only an InstallSettings and a writable folder.
 */
#pragma once

// Documents for the consistency check: each helper writes a document that
// every check accepts, with the columns a test gives on top.
#include "support/Fixtures.h"
#include "support/TestFiles.h"

#include "core/InstallSettings.h"
#include "core/Money.h"
#include "core/db/Database.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSettings>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace lumiro::test::maintenance {

using test::digest;

using Given = std::initializer_list<std::pair<const char*, db::Value>>;

// Calls set for each pair in the order given. Every caller runs this after its defaults, so a
// test's value is the last one set for that column.
inline RowBuilder& apply(RowBuilder& row, Given given)
{
    for (const auto& [column, value] : given)
        row.set(QString::fromLatin1(column), value);
    return row;
}

// Fixed date 2025-06-15, later than every default date set below, the latest of which is
// 2025-03-10.
inline const QDate kHoje(2025, 6, 15);

// The numero goes into NAviso, while the key returned is CodAviso. The fraction code is
// space-padded ("   1"). Valor and Debito both start at 80 units.
inline std::int64_t addNotice(db::Database& db, std::int64_t numero, Given given = {})
{
    RowBuilder row(QStringLiteral("TAviso"));
    row.set(QStringLiteral("NAviso"), numero)
        .set(QStringLiteral("CodCondominio"), QStringLiteral("C1"))
        .set(QStringLiteral("CodFraccao"), QStringLiteral("   1"))
        .set(QStringLiteral("CodPagador"), 1)
        .set(QStringLiteral("TipoProc"), QStringLiteral("P"))
        .set(QStringLiteral("CodProc"), 1)
        .set(QStringLiteral("Valor"), Money::fromUnits(80))
        .set(QStringLiteral("Debito"), Money::fromUnits(80))
        .set(QStringLiteral("DtEmissao"), QDate(2025, 2, 3))
        .set(QStringLiteral("DtVencimento"), QDate(2025, 2, 28));
    return apply(row, given).insert(db, QStringLiteral("CodAviso"));
}

// A receipt of type N for payer 1 dated 2025-03-01. Lines are added separately with addReceiptLine
// using the returned CodRecibo.
inline std::int64_t addReceipt(db::Database& db, std::int64_t numero, Given given = {})
{
    RowBuilder row(QStringLiteral("TRecibo"));
    row.set(QStringLiteral("NRecibo"), numero)
        .set(QStringLiteral("CodCondominio"), QStringLiteral("C1"))
        .set(QStringLiteral("CodPagador"), 1)
        .set(QStringLiteral("TipoDoc"), QStringLiteral("N"))
        .set(QStringLiteral("Data"), QDate(2025, 3, 1));
    return apply(row, given).insert(db, QStringLiteral("CodRecibo"));
}

// Returns no key. codDoc defaults to 1 and valor to a default Money, so a line can be written with
// only its receipt and type.
inline void addReceiptLine(db::Database& db, std::int64_t codRecibo, const QString& tipoDoc, std::int64_t codDoc = 1,
                           Money valor = Money())
{
    RowBuilder(QStringLiteral("TLinhasRecibo"))
        .set(QStringLiteral("CodRecibo"), codRecibo)
        .set(QStringLiteral("TipoDoc"), tipoDoc)
        .set(QStringLiteral("CodDoc"), codDoc)
        .set(QStringLiteral("Valor"), valor)
        .insert(db);
}

// Valor and Credito both start at 10 units. The fraction code is padded the same way as in
// addNotice.
inline std::int64_t addCredit(db::Database& db, std::int64_t numero, Given given = {})
{
    RowBuilder row(QStringLiteral("TCredito"));
    row.set(QStringLiteral("NCredito"), numero)
        .set(QStringLiteral("CodCondominio"), QStringLiteral("C1"))
        .set(QStringLiteral("CodFraccao"), QStringLiteral("   1"))
        .set(QStringLiteral("CodPagador"), 1)
        .set(QStringLiteral("TipoDoc"), QStringLiteral("N"))
        .set(QStringLiteral("Valor"), Money::fromUnits(10))
        .set(QStringLiteral("Credito"), Money::fromUnits(10))
        .set(QStringLiteral("Data"), QDate(2025, 3, 1));
    return apply(row, given).insert(db, QStringLiteral("CodCredito"));
}

// codZona is a db::Value rather than an integer, so a caller can pass any value the database
// accepts for that column. Valor is fixed at 50 units.
inline void addExpenseLine(db::Database& db, std::int64_t codDespesa, db::Value codZona)
{
    RowBuilder(QStringLiteral("TLinhasDespesa"))
        .set(QStringLiteral("CodDespesa"), codDespesa)
        .set(QStringLiteral("CodZona"), codZona)
        .set(QStringLiteral("Valor"), Money::fromUnits(50))
        .insert(db);
}

// An expense (or, with E = 1, a revenue) with one zone line.
inline std::int64_t addExpense(db::Database& db, std::int64_t numero, Given given = {}, bool line = true)
{
    RowBuilder row(QStringLiteral("TDespesa"));
    // NDespesa and NReceita both take numero, so the same row carries a number whichever kind of
    // entry the E column makes it.
    row.set(QStringLiteral("NDespesa"), numero)
        .set(QStringLiteral("NReceita"), numero)
        .set(QStringLiteral("CodCondominio"), QStringLiteral("C1"))
        .set(QStringLiteral("Exercicio"), QStringLiteral("2025"))
        .set(QStringLiteral("CodProc"), 1)
        .set(QStringLiteral("CodRubrica"), 1)
        .set(QStringLiteral("CodFornecedor"), 1)
        .set(QStringLiteral("TipoProc"), QStringLiteral("P"))
        .set(QStringLiteral("DtDesp"), QDate(2025, 3, 1))
        .set(QStringLiteral("DtPag"), QDate(2025, 3, 10))
        .set(QStringLiteral("Valor"), Money::fromUnits(50));
    const std::int64_t cod = apply(row, given).insert(db, QStringLiteral("CodDespesa"));
    // With line left true, one 50-unit line for zone 1 is added under the new CodDespesa. Passing
    // false leaves the expense without lines.
    if (line)
        addExpenseLine(db, cod, 1);
    return cod;
}

// The environment of a worker program: its installation settings, those of
// `s` (the embedded engine's files or the server's database), in a private
// settings file in `folder`.
inline QProcessEnvironment workerEnvironment(const InstallSettings& s, const QString& folder, int busyTimeoutMs = 0)
{
    // The file is always named worker.ini, so calling this twice with one folder overwrites the
    // earlier settings.
    const QString ini = QDir(folder).filePath(QStringLiteral("worker.ini"));
    {
        // QSettings is scoped so its destructor writes the file before the permissions change and
        // before the worker can read it.
        QSettings w(ini, QSettings::IniFormat);
        w.setValue(QStringLiteral("paths/dataFolder"), s.dataFolder);
        w.setValue(QStringLiteral("paths/workstationFolder"), s.workstationFolder);
        w.setValue(QStringLiteral("database/password"), s.databasePassword);
        // Only the server backend writes host, port, database and user. Any other backend is
        // written as sqlite with just the paths and password.
        if (s.backend == db::Backend::Postgres) {
            w.setValue(QStringLiteral("database/backend"), QStringLiteral("postgres"));
            w.setValue(QStringLiteral("server/host"), s.server.host);
            w.setValue(QStringLiteral("server/port"), s.server.port);
            w.setValue(QStringLiteral("server/database"), s.server.database);
            w.setValue(QStringLiteral("server/user"), s.server.user);
        } else {
            w.setValue(QStringLiteral("database/backend"), QStringLiteral("sqlite"));
        }
        // A timeout of zero or less writes no key, leaving the worker's own default.
        if (busyTimeoutMs > 0)
            w.setValue(QStringLiteral("database/busyTimeoutMs"), busyTimeoutMs);
    }
    // Owner-only read and write, since the file holds the database password.
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The worker inherits the whole system environment. LUMIRO_SETTINGS is added to point it at
    // this file.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMIRO_SETTINGS"), ini);
    return env;
}

} // namespace lumiro::test::maintenance
