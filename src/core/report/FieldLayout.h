#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace lumiro::report {

enum class FieldAlign { Left, Right, Centre };

// One box of a form's field, in millimetres from the top-left corner of the
// paper. A box marked `more` takes the words the box before it could not
// hold (an amount in words written over the lines of a cheque).
struct FieldBox {
    QRectF mm;
    FieldAlign align = FieldAlign::Left;
    double size = 0;        // the font size in points; 0: the page's
    QString text;           // "{{valor}}": template text, filled with the report's values
    bool more = false;
};

// A pre-printed form (a cheque): a paper size and its fields drawn at fixed
// places, read from a layout file beside the report templates (its name
// with ".campos"; the installation's customised copy, "P" before the
// extension, first). The file, one line each, "#" starting a comment:
//
//   paper width=176 height=80
//   font family="DejaVu Sans" size=10
//   field x=128 y=9 width=42 height=6 align=right text="{{valor}}"
//   more x=8 y=29 width=162 height=6
//
// Distances in millimetres (a decimal point), sizes in points; `align` is
// left (the default), right or centre; `size` on a field or a box sets its
// own font size. A value with blanks goes between double quotes, where \"
// is a quote and \\ a backslash.
struct FieldLayout {
    QString name;
    QSizeF paperMm;
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 10;
    std::vector<FieldBox> fields;

    // Throws ReportError naming the file's line at fault.
    static FieldLayout parse(const QString& name, const QString& text);
    static FieldLayout load(const QString& name, const QString& customFolder);
    static QString extension() { return QStringLiteral(".campos"); }
};

// Millimetres to points (1/72 inch).
inline double mmToPoints(double mm)
{
    return mm * 72.0 / 25.4;
}

} // namespace lumiro::report
