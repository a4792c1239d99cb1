#pragma once

#include "core/LookupRecord.h"

namespace lumiro::budgets {

// TCompanhia ("frmCompanhias", key "Companhia"): the insurers named by the
// condominiums' policies and by the fractions' own insurance. An insurer is
// kept while a policy names it; the fractions' insurance does not keep it.
const records::Lookup& companhias();

} // namespace lumiro::budgets
