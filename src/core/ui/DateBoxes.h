#pragma once

#include "core/Dates.h"
#include "core/ui/MaskedBox.h"

#include <QDate>

namespace lumiro::ui {

// A date box's date; an empty or unreadable box gives none.
inline QDate dateOfBox(const MaskedBox* box)
{
    const Reading<QDate> d = dates::readBox(box->maskedText());
    return d ? d.value() : QDate();
}

} // namespace lumiro::ui
