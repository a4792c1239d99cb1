/*
 * Proposes, checks and renders the place and date that head the letters. answer validates both
 * boxes in order, place first, and checkDate is the same date test the box applies when it is
 * left.
 */
#include "PlaceAndDate.h"

#include "core/Dates.h"
#include "core/TextIds.h"

namespace lumiro::correspondence {

PlaceAndDate proposedPlaceAndDate(const SetupRow& setup, const QDate& today)
{
    return {setup.imprime() ? setup.local() : QString(), today};
}

QString typedPlace(const QString& text)
{
    QString out = text;
    // Every apostrophe is turned: "Sant'Ana" becomes "Sant´Ana".
    out.replace(QLatin1Char('\''), QChar(0x00B4));
    return out;
}

records::Refusal checkDate(const QString& dateBox)
{
    const Reading<QDate> date = dates::readBox(dateBox);
    if (!date || !date.value().isValid())
        return {txt::DataInvalida, PlaceDateField::Data};
    return {};
}

std::variant<records::Refusal, PlaceAndDate> answer(const QString& placeBox, const QString& dateBox)
{
    // A place of only blanks trims to empty and is refused.
    const QString place = typedPlace(placeBox).trimmed();
    if (place.isEmpty())
        return records::Refusal::informing(txt::PorFavorPreenchaOLocal, PlaceDateField::Local);
    if (const records::Refusal r = checkDate(dateBox))
        return r;
    // The box is read again; checkDate has just shown that this read succeeds.
    return PlaceAndDate{place, dates::readBox(dateBox).value()};
}

QString placeDateLine(const std::optional<PlaceAndDate>& answer)
{
    if (!answer)
        return {};
    return answer->local + QStringLiteral(", ") + dates::format(answer->data);
}

} // namespace lumiro::correspondence
