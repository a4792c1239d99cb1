#pragma once

#include "maintenance/CondominiumCopy.h"

#include "core/ui/WindowRegistry.h"
#include "core/ui/WorkWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace lumiro::maintenance::ui {

// "frmCopia": a copy of an active condominium under a new code. The active
// condominiums are offered by code and by name, the two lists kept in step;
// choosing one proposes the new name. "Copiar" copies, showing each stage
// and its progress, and tells the outcome; the window stays open for another
// copy.
class CopyWindow : public lumiro::ui::WorkWindow {
    Q_OBJECT
public:
    // `registry` opens the new condominium's record after a copy (none: the
    // copy is only told).
    explicit CopyWindow(Session& session, lumiro::ui::WindowRegistry* registry = nullptr, QWidget* parent = nullptr);

    QComboBox* codeBox() const { return codigo_; }
    QComboBox* nameBox() const { return nome_; }
    QLineEdit* newCodeBox() const { return novoCodigo_; }
    QLineEdit* newNameBox() const { return novoNome_; }
    QLabel* stageLabel() const { return mensagem_; }
    // Stages of the copy (tests make it fail there).
    void setStages(CopyStages stages) { stages_ = std::move(stages); }

    // "Copiar".
    void copiar();

private:
    // The source at `index` chosen in both lists, and its name proposed.
    void choose(int index);
    // The condominium just copied, in its record, with the user's rights on
    // condominiums.
    void openRecord(const QString& code);

    lumiro::ui::WindowRegistry* registry_ = nullptr;

    QComboBox* codigo_ = nullptr;
    QComboBox* nome_ = nullptr;
    QLineEdit* novoCodigo_ = nullptr;
    QLineEdit* novoNome_ = nullptr;
    QLabel* mensagem_ = nullptr;
    QProgressBar* progresso_ = nullptr;
    CopyStages stages_;
};

} // namespace lumiro::maintenance::ui
