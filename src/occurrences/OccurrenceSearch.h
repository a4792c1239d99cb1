#pragma once

#include "core/ListColumns.h"
#include "core/ListQuery.h"
#include "core/Records.h"
#include "occurrences/OccurrenceRecord.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

// The occurrence query ("frmGrelhaListagem"): the occurrences of a day or
// an interval, by their registration or conclusion date, filtered by
// condominium, supplier, the three types, equipment, registering user and
// states; the same criteria for the grid, the printed reports and the
// export.
namespace lumiro::occurrences {

// The states, in the order of their boxes; an occurrence may be in several.
enum class OccurrenceState { PorParticipar, PorIniciar, EmCurso, Concluida, Lancada };

struct OccurrenceCriteria {
    bool dia = false;            // one day ("Dia"), else "Intervalo de datas"
    QString diaBox = {};         // the masked date boxes as typed
    QString deBox = {};
    QString ateBox = {};
    bool conclusao = false;      // "Data de fim": the conclusion date; else the registration date
    QString condominio = {};     // a code; empty: any
    std::int64_t fornecedor = 0; // 0: any
    std::int64_t tipo = 0;
    std::int64_t tipoIntervencao = 0;
    std::int64_t tipoEquipamento = 0;
    QString equipamento = {};    // a code; empty: any
    QString utilizador = {};     // a code; empty: any
    std::array<bool, 5> estados{}; // by OccurrenceState; none ticked: any state
};

// The date checks, the first failing one: the criterion incomplete (11527),
// the interval's first day (10645) or last day (10644), the day (10647);
// 0 when the dates read. Its field names the box refused (1 day, 2 first
// day, 3 last day; 0 none).
using CriteriaRefusal = records::Refusal;
CriteriaRefusal checkCriteria(const OccurrenceCriteria& criteria);
// Whether the box a refusal names is emptied: a date that does not read is;
// an incomplete criterion keeps what was typed.
bool emptiesRefusedBox(const CriteriaRefusal& refusal);
// The interval's days by default (the query opens with them, and they come
// back whenever the interval is chosen or the mode box is left): from the
// first day of `today`'s month to `today`. The day's box starts blank and
// proposes `today` as it is entered.
struct DateInterval {
    QDate first;
    QDate last;
};
DateInterval defaultInterval(const QDate& today);

// The query's 25 columns after the hidden key, nine shown; the occurrences
// whose condominium or type row is gone are not listed.
const lists::Columns& searchColumns();
// The occurrences the criteria select (the dates checked before); every
// value bound. The ticked states form one group: any of them.
lists::ListQuery searchQuery(const OccurrenceCriteria& criteria);

// The help on the states ("Estados de ocorrência"): its 23 lines, in
// Portuguese whatever the user's language.
QStringList stateHelpLines();

// The export: the header line of the 25 columns, then each row's 25 cells,
// each in double quotes with its quotes doubled and its carriage returns as
// blanks (its line feeds kept) and followed by ";"; lines end in CR LF, the
// text is UTF-8 with a byte-order mark. A text cell that a spreadsheet
// would read as a formula gets an apostrophe before it (core/CsvFile.h).
QString exportHeader();
QByteArray exportFile(const std::vector<QStringList>& rows);

// What the query's boxes offer beside the record's lists: every condominium
// whatever its state (code, "code - name"), the equipment types by name, and
// the users (code, name).
struct QueryChoices {
    std::vector<std::pair<QString, QString>> condominios;
    NamedRows tiposEquipamento;
    std::vector<std::pair<QString, QString>> gestores;
};
QueryChoices queryChoices(db::Database& db);

} // namespace lumiro::occurrences
