// The pages of the current-account window after the two grid pages: payer,
// third parties, condominiums, general values and debt ageing.
#include "CurrentAccountsWindow.h"

#include "listings/DebtAgeing.h"
#include "listings/OutstandingValues.h"
#include "listings/PayerAccount.h"
#include "listings/CondominiumsAccount.h"
#include "listings/ThirdPartyAccount.h"
#include "listings/ui/ListingRunner.h"

#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/Validators.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/NamedCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumiro::listings::ui {

using lumiro::ui::CondominiumBox;
using lumiro::ui::MaskedBox;
using lumiro::ui::NamedCombo;

namespace {
namespace FILE_LOCAL {

QWidget* newPage(QTabWidget* tabs, const QString& caption, const QString& objectName)
{
    auto* page = new QWidget(tabs);
    page->setObjectName(objectName);
    new QVBoxLayout(page);
    tabs->addTab(page, caption);
    return page;
}

void rowIn(QWidget* page, std::initializer_list<QWidget*> widgets)
{
    auto* r = new QHBoxLayout;
    for (QWidget* w : widgets)
        r->addWidget(w);
    r->addStretch(1);
    static_cast<QVBoxLayout*>(page->layout())->addLayout(r);
}

void endPage(QWidget* page)
{
    static_cast<QVBoxLayout*>(page->layout())->addStretch(1);
}

QGroupBox* frame(QWidget* parent, const QString& caption, const QString& objectName,
                 std::initializer_list<QWidget*> widgets)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(objectName);
    auto* layout = new QHBoxLayout(box);
    for (QWidget* w : widgets)
        layout->addWidget(w);
    return box;
}

} // namespace FILE_LOCAL
} // namespace

// --- Page 2 "Condómino" ---------------------------------------------------------

void CurrentAccountsWindow::buildCondomino()
{
    QWidget* page = FILE_LOCAL::newPage(tabs_, session_.text(txt::Condomino), QStringLiteral("Pagina2"));
    entidade_ = namedCombo(QStringLiteral("cmbEntidade"), NamedList::Pagadores, true);
    cCorrente2_ = list(QStringLiteral("cmbCCorrente2"),
                       {txt::ContaCorrente, txt::ValoresPorLiquidar_12193, txt::ValoresLiquidados});
    condominio3_ = condominiumBox(QStringLiteral("cmbCondominio3"));
    listagem1_ = list(QStringLiteral("cmbListagem1"), {txt::Resumida, txt::Detalhada});
    datas1_ = {dateBox(QStringLiteral("mkbDtDe1")), dateBox(QStringLiteral("mkbDtAte1")), false};
    excluirInactivos_ = checkBox(txt::ExcluirCondominiosInactivos, QStringLiteral("ChkExcluirCondominiosInactivos"));
    // The payer's own "Excluir créditos": the fractions page's box is not seen from here.
    excCreditos2_ = checkBox(txt::ExcluirCreditos, QStringLiteral("ChkExcCreditosCondomino"));

    FILE_LOCAL::rowIn(page, {label(txt::Condomino, QStringLiteral("Label21")), entidade_});
    FILE_LOCAL::rowIn(page, {label(txt::Listagem, QStringLiteral("Label6")), cCorrente2_});
    FILE_LOCAL::rowIn(page, {label(txt::Condominio, QStringLiteral("Label22")), condominio3_->combo(),
                             label(txt::Tipo, QStringLiteral("Label10")), listagem1_});
    FILE_LOCAL::rowIn(page, {label(txt::Periodo_11705, QStringLiteral("Label18")), datas1_.de,
                             label(txt::A, QStringLiteral("Label17")), datas1_.ate});
    FILE_LOCAL::rowIn(page, {excluirInactivos_, excCreditos2_});
    FILE_LOCAL::endPage(page);
    entidade_->setMinimumContentsLength(40);
    condominio3_->combo()->setMinimumContentsLength(40);

    connect(cCorrente2_, &QComboBox::currentIndexChanged, this, [this] { updatePrint(); });
    chain(entidade_, cCorrente2_);
    chain(cCorrente2_, condominio3_->combo());
    chain(condominio3_->combo(), listagem1_);
    chain(listagem1_, datas1_.de);
    bindDates(datas1_, [this] { imprimeListagem(); });
    limparCondomino();
}

void CurrentAccountsWindow::limparCondomino()
{
    entidade_->setChoice(0, QString());
    condominio3_->clear();
    excluirInactivos_->setChecked(true);
    excCreditos2_->setChecked(false);
    cCorrente2_->setCurrentIndex(0);
    datas1_.de->setMaskedText(QString());
    datas1_.ate->setMaskedText(QString());
    listagem1_->setCurrentIndex(0);
}

void CurrentAccountsWindow::listaContaCorrenteCondomino()
{
    // A payer typed but not yet read is read first, as leaving its box would:
    // the first payer of that name.
    if (entidade_->name().isEmpty())
        return refuse(txt::CondominoEDePreenchimentoObrigatorio, entidade_);
    if (!readNamed(entidade_, NamedList::Pagadores))
        return;
    if (!condominio3_->text().trimmed().isEmpty() && condominio3_->code().isEmpty() && !condominio3_->check())
        return;
    const std::optional<Period> period = readPeriod(datas1_);
    if (!period)
        return;
    PayerAccountRequest request;
    request.pagador = entidade_->key();
    request.condominio = condominio3_->text();
    request.listagem = AccountListing(cCorrente2_->currentIndex());
    request.detalhada = listagem1_->currentIndex() == 1;
    request.excluirInactivos = excluirInactivos_->isChecked();
    request.excluirCreditos = excCreditos2_->isChecked();
    request.period = *period;
    runListing(
        this, session_,
        [request, today = today_](db::Database& db, const ListingContext& context) {
            ListingContext dated = context;
            dated.today = today;
            return listings::listaContaCorrenteCondomino(db, request, dated);
        },
        [this](int field) {
            if (field == int(PayerAccountField::Pagador))
                entidade_->setFocus();
            else if (field == int(PayerAccountField::Condominio))
                condominio3_->combo()->setFocus();
        });
}

// --- Page 3 "Terceiros" ---------------------------------------------------------

void CurrentAccountsWindow::buildTerceiros()
{
    QWidget* page = FILE_LOCAL::newPage(tabs_, session_.text(txt::Terceiros_12067), QStringLiteral("Pagina3"));
    fornecedor_ = namedCombo(QStringLiteral("cmbFornecedor"), NamedList::Fornecedores, true);
    cCorrente1_ = list(QStringLiteral("cmbCCorrente1"),
                       {txt::ContaCorrente, txt::ValoresPorLiquidar_12193, txt::ValoresLiquidados});
    condominio2_ = condominiumBox(QStringLiteral("cmbCondominio2"));
    inactivos_ = checkBox(txt::IncluirCondominiosInactivos, QStringLiteral("chkInactivos"));
    utilizadores_ = namedCombo(QStringLiteral("cmbUtilizadores"), NamedList::Utilizadores, false);
    filtro_ = list(QStringLiteral("CmbFiltro"), {txt::DespesasEReceitas, txt::ApenasDespesas, txt::ApenasReceitas});
    rubrica_ = namedCombo(QStringLiteral("cmbRubrica"), NamedList::Rubricas, true);
    listagem2_ = list(QStringLiteral("cmbListagem2"), {txt::Resumida, txt::Detalhada});
    datas2_ = {dateBox(QStringLiteral("mkbDtDe2")), dateBox(QStringLiteral("mkbDtAte2")), false};
    quebrarTerceiros_ = checkBox(txt::QuebrarPaginaPorEntidade, QStringLiteral("QuebrarPagTerceiros"));
    excPagPostTerceiros_ = checkBox(txt::ExcluirPagamentosPosteriores, QStringLiteral("ChkExcPagPostTerceiros"));

    FILE_LOCAL::rowIn(page, {label(txt::Terceiro, QStringLiteral("Label2")), fornecedor_});
    FILE_LOCAL::rowIn(page, {label(txt::Listagem, QStringLiteral("Label12")), cCorrente1_, excPagPostTerceiros_});
    FILE_LOCAL::rowIn(page, {label(txt::Condominio, QStringLiteral("Label15")), condominio2_->combo(), inactivos_});
    FILE_LOCAL::rowIn(page, {label(txt::Gestor_12388, QStringLiteral("Gestor")), utilizadores_});
    FILE_LOCAL::rowIn(page, {label(txt::Seleccao, QStringLiteral("Label29")), filtro_,
                             label(txt::Rubrica, QStringLiteral("Label16")), rubrica_});
    FILE_LOCAL::rowIn(page, {label(txt::Tipo, QStringLiteral("Label19")), listagem2_, quebrarTerceiros_});
    FILE_LOCAL::rowIn(page, {label(txt::Periodo_11705, QStringLiteral("Label24")), datas2_.de,
                             label(txt::A, QStringLiteral("Label23")), datas2_.ate});
    FILE_LOCAL::endPage(page);
    fornecedor_->setMinimumContentsLength(40);
    condominio2_->combo()->setMinimumContentsLength(40);
    rubrica_->setMinimumContentsLength(30);

    connect(cCorrente1_, &QComboBox::currentIndexChanged, this, [this](int index) {
        excPagPostTerceiros_->setVisible(index == 1);
        if (index != 1)
            excPagPostTerceiros_->setChecked(false);
    });
    connect(filtro_, &QComboBox::currentIndexChanged, this, [this] { fillHeadings(); });
    chain(fornecedor_, cCorrente1_);
    chain(cCorrente1_, condominio2_->combo());
    chain(condominio2_->combo(), rubrica_);
    chain(listagem2_, rubrica_);
    chain(rubrica_, datas2_.de);
    bindDates(datas2_, [this] { imprimeListagem(); });
    limparTerceiros();
    // The window opens with every heading listed.
    filtro_->setCurrentIndex(0);
    excPagPostTerceiros_->setVisible(false);
}

void CurrentAccountsWindow::fillHeadings()
{
    if (!pageFilled_[3])
        return;
    const std::optional<NamedList> headings = headingsOfFilter(filtro_->currentIndex());
    rubrica_->setRows(headings ? namedRows(session_.db(), *headings) : NamedRows{});
    rubrica_->setChoice(0, QString());
}

void CurrentAccountsWindow::limparTerceiros()
{
    fornecedor_->setChoice(0, QString());
    condominio2_->clear();
    rubrica_->setChoice(0, QString());
    utilizadores_->setChoice(0, QString());
    inactivos_->setChecked(false);
    filtro_->setCurrentIndex(-1);
    fillHeadings();
    cCorrente1_->setCurrentIndex(0);
    datas2_.de->setMaskedText(QString());
    datas2_.ate->setMaskedText(QString());
    listagem2_->setCurrentIndex(0);
    excPagPostTerceiros_->setChecked(false);
    quebrarTerceiros_->setChecked(false);
}

void CurrentAccountsWindow::listaContaCorrenteTerceiros()
{
    // Boxes typed but not yet read are read first, as leaving them would.
    if (!readNamed(fornecedor_, NamedList::Fornecedores) || !readNamed(rubrica_, NamedList::Rubricas))
        return;
    if (!condominio2_->text().trimmed().isEmpty() && condominio2_->code().isEmpty() && !condominio2_->check())
        return;
    const std::optional<Period> period = readPeriod(datas2_);
    if (!period)
        return;
    ThirdPartyAccountRequest request;
    request.fornecedor = fornecedor_->key();
    request.gestor = utilizadores_->name();
    request.condominio = condominio2_->text();
    request.rubrica = rubrica_->key();
    if (filtro_->currentIndex() > 0)
        request.documentos = ThirdPartyDocuments(filtro_->currentIndex());
    request.incluirInactivos = inactivos_->isChecked();
    request.listagem = AccountListing(cCorrente1_->currentIndex());
    request.detalhada = listagem2_->currentIndex() == 1;
    request.excluirPagPosteriores = excPagPostTerceiros_->isChecked();
    request.quebrarPagina = quebrarTerceiros_->isChecked();
    request.period = *period;
    runListing(
        this, session_,
        [request, today = today_](db::Database& db, const ListingContext& context) {
            ListingContext dated = context;
            dated.today = today;
            return listings::listaContaCorrenteTerceiros(db, request, dated);
        },
        [this](int field) {
            using F = ThirdPartyAccountField;
            if (field == int(F::Fornecedor))
                fornecedor_->setFocus();
            else if (field == int(F::Gestor))
                utilizadores_->setFocus();
            else if (field == int(F::Condominio))
                condominio2_->combo()->setFocus();
            else if (field == int(F::Rubrica))
                rubrica_->setFocus();
        });
}

// --- Page 4 "Condomínios" -------------------------------------------------------

void CurrentAccountsWindow::buildCondominios()
{
    QWidget* page = FILE_LOCAL::newPage(tabs_, session_.text(txt::Condominios_10410), QStringLiteral("Pagina4"));
    condominio4_ = condominiumBox(QStringLiteral("cmbCondominio4"));
    gestor_ = userList(QStringLiteral("cmbGestor"), {Qt::Key_Backspace});
    dtAte3_ = dateBox(QStringLiteral("mkbDtAte3"));
    valCorrentes_ = checkBox(txt::GestaoCorrente_11071, QStringLiteral("chkValCorrentes"));
    valFR_ = checkBox(txt::FundoDeReserva, QStringLiteral("chkValFR"));

    FILE_LOCAL::rowIn(page, {label(txt::Condominio, QStringLiteral("Label7")), condominio4_->combo()});
    FILE_LOCAL::rowIn(page, {label(txt::Gestor_11073, QStringLiteral("Label8")), gestor_});
    FILE_LOCAL::rowIn(page, {label(txt::Ate_10276, QStringLiteral("Label9")), dtAte3_});
    FILE_LOCAL::rowIn(page, {label(txt::Valores_12187, QStringLiteral("Label11")), valCorrentes_, valFR_});
    FILE_LOCAL::endPage(page);
    condominio4_->combo()->setMinimumContentsLength(40);

    auto dateRefused = [this] {
        const QString text = dtAte3_->maskedText();
        return !validators::dataVazia(text) && !dates::readBox(text);
    };
    onLeave(dtAte3_, [this, dateRefused] {
        if (!dateRefused())
            return true;
        warn(txt::DataInvalida);
        return false;
    });
    onEnter(dtAte3_, [this, dateRefused] {
        if (!dateRefused())
            return imprimeListagem();
        warn(txt::DataInvalida);
        dtAte3_->setMaskedText(QString());
    });
    chain(condominio4_->combo(), gestor_);
    chain(gestor_, dtAte3_);
    limparCondominios();
}

void CurrentAccountsWindow::limparCondominios()
{
    condominio4_->clear();
    gestor_->setCurrentIndex(-1);
    dtAte3_->setMaskedText(QString());
    valCorrentes_->setChecked(true);
    valFR_->setChecked(false);
}

void CurrentAccountsWindow::listaContaCorrenteCondominios()
{
    CondominiumsAccountRequest request;
    request.correntes = valCorrentes_->isChecked();
    request.fundoReserva = valFR_->isChecked();
    const QString text = dtAte3_->maskedText();
    if (!validators::dataVazia(text)) {
        const auto day = dates::readBox(text);
        if (!day)
            return refuse(txt::DataInvalida, dtAte3_);
        request.ate = day.value();
    }
    // A condominium typed but not yet read is read first, as leaving its box would.
    if ((request.correntes || request.fundoReserva) && !condominio4_->text().trimmed().isEmpty()
        && condominio4_->code().isEmpty() && !condominio4_->check())
        return;
    request.condominio = condominio4_->text();
    request.gestor = gestor_->currentText();
    runListing(
        this, session_,
        [request, today = today_](db::Database& db, const ListingContext& context) {
            ListingContext dated = context;
            dated.today = today;
            return listings::listaContaCorrenteCondominios(db, request, dated);
        },
        [this](int field) {
            using F = CondominiumsAccountField;
            if (field == int(F::Condominio))
                condominio4_->combo()->setFocus();
            else if (field == int(F::Gestor))
                gestor_->setFocus();
            else if (field == int(F::Valores))
                valCorrentes_->setFocus();
        });
}

// --- Page 5 "Geral" ---------------------------------------------------------------

void CurrentAccountsWindow::buildGeral()
{
    QWidget* page = FILE_LOCAL::newPage(tabs_, session_.text(txt::Geral), QStringLiteral("Pagina5"));
    condominioGeral_ = condominiumList(QStringLiteral("CboCondominioGeral"), {Qt::Key_Backspace});
    gestorGeral_ = userList(QStringLiteral("CboGestorGeral"), {Qt::Key_Backspace});
    incluirInactivosGeral_ = checkBox(txt::IncluirCondominiosInactivos, QStringLiteral("ChkIncluirCondominiosInactivosGeral"));
    auto datePicker = [this](const QString& objectName, QCheckBox*& tick, QDateEdit*& edit) {
        tick = new QCheckBox(this);
        tick->setObjectName(objectName + QStringLiteral("Marcada"));
        edit = new QDateEdit(today_, this);
        edit->setObjectName(objectName);
        edit->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        edit->setCalendarPopup(true);
        edit->setEnabled(false);
        connect(tick, &QCheckBox::toggled, edit, &QWidget::setEnabled);
    };
    datePicker(QStringLiteral("DataInicioConsulta"), inicioTick_, inicio_);
    datePicker(QStringLiteral("DataFimConsulta"), fimTick_, fim_);
    dataEmissao_ = optionButton(txt::DataDeEmissao, QStringLiteral("OptDataEmissao"));
    dataVencimento_ = optionButton(txt::DataDeVencimento, QStringLiteral("OptDataVencimento"));
    filtrarValores_ = checkBox(txt::ValoresDe, QStringLiteral("ChkFiltrarValores"));
    valor0_ = new QLineEdit(QStringLiteral("0"), this);
    valor0_->setObjectName(QStringLiteral("TxValor0"));
    valor1_ = new QLineEdit(QStringLiteral("0"), this);
    valor1_->setObjectName(QStringLiteral("TxValor1"));
    excluirCreditosGeral_ = checkBox(txt::ExcluirCreditos, QStringLiteral("ChkExcluirCreditosGeral"));
    ordemNome_ = optionButton(txt::NomeDoCondomino, QStringLiteral("optOrdem0"));
    ordemValor_ = optionButton(txt::ValorEmDivida, QStringLiteral("optOrdem1"));

    FILE_LOCAL::rowIn(page, {label(txt::Condominio, QStringLiteral("Labels0")), condominioGeral_, incluirInactivosGeral_});
    FILE_LOCAL::rowIn(page, {label(txt::Gestor_11073, QStringLiteral("Label26")), gestorGeral_});
    FILE_LOCAL::rowIn(page, {label(txt::Desde, QStringLiteral("Labels1")), inicioTick_, inicio_,
                             label(txt::Ate_12238, QStringLiteral("Label25")), fimTick_, fim_});
    FILE_LOCAL::rowIn(page, {FILE_LOCAL::frame(this, session_.text(txt::BasearAConsultaEm), QStringLiteral("FraData"),
                                               {dataEmissao_, dataVencimento_})});
    FILE_LOCAL::rowIn(page, {filtrarValores_, valor0_, label(txt::Ate_12238, QStringLiteral("Label32")), valor1_});
    FILE_LOCAL::rowIn(page, {excluirCreditosGeral_});
    FILE_LOCAL::rowIn(page, {FILE_LOCAL::frame(this, session_.text(txt::OrdenarPor), QStringLiteral("FraImpressao"),
                                               {ordemNome_, ordemValor_})});
    FILE_LOCAL::endPage(page);
    condominioGeral_->setMinimumContentsLength(40);

    connect(filtrarValores_, &QCheckBox::toggled, this, [this](bool on) {
        valor0_->setEnabled(on);
        valor1_->setEnabled(on);
        if (!on) {
            valor0_->setText(QStringLiteral("0"));
            valor1_->setText(QStringLiteral("0"));
            bounds_ = AmountBounds::none();
        }
    });
    // A text that is not an amount puts "0" back and keeps the focus there.
    for (QLineEdit* box : {valor0_, valor1_})
        onLeave(box, [this, box] {
            if (bounds_.leave(box->text(), box == valor0_))
                return true;
            box->setText(QStringLiteral("0"));
            return false;
        });
    limparGeral();
}

void CurrentAccountsWindow::limparGeral()
{
    condominioGeral_->setCurrentIndex(-1);
    gestorGeral_->setCurrentIndex(-1);
    inicioTick_->setChecked(false);
    fimTick_->setChecked(false);
    incluirInactivosGeral_->setChecked(false);
    dataEmissao_->setChecked(true);
    filtrarValores_->setChecked(false);
    valor0_->setText(QStringLiteral("0"));
    valor1_->setText(QStringLiteral("0"));
    valor0_->setEnabled(false);
    valor1_->setEnabled(false);
    bounds_ = AmountBounds::none();
    excluirCreditosGeral_->setChecked(false);
    ordemValor_->setChecked(true);
}

void CurrentAccountsWindow::listaValoresPorLiquidar()
{
    // Bounds typed but not yet left are read first, as leaving their boxes would.
    if (filtrarValores_->isChecked())
        for (QLineEdit* box : {valor0_, valor1_})
            if (!bounds_.leave(box->text(), box == valor0_)) {
                box->setText(QStringLiteral("0"));
                box->setFocus();
                return;
            }
    OutstandingRequest request;
    request.condominio = condominioGeral_->currentText();
    request.gestor = gestorGeral_->currentText();
    request.incluirInactivos = incluirInactivosGeral_->isChecked();
    request.porVencimento = dataVencimento_->isChecked();
    if (inicioTick_->isChecked())
        request.period.start = inicio_->date();
    if (fimTick_->isChecked())
        request.period.end = fim_->date();
    request.excluirCreditos = excluirCreditosGeral_->isChecked();
    request.ordemValor = ordemValor_->isChecked();
    request.minimo = bounds_.minimo;
    request.maximo = bounds_.maximo;
    runListing(
        this, session_,
        [request](db::Database& db, const ListingContext& context) {
            return listings::listaValoresPorLiquidar(db, request, context);
        },
        [this](int field) {
            if (field == int(OutstandingField::Condominio))
                condominioGeral_->setFocus();
            else if (field == int(OutstandingField::Gestor))
                gestorGeral_->setFocus();
            else if (field == int(OutstandingField::Valores))
                valor0_->setFocus();
        });
}

// --- Page 6 "Antiguidade de dívidas" ----------------------------------------------

void CurrentAccountsWindow::buildAntiguidade()
{
    QWidget* page = FILE_LOCAL::newPage(tabs_, session_.text(txt::AntiguidadeDeDividas), QStringLiteral("Pagina6"));
    condominioDividas_ = condominiumList(QStringLiteral("cboCondominio"), {Qt::Key_Backspace, Qt::Key_Delete});
    gestorDividas_ = userList(QStringLiteral("cboGestor"), {Qt::Key_Backspace, Qt::Key_Delete});
    dataDividas_ = dateBox(QStringLiteral("mskDataDividas"));
    inicioDividas_ = dateBox(QStringLiteral("mskInicioDividas"));
    pagamentosAteData_ = checkBox(txt::ExcluirPagamentosPosteriores, QStringLiteral("chkPagamentosAteData"));
    resumidaDividas_ = optionButton(txt::ResumidaPorCondominios, QStringLiteral("optAntiguidadeDividas0"));
    detalhadaDividas_ = optionButton(txt::Detalhada, QStringLiteral("optAntiguidadeDividas1"));
    ordenarFraccao_ = optionButton(txt::OrdenarPorFraccao, QStringLiteral("optOrdenacao0"));
    ordenarPagador_ = optionButton(txt::OrdenarPorPagador, QStringLiteral("optOrdenacao1"));
    agruparPagador_ = checkBox(txt::AgruparPorPagadorNaoSepararPor, QStringLiteral("chkAgruparPagador"));
    frameOrdenacao_ = FILE_LOCAL::frame(this, QString(), QStringLiteral("FrameOrdenacao"),
                                        {ordenarFraccao_, ordenarPagador_, agruparPagador_});

    FILE_LOCAL::rowIn(page, {label(txt::Condominio, QStringLiteral("Labels4")), condominioDividas_});
    FILE_LOCAL::rowIn(page, {label(txt::Gestor_11073, QStringLiteral("Labels2")), gestorDividas_});
    FILE_LOCAL::rowIn(page, {label(txt::ConsiderarDividasAte, QStringLiteral("Labels6")), dataDividas_, inicioDividas_,
                             pagamentosAteData_});
    FILE_LOCAL::rowIn(page, {resumidaDividas_, detalhadaDividas_});
    FILE_LOCAL::rowIn(page, {frameOrdenacao_});
    FILE_LOCAL::endPage(page);
    condominioDividas_->setMinimumContentsLength(40);

    connect(detalhadaDividas_, &QRadioButton::toggled, frameOrdenacao_, &QWidget::setVisible);
    connect(ordenarPagador_, &QRadioButton::toggled, this, [this](bool on) {
        agruparPagador_->setEnabled(on);
        if (!on)
            agruparPagador_->setChecked(false);
    });
    detalhadaDividas_->setChecked(true);
    ordenarFraccao_->setChecked(true);
    agruparPagador_->setEnabled(false);
}

void CurrentAccountsWindow::limparAntiguidade()
{
    detalhadaDividas_->setChecked(true);
    dataDividas_->setMaskedText(dates::format(today_));
    pagamentosAteData_->setChecked(false);
    gestorDividas_->setCurrentIndex(-1);
    condominioDividas_->setCurrentIndex(-1);
    ordenarFraccao_->setChecked(true);
}

void CurrentAccountsWindow::verAntiguidadeDividas()
{
    AgeingRequest request;
    for (MaskedBox* box : {inicioDividas_, dataDividas_}) {
        const QString text = box->maskedText();
        if (validators::dataVazia(text))
            continue;
        const auto day = dates::readBox(text);
        if (!day)
            return refuse(txt::DataInvalida, box);
        (box == inicioDividas_ ? request.inicio : request.fim) = day.value();
    }
    request.condominio = condominioDividas_->currentText();
    request.gestor = gestorDividas_->currentText();
    request.excluirPagPosteriores = pagamentosAteData_->isChecked();
    request.resumida = resumidaDividas_->isChecked();
    request.ordenarPagador = ordenarPagador_->isChecked();
    request.agruparPagador = agruparPagador_->isChecked();
    runListing(
        this, session_,
        [request, today = today_](db::Database& db, const ListingContext& context) {
            ListingContext dated = context;
            dated.today = today;
            return listings::verAntiguidadeDividas(db, request, dated);
        },
        [this](int field) {
            if (field == int(AgeingField::Condominio))
                condominioDividas_->setFocus();
            else if (field == int(AgeingField::Gestor))
                gestorDividas_->setFocus();
        });
}

} // namespace lumiro::listings::ui
