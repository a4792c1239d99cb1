/*
 * Reads, checks, saves and deletes the bank accounts of contas.TConta, and describes their list.
 * One column table maps the form's boxes to the row's columns. It serves both to show a row (the
 * type through the joined name NomeTipo) and to write one, and a RecordWriter built on it does the
 * writes under the rights key "Conta". Save runs check in the writer's check hook and resolves the
 * type's name to its key there. Its more hook then puts that key in place of the CodTipoConta
 * value the table produced. AccountRecord adapts these statics to the record frame; opened for a
 * condominium, its remove unlinks the account instead of deleting it.
 */
#include "Accounts.h"

#include "banking/Choices.h"
#include "banking/CondominiumAccounts.h"
#include "banking/Ledger.h"
#include "core/Dates.h"
#include "core/Formats.h"
#include "core/RecordColumns.h"
#include "core/RecordWriter.h"
#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::banking {

namespace {

// Bank names and numbers as the same account: case, accents and blanks
// around left aside.
QString folded(const QString& s)
{
    // NFD splits an accented letter into its base letter and a combining mark, so dropping the
    // non-spacing marks and case-folding makes " Crédito Agrícola" and "credito agricola" the same
    // text.
    QString out;
    for (const QChar c : s.trimmed().normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out.toCaseFolded();
}

// The account's columns of contas.TConta: the type shown by its name (the
// query's NomeTipo), written by the key its name has.
using AccountColumns = records::ColumnTable<AccountForm>;
const AccountColumns& accountColumns()
{
    // Built once at first use. The custom CodTipoConta column reads the type's name from the
    // joined NomeTipo into tipoConta, and writes f.codTipoConta, which is 0 unless save's more
    // hook replaces it with the resolved key.
    static const AccountColumns table{
        AccountColumns::text("Banco", &AccountForm::banco),
        AccountColumns::typed("Conta", &AccountForm::conta),
        AccountColumns::typed("NIB", &AccountForm::nib),
        AccountColumns::custom(
            "CodTipoConta", [](AccountForm& f, const db::Row& r, const QString&) { f.tipoConta = r.text(u"NomeTipo"); },
            [](const AccountForm& f) { return db::Value(f.codTipoConta); }),
        AccountColumns::text("Titular", &AccountForm::titular),
        AccountColumns::date("DtAbertura", &AccountForm::dtAbertura),
        AccountColumns::text("Agencia", &AccountForm::agencia),
        AccountColumns::text("Gestor", &AccountForm::gestor),
        AccountColumns::text("Morada", &AccountForm::morada),
        AccountColumns::text("Telefones", &AccountForm::telefones),
        AccountColumns::text("Obs", &AccountForm::obs),
    };
    return table;
}

std::int64_t tipoDeNome(db::Database& db, const QString& nome)
{
    // The name is trimmed and matched exactly, and the lowest key wins when two types share a
    // name. check takes a result of 0 as no such type.
    return db.scalar(QStringLiteral("SELECT CodTipoConta FROM contas.TTipoConta WHERE Nome = ? ORDER BY CodTipoConta"),
                     {nome.trimmed()})
        .toInt();
}

const records::RecordWriter<AccountForm>& accountWriter()
{
    // Built once; the same writer, with its table, key column and rights key, serves both save and
    // remove.
    static const records::RecordWriter<AccountForm> writer({.rightsKey = Accounts::rightsKey(),
                                                            .table = QStringLiteral("contas.TConta"),
                                                            .keyColumn = QStringLiteral("CodConta"),
                                                            .missingText = txt::RegistoInexistente,
                                                            .removeMissingText = txt::ContaInexistente},
                                                           accountColumns());
    return writer;
}

} // namespace

const lists::Columns& Accounts::list()
{
    using lists::Cell;
    // Types are left-joined so that an account whose type row is gone still lists. Its type column
    // shows the name, else the code as text when it is non-zero; a code of 0 gives null and lists
    // as empty.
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
    // A "Parte" filter with an empty value takes the unfiltered query, so every account is listed.
    if (filter.condition == lists::Condition::Parte && filter.value.isEmpty())
        return list().query();
    return list().query(filter);
}

std::optional<AccountForm> Accounts::read(db::Database& db, std::int64_t codConta)
{
    // The left join keeps an account whose type is gone; NomeTipo is then null, and the type box
    // reads empty.
    const std::optional<db::Row> r = db.queryOne(
        QStringLiteral("SELECT c.*, t.Nome AS NomeTipo FROM contas.TConta c "
                       "LEFT JOIN contas.TTipoConta t ON t.CodTipoConta = c.CodTipoConta WHERE c.CodConta = ?"),
        {codConta});
    if (!r)
        return std::nullopt;
    AccountForm f;
    accountColumns().show(*r, f);
    // The key is not in the column table, so it is set here for the later save, check and remove.
    f.codigo = QString::number(r->integer(u"CodConta"));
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
    // The first refusal found is returned, so a later check never runs while an earlier one fails.
    // Any of the three missing puts the focus on the bank box.
    if (f.tipoConta.trimmed().isEmpty() || f.conta.trimmed().isEmpty() || f.banco.trimmed().isEmpty())
        return {txt::BancoNumeroETipoDeConta, AccountField::Banco};
    if (tipoDeNome(db, f.tipoConta) == 0)
        return {txt::DadosInvalidos, AccountField::TipoConta};
    if (!dates::readBox(f.dtAbertura))
        return {txt::DataInvalida, AccountField::DtAbertura};
    const QString banco = folded(f.banco);
    const QString conta = folded(f.conta);
    bool duplicate = false;
    // The account's own row is left out by its key. When inserting, the empty codigo gives 0, so
    // every stored account is compared.
    db.forEach(QStringLiteral("SELECT Banco, Conta FROM contas.TConta WHERE CodConta <> ?"),
               {f.codigo.trimmed().toLongLong()}, [&](const db::Row& r) {
                   // Returning false at the first match stops the walk, so a later row cannot
                   // reset duplicate.
                   duplicate = folded(r.text(u"Banco")) == banco && folded(r.text(u"Conta")) == conta;
                   return !duplicate;
               });
    if (duplicate)
        return {txt::BancoENDeContaJa, AccountField::Banco};
    return {};
}

records::Result Accounts::save(Session& session, const AccountForm& f, records::Mode mode)
{
    // The type is written by the key its name has under the save's checks;
    // the writer holds it for that key with the rows the account names, so
    // a type deleted since the window read it, or since the checks, is
    // refused as gone, never stored as none.
    std::int64_t tipo = 0;
    // The writer takes the key from form.codigo; an empty one gives 0.
    return accountWriter().save(
        session, mode, f, f.codigo.trimmed().toLongLong(),
        {.check =
             [&f, &tipo](db::Database& db) {
                 const records::Refusal refusal = check(db, f);
                 // Inside the writer, a type that no longer exists gets its own text instead of
                 // the general invalid-data text.
                 if (refusal.textId == txt::DadosInvalidos)
                     return records::Refusal(txt::TipoDeContaInexistente, AccountField::TipoConta);
                 // The key is resolved in the same check, so more writes the key found under the
                 // writer's checks, never one read earlier.
                 tipo = tipoDeNome(db, f.tipoConta);
                 return refusal;
             },
         .more =
             [&tipo](db::Database&, db::Columns& values) {
                 // Only the CodTipoConta value is replaced; more relies on check having already
                 // filled tipo.
                 for (auto& [column, value] : values)
                     if (column == QLatin1String("CodTipoConta"))
                         value = tipo;
             }});
}

bool Accounts::exists(db::Database& db, std::int64_t codConta)
{
    // A null result means that no row has that key.
    return !db.scalar(QStringLiteral("SELECT CodConta FROM contas.TConta WHERE CodConta = ?"), {codConta}).isNull();
}

// The condominiums, movements and expenses that name the account keep it
// (core/Relations.h).
records::Result Accounts::remove(Session& session, std::int64_t codConta)
{
    return accountWriter().remove(session, codConta);
}

std::optional<AccountForm> AccountRecord::read(const QString& key) const
{
    // A key that is not a number gives 0.
    return Accounts::read(session_->db(), key.toLongLong());
}

AccountForm AccountRecord::cleared(records::Mode, const AccountForm&) const
{
    // Mode and the previous form are ignored. The date box gets its empty mask so that it still
    // shows its separators.
    AccountForm empty;
    empty.dtAbertura = formats::kEmptyDateMask;
    return empty;
}

records::Refusal AccountRecord::validate(records::Mode, AccountForm& form) const
{
    const records::Refusal refusal = Accounts::check(session_->db(), form);
    // Emptying the type box makes the user pick a type again from the combo.
    if (refusal.textId == txt::DadosInvalidos)
        form.tipoConta.clear();
    return refusal;
}

records::Result AccountRecord::save(records::Mode mode, const AccountForm& form) const
{
    return Accounts::save(*session_, form, mode);
}

records::Result AccountRecord::remove(const AccountForm& form) const
{
    const std::int64_t key = form.codigo.toLongLong();
    // Without a condominium the account itself is deleted. With one,
    // CodCondominiumAccounts::desliga only removes the link, and a refused unlink is returned as
    // missing with the outcome's refusal text.
    if (condominio_.isEmpty())
        return Accounts::remove(*session_, key);
    const LinkOutcome outcome = CondominiumAccounts::desliga(*session_, condominio_, key);
    return outcome.done() ? records::Result::done() : records::Result::missing(outcome.refusal);
}

} // namespace lumiro::banking
