#pragma once

#include "core/ListColumns.h"
#include "core/MonthMask.h"
#include "core/Records.h"
#include "core/Session.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The equipment register: items of the condominiums with their type, zone,
// acquisition, the third party that maintains them and the months their
// maintenance is due.
namespace lumiro::occurrences {

// The equipment list ("frmListaEquipamentos"): code, name, type, the
// condominium's code and name, items without a type or condominium row
// included; filtered by any of the five and ordered by a clicked label (none
// bold at opening).
const lists::Columns& equipmentColumns();

// An item as the record's boxes hold it. The type, zone and supplier boxes
// keep the key of the row chosen (0 while their text names none chosen).
struct EquipmentForm {
    QString codigo;
    QString nome;
    std::int64_t idTipo = 0;
    QString tipo;
    QString condominio;        // "code - name"
    std::int64_t codZona = 0;
    QString zona;
    QString localizacao;
    QString obs;
    QString dataAquisicao;     // the masked date box
    QString fabricante;
    QString docCompra;
    std::int64_t codFornecedor = 0;
    QString fornecedor;
    QString dataInicio;        // the maintenance start's masked date box
    MonthMask meses;
    bool operator==(const EquipmentForm&) const = default;
};

enum class EquipmentField {
    None, Codigo, Nome, Tipo, Condominio, Zona, Localizacao, Obs, DataAquisicao, Fabricante, DocCompra,
    Fornecedor, DataInicio
};

// One item: shown, checked, saved and deleted. An object is the record as
// the record frame drives it (records::Record); the rules are also its
// static functions.
class EquipmentRecord {
public:
    using Form = EquipmentForm;
    using Field = EquipmentField;
    static QString rightsKey() { return QStringLiteral("Equipamentos"); }

    EquipmentRecord(Session& session, QDate today) : session_(&session), today_(today) {}

    std::optional<EquipmentForm> read(const QString& key) const;
    // A new item: both dates today, every other box empty.
    EquipmentForm cleared(records::Mode mode, const EquipmentForm& before) const;
    records::Refusal validate(records::Mode mode, EquipmentForm& form) const;
    records::Result save(records::Mode mode, const EquipmentForm& form) const;
    records::Result remove(const EquipmentForm& form) const;

    static std::optional<EquipmentForm> read(db::Database& db, const QString& codigo);
    static EquipmentForm empty(const QDate& today);

    // The save's checks in order: code, name, type and condominium
    // required; dates readable (a blank one is no date); on insertion a
    // code another item holds (an information).
    static records::Refusal validate(db::Database& db, records::Mode mode, EquipmentForm& form);
    // Writes the item in one transaction (the code checked again under it):
    // done with the code, missing when the item to alter is gone. The user
    // needs the mode's right on "Equipamentos". Throws db::DbError.
    static records::Result save(Session& session, records::Mode mode, const EquipmentForm& form);
    // Deletes an item that no occurrence names: refused with the reason
    // (12254) while one does. The user needs the delete right.
    static records::Result remove(Session& session, const QString& codigo);
    // The warning of that refusal: the reason, a line break, a blank, "Não
    // pode ser eliminada!" and " !".
    static QString deletionText(int languageOffset);

    // The boxes' entries: types by description, active condominiums as
    // "code - name" in code order, a condominium's zones by name, third
    // parties by name.
    static std::vector<std::pair<std::int64_t, QString>> types(db::Database& db);
    static QStringList condominiums(db::Database& db);
    static std::vector<std::pair<std::int64_t, QString>> zones(db::Database& db, const QString& condominiumBox);
    static std::vector<std::pair<std::int64_t, QString>> suppliers(db::Database& db);

    // The checks when a list is left: a text that is not blank must be one
    // of its entries (case ignored): "Condomínio inexistente!", "Zona
    // inexistente!" (among the zones of the condominium named),
    // "Fornecedor inexistente!"; a date box must be blank or a date ("Data
    // inválida!").
    static records::Refusal checkCondominium(db::Database& db, const QString& text);
    static records::Refusal checkZone(db::Database& db, const QString& condominiumBox, const QString& text);
    static records::Refusal checkSupplier(db::Database& db, const QString& text);
    static records::Refusal checkDate(const QString& box, EquipmentField field);

    // The keys the save stores for the boxes: the chosen row while it
    // exists (a zone of the condominium named), else the first row of the
    // text's name; 0 for none.
    static std::int64_t typeKey(db::Database& db, std::int64_t chosen, const QString& text);
    static std::int64_t zoneKey(db::Database& db, const QString& condominium, std::int64_t chosen, const QString& text);
    static std::int64_t supplierKey(db::Database& db, std::int64_t chosen, const QString& text);

private:
    Session* session_ = nullptr;
    QDate today_;
};

} // namespace lumiro::occurrences
