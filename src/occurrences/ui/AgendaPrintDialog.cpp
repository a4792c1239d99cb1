/*
 * A modal dialog gathering the agenda report's options: a date range, three conclusion states,
 * optional user, action and condominium filters, one of four orderings, and whether to include
 * notes. The editable filter boxes are filled from the database at construction and checked each
 * time they are left. options() checks them again and turns each typed text into its entry's data.
 * print() builds the options, checks the range, and only then shows the agenda report.
 */
#include "AgendaPrintDialog.h"

#include "core/CondominiumChoice.h"
#include "core/TextIds.h"
#include "core/ui/DateTimePicker.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/Leaving.h"
#include "core/ui/MessageBox.h"
#include "core/ui/report/Relatorios.h"
#include "occurrences/Actions.h"
#include "occurrences/AgendaTask.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumiro::occurrences::ui {

namespace {

// The entry a filter box's text names: equal to it, blanks and case
// ignored; -1 for none.
int entryOf(const QComboBox* box)
{
    const QString text = box->currentText().trimmed();
    // The entry chosen, when the box still shows it: users may share a name.
    const int chosen = box->currentIndex();
    // The current entry is tried first, so when two users share a name the one picked keeps its
    // own code instead of the first match.
    if (chosen >= 0 && box->itemText(chosen).trimmed().compare(text, Qt::CaseInsensitive) == 0)
        return chosen;
    // Otherwise the first matching entry wins; a typed " abc " matches an entry "ABC".
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).trimmed().compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QComboBox* filterCombo(QWidget* parent, const char* name)
{
    // The box is editable so text can be typed, and NoInsert keeps typed text from becoming an
    // entry. It stays disabled until its tick box is checked.
    auto* box = lumiro::ui::named(new QComboBox(parent), QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setEnabled(false);
    return box;
}

} // namespace

AgendaPrintDialog::AgendaPrintDialog(Session& session, const QDate& today, QWidget* parent)
    : QDialog(parent)
    , session_(session)
{
    using lumiro::ui::named;
    setObjectName(QStringLiteral("frmPrintAgenda"));
    setWindowTitle(session.text(txt::ImprimirAgenda));

    datas_ = named(new QCheckBox(session.text(txt::Datas), this), QStringLiteral("chkDatas"));
    datas_->setChecked(true);
    // Both days start at today, so the default range is a single day.
    first_ = named(new QDateEdit(today, this), QStringLiteral("dtAgenda0"));
    last_ = named(new QDateEdit(today, this), QStringLiteral("dtAgenda1"));
    for (QDateEdit* d : {first_, last_}) {
        d->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        d->setCalendarPopup(true);
        lumiro::ui::readsTypedDates(d);
    }
    // The first day never follows the last.
    connect(first_, &QDateEdit::dateChanged, this, [this](const QDate& d) { last_->setMinimumDate(d); });
    // Each date bounds the other, and QDateEdit moves a date that falls outside its new bound.
    connect(last_, &QDateEdit::dateChanged, this, [this](const QDate& d) { first_->setMaximumDate(d); });
    // Unticking the check box only disables the day boxes; their dates are still passed in the
    // options, with datas false.
    connect(datas_, &QCheckBox::toggled, this, [this](bool on) {
        first_->setEnabled(on);
        last_->setEnabled(on);
    });
    auto* range = new QHBoxLayout;
    range->addWidget(datas_);
    range->addWidget(first_);
    range->addWidget(new QLabel(session.text(txt::A), this));
    range->addWidget(last_);
    range->addStretch();

    auto* statesFrame = new QGroupBox(session.text(txt::ConclusaoDasTarefas), this);
    auto* statesLayout = new QVBoxLayout(statesFrame);
    const int stateTexts[] = {txt::PorConcluirDeDatasAnteriores, txt::PorConcluir, txt::Concluidas};
    for (int i = 0; i < 3; ++i) {
        // The names run opposite to the positions: the first box (earlier open) is chkFiltro2, and
        // the last (concluded) is chkFiltro0.
        states_[std::size_t(i)] = named(new QCheckBox(session.text(stateTexts[i]), statesFrame),
                                        QStringLiteral("chkFiltro%1").arg(2 - i));
        states_[std::size_t(i)]->setChecked(true);
        statesLayout->addWidget(states_[std::size_t(i)]);
    }

    chkUser_ = named(new QCheckBox(session.text(txt::Utilizador), this), QStringLiteral("chkUtilizador"));
    user_ = filterCombo(this, "CmbUtilizador");
    chkAction_ = named(new QCheckBox(session.text(txt::Accao), this), QStringLiteral("chkAccao"));
    action_ = filterCombo(this, "cmbAccao");
    chkCondominium_ = named(new QCheckBox(session.text(txt::Condominio), this), QStringLiteral("chkCondominio"));
    condominium_ = filterCombo(this, "cmbCondominio");
    auto* filters = new QGridLayout;
    int row = 0;
    for (auto [tick, box] : {std::pair{chkUser_, user_}, std::pair{chkAction_, action_},
                             std::pair{chkCondominium_, condominium_}}) {
        filters->addWidget(tick, row, 0);
        filters->addWidget(box, row, 1);
        ++row;
        // Each tick box enables or disables its combo. All three start unticked, with their combos
        // disabled.
        connect(tick, &QCheckBox::toggled, box, &QWidget::setEnabled);
    }

    auto* groupFrame = new QGroupBox(session.text(txt::CriterioDeOrdenacao), this);
    auto* groupLayout = new QVBoxLayout(groupFrame);
    const int groupTexts[] = {txt::OrdenarPorData, txt::OrdenarPorAccao, txt::OrdenarPorUtilizador,
                              txt::OrdenarPorCondominio};
    for (int i = 0; i < 4; ++i) {
        groups_[std::size_t(i)]
            = named(new QRadioButton(session.text(groupTexts[i]), groupFrame), QStringLiteral("optGrupo%1").arg(i));
        groupLayout->addWidget(groups_[std::size_t(i)]);
    }
    // Ordering by date is the default, and notes are included by default.
    groups_[0]->setChecked(true);
    notes_ = named(new QCheckBox(session.text(txt::IncluirObservacoes), this), QStringLiteral("chkObservacoes"));
    notes_->setChecked(true);

    print_ = named(new QPushButton(session.text(txt::Imprimir), this), QStringLiteral("btnImprimir"));
    auto* leave = named(new QPushButton(QStringLiteral("&") + session.text(txt::Sair), this), QStringLiteral("btnSair"));
    // These buttons are not auto-default, so Enter never presses Print; keyPressEvent turns Enter
    // into a move to the next field.
    for (QPushButton* b : {print_, leave})
        b->setAutoDefault(false);
    connect(print_, &QPushButton::clicked, this, &AgendaPrintDialog::print);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print_);
    buttons->addWidget(leave);

    auto* middle = new QHBoxLayout;
    middle->addWidget(statesFrame);
    middle->addWidget(groupFrame);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(range);
    layout->addLayout(middle);
    layout->addLayout(filters);
    layout->addWidget(notes_);
    layout->addLayout(buttons);

    // Enter moves on as Tab, so the boxes are checked as they are left.
    for (QComboBox* box : {user_, action_, condominium_})
        connect(box->lineEdit(), &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    // Each filter box is checked when it is left, and the check's result is handed back to
    // onLeave.
    lumiro::ui::onLeave(user_, [this] { return checkUser(); });
    lumiro::ui::onLeave(action_, [this] { return checkAction(); });
    lumiro::ui::onLeave(condominium_, [this] { return checkCondominium(); });
    // The lists are filled inside runAction, so an error while reading them is handled there.
    lumiro::ui::runAction(this, session_, QStringLiteral("703"), [this] { fillLists(); });
}

void AgendaPrintDialog::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter only move the focus on; printing takes the button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AgendaPrintDialog::fillLists()
{
    db::Database& db = session_.db();
    // Users carry their code as item data and actions their numeric key. Condominium entries carry
    // no data, and their code is read back from the text by condominiumCode.
    for (const auto& [code, name] : TaskRecord::users(db))
        user_->addItem(name, code);
    for (const auto& [key, name] : actionRows(db))
        action_->addItem(name, QVariant::fromValue<qlonglong>(key));
    const QStringList condominiums = TaskRecord::condominiumItems(db, TaskRecord::Order::ByName);
    condominium_->addItems(condominiums);
    for (QComboBox* box : {user_, action_, condominium_})
        box->setCurrentIndex(-1);
    // With no condominiums, the edit text shows a notice instead of an entry.
    if (condominiums.isEmpty())
        condominium_->setEditText(session_.text(txt::NaoExistemCondominios));
}

bool AgendaPrintDialog::checkUser()
{
    // Empty text passes, since options() ignores a blank filter.
    if (user_->currentText().trimmed().isEmpty() || entryOf(user_) >= 0)
        return true;
    lumiro::ui::mostraMensagem(this, session_, txt::UtilizadorInexistente, MessageKind::Information);
    return false;
}

bool AgendaPrintDialog::checkAction()
{
    if (action_->currentText().trimmed().isEmpty() || entryOf(action_) >= 0)
        return true;
    lumiro::ui::mostraMensagem(this, session_, txt::AccaoInexistente, MessageKind::Information);
    return false;
}

bool AgendaPrintDialog::checkCondominium()
{
    const QString text = condominium_->currentText();
    if (text.trimmed().isEmpty() || entryOf(condominium_) >= 0)
        return true;
    // A typed code names an active condominium, shown as its entry.
    if (!text.contains(QLatin1Char('-'))) {
        bool accepted = false;
        // A result that is neither accepted nor refused leaves the text as typed and ends in the
        // not-found message.
        lumiro::ui::runAction(this, session_, QStringLiteral("703"), [&] {
            const CondominiumAcceptance a = acceptCondominium(session_.db(), text);
            if (a.accepted()) {
                condominium_->setEditText(a.item());
                accepted = true;
            } else if (a.refused()) {
                lumiro::ui::mostraMensagem(this, session_, a.refusalText, MessageKind::Warning);
                // A refused code shows its own refusal text, and the box is emptied.
                condominium_->setEditText(QString());
                accepted = false;
            }
        });
        if (accepted)
            return true;
        // When the refusal emptied the box, its warning stands alone and the not-found message is
        // skipped.
        if (condominium_->currentText().isEmpty())
            return false;
    }
    lumiro::ui::mostraMensagem(this, session_, txt::CondominioInexistente_10446, MessageKind::Information);
    return false;
}

std::optional<AgendaPrintOptions> AgendaPrintDialog::options()
{
    AgendaPrintOptions o;
    o.datas = datas_->isChecked();
    o.first = first_->date();
    o.last = last_->date();
    // This is the same bit sum as the list's: all three ticked gives 7, and none gives 0.
    const int bits[] = {EarlierOpen, Open, Concluded};
    o.states = 0;
    for (int i = 0; i < 3; ++i)
        if (states_[std::size_t(i)]->isChecked())
            o.states += bits[i];
    // A ticked filter keeps to the entry its text names.
    const auto chosen = [](QCheckBox* tick, QComboBox* box) {
        // A ticked filter with blank text is ignored, as if it were unticked.
        return tick->isChecked() && !box->currentText().trimmed().isEmpty();
    };
    if (chosen(chkUser_, user_)) {
        // The check runs again because the box may not have been left since its text changed. On
        // failure, focus returns to the box and no options are produced.
        if (!checkUser()) {
            user_->setFocus();
            return std::nullopt;
        }
        // Once the check has passed on non-empty text, entryOf finds an entry, so itemData reads a
        // real item.
        o.user = user_->itemData(entryOf(user_)).toString();
    }
    if (chosen(chkAction_, action_)) {
        if (!checkAction()) {
            action_->setFocus();
            return std::nullopt;
        }
        o.action = action_->itemData(entryOf(action_)).toLongLong();
    }
    if (chosen(chkCondominium_, condominium_)) {
        if (!checkCondominium()) {
            condominium_->setFocus();
            return std::nullopt;
        }
        // The code is parsed from the current text, which checkCondominium may just have replaced
        // with the accepted entry.
        o.condominium = condominiumCode(condominium_->currentText());
    }
    // The radio buttons share a parent and are exclusive, and the first starts checked, so exactly
    // one of them sets the ordering, in button order.
    for (int i = 0; i < 4; ++i)
        if (groups_[std::size_t(i)]->isChecked())
            o.group = AgendaPrintOptions::Group(i);
    o.notes = notes_->isChecked();
    return o;
}

void AgendaPrintDialog::print()
{
    lumiro::ui::runAction(this, session_, QStringLiteral("11097"), [this] {
        const std::optional<AgendaPrintOptions> o = options();
        if (!o)
            return;
        // A nonzero refusal is a text number, shown as a warning, and the report opens only when
        // the range passes.
        if (const int refusal = agendaRangeRefusal(*o)) {
            lumiro::ui::mostraMensagem(this, session_, refusal, MessageKind::Warning);
            return;
        }
        lumiro::ui::report::showReport(this, session_, kAgendaReport, *o,
                                       lumiro::ui::report::ReportTitles::captioned(session_.text(txt::Agenda_10142)));
    });
}

} // namespace lumiro::occurrences::ui
