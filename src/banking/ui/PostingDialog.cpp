/*
 * Builds the movement-generation dialog and turns its choices into a PostingRequest for
 * PostingGeneration. The constructor lays out the condominium and account boxes, the description
 * frame and the mode frame. It sets the defaults and wires the radio buttons so that a single
 * movement and an automatic description exclude each other. gerar reads every widget and lets
 * PostingGeneration::check refuse the request. Otherwise it runs the generation over the marked
 * rows given by the caller and closes the dialog only when the generation reports success.
 */
#include "PostingDialog.h"

#include "banking/Choices.h"
#include "banking/PostingGeneration.h"
#include "banking/ui/BankBoxes.h"
#include "core/Dates.h"
#include "core/Formats.h"
#include "core/TextIds.h"
#include "core/ui/DateBoxes.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumiro::banking::ui {

PostingDialog::PostingDialog(Session& session, const QString& condominio, const QStringList& condominiosMarcados,
                             std::vector<PostingRow> marcados, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , codigos_(condominiosMarcados)
    , marcados_(std::move(marcados))
{
    using namespace lumiro::ui;
    const auto t = [&session](int id) { return session.text(id); };
    setObjectName(QStringLiteral("FrmLancamento"));
    setWindowTitle(t(txt::EfectuarLancamentos));

    auto* condominioBox = named(new QComboBox(this), QStringLiteral("CmbCondominio"));
    // The box calls condominioChosen with the chosen code, so the account list follows the
    // condominium.
    condominio_ = condominiumBox(condominioBox, session, [this](const QString& code) { condominioChosen(code); });
    banco_ = named(new QComboBox(this), QStringLiteral("cmbBanco"));

    auto* tipo = named(new QGroupBox(t(txt::TipoLancamento), this), QStringLiteral("FrameTipo"));
    automatica_ = named(new QRadioButton(t(txt::DescricaoAutomatica), tipo), QStringLiteral("OptDescricaoAutomatica"));
    outra_ = named(new QRadioButton(t(txt::OutraDescricao), tipo), QStringLiteral("OptOutraDescricao"));
    // A typed description is stored whole: at most what a movement holds.
    descricao_ = textBox(tipo, QStringLiteral("TxDescricao"), kDescricaoMax);
    auto* tl = new QVBoxLayout(tipo);
    tl->addWidget(automatica_);
    tl->addWidget(outra_);
    tl->addWidget(descricao_);

    auto* lancamento = named(new QGroupBox(t(txt::Lancamento), this), QStringLiteral("FrameLancamento"));
    dataDocumento_ = named(new QRadioButton(t(txt::IndividualComADataDoMovimento), lancamento),
                           QStringLiteral("OptGeraDataMovimento"));
    individual_ = named(new QRadioButton(t(txt::IndividualComDataDe), lancamento), QStringLiteral("OptIndividual"));
    unico_ = named(new QRadioButton(t(txt::ApenasUmMovimentoComDataDe), lancamento), QStringLiteral("OptLancaTudo"));
    desde_ = named(new MaskedBox(formats::kDateMask, lancamento), QStringLiteral("DtDesde"));
    desdeMovimento_ = named(new MaskedBox(formats::kDateMask, lancamento), QStringLiteral("DtDesdeMovimento"));
    auto* ll = new QGridLayout(lancamento);
    ll->addWidget(dataDocumento_, 0, 0, 1, 2);
    ll->addWidget(individual_, 1, 0);
    ll->addWidget(desde_, 1, 1);
    ll->addWidget(unico_, 2, 0);
    ll->addWidget(desdeMovimento_, 2, 1);
    // The two frames' options are two groups.
    auto* tipoGroup = new QButtonGroup(this);
    tipoGroup->addButton(automatica_);
    tipoGroup->addButton(outra_);
    auto* modoGroup = new QButtonGroup(this);
    for (QRadioButton* b : {dataDocumento_, individual_, unico_})
        modoGroup->addButton(b);

    auto* gerar = named(new QPushButton(t(txt::GerarMovimento), this), QStringLiteral("btnMovimento"));
    auto* sair = named(new QPushButton(t(txt::Sair), this), QStringLiteral("btnSair"));
    for (QPushButton* b : {gerar, sair})
        b->setAutoDefault(false);

    auto* fields = new QFormLayout;
    fields->addRow(t(txt::Condominio), condominioBox);
    fields->addRow(t(txt::Conta), banco_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(gerar);
    buttons->addWidget(sair);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(tipo);
    layout->addWidget(lancamento);
    layout->addLayout(buttons);

    // The defaults are set before the toggled signals are connected, so no handler runs for them;
    // descricaoChosen is then called once by hand to disable the empty description box.
    automatica_->setChecked(true);
    individual_->setChecked(true);
    descricaoChosen();
    connect(automatica_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            descricaoChosen();
    });
    connect(outra_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            descricaoChosen();
    });
    // Only unico is watched in the mode group. Picking it forces the typed description, whose
    // toggled signal then enables the text box through descricaoChosen; the other two modes accept
    // either description.
    connect(unico_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            modoChosen();
    });
    connect(gerar, &QPushButton::clicked, this, &PostingDialog::gerar);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);

    // PreencheDadosporDefeito.
    const QString today = dates::format(QDate::currentDate());
    desde_->setMaskedText(today);
    desdeMovimento_->setMaskedText(today);
    // A given condominium that the box can choose is fixed by disabling the box. An empty or
    // unknown one leaves the box free and loads the accounts of all the marked rows' condominiums
    // instead.
    if (!condominio.trimmed().isEmpty() && condominio_->choose(condominio)) {
        condominioBox->setEnabled(false);
    } else {
        condominioChosen(QString());
    }
}

void PostingDialog::condominioChosen(const QString& code)
{
    lumiro::ui::runAction(this, session_, QStringLiteral("FrmLancamento"), [&] {
        // An empty code stands for no single condominium. The account box then holds the accounts
        // of every code in codigos_, and this method sets no current row.
        if (code.isEmpty()) {
            // PreencheContas: the accounts of the marked rows' condominiums.
            fillAccounts(banco_, Choices::contasDosCondominios(session_.db(), codigos_));
            return;
        }
        // PreencheContasCondominio: the linked account of lowest code first.
        fillAccounts(banco_, Choices::contasDoCondominio(session_.db(), code));
        // The check keeps setCurrentIndex off an empty box when the condominium has no linked
        // account.
        if (banco_->count() > 0)
            banco_->setCurrentIndex(0);
    });
}

void PostingDialog::modoChosen()
{
    // A single movement always carries a typed description.
    outra_->setChecked(true);
}

// Enables the text box only for a typed description. Moving to the automatic one empties the box
// and, when the single-movement mode was on, falls back to one movement per document with the date
// from desde_.
void PostingDialog::descricaoChosen()
{
    const bool typed = outra_->isChecked();
    descricao_->setEnabled(typed);
    if (typed)
        return;
    descricao_->clear();
    if (unico_->isChecked())
        individual_->setChecked(true);
}

void PostingDialog::gerar()
{
    PostingRequest r;
    // The mode is chosen by priority: Unico, else IndividualDataDocumento when its button is on,
    // else IndividualData. Both dates are read whatever the mode; which one counts is left to
    // PostingGeneration.
    r.modo = unico_->isChecked() ? PostingMode::Unico
             : dataDocumento_->isChecked() ? PostingMode::IndividualDataDocumento
                                           : PostingMode::IndividualData;
    r.conta = accountOf(banco_);
    r.descricaoAutomatica = automatica_->isChecked();
    r.descricao = descricao_->text();
    r.dataUnico = lumiro::ui::dateOfBox(desdeMovimento_);
    r.dataIndividual = lumiro::ui::dateOfBox(desde_);
    // A nonzero result is the text id of the refusal; it is shown as information, and nothing is
    // generated or closed.
    if (const int refusal = PostingGeneration::check(r)) {
        lumiro::ui::mostraMensagem(this, session_, refusal, MessageKind::Information);
        return;
    }
    Outcome outcome;
    {
        lumiro::ui::WaitCursor wait;
        outcome = PostingGeneration::gera(session_, r, marcados_);
    }
    lumiro::ui::mostraMensagem(this, outcome.message, outcome.kind, session_.languageOffset);
    // On failure the dialog stays open with the same marked rows, so the choices can be changed
    // and the generation tried again.
    if (outcome.ok)
        accept();
}

} // namespace lumiro::banking::ui
