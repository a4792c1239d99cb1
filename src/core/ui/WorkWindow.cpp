/*
 * Supplies the parts that working windows are built from. CondominiumScope switches between one
 * condominium chosen in a combo box and a grid of active condominiums with a mark column;
 * MonthYearBoxes pairs a month combo with a masked year box and signals changes as the user leaves
 * them; WorkProgress shows a plain notice or a cancellable application-modal progress dialog
 * during an operation. WorkWindow places commands in a top toolbar or a bottom button row around a
 * body layout, addresses them by setup index, maps Enter to per-box actions or a move to the next
 * box, and can keep itself centred.
 */
#include "WorkWindow.h"

#include "core/Dates.h"
#include "core/EstadoCondominio.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/WorkCriteria.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Leaving.h"
#include "core/ui/MarkColumn.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/RecordWindow.h"
#include "core/ui/Toolbars.h"
#include "core/ui/FrmInforma.h"

#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShowEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumiro::ui {

namespace {

// A text id of 0 means "not set": orDefault(0, txt::Lote) gives txt::Lote, while any other id is
// kept.
int orDefault(int text, int fallback)
{
    return text != 0 ? text : fallback;
}

} // namespace

// ---- CondominiumScope ----

CondominiumScope::CondominiumScope(QWidget* window, Session& session, Setup setup)
    : QObject(window)
    , window_(window)
    , session_(session)
    , setup_(std::move(setup))
{
    // The rows are built as unparented layouts; addScope places them and the grid in the window's
    // body.
    auto* modeRow = new QHBoxLayout;
    if (setup_.captionText != 0) {
        auto* caption = new QLabel(session.text(setup_.captionText), window);
        caption->setObjectName(QStringLiteral("Label1"));
        modeRow->addWidget(caption);
    }
    individual_ = new QRadioButton(session.text(orDefault(setup_.individualText, txt::Individual)), window);
    individual_->setObjectName(QStringLiteral("optIndividual"));
    batch_ = new QRadioButton(session.text(orDefault(setup_.batchText, txt::Lote)), window);
    batch_->setObjectName(QStringLiteral("OptLote"));
    modeRow->addWidget(individual_);
    modeRow->addWidget(batch_);
    modeRow->addStretch(1);
    modeRow_ = modeRow;

    auto* boxRow = new QHBoxLayout;
    if (setup_.boxLabel) {
        boxLabel_ = new QLabel(session.text(txt::Condominio), window);
        boxLabel_->setObjectName(QStringLiteral("lblCondominio"));
        boxRow->addWidget(boxLabel_);
    }
    box_ = CondominiumBox::create(window, session, setup_.box);
    boxRow->addWidget(box_->combo(), 1);
    boxRow_ = boxRow;

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const QString mark = session.text(orDefault(setup_.markCaption, txt::Seleccionado));
    // The mark is column 2, and the index 2 given to MarkColumn below must follow this column
    // order.
    grid_ = new DataGrid({{session.text(txt::Condominio), setup_.codeWidth, left, QStringLiteral("XXXXX")},
                          {QString(), setup_.nameWidth, left},
                          {mark, setup_.markWidth, Qt::AlignCenter, mark}},
                         window);
    grid_->setObjectName(QStringLiteral("Quadro"));
    grid_->horizontalHeader()->setSectionsClickable(false);
    headerBand(grid_);
    grid_->setMinimumHeight(220);
    marks_ = new MarkColumn(grid_, 2, session.languageOffset);

    // Choosing batch refills the grid from the database on every click, so marks set earlier are
    // replaced by fresh rows.
    connect(individual_, &QRadioButton::clicked, this, [this] {
        show(true);
        emit modeChosen(true);
    });
    connect(batch_, &QRadioButton::clicked, this, [this] {
        show(false);
        fillBatch();
        emit modeChosen(false);
    });
    // setChecked emits no clicked signal, so construction neither fills the grid nor emits
    // modeChosen; show(true) sets the initial visibility directly.
    individual_->setChecked(true);
    show(true);
}

bool CondominiumScope::individual() const
{
    return individual_->isChecked();
}

// Like the constructor, this neither fills the batch grid nor emits modeChosen.
void CondominiumScope::setIndividual(bool individual)
{
    (individual ? individual_ : batch_)->setChecked(true);
    show(individual);
}

void CondominiumScope::show(bool individual)
{
    // Updates are suspended while the box and grid swap visibility, so the window repaints once.
    window_->setUpdatesEnabled(false);
    if (boxLabel_)
        boxLabel_->setVisible(individual);
    box_->combo()->setVisible(individual);
    grid_->setVisible(!individual);
    // With batchEmptiedOnIndividual set, going back to individual drops the grid's rows.
    if (individual && setup_.batchEmptiedOnIndividual)
        grid_->setRows({});
    window_->setUpdatesEnabled(true);
}

void CondominiumScope::fillBatch()
{
    std::vector<QStringList> rows;
    // Each active condominium becomes a row of its code, name and a mark, collected inside
    // runAction.
    runAction(window_, session_, QStringLiteral("1003"), [&] {
        for (const estados::ActiveCondominium& c : estados::activeCondominiums(session_.db()))
            rows.push_back({c.codigo, c.nome, MarkColumn::mark()});
    });
    grid_->setRows(std::move(rows));
}

// Every grid row comes back in grid order with its marked state, whether marked or not.
std::vector<BatchCondominium> CondominiumScope::batch() const
{
    std::vector<BatchCondominium> rows;
    for (int r = 0; r < grid_->rowCount(); ++r)
        rows.push_back({grid_->text(r, 0), grid_->text(r, 1), marks_->marked(r)});
    return rows;
}

// ---- MonthYearBoxes ----

MonthYearBoxes::MonthYearBoxes(QWidget* window, Session& session, int labelText, const QString& labelName)
    : QObject(window)
    , session_(session)
{
    label_ = new QLabel(session.text(orDefault(labelText, txt::MesEAno)), window);
    label_->setObjectName(labelName);
    month_ = new QComboBox(window);
    month_->setObjectName(QStringLiteral("cmbMes"));
    preencheMeses(month_, session.languageOffset);
    year_ = new MaskedBox(QStringLiteral("####"), window);
    year_->setObjectName(QStringLiteral("mkbAno"));
    row_ = new QHBoxLayout;
    row_->addWidget(label_);
    row_->addWidget(month_);
    row_->addWidget(year_);
    row_->addStretch(1);

    // activated fires only on a user choice, so set() and propose() emit neither signal.
    connect(month_, qOverload<int>(&QComboBox::activated), this, [this] {
        emit monthChosen();
        emit changed();
    });
    // Leaving the month box is always allowed.
    ui::onLeave(month_, [this] {
        emit changed();
        return true;
    });
    // yearLeft is emitted on every leave; an empty mask is accepted without changed, an invalid
    // year shows a warning and returns false, and only a valid year emits changed.
    ui::onLeave(year_, [this] {
        emit yearLeft();
        const QString text = year_->maskedText();
        if (text == QStringLiteral("____"))
            return true;
        if (!criteria::validYear(criteria::yearValue(text))) {
            mostraMensagem(year_->window(), session_.text(txt::AnoInvalido), MessageKind::Warning,
                           session_.languageOffset);
            return false;
        }
        emit changed();
        return true;
    });
}

void MonthYearBoxes::propose(const QDate& today)
{
    // An invalid date falls back to the current date.
    const criteria::MonthOfYear m = criteria::proposedMonth(today.isValid() ? today : QDate::currentDate());
    set(m.mes, m.ano);
}

void MonthYearBoxes::set(int mes, int ano)
{
    // A month outside 1 to 12 clears the selection to index -1; mes 3 selects index 2. The year is
    // padded with underscores to the four-place mask, so 987 becomes "_987".
    month_->setCurrentIndex(mes >= 1 && mes <= 12 ? mes - 1 : -1);
    year_->setMaskedText(ano > 0 ? QString::number(ano).rightJustified(4, QLatin1Char('_')) : QString());
}

int MonthYearBoxes::mes() const
{
    // Returns 0 when nothing is selected or the shown text is blank, otherwise the one-based
    // month.
    return month_->currentIndex() < 0 || month_->currentText().trimmed().isEmpty() ? 0 : month_->currentIndex() + 1;
}

int MonthYearBoxes::ano() const
{
    return criteria::yearValue(year_->maskedText());
}

QString MonthYearBoxes::monthName() const
{
    return month_->currentIndex() < 0 ? QString() : month_->currentText();
}

// ---- WorkProgress ----

WorkProgress::WorkProgress(QWidget* window, Session& session, Kind kind)
    : window_(window)
    , session_(session)
    , kind_(kind)
{
}

// Ending in the destructor removes the notice or dialog even when the operation leaves early.
WorkProgress::~WorkProgress()
{
    end();
}

void WorkProgress::working()
{
    // step(0, 0) gives a range of 0 to 1 at value 0.
    step(0, 0);
}

bool WorkProgress::step(int done, int total)
{
    // The notice kind is created on the first call only, cannot be cancelled and always returns
    // true.
    if (kind_ == Kind::Notice) {
        if (!notice_) {
            notice_ = std::make_unique<FrmInforma>(session_.languageOffset);
            notice_->iniciaForm(window_);
            // Events are processed so the notice paints before the work blocks the event loop.
            QApplication::processEvents();
        }
        return true;
    }
    if (!bar_) {
        // Application-modal: while the operation's transaction is open no
        // other window may write (on the one connection it would join it).
        bar_ = std::make_unique<QProgressDialog>(session_.text(txt::AProcessar), session_.text(txt::Cancelar), 0,
                                                 std::max(total, 1), window_);
        bar_->setObjectName(QStringLiteral("frmProgresso"));
        bar_->setWindowTitle(tituloAplicacao());
        bar_->setWindowModality(Qt::ApplicationModal);
        bar_->setMinimumDuration(0);
        // With automatic close and reset off, the dialog stays up at full value until end().
        bar_->setAutoClose(false);
        bar_->setAutoReset(false);
        bar_->show();
    }
    // A total of 0 becomes the range 0 to 1 rather than 0 to 0, which Qt shows as a busy
    // indicator.
    bar_->setMaximum(std::max(total, 1));
    bar_->setValue(done);
    QApplication::processEvents();
    // False once the user pressed Cancel; the caller is expected to stop.
    return !bar_->wasCanceled();
}

void WorkProgress::end()
{
    // The notice is unloaded before it is destroyed; resetting both pointers lets a later step
    // create them again.
    if (notice_)
        notice_->unload();
    notice_.reset();
    bar_.reset();
}

// ---- WorkWindow ----

WorkWindow::WorkWindow(Session& session, Setup setup, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , session_(session)
    , setup_(std::move(setup))
{
    setObjectName(setup_.objectName);
    if (setup_.captionText != 0)
        setWindowTitle(session.text(setup_.captionText));
    // layout_ is kept so statusPanel can append a bar below the body and the command row.
    auto* layout = layout_ = new QVBoxLayout(this);
    QStringList captions;
    QStringList names;
    // Captions and names follow setup_.commands, so index i in command, button and onCommand means
    // commands[i] in either shape.
    for (const Command& c : setup_.commands) {
        captions << session.text(c.captionText);
        names << c.objectName;
    }
    body_ = new QVBoxLayout;
    if (setup_.commands.empty()) {
        layout->addLayout(body_, 1);
    } else if (setup_.shape == Shape::Toolbar) {
        tarefas_ = new QToolBar(this);
        tarefas_->setObjectName(QStringLiteral("Tarefas"));
        actions_ = addCommands(tarefas_, captions, names);
        layout->addWidget(tarefas_);
        layout->addLayout(body_, 1);
    } else {
        layout->addLayout(body_, 1);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        for (int i = 0; i < captions.size(); ++i) {
            auto* b = new QPushButton(captions[i], this);
            b->setObjectName(names[i]);
            b->setAutoDefault(false);
            buttons->addWidget(b);
            buttons_.push_back(b);
        }
        // The exit button is not stored in buttons_, so no command index reaches it; it only
        // closes the window.
        if (setup_.exitButton) {
            auto* sair = new QPushButton(session.text(txt::Sair), this);
            sair->setObjectName(QStringLiteral("btnSair"));
            sair->setAutoDefault(false);
            connect(sair, &QPushButton::clicked, this, &QWidget::close);
            buttons->addWidget(sair);
        }
        layout->addLayout(buttons);
    }
    // With a fixed-size constraint the window follows its layout's size hint, and resizeEvent
    // re-centres it after each change.
    if (setup_.fitsContents)
        layout->setSizeConstraint(QLayout::SetFixedSize);
}

WorkWindow::~WorkWindow() = default;

// Out-of-range indices give null. In the button shape actions_ is empty, and in the toolbar shape
// buttons_ is empty.
QAction* WorkWindow::command(int index) const
{
    return index >= 0 && index < int(actions_.size()) ? actions_[std::size_t(index)] : nullptr;
}

QPushButton* WorkWindow::button(int index) const
{
    return index >= 0 && index < int(buttons_.size()) ? buttons_[std::size_t(index)] : nullptr;
}

void WorkWindow::addRow(QWidget* widget, int stretch)
{
    body_->addWidget(widget, stretch);
}

void WorkWindow::addRow(QBoxLayout* row, int stretch)
{
    body_->addLayout(row, stretch);
}

// The widgets sit to the left with a trailing stretch; the row is already in the body when
// returned.
QHBoxLayout* WorkWindow::row(std::initializer_list<QWidget*> widgets)
{
    auto* r = new QHBoxLayout;
    for (QWidget* w : widgets)
        r->addWidget(w);
    r->addStretch(1);
    body_->addLayout(r);
    return r;
}

QLabel* WorkWindow::label(int textId, const QString& objectName)
{
    auto* l = new QLabel(session_.text(textId), this);
    l->setObjectName(objectName);
    return l;
}

QCheckBox* WorkWindow::checkBox(int textId, const QString& objectName)
{
    auto* b = new QCheckBox(session_.text(textId), this);
    b->setObjectName(objectName);
    return b;
}

QRadioButton* WorkWindow::optionButton(int textId, const QString& objectName)
{
    auto* b = new QRadioButton(session_.text(textId), this);
    b->setObjectName(objectName);
    return b;
}

// Each call adds another status bar to the outer layout, below the body and any button row.
QLabel* WorkWindow::statusPanel(const QString& panelName)
{
    auto* barra = new QStatusBar(this);
    barra->setObjectName(QStringLiteral("Barra"));
    barra->setSizeGripEnabled(false);
    auto* panel = new QLabel(barra);
    panel->setObjectName(panelName);
    barra->addWidget(panel, 1);
    layout_->addWidget(barra);
    return panel;
}

// The scope fills the body in order: mode row, box row, then the grid with stretch 1.
CondominiumScope* WorkWindow::addScope(CondominiumScope::Setup setup)
{
    auto* scope = new CondominiumScope(this, session_, std::move(setup));
    body_->addLayout(scope->modeRow());
    body_->addLayout(scope->boxRow());
    body_->addWidget(scope->grid(), 1);
    return scope;
}

MonthYearBoxes* WorkWindow::addMonthYear(int labelText, const QString& labelName)
{
    auto* boxes = new MonthYearBoxes(this, session_, labelText, labelName);
    body_->addLayout(boxes->row());
    return boxes;
}

// An index with neither an action nor a button connects nothing; repeated calls add further
// handlers.
void WorkWindow::onCommand(int index, std::function<void()> action)
{
    if (QAction* a = command(index))
        connect(a, &QAction::triggered, this, std::move(action));
    else if (QPushButton* b = button(index))
        connect(b, &QPushButton::clicked, this, std::move(action));
}

void WorkWindow::setCommandEnabled(int index, bool enabled)
{
    if (QAction* a = command(index))
        a->setEnabled(enabled);
    else if (QPushButton* b = button(index))
        b->setEnabled(enabled);
}

// One action per widget; registering the same box again replaces the earlier action.
void WorkWindow::onEnter(QWidget* box, std::function<void()> action)
{
    enter_.insert(box, std::move(action));
}

void WorkWindow::onLeave(QWidget* box, std::function<bool()> check)
{
    ui::onLeave(box, std::move(check));
}

bool WorkWindow::confirms(records::Confirmation action)
{
    // go starts false, so the answer is no unless the confirmation ran and said yes.
    bool go = false;
    run(setup_.location, [&] { go = ui::confirms(this, session_, action); });
    return go;
}

bool WorkWindow::ask(const QString& text, bool defaultNo)
{
    return pergunta(this, text, session_.languageOffset, defaultNo);
}

bool WorkWindow::askOkCancel(const QString& text, MessageKind kind)
{
    return confirmaOkCancelar(this, text, kind, session_.languageOffset);
}

void WorkWindow::tell(const QString& text, MessageKind kind)
{
    mostraMensagem(this, text, kind, session_.languageOffset);
}

void WorkWindow::warn(int textId)
{
    tell(session_.text(textId));
}

// The warning is shown first; the box then takes focus when given.
void WorkWindow::refuse(int textId, QWidget* box)
{
    warn(textId);
    if (box)
        box->setFocus();
}

bool WorkWindow::run(const QString& location, const std::function<void()>& action)
{
    return runAction(this, session_, location, action);
}

void WorkWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Filters reach only the widgets present at each show; boxes added later are caught by
    // keyPressEvent.
    watchEnter(this);
}

void WorkWindow::watchEnter(QWidget* part)
{
    // Widgets belonging to another top-level window parented here, and unfocusable ones, are
    // skipped.
    for (QWidget* w : part->findChildren<QWidget*>())
        if (w->window() == this && w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);
}

bool WorkWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter is taken before the box sees it; with Ctrl or Shift held it passes through to the
        // box.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ControlModifier)
            && !(key->modifiers() & Qt::ShiftModifier))
            return enterPressed(static_cast<QWidget*>(watched), true);
    }
    return QWidget::eventFilter(watched, event);
}

void WorkWindow::keyPressEvent(QKeyEvent* event)
{
    // A box added after the window was shown.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && QApplication::focusWidget()
        && enterPressed(QApplication::focusWidget(), false))
        return;
    QWidget::keyPressEvent(event);
}

bool WorkWindow::enterPressed(QWidget* focus, bool beforeTheBox)
{
    // The nearest ancestor with a registered action wins, so an action on a container covers all
    // its children.
    for (QWidget* w = focus; w && w != this; w = w->parentWidget())
        if (const auto it = enter_.constFind(w); it != enter_.constEnd()) {
            it.value()();
            return true;
        }
    if (enterPressesButton(focus))
        return true;
    // A multi-line box keeps its Enter (core/ui/InputFilters.h enterMovesOn
    // makes it move on), and a grid its own (what it ignores moves on).
    if (beforeTheBox
        && (qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus)
            || qobject_cast<QAbstractItemView*>(focus)))
        return false;
    // Enter moves on as Tab.
    focusNextChild();
    // After moving on, Enter is consumed so the box does not handle it as well.
    return true;
}

void WorkWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Windows not set to be centred keep wherever they were placed.
    if (!setup_.centred)
        return;
    // Centred on the screen whenever its size changes (a change of layout).
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        // Example: an area at 0,0 of 1920x1040 and an 800x600 frame give move(560, 220); move
        // positions the frame of a top-level window.
        move(area.x() + (area.width() - frameGeometry().width()) / 2,
             area.y() + (area.height() - frameGeometry().height()) / 2);
    }
}

} // namespace lumiro::ui
