// Agenda tasks and actions on both engines: tasks proposed by other
// windows, the stored columns, the checks, the rights at the write, the
// next occurrence of a concluded recurring task, and the actions register.
#include "core/Dates.h"
#include "core/LookupRecord.h"
#include "core/Records.h"
#include "core/TextIds.h"
#include "occurrences/Actions.h"
#include "occurrences/AgendaCycles.h"
#include "occurrences/AgendaTask.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::occurrences;
using records::Mode;

namespace {

// The "today" handed to every form; a zero or missing preset date becomes this day.
const QDate kToday(2025, 6, 10);

class AgendaTaskTest : public test::EngineTest {
protected:
    // A1 is managed by user 03, B2 has no manager, and C3 is the one checkCondominium reports as
    // not active. Limpezas is the action every task() names.
    void seed() override
    {
        test::addUser(db(), QStringLiteral("03"), QStringLiteral("Marta"), 1);
        test::CondominiumSpec jardins = test::plainCondominium(QStringLiteral("A1"), QStringLiteral("Jardins"));
        jardins.codGestor = QStringLiteral("03");
        test::addCondominium(db(), jardins);
        test::addCondominium(db(), QStringLiteral("B2"), QStringLiteral("Sem gestor"));
        test::addCondominium(db(), QStringLiteral("C3"), QStringLiteral("Fechado"), QStringLiteral("3"));
        limpezas_ = addAction(QStringLiteral("Limpezas"));
    }
    // Goes through the action register's own save in insert mode, so the checks of a typed name
    // apply; returns the new key.
    std::int64_t addAction(const QString& name)
    {
        const records::Result r = records::LookupRecord::save(session(), accoes(), Mode::Insert, 0, name);
        EXPECT_TRUE(r.isDone()) << name.toStdString();
        return r.key.toLongLong();
    }
    // Starts from the empty form for kToday, then sets the date and the action text. The default
    // 31-01-2025 10:30 is the date the monthly cycle test advances.
    TaskForm task(const QDateTime& when = QDateTime(QDate(2025, 1, 31), QTime(10, 30)))
    {
        TaskForm f = TaskRecord::empty(kToday);
        f.data = when;
        f.accao = QStringLiteral("Limpezas");
        return f;
    }
    std::int64_t insert(const TaskForm& f)
    {
        const records::Result r = TaskRecord::save(session(), Mode::Insert, f);
        EXPECT_TRUE(r.isDone());
        return r.key.toLongLong();
    }
    // Dereferences without checking, so it may only be called for a key that exists.
    db::Row row(std::int64_t key) { return *db().queryOne(QStringLiteral("SELECT * FROM TAgenda WHERE CodAgenda = ?"), {key}); }
    int tasks() { return int(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TAgenda")).toInt()); }
    // Every preset carries the notes "Pagar elevador"; the tests expect only the ExpenseDue kind
    // to pass them on to the form.
    AgendaPreset preset(AgendaPreset::Kind kind, const QString& condominium, QDateTime date = {})
    {
        AgendaPreset p;
        p.kind = kind;
        p.date = date;
        p.condominium = condominium;
        p.notes = QStringLiteral("Pagar elevador");
        return p;
    }

    std::int64_t limpezas_ = 0;
};

} // namespace

TEST_P(AgendaTaskTest, ATaskIsStoredWithTheColumnsOfItsBoxes)
{
    // Cycle 3 is stored by its name in the session's language, "Mensal". The "A1 - Jardins" item
    // is stored as its code "A1". The notes are trimmed at both ends while their inner newline is
    // kept.
    TaskForm f = task();
    f.condominio = QStringLiteral("A1 - Jardins");
    f.gestor = QStringLiteral("03");
    f.obs = QStringLiteral("  Chamar a empresa\nde limpeza  ");
    f.recursiva = true;
    f.ciclo = 3;
    const db::Row r = row(insert(f));
    EXPECT_EQ(r.date(u"Data"), QDate(2025, 1, 31));
    EXPECT_EQ(r.text(u"Hora"), QStringLiteral("10:30"));
    EXPECT_EQ(r.integer(u"CodAccao"), limpezas_);
    EXPECT_EQ(r.text(u"CodCondominio"), QStringLiteral("A1"));
    EXPECT_EQ(r.text(u"CodGestor"), QStringLiteral("03"));
    EXPECT_EQ(r.text(u"Obs"), QStringLiteral("Chamar a empresa\nde limpeza"));
    EXPECT_EQ(r.integer(u"Recursiva"), 1);
    EXPECT_EQ(r.text(u"Ciclo"), QStringLiteral("Mensal"));
    EXPECT_EQ(r.integer(u"TarefaConcluida"), 0);
    EXPECT_EQ(r.dateTime(u"DataConclusao"), QDateTime(dates::zeroDate(), QTime(0, 0)));
    // Shown again as it was typed, the notes trimmed.
    TaskForm shown = f;
    // The form read back carries the new key and the action's key, with everything else as typed.
    shown.codAgenda = r.integer(u"CodAgenda");
    shown.codAccao = limpezas_;
    shown.obs = f.obs.trimmed();
    EXPECT_EQ(TaskRecord::read(db(), shown.codAgenda), shown);
}

TEST_P(AgendaTaskTest, EmptyBoxesAndTheConclusionAreStoredAsTheAgendaKeepsThem)
{
    struct Case {
        const char* name;
        QString condominio;
        QString gestor;
        bool recursiva;
        bool concluida;
        QDateTime conclusao;
        QString storedCondominio;
        db::Value storedGestor;
        db::Value storedCiclo;
        db::Value storedConclusao;
    };
    const QDateTime done(QDate(2025, 2, 1), QTime(9, 5));
    const QDateTime zero(dates::zeroDate(), QTime(0, 0));
    // An unknown condominium code is stored as "0", and a manager code with no user ("77") as
    // NULL; user "1" exists and is kept. A cycle is stored only for a recurring task: cycle 0
    // gives "Diária". A concluded task with an empty picker stores a NULL conclusion, while an
    // open task stores the zero date.
    const Case cases[] = {
        {"nothing chosen", {}, {}, false, false, {}, QStringLiteral("0"), {}, {}, zero},
        {"code unknown, user gone", QStringLiteral("ZZ - Outro"), QStringLiteral("77"), false, false, {},
         QStringLiteral("0"), {}, {}, zero},
        {"typed code", QStringLiteral("B2"), QStringLiteral("1"), false, true, done, QStringLiteral("B2"),
         QStringLiteral("1"), {}, done},
        {"concluded, picker empty", {}, {}, true, true, {}, QStringLiteral("0"), {}, QStringLiteral("Diária"), {}},
    };
    for (const Case& c : cases) {
        TaskForm f = task();
        f.condominio = c.condominio;
        f.gestor = c.gestor;
        f.recursiva = c.recursiva;
        // Cycle 0 when recurring, -1 (none) otherwise.
        f.ciclo = c.recursiva ? 0 : -1;
        f.concluida = c.concluida;
        f.conclusao = c.conclusao;
        const db::Row r = row(insert(f));
        EXPECT_EQ(r.text(u"CodCondominio"), c.storedCondominio) << c.name;
        EXPECT_EQ(r[u"CodGestor"], c.storedGestor) << c.name;
        EXPECT_EQ(r[u"Ciclo"], c.storedCiclo) << c.name;
        EXPECT_EQ(r.integer(u"TarefaConcluida"), c.concluida ? 1 : 0) << c.name;
        // Both lines are needed: dateTime() alone could not tell a NULL from the zero date.
        EXPECT_EQ(r.dateTime(u"DataConclusao"), c.storedConclusao.toDateTime()) << c.name;
        EXPECT_EQ(r[u"DataConclusao"].isNull(), c.storedConclusao.isNull()) << c.name;
    }
}

TEST_P(AgendaTaskTest, TheActionIsRequiredAndMustExistAndIsTakenByKey)
{
    TaskForm f = task();
    f.accao = QStringLiteral("  ");
    // A blank action is refused as required, and an unknown one as missing, with nothing written
    // for either.
    EXPECT_EQ(TaskRecord::save(session(), Mode::Insert, f),
              records::Result::refused({txt::AAccaoEDePreenchimentoObrigatorio, TaskField::Accao}));
    f.accao = QStringLiteral("Pinturas");
    EXPECT_EQ(TaskRecord::save(session(), Mode::Insert, f),
              records::Result::refused({txt::AccaoInexistente, TaskField::Accao}));
    EXPECT_EQ(tasks(), 0);

    // Typed in other letters: found by its description.
    f.accao = QStringLiteral(" LIMPEZAS ");
    EXPECT_EQ(row(insert(f)).integer(u"CodAccao"), limpezas_);
    // Two actions of one name (stored before names were unique) stay apart
    // by the key the box chose.
    const std::int64_t twin = test::RowBuilder(QStringLiteral("TAccao"))
                                  .set(QStringLiteral("Descricao"), "Limpezas")
                                  .insert(db(), QStringLiteral("CodAccao"));
    // When two actions share a description, the key the box chose decides between them.
    f.codAccao = twin;
    f.accao = QStringLiteral("Limpezas");
    EXPECT_EQ(row(insert(f)).integer(u"CodAccao"), twin);
    // A chosen action deleted meanwhile falls back on the text.
    db().exec(QStringLiteral("DELETE FROM TAccao WHERE CodAccao = ?"), {twin});
    // Once the chosen key is gone, the text "Limpezas" finds the remaining action of that name.
    EXPECT_EQ(row(insert(f)).integer(u"CodAccao"), limpezas_);
}

TEST_P(AgendaTaskTest, TasksProposedByOtherWindowsArePresetByKind)
{
    test::addUser(db(), QStringLiteral("3"), QStringLiteral("Outro"), 1);
    const QDateTime due(QDate(2025, 9, 1), QTime(0, 0));
    const QDateTime today(kToday, QTime(0, 0));
    using K = AgendaPreset::Kind;

    // Kind 1 without the due-date action: the logged-in user, the notes, no action.
    TaskForm f = TaskRecord::preset(session(), preset(K::ExpenseDue, QStringLiteral("A1"), due), kToday);
    EXPECT_EQ(f.data, due);
    EXPECT_EQ(f.condominio, QStringLiteral("A1 - Jardins"));
    EXPECT_EQ(f.gestor, QStringLiteral("1"));
    EXPECT_EQ(f.accao, QString());
    EXPECT_EQ(f.obs, QStringLiteral("Pagar elevador"));
    // ... and with it.
    const std::int64_t vencimento = addAction(TaskRecord::dueDateAction());
    f = TaskRecord::preset(session(), preset(K::ExpenseDue, QStringLiteral("A1"), due), kToday);
    EXPECT_EQ(f.codAccao, vencimento);
    EXPECT_EQ(f.accao, TaskRecord::dueDateAction());

    struct Case {
        const char* name;
        AgendaPreset preset;
        QDateTime data;
        QString condominio;
        QString gestor;
    };
    // For the Condominium kind, the manager comes from the condominium (its code "03" is used, not
    // user "3"); without a manager, the logged-in user is used. A zero or missing date becomes
    // today. An unknown code leaves the box empty. Generic leaves the manager empty. Neither kind
    // keeps the notes or a key.
    const Case cases[] = {
        // The manager "03", not the user "3" of the same number.
        {"managed", preset(K::Condominium, QStringLiteral("A1"), due), due, QStringLiteral("A1 - Jardins"),
         QStringLiteral("03")},
        {"no manager, zero date", preset(K::Condominium, QStringLiteral("B2"), QDateTime(dates::zeroDate(), QTime(0, 0))),
         today, QStringLiteral("B2 - Sem gestor"), QStringLiteral("1")},
        {"no date, unknown code", preset(K::Condominium, QStringLiteral("ZZ")), today, QString(), QStringLiteral("1")},
        {"generic", preset(K::Generic, QStringLiteral("C3"), due), due, QStringLiteral("C3 - Fechado"), QString()},
    };
    for (const Case& c : cases) {
        f = TaskRecord::preset(session(), c.preset, kToday);
        EXPECT_EQ(f.data, c.data) << c.name;
        EXPECT_EQ(f.condominio, c.condominio) << c.name;
        EXPECT_EQ(f.gestor, c.gestor) << c.name;
        EXPECT_EQ(f.obs, QString()) << c.name;
        EXPECT_EQ(f.codAgenda, 0) << c.name;
    }
    // Kind 2 takes the action it is given.
    AgendaPreset p = preset(K::Condominium, QStringLiteral("A1"), due);
    // The action key of the preset is shown by its description.
    p.action = limpezas_;
    EXPECT_EQ(TaskRecord::preset(session(), p, kToday).accao, QStringLiteral("Limpezas"));

    // A birthday gives its date at midnight, the recurrence, cycle 6 and the notes, and no action.
    BirthdayPreset b{QDate(2025, 7, 1), true, 6, QStringLiteral("aniversário de Ana")};
    f = TaskRecord::birthday(b, kToday);
    EXPECT_EQ(f.data, QDateTime(QDate(2025, 7, 1), QTime(0, 0)));
    EXPECT_TRUE(f.recursiva);
    EXPECT_EQ(f.ciclo, 6);
    EXPECT_EQ(f.obs, b.notes);
    EXPECT_EQ(f.accao, QString());
}

TEST_P(AgendaTaskTest, AConcludedRecurringTaskLeadsToItsNextOccurrence)
{
    TaskForm f = task();
    f.recursiva = true;
    f.ciclo = 3;
    const std::int64_t first = insert(f);

    TaskForm concluded = *TaskRecord::read(db(), first);
    concluded.concluida = true;
    concluded.conclusao = QDateTime(QDate(2025, 2, 3), QTime(8, 0));
    ASSERT_TRUE(TaskRecord::save(session(), Mode::Alter, concluded).isDone());
    ASSERT_EQ(TaskRecord::after(Mode::Alter, false, concluded), TaskRecord::After::NextOccurrence);

    // Monthly from 31-01-2025 10:30 gives 28-02-2025 10:30: the day is held to the month's end and
    // the time is kept. Key 0 makes the next save an insert, and the conclusion is cleared.
    const TaskForm next = TaskRecord::nextOccurrence(concluded, kToday);
    EXPECT_EQ(next.codAgenda, 0);
    EXPECT_EQ(next.data, QDateTime(QDate(2025, 2, 28), QTime(10, 30)));
    EXPECT_FALSE(next.concluida);
    EXPECT_FALSE(next.conclusao.isValid());
    EXPECT_EQ(next.codAccao, concluded.codAccao);
    const std::int64_t second = insert(next);
    EXPECT_NE(second, first);
    EXPECT_EQ(tasks(), 2);
    // The concluded row keeps its flag and its conclusion; the next occurrence is a separate row.
    EXPECT_EQ(row(first).integer(u"TarefaConcluida"), 1);
    EXPECT_EQ(row(first).dateTime(u"DataConclusao"), concluded.conclusao);
    EXPECT_EQ(row(second).date(u"Data"), QDate(2025, 2, 28));
    EXPECT_EQ(row(second).integer(u"TarefaConcluida"), 0);
}

TEST_P(AgendaTaskTest, ACycleSavedInSpanishIsConcludedByAPortugueseUser)
{
    TaskForm f = task(QDateTime(QDate(2025, 3, 15), QTime(9, 0)));
    f.recursiva = true;
    f.ciclo = 3;
    // An offset of 10000 picks the Spanish names, so cycle 3 is stored as "Mensual".
    session().languageOffset = 10000;
    const std::int64_t key = insert(f);
    EXPECT_EQ(row(key).text(u"Ciclo"), QStringLiteral("Mensual"));

    session().languageOffset = 0;
    TaskForm shown = *TaskRecord::read(db(), key);
    EXPECT_EQ(shown.ciclo, 3);
    shown.concluida = true;
    // Reading maps either language to index 3, and saving rewrites the name in the current
    // language, "Mensal".
    ASSERT_TRUE(TaskRecord::save(session(), Mode::Alter, shown).isDone());
    EXPECT_EQ(row(key).text(u"Ciclo"), QStringLiteral("Mensal"));
    EXPECT_EQ(TaskRecord::nextOccurrence(shown, kToday).data, QDateTime(QDate(2025, 4, 15), QTime(9, 0)));

    // A cycle of neither language: shown without a cycle, the date kept.
    db().exec(QStringLiteral("UPDATE TAgenda SET Ciclo = 'Bimestral' WHERE CodAgenda = ?"), {key});
    // An unknown cycle name reads as -1 while recursiva stays true, and the next occurrence keeps
    // the date.
    shown = *TaskRecord::read(db(), key);
    EXPECT_TRUE(shown.recursiva);
    EXPECT_EQ(shown.ciclo, -1);
    EXPECT_EQ(TaskRecord::nextOccurrence(shown, kToday).data, shown.data);
}

TEST_P(AgendaTaskTest, WhatFollowsASaveByModeAndOrigin)
{
    TaskForm open = task();
    TaskForm recurring = task();
    recurring.recursiva = true;
    recurring.ciclo = 0;
    TaskForm concludedOnce = task();
    concludedOnce.concluida = true;
    TaskForm concludedRecurring = recurring;
    concludedRecurring.concluida = true;
    using A = TaskRecord::After;
    struct Case {
        Mode mode;
        bool proposed;
        const TaskForm& form;
        A expected;
    };
    // Alter closes, except for a concluded recurring task, which leads to its next occurrence. An
    // insert proposed by another window always closes. A plain insert leads to the next occurrence
    // for a concluded recurring task and to a new task otherwise.
    const Case cases[] = {
        {Mode::Alter, false, open, A::Close},
        {Mode::Alter, false, recurring, A::Close},
        {Mode::Alter, false, concludedOnce, A::Close},
        {Mode::Alter, false, concludedRecurring, A::NextOccurrence},
        {Mode::Insert, true, concludedRecurring, A::Close},
        {Mode::Insert, true, open, A::Close},
        {Mode::Insert, false, concludedRecurring, A::NextOccurrence},
        {Mode::Insert, false, concludedOnce, A::NewTask},
        {Mode::Insert, false, open, A::NewTask},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(TaskRecord::after(cases[i].mode, cases[i].proposed, cases[i].form), cases[i].expected) << i;
}

TEST_P(AgendaTaskTest, TheUsersRightsAreCheckedWhenTheTaskIsWritten)
{
    const std::int64_t key = insert(task());
    session().userCode = QStringLiteral("03");
    const records::Result noRight = records::Result::refused(records::Refusal(txt::OUtilizadorNaoTemPermissaoPara_11555));
    // No rights row at all.
    EXPECT_EQ(TaskRecord::save(session(), Mode::Insert, task()), records::Result::refused(records::Refusal(txt::RegistoInexistente)));
    // Consulting only: no insertion (also of a task another window proposes),
    // alteration or deletion.
    test::setRights(db(), QStringLiteral("03"), QStringLiteral("Agenda"), 1, 0, 0, 0);
    const TaskForm proposed = TaskRecord::preset(session(), preset(AgendaPreset::Kind::Condominium, QStringLiteral("A1")), kToday);
    TaskForm withAction = proposed;
    withAction.accao = QStringLiteral("Limpezas");
    // A task proposed by another window is held to the insertion right like any other.
    EXPECT_EQ(TaskRecord::save(session(), Mode::Insert, withAction), noRight);
    TaskForm shown = *TaskRecord::read(db(), key);
    shown.obs = QStringLiteral("mudado");
    EXPECT_EQ(TaskRecord::save(session(), Mode::Alter, shown), noRight);
    EXPECT_EQ(TaskRecord::remove(session(), key), noRight);
    EXPECT_EQ(tasks(), 1);
    // The refused alteration wrote nothing: the notes are still empty.
    EXPECT_EQ(row(key).text(u"Obs"), QString());
    // Each right lets its own write through.
    test::setRights(db(), QStringLiteral("03"), QStringLiteral("Agenda"), 1, 1, 1, 1);
    EXPECT_TRUE(TaskRecord::save(session(), Mode::Insert, withAction).isDone());
    EXPECT_TRUE(TaskRecord::save(session(), Mode::Alter, shown).isDone());
    EXPECT_TRUE(TaskRecord::remove(session(), key).isDone());
}

TEST_P(AgendaTaskTest, ATaskGoneMeanwhileIsReportedMissing)
{
    const std::int64_t key = insert(task());
    TaskForm shown = *TaskRecord::read(db(), key);
    db().exec(QStringLiteral("DELETE FROM TAgenda WHERE CodAgenda = ?"), {key});
    // Both the alteration and the deletion of a row deleted meanwhile answer as missing.
    EXPECT_EQ(TaskRecord::save(session(), Mode::Alter, shown), records::Result::missing(txt::AgendaInexistente));
    EXPECT_EQ(TaskRecord::remove(session(), key), records::Result::missing(txt::AgendaInexistente));
    EXPECT_EQ(tasks(), 0);
    EXPECT_FALSE(TaskRecord::read(db(), key));
}

TEST_P(AgendaTaskTest, TheCondominiumBoxTakesACodeOrAnItem)
{
    struct Case {
        const char* text;
        bool refused;
        int message;
        const char* shown; // the box's text after the check
    };
    // A typed code is trimmed and matched ignoring case, and the box then shows the full item. An
    // inactive or unknown code is refused, and the box is cleared. A full list item is accepted
    // even for the inactive C3, while an unknown item is refused.
    const Case cases[] = {
        {"", false, 0, ""},
        {" a1 ", false, 0, "A1 - Jardins"},
        {"C3", true, txt::EsteCondominioNaoEstaActivo, ""},
        {"ZZ", true, txt::RegistoInexistente, ""},
        // An entry of the list names a condominium whatever its state.
        {"C3 - Fechado", false, 0, "C3 - Fechado"},
        {"ZZ - Outro", true, txt::RegistoInexistente, ""},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf8(c.text);
        const validators::ComboCheck check = TaskRecord::checkCondominium(db(), typed);
        EXPECT_EQ(check.refused, c.refused) << c.text;
        EXPECT_EQ(check.messageId, c.message) << c.text;
        // When changeText is false, the box keeps what was typed.
        EXPECT_EQ(check.changeText ? check.text : typed, QString::fromUtf8(c.shown)) << c.text;
    }
    // By default the items come in code order; ByName sorts them by name: Fechado, Jardins, Sem
    // gestor.
    EXPECT_EQ(TaskRecord::condominiumItems(db()),
              QStringList({QStringLiteral("A1 - Jardins"), QStringLiteral("B2 - Sem gestor"), QStringLiteral("C3 - Fechado")}));
    // The agenda printing offers them by name.
    EXPECT_EQ(TaskRecord::condominiumItems(db(), TaskRecord::Order::ByName),
              QStringList({QStringLiteral("C3 - Fechado"), QStringLiteral("A1 - Jardins"), QStringLiteral("B2 - Sem gestor")}));
}

TEST_P(AgendaTaskTest, ActionsAreNamedOnceAndKeptWhileATaskNamesThem)
{
    const records::Lookup& a = accoes();
    // The name is stored trimmed.
    const std::int64_t pinturas = addAction(QStringLiteral(" Pinturas "));
    EXPECT_EQ(actionName(db(), pinturas), QStringLiteral("Pinturas"));
    // A second action whose name differs only in case is refused as a duplicate.
    EXPECT_EQ(records::LookupRecord::save(session(), a, Mode::Insert, 0, QStringLiteral("LIMPEZAS")),
              records::Result::refused({txt::DescricaoJaExistenteNaoEPermitido_10701, records::LookupField::Nome}));
    EXPECT_EQ(records::LookupRecord::validate(db(), a, QStringLiteral(" "), 0),
              records::Refusal(txt::DescricaoEDePreenchimentoObrigatorio, records::LookupField::Nome));

    // A concluded task keeps its action too.
    TaskForm f = task();
    f.concluida = true;
    insert(f);
    // Deletion is refused while any task, concluded or not, names the action, and the action
    // stays.
    const records::Result refused = records::LookupRecord::remove(session(), a, limpezas_);
    EXPECT_EQ(refused, records::Result::refused(records::Refusal(txt::ExistemMarcacoesNaAgendaComEsta)));
    EXPECT_EQ(records::deletionRefusalText(refused.refusal.textId, 0),
              QStringLiteral("Existem marcações na agenda com esta acção!\n Não pode ser eliminada!"));
    EXPECT_EQ(actionName(db(), limpezas_), QStringLiteral("Limpezas"));

    EXPECT_TRUE(records::LookupRecord::remove(session(), a, pinturas).isDone());
    // A second deletion of the same key answers as missing.
    EXPECT_EQ(records::LookupRecord::remove(session(), a, pinturas), records::Result::missing(txt::AccaoInexistente));
    // The box's entries, by description.
    addAction(QStringLiteral("Assembleia"));
    QStringList names;
    // Rows come by description; Pinturas is gone, which leaves two.
    for (const auto& [key, name] : actionRows(db()))
        names << name;
    EXPECT_EQ(names, QStringList({QStringLiteral("Assembleia"), QStringLiteral("Limpezas")}));
}

LUMIRO_BOTH_ENGINES(AgendaTaskTest);
