/*
 * Checks when the cash drawer sends its opening bytes. A CashDrawer is built from two functions:
 * one lists the printers, the other sends bytes to a queue. abrirGaveta sends only when the option
 * is on, the bytes are not empty and the stored printer name, trimmed, matches a listed printer.
 * The helper below records each send in a caller-owned vector instead of printing, so every case
 * can count its sends. A parameterised case takes the printer and option from the settings row and
 * the bytes from the installation, and a last case calls the real spooler sender.
 */
#include "core/SetupRow.h"
#include "core/report/CashDrawer.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::report;

namespace {

// One recorded send: the queue the drawer chose and the bytes it passed to the sender.
struct Sent {
    QString queue;
    QByteArray bytes;
};

// Builds a drawer that lists the given printers (by default two) and appends each send to sent.
// The vector is captured by reference, so it must outlive the drawer and every call made with it.
CashDrawer drawer(std::vector<Sent>& sent, const QStringList& printers = {QStringLiteral("Recibos"), QStringLiteral("Laser")})
{
    return CashDrawer([printers] { return printers; },
                      [&sent](const QString& q, const QByteArray& b) {
                          sent.push_back({q, b});
                          // The sender reports success, so any false result from abrirGaveta comes
                          // from the drawer's own checks.
                          return true;
                      });
}

} // namespace

TEST(CashDrawer, SendsTheKickOnlyToAnExistingPrinterWhenAsked)
{
    const QByteArray kick = QByteArray::fromHex("1b70001afa");
    struct Case {
        const char* printer;
        bool enabled;
        QByteArray kick;
        bool sends;
    } cases[] = {
        {"Recibos", true, kick, true},
        {"  Recibos ", true, kick, true},  // blanks around the stored name
        {"Recibos", false, kick, false},   // option off
        {"Outra", true, kick, false},      // no such printer: nothing, no error
        {"", true, kick, false},
        {"Recibos", true, QByteArray(), false},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh vector, so the size check counts only that case's sends.
        std::vector<Sent> sent;
        EXPECT_EQ(drawer(sent).abrirGaveta(QString::fromUtf8(c.printer), c.enabled, c.kick), c.sends) << c.printer;
        // ASSERT stops the case here when the count is wrong, so sent[0] below is only read when
        // there is exactly one send.
        ASSERT_EQ(sent.size(), c.sends ? 1u : 0u) << c.printer;
        if (c.sends) {
            // The queue is the listed name, not the stored one: "  Recibos " is sent to "Recibos".
            EXPECT_EQ(sent[0].queue, QStringLiteral("Recibos"));
            EXPECT_EQ(sent[0].bytes, kick);
        }
    }
    // No printers at all.
    std::vector<Sent> none;
    // With an empty printer list even an exact name matches nothing, so there is no send.
    EXPECT_FALSE(drawer(none, {}).abrirGaveta(QStringLiteral("Recibos"), true, kick));
    EXPECT_TRUE(none.empty());
}

class CashDrawerSettings : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(CashDrawerSettings);

TEST_P(CashDrawerSettings, FollowsTheSettingsRowAndTheInstallationBytes)
{
    // The bytes sent later are compared with this value, so the send is shown to use the
    // installation's bytes and not bytes from the settings row.
    EXPECT_EQ(session().install.drawerKick, QByteArray::fromHex("1b70001afa")) << "the installation default";
    std::vector<Sent> sent;
    const CashDrawer d = drawer(sent);

    // The printer exists but the option is off, so the overload that takes the settings row and
    // the installation sends nothing.
    SetupRow::write(db(), {{QStringLiteral("Impressora"), QStringLiteral("Recibos")}, {QStringLiteral("AbrirGaveta"), false}});
    EXPECT_FALSE(d.abrirGaveta(SetupRow::read(db()), session().install));
    // This write names only AbrirGaveta; the send expected next relies on Impressora keeping the
    // value written above.
    SetupRow::write(db(), {{QStringLiteral("AbrirGaveta"), true}});
    EXPECT_TRUE(d.abrirGaveta(SetupRow::read(db()), session().install));
    // There is one send over both calls, because the refused first call added nothing to sent.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes, QByteArray::fromHex("1b70001afa"));
}

// spoolerSender returns a callable with the same signature as the lambda in drawer, so it is
// called directly here with a queue and bytes.
TEST(CashDrawer, SpoolerSenderReportsASendThatDidNotHappen)
{
    // No such queue (and, on a build machine, no print server): the sender
    // says so instead of hanging or claiming success.
    EXPECT_FALSE(CashDrawer::spoolerSender()(QStringLiteral("lumiro-fila-inexistente"), QByteArray::fromHex("1b70001afa")));
}
