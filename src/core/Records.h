#pragma once

#include "core/MessageKind.h"
#include "core/db/Database.h"
#include "core/db/RowWrite.h"

#include <QString>
#include <QStringList>

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

namespace lumiro {
class SetupRow;
}

// The record windows' modes and browsing, shared by every list/record pair.
namespace lumiro::records {

// The actions a record window confirms first: each is asked only while its
// option of the settings row (ConfIns, ConfAlt, ConfElim, ConfCanc) is on.
enum class Confirmation { Insert, Alter, Delete, Cancel };
bool asksConfirmation(const SetupRow& setup, Confirmation action);
// The standard question of an action.
int confirmationQuestion(Confirmation action);

// A check that stops a save, an entry, a listing or a run: the warning to
// show and the field whose box gets the focus. Fields are the record's own
// enumeration, whose first value (0) is None; the window binds each to its
// box. Every refusal of the program is one of these.
struct Refusal {
    int textId = 0;
    int field = 0;
    // The warning as the check composed it, in the user's language, when it
    // holds more than the text of `textId` (a number, a box's position);
    // empty: the text of `textId`.
    QString message{};
    // How the refusal is shown: a warning, or an information where the
    // record's rule says so (required fields of some records).
    MessageKind kind = MessageKind::Warning;

    Refusal() = default;
    explicit Refusal(int text) : textId(text) {}
    // A field numbered by its owner (a listing's boxes).
    Refusal(int text, int f) : textId(text), field(f) {}
    template <typename Field>
        requires std::is_enum_v<Field>
    Refusal(int text, Field f) : textId(text), field(int(f)) {}
    template <typename Field>
        requires std::is_enum_v<Field>
    static Refusal composed(int text, QString message, Field f)
    {
        Refusal r(text, f);
        r.message = std::move(message);
        return r;
    }

    // The same refusal shown as an information.
    static Refusal informing(int text)
    {
        Refusal r(text);
        r.kind = MessageKind::Information;
        return r;
    }
    template <typename Field>
        requires std::is_enum_v<Field>
    static Refusal informing(int text, Field f)
    {
        Refusal r(text, f);
        r.kind = MessageKind::Information;
        return r;
    }

    explicit operator bool() const { return textId != 0; }
    template <typename Field>
    bool focuses(Field f) const { return field == int(f); }
    bool operator==(const Refusal&) const = default;
};

// What a command of a list does before it acts: it stops with its refusal
// (one without a text stops it without a word), or it goes on once its
// question, when it has one, is answered "Sim".
struct CommandCheck {
    bool goesOn = false;
    Refusal refusal{};
    QString question{};
    bool defaultNo = false; // "Não" is the question's default (deletions)

    static CommandCheck stops(Refusal why = {}) { return {false, why, {}, false}; }
    static CommandCheck asks(QString question, bool defaultNo = false)
    {
        return {true, {}, std::move(question), defaultNo};
    }
    static CommandCheck proceeds() { return {true, {}, {}, false}; }
    bool operator==(const CommandCheck&) const = default;
};

// How a save or a deletion ended: done (with the key of the row written), the
// row missing (its "does not exist" warning), or refused (a save's refusal
// with its field; a deletion's reason; none when the record told the user
// itself, the field still focused).
struct Result {
    enum class Outcome { Done, Missing, Refused };
    Outcome outcome = Outcome::Done;
    Refusal refusal;
    QString key;

    static Result done(QString key = {}) { return {Outcome::Done, {}, std::move(key)}; }
    static Result missing(int textId) { return {Outcome::Missing, Refusal(textId), {}}; }
    static Result refused(Refusal why) { return {Outcome::Refused, why, {}}; }
    bool isDone() const { return outcome == Outcome::Done; }
    bool operator==(const Result&) const = default;
};

// The warning of a refused deletion: the reason, a line break, a blank and
// "Não pode ser eliminada!" (or another ending: "Não pode ser eliminado!").
QString deletionRefusalText(int reasonText, int languageOffset, int endingText = 0);

// Whether another row of `table` holds `value` trimmed in `column`, without
// regard to case or accents: the duplicate-name and tax-number checks of the
// registers. The row whose `keyColumn` is `ownKey` (the row on screen; 0 or
// empty for a new one) is left out; a blank value is never held. Table and
// columns are the program's own.
bool heldByAnother(db::Database& db, const QString& table, const QString& keyColumn, const QString& column,
                   const QString& value, const db::Value& ownKey);
// The same for values of several columns together (a bank and an account
// number): another row holds all of them; none blank.
bool heldByAnother(db::Database& db, const QString& table, const QString& keyColumn, const db::Columns& values,
                   const db::Value& ownKey);
// The same as a refusal: `textId` on `field` when held.
template <typename Field>
Refusal refuseHeld(db::Database& db, const QString& table, const QString& keyColumn, const QString& column,
                   const QString& value, const db::Value& ownKey, int textId, Field field)
{
    return heldByAnother(db, table, keyColumn, column, value, ownKey) ? Refusal(textId, field) : Refusal();
}

// Whether saving `values` into the row of `ownKey` would give it what
// another row holds: held by another row (as heldByAnother) and not already
// the row's own as stored. Where a record checks a value as its box is left,
// its save refuses only a new or changed value: a row brought from an older
// version that shares a name with another still saves as it stands. Inside
// the save this runs once the row is held, so what is stored cannot change
// meanwhile; a new row (no key) has no stored values.
bool newlyHeldByAnother(db::Database& db, const QString& table, const QString& keyColumn, const db::Columns& values,
                        const db::Value& ownKey);
bool newlyHeldByAnother(db::Database& db, const QString& table, const QString& keyColumn, const QString& column,
                        const QString& value, const db::Value& ownKey);
// The same as a refusal: `textId` on `field` when newly held.
template <typename Field>
Refusal refuseNewlyHeld(db::Database& db, const QString& table, const QString& keyColumn, const QString& column,
                        const QString& value, const db::Value& ownKey, int textId, Field field)
{
    return newlyHeldByAnother(db, table, keyColumn, column, value, ownKey) ? Refusal(textId, field) : Refusal();
}

// How a record window was opened from its list: to insert, alter, delete or
// only consult a record.
enum class Mode { Insert, Alter, Delete, Consult };

// What a mode allows in the record window.
struct ModeRules {
    bool editable = false;   // the entry controls are enabled
    bool save = false;       // "Gravar"
    bool remove = false;     // "Eliminar"
    bool clear = false;      // "Limpar"
    bool browse = false;     // the browsing toolbar shows
    bool keyEditable = false; // the key box is unlocked
};
ModeRules rulesOf(Mode mode);

// The WindowRequest mode names of record windows: "inserir", "alterar",
// "eliminar" and "consultar" (anything else is consult).
QString modeName(Mode mode);
Mode modeFromName(const QString& name);

// Browsing over the keys a list window shows, in its order: first,
// previous, next and last. A move past either end stays on the end row and
// names the warning to show.
class Browser {
public:
    struct Move {
        std::optional<QString> key;  // the row to show; none for an empty list
        int warningText = 0;         // text id to show after showing the row, 0 for none
    };

    void setKeys(QStringList keys);
    const QStringList& keys() const { return keys_; }
    // Positions on a key; false (and no position) when the list lacks it.
    bool moveTo(const QString& key);
    int position() const { return position_; }
    std::optional<QString> current() const;

    Move first();
    Move previous();
    Move next();
    Move last();

private:
    Move at(int index, int warning);
    QStringList keys_;
    int position_ = -1;
};

// A record's logic as the record frame (core/ui/RecordFrame.h) drives it:
// an object over the session and what the record was opened for (its
// condominium, its policy...), with the form of its boxes (the texts as the
// window holds them) and the enumeration of its fields (None first), and
// these steps over the row on screen:
// - read(key): the form of a stored row; none when it is gone;
// - cleared(mode, before): the empty form of the mode (a new row when
//   inserting), from the form shown before (a choice the record keeps);
// - validate(mode, form): the save's checks in their order, which may
//   correct the form (a text read back as the box will show it);
// - save(mode, form): the write in one transaction, the user's right on the
//   record's key checked first (core/Rights.h), the checks again under it;
// - remove(form): the deletion the same way.
template <typename R>
concept Record = requires(R& record, const R& shown, typename R::Form& form, const typename R::Form& kept, Mode mode,
                          const QString& key) {
    typename R::Form;
    typename R::Field;
    requires std::is_enum_v<typename R::Field>;
    { record.read(key) } -> std::same_as<std::optional<typename R::Form>>;
    { shown.cleared(mode, kept) } -> std::same_as<typename R::Form>;
    { record.validate(mode, form) } -> std::same_as<Refusal>;
    { record.save(mode, kept) } -> std::same_as<Result>;
    { record.remove(kept) } -> std::same_as<Result>;
};

} // namespace lumiro::records
