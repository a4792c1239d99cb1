#pragma once

#include "receivables/NoticeLedger.h"

#include "core/Rights.h"
#include "core/Session.h"
#include "core/ui/RegisterFilters.h"

#include <optional>
#include <vector>

class QAction;


namespace lumiro::receivables::ui {

// "frmAvisos", "Avisos": the notices of an active condominium by fraction,
// issue dates and debit (NoticeLedger), read at "Ver", a label, Enter in a
// date box or the debit choice. The record commands open "frmAviso" with the
// notice's key; "Imprimir" hands the marked notices to the document print
// dialog (kind 4); "Listar" previews the condominium's list of documents.
class NoticeLedgerWindow : public lumiro::ui::RegisterWindow {
    Q_OBJECT
public:
    enum Command { Inserir = 0, Alterar = 1, Eliminar = 2 };

    NoticeLedgerWindow(Session& session, lumiro::ui::WindowRegistry* registry, std::optional<rights::RightsRow> rights,
                       QWidget* parent = nullptr);

    // Mostrar_Avisos: the list by the filters; false when a box refused (its
    // warning shown) or the read failed.
    bool mostrarAvisos() { return readList(); }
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

protected:
    lists::ListQuery query() const override;

private:
    NoticeLedgerFilter filtro() const;
    bool fraccaoLida();
    // The key of the notice "Alterar" and "Eliminar" open: the current
    // row's, after reading the list again when it no longer matches the
    // fraction box; empty when there is none.
    QString chosenNotice();
    void consultar(int row);
    void abreRegisto(const QString& mode, std::int64_t codAviso);

    std::vector<QAction*> commands_;
    QAction* ver_ = nullptr;
    QAction* imprimir_ = nullptr;
    QAction* listar_ = nullptr;
    lumiro::ui::CondominiumFilter* condominio_ = nullptr;
    lumiro::ui::EntryFilter* fraccao_ = nullptr;
    lumiro::ui::DateRangeFilter* datas_ = nullptr;
    lumiro::ui::ChoiceFilter* debito_ = nullptr;
};

} // namespace lumiro::receivables::ui
