/*
 * Answers the record windows' small questions: whether the settings row asks to confirm an action
 * and with which question, how a refused deletion reads, which mode a window name means and what
 * that mode allows. The duplicate checks build one parameterised WHERE from trimmed values, leave
 * out the row's own key unless the row is new, and ask only whether one matching key exists.
 * newlyHeldByAnother then lets through a row that already stores those same values. Browser keeps
 * a list of keys and a position that is -1 while no row is shown, and every move ends in at().
 */
#include "Records.h"

#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::records {

bool asksConfirmation(const SetupRow& setup, Confirmation action)
{
    switch (action) {
    case Confirmation::Insert: return setup.confIns();
    case Confirmation::Alter: return setup.confAlt();
    case Confirmation::Delete: return setup.confElim();
    // Cancel, and any value outside the enumeration, reads ConfCanc after the switch.
    case Confirmation::Cancel: break;
    }
    return setup.confCanc();
}

int confirmationQuestion(Confirmation action)
{
    switch (action) {
    case Confirmation::Insert: return txt::ConfirmaInserir;
    case Confirmation::Alter: return txt::ConfirmaAlterar;
    case Confirmation::Delete: return txt::ConfirmaEliminar;
    case Confirmation::Cancel: break;
    }
    return txt::ConfirmaCancelar;
}

QString deletionRefusalText(int reasonText, int languageOffset, int endingText)
{
    // With no ending given, the reason's text is followed by "\n " and the NaoPodeSerEliminada
    // text, both in the language at languageOffset.
    return texto(reasonText, languageOffset) + QStringLiteral("\n ")
           + texto(endingText != 0 ? endingText : txt::NaoPodeSerEliminada, languageOffset);
}

bool heldByAnother(db::Database& db, const QString& table, const QString& keyColumn, const QString& column,
                   const QString& value, const db::Value& ownKey)
{
    return heldByAnother(db, table, keyColumn, db::Columns{{column, value}}, ownKey);
}

namespace {

// The terms that find rows holding `values` trimmed, compared as the
// columns compare; false when a value is blank (never held).
bool holdingTerms(const db::Columns& values, QStringList& terms, db::Params& params)
{
    for (const auto& [column, value] : values) {
        // Text is trimmed before both the blank test and the comparison, so " Silva " looks for
        // "Silva". A blank value makes the whole check false rather than matching blank rows.
        const db::Value v = value.isText() ? db::Value(value.toText().trimmed()) : value;
        if (v.isNull() || (v.isText() && v.toText().isEmpty()))
            return false;
        terms << column + QStringLiteral(" = ?");
        params.push_back(v);
    }
    return true;
}

// A new row: no key, key 0 or an empty code.
bool isNewRow(const db::Value& ownKey)
{
    return ownKey.isNull() || (ownKey.isInteger() && ownKey.toInt() == 0)
           || (ownKey.isText() && ownKey.toText().trimmed().isEmpty());
}

bool anyRowWhere(db::Database& db, const QString& table, const QString& keyColumn, const QStringList& terms,
                 const db::Params& params)
{
    // Only existence matters, so the dialect's limit clause stops at the first row.
    return db
        .queryOne(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(keyColumn, table, terms.join(QStringLiteral(" AND ")))
                      + db.dialect().limit(1),
                  params)
        .has_value();
}

} // namespace

bool heldByAnother(db::Database& db, const QString& table, const QString& keyColumn, const db::Columns& values,
                   const db::Value& ownKey)
{
    QStringList terms;
    db::Params params;
    if (!holdingTerms(values, terms, params))
        return false;
    // For a new row every row is another.
    if (!isNewRow(ownKey)) {
        // Leaves out the row being saved, so its own stored values never count against it.
        terms << QStringLiteral("%1 <> ?").arg(keyColumn);
        params.push_back(ownKey);
    }
    return anyRowWhere(db, table, keyColumn, terms, params);
}

bool newlyHeldByAnother(db::Database& db, const QString& table, const QString& keyColumn, const db::Columns& values,
                        const db::Value& ownKey)
{
    if (!heldByAnother(db, table, keyColumn, values, ownKey))
        return false;
    // A new row has nothing stored, so any holder is a new clash.
    if (isNewRow(ownKey))
        return true;
    QStringList terms;
    db::Params params;
    // heldByAnother already passed, so no value is blank here. The query asks whether the row
    // itself stores all these values: if rows 7 and 9 both store "Silva", saving row 7 as "Silva"
    // finds its own match and returns false.
    holdingTerms(values, terms, params);
    terms << QStringLiteral("%1 = ?").arg(keyColumn);
    params.push_back(ownKey);
    return !anyRowWhere(db, table, keyColumn, terms, params);
}

bool newlyHeldByAnother(db::Database& db, const QString& table, const QString& keyColumn, const QString& column,
                        const QString& value, const db::Value& ownKey)
{
    return newlyHeldByAnother(db, table, keyColumn, db::Columns{{column, value}}, ownKey);
}

ModeRules rulesOf(Mode mode)
{
    ModeRules r;
    switch (mode) {
    case Mode::Insert:
        // Only Insert unlocks the key box, and it has no browsing, since a new row is not in the
        // list.
        r.editable = r.save = r.clear = r.keyEditable = true;
        break;
    case Mode::Alter:
        r.editable = r.save = r.clear = r.browse = true;
        break;
    case Mode::Delete:
        r.remove = true;
        break;
    case Mode::Consult:
        r.browse = true;
        break;
    }
    return r;
}

QString modeName(Mode mode)
{
    switch (mode) {
    case Mode::Insert: return QStringLiteral("inserir");
    case Mode::Alter: return QStringLiteral("alterar");
    case Mode::Delete: return QStringLiteral("eliminar");
    case Mode::Consult: break;
    }
    return QStringLiteral("consultar");
}

Mode modeFromName(const QString& name)
{
    // Consult is never searched: "consultar" and any unknown name fall to it.
    for (Mode m : {Mode::Insert, Mode::Alter, Mode::Delete})
        if (name == modeName(m))
            return m;
    return Mode::Consult;
}

void Browser::setKeys(QStringList keys)
{
    keys_ = std::move(keys);
    // New keys void the old position; nothing is current until a move.
    position_ = -1;
}

bool Browser::moveTo(const QString& key)
{
    // indexOf gives -1 for a missing key, which is also the no-position value.
    position_ = int(keys_.indexOf(key));
    return position_ >= 0;
}

std::optional<QString> Browser::current() const
{
    if (position_ < 0 || position_ >= keys_.size())
        return std::nullopt;
    return keys_.at(position_);
}

Browser::Move Browser::at(int index, int warning)
{
    if (keys_.isEmpty()) {
        position_ = -1;
        return {std::nullopt, txt::TabelaVazia};
    }
    position_ = index;
    return {keys_.at(index), warning};
}

Browser::Move Browser::first()
{
    return at(0, 0);
}

Browser::Move Browser::last()
{
    return at(int(keys_.size()) - 1, 0);
}

Browser::Move Browser::previous()
{
    // Position 0 or -1 both land on the first row with the first-record warning. An empty list
    // gets TabelaVazia from at() instead.
    if (position_ <= 0)
        return at(0, keys_.isEmpty() ? 0 : txt::PrimeiroRegisto);
    return at(position_ - 1, 0);
}

Browser::Move Browser::next()
{
    const int lastIndex = int(keys_.size()) - 1;
    // With 3 keys at position 2, next stays at 2 with UltimoRegisto_12136. std::max keeps an empty
    // list's index at 0, which at() never reads.
    if (position_ >= lastIndex)
        return at(std::max(lastIndex, 0), keys_.isEmpty() ? 0 : txt::UltimoRegisto_12136);
    return at(position_ + 1, 0);
}

} // namespace lumiro::records
