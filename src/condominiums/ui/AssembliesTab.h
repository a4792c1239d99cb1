#pragma once

#include "condominiums/ui/CondominiumControls.h"
#include "core/Records.h"
#include "core/Rights.h"
#include "core/ui/WindowRegistry.h"

#include <QObject>

#include <optional>
#include <vector>

class QAction;
class QPushButton;

namespace lumiro::condominiums::ui {

// The assemblies tab of the condominium record: the condominium's
// assemblies, newest first. The assembly record ("frmAssembleia") and the
// attendance windows ("frmImpAss", "frmPresencas") belong to the
// correspondence subsystem and are opened by name, its prints asked for by
// number: until it registers them the toolbar and the panels stay off and
// the tab only shows. While the
// record is altered an assembly with an attached file offers "Ver anexo",
// which opens the file with the desktop's application for its type.
class AssembliesTab : public QObject {
    Q_OBJECT
public:
    enum Command { Inserir = 0, Alterar = 1, Eliminar = 2 };
    // The panels of the status bar "sbPresencas".
    enum Panel { Presencas = 0, RegPresencas, Assembleia, Convocatoria, Procuracoes };

    AssembliesTab(QWidget* record, Session& session, lumiro::ui::WindowRegistry* registry, CondominiumControls& c);

    // Mostrar_Assembleias: refills the list for a condominium.
    void show(const QString& code);
    void refresh();
    // The toolbar and "Ver anexo" while the record is altered.
    void setToolbar(bool shown);

    QAction* command(int index) const { return commands_.at(std::size_t(index)); }
    QPushButton* panel(int index) const { return panels_.at(std::size_t(index)); }
    QAction* verAnexo() const { return verAnexo_; }
    // Whether the selected assembly offers "Ver anexo".
    bool offersAttachment() const;

private:
    void open(records::Mode mode);
    void openAttendance(const QString& window);
    // Panels 3 to 5: the assembly sheet, the convocations, the proxy forms.
    void print(Panel panel);
    void openAttachment();

    QWidget* record_;
    Session& session_;
    lumiro::ui::WindowRegistry* registry_;
    CondominiumControls& c_;
    QString code_;
    bool shown_ = false;
    std::vector<QAction*> commands_;
    std::vector<QPushButton*> panels_;
    QAction* verAnexo_ = nullptr;
    std::optional<rights::RightsRow> rights_;
};

} // namespace lumiro::condominiums::ui
