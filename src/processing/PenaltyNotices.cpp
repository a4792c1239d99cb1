#include "PenaltyNotices.h"

#include "core/Dates.h"
#include "core/DocumentWriter.h"
#include "core/HeldRows.h"
#include "core/Relations.h"
#include "core/Log.h"
#include "core/Numbering.h"
#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/DbError.h"

#include <algorithm>
#include <map>
#include <vector>
#include <utility>

namespace lumiro::processing {

namespace {

// The three penalty kinds in the order their processings are found and
// their notices written, with the texts of each.
struct PenaltyKind {
    TipoProcessamento tipo;
    int processingText; // the processing's description
    int noticeText;     // the notice's description, "<data>" standing for D
    Money PenaltyAmounts::*amount;
};

const PenaltyKind kPenaltyKinds[] = {
    {TipoProcessamento::JurosMora, txt::JurosDeMora, txt::JurosDeMoraEmData, &PenaltyAmounts::jurosMora},
    {TipoProcessamento::JurosCompensatorios, txt::JurosCompensatorios, txt::JurosCompensatoriosEmData,
     &PenaltyAmounts::jurosCompensatorios},
    {TipoProcessamento::PenaPecuniaria, txt::PenasPecuniarias, txt::PenasPecuniariasEmData, &PenaltyAmounts::penasPecuniarias},
};

// The condominium's processing of a penalty kind for the exercise: the first
// one stored, or a new one dated D.
std::int64_t penaltyProcessing(db::Database& db, const QString& codCondominio, const QString& exercicio,
                               const PenaltyKind& kind, const QDate& data, int languageOffset)
{
    const QString exercise = exercicio.isEmpty() ? QStringLiteral("Exercicio IS NULL") : QStringLiteral("Exercicio = ?");
    db::Params params{codCondominio, codigo(kind.tipo)};
    if (!exercicio.isEmpty())
        params.push_back(exercicio);
    if (const auto row = db.queryOne(QStringLiteral("SELECT CodProcessamento FROM TProcessamento WHERE CodCondominio = ? "
                                                    "AND TipoProc = ? AND %1 ORDER BY CodProcessamento")
                                         .arg(exercise)
                                         + db.dialect().limit(1),
                                     params))
        return row->integer(u"CodProcessamento");
    Processing p;
    p.codCondominio = codCondominio;
    p.tipo = kind.tipo;
    p.descricao = texto(kind.processingText, languageOffset);
    p.data = data;
    p.dataVenc = data;
    p.exercicio = exercicio;
    return insertProcessing(db, p);
}

} // namespace

bool PenaltyPosting::allPosted() const
{
    for (const auto& v : valores)
        if (!v)
            return false;
    return true;
}

PenaltyPosting criarAvisosPenalizacoes(Session& session, const QDate& data, const std::vector<PenaltyPostingRow>& rows)
{
    if (const records::Refusal r = rights::refusalWithout(session, QStringLiteral("Processamento"), rights::Right::Inserir,
                                                          txt::UtilizadorSemPermissaoParaEfectuar)) {
        PenaltyPosting refused;
        refused.recusa = r;
        return refused;
    }
    db::Database& db = session.db();
    const int lang = session.languageOffset;
    const WorkstationLog log(session);
    DocumentNumbering numbering(db, log, session.userCode);
    NoticeWriter writer(db, numbering, session.userCode);
    PenaltyPosting out;
    QStringList condominiums;
    for (const PenaltyPostingRow& row : rows)
        condominiums << row.codCondominio;
    // The rows' payers found gone under their holds: their rows post nothing.
    std::vector<db::Value> gonePayers;
    // The rows in their order, each condominium's penalty processings found
    // or made once.
    const auto post = [&] {
        numbering.runBanner(QStringLiteral("Penalizacoes"));
        std::map<QString, std::optional<PenaltyRules>> rulesOf;
        // The processings of a condominium and exercise, in kind order.
        std::map<std::pair<QString, QString>, std::vector<std::int64_t>> processingsOf;
        for (const PenaltyPostingRow& row : rows) {
            auto it = rulesOf.find(row.codCondominio);
            if (it == rulesOf.end())
                it = rulesOf.emplace(row.codCondominio, PenaltyRules::read(db, row.codCondominio)).first;
            if (!it->second || row.codPagador == 0
                || std::find(gonePayers.begin(), gonePayers.end(), db::Value(row.codPagador)) != gonePayers.end()) {
                out.valores.push_back(std::nullopt);
                continue;
            }
            const PenaltyRules& rules = *it->second;
            log.escreveLog(QStringLiteral("Condominio: ") + row.codCondominio);
            std::vector<std::int64_t>& processings = processingsOf[{row.codCondominio, rules.exercicio}];
            if (processings.empty())
                for (const PenaltyKind& kind : kPenaltyKinds)
                    processings.push_back(penaltyProcessing(db, row.codCondominio, rules.exercicio, kind, data, lang));
            // Computed now, after the notices of the rows before (the same
            // payer may own and rent the fraction: it is charged once).
            const PenaltyAmounts amounts =
                calcularPenalizacoes(db, rules, row.codCondominio, row.codFraccao, row.codPagador, data);
            bool numeric = false;
            const int exercicio = rules.exercicio.toInt(&numeric);
            const std::optional<std::int64_t> zona = fractionZone(db, row.codCondominio, row.codFraccao);
            for (std::size_t k = 0; k < std::size(kPenaltyKinds); ++k) {
                const PenaltyKind& kind = kPenaltyKinds[k];
                const Money valor = amounts.*kind.amount;
                if (valor.isZero())
                    continue;
                Notice n;
                n.codCondominio = row.codCondominio;
                n.codFraccao = row.codFraccao;
                n.codZona = zona;
                n.codPagador = row.codPagador;
                n.codProc = processings[k];
                n.tipo = kind.tipo;
                n.dtEmissao = data;
                n.dtVencimento = data;
                if (numeric)
                    n.ano = exercicio;
                n.valor = valor;
                n.descricao = texto(kind.noticeText, lang).replace(QLatin1String("<data>"), dates::format(data));
                writer.add(n);
            }
            for (Notice& n : writer.write())
                out.avisos.push_back(std::move(n));
            out.valores.push_back(amounts);
        }
    };
    try {
        // Through the writer of numbered documents: the insert right, one
        // transaction, the rows' condominiums and their counters rows held in
        // code order (a condominium no longer stored posts nothing, as below).
        const records::Result done = records::writeDocument(
            session,
            {.rightsKey = QStringLiteral("Processamento"),
             .right = rights::Right::Inserir,
             .deniedText = txt::UtilizadorSemPermissaoParaEfectuar},
            {.hold =
                 [&](records::DocumentContext& c) {
                     records::holdCondominiumsAndCounters(c.db, condominiums);
                     // Then the rows' payers, each for its key: a payer's
                     // deletion waits for the notices; one gone already posts
                     // nothing, as below.
                     std::vector<db::Value> payers;
                     for (const PenaltyPostingRow& row : rows)
                         payers.emplace_back(row.codPagador);
                     return records::holdNamedKeys(c.db, QStringLiteral("TAviso"), QStringLiteral("CodPagador"), payers,
                                                   QStringLiteral("processing::criarAvisosPenalizacoes"), &gonePayers);
                 },
             .write =
                 [&post](records::DocumentContext&) {
                     post();
                     return db::Value();
                 }});
        if (!done.isDone()) {
            PenaltyPosting refused;
            refused.recusa = done.refusal;
            return refused;
        }
        numbering.closeBanner();
    } catch (const std::exception& e) {
        numbering.closeBanner(e); // a numbering refusal closed it already
        throw;
    }
    return out;
}

} // namespace lumiro::processing
