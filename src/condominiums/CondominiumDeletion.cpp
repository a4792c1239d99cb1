#include "CondominiumDeletion.h"

#include "condominiums/CondominiumRecord.h"
#include "core/TextIds.h"

namespace lumiro::condominiums {

namespace {

struct Dependants {
    const char* table;
    int textId;
};

// Text ids: 10932 assemblies, 10933 notices, 10941 accounts, 10940 contacts,
// 10943 credits, 10948 expenses and revenues, 10949 fractions, 10955
// budgets, 10960 attendances, 10961 charge runs, 10965 receipts, 10970
// insurance, 10973 zones.
constexpr Dependants kChecks[] = {
    {"TAssembleia", txt::ExistemAssembleiasAssociadasAEste},
    {"TAviso", txt::ExistemAvisosAssociadosAEsteCondominio},
    {"TContaCondom", txt::ExistemContasAssociadasAEsteCondominio},
    {"TContCond", txt::ExistemContactosAssociadosAEste},
    {"TCredito", txt::ExistemCreditosAssociadosAEsteCondominio},
    {"TDespesa", txt::ExistemDespesasOuReceitasExtraordinarias},
    {"TFraccao", txt::ExistemFraccoesAssociadasAEsteCondominio},
    {"TOrcamento", txt::ExistemOrcamentosAssociadosAEste},
    {"TPresenca", txt::ExistemPresencasDeAssembleiaAssociadasA},
    {"TProcessamento", txt::ExistemProcessamentosAssociadosAEste},
    {"TRecibo", txt::ExistemRecibosAssociadosAEsteCondominio},
    {"TSeguro", txt::ExistemSegurosAssociadosAEsteCondominio},
    {"TZona", txt::ExistemZonasAssociadasAEsteCondominio},
};

} // namespace

int CondominiumDeletion::refusal(db::Database& db, const QString& code)
{
    for (const Dependants& d : kChecks) {
        const QString sql = QStringLiteral("SELECT CodCondominio FROM %1 WHERE CodCondominio = ?")
                                .arg(QString::fromLatin1(d.table))
                            + db.dialect().limit(1);
        if (db.queryOne(sql, {code.trimmed()}))
            return d.textId;
    }
    return 0;
}

records::Result CondominiumDeletion::remove(Session& session, const QString& codeIn)
{
    const QString code = codeIn.trimmed();
    const records::Result r = records::removeRow(
        session, CondominiumRecord::rowTable(), code,
        {.check = [&](db::Database& db) { return records::Refusal(refusal(db, code)); },
         .before =
             [&](db::Database& db) {
                 db.exec(QStringLiteral("DELETE FROM TContador WHERE CodCondominio = ?"), {code});
                 // Agenda tasks of the condominium stay, naming none ("0"),
                 // as a task whose condominium is not found is stored; a
                 // task saved meanwhile holds the row, so this waits for it.
                 db.exec(QStringLiteral("UPDATE TAgenda SET CodCondominio = '0' WHERE CodCondominio = ?"), {code});
             }});
    return r.isDone() ? records::Result::done() : r;
}

} // namespace lumiro::condominiums
