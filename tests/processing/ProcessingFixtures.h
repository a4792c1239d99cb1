#pragma once

#include "processing/InsuranceStep.h"
#include "processing/PeriodicRun.h"

#include "core/Money.h"
#include "core/SetupRow.h"
#include "core/db/Database.h"
#include "support/Fixtures.h"

#include <QDate>
#include <QString>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

// A firm for the charge runs: condominiums with their counters, zones,
// payers, fractions with quotas, budgets and their month masks, as the
// budget windows will leave them.
namespace lumiro::test::processing {

using lumiro::processing::InsuranceCall;
using lumiro::processing::InsuranceStep;
using lumiro::processing::RunContext;

// An amount as typed: "301,50".
inline Money eur(const char* text)
{
    return *Money::parse(QString::fromUtf8(text));
}

using test::addCondominium;
using test::addFraction;
using test::addPayer;
using test::addZone;
using test::CondominiumSpec;
using test::FractionSpec;

// The charge runs' condominium: exercise 2025, notices issued on day 5 and
// due on day 8, budget and reserve fund billed with periodicity 1, no
// reserve-fund kind; code and name empty until the test gives them.
inline CondominiumSpec chargedCondominium()
{
    return {.codigo = QString(),
            .nome = QString(),
            .exercicio = 2025,
            .pagOrcamento = 1,
            .pagFR = 1,
            .fr = QString(),
            .diaEmisAviso = 5,
            .diaVenc = 8};
}

// The charge runs' fraction: its owner pays the whole budget and reserve
// fund, and the collective insurance; no quotas, owner or tenant (Null)
// until the test gives them. Its code is stored right-justified
// (fractionCode).
inline FractionSpec chargedFraction()
{
    return {.codigo = QString(),
            .quotaOrc = db::Value(),
            .quotaFR = db::Value(),
            .percOrcProp = Money::fromUnits(100),
            .percFrProp = Money::fromUnits(100),
            .proprietario = db::Value(),
            .inquilino = db::Value(),
            .pagaSegColect = true};
}

inline QString fractionCode(const QString& code)
{
    return code.rightJustified(4, QLatin1Char(' '));
}

// A budget as the budget windows leave it, launched unless told.
inline std::int64_t addBudget(db::Database& db, const QString& cod, const QString& periodo, const QDate& inicio,
                              const QDate& fim, bool lancado = true)
{
    return test::addBudget(db, cod, {.periodo = periodo, .inicio = inicio, .fim = fim, .lancado = lancado});
}

inline void addBudgetZone(db::Database& db, std::int64_t orcamento, std::int64_t zona, const QString& mesesOrc,
                          const QString& mesesFR)
{
    db.exec(QStringLiteral("INSERT INTO TOrcZona (CodOrcamento, CodZona, MesesOrc, MesesFR) VALUES (?, ?, ?, ?)"),
            {orcamento, zona, mesesOrc, mesesFR});
}

// An insurance policy of the condominium (TSeguro) flagging `months` (1..12).
inline std::int64_t addPolicy(db::Database& db, const QString& cod, std::initializer_list<int> months, bool activa = true)
{
    static const char* const names[12] = {"Janeiro", "Fevereiro", "Marco",    "Abril",   "Maio",     "Junho",
                                          "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    QStringList columns{QStringLiteral("CodCondominio"), QStringLiteral("NApolice"), QStringLiteral("Activa")};
    db::Params params{cod, QStringLiteral("AP-%1").arg(cod), activa};
    for (int m = 1; m <= 12; ++m) {
        columns << QString::fromLatin1(names[m - 1]);
        params.push_back(std::find(months.begin(), months.end(), m) != months.end());
    }
    return db.insert(QStringLiteral("INSERT INTO TSeguro (%1) VALUES (%2)")
                         .arg(columns.join(QStringLiteral(", ")),
                              QStringLiteral("?, ").repeated(columns.size() - 1) + QStringLiteral("?")),
                     params, QStringLiteral("CodSeguro"));
}

// The collective insurance of a fraction: its yearly quota, the owner's
// percentage and whether it pays the collective insurance.
inline void setInsurance(db::Database& db, const QString& cod, const QString& fraccao, std::optional<Money> quotaSeg,
                         std::optional<Money> percSegProp, bool pagaSegColect = true)
{
    db.exec(QStringLiteral("UPDATE TFraccao SET QuotaSeg = ?, PercSeg_Prop = ?, PagaSegColect = ? WHERE CodCondominio = ? "
                           "AND CodFraccao = ?"),
            {quotaSeg, percSegProp, pagaSegColect, cod, fractionCode(fraccao)});
}

const QString kEveryMonth = QStringLiteral("SSSSSSSSSSSS");
const QString kNoMonth = QStringLiteral("NNNNNNNNNNNN");

// A condominium of one zone billing its budget every month of 2025, with
// fractions "A", "B", ... of the given yearly budget quota, paid by their
// owners; returns the budget's key.
inline std::int64_t simpleCondominium(db::Database& db, const QString& cod, int fractions, Money quotaOrc = Money::fromUnits(1200),
                                      const QString& nome = QString())
{
    CondominiumSpec c = chargedCondominium();
    c.codigo = cod;
    c.nome = nome.isEmpty() ? QStringLiteral("Edifício %1").arg(cod) : nome;
    addCondominium(db, c);
    const std::int64_t zona = addZone(db, cod, QStringLiteral("Geral"));
    for (int i = 0; i < fractions; ++i) {
        FractionSpec f = chargedFraction();
        f.codigo = fractionCode(QString(QChar(u'A' + i)));
        f.zona = zona;
        f.quotaOrc = quotaOrc;
        f.proprietario = addPayer(db, QStringLiteral("Proprietário %1 %2").arg(cod).arg(i));
        addFraction(db, cod, f);
    }
    const std::int64_t orcamento = addBudget(db, cod, QStringLiteral("2025"), QDate(2025, 1, 1), QDate(2025, 12, 31));
    addBudgetZone(db, orcamento, zona, kEveryMonth, kNoMonth);
    return orcamento;
}

// The insurance step as the tests see it: it records the fractions it is
// handed and, when asked to bill, gives each one an insurance notice of
// 1,00 under the month's insurance processing.
class RecordingInsurance : public InsuranceStep {
public:
    struct Call {
        bool closingPass = false;
        InsuranceCall call;
    };
    std::vector<Call> calls;
    bool bill = false;

    void seguro(RunContext& run, const InsuranceCall& call) override { record(run, call, false); }
    void seguro1(RunContext& run, const InsuranceCall& call) override { record(run, call, true); }

private:
    void record(RunContext& run, const InsuranceCall& call, bool closing)
    {
        calls.push_back({closing, call});
        if (!bill)
            return;
        using namespace lumiro::processing;
        auto existing = run.db().queryOne(QStringLiteral("SELECT CodProcessamento FROM TProcessamento WHERE Mes = ? AND Ano = ? "
                                                         "AND CodCondominio = ? AND TipoProc = 'S'"),
                                          {run.mes(), run.ano(), call.codCondominio});
        std::int64_t code = existing ? existing->at(0).toInt() : 0;
        if (!existing) {
            Processing p;
            p.codCondominio = call.codCondominio;
            p.tipo = TipoProcessamento::Seguro;
            p.descricao = QStringLiteral("Seguro");
            p.data = QDate::currentDate();
            p.mes = run.mes();
            p.ano = run.ano();
            p.exercicio = call.exercicio;
            code = insertProcessing(run.db(), p);
            run.processingWritten();
        }
        Notice n;
        n.codCondominio = call.codCondominio;
        n.codFraccao = call.fraction.codFraccao;
        n.codZona = call.fraction.codZona;
        n.codPagador = call.fraction.codProprietario;
        n.codProc = code;
        n.tipo = TipoProcessamento::Seguro;
        n.dtEmissao = QDate(run.ano(), run.mes(), 1);
        n.dtVencimento = n.dtEmissao;
        n.mes = run.mes();
        n.ano = run.ano();
        n.valor = Money::fromUnits(1);
        run.notices().add(n);
    }
};

} // namespace lumiro::test::processing
