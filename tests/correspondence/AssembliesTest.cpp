/*
 * Tests for assembly records, run on both database engines except the AssemblyRules tests, which
 * touch no database. They cover the refusal of an end before the first call, storage of each date
 * and time in separate columns with trimmed texts, and rows with Null columns read back. They also
 * cover deletion that takes the attendance rows with it or leaves everything, the right needed for
 * each kind of write, key listing newest first, the agenda task, the attachment check, and an
 * insert refused once its condominium is gone. Every fixture test starts from
 * seedAssemblyCondominium with the session acting as user "1", whose rights some tests then
 * change.
 */
#include "AssemblyFixtures.h"
#include "correspondence/Assemblies.h"
#include "condominiums/CondominiumDeletion.h"
#include "core/TextIds.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::correspondence;
using records::Mode;

namespace {

class AssembliesTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::seedAssemblyCondominium(db());
        // The user whose rights setRights changes in the rights test.
        session().userCode = QStringLiteral("1");
    }
    // Builds a form with only the first call and, when given, the end; every other field stays at
    // its default.
    AssemblyForm form(const char* first, const char* end = nullptr)
    {
        AssemblyForm f;
        f.data = test::at(first);
        if (end)
            f.fim = test::at(end);
        return f;
    }
    records::Result save(Mode mode, const AssemblyForm& f)
    {
        return AssemblyRecord::save(session(), QStringLiteral("C1"), mode, f);
    }
    db::Row row(std::int64_t key)
    {
        // Expects the row to exist and dereferences the result directly.
        return *db().queryOne(QStringLiteral("SELECT * FROM TAssembleia WHERE CodAssembleia = ?"), {key});
    }
    std::int64_t count(const char* table)
    {
        return db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(table))).toInt();
    }
};

} // namespace

TEST_P(AssembliesTest, AnEndBeforeTheFirstCallIsRefusedAndNothingWritten)
{
    // An end in the same minute as the first call is accepted; any earlier end is refused, naming
    // the Fim field.
    const struct {
        const char* end;
        bool accepted;
    } cases[] = {
        {"01-03-2024 18:30", true},  // the same minute
        {"01-03-2024 21:00", true},
        {"01-03-2024 18:20", false}, // ten minutes earlier
        {"01-03-2024 18:29", false},
        {"28-02-2024 23:59", false},
    };
    for (const auto& c : cases) {
        const records::Result r = save(Mode::Insert, form("01-03-2024 18:30", c.end));
        if (c.accepted) {
            EXPECT_TRUE(r.isDone()) << c.end;
        } else {
            EXPECT_EQ(r, records::Result::refused({txt::ADataDeFimNaoPode, AssemblyField::Fim})) << c.end;
            // validate gives the same refusal on its own, without touching the database.
            EXPECT_EQ(AssemblyRecord::validate(form("01-03-2024 18:30", c.end)).textId, txt::ADataDeFimNaoPode);
        }
    }
    // Only the two accepted cases left a row; the refused saves wrote nothing.
    EXPECT_EQ(count("TAssembleia"), 2);
    // An empty end passes; a second call is never checked against anything.
    AssemblyForm f = form("01-03-2024 18:30");
    // A second call before the first call is not checked, and validate returns an empty refusal.
    f.alternativa = test::at("01-01-2020 09:00");
    EXPECT_FALSE(AssemblyRecord::validate(f));
}

TEST_P(AssembliesTest, ASavedAssemblyIsStoredAsTheColumnsSayAndReadBack)
{
    AssemblyForm f = form("01-03-2024 18:30", "01-03-2024 20:05");
    // The surrounding spaces of these texts are trimmed on storage, except TextoFinal, which is
    // stored as typed.
    f.morada = QStringLiteral("  Sala do condomínio  ");
    f.assunto = QStringLiteral(" 1. Contas\n2. Obras ");
    f.textoFinal = QStringLiteral("  Até breve,\n\n");
    f.deliberacoes = QStringLiteral(" Aprovadas ");
    f.obs = QStringLiteral(" nota ");
    f.ficheiro = QStringLiteral(" /tmp/acta.odt ");
    f.extraordinaria = true;
    const records::Result r = save(Mode::Insert, f);
    ASSERT_TRUE(r.isDone());
    const std::int64_t key = r.key.toLongLong();
    const db::Row stored = row(key);
    EXPECT_EQ(stored.text(u"CodCondominio"), QStringLiteral("C1"));
    // Each date and time of the form is split into a date column and a time column in "HH:mm".
    EXPECT_EQ(stored.date(u"Data"), QDate(2024, 3, 1));
    EXPECT_EQ(stored.text(u"Hora"), QStringLiteral("18:30"));
    EXPECT_EQ(stored.date(u"DataFim"), QDate(2024, 3, 1));
    EXPECT_EQ(stored.text(u"HoraFim"), QStringLiteral("20:05"));
    // An empty second call leaves both its columns Null.
    EXPECT_TRUE(stored.isNull(u"DataAlter"));
    EXPECT_TRUE(stored.isNull(u"HoraAlter"));
    EXPECT_EQ(stored.text(u"Morada"), QStringLiteral("Sala do condomínio"));
    EXPECT_EQ(stored.text(u"Assunto"), QStringLiteral("1. Contas\n2. Obras"));
    EXPECT_EQ(stored.text(u"TextoFinal"), QStringLiteral("  Até breve,\n\n"));
    EXPECT_EQ(stored.text(u"Deliberacoes"), QStringLiteral("Aprovadas"));
    EXPECT_EQ(stored.text(u"Ficheiro"), QStringLiteral("/tmp/acta.odt"));
    EXPECT_TRUE(stored.boolean(u"Extraordinaria"));

    // Altered: the second call given, the end emptied, now ordinary.
    AssemblyForm shown = *AssemblyRecord::read(db(), key);
    EXPECT_EQ(shown.codAssembleia, key);
    EXPECT_EQ(shown.fim, test::at("01-03-2024 20:05"));
    shown.alternativa = test::at("01-03-2024 19:00");
    // Emptying the end writes Null into both DataFim and HoraFim.
    shown.fim = {};
    shown.extraordinaria = false;
    ASSERT_TRUE(save(Mode::Alter, shown).isDone());
    const db::Row altered = row(key);
    EXPECT_EQ(altered.date(u"DataAlter"), QDate(2024, 3, 1));
    EXPECT_EQ(altered.text(u"HoraAlter"), QStringLiteral("19:00"));
    EXPECT_TRUE(altered.isNull(u"DataFim"));
    EXPECT_TRUE(altered.isNull(u"HoraFim"));
    EXPECT_FALSE(altered.boolean(u"Extraordinaria"));
    // Altering rewrites the same row rather than adding one.
    EXPECT_EQ(count("TAssembleia"), 1);

    // An assembly deleted meanwhile is not written again.
    db().exec(QStringLiteral("DELETE FROM TAssembleia"));
    // Altering a row that is gone reports it missing and inserts nothing.
    EXPECT_EQ(save(Mode::Alter, shown), records::Result::missing(txt::AssembleiaInexistente));
    EXPECT_EQ(count("TAssembleia"), 0);
}

TEST_P(AssembliesTest, StoredRowsWithNullsShowAsTheBoxesExpect)
{
    // A hand-written row with a Null time, Extraordinaria and TextoFinal, and a second-call time
    // without a leading zero.
    const std::int64_t key = test::RowBuilder(QStringLiteral("TAssembleia"))
                                 .set(QStringLiteral("CodCondominio"), QStringLiteral("C1"))
                                 .set(QStringLiteral("Data"), QDate(2023, 5, 15))
                                 .set(QStringLiteral("Hora"), db::Value())
                                 .set(QStringLiteral("DataAlter"), QDate(2023, 5, 15))
                                 .set(QStringLiteral("HoraAlter"), QStringLiteral("9:05"))
                                 .set(QStringLiteral("Extraordinaria"), db::Value())
                                 .set(QStringLiteral("TextoFinal"), db::Value())
                                 .insert(db(), QStringLiteral("CodAssembleia"));
    const AssemblyForm f = *AssemblyRecord::read(db(), key);
    // A Null time is read as midnight of the stored day.
    EXPECT_EQ(f.data, test::at("15-05-2023 00:00"));
    // "9:05" is read as 09:05.
    EXPECT_EQ(f.alternativa, test::at("15-05-2023 09:05"));
    EXPECT_FALSE(f.fim.isValid());
    EXPECT_FALSE(f.extraordinaria);
    EXPECT_TRUE(f.textoFinal.isEmpty());
    // A key with no row gives an empty result.
    EXPECT_FALSE(AssemblyRecord::read(db(), key + 1));
}

TEST_P(AssembliesTest, DeletingAnAssemblyTakesItsAttendanceWithItOrNothing)
{
    const std::int64_t key = test::addAssembly(db());
    const std::int64_t other = test::addAssembly(db());
    for (const char* f : {"  F1", "  F2", "  F3", "  F4"})
        test::addPresence(db(), key, QString::fromLatin1(f));
    test::addPresence(db(), other, QStringLiteral("  F1"));

    // A failure after the attendance was deleted keeps all five rows.
    test::failOn(db(), QStringLiteral("BEFORE DELETE"), QStringLiteral("TAssembleia"));
    EXPECT_THROW(AssemblyRecord::remove(session(), key), db::DbError);
    test::stopFailing(db(), QStringLiteral("TAssembleia"));
    EXPECT_EQ(count("TAssembleia"), 2);
    // Both assemblies and all five attendance rows are back, so the whole removal was rolled back.
    EXPECT_EQ(count("TPresenca"), 5);

    EXPECT_TRUE(AssemblyRecord::remove(session(), key).isDone());
    EXPECT_EQ(count("TAssembleia"), 1);
    // Only the other assembly's attendance row remains.
    EXPECT_EQ(count("TPresenca"), 1);
    EXPECT_EQ(AssemblyRecord::remove(session(), key), records::Result::missing(txt::AssembleiaInexistente));
}

TEST_P(AssembliesTest, EachWriteNeedsItsRightOnAssembleia)
{
    const std::int64_t key = test::addAssembly(db());
    test::addPresence(db(), key, QStringLiteral("  F1"));
    const records::Refusal noRight(txt::OUtilizadorNaoTemPermissaoPara_11555);
    // consultar, alterar, inserir, eliminar
    test::setRights(db(), QStringLiteral("1"), QStringLiteral("Assembleia"), 1, 1, 1, 0);
    EXPECT_EQ(AssemblyRecord::remove(session(), key), records::Result::refused(noRight));
    // Only consult and delete are granted, so both alter and insert are refused.
    test::setRights(db(), QStringLiteral("1"), QStringLiteral("Assembleia"), 1, 0, 0, 1);
    AssemblyForm f = *AssemblyRecord::read(db(), key);
    f.obs = QStringLiteral("mudada");
    EXPECT_EQ(save(Mode::Alter, f), records::Result::refused(noRight));
    EXPECT_EQ(save(Mode::Insert, f), records::Result::refused(noRight));
    // With no rights rows at all, remove is refused with RegistoInexistente.
    db().exec(QStringLiteral("DELETE FROM TAcessos"));
    EXPECT_EQ(AssemblyRecord::remove(session(), key), records::Result::refused(records::Refusal(txt::RegistoInexistente)));
    EXPECT_EQ(count("TAssembleia"), 1);
    EXPECT_EQ(count("TPresenca"), 1);
    // None of the refused writes changed the stored observations.
    EXPECT_TRUE(row(key).text(u"Obs").isEmpty());
}

TEST_P(AssembliesTest, ARecordOverACondominiumListsItsAssembliesNewestFirstAndProposesItsAddress)
{
    // Inserts a row directly and returns its key as text, the form keys returns.
    const auto add = [&](QDate day, const char* time, const QString& condominium = QStringLiteral("C1")) {
        return QString::number(test::RowBuilder(QStringLiteral("TAssembleia"))
                                   .set(QStringLiteral("CodCondominio"), condominium)
                                   .set(QStringLiteral("Data"), day)
                                   .set(QStringLiteral("Hora"), QString::fromLatin1(time))
                                   .insert(db(), QStringLiteral("CodAssembleia")));
    };
    const QString older = add(QDate(2023, 5, 15), "21:00");
    const QString morning = add(QDate(2024, 3, 1), "09:00");
    add(QDate(2024, 6, 1), "09:00", QStringLiteral("C2"));
    const QString evening = add(QDate(2024, 3, 1), "18:30");
    // The trailing space in "C1 " still matches C1; C2's row is left out, and the two assemblies
    // on the same day are ordered by time.
    EXPECT_EQ(AssemblyRecord::keys(db(), QStringLiteral("C1 ")), (QStringList{evening, morning, older}));

    const AssemblyRecord record(session(), QStringLiteral("C1"), QStringLiteral("Rua do Sol, 1\n1000-001 Lisboa"));
    const AssemblyForm fresh = record.fresh({});
    EXPECT_EQ(fresh.morada, QStringLiteral("Rua do Sol, 1\n1000-001 Lisboa"));
    // The proposed first call has its seconds zeroed.
    EXPECT_EQ(fresh.data.time().second(), 0);
    EXPECT_FALSE(fresh.alternativa.isValid());
    EXPECT_FALSE(fresh.fim.isValid());
    // Clearing empties the proposed place too.
    EXPECT_TRUE(record.cleared(Mode::Insert, fresh).morada.isEmpty());
    // A key that is not a number reads nothing.
    EXPECT_FALSE(record.read(QStringLiteral("x")));
}

LUMIRO_BOTH_ENGINES(AssembliesTest);

TEST(AssemblyRules, TheAgendaIsProposedTheFirstCallNotTheEnd)
{
    AssemblyForm f;
    f.data = test::at("01-03-2024 18:30");
    f.alternativa = test::at("01-03-2024 19:00");
    f.fim = test::at("01-03-2024 21:00");
    // The code is trimmed, and the task's date is the first call, whatever the second call and end
    // are.
    const windows::Agenda task = AssemblyRecord::agendaTask(QStringLiteral(" C1 "), f);
    EXPECT_EQ(task.tipo, 2);
    EXPECT_EQ(task.data, test::at("01-03-2024 18:30"));
    EXPECT_EQ(task.accao, 0);
    EXPECT_EQ(task.condominio, QStringLiteral("C1"));
    EXPECT_TRUE(task.obs.isEmpty());
}

TEST(AssemblyRules, AnAttachmentIsMissingWhenItsFileIsNotThere)
{
    QTemporaryDir dir;
    const QString present = dir.filePath(QStringLiteral("acta.odt"));
    QFile file(present);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(AssemblyRecord::attachmentMissing(present));
    // A blank path does not count as a missing attachment.
    EXPECT_FALSE(AssemblyRecord::attachmentMissing(QStringLiteral("  ")));
    EXPECT_TRUE(AssemblyRecord::attachmentMissing(dir.filePath(QStringLiteral("outra.odt"))));
    // A folder counts as missing.
    EXPECT_TRUE(AssemblyRecord::attachmentMissing(dir.path())); // a folder is no document
}

// The condominium deleted by another workstation while the record was open
// (it had nothing yet): the assembly is not written, naming a condominium
// that is gone.
TEST_P(AssembliesTest, ACondominiumDeletedWhileTheRecordWasOpenTakesNoAssembly)
{
    test::addCondominium(db(), QStringLiteral("C9"), QStringLiteral("Novo"), QStringLiteral("1"));
    test::setRights(db(), QStringLiteral("1"), QStringLiteral("Condominio"), 1, 1, 1, 1);
    // Deleting needs the Condominio rights granted just above.
    ASSERT_TRUE(condominiums::CondominiumDeletion::remove(session(), QStringLiteral("C9")).isDone());
    // Saving for the deleted condominium reports it missing and writes no assembly.
    EXPECT_EQ(AssemblyRecord::save(session(), QStringLiteral("C9"), Mode::Insert, form("01-03-2024 18:30")),
              records::Result::missing(txt::CondominioInexistente_10446));
    EXPECT_EQ(count("TAssembleia"), 0);
}
