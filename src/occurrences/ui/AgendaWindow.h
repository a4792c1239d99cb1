#pragma once

#include "core/ui/RecordFrame.h"
#include "core/ui/WindowRegistry.h"
#include "occurrences/AgendaPreset.h"
#include "occurrences/AgendaTask.h"

#include <QDate>
#include <QStringList>

#include <optional>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QPlainTextEdit;
class QPushButton;

namespace lumiro::ui {
class NamedCombo;
}

namespace lumiro::occurrences::ui {

// The task window "frmAgenda": one task of the agenda inserted, altered,
// deleted or consulted. The agenda's list opens it in a mode on a task;
// another record opens it with a task it proposes (inserted, then the
// window closes); the payer record opens it for a birthday (inserted, then
// a new empty task). A concluded recurring task, once saved, leads to its
// next occurrence, to insert as a new task. The rules live in TaskRecord.
class AgendaWindow : public lumiro::ui::RecordFrame<TaskRecord> {
    Q_OBJECT
public:
    struct Opening {
        std::optional<AgendaPreset> preset;     // proposed by another record
        std::optional<BirthdayPreset> birthday; // a payer's birthday
        QStringList keys;                       // the list's rows
        QString key;                            // the task shown (not when inserting)
    };
    AgendaWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode, Opening opening,
                 const QDate& today, QWidget* parent = nullptr);

    QDateTimeEdit* dateBox() const { return data_; }
    lumiro::ui::NamedCombo* actionBox() const { return accao_; }
    QComboBox* condominiumBox() const { return condominio_; }
    QComboBox* userBox() const { return gestor_; }
    QPlainTextEdit* notesBox() const { return obs_; }
    QCheckBox* recurringBox() const { return recursiva_; }
    QComboBox* cycleBox() const { return ciclo_; }
    QCheckBox* concludedBox() const { return concluida_; }
    QDateTimeEdit* conclusionBox() const { return conclusao_; }
    QPushButton* actionPicker() const { return cmdAccao_; }

    // The conclusion picker's value that stands for "no conclusion date".
    static QDateTime noConclusion();

    // The action picker: the actions' list as a picker, its filter on the
    // box's action; the action double-clicked there is chosen, else the
    // box is emptied.
    void pickAction();

protected:
    void newRecord() override;
    void applyEnabling() override;
    void afterSave(const records::Result& result) override;

private:
    void fillLists();

    lumiro::ui::WindowRegistry* registry_ = nullptr;
    QDate today_;
    Opening opening_;
    // Opened with a task proposed by another record, and not moved on to a
    // next occurrence since: a save closes the window.
    bool proposed_ = false;
    QDateTimeEdit* data_ = nullptr;
    lumiro::ui::NamedCombo* accao_ = nullptr;
    QPushButton* cmdAccao_ = nullptr;
    QComboBox* condominio_ = nullptr;
    QComboBox* gestor_ = nullptr;
    QPlainTextEdit* obs_ = nullptr;
    QCheckBox* recursiva_ = nullptr;
    QComboBox* ciclo_ = nullptr;
    QCheckBox* concluida_ = nullptr;
    QDateTimeEdit* conclusao_ = nullptr;
};

} // namespace lumiro::occurrences::ui
