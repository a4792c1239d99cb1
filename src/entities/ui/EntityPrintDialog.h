#pragma once

#include "core/Session.h"
#include "core/ui/WindowRegistry.h"
#include "entities/EntityPrinting.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QPushButton;
class QRadioButton;
class QWidget;

namespace lumiro::entities::ui {

// The entity print and file dialog ("frmPrintEntidade"), opened modally
// over an entity list with the mode "imprimir" (print the list: "Selecção"
// or "Todos", grouped by "Tipo" or in "Ordem alfabética") or "ficheiro"
// (write the entities file for mail merge: "Filtro" or "Todos"). Its
// arguments are an EntityPrintRequest (entities/ui/EntityWindowParts.h); a
// kind it does not know opens nothing.
class EntityPrintDialog : public QDialog {
    Q_OBJECT
public:
    // Asks where to write the file, proposing `proposed`; empty when the
    // user cancels.
    using FileChooser = std::function<QString(QWidget* parent, const QString& proposed)>;

    EntityPrintDialog(Session& session, EntityKind kind, const lumiro::ui::WindowRequest& request);

    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
    // The preview ("Entidades") of the list as the options say.
    void imprime();
    // Asks for the file (an existing one is replaced only when the user says
    // so), writes it and tells where it is; cancelling writes and shows
    // nothing.
    void geraFicheiro();

    bool printing() const { return print_; }
    EntityPrintOptions printOptions() const;
    std::optional<EntityFilter> fileFilter() const;

private:
    QString chooseFile(const QString& proposed);

    Session& session_;
    EntityKind kind_;
    bool print_;
    EntityFilter filter_;
    QStringList keys_;
    FileChooser chooser_;
    QRadioButton* selection_ = nullptr;
    QRadioButton* everyRow_ = nullptr;
    QRadioButton* byType_ = nullptr;
    QRadioButton* alphabetical_ = nullptr;
    QRadioButton* fileFiltered_ = nullptr;
    QRadioButton* fileEveryRow_ = nullptr;
};

// Registers "frmPrintEntidade".
void registerEntityPrintDialog(lumiro::ui::WindowRegistry& registry);

} // namespace lumiro::entities::ui
