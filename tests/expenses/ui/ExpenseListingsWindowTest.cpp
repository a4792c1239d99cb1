// The expense listings window: opened from the list's "Imprimir" with its
// filters, its checks, the box of documents issued in the period, the
// listing chosen previewed under the window's caption, and the three
// reports as printed.
#include "expenses/ExpenseListings.h"
#include "expenses/ExpenseRecords.h"
#include "expenses/TransferOrders.h"
#include "expenses/ui/ExpenseListWindow.h"
#include "expenses/ui/ExpenseListingsWindow.h"
#include "expenses/ui/ExpenseWindows.h"

#include "../ExpenseFixtures.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/RowWrite.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/ReportPresenter.h"
#include "support/ReportTest.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;
using lumiro::test::child;
using namespace lumiro::expenses;
using lumiro::expenses::ui::ExpenseListWindow;
using lumiro::expenses::ui::ExpenseListingsWindow;

namespace {

// Fixture for the three tests below: one user with full rights, condominium C2 with three zones,
// two third parties, two headings and three stored expenses, with the windows and reports
// registered. LUMIRO_BOTH_ENGINES runs each test once per backend.
class ExpenseListingsWindowTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addUser(db(), QStringLiteral("U1"), QStringLiteral("Ana"), 3, QStringLiteral("x"));
        // The session user is U1, so the rights written next for U1 are the ones that windows
        // opened with session() read.
        session().userCode = QStringLiteral("U1");
        test::setRights(db(), QStringLiteral("U1"), kRightsKey, 1, 1, 1, 1);
        test::addCondominium(db(), QStringLiteral("C2"), QStringLiteral("Vale"));
        // Zones, third parties and headings keep the codes the helpers return, because the expense
        // rows and the filters refer to them by code.
        sul_ = test::addZone(db(), QStringLiteral("C2"), QStringLiteral("Sul"));
        norte_ = test::addZone(db(), QStringLiteral("C2"), QStringLiteral("Norte"));
        garagem_ = test::addZone(db(), QStringLiteral("C2"), QStringLiteral("Garagem"));
        obras_ = test::addThirdParty(db(), QStringLiteral("Obras d'Água Lda"));
        limpezas_ = test::addThirdParty(db(), QStringLiteral("Limpezas Sol"));
        limpeza_ = test::addHeading(db(), QStringLiteral("Limpeza"));
        agua_ = test::addHeading(db(), QStringLiteral("Água"));
        // Each document's zone lines add up to its total: 4000 × 3 = 12000 cents, 4500 + 1500 =
        // 6000, and 2550. Documents 1 and 3 belong to obras_ and have no payment date. Document 2
        // belongs to limpezas_ and was paid on 20-02-2024.
        expense(1, limpeza_, 12000, QDate(2024, 2, 1), {}, {{sul_, 4000}, {norte_, 4000}, {garagem_, 4000}}, obras_);
        expense(2, limpeza_, 6000, QDate(2024, 2, 2), QDate(2024, 2, 20), {{norte_, 4500}, {sul_, 1500}}, limpezas_);
        expense(3, agua_, 2550, QDate(2024, 3, 7), {}, {{sul_, 2550}}, obras_);
        // Without these registrations, the list's "Imprimir" would have no ListDesp window to open
        // and btnImprimir would have no reports to build.
        expenses::ui::registerWindows(registry_);
        expenses::registerReports(reports());
    }
    // The prompter and the presenter are shared by every test, so their armed answers and recorded
    // previews are cleared after each one.
    void TearDown() override
    {
        test::prompter().reset();
        test::presenter().reset();
    }
    // Inserts expense number `n` of C2 with document "F-n", then its zone lines. Each pair in
    // `linhas` is a zone code and a value in cents.
    void expense(int n, std::int64_t rubrica, std::int64_t cents, QDate dtDesp, QDate dtPag,
                 std::vector<std::pair<std::int64_t, std::int64_t>> linhas, std::int64_t terceiro)
    {
        test::ExpenseRow row{QStringLiteral("C2"), false, n, terceiro, rubrica, dtDesp, Money::fromCents(cents), dtPag};
        row.documento = QStringLiteral("F-%1").arg(n);
        const std::int64_t cod = row.insert(db());
        // Descricao and TipoProc are not among the ExpenseRow fields set here, so they are written
        // afterwards, using the code the insert returned.
        db().exec(QStringLiteral("UPDATE TDespesa SET Descricao = ?, TipoProc = 'O' WHERE CodDespesa = ?"),
                  {QStringLiteral("Documento %1").arg(n), cod});
        std::vector<db::Params> rows;
        for (const auto& [zona, v] : linhas)
            rows.push_back({cod, zona, Money::fromCents(v)});
        db::insertRows(db(), QStringLiteral("TLinhasDespesa"),
                       {QStringLiteral("CodDespesa"), QStringLiteral("CodZona"), QStringLiteral("Valor")}, rows);
    }

    std::int64_t sul_ = 0, norte_ = 0, garagem_ = 0, obras_ = 0, limpezas_ = 0, limpeza_ = 0, agua_ = 0;
    lumiro::ui::WindowRegistry registry_;
};
// GetParam() in the tests gives the backend of the current run.
LUMIRO_BOTH_ENGINES(ExpenseListingsWindowTest);

} // namespace

TEST_P(ExpenseListingsWindowTest, OpenedFromTheListWithItsFiltersAndPreviewedUnderItsCaption)
{
    ExpenseListWindow list(session(), &registry_, false, rights::RightsRow{true, true, true, true});
    test::activate(&list);
    auto* condominio = child<QComboBox>(&list, "CmbCondominio");
    // The combo lists condominiums as "code - name".
    condominio->setCurrentIndex(condominio->findText(QStringLiteral("C2 - Vale")));
    auto* terceiro = child<lumiro::ui::NamedCombo>(&list, "cmbFornecedor");
    terceiro->setChoice(obras_, QStringLiteral("Obras d'Água Lda"));
    child<lumiro::ui::MaskedBox>(&list, "mkbDtDe")->setMaskedText(QStringLiteral("01-01-2024"));
    child<lumiro::ui::MaskedBox>(&list, "mkbDtAte")->setMaskedText(QStringLiteral("31-03-2024"));
    ASSERT_TRUE(list.command(ExpenseListWindow::Imprimir)->isEnabled());
    list.command(ExpenseListWindow::Imprimir)->trigger();
    // The trigger opens the window through registry_. qobject_cast yields null if no ListDesp
    // instance is open or it is of another type, and the ASSERT stops on that.
    auto* w = qobject_cast<ExpenseListingsWindow*>(registry_.openInstance(expenses::ui::windows::ListDesp));
    ASSERT_TRUE(w);
    test::activate(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Listagem de despesas"));
    EXPECT_EQ(child<QComboBox>(w, "CmbCondominio")->currentText(), QStringLiteral("C2 - Vale"));
    EXPECT_EQ(child<lumiro::ui::NamedCombo>(w, "cmbFornecedor")->key(), obras_);
    EXPECT_EQ(child<lumiro::ui::MaskedBox>(w, "mkbDtAte")->maskedText(), QStringLiteral("31-03-2024"));

    // The box follows the payment state.
    auto* pagamento = child<QComboBox>(w, "cmbPagamento");
    // chkLiquidacao is shown for Posteriormente and hidden for PorLiquidar. Hiding it leaves it
    // checked.
    auto* emitidas = child<QCheckBox>(w, "chkLiquidacao");
    pagamento->setCurrentIndex(int(Liquidacao::Posteriormente));
    EXPECT_TRUE(emitidas->isVisibleTo(w));
    pagamento->setCurrentIndex(int(Liquidacao::PorLiquidar));
    EXPECT_FALSE(emitidas->isVisibleTo(w));
    EXPECT_TRUE(emitidas->isChecked());

    // The third party's open documents of the period, with their zones.
    child<QComboBox>(w, "cmbListagem")->setCurrentIndex(int(TipoListagem::ComZonas));
    QStringList seen;
    // Two empty answers are armed, and any message text shown is appended to `seen`. Disarming
    // afterwards keeps them from answering later boxes, so an empty `seen` means no box appeared.
    test::answerMessageBoxes(&seen, {QString(), QString()});
    child<QPushButton>(w, "btnImprimir")->click();
    test::prompter().disarm();
    EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('|')).toStdString();
    const auto& previews = test::presenter().previews();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].number, int(kListagemComZonas));
    EXPECT_EQ(previews[0].caption, QStringLiteral("Listagem de despesas"));
    // The title adds the chosen payment state to the caption.
    EXPECT_EQ(previews[0].title(), QStringLiteral("Listagem de despesas - Por liquidar"));
    const auto* docs = previews[0].values.findList(QStringLiteral("documentos"));
    ASSERT_TRUE(docs);
    ASSERT_EQ(docs->size(), 2u);
    // With third party obras_ and the period 01-01-2024 to 31-03-2024, document 2 (limpezas_)
    // drops out. Documents 1 and 3 remain, in number order.
    EXPECT_EQ((*docs)[0].text(QStringLiteral("numero")), QStringLiteral("1"));
    EXPECT_EQ((*docs)[1].text(QStringLiteral("numero")), QStringLiteral("3"));

    // The summary of the same filters.
    child<QComboBox>(w, "cmbListagem")->setCurrentIndex(int(TipoListagem::Resumida));
    // `previews` refers to the presenter's own list, so the second print appends to it and index 1
    // is the new preview.
    test::answerMessageBoxes(&seen, {QString(), QString()});
    child<QPushButton>(w, "btnImprimir")->click();
    test::prompter().disarm();
    EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[1].number, int(kResumoDespesas));
    // The summary totals documents 1 and 3: 12000 + 2550 = 14550 cents, shown as 145,50 with a
    // decimal comma.
    EXPECT_EQ(previews[1].values.text(QStringLiteral("total")), QStringLiteral("145,50"));
    w->close();
}

TEST_P(ExpenseListingsWindowTest, NothingIsListedWithoutACondominiumOrWithADateThatIsNone)
{
    // The window is built directly with a default ListDesp, so no condominium is chosen and the
    // first click is refused for that reason.
    ExpenseListingsWindow w(session(), expenses::ui::ListDesp{});
    test::activate(&w);
    EXPECT_EQ(test::clickReadingMessage(&w, "btnImprimir"), texto(txt::PorFavorSeleccioneUmCondominio));
    // The code alone passes the condominium check, since the next refusal is about the date.
    child<QComboBox>(&w, "CmbCondominio")->setEditText(QStringLiteral("C2"));
    auto* ate = child<lumiro::ui::MaskedBox>(&w, "mkbDtAte");
    // 2024 is a leap year, so February has 29 days and 31-02-2024 is not a date.
    ate->setMaskedText(QStringLiteral("31-02-2024"));
    EXPECT_EQ(test::clickReadingMessage(&w, "btnImprimir"), texto(txt::DataInvalida));
    // Pending events are processed before the focus is read.
    test::settle();
    EXPECT_TRUE(ate->hasFocus());
    // Neither refused click produced a preview.
    EXPECT_TRUE(test::presenter().previews().empty());
}

TEST_P(ExpenseListingsWindowTest, TheThreeListingsAsPrinted)
{
    // Only the condominium and the start date are set. The other filter fields keep their
    // defaults.
    FiltroListagem f;
    f.condominio = QStringLiteral("C2");
    f.de = QDate(2024, 1, 1);
    // A fixed user and time make the page header the same on every run, so it can match the golden
    // text.
    const report::ReportContext context{0, QStringLiteral("Ana"), QDateTime(QDate(2024, 6, 28), QTime(9, 30))};
    const QTemporaryDir out;
    const std::pair<report::ReportNumber<FiltroListagem>, const char*> listagens[] = {
        {kResumoDespesas, "listagem-resumida-58.txt"},
        {kListagemSemZonas, "listagem-sem-zonas-57.txt"},
        {kListagemComZonas, "listagem-com-zonas-56.txt"},
    };
    for (const auto& [numero, golden] : listagens) {
        // Each report is built straight from the registry, with an empty caption and no window.
        const lumiro::ui::report::PresentedReport presented{numero, QString(), reports().build(numero, db(), f, context)};
        const QString pdf = out.filePath(QString::fromLatin1(golden) + QStringLiteral(".pdf"));
        lumiro::ui::report::reportPresenter().writePdf(session(), presented, pdf);
        const QStringList pages = test::pdfPages(pdf);
        // Each listing of the three documents fits on one page. The golden name is streamed so
        // that a failure tells which listing failed.
        ASSERT_EQ(pages.size(), 1) << golden;
        // The page text, with a trailing newline, is compared with the golden file. The third
        // argument is true only on the SQLite run.
        test::expectGolden(pages.first() + QLatin1Char('\n'),
                           QStringLiteral(LUMIRO_EXPENSES_GOLDEN_DIR "/") + QString::fromLatin1(golden),
                           GetParam() == db::Backend::Sqlite);
    }
}
