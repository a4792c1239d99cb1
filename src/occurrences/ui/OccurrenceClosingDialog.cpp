/*
 * A modal dialog that proposes the current date and time as the closing moment of an occurrence.
 * "Fechar" passes the record's boxes and the typed date and time to occurrences::closeOccurrence.
 * On a refusal it shows that message; otherwise it keeps the filled boxes in closed_ and accepts.
 * "Sair" rejects. The date box keeps the focus until it holds a valid date.
 */
#include "OccurrenceClosingDialog.h"

#include "core/Dates.h"
#include "core/Formats.h"
#include "core/TextIds.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/Leaving.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::occurrences::ui {

using lumiro::ui::MaskedBox;
using lumiro::ui::named;

OccurrenceClosingDialog::OccurrenceClosingDialog(Session& session, ClosingBoxes record, const QDateTime& now,
                                                 QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , record_(std::move(record))
{
    setObjectName(QStringLiteral("FrmFechaOcorrencia"));
    setWindowTitle(session.text(txt::FecharOcorrencia));
    setModal(true);
    data_ = named(new MaskedBox(formats::kDateMask, this), QStringLiteral("mskDataComunicacao"));
    hora_ = named(new MaskedBox(QStringLiteral("##:##"), this), QStringLiteral("mskHoraComunicacao"));
    data_->setMaskedText(formats::dataMascara(now.date()));
    hora_->setMaskedText(now.time().toString(QStringLiteral("HH:mm")));
    fechar_ = named(new QPushButton(session.text(txt::Fechar), this), QStringLiteral("btnFechar"));
    sair_ = named(new QPushButton(session.text(txt::Sair), this), QStringLiteral("btnSair"));
    // With auto-default off, neither button becomes the dialog's default when it takes the focus,
    // so Enter in a box presses neither of them.
    fechar_->setAutoDefault(false);
    sair_->setAutoDefault(false);
    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(session.text(txt::Data).trimmed(), this), 0, 0);
    boxes->addWidget(new QLabel(session.text(txt::Hora), this), 0, 1);
    boxes->addWidget(data_, 1, 0);
    boxes->addWidget(hora_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(fechar_);
    buttons->addWidget(sair_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(buttons);

    // A date box left with no date keeps the focus.
    lumiro::ui::onLeave(data_, [this] {
        const Reading<QDate> d = dates::readBox(data_->maskedText());
        // The box is refused unless its text reads as a date and that date is a real calendar day.
        if (d && d.value().isValid())
            return true;
        lumiro::ui::mostraMensagem(this, session_, txt::PorFavorInsiraUmaDataValida_11757, MessageKind::Information);
        return false;
    });
    connect(fechar_, &QPushButton::clicked, this, &OccurrenceClosingDialog::closeOccurrence);
    connect(sair_, &QPushButton::clicked, this, &QDialog::reject);
}

void OccurrenceClosingDialog::closeOccurrence()
{
    const Closing c = occurrences::closeOccurrence(record_, data_->maskedText(), hora_->maskedText());
    // A non-zero text id is the refusal. The dialog stays open with record_ unchanged, so the user
    // can correct and press again.
    if (c.refusalText != 0) {
        lumiro::ui::mostraMensagem(this, session_, c.refusalText, c.kind);
        return;
    }
    // closed_ is set only here, so after "Sair" closed() still gives default-built boxes.
    closed_ = c.boxes;
    accept();
}

} // namespace lumiro::occurrences::ui
