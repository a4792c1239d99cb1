/*
 * Checks the record writer and the free row helpers (writeRow, removeRow, lockRow, setActive)
 * against real tables on both database engines. Each test describes a table with a RowTable
 * (rights key, table, key column, missing-row warning), then saves, removes or activates rows and
 * reads the table back to show what was or was not written. Optional step callbacks (first, check,
 * more, before, after) record into flags or lists, so the tests can show which steps ran and in
 * which order. They also show that a refusal or a missing row stops the sequence before anything
 * is written.
 */
#include "core/RecordWriter.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace lumiro;
using namespace lumiro::records;

namespace {

// Form with one member per column; the column table below binds nome to Nome and morada to Morada
// by member pointer.
struct NameForm {
    QString nome;
    QString morada;
};
using NameColumns = ColumnTable<NameForm>;

// Built once as a function-local static, so every writer in the file shares the same column table.
const NameColumns& nameColumns()
{
    static const NameColumns t{NameColumns::text("Nome", &NameForm::nome),
                               NameColumns::text("Morada", &NameForm::morada)};
    return t;
}

const QString kKey = QStringLiteral("Procurador");

class RecordWriterTest : public test::EngineTest {
protected:
    // Each test starts with every right on the Procurador key for the session's user.
    void seed() override { test::setRights(db(), session().userCode, kKey, 1, 1, 1, 1); }

    // Positional RowTable: rights key, table, key column, and the warning used when the row is
    // missing.
    RowTable proxies() const
    {
        return {kKey, QStringLiteral("TProcurador"), QStringLiteral("CodProcurador"), txt::ProcuradorInexistente};
    }
    // Reads every proxy as "Nome/Morada" in key order, so a test can compare the whole table
    // before and after a write.
    QStringList names()
    {
        QStringList out;
        db().forEach(QStringLiteral("SELECT Nome, Morada FROM TProcurador ORDER BY CodProcurador"), {},
                     [&out](const db::Row& r) {
                         out << r.text(u"Nome") + QLatin1Char('/') + r.text(u"Morada");
                         return true;
                     });
        return out;
    }
};
// Runs each test of this fixture once per database engine.
LUMIRO_BOTH_ENGINES(RecordWriterTest);

TEST_P(RecordWriterTest, InsertsAndAltersFromTheColumnsWithTheRowsThatGoWithIt)
{
    const RecordWriter<NameForm> writer(proxies(), nameColumns());
    db::Value afterKey;
    // The more step adds an Obs column to the insert, and after receives the new key, so both the
    // extra column and the returned key can be checked against the stored row.
    const Result inserted = writer.save(session(), Mode::Insert, {QStringLiteral(" Ana "), QStringLiteral("Rua 1")}, {},
                                        {.more = [](db::Database&, db::Columns& c) {
                                             c.emplace_back(QStringLiteral("Obs"), QStringLiteral("nova"));
                                         },
                                         .after = [&afterKey](db::Database&, const db::Value& k) { afterKey = k; }});
    ASSERT_TRUE(inserted.isDone());
    // The key in the result is the text form of the same value handed to after.
    EXPECT_EQ(afterKey.toText(), inserted.key);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Obs FROM TProcurador WHERE CodProcurador = ?"), {afterKey}).toText(),
              QStringLiteral("nova"));

    // Altering by that key rewrites both columns of the same row; the table still holds one proxy.
    const Result altered =
        writer.save(session(), Mode::Alter, {QStringLiteral("Ana Maria"), QStringLiteral("Rua 2")}, afterKey);
    EXPECT_EQ(altered, Result::done(inserted.key));
    EXPECT_EQ(names(), QStringList{QStringLiteral("Ana Maria/Rua 2")});
}

// Each refusal leaves the table as it was, and the steps after a refusal
// never run.
TEST_P(RecordWriterTest, ARefusalWritesNothing)
{
    const RecordWriter<NameForm> writer(proxies(), nameColumns());
    // One row exists first, so each case can check that the table did not change.
    ASSERT_TRUE(writer.save(session(), Mode::Insert, {QStringLiteral("Rui"), QStringLiteral("Rua 3")}, {}).isDone());
    const QStringList before = names();
    struct Case {
        const char* what;
        Mode mode;
        db::Value key;
        bool right;
        Refusal check;
        Result expected;
        bool checked;
    };
    // Without the right, the check never runs; a check refusal is returned as it is; an alter of
    // key 999 reports the table's missing-row warning without asking the check.
    const Case cases[] = {
        {"no right", Mode::Insert, {}, false, {}, Result::refused(Refusal(txt::OUtilizadorNaoTemPermissaoPara_11555)),
         false},
        {"the check", Mode::Insert, {}, true, Refusal(txt::NomeJaExistenteNaoEPermitido),
         Result::refused(Refusal(txt::NomeJaExistenteNaoEPermitido)), true},
        {"row gone", Mode::Alter, db::Value(std::int64_t(999)), true, {}, Result::missing(txt::ProcuradorInexistente),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last three rights follow c.right, so the no-right case removes the right the insert
        // needs.
        test::setRights(db(), session().userCode, kKey, 1, c.right, c.right, c.right);
        bool checked = false;
        bool after = false;
        const Result r = writer.save(session(), c.mode, {QStringLiteral("Outro"), {}}, c.key,
                                     {.check =
                                          [&](db::Database&) {
                                              checked = true;
                                              return c.check;
                                          },
                                      .after = [&after](db::Database&, const db::Value&) { after = true; }});
        EXPECT_EQ(r, c.expected);
        EXPECT_EQ(checked, c.checked);
        EXPECT_FALSE(after);
        EXPECT_EQ(names(), before);
    }
}

TEST_P(RecordWriterTest, AFailureOfARowThatGoesWithItUndoesTheRecord)
{
    const RecordWriter<NameForm> writer(proxies(), nameColumns());
    // The after step writes to a table that does not exist; the exception reaches the caller and
    // the inserted proxy is undone with it, leaving the table empty.
    EXPECT_THROW(writer.save(session(), Mode::Insert, {QStringLiteral("Eva"), {}}, {},
                             {.after = [](db::Database& db, const db::Value&) {
                                  db.exec(QStringLiteral("INSERT INTO TNaoExiste VALUES (1)"));
                              }}),
                 std::exception);
    EXPECT_TRUE(names().isEmpty());
}

TEST_P(RecordWriterTest, ANewRowTakesTheNextCodeOrTheTypedOne)
{
    // An existing type with code 7 sets the starting point for the next code.
    test::setRights(db(), session().userCode, QStringLiteral("TipoConta"), 1, 1, 1, 1);
    db().exec(QStringLiteral("INSERT INTO contas.TTipoConta (CodTipoConta, Nome) VALUES (7, 'Ordem')"));
    const auto save = [&](RowTable::NewKey newKey, const db::Value& key, const QString& nome) {
        return writeRow(session(),
                        {QStringLiteral("TipoConta"), QStringLiteral("contas.TTipoConta"),
                         QStringLiteral("CodTipoConta"), txt::TipoDeContaInexistente, 0, newKey},
                        Mode::Insert, key, [&] { return db::Columns{{QStringLiteral("Nome"), nome}}; });
    };
    // Next takes one above the highest code, 7 + 1 = 8, while Typed keeps the code given, 20.
    EXPECT_EQ(save(RowTable::NewKey::Next, {}, QStringLiteral("Prazo")), Result::done(QStringLiteral("8")));
    EXPECT_EQ(save(RowTable::NewKey::Typed, db::Value(std::int64_t(20)), QStringLiteral("Poupança")),
              Result::done(QStringLiteral("20")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Nome FROM contas.TTipoConta WHERE CodTipoConta = 8")).toText(),
              QStringLiteral("Prazo"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Nome FROM contas.TTipoConta WHERE CodTipoConta = 20")).toText(),
              QStringLiteral("Poupança"));
}

TEST_P(RecordWriterTest, ARemovalHoldsTheRowChecksItAndTakesItsRowsWithIt)
{
    RowTable table = proxies();
    // Removal reports its own missing-row warning, separate from the one saves use.
    table.removeMissingText = txt::RegistoInexistente;
    const RecordWriter<NameForm> writer(table, nameColumns());
    // The result's key comes back as text and is turned back into an integer value to address the
    // row.
    const db::Value key(writer.save(session(), Mode::Insert, {QStringLiteral("Rui"), {}}, {}).key.toLongLong());
    QStringList steps;
    const RemoveSteps counted{.check =
                                  [&](db::Database&) {
                                      steps << QStringLiteral("check");
                                      return Refusal();
                                  },
                              .before = [&](db::Database&) { steps << QStringLiteral("before"); },
                              .after =
                                  [&](db::Database& db) {
                                      // The row is gone when what follows from its going runs.
                                      steps << (lockRow(db, table, key) ? QStringLiteral("held")
                                                                        : QStringLiteral("after"));
                                  }};

    // A check refusal stops the removal, and the row stays.
    EXPECT_EQ(writer.remove(session(), key, {.check = [](db::Database&) { return Refusal(txt::RegistoInexistente); }}),
              Result::refused(Refusal(txt::RegistoInexistente)));
    EXPECT_EQ(names().size(), 1);
    // With no refusal, the steps run in the order check, before, after, and the after step cannot
    // lock the row because it is already deleted.
    EXPECT_EQ(writer.remove(session(), key, counted), Result::done(key.toText()));
    EXPECT_EQ(steps, (QStringList{QStringLiteral("check"), QStringLiteral("before"), QStringLiteral("after")}));
    EXPECT_TRUE(names().isEmpty());
    // Gone: the deletion's own warning, and no step runs.
    steps.clear();
    EXPECT_EQ(writer.remove(session(), key, counted), Result::missing(txt::RegistoInexistente));
    EXPECT_TRUE(steps.isEmpty());
}

// A key unique only within its scope (a payer's authorisation of one
// condominium): the save, the lock and the deletion reach the scope's row
// alone. Rows that belong to another record take that record's right,
// whatever the mode.
TEST_P(RecordWriterTest, AScopedKeyReachesTheRowOfItsScopeOnly)
{
    const QString payers = QStringLiteral("Pagador");
    // Only the alter right (the first flag after 1) is on here, yet inserts and removals on this
    // table still pass.
    test::setRights(db(), session().userCode, payers, 1, 1, 0, 0);
    // The payer the key names.
    test::RowBuilder(QStringLiteral("TPagador"))
        .set(QStringLiteral("CodPagador"), 7)
        .set(QStringLiteral("Nome"), QStringLiteral("Rita"))
        .insert(db());
    // The key is the pair of entity and condominium; right Alterar makes every mode on this table
    // ask for the alter right.
    const RowTable adcs{.rightsKey = payers,
                        .table = QStringLiteral("TAdcsPagadores"),
                        .keyColumn = QStringLiteral("IdEntidade"),
                        .newKey = RowTable::NewKey::Typed,
                        .scopeColumn = QStringLiteral("CodCondominio"),
                        .right = rights::Right::Alterar};
    const auto save = [&](Mode mode, const char* condominium, const char* numero) {
        // The key {7, condominium} addresses one row per condominium, so the same entity 7 holds
        // separate rows.
        return writeRow(session(), adcs, mode, {7, condominium},
                        [&] { return db::Columns{{QStringLiteral("NumeroADC"), numero}}; });
    };
    const auto numbers = [&] {
        QStringList out;
        db().forEach(QStringLiteral("SELECT IdEntidade, CodCondominio, NumeroADC FROM TAdcsPagadores "
                                    "ORDER BY CodCondominio"),
                     {}, [&out](const db::Row& r) {
                         // Codes are trimmed before joining, so the comparison does not depend on
                         // spaces the engine returns around them.
                         out << r.text(u"IdEntidade") + QLatin1Char('/') + r.text(u"CodCondominio").trimmed()
                                    + QLatin1Char('/') + r.text(u"NumeroADC").trimmed();
                         return true;
                     });
        return out;
    };
    ASSERT_EQ(save(Mode::Insert, "C1", "1"), Result::done(QStringLiteral("7")));
    ASSERT_EQ(save(Mode::Insert, "C2", "2"), Result::done(QStringLiteral("7")));
    // Altering under C1 changes only that row; C3 has no row, so the alter reports missing rather
    // than inserting one.
    EXPECT_EQ(save(Mode::Alter, "C1", "3"), Result::done(QStringLiteral("7")));
    EXPECT_EQ(save(Mode::Alter, "C3", "4"), Result::missing(txt::RegistoInexistente));
    EXPECT_EQ(numbers(), (QStringList{QStringLiteral("7/C1/3"), QStringLiteral("7/C2/2")}));

    // Removing under C2 leaves C1's row, and a second removal finds nothing.
    EXPECT_EQ(removeRow(session(), adcs, {7, "C2"}), Result::done(QStringLiteral("7")));
    EXPECT_EQ(numbers(), QStringList{QStringLiteral("7/C1/3")});
    EXPECT_EQ(removeRow(session(), adcs, {7, "C2"}), Result::missing(txt::RegistoInexistente));

    // Without the alter right, nothing is written, whatever the other rights.
    test::setRights(db(), session().userCode, payers, 1, 0, 1, 1);
    const Result refused = Result::refused(Refusal(txt::OUtilizadorNaoTemPermissaoPara_11555));
    // Both an insert and a removal are refused, and the table keeps its single row.
    EXPECT_EQ(save(Mode::Insert, "C2", "5"), refused);
    EXPECT_EQ(removeRow(session(), adcs, {7, "C1"}), refused);
    EXPECT_EQ(numbers(), QStringList{QStringLiteral("7/C1/3")});
}

// The rows a write holds ahead of the record's are taken, and checked, before
// the record's row: their refusal comes first, even for a row gone, and one
// of them gone is told as missing.
TEST_P(RecordWriterTest, RowsTakenFirstAreCheckedBeforeTheRecordsRow)
{
    const RecordWriter<NameForm> writer(proxies(), nameColumns());
    const db::Value key(writer.save(session(), Mode::Insert, {QStringLiteral("Rui"), {}}, {}).key.toLongLong());
    QStringList steps;
    // Builds a step that records its name and returns the given refusal, empty by default.
    const auto step = [&steps](const char* name, Refusal r = {}) {
        return [&steps, name, r](db::Database&) {
            steps << QString::fromLatin1(name);
            return r;
        };
    };
    // With no refusal, first runs before check and the alter succeeds.
    EXPECT_EQ(writer.save(session(), Mode::Alter, {QStringLiteral("Ana"), {}}, key,
                          {.first = step("first"), .check = step("check")}),
              Result::done(key.toText()));
    EXPECT_EQ(steps, (QStringList{QStringLiteral("first"), QStringLiteral("check")}));
    steps.clear();
    // Key 999 does not exist, yet the refusal from first is returned instead of the missing-row
    // warning, and check never runs.
    EXPECT_EQ(writer.save(session(), Mode::Alter, {QStringLiteral("Eva"), {}}, db::Value(std::int64_t(999)),
                          {.first = step("first", Refusal(txt::RegistoInexistente)), .check = step("check")}),
              Result::refused(Refusal(txt::RegistoInexistente)));
    EXPECT_EQ(steps, QStringList{QStringLiteral("first")});
    // Only the first alter took effect.
    EXPECT_EQ(names(), QStringList{QStringLiteral("Ana/")});

    // A row taken first and found gone ends the write as missing with that
    // row's warning, not as a refusal, and a new row is not inserted.
    steps.clear();
    EXPECT_EQ(writer.save(session(), Mode::Insert, {QStringLiteral("Eva"), {}}, {},
                          {.first =
                               [&steps](db::Database&) {
                                   steps << QStringLiteral("first");
                                   return FirstAnswer::missing(txt::SeguroInexistente);
                               },
                           .check = step("check")}),
              Result::missing(txt::SeguroInexistente));
    // The check does not run, and the table still holds its one proxy.
    EXPECT_EQ(steps, QStringList{QStringLiteral("first")});
    EXPECT_EQ(names(), QStringList{QStringLiteral("Ana/")});
}

} // namespace

TEST_P(RecordWriterTest, OneRowOfAGroupIsTheActiveOne)
{
    // The two condominiums form two separate groups.
    test::addCondominium(db(), {.codigo = QStringLiteral("C1")});
    test::addCondominium(db(), {.codigo = QStringLiteral("C2"), .nome = QStringLiteral("Outro")});
    // Inserts a policy in the given condominium with the given flag and returns its generated
    // CodSeguro.
    const auto policy = [this](const char* condominium, bool active) {
        return test::RowBuilder(QStringLiteral("TSeguro"))
            .set(QStringLiteral("CodCondominio"), QString::fromLatin1(condominium))
            .set(QStringLiteral("Activa"), active)
            .insert(db(), QStringLiteral("CodSeguro"));
    };
    const std::int64_t a = policy("C1", true);
    const std::int64_t b = policy("C1", false);
    const std::int64_t other = policy("C2", true);
    const RowTable table{kKey, QStringLiteral("TSeguro"), QStringLiteral("CodSeguro"), txt::SeguroInexistente};
    // Flag column Activa, grouped by CodCondominio, whose groups are rows of TCondominio under the
    // same column name.
    const ActiveGroup group{QStringLiteral("Activa"), QStringLiteral("CodCondominio"), QStringLiteral("TCondominio"),
                            QStringLiteral("CodCondominio")};
    // Keys of the active policies as text, in key order, compared with keys() built from the
    // inserted numbers.
    const auto actives = [this] {
        QStringList out;
        for (const db::Row& r : db().query(QStringLiteral("SELECT CodSeguro FROM TSeguro WHERE Activa = ? ORDER BY CodSeguro"), {true}))
            out << r.text(u"CodSeguro");
        return out;
    };
    const auto keys = [](std::initializer_list<std::int64_t> k) {
        QStringList out;
        for (std::int64_t v : k)
            out << QString::number(v);
        return out;
    };

    // Only the user with the alter right changes anything.
    test::setRights(db(), session().userCode, kKey, 1, 0, 1, 1);
    // Without the alter right, the call is not done, and a and other stay active.
    EXPECT_FALSE(setActive(session(), table, group, b, true).isDone());
    EXPECT_EQ(actives(), keys({a, other}));
    test::setRights(db(), session().userCode, kKey, 1, 1, 1, 1);

    // The other rows of its group go inactive, another group's stay.
    EXPECT_TRUE(setActive(session(), table, group, b, true).isDone());
    EXPECT_EQ(actives(), keys({b, other}));
    // Made inactive, the row goes alone.
    EXPECT_TRUE(setActive(session(), table, group, b, false).isDone());
    EXPECT_EQ(actives(), keys({other}));
    // A row gone is the table's missing row, either way.
    for (const bool on : {true, false})
        EXPECT_EQ(setActive(session(), table, group, 999, on), Result::missing(txt::SeguroInexistente));
}
