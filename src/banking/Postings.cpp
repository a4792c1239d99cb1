/*
 * Builds the posting grid by running one SELECT per ticked kind of kKinds. Each SELECT left-joins
 * the document's movement link, the movement and its account. The SELECTs are joined with UNION
 * ALL and ordered by the kind's index, then date, number and code. Each row carries its account
 * text when posted and comes marked when not, and the posting-state filter then drops rows in
 * memory. totais, gridRow, juntaCondominios and descricaoAutomatica work on those rows, and
 * postingForms supplies both the form codes the query binds and the abbreviations the grid shows.
 */
#include "Postings.h"

#include "banking/Choices.h"
#include "banking/FormaPagamento.h"
#include "banking/Ledger.h"
#include "banking/Movements.h"
#include "core/Dates.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"

#include <algorithm>

namespace lumiro::banking {

namespace {

// One kind of document of the grid and where its columns come from.
struct Kind {
    // The kind's tipodoc constant, bound as the link's TipoDoc in the query and copied into each
    // row read.
    const QString& tipo;
    // The selection flag that ticks this kind; consulta reads it as s.*ticked.
    bool PostingSelection::* ticked;
    bool paymentList;          // filtered by the payments list
    const char* select;        // the columns, named alike for the union
    const char* from;          // the document with its entity
    const char* codigo;        // the document's code, for its link
    const char* data;          // the date the period applies to
    const char* forma;         // the payment-form column
    const char* condicao;      // what a document of the kind must be
};

// The index of an entry is its Ordem in the query and is used to find the kind of a row read back,
// so the order here is also the grid's order of kinds. Revenue receipts and expense payments both
// come from TDespesa and are told apart by d.E and by which number is positive.
const Kind kKinds[] = {
    {tipodoc::Recibo, &PostingSelection::recibos, false,
     "d.CodRecibo AS NID, d.CodCondominio, d.NRecibo AS NDoc, d.Data AS Data, e.Nome AS Entidade, d.Valor, "
     "d.TipoDoc AS Forma, d.NDocumento AS NDocumento",
     "TRecibo d LEFT JOIN TPagador e ON e.CodPagador = d.CodPagador", "d.CodRecibo", "d.Data", "d.TipoDoc",
     "d.Valor <> 0"},
    {tipodoc::Credito, &PostingSelection::creditos, false,
     "d.CodCredito AS NID, d.CodCondominio, d.NCredito AS NDoc, d.Data AS Data, e.Nome AS Entidade, d.Valor, "
     "d.TipoDoc AS Forma, d.NDocumento AS NDocumento",
     "TCredito d LEFT JOIN TPagador e ON e.CodPagador = d.CodPagador", "d.CodCredito", "d.Data", "d.TipoDoc",
     "1 = 1"},
    {tipodoc::Receita, &PostingSelection::receitas, false,
     "d.CodDespesa AS NID, d.CodCondominio, d.NReceita AS NDoc, d.DtPag AS Data, e.Nome AS Entidade, d.Valor, "
     "d.FormPagam AS Forma, d.NDocPagam AS NDocumento",
     "TDespesa d LEFT JOIN TFornecedor e ON e.CodFornecedor = d.CodFornecedor", "d.CodDespesa", "d.DtPag",
     "d.FormPagam", "d.NReceita > 0 AND d.DtPag IS NOT NULL AND d.E = 1"},
    {tipodoc::Despesa, &PostingSelection::despesas, true,
     "d.CodDespesa AS NID, d.CodCondominio, d.NDespesa AS NDoc, d.DtPag AS Data, e.Nome AS Entidade, d.Valor, "
     "d.FormPagam AS Forma, d.NDocPagam AS NDocumento",
     "TDespesa d LEFT JOIN TFornecedor e ON e.CodFornecedor = d.CodFornecedor", "d.CodDespesa", "d.DtPag",
     "d.FormPagam", "d.NDespesa > 0 AND d.DtPag IS NOT NULL AND d.E = 0"},
};

bool anyForm(const std::array<bool, kPostingForms>& forms)
{
    return std::any_of(forms.begin(), forms.end(), [](bool b) { return b; });
}

} // namespace

const std::array<PostingForm, kPostingForms>& postingForms()
{
    // The grid's abbreviations, shorter than the movements' for a cheque.
    static const std::array<PostingForm, kPostingForms> forms = [] {
        // out is filled by each form's posicao, so the grid needs exactly one slot per payment
        // form.
        static_assert(kPostingForms == kFormasPagamento);
        const std::array<const char*, kPostingForms> shown{"N", "C", "T", "MB", "DD", "O", "CTT"};
        std::array<PostingForm, kPostingForms> out{};
        // Each form lands at its own posicao; a slot no form names would keep an empty code and
        // text id 0.
        for (const FormaPagamento& f : formasPagamento())
            out[std::size_t(f.posicao)] = {f.textId, f.letra, QString::fromLatin1(shown[std::size_t(f.posicao)])};
        return out;
    }();
    return forms;
}

QString formaAbreviada(const QString& code)
{
    // A code matching no form is returned unchanged, so an empty code stays empty in the grid.
    for (const PostingForm& f : postingForms())
        if (f.code == code)
            return f.shown;
    return code;
}

Money PostingRow::mostrado() const
{
    return valorComSinal(tipo, valor);
}

std::array<bool, kPostingForms> Postings::formasPreSeleccionadas(const SetupRow& setup, const QString& lado)
{
    std::array<bool, kPostingForms> out{};
    // A form is preselected only when the settings row posts that form's code automatically on the
    // given side.
    for (int i = 0; i < kPostingForms; ++i)
        out[std::size_t(i)] = Ledger::lancamentoAutomatico(setup, lado, postingForms()[std::size_t(i)].code);
    return out;
}

int Postings::check(const PostingSelection& s)
{
    // The first failing check wins, in the order kinds, payment forms, credit-side forms.
    if (!s.recibos && !s.creditos && !s.receitas && !s.despesas)
        return txt::PorFavorSeleccionePeloMenosUm;
    if (s.despesas && !anyForm(s.formasPagamento))
        return txt::PorFavorSeleccionePeloMenosUma_11771;
    if ((s.recibos || s.creditos || s.receitas) && !anyForm(s.formasRecebimento))
        return txt::PorFavorSeleccionePeloMenosUma_11772;
    return 0;
}

std::vector<PostingRow> Postings::consulta(db::Database& db, const PostingSelection& s)
{
    QStringList parts;
    db::Params params;
    // Parameters are pushed in the order their placeholders appear within each SELECT: link type,
    // condominium, from, to, form codes. Because the parts are joined in this same order, the list
    // stays aligned across the whole UNION ALL.
    for (int k = 0; k < int(std::size(kKinds)); ++k) {
        const Kind& kind = kKinds[k];
        if (!(s.*kind.ticked))
            continue;
        // The document's link, its movement and that movement's account: a
        // link whose movement or account is gone leaves the document
        // unposted.
        QString sql = QStringLiteral("SELECT %1 AS Ordem, %2, c.Banco, c.Conta, c.CodConta FROM %3 "
                                     "LEFT JOIN contas.TMovimentosDocumentos l ON l.NidDocumento = %4 AND l.TipoDoc = ? "
                                     "LEFT JOIN contas.TMovimentos m ON m.nid = l.NIDMovimento "
                                     "LEFT JOIN contas.TConta c ON c.CodConta = m.nidConta "
                                     "WHERE %5")
                          .arg(k)
                          .arg(QLatin1String(kind.select), QLatin1String(kind.from), QLatin1String(kind.codigo),
                               QLatin1String(kind.condicao));
        // Binds l.TipoDoc, so a link of another kind with the same document code is not matched.
        params.push_back(kind.tipo);
        if (!s.condominio.trimmed().isEmpty()) {
            sql += QStringLiteral(" AND d.CodCondominio = ?");
            params.push_back(s.condominio.trimmed());
        }
        if (s.desde.isValid()) {
            sql += QStringLiteral(" AND %1 >= ?").arg(QLatin1String(kind.data));
            params.push_back(s.desde);
        }
        if (s.ate.isValid()) {
            sql += QStringLiteral(" AND %1 <= ?").arg(QLatin1String(kind.data));
            params.push_back(s.ate);
        }
        const std::array<bool, kPostingForms>& forms = kind.paymentList ? s.formasPagamento : s.formasRecebimento;
        QStringList marks;
        for (int i = 0; i < kPostingForms; ++i)
            if (forms[std::size_t(i)]) {
                marks << QStringLiteral("?");
                params.push_back(postingForms()[std::size_t(i)].code);
            }
        const QString forma = QLatin1String(kind.forma);
        // Only when no form of the list is chosen does the kind become "1 = 0" and return nothing;
        // a chosen "Outra" always adds a mark of its own.
        QString condition = marks.isEmpty() ? QStringLiteral("1 = 0")
                                            : QStringLiteral("%1 IN (%2)").arg(forma, marks.join(QStringLiteral(", ")));
        // With "Outra" chosen, blank or NULL forms also match, e.g. "d.TipoDoc IN (?, ?) OR
        // d.TipoDoc IS NULL OR TRIM(d.TipoDoc) = ''". The parentheses added next keep this OR from
        // escaping the preceding ANDs.
        if (forms[kFormaOutra])
            condition += QStringLiteral(" OR %1 IS NULL OR TRIM(%1) = ''").arg(forma);
        sql += QStringLiteral(" AND (%1)").arg(condition);
        parts << sql;
    }
    std::vector<PostingRow> rows;
    if (parts.isEmpty())
        return rows;
    // The ORDER BY applies to the whole union through the shared aliases, and Ordem first keeps
    // the kinds apart.
    const QString sql = parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY Ordem, Data, NDoc, NID");
    db.forEach(sql, params, [&rows](const db::Row& r) {
        PostingRow row;
        row.codigo = r.integer(u"NID");
        row.condominio = r.text(u"CodCondominio").trimmed();
        row.tipo = kKinds[r.integer(u"Ordem")].tipo;
        // A NULL document number gives an empty number rather than "0".
        row.numero = r.isNull(u"NDoc") ? QString() : QString::number(r.integer(u"NDoc"));
        row.data = r.date(u"Data");
        row.entidade = r.text(u"Entidade");
        // Rounded half away from zero to cents before totals and display.
        row.valor = r.money(u"Valor").roundHalfAway(2);
        row.forma = r.text(u"Forma").trimmed();
        row.nDocumento = r.text(u"NDocumento");
        // CodConta is NULL when there is no link, or when its movement or account is gone; conta
        // then stays empty, and lancado() is false.
        if (!r.isNull(u"CodConta"))
            row.conta = Choices::accountText(r.text(u"Banco"), r.text(u"Conta")).trimmed();
        row.marcado = !row.lancado();
        rows.push_back(std::move(row));
        return true;
    });
    // The state filter runs after the query, so unposted rows removed here were still marked when
    // read.
    if (s.estado != PostingState::Todos) {
        const bool keepPosted = s.estado == PostingState::Lancados;
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [keepPosted](const PostingRow& r) { return r.lancado() != keepPosted; }),
                   rows.end());
    }
    return rows;
}

PostingTotals Postings::totais(const std::vector<PostingRow>& rows)
{
    PostingTotals t;
    for (const PostingRow& r : rows) {
        // An expense payment of 10,00 shows as -10,00; negating adds 10,00 to the debit totals.
        // Every other kind adds its shown amount to the credit side.
        if (r.tipo == tipodoc::Despesa) {
            // The grid shows an expense payment negative; the debit totals
            // count what was paid.
            t.debitoTotal += -r.mostrado();
            if (r.lancado())
                t.debitoLancado += -r.mostrado();
        } else {
            t.creditoTotal += r.mostrado();
            if (r.lancado())
                t.creditoLancado += r.mostrado();
        }
    }
    return t;
}

QStringList Postings::gridRow(const PostingRow& r)
{
    return {QString::number(r.codigo),
            r.condominio,
            r.tipo,
            r.numero,
            dates::format(r.data),
            r.entidade,
            Movements::amountText(r.mostrado()),
            formaAbreviada(r.forma),
            r.conta,
            r.marcado ? QStringLiteral("X") : QString(),
            r.nDocumento};
}

// Codes already in `codigos` are compared as given against the capitalised code; unmarked rows add
// nothing.
void Postings::juntaCondominios(const std::vector<PostingRow>& rows, QStringList& codigos)
{
    for (const PostingRow& r : rows) {
        const QString code = r.condominio.toUpper();
        if (r.marcado && !codigos.contains(code))
            codigos << code;
    }
}

QString Postings::descricaoAutomatica(const PostingRow& r)
{
    QString prefix;
    // With a payment number, e.g. form abbreviation "T", number "123", expense 45 of entity "X",
    // the text is "T 123 - -D 45 - X", with no space after "- -".
    if (!r.nDocumento.trimmed().isEmpty())
        prefix = formaAbreviada(r.forma) + QLatin1Char(' ') + r.nDocumento + QStringLiteral(" - -");
    const QString tipo = r.tipo.toUpper();
    QString letras = QStringLiteral("RE ");
    // Any kind other than receipt, credit or expense payment gets "RE ".
    if (tipo == tipodoc::Recibo || tipo == tipodoc::Credito || tipo == tipodoc::Despesa)
        letras = tipo + QLatin1Char(' ');
    return (prefix + letras + r.numero + QStringLiteral(" - ") + r.entidade).left(kDescricaoMax);
}

} // namespace lumiro::banking
