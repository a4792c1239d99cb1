/*
 * Tests the condominium list window and the record windows it opens, working the way a clerk with
 * every right would. Each test starts from a shown CondominiumListWindow. A record is opened by
 * selecting the row of a code in the list's grid and calling openRecord, then fetched back through
 * list_->record(). answering(n, f) runs f while answering n message boxes and returns their texts.
 * Results are checked on the widgets, through CondominiumRecord::read and through direct SQL on
 * the database.
 */
#include "condominiums/CondominiumFixtures.h"
#include "condominiums/ui/CondominiumListWindow.h"
#include "condominiums/ui/CondominiumWindow.h"
#include "condominiums/ui/CondominiumWindows.h"
#include "core/WindowArguments.h"
#include "core/ui/WindowRegistry.h"
#include "support/Captions.h"
#include "support/Fixtures.h"
#include "support/TestFiles.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <QWindow>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::condominiums;
using namespace lumiro::condominiums::ui;
using lumiro::test::answering;
using lumiro::test::cmd;
using lumiro::test::typeAndEnter;

namespace {

// The list is built and shown in seed, so every test body starts with it. TearDown destroys it
// before the base fixture ends the session.
class CondominiumWindowsTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::clerkWithRights(db(), session(), {"Condominio", "Zona", "Fraccao"});
        list_ = std::make_unique<CondominiumListWindow>(session(), &registry_, rights::RightsRow{true, true, true, true});
        list_->show();
    }
    void TearDown() override { list_.reset(); }

    // With a code, the matching grid row is selected first, and openRecord then works on that
    // selection. With no code, as in Insert mode, the current selection is left as it is.
    CondominiumWindow* open(records::Mode mode, const QString& code = QString())
    {
        if (!code.isEmpty())
            list_->grid()->selectRow(list_->grid()->rowOfKey(code));
        list_->openRecord(mode);
        CondominiumWindow* r = list_->record();
        EXPECT_TRUE(r);
        return r;
    }
    // The keys of the grid rows in display order, so a test can check both filtering and sort
    // order.
    QStringList listed()
    {
        QStringList out;
        for (int r = 0; r < list_->grid()->rowCount(); ++r)
            out << list_->grid()->keyAt(r);
        return out;
    }

    lumiro::ui::WindowRegistry registry_;
    std::unique_ptr<CondominiumListWindow> list_;
};

} // namespace

TEST_P(CondominiumWindowsTest, NewCondominiumTypedCheckedSavedFoundAlteredActivatedAndDeleted)
{
    CondominiumWindow* rec = open(records::Mode::Insert);
    ASSERT_TRUE(rec);
    // While its record is open, the list is disabled, while the record itself stays enabled.
    EXPECT_FALSE(list_->isEnabled());
    // The record stays above the list (and the list above the main window)
    // and usable while the list waits for it.
    ASSERT_TRUE(rec->windowHandle());
    EXPECT_EQ(rec->windowHandle()->transientParent(), list_->windowHandle());
    EXPECT_TRUE(rec->isEnabled());
    const CondominiumControls& c = rec->controls();
    EXPECT_FALSE(rec->navigation()->isVisible());
    // Navigation is hidden and the banks tab is disabled while a condominium that is not yet saved
    // is being inserted.
    EXPECT_FALSE(c.tabs->isTabEnabled(TabBancos));

    // A code typed with a minus and a blank keeps neither.
    QStringList seen = answering(2, [&] { c.codigo->setFocus(); QTest::keyClicks(c.codigo, QStringLiteral("N-1 ")); });
    // "N-1 " gives two refusals, one for the minus and one for the blank, and only "N1" remains in
    // the box.
    EXPECT_EQ(seen, QStringList(2, QStringLiteral("Carácter inválido")));
    EXPECT_EQ(c.codigo->text(), QStringLiteral("N1"));
    typeAndEnter(c.nome, QStringLiteral("Novo Condominio"));

    seen = answering(1, [&] { typeAndEnter(c.exercicio, QStringLiteral("1979")); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Exercício inválido!")});
    typeAndEnter(c.exercicio, QStringLiteral("2024"));
    EXPECT_EQ(c.exercicio->maskedText(), QStringLiteral("2024"));
    EXPECT_EQ(c.frPerc->maskedText(), QStringLiteral("10,00")); // from the settings row
    // The day-of-issue mask shows "1_", so one digit is filled and the second position is empty.
    EXPECT_EQ(c.emisAviso->maskedText(), QStringLiteral("1_"));
    c.pagOrcamento->setCurrentIndex(0);
    c.pagFR->setCurrentIndex(2);
    typeAndEnter(c.emisAviso, QStringLiteral("29"));

    seen = answering(1, [&] { cmd(rec, "Gravar")->trigger(); });
    // 29 passes the key check but is refused on save by the range 1 to 28, and nothing is written.
    EXPECT_EQ(seen, QStringList{QStringLiteral("O campo Dia Emissão Aviso têm o valor mínimo 1 e o valor máximo 28!")});
    EXPECT_FALSE(CondominiumRecord::read(db(), QStringLiteral("N1")));

    typeAndEnter(c.emisAviso, QStringLiteral("5"));
    c.counters[int(ContadorRecibo)]->setText(QStringLiteral("120"));
    seen = answering(1, [&] { cmd(rec, "Gravar")->trigger(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Dados gravados com sucesso.")});
    ASSERT_TRUE(CondominiumRecord::read(db(), QStringLiteral("N1")));
    // The value typed into the receipt counter box is stored in TContador for the new code.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NRecibo FROM TContador WHERE CodCondominio = 'N1'")).toInt(), 120);
    // The record stays open on the new condominium, now altering it.
    ASSERT_EQ(list_->record(), rec);
    EXPECT_EQ(rec->mode(), records::Mode::Alter);
    EXPECT_TRUE(c.codigo->isReadOnly());
    EXPECT_TRUE(c.tabs->isTabEnabled(TabBancos));
    // Its totals read zero, the per-mille total like the counts.
    EXPECT_EQ(c.nFraccoes->text(), QStringLiteral("0"));
    EXPECT_EQ(c.permilagem->text(), Money().format(3, false));

    typeAndEnter(c.nome, QStringLiteral("Novo Nome"));
    seen = answering(1, [&] { cmd(rec, "Gravar")->trigger(); });
    test::settle();
    // A save in Alter mode closes the record and enables the list again, unlike the first save,
    // which keeps it open.
    EXPECT_FALSE(list_->record());
    EXPECT_TRUE(list_->isEnabled());
    EXPECT_EQ(CondominiumRecord::read(db(), QStringLiteral("N1"))->text(u"Nome"), QStringLiteral("Novo Nome"));

    // Under construction: listed once that state is ticked.
    EXPECT_FALSE(listed().contains(QStringLiteral("N1")));
    list_->findChild<QCheckBox*>(QStringLiteral("chkEstado2"))->click();
    EXPECT_TRUE(listed().contains(QStringLiteral("N1")));

    rec = open(records::Mode::Alter, QStringLiteral("N1"));
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->controls().nome->text(), QStringLiteral("Novo Nome"));
    EXPECT_TRUE(rec->controls().estado->isEnabled());
    rec->controls().estado->setCurrentIndex(1);
    // Choosing a state and emitting activated writes Estado straight to the database, with no
    // Gravar.
    emit rec->controls().estado->activated(1);
    EXPECT_EQ(CondominiumRecord::read(db(), QStringLiteral("N1"))->text(u"Estado"), QStringLiteral("2"));
    EXPECT_FALSE(rec->controls().pagOrcamento->isEnabled());
    EXPECT_FALSE(rec->controls().exercicio->isEnabled());
    EXPECT_TRUE(rec->controls().nome->isEnabled());
    rec->close();
    test::settle();
    EXPECT_FALSE(list_->record());

    rec = open(records::Mode::Delete, QStringLiteral("N1"));
    ASSERT_TRUE(rec);
    // In Delete mode only Eliminar is enabled and the fields are locked.
    EXPECT_FALSE(cmd(rec, "Gravar")->isEnabled());
    EXPECT_TRUE(cmd(rec, "Eliminar")->isEnabled());
    EXPECT_FALSE(rec->controls().nome->isEnabled());
    cmd(rec, "Eliminar")->trigger();
    test::settle();
    EXPECT_FALSE(list_->record());
    EXPECT_FALSE(CondominiumRecord::read(db(), QStringLiteral("N1")));
    // Deletion also removes the condominium's TContador row, and the record closes by itself.
    EXPECT_FALSE(db().queryOne(QStringLiteral("SELECT * FROM TContador WHERE CodCondominio = 'N1'")));
    EXPECT_FALSE(listed().contains(QStringLiteral("N1")));
}

TEST_P(CondominiumWindowsTest, DeletionWithAssembliesAndZonesNamesTheAssemblies)
{
    test::addCondominium(db(), QStringLiteral("Z1"), QStringLiteral("Com assembleias"));
    test::addZone(db(), QStringLiteral("Z1"), QStringLiteral("Bloco"));
    db().exec(QStringLiteral("INSERT INTO TAssembleia (CodCondominio) VALUES ('Z1')"));
    // search refreshes the grid so that the newly inserted Z1 has a row to select.
    list_->search();
    CondominiumWindow* rec = open(records::Mode::Delete, QStringLiteral("Z1"));
    ASSERT_TRUE(rec);
    const QStringList seen = answering(1, [&] { cmd(rec, "Eliminar")->trigger(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Existem assembleias associadas a este condomínio!\n Não pode ser eliminada!")});
    EXPECT_TRUE(CondominiumRecord::read(db(), QStringLiteral("Z1")));
    // The refused deletion leaves the record open in the list, so the test closes it itself.
    EXPECT_EQ(list_->record(), rec);
    rec->close();
}

TEST_P(CondominiumWindowsTest, RateBoxesTypePositionally)
{
    CondominiumWindow* rec = open(records::Mode::Insert);
    ASSERT_TRUE(rec);
    const CondominiumControls& c = rec->controls();
    // "5" typed in the reserve-fund percentage reads 50,00 once the box is left.
    typeAndEnter(c.frPerc, QStringLiteral("5"));
    // A digit typed into an empty rate box lands in the first position, so "5" gives 50,00, while
    // "05" gives 05,00.
    EXPECT_EQ(c.frPerc->maskedText(), QStringLiteral("50,00"));
    typeAndEnter(c.frPerc, QStringLiteral("05"));
    EXPECT_EQ(c.frPerc->maskedText(), QStringLiteral("05,00"));

    // 4 in the first position and 5 in the first decimal position: 40,50.
    c.tabs->setCurrentIndex(TabPenalizacoes);
    c.optJurosMora->setChecked(true);
    EXPECT_TRUE(c.txJurosMora->isVisibleTo(rec));
    c.txJurosMora->setFocus();
    c.txJurosMora->setMaskedText(QString());
    c.txJurosMora->setCursorPosition(0);
    QTest::keyClick(c.txJurosMora, Qt::Key_4);
    // Position 3 is the first decimal, after two integer digits and the comma, so the typed 4 and
    // 5 give "4_,5_". read() passes that masked text on unchanged.
    c.txJurosMora->setCursorPosition(3);
    QTest::keyClick(c.txJurosMora, Qt::Key_5);
    EXPECT_EQ(c.txJurosMora->maskedText(), QStringLiteral("4_,5_"));
    EXPECT_EQ(rec->controls().read().penalty.txJurosMora, QStringLiteral("4_,5_"));

    // Ticking the pecuniary penalties chooses the fixed value and shows only its box.
    c.optPenasPec->setChecked(true);
    // Ticking the pecuniary penalties also selects the fixed-value option, which leaves only the
    // fixed-value box visible.
    EXPECT_TRUE(c.optValorFixo->isChecked());
    EXPECT_TRUE(c.valorFixo->isVisibleTo(rec));
    EXPECT_FALSE(c.txAnual->isVisibleTo(rec));
    EXPECT_FALSE(c.taxaMensal->isVisibleTo(rec));
    rec->close();
}

// The zones grid shows per-mille and area values whole, its totals stand
// under their columns with the grid's decimals, and an empty grid scrolls
// nowhere; a rate its mask cannot show is shown whole and saved again as it
// was.
TEST_P(CondominiumWindowsTest, GridsAndBoxesShowTheirValuesWhole)
{
    test::addCondominium(db(), QStringLiteral("G1"), QStringLiteral("Sem zonas"));
    test::addCondominium(db(), QStringLiteral("G2"), QStringLiteral("Com zonas"));
    const auto zone = test::addZone(db(), QStringLiteral("G2"), QStringLiteral("Bloco"));
    // Large raw per-mille values and a negative opening balance are stored directly, so the column
    // widths and decimal counts below are tested against extreme values.
    db().exec(QStringLiteral("UPDATE TZona SET Permilagem = ?, PermilagemAux1 = ?, NFraccoes = 1, SaldoInicial = ?, "
                             "SaldoInicialFR = ? WHERE CodZona = ?"),
              {Money::fromRaw(9999999), Money::fromRaw(9999999), Money::fromCents(-12550), Money::fromUnits(9),
               zone});
    test::addFraction(db(), QStringLiteral("G2"),
                      {.codigo = QStringLiteral("   1"), .zona = zone, .area = Money::fromUnits(9999)});
    // txJuroMora is 12345 cents, so the rate box must read 123,45, and that value must survive a
    // save.
    db().exec(QStringLiteral("UPDATE TCondominio SET txJuroMora = ?, Permilagem = ?, PagOrcamento = 1, PagFR = 1, "
                             "FR = 'M', DiaEmisAviso = 5, DiaVenc = 8 WHERE CodCondominio = 'G2'"),
              {Money::fromCents(12345), Money::fromRaw(9999999)});
    list_->search();

    CondominiumWindow* rec = open(records::Mode::Alter, QStringLiteral("G1"));
    ASSERT_TRUE(rec);
    ASSERT_TRUE(test::exposed(rec));
    const CondominiumControls& c = rec->controls();
    EXPECT_EQ(c.zonas->rowCount(), 0);
    // G1 has no zones, so the empty zones grid must not show a horizontal scroll bar.
    EXPECT_FALSE(c.zonas->horizontalScrollBar()->isVisible());

    // browseNext moves from G1 to G2, and processEvents lets the grid lay out its new rows before
    // widths are measured.
    rec->browseNext();
    QApplication::processEvents();
    const CondominiumControls& g = rec->controls();
    ASSERT_EQ(g.nome->text(), QStringLiteral("Com zonas"));
    ASSERT_EQ(g.zonas->rowCount(), 1);
    // The width of the text "1000,0000" in the grid's font is the floor that each number column
    // must exceed.
    const int sample = g.zonas->fontMetrics().horizontalAdvance(QStringLiteral("1000,0000"));
    for (int column : {3, 4, 5, 6})
        EXPECT_GT(g.zonas->columnWidth(column), sample) << column;
    EXPECT_GT(g.fraccoes->columnWidth(4), sample);
    EXPECT_GT(list_->grid()->columnWidth(5), sample);
    const std::pair<int, QLineEdit*> totals[] = {{2, g.nFraccoes}, {3, g.area},           {4, g.permilagem},
                                                 {5, g.permilagemAux1}, {6, g.permilagemAux2}, {7, g.saldoFR},
                                                 {8, g.saldoCorrente}};
    // Each total box must start at the same screen x as its grid column and have the same width.
    for (const auto& [column, box] : totals) {
        const int columnX = g.zonas->viewport()->mapToGlobal(QPoint(g.zonas->columnViewportPosition(column), 0)).x();
        EXPECT_EQ(box->mapToGlobal(QPoint(0, 0)).x(), columnX) << column;
        EXPECT_EQ(box->width(), g.zonas->columnWidth(column)) << column;
        // For columns 3 to 8, the box and the first cell must have the same number of digits after
        // the comma. The fractions count in column 2 is left out of that check.
        if (column >= 3 && column <= 8) {
            const QString cell = g.zonas->text(0, column);
            EXPECT_EQ(box->text().section(QLatin1Char(','), 1).size(), cell.section(QLatin1Char(','), 1).size())
                << column << " " << cell.toStdString() << " / " << box->text().toStdString();
        }
    }

    g.tabs->setCurrentIndex(TabPenalizacoes);
    EXPECT_EQ(g.txJurosMora->maskedText(), QStringLiteral("123,45"));
    const QStringList seen = answering(1, [&] { cmd(rec, "Gravar")->trigger(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Dados gravados com sucesso.")});
    EXPECT_EQ(CondominiumRecord::read(db(), QStringLiteral("G2"))->money(u"txJuroMora"), Money::fromCents(12345));
}

TEST_P(CondominiumWindowsTest, BrowsingNeverCarriesThePasswordOrCoordinatesOver)
{
    test::addCondominium(db(), QStringLiteral("B1"), QStringLiteral("Primeiro"));
    test::addCondominium(db(), QStringLiteral("B2"), QStringLiteral("Segundo"));
    // Only B1 has coordinates, so seeing them empty on B2 shows that browsing cleared them.
    db().exec(QStringLiteral("UPDATE TCondominio SET Latitude = '38.7', Longitude = '-9.1' WHERE CodCondominio = 'B1'"));
    list_->search();
    CondominiumWindow* rec = open(records::Mode::Alter, QStringLiteral("B1"));
    ASSERT_TRUE(rec);
    const CondominiumControls& c = rec->controls();
    EXPECT_EQ(c.latitude->text(), QStringLiteral("38.7"));
    c.senhaFinancas->setText(QStringLiteral("do primeiro"));
    rec->browseNext();
    EXPECT_EQ(c.nome->text(), QStringLiteral("Segundo"));
    EXPECT_TRUE(c.senhaFinancas->text().isEmpty());
    EXPECT_TRUE(c.latitude->text().isEmpty());
    const QStringList seen = answering(1, [&] { rec->browseNext(); });
    // Browsing past the last record raises one message and stays on B2.
    EXPECT_EQ(seen, QStringList{QStringLiteral("Último registo!")});
    EXPECT_EQ(c.nome->text(), QStringLiteral("Segundo"));
    rec->close();
}

TEST_P(CondominiumWindowsTest, HeaderLabelsSortAndTheClientsFileIsWritten)
{
    test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Sol \"Nascente\"; Lote 2"));
    test::addCondominium(db(), QStringLiteral("B1"), QStringLiteral("Alto"));
    list_->search();
    EXPECT_EQ(listed(), (QStringList{"A1", "B1"}));
    // The list opens sorted on column 1, with A1 before B1.
    EXPECT_EQ(list_->grid()->sortColumn(), 1);
    QHeaderView* header = list_->grid()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    EXPECT_EQ(list_->grid()->sortColumn(), 2);
    EXPECT_TRUE(list_->grid()->gridModel()->headerData(2, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(listed(), (QStringList{"B1", "A1"}));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Clientes.txt"));
    // Tax and bank numbers: for the user only, whatever the umask.
    test::PermissiveUmask umask;
    const QStringList seen = answering(1, [&] { list_->exportClients(path); });
    EXPECT_EQ(test::permissionBits(path), 0600);
    EXPECT_TRUE(seen.value(0).startsWith(QStringLiteral("Os dados de exportação foram criados em ")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file starts with a CLIENTES line and uses CRLF line ends, with rows in name order. In
    // the names, double quotes become single quotes and the semicolon becomes a comma, so neither
    // breaks the semicolon-separated fields.
    EXPECT_EQ(f.readAll(), QByteArray("CLIENTES\r\nAlto;;;\r\nSol 'Nascente', Lote 2;;;\r\n"));
}

TEST_P(CondominiumWindowsTest, TheTabTheUserClicksWinsOverTheFocusRule)
{
    CondominiumWindow* rec = open(records::Mode::Insert);
    ASSERT_TRUE(rec);
    QApplication::setActiveWindow(rec);
    const CondominiumControls& c = rec->controls();
    c.frPerc->setFocus();
    ASSERT_EQ(c.tabs->currentIndex(), TabGeral);
    // Leaving "Geral" moves the focus on to the code box, whose rule would
    // bring "Geral" back in the middle of the change.
    QTabBar* bar = c.tabs->tabBar();
    // The click must leave Documentos current even though the focus passes through the code box on
    // Geral.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(TabDocumentos).center());
    EXPECT_EQ(c.tabs->currentIndex(), TabDocumentos);
    EXPECT_EQ(c.tabs->currentWidget(), c.tabs->widget(TabDocumentos));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(TabGeral).center());
    EXPECT_EQ(c.tabs->currentIndex(), TabGeral);
    EXPECT_EQ(c.tabs->currentWidget(), c.tabs->widget(TabGeral));
    rec->close();
}

TEST_P(CondominiumWindowsTest, ARefusedSaveFocusesTheFirstRequiredFieldLeftEmpty)
{
    CondominiumWindow* rec = open(records::Mode::Insert);
    ASSERT_TRUE(rec);
    QApplication::setActiveWindow(rec);
    const CondominiumControls& c = rec->controls();
    typeAndEnter(c.codigo, QStringLiteral("N1"));
    typeAndEnter(c.nome, QStringLiteral("Novo"));
    typeAndEnter(c.exercicio, QStringLiteral("2024"));
    c.tabs->setCurrentIndex(TabDocumentos);
    // The periodicities (on "Geral") are the first required fields left empty.
    QStringList seen = answering(1, [&] { cmd(rec, "Gravar")->trigger(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Os campos obrigatórios não estão todos preenchidos!")});
    // The first required field left empty is on Geral, so a save started from Documentos switches
    // back to Geral and focuses pagOrcamento.
    EXPECT_EQ(c.tabs->currentIndex(), TabGeral);
    EXPECT_TRUE(c.pagOrcamento->hasFocus());

    c.pagOrcamento->setCurrentIndex(0);
    c.pagFR->setCurrentIndex(0);
    // Once the periodicities are filled, the emptied due day on Documentos becomes the first
    // required field left empty.
    c.diaVenc->setMaskedText(QString());
    seen = answering(1, [&] { cmd(rec, "Gravar")->trigger(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Os campos obrigatórios não estão todos preenchidos!")});
    EXPECT_EQ(c.tabs->currentIndex(), TabDocumentos);
    EXPECT_TRUE(c.diaVenc->hasFocus());
    EXPECT_FALSE(CondominiumRecord::read(db(), QStringLiteral("N1")));
    rec->close();
}

LUMIRO_BOTH_ENGINES(CondominiumWindowsTest);

// A Spanish user reads the record in Spanish, its document counters' tab
// too.
TEST_P(CondominiumWindowsTest, ASpanishUserReadsTheRecordInSpanish)
{
    session().languageOffset = kSpanishOffset;
    CondominiumWindow* rec = open(records::Mode::Insert);
    ASSERT_TRUE(rec);
    const CondominiumControls& c = rec->controls();
    // The last tab is the document numbering tab, and its caption must come from the Spanish text
    // table.
    EXPECT_EQ(c.tabs->tabText(c.tabs->count() - 1), texto(txt::Numeracao, kSpanishOffset));
    // No caption left in Portuguese may remain anywhere in the window.
    EXPECT_EQ(test::portugueseCaptions(rec), QStringList());
    // The fractions grid's longer Spanish captions ("Fracción", "Cuota Pres.")
    // are shown whole, also in bold as the sort column.
    QFont bold = c.fraccoes->horizontalHeader()->font();
    bold.setBold(true);
    // Column 0 and hidden columns are skipped. Every other column must be wider than its caption
    // drawn in bold.
    for (int column = 1; column < c.fraccoes->gridModel()->columnCount(); ++column) {
        const QString caption = c.fraccoes->gridModel()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        if (!c.fraccoes->isColumnHidden(column)) {
            EXPECT_GT(c.fraccoes->columnWidth(column), QFontMetrics(bold).horizontalAdvance(caption))
                << caption.toStdString();
        }
    }
}

// The record opened by name on one code, as a copy of a condominium opens
// the new one: that condominium, in the mode asked.
TEST_P(CondominiumWindowsTest, TheRecordOpenedByNameShowsTheCondominiumItIsGiven)
{
    test::addCondominium(db(), QStringLiteral("N2"), QStringLiteral("Edifício Lua-Cópia"));
    // The real window registrations are added so that openModal can find the condominium window by
    // name.
    registerWindows(registry_);
    QString shown;
    std::optional<records::Mode> mode;
    // The hook records the code and mode of the modal record and then closes it, so openModal
    // returns.
    test::whenModal<CondominiumWindow>([&](CondominiumWindow* w) {
        shown = w->currentCode();
        mode = w->mode();
        w->close();
    });
    lumiro::ui::WindowRequest request;
    request.session = &session();
    // The mode travels as its name, and the code travels in a windows::Condominio argument.
    request.mode = records::modeName(records::Mode::Alter);
    request.arguments = windows::Condominio{QStringLiteral("N2")};
    registry_.openModal(windows::Condominio::name(), request);
    EXPECT_EQ(shown, QStringLiteral("N2"));
    EXPECT_EQ(mode, records::Mode::Alter);
}
