/*
 * Tests the parser of the cheque reader's line, which takes a bank code, an account and a cheque
 * number from fixed positions. A table of single-character variants checks parseChequeLine
 * together with chequeLineUnread, which flags a line whose cheque must be passed again. Twenty
 * thousand random edits of the reference line check that the parser accepts exactly the lines that
 * the positional rule in meetsTheRule accepts. A database test, run on both engines, then looks up
 * the bank's short name by its code.
 */
#include "receivables/ChequeLine.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <random>

using namespace lumiro;
using namespace lumiro::receivables;

namespace {

// By the checks below, the bank code sits at 0–3, '<' at 8, the account at 10–20, '+' at 21, the
// cheque number at 23–32, '>' at 33 and '+' at 37.
const QString kLine = QStringLiteral("00180000<040211355012+00000987123>000+");

// The rule written out by position, to hold the fuzzed lines against.
bool meetsTheRule(const QString& t)
{
    // At least 38 characters are needed; anything typed after position 37 is ignored.
    if (t.size() < 38 || t[8] != QLatin1Char('<') || t[21] != QLatin1Char('+') || t[33] != QLatin1Char('>')
        || t[37] != QLatin1Char('+'))
        return false;
    // Positions 4–7, 9, 22 and 34–36 are not checked. The ASCII test is needed because
    // QChar::isDigit also accepts digits from other scripts.
    for (int i : {0, 1, 2, 3, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32})
        if (!t[i].isDigit() || t[i].unicode() > 127)
            return false;
    return true;
}

} // namespace

TEST(ChequeLineTest, TheLinesReadAndRefused)
{
    struct Case {
        const char* what;
        QString text;
        std::optional<ChequeLine> read;
        bool unread = false; // the cheque is passed again
    };
    // Each variant changes one character of the reference line, so a refusal can only come from
    // that position.
    QString letter = kLine;
    letter[15] = QLatin1Char('A');
    QString bankLetter = kLine;
    bankLetter[2] = QLatin1Char('x');
    QString noMark = kLine;
    noMark[33] = QLatin1Char('+');
    // A control character would go on into the receipt and the movement.
    QString control = kLine;
    control[27] = QChar(0x1b);
    QString chequeLetter = kLine;
    chequeLetter[32] = QLatin1Char('A');
    // unread is true only for a bad character in the cheque number of a whole line, or for a '?'
    // from the reader; other refusals are lines still incomplete or wrong elsewhere.
    const Case cases[] = {
        {"a line", kLine, ChequeLine{QStringLiteral("0018"), QStringLiteral("40211355012"), QStringLiteral("0000987123")}},
        {"with more typed after it", kLine + QStringLiteral("12"),
         ChequeLine{QStringLiteral("0018"), QStringLiteral("40211355012"), QStringLiteral("0000987123")}},
        {"its first 37 characters", kLine.left(37), std::nullopt},
        {"a letter in the account", letter, std::nullopt},
        {"a letter in the bank code", bankLetter, std::nullopt},
        {"a mark missing", noMark, std::nullopt},
        {"empty", QString(), std::nullopt},
        {"an unread character", QStringLiteral("0018?000<"), std::nullopt, true},
        {"a control character in the cheque number", control, std::nullopt, true},
        {"a letter in the cheque number", chequeLetter, std::nullopt, true},
        // Still being typed: the cheque number is looked at once the line is whole.
        {"a control character before the last mark", control.left(37), std::nullopt},
    };
    // Both functions run on every text, so a line can be refused without being marked as unread.
    for (const Case& c : cases) {
        EXPECT_EQ(parseChequeLine(c.text), c.read) << c.what;
        EXPECT_EQ(chequeLineUnread(c.text), c.unread) << c.what;
    }
}

TEST(ChequeLineTest, MutatedLinesNeverCrashAndReadOnlyWhenTheyMeetTheRule)
{
    // A fixed seed makes every mutated line reproducible when a run fails.
    std::mt19937 random(20241215);
    const QString alphabet = QStringLiteral("0123456789<>+?aZ é");
    int read = 0;
    for (int run = 0; run < 20000; ++run) {
        QString t = kLine;
        // Each line gets one to four edits.
        const int edits = int(random() % 4) + 1;
        for (int e = 0; e < edits; ++e) {
            // pos may equal t.size(), so an insert can append at the end; a replace or remove at
            // that position does nothing.
            const int pos = int(random() % std::uint32_t(t.size() + 1));
            // The alphabet mixes digits, the three marks, the reader's '?', letters, a space and a
            // non-ASCII letter, so every branch of the rule is exercised.
            const QChar c = alphabet[int(random() % std::uint32_t(alphabet.size()))];
            switch (random() % 3) {
            case 0:
                if (pos < t.size())
                    t[pos] = c;
                break;
            case 1:
                t.insert(pos, c);
                break;
            default:
                if (pos < t.size())
                    t.remove(pos, 1);
            }
        }
        const std::optional<ChequeLine> line = parseChequeLine(t);
        // The first disagreement stops the run and prints the offending line.
        ASSERT_EQ(line.has_value(), meetsTheRule(t)) << t.toStdString();
        if (line) {
            ++read;
            // Accepted fields must be the exact slices at the rule's positions.
            EXPECT_EQ(line->banco, t.mid(0, 4));
            EXPECT_EQ(line->conta, t.mid(10, 11));
            EXPECT_EQ(line->cheque, t.mid(23, 10));
        }
    }
    // Both sides of the rule were met.
    EXPECT_GT(read, 0);
}

class ChequeBankTest : public test::EngineTest {};

TEST_P(ChequeBankTest, TheBankIsNamedByItsCodeOrLeftEmpty)
{
    // Both codes are deleted first, so rows already in the seed cannot clash with the insert or
    // make 9999 known.
    db().exec(QStringLiteral("DELETE FROM TBancos WHERE Codigo IN (?, ?)"), {QStringLiteral("0018"), QStringLiteral("9999")});
    db().exec(QStringLiteral("INSERT INTO TBancos (Codigo, Banco, Sigla) VALUES (?, ?, ?)"),
              {QStringLiteral("0018"), QStringLiteral("Banco Teste"), QStringLiteral("BTST")});
    EXPECT_EQ(siglaBanco(db(), parseChequeLine(kLine)->banco), QStringLiteral("BTST"));
    QString unknown = kLine;
    unknown.replace(0, 4, QStringLiteral("9999"));
    const std::optional<ChequeLine> line = parseChequeLine(unknown);
    ASSERT_TRUE(line);
    // An unknown bank code still parses and gives an empty short name.
    EXPECT_EQ(siglaBanco(db(), line->banco), QString());
    EXPECT_EQ(line->conta, QStringLiteral("40211355012"));
    // A code is a value, never SQL.
    EXPECT_EQ(siglaBanco(db(), QStringLiteral("' OR 1=1 --")), QString());
}

LUMIRO_BOTH_ENGINES(ChequeBankTest);
