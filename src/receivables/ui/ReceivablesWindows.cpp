/*
 * Registers each receivables window under its name in the window registry, with a factory that
 * builds the widget from the request's session, parent, mode, rights or typed arguments. Some
 * factories capture the registry by reference and pass it to the windows they build, so those
 * windows can open further windows through it. The registry must therefore outlive every window
 * built this way. The print dialog and the irregularities window are not given the registry.
 */
#include "ReceivablesWindows.h"

#include "receivables/CreditRegister.h"
#include "receivables/ReceiptRegister.h"
#include "receivables/ReceivingSelection.h"
#include "receivables/ui/DocumentPrintDialog.h"
#include "receivables/ui/IrregularitiesWindow.h"
#include "receivables/ui/NoticeLedgerWindow.h"
#include "receivables/ui/NoticeRecordWindow.h"
#include "receivables/ui/ReceiptRecordWindow.h"
#include "receivables/ui/CreditRecordWindow.h"
#include "receivables/ui/DocumentRegisterWindow.h"
#include "receivables/ui/ReceivingWindow.h"

namespace lumiro::receivables::ui {

void registerWindows(lumiro::ui::WindowRegistry& registry)
{
    using lumiro::ui::WindowRequest;
    // The request's mode text goes through modoDoPedido. A mode it does not recognise gives no
    // window (nullptr), so the receiving window opens only in a recognised mode.
    registry.add(QStringLiteral("frmRecebimentos"), [&registry](const WindowRequest& r) -> QWidget* {
        const std::optional<ModoRecebimento> modo = modoDoPedido(r.mode);
        if (!modo)
            return nullptr;
        return new ReceivingWindow(*r.session, &registry, *modo, r.parent);
    });
    registry.add(QStringLiteral("frmAvisos"), [&registry](const WindowRequest& r) -> QWidget* {
        return new NoticeLedgerWindow(*r.session, &registry, r.rights, r.parent);
    });
    // records::modeFromName turns the request's mode text into the record mode. The notice record
    // then takes its whole windows::Aviso argument set from the request.
    registry.add(windows::Aviso::name(), [&registry](const WindowRequest& r) -> QWidget* {
        return new NoticeRecordWindow(*r.session, &registry, records::modeFromName(r.mode), r.argumentsAs<windows::Aviso>(),
                                      r.parent);
    });
    // Receipts and credits share the register window class; only the setup handed to it differs.
    registry.add(QStringLiteral("frmRecibos"), [&registry](const WindowRequest& r) -> QWidget* {
        return new DocumentRegisterWindow(*r.session, &registry, r.rights, receiptRegisterSetup(), r.parent);
    });
    registry.add(QStringLiteral("frmCreditos"), [&registry](const WindowRequest& r) -> QWidget* {
        return new DocumentRegisterWindow(*r.session, &registry, r.rights, creditRegisterSetup(), r.parent);
    });
    registry.add(windows::Credito::name(), [&registry](const WindowRequest& r) -> QWidget* {
        // The credit record needs two keys from its arguments: the condominium and the credit
        // code.
        const windows::Credito args = r.argumentsAs<windows::Credito>();
        return new CreditRecordWindow(*r.session, &registry, records::modeFromName(r.mode), args.condominio,
                                      args.codCredito, r.parent);
    });
    // Only the receipt code is taken from the windows::Recibo arguments.
    registry.add(windows::Recibo::name(), [&registry](const WindowRequest& r) -> QWidget* {
        return new ReceiptRecordWindow(*r.session, &registry, records::modeFromName(r.mode),
                                       r.argumentsAs<windows::Recibo>().codRecibo, r.parent);
    });
    // No registry is captured: the dialog is built from the session and its windows::ImpDoc
    // arguments alone.
    registry.add(windows::ImpDoc::name(), [](const WindowRequest& r) -> QWidget* {
        return new DocumentPrintDialog(*r.session, r.argumentsAs<windows::ImpDoc>(), r.parent);
    });
    registry.add(QStringLiteral("frmRecibContenc"), [](const WindowRequest& r) -> QWidget* {
        return new IrregularitiesWindow(*r.session, r.parent);
    });
}

} // namespace lumiro::receivables::ui
