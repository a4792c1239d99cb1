#pragma once

#include "core/ListColumns.h"
#include "core/Money.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// The movements of one account as the movements window lists them: a period,
// a heading, a filter on one of four fields, manual movements only, and the
// four figures (book balance, reconciled total, balance at a day, total of
// the rows listed).
namespace lumiro::banking {

// The filter's fields, in the order of the window's field list.
enum class MovementFilterField { DataMovimento, Descricao, Valor, DataValor };

struct MovementsSelection {
    std::int64_t conta = 0;     // the chosen account; 0 for none
    QString rubrica;            // a heading's name; blank for every heading
    QDate desde;                // an invalid date for none
    QDate ate;
    std::optional<MovementFilterField> campo; // the filter; none when no field is chosen
    lists::Condition condicao = lists::Condition::Parte;
    QString valor;              // the filter's typed value; blank for no filter
    bool apenasManuais = false; // "MR" movements only
};

// What a selection lists: the movements' query, or the warning of a missing
// account or heading (nothing listed then). No account: nothing listed.
struct MovementsListing {
    int refusal = 0;
    std::optional<lists::ListQuery> query;
    std::int64_t conta = 0;
    // Which of the account's movements the query lists, as one condition
    // with its values.
    QString listed;
    db::Params listedValues;
};

// The four figures of the window; every one 0 when nothing is listed.
struct MovementFigures {
    Money contabilistico;       // every movement of the account
    Money conferido;            // its reconciled movements
    Money saldoEm;              // its movements up to `saldoEmDia`
    QDate saldoEmDia;           // "até", or today without it
    Money total;                // the rows listed
};

class Movements {
public:
    // The filter's field list: "Data movimento", "Descrição", "Valor",
    // "Data valor".
    static QStringList fieldCaptions(int languageOffset);
    static std::optional<MovementFilterField> fieldAt(int index);

    // The grid: key, date, value date (empty while unreconciled), origin
    // (hidden), description, amount ("0,50"; none shows "0,00"), "X" for a
    // movement not typed in the bank windows. By date or value date, newest first (unreconciled last), by
    // amount or by description.
    enum Column { Chave, Data, DataValor, Origem, Descricao, Valor, Aut };
    static const lists::Columns& list();
    // ConsultaMovimentosBancarios: the query of a selection. A filter value
    // its field cannot read (not a date dd-mm-yyyy, not an amount) filters
    // nothing; an amount compares in exact cents; "Parte" of a date is that
    // day, of an amount its typed digits ("12,5" in 112,50); an apostrophe
    // in a description's value is searched as "´", as descriptions are
    // typed.
    static MovementsListing listing(db::Database& db, const MovementsSelection& selection);
    // CalculaSaldos for what `listing` lists, "até" or `today` the day of
    // the balance at a day: one pass over the account's movements, which
    // the index TMovimentos.ListaDataSaldos covers unless a description is
    // filtered.
    static MovementFigures figures(db::Database& db, const MovementsSelection& selection,
                                   const MovementsListing& listing, const QDate& today);
    // The start of a period without "Desde o dia".
    static QDate firstDay();
    // An amount as the window shows it: "0,50", "-12,00".
    static QString amountText(Money m);
    // "Saldo em dd-mm-yyyy"
    static QString saldoEmCaption(const QDate& day, int languageOffset);
    // Whether the movement windows open a movement of this origin ("MR" or
    // "LM", in any case).
    static bool openable(const QString& aplicacao);
};

} // namespace lumiro::banking
