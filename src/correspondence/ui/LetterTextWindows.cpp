/*
 * Adds a letter text's opening and closing memo boxes to the lookup record window. Its show,
 * clear, validate and save steps go through LetterTexts, using one LetterTextForm read from the
 * boxes. The list window creates this record window for each record it opens.
 */
#include "LetterTextWindows.h"

#include "core/TextIds.h"
#include "core/ui/FormBoxes.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace lumiro::correspondence::ui {

LetterTextWindow::LetterTextWindow(Session& session, records::Mode mode, const QStringList& keys,
                                   const QString& key, QWidget* parent)
    : LookupWindow(session, textos(), mode, Deferred{}, parent)
{
    nameBox()->setObjectName(QStringLiteral("txtNomeTexto"));
    inicial_ = lumiro::ui::memoBox(this, QStringLiteral("txtTextoInicial"));
    final_ = lumiro::ui::memoBox(this, QStringLiteral("txtTextoFinal"));
    fields()->addRow(session.text(txt::TextoInicial), inicial_);
    fields()->addRow(session.text(txt::TextoFinal), final_);
    resize(560, 380);
    start(keys, key);
}

LetterTextForm LetterTextWindow::form() const
{
    return {shownKey(), nameBox()->text(), inicial_->toPlainText(), final_->toPlainText()};
}

void LetterTextWindow::showMore(const db::Row& row)
{
    const LetterTextForm f = LetterTexts::show(row);
    inicial_->setPlainText(f.textoInicial);
    final_->setPlainText(f.textoFinal);
}

void LetterTextWindow::clearMore()
{
    inicial_->clear();
    final_->clear();
}

void LetterTextWindow::applyEnabling()
{
    LookupWindow::applyEnabling();
    // Runs after the base applies its own enabling; both boxes then follow the base's editable
    // state.
    inicial_->setReadOnly(!editable());
    final_->setReadOnly(!editable());
    inicial_->setEnabled(editable());
    final_->setEnabled(editable());
}

records::Refusal LetterTextWindow::checkSave()
{
    // The check runs against the database, on the form as it is currently typed.
    return LetterTexts::validate(session_.db(), form());
}

records::Result LetterTextWindow::writeRecord()
{
    return LetterTexts::save(session_, mode(), form());
}

db::Columns LetterTextWindow::moreColumns() const
{
    return LetterTexts::moreColumns(form());
}

LetterTextListWindow::LetterTextListWindow(Session& session, const lumiro::ui::WindowRequest& request)
    : LookupListWindow(session, textos(), request)
{
}

lumiro::ui::RecordWindow* LetterTextListWindow::createRecord(records::Mode mode, const QStringList& keys,
                                                            const QString& key)
{
    // No parent is given, so the record window opens as a top-level window.
    return new LetterTextWindow(session_, mode, keys, key);
}

} // namespace lumiro::correspondence::ui
