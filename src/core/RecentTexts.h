#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace lumiro {

// The texts last made for some keys, one slot per key's hash, for one
// thread (each user keeps its own thread_local one): listings write the same
// dates and amounts row after row, and a text made once and shared is one
// allocation less to make and to free.
template <std::size_t Slots>
class RecentTexts {
public:
    template <typename Make>
    const QString& text(std::int64_t key, Make make)
    {
        Slot& slot = slots_[std::size_t((std::uint64_t(key) * 0x9E3779B97F4A7C15ull) >> 54) % Slots];
        if (!slot.used || slot.key != key) {
            slot.text = make();
            slot.key = key;
            slot.used = true;
        }
        return slot.text;
    }

private:
    struct Slot {
        std::int64_t key = 0;
        bool used = false;
        QString text;
    };
    std::array<Slot, Slots> slots_{};
};

} // namespace lumiro
