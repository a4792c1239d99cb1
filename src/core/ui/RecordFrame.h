#pragma once

#include "core/Records.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/RecordWindow.h"

#include <optional>
#include <utility>

namespace lumiro::ui {

// A record window written from its record's logic (records::Record,
// core/Records.h): the frame's record steps are the logic's, over the form
// its boxes hold. A window binds its boxes to the form's members
// (boxes().text(...)) and to their fields (bind), and adds only what is its
// own: the record's locks (applyEnabling), what it shows beside the form
// (showing: a child grid, a tab's rows), a mode of its own (Setup's
// extraMode), an order of its boxes for Enter (nextOnEnter). A record with
// a fresh(before) step gives a new row its own form (an address proposed);
// without one a new row is the cleared form.
template <records::Record R>
class RecordFrame : public RecordWindow {
public:
    using Form = typename R::Form;

protected:
    RecordFrame(Session& session, records::Mode mode, Setup setup, R record, QWidget* parent = nullptr)
        : RecordWindow(session, mode, std::move(setup), parent)
        , record_(std::move(record))
    {
    }

    R& record() { return record_; }
    const R& record() const { return record_; }
    FormBoxes<Form>& boxes() { return boxes_; }
    // The row on screen as it was shown (its key, what has no box).
    const Form& shown() const { return shown_; }
    // The form as the boxes hold it now.
    Form form() const { return boxes_.read(shown_); }
    // Shows a form in the boxes as the row on screen.
    void display(const Form& form)
    {
        shown_ = form;
        boxes_.write(form);
        showing(form);
    }

    // What the window shows beside the boxes for the row on screen (a grid
    // of the record's children); runs after every row or empty form shown.
    virtual void showing(const Form& form) { (void)form; }

    bool showKey(const QString& key) override
    {
        const std::optional<Form> form = record_.read(key);
        if (!form)
            return false;
        display(*form);
        return true;
    }
    void clearForm() override { display(record_.cleared(mode(), form())); }
    // A new row: the record's fresh form where it has one (an address
    // proposed), else the cleared form.
    void newRecord() override
    {
        if constexpr (requires { record_.fresh(form()); })
            display(record_.fresh(form()));
        else
            clearForm();
    }
    records::Refusal checkSave() override
    {
        Form checked = form();
        const records::Refusal refusal = record_.validate(mode(), checked);
        boxes_.write(checked);
        return refusal;
    }
    records::Result writeRecord() override { return record_.save(mode(), form()); }
    records::Result removeRecord() override
    {
        const records::Result result = record_.remove(shown_);
        if (result.isDone())
            shown_ = {};
        return result;
    }

private:
    R record_;
    FormBoxes<Form> boxes_;
    Form shown_{};
};

} // namespace lumiro::ui
