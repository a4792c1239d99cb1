#pragma once

#include "core/Session.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class QComboBox;

namespace lumiro::receivables::ui {

// "frmEscolheEntidade": which of several payers sharing a cheque's account
// (payers) or which of the payer's fractions (fractions) the cheque pays.
// Each entry stands for one row the caller keeps, by position.
// "Confirmar" without an entry chosen warns and stays; "Sair" chooses none.
class ChequePayerChooser : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Pagadores, Fraccoes };
    ChequePayerChooser(Session& session, Kind kind, const QStringList& entries, QWidget* parent = nullptr);

    QComboBox* list() const { return list_; }
    std::optional<int> escolhido() const { return escolhido_; }

private:
    void confirmar();

    Session& session_;
    QComboBox* list_;
    std::optional<int> escolhido_;
};

} // namespace lumiro::receivables::ui
