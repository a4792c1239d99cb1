/*
 * Reads the record's tab grids and the active insurance policy with plain queries, one list of
 * texts per row with its key first, and switches a policy update's active mark through the shared
 * record writer. The zones, fractions, contacts and assemblies grids go through collect. Their
 * sort column picks an ORDER BY term, and each ends on the key so equal values keep a steady
 * order. The zone totals are added up again from the texts the zones grid produced. The policy
 * updates list is described once as a column table, which gives both its query and its rows.
 */
#include "CondominiumTabs.h"

#include "condominiums/ZoneRecord.h"
#include "core/Formats.h"
#include "core/RecordWriter.h"
#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/Texts.h"

#include <QFileInfo>

namespace lumiro::condominiums {

namespace {

// The decimals of the zones grid, which its totals show too.
constexpr int kAmountDecimals = 2;
// Area and per-mille decimals are also used by zoneTotals, so its totals show the same precision
// as the cells they add up.
constexpr int kAreaDecimals = 2;
constexpr int kPerMilleDecimals = 3;

// A null column gives an empty cell rather than "0", so a value never stored can be told apart
// from a stored zero.
QString amount(const db::Value& v, int decimals = kAmountDecimals)
{
    return v.isNull() ? QString() : v.toMoney().format(decimals, false);
}

// A value of the zones grid, as the grid wrote it; an empty cell is 0.
Money gridValue(const QString& text)
{
    // Reads back the texts that amount and the area column wrote. A cell past the row's end comes
    // back empty from QStringList::value and also counts as 0.
    return text.isEmpty() ? Money() : Money::parse(text).value();
}

// Dates are shown in the application's date format (formats::data).
QString date(const db::Value& v)
{
    return formats::data(v.toDate());
}

// Runs the query and turns each row into one grid line through `line`, keeping the order the query
// returns.
GridRows collect(db::Database& db, const QString& sql, const db::Params& params,
                 const std::function<QStringList(const db::Row&)>& line)
{
    GridRows rows;
    db.forEach(sql, params, [&](const db::Row& r) {
        rows.push_back(line(r));
        return true;
    });
    return rows;
}

} // namespace

GridRows CondominiumTabs::zones(db::Database& db, const QString& code, int sortColumn)
{
    // The ORDER BY terms of the grid's columns 1 to 8, in display order after the hidden key; the
    // per-mille and balance terms sort an empty value as 0.
    static const char* const kOrders[] = {
        "z.Nome", "coalesce(z.NFraccoes, 0)", "Area", "coalesce(z.Permilagem, 0)", "coalesce(z.PermilagemAux1, 0)",
        "coalesce(z.PermilagemAux2, 0)", "coalesce(z.SaldoInicialFR, 0)", "coalesce(z.SaldoInicial, 0)"};
    // Columns 1 to 8 take term sortColumn − 1; anything else takes index 6, the reserve-fund
    // balance. For example, 3 sorts on Area, while 0 or 9 sorts on SaldoInicialFR.
    const QString order = QString::fromLatin1(kOrders[sortColumn >= 1 && sortColumn <= 8 ? sortColumn - 1 : 6]);
    // The area is not a stored zone column but the sum of the zone's fractions' areas, coalesced
    // to 0 for a zone without fractions. Sorting on the "Area" alias therefore sorts on that sum.
    return collect(db,
                   QStringLiteral("SELECT z.CodZona, z.Nome, z.NFraccoes, "
                                  "coalesce((SELECT sum(f.Area) FROM TFraccao f WHERE f.CodZona = z.CodZona), 0) AS Area, "
                                  "z.Permilagem, z.PermilagemAux1, z.PermilagemAux2, z.SaldoInicialFR, z.SaldoInicial "
                                  "FROM TZona z WHERE z.CodCondominio = ? ORDER BY ")
                       + order + QStringLiteral(", z.CodZona"),
                   {code.trimmed()}, [](const db::Row& r) {
                       // Cells 0 to 8: key, name, fractions, area, per-mille, auxiliary 1,
                       // auxiliary 2, reserve-fund balance, current balance. zoneTotals reads
                       // these positions.
                       return QStringList{QString::number(r.integer(u"CodZona")), r.text(u"Nome"),
                                          QString::number(r.integer(u"NFraccoes")),
                                          r[u"Area"].toMoney().format(kAreaDecimals, false),
                                          amount(r[u"Permilagem"], kPerMilleDecimals),
                                          amount(r[u"PermilagemAux1"], kPerMilleDecimals),
                                          amount(r[u"PermilagemAux2"], kPerMilleDecimals),
                                          amount(r[u"SaldoInicialFR"]), amount(r[u"SaldoInicial"])};
                   });
}

// Adds up the texts of the zones grid already on screen rather than querying again, so the totals
// match the cells shown. Cells 3, 5, 6, 7 and 8 are added, while the per-mille cell 4 is not. For
// example, areas "12.50" and "" total 12.50.
CondominiumTabs::ZoneTotals CondominiumTabs::zoneTotals(const GridRows& zones)
{
    Money area, aux1, aux2, fr, gc;
    for (const QStringList& z : zones) {
        area += gridValue(z.value(3));
        aux1 += gridValue(z.value(5));
        aux2 += gridValue(z.value(6));
        fr += gridValue(z.value(7));
        gc += gridValue(z.value(8));
    }
    // The current balance (cell 8) fills saldoCorrente and the reserve-fund balance (cell 7) fills
    // saldoFR; the totals use that field order, not the grid's.
    return {int(zones.size()), area.format(kAreaDecimals, false), aux1.format(kPerMilleDecimals, false),
            aux2.format(kPerMilleDecimals, false), gc.format(kAmountDecimals, false),
            fr.format(kAmountDecimals, false)};
}

GridRows CondominiumTabs::fractions(db::Database& db, const QString& code, std::optional<std::int64_t> zone,
                                   int sortColumn)
{
    // Per column, zone and owner names sort a missing row as an empty name, and every term but the
    // first ends on the fraction code.
    static const char* const kOrders[] = {
        "f.CodFraccao", "f.Nome, f.CodFraccao", "coalesce(z.Nome, ''), f.CodFraccao", "coalesce(f.Permilagem, 0)",
        "coalesce(p.Nome, '')", "coalesce(f.QuotaOrc, 0)", "coalesce(f.QuotaFR, 0)", "coalesce(f.QuotaSeg, 0)"};
    // Columns 1 to 8 take term sortColumn − 1; any other value takes index 7, the insurance quota,
    // the same term column 8 picks.
    const QString order = QString::fromLatin1(kOrders[sortColumn >= 1 && sortColumn <= 8 ? sortColumn - 1 : 7]);
    // The left joins keep fractions that have no zone or no owner. With a zone given, the rows are
    // filtered on the zone key alone, and the condominium code is not used.
    const QString sql = QStringLiteral("SELECT f.CodFraccao, f.Nome, z.Nome AS Zona, f.Permilagem, p.Nome AS Proprietario, "
                                       "f.QuotaOrc, f.QuotaFR, f.QuotaSeg FROM TFraccao f "
                                       "LEFT JOIN TZona z ON z.CodZona = f.CodZona "
                                       "LEFT JOIN TPagador p ON p.CodPagador = f.CodProprietario ")
                        + (zone ? QStringLiteral("WHERE f.CodZona = ?") : QStringLiteral("WHERE f.CodCondominio = ?"))
                        + QStringLiteral(" ORDER BY ") + order + QStringLiteral(", f.CodFraccao");
    // The single parameter matches whichever WHERE clause was chosen: the zone key or the trimmed
    // condominium code.
    const db::Params params = zone ? db::Params{*zone} : db::Params{code.trimmed()};
    return collect(db, sql, params, [](const db::Row& r) {
        // The fraction code fills both the hidden key cell and the shown code cell.
        return QStringList{r.text(u"CodFraccao"), r.text(u"CodFraccao"), r.text(u"Nome"),
                           r.text(u"Zona"), amount(r[u"Permilagem"], 3), r.text(u"Proprietario"),
                           amount(r[u"QuotaOrc"]), amount(r[u"QuotaFR"]), amount(r[u"QuotaSeg"])};
    });
}

// Zone names come in key order, so the filter lists zones in the order they were created.
QStringList CondominiumTabs::zoneFilterEntries(db::Database& db, const QString& code)
{
    QStringList names;
    db.forEach(QStringLiteral("SELECT Nome FROM TZona WHERE CodCondominio = ? ORDER BY CodZona"), {code.trimmed()},
               [&names](const db::Row& r) {
                   names << r.text(u"Nome");
                   return true;
               });
    // The "all zones" entry is prepended only when there is at least one zone, so a condominium
    // without zones gets an empty list.
    if (!names.isEmpty())
        names.prepend(ZoneRecord::allZones());
    return names;
}

std::optional<std::int64_t> CondominiumTabs::zoneOfFilter(db::Database& db, const QString& code, const QString& text)
{
    // A blank text or the reserved "all zones" name means no zone filter, and fractions then lists
    // the whole condominium.
    if (text.trimmed().isEmpty() || ZoneRecord::reservedName(text))
        return std::nullopt;
    // Matched on the trimmed name within this condominium only. ORDER BY CodZona makes the first
    // row the lowest key when two zones share a name.
    const auto row = db.queryOne(
        QStringLiteral("SELECT CodZona FROM TZona WHERE Nome = ? AND CodCondominio = ? ORDER BY CodZona"),
        {text.trimmed(), code.trimmed()});
    if (!row)
        return std::nullopt;
    return row->integer(u"CodZona");
}

GridRows CondominiumTabs::contacts(db::Database& db, const QString& code, int sortColumn)
{
    QString order;
    // Each term ends on the contact's name (and then its key), so contacts with equal values are
    // listed alphabetically.
    switch (sortColumn) {
    case 1: order = QStringLiteral("c.Nome"); break;
    case 2: order = QStringLiteral("t.Descricao, c.Nome"); break;
    case 3: order = QStringLiteral("c.NContribuinte, c.Nome"); break;
    case 4: order = QStringLiteral("c.Telefone, c.Nome"); break;
    default: order = QStringLiteral("c.Obs, c.Nome"); break;
    }
    return collect(db,
                   QStringLiteral("SELECT c.CodContacto, c.Nome, t.Descricao, c.NContribuinte, c.Telefone, c.Obs "
                                  "FROM TContCond l INNER JOIN TContacto c ON c.CodContacto = l.CodContacto "
                                  "LEFT JOIN TTipo t ON t.CodTipo = c.CodTipo "
                                  "WHERE l.CodCondominio = ? ORDER BY ")
                       + order + QStringLiteral(", c.CodContacto"),
                   {code.trimmed()}, [](const db::Row& r) {
                       return QStringList{QString::number(r.integer(u"CodContacto")), r.text(u"Nome"),
                                          r.text(u"Descricao"), r.text(u"NContribuinte"), r.text(u"Telefone"),
                                          r.text(u"Obs")};
                   });
}

CondominiumTabs::Policy CondominiumTabs::activePolicy(db::Database& db, const QString& code)
{
    Policy p;
    // Only a policy marked active is read. If several are active, ordering by CodSeguro puts the
    // lowest key first.
    const auto row = db.queryOne(
        QStringLiteral("SELECT s.*, c.Nome AS Companhia FROM TSeguro s "
                       "LEFT JOIN TCompanhia c ON c.CodCompanhia = s.CodCompanhia "
                       "WHERE s.CodCondominio = ? AND s.Activa = ? ORDER BY s.CodSeguro"),
        {code.trimmed(), true});
    // No active policy gives a default Policy, whose codSeguro is 0.
    if (!row)
        return p;
    p.codSeguro = row->integer(u"CodSeguro");
    p.companhia = row->text(u"Companhia");
    p.nApolice = row->text(u"NApolice");
    p.dtInicio = date((*row)[u"DtInicio"]);
    p.dtFim = date((*row)[u"DtFim"]);
    // Only a stored "E" sets the equal split; any other value, an empty one included, leaves it
    // false.
    p.equitativa = row->text(u"Pagamento") == QLatin1String("E");
    p.meses = MonthMask::fromColumns(*row);
    p.obs = row->text(u"Obs");
    return p;
}

const lists::Columns& CondominiumTabs::policyUpdateColumns()
{
    using lists::Cell;
    constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    constexpr Qt::Alignment centre = Qt::AlignCenter;
    // These wrappers give the column table the same date and amount texts the other grids use, so
    // a null shows as an empty cell.
    const auto shownDate = [](const db::Value& v) { return date(v); };
    const auto shownAmount = [](const db::Value& v) { return amount(v); };
    // Empty amounts sort as 0 on both engines.
    static const lists::Columns t{
        .from = QStringLiteral("TActSeguro"),
        .key = {QStringLiteral("CodActSeguro")},
        .columns = {{.select = QStringLiteral("CodActSeguro"), .cell = Cell::Integer},
                    {.caption = txt::DataInicio, .width = 80, .alignment = centre, .select = QStringLiteral("DtInicio"),
                     .order = {QStringLiteral("DtInicio")}, .text = shownDate},
                    {.caption = txt::DataFim, .width = 80, .alignment = centre, .select = QStringLiteral("dtFim"),
                     .order = {QStringLiteral("dtFim")}, .text = shownDate},
                    {.caption = txt::DataVenc, .width = 80, .alignment = centre, .select = QStringLiteral("DtVencimento"),
                     .order = {QStringLiteral("DtVencimento")}, .text = shownDate},
                    {.caption = txt::Obrigat, .width = 90, .alignment = right, .select = QStringLiteral("Obrigat"),
                     .order = {QStringLiteral("coalesce(Obrigat, 0)")}, .text = shownAmount},
                    {.caption = txt::Capital, .width = 90, .alignment = right, .select = QStringLiteral("Capital"),
                     .order = {QStringLiteral("coalesce(Capital, 0)")}, .text = shownAmount},
                    {.caption = txt::Premio, .width = 90, .alignment = right, .select = QStringLiteral("Premio"),
                     .order = {QStringLiteral("coalesce(Premio, 0)")}, .text = shownAmount},
                    {.caption = txt::Activa, .width = 40, .alignment = centre, .select = QStringLiteral("Activo"),
                     .order = {QStringLiteral("Activo")},
                     .text = [](const db::Value& v) { return v.toBool() ? QStringLiteral("X") : QString(); }}},
    };
    // The table is built once, on the first call; later calls return the same object.
    return t;
}

lists::ListQuery CondominiumTabs::policyUpdatesQuery(qint64 codSeguro)
{
    // Starts from the column table's query and keeps only the rows of one policy.
    lists::ListQuery q = policyUpdateColumns().query();
    q.where(QStringLiteral("CodSeguro = ?"), {codSeguro});
    return q;
}

GridRows CondominiumTabs::policyUpdates(db::Database& db, qint64 codSeguro, int sortColumn)
{
    // Columns 1 to 7 pass through, and anything else becomes 7, the active mark. For example, 0
    // sorts so the active update's "X" falls together with the other marks.
    return policyUpdateColumns().rows(db, policyUpdatesQuery(codSeguro), sortColumn >= 1 && sortColumn <= 7 ? sortColumn : 7);
}

std::optional<qint64> CondominiumTabs::activeUpdate(db::Database& db, qint64 codSeguro)
{
    // Ordering by key makes the lowest key the one returned if more than one update is marked
    // active.
    const auto row = db.queryOne(
        QStringLiteral("SELECT CodActSeguro FROM TActSeguro WHERE Activo = ? AND CodSeguro = ? ORDER BY CodActSeguro"),
        {true, codSeguro});
    if (!row)
        return std::nullopt;
    return row->integer(u"CodActSeguro");
}

namespace {

// The policy's condominium, then the policy's row, as every writer of its
// updates takes them: the policy keeps one active update whoever writes at
// the same time.
records::Result setUpdateActive(Session& session, CondominiumTabs::UpdatesOf from, qint64 codActSeguro, bool on)
{
    // The rights key depends on which window asks: the condominium record checks "ActSeguro" and
    // the policy's list checks "Seguro". The missing text is SeguroInexistente in both cases.
    const records::RowTable table{.rightsKey = from == CondominiumTabs::UpdatesOf::CondominiumRecord
                                                   ? QStringLiteral("ActSeguro")
                                                   : QStringLiteral("Seguro"),
                                  .table = QStringLiteral("TActSeguro"),
                                  .keyColumn = QStringLiteral("CodActSeguro"),
                                  .missingText = txt::SeguroInexistente};
    return records::setActive(session, table,
                              {QStringLiteral("Activo"), QStringLiteral("CodSeguro"), QStringLiteral("TSeguro"),
                               QStringLiteral("CodSeguro"), QStringLiteral("CodCondominio")},
                              codActSeguro, on);
}

} // namespace

records::Result CondominiumTabs::activateUpdate(Session& session, UpdatesOf from, qint64 codActSeguro)
{
    // activateUpdate and deactivateUpdate differ only in the flag passed to setUpdateActive.
    return setUpdateActive(session, from, codActSeguro, true);
}

records::Result CondominiumTabs::deactivateUpdate(Session& session, UpdatesOf from, qint64 codActSeguro)
{
    return setUpdateActive(session, from, codActSeguro, false);
}

GridRows CondominiumTabs::assemblies(db::Database& db, const QString& code)
{
    // "(Data IS NULL)" is false (0) for dated rows, so they come first and undated ones last. A
    // missing time is coalesced to '' and so sorts after any time of the same date in descending
    // order.
    return collect(db,
                   QStringLiteral("SELECT CodAssembleia, Data, Hora, DataAlter, HoraAlter, Extraordinaria, Ficheiro, Obs "
                                  "FROM TAssembleia WHERE CodCondominio = ? "
                                  "ORDER BY (Data IS NULL), Data DESC, coalesce(Hora, '') DESC, CodAssembleia DESC"),
                   {code.trimmed()}, [](const db::Row& r) {
                       QString obs = r.text(u"Obs");
                       // Trimmed, so a path of spaces only counts as no file: "N" and an empty
                       // last cell.
                       const QString ficheiro = r.text(u"Ficheiro").trimmed();
                       // "\r\n" is replaced before "\n". In the other order, a "\r\n" break would
                       // leave a stray "\r" before its two spaces.
                       obs.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
                       obs.replace(QLatin1Char('\n'), QStringLiteral("  "));
                       return QStringList{QString::number(r.integer(u"CodAssembleia")), date(r[u"Data"]),
                                          r.text(u"Hora"), date(r[u"DataAlter"]), r.text(u"HoraAlter"),
                                          r.boolean(u"Extraordinaria") ? QStringLiteral("E") : QStringLiteral("O"),
                                          ficheiro.isEmpty() ? QStringLiteral("N") : QStringLiteral("S"), obs,
                                          ficheiro};
                   });
}

QString CondominiumTabs::assemblyToolTip(const QStringList& row, int column, int offset)
{
    switch (column) {
    case 1: return texto(txt::DataDaAssembleia, offset);
    case 2: return texto(txt::HoraDaAssembleia, offset);
    case 3: return texto(txt::DataAlternativaDaAssembleia, offset);
    case 4: return texto(txt::HoraAlternativaDaAssembleia, offset);
    // Reads the "E"/"O" cell the assemblies grid built, so any value other than "E" shows as
    // ordinary.
    case 5: return texto(row.value(5) == QLatin1String("E") ? txt::Extraordinaria : txt::Ordinaria, offset);
    case 6: {
        // Cell 8 is the full path kept after the notes; the tool tip shows only its file name,
        // through QFileInfo::fileName.
        const QString file = row.value(8);
        return file.isEmpty() ? QString() : texto(txt::Anexo, offset) + QStringLiteral(": ") + QFileInfo(file).fileName();
    }
    case 7: return texto(txt::Observacoes_11565, offset);
    // The key column 0 and any column past 7 have no tool tip.
    default: return QString();
    }
}

} // namespace lumiro::condominiums
