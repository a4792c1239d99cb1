#pragma once

#include "core/Validators.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/NamedCombo.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// The boxes of a record window and the members of its record's form (the
// plain struct its logic checks and saves) they hold: each box is bound to
// its member once, and the window reads the form from its boxes and shows a
// form in them through the binding. Also the builders of the usual boxes.
namespace lumiro::ui {

// A widget with its object name (the record's control name).
template <typename W>
W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

// A text box of at most `maxLength` characters (0: no limit).
QLineEdit* textBox(QWidget* parent, const QString& name, int maxLength);
// A read-only box the focus passes over (totals, values shown only).
QLineEdit* shownBox(QWidget* parent, const QString& name);
// An amount box read as `amount` says: right-aligned, with the key rule of
// its reading (core/ui/InputFilters.h), refusing in the user's language.
QLineEdit* amountBox(QWidget* parent, const QString& name, const validators::AmountBox& amount, int languageOffset);
// A multi-line box that Tab leaves.
QPlainTextEdit* memoBox(QWidget* parent, const QString& name, int maximumHeight = 0);

// Each binding returns its box, so that a window binds the box to its field
// in the same line: bind(ZoneField::Nome, boxes.text(nome, &ZoneForm::nome)).
template <typename Form>
class FormBoxes {
public:
    using Text = QString Form::*;

    QLineEdit* text(QLineEdit* box, Text m)
    {
        add([box, m](Form& f) { f.*m = box->text(); }, [box, m](const Form& f) { box->setText(f.*m); });
        return box;
    }
    QPlainTextEdit* text(QPlainTextEdit* box, Text m)
    {
        add([box, m](Form& f) { f.*m = box->toPlainText(); }, [box, m](const Form& f) { box->setPlainText(f.*m); });
        return box;
    }
    // A masked box: its text with the "_" of empty positions.
    MaskedBox* masked(MaskedBox* box, Text m)
    {
        add([box, m](Form& f) { f.*m = box->maskedText(); }, [box, m](const Form& f) { box->setMaskedText(f.*m); });
        return box;
    }
    // An editable combo's text.
    QComboBox* comboText(QComboBox* box, Text m)
    {
        add([box, m](Form& f) { f.*m = box->currentText(); }, [box, m](const Form& f) { box->setEditText(f.*m); });
        return box;
    }
    // A combo of named rows: the key of the row chosen (0 while its text is
    // no row's name) and the text shown, written back as that choice.
    NamedCombo* keyed(NamedCombo* box, std::int64_t Form::* key, Text name)
    {
        add(
            [box, key, name](Form& f) {
                f.*key = box->key();
                f.*name = box->currentText();
            },
            [box, key, name](const Form& f) { box->setChoice(f.*key, f.*name); });
        return box;
    }
    // A combo's index (-1: nothing chosen).
    QComboBox* choice(QComboBox* box, int Form::* m)
    {
        add([box, m](Form& f) { f.*m = box->currentIndex(); }, [box, m](const Form& f) { box->setCurrentIndex(f.*m); });
        return box;
    }
    QAbstractButton* check(QAbstractButton* box, bool Form::* m)
    {
        add([box, m](Form& f) { f.*m = box->isChecked(); }, [box, m](const Form& f) { box->setChecked(f.*m); });
        return box;
    }
    // A member the window reads and shows in its own way (either may be
    // empty).
    void add(std::function<void(Form&)> read, std::function<void(const Form&)> write)
    {
        readers_.push_back(std::move(read));
        writers_.push_back(std::move(write));
    }

    // The form as the boxes hold it, over `form` (members without a box
    // keep their value).
    Form read(Form form = {}) const
    {
        for (const auto& r : readers_)
            if (r)
                r(form);
        return form;
    }
    void write(const Form& form) const
    {
        for (const auto& w : writers_)
            if (w)
                w(form);
    }

private:
    std::vector<std::function<void(Form&)>> readers_;
    std::vector<std::function<void(const Form&)>> writers_;
};

} // namespace lumiro::ui
