#pragma once

#include "core/report/FieldLayout.h"
#include "core/report/Tabulation.h"
#include "core/report/Values.h"

#include <QList>
#include <QString>

#include <memory>

namespace lumiro::report {

enum class Orientation { Portrait, Landscape };

// A report filled in with its values: the body as HTML, ready to be laid out
// in pages, and the page header and footer, filled in page by page with the
// page number ("pagina"), the page count ("paginas") and the page totals.
class ReportDocument {
public:
    const QString& name() const { return name_; }
    Orientation orientation() const { return orientation_; }
    const QString& bodyHtml() const { return body_; }
    const QString& styleSheet() const { return style_; }
    bool hasHeader() const;
    bool hasFooter() const;
    // Header and footer of one page; `pageValues` come on top of the
    // report's values (page number, page count, page totals).
    QString headerHtml(const Values& pageValues) const;
    QString footerHtml(const Values& pageValues) const;
    const PageTotalSource& pageTotals() const { return pageTotals_; }
    // A form's page: its fields at fixed places, their texts filled in
    // (no body, header or footer then); null for a report laid out in pages.
    const FieldLayout* fieldPage() const { return fields_.get(); }

private:
    friend class ReportTemplate;
    struct Parts;
    QString name_;
    Orientation orientation_ = Orientation::Portrait;
    QString body_;
    QString style_;
    PageTotalSource pageTotals_;
    std::shared_ptr<Parts> parts_;
    std::shared_ptr<const FieldLayout> fields_;
};

// A report template: HTML with mustache sections, in three parts marked by
// comments (any text before the first mark belongs to the body):
//
//   <!--lumiro:page orientation=landscape-->   optional, portrait otherwise
//   <!--lumiro:page fields=C_rCheque-->   a form: the fields of the layout
//                         file C_rCheque.campos at their places, nothing else
//   <!--lumiro:header-->  painted at the top of every page
//   <!--lumiro:body-->    the report itself, laid out over the pages
//   <!--lumiro:footer-->  painted at the bottom of every page
//
// {{name}} writes a value escaped for HTML (line breaks kept), {{{name}}}
// writes it as it is (only for marks the program makes), {{#list}}...{{/list}}
// repeats for each item or shows when a flag is set, {{^name}} when it is not,
// {{> name}} includes another template (a sub-report or a shared piece),
// found like any template (customised copy first), never among the values;
// {{t:12345}} writes text 12345 of the text table in the report's language,
// so that a template names its own captions (a template naming a text the
// table lacks is refused when it is loaded).
class ReportTemplate {
public:
    // The template of a report number. Throws ReportError.
    static ReportTemplate load(int number, const QString& customFolder);
    // A template from its text; sub-templates are looked up in customFolder
    // and the program's templates. Throws ReportError when it is damaged.
    static ReportTemplate fromText(const QString& name, const QString& text, const QString& customFolder);

    const QString& name() const { return name_; }
    const QString& path() const { return path_; }
    bool customised() const { return customised_; }
    bool generic() const { return generic_; }
    Orientation orientation() const { return orientation_; }

    // Fills the template in, its texts ({{t:id}}) in the language of
    // `languageOffset`. Throws ReportError when the template fails while it
    // is filled in; nothing of the failed attempt is kept.
    ReportDocument render(const Values& values, const PageTotalSource& pageTotals, int languageOffset) const;
    ReportDocument render(const Values& values, int languageOffset) const { return render(values, {}, languageOffset); }

private:
    struct Compiled;
    QString name_;
    QString path_;
    bool customised_ = false;
    bool generic_ = false;
    Orientation orientation_ = Orientation::Portrait;
    std::shared_ptr<const Compiled> compiled_;
};

// The text ids a template's text names ({{t:12345}}), each once.
QList<int> templateTextIds(const QString& text);

// Reads a whole template file (UTF-8). Throws ReportError.
QString readTemplateFile(const QString& path, const QString& name);

} // namespace lumiro::report
