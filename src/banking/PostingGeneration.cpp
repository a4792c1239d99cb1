#include "PostingGeneration.h"

#include "core/HeldRows.h"
#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::banking {

namespace {

// The document's own date as stored now: Data of a receipt or credit, DtPag
// of a revenue or expense.
QDate dataDoDocumento(db::Database& db, const PostingRow& row)
{
    const QString tipo = row.tipo.toUpper();
    QString sql = QStringLiteral("SELECT DtPag FROM TDespesa WHERE CodDespesa = ?");
    if (tipo == tipodoc::Recibo)
        sql = QStringLiteral("SELECT Data FROM TRecibo WHERE CodRecibo = ?");
    else if (tipo == tipodoc::Credito)
        sql = QStringLiteral("SELECT Data FROM TCredito WHERE CodCredito = ?");
    return db.scalar(sql, {row.codigo}).toDate();
}

} // namespace

int PostingGeneration::check(const PostingRequest& r)
{
    if (r.conta == 0)
        return txt::PorFavorEscolhaAContaBancaria;
    if (!r.descricaoAutomatica && r.descricao.trimmed().isEmpty())
        return txt::PorFavorPreenchaADescricaoDo;
    if (r.modo == PostingMode::Unico && !r.dataUnico.isValid())
        return txt::PorFavorPreenchaUmaDataValida;
    if (r.modo == PostingMode::IndividualData && !r.dataIndividual.isValid())
        return txt::PorFavorInsiraUmaDataValida_11757;
    return 0;
}

Outcome PostingGeneration::gera(Session& session, const PostingRequest& r, const std::vector<PostingRow>& marcados)
{
    if (session.userLevel != rights::kAdministratorLevel)
        if (const records::Refusal refusal = rights::refusalWithout(session, Postings::rightsKey(), rights::Right::Inserir))
            return {false, session.text(refusal.textId), MessageKind::Warning};
    db::Database& db = session.db();
    const int offset = session.languageOffset;
    const Outcome done{true, texto(txt::InsercaoDeMovimentosEfectuadaComSucesso, offset), MessageKind::Warning};
    // A single movement always carries the typed description.
    const QString typed = r.descricao.left(kDescricaoMax);
    if (r.modo == PostingMode::Unico) {
        std::vector<DocumentoMovimento> docs;
        for (const PostingRow& row : marcados)
            docs.push_back({row.tipo, row.valor, row.codigo});
        const Outcome outcome = Ledger::geraMovimentoDocumentos(db, offset, r.conta, typed, r.dataUnico, docs);
        return outcome.ok ? done : outcome;
    }
    try {
        db::Transaction tx(db);
        // The account every movement names, held for its key: one deleted
        // since it was chosen is refused.
        if (!records::holdNamed(db, records::NamedTable::account(), db::Value(r.conta)))
            return {false, texto(txt::ContaInexistente, offset), MessageKind::Warning};
        for (const PostingRow& row : marcados) {
            QDate data = r.dataIndividual;
            if (r.modo == PostingMode::IndividualDataDocumento) {
                const QDate own = dataDoDocumento(db, row);
                if (own.isValid())
                    data = own;
                else if (!data.isValid())
                    data = QDate::currentDate();
            }
            const QString descricao = r.descricaoAutomatica ? Postings::descricaoAutomatica(row) : typed;
            // A document linked since the query keeps its movement.
            Ledger::gravaMovimentoDocumento(db, descricao, row.tipo, row.valor, data, r.conta, row.codigo);
        }
        tx.commit();
    } catch (const std::exception& e) {
        return {false, mensagemDeErro(txt::OcorreuUmErroAoGerarMovimentos, offset, e), MessageKind::Error};
    }
    return done;
}

} // namespace lumiro::banking
