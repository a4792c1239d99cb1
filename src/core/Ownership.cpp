#include "Ownership.h"

#include "core/TextIds.h"

#include <QStringList>

namespace lumiro::records {

namespace {

using Fate = OwnedRows::Fate;
using Why = NamingNothing::Why;

OwnedRows kept(const char* owner, const char* table, const char* column, int reason)
{
    return {.owner = QString::fromLatin1(owner),
            .table = QString::fromLatin1(table),
            .column = QString::fromLatin1(column),
            .fate = Fate::Refused,
            .reasonText = reason};
}

OwnedRows deleted(const char* owner, const char* table, const char* column)
{
    return {.owner = QString::fromLatin1(owner),
            .table = QString::fromLatin1(table),
            .column = QString::fromLatin1(column),
            .fate = Fate::Deleted};
}

OwnedRows cleared(const char* owner, const char* table, const char* column, db::Value none)
{
    return {.owner = QString::fromLatin1(owner),
            .table = QString::fromLatin1(table),
            .column = QString::fromLatin1(column),
            .fate = Fate::Cleared,
            .none = std::move(none)};
}

namespace FILE_LOCAL {
OwnedRows within(OwnedRows o, const char* scopeColumn, const char* via = "")
{
    o.scopeColumn = QString::fromLatin1(scopeColumn);
    o.scopeVia = QString::fromLatin1(via);
    return o;
}
} // namespace FILE_LOCAL

namespace FILE_LOCAL {
OwnedRows storingNone(OwnedRows o, db::Value none)
{
    o.none = std::move(none);
    return o;
}
} // namespace FILE_LOCAL

OwnedRows onlyWhere(OwnedRows o, const char* column, db::Value isNot)
{
    o.onlyColumn = QString::fromLatin1(column);
    o.onlyNot = std::move(isNot);
    return o;
}

namespace FILE_LOCAL {
std::vector<OwnedRows> declared()
{
    constexpr const char* condominium = "TCondominio";
    constexpr const char* zone = "TZona";
    constexpr const char* fraction = "TFraccao";
    constexpr const char* user = "TUtilizador";
    const db::Value noBudget(std::int64_t(0));
    return {
        // A condominium is deleted only when nothing refers to it any more:
        // its documents, structure, accounts, contacts, insurance and
        // assemblies, then the equipment and occurrences recorded for it
        // and the payers' debit authorisations in it, which would otherwise
        // name a condominium that is gone.
        kept(condominium, "TAssembleia", "CodCondominio", txt::ExistemAssembleiasAssociadasAEste),
        kept(condominium, "TAviso", "CodCondominio", txt::ExistemAvisosAssociadosAEsteCondominio),
        kept(condominium, "TContaCondom", "CodCondominio", txt::ExistemContasAssociadasAEsteCondominio),
        kept(condominium, "TContCond", "CodCondominio", txt::ExistemContactosAssociadosAEste),
        kept(condominium, "TCredito", "CodCondominio", txt::ExistemCreditosAssociadosAEsteCondominio),
        kept(condominium, "TDespesa", "CodCondominio", txt::ExistemDespesasOuReceitasExtraordinarias),
        kept(condominium, "TFraccao", "CodCondominio", txt::ExistemFraccoesAssociadasAEsteCondominio),
        kept(condominium, "TOrcamento", "CodCondominio", txt::ExistemOrcamentosAssociadosAEste),
        kept(condominium, "TPresenca", "CodCondominio", txt::ExistemPresencasDeAssembleiaAssociadasA),
        kept(condominium, "TProcessamento", "CodCondominio", txt::ExistemProcessamentosAssociadosAEste),
        kept(condominium, "TRecibo", "CodCondominio", txt::ExistemRecibosAssociadosAEsteCondominio),
        kept(condominium, "TSeguro", "CodCondominio", txt::ExistemSegurosAssociadosAEsteCondominio),
        kept(condominium, "TZona", "CodCondominio", txt::ExistemZonasAssociadasAEsteCondominio),
        storingNone(kept(condominium, "TEquipamento", "CodCondominio", txt::ExistemEquipamentosAssociadosAEste),
                    QStringLiteral("0")),
        kept(condominium, "TOcorrencia", "CodCondominio", txt::ExistemOcorrenciasAssociadasAEste),
        kept(condominium, "TAdcsPagadores", "CodCondominio", txt::ExistemAutorizacoesDeDebitoDirecto),
        // Its counters go with it; its agenda tasks stay, naming none
        // ("0"), as a task whose condominium is not found is stored.
        deleted(condominium, "TContador", "CodCondominio"),
        cleared(condominium, "TAgenda", "CodCondominio", QStringLiteral("0")),

        // A zone: kept while notices, fractions, document lines or the rows
        // of a budget name it, whatever their amounts add up to.
        kept(zone, "TAviso", "CodZona", txt::ExistemAvisosComEstaZonaAssociada),
        kept(zone, "TFraccao", "CodZona", txt::ExistemFraccoesComEstaZonaAssociada),
        kept(zone, "TLinhasDespesa", "CodZona", txt::ExistemDespesasOuReceitasComEsta_12246),
        onlyWhere(kept(zone, "TOrcFraccao", "CodZona", txt::ExistemOrcamentosComEstaZonaAssociada), "CodOrcamento",
                  noBudget),
        onlyWhere(kept(zone, "TOrcFraccaoFR", "CodZona", txt::ExistemOrcamentosComEstaZonaAssociada), "CodOrcamento",
                  noBudget),
        onlyWhere(kept(zone, "TOrcRubrica", "CodZona", txt::ExistemOrcamentosComEstaZonaAssociada), "CodOrcamento",
                  noBudget),
        onlyWhere(kept(zone, "TOrcZona", "CodZona", txt::ExistemOrcamentosComEstaZonaAssociada), "CodOrcamento",
                  noBudget),
        // What may still name it goes with it: insurance shares and rows
        // left by no budget. Its equipment stays, in no zone (0), as an
        // item stores a zone it does not find.
        deleted(zone, "TOrcFraccao", "CodZona"),
        deleted(zone, "TOrcFraccaoFR", "CodZona"),
        deleted(zone, "TOrcRubrica", "CodZona"),
        deleted(zone, "TOrcSegFrac", "CodZona"),
        deleted(zone, "TOrcZona", "CodZona"),
        cleared(zone, "TEquipamento", "CodZona", std::int64_t(0)),

        // A fraction, by its code within its condominium: kept while a
        // notice or a credit names it; its shares in the condominium's
        // budgets and policies and its assembly attendance go with it.
        within(kept(fraction, "TAviso", "CodFraccao", txt::ExistemAvisosComEstaFraccaoAssociada), "CodCondominio"),
        within(kept(fraction, "TCredito", "CodFraccao", txt::ExistemCreditosComEstaFraccaoAssociada), "CodCondominio"),
        within(deleted(fraction, "TOrcFraccao", "CodFraccao"), "CodOrcamento", "TOrcamento"),
        within(deleted(fraction, "TOrcFraccaoFR", "CodFraccao"), "CodOrcamento", "TOrcamento"),
        within(deleted(fraction, "TOrcSegFrac", "CodFraccao"), "CodCondominio"),
        within(deleted(fraction, "TPresenca", "CodFraccao"), "CodCondominio"),

        // A user's rights go with him, and follow his new code.
        deleted(user, "TAcessos", "CodUtilizador"),
    };
}
} // namespace FILE_LOCAL

// The rows of `o` that name the owner's row `key`: the WHERE and its values.
QString owning(const OwnedRows& o, const RowKey& key, db::Params& params)
{
    QString where = o.column + QStringLiteral(" = ?");
    params.push_back(key.value);
    if (!o.scopeColumn.isEmpty()) {
        where += o.scopeVia.isEmpty()
                     ? QStringLiteral(" AND %1 = ?").arg(o.scopeColumn)
                     : QStringLiteral(" AND %1 IN (SELECT %1 FROM %2 WHERE CodCondominio = ?)").arg(o.scopeColumn, o.scopeVia);
        params.push_back(key.scope);
    }
    if (!o.onlyColumn.isEmpty()) {
        where += QStringLiteral(" AND %1 <> ?").arg(o.onlyColumn);
        params.push_back(o.onlyNot);
    }
    return where;
}

NamingNothing nothing(const char* table, const char* column, Why why)
{
    return {QString::fromLatin1(table), QString::fromLatin1(column), why};
}

} // namespace

const std::vector<OwnedRows>& ownedRows()
{
    static const std::vector<OwnedRows> all = FILE_LOCAL::declared();
    return all;
}

std::vector<const OwnedRows*> ownedRowsOf(const QString& owner)
{
    std::vector<const OwnedRows*> out;
    for (const OwnedRows& o : ownedRows())
        if (o.owner.compare(owner, Qt::CaseInsensitive) == 0)
            out.push_back(&o);
    return out;
}

int ownedRefusal(db::Database& db, const QString& owner, const RowKey& key)
{
    for (const OwnedRows* o : ownedRowsOf(owner)) {
        if (o->fate != Fate::Refused)
            continue;
        db::Params params;
        const QString where = owning(*o, key, params);
        if (db.queryOne(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(o->column, o->table, where)
                            + db.dialect().limit(1),
                        params))
            return o->reasonText;
    }
    return 0;
}

void removeOwnedRows(db::Database& db, const QString& owner, const RowKey& key)
{
    for (const OwnedRows* o : ownedRowsOf(owner)) {
        db::Params params;
        if (o->fate == Fate::Deleted) {
            const QString where = owning(*o, key, params);
            db.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(o->table, where), params);
        } else if (o->fate == Fate::Cleared) {
            params.push_back(o->none);
            const QString where = owning(*o, key, params);
            db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(o->table, o->column, where), params);
        }
    }
}

void carryOwnedKey(db::Database& db, const QString& owner, const db::Value& from, const db::Value& to)
{
    if (from == to)
        return;
    for (const OwnedRows* o : ownedRowsOf(owner)) {
        if (o->fate == Fate::Deleted)
            db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(o->table, o->column), {to});
        db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(o->table, o->column), {to, from});
    }
}

const std::vector<NamingNothing>& columnsNamingNothing()
{
    static const std::vector<NamingNothing> all{
        // The letter text last chosen, kept as written: nothing reads it
        // back, so a text deleted since leaves nothing wrong.
        nothing("TSetup", "CodTexto", Why::NoRow),
        // The short code of a rights key, not read; and the key itself, of
        // the fixed key table.
        nothing("TOpcao", "Cod_Opcao", Why::ReferenceData),
        nothing("TAcessos", "Menu", Why::ReferenceData),
        // A bank's code in the reference lists.
        nothing("TBancos", "Codigo", Why::ReferenceData),
        // The builder of older versions, always written 0 (builders became
        // contacts); the condominium's creditor identification in the
        // direct-debit system, typed.
        nothing("TCondominio", "CodConstrutor", Why::NoRow),
        nothing("TCondominio", "IDCredor", Why::NoRow),
        // A fraction's code within its condominium.
        nothing("TFraccao", "CodFraccao", Why::OwnKey),
        // The rows of a budget, and a fraction's share of a heading line of
        // it (the line's own heading keeps that heading).
        nothing("TOrcZona", "CodOrcamento", Why::PartOfDocument),
        nothing("TOrcRubrica", "CodOrcamento", Why::PartOfDocument),
        nothing("TOrcFraccao", "CodOrcamento", Why::PartOfDocument),
        nothing("TOrcFraccao", "CodRubrica", Why::PartOfDocument),
        nothing("TOrcFraccaoFR", "CodOrcamento", Why::PartOfDocument),
        // A policy's updates and the fractions' shares of them.
        nothing("TActSeguro", "CodSeguro", Why::PartOfDocument),
        nothing("TOrcSegFrac", "CodActSeguro", Why::PartOfDocument),
        nothing("TOrcSegFrac", "CodSeguro", Why::PartOfDocument),
        // The notices and documents a charge run made, deleted with it.
        nothing("TAviso", "CodProc", Why::PartOfDocument),
        nothing("TDespesa", "CodProc", Why::PartOfDocument),
        // A receipt's lines and the notice or credit each settles; a
        // credit's receipt, by its number within the condominium.
        nothing("TLinhasRecibo", "CodRecibo", Why::PartOfDocument),
        nothing("TLinhasRecibo", "CodDoc", Why::PartOfDocument),
        nothing("TCredito", "NRecibo", Why::Number),
        // An expense or revenue document's lines, its sub-heading of older
        // versions (always 0) and the bank movement its payment posted.
        nothing("TLinhasDespesa", "CodDespesa", Why::PartOfDocument),
        nothing("TDespesa", "CodSubRubrica", Why::NoRow),
        nothing("TDespesa", "NidMovimento", Why::PartOfDocument),
        // An assembly's attendance.
        nothing("TPresenca", "CodAssembleia", Why::PartOfDocument),
        // The links of a bank movement to the documents it posted.
        nothing("contas.TMovimentosDocumentos", "NIDMovimento", Why::PartOfDocument),
        nothing("contas.TMovimentosDocumentos", "NidDocumento", Why::PartOfDocument),
        // Who created and who last changed a document.
        nothing("TAviso", "CriadoPor", Why::AuditCode),
        nothing("TAviso", "AlteradoPor", Why::AuditCode),
        nothing("TRecibo", "CriadoPor", Why::AuditCode),
        nothing("TRecibo", "AlteradoPor", Why::AuditCode),
        nothing("TCredito", "CriadoPor", Why::AuditCode),
        nothing("TCredito", "AlteradoPor", Why::AuditCode),
        nothing("TDespesa", "CriadoPor", Why::AuditCode),
        nothing("TDespesa", "AlteradoPor", Why::AuditCode),
    };
    return all;
}

} // namespace lumiro::records
