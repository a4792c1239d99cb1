#pragma once

#include "core/Money.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

// The condominium the assembly and attendance tests work on: "C1" with four
// fractions, "  F1" 120‰ and 3 votes, "  F2" 110‰ and 2 votes, "  F3" 770‰
// and 5 votes, "  F4" 0‰ with its votes empty; user "1" with every right on
// "Assembleia" (the user of a new database); no confirmations.
namespace lumiro::test {

inline QDateTime at(const char* ddmmyyyyhhmm)
{
    return QDateTime::fromString(QString::fromLatin1(ddmmyyyyhhmm), QStringLiteral("dd-MM-yyyy HH:mm"));
}

inline void seedAssemblyCondominium(db::Database& db)
{
    noConfirmations(db);
    setRights(db, QStringLiteral("1"), QStringLiteral("Assembleia"), 1, 1, 1, 1);
    addCondominium(db, QStringLiteral("C1"), QStringLiteral("Edifício Sol"));
    const struct {
        const char* code;
        int permilagem;
        int votos; // -1: empty
    } fractions[] = {{"  F1", 120, 3}, {"  F2", 110, 2}, {"  F3", 770, 5}, {"  F4", 0, -1}};
    for (const auto& f : fractions)
        test::addFraction(db, QStringLiteral("C1"),
                          {.codigo = QString::fromLatin1(f.code),
                           .permilagem = Money::fromUnits(f.permilagem),
                           .nome = QStringLiteral("Fracção ") + QString::fromLatin1(f.code).trimmed(),
                           .nVotos = f.votos < 0 ? db::Value() : db::Value(f.votos)});
}

// Owners for the fractions of "C1" whose name order differs from the
// fraction order: "  F1" Zélia Rocha, "  F2" and "  F4" Ana Costa, "  F3"
// Bruno Lopes.
inline void addOwners(db::Database& db)
{
    const std::int64_t zelia = addPayer(db, QStringLiteral("Zélia Rocha"));
    const std::int64_t ana = addPayer(db, QStringLiteral("Ana Costa"));
    const std::int64_t bruno = addPayer(db, QStringLiteral("Bruno Lopes"));
    const std::pair<const char*, std::int64_t> owners[] = {{"  F1", zelia}, {"  F2", ana}, {"  F3", bruno}, {"  F4", ana}};
    for (const auto& [fraction, owner] : owners)
        db.exec(QStringLiteral("UPDATE TFraccao SET CodProprietario = ? WHERE CodFraccao = ? AND CodCondominio = 'C1'"),
                {owner, QString::fromLatin1(fraction)});
}

inline std::int64_t addAssembly(db::Database& db, const QString& condominium = QStringLiteral("C1"))
{
    return RowBuilder(QStringLiteral("TAssembleia"))
        .set(QStringLiteral("CodCondominio"), condominium)
        .set(QStringLiteral("Data"), QDate(2024, 3, 1))
        .set(QStringLiteral("Hora"), QStringLiteral("18:30"))
        .insert(db, QStringLiteral("CodAssembleia"));
}

inline void addPresence(db::Database& db, std::int64_t assembly, const QString& fraction)
{
    RowBuilder(QStringLiteral("TPresenca"))
        .set(QStringLiteral("CodAssembleia"), assembly)
        .set(QStringLiteral("CodFraccao"), fraction)
        .set(QStringLiteral("CodCondominio"), QStringLiteral("C1"))
        .insert(db);
}

} // namespace lumiro::test
