#include "PenaltiesWindow.h"

#include "processing/ui/BatchResultWindows.h"
#include "processing/ui/PenaltyTableWindow.h"

#include "core/Dates.h"
#include "core/EstadoCondominio.h"
#include "core/TextIds.h"
#include "core/Validators.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MarkColumn.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Toolbars.h"
#include "core/ui/report/PreparaRelatorio.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumiro::processing::ui {

using lumiro::ui::DataGrid;

namespace {
namespace FILE_LOCAL {

const QString kMaskData = QStringLiteral("##-##-####");

bool leftByUser(const QEvent* event)
{
    // Leaving for a pop-up (the combo's list) or another window (a message
    // box) is not leaving the box.
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace FILE_LOCAL
} // namespace

PenaltiesWindow::PenaltiesWindow(Session& session, QWidget* parent, const QDate& today)
    : QWidget(parent, Qt::Window)
    , session_(session)
{
    setObjectName(QStringLiteral("frmPenalizacoes"));
    setWindowTitle(session.text(txt::Penalizacoes));
    auto t = [&session](int id) { return session.text(id); };

    auto* tarefas = new QToolBar(this);
    tarefas->setObjectName(QStringLiteral("Tarefas"));
    QAction* calcular =
        lumiro::ui::addCommands(tarefas, {t(txt::CalcularValores)}, {QStringLiteral("CalcularValores")}).front();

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

    condominio_ = new QComboBox(this);
    condominio_->setObjectName(QStringLiteral("cmbCondominio"));
    condominio_->setEditable(true);
    condominio_->setInsertPolicy(QComboBox::NoInsert);
    condominio_->setMinimumContentsLength(40);

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    quadro_ = new DataGrid({{t(txt::Condominio), 600 / 15, left, QStringLiteral("XXXXX")},
                            {QString(), 4000 / 15, left},
                            {t(txt::Seleccionado), 500 / 15, Qt::AlignCenter, t(txt::Seleccionado)}},
                           this);
    quadro_->setObjectName(QStringLiteral("Quadro"));
    headerBand(quadro_);
    quadro_->setMinimumHeight(220);
    marks_ = new lumiro::ui::MarkColumn(quadro_, LoteMarca);

    auto* label2 = new QLabel(t(txt::Data), this);
    label2->setObjectName(QStringLiteral("Label2"));
    data_ = new lumiro::ui::MaskedBox(FILE_LOCAL::kMaskData, this);
    data_->setObjectName(QStringLiteral("mkbData"));
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(label2);
    dateRow->addWidget(data_);
    dateRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tarefas);
    layout->addLayout(modeRow);
    layout->addWidget(condominio_);
    layout->addWidget(quadro_, 1);
    layout->addLayout(dateRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The active condominiums, the first one chosen.
    lumiro::ui::runAction(this, session_, QStringLiteral("1334"), [this] {
        for (const estados::ActiveCondominium& c : estados::activeCondominiums(session_.db()))
            condominio_->addItem(c.item());
    });
    condominio_->setCurrentIndex(condominio_->count() > 0 ? 0 : -1);

    connect(calcular, &QAction::triggered, this, &PenaltiesWindow::calcularValores);
    connect(individual_, &QRadioButton::clicked, this, [this] { mostraModo(true); });
    connect(lote_, &QRadioButton::clicked, this, [this] {
        mostraModo(false);
        preencheLote();
    });
    connect(data_, &QLineEdit::textChanged, this, &PenaltiesWindow::dataMudou);
    for (QWidget* w : std::initializer_list<QWidget*>{condominio_, data_})
        w->installEventFilter(this);

    data_->setMaskedText(dates::format(today.isValid() ? today : QDate::currentDate()));
    dataMudou();
    individual_->setChecked(true);
    mostraModo(true);
}

QDate PenaltiesWindow::dataCalculo() const
{
    const auto read = dates::readBox(data_->maskedText());
    return read ? read.value() : QDate();
}

void PenaltiesWindow::dataMudou()
{
    setProperty("dataPenalizacao", dataCalculo());
}

void PenaltiesWindow::mostraModo(bool individual)
{
    setUpdatesEnabled(false);
    condominio_->setVisible(individual);
    quadro_->setVisible(!individual);
    quadro_->setRows({});
    setUpdatesEnabled(true);
    adjustSize();
}

void PenaltiesWindow::preencheLote()
{
    std::vector<QStringList> rows;
    lumiro::ui::runAction(this, session_, QStringLiteral("1335"), [&] {
        for (const estados::ActiveCondominium& c : estados::activeCondominiums(session_.db()))
            rows.push_back({c.codigo, c.nome, lumiro::ui::MarkColumn::mark()});
    });
    quadro_->setRows(std::move(rows));
}

bool PenaltiesWindow::validaCondominio()
{
    const QString text = condominio_->currentText();
    const auto source = validators::ComboSource::condominio();
    const bool refused = text.contains(QLatin1Char('-')) ? lumiro::ui::validaComboItem(condominio_, session_, source)
                                                         : lumiro::ui::validaComboCodigo(condominio_, session_, source);
    return !refused;
}

void PenaltiesWindow::dataDeixada()
{
    const QString text = data_->maskedText();
    // An empty box may be left; the button refuses it.
    if (validators::dataVazia(text) || dates::readBox(text))
        return;
    lumiro::ui::mostraMensagem(this, session_.text(txt::DataInvalida), MessageKind::Warning, session_.languageOffset);
    QMetaObject::invokeMethod(data_, [box = data_] { box->setFocus(); }, Qt::QueuedConnection);
}

void PenaltiesWindow::calcularValores()
{
    const int lang = session_.languageOffset;
    auto refuse = [&](int text, QWidget* focus) {
        lumiro::ui::mostraMensagem(this, session_.text(text), MessageKind::Warning, lang);
        if (focus)
            focus->setFocus();
    };
    const QString text = data_->maskedText();
    const auto data = dates::readBox(text);
    if (validators::dataVazia(text) || (data && !data.value().isValid()))
        return refuse(txt::DataEDePreenchimentoObrigatorio, data_);
    if (!data)
        return refuse(txt::DataInvalida, data_);

    PenaltyContext context;
    context.data = data.value();
    if (individual_->isChecked()) {
        if (condominio_->currentText().trimmed().isEmpty())
            return refuse(txt::InsiraOCondominioACalcularPenalizacoes, nullptr);
        if (!validaCondominio())
            return;
        context.origem = PenaltyOrigin::Individual;
        context.condominios << condominio_->currentText().section(QLatin1Char('-'), 0, 0).trimmed();
    } else {
        context.origem = PenaltyOrigin::Lote;
        for (int r = 0; r < quadro_->rowCount(); ++r)
            if (marks_->marked(r))
                context.condominios << quadro_->text(r, LoteCodigo).trimmed();
    }

    // The window stays covered while the table computes and is open.
    lumiro::ui::FrmInforma informa(lang);
    informa.iniciaForm(this);
    QApplication::processEvents();
    {
        PenaltyTableWindow table(session_, context, this);
        table.setWindowModality(Qt::ApplicationModal);
        table.exec();
    }
    informa.unload();
}

bool PenaltiesWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == condominio_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            validaCondominio();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == data_ && !checking_ && isVisible()
               && FILE_LOCAL::leftByUser(event)) {
        checking_ = true;
        dataDeixada();
        checking_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

void PenaltiesWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Centred on the screen whenever its size changes (a change of layout).
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        move(area.x() + (area.width() - frameGeometry().width()) / 2,
             area.y() + (area.height() - frameGeometry().height()) / 2);
    }
}

} // namespace lumiro::processing::ui
