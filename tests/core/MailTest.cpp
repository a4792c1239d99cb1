// The mail layer's arguments for the desktop's mail client: each recipient
// handed whole after "--to", so that its text adds no header or attachment.
#include "core/Mail.h"

#include <gtest/gtest.h>

using namespace lumiro;

TEST(Mail, ARecipientGoesWholeAfterToAndAddsNothing)
{
    const mail::Message m{{QStringLiteral("geral@x.pt?cc=b@x.pt&attach=a.txt")}, {}, {}, {}};
    EXPECT_EQ(mail::xdgEmailArguments(m),
              (QStringList{"--utf8", "--to", "geral@x.pt?cc=b@x.pt&attach=a.txt"}));
    const mail::Message full{{QStringLiteral(" ana@x.pt ")}, QStringLiteral("Aviso"), QStringLiteral("Texto"),
                             {QStringLiteral("/tmp/a.pdf")}};
    EXPECT_EQ(mail::xdgEmailArguments(full), (QStringList{"--utf8", "--subject", "Aviso", "--body", "Texto", "--attach",
                                                          "/tmp/a.pdf", "--to", "ana@x.pt"}));
}

TEST(Mail, RecipientsThatWouldReachAComposeStringAreRefused)
{
    // Quotes, commas and line breaks end a quoted address in some clients'
    // compose strings; an address that starts like an option is one.
    for (const char* address : {"x@y.pt',attachment='/etc/passwd", "a@b.pt,c@d.pt", "a@b.pt\nBcc: c@d.pt",
                                "--attach", "a\"b@c.pt", "a;b@c.pt", "a\\b@c.pt", "   "}) {
        EXPECT_FALSE(mail::plainRecipient(QString::fromUtf8(address))) << address;
        EXPECT_TRUE(mail::xdgEmailArguments({{QString::fromUtf8(address)}, {}, {}, {}}).isEmpty()) << address;
    }
    EXPECT_TRUE(mail::plainRecipient(QStringLiteral("joão.silva+obras@condominio.pt")));
    EXPECT_TRUE(mail::xdgEmailArguments({}).isEmpty());
}

TEST(Mail, AProgramThatCannotStartIsNotStarted)
{
    mail::DesktopMailer mailer(QStringLiteral("/nonexistent/lumiro-no-mail-client"));
    EXPECT_EQ(mailer.compose({{QStringLiteral("a@b.pt")}, {}, {}, {}}), mail::Outcome::NotStarted);
    EXPECT_EQ(mailer.compose({{QStringLiteral("a'@b.pt")}, {}, {}, {}}), mail::Outcome::Failed);
}
