#pragma once

#include "receivables/DocumentPrinting.h"

#include "core/Session.h"
#include "core/report/CashDrawer.h"

#include <QString>

#include <vector>

class QWidget;

namespace lumiro::receivables::ui {

// One printing of this subsystem's documents: the jobs in order, the
// message typed for every copy, the printer, and for notices printed
// grouped the condominium they belong to.
struct Impressao {
    std::vector<Trabalho> trabalhos;
    QString mensagem;
    PrinterChoice impressora;
    QString condominio;
};

// The printer receipts and credit notes go to: the settings row's
// `Impressora` when the system has a printer of that name, else the printer
// chosen with "Ficheiros > Impressora" (the system's default until one is
// chosen; a file when printing to a file).
PrinterChoice impressoraDeRecibos(Session& session, const lumiro::report::CashDrawer& gaveta);

// Prints the jobs one after the other, straight to the printer (no dialog,
// no preview): each copy built by its report (14 a notice, or every notice
// of a grouped copy, one document per payer as the notice printing groups
// them; 95 a receipt; 44 a credit) with the message and its copy's name. A
// copy that asks for it first opens the cash drawer, as the settings row
// says. A document that cannot be read or printed is reported and ends the
// printing (false); the copies printed stay printed.
bool imprime(QWidget* caller, Session& session, const Impressao& impressao, const lumiro::report::CashDrawer& gaveta);

} // namespace lumiro::receivables::ui
