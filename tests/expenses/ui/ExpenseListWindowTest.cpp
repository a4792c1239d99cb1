// The expense list as the main window's commands open it: its filters and
// their checks, the titles' orders, the block reading and the total, and
// the transfer orders of marked expenses.
#include "expenses/ExpenseList.h"
#include "expenses/ExpenseRecords.h"
#include "expenses/TransferOrders.h"
#include "expenses/ui/ExpenseListWindow.h"
#include "expenses/ui/ExpenseWindows.h"

#include "../ExpenseFixtures.h"

#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Dates.h"
#include "core/db/RowWrite.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/ReportPresenter.h"
#include "shell/ui/MainWindow.h"
#include "support/ReportTest.h"
#include "support/KeyDriving.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::expenses;
using lumiro::expenses::ui::ExpenseListWindow;

namespace {

// Seeds a level-3 user given rights on kRightsKey, a place line that prints, condominiums A1 and
// B2, and C3, which the tests expect to be refused as not active. It also adds two third parties
// of one name, an electricity supplier, and a principal bank account for A1 only.
class ExpenseListWindowTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::noConfirmations(db());
        test::addUser(db(), QStringLiteral("U1"), QStringLiteral("Ana"), 3, QStringLiteral("x"));
        session().userCode = QStringLiteral("U1");
        session().userName = QStringLiteral("Ana");
        session().userLevel = 3;
        test::setRights(db(), QStringLiteral("U1"), kRightsKey, 1, 1, 1, 1);
        SetupRow::write(db(), {{QStringLiteral("Local"), QStringLiteral("Porto")}, {QStringLiteral("Imprime"), true}});
        test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Sol"));
        test::addCondominium(db(), QStringLiteral("B2"), QStringLiteral("Lua"));
        test::addCondominium(db(), QStringLiteral("C3"), QStringLiteral("Fechado"), QStringLiteral("3"));
        obras_ = test::addThirdParty(db(), QStringLiteral("Obras d'Água Lda"));
        obras2_ = test::addThirdParty(db(), QStringLiteral("Obras d'Água Lda"));
        luz_ = test::addThirdParty(db(), QStringLiteral("Electricidade"));
        rubrica_ = test::addHeading(db(), QStringLiteral("Limpeza"));
        const std::int64_t conta = db::insertRow(db(), QStringLiteral("contas.TConta"),
                                                 {{QStringLiteral("Banco"), QStringLiteral("Banco Norte")},
                                                  {QStringLiteral("Conta"), QStringLiteral("0001")},
                                                  {QStringLiteral("NIB"), QStringLiteral("000700000001")}},
                                                 QStringLiteral("CodConta"));
        db::insertRow(db(), QStringLiteral("TContaCondom"),
                      {{QStringLiteral("CodCondominio"), QStringLiteral("A1")}, {QStringLiteral("CodConta"), conta},
                       {QStringLiteral("ContaPrincipal"), true}});
        // Every row gets heading rubrica_ and document text "FT n". The optional last date is the
        // payment date, which sets e3 apart from the unpaid expenses in the transfer orders test.
        auto add = [&](const char* cond, bool receita, int n, std::int64_t f, QDate dt, std::int64_t cents, QDate pag = {}) {
            test::ExpenseRow row{QString::fromLatin1(cond), receita, n, f, rubrica_, dt, Money::fromCents(cents), pag};
            row.documento = QStringLiteral("FT %1").arg(n);
            return row.insert(db());
        };
        // In cents: e1 7,50, e2 100,00, e3 25,00 (paid on 30-06) and e4 12,34 in B2, adding to
        // 144,84. C3's 5,00 and the revenue r1_ of 20,00 are not expected in the expense list.
        e1_ = add("A1", false, 1, obras_, QDate(2024, 6, 20), 750);
        e2_ = add("A1", false, 2, luz_, QDate(2024, 6, 18), 10000);
        e3_ = add("A1", false, 3, obras_, QDate(2024, 6, 19), 2500, QDate(2024, 6, 30));
        e4_ = add("B2", false, 1, obras2_, QDate(2024, 5, 2), 1234);
        add("C3", false, 1, obras_, QDate(2024, 6, 20), 500);
        r1_ = add("A1", true, 1, luz_, QDate(2024, 6, 21), 2000);
        // Registering the windows and reports lets the main window's commands and the transfer
        // orders command find what they open.
        expenses::ui::registerWindows(registry_);
        expenses::registerReports(reports());
    }
    // Resets the prompter's answers and destroys the main window, so the next test starts with
    // neither.
    void TearDown() override
    {
        test::prompter().reset();
        main_.reset();
    }

    // The list as the main window's command opens it.
    ExpenseListWindow* open(const char* command = "Despesas")
    {
        if (!main_) {
            main_ = std::make_unique<shell::ui::MainWindow>(session(), registry_);
            main_->show();
        }
        main_->runCommand(QString::fromLatin1(command));
        auto* w = qobject_cast<ExpenseListWindow*>(registry_.openInstance(expenses::ui::windows::Despesas));
        EXPECT_TRUE(w);
        if (w)
            test::activate(w);
        return w;
    }
    // Reads the text of one column for each row now in the grid.
    QStringList column(ExpenseListWindow* w, int c)
    {
        QStringList out;
        for (int r = 0; r < w->grid()->rowCount(); ++r)
            out << w->grid()->text(r, c);
        return out;
    }
    static QString k(std::int64_t key) { return QString::number(key); }
    QStringList keys(ExpenseListWindow* w) { return column(w, ListaCodigo); }
    // Activating the window and focusing the box first means the later focus move in leave()
    // counts as leaving this box.
    void choose(QComboBox* box, const QString& text)
    {
        test::activate(box->window());
        box->setFocus();
        box->setEditText(text);
    }
    // Leaves `box` for the state combo, answering the warnings it shows.
    QStringList leave(QWidget* box, QWidget* to)
    {
        // Up to two message boxes are answered with empty text and their texts recorded; disarm
        // afterwards stops further answering.
        QStringList seen;
        test::answerMessageBoxes(&seen, {QString(), QString()});
        box->setFocus();
        to->setFocus();
        // The warnings come from the focus change, so pending events are processed before the
        // texts are returned.
        test::settle();
        test::prompter().disarm();
        return seen;
    }
    // Emits the header's click signal directly, as a click on that title would.
    void click(ExpenseListWindow* w, int title) { emit w->grid()->horizontalHeader()->sectionClicked(title); }

    std::int64_t obras_ = 0, obras2_ = 0, luz_ = 0, rubrica_ = 0;
    std::int64_t e1_ = 0, e2_ = 0, e3_ = 0, e4_ = 0, r1_ = 0;
    lumiro::ui::WindowRegistry registry_;
    std::unique_ptr<shell::ui::MainWindow> main_;
};
LUMIRO_BOTH_ENGINES(ExpenseListWindowTest);

} // namespace

TEST_P(ExpenseListWindowTest, OpensEmptyAndListsTheModeOfTheActiveCondominiumsOnDemand)
{
    ExpenseListWindow* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), texto(txt::Despesas));
    EXPECT_EQ(w->grid()->rowCount(), 0);
    EXPECT_EQ(w->total(), QStringLiteral("0,00"));
    // Triggering the view command queries with every filter blank.
    w->verCommand()->trigger();
    // Every expense of A1 and B2 in key order; none of C3, no revenue.
    EXPECT_EQ(keys(w), (QStringList{k(e1_), k(e2_), k(e3_), k(e4_)}));
    // Amounts with their cents, as the total beside them.
    EXPECT_EQ(w->grid()->text(0, ListaValor), QStringLiteral("7,50"));
    EXPECT_EQ(w->grid()->text(1, ListaValor), QStringLiteral("100,00"));
    // 7,50 + 100,00 + 25,00 + 12,34.
    EXPECT_EQ(w->total(), QStringLiteral("144,84"));
    EXPECT_EQ(test::child<QLabel>(w, "LBValor")->text(), QStringLiteral("144,84"));

    // An empty result shows the total "0,00".
    choose(test::child<QComboBox>(w, "CmbCondominio"), QStringLiteral("B2"));
    // B2 with Liquidadas finds nothing, since e4 has no payment date.
    test::child<QComboBox>(w, "CboConsulta")->setCurrentIndex(int(Consulta::Liquidadas));
    w->verCommand()->trigger();
    EXPECT_EQ(w->grid()->rowCount(), 0);
    EXPECT_EQ(test::child<QLabel>(w, "LBValor")->text(), QStringLiteral("0,00"));

    // A second command brings the same list forward in its mode.
    EXPECT_EQ(open("ReceitasExtra"), w);
    // The revenue command finds the expense list already open and brings it forward without
    // switching it to revenues.
    EXPECT_FALSE(w->receitas());
    // Closing it lets the next command create the list in revenue mode.
    w->close();
    test::settle();

    ExpenseListWindow* r = open("ReceitasExtra");
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->receitas());
    EXPECT_EQ(r->windowTitle(), texto(txt::Receitas));
    r->verCommand()->trigger();
    EXPECT_EQ(keys(r), QStringList{k(r1_)});
    // In revenue mode the marking column is hidden and the IRS column is shown.
    EXPECT_TRUE(r->grid()->isColumnHidden(ListaSel));
    EXPECT_FALSE(r->grid()->isColumnHidden(ListaIrs));
}

TEST_P(ExpenseListWindowTest, ADateRangeEndingBeforeItStartsIsRefusedFromEitherBox)
{
    ExpenseListWindow* w = open();
    ASSERT_TRUE(w);
    auto* de = test::child<lumiro::ui::MaskedBox>(w, "mkbDtDe");
    auto* ate = test::child<lumiro::ui::MaskedBox>(w, "mkbDtAte");
    auto* consulta = test::child<QComboBox>(w, "CboConsulta");

    // A range from 20-06 to 19-06 ends before it starts. Leaving Até shows one warning and empties
    // that box.
    de->setMaskedText(QStringLiteral("20-06-2024"));
    ate->setMaskedText(QStringLiteral("19-06-2024"));
    EXPECT_EQ(leave(ate, consulta), QStringList{texto(txt::DataInvalidaInferiorADataInicial_10657)});
    EXPECT_FALSE(dates::readBox(ate->maskedText()).value().isValid());

    // The same bad range is left from De this time, which gives De's own message and empties De.
    ate->setMaskedText(QStringLiteral("19-06-2024"));
    EXPECT_EQ(leave(de, consulta), QStringList{texto(txt::DataInvalidaSuperiorADataDe_10659)});
    EXPECT_FALSE(dates::readBox(de->maskedText()).value().isValid());

    // Enter in "Até" with a good range lists, both days included.
    de->setMaskedText(QStringLiteral("19-06-2024"));
    // Typing a date and Enter in Até runs the query: e3 (19-06) and e1 (20-06) are listed, e2
    // (18-06) is not.
    test::typeAndEnter(ate, QStringLiteral("20062024"));
    EXPECT_EQ(keys(w), (QStringList{k(e1_), k(e3_)}));

    // A text that is not a date stops the query.
    de->setMaskedText(QStringLiteral("31-02-2024"));
    // 31-02-2024 is not a date, so the view command shows exactly one DataInvalida message.
    EXPECT_EQ(test::answering(1, [w] { w->verCommand()->trigger(); }), QStringList{texto(txt::DataInvalida)});
}

TEST_P(ExpenseListWindowTest, TheBoxesRefuseWhatTheirListsLackAndTheThirdPartyFiltersByKey)
{
    ExpenseListWindow* w = open();
    ASSERT_TRUE(w);
    auto* condominio = test::child<QComboBox>(w, "CmbCondominio");
    auto* fornecedor = test::child<lumiro::ui::NamedCombo>(w, "cmbFornecedor");
    auto* consulta = test::child<QComboBox>(w, "CboConsulta");

    // Z9 is no condominium and C3 is refused as not active; each gives one warning on leaving the
    // box.
    choose(condominio, QStringLiteral("Z9"));
    EXPECT_EQ(leave(condominio, consulta), QStringList{texto(txt::CondominioInexistente_10446)});
    choose(condominio, QStringLiteral("C3"));
    EXPECT_EQ(leave(condominio, consulta), QStringList{texto(txt::EsteCondominioNaoEstaActivo)});
    // Clearing the condominium leaves only the third party to check.
    choose(condominio, QString());
    choose(fornecedor, QStringLiteral("Ninguém"));
    EXPECT_EQ(leave(fornecedor, consulta), QStringList{texto(txt::TerceiroInexistente)});

    // The second "Obras d'Água Lda" of the list is B2's.
    int second = -1;
    // The loop keeps the last index with that name, which is the second of the two.
    for (int i = 0; i < fornecedor->count(); ++i)
        if (fornecedor->itemText(i) == QStringLiteral("Obras d'Água Lda"))
            second = i;
    ASSERT_GE(second, 0);
    fornecedor->setCurrentIndex(second);
    // The activated signal is emitted as a user pick would emit it. The key then belongs to the
    // second party, whose only expense is e4.
    emit fornecedor->activated(second);
    EXPECT_EQ(fornecedor->key(), obras2_);
    w->verCommand()->trigger();
    EXPECT_EQ(keys(w), QStringList{k(e4_)});

    // Typed in full, the name chooses the first of that name.
    choose(fornecedor, QStringLiteral("obras d'água lda"));
    // Typed in different case, the name is accepted without warning and takes the first party's
    // key, giving its A1 expenses e1 and e3 but not C3's.
    EXPECT_TRUE(leave(fornecedor, consulta).isEmpty());
    w->verCommand()->trigger();
    EXPECT_EQ(keys(w), (QStringList{k(e1_), k(e3_)}));
}

TEST_P(ExpenseListWindowTest, BackspaceUnchoosesTheCondominiumOrTheThirdPartyWhole)
{
    ExpenseListWindow* w = open();
    ASSERT_TRUE(w);
    auto* condominio = test::child<QComboBox>(w, "CmbCondominio");
    auto* fornecedor = test::child<lumiro::ui::NamedCombo>(w, "cmbFornecedor");
    // The condominium is chosen by the item starting with A1, and the third party by exact name.
    condominio->setCurrentIndex(condominio->findText(QStringLiteral("A1"), Qt::MatchStartsWith));
    fornecedor->setCurrentIndex(fornecedor->findText(QStringLiteral("Obras d'Água Lda")));
    emit fornecedor->activated(fornecedor->currentIndex());
    ASSERT_FALSE(condominio->currentText().isEmpty());
    ASSERT_EQ(fornecedor->key(), obras_);
    // One backspace on either box clears the whole choice, not one letter, shows no message and
    // keeps the focus in the box.
    for (QComboBox* box : {condominio, static_cast<QComboBox*>(fornecedor)}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_TRUE(test::pressKeys(box, QStringLiteral("\b")).isEmpty());
        EXPECT_EQ(box->currentText(), QString());
        EXPECT_EQ(box->currentIndex(), -1);
        EXPECT_EQ(test::focusedName(), box->objectName());
    }
    // Clearing the third party also resets its key to 0.
    EXPECT_EQ(fornecedor->key(), 0);
    // Nothing chosen: every active condominium's expenses of every third party.
    w->verCommand()->trigger();
    EXPECT_EQ(keys(w), (QStringList{k(e1_), k(e2_), k(e3_), k(e4_)}));
}

TEST_P(ExpenseListWindowTest, TheNumberAndDateTitlesFlipAndQueryAgain)
{
    ExpenseListWindow* w = open();
    ASSERT_TRUE(w);
    // Only A1's three expenses are in play, and each title click queries again with the chosen
    // condominium.
    choose(test::child<QComboBox>(w, "CmbCondominio"), QStringLiteral("A1"));
    // The first click on the number title sorts ascending and the second descending.
    click(w, ListaNumero);
    EXPECT_EQ(column(w, ListaNumero), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    click(w, ListaNumero);
    EXPECT_EQ(column(w, ListaNumero), (QStringList{QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1")}));
    // After those clicks, the issue date title lists the newest first.
    click(w, ListaDtEmissao);
    EXPECT_EQ(column(w, ListaDtEmissao),
              (QStringList{QStringLiteral("20-06-2024"), QStringLiteral("19-06-2024"), QStringLiteral("18-06-2024")}));
    // By third party, Electricidade comes before Obras.
    click(w, ListaTerceiro);
    EXPECT_EQ(column(w, ListaTerceiro).first(), QStringLiteral("Electricidade"));
}

TEST_P(ExpenseListWindowTest, OpeningReadsOneBlockAndTheTotalCoversTheWholeFilter)
{
    // Adds 250 expenses of B2, numbered 10 to 259 at 1,00 each, inserted in bulk. With the four
    // seeded ones, the filter matches 254 rows.
    std::vector<db::Params> rows;
    for (int n = 10; n < 260; ++n)
        rows.push_back({QStringLiteral("B2"), false, n, 0, QStringLiteral("2024"), luz_, rubrica_, QDate(2024, 7, 1),
                        Money::fromCents(100)});
    db::insertRows(db(), QStringLiteral("TDespesa"),
                   {QStringLiteral("CodCondominio"), QStringLiteral("E"), QStringLiteral("NDespesa"),
                    QStringLiteral("NReceita"), QStringLiteral("Exercicio"), QStringLiteral("CodFornecedor"),
                    QStringLiteral("CodRubrica"), QStringLiteral("DtDesp"), QStringLiteral("Valor")},
                   rows);
    ExpenseListWindow* w = open();
    ASSERT_TRUE(w);
    w->verCommand()->trigger();
    // Opening reads a single block, holding fewer rows than the filter matches.
    EXPECT_EQ(w->grid()->listModel()->blocksRead(), 1);
    EXPECT_LT(w->grid()->rowCount(), 254);
    test::settle(); // the total follows the first screen
    // Computing the total reads no further block, yet the total covers all 254 rows.
    EXPECT_EQ(w->grid()->listModel()->blocksRead(), 1);
    EXPECT_EQ(w->total(), QStringLiteral("394,84")); // 144,84 and 250 × 1,00
}

TEST_P(ExpenseListWindowTest, TransferOrdersPrintTheMarkedUnpaidExpensesOfOneCondominium)
{
    ExpenseListWindow* w = open();
    ASSERT_TRUE(w);
    auto* condominio = test::child<QComboBox>(w, "CmbCondominio");
    auto* consulta = test::child<QComboBox>(w, "CboConsulta");
    QAction* ordens = w->transferenciasCommand();

    // "Por liquidar" without a condominium: off, even with marks.
    consulta->setCurrentIndex(int(Consulta::PorLiquidar));
    // With Por liquidar and no condominium, the command stays disabled even after row 0 is marked.
    w->verCommand()->trigger();
    emit w->grid()->rowActivated(0);
    EXPECT_FALSE(ordens->isEnabled());
    // A condominium with "Todas": off.
    choose(condominio, QStringLiteral("A1"));
    // A1 with Todas also keeps it disabled, and triggering the disabled action opens no preview.
    consulta->setCurrentIndex(int(Consulta::Todas));
    w->verCommand()->trigger();
    emit w->grid()->rowActivated(0);
    EXPECT_FALSE(ordens->isEnabled());
    ordens->trigger();
    EXPECT_TRUE(test::presenter().previews().empty());

    // A1 with Por liquidar enables it; e3, paid on 30-06, is left out.
    consulta->setCurrentIndex(int(Consulta::PorLiquidar));
    w->verCommand()->trigger();
    ASSERT_TRUE(ordens->isEnabled());
    EXPECT_EQ(w->condominioConsultado(), QStringLiteral("A1"));
    EXPECT_EQ(keys(w), (QStringList{k(e1_), k(e2_)}));
    // A double click marks and unmarks; it opens nothing.
    emit w->grid()->rowActivated(0);
    emit w->grid()->rowActivated(1);
    emit w->grid()->rowActivated(1);
    emit w->grid()->rowActivated(1);
    EXPECT_EQ(w->grid()->markedKeys(), (QStringList{k(e1_), k(e2_)}));
    ordens->trigger();

    const auto& previews = test::presenter().previews();
    ASSERT_EQ(previews.size(), 1u);
    // One preview of report kTransferOrders, showing Banco Norte (A1's principal account) and 7,50
    // + 100,00.
    EXPECT_EQ(previews[0].number, int(kTransferOrders));
    EXPECT_EQ(previews[0].caption, texto(txt::OrdensDeTrasferencias));
    EXPECT_EQ(previews[0].values.text(QStringLiteral("banco")), QStringLiteral("Banco Norte"));
    EXPECT_EQ(previews[0].values.text(QStringLiteral("total")), QStringLiteral("107,50"));
    // The place line uses the seeded Porto and tomorrow's date, counted from today.
    EXPECT_EQ(previews[0].values.text(QStringLiteral("localData")),
              QStringLiteral("Porto, ") + dates::format(QDate::currentDate().addDays(1)));
}

TEST_P(ExpenseListWindowTest, TheTransferOrdersMatchTheirStoredText)
{
    // Fixed licence name, address, taxpayer number and third-party NIB give the page known text,
    // including an ampersand and an apostrophe.
    db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão & Condomínios, Lda")});
    db().exec(QStringLiteral("UPDATE TCondominio SET Morada = ?, NContribuinte = ? WHERE CodCondominio = 'A1'"),
              {QStringLiteral("Rua do Sol, 1"), QStringLiteral("900000001")});
    db().exec(QStringLiteral("UPDATE TFornecedor SET NIB = ? WHERE CodFornecedor = ?"),
              {QStringLiteral("003500000000000000001"), obras_});
    // The report is built with a fixed user name and timestamp, so the page text does not depend
    // on when the test runs.
    const lumiro::ui::report::PresentedReport presented{
        kTransferOrders, QString(),
        reports().build(kTransferOrders, db(), TransferOrdersOptions{QStringLiteral("A1"), {k(e1_), k(e2_)}},
                        report::ReportContext{0, QStringLiteral("Ana"), QDateTime(QDate(2024, 6, 28), QTime(9, 30))})};
    const QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("ordens.pdf"));
    // The report is written as a PDF in a temporary directory, and its text must fit on one page.
    lumiro::ui::report::reportPresenter().writePdf(session(), presented, pdf);
    const QStringList pages = test::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    // The page text plus a final line break is compared with the stored golden file.
    test::expectGolden(pages.first() + QLatin1Char('\n'),
                       QStringLiteral(LUMIRO_EXPENSES_GOLDEN_DIR "/transfer-orders-101.txt"),
                       GetParam() == db::Backend::Sqlite);
}
