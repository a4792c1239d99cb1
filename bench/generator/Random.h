#pragma once

#include <cstdint>

namespace lumiro::bench {

// A small random generator whose sequence depends only on its seed, on every
// platform and standard library (unlike the standard distributions).
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    // Another stream, fixed by this seed and a number (a condominium, say).
    static Random derived(std::uint64_t seed, std::uint64_t stream)
    {
        Random r(seed ^ (stream * 0x9E3779B97F4A7C15ULL));
        r.next();
        return r;
    }

    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A whole number in [lo, hi].
    std::int64_t between(std::int64_t lo, std::int64_t hi)
    {
        const auto span = std::uint64_t(hi - lo) + 1;
        return lo + std::int64_t(next() % span);
    }
    // True with the given chance in percent.
    bool percent(int chance) { return between(0, 99) < chance; }
    template <typename T, std::size_t N>
    const T& pick(const T (&items)[N]) { return items[std::size_t(between(0, std::int64_t(N) - 1))]; }

private:
    std::uint64_t state_;
};

} // namespace lumiro::bench
