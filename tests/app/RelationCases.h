#pragma once

// How the relation tests drive each declared relation through the
// program's own writers: the rows of each named kind (made, and deleted
// through the program), and for each relation the writer that stores a row
// naming one. Each subsystem's cases live in a RelationCases*.cpp of their
// own and register themselves here.
#include "core/Session.h"
#include "core/db/Database.h"

#include <QString>

#include <functional>
#include <vector>

namespace lumiro::test::relations {

// The rows of a named kind, by the table they live in.
struct KindCase {
    QString table; // "TPagador"
    // A new row of the kind for round `n` (each call a row of its own); its key.
    std::function<db::Value(Session&, int n)> make;
    // Its deletion through the program; the answer (support/RaceTable.h).
    std::function<QString(Session&, const db::Value& key)> remove;
    // Whether the key is a code the user types (a user's, an item's): a
    // write may name it in another case, as data of older versions do, and
    // names the same row.
    bool typedCode = false;
};

// The writer of one relation.
struct RelationCase {
    QString table;  // "TFraccao"
    QString column; // "CodProprietario"
    QString writer; // one of the writers the declaration names
    // The rows the write needs in round `n`, made before the named row
    // (a condominium, the fraction the write alters).
    std::function<void(Session&, int n)> given{};
    // The write of a row naming `named` (an insert or a change), through the
    // writer; its answer (support/RaceTable.h).
    std::function<QString(Session&, int n, const db::Value& named)> write;
    // The named kind's table, where the column names rows of more than one
    // kind (an occurrence's reporter: a payer or a contact); empty: the
    // relation's one kind.
    QString names{};
};

std::vector<KindCase>& kindCases();
std::vector<RelationCase>& relationCases();
// The value cases of uniqueness: two writers storing the same value.
struct UniqueCase {
    QString table;
    QString columns; // joined by ","
    QString writer;  // one of the writers the declaration names
    // The rows a round needs.
    std::function<void(Session&, int n)> given{};
    // A write storing the value of round `n` as its own row; `second` tells
    // the two writers apart (another code or key, the same unique value).
    std::function<QString(Session&, int n, bool second)> write;
    // How many rows hold round `n`'s value.
    std::function<int(db::Database&, int n)> stored;
};
std::vector<UniqueCase>& uniqueCases();

// Registers a subsystem's cases (a static object in its file).
struct Register {
    Register(std::vector<KindCase> kinds, std::vector<RelationCase> cases, std::vector<UniqueCase> uniques = {});
};

} // namespace lumiro::test::relations
