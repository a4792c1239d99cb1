/*
 * A list of agenda tasks whose query is built from the calendar's day, three state boxes, the
 * frame's field filter and, when opened in the start-up mode, a user restriction. Changing the day
 * or a state box reruns search, which retitles the window with the day. When no state is ticked,
 * search clears the grid instead of reading. The frame calls createRecord to open task windows,
 * and the fourth command opens the print dialog.
 */
#include "AgendaListWindow.h"

#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/ui/BlockListModel.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/ListGrid.h"
#include "occurrences/ui/AgendaPrintDialog.h"
#include "occurrences/ui/AgendaWindow.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace lumiro::occurrences::ui {

namespace {

lumiro::ui::ListWindow::Setup agendaListSetup(const Session& s)
{
    lumiro::ui::ListWindow::Setup setup;
    setup.objectName = QStringLiteral("frmAgendas");
    setup.captionText = txt::Agenda_10142;
    // A day's tasks: a short list, read whole.
    setup.table = &agendaColumns();
    setup.blockSize = lumiro::ui::BlockListModel::kWhole;
    setup.searchLocation = QStringLiteral("755");
    // No field is chosen at first; clearing the filter unchooses it again.
    setup.blankField = true;
    setup.clearEmptiesFilter = true;
    // Enter moves on everywhere, as Tab, from a field not chosen too.
    setup.enterActsAsTab = true;
    setup.filterEnter = lumiro::ui::FilterEnter::AsTab;
    setup.commandTexts = {s.text(txt::Inserir), s.text(txt::Alterar), s.text(txt::Eliminar), s.text(txt::Imprimir)};
    setup.commandNames = {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar"),
                          QStringLiteral("Imprimir")};
    // Consulting and changing both use the task record's rights key.
    setup.consultKey = TaskRecord::rightsKey();
    setup.rightsKey = TaskRecord::rightsKey();
    setup.openLocation = QStringLiteral("ERR0758");
    return setup;
}

} // namespace

AgendaListWindow::AgendaListWindow(Session& session, lumiro::ui::WindowRegistry* registry,
                                   const lumiro::ui::WindowRequest& request, const QDate& today)
    : ListWindow(session, agendaListSetup(session), request.rights, request.parent)
    , registry_(registry)
    , today_(today)
{
    presetFilter(-1, lists::Condition::Parte, QString());
    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("Calendario"));
    calendar_->setSelectedDate(today_);
    // The calendar is placed below the frame's first widget only when the layout is a QVBoxLayout;
    // otherwise it is created but not laid out.
    if (auto* column = qobject_cast<QVBoxLayout*>(layout()))
        column->insertWidget(1, calendar_);
    const int texts[] = {txt::PorConcluirDeDatasAnteriores, txt::PorConcluir, txt::Concluidas};
    for (int i = 0; i < 3; ++i) {
        auto* box = new QCheckBox(session.text(texts[i]), this);
        box->setObjectName(QStringLiteral("chkFiltro%1").arg(i));
        // Every box starts ticked, so the first reading covers all three states (1 + 2 + 4 = 7).
        box->setChecked(true);
        ownFilters()->addWidget(box);
        states_[std::size_t(i)] = box;
        connect(box, &QCheckBox::toggled, this, [this] { search(); });
    }
    ownFilters()->addStretch();
    connect(calendar_, &QCalendarWidget::selectionChanged, this, [this] { search(); });
    if (QAction* imprimir = command(3))
        connect(imprimir, &QAction::triggered, this, &AgendaListWindow::print);
    // Only the start-up mode computes a restriction; in any other mode restriction_ stays empty.
    if (request.mode == startupMode())
        lumiro::ui::runAction(this, session, QStringLiteral("756"),
                              [this] { restriction_ = startupRestriction(session_); });
    // Every column whole, the conclusion's date and time the last of them;
    // on a screen too narrow for that the condominium's name gives way,
    // never a date.
    QHeaderView* header = listGrid()->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(int(AgendaColumn::Condominio), QHeaderView::Stretch);
    const QMargins margins = layout()->contentsMargins();
    // The width covers the whole grid plus the layout's side margins, with at least 820; the
    // height is 620.
    resize(std::max(820, listGrid()->wholeWidth() + margins.left() + margins.right()), 620);
    // This is the first reading that passes the guard in search, since the calendar and the boxes
    // now exist.
    search();
}

int AgendaListWindow::states() const
{
    // The ticked boxes' bits are summed: with earlier open and concluded ticked, the result is 1 +
    // 4 = 5.
    const int bits[] = {EarlierOpen, Open, Concluded};
    int sum = 0;
    for (int i = 0; i < 3; ++i)
        if (states_[std::size_t(i)] && states_[std::size_t(i)]->isChecked())
            sum += bits[i];
    return sum;
}

AgendaListFilter AgendaListWindow::currentFilter() const
{
    AgendaListFilter f;
    // Before the calendar exists, the day falls back to today_.
    f.day = calendar_ ? calendar_->selectedDate() : today_;
    f.states = states();
    f.field = filter();
    f.restriction = restriction_;
    return f;
}

void AgendaListWindow::search()
{
    // The frame searches once before the window's own boxes exist.
    if (!calendar_ || !states_[2])
        return;
    // The title follows the chosen day on every search, even when no state is ticked.
    setWindowTitle(session_.text(txt::AgendaDoDia) + QLatin1Char(' ') + dates::format(currentFilter().day));
    // No state ticked: no reading, and a grid without rows.
    if (states() == 0)
        listGrid()->clear();
    else
        ListWindow::search();
}

void AgendaListWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    ListWindow::keyPressEvent(event);
}

lists::ListQuery AgendaListWindow::query() const
{
    // When agendaQuery yields no query, the table's own unfiltered query is used.
    return agendaQuery(currentFilter()).value_or(agendaColumns().query());
}

lumiro::ui::RecordWindow* AgendaListWindow::createRecord(records::Mode mode, const QStringList& keys,
                                                         const QString& key)
{
    // Task windows open with neither of the two optional opening values, and carry the list's keys
    // and the current key.
    return new AgendaWindow(session_, registry_, mode, AgendaWindow::Opening{std::nullopt, std::nullopt, keys, key},
                            today_);
}

void AgendaListWindow::print()
{
    // The dialog runs modally inside runAction, so an exception thrown while building or running
    // it is handled there.
    lumiro::ui::runAction(this, session_, QStringLiteral("ERR0758"), [this] {
        AgendaPrintDialog dialog(session_, today_, this);
        dialog.exec();
    });
}

} // namespace lumiro::occurrences::ui
