/*
 * Notice widget shown over a busy window. iniciaForm disables the caller, remembers its activation
 * and focus, centres the notice on the caller's top-level window and pushes the wait cursor;
 * unload undoes each of these steps. The loaded_ flag pairs each pushed cursor with exactly one
 * restore, and the destructor unloads as well. Pause unloads a shown notice, then shows it again
 * over the same caller when it ends, provided both still exist.
 */
#include "FrmInforma.h"

#include "core/TextIds.h"
#include "core/Texts.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWindow>

namespace lumiro::ui {

FrmInforma::FrmInforma(int languageOffset)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("FrmInforma"));
    // A notice: it never takes the keyboard from its window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    message_ = new QLabel(texto(txt::PorFavorAguarde_11738, languageOffset) + QLatin1Char('\n')
                              + texto(txt::ProcessandoInformacao, languageOffset),
                          this);
    message_->setObjectName(QStringLiteral("Message"));
    message_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(message_);
    setAutoFillBackground(true);
}

FrmInforma::~FrmInforma()
{
    unload();
}

QString FrmInforma::message() const
{
    return message_->text();
}

void FrmInforma::iniciaForm(QWidget* caller)
{
    // A repeated call unloads first, so the cursor is never pushed twice.
    if (loaded_)
        unload();
    caller_ = caller;
    if (caller) {
        QWidget* top = caller->window();
        // Disabling the window takes its activation and its focus: both are
        // given back when the notice goes.
        wasActive_ = top->isActiveWindow();
        focus_ = top->focusWidget();
        caller->setEnabled(false);
        // The size is settled before centring. For example, a 200x80 notice has rect().center() at
        // (99,39), so over a window centred at (500,400) it moves to (401,361).
        adjustSize();
        move(top->geometry().center() - rect().center());
        // Over its own window, not over every window of the desktop.
        winId();
        if (windowHandle() && top->windowHandle())
            windowHandle()->setTransientParent(top->windowHandle());
    }
    loaded_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    show();
    raise();
}

void FrmInforma::unload()
{
    if (!loaded_)
        return;
    loaded_ = false;
    hide();
    if (caller_) {
        caller_->setEnabled(true);
        QWidget* top = caller_->window();
        top->raise();
        if (wasActive_ && !QApplication::activeWindow())
            QApplication::setActiveWindow(top);
        else
            top->activateWindow();
        // The focus goes back only while no other widget holds it, and only to a remembered widget
        // that still exists and is enabled.
        if (focus_ && focus_->isEnabled() && !QApplication::focusWidget())
            focus_->setFocus();
    }
    caller_.clear();
    focus_.clear();
    QApplication::restoreOverrideCursor();
}

FrmInforma::Pause::Pause(FrmInforma* notice)
{
    if (!notice || !notice->isLoaded())
        return;
    notice_ = notice;
    caller_ = notice->caller_;
    notice->unload();
}

FrmInforma::Pause::~Pause()
{
    if (notice_ && caller_)
        notice_->iniciaForm(caller_);
}

} // namespace lumiro::ui
