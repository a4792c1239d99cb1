#pragma once

#include "core/Mail.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/ListWindow.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/RecordFrame.h"
#include "core/ui/WindowRegistry.h"
#include "entities/EntityPrinting.h"
#include "entities/Payers.h"

#include <QDate>
#include <QDialog>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QPushButton;
class QToolBar;
class QTreeWidget;

namespace lumiro::entities::ui {

// A payer's fractions ("FormFraccoesPagador"): condominium, fraction and
// "P" or "I", the window titled with the payer's name; "Sair" closes it.
class PayerFractionsWindow : public QDialog {
    Q_OBJECT
public:
    PayerFractionsWindow(Session& session, std::int64_t codPagador, const QString& name, QWidget* parent = nullptr);
    QTreeWidget* lines() const { return list_; }

private:
    QTreeWidget* list_ = nullptr;
};

// Shows a payer's fractions over `owner`, which is disabled meanwhile.
void showPayerFractions(QWidget* owner, Session& session, std::int64_t codPagador, const QString& name);

// The payer record ("frmPagador"): inserts, alters, deletes or shows a
// payer and browses every payer in table order (a browsed row is only
// shown). Besides its fields: the payer's fractions, an e-mail to each
// address, the proxy through the proxy list, the type through the types
// list, the direct-debit authorisations ("SDD_ADCsPagador"), a birthday task
// ("frmAgenda", mode "aniversario") and "Gravar / Imprimir" (report 52).
class PayerWindow : public lumiro::ui::RecordFrame<PayerRecord> {
    Q_OBJECT
public:
    // A new payer picked for a fraction: the fraction's condominium, zone
    // and name, which propose its address.
    struct PickedFor {
        QString condominium;
        std::int64_t codZona = 0;
        QString zona;
        QString fraccao;
    };
    PayerWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode, const QStringList& keys,
                const QString& key, mail::Mailer* mailer = nullptr, std::optional<PickedFor> pickedFor = std::nullopt,
                QWidget* parent = nullptr);

    using RecordFrame::form;
    lumiro::ui::MaskedBox* documentBox() const { return documento_; }
    QComboBox* documentKind() const { return tipoDoc_; }
    QComboBox* paymentBox() const { return pagamento_; }
    lumiro::ui::NamedCombo* proxyBox() const { return procurador_; }
    lumiro::ui::NamedCombo* typeBox() const { return tipo_; }
    QPushButton* authorisationsButton() const { return adc_; }
    QPushButton* birthdayButton() const { return agendar_; }
    QAction* saveAndPrintCommand() const { return gravarImprimir_; }

    // The buttons' actions.
    void sendMail(int index);
    void pickProxy();
    void pickType();
    void openAuthorisations();
    void scheduleBirthday(const QDate& today = QDate::currentDate());
    void showFractions();
    // "Gravar / Imprimir": saves, then previews the saved payer's sheet.
    void saveAndPrint();

protected:
    void showing(const PayerForm& form) override;
    void newRecord() override;
    void applyEnabling() override;
    bool asksAfterConfirming() override;
    AlterQuestion alterQuestion() const override;
    void afterSave(const records::Result& result) override;

private:
    void buildControls();
    void bindControls();
    void documentKindChosen(int kind);
    void refreshAuthorisations();

    lumiro::ui::WindowRegistry* registry_;
    mail::Mailer* mailer_;
    std::optional<PickedFor> pickedFor_;
    bool proposed_ = false;
    bool printing_ = false;

    QComboBox* tratamento_ = nullptr;
    QLineEdit* nome_ = nullptr;
    lumiro::ui::NamedCombo* tipo_ = nullptr;
    QPushButton* btnTipo_ = nullptr;
    QLineEdit* contribuinte_ = nullptr;
    QComboBox* tipoDoc_ = nullptr;
    lumiro::ui::MaskedBox* documento_ = nullptr;
    QPlainTextEdit* morada_ = nullptr;
    QPlainTextEdit* moradaFact_ = nullptr;
    lumiro::ui::MaskedBox* dtNasc_ = nullptr;
    QPushButton* agendar_ = nullptr;
    QPlainTextEdit* telefones_ = nullptr;
    std::array<QLineEdit*, 3> emails_{};
    std::array<QPushButton*, 3> mailButtons_{};
    QLineEdit* profissao_ = nullptr;
    QComboBox* estadoCivil_ = nullptr;
    QLineEdit* matriculas_ = nullptr;
    QPlainTextEdit* obs_ = nullptr;
    lumiro::ui::NamedCombo* procurador_ = nullptr;
    QPushButton* cmdProcurador_ = nullptr;
    QLineEdit* conjuge_ = nullptr;
    lumiro::ui::MaskedBox* biConjuge_ = nullptr;
    lumiro::ui::MaskedBox* dtConjuge_ = nullptr;
    QLineEdit* contribuinteConjuge_ = nullptr;
    QLineEdit* banco_ = nullptr;
    lumiro::ui::MaskedBox* nConta_ = nullptr;
    QLineEdit* nib_ = nullptr;
    QComboBox* pagamento_ = nullptr;
    QPushButton* adc_ = nullptr;
    std::array<QCheckBox*, 2> recepcao_{};
    QToolBar* gravarImprimirBar_ = nullptr;
    QAction* gravarImprimir_ = nullptr;
    std::vector<QWidget*> entries_; // every entry control, enabled while editable
};

// The payer list ("frmPagadores"): eleven filter fields, "Começa" too, sort
// by a title label, the record toolbar on the key "Pagador" whoever opens
// it, "Ficheiro", "Imprimir" and "Fracções". Modes: none (the menu, or
// modeless for the occurrence record, which follows its closing); "escolha"
// (the fraction's owner or tenant: a windows::Picker presets the name, and
// its fraction (condominium, zone, name) lets a payer inserted there propose
// the fraction's address); "recebimento" (the receiving window's
// picker: no toolbar; a windows::Picker presets the name the receiving
// window was typed). A picker answers the key and the name.
class PayerListWindow : public lumiro::ui::ListWindow {
    Q_OBJECT
public:
    PayerListWindow(Session& session, lumiro::ui::WindowRegistry* registry, const lumiro::ui::WindowRequest& request,
                    mail::Mailer* mailer = nullptr);

    PayerWindow* record() const { return static_cast<PayerWindow*>(ListWindow::record()); }
    void print(bool toPrinter);
    void showFractions();

protected:
    lists::ListQuery query() const override;
    lumiro::ui::RecordWindow* createRecord(records::Mode mode, const QStringList& keys, const QString& key) override;

private:
    lumiro::ui::WindowRegistry* registry_;
    mail::Mailer* mailer_;
    std::optional<PayerWindow::PickedFor> pickedFor_;
};

// The mode of the payer list as the receiving window's picker.
inline QString payerReceivingMode()
{
    return QStringLiteral("recebimento");
}

} // namespace lumiro::entities::ui
