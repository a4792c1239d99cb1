#include "MaskedBox.h"

#include "core/MaskedText.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>

namespace lumiro::ui {

namespace {
const char* const kMaskProperty = "lumiroMask";
const char* const kTypedFromStartProperty = "lumiroTypedFromStart";

// A masked box entered by the keys (Tab, Enter moving on, a window moving
// the focus there itself) takes what is typed from its first position,
// wherever its cursor was left; a click leaves the cursor where it was put,
// and a box whose window becomes active again (a message box closed) keeps
// it.
class TypedFromStart : public QObject {
public:
    explicit TypedFromStart(QLineEdit* box)
        : QObject(box)
    {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            auto* box = static_cast<QLineEdit*>(watched);
            switch (static_cast<QFocusEvent*>(event)->reason()) {
            case Qt::MouseFocusReason:
            case Qt::ActiveWindowFocusReason:
            case Qt::PopupFocusReason:
                break;
            default:
                if (!box->inputMask().isEmpty())
                    box->setCursorPosition(0);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void configuraMascara(QLineEdit* box, const QString& mask)
{
    box->setProperty(kMaskProperty, mask);
    if (mask.isEmpty()) {
        box->setInputMask(QString());
        return;
    }
    box->setInputMask(masked::qtInputMask(mask));
    // Typing replaces the position under the cursor; a click leaves the
    // cursor where it was put, so any position can be typed first.
    box->setText(QString());
    if (!box->property(kTypedFromStartProperty).toBool()) {
        box->setProperty(kTypedFromStartProperty, true);
        new TypedFromStart(box);
    }
    const QFontMetrics fm(box->font());
    box->setMinimumWidth(fm.horizontalAdvance(QString(mask.size() + 2, QLatin1Char('0'))) + 12);
}

QString mascara(const QLineEdit* box)
{
    return box->property(kMaskProperty).toString();
}

QString textoMascara(const QLineEdit* box)
{
    if (box->inputMask().isEmpty())
        return box->text();
    return box->displayText();
}

void mostraMascara(QLineEdit* box, const QString& text)
{
    const QString mask = box->property(kMaskProperty).toString();
    if (mask.isEmpty()) {
        box->setText(text);
        return;
    }
    if (!masked::fits(text, mask)) {
        // A value the mask cannot show is shown whole, in a plain box, so
        // that saving the record again keeps it.
        box->setInputMask(QString());
        box->setText(text.trimmed());
        box->setCursorPosition(0);
        box->setModified(false);
        return;
    }
    if (box->inputMask().isEmpty())
        box->setInputMask(masked::qtInputMask(mask));
    // "_" is the input mask's blank: every character keeps its position.
    box->setText(masked::display(text, mask));
    box->setCursorPosition(0);
    box->setModified(false);
}

MaskedBox::MaskedBox(const QString& mask, QWidget* parent)
    : QLineEdit(parent)
    , mask_(mask)
{
    configuraMascara(this, mask);
}

} // namespace lumiro::ui
