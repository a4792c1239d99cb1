#include "CondominiumListWindow.h"

#include "condominiums/ui/CondominiumReports.h"
#include "condominiums/ui/CondominiumWindow.h"
#include "core/SetupRow.h"
#include "core/CsvFile.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>

namespace lumiro::condominiums::ui {

namespace {

using lumiro::ui::DataGrid;
using Sort = CondominiumList::Sort;

enum Command { Inserir = 0, Alterar = 1, Eliminar = 2, Imprimir = 3, Exportar = 4 };
constexpr int kTextNadaExportar = 12047; // "Tabela Vazia!"

lumiro::ui::ListWindow::Setup setupOf(const Session& s)
{
    const auto t = [&s](int id) { return s.text(id); };
    constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    lumiro::ui::ListWindow::Setup setup;
    setup.objectName = QStringLiteral("frmCondominios");
    setup.captionText = 10449;
    setup.fields = CondominiumList::fields();
    setup.columns = {DataGrid::Column{{}, 0},           DataGrid::Column{t(10403), 55},
                     DataGrid::Column{t(11477), 270},   DataGrid::Column{t(12227), 47, right},
                     DataGrid::Column{t(11040), 60, right}, DataGrid::Column{t(11713), 60, right},
                     DataGrid::Column{t(10924), 47, right}, DataGrid::Column{t(10894), 80, right}};
    setup.sortColumn = 1;
    setup.commandTexts = {t(11159), t(10169), t(10805), t(11097), t(10977)};
    setup.commandNames = {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar"),
                          QStringLiteral("Imprimir"), QStringLiteral("Exportar")};
    return setup;
}

} // namespace

CondominiumListWindow::CondominiumListWindow(Session& session, lumiro::ui::WindowRegistry* registry,
                                             std::optional<rights::RightsRow> rights, QWidget* parent)
    : ListWindow(session, setupOf(session), rights, parent)
    , registry_(registry)
{
    activos_ = new QCheckBox(session.text(10450), this);
    activos_->setObjectName(QStringLiteral("chkEstado0"));
    inactivos_ = new QCheckBox(session.text(10452), this);
    inactivos_->setObjectName(QStringLiteral("chkEstado1"));
    emConstrucao_ = new QCheckBox(session.text(10451), this);
    emConstrucao_->setObjectName(QStringLiteral("chkEstado2"));
    for (QCheckBox* b : {activos_, inactivos_, emConstrucao_}) {
        ownFilters()->addWidget(b);
        connect(b, &QCheckBox::clicked, this, [this] { search(); });
    }
    ownFilters()->addStretch(1);
    activos_->setChecked(true);
    resize(640, 520);

    connect(command(Inserir), &QAction::triggered, this, [this] { openRecord(records::Mode::Insert); });
    connect(command(Alterar), &QAction::triggered, this, [this] { openRecord(records::Mode::Alter); });
    connect(command(Eliminar), &QAction::triggered, this, [this] { openRecord(records::Mode::Delete); });
    connect(command(Imprimir), &QAction::triggered, this, &CondominiumListWindow::print);
    connect(command(Exportar), &QAction::triggered, this, [this] { exportClients(); });
    connect(grid(), &DataGrid::rowActivated, this, [this](int row) {
        if (grid()->keyAt(row).isEmpty())
            return;
        QStringList warnings;
        const int allowed = rights::permissaoConsulta(session_, QStringLiteral("Condominio"), &warnings);
        for (const QString& w : warnings)
            lumiro::ui::mostraMensagem(this, w, lumiro::ui::Warning, session_.languageOffset);
        if (allowed == 1) {
            grid()->selectRow(row);
            openRecord(records::Mode::Consult);
        }
    });
    search();
}

CondominiumListWindow::~CondominiumListWindow()
{
    if (record_)
        delete record_.data();
}

CondominiumList::Filter CondominiumListWindow::filter() const
{
    CondominiumList::Filter f;
    const auto field = chosenField();
    f.field = field ? std::optional(CondominiumList::Field(*field)) : std::nullopt;
    f.condition = condition();
    f.value = filterValue();
    return f;
}

CondominiumList::States CondominiumListWindow::states() const
{
    return {activos_->isChecked(), inactivos_->isChecked(), emConstrucao_->isChecked()};
}

CondominiumList::Sort CondominiumListWindow::sort() const
{
    const int column = grid()->sortColumn();
    return column >= 1 && column <= 7 ? Sort(column - 1) : Sort::Exercicio;
}

void CondominiumListWindow::search()
{
    try {
        const auto lines = CondominiumList::search(session_.db(), filter(), states(), sort(), session_.languageOffset);
        std::vector<QStringList> rows;
        rows.reserve(lines.size());
        for (const CondominiumList::Line& l : lines)
            rows.push_back({l.code, l.code, l.nome, l.nZonas, l.nFraccoes, l.permilagem, l.exercicio, l.estado});
        fillGrid(std::move(rows), grid()->currentKey());
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(this, session_, QStringLiteral("905"), e);
    }
}

void CondominiumListWindow::resetOwnFilters()
{
    activos_->setChecked(true);
    inactivos_->setChecked(false);
    emConstrucao_->setChecked(false);
}

void CondominiumListWindow::openRecord(records::Mode mode)
{
    if (record_)
        return;
    QString key;
    if (mode != records::Mode::Insert) {
        key = grid()->currentKey();
        if (key.isEmpty())
            return;
        recordRow_ = grid()->currentRow();
    }
    search();
    QStringList keys;
    for (int r = 0; r < grid()->rowCount(); ++r)
        keys << grid()->keyAt(r);
    try {
        record_ = new CondominiumWindow(session_, registry_, mode, keys, key);
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(this, session_, QStringLiteral("826"), e);
        return;
    }
    record_->setAttribute(Qt::WA_DeleteOnClose, true);
    const bool inserting = mode == records::Mode::Insert;
    connect(record_, &CondominiumWindow::inserted, this, [this] { search(); });
    connect(record_, &CondominiumWindow::closed, this,
            [this, inserting] { recordClosed(inserting, record_ ? record_->currentCode() : QString()); });
    setEnabled(false);
    record_->show();
    record_->raise();
    record_->activateWindow();
}

void CondominiumListWindow::recordClosed(bool inserted, const QString& code)
{
    setEnabled(true);
    search();
    if (inserted)
        grid()->selectRow(std::max(0, grid()->rowOfKey(code)));
    else if (grid()->rowCount() > 0)
        grid()->selectRow(recordRow_ < grid()->rowCount() ? recordRow_ : grid()->rowCount() - 1);
    activateWindow();
}

void CondominiumListWindow::print()
{
    if (grid()->rowCount() == 0)
        return;
    try {
        SetupRow::write(session_.db(), {{QStringLiteral("Ordenacao"), CondominiumList::reportOrder(sort())}});
        CondominiumListOptions options;
        if (!states().all())
            options.states = states().codes();
        options.detalhada = false;
        mostraListaCondominios(this, session_, options);
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(this, session_, QStringLiteral("ERR0910"), e);
    }
}

void CondominiumListWindow::exportClients(const QString& chosenPath)
{
    QString path = chosenPath;
    if (path.isEmpty()) {
        const QString folder = lastExportPath_.isEmpty() ? QDir::homePath() : QFileInfo(lastExportPath_).absolutePath();
        path = QFileDialog::getSaveFileName(this, session_.text(CondominiumList::kTextExportacao),
                                            QDir(folder).filePath(CondominiumList::clientsFileName(QDateTime::currentDateTime())),
                                            QStringLiteral("Documentos de texto (*.txt)"));
        if (path.isEmpty())
            return;
    }
    lastExportPath_ = path;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const auto clients = CondominiumList::clients(session_.db(), filter(), states(), sort());
        if (clients.empty()) {
            QApplication::restoreOverrideCursor();
            lumiro::ui::mostraMensagem(this, session_.text(kTextNadaExportar), lumiro::ui::Information,
                                       session_.languageOffset);
            return;
        }
        if (csv::writeFile(path, CondominiumList::clientsFile(clients)) != csv::WriteResult::Written)
            throw std::runtime_error(QStringLiteral("O ficheiro %1 não pode ser escrito.").arg(path).toStdString());
        QApplication::restoreOverrideCursor();
        lumiro::ui::mostraMensagem(this,
                                   session_.text(CondominiumList::kTextExportacaoCriada) + QLatin1Char(' ')
                                       + QDir::toNativeSeparators(path) + QLatin1Char('.'),
                                   lumiro::ui::Information, session_.languageOffset);
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        lumiro::ui::mostraMensagem(this,
                                   session_.text(CondominiumList::kTextErroExportacao) + QStringLiteral(":\n\n")
                                       + QString::fromUtf8(e.what()),
                                   lumiro::ui::Error, session_.languageOffset);
    }
}

void CondominiumListWindow::closeEvent(QCloseEvent* event)
{
    if (record_) {
        event->ignore();
        record_->raise();
        return;
    }
    ListWindow::closeEvent(event);
}

} // namespace lumiro::condominiums::ui
