/*
 * Turns notices into printable documents and fills the report values of one document. The three
 * noticeDocuments functions select notices by condominium and month, by processing, or from a list
 * of codes. All of them pass their rows through Documents, which makes one document per notice or,
 * when grouping, one per payer. noticeValues then reads a document's condominium, notices and
 * payer into report::Values, and registerReports exposes this as the notice report, whose options
 * carry the condominium, the comma-separated notice codes and a message.
 */
#include "NoticeReport.h"

#include "core/Dates.h"
#include "core/Money.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/report/StandardValues.h"

#include <QStringList>

#include <map>
#include <stdexcept>

namespace lumiro::processing {

namespace {

// The documents of notices given one by one (rows of CodAviso,
// CodCondominio and CodPagador): one per notice, or one per payer.
class Documents {
public:
    explicit Documents(bool agrupar) : agrupar_(agrupar) {}
    void add(const db::Row& r)
    {
        const std::int64_t codAviso = r.integer(u"CodAviso");
        const QString codCondominio = r.text(u"CodCondominio");
        // Without grouping, each notice is a document of its own, even when several share a payer.
        if (!agrupar_) {
            documents_.push_back({codCondominio, {codAviso}});
            return;
        }
        // A null payer is keyed as -1, so all notices without a payer share one document.
        const std::int64_t payer = r.isNull(u"CodPagador") ? -1 : r.integer(u"CodPagador");
        const auto found = byPayer_.find(payer);
        // byPayer_ holds the document's index rather than the document itself, since documents_
        // may reallocate as it grows. Example, grouped: rows (1, P5), (2, P7), (3, P5) give
        // documents {1, 3} and {2}, in the order each payer first appears, and each document keeps
        // the condominium of its first notice.
        if (found == byPayer_.end()) {
            byPayer_.emplace(payer, documents_.size());
            documents_.push_back({codCondominio, {codAviso}});
        } else {
            documents_[found->second].codAvisos.push_back(codAviso);
        }
    }
    // Moves the documents out, so it is called once, after the last add.
    std::vector<NoticeDocument> take() { return std::move(documents_); }

private:
    bool agrupar_;
    std::vector<NoticeDocument> documents_;
    // The payer of each document of a grouped print; -1 for no payer.
    std::map<std::int64_t, std::size_t> byPayer_;
};

// The documents of the notices a query gives, in its order.
std::vector<NoticeDocument> documentsOf(db::Database& db, const QString& sql, const db::Params& params, bool agrupar)
{
    Documents documents(agrupar);
    // Returning true reads every row the query gives.
    db.forEach(sql, params, [&](const db::Row& r) {
        documents.add(r);
        return true;
    });
    return documents.take();
}

} // namespace

std::vector<NoticeDocument> noticeDocuments(db::Database& db, const QString& codCondominio, int mes, int ano, bool agrupar)
{
    // Year and month are bound as text. Notices come in CodAviso order, so each grouped document
    // starts with its lowest notice.
    return documentsOf(db,
                       QStringLiteral("SELECT CodAviso, CodCondominio, CodPagador FROM TAviso WHERE CodCondominio = ? "
                                      "AND Ano = ? AND Mes = ? ORDER BY CodAviso"),
                       {codCondominio, QString::number(ano), QString::number(mes)}, agrupar);
}

std::vector<NoticeDocument> noticeDocumentsOfProcessing(db::Database& db, std::int64_t codProcessamento, bool agrupar)
{
    return documentsOf(db,
                       QStringLiteral("SELECT CodAviso, CodCondominio, CodPagador FROM TAviso WHERE CodProc = ? "
                                      "ORDER BY CodAviso"),
                       {codProcessamento}, agrupar);
}

std::vector<NoticeDocument> noticeDocumentsOf(db::Database& db, const std::vector<std::int64_t>& codAvisos, bool agrupar)
{
    Documents documents(agrupar);
    // Runs one query per code, in the caller's order. A code with no notice is skipped, and an
    // empty list gives no document.
    for (const std::int64_t codAviso : codAvisos) {
        const auto r = db.queryOne(QStringLiteral("SELECT CodAviso, CodCondominio, CodPagador FROM TAviso WHERE CodAviso = ?"),
                                   {codAviso});
        if (r)
            documents.add(*r);
    }
    return documents.take();
}

QString printedMessage(const QString& typed)
{
    QString text = typed;
    // CRLF is replaced before a lone CR, otherwise each CRLF would become two line breaks.
    // Example: "a\r\nb\r" becomes "a\nb\n", then "a\nb" after trimming.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.trimmed();
}

report::Values noticeValues(db::Database& db, const NoticeDocument& document, const QString& message, int languageOffset)
{
    // A document with no notice codes is refused before anything is read.
    if (document.codAvisos.empty())
        throw std::invalid_argument("O documento não tem avisos.");
    // The document's header and footer, as the settings ask.
    report::Values v = report::documentValues(db, document.codCondominio, languageOffset);

    // A missing condominium row leaves its name and address empty instead of failing.
    const auto condominium = db.queryOne(QStringLiteral("SELECT Nome, Morada FROM TCondominio WHERE CodCondominio = ?"),
                                         {document.codCondominio});
    v.set(QStringLiteral("codCondominio"), document.codCondominio);
    v.set(QStringLiteral("nomeCondominio"), condominium ? condominium->text(u"Nome") : QString());
    v.set(QStringLiteral("moradaCondominio"), condominium ? condominium->text(u"Morada") : QString());

    Money total;
    std::optional<std::int64_t> payer;
    bool first = true;
    for (const std::int64_t codAviso : document.codAvisos) {
        const auto n = db.queryOne(
            QStringLiteral("SELECT a.NAviso, a.CodFraccao, f.Nome AS NomeFraccao, a.CodPagador, "
                           "COALESCE(a.Descricao, p.Descricao) AS Descricao, a.Mes, a.Ano, a.DtEmissao, a.DtVencimento, a.Valor "
                           "FROM TAviso a LEFT JOIN TFraccao f ON f.CodCondominio = a.CodCondominio AND f.CodFraccao = a.CodFraccao "
                           "LEFT JOIN TProcessamento p ON p.CodProcessamento = a.CodProc WHERE a.CodAviso = ?"),
            {codAviso});
        // A code whose notice is gone adds no line and nothing to the total.
        if (!n)
            continue;
        // The payer printed is the one of the first notice found. If that payer is null, the payer
        // block stays empty, whatever later notices hold.
        if (first) {
            if (!n->isNull(u"CodPagador"))
                payer = n->integer(u"CodPagador");
            first = false;
        }
        report::Values& line = v.append(QStringLiteral("avisos"));
        line.set(QStringLiteral("NAviso"), n->integer(u"NAviso"));
        const QString fraccao = n->text(u"CodFraccao").trimmed();
        const QString nome = n->text(u"NomeFraccao").trimmed();
        // Example: fraction "A" named "Loja" prints "A - Loja"; with no name it prints just "A".
        line.set(QStringLiteral("fraccao"), nome.isEmpty() ? fraccao : fraccao + QStringLiteral(" - ") + nome);
        // COALESCE in the query makes a notice's own description win over its processing's.
        line.set(QStringLiteral("descricao"), n->text(u"Descricao"));
        const int mes = n->text(u"Mes").toInt();
        // A month outside 1..12 prints the year alone.
        line.set(QStringLiteral("mes"), mes >= 1 && mes <= 12 ? dates::monthName(mes, languageOffset) + QLatin1Char(' ') + n->text(u"Ano")
                                                            : n->text(u"Ano"));
        line.set(QStringLiteral("emissao"), n->date(u"DtEmissao"));
        line.set(QStringLiteral("vencimento"), n->date(u"DtVencimento"));
        line.set(QStringLiteral("valor"), n->money(u"Valor"));
        // The total sums only the notices that got a line.
        total += n->money(u"Valor");
    }
    v.set(QStringLiteral("total"), total);

    const auto p = payer ? db.queryOne(QStringLiteral("SELECT Nome, Morada FROM TPagador WHERE CodPagador = ?"), {*payer})
                         : std::nullopt;
    v.set(QStringLiteral("nomePagador"), p ? p->text(u"Nome") : QString());
    v.set(QStringLiteral("moradaPagador"), p ? p->text(u"Morada") : QString());

    const QString printed = printedMessage(message);
    // temMensagem lets the layout leave out the message block when the cleaned message is empty.
    v.set(QStringLiteral("temMensagem"), !printed.isEmpty());
    v.set(QStringLiteral("mensagem"), printed);
    return v;
}

report::BuiltReport noticeReport(db::Database& db, const NoticeOptions& options, int languageOffset)
{
    report::BuiltReport built;
    built.title = texto(txt::Aviso, languageOffset);
    built.values = noticeValues(db, options.document, options.mensagem, languageOffset);
    return built;
}

void registerReports(report::ReportRegistry& registry)
{
    using Fields = report::OptionFields<NoticeOptions>;
    registry.add(
        kNoticeReport,
        [](db::Database& db, const NoticeOptions& options, const report::ReportContext& context) {
            return noticeReport(db, options, context.languageOffset);
        },
        Fields()
            .custom("condominio", [](NoticeOptions& o, const QString& v) { o.document.codCondominio = v; })
            .custom("avisos",
                    [](NoticeOptions& o, const QString& v) {
                        // Example: "12, 15,,20" gives codes 12, 15 and 20, since empty parts are
                        // skipped and each part is trimmed. A part that does not read as a number
                        // is refused with the whole value.
                        for (const QString& code : v.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                            bool ok = false;
                            o.document.codAvisos.push_back(code.trimmed().toLongLong(&ok));
                            if (!ok)
                                Fields::refuse(QStringLiteral("avisos"), v);
                        }
                    })
            .field("mensagem", &NoticeOptions::mensagem));
}

} // namespace lumiro::processing
