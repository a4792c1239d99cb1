// Receipts and credit notes on paper: reports 95 and 44 as laid out, the
// message under them, the copies printed after a save in their order and on
// the receipt printer, and the cash drawer opened before each receipt copy.
#include "ReceivingWindowFixture.h"

#include "receivables/DocumentPrinting.h"
#include "receivables/ui/CreditNoteDialog.h"
#include "receivables/ui/DocumentPrinter.h"

#include "core/report/StandardValues.h"
#include "core/ui/report/ReportPresenter.h"
#include "support/ReportTest.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTest>

using namespace lumiro;
using lumiro::receivables::ui::CreditNoteDialog;
using lumiro::receivables::ui::ReceivingWindow;
using lumiro::test::eur;
using lumiro::test::typeAndEnter;

namespace {

class ReceiptPrintingTest : public test::receiving::ReceivingWindowTest {
protected:
    using Printed = test::TestPresenter::Report;

    // Extends the shared receiving seed with condominium A's 2024 budget and the printing settings
    // that each test may overwrite in part.
    void seed() override
    {
        ReceivingWindowTest::seed();
        test::budget2024(db(), QStringLiteral("A"));
        // Cash posts nothing by itself here.
        SetupRow::write(db(), {{QStringLiteral("RN"), false},
                               {QStringLiteral("NViasRecibos"), 1},
                               {QStringLiteral("NViasCreditos"), 1},
                               {QStringLiteral("AbrirGaveta"), true},
                               {QStringLiteral("Impressora"), QStringLiteral(" Balcao ")}});
        // The licence name printed on the documents, with accented text to exercise the encoding.
        db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão Predial, Lda.")});
        // The bytes every drawer callback must receive. The callback checks them against this
        // field rather than a copy.
        session().install.drawerKick = QByteArray::fromHex("1b700019fa");
        // Cleared last, so nothing the seeding did counts as printed.
        test::presenter().reset();
    }
    // The drawer over the printers "Balcao" and "Laser", keeping what it sent.
    report::CashDrawer drawer()
    {
        // The installed printers the drawer may open on. A receipt printer name not in this list,
        // such as "Caixa", opens nothing.
        return report::CashDrawer([] { return QStringList{QStringLiteral("Balcao"), QStringLiteral("Laser")}; },
                                  [this](const QString& queue, const QByteArray& bytes) {
                                      // Records the queue of each opening so the tests can count
                                      // openings per copy and see which printer got them.
                                      kicks << queue;
                                      EXPECT_EQ(bytes, session().install.drawerKick);
                                      // Reports the bytes as sent, so printing goes on after each
                                      // opening.
                                      return true;
                                  });
    }
    static void doubleClick(lumiro::ui::DataGrid* grid, int row)
    {
        // Aims at column 1 of the row, since a double-click on a listed notice is what marks it
        // for payment.
        const QRect cell = grid->visualRect(grid->gridModel()->index(row, 1));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // The date, the notices listed marked, the amount paid in cash.
    void pay(ReceivingWindow* w, const QString& amount, int rows = 1)
    {
        // Typed through the mask as plain digits; the box shows it as 10-06-2024.
        typeAndEnter(test::child<lumiro::ui::MaskedBox>(w, "mkbData"), QStringLiteral("10062024"));
        // Cash is chosen so no bank account is needed to save.
        pick(box(w, "cmbFormaPag"), banking::forma::Numerario);
        for (int r = 0; r < rows; ++r)
            doubleClick(w->grids()->avisos(), r);
        // Set after the marking, so the amount typed is the one saved rather than any amount the
        // marking fills in.
        line(w, "mkbValorPagar")->setText(amount);
    }
    // A receipt of A to Rita, numbered 7, paying two notices and using a
    // credit, and the credit note its over-payment made.
    std::int64_t storedReceipt()
    {
        // Two 40,00 notices, 11 and 12, of fraction 1 of A, both charged to Rita.
        const std::int64_t a1 = noticeNumbered(11, "Quota de Junho", "40,00");
        const std::int64_t a2 = noticeNumbered(12, "Quota de Julho", "40,00");
        // Credit 2 of 30, with nothing left to use (Credito 0), consumed by the receipt below.
        const std::int64_t credit = test::RowBuilder(QStringLiteral("TCredito"))
                                        .set(QStringLiteral("CodCondominio"), QStringLiteral("A"))
                                        .set(QStringLiteral("NCredito"), 2)
                                        .set(QStringLiteral("CodPagador"), rita)
                                        .set(QStringLiteral("Data"), QDate(2024, 5, 2))
                                        .set(QStringLiteral("Valor"), eur("30"))
                                        .set(QStringLiteral("Credito"), eur("0"))
                                        .insert(db(), QStringLiteral("CodCredito"));
        // Receipt 7 of 50 paid by cheque 445566 on BPI. With the 30 of credit 2 it covers the two
        // notices: 50 + 30 = 40 + 40.
        const std::int64_t receipt = test::addReceipt(db(), QStringLiteral("A"),
                                                      {.data = QDate(2024, 6, 10),
                                                       .numero = 7,
                                                       .pagador = rita,
                                                       .valor = eur("50"),
                                                       .tipoDoc = QStringLiteral("C"),
                                                       .nDocumento = QStringLiteral("445566"),
                                                       .banco = QStringLiteral("BPI"),
                                                       .contaBancaria = QStringLiteral("123")});
        // The receipt's lines: each notice at 40 (kind "A") and the credit at 30 (kind "C").
        for (const auto& [doc, kind, value] : {std::tuple{a1, "A", "40"}, std::tuple{a2, "A", "40"}, std::tuple{credit, "C", "30"}})
            db().exec(QStringLiteral("INSERT INTO TLinhasRecibo (CodRecibo, CodDoc, TipoDoc, Valor) VALUES (?, ?, ?, ?)"),
                      {receipt, doc, QString::fromLatin1(kind), eur(value)});
        // Credit note 3, tied to receipt 7 through NRecibo. Its 15 is still wholly available
        // (Valor = Credito = 15). The fixture keeps its code in `note`.
        note = test::RowBuilder(QStringLiteral("TCredito"))
                   .set(QStringLiteral("CodCondominio"), QStringLiteral("A"))
                   .set(QStringLiteral("NCredito"), 3)
                   .set(QStringLiteral("CodFraccao"), QStringLiteral("   1"))
                   .set(QStringLiteral("CodPagador"), rita)
                   .set(QStringLiteral("NRecibo"), 7)
                   .set(QStringLiteral("Data"), QDate(2024, 6, 10))
                   .set(QStringLiteral("Valor"), eur("15"))
                   .set(QStringLiteral("Credito"), eur("15"))
                   .set(QStringLiteral("TipoDoc"), QStringLiteral("D"))
                   .set(QStringLiteral("Descricao"), QStringLiteral("Troco do cheque"))
                   .insert(db(), QStringLiteral("CodCredito"));
        return receipt;
    }
    std::int64_t noticeNumbered(int number, const char* description, const char* value)
    {
        const std::int64_t a = notice(QStringLiteral("A"), QStringLiteral("   1"), rita, value);
        // Debito 0 is set along with the number and description the receipt lists.
        db().exec(QStringLiteral("UPDATE TAviso SET NAviso = ?, Descricao = ?, Debito = 0 WHERE CodAviso = ?"),
                  {number, QString::fromUtf8(description), a});
        return a;
    }
    // Copy `copy` of a report as the printing builds it, at a fixed moment.
    template <typename Options>
    ui::report::PresentedReport built(report::ReportNumber<Options> number, const Options& options, int copy = 1)
    {
        // User "Ana" and a fixed time of 10 June 2024, 09:30, so the laid-out text is the same on
        // every run and can be compared with the stored texts.
        ui::report::PresentedReport p{number, QString(),
                                      reports().build(number, db(), options,
                                                      report::ReportContext{0, QStringLiteral("Ana"),
                                                                            QDateTime(QDate(2024, 6, 10), QTime(9, 30))})};
        // The copy name is set after building, as the printing does for each copy. Copy 1 is the
        // original and copy 2 the duplicate.
        p.built.values.set(QStringLiteral("nomeVia"), report::nomeVia(copy));
        return p;
    }
    // The report laid out as plain text, without going through a PDF.
    QString laidOut(const ui::report::PresentedReport& p) { return ui::report::layOut(session(), p)->plainText(); }
    QString pdf(const ui::report::PresentedReport& p)
    {
        // The folder and its PDF go away when `out` leaves scope, so the text is read before
        // returning.
        const QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("documento.pdf"));
        ui::report::qtReportPresenter().writePdf(session(), p, file);
        return test::pdfText(file);
    }
    // The copies printed, each as "<report> <number> <copy> @<printer>".
    static QStringList printed()
    {
        // Each copy is turned into one string, which lets a whole print run be compared as a
        // single list.
        QStringList out;
        // Credit notes (report 44) are identified by NCredito; every other report is taken to be a
        // receipt and identified by NRecibo.
        for (const Printed& p : test::presenter().printed())
            out << QStringLiteral("%1 %2 %3 @%4")
                       .arg(p.number)
                       .arg(p.values.text(p.number == 44 ? QStringLiteral("NCredito") : QStringLiteral("NRecibo")),
                            p.values.text(QStringLiteral("nomeVia")), p.printer);
        return out;
    }

    // Queue names passed to the drawer callback, one per opening.
    QStringList kicks;
    // Code of credit note 3 made by storedReceipt; it stays 0 in tests that never call it.
    std::int64_t note = 0;
};

} // namespace

TEST_P(ReceiptPrintingTest, TheReceiptAndItsCreditNoteMatchTheirStoredTexts)
{
    const std::int64_t receipt = storedReceipt();
    // The stored texts are passed rewrite = true only on the SQLite run. The other engine's run
    // must then match the same files.
    const bool rewrite = GetParam() == db::Backend::Sqlite;
    // The receipt with a two-line message as the original. The credit note is built as copy 2 with
    // no message.
    test::expectGolden(pdf(built(receivables::kReceiptReport, {receipt, QStringLiteral("Fatura 3\npaga")})),
                       QStringLiteral(LUMIRO_RECEIVABLES_GOLDEN_DIR "/recibo-95.txt"), rewrite);
    test::expectGolden(pdf(built(receivables::kCreditReport, {note, QString()}, 2)),
                       QStringLiteral(LUMIRO_RECEIVABLES_GOLDEN_DIR "/credito-44.txt"), rewrite);
}

TEST_P(ReceiptPrintingTest, TheMessagePrintsAsTypedLineByLineAndABlankOneNotAtAll)
{
    const std::int64_t receipt = storedReceipt();
    struct Case {
        const char* typed;
        const char* printed; // null: no message line
    };
    // Leading and trailing spaces are trimmed, CRLF prints as LF, and markup prints as typed
    // rather than as formatting. A message of spaces only is treated like an empty one, with no
    // "Mensagem" line at all.
    for (const Case& c : {Case{"Fatura 3\npaga", "Mensagem:Fatura 3\npaga"}, Case{"  Fatura 3\r\npaga  ", "Mensagem:Fatura 3\npaga"},
                          Case{"<b>x</b> & 'y'", "Mensagem:<b>x</b> & 'y'"}, Case{"   ", nullptr}, Case{"", nullptr}}) {
        const QString message = QString::fromLatin1(c.typed);
        // Each case is checked on both the receipt and the credit note, so both reports treat the
        // message the same way.
        for (const QString& text : {laidOut(built(receivables::kReceiptReport, {receipt, message})),
                                    laidOut(built(receivables::kCreditReport, {note, message}))}) {
            if (c.printed)
                EXPECT_TRUE(text.contains(QString::fromLatin1(c.printed))) << c.typed << "\n" << text.toStdString();
            else
                EXPECT_FALSE(text.contains(QStringLiteral("Mensagem"))) << text.toStdString();
        }
    }
    // A document that is not stored is refused, not printed empty.
    EXPECT_THROW(built(receivables::kReceiptReport, {receipt + 100, QString()}), std::invalid_argument);
    // A document code 100 beyond any stored one must throw std::invalid_argument at build time.
    EXPECT_THROW(built(receivables::kCreditReport, {note + 100, QString()}), std::invalid_argument);
}

TEST_P(ReceiptPrintingTest, TheDrawerOpensBeforeEachReceiptCopyOnTheNamedPrinterOnly)
{
    const std::int64_t receipt = storedReceipt();
    struct Case {
        bool abrir;
        const char* impressora;
        QStringList kicks;
        const char* printer;
    };
    // Two receipt copies mean two openings, both on the receipt printer.
    const QStringList twice{QStringLiteral("Balcao"), QStringLiteral("Balcao")};
    // The cases are: " Balcao " trimmed to an installed printer; "Caixa", which is not installed
    // and so prints to the default with no opening; opening switched off, which keeps the printer
    // but opens nothing; and no printer named, which prints to the default and opens nothing.
    for (const Case& c : {Case{true, " Balcao ", twice, "Balcao"}, Case{true, "Caixa", {}, ""},
                          Case{false, "Balcao", {}, "Balcao"}, Case{true, "", {}, ""}}) {
        SCOPED_TRACE(c.impressora);
        // The settings are rewritten per case before the printer is chosen, since
        // impressoraDeRecibos reads them from the session.
        SetupRow::write(db(), {{QStringLiteral("AbrirGaveta"), c.abrir},
                               {QStringLiteral("Impressora"), QString::fromLatin1(c.impressora)}});
        kicks.clear();
        test::presenter().reset();
        receivables::ui::Impressao impressao;
        // Credit note first with 1 copy, then the receipt with 2, as the expected list below
        // shows: 44 Original, then 95 Original and 95 Duplicado.
        impressao.trabalhos = receivables::impressaoAposGravar(note, {receipt}, 1, 2);
        impressao.impressora = receivables::ui::impressoraDeRecibos(session(), drawer());
        ASSERT_TRUE(receivables::ui::imprime(nullptr, session(), impressao, drawer()));
        // An empty printer name prints as " @", meaning the system's default printer.
        const QString at = QStringLiteral(" @") + QString::fromLatin1(c.printer);
        EXPECT_EQ(printed(), (QStringList{QStringLiteral("44 3 Original") + at, QStringLiteral("95 7 Original") + at,
                                          QStringLiteral("95 7 Duplicado") + at}));
        // The credit note never opens it.
        EXPECT_EQ(kicks, c.kicks);
    }
}

TEST_P(ReceiptPrintingTest, AfterTheSaveTheNoteSavedWithImprimirThenTheReceiptInItsCopies)
{
    // Three receipt copies and two credit-note copies, so the order of all five is checked.
    SetupRow::write(db(), {{QStringLiteral("NViasRecibos"), 3}, {QStringLiteral("NViasCreditos"), 2}});
    notice(QStringLiteral("A"), QStringLiteral("   1"), rita, "40,00", QDate(2024, 1, 5));
    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    w->setGaveta(drawer());
    chooseFraction(w, QStringLiteral("A"), QStringLiteral("1"));
    pick(box(w, "cmbEntidade"), 0);
    ASSERT_TRUE(test::child<QCheckBox>(w, "chkImprimir")->isChecked());
    line(w, "txtMensagem")->setText(QStringLiteral("Obrigado"));
    // 55 paid for a 40,00 notice leaves 15 over, which brings up the credit-note dialog.
    pay(w, QStringLiteral("55"));
    // Clicking Imprimir saves the note with printing on, so its copies go out ahead of the
    // receipt's.
    test::whenModal<CreditNoteDialog>([](CreditNoteDialog* d) { test::child<QPushButton>(d, "btnImprimir")->click(); });
    // No tax number: go on; then the note.
    QStringList seen;
    test::answerMessageBoxes(&seen, {QStringLiteral("Sim"), QStringLiteral("Sim")});
    test::cmd(w, "Gravar")->trigger();
    // Disarmed right after the save, so unanswered boxes do not carry over into the next step.
    test::prompter().disarm();
    ASSERT_EQ(seen.size(), 2) << seen.join(QStringLiteral(" | ")).toStdString();

    // Exactly one receipt and one credit exist at this point, so a bare scalar reads theirs.
    const int number = db().scalar(QStringLiteral("SELECT NRecibo FROM TRecibo")).toInt();
    const int credit = db().scalar(QStringLiteral("SELECT NCredito FROM TCredito")).toInt();
    const QString r = QStringLiteral("95 %1 ").arg(number);
    const QString c = QStringLiteral("44 %1 ").arg(credit);
    EXPECT_EQ(printed(), (QStringList{c + QStringLiteral("Original @Balcao"), c + QStringLiteral("Duplicado @Balcao"),
                                      r + QStringLiteral("Original @Balcao"), r + QStringLiteral("Duplicado @Balcao"),
                                      r + QStringLiteral("Triplicado @Balcao")}));
    for (const Printed& p : test::presenter().printed())
        EXPECT_TRUE(p.text.contains(QStringLiteral("Mensagem:Obrigado"))) << p.text.toStdString();
    // One opening per receipt copy (3) and none for the two credit-note copies.
    EXPECT_EQ(kicks.size(), 3);

    // Nothing ticked: nothing printed, nothing opened.
    test::presenter().reset();
    kicks.clear();
    // A second notice of 10,00, paid exactly so that no credit note is made.
    notice(QStringLiteral("A"), QStringLiteral("   1"), rita, "10,00", QDate(2024, 1, 6));
    // Reloads the notices so the new one is listed before it is marked.
    w->verSeleccao();
    test::child<QCheckBox>(w, "chkImprimir")->setChecked(false);
    pay(w, QStringLiteral("10"));
    test::answerMessageBoxes(&seen, {QStringLiteral("Sim")});
    test::cmd(w, "Gravar")->trigger();
    test::prompter().disarm();
    // The save still happens with printing off; only the printing and the drawer are skipped.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TRecibo")).toInt(), 2);
    EXPECT_TRUE(printed().isEmpty());
    EXPECT_TRUE(kicks.isEmpty());
}

TEST_P(ReceiptPrintingTest, PerPayerEachReceiptsCopiesInTheOrderWritten)
{
    // No receipt printer is named, so every copy goes to the default and the drawer never opens.
    SetupRow::write(db(), {{QStringLiteral("NViasRecibos"), 2}, {QStringLiteral("Impressora"), QString()}});
    test::budget2024(db(), QStringLiteral("G"));
    test::addCondominium(db(), QStringLiteral("G"), QStringLiteral("Golfinhos"));
    // Rita also owns fraction 9 of G, so one payer has notices in two condominiums.
    fraction(QStringLiteral("G"), QStringLiteral("   9"), QStringLiteral("Loja"), rita);
    notice(QStringLiteral("G"), QStringLiteral("   9"), rita, "12,50", QDate(2024, 1, 5));
    notice(QStringLiteral("A"), QStringLiteral("   1"), rita, "40,00", QDate(2024, 1, 6));
    ReceivingWindow* w = open("RecebimentoCondomino");
    ASSERT_TRUE(w);
    w->setGaveta(drawer());
    typeAndEnter(box(w, "cmbOpcao1"), QStringLiteral("Rita Faria-Lopes"));
    test::settle();
    // Both notices are marked, and 52,5 = 12,50 + 40,00 pays them exactly.
    pay(w, QStringLiteral("52,5"), 2);
    QStringList seen;
    test::answerMessageBoxes(&seen, {QStringLiteral("Sim")});
    test::cmd(w, "Gravar")->trigger();
    test::prompter().disarm();

    // G's notice falls due first: its receipt is written, and printed, first.
    const auto numberOf = [this](const char* cond) {
        return db().scalar(QStringLiteral("SELECT NRecibo FROM TRecibo WHERE CodCondominio = ?"), {QString::fromLatin1(cond)})
            .toInt();
    };
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TRecibo")).toInt(), 2);
    const std::vector<Printed>& copies = test::presenter().printed();
    ASSERT_EQ(copies.size(), 4u);
    // Two copies per receipt, G's pair before A's, in the order the receipts were written.
    const QStringList conds{QStringLiteral("G"), QStringLiteral("G"), QStringLiteral("A"), QStringLiteral("A")};
    for (std::size_t i = 0; i < copies.size(); ++i) {
        EXPECT_EQ(copies[i].values.text(QStringLiteral("codCondominio")), conds[int(i)]);
        EXPECT_EQ(copies[i].values.text(QStringLiteral("NRecibo")).toInt(), numberOf(i < 2 ? "G" : "A"));
        // Even positions are originals and odd positions duplicates, within each receipt's pair.
        EXPECT_EQ(copies[i].values.text(QStringLiteral("nomeVia")), i % 2 ? QStringLiteral("Duplicado") : QStringLiteral("Original"));
        // No receipt printer named: the system's default.
        EXPECT_EQ(copies[i].printer, QString());
    }
    // An unnamed printer opens no drawer, as in the "" case of the drawer test.
    EXPECT_TRUE(kicks.isEmpty());
}

LUMIRO_BOTH_ENGINES(ReceiptPrintingTest);

TEST_P(ReceiptPrintingTest, TheReceivingWindowPrintsTheReceiptToAFile)
{
    SetupRow::write(db(), {{QStringLiteral("NViasRecibos"), 2}, {QStringLiteral("Impressora"), QString()}});
    notice(QStringLiteral("A"), QStringLiteral("   1"), rita, "40,00", QDate(2024, 1, 5));
    const QTemporaryDir out;
    // Set before the save, so each copy is written as a page of this PDF instead of going to a
    // printer.
    session().printer.outputFile = out.filePath(QStringLiteral("recibos.pdf"));
    // Real output through the Qt presenter, restored when `real` leaves scope.
    const test::UsingPresenter real(ui::report::qtReportPresenter());
    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    w->setGaveta(drawer());
    chooseFraction(w, QStringLiteral("A"), QStringLiteral("1"));
    pick(box(w, "cmbEntidade"), 0);
    line(w, "txtMensagem")->setText(QStringLiteral("Pago em numerário"));
    pay(w, QStringLiteral("40"));
    QStringList seen;
    test::answerMessageBoxes(&seen, {QStringLiteral("Sim")});
    test::cmd(w, "Gravar")->trigger();
    test::prompter().disarm();
    ASSERT_EQ(seen.size(), 1) << seen.join(QStringLiteral(" | ")).toStdString();

    const QStringList pages = test::pdfPages(session().printer.outputFile);
    // One page per copy: NViasRecibos is 2.
    ASSERT_EQ(pages.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(pages[i].contains(i ? QStringLiteral("Duplicado") : QStringLiteral("Original"))) << pages[i].toStdString();
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Rita Faria-Lopes")));
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Mensagem:Pago em numerário")));
    }
}

namespace {

// Meets the next print dialog: keeps the file its file printer proposes,
// picks that printer and prints to the file `choose` makes of the
// proposal (empty: the dialog is cancelled); `next`, when given, is armed
// for the dialog after it.
void answerPrintDialogWith(QStringList* proposals, std::function<QString(const QString&)> choose,
                           std::function<void()> next = {})
{
    // Armed before the dialog opens. It fails the test and cancels if the dialog's widgets are not
    // found by name.
    test::whenModal<QPrintDialog>([proposals, choose, next](QPrintDialog* dialog) {
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        if (!printers || !file) {
            ADD_FAILURE() << "the print dialog's printer list and file box";
            dialog->reject();
            return;
        }
        // The last entry of the printer list is taken to be the dialog's file printer.
        printers->setCurrentIndex(printers->count() - 1);
        // Records the proposed file name before `choose` sees it, so the test can check what each
        // printing proposed.
        proposals->append(file->text());
        const QString chosen = choose(file->text());
        // The next answer is armed before this dialog is closed, because a refused replace
        // question reopens the dialog straight away.
        if (next)
            next();
        // An empty choice cancels this dialog instead of printing to an empty file name.
        if (chosen.isEmpty()) {
            dialog->reject();
            return;
        }
        file->setText(chosen);
        dialog->accept();
    });
}

} // namespace

// A clerk printing receipt after receipt on a machine without a printer:
// each printing proposes a file named by its receipt in the folder chosen
// last, so each receipt keeps its own file; a file that exists already is
// replaced only when the clerk says so.
TEST_P(ReceiptPrintingTest, ReceiptsPrintedWithoutAPrinterKeepAFileEachAndAskBeforeReplacing)
{
    // No receipt printer and no drawer, so the only way out is the print dialog's file.
    SetupRow::write(db(), {{QStringLiteral("Impressora"), QString()}, {QStringLiteral("AbrirGaveta"), false}});
    for (int day = 5; day <= 7; ++day)
        notice(QStringLiteral("A"), QStringLiteral("   1"), rita, "40,00", QDate(2024, 1, day));
    // No printers installed and no output file set, so each print asks for a file.
    const test::UsingPrinters none;
    session().printer = {};
    const QTemporaryDir out;
    const test::UsingPresenter real(ui::report::qtReportPresenter());
    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    w->setGaveta(drawer());
    chooseFraction(w, QStringLiteral("A"), QStringLiteral("1"));
    pick(box(w, "cmbEntidade"), 0);
    const auto save = [&](const QStringList& answers) {
        pay(w, QStringLiteral("40"));
        QStringList seen;
        test::answerMessageBoxes(&seen, answers);
        test::cmd(w, "Gravar")->trigger();
        test::prompter().disarm();
        return seen;
    };
    // Receipt numbers are taken as consecutive from the lowest one; the scalar reads the first
    // row, which is the smallest NRecibo.
    const auto receiptNumber = [&](int n) {
        return db().scalar(QStringLiteral("SELECT NRecibo FROM TRecibo ORDER BY NRecibo")).toInt() + n - 1;
    };
    // Keeps the proposed file name but puts it in the temporary folder.
    const auto inOut = [&](const QString& proposed) { return out.filePath(QFileInfo(proposed).fileName()); };

    // The first printing: the document's own name, moved to another folder.
    QStringList proposals;
    // The first proposal's folder is somewhere else; only its name is checked.
    answerPrintDialogWith(&proposals, inOut);
    save({QStringLiteral("Sim")});
    ASSERT_EQ(proposals.size(), 1);
    const QString first = QStringLiteral("Recibo %1.pdf").arg(receiptNumber(1));
    EXPECT_EQ(QFileInfo(proposals[0]).fileName(), first);
    // The second: its own name, in the folder chosen for the first.
    answerPrintDialogWith(&proposals, [](const QString& proposed) { return proposed; });
    save({QStringLiteral("Sim")});
    ASSERT_EQ(proposals.size(), 2);
    const QString second = out.filePath(QStringLiteral("Recibo %1.pdf").arg(receiptNumber(2)));
    EXPECT_EQ(proposals[1], second);
    ASSERT_TRUE(QFileInfo::exists(out.filePath(first)));
    ASSERT_TRUE(QFileInfo::exists(second));
    // Each file holds its own receipt's number.
    EXPECT_TRUE(test::pdfText(out.filePath(first)).contains(QStringLiteral("Nº. %1").arg(receiptNumber(1))));
    EXPECT_TRUE(test::pdfText(second).contains(QStringLiteral("Nº. %1").arg(receiptNumber(2))));

    // The third onto the first's file: asked first; "Não" brings the dialog
    // back, and the file it then names gets the receipt.
    const QString third = out.filePath(QStringLiteral("terceiro.pdf"));
    // Points at the first receipt's file. The reopened dialog is pre-armed to answer with
    // terceiro.pdf.
    answerPrintDialogWith(&proposals, [&](const QString&) { return out.filePath(first); },
                          [&] { answerPrintDialogWith(&proposals, [&](const QString&) { return third; }); });
    // "Sim" answers the save; "Não" refuses the replace, which reopens the dialog.
    const QStringList seen = save({QStringLiteral("Sim"), QStringLiteral("Não")});
    ASSERT_EQ(seen.size(), 2) << seen.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(seen[1], texto(txt::OFicheiroFicheiroJaExistePretende, 0)
                           .replace(QStringLiteral("<ficheiro>"), out.filePath(first)));
    // Four proposals in all: one each for the first and second saves, and two for the third.
    EXPECT_EQ(proposals.size(), 4);
    EXPECT_TRUE(test::pdfText(out.filePath(first)).contains(QStringLiteral("Nº. %1").arg(receiptNumber(1))))
        << "the first receipt's file is kept";
    EXPECT_TRUE(test::pdfText(third).contains(QStringLiteral("Nº. %1").arg(receiptNumber(3))));
    // Refusing the replace does not undo the save.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TRecibo")).toInt(), 3);
}
