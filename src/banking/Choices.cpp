/*
 * Fills the banking windows' choice lists with keyed entries for accounts, headings and account
 * types, plus the active condominiums. Each keyed list goes through keyed, which runs one query
 * and turns every row into a KeyedChoice; account rows get the "Banco - Conta" text. The movement
 * lists put a condominium's own accounts before the general-use ones. The single-condominium
 * overload also finds the position of its main account.
 */
#include "Choices.h"

#include "core/EstadoCondominio.h"

namespace lumiro::banking {

namespace {

std::vector<KeyedChoice> keyed(db::Database& db, const QString& sql, const db::Params& params,
                               const std::function<KeyedChoice(const db::Row&)>& make)
{
    std::vector<KeyedChoice> out;
    // Rows are appended in query order, and returning true on each lets every row be read.
    db.forEach(sql, params, [&](const db::Row& r) {
        out.push_back(make(r));
        return true;
    });
    return out;
}

KeyedChoice account(const db::Row& r)
{
    // The key is CodConta and the text comes from accountText, so banco "X" and conta "123" give
    // "X - 123".
    return {r.integer(u"CodConta"), Choices::accountText(r.text(u"Banco"), r.text(u"Conta"))};
}

} // namespace

std::vector<CondominiumChoice> Choices::condominiosActivos(db::Database& db)
{
    std::vector<CondominiumChoice> out;
    for (const estados::ActiveCondominium& c : estados::activeCondominiums(db))
        out.push_back({c.codigo, c.item()});
    return out;
}

std::vector<KeyedChoice> Choices::contas(db::Database& db)
{
    return keyed(db, QStringLiteral("SELECT CodConta, Banco, Conta FROM contas.TConta ORDER BY Banco, Conta, CodConta"),
                 {}, account);
}

std::vector<KeyedChoice> Choices::contasDoCondominio(db::Database& db, const QString& codCondominio)
{
    // Ordered by account code, unlike contas. An account linked twice to the condominium appears
    // twice, once per link row.
    return keyed(db,
                 QStringLiteral("SELECT c.CodConta, c.Banco, c.Conta FROM TContaCondom l "
                                "INNER JOIN contas.TConta c ON c.CodConta = l.CodConta "
                                "WHERE l.CodCondominio = ? ORDER BY l.CodConta, l.CodContaCondom"),
                 {codCondominio.trimmed()}, account);
}

std::vector<KeyedChoice> Choices::contasDosCondominios(db::Database& db, const QStringList& codigos)
{
    // No codes means no filter, so every account is listed.
    if (codigos.isEmpty())
        return contas(db);
    QStringList marks;
    db::Params params;
    // One placeholder per code, so two codes give "IN (?, ?)", and the codes are bound as
    // parameters rather than spliced into the SQL.
    for (const QString& c : codigos) {
        marks << QStringLiteral("?");
        params.push_back(c.trimmed());
    }
    // The IN subquery lists an account linked to several of the condominiums only once.
    return keyed(db,
                 QStringLiteral("SELECT c.CodConta, c.Banco, c.Conta FROM contas.TConta c WHERE c.CodConta IN "
                                "(SELECT l.CodConta FROM TContaCondom l WHERE l.CodCondominio IN (%1)) "
                                "ORDER BY c.CodConta")
                     .arg(marks.join(QStringLiteral(", "))),
                 params, account);
}

std::vector<KeyedChoice> Choices::contasParaMovimento(db::Database& db, const QStringList& codigos)
{
    std::vector<KeyedChoice> out;
    // With no codes, only the general-use accounts are returned.
    if (!codigos.isEmpty()) {
        QStringList marks;
        db::Params params;
        for (const QString& c : codigos) {
            marks << QStringLiteral("?");
            params.push_back(c.trimmed());
        }
        // Bound last, to match the placeholder that follows the IN list.
        params.push_back(kTipoContaUsoGeral);
        // General-use accounts are excluded here and appended afterwards, so each comes once and
        // last. Accounts with no type are kept by the IS NULL test.
        out = keyed(db,
                    QStringLiteral("SELECT c.CodConta, c.Banco, c.Conta FROM contas.TConta c WHERE c.CodConta IN "
                                   "(SELECT l.CodConta FROM TContaCondom l WHERE l.CodCondominio IN (%1)) "
                                   "AND (c.CodTipoConta IS NULL OR c.CodTipoConta <> ?) ORDER BY c.CodConta")
                        .arg(marks.join(QStringLiteral(", "))),
                    params, account);
    }
    const std::vector<KeyedChoice> gerais =
        keyed(db,
              QStringLiteral("SELECT CodConta, Banco, Conta FROM contas.TConta WHERE CodTipoConta = ? "
                             "ORDER BY Banco, Conta, CodConta"),
              {kTipoContaUsoGeral}, account);
    out.insert(out.end(), gerais.begin(), gerais.end());
    return out;
}

Choices::ContasDoMovimento Choices::contasParaMovimento(db::Database& db, const QString& codCondominio)
{
    ContasDoMovimento out;
    out.contas = contasParaMovimento(db, QStringList{codCondominio});
    const db::Value principal =
        db.scalar(QStringLiteral("SELECT CodConta FROM TContaCondom WHERE CodCondominio = ? AND ContaPrincipal = 1 "
                                 "ORDER BY CodConta, CodContaCondom"),
                  {codCondominio.trimmed()});
    // Without a main account, principal keeps its default.
    if (principal.isNull())
        return out;
    // A main account missing from contas, such as a general-use one, leaves principal at its
    // default.
    for (std::size_t i = 0; i < out.contas.size(); ++i)
        if (out.contas[i].key == principal.toInt()) {
            out.principal = i;
            break;
        }
    return out;
}

std::vector<KeyedChoice> Choices::rubricas(db::Database& db)
{
    return keyed(db, QStringLiteral("SELECT CodRubrica, Nome FROM TRubrica ORDER BY Nome, CodRubrica"), {},
                 [](const db::Row& r) { return KeyedChoice{r.integer(u"CodRubrica"), r.text(u"Nome")}; });
}

std::optional<std::int64_t> Choices::rubricaDeNome(db::Database& db, const QString& nome)
{
    // A blank or whitespace-only name never matches.
    if (nome.trimmed().isEmpty())
        return std::nullopt;
    // When several headings share the name, ordering by code puts the lowest code first.
    const db::Value code = db.scalar(
        QStringLiteral("SELECT CodRubrica FROM TRubrica WHERE Nome = ? ORDER BY CodRubrica"), {nome.trimmed()});
    if (code.isNull())
        return std::nullopt;
    return code.toInt();
}

std::vector<KeyedChoice> Choices::tiposConta(db::Database& db)
{
    return keyed(db, QStringLiteral("SELECT CodTipoConta, Nome FROM contas.TTipoConta ORDER BY Nome, CodTipoConta"),
                 {}, [](const db::Row& r) { return KeyedChoice{r.integer(u"CodTipoConta"), r.text(u"Nome")}; });
}

QString Choices::condominioDaConta(db::Database& db, std::int64_t codConta, std::int64_t codTipoConta)
{
    // General-use accounts give an empty name without a query.
    if (codTipoConta == kTipoContaUsoGeral)
        return {};
    // For an account linked to several condominiums, the name comes from the link with the lowest
    // CodContaCondom.
    return db
        .scalar(QStringLiteral("SELECT c.Nome FROM TContaCondom l "
                               "INNER JOIN TCondominio c ON c.CodCondominio = l.CodCondominio "
                               "WHERE l.CodConta = ? ORDER BY l.CodContaCondom"),
                {codConta})
        .toText();
}

QString Choices::accountText(const QString& banco, const QString& conta)
{
    return banco + QStringLiteral(" - ") + conta;
}

} // namespace lumiro::banking
