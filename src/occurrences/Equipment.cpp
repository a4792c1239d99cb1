/*
 * Keeps the equipment items of TEquipamento: the list's columns, reading an item with the names of
 * its type, condominium, zone and supplier, checking, saving under the typed code and deleting,
 * plus the entries and checks of its boxes. One column table maps the plain boxes to columns,
 * filling the form on read and giving the values on save. One RecordWriter over that table does
 * saves and deletions. validate turns the type, zone and supplier texts into keys inside the form,
 * which the table's written columns then write; save adds CodCondominio itself. The statics carry
 * the rules, and an object forwards the record frame's calls with its session and day.
 */
#include "Equipment.h"

#include "core/CondominiumChoice.h"
#include "core/Dates.h"
#include "core/EstadoCondominio.h"
#include "core/Formats.h"
#include "core/RecordColumns.h"
#include "core/HeldRows.h"
#include "core/LookupRecord.h"
#include "core/RecordWriter.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/RowWrite.h"
#include "occurrences/Types.h"
#include "occurrences/AgendaTask.h"

namespace lumiro::occurrences {

namespace {

using Table = records::ColumnTable<EquipmentForm>;

// The columns written as their boxes hold them; the code, the condominium
// and the keys of the lists are the save's own.
const Table& columns()
{
    // The type, zone and supplier columns write the keys that validate resolved, not the boxes'
    // texts. Neither CodEquipamento nor CodCondominio is here: the writer gets the key, and save
    // adds the condominium.
    static const Table t{
        {Table::text("Descricao", &EquipmentForm::nome), Table::text("Localizacao", &EquipmentForm::localizacao),
         Table::text("Obs", &EquipmentForm::obs), Table::date("DataAquisicao", &EquipmentForm::dataAquisicao),
         Table::text("Fabricante", &EquipmentForm::fabricante), Table::text("DocCompra", &EquipmentForm::docCompra),
         Table::date("DataIManutencao", &EquipmentForm::dataInicio),
         Table::written("idTipoEquipamento", [](const EquipmentForm& f) { return db::Value(f.idTipo); }),
         Table::written("CodZona", [](const EquipmentForm& f) { return db::Value(f.codZona); }),
         Table::written("CodFornecedor", [](const EquipmentForm& f) { return db::Value(f.codFornecedor); })},
        Table::months(&EquipmentForm::meses)};
    return t;
}

const records::RecordWriter<EquipmentForm>& equipmentWriter()
{
    // The key comes from the form's typed code, which save passes trimmed, not from a generated
    // number.
    static const records::RecordWriter<EquipmentForm> w({.rightsKey = EquipmentRecord::rightsKey(),
                                                         .table = QStringLiteral("TEquipamento"),
                                                         .keyColumn = QStringLiteral("CodEquipamento"),
                                                         .newKey = records::RowTable::NewKey::Typed,
                                                         // The typed code is unique in the table.
                                                         .writersTakeTurns = true},
                                                        columns());
    return w;
}

// Compares trimmed and ignoring case, so " bomba " matches "Bomba". An empty list matches nothing.
bool namedAmong(const QString& text, const QStringList& names)
{
    for (const QString& n : names)
        if (n.trimmed().compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Drops the keys, keeping the names in row order.
QStringList namesOf(const std::vector<std::pair<std::int64_t, QString>>& rows)
{
    QStringList out;
    for (const auto& r : rows)
        out << r.second;
    return out;
}

} // namespace

// The LEFT JOINs keep an item whose condominium or type is gone in the list, with those cells
// empty. The first column selects the code with no caption, alongside the key.
const lists::Columns& equipmentColumns()
{
    using lists::Cell;
    static const QString codigo = QStringLiteral("TEquipamento.CodEquipamento");
    static const QString nome = QStringLiteral("TEquipamento.Descricao");
    static const QString tipo = QStringLiteral("TTipoEquipamento.Descricao");
    static const QString codCond = QStringLiteral("TCondominio.CodCondominio");
    static const QString condominio = QStringLiteral("TCondominio.Nome");
    static const lists::Columns t{
        .from = QStringLiteral("TEquipamento LEFT JOIN TCondominio ON TEquipamento.CodCondominio = TCondominio.CodCondominio "
                               "LEFT JOIN TTipoEquipamento ON TEquipamento.idTipoEquipamento = "
                               "TTipoEquipamento.idTipoEquipamento"),
        .key = {codigo},
        .columns = {{.select = codigo},
                    {.caption = txt::Codigo_10403, .width = 100, .select = codigo, .cell = Cell::Trimmed, .order = {codigo}},
                    {.caption = txt::Nome, .width = 187, .select = nome, .order = {nome}},
                    {.caption = txt::TipoDeEquipamento, .width = 167, .select = tipo, .order = {tipo}},
                    {.caption = txt::CodCond, .width = 65, .select = codCond, .order = {codCond}},
                    {.caption = txt::Condominio, .width = 167, .select = condominio, .order = {condominio}}},
        .fields = {{txt::Codigo_10403, codigo, {}},
                   {txt::Nome, nome, {}},
                   {txt::TipoDeEquipamento, tipo, {}},
                   {txt::CodCond, codCond, {}},
                   {txt::Condominio, condominio, {}}},
        .sortColumn = -1,
    };
    return t;
}

std::optional<EquipmentForm> EquipmentRecord::read(const QString& key) const
{
    return read(session_->db(), key);
}

EquipmentForm EquipmentRecord::cleared(records::Mode, const EquipmentForm&) const
{
    return empty(today_);
}

records::Refusal EquipmentRecord::validate(records::Mode mode, EquipmentForm& form) const
{
    return validate(session_->db(), mode, form);
}

records::Result EquipmentRecord::save(records::Mode mode, const EquipmentForm& form) const
{
    return save(*session_, mode, form);
}

records::Result EquipmentRecord::remove(const EquipmentForm& form) const
{
    return remove(*session_, form.codigo);
}

// The code is trimmed before the lookup. The LEFT JOINs still read an item whose type,
// condominium, zone or supplier is gone, with their names Null.
std::optional<EquipmentForm> EquipmentRecord::read(db::Database& db, const QString& codigo)
{
    const auto row = db.queryOne(
        QStringLiteral("SELECT TEquipamento.*, TTipoEquipamento.Descricao AS NomeTipo, TCondominio.Nome AS NomeCondominio, "
                       "TZona.Nome AS NomeZona, TFornecedor.Nome AS NomeFornecedor FROM TEquipamento "
                       "LEFT JOIN TTipoEquipamento ON TTipoEquipamento.idTipoEquipamento = TEquipamento.idTipoEquipamento "
                       "LEFT JOIN TCondominio ON TCondominio.CodCondominio = TEquipamento.CodCondominio "
                       "LEFT JOIN TZona ON TZona.CodZona = TEquipamento.CodZona "
                       "LEFT JOIN TFornecedor ON TFornecedor.CodFornecedor = TEquipamento.CodFornecedor "
                       "WHERE TEquipamento.CodEquipamento = ?"),
        {codigo.trimmed()});
    if (!row)
        return std::nullopt;
    EquipmentForm f;
    columns().show(*row, f);
    f.codigo = row->text(u"CodEquipamento");
    // A key is kept only when its joined name is not Null, meaning the row it names exists. A
    // dangling key reads as 0 with an empty name.
    const auto keyIfNamed = [&row](QStringView key, QStringView name) {
        return (*row)[name].isNull() ? 0 : row->integer(key);
    };
    f.idTipo = keyIfNamed(u"idTipoEquipamento", u"NomeTipo");
    f.tipo = row->text(u"NomeTipo");
    // A missing condominium leaves the box empty, so saving the item again is refused as
    // condominium required.
    if (!(*row)[u"NomeCondominio"].isNull())
        f.condominio = row->text(u"CodCondominio") + QStringLiteral(" - ") + row->text(u"NomeCondominio");
    f.codZona = keyIfNamed(u"CodZona", u"NomeZona");
    f.zona = row->text(u"NomeZona");
    f.codFornecedor = keyIfNamed(u"CodFornecedor", u"NomeFornecedor");
    f.fornecedor = row->text(u"NomeFornecedor");
    return f;
}

// Both dates start as today, in the box's mask format; every other box is empty.
EquipmentForm EquipmentRecord::empty(const QDate& today)
{
    EquipmentForm f;
    f.dataAquisicao = formats::dataMascara(today);
    f.dataInicio = formats::dataMascara(today);
    return f;
}

// Checks run in this order: code, name, type and condominium required, then both dates readable,
// then, only on insert, the code unique. Only a form that passes all of them has its keys
// resolved. A type, zone or supplier text that names nothing resolves to 0.
records::Refusal EquipmentRecord::validate(db::Database& db, records::Mode mode, EquipmentForm& form)
{
    using F = EquipmentField;
    if (form.codigo.trimmed().isEmpty())
        return {txt::CodigoEObrigatorio, F::Codigo};
    if (form.nome.trimmed().isEmpty())
        return {txt::NomeEObrigatorio, F::Nome};
    if (form.tipo.trimmed().isEmpty())
        return {txt::TipoDeEquipamentoEObrigatorio, F::Tipo};
    if (form.condominio.trimmed().isEmpty())
        return {txt::CondominioEObrigatorio, F::Condominio};
    if (const records::Refusal r = checkDate(form.dataAquisicao, F::DataAquisicao))
        return r;
    if (const records::Refusal r = checkDate(form.dataInicio, F::DataInicio))
        return r;
    // The uniqueness check gives an informing refusal and compares the trimmed code. Alter skips
    // it, since the code is the row's own key.
    if (mode == records::Mode::Insert
        && db.queryOne(QStringLiteral("SELECT CodEquipamento FROM TEquipamento WHERE CodEquipamento = ?"),
                       {form.codigo.trimmed()}))
        return records::Refusal::informing(txt::EsteCodigoJaSeEncontraAssociado, F::Codigo);
    // The zone is resolved within the stored condominium code, so a zone with the same name in
    // another condominium does not match. A condominium that is not found stores "0".
    const QString condominium = storedCondominium(db, form.condominio);
    form.idTipo = typeKey(db, form.idTipo, form.tipo);
    form.codZona = zoneKey(db, condominium, form.codZona, form.zona);
    form.codFornecedor = supplierKey(db, form.codFornecedor, form.fornecedor);
    return {};
}

records::Result EquipmentRecord::save(Session& session, records::Mode mode, const EquipmentForm& shown)
{
    // Checked again under the transaction: another workstation may have
    // stored the code since. The checks complete the form that is written;
    // the writer then holds the third party and the type it names, and
    // stores one gone meanwhile as none, as one not found is stored.
    // Its condominium is held first: the condominium's deletion, and the
    // deletion of the zone it names, wait for this save and then find the
    // item; one that came first leaves the item without them ("0", 0).
    EquipmentForm form = shown;
    return equipmentWriter().save(session, mode, form, form.codigo.trimmed(),
                         {.first = records::holdingChosenCondominium(form.condominio),
                          .check = [&](db::Database& db) { return validate(db, mode, form); },
                          .more =
                              [&form](db::Database& db, db::Columns& values) {
                                  // The condominium is taken from the copy at write time; "0" when
                                  // the box names no known condominium.
                                  values.emplace_back(QStringLiteral("CodCondominio"),
                                                      storedCondominium(db, form.condominio));
                              }});
}

// The occurrences that name the equipment keep it (core/Relations.h).
records::Result EquipmentRecord::remove(Session& session, const QString& codigo)
{
    // The code is trimmed as in read and save, so " A1" and "A1" name the same item.
    return equipmentWriter().remove(session, codigo.trimmed());
}

QString EquipmentRecord::deletionText(int languageOffset)
{
    // The refusal text in the given language, with " !" appended.
    return records::deletionRefusalText(txt::ExistemOcorrenciasComEsteEquipamento, languageOffset) + QStringLiteral(" !");
}

std::vector<std::pair<std::int64_t, QString>> EquipmentRecord::types(db::Database& db)
{
    return records::LookupRecord::choices(db, tiposEquipamento());
}

// Only active condominiums, by code, as "code - name". checkCondominium matches against these, so
// an inactive condominium's text is refused there.
QStringList EquipmentRecord::condominiums(db::Database& db)
{
    QStringList out;
    db.forEach(QStringLiteral("SELECT CodCondominio, Nome FROM TCondominio WHERE Estado = ? ORDER BY CodCondominio"),
               {estados::code(EstadoCondominio::Activo)}, [&out](const db::Row& r) {
                   out << r.text(u"CodCondominio") + QStringLiteral(" - ") + r.text(u"Nome");
                   return true;
               });
    return out;
}

std::vector<std::pair<std::int64_t, QString>> EquipmentRecord::zones(db::Database& db, const QString& condominiumBox)
{
    // The condominium code is the box text before the first "-", trimmed: "12 - Name" gives "12",
    // and a bare code is used whole. Zones are ordered by name, then by key.
    return db.namedRows(QStringLiteral("SELECT CodZona AS Chave, Nome FROM TZona WHERE CodCondominio = ? ORDER BY Nome, CodZona"),
                 {condominiumBox.section(QLatin1Char('-'), 0, 0).trimmed()});
}

std::vector<std::pair<std::int64_t, QString>> EquipmentRecord::suppliers(db::Database& db)
{
    return db.namedRows(QStringLiteral("SELECT CodFornecedor AS Chave, Nome FROM TFornecedor ORDER BY Nome, CodFornecedor"));
}

records::Refusal EquipmentRecord::checkCondominium(db::Database& db, const QString& text)
{
    // A bare code does not match an entry: "12" differs from "12 - Name", so only blank or a full
    // entry passes.
    if (text.trimmed().isEmpty() || namedAmong(text, condominiums(db)))
        return {};
    return {txt::CondominioInexistente_10446, EquipmentField::Condominio};
}

records::Refusal EquipmentRecord::checkZone(db::Database& db, const QString& condominiumBox, const QString& text)
{
    // The zone name must be one of the zones of the condominium in the box; blank passes.
    if (text.trimmed().isEmpty() || namedAmong(text, namesOf(zones(db, condominiumBox))))
        return {};
    return {txt::ZonaInexistente, EquipmentField::Zona};
}

records::Refusal EquipmentRecord::checkSupplier(db::Database& db, const QString& text)
{
    // The supplier name must match a supplier's name; blank passes.
    if (text.trimmed().isEmpty() || namedAmong(text, namesOf(suppliers(db))))
        return {};
    return {txt::FornecedorInexistente, EquipmentField::Fornecedor};
}

records::Refusal EquipmentRecord::checkDate(const QString& box, EquipmentField field)
{
    // A box the date reader cannot read is refused with the invalid-date text on the given field.
    return dates::readBox(box) ? records::Refusal() : records::Refusal(txt::DataInvalida, field);
}

// Blank text gives 0. A chosen key that still exists wins over the text. Otherwise the lowest key
// whose description equals the trimmed text is used, and 0 when none does. For example, with
// chosen 5 deleted and "Elevador" held by types 3 and 8, the result is 3.
std::int64_t EquipmentRecord::typeKey(db::Database& db, std::int64_t chosen, const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0;
    if (chosen != 0
        && db.queryOne(QStringLiteral("SELECT idTipoEquipamento FROM TTipoEquipamento WHERE idTipoEquipamento = ?"), {chosen}))
        return chosen;
    const auto row = db.queryOne(QStringLiteral("SELECT idTipoEquipamento FROM TTipoEquipamento WHERE Descricao = ? "
                                                "ORDER BY idTipoEquipamento")
                                     + db.dialect().limit(1),
                                 {text.trimmed()});
    return row ? row->integer(u"idTipoEquipamento") : 0;
}

std::int64_t EquipmentRecord::zoneKey(db::Database& db, const QString& condominium, std::int64_t chosen,
                                      const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0;
    // A chosen zone is kept only when it belongs to the given condominium; otherwise the name is
    // looked up within that condominium, the lowest key first.
    if (chosen != 0
        && db.queryOne(QStringLiteral("SELECT CodZona FROM TZona WHERE CodZona = ? AND CodCondominio = ?"),
                       {chosen, condominium}))
        return chosen;
    const auto row = db.queryOne(
        QStringLiteral("SELECT CodZona FROM TZona WHERE CodCondominio = ? AND Nome = ? ORDER BY CodZona")
            + db.dialect().limit(1),
        {condominium, text.trimmed()});
    return row ? row->integer(u"CodZona") : 0;
}

std::int64_t EquipmentRecord::supplierKey(db::Database& db, std::int64_t chosen, const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0;
    // A chosen supplier is kept while it exists; otherwise the lowest key among suppliers with the
    // trimmed name is used, and 0 when none has it.
    if (chosen != 0 && db.queryOne(QStringLiteral("SELECT CodFornecedor FROM TFornecedor WHERE CodFornecedor = ?"), {chosen}))
        return chosen;
    const auto row = db.queryOne(
        QStringLiteral("SELECT CodFornecedor FROM TFornecedor WHERE Nome = ? ORDER BY CodFornecedor") + db.dialect().limit(1),
        {text.trimmed()});
    return row ? row->integer(u"CodFornecedor") : 0;
}

} // namespace lumiro::occurrences
