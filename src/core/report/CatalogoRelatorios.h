#pragma once

#include "core/InstallSettings.h"

#include <QString>

#include <optional>
#include <vector>

namespace lumiro::report {

struct CatalogueEntry {
    int number;
    QString name; // template name, spelt as the installations know it
};

// Where a template is read from.
struct TemplateSource {
    QString name;         // template name ("C_rCond")
    QString path;         // file or resource path
    bool customised = false;
    bool generic = false; // the program has no layout of its own for it yet
};

// The numbered reports of the program: every printed document and listing is
// asked for by number. Each number names a template; an installation may
// replace a layout by putting a customised copy, the name followed by "P"
// ("C_rReciboP.html"), in its templates folder.
class CatalogoRelatorios {
public:
    static const std::vector<CatalogueEntry>& entries();
    // Template name of a number (the catalogue's, or a document's numbered
    // from 1001: documents that had no number of their own); nullopt for
    // numbers without a template.
    static std::optional<QString> templateName(int number);

    // The templates folder of an installation's data folder, where customised
    // copies are looked up.
    static QString customFolder(const InstallSettings& settings);
    // Folder of the program's own templates (compiled-in resources).
    static QString standardFolder();
    static QString extension() { return QStringLiteral(".html"); }

    // The template of a report number: the customised copy when present,
    // otherwise the program's own, otherwise the generic listing layout.
    // Throws ReportError for a number without a template.
    static TemplateSource caminhoRelatorio(int number, const QString& customFolder);
    // A template by name (sub-templates and shared pieces): the customised
    // copy when present, otherwise the program's own. Throws ReportError when
    // neither exists.
    static TemplateSource locateNamed(const QString& name, const QString& customFolder);
    // The same for a file of another kind beside the templates (".campos":
    // the field layout of a form), customised as a template is.
    static TemplateSource locateNamed(const QString& name, const QString& customFolder, const QString& fileExtension);
};

} // namespace lumiro::report
