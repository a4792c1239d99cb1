/*
 * Builds the occurrence query on RegisterWindow: five toolbar commands kept in Command order, the
 * date filter, seven pick boxes, five state boxes and the summary or detail choice. criteria()
 * gathers all of them into one OccurrenceCriteria, which both the grid's query (searchQuery) and
 * the printed report use. "Exportar" is offered only after a listing found rows, and each new
 * listing or a clear hides it again. The picks are filled once at construction, except the
 * equipment pick, which waits for a condominium.
 */
#include "OccurrenceQueryWindow.h"

#include "core/CsvFile.h"
#include "core/TextIds.h"
#include "core/ui/BlockListModel.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/ListGrid.h"
#include "core/ui/RegisterFilters.h"
#include "core/ui/report/Relatorios.h"
#include "occurrences/OccurrenceRecord.h"
#include "occurrences/OccurrenceSheet.h"
#include "occurrences/ui/OccurrenceRecordWindows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumiro::occurrences::ui {

using lumiro::ui::named;

OccurrenceQueryWindow::OccurrenceQueryWindow(Session& session, lumiro::ui::WindowRegistry* registry, QWidget* parent)
    // The export and the print follow every row the grid shows.
    : RegisterWindow(session, registry,
                     {.objectName = QStringLiteral("frmGrelhaListagem"), .caption = txt::ConsultaDeOcorrencias,
                      .table = &searchColumns(), .blockSize = lumiro::ui::BlockListModel::kWhole,
                      .location = QStringLiteral("755"), .size = {980, 620}},
                     parent)
    , choose_([language = session.languageOffset](QWidget* p) {
        return lumiro::ui::escolheFicheiroCsv(p, language, true);
    })
{
    using namespace lumiro::ui;
    const auto t = [&session](int id) { return session.text(id); };
    const std::vector<QAction*> actions =
        addToolbar(QStringLiteral("Manutencao"), {txt::Estados, txt::Visualizar, txt::Imprimir, txt::Limpar, txt::Exportar_12325},
                   {QStringLiteral("Estados"), QStringLiteral("Visualizar"), QStringLiteral("Imprimir"),
                    QStringLiteral("Limpar"), QStringLiteral("Exportar")});
    // command() takes action i as Command i, so the names must stay in enum order. commands_ holds
    // exactly five, so the list, the enum and the array grow together.
    std::copy(actions.begin(), actions.end(), commands_.begin());
    // The export stays hidden until a listing finds rows.
    command(Exportar)->setVisible(false);

    QGroupBox* filtros = addFilterFrame(QString());
    datas_ = addFilter(std::make_unique<OccurrenceDateFilter>(this));
    // stateBox() indexes estados_ by OccurrenceState, and criteria() copies them by the same
    // index, so these two arrays must follow that enum's order.
    const int stateTexts[] = {txt::PorParticipar, txt::PorIniciar, txt::EmCurso, txt::Concluida, txt::Lancada};
    const char* stateNames[] = {"chkPorParticipar", "chkPorIniciar", "chkEmcurso", "chkConcluida", "chkLancada"};
    for (std::size_t i = 0; i < estados_.size(); ++i)
        estados_[i] = named(new QCheckBox(t(stateTexts[i]), filtros), QString::fromLatin1(stateNames[i]));
    resumida_ = named(new QRadioButton(t(txt::Resumida), filtros), QStringLiteral("oprResumida"));
    detalhada_ = named(new QRadioButton(t(txt::Detalhada), filtros), QStringLiteral("optDetalhada"));
    resumida_->setChecked(true);

    QGridLayout* fl = filterGrid();
    // Picks: chosen from their rows only; Delete or Backspace clears one.
    const std::vector<int> clear{Qt::Key_Delete, Qt::Key_Backspace};
    condominio_ = addPick(QStringLiteral("cboCondominio"), txt::Condominio, clear);
    fornecedor_ = addPick(QStringLiteral("cboFornecedor"), txt::Terceiro, clear);
    tipo_ = addPick(QStringLiteral("cboTipo"), txt::TipoOcorrencia, clear);
    tipoIntervencao_ = addPick(QStringLiteral("cboTipoIntervencao"), txt::TipoIntervencao, clear);
    tipoEquipamento_ = addPick(QStringLiteral("cboTipoEquipamento"), txt::TipoEquipamento, clear);
    equipamento_ = addPick(QStringLiteral("cboEquipamento"), txt::Equipamento, clear);
    gestor_ = addPick(QStringLiteral("cmbGestor"), txt::Gestor_11073);
    auto* states = new QVBoxLayout;
    for (QCheckBox* c : estados_)
        states->addWidget(c);
    // The states take columns 4 and 5 of rows 1 to 5. The report kinds take columns 6 and 7 of
    // rows 1 and 2.
    fl->addLayout(states, 1, 4, 5, 2);
    auto* kinds = new QVBoxLayout;
    kinds->addWidget(resumida_);
    kinds->addWidget(detalhada_);
    fl->addLayout(kinds, 1, 6, 2, 2);

    connect(command(Estados), &QAction::triggered, this, &OccurrenceQueryWindow::estados);
    readsOn(command(Visualizar));
    connect(command(Imprimir), &QAction::triggered, this, &OccurrenceQueryWindow::imprimir);
    connect(command(Limpar), &QAction::triggered, this, &OccurrenceQueryWindow::limpar);
    connect(command(Exportar), &QAction::triggered, this, &OccurrenceQueryWindow::exportar);
    // Only a choice made by the user (activated) refills the equipment. A condominium set by code
    // leaves it as it was.
    connect(condominio_->box(), qOverload<int>(&QComboBox::activated), this, &OccurrenceQueryWindow::fillEquipment);
    connect(grid(), &DataGrid::rowActivated, this, &OccurrenceQueryWindow::consult);

    run([this] {
        db::Database& db = session_.db();
        const QueryChoices choices = queryChoices(db);
        condominio_->setRows(choices.condominios);
        fornecedor_->setRows(OccurrenceRecord::suppliers(db));
        tipo_->setRows(OccurrenceRecord::types(db));
        tipoIntervencao_->setRows(OccurrenceRecord::interventionTypes(db));
        tipoEquipamento_->setRows(choices.tiposEquipamento);
        gestor_->setRows(choices.gestores);
    });
}

void OccurrenceQueryWindow::sortAsked(int)
{
    // Nothing is queried before the first listing. After it, the grid's stored query runs again,
    // so edits made to the filters since then are ignored.
    if (grid()->listed())
        run([this] { grid()->relist(grid()->query()); });
}

lists::ListQuery OccurrenceQueryWindow::query() const
{
    return searchQuery(criteria());
}

void OccurrenceQueryWindow::fillEquipment()
{
    const QString code = condominio_->key().toString();
    // An empty key leaves the equipment rows untouched, so a cleared condominium still offers the
    // previous condominium's items.
    if (!code.isEmpty())
        run([this, &code] { equipamento_->setRows(OccurrenceRecord::equipment(session_.db(), code)); });
}

OccurrenceCriteria OccurrenceQueryWindow::criteria() const
{
    OccurrenceCriteria c;
    datas_->fill(c);
    c.condominio = condominio_->key().toString();
    c.fornecedor = fornecedor_->key().toLongLong();
    c.tipo = tipo_->key().toLongLong();
    c.tipoIntervencao = tipoIntervencao_->key().toLongLong();
    c.tipoEquipamento = tipoEquipamento_->key().toLongLong();
    c.equipamento = equipamento_->key().toString();
    c.utilizador = gestor_->key().toString();
    for (std::size_t i = 0; i < estados_.size(); ++i)
        c.estados[i] = estados_[i]->isChecked();
    return c;
}

bool OccurrenceQueryWindow::readList()
{
    // Hidden first, so a refused or empty listing never leaves the export offered for older rows.
    command(Exportar)->setVisible(false);
    if (!RegisterWindow::readList(QString()))
        return false;
    const bool rows = grid()->rowCount() > 0;
    if (!rows)
        warn(txt::NaoExistemRegistosNestasCondicoes);
    command(Exportar)->setVisible(rows);
    return rows;
}

void OccurrenceQueryWindow::imprimir()
{
    // The dates are checked first, with their own warning and focus, before anything is fetched.
    if (!datas_->read())
        return;
    OccurrenceSheetOptions options;
    options.criteria = criteria();
    bool none = false;
    // The occurrences are fetched only to learn whether any exist. Printing stops here when run
    // reports a failure.
    if (!run([this, &options, &none] { none = occurrencesOf(session_.db(), options).empty(); }))
        return;
    if (none) {
        warn(txt::NaoExistemRegistosNestasCondicoes);
        return;
    }
    // The detailed option picks the sheet report, otherwise the summary. Both get the same
    // options.
    lumiro::ui::report::showReport(this, session_, detalhada_->isChecked() ? kOccurrenceSheet : kOccurrenceSummary,
                                   options);
    // After the preview, the grid is listed with the same criteria, so it shows what was printed.
    visualizar();
}

void OccurrenceQueryWindow::exportar()
{
    // With no chooser, or with a cancelled choice (an empty path), nothing is written.
    const QString path = choose_ ? choose_(this) : QString();
    if (path.isEmpty())
        return;
    std::vector<QStringList> rows;
    for (int r = 0; r < grid()->rowCount(); ++r) {
        QStringList cells;
        // Column 0 is left out. Every other column of searchColumns is written, in grid order.
        for (int c = 1; c < int(searchColumns().columns.size()); ++c)
            cells << grid()->text(r, c);
        rows.push_back(cells);
    }
    lumiro::ui::reportCsvWrite(this, csv::writeFile(path, exportFile(rows)), path,
                               lumiro::ui::exportTexts(txt::OcorreuUmErroDuranteAExportacao), session_.languageOffset);
}

void OccurrenceQueryWindow::limpar()
{
    command(Exportar)->setVisible(false);
    resetFilters();
    // The focus goes to the interval's first box, then one control back.
    datas_->firstBox()->setFocus(Qt::OtherFocusReason);
    // QWidget handles a Backtab key press by moving the focus to the previous control, and
    // sendEvent delivers it at once.
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QCoreApplication::sendEvent(datas_->firstBox(), &back);
    // The grid is cleared after the reset, so no rows from the old criteria remain.
    grid()->clear();
}

void OccurrenceQueryWindow::estados()
{
    auto* help = new QListWidget(this);
    help->setWindowFlag(Qt::Window);
    // The list frees itself when closed. Each press opens a new one, so several can be open at
    // once.
    help->setAttribute(Qt::WA_DeleteOnClose);
    help->setObjectName(QStringLiteral("FrmHelp"));
    help->setWindowTitle(session_.text(txt::EstadosDeOcorrencia));
    help->addItems(stateHelpLines());
    help->resize(640, 420);
    help->show();
}

void OccurrenceQueryWindow::consult(int row)
{
    const QString key = grid()->keyAt(row);
    if (key.isEmpty())
        return;
    // Consult mode, with the single key as both the key list and the current key. Being
    // application-modal, the record blocks input to other windows until it closes.
    auto* record = new OccurrenceWindow(session_, registry_, records::Mode::Consult, {key}, key,
                                        QDateTime::currentDateTime(), this);
    record->setWindowFlag(Qt::Window);
    record->setAttribute(Qt::WA_DeleteOnClose);
    record->setWindowModality(Qt::ApplicationModal);
    record->show();
}

} // namespace lumiro::occurrences::ui
