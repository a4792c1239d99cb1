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
#include "core/ui/DateTimePicker.h"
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

// Lays out the widgets side by side in a captioned group box. The layout is created on the box and
// the box on the parent, so the widgets end up inside the box.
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
    // The payer list; listaContaCorrenteCondomino requires a name in it.
    condomino_.entidade = namedCombo(QStringLiteral("cmbEntidade"), NamedList::Pagadores, true);
    // The indexes 0, 1 and 2 are cast straight to AccountListing, so the order must stay
    // ContaCorrente, PorLiquidar, Liquidados.
    condomino_.cCorrente = list(QStringLiteral("cmbCCorrente2"),
                       {txt::ContaCorrente, txt::ValoresPorLiquidar_12193, txt::ValoresLiquidados});
    condomino_.condominio = condominiumBox(QStringLiteral("cmbCondominio3"));
    // Index 1 is read as the detailed type; any other index gives the summary.
    condomino_.listagem = list(QStringLiteral("cmbListagem1"), {txt::Resumida, txt::Detalhada});
    condomino_.datas = {dateBox(QStringLiteral("mkbDtDe1")), dateBox(QStringLiteral("mkbDtAte1")), false};
    condomino_.excluirInactivos = checkBox(txt::ExcluirCondominiosInactivos, QStringLiteral("ChkExcluirCondominiosInactivos"));
    // The payer's own "Excluir créditos": the fractions page's box is not seen from here.
    condomino_.excCreditos = checkBox(txt::ExcluirCreditos, QStringLiteral("ChkExcCreditosCondomino"));

    PayerFields& p = condomino_;
    // The page's fill step reloads the payer rows, resets the choice and fills the condominium
    // box. Its clear step is limparCondomino, and the payer box is named as the page's first box.
    addPage({.caption = txt::Condomino,
             .objectName = QStringLiteral("Pagina2"),
             .rows = {{label(txt::Condomino, QStringLiteral("Label21")), p.entidade},
                      {label(txt::Listagem, QStringLiteral("Label6")), p.cCorrente},
                      {label(txt::Condominio, QStringLiteral("Label22")), p.condominio->combo(),
                       label(txt::Tipo, QStringLiteral("Label10")), p.listagem},
                      {label(txt::Periodo_11705, QStringLiteral("Label18")), p.datas.de, label(txt::A, QStringLiteral("Label17")),
                       p.datas.ate},
                      {p.excluirInactivos, p.excCreditos}},
             .fill =
                 [this] {
                     condomino_.entidade->setRows(namedRows(session_.db(), NamedList::Pagadores));
                     condomino_.entidade->setChoice(0, QString());
                     condomino_.condominio->fill();
                 },
             .clear = [this] { limparCondomino(); },
             .first = p.entidade});
    condomino_.entidade->setMinimumContentsLength(40);
    condomino_.condominio->combo()->setMinimumContentsLength(40);

    // A change of listing kind makes the window update its print state.
    connect(condomino_.cCorrente, &QComboBox::currentIndexChanged, this, [this] { updatePrint(); });
    // The chain calls link entidade, listing kind, condominium, type and start date in that
    // sequence.
    chain(condomino_.entidade, condomino_.cCorrente);
    chain(condomino_.cCorrente, condomino_.condominio->combo());
    chain(condomino_.condominio->combo(), condomino_.listagem);
    chain(condomino_.listagem, condomino_.datas.de);
    // The date pair is bound with the print action imprimeListagem.
    bindDates(condomino_.datas, [this] { imprimeListagem(); });
    // The page is built in its cleared state.
    limparCondomino();
}

// Defaults: no payer, no condominium, inactive condominiums excluded, credits kept, current
// account, an open period and the summary type.
void CurrentAccountsWindow::limparCondomino()
{
    condomino_.entidade->setChoice(0, QString());
    condomino_.condominio->clear();
    condomino_.excluirInactivos->setChecked(true);
    condomino_.excCreditos->setChecked(false);
    condomino_.cCorrente->setCurrentIndex(0);
    condomino_.datas.de->setMaskedText(QString());
    condomino_.datas.ate->setMaskedText(QString());
    condomino_.listagem->setCurrentIndex(0);
}

void CurrentAccountsWindow::listaContaCorrenteCondomino()
{
    // A payer typed but not yet read is read first, as leaving its box would:
    // the first payer of that name.
    if (condomino_.entidade->name().isEmpty())
        return refuse(txt::CondominoEDePreenchimentoObrigatorio, condomino_.entidade);
    // A payer that cannot be read ends the run here without building a request.
    if (!readNamed(condomino_.entidade, NamedList::Pagadores))
        return;
    // Only a condominium typed but not yet resolved to a code is checked; a blank box or an
    // already resolved one goes through, and a failed check stops the run.
    if (!condomino_.condominio->text().trimmed().isEmpty() && condomino_.condominio->code().isEmpty() && !condomino_.condominio->check())
        return;
    // An unreadable period stops the run before the request is built.
    const std::optional<Period> period = readPeriod(condomino_.datas);
    if (!period)
        return;
    PayerAccountRequest request;
    request.pagador = condomino_.entidade->key();
    request.condominio = condomino_.condominio->text();
    // The listing kind comes straight from the list index (see the order set in buildCondomino).
    request.listagem = AccountListing(condomino_.cCorrente->currentIndex());
    request.detalhada = condomino_.listagem->currentIndex() == 1;
    request.excluirInactivos = condomino_.excluirInactivos->isChecked();
    request.excluirCreditos = condomino_.excCreditos->isChecked();
    request.period = *period;
    // focusing maps each PayerAccountField to its box, so a Refusal returned by the listing puts
    // the focus there.
    runAtToday(request, &listings::listaContaCorrenteCondomino,
               focusing({{int(PayerAccountField::Pagador), condomino_.entidade},
                         {int(PayerAccountField::Condominio), condomino_.condominio->combo()}}));
}

// --- Page 3 "Terceiros" ---------------------------------------------------------

void CurrentAccountsWindow::buildTerceiros()
{
    terceiros_.fornecedor = namedCombo(QStringLiteral("cmbFornecedor"), NamedList::Fornecedores, true);
    terceiros_.cCorrente = list(QStringLiteral("cmbCCorrente1"),
                       {txt::ContaCorrente, txt::ValoresPorLiquidar_12193, txt::ValoresLiquidados});
    terceiros_.condominio = condominiumBox(QStringLiteral("cmbCondominio2"));
    terceiros_.inactivos = checkBox(txt::IncluirCondominiosInactivos, QStringLiteral("chkInactivos"));
    terceiros_.utilizadores = namedCombo(QStringLiteral("cmbUtilizadores"), NamedList::Utilizadores, false);
    terceiros_.filtro = list(QStringLiteral("CmbFiltro"), {txt::DespesasEReceitas, txt::ApenasDespesas, txt::ApenasReceitas});
    terceiros_.rubrica = namedCombo(QStringLiteral("cmbRubrica"), NamedList::Rubricas, true);
    terceiros_.listagem = list(QStringLiteral("cmbListagem2"), {txt::Resumida, txt::Detalhada});
    terceiros_.datas = {dateBox(QStringLiteral("mkbDtDe2")), dateBox(QStringLiteral("mkbDtAte2")), false};
    terceiros_.quebrar = checkBox(txt::QuebrarPaginaPorEntidade, QStringLiteral("QuebrarPagTerceiros"));
    // This tick only applies to "Valores por liquidar", which is index 1 of cCorrente.
    terceiros_.excPagPost = checkBox(txt::ExcluirPagamentosPosteriores, QStringLiteral("ChkExcPagPostTerceiros"));

    ThirdPartyFields& t = terceiros_;
    addPage({.caption = txt::Terceiros_12067,
             .objectName = QStringLiteral("Pagina3"),
             .rows = {{label(txt::Terceiro, QStringLiteral("Label2")), t.fornecedor},
                      {label(txt::Listagem, QStringLiteral("Label12")), t.cCorrente, t.excPagPost},
                      {label(txt::Condominio, QStringLiteral("Label15")), t.condominio->combo(), t.inactivos},
                      {label(txt::Gestor_12388, QStringLiteral("Gestor")), t.utilizadores},
                      {label(txt::Seleccao, QStringLiteral("Label29")), t.filtro, label(txt::Rubrica, QStringLiteral("Label16")),
                       t.rubrica},
                      {label(txt::Tipo, QStringLiteral("Label19")), t.listagem, t.quebrar},
                      {label(txt::Periodo_11705, QStringLiteral("Label24")), t.datas.de, label(txt::A, QStringLiteral("Label23")),
                       t.datas.ate}},
             .fill =
                 [this] {
                     terceiros_.fornecedor->setRows(namedRows(session_.db(), NamedList::Fornecedores));
                     terceiros_.fornecedor->setChoice(0, QString());
                     terceiros_.utilizadores->setRows(users());
                     terceiros_.utilizadores->setChoice(0, QString());
                     terceiros_.condominio->fill();
                     fillHeadings();
                 },
             .clear = [this] { limparTerceiros(); },
             .first = t.fornecedor});
    terceiros_.fornecedor->setMinimumContentsLength(40);
    terceiros_.condominio->combo()->setMinimumContentsLength(40);
    terceiros_.rubrica->setMinimumContentsLength(30);

    // For any other listing the tick is hidden and unticked, so a hidden tick never reaches the
    // request.
    connect(terceiros_.cCorrente, &QComboBox::currentIndexChanged, this, [this](int index) {
        terceiros_.excPagPost->setVisible(index == 1);
        if (index != 1)
            terceiros_.excPagPost->setChecked(false);
    });
    // The headings offered depend on the selection, so a change of filter reloads them.
    connect(terceiros_.filtro, &QComboBox::currentIndexChanged, this, [this] { fillHeadings(); });
    chain(terceiros_.fornecedor, terceiros_.cCorrente);
    chain(terceiros_.cCorrente, terceiros_.condominio->combo());
    chain(terceiros_.condominio->combo(), terceiros_.rubrica);
    // The type list is also chained to the heading box.
    chain(terceiros_.listagem, terceiros_.rubrica);
    chain(terceiros_.rubrica, terceiros_.datas.de);
    bindDates(terceiros_.datas, [this] { imprimeListagem(); });
    limparTerceiros();
    // The window opens with every heading listed.
    terceiros_.filtro->setCurrentIndex(0);
    // Hidden explicitly because limparTerceiros leaves cCorrente at 0, and setting an index that
    // is already current raises no signal for the handler above.
    terceiros_.excPagPost->setVisible(false);
}

// Does nothing until the page stored at index 3 of pages_ has been filled, so no query runs before
// then. When headingsOfFilter gives no list for the current filter, the heading box is emptied.
void CurrentAccountsWindow::fillHeadings()
{
    if (!pages_.at(3).filled)
        return;
    const std::optional<NamedList> headings = headingsOfFilter(terceiros_.filtro->currentIndex());
    terceiros_.rubrica->setRows(headings ? namedRows(session_.db(), *headings) : NamedRows{});
    terceiros_.rubrica->setChoice(0, QString());
}

void CurrentAccountsWindow::limparTerceiros()
{
    terceiros_.fornecedor->setChoice(0, QString());
    terceiros_.condominio->clear();
    terceiros_.rubrica->setChoice(0, QString());
    terceiros_.utilizadores->setChoice(0, QString());
    terceiros_.inactivos->setChecked(false);
    // Index -1 leaves no selection; fillHeadings then loads whatever headingsOfFilter gives for
    // -1. buildTerceiros then moves the filter to 0, which raises the change signal and reloads
    // the headings.
    terceiros_.filtro->setCurrentIndex(-1);
    fillHeadings();
    terceiros_.cCorrente->setCurrentIndex(0);
    terceiros_.datas.de->setMaskedText(QString());
    terceiros_.datas.ate->setMaskedText(QString());
    terceiros_.listagem->setCurrentIndex(0);
    terceiros_.excPagPost->setChecked(false);
    terceiros_.quebrar->setChecked(false);
}

void CurrentAccountsWindow::listaContaCorrenteTerceiros()
{
    // Boxes typed but not yet read are read first, as leaving them would.
    if (!readNamed(terceiros_.fornecedor, NamedList::Fornecedores) || !readNamed(terceiros_.rubrica, NamedList::Rubricas))
        return;
    // Same rule as on the payer page: only an unresolved, non-blank condominium text is checked.
    if (!terceiros_.condominio->text().trimmed().isEmpty() && terceiros_.condominio->code().isEmpty() && !terceiros_.condominio->check())
        return;
    const std::optional<Period> period = readPeriod(terceiros_.datas);
    if (!period)
        return;
    ThirdPartyAccountRequest request;
    request.fornecedor = terceiros_.fornecedor->key();
    request.gestor = terceiros_.utilizadores->name();
    request.condominio = terceiros_.condominio->text();
    request.rubrica = terceiros_.rubrica->key();
    if (terceiros_.filtro->currentIndex() > 0)
        request.documentos = ThirdPartyDocuments(terceiros_.filtro->currentIndex());
    request.incluirInactivos = terceiros_.inactivos->isChecked();
    // cCorrente uses the same order as AccountListing.
    request.listagem = AccountListing(terceiros_.cCorrente->currentIndex());
    request.detalhada = terceiros_.listagem->currentIndex() == 1;
    request.excluirPagPosteriores = terceiros_.excPagPost->isChecked();
    request.quebrarPagina = terceiros_.quebrar->isChecked();
    request.period = *period;
    using F = ThirdPartyAccountField;
    // The four refusable fields are mapped to their boxes: third party, manager, condominium and
    // heading.
    runAtToday(request, &listings::listaContaCorrenteTerceiros,
               focusing({{int(F::Fornecedor), terceiros_.fornecedor},
                         {int(F::Gestor), terceiros_.utilizadores},
                         {int(F::Condominio), terceiros_.condominio->combo()},
                         {int(F::Rubrica), terceiros_.rubrica}}));
}

// --- Page 4 "Condomínios" -------------------------------------------------------

void CurrentAccountsWindow::buildCondominios()
{
    condominios_.condominio = condominiumBox(QStringLiteral("cmbCondominio4"));
    // A user list for the manager, created with the Backspace key passed to userList.
    condominios_.gestor = userList(QStringLiteral("cmbGestor"), {Qt::Key_Backspace});
    condominios_.ate = dateBox(QStringLiteral("mkbDtAte3"));
    condominios_.correntes = checkBox(txt::GestaoCorrente_11071, QStringLiteral("chkValCorrentes"));
    condominios_.fundo = checkBox(txt::FundoDeReserva, QStringLiteral("chkValFR"));

    CondominiumsFields& k = condominios_;
    addPage({.caption = txt::Condominios_10410,
             .objectName = QStringLiteral("Pagina4"),
             .rows = {{label(txt::Condominio, QStringLiteral("Label7")), k.condominio->combo()},
                      {label(txt::Gestor_11073, QStringLiteral("Label8")), k.gestor},
                      {label(txt::Ate_10276, QStringLiteral("Label9")), k.ate},
                      {label(txt::Valores_12187, QStringLiteral("Label11")), k.correntes, k.fundo}},
             .fill =
                 [this] {
                     condominios_.condominio->fill();
                     fillUsers(condominios_.gestor);
                 },
             .clear = [this] { limparCondominios(); },
             .first = k.condominio->combo()});
    condominios_.condominio->combo()->setMinimumContentsLength(40);

    // A blank box is accepted and means no date; only non-blank text that dates::readBox cannot
    // read is refused.
    auto dateRefused = [this] {
        const QString text = condominios_.ate->maskedText();
        return !validators::dataVazia(text) && !dates::readBox(text);
    };
    // Leaving the box with a bad date warns and returns false, which keeps the focus on the box.
    onLeave(condominios_.ate, [this, dateRefused] {
        if (!dateRefused())
            return true;
        warn(txt::DataInvalida);
        return false;
    });
    // Enter with a readable or blank date prints; with a bad date it warns and empties the box.
    onEnter(condominios_.ate, [this, dateRefused] {
        if (!dateRefused())
            return imprimeListagem();
        warn(txt::DataInvalida);
        condominios_.ate->setMaskedText(QString());
    });
    chain(condominios_.condominio->combo(), condominios_.gestor);
    chain(condominios_.gestor, condominios_.ate);
    limparCondominios();
}

void CurrentAccountsWindow::limparCondominios()
{
    condominios_.condominio->clear();
    condominios_.gestor->setCurrentIndex(-1);
    condominios_.ate->setMaskedText(QString());
    condominios_.correntes->setChecked(true);
    condominios_.fundo->setChecked(false);
}

// The date is checked first; a bad one refuses and focuses the box before anything else is read.
void CurrentAccountsWindow::listaContaCorrenteCondominios()
{
    CondominiumsAccountRequest request;
    request.correntes = condominios_.correntes->isChecked();
    request.fundoReserva = condominios_.fundo->isChecked();
    const QString text = condominios_.ate->maskedText();
    if (!validators::dataVazia(text)) {
        const auto day = dates::readBox(text);
        if (!day)
            return refuse(txt::DataInvalida, condominios_.ate);
        request.ate = day.value();
    }
    // A condominium typed but not yet read is read first, as leaving its box would.
    if ((request.correntes || request.fundoReserva) && !condominios_.condominio->text().trimmed().isEmpty()
        && condominios_.condominio->code().isEmpty() && !condominios_.condominio->check())
        return;
    request.condominio = condominios_.condominio->text();
    request.gestor = condominios_.gestor->currentText();
    using F = CondominiumsAccountField;
    // Refusals about the kind of values focus the "correntes" tick.
    runAtToday(request, &listings::listaContaCorrenteCondominios,
               focusing({{int(F::Condominio), condominios_.condominio->combo()},
                         {int(F::Gestor), condominios_.gestor},
                         {int(F::Valores), condominios_.correntes}}));
}

// --- Page 5 "Geral" ---------------------------------------------------------------

void CurrentAccountsWindow::buildGeral()
{
    geral_.condominio = condominiumList(QStringLiteral("CboCondominioGeral"), {Qt::Key_Backspace});
    geral_.gestor = userList(QStringLiteral("CboGestorGeral"), {Qt::Key_Backspace});
    geral_.incluirInactivos = checkBox(txt::IncluirCondominiosInactivos, QStringLiteral("ChkIncluirCondominiosInactivosGeral"));
    // Each date comes with a tick: the edit starts at today_, disabled, and follows the tick's
    // state. An unticked date leaves that side of the period open.
    auto datePicker = [this](const QString& objectName, QCheckBox*& tick, QDateEdit*& edit) {
        tick = new QCheckBox(this);
        tick->setObjectName(objectName + QStringLiteral("Marcada"));
        edit = new QDateEdit(today_, this);
        edit->setObjectName(objectName);
        edit->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        edit->setCalendarPopup(true);
        lumiro::ui::readsTypedDates(edit);
        edit->setEnabled(false);
        connect(tick, &QCheckBox::toggled, edit, &QWidget::setEnabled);
    };
    datePicker(QStringLiteral("DataInicioConsulta"), geral_.inicioTick, geral_.inicio);
    datePicker(QStringLiteral("DataFimConsulta"), geral_.fimTick, geral_.fim);
    geral_.dataEmissao = optionButton(txt::DataDeEmissao, QStringLiteral("OptDataEmissao"));
    geral_.dataVencimento = optionButton(txt::DataDeVencimento, QStringLiteral("OptDataVencimento"));
    geral_.filtrarValores = checkBox(txt::ValoresDe, QStringLiteral("ChkFiltrarValores"));
    // Both bounds start at "0" and stay disabled until "Valores de" is ticked.
    geral_.valor0 = new QLineEdit(QStringLiteral("0"), this);
    geral_.valor0->setObjectName(QStringLiteral("TxValor0"));
    geral_.valor1 = new QLineEdit(QStringLiteral("0"), this);
    geral_.valor1->setObjectName(QStringLiteral("TxValor1"));
    geral_.excluirCreditos = checkBox(txt::ExcluirCreditos, QStringLiteral("ChkExcluirCreditosGeral"));
    geral_.ordemNome = optionButton(txt::NomeDoCondomino, QStringLiteral("optOrdem0"));
    geral_.ordemValor = optionButton(txt::ValorEmDivida, QStringLiteral("optOrdem1"));

    GeneralFields& g = geral_;
    addPage({.caption = txt::Geral,
             .objectName = QStringLiteral("Pagina5"),
             .rows = {{label(txt::Condominio, QStringLiteral("Labels0")), g.condominio, g.incluirInactivos},
                      {label(txt::Gestor_11073, QStringLiteral("Label26")), g.gestor},
                      {label(txt::Desde, QStringLiteral("Labels1")), g.inicioTick, g.inicio,
                       label(txt::Ate_12238, QStringLiteral("Label25")), g.fimTick, g.fim},
                      {FILE_LOCAL::frame(this, session_.text(txt::BasearAConsultaEm), QStringLiteral("FraData"),
                                         {g.dataEmissao, g.dataVencimento})},
                      {g.filtrarValores, g.valor0, label(txt::Ate_12238, QStringLiteral("Label32")), g.valor1},
                      {g.excluirCreditos},
                      {FILE_LOCAL::frame(this, session_.text(txt::OrdenarPor), QStringLiteral("FraImpressao"),
                                         {g.ordemNome, g.ordemValor})}},
             .fill =
                 [this] {
                     fillCondominiums(geral_.condominio);
                     fillUsers(geral_.gestor);
                 },
             .clear = [this] { limparGeral(); },
             .first = g.condominio});
    geral_.condominio->setMinimumContentsLength(40);

    // Unticking puts "0" back in both boxes and resets the bounds, so values that were typed no
    // longer filter the listing.
    connect(geral_.filtrarValores, &QCheckBox::toggled, this, [this](bool on) {
        geral_.valor0->setEnabled(on);
        geral_.valor1->setEnabled(on);
        if (!on) {
            geral_.valor0->setText(QStringLiteral("0"));
            geral_.valor1->setText(QStringLiteral("0"));
            geral_.bounds = AmountBounds::none();
        }
    });
    // A text that is not an amount puts "0" back and keeps the focus there.
    for (QLineEdit* box : {geral_.valor0, geral_.valor1})
        onLeave(box, [this, box] {
            // The second argument tells bounds.leave whether the text belongs to the lower bound
            // box.
            if (geral_.bounds.leave(box->text(), box == geral_.valor0))
                return true;
            box->setText(QStringLiteral("0"));
            return false;
        });
    limparGeral();
}

// Defaults: no condominium or manager, open dates, inactive condominiums left out, emission date
// as the basis, no amount filter, credits kept and ordering by value owed.
void CurrentAccountsWindow::limparGeral()
{
    geral_.condominio->setCurrentIndex(-1);
    geral_.gestor->setCurrentIndex(-1);
    geral_.inicioTick->setChecked(false);
    geral_.fimTick->setChecked(false);
    geral_.incluirInactivos->setChecked(false);
    geral_.dataEmissao->setChecked(true);
    geral_.filtrarValores->setChecked(false);
    geral_.valor0->setText(QStringLiteral("0"));
    geral_.valor1->setText(QStringLiteral("0"));
    geral_.valor0->setEnabled(false);
    geral_.valor1->setEnabled(false);
    geral_.bounds = AmountBounds::none();
    geral_.excluirCreditos->setChecked(false);
    geral_.ordemValor->setChecked(true);
}

// Bound boxes are read again before the run, and the first failure puts "0" back and focuses that
// box.
void CurrentAccountsWindow::listaValoresPorLiquidar()
{
    // Bounds typed but not yet left are read first, as leaving their boxes would.
    if (geral_.filtrarValores->isChecked())
        for (QLineEdit* box : {geral_.valor0, geral_.valor1})
            if (!geral_.bounds.leave(box->text(), box == geral_.valor0)) {
                box->setText(QStringLiteral("0"));
                box->setFocus();
                return;
            }
    OutstandingRequest request;
    request.condominio = geral_.condominio->currentText();
    request.gestor = geral_.gestor->currentText();
    request.incluirInactivos = geral_.incluirInactivos->isChecked();
    request.porVencimento = geral_.dataVencimento->isChecked();
    // Only ticked dates set the period; an unticked side stays open.
    if (geral_.inicioTick->isChecked())
        request.period.start = geral_.inicio->date();
    if (geral_.fimTick->isChecked())
        request.period.end = geral_.fim->date();
    request.excluirCreditos = geral_.excluirCreditos->isChecked();
    request.ordemValor = geral_.ordemValor->isChecked();
    request.minimo = geral_.bounds.minimo;
    request.maximo = geral_.bounds.maximo;
    // This page calls runListing directly and captures the request by value in the job lambda.
    runListing(
        this, session_,
        [request](db::Database& db, const ListingContext& context) {
            return listings::listaValoresPorLiquidar(db, request, context);
        },
        focusing({{int(OutstandingField::Condominio), geral_.condominio},
                  {int(OutstandingField::Gestor), geral_.gestor},
                  {int(OutstandingField::Valores), geral_.valor0}}));
}

// --- Page 6 "Antiguidade de dívidas" ----------------------------------------------

void CurrentAccountsWindow::buildAntiguidade()
{
    // Condominium and manager lists created with Backspace and Delete passed as keys.
    antiguidade_.condominio = condominiumList(QStringLiteral("cboCondominio"), {Qt::Key_Backspace, Qt::Key_Delete});
    antiguidade_.gestor = userList(QStringLiteral("cboGestor"), {Qt::Key_Backspace, Qt::Key_Delete});
    // "data" holds the date debts are considered up to and becomes request.fim; "inicio" becomes
    // request.inicio.
    antiguidade_.data = dateBox(QStringLiteral("mskDataDividas"));
    antiguidade_.inicio = dateBox(QStringLiteral("mskInicioDividas"));
    antiguidade_.pagamentosAteData = checkBox(txt::ExcluirPagamentosPosteriores, QStringLiteral("chkPagamentosAteData"));
    antiguidade_.resumida = optionButton(txt::ResumidaPorCondominios, QStringLiteral("optAntiguidadeDividas0"));
    antiguidade_.detalhada = optionButton(txt::Detalhada, QStringLiteral("optAntiguidadeDividas1"));
    antiguidade_.ordenarFraccao = optionButton(txt::OrdenarPorFraccao, QStringLiteral("optOrdenacao0"));
    antiguidade_.ordenarPagador = optionButton(txt::OrdenarPorPagador, QStringLiteral("optOrdenacao1"));
    antiguidade_.agruparPagador = checkBox(txt::AgruparPorPagadorNaoSepararPor, QStringLiteral("chkAgruparPagador"));
    // The ordering frame has no caption; it groups the two order options with the group-by-payer
    // tick.
    antiguidade_.frameOrdenacao = FILE_LOCAL::frame(this, QString(), QStringLiteral("FrameOrdenacao"),
                                        {antiguidade_.ordenarFraccao, antiguidade_.ordenarPagador, antiguidade_.agruparPagador});

    AgeingFields& a = antiguidade_;
    addPage({.caption = txt::AntiguidadeDeDividas,
             .objectName = QStringLiteral("Pagina6"),
             .rows = {{label(txt::Condominio, QStringLiteral("Labels4")), a.condominio},
                      {label(txt::Gestor_11073, QStringLiteral("Labels2")), a.gestor},
                      {label(txt::ConsiderarDividasAte, QStringLiteral("Labels6")), a.data, a.inicio, a.pagamentosAteData},
                      {a.resumida, a.detalhada},
                      {a.frameOrdenacao}},
             .fill =
                 [this] {
                     fillCondominiums(antiguidade_.condominio);
                     fillUsers(antiguidade_.gestor);
                 },
             .clear = [this] { limparAntiguidade(); },
             .first = a.condominio});
    antiguidade_.condominio->setMinimumContentsLength(40);

    // The ordering frame is visible only while the detailed form is chosen.
    connect(antiguidade_.detalhada, &QRadioButton::toggled, antiguidade_.frameOrdenacao, &QWidget::setVisible);
    // Grouping by payer is offered only while ordering by payer; leaving that order also unticks
    // it.
    connect(antiguidade_.ordenarPagador, &QRadioButton::toggled, this, [this](bool on) {
        antiguidade_.agruparPagador->setEnabled(on);
        if (!on)
            antiguidade_.agruparPagador->setChecked(false);
    });
    // Setting the detailed form here fires the toggle that shows the frame.
    antiguidade_.detalhada->setChecked(true);
    antiguidade_.ordenarFraccao->setChecked(true);
    // Disabled explicitly because "Ordenar por pagador" was never checked, so its toggle handler
    // has not run.
    antiguidade_.agruparPagador->setEnabled(false);
}

void CurrentAccountsWindow::limparAntiguidade()
{
    antiguidade_.detalhada->setChecked(true);
    // The debt date resets to today rather than to blank.
    antiguidade_.data->setMaskedText(dates::format(today_));
    antiguidade_.pagamentosAteData->setChecked(false);
    antiguidade_.gestor->setCurrentIndex(-1);
    antiguidade_.condominio->setCurrentIndex(-1);
    antiguidade_.ordenarFraccao->setChecked(true);
}

// Each non-blank box must hold a readable date or the run is refused with the focus on that box. A
// blank box leaves its request field unset.
void CurrentAccountsWindow::verAntiguidadeDividas()
{
    AgeingRequest request;
    for (MaskedBox* box : {antiguidade_.inicio, antiguidade_.data}) {
        const QString text = box->maskedText();
        if (validators::dataVazia(text))
            continue;
        const auto day = dates::readBox(text);
        if (!day)
            return refuse(txt::DataInvalida, box);
        (box == antiguidade_.inicio ? request.inicio : request.fim) = day.value();
    }
    request.condominio = antiguidade_.condominio->currentText();
    request.gestor = antiguidade_.gestor->currentText();
    request.excluirPagPosteriores = antiguidade_.pagamentosAteData->isChecked();
    request.resumida = antiguidade_.resumida->isChecked();
    request.ordenarPagador = antiguidade_.ordenarPagador->isChecked();
    request.agruparPagador = antiguidade_.agruparPagador->isChecked();
    // Refusals about the condominium or the manager focus the matching list.
    runAtToday(request, &listings::verAntiguidadeDividas,
               focusing({{int(AgeingField::Condominio), antiguidade_.condominio},
                         {int(AgeingField::Gestor), antiguidade_.gestor}}));
}

} // namespace lumiro::listings::ui
