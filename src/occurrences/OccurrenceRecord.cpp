/*
 * Maps an occurrence record between its boxes and a TOcorrencia row. read fills the form from one
 * joined query, with separate lookups for the reporter and the equipment. validate checks the
 * boxes in a fixed order and then resolves each name to a row key, writing the keys back into the
 * form. save builds the columns from that resolved form and runs validate again inside
 * records::writeRow. The static list functions feed the boxes' entries, the check functions serve
 * boxes as they are left, and the instance methods forward to the static ones with the session and
 * the time the object holds.
 */
#include "OccurrenceRecord.h"

#include "core/CondominiumChoice.h"
#include "core/Dates.h"
#include "core/Formats.h"
#include "core/ListQuery.h"
#include "core/HeldRows.h"
#include "core/LookupRecord.h"
#include "core/RecordWriter.h"
#include "core/TextIds.h"
#include "occurrences/Types.h"
#include "occurrences/Equipment.h"
#include "occurrences/OccurrenceClosing.h"

namespace lumiro::occurrences {

namespace {
namespace FILE_LOCAL {

// The empty mask of a time box: what a blank stored time shows, and what empty() puts in the
// notice, start and conclusion times.
const QString kEmptyTime = QStringLiteral("__:__");

bool sameName(const QString& a, const QString& b)
{
    // Names match after trimming with case ignored, so " Lift " matches "lift".
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// A time box's stored text: "hh:mm", or Null when nothing is typed.
db::Value storedTime(const QString& box)
{
    // Expects the four digits checkTime accepts: "09:30" yields "0930", which is stored as
    // "09:30".
    const QString d = typedDigits(box);
    if (d.isEmpty())
        return {};
    return d.left(2) + QLatin1Char(':') + d.mid(2, 2);
}

QString shownTime(const db::Value& stored)
{
    const QString t = stored.toText().trimmed();
    // A Null or blank stored time shows the empty mask rather than an empty box.
    return t.isEmpty() ? kEmptyTime : t;
}

QString shownDate(const db::Row& r, QStringView column)
{
    // A Null column becomes an invalid QDate, which dataMascara shows the same way empty() shows a
    // blank date box.
    return formats::dataMascara(r[column].isNull() ? QDate() : r.date(column));
}

// A date box read after its check: the date, or Null when empty.
db::Value storedDate(const QString& box)
{
    const Reading<QDate> d = dates::readBox(box);
    return d ? db::Value(d.value()) : db::Value();
}

bool filled(const QString& box)
{
    // Only digits count as typed, so a box holding just its mask is empty.
    return !typedDigits(box).isEmpty();
}

// The box of a column naming a row: one found gone when the save holds it
// is refused on its box, as the checks refuse it when it was gone before.
int boxOf(const QString& column)
{
    using F = OccurrenceField;
    // CodCondominio is not listed because the condominium is held through writeRow's first step
    // instead. A column that is not listed gives 0.
    static const std::pair<const char*, F> boxes[] = {
        {"CodContacto", F::Contacto}, {"CodFornecedor", F::Fornecedor},     {"CodEquipamento", F::Equipamento},
        {"idTipoOcorrencia", F::Tipo}, {"idTipoIntervencao", F::TipoIntervencao},
    };
    for (const auto& [name, field] : boxes)
        if (column == QLatin1String(name))
            return int(field);
    return 0;
}

// The rights key, table and key column that save and remove both hand to the record writer.
const records::RowTable kOccurrenceTable{OccurrenceRecord::rightsKey(), QStringLiteral("TOcorrencia"),
                                         QStringLiteral("idOcorrencia")};

// The number box as the row's key: Null (no row) when it is not a number.
db::Value occurrenceKey(const QString& numero)
{
    bool ok = false;
    // Trimmed first, so " 42 " gives 42; an empty or non-numeric box gives Null.
    const std::int64_t n = numero.trimmed().toLongLong(&ok);
    return ok ? db::Value(n) : db::Value();
}

} // namespace FILE_LOCAL
} // namespace

const validators::AmountBox& costBox()
{
    // One shared box, so validate, save and leaveCost all read the cost the same way, with a typed
    // point taken as the decimal comma.
    static const validators::AmountBox box{.pointIsComma = true};
    return box;
}

std::optional<OccurrenceForm> OccurrenceRecord::read(const QString& key) const
{
    bool ok = false;
    // A key that is not a whole number gives no record, without touching the database.
    const std::int64_t n = key.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return read(session_->db(), n);
}

OccurrenceForm OccurrenceRecord::cleared(records::Mode, const OccurrenceForm& before) const
{
    // Keeps the shown number. The registration date and time are kept only when the date box has
    // digits; otherwise they are the object's time, as empty() sets them.
    OccurrenceForm f = empty(now_);
    f.numero = before.numero;
    if (FILE_LOCAL::filled(before.dataOcorrencia)) {
        f.dataOcorrencia = before.dataOcorrencia;
        f.horaOcorrencia = before.horaOcorrencia;
    }
    // An empty user box takes the session's user name.
    f.utilizador = before.utilizador.isEmpty() ? session_->userName : before.utilizador;
    return f;
}

records::Refusal OccurrenceRecord::validate(records::Mode, OccurrenceForm& form) const
{
    return validate(session_->db(), form);
}

records::Result OccurrenceRecord::save(records::Mode mode, const OccurrenceForm& form) const
{
    return save(*session_, mode, form);
}

records::Result OccurrenceRecord::remove(const OccurrenceForm& form) const
{
    return remove(*session_, form.numero);
}

OccurrenceForm OccurrenceRecord::empty(const QDateTime& now)
{
    OccurrenceForm f;
    // The notice, start, conclusion and posting dates show the empty mask; the registration is the
    // only filled date.
    for (QString* d : {&f.dataComunicacao, &f.dataInicio, &f.dataFim, &f.dataLancamento})
        *d = formats::dataMascara(QDate());
    for (QString* t : {&f.horaComunicacao, &f.horaInicio, &f.horaFim})
        *t = FILE_LOCAL::kEmptyTime;
    f.dataOcorrencia = formats::dataMascara(now.date());
    // Minutes without seconds, matching the hh:mm the time boxes hold.
    f.horaOcorrencia = now.time().toString(QStringLiteral("HH:mm"));
    return f;
}

std::optional<OccurrenceForm> OccurrenceRecord::read(db::Database& db, std::int64_t numero)
{
    using namespace FILE_LOCAL;
    // The LEFT JOINs keep the occurrence when a related row is gone. Each missing joined name is
    // then Null, and the code below leaves that box and its key empty.
    const auto row = db.queryOne(
        QStringLiteral("SELECT TOcorrencia.*, TCondominio.Nome AS NomeCondominio, TTipoOcorrencia.Descricao AS NomeTipo, "
                       "TFornecedor.Nome AS NomeFornecedor, TTipoIntervencao.Descricao AS NomeIntervencao, "
                       "TUtilizador.Nome AS NomeUtilizador FROM TOcorrencia "
                       "LEFT JOIN TCondominio ON TCondominio.CodCondominio = TOcorrencia.CodCondominio "
                       "LEFT JOIN TTipoOcorrencia ON TTipoOcorrencia.idTipoOcorrencia = TOcorrencia.idTipoOcorrencia "
                       "LEFT JOIN TFornecedor ON TFornecedor.CodFornecedor = TOcorrencia.CodFornecedor "
                       "LEFT JOIN TTipoIntervencao ON TTipoIntervencao.idTipoIntervencao = TOcorrencia.idTipoIntervencao "
                       "LEFT JOIN TUtilizador ON TUtilizador.CodUtilizador = TOcorrencia.CodUtilizador "
                       "WHERE TOcorrencia.idOcorrencia = ?"),
        {numero});
    if (!row)
        return std::nullopt;
    const db::Row& r = *row;
    OccurrenceForm f;
    f.numero = QString::number(numero);
    const QString codCondominio = r.text(u"CodCondominio").trimmed();
    // The condominium box shows "code - name" only while the condominium row exists.
    if (!r[u"NomeCondominio"].isNull())
        f.condominio = codCondominio + QStringLiteral(" - ") + r.text(u"NomeCondominio");
    const std::int64_t reporter = r.integer(u"CodContacto");
    // TipoContacto "C", trimmed and with case ignored, marks a payer; any other value is read as a
    // contact.
    if (r.text(u"TipoContacto").trimmed().compare(QStringLiteral("C"), Qt::CaseInsensitive) == 0) {
        f.reporter = Reporter::Payer;
        f.filtraCondominio = true;
        // A payer is shown only when its row exists and it is among the condominium's payers. An
        // existing payer outside that list leaves the box empty with a load warning, while a zero
        // key or a vanished payer row leaves it empty with no warning.
        if (reporter != 0 && db.queryOne(QStringLiteral("SELECT CodPagador FROM TPagador WHERE CodPagador = ?"), {reporter})) {
            const NamedRows payers = reporters(db, Reporter::Payer, true, f.condominio);
            const auto it = std::find_if(payers.begin(), payers.end(), [reporter](const auto& p) { return p.first == reporter; });
            if (it == payers.end()) {
                f.loadWarning = txt::OCondominoJaNaoSeEncontra;
            } else {
                f.codContacto = reporter;
                f.contacto = it->second;
            }
        }
    } else {
        f.reporter = Reporter::Contact;
        f.filtraCondominio = false;
        // The contact is looked up by key alone, not through the condominium. A missing contact
        // leaves the box empty with a warning.
        const auto contact = db.queryOne(QStringLiteral("SELECT Nome FROM TContacto WHERE CodContacto = ?"), {reporter});
        if (contact) {
            f.codContacto = reporter;
            f.contacto = contact->text(u"Nome");
        } else {
            f.loadWarning = txt::ContactoInexistente;
        }
    }
    f.dataOcorrencia = shownDate(r, u"Data_Ocorrencia");
    f.horaOcorrencia = shownTime(r[u"Hora_Ocorrencia"]);
    f.utilizador = r.text(u"NomeUtilizador");
    if (!r[u"NomeTipo"].isNull()) {
        f.idTipo = r.integer(u"idTipoOcorrencia");
        f.tipo = r.text(u"NomeTipo");
    }
    if (!r[u"NomeFornecedor"].isNull()) {
        f.codFornecedor = r.integer(u"CodFornecedor");
        f.fornecedor = r.text(u"NomeFornecedor");
    }
    // The equipment is found by code in any condominium and shows its Descricao. A code whose row
    // is gone leaves both boxes empty with no warning.
    const QString codEquipamento = r.text(u"CodEquipamento").trimmed();
    if (!codEquipamento.isEmpty())
        if (const auto e = db.queryOne(QStringLiteral("SELECT CodEquipamento, Descricao FROM TEquipamento "
                                                      "WHERE CodEquipamento = ?"),
                                       {codEquipamento})) {
            f.codEquipamento = e->text(u"CodEquipamento");
            f.equipamento = e->text(u"Descricao");
        }
    if (!r[u"NomeIntervencao"].isNull()) {
        f.idTipoIntervencao = r.integer(u"idTipoIntervencao");
        f.tipoIntervencao = r.text(u"NomeIntervencao");
    }
    f.descricao = r.text(u"Desc_Ocorrencia");
    f.dataComunicacao = shownDate(r, u"Data_Participacao");
    f.horaComunicacao = shownTime(r[u"Hora_Participacao"]);
    f.tecnico = r.text(u"Tecnico");
    f.dataInicio = shownDate(r, u"Data_Intervencao");
    f.horaInicio = shownTime(r[u"Hora_intervencao"]);
    f.dataFim = shownDate(r, u"Data_Conclusao");
    f.horaFim = shownTime(r[u"Hora_Conclusao"]);
    f.descIntervencao = r.text(u"Desc_Conclusao");
    // A Null cost shows an empty box; any other cost is formatted with two decimals.
    f.custo = r[u"Custo"].isNull() ? QString() : r.money(u"Custo").format(2, false);
    f.documento = r.text(u"Documento");
    f.dataLancamento = shownDate(r, u"DataLancamento");
    return f;
}

records::Refusal OccurrenceRecord::validate(db::Database& db, OccurrenceForm& form)
{
    using F = OccurrenceField;
    using namespace FILE_LOCAL;
    // Required boxes come first: condominium, reporter and type. Each check returns the first
    // failure together with the field it belongs to.
    if (form.condominio.trimmed().isEmpty())
        return {txt::CondominioEObrigatorio, F::Condominio};
    if (form.contacto.trimmed().isEmpty())
        return {requiredText(form.reporter), F::Contacto};
    if (form.tipo.trimmed().isEmpty())
        return {txt::OcorrenciaEObrigatoria, F::Tipo};
    // Any technician, intervention date or time, or intervention text counts as an intervention. A
    // typed start time alone therefore makes the supplier and the notice date and time required.
    const bool intervention = !form.tecnico.trimmed().isEmpty() || filled(form.dataInicio) || filled(form.horaInicio)
                              || filled(form.dataFim) || filled(form.horaFim) || !form.descIntervencao.trimmed().isEmpty();
    if (intervention) {
        if (form.fornecedor.trimmed().isEmpty())
            return {txt::QuandoQueSeRegistamDadosDa, F::Fornecedor};
        if (!filled(form.dataComunicacao))
            return {txt::NaoPreencheuCorrectamenteOsCamposDe, F::DataComunicacao};
        if (!filled(form.horaComunicacao))
            return {txt::NaoPreencheuCorrectamenteOsCamposDe, F::HoraComunicacao};
    }
    // Every box as its leave check reads it.
    if (!filled(form.dataOcorrencia))
        return {txt::DataInvalida, F::DataOcorrencia};
    for (auto [box, field] : {std::pair{&form.dataOcorrencia, F::DataOcorrencia}, {&form.dataComunicacao, F::DataComunicacao},
                              {&form.dataInicio, F::DataInicio}, {&form.dataFim, F::DataFim},
                              {&form.dataLancamento, F::DataLancamento}})
        if (const records::Refusal r = checkDate(*box, field))
            return r;
    for (auto [box, field] : {std::pair{&form.horaOcorrencia, F::HoraOcorrencia}, {&form.horaComunicacao, F::HoraComunicacao},
                              {&form.horaInicio, F::HoraInicio}, {&form.horaFim, F::HoraFim}})
        if (const records::Refusal r = checkTime(*box, field))
            return r;
    // The cost must read as an amount under the shared cost box; the refusal text comes from that
    // reading.
    if (const Reading<Money> cost = validators::readAmount(form.custo, costBox()); !cost)
        return {cost.refusal(), F::Custo};

    // The rows the boxes name, each by the key chosen while it exists.
    const CondominiumAcceptance condominium = acceptCondominium(db, form.condominio, txt::CondominioInexistente_10446);
    if (!condominium.accepted())
        return {condominium.refusalText, F::Condominio};
    form.condominio = condominium.item();

    // A payer must be among the condominium's owners and tenants. It is matched by key when one
    // was chosen, else by name with case ignored, taking the first in list order, so an owner is
    // found before a tenant with the same name.
    if (form.reporter == Reporter::Payer) {
        const NamedRows payers = reporters(db, Reporter::Payer, true, form.condominio);
        const auto chosen = std::find_if(payers.begin(), payers.end(), [&form](const auto& p) {
            return form.codContacto != 0 ? p.first == form.codContacto : sameName(p.second, form.contacto);
        });
        if (chosen == payers.end())
            return {unknownText(form.reporter), F::Contacto};
        form.codContacto = chosen->first;
    } else {
        // A contact is not tied to the condominium. It is found by the chosen key while that row
        // exists, else as the lowest code with exactly that trimmed name.
        const auto row = form.codContacto != 0
                             ? db.queryOne(QStringLiteral("SELECT CodContacto FROM TContacto WHERE CodContacto = ?"),
                                           {form.codContacto})
                             : db.queryOne(QStringLiteral("SELECT CodContacto FROM TContacto WHERE Nome = ? "
                                                          "ORDER BY CodContacto")
                                               + db.dialect().limit(1),
                                           {form.contacto.trimmed()});
        if (!row)
            return {unknownText(form.reporter), F::Contacto};
        form.codContacto = row->integer(u"CodContacto");
    }

    // Shared by type, supplier and intervention type. A blank text clears the key and passes. A
    // chosen key must still exist, and the text is not compared with it. With no key, the lowest
    // key with that exact name wins. The key becomes 0 on failure. Table and column names are
    // fixed literals, and the typed text goes in only as a parameter.
    const auto resolve = [&db](std::int64_t& key, const QString& text, const QString& table, const QString& keyColumn,
                               const QString& nameColumn) {
        if (text.trimmed().isEmpty()) {
            key = 0;
            return true;
        }
        const auto row = key != 0 ? db.queryOne(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(keyColumn, table), {key})
                                  : db.queryOne(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
                                                        .arg(keyColumn, table, nameColumn)
                                                    + db.dialect().limit(1),
                                                {text.trimmed()});
        key = row ? row->integer(keyColumn) : 0;
        return bool(row);
    };
    if (!resolve(form.idTipo, form.tipo, QStringLiteral("TTipoOcorrencia"), QStringLiteral("idTipoOcorrencia"),
                 QStringLiteral("Descricao")))
        return {txt::OcorrenciaInexistente, F::Tipo};
    if (!resolve(form.codFornecedor, form.fornecedor, QStringLiteral("TFornecedor"), QStringLiteral("CodFornecedor"),
                 QStringLiteral("Nome")))
        return {txt::TerceiroInexistente, F::Fornecedor};
    if (!resolve(form.idTipoIntervencao, form.tipoIntervencao, QStringLiteral("TTipoIntervencao"),
                 QStringLiteral("idTipoIntervencao"), QStringLiteral("Descricao")))
        return {txt::TipoDeIntervencaoInexistente, F::TipoIntervencao};
    // A blank equipment box clears the code. Otherwise the item must belong to the accepted
    // condominium, found by the chosen code or else by description with the lowest code, so
    // equipment chosen under another condominium is refused.
    if (form.equipamento.trimmed().isEmpty()) {
        form.codEquipamento.clear();
    } else {
        const auto row = !form.codEquipamento.trimmed().isEmpty()
                             ? db.queryOne(QStringLiteral("SELECT CodEquipamento FROM TEquipamento WHERE CodEquipamento = ? "
                                                          "AND CodCondominio = ?"),
                                           {form.codEquipamento.trimmed(), condominium.codigo})
                             : db.queryOne(QStringLiteral("SELECT CodEquipamento FROM TEquipamento WHERE Descricao = ? "
                                                          "AND CodCondominio = ? ORDER BY CodEquipamento")
                                               + db.dialect().limit(1),
                                           {form.equipamento.trimmed(), condominium.codigo});
        if (!row)
            return {txt::EquipamentoInexistente, F::Equipamento};
        form.codEquipamento = row->text(u"CodEquipamento").trimmed();
    }
    return {};
}

records::Result OccurrenceRecord::save(Session& session, records::Mode mode, const OccurrenceForm& shown)
{
    using namespace FILE_LOCAL;
    // Works on a copy because the check rewrites keys in the form. The columns lambda reads that
    // copy when it is called, so it stores whatever the check has resolved by then.
    OccurrenceForm form = shown;
    const auto columns = [&] {
        // Each box goes back to its stored form: dates and times through the helpers above, Null
        // when blank, and the reporter kind as "C" or "O".
        db::Columns values{
            {QStringLiteral("CodCondominio"), condominiumCode(form.condominio)},
            {QStringLiteral("CodContacto"), form.codContacto},
            {QStringLiteral("Data_Ocorrencia"), storedDate(form.dataOcorrencia)},
            {QStringLiteral("Hora_Ocorrencia"), storedTime(form.horaOcorrencia)},
            {QStringLiteral("TipoContacto"), form.reporter == Reporter::Payer ? QStringLiteral("C") : QStringLiteral("O")},
            {QStringLiteral("idTipoOcorrencia"), form.idTipo},
            {QStringLiteral("Desc_Ocorrencia"), form.descricao},
            {QStringLiteral("CodFornecedor"), form.codFornecedor},
            {QStringLiteral("Data_Participacao"), storedDate(form.dataComunicacao)},
            {QStringLiteral("Hora_Participacao"), storedTime(form.horaComunicacao)},
            {QStringLiteral("Tecnico"), form.tecnico},
            {QStringLiteral("Data_Intervencao"), storedDate(form.dataInicio)},
            {QStringLiteral("Hora_intervencao"), storedTime(form.horaInicio)},
            {QStringLiteral("Data_Conclusao"), storedDate(form.dataFim)},
            {QStringLiteral("Hora_Conclusao"), storedTime(form.horaFim)},
            {QStringLiteral("Desc_Conclusao"), form.descIntervencao},
            {QStringLiteral("idTipoIntervencao"), form.idTipoIntervencao},
            {QStringLiteral("CodEquipamento"), form.codEquipamento},
            {QStringLiteral("Custo"), validators::readAmount(form.custo, costBox()).value()},
            {QStringLiteral("Documento"), form.documento},
            {QStringLiteral("DataLancamento"), storedDate(form.dataLancamento)},
        };
        // The registering user stays.
        if (mode == records::Mode::Insert)
            values.emplace_back(QStringLiteral("CodUtilizador"), session.userCode);
        return values;
    };
    // Checked again under the transaction: a row named may be gone since.
    // The writer then holds the rows the columns name, as the relations
    // declare them: a deletion of one waits for this save and then finds
    // the occurrence naming it, and a deletion that came first leaves the
    // row gone here.
    // The condominium first: its deletion waits for this save and then
    // finds the occurrence; a deletion that came first leaves it gone.
    return records::writeRow(session, kOccurrenceTable, mode, occurrenceKey(form.numero), columns,
                             {.first = records::holdingChosenCondominium(form.condominio),
                              .check = [&form](db::Database& db) { return validate(db, form); },
                              .boxOf = boxOf});
}

records::Result OccurrenceRecord::remove(Session& session, const QString& numero)
{
    // A number box that is not a whole number gives a Null key.
    return records::removeRow(session, FILE_LOCAL::kOccurrenceTable, FILE_LOCAL::occurrenceKey(numero));
}

QStringList OccurrenceRecord::condominiums(db::Database& db)
{
    // The same entries as the equipment register's condominium box: active condominiums as "code -
    // name".
    return EquipmentRecord::condominiums(db);
}

NamedRows OccurrenceRecord::types(db::Database& db)
{
    return records::LookupRecord::choices(db, tiposOcorrencia());
}

NamedRows OccurrenceRecord::interventionTypes(db::Database& db)
{
    return records::LookupRecord::choices(db, tiposIntervencao());
}

NamedRows OccurrenceRecord::suppliers(db::Database& db)
{
    // The same third parties, by name, as the equipment register offers.
    return EquipmentRecord::suppliers(db);
}

std::vector<std::pair<QString, QString>> OccurrenceRecord::equipment(db::Database& db, const QString& condominiumBox)
{
    std::vector<std::pair<QString, QString>> out;
    const QString code = condominiumCode(condominiumBox);
    // An empty condominium code gives an empty list without a query. Entries are the trimmed code
    // and the description, ordered by description and then code.
    if (code.isEmpty())
        return out;
    db.forEach(QStringLiteral("SELECT CodEquipamento, Descricao FROM TEquipamento WHERE CodCondominio = ? "
                              "ORDER BY Descricao, CodEquipamento"),
               {code}, [&out](const db::Row& r) {
                   out.emplace_back(r.text(u"CodEquipamento").trimmed(), r.text(u"Descricao"));
                   return true;
               });
    return out;
}

NamedRows OccurrenceRecord::reporters(db::Database& db, Reporter reporter, bool filtered, const QString& condominiumBox)
{
    // An empty condominium code gives no entries for a filtered contact list and for payers, where
    // filtered is not looked at.
    const QString code = condominiumCode(condominiumBox);
    if (reporter == Reporter::Contact) {
        // Unfiltered contacts are every contact by name; filtered ones are only those linked to
        // the condominium through TContCond.
        if (!filtered)
            return db.namedRows(QStringLiteral("SELECT CodContacto AS Chave, Nome FROM TContacto "
                                                        "ORDER BY Nome, CodContacto"));
        if (code.isEmpty())
            return {};
        return db.namedRows(QStringLiteral("SELECT TContacto.CodContacto AS Chave, TContacto.Nome AS Nome FROM TContacto "
                                                "INNER JOIN TContCond ON TContacto.CodContacto = TContCond.CodContacto "
                                                "WHERE TContCond.CodCondominio = ? ORDER BY TContacto.Nome, TContacto.CodContacto"),
                                 {code});
    }
    if (code.isEmpty())
        return {};
    // Owners first, then tenants, each payer once per list.
    NamedRows out;
    // The column is one of two fixed literals. Owner rows come first, then tenant rows, each
    // ordered by name and code, so a payer that is both appears in each half.
    for (const char* column : {"CodProprietario", "CodInquilino"}) {
        const NamedRows rows = db.namedRows(QStringLiteral("SELECT DISTINCT TPagador.CodPagador AS Chave, TPagador.Nome AS Nome FROM TFraccao "
                           "INNER JOIN TPagador ON TFraccao.%1 = TPagador.CodPagador "
                           "WHERE TFraccao.CodCondominio = ? ORDER BY TPagador.Nome, TPagador.CodPagador")
                .arg(QLatin1String(column)),
            {code});
        out.insert(out.end(), rows.begin(), rows.end());
    }
    return out;
}

QString OccurrenceRecord::phones(db::Database& db, Reporter reporter, std::int64_t key)
{
    // The payer column is aliased to Telefone so that one read serves both tables. The text is
    // passed through lists::oneLine, and a missing row gives an empty text.
    const QString sql = reporter == Reporter::Payer
                            ? QStringLiteral("SELECT Telefones AS Telefone FROM TPagador WHERE CodPagador = ?")
                            : QStringLiteral("SELECT Telefone FROM TContacto WHERE CodContacto = ?");
    const auto row = db.queryOne(sql, {key});
    return row ? lists::oneLine(row->text(u"Telefone")) : QString();
}

QString OccurrenceRecord::supplierPhones(db::Database& db, std::int64_t key)
{
    // Reads the supplier's phones the same way; an unknown key gives an empty text.
    const auto row = db.queryOne(QStringLiteral("SELECT Telefones FROM TFornecedor WHERE CodFornecedor = ?"), {key});
    return row ? lists::oneLine(row->text(u"Telefones")) : QString();
}

records::Refusal OccurrenceRecord::checkNamed(const QString& text, const QStringList& names, int refusal,
                                              OccurrenceField field)
{
    // A blank box passes. Otherwise it is accepted when any entry is equal after trimming with
    // case ignored.
    if (text.trimmed().isEmpty())
        return {};
    for (const QString& n : names)
        if (FILE_LOCAL::sameName(n, text))
            return {};
    return {refusal, field};
}

records::Refusal OccurrenceRecord::checkDate(const QString& box, OccurrenceField field)
{
    const Reading<QDate> d = dates::readBox(box);
    // A box that does not read is refused. Only the registration date must also be a real date, so
    // the other dates may stay blank.
    if (!d || (field == OccurrenceField::DataOcorrencia && !d.value().isValid()))
        return {txt::DataInvalida, field};
    return {};
}

records::Refusal OccurrenceRecord::checkTime(const QString& box, OccurrenceField field)
{
    const QString d = typedDigits(box);
    if (d.isEmpty())
        return {};
    // A blank box passes. Otherwise it needs exactly four digits, hours up to 23 and minutes up to
    // 59, so "24:00" is refused here although closingTime accepts it.
    if (d.size() != 4 || d.left(2).toInt() > 23 || d.mid(2).toInt() > 59)
        return {txt::PorFavorInsiraUmaHoraValida, field};
    return {};
}

records::Refusal OccurrenceRecord::leaveCost(QString& box)
{
    const int refusal = validators::leaveAmount(box, costBox(), true);
    if (refusal == 0)
        return {};
    // On a refusal the box is reset to "0" and the refusal is returned with the cost field.
    box = QStringLiteral("0");
    return {refusal, OccurrenceField::Custo};
}

std::optional<QDate> OccurrenceRecord::maintenanceDate(db::Database& db, std::int64_t numero, const QDate& today)
{
    const auto row = db.queryOne(QStringLiteral("SELECT CodEquipamento, Data_Ocorrencia, Data_Conclusao FROM TOcorrencia "
                                                "WHERE idOcorrencia = ?"),
                                 {numero});
    // Gives no date unless the occurrence exists, is concluded, names equipment, and that
    // equipment still exists.
    if (!row || (*row)[u"Data_Conclusao"].isNull())
        return std::nullopt;
    const QString code = row->text(u"CodEquipamento").trimmed();
    if (code.isEmpty())
        return std::nullopt;
    const std::optional<EquipmentForm> item = EquipmentRecord::read(db, code);
    if (!item)
        return std::nullopt;
    const QDate registered = (*row)[u"Data_Ocorrencia"].isNull() ? QDate() : row->date(u"Data_Ocorrencia");
    // The base is the registration date, or today when that date is missing. With months 1 and 7
    // ticked and a registration in month 7, the next maintenance falls in month 1 of the next
    // year.
    return nextMaintenance(item->meses, registered.isValid() ? registered : today);
}

int OccurrenceRecord::requiredText(Reporter reporter)
{
    // The required text follows the reporter kind, payer or contact.
    return reporter == Reporter::Payer ? txt::CondominoEObrigatorio : txt::ContactoEObrigatorio;
}

int OccurrenceRecord::unknownText(Reporter reporter)
{
    // The unknown text follows the reporter kind in the same way.
    return reporter == Reporter::Payer ? txt::CondominoInexistente : txt::ContactoInexistente;
}

} // namespace lumiro::occurrences
