/*
 * Shows the penalty rows that penaltyRows computes for a context and creates notices for the rows
 * the user keeps marked. Each grid row r matches rows_[r], and the payer code is appended as a
 * hidden last cell. criarAvisos checks the insert right and asks for confirmation. It posts the
 * marked rows in grid order, then matches each entry of the result to the marked row at the same
 * position. It refreshes the posted rows' amounts, lists the rows that failed, and asks a
 * PenaltyOpener opener to refresh its list. termina re-enables an opener that disabled itself; it
 * runs from both done and the destructor and acts only once.
 */
#include "PenaltyTableWindow.h"

#include "processing/PenaltyNotices.h"
#include "processing/ui/BatchResultWindows.h"

#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MarkColumn.h"
#include "core/ui/MessageBox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::processing::ui {

using lumiro::ui::DataGrid;

namespace {

// The rights key whose insert right lets the notices be created.
const QString kRightsProcessamento = QStringLiteral("Processamento");

} // namespace

// The dialog has no parent. The opener is held in a QPointer, so an opener that has been destroyed
// reads as null in termina and criarAvisos.
PenaltyTableWindow::PenaltyTableWindow(Session& session, PenaltyContext context, QWidget* opener, bool openerBlocked,
                                       const QDate& today)
    : QDialog(nullptr)
    , session_(session)
    , context_(std::move(context))
    , opener_(opener)
    , openerBlocked_(openerBlocked)
    , today_(today.isValid() ? today : QDate::currentDate())
{
    setObjectName(QStringLiteral("frmPenalizQuadro"));
    setWindowTitle(session.text(txt::CalculoDePenalizacoes));
    auto t = [&session](int id) { return session.text(id); };

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Sample text for the four amount columns and the credit column.
    const QString amount = QStringLiteral("99.999,99");
    // Widths of the window's design, in twips (15 a pixel).
    grid_ = new DataGrid({{t(txt::Cond), 650 / 15, left, QStringLiteral("XXXX")},
                          {t(txt::Fraccao), 700 / 15, left, QStringLiteral("XXXX")},
                          {QString(), 3070 / 15, left},
                          {t(txt::JurosMora), 900 / 15, right, amount},
                          {t(txt::JurosComp), 900 / 15, right, amount},
                          {t(txt::PenasPec), 900 / 15, right, amount},
                          {t(txt::Total), 900 / 15, right, amount},
                          {t(txt::CredDisp), 900 / 15, right, amount},
                          {t(txt::Lancar), 560 / 15, Qt::AlignCenter},
                          {QString(), 0}},
                         this);
    grid_->setObjectName(QStringLiteral("Quadro"));
    grid_->horizontalHeader()->setSectionsClickable(false);
    headerBand(grid_);
    // The mark column sits on Lancar, the column that criarAvisos reads through marks_->marked.
    marks_ = new lumiro::ui::MarkColumn(grid_, Lancar, session_.languageOffset);

    auto* criar = new QPushButton(QStringLiteral("&") + t(txt::CriarAvisos), this);
    criar->setObjectName(QStringLiteral("btnCriarAvisos"));
    // With auto-default off, pressing Enter in the grid does not press "Criar avisos" or "Sair".
    criar->setAutoDefault(false);
    auto* sair = new QPushButton(t(txt::Sair), this);
    sair->setObjectName(QStringLiteral("btnSair"));
    sair->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(criar);
    buttons->addWidget(sair);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    // The width follows the grid's minimum plus room for the layout margins.
    resize(grid_->minimumWidth() + 24, 360);

    connect(criar, &QPushButton::clicked, this, &PenaltyTableWindow::criarAvisos);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);

    // The rows are filled once, when the dialog is built. After posting, the dialog closes instead
    // of refilling.
    preenche();
}

PenaltyTableWindow::~PenaltyTableWindow()
{
    // Covers a dialog destroyed without done. termina clears openerBlocked_, so a second call does
    // nothing.
    termina();
}

void PenaltyTableWindow::preenche()
{
    lumiro::ui::WaitCursor wait;
    // If the action fails, rows_ stays empty and the grid shows no rows instead of stale ones.
    rows_.clear();
    lumiro::ui::runAction(this, session_, QStringLiteral("1330"),
                          [&] { rows_ = penaltyRows(session_.db(), context_, today_); });
    std::vector<QStringList> cells;
    cells.reserve(rows_.size());
    for (const PenaltyRow& row : rows_)
        cells.push_back(row.cells() << lumiro::ui::MarkColumn::mark() << QString::number(row.codPagador));
    grid_->setRows(std::move(cells));
}

void PenaltyTableWindow::criarAvisos()
{
    const int lang = session_.languageOffset;
    rights::Decision right;
    if (!lumiro::ui::runAction(this, session_, QStringLiteral("1331"), [&] {
            right = rights::requireRight(session_, kRightsProcessamento, rights::Right::Inserir,
                                         txt::UtilizadorSemPermissaoParaEfectuar);
        }))
        return;
    // Warnings are shown even when the right is granted.
    for (const QString& warning : right.warnings)
        lumiro::ui::mostraMensagem(this, warning, MessageKind::Warning, lang);
    if (!right.allowed)
        return;
    if (!lumiro::ui::pergunta(this, session_.text(txt::ConfirmaCriarAvisosDePenalizacoes), lang))
        return;

    // The marked rows, each with the payer of its hidden column.
    std::vector<int> marked;
    std::vector<PenaltyPostingRow> posting;
    // The loop is bounded by both the grid and rows_, so a mismatch between them cannot index past
    // rows_.
    for (int r = 0; r < grid_->rowCount() && r < int(rows_.size()); ++r) {
        if (!marks_->marked(r))
            continue;
        marked.push_back(r);
        // The payer comes from the hidden grid cell. Condominium and fraction come from rows_.
        posting.push_back({rows_[std::size_t(r)].codCondominio, rows_[std::size_t(r)].codFraccao,
                           grid_->text(r, CodPagador).toLongLong()});
    }
    PenaltyPosting result;
    {
        lumiro::ui::WaitCursor wait;
        if (!lumiro::ui::runAction(this, session_, QStringLiteral("1332"),
                                   [&] { result = criarAvisosPenalizacoes(session_, context_.data, posting); }))
            return;
    }
    if (result.recusa) {
        // A refusal leaves the table open with its marks unchanged.
        lumiro::ui::mostraMensagem(this, session_, result.recusa.textId, MessageKind::Warning);
        return;
    }
    QStringList notPosted;
    // result.valores follows the order of posting, and marked follows the same order. For example,
    // if rows 0, 2 and 5 are marked and valores[1] is empty, row 2 is listed as not posted.
    for (std::size_t i = 0; i < marked.size() && i < result.valores.size(); ++i) {
        const int r = marked[i];
        PenaltyRow& row = rows_[std::size_t(r)];
        if (!result.valores[i]) {
            // Each failed row is listed as condominium, fraction and payer name, one per line.
            notPosted << QStringLiteral("%1 - %2 - %3").arg(row.codCondominio.trimmed(), row.codFraccao.trimmed(), row.pagador);
            continue;
        }
        row.valores = *result.valores[i];
        const QStringList cells = row.cells();
        // Only JurosMora through Total are rewritten. Available credit keeps the value it had when
        // the table was filled.
        for (int c = JurosMora; c <= Total; ++c)
            grid_->gridModel()->setText(r, c, cells.value(c));
    }
    if (notPosted.isEmpty())
        lumiro::ui::mostraMensagem(this, session_.text(txt::ProcessamentoDePenalizacoesEfectuadoCom), MessageKind::Information,
                                   lang);
    else
        lumiro::ui::mostraMensagem(this, session_.text(txt::OsAvisosDasLinhasSeguintesNao) + QLatin1Char('\n')
                                             + notPosted.join(QLatin1Char('\n')),
                                   MessageKind::Warning, lang);
    // A null or destroyed opener makes dynamic_cast yield null, so no refresh is requested.
    if (auto* opener = dynamic_cast<PenaltyOpener*>(opener_.data()))
        lumiro::ui::runAction(this, session_, QStringLiteral("1333"), [opener] { opener->verSeleccao(); });
    // accept reaches done, which re-enables a blocked opener.
    accept();
}

void PenaltyTableWindow::done(int result)
{
    // termina runs before the base done, so accept, reject and closing all give the opener back.
    termina();
    QDialog::done(result);
}

void PenaltyTableWindow::termina()
{
    if (openerBlocked_ && opener_)
        opener_->setEnabled(true);
    // Cleared so that later calls, such as the one from the destructor, leave the opener alone.
    openerBlocked_ = false;
}

} // namespace lumiro::processing::ui
