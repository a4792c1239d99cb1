// The receiving window driven offscreen as the menu opens it: the two modes,
// the choice of condominium, fraction and payer, the payer's payment data
// and the accounts of the bank movement.
#include "receivables/ui/ReceivablesWindows.h"
#include "receivables/ui/ReceivingGrids.h"
#include "receivables/ui/ReceivingWindow.h"

#include "banking/FormaPagamento.h"
#include "banking/ui/BankBoxes.h"
#include "core/Dates.h"
#include "core/SetupRow.h"
#include "core/ui/DataGrid.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/WindowRegistry.h"
#include "entities/ui/EntityWindows.h"
#include "entities/ui/PayerWindows.h"
#include "processing/ui/ProcessingWindows.h"
#include "shell/ui/MainWindow.h"
#include "support/Fixtures.h"
#include "support/WidgetTest.h"

#include "../ReceivablesFixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace lumiro;
using lumiro::receivables::ModoRecebimento;
using lumiro::receivables::ui::ReceivingWindow;
using lumiro::test::eur;
using lumiro::test::typeAndEnter;

namespace {

QStringList items(const QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

} // namespace

class ReceivingWindowTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::noConfirmations(db());
        test::addUser(db(), QStringLiteral("U1"), QStringLiteral("Ana"), 3, QStringLiteral("x"));
        session().userCode = QStringLiteral("U1");
        session().userName = QStringLiteral("Ana");
        session().userLevel = 3;
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Recebimentos"), 1, 1, 1, 1);
        test::insertCondominium(db(), test::condominiumRow(QStringLiteral("A"), QStringLiteral("Jardins")));
        test::insertCondominium(db(), test::condominiumRow(QStringLiteral("B"), QStringLiteral("Fechado"), QStringLiteral("3")));
        test::insertCondominium(db(), test::condominiumRow(QStringLiteral("C"), QStringLiteral("Obra"), QStringLiteral("1")));
        rita = payer(QStringLiteral("Rita Faria-Lopes"), QStringLiteral("2"), QStringLiteral("BPI"), QStringLiteral("123"));
        hugo = payer(QStringLiteral("Hugo Sá"), QStringLiteral("0"));
        rui = payer(QStringLiteral("Rui Antigo"));
        fraction(QStringLiteral("A"), QStringLiteral("   1"), QStringLiteral("R/C Esq"), rita, hugo);
        notice(QStringLiteral("A"), QStringLiteral("   1"), rui, "5,00");
        // Receipts by cheque post nothing by themselves; transfers do.
        SetupRow::write(db(), {{QStringLiteral("RC"), false}, {QStringLiteral("RT"), true}});
        receivables::ui::registerWindows(registry_);
        entities::ui::registerWindows(registry_);
        processing::ui::registerWindows(registry_);
    }
    void TearDown() override
    {
        test::prompter().reset();
        main_.reset();
        test::settle();
    }

    std::int64_t payer(const QString& nome, const QString& referencia = QString(), const QString& banco = QString(),
                       const QString& conta = QString())
    {
        return test::payerRow(nome)
            .set(QStringLiteral("Referencia"), referencia)
            .set(QStringLiteral("Banco"), banco)
            .set(QStringLiteral("NConta"), conta)
            .insert(db(), QStringLiteral("CodPagador"));
    }
    void fraction(const QString& cond, const QString& code, const QString& nome, std::int64_t owner,
                  std::int64_t tenant = 0)
    {
        test::fractionRow(cond, code)
            .set(QStringLiteral("Nome"), nome)
            .set(QStringLiteral("CodProprietario"), owner)
            .set(QStringLiteral("CodInquilino"), tenant)
            .insert(db());
    }
    std::int64_t notice(const QString& cond, const QString& fraccao, std::int64_t pagador, const char* debito,
                        const QDate& vencimento = QDate(2024, 2, 10))
    {
        return test::RowBuilder(QStringLiteral("TAviso"))
            .set(QStringLiteral("CodCondominio"), cond)
            .set(QStringLiteral("CodFraccao"), fraccao)
            .set(QStringLiteral("CodPagador"), pagador)
            .set(QStringLiteral("DtEmissao"), QDate(2024, 1, 1))
            .set(QStringLiteral("DtVencimento"), vencimento)
            .set(QStringLiteral("Valor"), eur(debito))
            .set(QStringLiteral("Debito"), eur(debito))
            .insert(db(), QStringLiteral("CodAviso"));
    }
    std::int64_t account(const QString& banco, const QString& conta, std::int64_t tipo = 1)
    {
        return db().insert(QStringLiteral("INSERT INTO contas.TConta (Banco, Conta, CodTipoConta) VALUES (?, ?, ?)"),
                           {banco, conta, tipo}, QStringLiteral("CodConta"));
    }
    void link(const QString& cond, std::int64_t conta, bool principal = false)
    {
        db().exec(QStringLiteral("INSERT INTO TContaCondom (CodCondominio, CodConta, ContaPrincipal) VALUES (?, ?, ?)"),
                  {cond, conta, principal});
    }

    // The receiving window as the menu command opens it.
    ReceivingWindow* open(const char* command)
    {
        if (!main_) {
            main_ = std::make_unique<shell::ui::MainWindow>(session(), registry_);
            main_->show();
        }
        main_->runCommand(QString::fromLatin1(command));
        auto* w = qobject_cast<ReceivingWindow*>(registry_.openInstance(QStringLiteral("frmRecebimentos")));
        EXPECT_TRUE(w);
        if (w) {
            EXPECT_TRUE(test::activate(w));
        }
        return w;
    }
    static QComboBox* box(QWidget* w, const char* name) { return test::child<QComboBox>(w, name); }
    static QLineEdit* line(QWidget* w, const char* name) { return test::child<QLineEdit>(w, name); }
    // Picks the entry `index` of a list as a user does.
    static void pick(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // A text the keyboard cannot type key by key, then Enter.
    static void enterText(QComboBox* combo, const QString& text)
    {
        QApplication::setActiveWindow(combo->window());
        combo->setFocus();
        combo->setEditText(text);
        QTest::keyClick(combo, Qt::Key_Return);
    }
    // Per fraction: condominium and fraction typed.
    static void chooseFraction(ReceivingWindow* w, const QString& cond, const QString& fraccao)
    {
        typeAndEnter(box(w, "cmbOpcao1"), cond);
        typeAndEnter(box(w, "cmbOpcao2"), fraccao);
        test::settle();
    }

    std::int64_t rita = 0;
    std::int64_t hugo = 0;
    std::int64_t rui = 0;
    lumiro::ui::WindowRegistry registry_;
    std::unique_ptr<shell::ui::MainWindow> main_;
};

TEST_P(ReceivingWindowTest, BothModesOpenFromTheMenuAndASecondCommandBringsTheWindowForwardAsItIs)
{
    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->modo(), ModoRecebimento::PorFraccao);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Recebimentos por fracção"));
    // Only active condominiums are offered.
    EXPECT_EQ(items(box(w, "cmbOpcao1")), QStringList{QStringLiteral("A - Jardins")});
    EXPECT_FALSE(box(w, "cmbOpcao2")->isEnabled());
    EXPECT_TRUE(box(w, "cmbEntidade")->isVisibleTo(w));
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("CMDEntidades")));

    // The other command while it is open: the same window, its mode kept.
    main_->runCommand(QStringLiteral("RecebimentoCondomino"));
    EXPECT_EQ(registry_.openInstance(QStringLiteral("frmRecebimentos")), w);
    EXPECT_EQ(w->modo(), ModoRecebimento::PorFraccao);

    w->close();
    test::settle();
    ReceivingWindow* porPagador = open("RecebimentoCondomino");
    ASSERT_TRUE(porPagador);
    EXPECT_EQ(porPagador->modo(), ModoRecebimento::PorCondomino);
    EXPECT_EQ(porPagador->windowTitle(), QStringLiteral("Recebimentos por condómino"));
    EXPECT_EQ(items(box(porPagador, "cmbOpcao1")),
              (QStringList{QStringLiteral("Hugo Sá"), QStringLiteral("Rita Faria-Lopes"), QStringLiteral("Rui Antigo")}));
    EXPECT_TRUE(test::child<QPushButton>(porPagador, "CMDEntidades")->isVisibleTo(porPagador));
}

TEST_P(ReceivingWindowTest, ATypedCondominiumThatIsNotActiveOrUnknownIsRefusedAndEmptied)
{
    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    struct Case {
        const char* typed;
        const char* message;
    };
    for (const Case& c : {Case{"B", "Este condomínio não está activo!"}, Case{"C", "Este condomínio não está activo!"},
                          Case{"ZZ", "Registo inexistente!"}}) {
        const QStringList seen = test::answering(1, [&] { typeAndEnter(box(w, "cmbOpcao1"), QString::fromLatin1(c.typed)); });
        EXPECT_EQ(seen, QStringList{QString::fromUtf8(c.message)}) << c.typed;
        EXPECT_TRUE(box(w, "cmbOpcao1")->currentText().isEmpty()) << c.typed;
        EXPECT_FALSE(box(w, "cmbOpcao2")->isEnabled()) << c.typed;
    }
    typeAndEnter(box(w, "cmbOpcao1"), QStringLiteral("a"));
    EXPECT_EQ(box(w, "cmbOpcao1")->currentText(), QStringLiteral("A - Jardins"));
    EXPECT_TRUE(box(w, "cmbOpcao2")->isEnabled());
}

TEST_P(ReceivingWindowTest, AFractionsPayersAreOfferedByKeyAndRole)
{
    // Owner and tenant of one name on a second fraction.
    const std::int64_t ana1 = payer(QStringLiteral("Ana Lima"));
    const std::int64_t ana2 = payer(QStringLiteral("Ana Lima"));
    fraction(QStringLiteral("A"), QStringLiteral("   2"), QStringLiteral("1º Dto"), ana1, ana2);
    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    chooseFraction(w, QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_EQ(box(w, "cmbOpcao2")->currentText(), QStringLiteral("1 - R/C Esq"));
    QComboBox* entidade = box(w, "cmbEntidade");
    EXPECT_TRUE(entidade->isEnabled());
    EXPECT_EQ(items(entidade), (QStringList{QStringLiteral("Rita Faria-Lopes - Proprietário"),
                                            QStringLiteral("Hugo Sá - Inquilino"), QStringLiteral("Rui Antigo - Antigo")}));
    // Nothing chosen: every payer's notice of the fraction.
    EXPECT_FALSE(w->escolha().pagador);
    EXPECT_EQ(w->grids()->avisos()->rowCount(), 1);
    const std::int64_t expected[] = {rita, hugo, rui};
    for (int i = 0; i < 3; ++i) {
        pick(entidade, i);
        ASSERT_TRUE(w->escolha().pagador) << i;
        EXPECT_EQ(w->escolha().pagador->codPagador, expected[i]) << i;
    }
    // Rui's notice stays listed for Rui only.
    EXPECT_EQ(w->grids()->avisos()->rowCount(), 1);
    pick(entidade, 0);
    EXPECT_EQ(w->grids()->avisos()->rowCount(), 0);

    typeAndEnter(box(w, "cmbOpcao2"), QStringLiteral("2"));
    test::settle();
    ASSERT_EQ(entidade->count(), 2);
    pick(entidade, 0);
    EXPECT_EQ(w->escolha().pagador->codPagador, ana1);
    EXPECT_EQ(w->escolha().pagador->papel, receivables::PapelPagador::Proprietario);
    pick(entidade, 1);
    EXPECT_EQ(w->escolha().pagador->codPagador, ana2);
    EXPECT_EQ(w->escolha().pagador->papel, receivables::PapelPagador::Inquilino);
}

TEST_P(ReceivingWindowTest, AFractionWithOnePayerChoosesIt)
{
    const std::int64_t eva = payer(QStringLiteral("Eva Reis"), QStringLiteral("4"), QStringLiteral("CGD"), QStringLiteral("77"));
    fraction(QStringLiteral("A"), QStringLiteral("   3"), QStringLiteral("Loja"), eva);
    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    chooseFraction(w, QStringLiteral("A"), QStringLiteral("3"));
    ASSERT_TRUE(w->escolha().pagador);
    EXPECT_EQ(w->escolha().pagador->codPagador, eva);
    // Its usual form, stored as 4, is "Multibanco".
    EXPECT_EQ(box(w, "cmbFormaPag")->currentText(), QStringLiteral("Multibanco"));
    EXPECT_EQ(line(w, "txtBanco")->text(), QStringLiteral("CGD"));
}

TEST_P(ReceivingWindowTest, APayersUsualPaymentDataFillTheFormByMode)
{
    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    chooseFraction(w, QStringLiteral("A"), QStringLiteral("1"));
    QComboBox* entidade = box(w, "cmbEntidade");
    QComboBox* forma = box(w, "cmbFormaPag");
    // Rita pays by transfer from BPI 123.
    pick(entidade, 0);
    EXPECT_EQ(forma->currentText(), QStringLiteral("Transferência"));
    EXPECT_EQ(line(w, "txtBanco")->text(), QStringLiteral("BPI"));
    EXPECT_EQ(line(w, "txtNConta")->text(), QStringLiteral("123"));
    // Hugo pays in cash: per fraction the form is left unchosen.
    pick(entidade, 1);
    EXPECT_EQ(forma->currentIndex(), -1);
    EXPECT_EQ(line(w, "txtBanco")->text(), QStringLiteral("BPI"));

    // Once the cheque reader filled the boxes a payer changes nothing.
    forma->setCurrentIndex(banking::forma::Cheque);
    line(w, "txtBanco")->setText(QStringLiteral("Montepio"));
    w->setLeitorCheques(true);
    pick(entidade, 0);
    EXPECT_EQ(forma->currentIndex(), banking::forma::Cheque);
    EXPECT_EQ(line(w, "txtBanco")->text(), QStringLiteral("Montepio"));
    // "Limpar" clears the flag.
    w->limpar();
    EXPECT_FALSE(w->leitorCheques());

    // Per payer, a payer in cash keeps the form and empties bank and account.
    w->close();
    test::settle();
    ReceivingWindow* p = open("RecebimentoCondomino");
    ASSERT_TRUE(p);
    line(p, "txtBanco")->setText(QStringLiteral("Montepio"));
    line(p, "txtNConta")->setText(QStringLiteral("555"));
    enterText(box(p, "cmbOpcao1"), QStringLiteral("Hugo Sá"));
    test::settle();
    ASSERT_TRUE(p->escolha().pagador);
    EXPECT_EQ(p->escolha().pagador->codPagador, hugo);
    EXPECT_EQ(box(p, "cmbFormaPag")->currentIndex(), banking::forma::Cheque);
    EXPECT_TRUE(line(p, "txtBanco")->text().isEmpty());
    EXPECT_TRUE(line(p, "txtNConta")->text().isEmpty());
}

TEST_P(ReceivingWindowTest, TheMovementsAccountsFollowTheChoiceAndShowTheBalance)
{
    const std::int64_t principal = account(QStringLiteral("Millennium"), QStringLiteral("111"));
    const std::int64_t geral = account(QStringLiteral("Caixa"), QStringLiteral("900"), banking::kTipoContaUsoGeral);
    account(QStringLiteral("Abanca"), QStringLiteral("333")); // linked to nobody
    link(QStringLiteral("A"), principal, true);
    db().exec(QStringLiteral("INSERT INTO contas.TMovimentos (nidConta, Valor, Aplicacao) VALUES (?, ?, 'MR')"),
              {principal, eur("-12,40")});
    test::insertCondominium(db(), test::condominiumRow(QStringLiteral("D"), QStringLiteral("Sem principal")));

    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    QGroupBox* frame = test::child<QGroupBox>(w, "FramePagamento");
    QComboBox* contas = box(w, "cmbBanco");
    QLineEdit* saldo = line(w, "TxSaldoContaBancaria");
    // Opened with a cheque, which does not post: no movement.
    EXPECT_EQ(box(w, "cmbFormaPag")->currentText(), QStringLiteral("Cheque"));
    EXPECT_FALSE(frame->isVisibleTo(w));
    EXPECT_EQ(contas->count(), 3);

    typeAndEnter(box(w, "cmbOpcao1"), QStringLiteral("A"));
    EXPECT_EQ(items(contas), (QStringList{QStringLiteral("Millennium - 111"), QStringLiteral("Caixa - 900")}));
    EXPECT_EQ(contas->currentText(), QStringLiteral("Millennium - 111"));
    EXPECT_EQ(saldo->text(), QStringLiteral("-12,40"));
    EXPECT_EQ(saldo->palette().color(QPalette::Base), QColor(255, 192, 192));

    typeAndEnter(box(w, "cmbOpcao1"), QStringLiteral("D"));
    EXPECT_EQ(items(contas), QStringList{QStringLiteral("Caixa - 900")});
    EXPECT_EQ(contas->currentIndex(), -1);
    EXPECT_EQ(saldo->text(), QStringLiteral("0,00"));
    EXPECT_EQ(saldo->palette().color(QPalette::Base), QColor(255, 255, 192));
    pick(contas, 0);
    EXPECT_EQ(banking::ui::accountOf(contas), geral);
    EXPECT_EQ(saldo->text(), QStringLiteral("0,00"));

    // A transfer posts by itself: the frame shows, the accounts reloaded.
    pick(box(w, "cmbFormaPag"), banking::forma::Transferencia);
    EXPECT_TRUE(frame->isVisibleTo(w));
    EXPECT_EQ(contas->currentIndex(), -1);

    // "Limpar": the lists stay, a cheque and today's date.
    line(w, "txtBanco")->setText(QStringLiteral("BPI"));
    test::cmd(w, "Limpar")->trigger();
    EXPECT_EQ(box(w, "cmbFormaPag")->currentText(), QStringLiteral("Cheque"));
    EXPECT_FALSE(frame->isVisibleTo(w));
    EXPECT_EQ(test::child<lumiro::ui::MaskedBox>(w, "mkbData")->maskedText(), dates::format(QDate::currentDate()));
    EXPECT_EQ(test::child<lumiro::ui::MaskedBox>(w, "mkbDtMov")->maskedText(), dates::format(QDate::currentDate()));
    EXPECT_TRUE(line(w, "txtBanco")->text().isEmpty());
    EXPECT_TRUE(box(w, "cmbOpcao1")->currentText().isEmpty());
    EXPECT_EQ(box(w, "cmbOpcao1")->count(), 2);
    EXPECT_EQ(contas->count(), 1);
    EXPECT_FALSE(box(w, "cmbOpcao2")->isEnabled());
    EXPECT_TRUE(test::child<QCheckBox>(w, "chkImprimir")->isChecked());
}

TEST_P(ReceivingWindowTest, PerPayerTheActiveCondominiumsWhereThePayerOwnsOrRentsOnce)
{
    test::insertCondominium(db(), test::condominiumRow(QStringLiteral("E"), QStringLiteral("Encerrado"), QStringLiteral("3")));
    const std::int64_t eva = payer(QStringLiteral("Eva Reis"));
    fraction(QStringLiteral("A"), QStringLiteral("   5"), QStringLiteral("Loja"), eva);
    fraction(QStringLiteral("A"), QStringLiteral("   6"), QStringLiteral("Cave"), rita, eva);
    fraction(QStringLiteral("E"), QStringLiteral("   1"), QStringLiteral("Sótão"), eva);
    ReceivingWindow* w = open("RecebimentoCondomino");
    ASSERT_TRUE(w);
    typeAndEnter(box(w, "cmbOpcao1"), QStringLiteral("eva reis"));
    test::settle();
    ASSERT_TRUE(w->escolha().pagador);
    EXPECT_EQ(w->escolha().pagador->codPagador, eva);
    EXPECT_EQ(items(box(w, "cmbOpcao2")), QStringList{QStringLiteral("A - Jardins")});
    EXPECT_TRUE(box(w, "cmbOpcao2")->isEnabled());
}

TEST_P(ReceivingWindowTest, ATypedNameThatPayersShareIsChosenInThePayerList)
{
    const std::int64_t ana1 = payer(QStringLiteral("Ana Lima"));
    const std::int64_t ana2 = payer(QStringLiteral("Ana Lima"));
    fraction(QStringLiteral("A"), QStringLiteral("   2"), QStringLiteral("1º Dto"), ana1, ana2);
    notice(QStringLiteral("A"), QStringLiteral("   2"), ana2, "30,00");
    ReceivingWindow* w = open("RecebimentoCondomino");
    ASSERT_TRUE(w);
    QStringList listed;
    test::whenModal<entities::ui::PayerListWindow>([&](entities::ui::PayerListWindow* list) {
        for (int r = 0; r < list->grid()->rowCount(); ++r)
            listed << list->grid()->text(r, 1);
        emit list->grid()->rowActivated(list->grid()->rowOfKey(QString::number(ana2)));
    });
    typeAndEnter(box(w, "cmbOpcao1"), QStringLiteral("Ana Lima"));
    test::settle();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Ana Lima"), QStringLiteral("Ana Lima")}));
    ASSERT_TRUE(w->escolha().pagador);
    EXPECT_EQ(w->escolha().pagador->codPagador, ana2);
    EXPECT_EQ(w->grids()->avisos()->rowCount(), 1);
}

LUMIRO_BOTH_ENGINES(ReceivingWindowTest);
