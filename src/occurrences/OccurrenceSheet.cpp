/*
 * Builds the occurrence sheet and the occurrence summary from TOcorrencia rows joined to the names
 * they print. For one occurrence, its row is read by number. With query criteria, occurrencesOf
 * lists the selected numbers in the order searchColumns().keys returns them. sheetsOf then reads
 * all their rows with one IN query over the same search and puts them back in that order.
 * sheetValues turns each row into the sheet's named values, and the summary copies some of them,
 * cutting each moment to its first ten characters. registerOccurrenceReports ties both reports to
 * the registry under their numbers.
 */
#include "OccurrenceSheet.h"

#include "core/Dates.h"
#include "core/ListQuery.h"
#include "core/Money.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/Database.h"

#include <map>
#include <stdexcept>

namespace lumiro::occurrences {

namespace {

// A date and its time as the sheet prints them: "dd-mm-yyyy hh:mm".
QString moment(const db::Row& r, QStringView date, QStringView time)
{
    // Without a date, only the trimmed time is printed. With a date, the outer trim drops the
    // joining blank when the time is empty, so a date with no time gives "dd-mm-yyyy" rather than
    // "dd-mm-yyyy ".
    if (r[date].isNull())
        return r.text(time).trimmed();
    return (dates::format(r.date(date)) + QLatin1Char(' ') + r.text(time).trimmed()).trimmed();
}

namespace FILE_LOCAL {

// The rows of the occurrences that `where` selects, each with the names its
// sheet prints (a reporter or row gone reads empty).
std::vector<db::Row> sheetRows(db::Database& db, const QString& where, const db::Params& params)
{
    // Every join is LEFT, so an occurrence whose condominium, type, supplier, equipment, user or
    // contact row is gone still reads, with those name columns null. The two contact joins have
    // opposite conditions on TipoContacto ('C' against anything else), so each row fills its
    // contact from only one of TPagador and TContacto.
    static const QString select = QStringLiteral(
        "SELECT TOcorrencia.*, TCondominio.Nome AS NomeCondominio, TTipoOcorrencia.Descricao AS NomeTipo, "
        "TFornecedor.Nome AS NomeFornecedor, TTipoIntervencao.Descricao AS NomeIntervencao, "
        "TEquipamento.Descricao AS NomeEquipamento, TUtilizador.Nome AS NomeUtilizador, "
        "TPagador.Nome AS NomePagador, TPagador.Telefones AS TelefonesPagador, "
        "TContacto.Nome AS NomeContacto, TContacto.Telefone AS TelefoneContacto FROM TOcorrencia "
        "LEFT JOIN TCondominio ON TCondominio.CodCondominio = TOcorrencia.CodCondominio "
        "LEFT JOIN TTipoOcorrencia ON TTipoOcorrencia.idTipoOcorrencia = TOcorrencia.idTipoOcorrencia "
        "LEFT JOIN TFornecedor ON TFornecedor.CodFornecedor = TOcorrencia.CodFornecedor "
        "LEFT JOIN TTipoIntervencao ON TTipoIntervencao.idTipoIntervencao = TOcorrencia.idTipoIntervencao "
        "LEFT JOIN TEquipamento ON TEquipamento.CodEquipamento = TOcorrencia.CodEquipamento "
        "LEFT JOIN TUtilizador ON TUtilizador.CodUtilizador = TOcorrencia.CodUtilizador "
        "LEFT JOIN TPagador ON TOcorrencia.TipoContacto = 'C' AND TPagador.CodPagador = TOcorrencia.CodContacto "
        "LEFT JOIN TContacto ON TOcorrencia.TipoContacto <> 'C' "
        "AND TContacto.CodContacto = TOcorrencia.CodContacto");
    // `where` is joined as SQL text, so callers pass values through `params` and bind them there.
    return db.query(select + QStringLiteral(" WHERE ") + where, params);
}

// The sheet's values of one occurrence's row.
report::Values sheetValues(const db::Row& r, int languageOffset)
{
    // A 'C' contact type, blanks trimmed, reads the payer's name and phones. Any other type, empty
    // included, reads TContacto's name and phone.
    const bool payer = r.text(u"TipoContacto").trimmed() == QStringLiteral("C");
    report::Values v;
    v.set(QStringLiteral("numero"), r.integer(u"idOcorrencia"));
    const QString code = r.text(u"CodCondominio").trimmed();
    // With no name, for instance when the condominium row is gone, only the code is printed;
    // otherwise the value is "code - name".
    v.set(QStringLiteral("condominio"),
          r[u"NomeCondominio"].isNull() ? code : code + QStringLiteral(" - ") + r.text(u"NomeCondominio"));
    v.set(QStringLiteral("tipoContacto"), texto(payer ? txt::Condominos_10457 : txt::Contactos_10558, languageOffset));
    v.set(QStringLiteral("contacto"), r.text(payer ? u"NomePagador" : u"NomeContacto"));
    v.set(QStringLiteral("telefone"), lists::oneLine(r.text(payer ? u"TelefonesPagador" : u"TelefoneContacto")));
    v.set(QStringLiteral("tipo"), r.text(u"NomeTipo"));
    v.set(QStringLiteral("equipamento"), r.text(u"NomeEquipamento"));
    v.set(QStringLiteral("tipoIntervencao"), r.text(u"NomeIntervencao"));
    v.set(QStringLiteral("descricao"), r.text(u"Desc_Ocorrencia"));
    v.set(QStringLiteral("fornecedor"), r.text(u"NomeFornecedor"));
    v.set(QStringLiteral("participacao"), moment(r, u"Data_Participacao", u"Hora_Participacao"));
    v.set(QStringLiteral("tecnico"), r.text(u"Tecnico"));
    v.set(QStringLiteral("inicio"), moment(r, u"Data_Intervencao", u"Hora_intervencao"));
    v.set(QStringLiteral("conclusao"), moment(r, u"Data_Conclusao", u"Hora_Conclusao"));
    v.set(QStringLiteral("descIntervencao"), r.text(u"Desc_Conclusao"));
    v.set(QStringLiteral("custo"), r.money(u"Custo"));
    v.set(QStringLiteral("documento"), r.text(u"Documento"));
    // A null launch date is stored as an invalid QDate rather than read through r.date.
    v.set(QStringLiteral("lancamento"), r[u"DataLancamento"].isNull() ? QDate() : r.date(u"DataLancamento"));
    v.set(QStringLiteral("registo"), moment(r, u"Data_Ocorrencia", u"Hora_Ocorrencia"));
    v.set(QStringLiteral("utilizador"), r.text(u"NomeUtilizador"));
    return v;
}

// The sheet's values of the occurrences of the options, in their order, all
// read by one query.
std::vector<report::Values> sheetsOf(db::Database& db, const OccurrenceSheetOptions& options, int languageOffset)
{
    // Without criteria, only the single occurrence is read, and a missing one throws from
    // occurrenceSheetValues.
    if (!options.criteria)
        return {occurrenceSheetValues(db, options.ocorrencia, languageOffset)};
    // These numbers fix the order of the output; occurrencesOf checks the dates first and throws
    // when one is refused.
    const std::vector<std::int64_t> numbers = occurrencesOf(db, options);
    std::vector<report::Values> out;
    if (numbers.empty())
        return out;
    // The same search, reduced to its key column, becomes a subquery. Its placeholders are bound
    // by chosen.params(), so the sheet rows come from a single query.
    const lists::ListQuery chosen =
        searchQuery(*options.criteria).withSelect(QStringLiteral("TOcorrencia.idOcorrencia"));
    std::map<std::int64_t, db::Row> byNumber;
    const QString where = QStringLiteral("TOcorrencia.idOcorrencia IN (") + chosen.sql(db.dialect()) + QLatin1Char(')');
    for (db::Row& r : sheetRows(db, where, chosen.params()))
        byNumber.emplace(r.integer(u"idOcorrencia"), std::move(r));
    out.reserve(numbers.size());
    // Rows are emitted in the order of the numbers, and a number that has no row read is skipped.
    for (const std::int64_t n : numbers) {
        const auto it = byNumber.find(n);
        if (it != byNumber.end())
            out.push_back(sheetValues(it->second, languageOffset));
    }
    return out;
}

} // namespace FILE_LOCAL

} // namespace

// Reads the single row by its bound number. When none exists, it throws std::invalid_argument
// carrying the localized missing-record text.
report::Values occurrenceSheetValues(db::Database& db, std::int64_t ocorrencia, int languageOffset)
{
    const std::vector<db::Row> rows =
        FILE_LOCAL::sheetRows(db, QStringLiteral("TOcorrencia.idOcorrencia = ?"), {ocorrencia});
    if (rows.empty())
        throw std::invalid_argument(texto(txt::RegistoInexistente, languageOffset).toStdString());
    return FILE_LOCAL::sheetValues(rows.front(), languageOffset);
}

// Without criteria, the result is the one number, unchecked. With criteria, a refused date throws
// its refusal text; otherwise each key of the search is parsed with toLongLong.
std::vector<std::int64_t> occurrencesOf(db::Database& db, const OccurrenceSheetOptions& options)
{
    if (!options.criteria)
        return {options.ocorrencia};
    if (checkCriteria(*options.criteria))
        throw std::invalid_argument(texto(checkCriteria(*options.criteria).textId, 0).toStdString());
    std::vector<std::int64_t> out;
    for (const QString& key : searchColumns().keys(db, searchQuery(*options.criteria), 1))
        out.push_back(key.toLongLong());
    return out;
}

report::BuiltReport occurrenceSheet(db::Database& db, const OccurrenceSheetOptions& options, int languageOffset)
{
    report::BuiltReport built;
    built.title = texto(options.criteria ? txt::Ocorrencias_11573 : txt::FichaDeOcorrencia, languageOffset);
    std::vector<report::Values> items = FILE_LOCAL::sheetsOf(db, options, languageOffset);
    // "primeira" is true only on the first item: for three occurrences it is true, false, false.
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i].set(QStringLiteral("primeira"), i == 0);
    built.values.setList(QStringLiteral("ocorrencias"), std::move(items));
    return built;
}

report::BuiltReport occurrenceSummary(db::Database& db, const OccurrenceSheetOptions& options, int languageOffset)
{
    report::BuiltReport built;
    built.title = texto(txt::Ocorrencias_11573, languageOffset);
    std::vector<report::Values> lines;
    // The summary reuses the sheet values, so its lines come from the same queries and in the same
    // order.
    for (const report::Values& one : FILE_LOCAL::sheetsOf(db, options, languageOffset)) {
        report::Values line;
        for (const char* name : {"numero", "condominio", "tipo", "fornecedor", "custo"})
            line.set(QString::fromLatin1(name), one.text(QString::fromLatin1(name)));
        for (const char* name : {"registo", "participacao", "inicio", "conclusao"})
            line.set(QString::fromLatin1(name), one.text(QString::fromLatin1(name)).left(10));
        line.set(QStringLiteral("lancamento"), one.text(QStringLiteral("lancamento")));
        lines.push_back(line);
    }
    // The count is the number of lines actually built, which leaves out any numbers whose rows
    // were not read.
    built.values.set(QStringLiteral("contagem"), int(lines.size()));
    built.values.setList(QStringLiteral("linhas"), std::move(lines));
    return built;
}

void registerOccurrenceReports(report::ReportRegistry& registry)
{
    // Both reports take the same options type, and only "ocorrencia" is declared as an option
    // field; the criteria are not among the declared fields.
    registry.add(
        kOccurrenceSheet,
        [](db::Database& db, const OccurrenceSheetOptions& options, const report::ReportContext& context) {
            return occurrenceSheet(db, options, context.languageOffset);
        },
        report::OptionFields<OccurrenceSheetOptions>().field("ocorrencia", &OccurrenceSheetOptions::ocorrencia));
    registry.add(
        kOccurrenceSummary,
        [](db::Database& db, const OccurrenceSheetOptions& options, const report::ReportContext& context) {
            return occurrenceSummary(db, options, context.languageOffset);
        },
        report::OptionFields<OccurrenceSheetOptions>().field("ocorrencia", &OccurrenceSheetOptions::ocorrencia));
}

} // namespace lumiro::occurrences
