/*
 * Implements the condominium list window on top of ListWindow. setupOf gives the base class its
 * fixed configuration: object name, columns, command texts and names, consult and rights keys, and
 * locations. The constructor adds three state check boxes, each of which runs search again on
 * every click. filter, states and sort turn the window's controls into CondominiumList values.
 * query combines filter and states for the base class, and print and exportClients reuse the same
 * values, so the report and the clients file follow what the grid shows. createRecord opens a
 * CondominiumWindow for the chosen key.
 */
#include "CondominiumListWindow.h"

#include "condominiums/CondominiumListReport.h"
#include "condominiums/ui/CondominiumWindow.h"
#include "core/SetupRow.h"
#include "core/CsvFile.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"
#include "core/ui/report/Relatorios.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>

namespace lumiro::condominiums::ui {

namespace {

// These indices follow the order of commandTexts and commandNames in setupOf. command(Imprimir) is
// therefore the fourth toolbar command and command(Exportar) the fifth, and reordering either list
// breaks the connections in the constructor.
enum Command { Inserir = 0, Alterar = 1, Eliminar = 2, Imprimir = 3, Exportar = 4 };

lumiro::ui::ListWindow::Setup setupOf(const Session& s)
{
    const auto t = [&s](int id) { return s.text(id); };
    lumiro::ui::ListWindow::Setup setup;
    setup.objectName = QStringLiteral("frmCondominios");
    setup.captionText = txt::Condominios_10449;
    // The column table depends on languageOffset, so its headers follow the session's language.
    setup.table = &CondominiumList::columns(s.languageOffset);
    setup.searchLocation = QStringLiteral("905");
    setup.commandTexts = {t(txt::Inserir), t(txt::Alterar), t(txt::Eliminar), t(txt::Imprimir), t(txt::Exportar_10977)};
    setup.commandNames = {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar"),
                          QStringLiteral("Imprimir"), QStringLiteral("Exportar")};
    setup.consultKey = QStringLiteral("Condominio");
    setup.rightsKey = QStringLiteral("Condominio");
    setup.openLocation = QStringLiteral("826");
    setup.reselect = lumiro::ui::RecordOpener::Reselect::SavedRow;
    return setup;
}

} // namespace

CondominiumListWindow::CondominiumListWindow(Session& session, lumiro::ui::WindowRegistry* registry,
                                             std::optional<rights::RightsRow> rights, QWidget* parent)
    : ListWindow(session, setupOf(session), rights, parent)
    , registry_(registry)
{
    activos_ = new QCheckBox(session.text(txt::CondominiosActivos), this);
    activos_->setObjectName(QStringLiteral("chkEstado0"));
    inactivos_ = new QCheckBox(session.text(txt::CondominiosInactivos), this);
    inactivos_->setObjectName(QStringLiteral("chkEstado1"));
    emConstrucao_ = new QCheckBox(session.text(txt::CondominiosEmConstrucao), this);
    emConstrucao_->setObjectName(QStringLiteral("chkEstado2"));
    // Every click queries again at once, because states() reads all three boxes on each search.
    for (QCheckBox* b : {activos_, inactivos_, emConstrucao_}) {
        ownFilters()->addWidget(b);
        connect(b, &QCheckBox::clicked, this, [this] { search(); });
    }
    ownFilters()->addStretch(1);
    // Only active condominiums are listed at first. resetOwnFilters restores this same default.
    activos_->setChecked(true);
    resize(640, 520);

    connect(command(Imprimir), &QAction::triggered, this, &CondominiumListWindow::print);
    connect(command(Exportar), &QAction::triggered, this, [this] { exportClients(); });
    // The first search runs only after the state boxes exist, because query reads them through
    // states().
    search();
}

lumiro::ui::RecordWindow* CondominiumListWindow::createRecord(records::Mode mode, const QStringList& keys,
                                                              const QString& key)
{
    return new CondominiumWindow(session_, registry_, mode, keys, key);
}

CondominiumList::Filter CondominiumListWindow::filter() const
{
    CondominiumList::Filter f;
    const auto field = chosenField();
    // With no field chosen, f.field stays empty instead of holding a converted index.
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
    // Maps the grid's current sort column to a list sort. print and exportClients both use it, so
    // the report and the file keep the on-screen order.
    return CondominiumList::sortOf(grid()->sortColumn());
}

lists::ListQuery CondominiumListWindow::query() const
{
    return CondominiumList::query(filter(), states());
}

void CondominiumListWindow::resetOwnFilters()
{
    activos_->setChecked(true);
    inactivos_->setChecked(false);
    emConstrucao_->setChecked(false);
}

void CondominiumListWindow::print()
{
    // An empty grid prints nothing and shows no message.
    if (grid()->rowCount() == 0)
        return;
    try {
        // The sort order is written to the settings row first, because the report takes its order
        // from the row's Ordenacao value rather than from the options.
        SetupRow::write(session_.db(), {{QStringLiteral("Ordenacao"), CondominiumList::reportOrder(sort())}});
        CondominiumListOptions options;
        // States are passed only when at least one box is unchecked. With all three checked,
        // options.states keeps its default.
        if (!states().all())
            options.states = states().codes();
        options.detalhada = false;
        lumiro::ui::report::showReport(this, session_, kCondominiumListReport, options);
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(this, session_, QStringLiteral("ERR0910"), e);
    }
}

void CondominiumListWindow::exportClients(const QString& chosenPath)
{
    QString path = chosenPath;
    if (path.isEmpty()) {
        // The dialog starts in the folder of the previous export, or in the home folder the first
        // time this window exports.
        const QString folder = lastExportPath_.isEmpty() ? QDir::homePath() : QFileInfo(lastExportPath_).absolutePath();
        path = QFileDialog::getSaveFileName(
            this, session_.text(txt::ExportacaoDeClientes),
            QDir(folder).filePath(CondominiumList::clientsFileName(QDateTime::currentDateTime())),
            session_.text(txt::DocumentosDeTextoTxt));
        // A cancelled dialog returns before lastExportPath_ changes.
        if (path.isEmpty())
            return;
    }
    // The path is remembered before the write, so the next dialog starts there even if this export
    // fails.
    lastExportPath_ = path;
    // release is called on every exit path before a message box, so the box never appears under
    // the wait cursor.
    lumiro::ui::WaitCursor wait;
    try {
        const auto clients = CondominiumList::clients(session_.db(), filter(), states(), sort());
        // An empty selection shows TabelaVazia and creates no file.
        if (clients.empty()) {
            wait.release();
            lumiro::ui::mostraMensagem(this, session_, txt::TabelaVazia, MessageKind::Information);
            return;
        }
        // Any result other than Written becomes an exception carrying the path. The catch below
        // shows it as an error message.
        if (csv::writeFile(path, CondominiumList::clientsFile(clients)) != csv::WriteResult::Written)
            throw std::runtime_error(session_.text(txt::OFicheiro1NaoPodeSer).arg(path).toStdString());
        wait.release();
        lumiro::ui::mostraMensagem(this,
                                   session_.text(txt::OsDadosDeExportacaoForamCriados) + QLatin1Char(' ')
                                       + QDir::toNativeSeparators(path) + QLatin1Char('.'),
                                   MessageKind::Information, session_.languageOffset);
    } catch (const std::exception& e) {
        wait.release();
        lumiro::ui::mostraMensagem(
            this, session_.text(txt::OcorreuUmErroNaCriacaoDos) + QStringLiteral(":\n\n") + QString::fromUtf8(e.what()),
            MessageKind::Error, session_.languageOffset);
    }
}

} // namespace lumiro::condominiums::ui
