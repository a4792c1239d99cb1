#pragma once

#include "core/Rights.h"
#include "core/Session.h"
#include "core/ui/ListGrid.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

class QAction;
class QComboBox;
class QLineEdit;

namespace lumiro::ui {
class WindowRegistry;
} // namespace lumiro::ui

namespace lumiro::processing::ui {

class DeletionWindow;

// The one-off processing window as the list opens it, by name through the
// window registry: "frmProcAvisos" with the mode "alterar" (change) or
// "consultar" (consult) and a OneOffOpening, the processing shown.
inline const QString kOneOffWindow = QStringLiteral("frmProcAvisos");
inline const QString kOneOffChange = QStringLiteral("alterar");
inline const QString kOneOffConsult = QStringLiteral("consultar");
struct OneOffOpening {
    std::int64_t codProcessamento = 0;
};

// frmProcessamentos, "Manter processamentos": the processings of the current
// exercise of every condominium, filtered and ordered (ProcessingList). A
// double click consults the row's processing in the one-off window and
// "Alterar" opens it for change (both only while that window is registered;
// the list searches again when it closes). "Eliminar" deletes a one-off or
// penalty row alone, after the warning and the settings' question, or opens
// the deletion window (frmElimProces) on a periodic row's condominium, month
// and year; the list stays disabled until that window closes and then
// searches again. The toolbar follows the rights row: "Alterar" the alter
// right, "Eliminar" the delete right.
class ProcessingListWindow : public QWidget {
    Q_OBJECT
public:
    enum Command { Alterar = 0, Eliminar = 1 };

    ProcessingListWindow(Session& session, lumiro::ui::WindowRegistry* registry,
                         std::optional<rights::RightsRow> rights, QWidget* parent = nullptr);
    // The deletion window opened over the list goes with it.
    ~ProcessingListWindow() override;

    // cmdProcurar_Click: the grid from the filter and the bold heading.
    void procurar();
    // cmdCancelarProcura: no field, no condition, no value; then procurar().
    void cancelarProcura();
    void alterar();
    void eliminar();
    // A double click on a row.
    void consultar(int row);

    QAction* command(Command c) const;
    lumiro::ui::ListGrid* grid() const { return grid_; }
    // The deletion window opened for a periodic row, while it is open.
    DeletionWindow* deletionWindow() const;
    // The one-off window opened for change or consult, while it is open.
    QWidget* oneOffWindow() const { return oneOff_; }

private:
    void campoEscolhido();
    void abreProcessamento(const QString& mode, int row);
    void eliminarPontual(std::int64_t codProcessamento);

    Session& session_;
    lumiro::ui::WindowRegistry* registry_;
    QAction* commands_[2] = {};
    QComboBox* campo_ = nullptr;
    QComboBox* condicao_ = nullptr;
    QLineEdit* valor_ = nullptr;
    lumiro::ui::ListGrid* grid_ = nullptr;
    QPointer<DeletionWindow> deletion_;
    QPointer<QWidget> oneOff_;
};

} // namespace lumiro::processing::ui
