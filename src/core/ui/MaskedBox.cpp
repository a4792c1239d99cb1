#include "MaskedBox.h"

#include "core/MaskedText.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace lumiro::ui {

namespace {

// Characters with a meaning of their own in a Qt input mask; a literal of the
// project's mask that is one of them is escaped.
const QString kQtMaskSpecials = QStringLiteral("AaNnXx90DdHhBb#><![]{}\\;");

// A click into an empty box puts the cursor at its first position, so the
// first digit typed goes where the user expects it.
class StartAtFirstBlank : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease) {
            auto* box = static_cast<QLineEdit*>(watched);
            if (masked::isEmpty(box->displayText()) && !box->hasSelectedText())
                QTimer::singleShot(0, box, [box] { box->setCursorPosition(0); });
        }
        return false;
    }
};

} // namespace

void configuraMascara(QLineEdit* box, const QString& mask)
{
    QString qtMask;
    for (QChar c : mask) {
        if (c == masked::kDigit) {
            qtMask.append(QLatin1Char('9'));
            continue;
        }
        if (kQtMaskSpecials.contains(c))
            qtMask.append(QLatin1Char('\\'));
        qtMask.append(c);
    }
    box->setInputMask(qtMask + QLatin1Char(';') + masked::kBlank);
    box->setProperty("mascara", mask);
    box->installEventFilter(new StartAtFirstBlank(box));
}

void mostraMascara(QLineEdit* box, const QString& boxText)
{
    QString digits = boxText;
    digits.remove(masked::kBlank);
    box->setText(digits);
}

} // namespace lumiro::ui
