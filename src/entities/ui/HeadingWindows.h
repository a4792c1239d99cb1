#pragma once

#include "core/ui/ListWindow.h"
#include "core/ui/LookupWindow.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/WindowRegistry.h"
#include "entities/Headings.h"

class QCheckBox;

namespace lumiro::entities::ui {

// The heading record ("frmRubrica"): the lookup record with the order number
// ("##") and the three flags; "Sujeita a IRS" takes input only while
// "Receita" is ticked.
class HeadingWindow : public lumiro::ui::LookupWindow {
    Q_OBJECT
public:
    HeadingWindow(Session& session, records::Mode mode, const QStringList& keys, const QString& key,
                  QWidget* parent = nullptr);

    HeadingForm form() const;
    lumiro::ui::MaskedBox* orderBox() const { return ordem_; }
    QCheckBox* receitaBox() const { return receita_; }
    QCheckBox* irsBox() const { return irs_; }

protected:
    void showMore(const db::Row& row) override;
    void clearMore() override;
    void newRecord() override;
    void applyEnabling() override;
    records::Refusal checkSave() override;
    db::Columns moreColumns() const override;

private:
    lumiro::ui::MaskedBox* ordem_ = nullptr;
    QCheckBox* despesa_ = nullptr;
    QCheckBox* receita_ = nullptr;
    QCheckBox* irs_ = nullptr;
};

// The heading list ("frmRubricas"): the name filter, five sorting title
// labels (name, order number, and the flags "D", "R", "I" with the marked
// headings first), the record toolbar; also a picker (mode "escolha").
class HeadingListWindow : public lumiro::ui::ListWindow {
    Q_OBJECT
public:
    HeadingListWindow(Session& session, const lumiro::ui::WindowRequest& request);

    HeadingWindow* record() const { return static_cast<HeadingWindow*>(ListWindow::record()); }

protected:
    lumiro::ui::RecordWindow* createRecord(records::Mode mode, const QStringList& keys, const QString& key) override;
};

} // namespace lumiro::entities::ui
