/*
 * Maps the TFornecedor table to the third-party form and back, and supplies the third-party list,
 * the picker entries and the checks of a save. One static column table serves both ways: it fills
 * the form from a row in show, and it gives the values that the static writer stores. The writer
 * adds the table, the key column, the rights key and the missing text. The type lies outside the
 * column table: show looks up its description in TTipo, and save adds CodTipo through chosenKey. A
 * record object only holds the session and forwards to the static functions, which take the
 * database directly.
 */
#include "ThirdParties.h"

#include "core/MaskedText.h"
#include "core/RecordColumns.h"
#include "core/RecordWriter.h"
#include "core/TextIds.h"
#include "entities/ChosenKey.h"

namespace lumiro::entities {

namespace {

using ThirdPartyColumns = records::ColumnTable<ThirdPartyForm>;

// The columns of TFornecedor the record shows and writes; the type is
// written by the save, which resolves it.
const ThirdPartyColumns& thirdPartyColumns()
{
    // Built once, on the first call, and shared by show and by thirdPartyWriter. The key column is
    // read into the form but is given no writer ({}), so it is not among the values a save sends
    // through this table.
    static const ThirdPartyColumns table{
        ThirdPartyColumns::custom(
            "CodFornecedor",
            [](ThirdPartyForm& f, const db::Row& r, const QString& c) { f.codFornecedor = r.integer(c); }, {}),
        ThirdPartyColumns::text("Nome", &ThirdPartyForm::nome),
        ThirdPartyColumns::text("Morada", &ThirdPartyForm::morada),
        ThirdPartyColumns::custom(
            "NContribuinte",
            [](ThirdPartyForm& f, const db::Row& r, const QString& c) { f.nContribuinte = r.text(c).trimmed(); },
            [](const ThirdPartyForm& f) { return db::Value(f.nContribuinte.trimmed()); }),
        ThirdPartyColumns::text("Telefones", &ThirdPartyForm::telefones),
        ThirdPartyColumns::text("Contacto", &ThirdPartyForm::contacto),
        ThirdPartyColumns::amount("Comissao", &ThirdPartyForm::comissao, kCommissionBox, {.asTyped = true}),
        ThirdPartyColumns::text("Obs", &ThirdPartyForm::obs),
        ThirdPartyColumns::text("Email", &ThirdPartyForm::email),
        ThirdPartyColumns::text("Email1", &ThirdPartyForm::email1),
        ThirdPartyColumns::text("Email2", &ThirdPartyForm::email2),
        ThirdPartyColumns::typed("FormaTratamento", &ThirdPartyForm::formaTratamento),
        ThirdPartyColumns::custom(
            "NIB",
            [](ThirdPartyForm& f, const db::Row& r, const QString& c) {
                // The stored digits are shown through the 21-place mask. On the way back the
                // mask's prompt characters are removed and the rest is trimmed, so a box holding
                // four digits followed by seventeen prompts is written as just those four digits.
                f.nib = masked::display(r.text(c), kMaskNIBTerceiro);
            },
            [](const ThirdPartyForm& f) { return db::Value(QString(f.nib).remove(masked::kPrompt).trimmed()); }),
    };
    return table;
}

// Binds the column table to TFornecedor and its key. The writer refuses with
// txt::TerceiroInexistente when the row to alter or delete no longer exists.
const records::RecordWriter<ThirdPartyForm>& thirdPartyWriter()
{
    static const records::RecordWriter<ThirdPartyForm> writer(
        {.rightsKey = ThirdPartyRecord::rightsKey(),
         .table = QStringLiteral("TFornecedor"),
         .keyColumn = QStringLiteral("CodFornecedor"),
         .missingText = txt::TerceiroInexistente,
         .writersTakeTurns = true}, // a name and a tax number unique among third parties
        thirdPartyColumns());
    return writer;
}

} // namespace

const lists::Columns& ThirdPartyList::table()
{
    using lists::Cell;
    static const QString nome = QStringLiteral("TFornecedor.Nome");
    // The LEFT JOIN keeps third parties that have no type, or whose type row is gone; their type
    // cell is then empty. Each column's ordering ends with the name, so rows with equal values
    // stay in name order.
    static const lists::Columns t{
        .from = QStringLiteral("TFornecedor LEFT JOIN TTipo ON TTipo.CodTipo = TFornecedor.CodTipo"),
        .key = {QStringLiteral("TFornecedor.CodFornecedor")},
        .columns = {{.select = QStringLiteral("TFornecedor.CodFornecedor"), .cell = Cell::Integer},
                    {.caption = txt::Nome, .width = 167, .select = nome, .order = {nome}},
                    {.caption = txt::Tipo, .width = 100, .select = QStringLiteral("TTipo.Descricao"),
                     .order = {QStringLiteral("TTipo.Descricao"), nome}},
                    {.caption = txt::Telefones, .width = 83, .select = QStringLiteral("TFornecedor.Telefones"),
                     .cell = Cell::OneLine, .order = {QStringLiteral("TFornecedor.Telefones"), nome}},
                    {.caption = txt::Observacoes_11565, .width = 247, .select = QStringLiteral("TFornecedor.Obs"),
                     .cell = Cell::OneLine, .order = {QStringLiteral("TFornecedor.Obs"), nome}}},
        .fields = {{txt::Nome, nome, {}},
                   {txt::Tipo, QStringLiteral("TTipo.Descricao"), {}},
                   {txt::Telefone, QStringLiteral("TFornecedor.Telefones"), {}},
                   {txt::Observacoes_11565, QStringLiteral("TFornecedor.Obs"), {}}},
    };
    return t;
}

std::vector<std::pair<std::int64_t, QString>> ThirdPartyList::choices(db::Database& db)
{
    // The key follows the name in the ordering, so third parties that share a name keep a fixed
    // order.
    return db.namedRows(QStringLiteral("SELECT CodFornecedor, Nome FROM TFornecedor ORDER BY Nome, CodFornecedor"));
}

std::optional<db::Row> ThirdPartyRecord::read(db::Database& db, std::int64_t codFornecedor)
{
    // SELECT * because show needs CodTipo as well as every column in the column table.
    return db.queryOne(QStringLiteral("SELECT * FROM TFornecedor WHERE CodFornecedor = ?"), {codFornecedor});
}

ThirdPartyForm ThirdPartyRecord::show(db::Database& db, const db::Row& row)
{
    ThirdPartyForm f;
    thirdPartyColumns().show(row, f);
    f.codTipo = row.integer(u"CodTipo");
    // A codTipo of 0 skips the lookup. A key that matches no TTipo row, for example a type that
    // was deleted, leaves the text empty and resets codTipo to 0. The form therefore never holds a
    // type key without its description, and a later save falls back to the text.
    const auto type = f.codTipo == 0 ? std::nullopt
                                     : db.queryOne(QStringLiteral("SELECT Descricao FROM TTipo WHERE CodTipo = ?"),
                                                   {f.codTipo});
    f.tipo = type ? type->text(u"Descricao") : QString();
    if (!type)
        f.codTipo = 0;
    return f;
}

QStringList ThirdPartyRecord::browseKeys(db::Database& db)
{
    QStringList keys;
    // Keys come back as decimal strings in key order. The callback returns true to go on to the
    // next row.
    db.forEach(QStringLiteral("SELECT CodFornecedor FROM TFornecedor ORDER BY CodFornecedor"), {},
               [&keys](const db::Row& r) {
                   keys << QString::number(r.integer(u"CodFornecedor"));
                   return true;
               });
    return keys;
}

records::Refusal ThirdPartyRecord::checkName(db::Database& db, const QString& name, std::int64_t codFornecedor)
{
    return records::refuseNewlyHeld(db, QStringLiteral("TFornecedor"), QStringLiteral("CodFornecedor"),
                                    QStringLiteral("Nome"), name, codFornecedor, txt::NomeJaExistenteNaoSaoPermitidos,
                                    ThirdPartyField::Nome);
}

records::Refusal ThirdPartyRecord::checkTaxNumber(db::Database& db, const QString& number, std::int64_t codFornecedor)
{
    return records::refuseNewlyHeld(db, QStringLiteral("TFornecedor"), QStringLiteral("CodFornecedor"),
                                    QStringLiteral("NContribuinte"), number, codFornecedor,
                                    txt::NDeContribuinteJaExistenteNao, ThirdPartyField::Contribuinte);
}

records::Refusal ThirdPartyRecord::checkType(db::Database& db, const QString& text)
{
    // No refusal for a blank text, or while TTipo has no row at all. The LIMIT clause comes from
    // the database's dialect because its syntax differs between engines.
    if (text.trimmed().isEmpty() || !db.queryOne(QStringLiteral("SELECT CodTipo FROM TTipo") + db.dialect().limit(1)))
        return {};
    // The match is exact, against the trimmed text.
    const bool known = db.queryOne(QStringLiteral("SELECT CodTipo FROM TTipo WHERE Descricao = ?") + db.dialect().limit(1),
                                   {text.trimmed()})
                           .has_value();
    return known ? records::Refusal() : records::Refusal(txt::TipoDeContactoInexistente, ThirdPartyField::Tipo);
}

records::Refusal ThirdPartyRecord::leaveCommission(QString& text)
{
    // leaveAmount may rewrite text in place, which is why it takes a reference. A result of 0
    // means the text was accepted; any other value is the text id of the refusal.
    const int refusal = validators::leaveAmount(text, kCommissionBox);
    return refusal == 0 ? records::Refusal() : records::Refusal(refusal, ThirdPartyField::Comissao);
}

records::Refusal ThirdPartyRecord::validate(db::Database& db, const ThirdPartyForm& form)
{
    if (form.nome.trimmed().isEmpty())
        return {txt::NomeEDePreenchimentoObrigatorio, ThirdPartyField::Nome};
    if (const records::Refusal r = checkName(db, form.nome, form.codFornecedor))
        return r;
    if (const records::Refusal r = checkTaxNumber(db, form.nContribuinte, form.codFornecedor))
        return r;
    // The type's text is checked only when no key is chosen; a chosen key is taken as it stands.
    if (form.codTipo == 0)
        if (const records::Refusal r = checkType(db, form.tipo))
            return r;
    // The commission is read again by the same box rules as when it is left, so a form that
    // skipped the leave check is still refused here.
    const Reading<Money> commission = validators::readAmount(form.comissao, kCommissionBox);
    return commission ? records::Refusal() : records::Refusal(commission.refusal(), ThirdPartyField::Comissao);
}

records::Result ThirdPartyRecord::save(Session& session, records::Mode mode, const ThirdPartyForm& form)
{
    // The writer runs check before it writes and calls more to add CodTipo to the values. Both
    // lambdas capture form by reference, so they must not be kept past this call.
    return thirdPartyWriter().save(
        session, mode, form, form.codFornecedor,
        {.check = [&form](db::Database& db) { return validate(db, form); },
         .more =
             [&form](db::Database& db, db::Columns& values) {
                 values.emplace_back(QStringLiteral("CodTipo"),
                                     chosenKey(db, records::NamedTable::entityType(), QStringLiteral("Descricao"),
                                               form.codTipo, form.tipo));
             }});
}

// The rows that name the third party keep it (core/Relations.h).
records::Result ThirdPartyRecord::remove(Session& session, std::int64_t codFornecedor)
{
    return thirdPartyWriter().remove(session, codFornecedor);
}

std::optional<ThirdPartyForm> ThirdPartyRecord::read(const QString& key) const
{
    // toLongLong gives 0 for a key that is not a number.
    const auto row = read(session_->db(), key.toLongLong());
    return row ? std::optional(show(session_->db(), *row)) : std::nullopt;
}

ThirdPartyForm ThirdPartyRecord::cleared(records::Mode, const ThirdPartyForm& before) const
{
    // The mode is ignored. codTipo starts at 0, and the NIB gets the mask's empty text instead of
    // an empty string, so the box shows its placeholders.
    ThirdPartyForm empty;
    empty.formaTratamento = before.formaTratamento;
    empty.nib = masked::emptyText(kMaskNIBTerceiro);
    return empty;
}

records::Refusal ThirdPartyRecord::validate(records::Mode, ThirdPartyForm& form) const
{
    // The mode is ignored and the form is not changed here.
    return validate(session_->db(), form);
}

records::Result ThirdPartyRecord::save(records::Mode mode, const ThirdPartyForm& form) const
{
    return save(*session_, mode, form);
}

records::Result ThirdPartyRecord::remove(const ThirdPartyForm& form) const
{
    return remove(*session_, form.codFornecedor);
}

} // namespace lumiro::entities
