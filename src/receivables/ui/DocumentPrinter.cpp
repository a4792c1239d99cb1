/*
 * Turns an Impressao into printed copies. imprime reads the settings row once, then builds each
 * job's documents through documentosDoTrabalho. It starts a single printing at the first job,
 * opens the cash drawer where a job asks for it, and prints every document in that job's copy. The
 * printing is shared by all jobs and is finished either when printing stops or after the last job.
 */
#include "DocumentPrinter.h"

#include "receivables/ReceiptReports.h"

#include "core/ErrorReport.h"
#include "core/SetupRow.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"
#include "core/ui/report/Relatorios.h"
#include "processing/NoticeReport.h"

#include <algorithm>
#include <stdexcept>

namespace lumiro::receivables::ui {

using lumiro::ui::report::PresentedReport;

namespace {

// The documents one job prints, built with the message.
std::vector<PresentedReport> documentosDoTrabalho(Session& session, const Trabalho& trabalho, const Impressao& impressao)
{
    const lumiro::report::ReportRegistry& reports = lumiro::ui::report::reportsOf(session);
    const lumiro::report::ReportContext context = lumiro::ui::report::reportContext(session);
    std::vector<PresentedReport> out;
    // Each document is captioned with the title its report built.
    const auto add = [&](int number, lumiro::report::BuiltReport built) {
        PresentedReport p;
        p.number = number;
        p.built = std::move(built);
        p.caption = p.built.title;
        out.push_back(std::move(p));
    };
    switch (trabalho.documento) {
    case Documento::Recibo:
        // A receipt or credit job is built from its first key only, so it must hold at least one
        // key.
        add(kReceiptReport, reports.build(kReceiptReport, session.db(),
                                          ReceiptOptions{trabalho.chaves.front(), impressao.mensagem}, context));
        break;
    case Documento::Credito:
        add(kCreditReport, reports.build(kCreditReport, session.db(),
                                         CreditOptions{trabalho.chaves.front(), impressao.mensagem}, context));
        break;
    case Documento::Aviso: {
        // Two or more keys make a grouped job. For example, keys {10, 11} ask noticeDocumentsOf
        // for grouped documents, while {10} does not.
        const bool agrupado = trabalho.chaves.size() > 1;
        // Both condominium codes are trimmed and compared without case, so " abc" keeps the
        // documents of "ABC". An ungrouped job, or a blank condominium, keeps every document.
        for (const processing::NoticeDocument& d : processing::noticeDocumentsOf(session.db(), trabalho.chaves, agrupado)) {
            // A grouped copy holds the notices of its condominium only.
            if (agrupado && !impressao.condominio.trimmed().isEmpty()
                && d.codCondominio.trimmed().compare(impressao.condominio.trimmed(), Qt::CaseInsensitive) != 0)
                continue;
            add(processing::kNoticeReport, reports.build(processing::kNoticeReport, session.db(),
                                                         processing::NoticeOptions{d, impressao.mensagem}, context));
        }
        break;
    }
    }
    return out;
}

} // namespace

PrinterChoice impressoraDeRecibos(Session& session, const lumiro::report::CashDrawer& gaveta)
{
    // An empty name from the drawer falls back to the session's printer. Any other name becomes a
    // choice with an empty second field.
    const QString named = gaveta.impressoraInstalada(SetupRow::read(session.db()).impressora());
    return named.isEmpty() ? session.printer : PrinterChoice{named, QString()};
}

bool imprime(QWidget* caller, Session& session, const Impressao& impressao, const lumiro::report::CashDrawer& gaveta)
{
    // No jobs means nothing is started and the result is success.
    if (impressao.trabalhos.empty())
        return true;
    const int lang = session.languageOffset;
    // A failure reading the documents is reported under its own number.
    const auto report = [&](const std::exception& e) {
        // The number pendingError gives the exception becomes the location text of the report.
        lumiro::ui::trataErro(caller, session, QString::number(pendingError(e).number), e);
    };
    std::optional<SetupRow> setup;
    try {
        // The settings row is read before any job because the drawer needs it. A failure here ends
        // the call before anything prints.
        setup = SetupRow::read(session.db());
    } catch (const std::exception& e) {
        report(e);
        return false;
    }
    std::unique_ptr<lumiro::ui::report::ReportPrinting> printing;
    // Finishes the printing if one was started and yields false, so a caller can simply return
    // stop().
    const auto stop = [&] {
        if (printing)
            printing->finish();
        return false;
    };
    for (const Trabalho& trabalho : impressao.trabalhos) {
        std::vector<PresentedReport> documentos;
        try {
            documentos = documentosDoTrabalho(session, trabalho, impressao);
        } catch (const std::invalid_argument& e) {
            stop();
            lumiro::ui::mostraMensagem(caller, QString::fromStdString(e.what()), MessageKind::Warning, lang);
            return false;
        } catch (const std::exception& e) {
            stop();
            report(e);
            return false;
        }
        // Started with the first job's documents read, which name the file
        // of a printing without a printer: one receipt or credit (in its
        // copies) by its number.
        if (!printing) {
            // For example, two jobs that are both receipts with keys {7} and one document each
            // make umDocumento true, and the file takes the receipt's "NRecibo" value. A notice
            // job always leaves the number empty.
            const bool umDocumento =
                documentos.size() == 1 && std::all_of(impressao.trabalhos.begin(), impressao.trabalhos.end(),
                                                      [&](const Trabalho& t) {
                                                          return t.documento == trabalho.documento
                                                                 && t.chaves == trabalho.chaves;
                                                      });
            const QString numero = !umDocumento                              ? QString()
                                 : trabalho.documento == Documento::Recibo  ? QStringLiteral("NRecibo")
                                 : trabalho.documento == Documento::Credito ? QStringLiteral("NCredito")
                                                                            : QString();
            const QString ficheiro =
                documentos.empty() ? QString()
                                   : lumiro::ui::report::printedFileName(
                                         documentos.front(),
                                         numero.isEmpty() ? QString() : documentos.front().built.values.text(numero));
            // The printing uses the Impressao's printer and the file name found above. A null
            // result ends the call with nothing printed.
            printing = lumiro::ui::report::reportPresenter().startPrintingOn(caller, session, impressao.impressora,
                                                                             ficheiro);
            if (!printing)
                return false;
        }
        // The drawer opens before the job's copies print.
        if (trabalho.abreGaveta)
            gaveta.abrirGaveta(*setup, session.install);
        for (const PresentedReport& documento : documentos)
            if (!lumiro::ui::report::printCopy(*printing, documento, trabalho.via, lang))
                return stop();
    }
    // Once printing has started, the result is whatever finishing it returns.
    return !printing || printing->finish();
}

} // namespace lumiro::receivables::ui
