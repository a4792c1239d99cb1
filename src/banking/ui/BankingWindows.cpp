#include "BankingWindows.h"

#include "banking/Choices.h"
#include "banking/ui/AccountListWindow.h"
#include "banking/ui/AccountWindow.h"
#include "banking/ui/MovementsWindow.h"
#include "banking/ui/TransferWindow.h"

namespace lumiro::banking::ui {

void registerWindows(lumiro::ui::WindowRegistry& registry)
{
    using lumiro::ui::WindowRequest;
    registry.add(windows::Contas, [](const WindowRequest& r) -> QWidget* {
        const QString condominio =
            r.mode == windows::Associar ? r.arguments.value(QStringLiteral("condominio")).toString() : QString();
        return new AccountListWindow(*r.session, r.rights, condominio, r.parent);
    });
    registry.add(windows::Conta, [](const WindowRequest& r) -> QWidget* {
        const QString condominio = r.arguments.value(QStringLiteral("condominio")).toString().trimmed();
        QStringList keys;
        for (const KeyedChoice& c : Choices::contasDoCondominio(r.session->db(), condominio))
            keys << QString::number(c.key);
        const records::Mode mode = records::modeFromName(r.mode);
        if (mode == records::Mode::Insert)
            return nullptr; // accounts are created in the account list
        return new AccountWindow(*r.session, mode,
                                 {keys, r.arguments.value(QStringLiteral("conta")).toString(), condominio}, r.parent);
    });
    registry.add(windows::Movimentos, [](const WindowRequest& r) -> QWidget* {
        return new MovementsWindow(*r.session, r.rights, r.parent);
    });
    registry.add(windows::Transferencia, [&registry](const WindowRequest& r) -> QWidget* {
        return new TransferWindow(*r.session, &registry, r.parent);
    });
}

} // namespace lumiro::banking::ui
