#pragma once

#include "banking/AccountsListing.h"
#include "banking/StatementReport.h"
#include "core/Session.h"

#include <QDialog>
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace lumiro::ui {
class CondominiumBox;
class MaskedBox;
}

namespace lumiro::banking::ui {


// The statement window "frmExtractoConta": an account, a period, the date
// it goes by, the order and the movements printed; "Imprimir" shows report
// 62 and the window stays open.
class StatementWindow : public QWidget {
    Q_OBJECT
public:
    explicit StatementWindow(Session& session, QWidget* parent = nullptr);

    // ImprimeExtracto.
    void imprime();
    // The choices as the report takes them (the account's code 0 when none
    // is chosen).
    StatementOptions options() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void condominioChosen(const QString& code);

    Session& session_;
    lumiro::ui::CondominiumBox* condominio_ = nullptr;
    QComboBox* banco_ = nullptr;
    lumiro::ui::MaskedBox* desde_ = nullptr;
    lumiro::ui::MaskedBox* ate_ = nullptr;
    QComboBox* baseado_ = nullptr;
    QComboBox* ordenacao_ = nullptr;
    std::array<QRadioButton*, 3> movimentos_{};
};

// The dialog "ImpContasBancarias": the order, the account types, inactive
// condominiums left out or not and a manager; "Imprimir" shows report 42 and
// the dialog stays open.
class AccountsListingDialog : public QDialog {
    Q_OBJECT
public:
    explicit AccountsListingDialog(Session& session, QWidget* parent = nullptr);

    // ImprimeContas.
    void imprime();
    AccountsListingOptions options() const;
    // MascaraTiposConta: the ticked types' bits.
    int mascara() const { return mascara_; }

private:
    Session& session_;
    std::vector<ManagerChoice> gestores_;
    int mascara_ = 15;
    QRadioButton* porBanco_ = nullptr;
    QRadioButton* porCondominio_ = nullptr;
    std::array<QCheckBox*, 4> tipos_{};
    QCheckBox* inactivos_ = nullptr;
    QComboBox* gestor_ = nullptr;
};

} // namespace lumiro::banking::ui
