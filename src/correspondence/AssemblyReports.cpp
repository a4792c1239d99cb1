/*
 * Builds the value sets of the assembly printouts and registers them. assemblyValues reads the
 * assembly and its condominium, checks that they belong together, and is the base the other
 * builders start from. The proxy forms add one entry per owner under "procuracoes". The attendance
 * map, the attendance totals and the absence map add per-fraction rows under "linhas" and totals
 * taken from Attendance. registerAssemblyReports ties each report id to a lambda that makes the
 * title and values, and to the option fields filled from the request.
 */
#include "AssemblyReports.h"

#include "correspondence/Assemblies.h"
#include "correspondence/Attendance.h"
#include "correspondence/Convocations.h"
#include "core/Dates.h"
#include "core/TextCompare.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/Database.h"
#include "core/report/StandardValues.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace lumiro::correspondence {

namespace {
namespace FILE_LOCAL {

// An absent per-mille gives an empty text, so the printout shows a blank rather than zero.
QString perMille(const std::optional<Money>& m)
{
    return m ? m->asTyped() : QString();
}

QString votes(const std::optional<std::int64_t>& v)
{
    // Absent votes likewise give an empty text.
    return v ? QString::number(*v) : QString();
}

report::Values fractionValues(const AttendanceRow& r)
{
    report::Values v;
    // The fraction code is trimmed for display; the sorting below compares the untrimmed code.
    v.set(QStringLiteral("fraccao"), r.codFraccao.trimmed());
    v.set(QStringLiteral("nome"), r.nome);
    v.set(QStringLiteral("proprietario"), r.proprietario);
    v.set(QStringLiteral("permilagem"), perMille(r.permilagem));
    v.set(QStringLiteral("votos"), votes(r.votos));
    return v;
}

// The totals of a set of fractions under a prefix: "<prefix>Fraccoes",
// "<prefix>Votos", "<prefix>Permilagem".
void setTotals(report::Values& v, const QString& prefix, const AttendanceTotals& t)
{
    // With prefix "presentes", for example, the keys are "presentesFraccoes", "presentesVotos" and
    // "presentesPermilagem".
    v.set(prefix + QStringLiteral("Fraccoes"), t.fraccoes);
    v.set(prefix + QStringLiteral("Votos"), votes(t.votos));
    v.set(prefix + QStringLiteral("Permilagem"), perMille(t.permilagem));
}

std::vector<AttendanceRow> presentRows(const std::vector<AttendanceRow>& all)
{
    std::vector<AttendanceRow> present;
    // The present rows keep the order Attendance::read gave them.
    std::copy_if(all.begin(), all.end(), std::back_inserter(present), [](const AttendanceRow& r) { return r.presente; });
    return present;
}

report::BuiltReport built(QString title, report::Values values)
{
    report::BuiltReport b;
    b.title = std::move(title);
    b.values = std::move(values);
    return b;
}

} // namespace FILE_LOCAL
} // namespace

// The condominium and the assembly every printout names; an assembly that
// is not the condominium's is refused.
report::Values assemblyValues(db::Database& db, const QString& condominium, std::int64_t assembly)
{
    // Three lookups: the assembly's form, the condominium's name and address, and the condominium
    // that owns the assembly.
    const std::optional<AssemblyForm> a = AssemblyRecord::read(db, assembly);
    const auto c = db.queryOne(QStringLiteral("SELECT Nome, Morada FROM TCondominio WHERE CodCondominio = ?"),
                               {condominium.trimmed()});
    const auto owner = db.queryOne(QStringLiteral("SELECT CodCondominio FROM TAssembleia WHERE CodAssembleia = ?"),
                                   {assembly});
    // A missing assembly, a missing condominium, or an assembly of another condominium (codes
    // compared trimmed) all throw the same text.
    if (!a || !c || !owner || owner->text(u"CodCondominio").trimmed() != condominium.trimmed())
        throw std::invalid_argument(texto(txt::AssembleiaInexistente).toStdString());
    report::Values v;
    v.set(QStringLiteral("condominio"), condominium.trimmed());
    v.set(QStringLiteral("nomeCondominio"), c->text(u"Nome"));
    v.set(QStringLiteral("moradaCondominio"), c->text(u"Morada"));
    v.set(QStringLiteral("data"), dates::formatDateTime(a->data));
    // The first call is given both as formatted text and as a plain date value.
    v.set(QStringLiteral("diaAssembleia"), a->data.date());
    v.set(QStringLiteral("alternativa"), dates::formatDateTime(a->alternativa));
    // The temAlternativa and temFim flags let a template leave out the line of an empty date.
    v.set(QStringLiteral("temAlternativa"), a->alternativa.isValid());
    v.set(QStringLiteral("fim"), dates::formatDateTime(a->fim));
    v.set(QStringLiteral("temFim"), a->fim.isValid());
    v.set(QStringLiteral("local"), a->morada);
    v.set(QStringLiteral("extraordinaria"), a->extraordinaria);
    v.set(QStringLiteral("assunto"), a->assunto);
    v.set(QStringLiteral("textoFinal"), a->textoFinal);
    v.set(QStringLiteral("deliberacoes"), a->deliberacoes);
    v.set(QStringLiteral("obs"), a->obs);
    return v;
}


QString attendanceMapTitle(const QString& typed, int languageOffset)
{
    // A blank or whitespace-only title falls back to the standard text in the report's language.
    return typed.trimmed().isEmpty() ? texto(txt::PresencasNaAssembleiaDe, languageOffset) : typed;
}

report::Values assemblySheetValues(db::Database& db, const report::AssemblyReportOptions& options)
{
    return assemblyValues(db, options.condominio, options.assembleia);
}

report::Values proxyFormValues(db::Database& db, const report::AssemblyReportOptions& options, int languageOffset)
{
    // The document values come first; the assembly values are merged into them.
    report::Values v = report::documentValues(db, options.condominio.trimmed(), languageOffset);
    v.merge(assemblyValues(db, options.condominio, options.assembleia));
    // One form per owner, naming each of his fractions, in the order of his
    // first fraction.
    std::vector<report::Values> forms;
    // byOwner maps an owner's code to his index in forms; fractions is kept parallel to forms by
    // that index.
    std::map<std::int64_t, std::size_t> byOwner;
    std::vector<QStringList> fractions;
    for (const AttendanceRow& r : Attendance::read(db, options.condominio, options.assembleia)) {
        // A row with owner code 0 has no owner and gets no form.
        if (r.codProprietario == 0)
            continue;
        auto it = byOwner.find(r.codProprietario);
        if (it == byOwner.end()) {
            report::Values form;
            form.set(QStringLiteral("proprietario"), r.proprietario);
            // Only the first form created gets primeira true.
            form.set(QStringLiteral("primeira"), forms.empty());
            forms.push_back(std::move(form));
            fractions.emplace_back();
            it = byOwner.emplace(r.codProprietario, forms.size() - 1).first;
        }
        // An owner found on fractions A and then C ends with "A; C", in the order the rows were
        // read.
        fractions[it->second] << r.label().trimmed();
    }
    for (std::size_t i = 0; i < forms.size(); ++i)
        forms[i].set(QStringLiteral("fraccoes"), fractions[i].join(QStringLiteral("; ")));
    v.setList(QStringLiteral("procuracoes"), std::move(forms));
    return v;
}

report::Values attendanceMapValues(db::Database& db, const AttendanceMapOptions& options)
{
    report::Values v = assemblyValues(db, options.condominio, options.assembleia);
    std::vector<AttendanceRow> present =
        FILE_LOCAL::presentRows(Attendance::read(db, options.condominio, options.assembleia));
    // Fraction codes compare as plain QString order.
    const auto byFraction = [](const AttendanceRow& a, const AttendanceRow& b) { return a.codFraccao < b.codFraccao; };
    if (options.porFraccao) {
        // A stable sort keeps the read order among rows with equal codes.
        std::stable_sort(present.begin(), present.end(), byFraction);
    } else {
        std::stable_sort(present.begin(), present.end(), [&](const AttendanceRow& a, const AttendanceRow& b) {
            // Owners are compared with text::compare; rows of the same owner fall back to fraction
            // order.
            const int c = text::compare(a.proprietario, b.proprietario);
            return c != 0 ? c < 0 : byFraction(a, b);
        });
    }
    std::vector<report::Values> rows;
    for (const AttendanceRow& r : present)
        rows.push_back(FILE_LOCAL::fractionValues(r));
    v.setList(QStringLiteral("linhas"), std::move(rows));
    // The totals cover only the present rows that the map lists.
    FILE_LOCAL::setTotals(v, QStringLiteral("presentes"), Attendance::presentTotals(present));
    return v;
}

report::Values attendanceTotalsValues(db::Database& db, const AttendanceTotalsOptions& options)
{
    report::Values v = assemblyValues(db, options.condominio, options.assembleia);
    const std::vector<AttendanceRow> all = Attendance::read(db, options.condominio, options.assembleia);
    std::vector<report::Values> rows;
    for (const AttendanceRow& r : FILE_LOCAL::presentRows(all))
        rows.push_back(FILE_LOCAL::fractionValues(r));
    v.setList(QStringLiteral("linhas"), std::move(rows));
    // Both totals are computed from the full list of rows; the listed lines are only the present
    // ones.
    FILE_LOCAL::setTotals(v, QStringLiteral("presentes"), Attendance::presentTotals(all));
    FILE_LOCAL::setTotals(v, QStringLiteral("condominio"), Attendance::condominiumTotals(all));
    return v;
}

report::Values absenceMapValues(db::Database& db, const AbsenceMapOptions& options)
{
    report::Values v = assemblyValues(db, options.condominio, options.assembleia);
    const std::vector<AttendanceRow> all = Attendance::read(db, options.condominio, options.assembleia);
    QSet<QString> absent;
    // A given list of absentees decides alone, matched by trimmed code, whatever presence is
    // stored; without the list, every row not marked present counts as absent.
    if (options.ausentes)
        for (const QString& code : *options.ausentes)
            absent.insert(code.trimmed());
    std::vector<report::Values> rows;
    // Absent rows keep the order Attendance::read gave them; no sort is applied.
    for (const AttendanceRow& r : all)
        if (options.ausentes ? absent.contains(r.codFraccao.trimmed()) : !r.presente)
            rows.push_back(FILE_LOCAL::fractionValues(r));
    v.setList(QStringLiteral("linhas"), std::move(rows));
    // The condominium totals cover every row, not only the absent ones.
    FILE_LOCAL::setTotals(v, QStringLiteral("condominio"), Attendance::condominiumTotals(all));
    return v;
}

void registerAssemblyReports(report::ReportRegistry& registry)
{
    using report::AssemblyReportOptions;
    // The sheet and the proxy forms share these two option fields.
    const auto assemblyFields = report::OptionFields<AssemblyReportOptions>()
                                    .field("condominio", &AssemblyReportOptions::condominio)
                                    .field("assembleia", &AssemblyReportOptions::assembleia);
    registry.add(
        report::kAssemblySheetReport,
        [](db::Database& db, const AssemblyReportOptions& o, const report::ReportContext& c) {
            return FILE_LOCAL::built(texto(txt::Assembleias, c.languageOffset), assemblySheetValues(db, o));
        },
        assemblyFields);
    registry.add(
        report::kProxyFormsReport,
        [](db::Database& db, const AssemblyReportOptions& o, const report::ReportContext& c) {
            return FILE_LOCAL::built(texto(txt::Procuracoes, c.languageOffset),
                                       proxyFormValues(db, o, c.languageOffset));
        },
        assemblyFields);
    registry.add(
        kAttendanceMapReport,
        [](db::Database& db, const AttendanceMapOptions& o, const report::ReportContext& c) {
            // The title is the one typed in the options, or the standard one when it is blank.
            return FILE_LOCAL::built(attendanceMapTitle(o.titulo, c.languageOffset), attendanceMapValues(db, o));
        },
        report::OptionFields<AttendanceMapOptions>()
            .field("condominio", &AttendanceMapOptions::condominio)
            .field("assembleia", &AttendanceMapOptions::assembleia)
            .field("porfraccao", &AttendanceMapOptions::porFraccao)
            .field("titulo", &AttendanceMapOptions::titulo));
    registry.add(
        kAttendanceTotalsReport,
        [](db::Database& db, const AttendanceTotalsOptions& o, const report::ReportContext& c) {
            return FILE_LOCAL::built(texto(txt::MapaDePresencas, c.languageOffset), attendanceTotalsValues(db, o));
        },
        report::OptionFields<AttendanceTotalsOptions>()
            .field("condominio", &AttendanceTotalsOptions::condominio)
            .field("assembleia", &AttendanceTotalsOptions::assembleia));
    registry.add(
        kAbsenceMapReport,
        [](db::Database& db, const AbsenceMapOptions& o, const report::ReportContext& c) {
            return FILE_LOCAL::built(texto(txt::MapaDeAusencias, c.languageOffset), absenceMapValues(db, o));
        },
        report::OptionFields<AbsenceMapOptions>()
            .field("condominio", &AbsenceMapOptions::condominio)
            .field("assembleia", &AbsenceMapOptions::assembleia)
            .field("ausentes", &AbsenceMapOptions::ausentes));
    // The convocation report is added to the same registry after the assembly reports.
    registerConvocationReport(registry);
}

} // namespace lumiro::correspondence
