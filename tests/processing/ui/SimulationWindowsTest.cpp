/*
 * Drives the periodic and one-off simulation windows through their widgets, and prints both
 * simulation reports by number to PDF to check their lines. Each case runs on a database seeded
 * with the simulation condominium and the simulation reports registered. The fixture holds the
 * windows it opens so TearDown can destroy them. Message boxes are read back through answering,
 * and previews through the test presenter. The cases check that a periodic simulation and its
 * print write no rows, and that a condominium that is not active is refused before any grid is
 * filled.
 */
#include "processing/SimulationFixtures.h"
#include "processing/SimulationReports.h"
#include "processing/ui/ProcessingWindows.h"
#include "processing/ui/SimulationWindows.h"

#include "core/TextIds.h"
#include "core/WindowArguments.h"
#include "core/Texts.h"
#include "core/ui/DataGrid.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/ReportPresenter.h"
#include "support/ReportTest.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace lumiro;
using namespace lumiro::processing;
using namespace lumiro::processing::ui;
using namespace lumiro::test::processing;
using lumiro::test::answering;
using lumiro::test::child;
using lumiro::test::typeAndEnter;

namespace {

using Preview = test::TestPresenter::Report;

// The only preview shown.
const Preview& onlyPreview()
{
    // The static empty Preview lets this return a reference even when the expectation fails, so
    // callers read empty fields instead of indexing an empty list.
    static const Preview none;
    const auto& previews = test::presenter().previews();
    EXPECT_EQ(previews.size(), 1u);
    return previews.empty() ? none : previews.front();
}

class SimulationWindowsTest : public test::EngineTest {
protected:
    // Seeding fills the database with the simulation condominium and registers the simulation
    // reports that imprimir and printed look up.
    void seed() override
    {
        simulationCondominium(db());
        registerSimulationReports(reports());
    }
    void TearDown() override
    {
        // Both windows are destroyed here so no window outlives its case, whether the case opened
        // one, both or none.
        periodic_.reset();
        oneOff_.reset();
    }

    template <typename W>
    void activate(W* w)
    {
        EXPECT_TRUE(test::activate(w));
    }
    // Reads the first `columns` cells of row r as displayed text, so comparisons see the grid's
    // own formatting, such as "120,1" rather than "120,10".
    QStringList row(lumiro::ui::DataGrid* grid, int r, int columns)
    {
        QStringList out;
        for (int c = 0; c < columns; ++c)
            out << grid->text(r, c);
        return out;
    }
    // Rows written to the main database by anything the test did.
    std::int64_t writtenRows()
    {
        // Four tables are summed, so an insert into any one of them changes the result; comparing
        // before and after a step shows whether it wrote anything.
        return db().scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM TProcessamento) + (SELECT COUNT(*) FROM TAviso) + "
                                          "(SELECT COUNT(*) FROM TOrcFraccao) + (SELECT COUNT(*) FROM TFraccao)"))
            .toInt();
    }
    // A report asked for by number as the command line asks for it, written
    // to PDF: its lines.
    QStringList printed(int number, const QStringList& options)
    {
        // Options such as "periodo=2025" are parsed as on the command line, and the fixed
        // timestamp keeps the output independent of when the test runs.
        const report::BuiltReport built =
            reports().buildFromArguments(number, db(), options, {0, QString(), QDateTime(QDate(2025, 3, 5), QTime(9, 30))});
        // The temporary directory lives until this function returns, so the PDF is still there
        // when its text is extracted.
        const QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("simulacao.pdf"));
        lumiro::ui::report::reportPresenter().writePdf(session(), {number, QString(), built}, pdf);
        // SkipEmptyParts drops blank lines, so the tests can match whole report lines with
        // contains.
        return test::pdfText(pdf).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    std::unique_ptr<PeriodicSimulationWindow> periodic_;
    std::unique_ptr<OneOffSimulationWindow> oneOff_;
};
LUMIRO_BOTH_ENGINES(SimulationWindowsTest);

} // namespace

TEST_P(SimulationWindowsTest, ThePeriodicSimulationFromTheBudgetWindowsArguments)
{
    // The window is built through the registry by its form name and SimulacaoProc arguments; the
    // static_cast relies on that name creating a PeriodicSimulationWindow.
    lumiro::ui::WindowRegistry registry;
    registerWindows(registry);
    lumiro::ui::WindowRequest request{&session(), nullptr, QString(),
                                      windows::SimulacaoProc{QStringLiteral("C001 - Edifício Sol"), QStringLiteral("2024")},
                                      std::nullopt};
    periodic_.reset(static_cast<PeriodicSimulationWindow*>(registry.create(QStringLiteral("frmSimulacaoProc"), request)));
    ASSERT_TRUE(periodic_);
    activate(periodic_.get());
    PeriodicSimulationWindow* w = periodic_.get();
    auto* combo = child<QComboBox>(w, "cmbCondominio");
    auto* periodo = child<lumiro::ui::MaskedBox>(w, "mkbPeriodo");
    EXPECT_EQ(combo->currentText(), QStringLiteral("C001 - Edifício Sol"));
    EXPECT_EQ(periodo->maskedText(), QStringLiteral("2024"));
    // Before confirming, only Confirmar is enabled; Imprimir needs a computed grid.
    EXPECT_TRUE(w->command(PeriodicSimulationWindow::Confirmar)->isEnabled());
    EXPECT_FALSE(w->command(PeriodicSimulationWindow::Imprimir)->isEnabled());

    // Leaving the combo puts the condominium's current exercise back.
    combo->setFocus();
    // No message box is expected; leaving the combo replaces the passed period 2024 with the
    // condominium's current exercise 2025.
    answering(0, [&] { QTest::keyClick(combo, Qt::Key_Return); });
    EXPECT_EQ(periodo->maskedText(), QStringLiteral("2025"));
    // Backspace or "." in the combo clears the choice.
    for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Period}) {
        combo->setCurrentIndex(0);
        // This guard proves a choice existed, so the -1 after the key really shows it was cleared.
        ASSERT_GE(combo->currentIndex(), 0);
        QTest::keyClick(combo, key);
        EXPECT_EQ(combo->currentIndex(), -1);
        EXPECT_TRUE(combo->currentText().isEmpty());
    }
    combo->setCurrentText(QStringLiteral("C001 - Edifício Sol"));
    // 1979 is refused with one message; 2025 then goes through without any.
    EXPECT_EQ(answering(1, [&] { typeAndEnter(periodo, QStringLiteral("1979")); }), QStringList{texto(txt::PeriodoInvalido)});
    answering(0, [&] { typeAndEnter(periodo, QStringLiteral("2025")); });

    // Confirming with the instalment boxes still empty raises a single message and fills no grid.
    EXPECT_EQ(answering(1, [w] { w->confirmar(); }), QStringList{texto(txt::PeriodoENDePagamentosSao)});
    // Twelve budget instalments, zero reserve instalments and two insurance instalments.
    child<lumiro::ui::MaskedBox>(w, "mkbOrc")->setMaskedText(QStringLiteral("12"));
    child<lumiro::ui::MaskedBox>(w, "mkbFR")->setMaskedText(QStringLiteral("00"));
    child<lumiro::ui::MaskedBox>(w, "mkbSeg")->setMaskedText(QStringLiteral("02"));
    const std::int64_t before = writtenRows();
    answering(0, [w] { w->confirmar(); });
    lumiro::ui::DataGrid* grid = w->grid();
    ASSERT_EQ(grid->rowCount(), 3);
    // Worked row: 1200 + 120,1 + 61,01 = 1381,11; 1200 / 12 = 100; the reserve column is blank
    // with 00 instalments; 61,01 / 2 ≈ 30,5; and 100 + 30,5 = 130,5 in column 9.
    EXPECT_EQ(row(grid, 0, 10), (QStringList{QStringLiteral("Geral"), QStringLiteral("2 - 2º Esq."), QStringLiteral("1200"),
                                             QStringLiteral("120,1"), QStringLiteral("61,01"), QStringLiteral("1381,11"),
                                             QStringLiteral("100"), QString(), QStringLiteral("30,5"), QStringLiteral("130,5")}));
    // Confirming locks the inputs: Confirmar and the combo stay disabled and Imprimir is enabled
    // until limpar.
    EXPECT_FALSE(w->command(PeriodicSimulationWindow::Confirmar)->isEnabled());
    EXPECT_TRUE(w->command(PeriodicSimulationWindow::Imprimir)->isEnabled());
    EXPECT_FALSE(combo->isEnabled());

    EXPECT_FALSE(grid->isColumnHidden(9));
    // Check1 shows column 9; unchecking it also keeps the per-instalment total out of the print,
    // as temTotal and the missing "130,50" below show.
    child<QCheckBox>(w, "Check1")->setChecked(false);
    EXPECT_TRUE(grid->isColumnHidden(9));

    w->imprimir();
    const Preview& preview = onlyPreview();
    EXPECT_EQ(preview.caption, QStringLiteral("Simulação de processamento periódico"));
    EXPECT_EQ(preview.title(), QStringLiteral("Simulação de processamento periódico"));
    EXPECT_FALSE(preview.values.flag(QStringLiteral("temTotal")));
    EXPECT_TRUE(preview.text.contains(QStringLiteral("2 - 2º Esq."))) << preview.text.toStdString();
    // The print uses a thousands separator and two decimals, unlike the grid's "1381,11".
    EXPECT_TRUE(preview.text.contains(QStringLiteral("1.381,11"))) << preview.text.toStdString();
    EXPECT_FALSE(preview.text.contains(QStringLiteral("130,50"))) << "the total per instalment is left out";
    EXPECT_EQ(writtenRows(), before) << "a simulation writes nothing";

    // limpar empties the grid, unlocks the combo and resets the period to its blank mask.
    w->limpar();
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_EQ(periodo->maskedText(), QStringLiteral("____"));
}

TEST_P(SimulationWindowsTest, TheOneOffSimulationSpreadsWhatIsTyped)
{
    // Built directly, without registry arguments, so it opens with the default title and value 0.
    oneOff_ = std::make_unique<OneOffSimulationWindow>(session());
    activate(oneOff_.get());
    OneOffSimulationWindow* w = oneOff_.get();
    EXPECT_EQ(child<QLineEdit>(w, "txtTitulo")->text(), QStringLiteral("Simulação de Processamento"));
    EXPECT_EQ(child<QLineEdit>(w, "txtValor")->text(), QStringLiteral("0"));

    // Typing only the code selects the matching list entry and loads the condominium's three
    // fractions.
    answering(0, [&] { typeAndEnter(child<QComboBox>(w, "cmbCondominio"), QStringLiteral("C001")); });
    EXPECT_EQ(child<QComboBox>(w, "cmbCondominio")->currentText(), QStringLiteral("C001 - Edifício Sol"));
    ASSERT_EQ(w->grid()->rowCount(), 3);
    auto* valor = child<QLineEdit>(w, "txtValor");
    answering(0, [&] { typeAndEnter(valor, QStringLiteral("999")); });
    // 999 is spread by permilagem: row 0 with 500 gets 999 × 500 / 1000 = 499,5, and the X in
    // column 6 marks the row as included.
    EXPECT_EQ(row(w->grid(), 0, 7), (QStringList{QStringLiteral("Geral"), QStringLiteral("2 2º Esq."), QStringLiteral("500"),
                                                 QStringLiteral("499,5"), QStringLiteral("0"), QStringLiteral("0"),
                                                 QStringLiteral("X")}));

    // A double click unmarks a row; the others share the total.
    emit w->grid()->rowActivated(1);
    // The unmarked row loses its value, and row 0's new share matches 999 × 500 / 700 rounded.
    EXPECT_EQ(w->grid()->text(1, 3), QString());
    EXPECT_EQ(w->grid()->text(0, 3), QStringLiteral("713,57"));

    // A thousands separator is refused and the value goes back to 0; "1234.5" is accepted and
    // shown with a decimal comma.
    EXPECT_EQ(answering(1, [&] { typeAndEnter(valor, QStringLiteral("1.234,5")); }), QStringList{texto(txt::ValorInvalido)});
    EXPECT_EQ(valor->text(), QStringLiteral("0"));
    answering(0, [&] { typeAndEnter(valor, QStringLiteral("1234.5")); });
    EXPECT_EQ(valor->text(), QStringLiteral("1234,5"));

    // The equal base reloads the grid, every row marked again.
    child<QRadioButton>(w, "OptEquit")->click();
    // On the equal base each of the three rows gets 1234,5 / 3 = 411,5, including the row unmarked
    // earlier.
    EXPECT_EQ(w->grid()->text(1, 6), QStringLiteral("X"));
    EXPECT_EQ(w->grid()->text(1, 3), QStringLiteral("411,5"));

    // An unknown zone.
    auto* zona = child<QComboBox>(w, "cmbZona");
    // A zone not on record raises RegistoInexistente and leaves the zone box empty.
    EXPECT_EQ(answering(1, [&] { typeAndEnter(zona, QStringLiteral("Cave")); }), QStringList{texto(txt::RegistoInexistente)});
    EXPECT_TRUE(zona->currentText().isEmpty());

    // The column titles are printed as typed.
    child<QLineEdit>(w, "TxTitulo1")->setText(QStringLiteral("Quota <1>"));
    // Both the typed column title and a fraction name with "<" and "&" must print literally, not
    // as markup.
    w->imprimir();
    const Preview& preview = onlyPreview();
    EXPECT_EQ(preview.caption, QStringLiteral("Simulação de processamento pontual"));
    EXPECT_EQ(preview.title(), QStringLiteral("Simulação de Processamento")) << "the title typed";
    EXPECT_TRUE(preview.text.contains(QStringLiteral("Quota <1>"))) << preview.text.toStdString();
    EXPECT_TRUE(preview.text.contains(QStringLiteral("Loja <A> & C.ª"))) << preview.text.toStdString();
}

TEST_P(SimulationWindowsTest, TheSimulationReportsPrintTheirRows)
{
    // fundoReserva=12 fills the reserve column and total=1 keeps the per-instalment total that the
    // grid case hid.
    const QStringList periodic =
        printed(kPeriodicSimulationReport, {QStringLiteral("condominio=C001"), QStringLiteral("periodo=2025"),
                                            QStringLiteral("orcamento=12"), QStringLiteral("fundoReserva=12"),
                                            QStringLiteral("seguro=2"), QStringLiteral("total=1")});
    ASSERT_FALSE(periodic.isEmpty()) << "pdftotext gave nothing";
    const QString p = periodic.join(QLatin1Char('\n'));
    EXPECT_TRUE(periodic.contains(QStringLiteral("Simulação de processamento periódico"))) << p.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("Condomínio: Edifício Sol Exercício: 2025"))) << p.toStdString();
    // Worked line: 120,10 / 12 ≈ 10,01 and 100,00 + 10,01 + 30,50 = 140,51; the report adds the
    // permilagem 500 that the grid row lacks.
    EXPECT_TRUE(periodic.contains(QStringLiteral("Geral 2 - 2º Esq. 500 1.200,00 120,10 61,01 1.381,11 100,00 10,01 30,50 140,51")))
        << p.toStdString();
    EXPECT_TRUE(periodic.contains(QStringLiteral("Total 1.500,00 120,10 61,01 1.681,11 125,00 10,01 30,50 165,51")))
        << p.toStdString();

    // valores gives three totals, the second zero, and titulos leaves the first title empty.
    const QStringList oneOff =
        printed(kOneOffSimulationReport, {QStringLiteral("condominio=C001"), QStringLiteral("valores=999,0,30"),
                                          QStringLiteral("titulos=,Fundo,Obras"),
                                          QStringLiteral("titulo=Obras <b>já</b> & \"telhado\""),
                                          QStringLiteral("agruparZonas=1")});
    ASSERT_FALSE(oneOff.isEmpty()) << "pdftotext gave nothing";
    const QString o = oneOff.join(QLatin1Char('\n'));
    EXPECT_TRUE(oneOff.contains(QStringLiteral("Obras <b>já</b> & \"telhado\""))) << "the title as typed: " << o.toStdString();
    EXPECT_TRUE(o.contains(QStringLiteral("Condomínio: Edifício Sol Valor: 999"))) << o.toStdString();
    // The zero second total drops its column, so only "Obras" appears after Valor.
    EXPECT_TRUE(oneOff.contains(QStringLiteral("Zona Fracção Permilagem Valor Obras"))) << "a zero total 2 has no title: "
                                                                                        << o.toStdString();
    // agruparZonas=1 groups the fractions under zone headings such as "Lojas".
    EXPECT_TRUE(oneOff.contains(QStringLiteral("Lojas"))) << o.toStdString();
    // The third total is spread like the first: 30 × 500 / 1000 = 15,00.
    EXPECT_TRUE(oneOff.contains(QStringLiteral("2 2º Esq. 500 499,50 15,00"))) << o.toStdString();
    EXPECT_TRUE(oneOff.contains(QStringLiteral("Total 999,00 30,00"))) << o.toStdString();
}

// A condominium that is not active is refused however it is named: left in
// either simulation's box by its list text or by its code, and pressed
// straight to the periodic simulation. No grid is shown.
TEST_P(SimulationWindowsTest, ACondominiumThatIsNotActiveIsRefusedInBothSimulations)
{
    // Marks C001 with the state the windows refuse as not active, so every entry path below must
    // be refused.
    db().exec(QStringLiteral("UPDATE TCondominio SET Estado = '3' WHERE CodCondominio = 'C001'"));
    periodic_ = std::make_unique<PeriodicSimulationWindow>(session());
    oneOff_ = std::make_unique<OneOffSimulationWindow>(session());
    // Both windows run the same checks through their shared combo name.
    for (QWidget* w : {static_cast<QWidget*>(periodic_.get()), static_cast<QWidget*>(oneOff_.get())}) {
        activate(w);
        auto* combo = child<QComboBox>(w, "cmbCondominio");
        for (const char* typed : {"C001 - Edifício Sol", "C001"}) {
            SCOPED_TRACE(w->objectName().toStdString() + " / " + typed);
            EXPECT_EQ(answering(1,
                                [&] {
                                    combo->setFocus();
                                    combo->setEditText(QString::fromUtf8(typed));
                                    QTest::keyClick(combo, Qt::Key_Return);
                                }),
                      QStringList{texto(txt::EsteCondominioNaoEstaActivo)});
            // Pending events are processed so the combo's clearing and refocusing have happened
            // before they are checked.
            QApplication::processEvents();
            EXPECT_TRUE(combo->currentText().isEmpty());
            EXPECT_TRUE(combo->hasFocus());
        }
    }
    // The one-off window never loaded rows for the refused condominium.
    EXPECT_EQ(oneOff_->grid()->rowCount(), 0);

    PeriodicSimulationWindow* w = periodic_.get();
    // The fields are set directly, bypassing the combo's own check, so confirmar itself must
    // refuse the inactive condominium.
    child<QComboBox>(w, "cmbCondominio")->setEditText(QStringLiteral("C001 - Edifício Sol"));
    child<lumiro::ui::MaskedBox>(w, "mkbPeriodo")->setMaskedText(QStringLiteral("2025"));
    for (const char* box : {"mkbOrc", "mkbFR", "mkbSeg"})
        child<lumiro::ui::MaskedBox>(w, box)->setMaskedText(QStringLiteral("12"));
    EXPECT_EQ(answering(1, [w] { w->confirmar(); }), QStringList{texto(txt::EsteCondominioNaoEstaActivo)});
    EXPECT_EQ(w->grid()->rowCount(), 0);
}
