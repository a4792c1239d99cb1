/*
 * Builds an installation's settings in layers: first the program's defaults (data and workstation
 * folders under the user's standard locations, then the bundled defaults.ini resource), then the
 * settings file, when it exists. Both files go through apply, which overwrites only the keys a
 * file contains, so a key missing from the later file keeps the earlier value. The database folder
 * and file paths are always derived from dataFolder.
 */
#include "InstallSettings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace lumiro {

namespace {

// Only keys present in ini change s; every other field keeps its earlier value, which is what lets
// the settings file override the defaults key by key.
void apply(InstallSettings& s, const QSettings& ini)
{
    auto text = [&ini](const char* key, QString& target) {
        if (ini.contains(QLatin1String(key)))
            target = ini.value(QLatin1String(key)).toString();
    };
    text("paths/dataFolder", s.dataFolder);
    text("paths/workstationFolder", s.workstationFolder);
    text("database/password", s.databasePassword);
    text("database/oldPassword", s.oldDatabasePassword);
    if (ini.contains(QStringLiteral("database/backend")))
        s.backend = ini.value(QStringLiteral("database/backend")).toString().trimmed().toLower() == QLatin1String("postgres")
                        ? db::Backend::Postgres
                        : db::Backend::Sqlite;
    if (ini.contains(QStringLiteral("database/busyTimeoutMs")))
        s.busyTimeoutMs = ini.value(QStringLiteral("database/busyTimeoutMs")).toInt();
    if (ini.contains(QStringLiteral("database/pageCacheMb")))
        s.pageCacheMb = ini.value(QStringLiteral("database/pageCacheMb")).toInt();
    text("server/host", s.server.host);
    if (ini.contains(QStringLiteral("server/port")))
        s.server.port = ini.value(QStringLiteral("server/port")).toInt();
    text("server/database", s.server.database);
    text("server/user", s.server.user);
    text("support/email", s.supportEmail);
    // The maker's lines are free text: one written with commas and no
    // quotes ("Quelbar, Lda.") comes back from the file as a list.
    auto line = [&ini](const char* key, QString& target) {
        // A plain value reads as a one-item list, so the join leaves it as it was.
        if (ini.contains(QLatin1String(key)))
            target = ini.value(QLatin1String(key)).toStringList().join(QStringLiteral(", "));
    };
    line("maker/name", s.maker.name);
    line("maker/phone", s.maker.phone);
    line("maker/fax", s.maker.fax);
    line("maker/email", s.maker.email);
    line("maker/website", s.maker.website);
    if (ini.contains(QStringLiteral("drawer/kick")))
        s.drawerKick = QByteArray::fromHex(ini.value(QStringLiteral("drawer/kick")).toString().toLatin1());
}

} // namespace

InstallSettings InstallSettings::defaults()
{
    InstallSettings s;
    // Set before apply, so the bundled defaults or the settings file can replace either folder.
    s.dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Lumiro");
    s.workstationFolder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Lumiro");
    const QSettings ini(QStringLiteral(":/install/defaults.ini"), QSettings::IniFormat);
    apply(s, ini);
    return s;
}

QString InstallSettings::settingsFilePath()
{
    const QString env = qEnvironmentVariable("LUMIRO_SETTINGS");
    // An empty variable counts as unset.
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Lumiro/Lumiro.ini");
}

InstallSettings InstallSettings::load()
{
    return load(settingsFilePath());
}

InstallSettings InstallSettings::load(const QString& path)
{
    InstallSettings s = defaults();
    // A missing file leaves the defaults as they are and is not an error.
    if (QFile::exists(path)) {
        const QSettings ini(path, QSettings::IniFormat);
        apply(s, ini);
    }
    return s;
}

QString InstallSettings::databaseFolder() const
{
    // A dataFolder of "/data/Lumiro" gives "/data/Lumiro/BDados".
    return QDir(dataFolder).filePath(QStringLiteral("BDados"));
}

QString InstallSettings::mainDatabasePath() const
{
    return QDir(databaseFolder()).filePath(QStringLiteral("Lumiro.db"));
}

QString InstallSettings::accountsDatabasePath() const
{
    return QDir(databaseFolder()).filePath(QStringLiteral("Contas.db"));
}

QString programVersion()
{
    // LUMIRO_VERSION must expand to a string literal for QStringLiteral to accept it.
    return QStringLiteral(LUMIRO_VERSION);
}

} // namespace lumiro
