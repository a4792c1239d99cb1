/*
 * Shows a modal list of entries the caller supplies and records which position the user confirms.
 * The list starts with no entry selected, so confirming without a pick warns and keeps the window
 * open, while a pick stores its index and accepts. The title and prompt depend on the kind, and
 * the caller reads escolhido() after the dialog closes to map the index back to its own rows.
 */
#include "ChequePayerChooser.h"

#include "receivables/ui/PayerRequestDialog.h"

#include "core/TextIds.h"
#include "core/ui/MessageBox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::receivables::ui {

ChequePayerChooser::ChequePayerChooser(Session& session, Kind kind, const QStringList& entries, QWidget* parent)
    : QDialog(parent)
    , session_(session)
{
    setObjectName(QStringLiteral("frmEscolheEntidade"));
    // Kind::Pagadores takes the payer title and prompt; any other kind takes the condominium ones,
    // and only that prompt is drawn in green.
    const bool pagadores = kind == Kind::Pagadores;
    setWindowTitle(session.text(pagadores ? txt::EscolhaOCondomino : txt::EscolhaOCondominio));
    auto* label = new QLabel(session.text(pagadores ? txt::AContaEstaAssociadaAMais : txt::OCondominoEstaAssociadoAMais), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);
    if (!pagadores) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, QColor(0, 255, 0));
        label->setPalette(p);
    }
    list_ = new QComboBox(this);
    list_->setObjectName(QStringLiteral("cmbEntidade"));
    list_->setMinimumContentsLength(40);
    list_->addItems(entries);
    // Index -1 leaves nothing preselected, so confirmar refuses until the user picks an entry.
    list_->setCurrentIndex(-1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(list_);
    // The button addConfirmarSair returns is wired to confirmar.
    connect(addConfirmarSair(this, layout, session), &QPushButton::clicked, this, &ChequePayerChooser::confirmar);
}

void ChequePayerChooser::confirmar()
{
    const int index = list_->currentIndex();
    if (index < 0) {
        lumiro::ui::mostraMensagem(this, session_, txt::RegistoInvalidoPorFavorEscolhaUm, MessageKind::Warning);
        list_->setFocus();
        return;
    }
    // The position in `entries`, not the text, is what the caller gets back.
    escolhido_ = index;
    accept();
}

} // namespace lumiro::receivables::ui
