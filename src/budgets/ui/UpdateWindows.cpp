/*
 * Builds the insurance-update record window and the list of a policy's updates. UpdateWindow lays
 * out the amount and date boxes, plus a fraction grid shown only on the condominium path. Leaving
 * an amount or date box checks it through PolicyUpdates, and a checked mandatory capital or
 * premium reruns the record's split, which rewrites the insured capital and refills the grid.
 * Launch mode enters the frame's extra alter mode over the policy's active update.
 * UpdatesListWindow reads one policy's updates whole, opens an UpdateWindow for each record
 * command, and activates or deactivates the current row through CondominiumTabs, then searches
 * again.
 */
#include "UpdateWindows.h"

#include "budgets/InsuranceReport.h"
#include "condominiums/CondominiumTabs.h"
#include "core/Dates.h"
#include "core/Formats.h"
#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/ui/BlockListModel.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/InputFilters.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/report/Relatorios.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

namespace lumiro::budgets::ui {

namespace {
namespace FILE_LOCAL {
using lumiro::ui::DataGrid;

// The update window's "Imprimir", after the frame's three commands.
constexpr int kPrint = 3;

// An absent value shows as an empty cell; a present one is rounded half-even to two decimals.
QString cell(const std::optional<Money>& m)
{
    return m ? m->roundHalfEven(2).format(2, false) : QString();
}

} // namespace FILE_LOCAL

// Launch opens the frame in Alter, since launching saves the active update with its split. Consult
// leaves the switch and gets the final Consult.
records::Mode recordModeOf(UpdateMode mode)
{
    switch (mode) {
    case UpdateMode::Insert: return records::Mode::Insert;
    case UpdateMode::Alter:
    case UpdateMode::Launch: return records::Mode::Alter;
    case UpdateMode::Delete: return records::Mode::Delete;
    case UpdateMode::Consult: break;
    }
    return records::Mode::Consult;
}

} // namespace

UpdateWindow::UpdateWindow(Session& session, UpdateContext context, UpdateMode mode, std::int64_t codActSeguro,
                           QWidget* parent)
    : RecordFrame(session, recordModeOf(mode),
                  {.objectName = QStringLiteral("frmSegActValores"),
                   .modeCaptions = {txt::InserirActualizacaoDeSeguro, txt::AlterarActualizacaoDeSeguro,
                                    txt::EliminarActualizacaoDeSeguro, txt::ConsultarActualizacaoDeSeguro},
                   .extraCommands = {session.text(txt::Imprimir)},
                   .extraCommandNames = {QStringLiteral("Imprimir")},
                   .saveCaption = txt::Lancar,
                   .saveName = QStringLiteral("Lancar"),
                   .extraMode = RecordWindow::ExtraMode{.caption = txt::LancarValoresNasFraccoes,
                                                        .rules = {.save = true},
                                                        .confirmation = records::Confirmation::Alter,
                                                        .question = txt::ConfirmaOLancamento},
                   .browsing = false,
                   .missingText = txt::SeguroInexistente,
                   .insertQuestion = txt::ConfirmaInserir,
                   .alterQuestion = txt::ConfirmaOLancamento,
                   .deleteQuestion = txt::ConfirmaAEliminacao,
                   .openLocation = QStringLiteral("1402"),
                   .saveLocation = QStringLiteral("1412"),
                   .removeLocation = QStringLiteral("1413"),
                   .cancelLocation = QStringLiteral("1413")},
                  UpdateRecord(session, std::move(context)), parent)
{
    using namespace lumiro::ui;
    // Closing deletes the window, so the close in afterSave also frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    const auto t = [&session](int id) { return session.text(id); };
    const UpdateContext& ctx = record().context();
    obrigat_ = textBox(this, QStringLiteral("mkbCapitalObrigat"), 0);
    capital_ = textBox(this, QStringLiteral("mkbCapitalSeg"), 0);
    premio_ = textBox(this, QStringLiteral("mkbPremio"), 0);
    // Their key rule; Enter follows the window's own order.
    for (QLineEdit* box : {obrigat_, capital_, premio_})
        filtraValor(box, PolicyUpdates::kAmountBox, session.languageOffset, false);
    inicio_ = named(new MaskedBox(formats::kDateMask, this), QStringLiteral("mkbDtInicio"));
    fim_ = named(new MaskedBox(formats::kDateMask, this), QStringLiteral("mkbDtFim"));
    vencimento_ = named(new MaskedBox(formats::kDateMask, this), QStringLiteral("mkbDtVencimento"));
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(t(txt::Capital), this), 0, 0, 1, 2);
    fields->addWidget(new QLabel(t(txt::Obrigatorio), this), 1, 0);
    fields->addWidget(obrigat_, 1, 1);
    fields->addWidget(new QLabel(t(txt::Real), this), 2, 0);
    fields->addWidget(capital_, 2, 1);
    fields->addWidget(new QLabel(t(txt::Premio), this), 3, 0);
    fields->addWidget(premio_, 3, 1);
    fields->addWidget(new QLabel(t(txt::Datas), this), 0, 2, 1, 2);
    fields->addWidget(new QLabel(t(txt::Inicio), this), 1, 2);
    fields->addWidget(inicio_, 1, 3);
    fields->addWidget(new QLabel(t(txt::Fim), this), 2, 2);
    fields->addWidget(fim_, 2, 3);
    fields->addWidget(new QLabel(t(txt::Vencimento), this), 3, 2);
    fields->addWidget(vencimento_, 3, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commandRow());
    layout->addLayout(fields);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    // The current values beside the new ones, each group titled over its
    // columns' own titles.
    const QString amount = QStringLiteral("9999999,99");
    // Column 0 has no caption and width 0 and holds the row's key. Columns 4–6 hold the current
    // values and 8–10 the new ones, under the same titles.
    const std::vector<DataGrid::Column> columns{
        {{}, 0},
        {t(txt::Fraccao), 50},
        {t(txt::Descricao_10696), 100},
        {QStringLiteral("%"), 50, centre, DataGrid::perMilleSample()},
        {t(txt::CapitalObr), 80, right, amount},
        {t(txt::CapitalFac), 80, right, amount},
        {t(txt::Premio), 70, right, amount},
        {t(txt::SegColect), 60, centre},
        {t(txt::CapitalObr), 80, right, amount},
        {t(txt::CapitalFac), 80, right, amount},
        {t(txt::Premio), 70, right, amount},
        {t(txt::Actual), 40, centre}};
    grid_ = named(new DataGrid(columns, this), QStringLiteral("Quadro"));
    QStringList groups;
    QStringList titles;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        titles << columns[c].caption;
        // Columns outside the two groups repeat their own title in the group row; for example,
        // column 1 shows the fraction title in both header rows.
        groups << (c >= 4 && c <= 6    ? t(txt::ValoresActuais)
                   : c >= 8 && c <= 10 ? t(txt::NovosValores)
                                       : columns[c].caption);
    }
    grid_->setHeaderRows({groups, titles});
    // Only the condominium path shows the fractions; otherwise the window is sized 460 by 200,
    // around the boxes alone.
    grid_->setVisible(ctx.condominiumPath);
    layout->addWidget(grid_, 1);
    resize(ctx.condominiumPath ? 900 : 460, ctx.condominiumPath ? 520 : 200);

    bind(UpdateField::Obrigat, boxes().text(obrigat_, &UpdateForm::obrigat));
    bind(UpdateField::Capital, boxes().text(capital_, &UpdateForm::capital));
    bind(UpdateField::Premio, boxes().text(premio_, &UpdateForm::premio));
    bind(UpdateField::DtInicio, boxes().masked(inicio_, &UpdateForm::dtInicio));
    bind(UpdateField::DtFim, boxes().masked(fim_, &UpdateForm::dtFim));
    bind(UpdateField::DtVencimento, boxes().masked(vencimento_, &UpdateForm::dtVencimento));
    setHomeField(UpdateField::Obrigat);
    connect(command(FILE_LOCAL::kPrint), &QAction::triggered, this, &UpdateWindow::print);

    // An amount read as typed ("." as ","); a valid capital or premium
    // computes the split again.
    for (auto [box, field, location] :
         {std::tuple{obrigat_, UpdateField::Obrigat, "1262"}, std::tuple{capital_, UpdateField::Capital, "1262"},
          std::tuple{premio_, UpdateField::Premio, "1408"}})
        onLeaveCorrecting(box, QString::fromLatin1(location), [this, field = field](QString& text) {
            // checkAmount may correct the text in place, and its refusal, if any, is returned to
            // the frame after the split has run.
            const records::Refusal r = PolicyUpdates::checkAmount(text, field);
            // The mandatory capital and the premium rerun the split, using the checked text in
            // place of that field in a copy of the form. The insured capital is not recomputed,
            // because the split writes that box itself.
            if (!r && field != UpdateField::Capital) {
                UpdateForm typed = form();
                (field == UpdateField::Obrigat ? typed.obrigat : typed.premio) = text;
                recompute(typed);
            }
            return r;
        });
    // A date that is not one keeps the box; a period that does not fit
    // empties it.
    for (auto [box, field] : {std::pair{inicio_, UpdateField::DtInicio}, std::pair{fim_, UpdateField::DtFim}})
        onLeave(box, QStringLiteral("509"), [this, box = box, field = field] {
            // The check is given the database, the policy's code, the shown update's code and the
            // whole form, not only this box's text.
            const records::Refusal r = PolicyUpdates::checkDate(session_.db(), record().context().codSeguro,
                                                                shown().codActSeguro, form(), field);
            if (r && r.textId != txt::DataInvalida)
                box->setMaskedText(formats::kEmptyDateMask);
            return r;
        });

    run(QStringLiteral("1402"), [this] {
        db::Database& db = session_.db();
        const bool condominiumPath = record().context().condominiumPath;
        const auto rightsRow = rights::readRow(db, session_.userCode, QString::fromLatin1(PolicyUpdates::kSplitRightsKey));
        // A missing rights row is warned about and leaves mayLaunch_ false on the condominium
        // path, which disables Save in applyEnabling.
        if (!rightsRow)
            warn(txt::RegistoInexistente);
        // Opened from the policy's list, the launch is always allowed; from the condominium record
        // it needs the alter right under kSplitRightsKey.
        mayLaunch_ = !condominiumPath || (rightsRow && rightsRow->alterar);
    });
    // The launch ignores the code passed in and shows the policy's active update, or code 0 when
    // there is none.
    if (mode == UpdateMode::Launch) {
        enterExtraMode(records::Mode::Alter);
        run(QStringLiteral("1402"), [&] {
            codActSeguro = PolicyUpdates::active(session_.db(), record().context().codSeguro).value_or(0);
        });
    }
    const QString key = QString::number(codActSeguro);
    start(QStringList{key}, key);
    // A non-insert window whose shown update has code 0 reports opened() false, and the list then
    // discards it.
    opened_ = this->mode() == records::Mode::Insert || shown().codActSeguro != 0;
}

void UpdateWindow::applyEnabling()
{
    // The frame's enabling runs first so that the lines below override it.
    RecordWindow::applyEnabling();
    // The insured capital is never locked: the grid's total replaces it.
    capital_->setEnabled(true);
    // Without the launch right, Save stays off whatever the mode.
    if (!mayLaunch_)
        command(Save)->setEnabled(false);
}

void UpdateWindow::showing(const UpdateForm& form)
{
    if (!record().context().condominiumPath)
        return;
    // A new update shows the current values; another, its split.
    record().readFractions();
    // An insert shows the fractions' current values with no split. Any other mode recomputes from
    // the form, which also rewrites the insured capital box.
    if (mode() == records::Mode::Insert)
        fillGrid();
    else
        recompute(form);
}

void UpdateWindow::fillGrid()
{
    const auto t = [this](int id) { return session_.text(id); };
    std::vector<QStringList> rows;
    // Each row's first cell repeats the fraction code for the zero-width key column. The per-mille
    // is shown with three decimals and the amounts with two, rounded half-even.
    for (const InsuranceShare& r : record().split().rows())
        rows.push_back({r.codFraccao, r.codFraccao, r.nome, r.permilagem.format(3, false),
                        r.capitalObrigat.roundHalfEven(2).format(2, false),
                        r.pagaSegColect && !r.capitalPagar.isZero() ? r.capitalPagar.roundHalfEven(2).format(2, false)
                                                                    : QString(),
                        r.quotaSeg.roundHalfEven(2).format(2, false), t(r.pagaSegColect ? txt::Sim : txt::Nao),
                        FILE_LOCAL::cell(r.novoObrigat), FILE_LOCAL::cell(r.novoCapital), FILE_LOCAL::cell(r.novoPremio),
                        t(r.automatic ? txt::Aut : txt::Man)});
    grid_->setRows(std::move(rows));
}

void UpdateWindow::recompute(const UpdateForm& form)
{
    if (!record().context().condominiumPath)
        return;
    // The split's total, rounded to cents, replaces the insured capital, which is why
    // applyEnabling never locks that box.
    capital_->setText(record().recompute(form).roundHalfEven(2).format(2, false));
    fillGrid();
}

bool UpdateWindow::asksBeforeSaving()
{
    // A new update is launched, then inserted: both questions are asked.
    return mode() != records::Mode::Insert
           || lumiro::ui::confirms(this, session_, records::Confirmation::Alter, txt::ConfirmaOLancamento);
}

void UpdateWindow::afterSave(const records::Result&)
{
    // Any save ends the window, and WA_DeleteOnClose then deletes it.
    close();
}

records::Result UpdateWindow::removeRecord()
{
    const std::int64_t code = shown().codActSeguro;
    // Only an active update asks this question. An inactive update, or a "no" answer, passes false
    // to remove.
    const bool zero = PolicyUpdates::isActive(session_.db(), code)
                      && lumiro::ui::pergunta(this, session_.text(txt::ActualizarOsValoresDoSeguroColectivo),
                                              session_.languageOffset, true);
    return PolicyUpdates::remove(session_, record().context(), code, zero);
}

QWidget* UpdateWindow::nextOnEnter(QWidget* from) const
{
    // Either capital leads to the premium, and the dates follow. The due date keeps focus on
    // Enter, and any other widget gets nullptr.
    if (from == obrigat_ || from == capital_)
        return premio_;
    if (from == premio_)
        return inicio_;
    if (from == inicio_)
        return fim_;
    if (from == fim_ || from == vencimento_)
        return vencimento_;
    return nullptr;
}

void UpdateWindow::print()
{
    // The policy's condominium, whichever window opened this one.
    const QString code = record().context().codCondominio;
    const QString caption = windowTitle();
    // The report gets the condominium code as its options and the window's current caption as its
    // title.
    lumiro::ui::runAction(this, session_, QStringLiteral("1413"), [&] {
        lumiro::ui::report::showReport(this, session_, kCollectiveInsuranceReport, report::CondominiumReportOptions{code},
                                       lumiro::ui::report::ReportTitles::titled(caption));
    });
}

namespace {

lumiro::ui::ListWindow::Setup updatesSetup(const Session& s)
{
    lumiro::ui::ListWindow::Setup setup;
    setup.objectName = QStringLiteral("FrmSegActual");
    setup.captionText = txt::ActualizacoesDeSeguro;
    // A policy's few updates, read whole, without a filter.
    setup.table = &condominiums::CondominiumTabs::policyUpdateColumns();
    // kWhole reads every row at once rather than in blocks, and with filterShown false the filter
    // is hidden.
    setup.blockSize = lumiro::ui::BlockListModel::kWhole;
    setup.filterShown = false;
    setup.gridName = QStringLiteral("QuadroSeguro");
    setup.searchLocation = QStringLiteral("804");
    setup.openLocation = QStringLiteral("ERR0840");
    // Three commands, with their object names listed in the same order as their texts.
    setup.commandTexts = {s.text(txt::Inserir), s.text(txt::Alterar), s.text(txt::Eliminar)};
    setup.commandNames = {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar")};
    return setup;
}

} // namespace

// The first right is always granted, and the other three follow `altering`, so a consulting list
// refuses insert, alter and delete.
UpdatesListWindow::UpdatesListWindow(Session& session, std::int64_t codSeguro, bool altering, QWidget* parent)
    : ListWindow(session, updatesSetup(session), rights::RightsRow{true, altering, altering, altering}, parent)
    , codSeguro_(codSeguro)
    , altering_(altering)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The command toolbar is shown only while altering.
    toolbar()->setVisible(altering_);
    resize(600, 320);
    activar_ = new QAction(session.text(txt::Activar), this);
    activar_->setObjectName(QStringLiteral("ActivarOp"));
    desactivar_ = new QAction(session.text(txt::Desactivar), this);
    desactivar_->setObjectName(QStringLiteral("DesactivarOp"));
    // The activation commands join the grid's context menu only while altering and are disabled
    // otherwise; setActivity checks `altering_` again.
    if (altering_) {
        grid()->addAction(activar_);
        grid()->addAction(desactivar_);
        grid()->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    activar_->setEnabled(altering_);
    desactivar_->setEnabled(altering_);
    connect(activar_, &QAction::triggered, this, [this] { setActivity(true); });
    connect(desactivar_, &QAction::triggered, this, [this] { setActivity(false); });
    // The first search fills the grid once the commands are wired.
    search();
}

lists::ListQuery UpdatesListWindow::query() const
{
    return condominiums::CondominiumTabs::policyUpdatesQuery(codSeguro_);
}

lumiro::ui::RecordWindow* UpdatesListWindow::createRecord(records::Mode mode, const QStringList&, const QString& key)
{
    // The record mode indexes this array by its integer value, so Launch is never chosen from this
    // list.
    const UpdateMode modes[] = {UpdateMode::Insert, UpdateMode::Alter, UpdateMode::Delete, UpdateMode::Consult};
    // The update opens in the policy's context with the false flag, and the key is the update's
    // code; a key that does not parse gives 0.
    auto* w = new UpdateWindow(session_, UpdateContext::ofPolicy(session_.db(), codSeguro_, false),
                               modes[int(mode)], key.toLongLong());
    // A window that showed nothing is deleted later, and nullptr tells the list that no record
    // opened.
    if (!w->opened()) {
        w->deleteLater();
        return nullptr;
    }
    return w;
}

void UpdatesListWindow::setActivity(bool on)
{
    const QString key = grid()->currentKey();
    // Nothing happens without a selected row or outside altering.
    if (key.isEmpty() || !altering_)
        return;
    using condominiums::CondominiumTabs;
    records::Result result;
    lumiro::ui::runAction(this, session_, QStringLiteral("1413"), [&] {
        constexpr auto from = CondominiumTabs::UpdatesOf::Policy;
        result = on ? CondominiumTabs::activateUpdate(session_, from, key.toLongLong())
                    : CondominiumTabs::deactivateUpdate(session_, from, key.toLongLong());
    });
    // Only a Refused outcome shows its text, as a warning.
    if (result.outcome == records::Result::Outcome::Refused)
        lumiro::ui::mostraMensagem(this, session_, result.refusal.textId, MessageKind::Warning);
    // The list is searched again after every attempt, so the active flags shown always come from
    // the database.
    search();
}

} // namespace lumiro::budgets::ui
