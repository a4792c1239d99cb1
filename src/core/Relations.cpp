/*
 * Declares which table columns hold the key of a row in another, named table, and applies the
 * rules that go with each link. A deletion of the named row is either refused with a reason text
 * or clears the naming column to a declared none value. Each writer of the column, when the row it
 * names is gone, either refuses with a text, stores none, or leaves the row out. declared() builds
 * the list once into the static that relations() returns, and lookups by table ignore case.
 * Writers hold named rows through holdNamedColumns or holdNamedKeys before writing; deletions go
 * through deletionReason and deletionOfNamed, and key changes through carryKey.
 */
#include "Relations.h"

#include "core/TextIds.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace lumiro::records {

namespace {

using G = Relation::WhenGone;
using D = Relation::OnDeletion;

// Each type table a kind of its own: an occurrence holds its type and its
// intervention's type in the order of the kinds.
NamedTable occurrenceTypes() { return NamedTable::occurrenceType(); }
NamedTable interventionTypes() { return NamedTable::interventionType(); }
NamedTable equipmentTypes() { return NamedTable::equipmentType(); }

using W = Relation::Writer;

// The condominium copy stores what the source condominium's rows name, as
// their own writers store it.
constexpr const char* kCopy = "maintenance::CondominiumCopy::copy";

// A writer that refuses a row naming a gone key, answering with missingText.
W refusing(const char* writer, int missingText)
{
    return {QString::fromLatin1(writer), G::Refused, missingText};
}

// A writer that puts the relation's none in place of a gone key; it has no refusal text, so its
// text is 0.
W storingAsNone(const char* writer)
{
    return {QString::fromLatin1(writer), G::StoredAsNone, 0};
}

// Builds a relation whose kind and none stay at the defaults of Relation. ofKind and storingNone
// take it by value and return the changed copy, so they nest as storingNone(ofKind(rel(...)),
// ...).
Relation rel(const char* table, const char* column, const char* rowKey, NamedTable names, D deletion, int reason,
             std::vector<W> writers)
{
    return {.table = QString::fromLatin1(table),
            .column = QString::fromLatin1(column),
            .rowKey = QString::fromLatin1(rowKey),
            .names = std::move(names),
            .onDeletion = deletion,
            .reasonText = reason,
            .writers = std::move(writers)};
}

// With kindIs true, the relation covers only rows whose kindColumn, trimmed and upper-cased,
// equals kindValue. With false, it covers every other row, including those with no kind. The two
// TOcorrencia.CodContacto relations use the same column and value with opposite kindIs, so each
// occurrence row falls under exactly one of them.
Relation ofKind(Relation r, const char* kindColumn, const char* kindValue, bool kindIs)
{
    r.kindColumn = QString::fromLatin1(kindColumn);
    r.kindValue = QString::fromLatin1(kindValue);
    r.kindIs = kindIs;
    return r;
}

// The value that stands for no named row. namesNoneOf reads a column holding it as naming nothing,
// a clearing deletion writes it, and a StoredAsNone writer stores it for a gone key.
Relation storingNone(Relation r, db::Value none)
{
    r.none = std::move(none);
    return r;
}

// Order matters here: relationsNaming returns relations in this order, so deletionReason reports
// the first listed refusing relation that still has a naming row. holdNamedColumns' stable sort
// also keeps this order within a kind.
std::vector<Relation> declared()
{
    // Tables named by several relations are built once and copied into each relation.
    const NamedTable payer = NamedTable::payer();
    const NamedTable account = NamedTable::account();
    const NamedTable heading = NamedTable::heading();
    const NamedTable thirdParty = NamedTable::thirdParty();
    const NamedTable user = NamedTable::user();
    // The two fraction writers are shared by every TFraccao relation, so a fraction save refuses a
    // gone payer, insurer or litigation state with the same RegistoInexistente text.
    const W fraction = refusing("condominiums::FractionRecord::save", txt::RegistoInexistente);
    const W fractionCopy = refusing(kCopy, txt::RegistoInexistente);
    return {
        // A payer: the documents and fractions that name him keep him; the
        // occurrences he reported only name him, and lose the name.
        // A penalty row whose payer is gone posts nothing.
        rel("TAviso", "CodPagador", "CodAviso", payer, D::Refused, txt::ExistemAvisosComEstePagadorAssociado,
            {refusing("receivables::NoticeRecord::save", txt::PagadorInexistente),
             refusing("processing::oneoff::processar", txt::PagadorInexistente),
             {QStringLiteral("processing::criarAvisosPenalizacoes"), G::LeftOut, 0}}),
        rel("TRecibo", "CodPagador", "CodRecibo", payer, D::Refused, txt::ExistemRecibosComEstePagadorAssociado,
            {refusing("receivables::ReceiptSave::grava", txt::PagadorInexistente),
             refusing("receivables::ReceiptRecord::save", txt::PagadorInexistente)}),
        rel("TCredito", "CodPagador", "CodCredito", payer, D::Refused, txt::ExistemCreditosComEstePagadorAssociado,
            {refusing("receivables::CreditRecord::save", txt::PagadorInexistente),
             refusing("receivables::ReceiptSave::grava", txt::PagadorInexistente)}),
        rel("TFraccao", "CodProprietario", "CodFraccao", payer, D::Refused,
            txt::ExistemFraccoesComEstePagadorAssociado, {fraction, fractionCopy}),
        rel("TFraccao", "CodInquilino", "CodFraccao", payer, D::Refused, txt::ExistemFraccoesComEstePagadorAssociado,
            {fraction, fractionCopy}),
        rel("TAdcsPagadores", "IdEntidade", "IdEntidade", payer, D::Refused,
            txt::ExistemAutorizacoesDeDebitoDirectoCom,
            {refusing("banking::PayerAuthorisations::grava", txt::PagadorInexistente),
             refusing("banking::AuthorisationCreation::grava", txt::PagadorInexistente)}),
        // An occurrence names no reporter with 0.
        storingNone(ofKind(rel("TOcorrencia", "CodContacto", "idOcorrencia", payer, D::Cleared, 0,
                               {refusing("occurrences::OccurrenceRecord::save", txt::CondominoInexistente)}),
                           "TipoContacto", "C", true),
                    std::int64_t(0)),
        // A payer's proxy and type, a third party's type: a gone one is
        // stored as none, 0 as the records store it.
        storingNone(rel("TPagador", "CodProcurador", "CodPagador", NamedTable::proxy(), D::Refused,
                        txt::ExistemPagadoresComEsteProcurador, {storingAsNone("entities::PayerRecord::save")}),
                    std::int64_t(0)),
        rel("TContCond", "CodContacto", "CodContacto", NamedTable::contact(), D::Refused,
            txt::ExistemCondominiosComEsteContacto,
            {refusing("entities::ContactLinks::link", txt::ContactoInexistente),
             refusing(kCopy, txt::ContactoInexistente)}),
        storingNone(ofKind(rel("TOcorrencia", "CodContacto", "idOcorrencia", NamedTable::contact(), D::Cleared, 0,
                               {refusing("occurrences::OccurrenceRecord::save", txt::ContactoInexistente)}),
                           "TipoContacto", "C", false),
                    std::int64_t(0)),
        rel("TDespesa", "CodFornecedor", "CodDespesa", thirdParty, D::Refused, txt::ExistemDespesasOuReceitasComEste,
            {refusing("expenses::ExpenseSave::grava", txt::TerceiroInexistente)}),
        rel("TOcorrencia", "CodFornecedor", "idOcorrencia", thirdParty, D::Refused,
            txt::ExistemOcorrenciasOuEquipamentosComEste,
            {refusing("occurrences::OccurrenceRecord::save", txt::TerceiroInexistente)}),
        // An item without a third party or a type holds 0, as one whose name
        // is not found is stored.
        storingNone(rel("TEquipamento", "CodFornecedor", "CodEquipamento", thirdParty, D::Refused,
                        txt::ExistemOcorrenciasOuEquipamentosComEste,
                        {storingAsNone("occurrences::EquipmentRecord::save")}),
                    std::int64_t(0)),
        // A contact needs its type: a new one naming a gone type is refused
        // as one without a type, and a type stays while a contact has it.
        rel("TContacto", "CodTipo", "CodContacto", NamedTable::entityType(), D::Refused,
            txt::ExistemContactoComEsteTipoAssociado,
            {refusing("entities::ContactRecord::save", txt::NomeETipoSaoCamposDe)}),
        // Payers and third parties only show their type: its deletion leaves
        // them without one, 0, as their records store a type no longer found.
        storingNone(rel("TPagador", "CodTipo", "CodPagador", NamedTable::entityType(), D::Cleared, 0,
                        {storingAsNone("entities::PayerRecord::save")}),
                    std::int64_t(0)),
        storingNone(rel("TFornecedor", "CodTipo", "CodFornecedor", NamedTable::entityType(), D::Cleared, 0,
                        {storingAsNone("entities::ThirdPartyRecord::save")}),
                    std::int64_t(0)),
        rel("TSeguro", "CodCompanhia", "CodSeguro", NamedTable::insurer(), D::Refused,
            txt::ExistemSegurosAssociadosAEstaCompanhia,
            {refusing("budgets::Policies::save", txt::RegistoInexistente), refusing(kCopy, txt::RegistoInexistente)}),
        // A fraction's individual policy is an insurance of the company too.
        rel("TFraccao", "CodCompanhia", "CodFraccao", NamedTable::insurer(), D::Refused,
            txt::ExistemSegurosAssociadosAEstaCompanhia, {fraction, fractionCopy}),
        rel("TDespesa", "CodRubrica", "CodDespesa", heading, D::Refused, txt::ExistemDespesasOuReceitasComEsta_10947,
            {refusing("expenses::ExpenseSave::grava", txt::RubricaInexistente)}),
        // Sub-headings come only from the data of older versions, imported
        // whole: no writer of this program stores one.
        rel("TSubRubrica", "CodRubrica", "CodSubRubrica", heading, D::Refused, txt::ExistemSubrubricasComEstaRubrica,
            {}),
        rel("TOrcRubrica", "CodRubrica", "CodOrcRubrica", heading, D::Refused,
            txt::ExistemOrcamentosComEstaRubricaAssociada,
            {refusing("budgets::gravarRubrica", txt::RubricaInexistente), refusing(kCopy, txt::RubricaInexistente)}),
        // A movement keeps its heading for the statements and totals that
        // group by it: the heading's deletion is refused while one names it.
        // A movement typed in the movements window without one holds 0, as
        // that window stores a name that no heading has; a transfer and a
        // movement made from documents refuse a heading gone since it was
        // chosen.
        storingNone(rel("contas.TMovimentos", "nidRubrica", "nid", heading, D::Refused,
                        txt::ExistemMovimentosBancariosComEstaRubrica,
                        {storingAsNone("banking::MovementRecord::save"),
                         refusing("banking::Transfer::write", txt::RubricaInexistente),
                         refusing("banking::Ledger::geraMovimentoDocumentos", txt::RubricaInexistente)}),
                    std::int64_t(0)),
        rel("TContaCondom", "CodConta", "CodContaCondom", account, D::Refused,
            txt::ExistemCondominiosComEstaContaAssociada,
            {refusing("banking::CondominiumAccounts::liga", txt::ContaInexistente),
             refusing(kCopy, txt::ContaInexistente)}),
        rel("contas.TMovimentos", "nidConta", "nid", account, D::Refused, txt::ExistemMovimentosBancariosNestaConta,
            {refusing("banking::MovementRecord::save", txt::ContaInexistente),
             refusing("banking::Transfer::write", txt::ContaInexistente),
             refusing("banking::Ledger::geraMovimentoDocumentos", txt::ContaInexistente),
             refusing("banking::Ledger::gravaMovimentoDocumento", txt::ContaInexistente),
             refusing("banking::Ledger::actualizaMovimentoDocumento", txt::ContaInexistente)}),
        rel("TDespesa", "CodContaBancaria", "CodDespesa", account, D::Refused,
            txt::ExistemDespesasOuReceitasComEsta_14530,
            {refusing("expenses::ExpenseSave::grava", txt::ContaInexistente),
             refusing("expenses::PaymentRun::paga", txt::ContaInexistente)}),
        rel("contas.TConta", "CodTipoConta", "CodConta", NamedTable::accountType(), D::Refused,
            txt::ExistemContasComEsteTipoDe, {refusing("banking::Accounts::save", txt::TipoDeContaInexistente)}),
        rel("TFraccao", "CodEstadoContenc", "CodFraccao", NamedTable::litigationState(), D::Refused,
            txt::ExistemFraccoesComEsteEstadoDe, {fraction, fractionCopy}),
        rel("TOcorrencia", "CodEquipamento", "idOcorrencia", NamedTable::equipment(), D::Refused,
            txt::ExistemOcorrenciasComEsteEquipamento,
            {refusing("occurrences::OccurrenceRecord::save", txt::EquipamentoInexistente)}),
        rel("TOcorrencia", "idTipoOcorrencia", "idOcorrencia", occurrenceTypes(), D::Refused,
            txt::ExistemOcorrenciasComEsteTipoAssociado,
            {refusing("occurrences::OccurrenceRecord::save", txt::OcorrenciaInexistente)}),
        rel("TOcorrencia", "idTipoIntervencao", "idOcorrencia", interventionTypes(), D::Refused,
            txt::ExistemOcorrenciasComEsteTipoAssociado,
            {refusing("occurrences::OccurrenceRecord::save", txt::TipoDeIntervencaoInexistente)}),
        storingNone(rel("TEquipamento", "idTipoEquipamento", "CodEquipamento", equipmentTypes(), D::Refused,
                        txt::ExistemEquipamentosComEsteTipoAssociado,
                        {storingAsNone("occurrences::EquipmentRecord::save")}),
                    std::int64_t(0)),
        rel("TAgenda", "CodAccao", "CodAgenda", NamedTable::action(), D::Refused,
            txt::ExistemMarcacoesNaAgendaComEsta,
            {refusing("occurrences::TaskRecord::save", txt::AccaoInexistente)}),
        // A user is named as the one responsible or the one who wrote an
        // occurrence: nothing else needs the name, so his deletion leaves
        // them without one, and a new code of his is carried to them.
        rel("TAgenda", "CodGestor", "CodAgenda", user, D::Cleared, 0,
            {storingAsNone("occurrences::TaskRecord::save")}),
        storingNone(rel("TCondominio", "CodGestor", "CodCondominio", user, D::Cleared, 0,
                        {storingAsNone("condominiums::CondominiumRecord::save"), storingAsNone(kCopy)}),
                    QStringLiteral("0")),
        rel("TOcorrencia", "CodUtilizador", "idOcorrencia", user, D::Cleared, 0,
            {storingAsNone("occurrences::OccurrenceRecord::save")}),
        // The user reminded of tasks without a manager: the settings row
        // (one row, no key) follows his code and loses him with his
        // deletion.
        rel("TSetup", "CodGestorAviso", "", user, D::Cleared, 0, {storingAsNone("shell::SettingsForm::save")}),
    };
}

// True when v names no row. That is the case when namesNone says so for any relation, or when the
// relation declares a none and v's trimmed text equals that none's text. For
// TCondominio.CodGestor, whose none is "0", a stored " 0" counts as none.
bool namesNoneOf(const Relation& r, const db::Value& v)
{
    return namesNone(v) || (!r.none.isNull() && v.toText().trimmed() == r.none.toText());
}


// Codes stored as text may carry padding. Trimming text keys makes " 12 " and "12" the same key,
// matching the TRIM that comparedCode puts on the column; other values pass unchanged.
db::Value keyOf(const db::Value& key)
{
    return key.isText() ? db::Value(key.toText().trimmed()) : key;
}

// The SQL condition of a relation's kind column.
QString kindCondition(const Relation& r)
{
    // Empty when the relation has no kind column; otherwise it starts with AND so it can follow
    // the WHERE condition. With TipoContacto, "C" and kindIs true it gives " AND
    // UPPER(TRIM(TipoContacto)) = 'C'". With kindIs false, the NOT form also takes rows whose kind
    // is NULL, as appliesTo does for a missing kind, so SQL and in-memory checks split rows the
    // same way.
    if (r.kindColumn.isEmpty())
        return {};
    const QString is = QStringLiteral("UPPER(TRIM(%1)) = '%2'").arg(r.kindColumn, r.kindValue);
    return r.kindIs ? QStringLiteral(" AND ") + is
                    : QStringLiteral(" AND (%1 IS NULL OR NOT (%2))").arg(r.kindColumn, is);
}

// The naming rows of a relation the deletion or key change will write.
std::vector<db::Value> namingRows(db::Database& db, const Relation& r, const db::Value& key)
{
    // Returns the rowKey of every row of r.table whose column holds key under the relation's kind
    // filter. The key is passed trimmed as a parameter and matched as comparedCode builds the
    // comparison.
    std::vector<db::Value> rows;
    db.forEach(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?%4")
                   .arg(r.rowKey, r.table, comparedCode(db.dialect(), r.column, key), kindCondition(r)),
               {keyOf(key)}, [&rows, &r](const db::Row& row) {
                   rows.push_back(row[r.rowKey]);
                   return true;
               });
    return rows;
}

// The relations whose naming rows a deletion (or key change) writes: those
// that clear, or every one for a key change.
void holdNaming(db::Database& db, const NamedTable& named, const db::Value& key, bool condominiums)
{
    // Holds are taken only inside a transaction; outside one this does nothing.
    if (!db.inTransaction())
        return;
    for (const Relation* r : relationsNaming(named.table)) {
        // A table of one row without a key (the settings row) is written by
        // one statement once its writer holds the named row: both sides take
        // the named row first, so there is nothing to hold before it.
        if (r->onDeletion != Relation::OnDeletion::Cleared || r->rowKey.isEmpty())
            continue;
        // TCondominio rows are held through holdCondominiums and all others through holdRows. The
        // condominiums flag picks which half one call handles, so callers can take the two in
        // separate steps.
        const bool ofCondominium = r->table == QLatin1String("TCondominio");
        if (ofCondominium != condominiums)
            continue;
        const std::vector<db::Value> rows = namingRows(db, *r, key);
        if (rows.empty())
            continue;
        if (ofCondominium) {
            // holdCondominiums takes codes as text, so each row key is converted.
            QStringList codes;
            for (const db::Value& v : rows)
                codes << v.toText();
            holdCondominiums(db, codes);
        } else {
            // Each naming row is held by its own key; the row callback has nothing to read.
            holdRows(db, HoldStep::OwnRow, r->table, r->rowKey, rows, r->rowKey, [](const db::Row&) {});
        }
    }
}

// The declarations whose table (as `tableOf` reads it) is `table`.
template <typename T, typename TableOf>
std::vector<const T*> ofTable(const std::vector<T>& all, const QString& table, TableOf tableOf)
{
    // Returns pointers into all. relations() and uniqueValues() pass const function-local statics,
    // so the pointers stay valid once returned.
    std::vector<const T*> out;
    // Table names are compared without regard to case, so "tfraccao" finds the TFraccao
    // declarations.
    for (const T& item : all)
        if (tableOf(item).compare(table, Qt::CaseInsensitive) == 0)
            out.push_back(&item);
    return out;
}

} // namespace

// True when any relation naming this table would read key as none. For example, "0" is none for
// the user table because TCondominio.CodGestor declares "0" as its none.
bool isNoneOf(const NamedTable& named, const db::Value& key)
{
    const std::vector<const Relation*> naming = relationsNaming(named.table);
    return std::any_of(naming.begin(), naming.end(), [&key](const Relation* r) { return namesNoneOf(*r, key); });
}

// Case-insensitive lookup of column among the pairs to write. It returns the first match, or
// nullptr when the column is absent, which holdNamedColumns takes as a column this write does not
// set.
const db::Value* columnValue(const db::Columns& values, const QString& column)
{
    for (const auto& [c, v] : values)
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

// Built once, on first call, as a function-local static. Each entry gives a table, the columns
// whose values together must be unique there, the default clash text, the writers that check it,
// and optional per-writer texts that textOf prefers.
const std::vector<UniqueValue>& uniqueValues()
{
    // Turns a list of C strings into the QStringList a UniqueValue holds.
    const auto writers = [](std::initializer_list<const char*> names) {
        QStringList out;
        for (const char* n : names)
            out << QString::fromLatin1(n);
        return out;
    };
    // The condominium code entry has its own text for the copy: a copy whose code clashes is told
    // to choose another code, while CondominiumRecord::save gets the general text. Banco and Conta
    // form one entry, so only the pair together must be unique.
    static const std::vector<UniqueValue> all{
        {QStringLiteral("TUtilizador"), {QStringLiteral("CodUtilizador")}, txt::CodigoJaExistenteNaoEPermitido,
         writers({"shell::UserRecord::write"})},
        {QStringLiteral("TCondominio"), {QStringLiteral("CodCondominio")}, txt::CodigoJaExistenteNaoEPermitido,
         writers({"condominiums::CondominiumRecord::save", kCopy}),
         {{QString::fromLatin1(kCopy), txt::CondominioJaExistenteEscolhaOutroCodigo}}},
        {QStringLiteral("TCondominio"), {QStringLiteral("Nome")}, txt::NomeJaExistenteNaoEPermitido,
         writers({"condominiums::CondominiumRecord::save", kCopy})},
        {QStringLiteral("contas.TConta"), {QStringLiteral("Banco"), QStringLiteral("Conta")},
         txt::BancoENDeContaJa, writers({"banking::Accounts::save"})},
        {QStringLiteral("TEquipamento"), {QStringLiteral("CodEquipamento")}, txt::EsteCodigoJaSeEncontraAssociado,
         writers({"occurrences::EquipmentRecord::save"})},
    };
    return all;
}

// A writer listed in ownTexts, matched by exact name, gets its own text; any other writer gets the
// default text.
int UniqueValue::textOf(const QString& writer) const
{
    for (const auto& [name, own] : ownTexts)
        if (name == writer)
            return own;
    return text;
}

std::vector<const UniqueValue*> uniqueValuesOf(const QString& table)
{
    return ofTable(uniqueValues(), table, [](const UniqueValue& u) -> const QString& { return u.table; });
}

const std::vector<Relation>& relations()
{
    // declared() runs once, on first call, and later calls share the same vector. This is why the
    // pointers handed out by relationsOf and relationsNaming stay valid.
    static const std::vector<Relation> all = declared();
    return all;
}

std::vector<const Relation*> relationsOf(const QString& table)
{
    return ofTable(relations(), table, [](const Relation& r) -> const QString& { return r.table; });
}

// Relations whose column holds a key of table, in declared order; deletions, key changes and
// isNoneOf walk these.
std::vector<const Relation*> relationsNaming(const QString& table)
{
    return ofTable(relations(), table, [](const Relation& r) -> const QString& { return r.names.table; });
}

// The NamedTable of the first relation naming table, or nullopt when no declared column names it.
std::optional<NamedTable> namedTableOf(const QString& table)
{
    for (const Relation& r : relations())
        if (r.names.table.compare(table, Qt::CaseInsensitive) == 0)
            return r.names;
    return std::nullopt;
}

// Whether a row with these values falls under the relation's kind filter; a relation without a
// filter applies to every row. A kind column absent from values counts as not the kind. So for an
// occurrence saved without TipoContacto, only the contact relation of CodContacto applies.
bool appliesTo(const Relation& relation, const db::Columns& values)
{
    if (relation.kindColumn.isEmpty())
        return true;
    const db::Value* kind = columnValue(values, relation.kindColumn);
    // Trimmed and upper-cased just as kindCondition compares in SQL, so " c" is kind C.
    const bool is = kind && kind->toText().trimmed().toUpper() == relation.kindValue;
    return is == relation.kindIs;
}

FirstAnswer holdNamedColumns(db::Database& db, const QString& table, db::Columns& values, QString* goneColumn,
                             const QString& writer)
{
    // One row in its own table, passed as the many-row overload with a single entry.
    return holdNamedColumns(db, std::vector<RowToWrite>{{table, &values}}, goneColumn, writer);
}

// Holds every row that the named columns of the rows about to be written point to, then applies
// the writer's rule to the keys found gone. Columns naming none, and relations whose kind does not
// apply, are skipped. A Refused rule stops at the first gone key, stores its column in goneColumn
// when asked, and returns the missing text. A StoredAsNone rule rewrites that column in values to
// the relation's none. A LeftOut rule is a logic error here. An empty answer means nothing was
// refused.
FirstAnswer holdNamedColumns(db::Database& db, const std::vector<RowToWrite>& rows, QString* goneColumn,
                             const QString& writer)
{
    // Each named column of each row, in the order of the kinds.
    struct Named {
        const Relation* relation;
        db::Columns* values;
    };
    std::vector<Named> named;
    for (const RowToWrite& row : rows)
        for (const Relation* r : relationsOf(row.table))
            if (const db::Value* v = columnValue(*row.values, r->column);
                v && !namesNoneOf(*r, *v) && appliesTo(*r, *row.values))
                named.push_back({r, row.values});
    // The sort is stable, so within a kind the entries stay in row order and then declaration
    // order: a fraction's CodProprietario comes before its CodInquilino.
    std::stable_sort(named.begin(), named.end(), [](const Named& a, const Named& b) {
        return int(a.relation->names.kind) < int(b.relation->names.kind);
    });
    // Kinds in order; within a kind, every key of the rows at once, in code
    // order (a fraction's owner and tenant).
    for (std::size_t i = 0; i < named.size();) {
        const NamedTable& kind = named[i].relation->names;
        std::size_t j = i;
        std::vector<db::Value> keys;
        // A run ends where the named table changes. For a fraction naming payer 7 as owner and 9
        // as tenant, keys is {7, 9}, and both are held by one holdNamed call.
        while (j < named.size() && named[j].relation->names.table == kind.table) {
            keys.push_back(keyOf(*columnValue(*named[j].values, named[j].relation->column)));
            ++j;
        }
        // holdNamed returns the keys it found gone; they are compared below in the same trimmed
        // form that was passed in.
        const std::vector<db::Value> gone = holdNamed(db, kind, keys);
        for (std::size_t k = i; k < j && !gone.empty(); ++k) {
            const Relation& r = *named[k].relation;
            const db::Value key = keyOf(*columnValue(*named[k].values, r.column));
            if (std::find(gone.begin(), gone.end(), key) == gone.end())
                continue;
            // The rule of the writer doing this write; ruleOf throws for a writer not declared on
            // the relation.
            const Relation::Writer& rule = r.ruleOf(writer);
            if (rule.whenGone == Relation::WhenGone::LeftOut)
                throw std::logic_error("a writer of one row cannot leave it out: " + rule.name.toStdString());
            // A refusal returns at once. Later kinds are not held, and StoredAsNone rewrites
            // already made to values stay there.
            if (rule.whenGone == Relation::WhenGone::Refused) {
                if (goneColumn)
                    *goneColumn = r.column;
                return FirstAnswer::missing(rule.missingText);
            }
            // StoredAsNone: the column keeps its place in values but now holds none, such as 0 for
            // TEquipamento.CodFornecedor, so the row is written naming nothing.
            for (auto& [c, v] : *named[k].values)
                if (c.compare(r.column, Qt::CaseInsensitive) == 0)
                    v = r.none;
        }
        i = j;
    }
    return {};
}

// Holds the rows named by a list of keys for table.column, when a writer has keys rather than a
// values list. Only a relation without a kind column can match, since there are no row values to
// pick a kind from; any other case throws. A Refused rule returns the missing text. Otherwise the
// gone keys, trimmed, go to gone when asked and the answer is empty.
FirstAnswer holdNamedKeys(db::Database& db, const QString& table, const QString& column,
                          const std::vector<db::Value>& keys, const QString& writer, std::vector<db::Value>* gone)
{
    const Relation* relation = nullptr;
    // If two kindless relations matched, the last one declared would be used; the list above
    // declares at most one per table and column.
    for (const Relation* r : relationsOf(table))
        if (r->column.compare(column, Qt::CaseInsensitive) == 0 && r->kindColumn.isEmpty())
            relation = r;
    if (!relation)
        throw std::logic_error("a named column held without its relation: " + (table + QLatin1Char('.') + column).toStdString());
    std::vector<db::Value> named;
    // Keys naming none are skipped, and the rest are trimmed before holding.
    for (const db::Value& k : keys)
        if (!namesNoneOf(*relation, k))
            named.push_back(keyOf(k));
    std::vector<db::Value> missing = holdNamed(db, relation->names, named);
    if (missing.empty())
        return {};
    const Relation::Writer& rule = relation->ruleOf(writer);
    // A writer that does not refuse gets no error; it is handed the gone keys instead.
    if (rule.whenGone == Relation::WhenGone::Refused)
        return FirstAnswer::missing(rule.missingText);
    if (gone)
        *gone = std::move(missing);
    return {};
}

// Text codes are compared with the column trimmed and under the dialect's collation, so a stored "
// A1" matches key "A1" once keyOf trims it. Non-text keys compare the column as it is.
QString comparedCode(const db::Dialect& dialect, const QString& column, const db::Value& key)
{
    return key.isText() ? QStringLiteral("TRIM(%1) COLLATE %2").arg(column, dialect.collation()) : column;
}

// When a writer is named, it must be declared on the relation, or a logic_error names the table,
// column and writer. When no writer is named, the relation needs at least one writer and all must
// share one rule and text, because there is nothing to choose between; the first is returned.
// TSubRubrica.CodRubrica has no writers, so it throws either way.
const Relation::Writer& Relation::ruleOf(const QString& writer) const
{
    const auto fault = [this](const char* what, const QString& name) {
        return std::logic_error(std::string(what) + (table + QLatin1Char('.') + column + QStringLiteral(" by ") + name).toStdString());
    };
    if (!writer.isEmpty()) {
        for (const Writer& w : writers)
            if (w.name == writer)
                return w;
        throw fault("a writer not declared for ", writer);
    }
    if (writers.empty())
        throw fault("a column no writer stores, written ", QStringLiteral("?"));
    for (const Writer& w : writers)
        if (w.whenGone != writers.front().whenGone || w.missingText != writers.front().missingText)
            throw fault("an unnamed writer where the rules differ: ", QStringLiteral("?"));
    return writers.front();
}

// Holds the TCondominio rows that a clearing deletion of key will rewrite, such as condominiums
// managed by a deleted user.
void holdNamingCondominiums(db::Database& db, const NamedTable& named, const db::Value& key)
{
    holdNaming(db, named, key, true);
}

// Holds the other naming rows that a clearing deletion will rewrite, each by its own row key.
void holdNamingRows(db::Database& db, const NamedTable& named, const db::Value& key)
{
    holdNaming(db, named, key, false);
}

// Returns the reasonText of the first refusing relation, in declared order, that still has a row
// naming key, or 0 when none does. A payer with both notices and receipts gets the notices' text,
// because TAviso is listed first. Each query stops after one row through the dialect's limit.
int deletionReason(db::Database& db, const NamedTable& named, const db::Value& key)
{
    for (const Relation* r : relationsNaming(named.table))
        if (r->onDeletion == Relation::OnDeletion::Refused
            && db.queryOne(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?%4")
                               .arg(r->column, r->table, comparedCode(db.dialect(), r->column, key), kindCondition(*r))
                               + db.dialect().limit(1),
                           {keyOf(key)}))
            return r->reasonText;
    return 0;
}

// Every refusing relation is checked before anything is written, so a refused deletion leaves the
// naming rows unchanged. Otherwise, each clearing relation has its naming rows set to its none; a
// deleted user leaves TCondominio.CodGestor as "0". The named row itself is not deleted here.
Refusal deletionOfNamed(db::Database& db, const NamedTable& named, const db::Value& key)
{
    if (const int reason = deletionReason(db, named, key))
        return Refusal(reason);
    for (const Relation* r : relationsNaming(named.table))
        if (r->onDeletion == Relation::OnDeletion::Cleared)
            db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?%4")
                        .arg(r->table, r->column, comparedCode(db.dialect(), r->column, key), kindCondition(*r)),
                    {r->none, keyOf(key)});
    return {};
}

// Moves every naming row, refusing and clearing relations alike, from the old key to the new one
// under each relation's kind filter. Keys that are equal once trimmed count as no change, so "A1 "
// to "A1" writes nothing. The column is compared in the way comparedCode chooses for the old key.
void carryKey(db::Database& db, const NamedTable& named, const db::Value& from, const db::Value& to)
{
    if (keyOf(from) == keyOf(to))
        return;
    for (const Relation* r : relationsNaming(named.table))
        db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?%4")
                    .arg(r->table, r->column, comparedCode(db.dialect(), r->column, from), kindCondition(*r)),
                {keyOf(to), keyOf(from)});
}

} // namespace lumiro::records
