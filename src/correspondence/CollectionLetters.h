#pragma once

#include "core/Money.h"
#include "core/db/Database.h"
#include "core/report/WorkTables.h"
#include "correspondence/Criteria.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

// The collection letters per fraction: the lines of every letter, built from
// the open notices and, on request, the available credits of the fractions
// marked in the debtors grid. Each line names its addressee by payer code, so
// two people of one name never share a letter.
namespace lumiro::correspondence {

// A row the user left marked in the debtors grid: the fraction's code as
// stored and its description as the grid shows it.
struct MarkedFraction {
    QString codFraccao;
    QString descricao;
};

struct LetterRequest {
    QString codCondominio;
    QString texto;                       // the letter text's name
    std::vector<MarkedFraction> fraccoes; // the marked rows, in grid order
    QDate desde;                         // due-date bounds; invalid: open
    QDate ate;
    Payers pagadores = Payers::Todas;
    bool copiaProprietario = false;
    bool incluirCreditos = true;
    bool agrupar = true;

    // The tab's criteria (whatever criterion filled the grid, the letters
    // take the notices due within the date boxes) and the marked rows.
    static LetterRequest of(const Criteria& criteria, std::vector<MarkedFraction> marked);
};

// A line of a letter, as the work table stages it.
struct LetterLine {
    std::int64_t codPagador = 0; // the addressee
    QString destinatario;        // form of address and name, at most 50 characters
    QString morada;              // the mailing address (the proxy's when there is one)
    QString codFraccao;          // as stored
    QString fraccao;             // "<code> - <description>", at most 50 characters
    QString descricao;           // the notice's, else its processing's; a credit's, else "Crédito"
    QString tipo;                // "A" (notice) or "C" (credit) and the condominium's code
    Money valor;                 // a notice's open amount; minus a credit's available amount
    std::int64_t numero = 0;     // the notice's or credit's number
    QDate emissao;               // issue date, or the credit's date
    QDate vencimento;            // a notice's due date; invalid for credits and notices without
    bool operator==(const LetterLine&) const = default;
};

// The checks before anything is asked or staged: a condominium and a text
// are required (10445), then a marked fraction (11998). 0 when it passes.
int letterRefusal(const LetterRequest& request);

// Every line of the request, notices first, then credits, each in fraction
// and date order: a notice or credit is taken by the payer rule ("Todas"
// every one; "Actuais" those of the fraction's present owner or tenant;
// "Anteriores" those of anyone else) and, with the owner's copy on, repeated
// for the fraction's owner when the owner is another person. A fraction
// without an owner gets no copy.
std::vector<LetterLine> letterLines(db::Database& db, const LetterRequest& request, int languageOffset);

// The balance rule: the lines of an addressee (grouped) or of an addressee
// and fraction (ungrouped) whose sum is 0 or less are dropped.
void keepOwedLetters(std::vector<LetterLine>& lines, bool agrupar);

// The lines in the work tables, as the address file of the letters reads
// them: Tabela1 the condominium (code, name), TCriterios one row per line
// (Campo1 address, Campo2 addressee, Campo3 fraction, Campo4 description,
// Campo5 kind, Campo6 the amount, exact, Campo8 number, Data1 issue, Data2
// due date). Both tables are emptied first.
void stageLetterLines(report::WorkTables& work, const QString& codCondominio, const QString& nomeCondominio,
                      const std::vector<LetterLine>& lines);

// The collection letter of one payer, over the notices due and the credits
// dated within a range, in one condominium or in every one.
struct PayerLetterRequest {
    std::int64_t codPagador = 0; // 0: no payer of that name
    QString nomePagador;         // as the payer box shows it
    QString codCondominio;       // empty: every condominium
    QString texto;               // the letter text's name
    QDate desde;                 // invalid: open
    QDate ate;
    bool copiaProprietario = false; // the per-fraction tab's "Cópia p/ proprietário"

    // The per-payer tab's criteria and the payer box's text: the payer
    // chosen in the box, else the one payer bearing the name typed (none
    // when no payer, or more than one, bears it).
    static PayerLetterRequest of(db::Database& db, const Criteria& criteria, const QString& payerName);
};

// A payer and a text are required (10456); 0 when the request passes.
int payerLetterRefusal(const PayerLetterRequest& request);

// The payer's lines: each notice still owed (its fraction still existing),
// then each credit still available, each followed by the owner's copy when
// asked and the fraction's owner is someone else (a fraction without owner
// gets none). No payer rule applies. The fraction reads "<code>   <name>".
std::vector<LetterLine> payerLetterLines(db::Database& db, const PayerLetterRequest& request, int languageOffset);

// Whether the payer's letter prints: no line at all refuses with 11391; a
// balance of 0 or less (the copies included) with the in-credit
// information (payerInCreditText); 0 when it prints.
int payerLetterRefusal(const std::vector<LetterLine>& lines);
// "O crédito de <name> ultrapassa o valor dos avisos em débito." and, on a
// line of its own, "A carta de cobrança não será impressa."
QString payerInCreditText(const QString& payerName, int languageOffset);

// The payer's lines in TCriterios, laid out as the letters per fraction
// stage theirs; Tabela1 is emptied and left empty.
void stagePayerLetterLines(report::WorkTables& work, const std::vector<LetterLine>& lines);

} // namespace lumiro::correspondence
