#include "DateBoxes.h"

#include "core/TextIds.h"
#include "core/ui/MessageBox.h"

namespace lumiro::ui {

void warnsWhenUnreadable(QWidget* window, Session& session, MaskedBox* box)
{
    QObject::connect(box, &QLineEdit::editingFinished, window, [window, &session, box] {
        if (!dates::readBox(box->maskedText()))
            mostraMensagem(window, session, txt::DataInvalida, MessageKind::Warning);
    });
}

} // namespace lumiro::ui
