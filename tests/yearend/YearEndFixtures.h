#pragma once

#include "banking/BankingFixtures.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <memory>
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

    // A processing of the condominium of kind `tipo` and its exercise.
    std::int64_t processing(const char* tipo, const char* exercicio, const char* descricao, bool pluriAnual = false)
    {
        return RowBuilder(QStringLiteral("TProcessamento"))
            .set(QStringLiteral("CodCondominio"), condominio_)
            .set(QStringLiteral("TipoProc"), QString::fromLatin1(tipo))
            .set(QStringLiteral("Exercicio"), QString::fromLatin1(exercicio))
            .set(QStringLiteral("Descricao"), QString::fromUtf8(descricao))
            .set(QStringLiteral("PluriAnual"), pluriAnual)
            .insert(db_, QStringLiteral("CodProcessamento"));
    }
    // A notice of the fraction in use ("A" at first), unpaid, of processing `proc` (none: 0).
    std::int64_t notice(const char* tipo, const QDate& emissao, const char* valor, std::int64_t proc = 0)
    {
        return addNotice(db_, condominio_,
                         {.dtEmissao = emissao,
                          .numero = ++notices_,
                          .fraccao = fraccao_,
                          .pagador = pagador_,
                          .codProc = proc,
                          .tipoProc = QString::fromLatin1(tipo),
                          .dtVencimento = emissao,
                          .valor = euros(valor),
                          .debito = euros(valor)});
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
        const std::int64_t r =
            addReceipt(db_, condominio_, {.data = data, .numero = ++receipts_, .pagador = pagador_, .valor = total});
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
    return addBudget(db, condominio, BudgetSpec{.periodo = QString::fromLatin1(periodo), .inicio = inicio, .fim = fim});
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

// Condominium C001 "Edifício Sol" with the budget of 2025 (01-01-2025 to
// 31-12-2025), payer Ana, the budget and reserve-fund processings of 2025
// and the budget processing of 2024; each test adds its documents.
class ExerciseFixture : public EngineTest {
public:
    static inline const QDate kStart{2025, 1, 1};
    static inline const QDate kEnd{2025, 12, 31};

    std::int64_t processing(const char* tipo, const char* exercicio, const char* descricao, bool pluri = false)
    {
        return docs().processing(tipo, exercicio, descricao, pluri);
    }
    YearEndDocuments& docs() { return *docs_; }
    std::int64_t notice(const char* tipo, std::int64_t proc, const QDate& emissao, const char* valor)
    {
        return docs().notice(tipo, emissao, valor, proc);
    }
    void document(bool revenue, const char* tipo, std::int64_t proc, const QDate& data, const QDate& pago, const char* valor)
    {
        docs().document(revenue, tipo, data, pago, valor, proc);
    }

protected:
    void seed() override
    {
        addCondominium(db(), QStringLiteral("C001"), QStringLiteral("Edifício Sol"));
        addBudget(db(), QStringLiteral("C001"), "2025", kStart, kEnd);
        ana_ = addPayer(db(), QStringLiteral("Ana"));
        docs_ = std::make_unique<YearEndDocuments>(db(), QStringLiteral("C001"), ana_);
        quotas_ = processing("O", "2025", "Quotas de 2025");
        reserve_ = processing("F", "2025", "Fundo de reserva 2025");
        previous_ = processing("O", "2024", "Quotas de 2024");
    }

public:
    std::int64_t ana_ = 0, quotas_ = 0, reserve_ = 0, previous_ = 0;

protected:
    std::unique_ptr<YearEndDocuments> docs_;
};

} // namespace lumiro::test
