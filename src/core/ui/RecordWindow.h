#pragma once

#include "core/Records.h"
#include "core/Session.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolBar;

namespace lumiro::ui {

class NamedCombo;
class WindowRegistry;

// Asks the question of `action` when the settings row's option for it is
// on; true to go on (also when nothing was asked). `questionText` replaces
// the standard question of the action, and `secondLine`, when set, follows
// it after a line break; a deletion defaults to "Não", and so does any
// question with `defaultNo`. Throws db::DbError when the settings row cannot
// be read.
bool confirms(QWidget* parent, Session& session, records::Confirmation action, int questionText = 0,
              int secondLine = 0, bool defaultNo = false);

// The frame of every record window. A window declares what it is (Setup),
// builds its controls, binds each field of its record's field enumeration to
// its box (bind), and fills in the record's own part of the standard steps
// (showKey, clearForm, checkSave, writeRecord, removeRecord, ...). The frame
// runs the rest the same way for every record:
// - opening (start): the row of the key among the rows its list shows, or a
//   new one; the caption and the enabling of the mode;
// - browsing first, previous, next and last with the end-of-list warnings;
// - the refusal of a check: its warning, the field's tab brought forward and
//   its box focused; no further check runs while the warning is open;
// - saving: the record's checks and questions, the settings row's
//   confirmation, the record's questions after it, the write,
//   the result's message, telling the list (saved), then closing (alter) or
//   a new empty record (insert);
// - deleting: the confirmation, the deletion, the refusal's reason or
//   closing; cancelling: the confirmation, the form cleared and the row shown
//   again when altering;
// - every step's failure handed to the error reporter with its location.
// Enter acts as Tab, except in a multi-line box and on a command button,
// which it presses; in a name box that completes what is typed one Enter
// takes the completion, checks it and moves on (ui::enterTakesCompletion).
// The window tells its list when it closes.
class RecordWindow : public QWidget {
    Q_OBJECT
public:
    // The record's commands: the toolbar `Manutencao` ("Gravar", "Eliminar",
    // "Limpar") of entity records, or the buttons of small records.
    enum class Shape { Toolbar, Buttons };
    enum Command { Save = 0, Delete = 1, Clear = 2 };

    // A mode of the record's own beyond the four (a launch that writes the
    // row shown from fields it does not unlock): its caption, what it
    // allows, and the confirmation and question of its save.
    struct ExtraMode {
        int caption = 0;
        records::ModeRules rules{};
        records::Confirmation confirmation = records::Confirmation::Alter;
        int question = 0; // 0: the standard question of the confirmation
    };

    struct Setup {
        QString objectName{}; // "frmZona"
        int captionText = 0; // the window's caption before the mode's
        std::array<int, 4> modeCaptions{}; // insert, alter, delete, consult
        Shape shape = Shape::Toolbar;
        QStringList extraCommands{}; // further toolbar captions after the three
        QStringList extraCommandNames{}; // and their object names
        int saveCaption = 0; // the save command's caption (0: "Gravar")
        QString saveName{}; // and its object name (empty: "Gravar")
        std::optional<ExtraMode> extraMode{}; // a mode of the record's own
        bool cancelButton = true; // Buttons: "Cancelar" between "Eliminar" and "Sair"
        bool browsing = true; // the navigation toolbar in alter and consult
        bool browsingShowsReadOnly = true; // a browsed row is only shown
        int browsedCaption = 0; // the caption once a browsing command is used (0: the mode's stays)
        QString firstRowSuffix{}; // "!" after "Primeiro registo"
        int emptyListText = 0; // opened on no rows: this warning (0: as a missing row)
        int missingText = 0; // the row to show is gone (0: the last row is current, no warning)
        int savedText = 0; // information after a save (0: none)
        int insertQuestion = 0, alterQuestion = 0, deleteQuestion = 0, cancelQuestion = 0; // 0: the standard
        bool alterQuestionDefaultsNo = false; // Enter on the alteration's question answers "Não"
        int deleteQuestionEnd = 0; // a line under the delete question (0: none)
        bool escapeCloses = false;
        int deletionEnding = 0; // a refused deletion's last line (0: "Não pode ser eliminada!")
        QString deletionSuffix{}; // written after that line (" !")
        // The error reporter's locations.
        QString openLocation{}, browseLocation{}, saveLocation{}, removeLocation{}, cancelLocation{};
        // Saving and deleting ask the settings row's confirmations (false:
        // a record that never asks them).
        bool asksConfirmations = true;
    };

    RecordWindow(Session& session, records::Mode mode, Setup setup, QWidget* parent = nullptr);

    // The mode the record is written in (an extra mode writes as its
    // underlying mode), and whether the window is in its extra mode.
    records::Mode mode() const { return mode_; }
    bool inExtraMode() const { return extra_; }
    // What the mode allows: the extra mode's rules in it.
    records::ModeRules rules() const;
    records::Browser& browser() { return browser_; }
    // Whether the fields take input: the mode's rule, until browsing.
    bool editable() const { return editable_; }

    // Browsing commands (also run by the toolbar).
    void browseFirst();
    void browsePrevious();
    void browseNext();
    void browseLast();
    // The standard steps (also run by the commands).
    void save();
    void remove();
    void cancel();

    QToolBar* navigation() const { return navigation_; }
    QToolBar* maintenance() const { return maintenance_; }
    // A toolbar command by its position (Toolbar shape), or null.
    QAction* command(int index) const;
    // The buttons of the Buttons shape: Save, Delete, Clear ("Cancelar"), or null.
    QPushButton* button(Command c) const;

    // True while a refusal's warning is open (checks do not run then).
    bool checking() const { return checking_; }

signals:
    // A row was saved (its key) or deleted: the list refreshes.
    void saved(const QString& key);
    void removed();
    void closed();

protected:
    // Opens the window on the rows its list shows (their keys in its order)
    // at `key`, or on a new row when inserting; then applies the mode. Call
    // at the end of the window's constructor.
    void start(const QStringList& keys, const QString& key);
    // The row of the navigation and record commands, to place in the layout:
    // navigation and toolbar (Toolbar shape), or navigation and buttons.
    QBoxLayout* commandRow();

    // Binds a field of the record to its box: refusals of the field focus the
    // box and bring its tab forward. With a tab, the box's focus brings the
    // tab forward too (setTabs first).
    template <typename Field>
    void bind(Field field, QWidget* box, int tab = -1)
    {
        bindBox(int(field), box, tab);
    }
    void setTabs(QTabWidget* tabs) { tabs_ = tabs; }
    // The field focused after a cancel or a saved insertion, when enabled.
    template <typename Field>
    void setHomeField(Field field)
    {
        home_ = int(field);
    }
    template <typename Field>
    QWidget* boxOf(Field field) const
    {
        return bindings_.value(int(field)).box;
    }
    // The key box: enabled in every mode, unlocked only when inserting.
    void setKeyBox(QLineEdit* box) { keyBox_ = box; }

    // Shows a refusal: its warning, then its field's tab and box; false when
    // there is none.
    bool refuse(const records::Refusal& refusal);
    // Runs `check` when the box is left after an edit, or Enter is pressed in
    // it (ui::onEdited, core/ui/Leaving.h; not while a warning is open, nor
    // for a disabled or read-only box); shows its refusal. Failures go to the
    // error reporter with `location`.
    void onLeave(QLineEdit* box, const QString& location, std::function<records::Refusal()> check);
    // The same for a check that corrects the box's text as it reads it
    // (a refused text emptied, an empty amount made "0").
    void onLeaveCorrecting(QLineEdit* box, const QString& location, std::function<records::Refusal(QString&)> check);
    // Enter in `box` runs `action` instead of moving on; the box does not see
    // the key (an editable combo would take it to accept its completion).
    void onEnter(QWidget* box, std::function<void()> action);
    void warn(int textId);
    void inform(int textId);
    void focusHome();

    // The record's own part.
    // Shows the row of a key; false when it no longer exists.
    virtual bool showKey(const QString& key) = 0;
    virtual void clearForm() = 0;
    // A new row: the form of insert mode, at the start and after each
    // insertion.
    virtual void newRecord() { clearForm(); }
    // Enables the controls by editable() and the record's own locks; runs
    // after the mode is applied and after browsing. By default every bound
    // box takes input while the window is editable.
    virtual void applyEnabling();
    // Called as a browsing command starts, before the form is cleared.
    virtual void beforeBrowsing() {}
    // The checks of a save (the form may be corrected in its boxes).
    virtual records::Refusal checkSave() { return {}; }
    // Further questions of the record before the confirmation; false stops.
    virtual bool asksBeforeSaving() { return true; }
    // Questions of the record after the confirmation (what the confirmed
    // save would also change); false stops.
    virtual bool asksAfterConfirming() { return true; }
    // The alteration's confirmation: its text (0: the standard) and whether
    // Enter answers "Não". The setup's, unless a save words it otherwise (a
    // save that also prints).
    struct AlterQuestion {
        int text = 0;
        bool defaultsNo = false;
    };
    virtual AlterQuestion alterQuestion() const { return {setup_.alterQuestion, setup_.alterQuestionDefaultsNo}; }
    virtual records::Result writeRecord() { return records::Result::done(); }
    // After a save: alter closes; insert shows a new row with the focus home.
    virtual void afterSave(const records::Result& result);
    // A refusal before the delete's confirmation.
    virtual records::Refusal checkRemove() { return {}; }
    virtual records::Result removeRecord() { return records::Result::done(); }
    // After a deletion (the list told): the window closes.
    virtual void afterRemove() { close(); }

    // Changes the mode (an insertion that goes on altering its new row).
    void setMode(records::Mode mode);
    // Opens the window in its extra mode, writing as `mode`: before start().
    void enterExtraMode(records::Mode mode);
    // The box Enter moves to from `from`, when the record has an order of
    // its own; none: the next in the tab order (as Tab).
    virtual QWidget* nextOnEnter(QWidget* from) const
    {
        (void)from;
        return nullptr;
    }
    // The box Tab (and so Enter, where it moves on as Tab) goes to from
    // `from`, when the record skips ahead, perhaps to another page; none:
    // the next in the tab order.
    virtual QWidget* nextOnTab(QWidget* from) const
    {
        (void)from;
        return nullptr;
    }
    // Gives `box` the focus, its page brought forward first.
    void focusBox(QWidget* box, Qt::FocusReason reason = Qt::OtherFocusReason);
    // Whether the fields take input, beyond the mode's rule (a record's own
    // state); refreshes the enabling.
    void setEditable(bool on);
    // Applies the mode: caption, navigation, key box, commands, enabling.
    void applyMode();
    // Refreshes the commands and the controls (applyEnabling).
    void updateEnabling();
    // Runs an action of the window; failures go to the error reporter.
    bool run(const QString& location, const std::function<void()>& action);
    // A name box's picker: opens the list `list` registered in `registry`
    // as a picker (none registered: nothing), its filter preset to `preset`;
    // then `refill` reloads the box's rows under `location` (a row added in
    // the list is offered too), the row chosen is put in the box, and the box
    // takes the focus. The key chosen (0: none).
    std::int64_t pickInto(WindowRegistry* registry, NamedCombo* box, const QString& list, const QString& location,
                          const std::function<void()>& refill, const QString& preset = QString());

    // Focus entering `w` brings tab `index` of `tabs` to the front, unless
    // the user is changing the tab.
    static void bringsTabForward(QWidget* w, QTabWidget* tabs, int index);

    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* event) override;

    Session& session_;
    const Setup setup_;

private:
    struct Binding {
        QWidget* box = nullptr;
        int tab = -1;
    };
    void bindBox(int field, QWidget* box, int tab);
    // Brings a field's tab forward and focuses its box.
    void focusField(int field);
    void browse(records::Browser::Move (records::Browser::*move)());
    // Shows the result of a write: false when it was done.
    bool reportsFailure(const records::Result& result, bool deleting);

    records::Mode mode_;
    bool extra_ = false;
    records::Browser browser_;
    bool editable_ = false;
    bool checking_ = false;
    bool refused_ = false; // a refusal focused its box in the current event
    QToolBar* navigation_ = nullptr;
    QToolBar* maintenance_ = nullptr;
    std::vector<QAction*> commands_;
    std::array<QPushButton*, 3> buttons_{};
    QPushButton* exit_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QLineEdit* keyBox_ = nullptr;
    QHash<int, Binding> bindings_;
    int home_ = 0;
};

} // namespace lumiro::ui
