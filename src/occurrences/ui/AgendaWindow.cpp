/*
 * Builds the task window on RecordFrame<TaskRecord>. The constructor creates the boxes and lays
 * them out, pairs each box with a TaskForm member through boxes(), and binds the boxes that
 * refusals name to their TaskField. It then installs leave checks for the action and the
 * condominium, fills the lists and starts on the given keys. newRecord hands out the proposed or
 * birthday task once before falling back to the frame's empty task. afterSave asks
 * TaskRecord::after whether to close, move on to the next occurrence, or carry on as RecordFrame
 * does.
 */
#include "AgendaWindow.h"

#include "core/ComboValidators.h"
#include "core/TextIds.h"
#include "core/WindowArguments.h"
#include "core/ui/DateTimePicker.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/Picker.h"
#include "occurrences/Actions.h"
#include "occurrences/AgendaCycles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::occurrences::ui {

namespace {

// Window settings: the Buttons shape with no cancel button and no browsing, Escape closing, and
// the location strings given for opening, browsing, saving, removing and cancelling.
lumiro::ui::RecordWindow::Setup agendaSetup()
{
    return {.objectName = QStringLiteral("frmAgenda"),
            .captionText = txt::Agenda_10142,
            .modeCaptions = {txt::InserirTarefa, txt::AlterarTarefa, txt::EliminarTarefa, txt::ConsultarTarefa},
            .shape = lumiro::ui::RecordWindow::Shape::Buttons,
            .cancelButton = false,
            .browsing = false,
            .missingText = txt::RegistoInexistente,
            .escapeCloses = true,
            .openLocation = QStringLiteral("703"),
            .browseLocation = QStringLiteral("702"),
            .saveLocation = QStringLiteral("705"),
            .removeLocation = QStringLiteral("705"),
            .cancelLocation = QStringLiteral("701")};
}

} // namespace

// The conclusion picker is set to this value to show no date, and the form reads it back as an
// invalid QDateTime. So the picker holds exactly this value whenever the task has no conclusion.
QDateTime AgendaWindow::noConclusion()
{
    return QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}

// proposed_ reads opening_.preset, which works because opening_ is declared, and so initialized,
// before proposed_.
AgendaWindow::AgendaWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode,
                           Opening opening, const QDate& today, QWidget* parent)
    : RecordFrame(session, mode, agendaSetup(), TaskRecord(session, today), parent)
    , registry_(registry)
    , today_(today)
    , opening_(std::move(opening))
    , proposed_(opening_.preset.has_value())
{
    using lumiro::ui::named;
    data_ = named(new lumiro::ui::DateTimePicker(QStringLiteral("dd-MM-yyyy HH:mm"), this),
                  QStringLiteral("dtDataAgenda"));
    accao_ = named(new lumiro::ui::NamedCombo(this), QStringLiteral("cmbAccao"));
    cmdAccao_ = named(new QPushButton(QStringLiteral("..."), this), QStringLiteral("cmdAccao"));
    cmdAccao_->setAutoDefault(false);
    condominio_ = named(new QComboBox(this), QStringLiteral("cmbCondominio"));
    condominio_->setEditable(true);
    condominio_->setInsertPolicy(QComboBox::NoInsert);
    // A typed code is read as typed, never completed to another entry.
    condominio_->setCompleter(nullptr);
    gestor_ = named(new QComboBox(this), QStringLiteral("cmbGestor"));
    obs_ = lumiro::ui::memoBox(this, QStringLiteral("txtObs"));
    recursiva_ = named(new QCheckBox(session.text(txt::Recursiva), this), QStringLiteral("chkRecursiva"));
    ciclo_ = named(new QComboBox(this), QStringLiteral("cboRecursividade"));
    // Each cycle's combo index is its position in cycles(), so index 0 is the first cycle, the one
    // that ticking Recursiva proposes.
    for (const Cycle& c : cycles())
        ciclo_->addItem(session.text(c.textId));
    concluida_ = named(new QCheckBox(session.text(txt::ConcluidaEm), this), QStringLiteral("chkEstado"));
    auto* conclusao = named(new lumiro::ui::DateTimePicker(QStringLiteral("dd-MM-yyyy H:mm"), this),
                            QStringLiteral("dtConclusao"));
    // The picker may be left empty: its lowest value shows blank, and a user
    // who starts to set it starts from the current day and time.
    conclusao->mayBeEmpty(noConclusion(), [today] {
        // The captured today is the window's day, not the clock's. Seconds are dropped, so at
        // 14:37:52 the proposal is today at 14:37.
        const QTime now = QTime::currentTime();
        return QDateTime(today, QTime(now.hour(), now.minute()));
    });
    conclusao_ = conclusao;

    auto* fields = new QFormLayout;
    fields->addRow(session.text(txt::DataEHora), data_);
    auto* action = new QHBoxLayout;
    action->addWidget(accao_, 1);
    action->addWidget(cmdAccao_);
    fields->addRow(session.text(txt::Accao), action);
    fields->addRow(session.text(txt::Condominio), condominio_);
    fields->addRow(session.text(txt::Utilizador), gestor_);
    fields->addRow(session.text(txt::Observacoes_11087), obs_);
    fields->addRow(recursiva_, ciclo_);
    fields->addRow(concluida_, conclusao_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(commandRow());
    resize(520, 380);

    // Each add pairs a reader (box to form) with a writer (form to box); the typed helpers do the
    // same for one member.
    auto& b = boxes();
    b.add([this](TaskForm& f) { f.data = data_->dateTime(); },
          [this](const TaskForm& f) { data_->setDateTime(f.data); });
    b.keyed(accao_, &TaskForm::codAccao, &TaskForm::accao);
    b.comboText(condominio_, &TaskForm::condominio);
    b.add([this](TaskForm& f) { f.gestor = gestor_->currentData().toString(); },
          [this](const TaskForm& f) {
              // An empty gestor clears the selection. A code the list lacks also gives -1 from
              // findData, so the box shows no user.
              gestor_->setCurrentIndex(f.gestor.isEmpty() ? -1 : gestor_->findData(f.gestor));
          });
    b.text(obs_, &TaskForm::obs);
    b.check(recursiva_, &TaskForm::recursiva);
    b.choice(ciclo_, &TaskForm::ciclo);
    b.check(concluida_, &TaskForm::concluida);
    b.add(
        [this](TaskForm& f) {
            // The sentinel is turned back into an invalid QDateTime, so the record never carries
            // the picker's lowest value.
            f.conclusao = conclusao_->dateTime() == noConclusion() ? QDateTime() : conclusao_->dateTime();
        },
        [this](const TaskForm& f) { conclusao_->setDateTime(f.conclusao.isValid() ? f.conclusao : noConclusion()); });
    // The two leave checks below refuse with TaskField::Accao or TaskField::Condominio, and both
    // are bound here.
    bind(TaskField::Data, data_);
    bind(TaskField::Accao, accao_);
    bind(TaskField::Condominio, condominio_);
    bind(TaskField::Gestor, gestor_);
    bind(TaskField::Obs, obs_);
    setHomeField(TaskField::Data);

    // Ticking "Recursiva" proposes "Diária"; unticking drops the cycle.
    connect(recursiva_, &QCheckBox::clicked, this, [this](bool on) {
        // clicked fires only on a user's click, not when a record is displayed, so loading a task
        // never resets its cycle.
        ciclo_->setCurrentIndex(on ? 0 : -1);
        updateEnabling();
    });
    // The conclusion date is the concluded task's: unticking empties it.
    connect(concluida_, &QCheckBox::clicked, this, [this](bool on) {
        // Ticking leaves the picker at noConclusion; the starting value given to mayBeEmpty
        // applies once the user begins setting it.
        if (!on)
            conclusao_->setDateTime(noConclusion());
        updateEnabling();
    });
    connect(cmdAccao_, &QPushButton::clicked, this, &AgendaWindow::pickAction);
    // An action is named by one of its descriptions; anything else is
    // emptied.
    onLeaveCorrecting(accao_->lineEdit(), QStringLiteral("700"), [this](QString& text) {
        // A blank action is accepted as is. Otherwise validaComboNome may rewrite the text and
        // refuse it with its own message, tied to the action's field.
        if (text.trimmed().isEmpty())
            return records::Refusal();
        const validators::ComboCheck check = validators::validaComboNome(
            session_.db(), validators::ComboSource::named(QStringLiteral("TAccao"), QStringLiteral("Descricao")), text);
        if (check.changeText)
            text = check.text;
        return check.refused ? records::Refusal(check.messageId, TaskField::Accao) : records::Refusal();
    });
    // A condominium is typed by its code (an active one) or chosen as
    // "code - name"; what is refused is emptied.
    onLeaveCorrecting(condominio_->lineEdit(), QStringLiteral("700"), [this](QString& text) {
        // Blank text is not special-cased here; every value goes through
        // TaskRecord::checkCondominium, which may rewrite it.
        const validators::ComboCheck check = TaskRecord::checkCondominium(session_.db(), text);
        if (check.changeText)
            text = check.text;
        return check.refused ? records::Refusal(check.messageId, TaskField::Condominio) : records::Refusal();
    });

    // Read before start, because newRecord resets opening_.birthday once it has used it.
    const bool birthday = opening_.birthday.has_value();
    // The lists are filled before start, so the first task displayed can find its user by code and
    // its action among the rows.
    run(QStringLiteral("703"), [this] { fillLists(); });
    start(opening_.keys, opening_.key);
    // A birthday keeps the window's own caption.
    if (birthday)
        setWindowTitle(session_.text(txt::Agenda_10142));
}

void AgendaWindow::fillLists()
{
    db::Database& db = session_.db();
    accao_->setRows(actionRows(db));
    accao_->setChoice(0, QString());
    condominio_->clear();
    condominio_->addItems(TaskRecord::condominiumItems(db));
    // addItems on an editable combo selects the first entry and puts it in the edit text; clearing
    // the text keeps the condominium empty.
    condominio_->setEditText(QString());
    gestor_->clear();
    for (const auto& [code, name] : TaskRecord::users(db))
        gestor_->addItem(name, code);
    gestor_->setCurrentIndex(-1);
}

void AgendaWindow::newRecord()
{
    // The first new task is the one the opener proposed, if any.
    if (opening_.preset) {
        // The preset is copied, then reset, so only the first new task takes it. A preset wins
        // over a birthday if both are given.
        const AgendaPreset preset = *opening_.preset;
        opening_.preset.reset();
        display(TaskRecord::preset(session_, preset, today_));
        return;
    }
    if (opening_.birthday) {
        const BirthdayPreset birthday = *opening_.birthday;
        opening_.birthday.reset();
        display(TaskRecord::birthday(birthday, today_));
        return;
    }
    RecordFrame::newRecord();
}

void AgendaWindow::applyEnabling()
{
    RecordFrame::applyEnabling();
    const bool on = editable();
    recursiva_->setEnabled(on);
    // The cycle and the conclusion date are editable only while their tick boxes are ticked.
    ciclo_->setEnabled(on && recursiva_->isChecked());
    concluida_->setEnabled(on);
    conclusao_->setEnabled(on && concluida_->isChecked());
    // The action picker needs a registry that knows the actions' list.
    cmdAccao_->setEnabled(on && registry_ && registry_->has(accoes().listName));
}

void AgendaWindow::afterSave(const records::Result& result)
{
    // The saved form is taken before any mode change or display replaces it.
    const TaskForm saved = form();
    switch (TaskRecord::after(mode(), proposed_, saved)) {
    case TaskRecord::After::Close:
        close();
        return;
    case TaskRecord::After::NextOccurrence:
        // The concluded task keeps its row; the next one is a new task.
        proposed_ = false;
        setMode(records::Mode::Insert);
        applyMode();
        display(TaskRecord::nextOccurrence(saved, today_));
        updateEnabling();
        focusHome();
        return;
    case TaskRecord::After::NewTask:
        break;
    }
    // Only NewTask reaches the frame's own after-save handling.
    RecordFrame::afterSave(result);
}

void AgendaWindow::pickAction()
{
    if (!registry_)
        return;
    run(QStringLiteral("700"), [this] {
        // The actions' list opens modally as a picker filtered on the box's trimmed text. Control
        // returns here only once it closes.
        const QVariant answer
            = registry_->openModal(accoes().listName, {&session_, this, lumiro::ui::pickerMode(),
                                                       windows::Picker{accao_->currentText().trimmed(), std::nullopt},
                                                       std::nullopt});
        const lumiro::ui::PickerResult picked = lumiro::ui::pickerResult(answer);
        // The rows are reloaded after the picker closes, so the box holds the actions as they are
        // now before the choice is set.
        accao_->setRows(actionRows(session_.db()));
        if (picked.chosen())
            accao_->setChoice(picked.key.toLongLong(), picked.name);
        else
            accao_->setChoice(0, QString());
    });
}

} // namespace lumiro::occurrences::ui
