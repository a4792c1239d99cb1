/*
 * Builds the convocation dialog and, on Continuar, prints the convocations. The constructor reads
 * the settings row once and keeps two things: the settings' place, and the place proposed in the
 * box. choice() builds a ConvocationChoice from the checked kind, the place box and the date,
 * using placeEdited_ to pick between the proposed place, the settings' place and the typed text.
 * continuar() stores that answer, hides the dialog, prints through the parent window and accepts,
 * whatever happens in the print.
 */
#include "ConvocationDialog.h"

#include "correspondence/Convocations.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/ui/DateTimePicker.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/MessageBox.h"
#include "core/ui/report/PreparaRelatorio.h"
#include "core/ui/report/Relatorios.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumiro::correspondence::ui {

ConvocationDialog::ConvocationDialog(Session& session, const QString& condominium, std::int64_t codAssembleia,
                                     QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , condominium_(condominium.trimmed())
    , codAssembleia_(codAssembleia)
{
    using lumiro::ui::named;
    setObjectName(name());
    setWindowTitle(session.text(txt::Convocatoria));
    auto* kinds = named(new QGroupBox(session.text(txt::FormaDeEnvioDaConvocatoriaAos), this),
                        QStringLiteral("LabelMessage0"));
    auto* kl = new QVBoxLayout(kinds);
    const int captions[] = {txt::RegistadaComAvisoDeRecepcao, txt::EntregueEmMao, txt::Registada, txt::NaoImprimir};
    for (int i = 0; i < 4; ++i) {
        // The button's index becomes the delivery kind in choice(), so the captions must stay in
        // TipoEnvio's order.
        kinds_[std::size_t(i)] = named(new QRadioButton(session.text(captions[i]), kinds),
                                       QStringLiteral("optTipoEntrega%1").arg(i));
        kl->addWidget(kinds_[std::size_t(i)]);
    }
    // Checking by TipoEnvio::Registada relies on the same match between the enum and the captions'
    // order.
    kinds_[std::size_t(TipoEnvio::Registada)]->setChecked(true);
    local_ = lumiro::ui::textBox(this, QStringLiteral("txtLocal"), 0);
    data_ = named(new QDateEdit(QDate::currentDate(), this), QStringLiteral("DtCarta"));
    data_->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    data_->setCalendarPopup(true);
    lumiro::ui::readsTypedDates(data_);
    auto* ok = named(new QPushButton(session.text(txt::Continuar), this), QStringLiteral("btnOk"));
    auto* cancel = named(new QPushButton(session.text(txt::Cancelar), this), QStringLiteral("btnCancel"));
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    auto* form = new QFormLayout;
    form->addRow(session.text(txt::Local), local_);
    form->addRow(session.text(txt::Data).trimmed(), data_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kinds);
    layout->addLayout(form);
    layout->addLayout(buttons);

    lumiro::ui::runAction(this, session_, QStringLiteral("1402"), [this] {
        const SetupRow setup = SetupRow::read(session_.db());
        setupPlace_ = setup.local().trimmed();
        // When the settings do not print the place, the box starts empty, but setupPlace_ still
        // holds the place for choice() to fall back on.
        proposedPlace_ = setup.imprime() ? setupPlace_ : QString();
    });
    local_->setText(proposedPlace_);
    // textEdited fires only on user edits, so the setText call above does not mark the place as
    // edited.
    connect(local_, &QLineEdit::textEdited, this, [this] { placeEdited_ = true; });
    connect(ok, &QPushButton::clicked, this, &ConvocationDialog::continuar);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

ConvocationChoice ConvocationDialog::choice() const
{
    ConvocationChoice c;
    // The buttons share one group box and are therefore exclusive, so at most one of them sets
    // tipo.
    for (std::size_t i = 0; i < kinds_.size(); ++i)
        if (kinds_[i]->isChecked())
            c.tipo = int(i);
    // The place typed; one the user emptied is the settings' place.
    const QString typed = local_->text().trimmed();
    // Three cases: a box never edited gives proposedPlace_, even when that is empty. A box edited
    // to "Porto" gives "Porto". A box edited and then emptied gives setupPlace_, even when the
    // settings do not print the place.
    c.local = !placeEdited_ ? proposedPlace_ : typed.isEmpty() ? setupPlace_ : typed;
    c.data = data_->date();
    return c;
}

void ConvocationDialog::continuar()
{
    answer_ = choice();
    // The dialog is hidden before printing. Messages and the report then go to the parent widget,
    // or to this dialog when there is no parent.
    hide();
    print(*answer_);
    accept();
}

void ConvocationDialog::print(const ConvocationChoice& choice)
{
    QWidget* caller = parentWidget() ? parentWidget() : this;
    try {
        ConvocationOptions options{condominium_, codAssembleia_, choice.local, choice.data, choice.tipo, std::nullopt};
        Convocados found;
        {
            lumiro::ui::report::PreparaRelatorio preparation(session_, caller);
            // When the work tables do not open, the print returns quietly, and continuar() still
            // accepts with the answer set.
            if (!preparation.temporariaAberta())
                return;
            found = convocados(session_.db(), condominium_);
            stageConvocados(preparation.tabelas(), condominium_, codAssembleia_, found.convocados);
            options.convocados = stagedConvocados(preparation.tabelas());
            // The preparation is ended inside the block, before the report is shown.
            preparation.terminaRelatorio();
        }
        lumiro::ui::report::showReport(caller, session_, kConvocationReport, options);
        // The owners without a proxy are listed one per line after the report is shown.
        if (!found.semProcurador.isEmpty())
            lumiro::ui::mostraMensagem(caller,
                                       session_.text(txt::OsCondominosSeguintesTemUmProcurador) + QLatin1Char('\n')
                                           + found.semProcurador.join(QLatin1Char('\n')),
                                       MessageKind::Warning, session_.languageOffset);
    } catch (const std::exception& e) {
        // Reported with the error's own number as its location.
        const PendingError error = pendingError(e);
        lumiro::ui::trataErro(caller, session_, QString::number(error.number), error);
    }
}

} // namespace lumiro::correspondence::ui
