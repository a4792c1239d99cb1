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
    case 5: return FractionSort::Valor;
    case 6: return FractionSort::Marca;
    default: return label >= 0 && label < 5 ? sortOfLabel(label) : FractionSort::None;
    }
}

std::vector<FractionRow> fractionRows(db::Database& db, const QString& codCondominio, FractionSort sort)
{
    const QString code = codCondominio.trimmed();
    if (code.isEmpty())
        return {};
    // Every order ends with the fraction's code, so that equal names keep
    // one order on both engines.
    QString order;
    switch (sort) {
    case FractionSort::Zona: order = QStringLiteral("TZona.Nome, TFraccao.CodFraccao"); break;
    case FractionSort::Descricao: order = QStringLiteral("TFraccao.Nome, TFraccao.CodFraccao"); break;
    case FractionSort::Proprietario: order = QStringLiteral("Prop.Nome, TFraccao.CodFraccao"); break;
    case FractionSort::Inquilino: order = QStringLiteral("Inq.Nome, TFraccao.CodFraccao"); break;
    case FractionSort::Fraccao:
    case FractionSort::Valor:
    case FractionSort::Marca:
    case FractionSort::None: order = QStringLiteral("TFraccao.CodFraccao"); break;
    }
    const QString sql = QStringLiteral(
                            "SELECT TZona.Nome AS Zona, TFraccao.CodFraccao AS Cod, TFraccao.Nome AS Descricao, "
                            "Prop.Nome AS Prop, Inq.Nome AS Inq, Prop.CodPagador AS CodProp, "
                            "Inq.CodPagador AS CodInq "
                            "FROM TFraccao LEFT JOIN TZona ON TFraccao.CodZona = TZona.CodZona "
                            "LEFT JOIN TPagador Prop ON TFraccao.CodProprietario = Prop.CodPagador "
                            "LEFT JOIN TPagador Inq ON TFraccao.CodInquilino = Inq.CodPagador "
                            "WHERE TFraccao.CodCondominio = ? ORDER BY ")
                        + order;
    std::vector<FractionRow> out;
    db.forEach(sql, {code}, [&out](const db::Row& r) {
        FractionRow f;
        f.zona = r.text(u"Zona");
        f.codFraccao = r.text(u"Cod");
        f.descricao = r.text(u"Descricao");
        f.proprietario = r.text(u"Prop");
        f.inquilino = r.text(u"Inq");
        f.codProprietario = r.isNull(u"CodProp") ? 0 : r.integer(u"CodProp");
        f.codInquilino = r.isNull(u"CodInq") ? 0 : r.integer(u"CodInq");
        out.push_back(std::move(f));
        return true;
    });
    return out;
}

std::vector<int> markOrder(const std::vector<bool>& marks)
{
    std::vector<int> out;
    out.reserve(marks.size());
    for (const bool wanted : {false, true})
        for (std::size_t i = 0; i < marks.size(); ++i)
            if (marks[i] == wanted)
                out.push_back(int(i));
    return out;
}

} // namespace lumiro::correspondence
