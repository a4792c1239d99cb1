/*
 * Holds two pieces. writeSimulationWork copies a SimulationWork into the temporary report tables
 * and reads back the criteria row and the detail rows. PeriodicSimulationWindow simulates a
 * periodic processing for a condominium, an exercise and instalment counts for budget, reserve
 * fund and insurance. The grid shows totals and per-instalment values under a two-level header.
 * The window has two states. After limparSimulacao, the inputs are editable and only Confirmar is
 * enabled. After a successful confirmar, the inputs are locked, Limpar and Imprimir are enabled,
 * and the simulation is kept in simulation_. Imprimir writes that kept simulation into the work
 * tables again on every print and shows the report with the total column choice.
 */
#include "SimulationWindows.h"

#include "processing/SimulationReports.h"

#include "core/TextIds.h"
#include "core/WorkCriteria.h"
#include "core/ui/DataGrid.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/report/PreparaRelatorio.h"
#include "core/ui/report/Relatorios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace lumiro::processing::ui {

using lumiro::ui::DataGrid;

namespace {
namespace FILE_LOCAL {
// The grid's column of the total per instalment and of the per-mille.
constexpr int kTotalPrestacao = 9;
// The grid holds eleven columns. Column 9 is the per-instalment Total and column 10 is the
// untitled zero-width last one.
constexpr int kPermilagem = 10;
} // namespace FILE_LOCAL
} // namespace

std::optional<SimulationRows> writeSimulationWork(lumiro::ui::WorkWindow* window, Session& session,
                                                  const SimulationWork& work)
{
    // Stays empty when the action fails or the temporary database is not open. imprimir then
    // prints nothing.
    std::optional<SimulationRows> rows;
    lumiro::ui::runAction(window, session, QStringLiteral("1000"), [&] {
        lumiro::ui::report::PreparaRelatorio preparation(session, window);
        // Leaving the lambda here skips terminaRelatorio, because the report was never prepared.
        if (!preparation.temporariaAberta())
            return;
        report::WorkTables& tables = preparation.tabelas();
        // Cleared first, so rows from an earlier print do not mix with this one.
        tables.clear();
        tables.insert(report::WorkTable::TCriterios, work.criterios);
        for (const WorkRow& row : work.tabela1)
            tables.insert(report::WorkTable::Tabela1, row);
        // The temporary database is updated before the rows are read back from the tables.
        preparation.actualizaBDTemporaria();
        const std::vector<db::Row> criterios = tables.rows(report::WorkTable::TCriterios);
        // With no criteria row, an empty db::Row is used, so SimulationRows is still built.
        rows = SimulationRows{criterios.empty() ? db::Row() : criterios.front(), tables.rows(report::WorkTable::Tabela1)};
        preparation.terminaRelatorio();
    });
    return rows;
}

PeriodicSimulationWindow::PeriodicSimulationWindow(Session& session, QWidget* parent, const QString& condominio,
                                                   const QString& periodo)
    : WorkWindow(session,
                 {.objectName = QStringLiteral("frmSimulacaoProc"),
                  .captionText = txt::SimulacaoDeProcessamentoPeriodico,
                  .commands = {{txt::Confirmar, QStringLiteral("Confirmar")},
                               {txt::Limpar, QStringLiteral("Limpar")},
                               {txt::Imprimir, QStringLiteral("Imprimir")}}},
                 parent)
{
    auto t = [&session](int id) { return session.text(id); };
    // Backspace and Period empty the condominium box.
    condominio_ = lumiro::ui::CondominiumBox::create(this, session, {.clearKeys = {Qt::Key_Backspace, Qt::Key_Period}});
    periodo_ = new lumiro::ui::MaskedBox(QStringLiteral("####"), this);
    periodo_->setObjectName(QStringLiteral("mkbPeriodo"));
    // Index 0 is the budget, 1 the reserve fund and 2 the insurance. confirmar passes the boxes in
    // this same order.
    const char* names[3] = {"mkbOrc", "mkbFR", "mkbSeg"};
    for (int i = 0; i < 3; ++i) {
        prestacoes_[i] = new lumiro::ui::MaskedBox(QStringLiteral("##"), this);
        prestacoes_[i]->setObjectName(QString::fromLatin1(names[i]));
    }
    total_ = new QCheckBox(t(txt::IncluirTotalDasPrestacoes), this);
    total_->setObjectName(QStringLiteral("Check1"));
    auto* inputs = new QGridLayout;
    inputs->addWidget(label(txt::Condominio, QStringLiteral("lblCondominio")), 0, 0);
    inputs->addWidget(condominio_->combo(), 0, 1, 1, 4);
    inputs->addWidget(label(txt::Exercicio, QStringLiteral("Label3")), 1, 0);
    inputs->addWidget(periodo_, 1, 1);
    inputs->addWidget(label(txt::NDePrestacoes, QStringLiteral("Label11")), 2, 0);
    inputs->addWidget(label(txt::Orcamento, QStringLiteral("Label12")), 2, 1);
    inputs->addWidget(label(txt::FReserva_10986, QStringLiteral("Label13")), 2, 2);
    inputs->addWidget(label(txt::Seguro, QStringLiteral("Label14")), 2, 3);
    for (int i = 0; i < 3; ++i)
        inputs->addWidget(prestacoes_[i], 3, 1 + i);
    inputs->addWidget(total_, 3, 4);
    body()->addLayout(inputs);

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QString amount = QStringLiteral("99.999,99");
    grid_ = new DataGrid({{t(txt::Zona), 1500 / 15, left},
                          {t(txt::Fraccao), 1500 / 15, left},
                          {t(txt::Orcamento), 900 / 15, right, amount},
                          {t(txt::FR_11033), 900 / 15, right, amount},
                          {t(txt::Seguro), 900 / 15, right, amount},
                          {t(txt::Total), 1030 / 15, right, amount},
                          {t(txt::Orcamento), 900 / 15, right, amount},
                          {t(txt::FR_11033), 900 / 15, right, amount},
                          {t(txt::Seguro), 900 / 15, right, amount},
                          {t(txt::Total), 1030 / 15, right, amount},
                          {QString(), 0}},
                         this);
    grid_->setObjectName(QStringLiteral("Quadro"));
    const QString totais = t(txt::ValoresTotais);
    const QString cada = t(txt::CadaPrestacao);
    // The first header row places "total values" over columns 2 to 5 and "each instalment" over
    // columns 6 to 9. The second row repeats the column titles.
    grid_->setHeaderRows({{QString(), QString(), totais, totais, totais, totais, cada, cada, cada, cada, QString()},
                          {t(txt::Zona), t(txt::Fraccao), t(txt::Orcamento), t(txt::FR_11033), t(txt::Seguro), t(txt::Total),
                           t(txt::Orcamento), t(txt::FR_11033), t(txt::Seguro), t(txt::Total), QString()}});
    lumiro::ui::headerBand(grid_);
    // The per-mille column always stays hidden.
    grid_->setColumnHidden(FILE_LOCAL::kPermilagem, true);
    addRow(grid_, 1);
    resize(900, 520);

    onCommand(Confirmar, [this] { confirmar(); });
    onCommand(Limpar, [this] { limpar(); });
    onCommand(Imprimir, [this] { imprimir(); });
    // The condominium accepted brings its current exercise.
    connect(condominio_, &lumiro::ui::CondominiumBox::accepted, this, [this](const QString& code) {
        // Accepting a condominium fills in its current exercise when one is found. Otherwise the
        // exercise box keeps what it had.
        run(setup_.location, [&] {
            if (const auto periodo = periodoDoCondominio(session_.db(), code))
                periodo_->setMaskedText(*periodo);
        });
    });
    onLeave(periodo_, [this] {
        // Leaving the exercise box is allowed only when criteria::exerciseAccepted takes the text.
        // Otherwise a warning is shown.
        if (criteria::exerciseAccepted(periodo_->maskedText()))
            return true;
        warn(txt::PeriodoInvalido);
        return false;
    });
    // Enter on the insurance box is given an empty action.
    onEnter(prestacoes_[2], [] {});
    connect(total_, &QCheckBox::toggled, this,
            [this](bool on) { grid_->setColumnHidden(FILE_LOCAL::kTotalPrestacao, !on); });

    // The box starts unchecked, so this change emits toggled(true) and shows the column through
    // the handler above.
    total_->setChecked(true);
    // Starts in the editable state with only Confirmar enabled.
    limparSimulacao();
    // The budget window's condominium and exercise, as given.
    if (!condominio.trimmed().isEmpty())
        condominio_->setText(condominio);
    if (!periodo.trimmed().isEmpty())
        periodo_->setMaskedText(periodo);
}

void PeriodicSimulationWindow::setInputsEnabled(bool on)
{
    condominio_->combo()->setEnabled(on);
    periodo_->setEnabled(on);
    for (lumiro::ui::MaskedBox* box : prestacoes_)
        box->setEnabled(on);
}

void PeriodicSimulationWindow::limparSimulacao()
{
    setInputsEnabled(true);
    condominio_->clear();
    periodo_->setMaskedText(QString());
    for (lumiro::ui::MaskedBox* box : prestacoes_)
        box->setMaskedText(QString());
    // Both the grid and the kept simulation are reset, so nothing from the earlier run can be
    // printed.
    grid_->setRows({});
    simulation_ = PeriodicSimulation();
    setCommandEnabled(Confirmar, true);
    setCommandEnabled(Limpar, false);
    setCommandEnabled(Imprimir, false);
}

void PeriodicSimulationWindow::limpar()
{
    limparSimulacao();
    condominio_->combo()->setFocus();
}

void PeriodicSimulationWindow::confirmar()
{
    // The raw box texts are sent as typed. Checking them is left to simularProcessamentoPeriodico.
    const PeriodicSimulationRequest r{condominio_->text(), periodo_->maskedText(), prestacoes_[0]->maskedText(),
                                      prestacoes_[1]->maskedText(), prestacoes_[2]->maskedText()};
    PeriodicSimulation sim;
    // A failed action leaves the window in its editable state.
    if (!run(setup_.location, [&] { sim = simularProcessamentoPeriodico(session_.db(), r); }))
        return;
    if (sim.refusal != 0)
        return refuse(sim.refusal, sim.focusCondominio ? static_cast<QWidget*>(condominio_->combo()) : periodo_);
    std::vector<QStringList> rows;
    for (const PeriodicSimulationRow& row : sim.rows)
        rows.push_back(row.cells());
    grid_->setRows(std::move(rows));
    // The simulation is kept only after a success, which is the only case that enables Imprimir.
    simulation_ = std::move(sim);
    setCommandEnabled(Confirmar, false);
    setCommandEnabled(Limpar, true);
    setCommandEnabled(Imprimir, true);
    // The inputs stay locked until limpar, so the grid always matches the inputs shown.
    setInputsEnabled(false);
}

void PeriodicSimulationWindow::imprimir()
{
    PeriodicSimulationReportOptions options;
    options.total = total_->isChecked();
    // The kept simulation is written into the work tables again on each print.
    options.rows = writeSimulationWork(this, session_, periodicSimulationWork(simulation_));
    // Nothing is shown when writing the tables failed.
    if (!options.rows)
        return;
    lumiro::ui::runAction(this, session_, QStringLiteral("1000"), [&] {
        lumiro::ui::report::showReport(this, session_, kPeriodicSimulationReport, options,
                                       lumiro::ui::report::ReportTitles::titled(windowTitle()));
    });
}

} // namespace lumiro::processing::ui
