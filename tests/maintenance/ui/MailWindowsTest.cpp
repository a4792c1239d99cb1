// The mail and compacted-copy windows, offscreen, opened by name as the menu
// opens them: the options and the subject they set, the confirmation, the
// message handed to the mail layer, and the compacted copy told done.
#include "maintenance/CompactedCopy.h"
#include "maintenance/ui/CompactWindow.h"
#include "maintenance/ui/MailWindow.h"
#include "maintenance/ui/MaintenanceWindows.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/Zip.h"
#include "core/ui/WindowRegistry.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/TestMailer.h"
#include "support/WidgetTest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace lumiro;
using lumiro::maintenance::ui::CompactWindow;
using lumiro::maintenance::ui::MailWindow;

namespace {

class MailWindowsTest : public test::EngineTest {
protected:
    void seed() override
    {
        session().userLevel = 5;
        session().install.supportEmail = QStringLiteral("suporte@exemplo.pt");
        test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Edifício Sol"));
        // The windows get the test mailer, whose messages list the tests read in place of real
        // mail.
        maintenance::ui::registerWindows(registry_, &mailer_);
    }
    void TearDown() override { test::prompter().reset(); }
    // Blocks until the window closes, so a whenModal handler must be armed before each call.
    void open(const char* name)
    {
        lumiro::ui::WindowRequest request;
        request.session = &session();
        registry_.openModal(QString::fromLatin1(name), request);
    }

    // Declared before registry_, so the mailer is constructed first and destroyed last.
    test::TestMailer mailer_;
    lumiro::ui::WindowRegistry registry_;
};
LUMIRO_BOTH_ENGINES(MailWindowsTest);

} // namespace

TEST_P(MailWindowsTest, TheOptionsSetTheSubjectAndWhatIsSent)
{
    QStringList seen;
    bool closed = false;
    test::whenModal<MailWindow>([&](MailWindow* w) {
        auto* anexo = test::child<QRadioButton>(w, "optMail0");
        auto* outra = test::child<QRadioButton>(w, "optMail1");
        auto* compactar = test::child<QCheckBox>(w, "ChkCompactar");
        auto* assunto = test::child<QLineEdit>(w, "txtAssunto");
        // On opening, the attachment option and compression are on, and the subject proposed is
        // the _14140 text.
        EXPECT_TRUE(anexo->isChecked());
        EXPECT_TRUE(compactar->isChecked());
        EXPECT_FALSE(compactar->isHidden());
        EXPECT_EQ(assunto->text(), texto(txt::EnvioDeBaseDeDadosPara_14140, 0));

        // The other option hides compression and clears the subject.
        outra->setChecked(true);
        EXPECT_TRUE(compactar->isHidden());
        EXPECT_EQ(assunto->text(), QString());
        // Returning to the attachment option proposes the _14141 text, not the opening one, and
        // compression is ticked again.
        anexo->setChecked(true);
        EXPECT_EQ(assunto->text(), texto(txt::EnvioDeBaseDeDadosPara_14141, 0));
        EXPECT_TRUE(compactar->isChecked());

        // The confirmation answered No: nothing made, the window stays.
        test::answerMessageBoxes(&seen, {texto(txt::Nao, 0)});
        test::child<QPushButton>(w, "btnEnviar")->click();
        test::prompter().disarm();
        EXPECT_TRUE(mailer_.messages.empty());
        EXPECT_TRUE(w->isVisible());

        outra->setChecked(true);
        assunto->setText(QStringLiteral("Pedido de ajuda"));
        // Answers the confirmation and the completion message; after these the window has closed
        // itself.
        seen += test::answering(1, [&] { test::child<QPushButton>(w, "btnEnviar")->click(); });
        closed = !w->isVisible();
    });
    open("frmMail");
    EXPECT_EQ(seen, (QStringList{texto(txt::VaiSerEnviadaABaseDe, 0), texto(txt::ProcessoConcluido, 0)}));
    EXPECT_TRUE(closed);
    ASSERT_EQ(mailer_.messages.size(), 1u);
    EXPECT_EQ(mailer_.messages[0].subject, QStringLiteral("Pedido de ajuda"));
    // With the other option chosen, the message carries the typed subject and no attachment.
    EXPECT_TRUE(mailer_.messages[0].attachments.isEmpty());
}

TEST_P(MailWindowsTest, TheDatabasesSentZippedAndTheCompactedCopyMade)
{
    QStringList seen;
    test::whenModal<MailWindow>([&](MailWindow* w) {
        // With the opening defaults, two answers are needed: the confirmation and the completion
        // message.
        seen = test::answering(2, [&] { test::child<QPushButton>(w, "btnEnviar")->click(); });
    });
    open("frmMail");
    EXPECT_EQ(seen, (QStringList{texto(txt::VaiSerEnviadaABaseDe, 0), texto(txt::ProcessoConcluido, 0)}));
    ASSERT_EQ(mailer_.messages.size(), 1u);
    ASSERT_EQ(mailer_.messages[0].attachments.size(), 1);
    // The single attachment must be an archive that zip::testArchive accepts.
    EXPECT_TRUE(zip::testArchive(mailer_.messages[0].attachments[0]));

    bool closed = false;
    test::whenModal<CompactWindow>([&](CompactWindow* w) {
        seen = test::answering(1, [&] { test::child<QPushButton>(w, "btnCompactar")->click(); });
        closed = !w->isVisible();
    });
    // The compact window tells its result in one message, closes, and leaves an archive at
    // compactedCopyPath.
    open("frmCompactar");
    EXPECT_EQ(seen, QStringList{texto(txt::BaseDeDadosCompactada, 0)});
    EXPECT_TRUE(closed);
    EXPECT_TRUE(zip::testArchive(maintenance::compactedCopyPath(session().install)));
}

// The subject box shows the subjects it proposes whole, at the size the
// window opens with.
TEST_P(MailWindowsTest, TheSubjectBoxShowsItsProposedSubjectsWhole)
{
    QStringList subjects;
    test::whenModal<MailWindow>([&](MailWindow* w) {
        // Settling first lets the window lay out, so widths are measured at the size it opens
        // with.
        test::settle();
        auto* assunto = test::child<QLineEdit>(w, "txtAssunto");
        const auto fits = [assunto] {
            // The text, the box's frame and the margins inside it.
            return assunto->width() >= assunto->fontMetrics().horizontalAdvance(assunto->text()) + 10;
        };
        subjects << assunto->text();
        EXPECT_TRUE(fits()) << assunto->width();
        // Switching options away and back brings up the second proposed subject, which is measured
        // the same way.
        test::child<QRadioButton>(w, "optMail1")->setChecked(true);
        test::child<QRadioButton>(w, "optMail0")->setChecked(true);
        test::settle();
        subjects << assunto->text();
        EXPECT_TRUE(fits()) << assunto->width();
        w->close();
    });
    open("frmMail");
    EXPECT_EQ(subjects, (QStringList{texto(txt::EnvioDeBaseDeDadosPara_14140, 0),
                                     texto(txt::EnvioDeBaseDeDadosPara_14141, 0)}));
}
