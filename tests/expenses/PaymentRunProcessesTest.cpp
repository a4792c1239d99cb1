// Payment runs made by programs of their own: killed at random moments, and
// two at once over the same documents.
#include "expenses/PaymentRun.h"
#include "expenses/ExpenseRecords.h"

#include "ExpenseFixtures.h"
#include "../banking/BankingFixtures.h"

#include "core/SetupRow.h"
#include "core/db/SqliteDatabase.h"
#include "support/TestDatabase.h"
#include "support/Workers.h"

#include <gtest/gtest.h>

#include <memory>

using namespace lumiro;
using lumiro::test::waitReady;
using lumiro::test::workerEnvironment;

namespace {

// Condominiums A and B with two zones each, one third party with
// `documentos` open expenses spread over both, each split a third and two
// thirds over its condominium's zones; transfers of payments post by
// themselves. The documents' values by their supplier number.
std::map<QString, Money> makePaymentFirm(db::Database& db, int documentos)
{
    std::map<QString, Money> valores;
    db::Transaction tx(db);
    std::map<QString, std::pair<std::int64_t, std::int64_t>> zonas;
    for (const char* c : {"A", "B"}) {
        const QString cod = QString::fromLatin1(c);
        test::addCondominium(db, cod, QStringLiteral("Edifício ") + cod);
        zonas[cod] = {test::addZone(db, cod, QStringLiteral("Norte")), test::addZone(db, cod, QStringLiteral("Sul"))};
    }
    const std::int64_t fornecedor = test::addThirdParty(db, QStringLiteral("Limpezas Sol"));
    const std::int64_t rubrica = test::addHeading(db, QStringLiteral("Limpeza"));
    test::linkAccount(db, QStringLiteral("A"), test::addAccount(db, QStringLiteral("BEX"), QStringLiteral("1")), true);
    SetupRow::write(db, {{QStringLiteral("DT"), true}});
    for (const char* user : {"W1", "W2"}) {
        test::addUser(db, QString::fromLatin1(user), QStringLiteral("Worker"), 3);
        test::setRights(db, QString::fromLatin1(user), expenses::kRightsKey, 1, 1, 1, 1);
    }
    std::map<QString, int> numeros;
    for (int i = 0; i < documentos; ++i) {
        const QString cod = i % 2 == 0 ? QStringLiteral("A") : QStringLiteral("B");
        const int numero = ++numeros[cod];
        const Money valor = Money::fromCents(3000 + 7 * i);
        const Money terco = money::share(valor, Money::fromUnits(1), Money::fromUnits(3), Money::Rounding::HalfEven);
        const QString documento = QStringLiteral("F-%1").arg(i);
        const std::int64_t d = test::ExpenseRow{cod, false, numero, fornecedor, rubrica, QDate(2024, 3, 1), valor,
                                                {}, {}, documento}
                                   .insert(db);
        db.exec(QStringLiteral("INSERT INTO TLinhasDespesa (CodDespesa, CodZona, Valor) VALUES (?, ?, ?), (?, ?, ?)"),
                {d, zonas[cod].first, terco, d, zonas[cod].second, valor - terco});
        db.exec(QStringLiteral("UPDATE TContador SET NDespesa = ? WHERE CodCondominio = ?"), {numero, cod});
        valores[documento] = valor;
    }
    tx.commit();
    return valores;
}

// What every state of the database must keep, whatever moment a run stopped
// at: each document's lines adding to its value; each document of the firm
// worth, with the remainders made from it, what it was worth (a run whole
// or absent); numbers once and counters at the highest; every paid document
// in one movement worth minus their sum, every movement with its documents.
void expectConsistentRuns(db::Database& db, const std::map<QString, Money>& valores)
{
    EXPECT_EQ(test::countOf(db, QStringLiteral("SELECT COUNT(*) FROM TDespesa d WHERE d.Valor <> "
                                       "(SELECT COALESCE(SUM(l.Valor), 0) FROM TLinhasDespesa l "
                                       "WHERE l.CodDespesa = d.CodDespesa)")),
              0)
        << "documents whose lines do not add up";
    std::map<QString, Money> somas;
    db.forEach(QStringLiteral("SELECT NDocumento, Valor FROM TDespesa"), {}, [&](const db::Row& r) {
        somas[r.text(u"NDocumento")] += r.money(u"Valor");
        return true;
    });
    EXPECT_EQ(somas, valores) << "a document settled in part without its remainder";
    EXPECT_EQ(test::countOf(db, QStringLiteral("SELECT COUNT(*) FROM TContador c WHERE c.NDespesa <> (SELECT COALESCE(MAX(d.NDespesa), 0) "
                                       "FROM TDespesa d WHERE d.CodCondominio = c.CodCondominio AND d.E = ?)"),
                    {false}),
              0)
        << "a counter apart from the highest number";
    EXPECT_EQ(test::countOf(db, QStringLiteral("SELECT COUNT(*) FROM (SELECT CodCondominio, NDespesa FROM TDespesa "
                                       "GROUP BY CodCondominio, NDespesa HAVING COUNT(*) > 1) n")),
              0)
        << "a number given twice";
    EXPECT_EQ(test::countOf(db, QStringLiteral("SELECT COUNT(*) FROM TDespesa d WHERE d.DtPag IS NOT NULL AND "
                                       "(SELECT COUNT(*) FROM contas.TMovimentosDocumentos k "
                                       "WHERE k.NidDocumento = d.CodDespesa AND k.TipoDoc = 'D') <> 1")),
              0)
        << "a paid document not in exactly one movement";
    EXPECT_EQ(test::countOf(db, QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentosDocumentos k WHERE NOT EXISTS "
                                       "(SELECT 1 FROM TDespesa d WHERE d.CodDespesa = k.NidDocumento "
                                       "AND d.DtPag IS NOT NULL)")),
              0)
        << "a movement linked to an open or missing document";
    EXPECT_EQ(test::countOf(db, QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentos m WHERE m.Valor <> -(SELECT "
                                       "COALESCE(SUM(d.Valor), 0) FROM contas.TMovimentosDocumentos k JOIN TDespesa d "
                                       "ON d.CodDespesa = k.NidDocumento WHERE k.NidMovimento = m.nid)")),
              0)
        << "a movement not worth its documents";
}

std::unique_ptr<QProcess> startPayer(const QProcessEnvironment& env, int runs, int perRun, const QString& user)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(LUMIRO_PAYMENTS_WORKER), {QString::number(runs), QString::number(perRun), user});
    return p;
}

QStringList finish(QProcess& p)
{
    // A worker timed to its end (test::timedRun) has ended already.
    EXPECT_TRUE(p.state() == QProcess::NotRunning || p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.value(lines.size() - 1), QStringLiteral("done"));
    lines.removeLast();
    return lines;
}

class PaymentRunConcurrency : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(PaymentRunConcurrency);

} // namespace

// Runs killed at random moments leave sound files and each run whole or
// absent.
TEST(PaymentRunCrash, KilledAtRandomMomentsEachRunIsWholeOrAbsent)
{
    test::ensureApplication();
    test::TestSession t(db::Backend::Sqlite);
    db::Database& db = t.db();
    constexpr int kKills = 20;
    const std::map<QString, Money> valores = makePaymentFirm(db, 300);
    const QProcessEnvironment env = workerEnvironment(t.folder().settings(), t.folder().path(), 10000);

    // Five runs in a row first: how long one takes once the database is open.
    auto calibration = startPayer(env, 5, 4, QStringLiteral("W1"));
    const double runUs = test::timedRun(*calibration) / 5;
    ASSERT_GT(runUs, 0) << calibration->readAllStandardError().toStdString();
    const QStringList calibrated = finish(*calibration);
    ASSERT_EQ(calibrated.filter(QStringLiteral("paid 4")).size(), 5) << calibrated.join(QLatin1Char('|')).toStdString();
    expectConsistentRuns(db, valores);

    // Somewhere in the next few runs.
    test::KillMoments moments = test::KillMoments::among(runUs, 3);
    SCOPED_TRACE("seed " + std::to_string(moments.seed()));
    for (int i = 0; i < kKills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        auto worker = startPayer(env, 1000, 4, QStringLiteral("W1"));
        ASSERT_TRUE(test::goAndKill(*worker, moments)) << worker->readAllStandardError().toStdString();

        const QStringList problems = static_cast<db::SqliteDatabase&>(db).integrityProblems();
        ASSERT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        expectConsistentRuns(db, valores);
        if (HasFailure())
            return;
    }
    EXPECT_GT(test::countOf(db, QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentos")), 5 + kKills);
}

// Two programs pay the same documents at once, listed before either began:
// each document is paid once, and the run that comes second is refused
// whole.
TEST_P(PaymentRunConcurrency, TwoProgramsPayingTheSameDocumentsPayEachOnce)
{
    test::ensureApplication();
    const std::map<QString, Money> valores = makePaymentFirm(db(), 40);
    const QProcessEnvironment env = workerEnvironment(folder().settings(), folder().path(), 10000);
    constexpr int kRounds = 4, kPerRun = 6;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::int64_t pagosAntes = test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM TDespesa WHERE DtPag IS NOT NULL"));
        auto a = startPayer(env, 1, kPerRun, QStringLiteral("W1"));
        auto b = startPayer(env, 1, kPerRun, QStringLiteral("W2"));
        ASSERT_TRUE(waitReady(*a)) << a->readAllStandardError().toStdString();
        ASSERT_TRUE(waitReady(*b)) << b->readAllStandardError().toStdString();
        a->write("go\n");
        b->write("go\n");
        a->closeWriteChannel();
        b->closeWriteChannel();
        const QStringList la = finish(*a), lb = finish(*b);
        ASSERT_EQ(la.size(), 1);
        ASSERT_EQ(lb.size(), 1);
        const QString winner = QStringLiteral("paid %1").arg(kPerRun);
        EXPECT_EQ(int(la[0] == winner) + int(lb[0] == winner), 1) << la[0].toStdString() << " / " << lb[0].toStdString();
        const QString loser = la[0] == winner ? lb[0] : la[0];
        EXPECT_TRUE(loser == QLatin1String("refused") || loser == QLatin1String("failed")) << loser.toStdString();
        EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM TDespesa WHERE DtPag IS NOT NULL")) - pagosAntes, kPerRun);
        EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentos")), round + 1);
        expectConsistentRuns(db(), valores);
        if (HasFailure())
            return;
    }
}
