#pragma once

#include "core/gui/report/ReportSheets.h"
#include "core/report/ReportTemplate.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

class QTextDocument;

namespace lumiro::ui::report {

// The page header or the page footer of a report, laid out once and filled
// in page by page. The piece is filled in with a placeholder for every value
// of a page (page number, page count, page totals) and laid out once for
// each set of page flags (first page, last page); a page then only puts its
// texts in the placeholders. A template whose placeholders do not all end up
// as text (a page value inside an attribute) is filled in and laid out page
// by page instead.
class PageMarginal {
public:
    enum class Part { Header, Footer };
    PageMarginal(const lumiro::report::ReportDocument& report, Part part, const SheetStyle& style);
    ~PageMarginal();
    PageMarginal(const PageMarginal&) = delete;
    PageMarginal& operator=(const PageMarginal&) = delete;

    bool empty() const { return empty_; }
    // The piece of a page with `pageValues`, laid out; null when the template
    // has none. Valid until the next call.
    QTextDocument* page(const lumiro::report::Values& pageValues) const;
    double height(const lumiro::report::Values& pageValues) const;

private:
    struct Slot {
        int position = 0;
        int length = 0;
        QString name;
    };
    struct Variant;
    QString html(const lumiro::report::Values& values) const;

    const lumiro::report::ReportDocument& report_;
    Part part_;
    SheetStyle style_;
    bool empty_ = true;
    mutable std::map<QString, std::unique_ptr<Variant>> variants_;   // by page flags
    mutable std::map<QString, LaidOutDocument> filled_;             // by filled-in text (no placeholders)
};

} // namespace lumiro::ui::report
