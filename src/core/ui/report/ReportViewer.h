#pragma once

#include "core/Session.h"
#include "core/gui/report/PagedReport.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QToolBar;
class QToolButton;

namespace lumiro::ui::report {

// The preview window of every report: the pages at a chosen zoom, page
// navigation with "Página x de y", text search, printing (at once, or with
// the print dialog) and export (PDF, text, and CSV for tables).
class ReportViewer : public QDialog {
    Q_OBJECT
public:
    // `printer`: the printer the user chose, which the print commands start
    // from (the system's default when none was chosen).
    ReportViewer(std::unique_ptr<PagedReport> report, int languageOffset = 0, QWidget* parent = nullptr,
                 PrinterChoice printer = {});
    ~ReportViewer() override;

    // Sizes the window to the caller's main window, sets the caption and
    // shows the report modally; returns when the user closes it.
    void setup(const QString& caption, QWidget* caller);
    // The same sizing and first page, without waiting (tests, embedding).
    void prepare(const QString& caption, QWidget* caller);

    const PagedReport& report() const { return *report_; }
    int currentPage() const { return page_; }          // 0-based
    QString pageText() const;                           // "Página x de y"
    double zoomFactor() const { return scale_; }        // pixels per point
    const TextMatch& lastMatch() const { return match_; }

    // Commands of the toolbars.
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void goToPage(int page);                            // 1-based
    void setZoomIndex(int index);
    void search();
    void printDirect();
    void printWithDialog();
    void configurePrinter();
    void exportReport();
    // Writes the report to `path` as "pdf", "txt" or "csv". Throws
    // lumiro::report::ReportError.
    void exportTo(const QString& path, const QString& format) const;

    // The printer used by the print commands: the one the user chose
    // (Ficheiros > Impressora), until the print dialog chooses another.
    QPrinter& printer();
    // How many copies the print commands make (the print dialog may change it).
    void setCopies(int copies);
    // The file a print without a printer proposes (printedFileName).
    void setPrintedFileName(const QString& fileName) { printedFileName_ = fileName; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void showPage();
    void updateZoom();
    bool handleShortcut(int key);

    std::unique_ptr<PagedReport> report_;
    std::unique_ptr<QPrinter> printer_;
    PrinterChoice printerChoice_;
    int copies_ = 1;
    QString printerRefusal_;   // why the chosen printer cannot be used
    QString printedFileName_;
    int languageOffset_;
    int page_ = 0;
    double scale_ = 1.0;
    TextMatch match_;
    QString matchText_;

    QComboBox* zoom_ = nullptr;
    QToolBar* navigation_ = nullptr;
    QToolBar* searchBar_ = nullptr;
    QToolBar* printBar_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLineEdit* searchText_ = nullptr;
    QAction* searchAction_ = nullptr;
    QToolButton* searchButton_ = nullptr;
    QToolButton* printButton_ = nullptr;
    QToolButton* exportButton_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* pageView_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace lumiro::ui::report
