// A Qt plugin that tests load into the program itself (QT_PLUGIN_PATH and
// QT_QPA_GENERIC_PLUGINS=lumiroautoanswer): it answers every modal window as
// soon as it shows, the first button of a message box or a dialog's
// rejection, and prints what it answered on standard error. A test can so
// start the real program and see how it ends.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {

class AutoAnswer : public QObject {
public:
    AutoAnswer()
    {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, &AutoAnswer::answer);
        timer_.start();
    }

private:
    void answer()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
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

    QTimer timer_;
};

} // namespace

class AutoAnswerPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "autoanswer.json")
public:
    QObject* create(const QString& name, const QString&) override
    {
        return name.compare(QLatin1String("lumiroautoanswer"), Qt::CaseInsensitive) == 0 ? new AutoAnswer : nullptr;
    }
};

#include "AutoAnswer.moc"
