// Hand-made notices written beside other programs: a program entering,
// altering and deleting them killed at random moments, and notices entered
// while another workstation bills the condominium's month.
#include "receivables/NoticeRecord.h"

#include "../processing/ProcessingFixtures.h"

#include "core/SetupRow.h"
#include "core/db/SqliteDatabase.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/TwoWorkstations.h"
#include "support/Workers.h"

#include "ReceivablesFixtures.h"

#include <gtest/gtest.h>

#include <memory>

using namespace lumiro;
using lumiro::receivables::NoticeForm;
using lumiro::receivables::NoticeRecord;
using lumiro::test::eur;
using lumiro::test::workerEnvironment;

namespace {

class NoticeRecordProcessesTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addUser(db(), QStringLiteral("U1"), QStringLiteral("Ana"), 3, QStringLiteral("x"));
        session().userCode = QStringLiteral("U1");
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Aviso"), 1, 1, 1, 1);
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Processamento"), 1, 1, 1, 1);
        SetupRow::write(db(), {{QStringLiteral("SeqDtAviso"), false}, {QStringLiteral("ConfExec"), false}});
    }

    std::int64_t count(const char* sql) { return db().scalar(QString::fromLatin1(sql)).toInt(); }

    // Every notice of the condominium whole, numbered 1 to its counter
    // without a gap or a number given twice (only the newest is ever
    // deleted), paid exactly by its receipt lines; no line of a notice gone.
    void expectConsistent(const QString& cod)
    {
        const db::Row n = *db().queryOne(
            QStringLiteral("SELECT COUNT(*) AS n, COUNT(DISTINCT NAviso) AS numeros, COALESCE(MAX(NAviso), 0) AS maior, "
                           "(SELECT NAviso FROM TContador WHERE CodCondominio = ?) AS contador FROM TAviso "
                           "WHERE CodCondominio = ?"),
            {cod, cod});
        EXPECT_EQ(n.integer(u"numeros"), n.integer(u"n")) << "a number given twice";
        EXPECT_EQ(n.integer(u"maior"), n.integer(u"n")) << "a gap in the numbers";
        EXPECT_EQ(n.integer(u"contador"), n.integer(u"maior")) << "the counter apart from the highest number";
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE CodCondominio = ? AND (NAviso IS NULL "
                                             "OR CodFraccao IS NULL OR CodPagador IS NULL OR CodProc IS NULL "
                                             "OR DtEmissao IS NULL OR DtVencimento IS NULL OR Valor IS NULL "
                                             "OR Debito IS NULL OR CriadoPor IS NULL OR CriadoEm IS NULL "
                                             "OR (COALESCE(AlteradoPor, '') = '') <> (AlteradoEm IS NULL))"),
                               {cod})
                      .toInt(),
                  0)
            << "a notice not whole";
        EXPECT_EQ(count("SELECT COUNT(*) FROM TAviso a WHERE a.Valor - a.Debito <> (SELECT COALESCE(SUM(l.Valor), 0) "
                        "FROM TLinhasRecibo l WHERE l.TipoDoc = 'A' AND l.CodDoc = a.CodAviso)"),
                  0)
            << "a notice whose paid part is not its lines";
        EXPECT_EQ(count("SELECT COUNT(*) FROM TLinhasRecibo l WHERE l.TipoDoc = 'A' AND NOT EXISTS "
                        "(SELECT 1 FROM TAviso a WHERE a.CodAviso = l.CodDoc)"),
                  0)
            << "a receipt line of a notice gone";
    }
};

} // namespace

// A program entering, altering and deleting notices killed just before a
// statement chosen at random, in or out of a transaction: each notice is
// whole or absent, the numbers without a gap and the counter at the
// highest, the paid notice with its receipt, and the operation cut left no
// trace.
TEST_P(NoticeRecordProcessesTest, KilledAtRandomMomentsEachNoticeIsWholeOrAbsent)
{
    test::ensureApplication();
    const QString cod = QStringLiteral("A");
    std::int64_t dono = 0;
    std::int64_t quotas = 0;
    std::int64_t pago = 0;
    {
        db::Transaction tx(db());
        test::addCondominium(db(), cod, QStringLiteral("Jardins"));
        test::budget2024(db(), cod);
        const std::int64_t zona = test::addZone(db(), cod, QStringLiteral("Bloco 1"));
        dono = test::receivingPayer(db(), QStringLiteral("Luís Reis"));
        test::addFraction(db(), cod, {.codigo = QStringLiteral("   1"),
                                      .zona = zona,
                                      .nome = QStringLiteral("R/C Esq"),
                                      .proprietario = dono});
        quotas = test::RowBuilder(QStringLiteral("TProcessamento"))
                     .set(QStringLiteral("CodCondominio"), cod)
                     .set(QStringLiteral("Descricao"), QStringLiteral("Quotas 2024"))
                     .set(QStringLiteral("Exercicio"), QStringLiteral("2024"))
                     .set(QStringLiteral("TipoProc"), QStringLiteral("O"))
                     .insert(db(), QStringLiteral("CodProcessamento"));
        // Notice 1, paid 10,00 of its 30,00.
        pago = test::addNotice(db(), cod, {.dtEmissao = QDate(2024, 2, 1),
                                           .numero = 1,
                                           .fraccao = QStringLiteral("   1"),
                                           .zona = zona,
                                           .pagador = dono,
                                           .codProc = quotas,
                                           .tipoProc = QStringLiteral("O"),
                                           .dtVencimento = QDate(2024, 2, 10),
                                           .valor = eur("30"),
                                           .debito = eur("20"),
                                           .criadoPor = QStringLiteral("U1"),
                                           .criadoEm = QDateTime(QDate(2024, 2, 1), QTime(9, 0))});
        const std::int64_t recibo = test::addReceipt(db(), cod, {.numero = 1, .valor = eur("10")});
        db().exec(QStringLiteral("INSERT INTO TLinhasRecibo (CodRecibo, CodDoc, TipoDoc, Valor) VALUES (?, ?, 'A', ?)"),
                  {recibo, pago, eur("10")});
        db().exec(QStringLiteral("UPDATE TContador SET NAviso = 1, NRecibo = 1 WHERE CodCondominio = ?"), {cod});
        tx.commit();
    }
    expectConsistent(cod);
    const QProcessEnvironment env = workerEnvironment(folder().settings(), folder().path(), 10000);

    // What each of the five operations of a round changes in the number of
    // notices: two entered, one altered, one refused, the newest deleted.
    const int change[5] = {1, 1, 0, 0, -1};
    // A round of the five operations sends about sixty statements.
    test::KillMoments moments = test::KillMoments::beforeStatement(150);
    SCOPED_TRACE("seed " + std::to_string(moments.seed()));
    std::int64_t notices = 1;
    for (int kill = 0; kill < 15; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        QProcess worker;
        worker.setProcessEnvironment(env);
        worker.start(QStringLiteral(LUMIRO_NOTICE_RECORD_WORKER),
                     {cod, QStringLiteral("U1"), QStringLiteral("1000"), QStringLiteral("1"), QString::number(dono),
                      QString::number(quotas), QString::number(pago)});
        ASSERT_TRUE(test::goAndKill(worker, moments)) << worker.readAllStandardError().toStdString();
        // The worker's operations done before the kill, from its first.
        int done = 0;
        for (const QByteArray& line : moments.told()) {
            ASSERT_NE(line, "done");
            notices += change[done++ % 5];
        }

        expectConsistent(cod);
        if (GetParam() == db::Backend::Sqlite) {
            const QStringList problems = static_cast<db::SqliteDatabase&>(db()).integrityProblems();
            ASSERT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        }
        // Nothing of the operation cut stayed: every notice told is there.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE CodCondominio = ?"), {cod}).toInt(),
                  notices);
        EXPECT_TRUE(db().queryOne(QStringLiteral("SELECT CodAviso FROM TAviso WHERE CodAviso = ? AND Debito = ?"),
                                  {pago, eur("20")})
                        .has_value());
        if (HasFailure())
            return;
    }
    EXPECT_GT(notices, 1);
}

// Notices entered by hand while another workstation bills the same
// condominium's month, each starting first in turn: both go through, the
// numbers unique and consecutive, nothing lost.
TEST_P(NoticeRecordProcessesTest, NoticesEnteredWhileAnotherWorkstationBillsTheMonth)
{
    using namespace lumiro::test::processing;
    const QString cod = QStringLiteral("C001");
    simpleCondominium(db(), cod, 3);
    processing::Processing extra;
    extra.codCondominio = cod;
    extra.tipo = processing::TipoProcessamento::Extraordinario;
    extra.descricao = QStringLiteral("Obras");
    extra.data = QDate(2025, 1, 2);
    extra.exercicio = QStringLiteral("2025");
    const std::int64_t obras = processing::insertProcessing(db(), extra);
    NoticeForm f;
    f.fraccao = QStringLiteral("A");
    f.codPagador = db().scalar(QStringLiteral("SELECT CodProprietario FROM TFraccao WHERE CodCondominio = ? "
                                              "AND CodFraccao = '   A'"),
                               {cod})
                       .toInt();
    f.codProcessamento = obras;
    f.dtEmissao = QStringLiteral("12-03-2025");
    f.dtVencimento = QStringLiteral("20-03-2025");
    f.descricao = QStringLiteral("Pintura");
    f.valor = QStringLiteral("15");
    ASSERT_FALSE(NoticeRecord::validate(db(), cod, records::Mode::Insert, f, 0));

    auto wa = test::workstation(folder(), QStringLiteral("U1"));
    auto wb = test::workstation(folder(), QStringLiteral("U1"));
    const auto enter = [&](Session& s) { return NoticeRecord::save(s, cod, records::Mode::Insert, f).isDone(); };
    int expected = 0;
    for (const int mes : {3, 4}) {
        const bool handFirst = mes == 3;
        SCOPED_TRACE(handFirst ? "entered first" : "billed first");
        RecordingInsurance insurance;
        const auto bill = [&](Session& s) {
            processing::RunRequest r;
            r.mode = processing::RunMode::Individual;
            r.condominio = cod;
            r.mes = mes;
            r.ano = 2025;
            return processing::PeriodicRun(s, insurance).run(r, [](const processing::RunQuestion&) { return true; }).outcome;
        };
        bool entered = false;
        processing::RunOutcome billed = processing::RunOutcome::Refused;
        std::tie(entered, billed) = test::raceEitherWay(handFirst, wa, wb, enter, bill);
        EXPECT_TRUE(entered);
        EXPECT_EQ(billed, processing::RunOutcome::Done);
        expected += 1 + 3; // the hand-made notice and the month's three fractions
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE CodCondominio = ? AND Mes = ?"),
                              {cod, QString::number(mes)})
                      .toInt(),
                  3);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE CodCondominio = ? AND CodProc = ?"),
                              {cod, obras})
                      .toInt(),
                  mes - 2);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE CodCondominio = ?"), {cod}).toInt(),
                  expected);
        expectConsistent(cod);
    }
}

LUMIRO_BOTH_ENGINES(NoticeRecordProcessesTest);
