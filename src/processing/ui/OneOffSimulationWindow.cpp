#include "SimulationWindows.h"

#include "processing/SimulationReports.h"
#include "processing/ui/BatchResultWindows.h"

#include "core/EstadoCondominio.h"
#include "core/TextIds.h"
#include "core/report/StandardValues.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ErrorReporter.h"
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
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumiro::processing::ui {

using lumiro::ui::DataGrid;

namespace {

namespace FILE_LOCAL {
bool leftByUser(const QEvent* event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}
} // namespace FILE_LOCAL

} // namespace

OneOffSimulationWindow::OneOffSimulationWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , session_(session)
{
    setObjectName(QStringLiteral("frmSimulacaoProcExtra"));
    setWindowTitle(session.text(txt::SimulacaoDeProcessamentoPontual));
    auto t = [&session](int id) { return session.text(id); };

    auto* tarefas = new QToolBar(this);
    tarefas->setObjectName(QStringLiteral("Tarefas"));
    const auto actions = lumiro::ui::addCommands(tarefas, {t(txt::Limpar), t(txt::Imprimir)},
                                                 {QStringLiteral("Limpar"), QStringLiteral("Imprimir")});
    commands_[Limpar] = actions[0];
    commands_[Imprimir] = actions[1];

    condominio_ = new QComboBox(this);
    condominio_->setObjectName(QStringLiteral("cmbCondominio"));
    condominio_->setEditable(true);
    condominio_->setInsertPolicy(QComboBox::NoInsert);
    condominio_->setMinimumContentsLength(40);
    zona_ = new QComboBox(this);
    zona_->setObjectName(QStringLiteral("cmbZona"));
    zona_->setEditable(true);
    zona_->setInsertPolicy(QComboBox::NoInsert);

    auto* frame = new QGroupBox(t(txt::ReparticaoDeValores), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    const int baseTexts[4] = {txt::Proporcional, txt::Equitativa, txt::PermAux1, txt::PermAux2};
    const char* baseNames[4] = {"OptProp", "OptEquit", "OptPermAux1", "OptPermAux2"};
    auto* frameLayout = new QHBoxLayout(frame);
    for (int i = 0; i < 4; ++i) {
        bases_[i] = new QRadioButton(t(baseTexts[i]), frame);
        bases_[i]->setObjectName(QString::fromLatin1(baseNames[i]));
        frameLayout->addWidget(bases_[i]);
    }

    const char* totalNames[3] = {"txtValor", "TxValor", "TxValor1"};
    const char* titleNames[3] = {"TxTitulo1", "TxTitulo2", "TxTitulo3"};
    auto* values = new QGridLayout;
    values->addWidget(new QLabel(t(txt::Condominio), this), 0, 0);
    values->addWidget(condominio_, 0, 1, 1, 3);
    values->addWidget(new QLabel(t(txt::Zona), this), 1, 0);
    values->addWidget(zona_, 1, 1, 1, 3);
    for (int k = 0; k < 3; ++k) {
        totais_[k] = new QLineEdit(this);
        totais_[k]->setObjectName(QString::fromLatin1(totalNames[k]));
        totais_[k]->setAlignment(Qt::AlignRight);
        titulos_[k] = new QLineEdit(t(txt::Valor), this);
        titulos_[k]->setObjectName(QString::fromLatin1(titleNames[k]));
        values->addWidget(new QLabel(t(txt::Valor) + QStringLiteral(" %1").arg(k + 1), this), 2 + k, 0);
        values->addWidget(totais_[k], 2 + k, 1);
        values->addWidget(new QLabel(t(txt::Titulo) + QStringLiteral(" %1").arg(k + 1), this), 2 + k, 2);
        values->addWidget(titulos_[k], 2 + k, 3);
    }
    titulo_ = new QLineEdit(t(txt::SimulacaoDeProcessamento), this);
    titulo_->setObjectName(QStringLiteral("txtTitulo"));
    values->addWidget(new QLabel(t(txt::Titulo), this), 5, 0);
    values->addWidget(titulo_, 5, 1, 1, 3);
    zonas_ = new QCheckBox(t(txt::AgruparPorZonas), this);
    zonas_->setObjectName(QStringLiteral("chkZonas"));
    values->addWidget(zonas_, 6, 1);

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QString amount = QStringLiteral("99.999,99");
    const QString valor = t(txt::Valor);
    grid_ = new DataGrid({{t(txt::Zona), 1500 / 15, left},
                          {t(txt::Fraccao), 1500 / 15, left},
                          {t(txt::Permilagem), 1000 / 15, right, DataGrid::perMilleSample()},
                          {valor + QStringLiteral(" 1"), 1000 / 15, right, amount},
                          {valor + QStringLiteral(" 2"), 1000 / 15, right, amount},
                          {valor + QStringLiteral(" 3"), 1000 / 15, right, amount},
                          {t(txt::Sel), 250 / 15, Qt::AlignCenter, t(txt::Sel)}},
                         this);
    grid_->setObjectName(QStringLiteral("Quadro"));
    grid_->horizontalHeader()->setSectionsClickable(false);
    headerBand(grid_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tarefas);
    layout->addLayout(values);
    layout->addWidget(frame);
    layout->addWidget(grid_, 1);
    resize(760, 600);

    connect(commands_[Limpar], &QAction::triggered, this, &OneOffSimulationWindow::limpar);
    connect(commands_[Imprimir], &QAction::triggered, this, &OneOffSimulationWindow::imprimir);
    connect(condominio_, qOverload<int>(&QComboBox::activated), this, &OneOffSimulationWindow::condominioDeixado);
    connect(zona_, qOverload<int>(&QComboBox::activated), this, &OneOffSimulationWindow::zonaEscolhida);
    for (QRadioButton* b : bases_)
        connect(b, &QRadioButton::clicked, this, &OneOffSimulationWindow::baseEscolhida);
    connect(grid_, &DataGrid::rowActivated, this, &OneOffSimulationWindow::duploClique);
    for (QWidget* w : std::initializer_list<QWidget*>{condominio_, zona_, totais_[0], totais_[1], totais_[2], grid_})
        w->installEventFilter(this);

    lumiro::ui::runAction(this, session_, QStringLiteral("1000"), [this] {
        for (const estados::ActiveCondominium& c : estados::activeCondominiums(session_.db()))
            condominio_->addItem(c.item());
    });
    limparSimulacao();
}

QString OneOffSimulationWindow::codigoCondominio() const
{
    return condominio_->currentText().section(QLatin1Char('-'), 0, 0).trimmed();
}

SimulationBase OneOffSimulationWindow::base() const
{
    for (int i = 0; i < 4; ++i)
        if (bases_[i]->isChecked())
            return SimulationBase(i);
    return SimulationBase::Proporcional;
}

std::array<QString, 3> OneOffSimulationWindow::totals() const
{
    return {totais_[0]->text(), totais_[1]->text(), totais_[2]->text()};
}

void OneOffSimulationWindow::limparSimulacao()
{
    condominio_->setEnabled(true);
    condominio_->setCurrentIndex(-1);
    condominio_->setEditText(QString());
    zona_->clear();
    zona_->setEditText(QString());
    bases_[0]->setChecked(true);
    simulation_.clear();
    showRows();
    for (QLineEdit* box : totais_)
        box->setText(QStringLiteral("0"));
}

void OneOffSimulationWindow::limpar()
{
    limparSimulacao();
    condominio_->setFocus();
}

void OneOffSimulationWindow::showRows()
{
    std::vector<QStringList> rows;
    for (int r = 0; r < simulation_.rowCount(); ++r)
        rows.push_back(simulation_.cells(r));
    const int current = grid_->currentRow();
    grid_->setRows(std::move(rows));
    if (current >= 0 && current < grid_->rowCount())
        grid_->selectRow(current);
}

void OneOffSimulationWindow::mostraFraccoes()
{
    lumiro::ui::runAction(this, session_, QStringLiteral("1000"),
                          [this] { simulation_.load(session_.db(), codigoCondominio(), zona_->currentText(), base()); });
    showRows();
}

void OneOffSimulationWindow::repartir()
{
    simulation_.repartir(totals(), base());
    showRows();
}

void OneOffSimulationWindow::condominioDeixado()
{
    const QString text = condominio_->currentText();
    if (!text.trimmed().isEmpty()) {
        const auto source = validators::ComboSource::condominio();
        const bool refused = text.contains(QLatin1Char('-')) ? lumiro::ui::validaComboItem(condominio_, session_, source)
                                                             : lumiro::ui::validaComboCodigo(condominio_, session_, source);
        if (refused) {
            QMetaObject::invokeMethod(condominio_, [box = condominio_] { box->setFocus(); }, Qt::QueuedConnection);
            return;
        }
    }
    if (!condominio_->currentText().trimmed().isEmpty()) {
        zona_->clear();
        lumiro::ui::runAction(this, session_, QStringLiteral("1000"), [this] {
            zona_->addItems(oneoff::zoneNames(session_.db(), codigoCondominio()));
        });
        zona_->setCurrentIndex(-1);
        zona_->setEditText(QString());
    }
    mostraFraccoes();
}

void OneOffSimulationWindow::zonaEscolhida()
{
    const QString name = zona_->currentText().trimmed();
    bool known = true;
    if (!name.isEmpty())
        lumiro::ui::runAction(this, session_, QStringLiteral("1000"),
                              [&] { known = simulationZone(session_.db(), codigoCondominio(), name).has_value(); });
    if (!known) {
        lumiro::ui::mostraMensagem(this, session_.text(txt::RegistoInexistente), MessageKind::Warning,
                                   session_.languageOffset);
        zona_->setCurrentIndex(-1);
        zona_->setEditText(QString());
        QMetaObject::invokeMethod(zona_, [box = zona_] { box->setFocus(); }, Qt::QueuedConnection);
    }
    mostraFraccoes();
    repartir();
}

void OneOffSimulationWindow::baseEscolhida()
{
    mostraFraccoes();
    if (simulation_.rowCount() > 0)
        repartir();
}

bool OneOffSimulationWindow::totalDeixado(QLineEdit* box)
{
    QString text = box->text();
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    box->setText(text);
    if (readSimulationTotal(text)) {
        if (simulation_.rowCount() > 0)
            repartir();
        return true;
    }
    lumiro::ui::mostraMensagem(this, session_.text(txt::ValorInvalido), MessageKind::Warning, session_.languageOffset);
    box->setText(QStringLiteral("0"));
    QMetaObject::invokeMethod(box, [box] { box->setFocus(); }, Qt::QueuedConnection);
    return false;
}

void OneOffSimulationWindow::duploClique(int row)
{
    if (totais_[0]->text().isEmpty())
        return;
    simulation_.toggle(row);
    repartir();
}

bool OneOffSimulationWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == grid_) {
            const int row = grid_->currentRow();
            if (grid_->currentIndex().column() != OneOffSimulation::Parte1 || row < 0)
                return QWidget::eventFilter(watched, event);
            if (enter) {
                if (row + 1 < grid_->rowCount())
                    grid_->setCurrentIndex(grid_->model()->index(row + 1, OneOffSimulation::Parte1));
                return true;
            }
            if (key->key() == Qt::Key_Backspace)
                simulation_.backspace(row);
            else if (!key->text().isEmpty())
                simulation_.type(row, key->text().at(0));
            else
                return QWidget::eventFilter(watched, event);
            showRows();
            grid_->setCurrentIndex(grid_->model()->index(row, OneOffSimulation::Parte1));
            return true;
        }
        if (enter) {
            focusNextChild();
            return true;
        }
        for (QLineEdit* box : totais_)
            if (watched == box && key->text() == QStringLiteral(".")) {
                box->insert(QStringLiteral(","));
                return true;
            }
        if (watched == zona_ && key->key() == Qt::Key_Backspace)
            zona_->setCurrentIndex(-1);
    } else if (event->type() == QEvent::FocusIn) {
        for (QLineEdit* box : totais_)
            if (watched == box)
                QTimer::singleShot(0, box, &QLineEdit::selectAll);
        if (watched == zona_ && !codigoCondominio().isEmpty() && simulation_.rowCount() == 0)
            mostraFraccoes();
    } else if (event->type() == QEvent::FocusOut && !checking_ && isVisible() && FILE_LOCAL::leftByUser(event)) {
        checking_ = true;
        if (watched == condominio_)
            condominioDeixado();
        else if (watched == zona_)
            zonaEscolhida();
        for (QLineEdit* box : totais_)
            if (watched == box)
                totalDeixado(box);
        checking_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

void OneOffSimulationWindow::imprimir()
{
    OneOffSimulationPrint print;
    print.condominio = condominio_->currentText();
    print.totais = totals();
    for (int k = 0; k < 3; ++k)
        print.titulos[std::size_t(k)] = titulos_[k]->text();
    print.tituloRelatorio = titulo_->text();
    print.agruparZonas = zonas_->isChecked();
    report::Values values;
    bool prepared = false;
    lumiro::ui::runAction(this, session_, QStringLiteral("1000"), [&] {
        lumiro::ui::report::PreparaRelatorio preparation(session_, this);
        if (!preparation.temporariaAberta())
            return;
        report::WorkTables& tables = preparation.tabelas();
        tables.clear();
        const SimulationWork work = oneOffSimulationWork(simulation_, print);
        tables.insert(report::WorkTable::TCriterios, work.criterios);
        for (const WorkRow& row : work.tabela1)
            tables.insert(report::WorkTable::Tabela1, row);
        preparation.actualizaBDTemporaria();
        const std::vector<db::Row> criterios = tables.rows(report::WorkTable::TCriterios);
        values = report::standardValues(session_.db(), print.tituloRelatorio.trimmed(), QDateTime::currentDateTime());
        values.merge(oneOffSimulationValues(criterios.empty() ? db::Row() : criterios.front(),
                                            tables.rows(report::WorkTable::Tabela1),
                                            simulationTitles(print, session_.languageOffset), print.agruparZonas,
                                            session_.languageOffset));
        preparation.terminaRelatorio();
        prepared = true;
    });
    if (prepared)
        lumiro::ui::report::mostraRelatorio(this, session_, kOneOffSimulationReport, values, windowTitle());
}

} // namespace lumiro::processing::ui
