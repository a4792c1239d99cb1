#include "BankBoxes.h"

#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace lumiro::banking::ui {

namespace {

class BackspaceClears : public QObject {
public:
    explicit BackspaceClears(QComboBox* box) : QObject(box), box_(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_ && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace && !box_->isEditable()) {
            box_->setCurrentIndex(-1);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* box_;
};

} // namespace

CondominiumBox::CondominiumBox(QComboBox* combo, Session& session)
    : QObject(combo)
    , combo_(combo)
    , session_(session)
{
    combo_->setEditable(true);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->installEventFilter(this);
    connect(combo_, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { emit chosen(combo_->itemData(index).toString()); });
    fill();
}

void CondominiumBox::fill()
{
    lumiro::ui::runAction(combo_->window(), session_, QStringLiteral("10446"), [this] {
        combo_->clear();
        combo_->addItem(QString(), QString());
        for (const CondominiumChoice& c : Choices::condominiosActivos(session_.db()))
            combo_->addItem(c.text, c.code);
        combo_->setCurrentIndex(0);
    });
}

QString CondominiumBox::code() const
{
    const int entry = entryOf(combo_->currentText());
    return entry < 0 ? Choices::codeOfEntry(combo_->currentText()) : combo_->itemData(entry).toString();
}

int CondominiumBox::entryOf(const QString& text) const
{
    const QString typed = text.trimmed();
    for (int i = 0; i < combo_->count(); ++i)
        if (combo_->itemText(i).trimmed().compare(typed, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool CondominiumBox::choose(const QString& text)
{
    int entry = entryOf(text);
    for (int i = 1; entry < 0 && i < combo_->count(); ++i)
        if (combo_->itemData(i).toString().compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            entry = i;
    if (entry < 0)
        return false;
    combo_->setCurrentIndex(entry);
    emit chosen(combo_->itemData(entry).toString());
    return true;
}

bool CondominiumBox::check()
{
    const int entry = entryOf(combo_->currentText());
    if (entry < 0) {
        lumiro::ui::mostraMensagem(combo_->window(), session_.text(txt::CondominioInexistente_10446),
                                   MessageKind::Warning, session_.languageOffset);
        return false;
    }
    if (entry != combo_->currentIndex() || combo_->currentText() != combo_->itemText(entry)) {
        combo_->setCurrentIndex(entry);
        emit chosen(combo_->itemData(entry).toString());
    }
    return true;
}

bool CondominiumBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == combo_ && event->type() == QEvent::FocusOut && !checking_) {
        // Leaving for the box's own list or for another window (a message
        // box) is not leaving the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && combo_->isVisible()) {
            checking_ = true;
            if (!check())
                QMetaObject::invokeMethod(combo_, [box = combo_] { box->setFocus(); }, Qt::QueuedConnection);
            checking_ = false;
        }
    }
    return QObject::eventFilter(watched, event);
}

void fillAccounts(QComboBox* box, const std::vector<KeyedChoice>& accounts)
{
    box->clear();
    for (const KeyedChoice& c : accounts)
        box->addItem(c.text, QVariant::fromValue(c.key));
    box->setCurrentIndex(-1);
}

std::int64_t accountOf(const QComboBox* box)
{
    return box->currentIndex() < 0 ? 0 : box->currentData().toLongLong();
}

} // namespace lumiro::banking::ui

namespace lumiro::banking::ui {

void clearOnBackspace(QComboBox* box)
{
    new BackspaceClears(box);
}

QLineEdit* digitsBox(QWidget* parent, const QString& name, int maxLength)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    return box;
}

} // namespace lumiro::banking::ui
