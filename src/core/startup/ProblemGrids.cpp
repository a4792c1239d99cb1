#include "ProblemGrids.h"

namespace lumiro::startup {

QStringList problemasHeadings()
{
    return {QStringLiteral("Documento"), QStringLiteral("Condominio"), QStringLiteral("N Documento")};
}

QString kindHeading(DocumentProblem::Kind kind)
{
    switch (kind) {
    case DocumentProblem::Kind::Aviso: return QStringLiteral("Aviso");
    case DocumentProblem::Kind::Recibo: return QStringLiteral("Recibo");
    case DocumentProblem::Kind::Credito: return QStringLiteral("Credito");
    }
    return QString();
}

std::vector<QStringList> problemasRows(const std::vector<DocumentProblem>& documents)
{
    std::vector<QStringList> rows;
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
    return {12075, 10440, 11477, 11234, 11032, 10696, 12373};
}

QStringList problemasRecibosCells(const ExpenseProblem& p)
{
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

} // namespace lumiro::startup
