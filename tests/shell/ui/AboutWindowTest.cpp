/*
 * Tests the about window's labels and web link, and the help windows opened through the window
 * registry, on both engines. The fixture first writes a company name into the licence row.
 * UrlCatcher stands in as the desktop's https handler, so a click on the link records the address
 * instead of starting a browser. The help test walks every page reachable from the contents
 * through relative links. It then follows one link and the back action.
 */
#include "core/InstallSettings.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/WindowRegistry.h"
#include "shell/ui/AboutWindow.h"
#include "shell/ui/HelpWindows.h"
#include "shell/ui/ShellWindows.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::shell::ui;

namespace {

// Receives the web addresses the program hands to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // The addresses handed over, in the order they came.
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this slot by the name given to setUrlHandler, so the two must match.
    void abrir(const QUrl& url) { urls << url; }
};

QColor colourOf(const QLabel* l)
{
    // The link shows its state through this palette role.
    return l->palette().color(QPalette::WindowText);
}

} // namespace

class AboutWindowTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        // The base SetUp skips Postgres when no server is set; returning keeps the skipped test
        // off the database.
        test::EngineTest::SetUp();
        if (IsSkipped())
            return;
        db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão Predial, Lda.")});
    }
};
LUMIRO_BOTH_ENGINES(AboutWindowTest);

TEST_P(AboutWindowTest, VersionDatabaseAndCompany)
{
    QTemporaryDir fixture;
    // On SQLite the data folder is pointed at a temporary directory holding a main database file
    // of known size.
    if (GetParam() == db::Backend::Sqlite) {
        // The about box reads the main database file of the data folder:
        // here a file of 3,400,000 bytes.
        session().install.dataFolder = fixture.path();
        ASSERT_TRUE(QDir(fixture.path()).mkpath(QStringLiteral("BDados")));
        QFile file(session().install.mainDatabasePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(3400000));
    }
    AboutWindow w(session());
    EXPECT_EQ(w.windowTitle(), texto(txt::Informacoes));
    EXPECT_EQ(test::child<QLabel>(&w, "Version")->text(), QStringLiteral("v.") + programVersion());
    EXPECT_EQ(test::child<QLabel>(&w, "Labels0")->text(), texto(txt::BaseDeDados));
    EXPECT_EQ(test::child<QLabel>(&w, "Labels1")->text(), texto(txt::Localizacao));
    EXPECT_EQ(test::child<QLabel>(&w, "Labels2")->text(), texto(txt::Tamanho));
    EXPECT_EQ(test::child<QLabel>(&w, "Empresa")->text(), QStringLiteral("Gestão Predial, Lda."));
    const QString size = test::child<QLabel>(&w, "dbsize")->text();
    if (GetParam() == db::Backend::Sqlite) {
        // 3,400,000 / 1,048,576 = 3.2425, shown with two decimals and a decimal comma.
        EXPECT_EQ(size, QStringLiteral("3,24 Mb"));
        // The location label shows mainDatabasePath under the temporary folder.
        EXPECT_EQ(test::child<QLabel>(&w, "dbpath")->text(), QDir(fixture.path()).filePath(QStringLiteral("BDados/Lumiro.db")));
    } else {
        // On a server: its address and the size it gives for the database.
        EXPECT_EQ(test::child<QLabel>(&w, "dbpath")->text(),
                  QStringLiteral("%1:%2/%3").arg(session().install.server.host).arg(session().install.server.port)
                      .arg(session().install.server.database));
        // The server's size is not known beforehand, so only its form is checked: a whole number
        // with up to two decimals after a comma, then a unit.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+(,\\d{1,2})? (bytes|Kb|Mb|Gb)$")).match(size).hasMatch())
            << size.toStdString();
    }
    EXPECT_EQ(test::child<QPushButton>(&w, "btnExit")->text(), texto(txt::Sair));
    // The maker as the installation defaults name it.
    EXPECT_EQ(test::child<QLabel>(&w, "aLabel0")->text(), QStringLiteral("Quelbar, Lda."));
}

TEST_P(AboutWindowTest, TheLinkChangesColourAndOpensTheBrowser)
{
    session().install.maker.website = QStringLiteral("https://www.quelbar.example/lumiro");
    UrlCatcher catcher;
    // From here every https address goes to catcher; it is unset at the end, before catcher is
    // destroyed.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "abrir");
    AboutWindow w(session());
    w.show();
    auto* link = test::child<QLabel>(&w, "WebSite");
    EXPECT_EQ(link->text(), QStringLiteral("https://www.quelbar.example/lumiro"));
    // At rest the link is black and not underlined.
    EXPECT_EQ(colourOf(link), QColor(Qt::black));
    EXPECT_FALSE(link->font().underline());

    // Over the link and out again.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)));
    // The enter event is sent straight to the label, so no real pointer is needed.
    QApplication::sendEvent(link, &enter);
    EXPECT_EQ(colourOf(link), QColor(Qt::blue));
    EXPECT_TRUE(link->font().underline());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    EXPECT_EQ(colourOf(link), QColor(Qt::black));
    EXPECT_FALSE(link->font().underline());

    // Pressed: red; released over it: blue, and the browser opens it.
    QApplication::sendEvent(link, &enter);
    QTest::mousePress(link, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(colourOf(link), QColor(Qt::red));
    // A press alone opens nothing; the address goes out on release over the label.
    EXPECT_TRUE(catcher.urls.isEmpty());
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(colourOf(link), QColor(Qt::blue));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls.front(), QUrl(QStringLiteral("https://www.quelbar.example/lumiro")));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

TEST_P(AboutWindowTest, HelpWindows)
{
    lumiro::ui::WindowRegistry registry;
    // The registry is filled as the program fills it, and the request carries the session.
    registerWindows(registry);
    lumiro::ui::WindowRequest request{&session(), nullptr, QString(), {}, std::nullopt};

    struct List { const char* name; int lines; const char* title; };
    // Each help list gives its line count and its indented first line; the second line is blank.
    const List lists[] = {{"frmAjuda", 53, "     OCORRÊNCIAS - Gestão de ocorrências"},
                          {"frmAjudaContas", 65, "     MIRTAL - Gestão de contas bancárias"}};
    for (const List& l : lists) {
        QWidget* w = registry.openModeless(QString::fromLatin1(l.name), request);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), texto(txt::Ajuda_10166));
        auto* list = test::child<QListWidget>(w, "Lista");
        ASSERT_EQ(list->count(), l.lines) << l.name;
        EXPECT_EQ(list->item(0)->text(), QString::fromUtf8(l.title));
        EXPECT_TRUE(list->item(1)->text().isEmpty());
        // Opened again while open: the same window comes forward.
        EXPECT_EQ(registry.openModeless(QString::fromLatin1(l.name), request), w);
        w->close();
    }
    auto* bank = qobject_cast<HelpListWindow*>(registry.openModeless(QStringLiteral("frmAjudaContas"), request));
    ASSERT_TRUE(bank);
    // Index 64 is the last of the 65 lines of the accounts help.
    EXPECT_EQ(test::child<QListWidget>(bank, "Lista")->item(64)->text(),
              QStringLiteral("        -   Filtrar por gestor associado ao condomínio."));
    bank->close();

    // The program's help opens on its contents; every page linked from there
    // loads and links only to pages that exist.
    auto* help = qobject_cast<HelpWindow*>(registry.openModeless(QStringLiteral("MostraAjuda"), request));
    ASSERT_TRUE(help);
    EXPECT_EQ(help->windowTitle(), texto(txt::AjudaDoLumiro));
    QTextBrowser* browser = help->browser();
    // The help window starts on the contents page.
    EXPECT_EQ(browser->source(), HelpWindow::contentsPage());
    EXPECT_EQ(browser->documentTitle(), QStringLiteral("Ajuda do Lumiro"));

    // Captures link targets without '#' or ':', so anchors and addresses with a scheme are
    // skipped. Only relative pages are followed.
    const QRegularExpression href(QStringLiteral("href=\"([^\"#:]+)\""));
    QStringList pages{QStringLiteral("index.html")};
    // pages grows while it is walked, so the loop reads its size each time and visits pages
    // breadth-first.
    for (int i = 0; i < pages.size(); ++i) {
        QFile page(QStringLiteral(":/help/") + pages[i]);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << pages[i].toStdString();
        const QString html = QString::fromUtf8(page.readAll());
        for (auto m = href.globalMatch(html); m.hasNext();) {
            const QString target = m.next().captured(1);
            EXPECT_TRUE(QFile::exists(QStringLiteral(":/help/") + target))
                << pages[i].toStdString() << " links to " << target.toStdString();
            // Only existing pages not yet listed are added, so every page is read once and the
            // walk ends.
            if (!pages.contains(target) && QFile::exists(QStringLiteral(":/help/") + target))
                pages << target;
        }
    }
    EXPECT_GE(pages.size(), 8);

    // Following a link, then back to the contents.
    emit browser->anchorClicked(QUrl(QStringLiteral("parametros.html")));
    EXPECT_EQ(browser->source(), QUrl(QStringLiteral("qrc:/help/parametros.html")));
    EXPECT_EQ(browser->documentTitle(), QStringLiteral("Parâmetros"));
    QAction* back = help->findChild<QAction*>(QStringLiteral("Anterior"));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEnabled());
    back->trigger();
    EXPECT_EQ(browser->source(), HelpWindow::contentsPage());
    help->close();
}

#include "AboutWindowTest.moc"
