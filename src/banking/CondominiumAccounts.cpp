/*
 * Reads a condominium's account links from TContaCondom, joined to the accounts and their types,
 * adds each existing account's balance, and turns the rows into sortable grid rows. Link writes go
 * through the records helpers, which use a shared description of the link table. Linking,
 * unlinking and marking the principal account each hold the condominium's row first. After linking
 * or unlinking, the ledger's principal-account rule runs again. The owners' direct-debit
 * authorisations are read with each stored state mapped to a caption and tooltip pair.
 */
#include "CondominiumAccounts.h"

#include "banking/Accounts.h"

#include "banking/Ledger.h"
#include "banking/Movements.h"
#include "core/HeldRows.h"
#include "core/RecordWriter.h"
#include "core/TextCompare.h"
#include "core/TextIds.h"

#include <algorithm>

namespace lumiro::banking {

namespace {

// A payer's payment form "3": direct debit.
const QString kDebitoDirecto = QStringLiteral("3");

// A link of an account to a condominium, named within its condominium.
const records::RowTable& linkRow()
{
    // Built once, on the first call: links are keyed by CodContaCondom and scoped to
    // CodCondominio, so marcaPrincipal names a link by its own code within one condominium.
    static const records::RowTable table{.rightsKey = Accounts::rightsKey(),
                                         .table = QStringLiteral("TContaCondom"),
                                         .keyColumn = QStringLiteral("CodContaCondom"),
                                         .missingText = txt::ContaInexistente,
                                         .scopeColumn = QStringLiteral("CodCondominio")};
    return table;
}

// One principal account per condominium, its row held by every writer of
// the links.
const records::ActiveGroup kPrincipal{QStringLiteral("ContaPrincipal"), QStringLiteral("CodCondominio"),
                                      QStringLiteral("TCondominio"), QStringLiteral("CodCondominio")};

// A done result becomes 0 and any other result becomes its refusal's text id, so
// LinkOutcome::done() is the only test callers need.
LinkOutcome linkOutcomeOf(const records::Result& r)
{
    return {r.isDone() ? 0 : r.refusal.textId};
}

// The text a column sorts by. Saldo yields an empty string here because sort compares balances as
// amounts before it reaches this function.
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
    // The LEFT JOINs keep a link whose account was deleted. The account's own CodConta, read as
    // Existe, is then null, and that is what sets found to false.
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
                       // The principal mark is read only for an existing account, so a link to a
                       // gone account shows no mark even if one is stored.
                       a.principal = r.boolean(u"ContaPrincipal");
                   }
                   rows.push_back(std::move(a));
                   return true;
               });
    // Balances are read after the row loop has finished, with one query per existing account. A
    // gone account keeps its default balance.
    for (LinkedAccount& a : rows)
        if (a.found)
            a.saldo = Ledger::saldoConta(db, a.codConta);
    return rows;
}

void CondominiumAccounts::sort(std::vector<LinkedAccount>& rows, LinkedColumn column)
{
    // A stable sort keeps tied rows in the order linked produced them, which is link-code order.
    std::stable_sort(rows.begin(), rows.end(), [column](const LinkedAccount& a, const LinkedAccount& b) {
        if (column == LinkedColumn::Saldo)
            return a.saldo < b.saldo;
        return text::compare(columnText(a, column), columnText(b, column)) < 0;
    });
}

QStringList CondominiumAccounts::gridRow(const LinkedAccount& r)
{
    // A gone account's row keeps only the account and link codes. Its six middle cells, balance
    // and mark included, are left empty.
    if (!r.found)
        return {QString::number(r.codConta), {}, {}, {}, {}, {}, {}, QString::number(r.codContaCondom)};
    return {QString::number(r.codConta), r.banco, r.conta, r.telefones, r.tipo, Movements::amountText(r.saldo),
            columnText(r, LinkedColumn::Principal), QString::number(r.codContaCondom)};
}

LinkOutcome CondominiumAccounts::marcaPrincipal(Session& session, const QString& codCondominio,
                                                std::int64_t codContaCondom)
{
    // The condominium's row is held first, then the link: a link removed by
    // another workstation meanwhile is refused, never reported done.
    return linkOutcomeOf(records::setActive(session, linkRow(), kPrincipal, {codContaCondom, codCondominio.trimmed()}, true));
}

LinkOutcome CondominiumAccounts::liga(Session& session, const QString& codCondominio, std::int64_t codConta)
{
    // Trimmed once. The lambdas below capture it by reference, which holds because writeRow runs
    // them before liga returns.
    const QString code = codCondominio.trimmed();
    // The new link is inserted unmarked, and the after step then calls defineContaPrincipal, which
    // marks a condominium's link only when it is the single one. For example, the first account
    // linked gets the mark; a second leaves both as they are.
    return linkOutcomeOf(records::writeRow(
        session, linkRow(), records::Mode::Insert, {0, code},
        [codConta] {
            return db::Columns{{QStringLiteral("CodConta"), codConta}, {QStringLiteral("ContaPrincipal"), false}};
        },
        {// The condominium's row: two workstations linking accounts to it
         // take turns. The writer holds the account for its key
         // (core/Relations.h), so that it cannot be deleted meanwhile; one
         // deleted since it was chosen is refused as gone.
         .first = [&](db::Database& db) { return records::holdCondominiumFirst(db, code); },
         .check =
             [&](db::Database& db) {
                 // A null scalar means this account has no link in this condominium yet. Any
                 // existing link refuses the insert as a duplicate.
                 return db.scalar(QStringLiteral("SELECT CodContaCondom FROM TContaCondom WHERE CodCondominio = ? "
                                                 "AND CodConta = ?"),
                                  {code, codConta})
                                .isNull()
                            ? records::Refusal()
                            : records::Refusal(txt::ContaJaExistenteNoCondominio);
             },
         .after = [&code](db::Database& db, const db::Value&) { Ledger::defineContaPrincipal(db, code); }}));
}

LinkOutcome CondominiumAccounts::desliga(Session& session, const QString& codCondominio, std::int64_t codConta)
{
    // Keyed by CodConta rather than the link code, so the link removed is the one naming this
    // account within the trimmed condominium.
    static const records::RowTable byAccount{.rightsKey = Accounts::rightsKey(),
                                             .table = QStringLiteral("TContaCondom"),
                                             .keyColumn = QStringLiteral("CodConta"),
                                             .missingText = txt::ContaInexistente,
                                             .scopeColumn = QStringLiteral("CodCondominio")};
    const QString code = codCondominio.trimmed();
    // After removal, defineContaPrincipal marks the remaining link if exactly one is left. For
    // example, removing one of two links marks the other, even when it was not the principal.
    return linkOutcomeOf(records::removeRow(
        session, byAccount, {codConta, code},
        {.first = [&](db::Database& db) { return records::holdCondominiumFirst(db, code); },
         .after = [&code](db::Database& db) { Ledger::defineContaPrincipal(db, code); }}));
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
                   // An owner of several fractions would repeat without the DISTINCT above. A
                   // state other than "1", "2" or "3" maps to "Não criada".
                   const auto [text, tip] = estadoADC(r.text(u"EstadoADC"));
                   out.push_back({r.integer(u"CodPagador"), r.text(u"Nome"), r.text(u"NIB"), r.text(u"NumeroADC"),
                                  text, tip});
                   return true;
               });
    return out;
}

std::pair<int, int> CondominiumAccounts::estadoADC(const QString& estado)
{
    // Only the trimmed exact texts "1", "2" and "3" are recognised, so " 2 " gives "Em espera" and
    // anything else, blank included, gives "Não criada".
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
