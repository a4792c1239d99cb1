#pragma once

#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"

#include <QDateTime>
#include <QString>

namespace lumiro::db {
class Database;
}

namespace lumiro::report {

// Values every report's page header uses: "empresa" (the managing company's
// name), "utilizador" (the name of the user who asks for it), "titulo" and
// "dataImpressao" ("dd-MM-yyyy hh:mm" of the moment printed).
Values standardValues(db::Database& db, const QString& title, const ReportContext& context);
// Puts the standard values, titled with the report's title, under a built
// report's own values.
void addStandardValues(db::Database& db, BuiltReport& report, const ReportContext& context);

// The header and footer of a document (a payment notice, a receipt, a
// letter) of a condominium, as the settings row asks. Its header
// ("Cabeçalho dos documentos", CabCorresp): "L" the managing company, "C"
// the condominium, "N" (or anything else) none: "temCabecalho",
// "cabecalhoNome" and "cabecalhoLinhas", each with "linha" (the address's
// lines, then the company's phones, fax and e-mail, then its tax number,
// capital, registry and member number, or the condominium's tax number; the
// empty ones left out). Its footer ("Rodapé dos documentos"), "rodape": the
// footer text followed by the company's name, empty when the text is blank.
Values documentValues(db::Database& db, const QString& codCondominio, int languageOffset);

// The name of a printed copy: 1 "Original", 2 "Duplicado", 3 "Triplicado",
// 4 "Quadruplicado"; empty from copy 5 on.
QString nomeVia(int copy, int languageOffset = 0);

// Values for the generic listing layout, used by reports that have no layout
// of their own yet: "colunas" (each with "titulo" and "direita") and
// "linhas" (each with "celulas", each with "valor" and "direita").
class GenericTable {
public:
    void addColumn(const QString& heading, bool rightAligned = false);
    void addRow(const QStringList& cells);
    int columnCount() const { return int(columns_.size()); }
    int rowCount() const { return int(rows_.size()); }
    void writeTo(Values& target) const;

    // The columns of Tabela1 that hold anything, from the values of the work
    // tables (WorkTables::values()).
    static GenericTable fromWorkTables(const Values& workValues);

private:
    struct Column {
        QString heading;
        bool right = false;
    };
    std::vector<Column> columns_;
    std::vector<QStringList> rows_;
};

} // namespace lumiro::report
