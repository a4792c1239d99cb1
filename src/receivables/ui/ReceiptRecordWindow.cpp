/*
 * Shows one stored receipt in a RecordFrame. The constructor lays out the head, payment panel and
 * two grids, then registers box pairs with boxes(): a read side fills the ReciboForm and a show
 * side paints it. start() loads the receipt by its key. showing() fills the notice and credit
 * grids for that receipt and then re-runs the payment-form and account handlers, so the account
 * rows and balance match it. Database reads go through run() under a single error location. A
 * deletion goes through the frame first; it is reported afterwards, with an added note when the
 * record's last-deletion counter does not match.
 */
#include "ReceiptRecordWindow.h"

#include "core/Formats.h"
#include "receivables/DocumentPrinting.h"
#include "banking/ui/BankBoxes.h"
#include "receivables/ui/DocumentBoxes.h"

#include "banking/FormaPagamento.h"
#include "core/Dates.h"
#include "core/ErrorReport.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/DataGrid.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/WindowRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace lumiro::receivables::ui {

namespace {
namespace FILE_LOCAL {
const QString kLocation = QStringLiteral("303");
constexpr int kImprimir = 3;

// The value is rounded half away from zero to two places before formatting, so 12.345 shows as
// 12.35. An absent value gives an empty box rather than a zero.
QString valorTexto(const std::optional<Money>& valor)
{
    return valor ? valor->roundHalfAway(2).format(2, false) : QString();
}
} // namespace FILE_LOCAL
} // namespace

using lumiro::ui::named;

// The window holds one receipt, so browsing is off. One location string serves both opening and
// browsing, while save, remove and cancel errors each get their own.
ReceiptRecordWindow::ReceiptRecordWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode,
                                         std::int64_t codRecibo, QWidget* parent)
    : RecordFrame(session, mode,
                  {.objectName = QStringLiteral("FrmRecibo"),
                   .modeCaptions = {0, txt::AlterarRecibo, txt::EliminarRecibo, txt::ConsultarRecibo},
                   .extraCommands = {session.text(txt::Imprimir)},
                   .extraCommandNames = {QStringLiteral("Imprimir")},
                   .browsing = false,
                   .missingText = txt::RegistoInexistente,
                   .savedText = txt::DadosGravados,
                   .openLocation = FILE_LOCAL::kLocation,
                   .browseLocation = FILE_LOCAL::kLocation,
                   .saveLocation = QStringLiteral("ERR0920"),
                   .removeLocation = QStringLiteral("ERR0921"),
                   .cancelLocation = QStringLiteral("ERR0922")},
                  ReceiptRecord(session), parent)
    , registry_(registry)
{
    using namespace lumiro::ui;
    const auto t = [&session](int id) { return session.text(id); };
    condominio_ = shownBox(this, QStringLiteral("txtCondominio"));
    nRecibo_ = shownBox(this, QStringLiteral("txtNRecibo"));
    pagadorTexto_ = shownBox(this, QStringLiteral("txtpagador"));
    // The combo starts hidden. The payer pair below shows it in place of pagadorTexto_ only for a
    // receipt without a payer.
    pagador_ = named(new NamedCombo(this), QStringLiteral("cmbPagador"));
    pagador_->setEditable(false);
    pagador_->hide();
    data_ = named(new MaskedBox(formats::kDateMask, this), QStringLiteral("txtDtEmissao"));
    valor_ = shownBox(this, QStringLiteral("txtValor"));
    valor_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* pagamento = named(new QGroupBox(t(txt::Pagamento), this), QStringLiteral("Frames2"));
    forma_ = named(new QComboBox(pagamento), QStringLiteral("cmbFormaPag"));
    for (const banking::FormaPagamento& f : banking::formasPagamento())
        forma_->addItem(t(f.textId));
    banco_ = textBox(pagamento, QStringLiteral("txtBanco"), 40);
    nConta_ = textBox(pagamento, QStringLiteral("txtNConta"), 0);
    nConta_->setToolTip(t(txt::NDeContaBancaria));
    nDocumento_ = textBox(pagamento, QStringLiteral("txtNDocumento"), 0);
    contaLabel_ = named(new QLabel(t(txt::ContaBancaria), pagamento), QStringLiteral("LbContaBancaria"));
    conta_ = named(new QComboBox(pagamento), QStringLiteral("cmbBanco"));
    saldoLabel_ = named(new QLabel(t(txt::Saldo), pagamento), QStringLiteral("LbSaldoContaBancaria"));
    saldo_ = shownBox(pagamento, QStringLiteral("TxSaldoContaBancaria"));
    saldo_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* pl = new QGridLayout(pagamento);
    pl->addWidget(new QLabel(t(txt::FormaPagamento), pagamento), 0, 0);
    pl->addWidget(forma_, 0, 1);
    pl->addWidget(new QLabel(t(txt::Banco), pagamento), 1, 0);
    pl->addWidget(banco_, 1, 1);
    pl->addWidget(new QLabel(t(txt::NDeConta), pagamento), 2, 0);
    pl->addWidget(nConta_, 2, 1);
    pl->addWidget(new QLabel(t(txt::NDocumento), pagamento), 3, 0);
    pl->addWidget(nDocumento_, 3, 1);
    pl->addWidget(contaLabel_, 4, 0);
    pl->addWidget(conta_, 4, 1);
    pl->addWidget(saldoLabel_, 5, 0);
    pl->addWidget(saldo_, 5, 1);

    auto* head = new QGridLayout;
    head->addWidget(new QLabel(t(txt::Condominio), this), 0, 0);
    head->addWidget(condominio_, 0, 1, 1, 3);
    head->addWidget(new QLabel(t(txt::NRecibo), this), 1, 0);
    head->addWidget(nRecibo_, 1, 1);
    head->addWidget(new QLabel(t(txt::Condomino), this), 2, 0);
    head->addWidget(pagadorTexto_, 2, 1, 1, 3);
    head->addWidget(pagador_, 3, 1, 1, 3);
    head->addWidget(new QLabel(t(txt::DataDeEmissao), this), 4, 0);
    head->addWidget(data_, 4, 1);
    head->addWidget(new QLabel(t(txt::Valor), this), 4, 2);
    head->addWidget(valor_, 4, 3);

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    auto* avisosBox = named(new QGroupBox(t(txt::Avisos), this), QStringLiteral("Frames0"));
    // The first column has zero width and holds the notice key that showing() puts there. The
    // other widths come from integer division, for example 700/15 = 46 and 3000/15 = 200.
    avisos_ = named(new DataGrid({{QString(), 0},
                                  {t(txt::Fraccao), 700 / 15, left},
                                  {QString(), 3000 / 15, left},
                                  {t(txt::NDoc), 750 / 15},
                                  {t(txt::Processamento), 2900 / 15, left},
                                  {t(txt::DtEmissao), 80, Qt::AlignCenter},
                                  {t(txt::DtVenc), 80, Qt::AlignCenter},
                                  {t(txt::Liquidado), 80, right}},
                                 avisosBox),
                    QStringLiteral("Quadro"));
    headerBand(avisos_);
    (new QVBoxLayout(avisosBox))->addWidget(avisos_);
    auto* creditosBox = named(new QGroupBox(t(txt::Creditos_11497), this), QStringLiteral("Frames1"));
    // This grid has the same shape as the notices grid: a zero-width column for the credit key,
    // then the document number and the credited amount.
    creditos_ = named(
        new DataGrid({{QString(), 0}, {t(txt::NDoc), 80}, {t(txt::Creditado), 80, right}}, creditosBox),
        QStringLiteral("Quadro2"));
    headerBand(creditos_);
    (new QVBoxLayout(creditosBox))->addWidget(creditos_);
    barra_ = named(new QLabel(this), QStringLiteral("Barra"));

    auto* top = new QHBoxLayout;
    top->addLayout(head, 1);
    top->addWidget(pagamento, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commandRow());
    layout->addLayout(top);
    layout->addWidget(avisosBox, 2);
    layout->addWidget(creditosBox, 1);
    layout->addWidget(barra_);
    resize(860, 560);

    // This pair has no read side, because these boxes are display only. A receipt number of 0
    // shows as blank. The value is blank while no receipt is loaded.
    boxes().add({}, [this](const ReciboForm& f) {
        condominio_->setText(f.condominioTexto);
        nRecibo_->setText(f.nRecibo ? QString::number(f.nRecibo) : QString());
        valor_->setText(f.codRecibo.isEmpty() ? QString() : FILE_LOCAL::valorTexto(f.valor));
        barra_->setText(f.auditoria);
    });
    // The payer: the stored one's name, or the list of a receipt without one.
    boxes().add(
        [this](ReciboForm& f) {
            // Only a receipt without a payer takes its payer from the combo. A stored payer keeps
            // the codPagador and name it was loaded with.
            if (f.semPagador) {
                f.codPagador = pagador_->key();
                f.pagador = pagador_->currentText();
            }
        },
        [this](const ReciboForm& f) {
            pagadorTexto_->setText(f.semPagador ? QString() : f.pagador);
            pagadorTexto_->setVisible(!f.semPagador);
            pagador_->setVisible(f.semPagador);
            if (!f.semPagador)
                return;
            NamedCombo::Rows rows;
            // The combo's rows are read again on each show, from the condominium of the receipt
            // being shown.
            run(FILE_LOCAL::kLocation, [&] {
                for (const banking::KeyedChoice& c : record().pagadores(f.condominio))
                    rows.emplace_back(c.key, c.text);
            });
            pagador_->clear();
            pagador_->setRows(rows);
            // This reselects the loaded payer. When codPagador is 0, an empty name is passed, so
            // no stale name is left in the box.
            pagador_->setChoice(f.codPagador, f.codPagador ? f.pagador : QString());
        });
    bind(ReciboField::Pagador, pagador_);
    bind(ReciboField::Data, boxes().masked(data_, &ReciboForm::data));
    bind(ReciboField::Forma, boxes().choice(forma_, &ReciboForm::forma));
    boxes().text(banco_, &ReciboForm::banco);
    boxes().text(nConta_, &ReciboForm::nConta);
    boxes().text(nDocumento_, &ReciboForm::nDocumento);
    // The account box lists the condominium's accounts, and the movement's
    // own when it is another's.
    boxes().add(
        [this](ReciboForm& f) { f.codConta = banking::ui::accountOf(conta_); },
        [this](const ReciboForm& f) {
            ContasDocumento contas;
            // Accounts are read only for a loaded receipt. Otherwise the box is filled from an
            // empty list.
            if (!f.codRecibo.isEmpty())
                run(FILE_LOCAL::kLocation, [&] { contas = record().contas(f); });
            // The blocker stops the refill and reselection from firing currentIndexChanged, so
            // contaEscolhida() does not run against a half-filled box.
            const QSignalBlocker quiet(conta_);
            banking::ui::fillAccounts(conta_, contas.contas);
            // findData gives -1 when the stored account is not among those listed, which leaves no
            // account selected.
            conta_->setCurrentIndex(conta_->findData(QVariant::fromValue<qlonglong>(f.codConta)));
            // This warning comes on every show of such a receipt, not only once.
            if (contas.alheia)
                warn(txt::AtencaoEsteReciboFoiLancadoNuma);
        });
    bind(ReciboField::Conta, conta_);
    setHomeField(ReciboField::Forma);

    // A new payment form decides again whether the account rows show. A new account refreshes the
    // balance.
    connect(forma_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { formaEscolhida(); });
    connect(conta_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { contaEscolhida(); });
    // A date typed wrong is caught as the box is left; an empty box waits for the save.
    onLeave(data_, FILE_LOCAL::kLocation, [this] {
        return dates::readBox(data_->maskedText()) ? records::Refusal()
                                                   : records::Refusal(txt::DataInvalida, ReciboField::Data);
    });
    leChequeNasCaixas(this, session_, banco_, nConta_, nDocumento_, FILE_LOCAL::kLocation,
                      [this] { forma_->setCurrentIndex(banking::forma::Cheque); });
    connect(imprimirCommand(), &QAction::triggered, this, &ReceiptRecordWindow::imprimir);

    // Both the key list and the title are the receipt key's decimal text; 1042 becomes "1042".
    // start() comes last, so every pair and connection exists before the first show.
    start({QString::number(codRecibo)}, QString::number(codRecibo));
}

void ReceiptRecordWindow::showing(const ReciboForm& form)
{
    std::vector<QStringList> avisos;
    std::vector<QStringList> creditos;
    // Only a loaded receipt is queried. With no receipt, both grids are emptied.
    if (!form.codRecibo.isEmpty())
        run(FILE_LOCAL::kLocation, [&] {
            // Each notice row fills the eight grid columns in order: key, fraction code and name,
            // number, processing, issue date, due date and amount settled.
            for (const LinhaAvisoRecibo& l : record().linhasAvisos(form.codRecibo.toLongLong()))
                avisos.push_back({QString::number(l.codAviso), l.codFraccao, l.nomeFraccao, l.nAviso, l.processamento,
                                  dates::format(l.dtEmissao), dates::format(l.dtVencimento),
                                  FILE_LOCAL::valorTexto(l.valor)});
            for (const LinhaCreditoRecibo& l : record().linhasCreditos(form.codRecibo.toLongLong()))
                creditos.push_back({QString::number(l.codCredito), l.nCredito, FILE_LOCAL::valorTexto(l.valor)});
        });
    avisos_->setRows(std::move(avisos));
    creditos_->setRows(std::move(creditos));
    // QComboBox only signals a change of index. These direct calls make the account visibility and
    // balance follow the receipt just shown even when no signal fired.
    formaEscolhida();
    contaEscolhida();
}

void ReceiptRecordWindow::formaEscolhida()
{
    bool lanca = false;
    // The record decides from the form's index whether this payment form posts to a bank account.
    // With no form chosen, the index passed is -1.
    run(FILE_LOCAL::kLocation, [&] { lanca = record().formaLanca(forma_->currentIndex()); });
    // The account label, account combo, balance label and balance box appear and disappear
    // together.
    for (QWidget* w : std::initializer_list<QWidget*>{contaLabel_, conta_, saldoLabel_, saldo_})
        w->setVisible(lanca);
    // The enabling is refreshed because the bank boxes depend on a payment form being chosen.
    updateEnabling();
}

void ReceiptRecordWindow::contaEscolhida()
{
    Money saldo;
    // A balance is read only for a chosen, non-blank account. Otherwise a default-constructed
    // Money goes to mostraSaldo.
    if (conta_->currentIndex() >= 0 && !conta_->currentText().trimmed().isEmpty())
        run(FILE_LOCAL::kLocation, [&] { saldo = record().saldo(conta_->currentData().toLongLong()); });
    mostraSaldo(saldo_, saldo);
}

void ReceiptRecordWindow::applyEnabling()
{
    // The base enabling runs first, and the rules below override it for these boxes.
    RecordWindow::applyEnabling();
    const bool forma = forma_->currentIndex() >= 0;
    // The bank, account number and document boxes open only in an editable mode with a payment
    // form chosen.
    for (QLineEdit* box : {banco_, nConta_, nDocumento_})
        box->setEnabled(editable() && forma);
    // The condominium and receipt number stay disabled in every mode.
    for (QLineEdit* box : {condominio_, nRecibo_})
        box->setEnabled(false);
    if (QAction* print = imprimirCommand())
        print->setEnabled(mode() != records::Mode::Delete && !shown().codRecibo.isEmpty());
}

records::Refusal ReceiptRecordWindow::checkRemove()
{
    return record().checkRemove(shown());
}

records::Result ReceiptRecordWindow::removeRecord()
{
    // Only a completed removal sets eliminado_ and reports. A refused or failed removal returns
    // its result untouched.
    const records::Result result = RecordFrame::removeRecord();
    if (!result.isDone())
        return result;
    eliminado_ = true;
    QString message = session_.text(txt::ReciboEliminado);
    // When the last deletion's counter check fails, the anomaly text with the installation's
    // support address is appended to the message.
    if (!record().ultimaEliminacao().contadorConfere)
        message += QLatin1Char('\n') + anomalyMessage(session_.languageOffset, session_.install.supportEmail);
    lumiro::ui::mostraMensagem(this, message, MessageKind::Information, session_.languageOffset);
    return result;
}

void ReceiptRecordWindow::imprimir()
{
    const QString key = shown().codRecibo;
    // Without a key, a registry or a registered print dialog, printing does nothing and shows no
    // message.
    if (key.isEmpty() || !registry_ || !registry_->has(windows::ImpDoc::name()))
        return;
    windows::ImpDoc args;
    args.tipo = 2;
    // A single key is passed, so only this receipt prints, together with its condominium.
    args.chaves = {key.toLongLong()};
    args.condominio = shown().condominio;
    // The dialog is opened modally, so this returns after it closes.
    registry_->openModal(windows::ImpDoc::name(), {&session_, this, QString(), args, std::nullopt});
}

} // namespace lumiro::receivables::ui
