#pragma once

#include "core/Session.h"
#include "core/ui/WindowRegistry.h"
#include "shell/MenuCommands.h"

#include <QDate>
#include <QHash>
#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QListWidget;
class QPrinter;

namespace lumiro::shell::ui {

// The frame of the running program: the menu bar, the side bar of
// shortcuts, the status bar with the user and the managing company, and the
// background picture. Working windows are top-level windows over it, opened
// through the window registry.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    struct Hooks {
        // Empties the report work tables of this workstation.
        std::function<void(Session&)> emptyWorkTables;
    };

    MainWindow(Session& session, lumiro::ui::WindowRegistry& registry, Hooks hooks = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    // What the window offers once it is shown: today's agenda tasks and the
    // warning about budget headings that share a name.
    void greet(const QDate& today);

    // Runs a menu command by its name (menu, side bar and shortcuts call it).
    void runCommand(const QString& id);

    QAction* action(const QString& id) const { return actions_.value(id); }
    QListWidget* sideBar() const { return sideBar_; }

signals:
    // The user leaves the program; the owner closes the databases and ends.
    void exitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildSideBar();
    void buildStatusBar();
    void loadBackground();
    void showWarnings(const QStringList& warnings);
    void openWindow(const MenuEntry& command);
    void choosePrinter();
    void startCalculator();

    Session& session_;
    lumiro::ui::WindowRegistry& registry_;
    Hooks hooks_;
    QHash<QString, QAction*> actions_;
    QListWidget* sideBar_ = nullptr;
    QLabel* userPanel_ = nullptr;
    QLabel* companyPanel_ = nullptr;
    QLabel* background_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    bool leaving_ = false;
};

} // namespace lumiro::shell::ui
