// A copy of a condominium and another workstation at the same moment: a new
// condominium of the copy's code or name saved by the record, another copy
// to that code or under that name, the deletion of a contact the source was
// linked to. A code and a name are stored once, the other side refused with
// its own text and nothing of it written; never an engine error, a deadlock
// or a row naming one that is gone.
#include "maintenance/CondominiumCopy.h"

#include "CopyAnswer.h"

#include "condominiums/CondominiumFixtures.h"
#include "condominiums/CondominiumRecord.h"
#include "core/TextIds.h"
#include "entities/Contacts.h"
#include "shell/Users.h"
#include "support/Fixtures.h"
#include "support/RaceTable.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

using namespace lumiro;
using test::copyAnswer;
using test::races::answerOf;
using test::races::kDone;
using test::races::refused;

namespace copy_races {

// Each side first in turn, enough rounds for the two to meet at every step
// of each other's transaction.
constexpr int kRounds = 16;

const QString kSol = QStringLiteral("S1");
const QString kLua = QStringLiteral("S2");

// A four-character code of round `n` under `prefix`.
QString code(char prefix, int n)
{
    return QLatin1Char(prefix) + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

QString copied(Session& s, const QString& source, const QString& newCode, const QString& name)
{
    return copyAnswer(maintenance::copyCondominium(s, source, newCode, name));
}

// A new condominium saved through its record, as its window saves it.
QString saved(Session& s, const QString& newCode, const QString& name)
{
    return answerOf(condominiums::CondominiumRecord::save(s, records::Mode::Insert, test::validForm(newCode, name)));
}

class CopyRacesTest : public test::EngineTest {
protected:
    void seed() override
    {
        source(kSol, QStringLiteral("Edifício Sol"), 2);
        source(kLua, QStringLiteral("Edifício Lua"), 1);
    }
    // An active condominium with `zones` zones, a fraction on each, and its
    // doorman among its contacts.
    void source(const QString& code, const QString& name, int zones)
    {
        test::addCondominium(db(), code, name);
        for (int z = 0; z < zones; ++z) {
            const std::int64_t zone = test::addZone(db(), code, QStringLiteral("Bloco %1").arg(z));
            test::addFraction(db(), code, {.codigo = QStringLiteral("F%1").arg(z), .zona = zone});
        }
        link(code, contact(QStringLiteral("Porteiro do ") + name));
    }
    std::int64_t contact(const QString& name)
    {
        return test::RowBuilder(QStringLiteral("TContacto"))
            .set(QStringLiteral("Nome"), name)
            .insert(db(), QStringLiteral("CodContacto"));
    }
    void link(const QString& condominium, std::int64_t contact)
    {
        db().exec(QStringLiteral("INSERT INTO TContCond (CodContacto, CodCondominio) VALUES (?, ?)"),
                  {contact, condominium});
    }
    std::int64_t count(const QString& sql, const db::Params& params = {}) { return db().scalar(sql, params).toInt(); }
    std::int64_t condominiums(const char* column, const QString& value)
    {
        return count(QStringLiteral("SELECT count(*) FROM TCondominio WHERE %1 = ?").arg(QLatin1String(column)), {value});
    }
    // The rows of `code` in the tables a copy writes: none of a side that
    // was refused.
    std::int64_t rowsOf(const QString& code)
    {
        std::int64_t n = 0;
        for (const char* table : {"TCondominio", "TContador", "TZona", "TFraccao", "TContCond"})
            n += count(QStringLiteral("SELECT count(*) FROM %1 WHERE CodCondominio = ?").arg(QLatin1String(table)),
                       {code});
        return n;
    }
    std::int64_t zonesOf(const QString& code)
    {
        return count(QStringLiteral("SELECT count(*) FROM TZona WHERE CodCondominio = ?"), {code});
    }
    // On the server: returns once the other workstation's work has ended or
    // waits for a row another holds, as this connection sees it.
    void untilEndedOrWaiting(const std::future<QString>& work, const db::Value& pid)
    {
        while (work.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            // The wait's kind bound as a value: the word in the text would
            // read as a table lock to the test programs' lock check.
            if (count(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ? AND wait_event_type = ?"),
                      {pid, QStringLiteral("Lock")})
                > 0)
                return;
            std::this_thread::yield();
        }
    }
};

// Where a workstation's thread stops until the test lets it go on.
struct Gate {
    std::promise<void> reached;
    std::promise<void> open;
    std::shared_future<void> opened = open.get_future().share();
    bool passed = false;
    void stop()
    {
        if (passed)
            return;
        passed = true;
        reached.set_value();
        opened.wait();
    }
};
LUMIRO_BOTH_ENGINES(CopyRacesTest);

// Each race: the copy against the record's save or another copy, storing
// one code or one name; one done, the other refused with its own text, one
// row of the code or name, and the winner's rows only.
TEST_P(CopyRacesTest, ACodeOrANameStoredByTwoWorkstationsIsStoredOnce)
{
    const QString codeTaken = refused(txt::CondominioJaExistenteEscolhaOutroCodigo);
    const QString recordCodeTaken = refused(txt::CodigoJaExistenteNaoEPermitido);
    const QString nameTaken = refused(txt::NomeJaExistenteNaoEPermitido);
    const auto name = [](const char* what, int round) { return QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(round); };
    test::races::run(
        folder(), db(), session().userCode,
        {
            {"a copy and a new condominium of its code", {},
             [&](Session& s, int r) { return copied(s, kSol, code('K', r), name("Cópia K", r)); },
             [&](Session& s, int r) { return saved(s, code('K', r), name("Registo K", r)); },
             [&](db::Database&, int r, const QString& copy, const QString& record) {
                 test::races::oneOfTwo(copy, record, codeTaken, recordCodeTaken);
                 EXPECT_EQ(condominiums("CodCondominio", code('K', r)), 1);
                 EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TContador WHERE CodCondominio = ?"), {code('K', r)}), 1);
                 // The copy's zones with the copy's row, none with the record's.
                 EXPECT_EQ(zonesOf(code('K', r)), copy == kDone ? 2 : 0);
                 EXPECT_EQ(condominiums("Nome", name(copy == kDone ? "Cópia K" : "Registo K", r)), 1);
             }},
            {"a copy and a new condominium of its name", {},
             [&](Session& s, int r) { return copied(s, kSol, code('A', r), name("Nome", r)); },
             [&](Session& s, int r) { return saved(s, code('B', r), name("Nome", r)); },
             [&](db::Database&, int r, const QString& copy, const QString& record) {
                 test::races::oneOfTwo(copy, record, nameTaken, nameTaken);
                 EXPECT_EQ(condominiums("Nome", name("Nome", r)), 1);
                 EXPECT_EQ(rowsOf(code(copy == kDone ? 'B' : 'A', r)), 0);
             }},
            {"two copies to one code", {},
             [&](Session& s, int r) { return copied(s, kSol, code('C', r), name("Sol C", r)); },
             [&](Session& s, int r) { return copied(s, kLua, code('C', r), name("Lua C", r)); },
             [&](db::Database&, int r, const QString& sol, const QString& lua) {
                 test::races::oneOfTwo(sol, lua, codeTaken, codeTaken);
                 EXPECT_EQ(condominiums("CodCondominio", code('C', r)), 1);
                 EXPECT_EQ(zonesOf(code('C', r)), sol == kDone ? 2 : 1);
             }},
            {"two copies under one name", {},
             [&](Session& s, int r) { return copied(s, kSol, code('D', r), name("Cópias", r)); },
             [&](Session& s, int r) { return copied(s, kLua, code('E', r), name("Cópias", r)); },
             [&](db::Database&, int r, const QString& sol, const QString& lua) {
                 test::races::oneOfTwo(sol, lua, nameTaken, nameTaken);
                 EXPECT_EQ(condominiums("Nome", name("Cópias", r)), 1);
                 EXPECT_EQ(rowsOf(code(sol == kDone ? 'E' : 'D', r)), 0);
             }},
        },
        kRounds);
}

// While the copy runs, its contacts copied, another workstation takes a
// contact off the source and deletes it. The copy holds the contacts it
// links: the deletion waits for it and is then refused for the copy's link
// (on the embedded engine it waits for the copy's write lock and finds the
// same). Never a link to a contact that is gone.
TEST_P(CopyRacesTest, AContactTakenOffTheSourceAndDeletedWhileTheCopyRuns)
{
    const bool server = GetParam() == db::Backend::Postgres;
    auto copying = test::workstation(folder(), session().userCode);
    auto other = test::workstation(folder(), session().userCode);
    const db::Value otherPid = server ? other.db->scalar(QStringLiteral("SELECT pg_backend_pid()")) : db::Value();
    const std::int64_t gardener = contact(QStringLiteral("Jardineiro"));
    link(kSol, gardener);
    const auto takeOffAndDelete = [&] {
        return test::races::guarded([&] {
            const QString unlinked = answerOf(entities::ContactLinks::unlink(*other.session, kSol, gardener));
            if (unlinked != kDone)
                return QStringLiteral("unlink: ") + unlinked;
            return answerOf(entities::ContactRecord::remove(*other.session, gardener));
        });
    };
    // On the server the other workstation goes while the copy's
    // transaction is open, and the copy goes on once the other has ended
    // or waits for a row the copy holds.
    std::future<QString> deletion;
    const QString copy = copyAnswer(maintenance::copyCondominium(
        *copying.session, kSol, QStringLiteral("J001"), QStringLiteral("Cópia J"), [&](int stage) {
            if (!server || stage != txt::ACopiarContasPorFavorAguarde)
                return;
            deletion = std::async(std::launch::async, takeOffAndDelete);
            untilEndedOrWaiting(deletion, otherPid);
        }));
    const QString deleted = deletion.valid() ? deletion.get() : takeOffAndDelete();

    EXPECT_EQ(copy, kDone);
    EXPECT_EQ(deleted, refused(txt::ExistemCondominiosComEsteContacto));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TContCond WHERE CodCondominio = 'J001' AND CodContacto = ?"),
                    {gardener}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TContCond l WHERE NOT EXISTS "
                                   "(SELECT 1 FROM TContacto c WHERE c.CodContacto = l.CodContacto)")),
              0);
}

// A user deleted while the copy runs, named as manager by the source since
// the deletion looked for the condominiums naming him: the deletion clears
// the source without waiting for the copy, and the copy, which holds the
// source and then waits for the user, finds him gone and copies no
// manager. Never a deadlock, never a condominium naming a user who is gone.
TEST_P(CopyRacesTest, TheSourcesManagerDeletedWhileTheCopyRuns)
{
    const bool server = GetParam() == db::Backend::Postgres;
    test::addUser(db(), QStringLiteral("G1"), QStringLiteral("Gestora"), 3);
    const auto named = [&] {
        db().exec(QStringLiteral("UPDATE TCondominio SET CodGestor = 'G1' WHERE CodCondominio = ?"), {kSol});
    };
    auto copying = test::workstation(folder(), session().userCode);
    auto deleting = test::workstation(folder(), session().userCode);
    const auto copyOf = [&] {
        return test::races::guarded(
            [&] { return copyAnswer(maintenance::copyCondominium(*copying.session, kSol, QStringLiteral("H001"), {})); });
    };
    const auto deletion = [&] {
        return test::races::guarded(
            [&] { return answerOf(shell::UserRecord::remove(*deleting.session, QStringLiteral("G1"))); });
    };
    QString copy, deleted;
    if (!server) {
        // One writer at a time: the source named, the deletion, the copy.
        named();
        deleted = deletion();
        copy = copyOf();
    } else {
        // The deletion stops before it holds the user, the condominiums
        // naming him looked for; the source then names him; the copy
        // stops once it holds the source; the deletion goes on, and the
        // copy once the deletion has ended or waits.
        const db::Value deletingPid = deleting.db->scalar(QStringLiteral("SELECT pg_backend_pid()"));
        Gate beforeUser, afterSource;
        deleting.db->listen([&](const QString& sql) {
            if (sql.contains(QLatin1String("FROM TUtilizador")) && sql.contains(QLatin1String("FOR UPDATE")))
                beforeUser.stop();
        });
        copying.db->watch([&](int sentBefore) {
            if (sentBefore == 1)
                afterSource.stop();
        });
        std::future<QString> deletionDone = std::async(std::launch::async, deletion);
        beforeUser.reached.get_future().wait();
        named();
        std::future<QString> copyDone = std::async(std::launch::async, copyOf);
        afterSource.reached.get_future().wait();
        beforeUser.open.set_value();
        untilEndedOrWaiting(deletionDone, deletingPid);
        afterSource.open.set_value();
        copy = copyDone.get();
        deleted = deletionDone.get();
        deleting.db->listen({});
        copying.db->watch({});
    }
    EXPECT_EQ(copy, kDone);
    EXPECT_EQ(deleted, kDone);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TCondominio WHERE CodGestor = 'G1'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TCondominio WHERE CodCondominio = 'H001' AND CodGestor = '0'")),
              1);
}

} // namespace copy_races
