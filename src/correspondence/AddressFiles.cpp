/*
 * Builds the records of an address file, one row per addressee in addressFileFields order, and
 * writes them as CSV. addressRecords draws the rows from the owners or tenants of fractions;
 * collectionAddressRecords draws them from the lines of collection letters. Both gather their rows
 * first and then fill in postal addresses with a single textos::preencheDestinatarios call. The
 * records can also be merged into a letter document from a template, and isProgramPath tells
 * whether a path lies inside the program's database or workstation folders.
 */
#include "AddressFiles.h"

#include "core/Money.h"
#include "core/TextCompare.h"
#include "core/TextIds.h"
#include "core/TextProcedures.h"
#include "core/Texts.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <utility>

namespace lumiro::correspondence {

namespace {

// A per-mille with its decimals, without trailing zeros ("125,5", "80").
QString perMille(Money value)
{
    QString t = value.format(4, false);
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    // Without a comma there are no decimals, and the zeros belong to the integer part, so the text
    // is returned untouched. With a comma, "125,5000" becomes "125,5" and "80,0000" becomes "80".
    if (comma < 0)
        return t;
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char(',')))
        t.chop(1);
    return t;
}

// A path made canonical as far as it exists: the canonical folder of the
// nearest existing ancestor, and the rest as given.
QString canonical(const QString& path)
{
    // For a path such as /data/x/new/f.csv where only /data/x exists, the result is the canonical
    // /data/x followed by new/f.csv.
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    QStringList rest;
    // The loop stops at the root, where a path's folder is the path itself.
    while (!info.exists() && info.absoluteFilePath() != info.absolutePath()) {
        rest.prepend(info.fileName());
        info = QFileInfo(info.absolutePath());
    }
    // If not even the root exists, the absolute path is kept as it is.
    QString base = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    for (const QString& part : rest)
        base = QDir(base).filePath(part);
    return QDir::cleanPath(base);
}

bool within(const QString& path, const QString& folder)
{
    // A blank folder setting contains no path.
    if (folder.trimmed().isEmpty())
        return false;
    const QString f = canonical(folder);
    // The trailing '/' keeps /data/abc from counting as inside /data/ab. The caller passes a path
    // that is already canonical.
    return path == f || path.startsWith(f + QLatin1Char('/'));
}

} // namespace

const QStringList& addressFileFields()
{
    // The column order matches the order of values in both record builders and the column kinds in
    // writeAddressFile.
    static const QStringList fields{QStringLiteral("FormaTratamento"), QStringLiteral("Nome"), QStringLiteral("Morada"),
                                    QStringLiteral("Email"), QStringLiteral("CodFraccao"), QStringLiteral("Permilagem"),
                                    QStringLiteral("Obs")};
    return fields;
}

std::vector<QStringList> addressRecords(db::Database& db, const AddressFileRequest& request)
{
    const QString code = request.codCondominio.trimmed();
    // With no condominium code or no fractions, no query runs and no records are returned.
    if (code.isEmpty() || request.fraccoes.isEmpty())
        return {};
    QStringList marks;
    db::Params params{code};
    // One placeholder per fraction. The parameters bind in order: the condominium code first, then
    // the fractions.
    for (const QString& f : request.fraccoes) {
        marks << QStringLiteral("?");
        params.push_back(f);
    }
    const QString payerColumn = request.entidade == Addressee::Inquilino ? QStringLiteral("TFraccao.CodInquilino")
                                                                         : QStringLiteral("TFraccao.CodProprietario");
    const QString sql =
        QStringLiteral("SELECT TFraccao.CodFraccao, TFraccao.Permilagem, TPagador.CodPagador, TPagador.Nome, "
                       "TPagador.Email, TPagador.Obs, TPagador.FormaTratamento, TPagador.CodProcurador "
                       "FROM TFraccao INNER JOIN TPagador ON %1 = TPagador.CodPagador "
                       "WHERE TFraccao.CodCondominio = ? AND TFraccao.CodFraccao IN (%2) "
                       "ORDER BY TPagador.Nome, TPagador.CodPagador, TFraccao.CodFraccao")
            .arg(payerColumn, marks.join(QStringLiteral(", ")));
    struct Found {
        std::int64_t payer;
        QStringList record;
    };
    std::vector<Found> found;
    QSet<QString> seen;
    db.forEach(sql, params, [&](const db::Row& r) {
        const std::int64_t payer = r.integer(u"CodPagador");
        // Grouped, one record per payer and proxy.
        const QString key = QStringLiteral("%1/%2").arg(payer).arg(r.isNull(u"CodProcurador") ? 0 : r.integer(u"CodProcurador"));
        if (request.agrupar && seen.contains(key))
            return true;
        seen.insert(key);
        // The address (index 2) is left empty here and filled in after every row has been read.
        found.push_back({payer,
                         {textos::saudacao(r.text(u"FormaTratamento")), r.text(u"Nome"), QString(), r.text(u"Email"),
                          request.agrupar ? QString() : r.text(u"CodFraccao"),
                          request.agrupar ? QStringLiteral("0") : perMille(r.money(u"Permilagem")), r.text(u"Obs")}});
        return true;
    });
    std::vector<std::int64_t> payers;
    for (const Found& f : found)
        payers.push_back(f.payer);
    // A single lookup covers every payer found.
    const std::map<std::int64_t, textos::Destinatario> addressees = textos::preencheDestinatarios(db, payers, false);
    std::vector<QStringList> out;
    for (Found& f : found) {
        // A payer with no addressee entry keeps an empty address, but the record stays in the
        // output.
        if (const auto it = addressees.find(f.payer); it != addressees.end())
            f.record[2] = it->second.morada;
        out.push_back(std::move(f.record));
    }
    return out;
}

int collectionAddressRefusal(const LetterRequest& request)
{
    // Returns the text id of the refusal, or 0 when the request can go ahead.
    if (request.codCondominio.trimmed().isEmpty())
        return txt::CondominioEDePreenchimentoObrigatorio;
    if (request.fraccoes.empty())
        return txt::PorFavorSeleccioneUmaFraccao;
    return 0;
}

std::vector<QStringList> collectionAddressRecords(db::Database& db, const LetterRequest& request, int languageOffset)
{
    // A copy with credits included, so payers whose lines are only credits also get a record.
    LetterRequest all = request;
    all.incluirCreditos = true;
    const std::vector<LetterLine> lines = letterLines(db, all, languageOffset);
    if (lines.empty())
        return {};

    QHash<QString, Money> perMilles;
    db.forEach(QStringLiteral("SELECT CodFraccao, Permilagem FROM TFraccao WHERE CodCondominio = ?"),
               {request.codCondominio.trimmed()}, [&perMilles](const db::Row& r) {
                   // A fraction with a null per-mille maps to a default Money.
                   perMilles.insert(r.text(u"CodFraccao"), r.isNull(u"Permilagem") ? Money() : r.money(u"Permilagem"));
                   return true;
               });

    // One entry per addressee (grouped) or per addressee and fraction.
    struct Entry {
        QString nome; // as the letter names the addressee
        std::int64_t payer;
        QString fraccao;
    };
    std::vector<Entry> entries;
    QSet<QString> seen;
    for (const LetterLine& l : lines) {
        // When grouping, the fraction part of the key is empty, so each payer gets one entry.
        const QString key = QStringLiteral("%1/%2").arg(l.codPagador).arg(request.agrupar ? QString() : l.codFraccao);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        entries.push_back({l.destinatario, l.codPagador, request.agrupar ? QString() : l.codFraccao});
    }
    // Entries are ordered by the name the letter uses (through text::compare), then by payer, then
    // by fraction.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (const int c = text::compare(a.nome, b.nome))
            return c < 0;
        if (a.payer != b.payer)
            return a.payer < b.payer;
        return a.fraccao < b.fraccao;
    });

    std::vector<std::int64_t> payers;
    for (const Entry& e : entries)
        payers.push_back(e.payer);
    std::sort(payers.begin(), payers.end());
    // Duplicate payers are removed before the single address lookup.
    payers.erase(std::unique(payers.begin(), payers.end()), payers.end());
    const std::map<std::int64_t, textos::Destinatario> addressees = textos::preencheDestinatarios(db, payers, false);
    std::vector<QStringList> out;
    for (const Entry& e : entries) {
        const auto it = addressees.find(e.payer);
        // Unlike addressRecords, an entry whose payer has no addressee entry is dropped.
        if (it == addressees.end())
            continue;
        const textos::Destinatario& d = it->second;
        QString salutation;
        QString name = e.nome;
        const qsizetype blank = name.indexOf(QLatin1Char(' '));
        // When the addressee has a form of address, the first word of the letter's name becomes
        // the salutation: "A B C" gives the salutation for "A" and the name "B C".
        if (!d.forma.isEmpty() && blank >= 0) {
            salutation = textos::saudacaoCobranca(name.left(blank));
            name = name.mid(blank + 1);
        }
        out.push_back({salutation, name, d.morada, d.email, e.fraccao,
                       request.agrupar ? QStringLiteral("0") : perMille(perMilles.value(e.fraccao)), QString()});
    }
    return out;
}

csv::WriteResult writeAddressFile(const QString& path, const std::vector<QStringList>& records)
{
    using csv::Kind;
    // Only the sixth column, the per-mille, is written as a value; the others are text. The file
    // is readable by its owner only.
    static const csv::Kinds kinds{Kind::Text, Kind::Text, Kind::Text, Kind::Text, Kind::Text, Kind::Value, Kind::Text};
    return csv::writeFile(path, csv::recordsFile(addressFileFields(), records, kinds), csv::Readers::OwnerOnly);
}

bool isProgramPath(const InstallSettings& install, const QString& path)
{
    const QString p = canonical(path);
    return within(p, install.databaseFolder()) || within(p, install.workstationFolder);
}

QString letterDocumentPath(const QString& addressFile)
{
    const QFileInfo file(addressFile);
    // The document goes beside the address file with the same base name and .odt. For example,
    // /x/moradas.csv gives /x/moradas.odt, while an address file that is itself /x/moradas.odt
    // gives /x/moradas-cartas.odt so the address file is not overwritten.
    const QString document = QDir(file.absolutePath()).filePath(file.completeBaseName() + QStringLiteral(".odt"));
    if (QDir::cleanPath(document) == QDir::cleanPath(file.absoluteFilePath()))
        return QDir(file.absolutePath()).filePath(file.completeBaseName() + QStringLiteral("-cartas.odt"));
    return document;
}

LetterDocument writeLetterDocument(const DocumentTemplates& templates, DocumentKind kind, const QString& addressFile,
                                   const std::vector<QStringList>& records)
{
    LetterDocument out;
    out.path = letterDocumentPath(addressFile);
    // templatePath is where this kind's template belongs and is the place the messages name. An
    // empty path(kind) makes that same place the merge source.
    out.templatePath = templates.placeOf(kind);
    const QString source = templates.path(kind);
    out.result = OdtMerge(addressFileFields(), records).write(source.isEmpty() ? out.templatePath : source, out.path);
    return out;
}

QString letterDocumentText(const LetterDocument& document, int languageOffset)
{
    const auto with = [languageOffset](int id, const QString& path) {
        // The path is shown with native separators in place of the text's "<ficheiro>"
        // placeholder.
        return texto(id, languageOffset).replace(QStringLiteral("<ficheiro>"), QDir::toNativeSeparators(path));
    };
    switch (document.result.outcome) {
    case OdtMerge::Outcome::Written: return with(txt::ODocumentoDasCartasEncontraSe, document.path);
    case OdtMerge::Outcome::TemplateMissing: return with(txt::OModeloFicheiroNaoExisteO, document.templatePath);
    case OdtMerge::Outcome::TemplateUnreadable: return with(txt::OModeloFicheiroNaoEUm, document.templatePath);
    // With no records the message names no file.
    case OdtMerge::Outcome::NoRecords: return texto(txt::SemDestinatariosODocumentoDasCartas, languageOffset);
    case OdtMerge::Outcome::WriteFailed: return with(txt::NaoFoiPossivelGravarODocumento, document.path);
    }
    // Reached only for an outcome value outside the enumerators listed above.
    return {};
}

} // namespace lumiro::correspondence
