#pragma once

// Small legacy pairs for the importer's tests, built through the source seam
// with values as the reading library gives them.
#include "legacy/MemorySource.h"

#include <functional>

namespace lumiro::test::legacy {

using lumiro::legacy::LegacyType;
using lumiro::legacy::MemorySource;
using lumiro::legacy::SourceColumn;
using File = lumiro::legacy::Source::File;

inline SourceColumn text(const char* name, int size = 50)
{
    return {QString::fromLatin1(name), LegacyType::Text, size};
}
inline SourceColumn longInt(const char* name)
{
    return {QString::fromLatin1(name), LegacyType::Long, 4};
}
inline SourceColumn integer(const char* name)
{
    return {QString::fromLatin1(name), LegacyType::Integer, 2};
}
inline SourceColumn boolean(const char* name)
{
    return {QString::fromLatin1(name), LegacyType::Boolean, 1};
}
inline SourceColumn dateTime(const char* name)
{
    return {QString::fromLatin1(name), LegacyType::DateTime, 8};
}
inline SourceColumn currency(const char* name)
{
    return {QString::fromLatin1(name), LegacyType::Currency, 8};
}

// Users "1" (level 5, password "segredo") and "2" (level 3, password "abc"),
// and the rights of the first.
inline void addUsers(MemorySource& pair, bool withLingua)
{
    std::vector<SourceColumn> columns{text("CodUtilizador", 2), text("Nome"), text("Senha", 20), integer("NivelUtilizador")};
    if (withLingua)
        columns.push_back(text("Lingua", 2));
    pair.table(File::Main, QStringLiteral("TUtilizador"), columns);
    if (withLingua) {
        pair.row({"1", "Quelbar", "segredo", "5", "ES"});
        pair.row({"2", "Ana", "abc", "3", "ES"});
    } else {
        pair.row({"1", "Quelbar", "segredo", "5"});
        pair.row({"2", "Ana", "abc", "3"});
    }
    pair.table(File::Main, QStringLiteral("TAcessos"),
               {text("CodUtilizador", 2), text("Menu"), integer("Consultar"), integer("Alterar"), integer("Inserir"),
                integer("Eliminar")});
    pair.row({"1", "Condominio", "1", "1", "1", "1"});
}

// The message of the refusal an action throws; empty when it throws none.
inline QString refusalOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const lumiro::legacy::ImportRefused& e) {
        return e.message();
    }
    return {};
}

// A pair at 2.7.0: receipts by payment form, payers with and without an
// identity number and e-mail, two users.
inline MemorySource pairAt270()
{
    MemorySource pair;
    pair.table(File::Main, QStringLiteral("TSetup"), {text("AppVer", 7), text("Moeda", 20), boolean("RC")});
    pair.row({"2.7.0", "Euros", "-1"});
    addUsers(pair, true);
    pair.table(File::Main, QStringLiteral("TPagador"),
               {longInt("CodPagador"), text("Nome"), text("BIPagador", 10), text("Email", 100), boolean("LMMaisEmail"),
                boolean("LMMaisCarta")});
    pair.row({"1", "Com BI", "456", "a@b.pt", "1", "0"});
    pair.row({"2", "BI vazio", "", "c@d.pt", "1", "0"});
    pair.row({"3", "Sem BI", std::nullopt, "e@f.pt", "1", "0"});
    pair.row({"4", "E-mail em branco", "9", "  ", "1", "0"});
    pair.table(File::Main, QStringLiteral("TRecibo"),
               {longInt("CodRecibo"), longInt("NRecibo"), text("CodCondominio", 4), longInt("CodPagador"), text("TipoDoc", 1),
                currency("Valor")});
    pair.row({"1", "1", "0001", "1", "L", "10.5000"});
    pair.row({"2", "2", "0001", "1", "S", "20.0000"});
    pair.row({"3", "3", "0001", "2", "C", "30.0000"});
    pair.row({"4", "4", "0001", "2", std::nullopt, "40.0000"});
    return pair;
}

} // namespace lumiro::test::legacy
