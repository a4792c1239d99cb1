/*
 * A modal preview that owns a PagedReport and shows one page at a time as an image inside a scroll
 * area. Two pieces of state are shared: the current page index page_ (0-based) and the scale
 * scale_ (pixels per point). Zoom, navigation, search and resize handling change them and then
 * call showPage, which redraws and keeps the page spin box and status text in step. Printing uses
 * a QPrinter created on first use from the user's printer choice, and falls back to the print
 * dialog when that choice was refused. Export writes PDF, text or CSV files.
 */
#include "ReportViewer.h"

#include "core/PrivateFiles.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/report/ReportError.h"
#include "core/ui/MessageBox.h"
#include "core/ui/report/Relatorios.h"
#include "core/ui/report/ReportPresenter.h"
#include "core/ui/report/ReportPrinter.h"

#include <algorithm>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumiro::ui::report {

using lumiro::report::ReportError;

namespace {

// Narrowest preview: 9,300 twips at 15 twips a pixel.
constexpr int kMinimumWidth = 620;

// 1 is the page's width, 2 the whole page, other values percentages.
constexpr int kZoomItems[] = {1, 2, 400, 300, 200, 150, 100, 75, 50, 25};

// Returns the first visible QMainWindow among the top-level widgets, otherwise the caller's own
// window, or null when there is no caller.
QWidget* mainWindowOf(QWidget* caller)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    return caller ? caller->window() : nullptr;
}

} // namespace

// buildUi runs here, so every widget pointer is set before anything else uses it. It dereferences
// report_, so the report passed in cannot be null.
ReportViewer::ReportViewer(std::unique_ptr<PagedReport> report, int languageOffset, QWidget* parent,
                           PrinterChoice printer)
    : QDialog(parent), report_(std::move(report)), printerChoice_(std::move(printer)), languageOffset_(languageOffset)
{
    setObjectName(QStringLiteral("ReportViewer"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    buildUi();
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::buildUi()
{
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("tbPrincipal"));
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(4, 2, 4, 2);

    zoom_ = new QComboBox(top);
    zoom_->setObjectName(QStringLiteral("cbZoom"));
    // Each item's data is its kZoomItems value, which updateZoom and resizeEvent read back. 1 and
    // 2 get the fit-width and whole-page texts, and the rest read like "150 %".
    for (const int z : kZoomItems)
        zoom_->addItem(z == 1   ? texto(txt::LarguraDaPagina, languageOffset_)
                       : z == 2 ? texto(txt::TodaAPagina, languageOffset_)
                                : QStringLiteral("%1 %").arg(z),
                       z);
    // activated fires only on a user's choice. Calls to setCurrentIndex (in prepare and
    // setZoomIndex) therefore call updateZoom themselves.
    connect(zoom_, &QComboBox::activated, this, [this](int) { updateZoom(); });

    navigation_ = new QToolBar(top);
    navigation_->setObjectName(QStringLiteral("tbNavegacao"));
    auto addNav = [this](const char* key, const QString& tip, QStyle::StandardPixmap icon,
                         void (ReportViewer::*slot)()) {
        QAction* a = navigation_->addAction(style()->standardIcon(icon), QString());
        a->setObjectName(QString::fromLatin1(key));
        a->setToolTip(tip);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    addNav("Primeiro", texto(txt::PrimeiroRegisto, languageOffset_), QStyle::SP_MediaSkipBackward,
           &ReportViewer::firstPage);
    addNav("Anterior", texto(txt::RegistoAnterior, languageOffset_), QStyle::SP_MediaSeekBackward, &ReportViewer::previousPage);
    pageBox_ = new QSpinBox(navigation_);
    pageBox_->setObjectName(QStringLiteral("txtPagina"));
    // The range is at least 1, so a report without pages still leaves the spin box with a valid
    // range.
    pageBox_->setRange(1, std::max(1, report_->pageCount()));
    // Without keyboard tracking, a typed page number takes effect on Enter or loss of focus, not
    // at each digit.
    pageBox_->setKeyboardTracking(false);
    navigation_->addWidget(pageBox_);
    // The spin box value is 1-based, and goToPage clamps it to the report's pages.
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int v) { goToPage(v); });
    addNav("Proximo", texto(txt::RegistoSeguinte, languageOffset_), QStyle::SP_MediaSeekForward, &ReportViewer::nextPage);
    addNav("Ultimo", texto(txt::UltimoRegisto_12885, languageOffset_), QStyle::SP_MediaSkipForward, &ReportViewer::lastPage);

    searchBar_ = new QToolBar(top);
    searchBar_->setObjectName(QStringLiteral("tbPesquisa"));
    searchText_ = new QLineEdit(searchBar_);
    searchText_->setObjectName(QStringLiteral("txtPesquisa"));
    // The filter stops the line edit from taking the dialog's Ctrl shortcuts (see eventFilter).
    searchText_->installEventFilter(this);
    searchText_->setFixedWidth(90);
    searchBar_->addWidget(searchText_);
    searchAction_ = searchBar_->addAction(texto(txt::Pesquisar, languageOffset_));
    searchAction_->setObjectName(QStringLiteral("Pesquisa"));
    searchAction_->setEnabled(false);
    // This can be null when the toolbar gives no button for the action; handleShortcut then calls
    // search directly.
    searchButton_ = qobject_cast<QToolButton*>(searchBar_->widgetForAction(searchAction_));
    connect(searchAction_, &QAction::triggered, this, &ReportViewer::search);
    connect(searchText_, &QLineEdit::textChanged, this,
            [this](const QString& t) { searchAction_->setEnabled(!t.trimmed().isEmpty()); });
    connect(searchText_, &QLineEdit::returnPressed, this, [this] {
        if (searchAction_->isEnabled())
            search();
    });

    printBar_ = new QToolBar(top);
    printBar_->setObjectName(QStringLiteral("tbImprimir"));
    exportButton_ = new QToolButton(printBar_);
    exportButton_->setObjectName(QStringLiteral("Exportar"));
    exportButton_->setText(texto(txt::Exportar_14401, languageOffset_));
    printBar_->addWidget(exportButton_);
    connect(exportButton_, &QToolButton::clicked, this, &ReportViewer::exportReport);
    printButton_ = new QToolButton(printBar_);
    printButton_->setObjectName(QStringLiteral("Imprimir"));
    printButton_->setText(QStringLiteral("Im&primir "));
    // In this mode a click on the button prints at once through printDirect, and its arrow opens
    // the menu with page setup and the print dialog.
    printButton_->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(printButton_);
    QAction* configure = menu->addAction(texto(txt::Configurar, languageOffset_));
    configure->setObjectName(QStringLiteral("Configurar"));
    connect(configure, &QAction::triggered, this, &ReportViewer::configurePrinter);
    QAction* withDialog = menu->addAction(texto(txt::Imprimir, languageOffset_));
    withDialog->setObjectName(QStringLiteral("ImprimirDialogo"));
    connect(withDialog, &QAction::triggered, this, &ReportViewer::printWithDialog);
    printButton_->setMenu(menu);
    printBar_->addWidget(printButton_);
    connect(printButton_, &QToolButton::clicked, this, &ReportViewer::printDirect);

    // The toolbars keep their buttons at the narrowest window width.
    for (QToolBar* bar : {navigation_, searchBar_, printBar_}) {
        bar->setIconSize(QSize(16, 16));
        // The minimum width comes from each bar's size hint once its buttons and widgets are in.
        bar->setMinimumWidth(bar->sizeHint().width());
    }
    topLayout->addWidget(zoom_);
    topLayout->addStretch(1);
    topLayout->addWidget(navigation_);
    topLayout->addStretch(1);
    topLayout->addWidget(searchBar_);
    topLayout->addStretch(1);
    topLayout->addWidget(printBar_);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("Viewer"));
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    pageView_ = new QLabel;
    pageView_->setObjectName(QStringLiteral("Pagina"));
    scroll_->setWidget(pageView_);

    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("sbInfo"));
    statusBar->setSizeGripEnabled(true);
    statusBar->addWidget(new QLabel(statusBar), 1);
    status_ = new QLabel(statusBar);
    status_->setObjectName(QStringLiteral("PaginaTexto"));
    statusBar->addWidget(status_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(scroll_, 1);
    layout->addWidget(statusBar);

    // The window sees its keys before its controls (also in the search box).
    for (int key : {Qt::Key_P, Qt::Key_Q, Qt::Key_X, Qt::Key_S}) {
        // Ctrl+P, Ctrl+Q, Ctrl+X and Ctrl+S go to handleShortcut, which clicks the matching button
        // or closes the dialog.
        auto* sc = new QShortcut(QKeySequence(int(Qt::CTRL) | key), this);
        connect(sc, &QShortcut::activated, this, [this, key] { handleShortcut(key); });
    }

    // A report of a single page gets no navigation bar.
    navigation_->setVisible(report_->pageCount() > 1);
    resize(900, 700);
    // The first page is shown at the starting scale 1.0, before prepare or showEvent set the real
    // zoom.
    showPage();
}

bool ReportViewer::eventFilter(QObject* watched, QEvent* event)
{
    // A widget that accepts ShortcutOverride receives the key itself, so the shortcut does not
    // fire. Filtering the event out keeps Ctrl+X (cut) and the other keys for the dialog's
    // QShortcuts.
    if (watched == searchText_ && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::ControlModifier
            && (key->key() == Qt::Key_P || key->key() == Qt::Key_Q || key->key() == Qt::Key_X || key->key() == Qt::Key_S))
            return true; // left to the window's own keys
    }
    return QDialog::eventFilter(watched, event);
}

// Returns whether the key was handled. animateClick shows the press and emits clicked, so a
// shortcut runs the same slot as its button. Ctrl+Q does nothing while searching is disabled.
bool ReportViewer::handleShortcut(int key)
{
    switch (key) {
    case Qt::Key_P:
        printButton_->animateClick();
        return true;
    case Qt::Key_Q:
        if (!searchAction_->isEnabled())
            return false;
        if (searchButton_)
            searchButton_->animateClick();
        else
            search();
        return true;
    case Qt::Key_X:
        exportButton_->animateClick();
        return true;
    case Qt::Key_S:
        reject();
        return true;
    default:
        return false;
    }
}

// The wait cursor covers the sizing and the first render. By default the window is 620 by 700. For
// the caller named frmProblemasRecibos, the height is at least the size hint. Otherwise the window
// takes 90% of the main window, never narrower than 620: a 1200 by 800 main window gives 1080 by
// 720, and one 600 wide gives a width of 620.
void ReportViewer::prepare(const QString& caption, QWidget* caller)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QWidget* main = mainWindowOf(caller);
    int width = kMinimumWidth;
    int height = 700;
    if (caller && caller->objectName() == QLatin1String("frmProblemasRecibos")) {
        height = sizeHint().height() > 0 ? std::max(height, sizeHint().height()) : height;
    } else if (main) {
        height = int(main->height() * 0.9);
        width = std::max(kMinimumWidth, int(main->width() * 0.9));
    }
    resize(width, height);
    setWindowTitle(caption);
    // Index 0 is fit-to-width, and the view returns to the first page.
    zoom_->setCurrentIndex(0);
    page_ = 0;
    updateZoom();
    QApplication::restoreOverrideCursor();
}

void ReportViewer::setup(const QString& caption, QWidget* caller)
{
    prepare(caption, caller);
    exec();
}

// The zoom is worked out again once the dialog is shown, when the viewport has its final size.
void ReportViewer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    zoom_->setFocus();
    updateZoom();
}

// Only fit-width (1) and whole-page (2) depend on the window size; percentage zooms keep their
// scale.
void ReportViewer::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int data = zoom_->currentData().toInt();
    if (data == 1 || data == 2)
        updateZoom();
}

QString ReportViewer::pageText() const
{
    // page_ is 0-based, so the first page reads as 1.
    return texto(txt::Pagina1De2, languageOffset_).arg(page_ + 1).arg(report_->pageCount());
}

// scale_ is in pixels per point. For fit-width: a 900 px viewport, a 17 px scroll bar and a
// 595-point page give (900 − 8 − 17) / 595 ≈ 1.47. Whole page takes the smaller of the width and
// height ratios. A percentage multiplies by logical DPI over 72, so 100% at 96 dpi gives about
// 1.33. The 0.05 floor keeps small windows from producing zero or negative scales.
void ReportViewer::updateZoom()
{
    const QSizeF page = report_->pageSize();
    const int data = zoom_->currentData().toInt();
    const QSize area = scroll_->viewport()->size();
    const double room = 8;
    if (data == 1) {
        const int bar = scroll_->verticalScrollBar()->sizeHint().width();
        // The vertical scroll bar's width is kept free so the fitted page does not overflow
        // sideways when that bar appears.
        scale_ = std::max(0.05, (area.width() - room - bar) / page.width());
    } else if (data == 2) {
        scale_ = std::max(0.05, std::min((area.width() - room) / page.width(), (area.height() - room) / page.height()));
    } else {
        scale_ = data / 100.0 * logicalDpiX() / 72.0;
    }
    showPage();
}

void ReportViewer::setZoomIndex(int index)
{
    zoom_->setCurrentIndex(index);
    updateZoom();
}

void ReportViewer::showPage()
{
    // A search match is highlighted only when it lies on the page being shown.
    const TextMatch* mark = match_.valid() && match_.page == page_ ? &match_ : nullptr;
    const QImage image = report_->pageImage(page_, scale_, mark);
    pageView_->setPixmap(QPixmap::fromImage(image));
    pageView_->resize(image.size());
    status_->setText(pageText());
    // The blocker stops setValue from re-entering goToPage through valueChanged.
    const QSignalBlocker block(pageBox_);
    pageBox_->setValue(page_ + 1);
    // Scrolls so the match sits about a third of the way down. For example, top 600 at scale 1.5
    // is 900 px; with a 600 px viewport the bar moves to 900 − 200 = 700.
    if (mark)
        scroll_->verticalScrollBar()->setValue(std::max(0, int(match_.top * scale_) - scroll_->viewport()->height() / 3));
}

void ReportViewer::goToPage(int page)
{
    // Page 0 or less goes to the first page, and anything past the count goes to the last.
    const int target = std::clamp(page - 1, 0, report_->pageCount() - 1);
    // The scroll position resets only on a real page change, so asking for the current page keeps
    // the view where it is.
    if (target != page_) {
        page_ = target;
        scroll_->verticalScrollBar()->setValue(0);
    }
    showPage();
}

void ReportViewer::firstPage()
{
    goToPage(1);
}

void ReportViewer::previousPage()
{
    // page_ is 0-based, so passing it as a 1-based number means the previous page. On the first
    // page it clamps back to page 1, and nextPage uses page_ + 2 in the same way.
    goToPage(page_);
}

void ReportViewer::nextPage()
{
    goToPage(page_ + 2);
}

void ReportViewer::lastPage()
{
    goToPage(report_->pageCount());
}

void ReportViewer::search()
{
    const QString text = searchText_->text().trimmed();
    if (text.isEmpty())
        return;
    // New text (compared without case) starts over from the beginning, while the same text
    // continues after the last match.
    if (text.compare(matchText_, Qt::CaseInsensitive) != 0)
        match_ = TextMatch();
    matchText_ = text;
    TextMatch next = report_->find(text, match_);
    // After the last match the search wraps to the first one once. If the text is found nowhere,
    // the page and match stay unchanged.
    if (!next.valid() && match_.valid())
        next = report_->find(text); // past the last one: from the start again
    if (!next.valid())
        return;
    match_ = next;
    page_ = next.page;
    showPage();
}

QPrinter& ReportViewer::printer()
{
    if (!printer_) {
        // Created at high resolution on first use. usePrinterChoice yields the reason the chosen
        // printer is refused, or nothing, which leaves printerRefusal_ empty.
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printerRefusal_ = usePrinterChoice(*printer_, printerChoice_, languageOffset_).value_or(QString());
        printer_->setCopyCount(copies_);
    }
    return *printer_;
}

void ReportViewer::setCopies(int copies)
{
    // Copies are at least 1, and a printer that already exists gets the new count too.
    copies_ = std::max(1, copies);
    if (printer_)
        printer_->setCopyCount(copies_);
}

void ReportViewer::printDirect()
{
    QPrinter& target = printer();
    // The printer chosen cannot be used: the print dialog instead; what is
    // chosen there serves the preview's later prints too.
    if (!printerRefusal_.isEmpty()) {
        // A cancelled dialog ends the print. Otherwise the printer chosen there is kept, and
        // clearing the refusal lets later prints go to it directly.
        if (!offerPrintDialog(this, target, printerRefusal_, printedFileName_, languageOffset_))
            return;
        printerRefusal_.clear();
    }
    try {
        print(*report_, target);
    } catch (const ReportError&) {
        // The message names the PDF file or the printer, substituted for its "<impressora>"
        // placeholder.
        const QString where =
            target.outputFormat() == QPrinter::PdfFormat ? target.outputFileName() : target.printerName();
        mostraErroRelatorio(this,
                            ReportError(texto(txt::NaoFoiPossivelImprimirEmImpressora, languageOffset_)
                                            .replace(QStringLiteral("<impressora>"), where)),
                            languageOffset_);
    }
}

void ReportViewer::printWithDialog()
{
    // The dialog edits the shared printer, so the page range, printer and copies it sets are what
    // print reads.
    QPrintDialog dialog(&printer(), this);
    dialog.setMinMax(1, report_->pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // A cancelled dialog produces a warning, and nothing is printed.
    if (!runPrintDialog(dialog, languageOffset_)) {
        mostraMensagem(this, texto(txt::ImpressaoCanceladaPeloUtilizador, languageOffset_), MessageKind::Warning,
                       languageOffset_);
        return;
    }
    // The printer the dialog chose, whatever was chosen before.
    printerRefusal_.clear();
    printDirect();
}

void ReportViewer::configurePrinter()
{
    QPageSetupDialog dialog(&printer(), this);
    dialog.exec();
}

void ReportViewer::exportReport()
{
    const QString text = texto(txt::TextoTxt, languageOffset_);
    const QString csv = QStringLiteral("CSV (*.csv)");
    QStringList filters{QStringLiteral("PDF (*.pdf)"), text};
    // CSV is offered only for reports that are tables.
    if (report_->isTable())
        filters << csv;
    QFileDialog dialog(this, texto(txt::Exportar_10977, languageOffset_));
    dialog.setObjectName(QStringLiteral("DialogoExportar"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilters(filters);
    // The proposed file name is the window title, or the document's name when the window has no
    // title.
    dialog.selectFile(windowTitle().isEmpty() ? report_->document().name() : windowTitle());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        mostraMensagem(this, texto(txt::ImpressaoCanceladaPeloUtilizador, languageOffset_), MessageKind::Warning,
                       languageOffset_);
        return;
    }
    const QString filter = dialog.selectedNameFilter();
    // The format follows the chosen filter; any filter other than CSV or text means PDF.
    const QString format = filter == csv    ? QStringLiteral("csv")
                         : filter == text ? QStringLiteral("txt")
                                          : QStringLiteral("pdf");
    QString path = dialog.selectedFiles().constFirst();
    // The extension is added unless it is already there, ignoring case: "Resumo" with PDF becomes
    // "Resumo.pdf", while "Resumo.PDF" stays as is.
    if (!path.endsWith(QLatin1Char('.') + format, Qt::CaseInsensitive))
        path += QLatin1Char('.') + format;
    try {
        exportTo(path, format);
    } catch (const ReportError& e) {
        mostraMensagem(this, e.message(), MessageKind::Error, languageOffset_);
    }
}

// A PDF is written by the report itself. CSV is refused for reports that are not tables, even when
// called directly, and text is written as UTF-8.
void ReportViewer::exportTo(const QString& path, const QString& format) const
{
    if (format == QLatin1String("pdf")) {
        report_->writePdf(path);
        return;
    }
    QByteArray bytes;
    if (format == QLatin1String("csv")) {
        if (!report_->isTable())
            throw ReportError(texto(txt::EsteRelatorioNaoEUmaTabela, languageOffset_));
        bytes = report_->csv();
    } else {
        bytes = report_->plainText().toUtf8();
    }
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so any failure
    // leaves an existing file as it was. makeOwnerOnly runs before any bytes are written.
    if (!file.open(QIODevice::WriteOnly) || !files::makeOwnerOnly(file) || file.write(bytes) != bytes.size()
        || !file.commit())
        throw ReportError(texto(txt::NaoFoiPossivelEscreverOFicheiro, languageOffset_).arg(path, file.errorString()));
}

} // namespace lumiro::ui::report
