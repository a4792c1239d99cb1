/*
 * Builds the chooser that asks which payer a receipt is for, and the "Confirmar"/"Sair" button row
 * that other choosers reuse. The combo lists each candidate's text in the session's language, in
 * the order of the vector given, so a combo index is also an index into pagadores_. Confirming
 * stores that index and accepts; "Sair" rejects and leaves escolhido_ empty.
 */
#include "PayerRequestDialog.h"

#include "core/TextIds.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/MessageBox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::receivables::ui {

// Only "Sair" is wired here. The caller connects the returned "Confirmar" to its own handler, so a
// confirm closes the dialog only when that handler accepts.
QPushButton* addConfirmarSair(QDialog* dialog, QBoxLayout* layout, Session& session)
{
    // The leading "&" gives each button a keyboard mnemonic.
    auto* confirmar = new QPushButton(QStringLiteral("&") + session.text(txt::Confirmar), dialog);
    confirmar->setObjectName(QStringLiteral("btnConfirmar"));
    auto* sair = new QPushButton(QStringLiteral("&") + session.text(txt::Sair), dialog);
    sair->setObjectName(QStringLiteral("btnSair"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(confirmar);
    buttons->addWidget(sair);
    layout->addLayout(buttons);
    QObject::connect(sair, &QPushButton::clicked, dialog, &QDialog::reject);
    return confirmar;
}

PayerRequestDialog::PayerRequestDialog(Session& session, std::vector<PagadorEscolhido> pagadores, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , pagadores_(std::move(pagadores))
{
    setObjectName(QStringLiteral("frmRecibEntidade"));
    setWindowTitle(session.text(txt::PedidoDeCondomino));
    auto* frame = new QGroupBox(this);
    auto* attention = new QLabel(session.text(txt::AtencaoOReciboTemDeSer), frame);
    list_ = new QComboBox(frame);
    list_->setObjectName(QStringLiteral("cmbEntidade"));
    list_->setMinimumContentsLength(40);
    for (const PagadorEscolhido& p : pagadores_)
        list_->addItem(p.texto(session.languageOffset));
    // Starting with no row chosen means a bare "Confirmar" warns instead of silently taking the
    // first payer.
    list_->setCurrentIndex(-1);
    lumiro::ui::clearsChoiceOnKeys(list_, {Qt::Key_Backspace, Qt::Key_Delete});
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(attention);
    inner->addWidget(new QLabel(session.text(txt::Condomino), frame));
    inner->addWidget(list_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    connect(addConfirmarSair(this, layout, session), &QPushButton::clicked, this, &PayerRequestDialog::confirmar);
}

void PayerRequestDialog::confirmar()
{
    const int index = list_->currentIndex();
    // This refuses -1 (nothing chosen, or the choice cleared) and any index past the list, so
    // escolhido_ only ever names an entry of pagadores_.
    if (index < 0 || std::size_t(index) >= pagadores_.size()) {
        lumiro::ui::mostraMensagem(this, session_, txt::SeleccionarCondomino, MessageKind::Warning);
        list_->setFocus();
        return;
    }
    escolhido_ = std::size_t(index);
    accept();
}

} // namespace lumiro::receivables::ui
