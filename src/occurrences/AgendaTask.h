#pragma once

#include "core/ComboValidators.h"
#include "core/Records.h"
#include "core/Session.h"
#include "core/db/Database.h"
#include "occurrences/AgendaPreset.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace lumiro::occurrences {

// The condominium code a task or an equipment item stores for its
// condominium box's text: the code before the first "-", when a condominium
// has it; "0" otherwise.
QString storedCondominium(db::Database& db, const QString& boxText);

// A task of the agenda as the task window's boxes hold it.
struct TaskForm {
    std::int64_t codAgenda = 0;  // 0: a new task
    QDateTime data;              // "Data e hora"
    std::int64_t codAccao = 0;   // the action the box chose (0: the text is read)
    QString accao;               // the action box's text
    QString condominio;          // the condominium box's text: a code or "code - name"
    QString gestor;              // the code of the user chosen; empty: none
    QString obs;
    bool recursiva = false;
    int ciclo = -1;              // the recurrence box's position; -1: none
    bool concluida = false;      // "Concluída em"
    QDateTime conclusao;         // invalid: the conclusion picker is empty
    bool operator==(const TaskForm&) const = default;
};

// The boxes a refusal focuses.
enum class TaskField { None, Data, Accao, Condominio, Gestor, Obs };

// One task of TAgenda: shown, proposed by another window, checked, saved
// and deleted. An object is the record as the record frame drives it
// (records::Record); the rules are also its static functions.
class TaskRecord {
public:
    using Form = TaskForm;
    using Field = TaskField;
    static QString rightsKey() { return QStringLiteral("Agenda"); }
    // The action a task proposed for a due date takes when it exists.
    static QString dueDateAction() { return QStringLiteral("Vencimento de despesa"); }

    TaskRecord(Session& session, QDate today) : session_(&session), today_(today) {}

    std::optional<TaskForm> read(const QString& key) const;
    // A new task: dated today at 00:00, every box empty.
    TaskForm cleared(records::Mode mode, const TaskForm& before) const;
    records::Refusal validate(records::Mode mode, TaskForm& form) const;
    records::Result save(records::Mode mode, const TaskForm& form) const;
    records::Result remove(const TaskForm& form) const;

    static std::optional<TaskForm> read(db::Database& db, std::int64_t codAgenda);
    static TaskForm empty(const QDate& today);

    // A task proposed by another window, by kind: the date (today when the
    // zero date or none was given) and the condominium whose code is given;
    // kind 1 the logged-in user, the action "Vencimento de despesa" when
    // there is one and the notes; kind 2 the action whose key is given and
    // the condominium's manager, or the logged-in user when it has none.
    static TaskForm preset(Session& session, const AgendaPreset& preset, const QDate& today);
    // A payer's birthday: the date, the recurrence and the notes.
    static TaskForm birthday(const BirthdayPreset& preset, const QDate& today);

    // The save's checks: an action is required (10023) and must exist
    // (10109). The action's key is resolved into the form.
    static records::Refusal validate(db::Database& db, TaskForm& form);
    // Writes the task in one transaction, the action checked again under
    // it: done with the task's key, missing (10145) when the task to alter
    // is gone. The user needs the mode's right on "Agenda", also for a task
    // another window proposes. Throws db::DbError; nothing is kept of a
    // failed save.
    static records::Result save(Session& session, records::Mode mode, const TaskForm& form);
    // Deletes a task: missing (10145) when it is gone. The user needs the
    // delete right on "Agenda".
    static records::Result remove(Session& session, std::int64_t codAgenda);

    // The check of the condominium box when it is left: a bare code must
    // be an active condominium's (11904, 10906), "code - name" must name a
    // condominium (11904); a blank box passes.
    static validators::ComboCheck checkCondominium(db::Database& db, const QString& boxText);
    // The condominium box's entries, "code - name" of every condominium in
    // code order (by name: the agenda printing's box), and the item of one
    // code (empty when none has it).
    enum class Order { ByCode, ByName };
    static QStringList condominiumItems(db::Database& db, Order order = Order::ByCode);
    static QString condominiumItem(db::Database& db, const QString& code);
    // The user box's entries: code and name, by name.
    static std::vector<std::pair<QString, QString>> users(db::Database& db);

    // What the window does after a save.
    enum class After {
        Close,          // the window closes
        NextOccurrence, // the next date of a concluded recurring task, to insert
        NewTask,        // an empty task for the next insertion
    };
    // `proposed`: the window was opened by another window with a preset
    // (kinds 1 to 3) and has not moved to a next occurrence since.
    static After after(records::Mode mode, bool proposed, const TaskForm& saved);
    // The next occurrence of a saved task: a new task on the cycle's next
    // date, not concluded, everything else kept.
    static TaskForm nextOccurrence(const TaskForm& saved, const QDate& today);

private:
    Session* session_ = nullptr;
    QDate today_;
};

} // namespace lumiro::occurrences
