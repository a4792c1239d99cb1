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
