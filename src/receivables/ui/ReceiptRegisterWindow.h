#pragma once

#include "receivables/ReceiptRegister.h"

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

// "frmRecibos", "Recibos": the receipts of an active condominium, filtered
// by payer and dates (ReceiptRegister), read block by block in the order of
// the bold label, with the total of the whole filter. The list is read on
// demand ("Ver recibos", a label, Enter in the second date). "Alterar" and
// "Eliminar" open the receipt record "FrmRecibo" by name in their mode, a
// double click consults it; after it closes the list is read again, the
// receipt's row current while still listed. "Imprimir" hands the marked
// receipts to the document print dialog (kind 6).
class ReceiptRegisterWindow : public QWidget {
    Q_OBJECT
public:
    enum Command { Alterar = 0, Eliminar = 1, Imprimir = 2, Listar = 3 };

    ReceiptRegisterWindow(Session& session, lumiro::ui::WindowRegistry* registry,
                          std::optional<rights::RightsRow> rights, QWidget* parent = nullptr);

    // Mostrar_Recibos: the list by the filters; false when a box refused (its
    // warning shown) or the read failed.
    bool mostrarRecibos();
    void alterar();
    void eliminar();
    void imprimir();

    QAction* command(Command c) const { return commands_[std::size_t(c)]; }
    QAction* verCommand() const { return ver_; }
    lumiro::ui::ListGrid* grid() const { return grid_; }

private:
    std::optional<ReceiptRegisterFilter> filtro();
    bool condominioEscolhido();
    void preenchePagadores();
    bool pagadorLido();
    bool dataLida(lumiro::ui::MaskedBox* box);
    std::int64_t pagadorEscolhido();
    void consultar(int row);
    void abreRegisto(const QString& mode);
    void mostraTotal();

    Session& session_;
    lumiro::ui::WindowRegistry* registry_;
    std::vector<QAction*> commands_;
    QAction* ver_ = nullptr;
    lumiro::ui::CondominiumBox* condominio_ = nullptr;
    QComboBox* pagador_ = nullptr;
    lumiro::ui::MaskedBox* de_ = nullptr;
    lumiro::ui::MaskedBox* ate_ = nullptr;
    lumiro::ui::ListGrid* grid_ = nullptr;
    QLabel* valor_ = nullptr;
    QString pagadoresDe_; // the condominium whose payers the payer box lists
};

} // namespace lumiro::receivables::ui
