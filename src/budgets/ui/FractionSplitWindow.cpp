/*
 * Shows a zone's fractions with weight and share in a grid, whose rows are built in the order of
 * `split_.rows()`, so grid row r is split row r. The FractionSplit owns the state and the grid
 * only shows it: a double click toggles a fraction in the split and every cell is shown again, and
 * a typed value goes straight into the split. `confirmar` checks the split, reports each failing
 * outcome, may ask for confirmation, saves through the split and closes the dialog only when the
 * save is done.
 */
#include "FractionSplitWindow.h"

#include "budgets/BudgetRules.h"
#include "budgets/ui/ValueGrid.h"

#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::budgets::ui {

namespace {

namespace FILE_LOCAL {
const QString kLocation = QStringLiteral("1000");
} // namespace FILE_LOCAL

// Object names let the dialog's widgets be found by name.
QLabel* namedLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

FractionSplitWindow::FractionSplitWindow(Session& session, BudgetContext* context, FractionSplit split,
                                         const QString& zoneName, const QString& zoneValue,
                                         const QString& valueCaption, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , context_(context)
    , split_(std::move(split))
{
    // The split's kind picks the object name and title, and below, the hidden last column's
    // header.
    const bool heading = split_.kind() == FractionSplit::Kind::Heading;
    setObjectName(heading ? QStringLiteral("frmOrcFraccoes") : QStringLiteral("frmOrcFRFrac"));
    setWindowTitle(session.text(heading ? txt::RubricasOrcamentadas : txt::FundoDeReserva));
    auto t = [&session](int id) { return session.text(id); };

    auto* labels = new QGridLayout;
    labels->addWidget(namedLabel(t(txt::Zona), "Labels0", this), 0, 0);
    labels->addWidget(namedLabel(zoneName, "lblZona", this), 0, 1);
    labels->addWidget(namedLabel(t(txt::Reparticao), "Labels1", this), 1, 0);
    labels->addWidget(namedLabel(t(split_.keyLabelText()), "lblParticao", this), 1, 1);
    labels->addWidget(namedLabel(t(txt::Valor), "Labels2", this), 2, 0);
    labels->addWidget(namedLabel(zoneValue, "lblValor", this), 2, 1);
    labels->setColumnStretch(1, 1);

    // Five columns; the last, with width 0, carries the share's code and is not seen.
    quadro_ = new ValueGrid({{t(txt::Fraccao), 700 / 15},
                             {t(txt::Descricao_10696), 2800 / 15},
                             {t(txt::Perm), 700 / 15, Qt::AlignRight | Qt::AlignVCenter, lumiro::ui::DataGrid::perMilleSample()},
                             {valueCaption, 1060 / 15, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("1000000,00")},
                             {heading ? QStringLiteral("CodOrcFraccao") : t(txt::Cod), 0}},
                            Valor, kFractionCell, false, this);
    quadro_->setObjectName(QStringLiteral("Quadro"));
    quadro_->horizontalHeader()->setSectionsClickable(false);
    quadro_->setTyping(true);
    quadro_->setMinimumHeight(180);
    // Rows follow `split_.rows()` one for one, which `toggle`, `showCells` and the `valueTyped`
    // handler rely on when they use a row number as an index into the split.
    std::vector<QStringList> rows;
    for (const FractionShareRow& r : split_.rows())
        rows.push_back({r.codFraccao, r.nome, plainText(split_.shownWeight(r)), r.cell,
                        r.codShare != 0 ? QString::number(r.codShare) : QString()});
    quadro_->setRows(std::move(rows));

    confirmar_ = new QPushButton(t(txt::Confirmar), this);
    confirmar_->setObjectName(QStringLiteral("btnConfirmar"));
    sair_ = new QPushButton(t(txt::Sair), this);
    sair_->setObjectName(QStringLiteral("btnSair"));
    for (QPushButton* b : {confirmar_, sair_})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(confirmar_);
    buttons->addWidget(sair_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(labels);
    layout->addWidget(quadro_, 1);
    layout->addLayout(buttons);
    resize(560, 360);

    // Only the condominium's current exercise is changed.
    confirmar_->setVisible(context->budget().isCurrentExercise());
    connect(confirmar_, &QPushButton::clicked, this, &FractionSplitWindow::confirmar);
    connect(sair_, &QPushButton::clicked, this, &QDialog::reject);
    connect(quadro_, &lumiro::ui::DataGrid::rowActivated, this, &FractionSplitWindow::toggle);
    // Each typed value is stored in the split at once, so `check` and `save` see what was typed
    // without reading the grid back.
    connect(quadro_, &ValueGrid::valueTyped, this, [this](int row) { split_.setCell(row, quadro_->value(row)); });
}

void FractionSplitWindow::showCells()
{
    // Every row is rewritten, not just the toggled one, because choosing or dropping a fraction
    // spreads the zone's value again over all chosen fractions.
    for (int r = 0; r < int(split_.rows().size()); ++r)
        quadro_->setValue(r, split_.rows()[std::size_t(r)].cell);
}

void FractionSplitWindow::toggle(int row)
{
    split_.toggle(row);
    showCells();
}

void FractionSplitWindow::confirmar()
{
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
        // Only `Agrees` goes on to save; each other outcome shows its message and leaves the
        // dialog open with the split as it is.
        const FractionSplit::Check check = split_.check();
        switch (check.outcome) {
        case FractionSplit::Check::Outcome::CommonIncomplete:
            lumiro::ui::mostraMensagem(this, session_, txt::RubricaComumSeleccionarTodasAsFraccoes, MessageKind::Warning);
            return;
        case FractionSplit::Check::Outcome::Unreadable:
            lumiro::ui::mostraMensagem(this, session_, txt::ValorInvalido, MessageKind::Error);
            return;
        case FractionSplit::Check::Outcome::Disagrees:
            // The sum the shares reach is put between the two texts, so the user sees how far it
            // is from the zone's value.
            lumiro::ui::mostraMensagem(this,
                                       session_.text(txt::AReparticaoDeValores) + plainText(check.sum)
                                           + session_.text(txt::NaoCoincideComOValorDa),
                                       MessageKind::Warning, session_.languageOffset);
            return;
        case FractionSplit::Check::Outcome::Agrees: break;
        }
        // The confirmation is asked only when the settings row's `confAlt` is set; answering no
        // leaves the dialog open unsaved.
        if (SetupRow::read(session_.db()).confAlt()
            && !lumiro::ui::pergunta(this, session_.text(txt::ConfirmaAlterar), session_.languageOffset))
            return;
        const records::Result result = split_.save(session_);
        // A refused save shows the refusal's text and keeps the dialog open, so the shares can be
        // corrected.
        if (!result.isDone()) {
            lumiro::ui::mostraMensagem(this, session_, result.refusal.textId, MessageKind::Warning);
            return;
        }
        accept();
    });
}

} // namespace lumiro::budgets::ui
