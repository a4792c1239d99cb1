/*
 * Builds the value trees of the condominium sheets (general information, fractions and data
 * request), registers them in the report registry, and turns the user's sheet choice into a list
 * of sheets to print. Each builder sets a title in the requested language and a top line from
 * `setCondominium`, then runs its queries and fills `report::Values`: "temX" flags switch sections
 * on, and appended lists carry their rows. `registerCondominiumSheets` binds each sheet number to
 * its builder and maps option names onto option structs. `planSheets` fills those same structs, so
 * the option values it chooses decide what the builders show.
 */
#include "CondominiumSheets.h"

#include "budgets/DalOrcamento.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/Database.h"

#include <stdexcept>

namespace lumiro::budgets {

namespace {

// The condominium's name and code for every sheet's top line.
void setCondominium(db::Database& db, const QString& code, report::Values& v)
{
    // The callers pass an already trimmed code.
    const auto row = db.queryOne(QStringLiteral("SELECT Nome FROM TCondominio WHERE CodCondominio = ?"), {code});
    // The top line reads "Name - code", or the bare code when no condominium row is found.
    v.set(QStringLiteral("condominio"), row ? row->text(u"Nome") + QStringLiteral(" - ") + code : code);
}

} // namespace

report::BuiltReport generalInfoSheet(db::Database& db, const GeneralInfoOptions& options, int languageOffset)
{
    const QString code = options.condominio.trimmed();
    report::BuiltReport built;
    built.title = texto(txt::InformacaoGeral, languageOffset);
    report::Values& v = built.values;
    setCondominium(db, code, v);
    // Without a condominium row, the sheet keeps only its title and top line; no section flag is
    // set.
    const auto c = db.queryOne(QStringLiteral("SELECT * FROM TCondominio WHERE CodCondominio = ?"), {code});
    if (!c)
        return built;

    if (options.informacaoGeral) {
        v.set(QStringLiteral("temGeral"), true);
        v.set(QStringLiteral("geralNome"), c->text(u"Nome"));
        v.set(QStringLiteral("geralMorada"), c->text(u"Morada"));
        v.set(QStringLiteral("geralNIF"), c->text(u"NContribuinte"));
        // A null exercise prints as empty text rather than "0".
        v.set(QStringLiteral("geralExercicio"),
              c->isNull(u"Exercicio") ? QString() : QString::number(c->integer(u"Exercicio")));
        v.set(QStringLiteral("geralZonas"), c->integer(u"NZonas"));
        v.set(QStringLiteral("geralFraccoes"), c->integer(u"NFraccoes"));
        v.set(QStringLiteral("geralPermilagem"), c->money(u"Permilagem").format(2));
    }
    // The detailed sheet lists the zones.
    if (options.detalhada) {
        v.set(QStringLiteral("temZonas"), true);
        db.forEach(QStringLiteral("SELECT Nome, NFraccoes, Permilagem FROM TZona WHERE CodCondominio = ? "
                                  "ORDER BY CodZona"),
                   {code}, [&](const db::Row& r) {
                       report::Values& z = v.append(QStringLiteral("zonas"));
                       z.set(QStringLiteral("Nome"), r.text(u"Nome"));
                       z.set(QStringLiteral("NFraccoes"), r.integer(u"NFraccoes"));
                       z.set(QStringLiteral("Permilagem"), r.money(u"Permilagem"));
                       return true;
                   });
    }
    if (options.seguro) {
        v.set(QStringLiteral("temSeguros"), true);
        // Only insurances flagged active are listed. The left join keeps an insurance whose
        // company is missing, with an empty company name.
        db.forEach(QStringLiteral("SELECT c.Nome AS Companhia, s.NApolice, s.DtInicio, s.DtFim FROM TSeguro s "
                                  "LEFT JOIN TCompanhia c ON c.CodCompanhia = s.CodCompanhia "
                                  "WHERE s.CodCondominio = ? AND s.Activa = ? ORDER BY s.CodSeguro"),
                   {code, true}, [&](const db::Row& r) {
                       report::Values& s = v.append(QStringLiteral("seguros"));
                       s.set(QStringLiteral("Companhia"), r.text(u"Companhia"));
                       s.set(QStringLiteral("NApolice"), r.text(u"NApolice"));
                       s.set(QStringLiteral("DtInicio"), r.date(u"DtInicio"));
                       s.set(QStringLiteral("DtFim"), r.date(u"DtFim"));
                       return true;
                   });
    }
    if (options.contactos) {
        v.set(QStringLiteral("temContactos"), true);
        db.forEach(QStringLiteral("SELECT c.Nome, c.Telefone, c.Email FROM TContCond cc "
                                  "JOIN TContacto c ON c.CodContacto = cc.CodContacto "
                                  "WHERE cc.CodCondominio = ? ORDER BY c.Nome, c.CodContacto"),
                   {code}, [&](const db::Row& r) {
                       report::Values& k = v.append(QStringLiteral("contactos"));
                       k.set(QStringLiteral("Nome"), r.text(u"Nome"));
                       k.set(QStringLiteral("Telefone"), r.text(u"Telefone"));
                       k.set(QStringLiteral("Email"), r.text(u"Email"));
                       return true;
                   });
    }
    if (options.contasBancarias) {
        v.set(QStringLiteral("temBancos"), true);
        // The account details come from `TConta` under the `contas` qualifier, in the
        // condominium's link order.
        db.forEach(QStringLiteral("SELECT t.Banco, t.Conta, t.NIB FROM TContaCondom cc "
                                  "JOIN contas.TConta t ON t.CodConta = cc.CodConta "
                                  "WHERE cc.CodCondominio = ? ORDER BY cc.CodContaCondom"),
                   {code}, [&](const db::Row& r) {
                       report::Values& b = v.append(QStringLiteral("bancos"));
                       b.set(QStringLiteral("Banco"), r.text(u"Banco"));
                       b.set(QStringLiteral("Conta"), r.text(u"Conta"));
                       b.set(QStringLiteral("NIB"), r.text(u"NIB"));
                       return true;
                   });
    }
    if (options.documentos) {
        v.set(QStringLiteral("temDocumentos"), true);
        v.set(QStringLiteral("ArtigoMatricial"), c->text(u"ArtigoMatricial"));
        v.set(QStringLiteral("ValorMatricial"), c->money(u"ValorMatricial").format(2));
        v.set(QStringLiteral("CartorioNotarial"), c->text(u"CartorioNotarial"));
    }
    // "Obs" other than an empty text hides the observations.
    if (options.observacoes && options.obs.isEmpty()) {
        v.set(QStringLiteral("temObs"), true);
        v.set(QStringLiteral("Obs"), c->text(u"Obs"));
    }
    return built;
}

report::BuiltReport fractionsSheet(db::Database& db, int number, const QString& codCondominio, int languageOffset)
{
    // Only the two fraction sheet numbers are accepted; any other throws. Both numbers build
    // identical values.
    if (number != kFractionQuotasSheet && number != kFractionOwnersSheet)
        throw std::invalid_argument("not a fractions sheet");
    const QString code = codCondominio.trimmed();
    report::BuiltReport built;
    built.title = texto(txt::Fraccoes, languageOffset);
    report::Values& v = built.values;
    setCondominium(db, code, v);

    // Zone by zone in the zones' order; fractions without a zone last.
    const QString sql = QStringLiteral(
        "SELECT f.CodFraccao, f.Nome, f.CodZona, z.Nome AS Zona, f.Permilagem, f.QuotaOrc, f.QuotaFR, f.QuotaSeg, "
        "p.Nome AS Proprietario, i.Nome AS Inquilino FROM TFraccao f "
        "LEFT JOIN TZona z ON z.CodZona = f.CodZona "
        "LEFT JOIN TPagador p ON p.CodPagador = f.CodProprietario "
        "LEFT JOIN TPagador i ON i.CodPagador = f.CodInquilino "
        "WHERE f.CodCondominio = ? ORDER BY CASE WHEN f.CodZona IS NULL THEN 1 ELSE 0 END, f.CodZona, f.CodFraccao");
    // Running sums of the four numeric columns. One instance covers the open zone group and one
    // the whole sheet; `writeTo` stores them under "total_" keys.
    struct Totals {
        Money permilagem, orc, fr, seg;
        void add(const db::Row& r)
        {
            permilagem += r.money(u"Permilagem");
            orc += r.money(u"QuotaOrc");
            fr += r.money(u"QuotaFR");
            seg += r.money(u"QuotaSeg");
        }
        void writeTo(report::Values& to) const
        {
            to.set(QStringLiteral("total_Permilagem"), permilagem);
            to.set(QStringLiteral("total_QuotaOrc"), orc);
            to.set(QStringLiteral("total_QuotaFR"), fr);
            to.set(QStringLiteral("total_QuotaSeg"), seg);
        }
    };
    Totals all;
    Totals zone;
    std::vector<report::Values> zones;
    // `current` holds the zone code of the open group. `first` is needed because `current` starts
    // as `nullopt`: without it, a first row with a null zone would open no group and
    // `zones.back()` would be used on an empty list.
    std::optional<std::int64_t> current;
    bool first = true;
    // Closes the open group: it writes that group's sums into the last group and starts new sums.
    // On the first call there is no group yet, and the sums are still zero.
    const auto closeZone = [&] {
        if (!zones.empty())
            zone.writeTo(zones.back());
        zone = {};
    };
    db.forEach(sql, {code}, [&](const db::Row& r) {
        const std::optional<std::int64_t> codZona =
            r.isNull(u"CodZona") ? std::nullopt : std::optional<std::int64_t>(r.integer(u"CodZona"));
        // A new group opens each time the zone code changes. The ordering keeps each zone's
        // fractions together, so each zone appears once.
        if (first || codZona != current) {
            closeZone();
            zones.emplace_back().set(QStringLiteral("Zona"), r.text(u"Zona"));
            current = codZona;
            first = false;
        }
        report::Values& f = zones.back().append(QStringLiteral("fraccoes"));
        f.set(QStringLiteral("CodFraccao"), r.text(u"CodFraccao").trimmed());
        f.set(QStringLiteral("Nome"), r.text(u"Nome"));
        f.set(QStringLiteral("Permilagem"), r.money(u"Permilagem"));
        f.set(QStringLiteral("QuotaOrc"), r.money(u"QuotaOrc"));
        f.set(QStringLiteral("QuotaFR"), r.money(u"QuotaFR"));
        f.set(QStringLiteral("QuotaSeg"), r.money(u"QuotaSeg"));
        f.set(QStringLiteral("Proprietario"), r.text(u"Proprietario"));
        f.set(QStringLiteral("Inquilino"), r.text(u"Inquilino"));
        // Each fraction counts both in its zone group's totals and in the sheet's grand totals.
        zone.add(r);
        all.add(r);
        return true;
    });
    // This final close writes the last group's totals, which no zone change would otherwise
    // trigger. With no fractions at all, it does nothing, and the sheet gets an empty zone list
    // and zero totals.
    closeZone();
    v.setList(QStringLiteral("zonas"), std::move(zones));
    all.writeTo(v);
    return built;
}

report::BuiltReport dataRequestSheet(db::Database& db, const QString& codCondominio, int languageOffset)
{
    const QString code = codCondominio.trimmed();
    report::BuiltReport built;
    built.title = texto(txt::FolhaDeDados, languageOffset);
    report::Values& v = built.values;
    setCondominium(db, code, v);
    // Lists only the code and name of every fraction, ordered by code and ignoring zones.
    db.forEach(QStringLiteral("SELECT CodFraccao, Nome FROM TFraccao WHERE CodCondominio = ? ORDER BY CodFraccao"),
               {code}, [&](const db::Row& r) {
                   report::Values& f = v.append(QStringLiteral("fraccoes"));
                   f.set(QStringLiteral("CodFraccao"), r.text(u"CodFraccao").trimmed());
                   f.set(QStringLiteral("Nome"), r.text(u"Nome"));
                   return true;
               });
    return built;
}

void registerCondominiumSheets(report::ReportRegistry& registry)
{
    // The option names on the right are the keys under which stored or passed options reach
    // `GeneralInfoOptions`.
    registry.add(
        kGeneralInfoSheet,
        [](db::Database& db, const GeneralInfoOptions& options, const report::ReportContext& context) {
            return generalInfoSheet(db, options, context.languageOffset);
        },
        report::OptionFields<GeneralInfoOptions>()
            .field("condominio", &GeneralInfoOptions::condominio)
            .field("Detalhada", &GeneralInfoOptions::detalhada)
            .field("IncluirInformacaoGeral", &GeneralInfoOptions::informacaoGeral)
            .field("IncluirSeguro", &GeneralInfoOptions::seguro)
            .field("IncluirContactos", &GeneralInfoOptions::contactos)
            .field("IncluirContasBancarias", &GeneralInfoOptions::contasBancarias)
            .field("IncluirDocumentos", &GeneralInfoOptions::documentos)
            .field("IncluirObservacoes", &GeneralInfoOptions::observacoes)
            .field("IncluirContratos", &GeneralInfoOptions::contratos)
            .field("Obs", &GeneralInfoOptions::obs));
    // One option map holding just the condominium code, shared by the three sheets that need
    // nothing else.
    const auto condominium = report::OptionFields<report::CondominiumReportOptions>().field(
        "condominio", &report::CondominiumReportOptions::condominio);
    // Both fraction numbers get the same builder. Each lambda captures its own `number`, so
    // `fractionsSheet` is told which sheet it builds.
    for (const auto number : {kFractionQuotasSheet, kFractionOwnersSheet})
        registry.add(
            number,
            [number](db::Database& db, const report::CondominiumReportOptions& options, const report::ReportContext& context) {
                return fractionsSheet(db, number, options.condominio, context.languageOffset);
            },
            condominium);
    registry.add(
        kDataRequestSheet,
        [](db::Database& db, const report::CondominiumReportOptions& options, const report::ReportContext& context) {
            return dataRequestSheet(db, options.condominio, context.languageOffset);
        },
        condominium);
}

SheetPlan planSheets(db::Database& db, const QString& codCondominio, int exercicio, const SheetChoice& choice)
{
    const QString code = codCondominio.trimmed();
    SheetPlan plan;
    // The general sheet is planned only when at least one of its own sections is chosen; choosing
    // fractions alone does not add it.
    if (choice.informacaoGeral || choice.seguro || choice.contactos || choice.bancos || choice.documentos
        || choice.observacoes) {
        GeneralInfoOptions general;
        general.condominio = code;
        // Always detailed, so a planned general sheet always lists the zones.
        general.detalhada = true;
        general.informacaoGeral = choice.informacaoGeral;
        general.seguro = choice.seguro;
        general.contactos = choice.contactos;
        general.contasBancarias = choice.bancos;
        general.documentos = choice.documentos;
        general.observacoes = choice.observacoes;
        // An empty `obs` is the only value that lets `generalInfoSheet` show the observations, so
        // they show only when chosen.
        general.obs = choice.observacoes ? QString() : QStringLiteral("1");
        plan.sheets.push_back({kGeneralInfoSheet, txt::InformacaoGeral, general});
    }
    if (choice.fraccoes)
        plan.sheets.push_back({choice.fraccoesCondominos ? kFractionOwnersSheet : kFractionQuotasSheet, txt::Fraccoes,
                               report::CondominiumReportOptions{code}});
    if (choice.orcamento) {
        const std::int64_t budget = DalOrcamento::codOrcamento(db, code, exercicio);
        // `codOrcamento` gives 0 when the exercise has no budget. The budget sheet is still
        // planned, and the warning is raised only when the complete budget was asked for.
        plan.noBudgetWarning = choice.orcamentoCompleto && budget == 0;
        plan.sheets.push_back({kBudgetSheet, txt::OrcamentoActivo, BudgetReportOptions{budget, choice.orcamentoCompleto}});
    }
    if (choice.dados)
        plan.sheets.push_back({kDataRequestSheet, txt::FolhaDeDados, report::CondominiumReportOptions{code}});
    return plan;
}

} // namespace lumiro::budgets
