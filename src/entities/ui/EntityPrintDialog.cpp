/*
 * A modal dialog that either prints an entity list or writes it to a CSV file, depending on the
 * request's mode. The constructor builds both panels, a print panel (selection or every row,
 * grouped by type or alphabetical) and a file panel (filter or every row), and shows only the one
 * for the mode. It also copies the list's filter and keys out of the EntityPrintRequest.
 * printOptions and fileFilter combine those copies with the radio buttons. imprime hands the print
 * options to the report preview. geraFicheiro proposes a path, asks through chooseFile, confirms
 * any replacement and writes through exportaEntidades, and both run with the dialog disabled.
 */
#include "EntityPrintDialog.h"

#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/GridCsvExport.h"
#include "core/ui/MessageBox.h"
#include "core/ui/report/Relatorios.h"
#include "entities/ui/EntityWindowParts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace lumiro::entities::ui {

namespace {

// Serves both as the dialog's object name and as the location under which runAction reports errors
// from printing and from writing the file.
const QString kLocation = QStringLiteral("frmPrintEntidade");

QRadioButton* option(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// The box is parented to `parent`, and adding each child to the box's layout reparents that child
// to the box, so callers may create the children on any widget.
QGroupBox* frame(QWidget* parent, const QString& title, std::initializer_list<QWidget*> children)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    for (QWidget* w : children)
        layout->addWidget(w);
    return box;
}

// The dialog stays off while it works and comes back on every path.
class Busy {
public:
    explicit Busy(QWidget* w) : w_(w) { w_->setEnabled(false); }
    ~Busy() { w_->setEnabled(true); }
    // Copying is deleted so that two guards can never re-enable the same widget for one piece of
    // work.
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    QWidget* w_;
};

} // namespace

// print_ is true for every mode other than "ficheiro", so an empty or unknown mode opens the print
// panel.
EntityPrintDialog::EntityPrintDialog(Session& session, EntityKind kind, const lumiro::ui::WindowRequest& request)
    : QDialog(request.parent)
    , session_(session)
    , kind_(kind)
    , print_(request.mode != QStringLiteral("ficheiro"))
{
    setObjectName(kLocation);
    // The request is read only here. filter_ and keys_ are from then on the only source for
    // printOptions and fileFilter, so later changes in the list do not reach an open dialog.
    const EntityPrintRequest a = request.argumentsAs<EntityPrintRequest>();
    filter_.field = a.field;
    filter_.condition = a.condition;
    filter_.value = a.value;
    keys_ = a.codes;

    // The list's own name in Portuguese; the register's title in another language.
    const QString kindName = session_.languageOffset == 0 ? a.kind : entityListTitle(kind_, session_.languageOffset);
    // The title is the "Imprimir" or "Gerar ficheiro de" text, a space and the lower-cased kind
    // name; for example, printing the Portuguese "Terceiros" list shows the print text followed by
    // "terceiros".
    setWindowTitle(session_.text(print_ ? txt::Imprimir : txt::GerarFicheiroDe) + QLatin1Char(' ') + kindName.toLower());

    // Printing: the selection and the grouping.
    auto* printFrame = new QWidget(this);
    printFrame->setObjectName(QStringLiteral("fraImprimir"));
    selection_ = option(printFrame, QStringLiteral("optFiltro0"), session_.text(txt::Seleccao));
    everyRow_ = option(printFrame, QStringLiteral("optFiltro1"), session_.text(txt::Todos_12102));
    byType_ = option(printFrame, QStringLiteral("optAgrupar0"), session_.text(txt::Tipo));
    alphabetical_ = option(printFrame, QStringLiteral("optAgrupar1"), session_.text(txt::OrdemAlfabetica));
    auto* printLayout = new QHBoxLayout(printFrame);
    printLayout->setContentsMargins(0, 0, 0, 0);
    printLayout->addWidget(frame(printFrame, session_.text(txt::Filtro), {selection_, everyRow_}));
    printLayout->addWidget(frame(printFrame, session_.text(txt::AgruparPor), {byType_, alphabetical_}));
    // The defaults are the list's selection and alphabetical order; the checks below can override
    // them.
    selection_->setChecked(true);
    alphabetical_->setChecked(true);
    // A field without a selection to print (the notes) leaves every row.
    if (a.noSelection) {
        // The selection is disabled as well as unchecked, so the user cannot pick it again and
        // printOptions always prints every row.
        selection_->setEnabled(false);
        everyRow_->setChecked(true);
    }
    // For a kind without types, alphabetical_ stays checked, so printOptions always reports
    // groupByType as false.
    if (!hasTypes(kind_))
        byType_->setEnabled(false);

    // The file: the list's filter or every row.
    fileFiltered_ = option(this, QStringLiteral("OptSel"), session_.text(txt::Filtro));
    fileEveryRow_ = option(this, QStringLiteral("OptTodos"), session_.text(txt::Todos_12102));
    QGroupBox* fileFrame = frame(this, session_.text(txt::Opcoes), {fileFiltered_, fileEveryRow_});
    fileFrame->setObjectName(QStringLiteral("fraFicheiroEntidades"));
    // The filtered file is the default, and fileEveryRow_ is never read directly: fileFilter only
    // asks whether fileFiltered_ is checked.
    fileFiltered_->setChecked(true);

    auto* imprimir = new QPushButton(session_.text(txt::Imprimir), this);
    imprimir->setObjectName(QStringLiteral("btnImprimir"));
    auto* gerar = new QPushButton(session_.text(txt::GerarFicheiro), this);
    gerar->setObjectName(QStringLiteral("btnGerarFicheiro"));
    auto* sair = new QPushButton(QStringLiteral("&") + session_.text(txt::Sair), this);
    sair->setObjectName(QStringLiteral("btnSair"));
    // Without autoDefault, no button becomes the dialog's default on focus, so Enter does not
    // press print, generate or exit.
    for (QPushButton* b : {imprimir, gerar, sair})
        b->setAutoDefault(false);
    // Only one panel and its button are visible; the hidden pair still exists, so both modes share
    // one layout.
    printFrame->setVisible(print_);
    imprimir->setVisible(print_);
    fileFrame->setVisible(!print_);
    gerar->setVisible(!print_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(imprimir);
    buttons->addWidget(gerar);
    buttons->addWidget(sair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printFrame);
    layout->addWidget(fileFrame);
    layout->addLayout(buttons);

    connect(imprimir, &QPushButton::clicked, this, &EntityPrintDialog::imprime);
    connect(gerar, &QPushButton::clicked, this, &EntityPrintDialog::geraFicheiro);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

EntityPrintOptions EntityPrintDialog::printOptions() const
{
    EntityPrintOptions options;
    // "Selecção" is read as it is chosen when printing.
    if (selection_->isChecked()) {
        options.selection = filter_;
        options.keys = keys_;
    }
    options.groupByType = byType_->isChecked();
    return options;
}

std::optional<EntityFilter> EntityPrintDialog::fileFilter() const
{
    // An empty optional means every row; otherwise the list's filter as it was when the dialog
    // opened.
    return fileFiltered_->isChecked() ? std::optional(filter_) : std::nullopt;
}

void EntityPrintDialog::imprime()
{
    // Busy is released only after showReport returns, so the dialog stays disabled for the whole
    // preview; runAction reports any failure under kLocation.
    Busy busy(this);
    lumiro::ui::runAction(this, session_, kLocation, [&] {
        lumiro::ui::report::showReport(this, session_, entityListReportNumber(kind_), printOptions(),
                                       lumiro::ui::report::ReportTitles::captioned(session_.text(txt::Entidades_10859)));
    });
}

QString EntityPrintDialog::chooseFile(const QString& proposed)
{
    // An injected chooser replaces the file dialog completely, including the proposed path; it
    // returns an empty string to cancel.
    if (chooser_)
        return chooser_(this, proposed);
    QFileDialog dialog(this, session_.text(txt::LocalizacaoDoFicheiroDeEntidades), proposed,
                       session_.text(txt::FicheirosCSVCsv));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Typing "Entidades" without an extension saves "Entidades.csv".
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    // The replacement is asked with the program's own question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) yields an empty string if the dialog returns no file, which callers treat as a
    // cancel.
    return dialog.selectedFiles().value(0);
}

void EntityPrintDialog::geraFicheiro()
{
    Busy busy(this);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // When the documents location is unknown or is not a directory, the proposed file goes in the
    // home folder instead.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString path = chooseFile(QDir(folder).filePath(QStringLiteral("Entidades.csv")));
    if (path.isEmpty())
        return;
    const QString shown = QDir::toNativeSeparators(path);
    // Replaces the "<ficheiro>" placeholder in a text with the path in native separators, so a
    // Windows user sees backslashes.
    const auto withPath = [&shown](QString text) { return text.replace(QStringLiteral("<ficheiro>"), shown); };
    // This question stands in for the file dialog's overwrite prompt, which chooseFile turns off;
    // answering no returns without writing anything.
    if (QFileInfo::exists(path)
        && !lumiro::ui::pergunta(this, withPath(session_.text(txt::OFicheiroFicheiroJaExistePretende)),
                                 session_.languageOffset))
        return;
    csv::WriteResult result = csv::WriteResult::Failed;
    // When runAction returns false, this method reports nothing further. Otherwise result holds
    // what exportaEntidades returned, and the initial Failed value is never reported.
    if (!lumiro::ui::runAction(this, session_, kLocation,
                               [&] { result = exportaEntidades(session_.db(), kind_, fileFilter(), path); }))
        return;
    lumiro::ui::reportCsvWrite(this, result, path, lumiro::ui::namedFileTexts(txt::OFicheiroDeEntidadesPreparadoPara),
                               session_.languageOffset);
}

void registerEntityPrintDialog(lumiro::ui::WindowRegistry& registry)
{
    // The factory maps the request's kind string through entityKind. An unknown kind or a request
    // without a session yields null, so nothing opens.
    registry.add(entityPrintWindow(), [](const lumiro::ui::WindowRequest& r) -> QWidget* {
        const auto kind = entityKind(r.argumentsAs<EntityPrintRequest>().kind);
        if (!kind || !r.session)
            return nullptr;
        return new EntityPrintDialog(*r.session, *kind, r);
    });
}

} // namespace lumiro::entities::ui
