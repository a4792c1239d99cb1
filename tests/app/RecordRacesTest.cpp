// Two workstations writing records at the same moment, on both engines: the
// second writer starts while the first's transaction is open (on the server
// both transactions are open together; the embedded engine lets one writer
// in at a time). Every race ends with one side's own refusal or with both
// writes done right: never an engine error, a duplicate, an orphan row, a
// total left short, or a success that wrote nothing. Each race is run for
// several rounds, each on rows of its own.
#include "banking/CondominiumAccounts.h"
#include "banking/FormaPagamento.h"
#include "budgets/BudgetSave.h"
#include "banking/BankingFixtures.h"
#include "budgets/Policies.h"
#include "condominiums/CondominiumDeletion.h"
#include "condominiums/CondominiumRecord.h"
#include "condominiums/CondominiumState.h"
#include "condominiums/FractionRecord.h"
#include "condominiums/ZoneRecord.h"
#include "core/HeldRows.h"
#include "core/LookupRecord.h"
#include "core/Numbering.h"
#include "core/TextIds.h"
#include "entities/Contacts.h"
#include "entities/Lookups.h"
#include "entities/Payers.h"
#include "entities/Proxies.h"
#include "entities/ThirdParties.h"
#include "receivables/ReceiptSave.h"
#include "shell/Users.h"
#include "support/Fixtures.h"
#include "support/RaceTable.h"
#include "support/TestDatabase.h"
#include "support/TwoWorkstations.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

using namespace lumiro;

namespace {

using test::races::answerOf;
using test::races::guarded;
using test::races::kDone;
using test::races::kRounds;
using test::races::missing;
using test::races::refused;

// One condominium per round, under construction, with its counters.
QString condominiumOf(int round)
{
    // Every row a round writes hangs off this code, so rounds never share rows: round 3, for
    // example, works only on condominium "R3".
    return QStringLiteral("R%1").arg(round);
}

// The rows a round starts from, the two writers, and what must hold after
// both answered.
struct Race {
    // Label written into the scoped trace, so a failing check names its race and round.
    const char* what;
    // May be null, in which case run skips it; it writes through the test's own connection before
    // either workstation starts, so both writers read its rows.
    std::function<void(db::Database&, int round)> given;
    // Each writer returns its answer as text: kDone, or the refused or missing text of the
    // refusal's id. The holds function compares these strings.
    std::function<QString(Session&, int round)> first;
    std::function<QString(Session&, int round)> second;
    // Called only after both writers have returned. It gets both answers and checks the shared
    // database.
    std::function<void(db::Database&, int round, const QString& first, const QString& second)> holds;
    // A statement the second writer sends only once the first has ended
    // (where it does not wait for the first by itself, it then works on
    // what it read before the first's commit): the start of its text.
    QString secondWaitsBefore{};
};

// Exactly one of two writers done, the other refused with `refusal`.
void oneDoneOneRefused(const QString& first, const QString& second, const QString& refusal)
{
    // Either order is accepted, because which workstation gets in first varies from round to
    // round. Both done, both refused, or any other refusal fails.
    EXPECT_TRUE((first == kDone && second == refusal) || (first == refusal && second == kDone))
        << first.toStdString() << " / " << second.toStdString();
}

// Used both for count(*) queries and for reading a single integer column such as NFraccoes.
std::int64_t count(db::Database& db, const QString& sql, const db::Params& params)
{
    return db.scalar(sql, params).toInt();
}

class RecordRacesTest : public test::EngineTest {
protected:
    void seed() override
    {
        // Creates one condominium per round with state "1". Races that need another state set it
        // themselves in their given step.
        test::noConfirmations(db());
        for (int round = 0; round < kRounds; ++round)
            test::addCondominium(db(), condominiumOf(round), QStringLiteral("Edifício %1").arg(round), QStringLiteral("1"));
        // The policy race names its company "Fidelidade", which is this row's name. The key is
        // kept in insurer_.
        insurer_ = test::RowBuilder(QStringLiteral("TCompanhia"))
                       .set(QStringLiteral("Nome"), QStringLiteral("Fidelidade"))
                       .insert(db(), QStringLiteral("CodCompanhia"));
    }

    void run(const std::vector<Race>& races)
    {
        // Both workstations open the same database folder as user "1". They are created once and
        // reused for every race and round.
        auto a = test::workstation(folder(), QStringLiteral("1"));
        auto b = test::workstation(folder(), QStringLiteral("1"));
        // Races run in list order, and later ones build on rows left by earlier ones. For example,
        // "two fractions of one zone" uses the zone and fraction 1 of the race before it, and the
        // activation races expect those fractions.
        for (const Race& race : races)
            for (int round = 0; round < kRounds; ++round) {
                SCOPED_TRACE(testing::Message() << race.what << ", round " << round);
                if (race.given)
                    race.given(db(), round);
                // These three are fresh for each round, so a flag set in one round never lets a
                // later round's second writer through early.
                std::mutex m;
                std::condition_variable cv;
                bool firstEnded = false;
                // Every statement workstation b sends passes through this listener. A statement
                // starting with secondWaitsBefore blocks b's thread until the first writer has
                // ended, which forces b to act on what it read before the first writer's commit.
                b.db->listen([&](const QString& sql) {
                    // An empty secondWaitsBefore means the race never holds the second writer
                    // back.
                    if (race.secondWaitsBefore.isEmpty() || !sql.startsWith(race.secondWaitsBefore))
                        return;
                    std::unique_lock lock(m);
                    // The predicate form lets the wait return at once if the first writer ended
                    // before b reached this statement, so no wakeup is lost.
                    cv.wait(lock, [&] { return firstEnded; });
                });
                const auto [first, second] = test::race(
                    a, b,
                    [&](Session& s) {
                        // The answer is taken before the flag is set, so firstEnded is only true
                        // once the first writer's call, with its commit or rollback, has returned.
                        const QString answer = guarded([&] { return race.first(s, round); });
                        // The flag is set under the same mutex the listener waits on, so the
                        // waiting thread cannot miss it between its check and its sleep.
                        std::lock_guard lock(m);
                        firstEnded = true;
                        cv.notify_all();
                        return answer;
                    },
                    [&](Session& s) { return guarded([&] { return race.second(s, round); }); });
                // The listener captures this round's mutex, condition variable and flag by
                // reference. It must be cleared before they go out of scope, or b's next statement
                // would reach dead locals.
                b.db->listen({});
                // The checks read through the test's own connection, after both workstations have
                // answered.
                race.holds(db(), round, first, second);
            }
    }

    // The name carries the round, so each round's duplicate check runs against a fresh name. Both
    // writers build this same form.
    static entities::ThirdPartyForm thirdParty(int round)
    {
        entities::ThirdPartyForm f;
        f.nome = QStringLiteral("Obras %1").arg(round);
        return f;
    }
    static entities::ProxyForm proxy(int round)
    {
        entities::ProxyForm f;
        f.nome = QStringLiteral("Procurador %1").arg(round);
        return f;
    }
    // A fraction form that passes the record's checks.
    static condominiums::FractionForm fraction(db::Database& db, int round, const QString& code)
    {
        // Starts from the record's cleared form and fills in only what the fraction's checks
        // require.
        condominiums::FractionForm f = condominiums::FractionRecord::cleared();
        f.codigo = code;
        f.nome = QStringLiteral("Fracção ") + code;
        // Finds zone 'Z' of this round's condominium, the zone zoneAndOwner added.
        f.zona.key = db.scalar(QStringLiteral("SELECT CodZona FROM TZona WHERE CodCondominio = ? AND Nome = 'Z'"),
                               {condominiumOf(round)})
                         .toInt();
        f.zona.name = QStringLiteral("Z");
        // The owner is the single payer "Ana Lima", added only in round 0 and shared by every
        // round.
        f.proprietario = {db.scalar(QStringLiteral("SELECT CodPagador FROM TPagador WHERE Nome = 'Ana Lima'")).toInt(),
                          QStringLiteral("Ana Lima")};
        f.permilagem = QStringLiteral("100");
        return f;
    }
    static void zoneAndOwner(db::Database& db, int round)
    {
        // Adds one zone 'Z' per round. The payer is added only in round 0, because rows persist
        // across rounds and fraction() finds it by name.
        test::addZone(db, condominiumOf(round), QStringLiteral("Z"));
        if (round == 0)
            test::addPayer(db, QStringLiteral("Ana Lima"));
    }
    // What a receipt needs: the condominium active, its budget of 2024, a
    // payer and a notice of his to pay.
    static void receivable(db::Database& db, int round)
    {
        const QString code = condominiumOf(round);
        // Sets state '2' directly, without going through the activation path.
        db.exec(QStringLiteral("UPDATE TCondominio SET Estado = '2' WHERE CodCondominio = ?"), {code});
        // Both receipt races run on the same condominium in each round, so only the first of them
        // adds the 2024 budget and the second reuses it. The one budget is what the budget race
        // reads back.
        if (count(db, QStringLiteral("SELECT count(*) FROM TOrcamento WHERE CodCondominio = ?"), {code}) == 0)
            test::addBudget(db, code, {.periodo = QStringLiteral("2024"), .inicio = QDate(2024, 1, 1),
                                       .fim = QDate(2024, 12, 31)});
        // Each call adds a new payer and a new notice of 10 owed in full. The second receipt race
        // therefore has an unpaid notice of its own.
        test::addNotice(db, code, {.dtEmissao = QDate(2024, 1, 1),
                                   .pagador = test::addPayer(db, QStringLiteral("Condómino %1").arg(round)),
                                   .valor = Money::fromUnits(10),
                                   .debito = Money::fromUnits(10)});
    }
    // The condominium's newest notice paid by its payer, in cash, as the
    // receiving window saves it, the receipt dated `data`.
    static QString receiptSaved(Session& s, int round, const QDate& data)
    {
        // Takes the newest notice, the one receivable just added, so a notice paid in the race
        // before is not paid again. The dialect supplies the row limit because the two engines
        // write it differently.
        const db::Row notice = *s.db().queryOne(
            QStringLiteral("SELECT CodAviso, CodPagador FROM TAviso WHERE CodCondominio = ? ORDER BY CodAviso DESC")
                + s.db().dialect().limit(1),
            {condominiumOf(round)});
        receivables::PedidoRecibo p;
        // The request pays one notice of the notice's payer, its whole 10, in cash.
        p.modo = receivables::ModoRecebimento::PorCondomino;
        p.condominio = condominiumOf(round);
        p.codPagador = notice.integer(u"CodPagador");
        p.nomePagador = QStringLiteral("Condómino %1").arg(round);
        p.data = data;
        p.pagamento.forma = banking::forma::Numerario;
        p.avisos = {{notice.integer(u"CodAviso"), condominiumOf(round), Money::fromUnits(10)}};
        const receivables::ResultadoRecibo r = receivables::ReceiptSave::grava(s, p);
        // Any refusal becomes its refused text; otherwise the receipt counts as done.
        return r.recusa ? refused(r.recusa.textId) : kDone;
    }

    // The payer named `name` saved under the round's common name.
    static QString renamedPayer(Session& s, const QString& name, int round)
    {
        // Looks the payer up by name, which is unique at this point because the given step adds
        // "Primeiro N" and "Segundo N" once each.
        const std::int64_t key = s.db().scalar(QStringLiteral("SELECT CodPagador FROM TPagador WHERE Nome = ?"), {name}).toInt();
        // Builds the form from the stored record as the payer window would show it, then changes
        // only the name.
        entities::PayerForm f = entities::PayerRecord::show(s.db(), *entities::PayerRecord::read(s.db(), key));
        f.nome = QStringLiteral("Comum %1").arg(round);
        return answerOf(entities::PayerRecord::save(s, records::Mode::Alter, f));
    }

    std::int64_t insurer_ = 0;
};

} // namespace

TEST_P(RecordRacesTest, EveryRaceEndsWithARefusalOrBothWritesDoneRight)
{
    using condominiums::FractionDeletion;
    using condominiums::FractionRecord;
    using condominiums::ZoneForm;
    using condominiums::ZoneRecord;
    // The zone form uses key 0, as Insert mode requires. Zone names are checked within the round's
    // condominium.
    const auto zone = [](Session& s, int round, const char* name) {
        return answerOf(ZoneRecord::save(s, condominiumOf(round), records::Mode::Insert,
                                     ZoneForm{0, QString::fromUtf8(name), {}, QStringLiteral("0"), QStringLiteral("0")}));
    };
    const auto newFraction = [](Session& s, int round, const QString& code) {
        return answerOf(FractionRecord::save(s, condominiumOf(round), records::Mode::Insert, fraction(s.db(), round, code)));
    };
    // Moves the condominium to Activo. It is the first writer of every activation race.
    const auto activate = [](Session& s, int round) {
        return answerOf(condominiums::CondominiumState::change(s, condominiumOf(round), EstadoCondominio::Activo));
    };
    // After an activation that went first, a write of the structure finds
    // the condominium active under its row and changes nothing.
    const auto lockedOut = [](const QString& table) {
        return [table](db::Database& db, int round, const QString& first, const QString& second) {
            EXPECT_EQ(first, kDone);
            EXPECT_EQ(second, refused(txt::OCondominioEstaActivoNaoPode));
            EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM %1 WHERE CodCondominio = ?").arg(table),
                            {condominiumOf(round)}),
                      table == QLatin1String("TFraccao") ? 1 : 0);
        };
    };
    // Both writers insert the same code 20 plus the round, for example "22" in round 2, under
    // different names, with password "pw".
    const auto newUser = [](Session& s, int round, const char* name) {
        shell::UserData u{.code = QString::number(20 + round), .name = QString::fromUtf8(name), .level = 2};
        return answerOf(shell::UserRecord::write(s, records::Mode::Insert, {}, u, QStringLiteral("pw"), {}));
    };
    // Adds the user and a rights row on "Zona", so the deletion has rows naming the user to
    // remove.
    const auto userDeleted = [](db::Database& db, int round) {
        test::addUser(db, QString::number(20 + round), QStringLiteral("Rui"), 2);
        test::setRights(db, QString::number(20 + round), QStringLiteral("Zona"), 1);
    };
    // Captured by reference and shared between each round's given step and its writers. It holds
    // the keys of the account and link the round is about to remove.
    struct {
        std::int64_t account = 0, link = 0;
    } unlinked;
    // The name carries the round and each writer uses a different one, so both inserts should
    // succeed. What is under test is that the program gives each a code of its own.
    const auto accountType = [](Session& s, int round, const char* name) {
        return answerOf(records::LookupRecord::save(s, entities::tiposConta(), records::Mode::Insert, 0,
                                                QStringLiteral("%1 %2").arg(QString::fromUtf8(name)).arg(round)));
    };

    run({
        {"two zones of one name",
         nullptr,
         [&](Session& s, int round) { return zone(s, round, "Bloco A"); },
         [&](Session& s, int round) { return zone(s, round, "Bloco A"); },
         [](db::Database& db, int round, const QString& first, const QString& second) {
             // Whichever writer wins, exactly one 'Bloco A' row must remain in the round's
             // condominium.
             oneDoneOneRefused(first, second, refused(txt::NomeJaExistenteNaoEPermitido));
             EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM TZona WHERE CodCondominio = ? AND Nome = 'Bloco A'"),
                             {condominiumOf(round)}),
                       1);
         }},
        {"two fractions of one code",
         zoneAndOwner,
         [&](Session& s, int round) { return newFraction(s, round, QStringLiteral("1")); },
         [&](Session& s, int round) { return newFraction(s, round, QStringLiteral("1")); },
         [](db::Database& db, int round, const QString& first, const QString& second) {
             // Both forms carry code "1". One row only means the code check held while both
             // transactions were open.
             oneDoneOneRefused(first, second, refused(txt::CodigoJaExistenteNaoEPermitido));
             EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM TFraccao WHERE CodCondominio = ?"),
                             {condominiumOf(round)}),
                       1);
         }},
        {"two fractions of one zone",
         nullptr, // the zone of the round before
         [&](Session& s, int round) { return newFraction(s, round, QStringLiteral("2")); },
         [&](Session& s, int round) { return newFraction(s, round, QStringLiteral("3")); },
         [](db::Database& db, int round, const QString& first, const QString& second) {
             EXPECT_EQ(first, kDone);
             EXPECT_EQ(second, kDone);
             // Each total counts both, whichever recomputed last.
             EXPECT_EQ(count(db, QStringLiteral("SELECT NFraccoes FROM TZona WHERE CodCondominio = ? AND Nome = 'Z'"),
                             {condominiumOf(round)}),
                       3);
             // Both totals are 3: fraction 1 from the race before plus fractions 2 and 3. A total
             // left at 2 would mean one recount missed the other's row.
             EXPECT_EQ(count(db, QStringLiteral("SELECT NFraccoes FROM TCondominio WHERE CodCondominio = ?"),
                             {condominiumOf(round)}),
                       3);
         }},
        {"two entity types of one name",
         nullptr,
         [](Session& s, int round) {
             return answerOf(records::LookupRecord::save(s, entities::tipos(), records::Mode::Insert, 0,
                                                     QStringLiteral("Tipo %1").arg(round)));
         },
         [](Session& s, int round) {
             return answerOf(records::LookupRecord::save(s, entities::tipos(), records::Mode::Insert, 0,
                                                     QStringLiteral("Tipo %1").arg(round)));
         },
         [](db::Database& db, int round, const QString& first, const QString& second) {
             // The lookup refuses the duplicate description under its own text id, and TTipo keeps
             // a single row.
             oneDoneOneRefused(first, second, refused(txt::DescricaoJaExistenteNaoEPermitido_10700));
             EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM TTipo WHERE Descricao = ?"),
                             {QStringLiteral("Tipo %1").arg(round)}),
                       1);
         }},
        {"two third parties of one name",
         nullptr,
         [](Session& s, int round) { return answerOf(entities::ThirdPartyRecord::save(s, records::Mode::Insert, thirdParty(round))); },
         [](Session& s, int round) { return answerOf(entities::ThirdPartyRecord::save(s, records::Mode::Insert, thirdParty(round))); },
         [](db::Database& db, int round, const QString& first, const QString& second) {
             // The third-party check refuses by name, and one supplier row remains.
             oneDoneOneRefused(first, second, refused(txt::NomeJaExistenteNaoSaoPermitidos));
             EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM TFornecedor WHERE Nome = ?"), {thirdParty(round).nome}), 1);
         }},
        {"two proxies of one name",
         nullptr,
         [](Session& s, int round) { return answerOf(entities::ProxyRecord::save(s, records::Mode::Insert, proxy(round))); },
         [](Session& s, int round) { return answerOf(entities::ProxyRecord::save(s, records::Mode::Insert, proxy(round))); },
         [](db::Database& db, int round, const QString& first, const QString& second) {
             // One proxy row of the round's name remains.
             oneDoneOneRefused(first, second, refused(txt::NomeJaExistenteNaoEPermitido));
             EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM TProcurador WHERE Nome = ?"), {proxy(round).nome}), 1);
         }},
        // A name shared by rows of older data is kept on a save; a changed
        // name is still checked under the payers' turn.
        {"two payers renamed to one name",
         [](db::Database& db, int round) {
             // Two payers with distinct names. Both writers then rename theirs to the same "Comum
             // N", so only the name check can keep them apart.
             for (const char* name : {"Primeiro", "Segundo"})
                 test::addPayer(db, QStringLiteral("%1 %2").arg(QString::fromLatin1(name)).arg(round));
         },
         [](Session& s, int round) { return renamedPayer(s, QStringLiteral("Primeiro %1").arg(round), round); },
         [](Session& s, int round) { return renamedPayer(s, QStringLiteral("Segundo %1").arg(round), round); },
         [](db::Database& db, int round, const QString& first, const QString& second) {
             // Only one payer ends up named "Comum N"; the other keeps its old name.
             oneDoneOneRefused(first, second, refused(txt::NomeJaExistenteNaoEPermitido));
             EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM TPagador WHERE Nome = ?"),
                             {QStringLiteral("Comum %1").arg(round)}),
                       1);
         }},
        {"two bank account types numbered by the program",
         nullptr,
         [&](Session& s, int round) { return accountType(s, round, "Conta A"); },
         [&](Session& s, int round) { return accountType(s, round, "Conta B"); },
         [](db::Database& db, int round, const QString& first, const QString& second) {
             EXPECT_EQ(first, kDone);
             EXPECT_EQ(second, kDone);
             // The second writer's insert is held until the first ends, so its code comes from a
             // read taken before the first's commit. Two distinct codes for the two names show
             // each row still got its own.
             EXPECT_EQ(count(db, QStringLiteral("SELECT count(DISTINCT CodTipoConta) FROM contas.TTipoConta "
                                                "WHERE Nome IN (?, ?)"),
                             {QStringLiteral("Conta A %1").arg(round), QStringLiteral("Conta B %1").arg(round)}),
                       2);
         },
         QStringLiteral("INSERT INTO contas.TTipoConta")},
        {"a receipt counter set while a receipt is numbered",
         receivable,
         [](Session& s, int round) { return receiptSaved(s, round, QDate(2024, 3, 1)); },
         [](Session& s, int round) {
             // Reads the condominium as its window would, before touching the counter.
             condominiums::CondominiumForm f = condominiums::CondominiumRecord::show(
                 s.db(), *condominiums::CondominiumRecord::read(s.db(), condominiumOf(round)), {});
             f.counter(ContadorRecibo) = {QStringLiteral("100"), true}; // the box as the window opened it
             return answerOf(condominiums::CondominiumRecord::save(s, records::Mode::Alter, f));
         },
         [](db::Database& db, int round, const QString& first, const QString& second) {
             // Both writers succeed in either order. The check is only on the numbering.
             EXPECT_EQ(first, kDone);
             EXPECT_EQ(second, kDone);
             // The counter is set before the first receipt or not at all:
             // no number is skipped.
             const auto reading = counterAndHighest(db, ContadorRecibo, condominiumOf(round));
             // Both the counter and the highest receipt number must exist, or the equality below
             // would compare nothing.
             ASSERT_TRUE(reading && reading->counter && reading->highest);
             // With the counter set to 100, equal values mean the first receipt took number 100
             // and none was skipped.
             EXPECT_EQ(*reading->counter, *reading->highest);
         }},
        {"a budget's end moved while a receipt is stored after it",
         receivable,
         [](Session& s, int round) { return receiptSaved(s, round, QDate(2024, 12, 15)); },
         [](Session& s, int round) {
             // Each condominium has exactly one budget, added by receivable.
             const std::int64_t budget = s.db()
                                             .scalar(QStringLiteral("SELECT CodOrcamento FROM TOrcamento WHERE CodCondominio = ?"),
                                                     {condominiumOf(round)})
                                             .toInt();
             // Moves the end to 30-11-2024, while the first writer's receipt is dated 15-12-2024,
             // after that end.
             const budgets::SaveOutcome o = budgets::gravarDados(
                 s, {condominiumOf(round), 2024, budget, {QStringLiteral("01-01-2024"), QStringLiteral("30-11-2024")}, {}});
             return o.saved() ? kDone : answerOf(o.refusal);
         },
         [](db::Database& db, int round, const QString& first, const QString& second) {
             // The receipt always succeeds and the move is always refused, so the budget still
             // ends on 31-12-2024.
             EXPECT_EQ(first, kDone);
             EXPECT_EQ(second, refused(txt::ExistemRecibosComDataPosteriorA));
             EXPECT_EQ(db.scalar(QStringLiteral("SELECT DtFim FROM TOrcamento WHERE CodCondominio = ?"), {condominiumOf(round)})
                           .toDate(),
                       QDate(2024, 12, 31));
         }},
        {"a zone inserted while the condominium is activated",
         nullptr,
         activate,
         [&](Session& s, int round) { return zone(s, round, "Bloco B"); },
         [](db::Database& db, int round, const QString& first, const QString& second) {
             // The activation wins and the zone insert is refused under the active state, leaving
             // no 'Bloco B' row.
             EXPECT_EQ(first, kDone);
             EXPECT_EQ(second, refused(txt::OCondominioEstaActivoNaoPode));
             EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM TZona WHERE CodCondominio = ? AND Nome = 'Bloco B'"),
                             {condominiumOf(round)}),
                       0);
         }},
        {"a fraction inserted while the condominium is activated",
         [](db::Database& db, int round) {
             // Codes are stored padded, so '   1' is fraction "1". The fractions 2 and 3 of
             // earlier races go, and the state goes back to '1' because the receipt races left it
             // at '2'.
             db.exec(QStringLiteral("DELETE FROM TFraccao WHERE CodCondominio = ? AND CodFraccao <> '   1'"),
                     {condominiumOf(round)});
             db.exec(QStringLiteral("UPDATE TCondominio SET Estado = '1' WHERE CodCondominio = ?"), {condominiumOf(round)});
         },
         activate,
         [&](Session& s, int round) { return newFraction(s, round, QStringLiteral("4")); },
         lockedOut(QStringLiteral("TFraccao"))},
        {"a fraction deleted while the condominium is activated",
         [](db::Database& db, int round) {
             // Resets the state the previous activation race left active, so this race can
             // activate it again.
             db.exec(QStringLiteral("UPDATE TCondominio SET Estado = '1' WHERE CodCondominio = ?"), {condominiumOf(round)});
         },
         activate,
         [](Session& s, int round) {
             return answerOf(FractionDeletion::remove(s, condominiumOf(round), QStringLiteral("1")));
         },
         lockedOut(QStringLiteral("TFraccao"))},
        {"a policy inserted while the condominium is activated",
         [](db::Database& db, int round) {
             db.exec(QStringLiteral("UPDATE TCondominio SET Estado = '1' WHERE CodCondominio = ?"), {condominiumOf(round)});
         },
         activate,
         [](Session& s, int round) {
             // A policy for January only, 2024, of the company seeded in seed(), inserted with key
             // 0.
             budgets::PolicyForm f;
             f.companhia = QStringLiteral("Fidelidade");
             f.nApolice = QStringLiteral("AP-%1").arg(round);
             f.dtInicio = QStringLiteral("01-01-2024");
             f.dtFim = QStringLiteral("31-12-2024");
             f.meses.set(0, true);
             return answerOf(budgets::Policies::save(s, records::Mode::Insert, 0, f, condominiumOf(round)));
         },
         lockedOut(QStringLiteral("TSeguro"))},
        {"a principal account marked while its link is removed",
         [&](db::Database& db, int round) {
             // The round's first account is linked as principal. The second account is linked
             // plainly, and both its keys are kept for the writers.
             test::linkAccount(db, condominiumOf(round), test::addAccount(db, QStringLiteral("Banco"), QStringLiteral("001")),
                               true);
             unlinked.account = test::addAccount(db, QStringLiteral("Banco"), QStringLiteral("002"));
             unlinked.link = test::linkAccount(db, condominiumOf(round), unlinked.account);
         },
         [&](Session& s, int round) {
             // A refusal of 0 means the link was removed.
             const int r = banking::CondominiumAccounts::desliga(s, condominiumOf(round), unlinked.account).refusal;
             return r == 0 ? kDone : refused(r);
         },
         // The link the grid showed when the window was opened.
         [&](Session& s, int round) {
             // Marks the link the given step created, which the first writer may already have
             // removed.
             const int r = banking::CondominiumAccounts::marcaPrincipal(s, condominiumOf(round), unlinked.link).refusal;
             return r == 0 ? kDone : refused(r);
         },
         [](db::Database& db, int round, const QString& first, const QString& second) {
             // The removal wins, and marking the vanished link is refused as a missing account.
             // The principal link added by the given step stays the only one.
             EXPECT_EQ(first, kDone);
             EXPECT_EQ(second, refused(txt::ContaInexistente));
             // The one link left is the principal one.
             EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM TContaCondom WHERE CodCondominio = ? AND ContaPrincipal = ?"),
                             {condominiumOf(round), true}),
                       1);
         }},
        {"two users of one code",
         nullptr,
         [&](Session& s, int round) { return newUser(s, round, "Ana"); },
         [&](Session& s, int round) { return newUser(s, round, "Rita"); },
         [](db::Database& db, int round, const QString& first, const QString& second) {
             // One user row of the code remains, whatever the order.
             oneDoneOneRefused(first, second, refused(txt::CodigoJaExistenteNaoEPermitido));
             EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM TUtilizador WHERE CodUtilizador = ?"),
                             {QString::number(20 + round)}),
                       1);
             // Rights rows go before the user row, clearing code 20 plus the round so the next
             // races' userDeleted can add the same code again.
             db.exec(QStringLiteral("DELETE FROM TAcessos WHERE CodUtilizador = ?"), {QString::number(20 + round)});
             db.exec(QStringLiteral("DELETE FROM TUtilizador WHERE CodUtilizador = ?"), {QString::number(20 + round)});
         }},
        {"a user altered while deleted",
         userDeleted,
         [](Session& s, int round) { return answerOf(shell::UserRecord::remove(s, QString::number(20 + round))); },
         [](Session& s, int round) {
             // Alter mode with the same code as old key and an empty password, changing only the
             // name and level.
             shell::UserData u{.code = QString::number(20 + round), .name = QStringLiteral("Rui Sá"), .level = 3};
             return answerOf(shell::UserRecord::write(s, records::Mode::Alter, u.code, u, {}, {}));
         },
         // The deletion first reads the rows that name the user: the change
         // may come before it and be done, or after it and find him gone.
         [](db::Database& db, int round, const QString& first, const QString& second) {
             // The deletion always succeeds and the user row is gone, whether the change landed
             // before it or found the user missing.
             EXPECT_EQ(first, kDone);
             EXPECT_TRUE(second == kDone || second == missing(txt::UtilizadorInexistente)) << second.toStdString();
             EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM TUtilizador WHERE CodUtilizador = ?"),
                             {QString::number(20 + round)}),
                       0);
         }},
        {"a user's rights saved while the user is deleted",
         userDeleted,
         [](Session& s, int round) { return answerOf(shell::UserRecord::remove(s, QString::number(20 + round))); },
         [](Session& s, int round) {
             // Saves full rights on "Zona" for the user being deleted.
             return answerOf(shell::AccessRights::save(s, QString::number(20 + round),
                                                   {{QStringLiteral("Zona"), {true, true, true, true}}}));
         },
         [](db::Database& db, int round, const QString& first, const QString& second) {
             // No rights row may survive for the deleted user. A done answer therefore means the
             // rights were written before the deletion removed them.
             EXPECT_EQ(first, kDone);
             EXPECT_TRUE(second == kDone || second == refused(txt::UtilizadorInexistente)) << second.toStdString();
             EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM TAcessos WHERE CodUtilizador = ?"),
                             {QString::number(20 + round)}),
                       0);
         }},
        {"a contact linked while its condominium is deleted",
         [](db::Database& db, int round) {
             // Empties every child table of the round's condominium, so the deletion has nothing
             // to refuse on.
             const QString code = condominiumOf(round);
             for (const char* table : {"TSeguro", "TContaCondom", "TOrcamento", "TRecibo", "TAviso", "TFraccao", "TZona"})
                 db.exec(QStringLiteral("DELETE FROM %1 WHERE CodCondominio = ?").arg(QString::fromLatin1(table)), {code});
             // Adds a contact with the round in its name for the second writer to find.
             test::RowBuilder(QStringLiteral("TContacto"))
                 .set(QStringLiteral("Nome"), QStringLiteral("Contacto %1").arg(round))
                 .insert(db, QStringLiteral("CodContacto"));
         },
         [](Session& s, int round) { return answerOf(condominiums::CondominiumDeletion::remove(s, condominiumOf(round))); },
         [](Session& s, int round) {
             const std::int64_t contact = s.db()
                                              .scalar(QStringLiteral("SELECT CodContacto FROM TContacto WHERE Nome = ?"),
                                                      {QStringLiteral("Contacto %1").arg(round)})
                                              .toInt();
             // Missing gets its own text form; AlreadyLinked and Refused both fall through to a
             // refused answer.
             records::Refusal why;
             switch (entities::ContactLinks::link(s, condominiumOf(round), contact, &why)) {
             case entities::ContactLinks::Outcome::Linked: return kDone;
             case entities::ContactLinks::Outcome::Missing: return missing(why.textId);
             case entities::ContactLinks::Outcome::AlreadyLinked:
             case entities::ContactLinks::Outcome::Refused: break;
             }
             return refused(why.textId);
         },
         [](db::Database& db, int round, const QString& first, const QString& second) {
             // The deletion wins and the link attempt finds the condominium missing. No contact
             // link is left pointing at the deleted condominium.
             EXPECT_EQ(first, kDone);
             EXPECT_EQ(second, missing(txt::CondominioInexistente_10446));
             EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM TContCond WHERE CodCondominio = ?"), {condominiumOf(round)}),
                       0);
         }},
    });
}

LUMIRO_BOTH_ENGINES(RecordRacesTest);
