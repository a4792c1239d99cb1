/*
 * Builds the reconciliation window, where a condominium narrows the account list, the chosen
 * account fills the grid with its open movements, and only digits typed into the "Dia" cell of the
 * current row are taken. Choosing a condominium refills the accounts with their signals blocked
 * and then lists once. A change of account lists through the currentIndexChanged connection.
 * Sorting asks the database again in the new order instead of sorting the rows in place. confere
 * pairs each grid row with the movement at the same index, so movimentos_ and the grid rows must
 * stay in step.
 */
#include "ReconciliationWindow.h"

#include "banking/Choices.h"
#include "banking/ui/BankBoxes.h"
#include "core/TextIds.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/Leaving.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::banking::ui {

ReconciliationWindow::ReconciliationWindow(Session& session, std::optional<rights::RightsRow> rights, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , session_(session)
{
    using namespace lumiro::ui;
    const auto t = [&session](int id) { return session.text(id); };
    setObjectName(QStringLiteral("frmConferir"));
    setWindowTitle(t(txt::ConferirMovimentosBancarios));

    auto* condominioBox = named(new QComboBox(this), QStringLiteral("cmbCondominio"));
    condominio_ = condominiumBox(condominioBox, session, [this](const QString& code) { condominioChosen(code); });
    conta_ = named(new QComboBox(this), QStringLiteral("cmbConta"));
    lumiro::ui::clearsChoiceOnKeys(conta_, {Qt::Key_Backspace});
    mes_ = named(new QComboBox(this), QStringLiteral("cmbMes"));
    preencheMeses(mes_, session.languageOffset);
    ano_ = named(new MaskedBox(QStringLiteral("####"), this), QStringLiteral("mkbAno"));
    // PreencheMeses: the statement of the month before this one.
    const auto [mes, ano] = Reconciliation::mesProposto(QDate::currentDate());
    // The combo's index is the month minus one, so a proposed month 3 selects index 2.
    mes_->setCurrentIndex(mes - 1);
    ano_->setMaskedText(QString::number(ano));

    // The first column, of width 0, is ColNid; the Column enum's order must match the order of
    // these columns.
    grid_ = named(new DataGrid({DataGrid::Column{{}, 0},
                                DataGrid::Column{t(txt::DataMovimento), 80, Qt::AlignCenter, QStringLiteral("00-00-0000")},
                                DataGrid::Column{t(txt::Dia), 50, Qt::AlignCenter},
                                DataGrid::Column{t(txt::Valor), 90, Qt::AlignRight | Qt::AlignVCenter,
                                                 QStringLiteral("-1234567,89")},
                                DataGrid::Column{t(txt::Descricao_10696), 360}},
                               this),
                  QStringLiteral("Quadro"));
    grid_->setSortColumn(ColDataMov);
    // The grid's keys go through eventFilter, which is how the day column gets typed.
    grid_->installEventFilter(this);

    conferir_ = named(new QPushButton(t(txt::Conferir_10461), this), QStringLiteral("btnConferir"));
    auto* sair = named(new QPushButton(t(txt::Sair), this), QStringLiteral("btnSair"));
    for (QPushButton* b : {conferir_, sair})
        b->setAutoDefault(false);
    // Without the insert right the movements can only be looked at.
    conferir_->setVisible(rights && rights->inserir);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(t(txt::Condominio), this), 0, 0);
    top->addWidget(condominioBox, 0, 1, 1, 2);
    top->addWidget(new QLabel(t(txt::Conta), this), 1, 0);
    top->addWidget(conta_, 1, 1, 1, 2);
    top->addWidget(new QLabel(t(txt::MesEAnoAConferir), this), 2, 0);
    top->addWidget(mes_, 2, 1);
    top->addWidget(ano_, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(conferir_);
    buttons->addWidget(sair);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(720, 520);

    // An empty code fills the list with every account, and lista then shows the movements of
    // whatever account ends up chosen, or an empty grid when none is.
    condominioChosen(QString());
    // The day of the row left, and the year, are checked when left.
    lumiro::ui::onLeave(grid_, [this] {
        // The lambda always returns true, so leaving the grid is never refused; a bad day is only
        // warned about and emptied.
        validaDia(grid_->currentRow());
        return true;
    });
    lumiro::ui::onLeave(ano_, [this] { return validaAno(); });
    connect(conta_, qOverload<int>(&QComboBox::currentIndexChanged), this, &ReconciliationWindow::lista);
    connect(grid_, &DataGrid::sortRequested, this, &ReconciliationWindow::sortRequested);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex&, const QModelIndex& previous) {
                // previous is invalid on the first selection, when no row has been left yet.
                if (previous.isValid())
                    validaDia(previous.row());
            });
    connect(conferir_, &QPushButton::clicked, this, &ReconciliationWindow::confere);
    connect(sair, &QPushButton::clicked, this, &QWidget::close);
}

void ReconciliationWindow::condominioChosen(const QString& code)
{
    lumiro::ui::runAction(this, session_, QStringLiteral("frmConferir"), [&] {
        // Blocking the signals keeps each change of index during the fill from calling lista; it
        // is called once, below.
        const QSignalBlocker block(conta_);
        fillAccounts(conta_, code.isEmpty() ? Choices::contas(session_.db())
                                            : Choices::contasDoCondominio(session_.db(), code));
    });
    lista();
}

void ReconciliationWindow::lista()
{
    // Clearing first means a failed query leaves an empty grid, not old rows paired with movements
    // that are gone.
    movimentos_.clear();
    grid_->setRows({});
    const std::int64_t conta = accountOf(conta_);
    if (conta == 0)
        return;
    lumiro::ui::runAction(this, session_, QStringLiteral("frmConferir"), [&] {
        // If abertos throws, movimentos_ keeps the empty vector.
        movimentos_ = Reconciliation::abertos(session_.db(), conta, ordem_);
    });
    std::vector<QStringList> rows;
    for (const OpenMovement& m : movimentos_)
        rows.push_back(Reconciliation::gridRow(m));
    grid_->setRows(std::move(rows));
    // Selecting row 0 gives the key filter a current row to type into.
    if (!movimentos_.empty())
        grid_->selectRow(0);
}

void ReconciliationWindow::sortRequested(int column)
{
    switch (column) {
    case ColDataMov: ordem_ = ReconciliationOrder::DataMov; break;
    case ColValor: ordem_ = ReconciliationOrder::Valor; break;
    case ColDescricao: ordem_ = ReconciliationOrder::Descricao; break;
    default:
        // "Dia" orders nothing: the bold label stays where it was.
        grid_->setSortColumn(boldColumn_);
        return;
    }
    boldColumn_ = column;
    // With no account there is nothing to list again.
    if (accountOf(conta_) != 0)
        lista();
}

void ReconciliationWindow::validaDia(int row)
{
    // checking_ stops a second warning for the same row while the first is up, for instance when
    // the message box changes the current row or focus.
    if (checking_ || row < 0 || row >= grid_->rowCount())
        return;
    const QString dia = grid_->text(row, ColDia);
    // An empty day is accepted silently; only a non-empty text that diaValido rejects is warned
    // about and cleared.
    if (dia.trimmed().isEmpty() || Reconciliation::diaValido(dia))
        return;
    checking_ = true;
    lumiro::ui::mostraMensagem(this, session_, txt::DiaInvalido, MessageKind::Warning);
    grid_->gridModel()->setText(row, ColDia, QString());
    checking_ = false;
}

bool ReconciliationWindow::validaAno()
{
    if (Reconciliation::anoValido(ano_->maskedText()))
        return true;
    lumiro::ui::mostraMensagem(this, session_, txt::PorFavorInsiraUmAnoValido, MessageKind::Information);
    return false;
}

bool ReconciliationWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress && grid_->rowCount() > 0) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // currentRow is -1 when no row is current, and typing then goes to row 0.
        const int row = std::max(0, grid_->currentRow());
        const QString dia = grid_->text(row, ColDia);
        const QString typed = key->text();
        // isDigit alone would also take digits of other scripts; below 0x80 only 0 to 9 remain.
        // Typing 1 then 5 on an empty cell gives "1", then "15", with no length limit here.
        if (typed.size() == 1 && typed.at(0).isDigit() && typed.at(0).unicode() < 0x80) {
            grid_->gridModel()->setText(row, ColDia, dia + typed);
            return true;
        }
        if (key->key() == Qt::Key_Backspace) {
            // On an empty day left(-1) still gives the empty string.
            grid_->gridModel()->setText(row, ColDia, dia.left(dia.size() - 1));
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Moving to the next row checks the row left, through currentRowChanged; the last row
            // has no next row, so it is checked directly.
            if (row + 1 < grid_->rowCount())
                grid_->selectRow(row + 1);
            else
                validaDia(row);
            return true;
        }
        // Letters and other keys never reach the cell.
        if (!typed.isEmpty() && typed.at(0).isPrint())
            return true;
    }
    // Keys that are not printable, such as the arrows, reach the grid and move through it.
    return QWidget::eventFilter(watched, event);
}

void ReconciliationWindow::confere()
{
    // The current row has not been left, so its day has not been checked yet.
    validaDia(grid_->currentRow());
    std::vector<ReconciliationEntry> entries;
    // Both bounds are kept, so a grid with more rows than movimentos_ never indexes past the
    // vector.
    for (int r = 0; r < grid_->rowCount() && r < int(movimentos_.size()); ++r)
        entries.push_back({movimentos_[std::size_t(r)], grid_->text(r, ColDia)});
    ReconciliationResult result;
    if (!lumiro::ui::runAction(this, session_, QStringLiteral("frmConferir"), [&] {
            result = Reconciliation::confere(session_, entries, mes_->currentData().toInt(), ano_->maskedText());
        }))
        return;
    lumiro::ui::mostraMensagem(this, result.message, result.kind, session_.languageOffset);
    // Only a write lists again; otherwise the typed days stay in the grid to be corrected.
    if (result.written)
        lista();
}

} // namespace lumiro::banking::ui
