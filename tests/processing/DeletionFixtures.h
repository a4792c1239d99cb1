#pragma once

#include "processing/ProcessingFixtures.h"
#include "processing/ProcessingRecords.h"

#include "core/Money.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

// Processings, notices, receipts, expenses and revenues and their bank
// movements written straight into the tables, as their writers leave them,
// for the deletion and the list of processings.
namespace lumiro::test::processing {

// A condominium of exercise 2025 with its counter row.
inline void deletionCondominium(db::Database& db, const QString& cod, const QString& nome = QString(),
                                const QString& estado = QStringLiteral("2"))
{
    CondominiumSpec c = chargedCondominium();
    c.codigo = cod;
    c.nome = nome.isEmpty() ? QStringLiteral("Edifício %1").arg(cod) : nome;
    c.estado = estado;
    addCondominium(db, c);
}

// A processing: periodic when it has a month, one-off or penalty otherwise.
inline std::int64_t addRun(db::Database& db, const QString& cod, lumiro::processing::TipoProcessamento tipo,
                           std::optional<int> mes, std::optional<int> ano, const QString& descricao = QStringLiteral("Quota"),
                           const QString& exercicio = QStringLiteral("2025"))
{
    lumiro::processing::Processing p;
    p.codCondominio = cod;
    p.tipo = tipo;
    p.descricao = descricao;
    p.data = QDate(2025, 3, 1);
    p.mes = mes;
    p.ano = ano;
    p.exercicio = exercicio;
    return lumiro::processing::insertProcessing(db, p);
}

// A notice of a processing numbered `nAviso`; the condominium's notice
// counter follows the highest number, as the writers leave it.
inline std::int64_t addNotice(db::Database& db, const QString& cod, std::int64_t codProc, int nAviso, std::optional<int> mes,
                              std::optional<int> ano, Money valor = Money::fromUnits(10))
{
    const std::int64_t code = test::addNotice(db, cod,
                                              {.mes = mes ? db::Value(QString::number(*mes)) : db::Value(),
                                               .ano = ano ? db::Value(QString::number(*ano)) : db::Value(),
                                               .numero = nAviso,
                                               .fraccao = fractionCode(QStringLiteral("A")),
                                               .codProc = codProc,
                                               .tipoProc = QStringLiteral("O"),
                                               .valor = valor,
                                               .debito = valor});
    db.exec(QStringLiteral("UPDATE TContador SET NAviso = (SELECT MAX(NAviso) FROM TAviso WHERE CodCondominio = ?) "
                           "WHERE CodCondominio = ?"),
            {cod, cod});
    return code;
}

// A receipt line that settles the notice.
inline void receive(db::Database& db, std::int64_t codAviso)
{
    db.exec(QStringLiteral("INSERT INTO TLinhasRecibo (CodRecibo, CodDoc, TipoDoc, Valor) VALUES (1, ?, 'A', 1)"), {codAviso});
}

// An expense (or a revenue) attached to a processing (0: none), numbered in
// its sequence, with one zone line; the counter of its kind follows it.
inline std::int64_t addDocument(db::Database& db, const QString& cod, std::int64_t codProc, bool revenue, int number,
                                Money valor)
{
    const std::int64_t code = db.insert(
        QStringLiteral("INSERT INTO TDespesa (CodCondominio, E, NDespesa, NReceita, CodProc, Valor) VALUES (?, ?, ?, ?, ?, ?)"),
        {cod, revenue, revenue ? 0 : number, revenue ? number : 0, codProc, valor}, QStringLiteral("CodDespesa"));
    db.exec(QStringLiteral("INSERT INTO TLinhasDespesa (CodDespesa, CodZona, Valor) VALUES (?, 1, ?)"), {code, valor});
    const QString column = revenue ? QStringLiteral("NReceita") : QStringLiteral("NDespesa");
    db.exec(QStringLiteral("UPDATE TContador SET %1 = CASE WHEN %1 > ? THEN %1 ELSE ? END WHERE CodCondominio = ?").arg(column),
            {number, number, cod});
    return code;
}

// A movement of the documents given (expenses "D" negative, revenues "RE"
// positive), reconciled when `dataValor` is given.
inline std::int64_t addDocumentMovement(db::Database& db, Money valor,
                                        std::initializer_list<std::pair<std::int64_t, const char*>> documents,
                                        const QDate& dataValor = QDate())
{
    const std::int64_t nid =
        db.insert(QStringLiteral("INSERT INTO contas.TMovimentos (nidConta, DataMov, DataValor, Valor, Descricao, Aplicacao) "
                                 "VALUES (1, ?, ?, ?, 'Pagamento', 'LM')"),
                  {QDate(2025, 3, 10), dataValor, valor}, QStringLiteral("nid"));
    for (const auto& [code, tipo] : documents)
        db.exec(QStringLiteral("INSERT INTO contas.TMovimentosDocumentos (NIDMovimento, NidDocumento, TipoDoc) VALUES (?, ?, ?)"),
                {nid, code, QString::fromLatin1(tipo)});
    return nid;
}

inline std::int64_t counterOf(db::Database& db, const QString& cod, const char* column)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM TContador WHERE CodCondominio = ?").arg(QString::fromLatin1(column)), {cod})
        .toInt();
}

inline std::int64_t rowsOf(db::Database& db, const QString& sql, const db::Params& params = {})
{
    return db.scalar(sql, params).toInt();
}

} // namespace lumiro::test::processing
