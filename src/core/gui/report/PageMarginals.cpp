/*
 * Lays out a report's page header or footer and refills it page by page. page() first fills the
 * template with the real flags and a placeholder for every text value, lays that out once per
 * distinct flag set, and records where each placeholder landed along with its character format.
 * Later calls overwrite only the slots whose text changed. When the filled HTML holds placeholders
 * that were not found as text in the laid-out document, the variant is unusable, and each page's
 * fully filled HTML is laid out instead, cached by its text in filled_. The document returned is
 * owned by these caches and changes on later calls.
 */
#include "PageMarginals.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

namespace lumiro::ui::report {

using lumiro::report::Values;

namespace {

// Placeholders are made of characters of the private use area, which no
// report text holds: U+E000, the value's index, U+E001.
constexpr char16_t kOpen = 0xE000;
constexpr char16_t kClose = 0xE001;

// Filled-in pieces kept when the placeholders cannot be used; a listing of
// many pages needs one at a time.
constexpr std::size_t kKeptFilled = 64;

// Index 3 gives U+E000, "3", U+E001; the expression in page() reads the digits back.
QString placeholder(int index)
{
    return QChar(kOpen) + QString::number(index) + QChar(kClose);
}

// The key lists every flag name with its value, e.g. two flags give "a=1;b=0;", so pages with
// equal flags share one variant.
QString flagsKey(const Values& values)
{
    QString key;
    for (const QString& name : values.flagNames())
        key += name + (values.flag(name) ? QStringLiteral("=1;") : QStringLiteral("=0;"));
    return key;
}

} // namespace

struct PageMarginal::Variant {
    LaidOutDocument laidOut;
    bool blank = false;                 // the piece is empty on such pages
    bool usable = false;                // every placeholder became text
    std::vector<Slot> places;            // by position
    std::vector<QTextCharFormat> formats;
    std::vector<QString> shown;         // the text each slot holds now
};

PageMarginal::PageMarginal(const lumiro::report::ReportDocument& report, Part part, const SheetStyle& style)
    : report_(report), part_(part), style_(style)
{
    // Decided once from the template; when empty, page() returns null without looking at any
    // values.
    empty_ = part == Part::Header ? !report.hasHeader() : !report.hasFooter();
}

PageMarginal::~PageMarginal() = default;

QString PageMarginal::html(const Values& values) const
{
    return part_ == Part::Header ? report_.headerHtml(values) : report_.footerHtml(values);
}

QTextDocument* PageMarginal::page(const Values& pageValues) const
{
    if (empty_)
        return nullptr;
    // operator[] creates an empty entry for a new flag set, which the block below fills; the entry
    // persists, so the fill and layout are done once per flag set.
    std::unique_ptr<Variant>& variant = variants_[flagsKey(pageValues)];
    if (!variant) {
        variant = std::make_unique<Variant>();
        const QStringList names = pageValues.textNames();
        // marked carries the real flags, so conditional parts resolve as on the real page, while
        // every text value becomes its placeholder.
        Values marked;
        for (const QString& flag : pageValues.flagNames())
            marked.set(flag, pageValues.flag(flag));
        for (int i = 0; i < int(names.size()); ++i)
            marked.set(names[i], placeholder(i));
        const QString text = html(marked);
        // An empty filling for these flags is remembered as blank, so later pages with the same
        // flags return null without filling again.
        variant->blank = text.isEmpty();
        if (!variant->blank) {
            variant->laidOut = layOut(text, style_);
            QTextDocument& doc = *variant->laidOut.document;
            static const QRegularExpression re(QStringLiteral("\\x{E000}(\\d+)\\x{E001}"));
            // Each search starts at the end of the previous match, so places are collected in
            // document order, which the backwards rewrite below relies on.
            for (QTextCursor c = doc.find(re, 0); !c.isNull(); c = doc.find(re, c.selectionEnd())) {
                // For a match of U+E000, "12", U+E001, mid(1).chopped(1) leaves "12".
                const int index = c.selectedText().mid(1).chopped(1).toInt();
                // A skipped index is not counted as a place, so the variant then ends up unusable
                // below.
                if (index < 0 || index >= int(names.size()))
                    continue;
                QTextCursor at(&doc);
                // One character inside the placeholder, the cursor reports the format of the
                // placeholder's own characters, which is reused for the value inserted later.
                at.setPosition(c.selectionStart() + 1);
                variant->places.push_back({c.selectionStart(), c.selectionEnd() - c.selectionStart(), names[index]});
                variant->formats.push_back(at.charFormat());
                // shown starts as the placeholder itself, so the first real page always differs
                // and writes its values in.
                variant->shown.push_back(c.selectedText());
            }
            // Markers are counted in the HTML, not in the document: a placeholder that ended up
            // inside markup or an attribute is in the HTML but never found as text, so the counts
            // differ and the per-page fallback is used.
            variant->usable = int(variant->places.size()) == int(text.count(QChar(kOpen)));
        }
    }
    if (variant->blank)
        return nullptr;
    if (variant->usable) {
        QTextDocument& doc = *variant->laidOut.document;
        // From the last place back, so that the places before stay put.
        for (int i = int(variant->places.size()) - 1; i >= 0; --i) {
            Slot& slot = variant->places[std::size_t(i)];
            const QString text = pageValues.text(slot.name);
            // An unchanged text is left alone, so a page with the same values as the previous call
            // makes no edits.
            if (text == variant->shown[std::size_t(i)])
                continue;
            QTextCursor c(&doc);
            c.setPosition(slot.position);
            c.setPosition(slot.position + slot.length, QTextCursor::KeepAnchor);
            // insertText replaces the selected slot and gives the new text the saved format, so
            // the value keeps the styling of the placeholder's spot.
            c.insertText(text, variant->formats[std::size_t(i)]);
            // Slots after this one were already rewritten in this pass, but their stored positions
            // serve the next call and must follow the change in length: a 3-character placeholder
            // replaced by "12" moves every later slot by -1.
            const int delta = int(text.size()) - slot.length;
            slot.length = int(text.size());
            variant->shown[std::size_t(i)] = text;
            for (std::size_t j = std::size_t(i) + 1; j < variant->places.size(); ++j)
                variant->places[j].position += delta;
        }
        return &doc;
    }
    const QString text = html(pageValues);
    if (text.isEmpty())
        return nullptr;
    // filled_ is keyed by the whole filled HTML, so pages whose values give identical text share
    // one layout.
    auto it = filled_.find(text);
    if (it == filled_.end()) {
        // Once kKeptFilled entries are kept the cache is emptied whole, not trimmed.
        if (filled_.size() >= kKeptFilled)
            filled_.clear();
        it = filled_.emplace(text, layOut(text, style_)).first;
    }
    return it->second.document.get();
}

double PageMarginal::height(const Values& pageValues) const
{
    const QTextDocument* doc = page(pageValues);
    // A missing or blank piece counts as 0 height, which PagedReport uses to drop the gap beside
    // it.
    return doc ? doc->size().height() : 0.0;
}

} // namespace lumiro::ui::report
