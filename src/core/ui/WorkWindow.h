#pragma once

#include "core/CondominiumChoice.h"
#include "core/MessageKind.h"
#include "core/Records.h"
#include "core/Session.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/ResultWindow.h"

#include <QDate>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QProgressDialog;
class QPushButton;
class QRadioButton;
class QToolBar;
class QVBoxLayout;

namespace lumiro::ui {

class DataGrid;
class MarkColumn;
class MaskedBox;
class FrmInforma;

// The working windows' choice of condominiums: one condominium ("Individual")
// in its box, or a batch ("Lote"): a grid of every active condominium with
// the mark column (a double click, the range commands and "tudo" of
// MarkColumn), every row marked each time the batch is chosen. The window
// lays out its rows (modeRow, boxRow, grid) and reads the choice for its
// request.
class CondominiumScope : public QObject {
    Q_OBJECT
public:
    struct Setup {
        int captionText = 0;                   // the label before the options; 0 for none
        int individualText = 0;                // 0: "Individual"
        int batchText = 0;                     // 0: "Lote"
        bool boxLabel = true;                  // "Condomínio" before the box (hidden with it)
        CondominiumBox::Options box{};
        int codeWidth = 700 / 15;              // the grid's columns, in pixels
        int nameWidth = 5000 / 15;
        int markWidth = 800 / 15;
        int markCaption = 0;                   // 0: "Seleccionado"
        bool batchEmptiedOnIndividual = false; // choosing Individual empties the grid
    };
    CondominiumScope(QWidget* window, Session& session, Setup setup);

    QRadioButton* individualOption() const { return individual_; }
    QRadioButton* batchOption() const { return batch_; }
    QBoxLayout* modeRow() const { return modeRow_; }
    QBoxLayout* boxRow() const { return boxRow_; }
    QLabel* boxLabel() const { return boxLabel_; }
    CondominiumBox* box() const { return box_; }
    DataGrid* grid() const { return grid_; }
    MarkColumn* marks() const { return marks_; }

    bool individual() const;
    // Selects the option and shows its layout (as a click does, without
    // filling the grid).
    void setIndividual(bool individual);
    // Every active condominium, marked.
    void fillBatch();
    // The grid's rows in order, each with its mark.
    std::vector<BatchCondominium> batch() const;

signals:
    // The user chose an option (after the layout is shown and, for the
    // batch, the grid filled).
    void modeChosen(bool individual);

private:
    void show(bool individual);

    QWidget* window_;
    Session& session_;
    Setup setup_;
    QRadioButton* individual_ = nullptr;
    QRadioButton* batch_ = nullptr;
    QBoxLayout* modeRow_ = nullptr;
    QBoxLayout* boxRow_ = nullptr;
    QLabel* boxLabel_ = nullptr;
    CondominiumBox* box_ = nullptr;
    DataGrid* grid_ = nullptr;
    MarkColumn* marks_ = nullptr;
};

// The month and year of a run: the month list (the twelve names, month =
// index + 1) and the year box ("####"). Leaving the year box: empty passes,
// a year after 1900 and before 2100 passes, any other is refused with "Ano
// inválido!" and the focus stays.
class MonthYearBoxes : public QObject {
    Q_OBJECT
public:
    MonthYearBoxes(QWidget* window, Session& session, int labelText = 0,
                   const QString& labelName = QStringLiteral("Label2"));

    QLabel* label() const { return label_; }
    QComboBox* monthBox() const { return month_; }
    MaskedBox* yearBox() const { return year_; }
    // The label, the two boxes and a stretch.
    QHBoxLayout* row() const { return row_; }

    // The month after `today`'s (invalid: the current date).
    void propose(const QDate& today);
    // A month (1..12; another: none) and a year (0: empty).
    void set(int mes, int ano);
    int mes() const;        // 0 when none is chosen
    int ano() const;        // 0 when the box is empty
    QString monthName() const;

signals:
    void monthChosen();
    // The year box was left (before its check).
    void yearLeft();
    // The month chosen or left, or the year left with a year that passes:
    // what shows the month and year may change.
    void changed();

private:
    Session& session_;
    QLabel* label_;
    QComboBox* month_;
    MaskedBox* year_;
    QHBoxLayout* row_;
};

// While an operation works: the window covered by the notice (FrmInforma),
// or over a batch an application-modal progress bar ("A processar...",
// "Cancelar") whose cancel asks the operation to stop. Gone when the object
// goes, before anything is said.
class WorkProgress {
public:
    enum class Kind { Notice, Bar };
    WorkProgress(QWidget* window, Session& session, Kind kind);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // The cover now (the notice, or the bar at 0).
    void working();
    // `done` of `total` steps done; false once the user cancelled.
    bool step(int done, int total);
    // The cover goes now.
    void end();
    // The notice while it covers the window (a Notice's, after working()).
    FrmInforma* notice() const { return notice_.get(); }

private:
    QWidget* window_;
    Session& session_;
    Kind kind_;
    std::unique_ptr<FrmInforma> notice_;
    std::unique_ptr<QProgressDialog> bar_;
};

// The frame of a working window: a window that runs an operation. It holds
// the commands (the toolbar "Tarefas" or a row of buttons), the criteria rows
// the window adds in order, the choice of condominiums and the month and year
// boxes, Enter moving on as Tab (and pressing a command button), the checks
// when a box is left (onLeave), the settings' confirmations, the operation
// run under a cover (perform) with every failure handed to the error
// reporter, and its result windows. The operation is a logic call: the
// window builds its request from the criteria, calls the logic and shows the
// result.
class WorkWindow : public QWidget {
    Q_OBJECT
public:
    enum class Shape { Toolbar, Buttons };
    struct Command {
        int captionText = 0;
        QString objectName{};
    };
    struct Setup {
        QString objectName{};           // "frmProcessamento"
        int captionText = 0;
        std::vector<Command> commands{}; // none: the window lays out its own
        Shape shape = Shape::Toolbar;
        bool exitButton = false;        // Buttons: "Sair" after them, closing the window
        bool centred = false;           // centred on the screen whenever its size changes
        bool fitsContents = false;      // as large as its contents (a change of layout resizes it)
        QString location = QStringLiteral("1000"); // the error reporter's location of the operation
    };
    WorkWindow(Session& session, Setup setup, QWidget* parent = nullptr);
    ~WorkWindow() override;

    // The command at `index`: a toolbar action or a button's click.
    QAction* command(int index) const;
    QPushButton* button(int index) const;
    // True while the operation works.
    bool working() const { return working_; }

protected:
    // Criteria rows, added under the commands in order.
    void addRow(QWidget* widget, int stretch = 0);
    void addRow(QBoxLayout* row, int stretch = 0);
    // A row of widgets followed by a stretch.
    QHBoxLayout* row(std::initializer_list<QWidget*> widgets);
    QLabel* label(int textId, const QString& objectName = QString());
    // A check box and an option button captioned by a text of the table.
    QCheckBox* checkBox(int textId, const QString& objectName);
    QRadioButton* optionButton(int textId, const QString& objectName);
    // The choice of condominiums: its mode row, its box row and its grid,
    // added in that order.
    CondominiumScope* addScope(CondominiumScope::Setup setup);
    // The month and year row, added.
    MonthYearBoxes* addMonthYear(int labelText = 0, const QString& labelName = QStringLiteral("Label2"));
    // The layout the rows go into.
    QVBoxLayout* body() const { return body_; }
    // The status bar "Barra" at the window's foot and its first panel, a
    // label named `panelName`.
    QLabel* statusPanel(const QString& panelName);

    void onCommand(int index, std::function<void()> action);
    void setCommandEnabled(int index, bool enabled);
    // Enter in `box` runs `action` instead of moving on as Tab.
    void onEnter(QWidget* box, std::function<void()> action);
    // Runs `check` when `box` is left (core/ui/Leaving.h); a false answer
    // keeps the focus there.
    void onLeave(QWidget* box, std::function<bool()> check);

    // The question of the settings row's option for `action`, when on.
    bool confirms(records::Confirmation action);
    bool ask(const QString& text, bool defaultNo = false);
    bool askOkCancel(const QString& text, MessageKind kind = MessageKind::Warning);
    void tell(const QString& text, MessageKind kind = MessageKind::Warning);
    void warn(int textId);
    // A warning, then the focus to `box` (when given).
    void refuse(int textId, QWidget* box);
    // Runs a step of the window; a failure goes to the error reporter.
    bool run(const QString& location, const std::function<void()>& action);

    // The operation: `call` runs under the cover of `kind` and returns the
    // result; the cover is gone before anything is said. A failure goes to
    // the error reporter with the window's location and gives no result. A
    // press while the operation works does nothing.
    template <typename Result>
    std::optional<Result> perform(WorkProgress::Kind kind, const std::function<Result(WorkProgress&)>& call)
    {
        if (working_)
            return std::nullopt;
        std::optional<Result> result;
        std::exception_ptr failure;
        working_ = true;
        {
            WorkProgress progress(this, session_, kind);
            try {
                result = call(progress);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        working_ = false;
        if (failure) {
            runAction(this, session_, setup_.location, [&] { std::rethrow_exception(failure); });
            return std::nullopt;
        }
        return result;
    }

    // The result window kept in `slot`, made by `make` the first time.
    template <typename W, typename Make>
    W* resultWindow(QPointer<W>& slot, Make make)
    {
        if (!slot)
            slot = make();
        return slot;
    }

    // The boxes inside `part` see Enter before they take it, as those the
    // window had when it was shown (for a part made afterwards).
    void watchEnter(QWidget* part);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    Session& session_;
    const Setup setup_;

private:
    QVBoxLayout* layout_ = nullptr;
    QToolBar* tarefas_ = nullptr;
    std::vector<QAction*> actions_;
    std::vector<QPushButton*> buttons_;
    QVBoxLayout* body_ = nullptr;
    // Enter is seen before the box takes it (an editable combo would accept
    // its completion with it and keep the focus).
    bool enterPressed(QWidget* focus, bool beforeTheBox);
    QHash<QWidget*, std::function<void()>> enter_;
    bool working_ = false;
};

} // namespace lumiro::ui
