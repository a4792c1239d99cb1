// The text documents' window driven offscreen on both engines: opened by the
// correspondence window's "Documentos" on the circulars tab; "Alterar"
// handing the document to the desktop (a test opener here) and a save of it
// reloading the preview; another document edited and adopted as the
// circular on "Sim", not on "Não", and a failed adoption told; the
// deletions refused; a missing folder.
#include "correspondence/DocumentTemplates.h"
#include "correspondence/OdtFixtures.h"
#include "correspondence/ui/CorrespondenceWindow.h"
#include "correspondence/ui/CorrespondenceWindows.h"
#include "correspondence/ui/DocumentTemplatesWindow.h"

#include "core/ui/Desktop.h"
#include "core/ui/WindowRegistry.h"
#include "support/TestDatabase.h"
#include "support/TestFiles.h"
#include "support/WidgetTest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace lumiro;
using namespace lumiro::correspondence;
using lumiro::correspondence::ui::CorrespondenceWindow;
using lumiro::correspondence::ui::DocumentTemplatesWindow;
using lumiro::test::answering;

namespace {

// Fixture shared by every test: it owns the windows a test opens and swaps the desktop's file
// opener for one that only records paths, so "Alterar" can be checked without launching anything.
class DocumentTemplatesWindowTest : public test::EngineTest {
protected:
    void seed() override
    {
        // Registers the correspondence windows so that the correspondence window's "Documentos"
        // panel can find and open the documents' window.
        correspondence::ui::registerWindows(registry_);
        previous_ = lumiro::ui::setFileOpener([this](const QString& path) {
            opened_ << path;
            return true;
        });
    }
    void TearDown() override
    {
        // Destroys every window the test opened, then puts back the opener saved in seed.
        windows_.clear();
        lumiro::ui::setFileOpener(previous_);
    }

    // Resolved afresh from the session's install on each call, so it sees files the test has just
    // written or removed.
    DocumentTemplates templates() { return DocumentTemplates::of(session().install); }
    // Only builds the path; the folder need not exist, as the missing-folder test relies on.
    QString in(const QString& name) { return QDir(templates().folder()).filePath(name); }
    DocumentTemplatesWindow* open(DocumentKind kind = DocumentKind::Circular)
    {
        // Held in windows_, so the test never deletes it; the default kind is the circular.
        auto* w = new DocumentTemplatesWindow(session(), kind);
        windows_.emplace_back(w);
        test::activate(w);
        return w;
    }
    // Rewrites a document of the folder as the suite saves it, then runs
    // the events until the window has handled the save.
    static void save(DocumentTemplatesWindow* w, const QString& path, const QString& text)
    {
        test::odt::writeDocument(path, QStringLiteral("<text:p>%1</text:p>").arg(text));
        // The empty action means nothing is triggered here: the rewrite of the file is what the
        // window reacts to, and the call returns once previewReloaded fires.
        test::runUntil(w, &DocumentTemplatesWindow::previewReloaded, [] {});
    }

    lumiro::ui::WindowRegistry registry_;
    // Owners of every top-level window a test creates, destroyed in TearDown.
    std::vector<std::unique_ptr<QWidget>> windows_;
    QStringList opened_;
    lumiro::ui::FileOpener previous_;
};

} // namespace

TEST_P(DocumentTemplatesWindowTest, DocumentosOnTheCircularsTabOpensTheCircularWithTheDeclarationsTabDisabled)
{
    ASSERT_TRUE(templates().seed());
    // Given the registry so that pressing the panel can open the registered documents' window.
    auto* main = new CorrespondenceWindow(session(), &registry_);
    windows_.emplace_back(main);
    test::activate(main);
    main->showTab(Tab::Circulares);
    ASSERT_TRUE(main->panel(Panel::Documentos)->isVisible());
    ASSERT_TRUE(main->panel(Panel::Documentos)->isEnabled());
    main->pressPanel(Panel::Documentos);
    test::settle();

    // The main window does not return the window it opens, so the test takes the visible
    // DocumentTemplatesWindow among the top-level widgets.
    DocumentTemplatesWindow* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<DocumentTemplatesWindow*>(top); found && found->isVisible())
            w = found;
    // The correspondence window's own: it goes with it.
    ASSERT_NE(w, nullptr);
    // Tab 0 holds the circulars and tab 1 the declarations; only the kind the window was opened
    // for is enabled.
    EXPECT_EQ(w->pasta()->currentIndex(), 0);
    EXPECT_TRUE(w->pasta()->isTabEnabled(0));
    EXPECT_FALSE(w->pasta()->isTabEnabled(1));
    EXPECT_EQ(w->chosen(), QStringLiteral("Convocat.odt"));
    // The seeded folder holds three documents, with the circular selected.
    ASSERT_EQ(w->files()->count(), 3);
    EXPECT_EQ(w->files()->currentItem()->text(), QStringLiteral("Convocat.odt"));
    EXPECT_TRUE(w->preview(DocumentKind::Circular)->toPlainText().contains(QStringLiteral("«FormaTratamento» «Nome»\n«Morada»")))
        << w->preview(DocumentKind::Circular)->toPlainText().toStdString();
    EXPECT_TRUE(w->preview(DocumentKind::Circular)->isReadOnly());

    // The declaration's kind the other way round.
    DocumentTemplatesWindow* d = open(DocumentKind::Declaracao);
    EXPECT_EQ(d->pasta()->currentIndex(), 1);
    EXPECT_FALSE(d->pasta()->isTabEnabled(0));
    EXPECT_EQ(d->chosen(), QStringLiteral("Declarac.odt"));
}

TEST_P(DocumentTemplatesWindowTest, AlterarHandsTheDocumentToTheDesktopAndASaveReloadsThePreview)
{
    ASSERT_TRUE(templates().seed());
    DocumentTemplatesWindow* w = open();
    w->alterar();
    EXPECT_EQ(opened_, QStringList{templates().path(DocumentKind::Circular)});
    // The circular itself edited: nothing asked, the new text shown.
    const QStringList seen = answering(0, [&] { save(w, in(QStringLiteral("Convocat.odt")), QStringLiteral("Circular nova «Nome»")); });
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(w->preview(DocumentKind::Circular)->toPlainText(), QStringLiteral("Circular nova «Nome»\n"));
}

TEST_P(DocumentTemplatesWindowTest, AnotherDocumentEditedBecomesTheCircularOnlyOnSim)
{
    ASSERT_TRUE(templates().seed());
    const QString other = in(QStringLiteral("Outra circular.odt"));
    test::odt::writeDocument(other, QStringLiteral("<text:p>Outra</text:p>"));
    // The circular's bytes are kept to prove that "Não" and the failed copy leave it untouched.
    const QByteArray circular = test::fileBytes(in(QStringLiteral("Convocat.odt")));
    DocumentTemplatesWindow* w = open();
    w->choose(QStringLiteral("Outra circular.odt"));
    w->alterar();
    ASSERT_EQ(opened_, QStringList{other});

    // "Não": the circular stays; the preview shows the edited document.
    QStringList seen;
    // The single answer "Não" goes to the question about printing this document.
    test::answerMessageBoxes(&seen, {QStringLiteral("Não")});
    save(w, other, QStringLiteral("Primeira versão"));
    test::prompter().disarm();
    EXPECT_EQ(seen, QStringList{QStringLiteral("Pretende que seja este documento a imprimir?")});
    EXPECT_EQ(test::fileBytes(in(QStringLiteral("Convocat.odt"))), circular);
    EXPECT_EQ(w->preview(DocumentKind::Circular)->toPlainText(), QStringLiteral("Primeira versão\n"));

    // A disk that fills up while it is copied: told, the circular as it was.
    seen.clear();
    // Two boxes are expected: "Sim" to the question, then an empty answer to acknowledge the copy
    // failure.
    test::answerMessageBoxes(&seen, {QStringLiteral("Sim"), QString()});
    // About 4000 characters, so the copy cannot fit under the 256-byte limit; the file is written
    // before the limit applies, so only the copy over the circular fails.
    test::odt::writeDocument(other, QStringLiteral("<text:p>%1</text:p>").arg(QString(4000, u'x')));
    {
        // The limit holds only for this block, while the window handles the save and tries the
        // copy.
        const test::FileSizeLimit full(256);
        test::runUntil(w, &DocumentTemplatesWindow::previewReloaded, [] {});
    }
    test::prompter().disarm();
    ASSERT_EQ(seen.size(), 2) << seen.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(seen[1].startsWith(QStringLiteral("Não foi possível copiar o documento sobre ")));
    EXPECT_EQ(test::fileBytes(in(QStringLiteral("Convocat.odt"))), circular);

    // "Sim": the circular is the edited document, byte for byte.
    seen.clear();
    test::answerMessageBoxes(&seen, {QStringLiteral("Sim")});
    save(w, other, QStringLiteral("Segunda versão"));
    test::prompter().disarm();
    EXPECT_EQ(seen.size(), 1);
    EXPECT_EQ(test::fileBytes(in(QStringLiteral("Convocat.odt"))), test::fileBytes(other));
    // Three seeded documents plus "Outra circular.odt".
    EXPECT_EQ(w->files()->count(), 4);
}

TEST_P(DocumentTemplatesWindowTest, EliminarRefusesTheProgramsDocumentsAndTheLastOne)
{
    ASSERT_TRUE(templates().seed());
    test::odt::writeDocument(in(QStringLiteral("Velha.odt")), QStringLiteral("<text:p>Velha</text:p>"));
    DocumentTemplatesWindow* w = open();
    // The circular is chosen by default and is one of the program's documents, so deleting it is
    // refused without a question.
    EXPECT_EQ(answering(1, [&] { w->eliminar(); }), QStringList{QStringLiteral("Não deverá eliminar este documento!")});
    EXPECT_TRUE(QFile::exists(in(QStringLiteral("Convocat.odt"))));

    w->choose(QStringLiteral("Velha.odt"));
    QStringList seen;
    test::answerMessageBoxes(&seen, {QStringLiteral("Não")});
    w->eliminar();
    test::prompter().disarm();
    EXPECT_EQ(seen, QStringList{QStringLiteral("Eliminar o documento Velha.odt?")});
    EXPECT_TRUE(QFile::exists(in(QStringLiteral("Velha.odt"))));
    seen.clear();
    test::answerMessageBoxes(&seen, {QStringLiteral("Sim")});
    w->eliminar();
    test::prompter().disarm();
    EXPECT_FALSE(QFile::exists(in(QStringLiteral("Velha.odt"))));
    // Back to the three seeded documents, and nothing is left chosen.
    EXPECT_EQ(w->files()->count(), 3);
    EXPECT_TRUE(w->chosen().isEmpty());

    // A folder holding one document of the user's.
    for (const QString& name : templates().documents())
        ASSERT_TRUE(QFile::remove(in(name)));
    test::odt::writeDocument(in(QStringLiteral("Única.odt")), QStringLiteral("<text:p>Única</text:p>"));
    DocumentTemplatesWindow* alone = open();
    // A lone document that is not the circular is not chosen on its own.
    EXPECT_TRUE(alone->chosen().isEmpty());
    alone->choose(QStringLiteral("Única.odt"));
    // Even one of the user's documents is refused when it is the only one left.
    EXPECT_EQ(answering(1, [&] { alone->eliminar(); }), QStringList{QStringLiteral("Única.odt é o único documento disponível!")});
    EXPECT_TRUE(QFile::exists(in(QStringLiteral("Única.odt"))));
}

TEST_P(DocumentTemplatesWindowTest, AMissingFolderOpensTheWindowEmpty)
{
    // No seed here, so the folder is absent.
    ASSERT_FALSE(templates().exists());
    DocumentTemplatesWindow* w = open();
    EXPECT_EQ(w->files()->count(), 0);
    EXPECT_TRUE(w->chosen().isEmpty());
    EXPECT_TRUE(w->preview(DocumentKind::Circular)->toPlainText().isEmpty());
    EXPECT_EQ(answering(1, [&] { w->alterar(); }),
              QStringList{QStringLiteral("Não é possível encontrar o documento. Por favor seleccione-o novamente.")});
    EXPECT_TRUE(opened_.isEmpty());
    // With nothing chosen, "Eliminar" shows no message at all.
    EXPECT_TRUE(answering(0, [&] { w->eliminar(); }).isEmpty());
}

// Runs every test above once on each engine.
LUMIRO_BOTH_ENGINES(DocumentTemplatesWindowTest);
