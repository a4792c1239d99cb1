/*
 * Hooks date checks onto masked boxes: one warns once editing finishes, the other refuses leaving
 * until the text reads as a date.
 */
#include "DateBoxes.h"

#include "core/TextIds.h"
#include "core/ui/Leaving.h"
#include "core/ui/MessageBox.h"

namespace lumiro::ui {

void warnsWhenUnreadable(QWidget* window, Session& session, MaskedBox* box)
{
    // The connection's context object is window, so it goes away when the window is destroyed.
    QObject::connect(box, &QLineEdit::editingFinished, window, [window, &session, box] {
        if (!dates::readBox(box->maskedText()))
            mostraMensagem(window, session, txt::DataInvalida, MessageKind::Warning);
    });
}

void keepsFocusUntilDate(MaskedBox* box, std::function<void()> warn)
{
    onLeave(box, [box, warn = std::move(warn)] {
        if (dates::readBox(box->maskedText()))
            return true;
        warn();
        return false;
    });
}

} // namespace lumiro::ui
