/*
 * Builds the occurrence search and its export. checkCriteria refuses blank or unreadable date
 * boxes. searchQuery turns the criteria into conditions on the list query that searchColumns
 * declares. exportFile writes listed rows as semicolon-separated quoted cells whose kinds follow
 * those same columns. The date condition is on the conclusion or the registration date; ticked
 * states add an OR of conditions on the occurrence's dates. queryChoices fills the condominium,
 * equipment type and user entries, and stateHelpLines and exportHeader give fixed texts.
 */
#include "OccurrenceSearch.h"

#include "core/CsvFile.h"
#include "core/Dates.h"
#include "core/TextIds.h"
#include "occurrences/OccurrenceClosing.h"

namespace lumiro::occurrences {

namespace {
namespace FILE_LOCAL {

// An unreadable box gives an invalid QDate, so callers test isValid instead of handling the
// reading.
QDate dateOf(const QString& box)
{
    const Reading<QDate> d = dates::readBox(box);
    return d ? d.value() : QDate();
}

// A box is blank when typedDigits of it is empty, whatever else the masked text holds.
bool blank(const QString& box)
{
    return typedDigits(box).isEmpty();
}

} // namespace FILE_LOCAL
} // namespace

CriteriaRefusal checkCriteria(const OccurrenceCriteria& c)
{
    using FILE_LOCAL::blank;
    using FILE_LOCAL::dateOf;
    // With one day only diaBox must be filled; with an interval both ends must. The second value
    // is 1 for the day box's refusals, 2 for a blank interval or an unreadable start, and 3 for an
    // unreadable end.
    if (c.dia ? blank(c.diaBox) : blank(c.deBox) || blank(c.ateBox))
        return {txt::OCriterioDeDatasEDe, c.dia ? 1 : 2};
    if (c.dia)
        return dateOf(c.diaBox).isValid() ? CriteriaRefusal{} : CriteriaRefusal{txt::DataInvalida, 1};
    if (!dateOf(c.deBox).isValid())
        return {txt::DataInicialInvalida, 2};
    if (!dateOf(c.ateBox).isValid())
        return {txt::DataFinalInvalida, 3};
    return {};
}

// Every refusal but the blank-criterion one empties its box; no refusal empties nothing.
bool emptiesRefusedBox(const CriteriaRefusal& refusal)
{
    return refusal && refusal.textId != txt::OCriterioDeDatasEDe;
}

// From day 1 of today's month to today: on day 17 the interval is day 1 to day 17 of that month.
DateInterval defaultInterval(const QDate& today)
{
    return {QDate(today.year(), today.month(), 1), today};
}

const lists::Columns& searchColumns()
{
    using lists::Cell;
    // Only a column with a width gets an order, sorting by its own select expression; width-0
    // columns are selected but not sortable.
    const auto col = [](const char* select, int caption = 0, int width = 0, Cell cell = Cell::Text) {
        const QString s = QString::fromLatin1(select);
        lists::Column c{.caption = caption, .width = width, .select = s, .cell = cell};
        if (width > 0)
            c.order = {s};
        return c;
    };
    // Built once. Inner joins drop an occurrence whose condominium or type row is missing, while
    // the left joins leave null cells for a missing supplier, equipment, intervention type, user
    // or reporter. TContacto and TPagador are both joined on CodContacto, and the CASE columns
    // take the contact's name and phone when TipoContacto is 'O', else the payer's.
    static const lists::Columns t{
        .from = QStringLiteral(
            "TOcorrencia INNER JOIN TCondominio ON TCondominio.CodCondominio = TOcorrencia.CodCondominio "
            "INNER JOIN TTipoOcorrencia ON TOcorrencia.idTipoOcorrencia = TTipoOcorrencia.idTipoOcorrencia "
            "LEFT JOIN TFornecedor ON TOcorrencia.CodFornecedor = TFornecedor.CodFornecedor "
            "LEFT JOIN TEquipamento ON TOcorrencia.CodEquipamento = TEquipamento.CodEquipamento "
            "LEFT JOIN TTipoIntervencao ON TOcorrencia.idTipoIntervencao = TTipoIntervencao.idTipoIntervencao "
            "LEFT JOIN TUtilizador ON TOcorrencia.CodUtilizador = TUtilizador.CodUtilizador "
            "LEFT JOIN TContacto ON TOcorrencia.CodContacto = TContacto.CodContacto "
            "LEFT JOIN TPagador ON TOcorrencia.CodContacto = TPagador.CodPagador"),
        .key = {QStringLiteral("TOcorrencia.idOcorrencia")},
        .columns = {col("TOcorrencia.idOcorrencia"),
                    col("TOcorrencia.idOcorrencia", txt::N, 40, Cell::Integer),
                    col("TOcorrencia.Data_Ocorrencia", txt::Ocorrencia, 67, Cell::Date),
                    col("TOcorrencia.CodCondominio", txt::Cond, 53, Cell::Trimmed),
                    col("TCondominio.Nome", txt::Nome, 147),
                    col("TTipoOcorrencia.Descricao", txt::TipoOcorrencia, 180),
                    col("TOcorrencia.Data_Participacao", txt::Particip, 67, Cell::Date),
                    col("TFornecedor.Nome", txt::Fornecedor, 67),
                    col("TOcorrencia.Data_Intervencao", txt::Inicio, 67, Cell::Date),
                    col("TOcorrencia.Data_Conclusao", txt::Conclusao, 67, Cell::Date),
                    col("TOcorrencia.Hora_intervencao"),
                    col("TOcorrencia.Hora_Conclusao"),
                    col("TOcorrencia.DataLancamento", 0, 0, Cell::Date),
                    col("TOcorrencia.Documento"),
                    col("TOcorrencia.Custo", 0, 0, Cell::TypedAmount),
                    col("TOcorrencia.Tecnico"),
                    col("TOcorrencia.Desc_Conclusao"),
                    col("CASE WHEN UPPER(TOcorrencia.TipoContacto) = 'O' THEN TContacto.Nome ELSE TPagador.Nome END"),
                    col("CASE WHEN UPPER(TOcorrencia.TipoContacto) = 'O' THEN TContacto.Telefone ELSE TPagador.Telefones END"),
                    col("TEquipamento.Descricao"),
                    col("TTipoIntervencao.Descricao"),
                    col("TOcorrencia.Desc_Ocorrencia"),
                    col("TUtilizador.Nome"),
                    col("TOcorrencia.Hora_Ocorrencia"),
                    col("TFornecedor.Telefones"),
                    col("TOcorrencia.Hora_Participacao")},
        .sortColumn = -1,
    };
    return t;
}

lists::ListQuery searchQuery(const OccurrenceCriteria& c)
{
    lists::ListQuery q = searchColumns().query();
    // A null date compares neither equal nor in range in SQL, so an occurrence not yet concluded
    // never matches a search by conclusion date.
    const QString date = c.conclusao ? QStringLiteral("TOcorrencia.Data_Conclusao") : QStringLiteral("TOcorrencia.Data_Ocorrencia");
    if (c.dia)
        q.where(date + QStringLiteral(" = ?"), {FILE_LOCAL::dateOf(c.diaBox)});
    else
        q.where(date + QStringLiteral(" >= ? AND ") + date + QStringLiteral(" <= ?"),
                {FILE_LOCAL::dateOf(c.deBox), FILE_LOCAL::dateOf(c.ateBox)});
    // A criterion left empty or 0 adds no condition; text criteria are trimmed before they are
    // compared.
    if (!c.condominio.trimmed().isEmpty())
        q.where(QStringLiteral("TOcorrencia.CodCondominio = ?"), {c.condominio.trimmed()});
    if (c.fornecedor != 0)
        q.where(QStringLiteral("TOcorrencia.CodFornecedor = ?"), {c.fornecedor});
    if (c.tipo != 0)
        q.where(QStringLiteral("TOcorrencia.idTipoOcorrencia = ?"), {c.tipo});
    if (c.tipoIntervencao != 0)
        q.where(QStringLiteral("TOcorrencia.idTipoIntervencao = ?"), {c.tipoIntervencao});
    // The type is read through the left join on TEquipamento, so choosing a type excludes
    // occurrences without equipment.
    if (c.tipoEquipamento != 0)
        q.where(QStringLiteral("TEquipamento.idTipoEquipamento = ?"), {c.tipoEquipamento});
    if (!c.equipamento.trimmed().isEmpty())
        q.where(QStringLiteral("TOcorrencia.CodEquipamento = ?"), {c.equipamento.trimmed()});
    if (!c.utilizador.trimmed().isEmpty())
        q.where(QStringLiteral("TOcorrencia.CodUtilizador = ?"), {c.utilizador.trimmed()});
    // The states each occurrence is in, derived from its dates.
    static const char* const conditions[] = {
        "TOcorrencia.Data_Participacao IS NULL",
        "(TOcorrencia.Data_Participacao IS NOT NULL AND TOcorrencia.Data_Intervencao IS NULL)",
        "(TOcorrencia.Data_Intervencao IS NOT NULL AND TOcorrencia.Data_Conclusao IS NULL)",
        "TOcorrencia.Data_Conclusao IS NOT NULL",
        "TOcorrencia.DataLancamento IS NOT NULL",
    };
    // estados[i] ticks conditions[i] (to participate, to start, in progress, concluded, posted).
    // Ticked states are ORed inside one parenthesis, so ticking the first and fourth matches
    // either. No tick adds no condition. A posted occurrence can match another state as well.
    QStringList states;
    for (std::size_t i = 0; i < c.estados.size(); ++i)
        if (c.estados[i])
            states << QString::fromLatin1(conditions[i]);
    if (!states.isEmpty())
        q.where(QLatin1Char('(') + states.join(QStringLiteral(" OR ")) + QLatin1Char(')'), {});
    return q;
}

QStringList stateHelpLines()
{
    // Four states, each a title, a blank line, its text and two blank lines; posting has no entry.
    return {QStringLiteral("     Por PARTICIPAR"),
            QString(),
            QStringLiteral("Ocorrência não comunicada ao terceiro, com data e hora de comunicação ao terceiro nulas."),
            QString(),
            QString(),
            QStringLiteral("     Por INICIAR"),
            QString(),
            QStringLiteral("Ocorrência já comunicada ao terceiro, mas que ainda não foi iniciada, com data e hora de"),
            QStringLiteral("inicio de intervenção nulas."),
            QString(),
            QString(),
            QStringLiteral("     Em CURSO"),
            QString(),
            QStringLiteral("Ocorrência já comunicada ao terceiro com intervenção pelo técnico inicializada, mas não"),
            QStringLiteral("finalizadas, com data e hora de fim de intervenção nulas."),
            QString(),
            QString(),
            QStringLiteral("     CONCLUIDA"),
            QString(),
            QStringLiteral("Ocorrência já terminada com data e hora de conclusão de intervenção preenchidas. "),
            QString(),
            QString(),
            QString()};
}

QString exportHeader()
{
    // Its 25 names follow the 25 search columns after the hidden key, in their order.
    return QStringLiteral(
        "Registo Número;Registo Data;Ocorrência Número Condomínio;Ocorência Nome Condomínio;Ocorrência Tipo;"
        "Participação Data;Participação Fornecedor;Intervenção Data Início;Intervenção Data Conclusão;"
        "Intervenção Hora Início;Intervenção Hora Conclusão;Intervenção Data Lançamento;Intervenção Documento;"
        "Intervenção Custo;Intervenção Técnico;Intervenção Descrição;Ocorrência Contacto;Ocorrência Telefone;"
        "Ocorrência Equipamento;Ocorrência Tipo Intervenção;Ocorrência Descrição;Registo Utilizador;Registo Hora;"
        "Participação Telefone;Participação Hora");
}

QByteArray exportFile(const std::vector<QStringList>& rows)
{
    // The kind of each cell is its column's (after the hidden key): numbers,
    // dates and the cost are values, the rest texts as typed.
    csv::Kinds kinds;
    // kinds[c] is the kind of columns[c + 1], so row cell 0 is taken as the shown number, not the
    // hidden key.
    const std::vector<lists::Column>& columns = searchColumns().columns;
    for (std::size_t c = 1; c < columns.size(); ++c) {
        const lists::Cell cell = columns[c].cell;
        const bool value = cell == lists::Cell::Integer || cell == lists::Cell::Date || cell == lists::Cell::Amount
                           || cell == lists::Cell::TypedAmount;
        kinds.push_back(value ? csv::Kind::Value : csv::Kind::Text);
    }
    QString text = exportHeader() + QStringLiteral("\r\n");
    for (const QStringList& row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            // Cells past the known kinds are Text. Each cell goes through csv::inert for its kind,
            // then its quotes are doubled and carriage returns become blanks. Every cell, the last
            // one too, is quoted and followed by ";".
            QString cell = csv::inert(row[c], c < qsizetype(kinds.size()) ? kinds[std::size_t(c)] : csv::Kind::Text);
            cell.replace(QLatin1Char('"'), QStringLiteral("\"\"")).replace(QLatin1Char('\r'), QLatin1Char(' '));
            text += QLatin1Char('"') + cell + QStringLiteral("\";");
        }
        text += QStringLiteral("\r\n");
    }
    // The UTF-8 byte order mark lets spreadsheet programs read the accented texts as UTF-8.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

QueryChoices queryChoices(db::Database& db)
{
    QueryChoices c;
    // Condominiums by code, each stored as its trimmed code with "code - name"; each callback
    // returns true to keep reading.
    db.forEach(QStringLiteral("SELECT CodCondominio, Nome FROM TCondominio ORDER BY CodCondominio"), {},
               [&c](const db::Row& row) {
                   const QString code = row.text(u"CodCondominio").trimmed();
                   c.condominios.emplace_back(code, code + QStringLiteral(" - ") + row.text(u"Nome"));
                   return true;
               });
    db.forEach(QStringLiteral("SELECT idTipoEquipamento, Descricao FROM TTipoEquipamento ORDER BY Descricao, "
                              "idTipoEquipamento"),
               {}, [&c](const db::Row& row) {
                   c.tiposEquipamento.emplace_back(row.integer(u"idTipoEquipamento"), row.text(u"Descricao"));
                   return true;
               });
    // Users by code, each stored as its trimmed code with its name.
    db.forEach(QStringLiteral("SELECT CodUtilizador, Nome FROM TUtilizador ORDER BY CodUtilizador"), {},
               [&c](const db::Row& row) {
                   c.gestores.emplace_back(row.text(u"CodUtilizador").trimmed(), row.text(u"Nome"));
                   return true;
               });
    return c;
}

} // namespace lumiro::occurrences
