/*
 * Maintains a condominium's budget for one exercise. The condominium box and the exercise box
 * select it; verOrcamento reads it through budgetToShow and fills the zone grid, the totals row
 * and the headings grid, or else warns or opens a NewBudgetWindow. The shared BudgetContext holds
 * the budget shown. The windows opened from the toolbars receive that context and can ask, through
 * its signals, for the budget to be shown again or for the headings to be rebuilt. Pressing
 * "Alterar" first only enters edit mode and locks the date boxes as editLocks says. A second press
 * validates, confirms and saves through the RecordFrame, and afterSave or tellOutcome then leave
 * edit mode. alterOn_ and removeOn_ remember the command enabling so that applyEnabling can
 * reapply it.
 */
#include "BudgetWindow.h"

#include "budgets/DalOrcamento.h"
#include "budgets/ui/NewBudgetWindow.h"
#include "budgets/ui/ZoneGrid.h"

#include "core/Formats.h"
#include "core/WindowArguments.h"
#include "core/Dates.h"
#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/CondominiumChoice.h"
#include "core/WorkCriteria.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/Leaving.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Toolbars.h"
#include "core/ui/WindowRegistry.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumiro::budgets::ui {

namespace {

using lumiro::ui::DataGrid;
using lumiro::ui::MaskedBox;

// The exercise box's text when nothing is typed. Every "no exercise" test in this window compares
// against it.
const QString kEmptyExercise = QStringLiteral("____");
namespace FILE_LOCAL {
// The error reporter's locations: the window's actions, the date checks.
const QString kLocation = QStringLiteral("1000");
} // namespace FILE_LOCAL
const QString kDatesLocation = QStringLiteral("509");

// The windows the toolbars open, by command.
const char* const kWindowOf[] = {nullptr, nullptr, nullptr, "frmOrcRubrica", "frmValorFR", "frmListOrc",
                                 "frmSimulacaoProc"};
// Opened by the second toolbar's "Lançar valores", modally, with the shared context.
const QString kLaunchWindow = QStringLiteral("frmOrcActValores");
const QString kZoneReserveWindow = QStringLiteral("frmOrcFRFrac");

// The frame's commands: "Alterar" (the save, captioned "Gravar" in edit
// mode), "Eliminar", "Limpar" and the budget's windows. No browsing; the
// save's and the deletion's questions are the window's own.
lumiro::ui::RecordWindow::Setup setupOf(const Session& session)
{
    const auto t = [&session](int id) { return session.text(id); };
    // Every action of the frame reports under the same location, "1000".
    return {.objectName = QStringLiteral("frmOrcamentos"),
            .captionText = txt::Orcamentos_11612,
            .extraCommands = {t(txt::Rubricas_11946), t(txt::FReserva_10989), t(txt::Imprimir), t(txt::Simulacao)},
            .extraCommandNames = {QStringLiteral("Rubricas"), QStringLiteral("FReserva"), QStringLiteral("Imprimir"),
                                  QStringLiteral("Simulacao")},
            .saveCaption = txt::Alterar,
            .saveName = QStringLiteral("Alterar"),
            .browsing = false,
            .openLocation = FILE_LOCAL::kLocation,
            .browseLocation = FILE_LOCAL::kLocation,
            .saveLocation = FILE_LOCAL::kLocation,
            .removeLocation = FILE_LOCAL::kLocation,
            .cancelLocation = FILE_LOCAL::kLocation,
            .asksConfirmations = false};
}

} // namespace

// The context is owned by this window and handed to each window opened from it.
BudgetWindow::BudgetWindow(Session& session, lumiro::ui::WindowRegistry* registry, QWidget* parent)
    : RecordFrame(session, records::Mode::Consult, setupOf(session), BudgetRecord(session), parent)
    , registry_(registry)
    , context_(new BudgetContext(this))
{
    auto t = [&session](int id) { return session.text(id); };

    // Condominium, exercise and the budget's dates; the condominium is read
    // again only when its text changed.
    auto* lblCondom = new QLabel(t(txt::Condominio), this);
    lblCondom->setObjectName(QStringLiteral("lblCondom"));
    condominio_ = lumiro::ui::CondominiumBox::create(this, session, {.checksUnchanged = false});
    auto* lblExercicio = new QLabel(t(txt::Exercicio), this);
    lblExercicio->setObjectName(QStringLiteral("Labels1"));
    // A mask of four digits, the exercise year.
    periodo_ = new MaskedBox(QStringLiteral("####"), this);
    periodo_->setObjectName(QStringLiteral("mkbPeriodo"));
    de_ = new MaskedBox(formats::kDateMask, this);
    de_->setObjectName(QStringLiteral("mkbPeriodoDe"));
    a_ = new QLabel(t(txt::A), this);
    a_->setObjectName(QStringLiteral("lblPeriodoa"));
    ate_ = new MaskedBox(formats::kDateMask, this);
    ate_->setObjectName(QStringLiteral("mkbPeriodoAte"));
    auto* choice = new QHBoxLayout;
    choice->addWidget(lblCondom);
    choice->addWidget(condominio_->combo(), 1);
    choice->addWidget(lblExercicio);
    choice->addWidget(periodo_);
    choice->addWidget(de_);
    choice->addWidget(a_);
    choice->addWidget(ate_);

    // The form: the dates in their boxes, the budget shown, the choice's
    // boxes as they stand and the grid's month marks.
    bind(DateField::Inicio, boxes().masked(de_, &BudgetForm::inicio));
    bind(DateField::Fim, boxes().masked(ate_, &BudgetForm::fim));
    // The form is taken from the context and the widgets at the moment it is read. quadro1_ is
    // created further down, but it is only used when the form is read, which is after
    // construction.
    boxes().add(
        [this](BudgetForm& f) {
            f.codCondominio = context_->budget().codCondominio;
            f.codOrcamento = context_->budget().codOrcamento;
            f.exercicio = exercise();
            f.condominio = condominio_->text();
            f.zones = quadro1_->zoneMarks();
        },
        {});

    // The frame's toolbar "Manutencao" and the launch's own.
    captions_ = QStringList{t(txt::Alterar),        t(txt::Eliminar), t(txt::Limpar),   t(txt::Rubricas_11946),
                            t(txt::FReserva_10989), t(txt::Imprimir), t(txt::Simulacao)};
    // The launch's own toolbar, placed after the frame's command row and hidden with it by
    // setBudgetShown.
    valores_ = new QToolBar(this);
    valores_->setObjectName(QStringLiteral("tbValores"));
    lancar_ = valores_->addAction(QStringLiteral("  ") + t(txt::LancarValores));
    lancar_->setObjectName(QStringLiteral("LancarValores"));
    QBoxLayout* toolbars = commandRow();
    toolbars->addWidget(valores_);
    // Each command's tip is its caption ("Gravar" in edit mode).
    for (const Command c : {Alterar, Eliminar, Limpar})
        command(c)->setToolTip(QString());

    // The zone grid and its totals.
    quadro1_ = new ZoneGrid(session.languageOffset, this);
    quadro1_->setMinimumHeight(160);
    // The footer lays its labels under the grid's columns, so each total sits under its own
    // column.
    totais_ = new lumiro::ui::GridFooter(quadro1_, this);
    auto* totaisLabel = new QLabel(t(txt::Totais), this);
    totaisLabel->setObjectName(QStringLiteral("Labels0"));
    permilagem_ = new QLabel(this);
    permilagem_->setObjectName(QStringLiteral("lblPermilagem"));
    permilagem_->setAlignment(Qt::AlignCenter);
    total_ = new QLabel(this);
    total_->setObjectName(QStringLiteral("LblTotal"));
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalFR_ = new QLabel(this);
    totalFR_->setObjectName(QStringLiteral("lblTotalFR"));
    totalFR_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totais_->place(ZoneGrid::Zona, totaisLabel);
    totais_->place(ZoneGrid::Permilagem, permilagem_);
    totais_->place(ZoneGrid::ValProp, total_);
    totais_->place(ZoneGrid::ValorFR, totalFR_);

    // The headings grid, built for the zones of each budget shown.
    headingsBox_ = new QVBoxLayout;
    headingsBox_->setContentsMargins(0, 0, 0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choice);
    layout->addLayout(toolbars);
    layout->addWidget(quadro1_, 1);
    layout->addWidget(totais_);
    layout->addLayout(headingsBox_, 1);
    resize(1000, 560);

    // kWindowOf is indexed by the command's value. Its first three entries are null for the
    // frame's own commands, so only commands from Rubricas on have a window.
    for (const Command c : {Rubricas, FReserva, Imprimir})
        connect(command(c), &QAction::triggered, this, [this, c] {
            openByName(QString::fromLatin1(kWindowOf[c]), true, BudgetWindowRequest{.orcamento = context_});
        });
    // Modeless. An empty condominium or exercise box passes an empty string, so the simulation
    // opens without it.
    connect(command(Simulacao), &QAction::triggered, this, [this] {
        openByName(windows::SimulacaoProc::name(), false,
                   windows::SimulacaoProc{condominio_->text().trimmed().isEmpty() ? QString() : condominio_->text(),
                                          periodo_->maskedText() == kEmptyExercise ? QString() : periodo_->maskedText()});
    });
    connect(lancar_, &QAction::triggered, this, [this] { openByName(kLaunchWindow, true, BudgetWindowRequest{.orcamento = context_}); });
    connect(quadro1_, &ZoneGrid::reserveFundRequested, this, &BudgetWindow::reserveFundOfZone);
    connect(context_, &BudgetContext::showRequested, this, &BudgetWindow::verOrcamento);
    connect(context_, &BudgetContext::headingsChanged, this, &BudgetWindow::parametrizaGrelhaOrcamentos);
    connect(condominio_, &lumiro::ui::CondominiumBox::accepted, this, &BudgetWindow::condominioAceite);
    // A condominium that is refused empties the exercise and the headings grid. The zone grid is
    // left as it was.
    connect(condominio_, &lumiro::ui::CondominiumBox::refused, this, [this] {
        periodo_->setMaskedText(kEmptyExercise);
        fillHeadings({});
    });
    // Enter in the condominium box moves on (the box is checked as it is
    // left); in the exercise it shows its budget; in the end date it stays.
    onEnter(condominio_->combo(), [this] { focusNextChild(); });
    onEnter(periodo_, [this] { exercicioDeixado(); });
    onEnter(ate_, [] {});
    // Leaving the exercise box shows its budget only outside edit mode, where the box is disabled
    // anyway. Returning true always lets the focus go.
    lumiro::ui::onLeave(periodo_, [this] {
        if (periodo_->isEnabled() && !editing())
            exercicioDeixado();
        return true;
    });
    const DateField fields[] = {DateField::Inicio, DateField::Fim};
    for (const DateField field : fields) {
        MaskedBox* box = dateBox(field);
        // The text at focus is kept so that dateLeft can put it back when the date difference is
        // refused.
        lumiro::ui::onFocusIn(box, [this, box, field] { dateAtFocus_[field == DateField::Inicio ? 0 : 1] = box->maskedText(); });
        lumiro::ui::onLeave(box, [this, box, field] {
            if (box->isEnabled())
                dateLeft(field);
            return true;
        });
    }

    // Clears everything, choice included, before the condominium list is filled and the mode
    // applied.
    limparOrcamento(false);
    condominio_->fill();
    applyMode();
    // The date boxes take input, hidden, until a budget shows them.
    de_->setEnabled(true);
    ate_->setEnabled(true);
}

NewBudgetWindow* BudgetWindow::newBudgetWindow() const
{
    return novo_;
}

QString BudgetWindow::chosenCode() const
{
    return condominiumCode(condominio_->text());
}

int BudgetWindow::exercise() const
{
    return criteria::yearValue(periodo_->maskedText());
}

MaskedBox* BudgetWindow::dateBox(DateField field) const
{
    return field == DateField::Inicio ? de_ : ate_;
}

// Only a condominium that reads sets the context's periodicities and the exercise. The exercise is
// padded to the mask, so an exercise of 24 shows as "__24" and 0 shows as "____". exercicioDeixado
// runs outside this action, so its own errors are reported on their own.
void BudgetWindow::condominioAceite(const QString& code)
{
    bool accepted = false;
    run(FILE_LOCAL::kLocation, [&] {
        const auto c = readCondominium(session_.db(), code);
        if (!c)
            return;
        ShownBudget b = context_->budget();
        b.codCondominio = c->codCondominio;
        b.pagOrc = periodicityFixesMonths(c->pagOrcamento);
        b.pagFR = periodicityFixesMonths(c->pagFR);
        context_->setBudget(b);
        periodo_->setMaskedText(c->exercicio ? QString::number(c->exercicio).rightJustified(4, QLatin1Char('_'))
                                             : kEmptyExercise);
        accepted = true;
    });
    if (accepted)
        exercicioDeixado();
}

// The condominium is read again here, because its current exercise and periodicities may have
// changed since it was accepted. An inactive or missing condominium leaves an exercise of 0 in the
// context. verOrcamento runs whatever the action's outcome.
void BudgetWindow::exercicioDeixado()
{
    if (periodo_->maskedText() == kEmptyExercise)
        return;
    if (!criteria::exerciseInRange(exercise())) {
        lumiro::ui::mostraMensagem(this, session_, txt::PeriodoInvalido, MessageKind::Error);
        lumiro::ui::focusLater(periodo_);
        return;
    }
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
        const auto c = readCondominium(session_.db(), chosenCode());
        ShownBudget b = context_->budget();
        b.exercicio = c && c->active ? c->exercicio : 0;
        if (c && c->active) {
            b.pagOrc = periodicityFixesMonths(c->pagOrcamento);
            b.pagFR = periodicityFixesMonths(c->pagFR);
        }
        context_->setBudget(b);
    });
    verOrcamento();
}

// The zone grid is emptied first, so a refused or missing budget never leaves the previous zones
// in view.
void BudgetWindow::verOrcamento()
{
    quadro1_->clearZones();
    if (condominio_->text().trimmed().isEmpty() || periodo_->maskedText() == kEmptyExercise) {
        lumiro::ui::mostraMensagem(this, session_, txt::DadosInvalidos, MessageKind::Error);
        lumiro::ui::focusLater(condominio_->combo());
        return;
    }
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
        const BudgetToShow shown = budgetToShow(session_.db(), session_.userCode, condominio_->text(), exercise());
        // A refusal leaves the context as it was.
        if (shown.kind == BudgetToShow::Kind::Refused) {
            lumiro::ui::mostraMensagem(this, session_, shown.messageText, MessageKind::Warning);
            return;
        }
        ShownBudget b = context_->budget();
        b.codCondominio = shown.condominium.codCondominio;
        b.fr = shown.condominium.fr;
        b.frPerc = shown.condominium.frPerc;
        b.periodo = exercise();
        b.codOrcamento = shown.codOrcamento;
        context_->setBudget(b);
        // Any kind other than Budget clears the form but keeps the choice. A gap in the exercises
        // is warned about; every other such kind opens a new-budget window for the exercise.
        if (shown.kind != BudgetToShow::Kind::Budget) {
            limparOrcamento(true);
            if (shown.kind == BudgetToShow::Kind::Gap) {
                lumiro::ui::mostraMensagem(this, session_, shown.messageText, MessageKind::Warning);
                lumiro::ui::focusLater(periodo_);
                return;
            }
            openNewBudget(exercise());
            return;
        }
        if (!shown.view)
            return;
        const BudgetView& view = *shown.view;
        BudgetForm period;
        period.inicio = dates::format(view.dtInicio);
        period.fim = dates::format(view.dtFim);
        display(period);
        // Kept as the end date that enterEditMode uses when the end box holds no valid date.
        shownEnd_ = view.dtFim;
        de_->show();
        a_->show();
        ate_->show();
        mostrarZonas(view);
        // Only the condominium's current exercise changes, by a user who may alter it.
        enableCommands(b.isCurrentExercise() && shown.mayAlter, shown.mayDelete);
        // The start date stays locked when the next exercise already has a budget, whatever the
        // edit state.
        if (de_->isEnabled() && shown.nextExerciseHasBudget)
            de_->setEnabled(false);
    });
}

void BudgetWindow::mostrarZonas(const BudgetView& view)
{
    quadro1_->setZones(view.zones);
    // This also enables the toolbar windows and turns Alterar and Eliminar off until verOrcamento
    // decides them.
    setBudgetShown(true);
    mostraTotais(view);
    quadro1_->setMonthHeaders(monthInitials(view.dtInicio, session_.languageOffset));
    fillHeadings(view);
}

void BudgetWindow::setBudgetShown(bool shown)
{
    maintenance()->setVisible(shown);
    valores_->setVisible(shown);
    // A command is on only when the registry knows its window.
    const auto available = [this](const char* name) { return registry_ && registry_->has(QString::fromLatin1(name)); };
    enableCommands(shown, false);
    command(Rubricas)->setEnabled(shown && available(kWindowOf[Rubricas]));
    // A reserve fund set as a percentage has no per-zone values, so "FReserva" stays off.
    command(FReserva)->setEnabled(shown && !context_->budget().reserveIsPercentage() && available(kWindowOf[FReserva]));
    command(Imprimir)->setEnabled(shown && available(kWindowOf[Imprimir]));
    command(Simulacao)->setEnabled(shown && available(kWindowOf[Simulacao]));
    lancar_->setEnabled(shown && registry_ && registry_->has(kLaunchWindow));
}

void BudgetWindow::mostraTotais(const BudgetView& view)
{
    total_->setText(plainText(view.total()));
    totalFR_->setText(plainText(view.totalFR()));
    permilagem_->setText(plainText(view.totalPermilagem()));
}

// A new grid is built each time, because its columns depend on the budget's zones: an empty
// column, the heading column 133 wide, and one column 100 wide per zone.
void BudgetWindow::fillHeadings(const BudgetView& view)
{
    std::vector<DataGrid::Column> columns{{QString(), 0}, {QString(), 2000 / 15}};
    for (const HeadingZone& z : view.headingZones)
        columns.push_back({z.nome, 1500 / 15, Qt::AlignRight | Qt::AlignVCenter});
    auto* grid = new DataGrid(columns, this);
    grid->setObjectName(QStringLiteral("Quadro_Orc"));
    grid->horizontalHeader()->setSectionsClickable(false);
    grid->setRows(headingCells(view));
    // The old grid goes away later. Clearing its name now means a search for "Quadro_Orc" meets
    // only the new grid.
    if (quadroOrc_) {
        headingsBox_->removeWidget(quadroOrc_);
        quadroOrc_->deleteLater();
        quadroOrc_->setObjectName(QString());
    }
    quadroOrc_ = grid;
    headingsBox_->addWidget(grid);
}

// Rereads the budget and rebuilds only the headings grid. The zone grid and the totals keep what
// they show.
void BudgetWindow::parametrizaGrelhaOrcamentos()
{
    if (context_->budget().codOrcamento == 0)
        return;
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
        if (const auto view = readBudget(session_.db(), context_->budget().codCondominio, context_->budget().codOrcamento))
            fillHeadings(*view);
    });
}

// keepChoice is true when a looked-up budget cannot be shown, so the condominium and exercise stay
// for another try.
void BudgetWindow::limparOrcamento(bool keepChoice)
{
    if (!keepChoice) {
        condominio_->clear();
        periodo_->setMaskedText(kEmptyExercise);
    }
    a_->hide();
    de_->hide();
    ate_->hide();
    display(record().cleared(mode(), {}));
    quadro1_->clearZones();
    quadro1_->setMonthHeaders({});
    total_->clear();
    totalFR_->clear();
    permilagem_->clear();
    setBudgetShown(false);
    fillHeadings({});
}

// Only one new-budget window exists at a time. Its budgetCreated signal shows the new budget
// through verOrcamento.
void BudgetWindow::openNewBudget(int ano)
{
    if (novo_)
        novo_->close();
    auto* w = new NewBudgetWindow(session_, context_->budget().codCondominio, ano, this);
    novo_ = w;
    connect(w, &NewBudgetWindow::budgetCreated, this, &BudgetWindow::verOrcamento);
    w->show();
    w->raise();
    w->activateWindow();
}

// editLocks decides which date boxes may change, based on the end date typed or, failing that, the
// one shown. The exercise box is disabled so that leaving it does not show another budget
// mid-edit.
void BudgetWindow::enterEditMode()
{
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
        const Reading<QDate> typed = dates::readBox(ate_->maskedText());
        const QDate fim = typed && typed.value().isValid() ? typed.value() : shownEnd_;
        const DateLocks locks = editLocks(session_.db(), context_->budget().codCondominio, exercise(), fim);
        de_->setEnabled(locks.inicio);
        ate_->setEnabled(locks.fim);
        setMode(records::Mode::Alter);
        applyMode();
        setFirstCaption(txt::Gravar);
        periodo_->setEnabled(false);
        quadro1_->setEditing(true, context_->budget().pagOrc, context_->budget().pagFR);
    });
}

// captions_ holds Alterar first. All the captions are padded together, and only the first is used.
void BudgetWindow::setFirstCaption(int text)
{
    // As wide as the toolbar's other buttons.
    QStringList captions = captions_;
    captions[0] = session_.text(text);
    command(Alterar)->setText(lumiro::ui::paddedCaptions(captions).first());
}

void BudgetWindow::endEditMode()
{
    setMode(records::Mode::Consult);
    applyMode();
    setFirstCaption(txt::Alterar);
    periodo_->setEnabled(true);
    // Outside edit mode, the grid's editing is off and both month periodicities are passed as
    // true.
    quadro1_->setEditing(false, true, true);
}

void BudgetWindow::enableCommands(bool alter, bool remove)
{
    alterOn_ = alter;
    removeOn_ = remove;
    applyEnabling();
}

// Only the flags from enableCommands are applied.
void BudgetWindow::applyEnabling()
{
    // The boxes take input by the budget's own locks, set as it is shown and
    // edited; "Limpar" is always there.
    command(Alterar)->setEnabled(alterOn_);
    command(Eliminar)->setEnabled(removeOn_);
    command(Limpar)->setEnabled(true);
}

records::Refusal BudgetWindow::checkSave()
{
    // The checks need edit mode and tell more than a refusal: asksBeforeSaving
    // runs them.
    return {};
}

// The first press only enters edit mode and returns false, so nothing is written. In edit mode,
// validate answers true on a refusal, and the refusal is told through the outcome rather than
// through checkSave.
bool BudgetWindow::asksBeforeSaving()
{
    if (!editing()) {
        enterEditMode();
        return false;
    }
    BudgetForm checked = form();
    if (record().validate(mode(), checked)) {
        tellOutcome(record().outcome());
        return false;
    }
    return lumiro::ui::confirms(this, session_, records::Confirmation::Alter);
}

// A write that is not done has already been explained by tellOutcome, so the frame gets a refusal
// that carries no text.
records::Result BudgetWindow::writeRecord()
{
    const records::Result result = RecordFrame::writeRecord();
    if (result.isDone())
        return result;
    tellOutcome(record().outcome());
    return records::Result::refused({});
}

// After a save the dates lock, "Alterar" stays on and "Eliminar" goes off. saved_ lets closeEvent
// know that this save went through.
void BudgetWindow::afterSave(const records::Result&)
{
    de_->setEnabled(false);
    ate_->setEnabled(false);
    endEditMode();
    enableCommands(true, false);
    // The saved end date becomes the fallback for the next enterEditMode.
    shownEnd_ = dates::readBox(form().fim).value();
    if (record().outcome().otherExercise)
        lumiro::ui::mostraMensagem(this, session_, txt::OrcamentoCriadoParaProcederAAlteracao, MessageKind::Information);
    saved_ = true;
}

void BudgetWindow::tellOutcome(const SaveOutcome& outcome)
{
    const auto warn = [this](const QString& text) {
        lumiro::ui::mostraMensagem(this, text, MessageKind::Warning, session_.languageOffset);
    };
    switch (outcome.kind) {
    case SaveOutcome::Kind::Saved:
        break;
    // Later documents end edit mode. The budget's dates are unchanged in the database.
    case SaveOutcome::Kind::LaterDocuments:
        // The budget keeps its dates; the typed ones stay in the boxes.
        warn(session_.text(outcome.refusal.textId));
        ate_->setEnabled(false);
        endEditMode();
        enableCommands(true, false);
        break;
    case SaveOutcome::Kind::ZoneMissing:
        warn(session_.text(outcome.refusal.textId) + outcome.zoneName);
        break;
    case SaveOutcome::Kind::Refused:
    case SaveOutcome::Kind::BudgetMissing:
        // Edit mode goes on, the refused box focused.
        warn(session_.text(outcome.refusal.textId));
        // The start box is focused when the refusal names it and it is enabled. Otherwise the end
        // box is focused for any refusal tied to a field.
        if (outcome.refusal.focuses(DateField::Inicio) && de_->isEnabled())
            lumiro::ui::focusLater(de_);
        else if (outcome.refusal.field != 0 && ate_->isEnabled())
            lumiro::ui::focusLater(ate_);
        break;
    }
}

records::Refusal BudgetWindow::checkRemove()
{
    if (condominio_->text().trimmed().isEmpty() || periodo_->maskedText() == kEmptyExercise) {
        lumiro::ui::focusLater(condominio_->combo());
        return records::Refusal::informing(txt::CondominioEPeriodoSaoDePreenchimento_12288);
    }
    return {};
}

// On an exception the exercise box is enabled again before the error travels on. A refusal that
// the budget cannot be deleted is shown as information; any other refusal is shown as a warning.
records::Result BudgetWindow::removeRecord()
{
    // Asked whatever the settings row says, "Não" the default.
    if (!lumiro::ui::pergunta(this, session_.text(txt::ConfirmaEliminarOrcamento), session_.languageOffset, true))
        return records::Result::refused({});
    records::Result result;
    try {
        result = record().remove(form());
    } catch (...) {
        periodo_->setEnabled(true);
        throw;
    }
    if (result.isDone())
        return result;
    const int text = result.refusal.textId;
    lumiro::ui::mostraMensagem(this, session_.text(text),
                               text == txt::OOrcamentoNaoPodeSerEliminado ? MessageKind::Information
                                                                          : MessageKind::Warning,
                               session_.languageOffset);
    return records::Result::refused({});
}

// With codOrcamento 0 in the context, parametrizaGrelhaOrcamentos and reserveFundOfZone do nothing
// until another budget is shown.
void BudgetWindow::afterRemove()
{
    limparOrcamento(false);
    endEditMode();
    ShownBudget b = context_->budget();
    b.codOrcamento = 0;
    context_->setBudget(b);
    lumiro::ui::mostraMensagem(this, session_, txt::OrcamentoEliminado, MessageKind::Information);
    lumiro::ui::focusLater(condominio_->combo());
}

// Also empties the shared context, so the windows holding it see no budget.
void BudgetWindow::clearForm()
{
    if (novo_)
        novo_->close();
    limparOrcamento(false);
    de_->setEnabled(false);
    ate_->setEnabled(false);
    endEditMode();
    context_->setBudget({});
    lumiro::ui::focusLater(condominio_->combo());
}

// Both dates are checked together whenever either box is left. A refused difference puts back the
// text the box had at focus. Any other refusal focuses the box named by the refusal when that box
// is enabled and visible, or else the box being left.
void BudgetWindow::dateLeft(DateField leaving)
{
    MaskedBox* box = dateBox(leaving);
    lumiro::ui::runAction(this, session_, kDatesLocation, [&] {
        const records::Refusal r = checkLeaving(session_.db(), context_->budget().codCondominio, exercise(),
                                                {de_->maskedText(), ate_->maskedText()}, leaving);
        if (!r)
            return;
        lumiro::ui::mostraMensagem(this, session_, r.textId, MessageKind::Warning);
        if (r.textId == txt::ADiferencaEntreAsDatasNao) {
            box->setMaskedText(dateAtFocus_[leaving == DateField::Inicio ? 0 : 1]);
            lumiro::ui::focusLater(box);
        } else {
            MaskedBox* refused = dateBox(DateField(r.field));
            lumiro::ui::focusLater(refused->isEnabled() && refused->isVisible() ? refused : box);
        }
    });
}

// Nothing opens when there is no registry or the window is not registered. The user's rights are
// read again for each opening.
void BudgetWindow::openByName(const QString& name, bool modal, std::any arguments)
{
    if (!registry_ || !registry_->has(name))
        return;
    lumiro::ui::WindowRequest request;
    request.session = &session_;
    request.parent = this;
    request.arguments = std::move(arguments);
    request.rights = rights::readRow(session_.db(), session_.userCode, rightsKey());
    registry_->open(name, request, modal ? lumiro::ui::Presentation::Modal : lumiro::ui::Presentation::Modeless);
}

// The zone of the row, its name and its reserve-fund text go to the per-fraction window.
void BudgetWindow::reserveFundOfZone(int row)
{
    if (context_->budget().codOrcamento == 0 || context_->budget().reserveIsPercentage())
        return;
    openByName(kZoneReserveWindow, true,
               BudgetWindowRequest{context_, quadro1_->zoneAt(row), quadro1_->text(row, ZoneGrid::Zona),
                                   quadro1_->text(row, ZoneGrid::ValorFR)});
}

void BudgetWindow::closeEvent(QCloseEvent* event)
{
    if (novo_)
        novo_->close();
    // saved_ is reset first, and only afterSave sets it, so "Dados gravados" shows only when this
    // save went through.
    if (editing() && lumiro::ui::pergunta(this, session_.text(txt::GravarAntesDeSair), session_.languageOffset)) {
        saved_ = false;
        save();
        if (saved_)
            lumiro::ui::mostraMensagem(this, session_, txt::DadosGravados, MessageKind::Information);
    }
    RecordFrame::closeEvent(event);
}

} // namespace lumiro::budgets::ui
