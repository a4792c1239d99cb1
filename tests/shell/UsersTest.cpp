/*
 * Tests user records on both engines. It covers code normalisation, validation refusals, inserts
 * and alterations with a rights grid, protection of the built-in administrator, and the user
 * list's filter and sort. It also covers the rights window's save, hashing of every stored
 * password, and the rows that follow a user's code change or deletion. Three small helpers build a
 * UserData, count a code's TAcessos rows and read one rights row. Each test starts from the engine
 * fixture's database with only user 1. It adds its own users through the fixtures or through
 * UserRecord::write, and checks the outcome with direct queries.
 */
#include "core/TextIds.h"
#include "core/Texts.h"
#include "shell/Login.h"
#include "shell/PasswordChange.h"
#include "shell/PasswordHash.h"
#include "shell/Users.h"
#include "ShellFixtures.h"
#include "support/RaceTable.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::shell;

namespace {

// Builds only the fields validation looks at. The level defaults to 3, and the name is read as
// UTF-8 so accented names can be passed.
UserData clerk(const char* code, const char* name, int level = 3)
{
    UserData u;
    u.code = QString::fromLatin1(code);
    u.name = QString::fromUtf8(name);
    u.level = level;
    return u;
}

int rightsCount(db::Database& db, const QString& code)
{
    // Counts a code's rows over every key, so it also sees rows no grid names.
    return int(db.scalar(QStringLiteral("SELECT COUNT(*) FROM TAcessos WHERE CodUtilizador = ?"), {code}).toInt());
}

rights::RightsRow rightsOf(db::Database& db, const QString& code, const QString& key)
{
    // A missing row reads as a default RightsRow, so tests can check flags without first checking
    // that the row exists. Tests that care about presence call readRow directly.
    return rights::readRow(db, code, key).value_or(rights::RightsRow{});
}

} // namespace

class Users : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(Users);

TEST_P(Users, CodesAreStoredAsNumbers)
{
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {{"07", "7"}, {"7", "7"}, {"00", "0"}, {"99", "99"}, {"", ""}, {" 5", "5"}};
    for (const Case& c : cases)
        EXPECT_EQ(UserRecord::normaliseCode(QString::fromLatin1(c.typed)), QString::fromLatin1(c.stored)) << c.typed;

    UserRecord::write(session(), UserRecord::Mode::Insert, QString(), clerk("7", "Ana"), QStringLiteral("pw"), {});
    // The duplicate check sees the stored 7 for a second 7, so codes are compared after they are
    // written.
    EXPECT_EQ(UserRecord::validate(db(), UserRecord::Mode::Insert, QString(), clerk("7", "Rita"), QStringLiteral("a"),
                                   QStringLiteral("a"))
                  .textId,
              txt::CodigoJaExistenteNaoEPermitido);
}

TEST_P(Users, SavingValidatesInOrder)
{
    // Each case has one fault and the refusal it gives: a text id and the field to focus.
    struct Case {
        UserRecord::Mode mode;
        UserData user;
        const char* password;
        const char* confirmation;
        records::Refusal refusal;
    } cases[] = {
        {UserRecord::Mode::Insert, clerk("5", "Ana"), "abc", "abC", {txt::SenhaErrada, UserField::Senha}},
        {UserRecord::Mode::Insert, clerk("", "Ana"), "abc", "abc", {txt::CodigoNomeSenhaContraSenhaE, UserField::Codigo}},
        {UserRecord::Mode::Insert, clerk("5", " "), "abc", "abc", {txt::CodigoNomeSenhaContraSenhaE, UserField::Codigo}},
        {UserRecord::Mode::Insert, clerk("5", "Ana"), "", "", {txt::CodigoNomeSenhaContraSenhaE, UserField::Codigo}},
        {UserRecord::Mode::Insert, clerk("5", "Ana", 0), "abc", "abc", {txt::CodigoNomeSenhaContraSenhaE, UserField::Codigo}},
        {UserRecord::Mode::Insert, clerk("1", "Ana"), "abc", "abc", {txt::CodigoJaExistenteNaoEPermitido, UserField::Codigo}},
        {UserRecord::Mode::Insert, clerk("5", "Ana"), "abc", "abc", {}},
        // Altering, empty boxes keep the stored password.
        {UserRecord::Mode::Alter, clerk("1", "Quelbar", 5), "", "", {}},
    };
    // Every case is validated with "1" as the stored code. That is why the Insert of code 1 is a
    // duplicate and the Alter of 1 is allowed.
    for (const Case& c : cases)
        EXPECT_EQ(UserRecord::validate(db(), c.mode, QStringLiteral("1"), c.user, QString::fromLatin1(c.password),
                                       QString::fromLatin1(c.confirmation)),
                  c.refusal)
            << c.user.code.toStdString() << "/" << c.user.name.toStdString() << "/" << c.password;
}

// Condominiums without a manager hold "0": a user given that code would
// manage them all, and a change of his code would rewrite them. The window's
// check and the writer refuse it, however it is typed.
TEST_P(Users, TheCodeOfNoUserIsRefused)
{
    // User 7 must exist so that the Alter cases have a stored row to change.
    ASSERT_TRUE(
        UserRecord::write(session(), UserRecord::Mode::Insert, QString(), clerk("7", "Ana"), QStringLiteral("pw"), {})
            .isDone());
    const records::Refusal reserved{txt::CodigoReservadoOsRegistosSemUtilizador, UserField::Codigo};
    struct Case {
        UserRecord::Mode mode;
        const char* stored;
        const char* typed;
    } cases[] = {{UserRecord::Mode::Insert, "", "0"},
                 {UserRecord::Mode::Insert, "", "00"},
                 {UserRecord::Mode::Alter, "7", "0"},
                 {UserRecord::Mode::Alter, "7", "00"}};
    // Each typing is refused twice: by validate, and by write returning the same refusal as its
    // result. No row under '0' or '00' is ever left.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " -> " << c.typed);
        // An insert uses a new name; an alter keeps the stored user's name, so only the code is at
        // fault.
        const UserData user = clerk(c.typed, c.mode == UserRecord::Mode::Insert ? "Rita" : "Ana");
        EXPECT_EQ(UserRecord::validate(db(), c.mode, QString::fromLatin1(c.stored), user, QStringLiteral("a"),
                                       QStringLiteral("a")),
                  reserved);
        EXPECT_EQ(UserRecord::write(session(), c.mode, QString::fromLatin1(c.stored), user, QStringLiteral("a"), {}),
                  records::Result::refused(reserved));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TUtilizador WHERE CodUtilizador IN ('0', '00')"))
                      .toInt(),
                  0);
    }
    // The refused alterations left user 7 as it was.
    EXPECT_TRUE(UserRecord::load(db(), QStringLiteral("7")).has_value());
}

TEST_P(Users, ANewUserGetsARightsRowForEveryKey)
{
    // A key that no user has yet.
    db().exec(QStringLiteral("INSERT INTO TOpcao (Opcao) VALUES ('ChaveNova')"));
    // Every row of the grid starts with no rights, whatever the key.
    std::vector<RightsGridRow> grid = UserRecord::keysForNewUser(db());
    ASSERT_FALSE(grid.empty());
    for (const RightsGridRow& row : grid)
        EXPECT_FALSE(row.rights.any());
    // Level 2 sets consultar and alterar only, as the ProfilesMarkTheGrid table shows.
    UserRecord::applyProfile(grid, 2);
    UserRecord::write(session(), UserRecord::Mode::Insert, QString(), clerk("8", "Rita", 2), QStringLiteral("pw"), grid);

    const int keys = int(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TOpcao")).toInt());
    // Every TOpcao key gets a TAcessos row for the new user, including ChaveNova, which no user
    // had before.
    EXPECT_EQ(rightsCount(db(), QStringLiteral("8")), keys);
    const rights::RightsRow pagador = rightsOf(db(), QStringLiteral("8"), QStringLiteral("Pagador"));
    EXPECT_TRUE(pagador.consultar);
    EXPECT_TRUE(pagador.alterar);
    EXPECT_FALSE(pagador.inserir);
    EXPECT_FALSE(pagador.eliminar);
    // The key without a grid row has no right.
    ASSERT_TRUE(rights::readRow(db(), QStringLiteral("8"), QStringLiteral("ChaveNova")));
    EXPECT_FALSE(rightsOf(db(), QStringLiteral("8"), QStringLiteral("ChaveNova")).any());
}

TEST_P(Users, ProfilesMarkTheGrid)
{
    // Row A starts with every flag off and row B with every flag on. Both end each level equal, so
    // a profile overwrites the flags rather than adding to them.
    std::vector<RightsGridRow> grid{{QStringLiteral("A"), {}}, {QStringLiteral("B"), {true, true, true, true}}};
    const bool expected[6][4] = {{false, false, false, false}, {true, false, false, false}, {true, true, false, false},
                                 {true, true, true, false},    {true, true, true, true},     {true, true, true, true}};
    // Level n turns on the first n of consultar, alterar, inserir, eliminar; level 5 is the same
    // as level 4. The grid is reused, so at level 0 row B's flags are cleared.
    for (int level = 0; level <= 5; ++level) {
        UserRecord::applyProfile(grid, level);
        for (const RightsGridRow& r : grid) {
            EXPECT_EQ(r.rights.consultar, expected[level][0]) << level;
            EXPECT_EQ(r.rights.alterar, expected[level][1]) << level;
            EXPECT_EQ(r.rights.inserir, expected[level][2]) << level;
            EXPECT_EQ(r.rights.eliminar, expected[level][3]) << level;
        }
    }
}

// User 4 moves to code 14 with an empty password.
TEST_P(Users, AChangedCodeKeepsTheRightsAndTheStoredPassword)
{
    test::addUser(db(), QStringLiteral("4"), QStringLiteral("Rui"), 2, QStringLiteral("porto"));
    test::setRights(db(), QStringLiteral("4"), QStringLiteral("Aviso"), 1, 1, 0, 0);
    std::vector<RightsGridRow> grid = UserRecord::rightsOf(db(), QStringLiteral("4"));
    // The grid read back holds just user 4's one rights row.
    ASSERT_EQ(grid.size(), 1u);
    UserData changed = *UserRecord::load(db(), QStringLiteral("4"));
    changed.code = QStringLiteral("14");
    changed.language = QStringLiteral("ES");
    // An empty password keeps the stored hash; the code and language change together.
    UserRecord::write(session(), UserRecord::Mode::Alter, QStringLiteral("4"), changed, QString(), grid);

    EXPECT_FALSE(UserRecord::load(db(), QStringLiteral("4")));
    const auto moved = UserRecord::load(db(), QStringLiteral("14"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->language, QStringLiteral("ES"));
    // The old code keeps no rights, and the Aviso row now belongs to 14. The old password, typed
    // in capitals, still logs 14 in.
    EXPECT_EQ(rightsCount(db(), QStringLiteral("4")), 0);
    EXPECT_TRUE(rightsOf(db(), QStringLiteral("14"), QStringLiteral("Aviso")).alterar);
    EXPECT_EQ(Login::authenticate(session(), QStringLiteral("14"), QStringLiteral("PORTO")).outcome, Login::Outcome::Ok);
}

// The built-in administrator, code 1, is refused both by checkRemoval and by remove.
TEST_P(Users, TheBuiltInAdministratorIsProtected)
{
    const auto admin = UserRecord::load(db(), QStringLiteral("1"));
    ASSERT_TRUE(admin);
    EXPECT_TRUE(UserRecord::isBuiltIn(*admin));
    EXPECT_EQ(UserRecord::checkRemoval(db(), QStringLiteral("1")).textId, txt::OUtilizadorQuelbarNaoPodeSer);
    EXPECT_EQ(UserRecord::remove(session(), QStringLiteral("1")).outcome, records::Result::Outcome::Refused);

    // Only the password, language and the remaining flags change.
    UserData changed = *admin;
    changed.name = QStringLiteral("Outro");
    changed.level = 1;
    changed.language = QStringLiteral("ES");
    // A new name and a lower level are both asked for here.
    UserRecord::write(session(), UserRecord::Mode::Alter, QStringLiteral("1"), changed, QStringLiteral("nova"),
                      UserRecord::rightsOf(db(), QStringLiteral("1")));
    const auto after = UserRecord::load(db(), QStringLiteral("1"));
    // The name and level 5 stay as stored, while the language and the new password are applied.
    EXPECT_EQ(after->name, QStringLiteral("Quelbar"));
    EXPECT_EQ(after->level, 5);
    EXPECT_EQ(after->language, QStringLiteral("ES"));
    EXPECT_EQ(Login::authenticate(session(), QStringLiteral("1"), QStringLiteral("NOVA")).outcome, Login::Outcome::Ok);

    // An ordinary user is removed together with every rights row. A second remove reports the user
    // missing rather than refusing.
    test::addUser(db(), QStringLiteral("6"), QStringLiteral("Eva"), 1, QStringLiteral("x"));
    test::setRights(db(), QStringLiteral("6"), QStringLiteral("Aviso"), 1);
    EXPECT_TRUE(UserRecord::remove(session(), QStringLiteral("6")).isDone());
    EXPECT_FALSE(UserRecord::load(db(), QStringLiteral("6")));
    EXPECT_EQ(rightsCount(db(), QStringLiteral("6")), 0);
    EXPECT_EQ(UserRecord::remove(session(), QStringLiteral("6")), records::Result::missing(txt::UtilizadorInexistente));
}

TEST_P(Users, ListFilterAndSort)
{
    test::addUser(db(), QStringLiteral("2"), QStringLiteral("Bruno"), 1, QStringLiteral("x"));
    test::addUser(db(), QStringLiteral("10"), QStringLiteral("Ana Maria"), 1, QStringLiteral("x"));
    using F = UserList::Field;
    using C = lists::Condition;
    // The codes the list shows by the code (1) or the name (2) title.
    auto search = [this](std::optional<F> field, C c, const QString& v, int title) {
        const lists::Columns& t = UserList::table();
        QStringList out;
        // The query carries the field as its int, or no field; then the condition and the typed
        // value.
        for (const QStringList& row : t.rows(db(), t.query({field ? std::optional(int(*field)) : std::nullopt, c, v}), title))
            out << row.at(1);
        return out;
    };
    const int byCode = 1;
    const int byName = 2;
    const std::optional<F> none;
    // Codes sort as numbers: 1, 2, 10, not the text order 1, 10, 2.
    EXPECT_EQ(search(none, C::Parte, QString(), byCode),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("10")}));
    EXPECT_EQ(search(none, C::Parte, QString(), byName),
              (QStringList{QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("1")}));
    // Part matching and Equal ignore letter case: "MARI" finds user 10 and "bruno" finds user 2.
    EXPECT_EQ(search(F::Nome, C::Parte, QStringLiteral("MARI"), byCode),
              QStringList{QStringLiteral("10")});
    EXPECT_EQ(search(F::Nome, C::Equal, QStringLiteral("bruno"), byCode),
              QStringList{QStringLiteral("2")});
    EXPECT_EQ(search(F::Codigo, C::NotEqual, QStringLiteral("1"), byCode),
              (QStringList{QStringLiteral("2"), QStringLiteral("10")}));
    // A typed value is a value, never SQL; "%" and "_" are letters, not wildcards.
    EXPECT_TRUE(search(F::Nome, C::Equal, QStringLiteral("x' OR '1'='1"), byCode).isEmpty());
    // User 11 gives a name with a literal underscore and percent sign.
    test::addUser(db(), QStringLiteral("11"), QStringLiteral("Rui_100%"), 1, QStringLiteral("x"));
    EXPECT_TRUE(search(F::Nome, C::Parte, QStringLiteral("%"), byCode).size() == 1);
    EXPECT_EQ(search(F::Nome, C::Parte, QStringLiteral("i_1"), byCode),
              QStringList{QStringLiteral("11")});
    // Were "_" a wildcard, "n_" would match "Ana Maria" and "Bruno"; it matches nothing.
    EXPECT_TRUE(search(F::Nome, C::Parte, QStringLiteral("n_"), byCode).isEmpty());
}

TEST_P(Users, TheRightsWindowWritesOnlyRowsTheUserHas)
{
    test::addUser(db(), QStringLiteral("3"), QStringLiteral("Carla"), 1, QStringLiteral("x"));
    test::setRights(db(), QStringLiteral("3"), QStringLiteral("Aviso"), 1, 0, 0, 0);
    // The name lookup ignores case, and an unknown name gives no value.
    EXPECT_EQ(AccessRights::codeOfName(db(), QStringLiteral("carla")), QStringLiteral("3"));
    EXPECT_FALSE(AccessRights::codeOfName(db(), QStringLiteral("Ninguém")));
    EXPECT_TRUE(AccessRights::userNames(db()).contains(QStringLiteral("Carla")));

    // A save that succeeds returns an empty result, hence ASSERT_FALSE.
    ASSERT_FALSE(AccessRights::save(
        session(), QStringLiteral("3"),
        {{QStringLiteral("Aviso"), {true, true, false, true}}, {QStringLiteral("Recibo"), {true, true, true, true}}}));
    // The Aviso row takes the new flags, and no Recibo row is created for a key the user had no
    // row for.
    const rights::RightsRow aviso = rightsOf(db(), QStringLiteral("3"), QStringLiteral("Aviso"));
    EXPECT_TRUE(aviso.alterar);
    EXPECT_FALSE(aviso.inserir);
    EXPECT_TRUE(aviso.eliminar);
    EXPECT_FALSE(rights::readRow(db(), QStringLiteral("3"), QStringLiteral("Recibo")));
}

// Whatever way a password reaches the database, it is stored as a hash.
TEST_P(Users, NoPasswordIsStoredInClear)
{
    // setAdministratorPassword returns 0 here for the two texts given.
    ASSERT_EQ(Login::setAdministratorPassword(db(), QStringLiteral("Admin1"), QStringLiteral("admin1")), 0);
    UserRecord::write(session(), UserRecord::Mode::Insert, QString(), clerk("2", "Ana"), QStringLiteral("Gato"), {});
    UserData ana = *UserRecord::load(db(), QStringLiteral("2"));
    UserRecord::write(session(), UserRecord::Mode::Alter, QStringLiteral("2"), ana, QStringLiteral("Cao"), {});
    // PasswordChange acts on the session's user, and it needs that user to hold rights on the
    // Utilizador key.
    session().userCode = QStringLiteral("2");
    test::setRights(db(), QStringLiteral("2"), QStringLiteral("Utilizador"), 1, 1);
    // The old password is typed as "cao" against the stored "Cao", so the check ignores letter
    // case.
    ASSERT_EQ(PasswordChange::change(session(), QStringLiteral("cao"), QStringLiteral("Peixe"), QStringLiteral("Peixe")).outcome,
              PasswordChange::Outcome::Saved);

    const QStringList clear{QStringLiteral("Admin1"), QStringLiteral("Gato"), QStringLiteral("Cao"),
                            QStringLiteral("Peixe")};
    const auto rows = db().query(QStringLiteral("SELECT CodUtilizador, Senha FROM TUtilizador"));
    // Only the administrator and user 2 exist, so each password path above ended in one of these
    // rows.
    ASSERT_EQ(rows.size(), 2u);
    for (const db::Row& r : rows) {
        const QString stored = r.text(u"Senha");
        EXPECT_TRUE(password::isHash(stored)) << r.text(u"CodUtilizador").toStdString();
        // No part of the stored text is a password; the random salt and
        // digest may hold any few letters by chance.
        for (const QString& part : stored.split(QLatin1Char('$')))
            for (const QString& c : clear)
                EXPECT_NE(part.compare(c, Qt::CaseInsensitive), 0) << c.toStdString();
    }
}

// A user named by an agenda task as the one responsible, by a condominium
// as its manager, by the occurrences he wrote and by the settings row as
// the one reminded of tasks without a manager: a new code of his is
// carried to them all, and his deletion leaves them without a user (a
// condominium's none is "0") instead of naming one that is gone.
TEST_P(Users, TheRowsNamingAUserFollowHisCodeAndLoseHimWithHisDeletion)
{
    // User 6 is named in four places: an agenda task, an occurrence, condominium A1 and the TSetup
    // reminder code.
    test::addUser(db(), QStringLiteral("6"), QStringLiteral("Eva"), 1, QStringLiteral("x"));
    const std::int64_t task =
        test::RowBuilder(QStringLiteral("TAgenda")).set(QStringLiteral("CodGestor"), "6").insert(db(), QStringLiteral("CodAgenda"));
    const std::int64_t occurrence = test::RowBuilder(QStringLiteral("TOcorrencia"))
                                        .set(QStringLiteral("CodUtilizador"), "6")
                                        .insert(db(), QStringLiteral("idOcorrencia"));
    test::CondominiumSpec managed = test::plainCondominium(QStringLiteral("A1"), QStringLiteral("Jardins"));
    managed.codGestor = QStringLiteral("6");
    test::addCondominium(db(), managed);
    db().exec(QStringLiteral("UPDATE TSetup SET AvisoAgenda = 'G', CodGestorAviso = '6'"));
    // Reads the four references in a fixed order: task, condominium, occurrence, setup.
    const auto namedBy = [&] {
        return QStringList{
            db().scalar(QStringLiteral("SELECT CodGestor FROM TAgenda WHERE CodAgenda = ?"), {task}).toText(),
            db().scalar(QStringLiteral("SELECT CodGestor FROM TCondominio WHERE CodCondominio = 'A1'")).toText(),
            db().scalar(QStringLiteral("SELECT CodUtilizador FROM TOcorrencia WHERE idOcorrencia = ?"), {occurrence})
                .toText(),
            db().scalar(QStringLiteral("SELECT CodGestorAviso FROM TSetup")).toText()};
    };

    UserData changed = *UserRecord::load(db(), QStringLiteral("6"));
    changed.code = QStringLiteral("16");
    ASSERT_TRUE(UserRecord::write(session(), UserRecord::Mode::Alter, QStringLiteral("6"), changed, QString(),
                                  UserRecord::rightsOf(db(), QStringLiteral("6")))
                    .isDone());
    // The move to code 16 rewrites all four references.
    EXPECT_EQ(namedBy(), (QStringList{QStringLiteral("16"), QStringLiteral("16"), QStringLiteral("16"),
                                      QStringLiteral("16")}));

    EXPECT_TRUE(UserRecord::remove(session(), QStringLiteral("16")).isDone());
    EXPECT_FALSE(UserRecord::load(db(), QStringLiteral("16")));
    // After deletion, the task, occurrence and setup read as empty while the condominium holds
    // "0". The next line shows the setup value is NULL.
    EXPECT_EQ(namedBy(), (QStringList{QString(), QStringLiteral("0"), QString(), QString()}));
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT CodGestorAviso FROM TSetup")).isNull());
}

// Rights rows an older version left under a code no user has: a user given
// that code keeps his own rights only, whether he is new or changes his
// code onto it, and no key meets the key left there.
TEST_P(Users, RightsLeftUnderACodeGiveWayToTheUserGivenIt)
{
    // User 4 owns an Aviso row with consultar and alterar. leaveRights puts Aviso with every flag
    // and an extra key, Sobra, under a code no user has.
    test::addUser(db(), QStringLiteral("4"), QStringLiteral("Rui"), 2, QStringLiteral("porto"));
    test::setRights(db(), QStringLiteral("4"), QStringLiteral("Aviso"), 1, 1, 0, 0);
    const auto leaveRights = [&](const char* code) {
        test::setRights(db(), QString::fromLatin1(code), QStringLiteral("Aviso"), 1, 1, 1, 1);
        test::setRights(db(), QString::fromLatin1(code), QStringLiteral("Sobra"), 1, 0, 0, 0);
    };

    leaveRights("14");
    UserData changed = *UserRecord::load(db(), QStringLiteral("4"));
    changed.code = QStringLiteral("14");
    const QString answer = test::races::guarded([&] {
        return test::races::answerOf(UserRecord::write(session(), UserRecord::Mode::Alter, QStringLiteral("4"), changed,
                                                       QString(), UserRecord::rightsOf(db(), QStringLiteral("4"))));
    });
    // The alteration onto a code with left rows must end as kDone, not as an error.
    EXPECT_EQ(answer, test::races::kDone);
    EXPECT_EQ(rightsCount(db(), QStringLiteral("4")), 0);
    // Code 14 now has exactly one row, carrying user 4's flags: the left Sobra row is gone, and
    // Aviso was replaced, not merged.
    EXPECT_EQ(rightsCount(db(), QStringLiteral("14")), 1);
    EXPECT_TRUE(rightsOf(db(), QStringLiteral("14"), QStringLiteral("Aviso")).alterar);
    EXPECT_FALSE(rightsOf(db(), QStringLiteral("14"), QStringLiteral("Aviso")).inserir);

    leaveRights("15");
    // A new user written with an empty grid under a code with left rows takes none of them.
    ASSERT_TRUE(UserRecord::write(session(), UserRecord::Mode::Insert, QString(), clerk("15", "Ana"), QStringLiteral("pw"),
                                  {})
                    .isDone());
    EXPECT_FALSE(rights::readRow(db(), QStringLiteral("15"), QStringLiteral("Sobra")));
    EXPECT_FALSE(rightsOf(db(), QStringLiteral("15"), QStringLiteral("Aviso")).any());
}
