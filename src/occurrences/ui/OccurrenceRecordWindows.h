#pragma once

#include "core/ui/ListWindow.h"
#include "core/ui/RecordFrame.h"
#include "core/ui/WindowRegistry.h"
#include "occurrences/OccurrenceRecord.h"

#include <QDateTime>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace lumiro::ui {
class MaskedBox;
class NamedCombo;
}

namespace lumiro::occurrences::ui {

// The occurrence record ("frmFichaOcorrencia"): one occurrence inserted
// (the window stays open, emptied, the registration date and time kept),
// altered, deleted or consulted. "Eliminar" is always asked and, when
// inserting, deletes the occurrence saved last; "Gravar / Imprimir"
// previews the sheet (report 78) after the save; "Alterar data de registo"
// unlocks the registration date with the user's alter right on
// "Ocorrencias"; "Fechar ocorrência" closes it in the closing window. Every
// save of a concluded occurrence whose equipment has a maintenance plan
// offers the next maintenance in the agenda. Beside the condominium,
// reporter, type and supplier boxes, a picker opens the list of the box's
// rows, where rows can be added and one chosen for the box. The rules live
// in OccurrenceRecord and OccurrenceClosing.
class OccurrenceWindow : public lumiro::ui::RecordFrame<OccurrenceRecord> {
    Q_OBJECT
public:
    // The commands after the frame's "Gravar", "Eliminar" and "Limpar".
    enum Extra { GravarImprimir = 3, AlterarDataRegisto = 4, FecharOcorrencia = 5 };

    OccurrenceWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode, const QStringList& keys,
                     const QString& key, const QDateTime& now, QWidget* parent = nullptr);
    ~OccurrenceWindow() override;

    QComboBox* condominiumBox() const { return condominio_; }
    QRadioButton* payersOption() const { return condominos_; }
    QRadioButton* contactsOption() const { return contactos_; }
    QCheckBox* filterBox() const { return filtra_; }
    lumiro::ui::NamedCombo* reporterBox() const { return contacto_; }
    QLineEdit* reporterPhones() const { return telefoneContacto_; }
    lumiro::ui::NamedCombo* typeBox() const { return tipo_; }
    QComboBox* equipmentBox() const { return equipamento_; }
    lumiro::ui::NamedCombo* interventionTypeBox() const { return tipoIntervencao_; }
    QPlainTextEdit* descriptionBox() const { return descricao_; }
    lumiro::ui::NamedCombo* supplierBox() const { return fornecedor_; }
    QLineEdit* supplierPhones() const { return telefoneFornecedor_; }
    lumiro::ui::MaskedBox* noticeDate() const { return dataComunicacao_; }
    lumiro::ui::MaskedBox* noticeTime() const { return horaComunicacao_; }
    QLineEdit* technicianBox() const { return tecnico_; }
    lumiro::ui::MaskedBox* startDate() const { return dataInicio_; }
    lumiro::ui::MaskedBox* startTime() const { return horaInicio_; }
    lumiro::ui::MaskedBox* endDate() const { return dataFim_; }
    lumiro::ui::MaskedBox* endTime() const { return horaFim_; }
    QLineEdit* costBox() const { return custo_; }
    QLineEdit* documentBox() const { return documento_; }
    lumiro::ui::MaskedBox* postingDate() const { return dataLancamento_; }
    QPushButton* scheduleButton() const { return agendar_; }
    QLineEdit* numberBox() const { return numero_; }
    lumiro::ui::MaskedBox* registrationDate() const { return dataOcorrencia_; }
    lumiro::ui::MaskedBox* registrationTime() const { return horaOcorrencia_; }

    // "Eliminar": always asked, "Não" the default.
    void askRemove();
    // "Gravar / Imprimir": the save, then the sheet of the occurrence saved.
    void saveAndPrint();
    // "Alterar data de registo": asked, then the registration's date and
    // time take input.
    void unlockRegistration();
    // "Fechar ocorrência": the closing window over the record, which fills
    // the record's dates and times when it closes the occurrence. Only an
    // occurrence the record holds is closed (holdsOccurrence).
    void closeOccurrence();
    // The posting's task: the agenda's task window on the posting date
    // (today when there is none).
    void schedulePosting();
    // The pickers: the condominiums' list, the payers' or the contacts' list
    // (by the option chosen), the occurrence types' and the third parties'
    // lists, each opened through the window registry as a picker. Rows added
    // there are offered in the box at once; the row chosen there is put in
    // the box (the condominium as accepted, the reporter's and the supplier's
    // phones shown), and the focus goes back to the box.
    void pickCondominium();
    void pickReporter();
    void pickType();
    void pickSupplier();

protected:
    void showing(const OccurrenceForm& form) override;
    void applyEnabling() override;
    void afterSave(const records::Result& result) override;

private:
    // The reporters of the option and condominium chosen; nothing chosen.
    void fillReporters();
    void fillEquipment();
    void reporterKindChosen();
    void condominiumAccepted();
    // After a save of a concluded occurrence whose equipment has months
    // ticked: asked, then the agenda's task window on the next maintenance.
    void scheduleMaintenance(const QString& numero);
    void openAgenda(const QDate& date, const QString& notes);
    bool agendaAvailable() const;
    // Whether the form holds an occurrence to close: the one loaded when
    // altering, the one being typed (its condominium named) when inserting.
    bool holdsOccurrence() const;
    void enableClosing();
    // The list the reporter's picker opens: the payers' or the contacts'.
    QString reporterList() const;
    // The pickers take input with the boxes, when their lists are there.
    void enablePickers();
    // Opens the list `name` as a picker (nothing when it is not registered or
    // the box takes no input).
    lumiro::ui::PickerResult pick(const QString& name, QWidget* box);

    lumiro::ui::WindowRegistry* registry_ = nullptr;
    bool mayChangeRegistration_ = false; // the user's alter right on "Ocorrencias"
    bool registrationUnlocked_ = false;
    bool printing_ = false;
    QString lastCondominium_;            // the condominium of the row loaded or saved last
    QString filledFor_;                  // the condominium code the reporters' list is of
    QComboBox* condominio_ = nullptr;
    QRadioButton* condominos_ = nullptr;
    QRadioButton* contactos_ = nullptr;
    QCheckBox* filtra_ = nullptr;
    lumiro::ui::NamedCombo* contacto_ = nullptr;
    QLineEdit* telefoneContacto_ = nullptr;
    lumiro::ui::NamedCombo* tipo_ = nullptr;
    QComboBox* equipamento_ = nullptr;
    lumiro::ui::NamedCombo* tipoIntervencao_ = nullptr;
    QPlainTextEdit* descricao_ = nullptr;
    lumiro::ui::NamedCombo* fornecedor_ = nullptr;
    QLineEdit* telefoneFornecedor_ = nullptr;
    lumiro::ui::MaskedBox* dataComunicacao_ = nullptr;
    lumiro::ui::MaskedBox* horaComunicacao_ = nullptr;
    QLineEdit* tecnico_ = nullptr;
    lumiro::ui::MaskedBox* dataInicio_ = nullptr;
    lumiro::ui::MaskedBox* horaInicio_ = nullptr;
    lumiro::ui::MaskedBox* dataFim_ = nullptr;
    lumiro::ui::MaskedBox* horaFim_ = nullptr;
    QPlainTextEdit* descIntervencao_ = nullptr;
    QLineEdit* custo_ = nullptr;
    QLineEdit* documento_ = nullptr;
    lumiro::ui::MaskedBox* dataLancamento_ = nullptr;
    QPushButton* agendar_ = nullptr;
    QGroupBox* registo_ = nullptr;
    QLineEdit* numero_ = nullptr;
    lumiro::ui::MaskedBox* dataOcorrencia_ = nullptr;
    lumiro::ui::MaskedBox* horaOcorrencia_ = nullptr;
    QLineEdit* utilizador_ = nullptr;
    QPushButton* escolheCondominio_ = nullptr;
    QPushButton* escolheContacto_ = nullptr;
    QPushButton* escolheTipo_ = nullptr;
    QPushButton* escolheFornecedor_ = nullptr;
};

// The list of occurrences ("frmGrelhaOcorrencias"): the active ones or all
// ("Activas", "Todas": the caption follows), filtered on one field with
// bound values (a number or date that does not read is refused and the grid
// kept), ordered by a clicked label. An occurrence of a condominium that is
// not active opens nothing.
class OccurrenceListWindow : public lumiro::ui::ListWindow {
    Q_OBJECT
public:
    OccurrenceListWindow(Session& session, lumiro::ui::WindowRegistry* registry, const lumiro::ui::WindowRequest& request);

    QComboBox* activeBox() const { return activas_; }
    void search() override;

protected:
    lists::ListQuery query() const override;
    lumiro::ui::RecordWindow* createRecord(records::Mode mode, const QStringList& keys, const QString& key) override;

private:
    lumiro::ui::WindowRegistry* registry_ = nullptr;
    QComboBox* activas_ = nullptr;
};

} // namespace lumiro::occurrences::ui
