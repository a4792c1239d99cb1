#pragma once

#include "core/Money.h"
#include "core/Records.h"
#include "core/Session.h"
#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace lumiro {
class SetupRow;
}

// The attendance register of an assembly (TPresenca): which fractions of the
// condominium were present, with their votes and per-mille read from the
// fractions, the totals of the present fractions beside the condominium's,
// and the stored attendance replaced as a whole.
namespace lumiro::correspondence {

// A fraction of the condominium and whether it is marked present.
struct AttendanceRow {
    QString codFraccao;                // as stored in TFraccao
    QString nome;
    std::int64_t codProprietario = 0;  // the owner (TPagador); 0: none
    QString proprietario;              // the owner's name; empty: none
    std::optional<Money> permilagem;   // none: empty
    std::optional<std::int64_t> votos; // none: empty
    bool presente = false;

    // "code - name", as the fraction column shows it.
    QString label() const { return codFraccao + QStringLiteral(" - ") + nome; }
    // The votes a present fraction counts: empty votes count 0.
    std::int64_t votosContados() const { return votos.value_or(0); }
    bool operator==(const AttendanceRow&) const = default;
};

// Totals of a set of fractions: how many, their votes and their per-mille.
// A sum over fractions that all leave it empty is none (an empty label).
struct AttendanceTotals {
    int fraccoes = 0;
    std::optional<std::int64_t> votos;
    std::optional<Money> permilagem;
    bool operator==(const AttendanceTotals&) const = default;
};

// The orders of the register, by the bold heading label: the fraction's
// label, the presence mark (absent first) or the votes (as numbers, empty
// first). Ties keep the fraction's label order.
enum class AttendanceSort { Fraccao, Presencas, Votos };

class Attendance {
public:
    // Every fraction of the condominium with its owner's name and its
    // stored presence at the assembly, in one query, in code order.
    static std::vector<AttendanceRow> read(db::Database& db, const QString& condominium, std::int64_t codAssembleia);
    // The totals of every row (the condominium), or of the present rows
    // only. The present rows' votes and per-mille start at 0; the
    // condominium's are empty when every fraction leaves them empty.
    static AttendanceTotals condominiumTotals(const std::vector<AttendanceRow>& rows);
    static AttendanceTotals presentTotals(const std::vector<AttendanceRow>& rows);
    static void sort(std::vector<AttendanceRow>& rows, AttendanceSort by);

    // Replaces the stored attendance of the assembly with the fractions
    // given, in one transaction taken under the assembly's row lock, so
    // that two workstations saving at once leave one of their sets whole.
    // Missing 10269 when the assembly is gone. The user needs the alter
    // right on "Assembleia". Throws db::DbError; a failure keeps the
    // attendance stored before.
    static records::Result save(Session& session, const QString& condominium, std::int64_t codAssembleia,
                                const QStringList& presentFractions);
    // Whether "Gravar" asks "Confirma dados?" first: while the settings
    // row confirms inserting or altering.
    static bool asksConfirmation(const SetupRow& setup);
};

// The register of one assembly as its window shows it, without the window:
// the rows in their order, the sort, the marks and the availability of the
// two prints.
class AttendanceRegister {
public:
    AttendanceRegister(Session& session, QString condominium, std::int64_t codAssembleia)
        : session_(&session)
        , condominium_(std::move(condominium).trimmed())
        , codAssembleia_(codAssembleia)
    {
    }

    // Reads the rows again (unsaved marks are lost) in the current order;
    // a present fraction makes both prints available.
    void load();
    const std::vector<AttendanceRow>& rows() const { return rows_; }
    // Marks an absent row present or a present one absent; the attendance
    // print waits for the next save.
    void toggle(int row);
    void sortBy(AttendanceSort by);
    AttendanceSort sorting() const { return sort_; }
    AttendanceTotals condominium() const { return Attendance::condominiumTotals(rows_); }
    AttendanceTotals present() const { return Attendance::presentTotals(rows_); }
    // Stores the marked rows; once done both prints are available.
    records::Result save();

    bool printsPresent() const { return printsPresent_; }
    bool printsAbsent() const { return printsAbsent_; }

private:
    Session* session_;
    QString condominium_;
    std::int64_t codAssembleia_;
    std::vector<AttendanceRow> rows_;
    AttendanceSort sort_ = AttendanceSort::Fraccao;
    bool printsPresent_ = false;
    bool printsAbsent_ = false;
};

} // namespace lumiro::correspondence
