#pragma once

#include "core/Records.h"
#include "core/SetupRow.h"

#include <QDate>
#include <QString>

#include <optional>
#include <variant>

// The place and date that head a collection letter, asked before the letters
// are printed when the settings row says so. The dialog answers a place and a
// date, or nothing: closed without "Imprimir", which the printing takes as
// "do not print".
namespace lumiro::correspondence {

struct PlaceAndDate {
    QString local;
    QDate data;
    bool operator==(const PlaceAndDate&) const = default;
};

// The boxes a refusal focuses.
enum class PlaceDateField { None, Local, Data };

// What the dialog shows when it opens: the settings row's place when it
// prints one (`Imprime`), else nothing; `today` as the date.
PlaceAndDate proposedPlaceAndDate(const SetupRow& setup, const QDate& today);

// The place as it is kept: an apostrophe becomes the acute accent "´" (it
// would break the texts built for the letters).
QString typedPlace(const QString& text);

// The date box read when it is left: a full real date, else "Data inválida!"
// (10647); an empty box is not a date either.
records::Refusal checkDate(const QString& dateBox);

// "Imprimir": a blank place refuses with "Por favor preencha o Local."
// (11763, an information), an unreadable date with 10647; otherwise the
// trimmed place (apostrophes turned) and the date.
std::variant<records::Refusal, PlaceAndDate> answer(const QString& placeBox, const QString& dateBox);

// The line the letters print under the address: "<place>, <dd-mm-yyyy>";
// empty for no answer.
QString placeDateLine(const std::optional<PlaceAndDate>& answer);

} // namespace lumiro::correspondence
