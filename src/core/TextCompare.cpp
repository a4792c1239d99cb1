#include "TextCompare.h"

#include <unicode/ucol.h>
#include <unicode/uiter.h>

#include <memory>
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

// Case folding for LIKE, consistent with the collator's case rule.
QString fold(const QString& s)
{
    return s.toCaseFolded();
}

bool likeFolded(const QString& p, int pi, const QString& t, int ti, QChar escape)
{
    while (pi < p.size()) {
        const QChar c = p.at(pi);
        if (!escape.isNull() && c == escape && pi + 1 < p.size()) {
            if (ti >= t.size() || t.at(ti) != p.at(pi + 1))
                return false;
            pi += 2;
            ++ti;
            continue;
        }
        if (c == QLatin1Char('%')) {
            while (pi < p.size() && p.at(pi) == QLatin1Char('%'))
                ++pi;
            if (pi == p.size())
                return true;
            for (int k = ti; k <= t.size(); ++k)
                if (likeFolded(p, pi, t, k, escape))
                    return true;
            return false;
        }
        if (ti >= t.size())
            return false;
        if (c != QLatin1Char('_') && c != t.at(ti))
            return false;
        ++pi;
        ++ti;
    }
    return ti == t.size();
}

} // namespace

int compare(std::string_view a, std::string_view b)
{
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
    return likeFolded(fold(pattern), 0, fold(text), 0, escape.isNull() ? QChar() : fold(QString(escape)).at(0));
}

} // namespace lumiro::text
