/*
 * Reads the fractions a receiving choice concerns in one query, then renders them as report text
 * split into sections. Each Section pairs a heading, a dash length and column titles with a
 * selector and an optional builder of the extra cells. Each section is rendered only when its
 * settings switch is on. block renders one section and returns nothing when no fraction is
 * selected, so a section without findings leaves no heading behind. mensagemContencioso formats
 * one fraction's minutes and litigation on their own, for a message.
 */
#include "Irregularities.h"

#include "core/Formats.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/Validators.h"

#include <functional>

namespace lumiro::receivables {

namespace {

const QString kLine = QStringLiteral("\r\n");
const QString kTab = QStringLiteral("\t");

// A section is rendered only when on is set. dashes is the length of the line under the heading.
// When extra is null, a row holds just the condominium and the fraction.
struct Section {
    bool on;
    QString heading;
    int dashes;
    QStringList columns;
    std::function<bool(const FraccaoExaminada&)> selects;
    std::function<QStringList(const FraccaoExaminada&)> extra; // the columns after condominium and fraction
};

QString block(const Section& s, const std::vector<FraccaoExaminada>& fraccoes)
{
    QStringList rows;
    for (const FraccaoExaminada& f : fraccoes) {
        if (!s.selects(f))
            continue;
        // The condominium code is padded on the left to 4 characters by alinhaDireita, and the
        // fraction is trimmed.
        QStringList cells{validators::alinhaDireita(f.condominio, 4), f.fraccao.trimmed()};
        if (s.extra)
            cells << s.extra(f);
        rows << cells.join(kTab);
    }
    if (rows.isEmpty())
        return {};
    // Three CR LF follow the rows: one ends the last row and two leave blank lines before the next
    // block.
    return s.heading + kLine + QString(s.dashes, QLatin1Char('-')) + kLine + s.columns.join(kTab) + kLine +
           rows.join(kLine) + kLine + kLine + kLine;
}

} // namespace

std::vector<FraccaoExaminada> fraccoesExaminadas(db::Database& db, const EscolhaRecebimento& escolha)
{
    std::vector<FraccaoExaminada> out;
    QString sql = QStringLiteral(
        "SELECT f.CodCondominio, f.CodFraccao, f.DtInicioContenc, e.Nome AS Estado, f.NActas, f.PagaSegColect, "
        "f.DtApresentSeg, f.DtExpiracao, f.CapitalObrigat, f.CapitalIndivid FROM TFraccao f "
        "LEFT JOIN TEstadoContenc e ON e.CodEstadoContenc = f.CodEstadoContenc WHERE ");
    db::Params params;
    const QString condominio = escolha.condominio.trimmed();
    if (escolha.modo == ModoRecebimento::PorFraccao) {
        // Per fraction, both codes are required or nothing is read. The condominium is bound
        // trimmed, but the fraction is bound as given.
        if (condominio.isEmpty() || escolha.fraccao.trimmed().isEmpty())
            return out;
        sql += QStringLiteral("f.CodCondominio = ? AND f.CodFraccao = ?");
        params = {condominio, escolha.fraccao};
    } else {
        if (!escolha.pagador)
            return out;
        // A fraction matches when the payer is its owner or its tenant, so the same code is bound
        // twice. The condominium is added only when one was chosen.
        sql += QStringLiteral("(f.CodProprietario = ? OR f.CodInquilino = ?)");
        params = {escolha.pagador->codPagador, escolha.pagador->codPagador};
        if (!condominio.isEmpty()) {
            sql += QStringLiteral(" AND f.CodCondominio = ?");
            params.push_back(condominio);
        }
    }
    // Rows arrive sorted by condominium and fraction. The callback returns true to keep reading.
    db.forEach(sql + QStringLiteral(" ORDER BY f.CodCondominio, f.CodFraccao"), params, [&out](const db::Row& r) {
        FraccaoExaminada f;
        f.condominio = r.text(u"CodCondominio");
        f.fraccao = r.text(u"CodFraccao");
        f.dtInicioContenc = r.date(u"DtInicioContenc");
        // Because of the LEFT JOIN, the state name is Null when the fraction's state code has no
        // row, and it then becomes empty here.
        f.estadoContenc = r.text(u"Estado").trimmed();
        f.nActas = r.integer(u"NActas");
        f.pagaSegColect = r.boolean(u"PagaSegColect");
        f.dtApresentSeg = r.date(u"DtApresentSeg");
        f.dtExpiracao = r.date(u"DtExpiracao");
        f.capitalObrigat = r.money(u"CapitalObrigat");
        f.capitalIndivid = r.money(u"CapitalIndivid");
        out.push_back(f);
        return true;
    });
    return out;
}

QString textoIrregularidades(const std::vector<FraccaoExaminada>& fraccoes, const AlertasIrregularidades& alertas,
                             const QDate& hoje, int lang)
{
    const auto t = [lang](int id) { return texto(id, lang); };
    const QString cond = t(txt::Cond);
    const QString frac = t(txt::Fraccao);
    const auto individual = [](const FraccaoExaminada& f) { return !f.pagaSegColect; };
    // The blocks come out in this array's order. The four insurance sections all follow the one
    // seguro switch.
    const Section sections[] = {
        {alertas.contencioso, t(txt::Contencioso) + QLatin1Char(':'), 15, {cond, frac, t(txt::Data), t(txt::Estado)},
         [](const FraccaoExaminada& f) { return f.dtInicioContenc.isValid(); },
         [](const FraccaoExaminada& f) {
             // The date is always a cell, but the state is a cell only when a name was found, so
             // litigation rows have three or four cells.
             QStringList c{formats::data(f.dtInicioContenc)};
             if (!f.estadoContenc.isEmpty())
                 c << f.estadoContenc;
             return c;
         }},
        {alertas.actas, t(txt::ActasPAssinar) + QLatin1Char(':'), 23, {cond, frac, t(txt::Actas)},
         [](const FraccaoExaminada& f) { return f.nActas != 0; },
         [](const FraccaoExaminada& f) { return QStringList{QString::number(f.nActas)}; }},
        {alertas.seguro, t(txt::SegurosIndividuaisCujoCapitalIndividualE), 81, {cond, frac},
         [&](const FraccaoExaminada& f) {
             // This needs a mandatory capital above zero. For example, mandatory 100 with
             // individual 80 is listed, while a mandatory capital of 0 is never listed.
             return individual(f) && f.capitalObrigat > Money() && f.capitalIndivid < f.capitalObrigat;
         },
         nullptr},
        {alertas.seguro, t(txt::SegurosIndividuaisSemDataDeValidade), 49, {cond, frac},
         [&](const FraccaoExaminada& f) { return individual(f) && !f.dtExpiracao.isValid(); }, nullptr},
        // A date is midnight: an insurance valid until today has expired.
        {alertas.seguro, t(txt::SegurosIndividuaisExpirados), 36, {cond, frac, t(txt::Data).trimmed()},
         [&](const FraccaoExaminada& f) { return individual(f) && f.dtExpiracao.isValid() && f.dtExpiracao <= hoje; },
         [](const FraccaoExaminada& f) { return QStringList{formats::data(f.dtExpiracao)}; }},
        {alertas.seguro, t(txt::SegurosIndividuaisSemApresentacaoDe), 67, {cond, frac},
         [&](const FraccaoExaminada& f) { return individual(f) && !f.dtApresentSeg.isValid(); }, nullptr},
    };
    QString out;
    for (const Section& s : sections)
        if (s.on)
            out += block(s, fraccoes);
    // Returns a null string when no block produced visible text. Otherwise the text is returned
    // untrimmed, with its trailing line breaks.
    return out.trimmed().isEmpty() ? QString() : out;
}

QString mensagemContencioso(const FraccaoExaminada& f, int lang)
{
    const QString cr = QStringLiteral("\r");
    QString out;
    // Each line starts with a space and ends with a lone CR, except the state line, which has no
    // terminator. Only a positive count of minutes is shown here, whereas the minutes section
    // lists any count other than zero.
    if (f.nActas > 0)
        out += QLatin1Char(' ') + texto(txt::NDeActasPorAssinar, lang) + QLatin1Char(' ') + QString::number(f.nActas) + cr;
    if (f.dtInicioContenc.isValid())
        out += QLatin1Char(' ') + texto(txt::DataDeContencioso, lang) + QLatin1Char(' ') +
               formats::data(f.dtInicioContenc) + cr;
    if (!f.estadoContenc.isEmpty())
        out += QLatin1Char(' ') + texto(txt::EstadoDoContencioso, lang) + QLatin1Char(' ') + f.estadoContenc;
    return out;
}

} // namespace lumiro::receivables
