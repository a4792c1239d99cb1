#include "PeriodicWindow.h"

#include "processing/InsuranceNotices.h"
#include "processing/ui/BatchResultWindows.h"
#include "processing/ui/NoticePrinting.h"

#include "core/EstadoCondominio.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/WorkCriteria.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MarkColumn.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Toolbars.h"
#include "core/ui/report/PreparaRelatorio.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace lumiro::processing::ui {

using lumiro::ui::DataGrid;

namespace {

// Columns of the batch grid.
enum LoteColumn { LoteCodigo = 0, LoteNome = 1, LoteMarca = 2 };

// The message box takes at most 240 characters, the descriptions 50.
constexpr int kMessageLength = 240;
constexpr int kDescriptionLength = 50;

bool leftByUser(const QEvent* event)
{
    // Leaving for a pop-up (the combo's list) or another window (a message
    // box) is not leaving the box.
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace

struct PeriodicWindow::RunCover {
    std::unique_ptr<lumiro::ui::FrmInforma> informa;
    std::unique_ptr<QProgressDialog> progress;
};

PeriodicWindow::PeriodicWindow(Session& session, QWidget* parent, const QDate& today)
    : QWidget(parent, Qt::Window)
    , session_(session)
    , today_(today)
{
    setObjectName(QStringLiteral("frmProcessamento"));
    setWindowTitle(session.text(txt::ProcessamentoPeriodico));
    auto t = [&session](int id) { return session.text(id); };

    auto* tarefas = new QToolBar(this);
    tarefas->setObjectName(QStringLiteral("Tarefas"));
    const auto commands = lumiro::ui::addCommands(tarefas, {t(txt::Confirmar), t(txt::Limpar)},
                                                  {QStringLiteral("Confirmar"), QStringLiteral("Limpar")});
    confirmarCmd_ = commands[0];
    limparCmd_ = commands[1];

    // Mode.
    auto* label1 = new QLabel(t(txt::Processamento), this);
    label1->setObjectName(QStringLiteral("Label1"));
    individual_ = new QRadioButton(t(txt::Individual), this);
    individual_->setObjectName(QStringLiteral("optIndividual"));
    lote_ = new QRadioButton(t(txt::Lote), this);
    lote_->setObjectName(QStringLiteral("OptLote"));
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(label1);
    modeRow->addWidget(individual_);
    modeRow->addWidget(lote_);
    modeRow->addStretch(1);

    // Individual: the condominium.
    lblCondominio_ = new QLabel(t(txt::Condominio), this);
    lblCondominio_->setObjectName(QStringLiteral("lblCondominio"));
    condominio_ = new QComboBox(this);
    condominio_->setObjectName(QStringLiteral("cmbCondominio"));
    condominio_->setEditable(true);
    condominio_->setInsertPolicy(QComboBox::NoInsert);
    condominio_->setMinimumContentsLength(40);
    auto* condominioRow = new QHBoxLayout;
    condominioRow->addWidget(lblCondominio_);
    condominioRow->addWidget(condominio_, 1);

    // Batch: the active condominiums, each marked or not.
    loteBox_ = new QWidget(this);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    quadro_ = new DataGrid({{t(txt::Condominio), 700 / 15, left, QStringLiteral("XXXXX")},
                            {QString(), 5000 / 15, left},
                            {texto(txt::Seleccionado), 800 / 15, Qt::AlignCenter, texto(txt::Seleccionado)}},
                           loteBox_);
    quadro_->setObjectName(QStringLiteral("Quadro"));
    headerBand(quadro_);
    marks_ = new lumiro::ui::MarkColumn(quadro_, LoteMarca);
    auto* loteLayout = new QVBoxLayout(loteBox_);
    loteLayout->setContentsMargins(0, 0, 0, 0);
    loteLayout->addWidget(quadro_);
    loteBox_->setMinimumHeight(220);

    // Month and year.
    auto* label2 = new QLabel(t(txt::MesEAno), this);
    label2->setObjectName(QStringLiteral("Label2"));
    mes_ = new QComboBox(this);
    mes_->setObjectName(QStringLiteral("cmbMes"));
    ano_ = new lumiro::ui::MaskedBox(QStringLiteral("####"), this);
    ano_->setObjectName(QStringLiteral("mkbAno"));
    auto* monthRow = new QHBoxLayout;
    monthRow->addWidget(label2);
    monthRow->addWidget(mes_);
    monthRow->addWidget(ano_);
    monthRow->addStretch(1);

    // The descriptions of the month's processings.
    descricoes_ = new QGroupBox(t(txt::DescricaoDosProcessamentos), this);
    descricoes_->setObjectName(QStringLiteral("FrameDescricoes"));
    auto* descricoesLayout = new QGridLayout(descricoes_);
    const int captions[3] = {txt::Orcamento, txt::FundoDeReserva, txt::Seguro};
    const char* suffix[3] = {"O", "F", "S"};
    for (int i = 0; i < 3; ++i) {
        lbDescricao_[i] = new QLabel(t(captions[i]), descricoes_);
        lbDescricao_[i]->setObjectName(QStringLiteral("LbDescricao") + QLatin1String(suffix[i]));
        txDescricao_[i] = new QLineEdit(descricoes_);
        txDescricao_[i]->setObjectName(QStringLiteral("TxDescricaoProcessamento") + QLatin1String(suffix[i]));
        txDescricao_[i]->setMaxLength(kDescriptionLength);
        descricoesLayout->addWidget(lbDescricao_[i], i, 0);
        descricoesLayout->addWidget(txDescricao_[i], i, 1);
        lbDescricao_[i]->hide();
        txDescricao_[i]->hide();
    }

    // Printing.
    imprimir_ = new QCheckBox(t(txt::ImprimirAvisosDeCobranca), this);
    imprimir_->setObjectName(QStringLiteral("optImprimir"));
    lblMensagem_ = new QLabel(t(txt::Mensagem), this);
    lblMensagem_->setObjectName(QStringLiteral("lblMensagem"));
    mensagem_ = new QPlainTextEdit(this);
    mensagem_->setObjectName(QStringLiteral("txtMensagem"));
    mensagem_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mensagem_->setTabChangesFocus(true);
    mensagem_->setFixedHeight(mensagem_->fontMetrics().lineSpacing() * 4 + 10);

    barra_ = new QStatusBar(this);
    barra_->setObjectName(QStringLiteral("Barra"));
    barra_->setSizeGripEnabled(false);
    painelMes_ = new QLabel(barra_);
    painelMes_->setObjectName(QStringLiteral("painelMes"));
    barra_->addWidget(painelMes_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tarefas);
    layout->addLayout(modeRow);
    layout->addLayout(condominioRow);
    layout->addWidget(loteBox_, 1);
    layout->addLayout(monthRow);
    layout->addWidget(descricoes_);
    layout->addWidget(imprimir_);
    layout->addWidget(lblMensagem_);
    layout->addWidget(mensagem_);
    layout->addWidget(barra_);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The active condominiums in the combo, in code order.
    try {
        for (const estados::ActiveCondominium& c : estados::activeCondominiums(session.db()))
            condominio_->addItem(c.item());
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(this, session_, QStringLiteral("1001"), e);
    }
    condominio_->setCurrentIndex(-1);

    connect(confirmarCmd_, &QAction::triggered, this, &PeriodicWindow::confirmar);
    connect(limparCmd_, &QAction::triggered, this, &PeriodicWindow::limpar);
    connect(individual_, &QRadioButton::clicked, this, [this] { mostraModo(true); });
    connect(lote_, &QRadioButton::clicked, this, [this] {
        mostraModo(false);
        preencheLote();
    });
    connect(condominio_, qOverload<int>(&QComboBox::activated), this, &PeriodicWindow::condominioEscolhido);
    connect(mes_, qOverload<int>(&QComboBox::activated), this, [this] {
        mostraMesProcessamento();
        preencheDescricoes();
    });
    connect(imprimir_, &QCheckBox::toggled, this, [this](bool on) {
        mensagem_->setEnabled(on);
        lblMensagem_->setEnabled(on);
    });
    connect(mensagem_, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = mensagem_->toPlainText();
        if (text.size() > kMessageLength) {
            mensagem_->setPlainText(text.left(kMessageLength));
            mensagem_->moveCursor(QTextCursor::End);
        }
    });
    for (QWidget* w : std::initializer_list<QWidget*>{individual_, lote_, condominio_, mes_, ano_, txDescricao_[0],
                                                      txDescricao_[1], txDescricao_[2], imprimir_, mensagem_})
        w->installEventFilter(this);

    limparProcessamento();
}

PeriodicWindow::~PeriodicWindow()
{
    delete cover_;
}

FrmProcLote* PeriodicWindow::resultadosLote() const
{
    return procLote_;
}

FrmElimProcLote* PeriodicWindow::recusados() const
{
    return elimProcLote_;
}

void PeriodicWindow::limparProcessamento()
{
    lumiro::ui::preencheMeses(mes_, session_.languageOffset);
    const criteria::MonthOfYear proposed = criteria::proposedMonth(today_.isValid() ? today_ : QDate::currentDate());
    mes_->setCurrentIndex(proposed.mes - 1);
    ano_->setMaskedText(QString::number(proposed.ano));
    individual_->setChecked(true);
    mostraModo(true);
    condominio_->setCurrentIndex(-1);
    condominio_->setEditText(QString());
    imprimir_->setChecked(true);
    mensagem_->clear();
    mostraMesProcessamento();
}

void PeriodicWindow::limpar()
{
    bool confirm = false;
    if (!lumiro::ui::runAction(this, session_, QStringLiteral("1002"),
                               [&] { confirm = SetupRow::read(session_.db()).confCanc(); }))
        return;
    if (confirm && !lumiro::ui::pergunta(this, session_.text(txt::ConfirmaCancelar), session_.languageOffset))
        return;
    limparProcessamento();
}

void PeriodicWindow::mostraModo(bool individual)
{
    setUpdatesEnabled(false);
    lblCondominio_->setVisible(individual);
    condominio_->setVisible(individual);
    descricoes_->setVisible(individual);
    loteBox_->setVisible(!individual);
    if (!individual)
        for (QLineEdit* box : txDescricao_)
            box->clear();
    setUpdatesEnabled(true);
    adjustSize();
}

void PeriodicWindow::preencheLote()
{
    std::vector<QStringList> rows;
    lumiro::ui::runAction(this, session_, QStringLiteral("1003"), [&] {
        for (const estados::ActiveCondominium& c : estados::activeCondominiums(session_.db()))
            rows.push_back({c.codigo, c.nome, lumiro::ui::MarkColumn::mark()});
    });
    quadro_->setRows(std::move(rows));
}

void PeriodicWindow::mostraMesProcessamento()
{
    painelMes_->setText(monthStatus(mes_->currentText(), criteria::yearValue(ano_->maskedText()), session_.languageOffset));
}

QString PeriodicWindow::chosenCode() const
{
    return condominio_->currentText().section(QLatin1Char('-'), 0, 0).trimmed();
}

void PeriodicWindow::preencheDescricoes()
{
    // A batch bills each condominium under the run's default descriptions:
    // the hidden condominium box must not lend its month's texts to all.
    if (!individual_->isChecked())
        return;
    MonthDescriptions d;
    if (!lumiro::ui::runAction(this, session_, QStringLiteral("1004"), [&] {
            d = monthDescriptions(session_.db(), chosenCode(), mes_->currentIndex() + 1, criteria::yearValue(ano_->maskedText()),
                                  session_.languageOffset);
        }))
        return;
    const QString texts[3] = {d.orcamento, d.fundoReserva, d.seguro};
    for (int i = 0; i < 3; ++i) {
        txDescricao_[i]->setText(texts[i]);
        const bool shown = !texts[i].trimmed().isEmpty();
        lbDescricao_[i]->setVisible(shown);
        txDescricao_[i]->setVisible(shown);
    }
}

bool PeriodicWindow::validaCondominio()
{
    const QString text = condominio_->currentText();
    if (text.trimmed().isEmpty())
        return true;
    const auto source = validators::ComboSource::condominio();
    const bool refused = text.contains(QLatin1Char('-')) ? lumiro::ui::validaComboItem(condominio_, session_, source)
                                                         : lumiro::ui::validaComboCodigo(condominio_, session_, source);
    return !refused;
}

void PeriodicWindow::condominioEscolhido(int index)
{
    if (index < 0) {
        descricoes_->hide();
        return;
    }
    descricoes_->show();
    preencheDescricoes();
    if (condominio_->hasFocus())
        focusNextChild();
}

void PeriodicWindow::anoDeixado()
{
    const QString text = ano_->maskedText();
    preencheDescricoes();
    if (text == QStringLiteral("____"))
        return;
    if (criteria::validYear(criteria::yearValue(text))) {
        mostraMesProcessamento();
        return;
    }
    lumiro::ui::mostraMensagem(this, session_.text(txt::AnoInvalido), MessageKind::Warning, session_.languageOffset);
    QMetaObject::invokeMethod(ano_, [box = ano_] { box->setFocus(); }, Qt::QueuedConnection);
}

bool PeriodicWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == mensagem_ && (key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
                mensagem_->insertPlainText(QStringLiteral("\n"));
                return true;
            }
            // Enter moves on as Tab does.
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && !checking_ && isVisible() && leftByUser(event)) {
        checking_ = true;
        if (watched == condominio_) {
            if (validaCondominio())
                preencheDescricoes();
            else
                QMetaObject::invokeMethod(condominio_, [box = condominio_] { box->setFocus(); }, Qt::QueuedConnection);
        } else if (watched == ano_) {
            anoDeixado();
        } else if (watched == mes_) {
            mostraMesProcessamento();
        }
        checking_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

void PeriodicWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Centred on the screen whenever its size changes (a change of mode).
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        move(area.x() + (area.width() - frameGeometry().width()) / 2,
             area.y() + (area.height() - frameGeometry().height()) / 2);
    }
}

RunRequest PeriodicWindow::request() const
{
    RunRequest r;
    r.mode = individual_->isChecked() ? RunMode::Individual : RunMode::Batch;
    r.condominio = condominio_->currentText();
    for (int row = 0; row < quadro_->rowCount(); ++row)
        r.lote.push_back({quadro_->text(row, LoteCodigo), quadro_->text(row, LoteNome), marks_->marked(row)});
    r.mes = mes_->currentText().trimmed().isEmpty() ? 0 : mes_->currentIndex() + 1;
    r.ano = criteria::yearValue(ano_->maskedText());
    r.descricaoOrcamento = txDescricao_[0]->text();
    r.descricaoFundoReserva = txDescricao_[1]->text();
    r.descricaoSeguro = txDescricao_[2]->text();
    r.imprimir = imprimir_->isChecked();
    return r;
}

bool PeriodicWindow::progress(int done, int total)
{
    if (!cover_)
        return true;
    if (individual_->isChecked()) {
        if (!cover_->informa) {
            cover_->informa = std::make_unique<lumiro::ui::FrmInforma>(session_.languageOffset);
            cover_->informa->iniciaForm(this);
            QApplication::processEvents();
        }
        return true;
    }
    if (!cover_->progress) {
        // Application-modal: while the run's transaction is open no other
        // window may write (on the one connection it would join the run).
        cover_->progress = std::make_unique<QProgressDialog>(session_.text(txt::AProcessar), session_.text(txt::Cancelar),
                                                             0, total, this);
        QProgressDialog* p = cover_->progress.get();
        p->setObjectName(QStringLiteral("frmProgresso"));
        p->setWindowTitle(lumiro::ui::tituloAplicacao());
        p->setWindowModality(Qt::ApplicationModal);
        p->setMinimumDuration(0);
        p->setAutoClose(false);
        p->setAutoReset(false);
        p->show();
    }
    QProgressDialog* p = cover_->progress.get();
    p->setMaximum(std::max(total, 1));
    p->setValue(done);
    QApplication::processEvents();
    return !p->wasCanceled();
}

void PeriodicWindow::confirmar()
{
    if (cover_)
        return; // a run is working
    if (elimProcLote_)
        elimProcLote_->clear();
    // The condominium box is checked as when it is left.
    const RunRequest r = request();
    InsuranceNotices insurance;
    PeriodicRun run(session_, insurance);
    auto ask = [this](const RunQuestion& q) {
        if (q.kind == RunQuestion::Kind::Confirm)
            return lumiro::ui::pergunta(this, q.text, session_.languageOffset);
        return lumiro::ui::confirmaOkCancelar(this, q.text, MessageKind::Warning, session_.languageOffset);
    };
    RunResult result;
    std::exception_ptr failure;
    cover_ = new RunCover;
    try {
        result = run.run(r, ask, [this](int done, int total) { return progress(done, total); });
    } catch (...) {
        failure = std::current_exception();
    }
    // The cover goes before anything is said.
    delete cover_;
    cover_ = nullptr;
    if (failure) {
        lumiro::ui::runAction(this, session_, QStringLiteral("1000"), [&] { std::rethrow_exception(failure); });
        return;
    }
    conclude(r, result);
}

void PeriodicWindow::conclude(const RunRequest& r, const RunResult& result)
{
    const int lang = session_.languageOffset;
    if (result.condominio)
        condominio_->setEditText(result.condominio->accepted() ? result.condominio->item() : QString());
    if (r.mode == RunMode::Batch && result.outcome == RunOutcome::Done) {
        if (!procLote_)
            procLote_ = new FrmProcLote(session_, this);
        std::vector<QStringList> rows;
        for (const BatchGridRow& row : result.lote)
            rows.push_back(row.cells());
        procLote_->setRows(std::move(rows));
        procLote_->show();
        procLote_->raise();
    }
    for (const RunStep& step : result.steps) {
        switch (step.kind) {
        case RunStep::Kind::Message:
            lumiro::ui::mostraMensagem(this, step.text, step.messageKind, lang);
            break;
        case RunStep::Kind::ShowRefusals: {
            if (!elimProcLote_)
                elimProcLote_ = new FrmElimProcLote(session_, this);
            std::vector<FrmElimProcLote::Row> rows;
            for (const RefusedRow& refused : result.recusados)
                rows.push_back({refused.codigo, refused.estado});
            elimProcLote_->setRows(rows);
            elimProcLote_->setWindowTitle(step.text);
            elimProcLote_->show();
            elimProcLote_->raise();
            break;
        }
        case RunStep::Kind::PrintNotices:
            imprimir(r);
            break;
        }
    }
    switch (result.focus) {
    case RunFocus::Condominio: condominio_->setFocus(); break;
    case RunFocus::Mes: mes_->setFocus(); break;
    case RunFocus::None: break;
    }
}

void PeriodicWindow::imprimir(const RunRequest& r)
{
    NoticePrinting printing;
    if (r.mode == RunMode::Individual) {
        printing.condominios << chosenCode();
    } else {
        // Every marked condominium, whether or not the run billed it.
        for (const BatchRow& row : r.lote)
            if (row.marcado)
                printing.condominios << row.codigo.trimmed();
    }
    printing.mes = r.mes;
    printing.ano = r.ano;
    printing.mensagem = mensagem_->toPlainText();
    setEnabled(false);
    imprimirAvisos(this, session_, printing);
    setEnabled(true);
}

} // namespace lumiro::processing::ui
