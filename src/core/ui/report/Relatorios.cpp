#include "Relatorios.h"

#include "core/Session.h"
#include "core/Texts.h"
#include "core/report/CatalogoRelatorios.h"
#include "core/report/ReportTemplate.h"
#include "core/report/StandardValues.h"
#include "core/ui/MessageBox.h"
#include "core/ui/report/ReportViewer.h"

#include <QApplication>
#include <QDateTime>
#include <QPrinter>
#include <QPrinterInfo>

namespace lumiro::ui::report {

using namespace lumiro::report;

namespace {

constexpr int kTextErroAplicacao = 11587; // "Ocorreu um erro na aplicação."

std::unique_ptr<PagedReport> build(const Session& session, int number, const Values& values,
                                   const PageTotalSource& pageTotals)
{
    const ReportTemplate tmpl = ReportTemplate::load(number, CatalogoRelatorios::customFolder(session.install));
    return std::make_unique<PagedReport>(tmpl.render(values, pageTotals));
}

} // namespace

void mostraErroRelatorio(QWidget* parent, const ReportError& error, int languageOffset)
{
    mostraMensagem(parent, texto(kTextErroAplicacao, languageOffset) + QStringLiteral("\n\n") + error.message(), Error,
                   languageOffset);
}

std::unique_ptr<PagedReport> abrirRelatorio(QWidget* parent, const Session& session, int number, const Values& values,
                                            const PageTotalSource& pageTotals)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        auto report = build(session, number, values, pageTotals);
        QApplication::restoreOverrideCursor();
        return report;
    } catch (const ReportError& e) {
        QApplication::restoreOverrideCursor();
        mostraErroRelatorio(parent, e, session.languageOffset);
        return nullptr;
    }
}

bool mostraRelatorio(QWidget* caller, const Session& session, int number, const Values& values, const QString& caption,
                     const PageTotalSource& pageTotals)
{
    auto report = abrirRelatorio(caller, session, number, values, pageTotals);
    if (!report)
        return false;
    ReportViewer viewer(std::move(report), session.languageOffset, caller ? caller->window() : nullptr);
    viewer.setup(caption, caller);
    return true;
}

bool imprimeRelatorio(QWidget* caller, const Session& session, int number, const Values& values,
                      const QString& printerName, int copies)
{
    auto report = abrirRelatorio(caller, session, number, values);
    if (!report)
        return false;
    try {
        QPrinter printer(QPrinter::HighResolution);
        const QString name = printerName.trimmed();
        if (!name.isEmpty()) {
            if (!QPrinterInfo::availablePrinterNames().contains(name))
                throw ReportError(QStringLiteral("A impressora \"%1\" não existe.").arg(name));
            printer.setPrinterName(name);
        }
        printer.setCopyCount(std::max(1, copies));
        report->print(printer);
    } catch (const ReportError& e) {
        mostraErroRelatorio(caller, e, session.languageOffset);
        return false;
    }
    return true;
}

void exportaRelatorioPdf(const Session& session, int number, const Values& values, const QString& path,
                         const PageTotalSource& pageTotals)
{
    build(session, number, values, pageTotals)->writePdf(path);
}

bool mostraListaCondominios(QWidget* caller, Session& session, const CondominiumListOptions& options)
{
    const QString title = QStringLiteral("Condomínios");
    Values values;
    try {
        values = standardValues(session.db(), title, QDateTime::currentDateTime());
        values.merge(condominiumListValues(session.db(), options, session.languageOffset));
    } catch (const db::DbError& e) {
        mostraErroRelatorio(caller, ReportError(e.engineMessage()), session.languageOffset);
        return false;
    }
    return mostraRelatorio(caller, session, kCondominiumListReport, values, title);
}

bool mostraProblemasDespesas(QWidget* caller, Session& session, const std::vector<ExpenseProblemRow>& rows)
{
    const QString title = QStringLiteral("Documentos com problemas");
    Values values;
    try {
        values = standardValues(session.db(), title, QDateTime::currentDateTime());
    } catch (const db::DbError& e) {
        mostraErroRelatorio(caller, ReportError(e.engineMessage()), session.languageOffset);
        return false;
    }
    values.merge(expenseProblemValues(rows, session.languageOffset));
    return mostraRelatorio(caller, session, kExpenseProblemReport, values, title);
}

CashDrawer gavetaDoSistema()
{
    return CashDrawer([] { return QPrinterInfo::availablePrinterNames(); }, CashDrawer::spoolerSender());
}

} // namespace lumiro::ui::report
