/*
 * Runs the consistency check of the database from a window holding eight check boxes, a months
 * box, a grid of every condominium with a mark column, a progress bar and a status line. iniciar
 * first checks that some box is ticked and that the months are valid. It then disables all three
 * buttons and calls runConsistencyCheck, whose progress callback moves the status and the bar
 * while events other than user input are processed. gravarProblemas writes the findings into the
 * report's temporary tables through PreparaRelatorio, and imprimir reads them back for the
 * preview. running_ is shared with closeEvent, so the window cannot close mid-run.
 */
#include "ConsistencyWindow.h"

#include "maintenance/ConsistencyReport.h"

#include "core/TextIds.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/Leaving.h"
#include "core/ui/MarkColumn.h"
#include "core/ui/report/PreparaRelatorio.h"
#include "core/ui/report/Relatorios.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <exception>

namespace lumiro::maintenance::ui {

namespace {

// The boxes in the order the checks run, with the check each names.
struct CheckBoxSpec {
    int caption;
    Check check;
};
// The array has kBoxes entries, and its order sets both the grid placement and the order in which
// ticked() returns the checks; the last entry, the values, is the one left unticked.
const CheckBoxSpec kCheckBoxes[ConsistencyWindow::kBoxes] = {
    {txt::Avisos, Check::Avisos},
    {txt::Recibos, Check::Recibos},
    {txt::Creditos_10590, Check::Creditos},
    {txt::Despesas, Check::Despesas},
    {txt::Orcamento, Check::Orcamentos},
    {txt::RubricasDoOrcamento, Check::Rubricas},
    {txt::Processamentos_11811, Check::Processamentos},
    {txt::ValoresOperacaoDemorada, Check::Valores},
};

} // namespace

ConsistencyWindow::ConsistencyWindow(Session& session, QWidget* parent)
    : WorkWindow(session,
                 {.objectName = QStringLiteral("frmMainConsistencia"),
                  .captionText = txt::VerificarConsistenciaDaBaseDeDados,
                  .commands = {{txt::Iniciar, QStringLiteral("btnIniciar")}, {txt::Imprimir, QStringLiteral("btnImprimir")}},
                  .shape = Shape::Buttons,
                  .exitButton = true},
                 parent)
{
    auto* checks = new QGridLayout;
    for (int i = 0; i < kBoxes; ++i) {
        auto* b = new QCheckBox(session.text(kCheckBoxes[i].caption), this);
        b->setObjectName(QStringLiteral("Check%1").arg(i + 1));
        // Every check but the slow one of the values.
        b->setChecked(i < kBoxes - 1);
        // Row i % 4 and column i / 4 fill the first column with boxes 0 to 3 and the second with 4
        // to 7; for example, i = 5 lands at row 1, column 1.
        checks->addWidget(b, i % 4, i / 4);
        boxes_[std::size_t(i)] = b;
    }
    body()->addLayout(checks);

    meses_ = new QLineEdit(QStringLiteral("12"), this);
    meses_->setObjectName(QStringLiteral("Text1"));
    // The pattern accepts digits only, and also an empty text, which is why editingFinished below
    // turns an empty box into 0.
    meses_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), meses_));
    meses_->setMaximumWidth(60);
    row({label(txt::VerificarDatasPosterioresA, QStringLiteral("Labels0")), meses_,
         label(txt::Meses_11324, QStringLiteral("Labels1"))});
    // Entered by the keys or a click, the months are typed over.
    lumiro::ui::selectsOnEntry(meses_);
    // An emptied box reads 0.
    connect(meses_, &QLineEdit::editingFinished, this, [this] {
        if (meses_->text().trimmed().isEmpty())
            meses_->setText(QStringLiteral("0"));
    });

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // The widths come out as 750 / 15 = 50 for the code, 5100 / 15 = 340 for the name and 360 / 15
    // = 24 for the mark column.
    grid_ = new lumiro::ui::DataGrid({{QString(), 750 / 15, left, QStringLiteral("XXXXX")},
                                      {QString(), 5100 / 15, left},
                                      {QString(), 360 / 15, Qt::AlignCenter, QStringLiteral("X")}},
                                     this);
    grid_->setObjectName(QStringLiteral("MSFlexGrid2"));
    grid_->horizontalHeader()->hide();
    grid_->setMinimumHeight(160);
    // The mark column is the grid's third column, index 2; iniciar reads it row by row to collect
    // the condominium codes for the values check.
    marks_ = new lumiro::ui::MarkColumn(grid_, 2, session.languageOffset);
    addRow(grid_, 1);

    pb_ = new QProgressBar(this);
    pb_->setObjectName(QStringLiteral("PB"));
    pb_->setTextVisible(false);
    pb_->setValue(0);
    addRow(pb_);
    statusBar_ = statusPanel(QStringLiteral("StatusBar1"));

    onCommand(Iniciar, [this] { iniciar(); });
    onCommand(Imprimir, [this] { imprimir(); });
    setCommandEnabled(Imprimir, false);

    // The list loads through run with the window's location, like every database step in this
    // file.
    run(setup_.location, [this] {
        std::vector<QStringList> rows;
        for (const BatchCondominium& c : everyCondominium(session_.db()))
            rows.push_back({c.codigo, c.nome, lumiro::ui::MarkColumn::mark()});
        grid_->setRows(std::move(rows));
    });
}

QString ConsistencyWindow::status() const
{
    return statusBar_->text();
}

void ConsistencyWindow::showStatus(int textId)
{
    // A text id of 0 clears the line instead of looking a text up.
    statusBar_->setText(textId ? session_.text(textId) : QString());
}

void ConsistencyWindow::setButtons(bool iniciar, bool imprimir, bool sair)
{
    setCommandEnabled(Iniciar, iniciar);
    setCommandEnabled(Imprimir, imprimir);
    // Sair is found by its object name because it is not one of the window's indexed commands; if
    // it is missing, only the two commands change.
    if (auto* b = findChild<QPushButton*>(QStringLiteral("btnSair")))
        b->setEnabled(sair);
}

std::vector<Check> ConsistencyWindow::ticked() const
{
    std::vector<Check> out;
    for (int i = 0; i < kBoxes; ++i)
        if (boxes_[std::size_t(i)]->isChecked())
            out.push_back(kCheckBoxes[i].check);
    return out;
}

void ConsistencyWindow::iniciar()
{
    // A second call while a run is under way returns at once.
    if (running_)
        return;
    // The status is set before validation; the empty-selection path leaves it showing, while the
    // bad-months path clears it.
    showStatus(txt::AProcessar);
    const std::vector<Check> checks = ticked();
    if (checks.empty()) {
        tell(session_.text(txt::PorFavorSeleccioneUmaDasOpcoes), MessageKind::Information);
        return;
    }
    // An invalid months text clears the status and is refused, with the months box passed along.
    if (!readMonths(meses_->text())) {
        showStatus(0);
        refuse(txt::ValorInvalido, meses_);
        return;
    }

    // Imprimir's state from before the run is kept, so a failed or unwritten run restores it
    // instead of losing the preview of earlier findings.
    const bool couldPrint = button(Imprimir)->isEnabled();
    running_ = true;
    setButtons(false, false, false);
    std::optional<ConsistencyResult> result;
    std::exception_ptr failure;
    {
        lumiro::ui::WaitCursor wait;
        // Lets the wait cursor and the disabled buttons paint before the check starts, without
        // admitting clicks or keys.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        ConsistencyRequest request = ConsistencyRequest::forUser(session_, checks, meses_->text());
        // The codes as stored: the values check reads their notices by them.
        for (int r = 0; r < grid_->rowCount(); ++r)
            if (marks_->marked(r))
                request.valores << grid_->text(r, 0);
        // The exception is captured rather than let out, so that the bar, running_ and the buttons
        // are reset first; it is rethrown afterwards inside run.
        try {
            result = runConsistencyCheck(session_.db(), request, [this](const ConsistencyProgress& p) {
                showStatus(p.status);
                pb_->setMaximum(p.steps);
                pb_->setValue(p.step);
                // The window keeps painting; its buttons stay disabled.
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
        } catch (...) {
            failure = std::current_exception();
        }
        // This sits inside the block, so the bar is reset before the wait cursor's scope ends, on
        // success and on failure alike.
        pb_->setValue(0);
    }
    running_ = false;
    if (failure) {
        // Repairs committed before the failure stay; the last list stays
        // in Tabela1 for "Imprimir".
        showStatus(0);
        setButtons(true, couldPrint, true);
        run(setup_.location, [&] { std::rethrow_exception(failure); });
        return;
    }

    showStatus(txt::ATerminarVerificacao);
    // When nothing was written, the buttons return to their state before the run, and any repair
    // summary is still told.
    const bool written = gravarProblemas(result->problems.entries());
    const QString repairs = repairSummary(*result, session_.languageOffset);
    if (!written) {
        showStatus(0);
        setButtons(true, couldPrint, true);
        if (!repairs.isEmpty())
            tell(repairs, MessageKind::Information);
        return;
    }
    // With findings, Imprimir is enabled and the preview is offered at once; without them,
    // Imprimir is disabled and the clean result is told after any repairs.
    if (result->problems.hasFindings()) {
        setButtons(true, true, true);
        showStatus(txt::ExistemDadosParaImprimir);
        if (!repairs.isEmpty())
            tell(repairs, MessageKind::Information);
        if (ask(session_.text(txt::DesejaVisualizarOsResultadosDa)))
            imprimir();
    } else {
        if (!repairs.isEmpty())
            tell(repairs, MessageKind::Information);
        tell(session_.text(txt::ABaseDeDadosNaoContem), MessageKind::Information);
        setButtons(true, false, true);
        showStatus(txt::NaoExistemDadosParaImprimir);
    }
}

bool ConsistencyWindow::gravarProblemas(const std::vector<Problem>& entries)
{
    bool written = false;
    // written stays false unless the lambda reaches its end, so an unopened temporary store, or
    // any step that does not complete, reports false.
    run(setup_.location, [&] {
        lumiro::ui::report::PreparaRelatorio preparation(session_, this);
        if (!preparation.temporariaAberta())
            return;
        writeProblems(preparation.tabelas(), entries);
        // The temporary database is updated before terminaRelatorio ends the preparation; imprimir
        // later reads the same tables back.
        preparation.actualizaBDTemporaria();
        preparation.terminaRelatorio();
        written = true;
    });
    return written;
}

void ConsistencyWindow::imprimir()
{
    run(setup_.location, [this] {
        ConsistencyReportOptions options;
        {
            lumiro::ui::report::PreparaRelatorio preparation(session_, this);
            if (!preparation.temporariaAberta())
                return;
            options.linhas = readProblems(preparation.tabelas());
            preparation.terminaRelatorio();
        }
        // The report takes the months in the box at print time, which may differ from those of the
        // run.
        options.meses = meses_->text();
        lumiro::ui::report::showReport(this, session_, kConsistencyReport, options);
    });
}

void ConsistencyWindow::closeEvent(QCloseEvent* event)
{
    // Not while a run works: its buttons, "Sair" among them, are disabled.
    if (running_) {
        // Ignoring the event keeps the window open, in line with the disabled Sair button.
        event->ignore();
        return;
    }
    WorkWindow::closeEvent(event);
}

} // namespace lumiro::maintenance::ui
