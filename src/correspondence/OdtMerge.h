#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Letters merged by the program from a text document and the records of an
// address file.
namespace lumiro::correspondence {

class OdtMerge {
public:
    enum class Outcome {
        Written,
        TemplateMissing,    // no file at the template's path
        TemplateUnreadable, // not an OpenDocument text the merge can read
        NoRecords,          // nothing to merge
        WriteFailed,        // the document could not be written; nothing left behind
    };
    struct Result {
        Outcome outcome = Outcome::Written;
        QString detail; // what failed, for the log
    };

    // Fields are written in the template's text between « and », with the
    // address file's names («Nome», «Morada»...).
    OdtMerge(QStringList fields, std::vector<QStringList> records);

    // Writes at `target` one document holding the template's body once per
    // record, in order, each after the first beginning on a new page, every
    // field replaced by the record's value (a line break in the value is a
    // line break of the document). A field that the suite split over several
    // spans of one paragraph is found all the same: the value takes the
    // formatting of the span where the field begins. The other parts of the
    // template (styles, pictures, manifest) are copied as they are. The file
    // is owner-only (it holds names and addresses), written beside the
    // target and renamed when whole.
    Result write(const QString& templatePath, const QString& target) const;

private:
    QStringList fields_;
    std::vector<QStringList> records_;
};

} // namespace lumiro::correspondence
