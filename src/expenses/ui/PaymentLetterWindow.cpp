/*
 * Asks for the place and date of a payment's letter and cheque, then previews each report that was
 * requested. The constructor presets the place from the setup row when that row says to print it,
 * and the date from the request. Leaving the date box rejects text that cannot be read. imprimir
 * checks both boxes again before showing the letter, the cheque, or both. The registration either
 * takes a PedidoCarta from the request as it is, or builds one from a single saved expense's
 * stored payment.
 */
#include "PaymentLetterWindow.h"

#include "core/Formats.h"
#include "expenses/ui/ExpenseWindows.h"

#include "banking/FormaPagamento.h"
#include "core/Dates.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/Leaving.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/ScreenFit.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/Relatorios.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lumiro::expenses::ui {

using lumiro::ui::named;

namespace {
namespace FILE_LOCAL {
// Location code passed to runAction with each database and report step in this file.
const QString kLocation = QStringLiteral("9121");
} // namespace FILE_LOCAL
} // namespace

PaymentLetterWindow::PaymentLetterWindow(Session& session, PedidoCarta pedido, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , pedido_(std::move(pedido))
{
    setObjectName(windows::ImpCartas);
    setWindowTitle(session.text(txt::ImprimirCartaEChequeDePagamento));
    local_ = named(new QLineEdit(this), QStringLiteral("TxLocal"));
    data_ = named(new lumiro::ui::MaskedBox(formats::kDateMask, this), QStringLiteral("mkbDtCarta"));
    imprimir_ = named(new QPushButton(session.text(txt::Imprimir), this), QStringLiteral("btnImprimir"));
    sair_ = named(new QPushButton(session.text(txt::Sair), this), QStringLiteral("btnSair"));
    // Neither button is auto-default, and no default button is set.
    imprimir_->setAutoDefault(false);
    sair_->setAutoDefault(false);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(session.text(txt::Local), this), 0, 0);
    grid->addWidget(local_, 0, 1);
    grid->addWidget(new QLabel(session.text(txt::Data), this), 1, 0);
    grid->addWidget(data_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(imprimir_);
    buttons->addWidget(sair_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Its few boxes make it narrow: wide enough for its whole title.
    setMinimumWidth(lumiro::ui::titleWidth(windowTitle()));

    // The place is filled only when the setup row's imprime flag is on. Otherwise the box starts
    // empty and must be typed before printing.
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [this] {
        const SetupRow setup = SetupRow::read(session_.db());
        if (setup.imprime())
            local_->setText(setup.local());
    });
    // The date box starts with the request's date, formatted for the mask.
    data_->setMaskedText(dates::format(pedido_.data));
    connect(imprimir_, &QPushButton::clicked, this, &PaymentLetterWindow::imprimir);
    // Sair closes the dialog with accept. Printing never closes it.
    connect(sair_, &QPushButton::clicked, this, &QDialog::accept);
    // The date box's leave check is dataDeixada; a false return refuses the leave.
    lumiro::ui::onLeave(data_, [this] { return dataDeixada(); });
}

bool PaymentLetterWindow::dataDeixada()
{
    // Leaving the box only requires readBox to succeed. A failed read shows the invalid-date
    // warning and empties the box.
    if (dates::readBox(data_->maskedText()))
        return true;
    lumiro::ui::mostraMensagem(this, session_, txt::DataInvalida, MessageKind::Warning);
    data_->setMaskedText(QString());
    return false;
}

void PaymentLetterWindow::imprimir()
{
    // A place that is blank after trimming counts as missing. The reports receive the untrimmed
    // text.
    if (local_->text().trimmed().isEmpty()) {
        lumiro::ui::mostraMensagem(this, session_, txt::InsiraOLocal, MessageKind::Warning);
        local_->setFocus();
        return;
    }
    // Checked again at print time, because the box may never have been left. Both a failed read
    // and a read giving an invalid QDate are refused, and focus returns to the emptied box.
    const Reading<QDate> data = dates::readBox(data_->maskedText());
    if (!data || !data.value().isValid()) {
        lumiro::ui::mostraMensagem(this, session_, txt::DataInvalida, MessageKind::Warning);
        data_->setMaskedText(QString());
        data_->setFocus();
        return;
    }
    const QString local = local_->text();
    // Both reports run in one runAction. The letter comes first when asked for, captioned "Carta
    // de pagamento" for a payment run's lot and "Carta" otherwise. The cheque follows when asked
    // for.
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
        using lumiro::ui::report::ReportTitles;
        if (pedido_.carta)
            lumiro::ui::report::showReport(
                this, session_, kCartaPagamento, opcoesCarta(pedido_, local, data.value()),
                ReportTitles::captioned(session_.text(pedido_.lote ? txt::CartaDePagamento : txt::Carta)));
        if (pedido_.cheque)
            lumiro::ui::report::showReport(this, session_, kChequePagamento, opcoesCheque(pedido_, local, data.value()),
                                           ReportTitles::captioned(session_.text(txt::ChequeDePagamento)));
    });
}

void registerPaymentLetterWindow(lumiro::ui::WindowRegistry& registry)
{
    // A PedidoCarta argument comes from a payment run and is used as it is. Any other argument is
    // read as an ImpCartas naming one expense.
    registry.add(windows::ImpCartas, [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        PedidoCarta pedido;
        if (const auto* carta = std::any_cast<PedidoCarta>(&r.arguments)) {
            pedido = *carta;
        } else {
            // One expense saved as paid: its payment as stored, with the
            // letter and the cheque as they were asked for (a cheque only for
            // a payment by cheque).
            const ImpCartas despesa = r.argumentsAs<ImpCartas>();
            std::optional<PedidoCarta> lido;
            // Reads the expense's stored payment under runAction. If lido stays empty, the factory
            // returns nullptr and no window opens.
            lumiro::ui::runAction(r.parent, *r.session, FILE_LOCAL::kLocation, [&] {
                lido = pedidoDaDespesa(r.session->db(), despesa.codDespesa, despesa.carta, despesa.cheque);
            });
            if (!lido)
                return nullptr;
            pedido = *lido;
            // The cheque request survives only for a payment by cheque. For example, a cheque
            // asked for on a payment of any other form becomes false, while the letter stays as
            // asked.
            pedido.cheque = pedido.cheque && pedido.formaPagamento == banking::forma::Cheque;
        }
        return new PaymentLetterWindow(*r.session, std::move(pedido), r.parent);
    });
}

} // namespace lumiro::expenses::ui
