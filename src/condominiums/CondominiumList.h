#pragma once

#include "core/ListColumns.h"
#include "core/ListQuery.h"
#include "core/db/Database.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace lumiro::condominiums {

// The condominium list: its filter, state boxes, sort and the clients export.
class CondominiumList {
public:
    // The field combo: "Código", "Nome", "Gestor".
    enum class Field { Codigo, Nome, Gestor };
    static const std::vector<lists::FilterField>& fields();

    // The sort labels: "Código", "Nome", "Zonas", "Fracções", "Permil.",
    // "Exerc.", "Estado".
    enum class Sort { Codigo, Nome, Zonas, Fraccoes, Permilagem, Exercicio, Estado };
    // The settings row's `Ordenacao` for the report: "C", "N", "Z", "F",
    // otherwise "P".
    static QString reportOrder(Sort sort);

    // The state boxes, in the window's order: active ("2"), inactive ("3"),
    // under construction ("1").
    struct States {
        bool activos = true;
        bool inactivos = false;
        bool emConstrucao = false;
        // The ticked states' codes in that order.
        QStringList codes() const;
        bool any() const { return activos || inactivos || emConstrucao; }
        bool all() const { return activos && inactivos && emConstrucao; }
    };

    struct Filter {
        std::optional<Field> field = Field::Codigo; // none: no field chosen
        lists::Condition condition = lists::Condition::Parte;
        QString value;
    };

    // One grid row: the key and the seven shown columns.
    struct Line {
        QString code;
        QString nome;
        QString nZonas;
        QString nFraccoes;
        QString permilagem;
        QString exercicio;
        QString estado;
    };

    // The list's columns in a language (the state's name is worded in it),
    // key first, then one column per sort label in Sort's order.
    static const lists::Columns& columns(int languageOffset);
    // The list's rows, without order. With no state ticked the field filter
    // is not applied and the state column holds the stored code; otherwise
    // the state texts "Construção", "Activo" and "Inactivo".
    static lists::ListQuery query(const Filter& filter, const States& states);
    // The column of a sort label, and the label of a column (Exercicio for
    // a column that has none).
    static int columnOf(Sort sort) { return int(sort) + 1; }
    static Sort sortOf(int column);
    // The whole list in a sort's order.
    static std::vector<Line> search(db::Database& db, const Filter& filter, const States& states, Sort sort,
                                    int languageOffset);

    // Clients export: the listed condominiums (the same filter, states and
    // order as the list) with their name, tax number, address and the NIB of
    // the principal account.
    struct Client {
        QString nome;
        QString nContribuinte;
        QString morada;
        QString nib;
    };
    static std::vector<Client> clients(db::Database& db, const Filter& filter, const States& states, Sort sort);
    // The file: "CLIENTES", then "name;tax number;address;NIB" per client, every
    // line ended by CR LF; in every field ";" becomes ",", a double quote an
    // apostrophe and a line break a blank. UTF-8 without byte-order mark.
    static QByteArray clientsFile(const std::vector<Client>& clients);
    // "Clientes" + yyyyMMddhhmm + ".txt".
    static QString clientsFileName(const QDateTime& now);
};

} // namespace lumiro::condominiums
