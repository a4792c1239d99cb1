#pragma once

#include "core/Mail.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/ListWindow.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/RecordFrame.h"
#include "core/ui/WindowRegistry.h"
#include "entities/EntityPrinting.h"
#include "entities/ThirdParties.h"

#include <array>
#include <vector>

class QComboBox;
class QPushButton;

namespace lumiro::entities::ui {

// The third-party record ("frmFornecedor"): inserts, alters, deletes or
// shows a third party, browsing every third party in table order.
class ThirdPartyWindow : public lumiro::ui::RecordFrame<ThirdPartyRecord> {
    Q_OBJECT
public:
    ThirdPartyWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode,
                     const QStringList& keys, const QString& key, mail::Mailer* mailer = nullptr,
                     QWidget* parent = nullptr);

    using RecordFrame::form;
    lumiro::ui::NamedCombo* typeBox() const { return tipo_; }
    // The type button: the types list as a picker, filtered to the type shown.
    void pickType();
    // The e-mail button beside address `index` (0 to 2).
    void sendMail(int index);

protected:
    void applyEnabling() override;

private:
    void fillTypes();

    lumiro::ui::WindowRegistry* registry_;
    mail::Mailer* mailer_;
    QComboBox* tratamento_ = nullptr;
    QLineEdit* codigo_ = nullptr;
    lumiro::ui::NamedCombo* tipo_ = nullptr;
    QPushButton* btnTipo_ = nullptr;
    std::vector<QWidget*> entries_; // the boxes no refusal focuses
    std::array<QLineEdit*, 3> emails_{};
    std::array<QPushButton*, 3> mailButtons_{};
};

// The third-party list ("frmFornecedores"): filter by name, type, phones or
// notes ("Começa" too), sort by a title label, the record toolbar on the key
// "Fornecedor" whoever opens it, and "Ficheiro" and "Imprimir". A
// windows::Fornecedores presets the value of the name filter ("Parte"): the
// expense record opens it on its third party. As a picker (mode "escolha",
// a windows::Picker) a double click chooses the third party.
class ThirdPartyListWindow : public lumiro::ui::ListWindow {
    Q_OBJECT
public:
    ThirdPartyListWindow(Session& session, lumiro::ui::WindowRegistry* registry,
                         const lumiro::ui::WindowRequest& request, mail::Mailer* mailer = nullptr);

    ThirdPartyWindow* record() const { return static_cast<ThirdPartyWindow*>(ListWindow::record()); }

protected:
    lumiro::ui::RecordWindow* createRecord(records::Mode mode, const QStringList& keys, const QString& key) override;

private:
    void print(bool toPrinter);

    lumiro::ui::WindowRegistry* registry_;
    mail::Mailer* mailer_;
};

} // namespace lumiro::entities::ui
