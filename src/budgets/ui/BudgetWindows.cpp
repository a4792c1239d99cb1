/*
 * Registers, under each window name, a factory that builds a budget or insurance window from a
 * WindowRequest, reading that window's arguments from the request. The windows that work on the
 * budget shown first go through shownBudget, so each of them builds nothing when the request
 * carries no budget with a code. The factories whose windows open further windows capture the
 * registry by reference and hand it on to those windows. A factory that returns null opens no
 * window for that request.
 */
#include "BudgetWindows.h"

#include "budgets/BudgetRules.h"
#include "budgets/Exercise.h"
#include "budgets/FractionSplit.h"
#include "budgets/Insurers.h"
#include "budgets/ui/BudgetPrintWindow.h"
#include "budgets/ui/BudgetWindow.h"
#include "budgets/ui/CondominiumSheetsWindow.h"
#include "budgets/ui/FractionSplitWindow.h"
#include "budgets/ui/HeadingsListWindow.h"
#include "budgets/ui/LaunchWindow.h"
#include "budgets/ui/PolicyWindows.h"
#include "budgets/ui/UpdateWindows.h"
#include "budgets/ui/ReserveFundWindow.h"
#include "core/TextIds.h"
#include "core/WindowArguments.h"
#include "core/ui/LookupWindow.h"

namespace lumiro::budgets::ui {

namespace {

// The budget a window opened by the budget window works on; null when the
// request carries none.
BudgetContext* shownBudget(const lumiro::ui::WindowRequest& r)
{
    // The request's BudgetWindowRequest carries the budget window's context pointer, which may be
    // null.
    BudgetContext* context = r.argumentsAs<BudgetWindowRequest>().orcamento;
    // A context whose budget has code 0 counts as no budget, so a budget window showing nothing
    // hands its dependants null.
    return context && context->budget().codOrcamento != 0 ? context : nullptr;
}

// A zone's reserve fund over its fractions: only for a zone whose reserve
// fund holds an amount.
QWidget* zoneReserveWindow(const lumiro::ui::WindowRequest& r)
{
    BudgetContext* context = shownBudget(r);
    const BudgetWindowRequest zone = r.argumentsAs<BudgetWindowRequest>();
    // The zone cell's text is parsed as an amount; text that does not read as one gives an empty
    // optional.
    const std::optional<Money> value = kZoneCell.read(zone.valor);
    // The window is refused when there is no budget, when the cell is not an amount, or when the
    // reserve fund is a percentage of the budget, since only an amount can be split over
    // fractions.
    if (!context || !value || context->budget().reserveIsPercentage())
        return nullptr;
    Session& session = *r.session;
    // The split is read from the database for this condominium, budget and zone, starting from the
    // amount parsed above.
    FractionSplit split = FractionSplit::ofReserveFund(session.db(), context->budget().codCondominio,
                                                       context->budget().codOrcamento, zone.zona, *value);
    // The window gets both the parsed split and the cell's raw text, along with the zone's name.
    return new FractionSplitWindow(session, context, std::move(split), zone.nomeZona, zone.valor,
                                   session.text(txt::FR_10987), r.parent);
}

} // namespace

void registerWindows(lumiro::ui::WindowRegistry& registry)
{
    // The insurers' list is built by the shared lookup-list factory from the companhias()
    // description.
    registry.add(companhias().listName, lumiro::ui::lookupListFactory(companhias()));
    // The condominium record hands its code and the exercise it shows; a
    // record that hands none prints the stored exercise's sheets.
    registry.add(windows::ImpCondominio::name(), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        const windows::ImpCondominio sheets = r.argumentsAs<windows::ImpCondominio>();
        const QString code = sheets.condominio.trimmed();
        // An exercise given in the request is used as it stands, even 0. Only when the request has
        // none is the condominium's current exercise looked up, with 0 when it has none.
        int exercicio = sheets.exercicio.value_or(0);
        if (!sheets.exercicio)
            exercicio = currentExercise(r.session->db(), code).value_or(0);
        return new CondominiumSheetsWindow(*r.session, code, exercicio, r.parent);
    });
    // The budget window is always built; the windows it opens from its toolbar are found through
    // the registry captured here.
    registry.add(QStringLiteral("frmOrcamentos"), [&registry](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new BudgetWindow(*r.session, &registry, r.parent);
    });
    registry.add(QStringLiteral("frmOrcRubrica"), [&registry](const lumiro::ui::WindowRequest& r) -> QWidget* {
        BudgetContext* context = shownBudget(r);
        return context ? new HeadingsListWindow(*r.session, context, &registry, r.rights, r.parent) : nullptr;
    });
    registry.add(QStringLiteral("frmValorFR"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        BudgetContext* context = shownBudget(r);
        // A reserve fund held as a percentage has no amount to edit, so this window is refused for
        // it.
        return context && !context->budget().reserveIsPercentage() ? new ReserveFundWindow(*r.session, context, r.parent)
                                                                   : nullptr;
    });
    registry.add(QStringLiteral("frmOrcActValores"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        BudgetContext* context = shownBudget(r);
        return context ? new LaunchWindow(*r.session, context, r.parent) : nullptr;
    });
    registry.add(QStringLiteral("frmOrcFRFrac"), zoneReserveWindow);
    registry.add(QStringLiteral("frmListOrc"), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        BudgetContext* context = shownBudget(r);
        return context ? new BudgetPrintWindow(*r.session, context, r.parent) : nullptr;
    });

    // Insurance. From the condominium record the requests carry its code
    // and name.
    registry.add(QStringLiteral("frmSeguros"), [&registry](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new PolicyListWindow(*r.session, &registry, r.rights, r.parent);
    });
    registry.add(windows::Seguro::name(), [&registry](const lumiro::ui::WindowRequest& r) -> QWidget* {
        const records::Mode mode = records::modeFromName(r.mode);
        const windows::Seguro seguro = r.argumentsAs<windows::Seguro>();
        // The key is the policy code as text, or empty for code 0.
        const QString key = seguro.codSeguro != 0 ? QString::number(seguro.codSeguro) : QString();
        // Every mode but insertion needs an existing policy code; without one, no window is built.
        if (mode != records::Mode::Insert && seguro.codSeguro == 0)
            return nullptr;
        // An insertion starts with an empty key list; other modes get the single policy key, plus
        // the condominium code trimmed and its name.
        auto* w = new PolicyWindow(*r.session, &registry, mode,
                                   {mode == records::Mode::Insert ? QStringList() : QStringList{key}, key,
                                    seguro.condominio.trimmed(), seguro.nomeCondominio},
                                   r.parent);
        // Qt::Window makes the policy window a top-level window of its own even though it has a
        // parent.
        w->setWindowFlag(Qt::Window);
        return w;
    });
    registry.add(windows::SegActual::name(), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new UpdatesListWindow(*r.session, r.argumentsAs<windows::SegActual>().codSeguro,
                                     records::modeFromName(r.mode) == records::Mode::Alter, r.parent);
    });
    registry.add(windows::SegActValores::name(), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        // Mode names not in this table, consultation among them, leave the mode at Consult.
        static const std::pair<const char*, UpdateMode> kModes[] = {{"inserir", UpdateMode::Insert},
                                                                    {"alterar", UpdateMode::Alter},
                                                                    {"eliminar", UpdateMode::Delete},
                                                                    {"lancar", UpdateMode::Launch}};
        UpdateMode mode = UpdateMode::Consult;
        for (const auto& [name, m] : kModes)
            if (r.mode == QLatin1String(name))
                mode = m;
        Session& session = *r.session;
        const windows::SegActValores update = r.argumentsAs<windows::SegActValores>();
        // The policy's context is told whether the request came with a condominium, judged by a
        // non-blank condominium code.
        UpdateContext context =
            UpdateContext::ofPolicy(session.db(), update.codSeguro, !update.condominio.trimmed().isEmpty());
        auto* w = new UpdateWindow(session, std::move(context), mode, update.codActSeguro, r.parent);
        // When the update window reports it did not open, it is scheduled for deletion and no
        // window is returned.
        if (!w->opened()) {
            w->deleteLater();
            return nullptr;
        }
        return w;
    });
}

} // namespace lumiro::budgets::ui
