#pragma once

#include "core/ListColumns.h"
#include "core/ListQuery.h"
#include "core/Records.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/ui/RecordOpener.h"

#include <QSize>
#include <QStringList>
#include <QWidget>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCloseEvent;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace lumiro::ui {

class AfterFirstScreen;
class ListGrid;
class PickFilter;
class WindowRegistry;

// One filter of a register: its boxes in the filter frame, the check a read
// runs on them first and what clearing resets. The register turns the
// filters' values into its list's query (core/ui/RegisterFilters.h holds the
// usual ones: condominium, an entry of the condominium, third party, dates,
// a choice, states, a field's condition).
class RegisterFilter {
public:
    virtual ~RegisterFilter() = default;
    // What the boxes hold, checked before a read: false after the warning.
    virtual bool read() { return true; }
    virtual void reset() {}
};

// The frame of a register: a window with toolbars, a frame of filters, the
// grid of its column table read block by block (ListGrid over
// BlockListModel) and the totals of the whole filter under it. The list is
// read on demand (readList): by "Ver", a click on an ordering label, or
// what a filter declares (Enter in a date, a choice); each filter is read in
// the order it was added, then the register's query() is listed with the
// current row kept. The frame also enables the record commands from the
// rights row, opens a record window by name and reads the list again after
// it closes with the record's row current, checks the consult right of a
// double click, and hands the marked rows over.
class RegisterWindow : public QWidget {
    Q_OBJECT
public:
    // How a failed read of the list is told; the grid keeps what it showed.
    enum class ReadFailure {
        Reported, // by the error reporter under the register's location
        Warned,   // a warning: the application's error, its number and description
    };
    struct Setup {
        QString objectName{};
        int caption = 0;
        const lists::Columns* table = nullptr; // outlives the window
        int blockSize = 100;                   // rows per block; BlockListModel::kWhole: whole
        QString location{};                    // the error reporter's location of reads and commands
        QSize size{900, 560};
        ReadFailure readFailure = ReadFailure::Reported;
    };

    RegisterWindow(Session& session, WindowRegistry* registry, Setup setup, QWidget* parent = nullptr);
    ~RegisterWindow() override;

    ListGrid* grid() const { return grid_; }

    // Reads every filter, then the list of query() from its start with the
    // row of `keepKey` current while listed (the current row's by default);
    // the totals follow. False when a filter refused or the read failed.
    virtual bool readList();
    bool readList(const QString& keepKey);

    Session& session() const { return session_; }
    WindowRegistry* registry() const { return registry_; }
    const QString& location() const { return setup_.location; }
    // Whether the window `name` is registered (a record, a print dialog).
    bool hasWindow(const QString& name) const;

    // Runs `action` under the register's location: false after a failure.
    bool run(const std::function<void()>& action);
    // Runs a read of the list or of figures beside it: a failure is told as
    // Setup::readFailure says; false then. A read drops the work still
    // waiting for the screen (afterFirstScreen).
    bool reading(const std::function<void()>& read);
    // The warning of a text id.
    void warn(int textId);
    // A command's check: its refusal shown (as its kind says), its question
    // asked; true when the command goes on.
    bool passes(const records::CommandCheck& check);

    // The frame of filters `name` (titled by `title`, 0: none) below the
    // toolbars; filters place their boxes in the last one. It takes
    // `stretch` parts of its row, where boxes beside it go (filterRow).
    QGroupBox* addFilterFrame(const QString& name, int title = 0, int stretch = 0);
    QHBoxLayout* filterRow() const { return filterRow_; }
    // The grid of the last filter frame (addFilterFrame), where filters put
    // their boxes; a box in a new row with its label (0: none).
    QGridLayout* filterGrid() const { return filterGrid_; }
    void placeRow(int label, QWidget* box);

protected:
    // The list of the filters' values (by default the table's every row).
    virtual lists::ListQuery query() const;
    // A click on an ordering label: the list read again in its order.
    virtual void sortAsked(int column);

    // A toolbar of commands named `name` in the row of toolbars; captions
    // are text ids.
    std::vector<QAction*> addToolbar(const QString& name, const std::vector<int>& captions, const QStringList& names);
    // The column of boxes below the toolbars, above the grid.
    QVBoxLayout* body() const { return body_; }
    // Takes a filter; it is read in the order added.
    template<typename F>
    F* addFilter(std::unique_ptr<F> filter)
    {
        F* f = filter.get();
        filters_.push_back(std::move(filter));
        return f;
    }
    // A pick of rows (PickFilter) named `name` in its row under `label`;
    // the keys `clearKeys` (Qt::Key values) unchoose it.
    PickFilter* addPick(const QString& name, int label, std::vector<int> clearKeys = {});
    // A check of the register's own, read as a filter in its turn.
    void addCheck(std::function<bool()> check);
    // Every filter back as it started.
    void resetFilters();

    // The insert, alter and delete commands (null where the register has
    // none) follow the rights row while the record window `recordWindow` is
    // registered (empty: it needs none); without it they are off and say so.
    void enableRecordCommands(const std::vector<QAction*>& insertAlterDelete,
                              const std::optional<rights::RightsRow>& rights, const QString& recordWindow = {});
    // A command that opens the window `name`: off, saying so, while it is
    // not registered.
    void enableWhenRegistered(QAction* command, const QString& name);
    // The command triggers a read of the list.
    void readsOn(QAction* command);

    // The totals row under the grid: `captions`, then one label per total
    // column of the table, named `names` in order, showing the totals of
    // the last read.
    QHBoxLayout* addTotals(const std::vector<int>& captions, const QStringList& names);
    void showTotals();
    // Every total shown as 0 until the next read.
    void zeroTotals();

    // How the list is read again once a record window closed.
    enum class Refresh {
        WhenListed,      // when the list was read
        AskAfterWriting, // after inserting or altering only when the user wants it; else when listed
        WhenRows,        // when the grid shows rows, the current row kept
    };
    struct Opening {
        QString window{};   // the record window's name
        QString mode{};     // its mode's name
        std::any arguments{};
        QString keepKey{};  // the row current afterwards while listed (empty: the first)
        Refresh refresh = Refresh::WhenListed;
        std::function<void()> closed{}; // before the list is read again
    };
    // Opens the record window modally over the register (nothing while it
    // is not registered), reads the list again as `refresh` says and comes
    // back to the front.
    void openRecord(const Opening& opening);
    // The record window of the grid's rows, opened one at a time
    // (RecordOpener) over the register, which cannot close while it is open.
    RecordOpener* addRecordOpener(RecordOpener::Setup setup);
    RecordOpener* recordOpener() const { return opener_; }
    void closeEvent(QCloseEvent* event) override;

    // Work that waits for the list's next first screen to be painted (the
    // figures beside the list); the next read drops it while it waits.
    void afterFirstScreen(std::function<void()> work);

    // A double click on `row`: true when it holds a row the user may
    // consult under `rightsKey` (the rights' warnings shown).
    bool consultable(int row, const QString& rightsKey);
    // The keys of the marked rows in the list's order; nullopt after the
    // warning `noneText` when none is marked, or after a failed read.
    std::optional<QStringList> markedKeys(int noneText);

    Session& session_;
    WindowRegistry* registry_;

private:
    void readFailed(const std::exception& e);

    Setup setup_;
    QHBoxLayout* bars_ = nullptr;
    QVBoxLayout* body_ = nullptr;
    QGridLayout* filterGrid_ = nullptr;
    QHBoxLayout* filterRow_ = nullptr;
    ListGrid* grid_ = nullptr;
    std::vector<std::unique_ptr<RegisterFilter>> filters_;
    std::vector<QLabel*> totals_;
    QVBoxLayout* layout_ = nullptr;
    RecordOpener* opener_ = nullptr;
    AfterFirstScreen* afterScreen_ = nullptr;
};

} // namespace lumiro::ui
