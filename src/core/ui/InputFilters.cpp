#include "InputFilters.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/MessageBox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace lumiro::ui {

namespace {

class KeyFilter : public QObject {
public:
    enum class Mode { Amount, Text, Code };

    KeyFilter(QLineEdit* box, Mode mode) : QObject(box), box_(box), mode_(mode) {}

    bool minusAllowed = false;
    int maxLength = 0;
    bool keepEnter = false;
    QString refused;
    int languageOffset = 0;

    void warnInvalid()
    {
        mostraMensagem(box_->window(), texto(txt::CaracterInvalido, languageOffset), MessageKind::Warning,
                       languageOffset);
        box_->setFocus();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_ || event->type() != QEvent::KeyPress)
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
            if (text.size() != 1 || !text[0].isPrint())
                return false;
            typed = text[0];
        }
        validators::KeyOutcome outcome;
        switch (mode_) {
        case Mode::Amount:
            outcome = validators::filtraTeclaValor(box_->text(), typed, minusAllowed, maxLength,
                                                   int(box_->selectedText().size()));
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
            box_->insert(QString(outcome.replacement));
            return true;
        case validators::KeyOutcome::Drop:
            return true;
        case validators::KeyOutcome::NextField: {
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
    QLineEdit* box_;
    Mode mode_;
};

} // namespace

void filtraValor(QLineEdit* box, bool minusAllowed)
{
    auto* f = new KeyFilter(box, KeyFilter::Mode::Amount);
    f->minusAllowed = minusAllowed;
    box->installEventFilter(f);
}

void filtraValor(QLineEdit* box, const validators::AmountBox& amount)
{
    auto* f = new KeyFilter(box, KeyFilter::Mode::Amount);
    f->minusAllowed = amount.minusAllowed;
    f->maxLength = amount.maxLength;
    box->installEventFilter(f);
}

void filtraTexto(QLineEdit* box, bool keepEnter)
{
    auto* f = new KeyFilter(box, KeyFilter::Mode::Text);
    f->keepEnter = keepEnter;
    box->installEventFilter(f);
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
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(box_, &tab);
        return true;
    }

private:
    QPlainTextEdit* box_;
};

} // namespace

void enterMovesOn(QPlainTextEdit* box)
{
    new EnterMovesOn(box);
}

} // namespace lumiro::ui
