#include "ProcessingList.h"

#include "core/Dates.h"
#include "core/TextIds.h"

namespace lumiro::processing {

const std::vector<lists::FilterField>& processingListFields()
{
    static const std::vector<lists::FilterField> fields{
        {txt::Processamento, QStringLiteral("p.Descricao"), QString()},
        {txt::Condominio, QStringLiteral("p.CodCondominio"), QString()},
    };
    return fields;
}

std::vector<QStringList> processingListRows(db::Database& db, const ProcessingListFilter& filter)
{
    lists::ListQuery q(QStringLiteral("p.CodProcessamento AS CodProcessamento, p.Data AS Data, p.Descricao AS Descricao, "
                                      "p.CodCondominio AS CodCondominio, p.Valor AS Valor, p.Mes AS Mes, p.Ano AS Ano"),
                       QStringLiteral("TProcessamento p LEFT JOIN TCondominio c ON p.CodCondominio = c.CodCondominio"));
    // The exercise is text in the processing and a number in the condominium.
    q.where(QStringLiteral("p.Exercicio = CAST(c.Exercicio AS TEXT)"), {});
    const auto& fields = processingListFields();
    if (filter.field && *filter.field >= 0 && *filter.field < int(fields.size()) && filter.condition)
        q.filter(fields[std::size_t(*filter.field)], *filter.condition, filter.value);
    switch (filter.orderColumn) {
    case ListaData: q.orderBy(QStringLiteral("p.Data, p.CodProcessamento")); break;
    case ListaDescricao: q.orderBy(QStringLiteral("p.Descricao, p.CodProcessamento")); break;
    case ListaCondominio: q.orderBy(QStringLiteral("p.CodCondominio, p.CodProcessamento")); break;
    default: q.orderBy(QStringLiteral("p.Valor, p.CodProcessamento")); break;
    }
    std::vector<QStringList> rows;
    db.forEach(q.sql(db.dialect()), q.params(), [&rows](const db::Row& r) {
        const auto number = [&r](const char16_t* column) {
            return r.isNull(column) ? QString() : QString::number(r.integer(column));
        };
        rows.push_back({QString::number(r.integer(u"CodProcessamento")), dates::format(r.date(u"Data")),
                        lists::oneLine(r.text(u"Descricao")), r.text(u"CodCondominio"),
                        r.isNull(u"Valor") ? QString() : r.money(u"Valor").roundHalfEven(2).asTyped(), number(u"Mes"),
                        number(u"Ano")});
        return true;
    });
    return rows;
}

bool periodicRow(const QString& mesCell)
{
    const QString mes = mesCell.trimmed();
    return !mes.isEmpty() && mes != QLatin1String("0");
}

QString condominiumItem(db::Database& db, const QString& codCondominio)
{
    const auto row = db.queryOne(QStringLiteral("SELECT CodCondominio, Nome FROM TCondominio WHERE CodCondominio = ?"),
                                 {codCondominio.trimmed()});
    return row ? row->text(u"CodCondominio").trimmed() + QStringLiteral(" - ") + row->text(u"Nome") : QString();
}

} // namespace lumiro::processing
