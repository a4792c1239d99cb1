/*
 * Builds report 72's values for one condominium and period. It checks that the condominium exists,
 * writes the period heading, and then runs three queries, for receipts, notices and credits, over
 * the same inclusive date range. Each query fills a section with its rows and money totals. The
 * three sections are then reordered so the list of the register that asked comes first. The payer
 * filter applies only to that register's own list, while the fraction and "only owing" filters
 * touch only the notices. Registration ties the builder to the option names parsed from a request.
 */
#include "DocumentListReport.h"

#include "core/Dates.h"
#include "core/Money.h"
#include "core/TextIds.h"
#include "core/Texts.h"

#include <algorithm>
#include <stdexcept>

namespace lumiro::receivables {

namespace {

// The open ends of the period.
const QDate kListaSemInicio(1900, 1, 1);
// Open ends become these dates, so every query binds both bounds and needs no extra branch.
const QDate kListaSemFim(2100, 12, 31);

QDate inicioDaLista(const DocumentListOptions& o)
{
    return o.inicio.isValid() ? o.inicio : kListaSemInicio;
}

QDate fimDaLista(const DocumentListOptions& o)
{
    return o.fim.isValid() ? o.fim : kListaSemFim;
}

// A list of the report: its flag, heading and totals.
report::Values seccaoDaLista(const QString& flag, const QString& nome)
{
    // Only this section's own flag is set, next to its heading and its rows list.
    report::Values s;
    s.set(flag, true);
    s.set(QStringLiteral("nome"), nome);
    s.list(QStringLiteral("linhas"));
    return s;
}

report::Values listaRecibos(db::Database& db, const DocumentListOptions& o, int languageOffset)
{
    report::Values s = seccaoDaLista(QStringLiteral("eRecibos"), texto(txt::Recibos, languageOffset));
    QString sql = QStringLiteral("SELECT r.NRecibo, r.Data, r.Valor, g.Nome FROM TRecibo r "
                                 "LEFT JOIN TPagador g ON g.CodPagador = r.CodPagador "
                                 "WHERE r.CodCondominio = ? AND r.Data >= ? AND r.Data <= ?");
    db::Params params{o.condominio, inicioDaLista(o), fimDaLista(o)};
    // The payer narrows the receipts only when the receipts register asked. Opened from notices or
    // credits, every receipt of the period is listed.
    if (o.tipo == DocumentListKind::Recibos && o.pagador != 0) {
        sql += QStringLiteral(" AND r.CodPagador = ?");
        params.push_back(o.pagador);
    }
    // The key ends the order, so two receipts with the same date and number still come out in a
    // fixed order.
    sql += QStringLiteral(" ORDER BY r.Data, r.NRecibo, r.CodRecibo");
    // The total sums exactly the rows listed, after every filter.
    Money valor;
    db.forEach(sql, params, [&](const db::Row& r) {
        report::Values& l = s.append(QStringLiteral("linhas"));
        l.set(QStringLiteral("numero"), r.integer(u"NRecibo"));
        l.set(QStringLiteral("data"), r.date(u"Data"));
        l.set(QStringLiteral("pagador"), r.text(u"Nome"));
        l.set(QStringLiteral("valor"), r.money(u"Valor"));
        valor += r.money(u"Valor");
        return true;
    });
    s.set(QStringLiteral("total_valor"), valor);
    return s;
}

report::Values listaAvisos(db::Database& db, const DocumentListOptions& o, int languageOffset)
{
    report::Values s = seccaoDaLista(QStringLiteral("eAvisos"), texto(txt::Avisos, languageOffset));
    // An empty or null description of the notice falls back to its processing's. The left joins
    // keep notices whose payer or processing row is gone, with empty text.
    QString sql = QStringLiteral("SELECT a.NAviso, a.DtEmissao, a.CodFraccao, a.Valor, a.Debito, "
                                 "CASE WHEN a.Descricao IS NULL OR a.Descricao = '' THEN p.Descricao ELSE a.Descricao END AS Descricao, "
                                 "g.Nome FROM TAviso a "
                                 "LEFT JOIN TPagador g ON g.CodPagador = a.CodPagador "
                                 "LEFT JOIN TProcessamento p ON p.CodProcessamento = a.CodProc "
                                 "WHERE a.CodCondominio = ? AND a.DtEmissao >= ? AND a.DtEmissao <= ?");
    db::Params params{o.condominio, inicioDaLista(o), fimDaLista(o)};
    // A fraction of blanks only counts as none. A real one is bound untrimmed, so it must be given
    // padded as it is stored.
    if (!o.fraccao.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND a.CodFraccao = ?");
        params.push_back(o.fraccao);
    }
    // This drops notices with nothing owing. Receipts and credits ignore this option.
    if (o.soDebito)
        sql += QStringLiteral(" AND a.Debito <> 0");
    sql += QStringLiteral(" ORDER BY a.DtEmissao, a.NAviso, a.CodAviso");
    Money valor;
    Money debito;
    db.forEach(sql, params, [&](const db::Row& r) {
        report::Values& l = s.append(QStringLiteral("linhas"));
        l.set(QStringLiteral("numero"), r.integer(u"NAviso"));
        l.set(QStringLiteral("data"), r.date(u"DtEmissao"));
        // Trimmed for display only; the match above used the stored form.
        l.set(QStringLiteral("fraccao"), r.text(u"CodFraccao").trimmed());
        l.set(QStringLiteral("descricao"), r.text(u"Descricao").trimmed());
        l.set(QStringLiteral("pagador"), r.text(u"Nome"));
        l.set(QStringLiteral("valor"), r.money(u"Valor"));
        l.set(QStringLiteral("debito"), r.money(u"Debito"));
        valor += r.money(u"Valor");
        debito += r.money(u"Debito");
        return true;
    });
    s.set(QStringLiteral("total_valor"), valor);
    s.set(QStringLiteral("total_debito"), debito);
    return s;
}

report::Values listaCreditos(db::Database& db, const DocumentListOptions& o, int languageOffset)
{
    report::Values s = seccaoDaLista(QStringLiteral("eCreditos"), texto(txt::Creditos_11497, languageOffset));
    QString sql = QStringLiteral("SELECT k.NCredito, k.Data, k.CodFraccao, k.Valor, k.Credito, g.Nome FROM TCredito k "
                                 "LEFT JOIN TPagador g ON g.CodPagador = k.CodPagador "
                                 "WHERE k.CodCondominio = ? AND k.Data >= ? AND k.Data <= ?");
    db::Params params{o.condominio, inicioDaLista(o), fimDaLista(o)};
    // As with receipts, the payer narrows credits only when the credits register asked.
    if (o.tipo == DocumentListKind::Creditos && o.pagador != 0) {
        sql += QStringLiteral(" AND k.CodPagador = ?");
        params.push_back(o.pagador);
    }
    sql += QStringLiteral(" ORDER BY k.Data, k.NCredito, k.CodCredito");
    Money valor;
    Money credito;
    db.forEach(sql, params, [&](const db::Row& r) {
        report::Values& l = s.append(QStringLiteral("linhas"));
        l.set(QStringLiteral("numero"), r.integer(u"NCredito"));
        l.set(QStringLiteral("data"), r.date(u"Data"));
        l.set(QStringLiteral("fraccao"), r.text(u"CodFraccao").trimmed());
        l.set(QStringLiteral("pagador"), r.text(u"Nome"));
        l.set(QStringLiteral("valor"), r.money(u"Valor"));
        l.set(QStringLiteral("credito"), r.money(u"Credito"));
        valor += r.money(u"Valor");
        credito += r.money(u"Credito");
        return true;
    });
    s.set(QStringLiteral("total_valor"), valor);
    s.set(QStringLiteral("total_credito"), credito);
    return s;
}

} // namespace

// Avisos, and any value outside the three enumerators, gives "A". These letters match the "tipo"
// choices registered below.
QString letraDoTipo(DocumentListKind kind)
{
    switch (kind) {
    case DocumentListKind::Recibos:
        return QStringLiteral("R");
    case DocumentListKind::Creditos:
        return QStringLiteral("C");
    case DocumentListKind::Avisos:
        break;
    }
    return QStringLiteral("A");
}

// With only inicio the heading is "Desde" and that date, and with neither it is empty. With
// soDebito and no dates, the debit text stands alone; with dates, it follows them in parentheses.
QString periodoDaLista(const DocumentListOptions& o, int languageOffset)
{
    const auto t = [languageOffset](int id) { return texto(id, languageOffset); };
    const QString blank = QStringLiteral(" ");
    QString periodo;
    if (o.inicio.isValid() && o.fim.isValid())
        periodo = t(txt::De_10676) + blank + dates::format(o.inicio) + blank + t(txt::A) + blank + dates::format(o.fim);
    else if (o.inicio.isValid())
        periodo = t(txt::Desde) + blank + dates::format(o.inicio);
    else if (o.fim.isValid())
        periodo = t(txt::Ate_10276) + blank + dates::format(o.fim);
    if (!o.soDebito)
        return periodo;
    const QString debito = t(txt::SoComValoresEmDebito);
    return periodo.isEmpty() ? debito : periodo + QStringLiteral(" (") + debito + QStringLiteral(")");
}

report::Values documentListValues(db::Database& db, const DocumentListOptions& options, int languageOffset)
{
    // The options are copied, so trimming the code leaves the caller's options unchanged. The
    // trimmed code then feeds every query.
    DocumentListOptions o = options;
    o.condominio = o.condominio.trimmed();
    const auto condominium =
        db.queryOne(QStringLiteral("SELECT CodCondominio, Nome FROM TCondominio WHERE CodCondominio = ?"), {o.condominio});
    // An empty code and an unknown one are refused with the same message.
    if (o.condominio.isEmpty() || !condominium)
        throw std::invalid_argument(texto(txt::CondominioInexistente_10446, languageOffset).toStdString());
    report::Values v;
    v.set(QStringLiteral("codCondominio"), condominium->text(u"CodCondominio").trimmed());
    v.set(QStringLiteral("nomeCondominio"), condominium->text(u"Nome").trimmed());
    v.set(QStringLiteral("periodo"), periodoDaLista(o, languageOffset));

    // All three lists are always built; tipo only picks which comes first and which one takes the
    // payer.
    std::vector<report::Values> seccoes{listaRecibos(db, o, languageOffset), listaAvisos(db, o, languageOffset),
                                        listaCreditos(db, o, languageOffset)};
    // The opening register's list first, the others in their order.
    const std::size_t first = o.tipo == DocumentListKind::Recibos ? 0 : o.tipo == DocumentListKind::Avisos ? 1 : 2;
    // Rotating [begin, first+1) moves element first to the front and keeps the others' order.
    // Credits (2) give credits, receipts, notices; notices (1) give notices, receipts, credits;
    // receipts (0) leave the vector as it is.
    std::rotate(seccoes.begin(), seccoes.begin() + std::ptrdiff_t(first), seccoes.begin() + std::ptrdiff_t(first) + 1);
    v.setList(QStringLiteral("seccoes"), std::move(seccoes));
    return v;
}

void registerDocumentList(report::ReportRegistry& registry)
{
    // The builder sets the title and values from the request's language offset. The "tipo" option
    // reads the letters A, R and C.
    registry.add(
        kDocumentListReport,
        [](db::Database& db, const DocumentListOptions& options, const report::ReportContext& context) {
            report::BuiltReport built;
            built.title = texto(txt::ListaDeDocumentos, context.languageOffset);
            built.values = documentListValues(db, options, context.languageOffset);
            return built;
        },
        report::OptionFields<DocumentListOptions>()
            .field("condominio", &DocumentListOptions::condominio)
            .choice("tipo", &DocumentListOptions::tipo,
                    {{"A", DocumentListKind::Avisos}, {"R", DocumentListKind::Recibos}, {"C", DocumentListKind::Creditos}})
            .field("inicio", &DocumentListOptions::inicio)
            .field("fim", &DocumentListOptions::fim)
            .field("pagador", &DocumentListOptions::pagador)
            .field("fraccao", &DocumentListOptions::fraccao)
            .field("sodebito", &DocumentListOptions::soDebito));
}

} // namespace lumiro::receivables
