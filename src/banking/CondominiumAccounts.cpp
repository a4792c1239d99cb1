#include "CondominiumAccounts.h"

#include "banking/Accounts.h"

#include "banking/Ledger.h"
#include "banking/Movements.h"
#include "core/Rights.h"
#include "core/TextCompare.h"
#include "core/TextIds.h"

#include <algorithm>

namespace lumiro::banking {

namespace {

// A payer's payment form "3": direct debit.
const QString kDebitoDirecto = QStringLiteral("3");

QString columnText(const LinkedAccount& r, LinkedColumn c)
{
    switch (c) {
    case LinkedColumn::Banco: return r.banco;
    case LinkedColumn::Conta: return r.conta;
    case LinkedColumn::Telefones: return r.telefones;
    case LinkedColumn::Tipo: return r.tipo;
    case LinkedColumn::Principal: return r.principal ? QStringLiteral("X") : QString();
    case LinkedColumn::CodConta: return QString::number(r.codConta);
    case LinkedColumn::CodContaCondom: return QString::number(r.codContaCondom);
    case LinkedColumn::Saldo: break;
    }
    return {};
}

} // namespace

std::vector<LinkedAccount> CondominiumAccounts::linked(db::Database& db, const QString& codCondominio)
{
    std::vector<LinkedAccount> rows;
    db.forEach(QStringLiteral("SELECT l.CodContaCondom, l.CodConta, l.ContaPrincipal, c.CodConta AS Existe, "
                              "c.Banco, c.Conta, c.Telefones, t.Nome AS Tipo FROM TContaCondom l "
                              "LEFT JOIN contas.TConta c ON c.CodConta = l.CodConta "
                              "LEFT JOIN contas.TTipoConta t ON t.CodTipoConta = c.CodTipoConta "
                              "WHERE l.CodCondominio = ? ORDER BY l.CodContaCondom"),
               {codCondominio.trimmed()}, [&rows](const db::Row& r) {
                   LinkedAccount a;
                   a.codConta = r.integer(u"CodConta");
                   a.codContaCondom = r.integer(u"CodContaCondom");
                   a.found = !r.isNull(u"Existe");
                   if (a.found) {
                       a.banco = r.text(u"Banco");
                       a.conta = r.text(u"Conta");
                       a.telefones = r.text(u"Telefones");
                       a.tipo = r.text(u"Tipo");
                       a.principal = r.boolean(u"ContaPrincipal");
                   }
                   rows.push_back(std::move(a));
                   return true;
               });
    for (LinkedAccount& a : rows)
        if (a.found)
            a.saldo = Ledger::saldoConta(db, a.codConta);
    return rows;
}

void CondominiumAccounts::sort(std::vector<LinkedAccount>& rows, LinkedColumn column)
{
    std::stable_sort(rows.begin(), rows.end(), [column](const LinkedAccount& a, const LinkedAccount& b) {
        if (column == LinkedColumn::Saldo)
            return a.saldo < b.saldo;
        return text::compare(columnText(a, column), columnText(b, column)) < 0;
    });
}

QStringList CondominiumAccounts::gridRow(const LinkedAccount& r)
{
    if (!r.found)
        return {QString::number(r.codConta), {}, {}, {}, {}, {}, {}, QString::number(r.codContaCondom)};
    return {QString::number(r.codConta), r.banco, r.conta, r.telefones, r.tipo, Movements::amountText(r.saldo),
            columnText(r, LinkedColumn::Principal), QString::number(r.codContaCondom)};
}

LinkOutcome CondominiumAccounts::marcaPrincipal(Session& session, const QString& codCondominio,
                                                std::int64_t codContaCondom)
{
    if (const records::Refusal r = rights::refusalWithout(session, Accounts::rightsKey(), rights::Right::Alterar))
        return {r.textId};
    db::Database& db = session.db();
    db::Transaction tx(db);
    db.exec(QStringLiteral("UPDATE TContaCondom SET ContaPrincipal = CASE WHEN CodContaCondom = ? THEN 1 ELSE 0 END "
                           "WHERE CodCondominio = ?"),
            {codContaCondom, codCondominio.trimmed()});
    tx.commit();
    return {};
}

LinkOutcome CondominiumAccounts::liga(Session& session, const QString& codCondominio, std::int64_t codConta)
{
    if (const records::Refusal r = rights::refusalWithout(session, Accounts::rightsKey(), rights::Right::Inserir))
        return {r.textId};
    db::Database& db = session.db();
    const QString code = codCondominio.trimmed();
    db::Transaction tx(db);
    if (!Accounts::exists(db, codConta))
        return {txt::ContaInexistente};
    if (!db.scalar(QStringLiteral("SELECT CodContaCondom FROM TContaCondom WHERE CodCondominio = ? AND CodConta = ?"),
                   {code, codConta})
             .isNull())
        return {txt::ContaJaExistenteNoCondominio};
    db.exec(QStringLiteral("INSERT INTO TContaCondom (CodCondominio, CodConta, ContaPrincipal) VALUES (?, ?, 0)"),
            {code, codConta});
    Ledger::defineContaPrincipal(db, code);
    tx.commit();
    return {};
}

LinkOutcome CondominiumAccounts::desliga(Session& session, const QString& codCondominio, std::int64_t codConta)
{
    if (const records::Refusal r = rights::refusalWithout(session, Accounts::rightsKey(), rights::Right::Eliminar))
        return {r.textId};
    db::Database& db = session.db();
    const QString code = codCondominio.trimmed();
    db::Transaction tx(db);
    const std::int64_t removed = db.exec(
        QStringLiteral("DELETE FROM TContaCondom WHERE CodCondominio = ? AND CodConta = ?"), {code, codConta});
    Ledger::defineContaPrincipal(db, code);
    tx.commit();
    if (removed == 0)
        return {txt::ContaInexistente};
    return {};
}

std::vector<Authorisation> CondominiumAccounts::autorizacoes(db::Database& db, const QString& codCondominio)
{
    std::vector<Authorisation> out;
    // The authorisation of this condominium joins in its ON clause: an owner
    // without one is listed too.
    db.forEach(QStringLiteral("SELECT DISTINCT p.CodPagador, p.Nome, p.NIB, a.NumeroADC, a.EstadoADC "
                              "FROM TPagador p "
                              "INNER JOIN TFraccao f ON f.CodProprietario = p.CodPagador "
                              "LEFT JOIN TAdcsPagadores a ON a.IdEntidade = p.CodPagador "
                              "AND a.CodCondominio = f.CodCondominio "
                              "WHERE f.CodCondominio = ? AND p.Referencia = ? "
                              "AND p.NIB IS NOT NULL AND TRIM(p.NIB) <> '' "
                              "ORDER BY p.Nome, p.CodPagador"),
               {codCondominio.trimmed(), kDebitoDirecto}, [&out](const db::Row& r) {
                   const auto [text, tip] = estadoADC(r.text(u"EstadoADC"));
                   out.push_back({r.integer(u"CodPagador"), r.text(u"Nome"), r.text(u"NIB"), r.text(u"NumeroADC"),
                                  text, tip});
                   return true;
               });
    return out;
}

std::pair<int, int> CondominiumAccounts::estadoADC(const QString& estado)
{
    const QString e = estado.trimmed();
    if (e == QLatin1String("1"))
        return {txt::Activa, txt::AADCParaEsteCondominoEsta};
    if (e == QLatin1String("2"))
        return {txt::EmEspera, txt::AADCParaEsteCondominoFoi_10028};
    if (e == QLatin1String("3"))
        return {txt::Cancelada_10356, txt::AADCParaEsteCondominoFoi_10027};
    return {txt::NaoCriada, txt::AADCParaEsteCondominoAinda};
}

} // namespace lumiro::banking
