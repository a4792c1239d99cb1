#pragma once

// Small legacy pairs for the importer's tests, built through the source seam
// with values as the reading library gives them.
#include "legacy/MemorySource.h"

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

} // namespace lumiro::test::legacy
