#pragma once

#include "receivables/CreditRecord.h"

#include "core/ui/RecordFrame.h"

#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;

namespace lumiro::ui {
class MaskedBox;
class NamedCombo;
class WindowRegistry;
} // namespace lumiro::ui

namespace lumiro::receivables::ui {

// "frmCredito": a credit of the register's condominium inserted, altered,
// deleted or consulted as the register asked (CreditRecord holds the
// rules). The fraction is typed or chosen; its owner and tenant are offered
// as the payer, whose usual form and bank fill an empty form. The account
// box, with the account's balance, shows while the form posts by itself. A
// used credit's value box is locked. A cheque line typed into a bank box
// fills the three and chooses "Cheque". Inserting stays open for the next
// credit; "Imprimir" hands the credit to the document print dialog.
class CreditRecordWindow : public lumiro::ui::RecordFrame<CreditRecord> {
    Q_OBJECT
public:
    CreditRecordWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode, QString condominio,
                       std::int64_t codCredito, QWidget* parent = nullptr);

    QAction* imprimirCommand() const { return command(3); }
    void imprimir();

protected:
    void showing(const CreditoForm& form) override;
    void applyEnabling() override;
    records::Refusal checkRemove() override;
    records::Result removeRecord() override;

private:
    records::Refusal fraccaoLida();
    void pagadorEscolhido();
    void formaEscolhida();
    void contaEscolhida();

    lumiro::ui::WindowRegistry* registry_;
    QLineEdit* condominio_ = nullptr;
    QLineEdit* nCredito_ = nullptr;
    QComboBox* fraccao_ = nullptr;
    lumiro::ui::NamedCombo* pagador_ = nullptr;
    lumiro::ui::MaskedBox* data_ = nullptr;
    QLineEdit* valor_ = nullptr;
    QComboBox* forma_ = nullptr;
    QLineEdit* banco_ = nullptr;
    QLineEdit* nConta_ = nullptr;
    QLineEdit* nDocumento_ = nullptr;
    QLineEdit* descricao_ = nullptr;
    QLabel* contaLabel_ = nullptr;
    QComboBox* conta_ = nullptr;
    QLabel* saldoLabel_ = nullptr;
    QLineEdit* saldo_ = nullptr;
    QLabel* criado_ = nullptr;
    QLabel* alterado_ = nullptr;
    // Whether the fraction box takes input in alter mode: a credit without
    // fraction or payer is given them here.
    bool fraccaoLivre_ = true;
};

} // namespace lumiro::receivables::ui
