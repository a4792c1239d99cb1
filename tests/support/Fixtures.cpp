/*
 * Builds test data and database effects for the tests. RowBuilder gathers column values by
 * case-insensitive name, and columns() completes them from the table's schema: a column not given
 * gets its default value, or an empty or zero value for its type, while autonumber columns are
 * left out so the database assigns them. The per-table helpers start from a row holding the
 * required columns, copy only the optional spec fields that are set, insert it and, where the
 * table has a generated key, return it. Other helpers write users and access rows directly, reset
 * the session and the confirmation settings, and install or drop a trigger that makes writes to a
 * table fail on either backend.
 */
#include "support/Fixtures.h"

#include "core/db/Schema.h"

#include <stdexcept>

namespace lumiro::test {

// A second set for the same column, in any letter case, replaces the value in place, so the column
// keeps its first position; returns the builder for chaining.
RowBuilder& RowBuilder::set(const QString& column, db::Value value)
{
    for (auto& [name, given] : given_)
        if (name.compare(column, Qt::CaseInsensitive) == 0) {
            given = std::move(value);
            return *this;
        }
    given_.emplace_back(column, std::move(value));
    return *this;
}

// Gives a default-constructed db::Value when the column was never set.
db::Value RowBuilder::given(const QString& column) const
{
    for (const auto& [name, value] : given_)
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

db::Columns RowBuilder::columns() const
{
    const db::schema::Table* t = db::schema::table(table_);
    // An unknown table name throws rather than producing an empty insert.
    if (!t)
        throw std::invalid_argument("no such table: " + table_.toStdString());
    // Given columns come first, in the order they were set, and the missing ones follow in schema
    // order.
    db::Columns out = given_;
    for (const db::schema::Column& c : t->columns) {
        bool isGiven = false;
        for (const auto& [name, value] : given_)
            isGiven = isGiven || name.compare(c.name, Qt::CaseInsensitive) == 0;
        // Autonumber columns are skipped even when no value is given, so the database generates
        // the key.
        if (isGiven || c.type == db::schema::Type::AutoNumber)
            continue;
        // A schema default takes priority over the zero value of the column's type.
        if (!c.defaultValue.isNull()) {
            out.emplace_back(c.name, c.defaultValue);
            continue;
        }
        // For example, a Text column with no default gets an empty string, an Integer gets 0 and a
        // Real gets 0.0; types outside these cases are left out of the insert.
        switch (c.type) {
        case db::schema::Type::Text:
        case db::schema::Type::Memo: out.emplace_back(c.name, QString()); break;
        case db::schema::Type::Integer:
        case db::schema::Type::Money:
        case db::schema::Type::Boolean: out.emplace_back(c.name, 0); break;
        case db::schema::Type::Real: out.emplace_back(c.name, 0.0); break;
        default: break;
        }
    }
    return out;
}

void RowBuilder::insert(db::Database& db) const
{
    db::insertRow(db, table_, columns());
}

// Same insert, but also hands insertRow the key column and returns its result, which the add
// helpers use as the new row's code.
std::int64_t RowBuilder::insert(db::Database& db, const QString& keyColumn) const
{
    return db::insertRow(db, table_, columns(), keyColumn);
}

RowBuilder condominiumRow(const QString& code, const QString& name, const QString& estado)
{
    RowBuilder row(QStringLiteral("TCondominio"));
    // Exercicio is set here as a fixed value, and addCondominium overwrites it with the spec's
    // value.
    row.set(QStringLiteral("CodCondominio"), code)
        .set(QStringLiteral("Nome"), name)
        .set(QStringLiteral("Estado"), estado)
        .set(QStringLiteral("Exercicio"), 2024);
    return row;
}

void insertCondominium(db::Database& db, const RowBuilder& row, bool counter)
{
    row.insert(db);
    // The counter row takes its code back from the builder, so it follows any later set of
    // CodCondominio.
    if (counter)
        RowBuilder(QStringLiteral("TContador")).set(QStringLiteral("CodCondominio"), row.given(QStringLiteral("CodCondominio"))).insert(db);
}

RowBuilder zoneRow(const QString& code, const QString& name)
{
    RowBuilder row(QStringLiteral("TZona"));
    row.set(QStringLiteral("CodCondominio"), code).set(QStringLiteral("Nome"), name);
    return row;
}

RowBuilder fractionRow(const QString& code, const QString& fraction, std::int64_t zone)
{
    RowBuilder row(QStringLiteral("TFraccao"));
    row.set(QStringLiteral("CodFraccao"), fraction)
        .set(QStringLiteral("CodCondominio"), code)
        .set(QStringLiteral("CodZona"), zone != 0 ? db::Value(zone) : db::Value());
    return row;
}

RowBuilder payerRow(const QString& name)
{
    RowBuilder row(QStringLiteral("TPagador"));
    row.set(QStringLiteral("Nome"), name);
    return row;
}

namespace {

// Gives a column its value when the description gives one.
void setGiven(RowBuilder& row, const QString& column, const Given& value)
{
    // An unset optional adds nothing, so columns() later fills that column with its default or its
    // type's zero.
    if (value)
        row.set(column, *value);
}

} // namespace

void addCondominium(db::Database& db, const CondominiumSpec& c)
{
    RowBuilder row = condominiumRow(c.codigo, c.nome, c.estado);
    // These six columns are written on every call; the optional ones follow only when given.
    row.set(QStringLiteral("Exercicio"), c.exercicio)
        .set(QStringLiteral("PagOrcamento"), c.pagOrcamento)
        .set(QStringLiteral("PagFR"), c.pagFR)
        .set(QStringLiteral("FR"), c.fr)
        .set(QStringLiteral("DiaEmisAviso"), c.diaEmisAviso)
        .set(QStringLiteral("DiaVenc"), c.diaVenc);
    setGiven(row, QStringLiteral("NDiasAtraso"), c.nDiasAtraso);
    setGiven(row, QStringLiteral("txJuroMora"), c.txJuroMora);
    setGiven(row, QStringLiteral("CodGestor"), c.codGestor);
    setGiven(row, QStringLiteral("Morada"), c.morada);
    setGiven(row, QStringLiteral("Senha_Financas"), c.senhaFinancas);
    setGiven(row, QStringLiteral("Latitude"), c.latitude);
    setGiven(row, QStringLiteral("ValorMatricial"), c.valorMatricial);
    setGiven(row, QStringLiteral("NZonas"), c.nZonas);
    setGiven(row, QStringLiteral("NFraccoes"), c.nFraccoes);
    setGiven(row, QStringLiteral("Permilagem"), c.permilagem);
    insertCondominium(db, row, c.counter);
}

CondominiumSpec plainCondominium(const QString& code, const QString& name, const QString& estado)
{
    // A condominium with zero payment and day fields, no FR value and no counter flag set, for
    // tests that only need the row to exist.
    return {.codigo = code,
            .nome = name,
            .estado = estado,
            .pagOrcamento = 0,
            .pagFR = 0,
            .fr = QString(),
            .diaEmisAviso = 0,
            .diaVenc = 0};
}

void addCondominium(db::Database& db, const QString& code, const QString& name, const QString& estado)
{
    addCondominium(db, plainCondominium(code, name, estado));
}

std::int64_t addZone(db::Database& db, const QString& code, const ZoneSpec& z)
{
    RowBuilder row = zoneRow(code, z.nome);
    setGiven(row, QStringLiteral("Permilagem"), z.permilagem);
    setGiven(row, QStringLiteral("NFraccoes"), z.nFraccoes);
    setGiven(row, QStringLiteral("PermilagemAux1"), z.aux1);
    setGiven(row, QStringLiteral("PermilagemAux2"), z.aux2);
    setGiven(row, QStringLiteral("SaldoInicial"), z.saldoInicial);
    setGiven(row, QStringLiteral("SaldoInicialFR"), z.saldoInicialFR);
    // Returns the generated CodZona, so fractions can refer to the zone.
    return row.insert(db, QStringLiteral("CodZona"));
}

std::int64_t addZone(db::Database& db, const QString& code, const QString& name)
{
    return addZone(db, code, ZoneSpec{.nome = name});
}

void addFraction(db::Database& db, const QString& condominio, const FractionSpec& f)
{
    RowBuilder row = fractionRow(condominio, f.codigo, f.zona);
    setGiven(row, QStringLiteral("Permilagem"), f.permilagem);
    setGiven(row, QStringLiteral("PermilagemAux1"), f.aux1);
    setGiven(row, QStringLiteral("PermilagemAux2"), f.aux2);
    setGiven(row, QStringLiteral("Nome"), f.nome);
    setGiven(row, QStringLiteral("QuotaOrc"), f.quotaOrc);
    setGiven(row, QStringLiteral("QuotaFR"), f.quotaFR);
    setGiven(row, QStringLiteral("ActualOrc"), f.actualOrc);
    setGiven(row, QStringLiteral("ActualFR"), f.actualFR);
    setGiven(row, QStringLiteral("PercOrc_Prop"), f.percOrcProp);
    setGiven(row, QStringLiteral("PercFr_Prop"), f.percFrProp);
    setGiven(row, QStringLiteral("PercSeg_Prop"), f.percSegProp);
    setGiven(row, QStringLiteral("PercExtr_Prop"), f.percExtrProp);
    setGiven(row, QStringLiteral("CodProprietario"), f.proprietario);
    setGiven(row, QStringLiteral("CodInquilino"), f.inquilino);
    setGiven(row, QStringLiteral("CodCompanhia"), f.companhia);
    setGiven(row, QStringLiteral("PagaSegColect"), f.pagaSegColect);
    setGiven(row, QStringLiteral("DtInicioContenc"), f.dtInicioContenc);
    setGiven(row, QStringLiteral("CodEstadoContenc"), f.codEstadoContenc);
    setGiven(row, QStringLiteral("ActualSeg"), f.actualSeg);
    setGiven(row, QStringLiteral("QuotaSeg"), f.quotaSeg);
    setGiven(row, QStringLiteral("CapitalPagar"), f.capitalPagar);
    setGiven(row, QStringLiteral("CapitalObrigat"), f.capitalObrigat);
    setGiven(row, QStringLiteral("Area"), f.area);
    setGiven(row, QStringLiteral("NActas"), f.nActas);
    setGiven(row, QStringLiteral("NVotos"), f.nVotos);
    // Fractions are keyed by the code passed in, so no generated key is returned.
    row.insert(db);
}

std::int64_t addPayer(db::Database& db, const PayerSpec& p)
{
    RowBuilder row = payerRow(p.nome);
    setGiven(row, QStringLiteral("Morada"), p.morada);
    setGiven(row, QStringLiteral("MoradaFact"), p.moradaFact);
    setGiven(row, QStringLiteral("Email"), p.email);
    setGiven(row, QStringLiteral("FormaTratamento"), p.formaTratamento);
    setGiven(row, QStringLiteral("CodProcurador"), p.procurador);
    setGiven(row, QStringLiteral("Conjuge"), p.conjuge);
    setGiven(row, QStringLiteral("Referencia"), p.referencia);
    setGiven(row, QStringLiteral("Banco"), p.banco);
    setGiven(row, QStringLiteral("NConta"), p.nConta);
    setGiven(row, QStringLiteral("LMMaisEmail"), p.lmMaisEmail);
    setGiven(row, QStringLiteral("Obs"), p.obs);
    return row.insert(db, QStringLiteral("CodPagador"));
}

std::int64_t addPayer(db::Database& db, const QString& name)
{
    return addPayer(db, PayerSpec{.nome = name});
}

std::int64_t addBudget(db::Database& db, const QString& condominio, const BudgetSpec& b)
{
    RowBuilder row(QStringLiteral("TOrcamento"));
    // A budget always needs its period and both dates; only the amounts are optional.
    row.set(QStringLiteral("CodCondominio"), condominio)
        .set(QStringLiteral("Periodo"), b.periodo)
        .set(QStringLiteral("DtInicio"), b.inicio)
        .set(QStringLiteral("DtFim"), b.fim);
    setGiven(row, QStringLiteral("ValLancado"), b.lancado);
    setGiven(row, QStringLiteral("ValProp"), b.valProp);
    return row.insert(db, QStringLiteral("CodOrcamento"));
}

std::int64_t addNotice(db::Database& db, const QString& condominio, const NoticeSpec& n)
{
    RowBuilder row(QStringLiteral("TAviso"));
    row.set(QStringLiteral("CodCondominio"), condominio).set(QStringLiteral("DtEmissao"), n.dtEmissao);
    setGiven(row, QStringLiteral("Mes"), n.mes);
    setGiven(row, QStringLiteral("Ano"), n.ano);
    setGiven(row, QStringLiteral("NAviso"), n.numero);
    setGiven(row, QStringLiteral("CodFraccao"), n.fraccao);
    setGiven(row, QStringLiteral("CodZona"), n.zona);
    setGiven(row, QStringLiteral("CodPagador"), n.pagador);
    setGiven(row, QStringLiteral("CodProc"), n.codProc);
    setGiven(row, QStringLiteral("TipoProc"), n.tipoProc);
    setGiven(row, QStringLiteral("DtVencimento"), n.dtVencimento);
    setGiven(row, QStringLiteral("Valor"), n.valor);
    setGiven(row, QStringLiteral("Debito"), n.debito);
    setGiven(row, QStringLiteral("CriadoPor"), n.criadoPor);
    setGiven(row, QStringLiteral("CriadoEm"), n.criadoEm);
    setGiven(row, QStringLiteral("Descricao"), n.descricao);
    return row.insert(db, QStringLiteral("CodAviso"));
}

std::int64_t addReceipt(db::Database& db, const QString& condominio, const ReceiptSpec& r)
{
    RowBuilder row(QStringLiteral("TRecibo"));
    row.set(QStringLiteral("CodCondominio"), condominio).set(QStringLiteral("Data"), r.data);
    setGiven(row, QStringLiteral("NRecibo"), r.numero);
    setGiven(row, QStringLiteral("CodPagador"), r.pagador);
    setGiven(row, QStringLiteral("Valor"), r.valor);
    setGiven(row, QStringLiteral("TipoDoc"), r.tipoDoc);
    setGiven(row, QStringLiteral("NDocumento"), r.nDocumento);
    setGiven(row, QStringLiteral("Banco"), r.banco);
    setGiven(row, QStringLiteral("ContaBancaria"), r.contaBancaria);
    setGiven(row, QStringLiteral("CriadoPor"), r.criadoPor);
    return row.insert(db, QStringLiteral("CodRecibo"));
}

void addUser(db::Database& db, const QString& code, const QString& name, int level, const db::Value& passwordHash,
             const QString& language, bool active)
{
    // Writes the user row directly, storing passwordHash exactly as passed, with no defaults
    // filled from the schema.
    db::insertRow(db, QStringLiteral("TUtilizador"),
                  {{QStringLiteral("CodUtilizador"), code},
                   {QStringLiteral("Nome"), name},
                   {QStringLiteral("Senha"), passwordHash},
                   {QStringLiteral("NivelUtilizador"), level},
                   {QStringLiteral("Lingua"), language},
                   {QStringLiteral("Ativo"), active}});
}

void setRights(db::Database& db, const QString& code, const QString& key, int consultar, int alterar, int inserir,
               int eliminar)
{
    // Deleting first makes a repeated call for the same user and menu replace that row rather than
    // add a second one.
    db.exec(QStringLiteral("DELETE FROM TAcessos WHERE CodUtilizador = ? AND Menu = ?"), {code, key});
    db::insertRow(db, QStringLiteral("TAcessos"),
                  {{QStringLiteral("CodUtilizador"), code},
                   {QStringLiteral("Menu"), key},
                   {QStringLiteral("Consultar"), consultar},
                   {QStringLiteral("Alterar"), alterar},
                   {QStringLiteral("Inserir"), inserir},
                   {QStringLiteral("Eliminar"), eliminar}});
}

void logOut(Session& session)
{
    session.userCode.clear();
    session.userName.clear();
    // Level 0 together with an empty code leaves the session with no signed-in user.
    session.userLevel = 0;
}

void setConfirmations(db::Database& db, bool on)
{
    // All four confirmation settings are switched together, in a single write.
    SetupRow::write(db, {{QStringLiteral("ConfIns"), on}, {QStringLiteral("ConfAlt"), on},
                         {QStringLiteral("ConfElim"), on}, {QStringLiteral("ConfCanc"), on}});
}

namespace {

// A table of the accounts ("contas.TMovimentos"): its schema and bare name.
std::pair<QString, QString> schemaAndTable(const QString& table)
{
    // Splits at the first dot and keeps the dot in the schema part: "contas.TMovimentos" gives
    // ("contas.", "TMovimentos"), and a name without a dot gives ("", name).
    const qsizetype dot = table.indexOf(QLatin1Char('.'));
    return dot < 0 ? std::pair{QString(), table} : std::pair{table.left(dot + 1), table.mid(dot + 1)};
}

} // namespace

void failOn(db::Database& db, const QString& when, const QString& table, const QString& condition)
{
    const auto [schema, bare] = schemaAndTable(table);
    // The trigger name depends only on the bare table name, so each table has at most one such
    // trigger, and stopFailing rebuilds the same name.
    const QString name = QStringLiteral("lumiro_fail_") + bare;
    if (db.backend() == db::Backend::Postgres) {
        // A shared trigger function that raises an error is created or replaced on every call, so
        // repeated calls do not fail because it already exists.
        db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION lumiro_fail() RETURNS trigger AS "
                               "$$ BEGIN RAISE EXCEPTION 'injected'; END $$ LANGUAGE plpgsql"));
        // `when` is placed between the trigger name and ON, for example "BEFORE INSERT"; a
        // non-empty condition becomes a WHEN clause, so only matching rows fail.
        db.exec(QStringLiteral("CREATE TRIGGER %1 %2 ON %3 FOR EACH ROW %4 EXECUTE FUNCTION lumiro_fail()")
                    .arg(name, when, table, condition.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(condition)));
        return;
    }
    // The embedded engine keeps a trigger in its table's database.
    db.exec(QStringLiteral("CREATE TRIGGER %1%2 %3 ON %4 %5 BEGIN SELECT RAISE(ABORT, 'injected'); END")
                .arg(schema, name, when, bare, condition.isEmpty() ? QString() : QStringLiteral("WHEN %1").arg(condition)));
}

void stopFailing(db::Database& db, const QString& table)
{
    const auto [schema, bare] = schemaAndTable(table);
    const QString name = QStringLiteral("lumiro_fail_") + bare;
    // On Postgres a trigger is dropped by name on its table; on the embedded engine it is dropped
    // by its schema-qualified name.
    db.exec(db.backend() == db::Backend::Postgres ? QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table)
                                                  : QStringLiteral("DROP TRIGGER %1%2").arg(schema, name));
}

} // namespace lumiro::test
