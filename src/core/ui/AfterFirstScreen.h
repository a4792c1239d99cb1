#pragma once

#include <QObject>

#include <functional>

namespace lumiro::ui {

// Work that waits until the window's next screen is painted: a list's first
// screen is shown before what it costs to read beside it (balances, totals).
// The work is posted below the priority of paint requests, so it runs once
// the screen is shown, whichever was posted first. Posting again replaces
// the work still waiting (it runs after the screen painted since), and
// cancel() drops it.
class AfterFirstScreen : public QObject {
    Q_OBJECT
public:
    explicit AfterFirstScreen(QObject* parent);

    void post(std::function<void()> work);
    void cancel();
    bool waiting() const { return bool(work_); }

protected:
    void customEvent(QEvent* event) override;

private:
    std::function<void()> work_;
    int posts_ = 0;
};

} // namespace lumiro::ui
