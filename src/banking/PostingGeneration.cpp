#include "PostingGeneration.h"

#include "core/HeldRows.h"
#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/Texts.h"

#include <QSet>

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
    std::vector<DocumentoMovimento> docs;
    for (const PostingRow& row : marcados)
        docs.push_back({row.tipo, row.valor, row.codigo});
    try {
        db::Transaction tx(db);
        // The documents held and read again first: one deleted since the
        // list was read is left out as one linked meanwhile is, no movement
        // for it.
        const std::vector<DocumentoMovimento> guardados = Ledger::seguraDocumentos(db, docs);
        QSet<std::pair<std::int64_t, QString>> presentes;
        for (const DocumentoMovimento& d : guardados)
            presentes.insert({d.codigo, d.tipo.trimmed().toUpper()});
        const auto guardado = [&presentes](const PostingRow& row) {
            return presentes.contains({row.codigo, row.tipo.trimmed().toUpper()});
        };
        if (r.modo == PostingMode::Unico) {
            // Every document gone: as when every one was linked meanwhile,
            // no movement is kept, once the account was found.
            if (guardados.empty() && !docs.empty()) {
                if (!records::holdNamed(db, records::NamedTable::account(), db::Value(r.conta)))
                    return {false, texto(txt::ContaInexistente, offset), MessageKind::Warning};
            } else {
                const Outcome outcome = Ledger::geraMovimentoDocumentos(db, offset, r.conta, typed, r.dataUnico, guardados);
                if (!outcome.ok)
                    return outcome;
            }
            tx.commit();
            return done;
        }
        // The account every movement names, held for its key: one deleted
        // since it was chosen is refused.
        if (!records::holdNamed(db, records::NamedTable::account(), db::Value(r.conta)))
            return {false, texto(txt::ContaInexistente, offset), MessageKind::Warning};
        for (const PostingRow& row : marcados) {
            if (!guardado(row))
                continue;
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
