/*
 * Widget tests for the condominium record's insurance and assemblies tabs, driven through the list
 * window as a clerk would reach them. The fixture seeds rights, condominium C1 with one fraction,
 * an insurer, one active policy and three updates of it, and registers the budgets' windows.
 * open() builds the list, selects C1 and returns the record it opens; tests then read its
 * controls, trigger its named commands, answer its message boxes through answering, and catch its
 * modal windows through whenWindow. Reopening replaces list_, so a test that changes rights or
 * states opens the record again.
 */
#include "condominiums/CondominiumFixtures.h"
#include "condominiums/ui/CondominiumListWindow.h"
#include "condominiums/ui/CondominiumWindow.h"
#include "budgets/ui/BudgetWindows.h"
#include "core/WindowArguments.h"
#include "core/ui/WindowRegistry.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::condominiums::ui;
using lumiro::test::answering;
using lumiro::test::RowBuilder;

namespace {

// Parses "dd-MM-yyyy", so "01-03-2024" is 1 March 2024; text in any other shape gives a null
// QDate.
QDate day(const char* ddmmyyyy)
{
    return QDate::fromString(QString::fromLatin1(ddmmyyyy), QStringLiteral("dd-MM-yyyy"));
}

// Takes the parsed value directly, so every literal passed here must be one Money::parse accepts,
// such as "120" or "1000".
Money eur(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// Collects the shown text of column c from top to bottom in the grid's current row order, so after
// a sort it lists the sorted order; an empty grid gives an empty list.
QStringList column(const lumiro::ui::DataGrid* grid, int c)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->text(r, c);
    return out;
}

// Receives the files handed to the desktop.
class DesktopCatcher : public QObject {
    Q_OBJECT
public:
    // Local paths in the order the desktop handed them over.
    QStringList opened;
public slots:
    // The slot's name must match the string given to QDesktopServices::setUrlHandler; the URL
    // becomes a local path so it compares equal to the plain file path.
    void abrir(const QUrl& url) { opened << url.toLocalFile(); }
};

// The condominium record's insurance and assemblies tabs over condominium
// "C1" (in construction unless a test activates it): a policy of insurer
// "Fidelidade" with three updates (premiums 120,00, 95,00 and 300,00, the
// first active), and the budgets' real policy and update windows.
class RecordTabsWindowsTest : public test::EngineTest {
protected:
    // Per the toolbar test's case table, the fourth flag off on "Seguro" is what leaves policy
    // deletion disabled. Pagamento "E" is what the frame test reads as the equitable option, and
    // Janeiro and Julho set the first and seventh month boxes.
    void seed() override
    {
        test::clerkWithRights(db(), session(), {"Condominio"});
        test::setRights(db(), QStringLiteral("1"), QStringLiteral("Seguro"), 1, 1, 1, 0);
        test::setRights(db(), QStringLiteral("1"), QStringLiteral("ActSeguro"), 1, 1, 1, 1);
        test::setRights(db(), QStringLiteral("1"), QStringLiteral("SegFraccoes"), 1, 1, 1, 1);
        test::setRights(db(), QStringLiteral("1"), QStringLiteral("Assembleia"), 1, 1, 1, 1);
        test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Edifício Sol"), QStringLiteral("1"));
        const std::int64_t zone = test::addZone(db(), QStringLiteral("C1"), QStringLiteral("Habitação"));
        test::addFraction(db(), QStringLiteral("C1"), {.codigo = QStringLiteral("   A"), .zona = zone,
                                                       .permilagem = eur("600")});
        const std::int64_t insurer =
            RowBuilder(QStringLiteral("TCompanhia")).set(QStringLiteral("Nome"), QStringLiteral("Fidelidade")).insert(db(), QStringLiteral("CodCompanhia"));
        policy_ = RowBuilder(QStringLiteral("TSeguro"))
                      .set(QStringLiteral("CodCondominio"), QStringLiteral("C1"))
                      .set(QStringLiteral("CodCompanhia"), insurer)
                      .set(QStringLiteral("NApolice"), QStringLiteral("AP-7"))
                      .set(QStringLiteral("DtInicio"), day("01-01-2024"))
                      .set(QStringLiteral("Pagamento"), QStringLiteral("E"))
                      .set(QStringLiteral("Janeiro"), true)
                      .set(QStringLiteral("Julho"), true)
                      .set(QStringLiteral("Obs"), QStringLiteral("Franquia de 10 %"))
                      .set(QStringLiteral("Activa"), true)
                      .insert(db(), QStringLiteral("CodSeguro"));
        // Inserted in date order, so updates_[0], [1] and [2] are the 2022, 2023 and 2024 updates,
        // with premiums 120, 95 and 300; only the first is active.
        for (auto [inicio, premio, activo] : {std::tuple{"01-01-2022", "120", true}, std::tuple{"01-01-2023", "95", false},
                                              std::tuple{"01-01-2024", "300", false}})
            updates_.push_back(RowBuilder(QStringLiteral("TActSeguro"))
                                   .set(QStringLiteral("CodSeguro"), policy_)
                                   .set(QStringLiteral("Obrigat"), eur("1000"))
                                   .set(QStringLiteral("Capital"), eur("1000"))
                                   .set(QStringLiteral("Premio"), eur(premio))
                                   .set(QStringLiteral("DtInicio"), day(inicio))
                                   .set(QStringLiteral("Activo"), activo)
                                   .insert(db(), QStringLiteral("CodActSeguro")));
        // Lets the policy and update commands open real budgets windows, since open() hands this
        // registry to the list.
        budgets::ui::registerWindows(registry_);
    }
    void TearDown() override
    {
        // Destroys the list window the last open() left, at the end of each test.
        list_.reset();
    }

    // Each call builds a new list with all four rights, replacing and destroying any earlier one.
    // It ticks every state box so C1, in construction, is listed, searches, selects C1 by key and
    // opens the record in the given mode. A missing record is reported as a failure and returned
    // as null, which callers assert on.
    CondominiumWindow* open(records::Mode mode = records::Mode::Alter)
    {
        list_ = std::make_unique<CondominiumListWindow>(session(), &registry_, rights::RightsRow{true, true, true, true});
        list_->show();
        // The list shows condominiums in construction too.
        for (QCheckBox* states : list_->findChildren<QCheckBox*>())
            states->setChecked(true);
        // Fills the grid; the selection below needs C1's row to be present.
        list_->search();
        list_->grid()->selectRow(list_->grid()->rowOfKey(QStringLiteral("C1")));
        list_->openRecord(mode);
        CondominiumWindow* r = list_->record();
        EXPECT_TRUE(r);
        // Makes the record the active window, so its commands act on it.
        if (r)
            QApplication::setActiveWindow(r);
        return r;
    }
    void selectUpdate(CondominiumWindow* r, std::int64_t update)
    {
        lumiro::ui::DataGrid* g = r->controls().actualizacoes;
        // Finds the row by the update's key, so the right update is selected whatever the grid's
        // sort order.
        g->selectRow(g->rowOfKey(QString::number(update)));
    }
    // The modal window of that name opened next: `act` runs on it while it
    // is open and then closes it. The flag tells whether one opened.
    std::shared_ptr<bool> whenWindow(const QString& name, std::function<void(QWidget*)> act)
    {
        // Shared so the flag stays valid after this returns; the handler sets it later, when the
        // matching window shows, and the test reads it after the triggering command.
        auto opened = std::make_shared<bool>(false);
        test::whenModalWindow([name](QWidget* w) { return w->objectName() == name; },
                              [opened, act = std::move(act)](QWidget* w) {
                                  *opened = true;
                                  act(w);
                                  // Closing ends the window's modal loop so the triggering command
                                  // returns.
                                  w->close();
                              });
        return opened;
    }

    // Declared before list_, so it is destroyed after the list window that holds a pointer to it.
    lumiro::ui::WindowRegistry registry_;
    std::unique_ptr<CondominiumListWindow> list_;
    // Key of the seeded policy row in TSeguro.
    std::int64_t policy_ = 0;
    // Keys of the three seeded updates, in insertion order.
    std::vector<std::int64_t> updates_;
};

} // namespace

TEST_P(RecordTabsWindowsTest, ThePolicyFrameShowsTheActivePolicyWhole)
{
    CondominiumWindow* r = open();
    ASSERT_TRUE(r);
    const CondominiumControls& c = r->controls();
    EXPECT_EQ(c.companhia->text(), QStringLiteral("Fidelidade"));
    EXPECT_EQ(c.nApolice->text(), QStringLiteral("AP-7"));
    EXPECT_EQ(c.dtInicio->text(), QStringLiteral("01-01-2024"));
    // An empty end date shows as the empty date mask.
    EXPECT_EQ(c.dtFim->text(), QStringLiteral("__-__-____"));
    EXPECT_TRUE(c.optEquit->isChecked());
    EXPECT_FALSE(c.optProp->isChecked());
    QList<bool> months;
    for (QCheckBox* b : c.mesesSeguro)
        months << b->isChecked();
    // Only the first and seventh boxes are ticked, from the seeded Janeiro and Julho.
    EXPECT_EQ(months, (QList<bool>{true, false, false, false, false, false, true, false, false, false, false, false}));
    EXPECT_EQ(c.obsSeg->toPlainText(), QStringLiteral("Franquia de 10 %"));
    // The frame keeps the key of the policy it shows.
    EXPECT_EQ(r->insurance()->codSeguro(), policy_);

    // An empty basis reads as proportional; without an active policy the
    // frame is empty.
    db().exec(QStringLiteral("UPDATE TSeguro SET Pagamento = ?"), {QString()});
    r->insurance()->refresh();
    EXPECT_TRUE(c.optProp->isChecked());
    // With no active policy the insurance tab falls back to key 0, and every field of the frame,
    // the month boxes and the updates grid clear.
    db().exec(QStringLiteral("UPDATE TSeguro SET Activa = ?"), {false});
    r->insurance()->refresh();
    EXPECT_EQ(r->insurance()->codSeguro(), 0);
    EXPECT_TRUE(c.companhia->text().isEmpty());
    EXPECT_EQ(c.dtInicio->text(), QStringLiteral("__-__-____"));
    EXPECT_TRUE(c.optProp->isChecked());
    EXPECT_FALSE(c.mesesSeguro[0]->isChecked());
    EXPECT_TRUE(c.obsSeg->toPlainText().isEmpty());
    EXPECT_EQ(c.actualizacoes->rowCount(), 0);
}

TEST_P(RecordTabsWindowsTest, UpdatesSortByTheBoldLabelAndOneIsActivated)
{
    CondominiumWindow* r = open();
    ASSERT_TRUE(r);
    lumiro::ui::DataGrid* g = r->controls().actualizacoes;
    // Rows start ordered by start date, so row order matches updates_.
    EXPECT_EQ(column(g, 1), (QStringList{QStringLiteral("01-01-2022"), QStringLiteral("01-01-2023"), QStringLiteral("01-01-2024")}));
    // "Prémio" sorts by amount: 95,00 before 120,00.
    g->setSortColumn(6);
    emit g->sortRequested(6);
    EXPECT_EQ(column(g, 6), (QStringList{QStringLiteral("95,00"), QStringLiteral("120,00"), QStringLiteral("300,00")}));

    // Activating the second of three leaves one "X", on it.
    g->setSortColumn(1);
    emit g->sortRequested(1);
    selectUpdate(r, updates_[1]);
    ASSERT_TRUE(test::cmd(r, "ActivarOp")->isEnabled());
    test::cmd(r, "ActivarOp")->trigger();
    // Activating updates_[1] takes the mark off updates_[0], which was active, and the selection
    // stays on the activated row.
    EXPECT_EQ(column(g, 7), (QStringList{QString(), QStringLiteral("X"), QString()}));
    EXPECT_EQ(g->currentKey(), QString::number(updates_[1]));
    test::cmd(r, "DesactivarOp")->trigger();
    // Deactivating the only active update leaves none marked.
    EXPECT_EQ(column(g, 7), (QStringList{QString(), QString(), QString()}));
}

TEST_P(RecordTabsWindowsTest, ToolbarsFollowRightsAndTheCondominiumsState)
{
    struct Case {
        const char* estado;
        records::Mode mode;
        // Expected results: toolbars covers the policy and fractions bars, the grid's context menu
        // and "ActivarOp".
        bool toolbars, updatesBar, insertPolicy, deletePolicy;
    };
    // Rights: "Seguro" without delete; "ActSeguro" and "SegFraccoes" whole.
    const Case cases[] = {{"1", records::Mode::Alter, true, true, true, false},
                          {"2", records::Mode::Alter, true, false, false, false},
                          {"1", records::Mode::Consult, false, false, true, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.estado) + (k.mode == records::Mode::Alter ? " alter" : " consult"));
        // The update reaches C1, the only condominium seeded.
        db().exec(QStringLiteral("UPDATE TCondominio SET Estado = ?"), {QString::fromLatin1(k.estado)});
        CondominiumWindow* r = open(k.mode);
        ASSERT_TRUE(r);
        r->show();
        // The toolbars are checked on the insurance tab, where they can be visible.
        r->controls().tabs->setCurrentIndex(TabSeguro);
        EXPECT_EQ(test::child<QToolBar>(r, "ManutSeguro")->isVisible(), k.toolbars);
        EXPECT_EQ(test::child<QToolBar>(r, "ManutActSeguro")->isVisible(), k.updatesBar);
        EXPECT_EQ(test::child<QToolBar>(r, "VerFraccoesZona")->isVisible(), k.toolbars);
        EXPECT_EQ(test::cmd(r, "InserirSeguro")->isEnabled(), k.insertPolicy);
        EXPECT_TRUE(test::cmd(r, "AlterarSeguro")->isEnabled());
        EXPECT_EQ(test::cmd(r, "EliminarSeguro")->isEnabled(), k.deletePolicy);
        EXPECT_EQ(r->controls().actualizacoes->contextMenuPolicy() == Qt::ActionsContextMenu, k.toolbars);
        EXPECT_EQ(test::cmd(r, "ActivarOp")->isEnabled(), k.toolbars);
        // Drops this case's windows before the next case opens a fresh record.
        list_.reset();
    }

    // Without the consult right on "SegFraccoes" there is no "Lançar valores".
    test::setRights(db(), QStringLiteral("1"), QStringLiteral("SegFraccoes"), 0, 1, 1, 1);
    db().exec(QStringLiteral("UPDATE TCondominio SET Estado = ?"), {QStringLiteral("1")});
    CondominiumWindow* r = open();
    ASSERT_TRUE(r);
    r->show();
    r->controls().tabs->setCurrentIndex(TabSeguro);
    EXPECT_FALSE(test::child<QToolBar>(r, "VerFraccoesZona")->isVisible());
}

TEST_P(RecordTabsWindowsTest, WithoutAnActivePolicyOrUpdateTheCommandsWarn)
{
    // Every update inactive, while the policy itself stays active.
    db().exec(QStringLiteral("UPDATE TActSeguro SET Activo = ?"), {false});
    CondominiumWindow* r = open();
    ASSERT_TRUE(r);
    // The policy has no active update: "Lançar valores" warns.
    EXPECT_EQ(answering(1, [&] { test::cmd(r, "LancarValores")->trigger(); }),
              QStringList{QStringLiteral("Não existe nenhuma actualização do seguro activo!")});
    // An update not active cannot be altered.
    selectUpdate(r, updates_[2]);
    EXPECT_EQ(answering(1, [&] { test::cmd(r, "AlterarActSeguro")->trigger(); }),
              QStringList{QStringLiteral("Actualização de seguro não activa: não pode alterar.")});

    // With the policy inactive too, the frame has no record for the policy commands to work on.
    db().exec(QStringLiteral("UPDATE TSeguro SET Activa = ?"), {false});
    r->insurance()->refresh();
    EXPECT_EQ(answering(1, [&] { test::cmd(r, "AlterarSeguro")->trigger(); }),
              QStringList{QStringLiteral("Não existe nenhum registo para alterar!")});
    // Granting delete on "Seguro" and reopening lets "EliminarSeguro" be reached, so its own
    // warning can be checked.
    test::setRights(db(), QStringLiteral("1"), QStringLiteral("Seguro"), 1, 1, 1, 1);
    list_.reset();
    r = open();
    ASSERT_TRUE(r);
    EXPECT_EQ(answering(1, [&] { test::cmd(r, "EliminarSeguro")->trigger(); }),
              QStringList{QStringLiteral("Não existe nenhum registo para eliminar!")});
    EXPECT_EQ(answering(1, [&] { test::cmd(r, "LancarValores")->trigger(); }),
              QStringList{QStringLiteral("Não existe nenhuma actualização do seguro activo!")});
}

TEST_P(RecordTabsWindowsTest, TheRealPolicyAndUpdateWindowsOpenAndTheRecordShowsItselfAgain)
{
    CondominiumWindow* r = open();
    ASSERT_TRUE(r);
    const CondominiumControls& c = r->controls();

    // The policy record on the active policy; what it stores shows in the
    // frame once it closes.
    auto policy = whenWindow(QStringLiteral("frmSeguro"), [&](QWidget* w) {
        EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtNApolice"))->text(), QStringLiteral("AP-7"));
        // Changed while the window is open; the frame shows "AP-8" only if the record reads the
        // policy again after the window closes.
        db().exec(QStringLiteral("UPDATE TSeguro SET NApolice = ?"), {QStringLiteral("AP-8")});
    });
    test::cmd(r, "AlterarSeguro")->trigger();
    EXPECT_TRUE(*policy);
    EXPECT_EQ(c.nApolice->text(), QStringLiteral("AP-8"));

    // "Lançar valores": the update window on the active update; the split it
    // saves reaches the fractions tab.
    auto launch = whenWindow(QStringLiteral("frmSegActValores"), [&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Lançar valores nas fracções"));
        // The window is on the active update, updates_[0], whose premium is 120,00.
        EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("mkbPremio"))->text(), QStringLiteral("120,00"));
        // Sets the share of every fraction; the fractions grid's column 8 must show it once the
        // window closes.
        db().exec(QStringLiteral("UPDATE TFraccao SET QuotaSeg = ?"), {eur("72")});
    });
    test::cmd(r, "LancarValores")->trigger();
    EXPECT_TRUE(*launch);
    EXPECT_EQ(column(c.fraccoes, 8), QStringList{QStringLiteral("72,00")});

    // Altering the active update and consulting one by a double click.
    selectUpdate(r, updates_[0]);
    auto alter = whenWindow(QStringLiteral("frmSegActValores"), [&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Alterar actualização de seguro"));
    });
    test::cmd(r, "AlterarActSeguro")->trigger();
    EXPECT_TRUE(*alter);
    selectUpdate(r, updates_[1]);
    auto consult = whenWindow(QStringLiteral("frmSegActValores"), [&](QWidget* w) {
        EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("mkbPremio"))->text(), QStringLiteral("95,00"));
    });
    // A double click on updates_[1] opens it for consultation, showing its own premium of 95,00.
    emit c.actualizacoes->rowActivated(c.actualizacoes->currentRow());
    EXPECT_TRUE(*consult);

    // Without the consult right on "ActSeguro" a double click opens nothing.
    test::setRights(db(), QStringLiteral("1"), QStringLiteral("ActSeguro"), 0, 1, 1, 1);
    list_.reset();
    r = open();
    ASSERT_TRUE(r);
    auto refused = whenWindow(QStringLiteral("frmSegActValores"), [](QWidget*) {});
    emit r->controls().actualizacoes->rowActivated(0);
    // Runs pending events so a window opened late would still set the flag before it is read.
    test::settle();
    EXPECT_FALSE(*refused);
}

TEST_P(RecordTabsWindowsTest, AssembliesNewestFirstReadOnlyAndTheirAttachmentOpened)
{
    QTemporaryDir dir;
    // Never written, so it names a file that does not exist.
    const QString missing = dir.filePath(QStringLiteral("acta-em-falta.odt"));
    const QString present = dir.filePath(QStringLiteral("acta.odt"));
    {
        QFile f(present);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("acta");
    }
    const auto add = [&](const char* data, const char* hora, const QString& ficheiro) {
        return RowBuilder(QStringLiteral("TAssembleia"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("C1"))
            .set(QStringLiteral("Data"), day(data))
            .set(QStringLiteral("Hora"), QString::fromLatin1(hora))
            .set(QStringLiteral("Ficheiro"), ficheiro)
            .set(QStringLiteral("Obs"), QStringLiteral("Primeira linha\nsegunda"))
            .insert(db(), QStringLiteral("CodAssembleia"));
    };
    // Two assemblies share the 2024 date and differ only by time, which checks the secondary
    // order.
    add("01-03-2024", "09:00", QString());
    add("15-05-2023", "21:00", present);
    add("01-03-2024", "18:30", missing);

    CondominiumWindow* r = open();
    ASSERT_TRUE(r);
    r->show();
    lumiro::ui::DataGrid* g = r->controls().assembleias;
    // Newest first by date and, on the same date, by time: 18:30 before 09:00, then the 2023
    // assembly.
    EXPECT_EQ(column(g, 1), (QStringList{QStringLiteral("01-03-2024"), QStringLiteral("01-03-2024"), QStringLiteral("15-05-2023")}));
    EXPECT_EQ(column(g, 2), (QStringList{QStringLiteral("18:30"), QStringLiteral("09:00"), QStringLiteral("21:00")}));
    // "S" follows a stored file name, even one whose file is missing; the assembly without one
    // shows "N".
    EXPECT_EQ(column(g, 6), (QStringList{QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("S")}));
    // The line break in the observations shows as two spaces: "Primeira linha\nsegunda" becomes
    // "Primeira linha  segunda".
    EXPECT_EQ(g->text(0, 7), QStringLiteral("Primeira linha  segunda"));
    // Each cell says what it holds; the attachment's by its file's name; the
    // "Anexo" column in blue.
    auto tip = [g](int row, int column) {
        return g->gridModel()->data(g->gridModel()->index(row, column), Qt::ToolTipRole).toString();
    };
    // Row 1 is the 09:00 assembly without a file, so its "Anexo" cell has no tooltip.
    const QStringList tips{tip(1, 1), tip(1, 2), tip(1, 3), tip(1, 4), tip(1, 5), tip(1, 6), tip(1, 7)};
    EXPECT_EQ(tips, (QStringList{"Data da assembleia", "Hora da assembleia", "Data alternativa da assembleia",
                                 "Hora alternativa da assembleia", "Ordinária", QString(), "Observações"}));
    // Row 0 has a file, so the tooltip gives its name without the directory.
    EXPECT_EQ(tip(0, 6), QStringLiteral("Anexo: ") + QFileInfo(missing).fileName());
    EXPECT_EQ(g->gridModel()->data(g->gridModel()->index(0, 6), Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    // Only the "Anexo" column is coloured; the observations cell has no foreground set.
    EXPECT_FALSE(g->gridModel()->data(g->gridModel()->index(0, 7), Qt::ForegroundRole).isValid());

    // Until the assembly windows exist the toolbar and the panels are off.
    r->controls().tabs->setCurrentIndex(TabAssembleias);
    EXPECT_TRUE(test::child<QToolBar>(r, "ManutAssembleia")->isVisible());
    for (const char* name : {"InserirAssembleia", "AlterarAssembleia", "EliminarAssembleia"})
        EXPECT_FALSE(test::cmd(r, name)->isEnabled()) << name;
    // Checks every panel from Presencas through Procuracoes.
    for (int p = AssembliesTab::Presencas; p <= AssembliesTab::Procuracoes; ++p)
        EXPECT_FALSE(r->assemblies()->panel(p)->isEnabled()) << p;

    // "Ver anexo": only for an assembly with a file; a missing file is told.
    g->selectRow(1);
    // Row 1 has no file, so no attachment is offered.
    EXPECT_FALSE(r->assemblies()->offersAttachment());
    g->selectRow(0);
    ASSERT_TRUE(r->assemblies()->offersAttachment());
    // The message quotes the full stored path of the missing file.
    EXPECT_EQ(answering(1, [&] { r->assemblies()->verAnexo()->trigger(); }),
              QStringList{QStringLiteral("Ocorreu um erro ao tentar abrir o ficheiro ") + missing
                          + QStringLiteral(".\nVerifique se o ficheiro se encontra na localização especificada.")});
    // A file that exists goes to the desktop.
    DesktopCatcher catcher;
    // Sends file URLs to the catcher, so opening the attachment only records its path.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "abrir");
    g->selectRow(2);
    r->assemblies()->verAnexo()->trigger();
    // Removed before the catcher goes out of scope, so the handler never points at a destroyed
    // object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // Row 2 is the 2023 assembly whose file exists.
    EXPECT_EQ(catcher.opened, QStringList{present});

    // A consulted record offers no attachment.
    list_.reset();
    r = open(records::Mode::Consult);
    ASSERT_TRUE(r);
    r->controls().assembleias->selectRow(0);
    EXPECT_FALSE(r->assemblies()->offersAttachment());
}

TEST_P(RecordTabsWindowsTest, OnceRegisteredTheAssemblyRecordOpensOnTheSelectedAssembly)
{
    const std::int64_t old = RowBuilder(QStringLiteral("TAssembleia"))
                                 .set(QStringLiteral("CodCondominio"), QStringLiteral("C1"))
                                 .set(QStringLiteral("Data"), day("01-03-2023"))
                                 .insert(db(), QStringLiteral("CodAssembleia"));
    QList<lumiro::ui::WindowRequest> requests;
    // Stands in for the assembly record: it records each request, inserts a newer assembly as that
    // record would, and returns no window.
    registry_.add(QStringLiteral("frmAssembleia"), [&](const lumiro::ui::WindowRequest& request) -> QWidget* {
        requests << request;
        // What the assembly record would store.
        RowBuilder(QStringLiteral("TAssembleia"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("C1"))
            .set(QStringLiteral("Data"), day("01-03-2024"))
            .insert(db());
        return nullptr;
    });
    CondominiumWindow* r = open();
    ASSERT_TRUE(r);
    ASSERT_TRUE(test::cmd(r, "AlterarAssembleia")->isEnabled());
    test::cmd(r, "AlterarAssembleia")->trigger();
    ASSERT_EQ(requests.size(), 1);
    // The request carries the record's mode by name.
    EXPECT_EQ(requests[0].mode, records::modeName(records::Mode::Alter));
    const auto assembleia = requests[0].argumentsAs<windows::Assembleia>();
    // The arguments name the selected assembly and its condominium.
    EXPECT_EQ(assembleia.codAssembleia, QString::number(old));
    EXPECT_EQ(assembleia.condominio, QStringLiteral("C1"));
    // The list is filled again, the new assembly first, the selection kept.
    EXPECT_EQ(r->controls().assembleias->rowCount(), 2);
    EXPECT_EQ(r->controls().assembleias->text(0, 1), QStringLiteral("01-03-2024"));
    // After the list is filled again the new assembly comes first, yet the selection stays on the
    // old one by key.
    EXPECT_EQ(r->controls().assembleias->currentKey(), QString::number(old));
}

// The TEST_P cases above run once for each parameter this macro instantiates.
LUMIRO_BOTH_ENGINES(RecordTabsWindowsTest);

#include "RecordTabsWindowsTest.moc"
