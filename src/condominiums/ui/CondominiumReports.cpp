/*
 * Shows report 30 through mostraRelatorio, handing it a callback that builds the report from the
 * database with the given options and language.
 */
#include "CondominiumReports.h"

#include "core/ui/report/Relatorios.h"

namespace lumiro::condominiums::ui {

bool mostraListaCondominios(QWidget* caller, Session& session, const CondominiumListOptions& options)
{
    return lumiro::ui::report::mostraRelatorio(caller, session, kCondominiumListReport, [&](db::Database& db) {
        return condominiumListReport(db, options, session.languageOffset);
    });
}

} // namespace lumiro::condominiums::ui
