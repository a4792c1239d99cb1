/*
 * Shows a proposed credit note filled from the request and lets the user pick the fraction and
 * change the date, amount, payment form, bank, account, document and description. "Gravar" and
 * "Imprimir" both run grava, which checks the boxes in a fixed order and then asks
 * ReceiptSave::verificaDataCredito about the date. Only after every check passes does it copy the
 * proposal with the edits into nota_ and accept. fraccaoEscolhida resolves the typed fraction
 * against the combo's items, fraccaoValida uses it when focus leaves the combo, and reject asks
 * before closing while no note has been confirmed.
 */
#include "CreditNoteDialog.h"

#include "receivables/Allocation.h"

#include "banking/FormaPagamento.h"
#include "core/Dates.h"
#include "core/Formats.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/InputFilters.h"
#include "core/ui/Leaving.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::receivables::ui {

namespace {

// The location under which runAction reports a failure of the date check.
const QString kCreditLocation = QStringLiteral("Recebimentos");

QLineEdit* creditBox(QWidget* parent, const QString& name, const QString& text = QString())
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

CreditNoteDialog::CreditNoteDialog(Session& session, Request request, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , request_(std::move(request))
{
    setObjectName(QStringLiteral("FrmDescCredito"));
    setWindowTitle(session.text(txt::LancamentoDeCredito));
    // The proposal supplies the starting value of each editable box.
    const NotaCredito& p = request_.proposta;
    auto t = [&session](int id) { return session.text(id); };

    auto* condominio = creditBox(this, QStringLiteral("txtCondominio"), request_.condominioItem);
    condominio->setReadOnly(true);
    auto* nCredito = creditBox(this, QStringLiteral("txtNCredito"));
    nCredito->setReadOnly(true);
    fraccao_ = new QComboBox(this);
    fraccao_->setObjectName(QStringLiteral("cmbFraccao"));
    fraccao_->setEditable(true);
    fraccao_->setInsertPolicy(QComboBox::NoInsert);
    auto* lblFraccao = new QLabel(t(txt::Fraccao), this);
    lblFraccao->setObjectName(QStringLiteral("lblFraccao"));
    // Per fraction there is a single, disabled entry, so the receipt's fraction cannot change; its
    // data is the stored, right-justified code.
    if (request_.fraccao) {
        fraccao_->addItem(request_.fraccao->item(), request_.fraccao->codigo);
        fraccao_->setCurrentIndex(0);
        fraccao_->setEnabled(false);
        lblFraccao->setEnabled(false);
    } else {
        // Per payer each of the payer's fractions is offered, with the stored code as item data so
        // fraccaoEscolhida can return it.
        for (const FraccaoEscolha& f : request_.fraccoesDoPagador)
            fraccao_->addItem(f.item(), f.codigo);
        // Starts blank so the user must pick; grava refuses a blank fraction.
        fraccao_->setCurrentIndex(-1);
        fraccao_->setEditText(QString());
    }
    auto* pagador = creditBox(this, QStringLiteral("cmbPagador"), request_.pagador);
    pagador->setReadOnly(true);
    data_ = new lumiro::ui::MaskedBox(formats::kDateMask, this);
    data_->setObjectName(QStringLiteral("mkbData"));
    data_->setMaskedText(formats::dataMascara(p.data));
    valor_ = creditBox(this, QStringLiteral("txtValor"), formats::duasDecimais(p.valor, true));
    lumiro::ui::dotTypesComma(valor_);
    forma_ = new QComboBox(this);
    forma_->setObjectName(QStringLiteral("cmbFormaPag"));
    for (const banking::FormaPagamento& f : banking::formasPagamento())
        forma_->addItem(t(f.textId));
    // A proposal form of -1 leaves no form chosen, which grava refuses.
    forma_->setCurrentIndex(p.forma);
    banco_ = creditBox(this, QStringLiteral("txtBanco"), p.banco);
    nConta_ = creditBox(this, QStringLiteral("txtNConta"), p.nConta);
    nDocumento_ = creditBox(this, QStringLiteral("txtNDocumento"), p.nDocumento);
    descricao_ = creditBox(this, QStringLiteral("txtDescricao"));
    lumiro::ui::filtraTexto(descricao_);

    auto* grid = new QGridLayout;
    int row = 0;
    // Each row gets a fresh label from the text id unless one is passed; the fraction passes
    // lblFraccao so that the label can be disabled with its combo.
    const auto add = [&](int textId, QWidget* box, QLabel* label = nullptr) {
        grid->addWidget(label ? label : new QLabel(t(textId), this), row, 0);
        grid->addWidget(box, row++, 1);
    };
    add(txt::Condominio, condominio);
    add(txt::NCredito, nCredito);
    add(txt::Fraccao, fraccao_, lblFraccao);
    add(txt::Condomino, pagador);
    add(txt::Data, data_);
    add(txt::Valor, valor_);
    add(txt::FormaPag, forma_);
    add(txt::Banco, banco_);
    add(txt::NDeConta, nConta_);
    add(txt::NDoc, nDocumento_);
    add(txt::Descricao_10696, descricao_);

    auto* gravar = new QPushButton(t(txt::Gravar), this);
    gravar->setObjectName(QStringLiteral("btnGravar"));
    auto* imprimir = new QPushButton(t(txt::Imprimir), this);
    imprimir->setObjectName(QStringLiteral("btnImprimir"));
    auto* sair = new QPushButton(t(txt::Sair), this);
    sair->setObjectName(QStringLiteral("btnSair"));
    // With autoDefault off, pressing Enter in a box does not press any of these buttons and so
    // never saves or prints by accident.
    gravar->setAutoDefault(false);
    imprimir->setAutoDefault(false);
    sair->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(gravar);
    buttons->addWidget(imprimir);
    buttons->addWidget(sair);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Both buttons save; only the flag differs, and the caller reads it through imprimir().
    connect(gravar, &QPushButton::clicked, this, [this] { grava(false); });
    connect(imprimir, &QPushButton::clicked, this, [this] { grava(true); });
    // Sair goes through the overridden reject, which may ask first.
    connect(sair, &QPushButton::clicked, this, &CreditNoteDialog::reject);
    // When focus leaves the fraction combo, fraccaoValida decides; a false result has already
    // shown a message and moved focus back.
    lumiro::ui::onLeave(fraccao_, [this] { return fraccaoValida(); });
}

std::optional<QString> CreditNoteDialog::fraccaoEscolhida() const
{
    // A match is either the exact trimmed item text or the trimmed code compared
    // case-insensitively. For example, an item "12 - Loja" with data "  12" matches a typed "12"
    // through its code, and the untrimmed "  12" is returned.
    const QString text = fraccao_->currentText().trimmed();
    for (int i = 0; i < fraccao_->count(); ++i)
        if (fraccao_->itemText(i).trimmed() == text
            || fraccao_->itemData(i).toString().trimmed().compare(text, Qt::CaseInsensitive) == 0)
            return fraccao_->itemData(i).toString();
    return std::nullopt;
}

bool CreditNoteDialog::fraccaoValida()
{
    // A blank fraction passes here, so focus can leave an empty combo; grava is what makes the
    // fraction required.
    if (fraccao_->currentText().trimmed().isEmpty() || fraccaoEscolhida())
        return true;
    lumiro::ui::mostraMensagem(this, session_, txt::PorFavorEscolhaUmaFraccaoExistente, MessageKind::Information);
    fraccao_->setFocus();
    return false;
}

void CreditNoteDialog::grava(bool imprimir)
{
    // Leave checks are paused for the save, so the messages and focus moves below do not trigger
    // fraccaoValida a second time.
    const lumiro::ui::LeaveChecksPaused paused;
    if (fraccao_->currentText().trimmed().isEmpty()) {
        lumiro::ui::mostraMensagem(this, session_, txt::FraccaoEDePreenchimentoObrigatorio, MessageKind::Information);
        fraccao_->setFocus();
        return;
    }
    if (forma_->currentIndex() < 0) {
        lumiro::ui::mostraMensagem(this, session_, txt::PorFavorPreenchaAFormaDe, MessageKind::Information);
        forma_->setFocus();
        return;
    }
    const std::optional<QString> fraccao = fraccaoEscolhida();
    // An unknown fraction reuses fraccaoValida for its message and focus.
    if (!fraccao) {
        fraccaoValida();
        return;
    }
    // A date that cannot be read shows the refusal text the reading carries.
    const Reading<QDate> data = dates::readBox(data_->maskedText());
    if (!data) {
        lumiro::ui::mostraMensagem(this, session_, data.refusal(), MessageKind::Warning);
        data_->setFocus();
        return;
    }
    const Reading<Money> valor = leValorNota(valor_->text());
    if (!valor) {
        lumiro::ui::mostraMensagem(this, session_, valor.refusal(), MessageKind::Warning);
        valor_->setFocus();
        return;
    }
    // The condominium's credits in date order: the window stays on the date.
    RecusaRecibo recusa;
    // runAction returns false when the check itself failed and was reported; the window then stays
    // open with nothing else shown.
    if (!lumiro::ui::runAction(this, session_, kCreditLocation,
                               [&] { recusa = ReceiptSave::verificaDataCredito(session_.db(), request_.condominio, data.value()); }))
        return;
    // A refusal keeps the window open with focus on the date, using the message and kind the check
    // chose.
    if (recusa) {
        lumiro::ui::mostraMensagem(this, session_, recusa.textId, recusa.kind);
        data_->setFocus();
        return;
    }
    // Starting from the proposal keeps every field that has no box here.
    NotaCredito n = request_.proposta;
    n.codFraccao = *fraccao;
    n.data = data.value();
    n.valor = valor.value();
    n.forma = forma_->currentIndex();
    n.banco = banco_->text().trimmed();
    n.nConta = nConta_->text().trimmed();
    n.nDocumento = nDocumento_->text().trimmed();
    n.descricao = descricao_->text().trimmed();
    // Storing the note before accept also makes any later reject close without asking.
    nota_ = n;
    imprimir_ = imprimir;
    accept();
}

void CreditNoteDialog::reject()
{
    // Asks only while no note is confirmed; answering no keeps the window open.
    if (!nota_ && !lumiro::ui::pergunta(this, session_.text(txt::SairSemGravarOCredito), session_.languageOffset, true))
        return;
    QDialog::reject();
}

} // namespace lumiro::receivables::ui
