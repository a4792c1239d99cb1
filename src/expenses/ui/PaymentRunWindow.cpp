/*
 * Pays a third party's open expense documents in one run, or receives extraordinary revenues. The
 * third party, the condominium and the inactive-condominium box drive listar, which loads the open
 * documents into linhas_ and redraws the grid. The Liquidar cell writes each typed amount into
 * linhas_ and refreshes the totals. gravar builds a PedidoPagamento from the payment frame and
 * linhas_, runs PaymentRun::paga, and shows its messages. When something was paid it offers the
 * letter and cheque window, then relists. Grid rows and linhas_ share indexes, so row handlers
 * check against linhas_.size().
 */
#include "PaymentRunWindow.h"

#include "expenses/ExpenseForm.h"
#include "expenses/ExpenseRecords.h"
#include "expenses/PaymentLetter.h"
#include "expenses/ui/ExpensePaymentFrame.h"
#include "expenses/ui/ExpenseWindows.h"
#include "expenses/ui/PaymentLetterWindow.h"

#include "banking/FormaPagamento.h"
#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/AmountCell.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/WindowRegistry.h"
#include "entities/ThirdParties.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace lumiro::expenses::ui {

using lumiro::ui::named;

namespace {
namespace FILE_LOCAL {
// Location code given to the work window and to every run in this file.
const QString kLocation = QStringLiteral("9120");
} // namespace FILE_LOCAL

// The order each title of columns 1 to 8 lists the documents in.
OrdemPagamento ordemDaColuna(int column)
{
    // Any column not listed, such as the condominium column or column 0, orders by condominium.
    switch (column) {
    case PaymentRunWindow::Exercicio: return OrdemPagamento::Exercicio;
    case PaymentRunWindow::Numero: return OrdemPagamento::Numero;
    case PaymentRunWindow::Rubrica: return OrdemPagamento::Rubrica;
    case PaymentRunWindow::Documento: return OrdemPagamento::Documento;
    case PaymentRunWindow::Data: return OrdemPagamento::Data;
    case PaymentRunWindow::Vencimento: return OrdemPagamento::Vencimento;
    case PaymentRunWindow::Valor: return OrdemPagamento::Valor;
    default: return OrdemPagamento::Condominio;
    }
}
} // namespace

PaymentRunWindow::PaymentRunWindow(Session& session, lumiro::ui::WindowRegistry* registry, bool receita,
                                   const std::optional<rights::RightsRow>& rights, QWidget* parent)
    : WorkWindow(session,
                 {.objectName = QStringLiteral("FrmPagDespesas"),
                  .captionText = receita ? txt::RecebimentosDeReceitasExtraordinarias : txt::PagamentoDeDespesas,
                  .commands = {{receita ? txt::VerReceita : txt::VerDespesa, QStringLiteral("VerDespesa")},
                               {txt::Gravar, QStringLiteral("Gravar")},
                               {txt::Limpar, QStringLiteral("Limpar")}},
                  .location = FILE_LOCAL::kLocation},
                 parent)
    , registry_(registry)
    , receita_(receita)
{
    // Deleted on close, so each opening builds a fresh window with empty lines.
    setAttribute(Qt::WA_DeleteOnClose);
    // The kind is fixed from the start. listar fills the filter's other fields each time it runs.
    filtro_.receita = receita;
    if (receita)
        command(VerDespesa)->setText(QStringLiteral("  ") + command(VerDespesa)->text());
    // The buttons by the user's rights on documents: view by the insert
    // right, save by the alter right, clear by the delete right.
    setCommandEnabled(VerDespesa, rights && rights->inserir);
    setCommandEnabled(Gravar, rights && rights->alterar);
    setCommandEnabled(Limpar, rights && rights->eliminar);
    onCommand(VerDespesa, [this] { verDespesa(); });
    onCommand(Gravar, [this] { gravar(); });
    onCommand(Limpar, [this] { limpar(); });

    buildChoice();
    // Column 0 holds the document key at width 0, which keeps it out of view. The other widths are
    // figures divided by 15, for example 3450 / 15 = 230 for the condominium.
    grid_ = named(new lumiro::ui::DataGrid(
                      {{QString(), 0},
                       {session.text(txt::Condominio), 3450 / 15},
                       {session.text(txt::Exerc), 500 / 15, Qt::AlignCenter},
                       {session.text(txt::NLanc), 1000 / 15, Qt::AlignRight | Qt::AlignVCenter},
                       {session.text(txt::Rubrica), 2000 / 15},
                       {session.text(txt::Documento), 1000 / 15, Qt::AlignRight | Qt::AlignVCenter},
                       {session.text(txt::Data), 950 / 15, Qt::AlignCenter},
                       {session.text(txt::Vencimento), 950 / 15, Qt::AlignCenter},
                       {session.text(txt::Valor), 950 / 15, Qt::AlignRight | Qt::AlignVCenter},
                       {session.text(txt::ALiquidar), 950 / 15, Qt::AlignRight | Qt::AlignVCenter}},
                      this),
                  QStringLiteral("Quadro"));
    lumiro::ui::headerBand(grid_);
    // Single cells are selected, not rows, so the current column shows whether the Liquidar cell
    // is being left.
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setSortColumn(Condominio);
    // Only the Liquidar column accepts typing, checked with kValorPagamento, and only on rows that
    // have a line in linhas_.
    auto* liquidar = new lumiro::ui::AmountCell(
        grid_, {.column = Liquidar, .rule = kValorPagamento, .takesKeys = [this](int row) {
                    return row < int(linhas_.size());
                }});
    // Every typed change copies the cell text into its line and recomputes the totals. The amount
    // is checked only when the cell is left.
    connect(liquidar, &lumiro::ui::AmountCell::typed, this, [this](int row) {
        linhas_[std::size_t(row)].valor = grid_->text(row, Liquidar);
        actualizaTotais();
    });
    addRow(grid_, 1);
    // Both totals start at "0,00" and are read-only; actualizaTotais rewrites them.
    valorAtraso_ = named(new QLineEdit(QStringLiteral("0,00"), this), QStringLiteral("txtValorAtraso"));
    valorPagar_ = named(new QLineEdit(QStringLiteral("0,00"), this), QStringLiteral("txtValorPagar"));
    for (QLineEdit* e : {valorAtraso_, valorPagar_}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
    }
    auto* totais = new QHBoxLayout;
    totais->addStretch(1);
    totais->addWidget(label(txt::TotalEmDivida));
    totais->addWidget(valorAtraso_);
    totais->addWidget(label(receita ? txt::TAReceber : txt::TotalAPagar));
    totais->addWidget(valorPagar_);
    addRow(totais);
    buildPayment();

    // Activating a row toggles its amount through alternaValor, then redraws every row from
    // linhas_.
    connect(grid_, &lumiro::ui::DataGrid::rowActivated, this, [this](int row) {
        if (row < 0 || row >= int(linhas_.size()))
            return;
        linhas_[std::size_t(row)].valor = alternaValor(linhas_[std::size_t(row)]);
        mostraLinhas();
    });
    connect(grid_, &lumiro::ui::DataGrid::sortRequested, this, &PaymentRunWindow::titulo);
    // Leaving the Liquidar cell checks the row that was left. For example, moving from (3,
    // Liquidar) to (5, Liquidar) or to (3, Valor) calls celulaDeixada(3). Moving within other
    // columns checks nothing.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (previous.isValid() && previous.column() == Liquidar && previous.row() != current.row())
                    celulaDeixada(previous.row());
                else if (previous.isValid() && previous.column() == Liquidar && current.column() != Liquidar)
                    celulaDeixada(previous.row());
            });

    // Loads the third parties with none chosen, then every account, since no condominium is chosen
    // yet.
    run(FILE_LOCAL::kLocation, [this] {
        fornecedor_->setRows(entities::ThirdPartyList::choices(session_.db()));
        fornecedor_->setChoice(0, QString());
        carregaContas();
    });
    // With no third party this empties the grid and disables the payment and print frames.
    avaliaSeleccao();
}

void PaymentRunWindow::buildChoice()
{
    fornecedor_ = named(new lumiro::ui::NamedCombo(this), QStringLiteral("cmbFornecedor"));
    // The empty entry lets the box stand without a condominium. carregaContas then loads every
    // account.
    condominio_ = lumiro::ui::CondominiumBox::create(this, session_, {.emptyEntry = true},
                                                     QStringLiteral("cmbCondominio"));
    inactivos_ = checkBox(txt::ExcluirValoresDeCondominiosInactivosDa, QStringLiteral("chkInactivos"));
    auto* grelha = new QGridLayout;
    grelha->addWidget(label(txt::Terceiro), 0, 0);
    grelha->addWidget(fornecedor_, 0, 1);
    grelha->addWidget(label(txt::Condominio), 1, 0);
    grelha->addWidget(condominio_->combo(), 1, 1);
    grelha->addWidget(inactivos_, 2, 1);
    grelha->setColumnStretch(1, 1);
    auto* linha = new QHBoxLayout;
    linha->addLayout(grelha, 1);
    addRow(linha);

    // Choosing from the list, accepting or clearing a condominium, and clicking the inactive box
    // all re-evaluate. A chosen third party means a fresh listing.
    connect(fornecedor_, qOverload<int>(&QComboBox::activated), this, [this] { avaliaSeleccao(); });
    // The leave is refused when a typed name matches no third party. Otherwise the selection is
    // re-evaluated.
    onLeave(fornecedor_, [this] {
        if (!leaveThirdParty())
            return false;
        avaliaSeleccao();
        return true;
    });
    connect(condominio_, &lumiro::ui::CondominiumBox::accepted, this, [this] { avaliaSeleccao(); });
    connect(condominio_, &lumiro::ui::CondominiumBox::cleared, this, [this] { avaliaSeleccao(); });
    connect(inactivos_, &QCheckBox::clicked, this, [this] { avaliaSeleccao(); });
}

void PaymentRunWindow::buildPayment()
{
    pagamento_ = new ExpensePaymentFrame(session_, receita_, this,
                                         {.frameName = QStringLiteral("FraPagamento"),
                                          .dateName = QStringLiteral("mkbDtPAg"),
                                          .todayButton = true,
                                          .formNeedsDate = false});
    impressao_ = named(new QGroupBox(session_.text(txt::Impressao), this), QStringLiteral("Frame1"));
    carta_ = named(new QCheckBox(session_.text(txt::ImprimirCarta), impressao_), QStringLiteral("ChkImpCarta"));
    cheque_ = named(new QCheckBox(session_.text(txt::ImprimirCheque), impressao_), QStringLiteral("ChkImpCheque"));
    auto* il = new QVBoxLayout(impressao_);
    il->addWidget(carta_);
    il->addWidget(cheque_);
    // Both print boxes start hidden. formaEscolhida shows the letter box, and the frame's
    // imprimeCheque signal shows the cheque box.
    carta_->setVisible(false);
    cheque_->setVisible(false);
    // Revenues are received without a letter or a cheque.
    impressao_->setVisible(!receita_);

    auto* linha = new QHBoxLayout;
    linha->addWidget(pagamento_, 1);
    linha->addWidget(impressao_);
    addRow(linha);

    lumiro::ui::MaskedBox* data = pagamento_->dateBox();
    // Same rule as the letter window: an unreadable date is reported, emptied, and the leave
    // refused.
    onLeave(data, [this, data] {
        if (dates::readBox(data->maskedText()))
            return true;
        lumiro::ui::mostraMensagem(this, session_, txt::DataInvalida, MessageKind::Warning);
        data->setMaskedText(QString());
        return false;
    });
    connect(pagamento_, &ExpensePaymentFrame::imprimeCheque, this, [this](bool sim) { cheque_->setVisible(sim); });
    connect(pagamento_, &ExpensePaymentFrame::formaAlterada, this, &PaymentRunWindow::formaEscolhida);
}

// Passes when the box is empty or already holds a key. Otherwise it looks up the typed name. A
// match selects that key; no match returns false.
bool PaymentRunWindow::leaveThirdParty()
{
    const QString name = fornecedor_->name();
    if (name.isEmpty() || fornecedor_->key() != 0)
        return true;
    std::optional<std::int64_t> key;
    run(FILE_LOCAL::kLocation, [&] { key = terceiroDeNome(session_.db(), name); });
    if (key)
        fornecedor_->setChoice(*key, name);
    return key.has_value();
}

// Only the third party decides whether the frames open; the condominium is optional.
void PaymentRunWindow::avaliaSeleccao()
{
    const bool escolhido = fornecedor_->key() != 0;
    pagamento_->activa(escolhido);
    impressao_->setEnabled(escolhido);
    if (!escolhido) {
        linhas_.clear();
        mostraLinhas();
        return;
    }
    listar();
}

// The filter is read from the boxes at call time. If the query fails, the previous lines and grid
// stay. Each listed document starts with an empty amount, and the accounts are reloaded for the
// current condominium.
void PaymentRunWindow::listar()
{
    filtro_.codFornecedor = fornecedor_->key();
    filtro_.codCondominio = condominio_->code();
    filtro_.excluirInactivos = inactivos_->isChecked();
    std::vector<DocumentoAberto> documentos;
    if (!run(FILE_LOCAL::kLocation, [&] { documentos = documentosAbertos(session_.db(), filtro_); }))
        return;
    linhas_.clear();
    for (DocumentoAberto& d : documentos)
        linhas_.push_back({std::move(d), QString()});
    mostraLinhas();
    carregaContas();
}

// Rows are built in linhas_ order. The current cell is restored by row and column when that row
// still exists, so a redraw does not lose the user's place.
void PaymentRunWindow::mostraLinhas()
{
    std::vector<QStringList> rows;
    for (const LinhaPagamento& l : linhas_) {
        const DocumentoAberto& d = l.documento;
        rows.push_back({QString::number(d.codDespesa), d.condominio, d.exercicio, QString::number(d.numero), d.rubrica,
                        d.nDocumento, dates::format(d.dtDesp), dates::format(d.dtVenc),
                        d.valor.format(2, false), l.valor});
    }
    const QModelIndex current = grid_->currentIndex();
    grid_->setRows(std::move(rows));
    if (current.isValid() && current.row() < grid_->rowCount())
        grid_->setCurrentIndex(grid_->gridModel()->index(current.row(), current.column()));
    actualizaTotais();
}

void PaymentRunWindow::actualizaTotais()
{
    // Both totals come from totais over every line in linhas_.
    const TotaisPagamento t = totais(linhas_);
    valorAtraso_->setText(t.emDivida.format(2, false));
    valorPagar_->setText(t.aPagar.format(2, false));
}

// Enters an amount as if typed and then left. The line and cell are set, then celulaDeixada may
// refuse and clear them.
void PaymentRunWindow::setValor(int row, const QString& valor)
{
    if (row < 0 || row >= int(linhas_.size()))
        return;
    linhas_[std::size_t(row)].valor = valor;
    grid_->gridModel()->setText(row, Liquidar, valor);
    celulaDeixada(row);
}

// Rows outside linhas_ pass. A nonzero result from verificaValorCelula is a text id: it is shown
// as a warning and the amount is cleared in both the line and the cell. gravar stops when this
// returns false.
bool PaymentRunWindow::celulaDeixada(int row)
{
    if (row < 0 || row >= int(linhas_.size()))
        return true;
    LinhaPagamento& l = linhas_[std::size_t(row)];
    const int refusal = verificaValorCelula(l, receita_);
    if (refusal != 0) {
        lumiro::ui::mostraMensagem(this, session_, refusal, MessageKind::Warning);
        l.valor.clear();
        grid_->gridModel()->setText(row, Liquidar, QString());
    }
    actualizaTotais();
    return refusal == 0;
}

// The Liquidar title sorts linhas_ in place with a stable sort, so equal amounts keep their order.
// Any other title sets the filter's order. That order is relisted from the database only when a
// third party is chosen; otherwise it applies at the next listing.
void PaymentRunWindow::titulo(int column)
{
    if (column == Liquidar) {
        // Sorts the rows in place, their amounts kept.
        std::stable_sort(linhas_.begin(), linhas_.end(),
                         [](const LinhaPagamento& a, const LinhaPagamento& b) { return a.valor < b.valor; });
        mostraLinhas();
        return;
    }
    filtro_.ordem = ordemDaColuna(column);
    if (fornecedor_->key() != 0)
        listar();
}

// With no condominium only the account list is loaded. With one, the accounts for that
// condominium's movements are loaded. A failed run leaves the frame's accounts as they were.
void PaymentRunWindow::carregaContas()
{
    ContasDoDocumento contas;
    const QString cod = condominio_->code();
    if (!run(FILE_LOCAL::kLocation, [&] {
            if (cod.isEmpty())
                contas.contas = banking::Choices::contas(session_.db());
            else
                contas = banking::Choices::contasParaMovimento(session_.db(), cod);
        }))
        return;
    pagamento_->carregaContas(contas);
}

void PaymentRunWindow::formaEscolhida(std::optional<int> forma)
{
    // The letter for every form but "Outra" and "CTT"; the cheque box
    // follows the frame.
    carta_->setVisible(!receita_ && forma != banking::forma::Outra && forma != banking::forma::CTT);
}

void PaymentRunWindow::gravar()
{
    // Returns while an earlier perform is still running.
    if (working())
        return;
    // The cell being typed is checked as if left.
    const QModelIndex current = grid_->currentIndex();
    // Refused amount in the current cell means nothing is saved.
    if (current.isValid() && current.column() == Liquidar && !celulaDeixada(current.row()))
        return;
    PedidoPagamento p;
    p.receita = receita_;
    p.codFornecedor = fornecedor_->key();
    p.fornecedor = fornecedor_->name();
    p.dtPag = pagamento_->dtPag();
    p.formaPagamento = pagamento_->formaPagamento();
    p.codConta = pagamento_->codConta();
    p.nDocPagam = pagamento_->nDocPagam();
    // All lines are passed, filled or not; paga decides which are settled.
    p.linhas = linhas_;
    // An empty result means the work did not complete; the window is left as it is.
    const std::optional<ResultadoPagamento> r =
        perform<ResultadoPagamento>(lumiro::ui::WorkProgress::Kind::Notice,
                                    [&](lumiro::ui::WorkProgress&) { return PaymentRun::paga(session_, p); });
    if (!r)
        return;
    for (const MensagemPagamento& m : r->mensagens)
        lumiro::ui::mostraMensagem(this, m.texto, m.kind, session_.languageOffset);
    // On refusal the field that was named gets focus, with the date emptied first. The list stays
    // so the user can correct it and retry.
    if (r->desfecho == ResultadoPagamento::Desfecho::Recusado) {
        switch (r->foco) {
        case FocoPagamento::Fornecedor: fornecedor_->setFocus(); break;
        case FocoPagamento::Data:
            pagamento_->dateBox()->setMaskedText(QString());
            pagamento_->dateBox()->setFocus();
            break;
        case FocoPagamento::Forma: pagamento_->formBox()->setFocus(); break;
        case FocoPagamento::Nenhum: break;
        }
        return;
    }
    // Must run before the print boxes are hidden below, because ofereceImpressao reads their
    // visibility.
    if (r->pago())
        ofereceImpressao(p, *r);
    // Ready for the next run: the settled documents leave the list, the
    // remainders join it.
    pagamento_->limpaForma();
    cheque_->setVisible(false);
    carta_->setVisible(false);
    listar();
    // The frame stays disabled until the selection changes, since listar does not re-enable it.
    pagamento_->setEnabled(false);
    fornecedor_->setFocus();
}

void PaymentRunWindow::ofereceImpressao(const PedidoPagamento& p, const ResultadoPagamento& r)
{
    // Each report needs its box to be both visible and checked, and neither applies to revenues.
    const bool cheque = !receita_ && cheque_->isVisible() && cheque_->isChecked();
    const bool carta = !receita_ && carta_->isVisible() && carta_->isChecked();
    if (!cheque && !carta)
        return;
    // Nothing opens when the registry is missing or has no letter window.
    if (!registry_ || !registry_->has(windows::ImpCartas))
        return;
    PedidoCarta pedido;
    pedido.lote = true;
    pedido.valor = r.total;
    pedido.formaPagamento = p.formaPagamento;
    pedido.nDocPagam = p.nDocPagam.trimmed();
    // The bank is the account text before the first '-', trimmed. For example, "A - 1" gives "A".
    pedido.banco = pagamento_->contaTexto().section(QLatin1Char('-'), 0, 0).trimmed();
    pedido.codFornecedor = p.codFornecedor;
    pedido.fornecedor = p.fornecedor;
    pedido.documentos = r.liquidados;
    // Collects the distinct condominium codes of the lines marcada accepts, in line order.
    for (const LinhaPagamento& l : p.linhas)
        if (marcada(l) && !pedido.condominios.contains(l.documento.codCondominio))
            pedido.condominios << l.documento.codCondominio;
    pedido.data = p.dtPag;
    pedido.carta = carta;
    pedido.cheque = cheque;
    lumiro::ui::WindowRequest request;
    request.session = &session_;
    request.parent = this;
    request.arguments = pedido;
    registry_->openModal(windows::ImpCartas, request);
}

// Returns to the opening state. Every account is reloaded because the condominium is now empty.
void PaymentRunWindow::limpar()
{
    condominio_->clear();
    fornecedor_->setChoice(0, QString());
    pagamento_->limpa();
    pagamento_->limpaForma();
    cheque_->setVisible(false);
    carta_->setVisible(false);
    carregaContas();
    linhas_.clear();
    mostraLinhas();
    pagamento_->setEnabled(false);
    impressao_->setEnabled(false);
    fornecedor_->setFocus();
}

// Opens the current row's document modally in "pagamento" mode, then raises this window again.
// Does nothing with no valid row or no registered record window.
void PaymentRunWindow::verDespesa()
{
    const int row = grid_->currentRow();
    if (row < 0 || row >= int(linhas_.size()) || !registry_ || !registry_->has(windows::Despesa))
        return;
    lumiro::ui::WindowRequest request;
    request.session = &session_;
    request.parent = this;
    request.mode = QStringLiteral("pagamento");
    request.arguments = Despesa{receita_, linhas_[std::size_t(row)].documento.codDespesa};
    registry_->openModal(windows::Despesa, request);
    raise();
}

void registerPaymentWindows(lumiro::ui::WindowRegistry& registry)
{
    // Mode "recebimento" opens the revenue run, and any other mode the expense run. The registry
    // is captured by reference, so it must outlive every window it builds.
    registry.add(QStringLiteral("FrmPagDespesas"), [&registry](const lumiro::ui::WindowRequest& r) -> QWidget* {
        return new PaymentRunWindow(*r.session, &registry, r.mode == QLatin1String("recebimento"), r.rights, r.parent);
    });
    // Registered alongside, because ofereceImpressao opens the letter window through this
    // registry.
    registerPaymentLetterWindow(registry);
}

} // namespace lumiro::expenses::ui
