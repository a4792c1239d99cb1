/*
 * Gathers the lines of collection letters: notices with a nonzero debit and, when asked, credits
 * as negative amounts. Lines are taken either for the marked fractions of one condominium or for
 * one payer across condominiums, and every line is addressed in one lookup at the end. Requests
 * come from Criteria through the two of functions and are checked by the refusal functions before
 * any reading. keepOwedLetters and payerLetterRefusal drop or refuse letters whose balance is not
 * owed, and owner copies repeat a line under the owner's code. The stage functions clear the work
 * tables and write one TCriterios row per line.
 */
#include "CollectionLetters.h"

#include "core/TextIds.h"
#include "core/TextProcedures.h"
#include "core/Texts.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <utility>

namespace lumiro::correspondence {

namespace {

// The fraction's present owner and tenant (0: none).
struct Holders {
    std::int64_t owner = 0;
    std::int64_t tenant = 0;
};

// Builds the IN list marks, for example 3 gives "?, ?, ?" and 0 gives an empty string; letterLines
// returns before it could ask for 0.
QString placeholders(std::size_t n)
{
    QStringList marks;
    for (std::size_t i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// The addressees of the lines, each line naming its payer, read in one
// query once the lines are known.
void addressLines(db::Database& db, std::vector<LetterLine>& lines)
{
    // Each distinct payer is looked up once. A line whose payer is not found keeps an empty name
    // and address instead of being dropped.
    std::vector<std::int64_t> payers;
    for (const LetterLine& l : lines)
        payers.push_back(l.codPagador);
    std::sort(payers.begin(), payers.end());
    payers.erase(std::unique(payers.begin(), payers.end()), payers.end());
    const std::map<std::int64_t, textos::Destinatario> found = textos::preencheDestinatarios(db, payers, false);
    for (LetterLine& l : lines) {
        const auto it = found.find(l.codPagador);
        l.destinatario = it != found.end() ? it->second.nome : QString();
        l.morada = it != found.end() ? it->second.morada : QString();
    }
}

// A notice's line from its row (CodFraccao, NAviso, DtEmissao, DtVencimento,
// Debito, Descricao and its processing's DescricaoProc), of kind "A" and the
// condominium's code.
LetterLine noticeLine(const db::Row& r, const QString& codCondominio)
{
    LetterLine line;
    line.codFraccao = r.text(u"CodFraccao");
    // A blank notice description falls back to its processing's description.
    line.descricao = r.text(u"Descricao").trimmed().isEmpty() ? r.text(u"DescricaoProc") : r.text(u"Descricao");
    // The kind is "A" for notices and "C" for credits, followed by the condominium code.
    line.tipo = QStringLiteral("A") + codCondominio.trimmed();
    line.valor = r.money(u"Debito");
    line.numero = r.integer(u"NAviso");
    line.emissao = r.date(u"DtEmissao");
    line.vencimento = r.date(u"DtVencimento");
    return line;
}

// A credit's line from its row (CodFraccao, NCredito, Data, Credito,
// Descricao): minus the amount available, "Crédito" for a blank description.
LetterLine creditLine(const db::Row& r, const QString& codCondominio, const QString& creditText)
{
    LetterLine line;
    line.codFraccao = r.text(u"CodFraccao");
    line.descricao = r.text(u"Descricao").trimmed();
    if (line.descricao.isEmpty())
        line.descricao = creditText;
    line.tipo = QStringLiteral("C") + codCondominio.trimmed();
    // The credit is negated so that summing a letter gives its balance: debits 100 and 30 with a
    // credit of 50 give 80.
    line.valor = -r.money(u"Credito");
    line.numero = r.integer(u"NCredito");
    line.emissao = r.date(u"Data");
    // A credit has no due date, so its vencimento keeps its default value.
    return line;
}

} // namespace

LetterRequest LetterRequest::of(const Criteria& criteria, std::vector<MarkedFraction> marked)
{
    LetterRequest r;
    r.codCondominio = criteria.condominio1.trimmed();
    r.texto = criteria.texto1.trimmed();
    r.fraccoes = std::move(marked);
    r.desde = criteria.desde1;
    r.ate = criteria.ate1;
    r.pagadores = criteria.pagadores1;
    // The owner copy is kept only when it is both asked for and allowed for the chosen payers.
    r.copiaProprietario = criteria.copiaProprietario && copyToOwnerAllowed(criteria.pagadores1);
    r.incluirCreditos = criteria.incluirCreditos;
    r.agrupar = criteria.agruparEntidades;
    return r;
}

int letterRefusal(const LetterRequest& request)
{
    if (request.codCondominio.trimmed().isEmpty() || request.texto.trimmed().isEmpty())
        return txt::CondominioETextosSaoDePreenchimento;
    if (request.fraccoes.empty())
        return txt::SeleccioneUmaFraccao;
    return 0;
}

std::vector<LetterLine> letterLines(db::Database& db, const LetterRequest& request, int languageOffset)
{
    const QString code = request.codCondominio.trimmed();
    // An empty list returns at once, which also keeps the query from getting an empty IN ().
    if (code.isEmpty() || request.fraccoes.empty())
        return {};

    // The marked fractions: their texts, and their present owner and tenant.
    QHash<QString, QString> fractionText;
    db::Params codes;
    for (const MarkedFraction& f : request.fraccoes) {
        // The text is code, " - ", and description, cut to 50 characters.
        fractionText.insert(f.codFraccao, (f.codFraccao + QStringLiteral(" - ") + f.descricao).left(50));
        codes.push_back(f.codFraccao);
    }
    const QString in = placeholders(request.fraccoes.size());
    QHash<QString, Holders> holders;
    {
        // The condominium comes first and the codes follow, in the order of the placeholders.
        db::Params p{code};
        p.insert(p.end(), codes.begin(), codes.end());
        db.forEach(QStringLiteral("SELECT CodFraccao, CodProprietario, CodInquilino FROM TFraccao "
                                  "WHERE CodCondominio = ? AND CodFraccao IN (%1)")
                       .arg(in),
                   p, [&holders](const db::Row& r) {
                       // Only fractions that exist in the condominium get holders, with a null
                       // owner or tenant read as 0.
                       holders.insert(r.text(u"CodFraccao"),
                                      {r.isNull(u"CodProprietario") ? 0 : r.integer(u"CodProprietario"),
                                       r.isNull(u"CodInquilino") ? 0 : r.integer(u"CodInquilino")});
                       return true;
                   });
    }

    std::vector<LetterLine> out;
    // A line for its payer, then the owner's copy when asked and the owner
    // is someone else.
    const auto add = [&](LetterLine line, std::int64_t payer) {
        const Holders h = holders.value(line.codFraccao);
        if (!payerTaken(request.pagadores, payer, h.owner, h.tenant))
            return;
        line.fraccao = fractionText.value(line.codFraccao);
        line.codPagador = payer;
        out.push_back(line);
        if (request.copiaProprietario && h.owner != 0 && h.owner != payer) {
            line.codPagador = h.owner;
            out.push_back(line);
        }
    };

    QString noticeSql = QStringLiteral(
        "SELECT TAviso.CodFraccao, TAviso.CodPagador, TAviso.NAviso, TAviso.DtEmissao, TAviso.DtVencimento, "
        "TAviso.Debito, TAviso.Descricao, TProcessamento.Descricao AS DescricaoProc "
        "FROM TAviso LEFT JOIN TProcessamento ON TProcessamento.CodProcessamento = TAviso.CodProc "
        "WHERE TAviso.CodCondominio = ? AND TAviso.Debito <> 0 AND TAviso.CodFraccao IN (%1)")
                            .arg(in);
    db::Params noticeParams{code};
    noticeParams.insert(noticeParams.end(), codes.begin(), codes.end());
    // An invalid date leaves that side open. Both bounds apply to the due date, and their
    // parameters follow the codes just as the SQL adds them.
    if (request.desde.isValid()) {
        noticeSql += QStringLiteral(" AND TAviso.DtVencimento >= ?");
        noticeParams.push_back(request.desde);
    }
    if (request.ate.isValid()) {
        noticeSql += QStringLiteral(" AND TAviso.DtVencimento <= ?");
        noticeParams.push_back(request.ate);
    }
    // This order is the order in which a letter's lines print.
    noticeSql += QStringLiteral(" ORDER BY TAviso.CodFraccao, TAviso.DtVencimento, TAviso.CodAviso");
    db.forEach(noticeSql, noticeParams, [&](const db::Row& r) {
        const QString fraction = r.text(u"CodFraccao");
        // Notices of a marked code with no fraction row give no line.
        if (!holders.contains(fraction))
            return true;
        add(noticeLine(r, code), r.integer(u"CodPagador"));
        return true;
    });

    // Credits take no date range: every nonzero credit of the marked fractions is read.
    if (request.incluirCreditos) {
        db::Params creditParams{code};
        creditParams.insert(creditParams.end(), codes.begin(), codes.end());
        const QString creditText = texto(txt::Credito, languageOffset);
        db.forEach(QStringLiteral("SELECT CodFraccao, CodPagador, NCredito, Data, Credito, Descricao FROM TCredito "
                                  "WHERE CodCondominio = ? AND Credito <> 0 AND CodFraccao IN (%1) "
                                  "ORDER BY CodFraccao, Data, CodCredito")
                       .arg(in),
                   creditParams, [&](const db::Row& r) {
                       const QString fraction = r.text(u"CodFraccao");
                       if (!holders.contains(fraction))
                           return true;
                       add(creditLine(r, code, creditText), r.integer(u"CodPagador"));
                       return true;
                   });
    }
    // Addressing runs after every line is read, owner copies included, so each payer is read once.
    addressLines(db, out);
    return out;
}

// Lines are summed per letter key, and every line of a letter whose sum is at most zero is
// removed. The grouping changes the result: fraction A owing 50 and fraction B at -80 for one
// payer keep only A when not grouped, but grouped they sum to -30 and both go.
void keepOwedLetters(std::vector<LetterLine>& lines, bool agrupar)
{
    const auto letterOf = [agrupar](const LetterLine& l) {
        return std::make_pair(l.codPagador, agrupar ? QString() : l.codFraccao);
    };
    std::map<std::pair<std::int64_t, QString>, Money> sums;
    for (const LetterLine& l : lines)
        sums[letterOf(l)] = sums[letterOf(l)] + l.valor;
    // Every key was filled by the loop above, so operator[] here only reads.
    std::erase_if(lines, [&](const LetterLine& l) { return sums[letterOf(l)] <= Money(); });
}

namespace {

void stageLines(report::WorkTables& work, const std::vector<LetterLine>& lines)
{
    for (const LetterLine& l : lines)
        work.insert(report::WorkTable::TCriterios, {{QStringLiteral("Campo1"), l.morada},
                                                    {QStringLiteral("Campo2"), l.destinatario},
                                                    {QStringLiteral("Campo3"), l.fraccao},
                                                    {QStringLiteral("Campo4"), l.descricao},
                                                    {QStringLiteral("Campo5"), l.tipo},
                                                    {QStringLiteral("Campo6"), l.valor},
                                                    {QStringLiteral("Campo8"), l.numero},
                                                    {QStringLiteral("Data1"), l.emissao},
                                                    {QStringLiteral("Data2"), l.vencimento}});
}

} // namespace

void stageLetterLines(report::WorkTables& work, const QString& codCondominio, const QString& nomeCondominio,
                      const std::vector<LetterLine>& lines)
{
    // Clearing first keeps rows from an earlier staging out; Tabela1 holds the condominium's code
    // and name.
    work.clear();
    work.insert(report::WorkTable::Tabela1, {{QStringLiteral("Campo1"), codCondominio.trimmed()},
                                             {QStringLiteral("Campo2"), nomeCondominio}});
    stageLines(work, lines);
}

PayerLetterRequest PayerLetterRequest::of(db::Database& db, const Criteria& criteria, const QString& payerName)
{
    PayerLetterRequest r;
    r.nomePagador = payerName.trimmed();
    r.codPagador = criteria.pagador2;
    // With no code chosen, the typed name is matched exactly. Only a single match sets the code;
    // none or several leave 0. Returning false after the second match stops the query, since two
    // already make the name ambiguous.
    if (r.codPagador == 0 && !r.nomePagador.isEmpty()) {
        std::vector<std::int64_t> named;
        db.forEach(QStringLiteral("SELECT CodPagador FROM TPagador WHERE Nome = ? ORDER BY CodPagador"),
                   {r.nomePagador}, [&named](const db::Row& row) {
                       named.push_back(row.integer(u"CodPagador"));
                       return named.size() < 2;
                   });
        if (named.size() == 1)
            r.codPagador = named.front();
    }
    r.codCondominio = criteria.condominio2.trimmed();
    r.texto = criteria.texto2.trimmed();
    r.desde = criteria.desde2;
    r.ate = criteria.ate2;
    // Unlike LetterRequest::of, the owner-copy choice is taken here as it stands.
    r.copiaProprietario = criteria.copiaProprietario;
    return r;
}

int payerLetterRefusal(const PayerLetterRequest& request)
{
    // Only the typed name and the text are checked, not whether a payer code was found.
    if (request.nomePagador.isEmpty() || request.texto.trimmed().isEmpty())
        return txt::CondominoETextoSaoDePreenchimento;
    return 0;
}

std::vector<LetterLine> payerLetterLines(db::Database& db, const PayerLetterRequest& request, int languageOffset)
{
    std::vector<LetterLine> out;
    // No payer filter applies here: every line of the payer is kept, plus the owner's copy when
    // asked for and the owner is someone else.
    const auto add = [&](LetterLine line, std::int64_t payer, std::int64_t owner) {
        line.codPagador = payer;
        out.push_back(line);
        if (request.copiaProprietario && owner != 0 && owner != payer) {
            line.codPagador = owner;
            out.push_back(line);
        }
    };
    const auto fractionText = [](const db::Row& r) {
        // The parts are trimmed and joined by three spaces, then cut to 50 characters.
        return (r.text(u"CodFraccao").trimmed() + QStringLiteral("   ") + r.text(u"NomeFraccao").trimmed()).left(50);
    };
    const auto owner = [](const db::Row& r) { return r.isNull(u"CodProprietario") ? 0 : r.integer(u"CodProprietario"); };
    // The payer, the condominium and the range, as each kind's query needs.
    const auto restrict = [&request](QString& sql, db::Params& params, const QString& table, const QString& date) {
        params.push_back(request.codPagador);
        if (!request.codCondominio.isEmpty()) {
            sql += QStringLiteral(" AND %1.CodCondominio = ?").arg(table);
            params.push_back(request.codCondominio);
        }
        if (request.desde.isValid()) {
            sql += QStringLiteral(" AND %1.%2 >= ?").arg(table, date);
            params.push_back(request.desde);
        }
        if (request.ate.isValid()) {
            sql += QStringLiteral(" AND %1.%2 <= ?").arg(table, date);
            params.push_back(request.ate);
        }
    };

    // The INNER JOIN leaves out notices whose fraction row is gone. Credits use a LEFT JOIN
    // instead, so they are kept with an empty fraction name and owner 0.
    QString noticeSql = QStringLiteral(
        "SELECT TAviso.CodCondominio, TAviso.CodFraccao, TAviso.NAviso, TAviso.DtEmissao, TAviso.DtVencimento, "
        "TAviso.Debito, TAviso.Descricao, TProcessamento.Descricao AS DescricaoProc, TFraccao.Nome AS NomeFraccao, "
        "TFraccao.CodProprietario "
        "FROM TAviso INNER JOIN TFraccao ON TFraccao.CodCondominio = TAviso.CodCondominio "
        "AND TFraccao.CodFraccao = TAviso.CodFraccao "
        "LEFT JOIN TProcessamento ON TProcessamento.CodProcessamento = TAviso.CodProc "
        "WHERE TAviso.CodPagador = ? AND TAviso.Debito <> 0");
    db::Params noticeParams;
    restrict(noticeSql, noticeParams, QStringLiteral("TAviso"), QStringLiteral("DtVencimento"));
    noticeSql += QStringLiteral(" ORDER BY TAviso.CodCondominio, TAviso.CodFraccao, TAviso.DtVencimento, TAviso.CodAviso");
    db.forEach(noticeSql, noticeParams, [&](const db::Row& r) {
        // Each line's kind takes the condominium of its own row, since one payer's lines can span
        // condominiums.
        LetterLine line = noticeLine(r, r.text(u"CodCondominio"));
        line.fraccao = fractionText(r);
        add(line, request.codPagador, owner(r));
        return true;
    });

    QString creditSql = QStringLiteral(
        "SELECT TCredito.CodCondominio, TCredito.CodFraccao, TCredito.NCredito, TCredito.Data, TCredito.Credito, "
        "TCredito.Descricao, TFraccao.Nome AS NomeFraccao, TFraccao.CodProprietario "
        "FROM TCredito LEFT JOIN TFraccao ON TFraccao.CodCondominio = TCredito.CodCondominio "
        "AND TFraccao.CodFraccao = TCredito.CodFraccao "
        "WHERE TCredito.CodPagador = ? AND TCredito.Credito <> 0");
    db::Params creditParams;
    restrict(creditSql, creditParams, QStringLiteral("TCredito"), QStringLiteral("Data"));
    creditSql += QStringLiteral(" ORDER BY TCredito.CodCondominio, TCredito.CodFraccao, TCredito.Data, TCredito.CodCredito");
    const QString creditText = texto(txt::Credito, languageOffset);
    db.forEach(creditSql, creditParams, [&](const db::Row& r) {
        LetterLine line = creditLine(r, r.text(u"CodCondominio"), creditText);
        line.fraccao = fractionText(r);
        add(line, request.codPagador, owner(r));
        return true;
    });
    addressLines(db, out);
    return out;
}

// With no lines, the first text is returned. A sum at or below zero returns OCreditoDe, whose
// message payerInCreditText builds. Example: notices 40 and 20 with a credit of 75 sum to -15, so
// the letter is refused.
int payerLetterRefusal(const std::vector<LetterLine>& lines)
{
    if (lines.empty())
        return txt::NaoExistemAvisosNemCreditosPara;
    Money sum;
    for (const LetterLine& l : lines)
        sum = sum + l.valor;
    return sum <= Money() ? txt::OCreditoDe : 0;
}

QString payerInCreditText(const QString& payerName, int languageOffset)
{
    // Joins OCreditoDe, the name and UltrapassaOValorDosAvisosEm with single spaces, then
    // ACartaDeCobrancaNaoSera on a new line.
    return texto(txt::OCreditoDe, languageOffset).trimmed() + QLatin1Char(' ') + payerName.trimmed() + QLatin1Char(' ')
           + texto(txt::UltrapassaOValorDosAvisosEm, languageOffset) + QLatin1Char('\n')
           + texto(txt::ACartaDeCobrancaNaoSera, languageOffset);
}

void stagePayerLetterLines(report::WorkTables& work, const std::vector<LetterLine>& lines)
{
    // No Tabela1 header row is written here, only the lines after clearing.
    work.clear();
    stageLines(work, lines);
}

} // namespace lumiro::correspondence
