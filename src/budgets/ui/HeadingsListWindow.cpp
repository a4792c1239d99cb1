/*
 * Lists the budget's headings, one row each, with the heading's value in each zone in a column of
 * its own. The toolbar's insert and alter open the heading window modally and then reload the grid
 * and emit `headingsChanged`; delete asks first, then removes the heading through `eliminaRubrica`
 * and reloads. A double click on a zone's value opens that heading's split over the zone's
 * fractions. `done`, run however the dialog closes, rebuilds a percentage reserve fund and emits
 * `showRequested`.
 */
#include "HeadingsListWindow.h"

#include "budgets/BudgetHeadings.h"
#include "budgets/BudgetRules.h"
#include "budgets/BudgetView.h"
#include "budgets/FractionSplit.h"
#include "budgets/ui/BudgetedHeadingWindow.h"
#include "budgets/ui/FractionSplitWindow.h"

#include "core/TextIds.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Toolbars.h"

#include <QAction>
#include <QHeaderView>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumiro::budgets::ui {

namespace {

namespace FILE_LOCAL {
const QString kLocation = QStringLiteral("1000");
} // namespace FILE_LOCAL

} // namespace

HeadingsListWindow::HeadingsListWindow(Session& session, BudgetContext* context, lumiro::ui::WindowRegistry* registry,
                                       std::optional<rights::RightsRow> rights, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , context_(context)
    , registry_(registry)
{
    setObjectName(QStringLiteral("frmOrcRubrica"));
    setWindowTitle(session.text(txt::RubricasOrcamentadas));
    auto t = [&session](int id) { return session.text(id); };

    manutencao_ = new QToolBar(this);
    manutencao_->setObjectName(QStringLiteral("Manutencao"));
    commands_ = lumiro::ui::addCommands(manutencao_, {t(txt::Inserir), t(txt::Alterar), t(txt::Eliminar)},
                                        {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar")});
    // With no rights row, all three commands stay disabled.
    command(Inserir)->setEnabled(rights && rights->inserir);
    command(Alterar)->setEnabled(rights && rights->alterar);
    command(Eliminar)->setEnabled(rights && rights->eliminar);
    // Only the condominium's current exercise changes; any other is shown.
    manutencao_->setVisible(context->budget().isCurrentExercise());

    // The first column has no header and width 0; the second holds the heading's name, and a
    // column per zone follows.
    std::vector<lumiro::ui::DataGrid::Column> columns{{QString(), 0}, {QString(), 2000 / 15}};
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
        for (const ZoneLine& z : zonesOf(session_.db(), context->budget().codCondominio)) {
            // `zoneCodes_` follows the zone columns in order, so column FirstZone + i is the zone
            // `zoneCodes_[i]`.
            zoneCodes_.push_back(z.codZona);
            columns.push_back({z.nome, 1500 / 15, Qt::AlignRight | Qt::AlignVCenter});
        }
    });
    quadro_ = new lumiro::ui::DataGrid(columns, this);
    quadro_->setObjectName(QStringLiteral("Quadro"));
    quadro_->horizontalHeader()->setSectionsClickable(false);
    // Single cells are selected, so the current index tells both the heading and the zone.
    quadro_->setSelectionBehavior(QAbstractItemView::SelectItems);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(manutencao_);
    layout->addWidget(quadro_, 1);
    resize(720, 380);

    connect(command(Inserir), &QAction::triggered, this, &HeadingsListWindow::inserir);
    connect(command(Alterar), &QAction::triggered, this, &HeadingsListWindow::alterar);
    connect(command(Eliminar), &QAction::triggered, this, &HeadingsListWindow::eliminar);
    connect(quadro_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { cellDoubleClicked(index.row(), index.column()); });

    parametrizarQuadro();
}

void HeadingsListWindow::parametrizarQuadro()
{
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
        // With no budget read, the grid is emptied.
        const auto view = readBudget(session_.db(), context_->budget().codCondominio, context_->budget().codOrcamento);
        quadro_->setRows(view ? headingCells(*view) : std::vector<QStringList>{});
    });
}

std::int64_t HeadingsListWindow::headingOfZoneCell() const
{
    const QModelIndex current = quadro_->currentIndex();
    // Returns 0 when no cell is current or the current cell is not a zone's, so Alterar and
    // Eliminar need a zone cell chosen; 0 is also the code `BudgetedHeadingWindow` takes as a new
    // heading.
    if (!current.isValid() || current.column() < FirstZone)
        return 0;
    return quadro_->keyAt(current.row()).toLongLong();
}

void HeadingsListWindow::openHeading(std::int64_t codRubrica)
{
    // `exec` blocks until the heading window closes; the grid is then reloaded and
    // `headingsChanged` emitted whether or not anything was saved.
    BudgetedHeadingWindow heading(session_, context_, registry_, codRubrica, this);
    heading.exec();
    parametrizarQuadro();
    emit context_->headingsChanged();
}

void HeadingsListWindow::inserir()
{
    openHeading(0);
}

void HeadingsListWindow::alterar()
{
    const std::int64_t codRubrica = headingOfZoneCell();
    if (codRubrica == 0) {
        lumiro::ui::mostraMensagem(this, session_, txt::SeleccionarARubricaAAlterar, MessageKind::Warning);
        return;
    }
    openHeading(codRubrica);
}

void HeadingsListWindow::eliminar()
{
    const std::int64_t codRubrica = headingOfZoneCell();
    if (codRubrica == 0) {
        lumiro::ui::mostraMensagem(this, session_, txt::SeleccionarARubricaAEliminar, MessageKind::Warning);
        return;
    }
    // Asked whatever the settings row says, "Não" the default.
    if (!lumiro::ui::pergunta(this, session_.text(txt::ConfirmaEliminar), session_.languageOffset, true))
        return;
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
        // On a refusal its text is shown and the grid is left as it was; it is reloaded only after
        // a delete that is done.
        const records::Result result = eliminaRubrica(session_, context_->budget().codOrcamento, codRubrica);
        if (!result.isDone()) {
            lumiro::ui::mostraMensagem(this, session_, result.refusal.textId, MessageKind::Warning);
            return;
        }
        parametrizarQuadro();
    });
}

void HeadingsListWindow::cellDoubleClicked(int row, int column)
{
    // Ignores the name columns and any column past the known zones, which would fall outside
    // `zoneCodes_`.
    if (row < 0 || column < FirstZone || std::size_t(column - FirstZone) >= zoneCodes_.size())
        return;
    const QString value = quadro_->text(row, column).trimmed();
    // An empty cell means the heading has no value in that zone, and this warning comes even for a
    // past exercise.
    if (value.isEmpty()) {
        lumiro::ui::mostraMensagem(this, session_, txt::NaoTemValorNaoPodeAceder, MessageKind::Warning);
        return;
    }
    // A past exercise's shares are only shown in the list.
    if (!manutencao_->isVisibleTo(this))
        return;
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
        const std::int64_t codZona = zoneCodes_[std::size_t(column - FirstZone)];
        FractionSplit split =
            FractionSplit::ofHeading(session_.db(), context_->budget().codCondominio, context_->budget().codOrcamento,
                                     quadro_->keyAt(row).toLongLong(), codZona, kZoneCell.read(value).value_or(Money()));
        FractionSplitWindow dialog(session_, context_, std::move(split),
                                   quadro_->gridModel()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                                   value, quadro_->text(row, Nome), this);
        dialog.exec();
    });
}

void HeadingsListWindow::done(int result)
{
    // A reserve fund that is a percentage of the budget follows its headings.
    const ShownBudget& b = context_->budget();
    // Only a percentage reserve of the current exercise's saved budget is rebuilt; a budget code
    // of 0 is skipped.
    if (b.reserveIsPercentage() && b.isCurrentExercise() && b.codOrcamento != 0)
        lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] { rebuildPercentageReserve(session_, b); });
    // Emitted on every close, accepted or rejected, before the dialog's own `done` runs.
    emit context_->showRequested();
    QDialog::done(result);
}

} // namespace lumiro::budgets::ui
