/*
 * Reads and writes the single TSetup row, and derives two settings from its columns: a
 * bank-posting flag from a side and a payment form, and a penalty amount from a month number.
 */
#include "SetupRow.h"

#include "core/db/Schema.h"

namespace lumiro {

SetupRow SetupRow::read(db::Database& db)
{
    auto row = db.queryOne(QStringLiteral("SELECT * FROM TSetup"));
    // An absent row is an error here, never an empty SetupRow, so accessors always have a row to
    // read.
    if (!row)
        throw db::DbError(db.backend(), QStringLiteral("no-current-record"),
                          QStringLiteral("A tabela de parâmetros não tem nenhum registo."), 3021);
    return SetupRow(std::move(*row));
}

void SetupRow::write(db::Database& db, const std::vector<std::pair<QString, db::Value>>& columns)
{
    // With nothing to set, no statement runs at all.
    if (columns.empty())
        return;
    const db::schema::Table* table = db::schema::table(QStringLiteral("TSetup"));
    QStringList assignments;
    db::Params params;
    for (const auto& [name, value] : columns) {
        const db::schema::Column* column = table ? table->column(name) : nullptr;
        // Every name is checked before the UPDATE is built, so one unknown name leaves the row
        // untouched.
        if (!column)
            throw std::invalid_argument("TSetup has no column " + name.toStdString());
        assignments << db::schema::sqlName(column->name) + QStringLiteral(" = ?");
        params.push_back(value);
    }
    // There is no WHERE clause, so the update applies to every row of TSetup.
    db.exec(QStringLiteral("UPDATE TSetup SET ") + assignments.join(QStringLiteral(", ")), params);
}

bool SetupRow::automaticPosting(const QString& side, const QString& paymentForm) const
{
    QString form = paymentForm.trimmed().toUpper();
    if (form == QLatin1String("CTT"))
        form = QStringLiteral("M");
    static const QStringList forms{QStringLiteral("N"), QStringLiteral("C"), QStringLiteral("T"),
                                   QStringLiteral("M"), QStringLiteral("DD"), QStringLiteral("O")};
    if (!forms.contains(form))
        return false;
    // Any side other than "D" reads the R columns: " d " with "ctt" gives "DM", and "RE" with "T"
    // gives "RT".
    const QString prefix = side.trimmed().toUpper() == QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("R");
    const QString column = prefix + form;
    // A form column missing from the loaded row reads as no automatic posting.
    return row_.hasColumn(column) && row_.boolean(column);
}

Money SetupRow::penasPecMes(int month) const
{
    // Out-of-range months return a default Money without touching the row.
    if (month < 1 || month > 12)
        return Money();
    return row_.money(QStringLiteral("PenasPecMes%1").arg(month));
}

} // namespace lumiro
