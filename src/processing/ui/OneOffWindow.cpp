/*
 * Builds the window that issues, alters or shows a one-off processing of a condominium, in the
 * mode given to the constructor. In Novo the user accepts a condominium, which then stays locked,
 * and picks a single or spread issue with its dates or issue day, due days and months. They also
 * choose a zone, total, kind and description, while OneOffGrid spreads the total over the marked
 * fractions. processar gathers everything into a OneOffRequest and runs oneoff::processar under a
 * notice, with OneOffWindowPrompts routing its messages, questions and printing back to the
 * window. Alterar and Consultar load a stored processing and disable or hide most fields.
 * codCondominio_, zonaMostrada_ and diaVenc_ hold the state the handlers share.
 */
#include "OneOffWindow.h"

#include "core/Formats.h"
#include "processing/OneOffProcessing.h"
#include "processing/ui/BaseOptions.h"
#include "processing/ui/NoticePrinting.h"
#include "processing/ui/OneOffGrid.h"

#include "core/Dates.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/DataGrid.h"
#include "core/ui/FrmInforma.h"
#include "core/ui/InputFilters.h"
#include "core/ui/Leaving.h"
#include "core/ui/MarkColumn.h"
#include "core/ui/DateBoxes.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <exception>

namespace lumiro::processing::ui {

using lumiro::ui::DataGrid;
using namespace lumiro::processing::oneoff;

namespace {

// Columns of the month grid.
enum MesColumn { ColMes = 0, ColInicial = 1, ColMarcaMes = 2 };

// The masked text of a date box with nothing typed. Both date checks return early when a box shows
// it.
const QString kEmptyDate = QStringLiteral("__-__-____");

namespace FILE_LOCAL {
// TProcessamento.Descricao holds 100 characters.
constexpr int kDescriptionLength = 100;
} // namespace FILE_LOCAL

// Novo breaks out of the switch to the final return, as does any value outside the three modes.
int caption(OneOffWindow::Mode mode)
{
    switch (mode) {
    case OneOffWindow::Mode::Novo: break;
    case OneOffWindow::Mode::Alterar: return txt::AlterarProcessamento;
    case OneOffWindow::Mode::Consultar: return txt::ConsultarProcessamento;
    }
    return txt::EfectuarProcessamentoPontual;
}

} // namespace

// The window's side of a press: its message boxes and the printing.
class OneOffWindowPrompts : public OneOffPrompts {
public:
    // print_ is the window's own printing, called with the code of the processing the press
    // produced.
    OneOffWindowPrompts(QWidget* window, Session& session, std::function<void(std::int64_t)> print)
        : window_(window), session_(session), print_(std::move(print))
    {
    }
    // The notice covering the window while the press works: it steps aside
    // for every message box and printing of the press.
    void setNotice(lumiro::ui::FrmInforma* notice) { notice_ = notice; }
    void tell(const QString& text, MessageKind kind) override
    {
        // The Pause built on the notice lasts until the message box closes. ask and print do the
        // same.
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
    // Null until setNotice; processar sets it to the progress notice before the press starts.
    lumiro::ui::FrmInforma* notice_ = nullptr;
    QWidget* window_;
    Session& session_;
    std::function<void(std::int64_t)> print_;
};

OneOffWindow::OneOffWindow(Session& session, Mode mode, std::int64_t codProcessamento, QWidget* parent)
    : WorkWindow(session,
                 {.objectName = QStringLiteral("frmProcAvisos"),
                  .captionText = caption(mode),
                  .commands = {{txt::Processar, QStringLiteral("Processar")}, {txt::Limpar, QStringLiteral("Limpar")}},
                  .location = QStringLiteral("821")},
                 parent)
    , mode_(mode)
    , codProcessamento_(codProcessamento)
{
    auto t = [&session](int id) { return session.text(id); };
    // In Alterar the first command saves instead of processing, under the Gravar text.
    if (mode_ == Mode::Alterar)
        command(0)->setText(t(txt::Gravar) + QStringLiteral("   "));

    // The condominium, fixed once accepted.
    condominio_ = lumiro::ui::CondominiumBox::create(this, session, {}, QStringLiteral("CmbCondominio"));
    row({label(txt::Condominio, QStringLiteral("lblCondominio")), condominio_->combo()})->setStretch(1, 1);

    // Issued once or spread.
    umaVez_ = new QRadioButton(t(txt::Unico), this);
    umaVez_->setObjectName(QStringLiteral("OptUmaVez"));
    periodico_ = new QRadioButton(t(txt::Repartido), this);
    periodico_->setObjectName(QStringLiteral("OptPeriodico"));
    auto* modeGroup = new QButtonGroup(this);
    modeGroup->addButton(umaVez_);
    modeGroup->addButton(periodico_);
    row({umaVez_, periodico_});

    // Single issue: the dates.
    unicoBox_ = new QWidget(this);
    data_ = new lumiro::ui::MaskedBox(formats::kDateMask, unicoBox_);
    data_->setObjectName(QStringLiteral("mkbData"));
    dtVenc_ = new lumiro::ui::MaskedBox(formats::kDateMask, unicoBox_);
    dtVenc_->setObjectName(QStringLiteral("MkbDtVenc"));
    auto* unicoRow = new QHBoxLayout(unicoBox_);
    unicoRow->setContentsMargins(0, 0, 0, 0);
    unicoRow->addWidget(label(txt::DataEmissao, QStringLiteral("lblData")));
    unicoRow->addWidget(data_);
    unicoRow->addWidget(label(txt::DataVenc, QStringLiteral("lblDtVenc")));
    unicoRow->addWidget(dtVenc_);
    unicoRow->addStretch(1);
    addRow(unicoBox_);

    // Spread: issue day, days to due date, one or several processings and
    // the months.
    repartidoBox_ = new QWidget(this);
    diaEmissao_ = new QLineEdit(repartidoBox_);
    diaEmissao_->setObjectName(QStringLiteral("TxDataEmissao"));
    diasVencimento_ = new QLineEdit(repartidoBox_);
    diasVencimento_->setObjectName(QStringLiteral("TxNDiasVencimento"));
    // Each box is sized to five zeros plus 12 pixels. The validator allows only digits, including
    // an empty text, which numeroDeixado turns into "0".
    for (QLineEdit* box : {diaEmissao_, diasVencimento_}) {
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
        // Digits only.
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    }
    auto* fraProc = new QGroupBox(repartidoBox_);
    fraProc->setObjectName(QStringLiteral("FraProc"));
    tipoGeracao_ = new QComboBox(fraProc);
    tipoGeracao_->setObjectName(QStringLiteral("CboTipoProcessamento"));
    (new QVBoxLayout(fraProc))->addWidget(tipoGeracao_);
    // The month grid has a zero-width month number column, the month's first letter and the mark
    // column. Its height fits exactly twelve rows plus 4.
    meses_ = new DataGrid({{QString(), 0}, {QString(), 24, Qt::AlignCenter}, {QString(), 24, Qt::AlignCenter}}, repartidoBox_);
    meses_->setObjectName(QStringLiteral("QuadroPeriodico"));
    meses_->horizontalHeader()->hide();
    meses_->setFixedWidth(64);
    meses_->setFixedHeight(meses_->verticalHeader()->defaultSectionSize() * 12 + 4);
    auto* repartido = new QGridLayout(repartidoBox_);
    repartido->setContentsMargins(0, 0, 0, 0);
    repartido->addWidget(label(txt::DiaDeEmissao, QStringLiteral("lblDiaEmissao")), 0, 0);
    repartido->addWidget(diaEmissao_, 0, 1);
    repartido->addWidget(label(txt::Vencimento, QStringLiteral("lblVencimento")), 1, 0);
    repartido->addWidget(diasVencimento_, 1, 1);
    repartido->addWidget(fraProc, 2, 0, 1, 2);
    repartido->addWidget(meses_, 0, 2, 4, 1);
    repartido->setColumnStretch(3, 1);
    addRow(repartidoBox_);

    // Zone, total, kind, description.
    zona_ = new QComboBox(this);
    zona_->setObjectName(QStringLiteral("cmbZona"));
    zona_->setEditable(true);
    zona_->setInsertPolicy(QComboBox::NoInsert);
    zona_->setMinimumContentsLength(20);
    valor_ = new QLineEdit(this);
    valor_->setObjectName(QStringLiteral("txtValor"));
    valor_->setAlignment(Qt::AlignRight);
    lumiro::ui::dotTypesComma(valor_);
    tipo_ = new QComboBox(this);
    tipo_->setObjectName(QStringLiteral("cmbProcessamento"));
    pluriAnual_ = new QCheckBox(t(txt::Plurianual), this);
    pluriAnual_->setObjectName(QStringLiteral("ChkPlurialAnual"));
    descricao_ = new QLineEdit(this);
    descricao_->setObjectName(QStringLiteral("txtDescricao"));
    descricao_->setMaxLength(FILE_LOCAL::kDescriptionLength);
    auto* fields = new QGridLayout;
    fields->addWidget(label(txt::Zona, QStringLiteral("lblZonaBox")), 0, 0);
    fields->addWidget(zona_, 0, 1);
    fields->addWidget(label(txt::Valor, QStringLiteral("lblValor")), 0, 2);
    fields->addWidget(valor_, 0, 3);
    fields->addWidget(label(txt::TipoProcessam, QStringLiteral("lblProcessamento")), 1, 0);
    fields->addWidget(tipo_, 1, 1);
    fields->addWidget(pluriAnual_, 1, 2, 1, 2);
    fields->addWidget(label(txt::Descricao_10696, QStringLiteral("lblDescricaoBox")), 2, 0);
    fields->addWidget(descricao_, 2, 1, 1, 3);
    body()->addLayout(fields);

    // The base of the distribution and the fractions.
    bases_ = new BaseOptions(session, txt::ReparticaoDeValoresPelasFraccoes, this);
    addRow(bases_);
    // The grid's totalTyped test is true while the total box holds non-blank text.
    grid_ = new OneOffGrid(session, this, [this] { return !valor_->text().trimmed().isEmpty(); });
    grid_->setMarking(editable());
    addRow(grid_->grid(), 1);

    // Printing.
    imprimir_ = new QCheckBox(t(txt::ImprimirDocumentos), this);
    imprimir_->setObjectName(QStringLiteral("optImprimir"));
    lblMensagem_ = label(txt::MensagemParaImprimir, QStringLiteral("lblMensagem"));
    mensagem_ = new QPlainTextEdit(this);
    mensagem_->setObjectName(QStringLiteral("txtMensagem"));
    mensagem_->setTabChangesFocus(true);
    mensagem_->setFixedHeight(mensagem_->fontMetrics().lineSpacing() * 3 + 10);
    lblMensagem_->hide();
    mensagem_->hide();
    addRow(imprimir_);
    addRow(lblMensagem_);
    addRow(mensagem_);

    onCommand(0, [this] { processar(); });
    onCommand(1, [this] { limpar(); });
    connect(umaVez_, &QRadioButton::toggled, this, &OneOffWindow::mostrarModoEmissao);
    connect(condominio_, &lumiro::ui::CondominiumBox::accepted, this, &OneOffWindow::condominioAceite);
    // An entry chosen from the list goes on to the issue date.
    connect(condominio_->combo(), qOverload<int>(&QComboBox::activated), this, [this] {
        if (!codCondominio_.isEmpty() && data_->isVisible())
            data_->setFocus();
    });
    connect(zona_, qOverload<int>(&QComboBox::activated), this, [this] {
        if (zona_->hasFocus())
            zonaAceite();
    });
    // Backspace or Period clear the zone choice and then run zonaApagada.
    lumiro::ui::clearsChoiceOnKeys(zona_, {Qt::Key_Backspace, Qt::Key_Period}, [this] { zonaApagada(); });
    connect(tipo_, qOverload<int>(&QComboBox::currentIndexChanged), this, &OneOffWindow::tipoEscolhido);
    connect(imprimir_, &QCheckBox::toggled, this, [this](bool on) {
        lblMensagem_->setVisible(on);
        mensagem_->setVisible(on);
    });
    connect(bases_, &BaseOptions::chosen, this, [this] {
        if (editable() && !codCondominio_.isEmpty()) {
            mostrarFraccoes();
            repartir();
        }
    });
    // The other rows get their shares again.
    connect(grid_, &OneOffGrid::marksChanged, this, &OneOffWindow::repartir);
    // A double click on the mark column flips that month between marked and blank. Other columns,
    // and non-editable modes, are ignored.
    connect(meses_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!index.isValid() || index.column() != ColMarcaMes || !editable())
            return;
        const bool marked = meses_->text(index.row(), ColMarcaMes) == lumiro::ui::MarkColumn::mark();
        meses_->gridModel()->setText(index.row(), ColMarcaMes, marked ? QString() : lumiro::ui::MarkColumn::mark());
    });

    // Enter moves on, some boxes to a box of their own.
    onEnter(condominio_->combo(), [this] {
        if (data_->isVisible())
            data_->setFocus();
        else
            focusNextChild();
    });
    // When dataEnter refuses, the issue date is cleared and the focus stays on it.
    onEnter(data_, [this] {
        if (dataEnter())
            focusNextChild();
    });
    onEnter(dtVenc_, [this] { zona_->setFocus(); });
    onEnter(zona_, [this] { valor_->setFocus(); });
    onEnter(tipo_, [this] { descricao_->setFocus(); });
    // The checks of the boxes left.
    onLeave(data_, [this] {
        dataDeixada();
        return true;
    });
    onLeave(dtVenc_, [this] {
        vencimentoDeixado();
        return true;
    });
    for (QLineEdit* box : {diaEmissao_, diasVencimento_})
        onLeave(box, [this, box] { return numeroDeixado(box); });
    onLeave(valor_, [this] { return valorDeixado(); });
    onLeave(zona_, [this] {
        // zonaAceite returns true on every path, so leaving is never refused. The expression only
        // decides whether zonaAceite runs, and a blank box with a zone still shown runs it, which
        // resets the zone.
        return !editable() || (zona_->currentText().trimmed().isEmpty() && !zonaMostrada_) || zonaAceite();
    });

    // Loading.
    run(QStringLiteral("1263"), [this] {
        const SetupRow setup = SetupRow::read(session_.db());
        const db::Row& row = setup.row();
        diaEmissao_->setText(row.isNull(u"DiaEmissao") ? QStringLiteral("0") : QString::number(setup.diaEmissao()));
        diasVencimento_->setText(row.isNull(u"DiasVenc") ? QStringLiteral("0") : QString::number(setup.diasVenc()));
    });
    // Index 1 of this combo is read by processar as several processings, and any other index as
    // one.
    tipoGeracao_->addItems({t(txt::GerarUmProcessamento), t(txt::GerarVarios)});
    // tipo_ lists kindEntries in order, so its index picks the same entry everywhere.
    for (const KindEntry& k : kindEntries())
        tipo_->addItem(t(k.texto));
    std::vector<QStringList> monthRows;
    // Until a condominium's exercise months arrive, the grid shows months 1 to 12 unmarked.
    for (int m = 1; m <= 12; ++m)
        monthRows.push_back({QString::number(m), dates::monthName(m, session_.languageOffset).left(1), QString()});
    meses_->setRows(std::move(monthRows));
    if (mode_ == Mode::Novo)
        limparCampos();
    else
        carregarProcessamento();
}

void OneOffWindow::limparCampos()
{
    condominio_->combo()->setEnabled(true);
    condominio_->clear();
    codCondominio_.clear();
    diaVenc_.reset();
    descricao_->clear();
    data_->setMaskedText(QString());
    dtVenc_->setMaskedText(QString());
    valor_->clear();
    mensagem_->clear();
    // Index -1 leaves no kind chosen, and tipoEscolhido then hides and unchecks the multi-year
    // check.
    tipo_->setCurrentIndex(-1);
    tipoEscolhido();
    bases_->setBase(Base::Proporcional);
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
    // The check shows only for a chosen kind that allowsPluriAnual. A hidden check is always left
    // unchecked.
    const bool shown = i >= 0 && allowsPluriAnual(kindEntries()[std::size_t(i)].tipo);
    if (!shown)
        pluriAnual_->setChecked(false);
    pluriAnual_->setVisible(shown);
}

void OneOffWindow::condominioAceite(const QString& code)
{
    // A second accept is ignored, since the condominium can only be changed by clearing the
    // window.
    if (!editable() || !codCondominio_.isEmpty())
        return;
    // If reading the due days fails, the code is not stored and the box stays enabled for another
    // try.
    if (!run(QStringLiteral("1265"), [&] { diaVenc_ = dueDays(session_.db(), code); }))
        return;
    codCondominio_ = code;
    // Zones, fractions and months load only into an empty grid.
    if (grid_->grid()->rowCount() == 0) {
        zona_->clear();
        run(QStringLiteral("1266"), [this] { zona_->addItems(zoneNames(session_.db(), codCondominio_)); });
        zona_->setCurrentIndex(-1);
        zona_->setEditText(QString());
        mostrarFraccoes();
        mostrarMeses();
    }
    condominio_->combo()->setEnabled(false);
}

void OneOffWindow::mostrarFraccoes()
{
    grid_->fill(codCondominio_, zonaMostrada_, bases_->base());
}

void OneOffWindow::repartir()
{
    grid_->distribute(codCondominio_, bases_->base(), valor_->text());
}

void OneOffWindow::mostrarMeses()
{
    // The months come from the condominium's exercise, and their marks are cleared. With no result
    // the grid keeps its previous months and marks.
    run(QStringLiteral("1268"), [this] {
        const auto grid = exerciseMonths(session_.db(), codCondominio_);
        if (!grid)
            return; // the grid keeps its months and marks
        std::vector<QStringList> rows;
        for (int m : grid->meses)
            rows.push_back({QString::number(m), dates::monthName(m, session_.languageOffset).left(1), QString()});
        meses_->setRows(std::move(rows));
    });
}

bool OneOffWindow::zonaAceite()
{
    // In this method a failing lookup also returns true with nothing changed.
    if (!editable() || codCondominio_.isEmpty())
        return true;
    const QString nome = zona_->currentText().trimmed();
    if (nome.isEmpty()) {
        zonaApagada();
        return true;
    }
    std::optional<std::int64_t> code;
    if (!run(QStringLiteral("1269"), [&] { code = zoneCode(session_.db(), codCondominio_, nome); }))
        return true;
    // An unknown zone keeps the zone and rows already shown; only the text is blanked and
    // refocused.
    if (!code) {
        warn(txt::RegistoInexistente);
        zona_->setEditText(QString());
        lumiro::ui::focusLater(zona_);
        return true;
    }
    zonaMostrada_ = code;
    mostrarFraccoes();
    repartir();
    return true;
}

void OneOffWindow::zonaApagada()
{
    if (!editable() || codCondominio_.isEmpty())
        return;
    // With no zone, the grid shows every fraction of the condominium, and the total is spread over
    // them.
    zonaMostrada_.reset();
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
        warn(txt::DataInvalida);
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
    const QDate emissao = lumiro::ui::dateOfBox(data_);
    const QDate vencimento = lumiro::ui::dateOfBox(dtVenc_);
    // Equal dates pass. Only an issue date later than a valid due date is refused.
    if (emissao.isValid() && vencimento.isValid() && emissao > vencimento) {
        warn(txt::DataInvalidaSuperiorADataDe_10660);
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
        warn(txt::DataInvalida);
        dtVenc_->setMaskedText(QString());
        return;
    }
    const QDate emissao = lumiro::ui::dateOfBox(data_);
    // A due date on the issue date is allowed; one before it is cleared.
    if (emissao.isValid() && d.value() < emissao) {
        warn(txt::DataInvalidaInferiorADataDe_10651);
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
    // The validator already limits input to digits, but a long text such as "99999999999"
    // overflows toInt. It warns and refuses the leave.
    bool ok = false;
    text.toInt(&ok);
    if (!ok)
        warn(txt::PorFavorInsiraUmNumero);
    return ok;
}

bool OneOffWindow::valorDeixado()
{
    // The loaded modes disable the total, so leaving it changes nothing.
    if (!valor_->isEnabled())
        return true;
    const QString text = valor_->text().replace(QLatin1Char('.'), QLatin1Char(','));
    valor_->setText(text);
    // A blank total becomes "0". An unreadable one is cleared and the leave refused.
    if (text.trimmed().isEmpty()) {
        valor_->setText(QStringLiteral("0"));
    } else if (!readAmount(text)) {
        warn(txt::ValorInvalido);
        valor_->clear();
        return false;
    }
    if (editable() && !codCondominio_.isEmpty())
        repartir();
    return true;
}

void OneOffWindow::carregarProcessamento()
{
    std::optional<StoredOneOff> stored;
    run(QStringLiteral("1270"), [&] { stored = oneoff::carregarProcessamento(session_.db(), codProcessamento_); });
    // A loaded processing is always shown as a single issue with its two dates.
    umaVez_->setChecked(true);
    mostrarModoEmissao();
    if (stored) {
        condominio_->setText(stored->condominio);
        data_->setMaskedText(dates::format(stored->data));
        dtVenc_->setMaskedText(dates::format(stored->dataVenc));
        valor_->setText(stored->valor);
        // The kind is matched by value against kindEntries, so the combo index follows the same
        // order as tipo_.
        for (int i = 0; i < int(kindEntries().size()); ++i)
            if (stored->tipo && kindEntries()[std::size_t(i)].tipo == *stored->tipo)
                tipo_->setCurrentIndex(i);
        tipoEscolhido();
        pluriAnual_->setChecked(stored->pluriAnual);
        descricao_->setText(stored->descricao);
        grid_->setRows(stored->linhas);
        zona_->setEditText(stored->zona);
    }
    // Only the description and the multi-year check stay editable. Consultar disables those too
    // below.
    for (QWidget* w : std::initializer_list<QWidget*>{condominio_->combo(), data_, dtVenc_, zona_, valor_, tipo_})
        w->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{bases_->option(Base::Proporcional), bases_->option(Base::Equitativa),
                                                      umaVez_, periodico_, bases_})
        w->hide();
    imprimir_->setChecked(false);
    mensagem_->clear();
    lblMensagem_->hide();
    mensagem_->hide();
    if (mode_ == Mode::Consultar) {
        descricao_->setEnabled(false);
        pluriAnual_->setEnabled(false);
        setCommandEnabled(0, false);
        setCommandEnabled(1, false);
        imprimir_->hide();
    }
}

void OneOffWindow::limpar()
{
    // In Alterar, Limpar reloads the stored processing instead of emptying the fields.
    if (mode_ == Mode::Alterar) {
        carregarProcessamento();
        descricao_->setFocus();
        return;
    }
    limparCampos();
    condominio_->combo()->setFocus();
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
    // A non-zero refusal is a text id, shown before anything is saved.
    if (const int refusal = gridNumberRefusal(rows))
        return warn(refusal);
    if (mode_ == Mode::Alterar) {
        records::Result saved;
        if (!run(QStringLiteral("1271"), [&] {
                saved = gravarAlteracao(session_, codProcessamento_, descricao_->text(), pluriAnual_->isChecked());
            }))
            return;
        // A refused save keeps the window open. Any other save that is not done warns and closes,
        // and a done save prints when asked and closes.
        if (saved.outcome == records::Result::Outcome::Refused)
            return warn(saved.refusal.textId);
        if (!saved.isDone())
            warn(saved.refusal.textId);
        else if (imprimir_->isChecked())
            imprimirProcessamento(codProcessamento_);
        close();
        return;
    }

    OneOffRequest r;
    r.codCondominio = codCondominio_;
    r.emissao = umaVez_->isChecked() ? Emissao::Unico : Emissao::Repartido;
    r.geracao = tipoGeracao_->currentIndex() == 1 ? Geracao::Varios : Geracao::UmProcessamento;
    r.dataEmissao = lumiro::ui::dateOfBox(data_);
    r.dataVencimento = lumiro::ui::dateOfBox(dtVenc_);
    if (tipo_->currentIndex() >= 0)
        r.tipo = kindEntries()[std::size_t(tipo_->currentIndex())].tipo;
    r.valor = valor_->text();
    r.descricao = descricao_->text();
    r.pluriAnual = pluriAnual_->isChecked();
    r.diaEmissao = diaEmissao_->text().trimmed().toInt();
    r.diasVencimento = diasVencimento_->text().trimmed().toInt();
    // Each of the twelve month rows gives its month number and whether its mark column holds the
    // mark.
    for (int i = 0; i < 12; ++i) {
        r.meses.meses[std::size_t(i)] = meses_->text(i, ColMes).toInt();
        r.meses.marcados[std::size_t(i)] = meses_->text(i, ColMarcaMes) == lumiro::ui::MarkColumn::mark();
    }
    r.linhas = rows;
    r.imprimir = imprimir_->isChecked();

    // A failure of the checks: nothing was written.
    const auto result = perform<OneOffResult>(lumiro::ui::WorkProgress::Kind::Notice, [&](lumiro::ui::WorkProgress& progress) {
        progress.working();
        // The prompts live only during the press, and their notice is the progress notice, so
        // messages and printing pause it.
        OneOffWindowPrompts prompts(this, session_, [this](std::int64_t cod) { imprimirProcessamento(cod); });
        prompts.setNotice(progress.notice());
        return oneoff::processar(session_, r, prompts);
    });
    if (!result)
        return;
    // The press may hand back a new total, which replaces the typed one.
    if (result->novoValor)
        valor_->setText(*result->novoValor);
    if (result->failure) {
        // The stored failure is rethrown inside run so it is reported through run's handling. A
        // message listing the months already written follows, if any.
        run(setup_.location, [&] { std::rethrow_exception(result->failure); });
        if (!result->mesesGravados.isEmpty())
            tell(result->mesesGravados, MessageKind::Information);
    }
    switch (result->focus) {
    case OneOffFocus::DataEmissao: data_->setFocus(); break;
    case OneOffFocus::DataEmissaoSelected:
        data_->setFocus();
        data_->selectAll();
        break;
    case OneOffFocus::None: break;
    }
    // Only a result that asks for it clears the window; otherwise the entered values stay for
    // another try.
    if (result->clearsWindow())
        limparCampos();
}

} // namespace lumiro::processing::ui
