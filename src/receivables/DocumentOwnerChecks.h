#pragma once

#include "core/db/Database.h"
#include "core/startup/StartupChecks.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

// The start-up checks of the notices, receipts and credits: those that name
// no fraction or no payer, and the receipts without a payer that can take
// the payer of the notices they paid.
namespace lumiro::receivables {

// A notice, receipt or credit that names no fraction or no payer.
struct DocumentProblem {
    enum class Kind { Aviso, Recibo, Credito };
    Kind kind = Kind::Aviso;
    QString condominio;        // condominium code
    std::int64_t numero = 0;   // the document's number within its condominium
};

// Each by condominium and number.
std::vector<DocumentProblem> noticesWithoutOwner(db::Database& db);
// Repairs what it can: a receipt without a payer takes the payer of the
// notices it paid (the lowest code when they were of several payers).
// Returns the receipts still without a payer, and the number repaired
// through `repaired`.
std::vector<DocumentProblem> receiptsWithoutPayer(db::Database& db, std::int64_t* repaired = nullptr);
std::vector<DocumentProblem> creditsWithoutPayer(db::Database& db);

// What the three checks found at the last opening.
struct OwnerlessDocuments {
    std::vector<DocumentProblem> avisos;
    std::vector<DocumentProblem> recibos;
    std::vector<DocumentProblem> creditos;
    std::int64_t repairedReceipts = 0;

    // Notices, then receipts, then credits.
    std::vector<DocumentProblem> all() const;
};

// Adds the three checks to the start-up checks, in this order; each keeps
// what it finds in the result, whose lists a check that fails leaves empty.
std::shared_ptr<const OwnerlessDocuments> addStartupChecks(startup::StartupChecks& checks);

// What the window of these documents shows, without a screen: three columns,
// and for each kind with findings a heading row ("Aviso", "Recibo",
// "Credito" in the first column) followed by one row per document with the
// condominium code and the document number.
QStringList problemasHeadings();
QString kindHeading(DocumentProblem::Kind kind);
std::vector<QStringList> problemasRows(const std::vector<DocumentProblem>& documents);

} // namespace lumiro::receivables
