#include "ValuesCheck.h"

#include "core/HeldRows.h"
#include "core/Money.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/Database.h"

#include <optional>
#include <vector>

namespace lumiro::maintenance {

namespace {

// Each notice of the condominium with the number and sum of the receipt
// lines that pay it, in one query.
const char* const kNotices =
    "SELECT TAviso.CodAviso, TAviso.NAviso, TAviso.Valor, TAviso.Debito, COUNT(TRecibo.CodRecibo) AS Linhas, "
    "CAST(SUM(CASE WHEN TRecibo.CodRecibo IS NULL THEN NULL ELSE TLinhasRecibo.Valor END) AS BIGINT) AS Soma "
    "FROM (TAviso LEFT JOIN TLinhasRecibo ON TLinhasRecibo.CodDoc = TAviso.CodAviso AND TLinhasRecibo.TipoDoc = 'A') "
    "LEFT JOIN TRecibo ON TRecibo.CodRecibo = TLinhasRecibo.CodRecibo "
    "WHERE TAviso.CodCondominio = ? GROUP BY TAviso.CodAviso, TAviso.NAviso, TAviso.Valor, TAviso.Debito "
    "ORDER BY TAviso.CodAviso";

// The reset, testing again what made it due.
const char* const kReset =
    "UPDATE TAviso SET Debito = Valor WHERE CodAviso = ? AND Debito = ? AND Valor IS NOT NULL "
    "AND NOT EXISTS (SELECT 1 FROM TLinhasRecibo INNER JOIN TRecibo ON TRecibo.CodRecibo = TLinhasRecibo.CodRecibo "
    "WHERE TLinhasRecibo.CodDoc = TAviso.CodAviso AND TLinhasRecibo.TipoDoc = 'A')";

QString amount(const db::Value& v)
{
    return v.isNull() ? QString() : v.toMoney().format(2, false);
}

struct Reset {
    std::int64_t codAviso = 0;
    db::Value debito;
    std::size_t entry = 0;     // its entry among the condominium's
};

} // namespace

void checkValues(db::Database& db, const QString& condominio, const DocumentRun& run, ProblemList& problems,
                 RepairCounts& counts)
{
    const auto t = [&run](int id) { return lumiro::texto(id, run.languageOffset); };
    const bool repairs = repairsAllowed(run);
    std::vector<std::optional<Problem>> entries;
    std::vector<Reset> resets;
    db.forEach(QString::fromLatin1(kNotices), {condominio}, [&](const db::Row& row) {
        const db::Value& valor = row[u"Valor"];
        const db::Value& debito = row[u"Debito"];
        const std::int64_t linhas = row.isNull(u"Linhas") ? 0 : row.integer(u"Linhas");
        const Money soma = row.money(u"Soma");
        Problem p{QStringLiteral("A"), condominio, row.integer(u"NAviso"), QString(), t(txt::ContactarAQuelbar)};
        if (!valor.isNull() && !debito.isNull() && linhas == 0) {
            if (valor.toMoney() == debito.toMoney())
                return true;
            p.descricao = t(txt::AvisoSemReciboComDebitoDiferente) + amount(debito);
            p.accao = repairs ? t(txt::DebitoRepostoNoValorDoAviso) + amount(valor) : t(txt::PorReporSoUmAdministradorPode);
            resets.push_back({row.integer(u"CodAviso"), debito, entries.size()});
            entries.emplace_back(std::move(p));
            return true;
        }
        if (!valor.isNull() && !debito.isNull()
            && soma.roundHalfAway(2) == (valor.toMoney() - debito.toMoney()).roundHalfAway(2))
            return true;
        p.descricao = QStringLiteral("V. Aviso- %1,V. Debito- %2,V. Recibo- %3")
                          .arg(amount(valor), amount(debito), soma.format(2, false));
        entries.emplace_back(std::move(p));
        return true;
    });

    const std::size_t kind = std::size_t(Repair::DebitReset) - 1;
    if (repairs && !resets.empty()) {
        // Each reset tests again what the reading saw: a notice paid or
        // changed by another workstation since is left alone.
        const QString reset = QString::fromLatin1(kReset);
        db::Transaction tx(db);
        // The condominium's row first, as every writer of its notices holds
        // it: a receipt paying these notices waits, or has paid them first.
        records::holdCondominium(db, condominio);
        for (const Reset& r : resets) {
            if (db.exec(reset, {r.codAviso, r.debito}) == 1)
                ++counts.changed[kind];
            else
                entries[r.entry].reset(); // paid or changed by another workstation meanwhile
        }
        tx.commit();
    } else {
        counts.withheld += std::int64_t(resets.size());
    }
    for (std::optional<Problem>& p : entries)
        if (p)
            problems.add(std::move(*p));
}

} // namespace lumiro::maintenance
