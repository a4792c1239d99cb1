#pragma once

#include "core/ErrorReport.h"
#include "core/Log.h"
#include "core/db/Database.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace lumiro {

// The five document sequences of a condominium. The counter of a sequence
// (a column of TContador) holds the number of the last document issued.
enum TipoContador : int {
    ContadorRecibo = 0,   // TRecibo.NRecibo
    ContadorAviso = 1,    // TAviso.NAviso
    ContadorCredito = 2,  // TCredito.NCredito
    ContadorDespesa = 3,  // TDespesa.NDespesa of expenses (E false)
    ContadorReceita = 4,  // TDespesa.NReceita of revenues (E true)
};

inline constexpr int kTiposContador = 5;

// A counter kind: where its counter and its documents' numbers are kept.
struct CounterKind {
    TipoContador tipo;
    const char* counterColumn; // TContador column
    const char* table;         // documents
    const char* numberColumn;  // number column of the documents
    const char* filter;        // condition telling the kind's documents apart ("" for none)
};
// The five kinds, in TipoContador order: the one table of the numbering
// and of the condominium record's counter boxes.
const std::array<CounterKind, kTiposContador>& counterKinds();
// The kind of a TipoContador value; null outside 0..4.
const CounterKind* counterKind(int tipo);

// The highest number stored for a condominium's documents of a kind; nullopt
// when it has none. Expenses and revenues share TDespesa and are told apart
// by its E column (false an expense, true a revenue), as the numbering
// protocol numbers them: a document of the other kind never counts, whatever
// number columns it fills.
std::optional<std::int64_t> highestStoredNumber(db::Database& db, TipoContador tipo, const QString& codCondominio);

// A condominium's counter of a kind and the highest number stored for its
// documents, read in one statement and without a lock; nullopt without the
// condominium's counter row. `counter` is empty for a Null counter,
// `highest` when it has no document of the kind.
struct CounterReading {
    std::optional<std::int64_t> counter;
    std::optional<std::int64_t> highest;
};
std::optional<CounterReading> counterAndHighest(db::Database& db, TipoContador tipo, const QString& codCondominio);

// The counters and the documents no longer agree (error 13500): document
// creation for the condominium and kind stays refused until they are put right.
class NumberingError : public ProgramError {
public:
    explicit NumberingError(const QString& description) : ProgramError(errors::kNumberingAnomaly, description) {}
};

// The numbering procedures. A number is handed out only when the counter
// equals the highest number actually stored for the condominium and kind, so
// a counter moved elsewhere is detected and creation refused. The counter is
// read with the row locked (the write lock of the caller's transaction), so
// two programs writing to the same database cannot issue the same number.
// A number is taken by raising the counter first (the update waits for a
// writer holding the row, then locks it), and the highest stored number is
// read after it in a statement of its own, so that it sees that writer's
// documents; a counter that disagrees is put back and the document refused.
class Numbering {
public:
    Numbering(db::Database& db, const WorkstationLog& log) : db_(db), log_(log) {}

    // IncrementaContador: the new number (counter + 1, now stored in the
    // counter), or -1 when no number may be issued (counter different from the
    // highest stored number, counter missing or Null, kind outside 0..4).
    // Runs inside the caller's transaction, whose rollback undoes the update.
    // A failed statement is logged ("Contador : -1") and its engine error
    // thrown on, so that a lock held elsewhere or a lost connection reaches
    // the user as what it is, never as a numbering anomaly.
    // With `count` above 1 it takes that many numbers at once: the counter
    // becomes counter + count, and the result is the last of them.
    int incrementaContador(int tipo, const QString& codCondominio, int count = 1);
    // VerificaContador: the counter when it equals the highest stored number
    // (or no document of the kind exists), else -1. Sees the caller's own
    // update in the same transaction. Writes nothing, logs nothing; a failed
    // statement is thrown on.
    int verificaContador(int tipo, const QString& codCondominio);
    // RepoeContador: sets the counter to the highest stored number below
    // `nDoc` (0 when none) and returns the counter read back, or -1; a failed
    // statement is logged and thrown on.
    int repoeContador(int tipo, const QString& codCondominio, int nDoc);
    // AcertaContadorAvisos: the notice counter becomes the highest stored
    // notice number of the condominium (0 when none); nothing when the
    // condominium has no counter row. Runs in a transaction of its own (or
    // joins the caller's).
    void acertaContadorAvisos(const QString& codCondominio);
    // The same for any kind, its statement written to the log (the counters
    // set back after documents were deleted); a failed statement is logged
    // and thrown on.
    void acertaContador(int tipo, const QString& codCondominio);

    // True when the condominium has its counter row.
    bool temContador(const QString& codCondominio);

private:
    friend class DocumentNumbering;

    // What taking numbers found, for the caller's answer and log lines.
    struct Taken {
        enum class Outcome {
            NoRow,     // the condominium has no counter row
            NoCounter, // the counter is Null, or too high to take the numbers
            Refused,   // the counter differs from the highest stored number: left as it was
            Issued,    // the counter raised by the numbers taken
        };
        Outcome outcome = Outcome::NoRow;
        std::int64_t counter = 0; // the counter before (Refused, Issued)
        db::Value highest;        // the highest stored number, Null for none (Refused, Issued)
        std::int64_t last = -1;   // the last number taken, now in the counter (Issued)
    };
    // Takes `count` numbers of a kind (0..4) inside the caller's transaction;
    // writes no log line. A failed statement is thrown on.
    Taken take(int tipo, const QString& codCondominio, int count);
    // IncrementaContador's log lines for what take() found; `failure` is the
    // engine's description of a failed statement. Written only when `on`.
    void logTaken(int tipo, const QString& codCondominio, const Taken& taken, bool on) const;
    void logFailure(const QString& failure, bool on) const;
    // The switch for the log lines: the one held while a writer's banner is
    // open, else read now.
    bool logOn() const;
    // Whether the counter equals `number` and the highest stored number is
    // `number` or none: verificaContador's answer compared, in one statement
    // for a writer that holds the counter row.
    bool agrees(int tipo, const QString& codCondominio, std::int64_t number);

    db::Database& db_;
    const WorkstationLog& log_;
    std::optional<bool> bannerLogOn_; // set by DocumentNumbering while its banner is open
};

// The protocol of the document writers around the numbering procedures.
//
// Issuing, inside the writer's transaction:
//     db::Transaction tx(db);
//     const int n = numbering.issue(ContadorRecibo, cod, QStringLiteral("Recebimento por Fracção"));
//     ... write the document with number n ...
//     numbering.confirm(ContadorRecibo, cod, n);
//     tx.commit();
//     numbering.closeBanner();
// A refusal throws NumberingError (error 13500) with the banner closed; the
// writer's transaction then rolls back the counter and the document whole.
// Any other failure: the writer's handler calls closeBanner(description).
//
// Deleting a document:
//     numbering.deletionBanner(QStringLiteral("Apagar Recibo sem creditos"), cod, nRecibo, codRecibo);
//     db::Transaction tx(db);
//     const auto setBack = numbering.setBack(ContadorRecibo, cod, nRecibo);
//     ... delete the document and its rows ...
//     const bool consistent = numbering.checkAfterDeletion(ContadorRecibo, cod, setBack);
//     tx.commit();
//     numbering.closeBanner();
// When `consistent` is false the deletion message is followed by the anomaly
// texts (anomalyMessage) in an information box; the deletion stands.
class DocumentNumbering {
public:
    DocumentNumbering(db::Database& db, const WorkstationLog& log, QString userCode);

    // Writes the banner (26 asterisks, the operation, "Data: ", "Utilizador: ",
    // "Condominio: "; only the first two lines when `fullBanner` is false) and
    // takes the next number. Returns 0, without banner, when the condominium
    // has no counter row: the check after the write then refuses the document.
    int issue(int tipo, const QString& codCondominio, const QString& operation, bool fullBanner = true);
    // A further number inside the open banner and the same transaction (a
    // credit note issued with a receipt, the next condominium of a run): as
    // issue, without writing a new banner.
    int next(int tipo, const QString& codCondominio);
    // `count` consecutive numbers at once, inside the open banner and the
    // same transaction (a run that writes a condominium's notices together):
    // the first of them. The counter is checked against the highest stored
    // number before, as for one number, and confirm() with the last number
    // checks it after the last document is written. Refuses (NumberingError,
    // banner closed) also when the condominium has no counter row.
    int nextBlock(int tipo, const QString& codCondominio, int count);
    // After the write: refuses (NumberingError, banner closed) when the
    // counter no longer equals the number issued or the documents disagree.
    void confirm(int tipo, const QString& codCondominio, int number);

    // The banner of an operation over several condominiums (a charge run):
    // asterisks, the operation, "Data: " and "Utilizador: "; the operation
    // writes a "Condominio: " line for each condominium itself.
    void runBanner(const QString& operation);

    // The banner of a deletion, written before its transaction begins.
    void deletionBanner(const QString& operation, const QString& codCondominio, int nDoc, const QString& codDoc);
    // Inside the deletion's transaction, before deleting: when the document is
    // the newest of its sequence (the counter equals its number) the counter
    // is set back and the value read back is returned; otherwise the counter
    // is left alone (a gap remains) and nullopt is returned. Refuses
    // (NumberingError) when the counter cannot be set back.
    std::optional<int> setBack(int tipo, const QString& codCondominio, int nDoc);
    // After deleting: false when the counter set back no longer agrees with
    // the stored documents.
    bool checkAfterDeletion(int tipo, const QString& codCondominio, const std::optional<int>& setBackValue);

    // Closes the open banner: 26 asterisks and an empty line, preceded by
    // "Entrou em errorHandler" and the description when one is given.
    // Does nothing when no banner is open (a refusal closed it already).
    void closeBanner(const QString& description = QString());
    // Closes the open banner after a failure, with the failure's description
    // as the error reporter words it.
    void closeBanner(const std::exception& failure);
    bool bannerOpen() const { return bannerOpen_; }

    Numbering& numbering() { return numbering_; }

private:
    void banner(const QString& operation, const QString& codCondominio, bool full, bool condominiumLine = true);
    void banner(const QString& operation, const QString& codCondominio, bool full, bool condominiumLine, bool on);
    // A line of the open banner, written when its switch was on.
    void line(const QString& text) const;
    // Takes `count` numbers: the last of them. Opens the banner of
    // `operation` when one is given. Without the counter row the answer is 0
    // when `zeroWithoutRow`, else a refusal.
    int take(int tipo, const QString& codCondominio, int count, bool zeroWithoutRow, const QString* operation,
             bool fullBanner);
    [[noreturn]] void refuse();

    db::Database& db_;
    const WorkstationLog& log_;
    Numbering numbering_;
    QString userCode_;
    bool bannerOpen_ = false;
    bool bannerLogOn_ = false;
};

} // namespace lumiro
