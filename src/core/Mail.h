#pragma once

#include <QString>
#include <QStringList>

// The mail layer: a new message handed to the user's mail client, which the
// user completes and sends there. The program never sends by itself and
// cannot tell whether the user sent the message: "handed over" is the last
// thing it knows. Windows take a Mailer; tests replace it.
namespace lumiro::mail {

struct Message {
    QStringList to;          // each one recipient, as the user typed it
    QString subject;
    QString body;
    QStringList attachments; // full paths of files to attach
};

enum class Outcome {
    HandedOver, // the mail client has the message
    NotStarted, // no mail client could be started
    Failed,     // refused or failed before reaching the mail client
};

class Mailer {
public:
    virtual ~Mailer() = default;
    virtual Outcome compose(const Message& message) = 0;
};

// The desktop's mail client through xdg-email, started with an argument list
// (never through a shell) and not waited for.
class DesktopMailer : public Mailer {
public:
    explicit DesktopMailer(QString program = QStringLiteral("xdg-email"));
    Outcome compose(const Message& message) override;

private:
    QString program_;
};

// Whether a recipient can go to the mail client as one address: no quote,
// backslash, comma, semicolon or control character, and not an option
// ("-..."). xdg-email percent-encodes what it is given, but some mail
// clients are then handed the decoded address inside a quoted compose
// string, where such characters would add recipients or attachments.
bool plainRecipient(const QString& address);

// The arguments of xdg-email for a message: "--utf8", then the subject, the
// body and each attachment as options, and each recipient after "--to", so
// that xdg-email encodes it whole: "a@b.pt?cc=c@d.pt" stays one address and
// adds no header. Empty when a recipient is not plain or there is none.
QStringList xdgEmailArguments(const Message& message);

} // namespace lumiro::mail
