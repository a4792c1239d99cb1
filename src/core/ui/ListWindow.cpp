/*
 * Assembles a list window from its Setup: toolbar commands, a filter group, a grid that is a
 * ListGrid over a column table or else a plain DataGrid, an optional totals footer, and a
 * RecordOpener that builds record windows through the subclass's createRecord. Header clicks, the
 * search button, clearing and the opener's refresh all call the virtual search(), which reloads
 * only a table's list here. relist stores the filter it applied in searched_. A double click goes
 * to link_ in link mode, to the opener's consult when the window is not a picker, and otherwise
 * closes the window with the row in its "resultado" property. The rights row decides which of the
 * first three commands are enabled.
 */
#include "ListWindow.h"

#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/Leaving.h"
#include "core/ui/Picker.h"
#include "core/ui/Toolbars.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumiro::ui {

ListWindow::ListWindow(Session& session, Setup setup, std::optional<rights::RightsRow> rights, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , session_(session)
    , setup_(std::move(setup))
{
    // With a table, its fields and its bold column replace whatever the Setup held, so the filter
    // combo and the grid follow the table.
    if (setup_.table) {
        setup_.fields = setup_.table->fields;
        setup_.sortColumn = setup_.table->sortColumn;
    }
    setObjectName(setup_.objectName);
    setWindowTitle(session.text(setup_.captionText));
    const int lang = session.languageOffset;

    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Manutencao"));
    // command(i) returns null past the end of commands_, so the loops below skip commands a window
    // does not have.
    commands_ = addCommands(toolbar_, setup_.commandTexts, setup_.commandNames);

    auto* filter = new QGroupBox(texto(txt::Filtro, lang), this);
    filter->setObjectName(QStringLiteral("Frame1"));
    field_ = new QComboBox(filter);
    field_->setObjectName(QStringLiteral("cmbCampo"));
    // With blankField, index 0 is the blank entry and every field sits one index later;
    // chosenField and presetFilter apply that shift.
    if (setup_.blankField)
        field_->addItem(QString());
    for (const lists::FilterField& f : setup_.fields)
        field_->addItem(texto(f.textId, lang));
    condition_ = new QComboBox(filter);
    condition_->setObjectName(QStringLiteral("cmbCondicao"));
    condition_->addItems(lists::conditionCaptions(lang, setup_.comeca));
    value_ = new QLineEdit(filter);
    value_->setObjectName(QStringLiteral("txtValor"));
    find_ = new QPushButton(texto(txt::Procurar, lang), filter);
    find_->setObjectName(QStringLiteral("cmdProcurar"));
    clear_ = new QPushButton(texto(txt::Limpar, lang), filter);
    clear_->setObjectName(QStringLiteral("cmdCancelarProcura"));
    for (QPushButton* b : {find_, clear_})
        b->setAutoDefault(false);
    auto* filterLayout = new QGridLayout(filter);
    filterLayout->addWidget(new QLabel(texto(txt::Campo, lang), filter), 0, 0);
    filterLayout->addWidget(new QLabel(texto(txt::Condicao, lang), filter), 0, 1);
    filterLayout->addWidget(new QLabel(texto(txt::Valor, lang), filter), 0, 2);
    filterLayout->addWidget(field_, 1, 0);
    filterLayout->addWidget(condition_, 1, 1);
    filterLayout->addWidget(value_, 1, 2);
    filterLayout->addWidget(find_, 1, 3);
    filterLayout->addWidget(clear_, 1, 4);
    ownFilters_ = new QHBoxLayout;
    // Row 2 spans all five columns, below the standard boxes, for the subclass's own filter boxes.
    filterLayout->addLayout(ownFilters_, 2, 0, 1, 5);
    // The value box takes the width the filter has to spare, and holds a
    // typed value readably however narrow the window.
    filterLayout->setColumnStretch(2, 1);
    // Example: an average character width of 7 pixels gives a minimum of 140 pixels.
    value_->setMinimumWidth(value_->fontMetrics().averageCharWidth() * 20);

    if (setup_.table) {
        list_ = new ListGrid(session, *setup_.table, this);
        list_->setBlockSize(setup_.blockSize);
        // An empty readLocation falls back to the search location.
        list_->setReadLocation(setup_.readLocation.isEmpty() ? setup_.searchLocation : setup_.readLocation);
        grid_ = list_;
    } else {
        grid_ = new DataGrid(setup_.columns, this);
    }
    grid_->setObjectName(setup_.gridName);
    grid_->setSortColumn(setup_.sortColumn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar_);
    layout->addWidget(filter);
    filter->setVisible(setup_.filterShown);
    layout->addWidget(grid_, 1);
    // Label i belongs to totalColumns()[i]; the show lambda depends on that order.
    if (list_ && !setup_.table->totalColumns().empty()) {
        // The totals of the whole list under their columns.
        auto* footer = new GridFooter(list_, this);
        footer->setObjectName(QStringLiteral("Totais"));
        std::vector<QLabel*> labels;
        for (int column : setup_.table->totalColumns()) {
            auto* label = new QLabel(QStringLiteral("0,00"));
            label->setObjectName(QStringLiteral("lblTotal%1").arg(column));
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            footer->place(column, label);
            labels.push_back(label);
        }
        layout->addWidget(footer);
        // Empty from a new list's first screen until its totals are read.
        const auto show = [this, labels] {
            const std::vector<int> columns = setup_.table->totalColumns();
            for (std::size_t i = 0; i < labels.size(); ++i)
                labels[i]->setText(list_->totalText(columns[i]));
        };
        connect(list_, &ListGrid::relisted, this, show);
        connect(list_, &ListGrid::totalled, this, show);
    }

    // Without a row from the caller and with a rights key, the row is read here; a row still empty
    // disables all three commands in applyRights.
    std::optional<rights::RightsRow> row = rights;
    if (!row && !setup_.rightsKey.isEmpty())
        runAction(this, session, setup_.openLocation,
                  [&] { row = rights::readRow(session.db(), session.userCode, setup_.rightsKey); });
    applyRights(row);
    RecordOpener::Setup opening;
    opening.grid = grid_;
    opening.consultKey = setup_.consultKey;
    opening.openLocation = setup_.openLocation;
    opening.disablesOwner = true;
    opening.reselect = setup_.reselect;
    // search() is virtual, so a refresh after a record runs the subclass's own search.
    opening.refresh = [this] { search(); };
    // Only a table's list can hand the opener its keys.
    if (list_)
        opening.keys = [this] { return list_->keys(); };
    opening.create = [this](records::Mode mode, const QStringList& keys, const QString& key) {
        return createRecord(mode, keys, key);
    };
    opening.closed = [this] { activateWindow(); };
    opener_ = new RecordOpener(this, session, std::move(opening));
    const records::Mode modes[] = {records::Mode::Insert, records::Mode::Alter, records::Mode::Delete};
    // Commands 0, 1 and 2 open insert, alter and delete.
    for (int i = 0; i < 3; ++i)
        if (QAction* a = command(i))
            connect(a, &QAction::triggered, this, [this, mode = modes[i]] { openRecord(mode); });
    connect(grid_, &DataGrid::rowActivated, this, &ListWindow::rowActivated);
    connect(find_, &QPushButton::clicked, this, [this] { search(); });
    connect(clear_, &QPushButton::clicked, this, &ListWindow::clearFilter);
    connect(field_, qOverload<int>(&QComboBox::currentIndexChanged), this, &ListWindow::fieldChosen);
    filterEnterKeys({field_, condition_, value_, find_, clear_}, setup_.filterEnter);
    connect(grid_, &DataGrid::sortRequested, this, [this] { search(); });
    // Example: with blankField, index 1 is the first real field; with no fields, -1 leaves the
    // combo empty and fieldChosen disables condition and value.
    field_->setCurrentIndex(setup_.fields.empty() ? -1 : setup_.blankField ? 1 : 0);
    condition_->setCurrentIndex(0);
    // Called directly because setCurrentIndex emits no change when the index is already the one
    // asked for, as index 0 is after the first addItem.
    fieldChosen();
}

void ListWindow::search()
{
    // Without a ListGrid this does nothing.
    if (list_)
        runAction(this, session_, setup_.searchLocation, [this] { relist(); });
}

lists::ListQuery ListWindow::query() const
{
    // Without a table the query is empty.
    return setup_.table ? setup_.table->query(filter()) : lists::ListQuery(QString(), QString());
}

void ListWindow::relist()
{
    if (!list_)
        return;
    // The filter is taken before relist, and searched_ is set only after it returns, so a thrown
    // failure keeps the last applied filter.
    const lists::Filter applied = filter();
    list_->relist(query(), grid_->currentKey());
    searched_ = applied;
}

QStringList ListWindow::markedKeys() const
{
    return list_ ? list_->markedKeys() : QStringList();
}

QAction* ListWindow::command(int index) const
{
    return index >= 0 && index < int(commands_.size()) ? commands_[std::size_t(index)] : nullptr;
}

std::optional<int> ListWindow::chosenField() const
{
    // A blank entry counts as no field. Example: with blankField, combo index 3 is field 2.
    if (field_->currentIndex() < 0 || field_->currentText().trimmed().isEmpty())
        return std::nullopt;
    return field_->currentIndex() - (setup_.blankField ? 1 : 0);
}

void ListWindow::choosePicker(int nameField, const QString& name)
{
    // The picker flag is set even for a blank name, which leaves the filter as it is.
    picker_ = true;
    if (name.trimmed().isEmpty())
        return;
    presetFilter(nameField, lists::Condition::Equal, name.trimmed());
}

void ListWindow::presetFilter(int field, lists::Condition condition, const QString& value)
{
    field_->setCurrentIndex(field + (setup_.blankField ? 1 : 0));
    // The condition's enum value is used directly as the combo index.
    condition_->setCurrentIndex(int(condition));
    value_->setText(value);
}

void ListWindow::linkMode(std::function<void(int row)> action)
{
    link_ = std::move(action);
    // Only alter (1) and delete (2) are turned off; insert keeps its rights state.
    for (int i = 1; i < 3; ++i)
        if (QAction* a = command(i))
            a->setEnabled(false);
}

void ListWindow::rowActivated(int row)
{
    // Link mode comes first, then consult when not a picker, then the picker's choice; rows with
    // an empty key are ignored in link mode and in the picker.
    if (link_) {
        if (grid_->keyAt(row).isEmpty())
            return;
        grid_->selectRow(row);
        link_(row);
        return;
    }
    if (!picker_) {
        opener_->consult(row);
        return;
    }
    if (grid_->keyAt(row).isEmpty())
        return;
    grid_->selectRow(row);
    // The row's key and its nameColumn text become the picker result before the window closes.
    setProperty("resultado", toVariant(PickerResult{grid_->keyAt(row), grid_->text(row, setup_.nameColumn)}));
    close();
}

lists::Condition ListWindow::condition() const
{
    // An index with no condition (-1 after clearEmptiesFilter) reads as Parte.
    return lists::conditionAt(condition_->currentIndex()).value_or(lists::Condition::Parte);
}

QString ListWindow::filterValue() const
{
    return value_->text();
}

void ListWindow::clearFilter()
{
    if (setup_.clearEmptiesFilter) {
        // The field change signal runs fieldChosen, which disables condition and value when no
        // field is left.
        field_->setCurrentIndex(setup_.blankField ? 0 : -1);
        condition_->setCurrentIndex(-1);
    }
    value_->clear();
    // Own filters are reset before search so that the search sees them cleared.
    resetOwnFilters();
    search();
}

void ListWindow::applyRights(const std::optional<rights::RightsRow>& rights)
{
    // Without a rights row all three are false.
    const bool granted[] = {rights && rights->inserir, rights && rights->alterar, rights && rights->eliminar};
    for (int i = 0; i < 3; ++i)
        if (QAction* a = command(i))
            a->setEnabled(granted[i]);
}

void ListWindow::fillGrid(std::vector<QStringList> rows, const QString& keepKey)
{
    grid_->setRows(std::move(rows));
    // A key not found (-1) selects row 0.
    const int row = keepKey.isEmpty() ? 0 : grid_->rowOfKey(keepKey);
    grid_->selectRow(row < 0 ? 0 : row);
}

void ListWindow::fieldChosen()
{
    const bool chosen = chosenField().has_value();
    condition_->setEnabled(chosen);
    value_->setEnabled(chosen);
}

void ListWindow::keyPressEvent(QKeyEvent* event)
{
    // Enter in the filter's boxes is theirs (filterEnterKeys); a command
    // button takes it as a press.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A focused push or tool button is pressed, unless it was marked enterMovesPast; otherwise
        // Enter moves on as Tab only with enterActsAsTab, and in every other case the default
        // handling runs.
        if (enterPressesButton(QApplication::focusWidget()))
            return;
        if (setup_.enterActsAsTab) {
            focusNextChild();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void ListWindow::closeEvent(QCloseEvent* event)
{
    // The base handler runs only when the opener does not refuse the close.
    if (!opener_->refusesClose(event))
        QWidget::closeEvent(event);
}

} // namespace lumiro::ui
