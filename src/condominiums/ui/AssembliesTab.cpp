/*
 * Drives the assemblies tab of the condominium window. It has a grid of the condominium's
 * assemblies, an Insert/Alter/Delete toolbar, panel buttons for attendance, sheets, convocations
 * and proxy forms, and a context menu for viewing an attached file. The constructor builds the
 * buttons, reads the user's rights and wires every signal. show sets the condominium code, and
 * refresh reloads the grid while keeping the selected assembly. setToolbar enables each command
 * only when its window or report is available and, for record commands, when the rights allow it.
 * Windows open modally through the registry, and a refresh follows each record window.
 */
#include "AssembliesTab.h"

#include "condominiums/CondominiumTabs.h"
#include "core/WindowArguments.h"
#include "core/TextIds.h"
#include "core/ui/Desktop.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Toolbars.h"
#include "core/ui/report/Relatorios.h"
#include "core/SetupRow.h"
#include "core/report/ReportOptions.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>

namespace lumiro::condominiums::ui {

namespace {
// Window names, checked with registry_->has before a button is enabled and used again to open the
// window.
const QString kAssembly = windows::Assembleia::name();
const QString kAttendancePrint = QStringLiteral("frmImpAss");
const QString kAttendance = QStringLiteral("frmPresencas");
const QString kConvocation = QStringLiteral("ImpConvocatoria");
// Columns of the list: "Anexo" and the hidden path of the attached file.
constexpr int kAnexo = 6;
constexpr int kFicheiro = 8;
} // namespace

AssembliesTab::AssembliesTab(QWidget* record, Session& session, lumiro::ui::WindowRegistry* registry,
                             CondominiumControls& c)
    : QObject(record)
    , record_(record)
    , session_(session)
    , registry_(registry)
    , c_(c)
{
    // Labels and object names are listed in the order of the Inserir, Alterar and Eliminar indices
    // used on commands_.
    commands_ = lumiro::ui::addCommands(
        c_.manutAssembleia, {session.text(txt::Inserir), session.text(txt::Alterar), session.text(txt::Eliminar)},
        {QStringLiteral("InserirAssembleia"), QStringLiteral("AlterarAssembleia"), QStringLiteral("EliminarAssembleia")});
    auto* bar = new QHBoxLayout(c_.sbPresencas);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    // The order must match the Panel values, since panels_ is indexed by Presencas, RegPresencas,
    // Assembleia, Convocatoria and Procuracoes.
    const std::pair<int, const char*> kPanels[] = {{txt::Presencas, "Presencas"},
                                                   {txt::RegPresencas, "RegPresencas"},
                                                   {txt::Assembleia, "Assembleia"},
                                                   {txt::Convocatoria, "Convocatoria"},
                                                   {txt::Procuracoes, "Procuracoes"}};
    for (const auto& [text, name] : kPanels) {
        auto* p = new QPushButton(session.text(text) + QStringLiteral("  "), c_.sbPresencas);
        p->setObjectName(QString::fromLatin1(name));
        p->setFlat(true);
        p->setAutoDefault(false);
        bar->addWidget(p, 1);
        panels_.push_back(p);
    }
    // Each cell says what it holds; "Anexo" in blue.
    const int lang = session.languageOffset;
    // The language offset is copied into the tooltip function, which asks CondominiumTabs for each
    // cell's text.
    c_.assembleias->gridModel()->setToolTips(
        [lang](const QStringList& row, int column) { return CondominiumTabs::assemblyToolTip(row, column, lang); });
    c_.assembleias->gridModel()->setColumnColour(kAnexo, Qt::blue);
    verAnexo_ = new QAction(session.text(txt::VerAnexo), c_.assembleias);
    verAnexo_->setObjectName(QStringLiteral("menuVerAnexo"));
    // The rights read runs under runAction, which reports a failure at the location given; rights_
    // is not assigned if the read fails.
    lumiro::ui::runAction(record_, session_, QStringLiteral("800"), [&] {
        rights_ = rights::readRow(session.db(), session.userCode, QStringLiteral("Assembleia"));
    });
    // Called after the rights read so the commands are enabled from the rights; the toolbar starts
    // hidden.
    setToolbar(false);

    connect(commands_[Inserir], &QAction::triggered, this, [this] { open(records::Mode::Insert); });
    connect(commands_[Alterar], &QAction::triggered, this, [this] { open(records::Mode::Alter); });
    connect(commands_[Eliminar], &QAction::triggered, this, [this] { open(records::Mode::Delete); });
    // Activating a row opens the assembly for consultation only with the consult right; otherwise
    // nothing happens.
    connect(c_.assembleias, &lumiro::ui::DataGrid::rowActivated, this, [this] {
        if (rights_ && rights_->consultar)
            open(records::Mode::Consult);
    });
    connect(panels_[Presencas], &QPushButton::clicked, this, [this] { openAttendance(kAttendancePrint); });
    connect(panels_[RegPresencas], &QPushButton::clicked, this, [this] { openAttendance(kAttendance); });
    for (Panel p : {Assembleia, Convocatoria, Procuracoes})
        connect(panels_[std::size_t(p)], &QPushButton::clicked, this, [this, p] { print(p); });
    connect(verAnexo_, &QAction::triggered, this, &AssembliesTab::openAttachment);
    c_.assembleias->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(c_.assembleias, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Right-clicking a row selects it first, so the menu acts on that row; on a blank area the
        // current row stays selected.
        const int row = c_.assembleias->rowAt(pos.y());
        if (row >= 0)
            c_.assembleias->selectRow(row);
        if (!offersAttachment())
            return;
        QMenu menu(c_.assembleias);
        menu.addAction(verAnexo_);
        menu.exec(c_.assembleias->viewport()->mapToGlobal(pos));
    });
}

void AssembliesTab::show(const QString& code)
{
    // Trimmed; open does nothing while the code is empty.
    code_ = code.trimmed();
    refresh();
}

void AssembliesTab::refresh()
{
    lumiro::ui::runAction(record_, session_, QStringLiteral("805"), [&] {
        // The current key is remembered before reloading. If it is gone afterwards the first row
        // is selected, and an empty grid selects nothing.
        const QString key = c_.assembleias->currentKey();
        c_.assembleias->setRows(CondominiumTabs::assemblies(session_.db(), code_));
        const int row = c_.assembleias->rowOfKey(key);
        if (c_.assembleias->rowCount() > 0)
            c_.assembleias->selectRow(row >= 0 ? row : 0);
    });
}

void AssembliesTab::setToolbar(bool shown)
{
    shown_ = shown;
    c_.manutAssembleia->setVisible(shown);
    // With no registry every command and every window panel is disabled.
    const bool recorded = registry_ && registry_->has(kAssembly);
    commands_[Inserir]->setEnabled(recorded && rights_ && rights_->inserir);
    commands_[Alterar]->setEnabled(recorded && rights_ && rights_->alterar);
    commands_[Eliminar]->setEnabled(recorded && rights_ && rights_->eliminar);
    panels_[Presencas]->setEnabled(registry_ && registry_->has(kAttendancePrint));
    panels_[RegPresencas]->setEnabled(registry_ && registry_->has(kAttendance));
    // The assembly sheet and the proxy forms are asked for by number, the
    // convocations through their dialog by name.
    const auto printable = [this](int number) { return session_.reports && session_.reports->has(number); };
    panels_[Assembleia]->setEnabled(printable(report::kAssemblySheetReport));
    panels_[Convocatoria]->setEnabled(registry_ && registry_->has(kConvocation));
    panels_[Procuracoes]->setEnabled(printable(report::kProxyFormsReport));
}

void AssembliesTab::print(Panel panel)
{
    const QString key = c_.assembleias->currentKey();
    // Every print needs a selected assembly; otherwise only a warning is shown.
    if (key.isEmpty()) {
        lumiro::ui::mostraMensagem(record_, session_, txt::SeleccioneUmaAssembleia, MessageKind::Warning);
        return;
    }
    // A failure is reported with its own number as the location.
    try {
        if (panel == Convocatoria) {
            // The convocation dialog gets no mode and the same condominium, assembly and name as
            // the attendance windows.
            if (registry_)
                registry_->openModal(kConvocation, {&session_, record_, QString(),
                                                    windows::Presencas{code_, key, c_.nome->text().trimmed()},
                                                    std::nullopt});
            return;
        }
        const report::AssemblyReportOptions options{code_, key.toLongLong()};
        if (panel == Assembleia) {
            // When the setup asks for confirmation, only the assembly sheet asks, and answering no
            // cancels it.
            if (SetupRow::read(session_.db()).confImp()
                && !lumiro::ui::pergunta(record_, session_.text(txt::ConfirmaAListagem), session_.languageOffset))
                return;
            lumiro::ui::report::showReport(record_, session_, report::kAssemblySheetReport, options);
        } else {
            lumiro::ui::report::showReport(record_, session_, report::kProxyFormsReport, options);
        }
    } catch (const std::exception& e) {
        // The exception's own number is passed as the location of the error.
        const PendingError error = pendingError(e);
        lumiro::ui::trataErro(record_, session_, QString::number(error.number), error);
    }
}

bool AssembliesTab::offersAttachment() const
{
    const int row = c_.assembleias->currentRow();
    // An attachment is offered only while the toolbar is shown and the current row has "S" in
    // kAnexo.
    return shown_ && row >= 0 && c_.assembleias->text(row, kAnexo) == QLatin1String("S");
}

void AssembliesTab::open(records::Mode mode)
{
    if (!registry_ || code_.isEmpty())
        return;
    const QString key = c_.assembleias->currentKey();
    // Every mode but Insert needs a selected assembly; Insert opens with whatever key is current,
    // possibly empty.
    if (mode != records::Mode::Insert && key.isEmpty())
        return;
    const lumiro::ui::WindowRequest request{&session_, record_, records::modeName(mode),
                                            windows::Assembleia{code_, key, c_.morada->toPlainText()}, rights_};
    registry_->openModal(kAssembly, request);
    // Runs after the modal window closes, so the grid shows any change while keeping the
    // selection.
    refresh();
}

void AssembliesTab::openAttendance(const QString& window)
{
    if (!registry_)
        return;
    const QString key = c_.assembleias->currentKey();
    if (key.isEmpty()) {
        lumiro::ui::mostraMensagem(record_, session_, txt::SeleccioneUmaAssembleiaParaVerAs, MessageKind::Information);
        return;
    }
    const lumiro::ui::WindowRequest request{&session_, record_, QString(),
                                            windows::Presencas{code_, key, c_.nome->text().trimmed()}, std::nullopt};
    registry_->openModal(window, request);
}

void AssembliesTab::openAttachment()
{
    if (!offersAttachment())
        return;
    // The path comes from the hidden kFicheiro column of the current row; an empty path opens
    // nothing.
    const QString path = c_.assembleias->text(c_.assembleias->currentRow(), kFicheiro);
    if (path.isEmpty())
        return;
    // The file is handed to the desktop, which opens it with the application
    // for its type; it is never run as a program.
    lumiro::ui::abreFicheiro(record_, path,
                             session_.text(txt::OcorreuUmErroAoTentarAbrir) + QLatin1Char(' ') + path
                                 + QStringLiteral(".\n") + session_.text(txt::VerifiqueSeOFicheiroSeEncontra));
}

} // namespace lumiro::condominiums::ui
