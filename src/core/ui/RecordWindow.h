#pragma once

#include "core/Records.h"
#include "core/Session.h"

#include <QStringList>
#include <QWidget>

#include <vector>

class QAction;
class QTabWidget;
class QToolBar;

namespace lumiro::ui {

// Asks the question of `action` when the settings row's option for it is
// on; true to go on (also when nothing was asked). `questionText` replaces
// the standard question of the action; a deletion defaults to "Não".
// Throws db::DbError when the settings row cannot be read.
bool confirms(QWidget* parent, Session& session, records::Confirmation action, int questionText = 0);

// The frame of every record window: its mode, the browsing toolbar
// `Navegacao` (first, previous, next, last over the keys its list shows) and
// the record toolbar `Manutencao`. A subclass shows a key (showKey) and
// clears its form (clearForm); browsing clears, moves, shows the row and
// then gives the end-of-list warning. Enter acts as Tab, except in a
// multi-line box. The window tells its list when it closes.
class RecordWindow : public QWidget {
    Q_OBJECT
public:
    RecordWindow(Session& session, records::Mode mode, QWidget* parent = nullptr);

    records::Mode mode() const { return mode_; }
    records::Browser& browser() { return browser_; }

    // Browsing commands (also run by the toolbar).
    void browseFirst();
    void browsePrevious();
    void browseNext();
    void browseLast();

    QToolBar* navigation() const { return navigation_; }
    QToolBar* maintenance() const { return maintenance_; }
    QAction* command(int index) const;

signals:
    void closed();

protected:
    // Adds the record toolbar's commands (captions padded, object names).
    void addCommands(const QStringList& captions, const QStringList& objectNames);
    void setMode(records::Mode mode) { mode_ = mode; }
    // Some records warn "Primeiro registo!" rather than "Primeiro registo".
    void setFirstRowWarningSuffix(const QString& suffix) { firstRowSuffix_ = suffix; }

    // Shows the row of a key; false when it no longer exists.
    virtual bool showKey(const QString& key) = 0;
    virtual void clearForm() = 0;
    // Cancels the edit after the settings row's confirmation (`questionText`
    // replaces the standard question when not 0): the form is cleared and,
    // while altering, the current record shown again. False when the user
    // declined. Failures reach the caller.
    bool cancelEdit(int questionText = 0);
    // Called as a browsing command starts, before the form is cleared (a
    // record that shows browsed rows read-only disables its fields here).
    virtual void beforeBrowsing() {}

    // Focus entering `w` brings tab `index` of `tabs` to the front.
    static void bringsTabForward(QWidget* w, QTabWidget* tabs, int index);

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    Session& session_;

private:
    void browse(records::Browser::Move (records::Browser::*move)());

    records::Mode mode_;
    records::Browser browser_;
    QString firstRowSuffix_;
    QToolBar* navigation_ = nullptr;
    QToolBar* maintenance_ = nullptr;
    std::vector<QAction*> commands_;
};

} // namespace lumiro::ui
