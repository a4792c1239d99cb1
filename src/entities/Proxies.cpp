/*
 * Maps the proxy table (TProcurador) onto ProxyForm and gives the proxy record its reads, checks,
 * writes and list. One column table drives both directions: it fills a form from a row in show and
 * supplies the values the shared writer stores. Both save and remove go through that writer. Save
 * hands validate to it as its check. The instance methods only forward to the static ones with the
 * session's database, so the record frame and other callers apply the same rules.
 */
#include "Proxies.h"

#include "core/RecordColumns.h"
#include "core/RecordWriter.h"
#include "core/TextIds.h"

namespace lumiro::entities {

namespace {

using ProxyColumns = records::ColumnTable<ProxyForm>;

// Built once on first use and shared by show and the writer. The key column gets a reader but an
// empty write function. The tax number is trimmed both when it is read and when it is written, so
// a stored " 123 " is shown and compared as "123".
const ProxyColumns& proxyColumns()
{
    static const ProxyColumns table{
        ProxyColumns::custom(
            "CodProcurador", [](ProxyForm& f, const db::Row& r, const QString& c) { f.codProcurador = r.integer(c); },
            {}),
        ProxyColumns::text("Nome", &ProxyForm::nome),
        ProxyColumns::text("Morada", &ProxyForm::morada),
        ProxyColumns::custom(
            "NContribuinte",
            [](ProxyForm& f, const db::Row& r, const QString& c) { f.nContribuinte = r.text(c).trimmed(); },
            [](const ProxyForm& f) { return db::Value(f.nContribuinte.trimmed()); }),
        ProxyColumns::text("Telefones", &ProxyForm::telefones),
        ProxyColumns::text("Email", &ProxyForm::email),
        ProxyColumns::text("Email1", &ProxyForm::email1),
        ProxyColumns::text("Obs", &ProxyForm::obs),
        ProxyColumns::typed("FormaTratamento", &ProxyForm::formaTratamento),
    };
    return table;
}

// A single writer holds the table, key column, rights key and missing-record text, so save and
// remove refuse and report in the same way.
const records::RecordWriter<ProxyForm>& proxyWriter()
{
    static const records::RecordWriter<ProxyForm> writer(
        {.rightsKey = ProxyRecord::rightsKey(),
         .table = QStringLiteral("TProcurador"),
         .keyColumn = QStringLiteral("CodProcurador"),
         .missingText = txt::ProcuradorInexistente,
         .writersTakeTurns = true}, // a name and a tax number unique among proxies
        proxyColumns());
    return writer;
}

} // namespace

// The first column is the key, with no caption. Every other ordering adds the name after its own
// column, so rows with equal tax numbers or notes still come out by name.
const lists::Columns& ProxyList::table()
{
    using lists::Cell;
    static const QString nome = QStringLiteral("TProcurador.Nome");
    static const lists::Columns t{
        .from = QStringLiteral("TProcurador"),
        .key = {QStringLiteral("TProcurador.CodProcurador")},
        .columns = {{.select = QStringLiteral("TProcurador.CodProcurador"), .cell = Cell::Integer},
                    {.caption = txt::Nome, .width = 267, .select = nome, .order = {nome}},
                    {.caption = txt::Contribuinte, .width = 73, .select = QStringLiteral("TProcurador.NContribuinte"),
                     .cell = Cell::Trimmed, .order = {QStringLiteral("TProcurador.NContribuinte"), nome}},
                    {.caption = txt::Observacoes_11087, .width = 257, .select = QStringLiteral("TProcurador.Obs"),
                     .cell = Cell::OneLine, .order = {QStringLiteral("TProcurador.Obs"), nome}}},
        .fields = {{txt::Nome, nome, {}},
                   {txt::Contribuinte, QStringLiteral("TProcurador.NContribuinte"), {}},
                   {txt::Observacoes_11087, QStringLiteral("TProcurador.Obs"), {}}},
    };
    return t;
}

// The query matches on the trimmed name. The callback then compares both sides trimmed and returns
// false once a row matches, so found stays true only for a name held after trimming.
bool ProxyList::holds(db::Database& db, const QString& name)
{
    bool found = false;
    db.forEach(QStringLiteral("SELECT Nome FROM TProcurador WHERE Nome = ?"), {name.trimmed()},
               [&found, &name](const db::Row& r) {
                   found = r.text(u"Nome").trimmed() == name.trimmed();
                   return !found;
               });
    return found;
}

std::optional<db::Row> ProxyRecord::read(db::Database& db, std::int64_t codProcurador)
{
    return db.queryOne(QStringLiteral("SELECT * FROM TProcurador WHERE CodProcurador = ?"), {codProcurador});
}

ProxyForm ProxyRecord::show(const db::Row& row)
{
    ProxyForm f;
    proxyColumns().show(row, f);
    return f;
}

records::Refusal ProxyRecord::checkName(db::Database& db, const QString& name, std::int64_t codProcurador)
{
    return records::refuseNewlyHeld(db, QStringLiteral("TProcurador"), QStringLiteral("CodProcurador"),
                                    QStringLiteral("Nome"), name, codProcurador, txt::NomeJaExistenteNaoEPermitido,
                                    ProxyField::Nome);
}

records::Refusal ProxyRecord::checkTaxNumber(db::Database& db, const QString& number, std::int64_t codProcurador)
{
    return records::refuseNewlyHeld(db, QStringLiteral("TProcurador"), QStringLiteral("CodProcurador"),
                                    QStringLiteral("NContribuinte"), number, codProcurador,
                                    txt::NDeContribuinteJaExistenteNao, ProxyField::Contribuinte);
}

// The checks run in a fixed order. A blank name is refused before the database is asked. A
// duplicate name is reported before a duplicate tax number, so only the first refusal reaches the
// user.
records::Refusal ProxyRecord::validate(db::Database& db, const ProxyForm& form)
{
    if (form.nome.trimmed().isEmpty())
        return {txt::CodigoENomeSaoCamposDe, ProxyField::Nome};
    if (const records::Refusal r = checkName(db, form.nome, form.codProcurador))
        return r;
    return checkTaxNumber(db, form.nContribuinte, form.codProcurador);
}

// The writer runs the same validate as the record frame. A save started elsewhere is therefore
// checked the same way.
records::Result ProxyRecord::save(Session& session, records::Mode mode, const ProxyForm& form)
{
    return proxyWriter().save(session, mode, form, form.codProcurador,
                              {.check = [&form](db::Database& db) { return validate(db, form); }});
}

// The payers he represents keep him (core/Relations.h).
records::Result ProxyRecord::remove(Session& session, std::int64_t codProcurador)
{
    return proxyWriter().remove(session, codProcurador);
}

std::optional<ProxyForm> ProxyRecord::read(const QString& key) const
{
    // A key that is not a number converts to 0. It then reads as a missing proxy unless a row has
    // key 0.
    const auto row = read(session_->db(), key.toLongLong());
    return row ? std::optional(show(*row)) : std::nullopt;
}

// Only the form of address survives clearing. The key returns to 0, so the next save treats the
// form as a new proxy.
ProxyForm ProxyRecord::cleared(records::Mode, const ProxyForm& before) const
{
    ProxyForm empty;
    empty.formaTratamento = before.formaTratamento;
    return empty;
}

records::Refusal ProxyRecord::validate(records::Mode, ProxyForm& form) const
{
    return validate(session_->db(), form);
}

records::Result ProxyRecord::save(records::Mode mode, const ProxyForm& form) const
{
    return save(*session_, mode, form);
}

// Only the key is used. The other boxes may hold unsaved edits without affecting the delete.
records::Result ProxyRecord::remove(const ProxyForm& form) const
{
    return remove(*session_, form.codProcurador);
}

} // namespace lumiro::entities
