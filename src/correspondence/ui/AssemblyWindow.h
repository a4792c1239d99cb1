#pragma once

#include "correspondence/Assemblies.h"
#include "core/WindowArguments.h"
#include "core/ui/RecordFrame.h"
#include "core/ui/WindowRegistry.h"

#include <array>

class QCheckBox;
class QPlainTextEdit;
class QTabWidget;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace lumiro::correspondence::ui {

class DateTimeBox;

// The assembly record ("frmAssembleia"), opened from the assemblies tab of
// a condominium's record to insert, alter, delete or consult one assembly.
// The attached document is chosen in a file dialog and shown by its name and
// icon (a double click opens it with the desktop's application); detaching
// it only clears the box, and the record keeps it until "Gravar". A new
// assembly may be put on the agenda once saved ("frmAgenda", by name). The
// rules live in AssemblyRecord.
class AssemblyWindow : public lumiro::ui::RecordFrame<AssemblyRecord> {
    Q_OBJECT
public:
    AssemblyWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode,
                   const windows::Assembleia& opening, QWidget* parent = nullptr);

    // The attached document's path as the record holds it now.
    QString attachment() const;
    // Chooses the attached document in the file dialog ("cmdFicheiro").
    void chooseAttachment();
    // Clears the attached document ("Desanexar", Backspace on the document).
    void detach();

protected:
    void showing(const AssemblyForm& form) override;
    void applyEnabling() override;
    // The end's check follows the confirmation: the question is asked
    // first, the end refused after a "Sim".
    records::Refusal checkSave() override { return {}; }
    bool asksAfterConfirming() override;
    void afterSave(const records::Result& result) override;
    QWidget* nextOnTab(QWidget* from) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setAttachment(const QString& path);
    void openAttachment();

    lumiro::ui::WindowRegistry* registry_;
    QString condominium_;
    QWidget* kind_ = nullptr;
    std::array<QPlainTextEdit*, 4> pages_{};
    QLineEdit* ficheiro_ = nullptr;
    QToolButton* documento_ = nullptr;
    QPushButton* escolher_ = nullptr;
    QPushButton* desanexar_ = nullptr;
    QCheckBox* agendar_ = nullptr;
};

} // namespace lumiro::correspondence::ui
