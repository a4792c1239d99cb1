#pragma once

#include "OneAtATime.h"

#include "banking/AuthorisationCreation.h"
#include "core/Session.h"

#include <QDialog>

#include <array>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumiro::banking::ui {

// "SDD_DadosPagador": one row of the creation list at a time, its number
// retyped; the list shows the new number and its normalised number when the
// box is left.
class PayerDataDialog : public QDialog {
    Q_OBJECT
public:
    using Navigation = ui::Navigation;
    static constexpr Navigation Primeiro = ui::Primeiro, Anterior = ui::Anterior, Seguinte = ui::Seguinte,
                                Ultimo = ui::Ultimo;

    // `changed` is told the index of a row whose number changed.
    PayerDataDialog(Session& session, std::vector<ProposedAdc>& rows, const QString& idCredor, int indice,
                    std::function<void(int)> changed, QWidget* parent = nullptr);

    // IndiceLista: 1-based, clamped to the list.
    void mostra(int indice);
    void navega(int command);
    // The check of the number box when it is left.
    bool validaNumero();
    int indice() const { return indice_; }

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    Session& session_;
    std::vector<ProposedAdc>& rows_;
    QString idCredor_;
    std::function<void(int)> changed_;
    int indice_ = 1;
    bool editado_ = false;
    QLabel* nome_ = nullptr;
    QLabel* nib_ = nullptr;
    QLabel* banco_ = nullptr;
    QLineEdit* autorizacao_ = nullptr;
    QLabel* normalizada_ = nullptr;
    std::array<QAction*, 4> navigation_{};
};

// "SDD_CriacaoADCs": the authorisations proposed for the owners of a
// condominium who pay by direct debit; the user unticks rows, retypes
// numbers (double click), and writes the ticked rows. The list is locked once
// they are written.
class AuthorisationCreationWindow : public QDialog {
    Q_OBJECT
public:
    AuthorisationCreationWindow(Session& session, const QString& condominio, const QString& idCredor,
                                QWidget* parent = nullptr);

    // GetBancos and GetDadosDevedores; false when they failed (reported).
    bool carrega();

    // "Gerar ficheiros de autorização para enviar aos clientes": writes the
    // ticked rows.
    void gravaAutorizacoes();
    // "Gerar ficheiro de ADCS normalizadas (EAN)": the bank summary.
    QString resumoBancos() const;
    // The row editor over row `row` (0-based) when it is ticked and the list
    // is not locked.
    void editaLinha(int row);

    const std::vector<ProposedAdc>& rows() const { return rows_; }
    const std::vector<int> contadores() const { return AuthorisationCreation::contadores(bancos_, rows_); }
    bool bloqueada() const { return bloqueada_; }
    QTreeWidget* list() const { return list_; }

private:
    void mostraLinha(int row);
    void marcaLinha(QTreeWidgetItem* item);

    Session& session_;
    QString condominio_;
    QString idCredor_;
    std::vector<CreditInstitution> bancos_;
    std::vector<ProposedAdc> rows_;
    bool bloqueada_ = false;
    QTreeWidget* list_ = nullptr;
};

} // namespace lumiro::banking::ui
