#pragma once

#include "core/Session.h"

#include <QWidget>

class QPlainTextEdit;

namespace lumiro::receivables::ui {

// "frmRecibContenc", "Irregularidades": what is irregular with the fractions
// of the payment being received, as read-only text in columns (tab stops
// every 50 dialog units). Modeless, opened once beside the receiving window,
// which replaces its text.
class IrregularitiesWindow : public QWidget {
    Q_OBJECT
public:
    explicit IrregularitiesWindow(Session& session, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    QPlainTextEdit* textBox() const { return text_; }

private:
    QPlainTextEdit* text_;
};

} // namespace lumiro::receivables::ui
