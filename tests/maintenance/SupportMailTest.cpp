// The message to support: what is attached (a snapshot, zipped or not,
// never the live files), the plain message, the mail layer's answers, the
// refusals before anything is made, and the attachments' folder kept while
// the program runs and cleared at the next start.
#include "maintenance/SupportMail.h"

#include "maintenance/CompactedCopy.h"

#include "core/TextIds.h"
#include "core/Zip.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/TestMailer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace lumiro;
using namespace lumiro::maintenance;

namespace {

// Each test is run once per engine. mailer records the messages handed to it and answers with
// whatever outcome is set on it.
class SupportMailTest : public test::EngineTest {
protected:
    void seed() override
    {
        session().install.supportEmail = QStringLiteral("suporte@exemplo.pt");
        test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Edifício Sol"));
    }
    // Resets asked, then counts each confirmation call and returns answer to it. steps is
    // forwarded so a test can throw at a named step. As the tests below show, the first request
    // flag attaches the databases and the second zips them.
    Outcome send(const SupportMailRequest& request, bool answer = true, const Steps& steps = {})
    {
        asked = 0;
        return enviaEmailSuporte(
            session(), mailer, request,
            [&](const QString&) {
                ++asked;
                return answer;
            },
            steps);
    }
    // Only folders named Correio-* in the workstation folder are counted, one per prepared set of
    // attachments.
    QStringList mailFolders()
    {
        return QDir(session().install.workstationFolder)
            .entryList({QStringLiteral("Correio-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    }
    bool embedded() const { return GetParam() == db::Backend::Sqlite; }

    test::TestMailer mailer;
    int asked = 0;
};
LUMIRO_BOTH_ENGINES(SupportMailTest);

} // namespace

TEST_P(SupportMailTest, TheDatabasesGoZippedOrAsSnapshotCopies)
{
    const Outcome zipped = send({true, true, QStringLiteral("Envio de base de dados para reparação")});
    ASSERT_TRUE(zipped.done) << zipped.detail.toStdString();
    EXPECT_EQ(zipped.text, txt::ProcessoConcluido);
    // The confirmation was asked exactly once before sending.
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(mailer.messages.size(), 1u);
    const mail::Message& m = mailer.messages[0];
    EXPECT_EQ(m.to, QStringList{QStringLiteral("suporte@exemplo.pt")});
    EXPECT_EQ(m.subject, QStringLiteral("Envio de base de dados para reparação"));
    EXPECT_EQ(m.body, m.subject);
    ASSERT_EQ(m.attachments.size(), 1);
    EXPECT_EQ(QFileInfo(m.attachments[0]).fileName(), QStringLiteral("BaseDados.zip"));
    // The archive stays for the mail client to read, beside nothing else.
    EXPECT_TRUE(zip::testArchive(m.attachments[0]));
    // The embedded engine sends both database files; the server engine sends one dump.
    EXPECT_EQ(zip::entryNames(m.attachments[0]),
              embedded() ? (QStringList{QStringLiteral("Lumiro.db"), QStringLiteral("Contas.db")})
                         : QStringList{QStringLiteral("Lumiro.dump")});
    // The archive's folder holds only the archive.
    EXPECT_EQ(QDir(QFileInfo(m.attachments[0]).path()).entryList(QDir::Files), QStringList{QStringLiteral("BaseDados.zip")});
    // The folder is not readable by group or others.
    EXPECT_EQ(QFileInfo(QFileInfo(m.attachments[0]).path()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions{});

    const Outcome plain = send({true, false, QStringLiteral("x")});
    ASSERT_TRUE(plain.done) << plain.detail.toStdString();
    const QStringList attached = mailer.messages.back().attachments;
    // Unzipped, the embedded engine attaches two copies and the server engine attaches one dump.
    ASSERT_EQ(attached.size(), embedded() ? 2 : 1);
    for (const QString& f : attached) {
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
        EXPECT_FALSE(f.startsWith(session().install.dataFolder)) << "a live file attached: " << f.toStdString();
    }
    if (embedded()) {
        // The two copies must form a matching pair that opens with the installation password.
        EXPECT_EQ(checkPair(attached[0], attached[1], session().install.databasePassword), PairCheck::Sound);
    }
    EXPECT_TRUE(session().isOpen());
    // One folder per successful send. The first is still there after the second.
    EXPECT_EQ(mailFolders().size(), 2);
}

TEST_P(SupportMailTest, AnotherMessageCarriesItsSubjectAsBodyAndNothingElse)
{
    const Outcome o = send({false, true, QStringLiteral("Pedido de ajuda")});
    ASSERT_TRUE(o.done);
    // Without attachments, no confirmation is asked and no folder is made.
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(mailer.messages.size(), 1u);
    EXPECT_EQ(mailer.messages[0].subject, QStringLiteral("Pedido de ajuda"));
    EXPECT_EQ(mailer.messages[0].body, QStringLiteral("Pedido de ajuda"));
    EXPECT_TRUE(mailer.messages[0].attachments.isEmpty());
    EXPECT_TRUE(mailFolders().isEmpty());
    // The initial subject is empty when nothing is attached. When databases are attached, its
    // capitalisation depends on the second flag.
    EXPECT_EQ(assuntoInicial(session(), false, true), QString());
    EXPECT_EQ(assuntoInicial(session(), true, true), QStringLiteral("Envio de base de dados para reparação"));
    EXPECT_EQ(assuntoInicial(session(), true, false), QStringLiteral("Envio de Base de Dados para reparação"));
}

TEST_P(SupportMailTest, TheMailLayersAnswersAreToldAndNothingIsKeptWhenNotHandedOver)
{
    if (!embedded())
        GTEST_SKIP() << "the mail layer's answers do not depend on the engine";
    struct Case {
        mail::Outcome answer;
        bool done;
        int text;
        int secondText;
    };
    // Only HandedOver counts as done. NotStarted gives two texts and Failed gives one.
    for (const Case c : {Case{mail::Outcome::HandedOver, true, txt::ProcessoConcluido, 0},
                         Case{mail::Outcome::NotStarted, false, txt::NaoFoiPossivelIniciarAAplicacao,
                              txt::ProcessoCanceladoOuComErros},
                         Case{mail::Outcome::Failed, false, txt::ProcessoCanceladoOuComErros, 0}}) {
        SCOPED_TRACE(c.text);
        const QStringList before = mailFolders();
        mailer.outcome = c.answer;
        const Outcome o = send({true, true, QStringLiteral("s")});
        EXPECT_EQ(o.done, c.done);
        EXPECT_EQ(o.text, c.text);
        EXPECT_EQ(o.secondText, c.secondText);
        // A folder is kept only when the mail layer took the message.
        EXPECT_EQ(mailFolders().size(), before.size() + (c.done ? 1 : 0));
    }
}

TEST_P(SupportMailTest, RefusalsComeBeforeAnythingIsMade)
{
    // The confirmation answered No.
    Outcome o = send({true, true, QStringLiteral("s")}, false);
    EXPECT_FALSE(o.done);
    EXPECT_EQ(o.text, 0);
    EXPECT_EQ(asked, 1);

    // No support address, or one that is not a plain address.
    for (const char* address : {"", "   ", "a@b.pt,c@d.pt"}) {
        session().install.supportEmail = QString::fromUtf8(address);
        o = send({true, true, QStringLiteral("s")});
        EXPECT_FALSE(o.done);
        EXPECT_EQ(o.text, txt::NaoEstaDefinidoOEnderecoDe);
        EXPECT_EQ(asked, 0);
    }
    session().install.supportEmail = QStringLiteral("suporte@exemplo.pt");

    // The snapshot or its archive failing: told, nothing sent.
    for (const char* at : {"snapshot", "zipped"}) {
        SCOPED_TRACE(at);
        o = send({true, true, QStringLiteral("s")}, true, [at](const QString& step) {
            if (step == QLatin1String(at))
                throw std::runtime_error("injected failure");
        });
        EXPECT_FALSE(o.done);
        EXPECT_EQ(o.text, txt::OcorreuUmErroENaoFoi);
    }
    // Across every refusal above, nothing was sent and no folder remained.
    EXPECT_TRUE(mailer.messages.empty());
    EXPECT_TRUE(mailFolders().isEmpty());
}

TEST_P(SupportMailTest, LeftoversOfEndedProgramsAreRemovedAtTheNextStart)
{
    if (!embedded())
        GTEST_SKIP() << "files of the workstation only";
    ASSERT_TRUE(send({true, true, QStringLiteral("s")}).done);
    const QStringList held = mailFolders();
    ASSERT_EQ(held.size(), 1);
    // Folders whose program ended: without a lock file, and with one that
    // nobody holds.
    const QDir ws(session().install.workstationFolder);
    // Two leftover folders: Correio-sem has no lock file, and Correio-morto has a .lock that no
    // program holds.
    for (const char* name : {"Correio-sem", "Correio-morto"})
        ASSERT_TRUE(ws.mkpath(QString::fromLatin1(name)));
    for (const char* name : {"Correio-morto/.lock", "Correio-sem/BaseDados.zip"}) {
        QFile f(ws.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    // Both leftovers go. The folder from this run's send, and its attachment, remain.
    removeMailLeftovers(session().install.workstationFolder);
    EXPECT_EQ(mailFolders(), held);
    ASSERT_EQ(mailer.messages.size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(mailer.messages[0].attachments[0]));
}
