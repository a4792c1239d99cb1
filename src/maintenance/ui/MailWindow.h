#pragma once

#include "maintenance/SupportMail.h"

#include "core/ui/WorkWindow.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace lumiro::maintenance::ui {

// "frmMail": a message to the maker's support, with the databases attached
// (zipped or not) or without. "Enviar" composes it in the mail client and
// tells the outcome; the window then closes, unless nothing was asked of the
// mail client (the confirmation answered No, no support address).
class MailWindow : public lumiro::ui::WorkWindow {
    Q_OBJECT
public:
    // `mailer` null: the desktop's mail client.
    MailWindow(Session& session, mail::Mailer* mailer, QWidget* parent = nullptr);
    ~MailWindow() override;

    // Named moments of the attachments (tests make them fail there).
    void setSteps(Steps steps) { steps_ = std::move(steps); }

    // "Enviar".
    void enviar();

private:
    void escolheOpcao(bool databases);

    std::unique_ptr<mail::Mailer> own_;
    mail::Mailer* mailer_;
    QRadioButton* anexo_ = nullptr;
    QRadioButton* outra_ = nullptr;
    QCheckBox* compactar_ = nullptr;
    QLineEdit* assunto_ = nullptr;
    Steps steps_;
};

} // namespace lumiro::maintenance::ui
