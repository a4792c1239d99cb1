// The lists of the occurrence, intervention and equipment types opened by
// the shell's commands and driven offscreen on both engines: a type
// inserted trimmed, a repeated one refused when its register checks, the
// last row deleted.
#include "core/LookupRecord.h"
#include "core/ui/LookupWindow.h"
#include "core/ui/WindowRegistry.h"
#include "occurrences/Types.h"
#include "occurrences/ui/OccurrenceWindows.h"
#include "shell/ui/MainWindow.h"
#include "support/Fixtures.h"
#include "support/WidgetTest.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace lumiro;
using lumiro::test::answering;
using lumiro::test::cmd;
using lumiro::ui::RecordWindow;

namespace {

class TypeWindowsTest : public test::EngineTest {
protected:
    // Gives the user the rights to the three type lists and registers the occurrence windows in
    // the registry that the main window below opens them through.
    void seed() override
    {
        test::userAtWork(db(), session(), QStringLiteral("01"), QStringLiteral("Rui"), {"TipoOcorrencia", "TipoIntervencao", "TipoEquipamento"});
        occurrences::ui::registerWindows(registry_);
    }

    lumiro::ui::WindowRegistry registry_;
};

} // namespace

TEST_P(TypeWindowsTest, EachTypeListInsertsTrimmedAndRefusesARepeatedDescriptionWhenItChecks)
{
    const struct {
        const char* command;
        const records::Lookup& lookup;
        // The intervention types expect no warning on leaving the box, only the one on saving.
        int warningsOnLeave; // the repeated description, when the box is left
    } cases[] = {
        {"TiposOcorrencia", occurrences::tiposOcorrencia(), 1},
        {"TiposIntervencao", occurrences::tiposIntervencao(), 0},
        {"TiposEquipamento", occurrences::tiposEquipamento(), 1},
    };
    shell::ui::MainWindow main(session(), registry_);
    main.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        main.runCommand(QString::fromLatin1(c.command));
        // The shell command opened the list; the registry returns that open instance by the
        // lookup's list name.
        auto* list = qobject_cast<lumiro::ui::LookupListWindow*>(registry_.openInstance(c.lookup.listName));
        ASSERT_TRUE(list);
        test::activate(list);
        cmd(list, "Inserir")->trigger();
        auto* rec = qobject_cast<lumiro::ui::LookupWindow*>(list->record());
        ASSERT_TRUE(rec);
        test::activate(rec);
        EXPECT_EQ(rec->windowTitle(), QStringLiteral("Inserir tipo"));
        // The leading and trailing spaces are dropped on save, so the grid later shows "Fuga de
        // gás".
        rec->nameBox()->setText(QStringLiteral(" Fuga de gás "));
        rec->button(RecordWindow::Save)->click();
        rec->nameBox()->setText(QStringLiteral("Inundação"));
        rec->button(RecordWindow::Save)->click();
        // After each save the window stays open with the box emptied, ready for the next insert.
        EXPECT_TRUE(rec->nameBox()->text().isEmpty());

        // This differs from the stored description only in case, so the save below must still
        // refuse it.
        const QStringList onLeave
            = answering(c.warningsOnLeave, [&] { test::typeAndEnter(rec->nameBox(), QStringLiteral("FUGA DE GÁS")); });
        const QStringList onSave = answering(1, [&] { rec->button(RecordWindow::Save)->click(); });
        EXPECT_EQ(onSave, QStringList{QStringLiteral("Descrição já existente: não é permitido repetir!")});
        rec->close();
        // Lets the list take in the closed window's changes before its grid is read.
        test::settle();
        const QStringList stored{QStringLiteral("Fuga de gás"), QStringLiteral("Inundação")};
        QStringList shown;
        // Column 1 holds the description; both stored rows must appear once, in this order.
        for (int r = 0; r < list->grid()->rowCount(); ++r)
            shown << list->grid()->text(r, 1);
        EXPECT_EQ(shown, stored);

        // The last row deleted: the row above it is current.
        list->grid()->selectRow(1);
        cmd(list, "Eliminar")->trigger();
        // "Eliminar" opens a record window on the selected row; remove() performs the deletion.
        ASSERT_TRUE(list->record());
        list->record()->remove();
        test::settle();
        EXPECT_EQ(list->grid()->rowCount(), 1);
        EXPECT_EQ(list->grid()->currentRow(), 0);
        list->close();
        test::settle();
    }
}

LUMIRO_BOTH_ENGINES(TypeWindowsTest);
