/*
 * Edits the managing company's record. The constructor builds a read-only name box and editable
 * boxes for the rest, fills them from CompanyData::load through showValues, and enables Gravar
 * only when a rights row with alterar is given. save asks for confirmation when the setup row
 * calls for it, then validates what values() collects, then writes through CompanyData::save; any
 * refusal or exception leaves the window open with the typed data. The capital box switches to an
 * editing form on focus and back to a shown form on leaving, and values() applies the shown form
 * too. Enter presses the focused button or moves to the next field.
 */
#include "CompanyWindow.h"

#include "core/MaskedText.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/InputFilters.h"
#include "core/ui/Leaving.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::shell::ui {

namespace {

// Creates a line edit parented to the dialog, so Qt deletes it with the dialog, with the given
// object name and length limit.
QLineEdit* box(QWidget* parent, const char* name, int maxLength)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMaxLength(maxLength);
    return b;
}

} // namespace

CompanyWindow::CompanyWindow(Session& session, std::optional<rights::RightsRow> rights, QWidget* parent)
    : QDialog(parent)
    , session_(session)
{
    setObjectName(QStringLiteral("frmAlterarLicenca"));
    setWindowTitle(session.text(txt::AlterarDadosDaEmpresa));

    nome_ = box(this, "txtNome", 100);
    nome_->setReadOnly(true);
    nome_->setFocusPolicy(Qt::ClickFocus); // the typing starts at the address
    morada_ = box(this, "txtMorada", 255);
    telefones_ = box(this, "txtTelefones", 50);
    fax_ = box(this, "txtFax", 50);
    email_ = box(this, "txtEmail", 100);
    // The NIF box gets an input mask from CompanyData::kMaskNif on top of its 10-character limit.
    nif_ = box(this, "mskNIF", 10);
    lumiro::ui::configuraMascara(nif_, QString::fromLatin1(CompanyData::kMaskNif));
    nif_->setMaximumWidth(120);
    capital_ = box(this, "mskCapital", 30);
    capital_->setMaximumWidth(160);
    capital_->setAlignment(Qt::AlignRight);
    lumiro::ui::filtraValor(capital_, CompanyData::kCapital, session.languageOffset);
    // The capital is typed as a plain amount and shown formatted; a text
    // that is no such amount is refused as the box is left.
    lumiro::ui::onFocusIn(capital_, [this] { capital_->setText(CompanyData::capitalForEditing(capital_->text())); });
    lumiro::ui::onLeave(capital_, [this] {
        // A text that readCapital cannot read as an amount is cleared and refused; the false
        // return keeps the leave from going through.
        if (!CompanyData::readCapital(capital_->text())) {
            capital_->clear();
            lumiro::ui::mostraMensagem(this, session_, txt::ValorInvalido, MessageKind::Warning);
            return false;
        }
        // On success the text takes its shown form, the counterpart of capitalForEditing applied
        // when the box gets the focus.
        capital_->setText(CompanyData::capitalShown(capital_->text()));
        return true;
    });
    crc_ = box(this, "txtCRC", 50);
    apegac_ = box(this, "txtAPEGAC", 10);

    auto* form = new QFormLayout;
    form->addRow(session.text(txt::Nome), nome_);
    form->addRow(session.text(txt::Morada), morada_);
    form->addRow(session.text(txt::Telefones), telefones_);
    form->addRow(session.text(txt::Fax), fax_);
    form->addRow(session.text(txt::Email_10848).trimmed(), email_);
    form->addRow(session.text(txt::NIF), nif_);
    form->addRow(session.text(txt::CapSocial), capital_);
    form->addRow(session.text(txt::CRComercial), crc_);
    form->addRow(session.text(txt::NSocioAPEGAC), apegac_);

    gravar_ = new QPushButton(session.text(txt::Gravar), this);
    gravar_->setObjectName(QStringLiteral("btnGravar"));
    sair_ = new QPushButton(session.text(txt::Sair), this);
    sair_->setObjectName(QStringLiteral("btnSair"));
    for (QPushButton* b : {gravar_, sair_})
        b->setAutoDefault(false);
    // An absent rights row leaves Gravar disabled, and so does a row without alterar; Sair is
    // always enabled.
    gravar_->setEnabled(rights && rights->alterar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(gravar_);
    buttons->addWidget(sair_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Only the width is set; the height stays what the layout gives.
    resize(560, height());

    connect(gravar_, &QPushButton::clicked, this, &CompanyWindow::save);
    connect(sair_, &QPushButton::clicked, this, &CompanyWindow::reject);

    // A failing load is reported, but the window still opens, with every box left empty because
    // showValues is never reached.
    try {
        showValues(CompanyData::load(session.db()));
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(this, session, QStringLiteral("MostrarEmpresa"), e);
    }
}

void CompanyWindow::showValues(const CompanyValues& v)
{
    nome_->setText(v.nome);
    morada_->setText(v.morada);
    telefones_->setText(v.telefone);
    fax_->setText(v.fax);
    email_->setText(v.email);
    // The NIF goes through mostraMascara so it fits the box's mask rather than being set as plain
    // text.
    lumiro::ui::mostraMascara(nif_, v.nif);
    capital_->setText(v.capSocial);
    crc_->setText(v.crc);
    apegac_->setText(v.apegac);
}

CompanyValues CompanyWindow::values() const
{
    CompanyValues v;
    v.nome = nome_->text();
    v.morada = morada_->text();
    v.telefone = telefones_->text();
    v.fax = fax_->text();
    v.email = email_->text();
    // displayText rather than text, so the saved NIF carries the layout the masked box shows.
    v.nif = nif_->displayText();
    // A capital still being typed is saved as it is shown once left.
    v.capSocial = CompanyData::capitalShown(capital_->text());
    v.crc = crc_->text();
    v.apegac = apegac_->text();
    return v;
}

void CompanyWindow::save()
{
    try {
        // The question is asked only when the setup row's confAlt is set. A failure reading that
        // row stops the save before anything is validated.
        if (SetupRow::read(session_.db()).confAlt()
            && !lumiro::ui::pergunta(this, session_.text(txt::ConfirmaAlterar), session_.languageOffset))
            return;
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(this, session_, QStringLiteral("GravarEmpresa"), e);
        return;
    }
    const CompanyValues v = values();
    // validate answers an empty text when the values may be saved, and otherwise the reason to
    // show.
    if (const QString refusal = CompanyData::validate(v, session_.languageOffset); !refusal.isEmpty()) {
        lumiro::ui::mostraMensagem(this, refusal, MessageKind::Warning, session_.languageOffset);
        (masked::isEmpty(v.nif) ? nif_ : capital_)->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        // A Refusal that tests true holds the text id of why the record was not saved; the window
        // then stays open.
        if (const records::Refusal r = CompanyData::save(session_, v)) {
            lumiro::ui::mostraMensagem(this, session_, r.textId, MessageKind::Warning);
            return;
        }
    } catch (const std::exception& e) {
        // The row was not written: the window stays open with the typed data.
        lumiro::ui::trataErro(this, session_, QStringLiteral("GravarEmpresa"), e);
        return;
    }
    lumiro::ui::mostraMensagem(this, session_, txt::DadosActualizados, MessageKind::Information);
    // accept comes only after the success message, so exec answers Accepted only when the row was
    // written.
    accept();
}


// Return and Enter never reach QDialog, so they never trigger a default button. When
// enterPressesButton does not act on the focused widget, the focus moves on as with Tab.
void CompanyWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!lumiro::ui::enterPressesButton(focusWidget()))
            focusNextChild();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace lumiro::shell::ui
