/*
 * Places a form's fields into their boxes and draws them. placeFields walks the field list in
 * groups, each a leading box plus the boxes marked more that follow it. The leading box's text is
 * split into words and the words fill the group's boxes in order, each box judged by measured
 * width; a text still too wide gets a proportionally smaller font size. Widths come from a
 * PointMetrics that measures on a tiny image set to 72 dots per inch, so they share the boxes'
 * unit of points. paintFields then draws the placed list, converting each size for the painter's
 * device resolution.
 */
#include "FieldPage.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace lumiro::ui::report {

using lumiro::report::FieldAlign;
using lumiro::report::FieldBox;
using lumiro::report::mmToPoints;

namespace {

// Widths measured in points: on a device of 72 dots per inch a point is a
// pixel.
class PointMetrics {
public:
    // The image is only used as a paint device for QFontMetricsF, which takes its resolution from
    // it.
    PointMetrics() : device_(1, 1, QImage::Format_ARGB32_Premultiplied)
    {
        device_.setDotsPerMeterX(2835);
        device_.setDotsPerMeterY(2835);
    }
    double width(const QString& family, double size, const QString& text) const
    {
        QFont font(family);
        font.setPointSizeF(size);
        // Measuring against the image, not the screen, makes the width independent of the
        // display's resolution.
        return QFontMetricsF(font, &device_).horizontalAdvance(text);
    }

private:
    QImage device_;
};

QRectF pointsOf(const QRectF& mm)
{
    // Each coordinate is converted on its own, so the rectangle keeps its position and size, only
    // in points.
    return QRectF(mmToPoints(mm.x()), mmToPoints(mm.y()), mmToPoints(mm.width()), mmToPoints(mm.height()));
}

} // namespace

std::vector<PlacedField> placeFields(const lumiro::report::FieldLayout& page)
{
    const PointMetrics metrics;
    std::vector<PlacedField> out;
    const std::vector<FieldBox>& boxes = page.fields;
    // first is the leading box of a group and the loop advances by whole groups; a box marked more
    // at index 0 still leads its own group, since only boxes after first are tested.
    for (std::size_t first = 0; first < boxes.size();) {
        std::size_t end = first + 1;
        while (end < boxes.size() && boxes[end].more)
            ++end;
        // Only the leading box's text is used; texts of the following boxes are ignored.
        // simplified() collapses whitespace, so "a  b\n c" gives the words a, b and c.
        QStringList rest = boxes[first].text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (std::size_t b = first; b < end; ++b) {
            const FieldBox& box = boxes[b];
            PlacedField placed;
            placed.box = pointsOf(box.mm);
            placed.align = box.align;
            placed.family = page.fontFamily;
            // The size falls back from the box to the group's leading box to the page font: a box
            // of size 0 in a group whose leader has 9 gets 9.
            placed.size = box.size > 0 ? box.size : (boxes[first].size > 0 ? boxes[first].size : page.fontSize);
            // The last box of a group takes every word left, whatever their width.
            if (b + 1 == end) {
                placed.text = rest.join(QLatin1Char(' '));
                rest.clear();
            } else {
                // At least one word, then as many as fit.
                QStringList line;
                while (!rest.isEmpty()) {
                    QStringList longer = line;
                    longer << rest.front();
                    // Each test measures the whole candidate line joined with spaces, so in a box
                    // 100 points wide the word that would push the line past 100 stays for the
                    // next box.
                    if (!line.isEmpty()
                        && metrics.width(placed.family, placed.size, longer.join(QLatin1Char(' '))) > placed.box.width())
                        break;
                    line = longer;
                    rest.removeFirst();
                }
                placed.text = line.join(QLatin1Char(' '));
            }
            const double width = metrics.width(placed.family, placed.size, placed.text);
            // Shrinks in proportion: a 150-point text in a 100-point box at size 9 becomes size 6.
            if (width > placed.box.width())
                placed.size *= placed.box.width() / width;
            out.push_back(placed);
        }
        first = end;
    }
    return out;
}

void paintFields(QPainter& painter, const std::vector<PlacedField>& fields)
{
    // A font's point size is turned into pixels at the device's resolution;
    // the painter draws in points, so the size is given in the device's
    // pixels per point.
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 72.0;
    painter.save();
    painter.setPen(Qt::black);
    for (const PlacedField& f : fields) {
        if (f.text.isEmpty())
            continue;
        QFont font(f.family);
        // On a 300 dpi device, size 9 is set as 9 × 72 / 300 = 2.16 points, which the device turns
        // into 9 of its pixels, i.e. 9 painter units.
        font.setPointSizeF(f.size * 72.0 / dpi);
        painter.setFont(font);
        // Any alignment other than Right or Centre falls back to left.
        const Qt::Alignment h = f.align == FieldAlign::Right    ? Qt::AlignRight
                                : f.align == FieldAlign::Centre ? Qt::AlignHCenter
                                                                : Qt::AlignLeft;
        // TextDontClip lets a text that still overhangs its box show past it rather than be cut;
        // AlignVCenter centres the single line vertically in the box.
        painter.drawText(f.box, int(h | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip), f.text);
    }
    painter.restore();
}

} // namespace lumiro::ui::report
