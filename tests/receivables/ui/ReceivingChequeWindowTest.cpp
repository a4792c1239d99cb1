// The cheque reader typing its code line into the receiving window: the
// bank boxes filled, and while nothing is chosen the payer whose account
// the cheque names, asked for when several payers or fractions fit.
#include "ReceivingWindowFixture.h"

#include "receivables/ui/ChequePayerChooser.h"

#include <QTest>

using namespace lumiro;
using lumiro::receivables::ui::ChequePayerChooser;
using lumiro::receivables::ui::ReceivingWindow;
using lumiro::test::typeAndEnter;

namespace {

// Drives the receiving window as a cheque reader does, by typing a code line into one of its
// boxes, and checks the bank boxes it fills and the payer and fraction it picks. The seed adds the
// bank with short name BTA and gives Rita the line's account, so a plain read finds one payer and
// one fraction. Each test opens a window by its mode name and types with typeLine, which answers
// the message boxes the read raises and returns their texts. It then inspects the boxes or the
// window's escolha. Every test runs for both engines.
const QString kAccount = QStringLiteral("40211355012");
// Typed whole into a box, this line is expected to fill the bank, account and document boxes with
// the values in filled. The account digits in it are kAccount.
const QString kLine = QStringLiteral("00180000<040211355012+00000987123>000+");

class ReceivingChequeWindowTest : public test::receiving::ReceivingWindowTest {
protected:
    void seed() override
    {
        ReceivingWindowTest::seed();
        // Deleting before inserting leaves one row with code 0018, whatever the base seed holds,
        // so the read shows the single short name BTA.
        db().exec(QStringLiteral("DELETE FROM TBancos WHERE Codigo = '0018'"));
        db().exec(QStringLiteral("INSERT INTO TBancos (Codigo, Banco, Sigla) VALUES ('0018', 'Banco Totta', 'BTA')"));
        // At first only Rita holds the account, so the read finds one payer. A test that wants
        // several gives the same account to another payer.
        setAccount(rita, kAccount);
    }
    void setAccount(std::int64_t payer, const QString& account)
    {
        db().exec(QStringLiteral("UPDATE TPagador SET NConta = ? WHERE CodPagador = ?"), {account, payer});
    }
    // The line typed key by key into a box; the message boxes it raises.
    QStringList typeLine(ReceivingWindow* w, const char* box, const QString& text = kLine, int boxes = 1)
    {
        QStringList seen;
        // One empty answer is queued for each message expected. boxes is 0 when the read must
        // raise none, and seen collects the texts shown.
        test::answerMessageBoxes(&seen, QStringList(boxes, QString()));
        QTest::keyClicks(line(w, box), text);
        test::prompter().disarm();
        return seen;
    }
    QStringList bankBoxes(ReceivingWindow* w)
    {
        // The order matches filled: bank short name, account, document number, then the payment
        // form the read selects.
        return {line(w, "txtBanco")->text(), line(w, "txtNConta")->text(), line(w, "txtNDocumento")->text(),
                box(w, "cmbFormaPag")->currentText()};
    }
    const QStringList filled{QStringLiteral("BTA"), kAccount, QStringLiteral("0000987123"), QStringLiteral("Cheque")};
};

} // namespace

TEST_P(ReceivingChequeWindowTest, TheAccountsOnePayerAndFractionFillTheChoiceInEachMode)
{
    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    // One payer and one fraction fit, so the only message says the data was loaded.
    EXPECT_EQ(typeLine(w, "txtNDocumento"), QStringList{QStringLiteral("Dados carregados automaticamente.")});
    EXPECT_EQ(bankBoxes(w), filled);
    // Set by a good read. The last test expects it false after a failed one.
    EXPECT_TRUE(w->leitorCheques());
    EXPECT_EQ(box(w, "cmbOpcao1")->currentText(), QStringLiteral("A - Jardins"));
    EXPECT_EQ(box(w, "cmbOpcao2")->currentText(), QStringLiteral("1 - R/C Esq"));
    ASSERT_TRUE(w->escolha().pagador);
    EXPECT_EQ(w->escolha().pagador->codPagador, rita);
    EXPECT_EQ(box(w, "cmbEntidade")->currentText(), QStringLiteral("Rita Faria-Lopes - Proprietário"));
    // A choice made: a second cheque only changes the bank boxes.
    line(w, "txtBanco")->clear();
    // Hugo now holds the second line's account. The payer staying Rita below shows that a read
    // made after a choice does not look the payer up again.
    setAccount(hugo, QStringLiteral("55555555555"));
    // 0 boxes: no message may be raised this time.
    EXPECT_TRUE(typeLine(w, "txtBanco", QStringLiteral("00180000<055555555555+00000000042>000+"), 0).isEmpty());
    EXPECT_EQ(line(w, "txtNConta")->text(), QStringLiteral("55555555555"));
    EXPECT_EQ(w->escolha().pagador->codPagador, rita);
    w->close();
    test::settle();

    // The per-payer mode fills the same bank boxes and also sets the condominium of the chosen
    // fraction.
    w = open("RecebimentoCondomino");
    ASSERT_TRUE(w);
    EXPECT_EQ(typeLine(w, "txtNConta"), QStringList{QStringLiteral("Dados carregados automaticamente.")});
    EXPECT_EQ(bankBoxes(w), filled);
    ASSERT_TRUE(w->escolha().pagador);
    EXPECT_EQ(w->escolha().pagador->codPagador, rita);
    EXPECT_EQ(w->escolha().condominio, QStringLiteral("A"));
}

TEST_P(ReceivingChequeWindowTest, SeveralPayersOrFractionsAreChosenEachByItsOwnEntry)
{
    // Hugo shares Rita's account and Rita gets a second fraction in the same condominium, so both
    // the payer and the fraction have to be asked.
    setAccount(hugo, kAccount);
    fraction(QStringLiteral("A"), QStringLiteral("   2"), QStringLiteral("R/C Esq"), rita);
    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    QStringList payers;
    QStringList fractions;
    // The fraction chooser opens only after the payer chooser is confirmed, so its handler is
    // armed from inside the outer one.
    test::whenModal<ChequePayerChooser>([&](ChequePayerChooser* d) {
        payers = test::receiving::items(d->list());
        // Then the payer's fractions.
        test::whenModal<ChequePayerChooser>([&](ChequePayerChooser* f) {
            fractions = test::receiving::items(f->list());
            // Confirmed without a choice: warned, the chooser stays.
            test::child<QPushButton>(f, "btnConfirmar")->click();
            EXPECT_TRUE(f->isVisible());
            // Index 1 is the second listed fraction, "   2", which the escolha check below
            // expects.
            f->list()->setCurrentIndex(1);
            test::child<QPushButton>(f, "btnConfirmar")->click();
        });
        // Index 0 is Rita, the first of the payers listed.
        d->list()->setCurrentIndex(0);
        test::child<QPushButton>(d, "btnConfirmar")->click();
    });
    // Two messages: the warning for confirming with nothing chosen, then the load notice.
    EXPECT_EQ(typeLine(w, "txtNConta", kLine, 2),
              (QStringList{QStringLiteral("Registo inválido. Por favor escolha um registo dentro da caixa."),
                           QStringLiteral("Dados carregados automaticamente.")}));
    EXPECT_EQ(payers, (QStringList{QStringLiteral("Rita Faria-Lopes"), QStringLiteral("Hugo Sá")}));
    // Two fractions of one condominium with one name: two entries, each its own.
    EXPECT_EQ(fractions, (QStringList{QStringLiteral("A - Jardins / 1 - R/C Esq"), QStringLiteral("A - Jardins / 2 - R/C Esq")}));
    // The fraction code keeps the padding it has in the seeded row.
    EXPECT_EQ(w->escolha().fraccao, QStringLiteral("   2"));
    ASSERT_TRUE(w->escolha().pagador);
    EXPECT_EQ(w->escolha().pagador->codPagador, rita);
}

TEST_P(ReceivingChequeWindowTest, AnAccountOfNoPayerIsOfferedToThePayerOnSave)
{
    // The budget and the 40,00 notice give the save something to pay. The rights on Pagador let
    // the save change the payer's bank account.
    test::budget2024(db(), QStringLiteral("A"));
    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Pagador"), 1, 1);
    const std::int64_t a40 = notice(QStringLiteral("A"), QStringLiteral("   1"), rita, "40,00", QDate(2024, 1, 5));
    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    const QString other = QStringLiteral("00180000<099999999999+00000000077>000+");
    EXPECT_EQ(typeLine(w, "txtBanco", other),
              QStringList{QStringLiteral("Não encontrado nenhum condómino com esta Conta Bancária associada. Preencha os "
                                         "campos manualmente.")});
    // The unmatched account is kept so the save can offer to associate it.
    EXPECT_TRUE(w->associarConta());
    EXPECT_TRUE(box(w, "cmbOpcao1")->currentText().isEmpty());

    // Rita chosen by hand keeps the cheque's data, and pays by it.
    chooseFraction(w, QStringLiteral("A"), QStringLiteral("1"));
    pick(box(w, "cmbEntidade"), 0);
    // Choosing the payer by hand does not overwrite the account read from the cheque.
    EXPECT_EQ(line(w, "txtNConta")->text(), QStringLiteral("99999999999"));
    typeAndEnter(test::child<lumiro::ui::MaskedBox>(w, "mkbData"), QStringLiteral("10062024"));
    const QRect cell = w->grids()->avisos()->visualRect(w->grids()->avisos()->gridModel()->index(0, 1));
    // Double-clicking column 1 of the first row marks Rita's notice for payment.
    QTest::mouseDClick(w->grids()->avisos()->viewport(), Qt::LeftButton, {}, cell.center());
    QStringList seen;
    // Three Sim answers: seen[0] is not checked, seen[1] is the association question and seen[2]
    // the replacement question.
    test::answerMessageBoxes(&seen, {QStringLiteral("Sim"), QStringLiteral("Sim"), QStringLiteral("Sim")});
    test::cmd(w, "Gravar")->trigger();
    test::prompter().disarm();
    ASSERT_EQ(seen.size(), 3) << seen.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(seen[1], QStringLiteral("A conta não está associada a este condómino. Pretende associa-la?"));
    // Rita already had a bank: replacing it is asked too.
    EXPECT_EQ(seen[2], QStringLiteral("Este condómino já possui uma conta associada. Pretende substituir?"));
    // A zero debit shows that the notice was paid by this receipt.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Debito FROM TAviso WHERE CodAviso = ?"), {a40}).toMoney(), Money());
    const std::optional<db::Row> r =
        db().queryOne(QStringLiteral("SELECT Banco, NConta FROM TPagador WHERE CodPagador = ?"), {rita});
    ASSERT_TRUE(r);
    // The payer's bank becomes the cheque's bank as well as the account.
    EXPECT_EQ(r->text(u"Banco"), QStringLiteral("BTA"));
    EXPECT_EQ(r->text(u"NConta"), QStringLiteral("99999999999"));
    // Cleared once the save has associated the account.
    EXPECT_FALSE(w->associarConta());
}

TEST_P(ReceivingChequeWindowTest, AnUnreadCharacterEmptiesTheBankBoxes)
{
    ReceivingWindow* w = open("RecebimentoCondomino");
    ASSERT_TRUE(w);
    // The pre-filled account shows that a failed read empties boxes that already held text.
    line(w, "txtNConta")->setText(QStringLiteral("123"));
    // The '?' is the unread character the test's name refers to.
    EXPECT_EQ(typeLine(w, "txtBanco", QStringLiteral("00?")), QStringList{QStringLiteral("Passe o cheque pelo leitor novamente.")});
    ASSERT_FALSE(test::prompter().shown().empty());
    EXPECT_EQ(test::prompter().shown().back().title, QStringLiteral("Lumiro"));
    // Only the three text boxes are compared. The payment form is not checked here.
    EXPECT_EQ(bankBoxes(w).mid(0, 3), (QStringList{QString(), QString(), QString()}));
    EXPECT_FALSE(w->leitorCheques());
}

LUMIRO_BOTH_ENGINES(ReceivingChequeWindowTest);
