/*
 * Edits one budgeted heading of a budget: its annual value and its split over the zones (from
 * ZoneSplitWindow), a common flag and notes. A nonzero heading code fixes the heading, which
 * mostrarRubrica loads and the read-only box shows. Code 0 lets the user type or pick a heading in
 * the combo, which is refilled on each focus and checked by headingLeft when focus leaves it.
 * gravar reads the form, checks it, verifies the zone split, asks for confirmation when the setup
 * row requires it, then writes it and closes the window. Each database step runs inside runAction
 * under an error-reporter location.
 */
#include "BudgetedHeadingWindow.h"

#include "budgets/ui/ValueGrid.h"

#include "core/Chooser.h"
#include "core/Rights.h"
#include "core/SetupRow.h"
#include "core/ui/Leaving.h"
#include "core/TextIds.h"
#include "core/ui/ChooserDialog.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"
#include "core/ui/NamedCombo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::budgets::ui {

namespace {

namespace FILE_LOCAL {
// The error reporter's locations: the save, the annual value's check.
const QString kLocation = QStringLiteral("1000");
} // namespace FILE_LOCAL
// The location used by valueLeft's check of the annual value.
const QString kValueLocation = QStringLiteral("1262");

// The rights key of the headings register.
const QString kHeadingsKey = QStringLiteral("Rubrica");

} // namespace

// altering_ is fixed here from the code given, and it decides which of the two heading widgets is
// shown and where form() takes the heading from.
BudgetedHeadingWindow::BudgetedHeadingWindow(Session& session, BudgetContext* context,
                                             lumiro::ui::WindowRegistry* registry, std::int64_t codRubrica,
                                             QWidget* parent)
    : ZoneSplitWindow(session, context, QStringLiteral("frmValorOrc"), txt::RubricaOrcamentada, txt::ValorAnual,
                      txt::AfectacaoAsZonas, parent)
    , registry_(registry)
    , altering_(codRubrica != 0)
{
    auto* lblRubrica = new QLabel(session.text(txt::Rubrica), this);
    lblRubrica->setObjectName(QStringLiteral("lblRubrica"));
    rubrica_ = new lumiro::ui::NamedCombo(this);
    rubrica_->setObjectName(QStringLiteral("cmbRubrica"));
    rubrica_->setMinimumContentsLength(30);
    txtRubrica_ = new QLineEdit(this);
    txtRubrica_->setObjectName(QStringLiteral("txtRubrica"));
    // A fixed heading shows only its name here; the name cannot be edited.
    txtRubrica_->setReadOnly(true);
    cmdRubrica_ = new QPushButton(QStringLiteral("..."), this);
    cmdRubrica_->setObjectName(QStringLiteral("cmdRubrica"));
    // Without auto-default, the button does not become the default button when it takes focus, so
    // it is not pressed by Enter in that case.
    cmdRubrica_->setAutoDefault(false);
    auto* headingRow = new QHBoxLayout;
    headingRow->addWidget(lblRubrica);
    headingRow->addWidget(rubrica_, 1);
    headingRow->addWidget(txtRubrica_, 1);
    headingRow->addWidget(cmdRubrica_);
    // The heading row goes into the base window's top_ layout, and the flag and notes go into
    // bottom_.
    top_->addLayout(headingRow);

    comum_ = new QCheckBox(session.text(txt::RubricaComum), this);
    comum_->setObjectName(QStringLiteral("chkRubComum"));
    auto* lblNotas = new QLabel(session.text(txt::Comentarios), this);
    lblNotas->setObjectName(QStringLiteral("lblNotas"));
    notas_ = new QPlainTextEdit(this);
    notas_->setObjectName(QStringLiteral("TxNotas"));
    notas_->setMaximumHeight(70);
    notas_->setTabChangesFocus(true);
    bottom_->addWidget(comum_);
    bottom_->addWidget(lblNotas);
    bottom_->addWidget(notas_);

    connect(cmdRubrica_, &QPushButton::clicked, this, &BudgetedHeadingWindow::escolherRubrica);
    // Every time the combo takes the focus, its rows are reloaded from the database, so headings
    // added meanwhile can be chosen.
    connect(rubrica_, &lumiro::ui::NamedCombo::focused, this, &BudgetedHeadingWindow::fillHeadings);
    rubrica_->installEventFilter(this);
    // headingLeft checks a typed name when focus leaves the combo; the callback itself always
    // returns true.
    lumiro::ui::onLeave(rubrica_, [this] {
        headingLeft();
        return true;
    });
    // Key presses reach the editable combo's line edit rather than the combo, so both are
    // filtered; eventFilter treats either one as the heading.
    rubrica_->lineEdit()->installEventFilter(this);
    notas_->installEventFilter(this);

    // Only one heading widget is visible: the read-only name for a fixed heading, the combo
    // otherwise.
    txtRubrica_->setVisible(altering_);
    rubrica_->setVisible(!altering_);
    if (altering_)
        mostrarRubrica(codRubrica);
}

void BudgetedHeadingWindow::mostrarRubrica(std::int64_t codRubrica)
{
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
        const ShownHeading shown = budgets::mostrarRubrica(session_.db(), context_->budget().codOrcamento, codRubrica, zones_);
        // A refusal fills nothing in. A missing heading is told as information and any other
        // refusal as a warning.
        if (shown.refusal) {
            lumiro::ui::mostraMensagem(this, session_.text(shown.refusal.textId),
                                       shown.refusal.textId == txt::RubricaInexistente ? MessageKind::Information
                                                                                       : MessageKind::Warning,
                                       session_.languageOffset);
            return;
        }
        const HeadingForm& f = shown.form;
        // The loaded code is kept apart, since form() takes it from here rather than from the
        // hidden combo when a heading is fixed.
        codRubrica_ = f.codRubrica;
        txtRubrica_->setText(f.nome);
        notas_->setPlainText(f.obs);
        setKey(f.key);
        setAutomatic(f.automatic);
        comum_->setChecked(f.comum);
        setCells(f.cells);
        valueBox()->setText(f.valor);
    });
}

void BudgetedHeadingWindow::fillHeadings()
{
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation,
                          [&] { rubrica_->setRows(headingChoices(session_.db())); });
}

void BudgetedHeadingWindow::headingLeft()
{
    // ValidaComboNome: a typed name must be a heading's.
    if (rubrica_->key() != 0 || rubrica_->name().isEmpty())
        return;
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
        const QString nome = rubrica_->name();
        // headingCode gives 0 for a name no heading has; a found name is bound to its code in the
        // combo.
        if (const std::int64_t code = headingCode(session_.db(), nome)) {
            rubrica_->setChoice(code, nome);
            return;
        }
        // An unknown name is warned about, cleared, and the focus returns to the combo.
        warn(txt::RegistoInexistente);
        rubrica_->setChoice(0, QString());
        refocus(rubrica_);
    });
}

void BudgetedHeadingWindow::escolherRubrica()
{
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
        // A user with no rights row for the headings register is told the record does not exist
        // and no picker opens.
        if (!rights::readRow(session_.db(), session_.userCode, kHeadingsKey)) {
            info(txt::RegistoInexistente);
            return;
        }
        const lists::ChooserSource source{QStringLiteral("TRubrica"), QStringLiteral("CodRubrica"),
                                          QStringLiteral("Nome"), txt::Rubricas_11946};
        // The picker starts from the heading's current text: the fixed name, or what is typed in
        // the combo.
        const QString preset = altering_ ? txtRubrica_->text() : rubrica_->name();
        const lumiro::ui::PickerResult chosen = lumiro::ui::escolheRegisto(
            this, session_, registry_, QStringLiteral("frmRubricas"), source, preset);
        // An altered heading stays the one shown.
        if (altering_ || !chosen.chosen())
            return;
        const std::int64_t code = chosen.key.toLongLong();
        // The rows are refilled before the choice is set, so a heading just created in the picker
        // is among them.
        fillHeadings();
        rubrica_->setChoice(code, code != 0 ? chosen.name : QString());
        if (code == 0)
            headingLeft();
    });
}

HeadingForm BudgetedHeadingWindow::form() const
{
    HeadingForm f;
    // A fixed heading's code and name come from the loaded record, and any other's come from the
    // combo, so form() follows altering_.
    f.codRubrica = altering_ ? codRubrica_ : rubrica_->key();
    f.nome = altering_ ? txtRubrica_->text() : rubrica_->name();
    f.valor = valueBox()->text();
    f.key = key();
    f.automatic = automatic();
    f.comum = comum_->isChecked();
    f.obs = notas_->toPlainText();
    f.cells = cells();
    return f;
}

Reading<Money> BudgetedHeadingWindow::readValue(const QString& text) const
{
    // The value box's text is read by the same annual-value rule that valueLeft and the save use.
    return readAnnualValue(text);
}

void BudgetedHeadingWindow::valueLeft(bool enter)
{
    Q_UNUSED(enter)
    lumiro::ui::runAction(this, session_, kValueLocation, [&] {
        // Text that is not a valid annual value gives an error, is cleared, and the focus goes
        // back to the box.
        if (!readAnnualValue(valueBox()->text())) {
            lumiro::ui::mostraMensagem(this, session_, txt::ValorInvalido, MessageKind::Error);
            valueBox()->clear();
            refocus(valueBox());
            return;
        }
        // An empty value is written as "0", so the split below works on a number.
        if (valueBox()->text().trimmed().isEmpty())
            valueBox()->setText(QStringLiteral("0"));
        // Every valid value, even one left unchanged, selects all zones and spreads the value over
        // them again, so any split made earlier is replaced.
        seleccionarTodasZonas();
        repartirPorZonas();
    });
}

void BudgetedHeadingWindow::clearMore()
{
    // The notes, the common flag and a fixed heading stay.
    if (!altering_)
        rubrica_->setChoice(0, QString());
    if (rubrica_->isVisible())
        rubrica_->setFocus();
}

void BudgetedHeadingWindow::focusField(HeadingField field)
{
    switch (field) {
    // With a fixed heading the combo is hidden, so a refusal about the heading moves the focus to
    // the value box instead.
    case HeadingField::Rubrica: refocus(altering_ ? static_cast<QWidget*>(valueBox()) : rubrica_); break;
    case HeadingField::Valor: refocus(valueBox()); break;
    case HeadingField::Zonas: refocus(grid()); break;
    case HeadingField::None: break;
    }
}

void BudgetedHeadingWindow::gravar()
{
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
        HeadingForm f = form();
        if (const records::Refusal r = checkHeading(session_.db(), f, altering_)) {
            // ValorInvalido is shown as an error, RegistoInexistente as a warning, and any other
            // refusal as information; the focus then goes to the field the refusal names.
            const MessageKind kind = r.textId == txt::ValorInvalido    ? MessageKind::Error
                                     : r.textId == txt::RegistoInexistente ? MessageKind::Warning
                                                                           : MessageKind::Information;
            lumiro::ui::mostraMensagem(this, session_.text(r.textId), kind, session_.languageOffset);
            focusField(HeadingField(r.field));
            return;
        }
        // When the combo holds no key, the code and trimmed name in f after the check are put into
        // it.
        if (!altering_ && rubrica_->key() == 0)
            rubrica_->setChoice(f.codRubrica, f.nome.trimmed());
        // A split over the zones that verificarParticao rejects stops the save with
        // RubricaNaoLancada.
        if (!verificarParticao(true)) {
            warn(txt::RubricaNaoLancada);
            return;
        }
        const SetupRow setup = SetupRow::read(session_.db());
        // Confirmation is asked only when the setup row sets confirmation on insertion or
        // alteration; a "no" stops the save without a message.
        if ((setup.confIns() || setup.confAlt())
            && !lumiro::ui::pergunta(this, session_.text(txt::ConfirmaDados), session_.languageOffset))
            return;
        // The value or a zone may have been corrected.
        const std::int64_t code = f.codRubrica;
        // The form is read again to pick up any value or zone corrections, but the heading code
        // settled by the check is put back.
        f = form();
        f.codRubrica = code;
        const records::Result result = gravarRubrica(session_, context_->budget().codOrcamento,
                                                     context_->budget().codCondominio, f, zones_, altering_);
        if (!result.isDone()) {
            const int text = result.refusal.textId;
            // These two refusals are told as information and every other refusal as a warning; in
            // either case the focus goes to the refused field.
            if (text == txt::EstaRubricaAindaNaoFoiLancada || text == txt::RubricaJaLancadaNaoEPossivel)
                info(text);
            else
                warn(text);
            focusField(HeadingField(result.refusal.field));
            return;
        }
        // Only a completed write reports RubricaLancada and closes the window with accept.
        info(txt::RubricaLancada);
        accept();
    });
}

bool BudgetedHeadingWindow::eventFilter(QObject* watched, QEvent* event)
{
    const bool heading = watched == rubrica_ || watched == rubrica_->lineEdit();
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter in the heading moves the focus to the value box and is consumed, so it does not
        // reach the combo.
        if (heading && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            valueBox()->setFocus();
            return true;
        }
        // An apostrophe in the notes is written "´".
        if (watched == notas_ && key->text() == QLatin1String("'")) {
            notas_->insertPlainText(QStringLiteral("´"));
            return true;
        }
    }
    // Any other event, and any event on other widgets, goes to ZoneSplitWindow's filter.
    return ZoneSplitWindow::eventFilter(watched, event);
}

} // namespace lumiro::budgets::ui
