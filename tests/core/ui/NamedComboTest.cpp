#include "core/ui/FormBoxes.h"
#include "core/ui/NamedCombo.h"
#include "support/WidgetTest.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace lumiro;

TEST(NamedCombo, KeepsTheKeyOfTheRowChosenAmongRowsOfOneName)
{
    QWidget window;
    auto* combo = new ui::NamedCombo;
    auto* next = new QLineEdit;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(combo);
    layout->addWidget(next);
    window.show();
    QApplication::setActiveWindow(&window);
    const ui::NamedCombo::Rows rows{{7, QStringLiteral("Ana Lima")}, {3, QStringLiteral("Rui Sá")},
                                    {9, QStringLiteral("Rui Sá")}};
    combo->setRows(rows);
    const auto leave = [&] {
        combo->setFocus();
        next->setFocus();
    };

    // The second of two alike, chosen from the list or by a picker, stays
    // chosen when the box is left and when its list is refilled.
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    EXPECT_EQ(combo->key(), 9);
    leave();
    EXPECT_EQ(combo->key(), 9);
    combo->setChoice(3, QStringLiteral("Rui Sá"));
    combo->setChoice(9, QStringLiteral("Rui Sá"));
    combo->setRows(rows);
    leave();
    EXPECT_EQ(combo->key(), 9);
    EXPECT_EQ(combo->name(), QStringLiteral("Rui Sá"));

    // Another name typed: the first row of that name once the box is left;
    // a name of no row holds no key.
    combo->setFocus();
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, QStringLiteral("Ana Lima"));
    EXPECT_EQ(combo->key(), 0);
    leave();
    EXPECT_EQ(combo->key(), 7);
    combo->setEditText(QStringLiteral("Ninguém"));
    leave();
    EXPECT_EQ(combo->key(), 0);
    combo->setChoice(0, QString());
    EXPECT_EQ(combo->key(), 0);
    EXPECT_TRUE(combo->name().isEmpty());
}

// A form's key and name bound to the combo: shown as that choice, read back
// as the row chosen, and as no key while the text is no row's name.
TEST(NamedCombo, BoundToAFormsKeyAndName)
{
    struct Form {
        std::int64_t cod = 0;
        QString nome;
    };
    ui::NamedCombo combo;
    combo.setRows({{3, QStringLiteral("Rui Sá")}, {9, QStringLiteral("Rui Sá")}});
    ui::FormBoxes<Form> boxes;
    EXPECT_EQ(boxes.keyed(&combo, &Form::cod, &Form::nome), &combo);

    boxes.write(Form{9, QStringLiteral("Rui Sá")});
    EXPECT_EQ(combo.currentIndex(), 1);
    Form read = boxes.read();
    EXPECT_EQ(read.cod, 9);
    EXPECT_EQ(read.nome, QStringLiteral("Rui Sá"));

    combo.setCurrentIndex(0);
    emit combo.activated(0);
    EXPECT_EQ(boxes.read().cod, 3);

    combo.setEditText(QStringLiteral("Rui"));
    read = boxes.read(Form{5, QString()});
    EXPECT_EQ(read.cod, 0);
    EXPECT_EQ(read.nome, QStringLiteral("Rui"));

    // A name without a row (a row gone) is shown as it stands.
    boxes.write(Form{0, QStringLiteral("Antigo")});
    EXPECT_EQ(combo.currentText(), QStringLiteral("Antigo"));
    EXPECT_EQ(boxes.read().cod, 0);
}
