#pragma once

#include "processing/PenaltyCalculation.h"
#include "processing/ProcessingRecords.h"

#include "core/Records.h"
#include "core/Session.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The penalty notices: what "Criar avisos" of the penalty table writes for
// its marked rows.
namespace lumiro::processing {

// A marked row of the penalty table: its notices go to its own payer.
struct PenaltyPostingRow {
    QString codCondominio;
    QString codFraccao;
    std::int64_t codPagador = 0;
};

struct PenaltyPosting {
    // Per row given, in order: the amounts computed and posted, or nullopt
    // for a row that could not be posted (its condominium or its payer is no
    // longer stored).
    std::vector<std::optional<PenaltyAmounts>> valores;
    // The notices written, in the order of their numbers.
    std::vector<Notice> avisos;
    // Refused before anything was written: the user may not bill.
    records::Refusal recusa;

    bool allPosted() const;
};

// Creates the penalty notices of the rows at calculation date `data` (D),
// in one transaction. For every row posted the condominium has, for its
// current exercise, one processing of each penalty kind ("J", "C", "P":
// found, or created dated D); the row's amounts are computed again at this
// moment and each amount that is not 0 becomes a notice of its kind, J
// before C before P, issued and due on D, of the row's fraction (and its
// zone), payer and exercise, numbered as every notice is (NoticeWriter).
// A failure (a numbering mismatch, a condominium without its counter row,
// an engine error) throws and nothing of the posting stays. A user without
// the insert right on "Processamento" is refused first ("Utilizador sem
// permissão para efectuar processamentos!"), nothing written.
PenaltyPosting criarAvisosPenalizacoes(Session& session, const QDate& data, const std::vector<PenaltyPostingRow>& rows);

} // namespace lumiro::processing
