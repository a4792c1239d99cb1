#include "SimulationWindows.h"

#include "processing/SimulationReports.h"
#include "processing/ui/BatchResultWindows.h"

#include "core/EstadoCondominio.h"
#include "core/CondominiumChoice.h"
#include "core/TextIds.h"
#include "core/WorkCriteria.h"
#include "core/report/StandardValues.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Toolbars.h"
#include "core/ui/report/PreparaRelatorio.h"
#include "core/ui/report/Relatorios.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumiro::processing::ui {

using lumiro::ui::DataGrid;

namespace {

namespace FILE_LOCAL {
// The grid's column of the total per instalment and of the per-mille.
constexpr int kTotalPrestacao = 9;
constexpr int kPermilagem = 10;

bool leftByUser(const QEvent* event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}
} // namespace FILE_LOCAL

} // namespace

PeriodicSimulationWindow::PeriodicSimulationWindow(Session& session, QWidget* parent, const QString& condominio,
                                                   const QString& periodo)
    : QWidget(parent, Qt::Window)
    , session_(session)
{
    setObjectName(QStringLiteral("frmSimulacaoProc"));
    setWindowTitle(session.text(txt::SimulacaoDeProcessamentoPeriodico));
    auto t = [&session](int id) { return session.text(id); };

    auto* tarefas = new QToolBar(this);
    tarefas->setObjectName(QStringLiteral("Tarefas"));
    const auto actions = lumiro::ui::addCommands(tarefas, {t(txt::Confirmar), t(txt::Limpar), t(txt::Imprimir)},
                                                 {QStringLiteral("Confirmar"), QStringLiteral("Limpar"),
                                                  QStringLiteral("Imprimir")});
    for (int i = 0; i < 3; ++i)
        commands_[i] = actions[std::size_t(i)];

    condominio_ = new QComboBox(this);
    condominio_->setObjectName(QStringLiteral("cmbCondominio"));
    condominio_->setEditable(true);
    condominio_->setInsertPolicy(QComboBox::NoInsert);
    condominio_->setMinimumContentsLength(40);
    lumiro::ui::clearsChoiceOnKeys(condominio_, {Qt::Key_Backspace, Qt::Key_Period});
    periodo_ = new lumiro::ui::MaskedBox(QStringLiteral("####"), this);
    periodo_->setObjectName(QStringLiteral("mkbPeriodo"));
    const char* names[3] = {"mkbOrc", "mkbFR", "mkbSeg"};
    for (int i = 0; i < 3; ++i) {
        prestacoes_[i] = new lumiro::ui::MaskedBox(QStringLiteral("##"), this);
        prestacoes_[i]->setObjectName(QString::fromLatin1(names[i]));
    }
    total_ = new QCheckBox(t(txt::IncluirTotalDasPrestacoes), this);
    total_->setObjectName(QStringLiteral("Check1"));

    auto* inputs = new QGridLayout;
    auto label = [this](const QString& text, const char* name) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    inputs->addWidget(label(t(txt::Condominio), "lblCondominio"), 0, 0);
    inputs->addWidget(condominio_, 0, 1, 1, 4);
    inputs->addWidget(label(t(txt::Exercicio), "Label3"), 1, 0);
    inputs->addWidget(periodo_, 1, 1);
    inputs->addWidget(label(t(txt::NDePrestacoes), "Label11"), 2, 0);
    inputs->addWidget(label(t(txt::Orcamento), "Label12"), 2, 1);
    inputs->addWidget(label(t(txt::FReserva_10986), "Label13"), 2, 2);
    inputs->addWidget(label(t(txt::Seguro), "Label14"), 2, 3);
    for (int i = 0; i < 3; ++i)
        inputs->addWidget(prestacoes_[i], 3, 1 + i);
    inputs->addWidget(total_, 3, 4);

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QString amount = QStringLiteral("99.999,99");
    grid_ = new DataGrid({{t(txt::Zona), 1500 / 15, left},
                          {t(txt::Fraccao), 1500 / 15, left},
                          {t(txt::Orcamento), 900 / 15, right, amount},
                          {t(txt::FR_11033), 900 / 15, right, amount},
                          {t(txt::Seguro), 900 / 15, right, amount},
                          {t(txt::Total), 1030 / 15, right, amount},
                          {t(txt::Orcamento), 900 / 15, right, amount},
                          {t(txt::FR_11033), 900 / 15, right, amount},
                          {t(txt::Seguro), 900 / 15, right, amount},
                          {t(txt::Total), 1030 / 15, right, amount},
                          {QString(), 0}},
                         this);
    grid_->setObjectName(QStringLiteral("Quadro"));
    const QString totais = t(txt::ValoresTotais);
    const QString cada = t(txt::CadaPrestacao);
    grid_->setHeaderRows({{QString(), QString(), totais, totais, totais, totais, cada, cada, cada, cada, QString()},
                          {t(txt::Zona), t(txt::Fraccao), t(txt::Orcamento), t(txt::FR_11033), t(txt::Seguro), t(txt::Total),
                           t(txt::Orcamento), t(txt::FR_11033), t(txt::Seguro), t(txt::Total), QString()}});
    headerBand(grid_);
    grid_->setColumnHidden(FILE_LOCAL::kPermilagem, true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tarefas);
    layout->addLayout(inputs);
    layout->addWidget(grid_, 1);
    resize(900, 520);

    connect(commands_[Confirmar], &QAction::triggered, this, &PeriodicSimulationWindow::confirmar);
    connect(commands_[Limpar], &QAction::triggered, this, &PeriodicSimulationWindow::limpar);
    connect(commands_[Imprimir], &QAction::triggered, this, &PeriodicSimulationWindow::imprimir);
    connect(condominio_, qOverload<int>(&QComboBox::activated), this, &PeriodicSimulationWindow::condominioEscolhido);
    connect(total_, &QCheckBox::toggled, this, &PeriodicSimulationWindow::mostraTotalPrestacao);
    for (QWidget* w : std::initializer_list<QWidget*>{condominio_, periodo_, prestacoes_[0], prestacoes_[1], prestacoes_[2]})
        w->installEventFilter(this);

    lumiro::ui::runAction(this, session_, QStringLiteral("1001"), [this] {
        for (const estados::ActiveCondominium& c : estados::activeCondominiums(session_.db()))
            condominio_->addItem(c.item());
    });
    total_->setChecked(true);
    limparSimulacao();
    // The budget window's condominium and exercise, as given.
    if (!condominio.trimmed().isEmpty())
        condominio_->setEditText(condominio);
    if (!periodo.trimmed().isEmpty())
        periodo_->setMaskedText(periodo);
}

void PeriodicSimulationWindow::setInputsEnabled(bool on)
{
    condominio_->setEnabled(on);
    periodo_->setEnabled(on);
    for (lumiro::ui::MaskedBox* box : prestacoes_)
        box->setEnabled(on);
}

void PeriodicSimulationWindow::limparSimulacao()
{
    setInputsEnabled(true);
    condominio_->setCurrentIndex(-1);
    condominio_->setEditText(QString());
    periodo_->setMaskedText(QString());
    for (lumiro::ui::MaskedBox* box : prestacoes_)
        box->setMaskedText(QString());
    grid_->setRows({});
    simulation_ = PeriodicSimulation();
    commands_[Confirmar]->setEnabled(true);
    commands_[Limpar]->setEnabled(false);
    commands_[Imprimir]->setEnabled(false);
}

void PeriodicSimulationWindow::limpar()
{
    limparSimulacao();
    condominio_->setFocus();
}

void PeriodicSimulationWindow::mostraTotalPrestacao()
{
    grid_->setColumnHidden(FILE_LOCAL::kTotalPrestacao, !total_->isChecked());
}

void PeriodicSimulationWindow::condominioEscolhido()
{
    const QString text = condominio_->currentText();
    if (text.trimmed().isEmpty())
        return;
    const auto source = validators::ComboSource::condominio();
    const bool refused = text.contains(QLatin1Char('-')) ? lumiro::ui::validaComboItem(condominio_, session_, source)
                                                         : lumiro::ui::validaComboCodigo(condominio_, session_, source);
    if (refused) {
        QMetaObject::invokeMethod(condominio_, [box = condominio_] { box->setFocus(); }, Qt::QueuedConnection);
        return;
    }
    lumiro::ui::runAction(this, session_, QStringLiteral("1000"), [this] {
        if (const auto periodo = periodoDoCondominio(session_.db(), condominiumCode(condominio_->currentText())))
            periodo_->setMaskedText(*periodo);
    });
}

bool PeriodicSimulationWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && watched != prestacoes_[2]) {
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && !checking_ && isVisible() && FILE_LOCAL::leftByUser(event)) {
        checking_ = true;
        if (watched == condominio_) {
            condominioEscolhido();
        } else if (watched == periodo_ && !criteria::exerciseAccepted(periodo_->maskedText())) {
            lumiro::ui::mostraMensagem(this, session_.text(txt::PeriodoInvalido), MessageKind::Warning,
                                       session_.languageOffset);
            QMetaObject::invokeMethod(periodo_, [box = periodo_] { box->setFocus(); }, Qt::QueuedConnection);
        }
        checking_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

void PeriodicSimulationWindow::confirmar()
{
    PeriodicSimulationRequest r;
    r.condominio = condominio_->currentText();
    r.periodo = periodo_->maskedText();
    r.prestacoesOrcamento = prestacoes_[0]->maskedText();
    r.prestacoesFR = prestacoes_[1]->maskedText();
    r.prestacoesSeguro = prestacoes_[2]->maskedText();
    PeriodicSimulation sim;
    if (!lumiro::ui::runAction(this, session_, QStringLiteral("1000"),
                               [&] { sim = simularProcessamentoPeriodico(session_.db(), r); }))
        return;
    if (sim.refusal != 0) {
        lumiro::ui::mostraMensagem(this, session_.text(sim.refusal), MessageKind::Warning, session_.languageOffset);
        if (sim.focusCondominio)
            condominio_->setFocus();
        else
            periodo_->setFocus();
        return;
    }
    std::vector<QStringList> rows;
    for (const PeriodicSimulationRow& row : sim.rows)
        rows.push_back(row.cells());
    grid_->setRows(std::move(rows));
    simulation_ = std::move(sim);
    commands_[Confirmar]->setEnabled(false);
    commands_[Limpar]->setEnabled(true);
    commands_[Imprimir]->setEnabled(true);
    setInputsEnabled(false);
}

void PeriodicSimulationWindow::imprimir()
{
    report::Values values;
    bool prepared = false;
    const bool total = total_->isChecked();
    lumiro::ui::runAction(this, session_, QStringLiteral("1000"), [&] {
        lumiro::ui::report::PreparaRelatorio preparation(session_, this);
        if (!preparation.temporariaAberta())
            return;
        report::WorkTables& tables = preparation.tabelas();
        tables.clear();
        const SimulationWork work = periodicSimulationWork(simulation_);
        tables.insert(report::WorkTable::TCriterios, work.criterios);
        for (const WorkRow& row : work.tabela1)
            tables.insert(report::WorkTable::Tabela1, row);
        preparation.actualizaBDTemporaria();
        const std::vector<db::Row> criterios = tables.rows(report::WorkTable::TCriterios);
        values = report::standardValues(session_.db(), windowTitle(), QDateTime::currentDateTime());
        values.merge(periodicSimulationValues(criterios.empty() ? db::Row() : criterios.front(),
                                              tables.rows(report::WorkTable::Tabela1), total, session_.languageOffset));
        preparation.terminaRelatorio();
        prepared = true;
    });
    if (prepared)
        lumiro::ui::report::mostraRelatorio(this, session_, kPeriodicSimulationReport, values, windowTitle());
}

} // namespace lumiro::processing::ui
