// The miscellaneous window's page "Fracções em contencioso".
#include "listings/ui/MiscellaneousWindowPages.h"

#include "listings/Litigation.h"
#include "listings/ui/ListingRunner.h"

#include "core/TextIds.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/CondominiumBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>

namespace lumiro::listings::ui {

LitigationPage::LitigationPage(MiscellaneousWindow& window) : MiscellaneousPage(window, MiscellaneousWindow::Contencioso)
{
    condominio_ = condominiumBox(QStringLiteral("cmbCondominio3"), {});
    gestor_ = userList(QStringLiteral("cmbGestor3"), false);
    estado_ = plainList(QStringLiteral("cmbEstCont"));
    // The states are loaded as names only; print() sends the chosen name.
    for (const QString& nome : litigationStateNames(session_.db()))
        estado_->addItem(nome);
    // Backspace and Delete clear the chosen state.
    lumiro::ui::clearsChoiceOnKeys(estado_, {Qt::Key_Backspace, Qt::Key_Delete});
    inicio_ = tickedDate(QStringLiteral("DtInicioContencioso"), false);
    fim_ = tickedDate(QStringLiteral("DtFimContencioso"), false);

    row({label(txt::Condominio, QStringLiteral("Labels8")), condominio_->combo()});
    row({label(txt::Gestor_11073, QStringLiteral("Labels9")), gestor_});
    row({label(txt::Estado, QStringLiteral("Labels10")), estado_});
    row({label(txt::DesdeODia, QStringLiteral("Labels11")), inicio_.tick, inicio_.date,
         label(txt::AteAoDia, QStringLiteral("Labels12")), fim_.tick, fim_.date});
    endRows();

    // Enter moves from condominium to manager to state, and Enter in the state runs the page's
    // listing as "Imprimir" does.
    chain(condominio_->combo(), gestor_);
    chain(gestor_, estado_);
    onEnter(estado_, [this] { runPage(); });
    reset();
}

void LitigationPage::reset()
{
    condominio_->clear();
    gestor_->setCurrentIndex(-1);
    estado_->setCurrentIndex(-1);
    // Only the ticks are undone; the dates keep their last values while unticked.
    inicio_.tick->setChecked(false);
    fim_.tick->setChecked(false);
}

void LitigationPage::clear()
{
    reset();
    condominio_->combo()->setFocus();
}

bool LitigationPage::datesInOrder()
{
    // An open end on either side (an unticked date) is left to datesInverted to judge.
    if (!datesInverted(inicio_.value(), fim_.value()))
        return true;
    warn(txt::DataInvalidaADataFinalNao);
    fim_.tick->setChecked(false);
    return false;
}

void LitigationPage::print()
{
    // Inverted dates stop "Imprimir" before any request is built or any listing is run.
    if (!datesInOrder())
        return;
    LitigationRequest request;
    request.condominio = condominio_->text();
    request.gestor = gestor_->currentIndex() >= 0 ? gestor_->currentText() : QString();
    // With no state chosen an empty string is sent.
    request.estado = estado_->currentIndex() >= 0 ? estado_->currentText() : QString();
    request.period.start = inicio_.value();
    request.period.end = fim_.value();
    runListing(
        &window_, session_,
        [request](db::Database& db, const ListingContext& context) {
            return listings::listaFraccoesContencioso(db, request, context);
        },
        [this](int field) {
            switch (LitigationField(field)) {
            case LitigationField::Condominio: condominio_->combo()->setFocus(); break;
            case LitigationField::Gestor: gestor_->setFocus(); break;
            case LitigationField::Estado: estado_->setFocus(); break;
            // When the listing names the end date, the end is unticked rather than given the
            // focus.
            case LitigationField::Fim: fim_.tick->setChecked(false); break;
            case LitigationField::None: break;
            }
        });
}

} // namespace lumiro::listings::ui
