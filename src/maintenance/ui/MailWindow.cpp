#include "MailWindow.h"

#include "core/Session.h"
#include "core/TextIds.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace lumiro::maintenance::ui {

namespace {
// A text box's frame and inner margins around its text.
constexpr int kBoxFrame = 16;
} // namespace

MailWindow::MailWindow(Session& session, mail::Mailer* mailer, QWidget* parent)
    : WorkWindow(session,
                 {.objectName = QStringLiteral("frmMail"),
                  .captionText = txt::EnviarEMail,
                  .commands = {{txt::Enviar, QStringLiteral("btnEnviar")}},
                  .shape = Shape::Buttons,
                  .exitButton = true,
                  .location = QStringLiteral("frmMail")},
                 parent)
    , own_(mailer ? nullptr : std::make_unique<mail::DesktopMailer>())
    , mailer_(mailer ? mailer : own_.get())
{
    anexo_ = optionButton(txt::EnviarBaseDeDadosEmAnexo, QStringLiteral("optMail0"));
    outra_ = optionButton(txt::EnviarOutraMensagem, QStringLiteral("optMail1"));
    compactar_ = checkBox(txt::CompactarOFicheiroDeBaseDe, QStringLiteral("ChkCompactar"));
    assunto_ = new QLineEdit(this);
    assunto_->setObjectName(QStringLiteral("txtAssunto"));
    addRow(anexo_);
    addRow(outra_);
    addRow(compactar_);
    addRow(row({label(txt::Assunto, QStringLiteral("lblAssunto")), assunto_}));

    anexo_->setChecked(true);
    compactar_->setChecked(true);
    assunto_->setText(assuntoInicial(session_, true, true));
    // Wide enough for the subjects it proposes, whole.
    int largura = 0;
    for (const bool atOpening : {true, false})
        largura = std::max(largura, assunto_->fontMetrics().horizontalAdvance(assuntoInicial(session_, true, atOpening)));
    const QMargins margens = assunto_->textMargins();
    assunto_->setMinimumWidth(largura + margens.left() + margens.right() + kBoxFrame);
    connect(anexo_, &QRadioButton::toggled, this, [this](bool on) { escolheOpcao(on); });
    onCommand(0, [this] { enviar(); });
}

MailWindow::~MailWindow() = default;

void MailWindow::escolheOpcao(bool databases)
{
    assunto_->setText(assuntoInicial(session_, databases, false));
    compactar_->setVisible(databases);
    if (databases)
        compactar_->setChecked(true);
}

void MailWindow::enviar()
{
    SupportMailRequest request;
    request.databases = anexo_->isChecked();
    request.compactar = compactar_->isChecked();
    request.assunto = assunto_->text();
    // Asked here, before the work's cover shows; a missing address is told
    // by the send itself, before anything is made.
    bool confirmed = true;
    if (request.databases && !enderecoSuporte(session_.install).isEmpty())
        confirmed = ask(session_.text(txt::VaiSerEnviadaABaseDe), true);
    if (!confirmed)
        return;
    const Confirm confirm = [](const QString&) { return true; };
    const std::optional<Outcome> outcome = perform<Outcome>(
        lumiro::ui::WorkProgress::Kind::Notice,
        [&](lumiro::ui::WorkProgress&) { return enviaEmailSuporte(session_, *mailer_, request, confirm, steps_); });
    if (!outcome || !outcome->text)
        return;
    tell(outcome->message(session_), outcome->kind);
    // The window closes once the mail layer has answered, whatever it said;
    // a refusal before it (no address, a failed archive) keeps it open for
    // another try.
    if (outcome->done || outcome->text == txt::ProcessoCanceladoOuComErros
        || outcome->text == txt::NaoFoiPossivelIniciarAAplicacao)
        close();
}

} // namespace lumiro::maintenance::ui
