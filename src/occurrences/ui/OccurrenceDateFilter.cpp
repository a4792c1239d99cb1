/*
 * Builds the date row of the occurrence query in the window's filter grid and keeps its boxes
 * consistent. The mode combo shows either the day box or the two interval boxes with their labels.
 * Leaving the mode box, or choosing the interval, refills the interval from defaultInterval of
 * today. fill() copies the raw masked texts, and only read() checks them, through checkCriteria,
 * before a query.
 */
#include "OccurrenceDateFilter.h"

#include "core/Dates.h"
#include "core/Formats.h"
#include "core/TextIds.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/Leaving.h"
#include "core/ui/MaskedBox.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

#include <functional>

namespace lumiro::occurrences::ui {

namespace {
namespace FILE_LOCAL {

// Ctrl+N pressed in a box runs an action instead of reaching the box.
class CtrlN : public QObject {
public:
    // Parented to the box, the filter is destroyed with it, so the bare new at its use needs no
    // delete.
    CtrlN(QWidget* box, std::function<void()> action) : QObject(box), action_(std::move(action))
    {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Only Ctrl on its own matches: Ctrl+Shift+N and a plain N reach the box as usual.
            if (key->key() == Qt::Key_N && key->modifiers() == Qt::ControlModifier) {
                action_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

} // namespace FILE_LOCAL
} // namespace

using lumiro::ui::MaskedBox;
using lumiro::ui::named;

OccurrenceDateFilter::OccurrenceDateFilter(lumiro::ui::RegisterWindow* window)
    : window_(window)
{
    QWidget* frame = window->filterGrid()->parentWidget();
    const auto t = [window](int id) { return window->session().text(id); };
    modo_ = named(new QComboBox(frame), QStringLiteral("cboDataOcorencia"));
    modo_->addItems({t(txt::Dia), t(txt::IntervaloDeDatas)});
    dia_ = named(new MaskedBox(formats::kDateMask, frame), QStringLiteral("mskdia"));
    de_ = named(new MaskedBox(formats::kDateMask, frame), QStringLiteral("mskdatainicial"));
    ate_ = named(new MaskedBox(formats::kDateMask, frame), QStringLiteral("mskdatafinal"));
    deLabel_ = new QLabel(t(txt::De_10676), frame);
    ateLabel_ = new QLabel(t(txt::Ate_10276), frame);
    inicio_ = named(new QRadioButton(t(txt::DataDeInicio), frame), QStringLiteral("OptDtini"));
    fim_ = named(new QRadioButton(t(txt::DataDeFim_12367), frame), QStringLiteral("OptDtFim"));
    inicio_->setChecked(true);
    int column = 0;
    // All eight controls go on row 0 of the filter grid, one column each, in this order.
    for (QWidget* w : std::initializer_list<QWidget*>{modo_, dia_, deLabel_, de_, ateLabel_, ate_, inicio_, fim_})
        window->filterGrid()->addWidget(w, 0, column++);

    // Choosing the day goes to its box; choosing the interval moves on to
    // its first box, the next control (the day's box being hidden).
    QObject::connect(modo_, qOverload<int>(&QComboBox::activated), window, [this] {
        modeChosen();
        (modo_->currentIndex() == 0 ? dia_ : de_)->setFocus(Qt::OtherFocusReason);
    });
    // Ctrl+N in the mode box goes to the box of the mode's dates.
    new FILE_LOCAL::CtrlN(modo_, [this] { (modo_->currentIndex() == 0 ? dia_ : de_)->setFocus(Qt::OtherFocusReason); });
    // The day proposes today as it is entered, its day selected; an
    // interval's box selects its day and month when it holds a date, else
    // all of it, so that what is typed replaces them.
    lumiro::ui::onFocusIn(dia_, [this] { dia_->setMaskedText(formats::dataMascara(QDate::currentDate())); });
    lumiro::ui::selectsOnEntry(dia_, 2);
    for (MaskedBox* box : {de_, ate_})
        lumiro::ui::selectsOnEntry(box, [box] {
            const Reading<QDate> d = dates::readBox(box->maskedText());
            // 5 is the length of a day and a month with one separator between them, two digits
            // each. -1 asks for the whole box.
            return d && d.value().isValid() ? 5 : -1;
        });
    lumiro::ui::onLeave(dia_, [this] {
        // Only a reading is asked for here, not a valid calendar day. A refused day is emptied,
        // and the focus stays in the box.
        if (dates::readBox(dia_->maskedText()))
            return true;
        window_->warn(txt::DataInvalida);
        dia_->setMaskedText(QString());
        return false;
    });
    lumiro::ui::onLeave(modo_, [this] {
        // Leaving the mode box always lets the focus go. It also overwrites the interval's boxes
        // with the default days, even in day mode, where they are hidden.
        defaultDates();
        return true;
    });
    // reset() chooses the interval, so this day waits in the hidden box. Choosing the day later
    // empties it.
    dia_->setMaskedText(formats::dataMascara(QDate::currentDate()));
    reset();
}

void OccurrenceDateFilter::fill(OccurrenceCriteria& c) const
{
    c.dia = modo_->currentIndex() == 0;
    c.diaBox = dia_->maskedText();
    c.deBox = de_->maskedText();
    c.ateBox = ate_->maskedText();
    c.conclusao = fim_->isChecked();
}

bool OccurrenceDateFilter::read()
{
    OccurrenceCriteria c;
    fill(c);
    const CriteriaRefusal refusal = checkCriteria(c);
    if (!refusal)
        return true;
    window_->warn(refusal.textId);
    // Indexed by refusal.field. 0 names no box, so only the warning is given. 1, 2 and 3 name the
    // day, first and last boxes.
    MaskedBox* boxes[] = {nullptr, dia_, de_, ate_};
    if (MaskedBox* box = boxes[refusal.field]) {
        if (emptiesRefusedBox(refusal))
            box->setMaskedText(QString());
        box->setFocus();
    }
    return false;
}

void OccurrenceDateFilter::reset()
{
    // Index 1 is the interval. modeChosen is called directly because setCurrentIndex does not emit
    // activated.
    modo_->setCurrentIndex(1);
    modeChosen();
}

void OccurrenceDateFilter::modeChosen()
{
    const bool dia = modo_->currentIndex() == 0;
    dia_->setVisible(dia);
    for (QWidget* w : std::initializer_list<QWidget*>{de_, ate_, deLabel_, ateLabel_})
        w->setVisible(!dia);
    // The emptied day box is then filled with today by its focus-in handler when it is entered.
    if (dia)
        dia_->setMaskedText(QString());
    else
        defaultDates();
}

void OccurrenceDateFilter::defaultDates()
{
    // Both boxes are overwritten, whatever they held.
    const DateInterval d = defaultInterval(QDate::currentDate());
    de_->setMaskedText(formats::dataMascara(d.first));
    ate_->setMaskedText(formats::dataMascara(d.last));
}

} // namespace lumiro::occurrences::ui
