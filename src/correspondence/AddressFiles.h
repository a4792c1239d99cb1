#pragma once

#include "core/CsvFile.h"
#include "core/InstallSettings.h"
#include "core/db/Database.h"
#include "correspondence/CollectionLetters.h"
#include "correspondence/Criteria.h"
#include "correspondence/DocumentTemplates.h"
#include "correspondence/OdtMerge.h"

#include <QString>
#include <QStringList>

#include <vector>

// The address files of a word-processor mail merge: a CSV file (";", UTF-8
// with a byte-order mark, CR LF) with the header
// FormaTratamento;Nome;Morada;Email;CodFraccao;Permilagem;Obs, every value a
// text, the address's line break kept inside its quoted value.
namespace lumiro::correspondence {

const QStringList& addressFileFields();

// The owners or tenants of the marked fractions of a condominium.
struct AddressFileRequest {
    QString codCondominio;
    Addressee entidade = Addressee::Proprietario;
    bool agrupar = true;       // one record per payer (and proxy); else one per fraction
    QStringList fraccoes;      // the marked fractions' stored codes, in grid order
};

// The records, by the payer's name: the salutation of the payer's form of
// address, the name, the address (the proxy's "Ao c. de" block, else the
// billing address when filled, else the address), the payer's own e-mail,
// and, ungrouped, the fraction's code and per-mille with a decimal comma
// (grouped: empty and "0"), then the payer's notes. A fraction without
// such a payer gives no record.
std::vector<QStringList> addressRecords(db::Database& db, const AddressFileRequest& request);

// The address file of the collection letters: the addressees of the letters
// the request's marked fractions would receive (the payer rule and the
// owner's copies as the letters have them), the credits always taken and no
// balance rule applied, so that an addressee in credit still gets a record.
// Grouped, one record per addressee; else one per addressee and fraction,
// with the fraction's code and per-mille. The records go by the addressee's
// name: the salutation of the collection letters (saudacaoCobranca) of the
// text before the name's first blank, and the rest of the name, when the
// addressee has a form of address; else no salutation and the whole name;
// the mailing address, the e-mail (the proxy's when there is one), and no
// notes. An addressee who is not a payer gives no record.
std::vector<QStringList> collectionAddressRecords(db::Database& db, const LetterRequest& request, int languageOffset);

// The checks of the collection letters' address file, once the file is
// chosen: a condominium (10441), then a marked fraction (11778); 0 when it
// passes.
int collectionAddressRefusal(const LetterRequest& request);

// Writes the records at `path`, owner-only (personal data); a file there is
// replaced only once the new one is whole. The per-mille is a value; every
// other field is a text, kept from being read as a formula.
csv::WriteResult writeAddressFile(const QString& path, const std::vector<QStringList>& records);

// Whether `path` lies in the program's own folders (the data folder's
// BDados, the workstation folder), which no file for other programs may
// replace; paths are compared once made canonical.
bool isProgramPath(const InstallSettings& install, const QString& path);

// The letters of an address file, merged by the program from a document of
// the templates folder, are written beside the file under its name with
// ".odt" ("<name>-cartas.odt" when the address file is itself so named).
QString letterDocumentPath(const QString& addressFile);

struct LetterDocument {
    OdtMerge::Result result;
    QString path;         // the document
    QString templatePath; // the kind's document it was merged from
};
LetterDocument writeLetterDocument(const DocumentTemplates& templates, DocumentKind kind, const QString& addressFile,
                                   const std::vector<QStringList>& records);
// What the final message says of the document: where it is, or why it was
// not made.
QString letterDocumentText(const LetterDocument& document, int languageOffset);

} // namespace lumiro::correspondence
