#include "FractionRecord.h"

#include "condominiums/CondominiumTotals.h"
#include "core/Dates.h"
#include "core/Formats.h"
#include "core/MaskedText.h"
#include "core/TextIds.h"
#include "core/Validators.h"
#include "core/db/RowWrite.h"

namespace lumiro::condominiums {

namespace {

using db::Columns;

const char* const kQuotaColumns[] = {"QuotaOrc", "QuotaFR", "QuotaSeg"};
const char* const kUpdateColumns[] = {"ActualOrc", "ActualFR", "ActualSeg"};
const char* const kShareColumns[] = {"PercOrc_Prop", "PercFr_Prop", "PercSeg_Prop", "PercExtr_Prop"};

QString column(const char* name)
{
    return QString::fromLatin1(name);
}

QString amountText(const db::Row& row, QStringView name)
{
    return row.money(name).roundHalfEven(2).format(2, false);
}

// A whole number left-padded with "_" to the width of its box.
QString padded(std::int64_t value, int width)
{
    return QString::number(value).rightJustified(width, masked::kPrompt);
}

QString nameOf(db::Database& db, const QString& table, const QString& keyColumn, std::int64_t key)
{
    if (key == 0)
        return {};
    const auto row = db.queryOne(QStringLiteral("SELECT Nome FROM %1 WHERE %2 = ?").arg(table, keyColumn), {key});
    return row ? row->text(u"Nome") : QString();
}

// The value a box holds, as its check read it.
Money valueOf(const QString& text, const validators::AmountBox& box)
{
    return validators::readAmount(text, box).value();
}

// A box as it is left: emptied when refused, "0" when empty.
FractionRefusal amountBox(QString& text, const validators::AmountBox& box, FractionField field)
{
    const int refusal = validators::leaveAmount(text, box);
    return refusal ? FractionRefusal{refusal, field} : FractionRefusal{};
}

// A box checked without changing it: refused or not.
FractionRefusal checked(const QString& text, const validators::AmountBox& box, FractionField field)
{
    const Reading<Money> r = validators::readAmount(text, box);
    return r ? FractionRefusal{} : FractionRefusal{r.refusal(), field};
}

} // namespace

FractionField fieldOf(Quota quota)
{
    switch (quota) {
    case Quota::Orcamento: return FractionField::QuotaOrc;
    case Quota::FundoReserva: return FractionField::QuotaFR;
    case Quota::Seguro: break;
    }
    return FractionField::QuotaSeg;
}

FractionField fieldOf(Share share)
{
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
    return validators::alinhaDireita(typedCode, 4);
}

std::optional<db::Row> FractionRecord::read(db::Database& db, const QString& condominium, const QString& code)
{
    return db.queryOne(QStringLiteral("SELECT * FROM TFraccao WHERE CodFraccao = ? AND CodCondominio = ?"),
                       {key(code), condominium.trimmed()});
}

FractionForm FractionRecord::show(db::Database& db, const db::Row& row)
{
    FractionForm f;
    f.codigo = row.text(u"CodFraccao");
    f.nome = row.text(u"Nome");
    const auto named = [&db, &row](QStringView keyColumn, const QString& table, const QString& tableKey) {
        const std::int64_t k = row.integer(keyColumn);
        const QString name = nameOf(db, table, tableKey, k);
        return NamedKey{name.isEmpty() ? 0 : k, name};
    };
    f.zona = named(u"CodZona", QStringLiteral("TZona"), QStringLiteral("CodZona"));
    f.proprietario = named(u"CodProprietario", QStringLiteral("TPagador"), QStringLiteral("CodPagador"));
    f.inquilino = named(u"CodInquilino", QStringLiteral("TPagador"), QStringLiteral("CodPagador"));

    for (int q = 0; q < kQuotaCount; ++q) {
        f.quota[std::size_t(q)] = amountText(row, column(kQuotaColumns[q]));
        const QString col = column(kUpdateColumns[q]);
        f.actualizacao[std::size_t(q)] = row.isNull(col)                          ? NoUpdateMode
                                         : row.text(col).trimmed() == u"A"        ? Automatica
                                                                                  : Manual;
    }
    for (int s = 0; s < kShareCount; ++s) {
        const std::int64_t owner = row.money(column(kShareColumns[s])).roundHalfAway(0).wholeUnits();
        f.propShare[std::size_t(s)] = padded(owner, 3);
        f.inqShare[std::size_t(s)] = padded(100 - owner, 3);
    }
    f.permilagem = row.money(u"Permilagem").asTyped();
    f.permilagemAux1 = row.money(u"PermilagemAux1").asTyped();
    f.permilagemAux2 = row.money(u"PermilagemAux2").asTyped();
    f.area = row.isNull(u"Area") ? QString() : row.money(u"Area").asTyped();
    f.nActas = row.isNull(u"NActas") ? masked::emptyText(kMaskActas) : padded(row.integer(u"NActas"), 1);
    f.nVotos = row.isNull(u"NVotos") ? masked::emptyText(kMaskVotos) : padded(row.integer(u"NVotos"), 3);
    f.premio = row.money(u"PremioSeguroIndividual").asTyped();

    f.dtInicioContenc = formats::dataMascara(row.date(u"DtInicioContenc"));
    if (!row.isNull(u"DtInicioContenc"))
        f.estadoContenc = named(u"CodEstadoContenc", QStringLiteral("TEstadoContenc"), QStringLiteral("CodEstadoContenc"));

    f.capPagar = amountText(row, u"CapitalPagar");
    f.capObrigat = amountText(row, u"CapitalObrigat");
    f.capitalIndivid = amountText(row, u"CapitalIndivid");
    f.companhia = named(u"CodCompanhia", QStringLiteral("TCompanhia"), QStringLiteral("CodCompanhia"));
    f.nApolice = row.text(u"NApolice");
    f.dtExpiracao = formats::dataMascara(row.date(u"DtExpiracao"));
    f.dtApresentSeg = formats::dataMascara(row.date(u"DtApresentSeg"));
    f.seguro = row.boolean(u"PagaSegColect") ? Colectivo : Individual;
    f.obs = row.text(u"Obs");
    return f;
}

bool FractionRecord::structureLocked(db::Database& db, const QString& condominium)
{
    const auto row = db.queryOne(QStringLiteral("SELECT Estado FROM TCondominio WHERE CodCondominio = ?"),
                                 {condominium.trimmed()});
    return row && row->text(u"Estado").trimmed() == u"2";
}

FractionRefusal FractionRecord::checkCode(db::Database& db, const QString& condominium, const QString& code)
{
    if (code.trimmed().isEmpty())
        return {};
    if (read(db, condominium, code))
        return {txt::CodigoJaExistenteNaoEPermitido, FractionField::Codigo};
    return {};
}

FractionRefusal FractionRecord::checkPermilagem(QString& text, QString& votos)
{
    if (const FractionRefusal r = amountBox(text, kPermilagem, FractionField::Permilagem))
        return r;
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
    const std::int64_t v = masked::number(owner);
    if (v < 0 || v > 100)
        return {txt::ValorInvalido, fieldOf(share)};
    tenant = tenantShareText(owner);
    return {};
}

QString FractionRecord::tenantShareText(const QString& ownerShare)
{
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
    if (form.updateModeOf(quota) == Automatica)
        form.quotaOf(quota) = QStringLiteral("0");
}

FractionRecord::Rows FractionRecord::zones(db::Database& db, const QString& condominium)
{
    Rows rows;
    db.forEach(QStringLiteral("SELECT CodZona, Nome FROM TZona WHERE CodCondominio = ? ORDER BY Nome, CodZona"),
               {condominium.trimmed()}, [&rows](const db::Row& r) {
                   rows.emplace_back(r.integer(u"CodZona"), r.text(u"Nome"));
                   return true;
               });
    return rows;
}

FractionRecord::Rows FractionRecord::named(db::Database& db, const lists::ChooserSource& source)
{
    Rows rows;
    db.forEach(QStringLiteral("SELECT %1 AS Chave, %2 AS Nome FROM %3 ORDER BY %2, %1")
                   .arg(source.keyColumn, source.nameColumn, source.table),
               {}, [&rows](const db::Row& r) {
                   rows.emplace_back(r.integer(u"Chave"), r.text(u"Nome"));
                   return true;
               });
    return rows;
}

FractionRefusal FractionRecord::resolveZone(db::Database& db, const QString& condominium, NamedKey& zone)
{
    zone.name = zone.name.trimmed();
    if (zone.name.isEmpty()) {
        zone = {};
        return {};
    }
    const QString code = condominium.trimmed();
    if (zone.key != 0
        && db.queryOne(QStringLiteral("SELECT CodZona FROM TZona WHERE CodZona = ? AND CodCondominio = ?"),
                       {zone.key, code}))
        return {};
    const auto row = db.queryOne(
        QStringLiteral("SELECT CodZona, Nome FROM TZona WHERE Nome = ? AND CodCondominio = ? ORDER BY CodZona"),
        {zone.name, code});
    if (!row) {
        zone = {};
        return {txt::DadosInvalidos, FractionField::Zona};
    }
    zone = {row->integer(u"CodZona"), row->text(u"Nome")};
    return {};
}

FractionRefusal FractionRecord::resolveNamed(db::Database& db, const lists::ChooserSource& source, NamedKey& choice,
                                             FractionField field)
{
    choice.name = choice.name.trimmed();
    if (choice.name.isEmpty()) {
        choice = {};
        return {};
    }
    if (choice.key != 0
        && db.queryOne(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(source.keyColumn, source.table),
                       {choice.key}))
        return {};
    // A typed name: the first row of that name.
    const auto row = db.queryOne(QStringLiteral("SELECT %1 AS Chave, %2 AS Nome FROM %3 WHERE %2 = ? ORDER BY %1")
                                     .arg(source.keyColumn, source.nameColumn, source.table),
                                 {choice.name});
    if (!row) {
        choice = {};
        return {txt::RegistoInexistente, field};
    }
    choice = {row->integer(u"Chave"), row->text(u"Nome")};
    return {};
}

FractionRefusal FractionRecord::validate(db::Database& db, const QString& condominium, records::Mode mode,
                                         FractionForm& f)
{
    if (const FractionRefusal r = resolveZone(db, condominium, f.zona))
        return r;
    if (const FractionRefusal r = resolveNamed(db, lists::ChooserSource::pagadores(), f.proprietario,
                                               FractionField::Proprietario))
        return r;
    if (const FractionRefusal r = resolveNamed(db, lists::ChooserSource::pagadores(), f.inquilino,
                                               FractionField::Inquilino))
        return r;

    if (f.codigo.trimmed().isEmpty() || f.nome.trimmed().isEmpty() || f.zona.key == 0
        || f.permilagem.trimmed().isEmpty() || f.proprietario.key == 0)
        return {txt::FraccaoDescricaoZonaPermilagemE, FractionField::Codigo};
    for (int s = 0; s < kShareCount; ++s)
        if (masked::number(f.propShare[std::size_t(s)]) != 100 && f.inquilino.key == 0)
            return {txt::NomeDoInquilinoEDePreenchimento, FractionField::Inquilino};

    QString votos = f.nVotos;
    if (const FractionRefusal r = checkPermilagem(f.permilagem, votos))
        return r;
    if (const FractionRefusal r = checkAux(f.permilagemAux1, FractionField::PermilagemAux1))
        return r;
    if (const FractionRefusal r = checkAux(f.permilagemAux2, FractionField::PermilagemAux2))
        return r;
    if (const FractionRefusal r = checkArea(f.area))
        return r;
    for (Quota q : {Quota::Orcamento, Quota::FundoReserva, Quota::Seguro})
        if (const FractionRefusal r = checkQuota(f.quotaOf(q), q))
            return r;
    for (Share s : {Share::Orcamento, Share::FundoReserva, Share::Seguro, Share::Extraordinarias})
        if (const FractionRefusal r = checkOwnerShare(f.ownerShare(s), f.tenantShare(s), s))
            return r;
    if (const FractionRefusal r = checkDate(f.dtInicioContenc, FractionField::DtInicioContenc))
        return r;
    if (const FractionRefusal r = resolveNamed(db, lists::ChooserSource::estadosContencioso(), f.estadoContenc,
                                               FractionField::EstadoContenc))
        return r;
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
    if (mode == records::Mode::Insert)
        return checkCode(db, condominium, f.codigo);
    return {};
}

bool FractionRecord::asksOptionalCapital(const FractionForm& f)
{
    const Reading<Money> optional = validators::readAmount(f.capPagar, kAmount);
    const Reading<Money> mandatory = validators::readAmount(f.capObrigat, kAmount);
    if (f.seguro != Colectivo || !optional || !mandatory)
        return false;
    return optional.value() > Money() && optional.value().wholeUnits() < mandatory.value().wholeUnits();
}

int FractionRecord::save(db::Database& db, const QString& condominiumIn, records::Mode mode, const FractionForm& f)
{
    const QString condominium = condominiumIn.trimmed();
    const QString code = key(f.codigo);

    Columns c;
    c.emplace_back(QStringLiteral("Nome"), f.nome.trimmed());
    c.emplace_back(QStringLiteral("CodCondominio"), condominium);
    c.emplace_back(QStringLiteral("CodZona"), f.zona.key);
    c.emplace_back(QStringLiteral("CodProprietario"), f.proprietario.key);
    c.emplace_back(QStringLiteral("CodInquilino"), f.inquilino.key);
    c.emplace_back(QStringLiteral("Permilagem"), valueOf(f.permilagem, kPermilagem));
    c.emplace_back(QStringLiteral("PermilagemAux1"), valueOf(f.permilagemAux1, kAux));
    c.emplace_back(QStringLiteral("PermilagemAux2"), valueOf(f.permilagemAux2, kAux));
    for (int q = 0; q < kQuotaCount; ++q) {
        c.emplace_back(column(kQuotaColumns[q]), valueOf(f.quota[std::size_t(q)], kAmount));
        const int m = f.actualizacao[std::size_t(q)];
        c.emplace_back(column(kUpdateColumns[q]), m == Manual       ? QStringLiteral("M")
                                                  : m == Automatica ? QStringLiteral("A")
                                                                    : QString());
    }
    for (int s = 0; s < kShareCount; ++s)
        c.emplace_back(column(kShareColumns[s]), Money::fromUnits(masked::number(f.propShare[std::size_t(s)])));
    c.emplace_back(QStringLiteral("PremioSeguroIndividual"), valueOf(f.premio, kPremio));
    c.emplace_back(QStringLiteral("Area"), valueOf(f.area, kArea));
    c.emplace_back(QStringLiteral("NActas"), masked::number(f.nActas));
    c.emplace_back(QStringLiteral("NVotos"), masked::number(f.nVotos));
    const db::Value litigationStart = db::Value(dates::readBox(f.dtInicioContenc).value());
    c.emplace_back(QStringLiteral("CodEstadoContenc"), litigationStart.isNull() ? 0 : f.estadoContenc.key);
    c.emplace_back(QStringLiteral("DtInicioContenc"), litigationStart);
    c.emplace_back(QStringLiteral("Obs"), f.obs.trimmed());
    if (f.seguro == Individual) {
        c.emplace_back(QStringLiteral("PagaSegColect"), false);
        c.emplace_back(QStringLiteral("CodCompanhia"), f.companhia.key);
        c.emplace_back(QStringLiteral("NApolice"), f.nApolice.trimmed());
        c.emplace_back(QStringLiteral("DtExpiracao"), db::Value(dates::readBox(f.dtExpiracao).value()));
        c.emplace_back(QStringLiteral("CapitalIndivid"), valueOf(f.capitalIndivid, kCapitalIndivid));
        c.emplace_back(QStringLiteral("DtApresentSeg"), db::Value(dates::readBox(f.dtApresentSeg).value()));
    } else {
        c.emplace_back(QStringLiteral("PagaSegColect"), true);
        c.emplace_back(QStringLiteral("CapitalPagar"), valueOf(f.capPagar, kAmount));
        c.emplace_back(QStringLiteral("CapitalObrigat"), valueOf(f.capObrigat, kAmount));
    }

    db::Transaction tx(db);
    const bool found = db.queryOne(QStringLiteral("SELECT CodFraccao FROM TFraccao WHERE CodFraccao = ? "
                                                  "AND CodCondominio = ?")
                                       + db.dialect().forUpdate(),
                                   {code, condominium})
                           .has_value();
    if (mode == records::Mode::Insert) {
        if (found)
            return txt::CodigoJaExistenteNaoEPermitido;
        Columns row{{QStringLiteral("CodFraccao"), code}};
        row.insert(row.end(), c.begin(), c.end());
        db::insertRow(db, QStringLiteral("TFraccao"), row);
    } else {
        if (!found)
            return txt::FraccaoInexistente;
        db::updateRow(db, QStringLiteral("TFraccao"), c,
                      {{QStringLiteral("CodFraccao"), code}, {QStringLiteral("CodCondominio"), condominium}});
    }
    CondominiumTotals::recompute(db, condominium);
    tx.commit();
    return 0;
}

FractionRecord::Totals FractionRecord::totals(db::Database& db, const QString& condominium)
{
    const db::Row r = *db.queryOne(QStringLiteral("SELECT count(CodFraccao) AS NFraccoes, sum(Permilagem) AS Soma "
                                                  "FROM TFraccao WHERE CodCondominio = ?"),
                                   {condominium.trimmed()});
    return {QString::number(r.integer(u"NFraccoes")), r.money(u"Soma").format(3, false)};
}

int FractionDeletion::refusal(db::Database& db, const QString& condominium, const QString& code)
{
    const db::Params key{FractionRecord::key(code), condominium.trimmed()};
    if (db.queryOne(QStringLiteral("SELECT CodFraccao FROM TAviso WHERE CodFraccao = ? AND CodCondominio = ?")
                        + db.dialect().limit(1),
                    key))
        return txt::ExistemAvisosComEstaFraccaoAssociada;
    if (db.queryOne(QStringLiteral("SELECT CodFraccao FROM TCredito WHERE CodFraccao = ? AND CodCondominio = ?")
                        + db.dialect().limit(1),
                    key))
        return txt::ExistemCreditosComEstaFraccaoAssociada;
    return 0;
}

FractionDeletion::Result FractionDeletion::remove(db::Database& db, const QString& condominiumIn, const QString& code)
{
    const QString condominium = condominiumIn.trimmed();
    const QString fraction = FractionRecord::key(code);
    db::Transaction tx(db);
    if (!db.queryOne(QStringLiteral("SELECT CodFraccao FROM TFraccao WHERE CodFraccao = ? AND CodCondominio = ?")
                         + db.dialect().forUpdate(),
                     {fraction, condominium}))
        return {Outcome::Missing, txt::FraccaoInexistente};
    if (const int reason = refusal(db, condominium, fraction))
        return {Outcome::Refused, reason};
    // Its shares in every budget of the condominium.
    for (const char* table : {"TOrcFraccao", "TOrcFraccaoFR"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE CodFraccao = ? AND CodOrcamento IN "
                               "(SELECT CodOrcamento FROM TOrcamento WHERE CodCondominio = ?)")
                    .arg(QString::fromLatin1(table)),
                {fraction, condominium});
    for (const char* table : {"TOrcSegFrac", "TPresenca"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE CodFraccao = ? AND CodCondominio = ?").arg(QString::fromLatin1(table)),
                {fraction, condominium});
    db.exec(QStringLiteral("DELETE FROM TFraccao WHERE CodFraccao = ? AND CodCondominio = ?"), {fraction, condominium});
    CondominiumTotals::recompute(db, condominium);
    tx.commit();
    return {Outcome::Deleted, 0};
}

} // namespace lumiro::condominiums
