#include "Accounts.h"

#include "banking/Choices.h"
#include "banking/Ledger.h"
#include "core/Dates.h"
#include "core/Formats.h"
#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/RowWrite.h"

namespace lumiro::banking {

namespace {

// Bank names and numbers as the same account: case, accents and blanks
// around left aside.
QString folded(const QString& s)
{
    QString out;
    for (const QChar c : s.trimmed().normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out.toCaseFolded();
}

std::int64_t tipoDeNome(db::Database& db, const QString& nome)
{
    return db.scalar(QStringLiteral("SELECT CodTipoConta FROM contas.TTipoConta WHERE Nome = ? ORDER BY CodTipoConta"),
                     {nome.trimmed()})
        .toInt();
}

} // namespace

const lists::Columns& Accounts::list()
{
    using lists::Cell;
    static const lists::Columns t{
        .from = QStringLiteral("contas.TConta c LEFT JOIN contas.TTipoConta t ON t.CodTipoConta = c.CodTipoConta"),
        .key = {QStringLiteral("c.CodConta")},
        .columns = {{.select = QStringLiteral("c.CodConta"), .cell = Cell::Integer},
                    {.caption = txt::Banco, .width = 160, .select = QStringLiteral("c.Banco"),
                     .order = {QStringLiteral("c.Banco"), QStringLiteral("c.Conta")}},
                    {.caption = txt::Conta, .width = 120, .select = QStringLiteral("c.Conta"),
                     .order = {QStringLiteral("c.Conta")}},
                    // A type that is gone shows its code.
                    {.caption = txt::TipoConta, .width = 170,
                     .select = QStringLiteral("COALESCE(t.Nome, CASE WHEN c.CodTipoConta <> 0 "
                                              "THEN CAST(c.CodTipoConta AS TEXT) END)"),
                     .order = {QStringLiteral("c.CodTipoConta")}},
                    {.caption = txt::NIB, .width = 170, .select = QStringLiteral("c.NIB"),
                     .order = {QStringLiteral("c.NIB")}}},
        .fields = {{txt::Banco, QStringLiteral("c.Banco"), {}}, {txt::Conta, QStringLiteral("c.Conta"), {}}},
    };
    return t;
}

lists::ListQuery Accounts::listQuery(const lists::Filter& filter)
{
    if (filter.condition == lists::Condition::Parte && filter.value.isEmpty())
        return list().query();
    return list().query(filter);
}

std::optional<AccountForm> Accounts::read(db::Database& db, std::int64_t codConta)
{
    const std::optional<db::Row> r = db.queryOne(
        QStringLiteral("SELECT c.*, t.Nome AS NomeTipo FROM contas.TConta c "
                       "LEFT JOIN contas.TTipoConta t ON t.CodTipoConta = c.CodTipoConta WHERE c.CodConta = ?"),
        {codConta});
    if (!r)
        return std::nullopt;
    AccountForm f;
    f.codigo = QString::number(r->integer(u"CodConta"));
    f.banco = r->text(u"Banco");
    f.conta = r->text(u"Conta");
    f.nib = r->text(u"NIB");
    f.tipoConta = r->text(u"NomeTipo");
    f.titular = r->text(u"Titular");
    f.dtAbertura = formats::dataMascara(r->date(u"DtAbertura"));
    f.agencia = r->text(u"Agencia");
    f.gestor = r->text(u"Gestor");
    f.morada = r->text(u"Morada");
    f.telefones = r->text(u"Telefones");
    f.obs = r->text(u"Obs");
    return f;
}

QStringList Accounts::typeNames(db::Database& db)
{
    QStringList out;
    for (const KeyedChoice& c : Choices::tiposConta(db))
        out << c.text;
    return out;
}

records::Refusal Accounts::check(db::Database& db, const AccountForm& f)
{
    if (f.tipoConta.trimmed().isEmpty() || f.conta.trimmed().isEmpty() || f.banco.trimmed().isEmpty())
        return {txt::BancoNumeroETipoDeConta, AccountField::Banco};
    if (tipoDeNome(db, f.tipoConta) == 0)
        return {txt::DadosInvalidos, AccountField::TipoConta};
    if (!dates::readBox(f.dtAbertura))
        return {txt::DataInvalida, AccountField::DtAbertura};
    const QString banco = folded(f.banco);
    const QString conta = folded(f.conta);
    bool duplicate = false;
    db.forEach(QStringLiteral("SELECT Banco, Conta FROM contas.TConta WHERE CodConta <> ?"),
               {f.codigo.trimmed().toLongLong()}, [&](const db::Row& r) {
                   duplicate = folded(r.text(u"Banco")) == banco && folded(r.text(u"Conta")) == conta;
                   return !duplicate;
               });
    if (duplicate)
        return {txt::BancoENDeContaJa, AccountField::Banco};
    return {};
}

records::Result Accounts::save(db::Database& db, const AccountForm& f, records::Mode mode)
{
    db::Transaction tx(db);
    if (const records::Refusal refusal = check(db, f))
        return records::Result::refused(refusal);
    const db::Columns columns{
        {QStringLiteral("Banco"), f.banco.trimmed()},
        {QStringLiteral("Conta"), f.conta},
        {QStringLiteral("NIB"), f.nib},
        {QStringLiteral("CodTipoConta"), tipoDeNome(db, f.tipoConta)},
        {QStringLiteral("Titular"), f.titular.trimmed()},
        {QStringLiteral("DtAbertura"), dates::readBox(f.dtAbertura).value()},
        {QStringLiteral("Agencia"), f.agencia.trimmed()},
        {QStringLiteral("Gestor"), f.gestor.trimmed()},
        {QStringLiteral("Morada"), f.morada.trimmed()},
        {QStringLiteral("Telefones"), f.telefones.trimmed()},
        {QStringLiteral("Obs"), f.obs.trimmed()},
    };
    std::int64_t key = 0;
    if (mode == records::Mode::Insert) {
        QStringList names, marks;
        db::Params values;
        for (const auto& [name, value] : columns) {
            names << name;
            marks << QStringLiteral("?");
            values.push_back(value);
        }
        key = db.insert(QStringLiteral("INSERT INTO contas.TConta (%1) VALUES (%2)")
                            .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                        values, QStringLiteral("CodConta"));
    } else {
        key = f.codigo.trimmed().toLongLong();
        if (!exists(db, key))
            return records::Result::missing(txt::RegistoInexistente);
        db::updateRow(db, QStringLiteral("contas.TConta"), columns, {{QStringLiteral("CodConta"), key}});
    }
    tx.commit();
    return records::Result::done(QString::number(key));
}

bool Accounts::exists(db::Database& db, std::int64_t codConta)
{
    return !db.scalar(QStringLiteral("SELECT CodConta FROM contas.TConta WHERE CodConta = ?"), {codConta}).isNull();
}

records::Result Accounts::remove(db::Database& db, std::int64_t codConta)
{
    db::Transaction tx(db);
    if (!exists(db, codConta))
        return records::Result::missing(txt::ContaInexistente);
    if (!db.scalar(QStringLiteral("SELECT CodContaCondom FROM TContaCondom WHERE CodConta = ?"), {codConta}).isNull())
        return records::Result::refused(records::Refusal(txt::ExistemCondominiosComEstaContaAssociada));
    if (Ledger::temMovimentos(db, codConta))
        return records::Result::refused(records::Refusal(txt::ExistemMovimentosBancariosNestaConta));
    db.exec(QStringLiteral("DELETE FROM contas.TConta WHERE CodConta = ?"), {codConta});
    tx.commit();
    return records::Result::done(QString::number(codConta));
}

bool Accounts::mayDelete(Session& session)
{
    const std::optional<rights::RightsRow> row = rights::readRow(session.db(), session.userCode, rightsKey());
    return row && row->eliminar;
}

} // namespace lumiro::banking
