/*
 * Maps TAssembleia rows to AssemblyForm and back through one column table. Each of the three
 * moments is split into a day column and an "HH:mm" time column: both are read into one QDateTime,
 * and both are written Null together. A single static RecordWriter built on that table carries
 * saves and deletions. Save cuts every moment to the minute, holds the condominium, checks the
 * form and adds CodCondominio to the written values. The instance methods bind a session, a
 * condominium and its address, and forward to the static rules.
 */
#include "Assemblies.h"

#include "core/RecordColumns.h"
#include "core/HeldRows.h"
#include "core/RecordWriter.h"
#include "core/TextIds.h"

#include <QFileInfo>

namespace lumiro::correspondence {

namespace {
namespace FILE_LOCAL {

using AssemblyColumns = records::ColumnTable<AssemblyForm>;
using Moment = QDateTime AssemblyForm::*;

// A date-time to the minute: the boxes show and the rows store no seconds.
QDateTime toMinute(const QDateTime& dt)
{
    // An empty box stays invalid instead of becoming a moment with no seconds on some default day.
    if (!dt.isValid())
        return {};
    // Seconds and milliseconds are dropped, so 14:30:59 becomes 14:30:00 and compares equal to
    // another value of the same minute.
    return QDateTime(dt.date(), QTime(dt.time().hour(), dt.time().minute()));
}

// A stored time "HH:mm" (older rows "H:mm"); midnight when Null or unreadable.
QTime storedTime(const QString& text)
{
    // The text is trimmed, then tried as "HH:mm" first; the "H:mm" fallback accepts a row holding
    // "9:05".
    for (const char* format : {"HH:mm", "H:mm"}) {
        const QTime t = QTime::fromString(text.trimmed(), QString::fromLatin1(format));
        if (t.isValid())
            return t;
    }
    // A Null or unreadable time still yields a valid date-time on a known day instead of losing
    // the day.
    return QTime(0, 0);
}

// A day column and its time column shown in one date-time box: empty when
// the day is Null.
records::Column<AssemblyForm> dayOf(const char* day, const char* time, Moment m)
{
    // The time column's name is made once and captured by value, so the lambda outlives the char
    // pointer.
    const QString timeColumn = QString::fromLatin1(time);
    return AssemblyColumns::custom(
        day,
        [m, timeColumn](AssemblyForm& f, const db::Row& r, const QString& c) {
            // Only a valid day fills the box; a time stored without a day is ignored on read.
            const QDate d = r.date(c);
            f.*m = d.isValid() ? QDateTime(d, storedTime(r.text(timeColumn))) : QDateTime();
        },
        [m](const AssemblyForm& f) { return db::Value((f.*m).isValid() ? (f.*m).date() : QDate()); });
}

// The time column written beside its day: Null with the day.
records::Column<AssemblyForm> timeOf(const char* time, Moment m)
{
    // The time column has no read function of its own, because dayOf already reads it; on write,
    // an invalid moment gives Null.
    return AssemblyColumns::written(time, [m](const AssemblyForm& f) {
        return (f.*m).isValid() ? db::Value((f.*m).time().toString(QStringLiteral("HH:mm"))) : db::Value();
    });
}

// The columns of TAssembleia the record shows and writes.
const AssemblyColumns& assemblyColumns()
{
    // The table is built once, on first use. CodAssembleia is given a read function only, so
    // reading a row fills the key.
    static const AssemblyColumns table{
        AssemblyColumns::custom(
            "CodAssembleia", [](AssemblyForm& f, const db::Row& r, const QString& c) { f.codAssembleia = r.integer(c); },
            {}),
        dayOf("Data", "Hora", &AssemblyForm::data),
        timeOf("Hora", &AssemblyForm::data),
        dayOf("DataAlter", "HoraAlter", &AssemblyForm::alternativa),
        timeOf("HoraAlter", &AssemblyForm::alternativa),
        dayOf("DataFim", "HoraFim", &AssemblyForm::fim),
        timeOf("HoraFim", &AssemblyForm::fim),
        AssemblyColumns::text("Morada", &AssemblyForm::morada),
        AssemblyColumns::text("Assunto", &AssemblyForm::assunto),
        AssemblyColumns::typed("TextoFinal", &AssemblyForm::textoFinal),
        AssemblyColumns::text("Deliberacoes", &AssemblyForm::deliberacoes),
        AssemblyColumns::text("Obs", &AssemblyForm::obs),
        AssemblyColumns::text("Ficheiro", &AssemblyForm::ficheiro),
        AssemblyColumns::flag("Extraordinaria", &AssemblyForm::extraordinaria),
    };
    return table;
}

// The writer names the rights key, the table, its key column and the text shown when the assembly
// is missing.
const records::RecordWriter<AssemblyForm>& writer()
{
    static const records::RecordWriter<AssemblyForm> w({AssemblyRecord::rightsKey(), QStringLiteral("TAssembleia"),
                                                        QStringLiteral("CodAssembleia"), txt::AssembleiaInexistente},
                                                       assemblyColumns());
    return w;
}
} // namespace FILE_LOCAL
} // namespace

QStringList AssemblyRecord::keys(db::Database& db, const QString& condominium)
{
    QStringList keys;
    // Assemblies with a Null date come last; then newer dates, then later time text (a Null time
    // counts as ''); then the higher code. Two assemblies on one day at 09:00 and 18:00 list 18:00
    // first.
    db.forEach(QStringLiteral("SELECT CodAssembleia FROM TAssembleia WHERE CodCondominio = ? "
                              "ORDER BY (Data IS NULL), Data DESC, coalesce(Hora, '') DESC, CodAssembleia DESC"),
               {condominium.trimmed()}, [&keys](const db::Row& r) {
                   // Keys go out as decimal text; read(const QString&) parses them back.
                   keys << QString::number(r.integer(u"CodAssembleia"));
                   return true;
               });
    return keys;
}

std::optional<AssemblyForm> AssemblyRecord::read(db::Database& db, std::int64_t codAssembleia)
{
    // SELECT * lets the column table pick the columns it shows.
    const auto row = db.queryOne(QStringLiteral("SELECT * FROM TAssembleia WHERE CodAssembleia = ?"), {codAssembleia});
    if (!row)
        return std::nullopt;
    AssemblyForm f;
    FILE_LOCAL::assemblyColumns().show(*row, f);
    return f;
}

records::Refusal AssemblyRecord::validate(const AssemblyForm& form)
{
    // An empty end passes. Both sides are cut to the minute, and only a strictly earlier end is
    // refused, so 10:00:40 against 10:00:10 passes.
    if (form.fim.isValid() && FILE_LOCAL::toMinute(form.fim) < FILE_LOCAL::toMinute(form.data))
        return {txt::ADataDeFimNaoPode, AssemblyField::Fim};
    return {};
}

records::Result AssemblyRecord::save(Session& session, const QString& condominiumIn, records::Mode mode,
                                     const AssemblyForm& formIn)
{
    // A copy is cut to the minute, leaving the caller's form as it was.
    AssemblyForm form = formIn;
    for (FILE_LOCAL::Moment m : {&AssemblyForm::data, &AssemblyForm::alternativa, &AssemblyForm::fim})
        form.*m = FILE_LOCAL::toMinute(form.*m);
    return FILE_LOCAL::writer().save(
        session, mode, form, form.codAssembleia,
        {// The condominium the assembly names, held first: its deletion
         // waits for the save and then finds the assembly, or came first and
         // leaves it gone here.
         .first =
             [&condominiumIn](db::Database& db) {
                 // The trimmed code is held; when it is missing, the save answers 10446 and writes
                 // nothing.
                 return records::holdCondominium(db, condominiumIn.trimmed())
                            ? records::FirstAnswer()
                            : records::FirstAnswer::missing(txt::CondominioInexistente_10446);
             },
         .check = [&formIn](db::Database&) { return validate(formIn); },
         .more =
             [&condominiumIn](db::Database&, db::Columns& values) {
                 // CodCondominio is written beside the table's columns, trimmed the same way as
                 // the hold.
                 values.emplace_back(QStringLiteral("CodCondominio"), condominiumIn.trimmed());
             }});
}

records::Result AssemblyRecord::remove(Session& session, std::int64_t codAssembleia)
{
    // The attendance goes with its assembly, or neither goes.
    return FILE_LOCAL::writer().remove(session, codAssembleia, {.before = [codAssembleia](db::Database& db) {
        // Attendance rows are deleted in the before hook, ahead of the assembly row they name.
        db.exec(QStringLiteral("DELETE FROM TPresenca WHERE CodAssembleia = ?"), {codAssembleia});
    }});
}

bool AssemblyRecord::attachmentMissing(const QString& path)
{
    const QString p = path.trimmed();
    // A blank or whitespace-only path names no attachment, so it is never reported missing.
    return !p.isEmpty() && !QFileInfo(p).isFile();
}

windows::Agenda AssemblyRecord::agendaTask(const QString& condominium, const AssemblyForm& form)
{
    windows::Agenda task;
    task.tipo = 2;
    // The task takes the first call to the minute, as the box shows it.
    task.data = FILE_LOCAL::toMinute(form.data);
    task.accao = 0;
    task.condominio = condominium.trimmed();
    return task;
}

std::optional<AssemblyForm> AssemblyRecord::read(const QString& key) const
{
    bool ok = false;
    // A key that is not a number reads as no assembly, instead of querying code 0.
    const std::int64_t code = key.trimmed().toLongLong(&ok);
    return ok ? read(session_->db(), code) : std::nullopt;
}

AssemblyForm AssemblyRecord::cleared(records::Mode, const AssemblyForm&) const
{
    AssemblyForm f;
    // Mode and previous form are ignored; every other field keeps its default.
    f.data = FILE_LOCAL::toMinute(QDateTime::currentDateTime());
    return f;
}

AssemblyForm AssemblyRecord::fresh(const AssemblyForm& before) const
{
    AssemblyForm f = cleared(records::Mode::Insert, before);
    // A new assembly starts from the cleared form, with the condominium's address proposed as its
    // place.
    f.morada = address_;
    return f;
}

records::Refusal AssemblyRecord::validate(records::Mode, AssemblyForm& form) const
{
    // The form is not changed here; the static rule decides.
    return validate(form);
}

records::Result AssemblyRecord::save(records::Mode mode, const AssemblyForm& form) const
{
    return save(*session_, condominium_, mode, form);
}

records::Result AssemblyRecord::remove(const AssemblyForm& form) const
{
    return remove(*session_, form.codAssembleia);
}

} // namespace lumiro::correspondence
