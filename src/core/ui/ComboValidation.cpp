/*
 * Binds the core combo validators and text helpers to real QComboBox widgets. The three valida
 * wrappers pass the combo's current text to the matching validators function, and apply carries
 * out the ComboCheck it returns: warning, edit text, focus, then the refusal flag.
 * acertaTextoCombo snaps a free text onto a matching item, and preencheMeses fills the month
 * names. Two event filters parented to the combo change how keys behave in it, so each lives and
 * dies with its box.
 */
#include "ComboValidation.h"

#include "core/Dates.h"
#include "core/Session.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/Validators.h"
#include "core/ui/MessageBox.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace lumiro::ui {

namespace {

bool apply(QComboBox* combo, Session& session, const validators::ComboCheck& check)
{
    // A zero message id means no warning. The warning is shown before the text is changed and the
    // focus is returned.
    if (check.messageId != 0)
        mostraMensagem(combo->window(), session.text(check.messageId), MessageKind::Warning, session.languageOffset);
    if (check.changeText)
        combo->setEditText(check.text);
    if (check.focus)
        combo->setFocus();
    return check.refused;
}

} // namespace

bool validaComboCodigo(QComboBox* combo, Session& session, const validators::ComboSource& source, const QString& secondKey)
{
    return apply(combo, session, validators::validaComboCodigo(session.db(), source, combo->currentText(), secondKey));
}

bool validaComboItem(QComboBox* combo, Session& session, const validators::ComboSource& source, const QString& secondKey)
{
    return apply(combo, session, validators::validaComboItem(session.db(), source, combo->currentText(), secondKey));
}

bool validaComboNome(QComboBox* combo, Session& session, const validators::ComboSource& source)
{
    return apply(combo, session, validators::validaComboNome(session.db(), source, combo->currentText()));
}

int acertaTextoCombo(QComboBox* combo, const QString& text)
{
    // A blank text, or an item already selected, returns -1 without touching the combo.
    if (combo->currentText().trimmed().isEmpty() || combo->currentIndex() >= 0)
        return -1;
    QStringList items;
    // The item texts are copied out so the matching rule itself stays in
    // validators::acertaTextoCombo.
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    const int index = validators::acertaTextoCombo(items, text);
    if (index >= 0) {
        combo->setCurrentIndex(index);
        // The index is set first and the edit text after it, so the combo shows the trimmed item
        // rather than its raw text.
        combo->setEditText(items[index].trimmed());
    }
    return index;
}

void preencheMeses(QComboBox* combo, int languageOffset)
{
    combo->clear();
    for (int m = 1; m <= 12; ++m)
        combo->addItem(dates::monthName(m, languageOffset), m);
}

namespace {

class ClearsChoice : public QObject {
public:
    ClearsChoice(QComboBox* box, const std::vector<int>& keys, std::function<void()> cleared)
        : QObject(box), box_(box), keys_(keys.begin(), keys.end()), cleared_(std::move(cleared))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_ && event->type() == QEvent::KeyPress
            && keys_.contains(static_cast<QKeyEvent*>(event)->key())) {
            // Index -1 and then an empty edit text leave nothing selected and nothing shown.
            box_->setCurrentIndex(-1);
            box_->setEditText(QString());
            if (cleared_)
                cleared_();
            // Returning true consumes the key, so Backspace or Delete does not also edit the text
            // after the choice is cleared.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* box_;
    QList<int> keys_;
    std::function<void()> cleared_;
};

} // namespace

void clearsChoiceOnKeys(QComboBox* box, const std::vector<int>& keys, std::function<void()> cleared)
{
    box->installEventFilter(new ClearsChoice(box, keys, std::move(cleared)));
}

namespace {

class CompletionOnEnter : public QObject {
public:
    explicit CompletionOnEnter(QComboBox* box)
        : QObject(box)
        , box_(box)
    {
        // The filter watches both the combo and its line edit, since the Enter may reach either of
        // them.
        box->installEventFilter(this);
        if (QLineEdit* edit = box->lineEdit())
            edit->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                takeCompletion();
        }
        // The event is never consumed: after the completion is taken, the box still handles the
        // same Enter.
        return QObject::eventFilter(watched, event);
    }

private:
    // The completion is taken as the box would take it, so that the box
    // then sees a plain Enter.
    void takeCompletion() const
    {
        QLineEdit* edit = box_->lineEdit();
        const QCompleter* completer = edit ? edit->completer() : nullptr;
        // Only an inline completion counts, with its proposed rest selected up to the end of the
        // text. A selection ending elsewhere, or an empty completion, leaves the text untouched.
        if (!completer || completer->completionMode() != QCompleter::InlineCompletion || !edit->hasSelectedText()
            || edit->selectionEnd() != edit->text().size() || completer->currentCompletion().isEmpty())
            return;
        // setText also drops the selection, so the box then sees a whole text with no completion
        // pending.
        edit->setText(completer->currentCompletion());
    }

    QComboBox* box_;
};

} // namespace

void enterTakesCompletion(QComboBox* box)
{
    // A dynamic property marks the combo, so a second call installs no second filter. A
    // non-editable combo has no completion to take.
    static const char* const kTaken = "lumiroEnterTakesCompletion";
    if (!box->isEditable() || box->property(kTaken).toBool())
        return;
    box->setProperty(kTaken, true);
    // The filter is parented to the box and deleted with it, so the pointer need not be kept.
    new CompletionOnEnter(box);
}

} // namespace lumiro::ui
