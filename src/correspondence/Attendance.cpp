/*
 * Reads an assembly's attendance register as the condominium's fractions joined to their owner and
 * stored presence, totals it, orders it and replaces the stored set as a whole. AttendanceRegister
 * holds the rows a window shows: load reads and sorts them, toggle flips marks in memory only,
 * sortBy reorders them, and save hands the present codes to Attendance::save. The save rewrites
 * TPresenca inside records::writeUnder on the assembly's row. The two print flags follow the
 * stored state: a load that finds a present fraction, or a save that is done, turns both on, and
 * any toggle turns the attendance print off until the next save.
 */
#include "Attendance.h"

#include "correspondence/Assemblies.h"
#include "core/HeldRows.h"
#include "core/RecordWriter.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/db/RowWrite.h"

#include <algorithm>
#include <tuple>

namespace lumiro::correspondence {

// The first placeholder is the assembly in the presence join and the second is the condominium in
// WHERE, so the parameters must stay in that order. Because both joins are LEFT, a fraction with
// no stored presence or no owner still gives a row.
std::vector<AttendanceRow> Attendance::read(db::Database& db, const QString& condominium, std::int64_t codAssembleia)
{
    std::vector<AttendanceRow> rows;
    db.forEach(QStringLiteral("SELECT F.CodFraccao, F.Nome, F.Permilagem, F.NVotos, P.CodAssembleia AS Presente, "
                              "F.CodProprietario, O.Nome AS Proprietario "
                              "FROM TFraccao F LEFT JOIN TPresenca P ON P.CodAssembleia = ? "
                              "AND P.CodFraccao = F.CodFraccao AND P.CodCondominio = F.CodCondominio "
                              "LEFT JOIN TPagador O ON O.CodPagador = F.CodProprietario "
                              "WHERE F.CodCondominio = ? ORDER BY F.CodFraccao"),
               {codAssembleia, condominium.trimmed()}, [&rows](const db::Row& r) {
                   AttendanceRow row;
                   row.codFraccao = r.text(u"CodFraccao");
                   row.nome = r.text(u"Nome");
                   row.codProprietario = r.integer(u"CodProprietario");
                   row.proprietario = r.text(u"Proprietario");
                   // A null per-mille or vote count stays unset rather than 0, so totals and the
                   // votes sort can tell an empty value from a zero.
                   if (!r.isNull(u"Permilagem"))
                       row.permilagem = r.money(u"Permilagem");
                   if (!r.isNull(u"NVotos"))
                       row.votos = r.integer(u"NVotos");
                   // Presente is the joined presence row's CodAssembleia, so it is null exactly
                   // when nothing is stored for this fraction at this assembly.
                   row.presente = !r.isNull(u"Presente");
                   rows.push_back(std::move(row));
                   // Returning true keeps the query reading.
                   return true;
               });
    return rows;
}

namespace {
namespace FILE_LOCAL {

// Present totals start votes and per-mille at 0, so they show 0 even when nothing is present;
// condominium totals start empty and become a number only when a fraction carries one. Each
// present fraction adds its votes, with empty counting 0. Example: votes {empty, 10, 5}, first and
// third present. The condominium gives 3 fractions and 15 votes; the present rows give 2 fractions
// and 0+5 = 5 votes.
AttendanceTotals totalsOf(const std::vector<AttendanceRow>& rows, bool presentOnly)
{
    AttendanceTotals t;
    if (presentOnly) {
        t.votos = 0;
        t.permilagem = Money();
    }
    for (const AttendanceRow& r : rows) {
        if (presentOnly && !r.presente)
            continue;
        ++t.fraccoes;
        if (r.votos || presentOnly)
            t.votos = t.votos.value_or(0) + r.votosContados();
        if (r.permilagem)
            t.permilagem = t.permilagem.value_or(Money()) + *r.permilagem;
    }
    return t;
}

} // namespace FILE_LOCAL
} // namespace

AttendanceTotals Attendance::condominiumTotals(const std::vector<AttendanceRow>& rows)
{
    return FILE_LOCAL::totalsOf(rows, false);
}

AttendanceTotals Attendance::presentTotals(const std::vector<AttendanceRow>& rows)
{
    return FILE_LOCAL::totalsOf(rows, true);
}

// Rows whose keys are equal fall back to the case-sensitive label comparison. Fraccao gives every
// row the same key, so that order is the label alone.
void Attendance::sort(std::vector<AttendanceRow>& rows, AttendanceSort by)
{
    // Empty votes before any number; ties in the fraction's label order.
    auto key = [by](const AttendanceRow& r) {
        switch (by) {
        // Absent (0) sorts before present (1); the second member is constant so it never decides.
        case AttendanceSort::Presencas: return std::tuple(r.presente ? 1 : 0, std::int64_t(0));
        // Empty votes key as (0,0) and numbers as (1,n), so a fraction with 0 votes, (1,0), still
        // sorts after every empty one.
        case AttendanceSort::Votos: return std::tuple(r.votos ? 1 : 0, r.votos.value_or(0));
        case AttendanceSort::Fraccao: break;
        }
        return std::tuple(0, std::int64_t(0));
    };
    std::stable_sort(rows.begin(), rows.end(), [&key](const AttendanceRow& a, const AttendanceRow& b) {
        const auto ka = key(a);
        const auto kb = key(b);
        if (ka != kb)
            return ka < kb;
        return QString::compare(a.label(), b.label(), Qt::CaseSensitive) < 0;
    });
}

records::Result Attendance::save(Session& session, const QString& condominiumIn, std::int64_t codAssembleia,
                                 const QStringList& presentFractions)
{
    // The assembly's row as writeUnder needs it: the rights key checked for Alterar, the table and
    // key column to hold, and the text returned when that row is missing.
    static const records::RowTable assembly{.rightsKey = AssemblyRecord::rightsKey(),
                                            .table = QStringLiteral("TAssembleia"),
                                            .keyColumn = QStringLiteral("CodAssembleia"),
                                            .missingText = txt::AssembleiaInexistente};
    // The trimmed code both locates the fractions to hold and is written into the new rows, so
    // both use the same value.
    const QString condominium = condominiumIn.trimmed();
    // The assembly's row, then the fractions marked present, are held until
    // the commit: another workstation's save of the same attendance waits
    // for this one to end, and a fraction's deletion (which takes the
    // fraction's attendance with it) either waits for this save or has left
    // the fraction gone here, which refuses the save.
    return records::writeUnder(
        session, assembly, rights::Right::Alterar, codAssembleia,
        {.check = [&](db::Database& db) {
             // Holding the fractions in sorted order means any two saves take the fractions they
             // share in the same order.
             QStringList ordered = presentFractions;
             ordered.sort();
             // The first code with no fraction refuses the whole save; an empty list holds nothing
             // and goes on to clear the attendance.
             for (const QString& fraction : ordered)
                 if (!records::holdFraction(db, condominium, fraction))
                     return records::Refusal(txt::FraccaoInexistente);
             return records::Refusal();
         },
         .after = [&](db::Database& db, const db::Value&) {
            // Every stored row of this assembly is deleted before the marked ones are inserted, so
            // unmarked fractions lose their presence; this runs only after the check has passed.
            db.exec(QStringLiteral("DELETE FROM TPresenca WHERE CodAssembleia = ?"), {codAssembleia});
            std::vector<db::Params> rows;
            rows.reserve(std::size_t(presentFractions.size()));
            for (const QString& fraction : presentFractions)
                rows.push_back({codAssembleia, fraction, condominium});
            db::insertRows(db, QStringLiteral("TPresenca"),
                           {QStringLiteral("CodAssembleia"), QStringLiteral("CodFraccao"), QStringLiteral("CodCondominio")},
                           rows);
        }});
}

bool Attendance::asksConfirmation(const SetupRow& setup)
{
    return setup.confIns() || setup.confAlt();
}

// The print flags are only ever turned on here: a load with nobody present keeps whatever
// availability was already there.
void AttendanceRegister::load()
{
    rows_ = Attendance::read(session_->db(), condominium_, codAssembleia_);
    Attendance::sort(rows_, sort_);
    const bool anyPresent = std::any_of(rows_.begin(), rows_.end(), [](const AttendanceRow& r) { return r.presente; });
    printsPresent_ = printsPresent_ || anyPresent;
    printsAbsent_ = printsAbsent_ || anyPresent;
}

// An index outside the rows is ignored. The absence print stays available, but the attendance
// print no longer matches what is stored.
void AttendanceRegister::toggle(int row)
{
    if (row < 0 || row >= int(rows_.size()))
        return;
    printsPresent_ = false;
    AttendanceRow& r = rows_[std::size_t(row)];
    r.presente = !r.presente;
}

void AttendanceRegister::sortBy(AttendanceSort by)
{
    // Recording the sort means a later load keeps the same order.
    sort_ = by;
    Attendance::sort(rows_, sort_);
}

records::Result AttendanceRegister::save()
{
    QStringList present;
    for (const AttendanceRow& r : rows_)
        if (r.presente)
            present << r.codFraccao;
    const records::Result result = Attendance::save(*session_, condominium_, codAssembleia_, present);
    // A refusal or failure leaves both flags as they were.
    if (result.isDone()) {
        printsPresent_ = true;
        printsAbsent_ = true;
    }
    return result;
}

} // namespace lumiro::correspondence
