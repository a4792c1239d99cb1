/*
 * Builds a modeless top-level window holding one DataGrid with the setup's columns, titled from
 * the session's texts only when a caption id is given. setRows hands rows straight to the grid;
 * present also shows and raises the window, so one window can be reused for each result.
 */
#include "ResultWindow.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace lumiro::ui {

ResultWindow::ResultWindow(Session& session, Setup setup, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(setup.objectName);
    if (setup.captionText != 0)
        setWindowTitle(session.text(setup.captionText));
    grid_ = new DataGrid(setup.columns, this);
    grid_->setObjectName(QStringLiteral("Quadro"));
    grid_->horizontalHeader()->setSectionsClickable(false);
    grid_->setWordWrap(setup.wordWrap);
    // A long text is shown whole: its row is as tall as its lines.
    if (setup.wordWrap)
        grid_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    headerBand(grid_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    // The width starts at the grid's minimum width plus 24 pixels; the height comes from the
    // setup, 320 unless set.
    resize(grid_->minimumWidth() + 24, setup.height);
}

void ResultWindow::setRows(std::vector<QStringList> rows)
{
    grid_->setRows(std::move(rows));
}

void ResultWindow::present(std::vector<QStringList> rows)
{
    setRows(std::move(rows));
    show();
    raise();
}

} // namespace lumiro::ui
