/*
 * Prints a run's notices. It first reads the copy count and every document, so a read failure ends
 * the printing before anything is printed. It then opens one printing session and builds and
 * prints each document in turn, and a progress dialog counts copies rather than documents. Every
 * way out after the session opens passes through end(), which closes the dialog and finishes the
 * printer; a finish that fails turns any ending into Failed.
 */
#include "NoticePrinting.h"

#include "processing/NoticeReport.h"

#include "core/ErrorReport.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/report/PrintedFileName.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"
#include "core/ui/report/Relatorios.h"

#include <QApplication>
#include <QDate>
#include <QProgressDialog>

#include <algorithm>
#include <vector>

namespace lumiro::processing::ui {

PrintEnd imprimirAvisos(QWidget* caller, Session& session, const NoticePrinting& printing)
{
    const int lang = session.languageOffset;
    std::vector<NoticeDocument> documents;
    int copies = 1;
    // A failure reading the notices is reported under its own number.
    auto report = [&](const std::exception& e) {
        lumiro::ui::trataErro(caller, session, QString::number(pendingError(e).number), e);
    };
    try {
        const SetupRow setup = SetupRow::read(session.db());
        // Printing was asked for: at least one copy of each document.
        copies = std::max(1, setup.nViasAvisos());
        // The documents of a processing come first, followed by those of each listed condominium
        // in the list's order.
        if (printing.codProcessamento)
            documents = noticeDocumentsOfProcessing(session.db(), *printing.codProcessamento, setup.agruparAviso());
        for (const QString& cod : printing.condominios) {
            const auto found = noticeDocuments(session.db(), cod, printing.mes, printing.ano, setup.agruparAviso());
            documents.insert(documents.end(), found.begin(), found.end());
        }
    } catch (const std::exception& e) {
        report(e);
        return PrintEnd::Failed;
    }
    // Having nothing to print is not a failure, and no printer is asked for.
    if (documents.empty())
        return PrintEnd::Done;
    const std::unique_ptr<lumiro::ui::report::ReportPrinting> printer =
        lumiro::ui::report::reportPresenter().startPrinting(
            caller, session, lumiro::report::printedFileName(session.text(txt::Avisos), QString(), QDate::currentDate()));
    if (!printer)
        return PrintEnd::Failed;

    QProgressDialog progress(session.text(txt::ImprimirAvisosDeCobranca), session.text(txt::Cancelar), 0,
                             int(documents.size()) * copies, caller);
    progress.setObjectName(QStringLiteral("frmProgressoImpressao"));
    progress.setWindowTitle(lumiro::ui::tituloAplicacao());
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    // Without auto-close and auto-reset, the dialog stays open at its maximum until end() closes
    // it.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);
    progress.show();
    QApplication::processEvents();

    int jobs = 0;
    // This runs after each copy. Processing events here lets a click on Cancel register before the
    // next document is checked.
    auto afterCopy = [&](int) {
        progress.setValue(++jobs);
        QApplication::processEvents();
    };
    const auto end = [&](PrintEnd how) {
        progress.close();
        // What was printed stays printed: a file printer's file holds it.
        if (!printer->finish())
            return PrintEnd::Failed;
        return how;
    };
    for (const NoticeDocument& document : documents) {
        if (progress.wasCanceled()) {
            const PrintEnd how = end(PrintEnd::Cancelled);
            // The cancellation message is shown only when finishing the printer succeeded.
            if (how == PrintEnd::Cancelled)
                lumiro::ui::mostraMensagem(caller, session.text(txt::ImpressaoDosAvisosInterrompidaOs),
                                           MessageKind::Information, lang);
            return how;
        }
        lumiro::ui::report::PresentedReport notice;
        notice.number = kNoticeReport;
        try {
            notice.built = lumiro::ui::report::reportsOf(session).build(kNoticeReport, session.db(), NoticeOptions{document, printing.mensagem},
                                                  lumiro::ui::report::reportContext(session));
        } catch (const std::exception& e) {
            // The printer is finished and the dialog closed before the error is reported.
            end(PrintEnd::Failed);
            report(e);
            return PrintEnd::Failed;
        }
        if (!lumiro::ui::report::printCopies(*printer, notice, copies, lang, afterCopy)) {
            end(PrintEnd::Failed);
            return PrintEnd::Failed;
        }
    }
    return end(PrintEnd::Done);
}

} // namespace lumiro::processing::ui
