#pragma once

#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"
#include "correspondence/CollectionLetters.h"

#include <QString>

#include <optional>
#include <vector>

namespace lumiro::db {
class Database;
}

// The collection letters (report 27, C_rCartaCob): one letter per addressee,
// or per addressee and fraction, with the chosen text's opening and closing,
// the address block, the lines and their total, and the place-and-date line.
namespace lumiro::correspondence {

struct CollectionLetterOptions {
    QString codCondominio;
    QString texto;          // the letter text's name; its texts reach the letters as values
    bool agrupar = true;    // one letter per addressee; else per addressee and fraction
    bool porCondomino = false; // the letter of one payer (its title)
    QString localData;      // "<place>, <dd-mm-yyyy>", empty for no line
    // The lines the letters print, after the balance rule. Without them
    // (the command line) every fraction's notices and credits of the
    // condominium are taken, every payer, and the balance rule applied.
    std::optional<std::vector<LetterLine>> linhas;
};

inline constexpr report::ReportNumber<CollectionLetterOptions> kCollectionLetterReport{27};

// Values: the document header of the condominium, "cartas", one item per
// letter in the order of the lines (destinatario, morada, textoInicial,
// textoFinal, localData, temLocalData, "linhas" with fraccao, descricao,
// numero, emissao, vencimento, valor; total; "primeira" on the first letter),
// and "utilizador".
report::Values collectionLetterValues(db::Database& db, const CollectionLetterOptions& options, int languageOffset);

// Registers report 27; its command-line options are "condominio", "texto",
// "agrupar" and "localdata".
void registerReports(report::ReportRegistry& registry);

} // namespace lumiro::correspondence
