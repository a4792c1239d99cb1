/*
 * Inserts insurance test rows through RowBuilder: an insurer in TCompanhia, a collective policy in
 * TSeguro, a dated policy update in TActSeguro, and a fraction that carries insurance values
 * through addFraction. addInsurer and addPolicy return the generated keys (CodCompanhia,
 * CodSeguro), which the caller passes on. A policy's companhia takes an insurer key and addUpdate
 * takes a policy key, so insurers must be inserted before their policies, and policies before
 * their updates. PolicySpec and InsuredFraction hold defaults that each test overrides with
 * designated initialisers.
 */
#pragma once

// Policies, their updates and the fractions' insurance values as the
// insurance windows leave them.
#include "budgets/BudgetFixtures.h"

namespace lumiro::test::budgets {

// Returns the generated CodCompanhia so that a PolicySpec can name this insurer as its companhia.
inline std::int64_t addInsurer(db::Database& db, const QString& nome)
{
    return RowBuilder(QStringLiteral("TCompanhia")).set(QStringLiteral("Nome"), nome).insert(db, QStringLiteral("CodCompanhia"));
}

// By default the spec is an active policy of condominium C1 numbered AP-1, with payment "P".
struct PolicySpec {
    QString condominio = QStringLiteral("C1");
    // Zero leaves the policy without an insurer; the list test finds such a policy under the
    // insurer value "Nenhuma".
    std::int64_t companhia = 0;
    QString nApolice = QStringLiteral("AP-1");
    bool activa = true;
    QString pagamento = QStringLiteral("P");
};
// Every policy starts on 01-01-2024 whatever the spec holds, so a test that needs another start
// updates DtInicio afterwards, as the list test does.
inline std::int64_t addPolicy(db::Database& db, const PolicySpec& p)
{
    return RowBuilder(QStringLiteral("TSeguro"))
        .set(QStringLiteral("CodCondominio"), p.condominio)
        .set(QStringLiteral("CodCompanhia"), p.companhia)
        .set(QStringLiteral("NApolice"), p.nApolice)
        .set(QStringLiteral("DtInicio"), d("01-01-2024"))
        .set(QStringLiteral("Pagamento"), p.pagamento)
        .set(QStringLiteral("Activa"), p.activa)
        .insert(db, QStringLiteral("CodSeguro"));
}

// Obrigat and Capital are always 1000; only the premium, the period and the active flag vary. A
// null fim stores a Null dtFim, which leaves the update open-ended, as with the XY9 update in the
// deletion test.
inline std::int64_t addUpdate(db::Database& db, std::int64_t codSeguro, const char* inicio, const char* fim,
                              const char* premio, bool activo)
{
    return RowBuilder(QStringLiteral("TActSeguro"))
        .set(QStringLiteral("CodSeguro"), codSeguro)
        .set(QStringLiteral("Obrigat"), eur("1000"))
        .set(QStringLiteral("Capital"), eur("1000"))
        .set(QStringLiteral("Premio"), eur(premio))
        .set(QStringLiteral("DtInicio"), d(inicio))
        .set(QStringLiteral("dtFim"), fim ? db::Value(d(fim)) : db::Value())
        .set(QStringLiteral("Activo"), activo)
        .insert(db, QStringLiteral("CodActSeguro"));
}

// A fraction's collective insurance: per-mille, whether it pays, its mode
// (Null, "A", "M", " ") and the values it holds.
struct InsuredFraction {
    // The code is padded as stored, e.g. "   1", and the fraction's name uses its trimmed form:
    // "Fracção 1".
    QString codigo;
    Money permilagem;
    bool paga = true;
    // The mode defaults to "A"; a test passes "M", or db::Value() for Null.
    db::Value actualSeg = QStringLiteral("A");
    Money capitalPagar = {};
    Money quotaSeg = {};
    Money capitalObrigat = {};
};
// zona 0 leaves the fraction without a zone.
inline void addInsuredFraction(db::Database& db, const QString& cod, const InsuredFraction& f, std::int64_t zona = 0)
{
    addFraction(db, cod,
                {.codigo = f.codigo,
                 .zona = zona,
                 .permilagem = f.permilagem,
                 .nome = QStringLiteral("Fracção ") + f.codigo.trimmed(),
                 .pagaSegColect = f.paga,
                 .actualSeg = f.actualSeg,
                 .quotaSeg = f.quotaSeg,
                 .capitalPagar = f.capitalPagar,
                 .capitalObrigat = f.capitalObrigat});
}

} // namespace lumiro::test::budgets
