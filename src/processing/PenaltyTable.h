#pragma once

#include "processing/PenaltyCalculation.h"
#include "processing/PenaltyContext.h"

#include "core/Money.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The rows of the penalty table (frmPenalizQuadro): one per fraction and
// payer, with the charges due at the calculation date and the credit the
// payer has available in the fraction.
namespace lumiro::processing {

struct PenaltyRow {
    QString codCondominio;
    QString codFraccao;          // as stored (right-justified in four characters)
    std::int64_t codPagador = 0; // the row's own payer: its notices go to it
    QString pagador;             // "P - " and the owner's name, or "I - " and the tenant's
    PenaltyAmounts valores;
    Money credito;               // credit available, rounded to cents

    // The table's columns: condominium, fraction (trimmed), payer, the three
    // charges, their total and the credit (two decimals).
    QStringList cells() const;
};

// The rows an opener asks for, in the table's order (the penalty settings of
// each condominium, D from the context):
// - "I" and "L": every fraction of each condominium in code order, a row for
//   its owner and then one for its tenant (each when stored as a payer);
// - "F": the fraction received, when it has a notice (of the payer chosen,
//   when one is); the payer chosen alone, or its owner and then its tenant;
// - "E": every fraction still stored in which the payer has a notice (in the
//   condominium given, when one is), "P - " where it owns the fraction.
// The credit counts the credits dated up to D, or up to `today` when the
// receiving window chose the payer ("F" with a payer, "E").
std::vector<PenaltyRow> penaltyRows(db::Database& db, const PenaltyContext& context, const QDate& today);

// A fraction code as stored: right-justified in four characters.
QString storedFractionCode(const QString& code);

} // namespace lumiro::processing
