#pragma once

#include "processing/ProcessingFixtures.h"

#include "core/Money.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// Condominiums with late-payment settings and the notices a payer owes.
namespace lumiro::test::processing {

// The condominium of the penalty tests.
inline const QString kPenaltyCond = QStringLiteral("P1");

struct PenaltyTerms {
    Money txJuroMora;
    Money txJuroComp;
    QString tipoPenaliz;              // "F", "A", "M" or ""
    int nDiasAtraso = 0;
    QString dtPenasEmisVenc = QStringLiteral("E");
    Money penasPecVFixo;
    Money penasPecAnual;
    std::array<Money, 12> penasPecMes{};
};

inline void setPenalties(db::Database& db, const QString& cod, const PenaltyTerms& p)
{
    QString sql = QStringLiteral("UPDATE TCondominio SET txJuroMora = ?, txJuroComp = ?, TipoPenaliz = ?, NDiasAtraso = ?, "
                                 "DtPenasEmisVenc = ?, PenasPecVFixo = ?, PenasPecAnual = ?");
    db::Params params{p.txJuroMora, p.txJuroComp, p.tipoPenaliz, p.nDiasAtraso, p.dtPenasEmisVenc, p.penasPecVFixo,
                      p.penasPecAnual};
    for (int m = 1; m <= 12; ++m) {
        sql += QStringLiteral(", PenasPecMes%1 = ?").arg(m);
        params.push_back(p.penasPecMes[std::size_t(m - 1)]);
    }
    params.push_back(cod);
    db.exec(sql + QStringLiteral(" WHERE CodCondominio = ?"), params);
}

// A notice the payer owes, as a run leaves it (Valor = Debito), in zone 1
// under processing 1, outside the numbering.
struct OwedNotice {
    QString codFraccao = QStringLiteral("A");
    std::int64_t codPagador = 0;
    QString tipo = QStringLiteral("O");
    QDate emissao;
    QDate vencimento;                 // the issue date when invalid
    Money debito;
    std::optional<int> mes;
    int nAviso = 0;
};

inline std::int64_t addNotice(db::Database& db, const QString& cod, const OwedNotice& n)
{
    return test::addNotice(db, cod,
                           {.dtEmissao = n.emissao,
                            .mes = n.mes ? db::Value(QString::number(*n.mes)) : db::Value(),
                            .ano = QString::number(n.emissao.year()),
                            .numero = n.nAviso,
                            .fraccao = fractionCode(n.codFraccao),
                            .zona = 1,
                            .pagador = n.codPagador,
                            .codProc = 1,
                            .tipoProc = n.tipo,
                            .dtVencimento = n.vencimento.isValid() ? n.vencimento : n.emissao,
                            .valor = n.debito,
                            .debito = n.debito});
}

// A condominium "P1" (exercise 2024, with its counter) of one zone and one
// fraction "A" owned by `owner` (and let to `tenant`); returns the zone.
inline std::int64_t penaltyCondominium(db::Database& db, const QString& cod, std::optional<std::int64_t> owner,
                                       std::optional<std::int64_t> tenant = std::nullopt,
                                       const QString& fraccao = QStringLiteral("A"))
{
    CondominiumSpec c = chargedCondominium();
    c.codigo = cod;
    c.nome = QStringLiteral("Edifício %1").arg(cod);
    c.exercicio = 2024;
    addCondominium(db, c);
    const std::int64_t zona = addZone(db, cod, QStringLiteral("Geral"));
    FractionSpec f = chargedFraction();
    f.codigo = fractionCode(fraccao);
    f.zona = zona;
    f.proprietario = owner;
    f.inquilino = tenant;
    addFraction(db, cod, f);
    return zona;
}

} // namespace lumiro::test::processing
