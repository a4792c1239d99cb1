/*
 * Shows and edits one assembly's attendance register in a grid. The window keeps an
 * AttendanceRegister that holds the rows, the totals, the order and the saving. Each user action
 * (double click, header click, Gravar, Limpar) calls the register and then fill(). fill() rebuilds
 * the grid, both sets of totals and the enabled state of the print commands from the register.
 * Actions and total labels are found again by object name through command() and total(), so the
 * names given in the constructor must match the names looked up.
 */
#include "AttendanceWindow.h"

#include "core/Records.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/report/ReportRegistry.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/MessageBox.h"
#include "core/ui/RecordWindow.h"
#include "core/ui/Toolbars.h"
#include "core/ui/report/Relatorios.h"
#include "correspondence/AssemblyReports.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumiro::correspondence::ui {

namespace {
namespace FILE_LOCAL {

// Twips of the register's columns at 15 twips a pixel.
constexpr int px(int twips)
{
    // Integer division truncates: 2200 twips give 146 pixels and 800 give 53.
    return twips / 15;
}

QString votes(const std::optional<std::int64_t>& v)
{
    // A missing count shows as an empty cell, not as zero.
    return v ? QString::number(*v) : QString();
}

QString perMille(const std::optional<Money>& m)
{
    // As with votes, a missing value gives an empty cell.
    return m ? m->asTyped() : QString();
}

// The bold label's column and the register's order.
AttendanceSort sortOfColumn(int column)
{
    // Only Presente and Votos have orders of their own. Every other column, Fraccao included, maps
    // to fraction order.
    switch (column) {
    case AttendanceWindow::Presente: return AttendanceSort::Presencas;
    case AttendanceWindow::Votos: return AttendanceSort::Votos;
    default: return AttendanceSort::Fraccao;
    }
}

// Failures are reported with the error's own number as their location.
bool reported(QWidget* w, Session& session, const std::function<void()>& action)
{
    // Returns false after reporting a std::exception. The callers here ignore the result, and
    // load, save and reload call fill() afterwards anyway.
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        const PendingError error = pendingError(e);
        lumiro::ui::trataErro(w, session, QString::number(error.number), error);
        return false;
    }
}

} // namespace FILE_LOCAL
} // namespace

AttendanceWindow::AttendanceWindow(Session& session, const QString& condominium, std::int64_t codAssembleia,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window)
    , session_(session)
    , register_(session, condominium, codAssembleia)
    , condominium_(condominium.trimmed())
    , codAssembleia_(codAssembleia)
{
    using lumiro::ui::named;
    setObjectName(name());
    setWindowTitle(session.text(txt::RegistoDePresencas));

    auto* tarefas = named(new QToolBar(this), QStringLiteral("Tarefas"));
    lumiro::ui::addCommands(tarefas, {session.text(txt::Gravar), session.text(txt::Limpar)},
                            {QStringLiteral("Gravar"), QStringLiteral("Limpar")});
    auto* imprimir = named(new QToolBar(this), QStringLiteral("Imprimir"));
    lumiro::ui::addCommands(imprimir, {session.text(txt::ImprimirPresencas), session.text(txt::ImprimirAusencias)},
                            {QStringLiteral("ImprimirPresencas"), QStringLiteral("ImprimirAusencias")});

    // The first column has width 0 and receives each row's codFraccao in fill(), in the position
    // of Column::Chave.
    grid_ = named(new lumiro::ui::DataGrid({{QString(), 0},
                                            {session.text(txt::Fraccao), FILE_LOCAL::px(2200)},
                                            {session.text(txt::Permil), FILE_LOCAL::px(800), Qt::AlignRight | Qt::AlignVCenter,
                                             lumiro::ui::DataGrid::perMilleSample()},
                                            {session.text(txt::Presencas), FILE_LOCAL::px(800), Qt::AlignCenter},
                                            {session.text(txt::Votos), FILE_LOCAL::px(800), Qt::AlignRight | Qt::AlignVCenter}},
                                           this),
                  QStringLiteral("Quadro"));
    // One ordering flag per column, in the order of the Column enum; the grid starts sorted on
    // Fraccao.
    grid_->setOrdering({false, true, false, true, true});
    grid_->setSortColumn(Fraccao);
    lumiro::ui::headerBand(grid_);

    // Both total boxes share the same three captions in the same order. Their labels are named so
    // that total() can find them later by name.
    auto totals = [&](int caption, const char* frame, std::array<const char*, 3> names) {
        auto* box = named(new QGroupBox(session.text(caption), this), QString::fromLatin1(frame));
        auto* form = new QFormLayout(box);
        const int captions[] = {txt::NFraccoes, txt::NVotos, txt::Permilagem};
        for (int i = 0; i < 3; ++i) {
            auto* value = named(new QLabel(box), QString::fromLatin1(names[std::size_t(i)]));
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setMinimumWidth(80);
            form->addRow(session.text(captions[i]), value);
        }
        return box;
    };
    auto* sums = new QHBoxLayout;
    sums->addWidget(totals(txt::TotalDoCondominio, "Frame1",
                           {"lblNFraccoesCond", "lblNVotosCond", "lblPermilagemCondominio"}));
    sums->addWidget(totals(txt::TotalDasPresencas, "Frame2", {"lblNFraccoesPres", "lblTotal", "lblPermilagem"}));

    auto* bars = new QHBoxLayout;
    bars->addWidget(tarefas);
    bars->addStretch(1);
    bars->addWidget(imprimir);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bars);
    layout->addWidget(grid_, 1);
    layout->addLayout(sums);
    resize(560, 520);

    connect(command("Gravar"), &QAction::triggered, this, &AttendanceWindow::save);
    connect(command("Limpar"), &QAction::triggered, this, &AttendanceWindow::reload);
    connect(command("ImprimirPresencas"), &QAction::triggered, this, &AttendanceWindow::printPresent);
    connect(command("ImprimirAusencias"), &QAction::triggered, this, &AttendanceWindow::printAbsent);
    connect(grid_, &lumiro::ui::DataGrid::rowActivated, this, &AttendanceWindow::mark);
    connect(grid_, &lumiro::ui::DataGrid::sortRequested, this, &AttendanceWindow::sortBy);
    // Loading comes last because fill() looks up the actions and labels by name, and before this
    // point they did not exist.
    load();
}

QAction* AttendanceWindow::command(const char* name) const
{
    return findChild<QAction*>(QString::fromLatin1(name));
}

QLabel* AttendanceWindow::total(const char* name) const
{
    return findChild<QLabel*>(QString::fromLatin1(name));
}

void AttendanceWindow::load()
{
    FILE_LOCAL::reported(this, session_, [this] { register_.load(); });
    fill();
}

void AttendanceWindow::fill()
{
    // The selected row survives a refill, clamped to the new size. For example, row 7 with 5 rows
    // afterwards selects row 4. With no selection (-1), or with an empty grid, nothing is
    // selected.
    const int current = grid_->currentRow();
    std::vector<QStringList> rows;
    rows.reserve(register_.rows().size());
    // fill() writes the grid in the register's own order, which is what lets mark() pass a grid
    // row index straight to the register.
    for (const AttendanceRow& r : register_.rows())
        rows.push_back({r.codFraccao, r.label(), FILE_LOCAL::perMille(r.permilagem),
                        r.presente ? QStringLiteral("X") : QString(), FILE_LOCAL::votes(r.votos)});
    grid_->setRows(std::move(rows));
    if (current >= 0 && grid_->rowCount() > 0)
        grid_->selectRow(std::min(current, grid_->rowCount() - 1));

    const AttendanceTotals condominium = register_.condominium();
    total("lblNFraccoesCond")->setText(QString::number(condominium.fraccoes));
    total("lblNVotosCond")->setText(FILE_LOCAL::votes(condominium.votos));
    total("lblPermilagemCondominio")->setText(FILE_LOCAL::perMille(condominium.permilagem));
    const AttendanceTotals present = register_.present();
    total("lblNFraccoesPres")->setText(QString::number(present.fraccoes));
    total("lblTotal")->setText(FILE_LOCAL::votes(present.votos));
    total("lblPermilagem")->setText(FILE_LOCAL::perMille(present.permilagem));

    // The prints follow the register's rules once their reports exist.
    const auto registered = [this](int number) { return session_.reports && session_.reports->has(number); };
    command("ImprimirPresencas")->setEnabled(register_.printsPresent() && registered(kAttendanceTotalsReport));
    command("ImprimirAusencias")->setEnabled(register_.printsAbsent() && registered(kAbsenceMapReport));
}

void AttendanceWindow::mark(int row)
{
    // The register decides what a toggle does. The grid is rebuilt from the register rather than
    // edited in place.
    register_.toggle(row);
    fill();
}

void AttendanceWindow::sortBy(int column)
{
    register_.sortBy(FILE_LOCAL::sortOfColumn(column));
    fill();
}

void AttendanceWindow::save()
{
    FILE_LOCAL::reported(this, session_, [this] {
        // The question is asked only when the settings row wants it. A no returns without saving,
        // but the grid is still refilled.
        if (Attendance::asksConfirmation(SetupRow::read(session_.db()))
            && !lumiro::ui::pergunta(this, session_.text(txt::ConfirmaDados), session_.languageOffset))
            return;
        const records::Result result = register_.save();
        // A refused save shows its text as a warning. The marks stay on screen unsaved.
        if (!result.isDone())
            lumiro::ui::mostraMensagem(this, session_, result.refusal.textId, MessageKind::Warning);
    });
    fill();
}

void AttendanceWindow::reload()
{
    FILE_LOCAL::reported(this, session_, [this] {
        // A no keeps the current marks, including any that are not saved.
        if (!lumiro::ui::confirms(this, session_, records::Confirmation::Cancel))
            return;
        register_.load();
    });
    fill();
}

} // namespace lumiro::correspondence::ui

namespace lumiro::correspondence::ui {

void AttendanceWindow::printPresent()
{
    FILE_LOCAL::reported(this, session_, [this] {
        // The options carry only the condominium and the assembly, so marks that are not saved do
        // not appear in this report.
        lumiro::ui::report::showReport(this, session_, kAttendanceTotalsReport,
                                       AttendanceTotalsOptions{condominium_, codAssembleia_});
    });
}

void AttendanceWindow::printAbsent()
{
    // The fractions absent on screen, saved or not.
    QStringList absent;
    // The list is taken from the register's rows in memory, so marks that are not saved count
    // here.
    for (const AttendanceRow& r : register_.rows())
        if (!r.presente)
            absent << r.codFraccao;
    // With every fraction present, the print returns silently, with no message.
    if (absent.isEmpty())
        return;
    FILE_LOCAL::reported(this, session_, [&] {
        lumiro::ui::report::showReport(this, session_, kAbsenceMapReport,
                                       AbsenceMapOptions{condominium_, codAssembleia_, absent});
    });
}

} // namespace lumiro::correspondence::ui
