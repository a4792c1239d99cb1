#pragma once

#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

// Small text procedures of the windows and reports: blank tests, padding,
// the created-by and changed-by lines of documents, the salutation and the
// addressee block of letters, the forms of address and the e-mail check.
namespace lumiro::textos {

// TextoVazio: empty after trimming blanks.
bool textoVazio(const QString& text);
// RetiraEspacos: "0" for a blank text, otherwise the text without any blank.
QString retiraEspacos(const QString& text);
// PreencheEspacos: side 1 pads with blanks on the right, any other side on
// the left, up to `width` counted on the trimmed text. A text already as long
// as the width comes back as it is: never cut, never emptied.
QString preencheEspacos(const QString& text, int width, int side);

// Saudacao: the salutation of a letter for a form of address ("Dr." gives
// "Exmº. Sr. Dr."); empty for a form without one.
QString saudacao(const QString& formaTratamento);
// The salutation of the collection letters' address file, worded apart:
// "Exmº. Sr. " or "Exmª. Srª. " and the form for the titles ("Arq.", "Dr.",
// "Eng.", "Prof." and their feminine forms), "Exmº. Sr." for "Sr.",
// "Exmª. Srª. D." for "Srª." and "Sr(a).", "Exmº(ª). Sr.(ª)" for "Sr/Srª";
// empty for any other form, compared exactly.
QString saudacaoCobranca(const QString& formaTratamento);

// EmailValido: one "@"; before it a non-empty part of letters, digits, "_",
// "-" and "." that neither begins nor ends with "."; after it a part holding
// "." whose last part has two or three characters; no ".." anywhere.
bool emailValido(const QString& text);

// TextoRegisto: "Registo em dd-MM-yyyy hh:mm por <user name>." and
// "Última alteração em dd-MM-yyyy hh:mm por <user name>." for a document row
// with the audit columns CriadoPor, CriadoEm, AlteradoPor, AlteradoEm. A text
// is nullopt when its columns are not both set or the user does not exist
// (the window then keeps what it showed).
struct RegistoTexts {
    std::optional<QString> criado;
    std::optional<QString> alterado;
};
RegistoTexts textoRegisto(db::Database& db, const db::Row& document);

// PreencheDestinatario: the addressee of a payer for letters and listings.
// Name: the form of address, a blank and the name (at most 50 characters), or
// the name alone. Address: "Ao c. de ", the proxy's name, a line break and the
// proxy's address when the payer has a proxy (empty when the proxy has no
// address); otherwise the billing address, else the address. With `withEmail`
// the e-mail of the proxy or payer follows after "$". nullopt when the payer
// does not exist. `forma` is the payer's form of address, trimmed, and
// `email` the proxy's e-mail when the payer has a proxy, else the payer's,
// whatever `withEmail` says.
struct Destinatario {
    QString nome;
    QString morada;
    QString forma;
    QString email;
};
std::optional<Destinatario> preencheDestinatario(db::Database& db, std::int64_t codPagador, bool withEmail);
// The addressees of many payers, each as preencheDestinatario gives it, read
// with their proxies in one query per thousand payers; a payer that does not
// exist is left out.
std::map<std::int64_t, Destinatario> preencheDestinatarios(db::Database& db, const std::vector<std::int64_t>& payers,
                                                           bool withEmail);

// PreencheFormasTratamento: the forms of address in table order.
QStringList formasTratamento(db::Database& db);

} // namespace lumiro::textos
