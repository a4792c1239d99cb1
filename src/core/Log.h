#pragma once

#include "core/db/Database.h"

#include <QString>

#include <optional>
#include <vector>

namespace lumiro {

struct Session;

// The workstation's log: a text file in the data folder named after the host
// ("<host>_log_Lumiro.log"), one entry per line ended by CR LF, UTF-8. It is
// written only while the settings row's `writeLogs` is on; the switch is read
// again at every write, so a change in the settings window acts at once,
// unless a long operation holds it (holdSwitch) for its length.
// Writing never fails towards the caller. Secrets never reach the log.
class WorkstationLog {
public:
    // `hostName` empty: the workstation's name (COMPUTERNAME, else the host name).
    WorkstationLog(db::Database& db, QString dataFolder, QString hostName = QString());
    explicit WorkstationLog(Session& session);

    // "<host>_log_Lumiro.log"; "_log_Lumiro.log" for an empty host name.
    static QString fileName(const QString& hostName);
    QString filePath() const { return path_; }

    // The `writeLogs` switch of the settings row; off when it cannot be read.
    bool isOn() const { return switchState().value_or(false); }
    // The switch, or nullopt when the settings row cannot be read.
    std::optional<bool> switchState() const;
    // Reads the switch now and keeps it for every later write of this log:
    // a run of many steps reads the settings row once, not once per line.
    void holdSwitch();
    // Keeps the switch as the caller has just read it with the settings row.
    void holdSwitch(bool on) { held_ = std::optional<bool>(on); }

    // EscreveLog: one line, when logging is on.
    void escreveLog(const QString& text) const;
    // EscreveErroLog: "Entrou em errorHandler" and the description when there
    // is one, then the closing lines: 26 asterisks and an empty line.
    void escreveErroLog(const QString& description = QString()) const;

    // ExecutaSQL: runs one statement with bound values and logs it, its values
    // written in place of the "?" marks. Values at the `secret` positions, and
    // every text value of a statement that names a password column, are
    // logged as '***'. On failure the engine's description is logged and the
    // same error is thrown again. Returns the number of rows changed.
    std::int64_t executaSQL(const QString& sql, const db::Params& params = {},
                            const std::vector<int>& secret = {}) const;

    // The statement as it is logged.
    static QString renderStatement(const QString& sql, const db::Params& params,
                                   const std::vector<int>& secret = {});

    // Writes `text` as one line whatever the switch says (callers that have
    // read the switch already, before a statement that may fail).
    void append(const QString& text) const;

    static const QString& asterisks(); // "**************************"

private:
    db::Database& db_;
    QString path_;
    std::optional<std::optional<bool>> held_;
};

} // namespace lumiro
