/*
 * Keeps the letter templates in one folder and resolves every name to a canonical path inside it
 * before anything is done with it. path() is the gate that documents, deletionRefusal, remove and
 * adopt all go through. A separator, a dot name, a missing file or a link that ends elsewhere
 * yields an empty path, and the operation declines. seed copies the bundled templates from the
 * ":/templates/" resources. deletionRefusal protects the three kinds' names and the last document
 * left.
 */
#include "DocumentTemplates.h"

#include "core/OperatingSystem.h"
#include "core/TextIds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace lumiro::correspondence {

namespace {

// Lists every DocumentKind, so the loops in seed and deletionRefusal cover all three.
const DocumentKind kKinds[] = {DocumentKind::Circular, DocumentKind::Declaracao, DocumentKind::Cobranca};

// A plain file name of the folder: no separator, not "." or "..".
bool plainName(const QString& name)
{
    // A name with an embedded NUL character is refused as well.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QChar(0));
}

bool isDocumentName(const QString& name)
{
    return name.endsWith(QLatin1String(".odt"), Qt::CaseInsensitive);
}

} // namespace

QString documentName(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Circular: return QStringLiteral("Convocat.odt");
    case DocumentKind::Declaracao: return QStringLiteral("Declarac.odt");
    case DocumentKind::Cobranca: return QStringLiteral("Cobranca.odt");
    }
    return {};
}

DocumentTemplates::DocumentTemplates(QString folder) : folder_(std::move(folder)) {}

DocumentTemplates DocumentTemplates::of(const InstallSettings& install)
{
    return DocumentTemplates(QDir(install.dataFolder).filePath(QStringLiteral("Textos")));
}

bool DocumentTemplates::exists() const
{
    return QFileInfo(folder_).isDir();
}

bool DocumentTemplates::seed() const
{
    if (!QDir().mkpath(folder_))
        return false;
    bool ok = true;
    // The names are read once, hidden and system entries included, so a file seen only with those
    // flags still counts as present.
    const QStringList names = QDir(folder_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const DocumentKind kind : kKinds) {
        const QString target = placeOf(kind);
        // A document of that name in other capitals is the user's too.
        const bool present = std::any_of(names.cbegin(), names.cend(), [&](const QString& n) {
            return n.compare(documentName(kind), Qt::CaseInsensitive) == 0;
        });
        // isSymLink also catches a dangling link, for which exists() is false; such a link is left
        // in place rather than copied over.
        if (present || QFileInfo(target).exists() || QFileInfo(target).isSymLink())
            continue;
        if (!os::copiaFicheiro(QStringLiteral(":/templates/") + documentName(kind), target).ok)
            ok = false;
    }
    return ok;
}

QStringList DocumentTemplates::documents() const
{
    QStringList out;
    if (!exists())
        return out;
    // The IgnoreCase flag gives the case-blind order. Each name also passes through path(), so a
    // link leading out of the folder is dropped.
    for (const QString& name : QDir(folder_).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase))
        if (isDocumentName(name) && !path(name).isEmpty())
            out << name;
    return out;
}

QString DocumentTemplates::path(const QString& name) const
{
    if (!plainName(name) || !exists())
        return {};
    // The folder is canonicalised too, so a folder reached through a link still compares equal to
    // the file's canonical parent.
    const QString folder = QFileInfo(folder_).canonicalFilePath();
    const QFileInfo file(QDir(folder_).filePath(name));
    const QString canonical = file.canonicalFilePath();
    // The canonical file's parent must be the canonical folder exactly, so a file in a subfolder
    // or outside the folder fails.
    if (canonical.isEmpty() || !QFileInfo(canonical).isFile() || QFileInfo(canonical).absolutePath() != folder)
        return {};
    return canonical;
}

QString DocumentTemplates::placeOf(DocumentKind kind) const
{
    return QDir(folder_).filePath(documentName(kind));
}

int DocumentTemplates::deletionRefusal(const QString& name) const
{
    const QString target = path(name);
    for (const DocumentKind kind : kKinds) {
        // This check catches the same name in other capitals; the check below catches a link that
        // aliases a kind's document.
        if (name.compare(documentName(kind), Qt::CaseInsensitive) == 0)
            return txt::NaoDeveraEliminarEsteDocumento;
        // The same file reached through another name (a link).
        const QString own = path(kind);
        if (!target.isEmpty() && !own.isEmpty() && target == own)
            return txt::NaoDeveraEliminarEsteDocumento;
    }
    // The count includes the document being deleted, so with one document listed every name is
    // refused.
    if (documents().size() < 2)
        return txt::EOUnicoDocumentoDisponivel;
    return 0;
}

bool DocumentTemplates::remove(const QString& name) const
{
    if (deletionRefusal(name) != 0)
        return false;
    // The link itself, not what it leads to.
    if (path(name).isEmpty())
        return false;
    return QFile::remove(QDir(folder_).filePath(name));
}

bool DocumentTemplates::adopt(const QString& name, DocumentKind kind, QString* error) const
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QString source = path(name);
    if (source.isEmpty())
        return fail(QStringLiteral("%1: not a document of %2").arg(name, folder_));
    // Adopting the kind's own document (the same canonical path) succeeds without copying a file
    // onto itself.
    if (source == path(kind))
        return true;
    const os::CopyResult copied = os::copiaFicheiro(source, placeOf(kind));
    // On a failed copy, the copy's own message becomes the error text.
    return copied.ok || fail(copied.message);
}

} // namespace lumiro::correspondence
