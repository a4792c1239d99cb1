/*
 * Builds the read-only dialog that lists expense and revenue documents with problems, and hooks it
 * into the start-up checks. The constructor fills the grid from the problem list and stores in
 * each row's first cell that row's index into problems_. shownRows uses that index to turn the
 * visible rows, in the order shown, back into documents. Printing hands those documents to the
 * injected printer, and export passes the grid itself to the CSV exporter. addStartupChecks
 * registers the domain check, then adds a finding step that opens the dialog modally only when
 * that check found something.
 */
#include "FrmProblemasRecibos.h"

#include "core/Session.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/MessageBox.h"
#include "core/ui/ProblemGridSupport.h"
#include "core/ui/report/Relatorios.h"
#include "expenses/ui/ExpenseWindows.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumiro::expenses::ui {

using lumiro::ui::mostraMensagem;

namespace {
// One width per grid column, each converted with twipsToPixels. Their pixel total also sets the
// dialog's width.
constexpr int kExpenseWidthsTwips[kProblemasRecibosColumns] = {370, 850, 3000, 900, 2100, 2000, 3000};
// One alignment per column, in the same order as the headings from problemasRecibosHeadingIds and
// the cells from problemasRecibosCells.
const Qt::Alignment kAlignment[kProblemasRecibosColumns] = {
    Qt::AlignLeft, Qt::AlignCenter, Qt::AlignLeft, Qt::AlignCenter, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft};

// A sunken horizontal rule with an object name. The layout places one above the warning label and
// one below it.
QFrame* line(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}
} // namespace

// problems_ is filled before the grid, and each row stores its position in it. problems_ must
// therefore keep its order for shownRows to map rows back to the right documents.
FrmProblemasRecibos::FrmProblemasRecibos(std::vector<ExpenseProblem> problems, int languageOffset,
                                         ImprimeProblemas printer, lumiro::ui::CsvTargetChooser chooser,
                                         QWidget* parent)
    : QDialog(parent)
    , problems_(std::move(problems))
    , languageOffset_(languageOffset)
    , printer_(std::move(printer))
    , chooser_(chooser ? std::move(chooser)
                       : lumiro::ui::CsvTargetChooser([languageOffset](QWidget* parent) {
                             return lumiro::ui::escolheFicheiroCsv(parent, languageOffset);
                         }))
    , quadro_(new QTableWidget(this))
    , manutencao_(new QToolBar(this))
    , lblAvisoDocs_(new QLabel(this))
{
    setObjectName(QStringLiteral("frmProblemasRecibos"));
    setWindowTitle(texto(txt::EstesDocumentosTemProblemasActualizeOs, languageOffset));
    // Modal, because the start-up finding opens it with exec() and waits for it to close.
    setModal(true);

    manutencao_->setObjectName(QStringLiteral("Manutencao"));
    manutencao_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Both captions go through alignedToolbarCaptions together. captions[0] becomes the print
    // action and captions[1] the export action.
    const QStringList captions
        = lumiro::ui::alignedToolbarCaptions(
            {texto(txt::Imprimir, languageOffset), texto(txt::Exportar_10977, languageOffset)});
    imprimir_ = manutencao_->addAction(captions[0]);
    exportar_ = manutencao_->addAction(captions[1]);
    imprimir_->setObjectName(QStringLiteral("Imprimir"));
    exportar_->setObjectName(QStringLiteral("Exportar"));
    // Without a printer function print() returns at once, so the action starts greyed out.
    imprimir_->setEnabled(bool(printer_));
    connect(imprimir_, &QAction::triggered, this, &FrmProblemasRecibos::print);
    connect(exportar_, &QAction::triggered, this, &FrmProblemasRecibos::exportCsv);

    lblAvisoDocs_->setObjectName(QStringLiteral("lblAvisoDocs"));
    lblAvisoDocs_->setText(texto(txt::OsSeguintesDocumentosTemProblemasPara, languageOffset));
    lblAvisoDocs_->setWordWrap(true);

    quadro_->setObjectName(QStringLiteral("Quadro"));
    QStringList headings;
    // Headings arrive as text ids and are translated with the language offset.
    for (int id : problemasRecibosHeadingIds())
        headings << texto(id, languageOffset);
    std::vector<QStringList> rows;
    rows.reserve(problems_.size());
    for (const ExpenseProblem& p : problems_)
        rows.push_back(problemasRecibosCells(p));
    lumiro::ui::fillReadOnlyGrid(*quadro_, headings, rows,
                     std::vector<Qt::Alignment>(std::begin(kAlignment), std::end(kAlignment)));
    // width adds up the same pixel widths given to the columns. Before conversion the seven
    // figures total 370+850+3000+900+2100+2000+3000 = 12220.
    int width = 0;
    for (int c = 0; c < kProblemasRecibosColumns; ++c) {
        quadro_->setColumnWidth(c, lumiro::ui::twipsToPixels(kExpenseWidthsTwips[c]));
        width += lumiro::ui::twipsToPixels(kExpenseWidthsTwips[c]);
    }
    // Which document each grid row shows, whatever the grid does to its rows.
    for (int r = 0; r < quadro_->rowCount(); ++r)
        quadro_->item(r, 0)->setData(Qt::UserRole, r);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(manutencao_);
    layout->addWidget(line(this, "TopLine"));
    layout->addWidget(lblAvisoDocs_);
    layout->addWidget(line(this, "BottomLine"));
    layout->addWidget(quadro_);
    // The dialog is 60 pixels wider than the columns' total and 420 pixels high.
    resize(width + 60, 420);
}

// Hidden rows are skipped. A row whose first cell is missing yields -1 and is left out, as is any
// stored index outside problems_. The result holds copies in the grid's current row order.
std::vector<ExpenseProblem> FrmProblemasRecibos::shownRows() const
{
    std::vector<ExpenseProblem> out;
    for (int r = 0; r < quadro_->rowCount(); ++r) {
        if (quadro_->isRowHidden(r))
            continue;
        const QTableWidgetItem* item = quadro_->item(r, 0);
        const int index = item ? item->data(Qt::UserRole).toInt() : -1;
        if (index >= 0 && std::size_t(index) < problems_.size())
            out.push_back(problems_[std::size_t(index)]);
    }
    return out;
}

void FrmProblemasRecibos::print()
{
    if (!printer_)
        return;
    // The action is disabled while the printer runs, so it cannot be triggered again. It is
    // re-enabled after success or after either handled exception.
    imprimir_->setEnabled(false);
    try {
        printer_(this, shownRows());
    } catch (const PrintFailed&) {
        mostraMensagem(this, texto(txt::NaoFoiPossivelImprimirPorFavor, languageOffset_), MessageKind::Error,
                       languageOffset_);
    } catch (const std::exception& e) {
        mostraMensagem(this,
                       texto(txt::OcorreuUmErroNaAplicacao_11587, languageOffset_) + QLatin1Char('\n')
                           + QString::fromUtf8(e.what()),
                       MessageKind::Error, languageOffset_);
    }
    imprimir_->setEnabled(true);
}

void FrmProblemasRecibos::exportCsv()
{
    // Exports what the grid shows, using the problems' CSV header and per-column kinds, with the
    // chooser picking the target file.
    lumiro::ui::exportaGrelhaCSV(this, *quadro_, tituloProblemas(), problemasRecibosCsvHeader(),
                                 problemasRecibosCsvKinds(), chooser_, languageOffset_);
}

bool mostraProblemasDespesas(QWidget* caller, Session& session, const std::vector<ExpenseProblemRow>& rows)
{
    // Returns showReport's outcome. The printer built in addStartupChecks turns false into
    // PrintFailed.
    return lumiro::ui::report::showReport(caller, session, kExpenseProblemReport, ExpenseProblemOptions{rows});
}

void addStartupChecks(startup::StartupChecks& checks)
{
    // The finding lambda captures the shared pointer by value. The list therefore stays alive
    // after this function returns and is read only when the findings run.
    const std::shared_ptr<const std::vector<ExpenseProblem>> found = expenses::addStartupChecks(checks);
    checks.addFindings([found](Session& session) {
        // If nothing was found, no dialog opens and the cursor is left alone.
        if (found->empty())
            return;
        // The opening may be showing a busy pointer: the user reads this list.
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
        // The dialog gets its own copy of the list. The printer captures session by reference,
        // which holds because the dialog lives only during exec inside this lambda.
        FrmProblemasRecibos window(
            *found, session.languageOffset,
            [&session](QWidget* parent, const std::vector<ExpenseProblem>& rows) {
                if (!mostraProblemasDespesas(parent, session, expenseProblemRows(rows)))
                    throw PrintFailed("report 102");
            });
        window.exec();
        // Undoes the arrow cursor set before the dialog, once exec has returned.
        QApplication::restoreOverrideCursor();
    });
}

} // namespace lumiro::expenses::ui
