#pragma once

#include "core/ui/CondominiumBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/RegisterWindow.h"

#include <QComboBox>
#include <QDate>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QLineEdit;
class QPushButton;

// The usual filters of a register (ui::RegisterWindow): each makes its
// boxes in the register's filter frame, checks them when they are left and
// before a read, and gives its value to the register's query.
namespace lumiro::ui {

class MaskedBox;

// The condominium: an active condominium, a code typed or an entry chosen.
// Enter checks the box as leaving it does (a refused text emptied, the focus
// kept) and, once it names a condominium, moves on to the box of its entries
// (EntryFilter) while that is enabled.
class CondominiumFilter : public RegisterFilter {
public:
    struct Options {
        CondominiumBox::Options box{};
        QString name = QStringLiteral("CmbCondominio");
        // A read without a condominium tells this and is refused; 0: a
        // blank box reads every condominium (a text typed is still checked).
        int blankText = 0;
        bool clearsList = false; // choosing an entry empties the grid
    };
    CondominiumFilter(RegisterWindow* window, Options options);

    CondominiumBox* box() const { return box_; }
    QString code() const { return box_->code(); }
    bool read() override;
    // The box Enter moves on to.
    void movesOnEnterTo(QWidget* next) { next_ = next; }

private:
    void entered();

    CondominiumBox* box_;
    int blankText_;
    QWidget* next_ = nullptr;
};

// An entry of the chosen condominium (a payer, a fraction): an editable box
// kept filled with that condominium's entries and disabled while none is
// named; Backspace or "." unchooses it. Enter in the condominium's box moves
// on to it; Enter in it moves on to the box `movesOnEnterTo` names, which
// leaves it (its check runs).
class EntryFilter : public RegisterFilter {
public:
    struct Options {
        QString name{};
        int label = 0;
        // Adds the condominium's entries to the box.
        std::function<void(QComboBox* box, const QString& condominium)> fill{};
        std::function<bool()> leave{}; // the check when the box is left
        std::function<bool()> read{};  // the check before a read
    };
    EntryFilter(RegisterWindow* window, CondominiumFilter* condominium, Options options);

    QComboBox* box() const { return box_; }
    // The data of the entry chosen from the list while the box shows its
    // text; nullopt for a text typed or a blank box.
    std::optional<QVariant> chosen() const;
    bool read() override;
    void movesOnEnterTo(QWidget* next);

private:
    QComboBox* box_;
    std::function<bool()> read_;
};

// A range of dates in two boxes ("dd-mm-yyyy"); a blank box sets no limit.
class DateRangeFilter : public RegisterFilter {
public:
    enum class Check {
        // A box left, or read, that holds no date is refused, the focus
        // kept there.
        Dates,
        // The pair's check as a box is left (criteria::checkDatePair): a
        // text that is not a date, or a first day after the last, is
        // warned of and emptied, and the box may be left. A read refuses a
        // box that holds no date, emptied and the focus on it; Enter as
        // the options say.
        DatesInOrder,
        // The pair's check as a box is left, as DatesInOrder; Enter in the
        // first box moves to the last unless the pair refused it. A read
        // refuses a box whose text is not a date; blank boxes read as no
        // limit.
        Pair,
        // A box left that holds no date warns and keeps what was typed and
        // the focus; a read takes it as no limit.
        Warns,
    };
    // What Enter in the first box does once the order check (below) let it
    // pass (not with Pair).
    enum class FirstEnter {
        Stays,       // nothing
        MovesOn,     // the focus to the last box
        Reads,       // the list is read
        EmptiesLast, // the last box is emptied, the focus stays
    };
    struct Options {
        int firstLabel = 0;
        int lastLabel = 0;
        Check check = Check::Dates;
        FirstEnter firstEnter = FirstEnter::Stays;
        bool lastReadsOnEnter = true; // Enter in the last box reads the list
        // Enter in either box first refuses a first day after the last:
        // "superior à data de termo" from the first box, "inferior à data
        // inicial" from the last, that box emptied and the focus kept.
        bool enterChecksOrder = false;
        // Enter in the last box first refuses a text that is not a date, the
        // blank box included: "Data inválida!", the text and the focus kept.
        bool lastNeedsDateOnEnter = false;
        QString firstName = QStringLiteral("mkbDtDe");
        QString lastName = QStringLiteral("mkbDtAte");
    };
    DateRangeFilter(RegisterWindow* window, Options options);

    MaskedBox* firstBox() const { return first_; }
    MaskedBox* lastBox() const { return last_; }
    // The days the boxes hold; not valid for a blank box or one that is not
    // a date.
    QDate first() const;
    QDate last() const;
    bool read() override;

private:
    // The pair's check as `box` is left: a refused box emptied.
    void left(MaskedBox* box);
    // Enter's order check in `box`: true after its refusal.
    bool orderRefused(MaskedBox* box);
    void firstEntered(FirstEnter action);
    void lastEntered(const Options& options);

    RegisterWindow* window_;
    Check check_;
    MaskedBox* first_;
    MaskedBox* last_;
};

// One of fixed choices ("só com valores em débito" / "ver todos").
class ChoiceFilter : public RegisterFilter {
public:
    ChoiceFilter(RegisterWindow* window, int label, const QString& name, const QStringList& captions, int initial = 0);

    QComboBox* box() const { return box_; }
    int index() const;
    void reset() override;

private:
    QComboBox* box_;
    int initial_;
};

// A row of a list read from the database (a condominium, a supplier, a
// user), in its row of the filter frame: nothing chosen at first and after
// a reset; the keys `clearKeys` unchoose it.
class PickFilter : public RegisterFilter {
public:
    struct Options {
        QString name{};
        int label = 0;
        std::vector<int> clearKeys{}; // Qt::Key values
    };
    PickFilter(RegisterWindow* window, Options options);

    QComboBox* box() const { return box_; }
    // The rows (key, text) in their order, nothing chosen.
    template<typename Key>
    void setRows(const std::vector<std::pair<Key, QString>>& rows)
    {
        box_->clear();
        for (const auto& [key, text] : rows)
            box_->addItem(text, QVariant::fromValue(key));
        box_->setCurrentIndex(-1);
    }
    // The key of the row chosen; an invalid QVariant while none is.
    QVariant key() const;
    void reset() override;

private:
    QComboBox* box_;
};

// A named row (a third party): one chosen from the list, or a name typed in
// full, which chooses its first row as the box is left and before a read;
// an unknown name is refused.
class NamedFilter : public RegisterFilter {
public:
    struct Options {
        QString name{};
        int label = 0;
        std::function<NamedCombo::Rows(db::Database&)> rows{};
        std::function<std::optional<std::int64_t>(db::Database&, const QString& name)> byName{};
        int unknownText = 0;
    };
    // The list is filled at once, nothing chosen.
    NamedFilter(RegisterWindow* window, Options options);

    NamedCombo* box() const { return box_; }
    std::int64_t key() const { return box_->key(); }
    QString name() const { return box_->name(); }
    // The rows again (rows added meanwhile), the choice kept.
    void refill();
    bool read() override;

private:
    RegisterWindow* window_;
    Options options_;
    NamedCombo* box_;
};

// The filter frame of a list's field ("Filtro": field, condition, value,
// "Procurar" and "Limpar"): a condition on one of the list's fields, the
// typed value bound. The condition and the value are off while no field is
// chosen; "Limpar" unchooses the field and the condition, empties the value
// and reads the list.
class FieldFilter : public RegisterFilter {
public:
    // In a frame of its own; "Procurar" runs `find` (by default it reads
    // the list). The value box takes at most `maxLength` characters (0: any).
    FieldFilter(RegisterWindow* window, const QStringList& fieldCaptions, int maxLength = 0,
                std::function<void()> find = {});

    QComboBox* fieldBox() const { return field_; }
    QComboBox* conditionBox() const { return condition_; }
    QLineEdit* valueBox() const { return value_; }
    QPushButton* findButton() const { return find_; }
    // The field chosen (none while the box is blank), its condition and the
    // value.
    lists::Filter filter() const;
    // Chooses a field and a condition by their places.
    void choose(int field, int condition);
    void reset() override;

private:
    void fieldChosen();

    QComboBox* field_;
    QComboBox* condition_;
    QLineEdit* value_;
    QPushButton* find_;
};

} // namespace lumiro::ui
