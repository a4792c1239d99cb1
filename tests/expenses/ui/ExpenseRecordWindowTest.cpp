// The expense record window: opened from the list, a condominium's lists
// loaded, a stored document shown, the payment boxes, the date checks, the
// cheque reader and the list of third parties.
#include "expenses/ExpenseRecords.h"
#include "expenses/Justification.h"
#include "expenses/RevenueDocument.h"
#include "expenses/TransferOrders.h"
#include "expenses/ui/ExpenseListWindow.h"
#include "expenses/ui/ExpenseRecordWindow.h"
#include "expenses/ui/ExpenseWindows.h"

#include "../ExpenseFixtures.h"

#include "banking/FormaPagamento.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/MaskedText.h"
#include "core/db/RowWrite.h"
#include "core/ui/DataGrid.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/WindowRegistry.h"
#include "entities/ui/EntityWindows.h"
#include "occurrences/ui/OccurrenceWindows.h"
#include "core/ui/report/ReportPresenter.h"
#include "support/ReportTest.h"
#include "support/KeyDriving.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace lumiro;
using lumiro::test::child;
using namespace lumiro::expenses;
using lumiro::expenses::ui::Despesa;
using lumiro::expenses::ui::ExpenseListWindow;
using lumiro::expenses::ui::ExpenseRecordWindow;

namespace {

// Fixture for the record window. It sets up user U1 with rights on kRightsKey and on "Fornecedor",
// the payment settings, and condominiums C2, D4 and X3. C2 has two zones, both named "Loja". There
// is one third party, one heading, and a processing "Obras 2024" for C2 and for D4. Of the two
// bank accounts, only principal_ is linked to C2, as its principal account. The helpers open,
// leave and fill drive the window as a user would.
class ExpenseRecordWindowTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::noConfirmations(db());
        test::addUser(db(), QStringLiteral("U1"), QStringLiteral("Ana"), 3, QStringLiteral("x"));
        session().userCode = QStringLiteral("U1");
        test::setRights(db(), QStringLiteral("U1"), kRightsKey, 1, 1, 1, 1);
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Fornecedor"), 1, 1, 1, 1);
        // Transfers post by themselves on both sides; cheques do not.
        SetupRow::write(db(), {{QStringLiteral("dt"), true}, {QStringLiteral("RT"), true}, {QStringLiteral("DC"), false}});
        test::addCondominium(db(), QStringLiteral("C2"), QStringLiteral("Vale")); // exercise 2024
        test::addCondominium(db(), QStringLiteral("D4"), QStringLiteral("Sem conta"));
        // D4's processing takes D4's own exercise from exercicioDoCondominio, so fill finds "Obras
        // 2024" again after the condominium is switched to D4.
        test::RowBuilder(QStringLiteral("TProcessamento"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("D4"))
            .set(QStringLiteral("Exercicio"), expenses::exercicioDoCondominio(db(), QStringLiteral("D4")))
            .set(QStringLiteral("TipoProc"), QStringLiteral("E"))
            .set(QStringLiteral("Descricao"), QStringLiteral("Obras 2024"))
            .insert(db(), QStringLiteral("CodProcessamento"));
        // X3 is refused later as a condominium that is not active.
        test::addCondominium(db(), QStringLiteral("X3"), QStringLiteral("Fechado"), QStringLiteral("3"));
        loja1_ = test::addZone(db(), QStringLiteral("C2"), QStringLiteral("Loja"));
        // Both zones are named "Loja". The tests tell them apart by code.
        loja2_ = test::addZone(db(), QStringLiteral("C2"), QStringLiteral("Loja"));
        agua_ = test::addThirdParty(db(), QStringLiteral("Águas do Vale"));
        rubrica_ = test::addHeading(db(), QStringLiteral("Água"));
        test::RowBuilder(QStringLiteral("TProcessamento"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("C2"))
            .set(QStringLiteral("Exercicio"), QStringLiteral("2024"))
            .set(QStringLiteral("TipoProc"), QStringLiteral("E"))
            .set(QStringLiteral("Descricao"), QStringLiteral("Obras 2024"))
            .insert(db(), QStringLiteral("CodProcessamento"));
        principal_ = account("Banco Vale", "1");
        // alheia_ exists in contas.TConta but is not linked to C2, so a document paid into it
        // opens with the AtencaoEstaDespesaFoiLancadaNuma warning.
        alheia_ = account("Banco Outro", "2");
        // principal_ becomes C2's principal account. D4 gets no account.
        db::insertRow(db(), QStringLiteral("TContaCondom"),
                      {{QStringLiteral("CodCondominio"), QStringLiteral("C2")}, {QStringLiteral("CodConta"), principal_},
                       {QStringLiteral("ContaPrincipal"), true}});
        // The record's buttons find the windows they open in registry_. The agenda test below
        // shows that an empty registry keeps btnAgendar off.
        expenses::ui::registerWindows(registry_);
        entities::ui::registerWindows(registry_);
        occurrences::ui::registerWindows(registry_);
    }
    void TearDown() override
    {
        // Clears the shared prompter and presenter, so armed answers and recorded previews never
        // reach the next test.
        test::prompter().reset();
        test::presenter().reset();
    }

    // Inserts a bank account of type 1 and returns its CodConta.
    std::int64_t account(const char* banco, const char* conta)
    {
        return db::insertRow(db(), QStringLiteral("contas.TConta"),
                             {{QStringLiteral("Banco"), QString::fromUtf8(banco)}, {QStringLiteral("Conta"), QString::fromUtf8(conta)},
                              {QStringLiteral("CodTipoConta"), 1}},
                             QStringLiteral("CodConta"));
    }
    // A stored document of C2, paid into `conta` by transfer, its lines on
    // the two zones named "Loja".
    std::int64_t stored(bool receita, std::int64_t conta)
    {
        // Document number 5, 30,00 in total, dated 01-03-2024 and paid 09-03-2024. Its lines,
        // 10,00 + 20,00, add up to that total.
        test::ExpenseRow row{QStringLiteral("C2"), receita, 5, agua_, rubrica_, QDate(2024, 3, 1), Money::fromCents(3000),
                             QDate(2024, 3, 9)};
        const std::int64_t cod = row.insert(db());
        // FormPagam 'T' is read back as Transferencia in cmbFormaPag.
        db().exec(QStringLiteral("UPDATE TDespesa SET CodContaBancaria = ?, FormPagam = 'T' WHERE CodDespesa = ?"), {conta, cod});
        db::insertRows(db(), QStringLiteral("TLinhasDespesa"),
                       {QStringLiteral("CodDespesa"), QStringLiteral("CodZona"), QStringLiteral("Valor")},
                       {{cod, loja1_, Money::fromCents(1000)}, {cod, loja2_, Money::fromCents(2000)}});
        return cod;
    }
    // The record as the list would open it, shown; the warnings it shows
    // on opening in `seen`.
    std::unique_ptr<ExpenseRecordWindow> open(const char* mode, Despesa d, QStringList* seen = nullptr)
    {
        // The answers are armed before construction because a stored document's warnings appear
        // while the window is being built. Disarming right after keeps them from answering later
        // boxes.
        test::answerMessageBoxes(seen, {QString(), QString()});
        // A mode string and a Despesa select the document. The modes used here are inserir,
        // alterar, consultar, eliminar and pagamento.
        auto w = std::make_unique<ExpenseRecordWindow>(session(), &registry_, QString::fromLatin1(mode), d);
        test::prompter().disarm();
        test::activate(w.get());
        return w;
    }
    QStringList leave(QWidget* box, QWidget* to)
    {
        QStringList seen;
        test::answerMessageBoxes(&seen, {QString(), QString()});
        // Focusing the box first makes the move to `to` a real focus change, so the box's leave
        // check runs even if the box had no focus before.
        box->setFocus();
        to->setFocus();
        // settle lets the leave check and its message run before the answers are disarmed.
        test::settle();
        test::prompter().disarm();
        return seen;
    }

    // The processing and the heading of a new document chosen as a user
    // would, leaving each box: the frames open.
    void fill(ExpenseRecordWindow* w)
    {
        auto* descricao = child<QLineEdit>(w, "txtDescricao");
        auto* proc = child<QComboBox>(w, "cmbProcessamento");
        // "obras 2024" in lower case is accepted as the listed processing, at index 0.
        proc->setFocus();
        proc->setEditText(QStringLiteral("obras 2024"));
        EXPECT_TRUE(leave(proc, descricao).isEmpty());
        EXPECT_EQ(proc->currentIndex(), 0);
        auto* rubrica = child<lumiro::ui::NamedCombo>(w, "cmbRubrica");
        rubrica->setFocus();
        // With the processing and the heading chosen, and the condominium and third party already
        // given, the four frames are enabled.
        rubrica->setEditText(QStringLiteral("Água"));
        EXPECT_TRUE(leave(rubrica, descricao).isEmpty());
    }

    // Codes from the seed, 0 until it runs.
    std::int64_t loja1_ = 0, loja2_ = 0, agua_ = 0, rubrica_ = 0, principal_ = 0, alheia_ = 0;
    lumiro::ui::WindowRegistry registry_;
};
LUMIRO_BOTH_ENGINES(ExpenseRecordWindowTest);

} // namespace

TEST_P(ExpenseRecordWindowTest, AnInsertFromAFilteredListStartsWithItsCondominiumAndThirdParty)
{
    ExpenseListWindow list(session(), &registry_, false, rights::RightsRow{true, true, true, true});
    test::activate(&list);
    // The list's filters, set by their text, are handed to the record that Inserir opens.
    child<QComboBox>(&list, "CmbCondominio")->setEditText(QStringLiteral("C2"));
    child<QComboBox>(&list, "cmbFornecedor")->setEditText(QStringLiteral("Águas do Vale"));
    bool seen = false;
    // The record opens modally, so its checks run in this callback while it is shown.
    test::whenModal<ExpenseRecordWindow>([&](ExpenseRecordWindow* w) {
        seen = true;
        test::activate(w);
        EXPECT_EQ(w->windowTitle(), texto(txt::InserirDespesa));
        EXPECT_EQ(child<QComboBox>(w, "cmbCondominio")->currentText(), QStringLiteral("C2 - Vale"));
        EXPECT_EQ(child<lumiro::ui::NamedCombo>(w, "cmbFornecedor")->key(), agua_);
        EXPECT_EQ(child<QLineEdit>(w, "txtExercicio")->text(), QStringLiteral("2024"));
        // C2 has one processing, one linked account and two zones, and there is one heading.
        EXPECT_EQ(child<QComboBox>(w, "cmbProcessamento")->count(), 1);
        EXPECT_EQ(child<QComboBox>(w, "cmbBanco")->count(), 1);
        EXPECT_EQ(child<lumiro::ui::DataGrid>(w, "Quadro")->rowCount(), 2);
        EXPECT_EQ(child<lumiro::ui::NamedCombo>(w, "cmbRubrica")->count(), 1);
        // Panels 1, 2 and 3 of an expense.
        for (int n = 1; n <= 7; ++n)
            EXPECT_EQ(w->painel(n)->isVisible(), n <= 3) << n;
        // A condominium that is not active cannot be chosen.
        auto* cond = child<QComboBox>(w, "cmbCondominio");
        // X3 is refused with EsteCondominioNaoEstaActivo when the box is left.
        cond->setEditText(QStringLiteral("X3"));
        EXPECT_EQ(leave(cond, child<QLineEdit>(w, "txtDescricao")), QStringList{texto(txt::EsteCondominioNaoEstaActivo)});
        w->close();
    });
    list.command(ExpenseListWindow::Inserir)->trigger();
    EXPECT_TRUE(seen);
}

TEST_P(ExpenseRecordWindowTest, AStoredDocumentShowsItsOwnZonesAndAForeignAccountOnce)
{
    QStringList seen;
    // The document is paid into alheia_, which C2 does not list, so opening warns once.
    const std::int64_t despesa = stored(false, alheia_);
    auto w = open("alterar", {false, despesa}, &seen);
    EXPECT_EQ(seen, QStringList{texto(txt::AtencaoEstaDespesaFoiLancadaNuma)});
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Despesa nº 5"));
    auto* banco = child<QComboBox>(w.get(), "cmbBanco");
    // The foreign account is still the one chosen in cmbBanco.
    EXPECT_EQ(banco->currentData().toLongLong(), alheia_);
    // A document being altered cannot change its condominium.
    EXPECT_FALSE(child<QComboBox>(w.get(), "cmbCondominio")->isEnabled());
    EXPECT_TRUE(w->campos()->isEnabled());
    // Two zones of one name keep their own values.
    auto* zonas = child<lumiro::ui::DataGrid>(w.get(), "Quadro");
    // Column 5 holds each zone's value. Looking rows up by zone code keeps the two "Loja" rows
    // apart: 10,00 and 20,00.
    EXPECT_EQ(zonas->text(zonas->rowOfKey(QString::number(loja1_)), 5), QStringLiteral("10,00"));
    EXPECT_EQ(zonas->text(zonas->rowOfKey(QString::number(loja2_)), 5), QStringLiteral("20,00"));
    // The value box shows 30,00 as "30".
    EXPECT_EQ(child<QLineEdit>(w.get(), "mkbValor")->text(), QStringLiteral("30"));
    // Altering shows panels 1, 2, 3 and 7.
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(w->painel(n)->isVisible(), n == 1 || n == 2 || n == 3 || n == 7) << n;
    // Shown again, the same warning once and the same account chosen.
    w.reset();
    // The first window is destroyed before the second is built. Consulting gives the same single
    // warning.
    seen.clear();
    auto again = open("consultar", {false, despesa}, &seen);
    EXPECT_EQ(seen, QStringList{texto(txt::AtencaoEstaDespesaFoiLancadaNuma)});
    EXPECT_EQ(child<QComboBox>(again.get(), "cmbBanco")->currentData().toLongLong(), alheia_);

    seen.clear();
    // A revenue opened for deleting warns with its own text, locks the fields and shows only panel
    // 4.
    auto r = open("eliminar", {true, stored(true, alheia_)}, &seen);
    EXPECT_EQ(seen, QStringList{texto(txt::AtencaoEstaReceitaFoiLancadaNuma)});
    EXPECT_FALSE(r->campos()->isEnabled());
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(r->painel(n)->isVisible(), n == 4) << n;

    seen.clear();
    // A document paid into the principal account brings no warning. In "pagamento" the fields are
    // locked and no panel is shown.
    auto p = open("pagamento", {false, stored(false, principal_)}, &seen);
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_FALSE(p->campos()->isEnabled());
    for (int n = 1; n <= 7; ++n)
        EXPECT_FALSE(p->painel(n)->isVisible()) << n;
}

TEST_P(ExpenseRecordWindowTest, AStoredExpenseOpenedFromTheListReadsAsStored)
{
    const std::int64_t cod = stored(false, principal_);
    // CriadoPor U1 is shown in the status bar as the user's name, Ana, and CriadoEm as 02-03-2024
    // 09:30.
    db().exec(QStringLiteral("UPDATE TDespesa SET Descricao = 'Contador', NDocumento = 'F-77', NDocPagam = 'TR-9', "
                             "DtVenc = ?, CriadoPor = 'U1', CriadoEm = ? WHERE CodDespesa = ?"),
              {QDate(2024, 3, 20), QDateTime(QDate(2024, 3, 2), QTime(9, 30)), cod});
    ExpenseListWindow list(session(), &registry_, false, rights::RightsRow{true, true, true, true});
    test::activate(&list);
    // The list shows its rows once "Ver" is triggered. The one row is selected so that "Alterar"
    // opens it.
    list.verCommand()->trigger();
    ASSERT_EQ(list.grid()->rowCount(), 1);
    list.grid()->selectRow(0);
    bool seen = false;
    test::whenModal<ExpenseRecordWindow>([&](ExpenseRecordWindow* w) {
        seen = true;
        test::activate(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Despesa nº 5"));
        EXPECT_EQ(child<QComboBox>(w, "cmbCondominio")->currentText(), QStringLiteral("C2 - Vale"));
        EXPECT_EQ(child<lumiro::ui::NamedCombo>(w, "cmbFornecedor")->currentText(), QStringLiteral("Águas do Vale"));
        EXPECT_EQ(child<lumiro::ui::NamedCombo>(w, "cmbRubrica")->key(), rubrica_);
        EXPECT_EQ(child<QComboBox>(w, "cmbProcessamento")->currentIndex(), -1); // charged to no processing
        EXPECT_EQ(child<QLineEdit>(w, "txtDescricao")->text(), QStringLiteral("Contador"));
        EXPECT_EQ(child<QLineEdit>(w, "txtNDocumento")->text(), QStringLiteral("F-77"));
        EXPECT_EQ(child<lumiro::ui::MaskedBox>(w, "DtDocumento")->maskedText(), QStringLiteral("01-03-2024"));
        EXPECT_EQ(child<lumiro::ui::MaskedBox>(w, "DtVencimento")->maskedText(), QStringLiteral("20-03-2024"));
        EXPECT_EQ(child<lumiro::ui::MaskedBox>(w, "DtPagamento")->maskedText(), QStringLiteral("09-03-2024"));
        // The stored 'T' is shown as Transferencia, and NDocPagam is shown in the cheque number
        // box.
        EXPECT_EQ(child<QComboBox>(w, "cmbFormaPag")->currentIndex(), int(banking::forma::Transferencia));
        EXPECT_EQ(child<QComboBox>(w, "cmbBanco")->currentData().toLongLong(), principal_);
        EXPECT_EQ(child<QLineEdit>(w, "txtNCheque")->text(), QStringLiteral("TR-9"));
        EXPECT_EQ(child<QLabel>(w, "Barra")->text(), QStringLiteral("Registo em 02-03-2024 09:30 por Ana."));
        w->close();
    });
    list.command(ExpenseListWindow::Alterar)->trigger();
    EXPECT_TRUE(seen);
}

TEST_P(ExpenseRecordWindowTest, AStoredDocumentShowsItsSplitOption)
{
    // Each case holds the stored Reparticao (null for none), the radio button expected to be
    // checked, and the caption expected on OptPropOrcFact.
    struct Case {
        QVariant stored;
        const char* option;
        int caption; // of the first option
    };
    // Null checks OptPropor. "po" and "PA" both check OptPropOrcFact and differ only in its
    // caption. "E" and "M" check OptEquit and OptMan.
    const Case cases[] = {
        {QVariant(), "OptPropor", txt::ProporcOrcamento},
        {QStringLiteral("po"), "OptPropOrcFact", txt::ProporcOrcamento},
        {QStringLiteral("PA"), "OptPropOrcFact", txt::ProporcAFacturacao},
        {QStringLiteral("E"), "OptEquit", txt::ProporcOrcamento},
        {QStringLiteral("M"), "OptMan", txt::ProporcOrcamento},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh document, so no case sees another case's stored option.
        const std::int64_t cod = stored(false, principal_);
        db().exec(QStringLiteral("UPDATE TDespesa SET Reparticao = ? WHERE CodDespesa = ?"),
                  {c.stored.isNull() ? db::Value() : db::Value(c.stored.toString()), cod});
        auto w = open("consultar", {false, cod});
        EXPECT_TRUE(child<QRadioButton>(w.get(), c.option)->isChecked()) << c.option;
        EXPECT_EQ(child<QRadioButton>(w.get(), "OptPropOrcFact")->text(), texto(c.caption)) << c.option;
    }
}

TEST_P(ExpenseRecordWindowTest, ThePaymentBoxesFollowTheDateTheFormAndTheChequeReader)
{
    // A new expense, code 0, started with C2 and the third party, as a filtered list would give
    // them.
    auto w = open("inserir", {false, 0, QStringLiteral("C2"), QStringLiteral("Águas do Vale")});
    fill(w.get());
    auto* data = child<lumiro::ui::MaskedBox>(w.get(), "DtPagamento");
    auto* forma = child<QComboBox>(w.get(), "cmbFormaPag");
    auto* banco = child<QComboBox>(w.get(), "cmbBanco");
    auto* numero = child<QLineEdit>(w.get(), "txtNCheque");
    // The payment form waits for a payment date.
    EXPECT_FALSE(forma->isEnabled());
    data->setMaskedText(QStringLiteral("05-03-2024"));
    ASSERT_TRUE(forma->isEnabled());

    // A posting form chooses the principal account.
    forma->setCurrentIndex(banking::forma::Transferencia);
    // A transfer enables the bank and chooses C2's principal account.
    EXPECT_TRUE(banco->isEnabled());
    EXPECT_EQ(banco->currentData().toLongLong(), principal_);
    // A cheque reader's line. With a transfer, the number box keeps it as typed.
    const QString line = QStringLiteral("00180000<040211355012+00000987123>000+");
    test::typeKeys(numero, line);
    EXPECT_EQ(numero->text(), line);

    // With "Cheque" the reader's line becomes the cheque number; "?" empties it.
    forma->setCurrentIndex(banking::forma::Cheque);
    // A cheque clears and disables the bank and shows ChkImpCheque.
    EXPECT_FALSE(banco->isEnabled());
    EXPECT_EQ(banco->currentIndex(), -1);
    EXPECT_TRUE(child<QCheckBox>(w.get(), "ChkImpCheque")->isVisibleTo(w.get()));
    test::typeKeys(numero, line);
    // From this line the box keeps 0000987123, the last ten digits of the group between '+' and
    // '>'.
    EXPECT_EQ(numero->text(), QStringLiteral("0000987123"));
    // typeKeys returns the messages shown. A "?" in the line asks for the cheque to be passed
    // through the reader again.
    EXPECT_EQ(test::typeKeys(numero, QStringLiteral("0018?")), QStringList{texto(txt::PasseOChequePeloLeitorNovamente)});
    EXPECT_EQ(numero->text(), QString());

    // A condominium without a principal account chooses none, right after one that had it.
    auto* cond = child<QComboBox>(w.get(), "cmbCondominio");
    // D4 has no principal account.
    cond->setFocus();
    cond->setEditText(QStringLiteral("D4"));
    EXPECT_TRUE(leave(cond, child<QLineEdit>(w.get(), "txtDescricao")).isEmpty());
    // The condominium change reloads the lists, so the processing and the heading are chosen
    // again.
    fill(w.get());
    forma->setCurrentIndex(banking::forma::Transferencia);
    EXPECT_TRUE(banco->isEnabled());
    // The bank is enabled for the transfer but left unchosen, although C2's principal account was
    // chosen just before.
    EXPECT_EQ(banco->currentIndex(), -1);

    // Clearing the payment date clears and disables the form.
    data->setMaskedText(QString());
    EXPECT_EQ(forma->currentIndex(), -1);
    EXPECT_FALSE(forma->isEnabled());
}

TEST_P(ExpenseRecordWindowTest, BackspaceOrAFullStopInThePaymentFormTakesFormAccountAndNumberAway)
{
    // Each key is tried on a fresh window.
    for (const char* key : {"\b", "."}) {
        SCOPED_TRACE(key);
        auto w = open("inserir", {false, 0, QStringLiteral("C2"), QStringLiteral("Águas do Vale")});
        fill(w.get());
        auto* forma = child<QComboBox>(w.get(), "cmbFormaPag");
        auto* banco = child<QComboBox>(w.get(), "cmbBanco");
        auto* numero = child<QLineEdit>(w.get(), "txtNCheque");
        // pressKeys returns the messages shown. The eight digits fill the masked date as
        // 05-03-2024, and "T" picks Transferencia in the form combo.
        QStringList seen = test::pressKeys(child<QWidget>(w.get(), "DtPagamento"), QStringLiteral("05032024"));
        seen += test::pressKeys(forma, QStringLiteral("T"));
        seen += test::pressKeys(numero, QStringLiteral("TR-7"));
        ASSERT_EQ(forma->currentIndex(), banking::forma::Transferencia);
        ASSERT_EQ(banco->currentData().toLongLong(), principal_);
        // Either key clears the form, the bank and the number without a message, and the focus
        // stays on cmbFormaPag.
        seen += test::pressKeys(forma, QString::fromLatin1(key));
        EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(forma->currentIndex(), -1);
        EXPECT_EQ(banco->currentIndex(), -1);
        EXPECT_FALSE(banco->isEnabled());
        EXPECT_EQ(numero->text(), QString());
        EXPECT_EQ(test::focusedName(), QStringLiteral("cmbFormaPag"));
        // The payment date stays: another form can be chosen at once.
        EXPECT_EQ(child<lumiro::ui::MaskedBox>(w.get(), "DtPagamento")->maskedText(), QStringLiteral("05-03-2024"));
    }
}

TEST_P(ExpenseRecordWindowTest, TheFramesOpenOnlyOnceTheFourChoicesAreMade)
{
    auto w = open("inserir", {false, 0, QStringLiteral("C2"), QStringLiteral("Águas do Vale")});
    // Lists which of the four group boxes are enabled.
    const auto frames = [&w] {
        QStringList open;
        for (const char* name : {"FrameDocForn", "FrameReparticao", "FramePagamento", "FraImpressao"})
            if (child<QGroupBox>(w.get(), name)->isEnabled())
                open << QString::fromLatin1(name);
        return open;
    };
    // The condominium and third party are given, but not the processing or the heading, so no
    // frame is open.
    EXPECT_TRUE(frames().isEmpty());
    // A processing that is not listed is refused and emptied.
    auto* proc = child<QComboBox>(w.get(), "cmbProcessamento");
    proc->setFocus();
    proc->setEditText(QStringLiteral("Obras"));
    // "Obras" alone is refused and the box emptied, while fill's "obras 2024" is taken.
    EXPECT_EQ(leave(proc, child<QLineEdit>(w.get(), "txtDescricao")), QStringList{texto(txt::RegistoInexistente)});
    EXPECT_EQ(proc->currentText(), QString());
    fill(w.get());
    // The four choices are condominium, third party, processing and heading. With all of them
    // made, every frame opens.
    EXPECT_EQ(frames().size(), 4);
    // The payment form waits for a payment date.
    EXPECT_FALSE(child<QComboBox>(w.get(), "cmbFormaPag")->isEnabled());
    auto* forn = child<lumiro::ui::NamedCombo>(w.get(), "cmbFornecedor");
    // Emptying the third party closes all four frames again, without a message.
    forn->setEditText(QString());
    EXPECT_TRUE(leave(forn, child<QLineEdit>(w.get(), "txtDescricao")).isEmpty());
    EXPECT_TRUE(frames().isEmpty());

    // Enter moves on as Tab does, from the exercise to the third party.
    auto* exercicio = child<QLineEdit>(w.get(), "txtExercicio");
    exercicio->setFocus();
    // Return in the exercise box moves the focus to the third party.
    QTest::keyClick(exercicio, Qt::Key_Return);
    EXPECT_TRUE(forn->hasFocus());
    auto* descricao = child<QLineEdit>(w.get(), "txtDescricao");
    descricao->setFocus();
    // An apostrophe typed in the description becomes U+00B4, the acute accent, and Return then
    // leaves the box.
    QTest::keyClicks(descricao, QStringLiteral("d'agua"));
    QTest::keyClick(descricao, Qt::Key_Return);
    EXPECT_EQ(descricao->text(), QStringLiteral("d\u00B4agua"));
    EXPECT_FALSE(descricao->hasFocus());
    // The same in the combos, whose keys reach their line edit directly.
    auto* processamento = child<QComboBox>(w.get(), "cmbProcessamento");
    // In the combo, the typed keys reach its line edit directly, so the same change applies.
    processamento->setFocus();
    processamento->setEditText(QString());
    QTest::keyClicks(processamento, QStringLiteral("d'"));
    EXPECT_TRUE(processamento->currentText().startsWith(QStringLiteral("d\u00B4"))) << processamento->currentText().toStdString();
    processamento->setEditText(QString());
}

// The name boxes as a clerk types: a part of the name and one Enter take
// the completion, check it and move on.
TEST_P(ExpenseRecordWindowTest, OneEnterTakesACompletedNameChecksItAndMovesOn)
{
    // These give "ca" and "li" a completion.
    test::addThirdParty(db(), QStringLiteral("Canos Lda"));
    test::addHeading(db(), QStringLiteral("Limpeza"));
    // In each case, keys are typed into boxes, with one Enter taking the completion. The case then
    // names a widget, expects no message, and names the box and the name it must hold.
    const test::KeyCase cases[] = {
        {{{"cmbFornecedor", "ca\n"}}, "btnTerceiro", {}, "cmbFornecedor", "Canos Lda"},
        {{{"cmbProcessamento", "ob\n"}}, "cmbRubrica", {}, "cmbProcessamento", "Obras 2024"},
        {{{"cmbProcessamento", "ob\n"}, {"cmbRubrica", "li\n"}}, "txtDescricao", {}, "cmbRubrica", "Limpeza"},
    };
    for (const test::KeyCase& c : cases) {
        SCOPED_TRACE(c.steps.back().first);
        // These start without a third party, unlike the other new documents here.
        auto w = open("inserir", {false, 0, QStringLiteral("C2"), QString()});
        test::expectKeyCase(QPointer<QWidget>(w.get()), c);
    }
}

TEST_P(ExpenseRecordWindowTest, TheAgendaButtonTakesTheDueDateWhileOneIsSet)
{
    auto w = open("inserir", {false, 0, QStringLiteral("C2"), QStringLiteral("Águas do Vale")});
    fill(w.get());
    auto* agendar = child<QPushButton>(w.get(), "btnAgendar");
    auto* venc = child<lumiro::ui::MaskedBox>(w.get(), "DtVencimento");
    // Without a due date the button is off.
    EXPECT_FALSE(agendar->isEnabled());
    venc->setMaskedText(QStringLiteral("30-06-2024"));
    ASSERT_TRUE(agendar->isEnabled());
    bool seen = false;
    test::whenModalWindow([](QWidget* x) { return x->objectName() == QStringLiteral("frmAgenda"); },
                          [&](QWidget* agenda) {
                              seen = true;
                              // The agenda opens on the due date and with C2.
                              EXPECT_EQ(child<QDateTimeEdit>(agenda, "dtDataAgenda")->date(), QDate(2024, 6, 30));
                              EXPECT_TRUE(child<QComboBox>(agenda, "cmbCondominio")->currentText().startsWith(QStringLiteral("C2")));
                              agenda->close();
                          });
    agendar->click();
    EXPECT_TRUE(seen);
    venc->setMaskedText(QString());
    // Emptying the due date turns the button off again.
    EXPECT_FALSE(agendar->isEnabled());
    // Only a new document offers it.
    auto a = open("alterar", {false, stored(false, principal_)});
    // A document being altered hides the button.
    EXPECT_FALSE(child<QPushButton>(a.get(), "btnAgendar")->isVisibleTo(a.get()));
    // Without the agenda among the windows it stays off.
    lumiro::ui::WindowRegistry semAgenda;
    // An empty registry has no agenda window, so the button stays off even with a due date.
    ExpenseRecordWindow b(session(), &semAgenda, QStringLiteral("inserir"), {false, 0, QStringLiteral("C2"), QString()});
    test::activate(&b);
    child<lumiro::ui::MaskedBox>(&b, "DtVencimento")->setMaskedText(QStringLiteral("30-06-2024"));
    EXPECT_FALSE(child<QPushButton>(&b, "btnAgendar")->isEnabled());
}

TEST_P(ExpenseRecordWindowTest, TheDatesAndTheValueAreCheckedAsTheyAreLeft)
{
    auto w = open("inserir", {false, 0, QStringLiteral("C2"), QStringLiteral("Águas do Vale")});
    fill(w.get());
    auto* doc = child<lumiro::ui::MaskedBox>(w.get(), "DtDocumento");
    auto* venc = child<lumiro::ui::MaskedBox>(w.get(), "DtVencimento");
    auto* valor = child<QLineEdit>(w.get(), "mkbValor");
    auto* descricao = child<QLineEdit>(w.get(), "txtDescricao");
    doc->setMaskedText(QStringLiteral("20-06-2024"));
    venc->setMaskedText(QStringLiteral("19-06-2024"));
    // 19-06 is before the document date, 20-06, so the due date is refused and emptied.
    EXPECT_EQ(leave(venc, descricao), QStringList{texto(txt::DataInvalidaInferiorADataDo)});
    EXPECT_TRUE(masked::isEmpty(venc->maskedText()));

    // The refusal kept the focus in the due date box.
    venc->setMaskedText(QStringLiteral("25-06-2024"));
    // 25-06 is accepted. Moving the document date to 30-06, after that due date, is then refused,
    // and the box is left holding 25-06-2024.
    EXPECT_TRUE(leave(venc, doc).isEmpty());
    doc->setMaskedText(QStringLiteral("30-06-2024"));
    EXPECT_EQ(leave(doc, descricao), QStringList{texto(txt::DataInvalidaSuperiorADataDe_10660)});
    EXPECT_EQ(doc->maskedText(), QStringLiteral("25-06-2024"));

    valor->setText(QString());
    EXPECT_TRUE(leave(valor, descricao).isEmpty());
    // An emptied value becomes "0" on leaving, without a message.
    EXPECT_EQ(valor->text(), QStringLiteral("0"));

    auto* forn = child<lumiro::ui::NamedCombo>(w.get(), "cmbFornecedor");
    forn->setEditText(QStringLiteral("Ninguém"));
    // An unknown name is refused and emptied. The known name typed in lower case, "águas do vale",
    // is taken as agua_.
    EXPECT_EQ(leave(forn, descricao), QStringList{texto(txt::RegistoInexistente)});
    EXPECT_EQ(forn->name(), QString());
    forn->setEditText(QStringLiteral("águas do vale"));
    EXPECT_TRUE(leave(forn, descricao).isEmpty());
    EXPECT_EQ(forn->key(), agua_);
}

TEST_P(ExpenseRecordWindowTest, TheThirdPartyListIsSearchedByTheTypedNameAndItsNewRowsOffered)
{
    auto w = open("inserir", {false, 0, QStringLiteral("C2"), QString()});
    auto* forn = child<lumiro::ui::NamedCombo>(w.get(), "cmbFornecedor");
    // The typed text goes to the third-party list's search box.
    forn->setEditText(QStringLiteral("Águas"));
    bool seen = false;
    test::whenModalWindow([](QWidget* x) { return x->objectName() == QStringLiteral("frmFornecedores"); },
                          [&](QWidget* list) {
                              seen = true;
                              EXPECT_EQ(child<QLineEdit>(list, "txtValor")->text(), QStringLiteral("Águas"));
                              // A row added while the list is open is in the combo once the list
                              // closes.
                              test::addThirdParty(db(), QStringLiteral("Novo Terceiro"));
                              list->close();
                          });
    child<QPushButton>(w.get(), "btnTerceiro")->click();
    EXPECT_TRUE(seen);
    EXPECT_GE(forn->findText(QStringLiteral("Novo Terceiro")), 0);
}

TEST_P(ExpenseRecordWindowTest, TheJustificationOfAStoredExpenseTellsHowItWasPaid)
{
    expenses::registerReports(reports());
    test::presenter().reset();
    const std::int64_t cod = stored(false, principal_);
    db().exec(QStringLiteral("UPDATE TDespesa SET NDocPagam = 'TR-9', Descricao = 'Contador', NDocumento = 'F-77' "
                             "WHERE CodDespesa = ?"),
              {cod});
    auto w = open("alterar", {false, cod});
    // Panel 7 gives the justification of an expense being altered.
    ASSERT_TRUE(w->painel(7)->isEnabled());
    w->painel(7)->trigger();
    const auto& previews = test::presenter().previews();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].number, int(kJustificativo));
    EXPECT_EQ(previews[0].caption, texto(txt::JustificativoDeDespesa));
    // The sentence joins the payment number TR-9, then "do Banco " followed by the account's bank
    // name "Banco Vale", then the value 30,00 € in figures and in words.
    const QString frase = QStringLiteral("Pagamento efectuado pelo comprovativo de transferência nº TR-9, do Banco Banco Vale, "
                                         "de 30,00 € (TRINTA EUROS)");
    EXPECT_EQ(previews[0].values.text(QStringLiteral("frase")), frase);
    EXPECT_EQ(previews[0].values.text(QStringLiteral("documento")), QStringLiteral("Despesa nº 5"));
    // Only an expense being altered offers it.
    EXPECT_FALSE(open("inserir", {false, 0, QStringLiteral("C2"), QString()})->painel(7)->isVisible());

    // The license name is set before the report is built for the golden comparison.
    db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão & Condomínios, Lda")});
    // Built directly with the same code and sentence, and with a fixed user and time.
    const lumiro::ui::report::PresentedReport presented{
        kJustificativo, QString(),
        reports().build(kJustificativo, db(), JustificativoOptions{cod, frase},
                        report::ReportContext{0, QStringLiteral("Ana"), QDateTime(QDate(2024, 6, 28), QTime(9, 30))})};
    const QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("justificativo.pdf"));
    lumiro::ui::report::reportPresenter().writePdf(session(), presented, pdf);
    const QStringList pages = test::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    test::expectGolden(pages.first() + QLatin1Char('\n'), QStringLiteral(LUMIRO_EXPENSES_GOLDEN_DIR "/justificativo-55.txt"),
                       GetParam() == db::Backend::Sqlite);
}

TEST_P(ExpenseRecordWindowTest, AnExpenseEnteredSplitAndPaidByTransferIsFoundInTheBankThenAltered)
{
    test::addBudget2024(db(), QStringLiteral("C2"));
    auto w = open("inserir", {false, 0, QStringLiteral("C2"), QStringLiteral("Águas do Vale")});
    fill(w.get());
    child<lumiro::ui::MaskedBox>(w.get(), "DtDocumento")->setMaskedText(QStringLiteral("01-03-2024"));
    child<QLineEdit>(w.get(), "mkbValor")->setText(QStringLiteral("30"));
    // A letter asked for without a payment: nothing saved.
    auto* carta = child<QCheckBox>(w.get(), "ChkImpCarta");
    // A letter asked for without payment data is refused with DevePreencherOsDadosDePagamento, and
    // nothing is written.
    carta->setChecked(true);
    // answering(1, ...) answers one box and returns the texts shown.
    EXPECT_EQ(test::answering(1, [&] { w->painel(1)->trigger(); }),
              QStringList{texto(txt::DevePreencherOsDadosDePagamento)});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TDespesa")).toInt(), 0);
    carta->setChecked(false);
    // With a date, the transfer form and a number filled in, panel 1 can save.
    child<lumiro::ui::MaskedBox>(w.get(), "DtPagamento")->setMaskedText(QStringLiteral("05-03-2024"));
    child<QComboBox>(w.get(), "cmbFormaPag")->setCurrentIndex(banking::forma::Transferencia);
    child<QLineEdit>(w.get(), "txtNCheque")->setText(QStringLiteral("TR-9"));
    ASSERT_TRUE(w->painel(1)->isEnabled());

    // The zones have no per-mille: the shares do not add up and the first
    // zone takes the value; then the number is told.
    QStringList seen;
    // desactivada records whether the window was disabled while the first box was shown. The
    // callback checks this once exactly one box has been seen.
    bool desactivada = false;
    // The first box is answered with the ActZonas text, and the second with the default answer.
    test::answerMessageBoxes(&seen, {texto(txt::ActZonas), QString()}, [&] {
        if (seen.size() == 1)
            desactivada = !w->isEnabled();
    });
    w->painel(1)->trigger();
    test::prompter().disarm();
    ASSERT_EQ(seen.size(), 2) << seen.join(QStringLiteral(" | ")).toStdString();
    // The first message carries "(0)".
    EXPECT_TRUE(seen[0].contains(QStringLiteral("(0)"))) << seen[0].toStdString();
    EXPECT_TRUE(desactivada);
    // The number told is 1, the first expense saved.
    EXPECT_EQ(seen[1], QStringLiteral("Esta despesa foi lançada com o nº 1"));
    ASSERT_TRUE(w->documentoGravado());
    const std::int64_t cod = w->codigoGravado();

    // Ready for the next document of the same condominium and exercise.
    EXPECT_TRUE(w->isVisible());
    // After an insert the window stays open. It keeps the condominium, the exercise and the zone
    // rows, and empties the third party and the value.
    EXPECT_EQ(child<QComboBox>(w.get(), "cmbCondominio")->currentText(), QStringLiteral("C2 - Vale"));
    EXPECT_EQ(child<QLineEdit>(w.get(), "txtExercicio")->text(), QStringLiteral("2024"));
    EXPECT_TRUE(child<lumiro::ui::NamedCombo>(w.get(), "cmbFornecedor")->name().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(w.get(), "mkbValor")->text().isEmpty());
    EXPECT_EQ(child<lumiro::ui::DataGrid>(w.get(), "Quadro")->rowCount(), 2);

    // Found in the bank's movements, taken from the principal account.
    const auto movimento = [&] {
        // Finds the bank movement linked to this document with type 'D'.
        return db().queryOne(QStringLiteral("SELECT m.nid, m.nidConta, m.Valor FROM contas.TMovimentos m "
                                            "JOIN contas.TMovimentosDocumentos d ON d.NidMovimento = m.nid "
                                            "WHERE d.NidDocumento = ? AND d.TipoDoc = 'D'"),
                             {cod});
    };
    const std::optional<db::Row> m = movimento();
    ASSERT_TRUE(m);
    // The movement is taken from the principal account as -30,00, since the expense leaves the
    // account.
    EXPECT_EQ(m->integer(u"nidConta"), principal_);
    EXPECT_EQ(m->money(u"Valor"), -Money::fromCents(3000));
    const std::optional<Documento> d = leDocumento(db(), cod);
    ASSERT_TRUE(d);
    // With no per-mille, the first zone takes all 30,00 and the second takes 0.
    EXPECT_EQ(d->linhas, (std::vector<LinhaDespesa>{{loja1_, Money::fromCents(3000)}, {loja2_, Money()}}));

    // Altered: the document is posted again and the window closes.
    auto a = open("alterar", {false, cod});
    // Changing only the description still posts the document again.
    child<QLineEdit>(a.get(), "txtDescricao")->setText(QStringLiteral("Contador"));
    seen.clear();
    test::answerMessageBoxes(&seen, {QString()});
    a->painel(1)->trigger();
    test::prompter().disarm();
    EXPECT_EQ(seen, QStringList{texto(txt::DocumentoAlterado)});
    // Unlike an insert, an alteration closes the window.
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(leDocumento(db(), cod)->descricao, QStringLiteral("Contador"));
    const std::optional<db::Row> novo = movimento();
    ASSERT_TRUE(novo);
    // The old movement is replaced by a new one of the same value.
    EXPECT_NE(novo->integer(u"nid"), m->integer(u"nid"));
    EXPECT_EQ(novo->money(u"Valor"), -Money::fromCents(3000));
}

TEST_P(ExpenseRecordWindowTest, AStoredDocumentIsShownAgainJustifiedOnlyWhileStoredAndDeleted)
{
    const std::int64_t cod = stored(false, principal_);
    auto w = open("alterar", {false, cod});
    auto* descricao = child<QLineEdit>(w.get(), "txtDescricao");
    auto* valor = child<QLineEdit>(w.get(), "mkbValor");
    // Panel 2 drops these edits and shows the stored document again: an empty description and the
    // value 30.
    descricao->setText(QStringLiteral("Rascunho"));
    valor->setText(QStringLiteral("99"));
    w->painel(2)->trigger();
    EXPECT_TRUE(descricao->text().isEmpty());
    EXPECT_EQ(valor->text(), QStringLiteral("30"));
    auto* zonas = child<lumiro::ui::DataGrid>(w.get(), "Quadro");
    EXPECT_EQ(zonas->text(zonas->rowOfKey(QString::number(loja2_)), 5), QStringLiteral("20,00"));

    // Deleted meanwhile: no justification.
    db().exec(QStringLiteral("DELETE FROM TLinhasDespesa WHERE CodDespesa = ?"), {cod});
    db().exec(QStringLiteral("DELETE FROM TDespesa WHERE CodDespesa = ?"), {cod});
    // With the document deleted outside the window, panel 7 reports DocumentoInexistente.
    EXPECT_EQ(test::answering(1, [&] { w->painel(7)->trigger(); }), QStringList{texto(txt::DocumentoInexistente)});

    // Deleted from its record: the window closes and the rows go.
    const std::int64_t outro = stored(false, principal_);
    auto e = open("eliminar", {false, outro});
    // In "eliminar", panel 4 deletes the document with its lines and closes the window.
    ASSERT_TRUE(e->painel(4)->isEnabled());
    e->painel(4)->trigger();
    EXPECT_FALSE(e->isVisible());
    EXPECT_FALSE(leDocumento(db(), outro));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TLinhasDespesa WHERE CodDespesa = ?"), {outro}).toInt(), 0);
}

TEST_P(ExpenseRecordWindowTest, AStoredExpenseOfAClosedExerciseIsPrintedWithoutBeingSaved)
{
    expenses::registerReports(reports());
    test::presenter().reset();
    // Number 2 of 2023, worth 40,00, with no payment date.
    test::ExpenseRow row{QStringLiteral("C2"), false, 2, agua_, rubrica_, QDate(2023, 5, 2), Money::fromCents(4000)};
    const std::int64_t cod = row.insert(db());
    // A 2023 processing of C2, whose exercise is 2024, charged to this document.
    const std::int64_t processamento = test::RowBuilder(QStringLiteral("TProcessamento"))
                                           .set(QStringLiteral("CodCondominio"), QStringLiteral("C2"))
                                           .set(QStringLiteral("Exercicio"), QStringLiteral("2023"))
                                           .set(QStringLiteral("TipoProc"), QStringLiteral("E"))
                                           .set(QStringLiteral("Descricao"), QStringLiteral("Obras 2023"))
                                           .insert(db(), QStringLiteral("CodProcessamento"));
    db().exec(QStringLiteral("UPDATE TDespesa SET CodProc = ?, TipoProc = 'E' WHERE CodDespesa = ?"),
              {processamento, cod});
    auto w = open("alterar", {false, cod});
    child<QLineEdit>(w.get(), "txtDescricao")->setText(QStringLiteral("Não gravado"));

    // "Gravar": the exercise is closed, nothing written.
    EXPECT_EQ(test::answering(1, [&] { w->painel(1)->trigger(); }),
              QStringList{texto(txt::SoPoderaEfectuarAlteracoesSeO_12031) + QLatin1Char('\n')
                          + texto(txt::SePretendeEfectuarOPagamentoDa)});
    // The refused save leaves the window open and prints nothing.
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(test::presenter().previews().empty());

    // "Gravar / Imprimir": printed without a message, still not written.
    QStringList seen;
    // Panel 3 prints the justification without a message. The window reports the document saved
    // under its own code and closes, but the stored description is still empty.
    test::answerMessageBoxes(&seen, {QString()});
    w->painel(3)->trigger();
    test::prompter().disarm();
    EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    EXPECT_EQ(test::presenter().previews()[0].number, int(kJustificativo));
    EXPECT_TRUE(w->documentoGravado());
    EXPECT_EQ(w->codigoGravado(), cod);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(leDocumento(db(), cod)->descricao.isEmpty());
}

TEST_P(ExpenseRecordWindowTest, ARevenueSavedFromItsPrintPanelsPrintsItsReceiptOrDebitNoteCopyByCopy)
{
    expenses::registerReports(reports());
    test::presenter().reset();
    test::addBudget2024(db(), QStringLiteral("C2"));
    // One receipt copy and three debit-note copies are the presets the print dialog shows.
    SetupRow::write(db(), {{QStringLiteral("NViasRecibos"), 1}, {QStringLiteral("NViasAvisos"), 3}});
    // BEX is linked to C2 but not as principal. The stored revenue is paid into it.
    const std::int64_t bex = account("BEX", "0012345");
    db::insertRow(db(), QStringLiteral("TContaCondom"),
                  {{QStringLiteral("CodCondominio"), QStringLiteral("C2")}, {QStringLiteral("CodConta"), bex},
                   {QStringLiteral("ContaPrincipal"), false}});
    const std::int64_t cod = stored(true, bex);
    // Charged to C2's first processing, the one with the lowest code.
    db().exec(QStringLiteral("UPDATE TDespesa SET CodProc = (SELECT MIN(CodProcessamento) FROM TProcessamento "
                             "WHERE CodCondominio = 'C2'), TipoProc = 'E' WHERE CodDespesa = ?"),
              {cod});

    // The receipt needs a payment date: nothing is saved without one.
    auto novo = open("inserir", {true, 0, QStringLiteral("C2"), QStringLiteral("Águas do Vale")});
    // A new revenue without a payment date cannot print its receipt, and the table still holds
    // only the stored revenue.
    EXPECT_EQ(test::answering(1, [&] { novo->painel(6)->trigger(); }), QStringList{texto(txt::AntesDeImprimirOReciboDeve)});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TDespesa")).toInt(), 1);

    // Two copies of the receipt, a two-line message: two jobs.
    const auto imprime = [&](int painel, const QString& vias, const QString& mensagem, QString* preseleccionadas) {
        // Opens the stored revenue and answers the print dialog with a number of copies and a
        // message, recording the preset copies. The panel then saves, with DocumentoAlterado, and
        // closes the window.
        auto w = open("alterar", {true, cod});
        bool aberta = false;
        test::whenModalWindow([](QWidget* x) { return x->objectName() == QStringLiteral("FrmImpDesp"); },
                              [&](QWidget* dialogo) {
                                  aberta = true;
                                  // Panel 6 prints the receipt, and panel 5 the debit note.
                                  EXPECT_EQ(dialogo->windowTitle(),
                                            texto(painel == 6 ? txt::ImprimirRecibo : txt::ImprimirDebito));
                                  auto* combo = child<QComboBox>(dialogo, "cmbNVias");
                                  *preseleccionadas = combo->currentText();
                                  combo->setCurrentIndex(combo->findText(vias));
                                  auto* texto = child<QPlainTextEdit>(dialogo, "txtMensagem");
                                  texto->insertPlainText(mensagem);
                                  child<QPushButton>(dialogo, "btnImprimir")->click();
                              });
        QStringList seen;
        test::answerMessageBoxes(&seen, {QString()});
        w->painel(painel)->trigger();
        test::prompter().disarm();
        EXPECT_TRUE(aberta);
        EXPECT_EQ(seen, QStringList{texto(txt::DocumentoAlterado)});
        EXPECT_FALSE(w->isVisible());
    };
    QString preseleccionadas;
    // A message with an apostrophe and a line break, in two copies.
    imprime(6, QStringLiteral("2"), QStringLiteral("Obrigado pela'\nvisita"), &preseleccionadas);
    EXPECT_EQ(preseleccionadas, QStringLiteral("1"));
    const auto& printed = test::presenter().printed();
    ASSERT_EQ(printed.size(), 2u);
    for (std::size_t i = 0; i < printed.size(); ++i) {
        // Each copy is a printed entry of its own, in its own job: Original, then Duplicado.
        EXPECT_EQ(printed[i].number, int(kDocumentoReceita));
        EXPECT_TRUE(printed[i].values.flag(QStringLiteral("recibo")));
        // The bank is printed as "Banco - Conta" of the account the revenue was paid into.
        EXPECT_EQ(printed[i].values.text(QStringLiteral("banco")), QStringLiteral("BEX - 0012345"));
        // The apostrophe was not taken.
        EXPECT_EQ(printed[i].values.text(QStringLiteral("mensagem")), QStringLiteral("Mensagem:Obrigado pela\nvisita"));
    }
    EXPECT_EQ(printed[0].values.text(QStringLiteral("nomeVia")), QStringLiteral("Original"));
    EXPECT_EQ(printed[1].values.text(QStringLiteral("nomeVia")), QStringLiteral("Duplicado"));
    EXPECT_NE(printed[0].job, printed[1].job);
    // Both jobs were finished.
    EXPECT_EQ(test::presenter().finished(), 2);

    // The debit note: the copies its setting asks for, no bank; "0" prints nothing.
    test::presenter().reset();
    imprime(5, QStringLiteral("0"), QString(), &preseleccionadas);
    // The debit note presets 3 copies. Choosing 0 prints nothing, though the document is still
    // saved.
    EXPECT_EQ(preseleccionadas, QStringLiteral("3"));
    EXPECT_TRUE(test::presenter().printed().empty());
    imprime(5, QStringLiteral("1"), QString(), &preseleccionadas);
    ASSERT_EQ(test::presenter().printed().size(), 1u);
    const auto& aviso = test::presenter().printed()[0];
    // The debit note has no receipt flag, no bank and its own title.
    EXPECT_FALSE(aviso.values.flag(QStringLiteral("recibo")));
    EXPECT_TRUE(aviso.values.text(QStringLiteral("banco")).isEmpty());
    EXPECT_EQ(aviso.values.text(QStringLiteral("titulo")), QStringLiteral("Aviso de débito"));

    // The receipt as printed.
    db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão & Condomínios, Lda")});
    // The receipt is built directly for the golden page, with the bank text and a two-line
    // message.
    const lumiro::ui::report::PresentedReport presented{
        kDocumentoReceita, QString(),
        reports().build(kDocumentoReceita, db(),
                        DocumentoReceitaOptions{cod, true, QStringLiteral("BEX - 0012345"),
                                                QStringLiteral("Obrigado\nVolte sempre"), 1},
                        report::ReportContext{0, QStringLiteral("Ana"), QDateTime(QDate(2024, 6, 28), QTime(9, 30))})};
    const QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("recibo.pdf"));
    lumiro::ui::report::reportPresenter().writePdf(session(), presented, pdf);
    const QStringList pages = test::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    test::expectGolden(pages.first() + QLatin1Char('\n'), QStringLiteral(LUMIRO_EXPENSES_GOLDEN_DIR "/recibo-receita-15.txt"),
                       GetParam() == db::Backend::Sqlite);
}
