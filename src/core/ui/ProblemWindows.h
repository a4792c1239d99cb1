#pragma once

#include "core/startup/ProblemDocuments.h"
#include "core/ui/FrmProblemasRecibos.h"

class QWidget;

namespace lumiro::ui {

// Shows what the start-up checks found: first the documents without a
// fraction or payer, then the expense and revenue documents with problems,
// each window modally and only when it has rows. Returns when the user has
// closed them.
void mostraProblemas(QWidget* parent, const startup::ProblemDocuments& found, int languageOffset,
                     const ImprimeProblemas& printer);

} // namespace lumiro::ui
