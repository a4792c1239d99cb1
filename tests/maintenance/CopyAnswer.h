#pragma once

// A copy's answer as the race tables compare answers (support/RaceTable.h):
// "done", "refused <text id>", or "error: <description>" for a failure that
// reached the copy's error box.
#include "maintenance/CondominiumCopy.h"

#include "core/TextIds.h"
#include "support/RaceTable.h"

namespace lumiro::test {

inline QString copyAnswer(const lumiro::maintenance::CopyOutcome& o)
{
    if (o.done)
        return races::kDone;
    if (o.text == txt::OcorreuUmErroNaAplicacao_11589)
        return QStringLiteral("error: ") + o.errorDescription;
    return races::refused(o.text);
}

} // namespace lumiro::test
