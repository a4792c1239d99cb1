/*
 * A record window for one condominium's credits, showing, adding, altering or deleting a single
 * credit through CreditRecord. RecordFrame drives the modes. The constructor builds the boxes,
 * ties them to CreditoForm fields through boxes() and bind, wires the signals and finally calls
 * start to load the credit. Choosing a fraction rebuilds the payer list, choosing a payer may fill
 * in the payment form and bank, and the payment form decides whether the account and balance are
 * shown, defaulting a new credit to the principal account. The print command hands the credit to
 * the ImpDoc window through the registry.
 */
#include "CreditRecordWindow.h"

#include "core/Formats.h"
#include "receivables/DocumentPrinting.h"
#include "banking/ui/BankBoxes.h"
#include "receivables/ReceivingSelection.h"
#include "receivables/ui/DocumentBoxes.h"

#include "banking/FormaPagamento.h"
#include "core/TextCompare.h"
#include "core/ErrorReport.h"
#include "core/TextIds.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/InputFilters.h"
#include "core/ui/Leaving.h"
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
// The location passed to run, and used for opening and browsing, under which errors are reported.
const QString kLocation = QStringLiteral("303");
} // namespace FILE_LOCAL
} // namespace

using lumiro::ui::named;

// One caption per mode, an extra "Imprimir" command, and the locations for open and browse and for
// save, remove and cancel.
CreditRecordWindow::CreditRecordWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode,
                                       QString condominio, std::int64_t codCredito, QWidget* parent)
    : RecordFrame(session, mode,
                  {.objectName = QStringLiteral("frmCredito"),
                   .modeCaptions = {txt::Credito, txt::AlterarCredito, txt::EliminarCredito, txt::ConsultarCredito},
                   .extraCommands = {session.text(txt::Imprimir)},
                   .extraCommandNames = {QStringLiteral("Imprimir")},
                   .browsing = false,
                   .missingText = txt::RegistoInexistente,
                   .deletionEnding = txt::NaoPodeSerEliminado,
                   .openLocation = FILE_LOCAL::kLocation,
                   .browseLocation = FILE_LOCAL::kLocation,
                   .saveLocation = QStringLiteral("1000"),
                   .removeLocation = QStringLiteral("1000"),
                   .cancelLocation = QStringLiteral("1000")},
                  CreditRecord(session, condominio), parent)
    , registry_(registry)
{
    using namespace lumiro::ui;
    const auto t = [&session](int id) { return session.text(id); };
    condominio_ = shownBox(this, QStringLiteral("txtCondominio"));
    nCredito_ = shownBox(this, QStringLiteral("txtNCredito"));
    // An editable combo that inserts nothing, so a typed text stays text until fraccaoLida
    // resolves it through record().fraccao.
    fraccao_ = named(new QComboBox(this), QStringLiteral("cmbFraccao"));
    fraccao_->setEditable(true);
    fraccao_->setInsertPolicy(QComboBox::NoInsert);
    // Items hold only the "code - name" text with no data; if the load fails, run reports the
    // error and the list keeps what was added.
    run(FILE_LOCAL::kLocation, [&] {
        for (const FraccaoEscolha& f : ReceivingSelection::fraccoes(session.db(), condominio))
            fraccao_->addItem(f.item());
    });
    // NamedCombo keeps a payer key alongside the shown name.
    pagador_ = named(new NamedCombo(this), QStringLiteral("cmbPagador"));
    data_ = named(new MaskedBox(formats::kDateMask, this), QStringLiteral("mkbData"));
    valor_ = amountBox(this, QStringLiteral("txtValor"), CreditRecord::kValor, session.languageOffset);
    forma_ = named(new QComboBox(this), QStringLiteral("cmbFormaPag"));
    for (const banking::FormaPagamento& f : banking::formasPagamento())
        forma_->addItem(t(f.textId));
    banco_ = textBox(this, QStringLiteral("txtBanco"), 40);
    nConta_ = textBox(this, QStringLiteral("txtNConta"), 0);
    nDocumento_ = textBox(this, QStringLiteral("txtNDocumento"), 0);
    descricao_ = textBox(this, QStringLiteral("txtDescricao"), 0);
    filtraTexto(descricao_);
    contaLabel_ = named(new QLabel(t(txt::ContaBancaria), this), QStringLiteral("LbContaBancaria"));
    conta_ = named(new QComboBox(this), QStringLiteral("cmbBanco"));
    saldoLabel_ = named(new QLabel(t(txt::Saldo), this), QStringLiteral("LbSaldoContaBancaria"));
    saldo_ = shownBox(this, QStringLiteral("TxSaldoContaBancaria"));
    // The balance is right-aligned.
    saldo_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    criado_ = named(new QLabel(this), QStringLiteral("Barra0"));
    alterado_ = named(new QLabel(this), QStringLiteral("Barra1"));

    auto* fields = new QGridLayout;
    int row = 0;
    const auto add = [&](int label, QWidget* box) {
        fields->addWidget(new QLabel(t(label), this), row, 0);
        fields->addWidget(box, row++, 1);
    };
    add(txt::Condominio, condominio_);
    add(txt::NCredito, nCredito_);
    add(txt::Fraccao, fraccao_);
    add(txt::Condomino, pagador_);
    add(txt::Data, data_);
    add(txt::Valor, valor_);
    add(txt::FormaPag, forma_);
    add(txt::Banco, banco_);
    add(txt::NDeConta, nConta_);
    add(txt::NDoc, nDocumento_);
    add(txt::Descricao_10696, descricao_);
    fields->addWidget(contaLabel_, row, 0);
    fields->addWidget(conta_, row++, 1);
    fields->addWidget(saldoLabel_, row, 0);
    fields->addWidget(saldo_, row++, 1);
    auto* barra = new QHBoxLayout;
    barra->addWidget(criado_, 1);
    barra->addWidget(alterado_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commandRow());
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(barra);
    resize(560, 520);

    // With no reader, this entry only writes the read-only header boxes; a credit number of 0
    // shows blank.
    boxes().add({}, [this](const CreditoForm& f) {
        condominio_->setText(f.condominioTexto);
        nCredito_->setText(f.nCredito ? QString::number(f.nCredito) : QString());
        // The bar's first panel shows the last change, else the creation.
        criado_->setText(f.alterado.isEmpty() ? f.criado : f.alterado);
        // For example, a credit never altered shows its creation in the first panel and leaves the
        // second empty; once altered, the first shows the change and the second the creation.
        alterado_->setText(f.alterado.isEmpty() ? QString() : f.criado);
    });
    bind(CreditoField::Fraccao, boxes().comboText(fraccao_, &CreditoForm::fraccao));
    // The payer list is the fraction's owner and tenant.
    boxes().add({}, [this](const CreditoForm& f) {
        NamedCombo::Rows rows;
        run(FILE_LOCAL::kLocation, [&] {
            for (const banking::KeyedChoice& c : record().pagadoresDaFraccao(f.fraccao))
                rows.emplace_back(c.key, c.text);
        });
        pagador_->clear();
        pagador_->setRows(rows);
    });
    bind(CreditoField::Pagador, boxes().keyed(pagador_, &CreditoForm::codPagador, &CreditoForm::pagador));
    bind(CreditoField::Data, boxes().masked(data_, &CreditoForm::data));
    bind(CreditoField::Valor, boxes().text(valor_, &CreditoForm::valor));
    bind(CreditoField::Forma, boxes().choice(forma_, &CreditoForm::forma));
    boxes().text(banco_, &CreditoForm::banco);
    boxes().text(nConta_, &CreditoForm::nConta);
    boxes().text(nDocumento_, &CreditoForm::nDocumento);
    boxes().text(descricao_, &CreditoForm::descricao);
    // The reader takes the chosen account's key. The writer refills the list with signals blocked,
    // so contaEscolhida does not run while half filled, then selects the stored account and shows
    // an error when record().contas marks the credit's account as alheia.
    boxes().add(
        [this](CreditoForm& f) { f.codConta = banking::ui::accountOf(conta_); },
        [this](const CreditoForm& f) {
            ContasDocumento contas;
            run(FILE_LOCAL::kLocation, [&] { contas = record().contas(f); });
            const QSignalBlocker quiet(conta_);
            banking::ui::fillAccounts(conta_, contas.contas);
            // findData gives -1 when the stored account is not offered, leaving no account chosen.
            conta_->setCurrentIndex(conta_->findData(QVariant::fromValue<qlonglong>(f.codConta)));
            if (contas.alheia)
                lumiro::ui::mostraMensagem(this, session_, txt::AtencaoEsteCreditoFoiLancadoNuma, MessageKind::Error);
        });
    bind(CreditoField::Conta, conta_);
    setHomeField(CreditoField::Fraccao);

    // Every change of form, by the user or by code, runs formaEscolhida.
    connect(forma_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { formaEscolhida(); });
    // Backspace or "." takes the payment form away (and with it the account).
    clearsChoiceOnKeys(forma_, {Qt::Key_Backspace, Qt::Key_Period});
    connect(conta_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { contaEscolhida(); });
    // activated fires only on the user's own pick, so the setChoice calls in fraccaoLida and below
    // do not run pagadorEscolhido through this signal.
    connect(pagador_, qOverload<int>(&QComboBox::activated), this, [this] { pagadorEscolhido(); });
    // Leaving the fraction is blocked while fraccaoLida returns a refusal.
    lumiro::ui::onLeave(fraccao_, [this] { return !refuse(fraccaoLida()); });
    // A name typed is one of the fraction's payers, chosen by its key.
    lumiro::ui::onLeave(pagador_, [this] {
        const QString name = pagador_->name();
        // A blank name, or one already tied to a key, passes unchanged.
        if (name.isEmpty() || pagador_->key() > 0)
            return true;
        for (int i = 0; i < pagador_->count(); ++i)
            if (text::equals(pagador_->itemText(i).trimmed(), name)) {
                // The first item whose trimmed text equals the name is chosen; pagadorEscolhido is
                // called directly because setChoice does not emit activated.
                pagador_->setChoice(pagador_->itemData(i).toLongLong(), pagador_->itemText(i));
                pagadorEscolhido();
                return true;
            }
        // A name that matches no payer of the fraction warns and keeps the focus.
        warn(txt::RegistoInexistente);
        pagador_->setFocus();
        return false;
    });
    // When the cheque reader fills bank, account and document, the callback sets the form to
    // cheque, which runs formaEscolhida through currentIndexChanged.
    leChequeNasCaixas(this, session_, banco_, nConta_, nDocumento_, FILE_LOCAL::kLocation,
                      [this] { forma_->setCurrentIndex(banking::forma::Cheque); });
    connect(imprimirCommand(), &QAction::triggered, this, &CreditRecordWindow::imprimir);

    // Loads the credit whose code is codCredito.
    start({QString::number(codCredito)}, QString::number(codCredito));
}

records::Refusal CreditRecordWindow::fraccaoLida()
{
    // A blank fraction and a failed lookup, which run has already reported, both give no refusal.
    const QString text = fraccao_->currentText().trimmed();
    if (text.isEmpty())
        return {};
    std::optional<QString> item;
    if (!run(FILE_LOCAL::kLocation, [&] { item = record().fraccao(text); }))
        return {};
    if (!item)
        return {txt::PorFavorEscolhaUmaFraccaoExistente, CreditoField::Fraccao};
    // The typed text is replaced by the list's "code - name" entry.
    fraccao_->setEditText(*item);
    // The fraction's owner and tenant, the payer typed kept.
    const std::int64_t key = pagador_->key();
    const QString name = pagador_->currentText();
    lumiro::ui::NamedCombo::Rows rows;
    run(FILE_LOCAL::kLocation, [&] {
        for (const banking::KeyedChoice& c : record().pagadoresDaFraccao(*item))
            rows.emplace_back(c.key, c.text);
    });
    pagador_->clear();
    pagador_->setRows(rows);
    pagador_->setChoice(key, name);
    return {};
}

void CreditRecordWindow::pagadorEscolhido()
{
    // The payer's usual form and bank, while no form is chosen.
    if (forma_->currentIndex() >= 0 || pagador_->key() <= 0)
        return;
    std::optional<DadosBancarios> dados;
    run(FILE_LOCAL::kLocation, [&] { dados = ReceivingSelection::dadosBancariosPagador(session_.db(), pagador_->key()); });
    if (!dados)
        return;
    // Only the form and bank are taken; the account number box is left as it was.
    forma_->setCurrentIndex(dados->forma);
    banco_->setText(dados->banco);
}

void CreditRecordWindow::showing(const CreditoForm&)
{
    // A credit without fraction or payer is given them when altered.
    fraccaoLivre_ = mode() == records::Mode::Insert || shown().fraccao.trimmed().isEmpty() || shown().codPagador <= 0;
    // Refreshes the account boxes, balance and enabling for the record just shown.
    formaEscolhida();
}

void CreditRecordWindow::formaEscolhida()
{
    bool lanca = false;
    // A form of -1 (none) is also asked about; the account and balance are shown only when the
    // form posts its movement.
    run(FILE_LOCAL::kLocation, [&] { lanca = record().formaLanca(forma_->currentIndex()); });
    for (QWidget* w : std::initializer_list<QWidget*>{contaLabel_, conta_, saldoLabel_, saldo_})
        w->setVisible(lanca);
    // A new credit posts to the condominium's principal account unless
    // another is chosen.
    if (lanca && conta_->currentIndex() < 0 && mode() == records::Mode::Insert)
        run(FILE_LOCAL::kLocation, [&] {
            const std::int64_t principal = record().contaPrincipal();
            conta_->setCurrentIndex(conta_->findData(QVariant::fromValue<qlonglong>(principal)));
        });
    // The balance and enabling follow whatever account and form are now set.
    contaEscolhida();
    updateEnabling();
}

void CreditRecordWindow::contaEscolhida()
{
    Money saldo;
    // With no account chosen the balance shown is a default-constructed Money.
    if (conta_->currentIndex() >= 0)
        run(FILE_LOCAL::kLocation, [&] { saldo = record().saldo(conta_->currentData().toLongLong()); });
    mostraSaldo(saldo_, saldo);
}

void CreditRecordWindow::applyEnabling()
{
    RecordWindow::applyEnabling();
    const bool forma = forma_->currentIndex() >= 0;
    // Bank, account and document need a chosen form as well as an editable record.
    for (QLineEdit* box : {banco_, nConta_, nDocumento_})
        box->setEnabled(editable() && forma);
    descricao_->setEnabled(editable());
    for (QLineEdit* box : {condominio_, nCredito_})
        box->setEnabled(false);
    // fraccaoLivre_ is set in showing, so the fraction's lock follows the record shown.
    fraccao_->setEnabled(editable() && fraccaoLivre_);
    // The amount cannot change once shown().usado is set.
    valor_->setEnabled(editable() && !shown().usado);
    // Printing needs a stored credit, shown in the alter or consult mode.
    if (QAction* print = imprimirCommand())
        print->setEnabled((mode() == records::Mode::Alter || mode() == records::Mode::Consult)
                          && !shown().codCredito.isEmpty());
}

records::Refusal CreditRecordWindow::checkRemove()
{
    return record().checkRemove(shown());
}

records::Result CreditRecordWindow::removeRecord()
{
    const records::Result result = RecordFrame::removeRecord();
    // After a completed removal, a failed ultimaEliminacaoConfere check shows a message built with
    // the installation's support address; the removal result is returned unchanged.
    if (result.isDone() && !record().ultimaEliminacaoConfere())
        lumiro::ui::mostraMensagem(this, anomalyMessage(session_.languageOffset, session_.install.supportEmail),
                                   MessageKind::Information, session_.languageOffset);
    return result;
}

void CreditRecordWindow::imprimir()
{
    const QString key = shown().codCredito;
    // Does nothing without a stored key, a registry, or an ImpDoc window registered in it.
    if (key.isEmpty() || !registry_ || !registry_->has(windows::ImpDoc::name()))
        return;
    windows::ImpDoc args;
    args.tipo = 3;
    // Only this one credit is printed, for the condominium shown.
    args.chaves = {key.toLongLong()};
    args.condominio = shown().condominio;
    registry_->openModal(windows::ImpDoc::name(), {&session_, this, QString(), args, std::nullopt});
}

} // namespace lumiro::receivables::ui
