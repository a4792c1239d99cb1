#pragma once

#include "core/Mail.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/ListWindow.h"
#include "core/ui/RecordFrame.h"
#include "core/ui/WindowRegistry.h"
#include "entities/EntityPrinting.h"
#include "entities/Proxies.h"

#include <array>
#include <vector>

class QComboBox;
class QPushButton;

namespace lumiro::entities::ui {

// The proxy record ("frmProcurador"): inserts, alters, deletes or shows a
// proxy, browsing the rows of its list in the list's order.
class ProxyWindow : public lumiro::ui::RecordFrame<ProxyRecord> {
    Q_OBJECT
public:
    ProxyWindow(Session& session, records::Mode mode, const QStringList& keys, const QString& key,
                mail::Mailer* mailer = nullptr, QWidget* parent = nullptr);

    using RecordFrame::form;
    // The e-mail button beside address `index` (0 or 1).
    void sendMail(int index);

protected:
    void applyEnabling() override;

private:
    mail::Mailer* mailer_;
    QComboBox* tratamento_ = nullptr;
    std::vector<QWidget*> entries_; // the boxes no refusal focuses
    std::array<QLineEdit*, 2> emails_{};
    std::array<QPushButton*, 2> mailButtons_{};
};

// The proxy list ("frmProcuradores"): filter by name, tax number or notes,
// sort by a title label, the record toolbar on the key "Procurador", and
// "Ficheiro" and "Imprimir". As the payer record's picker (mode "escolha",
// a windows::Picker naming the payer's proxy) it shows only that proxy when a listed
// name equals it, and every proxy otherwise.
class ProxyListWindow : public lumiro::ui::ListWindow {
    Q_OBJECT
public:
    ProxyListWindow(Session& session, lumiro::ui::WindowRegistry* registry, const lumiro::ui::WindowRequest& request,
                    mail::Mailer* mailer = nullptr);

    ProxyWindow* record() const { return static_cast<ProxyWindow*>(ListWindow::record()); }

protected:
    lumiro::ui::RecordWindow* createRecord(records::Mode mode, const QStringList& keys, const QString& key) override;

private:
    void print(bool toPrinter);

    lumiro::ui::WindowRegistry* registry_;
    mail::Mailer* mailer_;
};

} // namespace lumiro::entities::ui
