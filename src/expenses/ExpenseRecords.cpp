#include "ExpenseRecords.h"

#include "banking/Ledger.h"

#include "core/Log.h"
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
    return QString::fromLatin1(counterKinds()[std::size_t(contadorDe(receita))].numberColumn);
}

QString tipoDocMovimento(bool receita)
{
    return receita ? banking::tipodoc::Receita : banking::tipodoc::Despesa;
}

QString reparticaoLida(const db::Value& stored)
{
    const QString r = stored.isNull() ? QString() : stored.toText().trimmed();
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
    db.forEach(QStringLiteral("SELECT CodZona, Valor FROM TLinhasDespesa WHERE CodDespesa = ? ORDER BY CodZona"),
               {codDespesa}, [&d](const db::Row& l) {
                   d.linhas.push_back({l.integer(u"CodZona"), l.money(u"Valor")});
                   return true;
               });
    return d;
}

Estado estado(const QDate& dtPag, Ligacao ligacao)
{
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
    ligacao.movimento =
        banking::Ledger::contaMovimentoDocumento(db, tipoDocMovimento(r->boolean(u"E")), codDespesa) != 0;
    ligacao.conferido = ligacao.movimento && banking::Ledger::movimentoDespesaConferido(db, codDespesa);
    return estado(r->date(u"DtPag"), ligacao);
}

namespace {

db::Value nullWhenEmpty(const QString& text)
{
    return text.isEmpty() ? db::Value() : db::Value(text);
}

db::Value nullWhenZero(std::int64_t code)
{
    return code == 0 ? db::Value() : db::Value(code);
}

} // namespace

void insereDocumento(db::Database& db, const QString& userCode, Documento& documento, std::int64_t numero)
{
    const db::Columns columns{
        {QStringLiteral("CodCondominio"), documento.codCondominio},
        {QStringLiteral("E"), documento.receita},
        {QStringLiteral("NDespesa"), documento.receita ? 0 : numero},
        {QStringLiteral("NReceita"), documento.receita ? numero : 0},
        {QStringLiteral("Exercicio"), documento.exercicio},
        {QStringLiteral("CodRubrica"), documento.codRubrica},
        {QStringLiteral("CodSubRubrica"), 0},
        {QStringLiteral("CodFornecedor"), documento.codFornecedor},
        {QStringLiteral("CodProc"), documento.codProc},
        {QStringLiteral("TipoProc"), documento.tipoProc},
        {QStringLiteral("DtDesp"), documento.dtDesp},
        {QStringLiteral("DtVenc"), documento.dtVenc},
        {QStringLiteral("DtPag"), documento.dtPag},
        {QStringLiteral("Valor"), documento.valor.roundHalfEven(2)},
        {QStringLiteral("NDocumento"), documento.nDocumento},
        {QStringLiteral("FormPagam"), nullWhenEmpty(documento.formPagam)},
        {QStringLiteral("CodContaBancaria"), nullWhenZero(documento.codContaBancaria)},
        {QStringLiteral("NDocPagam"), documento.nDocPagam},
        {QStringLiteral("NidMovimento"), db::Value()},
        {QStringLiteral("Descricao"), documento.descricao},
        {QStringLiteral("IRS"), documento.irs},
        {QStringLiteral("Orcamentada"), documento.orcamentada},
        {QStringLiteral("Reparticao"), documento.reparticao},
        {QStringLiteral("CriadoPor"), userCode},
        {QStringLiteral("CriadoEm"), QDateTime::currentDateTime()},
    };
    const std::int64_t cod = db::insertRow(db, QStringLiteral("TDespesa"), columns, QStringLiteral("CodDespesa"));
    std::vector<db::Params> linhas;
    for (const LinhaDespesa& l : documento.linhas)
        linhas.push_back({cod, l.codZona, l.valor.roundHalfEven(2)});
    if (!linhas.empty())
        db::insertRows(db, QStringLiteral("TLinhasDespesa"),
                       {QStringLiteral("CodDespesa"), QStringLiteral("CodZona"), QStringLiteral("Valor")}, linhas);
    documento.codDespesa = cod;
    documento.numero = numero;
}

records::Result gravaNovoDocumento(Session& session, Documento& documento)
{
    if (const records::Refusal refusal = rights::refusalWithout(session, kRightsKey, rights::Right::Inserir))
        return records::Result::refused(refusal);
    db::Database& db = session.db();
    const WorkstationLog log(session);
    DocumentNumbering numbering(db, log, session.userCode);
    Documento novo = documento;
    try {
        db::Transaction tx(db);
        const TipoContador tipo = contadorDe(documento.receita);
        const int numero =
            numbering.issue(tipo, documento.codCondominio,
                            documento.receita ? QStringLiteral("Inserir Receita") : QStringLiteral("Inserir Despesa"));
        insereDocumento(db, session.userCode, novo, numero);
        numbering.confirm(tipo, documento.codCondominio, numero);
        tx.commit();
        numbering.closeBanner();
    } catch (const NumberingError&) {
        throw;
    } catch (const db::DbError& e) {
        numbering.closeBanner(e.engineMessage());
        throw;
    } catch (const std::exception& e) {
        numbering.closeBanner(QString::fromUtf8(e.what()));
        throw;
    }
    documento = std::move(novo);
    return records::Result::done(QString::number(documento.codDespesa));
}

} // namespace lumiro::expenses
