#include "Log.h"

#include "core/PrivateFiles.h"
#include "core/Session.h"
#include "core/OperatingSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace lumiro {

namespace {

// Columns whose values are secrets: every text value of a statement that
// names one of them is masked in the log.
bool namesSecretColumn(const QString& sql)
{
    return sql.contains(QLatin1String("senha"), Qt::CaseInsensitive)
        || sql.contains(QLatin1String("password"), Qt::CaseInsensitive);
}

QString renderValue(const db::Value& v, bool secret)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (secret)
        return QStringLiteral("'***'");
    if (v.isInteger())
        return QString::number(v.toInt());
    if (v.isReal())
        return QString::number(v.toReal(), 'g', 15);
    if (v.isBlob())
        return QStringLiteral("<%1 bytes>").arg(v.toBlob().size());
    QString text = v.toText();
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

} // namespace

WorkstationLog::WorkstationLog(db::Database& db, QString dataFolder, QString hostName)
    : db_(db)
{
    if (hostName.isEmpty())
        hostName = os::leVariavelAmbiente(6);
    path_ = QDir(dataFolder).filePath(fileName(hostName));
}

WorkstationLog::WorkstationLog(Session& session)
    : WorkstationLog(session.db(), session.install.dataFolder)
{
}

QString WorkstationLog::fileName(const QString& hostName)
{
    return hostName + QStringLiteral("_log_Lumiro.log");
}

const QString& WorkstationLog::asterisks()
{
    static const QString line(26, QLatin1Char('*'));
    return line;
}

void WorkstationLog::holdSwitch()
{
    held_.reset();
    held_ = switchState();
}

std::optional<bool> WorkstationLog::switchState() const
{
    if (held_)
        return *held_;
    try {
        const auto row = db_.queryOne(QStringLiteral("SELECT writeLogs FROM TSetup"));
        if (!row)
            return std::nullopt;
        return row->at(0).toBool();
    } catch (...) {
        return std::nullopt;
    }
}

void WorkstationLog::append(const QString& text) const
{
    // One entry is one line: line breaks inside it become blanks.
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (!QFileInfo::exists(path_)) {
        // A server installation may not have made its data folder yet. The
        // log names the firm's data: for the user only.
        files::makePrivateFolder(QFileInfo(path_).absolutePath());
        files::createPrivateFile(path_);
    }
    QFile file(path_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // One write per line: appends from several programs do not interleave.
    file.write((line + QLatin1String("\r\n")).toUtf8());
}

void WorkstationLog::escreveLog(const QString& text) const
{
    if (isOn())
        append(text);
}

void WorkstationLog::escreveErroLog(const QString& description) const
{
    if (!isOn())
        return;
    if (!description.isEmpty()) {
        append(QStringLiteral("Entrou em errorHandler"));
        append(description);
    }
    append(asterisks());
    append(QString());
}

QString WorkstationLog::renderStatement(const QString& sql, const db::Params& params, const std::vector<int>& secret)
{
    const bool maskText = namesSecretColumn(sql);
    QString out;
    out.reserve(sql.size() + 16 * qsizetype(params.size()));
    bool inQuote = false;
    std::size_t next = 0;
    for (const QChar c : sql) {
        if (c == QLatin1Char('\''))
            inQuote = !inQuote;
        if (c == QLatin1Char('?') && !inQuote && next < params.size()) {
            const db::Value& v = params[next];
            const bool isSecret = std::find(secret.begin(), secret.end(), int(next)) != secret.end()
                               || (maskText && v.isText());
            out += renderValue(v, isSecret);
            ++next;
        } else {
            out += c;
        }
    }
    return out;
}

std::int64_t WorkstationLog::executaSQL(const QString& sql, const db::Params& params, const std::vector<int>& secret) const
{
    // The switch is read first: after a failure the server refuses further
    // reads inside the same transaction.
    const bool on = isOn();
    try {
        const std::int64_t changed = db_.exec(sql, params);
        if (on)
            append(renderStatement(sql, params, secret));
        return changed;
    } catch (const db::DbError& e) {
        if (on) {
            // An engine may quote a value in its message: secrets stay out.
            QString message = e.engineMessage();
            const bool maskText = namesSecretColumn(sql);
            for (std::size_t i = 0; i < params.size(); ++i) {
                const bool isSecret = std::find(secret.begin(), secret.end(), int(i)) != secret.end()
                                   || (maskText && params[i].isText());
                const QString value = params[i].toText();
                if (isSecret && !value.isEmpty())
                    message.replace(value, QStringLiteral("***"));
            }
            append(message);
        }
        throw;
    }
}

} // namespace lumiro
