#pragma once

#include "core/ListColumns.h"
#include "core/ListQuery.h"
#include "core/LookupRecord.h"
#include "core/Session.h"
#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The headings (TRubrica) under which budgets, expenses and revenues are
// kept: a lookup register with an order number and three flags.
namespace lumiro::entities {

// The heading record as its boxes hold it.
struct HeadingForm {
    std::int64_t codRubrica = 0; // 0: a new heading
    QString nome;
    QString nOrdem; // the "##" box, "_" in its empty positions
    bool despesa = false;
    bool receita = false;
    bool irs = false;
};

// The boxes a refusal focuses (Nome as in records::LookupField).
enum class HeadingField { None, Nome, NOrdem };

// "frmRubricas" / "frmRubrica", key "Rubrica"; a heading is kept while an
// expense or revenue, a sub-heading, a budget line or a bank movement names
// it. Its deletion holds its row and checks them under it: a write naming
// the heading holds it for its key, so the two wait for each other (a budget
// line's split over the fractions goes with its line).
const records::Lookup& rubricas();

class Headings {
public:
    // The list's columns: key, name, order number, and "X" under each flag
    // set (a flag stored Null is not set), filtered by the name. Each label
    // orders the list: the name, the order number then the name, or a flag
    // (marked headings first) then the name.
    static const lists::Columns& list();
    // The list's order, from its bold title label.
    enum class Sort { Nome, NOrdem, Despesa, Receita, Irs };
    static Sort sortOfColumn(int column);
    // The list's rows read whole in an order.
    static std::vector<QStringList> rows(db::Database& db, bool filtered, lists::Condition condition,
                                         const QString& value, Sort sort);

    static constexpr int kOrderWidth = 2; // the "##" box
    // A new heading: order number 1, no flag.
    static HeadingForm cleared();
    static HeadingForm show(const db::Row& row);
    // The order number the box holds: its digits, wherever they stand ("_5"
    // and "5_" are 5).
    static std::int64_t order(const QString& box);
    // The checks of a save: another heading with the name (11490), then a
    // blank name or order number (11486).
    static records::Refusal validate(db::Database& db, const HeadingForm& form);
    // The columns written besides the name: the order number and the flags;
    // IRS only together with "Receita".
    static db::Columns moreColumns(const HeadingForm& form);
    // Checks and writes a heading in one transaction (records::LookupRecord).
    static records::Result save(Session& session, records::Mode mode, const HeadingForm& form);
};

} // namespace lumiro::entities
