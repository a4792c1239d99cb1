/*
 * Checks statements bound for the database for row, table or advisory locks and refuses those sent
 * while no LockStatements object is alive on the calling thread. Each LockStatements raises a
 * thread-local count for its lifetime and hands out the dialect's lock clauses.
 * refuseLockOutsideHolds lets statements through while that count is above zero; otherwise it asks
 * lockTakenBy, which splits the text the way PostgreSQL's lexer does and searches its words and,
 * recursively, its string constants. A refused statement goes first to the fault handler, set from
 * the LUMIRO_CHECK_HOLD_ORDER environment variable or by setHoldFaultHandler, and then throws;
 * detail::holdChecksOn follows whether a handler is set.
 */
#include "LockStatements.h"

#include "core/db/Database.h"

#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

namespace lumiro::db {

namespace {

// The lock statements open on this thread.
thread_local int openOnThread = 0;

// Guards the handler slot together with detail::holdCheckson's updates, so the two always change
// together.
std::mutex handlerMutex;

std::function<void(const QString&)>& handlerSlot()
{
    // Initialised once, on first call: the environment variable set to exactly 1 installs
    // abortOnHoldFault; any other value, or none, leaves the slot empty and the flag off.
    static std::function<void(const QString&)> slot = [] {
        std::function<void(const QString&)> h;
        if (qEnvironmentVariableIntValue("LUMIRO_CHECK_HOLD_ORDER") == 1)
            h = abortOnHoldFault;
        detail::holdChecksOn.store(bool(h), std::memory_order_relaxed);
        return h;
    }();
    return slot;
}

// The environment read before any statement is sent.
[[maybe_unused]] const bool environmentRead = [] {
    // Runs during this file's static initialisation and takes the mutex like every other access to
    // the slot.
    std::lock_guard lock(handlerMutex);
    handlerSlot();
    return true;
}();

// A statement read as the server's lexer reads it: its words (names and
// keywords, quoted names decoded, keywords in capitals), anything else as an
// empty word, and the contents of its string constants.
class Reader {
public:
    // The whole text is read at construction and words and constants are only read afterwards; s_
    // is a reference, so the text must outlive the reader.
    explicit Reader(const QString& sql)
        : s_(sql)
    {
        read();
    }
    QStringList words;
    QStringList constants;

private:
    static bool nameStart(QChar c) { return c.isLetter() || c == u'_' || c.unicode() >= 0x80; }
    static bool namePart(QChar c) { return nameStart(c) || c.isDigit() || c == u'$'; }
    QChar at(qsizetype i) const { return i < s_.size() ? s_[i] : QChar(); }

    // Every token keeps its place: punctuation, digits and constants are empty words, so lockIn
    // sees FOR UPDATE only when the two words are adjacent; a semicolon stays a word to mark where
    // a statement ends.
    void read()
    {
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            if (c.isSpace()) {
                ++i_;
            } else if (c == u'-' && at(i_ + 1) == u'-') {
                while (i_ < s_.size() && s_[i_] != u'\n')
                    ++i_;
            } else if (c == u'/' && at(i_ + 1) == u'*') {
                skipComment();
            } else if ((c == u'E' || c == u'e') && at(i_ + 1) == u'\'' && !afterName()) {
                // The E prefix counts only where no name character comes right before it; after a
                // digit, as in 1e'x', the letter is read as a word instead.
                ++i_;
                constants << quoted(u'\'', true);
                words << QString();
            } else if ((c == u'U' || c == u'u') && at(i_ + 1) == u'&' && (at(i_ + 2) == u'\'' || at(i_ + 2) == u'"')
                       && !afterName()) {
                // A U& quoted name becomes a word and a U& quoted text a constant, both with their
                // Unicode escapes decoded.
                i_ += 2;
                const bool name = s_[i_] == u'"';
                const QString raw = quoted(s_[i_], false);
                const QString decoded = unicodeEscapes(raw, escapeAfter());
                if (name) {
                    words << decoded.toUpper();
                } else {
                    constants << decoded;
                    words << QString();
                }
            } else if (c == u'\'') {
                constants << quoted(u'\'', false);
                words << QString();
            } else if (c == u'"') {
                // Quoted names are upper-cased like plain ones, so "pg_advisory_lock" and
                // pg_advisory_lock both read PG_ADVISORY_LOCK.
                words << quoted(u'"', false).toUpper();
            } else if (c == u'$' && !afterName() && dollarQuote()) {
                // The dollar-quoted body has gone to constants; a dollar sign that opens none, as
                // in $1, falls to the last branch as an empty word.
                words << QString();
            } else if (nameStart(c)) {
                const qsizetype from = i_;
                while (i_ < s_.size() && namePart(s_[i_]))
                    ++i_;
                words << s_.mid(from, i_ - from).toUpper();
            } else {
                words << (c == u';' ? QStringLiteral(";") : QString());
                ++i_;
            }
        }
    }

    static int digitOf(QChar c)
    {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return u - u'0';
        if (u >= u'a' && u <= u'f')
            return u - u'a' + 10;
        if (u >= u'A' && u <= u'F')
            return u - u'A' + 10;
        // 99 is above every base used, so a non-digit ends any number.
        return 99;
    }

    bool afterName() const { return i_ > 0 && namePart(s_[i_ - 1]); }

    // A comment, nested ones within it.
    void skipComment()
    {
        int depth = 0;
        while (i_ < s_.size()) {
            if (s_[i_] == u'/' && at(i_ + 1) == u'*') {
                ++depth;
                i_ += 2;
            } else if (s_[i_] == u'*' && at(i_ + 1) == u'/') {
                i_ += 2;
                if (--depth == 0)
                    return;
            } else {
                ++i_;
            }
        }
    }

    // A text between `quote`s from i_ (at the opening one); a doubled quote
    // is one, and with `escapes` a backslash takes the next character.
    QString quoted(QChar quote, bool escapes)
    {
        QString out;
        ++i_;
        // A doubled quote stands for one: 'it''s' gives it's. An unclosed quote takes the rest of
        // the text.
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            if (escapes && c == u'\\' && i_ + 1 < s_.size()) {
                // With escapes on, a backslash-quote goes to backslashEscape and does not close
                // the constant.
                i_ = backslashEscape(out, i_ + 1);
                continue;
            }
            if (c == quote) {
                if (at(i_ + 1) == quote) {
                    out += quote;
                    i_ += 2;
                    continue;
                }
                ++i_;
                return out;
            }
            out += c;
            ++i_;
        }
        return out;
    }

    // The character a backslash escape of an E'' constant stands for,
    // from the character after the backslash; where the escape ends.
    qsizetype backslashEscape(QString& out, qsizetype j) const
    {
        const QChar c = s_[j];
        // Up to `most` digits of `base` from `from`, as one character.
        const auto number = [&](qsizetype from, int base, int most) {
            // Digits are read while they fit the base and the count; when none fit, nothing is
            // added and k stays at from, so the next character is read as plain text.
            qsizetype k = from;
            while (k < s_.size() && k - from < most && digitOf(s_[k]) < base)
                ++k;
            if (k > from) {
                const uint code = QStringView(s_).mid(from, k - from).toUInt(nullptr, base);
                out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
            }
            return k;
        };
        switch (c.unicode()) {
        case 'b': out += u'\b'; return j + 1;
        case 'f': out += u'\f'; return j + 1;
        case 'n': out += u'\n'; return j + 1;
        case 'r': out += u'\r'; return j + 1;
        case 't': out += u'\t'; return j + 1;
        case 'x': return number(j + 1, 16, 2);
        case 'u': return number(j + 1, 16, 4);
        case 'U': return number(j + 1, 16, 8);
        default: break;
        }
        // Octal starts at the digit itself: \101 gives code 1·64 + 0·8 + 1 = 65.
        if (c >= u'0' && c <= u'7')
            return number(j, 8, 3);
        // Any other escaped character stands for itself, a quote included.
        out += c;
        return j + 1;
    }

    // The escape character named by a UESCAPE after a U& constant or name
    // (comments and blanks between): a backslash without one.
    QChar escapeAfter()
    {
        qsizetype k = i_;
        const auto blanks = [&] {
            for (;;) {
                while (k < s_.size() && s_[k].isSpace())
                    ++k;
                if (s_.mid(k, 2) == QLatin1String("--")) {
                    while (k < s_.size() && s_[k] != u'\n')
                        ++k;
                } else if (s_.mid(k, 2) == QLatin1String("/*")) {
                    // skipComment works on i_, so i_ is moved to the comment and put back; the
                    // UESCAPE clause itself stays unread and is later read as a word and a
                    // constant.
                    const qsizetype save = i_;
                    i_ = k;
                    skipComment();
                    k = i_;
                    i_ = save;
                } else {
                    return;
                }
            }
        };
        blanks();
        if (s_.mid(k, 7).compare(QLatin1String("UESCAPE"), Qt::CaseInsensitive) != 0)
            return u'\\';
        k += 7;
        blanks();
        // Only a one-character constant names the escape; anything else keeps the backslash.
        if (at(k) == u'\'' && at(k + 2) == u'\'')
            return at(k + 1);
        return u'\\';
    }

    // The U& escapes (\XXXX, \+XXXXXX, a doubled escape character) decoded.
    static QString unicodeEscapes(const QString& raw, QChar escape)
    {
        QString out;
        for (qsizetype k = 0; k < raw.size(); ++k) {
            if (raw[k] != escape || k + 1 >= raw.size()) {
                out += raw[k];
                continue;
            }
            // A doubled escape character is one: with ! as escape, !! gives !.
            if (raw[k + 1] == escape) {
                out += escape;
                ++k;
                continue;
            }
            // \0041 takes four hex digits and \+000041 six; both give code 0x41.
            const bool wide = raw[k + 1] == u'+';
            const qsizetype from = k + (wide ? 2 : 1);
            bool ok = false;
            const uint code = QStringView(raw).mid(from, wide ? 6 : 4).toUInt(&ok, 16);
            // Digits that do not parse leave the escape character as plain text.
            if (!ok) {
                out += raw[k];
                continue;
            }
            out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
            k = from + (wide ? 6 : 4) - 1;
        }
        return out;
    }

    // A dollar-quoted constant from i_ ($tag$ ... $tag$); false when the
    // dollar sign opens none.
    bool dollarQuote()
    {
        qsizetype k = i_ + 1;
        // $$ has an empty tag; otherwise the tag starts like a name and ends at the next dollar
        // sign, as in $fn$.
        if (k < s_.size() && s_[k] != u'$') {
            if (!nameStart(s_[k]))
                return false;
            while (k < s_.size() && namePart(s_[k]) && s_[k] != u'$')
                ++k;
            if (at(k) != u'$')
                return false;
        }
        const QString tag = s_.mid(i_, k - i_ + 1);
        const qsizetype body = k + 1;
        // The body runs to the next copy of the same tag, or to the end of the text when there is
        // none.
        const qsizetype end = s_.indexOf(tag, body);
        constants << s_.mid(body, end < 0 ? -1 : end - body);
        i_ = end < 0 ? s_.size() : end + tag.size();
        return true;
    }

    const QString& s_;
    qsizetype i_ = 0;
};

// Gives the first lock the text takes, from its words and then from the texts of its constants,
// four levels down: in DO $$ BEGIN PERFORM pg_advisory_lock(1); END $$ the dollar body is a
// constant whose words give pg_advisory_lock. Any constant whose text reads as a lock counts the
// same way; empty means none was found.
QString lockIn(const QString& sql, int depth)
{
    const Reader r(sql);
    const QStringList& w = r.words;
    const auto word = [&w](qsizetype i) { return i < w.size() ? w[i] : QString(); };
    bool statementStart = true;
    for (qsizetype i = 0; i < w.size(); ++i) {
        const QString& x = w[i];
        if (x == QLatin1String("FOR")) {
            if (word(i + 1) == QLatin1String("UPDATE"))
                return QStringLiteral("FOR UPDATE");
            if (word(i + 1) == QLatin1String("SHARE"))
                return QStringLiteral("FOR SHARE");
            if (word(i + 1) == QLatin1String("KEY") && word(i + 2) == QLatin1String("SHARE"))
                return QStringLiteral("FOR KEY SHARE");
            if (word(i + 1) == QLatin1String("NO") && word(i + 2) == QLatin1String("KEY")
                && word(i + 3) == QLatin1String("UPDATE"))
                return QStringLiteral("FOR NO KEY UPDATE");
        }
        // LOCK counts at a statement's start, or anywhere when TABLE follows it.
        if (x == QLatin1String("LOCK") && (statementStart || word(i + 1) == QLatin1String("TABLE")))
            return QStringLiteral("LOCK TABLE");
        // Advisory lock functions are found by name: any word that begins PG_ and contains
        // ADVISORY, given back in lower case.
        if (x.startsWith(QLatin1String("PG_")) && x.contains(QLatin1String("ADVISORY")))
            return x.toLower();
        // A statement starts the text, follows another, or opens a
        // block's body or branch.
        static const QStringList starts{QStringLiteral(";"), QStringLiteral("BEGIN"), QStringLiteral("THEN"),
                                        QStringLiteral("ELSE"), QStringLiteral("LOOP")};
        // After any word outside this list the next word does not start a statement.
        statementStart = starts.contains(x);
    }
    // The texts of its constants, as a function's body or a block it runs.
    if (depth < 4)
        for (const QString& c : r.constants)
            if (const QString found = lockIn(c, depth + 1); !found.isEmpty())
                return found;
    return {};
}

} // namespace

LockStatements::LockStatements(const Database& db, Key)
    : dialect_(db.dialect())
{
    // The count is per thread, so a LockStatements must end on the thread that made it; nested
    // ones add up.
    ++openOnThread;
}

LockStatements::~LockStatements()
{
    --openOnThread;
}

// Each clause comes from the dialect taken from the database at construction.
QString LockStatements::forUpdate() const { return dialect_.forUpdate(); }
QString LockStatements::forKeyShare() const { return dialect_.forKeyShare(); }
QString LockStatements::forNoKeyUpdate() const { return dialect_.forNoKeyUpdate(); }
QString LockStatements::turnStatement() const { return dialect_.turnStatement(); }
QString LockStatements::schemaWorkStatement() const { return dialect_.schemaWorkStatement(); }

void setHoldFaultHandler(std::function<void(const QString& fault)> handler)
{
    std::lock_guard lock(handlerMutex);
    handlerSlot() = std::move(handler);
    // An empty handler turns the flag off.
    detail::holdChecksOn.store(bool(handlerSlot()), std::memory_order_relaxed);
}

std::function<void(const QString& fault)> holdFaultHandler()
{
    // Returned by value, so callers run the handler after the mutex is released, and a handler may
    // call setHoldFaultHandler itself.
    std::lock_guard lock(handlerMutex);
    return handlerSlot();
}

void abortOnHoldFault(const QString& fault)
{
    std::fprintf(stderr, "%s\n", fault.toLocal8Bit().constData());
    // Flushed because std::abort does not flush output streams.
    std::fflush(stderr);
    std::abort();
}

QString lockTakenBy(const QString& sql)
{
    return lockIn(sql, 0);
}

namespace detail {

void refuseLockOutsideHolds(const QString& sql)
{
    // Any LockStatements alive on this thread lets every statement through unchecked.
    if (openOnThread > 0)
        return;
    const QString lock = lockTakenBy(sql);
    if (lock.isEmpty())
        return;
    const QString fault =
        QStringLiteral("a statement takes a lock (%1) outside the held-rows functions: %2").arg(lock, sql.simplified());
    // The handler runs first and may end the program; if it returns, or there is none, the
    // statement is refused with std::logic_error.
    if (const auto h = holdFaultHandler())
        h(fault);
    throw std::logic_error(fault.toStdString());
}

} // namespace detail

} // namespace lumiro::db
