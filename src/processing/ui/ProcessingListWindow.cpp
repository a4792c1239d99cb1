/*
 * Builds the processing maintenance list: a two-command toolbar gated by the rights row, a
 * field/condition/value filter and a ListGrid read whole, which fills once at the end of
 * construction. Each search turns the combo choices into a lists::Filter and relists the grid,
 * passing the current key. Change and consult open a single one-off window at a time through the
 * registry, and its destruction triggers a new search. Deleting a periodic row opens a
 * DeletionWindow and disables the list until that window is destroyed, while other rows are
 * deleted in place through ProcessingDeletion. The two QPointer members read null once their
 * windows are gone.
 */
#include "ProcessingListWindow.h"

#include "processing/ProcessingDeletion.h"
#include "processing/ProcessingList.h"
#include "processing/ui/BatchResultWindows.h"
#include "processing/ui/DeletionWindow.h"

#include "core/ListQuery.h"
#include "core/TextIds.h"
#include "core/ui/ListGrid.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"
#include "core/ui/RecordOpener.h"
#include "core/ui/Toolbars.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/PreparaRelatorio.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

namespace lumiro::processing::ui {

using lumiro::ui::DataGrid;
using lumiro::ui::ListGrid;

// The last steps depend on order: the filter defaults are set only after every widget exists and
// the signals are connected, and procurar() runs last so the grid fills with that filter.
ProcessingListWindow::ProcessingListWindow(Session& session, lumiro::ui::WindowRegistry* registry,
                                           std::optional<rights::RightsRow> rights, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , session_(session)
    , registry_(registry)
{
    setObjectName(QStringLiteral("frmProcessamentos"));
    setWindowTitle(session.text(txt::ManterProcessamentos));
    auto t = [&session](int id) { return session.text(id); };

    auto* manutencao = new QToolBar(this);
    manutencao->setObjectName(QStringLiteral("Manutencao"));
    // The actions are taken by position below, the first as Alterar and the second as Eliminar,
    // matching the order of the captions given.
    const auto actions = lumiro::ui::addCommands(manutencao, {t(txt::Alterar), t(txt::Eliminar)},
                                                 {QStringLiteral("Alterar"), QStringLiteral("Eliminar")});
    commands_[Alterar] = actions[0];
    commands_[Eliminar] = actions[1];
    // Change opens the one-off window, which may not be there yet.
    const bool oneOffAvailable = registry_ && registry_->has(kOneOffWindow);
    // An empty rights optional disables both commands; Alterar also needs the alter right and a
    // registered one-off window.
    commands_[Alterar]->setEnabled(rights && rights->alterar && oneOffAvailable);
    if (!oneOffAvailable)
        commands_[Alterar]->setToolTip(lumiro::ui::WindowRegistry::unavailableText(session.languageOffset));
    commands_[Eliminar]->setEnabled(rights && rights->eliminar);

    auto* filtro = new QGroupBox(t(txt::Filtro), this);
    filtro->setObjectName(QStringLiteral("Frame1"));
    campo_ = new QComboBox(filtro);
    campo_->setObjectName(QStringLiteral("cmbCampo"));
    // The combo index is used directly as the filter's field index in procurar(), so the items
    // must stay in the order of processingList().fields, with none added or skipped.
    for (const lists::FilterField& f : processingList().fields)
        campo_->addItem(t(f.textId));
    condicao_ = new QComboBox(filtro);
    condicao_->setObjectName(QStringLiteral("cmbCondicao"));
    condicao_->addItems(lists::conditionCaptions(session.languageOffset));
    valor_ = new QLineEdit(filtro);
    valor_->setObjectName(QStringLiteral("txtValor"));
    auto* procurarBtn = new QPushButton(t(txt::Procurar), filtro);
    procurarBtn->setObjectName(QStringLiteral("cmdProcurar"));
    auto* cancelar = new QPushButton(t(txt::Limpar), filtro);
    cancelar->setObjectName(QStringLiteral("cmdCancelarProcura"));
    for (QPushButton* b : {procurarBtn, cancelar})
        b->setAutoDefault(false);
    auto* fl = new QGridLayout(filtro);
    fl->addWidget(new QLabel(t(txt::Campo), filtro), 0, 0);
    fl->addWidget(new QLabel(t(txt::Condicao), filtro), 0, 1);
    fl->addWidget(new QLabel(t(txt::Valor), filtro), 0, 2);
    fl->addWidget(campo_, 1, 0);
    fl->addWidget(condicao_, 1, 1);
    fl->addWidget(valor_, 1, 2);
    fl->addWidget(procurarBtn, 1, 3);
    fl->addWidget(cancelar, 1, 4);

    grid_ = new lumiro::ui::ListGrid(session, processingList(), this);
    // The processings of the current exercises: a short list, read whole.
    grid_->setBlockSize(lumiro::ui::BlockListModel::kWhole);
    grid_->setReadLocation(QStringLiteral("905"));
    grid_->setObjectName(QStringLiteral("Quadro"));
    headerBand(grid_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(manutencao);
    layout->addWidget(filtro);
    layout->addWidget(grid_, 1);
    resize(720, 520);

    connect(commands_[Alterar], &QAction::triggered, this, &ProcessingListWindow::alterar);
    connect(commands_[Eliminar], &QAction::triggered, this, &ProcessingListWindow::eliminar);
    connect(procurarBtn, &QPushButton::clicked, this, &ProcessingListWindow::procurar);
    connect(cancelar, &QPushButton::clicked, this, &ProcessingListWindow::cancelarProcura);
    // Enter in the value box only moves the focus to the search button; the search itself runs on
    // the button's click.
    connect(valor_, &QLineEdit::returnPressed, procurarBtn, [procurarBtn] { procurarBtn->setFocus(); });
    connect(campo_, qOverload<int>(&QComboBox::currentIndexChanged), this, &ProcessingListWindow::campoEscolhido);
    // A sort request runs a full search, so the new order is applied together with the current
    // filter.
    connect(grid_, &DataGrid::sortRequested, this, &ProcessingListWindow::procurar);
    connect(grid_, &DataGrid::rowActivated, this, &ProcessingListWindow::consultar);

    campo_->setCurrentIndex(1); // "Condomínio"
    condicao_->setCurrentIndex(0); // "Parte"
    // Also called directly, so the condition and value boxes are set even if the index change
    // emitted no signal.
    campoEscolhido();
    procurar();
}

// The destroyed connection is removed first because its lambda re-enables and re-lists this
// widget, which is being torn down. The window was created without a parent, so the list deletes
// it itself.
ProcessingListWindow::~ProcessingListWindow()
{
    if (deletion_) {
        disconnect(deletion_, nullptr, this, nullptr);
        delete deletion_.data();
    }
}

// c must be Alterar or Eliminar; it indexes the two-element array directly.
QAction* ProcessingListWindow::command(Command c) const
{
    return commands_[c];
}

void ProcessingListWindow::campoEscolhido()
{
    // A field counts as chosen only when it has an index and a non-blank caption, so the index -1
    // set by cancelarProcura disables both boxes.
    const bool chosen = campo_->currentIndex() >= 0 && !campo_->currentText().trimmed().isEmpty();
    condicao_->setEnabled(chosen);
    valor_->setEnabled(chosen);
}

// Field and condition are set only when a field is chosen and the condition index maps to a
// Condition; otherwise they keep the Filter's defaults. The value is copied in every case. The
// current key is passed to relist so the grid can return to the same processing.
void ProcessingListWindow::procurar()
{
    lists::Filter filter;
    const std::optional<lists::Condition> condition = lists::conditionAt(condicao_->currentIndex());
    if (campo_->currentIndex() >= 0 && !campo_->currentText().trimmed().isEmpty() && condition) {
        filter.field = campo_->currentIndex();
        filter.condition = *condition;
    }
    filter.value = valor_->text();
    lumiro::ui::runAction(this, session_, QStringLiteral("905"),
                          [&] { grid_->relist(processingListQuery(filter), grid_->currentKey()); });
}

void ProcessingListWindow::cancelarProcura()
{
    campo_->setCurrentIndex(-1);
    condicao_->setCurrentIndex(-1);
    valor_->clear();
    condicao_->setEnabled(false);
    valor_->setEnabled(false);
    procurar();
}

void ProcessingListWindow::alterar()
{
    // With no current row the key is empty, and abreProcessamento does nothing.
    abreProcessamento(kOneOffChange, grid_->currentRow());
}

void ProcessingListWindow::consultar(int row)
{
    abreProcessamento(kOneOffConsult, row);
}

// Only one one-off window is open at a time. If one exists, it is brought forward, and the request
// for this row and mode is dropped. The key goes through toLongLong, which gives 0 for non-numeric
// text.
void ProcessingListWindow::abreProcessamento(const QString& mode, int row)
{
    const QString key = grid_->keyAt(row);
    if (key.isEmpty() || !registry_ || !registry_->has(kOneOffWindow))
        return;
    if (oneOff_) {
        oneOff_->raise();
        oneOff_->activateWindow();
        return;
    }
    lumiro::ui::WindowRequest request{&session_, this, mode, OneOffOpening{key.toLongLong()}, std::nullopt};
    QWidget* w = registry_->create(kOneOffWindow, request);
    if (!w)
        return;
    // Closing destroys the window. This clears oneOff_ and fires the destroyed connection below.
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    oneOff_ = w;
    // Its change or a deletion made meanwhile shows in the list.
    connect(w, &QObject::destroyed, this, [this] { procurar(); });
    w->show();
    w->raise();
    w->activateWindow();
}

// The row is judged periodic from its month column text. A non-periodic row is deleted alone after
// an OK/Cancel warning, and Cancel leaves it untouched.
void ProcessingListWindow::eliminar()
{
    const int row = grid_->currentRow();
    const QString key = grid_->keyAt(row);
    if (key.isEmpty())
        return;
    if (!periodicRow(grid_->text(row, ListaMes))) {
        if (lumiro::ui::confirmaOkCancelar(this, session_.text(txt::EstaOperacaoVaiEliminarTodosOs), MessageKind::Warning,
                                           session_.languageOffset))
            eliminarPontual(key.toLongLong());
        return;
    }
    // A periodic row: its whole month goes, through the deletion window.
    DeletionWindow::Preset preset;
    lumiro::ui::runAction(this, session_, QStringLiteral("ERR0910"),
                          [&] { preset.condominio = condominiumItem(session_.db(), grid_->text(row, ListaCondominio)); });
    // Month and year come from the row's text; toInt gives 0 for non-numeric text.
    preset.mes = grid_->text(row, ListaMes).toInt();
    preset.ano = grid_->text(row, ListaAno).toInt();
    // A window of its own: the list is disabled while it is open.
    auto* w = new DeletionWindow(session_, nullptr, QDate(), preset);
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    lumiro::ui::keepAbove(w, this);
    deletion_ = w;
    setEnabled(false);
    // When the deletion window is destroyed, the list is enabled again and searches again, so a
    // month deleted there disappears from the grid.
    connect(w, &QObject::destroyed, this, [this] {
        setEnabled(true);
        procurar();
    });
    w->show();
    w->raise();
    w->activateWindow();
}

// ask shows each DeletionQuestion as a yes/no question. The deletion calls working to put up a
// FrmInforma cover, and processEvents lets the cover paint before the work starts.
void ProcessingListWindow::eliminarPontual(std::int64_t codProcessamento)
{
    const int lang = session_.languageOffset;
    auto ask = [this, lang](const DeletionQuestion& q) { return lumiro::ui::pergunta(this, q.text, lang, true); };
    std::unique_ptr<lumiro::ui::FrmInforma> cover;
    auto working = [this, &cover, lang] {
        cover = std::make_unique<lumiro::ui::FrmInforma>(lang);
        cover->iniciaForm(this);
        QApplication::processEvents();
    };
    DeletionResult result;
    lumiro::ui::runAction(this, session_, QStringLiteral("ERR0910"), [&] {
        ProcessingDeletion deletion(session_);
        result = deletion.eliminarProcessamentoPontual(codProcessamento, ask, working);
    });
    // A cover exists only if working() was called. A run stopped before that point leaves the list
    // as it is, with no new search.
    const bool worked = cover != nullptr;
    if (cover)
        cover->unload();
    cover.reset();
    if (worked)
        procurar();
    // Messages are shown after the cover is removed. A captured failure is then rethrown inside
    // runAction, so it is reported the same way as an exception thrown directly.
    for (const DeletionMessage& m : result.messages)
        lumiro::ui::mostraMensagem(this, m.text, m.kind, lang);
    if (result.failure)
        lumiro::ui::runAction(this, session_, QStringLiteral("ERR0910"), [&] { std::rethrow_exception(result.failure); });
}

// Null once the deletion window has been destroyed, because deletion_ is a QPointer.
DeletionWindow* ProcessingListWindow::deletionWindow() const
{
    return deletion_;
}

} // namespace lumiro::processing::ui
