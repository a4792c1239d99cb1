#pragma once

#include "core/WindowArguments.h"
#include "core/Chooser.h"
#include "core/Session.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Picker.h"

#include <QDialog>

class QLineEdit;

namespace lumiro::ui {

class WindowRegistry;

// The plain chooser: a small modal dialog listing the rows of one table
// with their keys, narrowed by a part of the name typed in its search box.
// A double click, Enter or "Ok" chooses the current row; "Cancelar" or
// closing chooses nothing.
class ChooserDialog : public QDialog {
    Q_OBJECT
public:
    ChooserDialog(Session& session, lists::ChooserSource source, const QString& preset, QWidget* parent = nullptr);

    // Lists the rows whose name holds the search box's text.
    void search();
    // Chooses a grid row and closes.
    void choose(int row);

    PickerResult chosen() const { return chosen_; }
    DataGrid* grid() const { return grid_; }
    QLineEdit* searchBox() const { return search_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Session& session_;
    lists::ChooserSource source_;
    QLineEdit* search_ = nullptr;
    DataGrid* grid_ = nullptr;
    PickerResult chosen_;
};

// Picks a row of a table for a record: the table's list window `windowName`
// opened as a picker (mode "escolha", a windows::Picker holding `preset`)
// when it is registered, otherwise the plain chooser over `source` with the
// search box preset. `fraccao` goes to the payers' list besides the name (what
// a payer inserted from the picker may use). Returns the key and name chosen
// (nothing chosen: empty).
PickerResult escolheRegisto(QWidget* parent, Session& session, WindowRegistry* registry, const QString& windowName,
                            const lists::ChooserSource& source, const QString& preset,
                            const std::optional<windows::Picker::Fraccao>& fraccao = std::nullopt);

} // namespace lumiro::ui
