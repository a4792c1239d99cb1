// The notices of a run printed from the processing window: what each copy
// holds, read from the report presenter; and printed for real on the
// printer the user chose: every copy of a run in one PDF file; without a
// usable printer, on the printer chosen in the print dialog.
#include "processing/NoticeReport.h"
#include "processing/ProcessingFixtures.h"
#include "processing/ui/PeriodicWindow.h"

#include "core/SetupRow.h"
#include "support/ReportTest.h"
#include "support/WidgetTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace lumiro;
using namespace lumiro::processing;
using namespace lumiro::processing::ui;
using namespace lumiro::test::processing;
using lumiro::test::answering;
using lumiro::test::child;
using lumiro::test::cmd;

namespace {

using Printed = test::TestPresenter::Report;

// Fixture for printing the notices of a periodic run, parametrised over the database backend
// (GetParam() yields a db::Backend). seed sets up the settings and the report registry, run drives
// the periodic window, and runAndPrint adds the checks on the test presenter's counters.
class NoticePrintingTest : public test::EngineTest {
protected:
    // Two copies per notice (NViasAvisos 2) and no grouping (AgruparAviso false) make three
    // fractions print six copies, one notice at a time. The company name stored here is what the
    // header and footer checks look for later.
    void seed() override
    {
        SetupRow::write(db(), {{QStringLiteral("ConfExec"), false},
                               {QStringLiteral("SeqDtAviso"), false},
                               {QStringLiteral("MensOrc"), QStringLiteral("Quota - ?")},
                               {QStringLiteral("MensSeg"), QStringLiteral("Seguro")},
                               {QStringLiteral("NViasAvisos"), 2},
                               {QStringLiteral("AgruparAviso"), false}});
        db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão Predial, Lda.")});
        // The notice reports must be registered before a run can print anything through the
        // presenter.
        processing::registerReports(reports());
    }
    // Drops the window built by run, so that each test starts with none open.
    void TearDown() override { window_.reset(); }

    // Runs month 3 of `cod` with printing and the message typed; returns the
    // texts of the message boxes, the run's own message last.
    QStringList run(const QString& cod, const QString& message, int boxes = 1)
    {
        // The window opens on 10 February 2025. The month combo index 2 below is zero-based, so it
        // selects the third month.
        window_ = std::make_unique<PeriodicWindow>(session(), nullptr, QDate(2025, 2, 10));
        window_->show();
        child<QComboBox>(window_.get(), "cmbCondominio")->setEditText(cod);
        child<QComboBox>(window_.get(), "cmbMes")->setCurrentIndex(2);
        child<QCheckBox>(window_.get(), "optImprimir")->setChecked(true);
        child<QPlainTextEdit>(window_.get(), "txtMensagem")->setPlainText(message);
        // Confirmar is triggered while `boxes` message boxes are answered. With boxes 2, a box
        // raised during printing comes first and the success message comes second.
        const QStringList seen = answering(boxes, [this] { cmd(window_.get(), "Confirmar")->trigger(); });
        // seen.value gives an empty string when fewer boxes appeared than expected, so a missing
        // success message fails here rather than crashing.
        EXPECT_EQ(seen.value(boxes - 1), QStringLiteral("Mês processado com sucesso!")) << "printing comes before the message";
        return seen;
    }
    // The same, returning every copy printed, in order.
    std::vector<Printed> runAndPrint(const QString& cod, const QString& message)
    {
        // One printing and one finish per run show that all copies of the run go out in a single
        // print job.
        run(cod, message);
        EXPECT_EQ(test::presenter().printings(), 1) << "one printing for the run";
        EXPECT_EQ(test::presenter().finished(), 1);
        // printed() holds every copy since the last presenter reset. Tests that run twice call
        // test::presenter().reset() between runs so that only the second run's copies are read.
        return test::presenter().printed();
    }

    // Owned here, built by run and released in TearDown.
    std::unique_ptr<PeriodicWindow> window_;
};
LUMIRO_BOTH_ENGINES(NoticePrintingTest);

// The numbers of the notices a copy prints.
QStringList noticeNumbers(const Printed& copy)
{
    QStringList out;
    // Each line of the copy's avisos list contributes its NAviso text, in list order.
    for (const report::Values& line : *copy.values.findList(QStringLiteral("avisos")))
        out << line.text(QStringLiteral("NAviso"));
    return out;
}

} // namespace

TEST_P(NoticePrintingTest, OneDocumentPerNoticeInItsNamedCopies)
{
    // Three fractions with two copies each must give six copies.
    simpleCondominium(db(), QStringLiteral("P01"), 3);
    const std::vector<Printed> copies = runAndPrint(QStringLiteral("P01"), QStringLiteral("Pague até ao dia 8.\nObrigado."));
    ASSERT_EQ(copies.size(), 6u);
    const char* names[] = {"Original", "Duplicado"};
    for (int j = 0; j < 6; ++j) {
        SCOPED_TRACE(j);
        const Printed& copy = copies[std::size_t(j)];
        EXPECT_EQ(copy.number, 14);
        // j / 2 + 1 pairs the copies with their notices: j = 0,1 gives notice 1, j = 2,3 gives
        // notice 2, and j = 4,5 gives notice 3.
        EXPECT_EQ(noticeNumbers(copy), QStringList{QString::number(j / 2 + 1)}) << "notice after notice, each copy in turn";
        EXPECT_EQ(copy.values.findList(QStringLiteral("avisos"))->front().text(QStringLiteral("fraccao")),
                  QString(QChar(u'A' + j / 2)));
        // j % 2 alternates the copy names: even j is "Original" and odd j is "Duplicado".
        EXPECT_EQ(copy.values.text(QStringLiteral("nomeVia")), QString::fromLatin1(names[j % 2]));
        EXPECT_TRUE(copy.text.contains(QString::fromLatin1(names[j % 2])));
        // The message: the word, the first line, the second beneath.
        EXPECT_EQ(copy.values.text(QStringLiteral("mensagem")), QStringLiteral("Pague até ao dia 8.\nObrigado."));
        // The stored value keeps the line break, while the printed text is checked only for the
        // first line after the "Mensagem:" label.
        EXPECT_TRUE(copy.text.contains(QStringLiteral("Mensagem: Pague até ao dia 8."))) << copy.text.toStdString();
    }
}

TEST_P(NoticePrintingTest, TheMessagePrintsAsTypedAndABlankOneNotAtAll)
{
    simpleCondominium(db(), QStringLiteral("P01"), 1);
    // A single copy per notice keeps the check to one copy.
    SetupRow::write(db(), {{QStringLiteral("NViasAvisos"), 1}});
    // Leading and trailing spaces, an apostrophe, tags, an ampersand and quotes test trimming and
    // literal printing together.
    std::vector<Printed> copies = runAndPrint(QStringLiteral("P01"), QStringLiteral("  até 8 d'Abril <b>já</b> & \"sem\" falta  "));
    ASSERT_EQ(copies.size(), 1u);
    // Only the outer spaces are removed; the markup and the quotes stay as typed, in both the
    // values and the printed text.
    EXPECT_EQ(copies[0].values.text(QStringLiteral("mensagem")), QStringLiteral("até 8 d'Abril <b>já</b> & \"sem\" falta"));
    EXPECT_TRUE(copies[0].text.contains(QStringLiteral("Mensagem: até 8 d'Abril <b>já</b> & \"sem\" falta")))
        << copies[0].text.toStdString();

    // Clearing the notices and processings, and resetting the notice counter, lets the same month
    // of P01 be processed again with numbering from the start.
    db().exec(QStringLiteral("DELETE FROM TAviso"));
    db().exec(QStringLiteral("DELETE FROM TProcessamento"));
    db().exec(QStringLiteral("UPDATE TContador SET NAviso = 0"));
    test::presenter().reset();
    // A message of spaces and a line break counts as blank: temMensagem is false and the label is
    // not printed at all.
    copies = runAndPrint(QStringLiteral("P01"), QStringLiteral("  \n "));
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_FALSE(copies[0].values.flag(QStringLiteral("temMensagem")));
    EXPECT_FALSE(copies[0].text.contains(QStringLiteral("Mensagem"))) << copies[0].text.toStdString();
}

// "Cancelar" of the printing's progress stops before the next document:
// the copies printed stay (the printing is ended), and the user is told.
TEST_P(NoticePrintingTest, CancellingThePrintingStopsBeforeTheNextDocument)
{
    simpleCondominium(db(), QStringLiteral("P01"), 3);
    // The hook cancels the progress dialog after the first copy is printed. The second copy of
    // notice 1 still prints, so cancelling is honoured between documents, not between copies of
    // one document.
    test::presenter().afterPrint = [this] {
        auto* progress = window_->findChild<QProgressDialog*>(QStringLiteral("frmProgressoImpressao"));
        ASSERT_TRUE(progress);
        // The progress dialog must block the whole application while printing.
        EXPECT_EQ(progress->windowModality(), Qt::ApplicationModal);
        progress->cancel();
    };
    // Two boxes are expected: the interruption message first, then the run's success message,
    // which run itself checks.
    const QStringList seen = run(QStringLiteral("P01"), QString(), 2);
    EXPECT_EQ(seen.value(0), texto(txt::ImpressaoDosAvisosInterrompidaOs));
    ASSERT_EQ(test::presenter().printed().size(), 2u) << "both copies of the first notice, then no further notice";
    EXPECT_EQ(noticeNumbers(test::presenter().printed()[1]), QStringList{QStringLiteral("1")});
    // Even a cancelled printing is finished exactly once, so the copies already printed are kept.
    EXPECT_EQ(test::presenter().finished(), 1);
}

// AgruparAviso: one document per payer (budget and insurance notices of
// both its fractions), the notices without payer together.
TEST_P(NoticePrintingTest, GroupedOneDocumentPerPayer)
{
    // Grouping is turned on for this test only, after seed turned it off.
    SetupRow::write(db(), {{QStringLiteral("AgruparAviso"), true}});
    CondominiumSpec c = chargedCondominium();
    c.codigo = QStringLiteral("G01");
    c.nome = QStringLiteral("Galeria");
    addCondominium(db(), c);
    const std::int64_t zona = addZone(db(), c.codigo, QStringLiteral("Geral"));
    const std::int64_t ana = addPayer(db(), QStringLiteral("Ana Dona"));
    const std::int64_t rui = addPayer(db(), QStringLiteral("Rui Dono"));
    const struct {
        const char* fraccao;
        std::optional<std::int64_t> dono;
    } fractions[] = {{"A", ana}, {"B", rui}, {"C", ana}, {"D", std::nullopt}};
    for (const auto& f : fractions) {
        FractionSpec fixture = chargedFraction();
        fixture.codigo = fractionCode(QString::fromLatin1(f.fraccao));
        fixture.zona = zona;
        fixture.quotaOrc = eur("1200");
        fixture.proprietario = f.dono;
        addFraction(db(), c.codigo, fixture);
        // Every fraction also gets insurance, so each fraction yields a budget notice and an
        // insurance notice.
        setInsurance(db(), c.codigo, fixture.codigo, eur("24"), Money::fromUnits(100));
    }
    addPolicy(db(), c.codigo, {3});
    addBudgetZone(db(), addBudget(db(), c.codigo, QStringLiteral("2025"), QDate(2025, 1, 1), QDate(2025, 12, 31)), zona,
                  kEveryMonth, kNoMonth);

    const std::vector<Printed> copies = runAndPrint(c.codigo, QString());
    ASSERT_EQ(copies.size(), 6u) << "three documents, two copies each";
    const struct {
        const char* pagador;
        QStringList fraccoes;
    } documents[] = {{"Ana Dona", {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("C")}},
                     {"Rui Dono", {QStringLiteral("B"), QStringLiteral("B")}},
                     {"", {QStringLiteral("D"), QStringLiteral("D")}}};
    for (int d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        for (int copy = 0; copy < 2; ++copy) {
            const Printed& printed = copies[std::size_t(2 * d + copy)];
            EXPECT_EQ(printed.values.text(QStringLiteral("nomePagador")), QString::fromUtf8(documents[d].pagador));
            QStringList fraccoes;
            for (const report::Values& line : *printed.values.findList(QStringLiteral("avisos")))
                fraccoes << line.text(QStringLiteral("fraccao"));
            // Both lists are sorted, so only which fractions appear is checked, not their order
            // within a document.
            fraccoes.sort();
            QStringList expected = documents[d].fraccoes;
            expected.sort();
            EXPECT_EQ(fraccoes, expected) << "budget and insurance notices of the payer's fractions";
        }
        // Both copies of one document must hold the same notice numbers.
        EXPECT_EQ(noticeNumbers(copies[std::size_t(2 * d)]), noticeNumbers(copies[std::size_t(2 * d + 1)]));
    }
    // Only Ana's document has its total checked, both as a value and in the printed text, where a
    // tab separates it from the label.
    EXPECT_EQ(copies[0].values.text(QStringLiteral("total")), QStringLiteral("248,00"));
    EXPECT_TRUE(copies[0].text.contains(QStringLiteral("Total\t248,00"))) << copies[0].text.toStdString();
}

// One notice as printed, against the stored text.
TEST_P(NoticePrintingTest, ANoticeMatchesTheStoredText)
{
    CondominiumSpec c = chargedCondominium();
    c.codigo = QStringLiteral("0042");
    c.nome = QStringLiteral("Edifício Miradouro");
    addCondominium(db(), c);
    db().exec(QStringLiteral("UPDATE TCondominio SET Morada = 'Rua do Sol, 12, 4000-123 Porto' WHERE CodCondominio = '0042'"));
    const std::int64_t zona = addZone(db(), c.codigo, QStringLiteral("Geral"));
    const std::int64_t dono = addPayer(db(), QStringLiteral("Maria Conceição Sá"));
    db().exec(QStringLiteral("UPDATE TPagador SET Morada = 'Av. da Liberdade, 7, 1250-140 Lisboa' WHERE CodPagador = ?"), {dono});
    FractionSpec f = chargedFraction();
    f.codigo = fractionCode(QStringLiteral("B"));
    f.zona = zona;
    f.quotaOrc = eur("1234,56");
    f.proprietario = dono;
    addFraction(db(), c.codigo, f);
    // The update has no fraction filter and reaches every fraction of 0042; only fraction B exists
    // there.
    db().exec(QStringLiteral("UPDATE TFraccao SET Nome = '1º Dto.' WHERE CodCondominio = '0042'"));
    addBudgetZone(db(), addBudget(db(), c.codigo, QStringLiteral("2025"), QDate(2025, 1, 1), QDate(2025, 12, 31)), zona,
                  kEveryMonth, kNoMonth);
    // One copy, so the golden text holds a single page.
    SetupRow::write(db(), {{QStringLiteral("NViasAvisos"), 1}});
    // Headed by the managing company, with the settings' footer.
    db().exec(QStringLiteral("UPDATE TLicenca SET Morada = ?, Telefone = ?, NContribuinte = ?, CapSocial = ?"),
              {QStringLiteral("Praça do Comércio, 1\n1100-148 Lisboa"), QStringLiteral("210 000 000"), 501234567,
               QStringLiteral("50.000,00")});
    // Printed for real, on a file printer.
    const QTemporaryDir dir;
    // The PDF goes to a temporary directory, so nothing outlives the test.
    session().printer.outputFile = dir.filePath(QStringLiteral("aviso.pdf"));
    // For this scope the real Qt presenter prints instead of the recording presenter.
    test::UsingPresenter real(lumiro::ui::report::qtReportPresenter());
    run(c.codigo, QStringLiteral("Assembleia a 20 de Março.\nCompareça."));
    // The text extracted from the PDF is compared with the golden file; the last argument is true
    // only on the Sqlite backend.
    test::expectGolden(test::pdfText(session().printer.outputFile),
                       QStringLiteral(LUMIRO_PROCESSING_GOLDEN_DIR "/notice.txt"), GetParam() == db::Backend::Sqlite);
}

// A notice is headed as the settings say: by the managing company, by the
// condominium or by nobody; its footer is the settings' footer text and the
// company's name, none when the text is blank.
TEST_P(NoticePrintingTest, TheHeaderAndFooterFollowTheSettings)
{
    // One fraction gives one notice, so each case checks a single copy.
    simpleCondominium(db(), QStringLiteral("P01"), 1, Money::fromUnits(1200), QStringLiteral("Edifício Sol"));
    // The condominium and the company get different addresses and tax numbers, so each case can
    // tell which of them heads the notice.
    db().exec(QStringLiteral("UPDATE TCondominio SET Morada = 'Rua do Sol, 12', NContribuinte = '901234567'"));
    db().exec(QStringLiteral("UPDATE TLicenca SET Morada = 'Praça do Comércio, 1', NContribuinte = 501234567"));
    SetupRow::write(db(), {{QStringLiteral("NViasAvisos"), 1}});
    // Each case gives the header setting, the footer text, the texts that must and must not
    // appear, and the expected rodape value.
    const struct {
        const char* header;
        const char* footer;
        QStringList shown;
        QStringList notShown;
        const char* printedFooter;
    } cases[] = {
        {"L", "Administração ao cuidado de",
         {QStringLiteral("Gestão Predial, Lda."), QStringLiteral("Praça do Comércio, 1"), QStringLiteral("NIF: 501234567")},
         {QStringLiteral("NIF: 901234567")},
         "Administração ao cuidado de Gestão Predial, Lda."},
        {"C", "Gerido por",
         {QStringLiteral("Edifício Sol Rua do Sol, 12 NIF: 901234567\tAviso")},
         {QStringLiteral("Gestão Predial"), QStringLiteral("Praça do Comércio")},
         "Gerido por Gestão Predial, Lda."},
        {"N", "  ",
         {},
         {QStringLiteral("Gestão Predial"), QStringLiteral("NIF:"), QStringLiteral("Praça do Comércio")},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        // Each case reprocesses the same month, so the notices, processings and counter are
        // cleared first.
        db().exec(QStringLiteral("DELETE FROM TAviso"));
        db().exec(QStringLiteral("DELETE FROM TProcessamento"));
        db().exec(QStringLiteral("UPDATE TContador SET NAviso = 0"));
        SetupRow::write(db(), {{QStringLiteral("CabCorresp"), QString::fromLatin1(c.header)},
                               {QStringLiteral("RodapeDocumentos"), QString::fromUtf8(c.footer)}});
        test::presenter().reset();
        const std::vector<Printed> copies = runAndPrint(QStringLiteral("P01"), QString());
        ASSERT_EQ(copies.size(), 1u);
        for (const QString& text : c.shown)
            EXPECT_TRUE(copies[0].text.contains(text)) << text.toStdString() << "\n" << copies[0].text.toStdString();
        for (const QString& text : c.notShown)
            EXPECT_FALSE(copies[0].text.contains(text)) << text.toStdString() << "\n" << copies[0].text.toStdString();
        // rodape is the footer text, a space and the company name. When the footer text is only
        // spaces ("  "), rodape is empty.
        EXPECT_EQ(copies[0].values.text(QStringLiteral("rodape")), QString::fromUtf8(c.printedFooter));
    }
}

// The printer chosen in "Ficheiros > Impressora" is the one used: printed
// to a file, every copy of every notice of the run lands in the one PDF
// file, in order. Without a usable printer the print dialog is offered.
TEST_P(NoticePrintingTest, ARunsNoticesPrintedToAFileLandInOnePdfAndWithoutAPrinterTheDialogIsOffered)
{
    simpleCondominium(db(), QStringLiteral("P01"), 3);
    // The settings row's printer is the cash drawer's, not the notices'.
    SetupRow::write(db(), {{QStringLiteral("Impressora"), QStringLiteral("Caixa (não instalada)")}});
    const QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("avisos.pdf"));
    // The session's printer choice carries the output file used by the real presenter.
    session().printer.outputFile = pdf;
    test::UsingPresenter real(lumiro::ui::report::qtReportPresenter());
    run(QStringLiteral("P01"), QString());

    const QStringList pages = test::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 6) << "three notices, two copies each, one page a copy";
    for (int p = 0; p < 6; ++p) {
        SCOPED_TRACE(pages[p].toStdString());
        // Even pages are originals and odd pages duplicates, one page per copy.
        EXPECT_TRUE(pages[p].contains(p % 2 == 0 ? QStringLiteral("Original") : QStringLiteral("Duplicado")));
        // Each page shows a line starting with the notice number and then its fraction, for
        // example "\n2 B " on pages 2 and 3.
        EXPECT_TRUE(pages[p].contains(QStringLiteral("\n%1 %2 ").arg(p / 2 + 1).arg(QChar(u'A' + p / 2))))
            << "notice " << p / 2 + 1;
    }

    // No printer chosen and none by default: the print dialog is offered
    // instead, titled with why; its file printer chosen, the whole run's
    // notices land in that one file. A printer gone, the dialog cancelled:
    // no file, the run done all the same.
    const test::UsingPrinters none;
    const struct {
        PrinterChoice chosen;
        const char* reason;
        bool toFile;
    } cases[] = {
        {{}, "Não existe uma impressora predefinida.", true},
        {{QStringLiteral("Sala 9 (não instalada)"), QString()}, "A impressora Sala 9 (não instalada) não existe.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        db().exec(QStringLiteral("DELETE FROM TAviso"));
        db().exec(QStringLiteral("DELETE FROM TProcessamento"));
        db().exec(QStringLiteral("UPDATE TContador SET NAviso = 0"));
        // Removing the first PDF lets the check below prove that no later run writes to it.
        QFile::remove(pdf);
        session().printer = c.chosen;
        const QString chosen = dir.filePath(QStringLiteral("escolhido.pdf"));
        QFile::remove(chosen);
        QString title;
        // met becomes true once the print dialog appears, and title receives the dialog's title.
        // An empty path answers by cancelling.
        const std::shared_ptr<bool> met = test::answerPrintDialog(c.toFile ? chosen : QString(), &title);
        // Resetting the prompter makes shown() count only this run's boxes. A single box means the
        // missing printer raises no message of its own.
        test::prompter().reset();
        run(QStringLiteral("P01"), QString());
        EXPECT_TRUE(*met) << "the print dialog was offered";
        EXPECT_EQ(title, QString::fromUtf8(c.reason));
        EXPECT_EQ(test::prompter().shown().size(), 1u) << "the run's own message alone";
        EXPECT_FALSE(QFile::exists(pdf));
        if (c.toFile) {
            const QStringList chosenPages = test::pdfPages(chosen);
            ASSERT_EQ(chosenPages.size(), 6) << "every copy of every notice in the one file";
            for (int p = 0; p < 6; ++p)
                EXPECT_TRUE(chosenPages[p].contains(QStringLiteral("\n%1 %2 ").arg(p / 2 + 1).arg(QChar(u'A' + p / 2))))
                    << chosenPages[p].toStdString();
        } else {
            EXPECT_FALSE(QFile::exists(chosen));
        }
        // After the run the session still holds what was set before it, with no output file, so
        // the file picked in the dialog applies to that run only.
        EXPECT_EQ(session().printer.name, c.chosen.name) << "the choice served this run only";
        EXPECT_TRUE(session().printer.outputFile.isEmpty());
        // The three notices are stored even when the dialog was cancelled and nothing printed.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TAviso")).toInt(), 3);
    }
}
