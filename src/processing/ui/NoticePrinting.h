#pragma once

#include "core/Session.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

class QPrinter;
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
    // The printer set up by the caller; null for the settings row's printer
    // (the system's default when the settings name none).
    QPrinter* printer = nullptr;
    // Told after each print job (one copy of one document).
    std::function<void()> afterJob;
};

enum class PrintEnd { Done, Cancelled, Failed };

// ImprimirAvisos: report 14 for the notices of the month of each
// condominium, or of one processing (noticeDocuments,
// noticeDocumentsOfProcessing: one document per notice, or per payer with
// the settings' AgruparAviso), each document in the settings' NViasAvisos
// named copies, each copy a print job of its own, straight to the printer
// (no dialog, no preview). An application-modal progress bar counts the
// jobs; cancelling it stops before the next document (Cancelled, said in
// text 12601). A job that cannot be printed, or a failure reading the
// notices, is reported and ends the printing (Failed). The run's data is
// committed before and stays whatever the end.
PrintEnd imprimirAvisos(QWidget* caller, Session& session, const NoticePrinting& printing);

} // namespace lumiro::processing::ui
