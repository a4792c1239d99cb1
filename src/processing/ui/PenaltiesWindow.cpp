/*
 * Builds the window where a penalty calculation starts: a condominium scope that is either one
 * condominium or a marked batch, a calculation date box, and one command. The date box keeps the
 * window's "dataPenalizacao" property equal to dataCalculo on every text change, so other windows
 * can read the date while this one stays open. calcularValores checks the date, then the scope,
 * builds a PenaltyContext and runs a PenaltyTableWindow modally inside perform.
 */
#include "PenaltiesWindow.h"

#include "core/Formats.h"
#include "processing/ui/PenaltyTableWindow.h"

#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/Validators.h"
#include "core/ui/MaskedBox.h"

#include <QComboBox>
#include <QLineEdit>

namespace lumiro::processing::ui {

using lumiro::ui::WorkProgress;

PenaltiesWindow::PenaltiesWindow(Session& session, QWidget* parent, const QDate& today)
    : WorkWindow(session,
                 {.objectName = QStringLiteral("frmPenalizacoes"),
                  .captionText = txt::Penalizacoes,
                  .commands = {{txt::CalcularValores, QStringLiteral("CalcularValores")}},
                  .centred = true,
                  .fitsContents = true},
                 parent)
{
    // The condominium is checked by Enter and by the button.
    scope_ = addScope({.captionText = txt::Processamento,
                       .boxLabel = false,
                       .box = {.checkedWhenLeft = false},
                       .codeWidth = 600 / 15,
                       .nameWidth = 4000 / 15,
                       .markWidth = 500 / 15,
                       .batchEmptiedOnIndividual = true});
    QComboBox* combo = scope_->box()->combo();
    // Starts on the first condominium when the list has any, and with no selection (-1) when it is
    // empty.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    data_ = new lumiro::ui::MaskedBox(formats::kDateMask, this);
    data_->setObjectName(QStringLiteral("mkbData"));
    row({label(txt::Data, QStringLiteral("Label2")), data_});

    onCommand(0, [this] { calcularValores(); });
    // Enter on the combo runs the box's own check instead of only moving on.
    onEnter(combo, [this] { scope_->box()->check(); });
    connect(scope_, &lumiro::ui::CondominiumScope::modeChosen, this, [this] { adjustSize(); });
    // An empty date may be left; the button refuses it.
    onLeave(data_, [this] {
        // An empty mask or a date that can be read is accepted; anything else shows a warning and
        // answers false.
        const QString text = data_->maskedText();
        if (validators::dataVazia(text) || dates::readBox(text))
            return true;
        warn(txt::DataInvalida);
        return false;
    });
    // An unreadable or partly typed date stores an invalid QDate, because dataCalculo returns
    // QDate() when readBox fails.
    connect(data_, &QLineEdit::textChanged, this, [this] { setProperty("dataPenalizacao", dataCalculo()); });
    // Runs after the textChanged connection above, so a textChanged that this call emits also
    // fills "dataPenalizacao".
    data_->setMaskedText(dates::format(today.isValid() ? today : QDate::currentDate()));
}

QDate PenaltiesWindow::dataCalculo() const
{
    const auto read = dates::readBox(data_->maskedText());
    return read ? read.value() : QDate();
}

void PenaltiesWindow::calcularValores()
{
    const QString text = data_->maskedText();
    const auto data = dates::readBox(text);
    // An empty box, or a read that gives an invalid date, gets the "required" message. Checking
    // this before `!data` keeps an empty box from getting the "invalid date" message.
    if (validators::dataVazia(text) || (data && !data.value().isValid()))
        return refuse(txt::DataEDePreenchimentoObrigatorio, data_);
    if (!data)
        return refuse(txt::DataInvalida, data_);
    PenaltyContext context;
    context.data = data.value();
    if (scope_->individual()) {
        if (scope_->box()->text().trimmed().isEmpty())
            return refuse(txt::InsiraOCondominioACalcularPenalizacoes, nullptr);
        // A failed check ends the command with no further message here.
        if (!scope_->box()->check())
            return;
        context.origem = PenaltyOrigin::Individual;
        context.condominios << scope_->box()->code();
    } else {
        context.origem = PenaltyOrigin::Lote;
        // The batch sends every code marked in the list. No empty-list check is done at this
        // point.
        context.condominios = markedCodes(scope_->batch());
    }
    // The window stays covered while the table computes and is open.
    perform<bool>(WorkProgress::Kind::Notice, [&](WorkProgress& progress) {
        progress.working();
        // The table gets this window as its opener, with openerBlocked left false, so closing the
        // table does not change this window's enabled state.
        PenaltyTableWindow table(session_, context, this);
        table.setWindowModality(Qt::ApplicationModal);
        // exec blocks until the table closes. The returned true only satisfies perform<bool>.
        table.exec();
        return true;
    });
}

} // namespace lumiro::processing::ui
