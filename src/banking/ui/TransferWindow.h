#pragma once

#include "banking/Transfer.h"
#include "core/Session.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace lumiro::ui {
class MaskedBox;
class WindowRegistry;
}

namespace lumiro::banking::ui {

// The transfer window ("FrmTransferencia"): an amount out of one account and
// into another, as two manual movements written together; it stays open for
// the next transfer. The rules live in Transfer.
class TransferWindow : public QDialog {
    Q_OBJECT
public:
    TransferWindow(Session& session, lumiro::ui::WindowRegistry* registry, QWidget* parent = nullptr);

    // "Transferir": the checks in order, the question when both sides name
    // one account, the write.
    void transferir();

protected:
    void done(int result) override;

private:
    TransferForm form() const;
    // The accounts of one side: the condominium's, the first preselected,
    // or every account without a condominium.
    void fillAccounts(QComboBox* condominio, QComboBox* conta);
    void limpaCampos();

    Session& session_;
    lumiro::ui::WindowRegistry* registry_;
    QComboBox* condominioOrigem_ = nullptr;
    QComboBox* contaOrigem_ = nullptr;
    QComboBox* condominioDestino_ = nullptr;
    QComboBox* contaDestino_ = nullptr;
    QComboBox* rubrica_ = nullptr;
    lumiro::ui::MaskedBox* dtMov_ = nullptr;
    lumiro::ui::MaskedBox* dtValor_ = nullptr;
    QLineEdit* valor_ = nullptr;
    QLineEdit* descricao_ = nullptr;
};

} // namespace lumiro::banking::ui
