/*
 * Tests the penalties window and the penalty table it opens, as parameterised tests registered
 * through LUMIRO_BOTH_ENGINES. `seed` builds one condominium with two fractions and two owed
 * notices, plus an active and an inactive second condominium. Each test opens the window with a
 * fixed today and drives it through widget object names and named commands. Message boxes are
 * answered through `answering`, which returns their texts. `calculate` arms a handler for the
 * modal table before triggering "CalcularValores", so the table's checks run while it is open. The
 * tests then look at the texts shown, the table's context and grid, and the rows left in the
 * database.
 */
#include "processing/PenaltyFixtures.h"
#include "processing/ui/PenaltiesWindow.h"
#include "processing/ui/PenaltyTableWindow.h"
#include "processing/ui/PeriodicWindow.h"
#include "processing/ui/ProcessingWindows.h"

#include "processing/PenaltyContext.h"

#include "core/SetupRow.h"
#include "core/ui/DataGrid.h"
#include "core/ui/MarkColumn.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/WindowRegistry.h"
#include "support/Fixtures.h"
#include "support/WidgetTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace lumiro;
using namespace lumiro::processing;
using namespace lumiro::processing::ui;
using namespace lumiro::test::processing;
using lumiro::test::answering;
using lumiro::test::child;
using lumiro::test::cmd;

namespace {

// The window gets this date instead of the real clock, so the proposed date and the interest are
// the same on every run; it falls two months after the 31-01-2024 notices.
const QDate kToday(2024, 3, 31);

// The receiving window as the penalty table sees it: it disables itself
// for the table and lists its notices again when asked.
class StandInReceiving : public QWidget, public PenaltyOpener {
public:
    // Counts calls to `verSeleccao`, so a test can tell whether the table asked its opener to list
    // again (once after notices are created, not after a plain close).
    int listed = 0;
    void verSeleccao() override { ++listed; }
};

// Condominium "P1" (4 % and 2 % interest, a fixed penalty of 10,00):
// fraction "A" owned by Ana and let to Rui, fraction "B" owned by Rui, each
// owing 1000,00 since 31-01-2024; an active "P2" and an inactive "P9".
class PenaltyWindowsTest : public test::EngineTest {
protected:
    // Payers are added first because the condominium and the fractions refer to their codes.
    void seed() override
    {
        ana_ = addPayer(db(), QStringLiteral("Ana Lopes"));
        rui_ = addPayer(db(), QStringLiteral("Rui Sousa"));
        // The zone returned here is the one fraction B joins, so both fractions sit in the same
        // zone.
        const std::int64_t zona = penaltyCondominium(db(), kPenaltyCond, ana_, rui_);
        FractionSpec b = chargedFraction();
        b.codigo = fractionCode(QStringLiteral("B"));
        b.zona = zona;
        b.proprietario = rui_;
        addFraction(db(), kPenaltyCond, b);
        // Terms used by every penalty test: 4 % and 2 % interest and a fixed ("F") penalty of
        // 10,00; the posted penalty notice is checked against that 10,00.
        PenaltyTerms s;
        s.txJuroMora = eur("4");
        s.txJuroComp = eur("2");
        s.tipoPenaliz = QStringLiteral("F");
        s.penasPecVFixo = eur("10");
        setPenalties(db(), kPenaltyCond, s);
        int n = 0;
        for (const auto& [fraccao, payer] : {std::pair{"A", ana_}, std::pair{"B", rui_}}) {
            OwedNotice notice;
            notice.codFraccao = QString::fromLatin1(fraccao);
            notice.codPagador = payer;
            notice.emissao = QDate(2024, 1, 31);
            notice.debito = eur("1000");
            // Notices are numbered 1 and 2 here, and the counter set just below matches them, so
            // the next notice created is number 3.
            notice.nAviso = ++n;
            addNotice(db(), kPenaltyCond, notice);
        }
        // Leaves the counter at the last number used; a counter that disagrees with the stored
        // notices is the anomaly case in the rights test.
        db().exec(QStringLiteral("UPDATE TContador SET NAviso = 2"));
        for (const char* cod : {"P2", "P9"}) {
            CondominiumSpec c = chargedCondominium();
            c.codigo = QString::fromLatin1(cod);
            c.nome = QStringLiteral("Edifício %1").arg(c.codigo);
            // Estado "3" makes P9 the condominium refused as not active; "2" keeps P2 active.
            c.estado = c.codigo == QLatin1String("P9") ? QStringLiteral("3") : QStringLiteral("2");
            addCondominium(db(), c);
        }
    }
    // Destroys the window before the fixture ends, so no widget outlives the test's session and
    // database.
    void TearDown() override { window_.reset(); }

    // The window gets no parent and `kToday`; `activate` must succeed or every later widget lookup
    // is meaningless.
    PenaltiesWindow* open()
    {
        window_ = std::make_unique<PenaltiesWindow>(session(), nullptr, kToday);
        EXPECT_TRUE(test::activate(window_.get()));
        return window_.get();
    }
    lumiro::ui::MaskedBox* data() { return child<lumiro::ui::MaskedBox>(window_.get(), "mkbData"); }
    // Presses "Calcular valores", runs `inTable` on the penalty table it
    // opens and closes the table if `inTable` left it open.
    void calculate(const std::function<void(PenaltyTableWindow*)>& inTable)
    {
        // Set only inside the handler, so a refusal instead of a table fails the test after the
        // trigger returns.
        bool opened = false;
        // Armed before the trigger because the table runs modally: the trigger returns only after
        // the table closes, so checks made afterwards would be too late.
        test::whenModal<PenaltyTableWindow>([&](PenaltyTableWindow* t) {
            opened = true;
            inTable(t);
            // A table still open after `inTable` is rejected here; otherwise the modal loop, and
            // with it the trigger, would never return.
            if (t->isVisible())
                t->reject();
        });
        cmd(window_.get(), "CalcularValores")->trigger();
        EXPECT_TRUE(opened) << "the penalty table was not opened";
    }
    // Presses "Calcular valores" expecting a refusal; returns its texts.
    QStringList refusals(int boxes)
    {
        // `boxes` is how many message boxes are expected and answered; their texts come back in
        // the order shown.
        return answering(boxes, [this] { cmd(window_.get(), "CalcularValores")->trigger(); });
    }
    // Reads column `c` top to bottom; an empty grid gives an empty list.
    static QStringList column(const lumiro::ui::DataGrid* grid, int c)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->text(r, c);
        return out;
    }
    // Goes through `toInt`, so it is meant for counts and small numbers such as a notice number.
    std::int64_t count(const QString& sql) { return db().scalar(sql).toInt(); }

    std::int64_t ana_ = 0;
    std::int64_t rui_ = 0;
    std::unique_ptr<PenaltiesWindow> window_;
};
// Instantiates the fixture's TEST_P cases once per engine the macro provides.
LUMIRO_BOTH_ENGINES(PenaltyWindowsTest);

} // namespace

TEST_P(PenaltyWindowsTest, TheDateIsCheckedOnLeavingAndByTheButton)
{
    // The defaults: today's date in the box, one condominium at a time, and P1 first in the combo.
    open();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Penalizações"));
    EXPECT_EQ(data()->maskedText(), QStringLiteral("31-03-2024"));
    EXPECT_TRUE(child<QRadioButton>(window_.get(), "optIndividual")->isChecked());
    EXPECT_EQ(child<QComboBox>(window_.get(), "cmbCondominio")->currentText(), QStringLiteral("P1 - Edifício P1"));
    EXPECT_EQ(window_->property("dataPenalizacao").toDate(), kToday);

    // Clears the box, types the digits from its start and tabs out; `processEvents` lets the
    // focus-out check run before the test looks at the result.
    auto leaveWith = [this](const QString& digits) {
        data()->setFocus();
        data()->setMaskedText(QString());
        data()->home(false);
        QTest::keyClicks(data(), digits);
        QTest::keyClick(data(), Qt::Key_Tab);
        QApplication::processEvents();
    };
    // An empty box may be left; the button refuses it.
    answering(0, [&] { leaveWith(QString()); });
    EXPECT_EQ(refusals(1), QStringList{QStringLiteral("Data é de preenchimento obrigatório.")});
    EXPECT_TRUE(data()->hasFocus());
    // An empty box clears the stored penalty date instead of keeping the old one.
    EXPECT_FALSE(window_->property("dataPenalizacao").toDate().isValid());

    // 2023 is not a leap year, so 29-02-2023 is refused on leaving, while the same digits for 2024
    // below are accepted.
    const QStringList seen = answering(1, [&] { leaveWith(QStringLiteral("29022023")); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Data inválida!")});
    EXPECT_EQ(data()->maskedText(), QStringLiteral("29-02-2023"));
    EXPECT_TRUE(data()->hasFocus()) << "the focus returns to the date";
    // The refused text stays in the box, and the button refuses it again with the same message.
    EXPECT_EQ(refusals(1), QStringList{QStringLiteral("Data inválida!")});

    answering(0, [&] { leaveWith(QStringLiteral("29022024")); });
    EXPECT_EQ(window_->property("dataPenalizacao").toDate(), QDate(2024, 2, 29));
}

TEST_P(PenaltyWindowsTest, TheCondominiumIsCheckedBeforeTheTableOpens)
{
    open();
    auto* combo = child<QComboBox>(window_.get(), "cmbCondominio");
    // Spaces alone count as no condominium.
    combo->setEditText(QStringLiteral("  "));
    EXPECT_EQ(refusals(1), QStringList{QStringLiteral("Insira o condomínio a calcular penalizações!")});
    // An inactive condominium, by its code or by its list text.
    for (const QString& typed : {QStringLiteral("P9"), QStringLiteral("P9 - Edifício P9")}) {
        combo->setEditText(typed);
        EXPECT_EQ(refusals(1), QStringList{QStringLiteral("Este condomínio não está activo!")}) << typed.toStdString();
    }
    // Enter in the combo checks it too.
    EXPECT_EQ(answering(1, [combo] { lumiro::test::typeAndEnter(combo, QStringLiteral("P9")); }),
              QStringList{QStringLiteral("Este condomínio não está activo!")});
    // A condominium refused on Enter is cleared from the combo.
    EXPECT_TRUE(combo->currentText().isEmpty());
    // A typed code becomes the condominium's entry.
    combo->setEditText(QStringLiteral("p2"));
    calculate([](PenaltyTableWindow* t) {
        EXPECT_EQ(t->context().origem, PenaltyOrigin::Individual);
        EXPECT_EQ(t->context().condominios, QStringList{QStringLiteral("P2")});
        // P2 has no owed notices, so its table opens empty.
        EXPECT_EQ(t->grid()->rowCount(), 0);
    });
    EXPECT_EQ(combo->currentText(), QStringLiteral("P2 - Edifício P2"));
}

TEST_P(PenaltyWindowsTest, TheBatchListsTheActiveCondominiumsMarkedAndOpensTheTable)
{
    open();
    auto* quadro = child<lumiro::ui::DataGrid>(window_.get(), "Quadro");
    // The batch grid is hidden while one condominium is chosen.
    EXPECT_FALSE(quadro->isVisible());
    child<QRadioButton>(window_.get(), "OptLote")->click();
    EXPECT_TRUE(quadro->isVisible());
    EXPECT_FALSE(child<QComboBox>(window_.get(), "cmbCondominio")->isVisible());
    // Only the active condominiums are listed; the inactive P9 is left out.
    EXPECT_EQ(column(quadro, 0), (QStringList{QStringLiteral("P1"), QStringLiteral("P2")}));
    EXPECT_EQ(column(quadro, 2), QStringList(2, QStringLiteral("X")));
    // Unmarked, then back to one condominium and to the batch: marked anew.
    quadro->gridModel()->setText(0, 2, QString());
    child<QRadioButton>(window_.get(), "optIndividual")->click();
    EXPECT_EQ(quadro->rowCount(), 0);
    child<QRadioButton>(window_.get(), "OptLote")->click();
    EXPECT_EQ(column(quadro, 2), QStringList(2, QStringLiteral("X")));

    quadro->gridModel()->setText(1, 2, QString()); // P2 left out
    calculate([this](PenaltyTableWindow* t) {
        // The penalties window stays disabled for as long as the table is open.
        EXPECT_FALSE(window_->isEnabled()) << "the window is covered while the table is open";
        EXPECT_EQ(t->windowTitle(), QStringLiteral("Cálculo de penalizações"));
        EXPECT_EQ(t->context().origem, PenaltyOrigin::Lote);
        EXPECT_EQ(t->context().condominios, QStringList{QStringLiteral("P1")});
        EXPECT_EQ(t->context().data, kToday);
        // One row per payer and role: A's owner, A's tenant and B's owner; the tenant's row totals
        // 0,00 while each owner's totals 19,87.
        EXPECT_EQ(column(t->grid(), PenaltyTableWindow::Pagador),
                  (QStringList{QStringLiteral("P - Ana Lopes"), QStringLiteral("I - Rui Sousa"), QStringLiteral("P - Rui Sousa")}));
        EXPECT_EQ(column(t->grid(), PenaltyTableWindow::Total),
                  (QStringList{QStringLiteral("19,87"), QStringLiteral("0,00"), QStringLiteral("19,87")}));
        EXPECT_EQ(column(t->grid(), PenaltyTableWindow::Lancar), QStringList(3, QStringLiteral("X")));
        // The payer codes sit in a hidden column, so the rows can be posted by code without
        // showing them.
        EXPECT_EQ(column(t->grid(), PenaltyTableWindow::CodPagador),
                  (QStringList{QString::number(ana_), QString::number(rui_), QString::number(rui_)}));
        EXPECT_TRUE(t->grid()->isColumnHidden(PenaltyTableWindow::CodPagador));
    });
    EXPECT_TRUE(window_->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(window_.get(), "OptLote")->isChecked()) << "the window stays as it was";
    // Rejecting the table leaves the window enabled and in batch mode, and writes no processing
    // row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento")), 0) << "closing the table writes nothing";
}

TEST_P(PenaltyWindowsTest, CriarAvisosPostsTheMarkedRowsAndCloses)
{
    open();
    calculate([this](PenaltyTableWindow* t) {
        // A double click on Rui's own fraction keeps it out.
        QWidget* viewport = t->grid()->viewport();
        // A point in the middle of the third row (Rui's own fraction B), 20 pixels in from the
        // left.
        const QPoint third(20, t->grid()->rowViewportPosition(2) + t->grid()->rowHeight(2) / 2);
        // The single click first makes the row current, so the double click then toggles that
        // row's mark.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, third);
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, third);
        EXPECT_EQ(column(t->grid(), PenaltyTableWindow::Lancar),
                  (QStringList{QStringLiteral("X"), QStringLiteral("X"), QString()}));
        // "Não" changes nothing.
        QStringList seen;
        // The first box, the confirmation, is answered "Não": nothing is posted and the table
        // stays open.
        test::answerMessageBoxes(&seen, {texto(txt::Nao)});
        child<QPushButton>(t, "btnCriarAvisos")->click();
        EXPECT_EQ(seen, QStringList{QStringLiteral("Confirma criar avisos de penalizações?")});
        EXPECT_TRUE(t->isVisible());
        // Two boxes this time: the confirmation answered with its first button, then the success
        // message.
        seen = answering(2, [t] { child<QPushButton>(t, "btnCriarAvisos")->click(); });
        EXPECT_EQ(seen, (QStringList{QStringLiteral("Confirma criar avisos de penalizações?"),
                                     QStringLiteral("Processamento de penalizações efectuado com sucesso.")}));
        EXPECT_FALSE(t->isVisible()) << "the table closes";
    });
    EXPECT_TRUE(window_->isEnabled());
    const auto notices = db().query(QStringLiteral("SELECT NAviso, TipoProc, CodPagador, DtEmissao, Valor FROM TAviso "
                                                   "WHERE TipoProc IN ('J', 'C', 'P') ORDER BY NAviso"));
    // Three notices, all Ana's: one for each of the types J, C and P. Rui's tenant row totals 0,00
    // and his own row was unmarked.
    ASSERT_EQ(notices.size(), 3u);
    for (const db::Row& n : notices) {
        EXPECT_EQ(n.integer(u"CodPagador"), ana_);
        EXPECT_EQ(n.date(u"DtEmissao"), kToday);
    }
    // Numbering carries on from the counter left at 2 by `seed`.
    EXPECT_EQ(notices[0].integer(u"NAviso"), 3);
    // Ordered by number, the third notice is the fixed penalty of 10,00 from the terms.
    EXPECT_EQ(notices[2].money(u"Valor"), eur("10"));
}

TEST_P(PenaltyWindowsTest, CriarAvisosNeedsTheInsertRightAndReportsAFailure)
{
    open();
    // Rights for "Processamento" with one flag cleared; with them, creating notices is refused
    // before anything is written.
    test::setRights(db(), session().userCode, QStringLiteral("Processamento"), 1, 1, 0, 1);
    calculate([](PenaltyTableWindow* t) {
        EXPECT_EQ(answering(1, [t] { child<QPushButton>(t, "btnCriarAvisos")->click(); }),
                  QStringList{QStringLiteral("Utilizador sem permissão para efectuar processamentos!")});
        EXPECT_TRUE(t->isVisible());
    });
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento")), 0);

    // A counter moved elsewhere: the anomaly, no success, nothing written.
    test::setRights(db(), session().userCode, QStringLiteral("Processamento"), 1, 1, 1, 1);
    // A counter of 9 no longer matches the stored notices 1 and 2, which triggers the anomaly
    // report.
    db().exec(QStringLiteral("UPDATE TContador SET NAviso = 9"));
    calculate([](PenaltyTableWindow* t) {
        const QStringList seen = answering(2, [t] { child<QPushButton>(t, "btnCriarAvisos")->click(); });
        ASSERT_EQ(seen.size(), 2);
        EXPECT_TRUE(seen[1].startsWith(QStringLiteral("Foram detectadas anomalias nos registos da sua base de dados.")))
            << seen[1].toStdString();
        EXPECT_TRUE(t->isVisible()) << "the table stays open";
    });
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso")), 2);
    // The failed run leaves the counter at 9 and the two seeded notices alone.
    EXPECT_EQ(count(QStringLiteral("SELECT NAviso FROM TContador")), 9);

    // A payer removed since the table was filled: its rows are told, the
    // others posted, and no success is claimed.
    db().exec(QStringLiteral("UPDATE TContador SET NAviso = 2"));
    calculate([this](PenaltyTableWindow* t) {
        // Rui is deleted after the table is filled, so his two rows fail at posting time and are
        // listed in the second box while Ana's are posted.
        db().exec(QStringLiteral("DELETE FROM TPagador WHERE CodPagador = ?"), {rui_});
        const QStringList seen = answering(2, [t] { child<QPushButton>(t, "btnCriarAvisos")->click(); });
        ASSERT_EQ(seen.size(), 2);
        EXPECT_EQ(seen[1], QStringLiteral("Os avisos das linhas seguintes não foram criados, porque o condómino ou o "
                                          "condomínio já não existe:\nP1 - A - I - Rui Sousa\nP1 - B - P - Rui Sousa"));
        // With some rows posted, the table closes even though no success message was shown.
        EXPECT_FALSE(t->isVisible());
    });
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE TipoProc IN ('J', 'C', 'P')")), 3);
}

TEST_P(PenaltyWindowsTest, AReceivingOpenerIsDisabledWhileTheTableIsOpenAndListsTheNewNotices)
{
    lumiro::ui::WindowRegistry registry;
    // Fills the registry with the processing windows, so both windows are opened by name as from
    // the menu.
    registerWindows(registry);
    // The penalties window is open: its date is the calculation date.
    lumiro::ui::WindowRequest menu;
    menu.session = &session();
    QWidget* penalties = registry.openModeless(QStringLiteral("frmPenalizacoes"), menu);
    ASSERT_NE(penalties, nullptr);
    // The table takes its calculation date from this open penalties window, as the later
    // `context().data` check shows.
    child<lumiro::ui::MaskedBox>(penalties, "mkbData")->setMaskedText(QStringLiteral("31-03-2024"));

    StandInReceiving receiving;
    receiving.show();
    // Opens the table for fraction A alone with `receiving` as parent, disabling `receiving` first
    // as an opener would.
    auto openTable = [&] {
        PenaltyContext c;
        c.origem = PenaltyOrigin::Fraccao;
        c.condominios << kPenaltyCond;
        c.fraccao = QStringLiteral("A");
        lumiro::ui::WindowRequest r;
        r.session = &session();
        r.parent = &receiving;
        r.arguments = PenaltyTableRequest{c, true};
        receiving.setEnabled(false);
        return qobject_cast<PenaltyTableWindow*>(registry.openModeless(QStringLiteral("frmPenalizQuadro"), r));
    };
    PenaltyTableWindow* table = openTable();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isVisible());
    EXPECT_TRUE(table->isEnabled());
    EXPECT_FALSE(receiving.isEnabled());
    EXPECT_EQ(table->context().data, kToday);
    // Only fraction A's rows: its owner and its tenant.
    EXPECT_EQ(column(table->grid(), PenaltyTableWindow::Pagador),
              (QStringList{QStringLiteral("P - Ana Lopes"), QStringLiteral("I - Rui Sousa")}));

    // A guarded pointer, so the table's deletion can be seen without touching a dangling pointer.
    QPointer<PenaltyTableWindow> watched(table);
    answering(2, [table] { child<QPushButton>(table, "btnCriarAvisos")->click(); });
    QApplication::processEvents();
    // Flushes deferred deletions, so a table destroyed with `deleteLater` is really gone before
    // `watched` is tested.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull()) << "the table closed";
    EXPECT_TRUE(receiving.isEnabled());
    // After notices are created, the opener is enabled again and told to list once.
    EXPECT_EQ(receiving.listed, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE TipoProc IN ('J', 'C', 'P')")), 3);

    // Closed without creating notices: enabled again, nothing listed.
    table = openTable();
    ASSERT_NE(table, nullptr);
    // Leaving through "btnSair" re-enables the opener but does not make it list again.
    child<QPushButton>(table, "btnSair")->click();
    EXPECT_TRUE(receiving.isEnabled());
    EXPECT_EQ(receiving.listed, 1);
    penalties->close();
}

// A month after the January run of a condominium, its penalties are
// computed and posted from the penalties window.
TEST_P(PenaltyWindowsTest, AMonthAfterAPeriodicRunPenaltiesArePosted)
{
    // No confirmation question and no notice-date sequence check, so the periodic run below shows
    // only its success message.
    SetupRow::write(db(), {{QStringLiteral("ConfExec"), false}, {QStringLiteral("SeqDtAviso"), false}});
    simpleCondominium(db(), QStringLiteral("C1"), 2, Money::fromUnits(1200), QStringLiteral("Sol Nascente"));
    {
        // Scoped so the periodic window is destroyed before the penalties window opens.
        PeriodicWindow periodic(session(), nullptr, QDate(2024, 12, 20));
        ASSERT_TRUE(test::activate(&periodic));
        child<QCheckBox>(&periodic, "optImprimir")->setChecked(false);
        auto* combo = child<QComboBox>(&periodic, "cmbCondominio");
        combo->setCurrentIndex(combo->findText(QStringLiteral("C1 - Sol Nascente")));
        // Emitted by hand because `setCurrentIndex` does not emit `activated`, the signal the
        // window reacts to.
        emit combo->activated(combo->currentIndex());
        EXPECT_EQ(answering(1, [&] { cmd(&periodic, "Confirmar")->trigger(); }),
                  QStringList{QStringLiteral("Mês processado com sucesso!")});
    }
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE CodCondominio = 'C1'")), 2);
    PenaltyTerms s;
    s.txJuroMora = eur("4");
    s.txJuroComp = eur("2");
    s.tipoPenaliz = QStringLiteral("F");
    s.penasPecVFixo = eur("5");
    // "V" counts the delay from the due date; the existing comment in the table check gives the 46
    // days.
    s.dtPenasEmisVenc = QStringLiteral("V");
    setPenalties(db(), QStringLiteral("C1"), s);

    // Two months after the January run, so January's notices are overdue.
    window_ = std::make_unique<PenaltiesWindow>(session(), nullptr, QDate(2025, 2, 28));
    ASSERT_TRUE(test::activate(window_.get()));
    auto* combo = child<QComboBox>(window_.get(), "cmbCondominio");
    combo->setCurrentIndex(combo->findText(QStringLiteral("C1 - Sol Nascente")));
    calculate([](PenaltyTableWindow* t) {
        // 100,00 issued on 05-01-2025 and due 8 days later: 46 days late.
        EXPECT_EQ(column(t->grid(), PenaltyTableWindow::Fraccao), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        EXPECT_EQ(column(t->grid(), PenaltyTableWindow::JurosMora), QStringList(2, QStringLiteral("0,50")));
        EXPECT_EQ(column(t->grid(), PenaltyTableWindow::JurosComp), QStringList(2, QStringLiteral("0,25")));
        EXPECT_EQ(column(t->grid(), PenaltyTableWindow::PenasPec), QStringList(2, QStringLiteral("5,00")));
        // Each row totals 0,50 + 0,25 + 5,00 = 5,75.
        EXPECT_EQ(column(t->grid(), PenaltyTableWindow::Total), QStringList(2, QStringLiteral("5,75")));
        answering(2, [t] { child<QPushButton>(t, "btnCriarAvisos")->click(); });
    });
    // Two fractions times the three types J, C and P give 6 notices, all dated with the window's
    // today.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE CodCondominio = 'C1' AND TipoProc IN ('J', 'C', 'P') "
                                   "AND DtEmissao = '2025-02-28'")),
              6);
    // Two rows of 5,75 add up to 11,50.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SUM(Valor) FROM TAviso WHERE CodCondominio = 'C1' AND TipoProc IN ('J', 'C', 'P')"))
                  .toMoney(),
              eur("11,50"));
    // The periodic run used notices 1 and 2, and the six penalty notices take 3 to 8; the
    // condominium's counter ends on the same 8.
    EXPECT_EQ(count(QStringLiteral("SELECT MAX(NAviso) FROM TAviso WHERE CodCondominio = 'C1'")), 8);
    EXPECT_EQ(count(QStringLiteral("SELECT NAviso FROM TContador WHERE CodCondominio = 'C1'")), 8);
}
