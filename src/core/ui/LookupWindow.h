#pragma once

#include "core/LookupRecord.h"
#include "core/Session.h"
#include "core/ui/ListWindow.h"
#include "core/ui/RecordWindow.h"
#include "core/ui/WindowRegistry.h"

#include <cstdint>

class QFormLayout;
class QLineEdit;

namespace lumiro::ui {

// The record of a lookup register ("frmTipo", "frmCompanhia", ...): the name
// box, "Gravar", "Eliminar" (shown only when deleting) and "Sair", driven by
// the register's description. Inserting stays open for the next row; a
// refused deletion shows its reason. A register with fields of its own
// derives from it, adds its rows to fields() and calls start() itself.
class LookupWindow : public RecordWindow {
    Q_OBJECT
public:
    // `keys`: the rows the list shows, in its order; `key`: the row to show
    // (empty when inserting).
    LookupWindow(Session& session, records::Lookup lookup, records::Mode mode, const QStringList& keys,
                 const QString& key, QWidget* parent = nullptr);

    QLineEdit* nameBox() const { return name_; }
    // The key of the row on screen; 0 for none.
    std::int64_t shownKey() const { return key_; }

protected:
    struct Deferred {};
    // For a derived record: builds the frame and the name box; the derived
    // constructor adds its fields and calls start().
    LookupWindow(Session& session, records::Lookup lookup, records::Mode mode, Deferred, QWidget* parent);
    QFormLayout* fields() const { return fields_; }

    bool showKey(const QString& key) override;
    // Shows a row: the name, then the register's own fields (showMore).
    virtual void showMore(const db::Row&) {}
    void clearForm() override;
    virtual void clearMore() {}
    records::Refusal checkSave() override;
    records::Result writeRecord() override;
    // The register's further columns, as the save writes them.
    virtual db::Columns moreColumns() const { return {}; }
    records::Result removeRecord() override;

    const records::Lookup lookup_;

private:
    QLineEdit* name_ = nullptr;
    QFormLayout* fields_ = nullptr;
    std::int64_t key_ = 0;
};

// The list of a lookup register ("frmTipos", "frmCompanhias", ...): one
// filter field on the name, the names in order, and the record toolbar. It
// is opened from the menu with the rights row of its key, or as a picker
// (core/ui/Picker.h: mode "escolha", a windows::Picker); its commands follow
// the user's rights on the register's key however it was opened.
class LookupListWindow : public ListWindow {
    Q_OBJECT
public:
    LookupListWindow(Session& session, records::Lookup lookup, const WindowRequest& request);

    void search() override;

protected:
    RecordWindow* createRecord(records::Mode mode, const QStringList& keys, const QString& key) override;

    const records::Lookup lookup_;
};

// The register's list as a window factory for the window registry.
WindowFactory lookupListFactory(records::Lookup lookup);

} // namespace lumiro::ui
