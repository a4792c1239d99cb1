/*
 * Checks that the address is not blank, hands the mailer a message addressed only to it under a
 * wait cursor, and turns the mailer's outcome into messages in the session's language.
 */
#include "MailButton.h"

#include "core/Session.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"

namespace lumiro::ui {

bool enviaEmailEndereco(QWidget* parent, Session& session, mail::Mailer& mailer, const QString& address,
                        MessageKind blankKind, MessageKind failedKind)
{
    const int lang = session.languageOffset;
    if (address.trimmed().isEmpty()) {
        mostraMensagem(parent, session.text(txt::PorFavorPreenchaOEMail), blankKind, lang);
        return false;
    }
    mail::Outcome outcome = mail::Outcome::Failed;
    {
        // The WaitCursor lives only inside this block, so the cursor is back to normal before any
        // message box appears.
        const WaitCursor wait;
        outcome = mailer.compose({{address}, {}, {}, {}});
    }
    if (outcome == mail::Outcome::HandedOver) {
        mostraMensagem(parent, session.text(txt::ProcessoConcluido), MessageKind::Information, lang);
        return true;
    }
    // NotStarted gets its own warning first and then falls through to the general failure message;
    // any other outcome except HandedOver gets only that failure message.
    if (outcome == mail::Outcome::NotStarted)
        mostraMensagem(parent, session.text(txt::NaoFoiPossivelIniciarAAplicacao), MessageKind::Warning, lang);
    mostraMensagem(parent, session.text(txt::ProcessoCanceladoOuComErros), failedKind, lang);
    return false;
}

} // namespace lumiro::ui
