#include "Relations.h"

#include "core/TextIds.h"

#include <QHash>

#include <algorithm>
#include <map>

namespace lumiro::records {

namespace {

using G = Relation::WhenGone;
using D = Relation::OnDeletion;

// Each type table a kind of its own: an occurrence holds its type and its
// intervention's type in the order of the kinds.
NamedTable occurrenceTypes() { return NamedTable::occurrenceType(); }
NamedTable interventionTypes() { return NamedTable::interventionType(); }
NamedTable equipmentTypes() { return NamedTable::equipmentType(); }

Relation rel(const char* table, const char* column, const char* rowKey, NamedTable names, G gone, int missing,
             D deletion, int reason, const char* writer)
{
    return {.table = QString::fromLatin1(table),
            .column = QString::fromLatin1(column),
            .rowKey = QString::fromLatin1(rowKey),
            .names = std::move(names),
            .whenGone = gone,
            .missingText = missing,
            .onDeletion = deletion,
            .reasonText = reason,
            .writer = QString::fromLatin1(writer)};
}

Relation ofKind(Relation r, const char* kindColumn, const char* kindValue, bool kindIs)
{
    r.kindColumn = QString::fromLatin1(kindColumn);
    r.kindValue = QString::fromLatin1(kindValue);
    r.kindIs = kindIs;
    return r;
}

Relation storingNone(Relation r, db::Value none)
{
    r.none = std::move(none);
    return r;
}

std::vector<Relation> declared()
{
    const NamedTable payer = NamedTable::payer();
    const NamedTable account = NamedTable::account();
    const NamedTable heading = NamedTable::heading();
    const NamedTable thirdParty = NamedTable::thirdParty();
    const NamedTable user = NamedTable::user();
    return {
        // A payer: the documents and fractions that name him keep him; the
        // occurrences he reported only name him, and lose the name.
        rel("TAviso", "CodPagador", "CodAviso", payer, G::Refused, txt::PagadorInexistente, D::Refused,
            txt::ExistemAvisosComEstePagadorAssociado, "receivables::NoticeRecord::save"),
        rel("TRecibo", "CodPagador", "CodRecibo", payer, G::Refused, txt::PagadorInexistente, D::Refused,
            txt::ExistemRecibosComEstePagadorAssociado, "receivables::ReceiptSave::grava"),
        rel("TCredito", "CodPagador", "CodCredito", payer, G::Refused, txt::PagadorInexistente, D::Refused,
            txt::ExistemCreditosComEstePagadorAssociado, "receivables::CreditRecord::save"),
        rel("TFraccao", "CodProprietario", "CodFraccao", payer, G::Refused, txt::RegistoInexistente, D::Refused,
            txt::ExistemFraccoesComEstePagadorAssociado, "condominiums::FractionRecord::save"),
        rel("TFraccao", "CodInquilino", "CodFraccao", payer, G::Refused, txt::RegistoInexistente, D::Refused,
            txt::ExistemFraccoesComEstePagadorAssociado, "condominiums::FractionRecord::save"),
        rel("TAdcsPagadores", "IdEntidade", "IdEntidade", payer, G::Refused, txt::PagadorInexistente, D::Refused,
            txt::ExistemAutorizacoesDeDebitoDirectoCom, "banking::PayerAuthorisations::grava"),
        // An occurrence names no reporter with 0.
        storingNone(ofKind(rel("TOcorrencia", "CodContacto", "idOcorrencia", payer, G::Refused,
                               txt::CondominoInexistente, D::Cleared, 0, "occurrences::OccurrenceRecord::save"),
                           "TipoContacto", "C", true),
                    std::int64_t(0)),
        // A payer's proxy and type, a third party's type: a gone one is
        // stored as none, 0 as the records store it.
        storingNone(rel("TPagador", "CodProcurador", "CodPagador", NamedTable::proxy(), G::StoredAsNone, 0,
                        D::Refused, txt::ExistemPagadoresComEsteProcurador, "entities::PayerRecord::save"),
                    std::int64_t(0)),
        rel("TContCond", "CodContacto", "CodContacto", NamedTable::contact(), G::Refused, txt::ContactoInexistente,
            D::Refused, txt::ExistemCondominiosComEsteContacto, "entities::ContactLinks::link"),
        storingNone(ofKind(rel("TOcorrencia", "CodContacto", "idOcorrencia", NamedTable::contact(), G::Refused,
                               txt::ContactoInexistente, D::Cleared, 0, "occurrences::OccurrenceRecord::save"),
                           "TipoContacto", "C", false),
                    std::int64_t(0)),
        rel("TDespesa", "CodFornecedor", "CodDespesa", thirdParty, G::Refused, txt::TerceiroInexistente, D::Refused,
            txt::ExistemDespesasOuReceitasComEste, "expenses::ExpenseSave::grava"),
        rel("TOcorrencia", "CodFornecedor", "idOcorrencia", thirdParty, G::Refused, txt::TerceiroInexistente,
            D::Refused, txt::ExistemOcorrenciasOuEquipamentosComEste, "occurrences::OccurrenceRecord::save"),
        // An item without a third party or a type holds 0, as one whose name
        // is not found is stored.
        storingNone(rel("TEquipamento", "CodFornecedor", "CodEquipamento", thirdParty, G::StoredAsNone, 0, D::Refused,
                        txt::ExistemOcorrenciasOuEquipamentosComEste, "occurrences::EquipmentRecord::save"),
                    std::int64_t(0)),
        // A contact needs its type: a new one naming a gone type is refused
        // as one without a type.
        rel("TContacto", "CodTipo", "CodContacto", NamedTable::entityType(), G::Refused,
            txt::NomeETipoSaoCamposDe, D::Refused, txt::ExistemContactoComEsteTipoAssociado,
            "entities::ContactRecord::save"),
        storingNone(rel("TPagador", "CodTipo", "CodPagador", NamedTable::entityType(), G::StoredAsNone, 0, D::Refused,
                        txt::ExistemCondominosComEsteTipoAssociado, "entities::PayerRecord::save"),
                    std::int64_t(0)),
        storingNone(rel("TFornecedor", "CodTipo", "CodFornecedor", NamedTable::entityType(), G::StoredAsNone, 0,
                        D::Refused, txt::ExistemTerceirosComEsteTipoAssociado, "entities::ThirdPartyRecord::save"),
                    std::int64_t(0)),
        rel("TSeguro", "CodCompanhia", "CodSeguro", NamedTable::insurer(), G::Refused,
            txt::RegistoInexistente, D::Refused, txt::ExistemSegurosAssociadosAEstaCompanhia,
            "budgets::Policies::save"),
        // A fraction's individual policy is an insurance of the company too.
        rel("TFraccao", "CodCompanhia", "CodFraccao", NamedTable::insurer(), G::Refused, txt::RegistoInexistente,
            D::Refused, txt::ExistemSegurosAssociadosAEstaCompanhia, "condominiums::FractionRecord::save"),
        rel("TDespesa", "CodRubrica", "CodDespesa", heading, G::Refused, txt::RubricaInexistente, D::Refused,
            txt::ExistemDespesasOuReceitasComEsta_10947, "expenses::ExpenseSave::grava"),
        // Sub-headings come only from the data of older versions, imported
        // whole: no writer of this program stores one.
        rel("TSubRubrica", "CodRubrica", "CodSubRubrica", heading, G::Refused, txt::RubricaInexistente, D::Refused,
            txt::ExistemSubrubricasComEstaRubrica, ""),
        rel("TOrcRubrica", "CodRubrica", "CodOrcRubrica", heading, G::Refused, txt::RubricaInexistente, D::Refused,
            txt::ExistemOrcamentosComEstaRubricaAssociada, "budgets::gravarRubrica"),
        // A movement keeps its heading for the statements and totals that
        // group by it: the heading's deletion is refused while one names it.
        // A movement without one holds 0, as its writers store a name that
        // no heading has.
        storingNone(rel("contas.TMovimentos", "nidRubrica", "nid", heading, G::StoredAsNone, 0, D::Refused,
                        txt::ExistemMovimentosBancariosComEstaRubrica, "banking::MovementRecord::save"),
                    std::int64_t(0)),
        rel("TContaCondom", "CodConta", "CodContaCondom", account, G::Refused, txt::ContaInexistente, D::Refused,
            txt::ExistemCondominiosComEstaContaAssociada, "banking::CondominiumAccounts::liga"),
        rel("contas.TMovimentos", "nidConta", "nid", account, G::Refused, txt::ContaInexistente, D::Refused,
            txt::ExistemMovimentosBancariosNestaConta, "banking::MovementRecord::save"),
        rel("TDespesa", "CodContaBancaria", "CodDespesa", account, G::Refused, txt::ContaInexistente, D::Refused,
            txt::ExistemDespesasOuReceitasComEsta_14530, "expenses::ExpenseSave::grava"),
        rel("contas.TConta", "CodTipoConta", "CodConta", NamedTable::accountType(), G::Refused,
            txt::TipoDeContaInexistente, D::Refused, txt::ExistemContasComEsteTipoDe, "banking::Accounts::save"),
        rel("TFraccao", "CodEstadoContenc", "CodFraccao", NamedTable::litigationState(), G::Refused,
            txt::RegistoInexistente, D::Refused, txt::ExistemFraccoesComEsteEstadoDe,
            "condominiums::FractionRecord::save"),
        rel("TOcorrencia", "CodEquipamento", "idOcorrencia", NamedTable::equipment(), G::Refused,
            txt::EquipamentoInexistente, D::Refused, txt::ExistemOcorrenciasComEsteEquipamento,
            "occurrences::OccurrenceRecord::save"),
        rel("TOcorrencia", "idTipoOcorrencia", "idOcorrencia", occurrenceTypes(), G::Refused,
            txt::OcorrenciaInexistente, D::Refused, txt::ExistemOcorrenciasComEsteTipoAssociado,
            "occurrences::OccurrenceRecord::save"),
        rel("TOcorrencia", "idTipoIntervencao", "idOcorrencia", interventionTypes(), G::Refused,
            txt::TipoDeIntervencaoInexistente, D::Refused, txt::ExistemOcorrenciasComEsteTipoAssociado,
            "occurrences::OccurrenceRecord::save"),
        storingNone(rel("TEquipamento", "idTipoEquipamento", "CodEquipamento", equipmentTypes(), G::StoredAsNone, 0,
                        D::Refused, txt::ExistemEquipamentosComEsteTipoAssociado, "occurrences::EquipmentRecord::save"),
                    std::int64_t(0)),
        rel("TAgenda", "CodAccao", "CodAgenda", NamedTable::action(), G::Refused, txt::AccaoInexistente, D::Refused,
            txt::ExistemMarcacoesNaAgendaComEsta, "occurrences::TaskRecord::save"),
        // A user is named as the one responsible or the one who wrote an
        // occurrence: nothing else needs the name, so his deletion leaves
        // them without one, and a new code of his is carried to them.
        rel("TAgenda", "CodGestor", "CodAgenda", user, G::StoredAsNone, 0, D::Cleared, 0,
            "occurrences::TaskRecord::save"),
        storingNone(rel("TCondominio", "CodGestor", "CodCondominio", user, G::StoredAsNone, 0, D::Cleared, 0,
                        "condominiums::CondominiumRecord::save"),
                    QStringLiteral("0")),
        rel("TOcorrencia", "CodUtilizador", "idOcorrencia", user, G::StoredAsNone, 0, D::Cleared, 0,
            "occurrences::OccurrenceRecord::save"),
        // The user reminded of tasks without a manager: the settings row
        // (one row, no key) follows his code and loses him with his
        // deletion.
        rel("TSetup", "CodGestorAviso", "", user, G::StoredAsNone, 0, D::Cleared, 0, "shell::SettingsForm::save"),
    };
}

bool namesNoneOf(const Relation& r, const db::Value& v)
{
    return namesNone(v) || (!r.none.isNull() && v.toText().trimmed() == r.none.toText());
}

// The column compared as its writers store it: text codes trimmed.
QString compared(const QString& column, const db::Value& key)
{
    return key.isText() ? QStringLiteral("TRIM(%1)").arg(column) : column;
}

db::Value keyOf(const db::Value& key)
{
    return key.isText() ? db::Value(key.toText().trimmed()) : key;
}

// The SQL condition of a relation's kind column.
QString kindCondition(const Relation& r)
{
    if (r.kindColumn.isEmpty())
        return {};
    const QString is = QStringLiteral("UPPER(TRIM(%1)) = '%2'").arg(r.kindColumn, r.kindValue);
    return r.kindIs ? QStringLiteral(" AND ") + is
                    : QStringLiteral(" AND (%1 IS NULL OR NOT (%2))").arg(r.kindColumn, is);
}

// The naming rows of a relation the deletion or key change will write.
std::vector<db::Value> namingRows(db::Database& db, const Relation& r, const db::Value& key)
{
    std::vector<db::Value> rows;
    db.forEach(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?%4")
                   .arg(r.rowKey, r.table, compared(r.column, key), kindCondition(r)),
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
    if (!db.inTransaction())
        return;
    for (const Relation* r : relationsNaming(named.table)) {
        // A table of one row without a key (the settings row) is written by
        // one statement once its writer holds the named row: both sides take
        // the named row first, so there is nothing to hold before it.
        if (r->onDeletion != Relation::OnDeletion::Cleared || r->rowKey.isEmpty())
            continue;
        const bool ofCondominium = r->table == QLatin1String("TCondominio");
        if (ofCondominium != condominiums)
            continue;
        const std::vector<db::Value> rows = namingRows(db, *r, key);
        if (rows.empty())
            continue;
        if (ofCondominium) {
            QStringList codes;
            for (const db::Value& v : rows)
                codes << v.toText();
            holdCondominiums(db, codes);
        } else {
            holdRows(db, HoldStep::OwnRow, r->table, r->rowKey, rows, r->rowKey, [](const db::Row&) {});
        }
    }
}

// The declarations whose table (as `tableOf` reads it) is `table`.
template <typename T, typename TableOf>
std::vector<const T*> ofTable(const std::vector<T>& all, const QString& table, TableOf tableOf)
{
    std::vector<const T*> out;
    for (const T& item : all)
        if (tableOf(item).compare(table, Qt::CaseInsensitive) == 0)
            out.push_back(&item);
    return out;
}

} // namespace

const db::Value* columnValue(const db::Columns& values, const QString& column)
{
    for (const auto& [c, v] : values)
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

const std::vector<UniqueValue>& uniqueValues()
{
    static const std::vector<UniqueValue> all{
        {QStringLiteral("TUtilizador"), {QStringLiteral("CodUtilizador")}, txt::CodigoJaExistenteNaoEPermitido,
         QStringLiteral("shell::UserRecord::write")},
        {QStringLiteral("TCondominio"), {QStringLiteral("CodCondominio")}, txt::CodigoJaExistenteNaoEPermitido,
         QStringLiteral("condominiums::CondominiumRecord::save")},
        {QStringLiteral("TCondominio"), {QStringLiteral("Nome")}, txt::NomeJaExistenteNaoEPermitido,
         QStringLiteral("condominiums::CondominiumRecord::save")},
        {QStringLiteral("contas.TConta"), {QStringLiteral("Banco"), QStringLiteral("Conta")},
         txt::BancoENDeContaJa, QStringLiteral("banking::Accounts::save")},
        {QStringLiteral("TEquipamento"), {QStringLiteral("CodEquipamento")}, txt::EsteCodigoJaSeEncontraAssociado,
         QStringLiteral("occurrences::EquipmentRecord::save")},
    };
    return all;
}

std::vector<const UniqueValue*> uniqueValuesOf(const QString& table)
{
    return ofTable(uniqueValues(), table, [](const UniqueValue& u) -> const QString& { return u.table; });
}

const std::vector<Relation>& relations()
{
    static const std::vector<Relation> all = declared();
    return all;
}

std::vector<const Relation*> relationsOf(const QString& table)
{
    return ofTable(relations(), table, [](const Relation& r) -> const QString& { return r.table; });
}

std::vector<const Relation*> relationsNaming(const QString& table)
{
    return ofTable(relations(), table, [](const Relation& r) -> const QString& { return r.names.table; });
}

std::optional<NamedTable> namedTableOf(const QString& table)
{
    for (const Relation& r : relations())
        if (r.names.table.compare(table, Qt::CaseInsensitive) == 0)
            return r.names;
    return std::nullopt;
}

bool appliesTo(const Relation& relation, const db::Columns& values)
{
    if (relation.kindColumn.isEmpty())
        return true;
    const db::Value* kind = columnValue(values, relation.kindColumn);
    const bool is = kind && kind->toText().trimmed().toUpper() == relation.kindValue;
    return is == relation.kindIs;
}

FirstAnswer holdNamedColumns(db::Database& db, const QString& table, db::Columns& values, QString* goneColumn)
{
    return holdNamedColumns(db, std::vector<RowToWrite>{{table, &values}}, goneColumn);
}

FirstAnswer holdNamedColumns(db::Database& db, const std::vector<RowToWrite>& rows, QString* goneColumn)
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
    std::stable_sort(named.begin(), named.end(), [](const Named& a, const Named& b) {
        return int(a.relation->names.kind) < int(b.relation->names.kind);
    });
    // Kinds in order; within a kind, every key of the rows at once, in code
    // order (a fraction's owner and tenant).
    for (std::size_t i = 0; i < named.size();) {
        const NamedTable& kind = named[i].relation->names;
        std::size_t j = i;
        std::vector<db::Value> keys;
        while (j < named.size() && named[j].relation->names.table == kind.table) {
            keys.push_back(keyOf(*columnValue(*named[j].values, named[j].relation->column)));
            ++j;
        }
        const std::vector<db::Value> gone = holdNamed(db, kind, keys);
        for (std::size_t k = i; k < j && !gone.empty(); ++k) {
            const Relation& r = *named[k].relation;
            const db::Value key = keyOf(*columnValue(*named[k].values, r.column));
            if (std::find(gone.begin(), gone.end(), key) == gone.end())
                continue;
            if (r.whenGone == Relation::WhenGone::Refused) {
                if (goneColumn)
                    *goneColumn = r.column;
                return FirstAnswer::missing(r.missingText);
            }
            for (auto& [c, v] : *named[k].values)
                if (c.compare(r.column, Qt::CaseInsensitive) == 0)
                    v = r.none;
        }
        i = j;
    }
    return {};
}

void holdNamingCondominiums(db::Database& db, const NamedTable& named, const db::Value& key)
{
    holdNaming(db, named, key, true);
}

void holdNamingRows(db::Database& db, const NamedTable& named, const db::Value& key)
{
    holdNaming(db, named, key, false);
}

int deletionReason(db::Database& db, const NamedTable& named, const db::Value& key)
{
    for (const Relation* r : relationsNaming(named.table))
        if (r->onDeletion == Relation::OnDeletion::Refused
            && db.queryOne(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?%4")
                               .arg(r->column, r->table, compared(r->column, key), kindCondition(*r))
                               + db.dialect().limit(1),
                           {keyOf(key)}))
            return r->reasonText;
    return 0;
}

Refusal deletionOfNamed(db::Database& db, const NamedTable& named, const db::Value& key)
{
    if (const int reason = deletionReason(db, named, key))
        return Refusal(reason);
    for (const Relation* r : relationsNaming(named.table))
        if (r->onDeletion == Relation::OnDeletion::Cleared)
            db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?%4")
                        .arg(r->table, r->column, compared(r->column, key), kindCondition(*r)),
                    {r->none, keyOf(key)});
    return {};
}

void carryKey(db::Database& db, const NamedTable& named, const db::Value& from, const db::Value& to)
{
    if (keyOf(from) == keyOf(to))
        return;
    for (const Relation* r : relationsNaming(named.table))
        db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?%4")
                    .arg(r->table, r->column, compared(r->column, from), kindCondition(*r)),
                {keyOf(to), keyOf(from)});
}

} // namespace lumiro::records
