/*
 * The heading record and the heading list. HeadingWindow is a LookupWindow built deferred, so it
 * can add its order-number box and three flag boxes before start() loads the record. form,
 * showMore, clearMore and newRecord keep those extra boxes in step with the base's key and name,
 * and applyEnabling ties "Sujeita a IRS" to "Receita". HeadingListWindow reads the whole table and
 * opens a HeadingWindow for each record command.
 */
#include "HeadingWindows.h"

#include "core/WindowArguments.h"
#include "core/ui/BlockListModel.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/Picker.h"

#include <QCheckBox>
#include <QFormLayout>

namespace lumiro::entities::ui {

namespace {

// Names, caption, search and open locations all come from the rubricas lookup, and one rights key
// serves both consulting and changing.
lumiro::ui::ListWindow::Setup headingListSetup(const Session& s)
{
    const records::Lookup& r = rubricas();
    lumiro::ui::ListWindow::Setup setup;
    setup.objectName = r.listName;
    setup.captionText = r.listCaption;
    // A short list, read whole.
    setup.table = &Headings::list();
    // kWhole loads all rows in one read instead of in blocks.
    setup.blockSize = lumiro::ui::BlockListModel::kWhole;
    setup.searchLocation = r.listName;
    setup.commandTexts = {s.text(txt::Inserir), s.text(txt::Alterar), s.text(txt::Eliminar)};
    setup.commandNames = {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar")};
    setup.clearEmptiesFilter = true;
    // Column 0 is left untitled in the list's headers, so the name is column 1.
    setup.nameColumn = 1;
    setup.consultKey = r.rightsKey;
    setup.rightsKey = r.rightsKey;
    setup.openLocation = r.listName;
    return setup;
}

} // namespace

HeadingWindow::HeadingWindow(Session& session, records::Mode mode, const QStringList& keys, const QString& key,
                             QWidget* parent)
    : LookupWindow(session, rubricas(), mode, Deferred{}, parent)
{
    using lumiro::ui::named;
    // The "##" mask limits the order number to two digits.
    ordem_ = named(new lumiro::ui::MaskedBox(QStringLiteral("##"), this), QStringLiteral("mkbNOrdem"));
    ordem_->setToolTip(session.text(txt::AsRubricasComUmNDe));
    despesa_ = named(new QCheckBox(session.text(txt::Despesa), this), QStringLiteral("ChkDespesa"));
    receita_ = named(new QCheckBox(session.text(txt::Receita), this), QStringLiteral("ChkReceita"));
    irs_ = named(new QCheckBox(session.text(txt::SujeitaAIRS), this), QStringLiteral("ChkIRS"));
    fields()->addRow(session.text(txt::NOrdem), ordem_);
    for (QCheckBox* b : {despesa_, receita_, irs_})
        fields()->addRow(b);
    resize(440, 230);
    bind(HeadingField::NOrdem, ordem_);
    // Re-running the enabling on every toggle makes the IRS box follow "Receita" at once, not only
    // when the mode changes.
    connect(receita_, &QCheckBox::toggled, this, [this] { updateEnabling(); });
    // start comes last, because showing the first record writes into the boxes created above.
    start(keys, key);
}

HeadingForm HeadingWindow::form() const
{
    HeadingForm f;
    f.codRubrica = shownKey();
    f.nome = nameBox()->text();
    f.nOrdem = ordem_->maskedText();
    f.despesa = despesa_->isChecked();
    f.receita = receita_->isChecked();
    f.irs = irs_->isChecked();
    return f;
}

void HeadingWindow::showMore(const db::Row& row)
{
    const HeadingForm f = Headings::show(row);
    ordem_->setMaskedText(f.nOrdem);
    despesa_->setChecked(f.despesa);
    receita_->setChecked(f.receita);
    irs_->setChecked(f.irs);
}

void HeadingWindow::clearMore()
{
    ordem_->setMaskedText(QString());
    for (QCheckBox* b : {despesa_, receita_, irs_})
        b->setChecked(false);
}

void HeadingWindow::newRecord()
{
    // The order number is not part of clearForm's reset; it gets the value that Headings::cleared
    // proposes for a new heading.
    clearForm();
    ordem_->setMaskedText(Headings::cleared().nOrdem);
}

void HeadingWindow::applyEnabling()
{
    LookupWindow::applyEnabling();
    despesa_->setEnabled(editable());
    receita_->setEnabled(editable());
    // With Receita unticked the IRS box is disabled but keeps its tick, and form() still reads it.
    irs_->setEnabled(editable() && receita_->isChecked());
}

records::Refusal HeadingWindow::checkSave()
{
    return Headings::validate(session_.db(), form());
}

db::Columns HeadingWindow::moreColumns() const
{
    return Headings::moreColumns(form());
}

HeadingListWindow::HeadingListWindow(Session& session, const lumiro::ui::WindowRequest& request)
    : ListWindow(session, headingListSetup(session), request.rights, request.parent)
{
    // The flags are titled by their first letter.
    const auto t = [&session](int id) { return session.text(id).trimmed(); };
    // The texts are trimmed before the first letter is taken, so "Despesa" becomes "D" even if the
    // text has leading blanks.
    grid()->gridModel()->setHeaders({QString(), t(txt::Descricao_10696), t(txt::NOrdem), t(txt::Despesa).left(1),
                                     t(txt::Receita).left(1), t(txt::IRS).left(1)});
    // As a picker, the filter on column 0 is set to the name the caller passed.
    if (request.mode == lumiro::ui::pickerMode())
        choosePicker(0, request.argumentsAs<windows::Picker>().nome);
    resize(520, 460);
    // The first search runs only after the headers and the picker filter are set.
    search();
}

lumiro::ui::RecordWindow* HeadingListWindow::createRecord(records::Mode mode, const QStringList& keys,
                                                          const QString& key)
{
    // Each record is created without a parent.
    return new HeadingWindow(session_, mode, keys, key);
}

} // namespace lumiro::entities::ui
