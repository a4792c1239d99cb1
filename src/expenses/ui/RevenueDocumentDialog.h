#pragma once

#include "core/Session.h"

#include <QDialog>

#include <cstdint>

class QComboBox;
class QPlainTextEdit;

namespace lumiro::expenses::ui {

// "FrmImpDesp": prints the debit note or the receipt of a revenue (report
// 15) straight to the settings' printer, in the number of named copies
// chosen ("1" to "4"; "0" or none prints nothing), each copy its own job,
// with the message typed (an apostrophe is not taken). The caption names
// the document; the copies preselected come from the settings row. Either
// button closes it; a copy that fails is reported and ends the printing.
class RevenueDocumentDialog : public QDialog {
    Q_OBJECT
public:
    // `banco`: the account's text of the record, for a receipt; empty for a
    // debit note.
    RevenueDocumentDialog(Session& session, std::int64_t codDespesa, bool debito, const QString& banco,
                          QWidget* parent = nullptr);

    // Prints the copies chosen; false when a copy failed (its reason shown).
    bool imprimir();

private:
    Session& session_;
    const std::int64_t codDespesa_;
    const bool recibo_;
    const QString banco_;
    QComboBox* vias_ = nullptr;
    QPlainTextEdit* mensagem_ = nullptr;
};

} // namespace lumiro::expenses::ui
