#pragma once

#include "expenses/ZoneSplit.h"

#include "core/Money.h"
#include "core/Session.h"

#include <QObject>

#include <cstdint>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QWidget;

namespace lumiro::expenses::ui {

// The heading's budget in the exercise on the expense record, shown while a
// budget processing is chosen: the box "Apenas rubricas orçamentadas", the
// budgeted figure and what the exercise spent on the heading. The figures
// are white while they show the heading's budget, grey while every heading
// is offered.
class ExpenseBudgetFigures : public QObject {
    Q_OBJECT
public:
    ExpenseBudgetFigures(Session& session, QWidget* parent);

    // The row of the box and the figures, for the record's layout.
    QHBoxLayout* linha() const { return linha_; }
    QCheckBox* caixa() const { return orcamentadas_; }

    // Shows or hides the row, the box ticked when shown. True when that
    // changed the box.
    bool mostra(bool visivel);
    bool visivel() const;
    bool marcada() const;
    // The box is shown and ticked: only budgeted headings are offered.
    bool aplicada() const { return visivel() && marcada(); }
    void setMarcada(bool marcada);

    // Both figures 0,00.
    void zera();
    // The heading's figures of the condominium's exercise; its budget
    // (with its notes) answered for the caller.
    Orcamentado le(const QString& codCondominio, const QString& exercicio, std::int64_t codRubrica);
    // The background by the box.
    void pintaFundo();

private:
    Session& session_;
    QCheckBox* orcamentadas_ = nullptr;
    QLabel* labelOrcamentado_ = nullptr;
    QLabel* orcamentado_ = nullptr;
    QLabel* labelDispendido_ = nullptr;
    QLabel* dispendido_ = nullptr;
    QHBoxLayout* linha_ = nullptr;
};

} // namespace lumiro::expenses::ui
