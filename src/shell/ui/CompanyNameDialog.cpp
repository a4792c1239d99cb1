/*
 * Shows one name box and, on save, stores the typed name through CompanyData::setName inside
 * runAction. An empty refusal text accepts the dialog. Any other text is shown as a warning, and
 * the dialog stays open with the focus back in the box so the name can be corrected.
 */
#include "CompanyNameDialog.h"

#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/InputFilters.h"
#include "core/ui/MessageBox.h"
#include "shell/CompanyData.h"
#include "shell/ui/SaveDialog.h"

#include <QLineEdit>

namespace lumiro::shell::ui {

CompanyNameDialog::CompanyNameDialog(Session& session, QWidget* parent)
    : QDialog(parent)
    , session_(session)
{
    setObjectName(QStringLiteral("frmNomeEmpresa"));
    setWindowTitle(session.text(txt::EmpresaAdministradora));

    nome_ = new QLineEdit(this);
    nome_->setObjectName(QStringLiteral("txtNome"));
    nome_->setMaxLength(100);
    lumiro::ui::filtraTexto(nome_);
    // The lambda routes the save action laid out by layOutSaveDialog to this dialog's save.
    layOutSaveDialog(this, session, txt::PrimeiraUtilizacaoIndiqueONomeDa, {{txt::Nome, nome_}}, [this] { save(); });
    resize(480, sizeHint().height());
}

void CompanyNameDialog::save()
{
    QString refusal;
    // The refusal text is only looked at when runAction reports that the action completed;
    // otherwise save returns without accepting.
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
