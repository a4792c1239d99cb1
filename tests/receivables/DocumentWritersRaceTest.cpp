// Two workstations writing documents of one condominium at the same moment,
// and a write made by another workstation between a window's checks and its
// save: every writer checks again under the rows it holds, so each race ends
// with one side's own refusal or both writes done right, never an engine
// error, a deadlock, a row naming one gone, a skipped number or a receipt out
// of date order.
#include "receivables/CreditRecord.h"
#include "receivables/NoticeRecord.h"
#include "receivables/ReceiptRecord.h"
#include "receivables/ReceiptSave.h"

#include "banking/FormaPagamento.h"
#include "condominiums/CondominiumState.h"
#include "condominiums/FractionRecord.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/TwoWorkstations.h"

#include "ReceivablesFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>

using namespace lumiro;
using namespace lumiro::receivables;
using lumiro::records::Mode;
using lumiro::records::Result;
using lumiro::test::eur;

namespace document_writers_race {

const QString kA = QStringLiteral("A");
const QString kFraccao = QStringLiteral("   4");

// How one side's write ended, as a word and the text it showed.
std::string outcome(const Result& r)
{
    switch (r.outcome) {
    case Result::Outcome::Done:
        return "done";
    case Result::Outcome::Missing:
        return "missing " + std::to_string(r.refusal.textId);
    case Result::Outcome::Refused:
        return "refused " + std::to_string(r.refusal.textId);
    }
    return "?";
}
std::string outcome(const ResultadoRecibo& r)
{
    return r.recusa ? "refused " + std::to_string(r.recusa.textId) : "done";
}
template <typename F>
std::string guarded(F write)
{
    try {
        return write();
    } catch (const std::exception& e) {
        return std::string("error ") + e.what();
    }
}
std::string refused(int text)
{
    return "refused " + std::to_string(text);
}
std::string missing(int text)
{
    return "missing " + std::to_string(text);
}

// Condominium A (budget 2024, active) with fractions 1 and 4 of Rita,
// receipts in date order, nothing posted to a bank by itself.
class DocumentWritersRaceTest : public test::EngineTest {
protected:
    void seed() override
    {
        session().userCode = QStringLiteral("U1");
        test::addUser(db(), QStringLiteral("U1"), QStringLiteral("Ana"), 3);
        for (const char* key : {"Recebimentos", "Recibo", "Credito", "Aviso", "Condominio", "Fraccao"})
            test::setRights(db(), QStringLiteral("U1"), QString::fromLatin1(key), 1, 1, 1, 1);
        SetupRow::write(db(), {{QStringLiteral("SeqDtRecibo"), true},
                               {QStringLiteral("SeqDtAviso"), false},
                               {QStringLiteral("RN"), false},
                               {QStringLiteral("RT"), false}});
        test::addCondominium(db(), kA, QStringLiteral("Jardins"));
        test::budget2024(db(), kA);
        rita = test::receivingPayer(db(), QStringLiteral("Rita Faria-Lopes"));
        test::receivingFraction(db(), kA, QStringLiteral("   1"), QStringLiteral("R/C"), rita);
        quotas = test::RowBuilder(QStringLiteral("TProcessamento"))
                     .set(QStringLiteral("CodCondominio"), kA)
                     .set(QStringLiteral("Descricao"), QStringLiteral("Quotas 2024"))
                     .set(QStringLiteral("Exercicio"), QStringLiteral("2024"))
                     .set(QStringLiteral("TipoProc"), QStringLiteral("O"))
                     .insert(db(), QStringLiteral("CodProcessamento"));
    }
    // Every document gone, the counters at 0, the condominium active,
    // fraction 4 back.
    void reset()
    {
        for (const char* table : {"TLinhasRecibo", "TRecibo", "TCredito", "TAviso"})
            db().exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        db().exec(QStringLiteral("UPDATE TContador SET NRecibo = 0, NCredito = 0, NAviso = 0"));
        db().exec(QStringLiteral("UPDATE TCondominio SET Estado = ? WHERE CodCondominio = ?"),
                  {estados::code(EstadoCondominio::Activo), kA});
        db().exec(QStringLiteral("DELETE FROM TFraccao WHERE CodFraccao = ?"), {kFraccao});
        test::receivingFraction(db(), kA, kFraccao, QStringLiteral("Fr 4"), rita);
    }
    std::int64_t notice(const char* valor)
    {
        return test::addNotice(db(), kA, {.dtEmissao = QDate(2024, 1, 1),
                                          .fraccao = QStringLiteral("   1"),
                                          .pagador = rita,
                                          .valor = eur(valor),
                                          .debito = eur(valor)});
    }
    // A receipt paying notices and using credits, by cash, dated `data`.
    PedidoRecibo receipt(const QDate& data, std::vector<AvisoAPagar> avisos, std::vector<CreditoAUsar> creditos = {})
    {
        PedidoRecibo p;
        p.condominio = kA;
        p.fraccao = QStringLiteral("   1");
        p.codPagador = rita;
        p.nomePagador = QStringLiteral("Rita Faria-Lopes");
        p.data = data;
        p.pagamento.forma = banking::forma::Numerario;
        p.avisos = std::move(avisos);
        p.creditos = std::move(creditos);
        return p;
    }
    // Rita's advance for fraction 4, as the credit window holds it.
    CreditoForm credit()
    {
        CreditoForm f;
        f.condominio = kA;
        f.fraccao = QStringLiteral("4 - Fr 4");
        f.codPagador = rita;
        f.pagador = QStringLiteral("Rita Faria-Lopes");
        f.data = QStringLiteral("15-06-2024");
        f.valor = QStringLiteral("30,00");
        f.forma = banking::forma::Numerario;
        return f;
    }
    // A notice of fraction 4, as the notice window holds it.
    NoticeForm noticeForm()
    {
        NoticeForm f;
        f.fraccao = QStringLiteral("4 - Fr 4");
        f.codPagador = rita;
        f.dtEmissao = QStringLiteral("01-03-2024");
        f.dtVencimento = QStringLiteral("10-03-2024");
        f.codProcessamento = quotas;
        f.valor = QStringLiteral("12,50");
        return f;
    }
    // Another workstation's deletion of fraction 4, as the condominium
    // record makes it: the condominium put under construction (an active one
    // keeps its fractions), then the fraction deleted, refused while a
    // document names it.
    static std::string deleteFraction(Session& s)
    {
        const Result state = condominiums::CondominiumState::change(s, kA, EstadoCondominio::EmConstrucao);
        if (!state.isDone())
            return "state " + outcome(state);
        return outcome(condominiums::FractionDeletion::remove(s, kA, kFraccao));
    }
    // Another workstation's change of the condominium to inactive.
    static std::string deactivate(Session& s)
    {
        return outcome(condominiums::CondominiumState::change(s, kA, EstadoCondominio::Inactivo));
    }

    // What must hold whatever the race: no line, credit or notice naming a
    // row gone, every counter at its highest number with no number given
    // twice or skipped (the fixture's notices are unnumbered), and the
    // receipts' dates in the order of their numbers.
    void expectConsistent()
    {
        const auto count = [&](const char* sql) { return db().scalar(QString::fromLatin1(sql)).toInt(); };
        EXPECT_EQ(count("SELECT COUNT(*) FROM TLinhasRecibo l LEFT JOIN TCredito c ON c.CodCredito = l.CodDoc "
                        "WHERE l.TipoDoc = 'C' AND c.CodCredito IS NULL"),
                  0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM TLinhasRecibo l LEFT JOIN TAviso a ON a.CodAviso = l.CodDoc "
                        "WHERE l.TipoDoc = 'A' AND a.CodAviso IS NULL"),
                  0);
        for (const char* table : {"TCredito", "TAviso"})
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 d LEFT JOIN TFraccao f ON f.CodCondominio = "
                                                 "d.CodCondominio AND f.CodFraccao = d.CodFraccao "
                                                 "WHERE f.CodFraccao IS NULL")
                                      .arg(QLatin1String(table)))
                          .toInt(),
                      0)
                << table << " names a fraction gone";
        for (const auto& [counter, table, number] :
             {std::tuple{"NRecibo", "TRecibo", "NRecibo"}, std::tuple{"NCredito", "TCredito", "NCredito"},
              std::tuple{"NAviso", "TAviso", "NAviso"}}) {
            const db::Row r = *db().queryOne(
                QStringLiteral("SELECT (SELECT %1 FROM TContador WHERE CodCondominio = 'A') AS Contador, "
                               "(SELECT COALESCE(MAX(%3), 0) FROM %2) AS Maior, (SELECT COUNT(*) FROM %2 WHERE %3 > 0) AS Total, "
                               "(SELECT COUNT(DISTINCT %3) FROM %2 WHERE %3 > 0) AS Distintos")
                    .arg(QLatin1String(counter), QLatin1String(table), QLatin1String(number)));
            EXPECT_EQ(r.integer(u"Contador"), r.integer(u"Maior")) << table;
            EXPECT_EQ(r.integer(u"Total"), r.integer(u"Distintos")) << table;
            EXPECT_EQ(r.integer(u"Maior"), r.integer(u"Total")) << table << " skipped a number";
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM TRecibo a JOIN TRecibo b ON b.CodCondominio = a.CodCondominio "
                        "AND b.NRecibo > a.NRecibo AND b.Data < a.Data"),
                  0);
    }

    std::int64_t rita = 0;
    std::int64_t quotas = 0;
};
LUMIRO_BOTH_ENGINES(DocumentWritersRaceTest);

using Side = std::function<std::string(Session&)>;

// One race: what is written before it, the two sides (the first holds what
// its first statement takes before the second starts), and what each side
// may end with.
struct Race {
    const char* what;
    std::function<void()> before;
    Side first;
    Side second;
    std::set<std::string> firstMay;
    std::set<std::string> secondMay;
};

TEST_P(DocumentWritersRaceTest, TwoWorkstationsWritingOneCondominiumsDocuments)
{
    std::int64_t receiptWithNote = 0;
    std::int64_t note = 0;
    std::int64_t toPay = 0;
    // Receipt 1 over-paid, its change kept as credit note 1; a notice that
    // a second receipt pays with that credit note.
    const auto receiptAndNote = [&] {
        const std::int64_t paid = notice("20,00");
        toPay = notice("10,00");
        PedidoRecibo p = receipt(QDate(2024, 6, 1), {{paid, kA, eur("20")}});
        NotaCredito nota;
        nota.codFraccao = QStringLiteral("   1");
        nota.data = QDate(2024, 6, 1);
        nota.valor = eur("5");
        nota.forma = banking::forma::Numerario;
        p.nota = nota;
        const ResultadoRecibo r = ReceiptSave::grava(session(), p);
        ASSERT_FALSE(r.recusa);
        receiptWithNote = r.recibos.front().codRecibo;
        note = r.nota->codCredito;
    };
    const Side removeReceipt = [&](Session& s) {
        return guarded([&] {
            ReciboForm f;
            f.codRecibo = QString::number(receiptWithNote);
            return outcome(ReceiptRecord(s).remove(f));
        });
    };
    const Side payWithNote = [&](Session& s) {
        return guarded(
            [&] { return outcome(ReceiptSave::grava(s, receipt(QDate(2024, 6, 2), {{toPay, kA, eur("10")}}, {{note, kA, eur("5")}}))); });
    };
    // A credit of its own (no receipt's change) that a receipt uses.
    const auto standAloneCredit = [&] {
        toPay = notice("10,00");
        db().exec(QStringLiteral("UPDATE TContador SET NCredito = 1"));
        note = test::RowBuilder(QStringLiteral("TCredito"))
                   .set(QStringLiteral("CodCondominio"), kA)
                   .set(QStringLiteral("CodFraccao"), QStringLiteral("   1"))
                   .set(QStringLiteral("CodPagador"), rita)
                   .set(QStringLiteral("NCredito"), 1)
                   .set(QStringLiteral("Data"), QDate(2024, 6, 1))
                   .set(QStringLiteral("Valor"), eur("5"))
                   .set(QStringLiteral("Credito"), eur("5"))
                   .insert(db(), QStringLiteral("CodCredito"));
    };
    const Side removeCredit = [&](Session& s) {
        return guarded([&] {
            CreditoForm f;
            f.codCredito = QString::number(note);
            return outcome(CreditRecord(s, kA).remove(f));
        });
    };
    const Side saveCredit = [&](Session& s) {
        return guarded([&] { return outcome(CreditRecord(s, kA).save(Mode::Insert, credit())); });
    };
    const Side saveNotice = [&](Session& s) {
        return guarded([&] { return outcome(NoticeRecord::save(s, kA, Mode::Insert, noticeForm())); });
    };
    const Side deletion = [](Session& s) { return guarded([&] { return deleteFraction(s); }); };
    const Side deactivation = [](Session& s) { return guarded([&] { return deactivate(s); }); };
    const auto dated = [&](QDate data) -> Side {
        return [&, data](Session& s) {
            return guarded([&] { return outcome(ReceiptSave::grava(s, receipt(data, {{toPay, kA, eur("1")}}))); });
        };
    };
    const auto oneNotice = [&] { toPay = notice("10,00"); };

    const std::string done = "done";
    const std::string receiptUsesNote = refused(txt::ExistemRecibosAUtilizarEsteS);
    // The receipt's save answers a gone credit as its refusal.
    const std::string noteGone = refused(txt::CreditoInexistente);
    const std::string creditUsed = refused(txt::ExistemRecibosComEsteCreditoAssociado);
    const std::string fractionGone = missing(txt::FraccaoInexistente);
    const std::string notActive = refused(txt::EsteCondominioNaoEstaActivo);
    const std::string creditNamesFraction = refused(txt::ExistemCreditosComEstaFraccaoAssociada);
    const std::string noticeNamesFraction = refused(txt::ExistemAvisosComEstaFraccaoAssociada);
    const std::string outOfOrder = refused(txt::DataDoReciboInvalidaInferiorA);
    const Race races[] = {
        {"receipt deleted while another uses its credit note", receiptAndNote, removeReceipt, payWithNote,
         {done, receiptUsesNote}, {done, noteGone}},
        {"receipt using a credit note while its receipt is deleted", receiptAndNote, payWithNote, removeReceipt,
         {done, noteGone}, {done, receiptUsesNote}},
        {"credit deleted while a receipt uses it", standAloneCredit, removeCredit, payWithNote, {done, creditUsed},
         {done, noteGone}},
        {"receipt using a credit while it is deleted", standAloneCredit, payWithNote, removeCredit, {done, noteGone},
         {done, creditUsed}},
        // The condominium changed first: the document, which holds it
        // first, comes after the change, and after the deletion or before.
        {"fraction deleted while a credit is saved for it", [] {}, deletion, saveCredit, {done},
         {fractionGone, notActive}},
        {"credit saved while its fraction is deleted", [] {}, saveCredit, deletion, {done}, {creditNamesFraction}},
        {"fraction deleted while a notice is saved for it", [] {}, deletion, saveNotice, {done},
         {fractionGone, notActive}},
        {"notice saved while its fraction is deleted", [] {}, saveNotice, deletion, {done}, {noticeNamesFraction}},
        // Only the condominium's row stands between these two: a document
        // started once the change holds it sees the condominium inactive.
        {"notice saved while its condominium is made inactive", [] {}, deactivation, saveNotice, {done}, {notActive}},
        {"credit saved while its condominium is made inactive", [] {}, deactivation, saveCredit, {done}, {notActive}},
        {"receipt saved while its condominium is made inactive", oneNotice, deactivation, dated(QDate(2024, 6, 10)),
         {done}, {notActive}},
        {"receipts dated out of order", oneNotice, dated(QDate(2024, 6, 15)), dated(QDate(2024, 6, 10)), {done},
         {done, outOfOrder}},
    };
    auto a = test::workstation(folder(), QStringLiteral("U1"));
    auto b = test::workstation(folder(), QStringLiteral("U1"));
    // Enough rounds for the server to interleave the two every way.
    constexpr int kRounds = 10;
    for (const Race& race : races) {
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(std::string(race.what) + ", round " + std::to_string(round));
            reset();
            race.before();
            const auto [first, second] = test::race(a, b, race.first, race.second);
            EXPECT_TRUE(race.firstMay.count(first)) << "first: " << first;
            EXPECT_TRUE(race.secondMay.count(second)) << "second: " << second;
            // Two refusals would each have waited for a write that never came.
            EXPECT_TRUE(first == done || second == done) << first << " / " << second;
            expectConsistent();
        }
    }
}

// Another workstation writes between the window's checks and its save: the
// save sees it under its locks and refuses with its own text, writing
// nothing.
TEST_P(DocumentWritersRaceTest, AWriteBetweenTheWindowsChecksAndItsSaveIsSeenByTheSave)
{
    std::int64_t toPay = 0;
    struct Case {
        const char* what;
        std::function<bool()> checks;  // the window's checks pass
        std::function<void()> meanwhile;
        std::function<std::string()> save;
        std::string expected;
    };
    const auto fractionDeleted = [&] { ASSERT_EQ(deleteFraction(session()), "done"); };
    const auto earlier = [&] { return receipt(QDate(2024, 6, 10), {{toPay, kA, eur("4")}}); };
    const Case cases[] = {
        {"credit for a fraction deleted",
         [&] {
             CreditoForm f = credit();
             return !CreditRecord(session(), kA).validate(Mode::Insert, f);
         },
         fractionDeleted, [&] { return outcome(CreditRecord(session(), kA).save(Mode::Insert, credit())); },
         missing(txt::FraccaoInexistente)},
        {"notice for a fraction deleted",
         [&] { return !NoticeRecord::validate(db(), kA, Mode::Insert, noticeForm(), 0); }, fractionDeleted,
         [&] { return outcome(NoticeRecord::save(session(), kA, Mode::Insert, noticeForm())); },
         missing(txt::FraccaoInexistente)},
        {"receipt dated before one saved meanwhile", [&] { return !ReceiptSave::verifica(db(), earlier()); },
         [&] { ASSERT_FALSE(ReceiptSave::grava(session(), receipt(QDate(2024, 6, 15), {{toPay, kA, eur("1")}})).recusa); },
         [&] { return outcome(ReceiptSave::grava(session(), earlier())); }, refused(txt::DataDoReciboInvalidaInferiorA)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        toPay = notice("10,00");
        ASSERT_TRUE(c.checks());
        c.meanwhile();
        const auto count = [&](const char* table) {
            return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt();
        };
        const int before = count("TRecibo") + count("TCredito") + count("TAviso");
        EXPECT_EQ(guarded(c.save), c.expected);
        EXPECT_EQ(count("TRecibo") + count("TCredito") + count("TAviso"), before);
        expectConsistent();
    }
}

} // namespace document_writers_race
