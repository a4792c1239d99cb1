/*
 * A tabbed listings window with six pages whose contents are built lazily. The constructor creates
 * an empty frame per tab. page(index) builds the page object the first time it is asked for, puts
 * the page's widget in that frame and keeps the object in pages_. "Imprimir" runs the current
 * page's print through run(), guarded by printing_, and "Limpar" calls the current page's clear.
 * MiscellaneousPage is the base every page shares: it builds controls on its own widget and passes
 * labels, messages and Enter or leave handling to the window. The cash map and deposit pages are
 * also kept in cashMap_ and deposit_, so the window can answer numerario, temNumerario and
 * formasPagamento from them.
 */
#include "MiscellaneousWindow.h"

#include "listings/ui/MiscellaneousWindowPages.h"

#include "core/TextIds.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/DateTimePicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumiro::listings::ui {

using lumiro::ui::CondominiumBox;

namespace {
namespace FILE_LOCAL {
// Indices of the commands in the order the constructor lists them: Imprimir first, Limpar second.
enum Command { Imprimir = 0, Limpar = 1 };
} // namespace FILE_LOCAL
} // namespace

// today_ falls back to the current date when the caller passes an invalid date, which is the
// default.
MiscellaneousWindow::MiscellaneousWindow(Session& session, QWidget* parent, const QDate& today)
    : WorkWindow(session,
                 {.objectName = name(),
                  .captionText = txt::ListagensDiversas,
                  .commands = {{txt::Imprimir, QStringLiteral("Imprimir")}, {txt::Limpar, QStringLiteral("Limpar")}}},
                 parent)
    , today_(today.isValid() ? today : QDate::currentDate())
{
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("aTab"));
    addRow(tabs_, 1);
    // Each page's frame, empty until the page is first shown.
    const std::array<QString, PageCount> captions{
        session_.text(txt::MapaDeCaixa),          session_.text(txt::DepositoDeCheques),
        session_.text(txt::FraccoesEmContencioso), session_.text(txt::RubricasOrcamentadas),
        QStringLiteral("ForaUso"),                session_.text(txt::DeclaracaoDeIRS)};
    // Frames are named Pagina0, Pagina1 and so on. Zero margins let the page's widget fill its
    // frame.
    for (int i = 0; i < PageCount; ++i) {
        auto* frame = new QWidget(tabs_);
        frame->setObjectName(QStringLiteral("Pagina%1").arg(i));
        auto* l = new QVBoxLayout(frame);
        l->setContentsMargins(0, 0, 0, 0);
        tabs_->addTab(frame, captions[std::size_t(i)]);
        frames_[std::size_t(i)] = frame;
    }
    // The direct-debit list is out of use: its page stays hidden.
    tabs_->setTabVisible(DebitoConta, false);

    onCommand(FILE_LOCAL::Imprimir, [this] { imprimeListagem(); });
    onCommand(FILE_LOCAL::Limpar, [this] { limpar(); });
    // Only the cash map page is built at startup. The tab is selected before the currentChanged
    // handler is connected, so this first choice does not go through it.
    tabs_->setCurrentIndex(MapaCaixa);
    page(MapaCaixa);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        page(index);
        updatePrint();
    });
    updatePrint();
}

MiscellaneousWindow::~MiscellaneousWindow() = default;

MiscellaneousPage* MiscellaneousWindow::page(int index)
{
    // An out-of-range index returns null, and runPage and limpar treat null as nothing to do. This
    // includes the -1 that currentIndex gives when no tab is current.
    if (index < 0 || index >= PageCount)
        return nullptr;
    std::unique_ptr<MiscellaneousPage>& slot = pages_[std::size_t(index)];
    // A page is built once; later calls return the same object.
    if (slot)
        return slot.get();
    switch (Page(index)) {
    case MapaCaixa: {
        auto p = std::make_unique<CashMapPage>(*this);
        // This raw pointer only observes the page; the unique_ptr in pages_ owns it.
        cashMap_ = p.get();
        slot = std::move(p);
        break;
    }
    case DepositoCheques: {
        auto p = std::make_unique<DepositPage>(*this);
        deposit_ = p.get();
        slot = std::move(p);
        break;
    }
    case Contencioso: slot = std::make_unique<LitigationPage>(*this); break;
    case Rubricas: slot = std::make_unique<HeadingsPage>(*this); break;
    case DebitoConta: slot = std::make_unique<DirectDebitPage>(*this); break;
    case DeclaracaoIRS: slot = std::make_unique<TaxDeclarationPage>(*this); break;
    // PageCount is not a page, and the range check above already keeps it out.
    case PageCount: return nullptr;
    }
    QWidget* frame = frames_[std::size_t(index)];
    // The page's widget was created as a child of this frame in MiscellaneousPage's constructor.
    // Adding it to the frame's layout lets it fill the frame.
    frame->layout()->addWidget(slot->widget());
    slot->widget()->show();
    watchEnter(slot->widget());
    return slot.get();
}

void MiscellaneousWindow::fillUsers(QComboBox* box, bool withCodes)
{
    // The users are read from the database on first use and reused by every later userList.
    if (!users_)
        users_ = namedRows(session_.db(), NamedList::Utilizadores);
    for (const auto& [key, nome] : *users_)
        box->addItem(nome, withCodes ? QVariant::fromValue<qlonglong>(key) : QVariant());
    // The list starts with no user chosen.
    box->setCurrentIndex(-1);
}

Money MiscellaneousWindow::numerario() const
{
    // Until the deposit page has been built, numerario is a default Money and temNumerario is
    // false.
    return deposit_ ? deposit_->numerario() : Money();
}

bool MiscellaneousWindow::temNumerario() const
{
    return deposit_ && deposit_->temNumerario();
}

PaymentMethods MiscellaneousWindow::formasPagamento() const
{
    // cashMap_ is set in the constructor, which builds the cash map page first.
    return cashMap_->formasPagamento();
}

// --- Commands ------------------------------------------------------------------

void MiscellaneousWindow::updatePrint()
{
    // Enabled only while no listing is running and some tab is current.
    setCommandEnabled(FILE_LOCAL::Imprimir, !printing_ && tabs_->currentIndex() >= 0);
}

void MiscellaneousWindow::imprimeListagem()
{
    runPage(tabs_->currentIndex());
}

void MiscellaneousWindow::runPage(int index)
{
    // While a listing runs, p is null, so a nested call returns at once.
    MiscellaneousPage* p = printing_ ? nullptr : page(index);
    if (!p)
        return;
    // A second press while the listing runs starts nothing.
    printing_ = true;
    setCommandEnabled(FILE_LOCAL::Imprimir, false);
    run(setup_.location, [p] { p->print(); });
    // printing_ is cleared once run returns, so it only blocks presses made during that call.
    printing_ = false;
    updatePrint();
}

void MiscellaneousWindow::limpar()
{
    // page() builds the current page if needed before clearing it.
    if (MiscellaneousPage* p = page(tabs_->currentIndex()))
        p->clear();
}

// --- What every page has -------------------------------------------------------

MiscellaneousPage::MiscellaneousPage(MiscellaneousWindow& window, int index)
    : window_(window)
    , session_(window.session_)
    , today_(window.today_)
    , index_(index)
    , widget_(new QWidget(window.frames_[std::size_t(index)]))
{
    // layout() casts this layout back to QVBoxLayout; row and endRows add to it.
    new QVBoxLayout(widget_);
}

MiscellaneousPage::~MiscellaneousPage() = default;

std::optional<QDate> MiscellaneousPage::TickedDate::value() const
{
    // An unticked date gives no value, whatever the date box holds.
    if (!tick->isChecked())
        return std::nullopt;
    return date->date();
}

QWidget* MiscellaneousPage::TickedDate::focusTarget() const
{
    // Focus goes to the date only when it is ticked. Otherwise it goes to the tick, because the
    // date is disabled.
    return tick->isChecked() ? static_cast<QWidget*>(date) : tick;
}

MiscellaneousPage::TickedDate MiscellaneousPage::tickedDate(const QString& objectName, bool ticked)
{
    TickedDate d;
    d.tick = new QCheckBox(widget_);
    // The tick's name is the date's name plus "Marcada"; for example, "inicio" gives
    // "inicioMarcada".
    d.tick->setObjectName(objectName + QStringLiteral("Marcada"));
    d.date = new QDateEdit(today_, widget_);
    d.date->setObjectName(objectName);
    d.date->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    d.date->setCalendarPopup(true);
    lumiro::ui::readsTypedDates(d.date);
    // The explicit setEnabled below is still needed. setChecked(false) on a new, unchecked box
    // emits no toggled, so the date would otherwise stay enabled.
    QObject::connect(d.tick, &QCheckBox::toggled, d.date, &QWidget::setEnabled);
    d.tick->setChecked(ticked);
    d.date->setEnabled(ticked);
    return d;
}

CondominiumBox* MiscellaneousPage::condominiumBox(const QString& objectName, std::vector<int> clearKeys)
{
    CondominiumBox* box = CondominiumBox::create(widget_, session_, {.clearKeys = std::move(clearKeys)}, objectName);
    box->combo()->setMinimumContentsLength(40);
    return box;
}

QComboBox* MiscellaneousPage::userList(const QString& objectName, bool withCodes)
{
    QComboBox* box = plainList(objectName);
    // Backspace or Delete clears the chosen user.
    lumiro::ui::clearsChoiceOnKeys(box, {Qt::Key_Backspace, Qt::Key_Delete});
    window_.fillUsers(box, withCodes);
    return box;
}

QComboBox* MiscellaneousPage::plainList(const QString& objectName)
{
    auto* box = new QComboBox(widget_);
    box->setObjectName(objectName);
    box->setMinimumContentsLength(25);
    return box;
}

QLabel* MiscellaneousPage::label(int textId, const QString& objectName)
{
    return window_.label(textId, objectName);
}

QCheckBox* MiscellaneousPage::checkBox(int textId, const QString& objectName)
{
    return window_.checkBox(textId, objectName);
}

QRadioButton* MiscellaneousPage::optionButton(int textId, const QString& objectName)
{
    return window_.optionButton(textId, objectName);
}

QGroupBox* MiscellaneousPage::frame(int captionText, const QString& objectName, std::initializer_list<QWidget*> widgets,
                                    bool vertical)
{
    auto* box = new QGroupBox(session_.text(captionText), widget_);
    box->setObjectName(objectName);
    QBoxLayout* l = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(box)) : new QHBoxLayout(box);
    for (QWidget* w : widgets)
        l->addWidget(w);
    return box;
}

QVBoxLayout* MiscellaneousPage::layout() const
{
    return static_cast<QVBoxLayout*>(widget_->layout());
}

void MiscellaneousPage::row(std::initializer_list<QWidget*> widgets)
{
    auto* r = new QHBoxLayout;
    for (QWidget* w : widgets)
        r->addWidget(w);
    // The trailing stretch keeps each row's widgets packed to the left.
    r->addStretch(1);
    layout()->addLayout(r);
}

void MiscellaneousPage::endRows()
{
    // The final stretch pushes all rows to the top of the page.
    layout()->addStretch(1);
}

void MiscellaneousPage::chain(QWidget* from, QWidget* to)
{
    window_.onEnter(from, [to] { to->setFocus(Qt::TabFocusReason); });
}

void MiscellaneousPage::chain(QWidget* from, const TickedDate& to)
{
    // The target is chosen when Enter is pressed, so ticking or unticking after chaining is
    // honoured.
    window_.onEnter(from, [to] { to.focusTarget()->setFocus(Qt::TabFocusReason); });
}

void MiscellaneousPage::onEnter(QWidget* box, std::function<void()> action)
{
    window_.onEnter(box, std::move(action));
}

void MiscellaneousPage::onEnter(const TickedDate& date, std::function<void()> action)
{
    // The tick and the date box run the same action. It is copied for the tick before being moved
    // into the date's handler.
    window_.onEnter(date.tick, action);
    window_.onEnter(date.date, std::move(action));
}

void MiscellaneousPage::onLeave(QWidget* box, std::function<bool()> check)
{
    window_.onLeave(box, std::move(check));
}

void MiscellaneousPage::warn(int textId)
{
    window_.warn(textId);
}

void MiscellaneousPage::tell(const QString& text, MessageKind kind)
{
    window_.tell(text, kind);
}

} // namespace lumiro::listings::ui
