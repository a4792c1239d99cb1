/*
 * Builds the record window and the list window of a lookup register from one records::Lookup
 * description. The two helpers in the anonymous namespace turn that description into the setups
 * that RecordWindow and ListWindow take. LookupWindow keeps the shown row's key in key_ beside the
 * name box, and it leaves reading, checking, saving and removing to records::LookupRecord, passing
 * that key along. LookupListWindow fills its grid from LookupRecord::rows and creates a
 * LookupWindow for each record command. lookupListFactory wraps the list's construction for the
 * window registry.
 */
#include "LookupWindow.h"

#include "core/WindowArguments.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/InputFilters.h"
#include "core/ui/Picker.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QVBoxLayout>

namespace lumiro::ui {

namespace {

// The record's name serves as the object name and as the open, save and remove locations; the
// window has no cancel button and no browsing.
RecordWindow::Setup recordSetup(const records::Lookup& lookup)
{
    return {.objectName = lookup.recordName,
            .captionText = lookup.recordCaption,
            .modeCaptions = lookup.modeCaptions,
            .shape = RecordWindow::Shape::Buttons,
            .cancelButton = false,
            .browsing = false,
            .missingText = txt::RegistoInexistente,
            .deletionEnding = lookup.deletionEnding,
            .deletionSuffix = lookup.deletionSuffix,
            .openLocation = lookup.recordName,
            .saveLocation = lookup.recordName,
            .removeLocation = lookup.recordName,
            .asksConfirmations = lookup.asksConfirmations};
}

// Column 0 of the grid is untitled and zero wide, and column 1 shows the names under the field's
// caption, which is why nameColumn is 1. A sortColumn of -1 keeps the rows in the order they
// arrive, and the one rights key covers both consulting and the commands.
ListWindow::Setup listSetup(const Session& s, const records::Lookup& lookup)
{
    ListWindow::Setup setup;
    setup.objectName = lookup.listName;
    setup.captionText = lookup.listCaption;
    setup.fields = {{lookup.fieldText, lookup.nameColumn, {}}};
    setup.columns = {{{}, 0}, {s.text(lookup.fieldText), lookup.columnWidth}};
    setup.sortColumn = -1;
    // commandTexts and commandNames are parallel: the n-th caption goes with the n-th object name.
    setup.commandTexts = {s.text(txt::Inserir), s.text(txt::Alterar), s.text(txt::Eliminar)};
    setup.commandNames = {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar")};
    setup.clearEmptiesFilter = true;
    setup.enterActsAsTab = true;
    setup.nameColumn = 1;
    setup.consultKey = lookup.rightsKey;
    setup.rightsKey = lookup.rightsKey;
    setup.openLocation = lookup.listName;
    return setup;
}

} // namespace

// This constructor builds only the frame and does not start the record. A virtual call made from a
// base constructor cannot reach a derived override, so a derived register adds its rows to fields_
// first and then calls start(), which reaches its showMore.
LookupWindow::LookupWindow(Session& session, records::Lookup lookup, records::Mode mode, Deferred, QWidget* parent)
    : RecordWindow(session, mode, recordSetup(lookup), parent)
    , lookup_(std::move(lookup))
{
    name_ = textBox(this, QStringLiteral("txtNome"), lookup_.nameLength);
    filtraTexto(name_);
    fields_ = new QFormLayout;
    fields_->addRow(session.text(lookup_.nameLabel), name_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields_);
    layout->addStretch(1);
    layout->addLayout(commandRow());
    resize(420, 150);
    bind(records::LookupField::Nome, name_);
    setHomeField(records::LookupField::Nome);
    // The lambda reads the name box and key_ when it runs, so the check sees the row on screen at
    // the moment of leaving, not at construction.
    if (lookup_.checksNameOnLeave)
        onLeave(name_, lookup_.recordName, [this] {
            return records::LookupRecord::checkName(session_.db(), lookup_, name_->text(), key_);
        });
}

LookupWindow::LookupWindow(Session& session, records::Lookup lookup, records::Mode mode, const QStringList& keys,
                           const QString& key, QWidget* parent)
    : LookupWindow(session, std::move(lookup), mode, Deferred{}, parent)
{
    // start runs only after the whole object is built, so showKey and the empty hooks are already
    // in place.
    start(keys, key);
}

bool LookupWindow::showKey(const QString& key)
{
    // toLongLong gives 0 for an empty or non-numeric key, and that 0 is then read like any other
    // key; returning false leaves the form untouched.
    const auto row = records::LookupRecord::read(session_.db(), lookup_, key.toLongLong());
    if (!row)
        return false;
    // key_ comes from the row's key column, not from the text that was passed in.
    key_ = row->integer(lookup_.keyColumn);
    name_->setText(row->text(lookup_.nameColumn));
    showMore(*row);
    return true;
}

void LookupWindow::clearForm()
{
    // 0 means no row on screen, the value that shownKey reports.
    key_ = 0;
    name_->clear();
    clearMore();
}

records::Refusal LookupWindow::checkSave()
{
    return records::LookupRecord::validate(session_.db(), lookup_, name_->text(), key_);
}

records::Result LookupWindow::writeRecord()
{
    return records::LookupRecord::save(session_, lookup_, mode(), key_, name_->text(), moreColumns());
}

records::Result LookupWindow::removeRecord()
{
    // key_ is cleared only when the removal is done, so a refused deletion keeps the row and its
    // key on screen.
    const records::Result result = records::LookupRecord::remove(session_, lookup_, key_);
    if (result.isDone())
        key_ = 0;
    return result;
}

LookupListWindow::LookupListWindow(Session& session, records::Lookup lookup, const WindowRequest& request)
    : ListWindow(session, listSetup(session, lookup), request.rights, request.parent)
    , lookup_(std::move(lookup))
{
    // The title labels of these lists do not sort.
    grid()->horizontalHeader()->setSectionsClickable(false);
    // In picker mode, the nome of the windows::Picker arguments goes to choosePicker with field 0,
    // the only filter field that listSetup declares.
    if (request.mode == pickerMode())
        choosePicker(0, request.argumentsAs<windows::Picker>().nome);
    // The width follows the name column plus 110: a 300-wide column gives 410, and any column
    // under 270 gets the floor of 380.
    resize(std::max(380, lookup_.columnWidth + 110), 440);
    // The first search runs in the constructor, so the list opens already filled.
    search();
}

void LookupListWindow::search()
{
    runAction(this, session_, lookup_.listName, [this] {
        const auto field = chosenField();
        // grid()->currentKey() is evaluated as an argument, before fillGrid replaces the rows.
        fillGrid(records::LookupRecord::rows(session_.db(), lookup_, field.has_value(), condition(), filterValue()),
                 grid()->currentKey());
    });
}

RecordWindow* LookupListWindow::createRecord(records::Mode mode, const QStringList& keys, const QString& key)
{
    // Each record command gets a new, parentless LookupWindow built on its own copy of lookup_.
    return new LookupWindow(session_, lookup_, mode, keys, key);
}

WindowFactory lookupListFactory(records::Lookup lookup)
{
    // The description is moved into the lambda once, and each request then builds a new list from
    // a copy of it.
    return [lookup = std::move(lookup)](const WindowRequest& r) -> QWidget* {
        return new LookupListWindow(*r.session, lookup, r);
    };
}

} // namespace lumiro::ui
