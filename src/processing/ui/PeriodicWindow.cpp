/*
 * Runs the periodic processing of one condominium, or of the condominiums marked in a batch, for a
 * chosen month and year. In individual mode, the budget, reserve fund and insurance descriptions
 * are loaded for the condominium and month. Only those with text are shown, and the group is
 * hidden in batch mode. confirmar builds a RunRequest and runs PeriodicRun inside perform,
 * answering its questions with dialogs and passing progress to it. conclude then applies the
 * result: the condominium text, the batch result window, the steps in their order (messages,
 * refusals window, printing), and finally the focus. Each result window is created on first use
 * through resultWindow and kept in procLote_ or elimProcLote_ for later runs.
 */
#include "PeriodicWindow.h"

#include "processing/InsuranceNotices.h"
#include "processing/PeriodicChoices.h"
#include "processing/ui/BatchResultWindows.h"
#include "processing/ui/NoticePrinting.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/InputFilters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace lumiro::processing::ui {

using lumiro::ui::WorkProgress;

namespace {
// The message takes at most 240 characters, a description 50.
constexpr int kMessageLength = 240;
// Both limits are enforced in this file: the message by the textChanged handler, and the
// descriptions by setMaxLength.
constexpr int kDescriptionLength = 50;
} // namespace

PeriodicWindow::PeriodicWindow(Session& session, QWidget* parent, const QDate& today)
    : WorkWindow(session,
                 {.objectName = QStringLiteral("frmProcessamento"),
                  .captionText = txt::ProcessamentoPeriodico,
                  .commands = {{txt::Confirmar, QStringLiteral("Confirmar")}, {txt::Limpar, QStringLiteral("Limpar")}},
                  .centred = true,
                  .fitsContents = true},
                 parent)
    , today_(today)
{
    scope_ = addScope({.captionText = txt::Processamento});
    mes_ = addMonthYear();

    // The descriptions of the month's processings, shown when proposed.
    descricoes_ = new QGroupBox(session.text(txt::DescricaoDosProcessamentos), this);
    descricoes_->setObjectName(QStringLiteral("FrameDescricoes"));
    auto* grid = new QGridLayout(descricoes_);
    // Index 0 is the budget, 1 the reserve fund and 2 the insurance. request and
    // preencheDescricoes use the same order.
    const int captions[3] = {txt::Orcamento, txt::FundoDeReserva, txt::Seguro};
    const char* suffix[3] = {"O", "F", "S"};
    for (int i = 0; i < 3; ++i) {
        lbDescricao_[i] = label(captions[i], QStringLiteral("LbDescricao") + QLatin1String(suffix[i]));
        txDescricao_[i] = new QLineEdit(descricoes_);
        txDescricao_[i]->setObjectName(QStringLiteral("TxDescricaoProcessamento") + QLatin1String(suffix[i]));
        txDescricao_[i]->setMaxLength(kDescriptionLength);
        grid->addWidget(lbDescricao_[i], i, 0);
        grid->addWidget(txDescricao_[i], i, 1);
        // Each line stays hidden until preencheDescricoes finds text for it.
        lbDescricao_[i]->hide();
        txDescricao_[i]->hide();
    }
    addRow(descricoes_);

    imprimir_ = new QCheckBox(session.text(txt::ImprimirAvisosDeCobranca), this);
    imprimir_->setObjectName(QStringLiteral("optImprimir"));
    lblMensagem_ = label(txt::Mensagem, QStringLiteral("lblMensagem"));
    mensagem_ = new QPlainTextEdit(this);
    mensagem_->setObjectName(QStringLiteral("txtMensagem"));
    mensagem_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The box is sized to four text lines plus padding.
    mensagem_->setFixedHeight(mensagem_->fontMetrics().lineSpacing() * 4 + 10);
    lumiro::ui::enterMovesOn(mensagem_);
    addRow(imprimir_);
    addRow(lblMensagem_);
    addRow(mensagem_);
    painelMes_ = statusPanel(QStringLiteral("painelMes"));

    onCommand(0, [this] { confirmar(); });
    onCommand(1, [this] { limpar(); });
    connect(scope_, &lumiro::ui::CondominiumScope::modeChosen, this, &PeriodicWindow::mostraModo);
    // A condominium accepted shows its month's descriptions; one chosen from
    // the list moves on as Tab.
    connect(scope_->box(), &lumiro::ui::CondominiumBox::accepted, this, [this] {
        // The group is shown again here, because it can be hidden while the box is being filled.
        descricoes_->show();
        preencheDescricoes();
    });
    connect(scope_->box()->combo(), qOverload<int>(&QComboBox::activated), this, [this] {
        // Acts only when the combo has focus, so the focus moves on after a list choice the user
        // made there.
        if (scope_->box()->combo()->hasFocus())
            focusNextChild();
    });
    // Descriptions reload when a month is chosen or the year box is left. The month status panel
    // is updated on every change.
    connect(mes_, &lumiro::ui::MonthYearBoxes::monthChosen, this, &PeriodicWindow::preencheDescricoes);
    connect(mes_, &lumiro::ui::MonthYearBoxes::yearLeft, this, &PeriodicWindow::preencheDescricoes);
    connect(mes_, &lumiro::ui::MonthYearBoxes::changed, this, &PeriodicWindow::mostraMesProcessamento);
    connect(imprimir_, &QCheckBox::toggled, this, [this](bool on) {
        // The message can be edited only while notices are to be printed.
        mensagem_->setEnabled(on);
        lblMensagem_->setEnabled(on);
    });
    connect(mensagem_, &QPlainTextEdit::textChanged, this, [this] {
        // A longer text is cut to its first 240 characters, for example a pasted 300-character
        // text. setPlainText emits textChanged again, but the shorter text stops any repeat.
        if (const QString text = mensagem_->toPlainText(); text.size() > kMessageLength) {
            mensagem_->setPlainText(text.left(kMessageLength));
            mensagem_->moveCursor(QTextCursor::End);
        }
    });
    // Setting the print box to checked here emits toggled, which enables the message.
    limparProcessamento();
}

void PeriodicWindow::limparProcessamento()
{
    mes_->propose(today_);
    scope_->setIndividual(true);
    // mostraModo is called directly, so the descriptions group and the window size match
    // individual mode even if no modeChosen signal is emitted.
    mostraModo(true);
    scope_->box()->clear();
    imprimir_->setChecked(true);
    mensagem_->clear();
    mostraMesProcessamento();
}

void PeriodicWindow::limpar()
{
    // Clears only when the user confirms the cancel.
    if (confirms(records::Confirmation::Cancel))
        limparProcessamento();
}

void PeriodicWindow::mostraModo(bool individual)
{
    descricoes_->setVisible(individual);
    // A batch bills each condominium under the run's default descriptions.
    if (!individual)
        for (QLineEdit* box : txDescricao_)
            box->clear();
    adjustSize();
}

void PeriodicWindow::mostraMesProcessamento()
{
    painelMes_->setText(monthStatus(mes_->monthName(), mes_->ano(), session_.languageOffset));
}

void PeriodicWindow::preencheDescricoes()
{
    // The hidden condominium box of a batch lends its month's texts to none.
    if (!scope_->individual())
        return;
    MonthDescriptions d;
    // A failed read leaves the earlier texts and their visibility unchanged.
    if (!run(QStringLiteral("1004"), [&] {
            d = monthDescriptions(session_.db(), condominiumCode(scope_->box()->text()), mes_->mes(), mes_->ano(),
                                  session_.languageOffset);
        }))
        return;
    const QString texts[3] = {d.orcamento, d.fundoReserva, d.seguro};
    for (int i = 0; i < 3; ++i) {
        txDescricao_[i]->setText(texts[i]);
        // Whitespace-only text hides its line, but the text stays in the box and still goes into
        // the request.
        const bool shown = !texts[i].trimmed().isEmpty();
        lbDescricao_[i]->setVisible(shown);
        txDescricao_[i]->setVisible(shown);
    }
}

RunRequest PeriodicWindow::request() const
{
    RunRequest r;
    r.mode = scope_->individual() ? RunMode::Individual : RunMode::Batch;
    // Both the condominium text and the batch are always filled. The mode decides which one the
    // run uses.
    r.condominio = scope_->box()->text();
    r.lote = scope_->batch();
    r.mes = mes_->mes();
    r.ano = mes_->ano();
    r.descricaoOrcamento = txDescricao_[0]->text();
    r.descricaoFundoReserva = txDescricao_[1]->text();
    r.descricaoSeguro = txDescricao_[2]->text();
    r.imprimir = imprimir_->isChecked();
    return r;
}

void PeriodicWindow::confirmar()
{
    // A refusals window left from an earlier run is emptied before the new run.
    if (elimProcLote_)
        elimProcLote_->clear();
    const RunRequest r = request();
    // An individual run shows a notice and a batch run shows a progress bar.
    const auto result = perform<RunResult>(scope_->individual() ? WorkProgress::Kind::Notice : WorkProgress::Kind::Bar,
                                           [&](WorkProgress& progress) {
                                               InsuranceNotices insurance;
                                               return PeriodicRun(session_, insurance)
                                                   .run(
                                                       r,
                                                       [this](const RunQuestion& q) {
                                                           // Confirm questions get a yes/no dialog and any
                                                           // other kind gets an OK/Cancel dialog. The answer
                                                           // goes back to the run.
                                                           return q.kind == RunQuestion::Kind::Confirm ? ask(q.text)
                                                                                                       : askOkCancel(q.text);
                                                       },
                                                       [&progress](int done, int total) { return progress.step(done, total); });
                                           });
    // An empty result means there is nothing to conclude.
    if (result)
        conclude(r, *result);
}

void PeriodicWindow::conclude(const RunRequest& r, const RunResult& result)
{
    if (result.condominio)
        scope_->box()->setText(result.condominio->accepted() ? result.condominio->item() : QString());
    // The batch results window is filled only for a batch run that ended as Done.
    if (r.mode == RunMode::Batch && result.outcome == RunOutcome::Done) {
        std::vector<QStringList> rows;
        for (const BatchGridRow& row : result.lote)
            rows.push_back(row.cells());
        resultWindow(procLote_, [this] { return new FrmProcLote(session_, this); })->present(std::move(rows));
    }
    // Steps are carried out in the order the run listed them.
    for (const RunStep& step : result.steps) {
        switch (step.kind) {
        case RunStep::Kind::Message: tell(step.text, step.messageKind); break;
        case RunStep::Kind::ShowRefusals: {
            std::vector<FrmElimProcLote::Row> rows;
            // The refusals window lists result.recusados and takes its title from the step text.
            for (const RefusedRow& refused : result.recusados)
                rows.push_back({refused.codigo, refused.estado});
            FrmElimProcLote* w = resultWindow(elimProcLote_, [this] { return new FrmElimProcLote(session_, this); });
            w->setRows(rows);
            w->setWindowTitle(step.text);
            w->show();
            w->raise();
            break;
        }
        case RunStep::Kind::PrintNotices: imprimir(r); break;
        }
    }
    switch (result.focus) {
    case RunFocus::Condominio: scope_->box()->combo()->setFocus(); break;
    case RunFocus::Mes: mes_->monthBox()->setFocus(); break;
    case RunFocus::None: break;
    }
}

void PeriodicWindow::imprimir(const RunRequest& r)
{
    NoticePrinting printing;
    // Every marked condominium of a batch, whether or not the run billed it.
    printing.condominios = r.mode == RunMode::Individual ? QStringList{condominiumCode(scope_->box()->text())}
                                                         : markedCodes(r.lote);
    printing.mes = r.mes;
    printing.ano = r.ano;
    printing.mensagem = mensagem_->toPlainText();
    // The window stays disabled until imprimirAvisos returns.
    setEnabled(false);
    imprimirAvisos(this, session_, printing);
    setEnabled(true);
}

FrmProcLote* PeriodicWindow::resultadosLote() const
{
    // Null until a batch result has first been shown.
    return procLote_;
}

FrmElimProcLote* PeriodicWindow::recusados() const
{
    return elimProcLote_;
}

} // namespace lumiro::processing::ui
