/*
 * Works on the masked texts of the record's boxes. The closing reads the closing window's date and
 * time, refuses a closing earlier than the dates the record holds, and then fills the record's
 * empty notice, start and conclusion boxes from it. The maintenance date walks the equipment's
 * month mask forward from a base date. The task texts are built from translated labels.
 */
#include "OccurrenceClosing.h"

#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::occurrences {

QString typedDigits(const QString& box)
{
    QString d;
    for (const QChar c : box)
        if (c.isDigit())
            d += c;
    return d;
}

namespace {

// A date box's date; none when it holds no real date.
std::optional<QDate> dateOf(const QString& box)
{
    const Reading<QDate> d = dates::readBox(box);
    if (!d || !d.value().isValid())
        return std::nullopt;
    return d.value();
}

// A record's time compared as its typed digits read as a number; none when
// nothing is typed.
std::optional<int> typedTime(const QString& box)
{
    // Partial times are not padded: "09:3_" gives 93, so it compares as the number 93 and not as
    // 930.
    const QString d = typedDigits(box);
    if (d.isEmpty())
        return std::nullopt;
    return d.toInt();
}

QString timeText(int hhmm)
{
    return QStringLiteral("%1:%2").arg(hhmm / 100, 2, 10, QLatin1Char('0')).arg(hhmm % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

std::optional<int> closingTime(const QString& box)
{
    const QString d = typedDigits(box);
    if (d.size() != 4)
        return std::nullopt;
    const int hhmm = d.toInt();
    const int hours = hhmm / 100;
    const int minutes = hhmm % 100;
    // 2400 is the only value past 23:59 that is let through. 2430 has hours 24 and is refused, and
    // so is 1260, with minutes 60.
    if (hhmm == 2400 || (hours <= 23 && minutes <= 59))
        return hhmm;
    return std::nullopt;
}

Closing closeOccurrence(const ClosingBoxes& record, const QString& dateBox, const QString& timeBox)
{
    // Starts as the record unchanged with no refusal, so every early return hands back the boxes
    // as they came.
    Closing out{0, MessageKind::Information, record};
    const std::optional<QDate> date = dateOf(dateBox);
    if (!date) {
        // The invalid date and invalid time refusals keep the Information kind; only the order
        // refusals below are warnings.
        out.refusalText = txt::PorFavorInsiraUmaDataValida_11757;
        return out;
    }
    const std::optional<int> time = closingTime(timeBox);
    if (!time) {
        out.refusalText = txt::PorFavorInsiraUmaHoraValida;
        return out;
    }
    out.kind = MessageKind::Warning;
    if (const auto registered = dateOf(record.dataOcorrencia)) {
        const std::optional<int> at = typedTime(record.horaOcorrencia);
        if (*date < *registered || (*date == *registered && at && *time < *at)) {
            out.refusalText = txt::ADataDeFechoDeOcorrencia_10055;
            return out;
        }
    }
    // Checked in this order, so with several later dates the notice's refusal is the one shown;
    // only the dates are compared.
    const std::pair<const QString*, int> earlier[] = {{&record.dataComunicacao, txt::ADataDeFechoDeOcorrencia_10056},
                                                      {&record.dataInicio, txt::ADataDeFechoDeOcorrencia_10054},
                                                      {&record.dataFim, txt::ADataDeFechoDeOcorrencia_10057}};
    for (const auto& [box, text] : earlier)
        if (const auto d = dateOf(*box); d && *date < *d) {
            out.refusalText = text;
            return out;
        }

    out.kind = MessageKind::Information;
    ClosingBoxes& b = out.boxes;
    const QString closingDate = dates::format(*date);
    const QString closingTimeText = timeText(*time);
    for (const auto& [dateBoxOf, timeBoxOf] : {std::pair{&b.dataComunicacao, &b.horaComunicacao},
                                              std::pair{&b.dataInicio, &b.horaInicio}, std::pair{&b.dataFim, &b.horaFim}}) {
        // The date is filled before its time is looked at, so a box that was empty now holds the
        // closing day, and its existing time is lowered when it is later. An empty conclusion date
        // with 18:00, closed at 17:00, ends as the closing day at 17:00.
        if (!dateOf(*dateBoxOf))
            *dateBoxOf = closingDate;
        if (!typedTime(*timeBoxOf))
            *timeBoxOf = closingTimeText;
        else if (dateOf(*dateBoxOf) == date && *time < *typedTime(*timeBoxOf))
            *timeBoxOf = closingTimeText;
    }
    return out;
}

std::optional<QDate> nextMaintenance(const MonthMask& months, const QDate& base)
{
    // The mask is indexed from 0, with January at 0. QDate::addMonths keeps the base's day, or the
    // last day of a shorter month: a base on day 31 of month 3 with month 4 ticked gives day 30 of
    // month 4.
    const int m = base.month();
    for (int j = m + 1; j <= 12; ++j)
        if (months[j - 1])
            return base.addMonths(j - m);
    for (int j = 1; j <= m; ++j)
        if (months[j - 1])
            return base.addMonths(12 - m + j);
    return std::nullopt;
}

QString maintenanceNotes(const QString& type, const QString& equipment, const QString& description,
                         const QString& supplier, int languageOffset)
{
    QString notes = texto(txt::TipoDeOcorrencia_12272, languageOffset) + QStringLiteral(": ") + type;
    const std::pair<int, const QString*> lines[] = {
        {txt::Equipamento, &equipment}, {txt::Descricao_10696, &description}, {txt::Fornecedor, &supplier}};
    for (const auto& [label, text] : lines)
        if (!text->trimmed().isEmpty())
            notes += QStringLiteral("\n") + texto(label, languageOffset) + QStringLiteral(": ") + *text;
    return notes;
}

QDate postingTaskDate(const QString& postingBox, const QDate& today)
{
    // A box without a real date, whether blank or unreadable, falls back to today.
    return dateOf(postingBox).value_or(today);
}

} // namespace lumiro::occurrences
