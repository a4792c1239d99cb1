/*
 * Reads and writes expense and revenue documents: the TDespesa row plus its zone lines in
 * TLinhasDespesa. Column E tells a revenue from an expense and picks its number column, NReceita
 * or NDespesa. leDocumento loads a document. estado derives the payment state from the payment
 * date and the banking movement link. insereDocumento and alteraDocumento write the row and then
 * its lines; an update deletes the old lines first. gravaNovoDocumento runs the insert inside
 * records::writeDocument, issuing the number before the insert and confirming it after.
 */
#include "ExpenseRecords.h"

#include "banking/Ledger.h"

#include "core/DocumentWriter.h"
#include "core/HeldRows.h"
#include "core/Rights.h"
#include "core/db/RowWrite.h"

#include <QDateTime>

namespace lumiro::expenses {

TipoContador contadorDe(bool receita)
{
    return receita ? ContadorReceita : ContadorDespesa;
}

QString colunaNumero(bool receita)
{
    // The number column comes from the counterKinds table, indexed by the counter kind of the
    // mode.
    return QString::fromLatin1(counterKinds()[std::size_t(contadorDe(receita))].numberColumn);
}

QString tipoDocMovimento(bool receita)
{
    return receita ? banking::tipodoc::Receita : banking::tipodoc::Despesa;
}

QString reparticaoLida(const db::Value& stored)
{
    const QString r = stored.isNull() ? QString() : stored.toText().trimmed();
    // A null or blank repartition reads as Permilagem.
    return r.isEmpty() ? reparticao::Permilagem : r;
}

std::optional<Documento> leDocumento(db::Database& db, std::int64_t codDespesa)
{
    const std::optional<db::Row> r =
        db.queryOne(QStringLiteral("SELECT * FROM TDespesa WHERE CodDespesa = ?"), {codDespesa});
    if (!r)
        return std::nullopt;
    Documento d;
    d.codDespesa = codDespesa;
    d.codCondominio = r->text(u"CodCondominio");
    d.receita = r->boolean(u"E");
    // Only the number column of the document's own kind is read.
    d.numero = r->integer(d.receita ? u"NReceita" : u"NDespesa");
    d.exercicio = r->text(u"Exercicio");
    d.codRubrica = r->integer(u"CodRubrica");
    d.codFornecedor = r->integer(u"CodFornecedor");
    d.codProc = r->integer(u"CodProc");
    d.tipoProc = r->text(u"TipoProc");
    d.dtDesp = r->date(u"DtDesp");
    d.dtVenc = r->date(u"DtVenc");
    d.dtPag = r->date(u"DtPag");
    d.valor = r->money(u"Valor");
    d.nDocumento = r->text(u"NDocumento");
    d.formPagam = r->text(u"FormPagam");
    d.codContaBancaria = r->integer(u"CodContaBancaria");
    d.nDocPagam = r->text(u"NDocPagam");
    d.descricao = r->text(u"Descricao");
    d.irs = r->boolean(u"IRS");
    d.orcamentada = r->boolean(u"Orcamentada");
    d.reparticao = reparticaoLida((*r)[u"Reparticao"]);
    // Lines are loaded in zone-code order.
    db.forEach(QStringLiteral("SELECT CodZona, Valor FROM TLinhasDespesa WHERE CodDespesa = ? ORDER BY CodZona"),
               {codDespesa}, [&d](const db::Row& l) {
                   d.linhas.push_back({l.integer(u"CodZona"), l.money(u"Valor")});
                   return true;
               });
    return d;
}

Estado estado(const QDate& dtPag, Ligacao ligacao)
{
    // An unpaid document is open whatever its movement link.
    if (!dtPag.isValid())
        return Estado::Aberto;
    if (!ligacao.movimento)
        return Estado::Pago;
    return ligacao.conferido ? Estado::Conferido : Estado::Lancado;
}

std::optional<Estado> estadoDocumento(db::Database& db, std::int64_t codDespesa)
{
    const std::optional<db::Row> r =
        db.queryOne(QStringLiteral("SELECT E, DtPag FROM TDespesa WHERE CodDespesa = ?"), {codDespesa});
    if (!r)
        return std::nullopt;
    Ligacao ligacao;
    // A non-zero movement account means the document is linked to a movement.
    ligacao.movimento =
        banking::Ledger::contaMovimentoDocumento(db, tipoDocMovimento(r->boolean(u"E")), codDespesa) != 0;
    // Reconciliation is only checked for linked documents.
    ligacao.conferido = ligacao.movimento && banking::Ledger::movimentoDespesaConferido(db, codDespesa);
    return estado(r->date(u"DtPag"), ligacao);
}

namespace {

db::Value nullWhenEmpty(const QString& text)
{
    // An empty text is stored as NULL.
    return text.isEmpty() ? db::Value() : db::Value(text);
}

db::Value nullWhenZero(std::int64_t code)
{
    // A zero code is stored as NULL.
    return code == 0 ? db::Value() : db::Value(code);
}

} // namespace

namespace {
namespace FILE_LOCAL {

// The columns every save writes, as the document holds them; a new
// document is not yet linked to a movement.
db::Columns colunasGravadas(const Documento& d)
{
    // Inserts and updates both write these columns, so an update also sets CodSubRubrica to 0 and
    // NidMovimento to NULL. Valor is stored rounded to the cent, half to even.
    return {
        {QStringLiteral("E"), d.receita},
        {QStringLiteral("Exercicio"), d.exercicio},
        {QStringLiteral("CodRubrica"), d.codRubrica},
        {QStringLiteral("CodSubRubrica"), 0},
        {QStringLiteral("CodFornecedor"), d.codFornecedor},
        {QStringLiteral("CodProc"), d.codProc},
        {QStringLiteral("TipoProc"), d.tipoProc},
        {QStringLiteral("DtDesp"), d.dtDesp},
        {QStringLiteral("DtVenc"), d.dtVenc},
        {QStringLiteral("DtPag"), d.dtPag},
        {QStringLiteral("Valor"), d.valor.roundHalfEven(2)},
        {QStringLiteral("NDocumento"), d.nDocumento},
        {QStringLiteral("NDocPagam"), d.nDocPagam},
        {QStringLiteral("NidMovimento"), db::Value()},
        {QStringLiteral("Descricao"), d.descricao},
        {QStringLiteral("IRS"), d.irs},
        {QStringLiteral("Orcamentada"), d.orcamentada},
        {QStringLiteral("Reparticao"), d.reparticao},
    };
}

void insereLinhas(db::Database& db, std::int64_t cod, const std::vector<LinhaDespesa>& linhas)
{
    std::vector<db::Params> rows;
    for (const LinhaDespesa& l : linhas)
        rows.push_back({cod, l.codZona, l.valor.roundHalfEven(2)});
    if (!rows.empty())
        db::insertRows(db, QStringLiteral("TLinhasDespesa"),
                       {QStringLiteral("CodDespesa"), QStringLiteral("CodZona"), QStringLiteral("Valor")}, rows);
}

} // namespace FILE_LOCAL
} // namespace

void insereDocumento(db::Database& db, const QString& userCode, Documento& documento, std::int64_t numero)
{
    // The number goes into the column of the document's kind and 0 into the other. An empty
    // payment form or a zero account code is stored as NULL.
    db::Columns columns{
        {QStringLiteral("CodCondominio"), documento.codCondominio},
        {QStringLiteral("NDespesa"), documento.receita ? 0 : numero},
        {QStringLiteral("NReceita"), documento.receita ? numero : 0},
        {QStringLiteral("FormPagam"), nullWhenEmpty(documento.formPagam)},
        {QStringLiteral("CodContaBancaria"), nullWhenZero(documento.codContaBancaria)},
        {QStringLiteral("CriadoPor"), userCode},
        {QStringLiteral("CriadoEm"), QDateTime::currentDateTime()},
    };
    for (auto& c : FILE_LOCAL::colunasGravadas(documento))
        columns.push_back(std::move(c));
    // insertRow returns the new CodDespesa, which the lines need.
    const std::int64_t cod = db::insertRow(db, QStringLiteral("TDespesa"), columns, QStringLiteral("CodDespesa"));
    FILE_LOCAL::insereLinhas(db, cod, documento.linhas);
    // The key and number are set on the document only after the row and its lines were written.
    documento.codDespesa = cod;
    documento.numero = numero;
}

std::optional<std::int64_t> alteraDocumento(db::Database& db, const QString& userCode, const Documento& documento)
{
    // The row is held before changing it, reading its stored numbers; when it cannot be held,
    // nothing is written and nullopt is returned.
    const std::optional<db::Row> guardado =
        records::holdRow(db, records::HoldStep::OwnRow, QStringLiteral("TDespesa"), QStringLiteral("CodDespesa"),
                         documento.codDespesa, QStringLiteral("NDespesa, NReceita"));
    if (!guardado)
        return std::nullopt;
    // The returned number is the stored one, not documento.numero.
    const std::int64_t numero = guardado->integer(documento.receita ? u"NReceita" : u"NDespesa");
    // The old lines are deleted and the current ones inserted after the update, so the lines
    // always match the document.
    db.exec(QStringLiteral("DELETE FROM TLinhasDespesa WHERE CodDespesa = ?"), {documento.codDespesa});
    db::Columns columns = FILE_LOCAL::colunasGravadas(documento);
    columns.push_back({QStringLiteral("AlteradoPor"), userCode});
    columns.push_back({QStringLiteral("AlteradoEm"), QDateTime::currentDateTime()});
    // An empty payment form leaves the stored form and account as they were. The account is
    // written only together with a form and only when its code is non-zero.
    if (!documento.formPagam.isEmpty()) {
        columns.push_back({QStringLiteral("FormPagam"), documento.formPagam});
        if (documento.codContaBancaria != 0)
            columns.push_back({QStringLiteral("CodContaBancaria"), documento.codContaBancaria});
    }
    db::updateRow(db, QStringLiteral("TDespesa"), columns, {{QStringLiteral("CodDespesa"), documento.codDespesa}});
    FILE_LOCAL::insereLinhas(db, documento.codDespesa, documento.linhas);
    return numero;
}

std::vector<records::NamingColumns> namedRows(std::int64_t codFornecedor, std::int64_t codRubrica,
                                              std::int64_t codConta)
{
    // The TDespesa columns through which a document names its third party, heading and bank
    // account.
    return {{QStringLiteral("TDespesa"),
             {{QStringLiteral("CodFornecedor"), codFornecedor},
              {QStringLiteral("CodRubrica"), codRubrica},
              {QStringLiteral("CodContaBancaria"), codConta}}}};
}

records::Result gravaNovoDocumento(Session& session, Documento& documento)
{
    // Works on a copy, so the caller's document gets its key and number only when the write
    // completes.
    Documento novo = documento;
    const TipoContador tipo = contadorDe(documento.receita);
    const records::Result feito = records::writeDocument(
        session,
        {.rightsKey = kRightsKey,
         .right = rights::Right::Inserir,
         .condominiums = {documento.codCondominio},
         .holdCounters = true},
        {.names =
             [&](records::DocumentContext&) {
                 return namedRows(documento.codFornecedor, documento.codRubrica, documento.codContaBancaria);
             },
         .write = [&](records::DocumentContext& c) {
             // The number is issued for the counter kind and condominium and confirmed only after
             // the insert; the text names the action.
             const int numero =
                 c.numbering.issue(tipo, documento.codCondominio,
                                   documento.receita ? QStringLiteral("Inserir Receita") : QStringLiteral("Inserir Despesa"));
             insereDocumento(c.db, session.userCode, novo, numero);
             c.numbering.confirm(tipo, documento.codCondominio, numero);
             return db::Value(novo.codDespesa);
         }});
    if (feito.isDone())
        documento = std::move(novo);
    return feito;
}

} // namespace lumiro::expenses
