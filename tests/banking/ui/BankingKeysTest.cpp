// The movements register and the movement record driven by keys alone:
// Enter through the filter, where Enter takes the clerk in the record and
// which box keeps the focus after a refusal or a clearing.
#include "banking/Ledger.h"
#include "banking/Movements.h"
#include "banking/Transfer.h"
#include "banking/ui/AccountWindow.h"
#include "banking/ui/MovementWindow.h"
#include "banking/ui/MovementsWindow.h"
#include "banking/ui/TransferWindow.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/MaskedBox.h"
#include "support/Fixtures.h"
#include "support/WidgetTest.h"

#include "MovementsWindowFirm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::banking;
using namespace lumiro::banking::ui;
using lumiro::test::euros;
using lumiro::test::pressIn;

namespace {

class BankingKeysTest : public test::MovementsWindowFirm {
protected:
    void seed() override
    {
        MovementsWindowFirm::seed();
        test::addMovement(db(), contaA, {2024, 3, 5}, euros("12,70"), QStringLiteral("MR"), {}, QStringLiteral("Doze"));
        test::addMovement(db(), contaA, {2024, 3, 7}, euros("13"), QStringLiteral("MR"), {}, QStringLiteral("Treze"));
    }
    // The window active on account A's two movements.
    MovementsWindow* openOnAccountA()
    {
        test::activate(open());
        chooseAccount(contaA);
        return window_.get();
    }
};

} // namespace

// Enter walks the filter from the field to the condition, the value and the
// search button; on the buttons it searches and clears.
TEST_P(BankingKeysTest, EnterThroughTheMovementsFilter)
{
    MovementsWindow* w = openOnAccountA();
    ASSERT_EQ(w->grid()->rowCount(), 2);
    auto* field = test::child<QComboBox>(w, "cmbCampo");
    field->setCurrentIndex(int(MovementFilterField::Descricao));
    EXPECT_EQ(pressIn(field, {}, Qt::Key_Return).focused, QStringLiteral("cmbCondicao"));
    EXPECT_EQ(pressIn(test::child<QComboBox>(w, "cmbCondicao"), {}, Qt::Key_Return).focused, QStringLiteral("txtValor"));
    const test::KeysOutcome typed = pressIn(test::child<QLineEdit>(w, "txtValor"), QStringLiteral("Tre"), Qt::Key_Return);
    EXPECT_EQ(typed.focused, QStringLiteral("cmdProcurar"));
    EXPECT_TRUE(typed.messages.isEmpty());
    EXPECT_EQ(w->grid()->rowCount(), 2);
    pressIn(test::child<QPushButton>(w, "cmdProcurar"), {}, Qt::Key_Return);
    EXPECT_EQ(w->grid()->rowCount(), 1);
    pressIn(test::child<QPushButton>(w, "cmdCancelarProcura"), {}, Qt::Key_Return);
    EXPECT_EQ(w->grid()->rowCount(), 2);
}

TEST_P(BankingKeysTest, TheMovementRecordsKeys)
{
    const struct {
        const char* box;
        const char* typed;
        const char* focused;
        const char* message;
    } cases[] = {
        {"DtMov", "05032024", "DtValor", ""},
        {"DtMov", "31022024", "DtMov", "Por favor insira uma data válida."},
        {"DtValor", "06032024", "Valor", ""},
        {"Valor", "12.5", "OptCredito", ""},
        {"txtDescricao", "Juros", "cmbRubrica", ""},
    };
    MovementsWindow* w = openOnAccountA();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        w->inserir();
        MovementWindow* r = w->record();
        ASSERT_TRUE(r);
        test::activate(r);
        const test::KeysOutcome out = pressIn(test::child<QWidget>(r, c.box), QString::fromUtf8(c.typed), Qt::Key_Return);
        EXPECT_EQ(out.focused, QString::fromLatin1(c.focused));
        EXPECT_EQ(out.messages, *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
        r->close();
        test::settle();
    }
}

// Cleared, a movement made from documents, whose date is fixed, leaves the
// clerk in its value date; a typed one in its date.
TEST_P(BankingKeysTest, ClearingFocusesTheFirstDateThatMayChange)
{
    const std::int64_t recibo = test::addReceipt(db(), QStringLiteral("C1"), {.numero = 42, .valor = euros("100")});
    ASSERT_TRUE(Ledger::geraMovimentoDocumentos(db(), 0, contaA, QStringLiteral("Recibos"), {2024, 3, 9},
                                                {{tipodoc::Recibo, euros("100"), recibo}})
                    .ok);
    MovementsWindow* w = openOnAccountA();
    ASSERT_EQ(w->grid()->rowCount(), 3);
    const struct {
        const char* description;
        const char* focused;
    } cases[] = {{"Recibos", "DtValor"}, {"Doze", "DtMov"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        int row = -1;
        for (int i = 0; i < w->grid()->rowCount(); ++i)
            if (w->grid()->text(i, 4) == QString::fromLatin1(c.description))
                row = i;
        ASSERT_GE(row, 0);
        w->grid()->selectRow(row);
        w->alterar();
        MovementWindow* r = w->record();
        ASSERT_TRUE(r);
        test::activate(r);
        test::child<QLineEdit>(r, "txtDescricao")->setFocus();
        r->button(lumiro::ui::RecordWindow::Clear) ? r->button(lumiro::ui::RecordWindow::Clear)->click()
                                                  : r->command(lumiro::ui::RecordWindow::Clear)->trigger();
        test::settle();
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focused));
        r->close();
        test::settle();
    }
}

// Enter takes the clerk along an account's boxes in the window's order; a
// type that names none is refused and keeps the focus.
TEST_P(BankingKeysTest, TheAccountRecordsEnterOrder)
{
    const struct {
        const char* box;
        const char* typed;
        const char* focused;
        const char* message;
    } cases[] = {
        {"txtBanco", "Banco B", "mkbConta", ""},
        {"mkbConta", "333", "mkbNib", ""},
        {"mkbNib", "", "cmbTipoConta", ""},
        {"cmbTipoConta", "Nenhum tipo", "cmbTipoConta", "Tipo de conta inexistente!"},
        // A part of a type's name: one Enter takes its completion and goes on.
        {"cmbTipoConta", "conta d", "txtTitular", ""},
        {"txtTitular", "Condominio Sol", "mkbDtAbertura", ""},
        {"mkbDtAbertura", "01022024", "txtAgencia", ""},
        {"txtAgencia", "Centro", "txtGestor", ""},
        {"txtGestor", "Rui", "txtMorada", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        AccountWindow a(session(), records::Mode::Insert, {});
        test::activate(&a);
        const test::KeysOutcome out = pressIn(test::child<QWidget>(&a, c.box), QString::fromUtf8(c.typed), Qt::Key_Return);
        EXPECT_EQ(out.focused, QString::fromLatin1(c.focused));
        EXPECT_EQ(out.messages, *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
    }
}

// Enter in a transfer's amount does nothing: it neither moves on nor
// transfers; Backspace in a list clears its choice.
TEST_P(BankingKeysTest, TheTransfersAmountIgnoresEnter)
{
    lumiro::ui::WindowRegistry registry;
    TransferWindow t(session(), &registry);
    test::activate(&t);
    const test::KeysOutcome out = pressIn(test::child<QLineEdit>(&t, "Valor"), QStringLiteral("12.5"), Qt::Key_Return);
    EXPECT_EQ(out.focused, QStringLiteral("Valor"));
    EXPECT_TRUE(out.messages.isEmpty()) << out.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(test::child<QLineEdit>(&t, "Valor")->text(), QStringLiteral("12,5"));
    EXPECT_TRUE(t.isVisible());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentos")).toInt(), 2);
}

LUMIRO_BOTH_ENGINES(BankingKeysTest);
