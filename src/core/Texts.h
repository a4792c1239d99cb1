#pragma once

#include <QString>

namespace lumiro {

// The numbered text table: Portuguese texts from 10002 (below 20000) and the
// same ids plus 10000 in Spanish. Callers cite the Portuguese id and add the session's
// language offset (0 or 10000).
//
// Code names a text by its constant in "core/TextIds.h", generated from the
// table (texto(txt::Sim), session.text(txt::Nome)), never by its number; a
// test checks that every constant the code names has both languages.
class TextTable {
public:
    // The program's table, loaded once from the resources.
    static const TextTable& instance();

    bool contains(int fullId) const;
    // The text of a full id (id + offset); a missing id gives "[id]" so that
    // a window never breaks on a missing text.
    QString get(int fullId) const;

private:
    TextTable();
    struct Data;
    const Data* data_;
};

constexpr int kSpanishOffset = 10000;

// Text `id` in the language of `languageOffset`.
QString texto(int id, int languageOffset = 0);

} // namespace lumiro
