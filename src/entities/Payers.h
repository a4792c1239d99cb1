#pragma once

#include "core/ListColumns.h"
#include "core/Records.h"
#include "core/Session.h"
#include "core/db/Database.h"
#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The payers (TPagador): owners and tenants of fractions, who pay their
// charges. Fractions name them by key, and so do notices, receipts, credits
// and direct-debit authorisations.
namespace lumiro::entities {

// The payment forms of a payer, in the combo's order: "Numerário",
// "Cheque", "Transferência", "Multibanco", "Débito directo", "Outra", "CTT".
QStringList paymentCaptions(int languageOffset);
inline constexpr int kDirectDebitPosition = 4;
// The stored code (Referencia) of a combo position: the position, except
// that Multibanco (3) is stored "4" and direct debit (4) "3"; no choice (-1)
// is stored "-1".
QString paymentCode(int position);
// The combo position of a stored code: empty or Null shows "Numerário" (0),
// "-1" and codes outside the list no choice (-1).
int paymentPosition(const QString& code);

// The marital status combo: an empty entry, "Solteiro", "Casado", "União de
// facto", "Divorciado", "Viúvo".
QStringList maritalCaptions(int languageOffset);

// The identity document of a payer: its kind and the mask of its box.
enum class DocumentKind { None, BI, CartaoCidadao, Passaporte };
QStringList documentCaptions(int languageOffset); // "", "BI", "C. Cidadão", "Passaporte"
// "##########" (BI), "##########-#-aaa" (citizen card), "a#####"
// (passport); "#" with no kind (the box is then off).
QString documentMask(DocumentKind kind);
// A stored number in its kind's box: a citizen card number whose part
// before the first "-" is short is filled out to ten positions.
QString documentShown(DocumentKind kind, const QString& stored);

// The spouse's identity card and the bank account number boxes.
inline const QString kMaskBIConjuge = QStringLiteral("##########");
inline const QString kMaskNConta = QStringLiteral("############");

// The payer record as its boxes hold it.
struct PayerForm {
    std::int64_t codPagador = 0; // 0: a new payer
    QString nomeCarregado;       // the name as the row was shown
    QString formaTratamento;     // as the combo shows it
    QString nome;
    std::int64_t codTipo = 0;    // the type chosen; 0 while the text names none chosen
    QString tipo;                // the type box's text
    QString nContribuinte;
    int tipoDoc = 0;             // DocumentKind
    QString biPagador;           // the document box, "_" included
    QString morada;
    QString moradaFact;
    QString telefones;
    QString email;
    QString email1;
    QString email2;
    QString dtNascimento;        // a date box, "__-__-____" when empty
    QString profissao;
    int estadoCivil = 0;         // 0 none, 1 to 5 "Solteiro" ... "Viúvo"
    QString matriculas;
    QString obs;
    std::int64_t codProcurador = 0; // the proxy chosen; 0 while the text names none chosen
    QString procurador;          // the proxy box's text
    QString conjuge;
    QString biConjuge;           // "__________" when empty
    QString dtNascimentoConjuge; // "__-__-____" when empty
    QString nContribuinteConjuge;
    int pagamento = 0;           // payment combo position; -1 no choice
    QString banco;
    QString nConta;              // "____________" when empty
    QString nib;
    bool lmMaisEmail = false;
    bool lmMaisCarta = false;
    bool operator==(const PayerForm&) const = default;
};

// The boxes a refusal focuses.
enum class PayerField {
    None, Nome, Email, Email1, Email2, Contribuinte, Documento, DtNascimento, DtNascimentoConjuge, Nib, Procurador
};

// What the birthday button hands to the agenda's task record: the next
// birthday, a yearly recurrence and the notes "aniversário de <name>".
struct BirthdayTask {
    QDate date;
    int cycle = 6; // the recurrence box's position of "Anual"
    QString notes;
};

// The payer record: an object is the record as the record frame drives it
// (records::Record); the rules are also its static functions.
class PayerRecord {
public:
    using Form = PayerForm;
    using Field = PayerField;
    // The rights key of the payer writers.
    static QString rightsKey() { return QStringLiteral("Pagador"); }

    explicit PayerRecord(Session& session) : session_(&session) {}
    std::optional<PayerForm> read(const QString& key) const;
    // Cleared: the blank form, the form of address keeping its choice.
    PayerForm cleared(records::Mode mode, const PayerForm& before) const;
    records::Refusal validate(records::Mode mode, PayerForm& form) const;
    records::Result save(records::Mode mode, const PayerForm& form) const;
    records::Result remove(const PayerForm& form) const;

    static std::optional<db::Row> read(db::Database& db, std::int64_t codPagador);
    static PayerForm show(db::Database& db, const db::Row& row);
    // A new payer's form: every box empty, "Numerário" chosen.
    static PayerForm blank();
    // Every payer's key in table order: the rows the record browses.
    static QStringList browseKeys(db::Database& db);
    // The proxy combo: key and name of every proxy, by name.
    static std::vector<std::pair<std::int64_t, QString>> proxies(db::Database& db);

    // Leaving the name, and the save: another payer with the name (11490),
    // unless the payer holds it as stored (records::newlyHeldByAnother).
    static records::Refusal checkName(db::Database& db, const QString& name, std::int64_t codPagador);
    // Leaving the tax number: another payer with it (11460).
    static records::Refusal checkTaxNumber(db::Database& db, const QString& number, std::int64_t codPagador);
    // Leaving the NIB: a text that is not digits only (12524).
    static records::Refusal checkNib(const QString& nib);
    // Leaving a date box: not a date (10647).
    static records::Refusal checkDate(const QString& boxText, PayerField field);
    // Leaving the proxy box: a text that names no proxy (11904).
    static records::Refusal checkProxy(db::Database& db, const QString& text);
    // The document of its kind: a BI or passport without a number (12342,
    // 12343), a citizen card whose six characters from the first "-" hold a
    // placeholder (12341).
    static records::Refusal checkDocument(int tipoDoc, const QString& boxText);

    // The checks of a save before its confirmation, in order: a blank name
    // (11485), another payer with the name (11490), the first e-mail box
    // that holds no valid address ("Endereço de email (" n ") inválido."),
    // e-mail reception without e-mail 1 (12372), the tax number of another
    // payer (11215, the number, 11687: altering leaves out payers whose
    // number is empty or reads as no positive number), a date or a NIB the
    // boxes refuse.
    static records::Refusal validate(db::Database& db, records::Mode mode, const PayerForm& form,
                                     int languageOffset);
    // Whether saving renames the payer (its name changed other than in case).
    static bool renames(records::Mode mode, const PayerForm& form);
    // Writes a payer in one transaction: the checks again, then the
    // document's; the type and proxy by the key chosen, else by the text's
    // name (0 when none); the texts trimmed, the spouse's tax number
    // followed by one blank, the masked boxes without "_". Missing (11667)
    // when the payer to alter is gone. The user needs the mode's right on
    // "Pagador".
    static records::Result save(Session& session, records::Mode mode, const PayerForm& form);
    // Deletes a payer that nothing names, the refusals in order: notices of
    // a fraction (10936), receipts (10968), credits (10944), fractions as
    // owner or tenant (10952), notices without a fraction (10936), direct-
    // debit authorisations (12520). Missing 11667. The user needs the
    // delete right on "Pagador".
    static records::Result remove(Session& session, std::int64_t codPagador);

    // The address proposed for a new payer picked for a fraction: the
    // fraction's zone (by its key, else by its name in the condominium) with
    // an address, its first line, a blank, the fraction's name and the rest
    // from the first line break on; a one-line address, " - " and the name.
    // nullopt when the zone has no address.
    static std::optional<QString> proposedAddress(db::Database& db, const QString& condominium,
                                                  std::int64_t codZona, const QString& zoneName,
                                                  const QString& fractionName);
    // The birthday task of a birth date on `today`: this year's birthday, or
    // next year's when this year's is past (29 February is the 28th in other
    // years). nullopt without a birth date.
    static std::optional<BirthdayTask> birthday(const QString& boxText, const QString& name, const QDate& today,
                                                int languageOffset);
    // Whether the direct-debit button shows: a NIB and "Débito directo".
    static bool showsAuthorisations(const QString& nib, int pagamento);

    // The payer's data sheet (report 52): the row's values by column name,
    // texts for the coded ones.
    static report::Values sheetValues(db::Database& db, std::int64_t codPagador, int languageOffset);

private:
    Session* session_ = nullptr;
};

// The payer whose data sheet is printed.
struct PayerSheetOptions {
    std::int64_t codPagador = 0;
};

// The payer's data sheet (report 52) titled "Dados do condómino".
inline constexpr report::ReportNumber<PayerSheetOptions> kPayerSheetReport{52};
report::BuiltReport payerSheetReport(db::Database& db, std::int64_t codPagador, int languageOffset);
// Registers the reports the entities subsystem builds: the payer's data
// sheet (52, command-line option "CodPagador") and the lists of the four registers (73
// to 76, entities/EntityPrinting.h).
void registerReports(report::ReportRegistry& registry);

// One line of a payer's fractions: the condominium (on the first line of
// each condominium only), the fraction and "P" (owner) or "I" (tenant).
struct PayerFractionLine {
    QString condominio;
    QString fraccao;
    QString papel;
    bool operator==(const PayerFractionLine&) const = default;
};
// Every fraction the payer owns or rents, by condominium and fraction code;
// a fraction owned and rented by the payer gives two lines.
std::vector<PayerFractionLine> payerFractions(db::Database& db, std::int64_t codPagador);

// The payer list: key, name, type, phones and notes (line breaks as
// blanks), each title ordering by its column, then the name.
class PayerList {
public:
    // The field combo, in order.
    enum class Field { Nome, Condominio, Tipo, Contribuinte, Documento, Telefone, Obs, Conjuge, Nib, Email, Matricula };
    static const lists::Columns& table();
    // The payers the filter keeps. "Condomínio" lists the owners of a
    // fraction of the condominiums it keeps, once per condominium; tenants
    // are not listed by it.
    static lists::ListQuery query(const lists::Filter& filter);
    // Key and name of every payer, by name (namesakes by key): the payer
    // combos of other windows.
    static std::vector<std::pair<std::int64_t, QString>> choices(db::Database& db);
};

} // namespace lumiro::entities
