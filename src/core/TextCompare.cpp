#include "TextCompare.h"

#include <unicode/ucol.h>
#include <unicode/uiter.h>

#include <algorithm>
#include <memory>
#include <string>
#include <stdexcept>

namespace lumiro::text {

namespace {

struct CollatorCloser {
    void operator()(UCollator* c) const { ucol_close(c); }
};

// One collator per thread: ICU collators must not be shared between threads.
UCollator* collator()
{
    thread_local std::unique_ptr<UCollator, CollatorCloser> c = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* raw = ucol_open("pt_PT", &status);
        if (U_FAILURE(status))
            throw std::runtime_error("the text collator is not available");
        // Secondary strength: accents count, case does not.
        ucol_setStrength(raw, UCOL_SECONDARY);
        return std::unique_ptr<UCollator, CollatorCloser>(raw);
    }();
    return c.get();
}

int toInt(UCollationResult r)
{
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

// LIKE works on whole characters: the case-folded text as code points.
std::u32string codePoints(const QString& s)
{
    const QList<uint> ucs4 = s.toCaseFolded().toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

bool likeFolded(const std::u32string& p, std::size_t pi, const std::u32string& t, std::size_t ti, char32_t escape)
{
    while (pi < p.size()) {
        const char32_t c = p[pi];
        if (escape != 0 && c == escape && pi + 1 < p.size()) {
            if (ti >= t.size() || t[ti] != p[pi + 1])
                return false;
            pi += 2;
            ++ti;
            continue;
        }
        if (c == U'%') {
            while (pi < p.size() && p[pi] == U'%')
                ++pi;
            if (pi == p.size())
                return true;
            for (std::size_t k = ti; k <= t.size(); ++k)
                if (likeFolded(p, pi, t, k, escape))
                    return true;
            return false;
        }
        if (ti >= t.size())
            return false;
        if (c != U'_' && c != t[ti])
            return false;
        ++pi;
        ++ti;
    }
    return ti == t.size();
}

// The collation weight of an ASCII digit or letter: digits before letters,
// each in its order, a letter's case not counted; -1 for any other byte.
// Such characters have one weight each and nothing else to tell them apart
// at this strength, so texts made only of them compare weight by weight.
struct PlainWeights {
    signed char of[256];
    constexpr PlainWeights() : of()
    {
        for (int c = 0; c < 256; ++c)
            of[c] = -1;
        for (int c = '0'; c <= '9'; ++c)
            of[c] = static_cast<signed char>(c - '0');
        for (int c = 'a'; c <= 'z'; ++c) {
            of[c] = static_cast<signed char>(10 + c - 'a');
            of[c - 'a' + 'A'] = static_cast<signed char>(10 + c - 'a');
        }
    }
};
constexpr PlainWeights kPlain;

// The comparison of two texts of ASCII digits and letters only, without the
// collator (codes, numbers, most keys); `known` false for any other text.
int comparePlain(std::string_view a, std::string_view b, bool& known)
{
    const std::size_t common = std::min(a.size(), b.size());
    int result = 0;
    std::size_t i = 0;
    for (; i < common; ++i) {
        const int x = kPlain.of[static_cast<unsigned char>(a[i])];
        const int y = kPlain.of[static_cast<unsigned char>(b[i])];
        if (x < 0 || y < 0) {
            known = false;
            return 0;
        }
        if (x != y) {
            result = x < y ? -1 : 1;
            break;
        }
    }
    // The rest must be plain too: a later character could weigh nothing.
    for (std::size_t j = i; j < a.size(); ++j)
        if (kPlain.of[static_cast<unsigned char>(a[j])] < 0) {
            known = false;
            return 0;
        }
    for (std::size_t j = i; j < b.size(); ++j)
        if (kPlain.of[static_cast<unsigned char>(b[j])] < 0) {
            known = false;
            return 0;
        }
    known = true;
    if (result != 0)
        return result;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace

int compare(std::string_view a, std::string_view b)
{
    // Identical texts are equal under any collation; the embedded engine
    // compares a column with one value row after row, mostly equal.
    if (a == b)
        return 0;
    bool known = false;
    const int plain = comparePlain(a, b, known);
    if (known)
        return plain;
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(collator(), a.data(), int32_t(a.size()),
                                                b.data(), int32_t(b.size()), &status);
    if (U_FAILURE(status))
        return a < b ? -1 : (a > b ? 1 : 0);
    return toInt(r);
}

int compare(const QString& a, const QString& b)
{
    return toInt(ucol_strcoll(collator(), reinterpret_cast<const UChar*>(a.utf16()), int32_t(a.size()),
                              reinterpret_cast<const UChar*>(b.utf16()), int32_t(b.size())));
}

bool equals(const QString& a, const QString& b)
{
    return compare(a, b) == 0;
}

bool like(const QString& pattern, const QString& text, QChar escape)
{
    const char32_t esc = escape.isNull() ? 0 : codePoints(QString(escape)).front();
    return likeFolded(codePoints(pattern), 0, codePoints(text), 0, esc);
}

std::int32_t collationVersion()
{
    UVersionInfo v{};
    ucol_getVersion(collator(), v);
    return std::int32_t((std::uint32_t(v[0]) << 24) | (std::uint32_t(v[1]) << 16) | (std::uint32_t(v[2]) << 8)
                        | std::uint32_t(v[3]));
}

} // namespace lumiro::text
