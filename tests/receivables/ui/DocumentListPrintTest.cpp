// The list of a condominium's documents on paper, as each register asks for
// it: the PDF of report 72 for each kind over the four ways of giving the
// period (and the notices' debit choice), against their stored texts.
#include "receivables/DocumentListReport.h"

#include "core/ui/report/ReportPresenter.h"
#include "support/ReportTest.h"
#include "support/TestDatabase.h"

#include "../DocumentListFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;
using lumiro::receivables::DocumentListKind;
using lumiro::receivables::DocumentListOptions;
using lumiro::receivables::kDocumentListReport;

namespace {

class DocumentListPrintTest : public test::EngineTest {
protected:
    void seed() override
    {
        docs = test::documentlist::seed(db());
        receivables::registerDocumentList(reports());
    }
    // The PDF's text of the list, built at a fixed moment.
    QString pdf(const DocumentListOptions& o)
    {
        ui::report::PresentedReport p{kDocumentListReport, QString(),
                                      reports().build(kDocumentListReport, db(), o,
                                                      report::ReportContext{0, QStringLiteral("Ana"),
                                                                            QDateTime(QDate(2024, 7, 2), QTime(9, 30))})};
        const QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("lista.pdf"));
        ui::report::qtReportPresenter().writePdf(session(), p, file);
        return test::pdfText(file);
    }

    test::documentlist::Documents docs;
};

} // namespace

TEST_P(DocumentListPrintTest, EachKindOverTheFourPeriodsMatchesItsStoredText)
{
    struct Period {
        QDate inicio;
        QDate fim;
    };
    const Period periods[] = {{QDate(2024, 1, 1), QDate(2024, 6, 30)}, {QDate(2024, 3, 1), {}}, {{}, QDate(2024, 5, 31)}, {}};
    struct Kind {
        DocumentListKind kind;
        const char* golden;
    };
    for (const Kind& k : {Kind{DocumentListKind::Avisos, "lista-72-avisos.txt"}, Kind{DocumentListKind::Recibos, "lista-72-recibos.txt"},
                          Kind{DocumentListKind::Creditos, "lista-72-creditos.txt"}}) {
        SCOPED_TRACE(k.golden);
        QString text;
        int i = 0;
        for (const Period& p : periods) {
            DocumentListOptions o;
            o.condominio = QStringLiteral("A");
            o.tipo = k.kind;
            o.inicio = p.inicio;
            o.fim = p.fim;
            if (k.kind == DocumentListKind::Avisos)
                o.soDebito = i % 3 == 0; // the debit choice with both dates and with none
            else
                o.pagador = docs.ana;
            text += QStringLiteral("==== %1\n").arg(++i) + pdf(o);
        }
        test::expectGolden(text, QStringLiteral(LUMIRO_RECEIVABLES_GOLDEN_DIR "/") + QString::fromLatin1(k.golden),
                           GetParam() == db::Backend::Sqlite);
    }
}

LUMIRO_BOTH_ENGINES(DocumentListPrintTest);
