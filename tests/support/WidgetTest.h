#pragma once

#include "core/MessageKind.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/MessageBox.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <QWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace lumiro::test {

// Calls `seen` on each event of `type` that `watched` receives.
class EventSpy : public QObject {
public:
    EventSpy(QObject* watched, QEvent::Type type, std::function<void()> seen)
        : type_(type), seen_(std::move(seen))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type_)
            seen_();
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> seen_;
};

// Runs `act` once on the next window shown modally that `matches`, from that
// window's own event loop (the caller opens it with exec(), or shows it and
// then runs an event loop): the hook sees the window being shown, not a
// timer. A hook that no window met by the end of the test is dropped.
void whenModalWindow(std::function<bool(QWidget*)> matches, std::function<void(QWidget*)> act);
// Drops the hooks no window met (the tests' main, at the end of each test).
void dropModalHooks();

// The same for the next modal window of type T: for dialogs other than
// message boxes.
template <typename T>
void whenModal(std::function<void(T*)> act)
{
    whenModalWindow([](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
                    [act = std::move(act)](QWidget* w) { act(static_cast<T*>(w)); });
}

// Runs what is already pending, without waiting for anything: the events
// and queued calls posted so far, the window system's events, and the
// deferred deletion of closed windows.
inline void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs `act`, then the event loop until `sender` emits `signal` (not at all
// when `act` emitted it already), with no time limit: for what the program
// does after a delay of its own, such as a button's animated click.
template <typename Sender, typename Signal>
void runUntil(Sender* sender, Signal signal, const std::function<void()>& act)
{
    QEventLoop loop;
    bool emitted = false;
    const QMetaObject::Connection c = QObject::connect(sender, signal, &loop, [&] {
        emitted = true;
        loop.quit();
    });
    act();
    if (!emitted)
        loop.exec();
    QObject::disconnect(c);
}

// Runs the event loop until `w` is enabled, with no time limit: for what the
// program itself does after a delay of its own.
void whenEnabled(QWidget* w);

// Whether a shown window is exposed once the window system's events already
// sent are handled (the offscreen platform exposes a window as it shows).
inline bool exposed(QWidget* w)
{
    settle();
    return w->windowHandle() && w->windowHandle()->isExposed();
}

// Shows a window and makes it the active one at once (focus and the boxes'
// leave checks follow the active window), without waiting for the window
// system; true when it is.
inline bool activate(QWidget* w)
{
    w->show();
    QApplication::setActiveWindow(w);
    settle();
    return QApplication::activeWindow() == w->window();
}

// The message boxes of window tests. Every box of the program goes through
// this prompter (core/ui/MessageBox.h), installed by the tests' main: it
// answers the boxes a test armed, in order, at once and without an event
// loop; a box that nobody armed is shown as a Qt message box, as in the
// program. Armed answers left over when a test ends are dropped.
class TestPrompter : public ui::Prompter {
public:
    struct Answer {
        QString button;                                // its caption; empty: the first button
        std::function<void(const QString&)> record;   // receives the box's text
        std::function<void()> whileOpen;               // runs while the box is open, before the answer
    };
    struct Shown {
        QString text;
        MessageKind kind = MessageKind::Plain;
        QString title; // a title of its own; empty: the application's
        bool defaultNo = false; // a question whose default button is "Não"
    };

    void arm(Answer answer) { armed_.push_back(std::move(answer)); }
    int armed() const { return int(armed_.size()); }
    void disarm() { armed_.clear(); }
    void reset()
    {
        armed_.clear();
        shown_.clear();
    }
    // Every answered box since the test started.
    const std::vector<Shown>& shown() const { return shown_; }

    void show(QWidget* parent, const QString& text, MessageKind kind, int languageOffset) override
    {
        if (armed_.empty())
            return ui::qtPrompter().show(parent, text, kind, languageOffset);
        take(text, kind);
    }
    void showTitled(QWidget* parent, const QString& title, const QString& text, MessageKind kind,
                    int languageOffset) override
    {
        if (armed_.empty())
            return ui::qtPrompter().showTitled(parent, title, text, kind, languageOffset);
        take(text, kind);
        shown_.back().title = title;
    }
    bool ask(QWidget* parent, const QString& text, int languageOffset, bool defaultNo) override
    {
        if (armed_.empty())
            return ui::qtPrompter().ask(parent, text, languageOffset, defaultNo);
        const QString button = take(text, MessageKind::Question);
        shown_.back().defaultNo = defaultNo;
        // "Não" and any caption the box lacks (the box is closed) answer no.
        return button.isEmpty() || button == texto(txt::Sim, languageOffset);
    }
    bool okCancel(QWidget* parent, const QString& text, MessageKind kind, int languageOffset) override
    {
        if (armed_.empty())
            return ui::qtPrompter().okCancel(parent, text, kind, languageOffset);
        const QString button = take(text, kind);
        // "Cancelar" and any caption the box lacks (the box is closed) cancel.
        return button.isEmpty() || button == texto(txt::Ok, languageOffset);
    }
    int choose(QWidget* parent, const QString& title, const QString& prompt,
               const std::array<QString, 3>& captions) override
    {
        if (armed_.empty())
            return ui::qtPrompter().choose(parent, title, prompt, captions);
        const QString button = take(prompt, MessageKind::Question);
        for (int i = 0; i < 3; ++i)
            if (button == captions[std::size_t(i)])
                return i;
        return button.isEmpty() ? 0 : 2;
    }

private:
    QString take(const QString& text, MessageKind kind)
    {
        Answer a = std::move(armed_.front());
        armed_.pop_front();
        shown_.push_back({text, kind, QString()});
        if (a.record)
            a.record(text);
        if (a.whileOpen)
            a.whileOpen();
        return a.button;
    }

    std::deque<Answer> armed_;
    std::vector<Shown> shown_;
};

TestPrompter& prompter();

// Answers the next message boxes one after the other: records each text in
// `seen` and answers with the caption of the matching entry of `buttons`
// (the first button for an empty entry). `whileOpen` runs for each box while
// it is open, before the answer.
inline void answerMessageBoxes(QStringList* seen, const QStringList& buttons, std::function<void()> whileOpen = {})
{
    for (const QString& b : buttons)
        prompter().arm({b,
                        [seen](const QString& text) {
                            if (seen)
                                seen->append(text);
                        },
                        whileOpen});
}

template <typename T>
T* child(QWidget* parent, const char* name)
{
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        ADD_FAILURE() << "no child " << name;
    return w;
}

// Answers the next message box: records its text in `seen` and answers with
// the button captioned `button` (the first button when empty).
inline void answerNextMessageBox(QString* seen, const QString& button = QString())
{
    prompter().arm({button, [seen](const QString& text) {
                        if (seen)
                            *seen = text;
                    },
                    {}});
}

// Runs a command and answers the message boxes it shows (each with its
// first button); returns their texts.
inline QStringList answering(int boxes, const std::function<void()>& act)
{
    QStringList seen;
    answerMessageBoxes(&seen, QStringList(boxes, QString()));
    act();
    prompter().disarm();
    EXPECT_EQ(seen.size(), boxes) << "message boxes seen: " << seen.join(QStringLiteral(" | ")).toStdString();
    return seen;
}

// Clicks the push button `buttonName` of `window` and returns the text of the
// message box it shows (answered with its first button), empty when none.
inline QString clickReadingMessage(QWidget* window, const char* buttonName)
{
    QString seen;
    answerNextMessageBox(&seen);
    child<QPushButton>(window, buttonName)->click();
    prompter().disarm();
    return seen;
}

// Types into a line edit or an editable combo box (replacing its text) and
// leaves it with Enter, in an active window: a record moves on as with Tab.
inline void typeAndEnter(QWidget* box, const QString& text)
{
    if (QApplication::activeWindow() != box->window())
        QApplication::setActiveWindow(box->window());
    box->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(box))
        combo->lineEdit()->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// The toolbar command (action) of a window by its object name.
inline QAction* cmd(QWidget* w, const char* name)
{
    return w->findChild<QAction*>(QString::fromLatin1(name));
}

// Types `keys` key by key into an emptied box (a masked box from its first
// position), answering every message box the typing shows; returns their
// texts, in order.
inline QStringList typeKeys(QLineEdit* box, const QString& keys)
{
    if (QApplication::activeWindow() != box->window())
        QApplication::setActiveWindow(box->window());
    box->setFocus();
    box->setText(QString());
    box->setCursorPosition(0);
    QStringList seen;
    answerMessageBoxes(&seen, QStringList(int(keys.size()), QString()));
    QTest::keyClicks(box, keys);
    prompter().disarm();
    return seen;
}

// The digits after the decimal comma of a box's text.
inline int decimalsOf(const QString& text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    return comma < 0 ? 0 : int(text.trimmed().size() - comma - 1);
}

// The keys that a box of `decimals` decimals never takes whole: a thousands
// separator and decimals beyond any box's. Typed into `box` one after the
// other, each is refused at least once, always with `refusal`, and leaves
// the box with no more than its decimals.
inline void expectDecimalsKept(QLineEdit* box, int decimals, const QString& refusal)
{
    for (const char* typed : {"12.345,67", "1,234567", "0,00001"}) {
        const QStringList seen = typeKeys(box, QString::fromLatin1(typed));
        EXPECT_FALSE(seen.isEmpty()) << box->objectName().toStdString() << " " << typed;
        EXPECT_EQ(seen, QStringList(int(seen.size()), refusal)) << box->objectName().toStdString() << " " << typed;
        EXPECT_LE(decimalsOf(box->displayText().remove(QLatin1Char('_'))), decimals)
            << box->objectName().toStdString() << " " << typed << ": " << box->displayText().toStdString();
    }
}

} // namespace lumiro::test
