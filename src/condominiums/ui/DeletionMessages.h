#pragma once

#include "condominiums/CondominiumDeletion.h"
#include "core/Session.h"

class QWidget;

namespace lumiro::condominiums::ui {

// Shows how a deletion ended: the row's "does not exist" warning, or the
// reason of a refusal followed by "Não pode ser eliminada!". True when the
// row was deleted (nothing is shown then).
bool reportsDeletion(QWidget* parent, Session& session, const DeletionResult& result);

} // namespace lumiro::condominiums::ui
