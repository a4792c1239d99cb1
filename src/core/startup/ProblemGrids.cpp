/*
 * Builds the headings, cells and CSV description of the two problem windows from the problem
 * records, with some headings taken from the text table.
 */
#include "ProblemGrids.h"

#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::startup {

QStringList problemasHeadings()
{
    return {texto(txt::Documento), QStringLiteral("Condominio"), QStringLiteral("N Documento")};
}

QString kindHeading(DocumentProblem::Kind kind)
{
    switch (kind) {
    case DocumentProblem::Kind::Aviso: return texto(txt::Aviso);
    case DocumentProblem::Kind::Recibo: return texto(txt::Recibo);
    // A fixed text, not one from the text table.
    case DocumentProblem::Kind::Credito: return QStringLiteral("Credito");
    }
    // Reached only by a value outside the enumeration; the heading is then empty.
    return QString();
}

// A heading row is added whenever the kind differs from the previous document's, so input order
// matters. Aviso, Aviso, Recibo gives five rows: an Aviso heading, two documents, a Recibo heading
// and one document. A kind that comes back later gets a second heading.
std::vector<QStringList> problemasRows(const std::vector<DocumentProblem>& documents)
{
    std::vector<QStringList> rows;
    // Needed because `current` starts as Aviso: without it, a list opening with notices would have
    // no heading.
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

std::vector<int> problemasRecibosHeadingIds()
{
    return {txt::Tipo,       txt::Condominio,      txt::Nome,          txt::Lancamento,
            txt::Fornecedor, txt::Descricao_10696, txt::TipoDeProblema};
}

QStringList problemasRecibosCells(const ExpenseProblem& p)
{
    // Same order as the heading ids and the CSV kinds: type, condominium code, name, number, third
    // party, heading, problem.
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
    // The fourth column, the document number, is the only value.
    return {Kind::Text, Kind::Text, Kind::Text, Kind::Value, Kind::Text, Kind::Text, Kind::Text};
}

} // namespace lumiro::startup
