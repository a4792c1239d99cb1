#pragma once

class QPainter;
class QPrinter;

namespace lumiro::ui::report {

class PagedReport;

// A laid-out report on a printer. Printing brings in the toolkit's printer
// support, and with it the widgets, which the page layout does without.

// Prints the pages (the printer's page range when it has one). Throws
// lumiro::report::ReportError when the printer cannot be used.
void print(const PagedReport& report, QPrinter& printer);
// Sets `printer` up for the report's pages before its painter begins, the
// job (and a PDF file's title) named by the report's title unless the
// printing named it already; a PDF file it prints to is made owner-only
// first. Throws
// lumiro::report::ReportError when that file cannot be made so.
void preparePrinter(const PagedReport& report, QPrinter& printer);
// Paints every page with `painter`, already begun on `printer`, after pages
// painted there before when `afterOtherPages` (one job holding several
// reports).
void printOn(const PagedReport& report, QPrinter& printer, QPainter& painter, bool afterOtherPages);

} // namespace lumiro::ui::report
