/*
 * Drives the processing list window and the periodic deletion window against a seeded condominium.
 * The seed holds a March 2025 periodic run and a one-off run, each with one notice, plus a 2024
 * run that the list never shows. The list deletes a one-off run itself, hands a periodic row to a
 * DeletionWindow prefilled from that row, and opens other windows through its WindowRegistry by
 * name. The deletion window, opened directly with an injected date, checks its inputs and deletes
 * one condominium's month or a batch of them. answering runs an action and returns the texts of
 * the messages it raises, and each test compares that list.
 */
#include "processing/DeletionFixtures.h"
#include "processing/ProcessingList.h"
#include "processing/ui/BatchResultWindows.h"
#include "processing/ui/DeletionWindow.h"
#include "processing/ui/ProcessingListWindow.h"
#include "processing/ui/ProcessingWindows.h"

#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/DataGrid.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/WindowRegistry.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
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
using lumiro::test::typeAndEnter;

namespace {

// C001 is the code the seed gives the condominium of the periodic and one-off runs.
const QString kC1 = QStringLiteral("C001");
// All four rights flags are on. Tests pass other combinations to see the Alterar and Eliminar
// commands turn off.
const rights::RightsRow kAllRights{true, true, true, true};

// Windows closed for good (WA_DeleteOnClose) are gone once the pending
// deletions have run.
void settle()
{
    // Deferred deletions are not run by processEvents alone, so they are posted out first; windows
    // closed with WA_DeleteOnClose then really disappear.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

class DeletionWindowsTest : public test::EngineTest {
protected:
    void seed() override
    {
        // These two setup flags are written as false before the runs and notices are added.
        SetupRow::write(db(), {{QStringLiteral("ConfElim"), false}, {QStringLiteral("ActDespMovConf"), false}});
        deletionCondominium(db(), kC1, QStringLiteral("Edifício Sol"));
        // The periodic run is for March 2025; both the list and the deletion window find it by
        // that month and year.
        periodic_ = addRun(db(), kC1, TipoProcessamento::Orcamento, 3, 2025, QStringLiteral("Quota de Março"));
        addNotice(db(), kC1, periodic_, 1, 3, 2025);
        // The one-off run has neither month nor year. The list deletes it directly instead of
        // through the deletion window.
        oneOff_ = addRun(db(), kC1, TipoProcessamento::Extraordinario, std::nullopt, std::nullopt, QStringLiteral("Obras"));
        addNotice(db(), kC1, oneOff_, 2, std::nullopt, std::nullopt);
        // The older run takes an extra "2024" argument, and the list's search leaves it out:
        // descriptions never includes "Quota antiga".
        addRun(db(), kC1, TipoProcessamento::Orcamento, 3, 2024, QStringLiteral("Quota antiga"), QStringLiteral("2024"));
    }
    // The windows are released before settle, so anything they closed with deferred deletion is
    // gone before the next test's database.
    void TearDown() override
    {
        list_.reset();
        deletion_.reset();
        settle();
    }

    // Rights are optional and default to all. The list is made the active window so that its
    // commands and message boxes act on it.
    ProcessingListWindow* openList(std::optional<rights::RightsRow> rights = kAllRights)
    {
        list_ = std::make_unique<ProcessingListWindow>(session(), &registry_, rights);
        list_->show();
        QApplication::setActiveWindow(list_.get());
        return list_.get();
    }
    // The date is injected, and the window's default month and year follow it. activate must
    // succeed, or key events would go elsewhere.
    DeletionWindow* openDeletion(const QDate& today = QDate(2025, 2, 10))
    {
        deletion_ = std::make_unique<DeletionWindow>(session(), nullptr, today);
        EXPECT_TRUE(test::activate(deletion_.get()));
        return deletion_.get();
    }
    QStringList descriptions()
    {
        QStringList out;
        for (int r = 0; r < list_->grid()->rowCount(); ++r)
            out << list_->grid()->text(r, ListaDescricao);
        return out;
    }
    // Selects every row whose description matches. The seeded descriptions are distinct, so
    // exactly one row is selected.
    void selectRow(const QString& descricao)
    {
        for (int r = 0; r < list_->grid()->rowCount(); ++r)
            if (list_->grid()->text(r, ListaDescricao) == descricao)
                list_->grid()->selectRow(r);
    }
    std::int64_t count(const QString& sql) { return rowsOf(db(), sql); }

    lumiro::ui::WindowRegistry registry_;
    std::unique_ptr<ProcessingListWindow> list_;
    std::unique_ptr<DeletionWindow> deletion_;
    std::int64_t periodic_ = 0;
    std::int64_t oneOff_ = 0;
};
LUMIRO_BOTH_ENGINES(DeletionWindowsTest);

} // namespace

TEST_P(DeletionWindowsTest, TheListDeletesAOneOffProcessingItself)
{
    openList();
    EXPECT_EQ(list_->windowTitle(), QStringLiteral("Manter processamentos"));
    EXPECT_EQ(descriptions(), (QStringList{QStringLiteral("Quota de Março"), QStringLiteral("Obras")}));
    // The test's own registry_ has no one-off window registered at this point, so Alterar starts
    // off.
    EXPECT_FALSE(list_->command(ProcessingListWindow::Alterar)->isEnabled()) << "the one-off window is not registered";
    EXPECT_TRUE(list_->command(ProcessingListWindow::Eliminar)->isEnabled());

    // A received notice refuses; then the deletion goes through.
    const std::int64_t received = db().scalar(QStringLiteral("SELECT CodAviso FROM TAviso WHERE CodProc = ?"), {oneOff_}).toInt();
    // A received notice of the one-off run makes the deletion refuse after the confirmation.
    receive(db(), received);
    selectRow(QStringLiteral("Obras"));
    EXPECT_EQ(answering(2, [this] { list_->command(ProcessingListWindow::Eliminar)->trigger(); }),
              (QStringList{texto(txt::EstaOperacaoVaiEliminarTodosOs), texto(txt::NaoEPossivelEliminarEsteProcessamento)}));
    // Clearing TLinhasRecibo is enough for the same deletion to go through on the second attempt.
    db().exec(QStringLiteral("DELETE FROM TLinhasRecibo"));
    selectRow(QStringLiteral("Obras"));
    EXPECT_EQ(answering(2, [this] { list_->command(ProcessingListWindow::Eliminar)->trigger(); }),
              (QStringList{texto(txt::EstaOperacaoVaiEliminarTodosOs), texto(txt::ProcessamentoEliminadoComSucesso)}));
    EXPECT_EQ(descriptions(), QStringList{QStringLiteral("Quota de Março")});
    // Only the periodic run's notice is left, and the NAviso counter of C001 reads 1, matching it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso")), 1);
    EXPECT_EQ(counterOf(db(), kC1, "NAviso"), 1);

    // Without the delete right the command is off.
    list_.reset();
    // With these flags the Eliminar command is disabled.
    openList(rights::RightsRow{true, true, false, false});
    EXPECT_FALSE(list_->command(ProcessingListWindow::Eliminar)->isEnabled());
}

TEST_P(DeletionWindowsTest, APeriodicRowIsDeletedWithItsMonthThroughTheDeletionWindow)
{
    openList();
    selectRow(QStringLiteral("Quota de Março"));
    // For a periodic row, Eliminar raises no message of its own. It opens the deletion window, and
    // the list stays disabled until that window closes.
    answering(0, [this] { list_->command(ProcessingListWindow::Eliminar)->trigger(); });
    DeletionWindow* w = list_->deletionWindow();
    ASSERT_TRUE(w);
    EXPECT_FALSE(list_->isEnabled()) << "the list waits for the deletion window";
    EXPECT_EQ(child<QComboBox>(w, "cmbCondominio")->currentText(), QStringLiteral("C001 - Edifício Sol"));
    EXPECT_EQ(child<QComboBox>(w, "cmbMes")->currentText(), QStringLiteral("Março"));
    EXPECT_EQ(child<lumiro::ui::MaskedBox>(w, "mkbAno")->maskedText(), QStringLiteral("2025"));
    EXPECT_EQ(child<QLabel>(w, "painelMes")->text(), QStringLiteral("Eliminação do processamento do mês de Março de 2025"));

    EXPECT_EQ(answering(2, [w] { child<QPushButton>(w, "btnEliminar")->click(); }),
              (QStringList{texto(txt::EstaOperacaoVaiEliminarTodosOs), texto(txt::ProcessamentoEliminadoComSucesso)}));
    // The deletion removes the run of March 2025 for the condominium. The 2024 run and the one-off
    // run stay.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TProcessamento WHERE Mes = 3 AND Ano = 2025")), 0);
    // The month is gone now: a second press finds nothing.
    EXPECT_EQ(answering(2, [w] { child<QPushButton>(w, "btnEliminar")->click(); }),
              (QStringList{texto(txt::EstaOperacaoVaiEliminarTodosOs), texto(txt::NaoExisteProcessamentoNesteMesPara)}));

    // Leaving the deletion window, followed by settle, clears the list's pointer to it, enables
    // the list again and repeats its search.
    child<QPushButton>(w, "btnSair")->click();
    settle();
    EXPECT_FALSE(list_->deletionWindow());
    EXPECT_TRUE(list_->isEnabled());
    EXPECT_EQ(descriptions(), QStringList{QStringLiteral("Obras")}) << "the list searches again";
}

TEST_P(DeletionWindowsTest, ChangeAndConsultOpenTheOneOffWindowByName)
{
    struct Opened {
        QString mode;
        std::int64_t code;
    };
    std::vector<Opened> opened;
    // The factory records the mode and the codProcessamento of each request, and returns a bare
    // top-level window in place of the real one.
    registry_.add(kOneOffWindow, [&opened](const lumiro::ui::WindowRequest& r) -> QWidget* {
        opened.push_back({r.mode, r.argumentsAs<OneOffOpening>().codProcessamento});
        return new QWidget(nullptr, Qt::Window);
    });
    openList();
    ASSERT_TRUE(list_->command(ProcessingListWindow::Alterar)->isEnabled());
    selectRow(QStringLiteral("Obras"));
    list_->command(ProcessingListWindow::Alterar)->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].mode, QStringLiteral("alterar"));
    EXPECT_EQ(opened[0].code, oneOff_);
    EXPECT_TRUE(list_->isEnabled()) << "the list stays usable beside the one-off window";

    // Closing it shows what changed meanwhile.
    db().exec(QStringLiteral("UPDATE TProcessamento SET Descricao = 'Obras no telhado' WHERE CodProcessamento = ?"), {oneOff_});
    // The closed window, once settled, makes the list search again, so the description changed in
    // the database shows up.
    list_->oneOffWindow()->close();
    settle();
    EXPECT_EQ(descriptions(), (QStringList{QStringLiteral("Quota de Março"), QStringLiteral("Obras no telhado")}));

    // Activating row 0, the periodic run "Quota de Março", opens the same named window in
    // "consultar" mode with that run's code.
    emit list_->grid()->rowActivated(0);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].mode, QStringLiteral("consultar"));
    EXPECT_EQ(opened[1].code, periodic_);
    list_->oneOffWindow()->close();
    settle();

    list_.reset();
    // With these flags the Alterar command is disabled even though the window is now registered.
    openList(rights::RightsRow{true, false, false, true});
    EXPECT_FALSE(list_->command(ProcessingListWindow::Alterar)->isEnabled());
}

TEST_P(DeletionWindowsTest, TheDeletionWindowFromTheMenu)
{
    // Opened on 20 December 2024, the window defaults to January of 2025 and to the individual
    // mode.
    DeletionWindow* w = openDeletion(QDate(2024, 12, 20));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Eliminar processamento periódico"));
    EXPECT_EQ(child<QComboBox>(w, "cmbMes")->currentText(), QStringLiteral("Janeiro"));
    EXPECT_EQ(child<lumiro::ui::MaskedBox>(w, "mkbAno")->maskedText(), QStringLiteral("2025"));
    EXPECT_TRUE(child<QRadioButton>(w, "optIndividual")->isChecked());

    auto* ano = child<lumiro::ui::MaskedBox>(w, "mkbAno");
    // A year of 1900 raises AnoInvalido and focus stays in the year box. The valid 2025 then
    // raises nothing.
    EXPECT_EQ(answering(1, [&] { typeAndEnter(ano, QStringLiteral("1900")); }), QStringList{texto(txt::AnoInvalido)});
    QApplication::processEvents();
    EXPECT_TRUE(ano->hasFocus());
    answering(0, [&] { typeAndEnter(ano, QStringLiteral("2025")); });

    // A received notice of the month refuses the single deletion.
    receive(db(), db().scalar(QStringLiteral("SELECT CodAviso FROM TAviso WHERE CodProc = ?"), {periodic_}).toInt());
    auto* mes = child<QComboBox>(w, "cmbMes");
    // Index 2 is March. activated is emitted by hand because setCurrentIndex alone does not emit
    // it, and the window reacts to activated.
    mes->setCurrentIndex(2);
    emit mes->activated(2);
    child<QComboBox>(w, "cmbCondominio")->setEditText(kC1);
    EXPECT_EQ(answering(2, [w] { child<QPushButton>(w, "btnEliminar")->click(); }),
              (QStringList{texto(txt::EstaOperacaoVaiEliminarTodosOs), texto(txt::NaoEPossivelEliminarOProcessamento)}));
    // The refusal leaves both notices in place.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAviso")), 2);

    // The batch: every active condominium marked, each one's outcome shown.
    deletionCondominium(db(), QStringLiteral("C002"));
    child<QRadioButton>(w, "OptLote")->click();
    auto* quadro = child<lumiro::ui::DataGrid>(w, "Quadro");
    ASSERT_EQ(quadro->rowCount(), 2);
    // Column 2 shows the mark "X"; the batch starts with the active condominiums marked.
    EXPECT_EQ(quadro->text(1, 2), QStringLiteral("X"));
    EXPECT_FALSE(child<QComboBox>(w, "cmbCondominio")->isVisible());
    EXPECT_EQ(answering(2, [w] { child<QPushButton>(w, "btnEliminar")->click(); }),
              (QStringList{texto(txt::EstaOperacaoVaiEliminarTodosOs), texto(txt::NenhumProcessamentoFoiEliminado)}));
    // Nothing was deleted in the batch, and the outcome of each condominium is shown in a separate
    // results window, one row each.
    FrmElimProcLote* lote = w->resultados();
    ASSERT_TRUE(lote);
    EXPECT_TRUE(lote->isVisible());
    EXPECT_EQ(lote->windowTitle(), QStringLiteral("Eliminar processamento"));
    ASSERT_EQ(lote->grid()->rowCount(), 2);
    EXPECT_EQ(lote->grid()->text(0, 1), texto(txt::NaoEPossivelEliminarOProcessamento));
    EXPECT_EQ(lote->grid()->text(1, 1), texto(txt::NaoExisteProcessamentoNesteMesPara));
}

TEST_P(DeletionWindowsTest, TheMenuOpensTheWindowsByName)
{
    // registerWindows adds these four names to the registry, and "frmProcessamentos" opens a
    // ProcessingListWindow with the request's rights.
    registerWindows(registry_);
    for (const char* name : {"frmElimProces", "frmProcessamentos", "frmSimulacaoProc", "frmSimulacaoProcExtra"})
        EXPECT_TRUE(registry_.has(QString::fromLatin1(name))) << name;
    // The request carries the session and all rights, so the list's Eliminar command is enabled.
    lumiro::ui::WindowRequest request{&session(), nullptr, QString(), {}, kAllRights};
    QWidget* list = registry_.openModeless(QStringLiteral("frmProcessamentos"), request);
    ASSERT_TRUE(qobject_cast<ProcessingListWindow*>(list));
    EXPECT_TRUE(static_cast<ProcessingListWindow*>(list)->command(ProcessingListWindow::Eliminar)->isEnabled());
    list->close();
    settle();
}

// A condominium that is not active is refused however it is named: left in
// the box by its list text or by its code, and pressed straight to the
// deletion. Its processings stay.
TEST_P(DeletionWindowsTest, ACondominiumThatIsNotActiveIsRefusedByTheBoxAndByTheDeletion)
{
    // Estado '3' makes C001 inactive before the window opens.
    db().exec(QStringLiteral("UPDATE TCondominio SET Estado = '3' WHERE CodCondominio = ?"), {kC1});
    DeletionWindow* w = openDeletion();
    auto* combo = child<QComboBox>(w, "cmbCondominio");
    // Both forms of the name are tried: the list text and the bare code.
    for (const char* typed : {"C001 - Edifício Sol", "C001"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(answering(1,
                            [&] {
                                combo->setFocus();
                                combo->setEditText(QString::fromUtf8(typed));
                                QTest::keyClick(combo, Qt::Key_Return);
                            }),
                  QStringList{texto(txt::EsteCondominioNaoEstaActivo)});
        QApplication::processEvents();
        // After the refusal the box is cleared and keeps the focus.
        EXPECT_TRUE(combo->currentText().isEmpty());
        EXPECT_TRUE(combo->hasFocus());

        // The name is typed again and the deletion pressed without confirming the box. The refusal
        // still comes, after the confirmation message.
        combo->setEditText(QString::fromUtf8(typed));
        child<QComboBox>(w, "cmbMes")->setCurrentIndex(2);
        child<lumiro::ui::MaskedBox>(w, "mkbAno")->setMaskedText(QStringLiteral("2025"));
        const QStringList seen = answering(2, [w] { child<QPushButton>(w, "btnEliminar")->click(); });
        ASSERT_EQ(seen.size(), 2);
        EXPECT_EQ(seen[1], texto(txt::EsteCondominioNaoEstaActivo));
    }
    // Neither deletion ran: all three seeded runs are still there.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TProcessamento")).toInt(), 3);
}
