#pragma once

#include <stdexcept>
#include <utility>

namespace lumiro {

// What the text of a box reads as: the value it stands for, or the refusal
// the box shows (a text id: txt::ValorInvalido, txt::DataInvalida ...).
//
// A record's check of a box and its save read the box through the same
// function (core/Validators.h, core/MaskedText.h, core/Dates.h), so that a
// text the check accepts is stored as the value the check saw, and a text it
// refuses is never stored at all: value() of a refusal throws instead of
// standing in a 0 or an empty value.
template <typename T>
class Reading {
public:
    Reading(T value) : value_(std::move(value)) {} // NOLINT: a value reads as itself
    static Reading refused(int textId)
    {
        Reading r;
        r.refusal_ = textId;
        return r;
    }

    bool ok() const { return refusal_ == 0; }
    explicit operator bool() const { return ok(); }
    // The text id of the refusal; 0 when the text was read.
    int refusal() const { return refusal_; }
    const T& value() const
    {
        if (!ok())
            throw std::logic_error("a refused box was read as a value");
        return value_;
    }

private:
    Reading() = default;
    T value_{};
    int refusal_ = 0;
};

} // namespace lumiro
