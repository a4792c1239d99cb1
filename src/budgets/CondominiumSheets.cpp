#include "CondominiumSheets.h"

#include "budgets/DalOrcamento.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/Database.h"

#include <stdexcept>

namespace lumiro::budgets {

namespace {

QString argText(const QVariantMap& arguments, const char* name)
{
    return arguments.value(QString::fromLatin1(name)).toString().trimmed();
}

bool argFlag(const QVariantMap& arguments, const char* name)
{
    return arguments.value(QString::fromLatin1(name)).toBool();
}

// The condominium's name and code for every sheet's top line.
void setCondominium(db::Database& db, const QString& code, report::Values& v, int languageOffset)
{
    const auto row = db.queryOne(QStringLiteral("SELECT Nome FROM TCondominio WHERE CodCondominio = ?"), {code});
    v.set(QStringLiteral("condominio"), row ? row->text(u"Nome") + QStringLiteral(" - ") + code : code);
    v.set(QStringLiteral("titCondominio"), texto(txt::Condominio, languageOffset));
}

// A label and its value, for the sections laid out as two columns.
void addLine(report::Values& section, const QString& list, const QString& label, const QString& value)
{
    report::Values& line = section.append(list);
    line.set(QStringLiteral("rotulo"), label);
    line.set(QStringLiteral("valor"), value);
}

} // namespace

report::BuiltReport generalInfoSheet(db::Database& db, const QVariantMap& arguments, int languageOffset)
{
    const auto t = [languageOffset](int id) { return texto(id, languageOffset); };
    const QString code = argText(arguments, "condominio");
    report::BuiltReport built;
    built.title = t(txt::InformacaoGeral);
    report::Values& v = built.values;
    setCondominium(db, code, v, languageOffset);
    const auto c = db.queryOne(QStringLiteral("SELECT * FROM TCondominio WHERE CodCondominio = ?"), {code});
    if (!c)
        return built;

    if (argFlag(arguments, "IncluirInformacaoGeral")) {
        v.set(QStringLiteral("temGeral"), true);
        v.set(QStringLiteral("titGeral"), t(txt::InformacaoGeral));
        addLine(v, QStringLiteral("geral"), t(txt::Nome), c->text(u"Nome"));
        addLine(v, QStringLiteral("geral"), t(txt::Morada), c->text(u"Morada"));
        addLine(v, QStringLiteral("geral"), t(txt::NIF), c->text(u"NContribuinte"));
        addLine(v, QStringLiteral("geral"), t(txt::Exercicio),
                c->isNull(u"Exercicio") ? QString() : QString::number(c->integer(u"Exercicio")));
        addLine(v, QStringLiteral("geral"), t(txt::Zonas), QString::number(c->integer(u"NZonas")));
        addLine(v, QStringLiteral("geral"), t(txt::Fraccoes), QString::number(c->integer(u"NFraccoes")));
        addLine(v, QStringLiteral("geral"), t(txt::Permilagem), c->money(u"Permilagem").format(2));
    }
    // The detailed sheet lists the zones.
    if (argFlag(arguments, "Detalhada")) {
        v.set(QStringLiteral("temZonas"), true);
        v.set(QStringLiteral("titZona"), t(txt::Zona));
        v.set(QStringLiteral("titFraccoes"), t(txt::Fraccoes));
        v.set(QStringLiteral("titPermilagem"), t(txt::Permilagem));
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
    if (argFlag(arguments, "IncluirSeguro")) {
        v.set(QStringLiteral("temSeguros"), true);
        v.set(QStringLiteral("titSeguros"), t(txt::Seguros_11969));
        v.set(QStringLiteral("titCompanhia"), t(txt::Companhia));
        v.set(QStringLiteral("titNApolice"), t(txt::NDaApolice));
        v.set(QStringLiteral("titDtInicio"), t(txt::DataDeInicio));
        v.set(QStringLiteral("titDtFim"), t(txt::DataDeFim_12367));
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
    if (argFlag(arguments, "IncluirContactos")) {
        v.set(QStringLiteral("temContactos"), true);
        v.set(QStringLiteral("titContactos"), t(txt::Contactos_10558));
        v.set(QStringLiteral("titNome"), t(txt::Nome));
        v.set(QStringLiteral("titTelefone"), t(txt::Telefone));
        v.set(QStringLiteral("titEmail"), t(txt::Email_12354));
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
    if (argFlag(arguments, "IncluirContasBancarias")) {
        v.set(QStringLiteral("temBancos"), true);
        v.set(QStringLiteral("titBancos"), t(txt::Bancos));
        v.set(QStringLiteral("titBanco"), t(txt::Banco));
        v.set(QStringLiteral("titConta"), t(txt::Conta));
        v.set(QStringLiteral("titNIB"), t(txt::NIB));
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
    if (argFlag(arguments, "IncluirDocumentos")) {
        v.set(QStringLiteral("temDocumentos"), true);
        v.set(QStringLiteral("titDocumentos"), t(txt::Documentos));
        addLine(v, QStringLiteral("documentos"), t(txt::ArtigoMatricial), c->text(u"ArtigoMatricial"));
        addLine(v, QStringLiteral("documentos"), t(txt::ValorMatricial), c->money(u"ValorMatricial").format(2));
        addLine(v, QStringLiteral("documentos"), t(txt::CartorioNotarial), c->text(u"CartorioNotarial"));
    }
    // "Obs" other than an empty text hides the observations.
    if (argFlag(arguments, "IncluirObservacoes") && arguments.value(QStringLiteral("Obs")).toString().isEmpty()) {
        v.set(QStringLiteral("temObs"), true);
        v.set(QStringLiteral("titObs"), t(txt::Observacoes_11087));
        v.set(QStringLiteral("Obs"), c->text(u"Obs"));
    }
    return built;
}

report::BuiltReport fractionsSheet(db::Database& db, int number, const QString& codCondominio, int languageOffset)
{
    if (number != kFractionQuotasSheet && number != kFractionOwnersSheet)
        throw std::invalid_argument("not a fractions sheet");
    const auto t = [languageOffset](int id) { return texto(id, languageOffset); };
    const QString code = codCondominio.trimmed();
    report::BuiltReport built;
    built.title = t(txt::Fraccoes);
    report::Values& v = built.values;
    setCondominium(db, code, v, languageOffset);
    for (auto [name, id] : {std::pair{"titZona", txt::Zona}, std::pair{"titFraccao", txt::Fraccao},
                            std::pair{"titNome", txt::Nome}, std::pair{"titPermilagem", txt::Permilagem},
                            std::pair{"titOrcamento", txt::Orcamento}, std::pair{"titFR", txt::QuotaFR},
                            std::pair{"titSeguro", txt::Seguro}, std::pair{"titProprietario", txt::Proprietario},
                            std::pair{"titInquilino", txt::Inquilino}, std::pair{"titTotal", txt::Total}})
        v.set(QString::fromLatin1(name), t(id));

    // Zone by zone in the zones' order; fractions without a zone last.
    const QString sql = QStringLiteral(
        "SELECT f.CodFraccao, f.Nome, f.CodZona, z.Nome AS Zona, f.Permilagem, f.QuotaOrc, f.QuotaFR, f.QuotaSeg, "
        "p.Nome AS Proprietario, i.Nome AS Inquilino FROM TFraccao f "
        "LEFT JOIN TZona z ON z.CodZona = f.CodZona "
        "LEFT JOIN TPagador p ON p.CodPagador = f.CodProprietario "
        "LEFT JOIN TPagador i ON i.CodPagador = f.CodInquilino "
        "WHERE f.CodCondominio = ? ORDER BY CASE WHEN f.CodZona IS NULL THEN 1 ELSE 0 END, f.CodZona, f.CodFraccao");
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
    std::optional<std::int64_t> current;
    bool first = true;
    const auto closeZone = [&] {
        if (!zones.empty())
            zone.writeTo(zones.back());
        zone = {};
    };
    db.forEach(sql, {code}, [&](const db::Row& r) {
        const std::optional<std::int64_t> codZona =
            r.isNull(u"CodZona") ? std::nullopt : std::optional<std::int64_t>(r.integer(u"CodZona"));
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
        zone.add(r);
        all.add(r);
        return true;
    });
    closeZone();
    v.setList(QStringLiteral("zonas"), std::move(zones));
    all.writeTo(v);
    return built;
}

report::BuiltReport dataRequestSheet(db::Database& db, const QString& codCondominio, int languageOffset)
{
    const auto t = [languageOffset](int id) { return texto(id, languageOffset); };
    const QString code = codCondominio.trimmed();
    report::BuiltReport built;
    built.title = t(txt::FolhaDeDados);
    report::Values& v = built.values;
    setCondominium(db, code, v, languageOffset);
    for (auto [name, id] : {std::pair{"titFraccao", txt::Fraccao}, std::pair{"titNome", txt::Nome},
                            std::pair{"titMorada", txt::Morada}, std::pair{"titNIF", txt::NIF},
                            std::pair{"titTelefone", txt::Telefone}, std::pair{"titEmail", txt::Email_12354},
                            std::pair{"titPedido", txt::FolhaDePedidoDeDados}})
        v.set(QString::fromLatin1(name), t(id));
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
    registry.add(kGeneralInfoSheet, [](db::Database& db, const report::ReportRequest& request) {
        return generalInfoSheet(db, request.arguments, request.languageOffset);
    });
    for (int number : {kFractionQuotasSheet, kFractionOwnersSheet})
        registry.add(number, [number](db::Database& db, const report::ReportRequest& request) {
            return fractionsSheet(db, number, argText(request.arguments, "condominio"), request.languageOffset);
        });
    registry.add(kDataRequestSheet, [](db::Database& db, const report::ReportRequest& request) {
        return dataRequestSheet(db, argText(request.arguments, "condominio"), request.languageOffset);
    });
}

SheetPlan planSheets(db::Database& db, const QString& codCondominio, int exercicio, const SheetChoice& choice)
{
    const QString code = codCondominio.trimmed();
    SheetPlan plan;
    if (choice.informacaoGeral || choice.seguro || choice.contactos || choice.bancos || choice.documentos
        || choice.observacoes) {
        plan.sheets.push_back({kGeneralInfoSheet, txt::InformacaoGeral,
                               {{QStringLiteral("condominio"), code},
                                {QStringLiteral("Detalhada"), true},
                                {QStringLiteral("IncluirInformacaoGeral"), choice.informacaoGeral},
                                {QStringLiteral("IncluirSeguro"), choice.seguro},
                                {QStringLiteral("IncluirContactos"), choice.contactos},
                                {QStringLiteral("IncluirContasBancarias"), choice.bancos},
                                {QStringLiteral("IncluirDocumentos"), choice.documentos},
                                {QStringLiteral("IncluirObservacoes"), choice.observacoes},
                                {QStringLiteral("IncluirContratos"), false},
                                {QStringLiteral("Obs"), choice.observacoes ? QString() : QStringLiteral("1")}}});
    }
    if (choice.fraccoes)
        plan.sheets.push_back({choice.fraccoesCondominos ? kFractionOwnersSheet : kFractionQuotasSheet, txt::Fraccoes,
                               {{QStringLiteral("condominio"), code}}});
    if (choice.orcamento) {
        const std::int64_t budget = DalOrcamento::codOrcamento(db, code, exercicio);
        plan.noBudgetWarning = choice.orcamentoCompleto && budget == 0;
        plan.sheets.push_back({kBudgetSheet, txt::OrcamentoActivo,
                               {{QStringLiteral("CodOrcamento"), QVariant::fromValue<qlonglong>(budget)},
                                {QStringLiteral("Resumo"), choice.orcamentoCompleto}}});
    }
    if (choice.dados)
        plan.sheets.push_back({kDataRequestSheet, txt::FolhaDeDados, {{QStringLiteral("condominio"), code}}});
    return plan;
}

} // namespace lumiro::budgets
