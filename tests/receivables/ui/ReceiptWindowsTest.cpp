// The receipts register and the receipt record as a user meets them: a
// receipt found, printed, consulted, altered and deleted.
#include "ReceivingWindowFixture.h"

#include "receivables/DocumentListReport.h"
#include "receivables/ReceiptSave.h"
#include "receivables/ui/DocumentPrintDialog.h"
#include "receivables/ui/ReceiptRecordWindow.h"
#include "receivables/ReceiptRegister.h"
#include "receivables/ui/DocumentRegisterWindow.h"

#include "core/ui/ListGrid.h"
#include "core/ui/MarkColumn.h"
#include "support/ComboClicks.h"
#include "support/ReportTest.h"

#include <QAction>
#include <QLabel>
#include <QHeaderView>
#include <QToolBar>

#include <functional>

using namespace lumiro;
using lumiro::receivables::ui::DocumentPrintDialog;
using lumiro::receivables::ui::ReceiptRecordWindow;
using lumiro::receivables::ui::DocumentRegisterWindow;
using lumiro::test::eur;
using lumiro::test::typeAndEnter;

namespace {

class ReceiptWindowsTest : public test::receiving::ReceivingWindowTest {
protected:
    // Three receipts of 10,00, 12,50 and 7,00, numbered 1, 2 and 3, totalling 29,50, all posted to
    // account BPI 111 linked to A.
    void seed() override
    {
        ReceivingWindowTest::seed();
        // The rights are set as given here; the window itself is opened with its own RightsRow in
        // openRegister.
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Recibo"), 1, 1, 0, 1);
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Recebimentos"), 1, 0, 1, 0);
        test::budget2024(db(), QStringLiteral("A"));
        SetupRow::write(db(), {{QStringLiteral("NViasRecibos"), 1}});
        conta = account(QStringLiteral("BPI"), QStringLiteral("111"));
        link(QStringLiteral("A"), conta, true);
        r1 = receipt(QDate(2024, 4, 1), "10,00");
        r2 = receipt(QDate(2024, 4, 15), "12,50");
        r3 = receipt(QDate(2024, 4, 30), "7,00");
        // Reset so the tests count only their own prints and previews.
        test::presenter().reset();
    }
    // Rita pays a new notice of hers in full by transfer, posted to BPI.
    std::int64_t receipt(const QDate& dia, const char* valor)
    {
        // One fresh notice per receipt, paid in full, so each receipt has a single line.
        const std::int64_t a = notice(QStringLiteral("A"), QStringLiteral("   1"), rita, valor);
        receivables::PedidoRecibo p;
        p.condominio = QStringLiteral("A");
        p.fraccao = QStringLiteral("   1");
        p.codPagador = rita;
        p.nomePagador = QStringLiteral("Rita Faria-Lopes");
        p.data = dia;
        p.pagamento.forma = banking::forma::Transferencia;
        p.codConta = conta;
        p.dataMovimento = dia;
        p.avisos = {{a, QStringLiteral("A"), eur(valor)}};
        const receivables::ResultadoRecibo r = receivables::ReceiptSave::grava(session(), p);
        // A refused save would leave `recibos` empty and `at(0)` would throw.
        EXPECT_FALSE(r.recusa.recusado());
        return r.recibos.at(0).codRecibo;
    }
    DocumentRegisterWindow* openRegister()
    {
        lumiro::ui::WindowRequest r;
        r.session = &session();
        r.rights = rights::RightsRow{true, true, false, true};
        // Opened without a parent. `register_` owns it and replaces any register opened earlier.
        auto* w = qobject_cast<DocumentRegisterWindow*>(registry_.openModeless(QStringLiteral("frmRecibos"), r));
        EXPECT_TRUE(w);
        if (w) {
            EXPECT_TRUE(test::activate(w));
        }
        register_.reset(w);
        return w;
    }
    // The register listing condominium A.
    DocumentRegisterWindow* listed()
    {
        DocumentRegisterWindow* w = openRegister();
        if (!w)
            return nullptr;
        // Choosing the condominium alone reads nothing, so the list is asked for after it.
        typeAndEnter(box(w, "CmbCondominio"), QStringLiteral("A"));
        test::settle();
        w->verCommand()->trigger();
        return w;
    }
    std::unique_ptr<ReceiptRecordWindow> record(records::Mode mode, std::int64_t cod)
    {
        // Opened through the shared registry in the given mode, owned by the caller.
        auto w = std::make_unique<ReceiptRecordWindow>(session(), &registry_, mode, cod);
        w->show();
        EXPECT_TRUE(test::activate(w.get()));
        return w;
    }
    static QString label(QWidget* w, const char* name) { return test::child<QLabel>(w, name)->text(); }
    std::int64_t scalar(const QString& sql, const db::Params& params = {})
    {
        return db().scalar(sql, params).toInt();
    }

    std::int64_t conta = 0;
    std::int64_t r1 = 0, r2 = 0, r3 = 0;
    std::unique_ptr<DocumentRegisterWindow> register_;
};

} // namespace

TEST_P(ReceiptWindowsTest, TheRegisterFindsReceiptsByDayAndPayerAndPrintsTheMarkedOnes)
{
    DocumentRegisterWindow* w = openRegister();
    ASSERT_TRUE(w);
    EXPECT_FALSE(box(w, "cmbPagador")->isEnabled());
    // Without a condominium, the payer box stays disabled and asking for the list only warns.
    EXPECT_EQ(test::answering(1, [&] { w->verCommand()->trigger(); }),
              QStringList{QStringLiteral("Seleccionar um condomínio!")});

    typeAndEnter(box(w, "CmbCondominio"), QStringLiteral("A"));
    test::settle();
    EXPECT_TRUE(box(w, "cmbPagador")->isEnabled());
    // Only payers who have receipts in A are offered, so Hugo is missing.
    EXPECT_EQ(test::receiving::items(box(w, "cmbPagador")), QStringList{QStringLiteral("Rita Faria-Lopes")});
    w->verCommand()->trigger();
    ASSERT_EQ(w->grid()->rowCount(), 3);
    // Newest number first at opening.
    EXPECT_EQ(w->grid()->keyAt(0), QString::number(r3));
    EXPECT_EQ(label(w, "LBValor"), QStringLiteral("29,50"));

    // One day: both boxes the same date.
    line(w, "mkbDtDe")->setText(QStringLiteral("15-04-2024"));
    // Enter in the end box rereads the list without "Ver".
    typeAndEnter(line(w, "mkbDtAte"), QStringLiteral("15042024"));
    test::settle();
    ASSERT_EQ(w->grid()->rowCount(), 1);
    EXPECT_EQ(w->grid()->keyAt(0), QString::number(r2));
    // The grid shows the value unpadded ("12,5"), while the total label always has two decimals.
    EXPECT_EQ(w->grid()->text(0, receivables::RegistoValor), QStringLiteral("12,5"));
    EXPECT_EQ(label(w, "LBValor"), QStringLiteral("12,50"));

    // A day without receipts: nothing, and the total "0,00".
    line(w, "mkbDtDe")->setText(QStringLiteral("16-04-2024"));
    line(w, "mkbDtAte")->setText(QStringLiteral("16-04-2024"));
    w->verCommand()->trigger();
    EXPECT_EQ(w->grid()->rowCount(), 0);
    EXPECT_EQ(label(w, "LBValor"), QStringLiteral("0,00"));

    // A payer's name typed filters by that payer.
    line(w, "mkbDtDe")->clear();
    line(w, "mkbDtAte")->clear();
    box(w, "cmbPagador")->setEditText(QStringLiteral("Hugo Sá"));
    w->verCommand()->trigger();
    EXPECT_EQ(w->grid()->rowCount(), 0);
    // Matched without regard to case.
    box(w, "cmbPagador")->setEditText(QStringLiteral("rita faria-lopes"));
    w->verCommand()->trigger();
    EXPECT_EQ(w->grid()->rowCount(), 3);

    // Nothing marked: said, no dialog.
    EXPECT_EQ(test::answering(1, [&] { w->command(DocumentRegisterWindow::Imprimir)->trigger(); }),
              QStringList{QStringLiteral("Não foi seleccionado nenhum recibo para impressão!")});
    // Two marked: the print dialog prints those receipts.
    w->grid()->markColumn()->apply(marks::Command::Selecionar, 0, 1);
    bool opened = false;
    test::whenModal<DocumentPrintDialog>([&](DocumentPrintDialog* d) {
        opened = true;
        test::child<QPushButton>(d, "btnImprimir")->click();
    });
    w->command(DocumentRegisterWindow::Imprimir)->trigger();
    EXPECT_TRUE(opened);
    // With NViasRecibos at 1, the two marked receipts print one copy each.
    EXPECT_EQ(test::presenter().printed().size(), 2u);
}

TEST_P(ReceiptWindowsTest, AReceiptAlteredFromTheRegisterIsCurrentAgainAfterwards)
{
    DocumentRegisterWindow* w = listed();
    ASSERT_TRUE(w);
    // Row 1 is r2 because the list is sorted newest first.
    w->grid()->selectRow(1); // r2
    ASSERT_EQ(w->grid()->currentKey(), QString::number(r2));
    // The accounting movement of r2, read before the change to show the save keeps it.
    const std::int64_t nid = scalar(
        QStringLiteral("SELECT NIDMovimento FROM contas.TMovimentosDocumentos WHERE NidDocumento = ? AND TipoDoc = 'R'"),
        {r2});
    QStringList seen;
    test::whenModal<ReceiptRecordWindow>([&](ReceiptRecordWindow* r) {
        EXPECT_EQ(r->windowTitle(), QStringLiteral("Alterar recibo"));
        EXPECT_EQ(line(r, "txtValor")->text(), QStringLiteral("12,50"));
        EXPECT_EQ(box(r, "cmbBanco")->currentText(), QStringLiteral("BPI - 111"));
        EXPECT_FALSE(line(r, "txtCondominio")->isEnabled());
        EXPECT_TRUE(line(r, "txtNDocumento")->isEnabled());
        line(r, "txtNDocumento")->setText(QStringLiteral("TR-2024"));
        // A single box is answered, the confirmation of the save.
        test::answerMessageBoxes(&seen, {QString()});
        r->save();
    });
    w->command(DocumentRegisterWindow::Alterar)->trigger();
    test::prompter().disarm();
    EXPECT_EQ(seen, QStringList{QStringLiteral("Dados gravados!")});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NDocumento FROM TRecibo WHERE CodRecibo = ?"), {r2}).toText(),
              QStringLiteral("TR-2024"));
    // Only the document number changed: the movement is the same.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NIDMovimento FROM contas.TMovimentosDocumentos "
                                    "WHERE NidDocumento = ? AND TipoDoc = 'R'"),
                     {r2}),
              nid);
    // After the window closes, the register reloads and the same receipt is selected again.
    EXPECT_EQ(w->grid()->currentKey(), QString::number(r2));
}

TEST_P(ReceiptWindowsTest, AReceiptDeletedFromTheRegisterLeavesTheList)
{
    DocumentRegisterWindow* w = listed();
    ASSERT_TRUE(w);
    w->grid()->selectRow(0); // r3, the newest
    QStringList seen;
    test::whenModal<ReceiptRecordWindow>([&](ReceiptRecordWindow* r) {
        // Delete mode shows the receipt read-only and cannot print it.
        EXPECT_EQ(r->windowTitle(), QStringLiteral("Eliminar recibo"));
        EXPECT_FALSE(line(r, "txtDtEmissao")->isEnabled());
        EXPECT_FALSE(box(r, "cmbFormaPag")->isEnabled());
        EXPECT_FALSE(r->imprimirCommand()->isEnabled());
        test::answerMessageBoxes(&seen, {QString()});
        r->remove();
    });
    w->command(DocumentRegisterWindow::Eliminar)->trigger();
    test::prompter().disarm();
    EXPECT_EQ(seen, QStringList{QStringLiteral("Recibo eliminado!")});
    EXPECT_EQ(w->grid()->rowCount(), 2);
    // 22,50 = 10,00 + 12,50, the two receipts left.
    EXPECT_EQ(label(w, "LBValor"), QStringLiteral("22,50"));
    // Deleting number 3, the newest in A, leaves A's counter at 2.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NRecibo FROM TContador WHERE CodCondominio = 'A'")), 2);
}

TEST_P(ReceiptWindowsTest, ConsultingShowsTheReceiptWholeAndOnlyPrints)
{
    auto r = record(records::Mode::Consult, r2);
    EXPECT_EQ(r->windowTitle(), QStringLiteral("Consultar recibo"));
    EXPECT_EQ(line(r.get(), "txtCondominio")->text(), QStringLiteral("A - Jardins"));
    EXPECT_EQ(line(r.get(), "txtNRecibo")->text(), QStringLiteral("2"));
    EXPECT_EQ(line(r.get(), "txtpagador")->text(), QStringLiteral("Rita Faria-Lopes"));
    EXPECT_EQ(line(r.get(), "txtDtEmissao")->text(), QStringLiteral("15-04-2024"));
    EXPECT_EQ(box(r.get(), "cmbFormaPag")->currentText(), QStringLiteral("Transferência"));
    EXPECT_FALSE(box(r.get(), "cmbBanco")->isHidden());
    // The account's balance after all three transfers: 10,00 + 12,50 + 7,00.
    EXPECT_EQ(line(r.get(), "TxSaldoContaBancaria")->text(), QStringLiteral("29,50"));
    auto* avisos = test::child<lumiro::ui::DataGrid>(r.get(), "Quadro");
    ASSERT_EQ(avisos->rowCount(), 1);
    // Column 7 holds the notice's value on the receipt.
    EXPECT_EQ(avisos->text(0, 7), QStringLiteral("12,50"));
    EXPECT_TRUE(label(r.get(), "Barra").startsWith(QStringLiteral("Registo em")));
    // Both record commands are off in Consult mode; only printing stays available.
    EXPECT_FALSE(r->command(0)->isEnabled());
    EXPECT_FALSE(r->command(1)->isEnabled());
    EXPECT_FALSE(line(r.get(), "txtBanco")->isEnabled());
    EXPECT_TRUE(r->imprimirCommand()->isEnabled());
    bool opened = false;
    test::whenModal<DocumentPrintDialog>([&](DocumentPrintDialog* d) {
        opened = true;
        d->close();
    });
    r->imprimirCommand()->trigger();
    EXPECT_TRUE(opened);

    // Cash, which does not post here, hides the account.
    db().exec(QStringLiteral("UPDATE TRecibo SET TipoDoc = NULL WHERE CodRecibo = ?"), {r1});
    auto cash = record(records::Mode::Consult, r1);
    EXPECT_EQ(box(cash.get(), "cmbFormaPag")->currentText(), QStringLiteral("Numerário"));
    EXPECT_TRUE(box(cash.get(), "cmbBanco")->isHidden());
}

TEST_P(ReceiptWindowsTest, AReceiptWithoutPayerIsGivenOneAndAChequeLineFillsTheBankBoxes)
{
    // Payer 0 counts as no payer, so the record offers a payer box instead of the name.
    db().exec(QStringLiteral("UPDATE TRecibo SET CodPagador = 0 WHERE CodRecibo = ?"), {r1});
    auto r = record(records::Mode::Alter, r1);
    auto* pagador = box(r.get(), "cmbPagador");
    EXPECT_FALSE(pagador->isHidden());
    EXPECT_TRUE(line(r.get(), "txtpagador")->isHidden());
    // Every payer of A is offered, listed alphabetically.
    EXPECT_EQ(test::receiving::items(pagador), (QStringList{QStringLiteral("Hugo Sá"), QStringLiteral("Rita Faria-Lopes")}));
    EXPECT_EQ(test::answering(1, [&] { r->save(); }),
              QStringList{QStringLiteral("Pagador é de preenchimento obrigatório!")});
    // After the refusal, focus goes to the box that still needs filling.
    EXPECT_TRUE(pagador->hasFocus());

    // The reader types its line into the bank box.
    QTest::keyClicks(line(r.get(), "txtBanco"), QStringLiteral("00180000<040211355012+00000987123>000+"));
    EXPECT_EQ(line(r.get(), "txtNConta")->text(), QStringLiteral("40211355012"));
    EXPECT_EQ(line(r.get(), "txtNDocumento")->text(), QStringLiteral("0000987123"));
    EXPECT_EQ(box(r.get(), "cmbFormaPag")->currentText(), QStringLiteral("Cheque"));

    pagador->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, and the record reacts only to activated, so it is
    // emitted by hand to take Hugo.
    emit pagador->activated(0);
    EXPECT_EQ(test::answering(1, [&] { r->save(); }), QStringList{QStringLiteral("Dados gravados!")});
    const std::optional<db::Row> row =
        db().queryOne(QStringLiteral("SELECT CodPagador, TipoDoc, NDocumento FROM TRecibo WHERE CodRecibo = ?"), {r1});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->integer(u"CodPagador"), hugo);
    EXPECT_EQ(row->text(u"TipoDoc"), QStringLiteral("C"));
    EXPECT_EQ(row->text(u"NDocumento"), QStringLiteral("0000987123"));
    // Cheques post nothing here: the movement is gone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentosDocumentos WHERE NidDocumento = ? "
                                    "AND TipoDoc = 'R'"),
                     {r1}),
              0);
}

TEST_P(ReceiptWindowsTest, ListarPreviewsTheCondominiumsDocumentsWithTheReceiptsFirst)
{
    // Report 72 must be registered before Listar can preview it.
    receivables::registerDocumentList(reports());
    DocumentRegisterWindow* w = openRegister();
    ASSERT_TRUE(w);
    EXPECT_EQ(test::answering(1, [&] { w->command(DocumentRegisterWindow::Listar)->trigger(); }),
              QStringList{QStringLiteral("Por favor seleccione um condomínio!")});
    typeAndEnter(box(w, "CmbCondominio"), QStringLiteral("A"));
    test::settle();
    // No dates: every receipt, no period told.
    w->command(DocumentRegisterWindow::Listar)->trigger();
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const test::TestPresenter::Report& r = test::presenter().previews().front();
    EXPECT_EQ(r.number, 72);
    EXPECT_EQ(r.caption, QStringLiteral("Recibos"));
    // With both date boxes empty, no period line is printed.
    EXPECT_EQ(r.values.text(QStringLiteral("periodo")), QString());
    // The first section is the receipts section, listing all three.
    const report::Values& recibos = r.values.findList(QStringLiteral("seccoes"))->front();
    EXPECT_TRUE(recibos.flag(QStringLiteral("eRecibos")));
    EXPECT_EQ(recibos.findList(QStringLiteral("linhas"))->size(), 3u);
}

// The register reads when it is asked to: "Ver recibos", a column title, or
// Enter in the end date, with the filters it opens with (every payer, from
// any date). Choosing the condominium (here with the mouse) empties the
// list and reads nothing.
TEST_P(ReceiptWindowsTest, EachWayOfAskingReadsTheCondominiumsReceipts)
{
    DocumentRegisterWindow* w = openRegister();
    ASSERT_TRUE(w);
    // Each way of asking starts again from a fresh choice of condominium.
    const std::pair<const char*, std::function<void()>> asks[] = {
        {"Ver recibos", [w] { w->verCommand()->trigger(); }},
        {"a title", [w] { emit w->grid()->horizontalHeader()->sectionClicked(receivables::RegistoNumero); }},
        {"Enter in the end date", [w] { typeAndEnter(line(w, "mkbDtAte"), QStringLiteral("30042024")); }},
    };
    for (const auto& [how, ask] : asks) {
        // Choosing with the mouse empties the list left by the previous way, so each way is seen
        // to read on its own.
        ASSERT_TRUE(test::clickEntry(box(w, "CmbCondominio"), QStringLiteral("A - Jardins"))) << how;
        EXPECT_EQ(box(w, "CmbCondominio")->currentText(), QStringLiteral("A - Jardins")) << how;
        EXPECT_TRUE(box(w, "cmbPagador")->isEnabled()) << how;
        EXPECT_EQ(w->grid()->rowCount(), 0) << how;
        ask();
        ASSERT_EQ(w->grid()->rowCount(), 3) << how;
        EXPECT_EQ(w->grid()->keyAt(0), QString::number(r3)) << how;
        EXPECT_EQ(label(w, "LBValor"), QStringLiteral("29,50")) << how;
    }
}

LUMIRO_BOTH_ENGINES(ReceiptWindowsTest);
