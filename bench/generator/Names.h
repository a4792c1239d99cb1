#pragma once

#include "Random.h"

#include <QString>

namespace lumiro::bench::names {

// Realistic Portuguese values for the generated database.
QString person(Random& r, bool* female = nullptr);     // "Maria do Carmo Sousa Ferreira"
QString formOfAddress(Random& r, bool female);         // "Sr.", "Dra."...
QString street(Random& r);                             // "Rua de Santa Catarina"
QString town(Random& r, QString* postalCode);          // "Porto", "4000-447"
QString address(Random& r);                            // street, number, floor, postal code and town
QString phone(Random& r);                              // "912 345 678"
QString company(Random& r, const QString& trade);      // "Limpezas Moreira & Filhos, Lda."
QString email(const QString& name, Random& r);
// A valid Portuguese tax number starting with `first` (1-2 people, 5 firms).
QString taxNumber(Random& r, int first);
QString nib(Random& r);                                // 21 digits

// Headings of expenses with the trade of their usual supplier and a typical
// monthly amount range in euros.
struct Heading {
    const char* nome;
    const char* trade;      // empty: no supplier of its own
    int minEuros;
    int maxEuros;
    bool revenue;
};
const Heading* headings(int* count);

} // namespace lumiro::bench::names
