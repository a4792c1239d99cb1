#include "OneOffWindow.h"

#include "processing/OneOffProcessing.h"
#include "processing/ui/OneOffGrid.h"
#include "processing/ui/NoticePrinting.h"

#include "core/Dates.h"
#include "core/EstadoCondominio.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FrmInforma.h"
#include "core/ui/MarkColumn.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Toolbars.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <exception>

namespace lumiro::processing::ui {

using lumiro::ui::DataGrid;
using namespace lumiro::processing::oneoff;

namespace {

// Columns of the month grid.
enum MesColumn { ColMes = 0, ColInicial = 1, ColMarcaMes = 2 };

const QString kEmptyDate = QStringLiteral("__-__-____");

namespace FILE_LOCAL {
// TProcessamento.Descricao holds 100 characters.
constexpr int kDescriptionLength = 100;

bool leftByUser(const QEvent* event)
{
    // Leaving for a pop-up (a combo's list) or another window (a message
    // box) is not leaving the box.
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}
} // namespace FILE_LOCAL

bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// The date a box holds; invalid when empty or unreadable.
QDate boxDate(const lumiro::ui::MaskedBox* box)
{
    const Reading<QDate> r = dates::readBox(box->maskedText());
    return r ? r.value() : QDate();
}

void giveFocus(QWidget* w)
{
    QMetaObject::invokeMethod(w, [w] { w->setFocus(); }, Qt::QueuedConnection);
}

} // namespace

// The window's side of a press: its message boxes and the printing.
class OneOffWindowPrompts : public OneOffPrompts {
public:
    OneOffWindowPrompts(QWidget* window, Session& session, std::function<void(std::int64_t)> print)
        : window_(window), session_(session), print_(std::move(print))
    {
    }
    // The notice covering the window while the press works: it steps aside
    // for every message box and printing of the press.
    void setNotice(lumiro::ui::FrmInforma* notice) { notice_ = notice; }
    void tell(const QString& text, MessageKind kind) override
    {
        const lumiro::ui::FrmInforma::Pause pause(notice_);
        lumiro::ui::mostraMensagem(window_, text, kind, session_.languageOffset);
    }
    bool ask(const QString& text, bool defaultNo) override
    {
        const lumiro::ui::FrmInforma::Pause pause(notice_);
        return lumiro::ui::pergunta(window_, text, session_.languageOffset, defaultNo);
    }
    void print(std::int64_t codProcessamento) override
    {
        const lumiro::ui::FrmInforma::Pause pause(notice_);
        print_(codProcessamento);
    }

private:
    lumiro::ui::FrmInforma* notice_ = nullptr;
    QWidget* window_;
    Session& session_;
    std::function<void(std::int64_t)> print_;
};

OneOffWindow::OneOffWindow(Session& session, Mode mode, std::int64_t codProcessamento, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , session_(session)
    , mode_(mode)
    , codProcessamento_(codProcessamento)
{
    setObjectName(QStringLiteral("frmProcAvisos"));
    auto t = [&session](int id) { return session.text(id); };
    auto* tarefas = new QToolBar(this);
    tarefas->setObjectName(QStringLiteral("Tarefas"));
    const auto commands = lumiro::ui::addCommands(tarefas, {t(txt::Processar), t(txt::Limpar)},
                                                  {QStringLiteral("Processar"), QStringLiteral("Limpar")});
    processarCmd_ = commands[0];
    limparCmd_ = commands[1];

    auto label = [this](const QString& text, const char* name) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };

    // The condominium.
    condominio_ = new QComboBox(this);
    condominio_->setObjectName(QStringLiteral("CmbCondominio"));
    condominio_->setEditable(true);
    condominio_->setInsertPolicy(QComboBox::NoInsert);
    condominio_->setMinimumContentsLength(40);
    auto* condominioRow = new QHBoxLayout;
    condominioRow->addWidget(label(t(txt::Condominio), "lblCondominio"));
    condominioRow->addWidget(condominio_, 1);

    // Issued once or spread.
    umaVez_ = new QRadioButton(t(txt::Unico), this);
    umaVez_->setObjectName(QStringLiteral("OptUmaVez"));
    periodico_ = new QRadioButton(t(txt::Repartido), this);
    periodico_->setObjectName(QStringLiteral("OptPeriodico"));
    auto* modeGroup = new QButtonGroup(this);
    modeGroup->addButton(umaVez_);
    modeGroup->addButton(periodico_);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(umaVez_);
    modeRow->addWidget(periodico_);
    modeRow->addStretch(1);

    // Single issue: the dates.
    unicoBox_ = new QWidget(this);
    data_ = new lumiro::ui::MaskedBox(QStringLiteral("##-##-####"), unicoBox_);
    data_->setObjectName(QStringLiteral("mkbData"));
    dtVenc_ = new lumiro::ui::MaskedBox(QStringLiteral("##-##-####"), unicoBox_);
    dtVenc_->setObjectName(QStringLiteral("MkbDtVenc"));
    auto* unicoRow = new QHBoxLayout(unicoBox_);
    unicoRow->setContentsMargins(0, 0, 0, 0);
    unicoRow->addWidget(label(t(txt::DataEmissao), "lblData"));
    unicoRow->addWidget(data_);
    unicoRow->addWidget(label(t(txt::DataVenc), "lblDtVenc"));
    unicoRow->addWidget(dtVenc_);
    unicoRow->addStretch(1);

    // Spread: issue day, days to due date, one or several processings and
    // the months.
    repartidoBox_ = new QWidget(this);
    diaEmissao_ = new QLineEdit(repartidoBox_);
    diaEmissao_->setObjectName(QStringLiteral("TxDataEmissao"));
    diasVencimento_ = new QLineEdit(repartidoBox_);
    diasVencimento_->setObjectName(QStringLiteral("TxNDiasVencimento"));
    for (QLineEdit* box : {diaEmissao_, diasVencimento_})
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    fraProc_ = new QGroupBox(repartidoBox_);
    fraProc_->setObjectName(QStringLiteral("FraProc"));
    tipoGeracao_ = new QComboBox(fraProc_);
    tipoGeracao_->setObjectName(QStringLiteral("CboTipoProcessamento"));
    auto* fraLayout = new QVBoxLayout(fraProc_);
    fraLayout->addWidget(tipoGeracao_);
    meses_ = new DataGrid({{QString(), 0}, {QString(), 24, Qt::AlignCenter}, {QString(), 24, Qt::AlignCenter}}, repartidoBox_);
    meses_->setObjectName(QStringLiteral("QuadroPeriodico"));
    meses_->horizontalHeader()->hide();
    meses_->setFixedWidth(64);
    meses_->setFixedHeight(meses_->verticalHeader()->defaultSectionSize() * 12 + 4);
    auto* repartidoLayout = new QGridLayout(repartidoBox_);
    repartidoLayout->setContentsMargins(0, 0, 0, 0);
    repartidoLayout->addWidget(label(t(txt::DiaDeEmissao), "lblDiaEmissao"), 0, 0);
    repartidoLayout->addWidget(diaEmissao_, 0, 1);
    repartidoLayout->addWidget(label(t(txt::Vencimento), "lblVencimento"), 1, 0);
    repartidoLayout->addWidget(diasVencimento_, 1, 1);
    repartidoLayout->addWidget(fraProc_, 2, 0, 1, 2);
    repartidoLayout->addWidget(meses_, 0, 2, 4, 1);
    repartidoLayout->setColumnStretch(3, 1);

    // Zone, total, kind, description.
    zona_ = new QComboBox(this);
    zona_->setObjectName(QStringLiteral("cmbZona"));
    zona_->setEditable(true);
    zona_->setInsertPolicy(QComboBox::NoInsert);
    zona_->setMinimumContentsLength(20);
    valor_ = new QLineEdit(this);
    valor_->setObjectName(QStringLiteral("txtValor"));
    valor_->setAlignment(Qt::AlignRight);
    tipo_ = new QComboBox(this);
    tipo_->setObjectName(QStringLiteral("cmbProcessamento"));
    pluriAnual_ = new QCheckBox(t(txt::Plurianual), this);
    pluriAnual_->setObjectName(QStringLiteral("ChkPlurialAnual"));
    descricao_ = new QLineEdit(this);
    descricao_->setObjectName(QStringLiteral("txtDescricao"));
    descricao_->setMaxLength(FILE_LOCAL::kDescriptionLength);
    auto* fields = new QGridLayout;
    fields->addWidget(label(t(txt::Zona), "lblZonaBox"), 0, 0);
    fields->addWidget(zona_, 0, 1);
    fields->addWidget(label(t(txt::Valor), "lblValor"), 0, 2);
    fields->addWidget(valor_, 0, 3);
    fields->addWidget(label(t(txt::TipoProcessam), "lblProcessamento"), 1, 0);
    fields->addWidget(tipo_, 1, 1);
    fields->addWidget(pluriAnual_, 1, 2, 1, 2);
    fields->addWidget(label(t(txt::Descricao_10696), "lblDescricaoBox"), 2, 0);
    fields->addWidget(descricao_, 2, 1, 1, 3);

    // The base of the distribution.
    frame1_ = new QGroupBox(t(txt::ReparticaoDeValoresPelasFraccoes), this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    optProp_ = new QRadioButton(t(txt::Proporcional), frame1_);
    optProp_->setObjectName(QStringLiteral("OptProp"));
    optEquit_ = new QRadioButton(t(txt::Equitativa), frame1_);
    optEquit_->setObjectName(QStringLiteral("OptEquit"));
    optAux1_ = new QRadioButton(t(txt::PermAux1), frame1_);
    optAux1_->setObjectName(QStringLiteral("OptPermAux1"));
    optAux2_ = new QRadioButton(t(txt::PermAux2), frame1_);
    optAux2_->setObjectName(QStringLiteral("OptPermAux2"));
    auto* baseLayout = new QHBoxLayout(frame1_);
    for (QRadioButton* b : {optProp_, optEquit_, optAux1_, optAux2_})
        baseLayout->addWidget(b);
    baseLayout->addStretch(1);

    // The fractions.
    grid_ = new OneOffGrid(session, this, [this] { return !valor_->text().trimmed().isEmpty(); });
    grid_->setMarking(mode_ == Mode::Novo);

    // Printing.
    imprimir_ = new QCheckBox(t(txt::ImprimirDocumentos), this);
    imprimir_->setObjectName(QStringLiteral("optImprimir"));
    lblMensagem_ = label(t(txt::MensagemParaImprimir), "lblMensagem");
    mensagem_ = new QPlainTextEdit(this);
    mensagem_->setObjectName(QStringLiteral("txtMensagem"));
    mensagem_->setTabChangesFocus(true);
    mensagem_->setFixedHeight(mensagem_->fontMetrics().lineSpacing() * 3 + 10);
    lblMensagem_->hide();
    mensagem_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tarefas);
    layout->addLayout(condominioRow);
    layout->addLayout(modeRow);
    layout->addWidget(unicoBox_);
    layout->addWidget(repartidoBox_);
    layout->addLayout(fields);
    layout->addWidget(frame1_);
    layout->addWidget(grid_->grid(), 1);
    layout->addWidget(imprimir_);
    layout->addWidget(lblMensagem_);
    layout->addWidget(mensagem_);

    buildCaptions();

    connect(processarCmd_, &QAction::triggered, this, &OneOffWindow::processar);
    connect(limparCmd_, &QAction::triggered, this, &OneOffWindow::limpar);
    connect(umaVez_, &QRadioButton::toggled, this, &OneOffWindow::mostrarModoEmissao);
    // An entry chosen from the list; the combo also says "activated" when it
    // is left with the text of an entry, which the leaving itself checks.
    connect(condominio_, qOverload<int>(&QComboBox::activated), this, [this] {
        if (codCondominio_.isEmpty() && !checking_ && condominio_->hasFocus()) {
            checking_ = true;
            if (aceitaCondominio())
                data_->setFocus();
            checking_ = false;
        }
    });
    connect(zona_, qOverload<int>(&QComboBox::activated), this, [this] {
        if (checking_ || !zona_->hasFocus())
            return;
        checking_ = true;
        zonaAceite();
        checking_ = false;
    });
    connect(tipo_, qOverload<int>(&QComboBox::currentIndexChanged), this, &OneOffWindow::tipoEscolhido);
    connect(imprimir_, &QCheckBox::toggled, this, [this](bool on) {
        lblMensagem_->setVisible(on);
        mensagem_->setVisible(on);
    });
    for (QRadioButton* b : {optProp_, optEquit_, optAux1_, optAux2_})
        connect(b, &QRadioButton::clicked, this, &OneOffWindow::baseEscolhida);
    // The other rows get their shares again.
    connect(grid_, &OneOffGrid::marksChanged, this, &OneOffWindow::repartir);
    connect(meses_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!index.isValid() || index.column() != ColMarcaMes || !editable())
            return;
        const bool marked = meses_->text(index.row(), ColMarcaMes) == lumiro::ui::MarkColumn::mark();
        meses_->gridModel()->setText(index.row(), ColMarcaMes, marked ? QString() : lumiro::ui::MarkColumn::mark());
    });
    for (QWidget* w : std::initializer_list<QWidget*>{condominio_, data_, dtVenc_, zona_, valor_, tipo_, diaEmissao_,
                                                      diasVencimento_})
        w->installEventFilter(this);

    // Loading.
    lumiro::ui::runAction(this, session_, QStringLiteral("1263"), [this] {
        const SetupRow setup = SetupRow::read(session_.db());
        const db::Row& row = setup.row();
        diaEmissao_->setText(row.isNull(u"DiaEmissao") ? QStringLiteral("0") : QString::number(setup.diaEmissao()));
        diasVencimento_->setText(row.isNull(u"DiasVenc") ? QStringLiteral("0") : QString::number(setup.diasVenc()));
    });
    tipoGeracao_->addItems({t(txt::GerarUmProcessamento), t(txt::GerarVarios)});
    for (const KindEntry& k : kindEntries())
        tipo_->addItem(t(k.texto));
    std::vector<QStringList> monthRows;
    for (int m = 1; m <= 12; ++m)
        monthRows.push_back({QString::number(m), dates::monthName(m, session_.languageOffset).left(1), QString()});
    meses_->setRows(std::move(monthRows));

    if (mode_ == Mode::Novo) {
        lumiro::ui::runAction(this, session_, QStringLiteral("1264"), [this] {
            for (const estados::ActiveCondominium& c : estados::activeCondominiums(session_.db()))
                condominio_->addItem(c.item());
        });
        limparCampos();
    } else {
        carregarProcessamento();
    }
}

void OneOffWindow::buildCaptions()
{
    switch (mode_) {
    case Mode::Novo: setWindowTitle(session_.text(txt::EfectuarProcessamentoPontual)); break;
    case Mode::Alterar:
        setWindowTitle(session_.text(txt::AlterarProcessamento));
        processarCmd_->setText(session_.text(txt::Gravar) + QStringLiteral("   "));
        break;
    case Mode::Consultar: setWindowTitle(session_.text(txt::ConsultarProcessamento)); break;
    }
}

void OneOffWindow::limparCampos()
{
    condominio_->setEnabled(true);
    condominio_->setCurrentIndex(-1);
    condominio_->setEditText(QString());
    codCondominio_.clear();
    diaVenc_.reset();
    descricao_->clear();
    data_->setMaskedText(QString());
    dtVenc_->setMaskedText(QString());
    valor_->clear();
    mensagem_->clear();
    tipo_->setCurrentIndex(-1);
    tipoEscolhido();
    optProp_->setChecked(true);
    zona_->clear();
    zona_->setEditText(QString());
    zonaMostrada_.reset();
    grid_->setRows({});
    umaVez_->setChecked(true);
    tipoGeracao_->setCurrentIndex(0);
    mostrarModoEmissao();
}

void OneOffWindow::mostrarModoEmissao()
{
    const bool unico = umaVez_->isChecked();
    unicoBox_->setVisible(unico);
    repartidoBox_->setVisible(!unico);
}

void OneOffWindow::tipoEscolhido()
{
    const int i = tipo_->currentIndex();
    const bool shown = i >= 0 && allowsPluriAnual(kindEntries()[std::size_t(i)].tipo);
    if (!shown)
        pluriAnual_->setChecked(false);
    pluriAnual_->setVisible(shown);
}

bool OneOffWindow::aceitaCondominio()
{
    const QString text = condominio_->currentText();
    if (text.trimmed().isEmpty())
        return false;
    const auto source = validators::ComboSource::condominio();
    const bool refused = text.contains(QLatin1Char('-')) ? lumiro::ui::validaComboItem(condominio_, session_, source)
                                                         : lumiro::ui::validaComboCodigo(condominio_, session_, source);
    if (refused)
        return false;
    bool accepted = false;
    lumiro::ui::runAction(this, session_, QStringLiteral("1265"), [&] {
        const QString code = condominio_->currentText().section(QLatin1Char('-'), 0, 0).trimmed();
        const auto row = session_.db().queryOne(
            QStringLiteral("SELECT CodCondominio, Estado, DiaVenc FROM TCondominio WHERE CodCondominio = ?"), {code});
        if (!row) {
            lumiro::ui::mostraMensagem(this, session_.text(txt::CondominioInexistente_10446), MessageKind::Warning,
                                       session_.languageOffset);
            return;
        }
        if (!estados::isActive(row->text(u"Estado"))) {
            lumiro::ui::mostraMensagem(this, session_.text(txt::EsteCondominioNaoEstaActivo), MessageKind::Warning,
                                       session_.languageOffset);
            return;
        }
        codCondominio_ = row->text(u"CodCondominio");
        diaVenc_ = row->isNull(u"DiaVenc") ? std::nullopt : std::optional<int>(int(row->integer(u"DiaVenc")));
        accepted = true;
    });
    if (!accepted) {
        giveFocus(condominio_);
        return false;
    }
    if (grid_->grid()->rowCount() == 0) {
        preencheZonas();
        mostrarFraccoes();
        mostrarMeses();
    }
    condominio_->setEnabled(false);
    return true;
}

void OneOffWindow::preencheZonas()
{
    zona_->clear();
    lumiro::ui::runAction(this, session_, QStringLiteral("1266"),
                          [this] { zona_->addItems(zoneNames(session_.db(), codCondominio_)); });
    zona_->setCurrentIndex(-1);
    zona_->setEditText(QString());
}

oneoff::Base OneOffWindow::base() const
{
    if (optEquit_->isChecked())
        return Base::Equitativa;
    if (optAux1_->isChecked())
        return Base::PermAux1;
    if (optAux2_->isChecked())
        return Base::PermAux2;
    return Base::Proporcional;
}

void OneOffWindow::mostrarFraccoes()
{
    grid_->fill(codCondominio_, zonaMostrada_, base());
}

void OneOffWindow::repartir()
{
    grid_->distribute(codCondominio_, base(), valor_->text());
}

void OneOffWindow::mostrarMeses()
{
    lumiro::ui::runAction(this, session_, QStringLiteral("1268"), [this] {
        const auto grid = exerciseMonths(session_.db(), codCondominio_);
        if (!grid)
            return; // the grid keeps its months and marks
        std::vector<QStringList> rows;
        for (int m : grid->meses)
            rows.push_back({QString::number(m), dates::monthName(m, session_.languageOffset).left(1), QString()});
        meses_->setRows(std::move(rows));
    });
}

void OneOffWindow::zonaAceite()
{
    if (!editable() || codCondominio_.isEmpty())
        return;
    const QString nome = zona_->currentText().trimmed();
    if (nome.isEmpty()) {
        zonaApagada();
        return;
    }
    std::optional<std::int64_t> code;
    if (!lumiro::ui::runAction(this, session_, QStringLiteral("1269"),
                               [&] { code = zoneCode(session_.db(), codCondominio_, nome); }))
        return;
    if (!code) {
        lumiro::ui::mostraMensagem(this, session_.text(txt::RegistoInexistente), MessageKind::Warning,
                                   session_.languageOffset);
        zona_->setEditText(QString());
        giveFocus(zona_);
        return;
    }
    zonaMostrada_ = code;
    mostrarFraccoes();
    repartir();
}

void OneOffWindow::zonaApagada()
{
    if (!editable() || codCondominio_.isEmpty())
        return;
    zonaMostrada_.reset();
    mostrarFraccoes();
    repartir();
}

void OneOffWindow::baseEscolhida()
{
    if (!editable() || codCondominio_.isEmpty())
        return;
    mostrarFraccoes();
    repartir();
}

void OneOffWindow::dataDeixada()
{
    const QString text = data_->maskedText();
    if (text == kEmptyDate)
        return;
    const Reading<QDate> d = dates::readBox(text);
    if (!d || !d.value().isValid()) {
        lumiro::ui::mostraMensagem(this, session_.text(txt::DataInvalida), MessageKind::Warning, session_.languageOffset);
        data_->setMaskedText(QString());
        return;
    }
    // A due date already typed follows the issue date by the condominium's
    // days to due date.
    if (dtVenc_->maskedText() != kEmptyDate && !codCondominio_.isEmpty())
        dtVenc_->setMaskedText(dates::format(d.value().addDays(diaVenc_.value_or(0))));
}

bool OneOffWindow::dataEnter()
{
    const QDate emissao = boxDate(data_);
    const QDate vencimento = boxDate(dtVenc_);
    if (emissao.isValid() && vencimento.isValid() && emissao > vencimento) {
        lumiro::ui::mostraMensagem(this, session_.text(txt::DataInvalidaSuperiorADataDe_10660), MessageKind::Warning,
                                   session_.languageOffset);
        data_->setMaskedText(QString());
        return false;
    }
    return true;
}

void OneOffWindow::vencimentoDeixado()
{
    const QString text = dtVenc_->maskedText();
    if (text == kEmptyDate)
        return;
    const Reading<QDate> d = dates::readBox(text);
    if (!d || !d.value().isValid()) {
        lumiro::ui::mostraMensagem(this, session_.text(txt::DataInvalida), MessageKind::Warning, session_.languageOffset);
        dtVenc_->setMaskedText(QString());
        return;
    }
    const QDate emissao = boxDate(data_);
    if (emissao.isValid() && d.value() < emissao) {
        lumiro::ui::mostraMensagem(this, session_.text(txt::DataInvalidaInferiorADataDe_10651), MessageKind::Warning,
                                   session_.languageOffset);
        dtVenc_->setMaskedText(QString());
    }
}

bool OneOffWindow::numeroDeixado(QLineEdit* box)
{
    const QString text = box->text().trimmed();
    if (text.isEmpty()) {
        box->setText(QStringLiteral("0"));
        return true;
    }
    bool ok = false;
    text.toInt(&ok);
    if (ok)
        return true;
    lumiro::ui::mostraMensagem(this, session_.text(txt::PorFavorInsiraUmNumero), MessageKind::Warning,
                               session_.languageOffset);
    giveFocus(box);
    return false;
}

bool OneOffWindow::valorDeixado()
{
    QString text = valor_->text();
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    valor_->setText(text);
    if (text.trimmed().isEmpty()) {
        valor_->setText(QStringLiteral("0"));
    } else if (!readAmount(text)) {
        lumiro::ui::mostraMensagem(this, session_.text(txt::ValorInvalido), MessageKind::Warning, session_.languageOffset);
        valor_->clear();
        giveFocus(valor_);
        return false;
    }
    if (editable() && !codCondominio_.isEmpty())
        repartir();
    return true;
}

bool OneOffWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == diaEmissao_ || watched == diasVencimento_) {
            // Digits only (and the keys that edit or move).
            const QString typed = key->text();
            return typed.size() == 1 && typed.at(0).isPrint() && !typed.at(0).isDigit();
        }
        if (watched == valor_ && key->text() == QStringLiteral(".")) {
            valor_->insert(QStringLiteral(","));
            return true;
        }
        if (watched == zona_ && (key->key() == Qt::Key_Backspace || key->text() == QStringLiteral("."))) {
            zona_->setCurrentIndex(-1);
            zona_->setEditText(QString());
            zonaApagada();
            return true;
        }
        if (isEnter(key)) {
            if (watched == condominio_) {
                if (data_->isVisible())
                    data_->setFocus();
                else
                    focusNextChild();
            } else if (watched == data_) {
                if (dataEnter())
                    focusNextChild();
            } else if (watched == dtVenc_) {
                zona_->setFocus();
            } else if (watched == zona_) {
                valor_->setFocus();
            } else if (watched == tipo_) {
                descricao_->setFocus();
            } else {
                focusNextChild();
            }
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && !checking_ && isVisible() && FILE_LOCAL::leftByUser(event)) {
        checking_ = true;
        if (watched == condominio_ && codCondominio_.isEmpty() && editable())
            aceitaCondominio();
        else if (watched == data_)
            dataDeixada();
        else if (watched == dtVenc_)
            vencimentoDeixado();
        else if (watched == diaEmissao_ || watched == diasVencimento_)
            numeroDeixado(static_cast<QLineEdit*>(watched));
        else if (watched == valor_ && valor_->isEnabled())
            valorDeixado();
        else if (watched == zona_ && editable() && (!zona_->currentText().trimmed().isEmpty() || zonaMostrada_))
            zonaAceite();
        checking_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

void OneOffWindow::carregarProcessamento()
{
    std::optional<StoredOneOff> stored;
    lumiro::ui::runAction(this, session_, QStringLiteral("1270"),
                          [&] { stored = oneoff::carregarProcessamento(session_.db(), codProcessamento_); });
    umaVez_->setChecked(true);
    mostrarModoEmissao();
    if (stored) {
        condominio_->setEditText(stored->condominio);
        data_->setMaskedText(dates::format(stored->data));
        dtVenc_->setMaskedText(dates::format(stored->dataVenc));
        valor_->setText(stored->valor);
        for (int i = 0; i < int(kindEntries().size()); ++i)
            if (stored->tipo && kindEntries()[std::size_t(i)].tipo == *stored->tipo)
                tipo_->setCurrentIndex(i);
        tipoEscolhido();
        pluriAnual_->setChecked(stored->pluriAnual);
        descricao_->setText(stored->descricao);
        grid_->setRows(stored->linhas);
        zona_->setEditText(stored->zona);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{condominio_, data_, dtVenc_, zona_, valor_, tipo_})
        w->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{optProp_, optEquit_, umaVez_, periodico_, frame1_})
        w->hide();
    imprimir_->setChecked(false);
    mensagem_->clear();
    lblMensagem_->hide();
    mensagem_->hide();
    if (mode_ == Mode::Consultar) {
        descricao_->setEnabled(false);
        pluriAnual_->setEnabled(false);
        processarCmd_->setEnabled(false);
        limparCmd_->setEnabled(false);
        imprimir_->hide();
    }
}

void OneOffWindow::limpar()
{
    if (mode_ == Mode::Alterar) {
        carregarProcessamento();
        descricao_->setFocus();
        return;
    }
    limparCampos();
    condominio_->setFocus();
}

void OneOffWindow::imprimirProcessamento(std::int64_t codProcessamento)
{
    NoticePrinting printing;
    printing.codProcessamento = codProcessamento;
    printing.mensagem = mensagem_->toPlainText();
    // Nothing is edited while the notices print; each control keeps its own
    // state for afterwards (the condominium stays locked).
    setEnabled(false);
    imprimirAvisos(this, session_, printing);
    setEnabled(true);
}

void OneOffWindow::processar()
{
    if (mode_ == Mode::Consultar)
        return;
    const std::vector<GridRow> rows = grid_->rows();
    if (const int refusal = gridNumberRefusal(rows)) {
        lumiro::ui::mostraMensagem(this, session_.text(refusal), MessageKind::Warning, session_.languageOffset);
        return;
    }
    if (mode_ == Mode::Alterar) {
        bool found = false;
        if (!lumiro::ui::runAction(this, session_, QStringLiteral("1271"), [&] {
                found = gravarAlteracao(session_.db(), codProcessamento_, descricao_->text(), pluriAnual_->isChecked());
            }))
            return;
        if (!found)
            lumiro::ui::mostraMensagem(this, session_.text(txt::RegistoInexistente), MessageKind::Warning,
                                       session_.languageOffset);
        else if (imprimir_->isChecked())
            imprimirProcessamento(codProcessamento_);
        close();
        return;
    }

    OneOffRequest r;
    r.codCondominio = codCondominio_;
    r.emissao = umaVez_->isChecked() ? Emissao::Unico : Emissao::Repartido;
    r.geracao = tipoGeracao_->currentIndex() == 1 ? Geracao::Varios : Geracao::UmProcessamento;
    r.dataEmissao = boxDate(data_);
    r.dataVencimento = boxDate(dtVenc_);
    if (tipo_->currentIndex() >= 0)
        r.tipo = kindEntries()[std::size_t(tipo_->currentIndex())].tipo;
    r.valor = valor_->text();
    r.descricao = descricao_->text();
    r.pluriAnual = pluriAnual_->isChecked();
    r.diaEmissao = diaEmissao_->text().trimmed().toInt();
    r.diasVencimento = diasVencimento_->text().trimmed().toInt();
    for (int i = 0; i < 12; ++i) {
        r.meses.meses[std::size_t(i)] = meses_->text(i, ColMes).toInt();
        r.meses.marcados[std::size_t(i)] = meses_->text(i, ColMarcaMes) == lumiro::ui::MarkColumn::mark();
    }
    r.linhas = rows;
    r.imprimir = imprimir_->isChecked();

    OneOffWindowPrompts prompts(this, session_, [this](std::int64_t cod) { imprimirProcessamento(cod); });
    OneOffResult result;
    std::exception_ptr failure;
    {
        lumiro::ui::FrmInforma notice(session_.languageOffset);
        notice.iniciaForm(this);
        prompts.setNotice(&notice);
        try {
            result = oneoff::processar(session_, r, prompts);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        // A failure of the checks: nothing was written.
        lumiro::ui::runAction(this, session_, QStringLiteral("821"), [&] { std::rethrow_exception(failure); });
        return;
    }
    if (result.novoValor)
        valor_->setText(*result.novoValor);
    if (result.failure) {
        lumiro::ui::runAction(this, session_, QStringLiteral("821"), [&] { std::rethrow_exception(result.failure); });
        if (!result.mesesGravados.isEmpty())
            lumiro::ui::mostraMensagem(this, result.mesesGravados, MessageKind::Information, session_.languageOffset);
    }
    switch (result.focus) {
    case OneOffFocus::DataEmissao: data_->setFocus(); break;
    case OneOffFocus::DataEmissaoSelected:
        data_->setFocus();
        data_->selectAll();
        break;
    case OneOffFocus::None: break;
    }
    if (result.clearsWindow())
        limparCampos();
}

} // namespace lumiro::processing::ui
