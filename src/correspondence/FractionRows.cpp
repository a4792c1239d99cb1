/*
 * Supplies the SQL pieces and row reading shared by the fraction grids, plus the helpers for the
 * mark column. fractionRows here and the debtors query both concatenate fractionColumns,
 * fractionJoins and fractionOrder. readFraction relies on the aliases that fractionColumns gives.
 * The label functions map header positions to a FractionSort. markOrder, unmarkWithoutTenant and
 * markByAddressee work on the grid's marks in memory, by row index.
 */
#include "FractionRows.h"

namespace lumiro::correspondence {

FractionSort sortOfLabel(int label)
{
    switch (label) {
    case 0: return FractionSort::Zona;
    case 1: return FractionSort::Fraccao;
    case 2: return FractionSort::Descricao;
    case 3: return FractionSort::Proprietario;
    case 4: return FractionSort::Inquilino;
    case 5: return FractionSort::Marca;
    default: return FractionSort::None;
    }
}

FractionSort sortOfDebtorLabel(int label)
{
    switch (label) {
    // In the debtors grid label 5 is the value and 6 the mark; from sortOfLabel, label 5 gives
    // Marca instead.
    case 5: return FractionSort::Valor;
    case 6: return FractionSort::Marca;
    // Labels 0 to 4 map as in the plain grid; a negative label or one above 6 gives None.
    default: return label >= 0 && label < 5 ? sortOfLabel(label) : FractionSort::None;
    }
}

QString fractionColumns()
{
    // These aliases must match the names readFraction reads back.
    return QStringLiteral("TZona.Nome AS Zona, TFraccao.CodFraccao AS Cod, TFraccao.Nome AS Descricao, "
                          "Prop.Nome AS Prop, Inq.Nome AS Inq, Prop.CodPagador AS CodProp, Inq.CodPagador AS CodInq");
}

QString fractionJoins()
{
    // LEFT JOINs keep fractions with no zone, owner or tenant; those columns come back NULL.
    return QStringLiteral(" LEFT JOIN TZona ON TFraccao.CodZona = TZona.CodZona"
                          " LEFT JOIN TPagador Prop ON TFraccao.CodProprietario = Prop.CodPagador"
                          " LEFT JOIN TPagador Inq ON TFraccao.CodInquilino = Inq.CodPagador");
}

QString fractionOrder(FractionSort sort, const QString& valueOrder)
{
    // Every order ends with the fraction's code, so that equal keys keep one
    // order on both engines.
    const QString code = QStringLiteral("TFraccao.CodFraccao");
    switch (sort) {
    case FractionSort::Zona: return QStringLiteral("TZona.Nome, ") + code;
    case FractionSort::Descricao: return QStringLiteral("TFraccao.Nome, ") + code;
    case FractionSort::Proprietario: return QStringLiteral("Prop.Nome, ") + code;
    case FractionSort::Inquilino: return QStringLiteral("Inq.Nome, ") + code;
    case FractionSort::Valor:
        // Valor without a value order, as in the plain grid, falls back to code order.
        if (!valueOrder.isEmpty())
            return valueOrder + QStringLiteral(", ") + code;
        return code;
    case FractionSort::Fraccao:
    case FractionSort::Marca:
    case FractionSort::None: return code;
    }
    return code;
}

FractionRow readFraction(const db::Row& r)
{
    FractionRow f;
    f.zona = r.text(u"Zona");
    f.codFraccao = r.text(u"Cod");
    f.descricao = r.text(u"Descricao");
    f.proprietario = r.text(u"Prop");
    f.inquilino = r.text(u"Inq");
    // A NULL code becomes 0, the value that addresseeOf hands back for "none".
    f.codProprietario = r.isNull(u"CodProp") ? 0 : r.integer(u"CodProp");
    f.codInquilino = r.isNull(u"CodInq") ? 0 : r.integer(u"CodInq");
    return f;
}

std::int64_t addresseeOf(const FractionRow& row, Addressee who)
{
    return who == Addressee::Inquilino ? row.codInquilino : row.codProprietario;
}

std::vector<FractionRow> fractionRows(db::Database& db, const QString& codCondominio, FractionSort sort)
{
    const QString code = codCondominio.trimmed();
    if (code.isEmpty())
        return {};
    // No value order is passed here, so the Valor sort gives code order.
    const QString sql = QStringLiteral("SELECT ") + fractionColumns() + QStringLiteral(" FROM TFraccao")
                        + fractionJoins() + QStringLiteral(" WHERE TFraccao.CodCondominio = ? ORDER BY ")
                        + fractionOrder(sort);
    std::vector<FractionRow> out;
    db.forEach(sql, {code}, [&out](const db::Row& r) {
        out.push_back(readFraction(r));
        return true;
    });
    return out;
}

std::vector<int> markOrder(const std::vector<bool>& marks)
{
    std::vector<int> out;
    out.reserve(marks.size());
    // There are two passes, unmarked rows first and then marked ones, each in ascending index
    // order. Marks {true,false,true,false} give {1,3,0,2}.
    for (const bool wanted : {false, true})
        for (std::size_t i = 0; i < marks.size(); ++i)
            if (marks[i] == wanted)
                out.push_back(int(i));
    return out;
}

void unmarkWithoutTenant(std::vector<bool>& marks, const std::vector<FractionRow>& rows)
{
    // The loop stops at the shorter of the two vectors; marks beyond the rows are left unchanged.
    for (std::size_t i = 0; i < marks.size() && i < rows.size(); ++i)
        if (rows[i].inquilino.trimmed().isEmpty())
            marks[i] = false;
}

void markByAddressee(std::vector<bool>& marks, const std::vector<FractionRow>& rows, Addressee addressee)
{
    if (addressee == Addressee::Inquilino)
        unmarkWithoutTenant(marks, rows);
    else
        marks.assign(marks.size(), true);
}

} // namespace lumiro::correspondence
