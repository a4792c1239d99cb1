#pragma once

#include "receivables/ReceiptSave.h"

#include "core/Session.h"

#include <QDialog>

#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;

namespace lumiro::ui {
class MaskedBox;
}

namespace lumiro::receivables::ui {

// "FrmDescCredito", "Lançamento de crédito": the credit note proposed for
// an over-payment, shown before the receipt is written so that the user
// completes or changes it. Per fraction the fraction is the receipt's; per
// payer the user picks one of the payer's fractions in the condominium.
// "Gravar" and "Imprimir" check the boxes and the date order of the
// condominium's credits (a refused date keeps the window open on the date)
// and close with the note; leaving asks whether to go on without it.
class CreditNoteDialog : public QDialog {
    Q_OBJECT
public:
    struct Request {
        QString condominio;     // its code
        QString condominioItem; // "code - name" as the receiving window shows it
        QString pagador;        // the payer's name
        // Per fraction the receipt's fraction; per payer none, and the
        // payer's fractions of the condominium to choose from.
        std::optional<FraccaoEscolha> fraccao;
        std::vector<FraccaoEscolha> fraccoesDoPagador;
        NotaCredito proposta;
    };

    CreditNoteDialog(Session& session, Request request, QWidget* parent = nullptr);

    // The note as confirmed; none when the window was left without it.
    const std::optional<NotaCredito>& nota() const { return nota_; }
    // Saved with "Imprimir": printed once the receipt is committed.
    bool imprimir() const { return imprimir_; }

    // Leaving without the note asks first.
    void reject() override;

private:
    void grava(bool imprimir);
    bool fraccaoValida();
    std::optional<QString> fraccaoEscolhida() const;

    Session& session_;
    Request request_;
    QComboBox* fraccao_ = nullptr;
    lumiro::ui::MaskedBox* data_ = nullptr;
    QLineEdit* valor_ = nullptr;
    QComboBox* forma_ = nullptr;
    QLineEdit* banco_ = nullptr;
    QLineEdit* nConta_ = nullptr;
    QLineEdit* nDocumento_ = nullptr;
    QLineEdit* descricao_ = nullptr;
    std::optional<NotaCredito> nota_;
    bool imprimir_ = false;
};

} // namespace lumiro::receivables::ui
