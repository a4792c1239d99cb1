/*
 * Reads, checks, saves and deletes one movement of contas.TMovimentos as its record window shows
 * it, and lists the documents linked to it. movementColumns maps form fields to columns both ways:
 * read uses it to fill a form from the joined row, and save uses it to build the values to write.
 * save goes through records::writeRow, whose check first finds whether the stored row was
 * generated from documents ("LM"). For a generated row only the value date and description are
 * written; otherwise the check turns the heading name into a key and checks the boxes and the
 * account. remove deletes the movement's document links before the row itself.
 */
#include "MovementRecord.h"

#include "banking/Choices.h"
#include "banking/Ledger.h"
#include "banking/Movements.h"
#include "banking/Transfer.h"
#include "core/Dates.h"
#include "core/Formats.h"
#include "core/RecordColumns.h"
#include "core/RecordWriter.h"
#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::banking {

namespace {

// The text naming the document kind, and a one-parameter query that reads it by code.
struct DocumentSource {
    int kindText;
    QString sql; // condominium, number and amount of one document
};

DocumentSource sourceOf(const QString& tipo)
{
    // Kinds are compared trimmed and in capitals. Any kind other than R, C or D, whether "RE" or
    // unknown, is read as a revenue from TDespesa's NReceita.
    const QString t = tipo.trimmed().toUpper();
    if (t == tipodoc::Recibo)
        return {txt::Recibo, QStringLiteral("SELECT CodCondominio, NRecibo AS Numero, Valor FROM TRecibo WHERE CodRecibo = ?")};
    if (t == tipodoc::Credito)
        return {txt::Credito,
                QStringLiteral("SELECT CodCondominio, NCredito AS Numero, Valor FROM TCredito WHERE CodCredito = ?")};
    if (t == tipodoc::Despesa)
        return {txt::Despesa,
                QStringLiteral("SELECT CodCondominio, NDespesa AS Numero, Valor FROM TDespesa WHERE CodDespesa = ?")};
    return {txt::Receita,
            QStringLiteral("SELECT CodCondominio, NReceita AS Numero, Valor FROM TDespesa WHERE CodDespesa = ?")};
}

// A movement's columns of contas.TMovimentos: the amount typed without
// its sign, stored negative for a debit (a zero amount shows as a debit);
// the heading shown by its name (the query's Rubrica) and stored by the key
// the save found for it. The account and the origin are the writer's.
using MovementColumns = records::ColumnTable<MovementForm>;
const MovementColumns& movementColumns()
{
    static const MovementColumns table{
        MovementColumns::date("DataMov", &MovementForm::dtMov),
        MovementColumns::date("DataValor", &MovementForm::dtValor),
        MovementColumns::custom(
            "Valor",
            [](MovementForm& f, const db::Row& r, const QString& c) {
                // A null Valor leaves the form's amount and credit flag as they were.
                if (r.isNull(c))
                    return;
                // Example: a stored -12.345 rounds half-even to -12.34. The box shows 12,34 and
                // credito is false. A stored 0 also gives credito false, so it shows as a debit.
                const Money valor = r.money(c).roundHalfEven(2);
                f.valor = (valor.isNegative() ? -valor : valor).asTyped();
                f.credito = valor > Money();
            },
            [](const MovementForm& f) {
                // This runs only for a non-generated save, after boxRefusal has accepted the
                // amount with the same box. A generated row's save names only DataValor and
                // Descricao.
                const Money valor = validators::readAmount(f.valor, MovementRecord::valorBox()).value();
                // The sign comes from the credit flag: 25,00 typed as a debit is stored as -25.
                return db::Value(f.credito ? valor : -valor);
            }),
        MovementColumns::typed("Descricao", &MovementForm::descricao),
        MovementColumns::custom(
            "nidRubrica", [](MovementForm& f, const db::Row& r, const QString&) { f.rubrica = r.text(u"Rubrica"); },
            [](const MovementForm& f) { return db::Value(f.nidRubrica); })};
    return table;
}

namespace FILE_LOCAL {
// The movement table's writes are checked under Transfer's rights key, keyed by nid.
const records::RowTable kMovementTable{.rightsKey = Transfer::rightsKey(),
                                       .table = QStringLiteral("contas.TMovimentos"),
                                       .keyColumn = QStringLiteral("nid"),
                                       .writer = QStringLiteral("banking::MovementRecord::save")};
} // namespace FILE_LOCAL

} // namespace

const validators::AmountBox& MovementRecord::valorBox()
{
    // Amounts allow up to 13 characters, 10 whole digits and 2 decimals, with a comma as the
    // decimal point.
    static const validators::AmountBox box{.maxLength = 13, .wholeDigits = 10, .decimals = 2, .pointIsComma = true};
    return box;
}

bool MovementRecord::generated(const QString& aplicacao)
{
    // Origin "LM" is matched trimmed and without regard to case.
    return aplicacao.trimmed().toUpper() == origem::Documentos;
}

std::optional<StoredMovement> MovementRecord::read(db::Database& db, std::int64_t nid)
{
    // The LEFT JOIN keeps a movement whose heading key matches no TRubrica row; its Rubrica is
    // then null.
    const std::optional<db::Row> r = db.queryOne(
        QStringLiteral("SELECT m.nidConta, m.DataMov, m.DataValor, m.Valor, m.Descricao, m.Aplicacao, r.Nome AS Rubrica "
                       "FROM contas.TMovimentos m LEFT JOIN TRubrica r ON r.CodRubrica = m.nidRubrica "
                       "WHERE m.nid = ?"),
        {nid});
    if (!r)
        return std::nullopt;
    StoredMovement m;
    m.nid = nid;
    m.conta = r->integer(u"nidConta");
    m.aplicacao = r->text(u"Aplicacao");
    // Reconciled means a value date is stored.
    m.reconciled = !r->isNull(u"DataValor");
    movementColumns().show(*r, m.form);
    return m;
}

std::vector<QStringList> MovementRecord::documents(db::Database& db, std::int64_t nid, int offset)
{
    // All links are read first, ordered by link NID, and each document is queried only after the
    // loop.
    std::vector<std::pair<QString, std::int64_t>> links;
    db.forEach(QStringLiteral("SELECT TipoDoc, NidDocumento FROM contas.TMovimentosDocumentos "
                              "WHERE NIDMovimento = ? ORDER BY NID"),
               {nid}, [&links](const db::Row& r) {
                   links.emplace_back(r.text(u"TipoDoc"), r.integer(u"NidDocumento"));
                   return true;
               });
    std::vector<QStringList> out;
    for (const auto& [tipo, codigo] : links) {
        const DocumentSource source = sourceOf(tipo);
        const QString kind = texto(source.kindText, offset);
        const std::optional<db::Row> doc = db.queryOne(source.sql, {codigo});
        // A document deleted since it was linked still gets a row, holding its kind alone.
        if (!doc) {
            out.push_back({QString(), kind, QString(), QString()});
            continue;
        }
        // Columns: condominium, kind, number and the document's own stored amount, signed so that
        // an expense shows negative.
        out.push_back({doc->text(u"CodCondominio"), kind, QString::number(doc->integer(u"Numero")),
                       Movements::amountText(valorComSinal(tipo, doc->money(u"Valor")))});
    }
    return out;
}

namespace {

// The checks of a save on its boxes alone, in order.
records::Refusal boxRefusal(const MovementForm& f)
{
    const Reading<QDate> mov = dates::readBox(f.dtMov);
    // The first refusal found wins. A movement date that reads but is invalid, or an empty amount,
    // gives the "both required" text on the movement date.
    if ((mov && !mov.value().isValid()) || f.valor.trimmed().isEmpty())
        return {txt::DataMovimentoEValorSaoCampos, MovementField::DtMov};
    if (!mov)
        return {txt::PorFavorInsiraUmaDataValida_11757, MovementField::DtMov};
    if (!dates::readBox(f.dtValor))
        return {txt::PorFavorInsiraUmaDataValida_11757, MovementField::DtValor};
    if (!validators::readAmount(f.valor, MovementRecord::valorBox()))
        return {txt::ValorInvalido, MovementField::Valor};
    return {};
}

} // namespace

records::Refusal MovementRecord::check(db::Database& db, const MovementForm& f, std::int64_t conta)
{
    if (const records::Refusal r = boxRefusal(f))
        return r;
    // An account of 0 is refused without a query; otherwise it must still be in contas.TConta.
    if (conta == 0 ||
        db.scalar(QStringLiteral("SELECT CodConta FROM contas.TConta WHERE CodConta = ?"), {conta}).isNull())
        return records::Refusal(txt::ContaInexistente);
    return {};
}

records::Result MovementRecord::save(Session& session, std::optional<std::int64_t> nid, std::int64_t conta,
                                     const MovementForm& f)
{
    // A movement its documents generated keeps their account, date and
    // amount: only its value date and description change.
    bool generatedRow = false;
    // generatedRow and nidRubrica are set by the check below and read by columns, which relies on
    // writeRow running the check before taking the values.
    std::int64_t nidRubrica = 0;
    const auto columns = [&] {
        if (generatedRow)
            return movementColumns().values(f, {QStringLiteral("DataValor"), QStringLiteral("Descricao")});
        // A copy, so the caller's form stays unchanged while the resolved heading key goes in.
        MovementForm written = f;
        written.nidRubrica = nidRubrica;
        db::Columns values = movementColumns().values(written);
        values.emplace_back(QStringLiteral("nidConta"), conta);
        // Only a new movement gets origin "MR"; an altered one keeps its stored origin, though its
        // account is rewritten.
        if (!nid)
            values.emplace_back(QStringLiteral("Aplicacao"), origem::Manual);
        return values;
    };
    return records::writeRow(
        session, FILE_LOCAL::kMovementTable, nid ? records::Mode::Alter : records::Mode::Insert,
        nid ? db::Value(*nid) : db::Value(), columns, {.check = [&](db::Database& db) {
            if (nid) {
                const std::optional<StoredMovement> stored = read(db, *nid);
                // A movement no longer stored counts as not generated and goes through the full
                // check.
                generatedRow = stored && generated(stored->aplicacao);
                // For a generated row only the value date box is checked: the heading is not
                // resolved and the account is not checked.
                if (generatedRow)
                    return dates::readBox(f.dtValor)
                               ? records::Refusal()
                               : records::Refusal(txt::PorFavorInsiraUmaDataValida_11757, MovementField::DtValor);
            }
            // The heading by the key its name has now; the writer holds it
            // and the account for their key (core/Relations.h): a heading
            // deleted meanwhile names none, as a name no heading has; an
            // account deleted meanwhile is refused.
            nidRubrica = Choices::rubricaDeNome(db, f.rubrica).value_or(0);
            return check(db, f, conta);
        }});
}

records::Result MovementRecord::remove(Session& session, std::int64_t nid)
{
    // The before hook deletes every document link of the movement, so none is left naming the
    // deleted row; the documents themselves stay.
    return records::removeRow(session, FILE_LOCAL::kMovementTable, nid, {.before = [nid](db::Database& db) {
                                  db.exec(QStringLiteral("DELETE FROM contas.TMovimentosDocumentos "
                                                         "WHERE NIDMovimento = ?"),
                                          {nid});
                              }});
}

} // namespace lumiro::banking
