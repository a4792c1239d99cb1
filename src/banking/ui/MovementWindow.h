#pragma once

#include "banking/MovementRecord.h"
#include "core/ui/DataGrid.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/RecordWindow.h"

class QComboBox;
class QGroupBox;

namespace lumiro::banking::ui {

// The movement record ("frmRegMovi"): inserts a manual movement of the
// account chosen in the movements window, or alters, deletes or shows the
// movement of its current row; a movement made from documents lists them
// and changes only in its description and value date. The rules live in
// MovementRecord.
class MovementWindow : public lumiro::ui::RecordWindow {
    Q_OBJECT
public:
    struct Opening {
        std::int64_t conta = 0; // the account chosen in the movements window
        QString key;            // the movement (not when inserting)
    };
    MovementWindow(Session& session, records::Mode mode, Opening opening, QWidget* parent = nullptr);

    lumiro::ui::DataGrid* documents() const { return documents_; }

protected:
    bool showKey(const QString& key) override;
    void clearForm() override;
    void applyEnabling() override;
    records::Refusal checkSave() override;
    records::Result writeRecord() override;
    records::Result removeRecord() override;

private:
    Opening opening_;
    lumiro::ui::FormBoxes<MovementForm> boxes_;
    StoredMovement shown_;
    bool mayDelete_ = false;
    QComboBox* rubrica_ = nullptr;
    std::vector<QWidget*> typedOnly_;  // boxes a movement made from documents keeps locked
    QGroupBox* documentsFrame_ = nullptr;
    lumiro::ui::DataGrid* documents_ = nullptr;
};

} // namespace lumiro::banking::ui
