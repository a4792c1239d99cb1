/*
 * Runs once at start-up and strips the mask placeholder "_" from payers' NConta and NIB. It reads
 * only the payers that MarkedRows reports as changed. The update and the clearing of those marks
 * happen in one transaction, and the count of rows written is kept as the start-up check's result.
 */
#include "PayerBankNumbers.h"

#include "core/startup/ChangeMarks.h"

namespace lumiro::entities {

std::int64_t cleanPayerBankNumbers(db::Database& db)
{
    const startup::MarkedRows marks(db, QStringLiteral("TPagador"));
    // With no marked payers it returns 0 at once: no transaction is opened and no marks are
    // cleared.
    if (!marks.any())
        return 0;
    const db::Dialect& d = db.dialect();
    auto stripped = [&d](const char* column) {
        return QStringLiteral("REPLACE(%1, '_', '')").arg(d.exact(QString::fromLatin1(column)));
    };
    auto holds = [&](const char* column) {
        // A column holds a placeholder when removing "_" makes it shorter. A Null column gives a
        // Null comparison, so it never matches and is left alone.
        return QStringLiteral("LENGTH(%1) < LENGTH(%2)").arg(stripped(column), QString::fromLatin1(column));
    };
    db::Params params;
    // The WHERE text and its params are built once; marks.rows fills params, and the same pair
    // serves both the probe SELECT and the UPDATE.
    const QString where = QStringLiteral(" WHERE %1 AND (%2 OR %3)")
                              .arg(marks.rows(QStringLiteral("CodPagador"), params), holds("NConta"), holds("NIB"));
    db::Transaction tx(db);
    std::int64_t n = 0;
    // The probe skips the UPDATE when no marked row holds a "_", leaving the count at 0.
    if (db.queryOne(QStringLiteral("SELECT CodPagador FROM TPagador") + where, params))
        n = db.exec(QStringLiteral("UPDATE TPagador SET NConta = CASE WHEN %1 THEN %2 ELSE NConta END, "
                                   "NIB = CASE WHEN %3 THEN %4 ELSE NIB END")
                        .arg(holds("NConta"), stripped("NConta"), holds("NIB"), stripped("NIB"))
                        + where,
                    params);
    // The marks are cleared inside the same transaction, before the commit.
    marks.clear(db);
    tx.commit();
    return n;
}

std::shared_ptr<const std::int64_t> addStartupChecks(startup::StartupChecks& checks)
{
    // Registered under a name, with the cleaned count kept behind a shared pointer for callers.
    return checks.addKept<std::int64_t>(QStringLiteral("payer bank numbers"), &cleanPayerBankNumbers);
}

} // namespace lumiro::entities
