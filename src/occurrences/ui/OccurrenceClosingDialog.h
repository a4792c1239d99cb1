#pragma once

#include "core/Session.h"
#include "occurrences/OccurrenceClosing.h"

#include <QDateTime>
#include <QDialog>

class QPushButton;

namespace lumiro::ui {
class MaskedBox;
}

namespace lumiro::occurrences::ui {

// The closing of an occurrence ("FrmFechaOcorrencia"): a closing date
// (today) and time (now) checked against the record's dates; "Fechar"
// hands back the record's boxes filled (closed()), "Sair" changes nothing.
// The occurrence is written when the record is saved.
class OccurrenceClosingDialog : public QDialog {
    Q_OBJECT
public:
    OccurrenceClosingDialog(Session& session, ClosingBoxes record, const QDateTime& now, QWidget* parent = nullptr);

    lumiro::ui::MaskedBox* dateBox() const { return data_; }
    lumiro::ui::MaskedBox* timeBox() const { return hora_; }
    QPushButton* closeButton() const { return fechar_; }
    QPushButton* leaveButton() const { return sair_; }
    // The record's boxes once "Fechar" closed the occurrence.
    const ClosingBoxes& closed() const { return closed_; }

    // "Fechar": the checks in order, each refusal its message; accepted
    // when all pass.
    void closeOccurrence();

private:
    Session& session_;
    ClosingBoxes record_;
    ClosingBoxes closed_;
    lumiro::ui::MaskedBox* data_ = nullptr;
    lumiro::ui::MaskedBox* hora_ = nullptr;
    QPushButton* fechar_ = nullptr;
    QPushButton* sair_ = nullptr;
};

} // namespace lumiro::occurrences::ui
