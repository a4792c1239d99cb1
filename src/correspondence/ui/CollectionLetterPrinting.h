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

// "Imprimir" on the letter of one payer: a payer and a text are required
// (10456); the text is remembered; the place and date asked when the
// settings print them (closed: nothing staged); then the payer's lines are
// staged and shown as report 27 in its per-payer form, unless there is no
// line (11391) or the credits reach the debts (the in-credit information,
// the work tables emptied).
void printPayerLetter(QWidget* window, Session& session, const Criteria& criteria, const QString& payerName,
                      const QDate& today);

} // namespace lumiro::correspondence::ui
