/*
 * Opens a modal, read-only grid of the documents found by the receivables check for documents
 * without an owner. addStartupChecks registers that check, keeps its shared result, and adds a
 * findings step. With the session, that step reads the result and opens the dialog only when
 * something was found. The dialog gets its headings and rows from the problem list and sizes each
 * column from a width in twips.
 */
#include "FrmProblemas.h"

#include "core/Session.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/ProblemGridSupport.h"
#include "receivables/ui/ReceivablesWindows.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lumiro::receivables::ui {

using lumiro::ui::fillReadOnlyGrid;
using lumiro::ui::twipsToPixels;

namespace {
// One width per heading. The loop below indexes this array by heading count, so there must be no
// more than three headings.
constexpr int kWidthsTwips[] = {1650, 2000, 2000};
} // namespace

FrmProblemas::FrmProblemas(const std::vector<DocumentProblem>& documents, int languageOffset,
                           QWidget* parent)
    : QDialog(parent)
    , quadro_(new QTableWidget(this))
{
    setObjectName(QStringLiteral("frmProblemas"));
    setWindowTitle(texto(txt::AtencaoEstesDocumentosTemProblemas, languageOffset));
    setModal(true);

    quadro_->setObjectName(QStringLiteral("Quadro"));
    const QStringList headings = problemasHeadings();
    const std::vector<QStringList> rows = problemasRows(documents);
    // Every column is centred, one alignment per heading.
    std::vector<Qt::Alignment> align(std::size_t(headings.size()), Qt::AlignCenter);
    fillReadOnlyGrid(*quadro_, headings, rows, align);
    for (int c = 0; c < headings.size(); ++c)
        quadro_->setColumnWidth(c, twipsToPixels(kWidthsTwips[c]));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(quadro_);
    // The three widths are summed before they are converted, plus 60 pixels of margin, so the
    // table fits without scrolling sideways.
    resize(twipsToPixels(1650 + 2000 + 2000) + 60, 360);
}

void addStartupChecks(startup::StartupChecks& checks)
{
    const std::shared_ptr<const OwnerlessDocuments> found = receivables::addStartupChecks(checks);
    checks.addFindings([found](Session& session) {
        const std::vector<DocumentProblem> documents = found->all();
        // An empty list shows nothing.
        if (documents.empty())
            return;
        FrmProblemas window(documents, session.languageOffset);
        // Blocks until the user closes the dialog.
        window.exec();
    });
}

} // namespace lumiro::receivables::ui
