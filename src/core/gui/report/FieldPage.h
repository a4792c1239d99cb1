#pragma once

#include "core/report/FieldLayout.h"

#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace lumiro::ui::report {

// A line of a form as it is drawn: its box in points from the paper's
// top-left corner, its text and the font size that makes the text fit.
struct PlacedField {
    QRectF box;
    QString text;
    lumiro::report::FieldAlign align = lumiro::report::FieldAlign::Left;
    QString family;
    double size = 0;
};

// The fields of a form placed in their boxes: a field's words go into its
// first box while they fit, the rest into the boxes marked "more" after it,
// the last box taking what is left; a text wider than its box is drawn
// smaller, never cut.
std::vector<PlacedField> placeFields(const lumiro::report::FieldLayout& page);

// Draws the placed fields; one unit of the painter is one point.
void paintFields(QPainter& painter, const std::vector<PlacedField>& fields);

} // namespace lumiro::ui::report
