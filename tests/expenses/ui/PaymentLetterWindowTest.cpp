// The payment letter and cheque window: opened by a committed payment run
// and by an expense saved as paid; its checks of the place and the date;
// the letter (report 26) and the cheque (report 28) previewed and matching
// their stored texts, the cheque's fields at the places of its layout.
#include "expenses/ExpenseRecords.h"
#include "expenses/PaymentLetter.h"
#include "expenses/ui/ExpenseRecordWindow.h"
#include "expenses/ui/ExpenseWindows.h"
#include "expenses/ui/PaymentLetterWindow.h"
#include "expenses/ui/PaymentRunWindow.h"

#include "../ExpenseFixtures.h"
#include "../../banking/BankingFixtures.h"

#include "banking/FormaPagamento.h"
#include "core/SetupRow.h"
#include "core/report/FieldLayout.h"
#include "core/TextIds.h"
#include "core/ui/DataGrid.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/ReportPresenter.h"
#include "support/ReportTest.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;
using lumiro::test::child;
using namespace lumiro::expenses;
using lumiro::expenses::ui::ExpenseRecordWindow;
using lumiro::expenses::ui::PaymentLetterWindow;
using lumiro::expenses::ui::PaymentRunWindow;

namespace {

// Fixture that runs on each database backend, as the Sqlite check at the golden comparison shows.
// It seeds one user, a setup row, condominium A1 with a linked account BEX, and one supplier owed
// two expenses. It also registers the payment reports and windows in `registry_`, the registry
// through which the tests open the letter window.
class PaymentLetterWindowTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addUser(db(), QStringLiteral("U1"), QStringLiteral("Ana"), 3, QStringLiteral("x"));
        // The session acts as U1, and the next line gives U1 all four rights on `kRightsKey`, so
        // no window below is refused for lack of rights.
        session().userCode = QStringLiteral("U1");
        test::setRights(db(), QStringLiteral("U1"), kRightsKey, 1, 1, 1, 1);
        // "Porto" is the place the letter window starts with, which the first test reads back from
        // TxLocal and the golden and layout tests pass explicitly.
        SetupRow::write(db(), {{QStringLiteral("Local"), QStringLiteral("Porto")}, {QStringLiteral("Imprime"), true},
                               {QStringLiteral("CabCorresp"), QStringLiteral("C")}});
        db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão & Condomínios, Lda")});
        test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Edifício Sol"));
        // The condominium's address spans three CRLF-separated lines, so the letter's heading has
        // to cope with embedded line breaks.
        db().exec(QStringLiteral("UPDATE TCondominio SET Morada = ?, NContribuinte = ? WHERE CodCondominio = 'A1'"),
                  {QStringLiteral("Rua do Sol, 1\r\n4000-100 Porto\r\nPortugal"), QStringLiteral("501234567")});
        const std::int64_t zona = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Geral"));
        // The supplier's name carries both a double quote and an apostrophe; the cheque tests
        // check it comes out exactly once and unchanged, so quoting in SQL or report text is
        // exercised.
        fornecedor_ = test::addThirdParty(db(), QStringLiteral("Serviços \"Alfa\" d'Água"));
        db().exec(QStringLiteral("UPDATE TFornecedor SET Morada = ? WHERE CodFornecedor = ?"),
                  {QStringLiteral("Av. da Liberdade, 10"), fornecedor_});
        const std::int64_t rubrica = test::addHeading(db(), QStringLiteral("Limpeza"));
        conta_ = test::addAccount(db(), QStringLiteral("BEX"), QStringLiteral("0012345"));
        test::linkAccount(db(), QStringLiteral("A1"), conta_, true);
        // Two expenses numbered 1 and 2, dated 1 and 2 March 2024, of 50 and 30 euros, each with
        // one line for the same zone. Paid together they total 80, the "80,00 € (OITENTA EUROS)"
        // of the first test's clause.
        for (int n = 1; n <= 2; ++n) {
            const std::int64_t cod = test::ExpenseRow{QStringLiteral("A1"), false, n, fornecedor_, rubrica,
                                                      QDate(2024, 3, n), test::euros(n == 1 ? "50" : "30"), {}, {},
                                                      QStringLiteral("F-%1").arg(n)}
                                         .insert(db());
            db().exec(QStringLiteral("INSERT INTO TLinhasDespesa (CodDespesa, CodZona, Valor) VALUES (?, ?, ?)"),
                      {cod, zona, test::euros(n == 1 ? "50" : "30")});
            documentos_.push_back(cod);
        }
        // The counter is set to the highest number just given to the two expenses.
        db().exec(QStringLiteral("UPDATE TContador SET NDespesa = 2 WHERE CodCondominio = 'A1'"));
        expenses::registerPaymentReports(reports());
        expenses::ui::registerPaymentWindows(registry_);
    }
    // Prompter and presenter are shared test helpers; resetting them stops queued answers and
    // recorded previews from leaking into the next test.
    void TearDown() override
    {
        test::prompter().reset();
        test::presenter().reset();
    }
    // `setCurrentIndex` alone does not emit `activated`, which in Qt comes only from user
    // interaction, so it is emitted by hand to reach the window's handlers; `settle` then lets the
    // resulting work finish before the caller goes on.
    static void choose(QComboBox* box, int index)
    {
        box->setCurrentIndex(index);
        emit box->activated(index);
        test::settle();
    }

    // A supplier paid by cheque 5521 from the real window, both documents
    // in full, the letter and the cheque asked for; `act` runs in the
    // letter window.
    void payByCheque(const std::function<void(PaymentLetterWindow*)>& act)
    {
        // The run window gets all four rights; picking the supplier fills its grid with the two
        // expenses, and activating rows 0 and 1 takes both documents in full.
        PaymentRunWindow w(session(), &registry_, false, rights::RightsRow{true, true, true, true});
        test::activate(&w);
        auto* fornecedor = child<lumiro::ui::NamedCombo>(&w, "cmbFornecedor");
        choose(fornecedor, fornecedor->findText(QStringLiteral("Serviços \"Alfa\" d'Água")));
        ASSERT_EQ(w.grid()->rowCount(), 2);
        emit w.grid()->rowActivated(0);
        emit w.grid()->rowActivated(1);
        child<lumiro::ui::MaskedBox>(&w, "mkbDtPAg")->setMaskedText(QStringLiteral("20-03-2024"));
        choose(child<QComboBox>(&w, "cmbFormaPag"), banking::forma::Cheque);
        auto* banco = child<QComboBox>(&w, "cmbBanco");
        // The bank box is enabled by hand, then the account is chosen by its id stored as item
        // data, not by its text.
        banco->setEnabled(true);
        banco->setCurrentIndex(banco->findData(QVariant::fromValue<qlonglong>(conta_)));
        child<QLineEdit>(&w, "txtNCheque")->setText(QStringLiteral("5521"));
        child<QCheckBox>(&w, "ChkImpCarta")->setChecked(true);
        child<QCheckBox>(&w, "ChkImpCheque")->setChecked(true);
        // Stays false if no letter window appears, so a run that never opens it fails here rather
        // than passing silently.
        bool opened = false;
        // The handler must be installed before the trigger: the letter window opens modally inside
        // `Gravar`, and the handler runs while that call blocks.
        test::whenModal<PaymentLetterWindow>([&](PaymentLetterWindow* l) {
            opened = true;
            test::activate(l);
            act(l);
            l->close();
        });
        w.command(PaymentRunWindow::Gravar)->trigger();
        EXPECT_TRUE(opened);
        // A payment date on the first document shows the run was committed, not only that the
        // letter window opened.
        EXPECT_FALSE(db().scalar(QStringLiteral("SELECT DtPag FROM TDespesa WHERE CodDespesa = ?"), {documentos_[0]}).isNull());
    }

    std::int64_t fornecedor_ = 0;
    std::int64_t conta_ = 0;
    // Ids of the two seeded expenses in insertion order: index 0 is the 50-euro one, index 1 the
    // 30-euro one.
    std::vector<std::int64_t> documentos_;
    // Filled by `registerPaymentWindows` in `seed`; `openModal` on it opens the letter window by
    // its identifier.
    lumiro::ui::WindowRegistry registry_;
};
// Instantiates every TEST_P below once per database backend.
LUMIRO_BOTH_ENGINES(PaymentLetterWindowTest);

} // namespace

TEST_P(PaymentLetterWindowTest, ACommittedRunPrintsTheLetterAndTheCheque)
{
    payByCheque([&](PaymentLetterWindow* l) {
        // The place defaults to the setup's "Porto" and the date to the run's payment date,
        // 20-03-2024.
        EXPECT_EQ(l->windowTitle(), texto(txt::ImprimirCartaEChequeDePagamento));
        EXPECT_EQ(child<QLineEdit>(l, "TxLocal")->text(), QStringLiteral("Porto"));
        EXPECT_EQ(child<lumiro::ui::MaskedBox>(l, "mkbDtCarta")->maskedText(), QStringLiteral("20-03-2024"));

        // A blank place, then an invalid date: nothing printed.
        child<QLineEdit>(l, "TxLocal")->setText(QStringLiteral("  "));
        // Two spaces count as a blank place, so trimming happens before the check.
        EXPECT_EQ(test::clickReadingMessage(l, "btnImprimir"), texto(txt::InsiraOLocal));
        child<QLineEdit>(l, "TxLocal")->setText(QStringLiteral("Lisboa"));
        // 31 February passes the mask but is no real date: the window reports DataInvalida and
        // clears the box back to its placeholder, and no preview has been made by either failed
        // click.
        child<lumiro::ui::MaskedBox>(l, "mkbDtCarta")->setMaskedText(QStringLiteral("31-02-2024"));
        EXPECT_EQ(test::clickReadingMessage(l, "btnImprimir"), texto(txt::DataInvalida));
        EXPECT_EQ(child<lumiro::ui::MaskedBox>(l, "mkbDtCarta")->maskedText(), QStringLiteral("__-__-____"));
        EXPECT_TRUE(test::presenter().previews().empty());

        child<lumiro::ui::MaskedBox>(l, "mkbDtCarta")->setMaskedText(QStringLiteral("21-03-2024"));
        // With a place and a valid date no message appears, and the window stays open after
        // printing.
        EXPECT_EQ(test::clickReadingMessage(l, "btnImprimir"), QString());
        EXPECT_TRUE(l->isVisible());
    });
    const auto& previews = test::presenter().previews();
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[0].number, 26);
    EXPECT_EQ(previews[0].caption, texto(txt::CartaDePagamento));
    // The clause sums both documents, 50 + 30 = 80, and names the cheque number and the bank from
    // the run.
    EXPECT_EQ(previews[0].values.text(QStringLiteral("clausula")),
              QStringLiteral(" o cheque nº 5521, do Banco BEX, de 80,00 € (OITENTA EUROS)"));
    // The letter uses the place and date typed just before printing, not the defaults the window
    // opened with.
    EXPECT_EQ(previews[0].values.text(QStringLiteral("localData")), QStringLiteral("Lisboa, 21-03-2024"));
    EXPECT_EQ(previews[0].values.findList(QStringLiteral("documentos"))->size(), 2u);
    EXPECT_TRUE(previews[0].values.findList(QStringLiteral("timbre")));
    EXPECT_EQ(previews[1].number, 28);
    EXPECT_EQ(previews[1].caption, texto(txt::ChequeDePagamento));
    // The cheque's amount is zero-padded to eleven characters: "80,00" becomes "00000080,00".
    EXPECT_EQ(previews[1].values.text(QStringLiteral("valor")), QStringLiteral("00000080,00"));
    EXPECT_EQ(previews[1].values.text(QStringLiteral("fornecedor")), QStringLiteral("Serviços \"Alfa\" d'Água"));
    // The third party's name once, as it is.
    EXPECT_EQ(previews[1].text.count(QStringLiteral("Serviços \"Alfa\" d'Água")), 1) << previews[1].text.toStdString();
}

TEST_P(PaymentLetterWindowTest, AnExpenseSavedAsPaidGetsItsLetter)
{
    // Marks only the first expense as paid by 'T' with document TR-9 on 22 March, as saving it
    // paid would.
    db().exec(QStringLiteral("UPDATE TDespesa SET DtPag = ?, FormPagam = 'T', NDocPagam = 'TR-9' WHERE CodDespesa = ?"),
              {QDate(2024, 3, 22), documentos_[0]});
    lumiro::ui::WindowRequest request;
    request.session = &session();
    // The second value is the expense's id; the window then works from that one document alone.
    request.arguments = expenses::ui::ImpCartas{false, documentos_[0]};
    bool opened = false;
    test::whenModal<PaymentLetterWindow>([&](PaymentLetterWindow* l) {
        opened = true;
        // The letter date defaults to the expense's payment date, 22-03-2024.
        EXPECT_EQ(child<lumiro::ui::MaskedBox>(l, "mkbDtCarta")->maskedText(), QStringLiteral("22-03-2024"));
        // A 'T' payment asks for no cheque, so only the letter is printed.
        EXPECT_FALSE(l->pedido().cheque);
        EXPECT_EQ(test::clickReadingMessage(l, "btnImprimir"), QString());
        l->close();
    });
    registry_.openModal(expenses::ui::windows::ImpCartas, request);
    EXPECT_TRUE(opened);
    const auto& previews = test::presenter().previews();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].caption, texto(txt::Carta));
    EXPECT_EQ(previews[0].values.text(QStringLiteral("clausula")),
              QStringLiteral(" o comprovativo de transferência nº TR-9, de 50,00 € (CINQUENTA EUROS)"));
    EXPECT_FALSE(previews[0].values.flag(QStringLiteral("variosCondominios")));
}

// The window holds two boxes, yet it is wide enough for its whole title
// beside the title bar's icon and buttons, in either language.
TEST_P(PaymentLetterWindowTest, TheWindowShowsItsWholeTitle)
{
    // The title bar font is approximated by the application font for QMdiSubWindowTitleBar made
    // bold.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    for (const int language : {0, kSpanishOffset}) {
        SCOPED_TRACE(language);
        // The same window is opened under each language offset, so its width is checked against
        // both translations of the title.
        session().languageOffset = language;
        lumiro::ui::WindowRequest request;
        request.session = &session();
        request.arguments = expenses::ui::ImpCartas{false, documentos_[0]};
        QString title;
        int width = 0;
        test::whenModal<PaymentLetterWindow>([&](PaymentLetterWindow* l) {
            title = l->windowTitle();
            width = l->width();
            l->close();
        });
        registry_.openModal(expenses::ui::windows::ImpCartas, request);
        // The 120 points are room for the title bar's icon and three buttons beside the title
        // text.
        EXPECT_EQ(title, texto(txt::ImprimirCartaEChequeDePagamento, language));
        // The title, and the icon and three buttons of a title bar.
        EXPECT_GE(width, QFontMetrics(font).horizontalAdvance(title) + 120) << title.toStdString();
    }
    // Restores the default language for the rest of the test.
    session().languageOffset = 0;
}

TEST_P(PaymentLetterWindowTest, TheLetterAndTheChequeMatchTheirStoredTexts)
{
    PedidoCarta p;
    p.valor = test::euros("80");
    p.formaPagamento = banking::forma::Cheque;
    p.nDocPagam = QStringLiteral("5521");
    p.banco = QStringLiteral("BEX");
    p.codFornecedor = fornecedor_;
    p.fornecedor = QStringLiteral("Serviços \"Alfa\" d'Água");
    p.documentos = documentos_;
    p.data = QDate(2024, 3, 20);
    // A fixed user and print time make the rendered pages stable enough to compare with stored
    // texts.
    const report::ReportContext context{0, QStringLiteral("Ana"), QDateTime(QDate(2024, 3, 20), QTime(9, 30))};
    const QTemporaryDir out;
    struct Case {
        int number;
        report::BuiltReport built;
        const char* golden;
    };
    // Both reports are built straight from a request, bypassing the window, for an 80-euro cheque
    // 5521 drawn on BEX.
    const std::vector<Case> cases{
        {26, reports().build(kCartaPagamento, db(), opcoesCarta(p, QStringLiteral("Porto"), p.data), context),
         "payment-letter-26.txt"},
        {28, reports().build(kChequePagamento, db(), opcoesCheque(p, QStringLiteral("Porto"), p.data), context),
         "payment-cheque-28.txt"},
    };
    for (const Case& c : cases) {
        const lumiro::ui::report::PresentedReport presented{c.number, QString(), c.built};
        const QString pdf = out.filePath(QString::number(c.number) + QStringLiteral(".pdf"));
        lumiro::ui::report::reportPresenter().writePdf(session(), presented, pdf);
        const QStringList pages = test::pdfPages(pdf);
        // Each report must fit on exactly one page; the page's extracted text is compared with its
        // stored file.
        ASSERT_EQ(pages.size(), 1) << c.number;
        test::expectGolden(pages.first() + QLatin1Char('\n'),
                           QStringLiteral(LUMIRO_EXPENSES_GOLDEN_DIR "/") + QString::fromLatin1(c.golden),
                           GetParam() == db::Backend::Sqlite);
    }
}

TEST_P(PaymentLetterWindowTest, TheChequesFieldsLieAtThePlacesOfItsLayout)
{
    // A long amount, whose words go on to the cheque's second line.
    PedidoCarta p;
    // At 1234567,89 the amount in words is long enough to be split over the cheque's two word
    // lines.
    p.valor = test::euros("1234567,89");
    p.fornecedor = QStringLiteral("Serviços \"Alfa\" d'Água");
    p.data = QDate(2024, 3, 20);
    const report::ReportContext context{0, QStringLiteral("Ana"), QDateTime(QDate(2024, 3, 20), QTime(9, 30))};
    const lumiro::ui::report::PresentedReport presented{
        28, QString(), reports().build(kChequePagamento, db(), opcoesCheque(p, QStringLiteral("Porto"), p.data), context)};
    const QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("cheque.pdf"));
    lumiro::ui::report::reportPresenter().writePdf(session(), presented, pdf);

    // The cheque's field layout gives the paper size and one box per field in millimetres; the PDF
    // page must match the paper within half a point.
    const report::FieldLayout layout = report::FieldLayout::load(QStringLiteral("C_rCheque"), QString());
    const std::vector<QSizeF> sizes = test::pdfPageSizes(pdf);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].width(), report::mmToPoints(layout.paperMm.width()), 0.5);
    EXPECT_NEAR(sizes[0].height(), report::mmToPoints(layout.paperMm.height()), 0.5);

    // Each word in the box of its field (within 1 mm), a line beginning at
    // its box's left edge, or ending at its right edge when aligned right.
    const double mm = report::mmToPoints(1);
    std::vector<std::vector<test::PdfWord>> inBox(layout.fields.size());
    std::vector<QRectF> boxes;
    for (const report::FieldBox& f : layout.fields)
        boxes.emplace_back(report::mmToPoints(f.mm.x()), report::mmToPoints(f.mm.y()), report::mmToPoints(f.mm.width()),
                           report::mmToPoints(f.mm.height()));
    // Each extracted word goes to the first box that, grown by 1 mm on every side, contains it; a
    // word fitting no box fails the test.
    for (const test::PdfWord& w : test::pdfWords(pdf)) {
        bool placed = false;
        for (std::size_t b = 0; b < boxes.size() && !placed; ++b)
            if (boxes[b].adjusted(-mm, -mm, mm, mm).contains(w.box)) {
                inBox[b].push_back(w);
                placed = true;
            }
        EXPECT_TRUE(placed) << w.text.toStdString() << " lies outside the cheque's fields";
    }
    std::vector<QString> lines;
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        ASSERT_FALSE(inBox[b].empty()) << "field " << b << " is empty";
        // Right-aligned fields are checked at the last word's right edge, others at the first
        // word's left edge, which assumes words come back in reading order.
        if (layout.fields[b].align == report::FieldAlign::Right)
            EXPECT_NEAR(inBox[b].back().box.right(), boxes[b].right(), mm) << b;
        else
            EXPECT_NEAR(inBox[b].front().box.left(), boxes[b].left(), mm) << b;
        QStringList t;
        for (const test::PdfWord& w : inBox[b])
            t << w.text;
        lines.push_back(t.join(QLatin1Char(' ')));
    }
    // Copied so the two word lines can be compared with the built amount in words.
    const report::Values v = presented.built.values;
    ASSERT_EQ(lines.size(), 5u);
    // Five fields in layout order: amount, two lines of words, supplier, place with date.
    // "1234567,89" pads to eleven characters as "01234567,89".
    EXPECT_EQ(lines[0], QStringLiteral("01234567,89"));
    EXPECT_FALSE(lines[1].isEmpty());
    EXPECT_FALSE(lines[2].isEmpty());
    // The two lines joined by one space must give back the whole amount in words, so the split
    // loses or adds nothing.
    EXPECT_EQ(lines[1] + QLatin1Char(' ') + lines[2], v.text(QStringLiteral("extenso")));
    EXPECT_EQ(lines[3], QStringLiteral("Serviços \"Alfa\" d'Água"));
    EXPECT_EQ(lines[4], QStringLiteral("Porto, 20-03-2024"));
}

TEST_P(PaymentLetterWindowTest, AnExpenseSavedAsPaidFromItsRecordPrintsWhatWasAskedFor)
{
    // The letter and the cheque are asked for apart: each alone gives only
    // itself.
    struct Case {
        int forma;
        const char* numero;
        bool carta;
        bool cheque;
        int report;
        const char* caption;
    };
    // The record asks for the budget and the charge run of the exercise.
    db().exec(QStringLiteral("UPDATE TCondominio SET Exercicio = '2024' WHERE CodCondominio = 'A1'"));
    test::addBudget2024(db(), QStringLiteral("A1"));
    const std::int64_t processamento = test::RowBuilder(QStringLiteral("TProcessamento"))
                                           .set(QStringLiteral("CodCondominio"), QStringLiteral("A1"))
                                           .set(QStringLiteral("Exercicio"), QStringLiteral("2024"))
                                           .set(QStringLiteral("TipoProc"), QStringLiteral("E"))
                                           .set(QStringLiteral("Descricao"), QStringLiteral("Obras 2024"))
                                           .insert(db(), QStringLiteral("CodProcessamento"));
    db().exec(QStringLiteral("UPDATE TDespesa SET CodProc = ?, TipoProc = 'E'"), {processamento});
    // Case 0 edits the 50-euro expense paid by transfer asking only for the letter; case 1 edits
    // the 30-euro expense paid by cheque asking only for the cheque.
    const std::vector<Case> cases{
        {banking::forma::Transferencia, "TR-9", true, false, 26, "Carta"},
        {banking::forma::Cheque, "5521", false, true, 28, "Cheque de pagamento"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // Previews are cleared per case, so each count covers only what that case printed.
        test::presenter().reset();
        db().exec(QStringLiteral("UPDATE TDespesa SET DtPag = ? WHERE CodDespesa = ?"), {QDate(2024, 3, 22), documentos_[i]});
        QStringList seen;
        // Answers queued for messages shown while the record window opens; `disarm` afterwards
        // discards any left unused.
        test::answerMessageBoxes(&seen, {QString(), QString()});
        ExpenseRecordWindow w(session(), &registry_, QStringLiteral("alterar"),
                              expenses::ui::Despesa{false, documentos_[i]});
        test::prompter().disarm();
        test::activate(&w);
        child<QComboBox>(&w, "cmbFormaPag")->setCurrentIndex(c.forma);
        child<QLineEdit>(&w, "txtNCheque")->setText(QString::fromLatin1(c.numero));
        child<QCheckBox>(&w, "ChkImpCarta")->setChecked(c.carta);
        // The cheque box is offered only when the payment form is cheque.
        ASSERT_EQ(child<QCheckBox>(&w, "ChkImpCheque")->isVisibleTo(&w), c.forma == banking::forma::Cheque);
        child<QCheckBox>(&w, "ChkImpCheque")->setChecked(c.cheque);
        bool opened = false;
        test::whenModal<PaymentLetterWindow>([&](PaymentLetterWindow* l) {
            opened = true;
            EXPECT_EQ(child<lumiro::ui::MaskedBox>(l, "mkbDtCarta")->maskedText(), QStringLiteral("22-03-2024"));
            child<QPushButton>(l, "btnImprimir")->click();
            l->close();
        });
        seen.clear();
        // Three answers cover the messages saving may show; `seen` collects their texts for the
        // failure report.
        test::answerMessageBoxes(&seen, {QString(), QString(), QString()});
        // This action saves the record, which, with the payment date set, opens the letter window
        // modally.
        w.painel(1)->trigger();
        test::prompter().disarm();
        ASSERT_TRUE(opened) << c.numero << ": " << seen.join(QStringLiteral(" | ")).toStdString();
        const auto& previews = test::presenter().previews();
        ASSERT_EQ(previews.size(), 1u) << c.numero;
        EXPECT_EQ(previews[0].number, c.report);
        EXPECT_EQ(previews[0].caption, QString::fromUtf8(c.caption));
        if (c.report == 26) {
            EXPECT_EQ(previews[0].values.text(QStringLiteral("clausula")),
                      QStringLiteral(" o comprovativo de transferência nº TR-9, de 50,00 € (CINQUENTA EUROS)"));
        }
    }
    const auto& previews = test::presenter().previews();
    // What remains is the second case's preview only: the cheque for the 30-euro expense, padded
    // to "00000030,00".
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].values.text(QStringLiteral("valor")), QStringLiteral("00000030,00"));
}
