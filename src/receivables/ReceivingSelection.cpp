/*
 * Supplies the receiving window's choices and lookups: the modes by name, condominiums, fractions,
 * payers of a fraction or of an account number, a payer's bank data, the accounts a movement may
 * post to, an account's shown balance, and whether a form posts by itself. Each function runs its
 * own queries and returns plain values to the window. Fraction text typed by the user goes through
 * codigoFraccao, which pads it to the stored width before any lookup. pagadoresDaFraccao merges
 * the fraction's owner and tenant with other payers who still owe on its notices.
 */
#include "ReceivingSelection.h"

#include "banking/FormaPagamento.h"
#include "banking/Ledger.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/Validators.h"
#include "entities/Payers.h"

namespace lumiro::receivables {

namespace {

// The width of a stored fraction code: codigoFraccao cuts typed text to this many characters and
// right-justifies it to the same width.
constexpr int kFraccaoWidth = 4;

// A code of 0 or below means no payer and skips the query. A code without a row also gives
// nullopt, so callers leave out owners or tenants whose record is gone.
std::optional<QString> payerName(db::Database& db, std::int64_t codPagador)
{
    if (codPagador <= 0)
        return std::nullopt;
    const std::optional<db::Row> r =
        db.queryOne(QStringLiteral("SELECT Nome FROM TPagador WHERE CodPagador = ?"), {codPagador});
    if (!r)
        return std::nullopt;
    return r->text(u"Nome");
}

} // namespace

// The inverse of nomeDoModo: any other text, including the same word in another case, gives
// nullopt.
std::optional<ModoRecebimento> modoDoPedido(const QString& mode)
{
    if (mode == nomeDoModo(ModoRecebimento::PorFraccao))
        return ModoRecebimento::PorFraccao;
    if (mode == nomeDoModo(ModoRecebimento::PorCondomino))
        return ModoRecebimento::PorCondomino;
    return std::nullopt;
}

QString nomeDoModo(ModoRecebimento modo)
{
    return modo == ModoRecebimento::PorFraccao ? QStringLiteral("fraccao") : QStringLiteral("condomino");
}

// The role picks the text id, with owner as the default, giving for example "name - " followed by
// the owner word in language lang.
QString PagadorEscolhido::texto(int lang) const
{
    int id = txt::Proprietario;
    if (papel == PapelPagador::Inquilino)
        id = txt::Inquilino;
    else if (papel == PapelPagador::Antigo)
        id = txt::Antigo;
    return nome + QStringLiteral(" - ") + lumiro::texto(id, lang);
}

std::vector<estados::ActiveCondominium> ReceivingSelection::condominios(db::Database& db)
{
    return estados::activeCondominiums(db);
}

std::vector<FraccaoEscolha> ReceivingSelection::fraccoes(db::Database& db, const QString& codCondominio)
{
    std::vector<FraccaoEscolha> out;
    db.forEach(QStringLiteral("SELECT CodFraccao, Nome FROM TFraccao WHERE CodCondominio = ? ORDER BY CodFraccao"),
               {codCondominio.trimmed()}, [&out](const db::Row& r) {
                   out.push_back({r.text(u"CodFraccao"), r.text(u"Nome")});
                   return true;
               });
    return out;
}

// Example: "12 - Loja" is cut at the dash to "12 ", trimmed to "12", kept to at most 4 characters,
// and right-justified to width 4. Text without a dash is used whole, and "12345" is cut to "1234".
QString ReceivingSelection::codigoFraccao(const QString& texto)
{
    QString code = texto;
    const qsizetype dash = code.indexOf(QLatin1Char('-'));
    if (dash >= 0)
        code = code.left(dash);
    code = validators::alinhaDireita(code.trimmed().left(kFraccaoWidth), kFraccaoWidth);
    // A blank result, from "" or " - x", becomes a null QString, which callers test with isEmpty.
    return code.trimmed().isEmpty() ? QString() : code;
}

std::optional<FraccaoEscolha> ReceivingSelection::fraccao(db::Database& db, const QString& codCondominio,
                                                          const QString& texto)
{
    const QString code = codigoFraccao(texto);
    if (code.isEmpty())
        return std::nullopt;
    const std::optional<db::Row> r =
        db.queryOne(QStringLiteral("SELECT CodFraccao, Nome FROM TFraccao WHERE CodCondominio = ? AND CodFraccao = ?"),
                    {codCondominio.trimmed(), code});
    if (!r)
        return std::nullopt;
    // Returns the stored code and name, so later queries use the stored spelling rather than the
    // typed one.
    return FraccaoEscolha{r->text(u"CodFraccao"), r->text(u"Nome")};
}

std::vector<FraccaoEscolha> ReceivingSelection::fraccoesDoPagador(db::Database& db, const QString& codCondominio,
                                                                  std::int64_t codPagador)
{
    std::vector<FraccaoEscolha> out;
    db.forEach(QStringLiteral("SELECT CodFraccao, Nome FROM TFraccao WHERE CodCondominio = ? "
                              "AND (CodProprietario = ? OR CodInquilino = ?) ORDER BY CodFraccao"),
               {codCondominio.trimmed(), codPagador, codPagador}, [&out](const db::Row& r) {
                   out.push_back({r.text(u"CodFraccao"), r.text(u"Nome")});
                   return true;
               });
    return out;
}

QString FraccaoDoPagador::item() const
{
    return condominio.trimmed() + QStringLiteral(" - ") + nomeCondominio.trimmed() + QStringLiteral(" / ")
           + fraccao.item();
}

std::vector<banking::KeyedChoice> ReceivingSelection::pagadoresDaConta(db::Database& db, const QString& nConta)
{
    std::vector<banking::KeyedChoice> out;
    if (nConta.trimmed().isEmpty())
        return out;
    // TRIM on the stored NConta lets padded stored numbers match the trimmed input. Blank input
    // has already returned an empty list without querying.
    db.forEach(QStringLiteral("SELECT CodPagador, Nome FROM TPagador WHERE TRIM(NConta) = ? ORDER BY CodPagador"),
               {nConta.trimmed()}, [&out](const db::Row& r) {
                   out.push_back({r.integer(u"CodPagador"), r.text(u"Nome").trimmed()});
                   return true;
               });
    return out;
}

std::vector<FraccaoDoPagador> ReceivingSelection::fraccoesDoPagador(db::Database& db, std::int64_t codPagador)
{
    std::vector<FraccaoDoPagador> out;
    db.forEach(QStringLiteral("SELECT f.CodCondominio, c.Nome AS NomeCondominio, f.CodFraccao, f.Nome, "
                              "f.CodProprietario FROM TFraccao f "
                              "LEFT JOIN TCondominio c ON c.CodCondominio = f.CodCondominio "
                              "WHERE f.CodProprietario = ? OR f.CodInquilino = ? ORDER BY f.CodCondominio, f.CodFraccao"),
               {codPagador, codPagador}, [&](const db::Row& r) {
                   // The role is owner when CodProprietario is the payer, otherwise tenant. A
                   // fraction he both owns and rents yields one row and is listed as owner.
                   out.push_back({r.text(u"CodCondominio").trimmed(), r.text(u"NomeCondominio").trimmed(),
                                  {r.text(u"CodFraccao"), r.text(u"Nome")},
                                  r.integer(u"CodProprietario") == codPagador ? PapelPagador::Proprietario
                                                                               : PapelPagador::Inquilino});
                   return true;
               });
    return out;
}

std::vector<PagadorEscolhido> ReceivingSelection::pagadoresDaFraccao(db::Database& db, const QString& codCondominio,
                                                                     const QString& codFraccao)
{
    std::vector<PagadorEscolhido> out;
    const std::optional<db::Row> f = db.queryOne(
        QStringLiteral("SELECT CodProprietario, CodInquilino FROM TFraccao WHERE CodCondominio = ? AND CodFraccao = ?"),
        {codCondominio.trimmed(), codFraccao});
    // A missing fraction gives 0 for both roles, and payerName then skips them.
    const std::int64_t owner = f ? f->integer(u"CodProprietario") : 0;
    const std::int64_t tenant = f ? f->integer(u"CodInquilino") : 0;
    for (const auto& [code, papel] : {std::pair{owner, PapelPagador::Proprietario},
                                      std::pair{tenant, PapelPagador::Inquilino}})
        if (const std::optional<QString> nome = payerName(db, code))
            out.push_back({code, *nome, papel});

    // DISTINCT lists each other payer with an open notice on the fraction once. The check below
    // leaves out the owner and tenant already added, and marks the rest as former payers.
    db.forEach(QStringLiteral("SELECT DISTINCT a.CodPagador, p.Nome FROM TAviso a "
                              "INNER JOIN TPagador p ON p.CodPagador = a.CodPagador "
                              "WHERE a.CodCondominio = ? AND a.CodFraccao = ? AND a.Debito <> 0 AND a.CodPagador > 0 "
                              "ORDER BY a.CodPagador"),
               {codCondominio.trimmed(), codFraccao}, [&](const db::Row& r) {
                   const std::int64_t code = r.integer(u"CodPagador");
                   if (code != owner && code != tenant)
                       out.push_back({code, r.text(u"Nome"), PapelPagador::Antigo});
                   return true;
               });
    return out;
}

std::vector<banking::KeyedChoice> ReceivingSelection::pagadores(db::Database& db)
{
    std::vector<banking::KeyedChoice> out;
    for (const auto& [codigo, nome] : entities::PayerList::choices(db))
        out.push_back({codigo, nome});
    return out;
}

std::vector<std::int64_t> ReceivingSelection::pagadoresDeNome(db::Database& db, const QString& nome)
{
    std::vector<std::int64_t> out;
    if (nome.trimmed().isEmpty())
        return out;
    // Every payer whose stored name equals the trimmed input, in key order. A name shared by
    // several payers returns several codes.
    db.forEach(QStringLiteral("SELECT CodPagador FROM TPagador WHERE Nome = ? ORDER BY CodPagador"), {nome.trimmed()},
               [&out](const db::Row& r) {
                   out.push_back(r.integer(u"CodPagador"));
                   return true;
               });
    return out;
}

std::vector<estados::ActiveCondominium> ReceivingSelection::condominiosDoPagador(db::Database& db,
                                                                                 std::int64_t codPagador)
{
    std::vector<estados::ActiveCondominium> out;
    // Only active condominiums where the payer owns or rents at least one fraction. EXISTS keeps
    // each condominium to one row however many fractions match.
    db.forEach(QStringLiteral("SELECT c.CodCondominio, c.Nome FROM TCondominio c WHERE c.Estado = ? AND EXISTS "
                              "(SELECT 1 FROM TFraccao f WHERE f.CodCondominio = c.CodCondominio "
                              "AND (f.CodProprietario = ? OR f.CodInquilino = ?)) ORDER BY c.CodCondominio"),
               {estados::code(EstadoCondominio::Activo), codPagador, codPagador}, [&out](const db::Row& r) {
                   out.push_back({r.text(u"CodCondominio").trimmed(), r.text(u"Nome")});
                   return true;
               });
    return out;
}

std::optional<DadosBancarios> ReceivingSelection::dadosBancariosPagador(db::Database& db, std::int64_t codPagador)
{
    const std::optional<db::Row> r = db.queryOne(
        QStringLiteral("SELECT Referencia, Banco, NConta FROM TPagador WHERE CodPagador = ?"), {codPagador});
    if (!r)
        return std::nullopt;
    // Cash (0), no form and anything unreadable offer no bank data.
    bool ok = false;
    const int referencia = r->text(u"Referencia").trimmed().toInt(&ok);
    if (!ok || referencia <= 0)
        return std::nullopt;
    // The payment position is looked up from the number's decimal text. A number without a
    // position offers no bank data.
    const int forma = entities::paymentPosition(QString::number(referencia));
    if (forma < 0)
        return std::nullopt;
    return DadosBancarios{forma, r->text(u"Banco"), r->text(u"NConta")};
}

DadosPagamento ReceivingSelection::aplicaDadosPagador(ModoRecebimento modo, const DadosPagamento& actual,
                                                      bool leitorCheques, const std::optional<DadosBancarios>& dados)
{
    // With the cheque reader on, the current data are returned unchanged and the payer's are
    // ignored.
    if (leitorCheques)
        return actual;
    DadosPagamento out = actual;
    if (dados) {
        out.forma = dados->forma;
        out.banco = dados->banco;
        out.nConta = dados->nConta;
    } else if (modo == ModoRecebimento::PorFraccao) {
        out.forma = -1;
    } else {
        out.banco.clear();
        out.nConta.clear();
    }
    return out;
}

banking::Choices::ContasDoMovimento ReceivingSelection::contas(db::Database& db, const EscolhaRecebimento& escolha)
{
    // A chosen condominium returns contasParaMovimento's result whole. Otherwise the second member
    // is nullopt, with every account when nothing is listed, or the accounts for the listed
    // condominiums.
    if (!escolha.condominio.trimmed().isEmpty())
        return banking::Choices::contasParaMovimento(db, escolha.condominio);
    if (escolha.condominiosListados.isEmpty())
        return {banking::Choices::contas(db), std::nullopt};
    return {banking::Choices::contasParaMovimento(db, escolha.condominiosListados), std::nullopt};
}

SaldoMostrado ReceivingSelection::saldo(db::Database& db, std::optional<std::int64_t> codConta)
{
    // With no account, zero is shown with 2 decimals and is not marked negative.
    if (!codConta)
        return {Money().format(2, false), false};
    const Money saldo = banking::Ledger::saldoConta(db, *codConta);
    return {saldo.format(2, false), saldo.isNegative()};
}

bool ReceivingSelection::formaLanca(const SetupRow& setup, int forma)
{
    // A position without a letter, such as -1, gives false without consulting the setup row.
    const QString letra = banking::letraDaPosicao(forma);
    return !letra.isEmpty() && banking::Ledger::lancamentoAutomatico(setup, QStringLiteral("R"), letra);
}

} // namespace lumiro::receivables
