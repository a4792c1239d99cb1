#pragma once

#include "core/Records.h"
#include "core/Session.h"
#include "core/WindowArguments.h"
#include "core/db/Database.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The general assemblies of a condominium (TAssembleia): the assembly record
// as its boxes hold it, its checks, its save and its deletion with the
// assembly's attendance.
namespace lumiro::correspondence {

// The assembly record as its boxes hold it. A date-time box left empty is an
// invalid QDateTime (the second call and the end may be empty; the first
// call never is).
struct AssemblyForm {
    std::int64_t codAssembleia = 0; // 0: no assembly on screen
    QDateTime data;                 // first call
    QDateTime alternativa;          // second call
    QDateTime fim;                  // end
    QString morada;                 // "Local"
    QString assunto;                // "Ordem de trabalhos"
    QString textoFinal;             // closing text of the convocation, kept as typed
    QString deliberacoes;
    QString obs;
    QString ficheiro;               // full path of the attached document; empty: none
    bool extraordinaria = false;
    bool operator==(const AssemblyForm&) const = default;
};

// The boxes a refusal puts the focus on.
enum class AssemblyField { None, Data, Alternativa, Fim, Morada, Assunto, TextoFinal, Deliberacoes, Obs, Ficheiro };

// The assemblies of one condominium as the record frame drives them
// (records::Record); the rules are also its static functions.
class AssemblyRecord {
public:
    using Form = AssemblyForm;
    using Field = AssemblyField;
    // The rights key of every assembly and attendance writer.
    static QString rightsKey() { return QStringLiteral("Assembleia"); }

    AssemblyRecord(Session& session, QString condominium, QString condominiumAddress = {})
        : session_(&session)
        , condominium_(std::move(condominium))
        , address_(std::move(condominiumAddress))
    {
    }

    std::optional<AssemblyForm> read(const QString& key) const;
    // Cleared: the first call now (to the minute), every other box empty,
    // an ordinary assembly. A new assembly: the condominium's address
    // proposed as its place.
    AssemblyForm cleared(records::Mode mode, const AssemblyForm& before) const;
    AssemblyForm fresh(const AssemblyForm& before) const;
    records::Refusal validate(records::Mode mode, AssemblyForm& form) const;
    records::Result save(records::Mode mode, const AssemblyForm& form) const;
    records::Result remove(const AssemblyForm& form) const;

    // The condominium's assemblies, newest first (as its record lists them).
    static QStringList keys(db::Database& db, const QString& condominium);
    // The form of a stored assembly; none when it is gone. A day whose time
    // is Null (or unreadable) shows at 00:00; a Null day leaves its box
    // empty; a Null Extraordinaria is an ordinary assembly.
    static std::optional<AssemblyForm> read(db::Database& db, std::int64_t codAssembleia);

    // The end may not lie before the first call (the same minute is
    // accepted): 12380 on the end's box. An empty end and any second call
    // pass.
    static records::Refusal validate(const AssemblyForm& form);

    // Writes a form in one transaction: a new assembly of the condominium,
    // or the assembly shown (missing 10269 when it is gone). Every column
    // is written: the texts trimmed, the closing text as typed, each date
    // with its "HH:mm" time or both Null. The user needs the right of the
    // mode on "Assembleia". Done with the assembly's key. Throws
    // db::DbError; nothing is kept of a failed save.
    static records::Result save(Session& session, const QString& condominium, records::Mode mode,
                                const AssemblyForm& form);
    // Deletes an assembly and its attendance rows in one transaction:
    // missing 10269 when it is gone. The user needs the delete right on
    // "Assembleia". Throws db::DbError; a failure keeps every row.
    static records::Result remove(Session& session, std::int64_t codAssembleia);

    // Whether the attached document named by `path` cannot be found (an
    // empty path names none).
    static bool attachmentMissing(const QString& path);

    // The task the agenda is asked to propose for a new assembly: a
    // condominium's task on the first call's date and time, no action, no
    // notes.
    static windows::Agenda agendaTask(const QString& condominium, const AssemblyForm& form);

private:
    Session* session_ = nullptr;
    QString condominium_;
    QString address_;
};

} // namespace lumiro::correspondence
