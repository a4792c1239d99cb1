#pragma once

#include "receivables/NoticeLedger.h"

#include "core/Rights.h"
#include "core/Session.h"
#include "core/ui/RegisterWindow.h"

#include <optional>
#include <vector>

class QAction;

namespace lumiro::ui {
class ChoiceFilter;
class CondominiumFilter;
class DateRangeFilter;
class EntryFilter;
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
