#pragma once

#include "core/Session.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class QWidget;

namespace lumiro::processing::ui {

// What the printing of a run's notices is given.
struct NoticePrinting {
    QStringList condominios;  // the codes whose notices of the month are printed, in order
    int mes = 0;
    int ano = 0;
    // The notices of one processing instead of the condominiums' month.
    std::optional<std::int64_t> codProcessamento;
    QString mensagem;         // the message typed for every notice
};

enum class PrintEnd { Done, Cancelled, Failed };

// ImprimirAvisos: report 14 for the notices of the month of each
// condominium, or of one processing (noticeDocuments,
// noticeDocumentsOfProcessing: one document per notice, or per payer with
// the settings' AgruparAviso), each document in the settings' NViasAvisos
// named copies, straight to the printer the user chose (no dialog, no
// preview; the system's default printer when none was chosen): on a printer
// each copy is a print job of its own; printed to a file, every copy goes
// into the one PDF file. A printer the system does not have is named in a
// warning and nothing is printed (Failed). An application-modal progress bar
// counts the copies; cancelling it stops before the next document
// (Cancelled, said in text 12601), the copies printed so far kept. A copy
// that cannot be printed, or a failure reading the notices, is reported and
// ends the printing (Failed). The run's data is committed before and stays
// whatever the end.
PrintEnd imprimirAvisos(QWidget* caller, Session& session, const NoticePrinting& printing);

} // namespace lumiro::processing::ui
