/*
 * Lists the templates folder's documents, previews the chosen one as plain text on the tab of the
 * window's kind, and lets it be edited on the desktop or deleted. choose sets chosen_,
 * refreshFiles rebuilds the list while keeping that selection, and showDocument fills the current
 * tab's preview. alterar records the file's bytes and watches both the file and its folder. Every
 * watcher signal runs edited, which reloads only when the bytes differ and, for a document other
 * than the kind's, offers to adopt it.
 */
#include "DocumentTemplatesWindow.h"

#include "correspondence/OdtDocument.h"

#include "core/TextIds.h"
#include "core/ui/Desktop.h"
#include "core/ui/FormBoxes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>

namespace lumiro::correspondence::ui {

namespace {

const QString kWindowName = QStringLiteral("frmCorrespondencia");

namespace FILE_LOCAL {
enum Command { Alterar = 0, Eliminar = 1 };
} // namespace FILE_LOCAL

lumiro::ui::WorkWindow::Setup templatesSetup()
{
    return {.objectName = kWindowName,
            .captionText = txt::Correspondencia,
            .commands = {{txt::Alterar, QStringLiteral("cmdAlterar")}, {txt::Eliminar, QStringLiteral("cmdEliminar")}},
            .shape = lumiro::ui::WorkWindow::Shape::Toolbar,
            .location = kWindowName};
}

int tabOf(DocumentKind kind)
{
    // Only the declaration uses tab 1; every other kind maps to the circular's tab 0.
    return kind == DocumentKind::Declaracao ? 1 : 0;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened yields empty bytes, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

using lumiro::ui::named;

DocumentTemplatesWindow::DocumentTemplatesWindow(Session& session, DocumentKind kind, QWidget* parent)
    : WorkWindow(session, templatesSetup(), parent)
    , templates_(DocumentTemplates::of(session.install))
    , kind_(kind == DocumentKind::Declaracao ? DocumentKind::Declaracao : DocumentKind::Circular)
{
    pasta_ = named(new QTabWidget(this), QStringLiteral("SSTab1"));
    const QString names[2] = {QStringLiteral("OLEConvocat"), QStringLiteral("OLEDeclFR")};
    const int captions[2] = {txt::Circular, txt::DeclaracoesFR};
    for (int i = 0; i < 2; ++i) {
        previews_[i] = named(new QPlainTextEdit(this), names[i]);
        previews_[i]->setReadOnly(true);
        pasta_->addTab(previews_[i], session_.text(captions[i]));
    }
    files_ = named(new QListWidget(this), QStringLiteral("File1"));
    files_->setMaximumWidth(260);
    auto* row = new QHBoxLayout;
    row->addWidget(files_);
    row->addWidget(pasta_, 1);
    addRow(row, 1);

    const int current = tabOf(kind_);
    pasta_->setCurrentIndex(current);
    // The other tab is disabled so the user cannot leave the kind's tab, whose preview
    // showDocument fills through currentIndex.
    pasta_->setTabEnabled(1 - current, false);

    onCommand(FILE_LOCAL::Alterar, [this] { alterar(); });
    onCommand(FILE_LOCAL::Eliminar, [this] { eliminar(); });
    connect(files_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { choose(item->text()); });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { edited(); });
    // A suite that saves by writing a new file and renaming it over the old
    // one is seen in the folder.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { edited(); });

    refreshFiles();
    // The kind's document, when the folder holds it.
    for (int i = 0; i < files_->count(); ++i)
        if (files_->item(i)->text().compare(documentName(kind_), Qt::CaseInsensitive) == 0) {
            choose(files_->item(i)->text());
            break;
        }
    resize(820, 560);
}

DocumentTemplatesWindow::~DocumentTemplatesWindow() = default;

QPlainTextEdit* DocumentTemplatesWindow::preview(DocumentKind kind) const
{
    return previews_[tabOf(kind)];
}

void DocumentTemplatesWindow::refreshFiles()
{
    // Signals are blocked so that clearing and refilling the list fires no selection signals.
    const QSignalBlocker blocker(files_);
    files_->clear();
    files_->addItems(templates_.documents());
    // The chosen document is reselected only while it is still listed; otherwise the list has no
    // current item.
    const QList<QListWidgetItem*> found = files_->findItems(chosen_, Qt::MatchExactly);
    if (!chosen_.isEmpty() && !found.isEmpty())
        files_->setCurrentItem(found.front());
}

void DocumentTemplatesWindow::choose(const QString& name)
{
    // A name with no path in the folder clears the choice, and the preview is then emptied.
    chosen_ = templates_.path(name).isEmpty() ? QString() : name;
    refreshFiles();
    showDocument(chosen_);
}

void DocumentTemplatesWindow::showDocument(const QString& name)
{
    QPlainTextEdit* box = previews_[pasta_->currentIndex()];
    if (name.isEmpty()) {
        box->clear();
        return;
    }
    const QString path = templates_.path(name);
    // A missing path or an unreadable document shows the message, with the file name in place of
    // <ficheiro>.
    const std::optional<QString> text = path.isEmpty() ? std::nullopt : odt::plainText(path);
    box->setPlainText(text ? *text
                           : session_.text(txt::NaoEPossivelLerODocumento)
                                 .replace(QStringLiteral("<ficheiro>"), QDir::toNativeSeparators(name)));
}

void DocumentTemplatesWindow::alterar()
{
    const QString path = chosen_.isEmpty() ? QString() : templates_.path(chosen_);
    if (path.isEmpty()) {
        warn(txt::NaoEPossivelEncontrarODocumento);
        return;
    }
    // One document is watched at a time: the previous file and folder are dropped first.
    if (!editing_.isEmpty())
        watcher_.removePaths(watcher_.files() + watcher_.directories());
    editing_ = path;
    // The bytes at hand-off are the baseline edited compares against, so a folder change with no
    // content change reloads nothing.
    seen_ = bytesOf(path);
    watcher_.addPath(path);
    watcher_.addPath(QFileInfo(path).absolutePath());
    lumiro::ui::abreFicheiro(this, path);
}

void DocumentTemplatesWindow::edited()
{
    // asking_ blocks re-entry while the adopt question is open, since saves made during the dialog
    // still fire the watcher.
    if (editing_.isEmpty() || asking_)
        return;
    // A deleted file only refreshes the list; editing_ is kept, so a file recreated at the same
    // path is picked up again.
    if (!QFileInfo::exists(editing_)) {
        refreshFiles();
        return;
    }
    // A file replaced by a rename is watched again.
    if (!watcher_.files().contains(editing_))
        watcher_.addPath(editing_);
    const QByteArray now = bytesOf(editing_);
    if (now == seen_)
        return;
    seen_ = now;
    const QString name = QFileInfo(editing_).fileName();
    refreshFiles();
    if (name == chosen_)
        showDocument(chosen_);
    // Editing the kind's own document needs no question; any other saved document may be copied
    // over it.
    if (editing_ != templates_.path(kind_)) {
        asking_ = true;
        if (ask(session_.text(txt::PretendeQueSejaEsteDocumentoA))) {
            QString error;
            if (!templates_.adopt(name, kind_, &error))
                tell(session_.text(txt::NaoFoiPossivelCopiarODocumento)
                         .replace(QStringLiteral("<ficheiro>"), QDir::toNativeSeparators(templates_.placeOf(kind_))),
                     MessageKind::Error);
        }
        asking_ = false;
    }
    emit previewReloaded();
}

void DocumentTemplatesWindow::eliminar()
{
    if (chosen_.isEmpty())
        return;
    const QString name = chosen_;
    // A zero refusal allows the deletion; any other value is the text id of the reason.
    if (const int refusal = templates_.deletionRefusal(name)) {
        if (refusal == txt::EOUnicoDocumentoDisponivel)
            tell(name + QLatin1Char(' ') + session_.text(refusal));
        else
            warn(refusal);
        refreshFiles();
        return;
    }
    if (!ask(session_.text(txt::EliminarODocumento) + QLatin1Char(' ') + name + QLatin1Char('?'), true))
        return;
    if (!templates_.remove(name))
        tell(session_.text(txt::NaoFoiPossivelEliminarODocumento).replace(QStringLiteral("<ficheiro>"), name),
             MessageKind::Error);
    // The choice is cleared even when removal failed, which leaves the preview empty.
    chosen_.clear();
    refreshFiles();
    showDocument(QString());
}

} // namespace lumiro::correspondence::ui
