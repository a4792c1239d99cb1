/*
 * Builds a register window: a row of toolbars, a column for filter frames, the list grid, and a
 * totals row added below the grid. A read of the list first asks each filter to check its boxes,
 * in the order they were added, then relists the grid from query() inside reading(). reading()
 * cancels any waiting after-screen work and reports failures as Setup::readFailure says. The
 * grid's relisted and totalled signals drive the totals labels. Record windows opened through the
 * registry trigger a reread on return, chosen by their Refresh rule.
 */
#include "RegisterWindow.h"

#include "core/ErrorReport.h"
#include "core/TextIds.h"
#include "core/ui/AfterFirstScreen.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/ListGrid.h"
#include "core/ui/MessageBox.h"
#include "core/ui/RecordOpener.h"
#include "core/ui/RegisterFilters.h"
#include "core/ui/Toolbars.h"
#include "core/ui/WindowRegistry.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumiro::ui {

RegisterWindow::RegisterWindow(Session& session, WindowRegistry* registry, Setup setup, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , session_(session)
    , registry_(registry)
    , setup_(std::move(setup))
{
    setObjectName(setup_.objectName);
    setWindowTitle(session.text(setup_.caption));
    bars_ = new QHBoxLayout;
    // This stretch stays last in the row, so addToolbar inserts each toolbar before it and the
    // toolbars pack to the left in the order added.
    bars_->addStretch(1);
    body_ = new QVBoxLayout;
    grid_ = named(new ListGrid(session, *setup_.table, this), QStringLiteral("Quadro"));
    grid_->setReadLocation(setup_.location);
    grid_->setBlockSize(setup_.blockSize);
    headerBand(grid_);
    layout_ = new QVBoxLayout(this);
    layout_->addLayout(bars_);
    layout_->addLayout(body_);
    layout_->addWidget(grid_, 1);
    resize(setup_.size);
    // Any sort request goes through the virtual sortAsked, which by default rereads the whole
    // list, filters included.
    connect(grid_, &DataGrid::sortRequested, this, [this](int column) { sortAsked(column); });
    // The totals shown are always the list's: a new list or an emptied grid.
    connect(grid_, &ListGrid::relisted, this, &RegisterWindow::showTotals);
    connect(grid_, &ListGrid::totalled, this, &RegisterWindow::showTotals);
    // With Warned, the grid's own read failures reach readFailed too; otherwise the grid keeps its
    // default handling.
    if (setup_.readFailure == ReadFailure::Warned)
        grid_->setReadFailure([this](const db::DbError& e) { readFailed(e); });
}

RegisterWindow::~RegisterWindow() = default;

bool RegisterWindow::hasWindow(const QString& name) const
{
    return registry_ && registry_->has(name);
}

bool RegisterWindow::run(const std::function<void()>& action)
{
    return runAction(this, session_, setup_.location, action);
}

bool RegisterWindow::reading(const std::function<void()>& read)
{
    // Pending figure work belongs to the previous list, so it is dropped before any new read
    // starts.
    if (afterScreen_)
        afterScreen_->cancel();
    try {
        read();
        return true;
    } catch (const std::exception& e) {
        readFailed(e);
        return false;
    }
}

void RegisterWindow::readFailed(const std::exception& e)
{
    if (setup_.readFailure == ReadFailure::Reported) {
        trataErro(this, session_, setup_.location, e);
        return;
    }
    // The warning is three lines: the generic error text, the error number, then its description.
    const PendingError error = pendingError(e);
    mostraMensagem(this,
                   session_.text(txt::OcorreuUmErroNaAplicacao_11587) + QLatin1Char('\n') +
                       QString::number(error.number) + QLatin1Char('\n') + error.description,
                   MessageKind::Warning, session_.languageOffset);
}

void RegisterWindow::afterFirstScreen(std::function<void()> work)
{
    // Created once, on first use, and reused by every later call; reading() cancels through it.
    if (!afterScreen_)
        afterScreen_ = new AfterFirstScreen(this);
    afterScreen_->post(std::move(work));
}

RecordOpener* RegisterWindow::addRecordOpener(RecordOpener::Setup setup)
{
    // Only the last opener is kept in opener_, and closeEvent consults that one.
    opener_ = new RecordOpener(this, session_, std::move(setup));
    return opener_;
}

void RegisterWindow::closeEvent(QCloseEvent* event)
{
    // The close goes ahead when there is no opener or the opener does not refuse it.
    if (!opener_ || !opener_->refusesClose(event))
        QWidget::closeEvent(event);
}

void RegisterWindow::warn(int textId)
{
    mostraMensagem(this, session_, textId, MessageKind::Warning);
}

bool RegisterWindow::passes(const records::CommandCheck& check)
{
    if (!check.goesOn) {
        if (check.refusal)
            mostraMensagem(this, check.refusal.message.isEmpty() ? session_.text(check.refusal.textId)
                                                                 : check.refusal.message,
                           check.refusal.kind, session_.languageOffset);
        return false;
    }
    // With no question the command goes on; otherwise the user's answer decides, with defaultNo
    // choosing the default button.
    return check.question.isEmpty() || pergunta(this, check.question, session_.languageOffset, check.defaultNo);
}

lists::ListQuery RegisterWindow::query() const
{
    return setup_.table->query();
}

void RegisterWindow::sortAsked(int)
{
    readList();
}

bool RegisterWindow::readList()
{
    return readList(grid_->currentKey());
}

bool RegisterWindow::readList(const QString& keepKey)
{
    // The first filter that refuses stops the read, so later filters are not checked and the grid
    // keeps what it showed.
    for (const std::unique_ptr<RegisterFilter>& f : filters_)
        if (!f->read())
            return false;
    // The relist runs inside reading, so a database failure is reported and yields false instead
    // of throwing.
    return reading([&] { grid_->relist(query(), keepKey); });
}

std::vector<QAction*> RegisterWindow::addToolbar(const QString& name, const std::vector<int>& captions,
                                                 const QStringList& names)
{
    auto* bar = named(new QToolBar(this), name);
    QStringList texts;
    for (int id : captions)
        texts << session_.text(id);
    // count() - 1 is the place of the trailing stretch, for example place 2 when two toolbars
    // already sit before it.
    bars_->insertWidget(bars_->count() - 1, bar);
    return addCommands(bar, texts, names);
}

QGroupBox* RegisterWindow::addFilterFrame(const QString& name, int title, int stretch)
{
    auto* frame = named(new QGroupBox(title ? session_.text(title) : QString(), this), name);
    // Each new frame replaces filterGrid_ and filterRow_, so placeRow and filters added afterwards
    // go into the newest frame.
    filterGrid_ = new QGridLayout(frame);
    filterRow_ = new QHBoxLayout;
    filterRow_->addWidget(frame, stretch);
    body_->addLayout(filterRow_);
    return frame;
}

void RegisterWindow::placeRow(int label, QWidget* box)
{
    // rowCount() gives the next free row; the label goes in column 0 and the box spans columns 1
    // to 3.
    const int row = filterGrid_->rowCount();
    if (label)
        filterGrid_->addWidget(new QLabel(session_.text(label), filterGrid_->parentWidget()), row, 0);
    filterGrid_->addWidget(box, row, 1, 1, 3);
}

PickFilter* RegisterWindow::addPick(const QString& name, int label, std::vector<int> clearKeys)
{
    return addFilter(std::make_unique<PickFilter>(this, PickFilter::Options{name, label, std::move(clearKeys)}));
}

void RegisterWindow::addCheck(std::function<bool()> check)
{
    // Wraps a bare check as a filter: it runs at its turn in readList and does nothing on reset.
    class Check : public RegisterFilter {
    public:
        explicit Check(std::function<bool()> check)
            : check_(std::move(check))
        {
        }
        bool read() override { return check_(); }

    private:
        std::function<bool()> check_;
    };
    filters_.push_back(std::make_unique<Check>(std::move(check)));
}

void RegisterWindow::resetFilters()
{
    for (const std::unique_ptr<RegisterFilter>& f : filters_)
        f->reset();
}

void RegisterWindow::enableRecordCommands(const std::vector<QAction*>& insertAlterDelete,
                                          const std::optional<rights::RightsRow>& rights, const QString& recordWindow)
{
    // The record is another window, which may not be there.
    const bool there = recordWindow.isEmpty() || hasWindow(recordWindow);
    // The three flags follow the order insert, alter, delete; without a rights row all three are
    // false.
    const bool granted[] = {rights && rights->inserir, rights && rights->alterar, rights && rights->eliminar};
    // A vector of two actions touches only insert and alter; actions past the third are ignored.
    for (std::size_t i = 0; i < insertAlterDelete.size() && i < 3; ++i) {
        QAction* a = insertAlterDelete[i];
        if (!a)
            continue;
        a->setEnabled(there && granted[i]);
        // The tooltip is only set here, never cleared, when the window becomes available.
        if (!there)
            a->setToolTip(WindowRegistry::unavailableText(session_.languageOffset));
    }
}

void RegisterWindow::enableWhenRegistered(QAction* command, const QString& name)
{
    const bool there = hasWindow(name);
    command->setEnabled(there);
    if (!there)
        command->setToolTip(WindowRegistry::unavailableText(session_.languageOffset));
}

void RegisterWindow::readsOn(QAction* command)
{
    connect(command, &QAction::triggered, this, [this] { readList(); });
}

QHBoxLayout* RegisterWindow::addTotals(const std::vector<int>& captions, const QStringList& names)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (int id : captions)
        row->addWidget(new QLabel(session_.text(id), this));
    for (const QString& name : names) {
        auto* l = named(new QLabel(QStringLiteral("0,00"), this), name);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totals_.push_back(l);
        row->addWidget(l);
    }
    layout_->addLayout(row);
    return row;
}

void RegisterWindow::showTotals()
{
    // Empty from a new list's first screen until its totals are read.
    if (grid_->listed() && !grid_->totalsRead()) {
        for (QLabel* l : totals_)
            l->clear();
        return;
    }
    // When nothing is listed, the empty vector gives every label a default Money; labels past the
    // totals read also get one.
    const std::vector<Money>& totals = grid_->listed() ? grid_->totals() : std::vector<Money>{};
    for (std::size_t i = 0; i < totals_.size(); ++i)
        totals_[i]->setText((i < totals.size() ? totals[i] : Money()).roundHalfAway(2).format(2, false));
}

void RegisterWindow::zeroTotals()
{
    for (QLabel* l : totals_)
        l->setText(QStringLiteral("0,00"));
}

void RegisterWindow::openRecord(const Opening& opening)
{
    if (!hasWindow(opening.window))
        return;
    // The refresh below runs only after this call returns, and `closed` runs before any reread.
    registry_->openModal(opening.window, {&session_, this, opening.mode, opening.arguments, std::nullopt});
    if (opening.closed)
        opening.closed();
    const records::Mode mode = records::modeFromName(opening.mode);
    // Only Insert and Alter count as writing for AskAfterWriting; any other mode falls back to the
    // listed test.
    const bool writing = mode == records::Mode::Insert || mode == records::Mode::Alter;
    switch (opening.refresh) {
    case Refresh::WhenListed:
        if (grid_->listed())
            readList(opening.keepKey);
        break;
    case Refresh::AskAfterWriting:
        if (writing ? pergunta(this, session_.text(txt::DesejaActualizarAGrelha), session_.languageOffset)
                    : grid_->listed())
            readList(opening.keepKey);
        break;
    case Refresh::WhenRows:
        // WhenRows ignores keepKey and keeps the grid's current row instead.
        if (grid_->rowCount() > 0)
            readList();
        break;
    }
    raise();
    activateWindow();
}

bool RegisterWindow::consultable(int row, const QString& rightsKey)
{
    // An out-of-range row or a current row without a key fails here, before any rights check.
    if (row < 0 || row >= grid_->rowCount() || grid_->currentKey().isEmpty())
        return false;
    return consultAllowed(this, session_, rightsKey);
}

std::optional<QStringList> RegisterWindow::markedKeys(int noneText)
{
    QStringList marked;
    // A failed read returns nullopt after run's report, without the noneText warning.
    if (!run([&] { marked = grid_->markedKeys(); }))
        return std::nullopt;
    if (marked.isEmpty()) {
        warn(noneText);
        return std::nullopt;
    }
    return marked;
}

} // namespace lumiro::ui
