/*
 * Reads, proposes, checks, saves and deletes the agenda's tasks in TAgenda, and fills the task
 * window's condominium and user boxes. Each instance method passes the record frame's call to a
 * static rule, adding the session's database and the day the object was built with, so other
 * windows use the same rules. A save works on a copy of the form, which the column builder and the
 * check run under the transaction both capture by reference, so the action key the check resolves
 * is the one written. After a save, after() chooses between closing, a fresh task and
 * nextOccurrence, which carries a concluded recurring task to its cycle's next date.
 */
#include "AgendaTask.h"

#include "core/CondominiumChoice.h"
#include "core/Dates.h"
#include "core/HeldRows.h"
#include "core/RecordWriter.h"
#include "core/TextIds.h"
#include "occurrences/Actions.h"
#include "occurrences/AgendaCycles.h"

namespace lumiro::occurrences {

namespace {


// An invalid date-time, or one whose date is the zero or empty date, counts as no date. Open tasks
// are stored with the zero date, so this is how their conclusion reads back as empty.
bool isZero(const QDateTime& dt)
{
    return !dt.isValid() || dates::isZeroOrEmpty(dt.date());
}

// Returns the code as TUtilizador spells it, or empty for a blank or unknown code. This keeps a
// task from showing or storing a user that no longer exists.
QString userIfExists(db::Database& db, const QString& code)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return {};
    const auto row = db.queryOne(QStringLiteral("SELECT CodUtilizador FROM TUtilizador WHERE CodUtilizador = ?"), {c});
    return row ? row->text(u"CodUtilizador") : QString();
}

namespace FILE_LOCAL {
// The table description shared by save and remove: rights key "Agenda", TAgenda keyed by
// CodAgenda, and the missing-task text when the row is gone.
const records::RowTable kTaskTable{TaskRecord::rightsKey(), QStringLiteral("TAgenda"), QStringLiteral("CodAgenda"),
                                   txt::AgendaInexistente};
} // namespace FILE_LOCAL

} // namespace

// The frame's key is text. Text that is not an integer reads as no task, rather than as a lookup
// of key 0.
std::optional<TaskForm> TaskRecord::read(const QString& key) const
{
    bool ok = false;
    const std::int64_t code = key.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return read(session_->db(), code);
}

// Both arguments are ignored, so clearing always gives a new task dated on the object's day at
// 00:00.
TaskForm TaskRecord::cleared(records::Mode, const TaskForm&) const
{
    return empty(today_);
}

records::Refusal TaskRecord::validate(records::Mode, TaskForm& form) const
{
    return validate(session_->db(), form);
}

records::Result TaskRecord::save(records::Mode mode, const TaskForm& form) const
{
    return save(*session_, mode, form);
}

records::Result TaskRecord::remove(const TaskForm& form) const
{
    return remove(*session_, form.codAgenda);
}

// An invalid Data leaves the date-time invalid. A blank or unreadable Hora (not "HH:mm") falls
// back to midnight, so "9:5" gives 00:00 on that day.
std::optional<TaskForm> TaskRecord::read(db::Database& db, std::int64_t codAgenda)
{
    const auto row = db.queryOne(QStringLiteral("SELECT * FROM TAgenda WHERE CodAgenda = ?"), {codAgenda});
    if (!row)
        return std::nullopt;
    TaskForm f;
    f.codAgenda = row->integer(u"CodAgenda");
    const QDate data = row->date(u"Data");
    if (data.isValid()) {
        const QTime hora = QTime::fromString(row->text(u"Hora").trimmed(), QStringLiteral("HH:mm"));
        f.data = QDateTime(data, hora.isValid() ? hora : QTime(0, 0));
    }
    // A Null CodAccao leaves both action fields empty. A key whose action was deleted shows a
    // blank box with key 0, which validate then refuses.
    if (!(*row)[u"CodAccao"].isNull()) {
        f.accao = actionName(db, row->integer(u"CodAccao"));
        f.codAccao = f.accao.isEmpty() ? 0 : row->integer(u"CodAccao");
    }
    f.condominio = condominiumItem(db, row->text(u"CodCondominio"));
    f.gestor = userIfExists(db, row->text(u"CodGestor"));
    f.obs = row->text(u"Obs");
    // A cycle is shown in the user's language whichever language saved it.
    if (row->integer(u"Recursiva") != 0) {
        f.recursiva = true;
        // The stored cycle name is turned back into a box position; a name that is not recognised
        // gives -1, no cycle.
        f.ciclo = cycleIndex(row->text(u"Ciclo")).value_or(-1);
    }
    if (row->integer(u"TarefaConcluida") != 0) {
        f.concluida = true;
        // Only a real conclusion date fills the picker; a zero date left in a concluded row shows
        // as an empty picker.
        const QDateTime conclusao = row->dateTime(u"DataConclusao");
        if (!isZero(conclusao))
            f.conclusao = conclusao;
    }
    return f;
}

TaskForm TaskRecord::empty(const QDate& today)
{
    TaskForm f;
    f.data = QDateTime(today, QTime(0, 0));
    return f;
}

// Every kind starts from an empty task on today, takes the given date unless it is the zero date,
// and takes the condominium's item (empty when the code is unknown).
TaskForm TaskRecord::preset(Session& session, const AgendaPreset& preset, const QDate& today)
{
    db::Database& db = session.db();
    TaskForm f = empty(today);
    if (!isZero(preset.date))
        f.data = preset.date;
    f.condominio = condominiumItem(db, preset.condominium);
    switch (preset.kind) {
    case AgendaPreset::Kind::ExpenseDue:
        f.gestor = userIfExists(db, session.userCode);
        // Descriptions may repeat, so the lowest key among equal descriptions wins. When no action
        // has the description, both action fields stay empty and validate will demand one.
        if (const auto row = db.queryOne(QStringLiteral("SELECT CodAccao, Descricao FROM TAccao WHERE Descricao = ? "
                                                        "ORDER BY CodAccao")
                                             + db.dialect().limit(1),
                                         {dueDateAction()})) {
            f.codAccao = row->integer(u"CodAccao");
            f.accao = row->text(u"Descricao");
        }
        f.obs = preset.notes;
        break;
    case AgendaPreset::Kind::Condominium: {
        // Action 0 means none was proposed. A key that names no action leaves the box empty with
        // key 0.
        if (preset.action != 0) {
            f.accao = actionName(db, preset.action);
            f.codAccao = f.accao.isEmpty() ? 0 : preset.action;
        }
        QString manager;
        // The manager is used only when the condominium exists and its CodGestor names a known
        // user. Otherwise the logged-in user is used, which is itself empty when unknown.
        if (!preset.condominium.isEmpty())
            if (const auto row = db.queryOne(
                    QStringLiteral("SELECT CodGestor FROM TCondominio WHERE CodCondominio = ?"), {preset.condominium}))
                manager = userIfExists(db, row->text(u"CodGestor"));
        f.gestor = manager.isEmpty() ? userIfExists(db, session.userCode) : manager;
        break;
    }
    // A generic preset keeps only the date and the condominium.
    case AgendaPreset::Kind::Generic:
        break;
    }
    return f;
}

TaskForm TaskRecord::birthday(const BirthdayPreset& preset, const QDate& today)
{
    TaskForm f = empty(today);
    // A zero or empty birthday date keeps today. The cycle is kept only for a recurring task, and
    // -1 is forced otherwise.
    if (!dates::isZeroOrEmpty(preset.date))
        f.data = QDateTime(preset.date, QTime(0, 0));
    f.recursiva = preset.recurring;
    f.ciclo = preset.recurring ? preset.cycle : -1;
    f.obs = preset.notes;
    return f;
}

// The blank check comes first, so an empty box is refused as required rather than as missing.
// resolveAction gives the key from the chosen key or the text, with 0 when neither names an
// action. The resolved key overwrites the form's, and that is the key written.
records::Refusal TaskRecord::validate(db::Database& db, TaskForm& form)
{
    if (form.accao.trimmed().isEmpty())
        return {txt::AAccaoEDePreenchimentoObrigatorio, TaskField::Accao};
    form.codAccao = resolveAction(db, form.codAccao, form.accao);
    if (form.codAccao == 0)
        return {txt::AccaoInexistente, TaskField::Accao};
    return {};
}

records::Result TaskRecord::save(Session& session, records::Mode mode, const TaskForm& shown)
{
    db::Database& db = session.db();
    // The copy lets the check write the resolved key without touching the caller's form.
    TaskForm form = shown;
    const auto columns = [&] {
        // An unknown or blank manager is stored as Null. The hour is written as "HH:mm", so
        // seconds are dropped, and a task saved at 09:30:45 reads back as 09:30.
        const QString gestor = userIfExists(db, form.gestor);
        return db::Columns{
            {QStringLiteral("Data"), form.data.date()},
            {QStringLiteral("Hora"), form.data.time().toString(QStringLiteral("HH:mm"))},
            {QStringLiteral("CodAccao"), form.codAccao},
            {QStringLiteral("CodCondominio"), storedCondominium(db, form.condominio)},
            {QStringLiteral("CodGestor"), gestor.isEmpty() ? db::Value() : db::Value(gestor)},
            {QStringLiteral("Obs"), form.obs.trimmed()},
            {QStringLiteral("Recursiva"), form.recursiva},
            {QStringLiteral("Ciclo"),
             form.recursiva ? db::Value(cycleName(form.ciclo, session.languageOffset)) : db::Value()},
            {QStringLiteral("TarefaConcluida"), form.concluida},
            // An open task carries the zero date; a concluded one the
            // picker's value, Null when the picker was left empty.
            {QStringLiteral("DataConclusao"),
             form.concluida ? db::Value(form.conclusao) : db::Value(QDateTime(dates::zeroDate(), QTime(0, 0)))},
        };
    };
    // The rows the task names are held in the one order: its condominium
    // first, then (once its own row is held) its action and its user, each
    // for its key, as the writer holds the columns it writes, so that their
    // deletions wait for the save. One deleted meanwhile is found gone
    // there: the action refuses the save (on its box), a condominium or a
    // user gone is stored as none, as one not found is.
    return records::writeRow(
        session, FILE_LOCAL::kTaskTable, mode, form.codAgenda, columns,
        {.first = records::holdingChosenCondominium(form.condominio),
         // Checked again under the transaction: the action may have been
         // deleted by another workstation since the box was left.
         .check = [&form](db::Database& db) { return validate(db, form); },
         .boxOf = [](const QString& column) {
             // Only a refusal on CodAccao focuses a box, the action's; any other column maps to 0.
             return column == QLatin1String("CodAccao") ? int(TaskField::Accao) : 0;
         }});
}

records::Result TaskRecord::remove(Session& session, std::int64_t codAgenda)
{
    return records::removeRow(session, FILE_LOCAL::kTaskTable, codAgenda);
}

// A blank code stores "0", never Null. A code is stored in TCondominio's own spelling only when
// that table has it; an unknown code also stores "0".
QString storedCondominium(db::Database& db, const QString& boxText)
{
    const QString code = condominiumCode(boxText);
    if (code.isEmpty())
        return QStringLiteral("0");
    const auto row = db.queryOne(QStringLiteral("SELECT CodCondominio FROM TCondominio WHERE CodCondominio = ?"), {code});
    return row ? row->text(u"CodCondominio") : QStringLiteral("0");
}

validators::ComboCheck TaskRecord::checkCondominium(db::Database& db, const QString& boxText)
{
    // The box is read by the one acceptance of a condominium; here an entry
    // of the list ("code - name") names a condominium whatever its state.
    const CondominiumAcceptance a = acceptCondominium(db, boxText);
    // Blank passes. Accepted replaces the text with the acceptance's item. Unknown is refused with
    // the acceptance's text. Inactive is refused only for a bare code.
    switch (a.outcome) {
    case CondominiumAcceptance::Outcome::Blank:
        return {};
    case CondominiumAcceptance::Outcome::Accepted:
        return {false, 0, true, a.item(), false};
    case CondominiumAcceptance::Outcome::Unknown:
        return {true, a.refusalText, true, QString(), true};
    case CondominiumAcceptance::Outcome::Inactive:
        // Text with a "-" is taken as a list entry, so an inactive condominium chosen from the
        // list is shown as its item and passes.
        if (boxText.contains(QLatin1Char('-')))
            return {false, 0, true, condominiumItem(db, condominiumCode(boxText)), false};
        return {true, a.refusalText, true, QString(), false};
    }
    return {};
}

// Both orders yield "code - name", the same form condominiumItem builds, so an entry matches what
// a read task shows. By name, equal names fall back to code order.
QStringList TaskRecord::condominiumItems(db::Database& db, Order order)
{
    QStringList out;
    db.forEach(order == Order::ByName
                   ? QStringLiteral("SELECT CodCondominio, Nome FROM TCondominio ORDER BY Nome, CodCondominio")
                   : QStringLiteral("SELECT CodCondominio, Nome FROM TCondominio ORDER BY CodCondominio"),
               {},
               [&out](const db::Row& r) {
                   out << r.text(u"CodCondominio") + QStringLiteral(" - ") + r.text(u"Nome");
                   return true;
               });
    return out;
}

QString TaskRecord::condominiumItem(db::Database& db, const QString& code)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return {};
    const auto row = db.queryOne(QStringLiteral("SELECT CodCondominio, Nome FROM TCondominio WHERE CodCondominio = ?"), {c});
    return row ? row->text(u"CodCondominio") + QStringLiteral(" - ") + row->text(u"Nome") : QString();
}

// Within one name, shorter codes come first: codes "2" and "10" sort 2 before 10, because LENGTH 1
// < 2.
std::vector<std::pair<QString, QString>> TaskRecord::users(db::Database& db)
{
    std::vector<std::pair<QString, QString>> out;
    db.forEach(QStringLiteral("SELECT CodUtilizador, Nome FROM TUtilizador "
                              "ORDER BY Nome, LENGTH(CodUtilizador), CodUtilizador"),
               {}, [&out](const db::Row& r) {
                   out.emplace_back(r.text(u"CodUtilizador"), r.text(u"Nome"));
                   return true;
               });
    return out;
}

// In Alter mode a concluded recurring task gives NextOccurrence; any other task gives Close. In
// other modes a proposed task always closes, even a recurring one. Otherwise a concluded recurring
// task gives NextOccurrence and any other task gives NewTask.
TaskRecord::After TaskRecord::after(records::Mode mode, bool proposed, const TaskForm& saved)
{
    const bool recurs = saved.concluida && saved.recursiva;
    if (mode == records::Mode::Alter)
        return recurs ? After::NextOccurrence : After::Close;
    if (proposed)
        return After::Close;
    return recurs ? After::NextOccurrence : After::NewTask;
}

// Key 0 makes the copy an insert. nextDate takes the cycle position, the saved date and today. The
// conclusion is cleared, and action, condominium, user, notes and recurrence are kept.
TaskForm TaskRecord::nextOccurrence(const TaskForm& saved, const QDate& today)
{
    TaskForm next = saved;
    next.codAgenda = 0;
    next.data = nextDate(saved.ciclo, saved.data, today);
    next.concluida = false;
    next.conclusao = QDateTime();
    return next;
}

} // namespace lumiro::occurrences
