/*
 * Window for entering, showing, deleting or paying one expense or revenue document. The
 * constructor builds the boxes, shows and enables the command panels by mode, and hooks leave
 * checks on the boxes. Those checks validate what was typed and split the value again over the
 * zones. The frame then calls newRecord or showing; showing fills the boxes through
 * mostraDocumento. A chosen condominium loads its accounts, zones, exercise and processings once
 * per code. The escrevendo_ flag, raised while boxes are filled in code, keeps handlers from
 * splitting or reacting. activaFrames enables the document, payment, print and split frames
 * exactly when condominium, third party, processing and heading are all filled.
 */
#include "ExpenseRecordWindow.h"

#include "core/Formats.h"
#include "expenses/Justification.h"
#include "expenses/ui/ExpenseBudgetFigures.h"
#include "expenses/ui/ExpensePaymentFrame.h"
#include "expenses/ui/ZonePanel.h"

#include "banking/FormaPagamento.h"
#include "banking/Ledger.h"

#include "entities/ThirdParties.h"

#include "core/Dates.h"
#include "core/MaskedText.h"
#include "core/TextCompare.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Validators.h"
#include "core/WindowArguments.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/InputFilters.h"
#include "core/ui/Leaving.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/Toolbars.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/Relatorios.h"

#include <QAction>
#include <QDateTime>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumiro::expenses::ui {

namespace {
namespace FILE_LOCAL {
// The value box: digits and one comma, "." read as ",".
constexpr validators::AmountBox kValorBox{.maxLength = 13, .pointIsComma = true};

// The frame's commands: "Gravar", "Eliminar", "Limpar" and the four of the
// document's prints; shown in a mode they keep the panels' order. No
// browsing; the save and the deletion ask their own questions.
lumiro::ui::RecordWindow::Setup setupOf(const Session& session, records::Mode mode, bool receita, bool doPagamento)
{
    // Shorthand for the session's text of an id.
    const auto t = [&session](int id) { return session.text(id); };
    const QString erros = QStringLiteral("1000");
    // A payment opening is captioned as a consultation whatever mode it came with. Save, removal
    // and cancel share one error location.
    return {.objectName = windows::Despesa,
            .captionText = captionText(doPagamento ? records::Mode::Consult : mode, receita),
            .extraCommands = {t(txt::GravarImprimir), t(txt::ImprimirDebito), t(txt::ImprimirRecibo), t(txt::Justificativo)},
            .extraCommandNames = {QStringLiteral("GravarImprimir"), QStringLiteral("ImprimirDebito"),
                                  QStringLiteral("ImprimirRecibo"), QStringLiteral("Justificativo")},
            .browsing = false,
            .openLocation = QStringLiteral("1262"),
            .saveLocation = erros,
            .removeLocation = erros,
            .cancelLocation = erros,
            .asksConfirmations = false};
}
} // namespace FILE_LOCAL
} // namespace

using lumiro::ui::named;

// The mode comes from modeName, and the name "pagamento" also marks a payment opening.
// DocumentRecord gets responde as its question callback, so every question the record asks is
// answered by this window.
ExpenseRecordWindow::ExpenseRecordWindow(Session& session, lumiro::ui::WindowRegistry* registry,
                                         const QString& modeName, const Despesa& despesa, QWidget* parent)
    : RecordFrame(session, records::modeFromName(modeName),
                  FILE_LOCAL::setupOf(session, records::modeFromName(modeName), despesa.receita,
                                      modeName == QLatin1String("pagamento")),
                  DocumentRecord(session, despesa.receita, despesa.codDespesa,
                                 [this](const Questao& q) { return responde(q); }),
                  parent)
    , registry_(registry)
    , doPagamento_(modeName == QLatin1String("pagamento"))
    , despesa_(despesa)
{
    using namespace lumiro::ui;
    const auto t = [&session](int id) { return session.text(id); };
    const bool receita = despesa.receita;

    // The command bar: the frame's commands as the seven panels, shown by mode.
    maintenance()->setObjectName(QStringLiteral("sbTarefa"));
    // paineisVisiveis and the painel(n) calls below count panels from 1 in this order.
    paineis_ = {command(Save), command(Clear), command(3), command(Delete), command(4), command(5), command(6)};
    const std::vector<int> shown = paineisVisiveis(mode(), receita, doPagamento_);
    // Each panel is first shown or hidden by the mode's list, and disabled with the unavailable
    // tooltip. Only the visible ones are enabled after that.
    for (int n = 1; n <= int(paineis_.size()); ++n) {
        painel(n)->setVisible(std::find(shown.begin(), shown.end(), n) != shown.end());
        painel(n)->setEnabled(false);
        painel(n)->setToolTip(WindowRegistry::unavailableText(session.languageOffset));
    }
    // The saves, the clearing, the deletion and the revenue's documents.
    for (const int n : {1, 2, 3, 4, 5, 6})
        if (painel(n)->isVisible()) {
            painel(n)->setEnabled(true);
            painel(n)->setToolTip(QString());
        }
    // Panel 3 saves and prints. Panels 5 and 6 print the revenue's document with recibo false and
    // true, and only true requires a payment date.
    connect(painel(3), &QAction::triggered, this, [this] { grava(true, true); });
    connect(painel(5), &QAction::triggered, this, [this] { imprimeDocumentoReceita(false); });
    connect(painel(6), &QAction::triggered, this, [this] { imprimeDocumentoReceita(true); });
    // The justification of a stored expense.
    if (painel(7)->isVisible()) {
        painel(7)->setEnabled(true);
        painel(7)->setToolTip(QString());
        connect(painel(7), &QAction::triggered, this, [this] { imprimeJustificativo(); });
    }

    campos_ = named(new QWidget(this), QStringLiteral("Picture1"));
    condominio_ = CondominiumBox::create(campos_, session, {.unknownText = txt::RegistoInexistente},
                                         QStringLiteral("cmbCondominio"));
    exercicio_ = textBox(campos_, QStringLiteral("txtExercicio"), 4);
    fornecedor_ = named(new NamedCombo(campos_), QStringLiteral("cmbFornecedor"));
    auto* terceiro = named(new QPushButton(t(txt::Terceiro), campos_), QStringLiteral("btnTerceiro"));
    terceiro->setAutoDefault(false);
    processamento_ = named(new QComboBox(campos_), QStringLiteral("cmbProcessamento"));
    // Editable but without insertion: typed text never becomes a row, and deixaProcessamento
    // matches it to a row on leaving.
    processamento_->setEditable(true);
    processamento_->setInsertPolicy(QComboBox::NoInsert);
    rubrica_ = named(new NamedCombo(campos_), QStringLiteral("cmbRubrica"));
    // The notes of the heading's budget line, shown when it has some.
    notas_ = named(new QPushButton(QStringLiteral("..."), campos_), QStringLiteral("BtnDescricao"));
    notas_->setAutoDefault(false);
    notas_->setVisible(false);
    // An apostrophe typed into the four combos becomes "´", as in every name box.
    for (QComboBox* combo : {condominio_->combo(), static_cast<QComboBox*>(fornecedor_), processamento_,
                             static_cast<QComboBox*>(rubrica_)})
        filtraTexto(combo);
    descricao_ = textBox(campos_, QStringLiteral("txtDescricao"), 50);
    filtraTexto(descricao_);
    irs_ = named(new QCheckBox(t(txt::ReceitaSujeitaAIRS), campos_), QStringLiteral("ChkIRS"));
    irs_->setVisible(false);

    auto* docForn = named(new QGroupBox(t(txt::DocumentoDoTerceiro), campos_), QStringLiteral("FrameDocForn"));
    dtDocumento_ = named(new MaskedBox(formats::kDateMask, docForn), QStringLiteral("DtDocumento"));
    nDocumento_ = textBox(docForn, QStringLiteral("txtNDocumento"), 20);
    filtraTexto(nDocumento_);
    valor_ = textBox(docForn, QStringLiteral("mkbValor"), FILE_LOCAL::kValorBox.maxLength);
    filtraValor(valor_, FILE_LOCAL::kValorBox, session.languageOffset);
    dtVencimento_ = named(new MaskedBox(formats::kDateMask, docForn), QStringLiteral("DtVencimento"));
    // The due date into the agenda, while one is set (new documents only).
    agendar_ = named(new QPushButton(t(txt::Agendar), docForn), QStringLiteral("btnAgendar"));
    agendar_->setAutoDefault(false);
    // Visible only for a new document, and disabled until vencimentoAlterado finds a valid due
    // date and an agenda window.
    agendar_->setVisible(mode() == records::Mode::Insert);
    agendar_->setEnabled(false);
    auto* dl = new QGridLayout(docForn);
    dl->addWidget(new QLabel(t(txt::Data).trimmed(), docForn), 0, 0);
    dl->addWidget(dtDocumento_, 0, 1);
    nDocumentoLabel_ = new QLabel(t(txt::NDocumento), docForn);
    dl->addWidget(nDocumentoLabel_, 0, 2);
    dl->addWidget(nDocumento_, 0, 3);
    dl->addWidget(new QLabel(t(txt::Valor), docForn), 1, 0);
    dl->addWidget(valor_, 1, 1);
    dl->addWidget(new QLabel(t(txt::Vencimento), docForn), 1, 2);
    dl->addWidget(dtVencimento_, 1, 3);
    dl->addWidget(agendar_, 1, 4);
    // A revenue has no document number; the box and its label are hidden.
    nDocumento_->setVisible(!receita);
    nDocumentoLabel_->setVisible(!receita);

    docForn_ = docForn;
    pagamento_ = new ExpensePaymentFrame(session, receita, campos_);
    // Backspace or "." in the payment form takes the form, the account and
    // the document number away.
    clearsChoiceOnKeys(pagamento_->formBox(), {Qt::Key_Backspace, Qt::Key_Period},
                       [this] { pagamento_->limpaForma(); });

    impressao_ = named(new QGroupBox(t(txt::Impressao), campos_), QStringLiteral("FraImpressao"));
    impCarta_ = named(new QCheckBox(t(txt::Carta), impressao_), QStringLiteral("ChkImpCarta"));
    impCheque_ = named(new QCheckBox(t(txt::Cheque), impressao_), QStringLiteral("ChkImpCheque"));
    impCheque_->setVisible(false);
    // The cheque tick shows or hides as the payment frame signals.
    connect(pagamento_, &ExpensePaymentFrame::imprimeCheque, impCheque_, &QWidget::setVisible);
    auto* il = new QHBoxLayout(impressao_);
    il->addWidget(impCarta_);
    il->addWidget(impCheque_);
    impressao_->setVisible(!receita);

    zonas_ = new ZonePanel(session, campos_);
    reparticao_ = zonas_->opcoes();

    // The heading's budget in the exercise, shown while a budget processing
    // is chosen.
    figuras_ = new ExpenseBudgetFigures(session, campos_);
    // Starts with the budget figures hidden until a budget processing is chosen.
    mostraCamposOrcamento(false);

    auto* fl = new QGridLayout(campos_);
    fl->addWidget(new QLabel(t(txt::Condominio), campos_), 0, 0);
    fl->addWidget(condominio_->combo(), 0, 1);
    fl->addWidget(new QLabel(t(txt::Exercicio), campos_), 0, 2);
    fl->addWidget(exercicio_, 0, 3);
    fl->addWidget(new QLabel(t(txt::Terceiro), campos_), 1, 0);
    fl->addWidget(fornecedor_, 1, 1);
    fl->addWidget(terceiro, 1, 2);
    fl->addWidget(new QLabel(t(txt::Processamento), campos_), 2, 0);
    fl->addWidget(processamento_, 2, 1, 1, 3);
    fl->addLayout(figuras_->linha(), 3, 1, 1, 3);
    fl->addWidget(new QLabel(t(txt::Rubrica), campos_), 4, 0);
    fl->addWidget(rubrica_, 4, 1, 1, 2);
    fl->addWidget(notas_, 4, 3);
    fl->addWidget(new QLabel(t(txt::Descricao_10696), campos_), 5, 0);
    fl->addWidget(descricao_, 5, 1, 1, 2);
    fl->addWidget(irs_, 5, 3);
    fl->addWidget(docForn, 6, 0, 1, 4);
    fl->addWidget(pagamento_, 7, 0, 1, 4);
    fl->addWidget(impressao_, 8, 0, 1, 4);
    fl->addWidget(reparticao_, 9, 0, 1, 4);
    fl->addWidget(zonas_->zonas(), 10, 0, 1, 4);

    barra_ = named(new QLabel(this), QStringLiteral("Barra"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commandRow());
    layout->addWidget(campos_, 1);
    layout->addWidget(barra_);
    resize(720, 760);

    connect(condominio_, &CondominiumBox::accepted, this, &ExpenseRecordWindow::condominioEscolhido);
    connect(condominio_, &CondominiumBox::cleared, this, &ExpenseRecordWindow::activaFrames);
    connect(condominio_, &CondominiumBox::refused, this, &ExpenseRecordWindow::activaFrames);
    connect(agendar_, &QPushButton::clicked, this, &ExpenseRecordWindow::agendaVencimento);
    connect(notas_, &QPushButton::clicked, this, &ExpenseRecordWindow::notasRubrica);
    connect(dtVencimento_, &QLineEdit::textChanged, this, &ExpenseRecordWindow::vencimentoAlterado);
    onFocusIn(valor_, [this] { valor_->selectAll(); });
    onFocusIn(nDocumento_, [this] { nDocumento_->selectAll(); });
    connect(terceiro, &QPushButton::clicked, this, &ExpenseRecordWindow::abreTerceiros);
    // The value is split only after it passes the check.
    lumiro::ui::onLeave(valor_, [this] {
        const bool ok = deixaValor();
        if (ok)
            reparteValor();
        return ok;
    });
    lumiro::ui::onLeave(dtVencimento_, [this] { return deixaVencimento(); });
    lumiro::ui::onLeave(dtDocumento_, [this] { return deixaDataDocumento(); });
    lumiro::ui::onLeave(descricao_, [this] {
        reparteValor();
        return true;
    });
    lumiro::ui::onLeave(nDocumento_, [this] {
        reparteValor();
        return true;
    });
    // A typed third-party name is resolved on leaving, and the frames follow the result.
    lumiro::ui::onLeave(fornecedor_, [this] {
        reparteValor();
        const bool ok = deixaFornecedor();
        activaFrames();
        return ok;
    });
    lumiro::ui::onLeave(rubrica_, [this] {
        const bool ok = deixaRubrica();
        if (ok)
            rubricaEscolhida();
        activaFrames();
        return ok;
    });
    // Ignored while escrevendo_ is set. deixaRubrica emits this signal itself when it matches
    // typed text.
    connect(rubrica_, qOverload<int>(&QComboBox::activated), this, [this] {
        if (!escrevendo_)
            rubricaEscolhida();
    });
    lumiro::ui::onLeave(processamento_, [this] {
        const bool ok = deixaProcessamento();
        processamentoEscolhido();
        activaFrames();
        return ok;
    });
    connect(processamento_, qOverload<int>(&QComboBox::activated), this, [this] {
        if (!escrevendo_)
            processamentoEscolhido();
    });
    connect(figuras_->caixa(), &QCheckBox::clicked, this, &ExpenseRecordWindow::orcamentadasClicado);
    connect(zonas_, &ZonePanel::repartir, this, &ExpenseRecordWindow::reparteValor);

    // The request as the boxes hold it; a refused save or a clearing
    // focuses these boxes.
    boxes().add([this](FormularioDespesa& f) { lePedido(f); }, {});
    bind(CampoDespesa::Valor, valor_);
    bind(CampoDespesa::DataDocumento, dtDocumento_);
    if (!receita) {
        bind(CampoDespesa::NDocumento, nDocumento_);
        // Only an expense has a home field, the document number.
        setHomeField(CampoDespesa::NDocumento);
    }

    // Loads the third parties and all of the mode's headings. It then writes today's date under
    // escrevendo_ so no handler reacts.
    runAction(this, session_, QStringLiteral("1262"), [&] {
        carregaFornecedores();
        // The headings of the mode, whatever the condominium.
        carregaRubricas(false);
        escrevendo_ = true;
        dtDocumento_->setMaskedText(dates::format(QDate::currentDate()));
        escrevendo_ = false;
    });
    // The document's code serves both as the record's key and as the starting key.
    const QString key = QString::number(despesa_.codDespesa);
    start({key}, key);
    activaFrames();
}

void ExpenseRecordWindow::newRecord()
{
    // A new document of the list's condominium and third party.
    if (!despesa_.condominio.trimmed().isEmpty())
        condominio_->choose(despesa_.condominio);
    // The list's third party is chosen only when its name matches a stored one.
    if (!despesa_.fornecedor.trimmed().isEmpty())
        if (const std::optional<std::int64_t> key = terceiroDeNome(session_.db(), despesa_.fornecedor))
            fornecedor_->setChoice(*key, despesa_.fornecedor.trimmed());
}

void ExpenseRecordWindow::showing(const FormularioDespesa& form)
{
    if (form.mostrado) {
        // The stored document as it is now, its zones and accounts read again.
        condominioCarregado_.clear();
        mostraDocumento(*form.mostrado);
    } else if (mode() == records::Mode::Insert) {
        limpa();
    }
}

QWidget* ExpenseRecordWindow::nextOnEnter(QWidget* from) const
{
    // From the exercise to the third party; elsewhere as Tab.
    return from == exercicio_ ? fornecedor_ : nullptr;
}

QString ExpenseRecordWindow::codigoCondominio() const
{
    return condominio_->code();
}

// Reloads the third parties and keeps the current choice. A name typed without a key is put back
// as edit text.
void ExpenseRecordWindow::carregaFornecedores()
{
    const std::int64_t key = fornecedor_->key();
    const QString name = fornecedor_->name();
    fornecedor_->setRows(entities::ThirdPartyList::choices(session_.db()));
    fornecedor_->setChoice(key, key ? name : QString());
    if (!key)
        fornecedor_->setEditText(name);
}

// The same code as last time only refreshes the frames. Accounts, exercise and processings are
// loaded here only for a new document; a stored one gets them from mostraDocumento.
void ExpenseRecordWindow::condominioEscolhido(const QString& codigo)
{
    // What a condominium offers is read once, when it changes.
    if (codigo == condominioCarregado_) {
        activaFrames();
        return;
    }
    condominioCarregado_ = codigo;
    lumiro::ui::runAction(this, session_, QStringLiteral("1262"), [&] {
        if (mode() == records::Mode::Insert)
            pagamento_->carregaContas(banking::Choices::contasParaMovimento(session_.db(), codigo));
        carregaZonas(codigo);
        if (mode() == records::Mode::Insert) {
            exercicio_->setText(exercicioDoCondominio(session_.db(), codigo));
            processamento_->clear();
            for (const Escolha& e : processamentos(session_.db(), codigo, exercicio_->text()))
                processamento_->addItem(e.nome, QVariant::fromValue(e.chave));
            // No processing is chosen until the user picks one, so the budget fields stay hidden.
            processamento_->setCurrentIndex(-1);
            mostraCamposOrcamento(false);
        }
    });
    activaFrames();
}

// Fills the boxes from a stored document with escrevendo_ raised. The payment, budget figures, IRS
// and zones follow after it is lowered. Finally a deletion or payment opening disables every
// field, while any other opening locks only the condominium.
void ExpenseRecordWindow::mostraDocumento(const DocumentoMostrado& m)
{
    const Documento& d = m.documento;
    escrevendo_ = true;
    setWindowTitle(tituloDocumento(d.receita, d.numero, session_.languageOffset));
    exercicio_->setText(d.exercicio);
    if (!m.condominio.isEmpty())
        condominio_->choose(m.condominio);
    pagamento_->carregaContas(m.contas);
    fornecedor_->setChoice(d.codFornecedor, m.fornecedor);
    processamento_->clear();
    for (const Escolha& e : m.processamentos)
        processamento_->addItem(e.nome, QVariant::fromValue(e.chave));
    // m.processamento is an index into m.processamentos. For example, 2 selects the third row, and
    // that row's key decides whether the budget fields show.
    processamento_->setCurrentIndex(m.processamento ? int(*m.processamento) : -1);
    if (m.processamento)
        mostraTipoProcessamento(m.processamentos[*m.processamento].chave);
    else
        mostraCamposOrcamento(false);
    figuras_->setMarcada(d.orcamentada);
    if (d.orcamentada)
        carregaRubricas(true);
    rubrica_->setChoice(d.codRubrica, m.rubrica);
    descricao_->setText(d.descricao);
    nDocumento_->setText(d.nDocumento);
    // An invalid stored date leaves the box as it was.
    if (d.dtDesp.isValid())
        dtDocumento_->setMaskedText(dates::format(d.dtDesp));
    dtVencimento_->setMaskedText(d.dtVenc.isValid() ? dates::format(d.dtVenc) : QString());
    valor_->setText(m.valor);
    barra_->setText(m.registo);
    escrevendo_ = false;
    pagamento_->mostra(d.dtPag, m.formaPagamento, d.nDocPagam, m.conta);
    mostraOrcamentadoDispendido();
    verificaIRS();
    // Set after verificaIRS, which ticks the box by the heading alone.
    irs_->setChecked(d.irs);
    zonas_->mostraMetodo(metodoDoCodigo(d.reparticao));
    zonas_->mostraLinhas(d.linhas);
    if (m.avisoConta)
        lumiro::ui::mostraMensagem(this, session_, m.avisoConta, MessageKind::Warning);
    if (mode() == records::Mode::Delete || doPagamento_)
        campos_->setEnabled(false);
    else
        condominio_->combo()->setEnabled(false);
}

// leaveAmount may rewrite the text. A nonzero refusal puts "0" in the box and shows that refusal
// as a warning.
bool ExpenseRecordWindow::deixaValor()
{
    QString text = valor_->text();
    const int refusal = validators::leaveAmount(text, FILE_LOCAL::kValorBox);
    valor_->setText(refusal ? QStringLiteral("0") : text);
    if (!refusal)
        return true;
    lumiro::ui::mostraMensagem(this, session_, refusal, MessageKind::Warning);
    return false;
}

// Checked only when both dates read; a refused due date is emptied.
bool ExpenseRecordWindow::deixaVencimento()
{
    const Reading<QDate> doc = dates::readBox(dtDocumento_->maskedText());
    const Reading<QDate> venc = dates::readBox(dtVencimento_->maskedText());
    if (!doc || !venc)
        return true;
    const int refusal = verificaVencimento(doc.value(), venc.value());
    if (!refusal)
        return true;
    lumiro::ui::mostraMensagem(this, session_, refusal, MessageKind::Warning);
    dtVencimento_->setMaskedText(QString());
    return false;
}

bool ExpenseRecordWindow::deixaDataDocumento()
{
    const Reading<QDate> doc = dates::readBox(dtDocumento_->maskedText());
    const Reading<QDate> venc = dates::readBox(dtVencimento_->maskedText());
    if (!doc || !venc)
        return true;
    // A refused document date is replaced by the due date.
    const int refusal = verificaDataDocumento(doc.value(), venc.value());
    if (!refusal)
        return true;
    lumiro::ui::mostraMensagem(this, session_, refusal, MessageKind::Warning);
    dtDocumento_->setMaskedText(dates::format(venc.value()));
    return false;
}

bool ExpenseRecordWindow::deixaFornecedor()
{
    // Only a name typed without a chosen key needs a lookup.
    if (fornecedor_->name().isEmpty() || fornecedor_->key() != 0)
        return true;
    std::optional<std::int64_t> key;
    lumiro::ui::runAction(this, session_, QStringLiteral("1262"), [&] { key = terceiroDeNome(session_.db(), fornecedor_->name()); });
    if (key) {
        fornecedor_->setChoice(*key, fornecedor_->name());
        return true;
    }
    lumiro::ui::mostraMensagem(this, session_, txt::RegistoInexistente, MessageKind::Warning);
    fornecedor_->setChoice(0, QString());
    return false;
}

// Matches typed text against the rows with text::equals. A match selects the row and emits
// activated, so the same handling as a pick runs. Anything else is warned of and cleared.
bool ExpenseRecordWindow::deixaRubrica()
{
    if (rubrica_->name().isEmpty() || rubrica_->key() != 0)
        return true;
    for (int i = 0; i < rubrica_->count(); ++i)
        if (text::equals(rubrica_->itemText(i).trimmed(), rubrica_->name())) {
            rubrica_->setCurrentIndex(i);
            emit rubrica_->activated(i);
            return true;
        }
    lumiro::ui::mostraMensagem(this, session_, txt::RegistoInexistente, MessageKind::Warning);
    rubrica_->setChoice(0, QString());
    return false;
}

// Opens the third-party window modally with the typed name. It does nothing without a registry or
// that window.
void ExpenseRecordWindow::abreTerceiros()
{
    if (!registry_ || !registry_->has(lumiro::windows::Fornecedores::name()))
        return;
    registry_->openModal(lumiro::windows::Fornecedores::name(),
                         {&session_, this, QString(), lumiro::windows::Fornecedores{fornecedor_->name()}, std::nullopt});
    // A third party added there can be chosen now.
    lumiro::ui::runAction(this, session_, QStringLiteral("1262"), [this] { carregaFornecedores(); });
}

// All four boxes must be filled; the payment frame follows the same value.
void ExpenseRecordWindow::activaFrames()
{
    const bool preenchido = !codigoCondominio().isEmpty() && !fornecedor_->name().isEmpty()
        && !processamento_->currentText().trimmed().isEmpty() && !rubrica_->name().isEmpty();
    for (QGroupBox* frame : {docForn_, reparticao_, impressao_})
        frame->setEnabled(preenchido);
    pagamento_->activa(preenchido);
}

// Clears the boxes under escrevendo_ so no handler splits the empty value. The exercise and
// document date are kept, and the payment frame is cleared after the flag drops.
void ExpenseRecordWindow::limpa()
{
    escrevendo_ = true;
    condominio_->clear();
    condominioCarregado_.clear();
    fornecedor_->setChoice(0, QString());
    processamento_->setCurrentIndex(-1);
    processamento_->setEditText(QString());
    mostraCamposOrcamento(false);
    rubrica_->setChoice(0, QString());
    descricao_->clear();
    nDocumento_->clear();
    dtVencimento_->setMaskedText(QString());
    valor_->clear();
    zonas_->limpa();
    escrevendo_ = false;
    pagamento_->limpa();
    activaFrames();
}

// Uses the code the window was opened with.
void ExpenseRecordWindow::imprimeJustificativo()
{
    imprimeJustificativo(despesa_.codDespesa);
}

// Reads the stored document again; a missing one gets a warning and no report. The payment comes
// from the boxes and the amount from storage.
void ExpenseRecordWindow::imprimeJustificativo(std::int64_t codDespesa)
{
    lumiro::ui::runAction(this, session_, QStringLiteral("1262"), [&] {
        const std::optional<Documento> guardado = leDocumento(session_.db(), codDespesa);
        if (!guardado) {
            lumiro::ui::mostraMensagem(this, session_, txt::DocumentoInexistente, MessageKind::Warning);
            return;
        }
        // The payment as the boxes show it, the amount as stored.
        PagamentoJustificado pagamento;
        pagamento.dtPag = pagamento_->dtPag();
        pagamento.forma = pagamento_->formaPagamento();
        pagamento.numero = pagamento_->nDocPagam();
        pagamento.conta = pagamento_->contaTexto();
        pagamento.quantia = guardado->valor;
        lumiro::ui::report::showReport(
            this, session_, kJustificativo,
            JustificativoOptions{codDespesa, fraseJustificativo(pagamento, session_.languageOffset)},
            lumiro::ui::report::ReportTitles::captioned(session_.text(txt::JustificativoDeDespesa)));
    });
}

void ExpenseRecordWindow::vencimentoAlterado()
{
    const Reading<QDate> venc = dates::readBox(dtVencimento_->maskedText());
    // The agenda button needs a valid due date and an agenda window in the registry.
    agendar_->setEnabled(venc && venc.value().isValid() && registry_
                         && registry_->has(lumiro::windows::Agenda::name()));
}

void ExpenseRecordWindow::agendaVencimento()
{
    const Reading<QDate> venc = dates::readBox(dtVencimento_->maskedText());
    if (!venc || !venc.value().isValid() || !registry_ || !registry_->has(lumiro::windows::Agenda::name()))
        return;
    registry_->openModal(lumiro::windows::Agenda::name(),
                         {&session_, this, QString(), tarefaVencimento(venc.value(), codigoCondominio()), std::nullopt});
    // Focus goes back to the value box after the agenda closes.
    lumiro::ui::focusLater(valor_);
}

// Accepts a blank box, or text that matches the current row. Otherwise it picks the first row
// whose text equals what was typed; for example, typed text matching row 3 sets index 3. With no
// match it warns and empties the choice.
bool ExpenseRecordWindow::deixaProcessamento()
{
    const QString typed = processamento_->currentText().trimmed();
    if (typed.isEmpty())
        return true;
    if (processamento_->currentIndex() >= 0 && text::equals(processamento_->itemText(processamento_->currentIndex()).trimmed(), typed))
        return true;
    for (int i = 0; i < processamento_->count(); ++i)
        if (text::equals(processamento_->itemText(i).trimmed(), typed)) {
            processamento_->setCurrentIndex(i);
            return true;
        }
    lumiro::ui::mostraMensagem(this, session_, txt::RegistoInexistente, MessageKind::Warning);
    processamento_->setCurrentIndex(-1);
    processamento_->setEditText(QString());
    return false;
}

} // namespace lumiro::expenses::ui
