/*
 * Copies an active condominium to a new code and name. The two combo boxes list the same active
 * condominiums in the same order, so one index selects the matching pair, and choose keeps both in
 * step and proposes the new name. copiar runs copyCondominium under the notice; its stage callback
 * shows each stage's text and advances the bar by one. After a done copy, the new record opens
 * through the registry with the user's rights; otherwise the focus goes to the box the outcome
 * points at.
 */
#include "CopyWindow.h"

#include "core/EstadoCondominio.h"
#include "core/Rights.h"
#include "core/WindowArguments.h"
#include "core/TextIds.h"
#include "core/ui/InputFilters.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

namespace lumiro::maintenance::ui {

namespace {
namespace FILE_LOCAL {

const QString kLocation = QStringLiteral("frmCopia");
// The copy's stages, in order, for its progress.
constexpr int kStages = 8;

} // namespace FILE_LOCAL
} // namespace

CopyWindow::CopyWindow(Session& session, lumiro::ui::WindowRegistry* registry, QWidget* parent)
    : WorkWindow(session,
                 {.objectName = QStringLiteral("frmCopia"),
                  .captionText = txt::CopiaDeCondominio,
                  .commands = {{txt::Copiar, QStringLiteral("btnCopy")}},
                  .shape = Shape::Buttons,
                  .exitButton = true,
                  .location = FILE_LOCAL::kLocation},
                 parent),
      registry_(registry)
{
    addRow(label(txt::Condominio, QStringLiteral("Labels2")));
    codigo_ = new QComboBox(this);
    codigo_->setObjectName(QStringLiteral("cmbCodigo"));
    nome_ = new QComboBox(this);
    nome_->setObjectName(QStringLiteral("cbNomeCondominio"));
    nome_->setMinimumWidth(320);
    novoCodigo_ = new QLineEdit(this);
    novoCodigo_->setObjectName(QStringLiteral("txtCodigo"));
    // The new code is limited to four characters.
    novoCodigo_->setMaxLength(4);
    lumiro::ui::filtraCodigo(novoCodigo_, session.languageOffset);
    novoNome_ = new QLineEdit(this);
    novoNome_->setObjectName(QStringLiteral("txtNomeCondominio"));
    lumiro::ui::filtraTexto(novoNome_);

    auto* grid = new QGridLayout;
    grid->addWidget(label(txt::Codigo_10403, QStringLiteral("Labels0")), 0, 1);
    grid->addWidget(label(txt::Nome, QStringLiteral("Labels1")), 0, 2);
    grid->addWidget(label(txt::Existente, QStringLiteral("Labels3")), 1, 0);
    grid->addWidget(codigo_, 1, 1);
    grid->addWidget(nome_, 1, 2);
    grid->addWidget(label(txt::Novo, QStringLiteral("lblCodigo")), 2, 0);
    grid->addWidget(novoCodigo_, 2, 1);
    grid->addWidget(novoNome_, 2, 2);
    grid->setColumnStretch(2, 1);
    auto* boxes = new QHBoxLayout;
    boxes->addLayout(grid);
    addRow(boxes);

    mensagem_ = new QLabel(this);
    mensagem_->setObjectName(QStringLiteral("LabelMessage"));
    addRow(mensagem_);
    progresso_ = new QProgressBar(this);
    progresso_->setObjectName(QStringLiteral("ProgressBar1"));
    // One step is added per stage callback, so eight callbacks fill the bar from 0 to its maximum.
    progresso_->setRange(0, FILE_LOCAL::kStages);
    progresso_->setVisible(false);
    addRow(progresso_);

    // Adding code and name together keeps item i of both boxes on the same condominium, which
    // choose relies on.
    for (const estados::ActiveCondominium& c : estados::activeCondominiums(*session.database)) {
        codigo_->addItem(c.codigo);
        nome_->addItem(c.nome);
    }
    connect(codigo_, &QComboBox::activated, this, [this](int index) { choose(index); });
    connect(nome_, &QComboBox::activated, this, [this](int index) { choose(index); });
    // With no active condominium, nothing is chosen and the new name stays empty.
    if (codigo_->count() > 0)
        choose(0);
    onCommand(0, [this] { copiar(); });
}

void CopyWindow::choose(int index)
{
    codigo_->setCurrentIndex(index);
    nome_->setCurrentIndex(index);
    novoNome_->setText(proposedCopyName(nome_->itemText(index)));
}

void CopyWindow::copiar()
{
    const QString source = codigo_->currentText();
    progresso_->setValue(0);
    progresso_->setVisible(true);
    // stage counts callbacks from 0, so the first stage shows 1; repaint draws the label and the
    // bar immediately rather than waiting for a later paint event.
    int stage = 0;
    const std::optional<CopyOutcome> outcome =
        perform<CopyOutcome>(lumiro::ui::WorkProgress::Kind::Notice, [&](lumiro::ui::WorkProgress&) {
            return copyCondominium(session_, source, novoCodigo_->text(), novoNome_->text(), [&](int text) {
                // The stages_ hook is called before the label and the bar move.
                if (stages_)
                    stages_(text);
                mensagem_->setText(session_.text(text));
                progresso_->setValue(++stage);
                mensagem_->repaint();
                progresso_->repaint();
            });
        });
    // The label and the bar are reset whether the copy succeeded, failed or gave no outcome.
    mensagem_->clear();
    progresso_->setVisible(false);
    if (!outcome)
        return;
    tell(outcome->message(session_), outcome->kind);
    // A done copy opens the new record; otherwise, unless the outcome is the general application
    // error, the focus goes to the name box when the outcome points at it, and to the new code box
    // for any other box.
    if (outcome->done)
        openRecord(outcome->code);
    else if (outcome->text != txt::OcorreuUmErroNaAplicacao_11589)
        (outcome->box == CopyOutcome::Box::Name ? novoNome_ : novoCodigo_)->setFocus();
}

void CopyWindow::openRecord(const QString& code)
{
    // Without a registry, or with the condominium window unregistered, the copy is only told.
    if (!registry_ || !registry_->has(windows::Condominio::name()))
        return;
    const rights::Decision decision = rights::abreFormPermissoes(session_, QStringLiteral("Condominio"));
    // Warnings are told even when the decision refuses the opening.
    for (const QString& warning : decision.warnings)
        tell(warning, MessageKind::Warning);
    if (!decision.allowed)
        return;
    lumiro::ui::WindowRequest request;
    request.session = &session_;
    request.parent = this;
    request.rights = decision.row;
    // Alter mode needs a rights row that has Alterar; with no row, the record opens for
    // consultation.
    const bool alter = decision.row && rights::has(*decision.row, rights::Right::Alterar);
    request.mode = records::modeName(alter ? records::Mode::Alter : records::Mode::Consult);
    request.arguments = windows::Condominio{code};
    registry_->openModal(windows::Condominio::name(), request);
}

} // namespace lumiro::maintenance::ui
