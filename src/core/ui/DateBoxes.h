#pragma once

#include "core/Dates.h"
#include "core/Session.h"
#include "core/ui/MaskedBox.h"

#include <QDate>

#include <functional>

class QWidget;

namespace lumiro::ui {

// A date box's date; an empty or unreadable box gives none.
inline QDate dateOfBox(const MaskedBox* box)
{
    const Reading<QDate> d = dates::readBox(box->maskedText());
    return d ? d.value() : QDate();
}

// Leaving a date box that does not read as a date warns "Data inválida!"
// over `window`; the box keeps what was typed.
void warnsWhenUnreadable(QWidget* window, Session& session, MaskedBox* box);

// Leaving a date box that does not read as a date is refused: `warn` says
// so ("Data inválida!") and the box keeps the focus and what was typed.
void keepsFocusUntilDate(MaskedBox* box, std::function<void()> warn);

} // namespace lumiro::ui
