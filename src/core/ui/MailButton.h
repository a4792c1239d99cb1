#pragma once

#include "core/Mail.h"
#include "core/MessageKind.h"

#include <QString>

class QWidget;

namespace lumiro {
struct Session;
}

namespace lumiro::ui {

// The e-mail button beside an entity's address box: a new message to the
// address, with nothing else, handed to the mail client. A blank address is
// told with "Por favor preencha o e-mail para enviar." (`blankKind`) and
// reaches no mail client; a mail client that cannot be started is told with
// "Não foi possível iniciar a aplicação de correio electrónico.", then, like
// any failure, "Processo cancelado ou com erros!" (`failedKind`); a message
// handed over "Processo concluído.". Returns whether it was handed over.
bool enviaEmailEndereco(QWidget* parent, Session& session, mail::Mailer& mailer, const QString& address,
                        MessageKind blankKind, MessageKind failedKind);

} // namespace lumiro::ui
