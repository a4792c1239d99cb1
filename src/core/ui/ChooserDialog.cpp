/*
 * Builds the plain chooser dialog and the entry point that picks a record. The constructor lays
 * out a search box, a three-column grid (a hidden key column, the code, the name) and the Ok and
 * Cancel buttons, wires them to search and choose, and runs a first search so the dialog opens
 * already listing rows. search refills the grid from lists::chooserRows and selects the first row;
 * choose stores the key and name of a valid row and accepts. escolheRegisto prefers a registered
 * list window opened modally as a picker, and uses this dialog only when there is no registry or
 * no such window.
 */
#include "ChooserDialog.h"

#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/WindowRegistry.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::ui {

ChooserDialog::ChooserDialog(Session& session, lists::ChooserSource source, const QString& preset, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , source_(std::move(source))
{
    setObjectName(QStringLiteral("frmEscolha"));
    // A source whose caption text id is zero is titled with its table name.
    setWindowTitle(source_.captionText ? session.text(source_.captionText) : source_.table);
    setModal(true);

    search_ = new QLineEdit(preset.trimmed(), this);
    search_->setObjectName(QStringLiteral("txtProcurar"));
    auto* find = new QPushButton(QStringLiteral("..."), this);
    // Buttons are not auto-default, so Enter never clicks a focused button; keyPressEvent alone
    // decides what Enter does.
    find->setAutoDefault(false);
    grid_ = new DataGrid({{QString(), 0},
                          {session.text(txt::Codigo_10403), 70, Qt::AlignRight | Qt::AlignVCenter},
                          {session.text(txt::Nome), 300}},
                         this);
    grid_->setObjectName(QStringLiteral("Quadro"));
    auto* ok = new QPushButton(session.text(txt::Ok), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(session.text(txt::Cancelar), this);
    cancel->setObjectName(QStringLiteral("btnCancelar"));
    cancel->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(session.text(txt::Nome), this));
    top->addWidget(search_, 1);
    top->addWidget(find);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(460, 360);

    connect(search_, &QLineEdit::returnPressed, this, &ChooserDialog::search);
    connect(find, &QPushButton::clicked, this, &ChooserDialog::search);
    connect(grid_, &DataGrid::rowActivated, this, &ChooserDialog::choose);
    connect(ok, &QPushButton::clicked, this, [this] { choose(grid_->currentRow()); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The first search runs here, so the preset text already narrows the list the dialog opens
    // with.
    search();
}

void ChooserDialog::search()
{
    try {
        grid_->setRows(lists::chooserRows(session_.db(), source_, search_->text()));
        // On an empty result this selects nothing, because DataGrid::selectRow returns when the
        // model has no rows.
        grid_->selectRow(0);
    } catch (const std::exception& e) {
        // When chooserRows throws, the error is reported and setRows is never reached, so the grid
        // keeps the rows it showed before.
        trataErro(this, session_, QStringLiteral("Escolha"), e);
    }
}

void ChooserDialog::choose(int row)
{
    // With an empty grid, currentRow is -1; that case and a row past the end choose nothing and
    // leave the dialog open.
    if (row < 0 || row >= grid_->rowCount())
        return;
    // Column 2 is the name; keyAt trims the hidden key held in column 0.
    chosen_ = {grid_->keyAt(row), grid_->text(row, 2)};
    accept();
}

void ChooserDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter while the search box has focus goes on to the default handling, and the box's
    // returnPressed runs the search. Anywhere else, Enter chooses the current row.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !search_->hasFocus()) {
        choose(grid_->currentRow());
        return;
    }
    QDialog::keyPressEvent(event);
}

PickerResult escolheRegisto(QWidget* parent, Session& session, WindowRegistry* registry, const QString& windowName,
                            const lists::ChooserSource& source, const QString& preset,
                            const std::optional<windows::Picker::Fraccao>& fraccao)
{
    // A registered list window wins over the plain dialog. With a null registry, the dialog is
    // always used.
    if (registry && registry->has(windowName)) {
        // The list window gets the trimmed preset and fraccao through a windows::Picker argument.
        WindowRequest request{&session, parent, pickerMode(), windows::Picker{preset.trimmed(), fraccao}, std::nullopt};
        return pickerResult(registry->openModal(windowName, request));
    }
    ChooserDialog dialog(session, source, preset, parent);
    // Cancel or closing returns a default-built PickerResult, which stands for nothing chosen.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.chosen();
}

} // namespace lumiro::ui
