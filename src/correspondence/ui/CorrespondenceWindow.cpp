/*
 * Builds a tabbed correspondence window: collection letters per fraction and per payer, circulars,
 * registration sheets for registered mail, and a hidden reserve-fund declaration tab. A toolbar of
 * panel commands acts on the current tab. tabChanged() shows and enables those commands for the
 * tab, and pressPanel() guards and dispatches a press to the print or address-file operations.
 * Each operation reads one Criteria snapshot, built by criteria() from the controls of every tab,
 * together with the marks in that tab's FractionGrid. Database work runs inside run(kLocation,
 * ...). The tab index map, grids, condominium boxes, the value bounds, the shared grouping flag
 * and the last folder are kept between calls.
 */
#include "CorrespondenceWindow.h"

#include "correspondence/AddressFiles.h"
#include "correspondence/Circulars.h"
#include "correspondence/RegisteredMail.h"
#include "correspondence/ReserveFundDeclaration.h"
#include "correspondence/ui/CollectionLetterPrinting.h"
#include "correspondence/ui/FractionGrid.h"

#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/WindowArguments.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Desktop.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/GridCsvExport.h"
#include "core/ui/Leaving.h"
#include "core/ui/DateBoxes.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/Picker.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/Relatorios.h"
#include "entities/Payers.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumiro::correspondence::ui {

namespace {

// Serves as the window's object name, as its saved location and as the key passed to every run()
// call.
const QString kLocation = QStringLiteral("frmCritParaCorrespondencia");
// Registry name of the window used to pick a letter text; pickText() does nothing when the
// registry lacks it.
const QString kTextList = QStringLiteral("frmTextos");
// Registry name of the templates window. The Documentos panel is enabled only when the registry
// has it.
const QString kTemplates = QStringLiteral("frmCorrespondencia");

// Command i is bound to kPanels[i], so this order must match the command list in windowSetup().
// panel() looks an action up at int(p) - 1, so the lookup relies on the enum counting from 1 in
// this same order.
const Panel kPanels[] = {Panel::Imprimir,
                         Panel::Documentos,
                         Panel::RegistosColectivos,
                         Panel::RegistosIndividuais,
                         Panel::AvisosRecepcao,
                         Panel::FicheiroMoradasCobranca,
                         Panel::FicheiroMoradas,
                         Panel::Limpar};

// The two address-file commands share one caption and differ only by object name. Which of them
// appears depends on the tab, through panelsOf().
lumiro::ui::WorkWindow::Setup windowSetup()
{
    return {.objectName = kLocation,
            .captionText = txt::Correspondencia,
            .commands = {{txt::Imprimir, QStringLiteral("pnlImprimir")},
                         {txt::Documentos, QStringLiteral("pnlDocumentos")},
                         {txt::RegistosColectivos, QStringLiteral("pnlRegistosColectivos")},
                         {txt::RegistosIndividuais, QStringLiteral("pnlRegistosIndividuais")},
                         {txt::AvisosDeRecepcao, QStringLiteral("pnlAvisosRecepcao")},
                         {txt::FicheiroMoradas, QStringLiteral("pnlFicheiroMoradasCobranca")},
                         {txt::FicheiroMoradas, QStringLiteral("pnlFicheiroMoradas")},
                         {txt::Limpar, QStringLiteral("pnlLimpar")}},
            .shape = lumiro::ui::WorkWindow::Shape::Toolbar,
            .location = kLocation};
}

// Whether the operation of a panel on a tab is built in this program.
bool built(Tab tab, Panel panel, const lumiro::ui::WindowRegistry* registry)
{
    // Decides enablement, not visibility. A panel that is shown but not built stays visible,
    // disabled, with the registry's unavailable text as tooltip. For example, Imprimir on the
    // registry tab yields false here. Any panel not listed also yields false.
    switch (panel) {
    case Panel::Limpar: return true;
    case Panel::Imprimir: return tab != Tab::RegistosCtt;
    case Panel::Documentos: return registry && registry->has(kTemplates);
    case Panel::FicheiroMoradas: return tab == Tab::Circulares;
    case Panel::FicheiroMoradasCobranca: return tab == Tab::CobrancaFraccao;
    case Panel::RegistosColectivos:
    case Panel::RegistosIndividuais:
    case Panel::AvisosRecepcao: return tab == Tab::RegistosCtt;
    default: return false;
    }
}

} // namespace

using lumiro::ui::named;

// The tabs are added first because the command handlers, chooseCriterion() and tabChanged() all
// read controls that the buildTab functions create.
CorrespondenceWindow::CorrespondenceWindow(Session& session, lumiro::ui::WindowRegistry* registry, QWidget* parent,
                                           const QDate& today)
    : WorkWindow(session, windowSetup(), parent)
    , registry_(registry)
    , today_(today)
{
    pasta_ = named(new QTabWidget(this), QStringLiteral("Pasta"));
    // Records the index that addTab returns for each Tab, so currentTab() and showTab() can
    // translate between Tab values and tab positions.
    const auto page = [this](Tab tab, QWidget* w, int caption) {
        tabIndex_[tab] = pasta_->addTab(w, session_.text(caption));
    };
    page(Tab::CobrancaFraccao, buildTab0(), txt::CartasDeCobrancaPorFraccao);
    page(Tab::CobrancaCondomino, buildTab1(), txt::CartasDeCobrancaPorCondomino);
    page(Tab::Circulares, buildTab2(), txt::Circulares);
    page(Tab::RegistosCtt, buildTab4(), txt::FolhaRegistoParaCTT);
    page(Tab::DeclaracaoFR, buildTab5(), txt::DeclaracaoFReserva);
    // The reserve-fund declaration's tab stays hidden; its controls are
    // filled all the same.
    pasta_->setTabVisible(tabIndex_[Tab::DeclaracaoFR], false);
    addRow(pasta_, 1);

    // Each press calls pressPanel(), which rechecks visibility, enablement and any running work
    // before acting.
    for (std::size_t i = 0; i < std::size(kPanels); ++i) {
        const Panel p = kPanels[i];
        onCommand(int(i), [this, p] { pressPanel(p); });
    }
    connect(pasta_, &QTabWidget::currentChanged, this, [this] { tabChanged(); });
    // Starts on the date criterion without moving focus. tabChanged() is called once by hand
    // because currentChanged does not fire for the first tab.
    chooseCriterion(Criterion::Datas, false);
    tabChanged();
    resize(900, 620);
}

CorrespondenceWindow::~CorrespondenceWindow() = default;

// Searches the map linearly for the current index. When no entry matches, it falls back to the
// per-fraction collection tab.
Tab CorrespondenceWindow::currentTab() const
{
    for (const auto& [tab, index] : tabIndex_)
        if (index == pasta_->currentIndex())
            return tab;
    return Tab::CobrancaFraccao;
}

// at() throws std::out_of_range for a Tab that was never added.
void CorrespondenceWindow::showTab(Tab tab)
{
    pasta_->setCurrentIndex(tabIndex_.at(tab));
}

QAction* CorrespondenceWindow::panel(Panel p) const
{
    return command(int(p) - 1);
}

// Returns nullptr for a tab without a grid. condominiumBox() instead uses at(), which throws in
// that case.
FractionGrid* CorrespondenceWindow::grid(Tab tab) const
{
    const auto it = grids_.find(tab);
    return it == grids_.end() ? nullptr : it->second;
}

lumiro::ui::CondominiumBox* CorrespondenceWindow::condominiumBox(Tab tab) const
{
    return condominiums_.at(tab);
}

// Any combo value other than PorCondomino gives the per-fraction combo.
QComboBox* CorrespondenceWindow::textCombo(TextCombo combo) const
{
    return combo == TextCombo::PorCondomino ? textos2_ : textos1_;
}

// Visibility comes from panelsOf() and enablement from built(). The two can differ for the same
// panel.
void CorrespondenceWindow::tabChanged()
{
    const Tab tab = currentTab();
    const std::vector<Panel> shown = panelsOf(tab);
    for (const Panel p : kPanels) {
        const bool visible = std::find(shown.begin(), shown.end(), p) != shown.end();
        panel(p)->setVisible(visible);
        const bool ready = built(tab, p, registry_);
        panel(p)->setEnabled(ready);
        panel(p)->setToolTip(ready ? QString() : lumiro::ui::WindowRegistry::unavailableText(session_.languageOffset));
    }
    // Every tab except the per-payer one must have a condominium box, because at() throws
    // otherwise. Focus is only scheduled once the window is visible, so the constructor's call
    // moves nothing.
    QWidget* focus = nullptr;
    switch (tab) {
    case Tab::CobrancaCondomino: focus = pagador2_; break;
    default: focus = condominiums_.at(tab)->combo(); break;
    }
    if (isVisible())
        lumiro::ui::focusLater(focus);
}

// options_ is indexed by the enum value. criteria() reads options_[1] as Antiguidade and
// options_[2] as Valores, so the three radio buttons must stay in that order.
void CorrespondenceWindow::chooseCriterion(Criterion criterion, bool focus)
{
    options_[int(criterion)]->setChecked(true);
    const bool datas = criterion == Criterion::Datas, dias = criterion == Criterion::Antiguidade,
               valores = criterion == Criterion::Valores;
    // Each criterion enables only its own inputs and labels: dates for Datas, days for
    // Antiguidade, and the two values for Valores. The controls of the other two are disabled.
    for (QWidget* w : {static_cast<QWidget*>(desde1_), static_cast<QWidget*>(ate1_), static_cast<QWidget*>(paramLabels_[0]),
                       static_cast<QWidget*>(paramLabels_[1])})
        w->setEnabled(datas);
    dias_->setEnabled(dias);
    paramLabels_[2]->setEnabled(dias);
    for (QWidget* w : {static_cast<QWidget*>(valores_[0]), static_cast<QWidget*>(valores_[1]),
                       static_cast<QWidget*>(paramLabels_[3]), static_cast<QWidget*>(paramLabels_[4])})
        w->setEnabled(valores);
    if (focus)
        (datas ? static_cast<QWidget*>(desde1_) : dias ? dias_ : valores_[0])->setFocus();
}

// When the text is not a number, the box is reset to "0" and false is returned before either bound
// changes. which 0 stores the minimum, which 1 stores the maximum through upperBound(), and both
// refill the debtors. A negative which only validates the text.
bool CorrespondenceWindow::checkDigits(QLineEdit* box, int which)
{
    const std::optional<std::int64_t> typed = readDigits(box->text());
    if (!typed) {
        // Not a number (an emptied box): back to 0, the focus kept.
        box->setText(QStringLiteral("0"));
        return false;
    }
    if (which == 0)
        valorMinimo_ = Money::fromUnits(*typed);
    else if (which == 1)
        valorMaximo_ = upperBound(*typed);
    if (which >= 0)
        fillDebtors();
    return true;
}

// Reads every tab's controls, not only the current one's. A combo with no selection (index -1) is
// clamped to its first choice by std::max.
Criteria CorrespondenceWindow::criteria() const
{
    Criteria c = Criteria::initial(today_, exercicio6_->text().trimmed());
    c.condominio1 = condominiums_.at(Tab::CobrancaFraccao)->code();
    c.pagadores1 = Payers(std::max(0, pagadores1_->currentIndex()));
    // The first choice means yes. After clearTab() sets index 1, copiaProprietario is false.
    c.copiaProprietario = copia1_->currentIndex() == 0;
    c.incluirCreditos = creditos_->currentIndex() == 0;
    const int litigation = contencioso_->currentIndex();
    // An index outside litigation_ leaves the value that Criteria::initial set.
    if (litigation >= 0 && litigation < int(litigation_.size()))
        c.contencioso = litigation_[std::size_t(litigation)];
    c.texto1 = textos1_->currentText().trimmed();
    c.excluirEmail = email_->isChecked();
    c.criterio = options_[1]->isChecked() ? Criterion::Antiguidade
                 : options_[2]->isChecked() ? Criterion::Valores
                                            : Criterion::Datas;
    c.desde1 = lumiro::ui::dateOfBox(desde1_);
    c.ate1 = lumiro::ui::dateOfBox(ate1_);
    // Text that is not all digits gives 0 days.
    c.dias = int(readDigits(dias_->text()).value_or(0));
    c.valorMinimo = valorMinimo_;
    c.valorMaximo = valorMaximo_;

    c.pagador2 = pagador2_->key();
    c.condominio2 = condominiums_.at(Tab::CobrancaCondomino)->code();
    c.desde2 = lumiro::ui::dateOfBox(desde2_);
    c.ate2 = lumiro::ui::dateOfBox(ate2_);
    c.texto2 = textos2_->currentText().trimmed();

    c.condominio3 = condominiums_.at(Tab::Circulares)->code();
    c.entidade3 = Addressee(std::max(0, entidade3_->currentIndex()));

    c.condominio5 = condominiums_.at(Tab::RegistosCtt)->code();
    c.entidade5 = Addressee(std::max(0, entidade5_->currentIndex()));
    c.avisoRecepcao = avisoRecepcao_->currentIndex() == 0;
    // The combo's first entry stands for one copy: index 0 gives 1 and index 2 gives 3.
    c.copias = copias_->currentIndex() + 1;
    c.encaminhamento = Routing(std::max(0, encaminhamento_->currentIndex()));

    c.condominio6 = condominiums_.at(Tab::DeclaracaoFR)->code();
    c.pagadores6 = Payers(std::max(0, pagadores6_->currentIndex()));
    // Circulars and registry sheets share this one flag, set from whichever grouping combo changed
    // last, not read from either combo.
    c.agruparEntidades = agrupar_;
    return c;
}

// Refills only when the condominium text differs from the one last filled. Confirming the same
// condominium again runs no query.
void CorrespondenceWindow::condominium1Checked()
{
    const QString text = condominiums_.at(Tab::CobrancaFraccao)->text();
    if (text == filledFrom1_)
        return;
    filledFrom1_ = text;
    fillDebtors();
}

// The query uses the full current criteria and the grid's own sort order. The grid is emptied
// first, so a failed query inside run() leaves it empty rather than stale.
void CorrespondenceWindow::fillDebtors()
{
    FractionGrid* g = grids_.at(Tab::CobrancaFraccao);
    run(kLocation, [this, g] {
        g->clear();
        g->setDebtors(debtorRows(session_.db(), criteria(), today_, g->sort()));
        g->grid()->setFocus();
    });
}

// Lists the fractions of the condominium chosen on the given tab. That tab must have both a grid
// and a condominium box.
void CorrespondenceWindow::fillFractions(Tab tab)
{
    FractionGrid* g = grids_.at(tab);
    run(kLocation, [this, g, tab] {
        g->clear();
        g->setFractions(fractionRows(session_.db(), condominiums_.at(tab)->code(), g->sort()));
    });
}

// Recomputes the marks from the current marks and the addressee chosen on the registry tab, then
// writes them back to the grid.
void CorrespondenceWindow::markRegistered()
{
    FractionGrid* g = grids_.at(Tab::RegistosCtt);
    std::vector<bool> m = g->marked();
    markByAddressee(m, g->fractions(), Addressee(std::max(0, entidade5_->currentIndex())));
    g->setMarks(m);
}

// Blocking signals keeps clear() and addItems() from firing the combo's change handlers. Setting
// the index to -1 and then restoring the typed text keeps that text even when no list entry
// carries it.
void CorrespondenceWindow::refillTextCombos()
{
    run(kLocation, [this] {
        const QStringList names = LetterTexts::names(session_.db());
        for (QComboBox* c : {textos1_, textos2_}) {
            const QString text = c->currentText();
            const QSignalBlocker block(c);
            c->clear();
            c->addItems(names);
            c->setCurrentIndex(-1);
            c->setEditText(text);
        }
    });
}

// The list is refilled before the picked name is set, because the picker may have changed the
// stored texts. The refill restores the old text, and the picked name then replaces it.
void CorrespondenceWindow::pickText(TextCombo combo)
{
    if (!registry_ || !registry_->has(kTextList))
        return;
    QComboBox* served = textCombo(combo);
    const lumiro::ui::PickerResult picked = registry_->pick(kTextList, session_, this, served->currentText().trimmed());
    if (!picked.chosen())
        return;
    refillTextCombos();
    served->setEditText(picked.name);
}

void CorrespondenceWindow::clearTab()
{
    const Tab tab = currentTab();
    // The grids keep their rows and marks: nothing cleared here refills them.
    const QSignalBlocker b1(desde1_), b2(ate1_);
    // Only the current tab's fields go back to defaults, with the end dates set to today. Both the
    // circular and registry cases reset the shared grouping flag to true.
    switch (tab) {
    case Tab::CobrancaFraccao:
        condominiums_.at(tab)->clear();
        pagadores1_->setCurrentIndex(0);
        copia1_->setCurrentIndex(1);
        copia1_->setEnabled(true);
        desde1_->setMaskedText(QString());
        ate1_->setMaskedText(dates::format(today_));
        break;
    case Tab::CobrancaCondomino:
        pagador2_->setChoice(0, QString());
        condominiums_.at(tab)->clear();
        desde2_->setMaskedText(QString());
        ate2_->setMaskedText(dates::format(today_));
        break;
    case Tab::Circulares:
        condominiums_.at(tab)->clear();
        agrupar3_->setCurrentIndex(0);
        agrupar_ = true;
        break;
    case Tab::RegistosCtt:
        condominiums_.at(tab)->clear();
        entidade5_->setCurrentIndex(0);
        agrupar5_->setCurrentIndex(0);
        agrupar_ = true;
        avisoRecepcao_->setCurrentIndex(0);
        copias_->setCurrentIndex(0);
        // Re-applies the marks for the addressee that was just reset to the first choice.
        markRegistered();
        break;
    // The hidden declaration tab has nothing to reset and gets no focus.
    case Tab::DeclaracaoFR: return;
    }
    lumiro::ui::focusLater(tab == Tab::CobrancaCondomino ? static_cast<QWidget*>(pagador2_)
                                                         : condominiums_.at(tab)->combo());
}

void CorrespondenceWindow::pressPanel(Panel p)
{
    QAction* action = panel(p);
    // Presses on hidden or disabled commands are ignored, as are presses while an operation runs.
    if (!action->isVisible() || !action->isEnabled() || working())
        return;
    const Tab tab = currentTab();
    // These panels skip the condominium check below, because writeAddressFile() makes its own
    // checks once a file has been chosen.
    if (p == Panel::FicheiroMoradas || p == Panel::FicheiroMoradasCobranca) {
        // The file is chosen before the criteria are checked.
        action->setEnabled(false);
        writeAddressFile(tab);
        action->setEnabled(true);
        return;
    }
    if (needsCondominium(tab, p)) {
        // A tab without a condominium box passes this check.
        const auto it = condominiums_.find(tab);
        if (it != condominiums_.end() && it->second->text().trimmed().isEmpty()) {
            warn(txt::CondominioEDePreenchimentoObrigatorio);
            return;
        }
    }
    if (p == Panel::Limpar) {
        clearTab();
        return;
    }
    if (p == Panel::Documentos) {
        lumiro::ui::WindowRequest request;
        request.session = &session_;
        request.parent = this;
        request.mode = tab == Tab::DeclaracaoFR ? QStringLiteral("declaracao") : QStringLiteral("circular");
        // registry_ is dereferenced without a test. built() enables Documentos only when the
        // registry exists and has the templates window, and the guard above rejects disabled
        // commands.
        registry_->openModeless(kTemplates, request);
        return;
    }
    std::vector<FractionRow> registered;
    if (p == Panel::RegistosColectivos || p == Panel::RegistosIndividuais || p == Panel::AvisosRecepcao) {
        // The forms go to the rows marked when the panel was pressed.
        FractionGrid* g = grids_.at(Tab::RegistosCtt);
        // The list is copied before tenantless fractions are unmarked. The grid then shows the
        // reduced marks, but the forms still go to this earlier list.
        registered = g->markedFractions();
        if (entidade5_->currentIndex() == int(Addressee::Inquilino)) {
            std::vector<bool> m = g->marked();
            unmarkWithoutTenant(m, g->fractions());
            g->setMarks(m);
        }
    }
    // A running operation disables its button (and the window, under its
    // cover) until it returns.
    action->setEnabled(false);
    // No branch handles Imprimir on the registry tab, where built() keeps it disabled.
    if (p == Panel::Imprimir && tab == Tab::CobrancaFraccao)
        printLetters();
    else if (p == Panel::Imprimir && tab == Tab::CobrancaCondomino)
        run(kLocation, [this] { printPayerLetter(this, session_, criteria(), pagador2_->currentText(), today_); });
    else if (p == Panel::Imprimir && tab == Tab::Circulares)
        printCirculars();
    else if (p == Panel::Imprimir && tab == Tab::DeclaracaoFR)
        printDeclaration();
    else if (p == Panel::RegistosColectivos)
        printRegisteredMail(RegisteredKind::Colectivo, std::move(registered));
    else if (p == Panel::RegistosIndividuais)
        printRegisteredMail(RegisteredKind::Individual, std::move(registered));
    else if (p == Panel::AvisosRecepcao)
        printRegisteredMail(RegisteredKind::AvisoRecepcao, std::move(registered));
    action->setEnabled(true);
}

QString CorrespondenceWindow::chooseAddressFile()
{
    // The Documents folder is the first default. The home folder is used when Documents is empty
    // or not a directory. After a successful choice, the chosen file's folder is reused.
    if (lastFolder_.isEmpty()) {
        lastFolder_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (lastFolder_.isEmpty() || !QFileInfo(lastFolder_).isDir())
            lastFolder_ = QDir::homePath();
    }
    const QString proposed = QDir(lastFolder_).filePath(QStringLiteral("Moradas.csv"));
    // When a chooser function is set, it replaces the dialog and receives the proposed path.
    if (chooser_)
        return chooser_(this, proposed);
    QFileDialog dialog(this, session_.text(txt::FicheiroMoradas), proposed, session_.text(txt::FicheirosCSVCsv));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    // The replacement is asked with the program's own question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A cancelled dialog returns an empty string, which writeAddressFile() treats as doing
    // nothing.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

void CorrespondenceWindow::writeAddressFile(Tab tab)
{
    const QString path = chooseAddressFile();
    if (path.isEmpty())
        return;
    // The folder is remembered as soon as a path is chosen, even when a check below then refuses
    // the write.
    lastFolder_ = QFileInfo(path).absolutePath();
    const Criteria c = criteria();
    std::function<std::vector<QStringList>()> records;
    // Circulars need a condominium and at least one marked fraction. Any other tab goes through
    // the per-fraction collection grid and collectionAddressRefusal(), whose non-zero result is
    // the text id to warn with.
    if (tab == Tab::Circulares) {
        if (c.condominio3.isEmpty()) {
            warn(txt::CondominioEDePreenchimentoObrigatorio);
            return;
        }
        AddressFileRequest request{c.condominio3, c.entidade3, c.agruparEntidades, {}};
        for (const FractionRow& f : grids_.at(Tab::Circulares)->markedFractions())
            request.fraccoes << f.codFraccao;
        if (request.fraccoes.isEmpty()) {
            warn(txt::SeleccioneUmaFraccao);
            return;
        }
        // Only the query is captured here. It runs later, inside run(), and only after the path
        // and overwrite checks pass.
        records = [this, request] { return addressRecords(session_.db(), request); };
    } else {
        std::vector<MarkedFraction> marked;
        for (const FractionRow& f : grids_.at(Tab::CobrancaFraccao)->markedFractions())
            marked.push_back({f.codFraccao, f.descricao});
        const LetterRequest request = LetterRequest::of(c, std::move(marked));
        if (const int refusal = collectionAddressRefusal(request)) {
            warn(refusal);
            return;
        }
        records = [this, request] { return collectionAddressRecords(session_.db(), request, session_.languageOffset); };
    }
    const QString shown = QDir::toNativeSeparators(path);
    // Replaces the "<ficheiro>" placeholder in a message with the path in native separators.
    const auto withPath = [&shown](QString text) { return text.replace(QStringLiteral("<ficheiro>"), shown); };
    if (isProgramPath(session_.install, path)) {
        warn(txt::NaoEPermitidoGravarOFicheiro);
        return;
    }
    if (QFileInfo::exists(path) && !ask(withPath(session_.text(txt::OFicheiroFicheiroJaExistePretende))))
        return;
    // The letters merged from the kind's document go beside the file; one
    // there already is replaced only when the user says so.
    const QString document = letterDocumentPath(path);
    // When the letter document already exists and the user declines to replace it, only the CSV is
    // written.
    const bool merge = !QFileInfo::exists(document)
                    || ask(session_.text(txt::OFicheiroFicheiroJaExistePretende)
                               .replace(QStringLiteral("<ficheiro>"), QDir::toNativeSeparators(document)));
    std::optional<csv::WriteResult> result;
    std::optional<LetterDocument> letters;
    run(kLocation, [&] {
        const std::vector<QStringList> rows = records();
        result = correspondence::writeAddressFile(path, rows);
        if (*result == csv::WriteResult::Written && merge)
            letters = writeLetterDocument(DocumentTemplates::of(session_.install),
                                          tab == Tab::Circulares ? DocumentKind::Circular : DocumentKind::Cobranca, path,
                                          rows);
    });
    // When run() left the result unset, nothing is reported.
    if (!result)
        return;
    lumiro::ui::CsvWritten written;
    // A merged document is opened only when the merge wrote it. In any other case, the report of
    // the CSV write is raised to a warning and carries the merge's text.
    if (*result == csv::WriteResult::Written && letters) {
        written.more = letterDocumentText(*letters, session_.languageOffset);
        if (letters->result.outcome == OdtMerge::Outcome::Written)
            lumiro::ui::abreFicheiro(this, letters->path);
        else
            written.kind = MessageKind::Warning;
    }
    lumiro::ui::reportCsvWrite(this, *result, path, lumiro::ui::namedFileTexts(txt::OFicheiroDeMoradasParaImpressao),
                               session_.languageOffset, written);
}

// The marked fractions come from the circulars grid. A non-zero refusal is a text id shown instead
// of printing.
void CorrespondenceWindow::printCirculars()
{
    const Criteria c = criteria();
    const CircularRequest request{c.condominio3, c.entidade3, c.agruparEntidades,
                                  grids_.at(Tab::Circulares)->markedFractions()};
    if (const int refusal = circularRefusal(request)) {
        warn(refusal);
        return;
    }
    const std::vector<CircularOptions> prints = circularPrints(request);
    // One at a time: each preview follows when the one before closes. Not
    // grouped, the fractions without such an addressee are passed over.
    if (request.agrupar && prints.empty()) {
        warn(txt::NaoExistemRegistosQueSatisfacamAs);
        return;
    }
    run(kLocation, [&] {
        // The loop stops at the first preview for which showReport() returns false, and the later
        // ones are not shown.
        for (const CircularOptions& options : prints)
            if (!lumiro::ui::report::showReport(this, session_, kCircularReport, options,
                                                lumiro::ui::report::ReportTitles::captioned(session_.text(txt::Circulares))))
                break;
    });
}

// The fractions come from the hidden declaration tab's grid marks, checked by declarationRefusal()
// before any report is built.
void CorrespondenceWindow::printDeclaration()
{
    const Criteria c = criteria();
    DeclarationRequest request{c.condominio6, c.exercicio6, c.pagadores6, {}};
    for (const FractionRow& f : grids_.at(Tab::DeclaracaoFR)->markedFractions())
        request.fraccoes << f.codFraccao;
    if (const int refusal = declarationRefusal(request)) {
        warn(refusal);
        return;
    }
    run(kLocation, [&] {
        lumiro::ui::report::showReport(this, session_, kDeclarationReport, declarationOptions(request),
                                       lumiro::ui::report::ReportTitles::captioned(session_.text(txt::Correspondencia)));
    });
}

// marked holds the rows taken when the panel was pressed, before any tenantless marks were
// removed. The report layout depends on the kind and on the grouping flag.
void CorrespondenceWindow::printRegisteredMail(RegisteredKind kind, std::vector<FractionRow> marked)
{
    const Criteria c = criteria();
    const RegisteredMailRequest request{c.condominio5, c.entidade5, c.agruparEntidades, c.avisoRecepcao,
                                        c.encaminhamento, std::move(marked)};
    if (const int refusal = registeredMailRefusal(request)) {
        warn(refusal);
        return;
    }
    run(kLocation, [&] {
        std::optional<lumiro::ui::report::PresentedReport> report = lumiro::ui::report::buildReport(
            this, session_, registeredMailReport(kind, request.agrupar), registeredMailOptions(request),
            lumiro::ui::report::ReportTitles::captioned(session_.text(txt::Correspondencia)));
        // A report that could not be built is simply not shown.
        if (!report)
            return;
        // The copies chosen on the tab are those a print from the preview makes.
        report->copies = c.copias;
        lumiro::ui::report::reportPresenter().preview(this, session_, *report);
    });
}

// The marks are collected before run(). criteria() is read inside it, and the list is moved into
// the printing call.
void CorrespondenceWindow::printLetters()
{
    std::vector<MarkedFraction> marked;
    for (const FractionRow& f : grids_.at(Tab::CobrancaFraccao)->markedFractions())
        marked.push_back({f.codFraccao, f.descricao});
    run(kLocation, [&] { printCollectionLetters(this, session_, criteria(), std::move(marked), today_); });
}

} // namespace lumiro::correspondence::ui
