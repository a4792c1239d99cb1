// What the receiving window's save asks around the receipt: the credit note
// of an over-payment in its own window, and the fraction taken out of
// litigation once nothing is owed on it.
#include "ReceivingWindowFixture.h"

#include "receivables/ui/CreditNoteDialog.h"
#include "support/KeyDriving.h"

#include <QTest>

using namespace lumiro;
using lumiro::receivables::ui::CreditNoteDialog;
using lumiro::receivables::ui::ReceivingWindow;
using lumiro::test::eur;
using lumiro::test::typeAndEnter;

namespace {

// Tests the questions the receiving window's save asks after it records a receipt: whether to make
// a credit note for the change of an over-payment, which is handled in a CreditNoteDialog, and
// whether to take a fraction out of litigation once nothing is owed on it. The seed adds a 2024
// budget, clears the RN setup flag and records one 40,00 notice for Rita's fraction. payFirst
// dates the receipt, picks cash, marks the first listed notice and sets the amount. The dialogs
// are modal and open inside the save, so each test arms whenModal and answerMessageBoxes before it
// triggers Gravar, then checks the recorded messages and rows.
class ReceivingCreditWindowTest : public test::receiving::ReceivingWindowTest {
protected:
    void seed() override
    {
        ReceivingWindowTest::seed();
        test::budget2024(db(), QStringLiteral("A"));
        // Cash posts nothing by itself here.
        SetupRow::write(db(), {{QStringLiteral("RN"), false}});
        a40 = notice(QStringLiteral("A"), QStringLiteral("   1"), rita, "40,00", QDate(2024, 1, 5));
    }
    static void doubleClick(lumiro::ui::DataGrid* grid, int row)
    {
        // Column 1 of the given row is used because a double-click there marks the notice.
        const QRect cell = grid->visualRect(grid->gridModel()->index(row, 1));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // The date, the first notice listed marked, the amount paid in cash.
    void payFirst(ReceivingWindow* w, const QString& amount, const QString& date = QStringLiteral("09062024"))
    {
        typeAndEnter(test::child<lumiro::ui::MaskedBox>(w, "mkbData"), date);
        pick(box(w, "cmbFormaPag"), banking::forma::Numerario);
        doubleClick(w->grids()->avisos(), 0);
        // An amount above the 40,00 owed makes the save offer a credit note for the change.
        line(w, "mkbValorPagar")->setText(amount);
    }
    // Reads the single value of a count query as an int.
    int count(const char* sql) { return db().scalar(QString::fromLatin1(sql)).toInt(); }
    // Set by seed. The tests read the notice's debit through it.
    std::int64_t a40 = 0;
};

} // namespace

TEST_P(ReceivingCreditWindowTest, PerFractionTheNoteIsProposedChangedAndKeptInTheCondominiumsDateOrder)
{
    // With SeqDtRecibo on, a note dated before the condominium's last note is refused, as seen[2]
    // below shows.
    SetupRow::write(db(), {{QStringLiteral("SeqDtRecibo"), true}});
    // The condominium's last credit note: number 3 of 10-06-2024.
    test::RowBuilder(QStringLiteral("TCredito"))
        .set(QStringLiteral("CodCondominio"), QStringLiteral("A"))
        .set(QStringLiteral("NCredito"), 3)
        .set(QStringLiteral("Data"), QDate(2024, 6, 10))
        .insert(db(), QStringLiteral("CodCredito"));
    // The counter starts at 3, so the new note must be number 4, which is the row queried below.
    db().exec(QStringLiteral("UPDATE TContador SET NCredito = 3 WHERE CodCondominio = 'A'"));
    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    chooseFraction(w, QStringLiteral("A"), QStringLiteral("1"));
    pick(box(w, "cmbEntidade"), 0);
    // 55 paid on 40 owed leaves 15,00 of change, the amount in the question and in the proposed
    // value.
    payFirst(w, QStringLiteral("55"));

    QStringList seen;
    QStringList proposed;
    bool stayedOnTheDate = false;
    test::whenModal<CreditNoteDialog>([&](CreditNoteDialog* d) {
        // Texts are collected in this order to match the expected proposed list.
        for (const char* name : {"txtCondominio", "cmbPagador", "mkbData", "txtValor", "txtBanco", "txtNCredito"})
            proposed << test::child<QLineEdit>(d, name)->text();
        proposed << box(d, "cmbFraccao")->currentText() << box(d, "cmbFormaPag")->currentText();
        // In the per-fraction mode the fraction is fixed to the one being paid.
        EXPECT_FALSE(box(d, "cmbFraccao")->isEnabled());
        // 10 replaces the proposed 15,00, and the saved note must keep the edited amount.
        line(d, "txtValor")->setText(QStringLiteral("10"));
        // Dated before the last note: warned, the window stays on the date.
        test::answerMessageBoxes(&seen, {QString()});
        test::child<QPushButton>(d, "btnGravar")->click();
        // True only if the refused save leaves the dialog open and makes no note.
        stayedOnTheDate = d->isVisible() && !d->nota();
        // A date equal to the last note's date is accepted.
        test::child<lumiro::ui::MaskedBox>(d, "mkbData")->setMaskedText(QStringLiteral("10-06-2024"));
        test::child<QPushButton>(d, "btnGravar")->click();
    });
    // No tax number: go on; then the change and the note.
    test::answerMessageBoxes(&seen, {QStringLiteral("Sim"), QStringLiteral("Sim")});
    test::cmd(w, "Gravar")->trigger();
    test::prompter().disarm();

    ASSERT_EQ(seen.size(), 3) << seen.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(seen[1], QStringLiteral("Troco : 15,00 €\n\nCriar nota de crédito?"));
    EXPECT_EQ(seen[2], QStringLiteral("Data do crédito inválida: inferior à data do crédito anterior!"));
    EXPECT_TRUE(stayedOnTheDate);
    EXPECT_EQ(proposed, (QStringList{QStringLiteral("A - Jardins"), QStringLiteral("Rita Faria-Lopes"),
                                     QStringLiteral("09-06-2024"), QStringLiteral("15,00"), QStringLiteral("BPI"), QString(),
                                     QStringLiteral("1 - R/C Esq"), QStringLiteral("Numerário")}));
    ASSERT_EQ(count("SELECT COUNT(*) FROM TRecibo"), 1);
    const std::optional<db::Row> note =
        db().queryOne(QStringLiteral("SELECT * FROM TCredito WHERE NCredito = 4"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->money(u"Valor"), eur("10"));
    // Credito starts equal to Valor, at 10,00.
    EXPECT_EQ(note->money(u"Credito"), eur("10"));
    EXPECT_EQ(note->date(u"Data"), QDate(2024, 6, 10));
    EXPECT_EQ(note->text(u"CodFraccao"), QStringLiteral("   1"));
    EXPECT_EQ(note->integer(u"CodPagador"), rita);
    // The note is linked to the receipt that produced the change.
    EXPECT_EQ(note->integer(u"NRecibo"), db().scalar(QStringLiteral("SELECT NRecibo FROM TRecibo")).toInt());
    // The receipt records the 40,00 of the notice, not the 55 handed over.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Valor FROM TRecibo")).toMoney(), eur("40"));
}

// The note saved by the keys alone: Tab from the description to "Gravar",
// Enter presses it as a click does.
TEST_P(ReceivingCreditWindowTest, EnterOnTheFocusedGravarSavesTheNote)
{
    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    chooseFraction(w, QStringLiteral("A"), QStringLiteral("1"));
    pick(box(w, "cmbEntidade"), 0);
    payFirst(w, QStringLiteral("55"));

    bool savedByEnter = false;
    test::whenModal<CreditNoteDialog>([&](CreditNoteDialog* d) {
        // Tab moves the focus from the description to Gravar and Enter presses it. No message is
        // expected.
        EXPECT_TRUE(test::pressKeys(line(d, "txtDescricao"), QStringLiteral("Troco\t\n")).isEmpty());
        savedByEnter = !d->isVisible() && d->nota();
        // Left without the note when Enter did nothing.
        test::answerMessageBoxes(nullptr, {QStringLiteral("Sim")});
        if (d->isVisible())
            d->reject();
    });
    // No tax number: go on; then the change and the note.
    test::answerMessageBoxes(nullptr, {QStringLiteral("Sim"), QStringLiteral("Sim")});
    test::cmd(w, "Gravar")->trigger();
    test::prompter().disarm();
    EXPECT_TRUE(savedByEnter);
    // The description typed before Tab is saved with the note.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Descricao FROM TCredito")).toText(), QStringLiteral("Troco"));
}

TEST_P(ReceivingCreditWindowTest, PerPayerTheNoteNeedsOneOfThePayersFractionsAndMayBeLeftOut)
{
    // Rita gets a second fraction and Hugo gets one, so the list offered must hold only Rita's two
    // fractions.
    fraction(QStringLiteral("A"), QStringLiteral("   2"), QStringLiteral("1 Dto"), rita);
    fraction(QStringLiteral("A"), QStringLiteral("   3"), QStringLiteral("2 Dto"), hugo);
    ReceivingWindow* w = open("RecebimentoCondomino");
    ASSERT_TRUE(w);
    // The per-payer mode is chosen payer first, then condominium. Each settle lets the window
    // reload before the next box.
    typeAndEnter(box(w, "cmbOpcao1"), QStringLiteral("Rita Faria-Lopes"));
    test::settle();
    typeAndEnter(box(w, "cmbOpcao2"), QStringLiteral("A"));
    test::settle();
    // 50 on 40 owed leaves 10,00 of change, so the note dialog opens.
    payFirst(w, QStringLiteral("50"));

    QStringList seen;
    QStringList offered;
    bool stayed = false;
    test::whenModal<CreditNoteDialog>([&](CreditNoteDialog* d) {
        offered = test::receiving::items(box(d, "cmbFraccao"));
        EXPECT_TRUE(box(d, "cmbFraccao")->isEnabled());
        // No fraction: refused. Leaving: asked, "Não" stays, "Sim" goes.
        test::answerMessageBoxes(&seen, {QString(), QStringLiteral("Não"), QStringLiteral("Sim")});
        test::child<QPushButton>(d, "btnGravar")->click();
        test::child<QPushButton>(d, "btnSair")->click();
        stayed = d->isVisible();
        test::child<QPushButton>(d, "btnSair")->click();
    });
    test::answerMessageBoxes(&seen, {QStringLiteral("Sim"), QStringLiteral("Sim")});
    test::cmd(w, "Gravar")->trigger();
    test::prompter().disarm();

    EXPECT_EQ(offered, (QStringList{QStringLiteral("1 - R/C Esq"), QStringLiteral("2 - 1 Dto")}));
    // The five messages are the tax number, the change, the refusal and the two leave questions.
    ASSERT_EQ(seen.size(), 5) << seen.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(seen[2], QStringLiteral("Fracção é de preenchimento obrigatório."));
    EXPECT_EQ(seen[3], QStringLiteral("Sair sem gravar o crédito?"));
    EXPECT_TRUE(stayed);
    // The receipt stands without its note.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TRecibo"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TCredito"), 0);
    // Leaving the note out does not undo the payment of the notice.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Debito FROM TAviso WHERE CodAviso = ?"), {a40}).toMoney(), Money());
}

TEST_P(ReceivingCreditWindowTest, TheFractionLeavesLitigationOnlyOnceNobodyOwesOnIt)
{
    // The fraction is put in litigation with a start date and state 2.
    db().exec(QStringLiteral("UPDATE TFraccao SET DtInicioContenc = ?, CodEstadoContenc = 2 "
                             "WHERE CodCondominio = 'A' AND CodFraccao = '   1'"),
              {QDate(2023, 5, 1)});
    const auto inLitigation = [this] {
        return !db().scalar(QStringLiteral("SELECT DtInicioContenc FROM TFraccao WHERE CodFraccao = '   1'")).isNull();
    };
    // The Fraccao rights let the save lift the litigation.
    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Fraccao"), 1, 1);
    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    chooseFraction(w, QStringLiteral("A"), QStringLiteral("1"));

    // Rita pays all she owes; Rui still owes 5,00 on the fraction.
    pick(box(w, "cmbEntidade"), 0);
    payFirst(w, QStringLiteral("40"));
    QStringList seen;
    test::answerMessageBoxes(&seen, {QStringLiteral("Sim"), QStringLiteral("Sim")});
    test::cmd(w, "Gravar")->trigger();
    test::prompter().disarm();
    // Only the tax-number question appears. The second Sim goes unused.
    EXPECT_EQ(seen.size(), 1) << seen.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(inLitigation());

    // Rui pays his: asked, and Yes lifts it.
    pick(box(w, "cmbEntidade"), 2);
    ASSERT_EQ(w->escolha().pagador->codPagador, rui);
    payFirst(w, QStringLiteral("5"));
    seen.clear();
    test::answerMessageBoxes(&seen, {QStringLiteral("Sim"), QStringLiteral("Sim"), QStringLiteral("Sim")});
    test::cmd(w, "Gravar")->trigger();
    test::prompter().disarm();
    // The third Sim goes unused. seen[1] is the litigation question.
    ASSERT_EQ(seen.size(), 2) << seen.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(seen[1], QStringLiteral("A fracção '1' está em contencioso. Deseja retirá-la desse modo?"));
    EXPECT_FALSE(inLitigation());
    // Lifting the litigation also resets the state code to 0, not only the start date.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CodEstadoContenc FROM TFraccao WHERE CodFraccao = '   1'")).toInt(), 0);
}

LUMIRO_BOTH_ENGINES(ReceivingCreditWindowTest);
