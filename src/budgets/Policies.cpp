#include "Policies.h"

#include "core/Dates.h"
#include "core/EstadoCondominio.h"
#include "core/Formats.h"
#include "core/HeldRows.h"
#include "core/RecordColumns.h"
#include "core/RecordWriter.h"
#include "core/Relations.h"
#include "core/TextIds.h"

namespace lumiro::budgets {

namespace {

using records::Refusal;
using records::Result;

// A name compared as the filter's condition asks: "Parte" anywhere in it,
// the others with their operator; the value is bound.
QString nameTest(const db::Dialect& dialect, const QString& column, lists::Condition condition)
{
    if (condition == lists::Condition::Parte || condition == lists::Condition::Comeca)
        return dialect.like(column);
    return column + QLatin1Char(' ') + lists::operatorText(condition) + QStringLiteral(" ?");
}

db::Value bound(lists::Condition condition, const QString& value)
{
    if (condition == lists::Condition::Parte)
        return lists::containsPattern(value);
    if (condition == lists::Condition::Comeca)
        return lists::startsPattern(value);
    return value;
}

// The insurer and the condominium a policy names, by their names.
std::optional<std::int64_t> insurerCode(db::Database& db, const QString& name)
{
    if (name.trimmed().isEmpty())
        return std::nullopt;
    const auto row = db.queryOne(QStringLiteral("SELECT CodCompanhia FROM TCompanhia WHERE Nome = ? ORDER BY CodCompanhia"),
                                 {name.trimmed()});
    return row ? std::optional(row->integer(u"CodCompanhia")) : std::nullopt;
}

std::optional<QString> condominiumCode(db::Database& db, const QString& name)
{
    if (name.trimmed().isEmpty())
        return std::nullopt;
    const auto row = db.queryOne(QStringLiteral("SELECT CodCondominio FROM TCondominio WHERE Nome = ? ORDER BY CodCondominio"),
                                 {name.trimmed()});
    return row ? std::optional(row->text(u"CodCondominio")) : std::nullopt;
}

// The insurer named in the record, held as the policy's column names it (a
// row the save names): its deletion waits for the save and then finds the
// policy naming it, or the save finds it gone. The name is looked up again
// under the hold (renamed meanwhile: none).
std::optional<std::int64_t> heldInsurer(db::Database& db, const QString& name)
{
    const std::optional<std::int64_t> code = insurerCode(db, name);
    if (!code)
        return std::nullopt;
    db::Columns named{{QStringLiteral("CodCompanhia"), *code}};
    if (records::holdNamedColumns(db, QStringLiteral("TSeguro"), named).gone || insurerCode(db, name) != code)
        return std::nullopt;
    return code;
}

// The condominium named in the list's policy record, its row held, with the
// row of the condominium the altered policy `codSeguro` (0 when inserting)
// belongs to now: both in code order, as every writer holds condominiums.
// The name is looked up again under the holds (renamed meanwhile: none).
std::optional<QString> listedCondominium(db::Database& db, const QString& name, std::int64_t codSeguro)
{
    QStringList codes;
    if (codSeguro != 0)
        if (const auto stored = db.queryOne(QStringLiteral("SELECT CodCondominio FROM TSeguro WHERE CodSeguro = ?"),
                                            {codSeguro}))
            codes << stored->text(u"CodCondominio");
    const std::optional<QString> named = condominiumCode(db, name);
    if (named)
        codes << *named;
    records::holdCondominiums(db, codes);
    const std::optional<QString> held = condominiumCode(db, name);
    if (!held || !named || held->trimmed() != named->trimmed())
        return std::nullopt;
    return held;
}

// A policy's row; a deletion finds it gone as the policy's own warning.
const records::RowTable& policyTable()
{
    static const records::RowTable table{.rightsKey = QString::fromLatin1(Policies::kRightsKey),
                                         .table = QStringLiteral("TSeguro"),
                                         .keyColumn = QStringLiteral("CodSeguro"),
                                         .missingText = txt::RegistoInexistente,
                                         .removeMissingText = txt::SeguroInexistente};
    return table;
}

// A policy's columns of TSeguro: the insurer and the condominium shown by
// their names (the query's NomeCompanhia, NomeCondominio) and written by
// the keys the save found for them; any stored basis but "E" is
// proportional.
using PolicyColumns = records::ColumnTable<PolicyForm>;
const PolicyColumns& policyColumns()
{
    static const PolicyColumns table{
        {PolicyColumns::custom(
             "CodCompanhia", [](PolicyForm& f, const db::Row& r, const QString&) { f.companhia = r.text(u"NomeCompanhia"); },
             [](const PolicyForm& f) { return db::Value(f.codCompanhia); }),
         PolicyColumns::custom(
             "CodCondominio", [](PolicyForm& f, const db::Row& r, const QString&) { f.condominio = r.text(u"NomeCondominio"); },
             [](const PolicyForm& f) { return db::Value(f.codCondominio); }),
         PolicyColumns::typed("NApolice", &PolicyForm::nApolice),
         PolicyColumns::date("DtInicio", &PolicyForm::dtInicio),
         PolicyColumns::date("DtFim", &PolicyForm::dtFim),
         PolicyColumns::custom(
             "Pagamento",
             [](PolicyForm& f, const db::Row& r, const QString& c) {
                 f.equitativo = r.text(c).trimmed().toUpper() == QLatin1String("E");
             },
             [](const PolicyForm& f) { return db::Value(f.equitativo ? QStringLiteral("E") : QStringLiteral("P")); }),
         PolicyColumns::typed("Obs", &PolicyForm::obs)},
        PolicyColumns::months(&PolicyForm::meses)};
    return table;
}

} // namespace

const lists::Columns& Policies::columns()
{
    using lists::Cell;
    constexpr Qt::Alignment centre = Qt::AlignCenter;
    static const lists::Columns t{
        .from = QStringLiteral("TSeguro s LEFT JOIN TCompanhia c ON c.CodCompanhia = s.CodCompanhia "
                               "LEFT JOIN TCondominio k ON k.CodCondominio = s.CodCondominio"),
        .key = {QStringLiteral("s.CodSeguro")},
        .columns = {{.select = QStringLiteral("s.CodSeguro"), .cell = Cell::Integer},
                    {.caption = txt::Companhia, .width = 240, .select = QStringLiteral("c.Nome"),
                     .order = {QStringLiteral("coalesce(c.Nome, '')")}},
                    {.caption = txt::Inicio, .width = 80, .alignment = centre, .select = QStringLiteral("s.DtInicio"),
                     .cell = Cell::Date, .order = {QStringLiteral("s.DtInicio")}},
                    {.caption = txt::NApolice_11449, .width = 100, .select = QStringLiteral("s.NApolice"),
                     .order = {QStringLiteral("s.NApolice")}},
                    // A policy of no condominium shows none.
                    {.caption = txt::Condominio, .width = 280,
                     .select = QStringLiteral("k.Nome || ' - ' || s.CodCondominio"),
                     .order = {QStringLiteral("coalesce(k.Nome, '')"), QStringLiteral("s.CodCondominio")}},
                    {.caption = txt::Activo, .width = 40, .alignment = centre, .select = QStringLiteral("s.Activa"),
                     .order = {QStringLiteral("s.Activa")},
                     .text = [](const db::Value& v) { return v.toBool() ? QStringLiteral("X") : QString(); }}},
        .fields = {{txt::Companhia, QStringLiteral("c.Nome"), {}},
                   {txt::NApolice_11449, QStringLiteral("s.NApolice"), {}},
                   {txt::Condominio, QStringLiteral("k.Nome"), {}}},
    };
    return t;
}

lists::ListQuery Policies::listQuery(const db::Dialect& d, std::optional<Filter> filter, lists::Condition condition,
                                     const QString& value)
{
    lists::ListQuery q = columns().query();
    const db::Value v = bound(condition, value);
    if (filter == Filter::Companhia)
        q.where(QStringLiteral("(s.CodCompanhia = 0 OR s.CodCompanhia IN (SELECT CodCompanhia FROM TCompanhia WHERE ")
                    + nameTest(d, QStringLiteral("Nome"), condition) + QStringLiteral("))"),
                {v});
    else if (filter == Filter::NApolice)
        q.where(nameTest(d, QStringLiteral("s.NApolice"), condition), {v});
    else if (filter == Filter::Condominio)
        q.where(QStringLiteral("s.CodCondominio IN (SELECT CodCondominio FROM TCondominio WHERE ")
                    + nameTest(d, QStringLiteral("Nome"), condition) + QStringLiteral(" OR ")
                    + nameTest(d, QStringLiteral("CodCondominio"), condition) + QLatin1Char(')'),
                {v, v});
    return q;
}

std::vector<QStringList> Policies::list(db::Database& db, std::optional<Filter> filter, lists::Condition condition,
                                        const QString& value, int sortColumn)
{
    return columns().rows(db, listQuery(db.dialect(), filter, condition, value),
                          sortColumn >= 1 && sortColumn <= 5 ? sortColumn : 5);
}

std::optional<PolicyForm> Policies::read(db::Database& db, std::int64_t codSeguro)
{
    const auto row = db.queryOne(QStringLiteral("SELECT s.*, c.Nome AS NomeCompanhia, k.Nome AS NomeCondominio FROM TSeguro s "
                                                "LEFT JOIN TCompanhia c ON c.CodCompanhia = s.CodCompanhia "
                                                "LEFT JOIN TCondominio k ON k.CodCondominio = s.CodCondominio "
                                                "WHERE s.CodSeguro = ?"),
                                 {codSeguro});
    if (!row)
        return std::nullopt;
    PolicyForm f;
    policyColumns().show(*row, f);
    f.codSeguro = codSeguro;
    return f;
}

bool Policies::isActive(db::Database& db, std::int64_t codSeguro)
{
    const auto row = db.queryOne(QStringLiteral("SELECT Activa FROM TSeguro WHERE CodSeguro = ?"), {codSeguro});
    return row && row->boolean(u"Activa");
}

QString Policies::condominiumOf(db::Database& db, std::int64_t codSeguro)
{
    const auto row = db.queryOne(QStringLiteral("SELECT CodCondominio FROM TSeguro WHERE CodSeguro = ?"), {codSeguro});
    return row ? row->text(u"CodCondominio").trimmed() : QString();
}

Refusal Policies::validate(db::Database& db, const PolicyForm& form, const QString& condominium)
{
    const Reading<QDate> inicio = dates::readBox(form.dtInicio);
    if (form.companhia.trimmed().isEmpty() || (condominium.isEmpty() && form.condominio.trimmed().isEmpty())
        || form.nApolice.trimmed().isEmpty() || !inicio || !inicio.value().isValid())
        return Refusal::informing(txt::CompanhiaCondominioNApoliceEData, PolicyField::Companhia);
    const Reading<QDate> fim = dates::readBox(form.dtFim);
    if (!fim)
        return Refusal(txt::PorFavorInsiraUmaDataValida_11757, PolicyField::DtFim);
    if (fim.value().isValid() && fim.value() < inicio.value())
        return Refusal::informing(txt::ADataInicialNaoPodeSer, PolicyField::DtFim);
    // A name that matches no row is refused rather than stored as 0.
    if (!insurerCode(db, form.companhia))
        return Refusal(txt::RegistoInexistente, PolicyField::Companhia);
    if (condominium.isEmpty() && !condominiumCode(db, form.condominio))
        return Refusal(txt::RegistoInexistente, PolicyField::Condominio);
    return {};
}

Result Policies::save(Session& session, records::Mode mode, std::int64_t codSeguro, const PolicyForm& form,
                      const QString& condominium)
{
    const bool fromCondominium = !condominium.isEmpty();
    const bool inserting = mode == records::Mode::Insert;
    PolicyForm written = form;
    return records::writeRow(
        session, policyTable(), mode, codSeguro,
        [&written] { return policyColumns().values(written); },
        {.first =
             [&](db::Database& db) {
                 // The condominium's row is taken first, before any check
                 // reads: two workstations saving a new policy of one
                 // condominium wait for each other here, so the second finds
                 // the first's policy when it makes the others inactive. The
                 // checks then run under the lock, in their order.
                 const std::optional<QString> codCondominio =
                     fromCondominium ? (records::holdCondominium(db, condominium)
                                            ? std::optional(condominium.trimmed())
                                            : std::nullopt)
                                     : listedCondominium(db, form.condominio, inserting ? 0 : codSeguro);
                 if (const Refusal r = validate(db, form, condominium))
                     return r;
                 if (!codCondominio)
                     return Refusal(txt::RegistoInexistente, PolicyField::Condominio);
                 // Read under its held row: an active condominium takes no new
                 // policy, whatever its record read when it opened.
                 if (inserting && fromCondominium && estados::structureLocked(db, *codCondominio))
                     return Refusal(txt::OCondominioEstaActivoNaoPode);
                 written.codCondominio = *codCondominio;
                 return Refusal();
             },
         .check =
             [&](db::Database& db) {
                 // The insurer after the policy's own row: it may have been
                 // deleted since the window checked.
                 const std::optional<std::int64_t> codCompanhia = heldInsurer(db, form.companhia);
                 if (!codCompanhia)
                     return Refusal(txt::RegistoInexistente, PolicyField::Companhia);
                 written.codCompanhia = *codCompanhia;
                 // An active policy stays where it is: moved, it would leave
                 // its condominium without an active policy and could give
                 // the other a second one. It is made inactive in the list
                 // first, then moved.
                 if (inserting || fromCondominium)
                     return Refusal();
                 const auto stored = db.queryOne(
                     QStringLiteral("SELECT CodCondominio, Activa FROM TSeguro WHERE CodSeguro = ?"), {codSeguro});
                 if (stored && stored->boolean(u"Activa")
                     && stored->text(u"CodCondominio").trimmed() != written.codCondominio.trimmed())
                     return Refusal(txt::UmaApoliceActivaNaoPodeMudar, PolicyField::Condominio);
                 return Refusal();
             },
         .more =
             [&](db::Database&, db::Columns& columns) {
                 if (inserting)
                     columns.emplace_back(QStringLiteral("Activa"), fromCondominium);
             },
         .after =
             [&](db::Database& db, const db::Value& key) {
                 // A policy made from its condominium is its active one.
                 if (inserting && fromCondominium)
                     db.exec(QStringLiteral("UPDATE TSeguro SET Activa = ? WHERE CodCondominio = ? AND CodSeguro <> ?"),
                             {false, written.codCondominio, key});
             }});
}

records::FirstAnswer Policies::holdPolicy(db::Database& db, std::int64_t codSeguro, const QString& condominium)
{
    const QString cod = condominium.trimmed();
    if (!cod.isEmpty())
        records::holdCondominium(db, cod);
    const auto held = records::holdRow(db, records::HoldStep::OwnRow, QStringLiteral("TSeguro"),
                                       QStringLiteral("CodSeguro"), codSeguro, QStringLiteral("CodCondominio"));
    if (!held || held->text(u"CodCondominio").trimmed() != cod)
        return records::FirstAnswer::missing(txt::SeguroInexistente);
    return {};
}

Result Policies::remove(Session& session, std::int64_t codSeguro, bool zeroFractions)
{
    bool wasActive = false;
    QString codCondominio;
    bool hadUpdate = false;
    return records::removeRow(
        session, policyTable(), codSeguro,
        {.first = [&](db::Database& db) { return holdPolicy(db, codSeguro, condominiumOf(db, codSeguro)); },
         .before =
             [&](db::Database& db) {
                 const db::Row row = *db.queryOne(
                     QStringLiteral("SELECT CodCondominio, Activa FROM TSeguro WHERE CodSeguro = ?"), {codSeguro});
                 wasActive = row.boolean(u"Activa");
                 codCondominio = row.text(u"CodCondominio").trimmed();
                 hadUpdate = db.queryOne(QStringLiteral("SELECT CodActSeguro FROM TActSeguro WHERE CodSeguro = ?")
                                             + db.dialect().limit(1),
                                         {codSeguro})
                                 .has_value();
             },
         .after =
             [&](db::Database& db) {
                 if (zeroFractions && wasActive && hadUpdate)
                     db.exec(QStringLiteral("UPDATE TFraccao SET CapitalObrigat = ?, CapitalPagar = ?, QuotaSeg = ? "
                                            "WHERE CodCondominio = ?"),
                             {Money(), Money(), Money(), codCondominio});
                 db.exec(QStringLiteral("DELETE FROM TActSeguro WHERE CodSeguro = ?"), {codSeguro});
             }});
}

namespace {

// The condominium's row first, as a new policy's save takes it: the
// condominium keeps one active policy whoever writes at the same time.
Result setPolicyActive(Session& session, std::int64_t codSeguro, bool on)
{
    records::RowTable table = policyTable();
    table.missingText = txt::SeguroInexistente;
    return records::setActive(session, table,
                              {QStringLiteral("Activa"), QStringLiteral("CodCondominio"), QStringLiteral("TCondominio"),
                               QStringLiteral("CodCondominio")},
                              codSeguro, on);
}

} // namespace

Result Policies::activate(Session& session, std::int64_t codSeguro)
{
    return setPolicyActive(session, codSeguro, true);
}

Result Policies::deactivate(Session& session, std::int64_t codSeguro)
{
    return setPolicyActive(session, codSeguro, false);
}

std::optional<PolicyForm> PolicyRecord::read(const QString& key) const
{
    std::optional<PolicyForm> form = Policies::read(session_->db(), key.toLongLong());
    if (form && !condominio_.isEmpty())
        form->condominio = nomeCondominio_;
    return form;
}

PolicyForm PolicyRecord::cleared(records::Mode, const PolicyForm&) const
{
    PolicyForm empty;
    empty.dtInicio = empty.dtFim = formats::kEmptyDateMask;
    if (!condominio_.isEmpty())
        empty.condominio = nomeCondominio_;
    return empty;
}

records::Refusal PolicyRecord::validate(records::Mode, PolicyForm& form) const
{
    return Policies::validate(session_->db(), form, condominio_);
}

records::Result PolicyRecord::save(records::Mode mode, const PolicyForm& form) const
{
    return Policies::save(*session_, mode, form.codSeguro, form, condominio_);
}

records::Result PolicyRecord::remove(const PolicyForm& form) const
{
    return Policies::remove(*session_, form.codSeguro, false);
}

} // namespace lumiro::budgets
