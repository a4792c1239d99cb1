/*
 * Finds expense and revenue documents whose total differs from the sum of their lines (reported
 * only in active condominiums) or that have no processing, for a startup check. Only marked
 * documents are queried. Those found are read back by key in chunks, turned into report rows, and
 * the marks are reduced to the documents still flagged. The rows are sorted, and the heading, cell
 * and CSV functions give the seven report columns in one shared order.
 */
#include "ExpenseChecks.h"

#include "core/EstadoCondominio.h"
#include "core/TextCompare.h"
#include "core/TextIds.h"
#include "core/startup/ChangeMarks.h"

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>
#include <utility>

namespace lumiro::expenses {

namespace {

// Tags in the found pairs, mapped back to their problem texts when the output rows are built.
enum ExpenseProblemKind { TotalDiferente = 1, SemProcessamento = 2 };

} // namespace

QString problemaTotalDiferente()
{
    return QStringLiteral("Total diferente da soma dos valores parciais.");
}

QString problemaSemProcessamento()
{
    return QStringLiteral("Sem processamento associado.");
}

// A missing third party or heading leaves its name empty: the document is
// listed all the same.
//
// Only the documents written since the last clean start (their marks) are
// read, and those found with a problem then, which stay marked until they
// are mended, whatever their condominium's state (it may become active). The
// totals are compared through two covering indexes (TDespesa.Totais,
// TLinhasDespesa.Totais); the document rows are read afterwards, by key,
// only for the documents found.
std::vector<ExpenseProblem> expenseDocuments(db::Database& db)
{
    // The sum of a document without lines: no total can equal it.
    const db::Value noLines = std::numeric_limits<std::int64_t>::min();
    // Compared with each row's condominium state text to decide whether a total mismatch is
    // reported.
    const QString activo = estados::code(EstadoCondominio::Activo);
    const startup::MarkedRows marks(db, QStringLiteral("TDespesa"));
    std::vector<std::pair<std::int64_t, int>> found;
    std::vector<std::int64_t> kept;
    // With no marks, nothing is queried, the result is empty and no mark is cleared.
    if (marks.any()) {
        // noLines is bound first, for the "?" in the COALESCE, ahead of any values marks.rows
        // appends for its own condition.
        db::Params params{noLines};
        const QString marked = marks.rows(QStringLiteral("d.CodDespesa"), params);
        db.forEach(QStringLiteral("SELECT * FROM (SELECT d.CodDespesa, c.Estado, "
                                  "CASE WHEN COALESCE(d.Valor, 0) <> COALESCE((SELECT SUM(COALESCE(l.Valor, 0)) "
                                  "FROM TLinhasDespesa l WHERE l.CodDespesa = d.CodDespesa), ?) THEN 1 ELSE 0 END "
                                  "AS Diferente, "
                                  "CASE WHEN (d.CodProc = 0 OR d.CodProc IS NULL) AND (d.E = 0 OR d.E IS NULL) "
                                  "THEN 1 ELSE 0 END AS SemProc "
                                  "FROM TDespesa d LEFT JOIN TCondominio c ON c.CodCondominio = d.CodCondominio "
                                  "WHERE %1) x WHERE x.Diferente = 1 OR x.SemProc = 1")
                       .arg(marked),
                   params, [&](const db::Row& r) {
                       const std::int64_t code = r.integer(u"CodDespesa");
                       // Every row the query returns is kept, including a total mismatch in a
                       // condominium that is not active and so is not reported.
                       kept.push_back(code);
                       // A document with both problems gives two entries in found.
                       if (r.integer(u"Diferente") == 1 && r.text(u"Estado") == activo)
                           found.emplace_back(code, int(TotalDiferente));
                       if (r.integer(u"SemProc") == 1)
                           found.emplace_back(code, int(SemProcessamento));
                       return true;
                   });
    }

    std::map<std::int64_t, ExpenseProblem> documents;
    constexpr std::size_t kChunk = 500; // within the embedded engine's limit of bound values
    // For example, 1,203 entries are read in chunks of 500, 500 and 203.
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
                   keys, [&documents](const db::Row& r) {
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
    // Marks are rewritten, inside one transaction, only when the kept set differs from the marks.
    if (marks.any() && !marks.unchanged(kept)) {
        db::Transaction tx(db);
        marks.clear(db, kept);
        tx.commit();
    }
    // By condominium, expenses before revenues, by number.
    std::sort(out.begin(), out.end(), [](const ExpenseProblem& a, const ExpenseProblem& b) {
        // Condominium codes are compared with text::compare; ties fall to receita, so false
        // (expenses) comes before true (revenues), then to number, key and problem text.
        if (const int c = text::compare(a.condominio, b.condominio); c != 0)
            return c < 0;
        return std::tie(a.receita, a.numero, a.codDespesa, a.problema)
               < std::tie(b.receita, b.numero, b.codDespesa, b.problema);
    });
    return out;
}

std::shared_ptr<const std::vector<ExpenseProblem>> addStartupChecks(startup::StartupChecks& checks)
{
    // Registers expenseDocuments under the name "expense and revenue documents" and returns the
    // shared result the check keeps.
    return checks.addKept<std::vector<ExpenseProblem>>(QStringLiteral("expense and revenue documents"),
                                                       &expenseDocuments, true);
}

std::vector<int> problemasRecibosHeadingIds()
{
    // Seven headings, in the same order as the cells below and the CSV header.
    return {txt::Tipo,       txt::Condominio,      txt::Nome,          txt::Lancamento,
            txt::Fornecedor, txt::Descricao_10696, txt::TipoDeProblema};
}

QStringList problemasRecibosCells(const ExpenseProblem& p)
{
    // "R" marks a revenue and "D" an expense.
    return {p.receita ? QStringLiteral("R") : QStringLiteral("D"), p.condominio, p.nomeCondominio,
            QString::number(p.numero), p.fornecedor, p.rubrica, p.problema};
}

QString tituloProblemas()
{
    return QStringLiteral("Documentos com problemas");
}

QString problemasRecibosCsvHeader()
{
    return QStringLiteral("Tipo;Código Condomínio;Nome Condomínio;Nº Doc;Fornecedor;Descrição;Tipo Problema");
}

csv::Kinds problemasRecibosCsvKinds()
{
    using csv::Kind;
    // Only the fourth column, the document number, is a value; the rest are text.
    return {Kind::Text, Kind::Text, Kind::Text, Kind::Value, Kind::Text, Kind::Text, Kind::Text};
}

} // namespace lumiro::expenses
