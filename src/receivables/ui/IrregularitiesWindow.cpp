#include "IrregularitiesWindow.h"

#include "core/TextIds.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace lumiro::receivables::ui {

IrregularitiesWindow::IrregularitiesWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmRecibContenc"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Beside the receiving window, which keeps the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(session.text(txt::Irregularidades));
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("TxIrregularidades"));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A dialog unit is a quarter of the average character's width: the
    // columns stop every 50 of them.
    text_->setTabStopDistance(text_->fontMetrics().averageCharWidth() * 50.0 / 4.0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    resize(640, 360);
}

void IrregularitiesWindow::setText(const QString& text)
{
    // The lines end in CR LF; the box breaks them at the line feed.
    QString shown = text;
    shown.remove(QLatin1Char('\r'));
    text_->setPlainText(shown);
}

QString IrregularitiesWindow::text() const
{
    return text_->toPlainText();
}

} // namespace lumiro::receivables::ui
