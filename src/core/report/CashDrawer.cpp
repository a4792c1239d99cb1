/*
 * Opens the drawer by sending the kick bytes to a named printer, but only when the option is on,
 * there are bytes, and the printer list contains that name. The list and the sender come from the
 * constructor; spoolerSender supplies a sender that pipes the bytes to lp.
 */
#include "CashDrawer.h"

#include "core/InstallSettings.h"
#include "core/SetupRow.h"

#include <QProcess>

namespace lumiro::report {

CashDrawer::CashDrawer(PrinterList printers, RawSender sender)
    : printers_(std::move(printers)), sender_(std::move(sender))
{
}

QString CashDrawer::impressoraInstalada(const QString& printer) const
{
    const QString name = printer.trimmed();
    // Exact, case-sensitive match after trimming; with no list function, no printer is found.
    if (name.isEmpty() || !printers_ || !printers_().contains(name))
        return QString();
    return name;
}

bool CashDrawer::abrirGaveta(const QString& printer, bool enabled, const QByteArray& kick) const
{
    // Cheap checks come first, so the printer list is asked for only when something would be sent.
    if (!enabled || kick.isEmpty() || !sender_)
        return false;
    const QString name = impressoraInstalada(printer);
    if (name.isEmpty())
        return false;
    return sender_(name, kick);
}

bool CashDrawer::abrirGaveta(const SetupRow& setup, const InstallSettings& install) const
{
    return abrirGaveta(setup.impressora(), setup.abrirGaveta(), install.drawerKick);
}

CashDrawer::RawSender CashDrawer::spoolerSender()
{
    return [](const QString& queue, const QByteArray& bytes) {
        QProcess lp;
        // An argument list, never a shell line: the queue name is passed as is.
        lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), queue, QStringLiteral("-o"), QStringLiteral("raw")});
        if (!lp.waitForStarted(5000))
            return false;
        lp.write(bytes);
        lp.closeWriteChannel();
        // After ten seconds the process is killed and briefly awaited, and the send counts as
        // failed.
        if (!lp.waitForFinished(10000)) {
            lp.kill();
            lp.waitForFinished(1000);
            return false;
        }
        return lp.exitStatus() == QProcess::NormalExit && lp.exitCode() == 0;
    };
}

} // namespace lumiro::report
