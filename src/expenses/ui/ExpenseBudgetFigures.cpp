/*
 * Keeps the expense record's row of the "only budgeted headings" box and the budgeted and spent
 * figures. The constructor builds the widgets under the record's parent and lays them in a
 * horizontal row that the record places. mostra shows or hides them together, le fills both
 * figures from orcamentado and dispendido, and pintaFundo colours them by the box's state.
 */
#include "ExpenseBudgetFigures.h"

#include "core/TextIds.h"
#include "core/ui/FormBoxes.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

namespace lumiro::expenses::ui {

namespace {
namespace FILE_LOCAL {
const QColor kFiguraActiva(255, 255, 255);
const QColor kFiguraInactiva(224, 224, 224);
} // namespace FILE_LOCAL
} // namespace

using lumiro::ui::named;

ExpenseBudgetFigures::ExpenseBudgetFigures(Session& session, QWidget* parent)
    : QObject(parent)
    , session_(session)
{
    const auto t = [&session](int id) { return session.text(id); };
    orcamentadas_ = named(new QCheckBox(t(txt::ApenasRubricasOrcamentadas), parent), QStringLiteral("chkOrcamentadas"));
    labelOrcamentado_ = named(new QLabel(t(txt::Orcamentado), parent), QStringLiteral("LabelOrcamentado"));
    orcamentado_ = named(new QLabel(QStringLiteral("0,00"), parent), QStringLiteral("LbOrcamentado"));
    labelDispendido_ = named(new QLabel(t(txt::Dispendido), parent), QStringLiteral("LabelDispendido"));
    dispendido_ = named(new QLabel(QStringLiteral("0,00"), parent), QStringLiteral("LbDispendido"));
    for (QLabel* figura : {orcamentado_, dispendido_}) {
        figura->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Auto-fill lets the Window colour set by pintaFundo paint the label's background; without
        // it the palette change would not show.
        figura->setAutoFillBackground(true);
    }
    linha_ = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{orcamentadas_, labelOrcamentado_, orcamentado_, labelDispendido_, dispendido_})
        linha_->addWidget(w);
    linha_->addStretch();
}

bool ExpenseBudgetFigures::mostra(bool visivel)
{
    const bool antes = orcamentadas_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{orcamentadas_, labelOrcamentado_, orcamentado_, labelDispendido_, dispendido_})
        w->setVisible(visivel);
    // Showing always ticks the box and hiding unticks it. The result compares against the tick
    // before, so the caller knows whether the offered headings change.
    orcamentadas_->setChecked(visivel);
    return antes != visivel;
}

bool ExpenseBudgetFigures::visivel() const
{
    // Unlike isVisible, isHidden reflects only the row's own hiding, so it gives the same answer
    // before the record's window is on screen.
    return !labelOrcamentado_->isHidden();
}

bool ExpenseBudgetFigures::marcada() const
{
    return orcamentadas_->isChecked();
}

void ExpenseBudgetFigures::setMarcada(bool marcada)
{
    orcamentadas_->setChecked(marcada);
}

void ExpenseBudgetFigures::zera()
{
    orcamentado_->setText(Money().format(2, false));
    dispendido_->setText(Money().format(2, false));
}

Orcamentado ExpenseBudgetFigures::le(const QString& codCondominio, const QString& exercicio, std::int64_t codRubrica)
{
    const Orcamentado o = orcamentado(session_.db(), codCondominio, exercicio, codRubrica);
    // Both figures are rounded half away from zero to the cent before formatting.
    orcamentado_->setText(o.valor.roundHalfAway(2).format(2, false));
    dispendido_->setText(
        dispendido(session_.db(), codCondominio, exercicio, codRubrica).roundHalfAway(2).format(2, false));
    return o;
}

void ExpenseBudgetFigures::pintaFundo()
{
    for (QLabel* figura : {orcamentado_, dispendido_}) {
        QPalette p = figura->palette();
        p.setColor(QPalette::Window, marcada() ? FILE_LOCAL::kFiguraActiva : FILE_LOCAL::kFiguraInactiva);
        figura->setPalette(p);
    }
}

} // namespace lumiro::expenses::ui
