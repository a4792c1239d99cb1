#pragma once

#include "receivables/NoticeLedger.h"
#include "receivables/NoticeRecord.h"

#include "core/ui/RecordFrame.h"

#include <QDialog>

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

// "frmAviso": one notice of the ledger's condominium (NoticeRecord), opened
// by the ledger by name with its mode ("inserir", "alterar", "eliminar", or
// consult) and the notice's key (windows::Aviso). Its payer and processing
// boxes keep the key of the row chosen. "Recibos" lists the receipts that
// paid it (frmRecAvisos), "Imprimir" prints the stored notice through the
// document print dialog (kind 1). A new notice is told by its number and
// the window stays ready for the next.
class NoticeRecordWindow : public lumiro::ui::RecordFrame<NoticeRecord> {
    Q_OBJECT
public:
    enum Extra { Recibos = 3, Imprimir = 4 };

    NoticeRecordWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode, windows::Aviso aviso,
                       QWidget* parent = nullptr);

    void recibos();
    void imprimir();

protected:
    void showing(const NoticeForm& form) override;
    void applyEnabling() override;
    void afterSave(const records::Result& result) override;
    records::Result removeRecord() override;

private:
    // The payer entries of the fraction the box names.
    void preenchePagadores(const QString& fraccao);
    records::Refusal fraccaoDeixada();

    lumiro::ui::WindowRegistry* registry_;
    windows::Aviso aviso_;
    QLineEdit* condominio_ = nullptr;
    QLineEdit* numero_ = nullptr;
    QComboBox* fraccao_ = nullptr;
    lumiro::ui::NamedCombo* pagador_ = nullptr;
    lumiro::ui::NamedCombo* processamento_ = nullptr;
    QLabel* estado_ = nullptr;
    QLabel* registo_ = nullptr;
    QString pagadoresDe_;      // the fraction whose payers the payer box lists
    std::optional<NoticeState> state_;
};

// "frmRecAvisos", "Recibos associados ao aviso": the receipts that paid a
// notice, by number, date or value.
class NoticeReceiptsDialog : public QDialog {
    Q_OBJECT
public:
    NoticeReceiptsDialog(Session& session, std::int64_t codAviso, QWidget* parent = nullptr);
    lumiro::ui::DataGrid* grid() const { return grid_; }

private:
    void mostra(int column);

    std::vector<NoticeReceipt> rows_;
    lumiro::ui::DataGrid* grid_ = nullptr;
};

} // namespace lumiro::receivables::ui
