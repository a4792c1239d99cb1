/*
 * Loads, shows, clears, validates and saves the condominium record form. One column table drives
 * both reading a TCondominio row into CondominiumForm and producing the columns a save writes. The
 * state, manager, tax-office password, penalty settings and counters are handled by hand in show
 * and save. validate runs the required, range, date, amount, penalty, code and name checks in a
 * fixed order and returns the first refusal. save hands the form to a RecordWriter whose four
 * hooks take holds in order, resolve the manager, add the extra columns and then insert or update
 * the TContador row.
 */
#include "CondominiumRecord.h"

#include "condominiums/CondominiumTotals.h"
#include "condominiums/TaxOfficePassword.h"
#include "core/Dates.h"
#include "core/EstadoCondominio.h"
#include "core/Formats.h"
#include "core/HeldRows.h"
#include "core/MaskedText.h"
#include "core/RecordColumns.h"
#include "core/RecordWriter.h"
#include "core/TextIds.h"
#include "core/Validators.h"
#include "core/db/RowWrite.h"

#include <QRegularExpression>

#include <optional>

namespace lumiro::condominiums {

namespace {

using db::Columns;

// The text of an empty date box in its mask; clear puts it into every date box.
const QString kEmptyDate = QStringLiteral("__-__-____");

// Null is kept as nullopt, so the masked box shows empty instead of 0.
std::optional<std::int64_t> nullableInt(const db::Row& row, QStringView column)
{
    if (row.isNull(column))
        return std::nullopt;
    return row.integer(column);
}

int indexOfCode(std::int64_t code)
{
    // Periodicity codes 1 to 5 map to combo indexes 0 to 4. Any other stored value, such as 0 or
    // 6, gives -1 (no selection), which validate refuses as a missing required field.
    return code >= 1 && code <= 5 ? int(code - 1) : -1;
}

// A counter may still be set while no document of its kind exists.
bool counterFree(db::Database& db, const CounterKind& kind, const QString& code)
{
    // A counter counts as free when no number of its kind is stored for the condominium, or the
    // highest one is zero or less. For example, a highest number of 12 makes it not free.
    return highestStoredNumber(db, kind.tipo, code).value_or(0) <= 0;
}

// The reserve fund of a condominium or of the settings row (FR, FRPerc): a
// percentage ("P") shows its rate; any other kind leaves the rate empty.
void showReserveFund(CondominiumForm& f, const db::Row& row)
{
    // The combo index 0 means percentage and 1 any other kind; the FR writer maps 0 back to "P"
    // and anything else to "M". A null FRPerc under "P" shows an empty rate box.
    if (row.text(u"FR").trimmed() == u"P") {
        f.fr = 0;
        f.frPerc = row.isNull(u"FRPerc") ? masked::emptyText(kMaskRate) : masked::numberShown(row.money(u"FRPerc"), kMaskRate);
    } else {
        f.fr = 1;
        f.frPerc = masked::emptyText(kMaskRate);
    }
}

using CondominiumColumns = records::ColumnTable<CondominiumForm>;

// A combo of periodicities: the index of a code 1 to 5, and back.
records::Column<CondominiumForm> periodicity(const char* name, int CondominiumForm::* m)
{
    using C = CondominiumColumns;
    using F = CondominiumForm;
    // The stored code is read as a combo index and written back as index + 1. For example, index 2
    // writes code 3.
    return C::custom(
        name, [m](F& f, const db::Row& r, const QString& c) { f.*m = indexOfCode(r.integer(c)); },
        [m](const F& f) { return db::Value(f.*m + 1); });
}

// The columns of TCondominio the record shows and writes; the manager (by
// name), the tax-office password, the penalty tab (PenaltySettings), the
// counters (TContador) and the state go their own ways.
const CondominiumColumns& condominiumColumns()
{
    using C = CondominiumColumns;
    using F = CondominiumForm;
    // The table is built once, on first use. CodCondominio and Permilagem have only a reader;
    // NZonas, CodConstrutor and FRPerc have only a writer. CodConstrutor is always written as 0.
    // Latitude and longitude are trimmed both when shown and when written.
    static const C table{
        C::custom("CodCondominio", [](F& f, const db::Row& r, const QString& c) { f.codigo = r.text(c); }, {}),
        C::text("Nome", &F::nome),
        C::text("NContribuinte", &F::contribuinte),
        C::custom(
            "Latitude", [](F& f, const db::Row& r, const QString& c) { f.latitude = r.text(c).trimmed(); },
            [](const F& f) { return db::Value(f.latitude.trimmed()); }),
        C::custom(
            "Longitude", [](F& f, const db::Row& r, const QString& c) { f.longitude = r.text(c).trimmed(); },
            [](const F& f) { return db::Value(f.longitude.trimmed()); }),
        C::text("Morada", &F::morada),
        C::date("DtAdmissao", &F::dtAdmissao),
        // The totals shown under the zones grid: the zones are counted apart.
        C::written("NZonas", [](const F& f) { return db::Value(masked::number(f.nZonas)); }),
        C::custom(
            "NFraccoes",
            [](F& f, const db::Row& r, const QString& c) {
                // A null fraction count shows an empty box, not "0".
                f.nFraccoes = r.isNull(c) ? QString() : QString::number(r.integer(c));
            },
            [](const F& f) { return db::Value(masked::number(f.nFraccoes)); }),
        C::custom(
            "Permilagem",
            [](F& f, const db::Row& r, const QString& c) {
                // The per-mille value is shown with three decimals; a null one shows an empty box.
                f.permilagem = r.isNull(c) ? QString() : r.money(c).format(3, false);
            },
            {}),
        C::number("Exercicio", &F::exercicio, 4),
        periodicity("PagOrcamento", &F::pagOrcamento),
        periodicity("PagFR", &F::pagFR),
        C::written("CodConstrutor", [](const F&) { return db::Value(0); }),
        C::date("DtConstrucao", &F::dtConstrucao),
        C::custom(
            "FR", [](F& f, const db::Row& r, const QString&) { showReserveFund(f, r); },
            [](const F& f) { return db::Value(f.fr == 0 ? QStringLiteral("P") : QStringLiteral("M")); }),
        C::written("FRPerc",
                   [](const F& f) {
                       // A rate is written only for a percentage fund, and a default Money
                       // otherwise. `.value()` relies on validate having already checked that the
                       // rate box reads as a number.
                       return db::Value(f.fr == 0 ? masked::readNumber(f.frPerc, kMaskRate).value() : Money());
                   }),
        C::number("DiaEmisAviso", &F::emisAviso, 2),
        C::number("DiaVenc", &F::diaVenc, 3),
        C::text("Obs", &F::obs),
        C::date("DtPropHoriz", &F::dtPropHoriz),
        C::amount("ValorMatricial", &F::valorMatricial, CondominiumRecord::kValorMatricial, {.emptyStoresNull = true}),
        C::text("ArtigoMatricial", &F::artigoMatricial),
        C::text("CartorioNotarial", &F::cartorioNotarial),
        C::text("Livro", &F::livro),
        C::text("Folhas", &F::folhas),
        C::text("Financas", &F::repartFinancas),
        C::text("DescPredial", &F::descPredial),
        C::text("NLicencaHabitab", &F::nLicencaHabitab),
        C::date("DtLicencaHabitab", &F::dtLicencaHabitab),
        C::text("CamaraLicencaHabitab", &F::camaraLicencaHabitab),
        C::text("NProcessoConstr", &F::nProcessoConstr),
        C::text("IDCredor", &F::idCredor),
        C::flag("FormatoPS2", &F::formatoPS2),
        C::typed("IdentificadorLocalEDP", &F::edp),
        C::typed("NumeroClienteSMAS", &F::smas),
        C::typed("ConservatoriaRegistoPredial", &F::conservatoria),
        C::typed("FreguesiaRegistoPredial", &F::freguesia),
    };
    return table;
}

} // namespace

std::optional<db::Row> CondominiumRecord::read(db::Database& db, const QString& code)
{
    // The code is trimmed so that trailing blanks typed in the box still find the row; the result
    // is nullopt when no row has that code.
    return db.queryOne(QStringLiteral("SELECT * FROM TCondominio WHERE CodCondominio = ?"), {code.trimmed()});
}

std::array<CounterBox, kTiposContador> CondominiumRecord::counters(db::Database& db, const QString& code,
                                                                    const std::array<CounterBox, kTiposContador>& previous)
{
    const auto row = db.queryOne(QStringLiteral("SELECT * FROM TContador WHERE CodCondominio = ?"), {code.trimmed()});
    // The result starts from the previous boxes, so a condominium with no TContador row leaves
    // them unchanged.
    std::array<CounterBox, kTiposContador> out = previous;
    if (!row)
        return out;
    // Each kind's box, indexed by its tipo, gets the stored counter and whether it is still free,
    // which is what allows editing it.
    for (const CounterKind& k : counterKinds())
        out[std::size_t(k.tipo)] = {QString::number(row->integer(QString::fromLatin1(k.counterColumn))),
                                    counterFree(db, k, code.trimmed())};
    return out;
}

CondominiumForm CondominiumRecord::show(db::Database& db, const db::Row& row, const CondominiumForm& previous)
{
    // The result starts from the previous form, so fields this row does not cover keep their
    // values.
    CondominiumForm f = previous;
    f.estado = estados::comboIndex(estados::fromCode(row.text(u"Estado")));

    condominiumColumns().show(row, f);
    // The zones are counted from TZona rather than read from the stored NZonas column, which the
    // table only writes.
    f.nZonas = QString::number(
        db.scalar(QStringLiteral("SELECT count(*) FROM TZona WHERE CodCondominio = ?"), {f.codigo.trimmed()}).toInt());

    // The box is cleared first, so a manager code no user has shows empty instead of the previous
    // condominium's manager.
    f.gestor.clear();
    if (const auto user = db.queryOne(QStringLiteral("SELECT Nome FROM TUtilizador WHERE CodUtilizador = ?"),
                                      {row.text(u"CodGestor").trimmed()}))
        f.gestor = user->text(u"Nome");

    // The tax-office password is never shown. save writes it only when the box is not blank, so
    // leaving the box blank keeps the stored password.
    f.senhaFinancas.clear();

    f.penalty = PenaltySettings::fromRow(row, previous.penalty);
    f.counters = counters(db, f.codigo, previous.counters);
    return f;
}

// Resets the form for a new or emptied record. The reserve fund, emission day and due days come
// from the settings row; the penalty settings take the setup defaults only when inserting and are
// cleared otherwise.
void CondominiumRecord::clear(CondominiumForm& f, const SetupRow& setup, bool inserting)
{
    const db::Row& s = setup.row();
    for (QString* box : {&f.codigo, &f.nome, &f.morada, &f.contribuinte, &f.nZonas, &f.nFraccoes, &f.permilagem,
                         &f.gestor})
        box->clear();
    f.exercicio = masked::emptyText(kMaskExercicio);
    f.dtAdmissao = kEmptyDate;
    f.dtConstrucao = kEmptyDate;

    showReserveFund(f, s);
    f.emisAviso = masked::number(nullableInt(s, u"DiaEmissao"), 2);
    f.diaVenc = masked::number(nullableInt(s, u"DiasVenc"), 3);
    // -1 leaves both periodicity combos unselected, so validate refuses the form until a choice is
    // made.
    f.pagOrcamento = -1;
    f.pagFR = -1;

    for (QString* box : {&f.obs, &f.artigoMatricial, &f.valorMatricial, &f.cartorioNotarial, &f.livro, &f.folhas,
                         &f.repartFinancas, &f.descPredial, &f.nLicencaHabitab, &f.camaraLicencaHabitab,
                         &f.nProcessoConstr})
        box->clear();
    f.dtPropHoriz = kEmptyDate;
    f.dtLicencaHabitab = kEmptyDate;

    f.penalty = inserting ? PenaltySettings::defaults(setup, f.penalty) : PenaltySettings::cleared(f.penalty);
}

Refusal CondominiumRecord::checkCode(db::Database& db, const QString& code)
{
    // An empty code passes here; the required-field check in validate refuses it instead.
    if (code.trimmed().isEmpty())
        return {};
    // The code must not exist yet; validate calls this only on insert.
    if (db.queryOne(QStringLiteral("SELECT CodCondominio FROM TCondominio WHERE CodCondominio = ?"), {code.trimmed()}))
        return {txt::CodigoJaExistenteNaoEPermitido, Field::Codigo};
    return {};
}

Refusal CondominiumRecord::checkName(db::Database& db, const QString& name, const QString& code)
{
    if (records::newlyHeldByAnother(db, QStringLiteral("TCondominio"), QStringLiteral("CodCondominio"),
                                    QStringLiteral("Nome"), name, code.trimmed()))
        return {txt::NomeJaExistenteNaoEPermitido, Field::Nome};
    return {};
}

Refusal CondominiumRecord::checkExercicio(const QString& boxText)
{
    if (masked::isEmpty(boxText))
        return {};
    // Years 1980 to 2199 are accepted; for example, 1979 and 2200 are refused.
    const std::int64_t year = masked::number(boxText);
    if (year < 1980 || year >= 2200)
        return {txt::ExercicioInvalido, Field::Exercicio};
    return {};
}

Refusal CondominiumRecord::checkDate(const QString& boxText, Field field)
{
    const Reading<QDate> date = dates::readBox(boxText);
    return date ? Refusal{} : Refusal{date.refusal(), field};
}

Refusal CondominiumRecord::checkValorMatricial(QString& text)
{
    // leaveAmount may rewrite the text it is given, which is why validate passes a copy of the
    // box. A non-zero result is the refusal's text id.
    const int refusal = validators::leaveAmount(text, kValorMatricial, false);
    return refusal ? Refusal{refusal, Field::ValorMatricial} : Refusal{};
}

Field CondominiumRecord::fieldOf(PenaltyBox box)
{
    switch (box.kind) {
    case PenaltyBox::JurosMora: return Field::TxJurosMora;
    case PenaltyBox::JurosComp: return Field::TxJurosComp;
    case PenaltyBox::ValorFixo: return Field::ValorFixo;
    case PenaltyBox::TaxaAnual: return Field::TxAnual;
    // The monthly rate boxes map to consecutive fields counted from TxMes1. For example, month 2
    // gives Field(int(TxMes1) + 2).
    case PenaltyBox::TaxaMes: return Field(int(Field::TxMes1) + box.month);
    case PenaltyBox::None: break;
    }
    return Field::None;
}

bool CondominiumRecord::idCredorIncomplete(const QString& text)
{
    const qsizetype n = text.trimmed().size();
    // Only 1 to 5 characters after trimming counts as incomplete; an empty text or 6 or more
    // characters does not.
    return n >= 1 && n <= 5;
}

Refusal CondominiumRecord::validate(db::Database& db, records::Mode mode, const CondominiumForm& f)
{
    // The checks run in this order, and the first empty one gives the refusal, so the earliest
    // missing box is the one named.
    const std::pair<bool, Field> required[] = {
        {f.codigo.trimmed().isEmpty(), Field::Codigo},    {f.nome.trimmed().isEmpty(), Field::Nome},
        {masked::isEmpty(f.exercicio), Field::Exercicio}, {f.fr < 0, Field::FR},
        {masked::isEmpty(f.emisAviso), Field::EmisAviso}, {masked::isEmpty(f.diaVenc), Field::DiaVenc},
        {f.pagOrcamento < 0, Field::PagOrcamento},        {f.pagFR < 0, Field::PagFR}};
    for (const auto& [empty, field] : required)
        if (empty)
            return {txt::OsCamposObrigatoriosNaoEstaoTodos, field};
    // A percentage fund needs a rate, and that rate must read as a number; the next check returns
    // that reading's own refusal.
    if (f.fr == 0 && masked::isEmpty(f.frPerc))
        return {txt::APercentagemDoFREDe, Field::FRPerc};
    if (const Reading<Money> perc = masked::readNumber(f.frPerc, kMaskRate); f.fr == 0 && !perc)
        return {perc.refusal(), Field::FRPerc};
    // The issue day must be between 1 and 28, so that it exists in every month.
    const std::int64_t day = masked::number(f.emisAviso);
    if (day == 0 || day > 28)
        return {txt::OCampoDiaEmissaoAvisoTem, Field::EmisAviso};
    if (const Refusal r = checkExercicio(f.exercicio))
        return r;
    const std::pair<const QString*, Field> dates[] = {{&f.dtAdmissao, Field::DtAdmissao},
                                                      {&f.dtConstrucao, Field::DtConstrucao},
                                                      {&f.dtPropHoriz, Field::DtPropHoriz},
                                                      {&f.dtLicencaHabitab, Field::DtLicencaHabitab}};
    for (const auto& [text, field] : dates)
        if (const Refusal r = checkDate(*text, field))
            return r;
    QString valor = f.valorMatricial;
    if (const Refusal r = checkValorMatricial(valor))
        return r;
    if (const PenaltyRefusal r = PenaltySettings::check(f.penalty))
        return {r.textId, fieldOf(PenaltyBox::ofField(r.field))};
    // Code uniqueness is checked only on insert; the name is checked in both modes, excluding the
    // record's own code.
    if (mode == records::Mode::Insert)
        if (const Refusal r = checkCode(db, f.codigo))
            return r;
    return checkName(db, f.nome, f.codigo);
}

namespace {
namespace FILE_LOCAL {

// The user of a manager's name; none for an empty name or a name no user has.
std::optional<QString> managerUser(db::Database& db, const QString& name)
{
    // A blank name means no manager without querying.
    if (name.trimmed().isEmpty())
        return std::nullopt;
    // When several users share the name, the first by CodUtilizador order is taken.
    const auto row = db.queryOne(
        QStringLiteral("SELECT CodUtilizador FROM TUtilizador WHERE Nome = ? ORDER BY CodUtilizador"), {name.trimmed()});
    if (!row)
        return std::nullopt;
    return row->text(u"CodUtilizador");
}

// The manager's user code as the save stores it, the user held for its key
// until the commit (its deletion waits for the save and then finds the
// condominium naming it); a user deleted meanwhile gives way to the user of
// that name now, "0" when none has it.
QString heldManager(db::Database& db, const QString& name)
{
    std::optional<QString> user = managerUser(db, name);
    // A failed hold means the user went away meanwhile, so the name is looked up again. The loop
    // ends when a hold succeeds or no user has the name.
    while (user && !records::holdNamed(db, records::NamedTable::user(), *user))
        user = managerUser(db, name);
    return user.value_or(QStringLiteral("0"));
}

} // namespace FILE_LOCAL
} // namespace

QString CondominiumRecord::managerCode(db::Database& db, const QString& name)
{
    // The name is looked up without a hold; "0" is returned when no user has it.
    return FILE_LOCAL::managerUser(db, name).value_or(QStringLiteral("0"));
}

const records::RowTable& CondominiumRecord::rowTable()
{
    static const records::RowTable table{.rightsKey = QStringLiteral("Condominio"),
                                         .table = QStringLiteral("TCondominio"),
                                         .keyColumn = QStringLiteral("CodCondominio"),
                                         .missingText = txt::CondominioInexistente_10446,
                                         .newKey = records::RowTable::NewKey::Typed,
                                         .heldAt = records::HoldStep::Condominium};
    return table;
}

records::Result CondominiumRecord::save(Session& session, records::Mode mode, const CondominiumForm& f)
{
    // The writer is built once from the row table and the column table.
    static const records::RecordWriter<CondominiumForm> writer(rowTable(), condominiumColumns());
    const QString code = f.codigo.trimmed();
    const bool inserting = mode == records::Mode::Insert;
    // The check hook sets the manager and the more hook reads it, so check must run before more.
    QString manager;
    return writer.save(
        session, mode, f, code,
        {// In the one order: the condominium, then the counters row an
         // alteration sets (below), both before the condominiums' turn its
         // code and name take.
         .first =
             [&](db::Database& db) {
                 // The counters row is held only on an alteration, and only after the condominium
                 // itself was held.
                 if (!inserting && records::holdCondominium(db, code))
                     records::holdCounters(db, code);
                 return records::FirstAnswer();
             },
         .check =
             [&](db::Database& db) {
                 // Then the manager the condominium names.
                 manager = FILE_LOCAL::heldManager(db, f.gestor);
                 return Refusal();
             },
         .more =
             [&](db::Database&, Columns& c) {
                 // A new condominium is under construction.
                 if (inserting)
                     c.emplace(c.begin(), QStringLiteral("Estado"), estados::code(EstadoCondominio::EmConstrucao));
                 c.emplace_back(QStringLiteral("CodGestor"), manager);
                 for (auto& p : PenaltySettings::columns(f.penalty))
                     c.push_back(std::move(p));
                 if (!f.senhaFinancas.trimmed().isEmpty())
                     c.emplace_back(QStringLiteral("Senha_Financas"),
                                    taxoffice::protect(f.senhaFinancas.trimmed(), session.install.databasePassword));
             },
         .after =
             [&](db::Database& db, const db::Value&) {
                 const Columns key{{QStringLiteral("CodCondominio"), code}};
                 // On insert, the TContador row is created with the typed counters, then the
                 // condominium's totals are recomputed.
                 if (inserting) {
                     Columns counters = key;
                     for (const CounterKind& k : counterKinds())
                         counters.emplace_back(QString::fromLatin1(k.counterColumn),
                                               masked::number(f.counter(k.tipo).text));
                     db::insertRow(db, QStringLiteral("TContador"), counters);
                     // A new condominium's totals are those of no zones and
                     // no fractions: zeros, not empty.
                     CondominiumTotals::recompute(db, code);
                     return;
                 }
                 // A counter is set only while no document of its kind exists,
                 // judged now, inside the transaction, not when the form was
                 // filled, and under the counters row every writer that
                 // numbers a document holds: none numbers one meanwhile.
                 records::holdCounters(db, code);
                 Columns counters;
                 // Only counters that are enabled and still free at this point are written; the
                 // others keep their stored values.
                 for (const CounterKind& k : counterKinds())
                     if (f.counter(k.tipo).enabled && counterFree(db, k, code))
                         counters.emplace_back(QString::fromLatin1(k.counterColumn),
                                               masked::number(f.counter(k.tipo).text));
                 db::updateRow(db, QStringLiteral("TContador"), counters, key);
             }});
}

std::optional<QUrl> CondominiumRecord::mapUrl(const QString& latitude, const QString& longitude)
{
    const auto degrees = [](const QString& typed, double limit) -> std::optional<QString> {
        // The pattern allows an optional sign, 1 to 3 whole digits and up to 10 decimals after "."
        // or ",". A comma is turned into a point, and the range check follows; for example,
        // "38,72" gives "38.72".
        static const QRegularExpression kDecimal(QStringLiteral("^[+-]?\\d{1,3}([.,]\\d{1,10})?$"));
        QString t = typed.trimmed();
        if (!kDecimal.match(t).hasMatch())
            return std::nullopt;
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok || v < -limit || v > limit)
            return std::nullopt;
        return t;
    };
    const auto lat = degrees(latitude, 90.0);
    const auto lon = degrees(longitude, 180.0);
    if (!lat || !lon)
        return std::nullopt;
    QUrl url(QStringLiteral("https://maps.google.com/maps"));
    // "%2C" is the encoded comma between the two values, as in "q=38.72%2C-9.14", set in strict
    // mode.
    url.setQuery(QStringLiteral("q=") + *lat + QStringLiteral("%2C") + *lon, QUrl::StrictMode);
    return url;
}

} // namespace lumiro::condominiums
