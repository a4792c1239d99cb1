/*
 * Fills the two selection grids of the current-account window from the database. mostraFraccoes
 * reads a condominium's fractions with their zone, owner and tenant names joined in, and sorts
 * them in SQL by the chosen heading. mostraProcessamentos reads an exercise's processings and
 * gives each one its notices' total, taken from a single grouped sum. Every other processing
 * heading is sorted in memory by sortProcessings. reloadsProcessings tells the caller which
 * headings read the rows again first, which drops the marks.
 */
#include "SelectionGrids.h"

#include "listings/Sums.h"

#include "core/TextCompare.h"

#include <algorithm>
#include <limits>

namespace lumiro::listings {

std::vector<FractionRow> mostraFraccoes(db::Database& db, const QString& codigo, FractionOrder order)
{
    std::vector<FractionRow> rows;
    // A blank or all-space code returns no rows and runs no query.
    if (codigo.trimmed().isEmpty())
        return rows;
    QString orderBy;
    switch (order) {
    // A fraction without a zone, owner or tenant comes after the others, on both engines.
    case FractionOrder::Zona:
        // The LEFT JOIN leaves the name NULL for a fraction with no zone. The CASE puts those rows
        // last whichever way the engine orders NULLs, and the fraction code breaks ties.
        orderBy = QStringLiteral("CASE WHEN TZona.Nome IS NULL THEN 1 ELSE 0 END, TZona.Nome, TFraccao.CodFraccao");
        break;
    case FractionOrder::Fraccao:
    case FractionOrder::Seleccionada: orderBy = QStringLiteral("TFraccao.CodFraccao"); break;
    case FractionOrder::Descricao: orderBy = QStringLiteral("TFraccao.Nome, TFraccao.CodFraccao"); break;
    case FractionOrder::Proprietario:
        orderBy = QStringLiteral("CASE WHEN Prop.Nome IS NULL THEN 1 ELSE 0 END, Prop.Nome, TFraccao.CodFraccao");
        break;
    case FractionOrder::Inquilino:
        orderBy = QStringLiteral("CASE WHEN Inq.Nome IS NULL THEN 1 ELSE 0 END, Inq.Nome, TFraccao.CodFraccao");
        break;
    }
    // The ORDER BY clause is joined into the text because it cannot be bound as a parameter. It
    // only ever holds one of the fixed strings above, while the condominium code is bound.
    db.forEach(QStringLiteral("SELECT TZona.Nome AS Zona, TFraccao.CodFraccao AS Cod, TFraccao.Nome AS Nome, "
                              "Prop.Nome AS Prop, Inq.Nome AS Inq FROM TFraccao "
                              "LEFT JOIN TZona ON TFraccao.CodZona = TZona.CodZona "
                              "LEFT JOIN TPagador Prop ON TFraccao.CodProprietario = Prop.CodPagador "
                              "LEFT JOIN TPagador Inq ON TFraccao.CodInquilino = Inq.CodPagador "
                              "WHERE TFraccao.CodCondominio = ? ORDER BY ")
                   + orderBy,
               {codigo.trimmed()}, [&rows](const db::Row& r) {
                   rows.push_back({r.text(u"Zona"), r.text(u"Cod"), r.text(u"Nome"), r.text(u"Prop"), r.text(u"Inq")});
                   return true;
               });
    return rows;
}

std::vector<ProcessingRow> mostraProcessamentos(db::Database& db, const QString& codigo, int exercicio,
                                                ProcessingOrder order)
{
    std::vector<ProcessingRow> rows;
    const QString code = codigo.trimmed();
    // The exercise is bound as its decimal text.
    const QString exercise = QString::number(exercicio);
    // One query sums every notice of the exercise, grouped by processing code. Each value is
    // rounded to cents half away from zero before it is added. notices.of then reads each row's
    // total without another query.
    const Sums notices = sumsBy(db,
                                {.from = QStringLiteral("TAviso INNER JOIN TProcessamento "
                                                        "ON TAviso.CodProc = TProcessamento.CodProcessamento"),
                                 .column = QStringLiteral("TAviso.Valor"),
                                 .where = QStringLiteral("TProcessamento.CodCondominio = ? AND TProcessamento.Exercicio = ?"),
                                 .params = {code, exercise},
                                 .rounding = Rounding::HalfAway},
                                QStringLiteral("TAviso.CodProc"));
    db.forEach(QStringLiteral("SELECT CodProcessamento, Data, DataVenc, Descricao, Valor FROM TProcessamento "
                              "WHERE CodCondominio = ? AND Exercicio = ? ORDER BY ")
                   + (order == ProcessingOrder::Processamento ? QStringLiteral("Descricao, CodProcessamento")
                                                             : QStringLiteral("CodProcessamento")),
               {code, exercise}, [&](const db::Row& r) {
                   ProcessingRow row;
                   row.codProcessamento = r.integer(u"CodProcessamento");
                   row.descricao = r.text(u"Descricao");
                   row.data = r.date(u"Data");
                   row.dataVenc = r.date(u"DataVenc");
                   // A NULL value leaves the optional empty rather than zero. The Valor sort
                   // places such rows before every amount.
                   if (!r.isNull(u"Valor"))
                       row.valor = r.money(u"Valor").roundHalfEven(2);
                   row.valorAvisos = notices.of(row.codProcessamento);
                   rows.push_back(std::move(row));
                   return true;
               });
    return rows;
}

bool reloadsProcessings(ProcessingOrder order)
{
    return order == ProcessingOrder::Data || order == ProcessingOrder::DataVenc || order == ProcessingOrder::Valor;
}

void sortProcessings(std::vector<ProcessingRow>& rows, ProcessingOrder order)
{
    // A missing amount maps to the smallest int64, so under Valor the rows with no value come
    // first.
    auto money = [](const std::optional<Money>& m) { return m ? m->raw() : std::numeric_limits<std::int64_t>::min(); };
    // stable_sort keeps equal rows in the order they arrived. For example, two processings with
    // the same date stay in the code order they were read in.
    std::stable_sort(rows.begin(), rows.end(), [&](const ProcessingRow& a, const ProcessingRow& b) {
        switch (order) {
        case ProcessingOrder::Processamento: return text::compare(a.descricao, b.descricao) < 0;
        case ProcessingOrder::Data: return a.data < b.data;
        case ProcessingOrder::DataVenc: return a.dataVenc < b.dataVenc;
        case ProcessingOrder::Valor: return money(a.valor) < money(b.valor);
        case ProcessingOrder::Somatorio: return a.valorAvisos < b.valorAvisos;
        // This is true only when a is unmarked and b is marked. Unmarked rows come first, and each
        // group keeps its previous order.
        case ProcessingOrder::Seleccionado: return !a.marcado && b.marcado;
        }
        // This is reached only for a value outside the enum; returning false treats the two rows
        // as equal.
        return false;
    });
}

} // namespace lumiro::listings
