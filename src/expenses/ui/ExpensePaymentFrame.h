#pragma once

#include "expenses/ExpenseForm.h"

#include "core/Money.h"
#include "core/Session.h"

#include <QDate>
#include <QGroupBox>

#include <cstdint>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace lumiro::ui {
class MaskedBox;
} // namespace lumiro::ui

namespace lumiro::expenses::ui {

// How a window holds the payment frame: the names of the frame and of its
// date box, the button that writes today's date, and whether the form waits
// for a payment date (the expense record) or not (the payment run).
struct PaymentFrameOptions {
    QString frameName = QStringLiteral("FramePagamento");
    QString dateName = QStringLiteral("DtPagamento");
    bool todayButton = false;      // "cmdProcurar"
    bool formNeedsDate = true;
};

// The payment frame of a document's payment ("Pagamento", or "Recebimento"
// for a revenue), in the expense record and in the payment run: the payment
// date, the form, the account with its balance and the payment document's
// number. Choosing the form picks the principal account of the accounts
// offered and enables the boxes it needs; the balance follows the account;
// while the form is "Cheque" a cheque reader's line becomes its cheque
// number.
class ExpensePaymentFrame : public QGroupBox {
    Q_OBJECT
public:
    ExpensePaymentFrame(Session& session, bool receita, QWidget* parent, const PaymentFrameOptions& options = {});

    // The accounts a document may be paid from; none chosen.
    void carregaContas(const ContasDoDocumento& contas);
    // A stored document's payment.
    void mostra(const QDate& dtPag, std::optional<int> formaPagamento, const QString& nDocPagam,
                std::optional<std::size_t> conta);
    void limpa();
    // No form, account or number any more; the date stays.
    void limpaForma();
    // The form is offered while the record's frames are open and a payment
    // date is typed.
    void activa(bool preenchido);

    QDate dtPag() const;                    // invalid: not paid
    std::optional<int> formaPagamento() const;
    std::int64_t codConta() const;          // 0: none chosen
    QString contaTexto() const;             // the account as the list shows it; empty: none
    QString nDocPagam() const;

    lumiro::ui::MaskedBox* dateBox() const { return dtPagamento_; }
    QComboBox* formBox() const { return formaPag_; }

signals:
    // The chosen form prints a cheque (or not).
    void imprimeCheque(bool sim);
    // The form changed (also to none).
    void formaAlterada(std::optional<int> posicao);

private:
    void pagamentoAlterado();
    void formaPagamentoEscolhida(int posicao);
    void contaEscolhida();
    void numeroAlterado();

    Session& session_;
    bool receita_ = false;
    PaymentFrameOptions options_;
    bool escrevendo_ = false;               // the frame writes a box itself
    std::optional<std::size_t> principal_;  // the principal account's entry in cmbBanco
    lumiro::ui::MaskedBox* dtPagamento_ = nullptr;
    QComboBox* formaPag_ = nullptr;
    QComboBox* banco_ = nullptr;
    QLabel* saldo_ = nullptr;
    QLineEdit* nCheque_ = nullptr;
};

} // namespace lumiro::expenses::ui
