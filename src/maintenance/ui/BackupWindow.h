#pragma once

#include "maintenance/Backup.h"

#include "core/ui/WorkWindow.h"

#include <QDate>

#include <functional>

class QLineEdit;
class QRadioButton;

namespace lumiro::maintenance::ui {

// "frmBackup": a backup of the databases to a pair of files the user chooses,
// or the restore of such a pair. Opened from the menu ("menu") with both
// operations, or from the exit dialog ("sair") with the restore disabled;
// there its "resultado" is true once the backup was made, and the program
// then ends. "Localizar ..." asks for the main copy with the file dialog
// until a name fits (the accounts copy's name follows from it); "Iniciar"
// runs the chosen operation under the notice and tells its outcome; after a
// success the window closes, after a failure it stays open. A restore waits
// until the program's other windows are closed: it replaces the databases
// they work on; and once the pair chosen has passed its checks it asks
// (default "Não"), naming the copy and when it was made, before anything is
// replaced.
class BackupWindow : public lumiro::ui::WorkWindow {
    Q_OBJECT
public:
    // The file dialog: the chosen file, or an empty text when cancelled.
    // Tests put their own in its place.
    using FileChooser = std::function<QString(QWidget* window, const QString& title, const QString& proposed,
                                              bool mustExist)>;

    BackupWindow(Session& session, bool fromExitDialog, QWidget* parent = nullptr);

    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
    void setToday(const QDate& today) { today_ = today; }
    // Named moments of the operation (tests make it fail there).
    void setSteps(Steps steps) { steps_ = std::move(steps); }

    QRadioButton* backupOption() const { return backup_; }
    QRadioButton* restoreOption() const { return restore_; }
    QLineEdit* pathBox() const { return caminho_; }
    QLineEdit* accountsPathBox() const { return caminhoContas_; }

    // "Localizar ...".
    void localizar();
    // "Iniciar".
    void iniciar();

private:
    QString choose(const QString& proposed, bool mustExist);
    CopyChoice choice(const QString& path) const;

    bool fromExitDialog_;
    QRadioButton* backup_ = nullptr;
    QRadioButton* restore_ = nullptr;
    QLineEdit* caminho_ = nullptr;
    QLineEdit* caminhoContas_ = nullptr;
    QLabel* aguarde_ = nullptr;
    QString lastFolder_;
    QDate today_;
    FileChooser chooser_;
    Steps steps_;
};

} // namespace lumiro::maintenance::ui
