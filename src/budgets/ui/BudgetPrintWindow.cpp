/*
 * Offers five print layouts of the budget shown in the budget window, plus a check box that adds
 * the reserve-fund and insurance table. On "Imprimir" it reads the printable budget for the shared
 * context's condominium and exercise. Depending on the result it either shows the refusal as a
 * message or opens the chosen report with the budget's code and the check box's state. "Sair"
 * rejects the dialog, and a print does not close it.
 */
#include "BudgetPrintWindow.h"

#include "budgets/BudgetContext.h"
#include "budgets/BudgetReports.h"
#include "core/MessageKind.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"
#include "core/ui/report/Relatorios.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumiro::budgets::ui {

namespace {
namespace FILE_LOCAL {
// The error reporter's location for both database steps of imprimir, the same text as the dialog's
// object name.
const QString kLocation = QStringLiteral("frmListOrc");
} // namespace FILE_LOCAL
} // namespace

BudgetPrintWindow::BudgetPrintWindow(Session& session, BudgetContext* context, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , context_(context)
{
    setObjectName(QStringLiteral("frmListOrc"));
    setWindowTitle(session_.text(txt::ImprimirOrcamento));
    // All the radio buttons share this dialog as parent, so Qt's auto-exclusivity keeps exactly
    // one checked.
    const auto option = [this](const char* name, int text) {
        auto* b = new QRadioButton(session_.text(text), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    detalhada_ = option("OptDetalhada", txt::DetalhadaPorZonas);
    agrupada_ = option("OptAgrupada", txt::DetalhadaPorZonasAgrupandoRubricasComuns);
    fraccao_ = option("OptFraccao", txt::DetalhadaPorFraccao);
    resumida_ = option("OptResumida", txt::ResumidaSemZonas);
    quadro_ = option("OptQuadro", txt::Quadro);
    // Because one layout is checked from the start, chosenReport always has an answer.
    detalhada_->setChecked(true);
    incluirFRSeg_ = new QCheckBox(session_.text(txt::IncluirFundoDeReservaESeguro), this);
    incluirFRSeg_->setObjectName(QStringLiteral("chkIncluirFRSeg"));
    auto* imprimir = new QPushButton(session_.text(txt::Imprimir), this);
    imprimir->setObjectName(QStringLiteral("btnImprimir"));
    auto* sair = new QPushButton(session_.text(txt::Sair), this);
    sair->setObjectName(QStringLiteral("btnSair"));

    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*>{detalhada_, agrupada_, fraccao_, resumida_, quadro_, incluirFRSeg_})
        layout->addWidget(w);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(imprimir);
    buttons->addWidget(sair);
    layout->addLayout(buttons);
    // A lambda, because imprimir returns a bool that the clicked signal has no use for.
    connect(imprimir, &QPushButton::clicked, this, [this] { this->imprimir(); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

// The checks run in a fixed order. "Detalhada por fracção" is the fallthrough, taken when none of
// the four others is checked.
report::ReportNumber<BudgetReportOptions> BudgetPrintWindow::chosenReport() const
{
    if (detalhada_->isChecked())
        return kBudgetReport;
    if (agrupada_->isChecked())
        return kGroupedBudgetReport;
    if (quadro_->isChecked())
        return kBudgetTableReport;
    if (resumida_->isChecked())
        return kSummaryBudgetReport;
    return kFractionBudgetReport;
}

bool BudgetPrintWindow::imprimir()
{
    const ShownBudget& shown = context_->budget();
    const auto number = chosenReport();
    const bool resumo = incluirFRSeg_->isChecked();
    // The grouped listing asks for the condominium and exercise in its own
    // words; the per-zone table and the other layouts in theirs.
    const int missing = number == kGroupedBudgetReport && !resumo ? txt::CondominioEPeriodoSaoDePreenchimento_12288
                                                                   : txt::CondominioEPeriodoSaoDePreenchimento_12252;
    PrintableBudget budget;
    // When runAction reports failure, nothing is printed and false is returned.
    if (!lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
            budget = printableBudget(session_.db(), shown.codCondominio, shown.periodo, missing);
        }))
        return false;
    // A non-zero refusal is a text id. Only "no budget in this exercise" is shown as a warning;
    // every other reason is shown as information.
    if (budget.refusal != 0) {
        lumiro::ui::mostraMensagem(this, session_.text(budget.refusal),
                                   budget.refusal == txt::OrcamentoInexistenteNesteExercicio ? MessageKind::Warning
                                                                                             : MessageKind::Information,
                                   session_.languageOffset);
        return false;
    }
    bool previewed = false;
    // previewed stays false unless showReport returns true inside the action.
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
        previewed = lumiro::ui::report::showReport(this, session_, number, BudgetReportOptions{budget.codOrcamento, resumo});
    });
    return previewed;
}

} // namespace lumiro::budgets::ui
