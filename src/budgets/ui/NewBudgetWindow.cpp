/*
 * Creates a budget for one condominium and exercise, either empty or as a copy of the previous one
 * times a coefficient. The constructor asks proposePeriod for the period, locking the dates a
 * neighbouring budget fixes, and shows the coefficient box only while the copy is chosen. inserir
 * checks the period, asks for confirmation when the setup requires it, creates the budget, emits
 * budgetCreated and closes. The window deletes itself on closing, so the new key reaches callers
 * through the signal, which is emitted before the close.
 */
#include "NewBudgetWindow.h"

#include "budgets/NewBudget.h"

#include "core/Dates.h"
#include "core/Formats.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/Leaving.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumiro::budgets::ui {

namespace {


namespace FILE_LOCAL {
// The error reporter's location of the creation.
const QString kLocation = QStringLiteral("1413");
} // namespace FILE_LOCAL

} // namespace

NewBudgetWindow::NewBudgetWindow(Session& session, const QString& codCondominio, int ano, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , session_(session)
    , codCondominio_(codCondominio)
    , ano_(ano)
{
    setObjectName(QStringLiteral("frmNovoOrc"));
    setWindowTitle(session.text(txt::InserirNovoOrcamento));
    // Closing, whether by Sair or after a creation, also deletes the window.
    setAttribute(Qt::WA_DeleteOnClose);
    auto t = [&session](int id) { return session.text(id); };

    auto* lblPeriodo = new QLabel(t(txt::PeriodoDe), this);
    lblPeriodo->setObjectName(QStringLiteral("lblPeriodo"));
    de_ = new lumiro::ui::MaskedBox(formats::kDateMask, this);
    de_->setObjectName(QStringLiteral("mkbPeriodoDe"));
    auto* lbla = new QLabel(t(txt::A), this);
    lbla->setObjectName(QStringLiteral("lbla"));
    ate_ = new lumiro::ui::MaskedBox(formats::kDateMask, this);
    ate_->setObjectName(QStringLiteral("mkbPeriodoAte"));
    auto* periodRow = new QHBoxLayout;
    periodRow->addWidget(lblPeriodo);
    periodRow->addWidget(de_);
    periodRow->addWidget(lbla);
    periodRow->addWidget(ate_);
    periodRow->addStretch(1);

    novo_ = new QRadioButton(t(txt::NovoOrcamento), this);
    novo_->setObjectName(QStringLiteral("OptNovo"));
    copia_ = new QRadioButton(t(txt::CopiarOrcamentoAnteriorAplicando), this);
    copia_->setObjectName(QStringLiteral("OptCoeficiente"));
    // Starts as 1,00 with the decimal comma the coefficient uses, and stays hidden while Novo
    // orçamento is checked.
    coeficiente_ = new QLineEdit(QStringLiteral("1,00"), this);
    coeficiente_->setObjectName(QStringLiteral("txtCoeficiente"));
    coeficiente_->setMaximumWidth(80);
    coeficiente_->setAlignment(Qt::AlignRight);
    auto* copyRow = new QHBoxLayout;
    copyRow->addWidget(copia_);
    copyRow->addWidget(coeficiente_);
    copyRow->addStretch(1);

    auto* aviso = new QLabel(t(txt::Aviso) + QStringLiteral(" ! "), this);
    aviso->setObjectName(QStringLiteral("lblAviso"));
    inserirButton_ = new QPushButton(t(txt::Inserir), this);
    inserirButton_->setObjectName(QStringLiteral("btnInserir"));
    sair_ = new QPushButton(t(txt::Sair), this);
    sair_->setObjectName(QStringLiteral("btnSair"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(aviso);
    buttons->addStretch(1);
    buttons->addWidget(inserirButton_);
    buttons->addWidget(sair_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(periodRow);
    layout->addWidget(novo_);
    layout->addLayout(copyRow);
    layout->addLayout(buttons);

    novo_->setChecked(true);
    coeficiente_->hide();
    // The two radio buttons share a parent and so exclude each other, which means the coefficient
    // shows exactly when the copy is chosen.
    connect(novo_, &QRadioButton::toggled, this, [this](bool on) { coeficiente_->setVisible(!on); });
    connect(inserirButton_, &QPushButton::clicked, this, &NewBudgetWindow::inserir);
    connect(sair_, &QPushButton::clicked, this, &QWidget::close);
    // A "." typed in the coefficient is its decimal comma.
    connect(coeficiente_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited comes only from typing, so the setText below does not fire it again; typing
        // 1.05 leaves 1,05 with the cursor where it was.
        if (text.contains(QLatin1Char('.'))) {
            const int at = coeficiente_->cursorPosition();
            coeficiente_->setText(QString(text).replace(QLatin1Char('.'), QLatin1Char(',')));
            coeficiente_->setCursorPosition(at);
        }
    });
    // Return and Enter in these three boxes are handled by eventFilter.
    for (QWidget* w : {static_cast<QWidget*>(de_), static_cast<QWidget*>(ate_), static_cast<QWidget*>(coeficiente_)})
        w->installEventFilter(this);
    // Queued so that the selection is made after the focus change has finished, when a click would
    // no longer clear it.
    lumiro::ui::onFocusIn(coeficiente_, [box = coeficiente_] {
        QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
    });
    // coefficientLeft warns and takes focus back itself; the leave callback returns true in every
    // case.
    lumiro::ui::onLeave(coeficiente_, [this] {
        coefficientLeft();
        return true;
    });

    proposePeriod();
}

void NewBudgetWindow::proposePeriod()
{
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
        // A neighbouring budget can fix either date, and such a date is shown but disabled.
        const ProposedPeriod p = budgets::proposePeriod(session_.db(), codCondominio_, ano_);
        de_->setMaskedText(dates::format(p.inicio));
        ate_->setMaskedText(dates::format(p.fim));
        de_->setEnabled(!p.inicioLocked);
        ate_->setEnabled(!p.fimLocked);
    });
}

void NewBudgetWindow::coefficientLeft()
{
    const QString text = coeficiente_->text().trimmed();
    // An emptied box becomes 0 rather than raising a warning.
    if (text.isEmpty()) {
        coeficiente_->setText(QStringLiteral("0"));
        return;
    }
    if (const Reading<Money> k = readCoefficient(text); !k) {
        lumiro::ui::mostraMensagem(this, session_.text(k.refusal()), MessageKind::Warning, session_.languageOffset);
        // Queued so that focus comes back only after the move that left the box has finished.
        QMetaObject::invokeMethod(coeficiente_, [box = coeficiente_] { box->setFocus(); }, Qt::QueuedConnection);
    }
}

void NewBudgetWindow::inserir()
{
    const auto warn = [this](int text) {
        lumiro::ui::mostraMensagem(this, session_, text, MessageKind::Warning);
    };
    // Both dates are read once here and go unchanged to the check and to the creation.
    const PeriodBoxes boxes{de_->maskedText(), ate_->maskedText()};
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
        if (const records::Refusal r = checkNewBudget(session_.db(), codCondominio_, ano_, boxes)) {
            warn(r.textId);
            (r.focuses(DateField::Inicio) && de_->isEnabled() ? de_ : ate_)->setFocus();
            return;
        }
        // The confirmation is asked only when the setup row's confExec is on, and a No stops
        // before anything is written.
        if (SetupRow::read(session_.db()).confExec()
            && !lumiro::ui::pergunta(this, session_.text(txt::ConfirmaNovoOrcamento), session_.languageOffset))
            return;
        Creation c;
        if (copia_->isChecked()) {
            // The coefficient is read again here because Return on the end date inserts without
            // the coefficient box ever being left.
            const Reading<Money> k = readCoefficient(coeficiente_->text());
            if (!k) {
                warn(k.refusal());
                coeficiente_->setFocus();
                return;
            }
            c = copyPrevious(session_, codCondominio_, ano_, boxes, k.value());
        } else {
            c = createEmpty(session_, codCondominio_, ano_, boxes);
        }
        if (!c.outcome.saved()) {
            warn(c.outcome.refusal.textId);
            return;
        }
        created_ = c.codOrcamento;
        // When the outcome flags otherExercise, an information message is shown before the signal
        // and the close.
        if (c.outcome.otherExercise)
            lumiro::ui::mostraMensagem(this, session_, txt::OrcamentoCriadoParaProcederAAlteracao, MessageKind::Information);
        emit budgetCreated(created_);
        close();
    });
}

bool NewBudgetWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return on the start date moves to the end date, on the end date it inserts, and on the
        // coefficient it moves on; returning true keeps the box itself from handling the key.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == de_)
                ate_->setFocus();
            else if (watched == ate_)
                inserir();
            else
                focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace lumiro::budgets::ui
