/*
 * Builds the occurrence list's column set once and turns the filter's choice into a list query.
 * The number and the registration date get their own parsing, the other fields go to the column
 * set's generic filter, and the active switch adds one more condition on top. The last two
 * functions serve opening an occurrence from the list: the warning text and the test of its
 * condominium's state.
 */
#include "OccurrenceList.h"

#include "core/Dates.h"
#include "core/EstadoCondominio.h"
#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::occurrences {

namespace {
namespace FILE_LOCAL {
const QString kNumero = QStringLiteral("TOcorrencia.idOcorrencia");
const QString kRegisto = QStringLiteral("TOcorrencia.Data_Ocorrencia");
} // namespace FILE_LOCAL

// Accepts ASCII 0 to 9 only, so a sign or digits of other scripts fail; an empty text fails too.
bool allDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

const lists::Columns& occurrenceColumns()
{
    using lists::Cell;
    static const QString codCond = QStringLiteral("TCondominio.CodCondominio");
    static const QString condominio = QStringLiteral("TCondominio.Nome");
    static const QString tipo = QStringLiteral("TTipoOcorrencia.Descricao");
    static const QString participacao = QStringLiteral("TOcorrencia.Data_Participacao");
    static const QString inicio = QStringLiteral("TOcorrencia.Data_Intervencao");
    static const QString conclusao = QStringLiteral("TOcorrencia.Data_Conclusao");
    static const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Built on the first call and shared afterwards. The LEFT JOINs keep occurrences whose
    // condominium or type row is gone, with empty cells. The five fields follow
    // OccurrenceListField's order, which occurrenceQuery casts the field index to.
    static const lists::Columns t{
        .from = QStringLiteral("TOcorrencia LEFT JOIN TCondominio ON TOcorrencia.CodCondominio = TCondominio.CodCondominio "
                               "LEFT JOIN TTipoOcorrencia ON TOcorrencia.idTipoOcorrencia = "
                               "TTipoOcorrencia.idTipoOcorrencia"),
        .key = {FILE_LOCAL::kNumero},
        // The hidden key column orders the list while no label is bold.
        .columns = {{.select = FILE_LOCAL::kNumero, .order = {FILE_LOCAL::kRegisto}},
                    {.caption = txt::N, .width = 40, .alignment = right, .select = FILE_LOCAL::kNumero,
                     .cell = Cell::Integer, .order = {FILE_LOCAL::kNumero}},
                    {.caption = txt::Codigo_10403, .width = 50, .select = codCond, .cell = Cell::Trimmed,
                     .order = {codCond}},
                    {.caption = txt::Condominio, .width = 183, .select = condominio, .order = {condominio}},
                    {.caption = txt::TipoDeOcorrencia_12083, .width = 163, .select = tipo, .order = {tipo}},
                    {.caption = txt::Ocorrencia, .width = 67, .select = FILE_LOCAL::kRegisto, .cell = Cell::Date,
                     .order = {FILE_LOCAL::kRegisto}},
                    {.caption = txt::Participacao, .width = 80, .select = participacao, .cell = Cell::Date,
                     .order = {participacao}},
                    {.caption = txt::Inicio, .width = 67, .select = inicio, .cell = Cell::Date, .order = {inicio}},
                    // No conclusion sorts before every date: a date far before
                    // any the program stores (a number on the embedded engine,
                    // where numbers sort before the stored date texts).
                    {.caption = txt::Conclusao, .width = 67, .select = conclusao, .cell = Cell::Date,
                     .order = {QStringLiteral("COALESCE(TOcorrencia.Data_Conclusao, CAST('0001-01-01' AS DATE))")}}},
        .fields = {{txt::Numero, FILE_LOCAL::kNumero, {}},
                   {txt::CodCondominio, codCond, {}},
                   {txt::Condominio, condominio, {}},
                   {txt::Ocorrencia, tipo, {}},
                   {txt::DataRegisto, FILE_LOCAL::kRegisto, {}}},
        .sortColumn = -1,
    };
    return t;
}

OccurrenceQuery occurrenceQuery(const db::Dialect& dialect, const lists::Filter& filter, bool activeOnly)
{
    const lists::Columns& table = occurrenceColumns();
    OccurrenceQuery out;
    lists::ListQuery q = table.query();
    const QString value = filter.value.trimmed();
    // Comeca is handled together with Parte: both match text instead of comparing values.
    const bool parte = filter.condition == lists::Condition::Parte || filter.condition == lists::Condition::Comeca;
    // A filter without a field becomes -1, which matches no case, so only the active condition can
    // narrow the list.
    switch (filter.field ? OccurrenceListField(*filter.field) : OccurrenceListField(-1)) {
    case OccurrenceListField::Numero:
        if (parte) {
            // An empty value goes on to the text filter; any other value must be digits only.
            if (!value.isEmpty() && !allDigits(value))
                return {std::nullopt, txt::ValorInvalido};
            // The number is cast to text so that its digits can be matched as a string.
            q.filter({txt::Numero, QStringLiteral("CAST(TOcorrencia.idOcorrencia AS TEXT)"), {}}, filter.condition, value);
        } else {
            bool ok = false;
            const qint64 n = value.toLongLong(&ok);
            // A leading minus is allowed, so "-3" compares with -3. Any other non-digit, such as a
            // plus sign, refuses the value even where toLongLong reads it.
            if (!ok || !allDigits(value.startsWith(QLatin1Char('-')) ? value.mid(1) : value))
                return {std::nullopt, txt::ValorInvalido};
            // The number is bound as a parameter; only the operator's text joins the SQL.
            q.where(FILE_LOCAL::kNumero + QLatin1Char(' ') + lists::operatorText(filter.condition) + QStringLiteral(" ?"),
                    {n});
        }
        break;
    case OccurrenceListField::DataRegisto:
        if (parte) {
            // Matches against the dialect's day-month-year text of the date, the form the boxes
            // show.
            q.filter({txt::DataRegisto, dialect.dayMonthYear(FILE_LOCAL::kRegisto), {}}, filter.condition, value);
        } else {
            // Parsed and bound as a date, so the comparison runs on the stored date and not on its
            // text.
            const std::optional<QDate> d = dates::parse(value);
            if (!d || !d->isValid())
                return {std::nullopt, txt::DataInvalida};
            q.where(FILE_LOCAL::kRegisto + QLatin1Char(' ') + lists::operatorText(filter.condition) + QStringLiteral(" ?"),
                    {*d});
        }
        break;
    case OccurrenceListField::CodCondominio:
    case OccurrenceListField::Condominio:
    case OccurrenceListField::Ocorrencia:
        // Replaces the query built above with the column set's own filtered query.
        q = table.query(filter);
        break;
    }
    // Added after the switch, so it narrows every field's query, the generic one included.
    if (activeOnly)
        q.where(QStringLiteral("TOcorrencia.Data_Conclusao IS NULL"), {});
    out.query = std::move(q);
    return out;
}

QString inactiveCondominiumWarning(int languageOffset)
{
    // The two lines are joined with CRLF.
    return texto(txt::OCondominioNaoEstaActivo, languageOffset) + QStringLiteral("\r\n")
           + texto(txt::PorFavorColoqueOCondominioNo, languageOffset);
}

bool occurrenceOpens(db::Database& db, std::int64_t idOcorrencia)
{
    const auto row = db.queryOne(QStringLiteral("SELECT CodCondominio FROM TOcorrencia WHERE idOcorrencia = ?"),
                                 {idOcorrencia});
    // A missing row gives true, and the record then reports the occurrence as gone. The code is
    // trimmed before the state lookup.
    return !row || estados::isActive(db, row->text(u"CodCondominio").trimmed());
}

} // namespace lumiro::occurrences
