#pragma once

#include "core/db/Database.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace lumiro::startup {

// The rows of one kind written since the checks of that kind last ran clean
// (the database's change marks, core/db/Schema.h). A check reads only these
// rows, so that it costs what changed rather than the whole history; once it
// has run clean, it clears the marks it read. It clears them by the keys it
// read (runs of consecutive keys), so that a mark another workstation
// commits meanwhile, whose row the check may not have seen, stays for the
// next start.
class MarkedRows {
public:
    MarkedRows(db::Database& db, QString kind);

    bool any() const { return marks_ > 0; }
    // The condition that keeps the marked rows of `key`.
    QString rows(const QString& key, db::Params& params) const;
    // True when the marks name exactly the rows to keep, each once (`keep`
    // being the marked rows whose problem stays): they stay as they are, and
    // a start that finds nothing new writes nothing.
    bool unchanged(const std::vector<std::int64_t>& keep) const;
    // Clears the marks read, marking again the rows whose problem stays
    // (inside the caller's transaction).
    void clear(db::Database& db, const std::vector<std::int64_t>& keep = {}) const;

private:
    QString kind_;
    std::vector<std::pair<std::int64_t, std::int64_t>> runs_; // first and last key of each run
    qsizetype marks_ = 0;
    qsizetype keys_ = 0;
    bool all_ = false;
};

} // namespace lumiro::startup
