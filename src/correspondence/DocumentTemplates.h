#pragma once

#include "core/InstallSettings.h"

#include <QString>
#include <QStringList>

// The text documents the correspondence is merged from, kept in the folder
// "Textos" of the data folder where the user edits them with any office
// suite: "Convocat.odt" (circulars), "Declarac.odt" (the reserve-fund
// declaration) and "Cobranca.odt" (collection letters). Nothing outside that
// folder is listed, opened, adopted or deleted through these functions.
namespace lumiro::correspondence {

enum class DocumentKind { Circular, Declaracao, Cobranca };

// "Convocat.odt", "Declarac.odt", "Cobranca.odt".
QString documentName(DocumentKind kind);

class DocumentTemplates {
public:
    explicit DocumentTemplates(QString folder);
    static DocumentTemplates of(const InstallSettings& install);

    const QString& folder() const { return folder_; }
    bool exists() const;

    // Copies the program's plain documents into the folder (made when
    // missing), each only when the folder has no file of its name: a user's
    // document is never replaced. False when one could not be written.
    bool seed() const;

    // The ".odt" files of the folder, by name, without regard to case;
    // links that lead out of the folder are not listed.
    QStringList documents() const;

    // The canonical path of a document of the folder, or empty: a name with
    // a path separator, "." or "..", a file that is not there or a link that
    // leads out of the folder.
    QString path(const QString& name) const;
    QString path(DocumentKind kind) const { return path(documentName(kind)); }
    // The path where a kind's document belongs, whether it is there or not.
    QString placeOf(DocumentKind kind) const;

    // Why a document may not be deleted: the three documents of the program
    // (11374, names compared without regard to case), the only document left
    // (10791); 0 when it may.
    int deletionRefusal(const QString& name) const;
    // Deletes a document the refusal lets go. False when it could not.
    bool remove(const QString& name) const;

    // Makes a document of the folder the kind's document: its bytes are
    // written beside the kind's document and renamed over it once whole. On
    // a failure the kind's document is as it was and `error` says why.
    bool adopt(const QString& name, DocumentKind kind, QString* error = nullptr) const;

private:
    QString folder_;
};

} // namespace lumiro::correspondence
