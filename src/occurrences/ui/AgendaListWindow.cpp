#include "AgendaListWindow.h"

#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "occurrences/ui/AgendaPrintDialog.h"
#include "occurrences/ui/AgendaWindow.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace lumiro::occurrences::ui {

namespace {

lumiro::ui::ListWindow::Setup agendaListSetup(const Session& s)
{
    lumiro::ui::ListWindow::Setup setup;
    setup.objectName = QStringLiteral("frmAgendas");
    setup.captionText = txt::Agenda_10142;
    setup.blockSize = 0;
    setup.searchLocation = QStringLiteral("755");
    setup.fields = agendaFields();
    // No field is chosen at first; clearing the filter unchooses it again.
    setup.blankField = true;
    setup.clearEmptiesFilter = true;
    setup.columns = {{QString(), 0},
                     {s.text(txt::DataHora), 110, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("00-00-0000 00:00")},
                     {s.text(txt::Accao), 140},
                     {s.text(txt::Condominio), 300},
                     {s.text(txt::Gestor_11073), 110},
                     {QString(), 24, Qt::AlignCenter},
                     {s.text(txt::Conclusao), 110, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("00-00-0000 00:00")}};
    // No label is bold when the list opens: the tasks come in their order.
    setup.sortColumn = -1;
    setup.commandTexts = {s.text(txt::Inserir), s.text(txt::Alterar), s.text(txt::Eliminar), s.text(txt::Imprimir)};
    setup.commandNames = {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar"),
                          QStringLiteral("Imprimir")};
    setup.consultKey = TaskRecord::rightsKey();
    setup.rightsKey = TaskRecord::rightsKey();
    setup.openLocation = QStringLiteral("ERR0758");
    return setup;
}

// The order a bold label gives, by its column.
AgendaColumn orderOf(int column)
{
    switch (column) {
    case int(AgendaColumn::DataHora):
    case int(AgendaColumn::Accao):
    case int(AgendaColumn::Condominio):
    case int(AgendaColumn::Gestor):
    case int(AgendaColumn::Conclusao):
        return AgendaColumn(column);
    default:
        break;
    }
    return AgendaColumn::Key;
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
    if (auto* column = qobject_cast<QVBoxLayout*>(layout()))
        column->insertWidget(1, calendar_);
    const int texts[] = {txt::PorConcluirDeDatasAnteriores, txt::PorConcluir, txt::Concluidas};
    for (int i = 0; i < 3; ++i) {
        auto* box = new QCheckBox(session.text(texts[i]), this);
        box->setObjectName(QStringLiteral("chkFiltro%1").arg(i));
        box->setChecked(true);
        ownFilters()->addWidget(box);
        states_[std::size_t(i)] = box;
        connect(box, &QCheckBox::toggled, this, [this] { search(); });
    }
    ownFilters()->addStretch();
    connect(calendar_, &QCalendarWidget::selectionChanged, this, [this] { search(); });
    // The mark column does not sort; "Conclusão" sorts the rows on screen.
    grid()->setOrdering({false, true, true, true, true, false, true});
    disconnect(grid(), &lumiro::ui::DataGrid::sortRequested, this, nullptr);
    connect(grid(), &lumiro::ui::DataGrid::sortRequested, this, [this](int column) {
        if (orderOf(column) == AgendaColumn::Conclusao)
            lumiro::ui::runAction(this, session_, QStringLiteral("755"), [this] { sortByConclusion(); });
        else
            search();
    });
    if (QAction* imprimir = command(3))
        connect(imprimir, &QAction::triggered, this, &AgendaListWindow::print);
    if (request.mode == startupMode())
        lumiro::ui::runAction(this, session, QStringLiteral("756"),
                              [this] { restriction_ = startupRestriction(session_); });
    resize(820, 620);
    search();
}

int AgendaListWindow::states() const
{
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
    f.day = calendar_ ? calendar_->selectedDate() : today_;
    f.states = states();
    f.field = filter();
    f.restriction = restriction_;
    f.order = orderOf(grid()->sortColumn());
    return f;
}

void AgendaListWindow::search()
{
    // The frame searches once before the window's own boxes exist.
    if (!calendar_ || !states_[2])
        return;
    lumiro::ui::runAction(this, session_, QStringLiteral("755"), [this] {
        const AgendaListFilter f = currentFilter();
        setWindowTitle(session_.text(txt::AgendaDoDia) + QLatin1Char(' ') + dates::format(f.day));
        // No state ticked: no reading, and a grid without rows.
        fillGrid(agendaRows(session_.db(), f), grid()->currentKey());
    });
}

void AgendaListWindow::sortByConclusion()
{
    std::vector<QStringList> rows;
    for (int r = 0; r < grid()->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c <= int(AgendaColumn::Conclusao); ++c)
            row << grid()->text(r, c);
        rows.push_back(row);
    }
    sortOpenFirst(rows);
    fillGrid(std::move(rows), grid()->currentKey());
}

lumiro::ui::RecordWindow* AgendaListWindow::createRecord(records::Mode mode, const QStringList& keys,
                                                         const QString& key)
{
    return new AgendaWindow(session_, registry_, mode, AgendaWindow::Opening{std::nullopt, std::nullopt, keys, key},
                            today_);
}

void AgendaListWindow::print()
{
    lumiro::ui::runAction(this, session_, QStringLiteral("ERR0758"), [this] {
        AgendaPrintDialog dialog(session_, today_, this);
        dialog.exec();
    });
}

} // namespace lumiro::occurrences::ui
