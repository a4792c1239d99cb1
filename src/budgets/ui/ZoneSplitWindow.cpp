/*
 * Builds the dialog that the value-splitting windows share and runs their common behaviour. It has
 * a value box, four split keys, an automatic or manual assignment, a grid with one value per
 * condominium zone, and the Gravar and Limpar commands. In automatic mode the zones are chosen by
 * double click or all at once, and each choice, key click or choose-all runs the split again over
 * the grid's cells. In manual mode the grid takes typing once the value box holds text. Subclasses
 * supply readValue, valueLeft, gravar and optionally clearMore, fill top_ and bottom_, and call
 * verificarParticao to reconcile the zones' total with the value.
 */
#include "ZoneSplitWindow.h"

#include "budgets/BudgetRules.h"
#include "budgets/ui/ValueGrid.h"

#include "core/ui/Leaving.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"
#include "core/ui/RecordWindow.h"
#include "core/ui/Toolbars.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumiro::budgets::ui {

namespace {

// The zone grid: the zone's key hidden, its name and its value.
constexpr int kZoneValueColumn = 2;

// Same order as the radio buttons built in the constructor, so index i links options_[i] to
// kKeys[i] in keyOption and key().
constexpr SplitKey kKeys[] = {SplitKey::Proporcional, SplitKey::Equitativa, SplitKey::PermAux1, SplitKey::PermAux2};

} // namespace

ZoneSplitWindow::ZoneSplitWindow(Session& session, BudgetContext* context, const QString& objectName, int caption,
                                 int valueCaption, int assignmentCaption, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , context_(context)
{
    setObjectName(objectName);
    setWindowTitle(session.text(caption));
    auto t = [&session](int id) { return session.text(id); };

    valorLabel_ = new QLabel(t(valueCaption), this);
    valorLabel_->setObjectName(QStringLiteral("lblValor"));
    valor_ = new QLineEdit(this);
    valor_->setObjectName(QStringLiteral("txtValor"));
    valor_->setAlignment(Qt::AlignRight);
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(valorLabel_);
    valueRow->addWidget(valor_);
    valueRow->addStretch(1);

    keys_ = new QGroupBox(t(txt::ReparticaoEntreAsZonas), this);
    keys_->setObjectName(QStringLiteral("FraReparticao"));
    auto* keysLayout = new QVBoxLayout(keys_);
    // These two arrays and kKeys must stay in the same order, or a button would show one key's
    // text and stand for another key.
    const char* keyNames[] = {"OptProp", "OptEquit", "OptPermAux1", "OptPermAux2"};
    const int keyTexts[] = {txt::Proporcional, txt::Equitativa, txt::PermAux1, txt::PermAux2};
    for (int i = 0; i < 4; ++i) {
        options_[i] = new QRadioButton(t(keyTexts[i]), keys_);
        options_[i]->setObjectName(QString::fromLatin1(keyNames[i]));
        keysLayout->addWidget(options_[i]);
        // Each key click splits again at once; repartirPorZonas does nothing in manual mode or
        // with a blank value.
        connect(options_[i], &QRadioButton::clicked, this, [this] { repartirPorZonas(); });
    }
    auto* assignment = new QGroupBox(t(assignmentCaption), this);
    assignment->setObjectName(QStringLiteral("FraAfectacao"));
    auto* assignmentLayout = new QVBoxLayout(assignment);
    aut_ = new QRadioButton(t(txt::Automatica), assignment);
    aut_->setObjectName(QStringLiteral("OptAut"));
    manual_ = new QRadioButton(t(txt::Manual), assignment);
    manual_->setObjectName(QStringLiteral("OptManual"));
    assignmentLayout->addWidget(aut_);
    assignmentLayout->addWidget(manual_);
    assignmentLayout->addStretch(1);
    auto* optionsRow = new QHBoxLayout;
    optionsRow->addWidget(keys_);
    optionsRow->addWidget(assignment);

    // The first column holds the zone code with width 0, so it stays hidden; kZoneValueColumn (2)
    // tells the grid which column holds the values.
    quadro_ = new ValueGrid({{QString(), 0},
                             {t(txt::Zona) + QStringLiteral("    "), 2700 / 15},
                             {t(txt::Valor), 800 / 15, Qt::AlignCenter, QStringLiteral("1000000,00")}},
                            kZoneValueColumn, this);
    quadro_->setObjectName(QStringLiteral("Quadro"));
    quadro_->horizontalHeader()->setSectionsClickable(false);
    quadro_->setMinimumHeight(140);
    quadro_->setMinusAllowed(true);

    auto* selZonas = new QToolBar(this);
    selZonas->setObjectName(QStringLiteral("SelZonas"));
    todas_ = selZonas->addAction(QStringLiteral("  ") + t(txt::TodasAsZonas));
    todas_->setObjectName(QStringLiteral("TodasAsZonas"));
    tarefas_ = new QToolBar(this);
    tarefas_->setObjectName(QStringLiteral("Tarefas"));
    tasks_ = lumiro::ui::addCommands(tarefas_, {t(txt::Gravar), t(txt::Limpar)},
                                     {QStringLiteral("Gravar"), QStringLiteral("Limpar")});
    auto* toolbars = new QHBoxLayout;
    toolbars->addWidget(selZonas);
    toolbars->addStretch(1);
    toolbars->addWidget(tarefas_);

    top_ = new QVBoxLayout;
    bottom_ = new QVBoxLayout;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top_);
    layout->addLayout(valueRow);
    layout->addLayout(optionsRow);
    layout->addWidget(quadro_, 1);
    layout->addLayout(toolbars);
    layout->addLayout(bottom_);
    resize(420, 480);

    // Rows are filled once, in the order splitZones returns them, and zones_ keeps that order:
    // cell i of cells() and setCells() belongs to zones_[i].
    zones_ = splitZones(session.db(), context->budget().codCondominio);
    std::vector<QStringList> rows;
    for (const SplitZone& z : zones_)
        rows.push_back({QString::number(z.codZona), z.nome, QString()});
    quadro_->setRows(std::move(rows));

    // Start state: proportional key and automatic assignment; setAutomatic also turns the grid's
    // typing off through updateTyping.
    setKey(SplitKey::Proporcional);
    setAutomatic(true);
    // Only the condominium's current exercise is saved.
    task(Gravar)->setEnabled(context->budget().isCurrentExercise());

    connect(todas_, &QAction::triggered, this, &ZoneSplitWindow::seleccionarTodasZonas);
    connect(task(Gravar), &QAction::triggered, this, [this] { gravar(); });
    connect(task(Limpar), &QAction::triggered, this, &ZoneSplitWindow::limpar);
    // Switching to automatic throws away every zone value, typed ones included, before typing is
    // turned off.
    connect(aut_, &QRadioButton::clicked, this, [this] {
        setCells(QStringList(int(zones_.size()), QString()));
        updateTyping();
    });
    connect(manual_, &QRadioButton::clicked, this, &ZoneSplitWindow::updateTyping);
    connect(quadro_, &lumiro::ui::DataGrid::rowActivated, this, &ZoneSplitWindow::zoneDoubleClicked);
    // A "." typed in the value is its decimal comma.
    connect(valor_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited fires only on user edits, so the setText here does not call this handler
        // again. The replacement keeps the length, so the saved cursor position stays valid:
        // typing "12.5" gives "12,5" with the cursor after the 5.
        if (text.contains(QLatin1Char('.'))) {
            const int at = valor_->cursorPosition();
            valor_->setText(QString(text).replace(QLatin1Char('.'), QLatin1Char(',')));
            valor_->setCursorPosition(at);
        }
    });
    // textChanged also fires on setText calls (limpar, the total correction), so manual typing
    // follows the value box as it empties or fills.
    connect(valor_, &QLineEdit::textChanged, this, &ZoneSplitWindow::updateTyping);
    valor_->installEventFilter(this);
    // checking_ keeps a leave that happens while a check is running, from Enter or an earlier
    // leave, from starting a second check.
    lumiro::ui::onLeave(valor_, [this] {
        if (!checking_) {
            checking_ = true;
            valueLeft(false);
            checking_ = false;
        }
        return true;
    });
}

QAction* ZoneSplitWindow::task(Task t) const
{
    // Indexes follow the order given to addCommands: Gravar 0, Limpar 1.
    return tasks_[std::size_t(t)];
}

QRadioButton* ZoneSplitWindow::keyOption(SplitKey key) const
{
    // Falls back to the first option (Proporcional) when the key is not in kKeys.
    for (int i = 0; i < 4; ++i)
        if (kKeys[i] == key)
            return options_[i];
    return options_[0];
}

SplitKey ZoneSplitWindow::key() const
{
    // With no option checked, the key reads as Proporcional.
    for (int i = 0; i < 4; ++i)
        if (options_[i]->isChecked())
            return kKeys[i];
    return SplitKey::Proporcional;
}

void ZoneSplitWindow::setKey(SplitKey key)
{
    keyOption(key)->setChecked(true);
}

bool ZoneSplitWindow::automatic() const
{
    return aut_->isChecked();
}

void ZoneSplitWindow::setAutomatic(bool automatic)
{
    (automatic ? aut_ : manual_)->setChecked(true);
    updateTyping();
}

void ZoneSplitWindow::updateTyping()
{
    // Zone values are typed only by hand, once there is a value to split.
    quadro_->setTyping(!automatic() && !valor_->text().trimmed().isEmpty());
}

QStringList ZoneSplitWindow::cells() const
{
    return quadro_->values();
}

void ZoneSplitWindow::setCells(const QStringList& cells)
{
    quadro_->setValues(cells);
}

void ZoneSplitWindow::seleccionarTodasZonas()
{
    // Does nothing in manual mode or with a blank value; otherwise every zone gets the chosen mark
    // and the split then runs over the marked cells.
    if (!automatic() || valor_->text().trimmed().isEmpty())
        return;
    setCells(QStringList(int(zones_.size()), chosenMark()));
    repartirPorZonas();
}

void ZoneSplitWindow::repartirPorZonas()
{
    if (!automatic() || valor_->text().trimmed().isEmpty())
        return;
    // A value that readValue rejects leaves the cells as they are.
    const Reading<Money> value = readValue(valor_->text());
    if (!value)
        return;
    // splitOverZones works on a copy of the cells, which is then written back whole.
    QStringList zoneCells = cells();
    splitOverZones(zones_, zoneCells, value.value(), key());
    setCells(zoneCells);
}

void ZoneSplitWindow::zoneDoubleClicked(int row)
{
    // Toggles the zone between the chosen mark and empty, then splits again; a row below 0 is
    // ignored.
    if (!automatic() || valor_->text().trimmed().isEmpty() || row < 0)
        return;
    quadro_->setValue(row, quadro_->value(row).trimmed().isEmpty() ? chosenMark() : QString());
    repartirPorZonas();
}

void ZoneSplitWindow::limpar()
{
    bool go = false;
    // go stays false unless the lambda runs and the user confirms, so a declined question leaves
    // the window as it was.
    lumiro::ui::runAction(this, session_, QStringLiteral("1000"),
                          [&] { go = lumiro::ui::confirms(this, session_, records::Confirmation::Cancel); });
    if (!go)
        return;
    // The value and the options go back to their start state and every zone is emptied; clearMore
    // then lets the subclass clear its own boxes.
    valor_->clear();
    setKey(SplitKey::Proporcional);
    setAutomatic(true);
    setCells(QStringList(int(zones_.size()), QString()));
    clearMore();
}

bool ZoneSplitWindow::verificarParticao(bool zoneRequired)
{
    const CellsTotal total = cellsTotal(cells());
    if (zoneRequired && !total.anyNumeric()) {
        info(txt::PorFavorSeleccioneUmaZona);
        return false;
    }
    // A value that readValue rejects fails the check without the question.
    const Reading<Money> value = readValue(valor_->text());
    if (!value)
        return false;
    // Example: a value of 100,00 with zones of 60,00 and 30,00 gives a sum of 90,00, so the
    // question shows 90,00.
    if (value.value() == total.sum)
        return true;
    const QString prompt = session_.text(txt::AReparticoesDeValores) + plainText(total.sum)
                           + session_.text(txt::NaoCoincideComOValorTotal) + QLatin1Char('\n')
                           + session_.text(txt::ComoDesejaActualizar);
    switch (lumiro::ui::mensagemBotoes(
        this, prompt, {session_.text(txt::ActTotal), session_.text(txt::ActZonas), session_.text(txt::Cancelar)},
        session_.languageOffset)) {
    // Answer 3 takes the zones' sum as the new value; in the example the value box becomes 90,00.
    case 3:
        valor_->setText(plainText(total.sum));
        return true;
    // Answer 4 rewrites the cells through correctFirstCell against the value; when that fails,
    // neither the cells nor the value change.
    case 4: {
        QStringList zoneCells = cells();
        if (!correctFirstCell(zoneCells, value.value()))
            return false;
        setCells(zoneCells);
        return true;
    }
    // Any other answer fails the check and leaves both the value and the zones unchanged.
    default:
        return false;
    }
}

void ZoneSplitWindow::refocus(QWidget* w)
{
    lumiro::ui::focusLater(w);
}

void ZoneSplitWindow::info(int text)
{
    lumiro::ui::mostraMensagem(this, session_, text, MessageKind::Information);
}

void ZoneSplitWindow::warn(int text)
{
    lumiro::ui::mostraMensagem(this, session_, text, MessageKind::Warning);
}

bool ZoneSplitWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only Enter in the value box is taken, and not while a check runs. The event is consumed so
    // it goes no further; every other event takes QDialog's path.
    if (watched == valor_ && !checking_) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                checking_ = true;
                valueLeft(true);
                checking_ = false;
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lumiro::budgets::ui
