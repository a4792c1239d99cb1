#include "ProcessingListWindow.h"

#include "processing/ProcessingDeletion.h"
#include "processing/ProcessingList.h"
#include "processing/ui/BatchResultWindows.h"
#include "processing/ui/DeletionWindow.h"

#include "core/ListQuery.h"
#include "core/TextIds.h"
#include "core/ui/ListGrid.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/RegisterFilters.h"
#include "core/ui/MessageBox.h"
#include "core/ui/RecordOpener.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/PreparaRelatorio.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace lumiro::processing::ui {

using lumiro::ui::DataGrid;

ProcessingListWindow::ProcessingListWindow(Session& session, lumiro::ui::WindowRegistry* registry,
                                           std::optional<rights::RightsRow> rights, QWidget* parent)
    // The processings of the current exercises: a short list, read whole.
    : RegisterWindow(session, registry,
                     {.objectName = QStringLiteral("frmProcessamentos"), .caption = txt::ManterProcessamentos,
                      .table = &processingList(), .blockSize = lumiro::ui::BlockListModel::kWhole,
                      .location = QStringLiteral("905"), .size = {720, 520}},
                     parent)
{
    const auto actions = addToolbar(QStringLiteral("Manutencao"), {txt::Alterar, txt::Eliminar},
                                    {QStringLiteral("Alterar"), QStringLiteral("Eliminar")});
    commands_[Alterar] = actions[0];
    commands_[Eliminar] = actions[1];
    // Change opens the one-off window, which may not be there yet; a
    // deletion is the list's own.
    enableRecordCommands({nullptr, commands_[Alterar]}, rights, kOneOffWindow);
    enableRecordCommands({nullptr, nullptr, commands_[Eliminar]}, rights);

    QStringList fields;
    for (const lists::FilterField& f : processingList().fields)
        fields << session.text(f.textId);
    filtro_ = addFilter(std::make_unique<lumiro::ui::FieldFilter>(this, fields));
    QPushButton* procurarBtn = filtro_->findButton();
    connect(filtro_->valueBox(), &QLineEdit::returnPressed, procurarBtn, [procurarBtn] { procurarBtn->setFocus(); });

    connect(commands_[Alterar], &QAction::triggered, this, &ProcessingListWindow::alterar);
    connect(commands_[Eliminar], &QAction::triggered, this, &ProcessingListWindow::eliminar);
    connect(grid(), &DataGrid::rowActivated, this, &ProcessingListWindow::consultar);

    filtro_->choose(1, 0); // "Condomínio", "Parte"
    procurar();
}

ProcessingListWindow::~ProcessingListWindow()
{
    if (deletion_) {
        disconnect(deletion_, nullptr, this, nullptr);
        delete deletion_.data();
    }
}

QAction* ProcessingListWindow::command(Command c) const
{
    return commands_[c];
}

lists::ListQuery ProcessingListWindow::query() const
{
    return processingListQuery(filtro_->filter());
}

void ProcessingListWindow::procurar()
{
    readList();
}

void ProcessingListWindow::cancelarProcura()
{
    filtro_->reset();
    procurar();
}

void ProcessingListWindow::alterar()
{
    abreProcessamento(kOneOffChange, grid()->currentRow());
}

void ProcessingListWindow::consultar(int row)
{
    abreProcessamento(kOneOffConsult, row);
}

void ProcessingListWindow::abreProcessamento(const QString& mode, int row)
{
    const QString key = grid()->keyAt(row);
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
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    oneOff_ = w;
    // Its change or a deletion made meanwhile shows in the list.
    connect(w, &QObject::destroyed, this, [this] { procurar(); });
    w->show();
    w->raise();
    w->activateWindow();
}

void ProcessingListWindow::eliminar()
{
    const int row = grid()->currentRow();
    const QString key = grid()->keyAt(row);
    if (key.isEmpty())
        return;
    if (!periodicRow(grid()->text(row, ListaMes))) {
        if (lumiro::ui::confirmaOkCancelar(this, session_.text(txt::EstaOperacaoVaiEliminarTodosOs), MessageKind::Warning,
                                           session_.languageOffset))
            eliminarPontual(key.toLongLong());
        return;
    }
    // A periodic row: its whole month goes, through the deletion window.
    DeletionWindow::Preset preset;
    lumiro::ui::runAction(this, session_, QStringLiteral("ERR0910"),
                          [&] { preset.condominio = condominiumItem(session_.db(), grid()->text(row, ListaCondominio)); });
    preset.mes = grid()->text(row, ListaMes).toInt();
    preset.ano = grid()->text(row, ListaAno).toInt();
    // A window of its own: the list is disabled while it is open.
    auto* w = new DeletionWindow(session_, nullptr, QDate(), preset);
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    lumiro::ui::keepAbove(w, this);
    deletion_ = w;
    setEnabled(false);
    connect(w, &QObject::destroyed, this, [this] {
        setEnabled(true);
        procurar();
    });
    w->show();
    w->raise();
    w->activateWindow();
}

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
    const bool worked = cover != nullptr;
    if (cover)
        cover->unload();
    cover.reset();
    if (worked)
        procurar();
    for (const DeletionMessage& m : result.messages)
        lumiro::ui::mostraMensagem(this, m.text, m.kind, lang);
    if (result.failure)
        lumiro::ui::runAction(this, session_, QStringLiteral("ERR0910"), [&] { std::rethrow_exception(result.failure); });
}

DeletionWindow* ProcessingListWindow::deletionWindow() const
{
    return deletion_;
}

} // namespace lumiro::processing::ui
