/*
 * Registers each bank window under its name, with a factory that builds the widget from a window
 * request: the request supplies the session, rights, mode, typed arguments and parent. A factory
 * may refuse by returning null. The direct-debit factories first check the alter right through
 * allowed(), showing any refusal. The two authorisation windows are also deleted and dropped when
 * their load fails.
 */
#include "BankingWindows.h"

#include "banking/AuthorisationCreation.h"
#include "banking/Choices.h"
#include "banking/PayerAuthorisations.h"
#include "banking/ui/AuthorisationCreationWindow.h"
#include "banking/ui/PayerAuthorisationsWindow.h"
#include "banking/ui/PostingWindow.h"
#include "banking/ui/ReconciliationWindow.h"
#include "banking/ui/ReportWindows.h"
#include "core/WindowArguments.h"
#include "core/TextIds.h"
#include "core/ui/MessageBox.h"
#include "banking/ui/AccountListWindow.h"
#include "banking/ui/AccountWindow.h"
#include "banking/ui/MovementsWindow.h"
#include "banking/ui/TransferWindow.h"

namespace lumiro::banking::ui {

namespace {

// The right a direct-debit window needs; the refusal is shown.
bool allowed(const lumiro::ui::WindowRequest& r, const QString& key)
{
    // The alter right on `key` is required, with the given text as the refusal. Every warning the
    // decision carries is shown before the answer is returned, so a refused request has already
    // told the clerk why.
    const rights::Decision d = rights::requireRight(*r.session, key, rights::Right::Alterar,
                                                    txt::OUtilizadorNaoTemPermissaoPara_11555);
    for (const QString& warning : d.warnings)
        lumiro::ui::mostraMensagem(r.parent, warning, MessageKind::Warning, r.session->languageOffset);
    return d.allowed;
}

} // namespace

void registerWindows(lumiro::ui::WindowRegistry& registry)
{
    using lumiro::ui::WindowRequest;
    registry.add(windows::Contas, [](const WindowRequest& r) -> QWidget* {
        // Only the link-picker mode reads the Contas arguments. Opened from the menu, the list
        // gets an empty condominium.
        const QString condominio =
            r.mode == windows::Associar ? r.argumentsAs<lumiro::windows::Contas>().condominio : QString();
        return new AccountListWindow(*r.session, r.rights, condominio, r.parent);
    });
    registry.add(windows::Conta, [](const WindowRequest& r) -> QWidget* {
        const lumiro::windows::Conta conta = r.argumentsAs<lumiro::windows::Conta>();
        const QString condominio = conta.condominio.trimmed();
        // The browse keys are the codes of the condominium's accounts, converted to text, so the
        // record can step through them from the requested account.
        QStringList keys;
        for (const KeyedChoice& c : Choices::contasDoCondominio(r.session->db(), condominio))
            keys << QString::number(c.key);
        const records::Mode mode = records::modeFromName(r.mode);
        if (mode == records::Mode::Insert)
            return nullptr; // accounts are created in the account list
        return new AccountWindow(*r.session, mode,
                                 {keys, conta.conta, condominio}, r.parent);
    });
    registry.add(windows::Movimentos, [](const WindowRequest& r) -> QWidget* {
        return new MovementsWindow(*r.session, r.rights, r.parent);
    });
    registry.add(windows::Lancamentos, [](const WindowRequest& r) -> QWidget* {
        return new PostingWindow(*r.session, r.rights, r.parent);
    });
    registry.add(windows::Conferir, [](const WindowRequest& r) -> QWidget* {
        return new ReconciliationWindow(*r.session, r.rights, r.parent);
    });
    registry.add(windows::Extracto,
                 [](const WindowRequest& r) -> QWidget* { return new StatementWindow(*r.session, r.parent); });
    registry.add(windows::ListarContas,
                 [](const WindowRequest& r) -> QWidget* { return new AccountsListingDialog(*r.session, r.parent); });
    registry.add(windows::ADCsPagador, [](const WindowRequest& r) -> QWidget* {
        if (!allowed(r, PayerAuthorisations::rightsKey()))
            return nullptr;
        const auto payer = r.argumentsAs<lumiro::windows::AdcsPagador>();
        auto* w = new PayerAuthorisationsWindow(*r.session, payer.codPagador, payer.nome, r.parent);
        // When loading fails the window is never shown, so it is deleted here and the request
        // yields nothing. That includes a payer with no condominium, where carrega rejects the
        // dialog itself.
        if (!w->carrega()) {
            delete w;
            return nullptr;
        }
        return w;
    });
    registry.add(windows::CriacaoADCs, [](const WindowRequest& r) -> QWidget* {
        if (!allowed(r, AuthorisationCreation::rightsKey()))
            return nullptr;
        const auto creation = r.argumentsAs<lumiro::windows::CriacaoAdcs>();
        // A nonzero result of checkCredor is a text id; it is shown as a warning and no window
        // opens.
        const QString idCredor = creation.identificacaoCredor;
        // Every number is computed from the creditor identification.
        if (const int refusal = AuthorisationCreation::checkCredor(idCredor)) {
            lumiro::ui::mostraMensagem(r.parent, r.session->text(refusal), MessageKind::Warning,
                                       r.session->languageOffset);
            return nullptr;
        }
        auto* w = new AuthorisationCreationWindow(*r.session, creation.condominio, idCredor, r.parent);
        if (!w->carrega()) {
            delete w;
            return nullptr;
        }
        return w;
    });
    // The factory keeps a reference to the registry and passes it to the transfer window, so the
    // registry must outlive this registered lambda.
    registry.add(windows::Transferencia, [&registry](const WindowRequest& r) -> QWidget* {
        return new TransferWindow(*r.session, &registry, r.parent);
    });
}

} // namespace lumiro::banking::ui
