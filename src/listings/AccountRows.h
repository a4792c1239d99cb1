#pragma once

#include "listings/Listing.h"

#include "core/Money.h"
#include "core/db/Database.h"
#include "core/report/Values.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

// What the rows of the current-account listings share: the documents and
// names they show, and the row of one document with its order.
//
// The notices' and credits' numbers and descriptions are noted as the rows
// are read, from the same queries; the names of payers, condominiums and
// fractions are read afterwards for the codes the rows hold, one query per
// table and never one per row.
namespace lumiro::listings {

// A current-account report: numbered `number`, captioned "Contas correntes",
// its Tabela1 of `columns`.
ListingReport accountReport(int number, QStringList columns = {});

// Runs `read` between the first and the last of `steps` steps of a listing's
// progress; false when the user cancelled.
bool readSteps(const ListingContext& context, int steps, const std::function<void()>& read);

// A notice or credit a row names: its number and description, and its value
// as stored where a listing prints it.
struct AccountDocument {
    QString numero;
    QString descricao;
    Money valor;
};

struct AccountNames {
    std::map<std::int64_t, AccountDocument> avisos;
    std::map<std::int64_t, AccountDocument> creditos;
    std::map<std::int64_t, QString> recibos;   // receipts' numbers by code
    std::map<QString, QString> condominios;
    std::map<QString, std::map<QString, QString>> fraccoes;   // by condominium, then by fraction code
    std::map<std::int64_t, QString> pagadores;

    // The credit (or notice) `code`; null when no row named it.
    const AccountDocument* document(bool credito, std::int64_t code) const;
    // A receipt's number, a payer's and a fraction's name; empty when unknown.
    QString receipt(std::int64_t code) const;
    QString payer(std::int64_t code) const;
    QString fraction(const QString& condominio, const QString& fraccao) const;

    // The names of the payers whose codes `column` of `rows` holds, or of
    // `codes`.
    void readPayers(db::Database& db, const WorkRows& rows, const QString& column);
    void readPayers(db::Database& db, std::vector<std::int64_t> codes);
    // The names of condominiums `codes`; of all the fractions of
    // condominiums `codes`, or of one condominium.
    void readCondominiums(db::Database& db, const std::vector<db::Value>& codes);
    void readFractions(db::Database& db, const std::vector<db::Value>& condominiums);
    void readFractions(db::Database& db, const QString& condominio);
};

// The values of `column` in `rows`.
std::vector<db::Value> columnValues(const WorkRows& rows, const QString& column);

// The row of one document, laid out from a work row read back: its texts and
// amounts, and what the listing groups and orders it by.
struct AccountLine {
    QString condominio;
    QString fraccao;
    QString pagador;   // the payer's name
    std::int64_t codPagador = 0;
    int kind = 0;      // the listing's own order of its kinds of document
    QDate data;
    int ordem = 0;     // its place among the rows written
    report::Values texts;
    std::vector<Money> amounts;
};

// The order of a listing's lines: by condominium; by payer (name, then code)
// when `byPayer`; by fraction when `byFraction`; then by kind, date and
// the order the rows were written.
void sortLines(std::vector<AccountLine>& lines, bool byPayer, bool byFraction);

// The header of the group of fraction `fraccao` of condominium `condominio`:
// the values `own` to the listing, "fraccao" as printed and "nomeFraccao",
// made once per fraction in `made`.
const report::Values& fractionHeader(std::map<QString, report::Values>& made, const QString& condominio,
                                     const QString& fraccao, const AccountNames& names, const report::Values& own = {});

} // namespace lumiro::listings
