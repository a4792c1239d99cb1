/*
 * Two top-level help windows. HelpListWindow shows fixed lines in a list widget. HelpWindow
 * browses the help pages under qrc:/help, starting at contentsPage. Its browser does not follow
 * links by itself: each clicked link is resolved against the shown page, then loaded in place when
 * it is a qrc address or handed to the desktop's browser otherwise. The toolbar's back and forward
 * actions follow the browser's history signals.
 */
#include "HelpWindows.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/Desktop.h"

#include <QAction>
#include <QListWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace lumiro::shell::ui {

HelpListWindow::HelpListWindow(const QString& name, const QString& caption, const QStringList& lines, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(name);
    setWindowTitle(caption);
    auto* list = new QListWidget(this);
    list->setObjectName(QStringLiteral("Lista"));
    QFont font = list->font();
    // The list uses 10 points, not bold, whatever font it would take from its parent.
    font.setPointSize(10);
    font.setBold(false);
    list->setFont(font);
    list->addItems(lines);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    resize(820, 560);
}

HelpWindow::HelpWindow(const QString& caption, int languageOffset, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("MostraAjuda"));
    setWindowTitle(caption);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("Conteudo"));
    // Links between the pages open here; web and mail addresses with the
    // desktop's applications.
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, [this, languageOffset](const QUrl& link) {
        // Relative links resolve against the shown page, so "faq.html" clicked on
        // qrc:/help/index.html becomes qrc:/help/faq.html and stays in the browser.
        const QUrl url = browser_->source().resolved(link);
        if (url.scheme() == QLatin1String("qrc"))
            browser_->setSource(url);
        else
            lumiro::ui::abreBrowser(this, url.toString(), languageOffset);
    });

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Navegacao"));
    QAction* contents = bar->addAction(texto(txt::Conteudo, languageOffset));
    contents->setObjectName(QStringLiteral("Conteudo"));
    QAction* back = bar->addAction(texto(txt::Anterior, languageOffset));
    back->setObjectName(QStringLiteral("Anterior"));
    QAction* forward = bar->addAction(texto(txt::Seguinte, languageOffset));
    forward->setObjectName(QStringLiteral("Seguinte"));
    // Both actions start disabled because the first page has no history; the availability signals
    // connected below enable them as the history grows.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(contents, &QAction::triggered, browser_, [this] { browser_->setSource(contentsPage()); });
    connect(back, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(browser_, 1);
    resize(760, 620);

    // The first page is loaded last, after the connections, so the navigation actions already
    // track its history.
    browser_->setSource(contentsPage());
}

QUrl HelpWindow::contentsPage()
{
    return QUrl(QStringLiteral("qrc:/help/index.html"));
}

} // namespace lumiro::shell::ui
