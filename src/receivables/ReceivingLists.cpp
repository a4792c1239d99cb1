/*
 * Builds the receiving window's lists of open notices and usable credits from the database.
 * verSeleccao picks the notice filter from the mode, appends it to one shared select that joins
 * only active condominiums, and runs it in due-date order, recording each condominium once as rows
 * arrive. It then runs the credit query only when both a payer and a condominium are chosen.
 * notice turns one joined row into an AvisoAberto, and the two totals sum the lists already held.
 */
#include "ReceivingLists.h"

#include "core/EstadoCondominio.h"
#include "core/TextIds.h"

namespace lumiro::receivables {

namespace {

// The active state is the first parameter. Each filter appended later brings its own placeholders,
// so params must be pushed in the same order as the SQL text grows.
const QString kNoticeSelect = QStringLiteral(
    "SELECT a.CodAviso, a.CodCondominio, a.CodFraccao, f.Nome AS NomeFraccao, a.NAviso, p.Descricao AS Processamento, "
    "a.CodPagador, g.Nome AS NomePagador, a.DtEmissao, a.DtVencimento, a.Debito FROM TAviso a "
    "INNER JOIN TCondominio c ON c.CodCondominio = a.CodCondominio AND c.Estado = ? "
    "LEFT JOIN TFraccao f ON f.CodCondominio = a.CodCondominio AND f.CodFraccao = a.CodFraccao "
    "LEFT JOIN TProcessamento p ON p.CodProcessamento = a.CodProc "
    "LEFT JOIN TPagador g ON g.CodPagador = a.CodPagador "
    "WHERE a.Debito <> 0");

// The CASE ranks notices without a due date as 0, ahead of dated ones at 1. CodAviso breaks ties,
// so notices with equal dates keep the same order between runs.
const QString kNoticeOrder =
    QStringLiteral(" ORDER BY CASE WHEN a.DtVencimento IS NULL THEN 0 ELSE 1 END, a.DtVencimento, a.CodAviso");

// The parameters are the state, the condominium and the payer, in that order. The inner join on
// TPagador drops credits whose payer row is gone.
const QString kCreditSelect = QStringLiteral(
    "SELECT k.CodCredito, k.CodCondominio, c.Nome AS NomeCondominio, k.NCredito, g.Nome AS NomePagador, k.Credito "
    "FROM TCredito k INNER JOIN TCondominio c ON c.CodCondominio = k.CodCondominio AND c.Estado = ? "
    "INNER JOIN TPagador g ON g.CodPagador = k.CodPagador "
    "WHERE k.Credito <> 0 AND k.CodCondominio = ? AND k.CodPagador = ? ORDER BY k.CodCondominio, k.CodCredito");

AvisoAberto notice(const db::Row& r)
{
    AvisoAberto a;
    a.codAviso = r.integer(u"CodAviso");
    a.condominio = r.text(u"CodCondominio");
    a.codFraccao = r.text(u"CodFraccao");
    // The left join leaves NomeFraccao empty when the fraction row is missing, so a code such as "
    // 1A" still shows, as "  1A - ".
    a.fraccao = a.codFraccao + QStringLiteral(" - ") + r.text(u"NomeFraccao");
    a.nAviso = r.integer(u"NAviso");
    a.processamento = r.text(u"Processamento");
    a.codPagador = r.integer(u"CodPagador");
    a.entidade = r.text(u"NomePagador");
    a.dtEmissao = r.date(u"DtEmissao");
    a.dtVencimento = r.date(u"DtVencimento");
    a.debito = r.money(u"Debito");
    return a;
}

} // namespace

// Starts from a default Money and adds every listed debit, so an empty list gives that default.
Money ListasRecebimento::totalDebitos() const
{
    Money sum;
    for (const AvisoAberto& a : avisos)
        sum += a.debito;
    return sum;
}

Money ListasRecebimento::totalCreditos() const
{
    Money sum;
    for (const CreditoAberto& c : creditos)
        sum += c.credito;
    return sum;
}

ListasRecebimento verSeleccao(db::Database& db, const EscolhaRecebimento& escolha)
{
    ListasRecebimento out;
    const QString activo = estados::code(EstadoCondominio::Activo);
    const QString condominio = escolha.condominio.trimmed();
    QString sql = kNoticeSelect;
    db::Params params{activo};
    if (escolha.modo == ModoRecebimento::PorFraccao) {
        // The check trims, but the fraction code is bound as given, so its padding must match the
        // stored code.
        if (condominio.isEmpty() || escolha.fraccao.trimmed().isEmpty()) {
            // Returns the warning id with both lists empty, before any query runs.
            out.aviso = txt::CondominioEFraccaoSaoCamposDe;
            return out;
        }
        sql += QStringLiteral(" AND a.CodCondominio = ? AND a.CodFraccao = ?");
        params.push_back(condominio);
        params.push_back(escolha.fraccao);
        if (escolha.pagador) {
            sql += QStringLiteral(" AND a.CodPagador = ?");
            params.push_back(escolha.pagador->codPagador);
        }
    } else {
        if (!escolha.pagador) {
            out.aviso = txt::CondominoEDePreenchimentoObrigatorio;
            return out;
        }
        // A notice counts per payer only when it names a fraction: both NULL and '' are excluded.
        sql += QStringLiteral(" AND a.CodPagador = ? AND a.CodFraccao IS NOT NULL AND a.CodFraccao <> ''");
        params.push_back(escolha.pagador->codPagador);
        if (!condominio.isEmpty()) {
            sql += QStringLiteral(" AND a.CodCondominio = ?");
            params.push_back(condominio);
        }
    }
    // Case-folding makes "ab" and "AB" count once, while condominiosListados keeps the spelling of
    // the first row met.
    QStringList seen; // folded, for the comparison without regard to case
    db.forEach(sql + kNoticeOrder, params, [&](const db::Row& r) {
        out.avisos.push_back(notice(r));
        const QString code = out.avisos.back().condominio;
        if (!seen.contains(code.toCaseFolded())) {
            seen << code.toCaseFolded();
            out.condominiosListados << code;
        }
        return true;
    });

    // Credits only for a payer chosen in a condominium chosen.
    if (!escolha.pagador || condominio.isEmpty())
        return out;
    // Per fraction the condominium is always set by now, so credits appear as soon as a payer is
    // chosen; per payer they appear once a condominium is also chosen.
    db.forEach(kCreditSelect, {activo, condominio, escolha.pagador->codPagador}, [&](const db::Row& r) {
        CreditoAberto c;
        c.codCredito = r.integer(u"CodCredito");
        c.codCondominio = r.text(u"CodCondominio");
        c.condominio = c.codCondominio + QStringLiteral(" - ") + r.text(u"NomeCondominio");
        c.nCredito = r.integer(u"NCredito");
        c.entidade = r.text(u"NomePagador");
        c.credito = r.money(u"Credito");
        out.creditos.push_back(c);
        return true;
    });
    return out;
}

} // namespace lumiro::receivables
