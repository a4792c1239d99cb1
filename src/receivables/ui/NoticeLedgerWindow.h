#pragma once

#include "receivables/NoticeLedger.h"

#include "core/Rights.h"
#include "core/Session.h"

#include <QWidget>

#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;

namespace lumiro::ui {
class CondominiumBox;
class ListGrid;
class MaskedBox;
class WindowRegistry;
} // namespace lumiro::ui

namespace lumiro::receivables::ui {

// "frmAvisos", "Avisos": the notices of an active condominium, filtered by
// fraction, issue dates and debit (NoticeLedger), read block by block in the
// order of the bold label, with the totals of the whole filter. The list is
// read on demand ("Ver", a label, Enter in a date box, the debit choice).
// The record commands open the notice record "frmAviso" by name with the
// notice's key, and after it closes the notice's row is current again when
// still listed; "Imprimir" hands the marked notices to the document print
// dialog (kind 4); "Listar" previews the condominium's list of documents.
class NoticeLedgerWindow : public QWidget {
    Q_OBJECT
public:
    enum Command { Inserir = 0, Alterar = 1, Eliminar = 2 };

    NoticeLedgerWindow(Session& session, lumiro::ui::WindowRegistry* registry, std::optional<rights::RightsRow> rights,
                       QWidget* parent = nullptr);

    // Mostrar_Avisos: the list by the filters; false when a box refused (its
    // warning shown) or the read failed.
    bool mostrarAvisos();
    void inserir();
    void alterar();
    void eliminar();
    void imprimir();
    // "Listar": the condominium's documents of the period (report 72), the
    // notices by the ledger's filters.
    void listar();

    QAction* command(Command c) const { return commands_[std::size_t(c)]; }
    QAction* verCommand() const { return ver_; }
    QAction* imprimirCommand() const { return imprimir_; }
    QAction* listarCommand() const { return listar_; }
    lumiro::ui::ListGrid* grid() const { return grid_; }

private:
    // The filter the boxes ask for; nullopt after a warning.
    std::optional<NoticeLedgerFilter> filtro();
    bool condominioEscolhido();
    bool fraccaoLida();
    bool dataLida(lumiro::ui::MaskedBox* box);
    void consultar(int row);
    void abreRegisto(const QString& mode, std::int64_t codAviso);
    void mostraTotais();

    Session& session_;
    lumiro::ui::WindowRegistry* registry_;
    std::vector<QAction*> commands_;
    QAction* ver_ = nullptr;
    QAction* imprimir_ = nullptr;
    QAction* listar_ = nullptr;
    lumiro::ui::CondominiumBox* condominio_ = nullptr;
    QComboBox* fraccao_ = nullptr;
    lumiro::ui::MaskedBox* de_ = nullptr;
    lumiro::ui::MaskedBox* ate_ = nullptr;
    QComboBox* debito_ = nullptr;
    lumiro::ui::ListGrid* grid_ = nullptr;
    QLabel* valor_ = nullptr;
    QLabel* totDebito_ = nullptr;
};

} // namespace lumiro::receivables::ui
