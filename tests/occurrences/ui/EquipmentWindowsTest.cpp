// The equipment list and record driven offscreen on both engines: an item
// inserted from the shell's command with a type added through the type
// list, the rights that enable "Gravar", and the deletion always asked.
#include "core/LookupRecord.h"
#include "support/KeyDriving.h"
#include "core/ui/LookupWindow.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/WindowRegistry.h"
#include "occurrences/Equipment.h"
#include "occurrences/Types.h"
#include "occurrences/ui/EquipmentWindows.h"
#include "occurrences/ui/OccurrenceWindows.h"
#include "shell/ui/MainWindow.h"
#include "support/Fixtures.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::occurrences;
using lumiro::occurrences::ui::EquipmentListWindow;
using lumiro::occurrences::ui::EquipmentWindow;
using lumiro::test::answering;
using lumiro::test::cmd;
using lumiro::ui::RecordWindow;
using records::Mode;

namespace {

// Fixture for the four tests below: seed puts user 01 at work with the keys Equipamentos and
// TipoEquipamento, adds condominium 0031 and registers the occurrence windows in registry_, which
// the shell and the list then open windows through.
class EquipmentWindowsTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::userAtWork(db(), session(), QStringLiteral("01"), QStringLiteral("Rui"), {"Equipamentos", "TipoEquipamento"});
        test::addCondominium(db(), QStringLiteral("0031"), QStringLiteral("Jardim do Mar"));
        // This must run before any runCommand or openInstance, since the first test finds
        // "frmListaEquipamentos" through this registry.
        occurrences::ui::registerWindows(registry_);
    }
    // Destroys every window kept in windows_ while the fixture still exists.
    void TearDown() override { windows_.clear(); }

    // Opens a record in the given mode, keyed by key (empty for inserts) and dated 10 June 2025,
    // keeps it owned in windows_ and activates it.
    EquipmentWindow* record(Mode mode, const QString& key)
    {
        auto* w = new EquipmentWindow(session(), &registry_, mode, {key}, key, QDate(2025, 6, 10));
        windows_.emplace_back(w);
        test::activate(w);
        return w;
    }
    // Saves an item straight through EquipmentRecord, without any window; a failed save fails the
    // test and returns from this helper only.
    void item(const QString& code)
    {
        EquipmentForm f = EquipmentRecord::empty(QDate(2025, 6, 10));
        f.codigo = code;
        f.nome = QStringLiteral("Elevador");
        f.tipo = QStringLiteral("Elevadores");
        // The condominium is given as the "code - name" text its box shows.
        f.condominio = QStringLiteral("0031 - Jardim do Mar");
        ASSERT_TRUE(EquipmentRecord::save(session(), Mode::Insert, f).isDone());
    }

    // Declared before windows_, so the registry outlives the windows even if TearDown did not
    // clear them.
    lumiro::ui::WindowRegistry registry_;
    std::vector<std::unique_ptr<QWidget>> windows_;
};

} // namespace

TEST_P(EquipmentWindowsTest, AnItemIsInsertedFromTheMenuWithATypeAddedOnTheWay)
{
    shell::ui::MainWindow main(session(), registry_);
    main.show();
    main.runCommand(QStringLiteral("Equipamentos"));
    // A null result means the command did not open an EquipmentListWindow, and the ASSERT stops
    // the test.
    auto* list = qobject_cast<EquipmentListWindow*>(registry_.openInstance(QStringLiteral("frmListaEquipamentos")));
    ASSERT_TRUE(list);
    test::activate(list);
    cmd(list, "Inserir")->trigger();
    auto* rec = qobject_cast<EquipmentWindow*>(list->record());
    ASSERT_TRUE(rec);
    test::activate(rec);
    EXPECT_EQ(rec->windowTitle(), QStringLiteral("Inserir equipamento"));

    // A type added through the type list is offered once it closes.
    test::whenModalWindow([](QWidget* m) { return m->objectName() == QStringLiteral("frmGrelhaTipoEquipamento"); },
                          [this](QWidget* m) {
                              records::LookupRecord::save(session(), tiposEquipamento(), Mode::Insert, 0,
                                                          QStringLiteral("Bombas"));
                              m->close();
                          });
    // openTypes shows the type list modally; the handler above saves "Bombas" and closes it, after
    // which the box holds that single type.
    rec->openTypes();
    ASSERT_EQ(rec->typeBox()->count(), 1);
    // Chooses the only entry by both its id and its text.
    rec->typeBox()->setChoice(rec->typeBox()->itemData(0).toLongLong(), rec->typeBox()->itemText(0));

    // Typed with a trailing space; the stored "EQ-7" checked below shows the save trims the code.
    rec->codeBox()->setText(QStringLiteral("EQ-7 "));
    rec->nameBox()->setText(QStringLiteral("Bomba de água"));
    rec->condominiumBox()->setEditText(QStringLiteral("0031 - Jardim do Mar"));
    // An empty acquisition date is stored as NULL, as checked below.
    rec->acquisitionBox()->setMaskedText(QString());
    // Boxes 0 and 6 are checked against the Janeiro and Julho columns, and Fevereiro is expected
    // to stay 0.
    rec->monthBox(0)->setChecked(true);
    rec->monthBox(6)->setChecked(true);
    // answering runs the save, answers one message and returns the texts shown.
    QStringList seen = answering(1, [&] { cmd(rec, "Gravar")->trigger(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("O equipamento foi gravado.")});
    // After a successful insert the form is emptied for the next item.
    EXPECT_TRUE(rec->codeBox()->text().isEmpty());
    const auto row = db().queryOne(QStringLiteral("SELECT * FROM TEquipamento"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(u"CodEquipamento"), QStringLiteral("EQ-7"));
    EXPECT_TRUE((*row)[u"DataAquisicao"].isNull());
    EXPECT_NE(row->integer(u"Janeiro"), 0);
    EXPECT_NE(row->integer(u"Julho"), 0);
    EXPECT_EQ(row->integer(u"Fevereiro"), 0);

    // The same code again is refused.
    rec->codeBox()->setText(QStringLiteral("EQ-7"));
    rec->nameBox()->setText(QStringLiteral("Outra"));
    // This time the type is set by its edit text, not by setChoice.
    rec->typeBox()->setEditText(QStringLiteral("Bombas"));
    rec->condominiumBox()->setEditText(QStringLiteral("0031 - Jardim do Mar"));
    seen = answering(1, [&] { cmd(rec, "Gravar")->trigger(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Este código já se encontra associado a outro equipamento. Por favor altere.")});
    rec->close();
    test::settle();
    // Only the first save reached the table, so the list shows one row, with the name in column 2
    // and the type in column 3.
    ASSERT_EQ(list->grid()->rowCount(), 1);
    EXPECT_EQ(list->grid()->text(0, 2), QStringLiteral("Bomba de água"));
    EXPECT_EQ(list->grid()->text(0, 3), QStringLiteral("Bombas"));
    list->close();
}

TEST_P(EquipmentWindowsTest, EnterInTheFilterGoesFromConditionToValueAndSearches)
{
    item(QStringLiteral("EQ-1"));
    item(QStringLiteral("EQ-2"));
    auto* list = new EquipmentListWindow(session(), &registry_, {&session(), nullptr, QString(), {}, std::nullopt});
    windows_.emplace_back(list);
    test::activate(list);
    ASSERT_EQ(list->grid()->rowCount(), 2);
    // "Código" "=": Enter in the condition goes to the value, Enter there searches.
    test::child<QComboBox>(list, "cmbCampo")->setCurrentIndex(0);
    test::child<QComboBox>(list, "cmbCondicao")->setCurrentIndex(3);
    // The first "\n" moves from the condition to txtValor, "EQ-2" is typed there and the second
    // "\n" searches; an empty return means no message was shown.
    EXPECT_TRUE(test::pressKeys(test::child<QComboBox>(list, "cmbCondicao"), QStringLiteral("\nEQ-2\n")).isEmpty());
    EXPECT_EQ(test::child<QLineEdit>(list, "txtValor")->text(), QStringLiteral("EQ-2"));
    ASSERT_EQ(list->grid()->rowCount(), 1);
    EXPECT_EQ(list->grid()->text(0, 1), QStringLiteral("EQ-2"));
}

TEST_P(EquipmentWindowsTest, GravarFollowsTheAlterRightAlsoWhenInserting)
{
    // The second and third rights are 0 and 1 here and swapped in the next call; Gravar is off
    // here and on there, so it follows the second value even in Insert mode.
    test::setRights(db(), QStringLiteral("01"), QStringLiteral("Equipamentos"), 1, 0, 1, 1);
    EquipmentWindow* rec = record(Mode::Insert, QString());
    EXPECT_FALSE(cmd(rec, "Gravar")->isEnabled());
    EXPECT_TRUE(rec->codeBox()->isEnabled());
    test::setRights(db(), QStringLiteral("01"), QStringLiteral("Equipamentos"), 1, 1, 0, 1);
    // A fresh record is opened after the rights change; the first stays in windows_ until
    // TearDown.
    rec = record(Mode::Insert, QString());
    EXPECT_TRUE(cmd(rec, "Gravar")->isEnabled());
}

TEST_P(EquipmentWindowsTest, TheDeletionIsAlwaysAskedAndRefusedWhileAnOccurrenceNamesTheItem)
{
    item(QStringLiteral("EQ-1"));
    // Confirmations are turned off, yet each Eliminar below still asks first.
    test::setConfirmations(db(), false);
    // This occurrence names EQ-1, so deleting the item is refused while it exists.
    test::RowBuilder(QStringLiteral("TOcorrencia"))
        .set(QStringLiteral("CodEquipamento"), "EQ-1")
        .set(QStringLiteral("CodCondominio"), "0031")
        .insert(db());
    EquipmentWindow* rec = record(Mode::Delete, QStringLiteral("EQ-1"));
    EXPECT_EQ(rec->windowTitle(), QStringLiteral("Eliminar equipamento"));
    EXPECT_FALSE(rec->nameBox()->isEnabled());

    // "Não" keeps it; "Sim" meets the occurrence.
    QStringList seen;
    test::answerMessageBoxes(&seen, {QStringLiteral("Não")});
    cmd(rec, "Eliminar")->trigger();
    EXPECT_EQ(seen, QStringList{QStringLiteral("Confirma eliminar equipamento?")});
    seen.clear();
    // The empty second answer only dismisses the refusal that follows "Sim".
    test::answerMessageBoxes(&seen, {QStringLiteral("Sim"), QString()});
    cmd(rec, "Eliminar")->trigger();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[1], QStringLiteral("Existem ocorrências com este equipamento associado!\n Não pode ser eliminada! !"));
    EXPECT_TRUE(EquipmentRecord::read(db(), QStringLiteral("EQ-1")));

    // With no occurrence left, the same window deletes the item and hides.
    db().exec(QStringLiteral("DELETE FROM TOcorrencia"));
    seen.clear();
    test::answerMessageBoxes(&seen, {QStringLiteral("Sim"), QString()});
    cmd(rec, "Eliminar")->trigger();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Confirma eliminar equipamento?"), QStringLiteral("Registo eliminado!")}));
    EXPECT_FALSE(EquipmentRecord::read(db(), QStringLiteral("EQ-1")));
    EXPECT_FALSE(rec->isVisible());
}

// Runs each test of the fixture on both engines.
LUMIRO_BOTH_ENGINES(EquipmentWindowsTest);
