#pragma once

#include "core/Session.h"

#include <QWidget>

#include <cstdint>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lumiro::ui {
class MaskedBox;
}

namespace lumiro::budgets::ui {

// frmNovoOrc, "Inserir novo orçamento": creates the budget of an exercise
// of a condominium that has none, empty ("Novo orçamento") or as a copy of
// the previous exercise's times a coefficient. The period is proposed from
// the neighbouring budgets, the dates a neighbour fixes locked. Opened
// modeless by the budget window, which shows the budget once it is created.
class NewBudgetWindow : public QWidget {
    Q_OBJECT
public:
    NewBudgetWindow(Session& session, const QString& codCondominio, int ano, QWidget* parent = nullptr);

    // "Inserir": the checks, the confirmation, the creation; the window
    // closes once the budget exists.
    void inserir();
    // The budget created, 0 until then.
    std::int64_t created() const { return created_; }

signals:
    // The budget was created; the window closes.
    void budgetCreated(std::int64_t codOrcamento);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void proposePeriod();
    void coefficientLeft();

    Session& session_;
    QString codCondominio_;
    int ano_;
    std::int64_t created_ = 0;

    lumiro::ui::MaskedBox* de_ = nullptr;
    lumiro::ui::MaskedBox* ate_ = nullptr;
    QRadioButton* novo_ = nullptr;
    QRadioButton* copia_ = nullptr;
    QLineEdit* coeficiente_ = nullptr;
    QPushButton* inserirButton_ = nullptr;
    QPushButton* sair_ = nullptr;
};

} // namespace lumiro::budgets::ui
