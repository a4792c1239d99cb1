#pragma once

#include "core/Session.h"
#include "shell/InstanceLock.h"
#include "shell/StartupSequence.h"

#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QWidget;

namespace lumiro::shell::ui {

// From the program's start to a logged-in user: the start-up window, one
// program per machine and user, the databases through the start-up
// sequence, the administrator's first password and the login. Holds the
// instance lock for as long as it lives.
class StartupFlow {
public:
    struct Hooks {
        // Removes a lock of the workstation's work database left by a
        // program that ended without releasing it.
        std::function<void(const InstallSettings&)> clearStaleWorkTableLock;
        StartupSequence::Hooks sequence;
    };

    StartupFlow(Session& session, Hooks hooks = {});
    ~StartupFlow();

    // True when a user is logged in and the main window may open; false when
    // the program must end (its message has been shown; the databases are
    // closed).
    bool run();
    // After run() returned false: true when the program refused the start
    // (another instance, databases that cannot be opened), false when the
    // user left the first password or the login.
    bool refused() const { return refused_; }

    // The pause after a failed login (tests shorten it).
    void setLoginFailureDelay(int ms) { loginDelayMs_ = ms; }

private:
    void step(int textId);

    Session& session_;
    Hooks hooks_;
    InstanceLock lock_;
    std::unique_ptr<QWidget> splash_;
    QLabel* message_ = nullptr;
    int loginDelayMs_ = 1000;
    bool refused_ = false;
};

} // namespace lumiro::shell::ui
