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

// The payment frame of the expense record ("Pagamento", or "Recebimento"
// for a revenue): the payment date, the form, the account with its balance
// and the payment document's number. The form is offered once a date is
// typed; choosing it picks the principal account and enables the boxes it
// needs; the balance follows the account; a cheque's number is kept to its
// digits.
class ExpensePaymentFrame : public QGroupBox {
    Q_OBJECT
public:
    ExpensePaymentFrame(Session& session, bool receita, QWidget* parent);

    // The accounts a document may be paid from; none chosen.
    void carregaContas(const ContasDoDocumento& contas);
    // A stored document's payment.
    void mostra(const QDate& dtPag, std::optional<int> formaPagamento, const QString& nDocPagam,
                std::optional<std::size_t> conta);
    void limpa();
    // The form is offered while the record's frames are open and a payment
    // date is typed.
    void activa(bool preenchido);

    QDate dtPag() const;                    // invalid: not paid
    std::optional<int> formaPagamento() const;
    std::int64_t codConta() const;          // 0: none chosen
    QString contaTexto() const;             // the account as the list shows it; empty: none
    QString nDocPagam() const;

signals:
    // The chosen form prints a cheque (or not).
    void imprimeCheque(bool sim);

private:
    void pagamentoAlterado();
    void formaPagamentoEscolhida(int posicao);
    void contaEscolhida();
    void numeroAlterado();

    Session& session_;
    bool receita_ = false;
    bool escrevendo_ = false;               // the frame writes a box itself
    std::optional<std::size_t> principal_;  // the principal account's entry in cmbBanco
    lumiro::ui::MaskedBox* dtPagamento_ = nullptr;
    QComboBox* formaPag_ = nullptr;
    QComboBox* banco_ = nullptr;
    QLabel* saldo_ = nullptr;
    QLineEdit* nCheque_ = nullptr;
};

} // namespace lumiro::expenses::ui
