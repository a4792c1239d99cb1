// The credits register and the credit record as a user meets them: a
// payer's advance entered, posted to the bank, then used in a receipt, which
// keeps it from being deleted.
#include "ReceivingWindowFixture.h"

#include "receivables/CreditRegister.h"
#include "receivables/DocumentListReport.h"
#include "receivables/ReceiptSave.h"
#include "receivables/ui/CreditRecordWindow.h"
#include "receivables/ui/DocumentRegisterWindow.h"

#include "core/ui/ListGrid.h"
#include "core/ui/NamedCombo.h"
#include "support/ReportTest.h"

#include <QAction>
#include <QLabel>

using namespace lumiro;
using lumiro::receivables::ui::CreditRecordWindow;
using lumiro::receivables::ui::DocumentRegisterWindow;
using lumiro::test::eur;
using lumiro::test::typeAndEnter;

namespace {

class CreditWindowsTest : public test::receiving::ReceivingWindowTest {
protected:
    // The base seed runs first: the fraction added below uses hugo and rita, which are only read
    // here after it has run.
    void seed() override
    {
        ReceivingWindowTest::seed();
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Credito"), 1, 1, 1, 1);
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Recebimentos"), 1, 0, 1, 0);
        test::budget2024(db(), QStringLiteral("A"));
        // The account's key is kept in conta and linked to A; the insert case then expects "BPI -
        // 111" preselected in cmbBanco and "BPI" in txtBanco.
        conta = account(QStringLiteral("BPI"), QStringLiteral("111"));
        link(QStringLiteral("A"), conta, true);
        // Rita also rents 2B, which Hugo owns.
        fraction(QStringLiteral("A"), QStringLiteral("  2B"), QStringLiteral("1º"), hugo, rita);
    }
    // Opens "frmCreditos" modeless through the registry with every right set true, checks that it
    // is a DocumentRegisterWindow and is active, and returns it; a failed cast gives null, which
    // callers stop on with ASSERT_TRUE.
    DocumentRegisterWindow* openRegister()
    {
        lumiro::ui::WindowRequest r;
        r.session = &session();
        r.rights = rights::RightsRow{true, true, true, true};
        auto* w = qobject_cast<DocumentRegisterWindow*>(registry_.openModeless(QStringLiteral("frmCreditos"), r));
        EXPECT_TRUE(w);
        if (w) {
            EXPECT_TRUE(test::activate(w));
        }
        // register_ takes the window, even when it is null, so it is destroyed with the fixture
        // and replaces any register opened before.
        register_.reset(w);
        return w;
    }
    // Builds the record window directly for condominium A, with cod 0 when inserting and a
    // CodCredito otherwise, then shows and activates it; the caller owns it and decides when it
    // closes.
    std::unique_ptr<CreditRecordWindow> record(records::Mode mode, std::int64_t cod)
    {
        auto w = std::make_unique<CreditRecordWindow>(session(), &registry_, mode, QStringLiteral("A"), cod);
        w->show();
        EXPECT_TRUE(test::activate(w.get()));
        return w;
    }
    // A fraction typed, and the box left.
    static void enterFraction(CreditRecordWindow* w, const QString& fraccao)
    {
        // Typing alone does not leave the box, so the focus is moved to mkbData, and settle lets
        // the events of leaving it finish before the caller reads the payer box.
        typeAndEnter(box(w, "cmbFraccao"), fraccao);
        line(w, "mkbData")->setFocus();
        test::settle();
    }
    // Rita's advance typed into an insert window.
    static void typeAdvance(CreditRecordWindow* w, const QString& valor)
    {
        enterFraction(w, QStringLiteral("1"));
        auto* pagador = test::child<lumiro::ui::NamedCombo>(w, "cmbPagador");
        // The payer is picked by its shown name, so a missing name gives index -1 and an empty
        // payer.
        pagador->setCurrentIndex(pagador->findText(QStringLiteral("Rita Faria-Lopes")));
        // setCurrentIndex does not raise activated, so the signal is emitted here as a user's pick
        // would raise it.
        emit pagador->activated(pagador->currentIndex());
        line(w, "mkbData")->setText(QStringLiteral("15-06-2024"));
        // The value goes in as typed text, so "0,00" and "30" both reach the window's own checks.
        line(w, "txtValor")->setText(valor);
    }
    static QString label(QWidget* w, const char* name) { return test::child<QLabel>(w, name)->text(); }
    // Reads the first column of the first row as an int and widens it, for counts and codes such
    // as COUNT(*) or MAX(CodCredito).
    std::int64_t scalar(const QString& sql, const db::Params& params = {})
    {
        return db().scalar(sql, params).toInt();
    }

    std::int64_t conta = 0;
    std::unique_ptr<DocumentRegisterWindow> register_;
};

} // namespace

// One credit through the register: insert refused without a condominium, saved through the record
// window, posted as a bank movement, listed, then partly used in a receipt, after which alteration
// and deletion are refused.
TEST_P(CreditWindowsTest, AnAdvanceEnteredPostedAndUsedInAReceipt)
{
    DocumentRegisterWindow* w = openRegister();
    ASSERT_TRUE(w);
    // answering collects the one message box raised while Inserir runs; no condominium is chosen
    // yet, so the insert is refused.
    EXPECT_EQ(test::answering(1, [&] { w->command(DocumentRegisterWindow::Inserir)->trigger(); }),
              QStringList{QStringLiteral("Condomínio é de preenchimento obrigatório!")});
    typeAndEnter(box(w, "CmbCondominio"), QStringLiteral("A"));
    test::settle();
    // Rita owns 1 and rents 2B: offered once.
    EXPECT_EQ(test::receiving::items(box(w, "cmbPagador")),
              (QStringList{QStringLiteral("Hugo Sá"), QStringLiteral("Rita Faria-Lopes")}));

    // The insert window: her usual transfer and the principal account come
    // with her; it stays open for the next credit.
    QStringList seen;
    // The handler is set before Inserir is triggered below, since the record window it drives is
    // shown modally while that trigger is still running.
    test::whenModal<CreditRecordWindow>([&](CreditRecordWindow* r) {
        EXPECT_EQ(r->windowTitle(), QStringLiteral("Crédito"));
        typeAdvance(r, QStringLiteral("30"));
        EXPECT_EQ(box(r, "cmbFormaPag")->currentText(), QStringLiteral("Transferência"));
        EXPECT_EQ(line(r, "txtBanco")->text(), QStringLiteral("BPI"));
        EXPECT_FALSE(box(r, "cmbBanco")->isHidden());
        EXPECT_EQ(box(r, "cmbBanco")->currentText(), QStringLiteral("BPI - 111"));
        r->save();
        // After a save the window stays visible with the fraction cleared, ready for the next
        // credit.
        EXPECT_TRUE(r->isVisible());
        EXPECT_EQ(box(r, "cmbFraccao")->currentText(), QString());
        // Answers are armed just before closing, so the refresh question raised then is answered
        // "Sim" and recorded in seen.
        test::answerMessageBoxes(&seen, {QStringLiteral("Sim")});
        r->close();
    });
    w->command(DocumentRegisterWindow::Inserir)->trigger();
    test::prompter().disarm();
    EXPECT_EQ(seen, QStringList{QStringLiteral("Deseja actualizar a grelha?")});
    ASSERT_EQ(w->grid()->rowCount(), 1);
    EXPECT_EQ(label(w, "LBValor"), QStringLiteral("30,00"));
    // The grid's row key is the credit's CodCredito, used below for the movement lookup and the
    // receipt.
    const std::int64_t cod = w->grid()->keyAt(0).toLongLong();
    w->grid()->selectRow(0);
    // The bank movement is found through TMovimentosDocumentos with TipoDoc 'C'; its description
    // joins "C", the fraction number and the payer's name.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT m.Descricao FROM contas.TMovimentos m JOIN contas.TMovimentosDocumentos d "
                                         "ON d.NIDMovimento = m.nid WHERE d.NidDocumento = ? AND d.TipoDoc = 'C'"),
                          {cod})
                  .toText(),
              QStringLiteral("C 1-Rita Faria-Lopes"));

    // "Listar": the credits first.
    receivables::registerDocumentList(reports());
    // registerDocumentList runs first so the report exists; Listar then gives exactly one preview,
    // whose first section carries the eCreditos flag.
    w->command(DocumentRegisterWindow::Listar)->trigger();
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    EXPECT_TRUE(test::presenter().previews().front().values.findList(QStringLiteral("seccoes"))->front().flag(
        QStringLiteral("eCreditos")));

    // A typed unknown payer filters nothing.
    box(w, "cmbPagador")->setEditText(QStringLiteral("Ninguém"));
    // A payer text matching no entry leaves the one credit shown.
    w->verCommand()->trigger();
    EXPECT_EQ(w->grid()->rowCount(), 1);

    // Rita uses 12,00 of it in a receipt.
    const std::int64_t aviso = notice(QStringLiteral("A"), QStringLiteral("   1"), rita, "12,00");
    receivables::PedidoRecibo p;
    p.condominio = QStringLiteral("A");
    p.fraccao = QStringLiteral("   1");
    p.codPagador = rita;
    p.data = QDate(2024, 6, 20);
    p.pagamento.forma = banking::forma::Cheque;
    p.avisos = {{aviso, QStringLiteral("A"), eur("12")}};
    p.creditos = {{cod, QStringLiteral("A"), eur("12")}};
    // The receipt pays the 12,00 notice entirely from the credit, so no other money is involved;
    // recusa false means it was accepted.
    ASSERT_FALSE(receivables::ReceiptSave::grava(session(), p).recusa);
    w->verCommand()->trigger();
    // Refreshed after the receipt: the balance is 30 - 12 = 18,00.
    EXPECT_EQ(label(w, "LBTotDebito"), QStringLiteral("18,00"));
    // The balance shows its cents; the value keeps its shortest text.
    EXPECT_EQ(w->grid()->text(0, receivables::CreditosCredito), QStringLiteral("18,00"));
    EXPECT_EQ(w->grid()->text(0, receivables::CreditosValor), QStringLiteral("30"));

    // Used, with fraction and payer: not for alteration; deletion refused.
    EXPECT_EQ(test::answering(1, [&] { w->command(DocumentRegisterWindow::Alterar)->trigger(); }),
              QStringList{QStringLiteral("Crédito já utilizado. Não permite alterações.")});
    // The delete window opens, but remove is refused because a receipt references the credit, and
    // the row stays.
    auto del = record(records::Mode::Delete, cod);
    EXPECT_EQ(test::answering(1, [&] { del->remove(); }),
              QStringList{QStringLiteral("Existem recibos com este crédito associado!\n Não pode ser eliminado!")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TCredito")), 1);
}

// One credit through each mode: a zero value refused, then saved, shown read-only, altered while
// used without a payer, and deleted.
TEST_P(CreditWindowsTest, TheModesShowTheCreditAndLockWhatTheyMust)
{
    auto ins = record(records::Mode::Insert, 0);
    // A value of 0,00 counts as missing, so the required-fields message is the one refusal.
    typeAdvance(ins.get(), QStringLiteral("0,00"));
    EXPECT_EQ(test::answering(1, [&] { ins->save(); }),
              QStringList{QStringLiteral("Fracção, Pagador, Data de Emissão e Valor são campos de preenchimento obrigatório!")});
    line(ins.get(), "txtValor")->setText(QStringLiteral("20"));
    ins->save();
    // The saved code is taken as the highest CodCredito, since the insert window does not return
    // it.
    const std::int64_t cod = scalar(QStringLiteral("SELECT MAX(CodCredito) FROM TCredito"));
    ASSERT_GT(cod, 0);
    ins->close();

    auto consult = record(records::Mode::Consult, cod);
    EXPECT_EQ(consult->windowTitle(), QStringLiteral("Consultar crédito"));
    // This is A's first credit, so its number is 1.
    EXPECT_EQ(line(consult.get(), "txtNCredito")->text(), QStringLiteral("1"));
    EXPECT_EQ(box(consult.get(), "cmbFraccao")->currentText(), QStringLiteral("1 - R/C Esq"));
    EXPECT_EQ(box(consult.get(), "cmbPagador")->currentText(), QStringLiteral("Rita Faria-Lopes"));
    EXPECT_EQ(line(consult.get(), "txtValor")->text(), QStringLiteral("20,00"));
    EXPECT_EQ(line(consult.get(), "TxSaldoContaBancaria")->text(), QStringLiteral("20,00"));
    EXPECT_FALSE(box(consult.get(), "cmbFraccao")->isEnabled());
    // Consult mode disables the window's first command but keeps printing available.
    EXPECT_FALSE(consult->command(0)->isEnabled());
    EXPECT_TRUE(consult->imprimirCommand()->isEnabled());
    consult->close();

    // Used and without payer: the fraction and payer may be given, the
    // value box is locked and the value kept.
    db().exec(QStringLiteral("UPDATE TCredito SET Credito = ?, CodPagador = 0 WHERE CodCredito = ?"), {eur("5"), cod});
    auto alter = record(records::Mode::Alter, cod);
    EXPECT_EQ(alter->windowTitle(), QStringLiteral("Alterar crédito"));
    EXPECT_FALSE(line(alter.get(), "txtValor")->isEnabled());
    EXPECT_TRUE(box(alter.get(), "cmbFraccao")->isEnabled());
    // "2b" in lower case resolves to fraction "  2B", as the saved row shows.
    enterFraction(alter.get(), QStringLiteral("2b"));
    auto* pagador = test::child<lumiro::ui::NamedCombo>(alter.get(), "cmbPagador");
    // Hugo owns 2B and Rita rents it, so both are offered; index 0 is Hugo.
    EXPECT_EQ(test::receiving::items(pagador), (QStringList{QStringLiteral("Hugo Sá"), QStringLiteral("Rita Faria-Lopes")}));
    pagador->setCurrentIndex(0);
    emit pagador->activated(0);
    alter->save();
    const std::optional<db::Row> row = db().queryOne(QStringLiteral("SELECT * FROM TCredito WHERE CodCredito = ?"), {cod});
    EXPECT_EQ(row->integer(u"CodPagador"), hugo);
    EXPECT_EQ(row->text(u"CodFraccao"), QStringLiteral("  2B"));
    // The locked value keeps 20 and the balance keeps 5; only the payer and fraction change.
    EXPECT_EQ(row->money(u"Valor"), eur("20"));
    EXPECT_EQ(row->money(u"Credito"), eur("5"));

    auto del = record(records::Mode::Delete, cod);
    EXPECT_EQ(del->windowTitle(), QStringLiteral("Eliminar crédito"));
    EXPECT_FALSE(line(del.get(), "mkbData")->isEnabled());
    EXPECT_FALSE(del->imprimirCommand()->isEnabled());
    // No receipt references this credit, so remove deletes it, and A's credit counter goes back
    // from 1 to 0.
    del->remove();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TCredito")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NCredito FROM TContador WHERE CodCondominio = 'A'")), 0);
}

// Instantiates each TEST_P of this suite once per database engine.
LUMIRO_BOTH_ENGINES(CreditWindowsTest);
