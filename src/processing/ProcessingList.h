#pragma once

#include "core/ListColumns.h"
#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The processing maintenance list (frmProcessamentos): the processings of
// the exercise each condominium is in now, filtered on the description or
// the condominium, in the order of the bold heading.
namespace lumiro::processing {

// The grid's columns.
enum ProcessingListColumn {
    ListaCodigo = 0,     // CodProcessamento (hidden)
    ListaData = 1,       // Data, dd-mm-yyyy
    ListaDescricao = 2,  // Descricao
    ListaCondominio = 3, // CodCondominio
    ListaValor = 4,      // Valor rounded to cents, as typed ("12,5"); empty while the run has none
    ListaMes = 5,        // Mes (hidden): a periodic run's month, empty for the others
    ListaAno = 6,        // Ano (hidden)
};

// The list's column table; its field combo: text 11800 "Processamento"
// filters the description, text 10440 "Condomínio" the condominium's code.
const lists::Columns& processingList();

// The list: a processing is listed while its Exercicio equals, as text, the
// current Exercicio of its condominium; a processing of an earlier exercise
// never is. The typed value is bound ("Parte" with its wildcards escaped).
lists::ListQuery processingListQuery(const lists::Filter& filter);

// A row of a periodic run: its month cell is neither empty nor "0". Such a
// row is deleted with its whole month through the deletion window; any other
// is deleted alone.
bool periodicRow(const QString& mesCell);

// The condominium as the deletion window's combo lists it ("code - name");
// empty when it is not stored.
QString condominiumItem(db::Database& db, const QString& codCondominio);

} // namespace lumiro::processing
