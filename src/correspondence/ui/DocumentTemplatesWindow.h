#pragma once

#include "core/ui/WorkWindow.h"
#include "correspondence/DocumentTemplates.h"

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QString>

class QListWidget;
class QPlainTextEdit;
class QTabWidget;

namespace lumiro::correspondence::ui {

// "frmCorrespondencia": the text documents of the correspondence. Its
// request's mode says which kind it opens for: "circular" (tab 0, the
// declaration's tab disabled) or "declaracao" (tab 1, the circular's
// disabled). The documents of the templates folder are listed; the one
// chosen is shown read-only on the current tab. "Alterar" hands it to the
// desktop's application and watches it: each time it is saved the preview
// reloads and, when it is not the kind's document, the user is asked
// whether it is to be the document printed, which copies it over the
// kind's. "Eliminar" deletes a document of the folder, never the program's
// three nor the last one.
class DocumentTemplatesWindow : public lumiro::ui::WorkWindow {
    Q_OBJECT
public:
    DocumentTemplatesWindow(Session& session, DocumentKind kind, QWidget* parent = nullptr);
    ~DocumentTemplatesWindow() override;

    QTabWidget* pasta() const { return pasta_; }
    QListWidget* files() const { return files_; }
    QPlainTextEdit* preview(DocumentKind kind) const;
    // The document chosen; empty when none is.
    QString chosen() const { return chosen_; }

    // A click on a document of the list.
    void choose(const QString& name);
    void alterar();
    void eliminar();

signals:
    // The preview was loaded again from the edited document.
    void previewReloaded();

private:
    void refreshFiles();
    void showDocument(const QString& name);
    void edited();

    DocumentTemplates templates_;
    const DocumentKind kind_;
    QTabWidget* pasta_ = nullptr;
    QPlainTextEdit* previews_[2] = {};
    QListWidget* files_ = nullptr;
    QString chosen_;
    // The document handed to the desktop, and its bytes as last handled.
    QString editing_;
    QByteArray seen_;
    QFileSystemWatcher watcher_;
    bool asking_ = false;
};

} // namespace lumiro::correspondence::ui
