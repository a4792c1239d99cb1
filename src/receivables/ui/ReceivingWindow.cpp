/*
 * Builds and runs the receiving window in one of two modes. Per fraction, the user chooses a
 * condominium, then its fraction, then one of the fraction's payers. Per payer, the user chooses a
 * payer, then one of that payer's condominiums. Each confirmed choice calls verSeleccao, which
 * reads the open notices and credits for escolha() into ReceivingGrids, enables the payment boxes
 * and Gravar, and may offer the penalty table; mostrarIrregularidades shows alerts in a modeless
 * window. Mark changes come back through totaisMudaram into the total and the amount paid. The
 * payment form decides whether the bank-movement frame, with its accounts and balance, is shown.
 * Database work goes through run() under "Recebimentos", and callers return early when it reports
 * false.
 */
#include "ReceivingWindow.h"

#include "core/Formats.h"
#include "receivables/Irregularities.h"
#include "receivables/PenaltyCheck.h"
#include "receivables/ReceivingLists.h"
#include "receivables/ui/IrregularitiesWindow.h"
#include "receivables/ui/ReceivingGrids.h"

#include "banking/FormaPagamento.h"
#include "banking/ui/BankBoxes.h"
#include "core/Dates.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/WindowArguments.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/DataGrid.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/InputFilters.h"
#include "core/ui/Leaving.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/Picker.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/Relatorios.h"
#include "entities/ui/PayerWindows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::receivables::ui {

using lumiro::ui::CondominiumBox;
using lumiro::ui::MaskedBox;
using lumiro::ui::NamedCombo;

namespace {

// Location under which every run() here reports, and the location given to the window itself.
const QString kLocation = QStringLiteral("Recebimentos");
// The next three are window names looked up in the registry. Before picking from or opening one
// modelessly, the code checks that the registry has it.
const QString kPenaltyTable = QStringLiteral("frmPenalizQuadro");
const QString kIrregularities = QStringLiteral("frmRecibContenc");
const QString kPayerList = QStringLiteral("frmPagadores");

void underline(QLabel* label)
{
    QFont f = label->font();
    f.setUnderline(true);
    label->setFont(f);
}

// Editable so a fraction can be typed. NoInsert keeps typed text out of the item list, which holds
// only what preencheFraccoes loaded.
QComboBox* choiceCombo(QWidget* parent, const QString& name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumContentsLength(40);
    return combo;
}

QLineEdit* lineBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

} // namespace

// The captionText and lblOpcao labels follow the mode. The command list's order matches the
// VerAvisos, Gravar and Limpar ids used with onCommand and setCommandEnabled.
ReceivingWindow::ReceivingWindow(Session& session, lumiro::ui::WindowRegistry* registry, ModoRecebimento modo,
                                 QWidget* parent)
    : WorkWindow(session,
                 {.objectName = QStringLiteral("frmRecebimentos"),
                  .captionText = modo == ModoRecebimento::PorFraccao ? txt::RecebimentosPorFraccao
                                                                      : txt::RecebimentosPorCondomino,
                  .commands = {{txt::VerAvisos, QStringLiteral("VerAvisos")},
                               {txt::Gravar, QStringLiteral("Gravar")},
                               {txt::Limpar, QStringLiteral("Limpar")}},
                  .location = kLocation},
                 parent)
    , registry_(registry)
    , modo_(modo)
    , gaveta_(lumiro::ui::report::gavetaDoSistema())
{
    // The window is deleted when closed.
    setAttribute(Qt::WA_DeleteOnClose);
    // Build order matters: the choice boxes come first, then the grids with totalsChanged
    // connected, then the payment and movement boxes. limpar() at the end touches widgets from
    // every part, so all must exist by then.
    buildChoice();
    grids_ = new ReceivingGrids(session, this);
    connect(grids_, &ReceivingGrids::totalsChanged, this, &ReceivingWindow::totaisMudaram);
    auto* frame1 = new QGroupBox(session.text(txt::DebitosPorLiquidar), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* f1 = new QVBoxLayout(frame1);
    f1->addWidget(grids_->avisos(), 1);
    f1->addWidget(grids_->avisosFooter());
    addRow(frame1, 2);
    auto* frame2 = new QGroupBox(session.text(txt::CreditosDisponiveis), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* f2 = new QVBoxLayout(frame2);
    f2->addWidget(grids_->creditos(), 1);
    f2->addWidget(grids_->creditosFooter());
    addRow(frame2, 1);
    buildPayment();
    buildMovement();

    onCommand(VerAvisos, [this] { mostrarContencioso(); });
    onCommand(Gravar, [this] { gravar(); });
    // Limpar clears only after the user confirms the cancellation.
    onCommand(Limpar, [this] {
        if (!confirms(records::Confirmation::Cancel))
            return;
        limpar();
        banco_->setFocus();
    });

    // Starts with every account and no preferred one. A confirmed condominium later narrows the
    // list to its accounts.
    run(kLocation, [this] { carregaContas({banking::Choices::contas(session_.db()), std::nullopt}); });
    // Puts every box in its starting state: today's date, cheque as the form, printing on, Gravar
    // off, and the second choice box disabled.
    limpar();
    resize(980, 720);
}

void ReceivingWindow::buildChoice()
{
    auto* choice = new QGridLayout;
    // Per fraction the labels read condominium and fraction; per payer they read payer and
    // condominium.
    lblOpcao1_ = label(modo_ == ModoRecebimento::PorFraccao ? txt::Condominio : txt::Condomino,
                       QStringLiteral("lblOpcao1"));
    underline(lblOpcao1_);
    lblOpcao2_ = label(modo_ == ModoRecebimento::PorFraccao ? txt::Fraccao : txt::Condominio,
                       QStringLiteral("lblOpcao2"));
    choice->addWidget(lblOpcao1_, 0, 0);
    if (modo_ == ModoRecebimento::PorFraccao) {
        underline(lblOpcao2_);
        // Per fraction the first box is a condominium box. Its accepted signal drives
        // condominioAceite, which enables the fraction box.
        condominio_ = CondominiumBox::create(this, session_, {.checksUnchanged = false}, QStringLiteral("cmbOpcao1"));
        opcao1_ = condominio_->combo();
        choice->addWidget(opcao1_, 0, 1);
        connect(condominio_, &CondominiumBox::accepted, this, &ReceivingWindow::condominioAceite);
        opcao2_ = choiceCombo(this, QStringLiteral("cmbOpcao2"));
        // Backspace takes the whole fraction away, not its last character.
        lumiro::ui::clearsChoiceOnKeys(opcao2_, {Qt::Key_Backspace});
        // The fraction list is rebuilt from the current condominium each time the box gets the
        // focus.
        lumiro::ui::onFocusIn(opcao2_, [this] { preencheFraccoes(); });
        // Leaving re-reads the fraction only when its text changed (see fraccaoDeixada).
        onLeave(opcao2_, [this] { return fraccaoDeixada(); });
        // Enter confirms the condominium as leaving does and goes on to the
        // fraction, which the confirmation enables; a blank box stays.
        onEnter(opcao1_, [this] {
            if (opcao1_->currentText().trimmed().isEmpty())
                return;
            const lumiro::ui::LeaveChecksPaused confirming;
            if (condominio_->check())
                opcao2_->setFocus();
        });
        // Enter confirms the fraction as leaving does and goes on to its
        // payers, unless the irregularities shown took the user elsewhere.
        onEnter(opcao2_, [this] {
            if (opcao2_->currentText().trimmed().isEmpty())
                return;
            const lumiro::ui::LeaveChecksPaused confirming;
            const bool ok = fraccaoDeixada();
            // The payer box is enabled even when the fraction was refused; the focus then stays on
            // the fraction.
            entidade_->setEnabled(true);
            if (!ok)
                opcao2_->setFocus();
            else if (!registry_ || !registry_->openInstance(kIrregularities))
                entidade_->setFocus();
        });
        // Picking a fraction from the list reads it at once. On a refusal the focus is returned
        // afterwards, once the combo has finished its own handling.
        connect(opcao2_, qOverload<int>(&QComboBox::activated), this, [this] {
            if (!fraccaoEscolhida())
                lumiro::ui::focusLater(opcao2_);
        });
        lblEntidade_ = label(txt::Condomino, QStringLiteral("lblEntidade"));
        entidade_ = new NamedCombo(this);
        entidade_->setObjectName(QStringLiteral("cmbEntidade"));
        // Not editable: the payers offered are only those loaded for the confirmed fraction.
        entidade_->setEditable(false);
        entidade_->setMinimumContentsLength(40);
        // Choosing a payer re-reads the lists for that payer and may fill the bank boxes.
        connect(entidade_, qOverload<int>(&QComboBox::activated), this, [this] { pagadorEscolhido(); });
        lumiro::ui::clearsChoiceOnKeys(entidade_, {Qt::Key_Backspace});
        choice->addWidget(lblOpcao2_, 1, 0);
        choice->addWidget(opcao2_, 1, 1);
        choice->addWidget(lblEntidade_, 2, 0);
        choice->addWidget(entidade_, 2, 1);
    } else {
        pagadorBox_ = new NamedCombo(this);
        pagadorBox_->setObjectName(QStringLiteral("cmbOpcao1"));
        pagadorBox_->setMinimumContentsLength(40);
        opcao1_ = pagadorBox_;
        choice->addWidget(opcao1_, 0, 1);
        // Per payer, the list of every payer is loaded once here, each item keyed by its payer
        // code.
        run(kLocation, [this] {
            NamedCombo::Rows rows;
            for (const banking::KeyedChoice& p : ReceivingSelection::pagadores(session_.db()))
                rows.emplace_back(p.key, p.text);
            pagadorBox_->setRows(rows);
        });
        // Leaving confirms the payer and also applies the payer's bank data. A choice from the
        // list confirms without it (false).
        onLeave(pagadorBox_, [this] { return confirmaPagador(true); });
        connect(pagadorBox_, qOverload<int>(&QComboBox::activated), this, [this] {
            if (!confirmaPagador(false))
                lumiro::ui::focusLater(pagadorBox_);
        });
        // Enter confirms the payer as leaving does and goes on to the
        // condominium (enabled by the confirmation), past the payers' list
        // button; irregularities shown stay beside, the keys go on here.
        onEnter(pagadorBox_, [this] {
            // Enter on a blank payer warns that it is required, whereas leaving a blank box is
            // accepted.
            if (pagadorBox_->name().isEmpty()) {
                warn(txt::CondominoEDePreenchimentoObrigatorio);
                return;
            }
            const lumiro::ui::LeaveChecksPaused confirming;
            if (confirmaPagador(true)) {
                // Brings the window back to the front, since the confirmation may have opened the
                // irregularities window beside it.
                activateWindow();
                opcao2_->setFocus();
            }
        });
        cmdEntidades_ = new QPushButton(QStringLiteral("..."), this);
        cmdEntidades_->setObjectName(QStringLiteral("CMDEntidades"));
        // The "..." picker is usable only when the payer list window is registered.
        cmdEntidades_->setEnabled(registry_ && registry_->has(kPayerList));
        connect(cmdEntidades_, &QPushButton::clicked, this, &ReceivingWindow::escolhePagador);
        choice->addWidget(cmdEntidades_, 0, 2);
        // Backspace takes the whole condominium away, not its last character.
        condominio_ = CondominiumBox::create(this, session_,
                                             {.clearKeys = {Qt::Key_Backspace}, .checksUnchanged = false},
                                             QStringLiteral("cmbOpcao2"));
        opcao2_ = condominio_->combo();
        connect(condominio_, &CondominiumBox::accepted, this, &ReceivingWindow::condominioDoPagadorAceite);
        // The condominium list is rebuilt from the confirmed payer's condominiums on each focus.
        lumiro::ui::onFocusIn(opcao2_, [this] { preencheCondominiosDoPagador(); });
        choice->addWidget(lblOpcao2_, 1, 0);
        choice->addWidget(opcao2_, 1, 1);
    }
    // The empty fourth column takes the spare width, so the boxes keep their own size.
    choice->setColumnStretch(3, 1);
    auto* row = new QHBoxLayout;
    row->addLayout(choice, 1);
    addRow(row);
}

void ReceivingWindow::buildPayment()
{
    auto t = [this](int id) { return session_.text(id); };
    auto* grid = new QGridLayout;
    // The total is the marks' sum, shown only: the amount paid is what is typed.
    total_ = lumiro::ui::shownBox(this, QStringLiteral("txtTotal"));
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    data_ = new MaskedBox(formats::kDateMask, this);
    data_->setObjectName(QStringLiteral("mkbData"));
    valorPagar_ = lineBox(this, QStringLiteral("mkbValorPagar"));
    valorPagar_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A '.' typed in the amount paid becomes ',', as in the grids.
    lumiro::ui::dotTypesComma(valorPagar_);
    formaPag_ = new QComboBox(this);
    formaPag_->setObjectName(QStringLiteral("cmbFormaPag"));
    // Items are added in formasPagamento order, so the combo index is the payment form number.
    // That number is what setForma, formaEscolhida and dadosPagamento exchange.
    for (const banking::FormaPagamento& f : banking::formasPagamento())
        formaPag_->addItem(t(f.textId));
    // No form is chosen until limpar() sets cheque.
    formaPag_->setCurrentIndex(-1);
    banco_ = lineBox(this, QStringLiteral("txtBanco"));
    nConta_ = lineBox(this, QStringLiteral("txtNConta"));
    nDocumento_ = lineBox(this, QStringLiteral("txtNDocumento"));
    imprimir_ = new QCheckBox(t(txt::ImprimirRecibo), this);
    imprimir_->setObjectName(QStringLiteral("chkImprimir"));
    lblMensagem_ = label(txt::MensagemParaImprimirNoDocumento, QStringLiteral("lblMensagem"));
    mensagem_ = lineBox(this, QStringLiteral("txtMensagem"));
    // The message is printed on the receipt: no apostrophe.
    lumiro::ui::filtraCodigo(mensagem_, session_.languageOffset, QStringLiteral("'"));

    grid->addWidget(label(txt::TotalALiquidar, QStringLiteral("lblTotalLiquidar")), 0, 0);
    grid->addWidget(total_, 0, 1);
    grid->addWidget(label(txt::Data, QStringLiteral("lblData")), 0, 2);
    grid->addWidget(data_, 0, 3);
    grid->addWidget(valorPagar_, 0, 4);
    grid->addWidget(label(txt::FormaDeLiquidacao, QStringLiteral("lblFormaPag")), 0, 5);
    grid->addWidget(formaPag_, 0, 6);
    grid->addWidget(label(txt::Banco, QStringLiteral("lblBanco")), 1, 0);
    grid->addWidget(banco_, 1, 1);
    grid->addWidget(label(txt::NDeConta, QStringLiteral("lblNConta")), 1, 2);
    grid->addWidget(nConta_, 1, 3);
    grid->addWidget(label(txt::NDoDocumento, QStringLiteral("lblNDocumento")), 1, 4);
    grid->addWidget(nDocumento_, 1, 5, 1, 2);
    grid->addWidget(imprimir_, 2, 0, 1, 2);
    grid->addWidget(lblMensagem_, 2, 2, 1, 2);
    grid->addWidget(mensagem_, 2, 4, 1, 3);
    auto* row = new QHBoxLayout;
    row->addLayout(grid, 1);
    addRow(row);

    // The movement date follows the payment date as it is typed, and can still be changed on its
    // own afterwards.
    connect(data_, &QLineEdit::textChanged, this, [this](const QString& text) { dtMov_->setText(text); });
    // Selects all ten mask characters (dd-mm-yyyy) on entry, so typing replaces the whole date.
    lumiro::ui::onFocusIn(data_, [this] { data_->setSelection(0, 10); });
    onLeave(data_, [this] { return dataLida(data_); });
    onLeave(valorPagar_, [this] { return valorPagoLido(); });
    // Only a user's choice (activated) re-evaluates the form here. Changes made in code go through
    // setForma.
    connect(formaPag_, qOverload<int>(&QComboBox::activated), this, [this] { formaEscolhida(); });
    // Enter on the form goes to the bank box when the form left it enabled, else to the next box.
    onEnter(formaPag_, [this] {
        if (banco_->isEnabled())
            banco_->setFocus();
        else
            focusNextChild();
    });
    // The cheque reader types its line into whichever box has the focus.
    for (QLineEdit* box : {banco_, nConta_, nDocumento_})
        connect(box, &QLineEdit::textChanged, this, [this, box] { chequeTyped(box); });
    // The message box and its label are shown only while printing is checked.
    connect(imprimir_, &QCheckBox::toggled, this, [this](bool on) {
        lblMensagem_->setVisible(on);
        mensagem_->setVisible(on);
    });
}

void ReceivingWindow::buildMovement()
{
    // The movement frame is shown only for a form that generates a bank movement (see
    // formaEscolhida).
    framePagamento_ = new QGroupBox(session_.text(txt::MovimentoBancarioASerGerado), this);
    framePagamento_->setObjectName(QStringLiteral("FramePagamento"));
    contas_ = new QComboBox(framePagamento_);
    contas_->setObjectName(QStringLiteral("cmbBanco"));
    contas_->setMinimumContentsLength(30);
    saldo_ = lumiro::ui::shownBox(framePagamento_, QStringLiteral("TxSaldoContaBancaria"));
    saldo_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dtMov_ = new MaskedBox(formats::kDateMask, framePagamento_);
    dtMov_->setObjectName(QStringLiteral("mkbDtMov"));
    nCheque_ = lineBox(framePagamento_, QStringLiteral("txtNCheque"));
    lumiro::ui::filtraTexto(nCheque_);
    auto* grid = new QGridLayout(framePagamento_);
    grid->addWidget(label(txt::ContaBancaria, QStringLiteral("lblConta")), 0, 0);
    grid->addWidget(contas_, 0, 1);
    grid->addWidget(label(txt::Saldo, QStringLiteral("lblSaldo")), 0, 2);
    grid->addWidget(saldo_, 0, 3);
    grid->addWidget(label(txt::Data, QStringLiteral("lblDtMov")), 1, 0);
    grid->addWidget(dtMov_, 1, 1);
    grid->addWidget(label(txt::Descricao_10696, QStringLiteral("lblNCheque")), 1, 2);
    grid->addWidget(nCheque_, 1, 3);
    grid->setColumnStretch(1, 1);
    addRow(framePagamento_);

    // Choosing an account shows its balance.
    connect(contas_, qOverload<int>(&QComboBox::activated), this, [this] { mostraSaldo(); });
    lumiro::ui::onFocusIn(dtMov_, [this] { dtMov_->setSelection(0, 10); });
    // Leaving the movement date requires a valid date, as for the payment date.
    onLeave(dtMov_, [this] { return dataLida(dtMov_); });
}

EscolhaRecebimento ReceivingWindow::escolha() const
{
    EscolhaRecebimento e;
    e.modo = modo_;
    // The condominium is whatever the box's code is now, confirmed or not.
    e.condominio = condominio_->code();
    e.condominiosListados = condominiosListados_;
    if (modo_ == ModoRecebimento::PorFraccao) {
        // The fraction counts only while the box still shows the confirmed fraction's item, so
        // editing the box drops it.
        if (fraccao_ && opcao2_->currentText().trimmed() == fraccao_->item())
            e.fraccao = fraccao_->codigo;
        const int index = entidade_->currentIndex();
        // The payer needs a fraction. entidade_'s rows were built from pagadores_ in the same
        // order, so the combo index picks the payer directly.
        if (!e.fraccao.isEmpty() && index >= 0 && std::size_t(index) < pagadores_.size())
            e.pagador = pagadores_[std::size_t(index)];
    } else if (pagador_ && pagadorBox_->key() == pagador_->codPagador) {
        e.pagador = pagador_;
    }
    return e;
}

DadosPagamento ReceivingWindow::dadosPagamento() const
{
    // The form is the combo index, which is -1 when none is chosen.
    return {formaPag_->currentIndex(), banco_->text(), nConta_->text(), nDocumento_->text()};
}

QDate ReceivingWindow::data() const
{
    const Reading<QDate> r = dates::readBox(data_->maskedText());
    // A date that does not read gives an invalid QDate.
    return r ? r.value() : QDate();
}

// ---- per fraction ----

void ReceivingWindow::condominioAceite(const QString& code)
{
    // Only a different condominium resets the fraction, its payers and the payer box. Accepting
    // the same code again keeps them.
    if (code != condominioEscolhido_) {
        condominioEscolhido_ = code;
        fraccao_.reset();
        pagadores_.clear();
        opcao2_->clear();
        opcao2_->setEditText(QString());
        preencheFraccoes();
        entidade_->setRows({});
        entidade_->setEnabled(false);
    }
    opcao2_->setEnabled(true);
    // Both cases enable the fraction box and reload the movement accounts for this condominium.
    run(kLocation, [&] { carregaContas(banking::Choices::contasParaMovimento(session_.db(), code)); });
}

void ReceivingWindow::preencheFraccoes()
{
    // Keeps the typed text while the list is rebuilt. Signals are blocked so that clearing and
    // refilling fire nothing.
    const QString text = opcao2_->currentText();
    const QSignalBlocker block(opcao2_);
    opcao2_->clear();
    const QString code = condominio_->code();
    // With no condominium code the list stays empty.
    if (!code.isEmpty())
        run(kLocation, [&] {
            for (const FraccaoEscolha& f : ReceivingSelection::fraccoes(session_.db(), code))
                opcao2_->addItem(f.item(), f.codigo);
        });
    // The matching item becomes current, or none (-1), and the typed text is put back either way.
    opcao2_->setCurrentIndex(opcao2_->findText(text));
    opcao2_->setEditText(text);
}

bool ReceivingWindow::fraccaoEscolhida()
{
    const QString code = condominio_->code();
    std::optional<FraccaoEscolha> f;
    // The fraction is looked up by the box's text. A failed read refuses and changes nothing.
    if (!run(kLocation, [&] { f = ReceivingSelection::fraccao(session_.db(), code, opcao2_->currentText()); }))
        return false;
    pagadores_.clear();
    entidade_->setRows({});
    // An unknown fraction warns, empties the box and leaves no payers to choose from.
    if (!f) {
        fraccao_.reset();
        warn(txt::RegistoInexistente);
        opcao2_->setCurrentIndex(-1);
        opcao2_->setEditText(QString());
        return false;
    }
    fraccao_ = f;
    {
        const QSignalBlocker block(opcao2_);
        // The box shows the stored item text. Signals are blocked so this does not fire activated
        // again.
        opcao2_->setCurrentIndex(opcao2_->findText(f->item()));
        opcao2_->setEditText(f->item());
    }
    // If this read fails, pagadores_ stays empty, since it was cleared above.
    run(kLocation, [&] { pagadores_ = ReceivingSelection::pagadoresDaFraccao(session_.db(), code, f->codigo); });
    NamedCombo::Rows rows;
    for (const PagadorEscolhido& p : pagadores_)
        rows.emplace_back(p.codPagador, p.texto(session_.languageOffset));
    entidade_->setRows(rows);
    entidade_->setCurrentIndex(-1);
    entidade_->setEnabled(true);
    // The lists and irregularities are read for the fraction alone, before any payer is chosen.
    verSeleccao();
    mostrarIrregularidades();
    // A fraction with one payer: that payer pays.
    if (pagadores_.size() == 1) {
        entidade_->setChoice(pagadores_.front().codPagador, entidade_->itemText(0));
        entidade_->setCurrentIndex(0);
        pagadorEscolhido();
    }
    return true;
}

void ReceivingWindow::pagadorEscolhido()
{
    verSeleccao();
    mostrarIrregularidades();
    const int index = entidade_->currentIndex();
    // The payer's bank data is skipped while leitorCheques_ is set or when no valid payer is
    // selected.
    if (leitorCheques_ || index < 0 || std::size_t(index) >= pagadores_.size())
        return;
    aplicaDadosPagador(pagadores_[std::size_t(index)].codPagador);
}

// ---- per payer ----

bool ReceivingWindow::fraccaoDeixada()
{
    const QString text = opcao2_->currentText().trimmed();
    // A blank box, or one still showing the confirmed fraction, is accepted without reading again.
    if (text.isEmpty() || (fraccao_ && text == fraccao_->item()))
        return true;
    return fraccaoEscolhida();
}

bool ReceivingWindow::confirmaPagador(bool comDadosPagamento)
{
    // A blank name is accepted, so the focus can leave an empty payer box.
    QString nome = pagadorBox_->name();
    if (nome.isEmpty())
        return true;
    std::int64_t key = pagadorBox_->key();
    // Key 0 means a typed name not yet tied to a payer, so the payer is looked up by that name.
    if (key == 0) {
        std::vector<std::int64_t> codes;
        if (!run(kLocation, [&] { codes = ReceivingSelection::pagadoresDeNome(session_.db(), nome); }))
            return false;
        // No payer of that name: the user is warned, and both the box and the confirmed payer are
        // cleared.
        if (codes.empty()) {
            pagador_.reset();
            warn(txt::RegistoInexistente);
            pagadorBox_->setChoice(0, QString());
            return false;
        }
        if (codes.size() == 1) {
            key = codes.front();
        } else {
            // Payers who share the name: the user says which.
            if (!registry_ || !registry_->has(kPayerList))
                return false;
            const lumiro::ui::PickerResult picked =
                registry_->pick(kPayerList, session_, this, nome, entities::ui::payerReceivingMode());
            // A cancelled pick, or one without a key, refuses.
            if (!picked.chosen() || picked.key.toLongLong() == 0)
                return false;
            key = picked.key.toLongLong();
            if (!picked.name.trimmed().isEmpty())
                nome = picked.name.trimmed();
        }
        // The name as stored.
        if (const int index = pagadorBox_->findData(QVariant::fromValue<qlonglong>(key)); index >= 0)
            nome = pagadorBox_->itemText(index);
        pagadorBox_->setChoice(key, nome);
    }
    // Only a different payer clears the condominium chosen for the previous one.
    if (!pagador_ || pagador_->codPagador != key) {
        condominio_->clear();
        opcao2_->clear();
    }
    // The payer is confirmed in the owner role (Proprietario).
    pagador_ = PagadorEscolhido{key, nome, PapelPagador::Proprietario};
    preencheCondominiosDoPagador();
    opcao2_->setEnabled(true);
    verSeleccao();
    mostrarIrregularidades();
    // Bank data is applied only when asked for (leaving or Enter) and while leitorCheques_ is not
    // set.
    if (comDadosPagamento && !leitorCheques_)
        aplicaDadosPagador(key);
    return true;
}

void ReceivingWindow::escolhePagador()
{
    if (!registry_ || !registry_->has(kPayerList))
        return;
    // The picker opens with no name filled in.
    const lumiro::ui::PickerResult picked =
        registry_->pick(kPayerList, session_, this, QString(), entities::ui::payerReceivingMode());
    // The lists wait for the payer to be confirmed.
    grids_->clear();
    condominiosListados_.clear();
    if (!picked.chosen() || picked.key.toLongLong() == 0)
        return;
    // The picked payer is only placed in the box. It is confirmed by confirmaPagador when the box
    // is left, and the focus returns there.
    pagadorBox_->setChoice(picked.key.toLongLong(), picked.name.trimmed());
    condominio_->clear();
    opcao2_->setEnabled(true);
    lumiro::ui::focusLater(pagadorBox_);
}

void ReceivingWindow::preencheCondominiosDoPagador()
{
    const QString text = opcao2_->currentText();
    const QSignalBlocker block(opcao2_);
    opcao2_->clear();
    // Condominiums are listed only while the box holds the confirmed payer; otherwise the list
    // stays empty.
    if (pagador_ && pagadorBox_->key() == pagador_->codPagador)
        run(kLocation, [&] {
            for (const estados::ActiveCondominium& c :
                 ReceivingSelection::condominiosDoPagador(session_.db(), pagador_->codPagador))
                opcao2_->addItem(c.item(), c.codigo);
        });
    opcao2_->setCurrentIndex(opcao2_->findText(text));
    opcao2_->setEditText(text);
}

void ReceivingWindow::condominioDoPagadorAceite(const QString& code)
{
    // Accounts are reloaded for this condominium, and the lists are read for payer and
    // condominium.
    run(kLocation, [&] { carregaContas(banking::Choices::contasParaMovimento(session_.db(), code)); });
    verSeleccao();
}

// ---- payment data and accounts ----

void ReceivingWindow::aplicaDadosPagador(std::int64_t codPagador)
{
    std::optional<DadosBancarios> dados;
    // A failed read leaves the payment boxes as they are.
    if (!run(kLocation, [&] { dados = ReceivingSelection::dadosBancariosPagador(session_.db(), codPagador); }))
        return;
    // ReceivingSelection::aplicaDadosPagador decides the new bank, account and form from the mode,
    // the current payment data, leitorCheques_ and the payer's data.
    const DadosPagamento depois =
        ReceivingSelection::aplicaDadosPagador(modo_, dadosPagamento(), leitorCheques_, dados);
    banco_->setText(depois.banco);
    nConta_->setText(depois.nConta);
    // The form is reapplied only when it changed, which avoids a needless account reload. The
    // document number is not touched.
    if (depois.forma != formaPag_->currentIndex())
        setForma(depois.forma);
}

void ReceivingWindow::setForma(int forma)
{
    // setCurrentIndex does not emit activated, so the form's consequences are applied explicitly.
    formaPag_->setCurrentIndex(forma);
    formaEscolhida();
}

void ReceivingWindow::formaEscolhida()
{
    const int forma = formaPag_->currentIndex();
    // With no form chosen, boxes and frame stay as they are.
    if (forma < 0)
        return;
    bool lanca = false;
    if (!run(kLocation, [&] { lanca = ReceivingSelection::formaLanca(SetupRow::read(session_.db()), forma); }))
        return;
    // The bank boxes are disabled only when the form combo itself is disabled and the form
    // generates a movement.
    const bool bankBoxes = formaPag_->isEnabled() || !lanca;
    for (QLineEdit* box : {banco_, nDocumento_, nConta_})
        box->setEnabled(bankBoxes);
    framePagamento_->setVisible(lanca);
    // For a movement-generating form, the accounts are reloaded for the current choice.
    if (lanca)
        run(kLocation, [&] { carregaContas(ReceivingSelection::contas(session_.db(), escolha())); });
}

void ReceivingWindow::carregaContas(const banking::Choices::ContasDoMovimento& contas)
{
    banking::ui::fillAccounts(contas_, contas.contas);
    // When the list names a preferred account, that index becomes current.
    if (contas.principal)
        contas_->setCurrentIndex(int(*contas.principal));
    mostraSaldo();
}

void ReceivingWindow::mostraSaldo()
{
    // An account value of 0 means none is chosen, and the balance is asked for with no account.
    const std::int64_t conta = banking::ui::accountOf(contas_);
    SaldoMostrado saldo;
    if (!run(kLocation, [&] {
            saldo = ReceivingSelection::saldo(session_.db(),
                                              conta != 0 ? std::optional<std::int64_t>(conta) : std::nullopt);
        }))
        return;
    // showBalance receives the balance text and whether it is negative.
    banking::ui::showBalance(saldo_, saldo.texto, saldo.negativo);
}

// ---- lists ----

void ReceivingWindow::verSeleccao()
{
    EscolhaRecebimento e = escolha();
    ListasRecebimento listas;
    // A failed read leaves the grids and boxes as they were.
    if (!run(kLocation, [&] { listas = lumiro::receivables::verSeleccao(session_.db(), e); }))
        return;
    // A nonzero aviso is a message id: the notices are cleared and the warning shown. The credits,
    // payment boxes and Gravar are left as they were.
    if (listas.aviso != 0) {
        grids_->clearNotices();
        condominiosListados_.clear();
        warn(listas.aviso);
        return;
    }
    condominiosListados_ = listas.condominiosListados;
    // The penalty check sees the condominiums just listed.
    e.condominiosListados = condominiosListados_;
    grids_->show(listas);
    for (QWidget* w : std::initializer_list<QWidget*>{data_, formaPag_, banco_, nConta_, nDocumento_, valorPagar_})
        w->setEnabled(true);
    setCommandEnabled(Gravar, true);
    verificarPenalizacoes(e);
}

void ReceivingWindow::verificarPenalizacoes(const EscolhaRecebimento& e)
{
    bool devidas = false;
    if (!run(kLocation, [&] {
            // There is no check unless the setup asks for automatic penalties and the penalty
            // table is not already open.
            if (!SetupRow::read(session_.db()).penRecAut())
                return;
            // While the table is open it lists them itself.
            if (registry_ && registry_->openInstance(kPenaltyTable))
                return;
            // Penalties are judged as of today for the current choice.
            devidas = haPenalizacoes(session_.db(), e, QDate::currentDate());
        }))
        return;
    if (!devidas || !registry_ || !registry_->has(kPenaltyTable))
        return;
    if (!ask(session_.text(txt::ExistemPenalizacoesAAtribuirPretende)))
        return;
    processing::PenaltyTableRequest request;
    // The table opens locked (bloqueado) to the context built here.
    request.bloqueado = true;
    processing::PenaltyContext& c = request.context;
    // The penalty origin follows the mode. The payer side is tenant only for a payer in the tenant
    // role, and owner otherwise.
    c.origem = modo_ == ModoRecebimento::PorFraccao ? processing::PenaltyOrigin::Fraccao
                                                    : processing::PenaltyOrigin::Entidade;
    if (!e.condominio.isEmpty())
        c.condominios = {e.condominio};
    c.fraccao = e.fraccao;
    if (e.pagador) {
        c.pagador = e.pagador->codPagador;
        c.lado = e.pagador->papel == PapelPagador::Inquilino ? processing::PayerSide::Inquilino
                                                              : processing::PayerSide::Proprietario;
    }
    // The table enables the window again when it closes.
    setEnabled(false);
    // If the table does not open, the window is enabled again at once rather than left disabled.
    if (!registry_->openModeless(kPenaltyTable, {&session_, this, QString(), request, std::nullopt}))
        setEnabled(true);
}

void ReceivingWindow::mostrarIrregularidades()
{
    QString text;
    if (!run(kLocation, [&] {
            const SetupRow setup = SetupRow::read(session_.db());
            const AlertasIrregularidades alertas{setup.alertaContencioso(), setup.alertaActas(), setup.alertaSeguro()};
            // With every alert off in the setup, no text is built and nothing is shown.
            if (!alertas.contencioso && !alertas.actas && !alertas.seguro)
                return;
            text = textoIrregularidades(fraccoesExaminadas(session_.db(), escolha()), alertas, QDate::currentDate(),
                                        session_.languageOffset);
        }))
        return;
    // The window opens only when there is text and the irregularities window is registered.
    if (text.trimmed().isEmpty() || !registry_ || !registry_->has(kIrregularities))
        return;
    if (auto* w = qobject_cast<IrregularitiesWindow*>(
            registry_->openModeless(kIrregularities, {&session_, this, QString(), {}, std::nullopt})))
        w->setText(text);
}

void ReceivingWindow::mostrarContencioso()
{
    // VerAvisos first re-reads the lists and irregularities in both modes.
    verSeleccao();
    mostrarIrregularidades();
    // The legal-dispute message exists only per fraction, and only with a confirmed fraction.
    if (modo_ != ModoRecebimento::PorFraccao || opcao2_->currentText().trimmed().isEmpty())
        return;
    const EscolhaRecebimento e = escolha();
    if (e.fraccao.isEmpty())
        return;
    QString message;
    if (!run(kLocation, [&] {
            EscolhaRecebimento fraccao = e;
            // The payer is dropped so the whole fraction is examined; only the entry for the
            // chosen fraction gives the message.
            fraccao.pagador.reset();
            for (const FraccaoExaminada& f : fraccoesExaminadas(session_.db(), fraccao))
                if (f.fraccao == e.fraccao)
                    message = mensagemContencioso(f, session_.languageOffset);
        }))
        return;
    // Its lines end in a carriage return.
    message.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!message.isEmpty())
        tell(message, MessageKind::Information);
}

void ReceivingWindow::totaisMudaram(const Totais& totais)
{
    totais_ = totais;
    // The total is the sum of the marks, as worked out by Totais::total().
    total_->setText(textoTotal(totais.total()));
    // Unless manterValorPago_ is set, the amount paid follows the total on every change of the
    // marks.
    if (!manterValorPago_)
        valorPagar_->setText(total_->text());
}

bool ReceivingWindow::valorPagoLido()
{
    bool permite = false;
    // If the setup cannot be read, the amount paid is accepted unread.
    if (!run(kLocation, [&] { permite = SetupRow::read(session_.db()).permiteRecibosNegativos(); }))
        return true;
    // Per payer with no condominium chosen, leValorPago is told so, since credits then cannot be
    // created.
    const bool semCondominio = modo_ == ModoRecebimento::PorCondomino && condominio_->code().isEmpty();
    const Reading<Money> r = leValorPago(valorPagar_->text(), totais_.total(), semCondominio, permite);
    if (r)
        return true;
    warn(r.refusal());
    // A surplus per payer without a condominium goes back to the total.
    valorPagar_->setText(r.refusal() == txt::NaoPodeCriarCreditosSemSeleccionar ? textoTotal(totais_.total())
                                                                                : QString());
    return false;
}

bool ReceivingWindow::dataLida(MaskedBox* box)
{
    // The date must both read and be a valid calendar date. The same check serves the payment and
    // movement dates.
    const Reading<QDate> r = dates::readBox(box->maskedText());
    if (r && r.value().isValid())
        return true;
    warn(txt::PorFavorInsiraUmaDataValida_11757);
    return false;
}

void ReceivingWindow::limpar()
{
    manterValorPago_ = false;
    // The grids, listed condominiums and kept totals are reset first.
    grids_->clear();
    condominiosListados_.clear();
    totais_ = {};
    // The payment date becomes today, and through textChanged so does the movement date.
    data_->setMaskedText(dates::format(QDate::currentDate()));
    formaPag_->setCurrentIndex(-1);
    for (QLineEdit* box : {banco_, nConta_, nDocumento_, mensagem_, valorPagar_, total_})
        box->clear();
    // The boxes' lists stay.
    if (modo_ == ModoRecebimento::PorFraccao) {
        // Per fraction, the remembered condominium is also cleared, so accepting any condominium
        // afterwards counts as a change.
        condominio_->clear();
        condominioEscolhido_.clear();
        fraccao_.reset();
        opcao2_->setCurrentIndex(-1);
        opcao2_->setEditText(QString());
        entidade_->setCurrentIndex(-1);
        entidade_->setEnabled(false);
    } else {
        pagadorBox_->setChoice(0, QString());
        pagador_.reset();
        condominio_->clear();
    }
    // The second choice box stays disabled until the first is confirmed (condominioAceite or
    // confirmaPagador).
    opcao2_->setEnabled(false);
    // Cheque is set through setForma, so the frame and bank boxes follow the cheque form.
    setForma(banking::forma::Cheque);
    imprimir_->setChecked(true);
    lblMensagem_->setVisible(true);
    mensagem_->setVisible(true);
    setCommandEnabled(VerAvisos, true);
    // Gravar stays off until verSeleccao lists something.
    setCommandEnabled(Gravar, false);
    leitorCheques_ = false;
}

} // namespace lumiro::receivables::ui
