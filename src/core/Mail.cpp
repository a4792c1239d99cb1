/*
 * Turns a Message into an xdg-email argument list and starts the mail program with it, without
 * waiting. compose builds the list with xdgEmailArguments, which checks each recipient with
 * plainRecipient. An empty list maps to Failed, and a start that does not succeed maps to
 * NotStarted.
 */
#include "Mail.h"

#include "core/OperatingSystem.h"

namespace lumiro::mail {

DesktopMailer::DesktopMailer(QString program)
    : program_(std::move(program))
{
}

Outcome DesktopMailer::compose(const Message& message)
{
    const QStringList arguments = xdgEmailArguments(message);
    if (arguments.isEmpty())
        return Outcome::Failed;
    return os::iniciaPrograma(program_, arguments) ? Outcome::HandedOver : Outcome::NotStarted;
}

bool plainRecipient(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : trimmed)
        if (c.category() == QChar::Other_Control || c == QLatin1Char('\'') || c == QLatin1Char('"')
            || c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';'))
            return false;
    return true;
}

QStringList xdgEmailArguments(const Message& message)
{
    if (message.to.isEmpty())
        return {};
    QStringList args{QStringLiteral("--utf8")};
    if (!message.subject.isEmpty())
        args << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty())
        args << QStringLiteral("--body") << message.body;
    for (const QString& file : message.attachments)
        if (!file.isEmpty())
            args << QStringLiteral("--attach") << file;
    // Recipients are checked after the other options are added. Any one that is not plain discards
    // the whole list, so no message goes out with only part of its recipients.
    for (const QString& recipient : message.to) {
        if (!plainRecipient(recipient))
            return {};
        args << QStringLiteral("--to") << recipient.trimmed();
    }
    return args;
}

} // namespace lumiro::mail
