#include "DeletionWindow.h"

#include "processing/PeriodicChoices.h"
#include "processing/ui/BatchResultWindows.h"

#include "core/EstadoCondominio.h"
#include "core/TextIds.h"
#include "core/WorkCriteria.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MarkColumn.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/report/PreparaRelatorio.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <memory>

namespace lumiro::processing::ui {

using lumiro::ui::DataGrid;

namespace {

namespace FILE_LOCAL {
// Columns of the batch grid.
enum Column { Codigo = 0, Nome = 1, Marca = 2 };

bool leftByUser(const QEvent* event)
{
    // Leaving for a pop-up (the combo's list) or another window (a message
    // box) is not leaving the box.
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}
} // namespace FILE_LOCAL

} // namespace

DeletionWindow::DeletionWindow(Session& session, QWidget* parent, const QDate& today, const std::optional<Preset>& preset)
    : QWidget(parent, Qt::Window)
    , session_(session)
{
    setObjectName(QStringLiteral("frmElimProces"));
    setWindowTitle(session.text(txt::EliminarProcessamentoPeriodico));
    auto t = [&session](int id) { return session.text(id); };

    individual_ = new QRadioButton(t(txt::ProcessamentoIndividual), this);
    individual_->setObjectName(QStringLiteral("optIndividual"));
    lote_ = new QRadioButton(t(txt::ProcessamentoEmLote), this);
    lote_->setObjectName(QStringLiteral("OptLote"));
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(individual_);
    modeRow->addWidget(lote_);
    modeRow->addStretch(1);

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

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    quadro_ = new DataGrid({{t(txt::Condominio), 600 / 15, left, QStringLiteral("XXXXX")},
                            {QString(), 3300 / 15, left},
                            {t(txt::Seleccionado), 930 / 15, Qt::AlignCenter, t(txt::Seleccionado)}},
                           this);
    quadro_->setObjectName(QStringLiteral("Quadro"));
    quadro_->horizontalHeader()->setSectionsClickable(false);
    headerBand(quadro_);
    quadro_->setMinimumHeight(220);
    marks_ = new lumiro::ui::MarkColumn(quadro_, FILE_LOCAL::Marca);

    auto* lblMesAno = new QLabel(t(txt::MesEAno), this);
    lblMesAno->setObjectName(QStringLiteral("lblMesAno"));
    mes_ = new QComboBox(this);
    mes_->setObjectName(QStringLiteral("cmbMes"));
    ano_ = new lumiro::ui::MaskedBox(QStringLiteral("####"), this);
    ano_->setObjectName(QStringLiteral("mkbAno"));
    auto* monthRow = new QHBoxLayout;
    monthRow->addWidget(lblMesAno);
    monthRow->addWidget(mes_);
    monthRow->addWidget(ano_);
    monthRow->addStretch(1);

    eliminar_ = new QPushButton(t(txt::Eliminar), this);
    eliminar_->setObjectName(QStringLiteral("btnEliminar"));
    auto* sair = new QPushButton(t(txt::Sair), this);
    sair->setObjectName(QStringLiteral("btnSair"));
    for (QPushButton* b : {eliminar_, sair})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(eliminar_);
    buttons->addWidget(sair);

    barra_ = new QStatusBar(this);
    barra_->setObjectName(QStringLiteral("Barra"));
    barra_->setSizeGripEnabled(false);
    painel_ = new QLabel(barra_);
    painel_->setObjectName(QStringLiteral("painelMes"));
    barra_->addWidget(painel_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(modeRow);
    layout->addLayout(condominioRow);
    layout->addWidget(quadro_, 1);
    layout->addLayout(monthRow);
    layout->addLayout(buttons);
    layout->addWidget(barra_);

    lumiro::ui::runAction(this, session_, QStringLiteral("1001"), [this] {
        for (const estados::ActiveCondominium& c : estados::activeCondominiums(session_.db()))
            condominio_->addItem(c.item());
    });
    lumiro::ui::preencheMeses(mes_, session.languageOffset);

    connect(individual_, &QRadioButton::clicked, this, [this] { mostraModo(true); });
    connect(lote_, &QRadioButton::clicked, this, [this] {
        mostraModo(false);
        preencheLote();
    });
    connect(mes_, qOverload<int>(&QComboBox::activated), this, [this] { mostraMesAno(); });
    connect(eliminar_, &QPushButton::clicked, this, &DeletionWindow::eliminar);
    connect(sair, &QPushButton::clicked, this, &QWidget::close);
    for (QWidget* w : std::initializer_list<QWidget*>{condominio_, mes_, ano_})
        w->installEventFilter(this);

    individual_->setChecked(true);
    mostraModo(true);
    condominio_->setCurrentIndex(-1);
    condominio_->setEditText(QString());
    if (preset) {
        condominio_->setCurrentIndex(condominio_->findText(preset->condominio));
        mes_->setCurrentIndex(preset->mes >= 1 && preset->mes <= 12 ? preset->mes - 1 : -1);
        ano_->setMaskedText(preset->ano > 0 ? QString::number(preset->ano).rightJustified(4, QLatin1Char('_')) : QString());
    } else {
        const criteria::MonthOfYear proposed = criteria::proposedMonth(today.isValid() ? today : QDate::currentDate());
        mes_->setCurrentIndex(proposed.mes - 1);
        ano_->setMaskedText(QString::number(proposed.ano).rightJustified(4, QLatin1Char('_')));
    }
    mostraMesAno();
}

FrmElimProcLote* DeletionWindow::resultados() const
{
    return elimProcLote_;
}

void DeletionWindow::mostraModo(bool individual)
{
    condominio_->setVisible(individual);
    quadro_->setVisible(!individual);
    QFont font = lblCondominio_->font();
    font.setUnderline(individual);
    lblCondominio_->setFont(font);
    lblCondominio_->setVisible(individual);
}

void DeletionWindow::preencheLote()
{
    std::vector<QStringList> rows;
    lumiro::ui::runAction(this, session_, QStringLiteral("1003"), [&] {
        for (const estados::ActiveCondominium& c : estados::activeCondominiums(session_.db()))
            rows.push_back({c.codigo, c.nome, lumiro::ui::MarkColumn::mark()});
    });
    quadro_->setRows(std::move(rows));
}

void DeletionWindow::mostraMesAno()
{
    painel_->setText(deletionMonthStatus(mes_->currentIndex() < 0 ? QString() : mes_->currentText(),
                                         criteria::yearValue(ano_->maskedText()), session_.languageOffset));
}

bool DeletionWindow::validaCondominio()
{
    const QString text = condominio_->currentText();
    if (text.trimmed().isEmpty())
        return true;
    const auto source = validators::ComboSource::condominio();
    const bool refused = text.contains(QLatin1Char('-')) ? lumiro::ui::validaComboItem(condominio_, session_, source)
                                                         : lumiro::ui::validaComboCodigo(condominio_, session_, source);
    return !refused;
}

void DeletionWindow::anoDeixado()
{
    const QString text = ano_->maskedText();
    if (text == QStringLiteral("____"))
        return;
    if (criteria::validYear(criteria::yearValue(text))) {
        mostraMesAno();
        return;
    }
    lumiro::ui::mostraMensagem(this, session_.text(txt::AnoInvalido), MessageKind::Warning, session_.languageOffset);
    QMetaObject::invokeMethod(ano_, [box = ano_] { box->setFocus(); }, Qt::QueuedConnection);
}

bool DeletionWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == ano_)
                (condominio_->isVisible() ? static_cast<QWidget*>(condominio_) : quadro_)->setFocus();
            else
                focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && !checking_ && isVisible() && FILE_LOCAL::leftByUser(event)) {
        checking_ = true;
        if (watched == condominio_) {
            if (!validaCondominio())
                QMetaObject::invokeMethod(condominio_, [box = condominio_] { box->setFocus(); }, Qt::QueuedConnection);
        } else if (watched == ano_) {
            anoDeixado();
        } else if (watched == mes_) {
            mostraMesAno();
        }
        checking_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

DeletionRequest DeletionWindow::request() const
{
    DeletionRequest r;
    r.mode = individual_->isChecked() ? RunMode::Individual : RunMode::Batch;
    r.condominio = condominio_->currentText();
    for (int row = 0; row < quadro_->rowCount(); ++row)
        r.lote.push_back({quadro_->text(row, FILE_LOCAL::Codigo), quadro_->text(row, FILE_LOCAL::Nome), marks_->marked(row)});
    r.mes = mes_->currentIndex() < 0 || mes_->currentText().trimmed().isEmpty() ? 0 : mes_->currentIndex() + 1;
    r.ano = criteria::yearValue(ano_->maskedText());
    return r;
}

void DeletionWindow::eliminar()
{
    if (working_)
        return;
    const int lang = session_.languageOffset;
    auto ask = [this, lang](const DeletionQuestion& q) {
        if (q.kind == DeletionQuestion::Kind::Confirm)
            return lumiro::ui::pergunta(this, q.text, lang, true);
        return lumiro::ui::confirmaOkCancelar(this, q.text, MessageKind::Warning, lang);
    };
    std::unique_ptr<lumiro::ui::FrmInforma> cover;
    auto working = [this, &cover, lang] {
        cover = std::make_unique<lumiro::ui::FrmInforma>(lang);
        cover->iniciaForm(this);
        QApplication::processEvents();
    };
    DeletionResult result;
    working_ = true;
    lumiro::ui::runAction(this, session_, QStringLiteral("1000"), [&] {
        ProcessingDeletion deletion(session_);
        result = deletion.eliminarProcessamento(request(), ask, working);
    });
    // The cover goes before anything is said.
    if (cover)
        cover->unload();
    cover.reset();
    working_ = false;

    if (result.condominio)
        condominio_->setEditText(result.condominio->accepted() ? result.condominio->item() : QString());
    if (result.showBatch) {
        if (!elimProcLote_)
            elimProcLote_ = new FrmElimProcLote(session_, this);
        std::vector<FrmElimProcLote::Row> rows;
        for (const RefusedRow& row : result.lote)
            rows.push_back({row.codigo, row.estado});
        elimProcLote_->setRows(rows);
        elimProcLote_->show();
        elimProcLote_->raise();
    }
    for (const DeletionMessage& m : result.messages)
        lumiro::ui::mostraMensagem(this, m.text, m.kind, lang);
    if (result.failure)
        lumiro::ui::runAction(this, session_, QStringLiteral("1000"), [&] { std::rethrow_exception(result.failure); });
    switch (result.focus) {
    case DeletionFocus::Condominio: condominio_->setFocus(); break;
    case DeletionFocus::Mes: mes_->setFocus(); break;
    case DeletionFocus::None: break;
    }
}

} // namespace lumiro::processing::ui
