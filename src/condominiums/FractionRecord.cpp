/*
 * Maps a fraction's form to and from its TFraccao row, checks each box as it is left, and writes
 * or deletes the row under locks. Three static column tables carry the mapping: the common
 * columns, plus those of an individual policy or of a collective one. show reads every column into
 * a form and then replaces each held key with its row's name, and the resolve methods turn typed
 * names back into keys. validate runs the name lookups, the required fields and then the per-box
 * checks in a fixed order, stopping at the first refusal. save and remove both hold the
 * condominium's row first, check the named rows again under lock, and recompute the condominium's
 * totals after writing.
 */
#include "FractionRecord.h"

#include "condominiums/CondominiumTotals.h"
#include "core/Dates.h"
#include "core/Formats.h"
#include "core/MaskedText.h"
#include "core/RecordColumns.h"
#include "core/HeldRows.h"
#include "core/Ownership.h"
#include "core/RecordWriter.h"
#include "core/TextIds.h"
#include "core/Validators.h"

#include <algorithm>

namespace lumiro::condominiums {

namespace {

using db::Columns;

// A whole number left-padded with "_" to the width of its box.
QString padded(std::int64_t value, int width)
{
    // QString::rightJustified does not truncate by default, so a value wider than the box keeps
    // all its digits: padded(1234, 3) gives "1234", while padded(7, 3) gives "__7".
    return QString::number(value).rightJustified(width, masked::kPrompt);
}

QString nameOf(db::Database& db, const QString& table, const QString& keyColumn, std::int64_t key)
{
    // A key of 0 stands for no chosen row, so no query is run for it.
    if (key == 0)
        return {};
    // The table and column names are spliced into the SQL text; only the key is bound as a
    // parameter.
    const auto row = db.queryOne(QStringLiteral("SELECT Nome FROM %1 WHERE %2 = ?").arg(table, keyColumn), {key});
    // A key naming no row gives an empty name, and show then drops that key.
    return row ? row->text(u"Nome") : QString();
}

using FractionColumns = records::ColumnTable<FractionForm>;

// A row named in a name box: the column holds its key; the name is looked up
// after (resolveNames).
records::Column<FractionForm> namedKey(const char* name, NamedKey FractionForm::* m)
{
    using C = FractionColumns;
    using F = FractionForm;
    // The reader stores the key with an empty name, and the writer writes only the key; show fills
    // in the name afterwards in a separate pass.
    return C::custom(
        name, [m](F& f, const db::Row& r, const QString& c) { f.*m = {r.integer(c), QString()}; },
        [m](const F& f) { return db::Value((f.*m).key); });
}

// The columns of TFraccao written whatever the insurance type, and those of
// an individual and of a collective policy; the show reads them all.
const FractionColumns& commonColumns()
{
    using C = FractionColumns;
    using F = FractionForm;
    // Built once, on the first call, by the lambda; C++ makes the initialisation of a static local
    // happen only once even across threads.
    static const C table = [] {
        // The per-mille keys and the premium share this rule; the area takes only asTyped.
        const records::AmountRule keyRule{.nullShowsZero = true, .asTyped = true};
        std::vector<records::Column<F>> c{
            C::custom("CodFraccao", [](F& f, const db::Row& r, const QString& n) { f.codigo = r.text(n); }, {}),
            C::text("Nome", &F::nome),
            namedKey("CodZona", &F::zona),
            namedKey("CodProprietario", &F::proprietario),
            namedKey("CodInquilino", &F::inquilino),
            C::amount("Permilagem", &F::permilagem, FractionRecord::kPermilagem, keyRule),
            C::amount("PermilagemAux1", &F::permilagemAux1, FractionRecord::kAux, keyRule),
            C::amount("PermilagemAux2", &F::permilagemAux2, FractionRecord::kAux, keyRule),
            C::amount("Area", &F::area, FractionRecord::kArea, {.asTyped = true}),
            C::amount("PremioSeguroIndividual", &F::premio, FractionRecord::kPremio, keyRule),
            C::custom(
                "NActas",
                [](F& f, const db::Row& r, const QString& n) {
                    // A null count shows as the mask's empty text; otherwise it is shown as plain
                    // digits, since a width of 1 adds no padding.
                    f.nActas = r.isNull(n) ? masked::emptyText(kMaskActas) : padded(r.integer(n), 1);
                },
                [](const F& f) { return db::Value(masked::number(f.nActas)); }),
            C::custom(
                "NVotos",
                [](F& f, const db::Row& r, const QString& n) {
                    // Votes are padded to three places, so 12 shows as "_12".
                    f.nVotos = r.isNull(n) ? masked::emptyText(kMaskVotos) : padded(r.integer(n), 3);
                },
                [](const F& f) { return db::Value(masked::number(f.nVotos)); }),
            C::date("DtInicioContenc", &F::dtInicioContenc),
            // A litigation state only with its start date.
            C::custom(
                "CodEstadoContenc",
                [](F& f, const db::Row& r, const QString& n) {
                    // The litigation state is read only when the row has a start date; otherwise
                    // it stays as the form's default.
                    if (!r.isNull(u"DtInicioContenc"))
                        f.estadoContenc = {r.integer(n), QString()};
                },
                [](const F& f) {
                    // Unless the start-date box holds a valid date, 0 is written here, whatever
                    // state was chosen.
                    return db::Value(dates::readBox(f.dtInicioContenc).value().isValid() ? f.estadoContenc.key : 0);
                }),
            C::text("Obs", &F::obs),
            C::custom(
                "PagaSegColect",
                [](F& f, const db::Row& r, const QString& n) { f.seguro = r.boolean(n) ? Colectivo : Individual; },
                [](const F& f) { return db::Value(f.seguro == Colectivo); }),
        };
        // These names are indexed by q in the order budget, reserve fund, insurance, so they must
        // line up with the order of the Quota values and with kQuotaCount.
        const char* const quotas[] = {"QuotaOrc", "QuotaFR", "QuotaSeg"};
        const char* const updates[] = {"ActualOrc", "ActualFR", "ActualSeg"};
        // Each pass adds two columns: the quota itself and its update mode.
        for (std::size_t q = 0; q < std::size_t(kQuotaCount); ++q) {
            c.push_back(C::custom(
                quotas[q],
                [q](F& f, const db::Row& r, const QString& n) {
                    // Rounding is half to even at two decimals, so 12.345 is read as 12.34 and
                    // 12.355 as 12.36.
                    f.quota[q] = r.money(n).roundHalfEven(2).format(2, false);
                },
                [q](const F& f) { return db::Value(validators::readAmount(f.quota[q], FractionRecord::kAmount).value()); }));
            c.push_back(C::custom(
                updates[q],
                [q](F& f, const db::Row& r, const QString& n) {
                    // A null mode is NoUpdateMode, "A" after trimming is Automatica, and any other
                    // text is Manual.
                    f.actualizacao[q] = r.isNull(n) ? NoUpdateMode : r.text(n).trimmed() == u"A" ? Automatica : Manual;
                },
                [q](const F& f) {
                    const int m = f.actualizacao[q];
                    // NoUpdateMode is written back as an empty string.
                    return db::Value(m == Manual ? QStringLiteral("M") : m == Automatica ? QStringLiteral("A") : QString());
                }));
        }
        // The owner's share is the only one stored, in the order budget, reserve fund, insurance,
        // extraordinary; the tenant's share is derived from it.
        const char* const shares[] = {"PercOrc_Prop", "PercFr_Prop", "PercSeg_Prop", "PercExtr_Prop"};
        for (std::size_t s = 0; s < std::size_t(kShareCount); ++s)
            c.push_back(C::custom(
                shares[s],
                [s](F& f, const db::Row& r, const QString& n) {
                    // The owner's percentage is rounded half away from zero and the tenant gets
                    // the rest: 62.5 becomes 63 for the owner and 37 for the tenant, shown as
                    // "_63" and "_37".
                    const std::int64_t owner = r.money(n).roundHalfAway(0).wholeUnits();
                    f.propShare[s] = padded(owner, 3);
                    f.inqShare[s] = padded(100 - owner, 3);
                },
                [s](const F& f) { return db::Value(Money::fromUnits(masked::number(f.propShare[s]))); }));
        return C(std::move(c));
    }();
    return table;
}

const FractionColumns& individualColumns()
{
    using C = FractionColumns;
    using F = FractionForm;
    // These columns are written only for an individual policy, as save chooses, though show reads
    // them in every case.
    static const C table{
        namedKey("CodCompanhia", &F::companhia),
        C::text("NApolice", &F::nApolice),
        C::date("DtExpiracao", &F::dtExpiracao),
        C::amount("CapitalIndivid", &F::capitalIndivid, FractionRecord::kCapitalIndivid, {.nullShowsZero = true}),
        C::date("DtApresentSeg", &F::dtApresentSeg),
    };
    return table;
}

const FractionColumns& collectiveColumns()
{
    using C = FractionColumns;
    using F = FractionForm;
    // These columns are written only for a collective policy.
    static const C table{
        C::amount("CapitalPagar", &F::capPagar, FractionRecord::kAmount, {.nullShowsZero = true}),
        C::amount("CapitalObrigat", &F::capObrigat, FractionRecord::kAmount, {.nullShowsZero = true}),
    };
    return table;
}

// The value a box holds, as its check read it.
Money valueOf(const QString& text, const validators::AmountBox& box)
{
    // Called only after the box's check has accepted the text, so the reading holds a value.
    return validators::readAmount(text, box).value();
}

// A box as it is left: emptied when refused, "0" when empty.
FractionRefusal amountBox(QString& text, const validators::AmountBox& box, FractionField field)
{
    // leaveAmount may rewrite the text in place. A nonzero result is a refusal and is tied to the
    // box's field; 0 means the text was accepted.
    const int refusal = validators::leaveAmount(text, box);
    return refusal ? FractionRefusal{refusal, field} : FractionRefusal{};
}

// A box checked without changing it: refused or not.
FractionRefusal checked(const QString& text, const validators::AmountBox& box, FractionField field)
{
    // Unlike amountBox, the text is left untouched whether or not it is refused.
    const Reading<Money> r = validators::readAmount(text, box);
    return r ? FractionRefusal{} : FractionRefusal{r.refusal(), field};
}

// A fraction's row: its code is unique within its condominium.
const records::RowTable& fractionTable()
{
    // Rows are keyed by the typed code within CodCondominio, and rights are checked under
    // "Fraccao".
    static const records::RowTable table{.rightsKey = QStringLiteral("Fraccao"),
                                         .table = QStringLiteral("TFraccao"),
                                         .keyColumn = QStringLiteral("CodFraccao"),
                                         .missingText = txt::FraccaoInexistente,
                                         .newKey = records::RowTable::NewKey::Typed,
                                         .scopeColumn = QStringLiteral("CodCondominio")};
    return table;
}

// The rows the fraction names, read again under the save's locks: its zone
// (under the condominium's row, which every writer of a zone holds first),
// then the owner and the tenant, the insurer of an individual policy and the
// litigation state, held until the save ends so that their deletions wait
// for it and then find the fraction naming them. A row deleted by another
// workstation since the window's checks refuses as a name no longer found.
FractionRefusal heldNames(db::Database& db, const QString& condominium, const FractionForm& f)
{
    // Only the zone's existence within this condominium is checked here; it is not held, since the
    // condominium's row is already held.
    if (f.zona.key != 0
        && !db.queryOne(QStringLiteral("SELECT CodZona FROM TZona WHERE CodZona = ? AND CodCondominio = ?"),
                        {f.zona.key, condominium}))
        return {txt::DadosInvalidos, FractionField::Zona};
    // holdNamed takes both payer keys in one call and returns the ones it no longer finds.
    const std::vector<db::Value> gone =
        records::holdNamed(db, records::NamedTable::payer(), {db::Value(f.proprietario.key), db::Value(f.inquilino.key)});
    // The owner is tested before the tenant, so when both rows are gone the refusal points at the
    // owner.
    for (const auto& [payer, field] : {std::pair{f.proprietario.key, FractionField::Proprietario},
                                       std::pair{f.inquilino.key, FractionField::Inquilino}})
        if (std::find(gone.begin(), gone.end(), db::Value(payer)) != gone.end())
            return {txt::RegistoInexistente, field};
    // The insurer is held only for an individual policy, matching the columns save writes.
    if (f.seguro == Individual && !records::holdNamed(db, records::NamedTable::insurer(), f.companhia.key))
        return {txt::RegistoInexistente, FractionField::Companhia};
    // The litigation state is held only when the start date reads as a valid date, the same test
    // that decides whether its key is written.
    if (dates::readBox(f.dtInicioContenc).value().isValid()
        && !records::holdNamed(db, records::NamedTable::litigationState(), f.estadoContenc.key))
        return {txt::RegistoInexistente, FractionField::EstadoContenc};
    return {};
}

} // namespace

FractionField fieldOf(Quota quota)
{
    // The Seguro case breaks out of the switch to the return below, so any value outside the
    // listed cases also maps to QuotaSeg.
    switch (quota) {
    case Quota::Orcamento: return FractionField::QuotaOrc;
    case Quota::FundoReserva: return FractionField::QuotaFR;
    case Quota::Seguro: break;
    }
    return FractionField::QuotaSeg;
}

FractionField fieldOf(Share share)
{
    // Extraordinarias, and any value not listed, falls through to PropExtr.
    switch (share) {
    case Share::Orcamento: return FractionField::PropOrc;
    case Share::FundoReserva: return FractionField::PropFR;
    case Share::Seguro: return FractionField::PropSeg;
    case Share::Extraordinarias: break;
    }
    return FractionField::PropExtr;
}

QString FractionRecord::key(const QString& typedCode)
{
    // Every lookup and write goes through this, so "7" typed in a box and the stored "   7" match.
    return validators::alinhaDireita(typedCode, 4);
}

std::optional<db::Row> FractionRecord::read(db::Database& db, const QString& condominium, const QString& code)
{
    // The condominium code is trimmed before binding, and the fraction code is padded through key.
    return db.queryOne(QStringLiteral("SELECT * FROM TFraccao WHERE CodFraccao = ? AND CodCondominio = ?"),
                       {key(code), condominium.trimmed()});
}

FractionForm FractionRecord::show(db::Database& db, const db::Row& row)
{
    FractionForm f;
    // All three tables are read whatever the insurance type, so the form keeps both sets of policy
    // values when the type is switched.
    for (const FractionColumns* table : {&commonColumns(), &individualColumns(), &collectiveColumns()})
        table->show(row, f);
    // The names of the rows the name boxes hold; a key naming no row is none.
    const std::pair<NamedKey*, lists::ChooserSource> named[] = {
        {&f.zona, {QStringLiteral("TZona"), QStringLiteral("CodZona"), QStringLiteral("Nome"), 0}},
        {&f.proprietario, lists::ChooserSource::pagadores()},
        {&f.inquilino, lists::ChooserSource::pagadores()},
        {&f.estadoContenc, lists::ChooserSource::estadosContencioso()},
        {&f.companhia, lists::ChooserSource::companhias()}};
    // The zone's name is looked up by key alone. A key whose row is gone, or whose name is empty,
    // is cleared.
    for (const auto& [choice, source] : named) {
        choice->name = nameOf(db, source.table, source.keyColumn, choice->key);
        if (choice->name.isEmpty())
            choice->key = 0;
    }
    return f;
}

FractionRefusal FractionRecord::checkCode(db::Database& db, const QString& condominium, const QString& code)
{
    // An empty code is not refused here; validate's required-field check reports it.
    if (code.trimmed().isEmpty())
        return {};
    // Any existing row with the same padded code in this condominium refuses the entry.
    if (read(db, condominium, code))
        return {txt::CodigoJaExistenteNaoEPermitido, FractionField::Codigo};
    return {};
}

FractionRefusal FractionRecord::checkPermilagem(QString& text, QString& votos)
{
    if (const FractionRefusal r = amountBox(text, kPermilagem, FractionField::Permilagem))
        return r;
    // The votes are set only when the per-mille value is accepted, as its whole part padded to
    // three places: 5 gives "__5".
    votos = padded(valueOf(text, kPermilagem).wholeUnits(), 3);
    return {};
}

FractionRefusal FractionRecord::checkAux(QString& text, FractionField field)
{
    return amountBox(text, kAux, field);
}

FractionRefusal FractionRecord::checkArea(QString& text)
{
    return amountBox(text, kArea, FractionField::Area);
}

FractionRefusal FractionRecord::checkQuota(QString& text, Quota q)
{
    return amountBox(text, kAmount, fieldOf(q));
}

FractionRefusal FractionRecord::checkOwnerShare(const QString& owner, QString& tenant, Share share)
{
    // The accepted range is 0 to 100, both inclusive.
    const std::int64_t v = masked::number(owner);
    if (v < 0 || v > 100)
        return {txt::ValorInvalido, fieldOf(share)};
    // The tenant's share is rewritten from the owner's on each accepted check.
    tenant = tenantShareText(owner);
    return {};
}

QString FractionRecord::tenantShareText(const QString& ownerShare)
{
    // An owner share of "_63" gives "_37", and 100 gives "__0".
    return padded(100 - masked::number(ownerShare), 3);
}

FractionRefusal FractionRecord::checkCapPagar(QString& text)
{
    return amountBox(text, kAmount, FractionField::CapPagar);
}

FractionRefusal FractionRecord::checkCapObrigat(QString& text)
{
    return amountBox(text, kAmount, FractionField::CapObrigat);
}

FractionRefusal FractionRecord::checkCapitalIndivid(const QString& text)
{
    // Checked only: a refused capital keeps its text for the clerk to correct.
    return checked(text, kCapitalIndivid, FractionField::CapitalIndivid);
}

FractionRefusal FractionRecord::checkPremio(const QString& text)
{
    return checked(text, kPremio, FractionField::Premio);
}

FractionRefusal FractionRecord::checkDate(const QString& text, FractionField field)
{
    const Reading<QDate> date = dates::readBox(text);
    return date ? FractionRefusal{} : FractionRefusal{date.refusal(), field};
}

void FractionRecord::applyUpdateMode(FractionForm& form, Quota quota)
{
    // Manual quotas, and quotas with no mode, keep their text.
    if (form.updateModeOf(quota) == Automatica)
        form.quotaOf(quota) = QStringLiteral("0");
}

FractionRecord::Rows FractionRecord::zones(db::Database& db, const QString& condominium)
{
    // Zones sharing a name are ordered by code.
    return db.namedRows(QStringLiteral("SELECT CodZona, Nome FROM TZona WHERE CodCondominio = ? ORDER BY Nome, CodZona"),
               {condominium.trimmed()});
}

FractionRecord::Rows FractionRecord::named(db::Database& db, const lists::ChooserSource& source)
{
    // All three names come from the source and are spliced in; no parameters are bound.
    return db.namedRows(QStringLiteral("SELECT %1 AS Chave, %2 AS Nome FROM %3 ORDER BY %2, %1")
                   .arg(source.keyColumn, source.nameColumn, source.table),
               {});
}

FractionRefusal FractionRecord::resolveZone(db::Database& db, const QString& condominium, NamedKey& zone)
{
    // An emptied name box clears the key too and is accepted, not refused.
    zone.name = zone.name.trimmed();
    if (zone.name.isEmpty()) {
        zone = {};
        return {};
    }
    const QString code = condominium.trimmed();
    // A key still naming a zone of this condominium wins over the typed text, and the name is not
    // refreshed.
    if (zone.key != 0
        && db.queryOne(QStringLiteral("SELECT CodZona FROM TZona WHERE CodZona = ? AND CodCondominio = ?"),
                       {zone.key, code}))
        return {};
    // With duplicate names in the condominium, the zone with the lowest code is taken.
    const auto row = db.queryOne(
        QStringLiteral("SELECT CodZona, Nome FROM TZona WHERE Nome = ? AND CodCondominio = ? ORDER BY CodZona"),
        {zone.name, code});
    // A name not found blanks both the key and the name before refusing.
    if (!row) {
        zone = {};
        return {txt::DadosInvalidos, FractionField::Zona};
    }
    // Both the key and the name are replaced by the row that was found.
    zone = {row->integer(u"CodZona"), row->text(u"Nome")};
    return {};
}

FractionRefusal FractionRecord::resolveNamed(db::Database& db, const lists::ChooserSource& source, NamedKey& choice,
                                             FractionField field)
{
    choice.name = choice.name.trimmed();
    // Empty text means no choice: the key is cleared and nothing is refused.
    if (choice.name.isEmpty()) {
        choice = {};
        return {};
    }
    // The key is checked across the whole table, not within the condominium.
    if (choice.key != 0
        && db.queryOne(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(source.keyColumn, source.table),
                       {choice.key}))
        return {};
    // A typed name: the first row of that name.
    const auto row = db.queryOne(QStringLiteral("SELECT %1 AS Chave, %2 AS Nome FROM %3 WHERE %2 = ? ORDER BY %1")
                                     .arg(source.keyColumn, source.nameColumn, source.table),
                                 {choice.name});
    // On a miss the box is blanked, and the refusal carries the caller's field.
    if (!row) {
        choice = {};
        return {txt::RegistoInexistente, field};
    }
    // The stored name replaces the typed one, so the text's trimming matches the row's.
    choice = {row->integer(u"Chave"), row->text(u"Nome")};
    return {};
}

FractionRefusal FractionRecord::validate(db::Database& db, const QString& condominium, records::Mode mode,
                                         FractionForm& f)
{
    // The names are resolved first, because the required-field check below tests the keys they
    // set.
    if (const FractionRefusal r = resolveZone(db, condominium, f.zona))
        return r;
    if (const FractionRefusal r = resolveNamed(db, lists::ChooserSource::pagadores(), f.proprietario,
                                               FractionField::Proprietario))
        return r;
    if (const FractionRefusal r = resolveNamed(db, lists::ChooserSource::pagadores(), f.inquilino,
                                               FractionField::Inquilino))
        return r;

    // One message names the five required fields; the clerk starts again
    // from the code box, whichever is empty.
    if (f.codigo.trimmed().isEmpty() || f.nome.trimmed().isEmpty() || f.zona.key == 0
        || f.permilagem.trimmed().isEmpty() || f.proprietario.key == 0)
        return {txt::FraccaoDescricaoZonaPermilagemE, FractionField::Codigo};
    // Any share other than 100 needs a tenant. This runs before the range check, so an owner share
    // of 150 with no tenant reports the missing tenant first.
    for (int s = 0; s < kShareCount; ++s)
        if (masked::number(f.propShare[std::size_t(s)]) != 100 && f.inquilino.key == 0)
            return {txt::NomeDoInquilinoEDePreenchimento, FractionField::Inquilino};

    // Works on a copy, so the votes that checkPermilagem derives do not change f.nVotos during
    // validation.
    QString votos = f.nVotos;
    if (const FractionRefusal r = checkPermilagem(f.permilagem, votos))
        return r;
    if (const FractionRefusal r = checkAux(f.permilagemAux1, FractionField::PermilagemAux1))
        return r;
    if (const FractionRefusal r = checkAux(f.permilagemAux2, FractionField::PermilagemAux2))
        return r;
    if (const FractionRefusal r = checkArea(f.area))
        return r;
    // Each quota is normalised in place; the first refusal stops the loop.
    for (Quota q : {Quota::Orcamento, Quota::FundoReserva, Quota::Seguro})
        if (const FractionRefusal r = checkQuota(f.quotaOf(q), q))
            return r;
    // Checking the owner shares also rewrites each tenant share in the form.
    for (Share s : {Share::Orcamento, Share::FundoReserva, Share::Seguro, Share::Extraordinarias})
        if (const FractionRefusal r = checkOwnerShare(f.ownerShare(s), f.tenantShare(s), s))
            return r;
    if (const FractionRefusal r = checkDate(f.dtInicioContenc, FractionField::DtInicioContenc))
        return r;
    // The litigation state is resolved whether or not a start date is set.
    if (const FractionRefusal r = resolveNamed(db, lists::ChooserSource::estadosContencioso(), f.estadoContenc,
                                               FractionField::EstadoContenc))
        return r;
    // Only the boxes of the chosen insurance type are checked, matching the columns save writes.
    if (f.seguro == Colectivo) {
        if (const FractionRefusal r = checkCapPagar(f.capPagar))
            return r;
        if (const FractionRefusal r = checkCapObrigat(f.capObrigat))
            return r;
    } else {
        if (const FractionRefusal r = resolveNamed(db, lists::ChooserSource::companhias(), f.companhia,
                                                   FractionField::Companhia))
            return r;
        if (const FractionRefusal r = checkCapitalIndivid(f.capitalIndivid))
            return r;
        if (const FractionRefusal r = checkDate(f.dtExpiracao, FractionField::DtExpiracao))
            return r;
        if (const FractionRefusal r = checkDate(f.dtApresentSeg, FractionField::DtApresentSeg))
            return r;
    }
    // The premium is written whatever the insurance type.
    if (const FractionRefusal r = checkPremio(f.premio))
        return r;
    // The duplicate-code lookup is the last check and runs only on insert; an alteration keeps its
    // own row's code.
    if (mode == records::Mode::Insert)
        return checkCode(db, condominium, f.codigo);
    return {};
}

bool FractionRecord::asksOptionalCapital(const FractionForm& f)
{
    const Reading<Money> optional = validators::readAmount(f.capPagar, kAmount);
    const Reading<Money> mandatory = validators::readAmount(f.capObrigat, kAmount);
    // Anything other than a collective policy, or either capital unreadable, means no question is
    // asked.
    if (f.seguro != Colectivo || !optional || !mandatory)
        return false;
    // For example, optional 500 and mandatory 1000 asks; optional 0, or optional 1000, does not.
    // The comparison is on wholeUnits.
    return optional.value() > Money() && optional.value().wholeUnits() < mandatory.value().wholeUnits();
}

records::Result FractionRecord::save(Session& session, const QString& condominiumIn, records::Mode mode,
                                     const FractionForm& f)
{
    // The condominium is trimmed once and used for the row key, the locks and the totals.
    const QString condominium = condominiumIn.trimmed();
    const records::RowKey row{key(f.codigo), condominium};
    return records::writeRow(
        session, fractionTable(), mode, row,
        [&f] {
            // The common columns are followed by exactly one of the two policy sets, chosen by the
            // insurance type.
            Columns c = commonColumns().values(f);
            for (auto& column : (f.seguro == Individual ? individualColumns() : collectiveColumns()).values(f))
                c.push_back(std::move(column));
            return c;
        },
        {// The condominium's row first: two workstations saving fractions of
         // one condominium take turns there, so the second finds the first's
         // code and recomputes the totals over its fraction; an active
         // condominium takes no new fraction.
         .first =
             [&](db::Database& db) {
                 // An insert changes the condominium's set of fractions; an alteration keeps it.
                 return records::holdCondominiumFirst(db, condominium, mode == records::Mode::Insert
                                                                           ? records::Structure::InsertsOrDeletes
                                                                           : records::Structure::Kept);
             },
         .check =
             [&](db::Database& db) {
                 // A code typed by another workstation since the check.
                 if (mode == records::Mode::Insert && records::lockRow(db, fractionTable(), row))
                     return FractionRefusal{txt::CodigoJaExistenteNaoEPermitido, FractionField::Codigo};
                 // Reached after the code check, so a repeated code is reported ahead of any
                 // missing named row.
                 return heldNames(db, condominium, f);
             },
         .after = [&condominium](db::Database& db, const db::Value&) {
             // Runs after the row is written, so the recomputed totals include this fraction's new
             // values.
             CondominiumTotals::recompute(db, condominium);
         }});
}

FractionRecord::Totals FractionRecord::totals(db::Database& db, const QString& condominium)
{
    // An aggregate with no GROUP BY returns exactly one row even when there are no fractions,
    // which is why the result is dereferenced without a check.
    const db::Row r = *db.queryOne(QStringLiteral("SELECT count(CodFraccao) AS NFraccoes, sum(Permilagem) AS Soma "
                                                  "FROM TFraccao WHERE CodCondominio = ?"),
                                   {condominium.trimmed()});
    // The per-mille sum is formatted to three decimals.
    return {QString::number(r.integer(u"NFraccoes")), r.money(u"Soma").format(3, false)};
}

int FractionDeletion::refusal(db::Database& db, const QString& condominium, const QString& code)
{
    // The key is built exactly as save builds it, so the owned-row checks find the same fraction.
    return records::ownedRefusal(db, fractionTable().table, {FractionRecord::key(code), condominium.trimmed()});
}

records::Result FractionDeletion::remove(Session& session, const QString& condominiumIn, const QString& code)
{
    const QString condominium = condominiumIn.trimmed();
    // Padded the same way as save and read, so a typed "7" deletes the row stored as "   7".
    const QString fraction = FractionRecord::key(code);
    // The rows the fraction owns (its notices and credits keep it; its
    // shares in the condominium's budgets and policies and its attendance
    // go with it) are read by the deletion (core/Ownership.h).
    return records::removeRow(
        session, fractionTable(), {fraction, condominium},
        {.first =
             [&](db::Database& db) {
                 // A deletion always changes the condominium's set of fractions, so it is held as
                 // InsertsOrDeletes.
                 return records::holdCondominiumFirst(db, condominium, records::Structure::InsertsOrDeletes);
             },
         .after = [&condominium](db::Database& db) { CondominiumTotals::recompute(db, condominium); }});
}

} // namespace lumiro::condominiums
