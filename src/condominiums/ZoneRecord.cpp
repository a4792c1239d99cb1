#include "ZoneRecord.h"

#include "condominiums/CondominiumTotals.h"
#include "core/TextCompare.h"
#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::condominiums {

namespace {

QString balanceText(const db::Row& row, QStringView column)
{
    return row.isNull(column) ? QString() : row.money(column).roundHalfEven(2).format(2, false);
}

// A balance as stored; 0 for an empty box.
Money balanceValue(const QString& text)
{
    return validators::readAmount(text, ZoneRecord::kBalance).value();
}

bool exists(db::Database& db, const QString& sql, const db::Params& params)
{
    return db.queryOne(sql + db.dialect().limit(1), params).has_value();
}

} // namespace

ZoneRecord::Order ZoneRecord::orderOfGridColumn(int column)
{
    return column == 1 ? Order::Nome : column == 2 ? Order::NFraccoes : Order::Permilagem;
}

QStringList ZoneRecord::browseKeys(db::Database& db, const QString& condominium, Order order)
{
    QString orderBy;
    switch (order) {
    case Order::Table: orderBy = QStringLiteral("CodZona"); break;
    case Order::Nome: orderBy = QStringLiteral("Nome, CodZona"); break;
    case Order::NFraccoes: orderBy = QStringLiteral("coalesce(NFraccoes, 0), CodZona"); break;
    case Order::Permilagem: orderBy = QStringLiteral("coalesce(Permilagem, 0), CodZona"); break;
    }
    QStringList keys;
    db.forEach(QStringLiteral("SELECT CodZona FROM TZona WHERE CodCondominio = ? ORDER BY ") + orderBy,
               {condominium.trimmed()}, [&keys](const db::Row& r) {
                   keys << QString::number(r.integer(u"CodZona"));
                   return true;
               });
    return keys;
}

std::optional<db::Row> ZoneRecord::read(db::Database& db, std::int64_t codZona)
{
    return db.queryOne(QStringLiteral("SELECT * FROM TZona WHERE CodZona = ?"), {codZona});
}

ZoneForm ZoneRecord::show(const db::Row& row)
{
    ZoneForm f;
    f.codZona = row.integer(u"CodZona");
    f.nome = row.text(u"Nome");
    f.morada = row.text(u"Morada");
    f.saldoInicial = balanceText(row, u"SaldoInicial");
    f.saldoInicialFR = balanceText(row, u"SaldoInicialFR");
    return f;
}

ZoneForm ZoneRecord::cleared(const QString& condominiumAddress)
{
    ZoneForm f;
    f.morada = condominiumAddress;
    return f;
}

bool ZoneRecord::balancesLocked(db::Database& db, const QString& condominium)
{
    const auto row = db.queryOne(QStringLiteral("SELECT Estado FROM TCondominio WHERE CodCondominio = ?"),
                                 {condominium.trimmed()});
    return row && row->text(u"Estado").trimmed() == u"2";
}

ZoneRefusal ZoneRecord::checkBalance(QString& text, ZoneField field)
{
    const int refusal = validators::leaveAmount(text, kBalance);
    return refusal ? ZoneRefusal{refusal, field} : ZoneRefusal{};
}

QString ZoneRecord::allZones()
{
    return texto(txt::TodasAsZonas);
}

bool ZoneRecord::reservedName(const QString& name)
{
    return text::equals(name.trimmed(), allZones());
}

ZoneRefusal ZoneRecord::checkName(db::Database& db, const QString& condominium, const QString& name,
                                  std::int64_t codZona)
{
    if (name.trimmed().isEmpty())
        return {};
    if (exists(db, QStringLiteral("SELECT CodZona FROM TZona WHERE Nome = ? AND CodZona <> ? AND CodCondominio = ?"),
               {name.trimmed(), codZona, condominium.trimmed()}))
        return {txt::NomeJaExistenteNaoEPermitido, ZoneField::Nome};
    return {};
}

ZoneRefusal ZoneRecord::validate(db::Database& db, const QString& condominium, ZoneForm& form)
{
    if (form.nome.trimmed().isEmpty())
        return {txt::NomeEDePreenchimentoObrigatorio, ZoneField::Nome};
    if (reservedName(form.nome))
        return {txt::EsteNomeEUtilizadoInternamentePela, ZoneField::Nome};
    if (const ZoneRefusal r = checkName(db, condominium, form.nome, form.codZona))
        return r;
    if (const ZoneRefusal r = checkBalance(form.saldoInicial, ZoneField::SaldoInicial))
        return r;
    return checkBalance(form.saldoInicialFR, ZoneField::SaldoInicialFR);
}

ZoneRecord::SaveResult ZoneRecord::save(db::Database& db, const QString& condominiumIn, records::Mode mode,
                                        const ZoneForm& form)
{
    const QString condominium = condominiumIn.trimmed();
    db::Transaction tx(db);
    // Checked again inside the transaction: another workstation may have
    // added the name since the box was left.
    if (const ZoneRefusal r = checkName(db, condominium, form.nome, form.codZona))
        return {0, r};
    const db::Params values{form.nome.trimmed(), form.morada.trimmed(), condominium, balanceValue(form.saldoInicial),
                            balanceValue(form.saldoInicialFR)};
    std::int64_t key = form.codZona;
    if (mode == records::Mode::Insert) {
        key = db.insert(QStringLiteral("INSERT INTO TZona (Nome, Morada, CodCondominio, SaldoInicial, SaldoInicialFR, "
                                       "NFraccoes, Permilagem, PermilagemAux1, PermilagemAux2, PermSeg, NFracSeg) "
                                       "VALUES (?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0)"),
                        values, QStringLiteral("CodZona"));
    } else {
        if (!db.queryOne(QStringLiteral("SELECT CodZona FROM TZona WHERE CodZona = ?") + db.dialect().forUpdate(),
                         {key}))
            return {0, {txt::ZonaInexistente, ZoneField::None}};
        db::Params p = values;
        p.emplace_back(key);
        db.exec(QStringLiteral("UPDATE TZona SET Nome = ?, Morada = ?, CodCondominio = ?, SaldoInicial = ?, "
                               "SaldoInicialFR = ? WHERE CodZona = ?"),
                p);
    }
    if (mode == records::Mode::Insert)
        CondominiumTotals::recompute(db, condominium);
    tx.commit();
    return {key, {}};
}

int ZoneRecord::deletionRefusal(db::Database& db, std::int64_t codZona)
{
    if (exists(db, QStringLiteral("SELECT CodZona FROM TAviso WHERE CodZona = ?"), {codZona}))
        return txt::ExistemAvisosComEstaZonaAssociada;
    if (exists(db, QStringLiteral("SELECT CodZona FROM TFraccao WHERE CodZona = ?"), {codZona}))
        return txt::ExistemFraccoesComEstaZonaAssociada;
    // Whatever their amounts add up to, lines of expense and revenue
    // documents and rows of a budget keep the zone.
    if (exists(db, QStringLiteral("SELECT CodZona FROM TLinhasDespesa WHERE CodZona = ?"), {codZona}))
        return txt::ExistemDespesasOuReceitasComEsta_12246;
    for (const char* table : {"TOrcFraccao", "TOrcFraccaoFR", "TOrcRubrica", "TOrcZona"})
        if (exists(db,
                   QStringLiteral("SELECT CodZona FROM %1 WHERE CodZona = ? AND CodOrcamento <> 0")
                       .arg(QString::fromLatin1(table)),
                   {codZona}))
            return txt::ExistemOrcamentosComEstaZonaAssociada;
    return 0;
}

ZoneRecord::DeleteResult ZoneRecord::remove(db::Database& db, std::int64_t codZona)
{
    db::Transaction tx(db);
    const auto row = db.queryOne(QStringLiteral("SELECT CodCondominio FROM TZona WHERE CodZona = ?")
                                     + db.dialect().forUpdate(),
                                 {codZona});
    if (!row)
        return {Outcome::Missing, txt::ZonaInexistente};
    if (const int reason = deletionRefusal(db, codZona))
        return {Outcome::Refused, reason};
    // What may still name the zone: insurance shares and rows left by no
    // budget.
    for (const char* table : {"TOrcFraccao", "TOrcFraccaoFR", "TOrcRubrica", "TOrcSegFrac", "TOrcZona"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE CodZona = ?").arg(QString::fromLatin1(table)), {codZona});
    db.exec(QStringLiteral("DELETE FROM TZona WHERE CodZona = ?"), {codZona});
    CondominiumTotals::recompute(db, row->text(u"CodCondominio"));
    tx.commit();
    return {Outcome::Deleted, 0};
}

} // namespace lumiro::condominiums
