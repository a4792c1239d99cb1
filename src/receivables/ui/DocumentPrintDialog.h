#pragma once

#include "receivables/DocumentPrinting.h"

#include "core/Session.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace lumiro::receivables::ui {

// "frmImpDoc", "Imprimir documento": prints the notices, receipts or
// credits its opener names (windows::ImpDoc: the kind, the keys in their
// order, the condominium of the notices) straight to the printer, in the
// number of named copies chosen ("1" to "4"; "0" or none prints nothing),
// each with the message typed. Receipts and credits go to the receipt
// printer, notices to the printer the user chose. Either button closes it;
// a failure while printing is reported and ends the printing.
class DocumentPrintDialog : public QDialog {
    Q_OBJECT
public:
    DocumentPrintDialog(Session& session, windows::ImpDoc request, QWidget* parent = nullptr);

private:
    void imprimir();

    Session& session_;
    const windows::ImpDoc request_;
    QComboBox* vias_ = nullptr;
    QLineEdit* mensagem_ = nullptr;
};

} // namespace lumiro::receivables::ui
