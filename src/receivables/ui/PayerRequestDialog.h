#pragma once

#include "receivables/ReceivingSelection.h"

#include "core/Session.h"

#include <QDialog>

#include <optional>
#include <vector>

class QBoxLayout;
class QComboBox;
class QPushButton;

namespace lumiro::receivables::ui {

// The choosers' "&Confirmar" and "&Sair" at the foot of `layout`, "Sair"
// closing without a choice; returns "Confirmar".
QPushButton* addConfirmarSair(QDialog* dialog, QBoxLayout* layout, Session& session);

// "frmRecibEntidade", "Pedido de condómino": a receipt is addressed to a
// payer, so a save per fraction without one asks which of the fraction's
// payers (owner, tenant, former payers still owing) it is for. "Confirmar"
// without a choice warns; "Sair" saves nothing.
class PayerRequestDialog : public QDialog {
    Q_OBJECT
public:
    PayerRequestDialog(Session& session, std::vector<PagadorEscolhido> pagadores, QWidget* parent = nullptr);

    QComboBox* list() const { return list_; }
    // The entry confirmed; none after "Sair".
    std::optional<std::size_t> escolhido() const { return escolhido_; }

private:
    void confirmar();

    Session& session_;
    std::vector<PagadorEscolhido> pagadores_;
    QComboBox* list_;
    std::optional<std::size_t> escolhido_;
};

} // namespace lumiro::receivables::ui
