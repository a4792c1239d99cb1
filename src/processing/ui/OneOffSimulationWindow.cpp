/*
 * Builds the one-off processing simulation window: a condominium, a zone, three totals with their
 * titles, a report title, a zone-grouping check and the base options, above a grid that shows the
 * rows of the simulation_ member. Input flows from the widgets into simulation_ (load, toggle,
 * repartir, type, backspace) and back to the screen through showRows, which rebuilds every grid
 * row from simulation_.cells. Accepting a condominium fills the zone list and loads its fractions.
 * Leaving a total, choosing a zone or changing the base spreads the totals again. Printing first
 * writes the simulation's work rows and only then shows the report.
 */
#include "SimulationWindows.h"

#include "processing/SimulationReports.h"
#include "processing/ui/BaseOptions.h"

#include "core/TextIds.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/DataGrid.h"
#include "core/ui/InputFilters.h"
#include "core/ui/Leaving.h"
#include "core/ui/report/Relatorios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace lumiro::processing::ui {

using lumiro::ui::DataGrid;

namespace {

// Typing in the first share's column of the grid: the key goes to the
// simulation's row; Enter goes to the next row.
class ShareTyping : public QObject {
public:
    // The filter is parented to the grid, so it is deleted with it, and it watches the grid's own
    // events.
    ShareTyping(DataGrid* grid, OneOffSimulation& simulation, std::function<void()> shown)
        : QObject(grid), grid_(grid), simulation_(simulation), shown_(std::move(shown))
    {
        grid->installEventFilter(this);
    }

protected:
    // Only key presses on the grid while the current cell is in the first share's column are
    // taken; every other event passes on untouched.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // currentRow is -1 when the grid has no current cell, and the check below then lets the
        // key through.
        const int row = grid_->currentRow();
        if (watched != grid_ || event->type() != QEvent::KeyPress || row < 0
            || grid_->currentIndex().column() != OneOffSimulation::Parte1)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // On the last row Enter is still consumed, and the current cell stays where it is.
            if (row + 1 < grid_->rowCount())
                grid_->setCurrentIndex(grid_->model()->index(row + 1, OneOffSimulation::Parte1));
            return true;
        }
        // Backspace and any key that carries text edit the simulation's row, using only the first
        // character of the text. Keys with no text, such as arrows, return false so the grid
        // handles them.
        if (key->key() == Qt::Key_Backspace)
            simulation_.backspace(row);
        else if (!key->text().isEmpty())
            simulation_.type(row, key->text().at(0));
        else
            return false;
        // The redraw can move the current cell, so it is put back on the same row's share column.
        // Without this the next key would fail the column check above and miss the simulation.
        shown_();
        grid_->setCurrentIndex(grid_->model()->index(row, OneOffSimulation::Parte1));
        return true;
    }

private:
    DataGrid* grid_;
    OneOffSimulation& simulation_;
    std::function<void()> shown_;
};

} // namespace

OneOffSimulationWindow::OneOffSimulationWindow(Session& session, QWidget* parent)
    : WorkWindow(session,
                 {.objectName = QStringLiteral("frmSimulacaoProcExtra"),
                  .captionText = txt::SimulacaoDeProcessamentoPontual,
                  .commands = {{txt::Limpar, QStringLiteral("Limpar")}, {txt::Imprimir, QStringLiteral("Imprimir")}}},
                 parent)
{
    // Every visible text comes from the session by its text id.
    auto t = [&session](int id) { return session.text(id); };
    condominio_ = lumiro::ui::CondominiumBox::create(this, session, {.clearKeys = {Qt::Key_Backspace, Qt::Key_Period}});
    zona_ = new QComboBox(this);
    zona_->setObjectName(QStringLiteral("cmbZona"));
    zona_->setEditable(true);
    zona_->setInsertPolicy(QComboBox::NoInsert);
    lumiro::ui::clearsChoiceOnKeys(zona_, {Qt::Key_Backspace});

    // The object names of the three total boxes and their title boxes, in the index order of
    // totais_ and titulos_.
    const char* totalNames[3] = {"txtValor", "TxValor", "TxValor1"};
    const char* titleNames[3] = {"TxTitulo1", "TxTitulo2", "TxTitulo3"};
    auto* values = new QGridLayout;
    values->addWidget(label(txt::Condominio, QStringLiteral("lblCondominio")), 0, 0);
    values->addWidget(condominio_->combo(), 0, 1, 1, 3);
    values->addWidget(label(txt::Zona, QStringLiteral("lblZona")), 1, 0);
    values->addWidget(zona_, 1, 1, 1, 3);
    for (int k = 0; k < 3; ++k) {
        totais_[k] = new QLineEdit(this);
        totais_[k]->setObjectName(QString::fromLatin1(totalNames[k]));
        totais_[k]->setAlignment(Qt::AlignRight);
        lumiro::ui::dotTypesComma(totais_[k]);
        titulos_[k] = new QLineEdit(t(txt::Valor), this);
        titulos_[k]->setObjectName(QString::fromLatin1(titleNames[k]));
        values->addWidget(new QLabel(t(txt::Valor) + QStringLiteral(" %1").arg(k + 1), this), 2 + k, 0);
        values->addWidget(totais_[k], 2 + k, 1);
        values->addWidget(new QLabel(t(txt::Titulo) + QStringLiteral(" %1").arg(k + 1), this), 2 + k, 2);
        values->addWidget(titulos_[k], 2 + k, 3);
    }
    titulo_ = new QLineEdit(t(txt::SimulacaoDeProcessamento), this);
    titulo_->setObjectName(QStringLiteral("txtTitulo"));
    values->addWidget(label(txt::Titulo, QStringLiteral("lblTitulo")), 5, 0);
    values->addWidget(titulo_, 5, 1, 1, 3);
    zonas_ = new QCheckBox(t(txt::AgruparPorZonas), this);
    zonas_->setObjectName(QStringLiteral("chkZonas"));
    values->addWidget(zonas_, 6, 1);
    body()->addLayout(values);
    bases_ = new BaseOptions(session, txt::ReparticaoDeValores_11921, this);
    addRow(bases_);

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QString amount = QStringLiteral("99.999,99");
    const QString valor = t(txt::Valor);
    grid_ = new DataGrid({{t(txt::Zona), 1500 / 15, left},
                          {t(txt::Fraccao), 1500 / 15, left},
                          {t(txt::Permilagem), 1000 / 15, right, DataGrid::perMilleSample()},
                          {valor + QStringLiteral(" 1"), 1000 / 15, right, amount},
                          {valor + QStringLiteral(" 2"), 1000 / 15, right, amount},
                          {valor + QStringLiteral(" 3"), 1000 / 15, right, amount},
                          {t(txt::Sel), 250 / 15, Qt::AlignCenter, t(txt::Sel)}},
                         this);
    grid_->setObjectName(QStringLiteral("Quadro"));
    // Headings do not react to clicks, so the simulation grid's rows keep the order the simulation
    // gives them.
    grid_->horizontalHeader()->setSectionsClickable(false);
    lumiro::ui::headerBand(grid_);
    addRow(grid_, 1);
    // The ShareTyping object is owned by the grid, so the result of new is not kept.
    new ShareTyping(grid_, simulation_, [this] { showRows(); });
    resize(760, 600);

    onCommand(Limpar, [this] { limpar(); });
    onCommand(Imprimir, [this] { imprimir(); });
    // The condominium accepted lists its zones and fractions; a blank box
    // empties the grid.
    connect(condominio_, &lumiro::ui::CondominiumBox::accepted, this, [this](const QString& code) {
        zona_->clear();
        // The zone list is refilled, then left with no choice and a blank text, so mostraFraccoes
        // loads with an empty zone text.
        run(setup_.location, [&] { zona_->addItems(oneoff::zoneNames(session_.db(), code)); });
        zona_->setCurrentIndex(-1);
        zona_->setEditText(QString());
        mostraFraccoes();
    });
    connect(condominio_, &lumiro::ui::CondominiumBox::cleared, this, &OneOffSimulationWindow::mostraFraccoes);
    connect(zona_, qOverload<int>(&QComboBox::activated), this, &OneOffSimulationWindow::zonaEscolhida);
    onLeave(zona_, [this] {
        zonaEscolhida();
        return true;
    });
    // Entering the zone box reloads the fractions only when a condominium is chosen and the grid
    // is still empty.
    lumiro::ui::onFocusIn(zona_, [this] {
        if (!codigoCondominio().isEmpty() && simulation_.rowCount() == 0)
            mostraFraccoes();
    });
    for (QLineEdit* box : totais_) {
        // selectAll is queued so it runs after the focus-in has been handled and the whole total
        // is selected.
        lumiro::ui::onFocusIn(box, [box] { QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection); });
        // The box can be left only when totalDeixado returns true.
        onLeave(box, [this, box] { return totalDeixado(box); });
    }
    connect(bases_, &BaseOptions::chosen, this, [this] {
        mostraFraccoes();
        // Totals are spread again only when the reload produced rows.
        if (simulation_.rowCount() > 0)
            repartir();
    });
    // A double click marks or unmarks a row, once the first total is typed.
    connect(grid_, &DataGrid::rowActivated, this, [this](int row) {
        // limparSimulacao writes "0" into each total, so this only stops the toggle once the first
        // total has been erased by hand.
        if (totais_[0]->text().isEmpty())
            return;
        simulation_.toggle(row);
        repartir();
    });
    // The window opens in its cleared state: Proporcional base, no rows and "0" in all three
    // totals.
    limparSimulacao();
}

QString OneOffSimulationWindow::codigoCondominio() const
{
    return condominio_->code();
}

std::array<QString, 3> OneOffSimulationWindow::totals() const
{
    // The totals are passed as typed; parsing them is left to the simulation and the print.
    return {totais_[0]->text(), totais_[1]->text(), totais_[2]->text()};
}

void OneOffSimulationWindow::limparSimulacao()
{
    condominio_->combo()->setEnabled(true);
    condominio_->clear();
    zona_->clear();
    zona_->setEditText(QString());
    bases_->setBase(oneoff::Base::Proporcional);
    // The simulation is cleared before showRows, so the grid ends up empty.
    simulation_.clear();
    showRows();
    for (QLineEdit* box : totais_)
        box->setText(QStringLiteral("0"));
}

void OneOffSimulationWindow::limpar()
{
    limparSimulacao();
    condominio_->combo()->setFocus();
}

// The selected row index is restored only if it still exists. For example, row 5 selected and 3
// new rows leaves no selection.
void OneOffSimulationWindow::showRows()
{
    std::vector<QStringList> rows;
    for (int r = 0; r < simulation_.rowCount(); ++r)
        rows.push_back(simulation_.cells(r));
    const int current = grid_->currentRow();
    grid_->setRows(std::move(rows));
    if (current >= 0 && current < grid_->rowCount())
        grid_->selectRow(current);
}

void OneOffSimulationWindow::mostraFraccoes()
{
    // A failing load is handled by run, and the grid is redrawn from whatever the simulation then
    // holds.
    run(setup_.location,
        [this] { simulation_.load(session_.db(), codigoCondominio(), zona_->currentText(), bases_->base()); });
    showRows();
}

void OneOffSimulationWindow::repartir()
{
    simulation_.repartir(totals(), bases_->base());
    showRows();
}

// An empty zone name counts as known and loads the whole condominium. An unknown one warns, blanks
// the box, refocuses it later and loads with the blank text. If the lookup itself fails, known
// stays true. The totals are spread again in every case.
void OneOffSimulationWindow::zonaEscolhida()
{
    const QString name = zona_->currentText().trimmed();
    bool known = true;
    if (!name.isEmpty())
        run(setup_.location, [&] { known = simulationZone(session_.db(), codigoCondominio(), name).has_value(); });
    if (!known) {
        warn(txt::RegistoInexistente);
        zona_->setCurrentIndex(-1);
        zona_->setEditText(QString());
        lumiro::ui::focusLater(zona_);
    }
    mostraFraccoes();
    repartir();
}

bool OneOffSimulationWindow::totalDeixado(QLineEdit* box)
{
    // Dots become commas before the check, so "12.5" is read as "12,5". An unreadable total warns,
    // is reset to "0", and the leave is refused.
    box->setText(box->text().replace(QLatin1Char('.'), QLatin1Char(',')));
    if (!readSimulationTotal(box->text())) {
        warn(txt::ValorInvalido);
        box->setText(QStringLiteral("0"));
        return false;
    }
    if (simulation_.rowCount() > 0)
        repartir();
    return true;
}

// The print carries the condominium text, totals, titles, report title and grouping flag. When
// writeSimulationWork gives no rows, no report is shown.
void OneOffSimulationWindow::imprimir()
{
    OneOffSimulationPrint print;
    print.condominio = condominio_->text();
    print.totais = totals();
    for (int k = 0; k < 3; ++k)
        print.titulos[std::size_t(k)] = titulos_[k]->text();
    print.tituloRelatorio = titulo_->text();
    print.agruparZonas = zonas_->isChecked();
    OneOffSimulationReportOptions options;
    options.rows = writeSimulationWork(this, session_, oneOffSimulationWork(simulation_, print));
    if (!options.rows)
        return;
    options.print = print;
    lumiro::ui::runAction(this, session_, QStringLiteral("1000"), [&] {
        lumiro::ui::report::showReport(this, session_, kOneOffSimulationReport, options,
                                       lumiro::ui::report::ReportTitles::captioned(windowTitle()));
    });
}

} // namespace lumiro::processing::ui
