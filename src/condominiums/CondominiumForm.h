#pragma once

#include "condominiums/PenaltySettings.h"
#include "core/Numbering.h"

#include <QString>

#include <array>

namespace lumiro::condominiums {

// One counter box: its text and whether it may still be set (no document of
// its kind exists for the condominium).
struct CounterBox {
    QString text;
    bool enabled = true;
    bool operator==(const CounterBox&) const = default;
};

// The condominium record as its boxes hold it: texts as shown (masked boxes
// with their "_"), combo indexes (-1 for no choice) and check boxes. The
// window copies its controls into this and back; the rules of showing,
// clearing, checking and saving work on it.
struct CondominiumForm {
    // Header
    QString codigo;
    QString nome;
    QString exercicio = QStringLiteral("____");   // "####"
    int estado = 0;                               // 0 "Em construção", 1 "Activo", 2 "Inactivo"

    // "Geral"
    QString morada;
    QString latitude;
    QString longitude;
    int pagOrcamento = -1;                        // periodicity index: code - 1
    int pagFR = -1;
    int fr = -1;                                  // 0 "Percentagem", 1 "Manual", -1 none
    QString frPerc = QStringLiteral("__,__");     // "##,##"
    QString nZonas;                               // totals under the zones grid
    QString nFraccoes;
    QString permilagem;

    // "Contactos"
    QString gestor;                               // the manager's name

    // "Bancos"
    QString idCredor;
    bool formatoPS2 = true;

    // "Documentos"
    QString contribuinte;
    QString emisAviso = QStringLiteral("__");     // "##"
    QString diaVenc = QStringLiteral("___");      // "###"
    QString edp;
    QString smas;
    QString senhaFinancas;                        // write-only: never filled from the database
    QString conservatoria;
    QString freguesia;
    QString descPredial;
    QString nProcessoConstr;
    QString nLicencaHabitab;
    QString dtLicencaHabitab = QStringLiteral("__-__-____");
    QString camaraLicencaHabitab;
    QString artigoMatricial;
    QString valorMatricial;
    QString cartorioNotarial;
    QString livro;
    QString folhas;
    QString repartFinancas;
    QString dtPropHoriz = QStringLiteral("__-__-____");
    QString dtConstrucao = QStringLiteral("__-__-____");
    QString dtAdmissao = QStringLiteral("__-__-____");

    // "Penalizações"
    PenaltyForm penalty;

    // "Observações"
    QString obs;

    // "Numeração": the counter boxes, by counter kind
    std::array<CounterBox, kTiposContador> counters{};

    CounterBox& counter(TipoContador c) { return counters[std::size_t(c)]; }
    const CounterBox& counter(TipoContador c) const { return counters[std::size_t(c)]; }
    bool operator==(const CondominiumForm&) const = default;
};

// The masks of the record's boxes.
inline const QString kMaskExercicio = QStringLiteral("####");
inline const QString kMaskRate = QStringLiteral("##,##");
inline const QString kMaskDia = QStringLiteral("##");
inline const QString kMaskDias = QStringLiteral("###");

} // namespace lumiro::condominiums
