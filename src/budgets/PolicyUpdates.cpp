/*
 * Reads, checks, saves and deletes a policy's updates in TActSeguro, and splits an update's
 * mandatory capital and premium over the condominium's fractions. InsuranceSplit::of loads the
 * fractions and compute fills their new shares. On the condominium path, save hands that split to
 * writeShares, which rewrites TOrcSegFrac and the automatic fractions' TFraccao values after the
 * update's row is written. save and remove hold the condominium's row and then the policy's before
 * they test dates or touch share rows, so two saves of one policy run one after the other.
 * UpdateRecord binds these calls to one session and context for the record frame.
 */
#include "PolicyUpdates.h"

#include "budgets/BudgetRules.h"
#include "budgets/Policies.h"
#include "condominiums/CondominiumTabs.h"

#include "core/Dates.h"
#include "core/Formats.h"
#include "core/RecordColumns.h"
#include "core/HeldRows.h"
#include "core/RecordWriter.h"
#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/Validators.h"
#include "core/db/RowWrite.h"

namespace lumiro::budgets {

namespace {

using records::Refusal;
using records::Result;

// ActualSeg: "A" in any case, blank or Null follow the update; any other
// value keeps the fraction's own values.
bool automaticMode(const db::Value& v)
{
    // A Null value is read as empty text, so Null, blanks and "A" in any case all count as
    // automatic. Surrounding spaces are ignored, so " a " is automatic too.
    const QString s = v.isNull() ? QString() : v.toText().trimmed();
    return s.isEmpty() || s.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;
}

Money cents(std::optional<Money> m)
{
    // A missing share becomes 0, and a present one is rounded to cents, half to even: 12.345 gives
    // 12.34 and 12.355 gives 12.36.
    return m.value_or(Money()).roundHalfEven(2);
}

// An update's columns of TActSeguro; an empty insured capital stores the
// mandatory one. The policy's key comes from the context, the active mark
// from the writer.
using UpdateColumns = records::ColumnTable<UpdateForm>;
const UpdateColumns& updateColumns()
{
    // Built once on first use and shared by read and save; each entry pairs a form box with its
    // TActSeguro column.
    static const UpdateColumns table = [] {
        records::Column<UpdateForm> capital =
            UpdateColumns::amount("Capital", &UpdateForm::capital, PolicyUpdates::kAmountBox);
        capital.value = [](const UpdateForm& f) {
            // The value stored for Capital is the typed amount. When the box is blank or
            // unreadable it is the mandatory amount in cents, or 0 when that is blank too; e.g. a
            // blank Capital with Obrigat 1500,5 stores 1500.50.
            return db::Value(PolicyUpdates::amountOf(f.capital).value_or(cents(PolicyUpdates::amountOf(f.obrigat))));
        };
        return UpdateColumns{UpdateColumns::amount("Obrigat", &UpdateForm::obrigat, PolicyUpdates::kAmountBox),
                             std::move(capital),
                             UpdateColumns::amount("Premio", &UpdateForm::premio, PolicyUpdates::kAmountBox),
                             UpdateColumns::date("DtInicio", &UpdateForm::dtInicio),
                             UpdateColumns::date("dtFim", &UpdateForm::dtFim),
                             UpdateColumns::date("DtVencimento", &UpdateForm::dtVencimento)};
    }();
    return table;
}

} // namespace

InsuranceSplit InsuranceSplit::of(db::Database& db, const QString& codCondominio)
{
    InsuranceSplit s;
    s.codCondominio_ = codCondominio.trimmed();
    // Fractions come in CodFraccao order, which the split's rows keep and writeShares walks.
    db.forEach(QStringLiteral("SELECT CodFraccao, Nome, Permilagem, PagaSegColect, CapitalObrigat, CapitalPagar, QuotaSeg, "
                              "ActualSeg FROM TFraccao WHERE CodCondominio = ? ORDER BY CodFraccao"),
               {s.codCondominio_}, [&s](const db::Row& r) {
                   InsuranceShare row;
                   row.codFraccao = r.text(u"CodFraccao");
                   row.nome = r.text(u"Nome");
                   row.permilagem = r.money(u"Permilagem");
                   row.pagaSegColect = r.boolean(u"PagaSegColect");
                   row.capitalObrigat = r.money(u"CapitalObrigat");
                   // A fraction outside the collective insurance keeps no capital of its own, so
                   // compute never takes its CapitalPagar.
                   row.capitalPagar = row.pagaSegColect ? r.money(u"CapitalPagar") : Money();
                   row.quotaSeg = r.money(u"QuotaSeg");
                   row.automatic = automaticMode(r[u"ActualSeg"]);
                   s.rows_.push_back(std::move(row));
                   // Returning true keeps forEach going over every row.
                   return true;
               });
    return s;
}

void InsuranceSplit::clearShares()
{
    for (InsuranceShare& r : rows_)
        r.novoObrigat = r.novoCapital = r.novoPremio = std::nullopt;
}

Money InsuranceSplit::compute(Money obrigat, Money premio, bool equal)
{
    // Shares from an earlier call are dropped first, because later steps test whether a share is
    // set.
    clearShares();
    // Each share is computed exactly and rounded once to cents, half to even.
    const auto share = [](Money value, Money weight, Money total) {
        return money::share(value, weight, total, money::Rounding::HalfEven);
    };
    // The first pass gathers the per-mille sum of every fraction, paying or not, the number of
    // automatic paying fractions, and the premiums that the manual paying ones already pay.
    Money perMilleSum;
    Money manualPremium;
    std::int64_t automaticPaying = 0;
    for (const InsuranceShare& r : rows_) {
        perMilleSum += r.permilagem;
        if (!r.pagaSegColect)
            continue;
        if (r.automatic)
            ++automaticPaying;
        else
            manualPremium += r.quotaSeg;
    }
    // This is the premium still to share among the automatic paying fractions; e.g. a premium of
    // 100 with one manual fraction paying 20 leaves 80.
    const Money left = premio - manualPremium;
    // On the equal basis the mandatory capital is divided over every fraction, not only the paying
    // ones.
    const auto count = std::int64_t(rows_.size());
    Money capital;       // H: the paying fractions' capitals
    Money manualCapital; // G: the manual ones'
    for (InsuranceShare& r : rows_) {
        // Every fraction gets a mandatory share; e.g. 1000 over per-mille 500, 300 and 200 gives
        // 500, 300 and 200.
        r.novoObrigat = equal ? share(obrigat, Money::fromUnits(1), Money::fromUnits(count))
                              : share(obrigat, r.permilagem, perMilleSum);
        if (!r.pagaSegColect)
            continue;
        // An own insured capital replaces the mandatory share as the fraction's capital; a zero
        // one leaves novoCapital unset.
        if (!r.capitalPagar.isZero())
            r.novoCapital = r.capitalPagar;
        const Money k = r.novoCapital.value_or(*r.novoObrigat);
        capital += k;
        if (!r.automatic)
            manualCapital += k;
    }
    // The automatic premium is divided in proportion to this capital. In the example, with the 200
    // fraction manual, it is 1000 - 200 = 800.
    const Money automaticCapital = capital - manualCapital;
    for (InsuranceShare& r : rows_) {
        if (!r.pagaSegColect)
            continue;
        // Manual paying fractions take their current premium as their new one.
        if (!r.automatic) {
            // On the proportional basis with no automatic capital nothing is
            // shared at all.
            if (equal || !automaticCapital.isZero())
                r.novoPremio = r.quotaSeg;
            continue;
        }
        // On the equal basis each automatic paying fraction gets left / automaticPaying. On the
        // proportional basis left goes by capital, so 80 over capitals 500 and 300 out of 800
        // gives 50 and 30.
        if (equal)
            r.novoPremio = share(left, Money::fromUnits(1), Money::fromUnits(automaticPaying));
        else if (!automaticCapital.isZero())
            r.novoPremio = share(left, r.novoCapital.value_or(*r.novoObrigat), automaticCapital);
    }
    // The sum of the paying fractions' capitals, own or mandatory: 1000 in the example.
    return capital;
}

UpdateContext UpdateContext::ofPolicy(db::Database& db, std::int64_t codSeguro, bool condominiumPath)
{
    UpdateContext c;
    c.codSeguro = codSeguro;
    c.condominiumPath = condominiumPath;
    // Without the policy's row, the context keeps an empty condominium and the proportional basis.
    if (const auto row = db.queryOne(QStringLiteral("SELECT CodCondominio, Pagamento FROM TSeguro WHERE CodSeguro = ?"),
                                     {codSeguro})) {
        c.codCondominio = row->text(u"CodCondominio").trimmed();
        // Only a Pagamento of "E" (any case, spaces ignored) selects equal shares.
        c.equal = row->text(u"Pagamento").trimmed().toUpper() == QLatin1String("E");
    }
    return c;
}

std::vector<QStringList> PolicyUpdates::list(db::Database& db, std::int64_t codSeguro, int sortColumn)
{
    // The list comes from the condominium tabs' query; this method only forwards to it.
    return condominiums::CondominiumTabs::policyUpdates(db, codSeguro, sortColumn);
}

std::optional<UpdateForm> PolicyUpdates::read(db::Database& db, std::int64_t codActSeguro)
{
    // Every column is read so the shared column table can fill the form's boxes; the result is
    // nullopt when the update does not exist.
    const auto row = db.queryOne(QStringLiteral("SELECT * FROM TActSeguro WHERE CodActSeguro = ?"), {codActSeguro});
    if (!row)
        return std::nullopt;
    UpdateForm f;
    updateColumns().show(*row, f);
    // The key is set after show because it is not one of the table's columns.
    f.codActSeguro = codActSeguro;
    return f;
}

bool PolicyUpdates::isActive(db::Database& db, std::int64_t codActSeguro)
{
    const auto row = db.queryOne(QStringLiteral("SELECT Activo FROM TActSeguro WHERE CodActSeguro = ?"), {codActSeguro});
    // A missing update counts as not active.
    return row && row->boolean(u"Activo");
}

std::optional<std::int64_t> PolicyUpdates::active(db::Database& db, std::int64_t codSeguro)
{
    // Returns the lowest-keyed active update, with the row limit written in the database's own
    // dialect.
    const auto row = db.queryOne(QStringLiteral("SELECT CodActSeguro FROM TActSeguro WHERE Activo = ? AND CodSeguro = ? "
                                                "ORDER BY CodActSeguro")
                                     + db.dialect().limit(1),
                                 {true, codSeguro});
    return row ? std::optional(row->integer(u"CodActSeguro")) : std::nullopt;
}

Refusal PolicyUpdates::checkAmount(QString& text, UpdateField field)
{
    // leaveAmount may rewrite the box through the reference. A nonzero code is the refusal, tied
    // to the box that was left.
    if (const int refusal = validators::leaveAmount(text, kAmountBox))
        return Refusal(refusal, field);
    return {};
}

std::optional<Money> PolicyUpdates::amountOf(const QString& text)
{
    // A blank box is kept apart from a readable 0, so callers can tell an empty box from one
    // holding 0.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const Reading<Money> read = validators::readAmount(text, kAmountBox);
    return read ? std::optional(read.value()) : std::nullopt;
}

Refusal PolicyUpdates::checkDate(db::Database& db, std::int64_t codSeguro, std::int64_t excluded, const UpdateForm& form,
                                 UpdateField field)
{
    // Only the start box or the end box is checked here; any other field is treated as the end.
    const QString& text = field == UpdateField::DtInicio ? form.dtInicio : form.dtFim;
    const Reading<QDate> own = dates::readBox(text);
    // A box that cannot be read as a date is refused, while a readable box holding no valid date
    // passes without further checks.
    if (!own)
        return Refusal(txt::DataInvalida, field);
    if (!own.value().isValid())
        return {};
    // Both boxes are read again so the order test can use the other one; an unreadable other box
    // counts as no date.
    const Reading<QDate> inicio = dates::readBox(form.dtInicio);
    const Reading<QDate> fim = dates::readBox(form.dtFim);
    const QDate start = inicio ? inicio.value() : QDate();
    const QDate end = fim ? fim.value() : QDate();
    // The order is tested only when the other date is set, and an equal start and end pass.
    if (field == UpdateField::DtInicio && end.isValid() && start > end)
        return Refusal(txt::DataInvalidaSuperiorADataDe_10658, field);
    if (field == UpdateField::DtFim && start.isValid() && end < start)
        return Refusal(txt::DataInvalidaInferiorADataDe_10652, field);
    // Every other update of the policy as an interval; one without an end
    // stands for its start day only.
    Refusal refusal;
    // `excluded` leaves out the update being altered; on insert it is 0.
    db.forEach(QStringLiteral("SELECT DtInicio, dtFim FROM TActSeguro WHERE CodSeguro = ? AND CodActSeguro <> ?"),
               {codSeguro, excluded}, [&](const db::Row& r) {
                   const QDate s = r.date(u"DtInicio");
                   const QDate e = r.date(u"dtFim");
                   if (!s.isValid())
                       return true;
                   if (field == UpdateField::DtInicio) {
                       // The start is refused when it falls in [s, e) of another update; e.g.
                       // against 01-01-2023 to 01-01-2024, a start of 01-06-2023 is refused and
                       // one of 01-01-2024 passes.
                       if (s <= start && (e.isValid() ? start < e : start == s))
                           refusal = Refusal(txt::DataInvalidaInferiorADataFinal_10655, field);
                   } else {
                       // The end is refused when another update starts in [start, end). Without a
                       // start, from equals end, so nothing matches.
                       const QDate from = start.isValid() ? start : end;
                       if (from <= s && s < end)
                           refusal = Refusal(txt::DataInvalidaSuperiorADataInicial, field);
                   }
                   // Returning false stops the walk at the first overlap.
                   return !refusal;
               });
    return refusal;
}

Refusal PolicyUpdates::validate(const UpdateForm& form)
{
    // A box holding what it cannot is refused, never stored as another
    // amount (an unread insured capital would be taken as the mandatory one).
    for (auto [text, field] : {std::pair{&form.obrigat, UpdateField::Obrigat}, std::pair{&form.capital, UpdateField::Capital},
                               std::pair{&form.premio, UpdateField::Premio}})
        if (const int refusal = validators::readAmount(*text, kAmountBox).refusal())
            return Refusal(refusal, field);
    // Obrigat, the premium and a valid start are required. A blank insured capital is allowed,
    // since save stores the mandatory capital in its place.
    const Reading<QDate> inicio = dates::readBox(form.dtInicio);
    if (!amountOf(form.obrigat) || !amountOf(form.premio) || !inicio || !inicio.value().isValid())
        return Refusal::informing(txt::CapitalObrigatorioPremioEDataDe, UpdateField::Obrigat);
    // These two boxes need only read as dates; a valid date is not required.
    for (auto [text, field] : {std::pair{&form.dtFim, UpdateField::DtFim},
                               std::pair{&form.dtVencimento, UpdateField::DtVencimento}})
        if (!dates::readBox(*text))
            return Refusal(txt::DataInvalida, field);
    return {};
}

namespace {

// An update's row, written with the right of where the window was opened:
// from the condominium record the writers write the split over the
// fractions (the alter right on "SegFraccoes"); from the policy's updates
// list the policy is being altered (the alter right on "Seguro"). An update
// gone is told as its policy's.
records::RowTable updateTable(const UpdateContext& context)
{
    return {.rightsKey = QString::fromLatin1(context.condominiumPath ? PolicyUpdates::kSplitRightsKey
                                                                     : Policies::kRightsKey),
            .table = QStringLiteral("TActSeguro"),
            .keyColumn = QStringLiteral("CodActSeguro"),
            .missingText = txt::SeguroInexistente,
            .right = rights::Right::Alterar};
}

// The update's shares of the condominium's fractions: its TOrcSegFrac rows
// written again and the automatic fractions' values, each fraction's row
// held (after the condominium's, the policy's and the update's).
void writeShares(db::Database& db, const UpdateContext& context, const db::Value& codActSeguro,
                 const InsuranceSplit& split)
{
    const QString c = context.codCondominio;
    // The update's old shares in this condominium are deleted first, so rows of fractions no
    // longer in the split do not linger.
    db.exec(QStringLiteral("DELETE FROM TOrcSegFrac WHERE CodCondominio = ? AND CodActSeguro = ?"), {c, codActSeguro});
    for (const InsuranceShare& r : split.rows()) {
        // Holds the fraction's row, only within condominium c, and reads its zone and mode as they
        // are now; the split's own values were read earlier.
        const auto fraction = records::holdRow(db, records::HoldStep::Fraction, QStringLiteral("TFraccao"),
                                               QStringLiteral("CodFraccao"), r.codFraccao,
                                               QStringLiteral("CodZona, ActualSeg"), QStringLiteral("CodCondominio"), c);
        // A fraction removed meanwhile gets nothing.
        if (!fraction)
            continue;
        // Unset shares become 0 in cents, since a non-paying fraction has only a mandatory share.
        const Money a = cents(r.novoObrigat);
        const Money b = cents(r.novoCapital);
        const Money d = cents(r.novoPremio);
        const db::Value mode = (*fraction)[u"ActualSeg"];
        // A blank mode is written as "A", matching how automaticMode already reads it.
        if (mode.isNull() || mode.toText().trimmed().isEmpty())
            db.exec(QStringLiteral("UPDATE TFraccao SET ActualSeg = ? WHERE CodFraccao = ? AND CodCondominio = ?"),
                    {QStringLiteral("A"), r.codFraccao, c});
        // The mode read under the hold decides: manual fractions keep their TFraccao values and
        // only get a TOrcSegFrac row, and a non-paying fraction gets 0 capital and premium.
        if (automaticMode(mode))
            db.exec(QStringLiteral("UPDATE TFraccao SET CapitalObrigat = ?, PagaSegColect = ?, CapitalPagar = ?, "
                                   "QuotaSeg = ? WHERE CodFraccao = ? AND CodCondominio = ?"),
                    {a, r.pagaSegColect, r.pagaSegColect ? b : Money(), r.pagaSegColect ? d : Money(), r.codFraccao, c});
        // The stored capital is the own insured capital, or the mandatory share when there is
        // none; e.g. b of 0 with a of 300 stores 300.
        db::insertRow(db, QStringLiteral("TOrcSegFrac"),
                      {{QStringLiteral("CodCondominio"), c},
                       {QStringLiteral("CodActSeguro"), codActSeguro},
                       {QStringLiteral("CodFraccao"), r.codFraccao},
                       {QStringLiteral("CodZona"), (*fraction)[u"CodZona"]},
                       {QStringLiteral("CodSeguro"), context.codSeguro},
                       {QStringLiteral("Capital"), b.isZero() ? a : b},
                       {QStringLiteral("Premio"), d}});
    }
}

} // namespace

Result PolicyUpdates::save(Session& session, const UpdateContext& context, std::int64_t codActSeguro,
                           const UpdateForm& form, const InsuranceSplit* split)
{
    // Key 0 means a new update; any other key alters that update.
    const bool inserting = codActSeguro == 0;
    return records::writeRow(
        session, updateTable(context), inserting ? records::Mode::Insert : records::Mode::Alter, codActSeguro,
        [&form] { return updateColumns().values(form); },
        {.first =
             [&](db::Database& db) -> records::FirstAnswer {
                 // validate runs inside the write, before any row is held.
                 if (const Refusal r = validate(form))
                     return r;
                 // The condominium's row, then the policy's, are taken
                 // first: two workstations saving an update of one policy
                 // wait for each other here, so the second sees the first's
                 // update when it makes the others inactive, and its dates
                 // are tested again against it; a fraction's deletion waits
                 // for the split, or the split finds the fraction gone.
                 if (const records::FirstAnswer held =
                         Policies::holdPolicy(db, context.codSeguro, context.codCondominio);
                     held.gone || held.refusal)
                     return held;
                 // Dates are tested after the hold, against the updates as committed by whoever
                 // held the policy before.
                 for (const UpdateField field : {UpdateField::DtInicio, UpdateField::DtFim})
                     if (const Refusal r = checkDate(db, context.codSeguro, codActSeguro, form, field))
                         return r;
                 return {};
             },
         .more =
             [&](db::Database&, db::Columns& columns) {
                 // CodSeguro is not in the column table, so it is added on every write.
                 columns.emplace_back(QStringLiteral("CodSeguro"), context.codSeguro);
                 // A new update is the policy's only active one.
                 if (inserting)
                     columns.emplace_back(QStringLiteral("Activo"), true);
             },
         .after =
             [&](db::Database& db, const db::Value& key) {
                 // This runs after the row is written and has its key, so the new update is left
                 // out of being made inactive. An alter leaves every Activo as it was.
                 if (inserting)
                     db.exec(QStringLiteral("UPDATE TActSeguro SET Activo = ? WHERE CodSeguro = ? AND CodActSeguro <> ?"),
                             {false, context.codSeguro, key});
                 // Shares are written only when the window came from the condominium record and a
                 // split was given; from the policy's list, TOrcSegFrac is not touched.
                 if (context.condominiumPath && split)
                     writeShares(db, context, key, *split);
             }});
}

Result PolicyUpdates::remove(Session& session, const UpdateContext& context, std::int64_t codActSeguro, bool zeroFractions)
{
    const QString c = context.codCondominio;
    // Set in before and read in after, because the update's row is gone by then.
    bool wasActive = false;
    // The condominium's row, then the policy's, then the update's, before
    // its share rows and the fractions: a fraction's deletion, which holds
    // the condominium before the fraction and its shares, waits for it.
    return records::removeRow(
        session, updateTable(context), codActSeguro,
        {.first = [&](db::Database& db) { return Policies::holdPolicy(db, context.codSeguro, c); },
         .before =
             [&](db::Database& db) {
                 // Read before the update's row is deleted.
                 wasActive = db.scalar(QStringLiteral("SELECT Activo FROM TActSeguro WHERE CodActSeguro = ?"),
                                       {codActSeguro})
                                 .toBool();
                 // The share rows are deleted before the update's row.
                 db.exec(QStringLiteral("DELETE FROM TOrcSegFrac WHERE CodActSeguro = ? AND CodCondominio = ?"),
                         {codActSeguro, c});
             },
         .after =
             [&](db::Database& db) {
                 // The fractions are zeroed only when asked and only when the deleted update was
                 // the active one.
                 if (!zeroFractions || !wasActive)
                     return;
                 // Blank modes become "A" first, so the next statement, which matches
                 // upper(ActualSeg) = 'A', reaches them too; a Null would not match it.
                 db.exec(QStringLiteral("UPDATE TFraccao SET ActualSeg = ? WHERE CodCondominio = ? "
                                        "AND (ActualSeg IS NULL OR trim(ActualSeg) = '')"),
                         {QStringLiteral("A"), c});
                 // PagaSegColect is left as it is, and manual fractions keep their values.
                 db.exec(QStringLiteral("UPDATE TFraccao SET CapitalObrigat = ?, CapitalPagar = ?, QuotaSeg = ? "
                                        "WHERE CodCondominio = ? AND upper(ActualSeg) = 'A'"),
                         {Money(), Money(), Money(), c});
             }});
}

std::optional<UpdateForm> UpdateRecord::read(const QString& key) const
{
    // A key that is not a number reads as 0.
    return PolicyUpdates::read(session_->db(), key.toLongLong());
}

UpdateForm UpdateRecord::cleared(records::Mode, const UpdateForm&) const
{
    // The mode and the earlier form are ignored; codActSeguro stays 0, so the cleared form shows
    // no update.
    return UpdateForm{{}, {}, {}, formats::kEmptyDateMask, formats::kEmptyDateMask, formats::kEmptyDateMask};
}

records::Refusal UpdateRecord::validate(records::Mode, UpdateForm& form) const
{
    // The mode does not change the checks, and the form is not altered.
    return PolicyUpdates::validate(form);
}

records::Result UpdateRecord::save(records::Mode mode, const UpdateForm& form) const
{
    // An insert passes key 0 whatever the form holds, and the split goes only on the condominium
    // path.
    return PolicyUpdates::save(*session_, context_, mode == records::Mode::Insert ? 0 : form.codActSeguro, form,
                               context_.condominiumPath ? &split_ : nullptr);
}

records::Result UpdateRecord::remove(const UpdateForm& form) const
{
    // The record frame's delete passes false, so it never zeroes the fractions.
    return PolicyUpdates::remove(*session_, context_, form.codActSeguro, false);
}

void UpdateRecord::readFractions()
{
    // Replaces the whole split, dropping the shares computed for the previous update.
    split_ = InsuranceSplit::of(session_->db(), context_.codCondominio);
}

Money UpdateRecord::recompute(const UpdateForm& form)
{
    // Blank or unreadable amounts count as 0.
    return split_.compute(PolicyUpdates::amountOf(form.obrigat).value_or(Money()),
                          PolicyUpdates::amountOf(form.premio).value_or(Money()), context_.equal);
}

} // namespace lumiro::budgets
