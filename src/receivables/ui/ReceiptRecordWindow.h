#pragma once

#include "receivables/ReceiptRecord.h"

#include "core/ui/RecordFrame.h"

#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;

namespace lumiro::ui {
class DataGrid;
class MaskedBox;
class NamedCombo;
class WindowRegistry;
} // namespace lumiro::ui

namespace lumiro::receivables::ui {

// "FrmRecibo": one stored receipt, consulted, altered or deleted as the
// register asked (ReceiptRecord holds the rules). Shown: head, payment data,
// the account of its movement with the account's balance (only while the
// form posts by itself), the notices it paid and the credits it used, who
// made and changed it; a receipt without payer offers the condominium's
// payers. A cheque line typed into a bank box fills the three and chooses
// "Cheque". "Imprimir" hands the receipt to the document print dialog.
class ReceiptRecordWindow : public lumiro::ui::RecordFrame<ReceiptRecord> {
    Q_OBJECT
public:
    ReceiptRecordWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode,
                        std::int64_t codRecibo, QWidget* parent = nullptr);

    QAction* imprimirCommand() const { return command(3); }
    void imprimir();
    // Whether the last deletion ran (the register relists afterwards).
    bool eliminado() const { return eliminado_; }

protected:
    void showing(const ReciboForm& form) override;
    void applyEnabling() override;
    records::Refusal checkRemove() override;
    records::Result removeRecord() override;

private:
    void formaEscolhida();
    void contaEscolhida();

    lumiro::ui::WindowRegistry* registry_;
    QLineEdit* condominio_ = nullptr;
    QLineEdit* nRecibo_ = nullptr;
    QLineEdit* pagadorTexto_ = nullptr;
    lumiro::ui::NamedCombo* pagador_ = nullptr;
    lumiro::ui::MaskedBox* data_ = nullptr;
    QLineEdit* valor_ = nullptr;
    QComboBox* forma_ = nullptr;
    QLineEdit* banco_ = nullptr;
    QLineEdit* nConta_ = nullptr;
    QLineEdit* nDocumento_ = nullptr;
    QLabel* contaLabel_ = nullptr;
    QComboBox* conta_ = nullptr;
    QLabel* saldoLabel_ = nullptr;
    QLineEdit* saldo_ = nullptr;
    lumiro::ui::DataGrid* avisos_ = nullptr;
    lumiro::ui::DataGrid* creditos_ = nullptr;
    QLabel* barra_ = nullptr;
    bool eliminado_ = false;
};

} // namespace lumiro::receivables::ui
