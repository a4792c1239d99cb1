#pragma once

#include "core/Session.h"
#include "correspondence/CollectionLetters.h"
#include "correspondence/Criteria.h"

#include <QDate>

#include <vector>

class QWidget;

namespace lumiro::correspondence::ui {

// "Imprimir" on the collection letters per fraction: a condominium and a text
// are required (10445), then a marked fraction (11998); when the settings
// print a place and date, the dialog asks them (closed: nothing printed).
// The text chosen is remembered in the settings row, the letters' lines are
// built, those whose balance is not positive dropped (none left: 11410),
// staged in the work tables for the address file and shown as report 27.
// A failure goes to the caller (the window's error reporter).
void printCollectionLetters(QWidget* window, Session& session, const Criteria& criteria,
                            std::vector<MarkedFraction> marked, const QDate& today);

} // namespace lumiro::correspondence::ui
