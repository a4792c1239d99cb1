#pragma once

#include "core/db/DbError.h"

#include <QString>

namespace lumiro {

// Settings of an installation, read once at start: where the data lives, how
// to reach the databases and their password. Defaults come with the program;
// the installation's settings file overrides them.
struct InstallSettings {
    QString dataFolder;          // holds BDados, SDD, templates and logs
    QString workstationFolder;   // per-workstation work files and locks
    QString databasePassword;    // secret: never logged or shown
    QString oldDatabasePassword; // secret: files still keyed with it are re-keyed
    db::Backend backend = db::Backend::Sqlite;
    int busyTimeoutMs = 5000;
    // Page cache of each embedded database file, in megabytes: a month's
    // charge run reads and writes many pages of the notices' indexes.
    int pageCacheMb = 64;

    struct Server {
        QString host;
        int port = 5432;
        QString database;
        QString user;
    } server;

    QByteArray drawerKick;       // raw bytes that open the cash drawer
    QString supportEmail;        // support address named in the numbering-anomaly message

    // The maker of the program as the about window names it; an empty value
    // is not shown.
    struct Maker {
        QString name;            // name and company form
        QString phone;
        QString fax;
        QString email;
        QString website;         // opened in the browser from the about window
    } maker;

    // The defaults, then the settings file: $LUMIRO_SETTINGS when set,
    // otherwise the user's configuration folder ("Lumiro/Lumiro.ini").
    static InstallSettings load();
    // The defaults, then the settings file at `path` (another installation's).
    static InstallSettings load(const QString& path);
    // Only the program's defaults (tests start from these).
    static InstallSettings defaults();
    static QString settingsFilePath();

    QString databaseFolder() const;   // dataFolder + "/BDados"
    QString mainDatabasePath() const; // .../BDados/Lumiro.db
    QString accountsDatabasePath() const;
};

// "2.11.3"
QString programVersion();

} // namespace lumiro
