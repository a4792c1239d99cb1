#pragma once

#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <vector>

// The plain chooser over a table of named rows (payers, insurers, litigation
// states, ...): what a record offers to pick a row by its key while the
// table's own list window is not there. Table and columns are fixed by the
// program; the typed text is a bound parameter.
namespace lumiro::lists {

struct ChooserSource {
    QString table;
    QString keyColumn;
    QString nameColumn = QStringLiteral("Nome");
    int captionText = 0; // the chooser's caption

    static ChooserSource pagadores();          // TPagador, "Condóminos"
    static ChooserSource companhias();         // TCompanhia, "Companhias de seguro"
    static ChooserSource estadosContencioso(); // TEstadoContenc, "Estados de contencioso"
};

// The rows whose name holds `typed` anywhere (every row for a blank text),
// by name and then by key: each row is the key (hidden), the key as shown
// and the name, so that rows sharing a name can be told apart.
std::vector<QStringList> chooserRows(db::Database& db, const ChooserSource& source, const QString& typed);

} // namespace lumiro::lists
