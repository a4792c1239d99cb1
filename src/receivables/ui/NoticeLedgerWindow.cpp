/*
 * Lists the notices of a condominium, filtered by fraction, a date range and a debit choice, with
 * commands for notice records, printing and a report. filtro() gathers the filter boxes into one
 * NoticeLedgerFilter. query() turns it into the list query, and listar() copies it into report
 * options. Insert, alter, delete and row activation all open the Aviso window through abreRegisto.
 * Imprimir hands the marked keys to the ImpDoc window. fraccaoLida resolves the fraction typed or
 * picked, both on leaving the box and on reading. Alterar and Eliminar read the list again first
 * when the fraction box no longer matches it.
 */
#include "NoticeLedgerWindow.h"

#include "receivables/DocumentListReport.h"
#include "receivables/DocumentPrinting.h"
#include "receivables/ReceivingSelection.h"

#include "core/TextIds.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ListGrid.h"
#include "core/ui/RegisterFilters.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/Relatorios.h"

#include <QAction>
#include <QComboBox>

#include <algorithm>

namespace lumiro::receivables::ui {

using namespace lumiro::ui;

NoticeLedgerWindow::NoticeLedgerWindow(Session& session, WindowRegistry* registry,
                                       std::optional<rights::RightsRow> rights, QWidget* parent)
    : RegisterWindow(session, registry,
                     {.objectName = QStringLiteral("frmAvisos"), .caption = txt::Avisos, .table = &noticeLedger(),
                      .location = QStringLiteral("ERR0910"), .size = {980, 600}},
                     parent)
{
    // The actions are stored in the order of the Command enum (Inserir 0, Alterar 1, Eliminar 2),
    // which command() indexes, so both orders must stay the same.
    commands_ = addToolbar(QStringLiteral("Manutencao"), {txt::Inserir, txt::Alterar, txt::Eliminar},
                           {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar")});
    // This toolbar has a single action.
    ver_ = addToolbar(QStringLiteral("Tarefas"), {txt::Ver}, {QStringLiteral("Ver")}).front();
    ver_->setToolTip(session.text(txt::VerAvisos));
    const std::vector<QAction*> prints = addToolbar(QStringLiteral("Imprimir"), {txt::Imprimir, txt::Listar},
                                                    {QStringLiteral("Imprimir"), QStringLiteral("Listar")});
    // prints follows the order of the ids: Imprimir, then Listar.
    imprimir_ = prints[0];
    imprimir_->setToolTip(session.text(txt::ImprimirAviso));
    listar_ = prints[1];
    // The record commands are enabled by the rights row for the Aviso window.
    enableRecordCommands(commands_, rights, windows::Aviso::name());
    // Printing is offered only when the ImpDoc window is registered.
    enableWhenRegistered(imprimir_, windows::ImpDoc::name());

    addFilterFrame(QStringLiteral("fraFiltros"));
    condominio_ = addFilter(std::make_unique<CondominiumFilter>(
        this, CondominiumFilter::Options{.blankText = txt::PorFavorSeleccioneUmCondominio, .clearsList = true}));
    // The fraction filter hangs off the condominium filter. Its fill lists that condominium's
    // fractions and stores each one's code as item data, which filtro() later reads back.
    fraccao_ = addFilter(std::make_unique<EntryFilter>(
        this, condominio_,
        EntryFilter::Options{.name = QStringLiteral("cmbFraccao"),
                             .label = txt::Fraccao,
                             .fill = [this](QComboBox* box, const QString& code) {
                                 for (const FraccaoEscolha& f : ReceivingSelection::fraccoes(session_.db(), code))
                                     box->addItem(f.item(), f.codigo);
                             },
                             .leave = [this] { return fraccaoLida(); },
                             .read = [this] { return fraccaoLida(); }}));
    datas_ = addFilter(std::make_unique<DateRangeFilter>(
        this, DateRangeFilter::Options{.firstLabel = txt::De_10676, .lastLabel = txt::A, .firstEnter = DateRangeFilter::FirstEnter::Reads}));
    // Enter in the fraction box goes on to the first date box.
    fraccao_->movesOnEnterTo(datas_->firstBox());
    // Index 0 limits the list to notices in debit, and index 1 shows all of them (see filtro()).
    debito_ = addFilter(std::make_unique<ChoiceFilter>(this, 0, QStringLiteral("cmbdebito"),
                                                       QStringList{session.text(txt::SoComValoresEmDebito),
                                                                   session.text(txt::VerTodos)}));
    addTotals({txt::Avisos, txt::Total}, {QStringLiteral("LBValor"), QStringLiteral("LBTotDebito")});

    connect(command(Inserir), &QAction::triggered, this, &NoticeLedgerWindow::inserir);
    connect(command(Alterar), &QAction::triggered, this, &NoticeLedgerWindow::alterar);
    connect(command(Eliminar), &QAction::triggered, this, &NoticeLedgerWindow::eliminar);
    connect(imprimir_, &QAction::triggered, this, &NoticeLedgerWindow::imprimir);
    connect(listar_, &QAction::triggered, this, &NoticeLedgerWindow::listar);
    readsOn(ver_);
    connect(grid(), &DataGrid::rowActivated, this, &NoticeLedgerWindow::consultar);
    // Picking a debit choice reads the list only when a condominium is chosen. Otherwise it warns
    // and puts the focus back in the condominium box.
    connect(debito_->box(), qOverload<int>(&QComboBox::activated), this, [this] {
        if (condominio_->code().isEmpty()) {
            warn(txt::PorFavorSeleccioneUmCondominio);
            condominio_->box()->combo()->setFocus();
            return;
        }
        readList();
    });
}

// Empty text is accepted as "no fraction". Otherwise the text is looked up in the chosen
// condominium. A match selects that item and shows its display text. A failed lookup refuses and
// leaves the box as typed. No match warns, clears the box and keeps the focus there.
bool NoticeLedgerWindow::fraccaoLida()
{
    QComboBox* box = fraccao_->box();
    const QString text = box->currentText().trimmed();
    if (text.isEmpty())
        return true;
    std::optional<FraccaoEscolha> f;
    if (!run([&] { f = ReceivingSelection::fraccao(session_.db(), condominio_->code(), text); }))
        return false;
    if (f) {
        // findData gives -1 when the code is not among the items. The edit text below still shows
        // the match.
        box->setCurrentIndex(box->findData(f->codigo));
        box->setEditText(f->item());
        return true;
    }
    warn(txt::RegistoInexistente);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    box->setFocus();
    return false;
}

NoticeLedgerFilter NoticeLedgerWindow::filtro() const
{
    NoticeLedgerFilter f;
    f.condominio = condominio_->code();
    QComboBox* fraccao = fraccao_->box();
    // The text, not the selection, decides whether a fraction applies: a cleared box filters by no
    // fraction even if an item was selected before.
    f.fraccao = fraccao->currentText().trimmed().isEmpty() ? QString() : fraccao->currentData().toString();
    f.de = datas_->first();
    f.ate = datas_->last();
    f.soDebito = debito_->index() == 0;
    return f;
}

lists::ListQuery NoticeLedgerWindow::query() const
{
    return noticeLedgerQuery(filtro());
}

// keepKey names the row to make current again. It is the notice's key when there is one, otherwise
// the current row's key, as for an insert with key 0.
void NoticeLedgerWindow::abreRegisto(const QString& mode, std::int64_t codAviso)
{
    // The record's changes show, its notice current again while listed;
    // after inserting or altering only when the user wants it.
    openRecord({.window = windows::Aviso::name(),
                .mode = mode,
                .arguments = windows::Aviso{condominio_->code(), codAviso},
                .keepKey = codAviso ? QString::number(codAviso) : grid()->currentKey(),
                .refresh = Refresh::AskAfterWriting});
}

void NoticeLedgerWindow::inserir()
{
    // An insert needs a named condominium in the box.
    if (condominio_->box()->named(txt::PorFavorSeleccioneUmCondominio))
        abreRegisto(QStringLiteral("inserir"), 0);
}

void NoticeLedgerWindow::alterar()
{
    const QString key = chosenNotice();
    if (!key.isEmpty())
        abreRegisto(QStringLiteral("alterar"), key.toLongLong());
}

void NoticeLedgerWindow::eliminar()
{
    const QString key = chosenNotice();
    if (!key.isEmpty())
        abreRegisto(QStringLiteral("eliminar"), key.toLongLong());
}

QString NoticeLedgerWindow::chosenNotice()
{
    // With no current row nothing is opened.
    if (grid()->currentKey().isEmpty())
        return QString();
    const int linha = grid()->currentRow();
    QStringList fraccoes;
    for (int row = 0; row < grid()->rowCount(); ++row)
        fraccoes << grid()->text(row, LedgerFraccao);
    // The fraction column of every listed row is compared with the box's current text.
    if (!noticeLedgerStale(fraccao_->box()->currentText(), fraccoes))
        return grid()->currentKey();
    // The fraction box changed since the list was read: the list is read
    // again and the notice opened is the one now on the row remembered (the
    // last row when the list became shorter).
    if (!readList() || grid()->rowCount() == 0)
        return QString();
    // For example, if row 5 was current and the new list has 3 rows, min(5, 2) selects row 2.
    grid()->selectRow(std::min(linha, grid()->rowCount() - 1));
    return grid()->currentKey();
}

void NoticeLedgerWindow::consultar(int row)
{
    // Consulting happens only when the Aviso window is registered and the row qualifies. The empty
    // mode opens the record for viewing.
    if (hasWindow(windows::Aviso::name()) && consultable(row, QStringLiteral("Aviso")))
        abreRegisto(QString(), grid()->currentKey().toLongLong());
}

void NoticeLedgerWindow::imprimir()
{
    if (!condominio_->box()->named(txt::PorFavorSeleccioneUmCondominio, false) || !hasWindow(windows::ImpDoc::name()))
        return;
    // No value means nothing was marked, and the given text is the warning.
    const std::optional<QStringList> marked = markedKeys(txt::NaoFoiSeleccionadoNenhumAvisoPara);
    if (!marked)
        return;
    windows::ImpDoc args;
    // Kind 4 is the document kind for notices sent from this list; the record window sends kind 1
    // for one notice.
    args.tipo = 4;
    // The condominium is passed only while the grid holds a read list.
    args.condominio = grid()->listed() ? condominio_->code() : QString();
    for (const QString& k : *marked)
        args.chaves.push_back(k.toLongLong());
    registry_->openModal(windows::ImpDoc::name(), {&session_, this, QString(), args, std::nullopt});
}

void NoticeLedgerWindow::listar()
{
    if (!condominio_->box()->named(txt::PorFavorSeleccioneUmCondominio))
        return;
    // Each filter is read in turn, and the first one that refuses stops the report.
    if (!condominio_->read() || !fraccao_->read() || !datas_->read())
        return;
    const NoticeLedgerFilter f = filtro();
    DocumentListOptions o;
    o.condominio = f.condominio;
    o.tipo = DocumentListKind::Avisos;
    o.inicio = f.de;
    o.fim = f.ate;
    o.fraccao = f.fraccao;
    o.soDebito = f.soDebito;
    // The report is built and shown inside run, so a failure there goes through its error
    // handling.
    run([&] {
        lumiro::ui::report::showReport(this, session_, kDocumentListReport, o,
                           lumiro::ui::report::ReportTitles::captioned(session_.text(txt::Avisos)));
    });
}

} // namespace lumiro::receivables::ui
