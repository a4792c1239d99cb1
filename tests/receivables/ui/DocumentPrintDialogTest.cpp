// The document print dialog opened by name, as the registers and record
// windows open it, over a stand-in opener: what it preselects and what it
// prints, in which order.
#include "ReceivingWindowFixture.h"

#include "receivables/DocumentPrinting.h"
#include "receivables/ui/DocumentPrintDialog.h"

#include "support/KeyDriving.h"
#include "support/ReportTest.h"

#include <QTest>

using namespace lumiro;
using lumiro::receivables::ui::DocumentPrintDialog;
using lumiro::test::eur;

namespace {

// Opens DocumentPrintDialog through the registry as a modal child of opener_, drives it from a
// whenModal handler, and reads back what the test presenter printed.
class DocumentPrintDialogTest : public test::receiving::ReceivingWindowTest {
protected:
    using Printed = test::TestPresenter::Report;

    void seed() override
    {
        ReceivingWindowTest::seed();
        // Copies per kind: receipts 2, credits 1, notices 3, with notices grouped; the cases check
        // that preselection follows each setting.
        SetupRow::write(db(), {{QStringLiteral("NViasRecibos"), 2}, {QStringLiteral("NViasCreditos"), 1},
                               {QStringLiteral("NViasAvisos"), 3}, {QStringLiteral("AgruparAviso"), true}});
        // The opener is shown so every dialog has a visible parent, and the presenter starts each
        // case empty.
        opener_.show();
        test::presenter().reset();
    }
    std::int64_t receipt(int number)
    {
        // A receipt of 10 for Rita dated 10 June 2024, with the given number, so the printed
        // copies can be told apart.
        return test::addReceipt(db(), QStringLiteral("A"), {.data = QDate(2024, 6, 10),
                                                            .numero = number,
                                                            .pagador = rita,
                                                            .valor = eur("10"),
                                                            .tipoDoc = QStringLiteral("D")});
    }
    std::int64_t credit(int number)
    {
        // Valor and Credito are both 5, so the credit is unused; its CodCredito is returned.
        return test::RowBuilder(QStringLiteral("TCredito"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("A"))
            .set(QStringLiteral("NCredito"), number)
            .set(QStringLiteral("CodPagador"), rita)
            .set(QStringLiteral("Data"), QDate(2024, 6, 10))
            .set(QStringLiteral("Valor"), eur("5"))
            .set(QStringLiteral("Credito"), eur("5"))
            .insert(db(), QStringLiteral("CodCredito"));
    }
    // Opens the dialog for `request`; `act` drives it while it is shown.
    void openDialog(const windows::ImpDoc& request, std::function<void(DocumentPrintDialog*)> act)
    {
        // The handler is set before openModal, which blocks while the dialog is shown.
        test::whenModal<DocumentPrintDialog>(std::move(act));
        lumiro::ui::WindowRequest r;
        r.session = &session();
        r.parent = &opener_;
        r.arguments = request;
        // The dialog is opened by the name ImpDoc gives, with the request as its arguments and
        // opener_ as its parent.
        registry_.openModal(windows::ImpDoc::name(), r);
    }
    // Opens the dialog, picks the copies item `item` (none: as preselected)
    // and prints; returns the copies printed.
    std::vector<Printed> print(const windows::ImpDoc& request, const char* item = nullptr)
    {
        // Cleared first, so only this dialog's copies are returned.
        test::presenter().reset();
        openDialog(request, [item](DocumentPrintDialog* d) {
            if (item)
                box(d, "cmbNVias")->setCurrentText(QString::fromLatin1(item));
            test::child<QPushButton>(d, "btnImprimir")->click();
        });
        return test::presenter().printed();
    }
    // Each copy as "<number> <copy>" ("NRecibo", "NCredito" or the notices'
    // numbers joined by "+").
    static QStringList shortly(const std::vector<Printed>& copies, const QString& key)
    {
        // Receipts and credits read their number from key; with an empty key a notice copy joins
        // the NAviso of its "avisos" list, so four grouped notices give "1+2+3+4 Original".
        QStringList out;
        for (const Printed& p : copies) {
            QString number = p.values.text(key);
            // Both conditions are needed; an empty key without a list leaves the number empty.
            if (const auto* avisos = p.values.findList(QStringLiteral("avisos")); avisos && key.isEmpty()) {
                QStringList ns;
                for (const report::Values& a : *avisos)
                    ns << a.text(QStringLiteral("NAviso"));
                number = ns.join(QLatin1Char('+'));
            }
            out << number + QLatin1Char(' ') + p.values.text(QStringLiteral("nomeVia"));
        }
        return out;
    }

    QWidget opener_;
};

} // namespace

TEST_P(DocumentPrintDialogTest, ReceiptsAndCreditsEachWithItsCopiesTogether)
{
    const std::int64_t r1 = receipt(1);
    const std::int64_t r2 = receipt(2);
    // With item "2" each receipt prints both its copies before the next receipt starts.
    EXPECT_EQ(shortly(print({6, {r1, r2}, QString()}, "2"), QStringLiteral("NRecibo")),
              (QStringList{QStringLiteral("1 Original"), QStringLiteral("1 Duplicado"), QStringLiteral("2 Original"),
                           QStringLiteral("2 Duplicado")}));
    // A receipt deleted meanwhile: said, and the printing ends there.
    QStringList seen;
    test::answerMessageBoxes(&seen, {QString()});
    // r2 + 100 matches no receipt: after r1's single copy the refusal is answered and r2, listed
    // after it, is never printed.
    EXPECT_EQ(shortly(print({6, {r1, r2 + 100, r2}, QString()}, "1"), QStringLiteral("NRecibo")),
              QStringList{QStringLiteral("1 Original")});
    test::prompter().disarm();
    EXPECT_EQ(seen, QStringList{QStringLiteral("Recibo inexistente!")});
    const std::int64_t c4 = credit(4);
    const std::int64_t c5 = credit(5);
    // The credits' own setting preselects one copy.
    const std::vector<Printed> credits = print({5, {c5, c4}, QString()});
    EXPECT_EQ(shortly(credits, QStringLiteral("NCredito")), (QStringList{QStringLiteral("5 Original"), QStringLiteral("4 Original")}));
    for (const Printed& p : credits)
        EXPECT_EQ(p.number, 44);
}

TEST_P(DocumentPrintDialogTest, NoticesGroupedEachCopyHoldsThemAllElseEveryFirstCopyFirst)
{
    std::vector<std::int64_t> keys;
    for (int n = 1; n <= 4; ++n) {
        keys.push_back(notice(QStringLiteral("A"), QStringLiteral("   1"), rita, "10,00"));
        // NAviso is set to 1 to 4 so the printed order can be checked.
        db().exec(QStringLiteral("UPDATE TAviso SET NAviso = ? WHERE CodAviso = ?"), {n, keys.back()});
    }
    const std::vector<Printed> grouped = print({4, keys, QStringLiteral("A")});
    EXPECT_EQ(shortly(grouped, QString()), (QStringList{QStringLiteral("1+2+3+4 Original"), QStringLiteral("1+2+3+4 Duplicado"),
                                                        QStringLiteral("1+2+3+4 Triplicado")}));

    // Ungrouped, 4 notices times 3 copies give 12: all four originals first, so index 4 is "1
    // Duplicado" and index 11 is "4 Triplicado".
    SetupRow::write(db(), {{QStringLiteral("AgruparAviso"), false}});
    const QStringList single = shortly(print({4, keys, QStringLiteral("A")}), QString());
    ASSERT_EQ(single.size(), 12);
    EXPECT_EQ(single.mid(0, 4), (QStringList{QStringLiteral("1 Original"), QStringLiteral("2 Original"),
                                             QStringLiteral("3 Original"), QStringLiteral("4 Original")}));
    EXPECT_EQ(single[4], QStringLiteral("1 Duplicado"));
    EXPECT_EQ(single[11], QStringLiteral("4 Triplicado"));
}

TEST_P(DocumentPrintDialogTest, ThePreselectedCopiesItemAndNothingPrintedForNoneOrZero)
{
    const std::int64_t r1 = receipt(1);
    struct Case {
        db::Value setting;
        QString preselected;
    };
    // A missing setting preselects "1", 0 preselects nothing, and 4 preselects "4"; the items are
    // always 1 to 4, then 0.
    for (const Case& c : {Case{db::Value(), QStringLiteral("1")}, Case{0, QString()}, Case{4, QStringLiteral("4")}}) {
        SetupRow::write(db(), {{QStringLiteral("NViasRecibos"), c.setting}});
        QString shown;
        QString caption;
        QStringList items;
        test::presenter().reset();
        openDialog({2, {r1}, QString()}, [&](DocumentPrintDialog* d) {
            shown = box(d, "cmbNVias")->currentText();
            caption = d->windowTitle();
            items = test::receiving::items(box(d, "cmbNVias"));
            test::child<QPushButton>(d, "btnImprimir")->click();
        });
        EXPECT_EQ(shown, c.preselected);
        EXPECT_EQ(caption, QStringLiteral("Imprimir recibo"));
        EXPECT_EQ(items, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                      QStringLiteral("0")}));
        // An empty preselection prints nothing; otherwise its number of copies is printed.
        EXPECT_EQ(test::presenter().printed().size(), std::size_t(c.preselected.isEmpty() ? 0 : c.preselected.toInt()));
    }
    // The item "0" closes without printing; so does "Sair".
    SetupRow::write(db(), {{QStringLiteral("NViasRecibos"), 2}});
    // Picking "0" prints nothing, and "Sair" closes the dialog without printing.
    EXPECT_TRUE(print({2, {r1}, QString()}, "0").empty());
    bool closed = false;
    openDialog({2, {r1}, QString()}, [&](DocumentPrintDialog* d) {
        test::child<QPushButton>(d, "btnSair")->click();
        closed = !d->isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(test::presenter().printed().empty());
}

// Printed by the keys alone: the message typed, Tab to "Imprimir", Enter
// presses it as a click does.
TEST_P(DocumentPrintDialogTest, EnterOnTheFocusedImprimirPrints)
{
    const std::int64_t r1 = receipt(1);
    test::presenter().reset();
    openDialog({2, {r1}, QString()}, [](DocumentPrintDialog* d) {
        // Tab reaches Imprimir and Enter prints with no message; the dialog is rejected if still
        // visible so the modal never stays open.
        EXPECT_TRUE(test::pressKeys(line(d, "txtMensagem"), QStringLiteral("Obrigado\t\n")).isEmpty());
        // Closed without printing when Enter did nothing.
        if (d->isVisible())
            d->reject();
    });
    // The receipts' setting of 2 gives two copies.
    EXPECT_EQ(test::presenter().printed().size(), 2u);
}

TEST_P(DocumentPrintDialogTest, AnApostropheIsRefusedAndTheMessagePrintsOnEveryCopy)
{
    const std::int64_t r1 = receipt(1);
    QStringList seen;
    test::presenter().reset();
    openDialog({2, {r1}, QString()}, [&](DocumentPrintDialog* d) {
        QLineEdit* message = line(d, "txtMensagem");
        // The dialog is made active and the message box focused so the key clicks reach it.
        QApplication::setActiveWindow(d);
        message->setFocus();
        // Armed before typing, since the refusal is shown during keyClicks; the apostrophe is
        // dropped and the rest kept.
        test::answerMessageBoxes(&seen, {QString()});
        QTest::keyClicks(message, QStringLiteral("d'Abril"));
        test::prompter().disarm();
        EXPECT_EQ(message->text(), QStringLiteral("dAbril"));
        test::child<QPushButton>(d, "btnImprimir")->click();
    });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Carácter inválido")});
    const std::vector<Printed>& copies = test::presenter().printed();
    ASSERT_EQ(copies.size(), 2u);
    // Each of the two copies carries the message without the apostrophe.
    for (const Printed& p : copies)
        EXPECT_TRUE(p.text.contains(QStringLiteral("Mensagem:dAbril"))) << p.text.toStdString();
}

// Instantiates each TEST_P of this suite once per database engine.
LUMIRO_BOTH_ENGINES(DocumentPrintDialogTest);
