#pragma once

#include "core/Records.h"
#include "core/Session.h"
#include "core/Validators.h"
#include "core/db/Database.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// An occurrence in a condominium followed from its report to its
// conclusion: who reported it, its type and equipment, the supplier told,
// the intervention, its cost and its posting.
namespace lumiro::occurrences {

// Who reported the occurrence: one of the condominium's owners and
// tenants ("C", the "Condóminos" option) or a contact ("O", "Contactos").
enum class Reporter { Payer, Contact };

using NamedRows = std::vector<std::pair<std::int64_t, QString>>;

// An occurrence as the record's boxes hold it: the named boxes keep the key
// of the row chosen (0 while their text names none chosen), masked dates
// "dd-mm-yyyy" and times "hh:mm" as typed.
struct OccurrenceForm {
    QString numero;                 // empty for a new occurrence
    QString condominio;             // "code - name"
    Reporter reporter = Reporter::Payer;
    bool filtraCondominio = true;   // the contacts of the condominium only (always for its payers)
    std::int64_t codContacto = 0;
    QString contacto;
    std::int64_t idTipo = 0;
    QString tipo;
    QString codEquipamento;
    QString equipamento;
    std::int64_t idTipoIntervencao = 0;
    QString tipoIntervencao;
    QString descricao;
    std::int64_t codFornecedor = 0;
    QString fornecedor;
    QString dataComunicacao, horaComunicacao; // the notice to the supplier
    QString tecnico;
    QString dataInicio, horaInicio;           // the intervention's start
    QString dataFim, horaFim;                 // and conclusion
    QString descIntervencao;
    QString custo;
    QString documento;
    QString dataLancamento;                   // the cost's posting
    QString dataOcorrencia, horaOcorrencia;   // the registration
    QString utilizador;                       // the registering user's name
    // A warning to show once the row is shown (a reporter gone); 0 none.
    int loadWarning = 0;
    bool operator==(const OccurrenceForm&) const = default;
};

enum class OccurrenceField {
    None, Condominio, Contacto, Tipo, Equipamento, TipoIntervencao, Descricao, Fornecedor, DataComunicacao,
    HoraComunicacao, Tecnico, DataInicio, HoraInicio, DataFim, HoraFim, DescIntervencao, Custo, Documento,
    DataLancamento, DataOcorrencia, HoraOcorrencia
};

// The cost box: two decimals, "." typed as ",".
const validators::AmountBox& costBox();

// One occurrence: shown, checked, saved and deleted. An object is the record
// as the record frame drives it (records::Record); the rules are also its
// static functions.
class OccurrenceRecord {
public:
    using Form = OccurrenceForm;
    using Field = OccurrenceField;
    static QString rightsKey() { return QStringLiteral("Ocorrencias"); }

    OccurrenceRecord(Session& session, QDateTime now) : session_(&session), now_(std::move(now)) {}

    std::optional<OccurrenceForm> read(const QString& key) const;
    // A new occurrence: every box empty, "Condóminos" chosen; the number of
    // the occurrence saved last and the registration date and time kept
    // (now when there are none yet).
    OccurrenceForm cleared(records::Mode mode, const OccurrenceForm& before) const;
    records::Refusal validate(records::Mode mode, OccurrenceForm& form) const;
    records::Result save(records::Mode mode, const OccurrenceForm& form) const;
    records::Result remove(const OccurrenceForm& form) const;

    // The stored occurrence; none when it is gone. A payer who no longer
    // owns or rents a fraction of the occurrence's condominium is not shown
    // (loadWarning 12362); a contact gone neither (10555).
    static std::optional<OccurrenceForm> read(db::Database& db, std::int64_t numero);
    static OccurrenceForm empty(const QDateTime& now);

    // The save's checks in order: condominium, reporter and type required;
    // with intervention data (technician, start or conclusion date or time,
    // intervention description) a supplier (10789) and the notice's date
    // and time (11417); the dates, times and cost readable; then every named
    // box resolved to its row's key: the row chosen while it exists, else
    // the first row of the box's name among the box's rows. A row chosen
    // that is gone meanwhile, or a name no row has, is refused.
    static records::Refusal validate(db::Database& db, OccurrenceForm& form);
    // Writes the occurrence in one transaction (checked again under it):
    // done with its number, missing when the occurrence to alter is gone.
    // The user needs the mode's right on "Ocorrencias". Throws db::DbError.
    static records::Result save(Session& session, records::Mode mode, const OccurrenceForm& form);
    // Deletes an occurrence (the user's delete right): missing when it is
    // gone or the number is empty.
    static records::Result remove(Session& session, const QString& numero);

    // The boxes' entries: the active condominiums as "code - name", the
    // occurrence and intervention types by description, the suppliers by
    // name, the condominium's equipment by description (code and
    // description).
    static QStringList condominiums(db::Database& db);
    static NamedRows types(db::Database& db);
    static NamedRows interventionTypes(db::Database& db);
    static NamedRows suppliers(db::Database& db);
    static std::vector<std::pair<QString, QString>> equipment(db::Database& db, const QString& condominiumBox);
    // The reporters offered: with "Condóminos" the condominium's owners by
    // name, then its tenants (a payer who owns and rents is listed twice);
    // with "Contactos" the contacts linked to the condominium, or every
    // contact when not filtered. Empty without a condominium where one is
    // needed.
    static NamedRows reporters(db::Database& db, Reporter reporter, bool filtered, const QString& condominiumBox);
    // The phones of a payer, contact or supplier on one line; empty when
    // there is none.
    static QString phones(db::Database& db, Reporter reporter, std::int64_t key);
    static QString supplierPhones(db::Database& db, std::int64_t key);

    // The checks when a box is left: a named box blank or one of its
    // entries (case and blanks around ignored); a date box blank or a date
    // (the registration date a date); a time box blank or a time of the
    // day "hh:mm" (12263).
    static records::Refusal checkNamed(const QString& text, const QStringList& names, int refusal, OccurrenceField field);
    static records::Refusal checkDate(const QString& box, OccurrenceField field);
    static records::Refusal checkTime(const QString& box, OccurrenceField field);
    // The cost box left: "." read as ",", an empty box "0"; a text that is
    // not an amount is refused (12175) and the box becomes "0".
    static records::Refusal leaveCost(QString& box);

    // The date of the maintenance task a saved occurrence proposes: none
    // unless it is concluded and its equipment has months ticked; from its
    // registration date (today when it has none).
    static std::optional<QDate> maintenanceDate(db::Database& db, std::int64_t numero, const QDate& today);

    // The reporter's refusal texts: required, and not among the entries.
    static int requiredText(Reporter reporter);
    static int unknownText(Reporter reporter);

private:
    Session* session_ = nullptr;
    QDateTime now_;
};

} // namespace lumiro::occurrences
