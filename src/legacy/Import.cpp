/*
 * Copies a legacy pair into a database freshly made with the schema, all in one transaction.
 * `importPair` gathers every non-system table of both legacy files and reads the settings row
 * through `readSettings` to learn the pair's version. It asks `stepsToRun` which ladder steps
 * apply. Each table then goes through a TableImport, which maps legacy columns to schema columns
 * by name, converts each row with `convert` and inserts the rows in batches. After the tables,
 * `importPair` applies the data steps and stamps the program's version. `refusal` and
 * `notImported` build the messages, and `restartKeys` moves server sequences past the imported
 * keys.
 */
#include "legacy/Import.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/ReferenceData.h"
#include "core/db/RowWrite.h"
#include "core/db/Schema.h"
#include "legacy/Conversion.h"
#include "legacy/LadderSteps.h"
#include "shell/PasswordHash.h"

namespace lumiro::legacy {

namespace {

namespace schema = db::schema;

schema::Store storeOf(Source::File f)
{
    return f == Source::File::Main ? schema::Store::Main : schema::Store::Accounts;
}

QString fileName(Source::File f)
{
    // Names the legacy file in the report line of a table that has no place in the schema.
    return f == Source::File::Main ? QStringLiteral("Lumiro.mdb") : QStringLiteral("Contas.mdb");
}

// Tables of the legacy engine's own catalogue, never the firm's data.
bool systemTable(const QString& name)
{
    return name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive);
}

// Where a refused value is: the table, the row's key and the column.
QString refusal(const schema::Table& t, const SourceTable& legacy, const RawRow& row, const QString& column,
                const QString& why, int language)
{
    // The key shows each primary-key column found in the legacy table (matched without regard to
    // case) with the row's value. The bytes are read as UTF-8, and a null shows as "Null". A key
    // column the legacy table lacks adds nothing, and with no column found the message uses the
    // no-key text.
    QStringList key;
    for (const QString& k : t.primaryKey) {
        for (std::size_t i = 0; i < legacy.columns.size(); ++i)
            if (legacy.columns[i].name.compare(k, Qt::CaseInsensitive) == 0)
                key << QStringLiteral("%1 = %2").arg(k, row[i] ? QString::fromUtf8(*row[i]) : QStringLiteral("Null"));
    }
    return notImported(texto(txt::Tabela1Registo2Coluna3, language)
                           .arg(t.name, key.isEmpty() ? texto(txt::SemChave, language) : key.join(QStringLiteral(", ")),
                                column, why),
                       language);
}

// Imports one legacy table into one schema table. The constructor fixes the column mapping once,
// and `run` streams the rows through it.
class TableImport {
public:
    TableImport(db::Database& db, Source& source, Source::File file, const SourceTable& legacy, const schema::Table& target,
                const QStringList& steps, ImportReport& report, const ImportOptions& options)
        : db_(db), source_(source), file_(file), legacy_(legacy), target_(target), report_(report),
          batchSize_(options.rowsPerStatement), language_(options.languageOffset)
    {
        // `mapped_` and `names_` are built together in legacy column order. This keeps each row's
        // values from `convertRow` in line with the column names `insertRows` receives. A legacy
        // column with no target column is left out, and it is reported only when no step reads it.
        for (std::size_t i = 0; i < legacy.columns.size(); ++i) {
            const SourceColumn& c = legacy.columns[i];
            if (const schema::Column* to = target.column(c.name)) {
                mapped_.push_back({i, to});
                names_ << to->name;
            } else if (!readByStep(target.name, c.name, steps)) {
                report.notImported << QStringLiteral("%1.%2").arg(target.name, c.name);
            }
        }
        // Target columns that receive nothing take the schema's default and are listed in the
        // report.
        for (const schema::Column& c : target.columns)
            if (!names_.contains(c.name))
                report.defaulted << QStringLiteral("%1.%2").arg(target.name, c.name);
        // The index of Senha within `names_`, which is also its index in each row's values. It is
        // -1 outside the users' table, or when the pair has no such column.
        password_ = target.name == QLatin1String("TUtilizador") ? names_.indexOf(QStringLiteral("Senha")) : -1;
    }

    std::int64_t run()
    {
        // The pair's table replaces the new database's rows; the company row
        // and the users stay when the pair has none (the program needs them).
        const bool keepWhenEmpty = target_.name == QLatin1String("TLicenca") || target_.name == QLatin1String("TUtilizador");
        if (!keepWhenEmpty)
            clear();
        std::int64_t count = 0;
        source_.rows(file_, legacy_.name, [&](const RawRow& row) {
            if (count++ == 0 && keepWhenEmpty)
                clear();
            batch_.push_back(convertRow(row));
            // With the default of 200, 450 rows are inserted as 200, 200 and then 50 by the final
            // flush. A size of zero or less makes every row its own statement.
            if (int(batch_.size()) >= batchSize_)
                flush();
            // True keeps the source reading; `readSettings` below returns false after its first
            // row.
            return true;
        });
        flush();
        if (count > 0)
            restartKeys(db_, target_);
        return count;
    }

private:
    void clear() { db_.exec(QStringLiteral("DELETE FROM %1").arg(target_.qualifiedName())); }

    struct Mapped {
        std::size_t from;
        const schema::Column* to;
    };

    // `values.size()` equals the index of the current mapped column, because one value is pushed
    // per mapped column in order. That is what lets it be compared with `password_`.
    db::Params convertRow(const RawRow& row)
    {
        db::Params values;
        values.reserve(mapped_.size());
        for (const Mapped& m : mapped_) {
            const SourceColumn& from = legacy_.columns[m.from];
            if (int(values.size()) == password_) {
                values.push_back(hashedPassword(row[m.from]));
                continue;
            }
            Converted v = convert(from.type, row[m.from], *m.to, language_);
            // The first refused value throws out of `run` and out of `importPair` before the
            // commit, so none of the import is committed.
            if (const QString* why = std::get_if<QString>(&v))
                throw ImportRefused(refusal(target_, legacy_, row, m.to->name, *why, language_));
            values.push_back(std::get<db::Value>(std::move(v)));
        }
        return values;
    }

    // A user's password is stored as its hash, never as the pair held it.
    static db::Value hashedPassword(const RawValue& raw)
    {
        // A null or empty password is stored as Null, not as the hash of an empty text.
        if (!raw || raw->isEmpty())
            return db::Value();
        return shell::password::hash(QString::fromUtf8(*raw));
    }

    void flush()
    {
        if (batch_.empty())
            return;
        db::insertRows(db_, target_.qualifiedName(), names_, batch_);
        batch_.clear();
    }

    db::Database& db_;
    Source& source_;
    Source::File file_;
    const SourceTable& legacy_;
    const schema::Table& target_;
    ImportReport& report_;
    int batchSize_;
    int language_;
    std::vector<Mapped> mapped_;
    QStringList names_;
    int password_ = -1;
    std::vector<db::Params> batch_;
};

// The legacy settings row: its version and every value, by column name.
StoredVersion readSettings(Source& source, const SourceTable& setup, QHash<QString, RawValue>& values, int language)
{
    bool found = false;
    source.rows(Source::File::Main, setup.name, [&](const RawRow& row) {
        for (std::size_t i = 0; i < setup.columns.size(); ++i)
            values.insert(setup.columns[i].name.toUpper(), row[i]);
        found = true;
        return false;
    });
    if (!found)
        throw ImportRefused(notImported(texto(txt::ATabelaDeParametrosTSetupDe, language), language));
    if (!setup.column(QStringLiteral("AppVer")))
        return StoredVersion::noColumn();
    const RawValue v = values.value(QStringLiteral("APPVER"));
    return v ? StoredVersion::of(QString::fromUtf8(*v).trimmed()) : StoredVersion::null();
}

} // namespace

ImportReport importPair(db::Database& db, Source& source, const ImportOptions& options)
{
    ImportReport report;
    // The tables are moved into this vector, and it does not change afterwards, so `setup` can
    // point into it for the rest of the import.
    std::vector<std::pair<Source::File, SourceTable>> legacyTables;
    for (Source::File f : {Source::File::Main, Source::File::Accounts})
        for (SourceTable& t : source.tables(f))
            if (!systemTable(t.name))
                legacyTables.emplace_back(f, std::move(t));

    const SourceTable* setup = nullptr;
    for (const auto& [file, t] : legacyTables)
        if (file == Source::File::Main && t.name.compare(QLatin1String("TSetup"), Qt::CaseInsensitive) == 0)
            setup = &t;
    if (!setup)
        throw ImportRefused(notImported(texto(txt::LumiroMdbNaoTemATabela, options.languageOffset), options.languageOffset));
    // Starts with no legacy settings and no steps run. `readSettings` fills the former, and
    // `applyStep` adds to the latter.
    StepContext context{db, options.importDay, {}, {}};
    report.version = readSettings(source, *setup, context.legacySettings, options.languageOffset);
    const StepPlan plan = stepsToRun(report.version, options.languageOffset);
    // A refused plan throws before any table is written.
    if (plan.refused())
        throw ImportRefused(plan.refusal);

    // Every write below, steps and version included, is inside this transaction. An exception
    // anywhere leaves it uncommitted.
    db::Transaction tx(db);
    for (const auto& [file, legacy] : legacyTables) {
        const schema::Table* target = schema::table(legacy.name, storeOf(file));
        // A table that has no schema table in its file's store is listed as "name (file)" and
        // skipped, and so is the change-mark table.
        if (!target || target->name == db::schema::changeMarkTable) {
            report.notImported << QStringLiteral("%1 (%2)").arg(legacy.name, fileName(file));
            continue;
        }
        TableImport table(db, source, file, legacy, *target, plan.steps, report, options);
        report.rows.push_back({target->name, table.run()});
    }
    // Steps run after all tables are written, because they read and rewrite imported rows across
    // tables, for example builders copied into contacts.
    for (const QString& step : plan.steps)
        applyStep(step, context);
    report.steps = plan.steps;
    db.exec(QStringLiteral("UPDATE TSetup SET AppVer = ?"), {schema::appVersion()});
    // The rights keys this program adds to older databases, and the change
    // marks of rows written in bulk: the start-up checks read every row once.
    db::upgradeReferenceData(db, 0);
    tx.commit();
    return report;
}

void restartKeys(db::Database& db, const schema::Table& table, std::int64_t atLeast)
{
    // Does nothing on the embedded engine.
    if (db.backend() != db::Backend::Postgres)
        return;
    // With a highest key of 57 and `atLeast` 60, the sequence is set to 61 with is_called false,
    // so the next key given out is 61. An empty table gives `COALESCE` 0, and the next key is
    // `atLeast` + 1. The names are lowered because `pg_get_serial_sequence` folds unquoted names.
    for (const schema::Column& c : table.columns)
        if (c.type == schema::Type::AutoNumber)
            db.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), GREATEST(COALESCE((SELECT MAX(%1) FROM %2), 0), "
                                   "CAST(? AS bigint)) + 1, false)")
                        .arg(c.name, table.qualifiedName()),
                    {table.qualifiedName().toLower(), c.name.toLower(), atLeast});
}

QString notImported(const QString& why, int languageOffset)
{
    // The reason comes first, then one space and the shared closing sentence.
    return why + QLatin1Char(' ') + texto(txt::ABaseDeDadosNaoFoi_13936, languageOffset);
}

} // namespace lumiro::legacy
