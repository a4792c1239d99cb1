/*
 * Finds documents with missing owner data: notices with a blank fraction or no payer, receipts
 * without payer and credits without payer. Receipts that paid notices of a stored payer are
 * repaired first, and only those still lacking a payer are listed. addStartupChecks registers
 * three checks that fill one shared OwnerlessDocuments, which the caller keeps and reads. all()
 * joins the lists kind by kind, and problemasRows turns them into table rows with a heading row
 * before each run of one kind.
 */
#include "DocumentOwnerChecks.h"

#include "core/HeldRows.h"
#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::receivables {

namespace {

// A fraction code is stored right-justified in four characters: an empty code
// may be stored empty or as blanks.
const QString kBlankFraction = QStringLiteral("CodFraccao IS NULL OR CodFraccao IN ('', ' ', '  ', '   ', '    ')");

// Runs a query with no parameters and maps each row to a problem of the given kind. The
// condominium is kept untrimmed, and the number comes from the named column.
std::vector<DocumentProblem> readDocuments(db::Database& db, const QString& sql, DocumentProblem::Kind kind,
                                           const QString& numberColumn)
{
    std::vector<DocumentProblem> out;
    db.forEach(sql, {}, [&](const db::Row& r) {
        out.push_back({kind, r.text(u"CodCondominio"), r.integer(numberColumn)});
        return true;
    });
    return out;
}

} // namespace

std::vector<DocumentProblem> noticesWithoutOwner(db::Database& db)
{
    // Blank covers null and each padded empty form; a payer of zero or null counts as none. Rows
    // come ordered by condominium, then number.
    return readDocuments(db,
                         QStringLiteral("SELECT NAviso, CodCondominio FROM TAviso WHERE %1 OR CodPagador = 0 OR "
                                        "CodPagador IS NULL ORDER BY CodCondominio, NAviso")
                             .arg(kBlankFraction),
                         DocumentProblem::Kind::Aviso, QStringLiteral("NAviso"));
}

// A receipt that paid no notice of a known payer cannot be repaired and is
// listed.
std::vector<DocumentProblem> receiptsWithoutPayer(db::Database& db, std::int64_t* repaired)
{
    const QString withoutPayer = QStringLiteral("(CodPagador = 0 OR CodPagador IS NULL)");
    // Only a payer still stored: a notice of a payer gone gives none.
    const QString paidNotices = QStringLiteral(
        "FROM TLinhasRecibo l JOIN TAviso a ON a.CodAviso = l.CodDoc JOIN TPagador p ON p.CodPagador = a.CodPagador "
        "WHERE l.CodRecibo = TRecibo.CodRecibo AND l.TipoDoc = 'A' AND a.CodPagador <> 0");
    // This list is read after any repair, so repaired receipts no longer appear.
    const QString listSql = QStringLiteral("SELECT NRecibo, CodCondominio FROM TRecibo WHERE %1 "
                                           "ORDER BY CodCondominio, NRecibo").arg(withoutPayer);
    // Most openings find nothing to repair: look before taking the write lock.
    std::int64_t n = 0;
    // The look runs outside the transaction. The UPDATE repeats the same conditions, so any row
    // changed in between is judged again under the lock.
    if (db.queryOne(QStringLiteral("SELECT CodRecibo FROM TRecibo WHERE %1 AND EXISTS (SELECT 1 %2)")
                        .arg(withoutPayer, paidNotices))) {
        db::Transaction tx(db);
        // The payers it gives are held for the write: a deletion of one
        // waits, then finds the receipt naming him.
        std::vector<db::Value> keys;
        // The keys come from the notice lines of every payerless receipt, before the update picks
        // among them.
        for (const db::Row& r : db.query(QStringLiteral(
                 "SELECT DISTINCT a.CodPagador FROM TRecibo r JOIN TLinhasRecibo l ON l.CodRecibo = r.CodRecibo "
                 "JOIN TAviso a ON a.CodAviso = l.CodDoc "
                 "WHERE (r.CodPagador = 0 OR r.CodPagador IS NULL) AND l.TipoDoc = 'A' AND a.CodPagador <> 0")))
            keys.push_back(r[u"CodPagador"]);
        records::holdNamed(db, records::NamedTable::payer(), keys);
        // MIN picks the lowest key when a receipt paid notices of several payers: with notices of
        // payers 7 and 12, the receipt gets 7. n counts the rows updated.
        n = db.exec(QStringLiteral("UPDATE TRecibo SET CodPagador = (SELECT MIN(a.CodPagador) %1) "
                                   "WHERE %2 AND EXISTS (SELECT 1 %1)")
                        .arg(paidNotices, withoutPayer));
        tx.commit();
    }
    // repaired may be null. It gets 0 when the look found nothing to repair.
    if (repaired)
        *repaired = n;
    return readDocuments(db, listSql, DocumentProblem::Kind::Recibo, QStringLiteral("NRecibo"));
}

std::vector<DocumentProblem> creditsWithoutPayer(db::Database& db)
{
    return readDocuments(db,
                         QStringLiteral("SELECT NCredito, CodCondominio FROM TCredito WHERE CodPagador = 0 OR "
                                        "CodPagador IS NULL ORDER BY CodCondominio, NCredito"),
                         DocumentProblem::Kind::Credito, QStringLiteral("NCredito"));
}

// The order is notices, receipts, credits, so problemasRows gives each kind one heading.
std::vector<DocumentProblem> OwnerlessDocuments::all() const
{
    std::vector<DocumentProblem> out;
    out.reserve(avisos.size() + recibos.size() + creditos.size());
    for (const std::vector<DocumentProblem>* kind : {&avisos, &recibos, &creditos})
        out.insert(out.end(), kind->begin(), kind->end());
    return out;
}

std::shared_ptr<const OwnerlessDocuments> addStartupChecks(startup::StartupChecks& checks)
{
    auto found = std::make_shared<OwnerlessDocuments>();
    // Each check clears its own list first, so a check that throws leaves that list empty rather
    // than stale. A rerun replaces the list instead of appending to it.
    checks.add({QStringLiteral("notices without fraction or payer"), [found](db::Database& db) {
                    found->avisos.clear();
                    found->avisos = noticesWithoutOwner(db);
                }});
    checks.add({QStringLiteral("receipts without payer"), [found](db::Database& db) {
                    found->recibos.clear();
                    // The count is reset before the call, so a failed run does not report the
                    // previous run's repairs.
                    found->repairedReceipts = 0;
                    found->recibos = receiptsWithoutPayer(db, &found->repairedReceipts);
                }});
    checks.add({QStringLiteral("credits without payer"), [found](db::Database& db) {
                    found->creditos.clear();
                    found->creditos = creditsWithoutPayer(db);
                }});
    return found;
}

QStringList problemasHeadings()
{
    return {texto(txt::Documento), QStringLiteral("Condominio"), QStringLiteral("N Documento")};
}

QString kindHeading(DocumentProblem::Kind kind)
{
    switch (kind) {
    case DocumentProblem::Kind::Aviso: return texto(txt::Aviso);
    case DocumentProblem::Kind::Recibo: return texto(txt::Recibo);
    // A kind outside the three enumerators falls through to an empty heading.
    case DocumentProblem::Kind::Credito: return QStringLiteral("Credito");
    }
    return QString();
}

std::vector<QStringList> problemasRows(const std::vector<DocumentProblem>& documents)
{
    std::vector<QStringList> rows;
    // first forces a heading before the first row even when its kind is Aviso, the starting value
    // of current. For Aviso, Aviso, Recibo the rows are a notices heading, two rows, a receipts
    // heading and one row. Input that is not grouped by kind repeats a heading each time its kind
    // returns, and empty input gives no rows.
    bool first = true;
    DocumentProblem::Kind current = DocumentProblem::Kind::Aviso;
    for (const DocumentProblem& d : documents) {
        if (first || d.kind != current) {
            rows.push_back({kindHeading(d.kind), QString(), QString()});
            current = d.kind;
            first = false;
        }
        rows.push_back({QString(), d.condominio, QString::number(d.numero)});
    }
    return rows;
}

} // namespace lumiro::receivables
