/*
 * Installs key rules on text boxes. Most rules share KeyFilter: each entry point creates one, sets
 * its fields and installs it. On each printable key or Enter, the filter asks a validators
 * function for a KeyOutcome and carries it out: it lets the key through, inserts a replacement,
 * drops the key, moves on as Tab does, or warns. Smaller filters handle memo boxes, the
 * dot-to-comma box and Enter in multi-line boxes. Each filter is a child of its box (of the
 * combo's line edit, for a combo) and is deleted with it.
 */
#include "InputFilters.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace lumiro::ui {

namespace {

// One filter type for four rules: mode_ picks the validator. The installing function sets the
// public fields before installEventFilter.
class KeyFilter : public QObject {
public:
    enum class Mode { Amount, Masked, Text, Code };

    KeyFilter(QLineEdit* box, Mode mode) : QObject(box), box_(box), mode_(mode) {}

    // For a combo, this is the combo itself, while box_ is its line edit, where the caret is read
    // and replacements are inserted.
    QObject* watched = nullptr;  // where the keys arrive, when not at the box itself

    validators::AmountBox amount;
    bool enterMovesOn = true;
    bool keepEnter = false;
    QString refused;
    int languageOffset = 0;
    int refusal = txt::CaracterInvalido; // the message of a refused key

    // After the warning, the focus goes back to the box.
    void warnInvalid()
    {
        mostraMensagem(box_->window(), texto(refusal, languageOffset), MessageKind::Warning, languageOffset);
        box_->setFocus();
    }

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (target != (this->watched ? this->watched : box_) || event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        QChar typed;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            typed = QLatin1Char('\r');
        } else {
            // Shortcuts and keys that type nothing (arrows, Home, Backspace)
            // keep their usual meaning.
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                return false;
            const QString text = key->text();
            // Multi-character text, such as input-method output, and control characters pass
            // unfiltered.
            if (text.size() != 1 || !text[0].isPrint())
                return false;
            typed = text[0];
        }
        validators::KeyOutcome outcome;
        switch (mode_) {
        case Mode::Amount: {
            if (typed == QLatin1Char('\r') && !enterMovesOn)
                return false;
            // The validator gets the caret, the start of the change and the selection length. For
            // example, in "12,5" with "2,5" selected, start is 1 and length is 3.
            const int start = box_->hasSelectedText() ? box_->selectionStart() : box_->cursorPosition();
            outcome = validators::filtraTeclaValor(
                box_->text(), typed, amount, {box_->cursorPosition(), start, int(box_->selectedText().size())});
            break;
        }
        case Mode::Masked:
            if (typed == QLatin1Char('\r'))
                return false;
            if (box_->inputMask().isEmpty()) {
                // A value shown whole: typed as an amount of the mask's
                // decimals, a minus allowed as its reading allows one.
                const QString mask = mascara(box_);
                // Decimals are counted after the mask's comma. For example, "###,##" has its comma
                // at index 3, so 6 - 3 - 1 = 2 decimals; a mask with no comma gives 0.
                const qsizetype comma = mask.indexOf(QLatin1Char(','));
                const validators::AmountBox whole{.maxLength = 0,
                                                  .decimals = comma < 0 ? 0 : int(mask.size() - comma - 1),
                                                  .minusAllowed = true,
                                                  .pointIsComma = true};
                const int start = box_->hasSelectedText() ? box_->selectionStart() : box_->cursorPosition();
                outcome = validators::filtraTeclaValor(box_->text(), typed, whole,
                                                       {box_->cursorPosition(), start, int(box_->selectedText().size())});
                break;
            }
            // With an input mask, only a digit typed with no selection and no digit position at or
            // after the caret is refused; every other key is left to the mask.
            outcome = typed.isDigit() && !box_->hasSelectedText() && !positionLeft()
                          ? validators::KeyOutcome{validators::KeyOutcome::Refuse, {}}
                          : validators::KeyOutcome{validators::KeyOutcome::Keep, {}};
            break;
        case Mode::Text: outcome = validators::filtraTeclaTexto(typed, keepEnter); break;
        case Mode::Code:
            outcome = typed == QLatin1Char('\r') ? validators::KeyOutcome{validators::KeyOutcome::Keep, {}}
                                                 : validators::filtraTeclaCodigo(typed, refused);
            break;
        }
        switch (outcome.action) {
        case validators::KeyOutcome::Keep:
            return false;
        case validators::KeyOutcome::Replace:
            // QLineEdit::insert puts the replacement at the caret, over any selection, in place of
            // the typed key.
            box_->insert(QString(outcome.replacement));
            return true;
        case validators::KeyOutcome::Drop:
            return true;
        case validators::KeyOutcome::NextField: {
            // A plain Tab press is sent to the box, so its usual focus chain picks the next field.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(box_, &tab);
            return true;
        }
        case validators::KeyOutcome::Refuse:
            warnInvalid();
            return true;
        }
        return false;
    }

private:
    // Whether the mask has a digit position at the caret or after it (the
    // input mask of a masked box: "9" and "0" take digits).
    bool positionLeft() const
    {
        // Only the part before ";" is the mask; the blank character after it is ignored.
        const QString mask = box_->inputMask().section(QLatin1Char(';'), 0, 0);
        bool escaped = false;
        int position = 0;
        for (const QChar m : mask) {
            // A backslash makes the next character a literal position that takes no digit. For
            // example, with mask "\9-99" and the caret at 0, digits are found at positions 2 and
            // 3.
            if (!escaped && m == QLatin1Char('\\')) {
                escaped = true;
                continue;
            }
            if (!escaped && (m == QLatin1Char('0') || m == QLatin1Char('9')) && position >= box_->cursorPosition())
                return true;
            escaped = false;
            ++position;
        }
        return false;
    }

    QLineEdit* box_;
    Mode mode_;
};

} // namespace

void filtraValor(QLineEdit* box, const validators::AmountBox& amount, int languageOffset, bool enterMovesOn)
{
    auto* f = new KeyFilter(box, KeyFilter::Mode::Amount);
    f->amount = amount;
    f->enterMovesOn = enterMovesOn;
    // The refusal text comes from the AmountBox, so each amount box warns in its own words.
    f->refusal = amount.refusal;
    f->languageOffset = languageOffset;
    box->installEventFilter(f);
}

void filtraValorMascara(QLineEdit* box, int languageOffset)
{
    auto* f = new KeyFilter(box, KeyFilter::Mode::Masked);
    f->refusal = txt::ValorInvalido;
    f->languageOffset = languageOffset;
    box->installEventFilter(f);
}

void filtraTexto(QLineEdit* box, bool keepEnter)
{
    auto* f = new KeyFilter(box, KeyFilter::Mode::Text);
    f->keepEnter = keepEnter;
    box->installEventFilter(f);
}

void filtraTexto(QComboBox* combo)
{
    // lineEdit() exists only for an editable combo. The filter watches the combo, where the keys
    // arrive, and keeps Enter so the combo handles it.
    auto* f = new KeyFilter(combo->lineEdit(), KeyFilter::Mode::Text);
    f->keepEnter = true;
    f->watched = combo;
    combo->installEventFilter(f);
}

void filtraCodigo(QLineEdit* box, int languageOffset, const QString& refused)
{
    auto* f = new KeyFilter(box, KeyFilter::Mode::Code);
    f->refused = refused;
    f->languageOffset = languageOffset;
    box->installEventFilter(f);
    // Pasted text: every refused character is removed.
    QObject::connect(box, &QLineEdit::textEdited, f, [box, f, refused](const QString& text) {
        QString clean = text;
        for (const QChar c : refused)
            clean.remove(c);
        // For example, pasting "A-B 1" into a box that refuses "'- " leaves "AB1" and warns once.
        if (clean == text)
            return;
        box->setText(clean);
        f->warnInvalid();
    });
}

namespace {

class EnterMovesOn : public QObject {
public:
    explicit EnterMovesOn(QPlainTextEdit* box) : QObject(box), box_(box)
    {
        box->setTabChangesFocus(true);
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
            box_->insertPlainText(QStringLiteral("\n"));
            return true;
        }
        // Any other Enter, including one with Alt, becomes a plain Tab. setTabChangesFocus(true)
        // makes that Tab leave the box rather than type a tab character.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(box_, &tab);
        return true;
    }

private:
    QPlainTextEdit* box_;
};

} // namespace

namespace {

class MemoTextFilter : public QObject {
public:
    explicit MemoTextFilter(QPlainTextEdit* box) : QObject(box), box_(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) || key->text().size() != 1)
            return false;
        const validators::KeyOutcome outcome = validators::filtraTeclaTexto(key->text()[0], true);
        // Only replacements are applied. Every other outcome lets the key reach the box, so
        // nothing is refused here and Enter stays the box's.
        if (outcome.action != validators::KeyOutcome::Replace)
            return false;
        box_->insertPlainText(QString(outcome.replacement));
        return true;
    }

private:
    QPlainTextEdit* box_;
};

class DotTypesComma : public QObject {
public:
    explicit DotTypesComma(QLineEdit* box) : QObject(box), box_(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Any key press whose text is ".", whatever its modifiers, inserts "," at the caret
        // instead.
        if (watched != box_ || event->type() != QEvent::KeyPress
            || static_cast<QKeyEvent*>(event)->text() != QStringLiteral("."))
            return false;
        box_->insert(QStringLiteral(","));
        return true;
    }

private:
    QLineEdit* box_;
};

} // namespace

void filtraTexto(QPlainTextEdit* box)
{
    new MemoTextFilter(box);
}

void dotTypesComma(QLineEdit* box)
{
    new DotTypesComma(box);
}

void enterMovesOn(QPlainTextEdit* box)
{
    new EnterMovesOn(box);
}

} // namespace lumiro::ui
