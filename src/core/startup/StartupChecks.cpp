#include "StartupChecks.h"

#include "core/EstadoCondominio.h"
#include "core/TextCompare.h"
#include "core/db/Schema.h"

#include <QSet>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace lumiro::startup {

using db::Database;
using db::Row;
using db::Transaction;

namespace {

// Rights keys of the occurrence windows, granted together.
const QString kOcorrencias = QStringLiteral("Ocorrencias");
const QString kTipoOcorrencia = QStringLiteral("TipoOcorrencia");

// A fraction code is stored right-justified in four characters: an empty code
// may be stored empty or as blanks.
const QString kBlankFraction = QStringLiteral("CodFraccao IS NULL OR CodFraccao IN ('', ' ', '  ', '   ', '    ')");

enum ExpenseProblemKind { TotalDiferente = 1, SemProcessamento = 2 };

std::vector<DocumentProblem> readDocuments(Database& db, const QString& sql, DocumentProblem::Kind kind,
                                           const QString& numberColumn)
{
    std::vector<DocumentProblem> out;
    db.forEach(sql, {}, [&](const Row& r) {
        out.push_back({kind, r.text(u"CodCondominio"), r.integer(numberColumn)});
        return true;
    });
    return out;
}

// The rows of one kind written since the checks of that kind last ran clean
// (the database's change marks, core/db/Schema.h). A check reads only these
// rows, so that it costs what changed rather than the whole history; once it
// has run clean, it clears the marks it read. It clears them by the keys it
// read (runs of consecutive keys), so that a mark another workstation
// commits meanwhile, whose row the check may not have seen, stays for the
// next start.
class MarkedRows {
public:
    MarkedRows(Database& db, QString kind)
        : kind_(std::move(kind))
    {
        QSet<std::int64_t> keys;
        db.forEach(QStringLiteral("SELECT Id, Chave FROM %1 WHERE Tabela = ? ORDER BY Id").arg(db::schema::changeMarkTable),
                   {kind_}, [&](const Row& r) {
                       const std::int64_t id = r.integer(u"Id");
                       if (!runs_.empty() && runs_.back().second == id - 1)
                           runs_.back().second = id;
                       else
                           runs_.emplace_back(id, id);
                       if (r.isNull(u"Chave"))
                           all_ = true;
                       else
                           keys.insert(r.integer(u"Chave"));
                       ++marks_;
                       return true;
                   });
        keys_ = keys.size();
    }
    bool any() const { return marks_ > 0; }
    // The condition that keeps the marked rows of `key`.
    QString rows(const QString& key, db::Params& params) const
    {
        if (all_)
            return QStringLiteral("1 = 1");
        params.emplace_back(kind_);
        params.emplace_back(runs_.back().second);
        return QStringLiteral("%1 IN (SELECT Chave FROM %2 WHERE Tabela = ? AND Id <= ?)")
            .arg(key, db::schema::changeMarkTable);
    }
    // True when the marks name exactly the rows to keep, each once (`keep`
    // being the marked rows whose problem stays): they stay as they are, and
    // a start that finds nothing new writes nothing.
    bool unchanged(const std::vector<std::int64_t>& keep) const
    {
        return !all_ && marks_ == keys_ && keys_ == qsizetype(keep.size());
    }
    // Clears the marks read, marking again the rows whose problem stays
    // (inside the caller's transaction).
    void clear(Database& db, const std::vector<std::int64_t>& keep = {}) const
    {
        for (const auto& [from, to] : runs_)
            db.exec(QStringLiteral("DELETE FROM %1 WHERE Tabela = ? AND Id BETWEEN ? AND ?")
                        .arg(db::schema::changeMarkTable),
                    {kind_, from, to});
        for (const std::int64_t key : keep)
            db.exec(QStringLiteral("INSERT INTO %1 (Tabela, Chave) VALUES (?, ?)").arg(db::schema::changeMarkTable),
                    {kind_, key});
    }

private:
    QString kind_;
    std::vector<std::pair<std::int64_t, std::int64_t>> runs_; // first and last key of each run
    qsizetype marks_ = 0;
    qsizetype keys_ = 0;
    bool all_ = false;
};

// Runs one check; a failure is recorded and does not stop the others.
void guarded(ProblemDocuments& result, Check check, const std::function<void()>& body)
{
    try {
        body();
    } catch (const db::DbError& e) {
        result.failures.push_back({check, e.legacyNumber(), e.engineMessage()});
    } catch (const std::exception& e) {
        result.failures.push_back({check, db::legacy::Other, QString::fromUtf8(e.what())});
    }
}

} // namespace

QString checkName(Check check)
{
    switch (check) {
    case Check::OccurrenceRights: return QStringLiteral("occurrence rights");
    case Check::NoticesWithoutOwner: return QStringLiteral("notices without fraction or payer");
    case Check::ReceiptsWithoutPayer: return QStringLiteral("receipts without payer");
    case Check::CreditsWithoutPayer: return QStringLiteral("credits without payer");
    case Check::ExpenseDocuments: return QStringLiteral("expense and revenue documents");
    case Check::PayerBankNumbers: return QStringLiteral("payer bank numbers");
    }
    return QString();
}

QString problemaTotalDiferente()
{
    return QStringLiteral("Total diferente da soma dos valores parciais.");
}

QString problemaSemProcessamento()
{
    return QStringLiteral("Sem processamento associado.");
}

ProblemDocuments StartupChecks::run(Database& db)
{
    ProblemDocuments result;
    guarded(result, Check::OccurrenceRights, [&] { result.occurrenceRightsAdded = grantOccurrenceRights(db); });

    // The documents without a fraction or a payer, listed by kind in this
    // order: notices, receipts, credits.
    guarded(result, Check::NoticesWithoutOwner, [&] {
        auto found = noticesWithoutOwner(db);
        result.documents.insert(result.documents.end(), found.begin(), found.end());
    });
    guarded(result, Check::ReceiptsWithoutPayer, [&] {
        auto found = receiptsWithoutPayer(db, &result.repairedReceipts);
        result.documents.insert(result.documents.end(), found.begin(), found.end());
    });
    guarded(result, Check::CreditsWithoutPayer, [&] {
        auto found = creditsWithoutPayer(db);
        result.documents.insert(result.documents.end(), found.begin(), found.end());
    });

    guarded(result, Check::ExpenseDocuments, [&] { result.expenses = expenseDocuments(db); });
    guarded(result, Check::PayerBankNumbers, [&] { result.payersCleaned = cleanPayerBankNumbers(db); });
    return result;
}

// When the rights keys exist but lack the occurrence windows, both keys are
// added and every user gets rights on them by level: 1 consults, 2 also
// alters, 3 also inserts, 4 and 5 also delete; other levels get none.
std::int64_t StartupChecks::grantOccurrenceRights(Database& db)
{
    auto needed = [&db] {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM TOpcao")).toInt() > 0
               && db.scalar(QStringLiteral("SELECT COUNT(*) FROM TOpcao WHERE Opcao = ?"), {kOcorrencias}).toInt() == 0;
    };
    if (!needed())
        return 0;
    Transaction tx(db);
    if (!needed()) // another workstation did it meanwhile
        return 0;
    std::int64_t added = 0;
    for (const QString& key : {kOcorrencias, kTipoOcorrencia}) {
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM TOpcao WHERE Opcao = ?"), {key}).toInt() == 0)
            db.exec(QStringLiteral("INSERT INTO TOpcao (Opcao) VALUES (?)"), {key});
        added += db.exec(QStringLiteral(
            "INSERT INTO TAcessos (CodUtilizador, Menu, Consultar, Alterar, Inserir, Eliminar) "
            "SELECT u.CodUtilizador, CAST(? AS TEXT), "
            "CASE WHEN u.NivelUtilizador BETWEEN 1 AND 5 THEN 1 ELSE 0 END, "
            "CASE WHEN u.NivelUtilizador BETWEEN 2 AND 5 THEN 1 ELSE 0 END, "
            "CASE WHEN u.NivelUtilizador BETWEEN 3 AND 5 THEN 1 ELSE 0 END, "
            "CASE WHEN u.NivelUtilizador BETWEEN 4 AND 5 THEN 1 ELSE 0 END "
            "FROM TUtilizador u "
            "WHERE NOT EXISTS (SELECT 1 FROM TAcessos a WHERE a.CodUtilizador = u.CodUtilizador AND a.Menu = ?)"),
            {key, key});
    }
    tx.commit();
    return added;
}

std::vector<DocumentProblem> StartupChecks::noticesWithoutOwner(Database& db)
{
    return readDocuments(db,
                         QStringLiteral("SELECT NAviso, CodCondominio FROM TAviso WHERE %1 OR CodPagador = 0 OR "
                                        "CodPagador IS NULL ORDER BY CodCondominio, NAviso")
                             .arg(kBlankFraction),
                         DocumentProblem::Kind::Aviso, QStringLiteral("NAviso"));
}

// A receipt without a payer takes the payer of the notices it paid (the
// lowest code when they were of several payers). A receipt that paid no
// notice of a known payer cannot be repaired and is listed.
std::vector<DocumentProblem> StartupChecks::receiptsWithoutPayer(Database& db, std::int64_t* repaired)
{
    const QString withoutPayer = QStringLiteral("(CodPagador = 0 OR CodPagador IS NULL)");
    const QString paidNotices = QStringLiteral(
        "FROM TLinhasRecibo l JOIN TAviso a ON a.CodAviso = l.CodDoc "
        "WHERE l.CodRecibo = TRecibo.CodRecibo AND l.TipoDoc = 'A' AND a.CodPagador <> 0");
    const QString listSql = QStringLiteral("SELECT NRecibo, CodCondominio FROM TRecibo WHERE %1 "
                                           "ORDER BY CodCondominio, NRecibo").arg(withoutPayer);
    // Most openings find nothing to repair: look before taking the write lock.
    std::int64_t n = 0;
    if (db.queryOne(QStringLiteral("SELECT CodRecibo FROM TRecibo WHERE %1 AND EXISTS (SELECT 1 %2)")
                        .arg(withoutPayer, paidNotices))) {
        Transaction tx(db);
        n = db.exec(QStringLiteral("UPDATE TRecibo SET CodPagador = (SELECT MIN(a.CodPagador) %1) "
                                   "WHERE %2 AND EXISTS (SELECT 1 %1)")
                        .arg(paidNotices, withoutPayer));
        tx.commit();
    }
    if (repaired)
        *repaired = n;
    return readDocuments(db, listSql, DocumentProblem::Kind::Recibo, QStringLiteral("NRecibo"));
}

std::vector<DocumentProblem> StartupChecks::creditsWithoutPayer(Database& db)
{
    return readDocuments(db,
                         QStringLiteral("SELECT NCredito, CodCondominio FROM TCredito WHERE CodPagador = 0 OR "
                                        "CodPagador IS NULL ORDER BY CodCondominio, NCredito"),
                         DocumentProblem::Kind::Credito, QStringLiteral("NCredito"));
}

// Documents of active condominiums whose zone lines do not add up to their
// total (or that have none), and expenses of any condominium without a charge
// run. A missing third party or heading leaves its name empty: the document
// is listed all the same.
//
// The totals are compared only for the documents written since the last
// clean start (their marks) and those found unbalanced then, whatever their
// condominium's state (it may become active); each through two covering
// indexes (TDespesa.Totais, TLinhasDespesa.Totais). The expenses without a
// charge run are found through the index on CodProc. The document rows are
// read afterwards, by key, only for the documents found.
std::vector<ExpenseProblem> StartupChecks::expenseDocuments(Database& db)
{
    // The sum of a document without lines: no total can equal it.
    const db::Value noLines = std::numeric_limits<std::int64_t>::min();
    const QString activo = estados::code(EstadoCondominio::Activo);
    const MarkedRows marks(db, QStringLiteral("TDespesa"));
    std::vector<std::pair<std::int64_t, int>> found;
    std::vector<std::int64_t> unbalanced;
    if (marks.any()) {
        db::Params params;
        const QString marked = marks.rows(QStringLiteral("d.CodDespesa"), params);
        params.push_back(noLines);
        db.forEach(QStringLiteral("SELECT d.CodDespesa, c.Estado FROM TDespesa d "
                                  "LEFT JOIN TCondominio c ON c.CodCondominio = d.CodCondominio "
                                  "WHERE %1 AND COALESCE(d.Valor, 0) <> COALESCE((SELECT SUM(COALESCE(l.Valor, 0)) "
                                  "FROM TLinhasDespesa l WHERE l.CodDespesa = d.CodDespesa), ?)")
                       .arg(marked),
                   params, [&](const Row& r) {
                       unbalanced.push_back(r.integer(u"CodDespesa"));
                       if (r.text(u"Estado") == activo)
                           found.emplace_back(unbalanced.back(), int(TotalDiferente));
                       return true;
                   });
    }
    db.forEach(QStringLiteral("SELECT d.CodDespesa FROM TDespesa d "
                              "WHERE (d.CodProc = 0 OR d.CodProc IS NULL) AND (d.E = 0 OR d.E IS NULL)"),
               {}, [&found](const Row& r) {
                   found.emplace_back(r.integer(u"CodDespesa"), int(SemProcessamento));
                   return true;
               });

    std::map<std::int64_t, ExpenseProblem> documents;
    constexpr std::size_t kChunk = 500; // within the embedded engine's limit of bound values
    for (std::size_t from = 0; from < found.size(); from += kChunk) {
        const std::size_t n = std::min(kChunk, found.size() - from);
        db::Params keys;
        for (std::size_t i = from; i < from + n; ++i)
            keys.emplace_back(found[i].first);
        db.forEach(QStringLiteral("SELECT d.CodDespesa, d.E, d.CodCondominio, c.Nome AS NomeCondominio, d.NDespesa, "
                                  "d.NReceita, f.Nome AS NomeFornecedor, r.Nome AS NomeRubrica FROM TDespesa d "
                                  "LEFT JOIN TCondominio c ON c.CodCondominio = d.CodCondominio "
                                  "LEFT JOIN TFornecedor f ON f.CodFornecedor = d.CodFornecedor "
                                  "LEFT JOIN TRubrica r ON r.CodRubrica = d.CodRubrica "
                                  "WHERE d.CodDespesa IN (%1)")
                       .arg(QStringLiteral("?, ").repeated(qsizetype(n) - 1) + QLatin1Char('?')),
                   keys, [&documents](const Row& r) {
                       ExpenseProblem p;
                       p.codDespesa = r.integer(u"CodDespesa");
                       p.receita = r.boolean(u"E");
                       p.condominio = r.text(u"CodCondominio");
                       p.nomeCondominio = r.text(u"NomeCondominio");
                       p.numero = p.receita ? r.integer(u"NReceita") : r.integer(u"NDespesa");
                       p.fornecedor = r.text(u"NomeFornecedor");
                       p.rubrica = r.text(u"NomeRubrica");
                       documents.emplace(p.codDespesa, std::move(p));
                       return true;
                   });
    }

    std::vector<ExpenseProblem> out;
    out.reserve(found.size());
    for (const auto& [code, problem] : found) {
        const auto it = documents.find(code);
        if (it == documents.end()) // deleted meanwhile by another workstation
            continue;
        ExpenseProblem p = it->second;
        p.problema = problem == TotalDiferente ? problemaTotalDiferente() : problemaSemProcessamento();
        out.push_back(std::move(p));
    }
    if (marks.any() && !marks.unchanged(unbalanced)) {
        Transaction tx(db);
        marks.clear(db, unbalanced);
        tx.commit();
    }
    // By condominium, expenses before revenues, by number.
    std::sort(out.begin(), out.end(), [](const ExpenseProblem& a, const ExpenseProblem& b) {
        if (const int c = text::compare(a.condominio, b.condominio); c != 0)
            return c < 0;
        return std::tie(a.receita, a.numero, a.codDespesa, a.problema)
               < std::tie(b.receita, b.numero, b.codDespesa, b.problema);
    });
    return out;
}

// The placeholder "_" of the masked entry boxes is removed from the payers'
// account numbers and NIBs; only the payers written since the last clean
// start are read, and only the rows that hold one are written.
std::int64_t StartupChecks::cleanPayerBankNumbers(Database& db)
{
    const MarkedRows marks(db, QStringLiteral("TPagador"));
    if (!marks.any())
        return 0;
    const db::Dialect& d = db.dialect();
    auto stripped = [&d](const char* column) {
        return QStringLiteral("REPLACE(%1, '_', '')").arg(d.exact(QString::fromLatin1(column)));
    };
    auto holds = [&](const char* column) {
        return QStringLiteral("LENGTH(%1) < LENGTH(%2)").arg(stripped(column), QString::fromLatin1(column));
    };
    db::Params params;
    const QString where = QStringLiteral(" WHERE %1 AND (%2 OR %3)")
                              .arg(marks.rows(QStringLiteral("CodPagador"), params), holds("NConta"), holds("NIB"));
    Transaction tx(db);
    std::int64_t n = 0;
    if (db.queryOne(QStringLiteral("SELECT CodPagador FROM TPagador") + where, params))
        n = db.exec(QStringLiteral("UPDATE TPagador SET NConta = CASE WHEN %1 THEN %2 ELSE NConta END, "
                                   "NIB = CASE WHEN %3 THEN %4 ELSE NIB END")
                        .arg(holds("NConta"), stripped("NConta"), holds("NIB"), stripped("NIB"))
                        + where,
                    params);
    marks.clear(db);
    tx.commit();
    return n;
}

} // namespace lumiro::startup
