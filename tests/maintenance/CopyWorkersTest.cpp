// The copy of a condominium made by programs of their own: killed at each
// stage, it leaves sound files and nothing of the new condominium; two
// programs copying to the same new code at once make one whole copy and
// refuse the other.
#include "maintenance/CondominiumCopy.h"

#include "maintenance/MaintenanceFixtures.h"

#include "core/TextIds.h"
#include "core/db/Schema.h"
#include "core/db/SqliteDatabase.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;

namespace {

// Runs the copy worker as its own process against the fixture's database. Each test is run once
// per engine through LUMIRO_BOTH_ENGINES.
class CopyWorkersTest : public test::EngineTest {
protected:
    // C1 gets two zones and C2 one, so the zone and fraction counts under N1 show which source a
    // copy came from.
    void seed() override
    {
        // Long enough that a program waiting for another's write lock never
        // gives up while that one works.
        env_ = test::maintenance::workerEnvironment(folder().settings(), settingsDir_.path(), 600000);
        structure(QStringLiteral("C1"), QStringLiteral("Edifício Sol"), 2);
        structure(QStringLiteral("C2"), QStringLiteral("Edifício Lua"), 1);
    }
    // A condominium with `zones` zones, a fraction on each, its contact and
    // account links, an assembly, its budget for 2024 and its policy.
    void structure(const QString& code, const QString& name, int zones)
    {
        test::addCondominium(db(), code, name);
        // Each zone gets one fraction coded F0, F1 and so on. The insurance rows below refer to
        // F0, so zones must be at least 1.
        for (int z = 0; z < zones; ++z) {
            const std::int64_t zone = test::addZone(db(), code, QStringLiteral("Bloco %1").arg(z));
            test::addFraction(db(), code, {.codigo = QStringLiteral("F%1").arg(z), .zona = zone});
        }
        const std::int64_t contact = test::RowBuilder(QStringLiteral("TContacto"))
                                         .set(QStringLiteral("Nome"), QStringLiteral("Porteiro do ") + name)
                                         .insert(db(), QStringLiteral("CodContacto"));
        // The account's Conta is the condominium code, which keeps C1's and C2's account rows
        // apart in the shared contas.TConta table.
        const std::int64_t account =
            db().insert(QStringLiteral("INSERT INTO contas.TConta (Banco, Conta, CodTipoConta) VALUES (?, ?, 1)"),
                        {QStringLiteral("Banco"), code}, QStringLiteral("CodConta"));
        db().exec(QStringLiteral("INSERT INTO TContCond (CodContacto, CodCondominio) VALUES (?, ?)"), {contact, code});
        db().exec(QStringLiteral("INSERT INTO TContaCondom (CodCondominio, CodConta, ContaPrincipal) VALUES (?, ?, ?)"),
                  {code, account, true});
        test::RowBuilder(QStringLiteral("TAssembleia")).set(QStringLiteral("CodCondominio"), code).insert(db());
        test::addBudget(db(), code, {.periodo = QStringLiteral("2024")});
        // A policy, one active update of it, and a TOrcSegFrac row tying both to fraction F0.
        // These give the copy a chain of dependent rows to carry.
        const std::int64_t policy = test::RowBuilder(QStringLiteral("TSeguro"))
                                        .set(QStringLiteral("CodCondominio"), code)
                                        .set(QStringLiteral("Activa"), true)
                                        .insert(db(), QStringLiteral("CodSeguro"));
        const std::int64_t update = test::RowBuilder(QStringLiteral("TActSeguro"))
                                        .set(QStringLiteral("CodSeguro"), policy)
                                        .set(QStringLiteral("Activo"), true)
                                        .insert(db(), QStringLiteral("CodActSeguro"));
        test::RowBuilder(QStringLiteral("TOrcSegFrac"))
            .set(QStringLiteral("CodCondominio"), code)
            .set(QStringLiteral("CodFraccao"), QStringLiteral("F0"))
            .set(QStringLiteral("CodActSeguro"), update)
            .set(QStringLiteral("CodSeguro"), policy)
            .insert(db());
    }
    // The tables the copy writes, and how many rows of `code` each holds.
    QStringList rowsOf(const QString& code)
    {
        // Produces strings of the form "table=count" in a fixed table order, so one list
        // comparison checks every table at once. Table names come from this fixed list, and only
        // the code is bound as a parameter.
        QStringList counts;
        for (const char* table : {"TCondominio", "TContador", "TZona", "TFraccao", "TContCond", "TContaCondom",
                                  "TAssembleia", "TOrcamento", "TSeguro", "TOrcSegFrac"})
            counts << QStringLiteral("%1=%2").arg(QString::fromLatin1(table),
                                                  db().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE CodCondominio = ?")
                                                                  .arg(QString::fromLatin1(table)),
                                                              {code})
                                                      .toText());
        return counts;
    }
    void start(QProcess& p, const QStringList& arguments)
    {
        p.setProcessEnvironment(env_);
        // LUMIRO_COPY_WORKER names the worker executable. The first argument is the action and the
        // next two are the source and new codes.
        p.start(QStringLiteral(LUMIRO_COPY_WORKER), arguments);
        ASSERT_TRUE(p.waitForStarted(-1));
    }
    // The next line the worker prints ("ready", "inside", "done <text>").
    static QByteArray line(QProcess& p)
    {
        // Waits without limit for a full line. If no more output can arrive, for example because
        // the worker has exited, it returns the worker's stderr instead, so a failed comparison
        // shows why it stopped.
        while (!p.canReadLine())
            if (!p.waitForReadyRead(-1))
                return p.readAllStandardError();
        return p.readLine().trimmed();
    }

    QTemporaryDir settingsDir_;
    QProcessEnvironment env_;
};
LUMIRO_BOTH_ENGINES(CopyWorkersTest);

} // namespace

TEST_P(CopyWorkersTest, KilledAtAnyStageTheFilesStaySoundAndTheNewCodeIsNowhere)
{
    // The integrity check below reads the SQLite file directly, and the static_cast is only valid
    // on that engine.
    if (GetParam() != db::Backend::Sqlite)
        GTEST_SKIP() << "the server's own files are not this program's";
    // Counts for N1 before any copy. Every later crash must leave exactly these counts.
    const QStringList none = rowsOf(QStringLiteral("N1"));
    // Each value is the text id of one copy stage. Passed as a fourth argument, it makes the
    // worker end by crashing at that stage rather than finishing.
    for (const int stage : {txt::ACopiarCondominioPorFavorAguarde, txt::ACopiarZonasPorFavorAguarde,
                            txt::ACopiarFraccoesPorFavorAguarde, txt::ACopiarContactosPorFavorAguarde,
                            txt::ACopiarContasPorFavorAguarde, txt::ACopiarAssembleiasPorFavorAguarde,
                            txt::ACopiarOrcamentosPorFavorAguarde, txt::ACopiarSegurosPorFavorAguarde}) {
        SCOPED_TRACE(stage);
        QProcess p;
        start(p, {QStringLiteral("copy"), QStringLiteral("C1"), QStringLiteral("N1"), QString::number(stage)});
        ASSERT_TRUE(p.waitForFinished(-1));
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
        // Checked after every crash, so a torn write at any of the eight stages would show here.
        EXPECT_TRUE(static_cast<db::SqliteDatabase&>(db()).integrityProblems().isEmpty());
        EXPECT_EQ(rowsOf(QStringLiteral("N1")), none);
    }
    // With no stage given, the worker prints "ready" and waits for a newline before copying, then
    // prints "done" and a text id.
    QProcess p;
    start(p, {QStringLiteral("copy"), QStringLiteral("C1"), QStringLiteral("N1")});
    ASSERT_EQ(line(p), QByteArray("ready"));
    p.write("\n");
    EXPECT_EQ(line(p), "done " + QByteArray::number(txt::CopiaDeCondominioEfectuada));
    ASSERT_TRUE(p.waitForFinished(-1));
    // Every counted table must now hold N1 rows, so none of the crashed attempts left anything
    // that blocks the code.
    for (const QString& count : rowsOf(QStringLiteral("N1")))
        EXPECT_FALSE(count.endsWith(QStringLiteral("=0"))) << count.toStdString();
}

TEST_P(CopyWorkersTest, TwoProgramsCopyingToOneCodeMakeOneWholeCopyAndRefuseTheOther)
{
    // The first is inside its copy, its write begun, when the second starts.
    QProcess first;
    // With a stage and "hold", the worker prints "inside" once its write is under way and waits
    // for a newline before going on.
    start(first, {QStringLiteral("copy"), QStringLiteral("C1"), QStringLiteral("N1"),
                  QString::number(txt::ACopiarZonasPorFavorAguarde), QStringLiteral("hold")});
    ASSERT_EQ(line(first), QByteArray("inside"));
    QProcess second;
    // The second worker copies C2 to the same N1 and needs the first's write lock, which the
    // 600000 ms busy timeout lets it wait for.
    start(second, {QStringLiteral("copy"), QStringLiteral("C2"), QStringLiteral("N1")});
    ASSERT_EQ(line(second), QByteArray("ready"));
    // The second is released first, so its attempt overlaps the first's open write. It must still
    // answer CondominioJaExistenteEscolhaOutroCodigo.
    second.write("\n");
    first.write("\n");
    EXPECT_EQ(line(first), "done " + QByteArray::number(txt::CopiaDeCondominioEfectuada));
    EXPECT_EQ(line(second), "done " + QByteArray::number(txt::CondominioJaExistenteEscolhaOutroCodigo));
    ASSERT_TRUE(first.waitForFinished(-1));
    ASSERT_TRUE(second.waitForFinished(-1));

    // The copy is the first one's, whole; nothing of the second's.
    EXPECT_EQ(rowsOf(QStringLiteral("N1")),
              (QStringList{QStringLiteral("TCondominio=1"), QStringLiteral("TContador=1"), QStringLiteral("TZona=2"),
                           QStringLiteral("TFraccao=2"), QStringLiteral("TContCond=1"), QStringLiteral("TContaCondom=1"),
                           QStringLiteral("TAssembleia=1"), QStringLiteral("TOrcamento=1"), QStringLiteral("TSeguro=1"),
                           QStringLiteral("TOrcSegFrac=1")}));
    // The copy's name is the source's name with "-Cópia" appended, confirming the source was
    // Edifício Sol, that is C1.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Nome FROM TCondominio WHERE CodCondominio = 'N1'")).toText(),
              QStringLiteral("Edifício Sol-Cópia"));
}
