#pragma once

#include "core/CondominiumChoice.h"
#include "core/Session.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QComboBox;
class QWidget;

namespace lumiro::ui {

// The condominium box of the working windows: the active condominiums as
// "code - name" in code order, a code typed or an entry chosen. The box's
// text is read by the one acceptance of a condominium (core/CondominiumChoice.h)
// when the box is left and when an entry is chosen: an accepted condominium
// is shown as "code - name"; a refusal (an unknown code, a condominium that
// is not active however it was named) shows its warning, empties the box
// (unless the window keeps the text) and keeps the focus there. A blank box
// names no condominium; whether one is required is the window's check.
class CondominiumBox : public QObject {
    Q_OBJECT
public:
    struct Options {
        bool emptyEntry = false;         // an empty first entry stands for no condominium
        int unknownText = 0;             // the warning of an unknown code (0: "Registo inexistente!")
        bool keepsRefusedText = false;   // a refused text stays in the box
        std::vector<int> clearKeys{};    // keys that clear the choice (Backspace, "."): nothing chosen
        bool checkedWhenLeft = true;     // the check runs when the box is left
        bool checksUnchanged = true;     // leaving runs it again on a text it checked already
        bool filledAtOnce = true;        // false: the box stays empty until fill()
        // The warning of a condominium the check accepts but no entry of the
        // list shows (activated or renamed since the list was read): the
        // text kept, the focus there. 0: it is accepted.
        int unlistedText = 0;
    };

    // Makes `combo` the box (editable, no insertion of typed texts) and fills
    // it (unless the options defer that).
    CondominiumBox(QComboBox* combo, Session& session, Options options);
    CondominiumBox(QComboBox* combo, Session& session);
    // A new combo named `name` in `parent`, made the box.
    static CondominiumBox* create(QWidget* parent, Session& session, Options options,
                                  const QString& name = QStringLiteral("cmbCondominio"));

    QComboBox* combo() const { return combo_; }
    // The active condominiums again; nothing chosen, the box empty.
    void fill();
    // Nothing chosen, the box empty.
    void clear();
    // The box's text as it stands.
    QString text() const;
    // Shows a text as given, unchecked (a preset the window hands in).
    void setText(const QString& text);
    // The code of the condominium last accepted while the box still shows
    // it, or of the entry the box shows; empty otherwise.
    QString code() const;

    // Reads the box's text: true when it names an active condominium or
    // nothing, false when it is refused (the warning shown).
    bool check();
    // For a command that needs a condominium: false when the box is blank,
    // after telling `blankText` and, with `focus`, putting the focus there.
    bool named(int blankText, bool focus = true);
    // The same, and the text read: true only when it names an accepted
    // condominium; a blank box tells `blankText`, a refused text its own
    // warning, and either way the focus goes to the box.
    bool chosen(int blankText);
    // Chooses the entry of a code or of a "code - name" text and reads it
    // (accepted() tells it); false when no entry has that code.
    bool choose(const QString& codeOrItem);

    // Keeps `dependent`, a box of the named condominium's entries (its
    // fractions, its payers), in step with this box: when a check names
    // another condominium, `dependent` is emptied, `fill` adds that
    // condominium's entries and none is chosen; while no condominium is
    // named it stays empty and disabled; a check that names the same
    // condominium again leaves it, and what was chosen there, alone.
    void keepsFilled(QComboBox* dependent, std::function<void(const QString& code)> fill);

signals:
    // A check accepted the condominium `code`.
    void accepted(const QString& code);
    // A check found the box blank.
    void cleared();
    // A check refused the box's text (its warning has been shown).
    void refused();

private:
    int entryOf(const QString& code) const;
    // The entry whose text is `text` (both trimmed, case ignored), or -1.
    int entryShowing(const QString& text) const;

    QComboBox* combo_;
    Session& session_;
    Options options_;
    CondominiumAcceptance last_;
    QString lastChecked_;
};

} // namespace lumiro::ui
