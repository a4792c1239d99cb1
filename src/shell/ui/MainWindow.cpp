/*
 * The main window after login. It holds menus and a shortcut side bar built from menuEntries and
 * sideBarItems, a background picture, and a status bar with the user and company. Every menu
 * action and every enabled side-bar item sends a command id to runCommand, which looks the command
 * up again and dispatches on its action. Window commands go through openWindow, which reuses an
 * open modeless window or checks rights through decide before the registry opens it. greet offers
 * today's agenda tasks and reports duplicate headings. Closing passes through closeEvent, which
 * may show ExitDialog, sets leaving_ and emits exitRequested.
 */
#include "MainWindow.h"

#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/ui/MessageBox.h"
#include "core/ui/report/ReportPresenter.h"
#include "shell/MainWindowLogic.h"
#include "shell/ui/ExitDialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStatusBar>
#include <QVBoxLayout>

namespace lumiro::shell::ui {

namespace {

// Used for both the side-bar panel and the user panel of the status bar, so the two line up.
constexpr int kSideBarWidth = 215;

// Desktop calculators, in order of preference.
const char* const kCalculators[] = {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk",
                                    "qalculate-qt", "xcalc"};

// Only window-opening commands depend on the registry; exit, printer choice and the other actions
// always count as available.
bool isAvailable(const lumiro::ui::WindowRegistry& registry, const MenuEntry& command)
{
    return command.action != CommandAction::OpenWindow || registry.has(command.window);
}

} // namespace

MainWindow::MainWindow(Session& session, lumiro::ui::WindowRegistry& registry, Hooks hooks, QWidget* parent)
    : QMainWindow(parent)
    , session_(session)
    , registry_(registry)
    , hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(MainWindowLogic::caption());
    resize(1024, 700);

    buildMenus();
    buildSideBar();
    buildStatusBar();

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // The side bar's panel, not the list, goes into the layout, so buildSideBar must have run
    // before this line.
    layout->addWidget(sideBar_->parentWidget());
    background_ = new QLabel(central);
    background_->setObjectName(QStringLiteral("picFundo"));
    background_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* area = new QScrollArea(central);
    area->setObjectName(QStringLiteral("pctFundo"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(background_);
    area->setWidgetResizable(true);
    layout->addWidget(area, 1);
    setCentralWidget(central);

    // The report work tables of this workstation start empty.
    if (hooks_.emptyWorkTables) {
        try {
            hooks_.emptyWorkTables(session_);
        } catch (const std::exception& e) {
            lumiro::ui::mostraMensagem(this,
                                       session_.text(txt::OcorreuUmErroNaAplicacao_11587) + QLatin1Char('\n')
                                           + QString::fromUtf8(e.what()),
                                       MessageKind::Error, session_.languageOffset);
        }
    }
    loadBackground();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus()
{
    // Menus by id, filled in entry order. A parent missing from the hash gives null: a menu then
    // lands on the menu bar, and an action is dropped.
    QHash<QString, QMenu*> menus;
    for (const MenuEntry& e : menuEntries()) {
        QMenu* parent = menus.value(e.parent);
        // A separator is only added inside a parent menu, never on the menu bar.
        if (parent && e.separatorBefore)
            parent->addSeparator();
        if (e.kind == MenuEntry::Kind::Menu) {
            QMenu* m = parent ? parent->addMenu(e.text(session_.languageOffset))
                              : menuBar()->addMenu(e.text(session_.languageOffset));
            m->setObjectName(e.id);
            m->setToolTipsVisible(true);
            menus.insert(e.id, m);
            continue;
        }
        if (!parent)
            continue;
        QAction* a = parent->addAction(e.text(session_.languageOffset));
        a->setObjectName(e.id);
        if (!e.shortcut.isEmpty())
            a->setShortcut(QKeySequence(e.shortcut));
        // Unavailable actions are still created and connected, only disabled; runCommand checks
        // availability again in any case.
        if (!isAvailable(registry_, e)) {
            a->setEnabled(false);
            a->setToolTip(lumiro::ui::WindowRegistry::unavailableText(session_.languageOffset));
        }
        // The id is copied into the lambda, so the slot does not depend on the entry it came from.
        const QString id = e.id;
        connect(a, &QAction::triggered, this, [this, id] { runCommand(id); });
        actions_.insert(e.id, a);
    }
}

void MainWindow::buildSideBar()
{
    auto* panel = new QWidget(this);
    panel->setFixedWidth(kSideBarWidth);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* group = new QLabel(session_.text(txt::Atalhos), panel);
    group->setObjectName(QStringLiteral("Atalhos"));
    group->setAlignment(Qt::AlignCenter);
    group->setFrameShape(QFrame::StyledPanel);
    group->setMinimumHeight(24);
    sideBar_ = new QListWidget(panel);
    sideBar_->setObjectName(QStringLiteral("Barra"));
    sideBar_->setSpacing(2);
    sideBar_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(group);
    layout->addWidget(sideBar_, 1);

    for (const SideBarItem& item : sideBarItems()) {
        auto* it = new QListWidgetItem(session_.text(item.textId), sideBar_);
        it->setData(Qt::UserRole, item.command);
        it->setTextAlignment(Qt::AlignCenter);
        // An item whose command id matches no menu entry, or whose window is not registered, is
        // shown disabled with the unavailable tooltip.
        const MenuEntry* command = findCommand(item.command);
        if (!command || !isAvailable(registry_, *command)) {
            it->setFlags(it->flags() & ~Qt::ItemIsEnabled);
            it->setToolTip(lumiro::ui::WindowRegistry::unavailableText(session_.languageOffset));
        }
    }
    // The enabled flag is tested again before running, so a disabled item never runs its command.
    connect(sideBar_, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        if (it && (it->flags() & Qt::ItemIsEnabled))
            runCommand(it->data(Qt::UserRole).toString());
    });
}

void MainWindow::buildStatusBar()
{
    userPanel_ = new QLabel(session_.userName, this);
    userPanel_->setObjectName(QStringLiteral("StatusUtilizador"));
    userPanel_->setToolTip(session_.userName);
    userPanel_->setFixedWidth(kSideBarWidth);
    // The company name is read from the database once, here, when the bar is built.
    companyPanel_ = new QLabel(MainWindowLogic::companyName(session_.db()), this);
    companyPanel_->setObjectName(QStringLiteral("StatusEmpresa"));
    statusBar()->setObjectName(QStringLiteral("StatusBar2"));
    statusBar()->addWidget(userPanel_);
    statusBar()->addWidget(companyPanel_, 1);
}

void MainWindow::loadBackground()
{
    // The optional picture is Fundo.jpg in the installation's data folder; a missing or unreadable
    // file leaves the background empty.
    const QString path = QDir(session_.install.dataFolder).filePath(QStringLiteral("Fundo.jpg"));
    if (!QFile::exists(path))
        return;
    QPixmap picture(path);
    if (!picture.isNull())
        background_->setPixmap(picture);
}

void MainWindow::greet(const QDate& today)
{
    // Today's agenda tasks, when the agenda can be shown to this user.
    if (registry_.has(QStringLiteral("frmAgendas")) && MainWindowLogic::hasTasksToOffer(session_, today)) {
        // The agenda rights are checked before the question is asked. A denied agenda skips the
        // question, and its warnings are not shown here.
        const rights::Decision agenda = rights::abreFormPermissoes(session_, QStringLiteral("Agenda"));
        if (agenda.allowed
            && lumiro::ui::pergunta(this, session_.text(txt::ExistemTarefasAgendadasPretendeVisualiza),
                                    session_.languageOffset)) {
            // The agenda opens in mode "tarefas" with the rights row the decision returned.
            lumiro::ui::WindowRequest request{&session_, this, QStringLiteral("tarefas"), {}, agenda.row};
            registry_.openModal(QStringLiteral("frmAgendas"), request);
        }
    }

    // The heading check runs whether or not the agenda step showed anything.
    const MainWindowLogic::DuplicateHeadings headings = MainWindowLogic::duplicateHeadings(session_);
    if (!headings.message.isEmpty())
        lumiro::ui::mostraMensagem(this, headings.message, MessageKind::Warning, session_.languageOffset);
    if (headings.openHeadingList) {
        lumiro::ui::WindowRequest request{&session_, this, QString(), {}, headings.rights};
        registry_.openModal(QStringLiteral("frmRubricas"), request);
    }
}

void MainWindow::showWarnings(const QStringList& warnings)
{
    for (const QString& w : warnings)
        lumiro::ui::mostraMensagem(this, w, MessageKind::Warning, session_.languageOffset);
}

void MainWindow::runCommand(const QString& id)
{
    const MenuEntry* command = findCommand(id);
    // The command is looked up again by id, so an unknown id or an unregistered window does
    // nothing.
    if (!command || !isAvailable(registry_, *command))
        return;
    switch (command->action) {
    case CommandAction::Nothing:
        return;
    case CommandAction::Exit:
        // Exit goes through close(), so it takes the same closeEvent path, with its backup
        // reminder, as closing the window frame.
        close();
        return;
    case CommandAction::ChoosePrinter:
        choosePrinter();
        return;
    case CommandAction::StartCalculator:
        startCalculator();
        return;
    case CommandAction::OpenWindow:
        openWindow(*command);
        return;
    }
}

void MainWindow::openWindow(const MenuEntry& command)
{
    // A working window is open once: a second command brings it forward
    // without a new check and without changing its mode.
    if (!command.modal && registry_.openInstance(command.window)) {
        if (command.whileOpen == WhileOpen::BringForward)
            registry_.bringForward(command.window);
        return;
    }
    const rights::Decision decision = decide(command, session_);
    // Warnings are shown even when access is refused, before returning.
    showWarnings(decision.warnings);
    if (!decision.allowed)
        return;
    lumiro::ui::WindowRequest request{&session_, this, command.mode, {}, decision.row};
    if (command.modal) {
        registry_.openModal(command.window, request);
        return;
    }
    QWidget* w = registry_.openModeless(command.window, request);
    // A captionAfterOpen of 0 leaves the window with its own title.
    if (w && command.captionAfterOpen != 0)
        w->setWindowTitle(session_.text(command.captionAfterOpen));
}

void MainWindow::choosePrinter()
{
    // The printer is created on first use and kept for the window's life, so later dialogs open on
    // its current settings.
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>();
        // The dialog opens on the printer chosen before; a printer gone
        // since is left to the dialog's own choice.
        lumiro::ui::report::usePrinterChoice(*printer_, session_.printer, session_.languageOffset);
    }
    QPrintDialog dialog(printer_.get(), this);
    // Only an accepted dialog updates session_.printer; cancelling keeps the earlier choice.
    if (dialog.exec() == QDialog::Accepted)
        session_.printer = lumiro::ui::report::printerChoiceOf(*printer_);
}

void MainWindow::startCalculator()
{
    // The calculators are tried in list order, and the first one found by findExecutable that
    // starts wins. A warning is shown only when none could be started.
    for (const char* name : kCalculators) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!program.isEmpty() && QProcess::startDetached(program, {}))
            return;
    }
    lumiro::ui::mostraMensagem(this, session_.text(txt::NaoFoiEncontradaUmaCalculadoraNeste), MessageKind::Warning,
                               session_.languageOffset);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // leaving_ is set on the first accepted close, so any later close event is accepted without
    // asking again.
    if (leaving_) {
        event->accept();
        return;
    }
    // Users who may not make backups leave at once; the others are reminded
    // of backups first.
    const rights::Decision backups = rights::permissaoCopiasSeguranca(session_);
    showWarnings(backups.warnings);
    if (backups.allowed) {
        showMaximized();
        ExitDialog dialog(session_, registry_, this);
        // Only Stay cancels the close; Leave and LeaveAfterBackup both go on to leave.
        if (dialog.exec() == ExitDialog::Stay) {
            event->ignore();
            return;
        }
    }
    leaving_ = true;
    event->accept();
    // exitRequested is emitted only after the event is accepted and leaving_ is set.
    emit exitRequested();
}

} // namespace lumiro::shell::ui
