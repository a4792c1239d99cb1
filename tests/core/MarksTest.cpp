/*
 * Tests lumiro::marks, which sets, clears and inverts row marks for a grid. apply() changes a
 * vector of booleans for one command over an inclusive row range, or over the whole grid,
 * optionally with rows locked against marking. KeyMarks keeps marks by row key, so a whole-grid
 * command also covers rows not read yet. The two helpers translate between "X."-strings and mark
 * vectors so each case reads as a before and after picture.
 */
#include "core/Marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using lumiro::marks::Command;

namespace {

// "X.X.." <-> marks.
std::vector<bool> rows(const std::string& s)
{
    std::vector<bool> out;
    for (char c : s)
        out.push_back(c == 'X');
    return out;
}

std::string marksText(const std::vector<bool>& marks)
{
    std::string out;
    for (bool m : marks)
        out += m ? 'X' : '.';
    return out;
}

} // namespace

TEST(Marks, RangeAndWholeGridCommands)
{
    struct Case {
        const char* before;
        Command command;
        int from;
        int to;
        const char* after;
    };
    // Ranges are inclusive and may run either way. Whole-grid commands ignore from and to. An
    // empty grid stays empty.
    const Case cases[] = {
        {"......", Command::Selecionar, 4, 1, ".XXXX."},        // dragged upwards
        {"......", Command::Selecionar, 1, 4, ".XXXX."},
        {"XXXXXX", Command::LimparSeleccao, 2, 2, "XX.XXX"},
        {"X.X.X.", Command::InverterSeleccao, 0, 3, ".X.XX."},
        {"......", Command::Selecionar, -3, 99, "XXXXXX"},      // ends clamped to the rows
        {"X.X...", Command::SelecionarTudo, 0, 0, "XXXXXX"},
        {"X.X...", Command::LimparTudo, 5, 5, "......"},
        {"X.X...", Command::InverterTudo, 1, 1, ".X.XXX"},
        {"", Command::InverterTudo, 0, 0, ""},
    };
    for (const Case& c : cases) {
        std::vector<bool> marks = rows(c.before);
        lumiro::marks::apply(marks, c.command, c.from, c.to);
        EXPECT_EQ(marksText(marks), c.after) << c.before << " command " << int(c.command);
    }
}

TEST(Marks, LockedRowsAreNeverMarked)
{
    struct Case {
        Command command;
        int from;
        int to;
        const char* after;
    };
    // Row 1 and 3 are locked; rows 0 and 3 start marked (a locked row may
    // hold a mark set before it was locked: clearing commands clear it).
    const Case cases[] = {
        {Command::SelecionarTudo, 0, 0, "X.X.X"},
        {Command::InverterTudo, 0, 0, "..X.X"},
        {Command::Selecionar, 0, 2, "X.XX."},
        {Command::InverterSeleccao, 1, 3, "X.X.."},
        {Command::LimparTudo, 0, 0, "....."},
    };
    const std::vector<bool> locked{false, true, false, true, false};
    // Worked case: Selecionar over 0..2 gives "X.XX.". Locked row 1 stays blank and row 3 keeps
    // its mark because it is outside the range. Inside the range or under a whole-grid command, a
    // locked row always ends unmarked.
    for (const Case& c : cases) {
        std::vector<bool> marks = rows("X..X.");
        lumiro::marks::apply(marks, c.command, c.from, c.to, locked);
        EXPECT_EQ(marksText(marks), c.after) << "command " << int(c.command);
    }
}

TEST(Marks, MarksKeptByKeyCoverTheRowsNotReadYet)
{
    using lumiro::marks::KeyMarks;
    // Five rows read ("a" to "e"); "z" stands for a row of the list not read
    // yet. The range, when a command takes one, is "b" to "d".
    const QStringList read{"a", "b", "c", "d", "e"};
    const QStringList range{"b", "c", "d"};
    const auto shown = [&](const KeyMarks& m) {
        std::string out;
        for (const QString& k : read + QStringList{"z"})
            out += m.marked(k) ? 'X' : '.';
        return out;
    };
    struct Case {
        std::vector<Command> commands;
        const char* after; // "abcde" then "z"
    };
    // Whole-grid commands reach the unread "z", range commands do not. So after SelecionarTudo
    // then LimparSeleccao, "z" is still marked, and two InverterSeleccao calls cancel out.
    const Case cases[] = {
        {{Command::Selecionar}, ".XXX.."},
        {{Command::SelecionarTudo}, "XXXXXX"},
        {{Command::SelecionarTudo, Command::LimparSeleccao}, "X...XX"},
        {{Command::SelecionarTudo, Command::LimparSeleccao, Command::InverterTudo}, ".XXX.."},
        {{Command::Selecionar, Command::InverterTudo}, "X...XX"},
        {{Command::SelecionarTudo, Command::InverterSeleccao, Command::LimparTudo}, "......"},
        {{Command::InverterSeleccao, Command::InverterSeleccao}, "......"},
    };
    for (const Case& c : cases) {
        KeyMarks m;
        std::string trace;
        for (Command command : c.commands) {
            m.apply(command, range);
            trace += std::to_string(int(command)) + " ";
        }
        EXPECT_EQ(shown(m), c.after) << "commands " << trace;
    }

    KeyMarks m;
    EXPECT_TRUE(m.none());
    m.setMarked(QStringLiteral("c"), true);
    // Marking the same key twice is the same as marking it once.
    m.setMarked(QStringLiteral("c"), true);
    EXPECT_EQ(shown(m), "..X...");
    m.apply(Command::InverterTudo);
    // After the inversion every row counts as marked except the stored exception, "c".
    EXPECT_TRUE(m.everyRow());
    EXPECT_EQ(m.exceptions(), QSet<QString>{QStringLiteral("c")}) << "the unmarked row, all others marked";
    m.clear();
    EXPECT_TRUE(m.none());
}
