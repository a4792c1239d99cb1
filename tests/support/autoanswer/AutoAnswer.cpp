// A Qt plugin that tests load into the program itself (QT_PLUGIN_PATH and
// QT_QPA_GENERIC_PLUGINS=lumiroautoanswer): it answers every modal window as
// it shows, the first button of a message box or a dialog's rejection, and
// prints what it answered on standard error. A test can so start the real
// program and see how it ends. With "lumiroautoanswer:watch" it only prints
// the modal windows shown ("shown: <class>") and answers none: a test can so
// wait for the program to reach a window.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QPointer>

#include <cstdio>

namespace {

class AutoAnswer : public QObject {
public:
    explicit AutoAnswer(bool watchOnly) : watchOnly_(watchOnly) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || !w->isModal())
            return false;
        if (watchOnly_) {
            std::fprintf(stderr, "shown: %s\n", w->metaObject()->className());
            std::fflush(stderr);
            return false;
        }
        // Answered from the window's own event loop, once it runs.
        QPointer<QWidget> shown(w);
        QMetaObject::invokeMethod(this, [shown] {
            if (shown && shown->isVisible())
                answer(shown);
        }, Qt::QueuedConnection);
        return false;
    }

private:
    static void answer(QWidget* w)
    {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            std::fprintf(stderr, "message: %s\n", qPrintable(box->text()));
            const QList<QAbstractButton*> buttons = box->buttons();
            if (!buttons.isEmpty())
                buttons.first()->click();
            else
                box->reject();
        } else if (auto* dialog = qobject_cast<QDialog*>(w)) {
            std::fprintf(stderr, "dialog: %s\n", dialog->metaObject()->className());
            dialog->reject();
        }
    }

    bool watchOnly_ = false;
};

} // namespace

class AutoAnswerPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "autoanswer.json")
public:
    QObject* create(const QString& name, const QString& spec) override
    {
        if (name.compare(QLatin1String("lumiroautoanswer"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return new AutoAnswer(spec.compare(QLatin1String("watch"), Qt::CaseInsensitive) == 0);
    }
};

#include "AutoAnswer.moc"
