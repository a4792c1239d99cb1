/*
 * The filter row controls of a register window: each filter creates its boxes in the frame that
 * holds the window's filter grid, places them in a row of that grid and wires their Enter and
 * leaving checks. A condominium name box keeps its dependent entry combos filled with the rows of
 * the code chosen and moves Enter on to the last of them, a date pair checks its dates and their
 * order in one of several ways, and a named combo resolves a typed name to its key. Each filter's
 * read() tells whether its input can be used before the list is read; the window's readList() is
 * what Enter or a button calls to read it.
 */
#include "RegisterFilters.h"

#include "core/Dates.h"
#include "core/Formats.h"
#include "core/TextIds.h"
#include "core/WorkCriteria.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/FilterKeys.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/Leaving.h"
#include "core/ui/ListGrid.h"
#include "core/ui/DateBoxes.h"
#include "core/ui/MaskedBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lumiro::ui {

namespace {
namespace FILE_LOCAL {
// The widget that owns the filter grid; every box is created there so it is shown inside the
// grid's frame.
QWidget* frameOf(RegisterWindow* window)
{
    return window->filterGrid()->parentWidget();
}

} // namespace FILE_LOCAL
} // namespace

CondominiumFilter::CondominiumFilter(RegisterWindow* window, Options options)
    : box_(CondominiumBox::create(FILE_LOCAL::frameOf(window), window->session(), options.box, options.name))
    , blankText_(options.blankText)
{
    window->placeRow(txt::Condominio, box_->combo());
    // Choosing another condominium empties the grid, so rows listed for the previous one do not
    // stay shown.
    if (options.clearsList)
        QObject::connect(box_->combo(), qOverload<int>(&QComboBox::activated), window,
                         [window] { window->grid()->clear(); });
    onEnterKey(box_->combo(), [this] { entered(); });
}

void CondominiumFilter::entered()
{
    // Enter moves on only when the name checks and has a code, and only to an enabled next box
    // (set by movesOnEnterTo, which each EntryFilter calls on its condominium).
    bool named = false;
    {
        // The check is the leaving one; moving on must not run it again.
        const LeaveChecksPaused checking;
        named = box_->check() && !box_->code().isEmpty();
    }
    if (named && next_ && next_->isEnabled()) {
        const LeaveChecksPaused moving;
        next_->setFocus();
    }
}

// With a blank text, the choice decides; otherwise an empty box means no condominium filter and is
// accepted, and any other text must pass the check.
bool CondominiumFilter::read()
{
    if (blankText_)
        return box_->chosen(blankText_);
    return box_->text().trimmed().isEmpty() || box_->check();
}

EntryFilter::EntryFilter(RegisterWindow* window, CondominiumFilter* condominium, Options options)
    : box_(named(new QComboBox(FILE_LOCAL::frameOf(window)), options.name))
    , read_(std::move(options.read))
{
    box_->setEditable(true);
    box_->setInsertPolicy(QComboBox::NoInsert);
    // Disabled until the condominium's fill gives it rows; Backspace and the period empty the
    // choice.
    box_->setEnabled(false);
    clearsChoiceOnKeys(box_, {Qt::Key_Backspace, Qt::Key_Period});
    window->placeRow(options.label, box_);
    // Each change of the condominium's code reloads this box with that code's rows, inside run so
    // a failure goes to the error reporter.
    condominium->box()->keepsFilled(box_, [window, box = box_, fill = std::move(options.fill)](const QString& code) {
        window->run([&] { fill(box, code); });
    });
    if (options.leave)
        onLeave(box_, std::move(options.leave));
    // The condominium's Enter now lands here; a later EntryFilter on the same condominium takes
    // its place.
    condominium->movesOnEnterTo(box_);
}

void EntryFilter::movesOnEnterTo(QWidget* next)
{
    onEnterKey(box_, [next] { next->setFocus(); });
}

// A choice counts only when the typed text matches the current item's text: typing over a chosen
// item leaves the index but changes the text, and gives no choice.
std::optional<QVariant> EntryFilter::chosen() const
{
    const QString text = box_->currentText().trimmed();
    const int i = box_->currentIndex();
    if (text.isEmpty() || i < 0 || box_->itemText(i).trimmed() != text)
        return std::nullopt;
    return box_->itemData(i);
}

bool EntryFilter::read()
{
    // Without a read function the filter always accepts.
    return read_ ? read_() : true;
}

DateRangeFilter::DateRangeFilter(RegisterWindow* window, Options options)
    : window_(window)
    , check_(options.check)
    , first_(named(new MaskedBox(formats::kDateMask, FILE_LOCAL::frameOf(window)), options.firstName))
    , last_(named(new MaskedBox(formats::kDateMask, FILE_LOCAL::frameOf(window)), options.lastName))
{
    QGridLayout* grid = window->filterGrid();
    QWidget* frame = FILE_LOCAL::frameOf(window);
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(window->session().text(options.firstLabel), frame), row, 0);
    grid->addWidget(first_, row, 1);
    grid->addWidget(new QLabel(window->session().text(options.lastLabel), frame), row, 2);
    grid->addWidget(last_, row, 3);
    // Dates and Warns keep the focus in a box until it holds a date; the other checks run the pair
    // check as the box is left and always let the focus go, even after a refusal.
    for (MaskedBox* box : {first_, last_}) {
        if (check_ == Check::Dates || check_ == Check::Warns) {
            // The box keeps what was typed, and the focus until it reads.
            keepsFocusUntilDate(box, [this] { window_->warn(txt::DataInvalida); });
        } else {
            lumiro::ui::onLeave(box, [this, box] {
                left(box);
                return true;
            });
        }
    }
    // Pair wires only these two Enter actions (order check, then the last box or the list), so the
    // options below are ignored for it.
    if (check_ == Check::Pair) {
        QObject::connect(first_, &QLineEdit::returnPressed, window, [this] {
            if (!orderRefused(first_))
                focusLater(last_);
        });
        QObject::connect(last_, &QLineEdit::returnPressed, window, [this] {
            if (!orderRefused(last_))
                window_->readList();
        });
        return;
    }
    // The first box's Enter is connected only when it has something to do.
    if (options.firstEnter != FirstEnter::Stays || options.enterChecksOrder)
        QObject::connect(first_, &QLineEdit::returnPressed, window, [this, options] {
            if (!options.enterChecksOrder || !orderRefused(first_))
                firstEntered(options.firstEnter);
        });
    if (options.lastReadsOnEnter || options.enterChecksOrder || options.lastNeedsDateOnEnter)
        QObject::connect(last_, &QLineEdit::returnPressed, window, [this, options] { lastEntered(options); });
}

bool DateRangeFilter::orderRefused(MaskedBox* box)
{
    const bool fromFirst = box == first_;
    const int refusal = criteria::checkDatePair(first_->maskedText(), last_->maskedText(), fromFirst);
    // Only the order refusal of this box counts here; any other result of checkDatePair, an
    // unreadable date included, lets Enter go on.
    if (refusal != (fromFirst ? txt::DataInvalidaSuperiorADataDe_10659 : txt::DataInvalidaInferiorADataInicial_10657))
        return false;
    window_->warn(refusal);
    // The refused box is emptied and takes the focus back.
    box->setMaskedText(QString());
    box->setFocus();
    return true;
}

void DateRangeFilter::firstEntered(FirstEnter action)
{
    switch (action) {
    case FirstEnter::Stays:
        break;
    case FirstEnter::MovesOn:
        last_->setFocus();
        break;
    case FirstEnter::Reads:
        window_->readList();
        break;
    case FirstEnter::EmptiesLast:
        last_->setMaskedText(QString());
        break;
    }
}

void DateRangeFilter::lastEntered(const Options& options)
{
    // The checks run in order: a valid last date, then the order, then reading the list; the first
    // refusal stops Enter.
    if (options.lastNeedsDateOnEnter) {
        const Reading<QDate> day = dates::readBox(last_->maskedText());
        if (!day || !day.value().isValid()) {
            window_->warn(txt::DataInvalida);
            last_->setFocus();
            return;
        }
    }
    if (options.enterChecksOrder && orderRefused(last_))
        return;
    if (options.lastReadsOnEnter)
        window_->readList();
}

QDate DateRangeFilter::first() const
{
    return lumiro::ui::dateOfBox(first_);
}

QDate DateRangeFilter::last() const
{
    return lumiro::ui::dateOfBox(last_);
}

void DateRangeFilter::left(MaskedBox* box)
{
    const int refusal = criteria::checkDatePair(first_->maskedText(), last_->maskedText(), box == first_);
    // Any refusal, for the date or the order, warns and empties the box that was left.
    if (refusal != 0) {
        window_->warn(refusal);
        box->setMaskedText(QString());
    }
}

bool DateRangeFilter::read()
{
    // Warns accepts here, since its boxes already keep the focus until they hold dates.
    if (check_ == Check::Warns)
        return true;
    const bool first = bool(dates::readBox(first_->maskedText()));
    if (first && dates::readBox(last_->maskedText()))
        return true;
    window_->warn(txt::DataInvalida);
    // Pair only warns; the other checks also focus the unreadable box, the last when the first
    // reads (first readable, last blank: the last is focused), and DatesInOrder empties it too.
    if (check_ == Check::Pair)
        return false;
    MaskedBox* refused = first ? last_ : first_;
    if (check_ == Check::DatesInOrder)
        refused->setMaskedText(QString());
    refused->setFocus();
    return false;
}

ChoiceFilter::ChoiceFilter(RegisterWindow* window, int label, const QString& name, const QStringList& captions,
                           int initial)
    : box_(named(new QComboBox(FILE_LOCAL::frameOf(window)), name))
    , initial_(initial)
{
    box_->addItems(captions);
    box_->setCurrentIndex(initial);
    window->placeRow(label, box_);
}

int ChoiceFilter::index() const
{
    // No selection (-1) reads as 0, so the first caption stands for an unchosen box.
    return std::max(box_->currentIndex(), 0);
}

void ChoiceFilter::reset()
{
    box_->setCurrentIndex(initial_);
}

PickFilter::PickFilter(RegisterWindow* window, Options options)
    : box_(named(new QComboBox(FILE_LOCAL::frameOf(window)), options.name))
{
    window->placeRow(options.label, box_);
    if (!options.clearKeys.empty())
        clearsChoiceOnKeys(box_, options.clearKeys);
}

QVariant PickFilter::key() const
{
    // An empty QVariant when nothing is chosen, as after reset().
    return box_->currentIndex() < 0 ? QVariant() : box_->currentData();
}

void PickFilter::reset()
{
    box_->setCurrentIndex(-1);
}

NamedFilter::NamedFilter(RegisterWindow* window, Options options)
    : window_(window)
    , options_(std::move(options))
    , box_(named(new NamedCombo(FILE_LOCAL::frameOf(window)), options_.name))
{
    window->placeRow(options_.label, box_);
    // Leaving the box resolves a typed name (read); the rows load once here and the box starts
    // with no choice (key 0, empty name).
    onLeave(box_, [this] { return read(); });
    window->run([this] {
        box_->setRows(options_.rows(window_->session().db()));
        box_->setChoice(0, QString());
    });
}

void NamedFilter::refill()
{
    window_->run([this] {
        // The current key and name are kept across the reload and put back afterwards; key 0
        // restores an empty choice.
        const std::int64_t key = box_->key();
        const QString name = box_->name();
        box_->setRows(options_.rows(window_->session().db()));
        box_->setChoice(0, QString());
        box_->setChoice(key, key ? name : QString());
    });
}

bool NamedFilter::read()
{
    const QString name = box_->name();
    // An empty name, or a name already tied to a key, needs no lookup.
    if (name.isEmpty() || box_->key() != 0)
        return true;
    std::optional<std::int64_t> key;
    // A failed lookup is reported by run and leaves key empty, so it ends as an unknown name.
    window_->run([&] { key = options_.byName(window_->session().db(), name); });
    if (key) {
        box_->setChoice(*key, name);
        return true;
    }
    // An unknown name is warned of and keeps the text, and read() refuses.
    window_->warn(options_.unknownText);
    return false;
}

FieldFilter::FieldFilter(RegisterWindow* window, const QStringList& fieldCaptions, int maxLength,
                         std::function<void()> find)
{
    const auto t = [window](int id) { return window->session().text(id); };
    // The field search has its own frame: captions on grid row 0, the field, condition, value and
    // the two buttons on row 1.
    QGroupBox* frame = window->addFilterFrame(QStringLiteral("Frame1"), txt::Filtro);
    field_ = named(new QComboBox(frame), QStringLiteral("cmbCampo"));
    field_->addItems(fieldCaptions);
    condition_ = named(new QComboBox(frame), QStringLiteral("cmbCondicao"));
    condition_->addItems(lists::conditionCaptions(window->session().languageOffset));
    value_ = textBox(frame, QStringLiteral("txtValor"), maxLength);
    find_ = named(new QPushButton(t(txt::Procurar), frame), QStringLiteral("cmdProcurar"));
    auto* clear = named(new QPushButton(t(txt::Limpar), frame), QStringLiteral("cmdCancelarProcura"));
    for (QPushButton* b : {find_, clear})
        b->setAutoDefault(false);
    QGridLayout* grid = window->filterGrid();
    grid->addWidget(new QLabel(t(txt::Campo), frame), 0, 0);
    grid->addWidget(new QLabel(t(txt::Condicao), frame), 0, 1);
    grid->addWidget(new QLabel(t(txt::Valor), frame), 0, 2);
    grid->addWidget(field_, 1, 0);
    grid->addWidget(condition_, 1, 1);
    grid->addWidget(value_, 1, 2);
    grid->addWidget(find_, 1, 3);
    grid->addWidget(clear, 1, 4);
    // Without a find action, Procurar reads the list; Limpar always resets and reads it.
    if (!find)
        find = [window] { window->readList(); };
    QObject::connect(find_, &QPushButton::clicked, window, std::move(find));
    QObject::connect(clear, &QPushButton::clicked, window, [this, window] {
        reset();
        window->readList();
    });
    QObject::connect(field_, qOverload<int>(&QComboBox::currentIndexChanged), window, [this] { fieldChosen(); });
    filterEnterKeys({field_, condition_, value_, find_, clear}, FilterEnter::MovesOn);
}

void FieldFilter::fieldChosen()
{
    // A blank caption counts as no field: the condition and value are disabled then.
    const bool chosen = field_->currentIndex() >= 0 && !field_->currentText().trimmed().isEmpty();
    condition_->setEnabled(chosen);
    value_->setEnabled(chosen);
}

lists::Filter FieldFilter::filter() const
{
    lists::Filter filter;
    const std::optional<lists::Condition> condition = lists::conditionAt(condition_->currentIndex());
    // The field and condition are set only when both are chosen; the value is copied even without
    // them.
    if (field_->currentIndex() >= 0 && !field_->currentText().trimmed().isEmpty() && condition) {
        filter.field = field_->currentIndex();
        filter.condition = *condition;
    }
    filter.value = value_->text();
    return filter;
}

void FieldFilter::choose(int field, int condition)
{
    field_->setCurrentIndex(field);
    condition_->setCurrentIndex(condition);
    // Called directly, since setting an index the combo already has emits no currentIndexChanged
    // and would leave the enabling stale.
    fieldChosen();
}

void FieldFilter::reset()
{
    // Index -1 leaves nothing chosen, which disables the condition and value boxes before the
    // value is emptied.
    choose(-1, -1);
    value_->clear();
}

} // namespace lumiro::ui
