// The notices ledger as the menu opens it: its filters, totals and the
// marked notices handed to the document print dialog.
#include "ReceivingWindowFixture.h"

#include "receivables/ui/DocumentPrintDialog.h"
#include "receivables/ui/NoticeLedgerWindow.h"

#include "core/ui/ListGrid.h"
#include "core/ui/MarkColumn.h"
#include "support/ComboClicks.h"
#include "support/ReportTest.h"

#include "receivables/DocumentListReport.h"

#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>

#include <functional>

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

    // The ledger over a registry of stand-ins for the notice record and the
    // print dialog, which keep what they were opened with and close at once.
    struct Opened {
        QString name;
        QString mode;
        std::int64_t codAviso = 0;
        std::vector<std::int64_t> chaves;
    };
    NoticeLedgerWindow* openWithStandIns()
    {
        const auto standIn = [this](const QString& name) {
            return [this, name](const lumiro::ui::WindowRequest& r) -> QWidget* {
                Opened o;
                o.name = name;
                o.mode = r.mode;
                if (name == windows::Aviso::name())
                    o.codAviso = r.argumentsAs<windows::Aviso>().codAviso;
                else
                    o.chaves = r.argumentsAs<windows::ImpDoc>().chaves;
                opened.push_back(o);
                auto* d = new QDialog(r.parent);
                d->setObjectName(QStringLiteral("standIn"));
                test::whenModalWindow([](QWidget* w) { return w->objectName() == QLatin1String("standIn"); },
                                      [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
                return d;
            };
        };
        standIns_.add(windows::Aviso::name(), standIn(windows::Aviso::name()));
        standIns_.add(windows::ImpDoc::name(), standIn(windows::ImpDoc::name()));
        ledger_ = std::make_unique<NoticeLedgerWindow>(session(), &standIns_, rights::RightsRow{true, true, true, true});
        EXPECT_TRUE(test::activate(ledger_.get()));
        return ledger_.get();
    }
    // Every row the grid reads, block after block, by key.
    static QStringList readWhole(NoticeLedgerWindow* w)
    {
        lumiro::ui::BlockListModel* model = w->grid()->listModel();
        while (model->canFetchMore({}))
            model->fetchMore({});
        QStringList keys;
        for (int row = 0; row < w->grid()->rowCount(); ++row)
            keys << model->text(row, receivables::LedgerCodigo);
        return keys;
    }

    lumiro::ui::WindowRegistry standIns_;
    std::vector<Opened> opened;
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

TEST_P(NoticeLedgerWindowTest, EveryOrderIsTheSameReadInBlocksOfTwo)
{
    // Ties in every column but the number, keys out of number order.
    for (const auto& [number, fraccao, valor] : {std::tuple{3, "   1", "10"}, std::tuple{1, "  3B", "10"},
                                                 std::tuple{5, "   1", "20"}, std::tuple{2, "  3B", "10"},
                                                 std::tuple{4, "   1", "10"}}) {
        const std::int64_t a = notice(QStringLiteral("A"), QString::fromLatin1(fraccao), number % 2 ? rita : hugo, valor);
        db().exec(QStringLiteral("UPDATE TAviso SET NAviso = ? WHERE CodAviso = ?"), {number + 20, a});
    }
    NoticeLedgerWindow* w = openWithStandIns();
    w->grid()->setBlockSize(2);
    typeAndEnter(box(w, "CmbCondominio"), QStringLiteral("A"));
    test::settle();
    box(w, "cmbdebito")->setCurrentIndex(1);
    w->verCommand()->trigger();
    // The first list by number, newest first, one block read.
    EXPECT_EQ(w->grid()->listModel()->blocksRead(), 1);
    EXPECT_EQ(w->grid()->rowCount(), 2);
    const lists::ListQuery all =
        receivables::noticeLedgerQuery({QStringLiteral("A"), QString(), QDate(), QDate(), false});
    QStringList byNumber = receivables::noticeLedger().keys(db(), all, receivables::LedgerNumero);
    EXPECT_EQ(readWhole(w), byNumber);
    EXPECT_EQ(w->grid()->listModel()->blocksRead(), 5); // nine notices, two a block
    for (int column = receivables::LedgerNumero; column <= receivables::LedgerDebito; ++column) {
        emit w->grid()->horizontalHeader()->sectionClicked(column);
        test::settle();
        EXPECT_EQ(readWhole(w), receivables::noticeLedger().keys(db(), all, column)) << "column " << column;
    }
}

TEST_P(NoticeLedgerWindowTest, AThousandNoticesMarkedWholeAndARangeMarked)
{
    {
        db::Transaction tx(db());
        for (int i = 0; i < 1000; ++i)
            test::addNotice(db(), QStringLiteral("A"),
                            {.dtEmissao = QDate(2024, 1, 1).addDays(i % 300),
                             .numero = 100 + i,
                             .fraccao = QStringLiteral("   1"),
                             .valor = test::eur("1"),
                             .debito = test::eur("1")});
        tx.commit();
    }
    NoticeLedgerWindow* w = openWithStandIns();
    w->grid()->setBlockSize(200);
    typeAndEnter(box(w, "CmbCondominio"), QStringLiteral("A"));
    test::settle();
    w->verCommand()->trigger();
    lumiro::ui::BlockListModel* model = w->grid()->listModel();
    EXPECT_EQ(model->blocksRead(), 1);
    EXPECT_EQ(w->grid()->rowCount(), 200);
    test::settle(); // the totals follow the first screen
    EXPECT_EQ(model->blocksRead(), 1);
    EXPECT_EQ(label(w, "LBTotDebito"), QStringLiteral("1055,00")); // the whole list's, read or not

    // "Seleccionar tudo" with 200 read hands every key over, in the list's order.
    w->grid()->markColumn()->apply(marks::Command::SelecionarTudo, 0, 0);
    EXPECT_EQ(w->grid()->rowCount(), 200);
    w->imprimirCommand()->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, windows::ImpDoc::name());
    ASSERT_EQ(opened[0].chaves.size(), 1003u);
    QStringList handed;
    for (std::int64_t k : opened[0].chaves)
        handed << QString::number(k);
    EXPECT_EQ(handed, w->grid()->keys());
    // Scrolling reads on; the rows read later are marked too.
    model->fetchMore({});
    EXPECT_EQ(model->blocksRead(), 2);
    EXPECT_TRUE(model->marked(350));

    // A new list clears the marks; a range from row 4 up to row 2 marks 2 to 4.
    w->verCommand()->trigger();
    EXPECT_TRUE(w->grid()->markedKeys().isEmpty());
    w->grid()->markColumn()->apply(marks::Command::Selecionar, 4, 2);
    std::vector<int> marked;
    for (int row = 0; row < w->grid()->rowCount(); ++row)
        if (model->marked(row))
            marked.push_back(row);
    EXPECT_EQ(marked, (std::vector<int>{2, 3, 4}));
}

// "Alterar" and "Eliminar" read the list again first when the fraction box
// no longer matches the rows listed, and open the notice now on the row that
// was current (the last row when the list became shorter); a list whose rows
// all match is not read again.
TEST_P(NoticeLedgerWindowTest, TheRecordOpensOnTheRememberedRowOfTheListReadAgainForTheFraction)
{
    NoticeLedgerWindow* w = openWithStandIns();
    typeAndEnter(box(w, "CmbCondominio"), QStringLiteral("A"));
    test::settle();
    box(w, "cmbdebito")->setCurrentIndex(1);
    w->verCommand()->trigger();
    ASSERT_EQ(w->grid()->rowCount(), 4);
    // Notice 11 of fraction 1 chosen; then the filter asks for 3B, unlisted.
    const QString eleven =
        QString::number(db().scalar(QStringLiteral("SELECT CodAviso FROM TAviso WHERE NAviso = 11")).toInt());
    int row = 0;
    while (row < w->grid()->rowCount() && w->grid()->listModel()->text(row, 0) != eleven)
        ++row;
    ASSERT_GE(row, 2) << "a row past the end of the list read again";
    w->grid()->setCurrentIndex(w->grid()->gridModel()->index(row, 1));
    box(w, "cmbFraccao")->setEditText(QStringLiteral("3B"));
    // Asked whether to refresh the list after altering: yes.
    QStringList seen;
    test::answerMessageBoxes(&seen, {QStringLiteral("Sim")});
    w->command(NoticeLedgerWindow::Alterar)->trigger();
    test::prompter().disarm();
    EXPECT_EQ(seen, QStringList{QStringLiteral("Deseja actualizar a grelha?")});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].mode, QStringLiteral("alterar"));
    // The list follows the filter: notice 11 is no longer there, and the
    // notice opened is the last row's.
    ASSERT_EQ(w->grid()->rowCount(), 2);
    EXPECT_EQ(QString::number(opened[0].codAviso), w->grid()->keyAt(1));

    // With the filter's notices listed, "Eliminar" opens the current one.
    w->grid()->selectRow(0);
    const QString current = w->grid()->currentKey();
    w->command(NoticeLedgerWindow::Eliminar)->trigger();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].mode, QStringLiteral("eliminar"));
    EXPECT_EQ(QString::number(opened[1].codAviso), current);
    EXPECT_EQ(w->grid()->currentKey(), current);

    // Every row listed of 3B: nothing is read before the record opens (a
    // notice of 3B added meanwhile stays unlisted when the refresh is
    // refused).
    const std::int64_t added = notice(QStringLiteral("A"), QStringLiteral("  3B"), rita, "1,00");
    test::answerMessageBoxes(nullptr, {QStringLiteral("Não")});
    w->command(NoticeLedgerWindow::Alterar)->trigger();
    test::prompter().disarm();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(QString::number(opened[2].codAviso), current);
    EXPECT_EQ(w->grid()->rowCount(), 2);
    EXPECT_NE(w->grid()->keyAt(0), QString::number(added));
}

TEST_P(NoticeLedgerWindowTest, ListarPreviewsTheDocumentsOfTheLedgersFilters)
{
    receivables::registerDocumentList(reports());
    NoticeLedgerWindow* w = openLedger();
    ASSERT_TRUE(w);
    QStringList seen;
    test::answerMessageBoxes(&seen, {QString()});
    w->listarCommand()->trigger();
    test::prompter().disarm();
    EXPECT_EQ(seen, QStringList{QStringLiteral("Por favor seleccione um condomínio!")});
    EXPECT_TRUE(test::presenter().previews().empty());

    typeAndEnter(box(w, "CmbCondominio"), QStringLiteral("A"));
    test::settle();
    box(w, "cmbFraccao")->setEditText(QStringLiteral("3b"));
    typeAndEnter(test::child<lumiro::ui::MaskedBox>(w, "mkbDtDe"), QStringLiteral("01012024"));
    w->listarCommand()->trigger();
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const test::TestPresenter::Report& r = test::presenter().previews().front();
    EXPECT_EQ(r.number, 72);
    EXPECT_EQ(r.caption, QStringLiteral("Avisos"));
    EXPECT_EQ(r.title(), QStringLiteral("Lista de documentos"));
    EXPECT_EQ(r.values.text(QStringLiteral("periodo")), QStringLiteral("Desde 01-01-2024 (só com valores em débito)"));
    // The notices of 3B still owing: 12 alone.
    const report::Values& avisos = r.values.findList(QStringLiteral("seccoes"))->front();
    EXPECT_TRUE(avisos.flag(QStringLiteral("eAvisos")));
    ASSERT_EQ(avisos.findList(QStringLiteral("linhas"))->size(), 1u);
    EXPECT_EQ(avisos.findList(QStringLiteral("linhas"))->front().text(QStringLiteral("numero")), QStringLiteral("12"));
}

// The ledger reads when it is asked to: "Ver", a column title, Enter in a
// date box or the debit choice, each with the filter it shows from its
// opening, "só com valores em débito". Choosing the condominium (here with
// the mouse) empties the list and reads nothing.
TEST_P(NoticeLedgerWindowTest, EachWayOfAskingReadsWithTheDebitFilterOfTheOpening)
{
    NoticeLedgerWindow* w = openLedger();
    ASSERT_TRUE(w);
    EXPECT_EQ(box(w, "cmbdebito")->currentText(), QStringLiteral("só com valores em débito"));
    const std::pair<const char*, std::function<void()>> asks[] = {
        {"Ver", [w] { w->verCommand()->trigger(); }},
        {"a title", [w] { emit w->grid()->horizontalHeader()->sectionClicked(receivables::LedgerData); }},
        {"Enter in a date box",
         [w] {
             line(w, "mkbDtAte")->setFocus();
             QTest::keyClick(line(w, "mkbDtAte"), Qt::Key_Return);
         }},
        {"the debit choice", [w] { test::clickEntry(box(w, "cmbdebito"), QStringLiteral("só com valores em débito")); }},
    };
    for (const auto& [how, ask] : asks) {
        ASSERT_TRUE(test::clickEntry(box(w, "CmbCondominio"), QStringLiteral("A - Jardins"))) << how;
        EXPECT_EQ(box(w, "CmbCondominio")->currentText(), QStringLiteral("A - Jardins")) << how;
        EXPECT_EQ(w->grid()->rowCount(), 0) << how;
        ask();
        // Rui's 5,00 and notices 11 and 12 owing; 13, paid, not listed.
        EXPECT_EQ(w->grid()->rowCount(), 3) << how;
        EXPECT_EQ(label(w, "LBTotDebito"), QStringLiteral("55,00")) << how;
    }
}

LUMIRO_BOTH_ENGINES(NoticeLedgerWindowTest);
