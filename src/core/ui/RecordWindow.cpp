#include "RecordWindow.h"

#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Toolbars.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>

namespace lumiro::ui {

namespace {

// Brings a tab forward when the watched widget gets the focus.
class TabOnFocus : public QObject {
public:
    TabOnFocus(QObject* parent, QTabWidget* tabs, int index)
        : QObject(parent)
        , tabs_(tabs)
        , index_(index)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && tabs_)
            tabs_->setCurrentIndex(index_);
        return QObject::eventFilter(watched, event);
    }

private:
    QTabWidget* tabs_;
    int index_;
};

} // namespace

bool confirms(QWidget* parent, Session& session, records::Confirmation action, int questionText)
{
    if (!records::asksConfirmation(SetupRow::read(session.db()), action))
        return true;
    const int question = questionText != 0 ? questionText : records::confirmationQuestion(action);
    return pergunta(parent, session.text(question), session.languageOffset,
                    action == records::Confirmation::Delete);
}

RecordWindow::RecordWindow(Session& session, records::Mode mode, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , session_(session)
    , mode_(mode)
{
    navigation_ = new QToolBar(this);
    navigation_->setObjectName(QStringLiteral("Navegacao"));
    const struct {
        const char* name;
        QString tip;
        QStyle::StandardPixmap icon;
        void (RecordWindow::*slot)();
    } moves[] = {
        {"Primeiro", session.text(txt::PrimeiroRegisto), QStyle::SP_MediaSkipBackward, &RecordWindow::browseFirst},
        {"Anterior", QStringLiteral("Registo anterior"), QStyle::SP_MediaSeekBackward, &RecordWindow::browsePrevious},
        {"Seguinte", QStringLiteral("Registo seguinte"), QStyle::SP_MediaSeekForward, &RecordWindow::browseNext},
        {"Ultimo", QStringLiteral("Ultimo  registo"), QStyle::SP_MediaSkipForward, &RecordWindow::browseLast},
    };
    for (const auto& m : moves) {
        QAction* a = navigation_->addAction(style()->standardIcon(m.icon), QString());
        a->setObjectName(QString::fromLatin1(m.name));
        a->setToolTip(m.tip);
        connect(a, &QAction::triggered, this, m.slot);
    }
    maintenance_ = new QToolBar(this);
    maintenance_->setObjectName(QStringLiteral("Manutencao"));
}

QAction* RecordWindow::command(int index) const
{
    return index >= 0 && index < int(commands_.size()) ? commands_[std::size_t(index)] : nullptr;
}

void RecordWindow::addCommands(const QStringList& captions, const QStringList& objectNames)
{
    commands_ = lumiro::ui::addCommands(maintenance_, captions, objectNames);
}

void RecordWindow::browse(records::Browser::Move (records::Browser::*move)())
{
    beforeBrowsing();
    clearForm();
    const records::Browser::Move m = (browser_.*move)();
    if (m.key && !showKey(*m.key))
        clearForm();
    if (m.warningText != 0) {
        const QString suffix = m.warningText == txt::PrimeiroRegisto ? firstRowSuffix_ : QString();
        mostraMensagem(this, session_.text(m.warningText) + suffix, MessageKind::Warning, session_.languageOffset);
    }
}

void RecordWindow::browseFirst() { browse(&records::Browser::first); }
void RecordWindow::browsePrevious() { browse(&records::Browser::previous); }
void RecordWindow::browseNext() { browse(&records::Browser::next); }
void RecordWindow::browseLast() { browse(&records::Browser::last); }

void RecordWindow::bringsTabForward(QWidget* w, QTabWidget* tabs, int index)
{
    w->installEventFilter(new TabOnFocus(w, tabs, index));
}

void RecordWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget* f = QApplication::focusWidget();
        if (!qobject_cast<QPlainTextEdit*>(f) && !qobject_cast<QTextEdit*>(f)) {
            focusNextChild();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void RecordWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

bool RecordWindow::cancelEdit(int questionText)
{
    if (!confirms(this, session_, records::Confirmation::Cancel, questionText))
        return false;
    clearForm();
    if (mode_ == records::Mode::Alter)
        if (const auto key = browser().current())
            showKey(*key);
    return true;
}

} // namespace lumiro::ui
