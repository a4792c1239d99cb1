/*
 * The payer record, the payer list and the dialog that lists a payer's fractions. PayerWindow is a
 * RecordFrame over PayerRecord. buildControls creates and lays out the widgets, bindControls ties
 * each one to a PayerForm member and to its leave check, and the constructor fills the combos
 * before start() shows the first record. The flag printing_ is set only during saveAndPrint and
 * changes both the alteration question and what happens after saving. pickedFor_ and proposed_ let
 * a record inserted from a picker offer the fraction's address once. PayerListWindow adds the
 * file, print and fractions commands and picker or receiving modes, and creates PayerWindow
 * records that browse every payer.
 */
#include "PayerWindows.h"

#include "core/Formats.h"
#include "core/WindowArguments.h"
#include "core/ui/ComboValidation.h"
#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/TextProcedures.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/InputFilters.h"
#include "core/ui/MailButton.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Picker.h"
#include "core/ui/report/Relatorios.h"
#include "entities/Lookups.h"
#include "entities/ui/EntityWindowParts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumiro::entities::ui {

namespace {
namespace FILE_LOCAL {
// The location under which the record's save, removal and cancel errors are reported; the NIB and
// date leave checks use the same string.
const QString kLocation = QStringLiteral("514");
// Positions of the list's commands in commandTexts: Inserir, Alterar and Eliminar take 0 to 2, so
// these start at 3. Adding a command means keeping both lists and this enum in the same order.
enum Command { Ficheiro = 3, Imprimir = 4, Fraccoes = 5 };
// The index given to the record's command() for its extra "Fracções" command.
constexpr int kFractionsCommand = 3; // the record's "Fracções"

lumiro::ui::ListWindow::Setup listSetup(const Session& s)
{
    lumiro::ui::ListWindow::Setup setup;
    setup.objectName = QStringLiteral("frmPagadores");
    setup.captionText = txt::Condominos_10457;
    setup.table = &PayerList::table();
    // The order of these six texts must match commandNames and the Command enum above.
    setup.commandTexts = {s.text(txt::Inserir),  s.text(txt::Alterar),  s.text(txt::Eliminar),
                          s.text(txt::Ficheiro), s.text(txt::Imprimir), s.text(txt::Fraccoes)};
    setup.commandNames = {QStringLiteral("Inserir"),  QStringLiteral("Alterar"),  QStringLiteral("Eliminar"),
                          QStringLiteral("Ficheiro"), QStringLiteral("Imprimir"), QStringLiteral("Fraccoes")};
    setup.clearEmptiesFilter = true;
    setup.nameColumn = 1;
    setup.consultKey = QStringLiteral("Pagador");
    setup.rightsKey = QStringLiteral("Pagador");
    setup.comeca = true;
    setup.openLocation = QStringLiteral("ERR0560");
    setup.searchLocation = QStringLiteral("555");
    setup.filterEnter = lumiro::ui::FilterEnter::ValueSearches;
    return setup;
}

void previewSheet(QWidget* parent, Session& session, std::int64_t codPagador)
{
    lumiro::ui::report::showReport(parent, session, kPayerSheetReport, PayerSheetOptions{codPagador});
}

} // namespace FILE_LOCAL
} // namespace

// A modal dialog titled with the payer's name. Its rows are loaded in the constructor inside
// runAction, so a failed query is reported and leaves the list with only the rows added before it.
PayerFractionsWindow::PayerFractionsWindow(Session& session, std::int64_t codPagador, const QString& name,
                                           QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormFraccoesPagador"));
    setWindowTitle(name);
    setModal(true);
    list_ = lumiro::ui::named(new QTreeWidget(this), QStringLiteral("ListFraccoes"));
    list_->setRootIsDecorated(false);
    const QStringList tips{session.text(txt::Condominio), session.text(txt::Fraccao),
                           session.text(txt::ProprietarioOuInquilino)};
    list_->setHeaderLabels(tips);
    auto* exit = lumiro::ui::named(new QPushButton(session.text(txt::Sair), this), QStringLiteral("btnExit"));
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    resize(560, 320);
    lumiro::ui::runAction(this, session, QStringLiteral("FormFraccoesPagador"), [&] {
        for (const PayerFractionLine& line : payerFractions(session.db(), codPagador)) {
            auto* item = new QTreeWidgetItem(list_, {line.condominio, line.fraccao, line.papel});
            for (int c = 0; c < 3; ++c)
                item->setToolTip(c, tips.at(c));
        }
    });
    // Widths are set after filling, so they fit the loaded content.
    list_->header()->resizeSections(QHeaderView::ResizeToContents);
}

// The owner is disabled while the dialog runs. The inner block destroys the dialog before the
// owner is enabled again.
void showPayerFractions(QWidget* owner, Session& session, std::int64_t codPagador, const QString& name)
{
    owner->setEnabled(false);
    {
        PayerFractionsWindow window(session, codPagador, name, owner);
        window.exec();
    }
    owner->setEnabled(true);
}

PayerWindow::PayerWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode,
                         const QStringList& keys, const QString& key, mail::Mailer* mailer,
                         std::optional<PickedFor> pickedFor, QWidget* parent)
    : RecordFrame(session, mode,
                   {.objectName = QStringLiteral("frmPagador"),
                    .captionText = txt::Condomino,
                    .modeCaptions = {txt::InserirCondomino, txt::AlterarCondomino, txt::EliminarCondomino,
                                     txt::ConsultarCondomino},
                    .extraCommands = {session.text(txt::Fraccoes)},
                    .extraCommandNames = {QStringLiteral("Fraccoes")},
                    .firstRowSuffix = QStringLiteral("!"),
                    .emptyListText = txt::TabelaVazia,
                    .missingText = txt::RegistoInexistente,
                    .insertQuestion = txt::ConfirmaAInsercao,
                    .alterQuestion = txt::ConfirmaAAlteracaoDoCondomino,
                    .deleteQuestion = txt::ConfirmaAEliminacaoDoCondomino,
                    .cancelQuestion = txt::ConfirmaOCancelamento,
                    .alterQuestionDefaultsNo = true,
                    .openLocation = QStringLiteral("507"),
                    .browseLocation = QStringLiteral("513"),
                    .saveLocation = FILE_LOCAL::kLocation,
                    .removeLocation = FILE_LOCAL::kLocation,
                    .cancelLocation = FILE_LOCAL::kLocation},
                  PayerRecord(session), parent)
    , registry_(registry)
    , mailer_(mailer)
    , pickedFor_(std::move(pickedFor))
{
    // buildControls must run before bindControls, which binds the widgets it creates, and both
    // must run before start() shows a record.
    buildControls();
    bindControls();
    run(QStringLiteral("507"), [this] {
        db::Database& db = session_.db();
        // Filled before start(), because showing the form of treatment matches the saved text
        // against the combo's current items.
        tratamento_->addItems(textos::formasTratamento(db));
        tipo_->setRows(entityTypes(db));
        procurador_->setRows(PayerRecord::proxies(db));
    });
    start(keys, key);
}

void PayerWindow::buildControls()
{
    using namespace lumiro::ui;
    const int lang = session_.languageOffset;
    const auto t = [this](int id) { return session_.text(id); };
    tratamento_ = named(new QComboBox(this), QStringLiteral("cbTratamento"));
    // Backspace or Delete clears the choice instead of editing the text.
    lumiro::ui::clearsChoiceOnKeys(tratamento_, {Qt::Key_Backspace, Qt::Key_Delete});
    nome_ = textBox(this, QStringLiteral("txtNome"), 50);
    // An apostrophe or a hyphen, typed or pasted, is refused and removed.
    filtraCodigo(nome_, lang, QStringLiteral("'-"));
    tipo_ = named(new NamedCombo(this), QStringLiteral("cmbTipo"));
    lumiro::ui::clearsChoiceOnKeys(tipo_, {Qt::Key_Backspace});
    btnTipo_ = named(new QPushButton(QStringLiteral("..."), this), QStringLiteral("btnTipo"));
    contribuinte_ = textBox(this, QStringLiteral("txtContribuinte"), 20);
    tipoDoc_ = named(new QComboBox(this), QStringLiteral("cbTipoDoc"));
    tipoDoc_->addItems(documentCaptions(lang));
    // The document box starts with the mask for no document; documentKindChosen switches it when a
    // kind is chosen or shown.
    documento_ = named(new MaskedBox(documentMask(DocumentKind::None), this), QStringLiteral("MaskBIPagador"));
    morada_ = memoBox(this, QStringLiteral("txtMorada"), 60);
    moradaFact_ = memoBox(this, QStringLiteral("txtMoradaFact"), 60);
    dtNasc_ = named(new MaskedBox(formats::kDateMask, this), QStringLiteral("DtNasc"));
    agendar_ = named(new QPushButton(QStringLiteral("+"), this), QStringLiteral("btnAgendar"));
    agendar_->setToolTip(t(txt::Agendar));
    telefones_ = memoBox(this, QStringLiteral("txtTelefones"), 50);
    profissao_ = textBox(this, QStringLiteral("txtProfissao"), 50);
    estadoCivil_ = named(new QComboBox(this), QStringLiteral("CboEstadoCivil"));
    estadoCivil_->addItems(maritalCaptions(lang));
    matriculas_ = textBox(this, QStringLiteral("TxMatriculas"), 255);
    obs_ = memoBox(this, QStringLiteral("txtObs"), 70);
    procurador_ = named(new NamedCombo(this), QStringLiteral("cmbProcurador"));
    cmdProcurador_ = named(new QPushButton(QStringLiteral("..."), this), QStringLiteral("cmdProcurador"));
    conjuge_ = textBox(this, QStringLiteral("TxConjuge"), 50);
    biConjuge_ = named(new MaskedBox(kMaskBIConjuge, this), QStringLiteral("MkBIConjuge"));
    dtConjuge_ = named(new MaskedBox(formats::kDateMask, this), QStringLiteral("MkDtNascimentoConjuge"));
    contribuinteConjuge_ = textBox(this, QStringLiteral("txtContribuinteConjuge"), 19);
    banco_ = textBox(this, QStringLiteral("txtBanco"), 50);
    nConta_ = named(new MaskedBox(kMaskNConta, this), QStringLiteral("mkbNConta"));
    nib_ = textBox(this, QStringLiteral("mkbNib"), 25);
    pagamento_ = named(new QComboBox(this), QStringLiteral("cmbPagamento"));
    pagamento_->addItems(paymentCaptions(lang));
    adc_ = named(new QPushButton(t(txt::ADC), this), QStringLiteral("btnADC"));
    recepcao_[0] = named(new QCheckBox(t(txt::ReceberPorEmail), this), QStringLiteral("chkRecepcaoLM0"));
    recepcao_[1] = named(new QCheckBox(t(txt::ReceberPorCarta), this), QStringLiteral("chkRecepcaoLM1"));
    for (QPushButton* b : {btnTipo_, agendar_, cmdProcurador_, adc_})
        b->setAutoDefault(false);

    // The first widget stretches and the second keeps its natural width, as the "..." and "@"
    // buttons need.
    const auto row = [](QWidget* a, QWidget* b) {
        auto* l = new QHBoxLayout;
        l->addWidget(a, 1);
        l->addWidget(b);
        return l;
    };
    auto* left = new QFormLayout;
    left->addRow(t(txt::Tratamento), tratamento_);
    left->addRow(t(txt::Nome), nome_);
    left->addRow(t(txt::Tipo), row(tipo_, btnTipo_));
    left->addRow(t(txt::NIF), contribuinte_);
    left->addRow(t(txt::DocIdentificacao), row(tipoDoc_, documento_));
    left->addRow(t(txt::Morada), morada_);
    left->addRow(t(txt::MoradaParaCorrespondencia), moradaFact_);
    left->addRow(t(txt::DataNascimento), row(dtNasc_, agendar_));
    left->addRow(t(txt::Telefones), telefones_);
    const int emailLabels[] = {txt::Email1, txt::Email2, txt::Email3};
    for (int i = 0; i < 3; ++i) {
        emails_[std::size_t(i)] = textBox(this, QStringLiteral("txtEmail%1").arg(i), 100);
        auto* b = named(new QPushButton(QStringLiteral("@"), this), QStringLiteral("btnEmail%1").arg(i));
        b->setAutoDefault(false);
        b->setToolTip(t(txt::EnviarEMail));
        mailButtons_[std::size_t(i)] = b;
        left->addRow(t(emailLabels[i]), row(emails_[std::size_t(i)], b));
        // Capturing i makes each "@" button mail the address beside it.
        connect(b, &QPushButton::clicked, this, [this, i] { sendMail(i); });
    }
    auto* right = new QFormLayout;
    right->addRow(t(txt::Profissao), profissao_);
    right->addRow(t(txt::EstadoCivil), estadoCivil_);
    right->addRow(t(txt::MatriculaDasViaturas), matriculas_);
    right->addRow(t(txt::Procurador), row(procurador_, cmdProcurador_));
    auto* spouse = named(new QGroupBox(t(txt::Conjuge), this), QStringLiteral("Frame2"));
    auto* spouseForm = new QFormLayout(spouse);
    spouseForm->addRow(t(txt::Nome), conjuge_);
    spouseForm->addRow(t(txt::BI_10339), biConjuge_);
    spouseForm->addRow(t(txt::DataNascimento), dtConjuge_);
    spouseForm->addRow(t(txt::NIF), contribuinteConjuge_);
    right->addRow(spouse);
    auto* bank = named(new QGroupBox(t(txt::DadosBancarios), this), QStringLiteral("Frame1"));
    auto* bankForm = new QFormLayout(bank);
    bankForm->addRow(t(txt::Banco), banco_);
    bankForm->addRow(t(txt::NDeConta), nConta_);
    bankForm->addRow(t(txt::NIB), nib_);
    bankForm->addRow(t(txt::Pagamento), row(pagamento_, adc_));
    right->addRow(bank);
    auto* lm = named(new QGroupBox(t(txt::RecepcaoDeDocumentosModuloLM), this), QStringLiteral("fraLMMais"));
    auto* lmLayout = new QHBoxLayout(lm);
    lmLayout->addWidget(recepcao_[0]);
    lmLayout->addWidget(recepcao_[1]);
    right->addRow(lm);
    right->addRow(t(txt::Observacoes_11565), obs_);

    gravarImprimirBar_ = named(new QToolBar(this), QStringLiteral("tbGravarImprimir"));
    gravarImprimir_ = gravarImprimirBar_->addAction(t(txt::GravarImprimir) + QStringLiteral("  "));
    gravarImprimir_->setObjectName(QStringLiteral("GravarImprimir"));
    QBoxLayout* commands = commandRow();
    commands->addWidget(gravarImprimirBar_);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commands);
    layout->addLayout(body, 1);
    resize(980, 680);

    // Everything applyEnabling switches together with editable(). tratamento_ and nome_ are not in
    // the list, so that loop does not change them.
    entries_ = {tipo_,       btnTipo_,    contribuinte_, tipoDoc_,   morada_,   moradaFact_,          dtNasc_,
                telefones_,  profissao_,  estadoCivil_,  matriculas_, obs_,     procurador_,          cmdProcurador_,
                conjuge_,    biConjuge_,  dtConjuge_,    contribuinteConjuge_, banco_, nConta_, nib_, pagamento_,
                recepcao_[0], recepcao_[1]};
    for (QLineEdit* e : emails_)
        entries_.push_back(e);

    connect(btnTipo_, &QPushButton::clicked, this, &PayerWindow::pickType);
    connect(cmdProcurador_, &QPushButton::clicked, this, &PayerWindow::pickProxy);
    connect(agendar_, &QPushButton::clicked, this, [this] { scheduleBirthday(); });
    connect(adc_, &QPushButton::clicked, this, &PayerWindow::openAuthorisations);
    connect(command(FILE_LOCAL::kFractionsCommand), &QAction::triggered, this, &PayerWindow::showFractions);
    connect(gravarImprimir_, &QAction::triggered, this, &PayerWindow::saveAndPrint);
    // activated fires on the user's choice only, so the mask changes before the enabling re-reads
    // tipoDoc_ for the document box.
    connect(tipoDoc_, qOverload<int>(&QComboBox::activated), this, [this](int kind) {
        documentKindChosen(kind);
        updateEnabling();
    });
    // The choice of payment can show or hide the ADC button, as the NIB does on leave.
    connect(pagamento_, qOverload<int>(&QComboBox::activated), this, [this] { refreshAuthorisations(); });
}

void PayerWindow::bindControls()
{
    boxes().add([this](PayerForm& f) { f.formaTratamento = tratamento_->currentText(); },
               [this](const PayerForm& f) {
                   QStringList items;
                   for (int i = 0; i < tratamento_->count(); ++i)
                       items << tratamento_->itemText(i);
                   // The item texts are collected again on each show, so items reloaded after
                   // bindControls are still matched.
                   tratamento_->setCurrentIndex(validators::acertaTextoCombo(items, f.formaTratamento));
               });
    bind(PayerField::Nome, boxes().text(nome_, &PayerForm::nome));
    boxes().keyed(tipo_, &PayerForm::codTipo, &PayerForm::tipo);
    bind(PayerField::Contribuinte, boxes().text(contribuinte_, &PayerForm::nContribuinte));
    boxes().add(
        [this](PayerForm& f) {
            // With no current item, currentIndex is -1, which is saved as 0.
            f.tipoDoc = std::max(0, tipoDoc_->currentIndex());
            f.biPagador = documento_->maskedText();
        },
        [this](const PayerForm& f) {
            // The mask is set before the text, so the saved document number is read under the mask
            // of its own kind.
            tipoDoc_->setCurrentIndex(f.tipoDoc);
            documentKindChosen(f.tipoDoc);
            documento_->setMaskedText(f.biPagador);
        });
    bind(PayerField::Documento, documento_);
    boxes().text(morada_, &PayerForm::morada);
    boxes().text(moradaFact_, &PayerForm::moradaFact);
    bind(PayerField::DtNascimento, boxes().masked(dtNasc_, &PayerForm::dtNascimento));
    boxes().text(telefones_, &PayerForm::telefones);
    bind(PayerField::Email, boxes().text(emails_[0], &PayerForm::email));
    bind(PayerField::Email1, boxes().text(emails_[1], &PayerForm::email1));
    bind(PayerField::Email2, boxes().text(emails_[2], &PayerForm::email2));
    boxes().text(profissao_, &PayerForm::profissao);
    boxes().choice(estadoCivil_, &PayerForm::estadoCivil);
    boxes().text(matriculas_, &PayerForm::matriculas);
    boxes().text(obs_, &PayerForm::obs);
    bind(PayerField::Procurador, boxes().keyed(procurador_, &PayerForm::codProcurador, &PayerForm::procurador));
    boxes().text(conjuge_, &PayerForm::conjuge);
    boxes().masked(biConjuge_, &PayerForm::biConjuge);
    bind(PayerField::DtNascimentoConjuge, boxes().masked(dtConjuge_, &PayerForm::dtNascimentoConjuge));
    boxes().text(contribuinteConjuge_, &PayerForm::nContribuinteConjuge);
    boxes().text(banco_, &PayerForm::banco);
    boxes().masked(nConta_, &PayerForm::nConta);
    bind(PayerField::Nib, boxes().text(nib_, &PayerForm::nib));
    boxes().choice(pagamento_, &PayerForm::pagamento);
    boxes().check(recepcao_[0], &PayerForm::lmMaisEmail);
    boxes().check(recepcao_[1], &PayerForm::lmMaisCarta);
    setHomeField(PayerField::Nome);

    db::Database& db = session_.db();
    onLeave(nome_, QStringLiteral("520"),
            [this, &db] { return PayerRecord::checkName(db, nome_->text(), shown().codPagador); });
    onLeave(contribuinte_, QStringLiteral("516"),
            [this, &db] { return PayerRecord::checkTaxNumber(db, contribuinte_->text(), shown().codPagador); });
    // The ADC visibility is refreshed before the refusal is returned, so it follows the NIB even
    // when the NIB is refused.
    onLeave(nib_, QStringLiteral("514"), [this] {
        const records::Refusal r = PayerRecord::checkNib(nib_->text());
        refreshAuthorisations();
        return r;
    });
    onLeave(dtNasc_, QStringLiteral("514"),
            [this] { return PayerRecord::checkDate(dtNasc_->maskedText(), PayerField::DtNascimento); });
    onLeave(dtConjuge_, QStringLiteral("514"),
            [this] { return PayerRecord::checkDate(dtConjuge_->maskedText(), PayerField::DtNascimentoConjuge); });
    onLeave(procurador_->lineEdit(), QStringLiteral("505"), [this, &db] {
        // A choice made from the list (key not 0) passes. Typed text is checked, and a refusal
        // resets the combo to key 0 with empty text.
        if (procurador_->key() != 0)
            return records::Refusal();
        const records::Refusal r = PayerRecord::checkProxy(db, procurador_->currentText());
        if (r)
            procurador_->setChoice(0, QString());
        return r;
    });
    // Reloading the rows on focus brings in proxies and types added in other windows since the
    // record opened.
    connect(procurador_, &lumiro::ui::NamedCombo::focused, this,
            [this, &db] { run(QStringLiteral("503"), [&] { procurador_->setRows(PayerRecord::proxies(db)); }); });
    connect(tipo_, &lumiro::ui::NamedCombo::focused, this,
            [this, &db] { run(QStringLiteral("507"), [&] { tipo_->setRows(entityTypes(db)); }); });
}

void PayerWindow::documentKindChosen(int kind)
{
    // Out-of-range kinds, such as -1 from an empty combo, fall back to kind 0. The box is only
    // reconfigured when its stored mask differs.
    const auto k = DocumentKind(kind < 0 || kind > 3 ? 0 : kind);
    if (documento_->property("lumiroMask").toString() != documentMask(k))
        lumiro::ui::configuraMascara(documento_, documentMask(k));
}

void PayerWindow::refreshAuthorisations()
{
    // The button's visibility depends on the NIB text and the payment index together, as
    // PayerRecord::showsAuthorisations decides.
    adc_->setVisible(PayerRecord::showsAuthorisations(nib_->text(), pagamento_->currentIndex()));
}

void PayerWindow::showing(const PayerForm&)
{
    refreshAuthorisations();
}

void PayerWindow::newRecord()
{
    clearForm();
    // Index 9 is chosen only when the combo has more than nine items, so a shorter list keeps
    // whatever clearForm left.
    if (tratamento_->count() > 9)
        tratamento_->setCurrentIndex(9);
    // The address is offered only in picker inserts with a fraction, and at most once per window,
    // even if several records are inserted.
    if (!pickedFor_ || proposed_)
        return;
    proposed_ = true;
    const auto address = PayerRecord::proposedAddress(session_.db(), pickedFor_->condominium, pickedFor_->codZona,
                                                      pickedFor_->zona, pickedFor_->fraccao);
    // No question is asked when proposedAddress finds no address; answering no leaves the address
    // box as cleared.
    if (address && lumiro::ui::pergunta(this, session_.text(txt::PretendeUsarAMoradaDaFraccao), session_.languageOffset))
        morada_->setPlainText(*address);
}

void PayerWindow::applyEnabling()
{
    RecordWindow::applyEnabling();
    const bool on = editable();
    for (QWidget* w : entries_)
        w->setEnabled(on);
    // The document number takes input only once a document kind other than index 0 is chosen.
    documento_->setEnabled(on && tipoDoc_->currentIndex() > 0);
    for (QPushButton* b : mailButtons_)
        b->setEnabled(on && mailer_);
    // Each button that opens another window stays off while that window is not registered, even in
    // an editable mode.
    const auto registered = [this](const char* name) { return registry_ && registry_->has(QString::fromLatin1(name)); };
    btnTipo_->setEnabled(on && registered("frmTipos"));
    cmdProcurador_->setEnabled(on && registered("frmProcuradores"));
    agendar_->setEnabled(on && registered("frmAgenda"));
    adc_->setEnabled(on && registered("SDD_ADCsPagador"));
    // "Gravar e imprimir" shows only in insert and alter modes.
    gravarImprimirBar_->setVisible(mode() == records::Mode::Insert || mode() == records::Mode::Alter);
    gravarImprimir_->setEnabled(on);
    // "Fracções" stays on in every mode, including consulting and deleting.
    command(FILE_LOCAL::kFractionsCommand)->setEnabled(true);
}

bool PayerWindow::asksAfterConfirming()
{
    // A new name hands the payer's fractions and documents to the name typed:
    // asked once the alteration itself is confirmed.
    if (!PayerRecord::renames(mode(), form()))
        return true;
    return lumiro::ui::pergunta(this,
                                session_.text(txt::TodosOsDadosReferentesAoCondomino) + QLatin1Char('\n')
                                    + session_.text(txt::DesejaContinuar_10707),
                                session_.languageOffset, true);
}

void PayerWindow::afterSave(const records::Result& result)
{
    if (printing_) {
        // The flag is cleared before the preview, which uses the saved key from the result.
        printing_ = false;
        FILE_LOCAL::previewSheet(this, session_, result.key.toLongLong());
    }
    RecordWindow::afterSave(result);
}

// Saving to print asks the plain alteration question, "Sim" by default.
lumiro::ui::RecordWindow::AlterQuestion PayerWindow::alterQuestion() const
{
    if (printing_)
        return {txt::ConfirmaAAlteracao, false};
    return RecordFrame::alterQuestion();
}

void PayerWindow::saveAndPrint()
{
    // printing_ is reset after save() as well, so a save that is refused or cancelled before
    // afterSave does not leave the next plain save printing.
    printing_ = true;
    save();
    printing_ = false;
}

void PayerWindow::sendMail(int index)
{
    // The address is trimmed before sending; without a mailer nothing happens, matching the
    // disabled buttons.
    if (mailer_)
        lumiro::ui::enviaEmailEndereco(this, session_, *mailer_, emails_[std::size_t(index)]->text().trimmed(),
                                       MessageKind::Warning, MessageKind::Warning);
}

void PayerWindow::pickProxy()
{
    // The picker's filter is the name currently chosen, and the reload lambda refreshes the rows
    // after the pick.
    pickInto(registry_, procurador_, QStringLiteral("frmProcuradores"), QStringLiteral("506"),
             [this] { procurador_->setRows(PayerRecord::proxies(session_.db())); }, procurador_->name());
}

void PayerWindow::pickType()
{
    pickInto(registry_, tipo_, QStringLiteral("frmTipos"), QStringLiteral("507"),
             [this] { tipo_->setRows(entityTypes(session_.db())); }, tipo_->name());
}

void PayerWindow::openAuthorisations()
{
    if (!registry_ || !registry_->has(windows::AdcsPagador::name()))
        return;
    // Nothing the authorisations window reports stops this record.
    try {
        // Passes the shown payer's code with the name as typed now.
        registry_->openModal(windows::AdcsPagador::name(),
                             {&session_, this, QString(), windows::AdcsPagador{shown().codPagador, nome_->text()},
                              std::nullopt});
    } catch (const std::exception&) {
    }
}

void PayerWindow::scheduleBirthday(const QDate& today)
{
    if (!registry_ || !registry_->has(QStringLiteral("frmAgenda")))
        return;
    // An empty result from PayerRecord::birthday opens nothing.
    const auto task = PayerRecord::birthday(dtNasc_->maskedText(), nome_->text(), today, session_.languageOffset);
    if (!task)
        return;
    windows::Agenda agenda;
    // The task starts at midnight of the computed date and recurs with the computed cycle.
    agenda.data = QDateTime(task->date, QTime(0, 0));
    agenda.recursiva = true;
    agenda.ciclo = task->cycle;
    agenda.obs = task->notes;
    registry_->openModal(windows::Agenda::name(), {&session_, this, QStringLiteral("aniversario"), agenda, std::nullopt});
}

void PayerWindow::showFractions()
{
    // Uses the shown payer's code but the name as currently typed.
    showPayerFractions(this, session_, shown().codPagador, nome_->text());
}

PayerListWindow::PayerListWindow(Session& session, lumiro::ui::WindowRegistry* registry,
                                 const lumiro::ui::WindowRequest& request, mail::Mailer* mailer)
    : ListWindow(session, FILE_LOCAL::listSetup(session), request.rights, request.parent)
    , registry_(registry)
    , mailer_(mailer)
{
    // The file command passes false and the print command passes true to print().
    bindPrintCommands(command(FILE_LOCAL::Ficheiro), command(FILE_LOCAL::Imprimir), registry_,
                      [this](bool toPrinter) { print(toPrinter); });
    connect(command(FILE_LOCAL::Fraccoes), &QAction::triggered, this, &PayerListWindow::showFractions);
    if (request.mode == lumiro::ui::pickerMode()) {
        const auto picker = request.argumentsAs<windows::Picker>();
        // As a picker, the list filters by name. A picker for a fraction also stores that
        // fraction, so a record inserted from here can offer its address.
        choosePicker(int(PayerList::Field::Nome), picker.nome);
        if (picker.fraccao)
            pickedFor_ = PayerWindow::PickedFor{picker.fraccao->condominio, picker.fraccao->codZona,
                                                picker.fraccao->zona, picker.fraccao->nome};
    } else if (request.mode == payerReceivingMode()) {
        // A name typed in the receiving window that several payers share.
        choosePicker(int(PayerList::Field::Nome), request.argumentsAs<windows::Picker>().nome);
        // In receiving mode the toolbar is hidden, so the list offers no record commands.
        toolbar()->hide();
    }
    resize(720, 480);
    search();
}

lists::ListQuery PayerListWindow::query() const
{
    return PayerList::query(filter());
}

void PayerListWindow::print(bool toPrinter)
{
    const int byCondominium = int(PayerList::Field::Condominio);
    // The kind is "Condóminos" for the printer and "PAGADORES" for the file, and the notes field
    // is Obs.
    EntityPrintRequest request =
        entityPrintRequest(toPrinter, toPrinter ? QStringLiteral("Condóminos") : QStringLiteral("PAGADORES"),
                           searched(), filter(), int(PayerList::Field::Obs));
    // By condominium the selection is the payers the list shows.
    if (toPrinter && (chosenField() == byCondominium || searched().field == byCondominium)) {
        // The field is forced to the condominium, and the keys the grid shows become the
        // selection. An empty grid shows a message and opens no dialog.
        request.field = byCondominium;
        lumiro::ui::runAction(this, session_, QStringLiteral("ERR0560"),
                              [&] { request.codes = listGrid()->keys(); });
        if (request.codes.isEmpty()) {
            lumiro::ui::mostraMensagem(this, session_, txt::NaoExistemDadosParaImprimir, MessageKind::Warning);
            return;
        }
    }
    openEntityPrint(this, session_, registry_, request);
}

void PayerListWindow::showFractions()
{
    const int row = grid()->currentRow();
    // Nothing opens when the grid is empty or has no current row; the name is taken from column 1.
    if (grid()->rowCount() == 0 || row < 0)
        return;
    showPayerFractions(this, session_, grid()->keyAt(row).toLongLong(), grid()->text(row, 1));
}

lumiro::ui::RecordWindow* PayerListWindow::createRecord(records::Mode mode, const QStringList&, const QString& key)
{
    const bool inserting = mode == records::Mode::Insert;
    // An insert gets no browse keys; every other mode browses all payers from browseKeys and
    // ignores the list's keys. The fraction goes only to inserts made in picker mode.
    return new PayerWindow(session_, registry_, mode, inserting ? QStringList() : PayerRecord::browseKeys(session_.db()),
                           key, mailer_, inserting && picker() ? pickedFor_ : std::nullopt);
}

} // namespace lumiro::entities::ui
