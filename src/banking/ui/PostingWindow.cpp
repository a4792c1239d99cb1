/*
 * Builds the posting window: filters on condominium, date range, document kinds, payment forms and
 * posted state, above a grid of documents with a column of marks and credit and debit totals
 * below. selection() reads the filters each time they are needed, so Postings::check, the query
 * and the generation see the widgets as they are at that moment. consulta checks the filters and
 * fills rows_, the grid and the totals through visualizaLancamentos. geraMovimentos copies the
 * marks into rows_, hands the marked rows to PostingDialog and queries again after the dialog
 * closes, whatever its result.
 */
#include "PostingWindow.h"

#include "banking/Movements.h"
#include "banking/ui/BankBoxes.h"
#include "core/Dates.h"
#include "core/Formats.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/MarkColumn.h"
#include "core/ui/DateBoxes.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/report/PreparaRelatorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::banking::ui {

namespace {
namespace FILE_LOCAL {
} // namespace FILE_LOCAL

// Makes a multi-selection list with one item per entry of postingForms(), in that order, each
// preselected from preset. The height cap fits every row plus the frame with 4 pixels spare: with
// rows of 18 pixels and a 1-pixel frame it is 18 × kPostingForms + 6.
QListWidget* formList(QWidget* parent, const QString& name, Session& session,
                      const std::array<bool, kPostingForms>& preset)
{
    auto* list = lumiro::ui::named(new QListWidget(parent), name);
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    for (int i = 0; i < kPostingForms; ++i) {
        auto* item = new QListWidgetItem(session.text(postingForms()[std::size_t(i)].textId), list);
        item->setSelected(preset[std::size_t(i)]);
    }
    list->setMaximumHeight(list->sizeHintForRow(0) * kPostingForms + 2 * list->frameWidth() + 4);
    return list;
}

// Position i of the result tells whether form i is selected, in the order formList uses; positions
// past the list's row count stay false.
std::array<bool, kPostingForms> chosenForms(const QListWidget* list)
{
    std::array<bool, kPostingForms> out{};
    for (int i = 0; i < kPostingForms && i < list->count(); ++i)
        out[std::size_t(i)] = list->item(i)->isSelected();
    return out;
}

} // namespace

PostingWindow::PostingWindow(Session& session, std::optional<rights::RightsRow> rights, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , session_(session)
{
    using namespace lumiro::ui;
    const auto t = [&session](int id) { return session.text(id); };
    setObjectName(QStringLiteral("FrmLancamentos"));
    setWindowTitle(t(txt::Lancamentos));

    auto* condominioBox = named(new QComboBox(this), QStringLiteral("CmbCondominio"));
    // Choosing a condominium here does nothing by itself; the grid changes only when a query is
    // run.
    condominio_ = condominiumBox(condominioBox, session, [](const QString&) {});
    desde_ = named(new MaskedBox(formats::kDateMask, this), QStringLiteral("DtDesde"));
    ate_ = named(new MaskedBox(formats::kDateMask, this), QStringLiteral("DtAte"));

    // Both arrays start all false, so a form is preselected only when the setup marks it for
    // receipts (R) or for expenses (D).
    std::array<bool, kPostingForms> presetR{};
    std::array<bool, kPostingForms> presetD{};
    runAction(this, session_, QStringLiteral("FrmLancamentos"), [&] {
        const SetupRow setup = SetupRow::read(session_.db());
        presetR = Postings::formasPreSeleccionadas(setup, QStringLiteral("R"));
        presetD = Postings::formasPreSeleccionadas(setup, QStringLiteral("D"));
    });
    auto* recebimentos = named(new QGroupBox(t(txt::Recebimentos), this), QStringLiteral("FrameRecebimentos"));
    recibos_ = named(new QCheckBox(t(txt::Recibos) + QStringLiteral(" (R)"), recebimentos), QStringLiteral("ChkRecibos"));
    creditos_ = named(new QCheckBox(t(txt::CreditosC), recebimentos), QStringLiteral("ChkCreditos"));
    receitas_ = named(new QCheckBox(t(txt::Receitas) + QStringLiteral(" (RE)"), recebimentos),
                      QStringLiteral("ChkReceitas"));
    formasRecebimento_ = formList(recebimentos, QStringLiteral("LstFormaRecebimentos"), session, presetR);
    auto* rl = new QGridLayout(recebimentos);
    rl->addWidget(recibos_, 0, 0);
    rl->addWidget(creditos_, 1, 0);
    rl->addWidget(receitas_, 2, 0);
    rl->addWidget(new QLabel(t(txt::MostrarRecebimentos), recebimentos), 0, 1);
    rl->addWidget(formasRecebimento_, 1, 1, 3, 1);
    auto* pagamentos = named(new QGroupBox(t(txt::Pagamentos), this), QStringLiteral("FramePagamentos"));
    despesas_ = named(new QCheckBox(t(txt::Despesas) + QStringLiteral(" (D)"), pagamentos), QStringLiteral("ChkDespesas"));
    formasPagamento_ = formList(pagamentos, QStringLiteral("LstFormaPagamentos"), session, presetD);
    auto* pl = new QGridLayout(pagamentos);
    pl->addWidget(despesas_, 0, 0);
    pl->addWidget(new QLabel(t(txt::MostrarPagamentos), pagamentos), 0, 1);
    pl->addWidget(formasPagamento_, 1, 1, 3, 1);
    for (QCheckBox* c : {recibos_, creditos_, receitas_, despesas_})
        c->setChecked(true);

    tipo_ = named(new QComboBox(this), QStringLiteral("CboTipoMovimentos"));
    // The item order is the PostingState order, because selection() turns the current index
    // straight into that enum.
    tipo_->addItems({t(txt::Todos_12328), t(txt::MovNaoLancados), t(txt::MovLancados)});
    tipo_->setCurrentIndex(0);
    auto* operacao = named(new QPushButton(t(txt::VerTodosOsLancamentos), this), QStringLiteral("btnOperacao"));
    movimento_ = named(new QPushButton(t(txt::GerarMovimentos), this), QStringLiteral("btnMovimento"));
    auto* sair = named(new QPushButton(t(txt::Sair), this), QStringLiteral("btnSair"));
    for (QPushButton* b : {operacao, movimento_, sair})
        b->setAutoDefault(false);
    // Writing movements needs the insert right; the menu lets any right through.
    movimento_->setEnabled(rights && rights->inserir);

    // The first and last columns have width 0, so they take no visible space.
    grid_ = named(new DataGrid({DataGrid::Column{{}, 0},
                                DataGrid::Column{t(txt::Cond), 45, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("WWWW")},
                                DataGrid::Column{t(txt::Documento), 30, Qt::AlignCenter, t(txt::Documento)},
                                DataGrid::Column{t(txt::N), 60, Qt::AlignCenter, QStringLiteral("000000")},
                                DataGrid::Column{t(txt::Data).trimmed(), 70, Qt::AlignCenter, QStringLiteral("00-00-0000")},
                                DataGrid::Column{t(txt::Entidade), 230},
                                DataGrid::Column{t(txt::Valor), 90, Qt::AlignRight | Qt::AlignVCenter,
                                                 QStringLiteral("-1234567,89")},
                                DataGrid::Column{t(txt::FormaPag), 35, Qt::AlignCenter, t(txt::FormaPag)},
                                DataGrid::Column{t(txt::ContaBancaria), 160, Qt::AlignRight | Qt::AlignVCenter},
                                DataGrid::Column{t(txt::Lancar), 20, Qt::AlignCenter},
                                DataGrid::Column{{}, 0}},
                               this),
                  QStringLiteral("Quadro"));
    // The mark column sits on ColLancar. geraMovimentos reads it by row index, which matches rows_
    // because the grid is filled from rows_ in order.
    marks_ = new MarkColumn(grid_, ColLancar, session_.languageOffset);
    // A posted document is not posted again.
    marks_->setLocked([this](int row) { return !grid_->text(row, ColConta).isEmpty(); });

    auto* credito = named(new QGroupBox(t(txt::MovimentosACredito), this), QStringLiteral("FrameCredito"));
    recLan_ = amountLabel(credito, QStringLiteral("LBRecLan"));
    recNLan_ = amountLabel(credito, QStringLiteral("LBRecNLan"));
    recTot_ = amountLabel(credito, QStringLiteral("LBRecTot"));
    auto* cl = new QFormLayout(credito);
    cl->addRow(t(txt::TotalLancado), recLan_);
    cl->addRow(t(txt::TotalPorLancar), recNLan_);
    cl->addRow(t(txt::TotalACredito), recTot_);
    auto* debito = named(new QGroupBox(t(txt::MovimentosADebito), this), QStringLiteral("FrameDebito"));
    desLan_ = amountLabel(debito, QStringLiteral("LBDesLan"));
    desNLan_ = amountLabel(debito, QStringLiteral("LBDesNLan"));
    desTot_ = amountLabel(debito, QStringLiteral("LBDesTot"));
    auto* dl = new QFormLayout(debito);
    dl->addRow(t(txt::TotalLancado), desLan_);
    dl->addRow(t(txt::TotalPorLancar), desNLan_);
    dl->addRow(t(txt::TotalDosDebitos), desTot_);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(t(txt::Condominio), this), 0, 0);
    top->addWidget(condominioBox, 0, 1, 1, 3);
    top->addWidget(new QLabel(t(txt::DesdeODia), this), 1, 0);
    top->addWidget(desde_, 1, 1);
    top->addWidget(new QLabel(t(txt::AteAoDia), this), 1, 2);
    top->addWidget(ate_, 1, 3);
    top->addWidget(new QLabel(t(txt::Tipo), this), 2, 0);
    top->addWidget(tipo_, 2, 1, 1, 3);
    auto* frames = new QHBoxLayout;
    frames->addLayout(top);
    frames->addWidget(recebimentos);
    frames->addWidget(pagamentos);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(operacao);
    buttons->addWidget(movimento_);
    buttons->addStretch(1);
    buttons->addWidget(sair);
    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    totals->addWidget(credito);
    totals->addWidget(debito);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addLayout(buttons);
    layout->addWidget(grid_, 1);
    layout->addLayout(totals);
    resize(980, 640);

    // The range starts as today to today.
    const QString today = dates::format(QDate::currentDate());
    desde_->setMaskedText(today);
    ate_->setMaskedText(today);
    for (MaskedBox* box : {desde_, ate_})
        warnsWhenUnreadable(this, session_, box);
    connect(operacao, &QPushButton::clicked, this, &PostingWindow::consulta);
    connect(movimento_, &QPushButton::clicked, this, &PostingWindow::geraMovimentos);
    connect(sair, &QPushButton::clicked, this, &QWidget::close);
}

PostingSelection PostingWindow::selection() const
{
    PostingSelection s;
    s.condominio = condominio_->code();
    s.desde = lumiro::ui::dateOfBox(desde_);
    s.ate = lumiro::ui::dateOfBox(ate_);
    s.recibos = recibos_->isChecked();
    s.creditos = creditos_->isChecked();
    s.receitas = receitas_->isChecked();
    s.despesas = despesas_->isChecked();
    s.formasRecebimento = chosenForms(formasRecebimento_);
    s.formasPagamento = chosenForms(formasPagamento_);
    // The max guards against the -1 index of a combo with no current item, which then yields state
    // 0, the first item's state.
    s.estado = PostingState(std::max(0, tipo_->currentIndex()));
    return s;
}

// Shows the six figures; the amounts still to post are computed by PostingTotals, and passing a
// default-constructed value replaces the previous query's figures with its defaults.
void PostingWindow::showTotals(const PostingTotals& t)
{
    recLan_->setText(Movements::amountText(t.creditoLancado));
    recNLan_->setText(Movements::amountText(t.creditoPorLancar()));
    recTot_->setText(Movements::amountText(t.creditoTotal));
    desLan_->setText(Movements::amountText(t.debitoLancado));
    desNLan_->setText(Movements::amountText(t.debitoPorLancar()));
    desTot_->setText(Movements::amountText(t.debitoTotal));
}

void PostingWindow::consulta()
{
    if (const int refusal = Postings::check(selection())) {
        lumiro::ui::mostraMensagem(this, session_, refusal, MessageKind::Information);
        return;
    }
    // informa, started on this window, and wait both live to the end of this method, so they cover
    // the whole query and go away on return.
    lumiro::ui::FrmInforma informa(session_.languageOffset);
    informa.iniciaForm(this);
    lumiro::ui::WaitCursor wait;
    visualizaLancamentos();
}

void PostingWindow::visualizaLancamentos()
{
    // Everything from the previous query is dropped first. A failed query therefore leaves an
    // empty grid, default totals and no gathered condominium codes, rather than stale rows that
    // geraMovimentos could still send.
    showTotals({});
    condominiosSeleccionados_.clear();
    rows_.clear();
    grid_->setRows({});
    // Any std::exception from the query is reported with a generic error and ends the refresh.
    try {
        rows_ = Postings::consulta(session_.db(), selection());
    } catch (const std::exception&) {
        lumiro::ui::mostraMensagem(this, session_, txt::OcorreuUmErroNaAplicacao_11587, MessageKind::Error);
        return;
    }
    std::vector<QStringList> cells;
    for (const PostingRow& r : rows_)
        cells.push_back(Postings::gridRow(r));
    grid_->setRows(std::move(cells));
    if (!rows_.empty())
        grid_->selectRow(0);
    showTotals(Postings::totais(rows_));
}

void PostingWindow::geraMovimentos()
{
    // The filters are checked again because they may have changed since the grid was filled; rows_
    // still comes from the last query.
    if (const int refusal = Postings::check(selection())) {
        lumiro::ui::mostraMensagem(this, session_, refusal, MessageKind::Information);
        return;
    }
    std::vector<PostingRow> marcados;
    // Each row's mark is written back into rows_ before juntaCondominios reads rows_, and the
    // marked rows are also copied for the dialog.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i].marcado = marks_->marked(int(i));
        if (rows_[i].marcado)
            marcados.push_back(rows_[i]);
    }
    // The codes stay gathered until the next query, also when the dialog is
    // left without generating.
    Postings::juntaCondominios(rows_, condominiosSeleccionados_);
    // With nothing marked no dialog opens, but the codes gathered above are kept.
    if (marcados.empty()) {
        lumiro::ui::mostraMensagem(this, session_, txt::PorFavorSeleccioneOsMovimentosQue, MessageKind::Information);
        return;
    }
    // The dialog gets the combo's text only when a condominium is chosen, which makes the dialog
    // fix that condominium. Otherwise it gets an empty string and offers the accounts of the
    // gathered codes.
    PostingDialog dialog(session_, condominio_->code().isEmpty() ? QString() : condominio_->combo()->currentText(),
                         condominiosSeleccionados_, std::move(marcados), this);
    dialog.exec();
    // Querying again after the dialog, whatever its result, refreshes the rows, marks and totals
    // and clears the gathered codes.
    visualizaLancamentos();
}

} // namespace lumiro::banking::ui
