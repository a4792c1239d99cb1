#pragma once

#include "expenses/PaymentLetter.h"

#include "core/Session.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace lumiro::ui {
class MaskedBox;
class WindowRegistry;
} // namespace lumiro::ui

namespace lumiro::expenses::ui {

// "FrmImpCartas" ("Imprimir carta e cheque de pagamento"): the place and date
// of a payment's letter and cheque, then each of them previewed when it was
// wanted. Opened modally with a PedidoCarta (a payment run), or with an
// ImpCartas naming one expense saved as paid. It stays open after printing.
class PaymentLetterWindow : public QDialog {
    Q_OBJECT
public:
    PaymentLetterWindow(Session& session, PedidoCarta pedido, QWidget* parent = nullptr);

    const PedidoCarta& pedido() const { return pedido_; }
    // "Imprimir": the place and the date checked, then the letter and the
    // cheque.
    void imprimir();

private:
    bool dataDeixada();

    Session& session_;
    PedidoCarta pedido_;
    QLineEdit* local_ = nullptr;
    lumiro::ui::MaskedBox* data_ = nullptr;
    QPushButton* imprimir_ = nullptr;
    QPushButton* sair_ = nullptr;
};

// Registers the letter and cheque window.
void registerPaymentLetterWindow(lumiro::ui::WindowRegistry& registry);

} // namespace lumiro::expenses::ui
