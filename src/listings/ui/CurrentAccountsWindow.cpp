/*
 * Builds a tabbed window of current-account listing criteria and runs the listing that the current
 * page and its choices select. Each page is described by a CriteriaPage kept in pages_ at its
 * tab's index. A page's fill runs once, when its tab is first shown, and its clear backs the
 * Limpar command. Imprimir asks pageListing which CurrentAccountListing the current page maps to,
 * finds its callable in listings_ and runs it, with printing_ blocking a second run. The Fracções
 * page keeps its widget state in fractionsPage_ and redraws it through showFractionsPage, with
 * showingFractionsPage_ silencing the widgets' own signals meanwhile.
 */
#include "CurrentAccountsWindow.h"

#include "core/Formats.h"
#include "listings/AccountStatement.h"
#include "listings/FractionAccount.h"
#include "listings/FractionAccountAtDate.h"
#include "listings/PayerAccount.h"
#include "listings/ProcessingAccount.h"
#include "listings/ui/ListingRunner.h"
#include "listings/ui/SelectionGridViews.h"

#include "budgets/Exercise.h"
#include "core/Dates.h"
#include "core/EstadoCondominio.h"
#include "core/TextIds.h"
#include "core/Validators.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/DataGrid.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/NamedCombo.h"

#include <QAction>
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
// Command ids are the positions of the commands passed to WorkWindow in the constructor: Imprimir
// first, Limpar second.
enum Command { Imprimir = 0, Limpar = 1 };

} // namespace FILE_LOCAL
} // namespace

// An invalid today (for example a default-constructed QDate) falls back to the system's current
// date, which later seeds the empty date on the Antiguidade page.
CurrentAccountsWindow::CurrentAccountsWindow(Session& session, QWidget* parent, const QDate& today)
    : WorkWindow(session,
                 {.objectName = name(),
                  .captionText = txt::ContaCorrente,
                  .commands = {{txt::Imprimir, QStringLiteral("Imprimir")}, {txt::Limpar, QStringLiteral("Limpar")}}},
                 parent)
    , today_(today.isValid() ? today : QDate::currentDate())
{
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    // The tab widget takes the stretch of the window's row, so the pages grow with the window.
    addRow(tabs_, 1);
    // Build order fixes each page's tab index and its pages_ index, since addPage adds the tab and
    // stores the page together; pageListing, the page-6 check below and listingOfPage depend on
    // these indexes.
    buildFraccoes();
    buildProcessamento();
    buildCondomino();
    buildTerceiros();
    buildCondominios();
    buildGeral();
    buildAntiguidade();

    // What "Imprimir" runs, by page and choice; a listing not here leaves
    // the command disabled.
    listings_[CurrentAccountListing::ContaCorrenteFraccoes] = [this] {
        listaContaCorrenteFraccoes(&listings::listaContaCorrenteFraccoes);
    };
    listings_[CurrentAccountListing::ContaCorrenteExclPagPost] = [this] {
        listaContaCorrenteFraccoes(&listings::listaContaCorrenteExclPagPost);
    };
    // Both listings share one callable, a copy of the same lambda, so they run the same listing
    // function.
    listings_[CurrentAccountListing::ValoresExclPagPost] = listings_[CurrentAccountListing::ContaCorrenteExclPagPost];
    listings_[CurrentAccountListing::ExtractoCC] = [this] { listaContaCorrenteFraccoes(&listings::listaExtractoCC); };
    listings_[CurrentAccountListing::ContaCorrenteProcessamentos] = [this] { listaContaCorrenteProcessamentos(); };
    listings_[CurrentAccountListing::ContaCorrenteCondomino] = [this] { listaContaCorrenteCondomino(); };
    // Both choices run the same method; the distinction between them has to be made inside it.
    listings_[CurrentAccountListing::RecebimentosCondomino] = [this] { listaContaCorrenteCondomino(); };
    listings_[CurrentAccountListing::ContaCorrenteTerceiros] = [this] { listaContaCorrenteTerceiros(); };
    listings_[CurrentAccountListing::ContaCorrenteCondominios] = [this] { listaContaCorrenteCondominios(); };
    listings_[CurrentAccountListing::ValoresPorLiquidar] = [this] { listaValoresPorLiquidar(); };
    listings_[CurrentAccountListing::AntiguidadeDividas] = [this] { verAntiguidadeDividas(); };

    onCommand(FILE_LOCAL::Imprimir, [this] { imprimeListagem(); });
    onCommand(FILE_LOCAL::Limpar, [this] { limpar(); });
    // A page is filled the first time its tab is shown, and Imprimir is re-evaluated because the
    // available listing depends on the page.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int page) {
        fillPage(page);
        // Page 6 is the seventh page built (Antiguidade); its date is set to today only while
        // empty, so a date the user typed survives switching tabs.
        if (page == 6 && validators::dataVazia(antiguidade_.data->maskedText()))
            antiguidade_.data->setMaskedText(dates::format(today_));
        updatePrint();
    });
    // Setting index 0 on a tab that is already current emits no currentChanged, so page 0 is
    // filled and Imprimir evaluated explicitly below.
    tabs_->setCurrentIndex(0);
    fillPage(0);
    updatePrint();
}

CurrentAccountsWindow::~CurrentAccountsWindow() = default;

// --- Controls shared by the pages -------------------------------------------

void CurrentAccountsWindow::addPage(CriteriaPage page)
{
    // Each criteria row becomes a horizontal layout ending in a stretch, so its widgets stay
    // packed to the left.
    auto* widget = new QWidget(tabs_);
    widget->setObjectName(page.objectName);
    auto* layout = new QVBoxLayout(widget);
    for (const std::vector<QWidget*>& row : page.rows) {
        auto* r = new QHBoxLayout;
        for (QWidget* w : row)
            r->addWidget(w);
        r->addStretch(1);
        layout->addLayout(r);
    }
    // The optional rest widget (a grid) takes all leftover height; without one, a stretch keeps
    // the rows at the top.
    if (page.rest)
        layout->addWidget(page.rest, 1);
    else
        layout->addStretch(1);
    tabs_->addTab(widget, session_.text(page.caption));
    // The page is stored after its tab is added, keeping pages_[i] paired with tab i.
    pages_.push_back(std::move(page));
}

void CurrentAccountsWindow::fillPage(int page)
{
    // Out-of-range indexes, such as -1 when no tab is current, and pages already filled are
    // ignored.
    if (page < 0 || page >= int(pages_.size()) || pages_[std::size_t(page)].filled)
        return;
    CriteriaPage& p = pages_[std::size_t(page)];
    // Marked filled before fill runs, so a fill that reenters fillPage for the same page does
    // nothing.
    p.filled = true;
    if (p.fill)
        p.fill();
}

// Returns a callback that focuses the widget registered for a field id; an id with no widget is
// ignored.
std::function<void(int field)> CurrentAccountsWindow::focusing(std::map<int, QWidget*> fields)
{
    return [fields = std::move(fields)](int field) {
        const auto it = fields.find(field);
        if (it != fields.end())
            it->second->setFocus();
    };
}

const NamedRows& CurrentAccountsWindow::users()
{
    // The user list is read from the database once and then served from users_ for the life of the
    // window.
    if (!users_)
        users_ = namedRows(session_.db(), NamedList::Utilizadores);
    return *users_;
}

void CurrentAccountsWindow::fillUsers(QComboBox* box)
{
    // Each item carries the row key as qlonglong data; the combo is left with no selection.
    for (const auto& [key, nome] : users())
        box->addItem(nome, QVariant::fromValue<qlonglong>(key));
    box->setCurrentIndex(-1);
}

void CurrentAccountsWindow::fillCondominiums(QComboBox* box)
{
    // Items carry the condominium code as data; the combo is left with no selection, so the user
    // must choose.
    for (const estados::ActiveCondominium& c : estados::activeCondominiums(session_.db()))
        box->addItem(c.item(), c.codigo);
    box->setCurrentIndex(-1);
}

QComboBox* CurrentAccountsWindow::list(const QString& objectName, std::initializer_list<int> items)
{
    auto* box = new QComboBox(this);
    box->setObjectName(objectName);
    for (int id : items)
        box->addItem(session_.text(id));
    // The first text is preselected; an empty item list leaves no selection.
    box->setCurrentIndex(items.size() > 0 ? 0 : -1);
    return box;
}

// The lists below are filled when their page is first shown (fillPage).
CondominiumBox* CurrentAccountsWindow::condominiumBox(const QString& objectName)
{
    // filledAtOnce is false because the page's fill runs CondominiumBox::fill on first show.
    return CondominiumBox::create(this, session_, {.filledAtOnce = false}, objectName);
}

QComboBox* CurrentAccountsWindow::condominiumList(const QString& objectName, std::vector<int> clearKeys)
{
    auto* box = new QComboBox(this);
    box->setObjectName(objectName);
    lumiro::ui::clearsChoiceOnKeys(box, clearKeys);
    return box;
}

NamedCombo* CurrentAccountsWindow::namedCombo(const QString& objectName, NamedList list, bool validated)
{
    auto* box = new NamedCombo(this);
    box->setObjectName(objectName);
    // Key 0 with an empty name is the "nothing chosen" state that readNamed and the leave check
    // accept.
    box->setChoice(0, QString());
    if (validated) {
        // The typed name must be a row's; the first row of that name is the one chosen.
        onLeave(box, [this, box, list] {
            // An empty name, or a choice that already has a key, needs no lookup and may be left.
            if (box->name().isEmpty() || box->key() != 0)
                return true;
            // A namedKey result of 0 means no row matched the name; the choice is reset and focus
            // stays in the box.
            const std::int64_t key = namedKey(session_.db(), list, box->name());
            if (key == 0) {
                box->setChoice(0, QString());
                warn(txt::RegistoInexistente);
                return false;
            }
            box->setChoice(key, box->name());
            return true;
        });
    }
    return box;
}

// Same lookup as the validated leave check in namedCombo, but for use when a listing is started;
// it reports through refuse on the box rather than a warning.
bool CurrentAccountsWindow::readNamed(NamedCombo* box, NamedList list)
{
    if (box->name().isEmpty() || box->key() != 0)
        return true;
    const std::int64_t key = namedKey(session_.db(), list, box->name());
    if (key == 0) {
        box->setChoice(0, QString());
        refuse(txt::RegistoInexistente, box);
        return false;
    }
    box->setChoice(key, box->name());
    return true;
}

QComboBox* CurrentAccountsWindow::userList(const QString& objectName, std::vector<int> clearKeys)
{
    auto* box = new QComboBox(this);
    box->setObjectName(objectName);
    box->setMinimumContentsLength(25);
    // An empty key list installs no key handling.
    if (!clearKeys.empty())
        lumiro::ui::clearsChoiceOnKeys(box, clearKeys);
    return box;
}

MaskedBox* CurrentAccountsWindow::dateBox(const QString& objectName)
{
    auto* box = new MaskedBox(formats::kDateMask, this);
    box->setObjectName(objectName);
    return box;
}



void CurrentAccountsWindow::chain(QWidget* from, QWidget* to)
{
    // Enter in from moves focus to to as a Tab would, so leave checks on from still run.
    onEnter(from, [to] { to->setFocus(Qt::TabFocusReason); });
}

int CurrentAccountsWindow::datePairRefusal(const DatePair& pair, bool fromStart) const
{
    // Returns a text id of the refusal, or 0 if the pair is acceptable; fromStart selects whether
    // the start or the end box is being judged.
    return checkDatePair(pair.de->maskedText(), pair.ate->maskedText(), fromStart);
}

std::optional<Period> CurrentAccountsWindow::readPeriod(const DatePair& pair)
{
    // The start box is judged first, so when both are wrong the refusal points at the start box.
    for (const bool start : {true, false}) {
        const int refusal = datePairRefusal(pair, start);
        if (refusal != 0) {
            refuse(refusal, start ? pair.de : pair.ate);
            return std::nullopt;
        }
    }
    Period period;
    // Both sides passed the checks above, so reading them here is expected to succeed; a side
    // whose date is not valid leaves that bound of the period unset.
    const QDate de = dates::readBox(pair.de->maskedText()).value();
    const QDate ate = dates::readBox(pair.ate->maskedText()).value();
    if (de.isValid())
        period.start = de;
    if (ate.isValid())
        period.end = ate;
    return period;
}

void CurrentAccountsWindow::bindDates(const DatePair& pair, std::function<void()> endEnter)
{
    for (const bool start : {true, false}) {
        MaskedBox* box = start ? pair.de : pair.ate;
        // pair is captured by value; it holds pointers to the two boxes, so every handler sees the
        // live widgets.
        onLeave(box, [this, pair, start, box] {
            const int refusal = datePairRefusal(pair, start);
            if (refusal == 0)
                return true;
            warn(refusal);
            // Only on the end box of a pair built with endEmptied, and only for a refusal other
            // than an unreadable date, is the end box emptied; the user still cannot leave.
            if (refusal != txt::DataInvalida && !start && pair.endEmptied)
                box->setMaskedText(QString());
            return false;
        });
        onEnter(box, [this, pair, start, box, endEnter] {
            const int refusal = datePairRefusal(pair, start);
            if (refusal != 0) {
                warn(refusal);
                // Unlike leaving, Enter empties either box for any refusal but an unreadable date,
                // and keeps focus there.
                if (refusal != txt::DataInvalida)
                    box->setMaskedText(QString());
                box->setFocus();
                return;
            }
            // An accepted start date moves on to the end date; an accepted end date calls
            // endEnter, if one was given.
            if (start)
                pair.ate->setFocus(Qt::TabFocusReason);
            else if (endEnter)
                endEnter();
        });
    }
}

// --- Page 0 "Fracções" --------------------------------------------------------

void CurrentAccountsWindow::buildFraccoes()
{
    condominio_ = condominiumBox(QStringLiteral("cmbCondominio"));
    // cCorrente_'s item order (account, to settle, settled, statement) is the index that becomes
    // AccountListing in listaContaCorrenteFraccoes.
    cCorrente_ = list(QStringLiteral("cmbCCorrente"),
                      {txt::ContaCorrente, txt::ValoresPorLiquidar_12194, txt::ValoresLiquidados, txt::ExtractoCC});
    listagem_ = list(QStringLiteral("cmbListagem"), {txt::Resumida, txt::Detalhada});
    listagemLabel_ = label(txt::Tipo, QStringLiteral("Label3"));
    agrupar_ = list(QStringLiteral("CboAgrupar"), {txt::Fraccao, txt::Entidade});
    // The third member, true, is endEmptied, so a refused end date on this page is emptied when
    // left.
    datas_ = {dateBox(QStringLiteral("mkbDtDe")), dateBox(QStringLiteral("mkbDtAte")), true};
    agruparEntidade_ = checkBox(txt::AgruparPorCondomino, QStringLiteral("chKAgruparEntidade"));
    quebrarEntidade_ = checkBox(txt::QuebrarPagPorCondomino, QStringLiteral("chkQuebrarEntidade"));
    excCreditos_ = checkBox(txt::ExcluirCreditos, QStringLiteral("ChkExcCreditos"));
    exclPagPost_ = checkBox(txt::ExcluirPagPosteriores, QStringLiteral("chkExclPagPost"));
    fraccoes_ = new FractionsGrid(this, session_);

    addPage({.caption = txt::Fraccoes,
             .objectName = QStringLiteral("Pagina0"),
             .rows = {{label(txt::Condominio, QStringLiteral("Label1")), condominio_->combo()},
                      {label(txt::Listagem, QStringLiteral("Label30")), cCorrente_, listagemLabel_, listagem_,
                       label(txt::Agrupar, QStringLiteral("Label28")), agrupar_},
                      {label(txt::Periodo_11705, QStringLiteral("Label4")), datas_.de, label(txt::A, QStringLiteral("Label5")),
                       datas_.ate},
                      {agruparEntidade_, quebrarEntidade_, excCreditos_, exclPagPost_}},
             .rest = fraccoes_->grid(),
             .fill = [this] { condominio_->fill(); },
             .clear = [this] { limparFraccoes(); },
             .first = condominio_->combo()});
    // Set after the combo is placed in its row, so the condominium names have room to show.
    condominio_->combo()->setMinimumContentsLength(40);

    // Choosing a condominium refills the fractions grid with its fractions; clearing it empties
    // the grid.
    connect(condominio_, &CondominiumBox::accepted, this, [this](const QString& code) { fraccoes_->fill(code); });
    connect(condominio_, &CondominiumBox::cleared, this, [this] { fraccoes_->fill(QString()); });
    connect(cCorrente_, &QComboBox::currentIndexChanged, this, [this](int index) { chooseListagem(index); });
    connect(agrupar_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // While showFractionsPage is updating the widgets, their change signals are ignored, so
        // the state is not changed again from partly updated widgets.
        if (showingFractionsPage_)
            return;
        fractionsPage_.chooseAgrupar(index);
        showFractionsPage();
    });
    connect(agruparEntidade_, &QCheckBox::toggled, this, [this](bool on) {
        if (showingFractionsPage_)
            return;
        fractionsPage_.agruparEntidade = on;
        // The page-break option is offered only while grouping by unit owner is on.
        fractionsPage_.quebrarVisible = on;
        showFractionsPage();
    });
    // exclPagPost_ alters which listing page 0 maps to (see pageListing), so Imprimir is
    // re-evaluated.
    connect(exclPagPost_, &QCheckBox::toggled, this, [this] { updatePrint(); });
    chain(condominio_->combo(), cCorrente_);
    chain(cCorrente_, datas_.de);
    // Enter in "Tipo" prints the current account or the statement; unlike
    // "Imprimir", not the listing without later payments, whose box the
    // current account then applies itself.
    onEnter(listagem_, [this] { print(listingOfPage(0, cCorrente_->currentIndex(), false)); });
    // Enter in the end date moves to Tipo only when Tipo is enabled for the chosen listing.
    bindDates(datas_, [this] {
        if (listagem_->isEnabled())
            listagem_->setFocus(Qt::TabFocusReason);
    });
    // Puts the page into its cleared state at once; updatePrint does nothing yet because the later
    // pages are not built.
    limparFraccoes();
}

void CurrentAccountsWindow::chooseListagem(int index)
{
    if (showingFractionsPage_)
        return;
    // The current Tipo is read before the state is recomputed, so it is kept when the new listing
    // still allows Tipo; with no selection (-1) it becomes 0 (Resumida).
    const int tipo = listagem_->currentIndex();
    fractionsPage_.chooseListagem(index);
    if (fractionsPage_.tipoEnabled)
        fractionsPage_.tipo = tipo < 0 ? 0 : tipo;
    showFractionsPage();
    updatePrint();
}

void CurrentAccountsWindow::showFractionsPage()
{
    const FractionsPage& p = fractionsPage_;
    // Each setter below can emit a signal whose handler would write back into fractionsPage_; the
    // flag makes those handlers return at once.
    showingFractionsPage_ = true;
    cCorrente_->setCurrentIndex(p.listagem);
    listagem_->setCurrentIndex(p.tipo);
    listagem_->setEnabled(p.tipoEnabled);
    listagemLabel_->setEnabled(p.tipoEnabled);
    agrupar_->setCurrentIndex(p.agrupar);
    agrupar_->setEnabled(p.agruparEnabled);
    agruparEntidade_->setChecked(p.agruparEntidade);
    quebrarEntidade_->setVisible(p.quebrarVisible);
    // Hiding the page-break box also unchecks it; a visible box keeps the user's choice.
    quebrarEntidade_->setChecked(p.quebrarVisible && quebrarEntidade_->isChecked());
    excCreditos_->setVisible(p.excluirCreditosVisible);
    excCreditos_->setChecked(p.excluirCreditos);
    exclPagPost_->setVisible(p.exclPagPostVisible);
    exclPagPost_->setChecked(p.exclPagPost);
    showingFractionsPage_ = false;
}

void CurrentAccountsWindow::limparFraccoes()
{
    condominio_->clear();
    fractionsPage_ = FractionsPage::cleared();
    // Unchecked before the redraw because showFractionsPage only keeps this box's checked state,
    // it never sets it.
    quebrarEntidade_->setChecked(false);
    showFractionsPage();
    fraccoes_->fill(QString());
    datas_.de->setMaskedText(QString());
    datas_.ate->setMaskedText(QString());
    updatePrint();
}

void CurrentAccountsWindow::listaContaCorrenteFraccoes(
    ListingOutcome (*listing)(db::Database&, const FractionAccountRequest&, const ListingContext&))
{
    // A condominium typed but not yet read is read first, as leaving its box would.
    if (!condominio_->text().trimmed().isEmpty() && condominio_->code().isEmpty() && !condominio_->check())
        return;
    // Any refusal has already been shown on the offending date box, so nothing is run.
    const std::optional<Period> period = readPeriod(datas_);
    if (!period)
        return;
    FractionAccountRequest request;
    request.condominio = condominio_->text();
    request.fraccoes = fraccoes_->markedCodes();
    // The listing index maps straight to AccountListing, so cCorrente_'s item order must match
    // that enum.
    request.listagem = AccountListing(cCorrente_->currentIndex());
    // Index 1 of listagem_ is Detalhada; Resumida or no choice gives a summary listing.
    request.detalhada = listagem_->currentIndex() == 1;
    request.agruparEntidade = agruparEntidade_->isChecked();
    request.quebrarPagina = quebrarEntidade_->isChecked();
    request.excluirCreditos = excCreditos_->isChecked();
    request.excluirPagPosteriores = exclPagPost_->isChecked();
    request.period = *period;
    runAtToday(
        request, listing,
        [this](int field) {
            // Fields the listing reports back as wrong get focus: the condominium combo or the
            // fractions grid; other fields move focus nowhere.
            if (field == int(FractionAccountField::Condominio))
                condominio_->combo()->setFocus();
            else if (field == int(FractionAccountField::Fraccoes))
                fraccoes_->grid()->setFocus();
        });
}

// --- Page 1 "Processamento" ---------------------------------------------------

void CurrentAccountsWindow::buildProcessamento()
{
    condominio1_ = condominiumBox(QStringLiteral("cmbCondominio1"));
    // The exercise year is a four-character mask.
    exercicio_ = new MaskedBox(QStringLiteral("####"), this);
    exercicio_->setObjectName(QStringLiteral("mkbExercicio"));
    listagem4_ = list(QStringLiteral("cmbListagem4"), {txt::Resumida, txt::Detalhada});
    frameGrupo_ = new QGroupBox(session_.text(txt::Impressao), this);
    frameGrupo_->setObjectName(QStringLiteral("FrameGrupo"));
    grupoEntidade_ = optionButton(txt::AgruparPorEntidade, QStringLiteral("optGrupo0"));
    grupoProcessamento_ = optionButton(txt::AgruparPorProcessamento, QStringLiteral("optGrupo1"));
    auto* grupo = new QHBoxLayout(frameGrupo_);
    grupo->addWidget(grupoEntidade_);
    grupo->addWidget(grupoProcessamento_);
    processamentos_ = new ProcessingsGrid(this, session_);

    addPage({.caption = txt::Processamento,
             .objectName = QStringLiteral("Pagina1"),
             .rows = {{label(txt::Condominio, QStringLiteral("Label14")), condominio1_->combo(),
                       label(txt::Exercicio, QStringLiteral("Label13")), exercicio_},
                      {label(txt::Tipo, QStringLiteral("Label20")), listagem4_, frameGrupo_}},
             .rest = processamentos_->grid(),
             .fill = [this] { condominio1_->fill(); },
             .clear = [this] { limparProcessamento(); },
             .first = condominio1_->combo()});
    condominio1_->combo()->setMinimumContentsLength(40);

    connect(condominio1_, &CondominiumBox::accepted, this,
            [this](const QString& code) { condominioProcessamentoAccepted(code); });
    // The grouping options only matter for the detailed listing (index 1) and are shown only then.
    connect(listagem4_, &QComboBox::currentIndexChanged, this,
            [this](int index) { frameGrupo_->setVisible(index == 1); });
    onLeave(exercicio_, [this] {
        const auto year = readExercise(exercicio_->maskedText());
        // An unreadable year is reported and emptied, but leaving is still allowed.
        if (!year) {
            warn(year.refusal());
            exercicio_->setMaskedText(QString());
            return true;
        }
        // An empty box gives no year and leaves the grid as it is; a year refills it for the
        // current condominium.
        if (year.value())
            processamentos_->fill(condominio1_->code(), *year.value());
        return true;
    });
    chain(condominio1_->combo(), exercicio_);
    onEnter(listagem4_, [this] {
        const auto year = readExercise(exercicio_->maskedText());
        // Enter in Tipo refills the grid, using year 0 when the box is empty or unreadable.
        processamentos_->fill(condominio1_->code(), year && year.value() ? *year.value() : 0);
    });
    limparProcessamento();
    // listagem4_ was already at index 0 before its signal was connected, so limparProcessamento
    // emits no change and the frame is hidden here.
    frameGrupo_->setVisible(false);
}

void CurrentAccountsWindow::condominioProcessamentoAccepted(const QString& code)
{
    const std::optional<int> year = budgets::currentExercise(session_.db(), code);
    // The year is padded to the four-character mask with '_', so a three-digit year gets one
    // leading '_'; with no current exercise the box is emptied and the grid filled for year 0.
    exercicio_->setMaskedText(year ? QString::number(*year).rightJustified(4, QLatin1Char('_')) : QString());
    processamentos_->fill(code, year.value_or(0));
}

void CurrentAccountsWindow::limparProcessamento()
{
    condominio1_->clear();
    exercicio_->setMaskedText(QString());
    listagem4_->setCurrentIndex(0);
    // The cleared state groups the detailed listing by processing.
    grupoProcessamento_->setChecked(true);
}

void CurrentAccountsWindow::listaContaCorrenteProcessamentos()
{
    ProcessingAccountRequest request;
    request.condominio = condominio1_->text();
    const auto year = readExercise(exercicio_->maskedText());
    // An empty or unreadable year leaves exercicio unset rather than refusing; the listing is then
    // started without one.
    if (year && year.value())
        request.exercicio = *year.value();
    // A condominium typed but not yet read is read first, as leaving its box would.
    if (request.exercicio && !request.condominio.trimmed().isEmpty() && condominio1_->code().isEmpty()
        && !condominio1_->check())
        return;
    request.processamentos = processamentos_->markedCodes();
    request.detalhada = listagem4_->currentIndex() == 1;
    request.agruparEntidade = grupoEntidade_->isChecked();
    runListing(
        this, session_,
        [request](db::Database& db, const ListingContext& context) {
            return listings::listaContaCorrenteProcessamentos(db, request, context);
        },
        [this](int field) {
            if (field == int(ProcessingAccountField::Condominio))
                condominio1_->combo()->setFocus();
            else if (field == int(ProcessingAccountField::Processamentos))
                processamentos_->grid()->setFocus();
        });
}

// --- Commands ------------------------------------------------------------------

std::optional<CurrentAccountListing> CurrentAccountsWindow::pageListing() const
{
    const int page = tabs_->currentIndex();
    int listagem = 0;
    // Only pages 0 and 2 have a listing choice; every other page maps with choice 0.
    if (page == 0)
        listagem = cCorrente_->currentIndex();
    else if (page == 2)
        listagem = condomino_.cCorrente->currentIndex();
    // The exclude-later-payments box only counts on page 0, whatever its state elsewhere.
    const CurrentAccountListing listing = listingOfPage(page, listagem, page == 0 && exclPagPost_->isChecked());
    // A listing with no entry in listings_ gives no result, which leaves Imprimir disabled.
    if (!listings_.contains(listing))
        return std::nullopt;
    return listing;
}

void CurrentAccountsWindow::updatePrint()
{
    // Both members are checked because this runs during construction, from limparFraccoes, before
    // page 2's combo exists; the constructor calls it again once all pages and listings_ are in
    // place.
    if (tabs_ && condomino_.cCorrente)
        setCommandEnabled(FILE_LOCAL::Imprimir, !printing_ && pageListing().has_value());
}

void CurrentAccountsWindow::imprimeListagem()
{
    if (const std::optional<CurrentAccountListing> listing = pageListing())
        print(*listing);
}

void CurrentAccountsWindow::print(CurrentAccountListing listing)
{
    const auto it = listings_.find(listing);
    // Nothing runs while a listing is already running or when the listing has no callable.
    if (printing_ || it == listings_.end())
        return;
    // A second press while the listing runs starts nothing.
    printing_ = true;
    setCommandEnabled(FILE_LOCAL::Imprimir, false);
    // The chosen callable runs through run with the setup's location; afterwards printing_ is
    // reset and Imprimir re-evaluated for the current page.
    run(setup_.location, it->second);
    printing_ = false;
    updatePrint();
}

void CurrentAccountsWindow::limpar()
{
    const int page = tabs_->currentIndex();
    // With no current tab (index -1) Limpar does nothing.
    if (page < 0 || page >= int(pages_.size()))
        return;
    const CriteriaPage& p = pages_[std::size_t(page)];
    // Every page registered through addPage must supply clear and first, since both are used here
    // without a check.
    p.clear();
    p.first->setFocus();
}

} // namespace lumiro::listings::ui
