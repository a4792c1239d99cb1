#include "Ledger.h"

#include "FormaPagamento.h"
#include "Transfer.h"

#include "core/DocumentWriter.h"
#include "core/ErrorReport.h"
#include "core/HeldRows.h"
#include "core/Relations.h"
#include "core/Rights.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/RowWrite.h"

#include <QHash>
#include <QSet>

#include <algorithm>

#include <optional>
#include <stdexcept>

namespace lumiro::banking {

namespace {

// A document's kind as its link stores it.
QString tipoGuardado(const QString& tipo)
{
    return tipo.trimmed().toUpper();
}

// A document's link: the movement it names.
std::optional<std::int64_t> movimentoDoDocumento(db::Database& db, const QString& tipo, std::int64_t codDocumento)
{
    // TipoDoc compares without regard to case (its collation).
    const db::Value nid = db.scalar(QStringLiteral("SELECT NIDMovimento FROM contas.TMovimentosDocumentos "
                                                   "WHERE NidDocumento = ? AND TipoDoc = ? ORDER BY NID"),
                                    {codDocumento, tipoGuardado(tipo)});
    if (nid.isNull())
        return std::nullopt;
    return nid.toInt();
}

std::int64_t novoMovimento(db::Database& db, std::int64_t codConta, const QString& descricao, const QDate& data,
                           Money valor, std::int64_t codRubrica)
{
    return db.insert(QStringLiteral("INSERT INTO contas.TMovimentos "
                                    "(nidConta, DataMov, Valor, Descricao, nidRubrica, Aplicacao) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     {codConta, data, valor, descricao, codRubrica, origem::Documentos}, QStringLiteral("nid"));
}

// Links documents to a movement, several rows a statement. A document
// linked already is left out without failing: another workstation may have
// linked it since it was looked at, and the unique index of the links then
// refuses the second link (on the server only once the other transaction
// ends). The number of links written.
std::int64_t liga(db::Database& db, std::int64_t nid, const std::vector<DocumentoMovimento>& documentos)
{
    // The engines spell "leave out a row the unique index refuses" apart: the
    // embedded engine's version knows no ON CONFLICT, the server no OR IGNORE.
    const bool server = db.backend() == db::Backend::Postgres;
    // Well under the embedded engine's limit of bound values in a statement.
    constexpr std::size_t kPorComando = 300;
    std::int64_t ligados = 0;
    for (std::size_t inicio = 0; inicio < documentos.size(); inicio += kPorComando) {
        const std::size_t fim = std::min(documentos.size(), inicio + kPorComando);
        QString linhas;
        db::Params params;
        for (std::size_t i = inicio; i < fim; ++i) {
            linhas += i == inicio ? QStringLiteral("(?, ?, ?)") : QStringLiteral(", (?, ?, ?)");
            params.insert(params.end(), {nid, documentos[i].codigo, tipoGuardado(documentos[i].tipo)});
        }
        ligados += db.exec((server ? QStringLiteral("INSERT INTO") : QStringLiteral("INSERT OR IGNORE INTO"))
                               + QStringLiteral(" contas.TMovimentosDocumentos (NIDMovimento, NidDocumento, TipoDoc) VALUES ")
                               + linhas + (server ? QStringLiteral(" ON CONFLICT DO NOTHING") : QString()),
                           params);
    }
    return ligados;
}

// The failure of a generator handed an empty list.
class ListaVazia : public std::runtime_error {
public:
    ListaVazia() : std::runtime_error("empty document list") {}
};

// The failure of a generator whose account or heading was deleted since it
// was chosen: the text to show.
struct Inexistente {
    int textId;
};

// The heading and the account a movement of `writer` names, held for their
// key in the caller's transaction (core/HeldRows.h: after the rows the
// caller held) by the writer's declared rule; the text of the one gone, 0
// when both are there. 0 names none.
int seguraNomeados(db::Database& db, std::int64_t codConta, std::int64_t codRubrica, const char* writer)
{
    db::Columns movimento{{QStringLiteral("nidConta"), codConta}, {QStringLiteral("nidRubrica"), codRubrica}};
    const records::FirstAnswer gone = records::holdNamedColumns(db, QStringLiteral("contas.TMovimentos"), movimento,
                                                                nullptr, QString::fromLatin1(writer));
    return gone.gone ? gone.refusal.textId : 0;
}

} // namespace

QString mensagemDeErro(int textId, int languageOffset, const std::exception& e)
{
    const PendingError error = pendingError(e);
    return texto(textId, languageOffset) + QStringLiteral(" - ") + QString::number(error.number) +
           QStringLiteral(" - ") + error.description;
}

Money valorComSinal(const QString& tipo, Money valor)
{
    return tipoGuardado(tipo) == tipodoc::Despesa ? -valor : valor;
}

Money Ledger::saldoConta(db::Database& db, std::int64_t codConta)
{
    return db.scalar(QStringLiteral("SELECT SUM(Valor) FROM contas.TMovimentos WHERE nidConta = ?"), {codConta})
        .toMoney();
}

Money Ledger::saldoContaData(db::Database& db, std::int64_t codConta, const QDate& dia)
{
    return db.scalar(QStringLiteral("SELECT SUM(Valor) FROM contas.TMovimentos WHERE nidConta = ? AND ")
                         + saldoContaDataCondition(),
                     {codConta, dia})
        .toMoney();
}

QString Ledger::saldoContaDataCondition()
{
    return QStringLiteral("DataMov <= ?");
}

Outcome Ledger::geraMovimentoDocumentos(db::Database& db, int languageOffset, std::int64_t codConta,
                                        const QString& descricao, const QDate& data,
                                        const std::vector<DocumentoMovimento>& documentos, std::int64_t codRubrica)
{
    try {
        // A failure leaves through the savepoint's end, which undoes this
        // work alone.
        db::Savepoint work(db);
        if (documentos.empty())
            throw ListaVazia();
        if (const int gone = seguraNomeados(db, codConta, codRubrica, "banking::Ledger::geraMovimentoDocumentos"))
            throw Inexistente{gone};
        // A document listed twice counts once, as first listed.
        std::vector<DocumentoMovimento> unicos;
        QSet<std::pair<std::int64_t, QString>> vistos;
        Money total;
        for (const DocumentoMovimento& d : documentos) {
            if (vistos.contains({d.codigo, tipoGuardado(d.tipo)}))
                continue;
            vistos.insert({d.codigo, tipoGuardado(d.tipo)});
            unicos.push_back(d);
            total += valorComSinal(d.tipo, d.valor);
        }
        // The movement is written with the value of every document; a
        // document linked before (to any movement) keeps its link, and then
        // the value is that of the documents linked here, or the movement
        // goes when none is.
        const std::int64_t nid = novoMovimento(db, codConta, descricao.left(kDescricaoMax), data, total, codRubrica);
        if (liga(db, nid, unicos) < std::int64_t(unicos.size())) {
            QSet<std::pair<std::int64_t, QString>> ligados;
            db.forEach(QStringLiteral("SELECT NidDocumento, TipoDoc FROM contas.TMovimentosDocumentos WHERE NIDMovimento = ?"),
                       {nid}, [&ligados](const db::Row& r) {
                           ligados.insert({r.integer(u"NidDocumento"), tipoGuardado(r.text(u"TipoDoc"))});
                           return true;
                       });
            Money valor;
            for (const DocumentoMovimento& d : unicos)
                if (ligados.contains({d.codigo, tipoGuardado(d.tipo)}))
                    valor += valorComSinal(d.tipo, d.valor);
            if (ligados.isEmpty())
                db.exec(QStringLiteral("DELETE FROM contas.TMovimentos WHERE nid = ?"), {nid});
            else
                db.exec(QStringLiteral("UPDATE contas.TMovimentos SET Valor = ? WHERE nid = ?"), {valor, nid});
        }
        work.commit();
        return {};
    } catch (const Inexistente& e) {
        return {false, texto(e.textId, languageOffset), MessageKind::Warning};
    } catch (const ListaVazia&) {
        return {false,
                texto(txt::OcorreuUmErroAoGerarMovimentos, languageOffset) + QStringLiteral(" - ") +
                    texto(txt::AListaDeDocumentosDoMovimento, languageOffset),
                MessageKind::Error};
    } catch (const std::exception& e) {
        return {false, mensagemDeErro(txt::OcorreuUmErroAoGerarMovimentos, languageOffset, e), MessageKind::Error};
    }
}

std::vector<DocumentoMovimento> Ledger::seguraDocumentos(db::Database& db,
                                                         const std::vector<DocumentoMovimento>& documentos)
{
    // Each kind's table and key, in the order they are held; an expense's
    // and a revenue's document is one row of TDespesa.
    struct Tabela {
        QString table;
        QString keyColumn;
        std::vector<db::Value> codigos;
        QSet<std::int64_t> guardados;
    };
    Tabela tabelas[] = {{QStringLiteral("TRecibo"), QStringLiteral("CodRecibo"), {}, {}},
                        {QStringLiteral("TCredito"), QStringLiteral("CodCredito"), {}, {}},
                        {QStringLiteral("TDespesa"), QStringLiteral("CodDespesa"), {}, {}}};
    const auto tabelaDe = [&tabelas](const QString& tipo) -> Tabela& {
        const QString t = tipoGuardado(tipo);
        return t == tipodoc::Recibo ? tabelas[0] : t == tipodoc::Credito ? tabelas[1] : tabelas[2];
    };
    for (const DocumentoMovimento& d : documentos)
        tabelaDe(d.tipo).codigos.push_back(d.codigo);
    for (Tabela& t : tabelas)
        if (!t.codigos.empty())
            records::holdRows(db, records::HoldStep::OwnRow, t.table, t.keyColumn, t.codigos, t.keyColumn,
                              [&t](const db::Row& r) { t.guardados.insert(r.integer(t.keyColumn)); });
    std::vector<DocumentoMovimento> presentes;
    for (const DocumentoMovimento& d : documentos)
        if (tabelaDe(d.tipo).guardados.contains(d.codigo))
            presentes.push_back(d);
    return presentes;
}

std::int64_t Ledger::gravaMovimentoDocumento(db::Database& db, const QString& descricao, const QString& tipo,
                                             Money valor, const QDate& data, std::int64_t codConta,
                                             std::int64_t codDocumento)
{
    if (const int gone = seguraNomeados(db, codConta, 0, "banking::Ledger::gravaMovimentoDocumento"))
        throw records::DocumentRefused{records::Refusal(gone), true};
    // The movement goes with its link: a document linked before, or
    // meanwhile by another workstation, keeps its own movement and this one
    // is taken back.
    const std::int64_t nid = novoMovimento(db, codConta, descricao, data, valorComSinal(tipo, valor), 0);
    if (liga(db, nid, {{tipo, valor, codDocumento}}) == 0) {
        db.exec(QStringLiteral("DELETE FROM contas.TMovimentos WHERE nid = ?"), {nid});
        return 0;
    }
    return nid;
}

namespace {

// RetiraDocumentoMovimento for a document whose first link of the kind
// names the movement `nid` (none: not linked).
void retiraDoMovimento(db::Database& db, Money valor, std::int64_t codDocumento, const QString& tipo,
                       std::optional<std::int64_t> nid)
{
    db.exec(QStringLiteral("DELETE FROM contas.TMovimentosDocumentos WHERE NidDocumento = ? AND TipoDoc = ?"),
            {codDocumento, tipoGuardado(tipo)});
    if (!nid)
        return;
    // The movement's value, and whether other documents keep it.
    const std::optional<db::Row> mov = db.queryOne(
        QStringLiteral("SELECT Valor, CASE WHEN EXISTS (SELECT 1 FROM contas.TMovimentosDocumentos "
                       "WHERE NIDMovimento = ?) THEN 1 ELSE 0 END AS Restam FROM contas.TMovimentos WHERE nid = ?"),
        {*nid, *nid});
    if (!mov)
        return;
    if (mov->integer(u"Restam") == 0) {
        db.exec(QStringLiteral("DELETE FROM contas.TMovimentos WHERE nid = ?"), {*nid});
        return;
    }
    // The share comes off as the document showed it, in cents; the bank's
    // statement no longer matches a changed value.
    const Money parte = valorComSinal(tipo, valor.roundHalfAway(2));
    if (parte.isZero())
        return;
    db.exec(QStringLiteral("UPDATE contas.TMovimentos SET Valor = ?, DataValor = NULL WHERE nid = ?"),
            {(mov->money(u"Valor") - parte).roundHalfAway(2), *nid});
}

} // namespace

void Ledger::retiraDocumentoMovimento(db::Database& db, Money valor, std::int64_t codDocumento, const QString& tipo)
{
    retiraDoMovimento(db, valor, codDocumento, tipo, movimentoDoDocumento(db, tipo, codDocumento));
}

void Ledger::eliminarMovimentosDespesa(db::Database& db, Money valor, std::int64_t codDespesa)
{
    // A document is linked under one kind at most; unlinking under both
    // leaves nothing of it whichever it was. Its links of either kind are
    // read at once.
    std::optional<std::int64_t> despesa;
    std::optional<std::int64_t> receita;
    db.forEach(QStringLiteral("SELECT NIDMovimento, TipoDoc FROM contas.TMovimentosDocumentos "
                              "WHERE NidDocumento = ? AND (TipoDoc = ? OR TipoDoc = ?) ORDER BY NID"),
               {codDespesa, tipodoc::Despesa, tipodoc::Receita}, [&](const db::Row& r) {
                   std::optional<std::int64_t>& primeiro =
                       tipoGuardado(r.text(u"TipoDoc")) == tipodoc::Despesa ? despesa : receita;
                   if (!primeiro)
                       primeiro = r.integer(u"NIDMovimento");
                   return true;
               });
    if (despesa)
        retiraDoMovimento(db, valor, codDespesa, tipodoc::Despesa, despesa);
    if (receita)
        retiraDoMovimento(db, valor, codDespesa, tipodoc::Receita, receita);
}

bool Ledger::movimentoDespesaConferido(db::Database& db, std::int64_t codDespesa)
{
    const db::Value dataValor = db.scalar(
        QStringLiteral("SELECT m.DataValor FROM contas.TMovimentosDocumentos d "
                       "INNER JOIN contas.TMovimentos m ON m.nid = d.NIDMovimento "
                       "WHERE d.NidDocumento = ? AND (d.TipoDoc = ? OR d.TipoDoc = ?) ORDER BY d.NID")
            + db.dialect().limit(1),
        {codDespesa, tipodoc::Despesa, tipodoc::Receita});
    return !dataValor.isNull();
}

bool Ledger::movimentoDocumentoConferido(db::Database& db, const QString& tipo, std::int64_t codDocumento)
{
    const db::Value dataValor = db.scalar(
        QStringLiteral("SELECT m.DataValor FROM contas.TMovimentosDocumentos d "
                       "INNER JOIN contas.TMovimentos m ON m.nid = d.NIDMovimento "
                       "WHERE d.NidDocumento = ? AND d.TipoDoc = ? ORDER BY d.NID")
            + db.dialect().limit(1),
        {codDocumento, tipoGuardado(tipo)});
    return !dataValor.isNull();
}

int Ledger::estadoMovimentoDespesa(db::Database& db, std::int64_t codDespesa)
{
    // The last link's movement, its value date and how many documents it
    // carries, in one read; a missing movement reads as one without a value
    // date.
    const std::optional<db::Row> r = db.queryOne(
        QStringLiteral("SELECT m.DataValor, (SELECT COUNT(*) FROM contas.TMovimentosDocumentos o "
                       "WHERE o.NIDMovimento = d.NIDMovimento) AS Ligacoes "
                       "FROM contas.TMovimentosDocumentos d LEFT JOIN contas.TMovimentos m ON m.nid = d.NIDMovimento "
                       "WHERE d.NidDocumento = ? AND (d.TipoDoc = ? OR d.TipoDoc = ?) ORDER BY d.NID DESC")
            + db.dialect().limit(1),
        {codDespesa, tipodoc::Despesa, tipodoc::Receita});
    if (!r || (*r)[u"DataValor"].isNull())
        return 0;
    return r->integer(u"Ligacoes") > 1 ? 2 : 1;
}

std::int64_t Ledger::contaMovimentoDocumento(db::Database& db, const QString& tipo, std::int64_t codDocumento)
{
    const std::optional<std::int64_t> nid = movimentoDoDocumento(db, tipo, codDocumento);
    if (!nid)
        return 0;
    return db.scalar(QStringLiteral("SELECT nidConta FROM contas.TMovimentos WHERE nid = ?"), {*nid}).toInt();
}

std::int64_t Ledger::actualizaMovimentoDocumento(db::Database& db, const QString& descricao, const QString& tipo,
                                                 Money valor, const QDate& data, std::int64_t codConta,
                                                 std::int64_t codDocumento, Money valorAnterior)
{
    const std::optional<std::int64_t> nid = movimentoDoDocumento(db, tipo, codDocumento);
    if (!nid)
        return gravaMovimentoDocumento(db, descricao, tipo, valor, data, codConta, codDocumento);
    if (const int gone = seguraNomeados(db, codConta, 0, "banking::Ledger::actualizaMovimentoDocumento"))
        throw records::DocumentRefused{records::Refusal(gone), true};
    const std::optional<db::Row> mov =
        db.queryOne(QStringLiteral("SELECT Valor FROM contas.TMovimentos WHERE nid = ?"), {*nid});
    if (!mov)
        return 0;
    // Both amounts as the document's signed share: an expense payment that
    // grows makes its movement more negative.
    const Money novo =
        (mov->money(u"Valor") - valorComSinal(tipo, valorAnterior) + valorComSinal(tipo, valor)).roundHalfAway(2);
    db::updateRow(db, QStringLiteral("contas.TMovimentos"),
                  {{QStringLiteral("nidConta"), codConta},
                   {QStringLiteral("Valor"), novo},
                   {QStringLiteral("Descricao"), descricao},
                   {QStringLiteral("DataMov"), data},
                   {QStringLiteral("nidRubrica"), 0},
                   {QStringLiteral("Aplicacao"), origem::Documentos}},
                  {{QStringLiteral("nid"), *nid}});
    return *nid;
}

bool Ledger::lancamentoAutomatico(const SetupRow& setup, const QString& lado, const QString& formaPagamento)
{
    // A document without a payment form counts as "Outra".
    const QString letra = formaPagamento.trimmed().isEmpty() ? letraDaPosicao(forma::Outra) : formaPagamento;
    const std::optional<int> posicao = posicaoDaLetra(letra);
    if (!posicao)
        return false;
    return setup.automaticPosting(lado, formaNaPosicao(*posicao)->interruptor);
}

void Ledger::defineContaPrincipal(db::Database& db, const QString& codCondominio)
{
    const std::vector<db::Row> links =
        db.query(QStringLiteral("SELECT CodContaCondom FROM TContaCondom WHERE CodCondominio = ? "
                                "ORDER BY CodContaCondom") + db.dialect().limit(2),
                 {codCondominio.trimmed()});
    if (links.size() != 1)
        return;
    db.exec(QStringLiteral("UPDATE TContaCondom SET ContaPrincipal = 1 WHERE CodContaCondom = ?"),
            {links.front().integer(u"CodContaCondom")});
}

Outcome Ledger::eliminaMovimentosConta(Session& session, std::int64_t codConta)
{
    const int languageOffset = session.languageOffset;
    if (const records::Refusal r = rights::refusalWithout(session, Transfer::rightsKey(), rights::Right::Eliminar))
        return {false, session.text(r.textId), MessageKind::Warning};
    db::Database& db = session.db();
    try {
        db::Transaction tx(db);
        db.exec(QStringLiteral("DELETE FROM contas.TMovimentosDocumentos WHERE NIDMovimento IN "
                               "(SELECT nid FROM contas.TMovimentos WHERE nidConta = ?)"),
                {codConta});
        db.exec(QStringLiteral("DELETE FROM contas.TMovimentos WHERE nidConta = ?"), {codConta});
        tx.commit();
    } catch (const std::exception& e) {
        return {false, mensagemDeErro(txt::OcorreuUmErroAoEliminarOs, languageOffset, e), MessageKind::Error};
    }
    return {true, texto(txt::EliminouOsMovimentosComSucesso, languageOffset), MessageKind::Warning};
}

bool Ledger::temMovimentos(db::Database& db, std::int64_t codConta)
{
    return !db.scalar(QStringLiteral("SELECT nid FROM contas.TMovimentos WHERE nidConta = ?") + db.dialect().limit(1),
                      {codConta})
                .isNull();
}

} // namespace lumiro::banking
