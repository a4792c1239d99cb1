#pragma once

#include "banking/BankingFixtures.h"
#include "support/Fixtures.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

// The documents the year-end reports read, written as rows for one
// condominium and one payer: notices, credits, receipts with their lines,
// expenses and revenues with their zone shares, headings and budget lines.
namespace lumiro::test {

class YearEndDocuments {
public:
    YearEndDocuments(db::Database& db, QString condominio, std::int64_t pagador)
        : db_(db), condominio_(std::move(condominio)), pagador_(pagador) {}

    // The fraction and payer of the documents written from now on.
    void use(const QString& fraccao, std::int64_t pagador)
    {
        fraccao_ = fraccao;
        pagador_ = pagador;
    }

    // A notice of the fraction in use ("A" at first), unpaid, of processing `proc` (none: 0).
    std::int64_t notice(const char* tipo, const QDate& emissao, const char* valor, std::int64_t proc = 0)
    {
        RowBuilder row(QStringLiteral("TAviso"));
        row.set(QStringLiteral("CodCondominio"), condominio_)
            .set(QStringLiteral("CodFraccao"), fraccao_)
            .set(QStringLiteral("CodPagador"), pagador_)
            .set(QStringLiteral("NAviso"), ++notices_)
            .set(QStringLiteral("TipoProc"), QString::fromLatin1(tipo))
            .set(QStringLiteral("DtEmissao"), emissao)
            .set(QStringLiteral("DtVencimento"), emissao)
            .set(QStringLiteral("Valor"), euros(valor))
            .set(QStringLiteral("Debito"), euros(valor));
        if (proc)
            row.set(QStringLiteral("CodProc"), proc);
        return row.insert(db_, QStringLiteral("CodAviso"));
    }
    std::int64_t credit(const QDate& data, const char* valor)
    {
        return RowBuilder(QStringLiteral("TCredito"))
            .set(QStringLiteral("CodCondominio"), condominio_)
            .set(QStringLiteral("CodFraccao"), fraccao_)
            .set(QStringLiteral("CodPagador"), pagador_)
            .set(QStringLiteral("NCredito"), ++credits_)
            .set(QStringLiteral("Data"), data)
            .set(QStringLiteral("Valor"), euros(valor))
            .set(QStringLiteral("Credito"), euros(valor))
            .insert(db_, QStringLiteral("CodCredito"));
    }
    // A receipt worth its notice lines ('A') less its credit lines ('C').
    std::int64_t receipt(const QDate& data, const std::vector<std::tuple<char, std::int64_t, const char*>>& lines)
    {
        Money total;
        for (const auto& [k, doc, valor] : lines)
            total += k == 'A' ? euros(valor) : Money() - euros(valor);
        const std::int64_t r = RowBuilder(QStringLiteral("TRecibo"))
                                   .set(QStringLiteral("CodCondominio"), condominio_)
                                   .set(QStringLiteral("CodPagador"), pagador_)
                                   .set(QStringLiteral("NRecibo"), ++receipts_)
                                   .set(QStringLiteral("Data"), data)
                                   .set(QStringLiteral("Valor"), total)
                                   .insert(db_, QStringLiteral("CodRecibo"));
        for (const auto& [k, doc, valor] : lines)
            RowBuilder(QStringLiteral("TLinhasRecibo"))
                .set(QStringLiteral("CodRecibo"), r)
                .set(QStringLiteral("CodDoc"), doc)
                .set(QStringLiteral("TipoDoc"), QString(QLatin1Char(k)))
                .set(QStringLiteral("Valor"), euros(valor))
                .insert(db_);
        return r;
    }
    // An expense (or a revenue) paid on `pago` when valid, of processing
    // `proc` (none: 0).
    std::int64_t document(bool revenue, const char* tipo, const QDate& data, const QDate& pago, const char* valor,
                          std::int64_t proc = 0)
    {
        return documentRow(revenue, tipo, data, pago, euros(valor), proc, 0);
    }
    // An expense (or a revenue) of a heading (none: 0), worth its zone
    // shares, of processing `proc` (none: 0).
    std::int64_t zoneDocument(std::int64_t rubrica, bool revenue, const char* tipo, const QDate& data, const QDate& pago,
                              const std::vector<std::pair<std::int64_t, const char*>>& shares, std::int64_t proc = 0)
    {
        Money total;
        for (const auto& [zona, valor] : shares)
            total += euros(valor);
        const std::int64_t d = documentRow(revenue, tipo, data, pago, total, proc, rubrica);
        for (const auto& [zona, valor] : shares)
            RowBuilder(QStringLiteral("TLinhasDespesa"))
                .set(QStringLiteral("CodDespesa"), d)
                .set(QStringLiteral("CodZona"), zona)
                .set(QStringLiteral("Valor"), euros(valor))
                .insert(db_);
        return d;
    }

private:
    std::int64_t documentRow(bool revenue, const char* tipo, const QDate& data, const QDate& pago, Money valor,
                             std::int64_t proc, std::int64_t rubrica)
    {
        RowBuilder row(QStringLiteral("TDespesa"));
        row.set(QStringLiteral("CodCondominio"), condominio_)
            .set(QStringLiteral("E"), revenue)
            .set(QStringLiteral("TipoProc"), QString::fromLatin1(tipo))
            .set(QStringLiteral("DtDesp"), data)
            .set(QStringLiteral("DtPag"), pago.isValid() ? db::Value(pago) : db::Value())
            .set(QStringLiteral("Valor"), valor);
        if (proc)
            row.set(QStringLiteral("CodProc"), proc);
        if (rubrica)
            row.set(QStringLiteral("CodRubrica"), rubrica);
        return row.insert(db_, QStringLiteral("CodDespesa"));
    }

    db::Database& db_;
    QString condominio_;
    QString fraccao_ = QStringLiteral("   A");
    std::int64_t pagador_ = 0;
    int notices_ = 0, credits_ = 0, receipts_ = 0;
};

// The budget of a condominium's exercise, from `inicio` to `fim`.
inline std::int64_t addBudget(db::Database& db, const QString& condominio, const char* periodo, const QDate& inicio,
                              const QDate& fim)
{
    return RowBuilder(QStringLiteral("TOrcamento"))
        .set(QStringLiteral("CodCondominio"), condominio)
        .set(QStringLiteral("Periodo"), QString::fromLatin1(periodo))
        .set(QStringLiteral("DtInicio"), inicio)
        .set(QStringLiteral("DtFim"), fim)
        .insert(db, QStringLiteral("CodOrcamento"));
}

// A budget heading of expenses or of revenues.
inline std::int64_t addHeading(db::Database& db, const char* nome, int ordem, bool revenue)
{
    return RowBuilder(QStringLiteral("TRubrica"))
        .set(QStringLiteral("Nome"), QString::fromUtf8(nome))
        .set(QStringLiteral("NOrdem"), ordem)
        .set(QStringLiteral("DESPESA"), !revenue)
        .set(QStringLiteral("RECEITA"), revenue)
        .insert(db, QStringLiteral("CodRubrica"));
}

// A heading's yearly amount in a zone of a budget.
inline void addBudgetLine(db::Database& db, std::int64_t orcamento, std::int64_t zona, std::int64_t rubrica,
                          const char* valor, bool comum = false)
{
    RowBuilder(QStringLiteral("TOrcRubrica"))
        .set(QStringLiteral("CodOrcamento"), orcamento)
        .set(QStringLiteral("CodZona"), zona)
        .set(QStringLiteral("CodRubrica"), rubrica)
        .set(QStringLiteral("Valor"), euros(valor))
        .set(QStringLiteral("Comum"), comum)
        .insert(db, QStringLiteral("CodOrcRubrica"));
}

} // namespace lumiro::test
