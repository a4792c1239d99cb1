/*
 * Shows every fraction of the budget's condominium with the budget and reserve-fund values a
 * launch would write, and launches them. mostrarDados reads the rows into rows_ and draws them in
 * the grid. lancar sends that same rows_ to lancarValores, so a launch writes what was last read,
 * and cancelar reads the rows again after a confirmation. launched_ is set only by a successful
 * launch and lets reject close without its question. Every step runs through runAction under one
 * location string.
 */
#include "LaunchWindow.h"

#include "core/TextIds.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"
#include "core/ui/RecordWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::budgets::ui {

namespace {

// The location under which runAction reports failures for all of this window's steps.
const QString kLaunchLocation = QStringLiteral("1000");

} // namespace

LaunchWindow::LaunchWindow(Session& session, BudgetContext* context, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , context_(context)
{
    setObjectName(QStringLiteral("frmOrcActValores"));
    setWindowTitle(session.text(txt::LancarValoresAsFraccoes));
    auto t = [&session](int id) { return session.text(id); };

    const Qt::Alignment centred = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QString amount = QStringLiteral("1000000,00");
    // Nine columns in Column order. The first has width 0, which hides the key; the other widths
    // are integer quotients, e.g. 1750 / 15 is 116 and 1100 / 15 is 73. The amount string is the
    // fourth item of both value columns, as perMilleSample() is for the per-mille one.
    quadro_ = new lumiro::ui::DataGrid({{QString(), 0},
                                        {QString(), 1750 / 15},
                                        {QString(), 500 / 15},
                                        {QString(), 1750 / 15},
                                        {QString(), 850 / 15, centred, lumiro::ui::DataGrid::perMilleSample()},
                                        {QString(), 1100 / 15, right, amount},
                                        {QString(), 1100 / 15, centred},
                                        {QString(), 1100 / 15, right, amount},
                                        {QString(), 1100 / 15, centred}},
                                       this);
    quadro_->setObjectName(QStringLiteral("Quadro1"));
    const QString orcamento = t(txt::Orcamento);
    const QString fundo = t(txt::FundoDeReserva);
    const QString valor = t(txt::Valor);
    const QString atribuicao = t(txt::Atribuicao);
    // Two header rows. The first repeats the budget and fund titles over their two columns each,
    // and the second splits them into value and attribution; the other titles stand in both rows.
    quadro_->setHeaderRows({{QString(), t(txt::Zona), t(txt::Frac), t(txt::Descricao_10696), t(txt::Perm), orcamento,
                             orcamento, fundo, fundo},
                            {QString(), t(txt::Zona), t(txt::Frac), t(txt::Descricao_10696), t(txt::Perm), valor,
                             atribuicao, valor, atribuicao}});
    quadro_->setMinimumHeight(260);

    lancar_ = new QPushButton(t(txt::LancarValores), this);
    lancar_->setObjectName(QStringLiteral("btnLancar"));
    cancelar_ = new QPushButton(t(txt::Cancelar), this);
    cancelar_->setObjectName(QStringLiteral("btnCancelar"));
    sair_ = new QPushButton(t(txt::Sair), this);
    sair_->setObjectName(QStringLiteral("btnSair"));
    // Without auto-default, a button that takes focus does not become the dialog's default, so
    // Return neither launches, cancels nor leaves.
    for (QPushButton* b : {lancar_, cancelar_, sair_})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lancar_);
    buttons->addStretch(1);
    buttons->addWidget(cancelar_);
    buttons->addWidget(sair_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(quadro_, 1);
    layout->addLayout(buttons);
    resize(760, 460);

    // Only the condominium's current exercise is launched; any other is shown.
    lancar_->setVisible(context->budget().isCurrentExercise());
    connect(lancar_, &QPushButton::clicked, this, &LaunchWindow::lancar);
    connect(cancelar_, &QPushButton::clicked, this, &LaunchWindow::cancelar);
    // Sair goes through reject, so it gets the same question as Escape or closing the window.
    connect(sair_, &QPushButton::clicked, this, &QDialog::reject);

    lumiro::ui::WaitCursor wait;
    mostrarDados();
}

void LaunchWindow::mostrarDados()
{
    lumiro::ui::runAction(this, session_, kLaunchLocation, [&] {
        rows_ = launchRows(session_.db(), context_->budget().codCondominio, context_->budget().codOrcamento);
        const QString aut = session_.text(txt::Aut);
        const QString man = session_.text(txt::Man);
        std::vector<QStringList> cells;
        for (const LaunchRow& r : rows_)
            cells.push_back({r.codFraccao, r.zona, r.codFraccao, r.nome, r.permilagem, r.orcamento,
                             r.orcamentoAuto ? aut : man, r.fundoReserva, r.fundoReservaAuto ? aut : man});
        // Spans from an earlier read are dropped before the rows change, as after cancelar;
        // otherwise they would cover rows of the new read.
        quadro_->clearSpans();
        quadro_->setRows(std::move(cells));
        // Equal neighbouring zone names are one cell.
        for (int r = 0; r < int(rows_.size());) {
            int end = r + 1;
            while (end < int(rows_.size()) && rows_[std::size_t(end)].zona == rows_[std::size_t(r)].zona)
                ++end;
            if (end - r > 1)
                quadro_->setSpan(r, Zona, end - r, 1);
            r = end;
        }
    });
}

void LaunchWindow::lancar()
{
    lumiro::ui::runAction(this, session_, kLaunchLocation, [&] {
        if (!lumiro::ui::confirms(this, session_, records::Confirmation::Alter, txt::ConfirmaActualizarFraccoes))
            return;
        lumiro::ui::WaitCursor wait;
        const records::Result result =
            lancarValores(session_, context_->budget().codCondominio, context_->budget().codOrcamento, rows_);
        wait.release();
        if (!result.isDone()) {
            const records::Refusal& r = result.refusal;
            // The refusal's own message wins, and an empty one falls back to the text of its id.
            lumiro::ui::mostraMensagem(this, r.message.isEmpty() ? session_.text(r.textId) : r.message,
                                       MessageKind::Warning, session_.languageOffset);
            return;
        }
        lumiro::ui::mostraMensagem(this, session_, txt::FraccoesActualizadas, MessageKind::Information);
        launched_ = true;
        accept();
    });
}

void LaunchWindow::cancelar()
{
    // go stays false when runAction catches a failure, so the grid is then not read again.
    bool go = false;
    lumiro::ui::runAction(this, session_, kLaunchLocation,
                          [&] { go = lumiro::ui::confirms(this, session_, records::Confirmation::Cancel); });
    if (!go)
        return;
    mostrarDados();
}

void LaunchWindow::reject()
{
    // Leaving without a launch asks first, also when nothing can be launched.
    if (!launched_
        && !lumiro::ui::pergunta(this, session_.text(txt::TemACertezaQuePretendeSair), session_.languageOffset, true))
        return;
    QDialog::reject();
}

} // namespace lumiro::budgets::ui
