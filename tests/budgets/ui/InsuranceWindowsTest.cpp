// The insurance windows driven offscreen, opened by name as the menu and the
// condominium record open them: the policy list's filters and activation,
// the policy record from the condominium record and from the list, a
// policy's updates list, and the update window with its split over the
// fractions and its report.
#include "budgets/InsuranceFixtures.h"
#include "budgets/InsuranceReport.h"
#include "budgets/ui/BudgetWindows.h"
#include "budgets/ui/PolicyWindows.h"
#include "budgets/ui/UpdateWindows.h"

#include "core/ui/DataGrid.h"
#include "core/ui/MaskedBox.h"
#include "core/WindowArguments.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/ReportPresenter.h"
#include "support/ReportTest.h"
#include "support/KeyDriving.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::test::budgets;
using lumiro::budgets::ui::PolicyListWindow;
using lumiro::budgets::ui::PolicyWindow;
using lumiro::budgets::ui::UpdatesListWindow;
using lumiro::budgets::ui::UpdateWindow;
using lumiro::test::answering;
using lumiro::test::cmd;
using lumiro::test::typeAndEnter;

namespace {

// All four rights granted. open() uses this row unless a test passes another.
const rights::RightsRow kAll{true, true, true, true};
// Fixed print time for the golden collective-insurance text.
const QDateTime kPrintedAt(QDate(2024, 5, 2), QTime(10, 15));


class InsuranceWindowsTest : public test::EngineTest {
protected:
    void seed() override
    {
        // Saves and deletions ask nothing until a test turns confirmations back on with
        // setConfirmations.
        test::noConfirmations(db());
        // U1 is the user whose rights are set below and lowered by the tests that check refusals.
        session().userCode = QStringLiteral("U1");
        for (const char* key : {"Seguro", "ActSeguro", "SegFraccoes"})
            test::setRights(db(), QStringLiteral("U1"), QString::fromLatin1(key), 1, 1, 1, 1);
        // Under construction: an active condominium takes no new policy.
        addCondominium(db(), {.codigo = c1, .nome = QStringLiteral("Edifício Sol"), .estado = QStringLiteral("1"),
                              .counter = false});
        // XY9's code contains "xy" but its name does not. The list search relies on this.
        addCondominium(db(), {.codigo = QStringLiteral("XY9"), .nome = QStringLiteral("Torre Lua"), .counter = false});
        fidelidade = addInsurer(db(), QStringLiteral("Fidelidade"));
        tranquilidade = addInsurer(db(), QStringLiteral("Tranquilidade"));
        // The zone's 1000 per-mille is shared by the three fractions below.
        const std::int64_t zone = addZone(db(), c1, {.nome = QStringLiteral("Bloco A"), .permilagem = eur("1000")});
        // The per-mille values, 600, 250 and 150, add up to 1000. The proportional split of 90000
        // is therefore 54000, 22500 and 13500, and the split of a 200 premium is 120, 50 and 30.
        // The codes keep their leading spaces.
        for (auto [cod, permilagem] : {std::pair{"   1", "600"}, std::pair{"   2", "250"}, std::pair{"   3", "150"}})
            addInsuredFraction(db(), c1, {.codigo = QString::fromLatin1(cod), .permilagem = eur(permilagem)}, zone);
        // open() builds every window through this registry.
        budgets::ui::registerWindows(registry_);
    }
    void TearDown() override
    {
        test::prompter().reset();
        // Destroys the windows opened in the test. Closing them did not, because open() turns off
        // delete-on-close.
        windows_.clear();
    }

    // A window built by the registry as its opener asks for it, shown.
    template <typename W>
    W* open(const QString& name, const QString& mode, std::any arguments = {},
            std::optional<rights::RightsRow> row = kAll)
    {
        // Built as an opener would build it, with the session, the mode, the arguments and the
        // rights row.
        auto* w = qobject_cast<W*>(registry_.create(name, {&session(), nullptr, mode, arguments, row}));
        EXPECT_TRUE(w) << name.toStdString();
        // Callers ASSERT_TRUE the result, so a failed cast ends the test there.
        if (!w)
            return nullptr;
        // Saving and closing hide the window without deleting it, so tests can still check
        // isVisible afterwards. If the window deleted itself, the unique_ptr in windows_ would
        // delete it again.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        windows_.emplace_back(w);
        w->show();
        // Made active so the focus checks below see real focus offscreen.
        QApplication::setActiveWindow(w);
        return w;
    }
    // What the condominium record's insurance tab hands the policy record.
    lumiro::windows::Seguro fromCondominium(std::int64_t codSeguro) const
    {
        // The policy key, the condominium code and its name.
        return {codSeguro, c1, QStringLiteral("Edifício Sol")};
    }
    // What it hands the update window.
    lumiro::windows::SegActValores updateFromCondominium(std::int64_t codSeguro, std::int64_t codActSeguro) const
    {
        // A codActSeguro of 0 is what the tests pass when inserting a new update.
        return {codSeguro, codActSeguro, c1};
    }
    static QStringList column(const lumiro::ui::DataGrid* grid, int c)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->text(r, c);
        return out;
    }
    // The cells of a grid that their column cuts: each as "row,column".
    static QStringList cutCells(const lumiro::ui::DataGrid* grid)
    {
        QStringList cut;
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->gridModel()->columnCount(); ++c)
                if (!grid->isColumnHidden(c)
                    && grid->fontMetrics().horizontalAdvance(grid->text(r, c)) + 6 > grid->columnWidth(c))
                    cut << QStringLiteral("%1,%2").arg(r).arg(c);
        return cut;
    }
    bool closes(lumiro::ui::ListWindow* list)
    {
        // Pending events are handled first, so a record closed by a save or a removal has been
        // detached from the list.
        test::settle();
        return !list->record();
    }
    // `field` and `condition` are indexes into the two combos. The enum value of the condition is
    // used as the index.
    void search(lumiro::ui::ListWindow* list, int field, lists::Condition condition, const QString& value)
    {
        test::child<QComboBox>(list, "cmbCampo")->setCurrentIndex(field);
        test::child<QComboBox>(list, "cmbCondicao")->setCurrentIndex(int(condition));
        test::child<QLineEdit>(list, "txtValor")->setText(value);
        test::child<QPushButton>(list, "cmdProcurar")->click();
    }
    // Each policy's number and whether it is active, in key order.
    QStringList policies()
    {
        QStringList out;
        for (const db::Row& r : db().query(QStringLiteral("SELECT NApolice, CodCondominio, Activa FROM TSeguro ORDER BY CodSeguro")))
            out << r.text(u"NApolice") + QLatin1Char('/') + r.text(u"CodCondominio")
                       + (r.boolean(u"Activa") ? QStringLiteral("/X") : QString());
        return out;
    }
    QStringList fractions(const char* column)
    {
        QStringList out;
        // The column name is put into the SQL text directly. Callers pass only literal column
        // names.
        for (const db::Row& r : db().query(QStringLiteral("SELECT %1 FROM TFraccao ORDER BY CodFraccao").arg(QLatin1String(column))))
            out << r.money(QString::fromLatin1(column)).asTyped();
        return out;
    }
    QStringList shares(const char* column)
    {
        QStringList out;
        for (const db::Row& r :
             db().query(QStringLiteral("SELECT %1 FROM TOrcSegFrac ORDER BY CodFraccao").arg(QLatin1String(column))))
            out << r.money(QString::fromLatin1(column)).asTyped();
        return out;
    }

    const QString c1 = QStringLiteral("C1");
    // The insurers' keys, filled by seed.
    std::int64_t fidelidade = 0;
    std::int64_t tranquilidade = 0;
    lumiro::ui::WindowRegistry registry_;
    std::vector<std::unique_ptr<QWidget>> windows_;
};

} // namespace

TEST_P(InsuranceWindowsTest, TheListFiltersAndActivatesOnlyWithTheAlterRight)
{
    // C1 gets AP-1, active, and AP-2, inactive. XY9 gets another AP-2, active.
    const std::int64_t p1 = addPolicy(db(), {.companhia = fidelidade, .nApolice = QStringLiteral("AP-1")});
    const std::int64_t p2 =
        addPolicy(db(), {.companhia = tranquilidade, .nApolice = QStringLiteral("AP-2"), .activa = false});
    addPolicy(db(), {.condominio = QStringLiteral("XY9"), .companhia = fidelidade, .nApolice = QStringLiteral("AP-2")});
    auto* list = open<PolicyListWindow>(QStringLiteral("frmSeguros"), {});
    ASSERT_TRUE(list);
    EXPECT_EQ(list->grid()->rowCount(), 3);
    // Column 4 shows the condominium as "name - code".
    EXPECT_EQ(column(list->grid(), 4).first(), QStringLiteral("Edifício Sol - C1"));

    // Part of a condominium's code finds its policies though its name lacks it.
    search(list, 2, lists::Condition::Parte, QStringLiteral("xy"));
    EXPECT_EQ(column(list->grid(), 3), QStringList{QStringLiteral("AP-2")});
    EXPECT_EQ(column(list->grid(), 4), QStringList{QStringLiteral("Torre Lua - XY9")});
    search(list, 0, lists::Condition::Equal, QStringLiteral("Tranquilidade"));
    EXPECT_EQ(column(list->grid(), 0), QStringList{QString::number(p2)});
    // A search for "AP" shows all three again: each search replaces the previous filter.
    search(list, 1, lists::Condition::Parte, QStringLiteral("AP"));
    EXPECT_EQ(list->grid()->rowCount(), 3);

    // Without the alter right on the policies nothing changes.
    list->grid()->selectRow(list->grid()->rowOfKey(QString::number(p2)));
    // The second flag, the alter right on Seguro, is taken away.
    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Seguro"), 1, 0, 1, 1);
    // answering answers the message box and gives back the texts shown. Here exactly one is
    // expected.
    QStringList seen = answering(1, [&] { list->activateCommand()->trigger(); });
    EXPECT_EQ(seen, QStringList{texto(txt::OUtilizadorNaoTemPermissaoPara_11555)});
    EXPECT_EQ(policies(), (QStringList{"AP-1/C1/X", "AP-2/C1", "AP-2/XY9/X"}));

    // With it the policy becomes its condominium's only active one; the same
    // number in another condominium stays active.
    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Seguro"), 1, 1, 1, 1);
    list->grid()->selectRow(list->grid()->rowOfKey(QString::number(p2)));
    // Activating AP-2 deactivates AP-1 in the same condominium. XY9's policy is left alone.
    list->activateCommand()->trigger();
    EXPECT_EQ(policies(), (QStringList{"AP-1/C1", "AP-2/C1/X", "AP-2/XY9/X"}));
    // Column 5 shows X for the active policy.
    EXPECT_EQ(list->grid()->text(list->grid()->rowOfKey(QString::number(p2)), 5), QStringLiteral("X"));
    EXPECT_TRUE(list->grid()->text(list->grid()->rowOfKey(QString::number(p1)), 5).isEmpty());
    list->grid()->selectRow(list->grid()->rowOfKey(QString::number(p2)));
    // Deactivating leaves C1 with no active policy.
    list->deactivateCommand()->trigger();
    EXPECT_EQ(policies(), (QStringList{"AP-1/C1", "AP-2/C1", "AP-2/XY9/X"}));
}

TEST_P(InsuranceWindowsTest, ThePolicyRecordFromTheCondominiumAndFromTheList)
{
    const std::int64_t old = addPolicy(db(), {.companhia = fidelidade, .nApolice = QStringLiteral("AP-1")});
    // The existing policy has an active update. Deleting a policy later removes updates like this.
    addUpdate(db(), old, "01-01-2024", "31-12-2024", "120", true);

    // From the condominium record: its condominium, fixed; no updates button.
    auto* rec = open<PolicyWindow>(QStringLiteral("frmSeguro"), QStringLiteral("inserir"), fromCondominium(old));
    ASSERT_TRUE(rec);
    auto* condominio = test::child<QComboBox>(rec, "CmbCondominio");
    EXPECT_EQ(condominio->currentText(), QStringLiteral("Edifício Sol"));
    EXPECT_FALSE(condominio->isEnabled());
    // The updates button is hidden when the record comes from the condominium, and visible when it
    // comes from the list, as shown below.
    EXPECT_FALSE(rec->updatesCommand()->isVisible());
    // Its condominium locked, Enter goes from the insurer to the policy number.
    typeAndEnter(rec->insurerBox(), QStringLiteral("Fidelidade"));
    EXPECT_TRUE(test::child<QLineEdit>(rec, "txtNApolice")->hasFocus());
    rec->insurerBox()->setEditText(QStringLiteral("Zurique"));
    test::child<QLineEdit>(rec, "txtNApolice")->setText(QStringLiteral("N-9"));
    test::child<lumiro::ui::MaskedBox>(rec, "mkbDtInicio")->setMaskedText(QStringLiteral("01-01-2025"));
    // An insurer name that no row has is refused at the save, and nothing is inserted.
    QStringList seen = answering(1, [&] { rec->save(); });
    EXPECT_EQ(seen, QStringList{texto(txt::RegistoInexistente)});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TSeguro")).toInt(), 1);

    // A known insurer: the new policy is the condominium's only active one
    // and the window closes.
    rec->insurerBox()->setEditText(QStringLiteral("Tranquilidade"));
    // With a known insurer the save succeeds. The window is hidden, not deleted.
    rec->save();
    EXPECT_FALSE(rec->isVisible());
    // The new policy became active and AP-1 was deactivated.
    EXPECT_EQ(policies(), (QStringList{"AP-1/C1", "N-9/C1/X"}));

    // Altered from the list, the policy stays active.
    auto* list = open<PolicyListWindow>(QStringLiteral("frmSeguros"), {});
    ASSERT_TRUE(list);
    // The highest key is the policy just saved.
    const QString fresh = QString::number(db().scalar(QStringLiteral("SELECT max(CodSeguro) FROM TSeguro")).toInt());
    list->grid()->selectRow(list->grid()->rowOfKey(fresh));
    cmd(list, "Alterar")->trigger();
    auto* altered = qobject_cast<PolicyWindow*>(list->record());
    ASSERT_TRUE(altered);
    // Opened from the list, the condominium can be changed and the updates button is shown.
    EXPECT_TRUE(altered->updatesCommand()->isVisible());
    EXPECT_TRUE(test::child<QComboBox>(altered, "CmbCondominio")->isEnabled());
    test::child<QLineEdit>(altered, "txtNApolice")->setText(QStringLiteral("N-10"));
    altered->save();
    // The save closes the record, and the list then holds no record.
    ASSERT_TRUE(closes(list));
    EXPECT_EQ(policies(), (QStringList{"AP-1/C1", "N-10/C1/X"}));

    // Deleting the active policy asks first, then about the fractions.
    test::setConfirmations(db(), true);
    // Nonzero fraction values, so the deletion's reset to zero can be seen.
    db().exec(QStringLiteral("UPDATE TFraccao SET QuotaSeg = ?, CapitalObrigat = ?"), {eur("40"), eur("100")});
    // The null end date gives an update with no end.
    addUpdate(db(), fresh.toLongLong(), "01-01-2025", nullptr, "200", true);
    list->grid()->selectRow(list->grid()->rowOfKey(fresh));
    cmd(list, "Eliminar")->trigger();
    ASSERT_TRUE(list->record());
    seen.clear();
    // Two Sim answers, one for each question in the order asked.
    test::answerMessageBoxes(&seen, {texto(txt::Sim), texto(txt::Sim)});
    list->record()->remove();
    ASSERT_TRUE(closes(list));
    // The first question joins two texts with a newline. The second is about the collective
    // insurance values.
    EXPECT_EQ(seen, (QStringList{texto(txt::AoEliminarOSeguroEliminaTambem) + QLatin1Char('\n') + texto(txt::ConfirmaEliminar),
                                 texto(txt::ActualizarOsValoresDoSeguroColectivo)}));
    EXPECT_EQ(policies(), QStringList{"AP-1/C1"});
    EXPECT_EQ(fractions("QuotaSeg"), (QStringList{"0", "0", "0"}));
    EXPECT_EQ(fractions("CapitalObrigat"), (QStringList{"0", "0", "0"}));
    // The policy's updates were deleted with it.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TActSeguro WHERE CodSeguro = ?"), {fresh.toLongLong()})
                  .toInt(),
              0);
}

// A navigation button turns the policy record, opened to alter or to
// consult, into a consultation of the policy reached, and its caption says
// so.
TEST_P(InsuranceWindowsTest, ANavigationButtonLeavesThePolicyRecordConsultingUnderItsCaption)
{
    const std::int64_t first = addPolicy(db(), {.companhia = fidelidade, .nApolice = QStringLiteral("AP-1")});
    addPolicy(db(), {.companhia = tranquilidade, .nApolice = QStringLiteral("AP-2")});
    auto* list = open<PolicyListWindow>(QStringLiteral("frmSeguros"), {});
    ASSERT_TRUE(list);
    // Each case opens the first policy's record one way. The captions before and after the move
    // differ in the case of "seguro", and the test holds both exactly.
    const struct {
        const char* opened;   // the list's command, or a double click
        const char* caption;  // before the navigation
    } cases[] = {{"Alterar", "Alterar seguro"}, {nullptr, "Consultar Seguro"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const int row = list->grid()->rowOfKey(QString::number(first));
        list->grid()->selectRow(row);
        if (c.opened)
            cmd(list, c.opened)->trigger();
        else
            emit list->grid()->rowActivated(row);
        auto* rec = qobject_cast<PolicyWindow*>(list->record());
        ASSERT_TRUE(rec);
        EXPECT_EQ(rec->windowTitle(), QString::fromUtf8(c.caption));
        // Seguinte moves the record to AP-2.
        cmd(rec, "Seguinte")->trigger();
        EXPECT_EQ(test::child<QLineEdit>(rec, "txtNApolice")->text(), QStringLiteral("AP-2"));
        EXPECT_EQ(rec->windowTitle(), QStringLiteral("Consultar seguro"));
        // In consultation, saving and the fields are both disabled.
        EXPECT_FALSE(cmd(rec, "Gravar")->isEnabled());
        EXPECT_FALSE(test::child<QLineEdit>(rec, "txtNApolice")->isEnabled());
        rec->close();
        // The record must have left the list before the next case opens another.
        ASSERT_TRUE(closes(list));
    }
}

TEST_P(InsuranceWindowsTest, ThePolicyRecordsCombosOfferTheNamesOfNowAndRefuseOthersAsTheyAreLeft)
{
    auto* list = open<PolicyListWindow>(QStringLiteral("frmSeguros"), {});
    ASSERT_TRUE(list);
    cmd(list, "Inserir")->trigger();
    auto* rec = qobject_cast<PolicyWindow*>(list->record());
    ASSERT_TRUE(rec);
    QApplication::setActiveWindow(rec);
    QComboBox* insurer = rec->insurerBox();
    // The two insurers from seed.
    EXPECT_EQ(insurer->count(), 2);

    // An insurer added meanwhile is offered when the combo gets the focus; a
    // name held that is gone is blanked.
    test::child<QLineEdit>(rec, "txtNApolice")->setFocus();
    insurer->setEditText(QStringLiteral("Fidelidade"));
    // An insurer is added and the held one deleted behind the open window.
    addInsurer(db(), QStringLiteral("Allianz"));
    db().exec(QStringLiteral("DELETE FROM TCompanhia WHERE CodCompanhia = ?"), {fidelidade});
    insurer->setFocus();
    // Still two: Allianz, now first, and Tranquilidade. Fidelidade is gone.
    EXPECT_EQ(insurer->count(), 2);
    EXPECT_EQ(insurer->itemText(0), QStringLiteral("Allianz"));
    EXPECT_TRUE(insurer->currentText().isEmpty());

    // A name that no row has is refused on leaving: blanked, the focus stays.
    QStringList seen = answering(1, [&] { typeAndEnter(insurer, QStringLiteral("Zurique")); });
    EXPECT_EQ(seen, QStringList{texto(txt::RegistoInexistente)});
    EXPECT_TRUE(insurer->currentText().isEmpty());
    EXPECT_TRUE(insurer->hasFocus());
    QApplication::processEvents();
    // The lowercase name is taken with no message, and the focus moves on.
    seen = answering(0, [&] { typeAndEnter(insurer, QStringLiteral("allianz")); });
    EXPECT_FALSE(insurer->hasFocus());
    auto* condominio = test::child<QComboBox>(rec, "CmbCondominio");
    // Enter goes from the insurer to the condominium, over the picker's button.
    EXPECT_TRUE(condominio->hasFocus());
    seen = answering(1, [&] { typeAndEnter(condominio, QStringLiteral("Torre Sol")); });
    EXPECT_EQ(seen, QStringList{texto(txt::RegistoInexistente)});
    EXPECT_TRUE(condominio->hasFocus());
    // Then to the policy number and the start date.
    QApplication::processEvents();
    typeAndEnter(condominio, QStringLiteral("Torre Lua"));
    EXPECT_TRUE(test::child<QLineEdit>(rec, "txtNApolice")->hasFocus());
    typeAndEnter(test::child<QLineEdit>(rec, "txtNApolice"), QStringLiteral("N-1"));
    EXPECT_TRUE(test::child<QWidget>(rec, "mkbDtInicio")->hasFocus());
    test::child<lumiro::ui::MaskedBox>(rec, "mkbDtInicio")->setMaskedText(QStringLiteral("01-01-2025"));

    // A part of a name as a clerk types it: one Enter takes the completion,
    // checks it and moves on.
    insurer->setEditText(QString());
    // Typing "tr" and a single Enter complete the name to Tranquilidade, check it, and move the
    // focus to the condominium.
    EXPECT_TRUE(test::pressKeys(insurer, QStringLiteral("tr\n")).isEmpty());
    EXPECT_EQ(insurer->currentText(), QStringLiteral("Tranquilidade"));
    EXPECT_EQ(test::focusedName(rec), QStringLiteral("CmbCondominio"));
    condominio->setEditText(QString());
    // "to" completes to Torre Lua, and the focus goes on to the policy number.
    EXPECT_TRUE(test::pressKeys(condominio, QStringLiteral("to\n")).isEmpty());
    EXPECT_EQ(condominio->currentText(), QStringLiteral("Torre Lua"));
    EXPECT_EQ(test::focusedName(rec), QStringLiteral("txtNApolice"));
    rec->close();
}

TEST_P(InsuranceWindowsTest, UpdatesAreActivatedOnlyWhileThePolicyIsAltered)
{
    const std::int64_t p = addPolicy(db(), {.companhia = fidelidade});
    // Two updates: the 2023 one inactive, the 2024 one active.
    addUpdate(db(), p, "01-01-2023", "31-12-2023", "95", false);
    const std::int64_t second = addUpdate(db(), p, "01-01-2024", "31-12-2024", "120", true);
    // The smaller key is the 2023 update.
    const std::int64_t first = db().scalar(QStringLiteral("SELECT min(CodActSeguro) FROM TActSeguro")).toInt();

    // Opened to consult. The maintenance toolbar is hidden and activation is disabled.
    auto* shown = open<UpdatesListWindow>(QStringLiteral("FrmSegActual"), QStringLiteral("consultar"),
                                          lumiro::windows::SegActual{p});
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->grid()->rowCount(), 2);
    EXPECT_FALSE(test::child<QToolBar>(shown, "Manutencao")->isVisible());
    EXPECT_FALSE(shown->activateCommand()->isEnabled());
    shown->grid()->selectRow(shown->grid()->rowOfKey(QString::number(first)));
    // Triggering the disabled command changes nothing: column 7 still marks only the 2024 update.
    shown->activateCommand()->trigger();
    EXPECT_EQ(column(shown->grid(), 7), (QStringList{QString(), QStringLiteral("X")}));

    // Opened to alter. Activating the 2023 update moves the X to it from the 2024 one.
    auto* altering = open<UpdatesListWindow>(QStringLiteral("FrmSegActual"), QStringLiteral("alterar"),
                                             lumiro::windows::SegActual{p});
    ASSERT_TRUE(altering);
    EXPECT_TRUE(test::child<QToolBar>(altering, "Manutencao")->isVisible());
    altering->grid()->selectRow(altering->grid()->rowOfKey(QString::number(first)));
    altering->activateCommand()->trigger();
    EXPECT_EQ(altering->grid()->text(altering->grid()->rowOfKey(QString::number(first)), 7), QStringLiteral("X"));
    EXPECT_TRUE(altering->grid()->text(altering->grid()->rowOfKey(QString::number(second)), 7).isEmpty());
    // The 2023 update is still selected, so deactivating it leaves no update active.
    altering->deactivateCommand()->trigger();
    EXPECT_EQ(column(altering->grid(), 7), (QStringList{QString(), QString()}));
}

TEST_P(InsuranceWindowsTest, TheUpdateFromTheCondominiumRecordSplitsAndLaunchesIntoTheFractions)
{
    const std::int64_t p = addPolicy(db(), {.companhia = fidelidade});

    // A new update on the proportional basis: the mandatory capital by per-mille.
    auto* w = open<UpdateWindow>(QStringLiteral("frmSegActValores"), QStringLiteral("inserir"),
                                 updateFromCondominium(p, 0));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), texto(txt::InserirActualizacaoDeSeguro));
    // One row for each of the three fractions.
    ASSERT_EQ(w->grid()->rowCount(), 3);
    // Enter goes from box to box; a refused amount keeps the focus: a minus
    // or a third decimal typed is refused at the key, a pasted one when left.
    QStringList seen = answering(1, [&] { typeAndEnter(w->obrigatBox(), QStringLiteral("9-0,125")); });
    EXPECT_EQ(seen, QStringList{texto(txt::ValorInvalido)});
    EXPECT_EQ(w->obrigatBox()->text(), QStringLiteral("90,12"));
    EXPECT_EQ(QApplication::focusWidget(), w->premioBox());
    w->obrigatBox()->setFocus();
    // Set as if pasted, "9-0" gets past the key filter, is refused on Enter, and the focus stays.
    w->obrigatBox()->setText(QStringLiteral("9-0"));
    seen = answering(1, [&] { QTest::keyClick(w->obrigatBox(), Qt::Key_Return); });
    EXPECT_EQ(seen, QStringList{texto(txt::ValorInvalido)});
    EXPECT_EQ(QApplication::focusWidget(), w->obrigatBox());
    // From here, Enter moves the focus from the mandatory capital to the premium, the start date,
    // the end date, and then the due date.
    typeAndEnter(w->obrigatBox(), QStringLiteral("90000"));
    EXPECT_EQ(QApplication::focusWidget(), w->premioBox());
    typeAndEnter(w->premioBox(), QStringLiteral("200"));
    EXPECT_EQ(QApplication::focusWidget(), w->inicioBox());
    QTest::keyClick(w->inicioBox(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->fimBox());
    QTest::keyClick(w->fimBox(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), test::child<QWidget>(w, "mkbDtVencimento"));
    // The mandatory capital, 90000, is split by the fractions' per-mille: 600, 250 and 150 give
    // 54000, 22500 and 13500. The premium, 200, gives 120, 50 and 30 in column 10.
    EXPECT_EQ(column(w->grid(), 8), (QStringList{"54000,00", "22500,00", "13500,00"}));
    EXPECT_EQ(column(w->grid(), 10), (QStringList{"120,00", "50,00", "30,00"}));
    // The capital box shows the same 90000,00 that was typed as mandatory capital.
    EXPECT_EQ(w->capitalBox()->text(), QStringLiteral("90000,00"));
    // The grid reads: each group's title over its columns' own titles, and
    // every cell whole.
    const std::vector<QStringList>& header = w->grid()->headerRows();
    ASSERT_EQ(header.size(), 2u);
    const QString obr = texto(txt::CapitalObr), fac = texto(txt::CapitalFac), premio = texto(txt::Premio);
    EXPECT_EQ(header[1], (QStringList{QString(), texto(txt::Fraccao), texto(txt::Descricao_10696), QStringLiteral("%"),
                                      obr, fac, premio, texto(txt::SegColect), obr, fac, premio, texto(txt::Actual)}));
    EXPECT_EQ(header[0].mid(4, 7), (QStringList{texto(txt::ValoresActuais), texto(txt::ValoresActuais),
                                                texto(txt::ValoresActuais), texto(txt::SegColect),
                                                texto(txt::NovosValores), texto(txt::NovosValores),
                                                texto(txt::NovosValores)}));
    EXPECT_EQ(cutCells(w->grid()), QStringList());
    // A start date is filled in before the save is enabled and triggered.
    w->inicioBox()->setMaskedText(QStringLiteral("01-01-2024"));
    ASSERT_TRUE(w->command(0)->isEnabled());
    w->command(0)->trigger();
    EXPECT_FALSE(w->isVisible());
    // The split is stored both on the fractions and in TOrcSegFrac.
    EXPECT_EQ(fractions("CapitalObrigat"), (QStringList{"54000", "22500", "13500"}));
    EXPECT_EQ(shares("Capital"), (QStringList{"54000", "22500", "13500"}));
    EXPECT_EQ(fractions("QuotaSeg"), (QStringList{"120", "50", "30"}));

    // Launched on the equal basis: the premium in equal shares.
    db().exec(QStringLiteral("UPDATE TSeguro SET Pagamento = ?"), {QStringLiteral("E")});
    // Launching on the equal basis disables the premium box. The 200 premium is shared equally,
    // 200 / 3 rounded to 66,67 each, and the mandatory capital 90000 becomes 30000 for each
    // fraction.
    auto* launch = open<UpdateWindow>(QStringLiteral("frmSegActValores"), QStringLiteral("lancar"),
                                      updateFromCondominium(p, 0));
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->windowTitle(), texto(txt::LancarValoresNasFraccoes));
    EXPECT_FALSE(launch->premioBox()->isEnabled());
    EXPECT_EQ(column(launch->grid(), 10), (QStringList{"66,67", "66,67", "66,67"}));
    launch->command(0)->trigger();
    EXPECT_FALSE(launch->isVisible());
    EXPECT_EQ(fractions("QuotaSeg"), (QStringList{"66,67", "66,67", "66,67"}));
    EXPECT_EQ(shares("Premio"), (QStringList{"66,67", "66,67", "66,67"}));
    EXPECT_EQ(fractions("CapitalObrigat"), (QStringList{"30000", "30000", "30000"}));

    // Without the alter right on the split the launch stays off.
    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("SegFraccoes"), 1, 0, 0, 0);
    auto* refused = open<UpdateWindow>(QStringLiteral("frmSegActValores"), QStringLiteral("lancar"),
                                       updateFromCondominium(p, 0));
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->command(0)->isEnabled());
}

TEST_P(InsuranceWindowsTest, TheUpdateWindowPrintsTheCondominiumsActivePolicyAndUpdate)
{
    db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão & Condomínios, Lda")});
    const std::int64_t p = addPolicy(db(), {.companhia = tranquilidade, .nApolice = QStringLiteral("TR-2024/77")});
    // On the equal basis, with an end date and the Janeiro and Julho months set, as the golden
    // text expects.
    db().exec(QStringLiteral("UPDATE TSeguro SET DtFim = ?, Janeiro = ?, Julho = ?, Pagamento = ? WHERE CodSeguro = ?"),
              {d("31-12-2026"), true, true, QStringLiteral("E"), p});
    addUpdate(db(), p, "01-01-2023", "31-12-2023", "95", false);
    // The printed update: active, with premium 1234,5, and with the capitals and the due date set
    // just below.
    const std::int64_t u = addUpdate(db(), p, "01-01-2024", "31-12-2024", "1234,5", true);
    db().exec(QStringLiteral("UPDATE TActSeguro SET Obrigat = ?, Capital = ?, DtVencimento = ? WHERE CodActSeguro = ?"),
              {eur("90000"), eur("95500,25"), d("15-01-2024"), u});
    // Neither an inactive policy of the condominium nor another condominium's.
    const std::int64_t old = addPolicy(db(), {.companhia = fidelidade, .nApolice = QStringLiteral("FD-OLD"),
                                              .activa = false});
    addUpdate(db(), old, "01-01-2022", "31-12-2022", "80", true);
    const std::int64_t other = addPolicy(db(), {.condominio = QStringLiteral("XY9"),
                                                .nApolice = QStringLiteral("XY-1")});
    addUpdate(db(), other, "01-01-2024", nullptr, "70", true);

    auto* w = open<UpdateWindow>(QStringLiteral("frmSegActValores"), QStringLiteral("consultar"),
                                 updateFromCondominium(p, u));
    ASSERT_TRUE(w);
    // Registered only now, before the print command at index 3 is triggered.
    ASSERT_TRUE(w->command(3)->isEnabled());
    budgets::registerReports(reports());
    w->command(3)->trigger();
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const test::TestPresenter::Report& preview = test::presenter().previews()[0];
    EXPECT_EQ(preview.caption, texto(txt::ConsultarActualizacaoDeSeguro));
    // The caption and the page header's title are both the consultation's title.
    EXPECT_EQ(preview.title(), texto(txt::ConsultarActualizacaoDeSeguro));
    EXPECT_TRUE(preview.text.contains(QStringLiteral("TR-2024/77")));
    EXPECT_FALSE(preview.text.contains(QStringLiteral("FD-OLD")));
    EXPECT_FALSE(preview.text.contains(QStringLiteral("XY-1")));

    // Built directly for C1 with the fixed time, then rendered to PDF and compared with the golden
    // text.
    const report::BuiltReport built = reports().build(budgets::kCollectiveInsuranceReport, db(),
                                                      report::CondominiumReportOptions{c1}, {0, QString(), kPrintedAt});
    const QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("0.pdf"));
    ui::report::reportPresenter().writePdf(session(), {budgets::kCollectiveInsuranceReport, QString(), built}, pdf);
    const QString actual = test::pdfText(pdf);
    ASSERT_FALSE(actual.trimmed().isEmpty()) << "pdftotext gave nothing";
    test::expectGolden(actual, QStringLiteral(LUMIRO_GOLDEN_DIR "/budgets-0-collective-insurance.txt"),
                       GetParam() == db::Backend::Sqlite);
}

// Instantiates every test of the fixture on both engines, including the one defined after this
// line.
LUMIRO_BOTH_ENGINES(InsuranceWindowsTest);

// The update's amounts typed key by key hold two decimals at most; a text of
// more is refused at the save with nothing written; what a box holds is
// stored exactly.
TEST_P(InsuranceWindowsTest, TheUpdatesAmountsKeepTheirDecimals)
{
    const std::int64_t p = addPolicy(db(), {.companhia = fidelidade});
    auto* w = open<UpdateWindow>(QStringLiteral("frmSegActValores"), QStringLiteral("inserir"),
                                 updateFromCondominium(p, 0));
    ASSERT_TRUE(w);
    // Checks, for each box, that keys beyond two decimals are refused with the invalid-value
    // message.
    for (QLineEdit* box : {w->obrigatBox(), w->capitalBox(), w->premioBox()})
        test::expectDecimalsKept(box, 2, texto(txt::ValorInvalido));
    // A valid mandatory capital and start date, so only the amount under test can stop the save.
    w->obrigatBox()->setText(QStringLiteral("90000"));
    w->inicioBox()->setMaskedText(QStringLiteral("01-01-2024"));
    for (QLineEdit* box : {w->obrigatBox(), w->premioBox()}) {
        const QString kept = box->text();
        // Set directly, "12,34567" gets past the key filter. The save refuses it with one message,
        // keeps the window open and writes no row. The box's text is then restored.
        box->setText(QStringLiteral("12,34567"));
        EXPECT_EQ(answering(1, [&] { w->command(0)->trigger(); }), QStringList{texto(txt::ValorInvalido)});
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TActSeguro")).toInt(), 0);
        box->setText(kept);
    }
    // Typed key by key, "12345,67" raises no refusal.
    EXPECT_TRUE(test::typeKeys(w->premioBox(), QStringLiteral("12345,67")).isEmpty());
    w->command(0)->trigger();
    EXPECT_FALSE(w->isVisible());
    // The saved amounts equal exactly what the boxes held.
    const db::Row stored = *db().queryOne(QStringLiteral("SELECT Obrigat, Premio FROM TActSeguro"));
    EXPECT_EQ(stored.money(u"Obrigat"), eur("90000"));
    EXPECT_EQ(stored.money(u"Premio"), eur("12345,67"));
}
