/*
 * Builds the common record window: navigation and maintenance commands, a browser over the keys it
 * was opened with, and the save, delete and cancel steps that call the record hooks (showKey,
 * clearForm, newRecord, checkSave, writeRecord, removeRecord). A mode's rules, or the extra
 * mode's, decide what is editable, browsed, saved and deleted; applyMode and updateEnabling apply
 * them to commands and bound boxes. The leave checks and the Enter handling share the checking_
 * and refused_ flags so that a refusal keeps the focus on its box.
 */
#include "RecordWindow.h"

#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/Leaving.h"
#include "core/ui/MessageBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/Picker.h"
#include "core/ui/Toolbars.h"
#include "core/ui/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>

#include <utility>

namespace lumiro::ui {

namespace {

// Brings a tab forward when the watched widget gets the focus. While the
// user changes the tab, the page he leaves hides and Qt moves the focus on
// before the new page shows (the tab bar is already on the new tab, the
// pages are not): that focus is no reason to go back.
class TabOnFocus : public QObject {
public:
    TabOnFocus(QObject* parent, QTabWidget* tabs, int index)
        : QObject(parent)
        , tabs_(tabs)
        , index_(index)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The focus coming back with its window (a dialog over it closed, the
        // user back from another window) leaves the tab the user is on.
        if (event->type() == QEvent::FocusIn && tabs_ && tabs_->widget(tabs_->currentIndex()) == tabs_->currentWidget()) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                tabs_->setCurrentIndex(index_);
        }
        // The event is never consumed: the box still gets its focus.
        return QObject::eventFilter(watched, event);
    }

private:
    QTabWidget* tabs_;
    int index_;
};

// Sets a flag for the length of a scope.
class Raised {
public:
    // The earlier value is restored rather than false, so nested scopes leave the flag raised
    // until the outermost one ends.
    explicit Raised(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~Raised() { flag_ = before_; }

private:
    bool& flag_;
    bool before_;
};

} // namespace

bool confirms(QWidget* parent, Session& session, records::Confirmation action, int questionText, int secondLine,
              bool defaultNo)
{
    // With confirmations off in the setup row every action goes on without a question.
    if (!records::asksConfirmation(SetupRow::read(session.db()), action))
        return true;
    // A question text of 0 takes the action's standard question; a second line, when given, goes
    // under it.
    const int question = questionText != 0 ? questionText : records::confirmationQuestion(action);
    QString text = session.text(question);
    if (secondLine != 0)
        text += QLatin1Char('\n') + session.text(secondLine);
    // A deletion always makes "Não" the default button, whatever defaultNo says.
    return pergunta(parent, text, session.languageOffset, defaultNo || action == records::Confirmation::Delete);
}

RecordWindow::RecordWindow(Session& session, records::Mode mode, Setup setup, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , session_(session)
    , setup_(std::move(setup))
    , mode_(mode)
{
    setObjectName(setup_.objectName);
    if (setup_.captionText != 0)
        setWindowTitle(session.text(setup_.captionText));
    navigation_ = new QToolBar(this);
    navigation_->setObjectName(QStringLiteral("Navegacao"));
    const struct {
        const char* name;
        QString tip;
        QStyle::StandardPixmap icon;
        void (RecordWindow::*slot)();
    } moves[] = {
        {"Primeiro", session.text(txt::PrimeiroRegisto), QStyle::SP_MediaSkipBackward, &RecordWindow::browseFirst},
        {"Anterior", session.text(txt::RegistoAnterior), QStyle::SP_MediaSeekBackward, &RecordWindow::browsePrevious},
        {"Seguinte", session.text(txt::RegistoSeguinte), QStyle::SP_MediaSeekForward, &RecordWindow::browseNext},
        {"Ultimo", session.text(txt::UltimoRegisto_12885), QStyle::SP_MediaSkipForward, &RecordWindow::browseLast},
    };
    for (const auto& m : moves) {
        QAction* a = navigation_->addAction(style()->standardIcon(m.icon), QString());
        a->setObjectName(QString::fromLatin1(m.name));
        a->setToolTip(m.tip);
        connect(a, &QAction::triggered, this, m.slot);
    }
    maintenance_ = new QToolBar(this);
    maintenance_->setObjectName(QStringLiteral("Manutencao"));
    // Indexed by Command from Save to Clear, so its order must stay save, remove, cancel.
    void (RecordWindow::*const steps[])() = {&RecordWindow::save, &RecordWindow::remove, &RecordWindow::cancel};
    if (setup_.shape == Shape::Toolbar) {
        const int saveCaption = setup_.saveCaption != 0 ? setup_.saveCaption : int(txt::Gravar);
        // Commands are made as save, delete, clear and then the setup's extra commands, so the
        // extras follow the three standard indexes.
        commands_ = addCommands(maintenance_,
                                QStringList{session.text(saveCaption), session.text(txt::Eliminar),
                                            session.text(txt::Limpar)}
                                    + setup_.extraCommands,
                                QStringList{setup_.saveName.isEmpty() ? QStringLiteral("Gravar") : setup_.saveName,
                                            QStringLiteral("Eliminar"), QStringLiteral("Limpar")}
                                    + setup_.extraCommandNames);
        const int tips[] = {saveCaption, txt::Eliminar, txt::Cancelar};
        for (int c = Save; c <= Clear; ++c) {
            commands_[std::size_t(c)]->setToolTip(session.text(tips[c]));
            connect(commands_[std::size_t(c)], &QAction::triggered, this, steps[c]);
        }
        // The toolbar shape ends here: no buttons and no exit button are made.
        return;
    }
    maintenance_->hide();
    const auto button = [this](int caption, const char* name) {
        auto* b = new QPushButton(QStringLiteral("&") + session_.text(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // With autoDefault off a box's Enter never presses a button by itself; keyPressEvent
        // decides what Enter does.
        b->setAutoDefault(false);
        return b;
    };
    buttons_[Save] = button(txt::Gravar, "btnGravar");
    buttons_[Delete] = button(txt::Eliminar, "btnEliminar");
    // Without cancelButton the clear slot stays null, and the connect loop and commandRow skip it.
    if (setup_.cancelButton)
        buttons_[Clear] = button(txt::Cancelar, "btnCancelar");
    exit_ = button(txt::Sair, "btnSair");
    for (int c = Save; c <= Clear; ++c)
        if (buttons_[std::size_t(c)])
            connect(buttons_[std::size_t(c)], &QPushButton::clicked, this, steps[c]);
    connect(exit_, &QPushButton::clicked, this, &QWidget::close);
}

QAction* RecordWindow::command(int index) const
{
    return index >= 0 && index < int(commands_.size()) ? commands_[std::size_t(index)] : nullptr;
}

QPushButton* RecordWindow::button(Command c) const
{
    return buttons_[std::size_t(c)];
}

QBoxLayout* RecordWindow::commandRow()
{
    auto* row = new QHBoxLayout;
    row->addWidget(navigation_);
    // The toolbar shape keeps both toolbars on the left; the button shape pushes its buttons to
    // the right.
    if (setup_.shape == Shape::Toolbar) {
        row->addWidget(maintenance_);
        row->addStretch(1);
        return row;
    }
    row->addStretch(1);
    for (QPushButton* b : {buttons_[Save], buttons_[Delete], buttons_[Clear], exit_})
        if (b)
            row->addWidget(b);
    return row;
}

void RecordWindow::start(const QStringList& keys, const QString& key)
{
    // A name box that completes what is typed takes the completion with the
    // Enter that checks it and moves on.
    for (QComboBox* box : findChildren<QComboBox*>())
        enterTakesCompletion(box);
    // The browser gets the keys before the row is looked up, so moveTo can find it.
    browser_.setKeys(keys);
    run(setup_.openLocation, [&] {
        if (mode_ == records::Mode::Insert) {
            newRecord();
            return;
        }
        // An empty list with a text of its own shows a cleared form and that warning instead of
        // looking up the key.
        if (keys.isEmpty() && setup_.emptyListText != 0) {
            clearForm();
            warn(setup_.emptyListText);
            return;
        }
        // The key is shown only when the browser holds it and the record reads it; otherwise the
        // missing text is warned, or without one the browser goes to its last key, and the form is
        // cleared.
        if (browser_.moveTo(key.trimmed()) && showKey(key))
            return;
        if (setup_.missingText != 0)
            warn(setup_.missingText);
        else
            browser_.last();
        clearForm();
    });
    // The mode is applied after the form is filled, so its locks act on the boxes just shown.
    applyMode();
}

void RecordWindow::setMode(records::Mode mode)
{
    mode_ = mode;
}

void RecordWindow::enterExtraMode(records::Mode mode)
{
    mode_ = mode;
    // The extra rules apply only when the setup defines an extra mode; rules() then reads them
    // instead of the mode's own.
    extra_ = setup_.extraMode.has_value();
}

records::ModeRules RecordWindow::rules() const
{
    return extra_ ? setup_.extraMode->rules : records::rulesOf(mode_);
}

void RecordWindow::setEditable(bool on)
{
    editable_ = on;
    updateEnabling();
}

void RecordWindow::applyMode()
{
    const records::ModeRules rules = this->rules();
    editable_ = rules.editable;
    // The caption comes from the extra mode or from modeCaptions at the mode's index; 0 keeps the
    // title as it is.
    const int caption = extra_ ? setup_.extraMode->caption : setup_.modeCaptions[std::size_t(mode_)];
    if (caption != 0)
        setWindowTitle(session_.text(caption));
    navigation_->setVisible(setup_.browsing && rules.browse);
    if (keyBox_)
        keyBox_->setReadOnly(!rules.keyEditable);
    updateEnabling();
}

void RecordWindow::updateEnabling()
{
    const records::ModeRules rules = this->rules();
    // A mode that saves fields it does not unlock saves while they stay
    // locked; in the others the save follows the fields.
    const bool saves = rules.save && (editable_ || !rules.editable);
    if (setup_.shape == Shape::Toolbar) {
        command(Save)->setEnabled(saves);
        command(Delete)->setEnabled(rules.remove);
        command(Clear)->setEnabled(rules.clear && editable_);
    } else {
        // In the button shape save and delete are hidden rather than disabled.
        buttons_[Save]->setVisible(saves);
        buttons_[Delete]->setVisible(rules.remove);
    }
    // The window's own locks run before the key box is enabled again, so they cannot leave the key
    // box disabled.
    applyEnabling();
    // The key stays readable in every mode; only inserting unlocks it.
    if (keyBox_)
        keyBox_->setEnabled(true);
}

void RecordWindow::applyEnabling()
{
    // Every bound box follows editable_ alone; a window with locks of its own replaces this.
    for (const Binding& b : std::as_const(bindings_))
        b.box->setEnabled(editable_);
}

bool RecordWindow::run(const QString& location, const std::function<void()>& action)
{
    return runAction(this, session_, location, action);
}

std::int64_t RecordWindow::pickInto(WindowRegistry* registry, NamedCombo* box, const QString& list,
                                    const QString& location, const std::function<void()>& refill,
                                    const QString& preset)
{
    // Without a registry or a registered list nothing opens and 0 comes back.
    if (!registry || !registry->has(list))
        return 0;
    const PickerResult chosen = registry->pick(list, session_, this, preset);
    std::int64_t key = 0;
    run(location, [&] {
        // The list is refilled before the choice is set, so a row added in the picker is in the
        // combo when setChoice looks it up.
        refill();
        // A key that reads as 0 (empty or not a number) leaves the box as it was and returns 0.
        if (chosen.chosen() && chosen.key.toLongLong() != 0) {
            key = chosen.key.toLongLong();
            box->setChoice(key, chosen.name);
        }
    });
    box->setFocus();
    return key;
}

void RecordWindow::browse(records::Browser::Move (records::Browser::*move)())
{
    run(setup_.browseLocation, [&] {
        if (setup_.browsingShowsReadOnly)
            editable_ = false;
        if (setup_.browsedCaption != 0)
            setWindowTitle(session_.text(setup_.browsedCaption));
        beforeBrowsing();
        // The form is cleared before the move, so a move with no key leaves an empty form; a key
        // the record cannot read clears it again.
        clearForm();
        const records::Browser::Move m = (browser_.*move)();
        if (m.key && !showKey(*m.key))
            clearForm();
        updateEnabling();
        if (m.warningText != 0) {
            const QString suffix = m.warningText == txt::PrimeiroRegisto ? setup_.firstRowSuffix : QString();
            mostraMensagem(this, session_.text(m.warningText) + suffix, MessageKind::Warning, session_.languageOffset);
        }
    });
}

void RecordWindow::browseFirst() { browse(&records::Browser::first); }
void RecordWindow::browsePrevious() { browse(&records::Browser::previous); }
void RecordWindow::browseNext() { browse(&records::Browser::next); }
void RecordWindow::browseLast() { browse(&records::Browser::last); }

void RecordWindow::bindBox(int field, QWidget* box, int tab)
{
    // A second binding of the same field replaces the first.
    bindings_.insert(field, {box, tab});
    // A tabbed box brings its tab forward only when tabs_ was set before it was bound.
    if (tab >= 0 && tabs_)
        bringsTabForward(box, tabs_, tab);
}

void RecordWindow::warn(int textId)
{
    mostraMensagem(this, session_, textId, MessageKind::Warning);
}

void RecordWindow::inform(int textId)
{
    mostraMensagem(this, session_, textId, MessageKind::Information);
}

bool RecordWindow::refuse(const records::Refusal& refusal)
{
    if (!refusal)
        return false;
    // checking_ stays raised while the message box is open and the focus moves to the field, so
    // other boxes' leave checks do not fire on that focus change.
    const Raised guard(checking_);
    mostraMensagem(this, refusal.message.isEmpty() ? session_.text(refusal.textId) : refusal.message, refusal.kind,
                   session_.languageOffset);
    focusField(refusal.field);
    return true;
}

void RecordWindow::focusField(int field)
{
    const Binding b = bindings_.value(field);
    if (!b.box)
        return;
    if (tabs_ && b.tab >= 0)
        tabs_->setCurrentIndex(b.tab);
    focusBox(b.box);
    // A box left with Enter is refused before the window would move on as
    // with Tab: the focus stays on the box.
    refused_ = true;
    // The queued reset runs after the event being handled, so the Enter press that caused the
    // refusal sees it and a later one does not.
    QMetaObject::invokeMethod(this, [this] { refused_ = false; }, Qt::QueuedConnection);
}

void RecordWindow::onLeave(QLineEdit* box, const QString& location, std::function<records::Refusal()> check)
{
    ui::onEdited(box, [this, box, location, check = std::move(check)] {
        if (checking_ || box->isReadOnly())
            return;
        run(location, [&] { refuse(check()); });
    });
}

void RecordWindow::onLeaveCorrecting(QLineEdit* box, const QString& location,
                                     std::function<records::Refusal(QString&)> check)
{
    onLeave(box, location, [box, check = std::move(check)] {
        QString text = box->text();
        // The check may correct the text; the corrected text is written back even when it refuses.
        const records::Refusal r = check(text);
        box->setText(text);
        return r;
    });
}

void RecordWindow::onEnter(QWidget* box, std::function<void()> action)
{
    onEnterKey(box, std::move(action));
}

void RecordWindow::focusHome()
{
    if (QWidget* box = bindings_.value(home_).box; box && box->isEnabled())
        box->setFocus();
}

bool RecordWindow::reportsFailure(const records::Result& result, bool deleting)
{
    switch (result.outcome) {
    case records::Result::Outcome::Done:
        return false;
    case records::Result::Outcome::Missing:
        warn(result.refusal.textId);
        return true;
    case records::Result::Outcome::Refused:
        break;
    }
    // A refusal the record told already (its questions and messages shown as
    // the write went): only its box is left to focus.
    if (!result.refusal) {
        focusField(result.refusal.field);
        return true;
    }
    // A refused save is shown and focused through refuse(); a refused deletion shows the deletion
    // text with the setup's ending and suffix.
    if (!deleting)
        return refuse(result.refusal);
    mostraMensagem(this,
                   records::deletionRefusalText(result.refusal.textId, session_.languageOffset, setup_.deletionEnding)
                       + setup_.deletionSuffix,
                   MessageKind::Warning, session_.languageOffset);
    return true;
}

void RecordWindow::save()
{
    run(setup_.saveLocation, [this] {
        // Steps in order: the record's check, the window's hook before saving, the confirmation,
        // the hook after confirming, the write; any refusal or "Não" stops before writing.
        if (refuse(checkSave()) || !asksBeforeSaving())
            return;
        const bool inserting = mode_ == records::Mode::Insert;
        const AlterQuestion alter = alterQuestion();
        // With confirmations off in the setup nothing is asked; an extra mode asks its own
        // question; otherwise the insert or alter question is asked, the alter one possibly
        // defaulting to "Não".
        const bool asked = !setup_.asksConfirmations ? true
                           : extra_ ? confirms(this, session_, setup_.extraMode->confirmation, setup_.extraMode->question)
                                  : confirms(this, session_,
                                             inserting ? records::Confirmation::Insert : records::Confirmation::Alter,
                                             inserting ? setup_.insertQuestion : alter.text, 0,
                                             !inserting && alter.defaultsNo);
        if (!asked || !asksAfterConfirming())
            return;
        const records::Result result = writeRecord();
        if (reportsFailure(result, false))
            return;
        if (setup_.savedText != 0)
            inform(setup_.savedText);
        // saved goes out before afterSave, so an opener refreshes its grid before this window
        // closes or clears.
        emit saved(result.key);
        afterSave(result);
    });
}

void RecordWindow::afterSave(const records::Result&)
{
    // A save that does not insert closes the window; an insert leaves it open on a fresh form for
    // the next row.
    if (mode_ != records::Mode::Insert) {
        close();
        return;
    }
    newRecord();
    updateEnabling();
    focusHome();
}

void RecordWindow::remove()
{
    run(setup_.removeLocation, [this] {
        // A check refusal or a "Não" stops the deletion before removeRecord runs.
        if (refuse(checkRemove())
            || (setup_.asksConfirmations
                && !confirms(this, session_, records::Confirmation::Delete, setup_.deleteQuestion,
                             setup_.deleteQuestionEnd)))
            return;
        if (reportsFailure(removeRecord(), true))
            return;
        emit removed();
        afterRemove();
    });
}

void RecordWindow::cancel()
{
    run(setup_.cancelLocation, [this] {
        // Cancel asks whatever asksConfirmations says; only the setup row can skip the question.
        if (!confirms(this, session_, records::Confirmation::Cancel, setup_.cancelQuestion))
            return;
        clearForm();
        // In Alter the browser's current row is read again, so cancelling shows the row as stored;
        // other modes stay cleared.
        if (mode_ == records::Mode::Alter)
            if (const auto key = browser_.current())
                showKey(*key);
        updateEnabling();
        focusHome();
    });
}

void RecordWindow::bringsTabForward(QWidget* w, QTabWidget* tabs, int index)
{
    // The filter is a child of the box and is deleted with it.
    w->installEventFilter(new TabOnFocus(w, tabs, index));
}

void RecordWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget* f = QApplication::focusWidget();
        // A refusal of this key press (its box's check ran first) keeps the
        // focus on the box; one from before does not outlive the key press.
        const bool refused = std::exchange(refused_, false);
        if (!qobject_cast<QPlainTextEdit*>(f) && !qobject_cast<QTextEdit*>(f)) {
            // Enter stops here after a refusal during this key press, or when it pressed a focused
            // button.
            if (refused || enterPressesButton(f))
                return;
            if (QWidget* next = nextOnEnter(f)) {
                if (next->isEnabled())
                    focusBox(next);
                return;
            }
            // Without an order of its own Enter moves as Tab does, through focusNextPrevChild and
            // nextOnTab.
            focusNextChild();
            return;
        }
    }
    if (event->key() == Qt::Key_Escape && setup_.escapeCloses) {
        // Escape drops what was typed: the box it leaves is not checked.
        const LeaveChecksPaused unchecked;
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool RecordWindow::focusNextPrevChild(bool next)
{
    // Only a forward Tab follows nextOnTab, and only to an enabled box; Shift+Tab and the rest
    // keep Qt's own order.
    if (next && focusWidget())
        if (QWidget* to = nextOnTab(focusWidget()); to && to->isEnabled()) {
            focusBox(to, Qt::TabFocusReason);
            return true;
        }
    return QWidget::focusNextPrevChild(next);
}

void RecordWindow::focusBox(QWidget* box, Qt::FocusReason reason)
{
    // A box on a hidden tab page cannot take the focus, so its page is made current first.
    if (tabs_)
        for (int t = 0; t < tabs_->count(); ++t)
            if (tabs_->widget(t)->isAncestorOf(box))
                tabs_->setCurrentIndex(t);
    box->setFocus(reason);
}

void RecordWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // closed goes out only for a close that was accepted; RecordOpener re-enables its owner and
    // refreshes on it.
    if (event->isAccepted())
        emit closed();
}

} // namespace lumiro::ui
