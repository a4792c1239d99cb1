#pragma once

#include <QDate>
#include <QString>

#include <cstdint>

namespace lumiro::ui {
class WindowRegistry;
} // namespace lumiro::ui

namespace lumiro::startup {
class StartupChecks;
} // namespace lumiro::startup

// The expense windows by name, with what their openers hand them.
namespace lumiro::expenses::ui {

namespace windows {
// The expense list ("frmDespesas"), in mode "despesas" or "receitas".
inline const QString Despesas = QStringLiteral("frmDespesas");
inline const QString ModoDespesas = QStringLiteral("despesas");
inline const QString ModoReceitas = QStringLiteral("receitas");
// The expense record ("frmDespesa"), in mode "inserir", "alterar" or
// "eliminar", with a Despesa.
inline const QString Despesa = QStringLiteral("frmDespesa");
// The expense listings ("frmListDesp"), with a ListDesp.
inline const QString ListDesp = QStringLiteral("frmListDesp");
// The payment letter and cheque print ("FrmImpCartas"), with an ImpCartas.
inline const QString ImpCartas = QStringLiteral("FrmImpCartas");
} // namespace windows

// What the list hands the expense record: the kind, the document (0 when
// inserting) and the list's condominium and third party boxes, which preset
// a new document.
struct Despesa {
    bool receita = false;
    std::int64_t codDespesa = 0;
    QString condominio{};
    QString fornecedor{};
};

// What the list hands its listings: its filters as they stand.
struct ListDesp {
    bool receitas = false;
    QString condominio{};
    std::int64_t codFornecedor = 0;
    QDate de{};
    QDate ate{};
};

// What a saved expense hands the letter and cheque print: the one
// document (not a payment run's lot), and which of the two were asked for.
struct ImpCartas {
    bool lote = false;
    std::int64_t codDespesa = 0;
    bool carta = true;
    bool cheque = false;
};

// Registers the expense list.
void registerWindows(lumiro::ui::WindowRegistry& registry);

// Adds the start-up check of the expense and revenue documents, and the
// window of those with problems ("frmProblemasRecibos",
// FrmProblemasRecibos.h), shown when there are some; it prints them through
// report 102.
void addStartupChecks(startup::StartupChecks& checks);

} // namespace lumiro::expenses::ui
