// Benchmark of saving a receipt on the generated firm: one receipt (its
// number, two notice lines, one credit line and the bank movement of a
// transfer) saved as the receiving window saves it, beside the raw writes of
// the same rows through the engine's interface in one transaction, in the
// same run and database. Of deleting such a receipt as its record's delete
// button does (the checks, then the debits and the balance given back,
// lines, link, movement and row deleted, the counter set back), beside raw
// statements on the same rows. And of inserting a stand-alone credit as its
// record's save button does (the checks, the number, the row, the bank
// movement of a transfer and its link), beside raw writes of the same rows.
//
//   lumiro_receipt_bench [--scale=S] [--seed=N] [--engine=sqlite|postgres|both]
//                        [--data-folder=DIR] [--server-database=NAME] [benchmark flags]
//
// Options as lumiro_startup_bench. Each iteration first writes, untimed, the
// two notices and the credit it pays. Counters: save_ms, raw_ms,
// save_to_raw, and the processor times save_cpu_ms and raw_cpu_ms. It fails
// when a save writes other than one receipt with its three lines and one
// movement. receipt_delete: counters delete_ms, raw_ms,
// delete_to_raw, their processor times delete_cpu_ms and raw_cpu_ms, and
// read_ms, the record's read of the receipt when it opens (not in
// delete_ms); each iteration first saves, untimed, the two receipts
// deleted. credit_insert: counters insert_ms, raw_ms, insert_to_raw,
// insert_cpu_ms and raw_cpu_ms; it fails when a credit is not written with
// its number and one movement.
#include "BenchFirm.h"

#include "receivables/CreditRecord.h"
#include "receivables/ReceiptRecord.h"
#include "receivables/ReceiptSave.h"

#include "banking/FormaPagamento.h"
#include "core/Dates.h"
#include "core/HeldRows.h"
#include "core/Records.h"
#include "core/SetupRow.h"
#include "core/Session.h"
#include "core/db/DatabaseOpener.h"
#include "core/db/RowWrite.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

using namespace lumiro;

namespace {

// One firm: its session and the fraction, payer and account it receives on.
class Firm {
public:
    Firm(db::Backend backend, const bench::Config& config)
        : data_(backend, config)
    {
        session_.install = data_.settings();
        session_.database = db::openDatabases(session_.install);
        session_.userCode = QStringLiteral("AM");
        db::Database& db = session_.db();
        // A fraction with an owner, in a condominium with a budget and an
        // account; its exercise the budget's.
        const std::optional<db::Row> f = db.queryOne(QStringLiteral(
            "SELECT f.CodCondominio, f.CodFraccao, f.CodProprietario, o.Periodo, o.DtInicio, l.CodConta "
            "FROM TFraccao f INNER JOIN TOrcamento o ON o.CodCondominio = f.CodCondominio "
            "INNER JOIN TContaCondom l ON l.CodCondominio = f.CodCondominio "
            "WHERE f.CodProprietario > 0 ORDER BY o.Periodo DESC, f.CodCondominio, f.CodFraccao"));
        if (!f)
            throw std::runtime_error("the generated firm has no fraction to receive on");
        condominio_ = f->text(u"CodCondominio");
        fraccao_ = f->text(u"CodFraccao");
        pagador_ = f->integer(u"CodProprietario");
        data_dia_ = f->date(u"DtInicio");
        conta_ = f->integer(u"CodConta");
        db.exec(QStringLiteral("UPDATE TCondominio SET Estado = '2', Exercicio = ? WHERE CodCondominio = ?"),
                {f->text(u"Periodo"), condominio_});
        SetupRow::write(db, {{QStringLiteral("RT"), true}, {QStringLiteral("SeqDtRecibo"), false},
                             {QStringLiteral("writeLogs"), false}});
        // The records write with the user's rights on receipts and credits.
        for (const QString& menu : {QStringLiteral("Recibo"), QStringLiteral("Credito")}) {
            db.exec(QStringLiteral("DELETE FROM TAcessos WHERE CodUtilizador = ? AND Menu = ?"),
                    {session_.userCode, menu});
            db.exec(QStringLiteral("INSERT INTO TAcessos (CodUtilizador, Menu, Consultar, Alterar, Inserir, Eliminar) "
                                   "VALUES (?, ?, 1, 1, 1, 1)"),
                    {session_.userCode, menu});
        }
        std::printf("[%s] receiving on %s/%s\n", backend == db::Backend::Sqlite ? "sqlite" : "postgres",
                    qPrintable(condominio_.trimmed()), qPrintable(fraccao_.trimmed()));
        std::fflush(stdout);
    }

    db::Database& db() { return session_.db(); }

    receivables::CreditRecord creditRecord() { return receivables::CreditRecord(session_, condominio_); }

    // Two notices of 10,00 and 20,00 and a credit of 5,00 to pay.
    receivables::PedidoRecibo toPay()
    {
        receivables::PedidoRecibo p;
        p.modo = receivables::ModoRecebimento::PorFraccao;
        p.condominio = condominio_;
        p.codPagador = pagador_;
        p.nomePagador = QStringLiteral("Bench");
        p.data = data_dia_;
        p.pagamento.forma = banking::forma::Transferencia;
        p.pagamento.nDocumento = QStringLiteral("TR-1");
        p.codConta = conta_;
        p.dataMovimento = data_dia_;
        for (const char* valor : {"10", "20"}) {
            const Money m = *Money::parse(QString::fromLatin1(valor));
            const std::int64_t aviso = db::insertRow(db(), QStringLiteral("TAviso"),
                                                     {{QStringLiteral("CodCondominio"), condominio_},
                                                      {QStringLiteral("CodFraccao"), fraccao_},
                                                      {QStringLiteral("CodPagador"), pagador_},
                                                      {QStringLiteral("DtEmissao"), data_dia_},
                                                      {QStringLiteral("Valor"), m},
                                                      {QStringLiteral("Debito"), m}},
                                                     QStringLiteral("CodAviso"));
            p.avisos.push_back({aviso, condominio_, m});
        }
        const Money c = *Money::parse(QStringLiteral("5"));
        const std::int64_t credito = db::insertRow(db(), QStringLiteral("TCredito"),
                                                   {{QStringLiteral("CodCondominio"), condominio_},
                                                    {QStringLiteral("CodPagador"), pagador_},
                                                    {QStringLiteral("Valor"), c},
                                                    {QStringLiteral("Credito"), c}},
                                                   QStringLiteral("CodCredito"));
        p.creditos.push_back({credito, condominio_, c});
        return p;
    }

    std::int64_t save(const receivables::PedidoRecibo& p)
    {
        const receivables::ResultadoRecibo r = receivables::ReceiptSave::grava(session_, p);
        if (r.recusa || r.recibos.size() != 1 || !r.movimento || !r.movimento->ok)
            throw std::runtime_error("the receipt was not saved whole");
        const std::int64_t lines = db().scalar(QStringLiteral("SELECT COUNT(*) FROM TLinhasRecibo WHERE CodRecibo = ?"),
                                               {r.recibos[0].codRecibo})
                                       .toInt();
        if (lines != 3)
            throw std::runtime_error("a receipt without its three lines");
        return r.recibos[0].codRecibo;
    }

    // The receipt as its record shows it when it opens.
    receivables::ReciboForm shown(std::int64_t codRecibo)
    {
        const std::optional<receivables::ReciboForm> form =
            receivables::ReceiptRecord(session_).read(QString::number(codRecibo));
        if (!form)
            throw std::runtime_error("the receipt is not there to delete");
        return *form;
    }

    // The receipt shown deleted as its record's delete button does it.
    void remove(const receivables::ReciboForm& form)
    {
        receivables::ReceiptRecord record(session_);
        if (record.checkRemove(form) || !record.remove(form).isDone())
            throw std::runtime_error("the receipt was not deleted");
    }

    // A new credit's boxes: the fraction's payer pays 12,50 in advance by
    // transfer to the condominium's account.
    receivables::CreditoForm advance(receivables::CreditRecord& record)
    {
        receivables::CreditoForm f = record.cleared(records::Mode::Insert, {});
        f.fraccao = fraccao_.trimmed();
        f.codPagador = pagador_;
        f.pagador = QStringLiteral("Bench");
        f.data = dates::format(data_dia_);
        f.valor = QStringLiteral("12,50");
        f.forma = banking::forma::Transferencia;
        f.codConta = conta_;
        return f;
    }

    // The credit saved as its record's save button saves it.
    std::int64_t insertCredit(receivables::CreditRecord& record, receivables::CreditoForm f)
    {
        if (record.validate(records::Mode::Insert, f))
            throw std::runtime_error("the credit was refused");
        const records::Result r = record.save(records::Mode::Insert, f);
        if (!r.isDone())
            throw std::runtime_error("the credit was not saved");
        return r.key.toLongLong();
    }

    // The same rows written directly: the counter, the credit, the movement
    // and its link.
    std::int64_t rawCredit()
    {
        db::Transaction tx(db());
        const std::optional<db::Row> counters =
            records::holdRow(db(), records::HoldStep::Counters, QStringLiteral("TContador"),
                             QStringLiteral("CodCondominio"), condominio_, QStringLiteral("NCredito"));
        const std::int64_t n = (counters ? counters->integer(u"NCredito") : 0) + 1;
        db().exec(QStringLiteral("UPDATE TContador SET NCredito = ? WHERE CodCondominio = ?"), {n, condominio_});
        const Money valor = *Money::parse(QStringLiteral("12,50"));
        const std::int64_t credito = db::insertRow(db(), QStringLiteral("TCredito"),
                                                   {{QStringLiteral("CriadoPor"), session_.userCode},
                                                    {QStringLiteral("CriadoEm"), QDateTime::currentDateTime()},
                                                    {QStringLiteral("CodCondominio"), condominio_},
                                                    {QStringLiteral("NCredito"), n},
                                                    {QStringLiteral("Valor"), valor},
                                                    {QStringLiteral("Credito"), valor},
                                                    {QStringLiteral("CodFraccao"), fraccao_},
                                                    {QStringLiteral("CodPagador"), pagador_},
                                                    {QStringLiteral("Data"), data_dia_},
                                                    {QStringLiteral("TipoDoc"), QStringLiteral("T")},
                                                    {QStringLiteral("Banco"), QString()},
                                                    {QStringLiteral("ContaBancaria"), QString()},
                                                    {QStringLiteral("NDocumento"), QString()},
                                                    {QStringLiteral("Descricao"), QString()}},
                                                   QStringLiteral("CodCredito"));
        const std::int64_t nid = db().insert(QStringLiteral("INSERT INTO contas.TMovimentos "
                                                            "(nidConta, DataMov, Valor, Descricao, nidRubrica, Aplicacao) "
                                                            "VALUES (?, ?, ?, ?, 0, 'LM')"),
                                             {conta_, data_dia_, valor, QStringLiteral("C ") + QString::number(n) + QStringLiteral("-Bench")},
                                             QStringLiteral("nid"));
        db::insertRow(db(), QStringLiteral("contas.TMovimentosDocumentos"),
                      {{QStringLiteral("NIDMovimento"), nid}, {QStringLiteral("NidDocumento"), credito},
                       {QStringLiteral("TipoDoc"), QStringLiteral("C")}});
        tx.commit();
        return credito;
    }

    // The saved credit and the one written after it: consecutive numbers,
    // the second the counter's, each with one movement.
    void checkCredits(std::int64_t saved, std::int64_t written)
    {
        const auto numero = [this](std::int64_t codCredito) {
            const std::int64_t links =
                db().scalar(QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentosDocumentos "
                                           "WHERE NidDocumento = ? AND TipoDoc = 'C'"),
                            {codCredito})
                    .toInt();
            const db::Value n =
                db().scalar(QStringLiteral("SELECT NCredito FROM TCredito WHERE CodCredito = ?"), {codCredito});
            return links == 1 && !n.isNull() ? n.toInt() : -1;
        };
        const std::int64_t contador =
            db().scalar(QStringLiteral("SELECT NCredito FROM TContador WHERE CodCondominio = ?"), {condominio_}).toInt();
        const std::int64_t first = numero(saved);
        if (first <= 0 || numero(written) != first + 1 || contador != first + 1)
            throw std::runtime_error("a credit without its number or its movement");
    }

    // The same rows undone directly: two debits and a balance given back,
    // the lines, the movement and its link, the receipt, the counter.
    void rawRemove(std::int64_t codRecibo)
    {
        db::Transaction tx(db());
        const std::optional<db::Row> r = db().queryOne(
            QStringLiteral("SELECT NRecibo, Valor FROM TRecibo WHERE CodRecibo = ?"), {codRecibo});
        if (!r)
            throw std::runtime_error("the receipt is gone");
        for (const db::Row& l : db().query(
                 QStringLiteral("SELECT CodDoc, TipoDoc, Valor FROM TLinhasRecibo WHERE CodRecibo = ?"), {codRecibo}))
            db().exec(l.text(u"TipoDoc") == QLatin1String("A")
                          ? QStringLiteral("UPDATE TAviso SET Debito = Debito + ? WHERE CodAviso = ?")
                          : QStringLiteral("UPDATE TCredito SET Credito = Credito + ? WHERE CodCredito = ?"),
                      {l.money(u"Valor"), l.integer(u"CodDoc")});
        db().exec(QStringLiteral("DELETE FROM TLinhasRecibo WHERE CodRecibo = ?"), {codRecibo});
        const db::Value nid = db().scalar(QStringLiteral("SELECT NIDMovimento FROM contas.TMovimentosDocumentos "
                                                         "WHERE NidDocumento = ? AND TipoDoc = 'R'"),
                                          {codRecibo});
        db().exec(QStringLiteral("DELETE FROM contas.TMovimentosDocumentos WHERE NidDocumento = ? AND TipoDoc = 'R'"),
                  {codRecibo});
        db().exec(QStringLiteral("DELETE FROM contas.TMovimentos WHERE nid = ?"), {nid});
        db().exec(QStringLiteral("DELETE FROM TRecibo WHERE CodRecibo = ?"), {codRecibo});
        db().exec(QStringLiteral("UPDATE TContador SET NRecibo = ? WHERE CodCondominio = ?"),
                  {r->integer(u"NRecibo") - 1, condominio_});
        tx.commit();
    }

    // The same rows written directly: receipt, three lines, two debits, a
    // balance, the counter, the movement and its link.
    void raw(const receivables::PedidoRecibo& p)
    {
        db::Transaction tx(db());
        // The next number, kept in step with the counter.
        const std::int64_t n =
            db().scalar(QStringLiteral("SELECT NRecibo FROM TContador WHERE CodCondominio = ?"), {condominio_}).toInt() + 1;
        db().exec(QStringLiteral("UPDATE TContador SET NRecibo = ? WHERE CodCondominio = ?"), {n, condominio_});
        const std::int64_t recibo = db::insertRow(db(), QStringLiteral("TRecibo"),
                                                  {{QStringLiteral("CodCondominio"), condominio_},
                                                   {QStringLiteral("NRecibo"), n},
                                                   {QStringLiteral("Data"), p.data},
                                                   {QStringLiteral("CodPagador"), pagador_},
                                                   {QStringLiteral("TipoDoc"), QStringLiteral("T")},
                                                   {QStringLiteral("Valor"), *Money::parse(QStringLiteral("25"))},
                                                   {QStringLiteral("CriadoPor"), QStringLiteral("AM")},
                                                   {QStringLiteral("CriadoEm"), QDateTime::currentDateTime()}},
                                                  QStringLiteral("CodRecibo"));
        for (const receivables::AvisoAPagar& a : p.avisos) {
            db::insertRow(db(), QStringLiteral("TLinhasRecibo"),
                          {{QStringLiteral("CodRecibo"), recibo}, {QStringLiteral("CodDoc"), a.codAviso},
                           {QStringLiteral("TipoDoc"), QStringLiteral("A")}, {QStringLiteral("Valor"), a.valor}});
            db().exec(QStringLiteral("UPDATE TAviso SET Debito = Debito - ? WHERE CodAviso = ?"), {a.valor, a.codAviso});
        }
        for (const receivables::CreditoAUsar& c : p.creditos) {
            db::insertRow(db(), QStringLiteral("TLinhasRecibo"),
                          {{QStringLiteral("CodRecibo"), recibo}, {QStringLiteral("CodDoc"), c.codCredito},
                           {QStringLiteral("TipoDoc"), QStringLiteral("C")}, {QStringLiteral("Valor"), c.valor}});
            db().exec(QStringLiteral("UPDATE TCredito SET Credito = Credito - ? WHERE CodCredito = ?"),
                      {c.valor, c.codCredito});
        }
        const std::int64_t nid = db().insert(QStringLiteral("INSERT INTO contas.TMovimentos "
                                                            "(nidConta, DataMov, Valor, Descricao, Aplicacao) "
                                                            "VALUES (?, ?, ?, ?, 'LM')"),
                                             {conta_, p.dataMovimento, *Money::parse(QStringLiteral("25")),
                                              QStringLiteral("R 0 Bench -T TR-1")},
                                             QStringLiteral("nid"));
        db::insertRow(db(), QStringLiteral("contas.TMovimentosDocumentos"),
                      {{QStringLiteral("NIDMovimento"), nid}, {QStringLiteral("NidDocumento"), recibo},
                       {QStringLiteral("TipoDoc"), QStringLiteral("X")}});
        tx.commit();
    }

private:
    bench::BenchDatabase data_;
    Session session_;
    QString condominio_;
    QString fraccao_;
    std::int64_t pagador_ = 0;
    QDate data_dia_;
    std::int64_t conta_ = 0;
};

std::map<db::Backend, std::unique_ptr<Firm>> firms;

// A record's work beside the raw statements of the same rows, in the same
// iterations: the wall and processor times of each, reported per iteration
// as <work>_ms, raw_ms, <work>_to_raw, <work>_cpu_ms and raw_cpu_ms.
class Beside {
public:
    template <class Work>
    auto record(Work&& work) { return timed(std::forward<Work>(work), ms_, cpu_); }
    template <class Work>
    auto raw(Work&& work) { return timed(std::forward<Work>(work), rawMs_, rawCpu_); }

    void report(benchmark::State& state, const std::string& work) const
    {
        const double n = double(state.iterations());
        state.counters[work + "_ms"] = ms_ / n;
        state.counters["raw_ms"] = rawMs_ / n;
        state.counters[work + "_to_raw"] = rawMs_ > 0 ? ms_ / rawMs_ : 0;
        state.counters[work + "_cpu_ms"] = cpu_ / n;
        state.counters["raw_cpu_ms"] = rawCpu_ / n;
    }

private:
    template <class Work>
    static auto timed(Work&& work, double& ms, double& cpu)
    {
        const double cpuBefore = bench::threadMilliseconds();
        QElapsedTimer t;
        t.start();
        const auto add = [&] {
            ms += double(t.nsecsElapsed()) / 1e6;
            cpu += bench::threadMilliseconds() - cpuBefore;
        };
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            add();
        } else {
            auto result = work();
            add();
            return result;
        }
    }

    double ms_ = 0;
    double rawMs_ = 0;
    double cpu_ = 0;
    double rawCpu_ = 0;
};

void registerAll(db::Backend backend)
{
    const std::string engine = backend == db::Backend::Sqlite ? "sqlite" : "postgres";
    benchmark::RegisterBenchmark(("receipt_save/" + engine).c_str(), [backend](benchmark::State& state) {
        Firm& firm = *firms.at(backend);
        Beside times;
        for (auto _ : state) {
            const receivables::PedidoRecibo saved = firm.toPay();
            const receivables::PedidoRecibo written = firm.toPay();
            times.record([&] { return firm.save(saved); });
            times.raw([&] { firm.raw(written); });
        }
        times.report(state, "save");
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(("receipt_delete/" + engine).c_str(), [backend](benchmark::State& state) {
        Firm& firm = *firms.at(backend);
        Beside times;
        double readMs = 0;
        for (auto _ : state) {
            // Two receipts, the second the newest: each deletion takes the
            // newest, so both set the counter back.
            const std::int64_t older = firm.save(firm.toPay());
            const std::int64_t newest = firm.save(firm.toPay());
            QElapsedTimer t;
            t.start();
            const receivables::ReciboForm form = firm.shown(newest);
            readMs += double(t.nsecsElapsed()) / 1e6;
            times.record([&] { firm.remove(form); });
            times.raw([&] { firm.rawRemove(older); });
        }
        times.report(state, "delete");
        state.counters["read_ms"] = readMs / double(state.iterations());
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(("credit_insert/" + engine).c_str(), [backend](benchmark::State& state) {
        Firm& firm = *firms.at(backend);
        Beside times;
        for (auto _ : state) {
            // The record as the register opens it for a new credit.
            receivables::CreditRecord record = firm.creditRecord();
            const receivables::CreditoForm form = firm.advance(record);
            const std::int64_t saved = times.record([&] { return firm.insertCredit(record, form); });
            const std::int64_t written = times.raw([&] { return firm.rawCredit(); });
            state.PauseTiming();
            firm.checkCredits(saved, written);
            state.ResumeTiming();
        }
        times.report(state, "insert");
    })->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Config config;
    return bench::runBenchmarks(
        argc, argv, config,
        [&config](db::Backend backend) {
            firms[backend] = std::make_unique<Firm>(backend, config);
            registerAll(backend);
        },
        {}, [] { firms.clear(); });
}
