/*
 * Opens a grid's record window one at a time: open() refreshes the grid, puts it back on the
 * current key, builds the record through Setup::create and ties its saved, removed and closed
 * signals to refreshes. While the record lives, a second open does nothing and the owner's close
 * is refused; its closing runs recordClosed(), which re-enables the owner, refreshes and picks the
 * current row by Reselect.
 */
#include "RecordOpener.h"

#include "core/Rights.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"

#include <QCloseEvent>
#include <QWindow>

namespace lumiro::ui {

bool consultAllowed(QWidget* parent, Session& session, const QString& rightsKey)
{
    QStringList warnings;
    const int allowed = rights::permissaoConsulta(session, rightsKey, &warnings);
    for (const QString& w : warnings)
        mostraMensagem(parent, w, MessageKind::Warning, session.languageOffset);
    // Only a result of exactly 1 grants; each warning is shown first, whatever the result.
    return allowed == 1;
}

void keepAbove(QWidget* window, QWidget* owner)
{
    if (window->parentWidget() || !owner)
        return;
    QWidget* ownerWindow = owner->window();
    // Both windows exist on the window system before they are tied.
    window->winId();
    ownerWindow->winId();
    if (window->windowHandle() && ownerWindow->windowHandle())
        window->windowHandle()->setTransientParent(ownerWindow->windowHandle());
}

RecordOpener::RecordOpener(QWidget* owner, Session& session, Setup setup)
    : QObject(owner)
    , owner_(owner)
    , session_(session)
    , setup_(std::move(setup))
{
}

RecordOpener::~RecordOpener()
{
    // The record deletes itself on close and the guarded pointer empties then, so only a record
    // still open is deleted here.
    if (record_)
        delete record_.data();
}

bool RecordOpener::refusesClose(QCloseEvent* event)
{
    if (!record_)
        return false;
    event->ignore();
    record_->raise();
    return true;
}

void RecordOpener::open(records::Mode mode)
{
    if (record_)
        return;
    DataGrid* grid = setup_.grid;
    // The key and row are taken before the refresh, which may refill or reorder the grid.
    const QString key = grid->currentKey();
    if (mode != records::Mode::Insert && key.isEmpty())
        return;
    const int row = grid->currentRow();
    // The record browses what the grid's query finds now.
    if (setup_.refresh)
        setup_.refresh();
    if (!key.isEmpty()) {
        // A list read block by block reads on up to the row it was on.
        grid->gridModel()->readTo(row);
        // Back on the same key after the refresh; a negative row from rowOfKey is clamped to the
        // first row.
        grid->selectRow(std::max(0, grid->rowOfKey(key)));
    }
    const bool created = runAction(owner_, session_, setup_.openLocation, [&] {
        QStringList keys;
        if (setup_.keys)
            keys = setup_.keys();
        else
            for (int r = 0; r < grid->rowCount(); ++r)
                keys << grid->keyAt(r);
        record_ = setup_.create(mode, keys, key);
    });
    // A failure reported by runAction or a null record opens nothing.
    if (!created || !record_)
        return;
    record_->setAttribute(Qt::WA_DeleteOnClose, true);
    keepAbove(record_, owner_);
    if (setup_.modal)
        record_->setWindowModality(Qt::ApplicationModal);
    // Cleared so a SavedRow reselect never uses a key saved by an earlier record.
    lastSaved_.clear();
    connect(record_, &RecordWindow::saved, this, [this](const QString& saved) {
        lastSaved_ = saved;
        if (setup_.refresh)
            setup_.refresh();
    });
    connect(record_, &RecordWindow::removed, this, [this] {
        if (setup_.refresh)
            setup_.refresh();
    });
    const bool inserting = mode == records::Mode::Insert;
    // Whether it inserted and the row it opened on are fixed now, for the reselect once it closes.
    connect(record_, &RecordWindow::closed, this, [this, inserting, row] { recordClosed(inserting, row); });
    if (setup_.disablesOwner)
        owner_->setEnabled(false);
    record_->show();
    record_->raise();
    record_->activateWindow();
}

void RecordOpener::consult(int row)
{
    if (setup_.grid->keyAt(row).isEmpty())
        return;
    if (!setup_.consultKey.isEmpty() && !consultAllowed(owner_, session_, setup_.consultKey))
        return;
    setup_.grid->selectRow(row);
    open(records::Mode::Consult);
}

void RecordOpener::recordClosed(bool inserting, int row)
{
    if (setup_.disablesOwner)
        owner_->setEnabled(true);
    if (setup_.refresh)
        setup_.refresh();
    DataGrid* grid = setup_.grid;
    if (setup_.reselect != Reselect::KeepRow && grid->rowCount() > 0) {
        // Example with Standard: a record opened on row 5 to alter selects row 5 again; after
        // inserting it selects row 0, or with SavedRow the row of the key last saved.
        if (!inserting)
            grid->selectRow(std::max(row, 0));
        else if (setup_.reselect == Reselect::SavedRow && !lastSaved_.isEmpty())
            grid->selectRow(std::max(0, grid->rowOfKey(lastSaved_)));
        else
            grid->selectRow(0);
    }
    if (setup_.closed)
        setup_.closed();
}

} // namespace lumiro::ui
