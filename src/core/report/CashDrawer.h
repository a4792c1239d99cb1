#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace lumiro {
struct InstallSettings;
class SetupRow;
}

namespace lumiro::report {

// Opens the cash drawer wired to the receipt printer: the drawer-kick bytes
// are sent raw to the printer's queue. The printers known to the system and
// the sending are given from outside, so that tests replace them.
class CashDrawer {
public:
    using PrinterList = std::function<QStringList()>;
    using RawSender = std::function<bool(const QString& queue, const QByteArray& bytes)>;

    CashDrawer(PrinterList printers, RawSender sender);

    // `abrirGaveta`: when the option is on and a printer of the system is
    // named `printer` (blanks around it ignored), sends `kick` to it. Without
    // such a printer, with the option off or no bytes, nothing is sent and
    // nothing is reported. Returns true when the bytes were sent.
    bool abrirGaveta(const QString& printer, bool enabled, const QByteArray& kick) const;
    // The same, with the settings row's printer and option and the
    // installation's kick bytes.
    bool abrirGaveta(const SetupRow& setup, const InstallSettings& install) const;

    // The printer of the system named `printer`, blanks around the name
    // ignored; empty when the system has none of that name.
    QString impressoraInstalada(const QString& printer) const;

    // Sends through the print spooler's command ("lp -d <queue> -o raw").
    static RawSender spoolerSender();

private:
    PrinterList printers_;
    RawSender sender_;
};

} // namespace lumiro::report
