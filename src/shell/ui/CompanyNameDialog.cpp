#include "CompanyNameDialog.h"

#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/InputFilters.h"
#include "core/ui/MessageBox.h"
#include "shell/CompanyData.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::shell::ui {

CompanyNameDialog::CompanyNameDialog(Session& session, QWidget* parent)
    : QDialog(parent)
    , session_(session)
{
    setObjectName(QStringLiteral("frmNomeEmpresa"));
    setWindowTitle(session.text(txt::EmpresaAdministradora));

    auto* intro = new QLabel(session.text(txt::PrimeiraUtilizacaoIndiqueONomeDa), this);
    intro->setWordWrap(true);
    nome_ = new QLineEdit(this);
    nome_->setObjectName(QStringLiteral("txtNome"));
    nome_->setMaxLength(100);
    lumiro::ui::filtraTexto(nome_);
    auto* save = new QPushButton(session.text(txt::Gravar), this);
    save->setObjectName(QStringLiteral("btnGravar"));
    auto* exit = new QPushButton(session.text(txt::Sair), this);
    exit->setObjectName(QStringLiteral("btnSair"));
    save->setAutoDefault(false);
    exit->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(session.text(txt::Nome), nome_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(480, sizeHint().height());

    connect(save, &QPushButton::clicked, this, &CompanyNameDialog::save);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void CompanyNameDialog::save()
{
    QString refusal;
    if (!lumiro::ui::runAction(this, session_, QStringLiteral("GravarNomeEmpresa"), [&] {
            refusal = CompanyData::setName(session_.db(), nome_->text(), session_.languageOffset);
        }))
        return;
    if (refusal.isEmpty()) {
        accept();
        return;
    }
    lumiro::ui::mostraMensagem(this, refusal, MessageKind::Warning, session_.languageOffset);
    nome_->setFocus();
}

} // namespace lumiro::shell::ui
