#pragma once

#include "receivables/DocumentOwnerChecks.h"

#include <QDialog>

#include <vector>

class QTableWidget;

namespace lumiro::receivables::ui {

// frmProblemas: the notices, receipts and credits that name no fraction or
// no payer, found at start-up. Read-only; start-up goes on when it closes.
class FrmProblemas : public QDialog {
    Q_OBJECT
public:
    FrmProblemas(const std::vector<DocumentProblem>& documents, int languageOffset,
                 QWidget* parent = nullptr);

    QTableWidget* quadro() const { return quadro_; }

private:
    QTableWidget* quadro_;
};

} // namespace lumiro::receivables::ui
