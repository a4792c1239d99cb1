/*
 * Builds a receipt or credit register from a Setup: the toolbars, the condominium, payer and date
 * filters, and the totals. Each command is then routed to the record window or the print dialog.
 * Reading the filters fills condominio_, codPagador_ and datas_, which query() hands to
 * setup_.query. All record commands go through abreRegisto with their mode and the current row's
 * key.
 */
#include "DocumentRegisterWindow.h"

#include "receivables/DocumentPrinting.h"
#include "receivables/ReceivingSelection.h"

#include "core/ComboValidators.h"
#include "core/TextIds.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ListGrid.h"
#include "core/ui/RegisterFilters.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/Relatorios.h"

#include <QAction>
#include <QComboBox>

namespace lumiro::receivables::ui {

using namespace lumiro::ui;

DocumentRegisterWindow::DocumentRegisterWindow(Session& session, WindowRegistry* registry,
                                               std::optional<rights::RightsRow> rights, Setup setup, QWidget* parent)
    : RegisterWindow(session, registry,
                     {.objectName = setup.objectName, .caption = setup.caption, .table = setup.columns,
                      .location = QStringLiteral("ERR0910"), .size = {900, 560}},
                     parent)
    , setup_(std::move(setup))
{
    // This toolbar holds a single action, "Ver", which readsOn later binds to reading the list.
    ver_ = addToolbar(QStringLiteral("Tarefas"), {setup_.verCaption}, {QStringLiteral("Ver")}).front();
    ver_->setToolTip(session.text(setup_.verCaption));
    std::vector<int> captions{txt::Alterar, txt::Eliminar};
    QStringList names{QStringLiteral("Alterar"), QStringLiteral("Eliminar")};
    // "Inserir" is added first, and only when the register inserts, so the record toolbar holds
    // two or three actions.
    if (setup_.inserir) {
        captions.insert(captions.begin(), txt::Inserir);
        names.prepend(QStringLiteral("Inserir"));
    }
    const std::vector<QAction*> record = addToolbar(QStringLiteral("Manutencao"), captions, names);
    const std::vector<QAction*> prints = addToolbar(QStringLiteral("Imprimir"), {txt::Imprimir, txt::Listar},
                                                    {QStringLiteral("Imprimir"), QStringLiteral("Listar")});
    // commands_ follows the Command order. Without insertion, record is {Alterar, Eliminar}, so
    // record[size-2] is record[0]. With insertion it is record[1]. An absent Inserir stays null,
    // and command(Inserir) returns null.
    commands_ = {setup_.inserir ? record[0] : nullptr, record[record.size() - 2], record.back(), prints[0], prints[1]};
    // The record commands are enabled by the rights row for the record window's name.
    enableRecordCommands({command(Inserir), command(Alterar), command(Eliminar)}, rights, setup_.record);
    // "Imprimir" is enabled only when the print dialog is registered.
    enableWhenRegistered(command(Imprimir), windows::ImpDoc::name());

    addFilterFrame(QStringLiteral("fraFiltros"));
    condominio_ = addFilter(std::make_unique<CondominiumFilter>(
        this, CondominiumFilter::Options{.box = {.unlistedText = setup_.unlistedCondominiumText},
                                         .blankText = setup_.noCondominiumText,
                                         .clearsList = true}));
    auto pagador = std::make_unique<EntryFilter>(
        this, condominio_,
        EntryFilter::Options{
            .name = QStringLiteral("cmbPagador"),
            .label = setup_.payerLabel,
            .fill = [this](QComboBox* box, const QString& code) {
                // Each entry stores its payer key as item data, which chosen() later returns.
                for (const banking::KeyedChoice& p : setup_.pagadores(session_.db(), code))
                    box->addItem(p.text, QVariant::fromValue<qlonglong>(p.key));
            },
            // A blank box names no payer; a name must be a payer's.
            .leave = [this] {
                if (pagador_->box()->currentText().trimmed().isEmpty())
                    return true;
                bool refused = true;
                // If run fails, refused stays true and the box refuses to be left.
                run([&] {
                    refused = validaComboNome(pagador_->box(), session_,
                                              validators::ComboSource::named(QStringLiteral("TPagador")));
                });
                return !refused;
            },
            .read = [this] { return run([this] { codPagador_ = pagadorEscolhido(); }); }});
    auto datas = std::make_unique<DateRangeFilter>(
        this, DateRangeFilter::Options{.firstLabel = setup_.deLabel,
                                       .lastLabel = setup_.ateLabel,
                                       .check = DateRangeFilter::Check::DatesInOrder,
                                       .firstEnter = setup_.deEnter,
                                       .enterChecksOrder = true,
                                       .lastNeedsDateOnEnter = setup_.ateEnterNeedsDate});
    // Enter in the payer box moves to the first date.
    pagador->movesOnEnterTo(datas->firstBox());
    // The dates are read before the payer's name is looked up.
    datas_ = addFilter(std::move(datas));
    pagador_ = addFilter(std::move(pagador));
    // The total labels are cut to the number of total columns, so a list with one total column
    // shows only "LBValor".
    addTotals({txt::Total}, QStringList{QStringLiteral("LBValor"), QStringLiteral("LBTotDebito")}.mid(
                                0, qsizetype(setup_.columns->totalColumns().size())));

    if (command(Inserir))
        connect(command(Inserir), &QAction::triggered, this, &DocumentRegisterWindow::inserir);
    connect(command(Alterar), &QAction::triggered, this, &DocumentRegisterWindow::alterar);
    connect(command(Eliminar), &QAction::triggered, this, &DocumentRegisterWindow::eliminar);
    connect(command(Imprimir), &QAction::triggered, this, &DocumentRegisterWindow::imprimir);
    connect(command(Listar), &QAction::triggered, this, &DocumentRegisterWindow::listar);
    readsOn(ver_);
    connect(grid(), &DataGrid::rowActivated, this, &DocumentRegisterWindow::consultar);
}

lists::ListQuery DocumentRegisterWindow::query() const
{
    // The filter values go in Filtro's order: condominium, payer, first date, last date.
    return setup_.query({condominio_->code(), codPagador_, datas_->first(), datas_->last()});
}

std::int64_t DocumentRegisterWindow::pagadorEscolhido()
{
    const QString text = pagador_->box()->currentText().trimmed();
    // A blank box gives 0, so no payer is named.
    if (text.isEmpty())
        return 0;
    // The item chosen by its key; a name typed names its first payer.
    if (const std::optional<QVariant> item = pagador_->chosen())
        return item->toLongLong();
    const std::vector<std::int64_t> found = ReceivingSelection::pagadoresDeNome(session_.db(), text);
    // A name that matches no payer also gives 0, the same key as a blank box.
    return found.empty() ? 0 : found.front();
}

void DocumentRegisterWindow::abreRegisto(records::Mode mode, const QString& key)
{
    // The record's changes show, its document current again while listed;
    // after an insertion or alteration only when the user wants it.
    openRecord({.window = setup_.record,
                .mode = records::modeName(mode),
                .arguments = setup_.recordArguments(condominio_->code(), key.toLongLong()),
                .keepKey = key,
                .refresh = setup_.asksRefresh ? Refresh::AskAfterWriting : Refresh::WhenListed});
}

void DocumentRegisterWindow::inserir()
{
    // Insertion needs both a typed condominium and its resolved code. A name that resolves to no
    // code is refused as well.
    if (condominio_->box()->text().trimmed().isEmpty() || condominio_->code().isEmpty()) {
        warn(setup_.insertWithoutCondominiumText);
        condominio_->box()->combo()->setFocus();
        return;
    }
    // An insertion has no document key yet.
    abreRegisto(records::Mode::Insert, QString());
}

void DocumentRegisterWindow::alterar()
{
    const QString key = grid()->currentKey();
    // With no current row, the command does nothing.
    if (key.isEmpty())
        return;
    if (setup_.alterRefusal) {
        int refusal = 0;
        // If reading the refusal fails, nothing opens. A nonzero refusal is a text id, which is
        // shown as a warning instead.
        if (!run([&] { refusal = setup_.alterRefusal(session_.db(), key.toLongLong()); }))
            return;
        if (refusal != 0) {
            warn(refusal);
            return;
        }
    }
    abreRegisto(records::Mode::Alter, key);
}

void DocumentRegisterWindow::eliminar()
{
    const QString key = grid()->currentKey();
    // Deletion only opens the record window in delete mode; nothing is removed here.
    if (!key.isEmpty())
        abreRegisto(records::Mode::Delete, key);
}

void DocumentRegisterWindow::consultar(int row)
{
    // consultable checks the row against the consult right named in the setup.
    if (consultable(row, setup_.rightsKey))
        abreRegisto(records::Mode::Consult, grid()->currentKey());
}

void DocumentRegisterWindow::imprimir()
{
    // Printing needs a named condominium and a registered print dialog.
    if (!condominio_->box()->named(setup_.noCondominiumText, false) || !hasWindow(windows::ImpDoc::name()))
        return;
    // If nothing is marked, markedKeys yields nothing and the dialog stays closed.
    const std::optional<QStringList> marked = markedKeys(setup_.noneMarkedText);
    if (!marked)
        return;
    windows::ImpDoc args;
    args.tipo = setup_.printKind;
    // The keys keep their marked order and are converted to integers.
    for (const QString& k : *marked)
        args.chaves.push_back(k.toLongLong());
    // The dialog opens modally over this register.
    registry_->openModal(windows::ImpDoc::name(), {&session_, this, QString(), args, std::nullopt});
}

void DocumentRegisterWindow::listar()
{
    if (!condominio_->box()->named(txt::PorFavorSeleccioneUmCondominio))
        return;
    // Both filters are read again before listing, and a box that refuses stops the listing.
    if (!condominio_->read() || !datas_->read())
        return;
    DocumentListOptions o;
    o.condominio = condominio_->code();
    o.tipo = setup_.listKind;
    o.inicio = datas_->first();
    o.fim = datas_->last();
    // Only a payer chosen from the list: a name typed lists every payer.
    o.pagador = pagador_->chosen().value_or(QVariant()).toLongLong();
    // A failure building or previewing the report is reported by run.
    run([&] {
        lumiro::ui::report::showReport(this, session_, kDocumentListReport, o,
                           lumiro::ui::report::ReportTitles::captioned(session_.text(setup_.caption)));
    });
}

} // namespace lumiro::receivables::ui
