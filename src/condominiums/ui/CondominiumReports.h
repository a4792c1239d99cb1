#pragma once

#include "condominiums/CondominiumListReport.h"
#include "core/Session.h"

class QWidget;

namespace lumiro::condominiums::ui {

// The condominium list (report 30) of the chosen states, sorted as the
// settings row's `Ordenacao` says, in the preview window "Condomínios".
// False when it could not be shown (the reason was shown over `caller`).
bool mostraListaCondominios(QWidget* caller, Session& session, const CondominiumListOptions& options);

} // namespace lumiro::condominiums::ui
