// The notices ledger as the menu opens it: its filters, totals and the
// marked notices handed to the document print dialog.
#include "ReceivingWindowFixture.h"

#include "receivables/ui/DocumentPrintDialog.h"
#include "receivables/ui/NoticeLedgerWindow.h"

#include "core/ui/ListGrid.h"
#include "core/ui/MarkColumn.h"
#include "support/ReportTest.h"

#include <QAction>
#include <QLabel>

using namespace lumiro;
using lumiro::receivables::ui::DocumentPrintDialog;
using lumiro::receivables::ui::NoticeLedgerWindow;
using lumiro::test::typeAndEnter;

namespace {

class NoticeLedgerWindowTest : public test::receiving::ReceivingWindowTest {
protected:
    void seed() override
    {
        ReceivingWindowTest::seed();
        SetupRow::write(db(), {{QStringLiteral("NViasAvisos"), 1}, {QStringLiteral("AgruparAviso"), false}});
        fraction(QStringLiteral("A"), QStringLiteral("  3B"), QStringLiteral("Loja"), hugo);
        for (const auto& [number, fraccao, debit] : {std::tuple{11, "   1", "40,00"}, std::tuple{12, "  3B", "10,00"},
                                                      std::tuple{13, "  3B", "0"}}) {
            const std::int64_t a = notice(QStringLiteral("A"), QString::fromLatin1(fraccao), rita, debit);
            db().exec(QStringLiteral("UPDATE TAviso SET NAviso = ?, Valor = ? WHERE CodAviso = ?"), {number, test::eur("50"), a});
        }
        test::presenter().reset();
    }
    NoticeLedgerWindow* openLedger()
    {
        lumiro::ui::WindowRequest r;
        r.session = &session();
        r.rights = rights::RightsRow{true, true, true, true};
        auto* w = qobject_cast<NoticeLedgerWindow*>(registry_.openModeless(QStringLiteral("frmAvisos"), r));
        EXPECT_TRUE(w);
        if (w) {
            EXPECT_TRUE(test::activate(w));
        }
        ledger_.reset(w);
        return w;
    }
    static QString label(QWidget* w, const char* name) { return test::child<QLabel>(w, name)->text(); }
    std::unique_ptr<NoticeLedgerWindow> ledger_;
};

} // namespace

TEST_P(NoticeLedgerWindowTest, FiltersTotalsAndTheMarkedNoticesPrinted)
{
    NoticeLedgerWindow* w = openLedger();
    ASSERT_TRUE(w);
    // Nothing asked before a condominium is chosen.
    QStringList seen;
    test::answerMessageBoxes(&seen, {QString(), QString()});
    w->verCommand()->trigger();
    w->imprimirCommand()->trigger();
    test::prompter().disarm();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Por favor seleccione um condomínio!"),
                                 QStringLiteral("Por favor seleccione um condomínio!")}));

    typeAndEnter(box(w, "CmbCondominio"), QStringLiteral("A"));
    test::settle();
    ASSERT_TRUE(w->verCommand()->isEnabled());
    w->verCommand()->trigger();
    // Rui's 5,00 and notices 11 and 12, owing; 13 is paid.
    EXPECT_EQ(w->grid()->rowCount(), 3);
    EXPECT_EQ(label(w, "LBValor"), QStringLiteral("105,00"));
    EXPECT_EQ(label(w, "LBTotDebito"), QStringLiteral("55,00"));
    box(w, "cmbdebito")->setCurrentIndex(1);
    emit box(w, "cmbdebito")->activated(1);
    EXPECT_EQ(w->grid()->rowCount(), 4);

    // A fraction typed as "3b" is the stored "  3B".
    box(w, "cmbFraccao")->setEditText(QStringLiteral("3b"));
    w->verCommand()->trigger();
    EXPECT_EQ(box(w, "cmbFraccao")->currentText(), QStringLiteral("3B - Loja"));
    ASSERT_EQ(w->grid()->rowCount(), 2);
    EXPECT_EQ(label(w, "LBValor"), QStringLiteral("100,00"));
    EXPECT_EQ(label(w, "LBTotDebito"), QStringLiteral("10,00"));

    // Nothing marked: said, no dialog.
    seen.clear();
    test::answerMessageBoxes(&seen, {QString()});
    w->imprimirCommand()->trigger();
    test::prompter().disarm();
    EXPECT_EQ(seen, QStringList{QStringLiteral("Não foi seleccionado nenhum aviso para impressão!")});

    // Both marked: the dialog prints them, in the list's order.
    w->grid()->markColumn()->apply(marks::Command::SelecionarTudo, 0, 0);
    QString caption;
    test::whenModal<DocumentPrintDialog>([&](DocumentPrintDialog* d) {
        caption = d->windowTitle();
        test::child<QPushButton>(d, "btnImprimir")->click();
    });
    w->imprimirCommand()->trigger();
    EXPECT_EQ(caption, QStringLiteral("Imprimir aviso"));
    QStringList printed;
    for (const test::TestPresenter::Report& p : test::presenter().printed())
        printed << p.values.findList(QStringLiteral("avisos"))->front().text(QStringLiteral("NAviso"));
    EXPECT_EQ(printed, (QStringList{QStringLiteral("13"), QStringLiteral("12")}));

    // An unknown fraction is refused and the list left as it was.
    seen.clear();
    box(w, "cmbFraccao")->setEditText(QStringLiteral("77"));
    test::answerMessageBoxes(&seen, {QString()});
    w->verCommand()->trigger();
    test::prompter().disarm();
    EXPECT_EQ(seen, QStringList{QStringLiteral("Registo inexistente!")});
    EXPECT_EQ(w->grid()->rowCount(), 2);
}

LUMIRO_BOTH_ENGINES(NoticeLedgerWindowTest);
