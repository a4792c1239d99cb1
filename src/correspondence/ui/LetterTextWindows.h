#pragma once

#include "core/ui/LookupWindow.h"
#include "correspondence/LetterTexts.h"

class QPlainTextEdit;

namespace lumiro::correspondence::ui {

// "frmTexto": a letter text's name with its opening and closing texts.
class LetterTextWindow : public lumiro::ui::LookupWindow {
    Q_OBJECT
public:
    LetterTextWindow(Session& session, records::Mode mode, const QStringList& keys, const QString& key,
                     QWidget* parent = nullptr);

    LetterTextForm form() const;
    QPlainTextEdit* openingBox() const { return inicial_; }
    QPlainTextEdit* closingBox() const { return final_; }

protected:
    void showMore(const db::Row& row) override;
    void clearMore() override;
    void applyEnabling() override;
    records::Refusal checkSave() override;
    records::Result writeRecord() override;
    db::Columns moreColumns() const override;

private:
    QPlainTextEdit* inicial_ = nullptr;
    QPlainTextEdit* final_ = nullptr;
};

// "frmTextos": the letter texts by name, the filter on the name and the
// record toolbar; opened as a picker (mode "escolha", a windows::Picker with
// the served combo's text) it lists the texts of that name and a double
// click answers the name chosen.
class LetterTextListWindow : public lumiro::ui::LookupListWindow {
    Q_OBJECT
public:
    LetterTextListWindow(Session& session, const lumiro::ui::WindowRequest& request);

    LetterTextWindow* record() const { return static_cast<LetterTextWindow*>(ListWindow::record()); }

protected:
    lumiro::ui::RecordWindow* createRecord(records::Mode mode, const QStringList& keys, const QString& key) override;
};

} // namespace lumiro::correspondence::ui
