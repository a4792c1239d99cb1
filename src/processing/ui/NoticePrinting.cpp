#include "NoticePrinting.h"

#include "processing/NoticeReport.h"

#include "core/ErrorReport.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"
#include "core/ui/report/Relatorios.h"

#include <QApplication>
#include <QProgressDialog>

#include <algorithm>
#include <vector>

namespace lumiro::processing::ui {

PrintEnd imprimirAvisos(QWidget* caller, Session& session, const NoticePrinting& printing)
{
    const int lang = session.languageOffset;
    std::vector<NoticeDocument> documents;
    int copies = 1;
    QString printerName;
    // A failure reading the notices is reported under its own number.
    auto report = [&](const std::exception& e) {
        lumiro::ui::trataErro(caller, session, QString::number(pendingError(e).number), e);
    };
    try {
        const SetupRow setup = SetupRow::read(session.db());
        // Printing was asked for: at least one copy of each document.
        copies = std::max(1, setup.nViasAvisos());
        printerName = setup.impressora();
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
    if (documents.empty())
        return PrintEnd::Done;

    QProgressDialog progress(session.text(txt::ImprimirAvisosDeCobranca), session.text(txt::Cancelar), 0,
                             int(documents.size()) * copies, caller);
    progress.setObjectName(QStringLiteral("frmProgressoImpressao"));
    progress.setWindowTitle(lumiro::ui::tituloAplicacao());
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);
    progress.show();
    QApplication::processEvents();

    int jobs = 0;
    auto afterCopy = [&](int) {
        progress.setValue(++jobs);
        if (printing.afterJob)
            printing.afterJob();
        QApplication::processEvents();
    };
    for (const NoticeDocument& document : documents) {
        if (progress.wasCanceled()) {
            progress.close();
            lumiro::ui::mostraMensagem(caller, session.text(txt::ImpressaoDosAvisosInterrompidaOs),
                                       MessageKind::Information, lang);
            return PrintEnd::Cancelled;
        }
        report::Values values;
        try {
            values = noticeValues(session.db(), document, printing.mensagem, lang);
        } catch (const std::exception& e) {
            progress.close();
            report(e);
            return PrintEnd::Failed;
        }
        const bool printed =
            printing.printer
                ? lumiro::ui::report::imprimeVias(caller, session, kNoticeReport, values, copies, *printing.printer, afterCopy)
                : lumiro::ui::report::imprimeVias(caller, session, kNoticeReport, values, copies, printerName, afterCopy);
        if (!printed) {
            progress.close();
            return PrintEnd::Failed;
        }
    }
    progress.close();
    return PrintEnd::Done;
}

} // namespace lumiro::processing::ui
