/*
 * Builds report 101's values and registers the expense reports. transferOrderValues reads the
 * settings row, the condominium and its principal account, then the marked expenses in groups of
 * keys. It sorts the expenses by third party and number and adds their rounded values into
 * "total". registerReports adds report 101 with a builder that takes the printing date from the
 * report context, then has the justification, revenue document and listing reports register
 * themselves.
 */
#include "TransferOrders.h"

#include "expenses/Justification.h"
#include "expenses/ExpenseListings.h"
#include "expenses/RevenueDocument.h"

#include "core/Dates.h"
#include "core/TextCompare.h"
#include "core/TextIds.h"
#include "core/Texts.h"

#include <algorithm>
#include <tuple>

namespace lumiro::expenses {

QString localData(const SetupRow& setup, const QDate& hoje)
{
    if (!setup.imprime())
        return {};
    // The date printed is the day after `hoje`, so printed on the last day of a month the line
    // shows the first of the next.
    return setup.local() + QStringLiteral(", ") + dates::format(hoje.addDays(1));
}

report::Values transferOrderValues(db::Database& db, const TransferOrdersOptions& options, const QDate& hoje)
{
    report::Values v;
    v.set(QStringLiteral("localData"), localData(SetupRow::read(db), hoje));
    // The trimmed code is both the query key and the "codigo" shown when no condominium row
    // matches.
    const QString codigo = options.condominio.trimmed();
    const std::optional<db::Row> cond = db.queryOne(
        QStringLiteral("SELECT CodCondominio, Nome, Morada, NContribuinte FROM TCondominio WHERE CodCondominio = ?"),
        {codigo});
    v.set(QStringLiteral("codigo"), cond ? cond->text(u"CodCondominio").trimmed() : codigo);
    v.set(QStringLiteral("nome"), cond ? cond->text(u"Nome") : QString());
    v.set(QStringLiteral("morada"), cond ? cond->text(u"Morada") : QString());
    v.set(QStringLiteral("contribuinte"), cond ? cond->text(u"NContribuinte") : QString());
    // With several links flagged ContaPrincipal, only the one with the lowest CodConta is printed.
    const std::optional<db::Row> conta = db.queryOne(
        QStringLiteral("SELECT c.Banco, c.Agencia, c.Conta, c.NIB FROM TContaCondom l "
                       "INNER JOIN contas.TConta c ON c.CodConta = l.CodConta "
                       "WHERE l.CodCondominio = ? AND l.ContaPrincipal = ? ORDER BY c.CodConta")
            + db.dialect().limit(1),
        {codigo, true});
    v.set(QStringLiteral("banco"), conta ? conta->text(u"Banco") : QString());
    v.set(QStringLiteral("agencia"), conta ? conta->text(u"Agencia") : QString());
    v.set(QStringLiteral("conta"), conta ? conta->text(u"Conta") : QString());
    v.set(QStringLiteral("nib"), conta ? conta->text(u"NIB") : QString());

    // Taken by reference before any rows are read, so every line emplaced below lands in v's list.
    std::vector<report::Values>& linhas = v.list(QStringLiteral("linhas"));
    Money total;
    std::vector<std::int64_t> keys;
    for (const QString& k : options.despesas) {
        bool ok = false;
        // Keys that are not integers after trimming, such as "12a" or a blank entry, are dropped
        // without notice.
        const std::int64_t key = k.trimmed().toLongLong(&ok);
        if (ok)
            keys.push_back(key);
    }
    struct Linha {
        QString terceiro, nib, documento;
        std::int64_t numero = 0, codigo = 0;
        QDate data;
        Money valor;
    };
    std::vector<Linha> lidas;
    // In groups, so that no statement binds more values than an engine takes.
    constexpr std::size_t kGroup = 500;
    // Without a principal account no statement runs and "linhas" stays empty. With 1200 keys there
    // are three statements, of 500, 500 and 200 keys.
    for (std::size_t from = 0; conta && from < keys.size(); from += kGroup) {
        QStringList marks;
        // The condominium and E bound false fill the first two placeholders, and the keys follow
        // in the IN list's order. E false leaves out the revenues.
        db::Params params{codigo, false};
        for (std::size_t i = from; i < keys.size() && i < from + kGroup; ++i) {
            marks << QStringLiteral("?");
            params.push_back(keys[i]);
        }
        db.forEach(QStringLiteral("SELECT d.CodDespesa, f.Nome, f.NIB, d.NDespesa, d.NDocumento, d.DtDesp, d.Valor "
                                  "FROM TDespesa d INNER JOIN TFornecedor f ON f.CodFornecedor = d.CodFornecedor "
                                  "WHERE d.CodCondominio = ? AND d.E = ? AND d.CodDespesa IN (%1)")
                       .arg(marks.join(QStringLiteral(", "))),
                   params, [&lidas](const db::Row& r) {
                       // Each value is rounded half away from zero to the cent here, so the total
                       // below equals the sum of the printed lines.
                       lidas.push_back({r.text(u"Nome"), r.text(u"NIB"), r.text(u"NDocumento"), r.integer(u"NDespesa"),
                                        r.integer(u"CodDespesa"), r.date(u"DtDesp"),
                                        r.money(u"Valor").roundHalfAway(2)});
                       return true;
                   });
    }
    // Ties on the third party's name go by expense number, then by key, so the order does not
    // depend on the database's.
    std::sort(lidas.begin(), lidas.end(), [](const Linha& a, const Linha& b) {
        if (const int c = text::compare(a.terceiro, b.terceiro); c != 0)
            return c < 0;
        return std::tie(a.numero, a.codigo) < std::tie(b.numero, b.codigo);
    });
    for (const Linha& l : lidas) {
        report::Values& item = linhas.emplace_back();
        item.set(QStringLiteral("terceiro"), l.terceiro);
        item.set(QStringLiteral("nibTerceiro"), l.nib);
        item.set(QStringLiteral("numero"), l.numero);
        item.set(QStringLiteral("documento"), l.documento);
        item.set(QStringLiteral("data"), l.data);
        item.set(QStringLiteral("valor"), l.valor);
        total += l.valor;
    }
    v.set(QStringLiteral("total"), total);
    return v;
}

void registerReports(report::ReportRegistry& registry)
{
    registry.add(
        kTransferOrders,
        [](db::Database& db, const TransferOrdersOptions& options, const report::ReportContext& context) {
            report::BuiltReport built;
            built.title = texto(txt::OrdensDeTransferencia, context.languageOffset);
            // An invalid printing time in the context falls back to today's date.
            const QDate hoje = context.printedAt.isValid() ? context.printedAt.date() : QDate::currentDate();
            built.values = transferOrderValues(db, options, hoje);
            return built;
        },
        report::OptionFields<TransferOrdersOptions>()
            .field("condominio", &TransferOrdersOptions::condominio)
            .field("despesas", &TransferOrdersOptions::despesas));
    registerJustificativo(registry);
    registerDocumentoReceita(registry);
    registerListagens(registry);
}

} // namespace lumiro::expenses
